// The game's own start-up on the data set's game directory, headless: the
// start-up steps, a new world from the installed scenario, the main loop
// with the clock across a month end, a save and a load, and the orderly end.
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include "platform/dos.h"
#include "platform/fatal.h"
#include "game/NIMBRA.h"
#include "shell/curcountry.h"
#include "shell/datastore.h"
#include "shell/gamestate.h"
#include "sim/savedworld.h"
#include "game/startmenu.h"
#include "game/ENTRANC1.h"
#include "game/debugmenu.h"
#include "platform/headless.h"
#include "platform/mw.h"
#include "engine/VEXILGUI.h"
#include "sectors/hubcalls.h"
#include "shell/sectorscreens.h"
#include "traitor/INTRUDE.h"
#include "advisors/ADVISOR2.h"
#include "shell/vrellstate.h"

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
    // The exit picture that a room with a picture draws (image 20) is the
    // intrusion exit button's own, and no jump point shows it.
    if (!INTRUDE_ExitButton || INTRUDE_ExitButton->SelectedImage != GUI_Images[20]) Fail(21);
    for (int i = 0; VORTEX_JumpBar && i < VORTEX_JumpBar->Head.X; ++i) {
        const TPushButton* m = VORTEX_JumpBar->Members[i];
        for (int k = 18; k <= 20; ++k)
            if (m->NormalImage == GUI_Images[k] || m->HoverImage == GUI_Images[k] || m->SelectedImage == GUI_Images[k])
                Fail(22);
    }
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
    // The developer readouts: the free-memory figure centred on x 320 (and
    // the pointer's pixel readout beside it).
    MW_TextAlign(MW_ALIGN_LEFT, MW_ALIGN_TOP);
    DEV_ShowFreeMemory = 1;
    DEV_ShowPixel = 1;
    Headless_MoveMouse(200, 200);
    Headless_StepMillis(3100); // the readout is due
    MainLoopPass();
    DEV_ShowFreeMemory = 0;
    DEV_ShowPixel = 0;
    {
        int lo = 640, hi = -1;
        for (int y = 0; y < 12; ++y)
            for (int x = 280; x < 360; ++x)
                if ((MW_GetPixel(x, y) & 0xFF) == 255) {
                    lo = std::min(lo, x);
                    hi = std::max(hi, x);
                }
        if (hi < 0) Fail(30);
        if (std::abs(lo + hi - 640) > 2) Fail(31);
    }
    const int64_t seconds = GameState.GameSeconds;
    if (SaveAGame(1) != 0) Fail(18);
    GameState.GameSeconds += 86400 * 40;
    if (LoadAGame(1) != 0) Fail(19);
    if (GameState.GameSeconds != seconds) Fail(20);
    GameState.QuitRequested = 1;
    RunMainLoop();
    ExitProgram(0);
}

void StartWithout(const fs::path& dir, const char* sw = nullptr)
{
    fs::current_path(dir);
    Dos_ResetDrives();
    ::setenv("VV_BACKEND", "headless", 1);
    char arg0[] = "vv";
    std::string arg1 = sw ? sw : "";
    char* argv[] = {arg0, sw ? arg1.data() : nullptr, nullptr};
    StartUp(sw ? 2 : 1, argv);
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
    auto text = [](const fs::path& p) {
        std::ifstream in(p);
        return std::string(std::istreambuf_iterator<char>(in), {});
    };
    EXPECT_FALSE(fs::exists(dir / "OOPS.txt")) << text(dir / "OOPS.txt");
    EXPECT_FALSE(fs::exists(dir / "ERRLOG.OUT")) << text(dir / "ERRLOG.OUT");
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

namespace {
std::string FileText(const fs::path& p)
{
    std::ifstream in(p, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), {});
}

// Replaces line n (1-based) of a text file; n past the end cuts the file there.
void SetLine(const fs::path& p, int n, const char* text)
{
    std::ifstream in(p);
    std::string out, line;
    for (int i = 1; std::getline(in, line); ++i) {
        if (i == n && !text) break;
        out += (i == n ? std::string(text) : line) + "\n";
    }
    in.close();
    std::ofstream(p) << out;
}
} // namespace

// Start-up files missing or damaged: the game stops with the file's marker
// and says on the console which file and which line.
TEST(StartUp, DamagedStartUpFilesAreToldByFileAndLine)
{
    if (!fs::exists(GameDir() / "filelist.xfr")) GTEST_SKIP() << "no game directory built";
    struct Case {
        const char* what;
        const char* file;
        int line;            // 0: the file is removed
        const char* text;    // the line's new text; null cuts the file before it
        const char* marker;  // OOPS.txt
        const char* console; // what the console must say
    } cases[] = {
        {"no vv.cfg", "vv.cfg", 0, nullptr, "NIMBRA:CONFIGVEXILVRELL(0)", "vv.cfg is missing."},
        {"no credits.dat", "credits.dat", 0, nullptr, "NIMBRA:CONFIGVEXILVRELL(1)", "credits.dat is missing."},
        {"a sound line of words", "vv.cfg", 3, "sound blaster", "NIMBRA:CONFIGVEXILVRELL(0)",
         "vv.cfg is damaged: line 3 (the sound card) cannot be read."},
        {"a transfer size of 731 MB", "vv.cfg", 2, "307200 766509056 30", "NIMBRA:CONFIGVEXILVRELL(0)",
         "vv.cfg is damaged: line 2 (the CD rate, the transfer size and its interval) cannot be read."},
        {"a directory of two words", "vv.cfg", 8, "cine ma\\", "NIMBRA:CONFIGVEXILVRELL(0)",
         "vv.cfg is damaged: line 8 (the cinema directory) cannot be read."},
        {"vv.cfg cut after 15 lines", "vv.cfg", 16, nullptr, "NIMBRA:CONFIGVEXILVRELL(0)",
         "vv.cfg is damaged: line 16 (the hub animations' loading) cannot be read."},
        {"an animation buffer of 2 GB", "vv.cfg", 18, "2 2000000000 0", "NIMBRA:CONFIGVEXILVRELL(0)",
         "vv.cfg is damaged: line 18 (the script animations' loading) cannot be read."},
        {"a picture shown for ever", "credits.dat", 3, "100 1e30", "NIMBRA:CONFIGVEXILVRELL(1)",
         "credits.dat is damaged: line 3 (the first picture's volume and seconds) cannot be read."},
        {"credits.dat cut after 3 lines", "credits.dat", 4, nullptr, "NIMBRA:CONFIGVEXILVRELL(1)",
         "credits.dat is damaged: line 4 (the second picture's sound) cannot be read."},
    };
    fs::path old = fs::current_path();
    fs::path dir = ScratchGameDir("files");
    auto runFrom = [&](const char* file, auto change) {
        const std::string kept = FileText(dir / file);
        for (const char* out : {"OOPS.txt", "console.txt", "ERRLOG.OUT"}) fs::remove(dir / out);
        change();
        EXPECT_EXIT(
            {
                std::freopen((dir / "console.txt").c_str(), "w", stdout);
                StartWithout(dir);
            },
            [](int status) { return WIFEXITED(status) && WEXITSTATUS(status) != 0; }, "");
        fs::current_path(old);
        std::ofstream(dir / file, std::ios::binary) << kept;
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        runFrom(c.file, [&] {
            if (c.line == 0) fs::remove(dir / c.file);
            else SetLine(dir / c.file, c.line, c.text);
        });
        EXPECT_EQ(FileText(dir / "OOPS.txt"), std::string(c.marker) + "\n"); // one line
        EXPECT_NE(FileText(dir / "console.txt").find(c.console), std::string::npos) << FileText(dir / "console.txt");
    }
    // The other start-up files end through their error numbers, whose
    // messages name them.
    struct Numbered {
        const char* file;
        const char* message;
    } numbered[] = {
        {"REGIONS.DAT", "Error 17: The region member file REGIONS.DAT is missing."},
        {"cnames.txt", "Error 181: The country name file cnames.txt is missing."},
        {"rnames.txt", "Error 193: The region name file rnames.txt is missing."},
    };
    for (const Numbered& n : numbered) {
        SCOPED_TRACE(n.file);
        runFrom(n.file, [&] { fs::remove(dir / n.file); });
        EXPECT_NE(FileText(dir / "ERRLOG.OUT").find(n.message), std::string::npos) << FileText(dir / "ERRLOG.OUT");
    }
    fs::remove_all(dir);
}

// /g takes a mode the game does not have as it comes; a new world then
// plays the Presidential Simulator: no advisors, no traitor.
TEST(StartUp, ANewWorldInAModeOfNoGameIsTheSimulator)
{
    if (!fs::exists(GameDir() / "filelist.xfr")) GTEST_SKIP() << "no game directory built";
    fs::path dir = ScratchGameDir("mode9");
    fs::path old = fs::current_path();
    EXPECT_EXIT(
        {
            StartWithout(dir, "/g9");
            if (GameState.GameMode != 9) Fail(21);
            GameState.MessageSeconds = 5;
            if (!StartNewWorld()) Fail(22);
            if (GameState.GameMode != 1) Fail(23);
            if (ADV_Active != 0 || VRELL_State.Active != 0) Fail(24);
            std::_Exit(0);
        },
        ::testing::ExitedWithCode(0), "");
    fs::current_path(old);
    fs::remove_all(dir);
}

// A new world on a disk that takes no more files: the player is told and
// stays on the start menu; once the disk has room the world starts.
TEST(StartUp, ANewWorldThatCannotBeWrittenLeavesTheStartMenu)
{
    if (!fs::exists(GameDir() / "filelist.xfr")) GTEST_SKIP() << "no game directory built";
    fs::path dir = ScratchGameDir("fulldisk");
    fs::path old = fs::current_path();
    EXPECT_EXIT(
        {
            StartWithout(dir);
            GameState.ScreenCode = SCREEN_START_MENU;
            GameState.MessageSeconds = 5;
            // Every new file fails, as on a full disk.
            Dos_SetStepHook([](int step, const char*) { return step == DOS_STEP_OPEN_WRITE ? 1 : 0; });
            const bool made = StartNewWorld();
            Dos_SetStepHook(nullptr);
            if (made) Fail(21);
            if (GameState.ScreenCode != SCREEN_START_MENU) Fail(22);
            if (fs::exists("OOPS.txt")) Fail(23);
            if (!StartNewWorld()) Fail(24);
            if (GameState.ScreenCode != SCREEN_MAPS_DOOR) Fail(25);
            std::_Exit(0);
        },
        ::testing::ExitedWithCode(0), "");
    fs::current_path(old);
    fs::remove_all(dir);
}

// A disk cache that caches writes on the game's drive has that switched off
// while the game runs (reads too with /$) and on again when it ends; one
// whose write caching is off already is left as it is, at the start and at
// the end. The drive's status byte: bit 7 read caching off, bit 6 write
// caching off.
TEST(StartUp, TheDiskCacheWritesThroughWhileTheGameRuns)
{
    if (!fs::exists(GameDir() / "filelist.xfr")) GTEST_SKIP() << "no game directory built";
    struct Case {
        uint8_t Before;
        const char* Switch;
        int During, After;
    } cases[] = {{0x00, nullptr, 0x40, 0x00}, {0x00, "/$", 0xC0, 0x00}, {0x40, nullptr, 0x40, 0x40},
                 {0x40, "/$", 0x40, 0x40}};
    const fs::path old = fs::current_path();
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.Before) + (c.Switch ? " /$" : ""));
        const fs::path dir = ScratchGameDir("diskcache");
        static fs::path out;
        out = dir / "cache.txt";
        EXPECT_EXIT(
            {
                Dos_DiskCacheSetup(true, c.Before);
                StartWithout(dir, c.Switch);
                char cwd[160];
                Dos_getcwd(cwd, sizeof cwd);
                static int drive;
                drive = cwd[0] - 'A';
                std::ofstream(out) << int(Dos_DiskCacheControl(drive, DOS_CACHE_STATUS)) << " ";
                std::atexit([] { std::ofstream(out, std::ios::app) << int(Dos_DiskCacheControl(drive, DOS_CACHE_STATUS)); });
                ExitProgram(0);
            },
            ::testing::ExitedWithCode(0), "");
        std::ifstream in(out);
        int during = -1, after = -1;
        in >> during >> after;
        EXPECT_EQ(during, c.During);
        EXPECT_EQ(after, c.After);
        fs::current_path(old);
        fs::remove_all(dir);
    }
    Dos_DiskCacheSetup(false, 0);
}
