// Fuzzing harness: a scenario as a new world installs it. A small world is
// saved once into slot 3 and its files become scenario 0 (country.S0 and
// the rest), listed in scenlist.xfr, with its queue as queue.s0. Each input
// replaces one file of the scenario: the input's first byte chooses it (0
// scenlist.xfr, 1 queue.s0, then the scenario's files in the list's order).
// The scenario is installed into slot 0 and, as the new world goes on, slot
// 0 is loaded; a loaded world's popularity change then runs on it. A
// refused scenario or slot leaves the world in play as it was.
#include "fuzz/fuzz_common.h"
#include "fuzz/fuzz_slotworld.h"

#include <string>
#include <vector>

#include "shell/budget.h"
#include "shell/curcountry.h"
#include "shell/datastore.h"
#include "shell/gamestate.h"
#include "shell/records.h"
#include "sim/POPWARN.h"
#include "sim/QSTUFF.h"
#include "sim/savedworld.h"

namespace {
// The scenario's files under their working names' stems.
const char* const STEMS[] = {"country.", "numbers.", "morenums.", "strategy.", "asset.", "region.",
                             "world.",   "event.",   "misc.",     "misc2.",    "fallflag.", "queue."};
constexpr int STEM_COUNT = int(sizeof STEMS / sizeof STEMS[0]);
const char* const WORKING[] = {"country.run", "numbers.fil", "morenums.fil", "strategy.run",
                               "asset.run",   "region.run",  "world.run",    "event.run"};
const char* const SCENLIST = "country.run\nnumbers.fil\nmorenums.fil\nstrategy.run\nasset.run\nregion.run\n"
                             "world.run\nevent.run\nmisc.\nmisc2.\nfallflag.\nqueue.\n";

std::vector<uint8_t> ReadFile(const std::string& name)
{
    std::vector<uint8_t> v;
    FILE* f = std::fopen(name.c_str(), "rb");
    if (!f) return v;
    int c;
    while ((c = std::fgetc(f)) != EOF) v.push_back(uint8_t(c));
    std::fclose(f);
    return v;
}

std::vector<uint8_t> g_scenario[STEM_COUNT];
std::vector<uint8_t> g_working[8];

// A small world of cleared records, a month in with a threat queued a day
// ahead, saved into slot 3: its files are the scenario's.
void MakeScenario()
{
    fuzz::WriteClearWorld();
    const uint8_t event[3] = {1, 2, 3};
    fuzz::WriteInput("event.run", event, 3);
    const char* list = "country.run\nnumbers.fil\nmorenums.fil\nstrategy.run\nasset.run\nregion.run\nworld.run\n"
                       "event.run\n";
    fuzz::WriteInput("filelist.xfr", (const uint8_t*)list, std::strlen(list));
    AllocateCurrentBuffers();
    fuzz::MakeRegions();
    GameState.Popularity = 50.0f;
    fuzz::SaveResidentWorldIntoSlot3();
    for (int i = 0; i < STEM_COUNT; ++i) g_scenario[i] = ReadFile(std::string(STEMS[i]) + "3");
    for (int i = 0; i < 8; ++i) g_working[i] = ReadFile(WORKING[i]);
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    fuzz::StartMachine();
    fuzz::MakeBaseOnce(MakeScenario, "the scenario");
    fuzz::TInput in{data, size};
    const int which = int(in.Take(1) % (STEM_COUNT + 2));
    fuzz::WriteInput("scenlist.xfr", (const uint8_t*)SCENLIST, std::strlen(SCENLIST));
    fuzz::WriteInput("queue.s0", g_scenario[STEM_COUNT - 1].data(), g_scenario[STEM_COUNT - 1].size());
    for (int i = 0; i < STEM_COUNT; ++i) {
        const std::string name = std::string(STEMS[i]) + "S0";
        fuzz::WriteInput(name.c_str(), g_scenario[i].data(), g_scenario[i].size());
    }
    for (int i = 0; i < 8; ++i) fuzz::WriteInput(WORKING[i], g_working[i].data(), g_working[i].size());
    const std::string target =
        which == 0 ? "scenlist.xfr" : which == 1 ? "queue.s0" : std::string(STEMS[which - 2]) + "S0";
    fuzz::WriteInput(target.c_str(), in.Data, in.Size);
    fuzz::Run(
        [&] {
            const int64_t seconds = GameState.GameSeconds;
            if (LoadAScenario(0) == 0 && LoadAGame(0) == 0) {
                UpdatePopularity(-1);
            } else if (GameState.GameSeconds != seconds) {
                std::fprintf(stderr, "a refused scenario changed the clock\n");
                std::abort();
            }
            PurgeQueue();
            QSTUFF_QueueCount = 0;
            for (TQueueRec& q : QSTUFF_Queue) q.timevalue = 0xFFFFFFFFu;
            GameState.GameSeconds = 30 * 86400;
        },
        // A scenario or slot without its queue file cannot be played.
        {"CLOSEUP:LOADASCENARIO(0)", "CLOSEUP:LOADAGAME(0)"});
    return 0;
}
