// The game's own start-up on the data set's game directory, headless: the
// start-up steps, a new world from the installed scenario, the main loop
// with the clock across a month end, a save and a load, and the orderly end.
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>

#include <gtest/gtest.h>

#include "platform/dos.h"
#include "platform/fatal.h"
#include "game/NIMBRA.h"
#include "shell/curcountry.h"
#include "shell/datastore.h"
#include "shell/gamestate.h"
#include "sim/savedworld.h"

namespace fs = std::filesystem;

namespace {
fs::path GameDir()
{
    fs::path exe = fs::read_symlink("/proc/self/exe");
    return exe.parent_path().parent_path() / "gamedir";
}

// A copy of the game directory whose configuration names the sound card the
// headless kit answers as.
fs::path ScratchGameDir(const char* name)
{
    fs::path dir = fs::temp_directory_path() / (std::string("vv_startup_") + name + "_" + std::to_string(::getpid()));
    fs::remove_all(dir);
    fs::copy(GameDir(), dir, fs::copy_options::recursive);
    std::ifstream in(dir / "vv.cfg");
    std::string text, line;
    for (int n = 1; std::getline(in, line); ++n) text += (n == 3 ? std::string("e017 0 0 0 5 5 220") : line) + "\n";
    in.close();
    std::ofstream(dir / "vv.cfg") << text;
    return dir;
}

[[noreturn]] void Fail(int code)
{
    std::fflush(stdout);
    std::_Exit(code);
}

[[noreturn]] void RunGame(const fs::path& dir)
{
    fs::current_path(dir);
    Dos_ResetDrives();
    ::setenv("VV_BACKEND", "headless", 1);
    ::unsetenv("TZ");
    char arg0[] = "vv", arg1[] = "/x", arg2[] = "/m";
    char* argv[] = {arg0, arg1, arg2, nullptr};
    StartUp(3, argv);
    if (!WORLD_CountryNames[US_COUNTRY] || !WORLD_RegionMembers) Fail(11);
    if (GameState.MessageSeconds != 32767) Fail(12);
    // A new world, as the start menu makes it: the scenario into slot 0, then slot 0.
    if (LoadAScenario(0) != 0) Fail(13);
    if (LoadAGame(0) != 0) Fail(14);
    if (GameState.CurrentCountry != US_COUNTRY || !DATA_Resident[COUNTRY_FILE]) Fail(15);
    // The clock runs a day a second until the month has changed.
    GameState.ClockOn = 1;
    GameState.ClockIsRunning = 1;
    GameState.ClockSpeed = 24;
    // Auto-Pilot: the world's messages close by themselves, as no one reads them here.
    GameState.MessageSeconds = 5;
    int passes = 0;
    while (std::string(GameState.MonthText) == "Jan" && ++passes < 200000) MainLoopPass();
    if (std::string(GameState.MonthText) != "Feb") Fail(16);
    if (!fs::exists("misc.sav")) Fail(17); // the monthly autosave
    const int32_t seconds = GameState.GameSeconds;
    if (SaveAGame(1) != 0) Fail(18);
    GameState.GameSeconds += 86400 * 40;
    if (LoadAGame(1) != 0) Fail(19);
    if (GameState.GameSeconds != seconds) Fail(20);
    GameState.QuitRequested = 1;
    RunMainLoop();
    ExitProgram(0);
}

void StartWithout(const fs::path& dir)
{
    fs::current_path(dir);
    Dos_ResetDrives();
    ::setenv("VV_BACKEND", "headless", 1);
    char arg0[] = "vv";
    char* argv[] = {arg0, nullptr};
    StartUp(1, argv);
}
} // namespace

TEST(StartUp, RunsOnTheGameDirectoryAndEndsInOrder)
{
    if (!fs::exists(GameDir() / "filelist.xfr")) GTEST_SKIP() << "no game directory built";
    fs::path dir = ScratchGameDir("run");
    fs::path old = fs::current_path();
    EXPECT_EXIT(
        {
            RunGame(dir);
        },
        ::testing::ExitedWithCode(0), "");
    fs::current_path(old);
    Dos_ResetDrives();
    EXPECT_FALSE(fs::exists(dir / "OOPS.txt"));
    EXPECT_FALSE(fs::exists(dir / "ERRLOG.OUT"));
    fs::remove_all(dir);
}

TEST(StartUp, MissingConfigurationStopsWithItsMarker)
{
    if (!fs::exists(GameDir() / "filelist.xfr")) GTEST_SKIP() << "no game directory built";
    fs::path dir = ScratchGameDir("nocfg");
    fs::remove(dir / "vv.cfg");
    fs::path old = fs::current_path();
    EXPECT_EXIT(
        {
            StartWithout(dir);
        },
        ::testing::ExitedWithCode(OOPS_EXIT_STATUS), "");
    std::ifstream in(dir / "OOPS.txt");
    std::string marker;
    std::getline(in, marker);
    EXPECT_EQ(marker, "NIMBRA:CONFIGVEXILVRELL(0)");
    fs::current_path(old);
    fs::remove_all(dir);
}
