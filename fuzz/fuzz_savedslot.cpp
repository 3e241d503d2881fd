// Fuzzing harness: a saved world's slot as loading checks and refuses it.
// A world is saved once into slot 3; each input replaces one file of that
// slot (the input's first byte chooses it; its top bit also removes the
// slot's manifest and description, so that the slot reads as one saved
// before manifests, its files are checked by their sizes only and reach
// their readers). A refused load must leave the world in play as it
// was.
#include "fuzz/fuzz_common.h"
#include "fuzz/fuzz_world.h"

#include <string>
#include <vector>

#include "shell/curcountry.h"
#include "shell/datastore.h"
#include "shell/gamestate.h"
#include "shell/records.h"
#include "sim/QSTUFF.h"
#include "sim/savedworld.h"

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

// A small world of cleared records, made resident and saved into slot 3.
void MakeWorld()
{
    for (int id = COUNTRY_FILE; id <= WORLD_FILE; ++id) {
        std::vector<uint8_t> zero((size_t)DataFileBytes(id));
        fuzz::WriteInput(DATA_FileNames[id], zero.data(), zero.size());
    }
    const uint8_t event[3] = {1, 2, 3};
    fuzz::WriteInput("event.run", event, 3);
    const char* list = "country.run\nnumbers.fil\nmorenums.fil\nstrategy.run\nasset.run\nregion.run\nworld.run\n"
                       "event.run\n";
    fuzz::WriteInput("filelist.xfr", (const uint8_t*)list, std::strlen(list));
    AllocateCurrentBuffers();
    fuzz::MakeRegions();
    WORLD_Fallout = (int16_t*)std::calloc(NUM_COUNTRIES, sizeof(int16_t));
    for (int id = COUNTRY_FILE; id <= REGION_FILE; ++id)
        if (MakeDataFileResident(id) != DATA_OK) std::abort();
    for (TQueueRec& q : QSTUFF_Queue) q.timevalue = 0xFFFFFFFFu;
    SelectCountry(US_COUNTRY);
    if (SaveAGame(3) != 0) std::abort();
    for (int i = 0; i < SLOT_FILE_COUNT; ++i) g_slot[i] = ReadFile(SLOT_FILES[i]);
    for (int i = 0; i < 8; ++i) g_working[i] = ReadFile(WORKING[i]);
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    fuzz::StartMachine();
    static bool made = false;
    if (!made) {
        try {
            MakeWorld();
        } catch (const fuzz::TEnded& e) {
            std::fprintf(stderr, "the world could not be made: %d %s\n", e.Status, e.Marker.c_str());
            std::abort();
        }
        made = true;
    }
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
    fuzz::Run([&] {
        const int16_t r = LoadAGame(3);
        if (r != 0) {
            // Refused: the working files are untouched.
            for (int i = 0; i < 8; ++i)
                if (ReadFile(WORKING[i]) != g_working[i]) {
                    std::fprintf(stderr, "a refused load (%d) changed %s\n", r, WORKING[i]);
                    std::abort();
                }
        }
        PurgeQueue();
        QSTUFF_QueueCount = 0;
        for (TQueueRec& q : QSTUFF_Queue) q.timevalue = 0xFFFFFFFFu;
    },
              {"CLOSEUP:LOADAGAME(0)"});
    return 0;
}
