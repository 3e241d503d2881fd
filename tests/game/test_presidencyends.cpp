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
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>
#include <sys/wait.h>
#include <unistd.h>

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
#include "game/e2e_fixture.h"
#include "game/gameover.h"
#include "game/opening.h"
#include "game/prescinema.h"
#include "game/script_run.h"
#include "game/startmenu.h"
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
#include "tests/hang_guard.h"

namespace fs = std::filesystem;

namespace {

using scriptrun::RunScript;

constexpr int16_t GERMANY = 58;

// The start menu's buttons (x 150, 29 x 28): the middles of the Gambit's
// and the Presidential Simulator's.
constexpr int kGambitY = 114, kSimulatorY = 194;

std::string Click(int x, int y, int settle = 6000)
{
    return "move " + std::to_string(x) + " " + std::to_string(y) + "\nwait 300\npress\nwait 100\nrelease\nwait " +
           std::to_string(settle) + "\n";
}
// Time passing with nothing done (a script ends at its last command: here
// one that writes the pools' counts nowhere).
std::string Idle(int ms) { return "wait " + std::to_string(ms) + "\npools /dev/null\n"; }

const std::string kEnterDoor = Click(320, 290, 9000);
const std::string kJumpSystem = Click(574, 106, 8000);
const std::string kJumpWarRoom = Click(538, 86, 8000);
// The system menu's "Exit VexilVrell" (x 150, y 300).
const std::string kSystemExit = Click(164, 314, 20000);
// The sector exit control (587, 434, 48 x 40).
const std::string kSectorExit = Click(611, 454, 9000);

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

std::string Mouse()
{
    int x = 0, y = 0, b = 0;
    MW_ReadMouse(&x, &y, &b);
    return std::to_string(x) + "," + std::to_string(y);
}

// "drawn" when the frame the player sees differs from the screen's own
// pixels only in a cursor's box at the pointer, and somewhere there.
std::string PointerSeen()
{
    int x = 0, y = 0;
    MW_CursorPosition(&x, &y);
    if (MW_CursorLevel() < 0) return "hidden";
    static uint8_t frame[MW_SCREEN_W * MW_SCREEN_H];
    MW_ComposeFrame(frame);
    int n = 0, outside = 0;
    for (int py = 0; py < MW_SCREEN_H; ++py)
        for (int px = 0; px < MW_SCREEN_W; ++px) {
            if (frame[py * MW_SCREEN_W + px] == MW_ScreenPixels[py * MW_SCREEN_W + px]) continue;
            ++n;
            outside += px < x - 32 || px > x + 32 || py < y - 32 || py > y + 32;
        }
    if (n == 0) return "not-drawn";
    return outside ? "astray" : "drawn";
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
// window's button); the new world's hub at the end.
void BeginGame(uint8_t playerFlags, int menuY, const std::string& after = "")
{
    std::remove("PREZLOG.FIL");
    if (playerFlags) {
        TPlayerHistory p{};
        std::strcpy(p.Name, "Ada");
        p.Flags = playerFlags;
        AddPlayerHistory(&p);
    }
    char a0[] = "vv", a1[] = "/s";
    char* argv[] = {a0, a1, nullptr};
    if (Headless_SetScript("wait 20000\ntype Ada\nkey Enter\nwait 500\nmove 143 297\nwait 3000\n") != 0)
        std::_Exit(123);
    hangguard::Arm(900, 125); // a run that hangs ends here
    StartUp(2, argv);
    GameState.GameMode = 0;
    PlayOpeningSequence();
    RunScript("click 164 " + std::to_string(menuY) + "\nwait 1000\n" + after + Idle(20000));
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

// The eve of the 1996 election, the clock at a day a second: the next day's
// calendar step holds the election.
void ElectionEve(float popularity)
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
    uint32_t seed = 1;
    for (;; ++seed) {
        Crt_Srand(seed);
        if ((RandomRange(0, 99) > 74) == (g_wantAbove74 == 1)) break;
    }
    Crt_Srand(seed);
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
const std::string kSurrender = kJumpWarRoom + Click(219, 454, 2000) + Idle(200000);

// The popularity watch's draws as the day's step makes them, the first
// ending the presidency below 100 - popularity x 2 and the second, of
// 1..50, killing the President above x = ethic x 15 + popularity + 5: the
// generator seeded so that both fall as wanted.
void SeedTheWatch(double x)
{
    for (uint32_t seed = 1;; ++seed) {
        Crt_Srand(seed);
        const int16_t ends = RandomRange(1, 100);
        const int16_t d = RandomRange(1, 50);
        if (ends < 100.0 - GameState.Popularity * 2.0 && x < d) {
            Crt_Srand(seed);
            return;
        }
    }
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
        {"lost election", kSimulatorY, [] { ElectionEve(30.0f); }, Idle(200000), 2001,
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
         "wait 1500\nkey Esc\n" + Idle(200000), 2000, kImpeached, ""},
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

[[noreturn]] void EndChild(const fs::path& result, const TEnd& end)
{
    BeginGame(0, end.MenuY);
    ToWorldView();
    g_end = &end;
    std::ofstream r(result);
    r << "before|" << GameState.ScreenCode << "\n";
    g_outro = TOutroWatch{};
    Plat_AddPollHook(WatchOutro);
    RunScript(end.Input, [] {
        if (g_end->Setup) g_end->Setup();
    });
    Plat_RemovePollHook(WatchOutro);
    r << "reason|" << GAME_EndReason << "\n";
    r << "outro-leave|" << (g_outro.AtMenu ? std::to_string(g_outro.Menu - g_outro.Start) : "-") << " fade "
      << FadeSteps * GameConfig.FadeDelayTicks << " volume " << (g_outro.Lowest == g_outro.Volume ? "kept" : "lowered")
      << "\n";
    r << "closed|" << int(GameState.MAP_SoundSlots[0]) << " " << int(GameState.MAP_SoundSlots[1]) << "\n";
    r << "last-panel|" << CIN_LastPanelLines[0] << "\n";
    r << "screen|" << GameState.ScreenCode << "\n";
    r << "text|" << EndTextShown(end.Text, end.AccountAt54) << "\n";
    // The palette shows the text's colour: not a black screen.
    const TMwPaletteEntry& c = MW_Palette[50];
    r << "lit|" << (c.red + c.green + c.blue > 0) << "\n";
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
    r << "buttons|" << buttons << "\n";
    const bool outroDir = std::string(MUSIC_LastDir) == GameConfig.OutroDir;
    r << "music|" << MUSIC_LastFile << " " << (std::string(end.Music) == "outro.cmp" ? outroDir : !outroDir) << " "
      << int(SOSUI_Stream.Playing) << "\n";
    std::string icon = CurFlic && CurFlic->Name ? CurFlic->Name : "none";
    icon = icon.substr(icon.find_last_of('\\') + 1);
    r << "icon|" << icon << " " << (CurFlic ? int(CurFlic->IsPlaying) : 0) << " "
      << (CurFlic ? std::to_string(CurFlic->X) + "," + std::to_string(CurFlic->Y) : "") << "\n";
    r << "pointer|" << PointerSeen() << " " << Mouse() << "\n";
    RunScript(kSectorExit);
    r << "exit|" << GameState.ScreenCode << "\n";
    r.close();
    std::fflush(stdout);
    std::_Exit(0);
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
std::string EndAndReadProfile()
{
    ToWorldView();
    RunScript(kJumpSystem + kSystemExit + Idle(3000));
    RunScript(Click(139, 214, 2000)); // "Summary of Your Presidential Profile"
    std::string out = std::to_string(ShownPercent(391, 209, 20)) + " " + std::to_string(ShownPercent(391, 219, 20));
    RunScript(Click(92, 320, 2000)); // its close button (14, 178)
    return out;
}

std::string WorldState()
{
    return std::to_string(GameState.ScreenCode) + " mode " + std::to_string(GameState.GameMode) + " advisors " +
           std::to_string(ADV_Active) + " traitor " + std::to_string(VRELL_State.Active) + " phase " +
           std::to_string(VRELL_State.Phase) + " film " + std::to_string(START_EntryFilmPlayed);
}

struct TNewWorld {
    const char* Name;
    int Button;            // the window's mode button
    float Ethic, Ambition; // the scenario's U.S. numbers
    std::string World;     // what WorldState gives
    std::string Profile;   // the start column's Ethic and Ambition
};

// Each row's numbers differ from the row before and Ethic from Ambition, so
// that a profile of another world or a swapped pair shows. Percentages are
// trunc-free "%.0f": n / 6 x 100.
const std::vector<TNewWorld>& NewWorlds()
{
    static const std::vector<TNewWorld> rows = {
        // The Gambit from the menu starts at level one although level three
        // was played: phase 1, and its entry film.
        {"Gambit", 0, 3.0f, 4.2f, "200 mode 3 advisors 1 traitor 1 phase 1 film 1", "50 70"}, // 3/6, 4.2/6
        {"Cabinet Wars", 1, 5.4f, 0.6f, "200 mode 2 advisors 1 traitor 0 phase 1 film 1", "90 10"}, // 5.4/6, 0.6/6
        {"Presidential Simulator", 2, 1.2f, 3.3f, "200 mode 1 advisors 0 traitor 0 phase 1 film 1", "20 55"},
    };
    return rows;
}

[[noreturn]] void NewWorldChild(const fs::path& result)
{
    std::ofstream r(result);
    // The first presidency: the Gambit at level three, from the level window
    // of a player with every level open (its third button, y 110 + 14 of the
    // window at (100, 200)).
    BeginGame(PLAYER_LEVEL2_OPEN | PLAYER_LEVEL3_OPEN, kGambitY, "click 128 324\nwait 1000\n");
    r << "first|" << WorldState() << "\n";
    r << "first-profile|" << EndAndReadProfile() << "\n";
    for (const TNewWorld& w : NewWorlds()) {
        SetScenarioUS("numbers.S0", w.Ethic, w.Ambition);
        // "Load New World" (y 320), then the mode's button in its window at
        // (50, 150): (14, 36 + 33 i), 29 x 28.
        RunScript(Click(139, 334, 2000) + Click(78, 200 + 33 * w.Button, 30000));
        r << w.Name << "|" << WorldState() << "\n";
        r << w.Name << "-profile|" << EndAndReadProfile() << "\n";
        r.flush();
    }
    r.close();
    std::fflush(stdout);
    std::_Exit(0);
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

// A window's frame read down from its top edge at x: the outer, the two
// middle and the inner line, then the inside.
std::string Frame(int x, int top)
{
    std::string s;
    for (int y = top; y < top + 5; ++y) s += (s.empty() ? "" : " ") + std::to_string(MW_ScreenPixels[y * MW_SCREEN_W + x]);
    return s;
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

void MoveTo(int x, int y) { RunScript("move " + std::to_string(x) + " " + std::to_string(y) + "\n" + Idle(400)); }

// Where the pointer can go: sent to the screen's two corners.
std::string Corners()
{
    MoveTo(0, 0);
    const std::string a = Mouse();
    MoveTo(639, 479);
    return a + " " + Mouse();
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
// The palette's course after it was last black: "steps N rising 1" when it
// only brightened, N changes to the end.
std::string Rise()
{
    const std::vector<long>& s = g_palette.Sums;
    size_t black = s.size();
    for (size_t i = 0; i < s.size(); ++i)
        if (s[i] == 0) black = i;
    if (black == s.size()) return "never black";
    bool rising = true;
    for (size_t i = black + 1; i < s.size(); ++i) rising = rising && s[i] > s[i - 1];
    return "steps " + std::to_string(s.size() - 1 - black) + " rising " + Bit(rising);
}
// Its course from the first change watched on: "steps N falling 1" when it
// only darkened, to black.
std::string Fall()
{
    const std::vector<long>& s = g_palette.Sums;
    bool falling = true;
    for (size_t i = 1; i < s.size(); ++i) falling = falling && s[i] < s[i - 1];
    return "steps " + std::to_string(s.empty() ? 0 : s.size() - 1) + " falling " + Bit(falling) + " black " +
           Bit(!s.empty() && s.back() == 0);
}

// The failed autosave's message as it is up: its text at the window's
// corner + 14 in colour 4, the window's left edge, the Auto Save button.
// "A game has not yet been Auto Saved." is 35 characters: a window of 35 x 8
// + 28 by 1 x 10 + 28, centred: (166, 221), 308 x 38.
struct TMessageWatch {
    bool Seen = false;
    std::string Frame;
    bool Pressed = false;
} g_message;
void WatchMessage()
{
    if (g_message.Seen ||
        !Shows(180, 235, "A game has not yet been Auto Saved.", 4, MW_ALIGN_LEFT, MW_ALIGN_TOP))
        return;
    g_message.Seen = true;
    for (int x = 166; x < 171; ++x)
        g_message.Frame += (x > 166 ? " " : "") + std::to_string(MW_ScreenPixels[240 * MW_SCREEN_W + x]);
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

const std::string kJumpMaps = Click(574, 24, 8000);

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
std::string MenuDrawn(int colour)
{
    int x = 0, y = 0, b = 0;
    MW_ReadMouse(&x, &y, &b);
    std::string drawn;
    for (int i = 0; i < 5; ++i) {
        const bool lit = x >= 125 && x < 154 && y >= kMenuY[i] && y < kMenuY[i] + 28;
        drawn += Bit(Pictured(lit ? GAMEOVER_Buttons[i]->HoverImage : GAMEOVER_Buttons[i]->NormalImage, 125, kMenuY[i]));
    }
    return "stray " + std::to_string(StrayBelowPanel()) + " labels " + std::to_string(LabelsShown(colour)) +
           " buttons " + drawn;
}

[[noreturn]] void MenuChild(const fs::path& result)
{
    std::ofstream r(result);
    auto line = [&](const std::string& key, const std::string& value) {
        r << key << "|" << value << "\n";
        r.flush();
    };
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
    line("reached", std::to_string(GameState.ScreenCode) + " " + std::to_string(GAME_EndReason) + " volume " +
                        std::to_string(DBASE_MasterVolume));
    line("rise", Rise() + " pointer shown while falling " + std::to_string(g_palette.ShownWhileFalling));
    line("menu", MenuDrawn(50) + " " + Mouse() + " " + PointerSeen() + " text ground " +
                     (MW_GetPort()->FillPattern == MW_PATTERN_SOLID ? "solid" : "clear"));
    std::vector<uint8_t> still = Screen();
    RunScript(Idle(3000));
    line("still", std::to_string(Changed(still)));

    // The Presidential Profile first, as the end's text left the drawing
    // (centred), then "Load New World" as the profile left it (its figures
    // right-aligned): each window sets its own alignment.
    // The Presidential Profile: its window at (50, 130), 540 x 217.
    const int64_t played = GameState.GameSeconds;
    SetProfileWorld();
    MoveTo(139, 214);
    std::vector<uint8_t> menu = Screen();
    RunScript(Click(139, 214, 2000));
    line("profile-frame", Frame(300, 130));
    line("profile-title", Bit(Shows(65, 145, "Presidential Profile", 20, MW_ALIGN_LEFT, MW_ALIGN_TOP)) + " " +
                              Run(155, 4) + " " + Run(177, 4));
    line("profile-dates", Bit(Shows(391, 167, "Fri Jan 1 1993", 20, MW_ALIGN_RIGHT, MW_ALIGN_TOP)) +
                              Bit(Shows(551, 167, "Thu Sep 28 1995", 20, MW_ALIGN_RIGHT, MW_ALIGN_TOP)));
    for (const TProfileLine& p : ProfileLines()) {
        const int y = 131 + p.Y;
        std::string got = Bit(Shows(65, y, p.Label, 20, MW_ALIGN_LEFT, MW_ALIGN_TOP));
        got += Bit(Shows(391, y, p.Start, 20, MW_ALIGN_RIGHT, MW_ALIGN_TOP));
        got += p.Now ? Bit(Shows(551, y, p.Now, 20, MW_ALIGN_RIGHT, MW_ALIGN_TOP))
                     : std::to_string(Ink(400, y, 589, y + MW_FontHeight(), 20));
        line(std::string("profile ") + p.Label, got);
    }
    line("profile-button", Bit(Pictured(GAMEOVER_ProfileClose->HoverImage, 64, 308)));
    line("profile-pointer", Mouse() + " " + PointerSeen());
    line("profile-corners", Corners());
    std::vector<uint8_t> open = Screen();
    RunScript("move 139 214\nwait 300\nmove 139 294\nwait 300\n" + Click(139, 334, 1000));
    line("profile-under", std::to_string(Changed(open)) + " " + std::to_string(GAMEOVER_NewWorldWindow->Head.State));
    RunScript(Click(92, 320, 2000));
    line("profile-closed", std::to_string(Changed(menu)) + " " + Mouse());
    line("profile-free", Corners());
    GameState.GameSeconds = played; // the world's own time again, for its saves

    // "Load New World": its window at (50, 150), 540 x 175.
    MoveTo(139, 334);
    menu = Screen();
    RunScript(Click(139, 334, 2000));
    line("new-frame", Frame(300, 150));
    line("new-texts", Bit(Shows(65, 165, "Load New World", 20, MW_ALIGN_LEFT, MW_ALIGN_TOP)) + " " + Run(175, 4) +
                          " " + Bit(Shows(99, 195, "Start New VexilVrell Gambit", 20, MW_ALIGN_LEFT, MW_ALIGN_TOP)) +
                          Bit(Shows(99, 228, "Start New Cabinet Wars", 20, MW_ALIGN_LEFT, MW_ALIGN_TOP)) +
                          Bit(Shows(99, 261, "Start New Presidential Simulator", 20, MW_ALIGN_LEFT, MW_ALIGN_TOP)) +
                          " below " + std::to_string(Ink(122, 280, 589, 324, 20)));
    std::string pictured;
    for (int i = 0; i < 3; ++i) pictured += Bit(Pictured(GAMEOVER_ModeButtons[i]->NormalImage, 64, 186 + 33 * i));
    line("new-buttons", pictured + " " + Bit(Pictured(GAMEOVER_NewWorldClose->HoverImage, 64, 285)));
    line("new-pointer", Mouse() + " " + PointerSeen());
    line("new-corners", Corners());
    // The menu's buttons under the window are out of play.
    open = Screen();
    RunScript("move 139 214\nwait 300\nmove 139 294\nwait 300\n" + Click(139, 214, 1000));
    line("new-under", std::to_string(Changed(open)) + " " + std::to_string(GAMEOVER_ProfileWindow->Head.State));
    RunScript(Click(92, 297, 2000));
    line("new-closed", std::to_string(Changed(menu)) + " " + Mouse());
    line("new-free", Corners());

    // No autosave yet: the message, and the button left drawn pressed.
    g_message = TMessageWatch{};
    Plat_AddPollHook(WatchMessage);
    RunScript(Click(139, 294, 4000));
    Plat_RemovePollHook(WatchMessage);
    MoveTo(300, 440);
    line("no-autosave", Bit(g_message.Seen) + " frame " + g_message.Frame + " pressed " + Bit(g_message.Pressed) +
                            " screen " + std::to_string(GameState.ScreenCode) + " after " +
                            Bit(Pictured(GAMEOVER_Buttons[1]->SelectedImage, 125, 280)));

    // "Load a Saved World", then back by the sector exit.
    RunScript(Click(139, 374, 3000));
    line("page", std::to_string(GameState.ScreenCode));
    RunScript(kSectorExit);
    line("back", std::to_string(GameState.ScreenCode) + " " + Mouse() + " " + PointerSeen() + " " + MenuDrawn(20));
    // Where the page's first slot button stood (150, 125).
    MoveTo(164, 139);
    line("back-slot", std::to_string(StrayBelowPanel()));
    RunScript(kSectorExit);
    line("exit", std::to_string(GameState.ScreenCode));

    // The month's autosave and slot 3 of the same world; ten days on.
    const int64_t saved = GameState.GameSeconds;
    line("saved", std::to_string(SaveAGame(AUTOSAVE_SLOT)) + " " + std::to_string(SaveAGame(3, "Ada's term")));
    GameState.GameSeconds += 10 * 86400;
    // The system menu's own load page (y 140), left for the maps by the jump
    // bar as it stands; killed there while an advisor calls: the menu shows
    // none of the page's slot buttons, its own five drawn, and stands still.
    RunScript(Click(164, 154, 3000) + kJumpMaps);
    const std::string left = std::to_string(GameState.ScreenCode);
    Killed();
    line("killed", left + " " + std::to_string(GameState.ScreenCode) + " " + std::to_string(GAME_EndReason) + " " +
                       MenuDrawn(50));
    still = Screen();
    RunScript(Idle(3000));
    line("killed-still", std::to_string(Changed(still)));
    // Slot 3 from the menu's load page (its third button at 150, 125 + 80;
    // the slot window's load button at 181, 294): the maps; ten days on and
    // killed again: the menu's buttons, hidden by the page, drawn again.
    RunScript(Click(139, 374, 3000) + Click(164, 219, 800) + Click(209, 306, 9000));
    line("loaded", std::to_string(GameState.ScreenCode) + " " + Bit(GameState.GameSeconds == saved));
    GameState.GameSeconds += 10 * 86400;
    Killed();
    line("killed-again", std::to_string(GameState.ScreenCode) + " " + MenuDrawn(50));
    // The menu's Auto Save: the autosave's world, on the maps (201).
    RunScript(Click(139, 294, 12000));
    line("autosave", std::to_string(GameState.ScreenCode) + " " + Bit(GameState.GameSeconds == saved));
    RunScript(kJumpSystem + kSystemExit + Idle(3000));

    // "Exit VexilVrell", the master volume full as a scene's close gives it
    // back.
    SetMasterVolume(0x7FFF);
    const int32_t master = DBASE_MasterVolume;
    StartPaletteWatch();
    RunScript(Click(139, 414, 3000));
    StopPaletteWatch();
    line("quit", Bit(GameState.QuitRequested) + " " + Fall() + " volume " + std::to_string(master) + " to " +
                     std::to_string(DBASE_MasterVolume) +
                     " music " + std::to_string(int(SOSUI_Stream.Playing)));
    r.close();
    std::fflush(stdout);
    std::_Exit(0);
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

[[noreturn]] void ScenesChild(const fs::path& result)
{
    std::ofstream r(result);
    Plat_AddPollHook(WatchPanel);
    // A Gambit begun at level two: the level-one scene plays as the world
    // starts.
    Watch("KORVA", 110);
    BeginGame(PLAYER_LEVEL2_OPEN, kGambitY, "click 128 290\nwait 1000\n");
    r << "start|" << Seen() << " phase " << VRELL_State.Phase << "\n";
    Plat_RemovePollHook(WatchPanel); // the watch keeps the game from resting
    ToWorldView();
    for (const TScene& s : Scenes()) {
        RunScript("move 530 380\n" + Idle(1000));
        static uint8_t screen[MW_SCREEN_W * MW_SCREEN_H];
        std::memcpy(screen, MW_ScreenPixels, sizeof screen);
        TMwPaletteEntry palette[256];
        std::memcpy(palette, MW_Palette, sizeof palette);
        Watch(s.Text, s.Y);
        Plat_AddPollHook(WatchPanel);
        s.Play(1);
        Plat_RemovePollHook(WatchPanel);
        const int seen = Seen();
        g_watch.Text = nullptr;
        r << s.Name << "|seen " << seen << " screen "
          << (std::memcmp(screen, MW_ScreenPixels, sizeof screen) == 0 ? "restored" : "changed") << " palette "
          << (std::memcmp(palette, MW_Palette, sizeof palette) == 0 ? "restored" : "changed") << " mouse "
          << Mouse() << " on " << GameState.ScreenCode << "\n";
        r.flush();
    }
    r.close();
    std::fflush(stdout);
    std::_Exit(0);
}

using Report = std::map<std::string, std::string>;

class PresidencyEnds : public e2e::InstalledGameTest {
protected:
    // Runs child(result) in a child on the installed game; its report as
    // key and the rest of the line.
    template <typename F>
    Report Run(F child)
    {
        const fs::path result = root_ / "report.txt";
        fs::remove(result);
        std::fflush(nullptr);
        const pid_t pid = ::fork();
        if (pid == 0) {
            if (!EnterChild()) std::_Exit(120);
            child(result);
        }
        int st = 0;
        ::waitpid(pid, &st, 0);
        EXPECT_TRUE(WIFEXITED(st) && WEXITSTATUS(st) == 0) << "the child ended early";
        Report rep;
        std::ifstream in(result);
        for (std::string line; std::getline(in, line);) {
            const size_t bar = line.find('|');
            rep[line.substr(0, bar)] = bar == std::string::npos ? "" : line.substr(bar + 1);
        }
        return rep;
    }
};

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
        Report r = Run([&](const fs::path& result) { EndChild(result, end); });
        EXPECT_EQ(r["before"], std::to_string(SCREEN_WORLD_VIEW));
        EXPECT_EQ(r["reason"], std::to_string(end.Reason));
        EXPECT_EQ(r["last-panel"], end.LastPanel);
        EXPECT_EQ(r["screen"], std::to_string(SCREEN_GAME_OVER));
        EXPECT_EQ(r["text"], "shown");
        EXPECT_EQ(r["lit"], "1");
        EXPECT_EQ(r["buttons"], "5");
        EXPECT_EQ(r["music"], std::string(end.Music) + " 1 1");
        EXPECT_EQ(r["icon"], "sys_exit.flc 1 587,434");
        EXPECT_EQ(r["pointer"], "drawn 139,214");
        EXPECT_EQ(r["exit"], std::to_string(end.AfterExit));
        // The screen under the scene (the maps, or the war room for a
        // surrender) closed before the menu: its two crossing sounds freed.
        EXPECT_EQ(r["closed"], "255 255");
        // After an end's scenes the outro's music, just started, fades out on
        // its own over a second (20 steps of 50 ms) before the screen's
        // fade, the master volume left alone; the menu then starts it again.
        // The player's own exit leaves by its own way; the nuclear strike
        // starts no outro.
        if (end.AfterExit == SCREEN_GAME_OVER && std::string(end.Music) == "outro.cmp") {
            int took = 0, fade = 0;
            char volume[16] = {};
            ASSERT_EQ(std::sscanf(r["outro-leave"].c_str(), "%d fade %d volume %15s", &took, &fade, volume), 3)
                << r["outro-leave"];
            EXPECT_GE(took, 950 + fade) << r["outro-leave"];
            EXPECT_STREQ(volume, "kept") << r["outro-leave"];
        }

    }
}

// From the game-over menu "Load New World" starts each mode, the Gambit
// always at level one; the new presidency's profile starts from the new
// world's U.S. numbers: Ethic / 6 x 100 and Ambition / 6 x 100.
TEST_F(PresidencyEnds, LoadNewWorldStartsEachModeWithItsOwnStart)
{
    SetScenarioUS(dir_ / "numbers.S0", 4.5f, 1.5f);
    Report r = Run(NewWorldChild);
    // Level three from the start menu: phase 3, no entry film.
    EXPECT_EQ(r["first"], "200 mode 3 advisors 1 traitor 1 phase 3 film 0");
    EXPECT_EQ(r["first-profile"], "75 25"); // 4.5 / 6, 1.5 / 6
    for (const TNewWorld& w : NewWorlds()) {
        SCOPED_TRACE(w.Name);
        EXPECT_EQ(r[w.Name], w.World);
        EXPECT_EQ(r[std::string(w.Name) + "-profile"], w.Profile);
    }
}

// The game-over menu as the player works it after the own exit from the
// system menu: the menu comes up by its fade and stands still, every window
// and button where the menu's table and the windows' rules put them (a
// window's text at its corner + the offset + 1, its frame from its colour
// set: outer, middle twice, inner), the pointer confined to an open window
// and freed when it closes, the buttons under a window out of play; then
// the load page and back, the autosave both missing and present, a death
// on the maps while an advisor calls, and the exit.
TEST_F(PresidencyEnds, TheMenusWindowsButtonsAndPagesDoWhatTheMenuSays)
{
    Report r = Run(MenuChild);
    EXPECT_EQ(r["reached"], "1000 -1 volume 24576") << "0x6000 back after the fall";
    // Black after the outro until the menu's fade-in of FadeSteps (16) steps;
    // the pointer hidden while the outro darkened the screen.
    EXPECT_EQ(r["rise"], "steps 16 rising 1 pointer shown while falling 0");
    // Nothing below the panel but the buttons, their labels in colour 50 and
    // the exit icon; the pointer on "Summary" (125 + 14, 200 + 14).
    // The labels are drawn on a clear ground, which is made solid again
    // after them.
    EXPECT_EQ(r["menu"], "stray 0 labels 5 buttons 11111 139,214 drawn text ground solid");
    EXPECT_EQ(r["still"], "0");
    // Frame set 5 (inner 12, middle 8, outer 5) around the text in colour 4;
    // the button left drawn pressed, also once the pointer has left it.
    EXPECT_EQ(r["no-autosave"], "1 frame 5 8 8 12 0 pressed 1 screen 1000 after 1");
    // Frame set 3: inner 23, middle 12, outer 9.
    EXPECT_EQ(r["new-frame"], "9 12 12 23 0");
    // "Load New World" at (14, 14) + (51, 151); its line from (14, 24) to
    // ((540 - 28) x 7 / 8 = 448, 24); the modes' labels at (48, 44 + 33 i);
    // nothing in colour 20 beside or below the close button.
    EXPECT_EQ(r["new-texts"], "1 65-499 111 below 0");
    // The mode buttons at (14, 36 + 33 i) + (50, 150); the close button at
    // (14, 135) lit under the pointer, which stands in its middle.
    EXPECT_EQ(r["new-buttons"], "111 1");
    EXPECT_EQ(r["new-pointer"], "92,297 drawn");
    EXPECT_EQ(r["new-corners"], "50,150 589,324");
    EXPECT_EQ(r["new-under"], "0 0");
    // Closed: the menu as it was, the pointer on "Load New World" (334).
    EXPECT_EQ(r["new-closed"], "0 139,334");
    EXPECT_EQ(r["new-free"], "0,0 639,479");
    EXPECT_EQ(r["profile-frame"], "9 12 12 23 0");
    // The title at (14, 14), its line to x 448, the line (228, 46)-(500, 46).
    EXPECT_EQ(r["profile-title"], "1 65-499 279-551");
    // Style 5 of the game's first moment and of 1,000 days on.
    EXPECT_EQ(r["profile-dates"], "11");
    for (const TProfileLine& p : ProfileLines()) {
        SCOPED_TRACE(p.Label);
        // The label, the start column (x 340), the now column (x 500), or
        // nothing in it.
        EXPECT_EQ(r[std::string("profile ") + p.Label], p.Now ? "111" : "110");
    }
    // The close button at (14, 178), lit under the pointer in its middle.
    EXPECT_EQ(r["profile-button"], "1");
    EXPECT_EQ(r["profile-pointer"], "92,320 drawn");
    EXPECT_EQ(r["profile-corners"], "50,130 589,346");
    EXPECT_EQ(r["profile-under"], "0 0");
    EXPECT_EQ(r["profile-closed"], "0 139,214");
    EXPECT_EQ(r["profile-free"], "0,0 639,479");
    // The load page (1002), and back: the five buttons drawn, "Load a Saved
    // World" lit under the pointer, the labels in colour 20, nothing of the
    // page left, its slot buttons out of play; the exit then leads to the
    // system menu (501) after the player's own exit.
    EXPECT_EQ(r["page"], "1002");
    EXPECT_EQ(r["back"], "1000 139,374 drawn stray 0 labels 5 buttons 11111");
    EXPECT_EQ(r["back-slot"], "0");
    EXPECT_EQ(r["exit"], "501");
    EXPECT_EQ(r["saved"], "0 0");
    // Killed by Germany's hit squad (58) on the maps (201) left from the
    // system's load page; no call button blinks on the menu.
    EXPECT_EQ(r["killed"], "201 1000 58 stray 0 labels 5 buttons 11111");
    EXPECT_EQ(r["killed-still"], "0");
    // Slot 3 loads and the maps open on the world view; killed again.
    EXPECT_EQ(r["loaded"], "201 1");
    EXPECT_EQ(r["killed-again"], "1000 stray 0 labels 5 buttons 11111");
    EXPECT_EQ(r["autosave"], "201 1");
    // The picture fades in 32 steps to black with the sound (the master
    // volume falls from full to 0), the music stopped, the game asked to
    // end.
    EXPECT_EQ(r["quit"], "1 steps 32 falling 1 black 1 volume 32767 to 0 music 0");
}

// The traitor's level scenes show their access codes on their panels, and
// each gives the game back as it found it: the screen and palette restored,
// the pointer moved to (320, 240) (on the world's map, where the crosshair
// stands for it).
TEST_F(PresidencyEnds, TheTraitorsScenesShowTheirCodesAndGiveTheGameBack)
{
    Report r = Run(ScenesChild);
    EXPECT_EQ(r["start"], "2 phase 2"); // KORVA on two panels as level two begins
    for (const TScene& s : Scenes()) {
        SCOPED_TRACE(s.Name);
        EXPECT_EQ(r[s.Name], "seen " + std::to_string(s.Panels) +
                                 " screen restored palette restored mouse 320,240 on 201");
    }
}
