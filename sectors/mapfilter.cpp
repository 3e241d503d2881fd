// The filter panel: its pages and modes, the overlay, and the traitor-target
// filter.
#include "sectors/mapfilter.h"

#include <cstdio>
#include <cstdlib>

#include "engine/INTRFAC5.h"
#include "engine/READFLC.h"
#include "engine/VEXILGUI.h"
#include "engine/lowlevel.h"
#include "platform/fatal.h"
#include "platform/mw.h"
#include "platform/mw_input.h"
#include "sectors/CFILL.h"
#include "sectors/LEGENDS1.h"
#include "sectors/MAPVIEW1.h"
#include "sectors/hubcalls.h"
#include "sectors/mapdata.h"
#include "sectors/sectorbar.h"
#include "sectors/sectorservices.h"
#include "shell/clock.h"
#include "shell/datastore.h"
#include "shell/gamestate.h"
#include "shell/records.h"
#include "shell/sectorscreens.h"
#include "shell/status.h"
#include "shell/vrellstate.h"
#include "sim/QSTUFF.h"
#include "sim/simservices.h"
#include "sim/simworld.h"

// The mode number is the page's base plus the button index. Page 0 covers modes 1..6, Economics
// 7..11 (it has no sixth mode), then 12..17, 18..23 and 24..29. For example, the Political page's
// third button is 12 + 2 = 14.
const int FILTER_PAGE_BASES[FILTER_PAGES] = {1, 7, 12, 18, 24};
const char* const FILTER_PAGE_NAMES[FILTER_PAGES] = {"Social Elements", "Economics", "Political",
                                                     "Military/Nuclear", "Anxieties"};
// The empty sixth Economics entry belongs to the button that FilterPage_CLICK hides on that page.
const char* const FILTER_MODE_HELP[FILTER_PAGES][FILTER_MODES_PER_PAGE] = {
    {"Quality of Life", "Police State", "Social/Human Aid Hunger", "Population", "Population Growth Rate",
     "Literacy Rate"},
    {"GNP", "Per Capita Income", "GNP Growth Rate", "Trading Partners", "Conquered Territories", ""},
    {"World Powers", "Team Alliances", "Leading Ideologies", "Ambition Levels", "Ethical Behavior",
     "LER - Leadership Effectiveness Rating"},
    {"Peace/War Levels", "Strategic Importance", "Military Spending", "Nuclear Tech (Weapons/Energy)",
     "Nuclear Spending", "Troop Deployment"},
    {"Social Threat Anxiety", "Economic Threat Anxiety", "Political Threat Anxiety", "Military Threat Anxiety",
     "Nuclear Threat Anxiety", "Internal Social Outcry"},
};
const char* const FILTER_PAGE_LABELS[FILTER_PAGES] = {"SOC", "ECON", "POL", "MIL", "ANX"};
// Laid out entry for entry like FILTER_MODE_HELP, and indexed the same way.
const char* const FILTER_MODE_LABELS[FILTER_PAGES][FILTER_MODES_PER_PAGE] = {
    {"QUAL\nLIFE", "POL\nSTATE", "AID\nNEED", "POP", "POP\nGROW", "LIT"},
    {"GNP", "PER\nCAP", "GNP\nGROW", "TRADE", "CONQ", ""},
    {"WORLD\nPOWER", "TEAMS", "IDEO", "AMBI", "ETHIC", "LER"},
    {"PEACE\nWAR", "STRAT", "MIL\n$", "NUKE\nTECH", "NUKE\n$", "TROOP"},
    {"SOC\nANX", "ECON\nANX", "POL\nANX", "MIL\nANX", "NUKE\nANX", "OUT-\nCRY"},
};
const char* const FILTER_REGIONAL_POWERS_LABEL = "REG\nPOWER";

uint8_t MAP_FilterPanelOpen = 0;
int32_t MAP_FilterMode = MODE_QUALITY_OF_LIFE;
void* CurLegendSave[2] = {};
void* MAP_PanelSave = nullptr;
// Recorded when the panel opens, so that closing it restarts the clock only if it was running
// before.
uint8_t MAP_ClockBeforeFilter = 0;
int32_t MAP_FilterCaseId = 0;

namespace {

// The page whose sixth mode button is hidden.
constexpr int ECONOMICS_PAGE = 1;
// Palette indices: candidates and the found target are recorded as 50, and every other country as
// 20.
constexpr int16_t TARGET_COLOUR = 50, OTHER_COLOUR = 20;

// The map with its legend and the panel below the map, out to the frame's
// outer edge (these rectangles hold their right and bottom edges).
TRect16 MapAndLegendArea()
{
    // Reaches 4 pixels beyond the map on three sides and 67 below it, which takes in the legend
    // strip under the map.
    return {int16_t(MapRect.Left - 4), int16_t(MapRect.Top - 4), int16_t(MapRect.Right + 4),
            int16_t(MapRect.Bottom + 67)};
}
TRect16 PanelArea()
{
    // Runs from just under the map's frame down to the last screen row, 479.
    return {int16_t(MapRect.Left - 4), int16_t(MapRect.Bottom + 4), int16_t(MapRect.Right + 4), 479};
}

// The legend strip inside the frame that takes in the legend; it wipes the
// outer line of the frame around the map alone.
void EraseFilterLegendArea()
{
    HideCursor();
    MW_BackColor(0);
    MW_EraseRect(MapRect.Left, MapRect.Bottom + 4, MapRect.Right + 1, MapRect.Bottom + 67);
    ShowCursor();
}

// Puts the picture back, then frees it. A null block does nothing, and resetting the pointer keeps
// a later Release from meeting the freed block.
void PutBackAndRelease(void*& block, const TRect16& r)
{
    if (!block) return;
    RestoreRectImage(&r, block);
    FreeScreenArea(block);
    block = nullptr;
}

void Release(void*& block)
{
    FreeScreenArea(block);
    block = nullptr;
}

// Hit-tests the current pointer position so the help text follows controls that have just appeared
// or been hidden.
void ShowHelpUnderPointer()
{
    int x = 0, y = 0;
    TControl* c = nullptr;
    THotSpot* zone = nullptr;
    HitTestMouse(GUI_ScreenStack, &x, &y, &c, &zone);
    ShowObjectHelp(zone, c);
}

void SetGroupState(TRadioGroup* g, int state)
{
    if (g) SetControlState(&g->Head, state);
}

// With no group yet, both helpers answer 0.
int ModeButtonIndex() { return MAP_FilterModeGroup ? GetRadioIndex(MAP_FilterModeGroup) : 0; }
int PageIndex() { return MAP_FilterPageGroup ? GetRadioIndex(MAP_FilterPageGroup) : 0; }

bool CaseButtonsVisible()
{
    // Only the previous button is checked; the next button is shown and hidden together with it.
    return MAP_PrevCaseButton && GetControlState(&MAP_PrevCaseButton->Head) != CS_HIDDEN;
}

void HideCaseButtons()
{
    SetButtonState(MAP_PrevCaseButton, CS_HIDDEN);
    SetButtonState(MAP_NextCaseButton, CS_HIDDEN);
}

void EraseCaseButtons()
{
    for (TPushButton* b : {MAP_PrevCaseButton, MAP_NextCaseButton})
        if (b) EraseControl(&b->Head, 0);
}

} // namespace

// Frees both pictures without drawing either of them back.
void ReleaseLegendSaves()
{
    Release(CurLegendSave[0]);
    Release(CurLegendSave[1]);
}

// ---- the panel ----------------------------------------------------------------------

void FilterToggle(TControl*)
{
    TMwPortState state;
    // Opening: stops flic stepping, remembers the clock, and holds the mouse to x 0..515, y
    // 61..479 while the panel is up.
    if (!MAP_FilterPanelOpen) {
        GUI_FlicStepping = 0;
        MAP_ClockBeforeFilter = GameState.ClockIsRunning;
        MW_SetMouseLimits(0, 61, 515, 479);
        MW_SavePortState(&state);
        MAP_FilterShown = 1;
        MAP_FilterPanelOpen = 1;
        SetControlText(&MAP_FilterToggleButton->Head, "Press to Display Advisor Call Buttons", 301, 40);
        SetGroupState(MAP_CallButtonGroup, CS_HIDDEN);
        SetGroupState(MAP_FilterPageGroup, CS_NORMAL);
        SetGroupState(MAP_FilterModeGroup, CS_NORMAL);
        SetButtonState(MAP_TargetsButton, VRELL_State.Active ? CS_NORMAL : CS_HIDDEN);
        SetButtonState(MAP_OverlayButton, CS_HIDDEN);
        ReleaseHighlightAreas();
        const TRect16 all = MapAndLegendArea();
        // Restores the uncoloured picture and drops the coloured one, so the map starts plain
        // before FilterMode_CLICK paints the selected mode.
        PutBackAndRelease(CurLegendSave[0], all);
        Release(CurLegendSave[1]);
        HideCursor();
        const TRect16 panel = PanelArea();
        // Any earlier panel save is freed first. Failing to save the area under the panel ends the
        // program.
        Release(MAP_PanelSave);
        MAP_PanelSave = SaveScreenArea(&panel);
        if (!MAP_PanelSave) OopsExit("MAPVIEW1:FILTERTOGGLE(0)");
        MW_BackColor(0);
        EraseRect(&panel);
        DrawRadioGroup(MAP_FilterPageGroup);
        DrawRadioGroup(MAP_FilterModeGroup);
        DrawButton(MAP_FilterToggleButton);
        if (VRELL_State.Active) DrawButton(MAP_TargetsButton);
        EraseFilterLegendArea();
        DrawMapFrame(63);
        ShowHelpUnderPointer();
        ShowCursor();
        MW_RestorePortState(&state);
        // The clock stays stopped while the panel is open.
        SetClockRunning(0);
        ADV_CallButtonsShown = 0;
        // Applies the current page and button at once, so the map shows a mode as soon as the
        // panel opens.
        FilterMode_CLICK(nullptr);
        return;
    }
    // Closing: the mouse gets the whole 640×480 screen again.
    MW_SetMouseLimits(0, 0, 639, 479);
    MW_SavePortState(&state);
    MAP_FilterShown = 0;
    MAP_FilterPanelOpen = 0;
    // Read before HideCaseButtons, which always leaves the buttons hidden; the answer decides
    // whether their pixels must be erased.
    const bool caseButtons = CaseButtonsVisible();
    SetGroupState(MAP_FilterPageGroup, CS_HIDDEN);
    SetGroupState(MAP_FilterModeGroup, CS_HIDDEN);
    SetButtonState(MAP_TargetsButton, CS_HIDDEN);
    HideCaseButtons();
    SetButtonState(MAP_OverlayButton, CS_NORMAL);
    SetControlText(&MAP_FilterToggleButton->Head, "Press to Display Filter View Buttons", 301, 40);
    HideCursor();
    SetGroupState(MAP_CallButtonGroup, CS_NORMAL);
    if (caseButtons) EraseCaseButtons();
    Release(CurLegendSave[1]);
    const TRect16 legend = MapAndLegendArea();
    // The coloured map and legend are saved as picture 1 before the panel area is restored, so the
    // overlay button can bring the colouring back later.
    CurLegendSave[1] = SaveScreenArea(&legend);
    PutBackAndRelease(MAP_PanelSave, PanelArea());
    DrawButton(MAP_FilterToggleButton);
    if (MAP_CallButtonGroup) DrawRadioGroup(MAP_CallButtonGroup);
    DrawMapFrame(0);
    MW_RestorePortState(&state);
    ShowHelpUnderPointer();
    // Restarts the clock only when it was running as the panel opened.
    if (MAP_ClockBeforeFilter) SetClockRunning(1);
    GUI_FlicStepping = 1;
    if (!MAP_Closing) RedrawMap();
    ADV_CallButtonsShown = 1;
    ShowCursor();
}

void FilterOverlay_CLICK(TControl*)
{
    const TRect16 all = MapAndLegendArea();
    const char* help;
    // The two pictures are swapped. Hiding saves the coloured screen as 1 and restores the plain
    // 0; showing saves the plain screen as 0 and restores 1. The help text names the next action.
    if (MAP_FilterShown) {
        Release(CurLegendSave[1]);
        CurLegendSave[1] = SaveScreenArea(&all);
        PutBackAndRelease(CurLegendSave[0], all);
        MAP_FilterShown = 0;
        help = "Display Filter Overlay";
    } else {
        // With no coloured picture saved, there is nothing to show, and the click does nothing.
        if (!CurLegendSave[1]) return;
        Release(CurLegendSave[0]);
        CurLegendSave[0] = SaveScreenArea(&all);
        PutBackAndRelease(CurLegendSave[1], all);
        MAP_FilterShown = 1;
        help = "Remove Filter Overlay";
    }
    RedrawMap();
    SetControlText(&MAP_OverlayButton->Head, help, 301, 40);
    ShowStatusText(1, help, 1);
}

void FilterLegend_DRAW()
{
    ReleaseLegendSaves();
    HideCursor();
    const TRect16 legend = MapAndLegendArea();
    // The plain picture is taken before any colouring, which lets the overlay switch return to it.
    CurLegendSave[0] = SaveScreenArea(&legend);
    EraseFilterLegendArea();
    DrawMapFrame(63);
    // Mode 50 is the targets page, which has its own painting.
    if (MAP_FilterMode == MODE_TRAITOR_TARGETS) FilterTargets(0);
    else ShowMapMode(TMapMode(MAP_FilterMode));
    ShowCursor();
}

void FilterPage_CLICK(TControl*)
{
    const int page = PageIndex();
    if (page < 0 || page >= FILTER_PAGES || !MAP_FilterModeGroup) return;
    // The loop runs to the smaller of Head.X and six.
    const int n = MAP_FilterModeGroup->Head.X;
    for (int i = 0; i < n && i < FILTER_MODES_PER_PAGE; ++i)
        if (page != ECONOMICS_PAGE || i < 5) {
            SetControlText(&MAP_FilterModeGroup->Members[i]->Head, FILTER_MODE_HELP[page][i], 301, 40);
            SetButtonLabel(MAP_FilterModeGroup->Members[i], FILTER_MODE_LABELS[page][i]);
            DrawButton(MAP_FilterModeGroup->Members[i]);
        }
    if (n >= FILTER_MODES_PER_PAGE) {
        TPushButton* sixth = MAP_FilterModeGroup->Members[5];
        if (page == ECONOMICS_PAGE) {
            // Without this, a selected sixth button on Economics would give mode 7 + 5 = 12, which
            // is the Political page's first mode, so the selection moves to the fifth button.
            if (GetRadioIndex(MAP_FilterModeGroup) == 5) SelectRadioButton(MAP_FilterModeGroup, MAP_FilterModeGroup->Members[4]);
            SetButtonState(sixth, CS_HIDDEN);
            FillControl(&sixth->Head, 0);
        } else if (GetControlState(&sixth->Head) == CS_HIDDEN) {
            DrawControl(&sixth->Head, CS_NORMAL);
        }
    }
    // In the regional view (MAP_ViewKind 1) the first page's third button is relabelled;
    // FilterMode_CLICK swaps its mode to match.
    if (page == 0 && GameState.MAP_ViewKind == 1 && n > 2) {
        SetControlText(&MAP_FilterModeGroup->Members[2]->Head, "Regional Powers", 301, 40);
        SetButtonLabel(MAP_FilterModeGroup->Members[2], FILTER_REGIONAL_POWERS_LABEL);
        DrawButton(MAP_FilterModeGroup->Members[2]);
    }
    FilterMode_CLICK(nullptr);
}

void FilterMode_CLICK(TControl*)
{
    HideCaseButtons();
    const int page = PageIndex();
    // An out-of-range page uses page 0's base, and a negative button index counts as 0. For
    // example, the Military page (3) with button 4 gives 18 + 4 = 22.
    int mode = FILTER_PAGE_BASES[page >= 0 && page < FILTER_PAGES ? page : 0] + (ModeButtonIndex() > 0 ? ModeButtonIndex() : 0);
    // The same regional-view swap that FilterPage_CLICK shows on the button label.
    if (mode == MODE_AID_HUNGER && GameState.MAP_ViewKind == 1) mode = MODE_REGIONAL_POWERS;
    MAP_FilterMode = mode;
    HideCursor();
    ShowMapMode(TMapMode(mode));
    ShowCursor();
}

void TargetsButton_CLICK(TControl*)
{
    // The page is drawn first; setting the mode afterwards makes FilterLegend_DRAW redraw the
    // targets page instead of a colouring mode.
    FilterTargets(0);
    MAP_FilterMode = MODE_TRAITOR_TARGETS;
}

void PrevCase_CLICK(TControl*) { FilterTargets(-1); }
void NextCase_CLICK(TControl*) { FilterTargets(1); }

// ---- the traitor-target filter ---------------------------------------------------------

TVVEvent* FindFilterCase(int32_t caseId)
{
    // A linear walk of the case list; the first case with that id wins.
    for (TVVEvent* c = VRELL_CaseListHead; c; c = c->Next)
        if (c->CaseId == caseId) return c;
    return nullptr;
}

int16_t GetVVEventStatus(int32_t caseId)
{
    const TVVEvent* c = FindFilterCase(caseId);
    return c ? c->Status : -1;
}

int16_t CaseTargetCountry(const TVVEvent* c)
{
    if (!c) return -1;
    int16_t target = -1;
    // A case that has happened takes its victim from its history record; a failed read leaves -1.
    if (c->Status == VVEVENT_HAPPENED) {
        THistoryRec h;
        if (ReadHistory(&h, c->EventRef)) target = h.HappenedTo;
    } else if (c->Status == VVEVENT_PENDING) {
        // A pending case takes the first live queue entry (entries marked QUEUE_REMOVED are
        // skipped) whose VVCaseId equals the case id cut to int16_t. Any other status leaves -1.
        for (int i = 0; i < QSTUFF_QueueCount; ++i)
            if (QSTUFF_Queue[i].timevalue != QUEUE_REMOVED && QSTUFF_Queue[i].VVCaseId == int16_t(c->CaseId)) {
                target = QSTUFF_Queue[i].VictimCountry;
                break;
            }
    }
    // A target outside 0..NUM_COUNTRIES-1 is reported as no target.
    return target >= 0 && target < NUM_COUNTRIES ? target : -1;
}

double FilterStatistic(const TFilterData& d, int k, int16_t c)
{
    // Each file's record for country c starts at c times that file's record size.
    const uint8_t* cr = d.Countries + size_t(c) * COUNTRY_REC_BYTES;
    const uint8_t* nr = d.Numbers + size_t(c) * NUMBERS_REC_BYTES;
    const uint8_t* sr = d.Strategies + size_t(c) * STRATEGY_REC_BYTES;
    switch (k) {
    case 0: return GetF64(cr + 177);
    case 1: return GetF64(nr + 0);
    // Without the CIADATA bytes, literacy reads as 0.
    case 3: return d.Cia ? CiaLiteracy(*d.Cia, c) : 0;
    case 4: return GetF32(nr + 36);
    case 5: return GetF64(cr + 16);
    case 6: return GetF64(cr + 120);
    case 7: return GetF32(nr + 40);
    case 8: return nr[52];
    case 9: return GetF32(nr + 53);
    case 10: return GetF32(nr + 48);
    case 11: return GetF64(cr + 169);
    case 12: return GetF64(cr + 145);
    case 13: return GetF32(cr + 198);
    case 14: return GetF64(cr + 112);
    case 15: return GetI16(cr + 193);
    case 16: return GetF64(cr + 96);
    // These five read the strategy record backwards: k = 17 reads offset 32 and k = 21 reads
    // offset 0.
    case 17: case 18: case 19: case 20: case 21: return GetF64(sr + 8 * (21 - k));
    case 22: return GetF64(nr + 16);
    default: return 0; // statistic 2 is never revealed and always passes
    }
}

bool FilterStatisticPasses(int k, double v, double t)
{
    if (k == 2) return true;
    // Statistics 8 and 15 must match exactly; every other statistic passes within a band.
    if (k == 8 || k == 15) return v == t;
    const double lowFactor = k == 0 ? FILTER_TOLERANCE.QualityLow : FILTER_TOLERANCE.Low;
    const double highFactor = k == 0 ? FILTER_TOLERANCE.QualityHigh : FILTER_TOLERANCE.High;
    // With t = 100 the band is 80..120, or 75..175 for Quality of Life. With t = -50 it is
    // -40..-60, which is swapped to -60..-40. With t = 0 only 0 passes.
    double low = t * lowFactor, high = t * highFactor;
    // A negative figure turns the band round; the target itself stays in it.
    if (low > high) std::swap(low, high);
    return low <= v && v <= high;
}

int FilterPasses(const TFilterData& d, uint32_t usedStats, int16_t target, int16_t wanted, bool candidate[174])
{
    int revealed[FILTER_STATISTICS];
    int r = 0;
    // Set bits are collected lowest first, so revealed[] is in ascending statistic order.
    for (int k = 0; k < FILTER_STATISTICS; ++k)
        if (usedStats & (1u << k)) revealed[r++] = k;
    double targetValue[FILTER_STATISTICS];
    // The target's own figures are read once and reused for every country in every pass.
    for (int k = 0; k < FILTER_STATISTICS; ++k) targetValue[k] = FilterStatistic(d, k, target);
    int found = 0, passes = 0;
    // If wanted is 0 or less, no pass runs, 0 is returned and candidate is left untouched. Once r
    // reaches 0, every country passes, so a positive wanted no greater than NUM_COUNTRIES is met.
    // Countries after an early break keep the marks of the previous pass.
    while (found < wanted) {
        for (int16_t c = 0; c < NUM_COUNTRIES; ++c) {
            // In every pass but the first the scan stops once enough were found
            // (the count runs on from the earlier passes).
            if (passes > 0 && found >= wanted) break;
            bool ok = true;
            for (int i = 0; i < r && ok; ++i)
                ok = FilterStatisticPasses(revealed[i], FilterStatistic(d, revealed[i], c), targetValue[revealed[i]]);
            candidate[c] = ok;
            if (ok) ++found;
        }
        ++passes;
        // Each further pass drops the highest-numbered revealed statistic. For example, three
        // clues matching only two countries leave found at 2, and the next pass tests two clues
        // until found reaches 5.
        if (r > 0) --r;
    }
    return passes;
}

void DisplayFilterClues(int32_t caseId, int16_t wanted)
{
    const TVVEvent* c = FindFilterCase(caseId);
    // An unknown case greys every country.
    if (!c) {
        for (int16_t i = 0; i < NUM_COUNTRIES; ++i) PaintCountry(i, OTHER_COLOUR);
        return;
    }
    // A closed case leaves the map as it is.
    if (c->Status == VVEVENT_CLOSED) return;
    const int16_t target = CaseTargetCountry(c);
    uint8_t* countries = GetDataFile(COUNTRY_FILE);
    uint8_t* numbers = GetDataFile(NUMBERS_FILE);
    uint8_t* strategies = GetDataFile(STRATEGY_FILE);
    std::vector<uint8_t> cia;
    // All three data files and CIADATA must be available; any one missing ends the program. The
    // three files are released at the end on every path below.
    if (!countries || !numbers || !strategies || !ReadCiaData(&cia)) OopsExit("MAPVIEW1:DISPLAYFILTERCLUES");
    // The picture flic is rewound to frame 0 and stepped once.
    if (MAP_PictureFlic) {
        SetFlicFrame(MAP_PictureFlic, 0);
        StepFlic(MAP_PictureFlic);
    }
    if (target == -1) {
        // No record names the target: there is nothing to compare with.
        for (int16_t i = 0; i < NUM_COUNTRIES; ++i) PaintCountry(i, OTHER_COLOUR);
    } else if (c->TargetFound) {
        for (int16_t i = 0; i < NUM_COUNTRIES; ++i) {
            MAP_CountryColour[i] = OTHER_COLOUR;
            PaintCountry(i, OTHER_COLOUR);
        }
        MAP_CountryColour[target] = TARGET_COLOUR;
        // The target is recorded as 50 but painted in palette colour 254, and its name is written
        // under the map.
        PaintCountry(target, 254);
        char text[120];
        std::snprintf(text, sizeof text, "TARGET FOUND: %s", CountryName(target));
        MW_TextAlign(MW_ALIGN_LEFT, MW_ALIGN_TOP);
        DrawText(60, 372, text, 255);
    } else {
        const TFilterData d = {countries, numbers, strategies, &cia};
        bool candidate[NUM_COUNTRIES] = {};
        // The mask keeps only bits 0..22, one per statistic.
        FilterPasses(d, c->UsedStats & ((1u << FILTER_STATISTICS) - 1), target, wanted, candidate);
        for (int16_t i = 0; i < NUM_COUNTRIES; ++i) {
            const int16_t colour = candidate[i] ? TARGET_COLOUR : OTHER_COLOUR;
            MAP_CountryColour[i] = uint8_t(colour);
            PaintCountry(i, colour);
        }
    }
    ReleaseDataFile(COUNTRY_FILE, 0);
    ReleaseDataFile(NUMBERS_FILE, 0);
    ReleaseDataFile(STRATEGY_FILE, 0);
}

void StepCase(int16_t step)
{
    const int32_t ids = VRELL_State.NextCaseId;
    // Ids run from 0 to NextCaseId - 1. A step of 0, or no ids issued yet, leaves the case
    // unchanged.
    if (step == 0 || ids <= 0) return;
    // Every id is tried at most once; a list whose ids all lie past the
    // counter leaves the case as it was.
    for (int32_t tries = 0; tries <= ids; ++tries) {
        MAP_FilterCaseId += step;
        // With ids = 10, stepping back from 0 gives -1, which becomes 9; stepping forward from 9
        // gives 10, which wraps to 0.
        if (MAP_FilterCaseId == -1) MAP_FilterCaseId = ids - 1;
        // The double modulo keeps the result in 0..ids-1 for steps other than ±1 as well: -2 from
        // 0 with ten ids gives 8.
        MAP_FilterCaseId = ((MAP_FilterCaseId % ids) + ids) % ids;
        if (GetVVEventStatus(MAP_FilterCaseId) != -1) return;
    }
}

void FilterTargets(int16_t step)
{
    HideCursor();
    // All recorded colours are reset before anything is drawn; DisplayFilterClues sets them again.
    for (uint8_t& colour : MAP_CountryColour) colour = OTHER_COLOUR;
    MW_TextAlign(MW_ALIGN_LEFT, MW_ALIGN_TOP);
    EraseLegendArea();
    bool open = false;
    // Closed cases do not count; at least one case of another status is needed for the page.
    for (const TVVEvent* c = VRELL_CaseListHead; c && !open; c = c->Next) open = c->Status != VVEVENT_CLOSED;
    if (!open) {
        // With no open case the page resets to case 0 and shows only the message.
        MAP_FilterCaseId = 0;
        DrawText(60, 342, "No VexilVrell Events Spotted", 50);
        ShowCursor();
        return;
    }
    // A step of 0 keeps the current id, even one with no case; in that case no clues are painted
    // further down.
    if (step != 0) StepCase(step);
    char text[40];
    DrawText(60, 342, "Possible VexilVrell Targets", 50);
    // "%04d" pads the id, so case 7 reads "Event Case ID: 0007".
    std::snprintf(text, sizeof text, "Event Case ID: %04d", int(MAP_FilterCaseId));
    DrawText(60, 352, text, 50);
    // The case buttons are drawn only while the panel is open.
    if (MAP_FilterPanelOpen) {
        DrawControl(&MAP_PrevCaseButton->Head, CS_NORMAL);
        DrawControl(&MAP_NextCaseButton->Head, CS_NORMAL);
    }
    if (FindFilterCase(MAP_FilterCaseId)) DisplayFilterClues(MAP_FilterCaseId, FILTER_WANTED);
    ShowCursor();
}
