// The small buttons of the sector screens as the player meets them: the
// pointer is moved by the input script onto the middle of a button's
// picture, the game's own main loop dispatches the moves and presses, the
// status line must show the button's help and the press must do what the
// button is for. Run in a child on the real start-up and a new world of the
// data set (the start-up is once a process).
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/VEXILGUI.h"
#include "engine/sosui.h"
#include "engine/timers.h"
#include "game/ENTRANC1.h"
#include "game/NIMBRA.h"
#include "game/game_play.h"
#include "game/game_run.h"
#include "game/world_setup.h"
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
#include "tests/hang_guard.h"

namespace {
namespace fs = std::filesystem;

constexpr int16_t GERMANY = 58;

using gameplay::Key;
using gameplay::Move;
using gameplay::QuickClick;
using gameplay::RunScript;
using gameplay::Wait;

gamerun::TField Screen() { return {"screen", GameState.ScreenCode}; }
gamerun::TField Country() { return {"country", GameState.CurrentCountry}; }
gamerun::TField StatsWindowAt()
{
    return {"page at", std::to_string(MAP_StatsWindow->Head.X) + "," + std::to_string(MAP_StatsWindow->Head.Y)};
}

// One button: what is done first (a call or some input, to bring its screen
// up), the middle of its picture, the help the status line shows over it and
// what the state reads after a click on it (no probe when it is not clicked).
struct TButtonCase {
    const char* Name;
    void (*Before)();
    std::string Input; // scripted input before the pointer goes onto the button
    int X, Y;
    const char* Help;
    gamerun::TField (*Probe)();
    const char* After; // the field Probe reads after the click, "key=value"
    std::string Then;  // input after the click (closing what it opened)
};

gamerun::TField Scale() { return {"scale", VORTEX_TimeScale}; }
uint32_t g_origin = 0;
void KeepOrigin() { g_origin = VORTEX_OriginTime; }
gamerun::TField Origin() { return {"origin", int64_t(VORTEX_OriginTime) - int64_t(g_origin)}; }
// The tax rate against the one the screen opened with, in tenths of a
// percent.
gamerun::TField TaxChange()
{
    const double d = BudgetLevers[BUDGET_LeverSlot[0]] - BUDGET_OpeningCopy[BUDGET_LeverSlot[0]];
    return {"tax", int(d * 1000.0 + (d < 0 ? -0.5 : 0.5))};
}
gamerun::TField Filter() { return {"filter", WAR_FilterMode}; }
gamerun::TField FilterPanel() { return {"panel", MAP_FilterPanelOpen}; }
gamerun::TField ShowsBefore() { return {"before", SUM_ShowBefore}; }
gamerun::TField Summary() { return {"summary", SUM_Active}; }
// The quadrant's page closed by a key.
const std::string kClosePage = Wait(500) + Key("Space") + Wait(500);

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
    gameplay::LongestRunMiddle(GERMANY, &gx, &gy);
    g_extraInput = gameplay::Click(gx, gy, 0, {1000, 100}) + Wait(1500);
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
    {"regional view", ToMapsDoor, QuickClick(320, 290) + Wait(8000), 605, 212, "Regional View", Screen, "screen=202", ""},
    {"world view", nullptr, "", 594, 165, "World View", Screen, "screen=201", ""},
    {"filter toggle", ClickGermany, "", 158, 438, "Filter Toggle", FilterPanel, "panel=1", ""},
    {"filter toggle back", nullptr, "", 158, 438, "Press to Display Advisor Call Buttons", FilterPanel, "panel=0", ""},
    // (563, 234) 64 x 27; the country's title holds the line 3 seconds.
    {"overview", nullptr, "", 595, 247, "Country Overview", Screen, "screen=203", Wait(3500)},
    // (107, 86) 17 x 17: the U.S. figures.
    {"US", nullptr, "", 115, 94, "United States Statistics", Country, "country=162", ""},
    // (107, 65) 17 x 17: back to the overview's own country.
    {"statistics", nullptr, "", 115, 73, "Germany Statistics", Country, "country=58", ""},
    // The quadrants: each page moves the statistics window to its place.
    // Rear (289,174) (397,203) (281,242) (177,199).
    {"rear", nullptr, "", 286, 204, "Rear Quadrant", StatsWindowAt, "page at=145,255", kClosePage},
    // Right (397,203) (542,241) (428,296) (281,242).
    {"right", nullptr, "", 412, 245, "Right Quadrant", StatsWindowAt, "page at=0,289", kClosePage},
    // Front (236,223) (428,296) (257,378) (67,271).
    {"front", nullptr, "", 247, 292, "Front Quadrant", StatsWindowAt, "page at=65,65", kClosePage},
    // Left (177,199) (236,223) (67,271) (14,242).
    {"left", nullptr, "", 123, 233, "Left Quadrant", StatsWindowAt, "page at=160,235", kClosePage},
    // Back from the overview to the world view by its view button.
    {"overview's world view", nullptr, "", 594, 165, "World View", Screen, "screen=201", ""},
    // The summary of an action against Germany: before, then after.
    {"before", OfferSummary, Wait(3500), 146, 84, "Display Country Before Event", ShowsBefore, "before=1", ""},
    {"after", nullptr, "", 188, 84, "Display Country After Event", ShowsBefore, "before=0", ""},
    {"summary's US", nullptr, "", 115, 94, "United States Statistics", Country, "country=162", ""},
    {"summary's statistics", nullptr, "", 115, 73, "Germany Statistics", Country, "country=58", ""},
    // (570, 405) 70 x 75: the exit ends the summary.
    {"exit", nullptr, "", 605, 442, "Exit Screen Button", Summary, "summary=0", Wait(3000)},
    // The jump bar, each point (at, size) on the way round the sectors.
    // Vortex (548, 48) 54 x 39.
    {"vortex jump", nullptr, Wait(3500), 575, 67, "Event Vortex Jump Point", Screen, "screen=100", Wait(3000)},
    // The Event Vortex's time scale, 17 x 17 at x 350, y 65, 83, 101.
    {"day", nullptr, "", 358, 73, "Time Scale = Show Events per Day", Scale, "scale=0", ""},
    {"month", nullptr, "", 358, 109, "Time Scale = Show Events per Month", Scale, "scale=2", ""},
    {"week", nullptr, "", 358, 91, "Time Scale = Show Events per Week", Scale, "scale=1", ""},
    // Forward (302, 94) 37 x 35 and backward (302, 57) 36 x 34 move the
    // time by the week's 604800 seconds.
    {"forward", KeepOrigin, "", 320, 111, "Move Events Forward in Time", Origin, "origin=604800", ""},
    {"backward", nullptr, "", 320, 74, "Move Events Backward in Time", Origin, "origin=0", ""},
    // Budget (600, 73) 22 x 25.
    {"budget jump", nullptr, "", 611, 85, "U.S. Budget Jump Point", Screen, "screen=401", Wait(3000)},
    // The personal income tax's arrows (221, 107) 29 x 28: the upper half
    // raises the rate by a tenth of a percent; its reset plate (0, 107)
    // 42 x 32 puts back the rate the screen opened with.
    {"tax up", nullptr, "", 235, 114, "Personal Income Tax - Increase $", TaxChange, "tax=1", ""},
    {"tax reset", nullptr, "", 21, 123, "Reset Personal Tax", TaxChange, "tax=0", ""},
    // War room (527, 74) 22 x 25.
    {"war room jump", nullptr, "", 538, 86, "War Room Jump Point", Screen, "screen=601", Wait(3000)},
    // The filters (535, 260) and (585, 260), 39 x 39, each shown until a key
    // or a click; a second press puts the filter off.
    {"peace filter", nullptr, "", 554, 279, "Peace Filter", Filter, "filter=1", kClosePage},
    {"troop filter", nullptr, "", 604, 279, "Troop Movement Filter", Filter, "filter=2", kClosePage},
    {"troop filter off", nullptr, "", 604, 279, "Troop Movement Filter", Filter, "filter=0", ""},
    // Maps (561, 13) 27 x 22: the view left last, the world view the
    // summary's exit went back to.
    {"maps jump", nullptr, "", 574, 24, "Maps Jump Point", Screen, "screen=201", Wait(3000)},
    // Advisors (527, 31) 22 x 27.
    {"advisors jump", nullptr, Wait(3500), 538, 44, "Advisors' Jump Point", Screen, "screen=701", Wait(3000)},
    // System (561, 96) 27 x 21.
    {"system jump", nullptr, "", 574, 106, "System Menu Jump Point (includes Program Exit)", Screen, "screen=501",
     Wait(3000)},
};

void ButtonsChild()
{
    worldsetup::StartGame(fs::current_path());
    worldsetup::NewWorld(11);
    hangguard::Arm(60, gamerun::CHILD_HUNG); // a run that hangs ends here
    // The clock stands: no world event's message takes a click meant for a
    // button.
    GameState.ClockOn = 0;
    GameState.ClockIsRunning = 0;
    for (const TButtonCase& c : kCases) {
        g_extraInput.clear();
        if (c.Before) c.Before();
        // A script's last wait counts only with a command after it: the
        // pointer is put where it stands.
        const std::string at = Move(c.X, c.Y);
        RunScript(g_extraInput + c.Input + at + Wait(600) + at);
        gamerun::Row row(c.Name);
        row.Set("help", StatusText);
        if (c.Probe) {
            RunScript("press\n" + Wait(100) + "release\n" + Wait(1500) + c.Then + at);
            row.Set({c.Probe()});
        }
    }
}

class ScreenButtons : public gamerun::GameDirTest {};

} // namespace

TEST_F(ScreenButtons, EachButtonShowsItsHelpAndDoesItsWorkUnderThePointer)
{
    const gamerun::TReport rep = game_.Run(ButtonsChild);
    struct TRow {
        std::string Name, Expect;
    };
    std::vector<TRow> rows;
    for (const TButtonCase& c : kCases)
        rows.push_back({c.Name, "help=" + std::string(c.Help) + (c.Probe ? "|" + std::string(c.After) : "")});
    gamerun::ExpectTable(rep, rows);
}
