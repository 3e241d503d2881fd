// Fuzzing harness: a saved world's slot as loading checks and refuses it.
// The game's hooks are installed as start-up installs them, so that the
// cabinet's and the traitor game's files of a slot are read too. A world
// with a seated cabinet and a traitor game under way is saved once into
// slot 3; each input replaces one file of that slot (the input's first byte
// chooses it; its top bit also removes the slot's manifest and description,
// so that the slot reads as one saved before manifests, its files are
// checked by their sizes only and reach their readers; bit 5 also empties
// the slot's queue, so that nothing but its own range holds the clock). A
// refused load must
// leave the world in play as it was; a loaded world's traitor game then
// cancels the events of its phase, as a phase change does, reading the
// times the block gave, and the weekly popularity change and the budget's
// projection run on the figures it gave (a popularity or a tariff out of its
// range overflowed their conversions); no entry it queued waits far behind
// its clock. With VV_FUZZ_SEED_OUT set to a
// directory, the saved slot's files are written there as seeds.
#include "fuzz/fuzz_common.h"
#include "fuzz/fuzz_slotworld.h"

#include <string>
#include <vector>

#include "advisors/ADVISOR2.h"
#include "advisors/standing.h"
#include "sectors/BUDGET1.h"
#include "shell/budget.h"
#include "game/wiring.h"
#include "shell/cabinet.h"
#include "shell/curcountry.h"
#include "shell/vrellstate.h"
#include "shell/datastore.h"
#include "shell/gamestate.h"
#include "shell/records.h"
#include "sim/POPWARN.h"
#include "sim/QSTUFF.h"
#include "sim/savedworld.h"
#include "traitor/vrellplot.h"

namespace {
const char* const SLOT_FILES[] = {"manifest.3", "country.3", "numbers.3", "morenums.3", "strategy.3",
                                  "asset.3",    "region.3",  "world.3",   "event.3",    "misc.3",
                                  "misc2.3",    "fallflag.3", "advisors.3", "vrell.3",   "queue.3",
                                  "descript.3"};
constexpr int SLOT_FILE_COUNT = int(sizeof SLOT_FILES / sizeof SLOT_FILES[0]);
const char* const WORKING[] = {"country.run", "numbers.fil", "morenums.fil", "strategy.run",
                               "asset.run",   "region.run",  "world.run",    "event.run"};

std::vector<uint8_t> ReadFile(const char* name)
{
    std::vector<uint8_t> v;
    FILE* f = std::fopen(name, "rb");
    if (!f) return v;
    int c;
    while ((c = std::fgetc(f)) != EOF) v.push_back(uint8_t(c));
    std::fclose(f);
    return v;
}

std::vector<uint8_t> g_slot[SLOT_FILE_COUNT];
std::vector<uint8_t> g_working[8];

// A cabinet of six pool characters, each with a bias, an agenda item, a
// piece of advice and a gesture, and a traitor game with one open case.
void SeatCabinet()
{
    for (int slot = 0; slot < CABINET_POSTS; ++slot) {
        TAdvisorProfile* p = new TAdvisorProfile{};
        const int id = slot;
        p->Title = strdup("Dr.");
        p->FirstName = strdup("Ann");
        p->LastName = strdup(("Post" + std::to_string(slot)).c_str());
        p->CabPos = int8_t(slot);
        p->ID = int8_t(id);
        std::snprintf(p->FileID, sizeof p->FileID, "%s", ADV_Pool[id].FileCode);
        ADV_Pool[id].State = ADVPOOL_IN_CABINET;
        ADV_CabinetPoolIndex[slot] = uint8_t(id);
        p->Gender = ADV_Pool[id].Gender;
        p->Handedness = 'R';
        p->Legs = 'S';
        p->Ethic = p->Ambition = p->Hawkishness = p->Ego = 3.0f;
        p->Influence = p->Leadership = p->Popularity = 50.0f;
        p->MoodMax = p->Mood = 20;
        p->CabinetRank = int8_t(slot + 1);
        for (TAdvisorConcern& c : p->Concerns) c = TAdvisorConcern{CONCERN_END, 255, 255, 0, 0};
        for (int16_t& k : p->RecentKeys) k = -1;
        AddAdvisorBias(p, 1, 2, 3, 4);
        NewAgendaItem(p, 1, -1, int16_t(10 + slot), 5, 6, 2);
        NewRecommendation(p, uint8_t(20 + slot), 3, 1, 0, 86400);
        p->GesturesLoaded = 1;
        for (TGesturePool*& pool : p->GesturePools) {
            pool = new TGesturePool{};
            pool->FirstCount = 1;
            pool->Scripts[0] = strdup("\x2A\x05");
        }
        p->DossierClues.Count = 2;
        p->DossierClues.Entries[0] = TClipRange{1, 2};
        p->DossierClues.Entries[1] = TClipRange{4, 1};
        ADV_Cabinet[slot] = p;
    }
    ADV_Active = 1;
    VRELL_State.Active = 1;
    VRELL_State.CabPos = 2;
    VRELL_State.Phase = 1;
    TVVEvent* e = static_cast<TVVEvent*>(std::calloc(1, sizeof(TVVEvent)));
    e->Status = VVEVENT_HAPPENED;
    e->CaseId = 0;
    e->CurSuspect = VVEVENT_NO_SUSPECT;
    for (TVVSuspect& su : e->Suspects) su.State = SUSPECT_UNKNOWN;
    VRELL_CaseListHead = VRELL_CaseListTail = e;
    VRELL_State.NextCaseId = 1;
}

// A small world of cleared records, made resident and saved into slot 3.
void MakeWorld()
{
    fuzz::WriteClearWorld();
    const uint8_t event[3] = {1, 2, 3};
    fuzz::WriteInput("event.run", event, 3);
    const char* list = "country.run\nnumbers.fil\nmorenums.fil\nstrategy.run\nasset.run\nregion.run\nworld.run\n"
                       "event.run\n";
    fuzz::WriteInput("filelist.xfr", (const uint8_t*)list, std::strlen(list));
    AllocateCurrentBuffers();
    fuzz::MakeRegions();
    WireLayers();
    SeatCabinet();
    fuzz::SaveResidentWorldIntoSlot3();
    for (int i = 0; i < SLOT_FILE_COUNT; ++i) g_slot[i] = ReadFile(SLOT_FILES[i]);
    for (int i = 0; i < 8; ++i) g_working[i] = ReadFile(WORKING[i]);
    if (const char* out = std::getenv("VV_FUZZ_SEED_OUT"))
        for (int i = 0; i < SLOT_FILE_COUNT; ++i) {
            std::string name = std::string(out) + "/" + SLOT_FILES[i];
            name.replace(name.size() - 2, 2, ".bin");
            std::vector<uint8_t> seed{uint8_t(i)};
            seed.insert(seed.end(), g_slot[i].begin(), g_slot[i].end());
            fuzz::WriteInput(name.c_str(), seed.data(), seed.size());
        }
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    fuzz::StartMachine();
    fuzz::MakeBaseOnce(MakeWorld, "the world");
    fuzz::TInput in{data, size};
    const uint32_t pick = in.Take(1);
    const int which = int((pick & 0x7F) % SLOT_FILE_COUNT);
    for (int i = 0; i < SLOT_FILE_COUNT; ++i) fuzz::WriteInput(SLOT_FILES[i], g_slot[i].data(), g_slot[i].size());
    for (int i = 0; i < 8; ++i) fuzz::WriteInput(WORKING[i], g_working[i].data(), g_working[i].size());
    fuzz::WriteInput(SLOT_FILES[which], in.Data, in.Size);
    if ((pick & 0x80) && which != 0) {
        std::remove(SLOT_FILES[0]);
        std::remove(SLOT_FILES[SLOT_FILE_COUNT - 1]); // without it the slot reads as saved before manifests
    }
    if ((pick & 0x20) && which != 14) fuzz::WriteInput(SLOT_FILES[14], nullptr, 0);
    fuzz::Run([&] {
        const TVrellState traitor = VRELL_State;
        const int16_t r = LoadAGame(3);
        if (r != 0) {
            // Refused: the working files and the traitor game are untouched.
            for (int i = 0; i < 8; ++i)
                if (ReadFile(WORKING[i]) != g_working[i]) {
                    std::fprintf(stderr, "a refused load (%d) changed %s\n", r, WORKING[i]);
                    std::abort();
                }
            if (std::memcmp(&traitor, &VRELL_State, sizeof traitor) != 0) {
                std::fprintf(stderr, "a refused load (%d) changed the traitor game\n", r);
                std::abort();
            }
        } else {
            const int64_t now = int64_t(GAME_EPOCH) + GameState.GameSeconds;
            for (int i = 0; i < QSTUFF_QueueCount; ++i)
                if (QSTUFF_Queue[i].RecordStatus == RS_PENDING && int64_t(QSTUFF_Queue[i].timevalue) + 366 * 86400 < now) {
                    std::fprintf(stderr, "a loaded queue holds an entry a year behind its clock\n");
                    std::abort();
                }
            UpdatePopularity(-1);
            ProjectBudgetEconomy();
            if (VRELL_State.Active) {
                VRELL_CancelWholeGame = 0;
                CancelVrellEvents();
            }
        }
        PurgeQueue();
        QSTUFF_QueueCount = 0;
        for (TQueueRec& q : QSTUFF_Queue) q.timevalue = 0xFFFFFFFFu;
    },
              // A slot from before manifests is checked by its sizes only;
              // a damaged file of it is refused before anything is replaced.
              {"CLOSEUP:LOADAGAME(0)"});
    return 0;
}
