// The spin arrows of the installed game light the half under the pointer:
// the budget's levers on their screen (the main loop's hover) and the troop
// arrows in the war room's troop window (the window's own loop). The
// pointer goes to the upper half, the lower half, the upper half again and
// away; at each stop the arrows' state and what they show are taken. Then
// a click on a lever's arrows after a window's own loop ended with a click.
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "game/player_run.h"
#include "platform/framebuf.h"
#include "platform/mw.h"
#include "sectors/BUDGET1.h"
#include "shell/budget.h"
#include "sectors/WARROOM.h"

namespace fs = std::filesystem;
using namespace playerrun;

namespace {

// The arrows' pixels on the screen (the pointer is drawn apart), as a hash.
uint64_t Shows(const TControl& c)
{
    uint64_t h = 1469598103934665603ull;
    for (int y = c.Y; y < c.Y + c.H; ++y)
        for (int x = c.X; x < c.X + c.W; ++x) h = (h ^ MW_ScreenPixels[y * MW_SCREEN_W + x]) * 1099511628211ull;
    return h;
}

// The pointer's walk over one pair of arrows, driven from the poll (the
// troop window runs a loop of its own): each stop 600 ms after the move,
// "state:picture" where the picture is named by what the arrows show in the
// states drawn directly at the end (n normal, u upper hover, l lower hover,
// ? none of them).
struct TWalk {
    TSpinArrows* Spin = nullptr;
    int Step = -1;
    uint64_t At = 0;
    std::vector<int> States;
    std::vector<uint64_t> Pictures;
    std::string Result;
    void (*After)() = nullptr; // once the walk is done
} g_walk;

void Walk()
{
    TWalk& w = g_walk;
    if (!w.Spin || w.Step < 0 || !w.Result.empty()) return;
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
            DrawControl(w.Spin ? &w.Spin->Head : nullptr, states[i]);
            named[i] = Shows(c);
        }
        DrawControl(&w.Spin->Head, CS_NORMAL);
        for (size_t i = 0; i < w.States.size(); ++i) {
            const char* pic = w.Pictures[i] == named[1] ? "u" : w.Pictures[i] == named[2] ? "l"
                              : w.Pictures[i] == named[0] ? "n" : "?";
            w.Result += (i ? " " : "") + std::to_string(w.States[i]) + ":" + pic;
        }
        if (named[0] == named[1] || named[1] == named[2]) w.Result += " (pictures alike)";
        if (w.After) w.After();
        return;
    }
    ++w.Step;
    w.At = Plat_NowMicros();
}

std::string WalkOver(TSpinArrows* s, void (*start)(), void (*after)() = nullptr)
{
    g_walk = TWalk{};
    g_walk.Spin = s;
    g_walk.Step = 0;
    g_walk.After = after;
    start();
    RunUntil([] { return !g_walk.Result.empty(); }, 30000);
    RunFor(2000);
    return g_walk.Result;
}

[[noreturn]] void HoverChild(const fs::path& result)
{
    StartAsPlayer(1);
    Plat_AddPollHook(Walk);
    std::ofstream r(result);
    // The budget by the jump bar from the maps: its first lever and its last.
    scriptrun::RunScript("click 320 290\nwait 9000\n");
    scriptrun::RunScript("click 611 85\nwait 9000\n");
    r << "budget " << GameState.ScreenCode << "\n";
    r << "personal tax lever|" << WalkOver(BUDGET_LeverSpins[0], [] {}) << "\n";
    r << "last lever|" << WalkOver(BUDGET_LeverSpins[BUDGET_LEVER_COUNT - 1], [] {}) << "\n";
    // The war room; Mexico (102) chosen on its map; the troop window of
    // "Adjust U.S. Troop Level", cancelled once the walk is done.
    scriptrun::RunScript("click 538 86\nwait 12000\n");
    int mx = -1, my = -1;
    scriptrun::LongestRunMiddle(102, &mx, &my);
    Headless_Click(mx, my);
    RunFor(3000);
    r << "troop arrows|"
      << WalkOver(
             WAR_TroopSpin, [] { ClickOn(&WAR_ActionButtons[0]->Head); },
             [] { ClickOn(&WAR_TroopCancel->Head); })
      << "\n";
    r << "after " << GameState.ScreenCode << "\n";
    r.close();
    std::_Exit(0);
}

[[noreturn]] void ClickAfterWindowChild(const fs::path& result)
{
    StartAsPlayer(1);
    std::ofstream r(result);
    // The budget by the jump bar from the maps; the screen capture dialog
    // (F10 with the developer's switch), its own loop, closed by a click on
    // its button at (110, 240) (a press, the release 20 ms later), then a
    // key for the capture's wait: no name, no file.
    scriptrun::RunScript("click 320 290\nwait 9000\n");
    scriptrun::RunScript("click 611 85\nwait 9000\n");
    r << "budget " << GameState.ScreenCode << "\n";
    GameState.DevScreenCapture = 1;
    scriptrun::RunScript("key F10\nwait 50\nmove 115 245\npress\nwait 20\nrelease\nwait 50\nkey a\nwait 500\n");
    // A click (press, release 50 ms later) on the upper half of the personal
    // income tax lever, one on the lower half of the defense spending lever.
    for (int i : {0, 4}) {
        const TControl& c = BUDGET_LeverSpins[i]->Head;
        const double before = BudgetLevers[BUDGET_LeverSlot[i]];
        const int y = i == 0 ? c.Y + 3 : c.Y + c.H - 3;
        scriptrun::RunScript("move " + std::to_string(c.X + c.W / 2) + " " + std::to_string(y) +
                             "\nwait 300\npress\nwait 50\nrelease\nwait 1000\n");
        char moved[64];
        std::snprintf(moved, sizeof moved, "%.6g", BudgetLevers[BUDGET_LeverSlot[i]] - before);
        r << "lever " << i << " " << moved << "\n";
    }
    r.close();
    std::_Exit(0);
}

class SpinHover : public PlayerTest {};

} // namespace

TEST_F(SpinHover, TheHalfUnderThePointerIsLitOnTheBudgetAndInTheTroopWindow)
{
    int status = -1;
    const std::vector<std::string> lines = LinesOfChild(*this, root_ / "hover.txt", HoverChild, &status);
    ASSERT_EQ(status, 0) << "the child ended early";
    // The upper half lights state 6 (CS_SPINHOVER) with its picture, the
    // lower half state 8 (CS_SPINDOWNHOVER) with its own; back up, 6 again;
    // off the arrows, the normal state 3 and picture.
    const std::string walk = "6:u 8:l 6:u 3:n";
    const std::vector<std::string> want = {
        "budget 401", "personal tax lever|" + walk, "last lever|" + walk, "troop arrows|" + walk, "after 601",
    };
    EXPECT_EQ(lines, want);
}

// A click on a lever steps it once, also after a window's own loop (the
// capture dialog, closed with a click) left its last event behind, the
// release of its button: the arrows follow the press the main loop took.
TEST_F(SpinHover, AClickOnALeverStepsItOnceAfterAWindowsOwnLoop)
{
    int status = -1;
    const std::vector<std::string> lines =
        LinesOfChild(*this, root_ / "afterwindow.txt", ClickAfterWindowChild, &status);
    ASSERT_EQ(status, 0) << "the child ended early";
    // The budget (401). A tax lever's step is 0.001, a spending lever's a
    // billion dollars; a click shorter than the arrows' first repeat (250 ms)
    // steps once.
    const std::vector<std::string> want = {"budget 401", "lever 0 0.001", "lever 4 -1e+09"};
    EXPECT_EQ(lines, want);
}
