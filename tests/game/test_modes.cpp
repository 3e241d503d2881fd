// A new world in each game mode, started the way a player starts it: the
// real start-up on a copy of the built game directory, the login and the
// start menu driven by an input script on the headless clock. Each run is a
// child process (the start-up builds the game's screens once per process);
// the child reports what the new world became and the parent checks it.
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include "advisors/advcalls.h"
#include "engine/VEXILGUI.h"
#include "game/world_run.h"
#include "shell/records.h"
#include "shell/vrellstate.h"
#include "shell/cabinet.h"
#include "platform/dos.h"
#include "platform/headless.h"
#include "platform/plat.h"
#include "game/ENTRANC1.h"
#include "game/NIMBRA.h"
#include "shell/gamestate.h"
#include "game/login.h"
#include "game/opening.h"
#include "game/startmenu.h"
#include "sim/savedworld.h"
#include "traitor/investigate.h"
#include "traitor/vrellcalls.h"
#include "traitor/vrellcases.h"
#include "tests/hang_guard.h"
#include "tests/scoped_zone.h"
#include "engine/timers.h"
#include "engine/READFLC.h"
#include "engine/stream.h"
#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/lsan_interface.h>
#endif
#include "platform/mw.h"
#include "platform/mw_input.h"
#include "shell/budget.h"
#include "shell/curcountry.h"
#include "shell/datastore.h"
#include "sim/GENACTON.h"
#include "sim/QSTUFF.h"
#include "sim/simservices.h"
#include "sim/simworld.h"
#include "sectors/actquote.h"
#include "tests/scene_trace.h"
#include "platform/pools.h"

namespace fs = std::filesystem;

namespace {

fs::path BuildDir() { return fs::read_symlink("/proc/self/exe").parent_path().parent_path(); }

// Times of the headless clock seen by the poll hook: when a mode was chosen
// and when the hub's maps door came up.
// And the level access window as it stood open: its height and whether its
// third button was shown.
uint64_t g_modeChosenAt = 0, g_hubAt = 0;
int g_levelWindowHeight = 0, g_levelThreeShown = -1;
// The level window's place, its buttons' places, where the pointer was put
// and how far it may go, as the window first stood open; the pointer and the
// pressed button on the load page, and the pointer back on the menu.
std::string g_levelPlaces, g_loadPage, g_backOnMenu;
// The start button drawn pressed as a new world began; the pointer's limits
// at the hub.
std::string g_pressed, g_hubLimits;
uint64_t g_exitAt = 0; // when "Exit VexilVrell" was drawn pressed
// Pixels lit on the menu as "Exit VexilVrell" was pressed, above its
// buttons and below them, where the load page had drawn its slots.
std::string g_menuBlank;
// The screen areas kept under pictures as "Load Saved World" was pressed.
int32_t g_savedAreas = -1;
int32_t g_menuMaster = -1; // the master volume on the start menu
// The new world's fade of the sound: the steps seen between the menu's
// master volume and silence, and the clock from the first to the last.
int g_fadeSteps = 0;
uint64_t g_fadeFirstAt = 0, g_fadeLastAt = 0;
int32_t g_lastVolume = -1;
std::string g_afterFade; // the master volume and the music as the fade ended
std::string g_shapes, g_places; // the pointer's shapes and places from then to the hub
int g_menuStream = 0, g_hubStream = -1; // the music stream seen playing on the menu; playing at the hub
// Set in the parent before a run: the child records the course of the new
// world as the player sees and hears it, from the mode's click to the hub.
bool g_traceFilm = false;
std::string g_traceLog;
bool g_tracing = false;
bool TraceUntilHub() { return !g_hubAt; }
// Animations open as the hub came up, besides the door's own.
int g_othersOpenAtHub = -1;
std::string Mouse()
{
    int x = 0, y = 0, b = 0;
    MW_ReadMouse(&x, &y, &b);
    return std::to_string(x) + "," + std::to_string(y);
}
void WatchFlow()
{
    if (!g_modeChosenAt && GameState.GameMode != 0) g_modeChosenAt = Plat_NowMicros();
    if (g_traceFilm && (g_modeChosenAt || g_exitAt) && !g_tracing) {
        g_tracing = true;
        scenetrace::R().Recording = TraceUntilHub;
        scenetrace::Begin(g_traceLog);
    }
    if (g_modeChosenAt && !g_hubAt && GameState.ScreenCode == SCREEN_MAPS_DOOR) {
        g_hubAt = Plat_NowMicros();
        g_othersOpenAtHub = PoolInUse("animations") - (CurFlic ? 1 : 0);
        g_hubStream = SOSUI_Stream.Playing;
    }
    if (!g_modeChosenAt && GameState.ScreenCode == SCREEN_START_MENU && SOSUI_Stream.Playing) g_menuStream = 1;
    if (START_LevelWindow && TestWindowFlags(START_LevelWindow, WIN_RUNNING)) {
        g_levelWindowHeight = START_LevelWindow->Head.H;
        g_levelThreeShown = START_LevelButtons[2]->Head.State != CS_HIDDEN;
        if (g_levelPlaces.empty()) {
            const TControl& w = START_LevelWindow->Head;
            g_levelPlaces = std::to_string(w.X) + "," + std::to_string(w.Y);
            for (const TPushButton* b : START_LevelButtons)
                g_levelPlaces += "|" + std::to_string(b->Head.X - w.X) + "," + std::to_string(b->Head.Y - w.Y);
            int l = 0, t = 0, r = 0, bt = 0;
            MW_GetMouseLimits(&l, &t, &r, &bt);
            // The title's underline: the rows of colour 4 across the window.
            for (int y = w.Y; y < w.Y + w.H; ++y) {
                int first = -1, n = 0;
                for (int x = w.X; x < w.X + w.W; ++x)
                    if (MW_GetPixel(x, y) == 4) {
                        if (first < 0) first = x;
                        ++n;
                    }
                if (n > 100) g_levelPlaces += "|line" + std::to_string(first - w.X) + "," + std::to_string(y - w.Y) + "x" + std::to_string(n);
            }
            g_levelPlaces += "|" + std::to_string(w.W) + "x" + std::to_string(w.H);
            g_levelPlaces += "|limits" + std::to_string(l) + "," + std::to_string(t) + "," + std::to_string(r) + "," +
                             std::to_string(bt) + "|mouse" + Mouse();
        }
    }
    if (!GameState.GameMode && GameState.ScreenCode == SCREEN_START_MENU) g_menuMaster = DBASE_MasterVolume;
    if (g_modeChosenAt && !g_hubAt && g_menuMaster > 0 && DBASE_MasterVolume != g_lastVolume) {
        g_lastVolume = DBASE_MasterVolume;
        if (DBASE_MasterVolume > 0 && DBASE_MasterVolume < g_menuMaster && !g_fadeLastAt) {
            ++g_fadeSteps;
            if (!g_fadeFirstAt) g_fadeFirstAt = Plat_NowMicros();
            if (DBASE_MasterVolume == g_menuMaster / 20) g_fadeLastAt = Plat_NowMicros();
        }
        if (g_fadeLastAt && g_afterFade.empty() && DBASE_MasterVolume >= g_menuMaster)
            g_afterFade = std::to_string(DBASE_MasterVolume) + "," + std::to_string(SOSUI_Stream.Playing);
    }
    if (!g_afterFade.empty() && !g_hubAt) {
        const std::string shape = std::to_string(GUI_CursorShape);
        if (g_shapes.empty() || g_shapes.substr(g_shapes.rfind(',') + 1) != shape) g_shapes += "," + shape;
        const std::string at = Mouse();
        if (g_places.empty() || g_places.substr(g_places.rfind('|') + 1) != at) g_places += "|" + at;
    }
    if (!g_exitAt && START_Buttons[4] && START_Buttons[4]->Head.State == CS_SELECTED) {
        g_exitAt = Plat_NowMicros();
        auto lit = [](int top, int bottom) {
            int n = 0;
            for (int y = top; y < bottom; ++y)
                for (int x = 100; x < 528; ++x) n += MW_GetPixel(x, y) != 0;
            return n;
        };
        g_menuBlank = std::to_string(lit(75, 100)) + "," + std::to_string(lit(300, 480));
    }
    if (g_savedAreas < 0 && START_Buttons[3] && START_Buttons[3]->Head.State == CS_SELECTED)
        g_savedAreas = PoolInUse("saved screen areas");
    if (GameState.GameMode && g_pressed.empty()) {
        g_pressed = "-";
        for (int i = 0; i < 5; ++i)
            if (START_Buttons[i]->Head.State == CS_SELECTED) g_pressed = std::to_string(i);
    }
    if (g_hubAt && g_hubLimits.empty()) {
        int l = 0, t = 0, r = 0, b = 0;
        MW_GetMouseLimits(&l, &t, &r, &b);
        g_hubLimits = std::to_string(l) + "," + std::to_string(t) + "," + std::to_string(r) + "," + std::to_string(b);
    }
    if (g_loadPage.empty() && GameState.ScreenCode == SCREEN_START_LOAD)
    {
        int l = 0, t = 0, r = 0, b = 0;
        MW_GetMouseLimits(&l, &t, &r, &b);
        g_loadPage = "mouse" + Mouse() + "|limits" + std::to_string(l) + "," + std::to_string(t) + "," +
                     std::to_string(r) + "," + std::to_string(b);
    }
    if (!g_loadPage.empty() && g_backOnMenu.empty() && GameState.ScreenCode == SCREEN_START_MENU)
        g_backOnMenu = "mouse" + Mouse();
}

// The level window's texts as drawn, each at its cell's top left inside the
// window's one-pixel frame (where a window's places count from), in its
// colour.
std::string g_levelTexts;
// The start menu's labels as drawn: left and bottom of the text, colour.
std::string g_menuLabels;
void NoteLevelText(const TMwPort* port, const TMwRect* cells, const char* text, int length)
{
    for (const char* label : START_Labels)
        if (std::string(text, size_t(length)) == label && cells->Bottom > 100) // not the status line's help
            g_menuLabels += "|" + std::string(label) + " @" + std::to_string(cells->Left) + "," +
                            std::to_string(cells->Bottom - 1) + " " + std::to_string(port->PenColor);
    if (!START_LevelWindow || !TestWindowFlags(START_LevelWindow, WIN_RUNNING)) return;
    const std::string t(text, size_t(length));
    if (t.find("Access Code") == std::string::npos) return;
    g_levelTexts += "|" + t + " @" + std::to_string(cells->Left - START_LevelWindow->Head.X - 1) + "," +
                    std::to_string(cells->Top - START_LevelWindow->Head.Y - 1) + " " + std::to_string(port->PenColor);
}

using Report = std::map<std::string, std::string>;

// A sound is told in the course by its decoded length.
void NameSound(const char* dir, const char* name)
{
    TSampleHandle h;
    ClearSampleHandle(&h);
    LoadSample(&h, 1, (std::string(dir) + name).c_str(), 0, 0, 0);
    if (!IsSampleHandleSet(&h)) return;
    const TActiveSample* a = DBASE_ActiveSamples[h.Index];
    if (a && a->DataSlot < DBASE_DATA_SLOTS && DBASE_SampleData[a->DataSlot])
        scenetrace::R().Sounds[DBASE_SampleData[a->DataSlot]->Length] = name;
    StopSample(&h, SF_FREESAMPLE | SF_FREEDATA);
}

class NewWorldModes : public ::testing::Test {
protected:
    fs::path root_, dir_;
    void SetUp() override
    {
        if (!fs::exists(BuildDir() / "gamedir" / "vvimages.rle"))
            GTEST_SKIP() << "the game directory is not built";
        root_ = fs::temp_directory_path() /
                ("vv_modes_" + std::to_string(::getpid()) + "_" +
                 ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(root_);
        dir_ = root_ / "game";
        fs::create_directories(dir_);
        // Files are copied (the world writes its slot-0 and working files);
        // the media folders are only read.
        for (const fs::directory_entry& e : fs::directory_iterator(BuildDir() / "gamedir")) {
            if (e.is_directory()) fs::create_directory_symlink(e.path(), dir_ / e.path().filename());
            else fs::copy_file(e.path(), dir_ / e.path().filename());
        }
    }
    void TearDown() override
    {
        if (!root_.empty() && !HasFailure()) fs::remove_all(root_);
        else if (!root_.empty()) std::printf("kept %s\n", root_.c_str());
    }

    // Starts the game in a child with the script; the child logs in (a
    // player whose history holds flags), runs the main loop until the
    // script's quit, and reports the state the new world was left in.
    Report Run(const std::string& script, uint8_t playerFlags, int* status)
    {
        fs::path out = root_ / "report.txt";
        pid_t pid = ::fork();
        if (pid == 0) {
            if (::chdir(dir_.c_str()) != 0) std::_Exit(120);
            ::setenv("VV_DRIVE_D", (BuildDir() / "cd").c_str(), 1);
            // The drives as this directory and the environment give them, not
            // as an earlier test of this process left them; the game's zone,
            // not the machine's.
            Dos_ResetDrives();
            testzone::SetZone(testzone::kGameZone);
            if (!std::freopen((root_ / "child.log").c_str(), "w", stdout)) std::_Exit(121);
            std::remove("PREZLOG.FIL"); // every run logs in a player of its own history
            if (playerFlags) {
                TPlayerHistory p{};
                std::strcpy(p.Name, "Ada");
                p.Flags = playerFlags;
                AddPlayerHistory(&p);
            }
            char a0[] = "vv", a1[] = "/s";
            char* argv[] = {a0, a1, nullptr};
            Plat_Shutdown();
            Plat_SelectBackend(PLAT_BACKEND_HEADLESS);
            if (Plat_Init() != 0) std::_Exit(122);
            if (Headless_SetScript(script.c_str()) != 0) std::_Exit(123);
            hangguard::Arm(300, 125); // a run that hangs ends here
            Plat_AddPollHook(WatchFlow);
            MW_SetTextHook(NoteLevelText);
            StartUp(2, argv);
            GameState.GameMode = 0; // the start menu sets it
            if (g_traceFilm) {
                g_traceLog = (root_ / "opens.log").string();
                NameSound(GameConfig.SoundDir, "vordata1.cmp");
                NameSound(GameConfig.IntroDir, "sysopen7.cmp");
            }
            PlayOpeningSequence();
            RunMainLoop();
            std::error_code ec;
            std::ofstream r(out);
            r << "GameMode " << int(GameState.GameMode) << "\n";
            r << "PlayerFlags " << int(INIT_Player.Flags) << "\n";
            r << "ADV_Active " << int(ADV_Active) << "\n";
            r << "VrellActive " << int(VRELL_State.Active) << "\n";
            r << "Phase " << int(VRELL_State.Phase) << "\n";
            r << "Number " << int(VRELL_State.Number) << "\n";
            r << "IntroPending " << int(VRELL_IntroPending) << "\n";
            r << "CabPos " << int(VRELL_State.CabPos) << "\n";
            r << "AlarmRaised " << int(VRELL_State.AlarmRaised) << "\n";
            r << "EntryFilm " << int(START_EntryFilmPlayed) << "\n";
            int free = 0;
            for (const TAdvisorPoolEntry& e : ADV_Pool) free += e.State == ADVPOOL_FREE;
            r << "PoolFree " << free << "\n";
            r << "ScreenCode " << GameState.ScreenCode << "\n";
            r << "Weekday " << GameState.WeekdayText << "\n";
            r << "StartPopularity " << PresidencyStart.Popularity << "\n";
            r << "Popularity " << GameState.Popularity << "\n";
            r << "DamageBytes " << fs::file_size(dir_ / "damage.fil", ec) << "\n";
            r << "ToHubMs " << (g_hubAt && g_modeChosenAt ? (g_hubAt - g_modeChosenAt) / 1000 : 0) << "\n";
            r << "LevelWindowH " << g_levelWindowHeight << "\n";
            r << "LevelThreeShown " << g_levelThreeShown << "\n";
            std::replace(g_levelTexts.begin(), g_levelTexts.end(), ' ', '_'); // the report is word by word
            r << "LevelTexts " << (g_levelTexts.empty() ? "-" : g_levelTexts) << "\n";
            std::replace(g_menuLabels.begin(), g_menuLabels.end(), ' ', '_');
            r << "MenuLabels " << (g_menuLabels.empty() ? "-" : g_menuLabels) << "\n";
            r << "LevelPlaces " << (g_levelPlaces.empty() ? "-" : g_levelPlaces) << "\n";
            r << "LoadPage " << (g_loadPage.empty() ? "-" : g_loadPage) << "\n";
            r << "BackOnMenu " << (g_backOnMenu.empty() ? "-" : g_backOnMenu) << "\n";
            r << "MenuBlank " << (g_menuBlank.empty() ? "-" : g_menuBlank) << "\n";
            r << "SavedAreas " << g_savedAreas << "\n";
            r << "Quit " << int(GameState.QuitRequested) << "\n";
            r << "MasterVolume " << DBASE_MasterVolume << "\n";
            r << "MenuMaster " << g_menuMaster << "\n";
            r << "AfterFade " << g_afterFade << "\n";
            r << "Shapes " << g_shapes << "\n";
            r << "Places " << g_places << "\n";
            r << "SoundFade " << g_fadeSteps << "," << (g_fadeLastAt - g_fadeFirstAt) / 1000 << "\n";
            r << "Streams " << g_menuStream << "," << g_hubStream << "," << int(SOSUI_Stream.Playing) << "\n";
            r << "Pressed " << g_pressed << "\n";
            r << "HubLimits " << g_hubLimits << "\n";
            r << "ExitButton " << (START_Buttons[4] && START_Buttons[4]->Head.State == CS_SELECTED ? "pressed" : "-")
              << "\n";
            r << "Hover " << (GUI_HoverControl ? "set" : "none") << "\n";
            r << "EndAfterExitS " << (g_exitAt ? long((Plat_NowMicros() - g_exitAt) / 1000000) : -1) << "\n";
            r << "WritePalette " << int(FLC_WritePalette) << "\n";
            r << "HeldSamples ";
            for (const TActiveSample* a : DBASE_ActiveSamples)
                if (a && a->Start) r << a->Start->volume << (a->SampleHandle != NULL_SAMPLE_HANDLE ? "+" : "-") << ",";
            r << "|\n";
            TMwPaletteEntry pal[256];
            int lit = 0;
            if (MW_ReadPalette(0, 256, pal) > 0)
                for (const TMwPaletteEntry& e : pal) lit += e.red + e.green + e.blue;
            r << "PaletteLit " << lit << "\n";
            r << "OthersOpenAtHub " << g_othersOpenAtHub << "\n";
            // The course: each step with its time in ms from the first.
            r << "Course ";
            const std::vector<scenetrace::TEvent>& ev = scenetrace::R().Events;
            for (const scenetrace::TEvent& e : ev) {
                r << e.Text << "@" << (e.Start - ev.front().Start) / 1000 << "|";
            }
            r << "\n";
            r.close();
            std::fflush(stdout);
            std::_Exit(0);
        }
        int st = 0;
        ::waitpid(pid, &st, 0);
        *status = WIFEXITED(st) ? WEXITSTATUS(st) : -1;
        Report rep;
        std::ifstream in(out);
        // A line is a key and its value, which may be empty.
        for (std::string line; std::getline(in, line);) {
            const size_t sp = line.find(' ');
            rep[line.substr(0, sp)] = sp == std::string::npos ? "" : line.substr(sp + 1);
        }
        return rep;
    }
};

// Login as "Ada", then a click at (x, y) on the start menu; at the end the
// script closes the game.
std::string ModeScript(int x, int y, const std::string& after = "")
{
    return "wait 20000\ntype Ada\nkey Enter\nwait 500\nmove 143 297\nwait 3000\n"
           "click " + std::to_string(x) + " " + std::to_string(y) + "\nwait 1000\n" + after + "wait 30000\nquit\n";
}

} // namespace

TEST_F(NewWorldModes, EachModeSetsUpItsAdvisorsAndTraitor)
{
    struct Case {
        const char* name;
        int y;        // the start menu button
        int mode, advisors, traitor;
    };
    const Case cases[] = {
        {"Presidential Simulator", 194, 1, 0, 0},
        {"Cabinet Wars", 154, 2, 1, 0},
        {"VexilVrell Gambit", 114, 3, 1, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fs::remove(dir_ / "damage.fil");
        int status = -1;
        Report r = Run(ModeScript(164, c.y), 0, &status);
        ASSERT_EQ(status, 0) << "the child ended early";
        EXPECT_EQ(r["GameMode"], std::to_string(c.mode));
        EXPECT_EQ(r["ADV_Active"], std::to_string(c.advisors));
        EXPECT_EQ(r["VrellActive"], std::to_string(c.traitor));
        // The traitor game was started: a traitor in the cabinet; its
        // introduction waits unless the intros are skipped (/s here).
        EXPECT_EQ(r["CabPos"] != "-1", c.traitor == 1) << r["CabPos"];
        EXPECT_EQ(r["IntroPending"], "0");
        EXPECT_EQ(r["Phase"], "1");
        EXPECT_EQ(r["Number"], "1");
        // Every character of the pool is free again before the cabinet is
        // chosen; six of them are then seated.
        EXPECT_EQ(r["PoolFree"], std::to_string(ADV_POOL_SIZE - CABINET_POSTS));
        EXPECT_EQ(r["ScreenCode"], std::to_string(SCREEN_MAPS_DOOR));
        EXPECT_EQ(r["Weekday"], "Fri");
        EXPECT_EQ(r["StartPopularity"], r["Popularity"]);
        EXPECT_EQ(r["DamageBytes"], "1392");
        EXPECT_EQ(r["EntryFilm"], "1");
        EXPECT_NE(r["ToHubMs"], "0");
        // After the entry film: the master volume the menu had, the films'
        // palettes reaching the screen again, the film's two sounds let go.
        EXPECT_NE(r["MenuMaster"], "0");
        EXPECT_EQ(r["MasterVolume"], r["MenuMaster"]);
        EXPECT_EQ(r["WritePalette"], "1");
        EXPECT_EQ(r["HeldSamples"], "|");
        // The mode's button drawn pressed; the pointer free over the screen.
        EXPECT_EQ(r["Pressed"], std::to_string((c.y - 100) / 40));
        EXPECT_EQ(r["HubLimits"], "0,0,639,479");
        // The sound fades out over two seconds in 20 steps before the new
        // world is made: 19 levels between the menu's volume and silence,
        // the last (1/20 of it) 18 pauses of 100 ms after the first (each
        // seen at the next poll); then the master volume is put back and
        // the menu's music is over.
        const std::string fade = r["SoundFade"];
        EXPECT_EQ(fade.substr(0, fade.find(',')), "19") << fade;
        const long fadeMs = std::stol(fade.substr(fade.find(',') + 1));
        EXPECT_GE(fadeMs, 1800) << fade;
        EXPECT_LT(fadeMs, 2100) << fade;
        EXPECT_EQ(r["AfterFade"], r["MenuMaster"] + ",0");
        // The pointer is the arrow (shape 0) again once the world is made,
        // through the screen's fade up to the hub.
        EXPECT_EQ(r["Shapes"], ",0");
        // The pointer stays on the mode's button until the world is made,
        // then stands in the screen's middle, (320, 240), up to the hub.
        EXPECT_EQ(r["Places"], "|164," + std::to_string(c.y) + "|320,240");
    }
}

TEST_F(NewWorldModes, GambitAtLevelTwoSkipsTheEntryCinematic)
{
    int status = -1;
    Report one = Run(ModeScript(164, 114), 0, &status);
    ASSERT_EQ(status, 0);
    // With level two open the Gambit asks for the level; the second button.
    Report two = Run(ModeScript(164, 114, "click 128 290\nwait 1000\n"), PLAYER_LEVEL2_OPEN, &status);
    ASSERT_EQ(status, 0);
    EXPECT_EQ(two["GameMode"], "3");
    EXPECT_EQ(two["VrellActive"], "1");
    EXPECT_EQ(two["Phase"], "2");
    EXPECT_EQ(two["ScreenCode"], std::to_string(SCREEN_MAPS_DOOR));
    EXPECT_EQ(one["EntryFilm"], "1");
    EXPECT_EQ(two["EntryFilm"], "0");
    // The window's first button, (100 + 14, 200 + 44) 29 x 28: level one,
    // the entry film played.
    Report chosenOne = Run(ModeScript(164, 114, "click 128 258\nwait 1000\n"), PLAYER_LEVEL2_OPEN, &status);
    ASSERT_EQ(status, 0);
    EXPECT_EQ(chosenOne["GameMode"], "3");
    EXPECT_EQ(chosenOne["Phase"], "1");
    EXPECT_EQ(chosenOne["EntryFilm"], "1");
    EXPECT_EQ(chosenOne["ScreenCode"], std::to_string(SCREEN_MAPS_DOOR));
    // At level two the alarm is up from the start (the level panel of level
    // one plays instead of the entry film).
    EXPECT_EQ(one["AlarmRaised"], "0");
    EXPECT_EQ(two["AlarmRaised"], "1");
}

// The course of a new world from the mode's click, step by step: the film's
// steps as the player sees and hears them; the screen's changes of its
// first pixel counted as frames ("frames n"), the texts drawn kept.
std::vector<std::string> FilmCourse(const Report& r)
{
    std::vector<std::string> out;
    const std::string all = r.count("Course") ? r.at("Course") : "";
    bool film = false;
    for (size_t a = 0, b; (b = all.find('|', a)) != std::string::npos; a = b + 1) {
        const std::string step = all.substr(a, all.rfind('@', b) - a);
        // The film begins after the screen went dark (a fade of 32 steps).
        if (!film) {
            film = step == "fade-out 32";
            continue;
        }
        if (step.rfind("back ", 0) == 0) continue;
        if (step.rfind("screen ", 0) == 0) {
            if (!out.empty() && out.back().rfind("frames ", 0) == 0)
                out.back() = "frames " + std::to_string(std::stoi(out.back().substr(7)) + 1);
            else
                out.push_back("frames 1");
            continue;
        }
        out.push_back(step);
    }
    return out;
}

// The entry film of a new world: its two sounds prepared, the film opened,
// its first frame shown before the screen fades in, "sysopen7.cmp" started
// with the film and "vordata1.cmp" with its frame 15, the film played to its
// last frame, the screen faded out with the sound, the volume given back and
// the sounds stopped. Without "vordata1.cmp" the film plays silent there,
// and without "sysopen7.cmp" too it plays silent from its start.
TEST_F(NewWorldModes, TheEntryFilmsCourse)
{
    // vv_enter.flc of the installed game: 40 frames (0 to 39). Volumes
    // 0x3FFF and 0x5FFF; fades of FadeSteps (16) steps.
    const std::vector<std::string> played = {
        "open vexsound/vordata1.cmp", "open intro/sysopen7.cmp", "open vexflics/vv_enter.flc",
        "frames 1", "pointer off", "fade-in 16", "start sysopen7.cmp vol 24575",
        "frames 15", "start vordata1.cmp vol 16383", "frames 24",
        "fade-out 16 sound", "master 32767", "stop sysopen7.cmp"};
    struct Case {
        const char* name;
        const char* missing; // a file taken away from its folder ("folder/name")
        std::vector<std::string> course;
        bool otherSetting = false; // the other films' stream setting made one that shows nothing
    };
    std::vector<std::string> silent = {
        "missing vexsound/vordata1.cmp", "open intro/sysopen7.cmp", "open vexflics/vv_enter.flc",
        "frames 1", "pointer off", "fade-in 16", "start sysopen7.cmp vol 24575",
        "frames 39", "fade-out 16 sound", "master 32767", "stop sysopen7.cmp"};
    const std::vector<std::string> quiet = {
        "missing vexsound/vordata1.cmp", "missing intro/sysopen7.cmp", "open vexflics/vv_enter.flc",
        "frames 1", "pointer off", "fade-in 16", "frames 39", "fade-out 16 sound", "master 32767"};
    // (in this order: each case leaves its change for the next)
    const Case cases[] = {{"the installed game", "", played},
                          {"the cinemas' setting unusable", "", played, true},
                          {"without vordata1.cmp", "vexsound/vordata1.cmp", silent},
                          {"without sysopen7.cmp too", "intro/sysopen7.cmp", quiet}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if (*c.missing) {
            // The folder as links to its files but the missing one.
            const std::string missing = c.missing;
            const fs::path folder = dir_ / missing.substr(0, missing.find('/')), from = fs::read_symlink(folder);
            fs::remove(folder);
            fs::create_directory(folder);
            for (const fs::directory_entry& e : fs::directory_iterator(from))
                if (e.path().filename() != missing.substr(missing.find('/') + 1))
                    fs::create_symlink(e.path(), folder / e.path().filename());
        }
        if (c.otherSetting) {
            // The configuration's 18th line, the cinemas' stream setting, in
            // load mode 1 (neither preloaded nor streamed: no frame is read);
            // the entry film streams with its own, the 17th.
            std::ifstream in(dir_ / "vv.cfg");
            std::vector<std::string> lines;
            for (std::string l; std::getline(in, l);) lines.push_back(l);
            in.close();
            ASSERT_GE(lines.size(), 18u);
            lines[17] = "1 512000 0";
            std::ofstream out(dir_ / "vv.cfg");
            for (const std::string& l : lines) out << l << "\n";
        }
        int status = -1;
        g_traceFilm = true;
        Report r = Run(ModeScript(164, 194), 0, &status);
        g_traceFilm = false;
        ASSERT_EQ(status, 0);
        std::vector<std::string> course = FilmCourse(r);
        // Up to the hub's first text.
        auto text = std::find_if(course.begin(), course.end(), [](const std::string& s) { return s.rfind("text ", 0) == 0; });
        course.erase(text, course.end());
        EXPECT_EQ(::testing::PrintToString(course), ::testing::PrintToString(c.course));
        // The film closed: only the door's animation open at the hub.
        EXPECT_EQ(r["OthersOpenAtHub"], "0");
    }
}

// A new world that cannot be set up (here the scenario's list of files is
// gone) is not begun: the player is told, and the menu stays.
TEST_F(NewWorldModes, ANewWorldThatCannotBeWrittenIsToldAndNotBegun)
{
    fs::remove(dir_ / "scenlist.xfr");
    int status = -1;
    g_traceFilm = true;
    // The box waits for the player (a click once it is up, after the
    // sound's fade); then "Exit VexilVrell".
    Report r = Run(ModeScript(164, 194, "wait 3000\nclick 320 240\nwait 1000\nclick 164 274\nwait 1000\n"), 0, &status);
    g_traceFilm = false;
    ASSERT_EQ(status, 0);
    // The box's lines as drawn, one after the other.
    std::string told;
    const std::string all = r["Course"];
    for (size_t a = 0, b; (b = all.find('|', a)) != std::string::npos; a = b + 1) {
        const std::string step = all.substr(a, all.rfind('@', b) - a);
        if (step.rfind("text 152,", 0) == 0) told += (told.empty() ? "" : " ") + step.substr(step.find(" filled ") + 8);
    }
    EXPECT_EQ(told, "The new world could not be written to the hard drive.  Make sure there is at least 2,000,000 bytes of "
                    "free space and start it again.");
    EXPECT_EQ(r["EntryFilm"], "0");
    EXPECT_NE(r["ScreenCode"], std::to_string(SCREEN_MAPS_DOOR));
}

// The level window is 119 high with two levels open and 152 with three,
// where its third button is shown and starts the traitor at phase 3.
TEST_F(NewWorldModes, TheLevelWindowShowsLevelThreeOnlyWhenItIsOpen)
{
    int status = -1;
    Report two = Run(ModeScript(164, 114, "click 128 290\nwait 1000\n"), PLAYER_LEVEL2_OPEN, &status);
    ASSERT_EQ(status, 0);
    EXPECT_EQ(two["LevelWindowH"], "119");
    EXPECT_EQ(two["LevelThreeShown"], "0");
    // The window at (100, 200), its buttons at (14, 44), (14, 77), (14, 110)
    // in it; the title's line (14, 24)-(262, 24), 249 pixels of colour 4,
    // inside the window's one-pixel frame; 317 x 119; the pointer held to the
    // window, (100, 200)-(416, 318), and put on the first button's middle
    // (100 + 14 + 14, 200 + 44 + 14). Once a level is chosen the window's
    // close frees the pointer again.
    EXPECT_EQ(two["LevelPlaces"], "100,200|14,44|14,77|14,110|line15,25x249|317x119|limits100,200,416,318|mouse128,258");
    EXPECT_EQ(two["HubLimits"], "0,0,639,479");
    // Its title at (14, 14) in colour 20, each open level's line at x 47 in
    // colour 255, 33 apart from y 54; no third line while level three is shut.
    const std::string title = "|VexilVrell Level Access Code @14,14 20", one = "|Level One Access Code: APPROVED @47,54 255",
                      second = "|Level Two Access Code: KORVA @47,87 255",
                      third = "|Level Three Access Code: TELMISH @47,120 255";
    auto words = [](std::string t) {
        std::replace(t.begin(), t.end(), ' ', '_');
        return t;
    };
    EXPECT_EQ(two["LevelTexts"], words(title + one + second));
    Report three =
        Run(ModeScript(164, 114, "click 128 324\nwait 1000\n"), PLAYER_LEVEL2_OPEN | PLAYER_LEVEL3_OPEN, &status);
    ASSERT_EQ(status, 0);
    EXPECT_EQ(three["LevelWindowH"], "152");
    EXPECT_EQ(three["LevelThreeShown"], "1");
    EXPECT_EQ(three["LevelTexts"], words(title + one + second + third));
    EXPECT_EQ(three["GameMode"], "3");
    EXPECT_EQ(three["Phase"], "3");
}

// The start menu's five labels at x 188, 40 apart from y 110, in colour 20;
// "Load Saved World" opens the load page with the pointer on its exit
// control and the button drawn pressed; the exit control brings the menu
// back, its labels in colour 50 and the pointer on "Load Saved World", the
// page's slots gone from the screen and from the pointer's reach.
TEST_F(NewWorldModes, TheMenuItsLoadPageAndBack)
{
    int status = -1;
    // "Load Saved World", then the exit control (587, 434, 48 x 40) of the
    // load page; on the menu again the pointer onto where the page's eighth
    // slot stood (its button at 150, 355, 29 x 28) and a click there; then
    // "Exit VexilVrell".
    g_traceFilm = true;
    Report r = Run(ModeScript(164, 234, "click 611 454\nwait 1000\nmove 164 369\nwait 500\nclick 164 369\nwait 500\n"
                                        "click 164 274\nwait 1000\n"),
                   0, &status);
    g_traceFilm = false;
    ASSERT_EQ(status, 0);
    auto words = [](std::string t) {
        std::replace(t.begin(), t.end(), ' ', '_');
        return t;
    };
    std::string shown, back;
    const char* labels[5] = {"Start New VexilVrell Gambit", "Start New Cabinet Wars",
                             "Start New Presidential Simulator", "Load Saved World", "Exit VexilVrell"};
    for (int i = 0; i < 5; ++i) {
        const std::string place = " @188," + std::to_string(110 + 40 * i);
        shown += "|" + std::string(labels[i]) + place + " 20";
        back += "|" + std::string(labels[i]) + place + " 50";
    }
    EXPECT_EQ(r["MenuLabels"], words(shown + back));
    // The exit control's middle: (587 + 24, 434 + 20); "Load Saved World"'s
    // button (150, 220, 29 x 28): (164, 234).
    EXPECT_EQ(r["LoadPage"], "mouse611,454|limits0,0,639,479"); // the menu left the whole screen to the pointer
    EXPECT_EQ(r["BackOnMenu"], "mouse164,234");
    // Back on the menu the page's slots are gone: the slot list hidden and
    // (100, 75)-(527, 479) erased, the menu drawn again. Nothing lit above
    // the first button (y 100) nor below the fifth's label (y 270), where
    // the page showed its slots 1 and 7 to 9; nor drawn where the pointer
    // passed and clicked.
    EXPECT_EQ(r["MenuBlank"], "0,0");
    // As "Load Saved World" is pressed one screen area is kept under a
    // picture: the sector exit's, drawn with the menu's screen in the
    // opening (its picture keeps what lies under it; the start buttons'
    // do not).
    EXPECT_EQ(r["SavedAreas"], "1");
    // "Exit VexilVrell": the screen and the sound faded out, and the main
    // loop ends.
    EXPECT_EQ(r["Quit"], "1");
    // The menu's music played until the exit stopped it.
    EXPECT_EQ(r["Streams"], "1,-1,0");
    // The loop ended with the click's own fade, long before the script's
    // 30-second wait and quit.
    EXPECT_LT(std::stol(r["EndAfterExitS"]), 10) << r["EndAfterExitS"];
    EXPECT_GE(std::stol(r["EndAfterExitS"]), 0);
    EXPECT_EQ(r["ScreenCode"], std::to_string(SCREEN_START_MENU));
    EXPECT_EQ(r["GameMode"], "0");
    EXPECT_EQ(r["MasterVolume"], "0"); // the sound faded out with the screen
    EXPECT_EQ(r["PaletteLit"], "0");
    // From the press on: the screen faded out in 32 steps with the sound,
    // then the music stopped at once.
    std::vector<std::string> course;
    const std::string all = r["Course"];
    for (size_t a = 0, b; (b = all.find('|', a)) != std::string::npos; a = b + 1)
        course.push_back(all.substr(a, all.rfind('@', b) - a));
    EXPECT_EQ(::testing::PrintToString(course),
              ::testing::PrintToString(std::vector<std::string>{"fade-out 32 sound", "music off"}));
    // Its button drawn pressed, no control left hovered.
    EXPECT_EQ(r["ExitButton"], "pressed");
    EXPECT_EQ(r["Hover"], "none");
}

namespace {

// Writes one record of an installed scenario file in dir.
template <typename T, typename Encode>
void PutScenarioRecord(const fs::path& file, int index, int bytes, const T& rec, Encode encode)
{
    std::fstream f(file, std::ios::in | std::ios::out | std::ios::binary);
    std::vector<uint8_t> b(static_cast<size_t>(bytes));
    f.seekg(index * bytes);
    f.read(reinterpret_cast<char*>(b.data()), bytes);
    T r = rec;
    encode(&r, b.data());
    f.seekp(index * bytes);
    f.write(reinterpret_cast<const char*>(b.data()), bytes);
}

void SetUSIntelligenceAid(const fs::path& dir, double amount)
{
    std::ifstream in(dir / "strategy.S0", std::ios::binary);
    std::vector<uint8_t> b(STRATEGY_REC_BYTES);
    in.seekg(US_COUNTRY * STRATEGY_REC_BYTES);
    in.read(reinterpret_cast<char*>(b.data()), STRATEGY_REC_BYTES);
    in.close();
    TCountryStrategy s;
    DecodeCountryStrategy(b.data(), &s);
    s.IntelligenceAidBudget = amount;
    PutScenarioRecord(dir / "strategy.S0", US_COUNTRY, STRATEGY_REC_BYTES, s, EncodeCountryStrategy);
}

// Two new worlds from the scenario the parent set: the regions' peace levels
// and the decoy check limit of each, and the traitor presets of the first.
[[noreturn]] void PresetsChild(const fs::path& dir, const fs::path& result)
{
    worldrun::StartGame(dir);
    std::ofstream r(result);
    worldrun::AfterStartUp().VrellPresetPhase = 2;
    worldrun::AfterStartUp().VrellPresetPosition = 3;
    worldrun::AfterStartUp().VrellPresetNumber = 4;
    worldrun::NewWorld(11);
    r << "peace " << RegionPeaceLevels[0] << " " << RegionPeaceLevels[1] << " " << RegionPeaceLevels[2] << "\n";
    r << "decoys " << DecoyCheckLimit << "\n";
    r << "traitor " << int(VRELL_State.Phase) << " " << int(VRELL_State.CabPos) << " " << int(VRELL_State.Number)
      << "\n";
    SetUSIntelligenceAid(dir, 3.0e12);
    worldrun::NewWorld(11);
    r << "decoys " << DecoyCheckLimit << "\n";
    SetUSIntelligenceAid(dir, 3.5e12);
    worldrun::NewWorld(11);
    r << "decoys " << DecoyCheckLimit << "\n";
    // The first place is a preset like any other; without a traitor game
    // nothing else moves it.
    worldrun::AfterStartUp().VrellPresetPosition = 0;
    worldrun::NewWorld(11);
    r << "place " << int(VRELL_State.CabPos) << "\n";
    r.close();
    std::_Exit(0);
}

} // namespace

// A new world rounds each region's peace level to the nearest whole level
// and allows trunc(U.S. intelligence aid budget / 1,000,000 / 100) decoy
// checks, at most 30000; the command line's traitor presets take the
// traitor's place, phase and number.
TEST(NewWorld, RoundsTheRegionsPeaceLimitsTheDecoyChecksAndTakesThePresets)
{
    if (!worldrun::HasGameDir(VV_GAMEDIR)) GTEST_SKIP() << "no game directory built at " << VV_GAMEDIR;
    const fs::path dir = worldrun::CopyGameDir(VV_GAMEDIR, "presets");
    const float levels[3] = {2.5f, 2.49f, 6.0f};
    for (int i = 0; i < 3; ++i) {
        std::ifstream in(dir / "region.S0", std::ios::binary);
        std::vector<uint8_t> b(REGION_REC_BYTES);
        in.seekg(i * REGION_REC_BYTES);
        in.read(reinterpret_cast<char*>(b.data()), REGION_REC_BYTES);
        in.close();
        TRegionRecord rr;
        DecodeRegionRecord(b.data(), &rr);
        rr.RegionPeaceLevel = levels[i];
        PutScenarioRecord(dir / "region.S0", i, REGION_REC_BYTES, rr, EncodeRegionRecord);
    }
    SetUSIntelligenceAid(dir, 3456789012.0);
    int status = -1;
    const std::vector<std::string> lines = worldrun::LinesOfChildIn(dir, "presets", PresetsChild, &status);
    fs::remove_all(dir);
    ASSERT_EQ(status, 0);
    EXPECT_EQ(lines, (std::vector<std::string>{
                         "peace 3 2 6",    // 2.5 + 0.5 = 3; 2.49 + 0.5 = 2.99, 2; 6 + 0.5, 6
                         "decoys 34",      // 3,456,789,012 / 1,000,000 / 100 = 34.57
                         "traitor 2 3 4",  // the presets as given
                         "decoys 30000",   // 3e12: 30000 exactly
                         "decoys 30000",   // 3.5e12: 35000, held at 30000
                         "place 0",        // the preset place 0 taken
                     }));
}

namespace {

// Changes one record of an installed scenario file in place.
template <typename T, typename Decode, typename Encode, typename Change>
void EditScenarioRecord(const fs::path& file, int index, int bytes, Decode decode, Encode encode, Change change)
{
    std::vector<uint8_t> b(static_cast<size_t>(bytes));
    {
        std::ifstream in(file, std::ios::binary);
        in.seekg(index * bytes);
        in.read(reinterpret_cast<char*>(b.data()), bytes);
    }
    T r;
    decode(b.data(), &r);
    change(r);
    PutScenarioRecord(file, index, bytes, r, encode);
}

// The opening figures' inputs of one country in the scenario.
struct TOpeningInput {
    int country;
    double perCapita;
    float ethic, ambition;
    double police;
    char ideology;
    double ler; // the scenario's own LER
};
const TOpeningInput kOpening[] = {
    {0, 11567.2, 7.0f, 0.0f, 0.0, 'I', 0.33},
    {1, 20000.0, 4.0f, 2.0f, 3.0, 'a', 0.99},
    {2, 30000.0, 7.0f, 0.0f, 0.0, 'M', 0.77},
    {3, 100.0, 8.0f, 0.0f, 0.0, 'L', 0.99},
    {US_COUNTRY, 8000.0, 5.0f, 1.0f, 1.0, 'b', 0.99},
};

void WriteOpeningInputs(const fs::path& dir)
{
    for (const TOpeningInput& in : kOpening) {
        EditScenarioRecord<TCountryRecord>(dir / "country.S0", in.country, COUNTRY_REC_BYTES, DecodeCountryRecord,
                                           EncodeCountryRecord, [&](TCountryRecord& c) {
                                               c.PerCapitaIncome = in.perCapita;
                                               c.LER = in.ler;
                                               c.QualityOfLife = 0.1; // the opening figure replaces it
                                               if (in.country == US_COUNTRY) c.GNP = 6.25;
                                           });
        EditScenarioRecord<TCountryNumbers>(dir / "numbers.S0", in.country, NUMBERS_REC_BYTES, DecodeCountryNumbers,
                                            EncodeCountryNumbers, [&](TCountryNumbers& n) {
                                                n.Ethic = in.ethic;
                                                n.Ambition = in.ambition;
                                                n.PoliceLevel = in.police;
                                                n.Ideology = in.ideology;
                                                if (in.country == US_COUNTRY) n.GNPGrowth = 2.5f;
                                            });
    }
    EditScenarioRecord<TCountryStrategy>(dir / "strategy.S0", US_COUNTRY, STRATEGY_REC_BYTES, DecodeCountryStrategy,
                                         EncodeCountryStrategy, [](TCountryStrategy& s) {
                                             s.MilitaryAidBudget = 1.5e9;
                                             s.EconomicAidBudget = 2.5e9;
                                             s.HumanitarianAidBudget = 3.5e9;
                                             s.NuclearAidBudget = 4.5e9;
                                             s.IntelligenceAidBudget = 3.0001e12;
                                         });
    // The scenario's saved figures (stored little-endian, as the machine
    // holds them): a Quality of Life divisor other than the world's own, a
    // popularity of 62.5 with a popularity base that is not its hundredth,
    // four spending lines and a spending total that is not their sum. A new
    // world sets its own divisor, its base and its projection.
    std::fstream misc(dir / "misc.S0", std::ios::in | std::ios::out | std::ios::binary);
    auto put = [&](long at, const void* v, size_t n) {
        misc.seekp(at);
        misc.write(static_cast<const char*>(v), std::streamsize(n));
    };
    auto putF64 = [&](long at, double v) { put(at, &v, 8); };
    auto figure = [](int i) { return 49L + 8L * i; }; // the budget figures, in their saved order
    const float popularity = 62.5f;
    put(4, &popularity, 4);
    putF64(8, 40000.0);
    putF64(figure(BUDGET_BASE_POPULARITY), 0.25);
    putF64(figure(3 + LEVER_DEFENSE), 300e9);
    putF64(figure(3 + LEVER_SOCIAL), 500e9);
    putF64(figure(3 + LEVER_FOREIGN), 20e9);
    putF64(figure(3 + LEVER_INVESTMENT), 180e9);
    putF64(figure(21), 1.0); // the spending total
}

// What a new world made of the scenario: each edited country's Quality of
// Life and LER as written back to the country file, the U.S. summary, the
// budget's projection bases and the presidency's starting figures.
void ReportOpening(std::ofstream& r)
{
    r.precision(9);
    for (const TOpeningInput& in : kOpening) {
        uint8_t b[COUNTRY_REC_BYTES];
        TCountryRecord c{};
        if (ReadDataRecord(COUNTRY_FILE, b, in.country)) DecodeCountryRecord(b, &c);
        r << "country " << in.country << " qol " << c.QualityOfLife << " ler " << c.LER << "\n";
    }
    uint8_t b[COUNTRY_REC_BYTES];
    TCountryRecord us{};
    if (ReadDataRecord(COUNTRY_FILE, b, US_COUNTRY)) DecodeCountryRecord(b, &us);
    const TUSSummary& s = *CUR_USSummary;
    r << "summary ler " << (s.LER == us.LER) << " qol " << s.QualityOfLife << " ethic " << s.Ethic << " ideology "
      << s.Ideology << " aid " << s.MilitaryAidBudget << " " << s.EconomicAidBudget << " "
      << s.HumanitarianAidBudget << " " << s.NuclearAidBudget << " " << s.IntelligenceAidBudget << "\n";
    r << "bases " << BUDGET_Inputs[0] << " " << BUDGET_Inputs[1] << " " << BUDGET_Inputs[2] << " spending "
      << BUDGET_Income.Spending << "\n";
    r << "start ethic " << PresidencyStart.Ethic << " ambition " << PresidencyStart.Ambition << " ler "
      << (PresidencyStart.LER == float(us.LER)) << " qol " << PresidencyStart.QualityOfLife << "\n";
    r << "scale " << QualityOfLifeScale << " decoys " << DecoyCheckLimit << "\n";
    int cases = 0;
    for (const TVVEvent* e = VRELL_CaseListHead; e; e = e->Next) ++cases;
    r << "traitor cases " << cases << " investigated " << (INV_CurrentCase != nullptr) << "\n";
}

[[noreturn]] void OpeningChild(const fs::path& dir, const fs::path& result)
{
    worldrun::StartGame(dir);
    const int32_t volume = DBASE_DefaultVolume; // as the start-up set it
    std::ofstream r(result);
    worldrun::NewWorld(11, 3); // a Gambit: the advisors act, the traitor is in play
    ReportOpening(r);
    // A second world over the first, as "Load New World" makes it, with
    // what the first one left behind made plain.
    for (const char* log : {"QUEUELOG.OUT", "ERRLOG.OUT", "POPDEBUG.OUT"})
        if (FILE* f = std::fopen(log, "w")) std::fclose(f);
    ADV_Pool[0].State = ADVPOOL_IN_CABINET;
    GameState.HoverCountry = 7;
    GameState.PointerCountry = 7;
    GameState.PointerX = 300;
    AssassinationMinDays = 5; // as a scandal of the first world left it
    {
        // Two cases of the first world's traitor, the first still under the
        // tracer's eye as its surveillance report leaves it.
        for (int i = 0; i < 2; ++i) {
            TQueueRec action{};
            action.timevalue = uint32_t(GAME_EPOCH) + GameState.GameSeconds + 10 * 86400;
            action.eventcode = ACT_ESPIONAGE;
            action.VVCaseId = 2; // two country clues
            uint8_t suspects[3];
            BuildEventClueList(&action, int16_t(i), suspects);
        }
        INV_CurrentCase = VRELL_CaseListHead;
    }
    HUB_EntranceScreen = SCREEN_START_MENU;
    MAP_CountryTitle[0] = '\0';
    BUDGET_ProjGrowth = -999;
    {
        // The scenario's damage is not the new world's: it starts with none.
        std::ofstream damage("damage.S0", std::ios::binary | std::ios::trunc); // the scenario's copy of it
        const std::string ones(NUM_COUNTRIES * 8, '\x01');
        damage << ones;
    }
    SetTimer(TIMER_CLOCK_SLOT, 0.0f);
    const uint32_t clockBefore = TIMER_Slots[TIMER_CLOCK_SLOT];
    DECOY_Limit = 0;
    std::memset(DECOY_Count, 0, sizeof DECOY_Count);
    *CUR_USSummary = TUSSummary{};
    for (double& v : BUDGET_Inputs) v = -1;
    EditScenarioRecord<TCountryStrategy>("strategy.S0", US_COUNTRY, STRATEGY_REC_BYTES, DecodeCountryStrategy,
                                         EncodeCountryStrategy,
                                         [](TCountryStrategy& s) { s.MilitaryAidBudget = 7.5e9; });
    StartNewWorld();
    ReportOpening(r);
    r << "logs";
    for (const char* log : {"QUEUELOG.OUT", "ERRLOG.OUT", "POPDEBUG.OUT"}) r << " " << fs::exists(log);
    r << "\n";
    int free = 0;
    for (const TAdvisorPoolEntry& e : ADV_Pool) free += e.State == ADVPOOL_FREE;
    r << "pool free " << free << "\n";
    std::string damage;
    {
        // The game's own name of the file, as the game opens it.
        if (FILE* f = Dos_fopen(GAME_DataFileNames[GDF_DAMAGE], "rb")) {
            for (int c; (c = std::fgetc(f)) != EOF;) damage += char(c);
            std::fclose(f);
        }
    }
    r << "damage " << damage.size() << " zero " << (damage.find_first_not_of('\0') == std::string::npos) << "\n";
    r << "pointer " << GameState.PointerX << " country " << GameState.PointerCountry << " entrance "
      << HUB_EntranceScreen << " title " << MAP_CountryTitle << " projected " << (BUDGET_ProjGrowth != -999)
      << " volume " << (DBASE_DefaultVolume == volume) << "\n";
    r << "assassination days " << AssassinationMinDays << "\n";
    r << "hover " << GameState.HoverCountry << " clock "
      << (int32_t(TIMER_Slots[TIMER_CLOCK_SLOT] - clockBefore) > 0) << "\n";
    std::map<int, int> acts;
    for (int i = 0; i < QSTUFF_QueueCount; ++i)
        if (QSTUFF_Queue[i].RecordStatus == RS_DECOY) ++acts[QSTUFF_Queue[i].ActingCountry];
    int most = 0;
    for (const auto& a : acts) most = std::max(most, a.second);
    r << "decoy limit " << DECOY_Limit << " most " << most << "\n";
    r << "calls";
    for (int p = 0; p < CABINET_POSTS; ++p) {
        int calls = 0;
        for (int i = 0; i < QSTUFF_QueueCount; ++i) {
            const TQueueRec& q = QSTUFF_Queue[i];
            calls += q.RecordStatus == RS_PENDING && q.EventType == ET_ADVISOR_INTERRUPT &&
                     q.ActingCountry == ADV_Cabinet[p]->ID;
        }
        r << " " << calls;
    }
    r << "\n";
#if defined(__SANITIZE_ADDRESS__)
    r << "leaks " << __lsan_do_recoverable_leak_check() << "\n";
#else
    r << "leaks 0\n"; // only the sanitizer build can tell
#endif
    r.close();
    std::_Exit(0);
}

} // namespace

// The opening figures of a new world, from a scenario whose countries were
// set for the cases: Quality of Life = (per capita income + s / 3) / 23134.4
// with s summing 3737 / (7 - Ethic), 3737 / Ambition and 3737 / PoliceLevel
// where those are not 7, 0 and 0, held to 0..1; LER drawn in whole hundredths
// from the ideology's bounds, or kept for I and letters past L. The U.S.
// summary, the budget's projection bases and the presidency's start come
// from the U.S. records as the world now has them. A second world started
// over the first starts just as clean.
TEST(NewWorld, OpeningFiguresTheUSSummaryAndACleanSecondWorld)
{
    if (!worldrun::HasGameDir(VV_GAMEDIR)) GTEST_SKIP() << "no game directory built at " << VV_GAMEDIR;
    const fs::path dir = worldrun::CopyGameDir(VV_GAMEDIR, "opening");
    WriteOpeningInputs(dir);
    int status = -1;
    const std::vector<std::string> lines = worldrun::LinesOfChildIn(dir, "opening", OpeningChild, &status);
    fs::remove_all(dir);
    ASSERT_EQ(status, 0);
    ASSERT_EQ(lines.size(), 29u);
    // Each world: the five countries' Quality of Life and LER.
    struct Want {
        double qol;
        double lo, hi; // LER bounds; lo == hi: the scenario's own LER kept
    };
    const Want want[] = {
        {0.5, 0.33, 0.33},        // 11567.2 / 23134.4, nothing added; I keeps its LER
        {0.9273324, 0.55, 0.65},  // s = 3737/3 + 3737/2 + 3737/3 = 4359.83: (20000 + 1453.28) / 23134.4; "a" as A
        {1.0, 0.77, 0.77},        // 30000 / 23134.4 = 1.297, held at 1; M keeps its LER
        {0.0, 0.40, 0.90},        // 3737 / (7 - 8) = -3737: (100 - 1245.67) / 23134.4 < 0, held at 0; L
        {0.4804173, 0.40, 0.50},  // the U.S.: s = 3737/2 + 3737 + 3737 = 9342.5: (8000 + 3114.17) / 23134.4; "b" as B
    };
    for (int world = 0; world < 2; ++world) {
        SCOPED_TRACE(world == 0 ? "first world" : "second world");
        const int at = world * 10;
        for (int i = 0; i < 5; ++i) {
            int country = -1;
            double qol = -1, ler = -1;
            ASSERT_EQ(std::sscanf(lines[size_t(at + i)].c_str(), "country %d qol %lf ler %lf", &country, &qol, &ler), 3)
                << lines[size_t(at + i)];
            EXPECT_EQ(country, kOpening[i].country);
            EXPECT_NEAR(qol, want[i].qol, 1e-6) << lines[size_t(at + i)];
            EXPECT_GE(ler, want[i].lo - 1e-9) << lines[size_t(at + i)];
            EXPECT_LE(ler, want[i].hi + 1e-9) << lines[size_t(at + i)];
            // RandomRange(lo, hi) / 100: whole hundredths
            EXPECT_NEAR(ler * 100, std::round(ler * 100), 1e-6) << lines[size_t(at + i)];
        }
        // The summary: its LER is the U.S. record's after the draw; Quality
        // of Life, Ethic, ideology and the five aid lines from the U.S.
        // records as the scenario gave them.
        // The ideology as the record holds it, before the current country's
        // limits (A..M) would make "b" an M. Between the worlds the scenario's
        // U.S. military aid became 7.5e9.
        EXPECT_EQ(lines[size_t(at + 5)], std::string("summary ler 1 qol 0.480417329 ethic 5 ideology b aid ") +
                                             (world == 0 ? "1.5e+09" : "7.5e+09") +
                                             " 2.5e+09 3.5e+09 4.5e+09 3.0001e+12");
        // Projection bases: GNP 6.25 x 100000, GNP growth 2.5, the
        // popularity 62.5 / 100, not the scenario's saved base 0.25; the
        // projection made: spending is the four spending lines, 300 + 500 +
        // 20 + 180 billion, not the scenario's saved total of 1.
        EXPECT_EQ(lines[size_t(at + 6)], "bases 625000 2.5 0.625 spending 1e+12");
        // The presidency starts from the U.S. Ethic 5 and Ambition 1, its LER
        // and Quality of Life.
        EXPECT_EQ(lines[size_t(at + 7)], "start ethic 5 ambition 1 ler 1 qol 0.480417329");
        // The world's own divisor 23134.4, not the scenario's 40000 (which
        // would make the first country's 11567.2 a Quality of Life of 0.29);
        // 3.0001e12 / 1,000,000 / 100 = 30001 decoy checks, held at 30000.
        EXPECT_EQ(lines[size_t(at + 8)], "scale 23134.4 decoys 30000");
        // No case of the traitor yet, none under investigation: the second
        // world forgets the first's two cases and the one being watched.
        EXPECT_EQ(lines[size_t(at + 9)], "traitor cases 0 investigated 0");
    }
    EXPECT_EQ(lines[20], "logs 0 0 0"); // the three debug logs deleted
    // Every pool character freed before six are seated.
    EXPECT_EQ(lines[21], "pool free " + std::to_string(ADV_POOL_SIZE - CABINET_POSTS));
    // 174 countries x 8 zero bytes, whatever the scenario's damage held.
    EXPECT_EQ(lines[22], "damage 1392 zero 1");
    // The map screens park the pointer at x 13; no country under it; the
    // hub opens at the maps door (200) with the U.S. title; the budget's
    // projection made; the sounds' default volume as it was.
    EXPECT_EQ(lines[23], "pointer 13 country -1 entrance 200 title United States / North America projected 1 volume 1");
    // The traitor's assassination waits again at least 999 days.
    EXPECT_EQ(lines[24], "assassination days 999");
    // No country hovered; the clock's tick set again.
    EXPECT_EQ(lines[25], "hover -1 clock 1");
    // Decoys: a limit of 6 a country, four rounds, so no actor more than four.
    EXPECT_EQ(lines[26], "decoy limit 6 most 4");
    // Each of the six advisors has its call scheduled.
    EXPECT_EQ(lines[27], "calls 1 1 1 1 1 1");
    EXPECT_EQ(lines[28], "leaks 0"); // every record read for the start and the first world's cases given back
}

namespace {

[[noreturn]] void ShortWorldChild(const fs::path& dir, const fs::path&)
{
    worldrun::StartGame(dir);
    worldrun::NewWorld(11);
    std::_Exit(0); // not reached: the world record cannot be read whole
}

} // namespace

// The scenario's world record cut short (100 of its 306 bytes): the new
// world cannot read world.run whole and the program ends with error 182.
TEST(NewWorld, AShortWorldRecordEndsWithItsError)
{
    if (!worldrun::HasGameDir(VV_GAMEDIR)) GTEST_SKIP() << "no game directory built at " << VV_GAMEDIR;
    const fs::path dir = worldrun::CopyGameDir(VV_GAMEDIR, "shortworld");
    fs::resize_file(dir / "world.S0", 100);
    int status = -1;
    worldrun::LinesOfChildIn(dir, "shortworld", ShortWorldChild, &status);
    fs::remove_all(dir);
    EXPECT_EQ(status, 182);
}

namespace {

// The texts drawn, one line each with its colour.
std::string g_drawn;
void NoteDrawn(const TMwPort* port, const TMwRect*, const char* text, int length)
{
    g_drawn += std::string(text, size_t(length)) + "|" + std::to_string(port->PenColor) + "\n";
}

// A new world whose scenario cannot be copied into slot 0 (its list of
// files is gone): what the player is told and what is left.
[[noreturn]] void NoScenarioChild(const fs::path& dir, const fs::path& result)
{
    worldrun::StartGame(dir);
    fs::remove(dir / "scenlist.xfr");
    GameState = worldrun::AfterStartUp();
    GameState.GameMode = 1;
    GameState.MessageSeconds = 1;
    GameState.ScreenCode = SCREEN_START_MENU;
    MW_SetTextHook(NoteDrawn);
    const bool made = StartNewWorld();
    MW_SetTextHook(nullptr);
    std::ofstream r(result);
    r << "made " << made << "\n" << "cursor " << int(GUI_CursorShape) << "\n" << "screen " << GameState.ScreenCode
      << "\n" << g_drawn;
    r.close();
    std::_Exit(0);
}

} // namespace

// When the scenario cannot become slot 0 no world goes on: the message in
// colour 20, the pointer back to the arrow (shape 0) from the busy one, the
// start menu still up.
TEST(NewWorld, AScenarioThatCannotBeCopiedLeavesTheMenuWithItsMessage)
{
    if (!worldrun::HasGameDir(VV_GAMEDIR)) GTEST_SKIP() << "no game directory built at " << VV_GAMEDIR;
    const fs::path dir = worldrun::CopyGameDir(VV_GAMEDIR, "noscenario");
    int status = -1;
    const std::vector<std::string> lines = worldrun::LinesOfChildIn(dir, "noscenario", NoScenarioChild, &status);
    fs::remove_all(dir);
    ASSERT_EQ(status, 0);
    ASSERT_GE(lines.size(), 4u);
    EXPECT_EQ(lines[0], "made 0");
    EXPECT_EQ(lines[1], "cursor 0");
    EXPECT_EQ(lines[2], "screen " + std::to_string(SCREEN_START_MENU));
    // The message's lines as wrapped in the box, read back as one text.
    std::string text, colours;
    for (size_t i = 3; i < lines.size(); ++i) {
        const size_t bar = lines[i].rfind('|');
        text += (text.empty() ? "" : " ") + lines[i].substr(0, bar);
        colours += lines[i].substr(bar + 1) + " ";
    }
    EXPECT_EQ(text, "The new world could not be written to the hard drive.  Make sure there is at least 2,000,000 "
                    "bytes of free space and start it again.");
    std::string every20;
    for (size_t i = 3; i < lines.size(); ++i) every20 += "20 ";
    EXPECT_EQ(colours, every20); // every line in colour 20
}
