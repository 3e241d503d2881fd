// The world's set-ups for a child that plays the game (tests/README.md): the
// game's own start-up headless, a new world from scenario 0 with a fixed
// seed, game days stepped through the real clock tick, the eve of an
// election, and the world's hash. Shared by the tests' children and the
// simulation benchmarks.
#pragma once
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <unistd.h>
#include <vector>

#include <gtest/gtest.h>

#include "engine/timers.h"
#include "platform/crand.h"
#include "platform/dos.h"
#include "game/NIMBRA.h"
#include "shell/clock.h"
#include "sim/calendar.h"
#include "shell/curcountry.h"
#include "shell/datastore.h"
#include "shell/gamestate.h"
#include "sim/savedworld.h"
#include "game/startmenu.h"
#include "sim/CALCS.h"
#include "sim/GENACTON.h"
#include "sim/COMBAT.h"
#include "sim/QSTUFF.h"
#include "sim/simport.h"
#include "sim/simrecords.h"
#include "sim/simservices.h"
#include "sim/simworld.h"
#include "sim/ELECTION.h"
#include "tools/headless_game.h"

namespace worldsetup {
namespace fs = std::filesystem;

// A copy of the game directory whose configuration names the sound card the
// headless kit answers as.
inline fs::path CopyGameDir(const fs::path& gamedir, const std::string& tag)
{
    fs::path dir = fs::temp_directory_path() / ("vv_world_" + tag + "_" + std::to_string(::getpid()));
    fs::remove_all(dir);
    fs::copy(gamedir, dir, fs::copy_options::recursive);
    headless::UseHeadlessSoundCard(dir);
    return dir;
}

inline bool HasGameDir(const fs::path& gamedir)
{
    return fs::exists(gamedir / "filelist.xfr") && fs::exists(gamedir / "country.S0") && fs::exists(gamedir / "vv.cfg");
}






// The game state as the start-up left it: every run begins from it, so what
// a saved world does not carry (the pump's step count and the like) starts
// the same each time.
inline TGameState& AfterStartUp()
{
    static TGameState state;
    return state;
}

// The game's start-up in dir, headless, by default without sound or music.
inline void StartGame(const fs::path& dir, std::vector<std::string> switches = {"/x", "/m"})
{
    headless::StartGame(dir, std::move(switches));
    AfterStartUp() = GameState;
}

// A fresh world as the start menu makes it (the Presidential Simulator
// unless another mode is asked for),
// seeded before it is made, with every switch that changes results pinned:
// auto-pilot answers (the default "no"), no debug logs, the clock at a day a
// tick, no map screen. State that a saved world does not carry starts as in
// a fresh process.
inline void NewWorld(uint32_t seed, uint8_t mode = 1)
{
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
    // The Presidential Simulator: no advisors acting, no traitor game.
    GameState.GameMode = mode;
    GameState.MessageSeconds = 5;
    GameState.DebugLogsOn = 0;
    StartNewWorld();
    GameState.MessageSeconds = 5;
    GameState.DebugLogsOn = 0;
    GameState.ScreenCode = 100;
    GameState.InWarRoom = 0;
    GameState.ClockOn = 1;
    GameState.ClockIsRunning = 1;
    GameState.ClockSpeed = 24;
}

// Game days through the clock tick; stops early when the presidency ends.
// Gives the days run.
inline int RunDays(int days)
{
    int d = 0;
    for (; d < days && GAME_EndReason == 0 && !GameState.QuitRequested; ++d) {
        SetTimer(TIMER_CLOCK_SLOT, 0.0f);
        ClockTick();
    }
    return d;
}

// The theatres with an active conflict record now.
inline std::set<int> ActiveTheatres()
{
    std::set<int> out;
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

inline void Mix(uint64_t& h, const void* p, size_t n)
{
    const uint8_t* b = (const uint8_t*)p;
    for (size_t i = 0; i < n; ++i) {
        h ^= b[i];
        h *= 1099511628211ull;
    }
}

inline void MixFile(uint64_t& h, const char* name)
{
    std::vector<uint8_t> bytes;
    if (FILE* f = Dos_fopen(name, "rb")) {
        uint8_t buf[4096];
        size_t n;
        while ((n = std::fread(buf, 1, sizeof buf, f)) > 0) bytes.insert(bytes.end(), buf, buf + n);
        std::fclose(f);
    }
    Mix(h, name, std::strlen(name));
    uint64_t size = bytes.size();
    Mix(h, &size, sizeof size);
    if (!bytes.empty()) Mix(h, bytes.data(), bytes.size());
}

// FNV-1a over the world files as the game would save them, the queue and the
// transcript of messages, questions, answers and clips.
inline uint64_t HashWorld(std::string* detail = nullptr)
{
    for (int id = 0; id <= 5; ++id)
        if (DATA_Resident[id]) FlushDataFile(id);
    if (FILE* f = Dos_fopen(GAME_DataFileNames[GDF_WORLD], "wb")) {
        std::fwrite(WORLD_Record, 1, WORLD_REC_BYTES, f);
        std::fclose(f);
    }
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

// The eve of the 1996 election, the clock at a day a second: the next day's
// calendar step holds the election, won at this popularity or lost (below 40).
inline void ElectionEve(float popularity)
{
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

// ---- figures in a report ----------------------------------------------------------------

// A figure as a report field's text that reads back as the same double (a
// number set as it is keeps six digits).
inline std::string Exact(double v)
{
    char b[32];
    std::snprintf(b, sizeof b, "%.17g", v);
    return b;
}

} // namespace worldsetup
