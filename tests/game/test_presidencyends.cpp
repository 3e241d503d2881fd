// The ways a presidency ends, each reached the way the game reaches it: the
// installed game started in a child, a new world from the start menu, the
// world set up so that the game's own code (the calendar, the unrest and
// covert executors, the war room's orders, the traitor, the system menu)
// calls the real scene through its wired hooks, the scene played on the
// headless backend, and what the player then sees read off the screen: the
// end text, the game-over menu, its music, its exit icon and the pointer.
// Then the game-over menu's "Load New World" in each mode with the profile
// of the new presidency, and the traitor levels' scenes with their access
// codes on their panels.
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
#include "advisors/interrupts.h"
#include "engine/INIT.h"
#include "engine/INTRFAC5.h"
#include "engine/READFLC.h"
#include "engine/TEXTBOX.h"
#include "engine/VEXILGUI.h"
#include "engine/gameconfig.h"
#include "engine/rleimage.h"
#include "engine/sosui.h"
#include "engine/stream.h"
#include "game/ENTRANC1.h"
#include "game/NIMBRA.h"
#include "game/SYSTEM1.h"
#include "game/game_play.h"
#include "game/game_run.h"
#include "game/gameover.h"
#include "game/opening.h"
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
#include "sim/savedworld.h"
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

constexpr int16_t GERMANY = 58;

// The start menu's buttons (x 150, 29 x 28): the middles of the Gambit's
// and the Presidential Simulator's.
constexpr int kGambitY = 114, kSimulatorY = 194;

const std::string kEnterDoor = ClickThenWait(320, 290, 9000);
const std::string kJumpSystem = ClickThenWait(574, 106, 8000);
const std::string kJumpWarRoom = ClickThenWait(538, 86, 8000);
// The system menu's "Exit VexilVrell" (x 150, y 300).
const std::string kSystemExit = ClickThenWait(164, 314, 20000);
// The sector exit control (587, 434, 48 x 40).
const std::string kSectorExit = ClickThenWait(611, 454, 9000);

// ---- what the screen shows ---------------------------------------------------

// Whether the screen shows the text as the game draws it there, and
// nothing else in its colour beside it: within the text's cell, widened by
// four pixels each side, the pixels of that colour are those the text
// draws on a blank field.
bool Shows(int x, int y, const std::string& text, int colour, int alignH, int alignV)
{
    TMwPortState port;
    MW_SavePortState(&port);
    MW_SetPort(nullptr);
    MW_ClipRect(nullptr);
    const int w = MW_StringWidth(text.c_str()), h = MW_FontHeight();
    const int cellLeft = alignH == MW_ALIGN_LEFT ? x : alignH == MW_ALIGN_CENTER ? x - w / 2 : x - w;
    const int left = std::max(0, cellLeft - 4), right = std::min(MW_SCREEN_W, cellLeft + w + 4);
    const int top = std::max(0, alignV == MW_ALIGN_TOP ? y : y - h + 1), bottom = std::min(MW_SCREEN_H, top + h);
    std::vector<uint8_t> saved;
    std::vector<bool> shown, drawn;
    for (int py = top; py < bottom; ++py)
        for (int px = left; px < right; ++px) {
            uint8_t& p = MW_ScreenPixels[py * MW_SCREEN_W + px];
            saved.push_back(p);
            shown.push_back(p == colour);
            p = uint8_t(colour + 1);
        }
    MW_TextAlign(alignH, alignV);
    MW_FillPattern(MW_PATTERN_CLEAR);
    MW_PenColor(colour);
    MW_MoveTo(x, y);
    MW_DrawString(text.c_str());
    size_t i = 0;
    for (int py = top; py < bottom; ++py)
        for (int px = left; px < right; ++px, ++i) {
            uint8_t& p = MW_ScreenPixels[py * MW_SCREEN_W + px];
            drawn.push_back(p == colour);
            p = saved[i];
        }
    MW_RestorePortState(&port);
    return shown == drawn && std::find(drawn.begin(), drawn.end(), true) != drawn.end();
}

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

// ---- the child's game --------------------------------------------------------

// The game started as a player starts it: login as "Ada" (a history with
// the flags), the start menu's button at y, then `after` (the level
// window's button); the new world's hub at the end. A run that hangs ends
// 900 s of game time after its script.
void BeginGame(uint8_t playerFlags, int menuY, const std::string& after = "")
{
    std::remove("PREZLOG.FIL");
    if (playerFlags) {
        TPlayerHistory p{};
        std::strcpy(p.Name, "Ada");
        p.Flags = playerFlags;
        AddPlayerHistory(&p);
    }
    gameplay::StartAsPlayer(0, {"/s"}, 900);
    RunScript(QuickClick(164, menuY) + Wait(1000) + after + Idle(20000));
}

// The maps door entered: the world view. The Clock option off, so that no
// world event's message waits for a click meant for a button; a row that
// needs the calendar turns it on.
void ToWorldView()
{
    RunScript(kEnterDoor);
    GameState.ClockOn = 0;
}

uint32_t Now() { return uint32_t(GAME_EPOCH + GameState.GameSeconds); }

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

// Germany's covert operation against the U.S. as a traitor's case carries
// it: the case's probability of 1.0 raises the chance to 100.
void CovertAgainstTheUS(int16_t code)
{
    GameState.MessageSeconds = 5;
    uint8_t who[3] = {255, 255, 255};
    ExecuteCovertEvent(Now(), -1, GameState.NextEventId, 1.0, who, 0, GERMANY, US_COUNTRY, code, 0, 0, 0);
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

// The Surrender button (the third order, x 205, y 440).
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
    int MenuY;              // the mode the world is started in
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
        {"lost election", kSimulatorY, [] { worldsetup::ElectionEve(30.0f); }, Idle(200000), 2001,
         "President Ada has failed to be reelected.", "Prepare for escort"},
        // Popularity 0 and a U.S. ethic of 3: the daily watch ends the
        // presidency on 99 draws in 100, and 3 x 15 + 0 + 5 = 50 is never
        // below the draw of 1..50: removal, 2000.
        {"removal by the popularity watch", kSimulatorY,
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
        {"assassination by the popularity watch", kSimulatorY,
         [] {
             GameState.Popularity = 0.0f;
             CUR_USSummary->Ethic = 1.0f;
             SeedTheWatch(20.0);
             WatchPopularity();
         },
         Idle(200000), 162, kKilledAtHome, ""},
        {"removal by unrest", kSimulatorY, [] { UnrestUntilTheEnd(9); }, Idle(200000), 2000, kImpeached, kRemoved},
        {"assassination by unrest", kSimulatorY, [] { UnrestUntilTheEnd(10); }, Idle(200000), 162, kKilledAtHome,
         ""},
        // A successful coup against the U.S. removes the President; the
        // player cuts the scene short with a key before its first panel.
        {"a coup, the scene skipped", kSimulatorY, [] { CovertAgainstTheUS(ACT_COUP); },
         Wait(1500) + Key("Esc") + Idle(200000), 2000, kImpeached, ""},
        // The assassins' country is the reason: Germany, 58.
        {"assassination by another country", kSimulatorY, [] { CovertAgainstTheUS(ACT_ASSASSINATE_LEADER); },
         Idle(200000), GERMANY,
         "President Ada has been assassinated by a Germany hit squad. Suspects are still at large.", ""},
        // Surrendering the U.S. itself: a draw of 0..99 up to 74 removes the
        // President, above it he is killed at home (162).
        {"surrender in the war room, removed", kSimulatorY, [] { WarAtHome(false); }, kSurrender, 2000, kImpeached,
         kRemoved},
        {"surrender in the war room, assassinated", kSimulatorY, [] { WarAtHome(true); }, kSurrender, 162,
         kKilledAtHome, ""},
        // The traitor's own attempt with a chance of 1.0 always succeeds:
        // 2666.
        {"the traitor's assassination", kGambitY, [] { AttemptAssassination(1.0, TraitorProfile()->ID); },
         Idle(200000), 2666,
         "President Ada has been assassinated by the terrorist known as the \"VexilVrell\". The suspect is still "
         "at large.",
         ""},
        // The attacking country + 500: 37 + 500. No scene of this ending
        // starts music: the menu restarts the map's.
        {"the traitor's nuclear strike", kGambitY, [] { NukeUnitedStates(-1, 0, 1.0, 0, -1, 37, 0); },
         Idle(200000), 537,
         "President Ada is dead.\nA single multi-warhead nuclear device was detonated over Washington, D.C. "
         "today. President Ada is missing and believed to be among the tens of thousands of U.S. citizens killed "
         "in the attack.",
         "", "rmapicon.cmp", SCREEN_GAME_OVER, true},
        // The player's own exit: -1, and the exit control leads back to the
        // system sector, where the world goes on.
        {"the player's exit", kSimulatorY, nullptr, kJumpSystem + kSystemExit + Idle(20000), -1,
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
    BeginGame(0, end.MenuY);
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
    static const char* const labels[5] = {"Summary of Your Presidential Profile",
                                          "Auto Save (Restore to Last Month in Office)", "Load New World",
                                          "Load a Saved World", "Exit VexilVrell"};
    static const int labelY[5] = {208, 288, 328, 368, 408}; // the buttons' y + 8, at x 159
    for (int i = 0; i < 5; ++i) {
        const int y = labelY[i];
        // Live: normal, or lit under the pointer.
        const int state = GetControlState(&GAMEOVER_Buttons[i]->Head);
        buttons += (state == CS_NORMAL || state == CS_HOVER) &&
                   Shows(159, y, labels[i], 50, MW_ALIGN_LEFT, MW_ALIGN_BOTTOM);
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
    BeginGame(PLAYER_LEVEL2_OPEN | PLAYER_LEVEL3_OPEN, kGambitY, QuickClick(128, 324) + Wait(1000));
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

// ---- the game-over menu's own screens --------------------------------------------

constexpr int kCabinetWarsY = 154;

// The menu's five buttons (x 125, 29 x 28) and their labels, bottom-aligned
// at x 159 and the button's y + 8.
const int kMenuY[5] = {200, 280, 320, 360, 400};
const char* const kMenuLabels[5] = {"Summary of Your Presidential Profile",
                                    "Auto Save (Restore to Last Month in Office)", "Load New World",
                                    "Load a Saved World", "Exit VexilVrell"};

// The sector exit's icon, which runs on: 48 x 40 at (587, 434).
bool InIcon(int x, int y) { return x >= 587 && x < 635 && y >= 434 && y < 474; }

// Lit pixels below the panel (y 108 on) that belong to nothing of the menu:
// its buttons, its labels' cells, the exit icon.
int StrayBelowPanel()
{
    TMwPortState port;
    MW_SavePortState(&port);
    MW_SetPort(nullptr);
    const int h = MW_FontHeight();
    int width[5];
    for (int i = 0; i < 5; ++i) width[i] = MW_StringWidth(kMenuLabels[i]);
    MW_RestorePortState(&port);
    int n = 0;
    for (int y = 108; y < MW_SCREEN_H; ++y)
        for (int x = 0; x < MW_SCREEN_W; ++x) {
            if (MW_ScreenPixels[y * MW_SCREEN_W + x] == 0 || InIcon(x, y)) continue;
            bool menu = false;
            for (int i = 0; i < 5 && !menu; ++i) {
                const int top = kMenuY[i];
                menu = (x >= 125 && x < 154 && y >= top && y < top + 28) ||
                       (x >= 159 && x < 159 + width[i] && y > top + 8 - h && y <= top + 8);
            }
            n += !menu;
        }
    return n;
}

// How many of the five labels the menu shows in the colour.
int LabelsShown(int colour)
{
    int n = 0;
    for (int i = 0; i < 5; ++i) n += Shows(159, kMenuY[i] + 8, kMenuLabels[i], colour, MW_ALIGN_LEFT, MW_ALIGN_BOTTOM);
    return n;
}

// The screen as the player sees it, the running exit icon left out.
std::vector<uint8_t> Screen()
{
    std::vector<uint8_t> s(MW_ScreenPixels, MW_ScreenPixels + MW_SCREEN_W * MW_SCREEN_H);
    for (int y = 434; y < 474; ++y)
        for (int x = 587; x < 635; ++x) s[y * MW_SCREEN_W + x] = 0;
    return s;
}
int Changed(const std::vector<uint8_t>& before)
{
    const std::vector<uint8_t> now = Screen();
    int n = 0;
    for (size_t i = 0; i < now.size(); ++i) n += now[i] != before[i];
    return n;
}

// Whether the picture stands on the screen with its corner at (x, y): drawn
// there again it changes no pixel.
bool Pictured(const TRleImage* image, int x, int y)
{
    if (!image) return false;
    static uint8_t before[MW_SCREEN_W * MW_SCREEN_H];
    std::memcpy(before, MW_ScreenPixels, sizeof before);
    TMwPortState port;
    MW_SavePortState(&port);
    MW_SetPort(nullptr);
    MW_ClipRect(nullptr);
    DrawRleImage(image, x, y);
    const bool same = std::memcmp(before, MW_ScreenPixels, sizeof before) == 0;
    std::memcpy(MW_ScreenPixels, before, sizeof before);
    MW_RestorePortState(&port);
    return same;
}

// A window's frame read inwards from its edge at (x, y), a pixel a step of
// (dx, dy): the outer, the two middle and the inner line, then the inside.
gamerun::TFields Frame(int x, int y, int dx, int dy)
{
    static const char* const lines[5] = {"outer", "middle 1", "middle 2", "inner", "inside"};
    gamerun::TFields f;
    for (int i = 0; i < 5; ++i) f.emplace_back(lines[i], MW_ScreenPixels[(y + i * dy) * MW_SCREEN_W + x + i * dx]);
    return f;
}

// The pixels of the colour on row y between x 40 and 600: "first-last", or
// "broken" when they do not run unbroken, "none" when there are none.
std::string Run(int y, int colour)
{
    int first = -1, last = -1, n = 0;
    for (int x = 40; x < 600; ++x)
        if (MW_ScreenPixels[y * MW_SCREEN_W + x] == colour) {
            if (first < 0) first = x;
            last = x;
            ++n;
        }
    if (first < 0) return "none";
    if (n != last - first + 1) return "broken";
    return std::to_string(first) + "-" + std::to_string(last);
}

// Pixels of the colour in the rectangle.
int Ink(int x0, int y0, int x1, int y1, int colour)
{
    int n = 0;
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x) n += MW_ScreenPixels[y * MW_SCREEN_W + x] == colour;
    return n;
}

void MoveTo(int x, int y) { RunScript(Move(x, y) + Idle(400)); }

// Where the pointer can go: sent to the screen's two corners.
gamerun::TFields Corners()
{
    MoveTo(0, 0);
    const std::string a = PointerText();
    MoveTo(639, 479);
    return {{"top left", a}, {"bottom right", PointerText()}};
}

std::string Bit(bool b) { return b ? "1" : "0"; }

// The palette's brightness each time it changes while watched.
struct TPaletteWatch {
    bool On = false;
    std::vector<long> Sums;
    int ShownWhileFalling = 0; // darker steps seen with the pointer shown
} g_palette;
long PaletteSum()
{
    long s = 0;
    for (const TMwPaletteEntry& e : MW_Palette) s += e.red + e.green + e.blue;
    return s;
}
void WatchPalette()
{
    if (!g_palette.On) return;
    const long s = PaletteSum();
    if (g_palette.Sums.empty() || g_palette.Sums.back() != s) {
        if (!g_palette.Sums.empty() && s < g_palette.Sums.back() && MW_CursorLevel() >= 0) ++g_palette.ShownWhileFalling;
        g_palette.Sums.push_back(s);
    }
}
void StartPaletteWatch()
{
    g_palette = TPaletteWatch{};
    g_palette.On = true;
    Plat_AddPollHook(WatchPalette);
}
void StopPaletteWatch()
{
    Plat_RemovePollHook(WatchPalette);
    g_palette.On = false;
}
// The palette's course after it was last black: its changes to the end,
// and whether each brightened it.
gamerun::TFields Rise()
{
    const std::vector<long>& s = g_palette.Sums;
    size_t black = s.size();
    for (size_t i = 0; i < s.size(); ++i)
        if (s[i] == 0) black = i;
    if (black == s.size()) return {{"black", false}};
    bool rising = true;
    for (size_t i = black + 1; i < s.size(); ++i) rising = rising && s[i] > s[i - 1];
    return {{"black", true}, {"steps", s.size() - 1 - black}, {"rising", rising}};
}
// Its course from the first change watched on: its changes, whether each
// darkened it, and whether it ended black.
gamerun::TFields Fall()
{
    const std::vector<long>& s = g_palette.Sums;
    bool falling = true;
    for (size_t i = 1; i < s.size(); ++i) falling = falling && s[i] < s[i - 1];
    return {{"steps", s.empty() ? 0 : s.size() - 1}, {"falling", falling}, {"black", !s.empty() && s.back() == 0}};
}

// The failed autosave's message as it is up: its text at the window's
// corner + 14 in colour 4, the window's left edge, the Auto Save button.
// "A game has not yet been Auto Saved." is 35 characters: a window of 35 x 8
// + 28 by 1 x 10 + 28, centred: (166, 221), 308 x 38.
struct TMessageWatch {
    bool Seen = false;
    gamerun::TFields Frame;
    bool Pressed = false;
} g_message;
void WatchMessage()
{
    if (g_message.Seen ||
        !Shows(180, 235, "A game has not yet been Auto Saved.", 4, MW_ALIGN_LEFT, MW_ALIGN_TOP))
        return;
    g_message.Seen = true;
    g_message.Frame = Frame(166, 240, 1, 0);
    g_message.Pressed = Pictured(GAMEOVER_Buttons[1]->SelectedImage, 125, 280);
}

// The world the Presidential Profile is read from: today's U.S. with Ethic
// 3 and Ambition 2, Quality of Life 0.734 and LER 0.613, popularity 62.4,
// the world's Quality of Life 0.87 and peace level 4.7, 1,000 days played;
// the presidency begun with Ethic 4.5, Ambition 1.2, popularity 47, LER
// 0.55, Quality of Life 0.401, the world's 0.62 and peace level 2.9.
void SetProfileWorld()
{
    uint8_t b[COUNTRY_REC_BYTES];
    TCountryNumbers n;
    ReadDataRecord(NUMBERS_FILE, b, US_COUNTRY);
    DecodeCountryNumbers(b, &n);
    n.Ethic = 3.0f;
    n.Ambition = 2.0f;
    EncodeCountryNumbers(&n, b);
    WriteDataRecord(NUMBERS_FILE, b, US_COUNTRY);
    TCountryRecord c;
    ReadDataRecord(COUNTRY_FILE, b, US_COUNTRY);
    DecodeCountryRecord(b, &c);
    c.QualityOfLife = 0.734;
    EncodeCountryRecord(&c, b);
    WriteDataRecord(COUNTRY_FILE, b, US_COUNTRY);
    TWorldRecord w;
    DecodeWorldRecord(WORLD_Record, &w);
    w.WorldQualityOfLife = 0.87;
    w.WorldPeaceLevel = 4.7f;
    EncodeWorldRecord(&w, WORLD_Record);
    CUR_USSummary->LER = 0.613;
    GameState.Popularity = 62.4f;
    GameState.GameSeconds = 1000 * 86400;
    PresidencyStart = TPresidencyStart{4.5f, 1.2f, 47.0f, 0.55f, 0.401, 0.62, 2.9f};
}

struct TProfileLine {
    const char* Label;
    int Y;                   // in the window
    const char *Start, *Now; // null: none drawn
};
// Values "%.0f%%" of the figures above; the window at (50, 130) writes a
// text at its x + 1, y + 1.
const std::vector<TProfileLine>& ProfileLines()
{
    static const std::vector<TProfileLine> rows = {
        {"Popularity", 58, "47%", "62%"},
        {"LER", 68, "55%", "61%"},                      // 0.55, 0.613 x 100
        {"Ethic", 78, "75%", "50%"},                    // 4.5 / 6, 3 / 6 x 100
        {"Ambition", 88, "20%", "33%"},                 // 1.2 / 6, 2 / 6 x 100
        {"Number of Terms", 108, "1", nullptr},         // ceil(86,400,000 / 31,449,600 x 0.25)
        {"U.S. Quality of Life", 128, "40%", "73%"},    // 0.401, 0.734 x 100
        {"World Quality of Life", 138, "62%", "87%"},   // 0.62, 0.87 x 100
        {"Global Peace/War Level:", 158, "Hot War", "Cold Peace"}, // levels 2 and 4
    };
    return rows;
}

const std::string kJumpMaps = ClickThenWait(574, 24, 8000);

// Germany's hit squad on the U.S. while an advisor calls (the maps show the
// call buttons), the clock standing.
void Killed()
{
    GameState.ClockOn = 0;
    SignalAdvisorInterrupt(0, 20, 300, 100);
    RunScript(Idle(200000), [] { CovertAgainstTheUS(ACT_ASSASSINATE_LEADER); });
}

// The menu as ShowGameOver draws it: stray pixels below the panel, the
// labels shown in the colour, the five buttons' pictures at their places
// (lit under the pointer).
gamerun::TFields MenuDrawn(int colour)
{
    int x = 0, y = 0, b = 0;
    MW_ReadMouse(&x, &y, &b);
    std::string drawn;
    for (int i = 0; i < 5; ++i) {
        const bool lit = x >= 125 && x < 154 && y >= kMenuY[i] && y < kMenuY[i] + 28;
        drawn += Bit(Pictured(lit ? GAMEOVER_Buttons[i]->HoverImage : GAMEOVER_Buttons[i]->NormalImage, 125, kMenuY[i]));
    }
    return {{"stray", StrayBelowPanel()}, {"labels", LabelsShown(colour)}, {"buttons", drawn}};
}

void MenuChild()
{
    // Cabinet Wars, so that an advisor can be calling as the presidency
    // ends; messages up for two seconds.
    BeginGame(0, kCabinetWarsY);
    ToWorldView();
    GameState.MessageSeconds = 2;
    SignalAdvisorInterrupt(0, 20, 300, 100);

    // The player's own exit from the system menu, then the menu as it comes:
    // the sound falls with the picture and is back for the outro's music.
    RunScript(kJumpSystem);
    SetMasterVolume(0x6000);
    StartPaletteWatch();
    RunScript(kSystemExit + Idle(3000));
    StopPaletteWatch();
    gamerun::Row("reached")
        .Set("screen", GameState.ScreenCode)
        .Set("reason", GAME_EndReason)
        .Set("volume", DBASE_MasterVolume);
    gamerun::Row("fade in").Set(Rise()).Set("pointer while falling", g_palette.ShownWhileFalling);
    gamerun::Row("menu")
        .Set(MenuDrawn(50))
        .Set("at", PointerText())
        .Set("pointer", PointerSeen())
        .Set("text ground", MW_GetPort()->FillPattern == MW_PATTERN_SOLID ? "solid" : "clear");
    std::vector<uint8_t> still = Screen();
    RunScript(Idle(3000));
    gamerun::Row("menu later").Set("changed", Changed(still));

    // The Presidential Profile first, as the end's text left the drawing
    // (centred), then "Load New World" as the profile left it (its figures
    // right-aligned): each window sets its own alignment.
    // The Presidential Profile: its window at (50, 130), 540 x 217.
    const int64_t played = GameState.GameSeconds;
    SetProfileWorld();
    MoveTo(139, 214);
    std::vector<uint8_t> menu = Screen();
    RunScript(ClickThenWait(139, 214, 2000));
    gamerun::Row("profile")
        .Set(Frame(300, 130, 0, 1))
        .Set("title", Shows(65, 145, "Presidential Profile", 20, MW_ALIGN_LEFT, MW_ALIGN_TOP))
        .Set("title line", Run(155, 4))
        .Set("column line", Run(177, 4))
        .Set("start date", Shows(391, 167, "Fri Jan 1 1993", 20, MW_ALIGN_RIGHT, MW_ALIGN_TOP))
        .Set("date now", Shows(551, 167, "Thu Sep 28 1995", 20, MW_ALIGN_RIGHT, MW_ALIGN_TOP))
        .Set("close", Pictured(GAMEOVER_ProfileClose->HoverImage, 64, 308))
        .Set("at", PointerText())
        .Set("pointer", PointerSeen());
    for (const TProfileLine& p : ProfileLines()) {
        const int y = 131 + p.Y;
        gamerun::Row line(std::string("profile: ") + p.Label);
        line.Set("label", Shows(65, y, p.Label, 20, MW_ALIGN_LEFT, MW_ALIGN_TOP))
            .Set("start", Shows(391, y, p.Start, 20, MW_ALIGN_RIGHT, MW_ALIGN_TOP));
        if (p.Now) line.Set("now", Shows(551, y, p.Now, 20, MW_ALIGN_RIGHT, MW_ALIGN_TOP));
        else line.Set("ink", Ink(400, y, 589, y + MW_FontHeight(), 20));
    }
    gamerun::Row("profile confines").Set(Corners());
    std::vector<uint8_t> open = Screen();
    RunScript(Move(139, 214) + Wait(300) + Move(139, 294) + Wait(300) + ClickThenWait(139, 334, 1000));
    gamerun::Row("profile over the menu")
        .Set("changed", Changed(open))
        .Set("other window", GAMEOVER_NewWorldWindow->Head.State);
    RunScript(ClickThenWait(92, 320, 2000));
    gamerun::Row("profile closed").Set("changed", Changed(menu)).Set("at", PointerText());
    gamerun::Row("profile frees").Set(Corners());
    GameState.GameSeconds = played; // the world's own time again, for its saves

    // "Load New World": its window at (50, 150), 540 x 175.
    MoveTo(139, 334);
    menu = Screen();
    RunScript(ClickThenWait(139, 334, 2000));
    std::string labels = Bit(Shows(99, 195, "Start New VexilVrell Gambit", 20, MW_ALIGN_LEFT, MW_ALIGN_TOP)) +
                         Bit(Shows(99, 228, "Start New Cabinet Wars", 20, MW_ALIGN_LEFT, MW_ALIGN_TOP)) +
                         Bit(Shows(99, 261, "Start New Presidential Simulator", 20, MW_ALIGN_LEFT, MW_ALIGN_TOP));
    std::string pictured;
    for (int i = 0; i < 3; ++i) pictured += Bit(Pictured(GAMEOVER_ModeButtons[i]->NormalImage, 64, 186 + 33 * i));
    gamerun::Row("new world")
        .Set(Frame(300, 150, 0, 1))
        .Set("title", Shows(65, 165, "Load New World", 20, MW_ALIGN_LEFT, MW_ALIGN_TOP))
        .Set("title line", Run(175, 4))
        .Set("mode labels", labels)
        .Set("below", Ink(122, 280, 589, 324, 20))
        .Set("mode buttons", pictured)
        .Set("close", Pictured(GAMEOVER_NewWorldClose->HoverImage, 64, 285))
        .Set("at", PointerText())
        .Set("pointer", PointerSeen());
    gamerun::Row("new world confines").Set(Corners());
    // The menu's buttons under the window are out of play.
    open = Screen();
    RunScript(Move(139, 214) + Wait(300) + Move(139, 294) + Wait(300) + ClickThenWait(139, 214, 1000));
    gamerun::Row("new world over the menu")
        .Set("changed", Changed(open))
        .Set("other window", GAMEOVER_ProfileWindow->Head.State);
    RunScript(ClickThenWait(92, 297, 2000));
    gamerun::Row("new world closed").Set("changed", Changed(menu)).Set("at", PointerText());
    gamerun::Row("new world frees").Set(Corners());

    // No autosave yet: the message, and the button left drawn pressed.
    g_message = TMessageWatch{};
    Plat_AddPollHook(WatchMessage);
    RunScript(ClickThenWait(139, 294, 4000));
    Plat_RemovePollHook(WatchMessage);
    MoveTo(300, 440);
    gamerun::Row("no autosave")
        .Set("message", g_message.Seen)
        .Set(g_message.Frame)
        .Set("pressed", g_message.Pressed)
        .Set("screen", GameState.ScreenCode)
        .Set("pressed after", Pictured(GAMEOVER_Buttons[1]->SelectedImage, 125, 280));

    // "Load a Saved World", then back by the sector exit.
    RunScript(ClickThenWait(139, 374, 3000));
    gamerun::Row("load page").Set("screen", GameState.ScreenCode);
    RunScript(kSectorExit);
    gamerun::Row("back from the page")
        .Set("screen", GameState.ScreenCode)
        .Set("at", PointerText())
        .Set("pointer", PointerSeen())
        .Set(MenuDrawn(20));
    // Where the page's first slot button stood (150, 125).
    MoveTo(164, 139);
    gamerun::Row("where the slot stood").Set("stray", StrayBelowPanel());
    RunScript(kSectorExit);
    gamerun::Row("exit").Set("screen", GameState.ScreenCode);

    // The month's autosave and slot 3 of the same world; ten days on.
    const int64_t saved = GameState.GameSeconds;
    const int autosaved = SaveAGame(AUTOSAVE_SLOT);
    gamerun::Row("saved").Set("autosave", autosaved).Set("slot 3", SaveAGame(3, "Ada's term")).Set("seconds", saved);
    GameState.GameSeconds += 10 * 86400;
    // The system menu's own load page (y 140), left for the maps by the jump
    // bar as it stands; killed there while an advisor calls: the menu shows
    // none of the page's slot buttons, its own five drawn, and stands still.
    RunScript(ClickThenWait(164, 154, 3000) + kJumpMaps);
    const int32_t left = GameState.ScreenCode;
    Killed();
    gamerun::Row("killed")
        .Set("left", left)
        .Set("screen", GameState.ScreenCode)
        .Set("reason", GAME_EndReason)
        .Set(MenuDrawn(50));
    still = Screen();
    RunScript(Idle(3000));
    gamerun::Row("killed later").Set("changed", Changed(still));
    // Slot 3 from the menu's load page (its third button at 150, 125 + 80;
    // the slot window's load button at 181, 294): the maps; ten days on and
    // killed again: the menu's buttons, hidden by the page, drawn again.
    RunScript(ClickThenWait(139, 374, 3000) + ClickThenWait(164, 219, 800) + ClickThenWait(209, 306, 9000));
    gamerun::Row("loaded").Set("screen", GameState.ScreenCode).Set("seconds", GameState.GameSeconds);
    GameState.GameSeconds += 10 * 86400;
    Killed();
    gamerun::Row("killed again").Set("screen", GameState.ScreenCode).Set(MenuDrawn(50));
    // The menu's Auto Save: the autosave's world, on the maps (201).
    RunScript(ClickThenWait(139, 294, 12000));
    gamerun::Row("autosave").Set("screen", GameState.ScreenCode).Set("seconds", GameState.GameSeconds);
    RunScript(kJumpSystem + kSystemExit + Idle(3000));

    // "Exit VexilVrell", the master volume full as a scene's close gives it
    // back.
    SetMasterVolume(0x7FFF);
    const int32_t master = DBASE_MasterVolume;
    StartPaletteWatch();
    RunScript(ClickThenWait(139, 414, 3000));
    StopPaletteWatch();
    gamerun::Row("quit")
        .Set("asked", GameState.QuitRequested)
        .Set(Fall())
        .Set("volume before", master)
        .Set("volume", DBASE_MasterVolume)
        .Set("music", SOSUI_Stream.Playing);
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
    BeginGame(PLAYER_LEVEL2_OPEN, kGambitY, QuickClick(128, 290) + Wait(1000));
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

// The game-over menu as the player works it after the own exit from the
// system menu: the menu comes up by its fade and stands still, every window
// and button where the menu's table and the windows' rules put them (a
// window's text at its corner + the offset + 1, its frame from its colour
// set: outer, middle twice, inner), the pointer confined to an open window
// and freed when it closes, the buttons under a window out of play; then
// the load page and back, the autosave both missing and present, a death
// on the maps while an advisor calls, and the exit. One run, whose rows
// each of the menu's tests reads.
const gamerun::TReport& MenuRun()
{
    return gamerun::SharedRun("presidency_ends_menu", gamerun::TGame::Installed, MenuChild);
}

class PresidencyEnds : public ::testing::Test {};

} // namespace

// Every end reaches the game-over menu (1000) with its reason and its text
// from the menu's table, the outro's music (outro.cmp from the outro folder)
// playing, the five buttons and their labels, the exit icon "sys_exit.flc"
// running at (587, 434), and the pointer shown on the Summary button (x 125
// + 14, y 200 + 14); the exit control leads back to the system sector only
// after the player's own exit.
TEST_F(PresidencyEnds, EachEndReachesTheGameOverMenuWithItsReason)
{
    gamerun::TGame game;
    ASSERT_TRUE(game.Ready) << game.Why;
    for (const TEnd& end : Ends()) {
        SCOPED_TRACE(end.Name);
        const gamerun::TReport rep = game.Run([&] { EndChild(end); });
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
    gamerun::TGame game;
    ASSERT_TRUE(game.Ready) << game.Why;
    SetScenarioUS(game.Dir / "numbers.S0", 4.5f, 1.5f);
    const gamerun::TReport rep = game.Run(NewWorldChild);
    // Level three from the start menu: phase 3, no entry film.
    EXPECT_ROW(rep, "first", "screen=200|mode=3|advisors=1|traitor=1|phase=3|film=0");
    EXPECT_ROW(rep, "first profile", "ethic=75|ambition=25"); // 4.5 / 6, 1.5 / 6
    for (const TNewWorld& w : NewWorlds()) {
        EXPECT_ROW(rep, w.Name, w.World);
        EXPECT_ROW(rep, std::string(w.Name) + " profile", w.Profile);
    }
}

// The player's own exit (-1): the sound, lowered to 0x6000, falls with the
// picture and is back at 0x6000 for the menu; black after the outro until
// the menu's fade-in of FadeSteps (16) steps, the pointer hidden while the
// outro darkened the screen.
TEST_F(PresidencyEnds, TheMenuComesInByItsFadeWithTheSoundBack)
{
    const gamerun::TReport& rep = MenuRun();
    EXPECT_ROW(rep, "reached", {{"screen", 1000}, {"reason", -1}, {"volume", 24576}});
    EXPECT_ROW(rep, "fade in", {{"black", 1}, {"steps", 16}, {"rising", 1}, {"pointer while falling", 0}});
}

// Nothing below the panel but the buttons, their labels in colour 50 and
// the exit icon; the pointer on "Summary" (125 + 14, 200 + 14). The labels
// are drawn on a clear ground, which is made solid again after them. Three
// seconds on nothing has moved but the icon.
TEST_F(PresidencyEnds, TheMenuShowsItsButtonsAndLabelsAloneAndStandsStill)
{
    const gamerun::TReport& rep = MenuRun();
    EXPECT_ROW(rep, "menu",
               {{"stray", 0}, {"labels", 5}, {"buttons", "11111"}, {"at", "139,214"}, {"pointer", "drawn"},
                {"text ground", "solid"}});
    EXPECT_ROW(rep, "menu later", {{"changed", 0}});
}

// The Presidential Profile's window at (50, 130) in frame set 3 (inner 23,
// middle 12, outer 9); its title at (14, 14), its line to x 448 ((540 - 28)
// x 7 / 8), the columns' line (228, 46)-(500, 46); the game's first moment
// and 1,000 days on in date style 5; each line's label, its start column
// (x 340) and its now column (x 500), or nothing in it; the close button at
// (14, 178) lit under the pointer in its middle.
TEST_F(PresidencyEnds, TheProfileWindowShowsThePresidencyThenAndNow)
{
    const gamerun::TReport& rep = MenuRun();
    EXPECT_ROW(rep, "profile",
               {{"outer", 9}, {"middle 1", 12}, {"middle 2", 12}, {"inner", 23}, {"inside", 0}, {"title", 1},
                {"title line", "65-499"}, {"column line", "279-551"}, {"start date", 1}, {"date now", 1},
                {"close", 1}, {"at", "92,320"}, {"pointer", "drawn"}});
    for (const TProfileLine& p : ProfileLines())
        EXPECT_ROW(rep, std::string("profile: ") + p.Label,
                   p.Now ? "label=1|start=1|now=1" : "label=1|start=1|ink=0");
}

// "Load New World" in frame set 3 at (14, 14) + (51, 151); its line from
// (14, 24) to (448, 24); the modes' labels at (48, 44 + 33 i) and their
// buttons at (14, 36 + 33 i) + (50, 150); nothing in colour 20 beside or
// below the close button at (14, 135), lit under the pointer, which stands
// in its middle.
TEST_F(PresidencyEnds, TheLoadNewWorldWindowShowsTheModes)
{
    const gamerun::TReport& rep = MenuRun();
    EXPECT_ROW(rep, "new world",
               {{"outer", 9}, {"middle 1", 12}, {"middle 2", 12}, {"inner", 23}, {"inside", 0}, {"title", 1},
                {"title line", "65-499"}, {"mode labels", "111"}, {"below", 0}, {"mode buttons", "111"},
                {"close", 1}, {"at", "92,297"}, {"pointer", "drawn"}});
}

// An open window holds the pointer inside it (the profile's (50, 130) to
// (589, 346), Load New World's (50, 150) to (589, 324)); once it closes the
// pointer goes anywhere again, left on the button that opened it.
TEST_F(PresidencyEnds, AnOpenWindowConfinesThePointerUntilItCloses)
{
    const gamerun::TReport& rep = MenuRun();
    EXPECT_ROW(rep, "profile confines", {{"top left", "50,130"}, {"bottom right", "589,346"}});
    EXPECT_ROW(rep, "profile closed", {{"at", "139,214"}});
    EXPECT_ROW(rep, "profile frees", {{"top left", "0,0"}, {"bottom right", "639,479"}});
    EXPECT_ROW(rep, "new world confines", {{"top left", "50,150"}, {"bottom right", "589,324"}});
    EXPECT_ROW(rep, "new world closed", {{"at", "139,334"}});
    EXPECT_ROW(rep, "new world frees", {{"top left", "0,0"}, {"bottom right", "639,479"}});
}

// The menu's buttons under an open window take no pointer and no click
// (nothing on the screen changes, the other window stays hidden); closed,
// the window leaves the menu as it was.
TEST_F(PresidencyEnds, TheMenuUnderAnOpenWindowIsOutOfPlayAndComesBackAsItWas)
{
    const gamerun::TReport& rep = MenuRun();
    EXPECT_ROW(rep, "profile over the menu", {{"changed", 0}, {"other window", int(CS_HIDDEN)}});
    EXPECT_ROW(rep, "profile closed", {{"changed", 0}});
    EXPECT_ROW(rep, "new world over the menu", {{"changed", 0}, {"other window", int(CS_HIDDEN)}});
    EXPECT_ROW(rep, "new world closed", {{"changed", 0}});
}

// Auto Save with no autosave: the message in frame set 5 (inner 12, middle
// 8, outer 5) around its text in colour 4, the menu kept, and the button
// left drawn pressed, also once the pointer has left it.
TEST_F(PresidencyEnds, AutoSaveWithNoAutosaveSaysSoAndLeavesItsButtonPressed)
{
    const gamerun::TReport& rep = MenuRun();
    EXPECT_ROW(rep, "no autosave",
               {{"message", 1}, {"outer", 5}, {"middle 1", 8}, {"middle 2", 8}, {"inner", 12}, {"inside", 0},
                {"pressed", 1}, {"screen", 1000}, {"pressed after", 1}});
}

// The load page (1002), and back by the sector exit: the five buttons drawn,
// "Load a Saved World" lit under the pointer, the labels in colour 20,
// nothing of the page left, its slot buttons out of play.
TEST_F(PresidencyEnds, TheLoadPageLeadsBackToTheMenuWithNothingOfItLeft)
{
    const gamerun::TReport& rep = MenuRun();
    EXPECT_ROW(rep, "load page", {{"screen", 1002}});
    EXPECT_ROW(rep, "back from the page",
               {{"screen", 1000}, {"at", "139,374"}, {"pointer", "drawn"}, {"stray", 0}, {"labels", 5},
                {"buttons", "11111"}});
    EXPECT_ROW(rep, "where the slot stood", {{"stray", 0}});
}

// After the player's own exit the sector exit leads to the system menu
// (501), where the world goes on.
TEST_F(PresidencyEnds, TheSectorExitLeadsBackToTheSystemMenu)
{
    EXPECT_ROW(MenuRun(), "exit", {{"screen", 501}});
}

// Killed by Germany's hit squad (58) on the maps (201), left from the
// system's load page, while an advisor calls: no call button blinks on the
// menu, which stands still; killed again after a load from the menu's page,
// whose slot buttons had hidden the menu's, the five drawn again.
TEST_F(PresidencyEnds, ADeathWhileAnAdvisorCallsBringsTheMenuWithoutTheCall)
{
    const gamerun::TReport& rep = MenuRun();
    EXPECT_ROW(rep, "killed",
               {{"left", 201}, {"screen", 1000}, {"reason", 58}, {"stray", 0}, {"labels", 5}, {"buttons", "11111"}});
    EXPECT_ROW(rep, "killed later", {{"changed", 0}});
    EXPECT_ROW(rep, "killed again", {{"screen", 1000}, {"stray", 0}, {"labels", 5}, {"buttons", "11111"}});
}

// Slot 3 from the menu's load page and the menu's Auto Save each open the
// maps (201) on the world as it was saved.
TEST_F(PresidencyEnds, ASavedWorldAndTheAutosaveLoadFromTheMenu)
{
    const gamerun::TReport& rep = MenuRun();
    EXPECT_ROW(rep, "saved", {{"autosave", 0}, {"slot 3", 0}});
    const std::string saved = rep("saved", "seconds");
    EXPECT_ROW(rep, "loaded", {{"screen", 201}, {"seconds", saved}});
    EXPECT_ROW(rep, "autosave", {{"screen", 201}, {"seconds", saved}});
}

// "Exit VexilVrell": the picture fades in 32 steps to black with the sound
// (the master volume falls from full to 0), the music stopped, the game
// asked to end.
TEST_F(PresidencyEnds, ExitVexilVrellFadesPictureAndSoundToBlackAndEnds)
{
    EXPECT_ROW(MenuRun(), "quit",
               {{"asked", 1}, {"steps", 32}, {"falling", 1}, {"black", 1}, {"volume before", 32767}, {"volume", 0},
                {"music", 0}});
}

// The traitor's level scenes show their access codes on their panels, and
// each gives the game back as it found it: the screen and palette restored,
// the pointer moved to (320, 240) (on the world's map, where the crosshair
// stands for it).
TEST_F(PresidencyEnds, TheTraitorsScenesShowTheirCodesAndGiveTheGameBack)
{
    gamerun::TGame game;
    ASSERT_TRUE(game.Ready) << game.Why;
    const gamerun::TReport rep = game.Run(ScenesChild);
    EXPECT_ROW(rep, "start", {{"panels", 2}, {"phase", 2}}); // KORVA on two panels as level two begins
    for (const TScene& s : Scenes())
        EXPECT_ROW(rep, s.Name,
                   {{"panels", s.Panels}, {"screen", "restored"}, {"palette", "restored"}, {"at", "320,240"},
                    {"on", 201}});
}
