// The small buttons of the sector screens as the player meets them: the
// pointer is moved by the input script onto the middle of a button's
// picture, the game's own main loop dispatches the moves and presses, the
// status line must show the button's help and the press must do what the
// button is for. Run in a child on the real start-up and a new world of the
// data set (the start-up is once a process).
#include <cstdint>
#include <cstring>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/VEXILGUI.h"
#include "engine/sosui.h"
#include "engine/timers.h"
#include "game/ENTRANC1.h"
#include "game/NIMBRA.h"
#include "platform/headless.h"
#include "platform/plat.h"
#include "sectors/BUDGET1.h"
#include "sectors/CFILL.h"
#include "sectors/MAPVIEW1.h"
#include "sectors/VORTEX1.h"
#include "sectors/WARROOM.h"
#include "sectors/mapfilter.h"
#include "sectors/overview.h"
#include "shell/budget.h"
#include "shell/gamestate.h"
#include "shell/msgbox.h"
#include "shell/status.h"
#include "script_run.h"
#include "tests/hang_guard.h"
#include "world_run.h"

namespace {
namespace fs = std::filesystem;

constexpr int16_t GERMANY = 58;

using scriptrun::RunScript;

std::string Screen() { return "screen " + std::to_string(GameState.ScreenCode); }
std::string Country() { return "country " + std::to_string(GameState.CurrentCountry); }
std::string StatsWindowAt()
{
    return "page at " + std::to_string(MAP_StatsWindow->Head.X) + "," + std::to_string(MAP_StatsWindow->Head.Y);
}

// One button: what is done first (a call or some input, to bring its screen
// up), the middle of its picture, the help the status line shows over it and
// what the state reads after a click on it ("" when it is not clicked).
struct TButtonCase {
    const char* Name;
    void (*Before)();
    const char* Input; // scripted input before the pointer goes onto the button
    int X, Y;
    const char* Help;
    std::string (*Probe)();
    const char* After; // what Probe reads after the click
    const char* Then;  // input after the click (closing what it opened)
};

std::string Scale() { return "scale " + std::to_string(VORTEX_TimeScale); }
uint32_t g_origin = 0;
void KeepOrigin() { g_origin = VORTEX_OriginTime; }
std::string Origin() { return "origin +" + std::to_string(int64_t(VORTEX_OriginTime) - int64_t(g_origin)); }
// The tax rate against the one the screen opened with, in tenths of a
// percent.
std::string TaxChange()
{
    const double d = BudgetLevers[BUDGET_LeverSlot[0]] - BUDGET_OpeningCopy[BUDGET_LeverSlot[0]];
    return "tax +" + std::to_string(int(d * 1000.0 + (d < 0 ? -0.5 : 0.5)));
}
std::string Filter() { return "filter " + std::to_string(WAR_FilterMode); }

void ToMapsDoor()
{
    HUB_EntranceScreen = SCREEN_MAPS_DOOR;
    JumpToEntrance();
}
// Input a row's Before asks for, ahead of the row's own.
std::string g_extraInput;

// Germany clicked on the world map, at the middle of its longest run of
// pixels on the map.
void ClickGermany()
{
    int gx = -1, gy = -1;
    scriptrun::LongestRunMiddle(GERMANY, &gx, &gy);
    std::ostringstream in;
    in << "move " << gx << " " << gy << "\nwait 1000\npress\nwait 100\nrelease\nwait 1500\n";
    g_extraInput = in.str();
}
// An executive action against Germany carried out, its summary accepted
// (the auto-pilot repeats a yes): the overview opens in the summary.
void OfferSummary()
{
    PreservePreActionState(US_COUNTRY, GERMANY);
    VORTEX_ConfirmAnswer = 1;
    OfferActionSummary(GERMANY, 0, 1, 6);
}

// Worked out from each screen's table of controls: the middle of a button is
// its corner plus half its size, rounded down; a quadrant's middle is the
// mean of its four corners.
const TButtonCase kCases[] = {
    // The maps door opens the world view; Germany is selected.
    {"regional view", ToMapsDoor, "click 320 290\nwait 8000\n", 605, 212, "Regional View", Screen, "screen 202", ""},
    {"world view", nullptr, "", 594, 165, "World View", Screen, "screen 201", ""},
    {"filter toggle", ClickGermany, "", 158, 438, "Filter Toggle", [] { return "panel " + std::to_string(MAP_FilterPanelOpen); },
     "panel 1", ""},
    {"filter toggle back", nullptr, "", 158, 438, "Press to Display Advisor Call Buttons",
     [] { return "panel " + std::to_string(MAP_FilterPanelOpen); }, "panel 0", ""},
    // (563, 234) 64 x 27; the country's title holds the line 3 seconds.
    {"overview", nullptr, "", 595, 247, "Country Overview", Screen, "screen 203", "wait 3500\n"},
    // (107, 86) 17 x 17: the U.S. figures.
    {"US", nullptr, "", 115, 94, "United States Statistics", Country, "country 162", ""},
    // (107, 65) 17 x 17: back to the overview's own country.
    {"statistics", nullptr, "", 115, 73, "Germany Statistics", Country, "country 58", ""},
    // The quadrants: each page moves the statistics window to its place.
    // Rear (289,174) (397,203) (281,242) (177,199).
    {"rear", nullptr, "", 286, 204, "Rear Quadrant", StatsWindowAt, "page at 145,255", "wait 500\nkey Space\nwait 500\n"},
    // Right (397,203) (542,241) (428,296) (281,242).
    {"right", nullptr, "", 412, 245, "Right Quadrant", StatsWindowAt, "page at 0,289", "wait 500\nkey Space\nwait 500\n"},
    // Front (236,223) (428,296) (257,378) (67,271).
    {"front", nullptr, "", 247, 292, "Front Quadrant", StatsWindowAt, "page at 65,65", "wait 500\nkey Space\nwait 500\n"},
    // Left (177,199) (236,223) (67,271) (14,242).
    {"left", nullptr, "", 123, 233, "Left Quadrant", StatsWindowAt, "page at 160,235", "wait 500\nkey Space\nwait 500\n"},
    // Back from the overview to the world view by its view button.
    {"overview's world view", nullptr, "", 594, 165, "World View", Screen, "screen 201", ""},
    // The summary of an action against Germany: before, then after.
    {"before", OfferSummary, "wait 3500\n", 146, 84, "Display Country Before Event",
     [] { return "before " + std::to_string(SUM_ShowBefore); }, "before 1", ""},
    {"after", nullptr, "", 188, 84, "Display Country After Event",
     [] { return "before " + std::to_string(SUM_ShowBefore); }, "before 0", ""},
    {"summary's US", nullptr, "", 115, 94, "United States Statistics", Country, "country 162", ""},
    {"summary's statistics", nullptr, "", 115, 73, "Germany Statistics", Country, "country 58", ""},
    // (570, 405) 70 x 75: the exit ends the summary.
    {"exit", nullptr, "", 605, 442, "Exit Screen Button", [] { return "summary " + std::to_string(SUM_Active); },
     "summary 0", "wait 3000\n"},
    // The jump bar, each point (at, size) on the way round the sectors.
    // Vortex (548, 48) 54 x 39.
    {"vortex jump", nullptr, "wait 3500\n", 575, 67, "Event Vortex Jump Point", Screen, "screen 100", "wait 3000\n"},
    // The Event Vortex's time scale, 17 x 17 at x 350, y 65, 83, 101.
    {"day", nullptr, "", 358, 73, "Time Scale = Show Events per Day", Scale, "scale 0", ""},
    {"month", nullptr, "", 358, 109, "Time Scale = Show Events per Month", Scale, "scale 2", ""},
    {"week", nullptr, "", 358, 91, "Time Scale = Show Events per Week", Scale, "scale 1", ""},
    // Forward (302, 94) 37 x 35 and backward (302, 57) 36 x 34 move the
    // time by the week's 604800 seconds.
    {"forward", KeepOrigin, "", 320, 111, "Move Events Forward in Time", Origin, "origin +604800", ""},
    {"backward", nullptr, "", 320, 74, "Move Events Backward in Time", Origin, "origin +0", ""},
    // Budget (600, 73) 22 x 25.
    {"budget jump", nullptr, "", 611, 85, "U.S. Budget Jump Point", Screen, "screen 401", "wait 3000\n"},
    // The personal income tax's arrows (221, 107) 29 x 28: the upper half
    // raises the rate by a tenth of a percent; its reset plate (0, 107)
    // 42 x 32 puts back the rate the screen opened with.
    {"tax up", nullptr, "", 235, 114, "Personal Income Tax - Increase $", TaxChange, "tax +1", ""},
    {"tax reset", nullptr, "", 21, 123, "Reset Personal Tax", TaxChange, "tax +0", ""},
    // War room (527, 74) 22 x 25.
    {"war room jump", nullptr, "", 538, 86, "War Room Jump Point", Screen, "screen 601", "wait 3000\n"},
    // The filters (535, 260) and (585, 260), 39 x 39, each shown until a key
    // or a click; a second press puts the filter off.
    {"peace filter", nullptr, "", 554, 279, "Peace Filter", Filter, "filter 1", "wait 500\nkey Space\nwait 500\n"},
    {"troop filter", nullptr, "", 604, 279, "Troop Movement Filter", Filter, "filter 2", "wait 500\nkey Space\nwait 500\n"},
    {"troop filter off", nullptr, "", 604, 279, "Troop Movement Filter", Filter, "filter 0", ""},
    // Maps (561, 13) 27 x 22: the view left last, the world view the
    // summary's exit went back to.
    {"maps jump", nullptr, "", 574, 24, "Maps Jump Point", Screen, "screen 201", "wait 3000\n"},
    // Advisors (527, 31) 22 x 27.
    {"advisors jump", nullptr, "wait 3500\n", 538, 44, "Advisors' Jump Point", Screen, "screen 701", "wait 3000\n"},
    // System (561, 96) 27 x 21.
    {"system jump", nullptr, "", 574, 106, "System Menu Jump Point (includes Program Exit)", Screen, "screen 501",
     "wait 3000\n"},
};

[[noreturn]] void ButtonsChild(const fs::path& dir, const fs::path& result)
{
    worldrun::StartGame(dir);
    worldrun::NewWorld(11);
    hangguard::Arm(60, 125); // a run that hangs ends here
    // The clock stands: no world event's message takes a click meant for a
    // button.
    GameState.ClockOn = 0;
    GameState.ClockIsRunning = 0;
    std::ofstream r(result);
    for (const TButtonCase& c : kCases) {
        g_extraInput.clear();
        if (c.Before) c.Before();
        // A script's last wait counts only with a command after it: the
        // pointer is put where it stands.
        std::ostringstream at;
        at << "move " << c.X << " " << c.Y << "\n";
        RunScript(g_extraInput + c.Input + at.str() + "wait 600\n" + at.str());
        r << c.Name << "|" << StatusText;
        if (c.Probe) {
            RunScript("press\nwait 100\nrelease\nwait 1500\n" + std::string(c.Then) + at.str());
            r << "|" << c.Probe();
        }
        r << "\n";
        r.flush();
    }
    r.close();
    std::_Exit(0);
}

} // namespace

TEST(ScreenButtons, EachButtonShowsItsHelpAndDoesItsWorkUnderThePointer)
{
    if (!worldrun::HasGameDir(VV_GAMEDIR)) GTEST_SKIP() << "no game directory built at " << VV_GAMEDIR;
    int status = 0;
    const std::vector<std::string> lines = worldrun::LinesOfChild(VV_GAMEDIR, "buttons", ButtonsChild, &status);
    EXPECT_EQ(status, 0);
    size_t i = 0;
    for (const TButtonCase& c : kCases) {
        std::string want = std::string(c.Name) + "|" + c.Help;
        if (c.Probe) want += std::string("|") + c.After;
        ASSERT_LT(i, lines.size()) << "the run ended before " << c.Name;
        EXPECT_EQ(lines[i], want);
        ++i;
    }
}
