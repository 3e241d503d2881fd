// The ways a presidency ends, each reached the way the game reaches it: the
// installed game started in a child, a new world from the start menu, the
// world set up so that the game's own code (the calendar, the unrest and
// covert executors, the war room's orders, the traitor, the system menu)
// calls the real scene through its wired hooks, the scene played on the
// headless backend, and what the player then sees read off the screen: the
// end text, the game-over menu, its music, its exit icon and the pointer.
// Then the game-over menu's "Load New World" in each mode with the profile
// of the new presidency, and the traitor levels' scenes with their access
// codes on their panels. The menu's own workings are tested in
// test_gameover.cpp; the play both need is in presidency_play.h.
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "advisors/SCANDALS.h"
#include "advisors/advcalls.h"
#include "engine/INIT.h"
#include "engine/INTRFAC5.h"
#include "engine/READFLC.h"
#include "engine/TEXTBOX.h"
#include "engine/VEXILGUI.h"
#include "engine/gameconfig.h"
#include "engine/sosui.h"
#include "engine/stream.h"
#include "game/ENTRANC1.h"
#include "game/NIMBRA.h"
#include "game/SYSTEM1.h"
#include "game/game_play.h"
#include "game/game_run.h"
#include "game/gameover.h"
#include "game/opening.h"
#include "game/presidency_play.h"
#include "game/prescinema.h"
#include "game/startmenu.h"
#include "game/world_setup.h"
#include "platform/crand.h"
#include "platform/framebuf.h"
#include "platform/headless.h"
#include "platform/mw.h"
#include "platform/mw_input.h"
#include "platform/plat.h"
#include "sectors/MAPVIEW1.h"
#include "shell/clock.h"
#include "shell/curcountry.h"
#include "shell/datastore.h"
#include "shell/gamestate.h"
#include "shell/msgbox.h"
#include "shell/playerhistory.h"
#include "shell/records.h"
#include "shell/screenmedia.h"
#include "shell/vrellstate.h"
#include "sim/ACTIONS.h"
#include "sim/COMBAT.h"
#include "sim/ELECTION.h"
#include "sim/QSTUFF.h"
#include "sim/UNREST.h"
#include "sim/simworld.h"
#include "traitor/vrellplot.h"

namespace fs = std::filesystem;

namespace {

using gameplay::ClickThenWait;
using gameplay::Idle;
using gameplay::Key;
using gameplay::Move;
using gameplay::PointerSeen;
using gameplay::PointerText;
using gameplay::QuickClick;
using gameplay::RunScript;
using gameplay::Wait;
using presidencyplay::BeginGame;
using presidencyplay::CovertAgainstTheUS;
using presidencyplay::GERMANY;
using presidencyplay::kJumpSystem;
using presidencyplay::kSectorExit;
using presidencyplay::kSystemExit;
using presidencyplay::Now;
using presidencyplay::Shows;
using presidencyplay::ToWorldView;

// ---- what the screen shows ---------------------------------------------------

// The percentage right-aligned at (x, y) in the colour, as "%.0f%%" draws
// it; -1 when none of 0% to 100% is shown there.
int ShownPercent(int x, int y, int colour)
{
    for (int n = 0; n <= 100; ++n)
        if (Shows(x, y, std::to_string(n) + "%", colour, MW_ALIGN_RIGHT, MW_ALIGN_TOP)) return n;
    return -1;
}

// The first line of the end text the game-over screen does not show, or
// "shown": centred at x 320 from y 34, ten pixels a line in colour 50, each
// part wrapped at 530 pixels; a nuclear strike's account from y 54.
std::string EndTextShown(const std::string& text, bool accountAt54)
{
    int y = 34;
    std::istringstream parts(text);
    for (std::string part; std::getline(parts, part);) {
        char* lines[25] = {};
        const int32_t n = FormatTextBox(part.c_str(), lines, 25, 530);
        std::string missing;
        for (int32_t i = 0; i < n; ++i, y += 10)
            if (missing.empty() && !Shows(320, y, lines[i], 50, MW_ALIGN_CENTER, MW_ALIGN_TOP)) missing = lines[i];
        FreeTextBoxLines(lines, 25);
        if (!missing.empty()) return "missing:" + missing;
        if (accountAt54 && y < 54) y = 54;
    }
    return "shown";
}

// ---- the ends ----------------------------------------------------------------

// Unrest of the stage in the U.S. with its LER at 0 until it ends the
// presidency: stage 9 removes the President when a draw exceeds (0 + 0.5)
// x 100, stage 10 kills the President on the same draw; each try a chance
// of one in two. Auto-Pilot keeps the failed tries' messages up for 5
// seconds.
void UnrestUntilTheEnd(int16_t stage)
{
    GameState.MessageSeconds = 5;
    uint8_t b[COUNTRY_REC_BYTES];
    ReadDataRecord(COUNTRY_FILE, b, US_COUNTRY);
    TCountryRecord c;
    DecodeCountryRecord(b, &c);
    c.LER = 0.0;
    EncodeCountryRecord(&c, b);
    WriteDataRecord(COUNTRY_FILE, b, US_COUNTRY);
    for (int i = 0; i < 40 && GameState.ScreenCode != SCREEN_GAME_OVER; ++i)
        ExecuteUnrestEvent(Now(), -1, 1.0, -1, US_COUNTRY, stage);
}

// The war room's question answered Yes by a click, a second after it was
// asked, with the generator seeded so that the next draw of 0..99 falls in
// the branch wanted: above 74 the President is assassinated.
int g_wantAbove74 = -1;
uint64_t g_askedAt = 0;
void AnswerYesForTheBranch()
{
    const bool asked = g_wantAbove74 >= 0 && VORTEX_ConfirmWindow &&
                       TestWindowFlags(VORTEX_ConfirmWindow, WIN_RUNNING) && VORTEX_YesButton &&
                       VORTEX_YesButton->Head.State != CS_HIDDEN;
    if (!asked) return;
    if (g_askedAt == 0) g_askedAt = Plat_NowMicros();
    if (Plat_NowMicros() - g_askedAt < 1000000) return;
    gamerun::SeedWhere(g_wantAbove74 == 1 ? "a draw of 0..99 above 74" : "a draw of 0..99 up to 74",
                       [] { return (RandomRange(0, 99) > 74) == (g_wantAbove74 == 1); }, 1000);
    const TControl& b = VORTEX_YesButton->Head;
    Headless_Click(b.X + b.W / 2, b.Y + b.H / 2);
    g_wantAbove74 = -1;
}

// A war in the U.S., Germany attacking and the U.S. defending: the war room
// then offers "Surrender to Opponent" for the U.S.; the player will answer
// its question Yes for the branch wanted.
void WarAtHome(bool above74)
{
    SaveConflictFile({{CONFLICT_ACTIVE, SIDE_DEFENDING, US_COUNTRY, US_COUNTRY, Now(), Now()},
                      {CONFLICT_ACTIVE, SIDE_ATTACKING, US_COUNTRY, GERMANY, Now(), Now()}});
    g_wantAbove74 = above74;
    Plat_AddPollHook(AnswerYesForTheBranch);
}

// The jump bar's war room, then the Surrender button (the third order,
// x 205, y 440).
const std::string kJumpWarRoom = ClickThenWait(538, 86, 8000);
const std::string kSurrender = kJumpWarRoom + ClickThenWait(219, 454, 2000) + Idle(200000);

// The popularity watch's draws as the day's step makes them, the first
// ending the presidency below 100 - popularity x 2 and the second, of
// 1..50, killing the President above x = ethic x 15 + popularity + 5: the
// generator seeded so that both fall as wanted.
void SeedTheWatch(double x)
{
    gamerun::SeedWhere("the watch's draws: an end, then death above " + std::to_string(int(x)), [x] {
        const int16_t ends = RandomRange(1, 100);
        const int16_t d = RandomRange(1, 50);
        return ends < 100.0 - GameState.Popularity * 2.0 && x < d;
    }, 1000);
}

struct TEnd {
    const char* Name;
    int Mode;               // the mode the world is started in
    void (*Setup)();        // the world made so that the game ends it
    std::string Input;      // what the player does
    int Reason;             // GAME_EndReason
    std::string Text;       // the end text for the player "Ada"
    const char* LastPanel;  // the first line of the scene's last panel, "" for a scene of none
    const char* Music = "outro.cmp";           // what the menu plays
    int AfterExit = SCREEN_GAME_OVER;          // the screen after the sector exit control
    bool AccountAt54 = false;                  // the nuclear strike's account from y 54
};

const std::string kImpeached = "President Ada has been impeached and thrown out of office.";
const std::string kKilledAtHome = "President Ada has been assassinated. U.S. citizens have taken credit for the "
                                  "murder and claim it is in response to the President's policies.";
// The removal's last panel: "Security Detail", "has arrived.".
const char* const kRemoved = "Security Detail";

std::vector<TEnd> Ends()
{
    return {
        // Popularity below 40 always loses; the scene sets 2001 and ends on
        // "Prepare for escort".
        {"lost election", MODE_SIMULATOR, [] { worldsetup::ElectionEve(30.0f); }, Idle(200000), 2001,
         "President Ada has failed to be reelected.", "Prepare for escort"},
        // Popularity 0 and a U.S. ethic of 3: the daily watch ends the
        // presidency on 99 draws in 100, and 3 x 15 + 0 + 5 = 50 is never
        // below the draw of 1..50: removal, 2000.
        {"removal by the popularity watch", MODE_SIMULATOR,
         [] {
             GameState.Popularity = 0.0f;
             CUR_USSummary->Ethic = 3.0f;
             GameState.ClockOn = 1;
             GameState.ClockSpeed = 24;
             SetClockRunning(1);
         },
         Idle(200000), 2000, kImpeached, kRemoved},
        // Ethic 1: x = 1 x 15 + 0 + 5 = 20, and a draw above it kills the
        // President (by U.S. citizens, 162).
        {"assassination by the popularity watch", MODE_SIMULATOR,
         [] {
             GameState.Popularity = 0.0f;
             CUR_USSummary->Ethic = 1.0f;
             SeedTheWatch(20.0);
             WatchPopularity();
         },
         Idle(200000), 162, kKilledAtHome, ""},
        {"removal by unrest", MODE_SIMULATOR, [] { UnrestUntilTheEnd(9); }, Idle(200000), 2000, kImpeached, kRemoved},
        {"assassination by unrest", MODE_SIMULATOR, [] { UnrestUntilTheEnd(10); }, Idle(200000), 162, kKilledAtHome,
         ""},
        // A successful coup against the U.S. removes the President; the
        // player cuts the scene short with a key before its first panel.
        {"a coup, the scene skipped", MODE_SIMULATOR, [] { CovertAgainstTheUS(ACT_COUP); },
         Wait(1500) + Key("Esc") + Idle(200000), 2000, kImpeached, ""},
        // The assassins' country is the reason: Germany, 58.
        {"assassination by another country", MODE_SIMULATOR, [] { CovertAgainstTheUS(ACT_ASSASSINATE_LEADER); },
         Idle(200000), GERMANY,
         "President Ada has been assassinated by a Germany hit squad. Suspects are still at large.", ""},
        // Surrendering the U.S. itself: a draw of 0..99 up to 74 removes the
        // President, above it he is killed at home (162).
        {"surrender in the war room, removed", MODE_SIMULATOR, [] { WarAtHome(false); }, kSurrender, 2000, kImpeached,
         kRemoved},
        {"surrender in the war room, assassinated", MODE_SIMULATOR, [] { WarAtHome(true); }, kSurrender, 162,
         kKilledAtHome, ""},
        // The traitor's own attempt with a chance of 1.0 always succeeds:
        // 2666.
        {"the traitor's assassination", MODE_GAMBIT, [] { AttemptAssassination(1.0, TraitorProfile()->ID); },
         Idle(200000), 2666,
         "President Ada has been assassinated by the terrorist known as the \"VexilVrell\". The suspect is still "
         "at large.",
         ""},
        // The attacking country + 500: 37 + 500. No scene of this ending
        // starts music: the menu restarts the map's.
        {"the traitor's nuclear strike", MODE_GAMBIT, [] { NukeUnitedStates(-1, 0, 1.0, 0, -1, 37, 0); },
         Idle(200000), 537,
         "President Ada is dead.\nA single multi-warhead nuclear device was detonated over Washington, D.C. "
         "today. President Ada is missing and believed to be among the tens of thousands of U.S. citizens killed "
         "in the attack.",
         "", "rmapicon.cmp", SCREEN_GAME_OVER, true},
        // The player's own exit: -1, and the exit control leads back to the
        // system sector, where the world goes on.
        {"the player's exit", MODE_SIMULATOR, nullptr, kJumpSystem + kSystemExit + Idle(20000), -1,
         "Your Presidency is terminated temporarily, \nat your decision.\nReturn at your leisure.", "", "outro.cmp",
         SCREEN_SYSTEM_MENU},
    };
}

const TEnd* g_end = nullptr;

// The outro's music from its start to the game-over menu: how long it took
// and the master volume's lowest point meanwhile.
struct TOutroWatch {
    bool Started = false, AtMenu = false;
    uint32_t Start = 0, Menu = 0;
    int32_t Volume = 0, Lowest = 0;
} g_outro;
void WatchOutro()
{
    TOutroWatch& w = g_outro;
    if (!w.Started) {
        if (!SOSUI_Stream.Playing || std::strcmp(MUSIC_LastFile, "outro.cmp") != 0) return;
        w.Started = true;
        w.Start = SOSClock;
        w.Volume = w.Lowest = DBASE_MasterVolume;
    }
    if (w.AtMenu) return;
    w.Lowest = std::min(w.Lowest, DBASE_MasterVolume);
    if (GameState.ScreenCode == SCREEN_GAME_OVER) {
        w.AtMenu = true;
        w.Menu = SOSClock;
    }
}

void EndChild(const TEnd& end)
{
    BeginGame(0, end.Mode);
    ToWorldView();
    g_end = &end;
    gamerun::Row("before").Set("screen", GameState.ScreenCode);
    g_outro = TOutroWatch{};
    Plat_AddPollHook(WatchOutro);
    RunScript(end.Input, [] {
        if (g_end->Setup) g_end->Setup();
    });
    Plat_RemovePollHook(WatchOutro);
    gamerun::Row("end")
        .Set("reason", GAME_EndReason)
        .Set("last panel", CIN_LastPanelLines[0])
        .Set("sound 1", GameState.MAP_SoundSlots[0])
        .Set("sound 2", GameState.MAP_SoundSlots[1]);
    gamerun::Row("outro")
        .Set("took", g_outro.AtMenu ? std::to_string(g_outro.Menu - g_outro.Start) : "no menu")
        .Set("fade", FadeSteps * GameConfig.FadeDelayTicks)
        .Set("volume", g_outro.Lowest == g_outro.Volume ? "kept" : "lowered");
    const std::string text = EndTextShown(end.Text, end.AccountAt54);
    int buttons = 0;
    for (int i = 0; i < 5; ++i) {
        // Live: normal, or lit under the pointer.
        const int state = GetControlState(&GAMEOVER_Buttons[i]->Head);
        buttons += (state == CS_NORMAL || state == CS_HOVER) &&
                   Shows(159, presidencyplay::kMenuY[i] + 8, presidencyplay::kMenuLabels[i], 50, MW_ALIGN_LEFT,
                         MW_ALIGN_BOTTOM);
    }
    const bool outroDir = std::string(MUSIC_LastDir) == GameConfig.OutroDir;
    std::string icon = CurFlic && CurFlic->Name ? CurFlic->Name : "none";
    icon = icon.substr(icon.find_last_of('\\') + 1);
    // The palette shows the text's colour: not a black screen.
    const TMwPaletteEntry& c = MW_Palette[50];
    gamerun::Row("menu")
        .Set("screen", GameState.ScreenCode)
        .Set("text", text)
        .Set("lit", c.red + c.green + c.blue > 0)
        .Set("buttons", buttons)
        .Set("music", MUSIC_LastFile)
        .Set("its folder", std::string(end.Music) == "outro.cmp" ? outroDir : !outroDir)
        .Set("playing", SOSUI_Stream.Playing)
        .Set("icon", icon)
        .Set("icon running", CurFlic ? int(CurFlic->IsPlaying) : 0)
        .Set("icon at", CurFlic ? std::to_string(CurFlic->X) + "," + std::to_string(CurFlic->Y) : "")
        .Set("pointer", PointerSeen())
        .Set("at", PointerText());
    RunScript(kSectorExit);
    gamerun::Row("exit").Set("screen", GameState.ScreenCode);
}


// ---- "Load New World" --------------------------------------------------------

// The U.S. Ethic and Ambition of scenario 0 in the game directory, which
// every new world is made from.
void SetScenarioUS(const fs::path& numbers, float ethic, float ambition)
{
    std::fstream f(numbers, std::ios::in | std::ios::out | std::ios::binary);
    uint8_t b[NUMBERS_REC_BYTES];
    f.seekg(US_COUNTRY * NUMBERS_REC_BYTES);
    f.read(reinterpret_cast<char*>(b), sizeof b);
    TCountryNumbers n;
    DecodeCountryNumbers(b, &n);
    n.Ethic = ethic;
    n.Ambition = ambition;
    EncodeCountryNumbers(&n, b);
    f.seekp(US_COUNTRY * NUMBERS_REC_BYTES);
    f.write(reinterpret_cast<const char*>(b), sizeof b);
}

// The presidency ended by the player's own exit, then the Presidential
// Profile's start column read off the screen: the Ethic and Ambition rows
// (y 78 and 88 in the window at (50, 130), whose texts stand one pixel in
// from its corner) right-aligned at x 340 in colour 20; the window closed
// again.
gamerun::TFields EndAndReadProfile()
{
    ToWorldView();
    RunScript(kJumpSystem + kSystemExit + Idle(3000));
    RunScript(ClickThenWait(139, 214, 2000)); // "Summary of Your Presidential Profile"
    gamerun::TFields out = {{"ethic", ShownPercent(391, 209, 20)}, {"ambition", ShownPercent(391, 219, 20)}};
    RunScript(ClickThenWait(92, 320, 2000)); // its close button (14, 178)
    return out;
}

gamerun::TFields WorldState()
{
    return {{"screen", GameState.ScreenCode}, {"mode", GameState.GameMode},  {"advisors", ADV_Active},
            {"traitor", VRELL_State.Active},  {"phase", VRELL_State.Phase}, {"film", START_EntryFilmPlayed}};
}

struct TNewWorld {
    const char* Name;
    int Button;            // the window's mode button
    float Ethic, Ambition; // the scenario's U.S. numbers
    const char* World;     // what WorldState gives
    const char* Profile;   // the start column's Ethic and Ambition
};

// Each row's numbers differ from the row before and Ethic from Ambition, so
// that a profile of another world or a swapped pair shows. Percentages are
// trunc-free "%.0f": n / 6 x 100.
const std::vector<TNewWorld>& NewWorlds()
{
    static const std::vector<TNewWorld> rows = {
        // The Gambit from the menu starts at level one although level three
        // was played: phase 1, and its entry film.
        {"Gambit", 0, 3.0f, 4.2f, "screen=200|mode=3|advisors=1|traitor=1|phase=1|film=1",
         "ethic=50|ambition=70"}, // 3/6, 4.2/6
        {"Cabinet Wars", 1, 5.4f, 0.6f, "screen=200|mode=2|advisors=1|traitor=0|phase=1|film=1",
         "ethic=90|ambition=10"}, // 5.4/6, 0.6/6
        {"Presidential Simulator", 2, 1.2f, 3.3f, "screen=200|mode=1|advisors=0|traitor=0|phase=1|film=1",
         "ethic=20|ambition=55"},
    };
    return rows;
}

void NewWorldChild()
{
    // The first presidency: the Gambit at level three, from the level window
    // of a player with every level open (its third button, y 110 + 14 of the
    // window at (100, 200)).
    BeginGame(PLAYER_LEVEL2_OPEN | PLAYER_LEVEL3_OPEN, MODE_GAMBIT, QuickClick(128, 324) + Wait(1000));
    gamerun::Row("first").Set(WorldState());
    gamerun::Row("first profile").Set(EndAndReadProfile());
    for (const TNewWorld& w : NewWorlds()) {
        SetScenarioUS("numbers.S0", w.Ethic, w.Ambition);
        // "Load New World" (y 320), then the mode's button in its window at
        // (50, 150): (14, 36 + 33 i), 29 x 28.
        RunScript(ClickThenWait(139, 334, 2000) + ClickThenWait(78, 200 + 33 * w.Button, 30000));
        gamerun::Row(w.Name).Set(WorldState());
        gamerun::Row(std::string(w.Name) + " profile").Set(EndAndReadProfile());
    }
}

// ---- the traitor levels' scenes ------------------------------------------------

// A text of a panel watched while scenes play: on how many panels it came
// up on screen (centred at x 508 in colour 253). A panel is told from the
// next by its picture below the text box (x 392..627, y 150..165), which
// each panel keeps while it plays: two panels in turn with the same line
// redraw it over each other with no frame between.
struct TWatch {
    const char* Text = nullptr;
    int Y = 0;
    std::set<uint64_t> Panels;
};
TWatch g_watch;
void WatchPanel()
{
    if (!g_watch.Text || !Shows(508, g_watch.Y, g_watch.Text, 253, MW_ALIGN_CENTER, MW_ALIGN_TOP)) return;
    uint64_t h = 1469598103934665603ull;
    for (int y = 150; y < 166; ++y)
        for (int x = 392; x < 628; ++x) h = (h ^ MW_ScreenPixels[y * MW_SCREEN_W + x]) * 1099511628211ull;
    g_watch.Panels.insert(h);
}
void Watch(const char* text, int y) { g_watch = TWatch{text, y, {}}; }
int Seen() { return int(g_watch.Panels.size()); }
struct TScene {
    const char* Name;
    void (*Play)(uint8_t returnToGame);
    const char* Text; // a line of its panels
    int Y;
    int Panels;       // how many panels show it
};

const std::vector<TScene>& Scenes()
{
    static const std::vector<TScene> rows = {
        {"tracer", TracerIntro, "Tracer", 90, 1},                 // "Code Name:", "Tracer" (y 70, 90)
        {"level one", LevelOneDoneCinematic, "KORVA", 110, 2},    // the level-two code on two panels
        {"level two", LevelTwoDoneCinematic, "TELMISH", 110, 1},  // the level-three code once
        {"level three", LevelThreeDoneCinematic, "TERMINATED", 100, 3},
    };
    return rows;
}

void ScenesChild()
{
    Plat_AddPollHook(WatchPanel);
    // A Gambit begun at level two: the level-one scene plays as the world
    // starts.
    Watch("KORVA", 110);
    BeginGame(PLAYER_LEVEL2_OPEN, MODE_GAMBIT, QuickClick(128, 290) + Wait(1000));
    gamerun::Row("start").Set("panels", Seen()).Set("phase", VRELL_State.Phase);
    Plat_RemovePollHook(WatchPanel); // the watch keeps the game from resting
    ToWorldView();
    for (const TScene& s : Scenes()) {
        RunScript(Move(530, 380) + Idle(1000));
        static uint8_t screen[MW_SCREEN_W * MW_SCREEN_H];
        std::memcpy(screen, MW_ScreenPixels, sizeof screen);
        TMwPaletteEntry palette[256];
        std::memcpy(palette, MW_Palette, sizeof palette);
        Watch(s.Text, s.Y);
        Plat_AddPollHook(WatchPanel);
        s.Play(1);
        Plat_RemovePollHook(WatchPanel);
        g_watch.Text = nullptr;
        gamerun::Row(s.Name)
            .Set("panels", Seen())
            .Set("screen", std::memcmp(screen, MW_ScreenPixels, sizeof screen) == 0 ? "restored" : "changed")
            .Set("palette", std::memcmp(palette, MW_Palette, sizeof palette) == 0 ? "restored" : "changed")
            .Set("at", PointerText())
            .Set("on", GameState.ScreenCode);
    }
}

class PresidencyEnds : public gamerun::InstalledGameTest {};

} // namespace

// Every end reaches the game-over menu (1000) with its reason and its text
// from the menu's table, the outro's music (outro.cmp from the outro folder)
// playing, the five buttons and their labels, the exit icon "sys_exit.flc"
// running at (587, 434), and the pointer shown on the Summary button (x 125
// + 14, y 200 + 14); the exit control leads back to the system sector only
// after the player's own exit.
TEST_F(PresidencyEnds, EachEndReachesTheGameOverMenuWithItsReason)
{
    for (const TEnd& end : Ends()) {
        SCOPED_TRACE(end.Name);
        const gamerun::TReport rep = game_.Run([&] { EndChild(end); });
        EXPECT_ROW(rep, "before", {{"screen", int(SCREEN_WORLD_VIEW)}});
        // The screen under the scene (the maps, or the war room for a
        // surrender) closed before the menu: its two crossing sounds freed.
        EXPECT_ROW(rep, "end",
                   {{"reason", end.Reason}, {"last panel", end.LastPanel}, {"sound 1", 255}, {"sound 2", 255}});
        EXPECT_ROW(rep, "menu",
                   {{"screen", int(SCREEN_GAME_OVER)},
                    {"text", "shown"},
                    {"lit", 1},
                    {"buttons", 5},
                    {"music", end.Music},
                    {"its folder", 1},
                    {"playing", 1},
                    {"icon", "sys_exit.flc"},
                    {"icon running", 1},
                    {"icon at", "587,434"},
                    {"pointer", "drawn"},
                    {"at", "139,214"}});
        EXPECT_ROW(rep, "exit", {{"screen", end.AfterExit}});
        // After an end's scenes the outro's music, just started, fades out on
        // its own over a second (20 steps of 50 ms) before the screen's
        // fade, the master volume left alone; the menu then starts it again.
        // The player's own exit leaves by its own way; the nuclear strike
        // starts no outro.
        if (end.AfterExit == SCREEN_GAME_OVER && std::string(end.Music) == "outro.cmp") {
            EXPECT_GE(rep.Number("outro", "took"), 950 + rep.Number("outro", "fade"))
                << "took " << rep("outro", "took") << ", fade " << rep("outro", "fade");
            EXPECT_ROW(rep, "outro", "volume=kept");
        }
    }
}

// From the game-over menu "Load New World" starts each mode, the Gambit
// always at level one; the new presidency's profile starts from the new
// world's U.S. numbers: Ethic / 6 x 100 and Ambition / 6 x 100.
TEST_F(PresidencyEnds, LoadNewWorldStartsEachModeWithItsOwnStart)
{
    SetScenarioUS(game_.Dir / "numbers.S0", 4.5f, 1.5f);
    const gamerun::TReport rep = game_.Run(NewWorldChild);
    // Level three from the start menu: phase 3, no entry film.
    EXPECT_ROW(rep, "first", "screen=200|mode=3|advisors=1|traitor=1|phase=3|film=0");
    EXPECT_ROW(rep, "first profile", "ethic=75|ambition=25"); // 4.5 / 6, 1.5 / 6
    for (const TNewWorld& w : NewWorlds()) {
        EXPECT_ROW(rep, w.Name, w.World);
        EXPECT_ROW(rep, std::string(w.Name) + " profile", w.Profile);
    }
}

// The traitor's level scenes show their access codes on their panels, and
// each gives the game back as it found it: the screen and palette restored,
// the pointer moved to (320, 240) (on the world's map, where the crosshair
// stands for it).
TEST_F(PresidencyEnds, TheTraitorsScenesShowTheirCodesAndGiveTheGameBack)
{
    const gamerun::TReport rep = game_.Run(ScenesChild);
    EXPECT_ROW(rep, "start", {{"panels", 2}, {"phase", 2}}); // KORVA on two panels as level two begins
    for (const TScene& s : Scenes())
        EXPECT_ROW(rep, s.Name,
                   {{"panels", s.Panels}, {"screen", "restored"}, {"palette", "restored"}, {"at", "320,240"},
                    {"on", 201}});
}
