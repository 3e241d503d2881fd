// The foreign aid and action command box: its tables, state and callbacks.
#include "sectors/AIDBOX.h"

#include <cctype>
#include <ctime>
#include <cmath>
#include <cstdio>
#include <cstring>
#include "engine/INTRFAC5.h"
#include "engine/VEXILGUI.h"
#include "engine/rleimage.h"
#include "engine/sosui.h"
#include "engine/timers.h"
#include "platform/fatal.h"
#include "platform/mw.h"
#include "sectors/ACTPANEL.h"
#include "sectors/AIDPKG.h"
#include "sectors/AIDWIN.h"
#include "sectors/MAPVIEW1.h"
#include "sectors/overview.h"
#include "sectors/sectorbar.h"
#include "sectors/hubcalls.h"
#include "sectors/sectorport.h"
#include "sectors/sectorservices.h"
#include "shell/cabinet.h"
#include "shell/clock.h"
#include "shell/curcountry.h"
#include "shell/datastore.h"
#include "shell/gamestate.h"
#include "shell/msgbox.h"
#include "shell/records.h"
#include "shell/sectorscreens.h"
#include "shell/status.h"
#include "sim/ACTINDEX.h"
#include "sim/ELECTION.h"
#include "sim/QSTUFF.h"
#include "sim/orders.h"
#include "sim/simport.h"
#include "sim/simworld.h"

// Indexed by aid kind, the same index as AIDBOX_AidSpins and g_spinKind; these names build the
// spin and budget help texts.
const char* const AID_KIND_NAMES[AIDBOX_KINDS] = {"Humanitarian", "Economic", "Intelligence", "Military",
                                                  "Nuclear"};
const char* const AID_KIND_TITLES[AIDBOX_KINDS] = {"Humanitarian Aid", "Economic Aid", "Intelligence Aid",
                                                   "Military Aid", "Nuclear Aid"};
const int AID_BUDGET_LINE[AIDBOX_KINDS] = {2, 1, 4, 0, 3};
// The largest category has 7 entries, the number of list buttons BuildCommandBox creates;
// CategoryButton hides the unused ones.
const int ACTCAT_Size[ACTCAT_COUNT] = {7, 5, 5, 4, 3};
// Each first entry is the running sum of the sizes before it (0, 7, 12, 17, 21), so the categories
// cover entries 0..23 of the action list without overlap.
const int ACTCAT_First[ACTCAT_COUNT] = {0, 7, 12, 17, 21};

// Every control pointer below is set by BuildCommandBox and set back to null by FreeCommandBox; a
// null pointer means that part was not built.
TWindow* AIDBOX_AidWindow = nullptr;
TWindow* AIDBOX_ActionDialog = nullptr;
TRadioGroup* AIDBOX_ActionList = nullptr;
TSpinArrows* AIDBOX_AmountSpin = nullptr;
TControl* AIDBOX_ExitButton = nullptr;
TControl* AIDBOX_CommitButton = nullptr;
TControl* AIDBOX_AdviceButton = nullptr;
TControl* AIDBOX_CategoryButtons[ACTCAT_COUNT] = {};
TControl* AIDBOX_UndoButton = nullptr;
TControl* AIDBOX_SendButton = nullptr;
TSpinArrows* AIDBOX_AidSpins[AIDBOX_KINDS] = {};

// The open category, set by the category buttons and read when the panel, the explanations and the
// amount spin are drawn.
int32_t AIDBOX_Category = 0;
// The clock state saved when the box opens, put back by ActionDialog_EXIT and ActionDialog_COMMIT.
uint8_t AIDBOX_ClockWasRunning = 0;

// ---- the callbacks -------------------------------------------------------------------

int16_t MissilesAvailable = 0;
// The amount spin's current value and its ceiling: warheads up to MissilesAvailable, or espionage
// up to 30000.
int32_t AIDBOX_Amount = 0, AIDBOX_AmountMax = 0;
// Step, repeat delay and repeat count are reset on each press; Pace speeds them up while the arrow
// is held.
int32_t AIDBOX_Step = 1, AIDBOX_RepeatMs = 200, AIDBOX_Repeats = 0;
// A working copy of the 15 major powers and their aid of the pressed kind, sorted together and
// written back on release.
int16_t AIDBOX_SortedAmounts[15] = {}, AIDBOX_SortedPowers[15] = {};
// The U.S. row in the sorted aid list (-1 when the U.S. is not in it, so the aid arrows change
// nothing); the espionage spin reuses it as the U.S. major power slot.
int16_t AIDBOX_USRow = -1;
// Dollars left on the pressed kind's budget line during a hold; each step of AIDBOX_UnitDollars is
// charged to it or refunded to it.
double AIDBOX_Remaining = 0;
uint8_t AIDBOX_ChartDirty = 0;
int32_t AIDBOX_EspionageBefore = 0;
// Amounts count in units of this many dollars, so an amount of 25 stands for $25,000,000.
double AIDBOX_UnitDollars = 1000000.0;

namespace {
// The largest aid amount one row can hold.
constexpr int32_t AID_MAX = 9999;
// The aid kind fixed at press time, so the up, down and release callbacks all work on the same row
// of aid.
int g_spinKind = 0;

int SpinKind()
{
    // The pressed control is matched against the aid spins first; otherwise its Index field is
    // used, with anything outside 0..4 taken as kind 0.
    for (int k = 0; k < AIDBOX_KINDS; ++k)
        if (GUI_PressedControl && GUI_PressedControl == &AIDBOX_AidSpins[k]->Head) return k;
    const int i = GUI_PressedControl ? GUI_PressedControl->Index : 0;
    return i >= 0 && i < AIDBOX_KINDS ? i : 0;
}

// Pressing in the up arrow gives the control the CS_SPINUP state; this decides the sign of the
// first step.
bool UpperHalf() { return GUI_PressedControl && GUI_PressedControl->State == CS_SPINUP; }

int ListIndex(const TControl* c)
{
    if (!AIDBOX_ActionList || !c) return -1;
    // The radio group's Head.X serves as its member count, capped at GROUP_MAX_MEMBERS; a control
    // that is not a member gives -1.
    for (int i = 0; i < AIDBOX_ActionList->Head.X && i < GROUP_MAX_MEMBERS; ++i)
        if (&AIDBOX_ActionList->Members[i]->Head == c) return i;
    return -1;
}

// The U.S. espionage spending held at one major power slot; a slot outside 0..NUM_MAJOR_POWERS-1
// reads as 0.
int16_t SlotAmount(const uint8_t* assets, int16_t slot)
{
    TCountryAssets a;
    DecodeCountryAssets(assets, &a);
    return slot >= 0 && slot < NUM_MAJOR_POWERS ? a.EspionageSpent[slot] : 0;
}

void SetSlotAmount(uint8_t* assets, int16_t slot, int32_t v)
{
    if (slot < 0 || slot >= NUM_MAJOR_POWERS) return;
    TCountryAssets a;
    DecodeCountryAssets(assets, &a);
    // The value is narrowed to 16 bits; the espionage spin's ceiling of 30000 fits.
    a.EspionageSpent[slot] = int16_t(v);
    EncodeCountryAssets(&a, assets);
}

// The wait between repeats of a held arrow, and the step's growth.
void Pace()
{
    // Waits until RepeatMs has passed on SOSClock, ending early once an event is pending, and runs
    // idle tasks on each tick.
    const uint32_t start = SOSClock;
    TMwEvent ev;
    while (SOSClock - start < uint32_t(AIDBOX_RepeatMs) && !MW_PeekEvent(0, &ev)) WaitTicks(1, RunIdleTasks);
    ++AIDBOX_Repeats;
    // The repeat delay drops from 200 ms to 100 ms at the 10th repeat and to 25 ms at the 40th.
    if (AIDBOX_Repeats == 10) AIDBOX_RepeatMs = 100;
    if (AIDBOX_Repeats == 40) AIDBOX_RepeatMs = 25;
    AIDBOX_Step = AidSpinStepAfter(AIDBOX_Step, AIDBOX_Repeats);
}

// After-down bounds on a negative step by what is left.
void BoundDown(int32_t v, bool amountSpin)
{
    // Raises a negative step to the given floor, so a step of -50 with a floor of -10 becomes -10.
    auto atLeast = [](int32_t floor) {
        if (AIDBOX_Step < floor) AIDBOX_Step = floor;
    };
    if (amountSpin) {
        // For the amount spin, a value of 150 gives a floor of -10 and a 100 ms repeat; at 1000 or
        // more the step is not bounded.
        if (v < 10) atLeast(-1);
        else if (v < 200) AIDBOX_RepeatMs = 100, atLeast(-10);
        else if (v < 500) atLeast(-20);
        else if (v < 1000) atLeast(-100);
    } else {
        // For aid, a value of 30 gives a floor of -10 and a 100 ms repeat; at 500 or more the step
        // is not bounded.
        if (v < 10) atLeast(-1);
        else if (v < 50) AIDBOX_RepeatMs = 100, atLeast(-10);
        else if (v < 200) atLeast(-20);
        else if (v < 500) atLeast(-50);
    }
}

void TextAt(int x, int y, const char* text, int colour, int align, int vertical)
{
    MW_SetTextAlign(align, vertical);
    DrawText(int16_t(x), int16_t(y), text, int16_t(colour));
}

void RedrawAidChange(int32_t amount)
{
    TMwPortState saved;
    MW_SavePortState(&saved);
    MW_FillPattern(MW_PATTERN_SOLID);
    MW_BackColor(0);
    if (AIDBOX_USRow >= 0 && AIDBOX_USRow < 7) {
        // Rows 0 to 3 are drawn at 262 + 10 × row and rows 4 to 6 sit 10 pixels lower (row 2 at
        // 282, row 5 at 322); a U.S. row of 7 or more redraws only the money readout.
        const int y = (AIDBOX_USRow < 4 ? 81 : 91) + 181 + 10 * AIDBOX_USRow;
        char money[24];
        // A line of blanks on a solid black fill clears the old figure before the new one is drawn
        // at the same right-aligned spot.
        TextAt(291, y, "       ", 255, MW_ALIGN_RIGHT, MW_ALIGN_BASELINE);
        TextAt(291, y, FormatShortDollars(int16_t(amount), money), 255, MW_ALIGN_RIGHT, MW_ALIGN_BASELINE);
    }
    MW_RestorePortState(&saved);
    DrawAidMoney(AIDBOX_Remaining);
}

void DialogOrigin(int* x, int* y)
{
    *x = AIDBOX_ActionDialog ? AIDBOX_ActionDialog->Head.X : 100;
    *y = AIDBOX_ActionDialog ? AIDBOX_ActionDialog->Head.Y : 66;
}

void RedrawAmount()
{
    int dx, dy;
    DialogOrigin(&dx, &dy);
    char text[24];
    // Nuclear amounts are warhead counts and are printed as plain numbers; all other amounts are
    // printed as dollars.
    if (AIDBOX_Category == ACTCAT_NUCLEAR) FormatShortNumber(int16_t(AIDBOX_Amount), text);
    else FormatShortDollars(int16_t(AIDBOX_Amount), text);
    TMwPortState saved;
    MW_SavePortState(&saved);
    MW_FillPattern(MW_PATTERN_SOLID);
    MW_BackColor(0);
    TextAt(dx + 252, dy + 145, "       ", 47, MW_ALIGN_RIGHT, MW_ALIGN_BASELINE);
    TextAt(dx + 252, dy + 145, text, 47, MW_ALIGN_RIGHT, MW_ALIGN_BASELINE);
    MW_RestorePortState(&saved);
}

void Message(const char* text, int colour, int frameSet = 0)
{
    // Each message goes to the transcript before it is shown for MessageSeconds.
    TranscriptLine(std::string("message: ") + text);
    ShowMessageBox(text, float(GameState.MessageSeconds), uint8_t(colour), uint8_t(frameSet));
}

void CategoryButton(TControl* c, int category)
{
    // With the U.S. selected, the category button is redrawn unpressed and no category opens.
    if (GameState.CurrentCountry == US_COUNTRY) {
        if (c) DrawControl(c, CS_NORMAL);
        Message("Select another country, please.", 4);
        return;
    }
    AIDBOX_Category = category;
    // List buttons beyond the category's size are hidden; for nuclear (size 3) buttons 3 to 6
    // disappear.
    if (AIDBOX_ActionList)
        for (int i = 0; i < AIDBOX_ActionList->Head.X && i < GROUP_MAX_MEMBERS; ++i)
            SetControlState(&AIDBOX_ActionList->Members[i]->Head, i < ACTCAT_Size[category] ? CS_NORMAL : CS_HIDDEN);
    // Opening the dialog runs ActionDialog_OPEN, which draws the panel for the category set just
    // above.
    if (AIDBOX_ActionDialog) OpenWindow(AIDBOX_ActionDialog);
}
} // namespace

bool IsAidSpin(const TControl* c)
{
    for (TSpinArrows* s : AIDBOX_AidSpins)
        if (s && c == &s->Head) return true;
    return false;
}

bool IsActionChoice(const TControl* c) { return ListIndex(c) >= 0; }

// Grows a held arrow's step by fixed factors at set repeat counts; a step of 1 becomes 5, 10, 25,
// 50, 100, 250, 500, 1000, 2500, 5000, 10000 and 25000, then 32500 at repeat 4100, which is cut to
// 30000.
int32_t AidSpinStepAfter(int32_t step, int32_t n)
{
    // Products are taken in 32 bits and held within the amounts' range.
    int64_t s = step;
    switch (n) {
    case 10: s *= 5; break;
    case 40:
    case 250:
    case 400:
    case 950:
    case 1350:
    case 2300:
    case 2800: s *= 2; break;
    case 100:
    case 650:
    case 1800:
    // The product is truncated toward zero, so a step of -10 becomes -25 here.
    case 3400: s = int64_t(std::trunc(double(s) * 2.5)); break;
    case 4100: s = int64_t(std::trunc(double(s) * 1.3)); break;
    default: break;
    }
    if (s > 30000) s = 30000;
    if (s < -30000) s = -30000;
    return int32_t(s);
}

void AidSpin_PRESS()
{
    // The kind, budget and sorted list are fixed at press time; the repeat callbacks work only on
    // this copy.
    g_spinKind = SpinKind();
    AIDBOX_RepeatMs = 200;
    AIDBOX_Remaining = 0;
    AIDBOX_Repeats = 0;
    TWorldRecord w;
    DecodeWorldRecord(WORLD_Record, &w);
    TCountryAssets a;
    DecodeCountryAssets(CUR_AssetBackup, &a);
    // The 15 powers and their aid of this kind come from the backup asset record, the same record
    // that AidSpin_RELEASE writes back.
    for (int i = 0; i < 15; ++i) {
        AIDBOX_SortedPowers[i] = w.MajorPowers[i];
        AIDBOX_SortedAmounts[i] = a.Aid[g_spinKind][i];
    }
    // The first step is +1 or -1 depending on which arrow was pressed; Pace grows it as the arrow
    // is held.
    AIDBOX_Step = UpperHalf() ? 1 : -1;
    AIDBOX_Remaining = CUR_USBudget[AID_BUDGET_LINE[g_spinKind]];
    SortAidList(AIDBOX_SortedAmounts, AIDBOX_SortedPowers);
    AIDBOX_USRow = -1;
    for (int i = 0; i < 15; ++i)
        if (AIDBOX_SortedPowers[i] == US_COUNTRY) {
            AIDBOX_USRow = int16_t(i);
            break;
        }
}

void AidSpin_UP()
{
    if (GameState.CurrentCountry != -1 && AIDBOX_USRow >= 0) {
        int32_t A = AIDBOX_SortedAmounts[AIDBOX_USRow];
        int32_t s = AIDBOX_Step;
        double& R = AIDBOX_Remaining;
        // Nothing is added once the budget is spent or the row is at the ceiling.
        if (R > 0 && A < AID_MAX) {
            const double cost = s * AIDBOX_UnitDollars;
            // A step the budget can pay for adds its units; if it would pass 9999, only the units
            // up to 9999 are charged. For example, A 9995, step 10 and $50M left give A 9999 and
            // $46M left.
            if (R > cost) {
                if (A < AID_MAX - s) {
                    A += s;
                    R -= cost;
                } else {
                    R -= (AID_MAX - A) * AIDBOX_UnitDollars;
                    A = AID_MAX;
                }
            } else {
                // A step the budget cannot fully pay for is cut to the whole units left, and the
                // remainder is set to 0; for example, $3.5M left with a step of 5 adds 3 units and
                // the extra half unit is not kept.
                s = int32_t(std::trunc(R / AIDBOX_UnitDollars));
                if (A < AID_MAX - s) {
                    A += s;
                    R = 0;
                } else {
                    R -= (AID_MAX - A) * AIDBOX_UnitDollars;
                    A = AID_MAX;
                }
            }
        }
        if (A < 0) A = 0;
        if (A > AID_MAX) A = AID_MAX;
        if (R < 0) R = 0;
        // Only the sorted copy changes here; the asset record is updated on release.
        AIDBOX_SortedAmounts[AIDBOX_USRow] = int16_t(A);
        RedrawAidChange(A);
        AIDBOX_ChartDirty = 1;
    }
    Pace();
}

void AidSpin_DOWN()
{
    int32_t A = 0;
    if (GameState.CurrentCountry != -1 && AIDBOX_USRow >= 0) {
        A = AIDBOX_SortedAmounts[AIDBOX_USRow];
        const int32_t s = AIDBOX_Step;
        if (A > 0) {
            // A step smaller than the amount refunds its units; otherwise the whole amount is
            // refunded and the row goes to 0. For example, A 7 with a step of -10 refunds $7M.
            if (-s < A) {
                A += s;
                AIDBOX_Remaining += -s * AIDBOX_UnitDollars;
            } else {
                AIDBOX_Remaining += A * AIDBOX_UnitDollars;
                A = 0;
            }
        }
        if (A < 0) A = 0;
        if (A > AID_MAX) A = AID_MAX;
        AIDBOX_SortedAmounts[AIDBOX_USRow] = int16_t(A);
        RedrawAidChange(A);
        AIDBOX_ChartDirty = 1;
    }
    Pace();
    // The floor is applied after Pace has grown the step, so the next repeat cannot jump far below
    // a small amount.
    BoundDown(A, false);
}

void AidSpin_RELEASE()
{
    TCountryAssets a;
    DecodeCountryAssets(CUR_AssetBackup, &a);
    // The sorted amounts are written back into the backup asset record's row for the pressed kind,
    // and the budget line takes the remaining dollars.
    StoreAidList(a.Aid[g_spinKind], AIDBOX_SortedPowers, AIDBOX_SortedAmounts);
    EncodeCountryAssets(&a, CUR_AssetBackup);
    CUR_USBudget[AID_BUDGET_LINE[g_spinKind]] = AIDBOX_Remaining;
    MAP_AidChanged = 1;
    // The chart is redrawn only when an up or down repeat ran during this hold.
    if (AIDBOX_ChartDirty) DrawAidChart(AIDBOX_SortedAmounts, AIDBOX_SortedPowers);
}

void EspionageSpin_PRESS()
{
    AIDBOX_RepeatMs = 200;
    AIDBOX_Repeats = 0;
    // The U.S. major power slot is kept in AIDBOX_USRow so that release writes the same slot.
    AIDBOX_USRow = MajorPowerSlot(US_COUNTRY);
    AIDBOX_Step = UpperHalf() ? 1 : -1;
    // The nuclear spin counts chosen warheads up to the missiles on hand; the espionage spin
    // starts from the slot's current spending with a ceiling of 30000.
    if (AIDBOX_Category == ACTCAT_NUCLEAR) {
        AIDBOX_Amount = NukeWarheadsChosen;
        AIDBOX_AmountMax = MissilesAvailable;
    } else {
        AIDBOX_Amount = SlotAmount(CUR_AssetRec, AIDBOX_USRow);
        AIDBOX_AmountMax = 30000;
    }
}

void EspionageSpin_UP()
{
    // The sum is taken in 64 bits before capping at the maximum, so a large step cannot wrap
    // around.
    const int64_t v = int64_t(AIDBOX_Amount) + AIDBOX_Step;
    AIDBOX_Amount = int32_t(v > AIDBOX_AmountMax ? AIDBOX_AmountMax : v);
    RedrawAmount();
    Pace();
}

void EspionageSpin_DOWN()
{
    // A step that would go below zero leaves the amount at 0.
    const int64_t v = int64_t(AIDBOX_Amount) + AIDBOX_Step;
    AIDBOX_Amount = int32_t(v < 0 ? 0 : v);
    RedrawAmount();
    Pace();
    BoundDown(AIDBOX_Amount, true);
}

void EspionageSpin_RELEASE()
{
    // The chosen amount is stored only on release: as the warhead count for nuclear, otherwise in
    // the working asset record, which ActionDialog_EXIT can reset from the file.
    if (AIDBOX_Category == ACTCAT_NUCLEAR) NukeWarheadsChosen = int16_t(AIDBOX_Amount);
    else SetSlotAmount(CUR_AssetRec, AIDBOX_USRow, AIDBOX_Amount);
}

void AidBox_SOCIAL(TControl* c) { CategoryButton(c, ACTCAT_SOCIAL); }
void AidBox_ECONOMIC(TControl* c) { CategoryButton(c, ACTCAT_ECONOMIC); }
void AidBox_POLITICAL(TControl* c) { CategoryButton(c, ACTCAT_POLITICAL); }
void AidBox_MILITARY(TControl* c) { CategoryButton(c, ACTCAT_MILITARY); }
void AidBox_NUCLEAR(TControl* c) { CategoryButton(c, ACTCAT_NUCLEAR); }

void ActionDialog_OPEN()
{
    // The selection is cleared unless the dialog is reopening after an advisor visit, so a chosen
    // action survives that trip.
    if (!ReturnToActionBox && AIDBOX_ActionList) SetRadioSelection(AIDBOX_ActionList, nullptr);
    for (TControl* c : {AIDBOX_ExitButton, AIDBOX_CommitButton, AIDBOX_AdviceButton})
        if (c) SetControlState(c, CS_NORMAL);
    // The host corner would close the box under the dialog.
    if (VORTEX_VirtualHostCorner) SetControlState(&VORTEX_VirtualHostCorner->Head, CS_HIDDEN);
    // The amount spin starts hidden; ActionList_CLICK shows it only for espionage and nuclear
    // strikes.
    if (AIDBOX_AmountSpin) SetControlState(&AIDBOX_AmountSpin->Head, CS_HIDDEN);
    SetHoverControl(nullptr, 0, 0);
    // On the return trip the hover is dropped so that the Exit button can be drawn in its hover
    // state below.
    if (ReturnToActionBox) GUI_HoverControl = nullptr;
    DrawActionPanel(AIDBOX_Category);
    if (ReturnToActionBox && AIDBOX_ExitButton) DrawControl(AIDBOX_ExitButton, CS_HOVER);
}

void ActionList_HOVER()
{
    ActionAdviceShown = 1;
    // The toolkit names the entry under the pointer while it hit-tests; the
    // hover control is still the one the last pass found.
    TControl* c = GUI_PressedControl;
    const int entry = ListIndex(c);
    // The explanation is redrawn only when the pointer moves to a different entry than the one
    // last hovered.
    if (entry >= 0 && c != GUI_HoverControl) ShowActionAdvice(int16_t(entry));
}

void ActionList_CLICK(TControl* c)
{
    const int entry = ListIndex(c);
    // A control that is not in the list gives action -1; otherwise the menu position and category
    // are turned into an action code.
    GameState.CurrentAction = entry < 0 ? -1 : ActionFromMenuItem(uint16_t(entry), uint16_t(AIDBOX_Category));
    int dx, dy;
    DialogOrigin(&dx, &dy);
    const int16_t code = GameState.CurrentAction;
    // For these action codes the amount box area is erased and the amount spin hidden; any other
    // code that is not espionage or a nuclear strike leaves the area as it was.
    if (code == 12 || code == 14 || code == 15 || code == 16 || code == 22 || code == 23) {
        TMwPortState saved;
        MW_SavePortState(&saved);
        HideCursor();
        MW_BackColor(0);
        MW_EraseRect(dx + 14, dy + 124, dx + 297, dy + 157);
        ShowCursor();
        MW_RestorePortState(&saved);
        if (AIDBOX_AmountSpin) SetControlState(&AIDBOX_AmountSpin->Head, CS_HIDDEN);
    } else if (code == ACT_ESPIONAGE || code == ACT_NUCLEAR_STRIKE) {
        uint8_t nb[NUMBERS_REC_BYTES];
        if (!ReadDataRecord(NUMBERS_FILE, nb, US_COUNTRY)) ExitProgram(550);
        TCountryNumbers us;
        DecodeCountryNumbers(nb, &us);
        // The warhead choice starts at 0 on every click, with the ceiling set to the U.S. warheads
        // on hand.
        NukeWarheadsChosen = 0;
        MissilesAvailable = us.Warheads;
        const bool spy = code == ACT_ESPIONAGE;
        if (spy) {
            // The espionage spending at click time is kept so that ActionDialog_COMMIT can drop an
            // espionage action whose amount was not changed.
            AIDBOX_EspionageBefore = SlotAmount(CUR_AssetRec, MajorPowerSlot(US_COUNTRY));
            AIDBOX_Amount = AIDBOX_EspionageBefore;
        } else {
            AIDBOX_Amount = NukeWarheadsChosen;
        }
        if (AIDBOX_AmountSpin) {
            SetControlText(&AIDBOX_AmountSpin->Head,
                           spy ? "Espionage Amount - Increase $" : "Nuclear Missiles - Increase", 301, 40);
            SetControlSelectedText(&AIDBOX_AmountSpin->Head,
                                   spy ? "Espionage Amount - Decrease $" : "Nuclear Missiles - Decrease");
        }
        TMwPortState saved;
        MW_SavePortState(&saved);
        HideCursor();
        MW_BackColor(0);
        // The amount box is framed with a divider at x + 257 that separates the figure from the
        // spin.
        MW_EraseRect(dx + 14, dy + 130, dx + 287, dy + 151);
        MW_PenColor(4);
        MW_FrameRect(dx + 14, dy + 130, dx + 287, dy + 151);
        MW_Line(dx + 257, dy + 130, dx + 257, dy + 150);
        ShowCursor();
        if (AIDBOX_AmountSpin) DrawControl(&AIDBOX_AmountSpin->Head, CS_NORMAL);
        MW_FillPattern(MW_PATTERN_CLEAR);
        TextAt(dx + 18, dy + 145, spy ? "Espionage Amount (mil)" : "Missiles To Launch", 47, MW_ALIGN_LEFT,
               MW_ALIGN_BASELINE);
        MW_RestorePortState(&saved);
        RedrawAmount();
    }
}

void ActionDialog_ADVICE(TControl* c)
{
    // With no action chosen, a centred 236 × 38 note is shown for 5 seconds; for example, the
    // default 420-wide dialog puts it at x dx + 92.
    if (!AIDBOX_ActionList || !GetRadioSelection(AIDBOX_ActionList)) {
        GUI_HoverControl = nullptr;
        if (c) DrawControl(c, CS_NORMAL);
        int dx, dy;
        DialogOrigin(&dx, &dy);
        const int w = AIDBOX_ActionDialog ? AIDBOX_ActionDialog->Head.W : 420;
        const int h = AIDBOX_ActionDialog ? AIDBOX_ActionDialog->Head.H : 300;
        TWindow* note = NewWindow(dx + w / 2 - 118, dy + h / 2 - 19, 236, 38, 0, nullptr, nullptr);
        if (note) {
            SetWindowColours(note, 5);
            OpenWindow(note);
            WindowText(note, 14, 14, "\"Please select an Action.\"", 50);
            WaitSeconds(5.0f);
            CloseWindow(note);
            FreeWindow(note);
        }
    } else {
        // Nuclear and military actions both go to the defence post.
        static const int posts[ACTCAT_COUNT] = {POST_STATE, POST_ECONOMIC, POST_CIA, POST_DEFENSE, POST_DEFENSE};
        const int post = posts[AIDBOX_Category >= 0 && AIDBOX_Category < ACTCAT_COUNT ? AIDBOX_Category : 0];
        GameState.ADV_ConsultMode = CONSULT_ACTION;
        if (MAP_CallButtonGroup && post < MAP_CallButtonGroup->Head.X)
            SetRadioSelection(MAP_CallButtonGroup, MAP_CallButtonGroup->Members[post]);
        // Only an advisor in office is consulted; the dialog closes and ReturnToActionBox makes
        // the later reopening keep the selection and the saved clock state.
        if (ADV_Cabinet[post] && ADV_Cabinet[post]->Condition == ADVCOND_IN_OFFICE) {
            ReturnToActionBox = 1;
            if (AIDBOX_ActionDialog) CloseWindow(AIDBOX_ActionDialog);
            CallHook(SECTOR_Port.AdvisorsJumpPoint_CLICK, static_cast<TControl*>(nullptr));
        } else {
            Message("The Advisor most appropriate to consult is not available.", 4, 5);
        }
    }
    // The hover is recomputed on either path, since the note or the advisor jump may have changed
    // what is under the pointer.
    RefreshHover(GUI_ScreenStack);
}

void ActionDialog_EXIT(TControl*)
{
    // An espionage amount changed with the spin is thrown away by copying the U.S. slot back from
    // the stored asset record into the working one.
    if (GameState.CurrentAction == ACT_ESPIONAGE) {
        uint8_t stored[ASSET_REC_BYTES];
        if (!ReadDataRecord(ASSET_FILE, stored, GameState.CurrentCountry)) ExitProgram(552);
        const int16_t slot = MajorPowerSlot(US_COUNTRY);
        SetSlotAmount(CUR_AssetRec, slot, SlotAmount(stored, slot));
    }
    GameState.CurrentAction = -1;
    GameState.ADV_ConsultMode = CONSULT_GENERAL;
    if (AIDBOX_ActionDialog) CloseWindow(AIDBOX_ActionDialog);
    // The clock goes back to the state saved when the box opened.
    SetClockRunning(AIDBOX_ClockWasRunning);
}

void ActionDialog_COMMIT(TControl*)
{
    if (AIDBOX_ActionDialog) CloseWindow(AIDBOX_ActionDialog);
    const int16_t country = GameState.CurrentCountry;
    // An espionage action whose amount is unchanged from the click is dropped before anything is
    // committed.
    if (GameState.CurrentAction == ACT_ESPIONAGE &&
        SlotAmount(CUR_AssetRec, MajorPowerSlot(US_COUNTRY)) == AIDBOX_EspionageBefore)
        GameState.CurrentAction = -1;
    const int16_t action = GameState.CurrentAction;
    // An attack is handed to the war room; other actions are committed only against a selected
    // country other than the U.S., and with the U.S. selected the rebuke is shown instead.
    if (action == ACT_ATTACK) {
        CallHook(SECTOR_Port.WarRoomJumpPoint_CLICK, static_cast<TControl*>(nullptr));
    } else if (action != -1 && country != US_COUNTRY && country != -1) {
        CommitPlayerAction(country, action);
        CallHook(SIM_Port.ApplyAdviceOutcome, int16_t(0), country, action);
    } else if (country == US_COUNTRY) {
        ShowOwnCountryRebuke();
    }
    GameState.ADV_ConsultMode = CONSULT_GENERAL;
    GameState.CurrentAction = -1;
    SetClockRunning(AIDBOX_ClockWasRunning);
}

void ActionDialog_CLOSE(TWindow*)
{
    if (GameState.CurrentAction == ACT_NUCLEAR_STRIKE) {
        uint8_t ub[COUNTRY_REC_BYTES];
        if (!ReadDataRecord(COUNTRY_FILE, ub, US_COUNTRY)) ExitProgram(571);
        TCountryRecord us, target;
        DecodeCountryRecord(ub, &us);
        DecodeCountryRecord(CUR_CountryRec, &target);
        // Alliance numbers under the team mask (TEAM_COUNT): one team, or none on either side.
        if ((us.Bloc & TEAM_MASK) == (target.Bloc & TEAM_MASK)) Message("BAD IDEA", 4);
    }
    ActionPanelShown = 0;
    FormatCountryTitle(GameState.CurrentCountry);
    CheckElectionDay();
    // The pointer's range goes back to the map area left free by the filter panel, or to the whole
    // 640 × 480 screen.
    if (MAP_FilterPanelOpen) MW_SetMouseLimits(0, 61, 515, 479);
    else MW_SetMouseLimits(0, 0, 639, 479);
    MoveMouseTo(320, 240);
    TControl* under = FindControlAt(GUI_ScreenStack, 320, 240);
    // The pointer is centred and, with status help on, the help of the control under it is shown.
    if (GameState.StatusHelpOn) ShowObjectHelp(nullptr, under);
    if (AIDBOX_AidWindow && TestWindowFlags(AIDBOX_AidWindow, WIN_RUNNING)) CloseWindow(AIDBOX_AidWindow);
    // After an advisor trip the category buttons are left as they are, because the box is
    // reopened.
    if (!ReturnToActionBox)
        for (TControl* c : AIDBOX_CategoryButtons)
            if (c) SetControlState(c, CS_NORMAL);
    // The host corner hidden by ActionDialog_OPEN is set back to invisible.
    if (VORTEX_VirtualHostCorner) SetControlState(&VORTEX_VirtualHostCorner->Head, CS_INVISIBLE);
}

void AidBox_UNDO(TControl*)
{
    UndoAidChanges();
    TMwPortState saved;
    MW_SavePortState(&saved);
    HideCursor();
    MW_FillPattern(MW_PATTERN_SOLID);
    MW_BackColor(0);
    // The leading blanks of "    RESET" cover the previous text on a black fill, right-aligned at
    // x 85.
    TextAt(85, 347, "    RESET", 255, MW_ALIGN_RIGHT, MW_ALIGN_TOP);
    ShowCursor();
    MW_RestorePortState(&saved);
    MAP_AidChanged = 0;
}

void AidBox_SEND(TControl*)
{
    // With the U.S. selected no package is sent, and the aid changes are undone.
    if (GameState.CurrentCountry == US_COUNTRY) {
        ShowOwnCountryRebuke();
        UndoAidChanges();
        return;
    }
    HideCursor();
    EvaluateAidPackage();
    ShowCursor();
    SetCursorShape(0);
}

int16_t StartsWithVowel(const char* text)
{
    if (!text || !*text) return 0;
    // The first character is upper-cased, so "apple" and "Apple" both give 1; only A, E, I, O and
    // U count.
    return std::strchr("AEIOU", std::toupper((unsigned char)text[0])) ? 1 : 0;
}

void ShowOwnCountryRebuke()
{
    SetCursorShape(CURSOR_BUSY);
    Message("Please excuse me for interrupting, but performing that action on your own country does not make sense.  "
            "Fortunately, members of the press were not informed of your attempt.  Remember, the whole world is "
            "watching...",
            255);
    SetCursorShape(0);
}

// ---- the two windows ------------------------------------------------------------------

namespace {
// The aid window (0, 48), 96 x 375: a category button and an aid spin on each
// of five rows inside the painted column (8, 9) to (72, 273), then the footer
// picture with Undo and Send, the budget label and the money readout.
constexpr int AID_WINDOW_X = 0, AID_WINDOW_Y = 48, AID_WINDOW_W = 96, AID_WINDOW_H = 375;
// Row k has its category button at y 20 + 52k and its spin at y 22 + 52k, so row 4 is at 228 and
// 230.
constexpr int AID_ROW_Y = 9, AID_ROW_H = 52;
constexpr int AID_FOOTER_Y = 273;
constexpr int FOOTER_IMAGE = 119;
// The actions dialog (100, 66), 420 x 300: the list rows from y 24, the
// amount spin beside the amount box, the three buttons at the foot.
constexpr int DIALOG_X = 100, DIALOG_Y = 66, DIALOG_W = 420, DIALOG_H = 300;
// The width of the map's edge zone while the aid window is closed (5) and open (96, the window's
// width).
constexpr int EDGE_NARROW = 5, EDGE_WIDE = 96;
const char* const CATEGORY_HELP[ACTCAT_COUNT] = {"Social Actions", "Economic Actions", "Political Actions",
                                                 "Military Actions", "Nuclear Actions"};
// Indexed by category, so button k runs CategoryButton with category k.
const TControlCallback CATEGORY_CLICK[ACTCAT_COUNT] = {AidBox_SOCIAL, AidBox_ECONOMIC, AidBox_POLITICAL,
                                                       AidBox_MILITARY, AidBox_NUCLEAR};

TPushButton* BoxButton(TWindow* w, int state, int x, int y, int width, int height, const char* help,
                       TControlCallback click)
{
    // If the button cannot be made, nothing is added and null is returned; callers store null for
    // that control.
    TPushButton* b = NewPushButton(state, x, y, width, height, nullptr, nullptr, click);
    if (!b) return nullptr;
    SetControlText(&b->Head, help, 301, 40);
    AddToWindow(w, &b->Head);
    return b;
}

TSpinArrows* BoxSpin(TWindow* w, int state, int x, int y, const char* up, const char* down, TCallback press,
                     TCallback after_up, TCallback after_down, TCallback release)
{
    // The spin arrows are 15 × 26; a failed spin returns null before any callback is set.
    TSpinArrows* s = NewSpinArrows(state, x, y, 15, 26, nullptr, nullptr, nullptr, nullptr, 1.0, after_up, after_down);
    if (!s) return nullptr;
    // The callbacks pace the repeats themselves.
    s->AutoRepeat = 0;
    SetSpinPressCallback(s, press);
    SetSpinReleaseCallback(s, release);
    SetControlText(&s->Head, up, 301, 40);
    SetControlSelectedText(&s->Head, down);
    AddToWindow(w, &s->Head);
    return s;
}
} // namespace

void AidBudget_HELP()
{
    const int k = SelectedAidKind >= 0 && SelectedAidKind < AIDBOX_KINDS ? SelectedAidKind : 0;
    // The year is taken in UTC from the game epoch plus the elapsed game seconds.
    std::time_t t = std::time_t(int64_t(GAME_EPOCH) + GameState.GameSeconds);
    std::tm tmv{};
    gmtime_r(&t, &tmv);
    char text[80];
    std::snprintf(text, sizeof text, "$ Left in %s Aid Budget (%d)", AID_KIND_NAMES[k], tmv.tm_year + 1900);
    ShowStatusText(1, text, 1);
}

void AidSpin_HOVER()
{
    // The toolkit names the spin under the pointer while it hit-tests.
    for (int k = 0; k < AIDBOX_KINDS; ++k)
        if (AIDBOX_AidSpins[k] && GUI_PressedControl == &AIDBOX_AidSpins[k]->Head) {
            // With no country selected, hovering over a spin shows no budget window.
            if (GameState.CurrentCountry < 0) return;
            const bool shown = AidBudgetShown != 0;
            SelectedAidKind = int16_t(k);
            // The argument is 0 when the budget window is already up and 1 otherwise.
            ShowAidBudgetWindow(shown ? 0 : 1);
            return;
        }
}

// On the country overview the aid window covers its statistics buttons (and
// in the action summary the before and after buttons).
static void OverviewButtons(int state)
{
    // Only the country overview has the buttons the aid window covers.
    if (GameState.ScreenCode != SCREEN_COUNTRY_VIEW) return;
    for (TPushButton* b : {MAP_CountryStatsButton, MAP_USStatsButton})
        if (b) SetButtonState(b, state);
    if (SUM_Active)
        for (TPushButton* b : {MAP_BeforeButton, MAP_AfterButton})
            if (b) SetButtonState(b, state);
}

void AidSend_HELP()
{
    char text[80] = "Send Aid Package To Selected Country";
    // Without a selected country the default wording stays.
    if (GameState.CurrentCountry >= 0)
        std::snprintf(text, sizeof text, "Send Aid Package to %s", CountryName(GameState.CurrentCountry));
    ShowStatusText(1, text, 1);
}

void AidWindow_OPEN()
{
    AIDBOX_AidWindowShown = 1;
    OverviewButtons(CS_HIDDEN);
    GUI_FlicStepping = 0;
    if (MAP_EdgeZone) ResizeControl(&MAP_EdgeZone->Head, EDGE_WIDE, -1);
    HideCursor();
    MW_PenColor(23);
    // The painted column (8, 57) to (72, 321) is the window-relative (8, 9) to (72, 273) shifted
    // down by the window's y of 48.
    MW_PaintRect(8, 57, 72, 321);
    // The buttons' pictures have see-through corners: what they cover is the
    // column just painted, kept for their redraws.
    for (TControl* c : AIDBOX_CategoryButtons)
        if (c) SaveUnderButton(reinterpret_cast<TPushButton*>(c));
    for (TSpinArrows* s : AIDBOX_AidSpins)
        if (s) SaveUnderSpin(s);
    // The footer picture goes at the window's left edge, y 48 + 273 = 321, just below the painted
    // column.
    if (GUI_Images[FOOTER_IMAGE]) DrawRleImage(GUI_Images[FOOTER_IMAGE], AID_WINDOW_X, AID_WINDOW_Y + AID_FOOTER_Y);
    ShowCursor();
}

void AidWindow_CLOSE(TWindow*)
{
    // Undoes AidWindow_OPEN: narrows the edge zone, shows the overview buttons again and turns
    // flic stepping back on, then sets every control in the window back to normal.
    if (MAP_EdgeZone) ResizeControl(&MAP_EdgeZone->Head, EDGE_NARROW, -1);
    OverviewButtons(CS_NORMAL);
    GUI_FlicStepping = 1;
    AIDBOX_AidWindowShown = 0;
    for (TSpinArrows* s : AIDBOX_AidSpins)
        if (s) SetControlState(&s->Head, CS_NORMAL);
    for (TControl* c : AIDBOX_CategoryButtons)
        if (c) SetControlState(c, CS_NORMAL);
    for (TControl* c : {AIDBOX_UndoButton, AIDBOX_SendButton})
        if (c) SetControlState(c, CS_NORMAL);
}

void BuildCommandBox(TScreen* screen)
{
    // Builds the box only once; a second call changes nothing while the aid window exists.
    if (AIDBOX_AidWindow) return;
    AIDBOX_AidWindow = NewWindow(AID_WINDOW_X, AID_WINDOW_Y, AID_WINDOW_W, AID_WINDOW_H, 0, AidWindow_OPEN,
                                 AidWindow_CLOSE);
    // If the aid window cannot be made, nothing else is built and nothing is added to the screen.
    if (!AIDBOX_AidWindow) return;
    SetWindowFlags(AIDBOX_AidWindow, WIN_NOFRAME);
    for (int k = 0; k < ACTCAT_COUNT; ++k) {
        TPushButton* b = BoxButton(AIDBOX_AidWindow, CS_NORMAL, 12, AID_ROW_Y + 11 + AID_ROW_H * k, 40, 30,
                                   CATEGORY_HELP[k], CATEGORY_CLICK[k]);
        AIDBOX_CategoryButtons[k] = b ? &b->Head : nullptr;
    }
    for (int k = 0; k < AIDBOX_KINDS; ++k) {
        char up[64], down[64];
        std::snprintf(up, sizeof up, "%s Foreign Aid - Increase $", AID_KIND_NAMES[k]);
        std::snprintf(down, sizeof down, "%s Foreign Aid - Decrease $", AID_KIND_NAMES[k]);
        AIDBOX_AidSpins[k] = BoxSpin(AIDBOX_AidWindow, CS_NORMAL, 54, AID_ROW_Y + 13 + AID_ROW_H * k, up, down,
                                     AidSpin_PRESS, AidSpin_UP, AidSpin_DOWN, AidSpin_RELEASE);
        if (AIDBOX_AidSpins[k]) {
            // Index holds the aid kind, which SpinKind falls back on when the pressed control is
            // not matched directly.
            AIDBOX_AidSpins[k]->Head.Index = int16_t(k);
            SetSpinHoverCallback(AIDBOX_AidSpins[k], AidSpin_HOVER);
        }
    }
    TPushButton* undo = BoxButton(AIDBOX_AidWindow, CS_NORMAL, 6, AID_FOOTER_Y + 3, 40, 20,
                                  "Undo All Changes Made To Aid Package", AidBox_UNDO);
    TPushButton* send = BoxButton(AIDBOX_AidWindow, CS_NORMAL, 50, AID_FOOTER_Y + 3, 40, 20,
                                  "Send Aid Package To Selected Country", AidBox_SEND);
    if (send) SetControlTextHandler(&send->Head, AidSend_HELP);
    AIDBOX_UndoButton = undo ? &undo->Head : nullptr;
    AIDBOX_SendButton = send ? &send->Head : nullptr;
    // The label over the money readout: a button only for its help text.
    if (TPushButton* label = NewPushButton(CS_INVISIBLE, 5, 298, 89, 15, nullptr, nullptr, nullptr)) {
        SetControlTextHandler(&label->Head, AidBudget_HELP);
        AddToWindow(AIDBOX_AidWindow, &label->Head);
    }

    AIDBOX_ActionDialog = NewWindow(DIALOG_X, DIALOG_Y, DIALOG_W, DIALOG_H, 0, ActionDialog_OPEN, ActionDialog_CLOSE);
    if (!AIDBOX_ActionDialog) return;
    SetWindowColours(AIDBOX_ActionDialog, 3);
    AIDBOX_ActionList = NewRadioGroup();
    if (AIDBOX_ActionList) {
        for (int i = 0; i < 7; ++i) {
            // Seven buttons 20 pixels apart from y 24, matching the name rows DrawActionPanel
            // draws at dy + 35 + 20 × row.
            TPushButton* b = NewPushButton(CS_NORMAL, 14, 24 + 20 * i, 22, 16, nullptr, nullptr, ActionList_CLICK);
            if (!b) break;
            SetButtonCallbacks(b, ActionList_CLICK, ActionList_HOVER);
            SetControlText(&b->Head, "Choose This Action", 301, 40);
            AddRadioButton(AIDBOX_ActionList, b);
        }
        AddToWindow(AIDBOX_ActionDialog, &AIDBOX_ActionList->Head);
    }
    // The amount spin is created hidden; its help texts are rewritten for espionage or missiles
    // when an action is clicked.
    AIDBOX_AmountSpin = BoxSpin(AIDBOX_ActionDialog, CS_HIDDEN, 290, 127, "Espionage Amount - Increase $",
                                "Espionage Amount - Decrease $", EspionageSpin_PRESS, EspionageSpin_UP,
                                EspionageSpin_DOWN, EspionageSpin_RELEASE);
    TPushButton* exit = BoxButton(AIDBOX_ActionDialog, CS_NORMAL, 14, 266, 60, 26, "Exit Actions Dialog",
                                  ActionDialog_EXIT);
    TPushButton* commit = BoxButton(AIDBOX_ActionDialog, CS_NORMAL, 84, 266, 60, 26, "Commit the Chosen Action",
                                    ActionDialog_COMMIT);
    TPushButton* advice = BoxButton(AIDBOX_ActionDialog, CS_NORMAL, 154, 266, 60, 26, "Get Advice from Advisors",
                                    ActionDialog_ADVICE);
    AIDBOX_ExitButton = exit ? &exit->Head : nullptr;
    AIDBOX_CommitButton = commit ? &commit->Head : nullptr;
    AIDBOX_AdviceButton = advice ? &advice->Head : nullptr;
    // The windows join the screen's control list only when a screen is given.
    if (screen) {
        AddScreenControl(screen, &AIDBOX_AidWindow->Head);
        AddScreenControl(screen, &AIDBOX_ActionDialog->Head);
    }
}

void FreeCommandBox(TScreen* screen)
{
    // The aid window is closed before anything is freed.
    if (AIDBOX_AidWindow && TestWindowFlags(AIDBOX_AidWindow, WIN_RUNNING)) CloseWindow(AIDBOX_AidWindow);
    if (screen)
        for (TControl*& c : screen->Controls)
            if (c && (c == &AIDBOX_AidWindow->Head || c == &AIDBOX_ActionDialog->Head)) c = nullptr;
    FreeWindow(AIDBOX_ActionDialog);
    FreeWindow(AIDBOX_AidWindow);
    // Every pointer is reset so that BuildCommandBox can build the box again.
    AIDBOX_ActionDialog = AIDBOX_AidWindow = nullptr;
    AIDBOX_ActionList = nullptr;
    AIDBOX_AmountSpin = nullptr;
    AIDBOX_ExitButton = AIDBOX_CommitButton = AIDBOX_AdviceButton = nullptr;
    for (TControl*& c : AIDBOX_CategoryButtons) c = nullptr;
    for (TSpinArrows*& s : AIDBOX_AidSpins) s = nullptr;
    AIDBOX_UndoButton = AIDBOX_SendButton = nullptr;
    AIDBOX_AidWindowShown = 0;
}

void OpenCommandBox()
{
    if (!AIDBOX_AidWindow || AIDBOX_AidWindowShown) return;
    // The clock state is saved only on a fresh opening; after an advisor trip the state from the
    // first opening is kept.
    if (!ReturnToActionBox) AIDBOX_ClockWasRunning = GameState.ClockIsRunning;
    OpenWindow(AIDBOX_AidWindow);
}

void CloseCommandBox()
{
    if (!AIDBOX_AidWindow) return;
    // The dialog is closed before the aid window, and each only if it is running.
    if (AIDBOX_ActionDialog && TestWindowFlags(AIDBOX_ActionDialog, WIN_RUNNING)) CloseWindow(AIDBOX_ActionDialog);
    if (TestWindowFlags(AIDBOX_AidWindow, WIN_RUNNING)) CloseWindow(AIDBOX_AidWindow);
    AIDBOX_AidWindowShown = 0;
}
