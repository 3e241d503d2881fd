// The war room: readouts, the action panel, the troop window, the war report and the orders.
#include "sectors/WARROOM.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <new>
#include <string>

#include "engine/INTRFAC5.h"
#include "engine/TEXTBOX.h"
#include "engine/VEXILGUI.h"
#include "engine/lowlevel.h"
#include "engine/sosui.h"
#include "engine/timers.h"
#include "platform/crand.h"
#include "platform/fatal.h"
#include "platform/mw.h"
#include "sectors/AIDBOX.h"
#include "sectors/hubcalls.h"
#include "sectors/sectorport.h"
#include "sectors/sectorservices.h"
#include "shell/vrellstate.h"
#include "shell/screenmedia.h"
#include "engine/gameconfig.h"
#include "engine/INIT.h"
#include "engine/READFLC.h"
#include "sectors/LEGENDS1.h"
#include "sectors/CFILL.h"
#include "sectors/MAPVIEW1.h"
#include "sectors/WARORDER.h"
#include "sectors/sectorbar.h"
#include "shell/clock.h"
#include "shell/curcountry.h"
#include "shell/datastore.h"
#include "shell/gamestate.h"
#include "shell/msgbox.h"
#include "shell/records.h"
#include "shell/sectorscreens.h"
#include "shell/status.h"
#include "sim/ACTIONS.h"
#include "sim/COMBAT.h"
#include "sim/QSTUFF.h"
#include "sim/calendar.h"
#include "sim/simport.h"
#include "sim/simworld.h"

// Runs the war room screen: its readouts, the order panel, the troop level window, the war report
// and the peace and troop filters over the maps sector's shared map. BuildWarRoomButtons makes the
// controls and windows once. WarRoomScreenOpen borrows the map's view and exit buttons, swaps the
// view buttons' click callbacks for its own and draws everything. WarRoomScreen_CLOSE gives them
// back. ShowWarRoomActions chooses the panel's three orders from GetUSWarState's result. Each
// order asks first and may fill WAR_ReportText for the modal report window. A filter hides the
// panel and stops the clock, saving both for WarRoomFilterOff to restore.
TPushButton* WAR_TroopsButton = nullptr;
TPushButton* WAR_TomorrowButton = nullptr;
TPushButton* WAR_ActionButtons[3] = {};
TWindow* WAR_TroopWindow = nullptr;
TSpinArrows* WAR_TroopSpin = nullptr;
TPushButton* WAR_TroopCommit = nullptr;
TPushButton* WAR_TroopCancel = nullptr;
TPushButton* WAR_PeaceFilterButton = nullptr;
TPushButton* WAR_TroopFilterButton = nullptr;
TWindow* WAR_ReportWindow = nullptr;
TScrollBar* WAR_ReportScroll = nullptr;
TPushButton* WAR_ReportExit = nullptr;

// WAR_FilterOn and WAR_FilterMode change only through SetWarFilter. The mode is 1 for the peace
// filter, 2 for the troop filter and 0 with no filter.
uint8_t WAR_FilterOn = 0;
int16_t WAR_FilterMode = 0;
// The troop spin's state. WAR_SpinStep is signed, negative going down. WAR_SpinDelay is the wait
// in SOSClock ticks. WAR_SpinRepeats counts the steps since the arrow was pressed.
int32_t WAR_SpinStep = 1, WAR_SpinDelay = 200, WAR_SpinRepeats = 0;

// The main loop and SelectCountry know the filter as the war room's troop
// display: on, and in its second kind for the Troop Movement Filter.
void SetWarFilter(uint8_t on, int16_t mode)
{
    WAR_FilterOn = on;
    WAR_FilterMode = mode;
    WARROOM_TroopDisplay = on;
    // The second kind is set only when the filter is on and in mode 2.
    WARROOM_TroopDisplayKind2 = on && mode == 2;
}

namespace {
// The clock's state before the first filter, restored by WarRoomFilterOff.
uint8_t g_clockBeforeFilter = 0;
// The U.S. manpower read when an arrow is pressed, and the ceiling for stepping up.
uint32_t g_troopTotal = 0;
// Set only by the commit button. WarRoom_TROOPLEVEL reads it once OpenWindow has returned.
bool g_troopCommit = false;
TTextPane* g_reportPane = nullptr;

uint8_t Ask(const std::string& text)
{
    uint8_t a = AskYesNo(text.c_str());
    // The answer is logged with the question, as " -> yes" or " -> no".
    TranscriptLine("question: " + text + (a ? " -> yes" : " -> no"));
    return a;
}

void TextAt(int x, int y, const char* text, int colour, int align)
{
    MW_SetTextAlign(align, MW_ALIGN_TOP);
    DrawText(int16_t(x), int16_t(y), text, int16_t(colour));
}

const char* SelectedName()
{
    const int16_t c = GameState.CurrentCountry;
    // Out-of-range selections give an empty name, so the question texts still format.
    return c >= 0 && c < NUM_COUNTRIES ? CountryName(c) : "";
}

// Every order button forgets the hover and redraws itself, before and after
// its question; after it the pointer goes back onto it. A report that ended
// in another sector (a traitor removed on its exit) leaves the button alone.
void Rearm(TControl* c, bool pointBack = false)
{
    SetHoverControl(nullptr, 0, 0);
    // Outside the war room only the hover is cleared.
    if (!c || !GameState.InWarRoom) return;
    DrawControl(c, CS_NORMAL);
    if (pointBack) MoveMouseToControl(c);
}

void SetAction(int i, const char* text, TControlCallback click, int state)
{
    TPushButton* b = WAR_ActionButtons[i];
    if (!b) return;
    // The text doubles as the help line, so SetAction retitles, rewires and shows or hides a panel
    // button in one call.
    SetControlText(&b->Head, text, 301, 40);
    SetButtonCallbacks(b, click, nullptr);
    // A hidden button is erased first, so its face does not stay on screen.
    if (state == CS_HIDDEN) {
        EraseControl(&b->Head, 0);
        SetControlState(&b->Head, CS_HIDDEN);
    } else {
        DrawControl(&b->Head, state);
    }
}

void ShowReportText(int paneHeight)
{
    if (!WAR_ReportWindow || !WAR_ReportText) return;
    // A pane from an earlier report is freed before the new one is made.
    FreeTextPane(g_reportPane);
    g_reportPane = nullptr;
    TWindow* w = WAR_ReportWindow;
    const std::string& text = *WAR_ReportText;
    g_reportPane = NewTextPane(w->Head.X + 14, w->Head.Y + 14, w->Head.W - 50, paneHeight, text.c_str(),
                               int32_t(text.size()), 1);
    if (!g_reportPane) return;
    const int lines = g_reportPane->LineCount, visible = g_reportPane->VisibleLines;
    // Worked example: 40 lines with 20 visible give a scroll range of 21 and a window 20 * 10 + 67
    // = 267 high. With 12 lines and nothing to scroll, the window is 187 high and the pane shrinks
    // to 120.
    if (lines > visible) {
        SetScrollRange(WAR_ReportScroll, lines - visible + 1);
        SetScrollSteps(WAR_ReportScroll, 1, 50);
        SetControlState(&WAR_ReportScroll->Head, CS_NORMAL);
        ResizeControl(&w->Head, -1, visible * 10 + 67);
    } else {
        SetControlState(&WAR_ReportScroll->Head, CS_HIDDEN);
        ResizeControl(&w->Head, -1, lines * 10 + 67);
        ResizeControl(&g_reportPane->Head, -1, lines * 10);
    }
    // The exit button is hidden here as well. WarReport_DRAW moves it to the bottom of the resized
    // window and shows it again.
    for (TPushButton* b : {WAR_PeaceFilterButton, WAR_TroopFilterButton, WAR_ReportExit})
        if (b) SetControlState(&b->Head, CS_HIDDEN);
    if (MAP_MapZone) SetHotSpotState(MAP_MapZone, CS_HIDDEN);
    // Modal: the report stays until its exit button is pressed.
    OpenWindow(w);
}

// The report window's drawing, once it is centred at its new height.
void WarReport_DRAW()
{
    TWindow* w = WAR_ReportWindow;
    if (!w) return;
    if (WAR_ReportExit) {
        MoveControl(&WAR_ReportExit->Head, w->Head.X + 14, w->Head.Y + w->Head.H - 39);
        SetControlState(&WAR_ReportExit->Head, CS_NORMAL);
    }
    if (!g_reportPane) return;
    MW_BackColor(0);
    // The pane is placed again because the window's centring moved it after the pane was made.
    g_reportPane->Head.X = w->Head.X + 14;
    g_reportPane->Head.Y = w->Head.Y + 14;
    SetPaneCodeColours(20, 249, 50, 4);
    DrawTextPane(g_reportPane, 255);
    if (WAR_ReportExit) MoveMouseToControl(&WAR_ReportExit->Head);
}
} // namespace

// Worked example: a spending of 5,000,000 over 1,000 troops gives 5000 / 1000 = 5.
int32_t TechReadout(double militarySpending, uint32_t manpower)
{
    // A country without troops has no figure to divide by: Tech 1.
    if (manpower == 0) return 1;
    const double t = std::trunc(militarySpending / manpower / 1000);
    // The negated test also sends NaN and results below 1 to Tech 1. Results above the int32 range
    // are capped.
    if (!(t >= 1)) return 1;
    return t > 2147483647.0 ? 2147483647 : int32_t(t);
}

void DrawLerTechReadout(int16_t country)
{
    if (country < 0 || country >= NUM_COUNTRIES) return;
    uint8_t cb[COUNTRY_REC_BYTES], nb[NUMBERS_REC_BYTES], ub[COUNTRY_REC_BYTES], unb[NUMBERS_REC_BYTES];
    // The selected country and the U.S. are read fresh from the files, not from cached records.
    // Any failed read ends the program with code 99.
    if (!ReadDataRecord(COUNTRY_FILE, cb, country) || !ReadDataRecord(NUMBERS_FILE, nb, country) ||
        !ReadDataRecord(COUNTRY_FILE, ub, US_COUNTRY) || !ReadDataRecord(NUMBERS_FILE, unb, US_COUNTRY))
        ExitProgram(99);
    TCountryRecord c, u;
    TCountryNumbers n, un;
    DecodeCountryRecord(cb, &c);
    DecodeCountryNumbers(nb, &n);
    DecodeCountryRecord(ub, &u);
    DecodeCountryNumbers(unb, &un);
    const int B = MapRect.Bottom;
    TMwPortState saved;
    MW_SavePortState(&saved);
    HideCursor();
    MW_FillPattern(MW_PATTERN_SOLID);
    MW_BackColor(0);
    char ler[24], tech[24];
    auto pair = [&](const TCountryRecord& rec, const TCountryNumbers& num, int y, const char* lerLabel,
                    const char* techLabel) {
        // LER is a fraction shown as a whole percent, so 0.45 prints "45%". The trailing spaces
        // cover a longer figure left from the last country.
        std::snprintf(ler, sizeof ler, "%.0f%%   ", rec.LER * 100);
        std::snprintf(tech, sizeof tech, "%d   ", int(TechReadout(rec.MilitarySpending, num.Manpower)));
        TextAt(90, y, lerLabel, 20, MW_ALIGN_RIGHT);
        TextAt(90, y + 10, techLabel, 20, MW_ALIGN_RIGHT);
        TextAt(100, y, ler, 4, MW_ALIGN_LEFT);
        TextAt(100, y + 10, tech, 4, MW_ALIGN_LEFT);
    };
    const bool other = country != US_COUNTRY;
    // A foreign country's pair goes first, with the U.S. pair 30 pixels lower. The U.S. selected
    // shows only its own pair, on the top line.
    if (other) pair(c, n, B + 10, "      LER:", "     Tech:");
    pair(u, un, other ? B + 40 : B + 10, " U.S. LER:", "U.S. Tech:");
    ShowCursor();
    MW_RestorePortState(&saved);
}

void ShowWarRoomActions(int16_t warState)
{
    if (!GameState.InWarRoom) return;
    TMwPortState saved;
    MW_SavePortState(&saved);
    HideCursor();
    MW_FillPattern(MW_PATTERN_SOLID);
    MW_BackColor(0);
    TCountryNumbers n;
    DecodeCountryNumbers(CUR_NumbersRec, &n);
    // At peace: the first button adjusts troops. The second installs a government in a country the
    // U.S. owns, or attacks any other. Defend is shown only while WAR_WarHere says a war goes on
    // there.
    if (warState == 0) {
        if (WAR_TomorrowButton) {
            EraseControl(&WAR_TomorrowButton->Head, 0);
            SetControlState(&WAR_TomorrowButton->Head, CS_HIDDEN);
        }
        TextAt(205, 365, "MOVE TROOPS", 20, MW_ALIGN_LEFT);
        SetAction(0, "Adjust U.S. Troop Level", WarRoom_TROOPLEVEL, CS_NORMAL);
        if (n.Owner == US_COUNTRY)
            SetAction(1, "Install New Goverment in Country", WarRoom_NEWGOVERNMENT, CS_NORMAL);
        else
            SetAction(1, "Attack Selected Country         ", WarRoom_ATTACK, CS_NORMAL);
        if (WAR_WarHere) SetAction(2, "Defend Selected Country", WarRoom_DEFEND, CS_NORMAL);
        else SetAction(2, "Defend Selected Country", WarRoom_DEFEND, CS_HIDDEN);
    } else {
        if (WAR_TomorrowButton) DrawControl(&WAR_TomorrowButton->Head, CS_NORMAL);
        TextAt(205, 365, "AT WAR     ", 20, MW_ALIGN_LEFT);
        SetAction(0, "Adjust U.S. Troop Level", WarRoom_TROOPLEVEL, CS_NORMAL);
        SetAction(1, "Demand Opponent's Surrender     ", WarRoom_DEMANDSURRENDER, CS_NORMAL);
        SetAction(2, "Surrender to Opponent  ", WarRoom_SURRENDER, CS_NORMAL);
    }
    static const int labelY[3] = {396, 426, 456};
    for (int i = 0; i < 3; ++i) {
        TPushButton* b = WAR_ActionButtons[i];
        const bool hidden = !b || GetControlState(&b->Head) == CS_HIDDEN;
        // A hidden button's label is overwritten with blanks. Together with the padded texts
        // above, this clears what the previous panel wrote.
        const char* label = hidden ? "                       " : GetControlText(&b->Head);
        TextAt(245, labelY[i], label ? label : "", 20, MW_ALIGN_LEFT);
    }
    ShowCursor();
    MW_RestorePortState(&saved);
}

void RefreshWarRoomActions()
{
    // Also refreshes WAR_WarHere, which decides whether Defend is offered.
    WAR_State = GetUSWarState(GameState.CurrentCountry);
    ShowWarRoomActions(WAR_State);
    GameState.CurrentAction = -1;
}

// ---- the troop window ----------------------------------------------------------------

void WarRoom_TROOPLEVEL(TControl* c)
{
    Rearm(c);
    if (GameState.CurrentCountry == US_COUNTRY) {
        ShowOwnCountryRebuke();
        return;
    }
    // The spin starts from the troops the U.S. has in the country now.
    WAR_TroopLevel = int32_t(SumTroopStrength(US_COUNTRY, GameState.CurrentCountry));
    for (TControl* k : {WAR_TroopSpin ? &WAR_TroopSpin->Head : nullptr, WAR_TroopCommit ? &WAR_TroopCommit->Head : nullptr,
                        WAR_TroopCancel ? &WAR_TroopCancel->Head : nullptr})
        if (k) SetControlState(k, CS_NORMAL);
    g_troopCommit = false;
    // OpenWindow returns only when Cancel or Commit clears WIN_RUNNING, so the commit flag is
    // settled by the time it is read.
    if (WAR_TroopWindow) OpenWindow(WAR_TroopWindow);
    if (g_troopCommit) {
        DeployTroops(-1, US_COUNTRY, GameState.CurrentCountry);
        RefreshWarRoomActions();
    }
    if (WAR_ActionButtons[0]) MoveMouseToControl(&WAR_ActionButtons[0]->Head);
}

void TroopWindow_DRAW()
{
    TWindow* w = WAR_TroopWindow;
    if (!w) return;
    if (MAP_MapZone) SetHotSpotState(MAP_MapZone, CS_HIDDEN);
    // The pointer is kept inside the window until TroopWindow_CLOSE restores the full 640 by 480
    // screen.
    MW_SetMouseLimits(w->Head.X, w->Head.Y, w->Head.X + w->Head.W - 1, w->Head.Y + w->Head.H - 1);
    TMwPortState saved;
    MW_SavePortState(&saved);
    HideCursor();
    MW_FillPattern(MW_PATTERN_CLEAR);
    const int x = w->Head.X, y = w->Head.Y;
    TextAt(x + 14, y + 14, "Adjust U.S. Troop Build Level", 249, MW_ALIGN_LEFT);
    MW_PenColor(4);
    MW_Line(x + 14, y + 24, x + (w->Head.W - 28) * 7 / 8, y + 24);
    TextAt(x + 180, y + 74, "Troops", 5, MW_ALIGN_LEFT);
    TTroopRec r{};
    const bool found = FindTroopRecord(US_COUNTRY, GameState.CurrentCountry, &r) != 0;
    char number[24], line[96];
    // No troop record and a zero strength read the same, and so do no record and a zero build
    // target.
    if (found && r.Strength != 0) {
        std::snprintf(line, sizeof line, "Current Level is %s troops.", FormatNumber(int32_t(r.Strength), number));
        TextAt(x + 14, y + 36, line, 20, MW_ALIGN_LEFT);
    } else {
        TextAt(x + 14, y + 36, "Currently, there are no U.S. troops based here.", 20, MW_ALIGN_LEFT);
    }
    if (found && r.BuildTo != 0) {
        std::snprintf(line, sizeof line, "Current Desired Level is %s troops.", FormatNumber(int32_t(r.BuildTo), number));
        TextAt(x + 14, y + 46, line, 20, MW_ALIGN_LEFT);
    } else {
        TextAt(x + 14, y + 46, "No U.S. troop build up is planned.", 20, MW_ALIGN_LEFT);
    }
    TextAt(x + 175, y + 74, FormatNumber(WAR_TroopLevel, number), 20, MW_ALIGN_RIGHT);
    ShowCursor();
    MW_RestorePortState(&saved);
    GameState.CurrentAction = 109;
    if (WAR_TroopCancel) MoveMouseToControl(&WAR_TroopCancel->Head);
}

void TroopWindow_CLOSE(TWindow*)
{
    if (MAP_MapZone) SetHotSpotState(MAP_MapZone, CS_INVISIBLE);
    MW_SetMouseLimits(0, 0, 639, 479);
}

void TroopWindow_CANCEL(TControl*)
{
    // Clearing WIN_RUNNING ends the modal OpenWindow in WarRoom_TROOPLEVEL, with g_troopCommit
    // left false.
    if (WAR_TroopWindow) ToggleWindowFlags(WAR_TroopWindow, WIN_RUNNING);
}

void TroopWindow_COMMIT(TControl*)
{
    g_troopCommit = true;
    if (WAR_TroopWindow) ToggleWindowFlags(WAR_TroopWindow, WIN_RUNNING);
}

// Going up, the level never passes total. Going down, a step larger than the level lands on 0.
// Each call also speeds up later steps.
void StepTroopLevel(bool up, uint32_t total)
{
    int64_t level = WAR_TroopLevel;
    if (up) {
        level += WAR_SpinStep;
        if (level > total) level = total;
    } else if (-int64_t(WAR_SpinStep) > level) {
        level = 0;
    } else {
        level += WAR_SpinStep;
    }
    WAR_TroopLevel = int32_t(level < 0 ? 0 : level > INT32_MAX ? INT32_MAX : level);
    ++WAR_SpinRepeats;
    const int n = WAR_SpinRepeats;
    int64_t s = WAR_SpinStep;
    // Worked example going up from a step of 1: the 10th repeat makes it 5 with a 100-tick wait,
    // the 40th makes it 10 with 25 ticks, and the 100th makes it 20. Further doublings follow at
    // the listed counts, within plus or minus 100,000,000.
    if (n == 10) WAR_SpinDelay = 100, s *= 5;
    else if (n == 40) WAR_SpinDelay = 25, s *= 2;
    else if (n == 100 || n == 250 || n == 400 || n == 650 || n == 950 || n == 1350 || n == 1800 || n == 2300 ||
             n == 2800)
        s *= 2;
    if (s > 100000000) s = 100000000;
    if (s < -100000000) s = -100000000;
    WAR_SpinStep = int32_t(s);
    // Going down, the step's size is capped by the level reached. Below 100 the step is back to 1
    // with a 200-tick wait. At 450 it is at most 10 with 100 ticks. From 100,000 up there is no
    // cap.
    if (!up) {
        const int32_t v = WAR_TroopLevel;
        auto atLeast = [](int32_t floor) {
            if (WAR_SpinStep < floor) WAR_SpinStep = floor;
        };
        if (v < 100) WAR_SpinDelay = 200, atLeast(-1);
        else if (v < 500) WAR_SpinDelay = 100, atLeast(-10);
        else if (v < 1000) atLeast(-25);
        else if (v < 5000) atLeast(-50);
        else if (v < 10000) atLeast(-100);
        else if (v < 50000) atLeast(-500);
        else if (v < 100000) atLeast(-1000);
    }
}

void TroopSpin_PRESS()
{
    uint8_t nb[NUMBERS_REC_BYTES];
    if (!ReadDataRecord(NUMBERS_FILE, nb, US_COUNTRY)) ExitProgram(99);
    TCountryNumbers us;
    DecodeCountryNumbers(nb, &us);
    // Read at each press, so the ceiling follows any change in U.S. manpower between presses.
    g_troopTotal = us.Manpower;
    // The arrow pressed gives the sign of the step. Every press starts again at a size of 1, a
    // 200-tick wait and no repeats.
    WAR_SpinStep = GUI_PressedControl && GUI_PressedControl->State == CS_SPINUP ? 1 : -1;
    MW_PenColor(47);
    WAR_SpinDelay = 200;
    WAR_SpinRepeats = 0;
}

static void ShowTroopLevelAndWait(int32_t delay)
{
    if (WAR_TroopWindow) {
        TMwPortState saved;
        MW_SavePortState(&saved);
        MW_FillPattern(MW_PATTERN_SOLID);
        MW_BackColor(0);
        char number[24];
        const int x = WAR_TroopWindow->Head.X, y = WAR_TroopWindow->Head.Y;
        // Blanks first, because a shorter number drawn right-aligned would leave the tail of the
        // longer one.
        TextAt(x + 175, y + 74, "          ", 20, MW_ALIGN_RIGHT);
        TextAt(x + 175, y + 74, FormatNumber(WAR_TroopLevel, number), 20, MW_ALIGN_RIGHT);
        MW_RestorePortState(&saved);
    }
    const uint32_t start = SOSClock;
    TMwEvent ev;
    while (SOSClock - start < uint32_t(delay) && !MW_PeekEvent(0, &ev)) WaitTicks(1, RunIdleTasks);
}

// The wait of a repeat is the one in force before the repeat counted.
void TroopSpin_UP()
{
    const int32_t delay = WAR_SpinDelay;
    StepTroopLevel(true, g_troopTotal);
    ShowTroopLevelAndWait(delay);
}

void TroopSpin_DOWN()
{
    const int32_t delay = WAR_SpinDelay;
    StepTroopLevel(false, g_troopTotal);
    ShowTroopLevelAndWait(delay);
}

// The steps draw right-aligned; the release leaves the alignment centred again.
void TroopSpin_RELEASE() { MW_SetTextAlign(MW_ALIGN_CENTER, MW_ALIGN_TOP); }

// ---- the war report -----------------------------------------------------------------

int16_t NewWarReportText(int32_t size)
{
    // Any report still held is freed. The return is 1 when no string could be made and 0
    // otherwise, and the reserve is at least 1 byte.
    delete WAR_ReportText;
    WAR_ReportText = new (std::nothrow) std::string();
    if (!WAR_ReportText) return 1;
    WAR_ReportText->reserve(size_t(size > 0 ? size : 1));
    // Report colours. WarReport_EXIT sets the panes' colours back to 47, 47, 20, 20.
    SetPaneCodeColours(20, 249, 50, 4);
    return 0;
}

void WarRoom_TROOPSIN(TControl*)
{
    if (GameState.CurrentCountry < 0 || GameState.CurrentCountry >= NUM_COUNTRIES) return;
    NewWarReportText(20480);
    // When BuildWarReport gives back nothing, the empty report is shown.
    char* text = BuildWarReport(GameState.CurrentCountry);
    if (text) {
        WAR_ReportText->assign(text);
        FreeMemory(text);
    }
    // The troops report gets a 300-pixel pane; battle reports get 200.
    ShowReportText(300);
}

void ShowBattleReport()
{
    // The day passes through the calendar at once; the clock's own tick
    // would wait for its second and add its hours on top.
    GameState.ClockIsRunning = 1;
    // It stops at the clock's top as the tick does.
    GameState.GameSeconds = std::min<int64_t>(GameState.GameSeconds + 86400, GAME_CLOCK_TOP);
    CalendarStep();
    // When the step was interrupted, the report is dropped unshown and the clock is left marked
    // running.
    if (GameState.PumpInterrupted) {
        GameState.PumpInterrupted = 0;
        delete WAR_ReportText;
        WAR_ReportText = nullptr;
        return;
    }
    GameState.ClockIsRunning = 0;
    ShowReportText(200);
}

void WarRoom_TOMORROW(TControl* c)
{
    const uint8_t yes = Ask("Do you wish to see tomorrow's battle reports?");
    Rearm(c, true);
    if (yes) {
        NewWarReportText(20480);
        ShowBattleReport();
    }
}

void WarReport_SCROLL()
{
    if (!g_reportPane || !WAR_ReportScroll) return;
    // Only parts 0 and 3 move the pane. Any other part just redraws it.
    if (GUI_ScrollPart == 0) ScrollTextPane(g_reportPane, 2);
    else if (GUI_ScrollPart == 3) ScrollTextPane(g_reportPane, 1);
    DrawTextPane(g_reportPane, 255);
}

void WarReport_EXIT(TControl*)
{
    FreeTextPane(g_reportPane);
    g_reportPane = nullptr;
    delete WAR_ReportText;
    WAR_ReportText = nullptr;
    SetPaneCodeColours(47, 47, 20, 20);
    // Clears WIN_RUNNING only if it is set, so the modal OpenWindow in ShowReportText returns.
    if (WAR_ReportWindow && TestWindowFlags(WAR_ReportWindow, WIN_RUNNING))
        ToggleWindowFlags(WAR_ReportWindow, WIN_RUNNING);
    // Gives back what ShowReportText hid: the two filter buttons and the map zone, plus the
    // full-screen pointer limits.
    for (TPushButton* b : {WAR_PeaceFilterButton, WAR_TroopFilterButton})
        if (b) SetControlState(&b->Head, CS_NORMAL);
    if (MAP_MapZone) SetHotSpotState(MAP_MapZone, CS_INVISIBLE);
    MW_SetMouseLimits(0, 0, 639, 479);
    if (WAR_TroopsButton) MoveMouseToControl(&WAR_TroopsButton->Head);
    // A traitor disciplined during the report's day leaves once it is read.
    CallHook(SECTOR_Port.RemovePendingTraitor);
}

// ---- the orders -----------------------------------------------------------------------

void WarRoom_ATTACK(TControl* c)
{
    Rearm(c);
    if (GameState.CurrentCountry == US_COUNTRY) {
        ShowOwnCountryRebuke();
        return;
    }
    const bool yes = Ask(Fmt("Shall we commence with the attack on %s?", SelectedName()));
    if (c) {
        // The attack button is hidden whatever the answer, so the order cannot be given twice.
        EraseControl(c, 0);
        SetControlState(c, CS_HIDDEN);
    }
    if (!yes) return;
    // The three suspect slots start at 255 before PickSuspects fills them.
    uint8_t who[3] = {255, 255, 255};
    CallHook(SIM_Port.PickSuspects, uint8_t(0), int16_t(ACT_ATTACK), who);
    GameState.CurrentAction = ACT_ATTACK;
    NewWarReportText(20480);
    // The event takes the next event id. The id is handed back below when QSTUFF_GiveBackEventId
    // says the event did not use it.
    const int32_t id = GameState.NextEventId++;
    const int16_t war = ExecuteMilitaryEvent(uint32_t(GAME_EPOCH) + uint32_t(GameState.GameSeconds), -1, id, 1.0,
                                             who, -1, US_COUNTRY, GameState.CurrentCountry, ACT_ATTACK, 0, 0, 0);
    if (QSTUFF_GiveBackEventId) {
        GameState.NextEventId -= 1;
        QSTUFF_GiveBackEventId = 0;
    }
    // Only a war that started sets the state. ShowBattleReport then runs the day whatever the
    // result.
    if (war) WAR_State = 1;
    ShowBattleReport();
}

void WarRoom_NEWGOVERNMENT(TControl* c)
{
    Rearm(c);
    if (GameState.CurrentCountry == US_COUNTRY) {
        ShowOwnCountryRebuke();
        return;
    }
    if (Ask(Fmt("Shall we commence with the new government in %s?", SelectedName()))) ReturnOccupiedCountry();
    Rearm(c, true);
    RefreshWarRoomActions();
}

void WarRoom_DEFEND(TControl* c)
{
    // Unlike attack and troop level, defence has no rebuke for the U.S. selected.
    Rearm(c);
    const bool yes = Ask(Fmt("Shall we commence with the defense of %s?", SelectedName()));
    Rearm(c, true);
    if (!yes) return;
    NewWarReportText(20480);
    if (DefendCountry(US_COUNTRY, GameState.CurrentCountry)) WAR_State = 1;
    ShowBattleReport();
}

void WarRoom_DEMANDSURRENDER(TControl* c)
{
    Rearm(c);
    if (Ask(Fmt("Shall we demand the surrender of %s?", SelectedName()))) {
        // The report string exists before DemandSurrender, so the day run by ShowBattleReport can
        // write its result into it.
        NewWarReportText(20480);
        DemandSurrender();
        ShowBattleReport();
    }
    Rearm(c, true);
    RefreshWarRoomActions();
}

void WarRoom_SURRENDER(TControl* c)
{
    Rearm(c);
    if (Ask(Fmt("Shall we surrender to %s?", SelectedName()))) {
        if (GameState.CurrentCountry == US_COUNTRY) {
            // Worked example: RandomRange(0, 99) must come out above 74 for the assassination;
            // every other roll removes the player from office. Either way the button is left
            // without being redrawn.
            if (RandomRange(0, 99) > 74) {
                // Killed at home, as unrest kills: the reason of an earlier
                // end (a player's own exit among them) must not stand.
                GAME_EndReason = US_COUNTRY;
                CallHook(SIM_Port.AssassinatePlayer, uint8_t(0));
            } else {
                CallHook(SIM_Port.RemovedFromOfficeCinematic, uint8_t(0));
            }
            return;
        }
        SurrenderToOpponent();
    }
    Rearm(c, true);
    RefreshWarRoomActions();
}

// ---- the screen's controls ------------------------------------------------------------

// The troops button names the country chosen now: the caption follows every
// choice made in the room (SelectCountry writes it), where the text set on
// opening kept the country the room was opened with.
void TroopsButton_HELP()
{
    ShowStatusText(1, WARROOM_TroopCaption[0] ? WARROOM_TroopCaption : GetControlText(&WAR_TroopsButton->Head), 0);
}

void BuildWarRoomButtons()
{
    // Index 6, the same one WarRoomScreenOpen selects.
    constexpr int SCREEN_INDEX = 6;
    // No call buttons here: their row would lie over the order buttons.
    TScreen* s = NewSectorScreen(SCREEN_INDEX, WITHOUT_CALL_BUTTONS);
    if (!s) return;
    auto button = [&](int x, int y, int w, int h, int state, const char* help, TControlCallback click) {
        TPushButton* b = NewPushButton(state, x, y, w, h, nullptr, nullptr, click);
        if (b) SetControlText(&b->Head, help, 301, 40);
        return b;
    };
    // The "%s" stays as written until WarRoomScreenOpen puts the country's name in the caption.
    WAR_TroopsButton = button(551, 310, 57, 25, CS_NORMAL, "Troops in %s", WarRoom_TROOPSIN);
    if (WAR_TroopsButton) SetControlTextHandler(&WAR_TroopsButton->Head, TroopsButton_HELP);
    WAR_TomorrowButton = button(551, 346, 57, 25, CS_HIDDEN, "Tomorrow's Battle Report", WarRoom_TOMORROW);
    static const char* const helps[3] = {"Install New Government in Country", "Adjust Troop Level in Country",
                                         "Defend Selected Country"};
    // The three panel buttons start with placeholder help and no callback. SetAction gives each
    // its text and order when the panel is shown.
    for (int i = 0; i < 3; ++i) WAR_ActionButtons[i] = button(205, 380 + 30 * i, 29, 28, CS_NORMAL, helps[i], nullptr);
    WAR_PeaceFilterButton = button(535, 260, 39, 39, CS_NORMAL, "Peace Filter", WarRoom_PEACEFILTER);
    WAR_TroopFilterButton = button(585, 260, 39, 39, CS_NORMAL, "Troop Movement Filter", WarRoom_TROOPFILTER);
    // Faces of their own for the buttons that name what they show.
    SetButtonLabel(WAR_TroopsButton, "TROOPS");
    SetButtonLabel(WAR_TomorrowButton, "BATTLE");
    SetButtonLabel(WAR_PeaceFilterButton, "PEACE");
    SetButtonLabel(WAR_TroopFilterButton, "TROOP\nMOVES");
    for (TPushButton* b : {WAR_TroopsButton, WAR_TomorrowButton, WAR_ActionButtons[0], WAR_ActionButtons[1],
                           WAR_ActionButtons[2], WAR_PeaceFilterButton, WAR_TroopFilterButton})
        if (b) AddScreenControl(s, &b->Head);

    WAR_TroopWindow = NewWindow(0, 0, 400, 147, 1, TroopWindow_DRAW, TroopWindow_CLOSE);
    if (WAR_TroopWindow) {
        SetWindowFlags(WAR_TroopWindow, WIN_CENTRE);
        SetWindowColours(WAR_TroopWindow, 3);
        // The spin starts hidden, and WarRoom_TROOPLEVEL shows it. Its own repeat is turned off,
        // so each step's pace comes from WAR_SpinDelay and the wait in ShowTroopLevelAndWait.
        WAR_TroopSpin = NewSpinArrows(CS_HIDDEN, 240, 66, 29, 28, nullptr, nullptr, nullptr, nullptr, 1.0,
                                      TroopSpin_UP, TroopSpin_DOWN);
        if (WAR_TroopSpin) {
            WAR_TroopSpin->AutoRepeat = 0;
            SetSpinPressCallback(WAR_TroopSpin, TroopSpin_PRESS);
            SetSpinReleaseCallback(WAR_TroopSpin, TroopSpin_RELEASE);
            SetControlText(&WAR_TroopSpin->Head, "Increase Troop Amount", 301, 40);
            SetControlSelectedText(&WAR_TroopSpin->Head, "Decrease Troop Amount");
            AddToWindow(WAR_TroopWindow, &WAR_TroopSpin->Head);
        }
        WAR_TroopCommit = button(82, 108, 57, 25, CS_NORMAL, "Commit Troop Adjustment", TroopWindow_COMMIT);
        WAR_TroopCancel = button(14, 108, 57, 25, CS_NORMAL, "Cancel Troop Adjustment", TroopWindow_CANCEL);
        if (WAR_TroopCommit) AddToWindow(WAR_TroopWindow, &WAR_TroopCommit->Head);
        if (WAR_TroopCancel) AddToWindow(WAR_TroopWindow, &WAR_TroopCancel->Head);
    }
    WAR_ReportWindow = NewWindow(0, 0, 450, 285, 1, WarReport_DRAW, nullptr);
    if (WAR_ReportWindow) {
        SetWindowFlags(WAR_ReportWindow, WIN_CENTRE);
        SetWindowColours(WAR_ReportWindow, 3);
        WAR_ReportScroll = NewScrollBar(431, 4, 15, 200, 1, WarReport_SCROLL, WarReport_SCROLL);
        if (WAR_ReportScroll) {
            SetScrollBarColours(WAR_ReportScroll, 36, 38, 31, 38);
            SetControlText(&WAR_ReportScroll->Head, "Scroll War Report", 301, 40);
            AddToWindow(WAR_ReportWindow, &WAR_ReportScroll->Head);
        }
        WAR_ReportExit = button(14, 246, 57, 25, CS_NORMAL, "Exit War Report", WarReport_EXIT);
        if (WAR_ReportExit) AddToWindow(WAR_ReportWindow, &WAR_ReportExit->Head);
    }
    // The maps sector's map zone, view buttons and exit serve here too; the
    // windows are the screen's, so that their controls take the clicks.
    if (MAP_MapZone) AddScreenZone(s, MAP_MapZone);
    if (MAP_ViewGroup) AddScreenControl(s, &MAP_ViewGroup->Head);
    if (MAP_ExitButton) AddScreenControl(s, &MAP_ExitButton->Head);
    for (TWindow* w : {WAR_TroopWindow, WAR_ReportWindow})
        if (w) AddScreenControl(s, &w->Head);
    WARROOM_Screen = s;
}

// ---- the screen -----------------------------------------------------------------------

namespace {
// The view buttons' own clicks, taken only the first time the room opens so a later open does not
// capture the room's callbacks. WarRoomScreen_CLOSE puts them back.
TControlCallback g_worldClick = nullptr, g_regionClick = nullptr;
TRect16 g_filterRect{};

void ShowWarFilter(int16_t mode, bool fromButton);

// A filter again (the view redrawn, the room reopened): the one on show.
void ShowChosenFilter()
{
    if (WAR_FilterMode == 1) ShowPeaceFilter(false);
    else if (WAR_FilterMode == 2) ShowTroopFilter(false);
}

// The selected view's map, its filter again and the selection painted.
void ShowWarMap(int16_t map)
{
    LoadMap(map, 0);
    if (WAR_FilterOn) ShowChosenFilter();
    ReleaseHighlightAreas();
    const int16_t c = GameState.CurrentCountry;
    if (c < 0 || c >= NUM_COUNTRIES) return;
    // The selected area is saved only with no filter on, while the map shows the country plainly.
    if (!WAR_FilterOn) MAP_SelectedArea = SaveCountryArea(c);
    PaintCountry(c, GameState.SelectColour);
}
} // namespace

// WAR_FilterSave holds the pixels under the filter's panel from the first filter until
// WarRoomFilterOff restores them. WAR_SavedActionStates holds the panel buttons' states from that
// same moment. WAR_ReportCountry is the selection when a filter was last shown.
uint8_t* WAR_FilterSave = nullptr;
uint8_t WAR_RegionalView = 0;
int32_t WAR_SavedActionStates[3] = {CS_NORMAL, CS_NORMAL, CS_NORMAL};
int32_t WAR_ReportCountry = -1;

namespace {
// The view's button pressed, and inert while its view is on show.
void LightViewButton(TPushButton* b)
{
    if (!b) return;
    SelectRadioButton(MAP_ViewGroup, b);
    // Not lit under the pointer any more: leaving it would give it back the
    // state it had when the pointer came.
    if (GUI_HoverControl == &b->Head) GUI_HoverControl = nullptr;
    SetButtonState(b, CS_INERT);
}
} // namespace

void WarRoomWorldView(TControl*)
{
    LightViewButton(MAP_WorldViewButton);
    ShowWarMap(MAP_WORLD);
    // The flag is set after the map is drawn, and WarRoomFilterOff reads it to come back to the
    // same view.
    WAR_RegionalView = 0;
}

void WarRoomRegionalView(TControl*)
{
    LightViewButton(MAP_RegionViewButton);
    ShowWarMap(GameState.CurrentRegion);
    WAR_RegionalView = 1;
}

void ShowPeaceFilter(bool fromButton) { ShowWarFilter(1, fromButton); }
void ShowTroopFilter(bool fromButton) { ShowWarFilter(2, fromButton); }

namespace {
void ShowWarFilter(int16_t mode, bool fromButton)
{
    WAR_ReportCountry = GameState.CurrentCountry;
    HideCursor();
    // Saved only while nothing is held, so a filter shown over another filter keeps the first
    // picture of the panel.
    if (!WAR_FilterSave) {
        g_filterRect = {int16_t(MapRect.Left - 4), int16_t(MapRect.Bottom + 4), 528, 470};
        WAR_FilterSave = static_cast<uint8_t*>(SaveScreenArea(&g_filterRect));
    }
    MW_BackColor(0);
    MW_EraseRect(MapRect.Left, MapRect.Bottom + 4, MapRect.Right + 1, MapRect.Bottom + 67);
    MW_EraseRect(205, 380, 528, 470);
    DrawMapFrame(63);
    ShowCursor();
    const int16_t legend = mode == 1 ? MODE_PEACE_WAR : MODE_TROOP_DEPLOYMENT;
    if (GameState.LegendMode == legend) GameState.LegendMode = 99;
    ShowMapMode(TMapMode(legend));
    // The panel's states are saved once, by the first filter: a redraw or
    // a switch to the other filter would save them hidden and lose the panel.
    const bool firstFilter = !WAR_FilterOn;
    SetWarFilter(1, int16_t(mode));
    for (int i = 0; i < 3; ++i)
        if (WAR_ActionButtons[i]) {
            if (firstFilter) WAR_SavedActionStates[i] = WAR_ActionButtons[i]->Head.State;
            SetControlState(&WAR_ActionButtons[i]->Head, CS_HIDDEN);
        }
    if (WAR_TroopSpin) SetControlState(&WAR_TroopSpin->Head, CS_HIDDEN);
    // The clock's state is also saved only by the first filter, since the filter below stops the
    // clock.
    if (firstFilter) g_clockBeforeFilter = GameState.ClockIsRunning;
    SetClockRunning(0);
    if (fromButton) {
        SetHoverControl(nullptr, 0, 0);
        TPushButton* b = mode == 1 ? WAR_PeaceFilterButton : WAR_TroopFilterButton;
        if (b) DrawControl(&b->Head, CS_NORMAL);
        // The prompt is written in colour 20 and written again in 0 after the key or click, to
        // wipe it.
        const int x = (MapRect.Left + MapRect.Right) / 2, y = (480 - (MapRect.Bottom + 67)) / 2 + MapRect.Bottom + 63;
        MW_SetTextAlign(MW_ALIGN_CENTER, MW_ALIGN_TOP);
        DrawText(int16_t(x), int16_t(y), "Click to display Current Country", 20);
        WaitKeyOrClick(0);
        MW_SetTextAlign(MW_ALIGN_CENTER, MW_ALIGN_TOP);
        DrawText(int16_t(x), int16_t(y), "Click to display Current Country", 0);
        RefreshHover(GUI_ScreenStack);
    }
    if (GameState.CurrentCountry >= 0) PaintCountry(GameState.CurrentCountry, GameState.SelectColour);
}
} // namespace

void WarRoomFilterOff()
{
    // The filter goes off first, so the view redrawn next saves the selected area again and shows
    // no filter.
    SetWarFilter(0, 0);
    if (WAR_RegionalView) WarRoomRegionalView(nullptr);
    else WarRoomWorldView(nullptr);
    if (WAR_FilterSave) {
        HideCursor();
        RestoreRectImage(&g_filterRect, WAR_FilterSave);
        ShowCursor();
        FreeScreenArea(WAR_FilterSave);
        WAR_FilterSave = nullptr;
    }
    // The figures are redrawn only when the selection changed while the filter was up.
    if (GameState.CurrentCountry != WAR_ReportCountry) RefreshWarFigures();
    for (int i = 0; i < 3; ++i)
        if (WAR_ActionButtons[i]) DrawControl(&WAR_ActionButtons[i]->Head, WAR_SavedActionStates[i]);
    SetClockRunning(g_clockBeforeFilter);
}

void WarRoom_PEACEFILTER(TControl*)
{
    // The same filter's button turns it off. The other filter's button switches straight over,
    // keeping the states saved by the first filter.
    if (WAR_FilterMode == 1) WarRoomFilterOff();
    else ShowPeaceFilter(true);
}

void WarRoom_TROOPFILTER(TControl*)
{
    if (WAR_FilterMode == 2) WarRoomFilterOff();
    else ShowTroopFilter(true);
}

void WarRoomScreenOpen()
{
    if (!WARROOM_Screen) return;
    FLC_WritePalette = 0;
    SetCursorShape(0);
    SetCursorColours(2, 23);
    GameState.ScreenCode = 601;
    if (MAP_ExitButton) {
        SetControlState(&MAP_ExitButton->Head, CS_INVISIBLE);
        SetControlText(&MAP_ExitButton->Head, "War Room Exit", 301, 40);
    }
    for (int i = 0; i < 3; ++i)
        if (WAR_ActionButtons[i]) SetControlState(&WAR_ActionButtons[i]->Head, i < 2 ? CS_NORMAL : CS_HIDDEN);
    if (MAP_MapZone) SetHotSpotState(MAP_MapZone, CS_INVISIBLE);
    // The overview counts as regional here, since it is not the world view.
    bool regional = MAP_ViewGroup && GetRadioSelection(MAP_ViewGroup) != MAP_WorldViewButton;
    // The overview is not a view of the war room: the regional view takes
    // its selection before it is hidden, so that no later press of a view
    // button hands the hidden button its normal state back.
    if (MAP_ViewGroup && GetRadioSelection(MAP_ViewGroup) == MAP_OverviewButton)
        SetRadioSelection(MAP_ViewGroup, MAP_RegionViewButton);
    if (MAP_OverviewButton) SetControlState(&MAP_OverviewButton->Head, CS_HIDDEN);
    if (MAP_WorldViewButton) {
        if (!g_worldClick) g_worldClick = MAP_WorldViewButton->ClickCallback;
        SetButtonCallbacks(MAP_WorldViewButton, WarRoomWorldView, MAP_WorldViewButton->HoverCallback);
    }
    if (MAP_RegionViewButton) {
        if (!g_regionClick) g_regionClick = MAP_RegionViewButton->ClickCallback;
        SetButtonCallbacks(MAP_RegionViewButton, WarRoomRegionalView, MAP_RegionViewButton->HoverCallback);
    }
    // Without a selected country or region, the world view is shown.
    if (GameState.CurrentCountry < 0 || GameState.CurrentRegion < 0) regional = false;
    if (GameState.CurrentCountry >= 0 && CUR_NumbersRec) {
        TCountryNumbers n;
        DecodeCountryNumbers(CUR_NumbersRec, &n);
        // A country recorded with no owner is written back as owning itself, so the panel's
        // ownership test reads it as independent.
        if (n.Owner == -1) {
            n.Owner = GameState.CurrentCountry;
            EncodeCountryNumbers(&n, CUR_NumbersRec);
        }
    }
    // The room's own jump point is lit, as every sector lights its own (the
    // sector left would stay lit otherwise), and drawn so before it is taken
    // out of the pointer's reach.
    SelectJumpBarButton(JUMP_WARROOM);
    GameState.InWarRoom = 1;
    SelectScreen(GUI_ScreenStack, 6);
    HideCursor();
    MW_BackColor(0);
    MW_EraseRect(0, 0, 639, 479);
    DrawScreen(WARROOM_Screen);
    if (VORTEX_JumpBar && VORTEX_JumpBar->Head.X > JUMP_WARROOM)
        SetControlState(&VORTEX_JumpBar->Members[JUMP_WARROOM]->Head, CS_HIDDEN);
    FLC_KeepPalette = 1;
    if (regional) WarRoomRegionalView(nullptr);
    else WarRoomWorldView(nullptr);
    char path[200];
    std::snprintf(path, sizeof path, "%swar_exit.flc", GameConfig.FlicsDir);
    // Only one step of the exit animation is drawn, at 600, 420, and the flic is closed again.
    if (TFlic* f = OpenFlic(path, FLC_PRELOAD, 0, 0.0f)) {
        f->X = 600;
        f->Y = 420;
        StepFlic(f);
        CloseFlic(f);
    }
    const int16_t c = GameState.CurrentCountry;
    // Cleared first, so an invalid selection leaves TroopsButton_HELP on the button's own text.
    WARROOM_TroopCaption[0] = 0;
    if (c >= 0 && c < NUM_COUNTRIES) {
        DrawLerTechReadout(c);
        RefreshWarRoomActions();
        RefreshWarFigures();
        std::snprintf(WARROOM_TroopCaption, sizeof WARROOM_TroopCaption, "Troops in %s", CountryName(c));
        if (WAR_TroopsButton) SetControlText(&WAR_TroopsButton->Head, WARROOM_TroopCaption, 301, 40);
    }
    ADV_CallButtonsShown = 0;
    if (MAP_ExitButton) MoveMouseToControl(&MAP_ExitButton->Head);
    ShowCursor();
    for (int i = 0; i < 2; ++i) {
        std::snprintf(path, sizeof path, "%s%s", GameConfig.SoundDir, i == 0 ? "m_ctous.cmp" : "m_ctoc.cmp");
        // A sound already in a slot is freed before it is loaded again, so reopening does not hold
        // both.
        if (GameState.MAP_SoundSlots[i] != 255) FreeSoundData(GameState.MAP_SoundSlots[i], 1);
        GameState.MAP_SoundSlots[i] = LoadSoundData(255, 1, path, 0);
    }
    SetClockRunning(0);
    ShowChosenFilter();
    FLC_WritePalette = 1;
    if (VRELL_State.Active && VRELL_State.AlarmRaised) {
        static const int16_t PHASE_COLOURS[3] = {52, 249, 4};
        // A phase outside 1..3 draws in the first phase's colour.
        const int phase = VRELL_State.Phase >= 1 && VRELL_State.Phase <= 3 ? VRELL_State.Phase : 1;
        VRELL_AlarmShown = 1;
        CallHook(SIM_Port.DrawVrellAlarm, int16_t(0), int16_t(1), PHASE_COLOURS[phase - 1]);
    }
    SetCursorShape(CURSOR_BUSY);
    FLC_KeepPalette = 0;
    FadePaletteIn(FLC_PaletteCopy, FadeSteps);
    // Each voice is played to its end while the busy cursor shows.
    for (const char* v : {"sysin10.cmp", "syswar1.cmp"}) {
        std::snprintf(path, sizeof path, "%s%s", GameConfig.SysVoiceDir, v);
        PlaySampleAndWait(1, path, 0, SF_FREESAMPLE | SF_FREEDATA, 1);
    }
    SetCursorShape(0);
    StartScreenMusic("waroom.cmp");
}

void WarRoomScreen_CLOSE()
{
    if (VORTEX_JumpBar && VORTEX_JumpBar->Head.X > JUMP_WARROOM)
        SetControlState(&VORTEX_JumpBar->Members[JUMP_WARROOM]->Head, CS_NORMAL);
    // The maps' exit was renamed for the room; the maps name it again.
    if (MAP_ExitButton) SetControlText(&MAP_ExitButton->Head, MAP_EXIT_HELP, 301, 40);
    if (MAP_OverviewButton) SetControlState(&MAP_OverviewButton->Head, CS_NORMAL);
    if (MAP_WorldViewButton && g_worldClick)
        SetButtonCallbacks(MAP_WorldViewButton, g_worldClick, MAP_WorldViewButton->HoverCallback);
    if (MAP_RegionViewButton && g_regionClick)
        SetButtonCallbacks(MAP_RegionViewButton, g_regionClick, MAP_RegionViewButton->HoverCallback);
    // Slots are marked 255 once freed, so WarRoomScreenOpen does not free them a second time.
    for (uint8_t& slot : GameState.MAP_SoundSlots)
        if (slot != 255) {
            FreeSoundData(slot, 1);
            slot = 255;
        }
    FreeMap();
    ReleaseHighlightAreas();
    // The saved panel picture is dropped without being put back, since the screen is left anyway.
    FreeScreenArea(WAR_FilterSave);
    WAR_FilterSave = nullptr;
    SetWarFilter(0, 0);
    GameState.InWarRoom = 0;
}
