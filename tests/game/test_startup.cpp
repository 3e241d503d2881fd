// The game's own start-up on the data set's game directory, headless: the
// start-up steps, a new world from the installed scenario, the main loop
// with the clock across a month end, a save and a load, and the orderly end.
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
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
#include "shell/config.h"
#include "shell/gamestate.h"
#include "sim/savedworld.h"
#include "game/startmenu.h"
#include "game/ENTRANC1.h"
#include "game/debugmenu.h"
#include "game/game_play.h"
#include "game/game_run.h"
#include "platform/headless.h"
#include "platform/mw.h"
#include "engine/VEXILGUI.h"
#include "sectors/hubcalls.h"
#include "shell/sectorscreens.h"
#include "traitor/INTRUDE.h"
#include "advisors/ADVISOR2.h"
#include "shell/vrellstate.h"
#include "engine/READFLC.h"
#include "platform/mw_input.h"
#include "platform/plat.h"
#include "platform/crand.h"
#include "platform/dtime.h"

#include <map>
#include <set>
#include <vector>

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

// The game started as "vv /x /m" (no sound, no music) on its directory: a
// new world from the scenario, the clock across a month end, the developer
// readouts, a save and a load, and the game's own end.
[[noreturn]] void RunGame()
{
    gameplay::StartUpWith({"/x", "/m"});
    // The exit picture that a room with a picture draws (image 20) is the
    // intrusion exit button's own, and no jump point shows it.
    int jumpPoints = 0;
    for (int i = 0; VORTEX_JumpBar && i < VORTEX_JumpBar->Head.X; ++i) {
        const TPushButton* m = VORTEX_JumpBar->Members[i];
        for (int k = 18; k <= 20; ++k)
            jumpPoints += m->NormalImage == GUI_Images[k] || m->HoverImage == GUI_Images[k] ||
                          m->SelectedImage == GUI_Images[k];
    }
    gamerun::Row("start-up")
        .Set("US name", WORLD_CountryNames[US_COUNTRY] != nullptr)
        .Set("region members", WORLD_RegionMembers != nullptr)
        .Set("intrusion exit picture", INTRUDE_ExitButton && INTRUDE_ExitButton->SelectedImage == GUI_Images[20])
        .Set("jump points showing it", jumpPoints)
        .Set("message seconds", GameState.MessageSeconds);
    // A new world, as the start menu makes it: the scenario into slot 0, then slot 0.
    const int scenario = LoadAScenario(0);
    const int load = LoadAGame(0);
    gamerun::Row("new world")
        .Set("scenario", scenario)
        .Set("load", load)
        .Set("country", GameState.CurrentCountry)
        .Set("resident", DATA_Resident[COUNTRY_FILE] != 0);
    // The clock runs a day a second until the month has changed.
    GameState.ClockOn = 1;
    GameState.ClockIsRunning = 1;
    GameState.ClockSpeed = 24;
    // Auto-Pilot: the world's messages close by themselves, as no one reads them here.
    GameState.MessageSeconds = 5;
    int passes = 0;
    while (std::string(GameState.MonthText) == "Jan" && ++passes < 200000) MainLoopPass();
    gamerun::Row("a month on").Set("month", GameState.MonthText).Set("autosave", fs::exists("misc.sav"));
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
        gamerun::Row("free memory readout").Set("left", lo).Set("right", hi);
    }
    const int64_t seconds = GameState.GameSeconds;
    const int save = SaveAGame(1);
    GameState.GameSeconds += 86400 * 40;
    const int loaded = LoadAGame(1);
    gamerun::Row("save and load")
        .Set("save", save)
        .Set("load", loaded)
        .Set("seconds saved", seconds)
        .Set("seconds loaded", GameState.GameSeconds);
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
    gamerun::TGame game(gamerun::TGame::GameDir);
    ASSERT_TRUE(game.Ready) << game.Why;
    const gamerun::TReport rep = game.Run(RunGame);
    EXPECT_ROW(rep, "start-up",
               "US name=1|region members=1|intrusion exit picture=1|jump points showing it=0|message seconds=32767");
    EXPECT_ROW(rep, "new world", "scenario=0|load=0|resident=1|country=" + std::to_string(US_COUNTRY));
    // The monthly autosave.
    EXPECT_ROW(rep, "a month on", "month=Feb|autosave=1");
    const double left = rep.Number("free memory readout", "left"), right = rep.Number("free memory readout", "right");
    EXPECT_GE(right, 0) << "no readout drawn";
    EXPECT_LE(std::abs(left + right - 640), 2) << "the readout from x " << left << " to " << right;
    EXPECT_ROW(rep, "save and load", "save=0|load=0");
    EXPECT_EQ(rep("save and load", "seconds loaded"), rep("save and load", "seconds saved"));
    EXPECT_FALSE(fs::exists(game.Dir / "OOPS.txt")) << gamerun::ReadText(game.Dir / "OOPS.txt");
    EXPECT_FALSE(fs::exists(game.Dir / "ERRLOG.OUT")) << gamerun::ReadText(game.Dir / "ERRLOG.OUT");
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

// The console's first words are the banner, a blank line before and after
// "VEXILVRELL v1.0", printed before the switches are read: "?" then prints
// the usage after it and ends the program.
TEST(StartUp, TheConsoleOpensWithTheBanner)
{
    const fs::path dir = fs::temp_directory_path() / ("vv_startup_banner_" + std::to_string(::getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir);
    const fs::path old = fs::current_path();
    EXPECT_EXIT(
        {
            std::freopen((dir / "console.txt").c_str(), "w", stdout);
            StartWithout(dir, "?");
        },
        ::testing::ExitedWithCode(0), "");
    fs::current_path(old);
    Dos_ResetDrives();
    std::string usage;
    for (const char* line : GAME_UsageLines) usage += line;
    EXPECT_EQ(FileText(dir / "console.txt"), "\nVEXILVRELL v1.0\n\n" + usage);
    fs::remove_all(dir);
}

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
    gamerun::TGame game(gamerun::TGame::GameDir);
    ASSERT_TRUE(game.Ready) << game.Why;
    const gamerun::TReport rep = game.Run([] {
        gameplay::StartUpWith({"/g9"});
        gamerun::Row("started").Set("mode", GameState.GameMode);
        GameState.MessageSeconds = 5;
        const bool made = StartNewWorld();
        gamerun::Row("new world")
            .Set("made", made)
            .Set("mode", GameState.GameMode)
            .Set("advisors", ADV_Active)
            .Set("traitor", VRELL_State.Active);
    });
    EXPECT_ROW(rep, "started", "mode=9");
    EXPECT_ROW(rep, "new world", "made=1|mode=1|advisors=0|traitor=0");
}

// A new world on a disk that takes no more files: the player is told and
// stays on the start menu; once the disk has room the world starts.
TEST(StartUp, ANewWorldThatCannotBeWrittenLeavesTheStartMenu)
{
    gamerun::TGame game(gamerun::TGame::GameDir);
    ASSERT_TRUE(game.Ready) << game.Why;
    const gamerun::TReport rep = game.Run([] {
        gameplay::StartUpWith({});
        GameState.ScreenCode = SCREEN_START_MENU;
        GameState.MessageSeconds = 5;
        // Every new file fails, as on a full disk.
        Dos_SetStepHook([](int step, const char*) { return step == DOS_STEP_OPEN_WRITE ? 1 : 0; });
        const bool made = StartNewWorld();
        Dos_SetStepHook(nullptr);
        gamerun::Row("disk full")
            .Set("made", made)
            .Set("screen", GameState.ScreenCode)
            .Set("oops", fs::exists("OOPS.txt"));
        const bool again = StartNewWorld();
        gamerun::Row("disk with room").Set("made", again).Set("screen", GameState.ScreenCode);
    });
    EXPECT_ROW(rep, "disk full", "made=0|oops=0|screen=" + std::to_string(SCREEN_START_MENU));
    EXPECT_ROW(rep, "disk with room", "made=1|screen=" + std::to_string(SCREEN_MAPS_DOOR));
}

// ---- the start-up's steps, one child each ------------------------------------------

namespace {
// A copy of the game directory whose Dos path (drive C mapped to the
// directory holding dir) is that many characters long: start-up keeps 160
// bytes for it, its end included.
fs::path DeepGameDir(const fs::path& dir, size_t length)
{
    const std::string top = dir.filename().string() + "_deep" + std::to_string(length);
    const fs::path root = dir.parent_path() / top;
    fs::path deep = root;
    size_t left = length - 3 - top.size(); // "C:\" and the first directory
    for (char c = 'a'; left > 0; ++c) {
        const size_t piece = left <= 51 ? left - 1 : 40;
        deep /= std::string(piece, c);
        left -= piece + 1;
    }
    fs::remove_all(root);
    fs::create_directories(deep.parent_path());
    // Links to the scratch copy's files: the game only adds files there.
    fs::copy(dir, deep, fs::copy_options::recursive | fs::copy_options::create_hard_links);
    return deep;
}

struct TStartCase {
    const char* What;
    std::vector<std::pair<const char*, const char*>> Env = {}; // null value: unset
    std::vector<const char*> Switches = {};
    bool Cache = false;      // a disk cache answers
    uint8_t CacheStatus = 0; // its status byte for every drive (bit 6: write caching off)
    bool Mouse = true;
    std::vector<std::pair<const char*, std::string>> Files = {}; // written into the game directory first
    size_t Deep = 0;            // started in a directory of a Dos path that long
    const char* Program = "vv"; // the program's own name, argument 0
    std::string Expect = "";    // the fields of the row "start-up"
    std::string Names = "";     // the fields of the row "names"
    int AtExit = -1;            // the cache's status at the program's end; -1: not looked at
    int Status = 0;             // the exit status: when not 0, no "start-up" row
    const char* Console = "";   // the console's last line
    const char* Oops = "";      // OOPS.txt's line
};

void NoteCacheAtExit()
{
    gamerun::Row("at exit").Set("cache", Dos_DiskCacheControl(2, DOS_CACHE_STATUS));
}

// A traitor's values file: row r, column i holds 30 r + i - 40.
std::string VrellText()
{
    std::string t;
    for (int r = 0; r < VRELL_VALUE_ROWS; ++r)
        for (int i = 0; i < VRELL_VALUES_PER_ROW; ++i)
            t += std::to_string(30 * r + i - 40) + (i + 1 < VRELL_VALUES_PER_ROW ? ", " : "\n");
    return t;
}

// The frame presented with cursor i at (100, 100) on a blank screen.
const uint8_t* CursorOnBlank(int i)
{
    static uint8_t frame[MW_SCREEN_W * MW_SCREEN_H];
    MW_SelectCursor(i);
    MW_ShowCursor();
    MW_MoveCursor(100, 100);
    MW_BackColor(0);
    MW_EraseRect(0, 0, MW_SCREEN_W, MW_SCREEN_H);
    MW_ComposeFrame(frame);
    MW_HideCursor();
    return frame;
}

// Where the first pixel of cursor i lands there, and its colour, as
// "x,y,colour".
std::string CursorSeen(int i)
{
    const uint8_t* frame = CursorOnBlank(i);
    for (int y = 0; y < MW_SCREEN_H; ++y)
        for (int x = 0; x < MW_SCREEN_W; ++x)
            if (frame[y * MW_SCREEN_W + x] != 0) return std::to_string(x) + "," + std::to_string(y) + "," + std::to_string(frame[y * MW_SCREEN_W + x]);
    return "none";
}

// The colours cursor i shows drawn on a blank screen, in order.
std::string CursorColours(int i)
{
    const uint8_t* frame = CursorOnBlank(i);
    std::set<int> seen;
    for (int k = 0; k < MW_SCREEN_W * MW_SCREEN_H; ++k)
        if (frame[k]) seen.insert(frame[k]);
    std::string t;
    for (int c : seen) t += (t.empty() ? "" : ",") + std::to_string(c);
    return t;
}

// The row's field of the temporary directory: the path, its backslashes
// as the report writes them.
std::string Temp(const std::string& path) { return "temp=" + gamerun::Escape(path); }

// The last line of a text.
std::string LastLine(std::string t)
{
    if (!t.empty() && t.back() == '\n') t.pop_back();
    const size_t nl = t.rfind('\n');
    return nl == std::string::npos ? t : t.substr(nl + 1);
}

// The start-up on the case's machine, and what it left.
[[noreturn]] void StartSteps(const TStartCase& c)
{
    for (const auto& [k, v] : c.Env) {
        if (v) ::setenv(k, v, 1);
        else ::unsetenv(k);
    }
    Dos_DiskCacheSetup(c.Cache, c.CacheStatus);
    Headless_SetMousePresent(c.Mouse);
    std::atexit(NoteCacheAtExit);
    std::vector<std::string> args = {c.Program};
    for (const char* s : c.Switches) args.push_back(s);
    std::vector<char*> argv;
    for (std::string& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    StartUp(int(args.size()), argv.data());
    {
        gamerun::Row row("start-up");
        // The run-time's generator was seeded with the time in seconds
        // (this second or the one before): its next three draws follow
        // on from that seed.
        const RtTime now = Rt_Time(nullptr);
        const int draws[3] = {Crt_Rand(), Crt_Rand(), Crt_Rand()};
        bool seeded = false;
        for (RtTime t = now - 1; t <= now && !seeded; ++t) {
            Crt_Srand(uint32_t(t));
            int last[3] = {-1, -1, Crt_Rand()};
            for (int n = 0; n < 10000 && !seeded; ++n) {
                last[0] = last[1], last[1] = last[2], last[2] = Crt_Rand();
                seeded = last[0] == draws[0] && last[1] == draws[1] && last[2] == draws[2];
            }
        }
        const std::string font = FileText("vv08.fnt");
        const bool gameFont = MW_GetFont() && !font.empty() && std::memcmp(MW_GetFont(), font.data(), font.size()) == 0;
        row.Set("vrell", std::to_string(VRELL_Values[0][0]) + "," + std::to_string(VRELL_Values[0][22]) + "," +
                             std::to_string(VRELL_Values[3][0]) + "," + std::to_string(VRELL_Values[3][22]))
            .Set("font", gameFont ? "vv08.fnt" : "other")
            .Set("align", std::to_string(int(MW_GetPort()->AlignH)) + "," + std::to_string(int(MW_GetPort()->AlignV)))
            .Set("seeded", seeded)
            .Set("limit", GameState.IntrusionTimeLimit);
        for (const char* log : {"QUEUELOG.OUT", "ERRLOG.OUT", "POPDEBUG.OUT"}) row.Set(log, fs::exists(log));
        row.Set("temp", GAME_TempPath)
            .Set("changed", GameState.SmartDriveChanged)
            .Set("cache", Dos_DiskCacheControl(2, DOS_CACHE_STATUS));
        gamerun::Row names("names");
        for (int i = 0; i < NUM_COUNTRIES; ++i)
            names.Set("c" + std::to_string(i), WORLD_CountryNames[i] ? WORLD_CountryNames[i] : "(null)");
        for (int i = 0; i < NUM_REGIONS; ++i)
            names.Set("r" + std::to_string(i), WORLD_RegionNames[i] ? WORLD_RegionNames[i] : "(null)");
        int l = 0, t = 0, rt = 0, b = 0, x = 0, y = 0;
        MW_GetMouseLimits(&l, &t, &rt, &b);
        MW_CursorPosition(&x, &y);
        auto list = [](std::initializer_list<int> v) {
            std::string out;
            for (int n : v) out += (out.empty() ? "" : ",") + std::to_string(n);
            return out;
        };
        row.Set("limits", list({l, t, rt, b}))
            .Set("mask", MW_GetEventMask())
            .Set("at", list({x, y}))
            .Set("level", MW_CursorLevel())
            .Set("display", MW_GetDisplay())
            .Set("pen", MW_GetPenColor())
            .Set("back", MW_GetBackColor())
            .Set("screen", MW_ScreenPixels[0])
            .Set("quit", GameState.QuitRequested)
            .Set("crosshair", list({GameState.CrosshairX, GameState.CrosshairY}))
            .Set("flic", CurFlic != nullptr)
            .Set("messages", GameState.MessageSeconds)
            .Set("hover", GUI_HoverHook == PointerHoverHook)
            .Set("click", GUI_ClickHook == ClickSoundHook)
            .Set("port", GAME_ScreenPort == MW_GetPort() && GAME_ScreenPort);
        // The cursor follows the mouse once tracking is on.
        Headless_MoveMouse(200, 210);
        Plat_Poll();
        MW_CursorPosition(&x, &y);
        row.Set("tracking", x == 200 && y == 210);
        for (int i = 0; i < 8; ++i) row.Set("cursor" + std::to_string(i), CursorSeen(i));
        row.Set("cursorcolours", CursorColours(0));
    }
    ExitProgram(0);
}
} // namespace

// Each step of the start-up as the player's machine meets it: the
// temporary directory from TMP or TEMP (the disk cache around the game's run
// is DiskCache's), a path too deep for a disk cache, the name tables read
// line by line, the eight cursors with their hot spots, the mouse found or
// not, and the graphics kit left as the last step leaves it.
TEST(StartUp, EachStepAsTheMachineMeetsIt)
{
    gamerun::TGame game(gamerun::TGame::GameDir);
    ASSERT_TRUE(game.Ready) << game.Why;
    const std::string c62 = "C:\\" + std::string(59, 'T'), c63 = "C:\\" + std::string(60, 'T');
    const std::string long80 = std::string(75, 'A') + "Bcdef";
    const std::vector<TStartCase> cases = {
        // TMP, with the backslash it lacks; TMP before TEMP.
        {.What = "TMP", .Env = {{"TMP", "C:\\TEMP"}, {"TEMP", "D:\\OTHER"}}, .Expect = Temp("C:\\TEMP\\")},
        {.What = "TMP with its backslash", .Env = {{"TMP", "D:\\T\\"}, {"TEMP", nullptr}}, .Expect = Temp("D:\\T\\")},
        {.What = "TEMP alone", .Env = {{"TMP", nullptr}, {"TEMP", "E:\\WORK"}}, .Expect = Temp("E:\\WORK\\")},
        {.What = "neither", .Env = {{"TMP", nullptr}, {"TEMP", nullptr}}, .Expect = "temp="},
        {.What = "TMP empty", .Env = {{"TMP", ""}, {"TEMP", nullptr}}, .Expect = "temp="},
        // 62 characters and the backslash fill the 64 bytes with their end;
        // one more does not fit, and the value is not used.
        {.What = "TMP of 62 characters", .Env = {{"TMP", c62.c_str()}}, .Expect = Temp(c62 + "\\")},
        {.What = "TMP of 63 characters", .Env = {{"TMP", c63.c_str()}}, .Expect = "temp="},
        // The names: a line of 80 characters gives its first 75 and the
        // rest is the next name; a short file repeats its last line; a
        // line beginning with a NUL byte gives an empty name.
        {.What = "names",
         .Files = {{"cnames.txt", long80 + "\nSecond\n\nFourth\n"}, {"rnames.txt", std::string("One\n\0Two\nThree", 14)}},
         .Names = "c0=" + std::string(75, 'A') +
                   "|c1=Bcdef|c2=Second|c3=|c4=Fourth|c5=Fourth|c173=Fourth|r0=One|r1=|r2=Three|r16=Three"},
        // The cursors with their hot spots (0: 0,0; 1: 4,13; 2: 12,4; 3:
        // 4,13; 4: 12,4; 5 and 6: 11,11; 7: 8,13): the first pixel of each
        // pattern (its first row's first X, in columns 0, 3, 16, 2, 6, 10, 10
        // and 0 of the files) stands at the pointer (100, 100) less the hot
        // spot plus its column, in the mask colour 23.
        // The cursors' colours: 2 for the pattern, 23 for its mask.
        {.What = "cursors",
         .Expect = "cursorcolours=2,23|cursor0=100,100,23|cursor1=99,87,23|cursor2=104,96,23|cursor3=98,87,23|"
                   "cursor4=94,96,23|cursor5=99,89,23|cursor6=99,89,23|cursor7=92,87,23"},
        // The traitor's values from vrell.txt, four rows of 23 (here each
        // value is 30 x its row + its column - 40), and the game's font
        // vv08.fnt made the kit's own.
        {.What = "the traitor's values and the font", .Files = {{"vrell.txt", VrellText()}},
         .Expect = "vrell=-40,-18,50,72|font=vv08.fnt"},
        // The program's own name is no switch, even one that begins with
        // a slash and a switch's letter (/t: no intrusion time limit).
        {.What = "run by its path", .Program = "/tmp/vv", .Expect = "limit=1"},
        {.What = "run with /t", .Switches = {"/t"}, .Expect = "limit=0"},
        // The debug logs of the last run go.
        {.What = "debug logs left",
         .Files = {{"QUEUELOG.OUT", "queue"}, {"ERRLOG.OUT", "errors"}, {"POPDEBUG.OUT", "popularity"}},
         .Expect = "QUEUELOG.OUT=0|ERRLOG.OUT=0|POPDEBUG.OUT=0"},
        // The graphics kit as the last step leaves it (text centred on its
        // baseline), the run-time's generator seeded with the time.
        {.What = "the kit",
         .Expect = "limits=0,0,639,479|mask=15|at=41,317|level=-1|display=256|tracking=1|pen=-1|back=0|screen=0|"
                   "quit=0|align=1,0|seeded=1|crosshair=0,0|flic=0|messages=32767|hover=1|click=1|port=1"},
        // No mouse answers: the console says so and the game ends with 1.
        {.What = "no mouse", .Mouse = false, .Status = 1, .Console = "Mouse Device not located."},
        // A directory whose path does not fit (160 characters and the end):
        // the game stops with its marker when a disk cache asks for it (at
        // once: no cache setting changed, nothing after it run), and minds
        // it nowhere else; one character less fits.
        {.What = "a path of 160 characters, a disk cache", .Cache = true, .CacheStatus = 0x00, .Deep = 160,
         .AtExit = 0, .Status = OOPS_EXIT_STATUS, .Oops = "NIMBRA:MAIN(0)"},
        {.What = "a path of 160 characters, no disk cache", .Deep = 160, .Expect = "changed=0", .AtExit = 0},
        {.What = "a path of 159 characters, a disk cache", .Cache = true, .CacheStatus = 0x00, .Deep = 159,
         .Expect = "changed=1|cache=64", .AtExit = 0},
    };
    const fs::path dir = game.Dir;
    std::map<size_t, fs::path> deep;
    for (const TStartCase& c : cases)
        if (c.Deep && !deep.count(c.Deep)) deep[c.Deep] = DeepGameDir(dir, c.Deep);
    for (const TStartCase& c : cases) {
        SCOPED_TRACE(c.What);
        // A deep case starts the game in its deep copy, drive C the folder
        // that holds the game directory.
        game.Dir = c.Deep ? deep[c.Deep] : dir;
        const fs::path in = game.Dir;
        std::map<std::string, std::string> kept;
        for (const auto& [name, text] : c.Files) kept[name] = FileText(in / name), std::ofstream(in / name, std::ios::binary) << text;
        for (const char* out : {"OOPS.txt", "ERRLOG.OUT"}) fs::remove(in / out);
        gamerun::TRunOptions options{c.Status, {}};
        if (c.Deep) options.Env.emplace_back("VV_DRIVE_C", dir.parent_path().string());
        const gamerun::TReport rep = game.Run([&] { StartSteps(c); }, options);
        if (c.Status == 0) {
            EXPECT_ROW(rep, "start-up", c.Expect);
            EXPECT_ROW(rep, "names", c.Names);
        } else {
            EXPECT_FALSE(rep.Has("start-up")) << "the start-up went on";
        }
        if (c.AtExit >= 0) {
            EXPECT_ROW(rep, "at exit", {{"cache", c.AtExit}});
        }
        if (*c.Console) {
            EXPECT_EQ(LastLine(rep.LogTail), c.Console) << rep.LogTail;
        }
        if (*c.Oops) {
            EXPECT_EQ(FileText(in / "OOPS.txt"), std::string(c.Oops) + "\n");
        }
        for (const auto& [name, text] : kept) std::ofstream(in / name, std::ios::binary) << text;
    }
    game.Dir = dir;
}
