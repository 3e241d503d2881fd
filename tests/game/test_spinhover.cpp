// The spin arrows of the installed game light the half under the pointer:
// the budget's levers on their screen (the main loop's hover) and the troop
// arrows in the war room's troop window (the window's own loop). The
// pointer goes to the upper half, the lower half, the upper half again and
// away; at each stop the arrows' state and what they show are taken. Then
// a click on a lever's arrows after a window's own loop ended with a click.
#include <cstdio>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "game/game_play.h"
#include "game/game_run.h"
#include "platform/framebuf.h"
#include "platform/headless.h"
#include "platform/mw.h"
#include "sectors/BUDGET1.h"
#include "shell/budget.h"
#include "sectors/WARROOM.h"

namespace {

using gameplay::RunScript;
using gamerun::Row;

// The arrows' pixels on the screen (the pointer is drawn apart), as a hash.
uint64_t Shows(const TControl& c)
{
    uint64_t h = 1469598103934665603ull;
    for (int y = c.Y; y < c.Y + c.H; ++y)
        for (int x = c.X; x < c.X + c.W; ++x) h = (h ^ MW_ScreenPixels[y * MW_SCREEN_W + x]) * 1099511628211ull;
    return h;
}

// The walk's stops, in order.
const char* const kStops[] = {"the upper half", "the lower half", "the upper half again", "off the arrows"};

// The pointer's walk over one pair of arrows, driven from the poll (the
// troop window runs a loop of its own): each stop 600 ms after the move, the
// state and the picture, named by what the arrows show in the states drawn
// directly at the end ("normal", "upper hover", "lower hover", or "none of
// them").
struct TWalk {
    const char* What = "";
    TSpinArrows* Spin = nullptr;
    int Step = -1;
    uint64_t At = 0;
    std::vector<int> States;
    std::vector<uint64_t> Pictures;
    bool Done = false;
    void (*After)() = nullptr; // once the walk is done
} g_walk;

void Walk()
{
    TWalk& w = g_walk;
    if (!w.Spin || w.Step < 0 || w.Done) return;
    const TControl& c = w.Spin->Head;
    if (w.Step == 0) {
        // On show, and a second for its screen or window to settle.
        if (GetControlState(&w.Spin->Head) < CS_NORMAL) return;
        w.Step = 1;
        w.At = Plat_NowMicros();
        return;
    }
    if (Plat_NowMicros() - w.At < (w.Step == 1 ? 1000000u : 600000u)) return;
    if (w.Step > 1) {
        w.States.push_back(c.State);
        w.Pictures.push_back(Shows(c));
    }
    // Upper half (above y + h/2), lower half, upper again, then off them.
    const int ys[] = {c.Y + 3, c.Y + c.H - 3, c.Y + c.H / 2 - 1};
    if (w.Step < 4) {
        Headless_MoveMouse(c.X + c.W / 2, ys[w.Step - 1]);
    } else if (w.Step == 4) {
        Headless_MoveMouse(c.X + c.W / 2, c.Y + c.H + 40);
    } else {
        // The pictures of the states themselves, drawn here.
        uint64_t named[3];
        const int states[3] = {CS_NORMAL, CS_SPINHOVER, CS_SPINDOWNHOVER};
        for (int i = 0; i < 3; ++i) {
            DrawControl(&w.Spin->Head, states[i]);
            named[i] = Shows(c);
        }
        DrawControl(&w.Spin->Head, CS_NORMAL);
        for (size_t i = 0; i < w.States.size(); ++i) {
            const char* pic = w.Pictures[i] == named[1]   ? "upper hover"
                              : w.Pictures[i] == named[2] ? "lower hover"
                              : w.Pictures[i] == named[0] ? "normal"
                                                          : "none of them";
            Row(std::string(w.What) + ": " + kStops[i]).Set("state", w.States[i]).Set("picture", pic);
        }
        Row(w.What).Set("picturesDiffer", named[0] != named[1] && named[1] != named[2]);
        w.Done = true;
        if (w.After) w.After();
        return;
    }
    ++w.Step;
    w.At = Plat_NowMicros();
}

void WalkOver(const char* what, TSpinArrows* s, void (*start)(), void (*after)() = nullptr)
{
    g_walk = TWalk{};
    g_walk.What = what;
    g_walk.Spin = s;
    g_walk.Step = 0;
    g_walk.After = after;
    start();
    gameplay::RunUntil([] { return g_walk.Done; }, 30000);
    gameplay::RunFor(2000);
}

// The arrows the walks go over.
const char* const kWalked[] = {"personal tax lever", "last lever", "troop arrows"};

void HoverChild()
{
    gameplay::StartAsPlayer(1);
    Plat_AddPollHook(Walk);
    // The budget by the jump bar from the maps: its first lever and its last.
    RunScript(gameplay::QuickClick(320, 290) + gameplay::Wait(9000));
    RunScript(gameplay::QuickClick(611, 85) + gameplay::Wait(9000));
    Row("budget").Set("screen", GameState.ScreenCode);
    WalkOver(kWalked[0], BUDGET_LeverSpins[0], [] {});
    WalkOver(kWalked[1], BUDGET_LeverSpins[BUDGET_LEVER_COUNT - 1], [] {});
    // The war room; Mexico (102) chosen on its map; the troop window of
    // "Adjust U.S. Troop Level", cancelled once the walk is done.
    RunScript(gameplay::QuickClick(538, 86) + gameplay::Wait(12000));
    int mx = -1, my = -1;
    gameplay::LongestRunMiddle(102, &mx, &my);
    Headless_Click(mx, my);
    gameplay::RunFor(3000);
    WalkOver(
        kWalked[2], WAR_TroopSpin, [] { gameplay::ClickNow(&WAR_ActionButtons[0]->Head); },
        [] { gameplay::ClickNow(&WAR_TroopCancel->Head); });
    Row("after the troop window").Set("screen", GameState.ScreenCode);
}

void ClickAfterWindowChild()
{
    gameplay::StartAsPlayer(1);
    // The budget by the jump bar from the maps; the screen capture dialog
    // (F10 with the developer's switch), its own loop, closed by a click on
    // its button at (110, 240) (a press, the release 20 ms later), then a
    // key for the capture's wait: no name, no file.
    RunScript(gameplay::QuickClick(320, 290) + gameplay::Wait(9000));
    RunScript(gameplay::QuickClick(611, 85) + gameplay::Wait(9000));
    Row("budget").Set("screen", GameState.ScreenCode);
    GameState.DevScreenCapture = 1;
    RunScript(gameplay::Key("F10") + gameplay::Wait(50) + gameplay::Move(115, 245) + "press\n" + gameplay::Wait(20) +
              "release\n" + gameplay::Wait(50) + gameplay::Key("a") + gameplay::Wait(500));
    // A click (press, release 50 ms later) on the upper half of the personal
    // income tax lever, one on the lower half of the defense spending lever.
    for (int i : {0, 4}) {
        const TControl& c = BUDGET_LeverSpins[i]->Head;
        const double before = BudgetLevers[BUDGET_LeverSlot[i]];
        const int y = i == 0 ? c.Y + 3 : c.Y + c.H - 3;
        RunScript(gameplay::Click(c.X + c.W / 2, y, 0, {300, 50}) + gameplay::Wait(1000));
        char moved[64];
        std::snprintf(moved, sizeof moved, "%.6g", BudgetLevers[BUDGET_LeverSlot[i]] - before);
        Row(i == 0 ? "personal income tax lever: a click on the upper half"
                   : "defense spending lever: a click on the lower half")
            .Set("moved", moved);
    }
}

class SpinHover : public gamerun::InstalledGameTest {};

} // namespace

TEST_F(SpinHover, TheHalfUnderThePointerIsLitOnTheBudgetAndInTheTroopWindow)
{
    const gamerun::TReport rep = game_.Run(HoverChild);
    EXPECT_ROW(rep, "budget", "screen=401");
    // The upper half lights state 6 (CS_SPINHOVER) with its picture, the
    // lower half state 8 (CS_SPINDOWNHOVER) with its own; back up, 6 again;
    // off the arrows, the normal state 3 and picture.
    const char* const walk[] = {"state=6|picture=upper hover", "state=8|picture=lower hover",
                                "state=6|picture=upper hover", "state=3|picture=normal"};
    struct TStop {
        std::string Name, Expect;
    };
    std::vector<TStop> stops;
    for (const char* what : kWalked) {
        for (int i = 0; i < 4; ++i) stops.push_back({std::string(what) + ": " + kStops[i], walk[i]});
        stops.push_back({what, "picturesDiffer=1"});
    }
    gamerun::ExpectTable(rep, stops);
    EXPECT_ROW(rep, "after the troop window", "screen=601");
}

// A click on a lever steps it once, also after a window's own loop (the
// capture dialog, closed with a click) left its last event behind, the
// release of its button: the arrows follow the press the main loop took.
TEST_F(SpinHover, AClickOnALeverStepsItOnceAfterAWindowsOwnLoop)
{
    const gamerun::TReport rep = game_.Run(ClickAfterWindowChild);
    // The budget (401). A tax lever's step is 0.001, a spending lever's a
    // billion dollars; a click shorter than the arrows' first repeat (250 ms)
    // steps once.
    EXPECT_ROW(rep, "budget", "screen=401");
    EXPECT_ROW(rep, "personal income tax lever: a click on the upper half", "moved=0.001");
    EXPECT_ROW(rep, "defense spending lever: a click on the lower half", "moved=-1e+09");
}
