// The world's set-ups (see world_setup.h), built once.
#include "tests/game/world_setup.h"

namespace worldsetup {

// Copies the game folder into a scratch folder named by tag and process id. Any older folder of
// that name is removed first, so files from an earlier run don't mix into the copy.
fs::path CopyGameDir(const fs::path& gamedir, const std::string& tag)
{
    fs::path dir = fs::temp_directory_path() / ("vv_world_" + tag + "_" + std::to_string(::getpid()));
    fs::remove_all(dir);
    fs::copy(gamedir, dir, fs::copy_options::recursive);
    headless::UseHeadlessSoundCard(dir);
    return dir;
}

bool HasGameDir(const fs::path& gamedir)
{
    return fs::exists(gamedir / "filelist.xfr") && fs::exists(gamedir / "country.S0") && fs::exists(gamedir / "vv.cfg");
}

// Holds the game state as start-up left it. StartGame fills it and NewWorld restores from it, so
// StartGame must run first in the process.
TGameState& AfterStartUp()
{
    static TGameState state;
    return state;
}

void StartGame(const fs::path& dir, std::vector<std::string> switches)
{
    headless::StartGame(dir, std::move(switches));
    AfterStartUp() = GameState;
}

void NewWorld(uint32_t seed, uint8_t mode)
{
    // Each world starts from the start-up state and cleared globals, and the generator is seeded
    // before the world is built, so one seed always builds the same world.
    GameState = AfterStartUp();
    ClearPendingPopularity();
    std::memset(DECOY_Count, 0, sizeof DECOY_Count);
    DECOY_Limit = 0;
    NuclearAftermathYears = 0;
    USAidFirstRun = 0;
    GAME_EndReason = 0;
    if (CUR_USSummary) *CUR_USSummary = TUSSummary{};
    SIM_Transcript.clear();
    SIM_TranscriptOn = 1;
    Crt_Srand(seed);
    GameState.GameMode = mode;
    GameState.MessageSeconds = 5;
    GameState.DebugLogsOn = 0;
    StartNewWorld();
    // Set again once the world is built, so these values hold afterwards whatever the build left
    // in them.
    GameState.MessageSeconds = 5;
    GameState.DebugLogsOn = 0;
    GameState.ScreenCode = 100;
    GameState.InWarRoom = 0;
    GameState.ClockOn = 1;
    GameState.ClockIsRunning = 1;
    GameState.ClockSpeed = 24;
}

// Each pass zeroes the clock timer and ticks once. The loop stops early when the game ends or a
// quit is asked, and it returns the passes it ran, which can be fewer than asked.
int RunDays(int days)
{
    int d = 0;
    for (; d < days && GAME_EndReason == 0 && !GameState.QuitRequested; ++d) {
        SetTimer(TIMER_CLOCK_SLOT, 0.0f);
        ClockTick();
    }
    return d;
}

std::set<int> ActiveTheatres()
{
    std::set<int> out;
    // A missing file gives an empty set. A short record at the end is skipped, and a theatre
    // listed twice counts once.
    FILE* f = Dos_fopen(GAME_DataFileNames[GDF_CONFLICT], "rb");
    if (!f) return out;
    uint8_t b[CONFLICT_REC_BYTES];
    while (std::fread(b, 1, sizeof b, f) == sizeof b) {
        TConflictRec r;
        DecodeConflictRec(b, &r);
        if (r.Status == CONFLICT_ACTIVE) out.insert(r.Theatre);
    }
    std::fclose(f);
    return out;
}

// One FNV-1a step per byte: xor it in, then multiply by the 64-bit FNV prime.
void Mix(uint64_t& h, const void* p, size_t n)
{
    const uint8_t* b = (const uint8_t*)p;
    for (size_t i = 0; i < n; ++i) {
        h ^= b[i];
        h *= 1099511628211ull;
    }
}

void MixFile(uint64_t& h, const char* name)
{
    std::vector<uint8_t> bytes;
    if (FILE* f = Dos_fopen(name, "rb")) {
        uint8_t buf[4096];
        size_t n;
        while ((n = std::fread(buf, 1, sizeof buf, f)) > 0) bytes.insert(bytes.end(), buf, buf + n);
        std::fclose(f);
    }
    // Mixes the name, then the size, then the bytes, so a missing file hashes the same as an empty
    // one.
    Mix(h, name, std::strlen(name));
    uint64_t size = bytes.size();
    Mix(h, &size, sizeof size);
    if (!bytes.empty()) Mix(h, bytes.data(), bytes.size());
}

uint64_t HashWorld(std::string* detail)
{
    // Writes resident files and the world record to disk first, so the hashed files match what is
    // in memory.
    for (int id = 0; id <= 5; ++id)
        if (DATA_Resident[id]) FlushDataFile(id);
    if (FILE* f = Dos_fopen(GAME_DataFileNames[GDF_WORLD], "wb")) {
        std::fwrite(WORLD_Record, 1, WORLD_REC_BYTES, f);
        std::fclose(f);
    }
    // FNV-1a 64-bit offset basis.
    uint64_t h = 1469598103934665603ull;
    for (int id : {GDF_COUNTRY, GDF_NUMBERS, GDF_MORENUMS, GDF_STRATEGY, GDF_ASSET, GDF_REGION, GDF_WORLD,
                   GDF_CONFLICT, GDF_TROOPS, GDF_DAMAGE, GDF_EVENT}) {
        MixFile(h, GAME_DataFileNames[id]);
        if (detail) {
            uint64_t own = 1469598103934665603ull;
            MixFile(own, GAME_DataFileNames[id]);
            *detail += std::string(GAME_DataFileNames[id]) + " " + std::to_string(own) + "\n";
        }
    }
    for (int i = 0; i < QSTUFF_QueueCount; ++i) {
        uint8_t b[QUEUE_REC_BYTES];
        EncodeQueueRec(&QSTUFF_Queue[i], b);
        Mix(h, b, sizeof b);
    }
    if (detail) *detail += "queue " + std::to_string(QSTUFF_QueueCount) + " " + std::to_string(h) + "\n";
    Mix(h, SIM_Transcript.data(), SIM_Transcript.size());
    Mix(h, &GameState.GameSeconds, sizeof GameState.GameSeconds);
    return h;
}

void ElectionEve(float popularity)
{
    // A do-while, so at least one day passes even when the election is already a day or less away.
    do GameState.GameSeconds += 86400;
    while (DaysToElection() > 1);
    char now[25];
    GameDateText((int64_t)GAME_EPOCH + GameState.GameSeconds, now);
    std::memcpy(GameState.WeekdayText, now, 3);
    std::memcpy(GameState.MonthText, now + 4, 3);
    std::memcpy(GameState.YearText, now + 20, 4);
    GameState.ElectionsOn = 1;
    GameState.Popularity = popularity;
    GameState.ClockOn = 1;
    GameState.ClockSpeed = 24;
    SetClockRunning(1);
}

// Seventeen significant digits give back the same double when read, so tests can compare exactly.
std::string Exact(double v)
{
    char b[32];
    std::snprintf(b, sizeof b, "%.17g", v);
    return b;
}
} // namespace worldsetup
