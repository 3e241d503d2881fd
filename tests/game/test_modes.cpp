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
#include <vector>

#include <gtest/gtest.h>

#include "advisors/advcalls.h"
#include "engine/VEXILGUI.h"
#include "game/game_play.h"
#include "game/game_run.h"
#include "game/world_setup.h"
#include "shell/records.h"
#include "shell/vrellstate.h"
#include "shell/cabinet.h"
#include "platform/dos.h"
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

using gameplay::PointerText;

std::string Point(int x, int y) { return std::to_string(x) + "," + std::to_string(y); }
std::string Rect(int l, int t, int r, int b) { return Point(l, t) + "," + Point(r, b); }
std::string Joined(const std::vector<std::string>& v)
{
    std::string out;
    for (const std::string& s : v) out += (out.empty() ? "" : " ") + s;
    return out;
}

// Times of the headless clock seen by the poll hook: when a mode was chosen
// and when the hub's maps door came up.
// And the level access window as it stood open: its height and whether its
// third button was shown.
uint64_t g_modeChosenAt = 0, g_hubAt = 0;
int g_levelWindowHeight = 0, g_levelThreeShown = -1;
// The level window's place, its buttons' places, its title's underline,
// where the pointer was put and how far it may go, as the window first
// stood open; the pointer and its limits on the load page, and the pointer
// back on the menu.
gamerun::TFields g_levelLook, g_loadPage;
std::string g_backOnMenu;
// The start button drawn pressed as a new world began; the pointer's limits
// at the hub.
std::string g_pressed, g_hubLimits;
uint64_t g_exitAt = 0; // when "Exit VexilVrell" was drawn pressed
// Pixels lit on the menu as "Exit VexilVrell" was pressed, above its
// buttons and below them, where the load page had drawn its slots.
int g_litAbove = -1, g_litBelow = -1;
// The screen areas kept under pictures as "Load Saved World" was pressed.
int32_t g_savedAreas = -1;
int32_t g_menuMaster = -1; // the master volume on the start menu
// The new world's fade of the sound: the steps seen between the menu's
// master volume and silence, and the clock from the first to the last.
int g_fadeSteps = 0;
uint64_t g_fadeFirstAt = 0, g_fadeLastAt = 0;
int32_t g_lastVolume = -1;
int32_t g_afterFadeMaster = -1, g_afterFadeMusic = -1; // as the fade ended
std::vector<std::string> g_shapes, g_places; // the pointer's shapes and places from then to the hub
int g_menuStream = 0, g_hubStream = -1; // the music stream seen playing on the menu; playing at the hub
// The child records the course of the new world as the player sees and
// hears it, from the mode's click to the hub.
bool g_traceFilm = false;
bool g_tracing = false;
std::string g_traceLog;
bool TraceUntilHub() { return !g_hubAt; }
// Animations open as the hub came up, besides the door's own.
int g_othersOpenAtHub = -1;

// The level window as it first stands open.
void LookAtTheLevelWindow()
{
    const TControl& w = START_LevelWindow->Head;
    g_levelLook.emplace_back("at", Point(w.X, w.Y));
    for (int i = 0; i < 3; ++i) {
        const TControl& b = START_LevelButtons[i]->Head;
        g_levelLook.emplace_back("button " + std::to_string(i + 1), Point(b.X - w.X, b.Y - w.Y));
    }
    // The title's underline: the rows of colour 4 across the window.
    int lines = 0;
    for (int y = w.Y; y < w.Y + w.H; ++y) {
        int first = -1, n = 0;
        for (int x = w.X; x < w.X + w.W; ++x)
            if (MW_GetPixel(x, y) == 4) {
                if (first < 0) first = x;
                ++n;
            }
        if (n > 100 && lines++ == 0) {
            g_levelLook.emplace_back("line", Point(first - w.X, y - w.Y));
            g_levelLook.emplace_back("line length", n);
        }
    }
    g_levelLook.emplace_back("lines", lines);
    g_levelLook.emplace_back("size", std::to_string(w.W) + "x" + std::to_string(w.H));
    int l = 0, t = 0, r = 0, b = 0;
    MW_GetMouseLimits(&l, &t, &r, &b);
    g_levelLook.emplace_back("limits", Rect(l, t, r, b));
    g_levelLook.emplace_back("mouse", PointerText());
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
        if (g_levelLook.empty()) LookAtTheLevelWindow();
    }
    if (!GameState.GameMode && GameState.ScreenCode == SCREEN_START_MENU) g_menuMaster = DBASE_MasterVolume;
    if (g_modeChosenAt && !g_hubAt && g_menuMaster > 0 && DBASE_MasterVolume != g_lastVolume) {
        g_lastVolume = DBASE_MasterVolume;
        if (DBASE_MasterVolume > 0 && DBASE_MasterVolume < g_menuMaster && !g_fadeLastAt) {
            ++g_fadeSteps;
            if (!g_fadeFirstAt) g_fadeFirstAt = Plat_NowMicros();
            if (DBASE_MasterVolume == g_menuMaster / 20) g_fadeLastAt = Plat_NowMicros();
        }
        if (g_fadeLastAt && g_afterFadeMaster < 0 && DBASE_MasterVolume >= g_menuMaster) {
            g_afterFadeMaster = DBASE_MasterVolume;
            g_afterFadeMusic = SOSUI_Stream.Playing;
        }
    }
    if (g_afterFadeMaster >= 0 && !g_hubAt) {
        const std::string shape = std::to_string(GUI_CursorShape), at = PointerText();
        if (g_shapes.empty() || g_shapes.back() != shape) g_shapes.push_back(shape);
        if (g_places.empty() || g_places.back() != at) g_places.push_back(at);
    }
    if (!g_exitAt && START_Buttons[4] && START_Buttons[4]->Head.State == CS_SELECTED) {
        g_exitAt = Plat_NowMicros();
        auto lit = [](int top, int bottom) {
            int n = 0;
            for (int y = top; y < bottom; ++y)
                for (int x = 100; x < 528; ++x) n += MW_GetPixel(x, y) != 0;
            return n;
        };
        g_litAbove = lit(75, 100);
        g_litBelow = lit(300, 480);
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
        g_hubLimits = Rect(l, t, r, b);
    }
    if (g_loadPage.empty() && GameState.ScreenCode == SCREEN_START_LOAD) {
        int l = 0, t = 0, r = 0, b = 0;
        MW_GetMouseLimits(&l, &t, &r, &b);
        g_loadPage = {{"load page mouse", PointerText()}, {"load page limits", Rect(l, t, r, b)}};
    }
    if (!g_loadPage.empty() && g_backOnMenu.empty() && GameState.ScreenCode == SCREEN_START_MENU)
        g_backOnMenu = PointerText();
}

// The level window's texts as drawn, each at its cell's top left inside the
// window's one-pixel frame (where a window's places count from), in its
// colour; the start menu's labels as drawn: left and bottom of the text,
// colour.
std::vector<gamerun::TFields> g_levelTexts, g_menuLabels;
void NoteLevelText(const TMwPort* port, const TMwRect* cells, const char* text, int length)
{
    const std::string t(text, size_t(length));
    for (const char* label : START_Labels)
        if (t == label && cells->Bottom > 100) // not the status line's help
            g_menuLabels.push_back(
                {{"text", t}, {"at", Point(cells->Left, cells->Bottom - 1)}, {"colour", int(port->PenColor)}});
    if (!START_LevelWindow || !TestWindowFlags(START_LevelWindow, WIN_RUNNING)) return;
    if (t.find("Access Code") == std::string::npos) return;
    g_levelTexts.push_back({{"text", t},
                            {"at", Point(cells->Left - START_LevelWindow->Head.X - 1,
                                         cells->Top - START_LevelWindow->Head.Y - 1)},
                            {"colour", int(port->PenColor)}});
}

// A sound is told in the course by its decoded length.
void NameSound(const char* dir, const char* name) { scenetrace::NameSound(std::string(dir) + name, name); }

// The game started with the script; it logs in (a player whose history
// holds flags), runs the main loop until the script's quit, and reports the
// state the new world was left in. With a trace log, the course of the new
// world from the mode's click is recorded too.
void ModesChild(const std::string& script, uint8_t playerFlags, const std::string& traceLog)
{
    const fs::path dir = fs::current_path(); // the game's own changes of directory follow the drive's
    std::remove("PREZLOG.FIL"); // every run logs in a player of its own history
    if (playerFlags) {
        TPlayerHistory p{};
        std::strcpy(p.Name, "Ada");
        p.Flags = playerFlags;
        AddPlayerHistory(&p);
    }
    gameplay::LoadScript(script);
    hangguard::Arm(300, gamerun::CHILD_HUNG);
    Plat_AddPollHook(WatchFlow);
    MW_SetTextHook(NoteLevelText);
    gameplay::StartUpWith({"/s"});
    GameState.GameMode = 0; // the start menu sets it
    g_traceFilm = !traceLog.empty();
    if (g_traceFilm) {
        g_traceLog = traceLog;
        NameSound(GameConfig.SoundDir, "vordata1.cmp");
        NameSound(GameConfig.IntroDir, "sysopen7.cmp");
    }
    PlayOpeningSequence();
    RunMainLoop();
    int free = 0;
    for (const TAdvisorPoolEntry& e : ADV_Pool) free += e.State == ADVPOOL_FREE;
    std::error_code ec;
    gamerun::Row("new world")
        .Set("mode", GameState.GameMode)
        .Set("player flags", INIT_Player.Flags)
        .Set("advisors", ADV_Active)
        .Set("traitor", VRELL_State.Active)
        .Set("phase", VRELL_State.Phase)
        .Set("number", VRELL_State.Number)
        .Set("intro pending", VRELL_IntroPending)
        .Set("traitor's post", VRELL_State.CabPos)
        .Set("alarm", VRELL_State.AlarmRaised)
        .Set("entry film", START_EntryFilmPlayed)
        .Set("pool free", free)
        .Set("screen", GameState.ScreenCode)
        .Set("weekday", GameState.WeekdayText)
        .Set("start popularity", PresidencyStart.Popularity)
        .Set("popularity", GameState.Popularity)
        .Set("damage bytes", fs::file_size(dir / "damage.fil", ec))
        .Set("to hub ms", g_hubAt && g_modeChosenAt ? (g_hubAt - g_modeChosenAt) / 1000 : 0)
        .Set("pressed", g_pressed)
        .Set("hub limits", g_hubLimits)
        .Set("quit", GameState.QuitRequested)
        .Set("others open at the hub", g_othersOpenAtHub);
    std::vector<std::string> held;
    for (const TActiveSample* a : DBASE_ActiveSamples)
        if (a && a->Start)
            held.push_back(std::to_string(a->Start->volume) + (a->SampleHandle != NULL_SAMPLE_HANDLE ? "+" : "-"));
    gamerun::Row("sound")
        .Set("menu master", g_menuMaster)
        .Set("master", DBASE_MasterVolume)
        .Set("fade steps", g_fadeSteps)
        .Set("fade ms", (g_fadeLastAt - g_fadeFirstAt) / 1000)
        .Set("after fade master", g_afterFadeMaster)
        .Set("after fade music", g_afterFadeMusic)
        .Set("menu music", g_menuStream)
        .Set("hub music", g_hubStream)
        .Set("music at the end", SOSUI_Stream.Playing)
        .Set("held samples", Joined(held))
        .Set("films' palettes written", FLC_WritePalette);
    gamerun::Row("pointer").Set("shapes", Joined(g_shapes)).Set("places", Joined(g_places));
    gamerun::Row("level window").Set("height", g_levelWindowHeight).Set("third shown", g_levelThreeShown).Set(g_levelLook);
    for (const gamerun::TFields& t : g_levelTexts) gamerun::Row("level text").Set(t);
    for (const gamerun::TFields& t : g_menuLabels) gamerun::Row("menu label").Set(t);
    TMwPaletteEntry pal[256];
    int lit = 0;
    if (MW_ReadPalette(0, 256, pal) > 0)
        for (const TMwPaletteEntry& e : pal) lit += e.red + e.green + e.blue;
    gamerun::Row("menu")
        .Set(g_loadPage)
        .Set("back on the menu mouse", g_backOnMenu)
        .Set("lit above", g_litAbove)
        .Set("lit below", g_litBelow)
        .Set("saved areas", g_savedAreas)
        .Set("exit button", START_Buttons[4] && START_Buttons[4]->Head.State == CS_SELECTED ? "pressed" : "-")
        .Set("hover", GUI_HoverControl ? "set" : "none")
        .Set("end after exit s", g_exitAt ? long((Plat_NowMicros() - g_exitAt) / 1000000) : -1)
        .Set("palette lit", lit);
    // The course: each step with its time in ms from the first.
    const std::vector<scenetrace::TEvent>& ev = scenetrace::R().Events;
    for (const scenetrace::TEvent& e : ev)
        gamerun::Row("course").Set("step", e.Text).Set("at", (e.Start - ev.front().Start) / 1000);
}

class NewWorldModes : public gamerun::GameDirTest {
protected:
    gamerun::TReport Run(const std::string& script, uint8_t playerFlags = 0, bool traceFilm = false)
    {
        const std::string trace = traceFilm ? (game_.Root / "opens.log").string() : "";
        return game_.Run([&] { ModesChild(script, playerFlags, trace); });
    }
};

// Login as "Ada", then a click at (x, y) on the start menu; at the end the
// script closes the game.
std::string ModeScript(int x, int y, const std::string& after = "")
{
    return gameplay::kLogin + gameplay::QuickClick(x, y) + gameplay::Wait(1000) + after + gameplay::Wait(30000) +
           "quit\n";
}

// Every row of that name, in order, holds its fields, and there are no more.
void ExpectRowsNamed(const gamerun::TReport& rep, const std::string& name, const std::vector<std::string>& want)
{
    EXPECT_EQ(rep.All(name).size(), want.size()) << "rows \"" << name << "\"";
    for (size_t i = 0; i < want.size(); ++i) EXPECT_ROW(rep, name, want[i], int(i));
}

// The steps of the course, without their times.
std::vector<std::string> Course(const gamerun::TReport& rep)
{
    std::vector<std::string> out;
    for (const gamerun::TReportRow* r : rep.All("course")) out.push_back(r->Find("step") ? r->Find("step")->Value : "?");
    return out;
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
        fs::remove(game_.Dir / "damage.fil");
        const gamerun::TReport r = Run(ModeScript(164, c.y));
        EXPECT_ROW(r, "new world", {{"mode", c.mode}, {"advisors", c.advisors}, {"traitor", c.traitor}});
        // The traitor game was started: a traitor in the cabinet; its
        // introduction waits unless the intros are skipped (/s here).
        EXPECT_EQ(r("new world", "traitor's post") != "-1", c.traitor == 1) << r("new world", "traitor's post");
        // Every character of the pool is free again before the cabinet is
        // chosen; six of them are then seated.
        EXPECT_ROW(r, "new world",
                   "intro pending=0|phase=1|number=1|weekday=Fri|damage bytes=1392|entry film=1|pool free=" +
                       std::to_string(ADV_POOL_SIZE - CABINET_POSTS) + "|screen=" + std::to_string(SCREEN_MAPS_DOOR));
        EXPECT_EQ(r("new world", "start popularity"), r("new world", "popularity"));
        EXPECT_NE(r("new world", "to hub ms"), "0");
        // After the entry film: the master volume the menu had, the films'
        // palettes reaching the screen again, the film's two sounds let go.
        EXPECT_NE(r("sound", "menu master"), "0");
        EXPECT_EQ(r("sound", "master"), r("sound", "menu master"));
        EXPECT_ROW(r, "sound", "films' palettes written=1|held samples=");
        // The mode's button drawn pressed; the pointer free over the screen.
        EXPECT_ROW(r, "new world", {{"pressed", (c.y - 100) / 40}, {"hub limits", "0,0,639,479"}});
        // The sound fades out over two seconds in 20 steps before the new
        // world is made: 19 levels between the menu's volume and silence,
        // the last (1/20 of it) 18 pauses of 100 ms after the first (each
        // seen at the next poll); then the master volume is put back and
        // the menu's music is over.
        EXPECT_ROW(r, "sound", "fade steps=19|after fade music=0");
        EXPECT_GE(r.Number("sound", "fade ms"), 1800);
        EXPECT_LT(r.Number("sound", "fade ms"), 2100);
        EXPECT_EQ(r("sound", "after fade master"), r("sound", "menu master"));
        // The pointer is the arrow (shape 0) again once the world is made,
        // through the screen's fade up to the hub; it stays on the mode's
        // button until the world is made, then stands in the screen's
        // middle, (320, 240), up to the hub.
        EXPECT_ROW(r, "pointer", "shapes=0|places=164," + std::to_string(c.y) + " 320,240");
    }
}

TEST_F(NewWorldModes, GambitAtLevelTwoSkipsTheEntryCinematic)
{
    const gamerun::TReport one = Run(ModeScript(164, 114));
    // With level two open the Gambit asks for the level; the second button.
    const gamerun::TReport two =
        Run(ModeScript(164, 114, gameplay::QuickClick(128, 290) + gameplay::Wait(1000)), PLAYER_LEVEL2_OPEN);
    EXPECT_ROW(two, "new world",
               "mode=3|traitor=1|phase=2|entry film=0|screen=" + std::to_string(SCREEN_MAPS_DOOR));
    EXPECT_ROW(one, "new world", "entry film=1");
    // The window's first button, (100 + 14, 200 + 44) 29 x 28: level one,
    // the entry film played.
    const gamerun::TReport chosenOne =
        Run(ModeScript(164, 114, gameplay::QuickClick(128, 258) + gameplay::Wait(1000)), PLAYER_LEVEL2_OPEN);
    EXPECT_ROW(chosenOne, "new world", "mode=3|phase=1|entry film=1|screen=" + std::to_string(SCREEN_MAPS_DOOR));
    // At level two the alarm is up from the start (the level panel of level
    // one plays instead of the entry film).
    EXPECT_ROW(one, "new world", "alarm=0");
    EXPECT_ROW(two, "new world", "alarm=1");
}

// The course of a new world from the mode's click, step by step: the film's
// steps as the player sees and hears them; the screen's changes of its
// first pixel counted as frames ("frames n"), the texts drawn kept.
std::vector<std::string> FilmCourse(const gamerun::TReport& r)
{
    std::vector<std::string> out;
    bool film = false;
    for (const std::string& step : Course(r)) {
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
        if (*c.missing) fs::remove(game_.Dir / c.missing);
        if (c.otherSetting) {
            // The configuration's 18th line, the cinemas' stream setting, in
            // load mode 1 (neither preloaded nor streamed: no frame is read);
            // the entry film streams with its own, the 17th.
            std::ifstream in(game_.Dir / "vv.cfg");
            std::vector<std::string> lines;
            for (std::string l; std::getline(in, l);) lines.push_back(l);
            in.close();
            ASSERT_GE(lines.size(), 18u);
            lines[17] = "1 512000 0";
            std::ofstream out(game_.Dir / "vv.cfg");
            for (const std::string& l : lines) out << l << "\n";
        }
        const gamerun::TReport r = Run(ModeScript(164, 194), 0, true);
        std::vector<std::string> course = FilmCourse(r);
        // Up to the hub's first text.
        auto text = std::find_if(course.begin(), course.end(), [](const std::string& s) { return s.rfind("text ", 0) == 0; });
        course.erase(text, course.end());
        EXPECT_EQ(::testing::PrintToString(course), ::testing::PrintToString(c.course));
        // The film closed: only the door's animation open at the hub.
        EXPECT_ROW(r, "new world", "others open at the hub=0");
    }
}

// A new world that cannot be set up (here the scenario's list of files is
// gone) is not begun: the player is told, and the menu stays.
TEST_F(NewWorldModes, ANewWorldThatCannotBeWrittenIsToldAndNotBegun)
{
    fs::remove(game_.Dir / "scenlist.xfr");
    // The box waits for the player (a click once it is up, after the
    // sound's fade); then "Exit VexilVrell".
    const gamerun::TReport r =
        Run(ModeScript(164, 194,
                       gameplay::Wait(3000) + gameplay::QuickClick(320, 240) + gameplay::Wait(1000) +
                           gameplay::QuickClick(164, 274) + gameplay::Wait(1000)),
            0, true);
    // The box's lines as drawn, one after the other.
    std::string told;
    for (const std::string& step : Course(r))
        if (step.rfind("text 152,", 0) == 0) told += (told.empty() ? "" : " ") + step.substr(step.find(" filled ") + 8);
    EXPECT_EQ(told, "The new world could not be written to the hard drive.  Make sure there is at least 2,000,000 bytes of "
                    "free space and start it again.");
    EXPECT_ROW(r, "new world", "entry film=0");
    EXPECT_NE(r("new world", "screen"), std::to_string(SCREEN_MAPS_DOOR));
}

// The level window is 119 high with two levels open and 152 with three,
// where its third button is shown and starts the traitor at phase 3.
TEST_F(NewWorldModes, TheLevelWindowShowsLevelThreeOnlyWhenItIsOpen)
{
    const gamerun::TReport two =
        Run(ModeScript(164, 114, gameplay::QuickClick(128, 290) + gameplay::Wait(1000)), PLAYER_LEVEL2_OPEN);
    // The window at (100, 200), its buttons at (14, 44), (14, 77), (14, 110)
    // in it; the title's line (14, 24)-(262, 24), 249 pixels of colour 4,
    // inside the window's one-pixel frame; 317 x 119; the pointer held to the
    // window, (100, 200)-(416, 318), and put on the first button's middle
    // (100 + 14 + 14, 200 + 44 + 14). Once a level is chosen the window's
    // close frees the pointer again.
    EXPECT_ROW(two, "level window",
               "height=119|third shown=0|at=100,200|button 1=14,44|button 2=14,77|button 3=14,110|lines=1|line=15,25|"
               "line length=249|size=317x119|limits=100,200,416,318|mouse=128,258");
    EXPECT_ROW(two, "new world", "hub limits=0,0,639,479");
    // Its title at (14, 14) in colour 20, each open level's line at x 47 in
    // colour 255, 33 apart from y 54; no third line while level three is shut.
    const std::vector<std::string> texts = {"text=VexilVrell Level Access Code|at=14,14|colour=20",
                                            "text=Level One Access Code: APPROVED|at=47,54|colour=255",
                                            "text=Level Two Access Code: KORVA|at=47,87|colour=255",
                                            "text=Level Three Access Code: TELMISH|at=47,120|colour=255"};
    ExpectRowsNamed(two, "level text", {texts[0], texts[1], texts[2]});
    const gamerun::TReport three = Run(ModeScript(164, 114, gameplay::QuickClick(128, 324) + gameplay::Wait(1000)),
                                       PLAYER_LEVEL2_OPEN | PLAYER_LEVEL3_OPEN);
    EXPECT_ROW(three, "level window", "height=152|third shown=1");
    ExpectRowsNamed(three, "level text", texts);
    EXPECT_ROW(three, "new world", "mode=3|phase=3");
}

// The start menu's five labels at x 188, 40 apart from y 110, in colour 20;
// "Load Saved World" opens the load page with the pointer on its exit
// control and the button drawn pressed; the exit control brings the menu
// back, its labels in colour 50 and the pointer on "Load Saved World", the
// page's slots gone from the screen and from the pointer's reach.
TEST_F(NewWorldModes, TheMenuItsLoadPageAndBack)
{
    // "Load Saved World", then the exit control (587, 434, 48 x 40) of the
    // load page; on the menu again the pointer onto where the page's eighth
    // slot stood (its button at 150, 355, 29 x 28) and a click there; then
    // "Exit VexilVrell".
    using gameplay::QuickClick;
    using gameplay::Wait;
    const gamerun::TReport r = Run(ModeScript(164, 234,
                                              QuickClick(611, 454) + Wait(1000) + gameplay::Move(164, 369) + Wait(500) +
                                                  QuickClick(164, 369) + Wait(500) + QuickClick(164, 274) + Wait(1000)),
                                   0, true);
    std::vector<std::string> labels;
    const char* names[5] = {"Start New VexilVrell Gambit", "Start New Cabinet Wars", "Start New Presidential Simulator",
                            "Load Saved World", "Exit VexilVrell"};
    for (const char* colour : {"20", "50"})
        for (int i = 0; i < 5; ++i)
            labels.push_back("text=" + std::string(names[i]) + "|at=188," + std::to_string(110 + 40 * i) +
                             "|colour=" + colour);
    ExpectRowsNamed(r, "menu label", labels);
    // The exit control's middle: (587 + 24, 434 + 20); "Load Saved World"'s
    // button (150, 220, 29 x 28): (164, 234). The menu left the whole screen
    // to the pointer.
    EXPECT_ROW(r, "menu", "load page mouse=611,454|load page limits=0,0,639,479|back on the menu mouse=164,234");
    // Back on the menu the page's slots are gone: the slot list hidden and
    // (100, 75)-(527, 479) erased, the menu drawn again. Nothing lit above
    // the first button (y 100) nor below the fifth's label (y 270), where
    // the page showed its slots 1 and 7 to 9; nor drawn where the pointer
    // passed and clicked.
    EXPECT_ROW(r, "menu", "lit above=0|lit below=0");
    // As "Load Saved World" is pressed one screen area is kept under a
    // picture: the sector exit's, drawn with the menu's screen in the
    // opening (its picture keeps what lies under it; the start buttons'
    // do not).
    EXPECT_ROW(r, "menu", "saved areas=1");
    // "Exit VexilVrell": the screen and the sound faded out, and the main
    // loop ends. The menu's music played until the exit stopped it.
    EXPECT_ROW(r, "new world", "quit=1");
    EXPECT_ROW(r, "sound", "menu music=1|hub music=-1|music at the end=0");
    // The loop ended with the click's own fade, long before the script's
    // 30-second wait and quit.
    EXPECT_LT(r.Number("menu", "end after exit s"), 10);
    EXPECT_GE(r.Number("menu", "end after exit s"), 0);
    EXPECT_ROW(r, "new world", "mode=0|screen=" + std::to_string(SCREEN_START_MENU));
    EXPECT_ROW(r, "sound", "master=0"); // the sound faded out with the screen
    EXPECT_ROW(r, "menu", "palette lit=0");
    // From the press on: the screen faded out in 32 steps with the sound,
    // then the music stopped at once.
    EXPECT_EQ(::testing::PrintToString(Course(r)),
              ::testing::PrintToString(std::vector<std::string>{"fade-out 32 sound", "music off"}));
    // Its button drawn pressed, no control left hovered.
    EXPECT_ROW(r, "menu", "exit button=pressed|hover=none");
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

void SetUSIntelligenceAid(const fs::path& dir, double amount)
{
    EditScenarioRecord<TCountryStrategy>(dir / "strategy.S0", US_COUNTRY, STRATEGY_REC_BYTES, DecodeCountryStrategy,
                                         EncodeCountryStrategy,
                                         [&](TCountryStrategy& s) { s.IntelligenceAidBudget = amount; });
}

// New worlds from the scenario the parent set: the regions' peace levels
// and the decoy check limit of each, and the traitor presets of the first.
void PresetsChild(const fs::path& dir)
{
    worldsetup::StartGame(dir);
    worldsetup::AfterStartUp().VrellPresetPhase = 2;
    worldsetup::AfterStartUp().VrellPresetPosition = 3;
    worldsetup::AfterStartUp().VrellPresetNumber = 4;
    worldsetup::NewWorld(11);
    gamerun::Row("first world")
        .Set("region 0 peace", RegionPeaceLevels[0])
        .Set("region 1 peace", RegionPeaceLevels[1])
        .Set("region 2 peace", RegionPeaceLevels[2])
        .Set("decoy checks", DecoyCheckLimit)
        .Set("traitor's phase", VRELL_State.Phase)
        .Set("traitor's post", VRELL_State.CabPos)
        .Set("traitor's number", VRELL_State.Number);
    SetUSIntelligenceAid(dir, 3.0e12);
    worldsetup::NewWorld(11);
    gamerun::Row("aid 3e12").Set("decoy checks", DecoyCheckLimit);
    SetUSIntelligenceAid(dir, 3.5e12);
    worldsetup::NewWorld(11);
    gamerun::Row("aid 3.5e12").Set("decoy checks", DecoyCheckLimit);
    // The first place is a preset like any other; without a traitor game
    // nothing else moves it.
    worldsetup::AfterStartUp().VrellPresetPosition = 0;
    worldsetup::NewWorld(11);
    gamerun::Row("preset post 0").Set("traitor's post", VRELL_State.CabPos);
}

} // namespace

// A new world rounds each region's peace level to the nearest whole level
// and allows trunc(U.S. intelligence aid budget / 1,000,000 / 100) decoy
// checks, at most 30000; the command line's traitor presets take the
// traitor's place, phase and number.
TEST(NewWorld, RoundsTheRegionsPeaceLimitsTheDecoyChecksAndTakesThePresets)
{
    gamerun::TGame game(gamerun::TGame::GameDir);
    ASSERT_TRUE(game.Ready) << game.Why;
    const float levels[3] = {2.5f, 2.49f, 6.0f};
    for (int i = 0; i < 3; ++i)
        EditScenarioRecord<TRegionRecord>(game.Dir / "region.S0", i, REGION_REC_BYTES, DecodeRegionRecord,
                                          EncodeRegionRecord, [&](TRegionRecord& r) { r.RegionPeaceLevel = levels[i]; });
    SetUSIntelligenceAid(game.Dir, 3456789012.0);
    const gamerun::TReport rep = game.Run([&] { PresetsChild(game.Dir); });
    // 2.5 + 0.5 = 3; 2.49 + 0.5 = 2.99, 2; 6 + 0.5, 6. 3,456,789,012 /
    // 1,000,000 / 100 = 34.57. The presets as given.
    EXPECT_ROW(rep, "first world",
               "region 0 peace=3|region 1 peace=2|region 2 peace=6|decoy checks=34|traitor's phase=2|"
               "traitor's post=3|traitor's number=4");
    EXPECT_ROW(rep, "aid 3e12", "decoy checks=30000");   // 30000 exactly
    EXPECT_ROW(rep, "aid 3.5e12", "decoy checks=30000"); // 35000, held at 30000
    EXPECT_ROW(rep, "preset post 0", "traitor's post=0");
}

namespace {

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

// A figure to nine digits.
std::string Figure(double v)
{
    std::ostringstream s;
    s.precision(9);
    s << v;
    return s.str();
}

// What a new world made of the scenario ("first world: ..." or "second
// world: ..."): each edited country's Quality of Life and LER as written
// back to the country file, the U.S. summary, the budget's projection bases,
// the presidency's starting figures, the world's limits and the traitor's
// cases.
void ReportOpening(const std::string& world)
{
    for (const TOpeningInput& in : kOpening) {
        uint8_t b[COUNTRY_REC_BYTES];
        TCountryRecord c{};
        if (ReadDataRecord(COUNTRY_FILE, b, in.country)) DecodeCountryRecord(b, &c);
        gamerun::Row(world + ": country " + std::to_string(in.country))
            .Set("qol", Figure(c.QualityOfLife))
            .Set("ler", Figure(c.LER));
    }
    uint8_t b[COUNTRY_REC_BYTES];
    TCountryRecord us{};
    if (ReadDataRecord(COUNTRY_FILE, b, US_COUNTRY)) DecodeCountryRecord(b, &us);
    const TUSSummary& s = *CUR_USSummary;
    gamerun::Row(world + ": summary")
        .Set("ler is the US record's", s.LER == us.LER)
        .Set("qol", Figure(s.QualityOfLife))
        .Set("ethic", Figure(s.Ethic))
        .Set("ideology", std::string(1, s.Ideology))
        .Set("military aid", Figure(s.MilitaryAidBudget))
        .Set("economic aid", Figure(s.EconomicAidBudget))
        .Set("humanitarian aid", Figure(s.HumanitarianAidBudget))
        .Set("nuclear aid", Figure(s.NuclearAidBudget))
        .Set("intelligence aid", Figure(s.IntelligenceAidBudget));
    gamerun::Row(world + ": budget")
        .Set("gnp base", Figure(BUDGET_Inputs[0]))
        .Set("gnp growth base", Figure(BUDGET_Inputs[1]))
        .Set("popularity base", Figure(BUDGET_Inputs[2]))
        .Set("spending", Figure(BUDGET_Income.Spending));
    gamerun::Row(world + ": presidency start")
        .Set("ethic", Figure(PresidencyStart.Ethic))
        .Set("ambition", Figure(PresidencyStart.Ambition))
        .Set("ler is the US record's", PresidencyStart.LER == float(us.LER))
        .Set("qol", Figure(PresidencyStart.QualityOfLife));
    int cases = 0;
    for (const TVVEvent* e = VRELL_CaseListHead; e; e = e->Next) ++cases;
    gamerun::Row(world + ": limits").Set("qol scale", Figure(QualityOfLifeScale)).Set("decoy checks", DecoyCheckLimit);
    gamerun::Row(world + ": traitor").Set("cases", cases).Set("investigated", INV_CurrentCase != nullptr);
}

// A Gambit (the advisors act, the traitor is in play) from the scenario
// with the opening inputs, then a second world over the first, as "Load New
// World" makes it, with what the first one left behind made plain.
void OpeningChild()
{
    const fs::path dir = fs::current_path();
    WriteOpeningInputs(dir);
    worldsetup::StartGame(dir);
    const int32_t volume = DBASE_DefaultVolume; // as the start-up set it
    worldsetup::NewWorld(11, 3);
    ReportOpening("first world");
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
    ReportOpening("second world");
    {
        gamerun::Row logs("debug logs");
        for (const char* log : {"QUEUELOG.OUT", "ERRLOG.OUT", "POPDEBUG.OUT"}) logs.Set(log, fs::exists(log));
    }
    int free = 0;
    for (const TAdvisorPoolEntry& e : ADV_Pool) free += e.State == ADVPOOL_FREE;
    gamerun::Row("pool").Set("free", free);
    std::string damage;
    {
        // The game's own name of the file, as the game opens it.
        if (FILE* f = Dos_fopen(GAME_DataFileNames[GDF_DAMAGE], "rb")) {
            for (int c; (c = std::fgetc(f)) != EOF;) damage += char(c);
            std::fclose(f);
        }
    }
    gamerun::Row("damage").Set("bytes", damage.size()).Set("zero", damage.find_first_not_of('\0') == std::string::npos);
    gamerun::Row("map screens")
        .Set("pointer x", GameState.PointerX)
        .Set("pointer country", GameState.PointerCountry)
        .Set("hovered country", GameState.HoverCountry)
        .Set("entrance", HUB_EntranceScreen)
        .Set("title", MAP_CountryTitle);
    gamerun::Row("budget").Set("projected", BUDGET_ProjGrowth != -999);
    gamerun::Row("sounds").Set("default volume kept", DBASE_DefaultVolume == volume);
    gamerun::Row("traitor's plot").Set("assassination days", AssassinationMinDays);
    gamerun::Row("clock").Set("tick set again", int32_t(TIMER_Slots[TIMER_CLOCK_SLOT] - clockBefore) > 0);
    std::map<int, int> acts;
    for (int i = 0; i < QSTUFF_QueueCount; ++i)
        if (QSTUFF_Queue[i].RecordStatus == RS_DECOY) ++acts[QSTUFF_Queue[i].ActingCountry];
    int most = 0;
    for (const auto& a : acts) most = std::max(most, a.second);
    gamerun::Row("decoys").Set("limit", DECOY_Limit).Set("most", most);
    {
        gamerun::Row calls("advisor calls");
        for (int p = 0; p < CABINET_POSTS; ++p) {
            int n = 0;
            for (int i = 0; i < QSTUFF_QueueCount; ++i) {
                const TQueueRec& q = QSTUFF_Queue[i];
                n += q.RecordStatus == RS_PENDING && q.EventType == ET_ADVISOR_INTERRUPT &&
                     q.ActingCountry == ADV_Cabinet[p]->ID;
            }
            calls.Set("post " + std::to_string(p), n);
        }
    }
#if defined(__SANITIZE_ADDRESS__)
    gamerun::Row("leaks").Set("found", __lsan_do_recoverable_leak_check());
#else
    gamerun::Row("leaks").Set("found", 0); // only the sanitizer build can tell
#endif
}

// The opening's run, shared by the tests of what it shows.
const gamerun::TReport& OpeningRun()
{
    return gamerun::SharedRun("new_world_opening", gamerun::TGame::GameDir, OpeningChild);
}

} // namespace

// The opening figures of a new world, from a scenario whose countries were
// set for the cases: Quality of Life = (per capita income + s / 3) / 23134.4
// with s summing 3737 / (7 - Ethic), 3737 / Ambition and 3737 / PoliceLevel
// where those are not 7, 0 and 0, held to 0..1; LER drawn in whole hundredths
// from the ideology's bounds, or kept for I and letters past L. A second
// world started over the first figures them the same.
TEST(NewWorld, OpeningQualityOfLifeAndLERByCountry)
{
    const gamerun::TReport& rep = OpeningRun();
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
    for (const char* world : {"first world", "second world"}) {
        for (int i = 0; i < 5; ++i) {
            const std::string row = std::string(world) + ": country " + std::to_string(kOpening[i].country);
            SCOPED_TRACE(row);
            const double qol = rep.Number(row, "qol"), ler = rep.Number(row, "ler");
            EXPECT_NEAR(qol, want[i].qol, 1e-6);
            EXPECT_GE(ler, want[i].lo - 1e-9);
            EXPECT_LE(ler, want[i].hi + 1e-9);
            // RandomRange(lo, hi) / 100: whole hundredths
            EXPECT_NEAR(ler * 100, std::round(ler * 100), 1e-6);
        }
        // The world's own divisor 23134.4, not the scenario's 40000 (which
        // would make the first country's 11567.2 a Quality of Life of 0.29).
        EXPECT_ROW(rep, std::string(world) + ": limits", "qol scale=23134.4");
    }
}

// The summary: its LER is the U.S. record's after the draw; Quality of
// Life, Ethic, ideology and the five aid lines from the U.S. records as the
// scenario gave them. The ideology as the record holds it, before the
// current country's limits (A..M) would make "b" an M. Between the worlds
// the scenario's U.S. military aid became 7.5e9.
TEST(NewWorld, TheUSSummaryComesFromTheUSRecords)
{
    const gamerun::TReport& rep = OpeningRun();
    const std::string same = "ler is the US record's=1|qol=0.480417329|ethic=5|ideology=b|economic aid=2.5e+09|"
                             "humanitarian aid=3.5e+09|nuclear aid=4.5e+09|intelligence aid=3.0001e+12";
    EXPECT_ROW(rep, "first world: summary", same + "|military aid=1.5e+09");
    EXPECT_ROW(rep, "second world: summary", same + "|military aid=7.5e+09");
}

// Projection bases: GNP 6.25 x 100000, GNP growth 2.5, the popularity 62.5
// / 100, not the scenario's saved base 0.25; the projection made: spending
// is the four spending lines, 300 + 500 + 20 + 180 billion, not the
// scenario's saved total of 1.
TEST(NewWorld, TheBudgetProjectsFromTheWorldsOwnBases)
{
    const gamerun::TReport& rep = OpeningRun();
    for (const char* world : {"first world", "second world"})
        EXPECT_ROW(rep, std::string(world) + ": budget",
                   "gnp base=625000|gnp growth base=2.5|popularity base=0.625|spending=1e+12");
    EXPECT_ROW(rep, "budget", "projected=1");
}

// The presidency starts from the U.S. Ethic 5 and Ambition 1, its LER and
// Quality of Life.
TEST(NewWorld, ThePresidencyStartsFromTheUSFigures)
{
    const gamerun::TReport& rep = OpeningRun();
    for (const char* world : {"first world", "second world"})
        EXPECT_ROW(rep, std::string(world) + ": presidency start",
                   "ethic=5|ambition=1|ler is the US record's=1|qol=0.480417329");
}

// 3.0001e12 / 1,000,000 / 100 = 30001 decoy checks, held at 30000; decoys:
// a limit of 6 a country, four rounds, so no actor more than four.
TEST(NewWorld, DecoysAndTheirChecksAreLimited)
{
    const gamerun::TReport& rep = OpeningRun();
    for (const char* world : {"first world", "second world"})
        EXPECT_ROW(rep, std::string(world) + ": limits", "decoy checks=30000");
    EXPECT_ROW(rep, "decoys", "limit=6|most=4");
}

// No case of the traitor yet, none under investigation: the second world
// forgets the first's two cases and the one being watched; the traitor's
// assassination waits again at least 999 days.
TEST(NewWorld, ASecondWorldForgetsTheFirstsTraitor)
{
    const gamerun::TReport& rep = OpeningRun();
    for (const char* world : {"first world", "second world"})
        EXPECT_ROW(rep, std::string(world) + ": traitor", "cases=0|investigated=0");
    EXPECT_ROW(rep, "traitor's plot", "assassination days=999");
}

// The three debug logs the first world left are deleted.
TEST(NewWorld, ASecondWorldDeletesTheDebugLogs)
{
    EXPECT_ROW(OpeningRun(), "debug logs", "QUEUELOG.OUT=0|ERRLOG.OUT=0|POPDEBUG.OUT=0");
}

// Every pool character is freed before six are seated, and each of the six
// advisors has its call scheduled.
TEST(NewWorld, ASecondWorldSeatsAFreshCabinetWithItsCalls)
{
    const gamerun::TReport& rep = OpeningRun();
    EXPECT_ROW(rep, "pool", {{"free", ADV_POOL_SIZE - CABINET_POSTS}});
    EXPECT_ROW(rep, "advisor calls", "post 0=1|post 1=1|post 2=1|post 3=1|post 4=1|post 5=1");
}

// 174 countries x 8 zero bytes, whatever the scenario's damage held.
TEST(NewWorld, ASecondWorldStartsWithNoDamage)
{
    EXPECT_ROW(OpeningRun(), "damage", "bytes=1392|zero=1");
}

// The map screens park the pointer at x 13; no country under it nor
// hovered; the hub opens at the maps door (200) with the U.S. title; the
// clock's tick set again; the sounds' default volume as it was.
TEST(NewWorld, ASecondWorldOpensTheMapScreensAfresh)
{
    const gamerun::TReport& rep = OpeningRun();
    EXPECT_ROW(rep, "map screens",
               "pointer x=13|pointer country=-1|hovered country=-1|entrance=200|title=United States / North America");
    EXPECT_ROW(rep, "clock", "tick set again=1");
    EXPECT_ROW(rep, "sounds", "default volume kept=1");
}

// Every record read for the start and the first world's cases given back.
TEST(NewWorld, ASecondWorldLeaksNothing)
{
    EXPECT_ROW(OpeningRun(), "leaks", "found=0");
}

// The scenario's world record cut short (100 of its 306 bytes): the new
// world cannot read world.run whole and the program ends with error 182.
TEST(NewWorld, AShortWorldRecordEndsWithItsError)
{
    gamerun::TGame game(gamerun::TGame::GameDir);
    ASSERT_TRUE(game.Ready) << game.Why;
    fs::resize_file(game.Dir / "world.S0", 100);
    game.Run(
        [] {
            worldsetup::StartGame(fs::current_path());
            worldsetup::NewWorld(11);
        },
        {182, {}});
}

namespace {

// The texts drawn, each with its colour.
void NoteDrawn(const TMwPort* port, const TMwRect*, const char* text, int length)
{
    gamerun::Row("drawn").Set("text", std::string(text, size_t(length))).Set("colour", int(port->PenColor));
}

// A new world whose scenario cannot be copied into slot 0 (its list of
// files is gone): what the player is told and what is left.
void NoScenarioChild()
{
    const fs::path dir = fs::current_path();
    worldsetup::StartGame(dir);
    fs::remove(dir / "scenlist.xfr");
    GameState = worldsetup::AfterStartUp();
    GameState.GameMode = 1;
    GameState.MessageSeconds = 1;
    GameState.ScreenCode = SCREEN_START_MENU;
    MW_SetTextHook(NoteDrawn);
    const bool made = StartNewWorld();
    MW_SetTextHook(nullptr);
    gamerun::Row("after").Set("made", made).Set("cursor", GUI_CursorShape).Set("screen", GameState.ScreenCode);
}

} // namespace

// When the scenario cannot become slot 0 no world goes on: the message in
// colour 20, the pointer back to the arrow (shape 0) from the busy one, the
// start menu still up.
TEST(NewWorld, AScenarioThatCannotBeCopiedLeavesTheMenuWithItsMessage)
{
    gamerun::TGame game(gamerun::TGame::GameDir);
    ASSERT_TRUE(game.Ready) << game.Why;
    const gamerun::TReport rep = game.Run(NoScenarioChild);
    EXPECT_ROW(rep, "after", "made=0|cursor=0|screen=" + std::to_string(SCREEN_START_MENU));
    // The message's lines as wrapped in the box, read back as one text,
    // every line in colour 20.
    const std::vector<const gamerun::TReportRow*> drawn = rep.All("drawn");
    ASSERT_FALSE(drawn.empty());
    std::string text;
    for (size_t i = 0; i < drawn.size(); ++i) {
        text += (text.empty() ? "" : " ") + rep("drawn", "text", int(i));
        EXPECT_ROW(rep, "drawn", "colour=20", int(i));
    }
    EXPECT_EQ(text, "The new world could not be written to the hard drive.  Make sure there is at least 2,000,000 "
                    "bytes of free space and start it again.");
}
