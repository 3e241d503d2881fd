// The intrusion played in a child process as a player plays it: the real
// start-up on a copy of the built game directory, a VexilVrell Gambit, the
// advisors' door and office, and a click beside the advisor before he
// greets. A poll hook then goes through the rooms: over a clue (the
// cursor and hover sound of its hot spot, then the pointer again away from
// it), to the terminal and the right password, the dossier and the exit; or
// it waits for the countdown. The child reports and the parent checks.
#include <cstdio>
#include <map>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "advisors/ADVISOR1.h"
#include "advisors/gestures.h"
#include "engine/VEXILGUI.h"
#include "game/ENTRANC1.h"
#include "game/NIMBRA.h"
#include "game/game_play.h"
#include "game/game_run.h"
#include "game/office_walk.h"
#include "game/opening.h"
#include "platform/headless.h"
#include "platform/plat.h"
#include "shell/gamestate.h"
#include "sectors/hubcalls.h"
#include "shell/cabinet.h"
#include "sim/QSTUFF.h"
#include "sim/simservices.h"
#include "traitor/INTRUDE.h"
#include "tests/hang_guard.h"

namespace {

struct TPlay {
    bool wait = false; // leave the intruder to the countdown
    gameplay::TOfficeWalk walk; // with "orv": break into Helena Marsh's office and walk her rooms
    std::map<std::string, long> seen;
} g_play;

void Next(int step) { g_play.walk.Next(step); }
bool After(uint64_t ms) { return g_play.walk.After(ms); }
int Scandals()
{
    int n = 0;
    for (int i = 0; i < QSTUFF_QueueCount; ++i) n += QSTUFF_Queue[i].EventType == ET_SCANDAL;
    return n;
}

void Play()
{
    TPlay& p = g_play;
    const int32_t code = GameState.ScreenCode;
    const bool marsh = p.walk.Advisor != nullptr;
    if (p.walk.BreakIn()) {
        p.seen["advisor"] = ADV_CurrentAdvisor->ID;
        p.seen["scandalsBefore"] = Scandals();
        return;
    }
    switch (p.walk.Step) {
    case gameplay::TOfficeWalk::kInTheRooms: // over the way to the next screen, the first hot spot
        if (code == SCREEN_INTRUSION_ROOM && After(4000) && GUI_CursorShape != CURSOR_BUSY) {
            p.seen["entered"] = 1;
            Headless_MoveMouse(75, 210);
            Next(40);
        }
        break;
    case 40: // then over the first clue of the office
        if (After(600) && marsh) {
            Headless_Click(75, 210);
            Next(50);
        } else if (After(600)) {
            p.seen["wayCursor"] = GUI_CursorShape;
            Headless_MoveMouse(250, 435);
            Next(4);
        }
        break;
    case 4:
        if (After(600)) {
            p.seen["clueCursor"] = GUI_CursorShape;
            p.seen["clueKind"] = INTRUDE_CursorKind;
            p.seen["hoverArmed"] = INTRUDE_HoverArmed;
            Headless_MoveMouse(150, 200);
            Next(5);
        }
        break;
    case 5:
        if (After(600)) {
            p.seen["awayCursor"] = GUI_CursorShape;
            p.seen["awayArmed"] = INTRUDE_HoverArmed;
            if (p.wait) {
                Next(20);
                break;
            }
            Headless_Click(400, 200);
            Next(60);
        }
        break;
    case 60: // the terminal speaks: meanwhile the pointer goes over the clue
        if (code == SCREEN_INTRUSION_ROOM && INTRUDE_PasswordButtons[0] &&
            INTRUDE_PasswordButtons[0]->Head.State != CS_HIDDEN) {
            Headless_MoveMouse(250, 435);
            Next(61);
        }
        break;
    case 61: // the voice over, the pointer resting there
        if (After(8000)) {
            p.seen["voiceClueCursor"] = GUI_CursorShape;
            p.seen["voiceClueArmed"] = INTRUDE_HoverArmed;
            Next(6);
        }
        break;
    case 50: // her second room: over the way to the third, then a bare point
        if (code == SCREEN_INTRUSION_ROOM && INTRUDE_RoomScreen == 1 && After(4000) && GUI_CursorShape != CURSOR_BUSY) {
            Headless_MoveMouse(380, 140);
            Next(51);
        }
        break;
    case 51:
        if (After(600)) {
            p.seen["marshWayCursor"] = GUI_CursorShape;
            Headless_MoveMouse(250, 380);
            Next(52);
        }
        break;
    case 52:
        if (After(600)) {
            p.seen["marshBareCursor"] = GUI_CursorShape;
            Next(9);
        }
        break;
    case 6: // the terminal's buttons, the right password
        if (After(8000) && INTRUDE_Advisor && INTRUDE_PasswordButtons[0] &&
            INTRUDE_PasswordButtons[0]->Head.State != CS_HIDDEN) {
            const TPushButton* b = INTRUDE_PasswordButtons[INTRUDE_Advisor->RealPasswordIndex];
            Headless_Click(b->Head.X + 10, b->Head.Y + 10);
            Next(7);
        }
        break;
    case 7:
        if (code == SCREEN_INTRUSION_DOSSIER && After(1000)) {
            p.seen["breached"] = INTRUDE_Advisor ? INTRUDE_Advisor->FirewallBreached : -1;
            p.seen["dossierLines"] = INTRUDE_DossierCount;
            Headless_Click(590, 450);
            Next(8);
        }
        break;
    case 8:
    case 20:
        if (code == SCREEN_ADVISORS_OFFICE && ADV_CurrentAdvisor) {
            p.seen["back"] = 1;
            Next(30);
        } else if (p.walk.Step == 20 && After(60000)) {
            p.seen["stillInside"] = code >= 800 && code <= 806;
            p.seen["countdownOn"] = INTRUDE_CountdownOn;
            p.seen["warningsLeft"] = INTRUDE_WarningsLeft;
            p.seen["limit"] = GameState.IntrusionTimeLimit;
            p.seen["toDeadline"] = long(int32_t(INTRUDE_Deadline - SOSClock));
            Next(9);
        }
        break;
    case 30: // the office settled again
        if (After(8000) && ADV_CurrentAdvisor) {
            p.seen["greeted"] = ADV_Greeted;
            p.seen["lastIntrusion"] = ADV_CurrentAdvisor->LastIntrusion != 0;
            p.seen["scandalsAfter"] = Scandals();
            if (p.wait) {
                Next(9);
                break;
            }
            // Beside him again the same day: refused.
            Headless_Click(p.walk.HotX, p.walk.HotY);
            Next(31);
        }
        break;
    case 31:
        if (After(8000)) {
            p.seen["refusedScreen"] = code;
            p.seen["refusedCursor"] = GUI_CursorShape;
            Next(9);
        }
        break;
    case 9:
        if (After(2000)) {
            Plat_RequestQuit();
            Next(10);
        }
        break;
    default: break;
    }
}

// The game as a player starts it (the switch too, when given), logged in,
// a new Gambit, the hook playing on from the hub: everything it saw in the
// row "play", where it stopped as "step".
void IntrusionChild(bool wait, const char* switchArg, const char* advisor = nullptr)
{
    std::remove("PREZLOG.FIL");
    gameplay::LoadScript(gameplay::kLogin + gameplay::NewWorldClick(3) + "wait 400000\nquit\n");
    hangguard::Arm(300, gamerun::CHILD_HUNG);
    g_play = TPlay{};
    g_play.wait = wait;
    g_play.walk.Advisor = advisor;
    g_play.seen["entered"] = 0;
    g_play.seen["back"] = 0;
    Plat_AddPollHook(Play);
    gameplay::StartUpWith(switchArg ? std::vector<std::string>{"/s", switchArg} : std::vector<std::string>{"/s"});
    GameState.GameMode = 0;
    PlayOpeningSequence();
    RunMainLoop();
    gamerun::Row play("play"); // written as the child returns
    for (const auto& [k, v] : g_play.seen) play.Set(k, v);
    play.Set("step", g_play.walk.Step);
}

class Intrusion : public gamerun::GameDirTest {};

} // namespace

// Won: the clue's hot spot shows its cursor (kind 6 is shape 5) and arms the
// hover sound; away from it the pointer is back and the sound re-armed; the
// right password breaks the firewall and opens the dossier; the exit brings
// the office back, the advisor still to be greeted, nothing queued.
TEST_F(Intrusion, ThePlayerBreaksInReadsTheDossierAndLeaves)
{
    const gamerun::TReport r = game_.Run([] { IntrusionChild(false, nullptr); });
    ASSERT_ROW(r, "play", "entered=1");
    // Every office's first screen has its way on (20, 60, 110 x 300) as
    // hot spot 0, of cursor kind 4: the arrow left, shape 4.
    EXPECT_ROW(r, "play", "wayCursor=4|clueCursor=5|clueKind=6|hoverArmed=1|awayCursor=0|awayArmed=-1");
    // Moved onto the clue while the terminal's voice speaks, the pointer
    // rests there with the clue's cursor and its sound armed.
    EXPECT_ROW(r, "play", "voiceClueCursor=5|voiceClueArmed=1|breached=1");
    EXPECT_GT(r.Number("play", "dossierLines"), 0);
    ASSERT_ROW(r, "play", "back=1");
    EXPECT_ROW(r, "play", {{"greeted", 0}, {"lastIntrusion", 1}, {"scandalsAfter", r("play", "scandalsBefore")}});
    // A second break-in the same game day is refused: the office stays (701)
    // and, the advisor still to be greeted, the pointer beside him is the
    // intrusion's cursor, shape 6.
    EXPECT_ROW(r, "play", "refusedScreen=701|refusedCursor=6");
}

// Caught: left in the rooms the President is found out after the warnings;
// the office comes back with the advisor greeting at once, scandals queued.
// With the time limit off (switch /t) nothing ever comes to an end.
TEST_F(Intrusion, TheCountdownEndsItUnlessTheLimitIsOff)
{
    gamerun::TReport r = game_.Run([] { IntrusionChild(true, nullptr); });
    ASSERT_ROW(r, "play", "entered=1");
    ASSERT_ROW(r, "play", "back=1");
    EXPECT_ROW(r, "play", "greeted=1");
    EXPECT_GT(r.Number("play", "scandalsAfter"), r.Number("play", "scandalsBefore"));

    r = game_.Run([] { IntrusionChild(true, "/t"); });
    ASSERT_ROW(r, "play", "entered=1");
    EXPECT_ROW(r, "play", "back=0|stillInside=1");
}

// Helena Marsh's second room has a way on to a third (300, 60, 160 x 160) of
// cursor kind 1, shape 1; stepped off it onto a bare point the pointer comes
// back (shape 0).
TEST_F(Intrusion, TheWayOfCursorKindOneGivesThePointerBackWhenLeft)
{
    const gamerun::TReport r = game_.Run([] { IntrusionChild(false, nullptr, "orv"); });
    ASSERT_ROW(r, "play", "entered=1");
    EXPECT_ROW(r, "play", "marshWayCursor=1|marshBareCursor=0");
}
