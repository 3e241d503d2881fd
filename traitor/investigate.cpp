// The investigation screens: the folder and the tracer's menu, the
// surveillance report, the investigation mode and the suspect entry, the
// evidence page and the accusation summary.
#include "traitor/investigate.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "advisors/ADVISOR1.h"
#include "advisors/ADVISOR2.h"
#include "advisors/gestures.h"
#include "engine/INIT.h"
#include "engine/READFLC.h"
#include "engine/TEXTBOX.h"
#include "engine/VEXILGUI.h"
#include "engine/timers.h"
#include "platform/crand.h"
#include "platform/dos.h"
#include "platform/fatal.h"
#include "platform/mw.h"
#include "sectors/MAPVIEW1.h"
#include "sectors/VORTEX1.h"
#include "sectors/gamedate.h"
#include "sectors/hubcalls.h"
#include "sectors/overview.h"
#include "sectors/sectorbar.h"
#include "shell/cabinet.h"
#include "shell/clock.h"
#include "shell/curcountry.h"
#include "shell/gamestate.h"
#include "shell/playerhistory.h"
#include "shell/sectorscreens.h"
#include "sim/QSTUFF.h"
#include "sim/simworld.h"
#include "traitor/VRELL.h"
#include "traitor/accuse.h"
#include "traitor/countrystats.h"
#include "traitor/tracer.h"
#include "traitor/vrellcases.h"
#include "traitor/vrellport.h"

// The case every screen here shows and acts on. The paging handlers follow its Next or Prev only
// after IsListed finds it still in the list; otherwise they start again from an end of the list.
TVVEvent* INV_CurrentCase = nullptr;
// The suspect row (0..2) used by InvestigateSuspect, EnterSuspectName and the evidence page.
// OpenInvestigationMode resets it from the case each time, and the evidence paging sets it to the
// row where the advisor was found.
int8_t INV_SelectedRow = 0;
// Event data of INV_CurrentCase, read by CaseEventData. OpenInvestigationMode fills it;
// JumpToEventInVortex and the evidence page outside the office reuse it without reading it again.
TInvEventData INV_EventData = {};
TAdvisorProfile* INV_EvidenceAdvisor = nullptr;
// Heap buffer of INV_TEXT_BYTES for the pane text. AllocText allocates it on first use, and
// ForgetInvestigation and CloseAccusationSummary release it. INV_TextPane is built over it, so the
// pane is always freed before the buffer.
char* INV_Text = nullptr;
TTextPane* INV_TextPane = nullptr;

TWindow* INV_TracerMenuWindow = nullptr;
TPushButton* INV_TracerMenuItems[2] = {};
TPushButton* INV_TracerMenuClose = nullptr;
TWindow* INV_SurveillanceWindow = nullptr;
TPushButton* INV_SurveillancePrev = nullptr;
TPushButton* INV_SurveillanceNext = nullptr;
TPushButton* INV_SurveillanceClose = nullptr;
TScrollBar* INV_ClueScroll = nullptr;
TRadioGroup* INV_RowGroup = nullptr;
TPushButton* INV_RowButtons[3] = {};
TPushButton* INV_EvidenceButton = nullptr;
TPushButton* INV_SuspectNameButton = nullptr;
TPushButton* INV_JumpButton = nullptr;
TPushButton* INV_StopButton = nullptr;
TPushButton* INV_InvestigateButton = nullptr;
TPushButton* INV_PrevEventButton = nullptr;
TPushButton* INV_NextEventButton = nullptr;
TPushButton* INV_ExitButton = nullptr;
TScrollBar* INV_EvidenceScroll = nullptr;
TPushButton* INV_SummaryButton = nullptr;
TPushButton* INV_EvidencePrev = nullptr;
TPushButton* INV_EvidenceNext = nullptr;
TPushButton* INV_EvidenceExit = nullptr;
TRadioGroup* INV_SuspectGroup = nullptr;
TPushButton* INV_SuspectButtons[7] = {};
TPushButton* INV_SuspectClose = nullptr;
// Set by OpenTracerMenu when some case has its target found. It decides whether the menu offers
// its second item and how tall the menu is.
uint8_t INV_Investigable = 0;

// Indexed by cabinet post, both in the suspect rows and in the suspect entry; post 2, for example,
// reads "SS".
const char* const INV_PostNames[6] = {"WHC", "NSA", "SS", "SD", "CIA", "EA"};

namespace {

// Which screen the tracer's windows sit on, taken from GameState.ScreenCode. Most handlers do
// nothing under PLACE_NONE.
enum TPlace { PLACE_NONE, PLACE_VORTEX, PLACE_MAPS, PLACE_OFFICE };

// What a window hides and gives back while it is up.
struct TSaved {
    // Clock state at OpenTracerMenu, given back by TracerMenu_CLOSE.
    uint8_t ClockWasRunning = 0;
    // Pointer position caught by RememberMouse and put back by TracerMenu_CLOSE.
    int MouseX = 0, MouseY = 0;
    uint8_t Hidden = 0; // the controls under the tracer's windows are hidden
    uint8_t MapZoneState = CS_INVISIBLE;
    // Set when the surveillance report first changes PANE_Colours 3 and 6. Surveillance_CLOSE or
    // ForgetInvestigation writes the two saved values back.
    uint8_t PaneColoursSaved = 0;
    uint8_t PaneColour3 = 0, PaneColour6 = 0;
    // The same flag and value for the evidence page, which changes only PANE_Colours 3.
    uint8_t EvidencePaneColourSaved = 0;
    uint8_t EvidencePaneColour3 = 0;
    // Guard of HideMapControls and RestoreMapControls. MapControlStates 0..4 keep the states of
    // MapControl's buttons and index 5 keeps the view group's state.
    uint8_t MapControlsHidden = 0;
    uint8_t MapControlStates[6] = {};
    uint8_t EmptyNotice = 0; // the tracer menu shows "Nothing to review"
} g;

// Flics of the suspect entry, one per cabinet post. They are also entered in GUI_IdleFlics from
// slot 3 on; CloseSuspectFlics empties both.
TFlic* g_suspectFlics[CABINET_POSTS] = {};

// Screen code 100 counts as the Vortex, 201 to 203 as the maps and SCREEN_ADVISORS_OFFICE as the
// office; any other screen is PLACE_NONE.
TPlace Place()
{
    switch (GameState.ScreenCode) {
    case 100: return PLACE_VORTEX;
    case 201:
    case 202:
    case 203: return PLACE_MAPS;
    case SCREEN_ADVISORS_OFFICE: return PLACE_OFFICE;
    default: return PLACE_NONE;
    }
}

// A null window counts as not running.
bool Running(const TWindow* w) { return w && TestWindowFlags(w, WIN_RUNNING); }

// Because only running windows are closed, handlers may call Close on any window they might have
// opened, whatever path led there, with no effect on a window already shut.
void Close(TWindow* w)
{
    if (Running(w)) CloseWindow(w);
}

void SetState(void* c, int state)
{
    if (c) SetControlState(static_cast<TControl*>(c), state);
}

void Hide(TPushButton* b) { SetState(b, CS_HIDDEN); }

// Puts a button at a place of the window and draws it.
void Place(TPushButton* b, const TWindow* w, int x, int y)
{
    if (!b || !w) return;
    // Offsets are taken from the window's corner, so buttons built with fixed coordinates in
    // BuildInvestigationControls follow the window wherever it opens.
    MoveControl(&b->Head, w->Head.X + x, w->Head.Y + y);
    DrawControl(&b->Head, CS_NORMAL);
}

void Confine(const TWindow* w)
{
    // Keeps the pointer 4 pixels inside the window's edges. A 400 by 280 window at (100, 50) gives
    // the box (104, 54) to (495, 325).
    MW_SetMouseLimits(w->Head.X + 4, w->Head.Y + 4, w->Head.X + w->Head.W - 5, w->Head.Y + w->Head.H - 5);
}

// The whole 640 by 480 screen.
void FreeMouse() { MW_SetMouseLimits(0, 0, 639, 479); }

void PointerOn(TPushButton* b)
{
    if (b) MoveMouseToControl(&b->Head);
}

// Screen 203 gets colour 70 for titles; every other screen gets 249.
int TitleColour() { return GameState.ScreenCode == 203 ? 70 : 249; }

void Title(TWindow* w, const char* text, int colour)
{
    MW_TextAlign(MW_ALIGN_LEFT, MW_ALIGN_TOP);
    WindowText(w, 14, 14, text, colour);
    // The underline runs from x 14 to seven eighths of the inner width. A window 400 wide ends it
    // at (400 - 28) * 7 / 8 = 325.
    WindowLine(w, 14, 24, (w->Head.W - 28) * 7 / 8, 24, 4);
}

void RememberMouse()
{
    // The buttons value is read only because MW_ReadMouse needs somewhere to put it.
    int buttons = 0;
    MW_ReadMouse(&g.MouseX, &g.MouseY, &buttons);
}

TPushButton* OverviewButtons(int i)
{
    // The four buttons of screen 203 that HideUnder and RestoreUnder switch. Callers pass only
    // 0..3.
    TPushButton* const b[4] = {MAP_CountryStatsButton, MAP_USStatsButton, MAP_BeforeButton, MAP_AfterButton};
    return b[i];
}

// Hides what lies under the tracer's windows; a second call while they are
// hidden keeps the states remembered by the first.
void HideUnder()
{
    // Without this guard, a second call would store CS_HIDDEN as the map zone's state, and
    // RestoreUnder would then leave the zone hidden.
    if (g.Hidden) return;
    g.Hidden = 1;
    switch (Place()) {
    case PLACE_MAPS:
        if (GameState.ScreenCode == 203)
            for (int i = 0; i < 4; i++) Hide(OverviewButtons(i));
        if (MAP_MapZone) {
            g.MapZoneState = uint8_t(GetControlState(&MAP_MapZone->Head));
            SetControlState(&MAP_MapZone->Head, CS_HIDDEN);
        }
        break;
    case PLACE_OFFICE:
        for (TPushButton* b : ADV_MenuButtons) Hide(b);
        // In the office the advisor's gesture is finished and his animation paused while the
        // tracer's windows are up; RestoreUnder resumes it with PauseAdvisorAnimation(1).
        FinishGesture();
        PauseAdvisorAnimation(0);
        break;
    default: break;
    }
}

void RestoreUnder()
{
    if (!g.Hidden) return;
    g.Hidden = 0;
    switch (Place()) {
    case PLACE_MAPS:
        // The overview buttons go back to CS_INVISIBLE rather than to a saved state, while the map
        // zone gets the state HideUnder stored.
        if (GameState.ScreenCode == 203)
            for (int i = 0; i < 4; i++) SetState(OverviewButtons(i), CS_INVISIBLE);
        if (MAP_MapZone) SetControlState(&MAP_MapZone->Head, g.MapZoneState);
        // OpenTracerMenu cleared ADV_CallButtonsShown; it is set again here unless SUM_Active.
        if (!SUM_Active) ADV_CallButtonsShown = 1;
        break;
    case PLACE_OFFICE:
        // The office menu is rebuilt from ADV_MenuMode instead of unhiding each button.
        SetAdvisorMenu(ADV_MenuMode);
        PauseAdvisorAnimation(1);
        break;
    default: break;
    }
}

// The first case in list order whose target has been found, or null. Investigation mode works only
// on such cases.
TVVEvent* FirstFound()
{
    for (TVVEvent* c = VRELL_CaseListHead; c; c = c->Next)
        if (c->TargetFound) return c;
    return nullptr;
}

// Walks the whole list, so a pointer to a case that has been taken out of it is never followed.
bool IsListed(const TVVEvent* c)
{
    for (const TVVEvent* e = VRELL_CaseListHead; e; e = e->Next)
        if (e == c) return true;
    return false;
}

// Rows are 0..2; any larger value means no row is under investigation.
bool IsRow(uint8_t row) { return row <= 2; }

const char* ActionNameOf(const TInvEventData& d)
{
    // Country and player actions index ActionNames with codes 0..25, and ET_VV_ACTION codes 0..4
    // index VVActionNames. Any other type or code shows "Undefined...".
    if ((d.Type == ET_COUNTRY_ACTION || d.Type == ET_PLAYER_ACTION) && d.Code >= 0 && d.Code < 26)
        return ActionNames[d.Code];
    if (d.Type == ET_VV_ACTION && d.Code >= 0 && d.Code < 5) return VVActionNames[d.Code];
    return "Undefined...";
}

// An index outside 0..NUM_COUNTRIES-1 gives an empty name.
const char* CountryNameOf(int16_t c) { return c >= 0 && c < NUM_COUNTRIES ? CountryName(c) : ""; }

// The case's date, id, target and action at the places both windows use.
void DrawEventData(TWindow* w, const TVVEvent* c, const TInvEventData& d)
{
    char text[80];
    MW_TextAlign(MW_ALIGN_LEFT, MW_ALIGN_TOP);
    // Each field is overwritten with a run of blanks before its new text. Paging to a case with a
    // shorter date, name or action therefore leaves nothing of the previous case showing.
    WindowText(w, 110, 36, "                ", 20);
    char date[DATE_TEXT_BYTES] = "";
    FormatGameDate(date, d.Time, 3);
    WindowText(w, 110, 36, date, 20);
    // Case ids are zero-padded to four digits: case 37 shows as 0037.
    std::snprintf(text, sizeof text, "%04d", int(c->CaseId));
    WindowText(w, 322, 36, text, 20);
    const char* blanks = "                                   "; // 35
    WindowText(w, 110, 46, blanks, 20);
    WindowText(w, 110, 46, CountryNameOf(d.Victim), 20);
    WindowText(w, 110, 56, blanks, 20);
    WindowText(w, 110, 56, ActionNameOf(d), 20);
}

void AllocText(const char* marker)
{
    // Allocated once and then kept; later calls only clear it, so every text built here starts
    // empty.
    if (!INV_Text) INV_Text = static_cast<char*>(std::malloc(INV_TEXT_BYTES));
    // Running out of memory ends the program with the caller's marker.
    if (!INV_Text) OopsExit(marker);
    std::memset(INV_Text, 0, INV_TEXT_BYTES);
}

void FreePane()
{
    if (INV_TextPane) FreeTextPane(INV_TextPane);
    INV_TextPane = nullptr;
}

// A new pane over INV_Text; the scroll bar shown when the text is longer
// than the pane.
void MakePane(TWindow* w, int top, int height, TScrollBar* bar, int pageStep)
{
    // The old pane is freed first, so only one pane ever refers to INV_Text.
    FreePane();
    INV_TextPane = NewTextPane(w->Head.X + 14, w->Head.Y + top, w->Head.W - 50, height, INV_Text,
                               int32_t(std::strlen(INV_Text)), 1);
    if (!bar) return;
    if (INV_TextPane && INV_TextPane->LineCount > INV_TextPane->VisibleLines) {
        SetControlState(&bar->Head, CS_NORMAL);
        // With 12 lines in an 8-line pane the range is 12 - 8 + 1 = 5. A text that fits in the
        // pane hides the bar instead.
        SetScrollRange(bar, INV_TextPane->LineCount - INV_TextPane->VisibleLines + 1);
        SetScrollSteps(bar, 1, pageStep);
    } else {
        SetControlState(&bar->Head, CS_HIDDEN);
    }
}

void PlacePane(TWindow* w, int top)
{
    if (!INV_TextPane) return;
    INV_TextPane->Head.X = w->Head.X + 14;
    INV_TextPane->Head.Y = w->Head.Y + top;
    // MakePane can run before OpenWindow places the window, as it does in SurveillanceCall. The
    // pane is therefore moved to the window's current corner before it is drawn.
    INV_TextPane->BackColour = 0;
    DrawTextPane(INV_TextPane, 20);
}

void DrawBarIfShown(TScrollBar* bar)
{
    // A bar that MakePane hid stays undrawn.
    if (bar && GetControlState(&bar->Head) >= CS_NORMAL) DrawScrollBar(bar);
}

// Appends whole lines to a text of a fixed size: a line that does not fit
// is left out, and every later one with it.
struct TBoundedText {
    char* Text;
    // Capacity including the terminating zero.
    int Size;
    int Length = 0;
    // Once set, every later line is dropped even if it is short, so the text never skips a line
    // and then goes on after it.
    bool Full = false;
    TBoundedText(char* t, int size) : Text(t), Size(size)
    {
        if (size > 0) Text[0] = 0;
    }
    void Line(const std::string& s)
    {
        // The >= keeps a byte for the terminator. With Size 10 and Length 5, a 4-character line
        // fits (9 < 10), while a 5-character line sets Full.
        if (Full || Length + int(s.size()) >= Size) {
            Full = true;
            return;
        }
        std::memcpy(Text + Length, s.data(), s.size());
        Length += int(s.size());
        Text[Length] = 0;
    }
};

// Matches by the control's address, not by Head.Index, and returns -1 when the control is none of
// the n buttons.
int ButtonIndex(TPushButton* const* buttons, int n, const TControl* c)
{
    for (int i = 0; i < n; i++)
        if (buttons[i] && &buttons[i]->Head == c) return i;
    return -1;
}

void DrawMark(int row, const char* text, int colour)
{
    // Marks go in column 62 of the investigation window, level with the row text at y 110 + 20 *
    // row.
    TWindow* w = VORTEX_InvestigationWindow;
    if (!w || !IsRow(uint8_t(row))) return;
    MW_TextAlign(MW_ALIGN_LEFT, MW_ALIGN_TOP);
    WindowText(w, 62, 110 + 20 * row, text, colour);
}

// The suspect clue drop of the case, unless one is pending or no row is
// under investigation (a drop without a row would do nothing and keep
// later drops from being scheduled).
void ScheduleSuspectDrop(TVVEvent* c)
{
    if (c && c->NextDropTime == 0 && IsRow(c->CurSuspect)) ScheduleClueDrop(int16_t(c->CaseId), CLUE_SUSPECT);
}

void CloseSuspectFlics()
{
    // Each flic is closed and both its slots are cleared, and the idle count falls back to 3, so
    // the idle list keeps no pointer to a closed flic.
    for (int j = 0; j < CABINET_POSTS; j++) {
        if (g_suspectFlics[j]) CloseFlic(g_suspectFlics[j]);
        g_suspectFlics[j] = nullptr;
        GUI_IdleFlics[3 + j] = nullptr;
    }
    GUI_IdleFlicCount = 3;
}

TPushButton* MapControl(int i)
{
    // Index 5 and above give null; HideMapControls and RestoreMapControls loop over 0..4 only.
    TPushButton* const b[5] = {MAP_FolderButton, MAP_FilterToggleButton, MAP_OverlayButton, MAP_ExitButton,
                               MAP_TargetsButton};
    return i < 5 ? b[i] : nullptr;
}

void HideMapControls()
{
    // As in HideUnder, this guard keeps a second call from saving CS_HIDDEN over the states saved
    // by the first call.
    if (g.MapControlsHidden) return;
    g.MapControlsHidden = 1;
    for (int i = 0; i < 5; i++)
        if (TPushButton* b = MapControl(i)) {
            g.MapControlStates[i] = uint8_t(GetButtonState(b));
            SetButtonState(b, CS_HIDDEN);
        }
    if (MAP_ViewGroup) {
        g.MapControlStates[5] = uint8_t(GetControlState(&MAP_ViewGroup->Head));
        SetControlState(&MAP_ViewGroup->Head, CS_HIDDEN);
    }
}

void RestoreMapControls()
{
    if (!g.MapControlsHidden) return;
    g.MapControlsHidden = 0;
    for (int i = 0; i < 5; i++)
        if (TPushButton* b = MapControl(i)) SetButtonState(b, g.MapControlStates[i]);
    if (MAP_ViewGroup) SetControlState(&MAP_ViewGroup->Head, g.MapControlStates[5]);
}

TPushButton* Button(int x, int y, int w, int h, const char* help, TControlCallback click)
{
    // Every button starts hidden and gets its place in its window later, from Place or
    // MoveControl.
    TPushButton* b = NewPushButton(CS_HIDDEN, x, y, w, h, nullptr, nullptr, click);
    if (b && help) SetControlText(&b->Head, help, 301, 40);
    return b;
}

TWindow* NewHiddenWindow(int x, int y, int w, int h, int colours, TCallback draw)
{
    TWindow* win = NewWindow(x, y, w, h, 0, draw, nullptr);
    if (!win) return nullptr;
    // WIN_CENTRE is set and the window starts hidden; its buttons show only when a handler places
    // them.
    SetWindowFlags(win, WIN_CENTRE);
    SetWindowColours(win, colours);
    SetControlState(&win->Head, CS_HIDDEN);
    return win;
}

void AddTo(TWindow* w, void* c)
{
    if (w && c) AddToWindow(w, static_cast<TControl*>(c));
}

void ScrollPane()
{
    // There is nothing to scroll before MakePane has run or after FreePane.
    if (!INV_TextPane) return;
    // The up arrow scrolls a line up, the down arrow a line down.
    ScrollTextPane(INV_TextPane, GUI_ScrollPart == 0 ? 2 : 1);
}

} // namespace

// ---- building -----------------------------------------------------------------------------

void BuildInvestigationControls()
{
    // The controls are built once; a second call returns at once. ForgetInvestigation clears state
    // without touching these controls.
    if (INV_TracerMenuWindow) return;
    INV_TracerMenuWindow = NewHiddenWindow(25, 115, 320, 105, 3, TracerInvestigationMenu);
    for (int i = 0; i < 2; i++) {
        INV_TracerMenuItems[i] = Button(14, 36 + 20 * i, 17, 17, nullptr, TracerMenu_SELECT);
        // Head.Index numbers each item, but TracerMenu_SELECT tells the items apart by address,
        // through ButtonIndex.
        if (INV_TracerMenuItems[i]) INV_TracerMenuItems[i]->Head.Index = i;
        AddTo(INV_TracerMenuWindow, INV_TracerMenuItems[i]);
    }
    INV_TracerMenuClose = Button(14, 63, 57, 25, "Exit Tracer Investigation", TracerMenu_CLOSE);
    AddTo(INV_TracerMenuWindow, INV_TracerMenuClose);

    INV_SurveillanceWindow = NewHiddenWindow(200, 100, 400, 280, 3, nullptr);
    INV_SurveillancePrev = Button(161, 244, 47, 22, "Previous Surveillance", Surveillance_PREVIOUS);
    INV_SurveillanceNext = Button(208, 244, 31, 22, "Next Surveillance", Surveillance_NEXT);
    INV_SurveillanceClose = Button(14, 241, 57, 25, "Exit Surveillance", Surveillance_CLOSE);
    for (TPushButton* b : {INV_SurveillancePrev, INV_SurveillanceNext, INV_SurveillanceClose})
        AddTo(INV_SurveillanceWindow, b);
    // The clue scroll bar starts hidden; MakePane shows it only when the report is longer than its
    // pane.
    INV_ClueScroll = NewScrollBar(371, 76, 15, 80, 1, ClueScroll_CLICK, nullptr);
    if (INV_ClueScroll) {
        SetControlText(&INV_ClueScroll->Head, "Scroll Country Clue Display", 301, 40);
        SetControlState(&INV_ClueScroll->Head, CS_HIDDEN);
        AddTo(INV_SurveillanceWindow, INV_ClueScroll);
    }

    // The investigation, evidence and suspect windows are not created here; only their controls
    // are made and added to them.
    TWindow* inv = VORTEX_InvestigationWindow;
    INV_RowGroup = NewRadioGroup();
    for (int i = 0; i < 3; i++) {
        // The three row buttons form one radio group. SuspectRow_SELECT copies the clicked
        // button's index into INV_SelectedRow.
        INV_RowButtons[i] = Button(78, 106 + 20 * i, 17, 17, "Select Suspect", SuspectRow_SELECT);
        if (INV_RowButtons[i]) {
            INV_RowButtons[i]->Head.Index = i;
            if (INV_RowGroup) AddRadioButton(INV_RowGroup, INV_RowButtons[i]);
        }
    }
    if (INV_RowGroup) {
        SetControlState(&INV_RowGroup->Head, CS_HIDDEN);
        AddTo(inv, INV_RowGroup);
    }
    INV_EvidenceButton = Button(14, 176, 17, 17, "View Evidence", InvestigationMode_EVIDENCE);
    INV_SuspectNameButton = Button(14, 196, 17, 17, "Enter Suspect Name", EnterSuspectName);
    INV_JumpButton = Button(14, 216, 17, 17, "Jump to Event in Vortex", JumpToEventInVortex);
    INV_StopButton = Button(14, 236, 17, 17, "Stop Investigation", StopInvestigation);
    INV_InvestigateButton = Button(14, 256, 17, 17, "Continue Investigation", InvestigateSuspect);
    INV_PrevEventButton = Button(161, 288, 47, 22, "Previous VexilVrell Event", InvestigationMode_PREVIOUS);
    INV_NextEventButton = Button(208, 288, 31, 22, "Next VexilVrell Event", InvestigationMode_NEXT);
    INV_ExitButton = Button(14, 286, 57, 25, "Exit Investigation Mode", ContinueInvestigation);
    for (TPushButton* b : {INV_EvidenceButton, INV_SuspectNameButton, INV_JumpButton, INV_StopButton,
                           INV_InvestigateButton, INV_PrevEventButton, INV_NextEventButton, INV_ExitButton})
        AddTo(inv, b);

    TWindow* ev = VORTEX_EvidenceWindow;
    INV_EvidenceScroll = NewScrollBar(511, 96, 15, 100, 1, EvidenceScroll_CLICK, nullptr);
    if (INV_EvidenceScroll) {
        SetControlText(&INV_EvidenceScroll->Head, "Scroll Evidence Display", 301, 40);
        SetControlState(&INV_EvidenceScroll->Head, CS_HIDDEN);
        AddTo(ev, INV_EvidenceScroll);
    }
    INV_SummaryButton = Button(14, 202, 17, 17, "Summary of Accusation Case", AccusationSummary);
    INV_EvidencePrev = Button(161, 264, 47, 22, "Previous Suspect Appearance", Evidence_PREVIOUS);
    INV_EvidenceNext = Button(208, 264, 31, 22, "Next Suspect Appearance", Evidence_NEXT);
    INV_EvidenceExit = Button(14, 240, 57, 25, "Exit View Evidence", CloseAccusationSummary);
    for (TPushButton* b : {INV_SummaryButton, INV_EvidencePrev, INV_EvidenceNext, INV_EvidenceExit}) AddTo(ev, b);

    TWindow* sw = VORTEX_SuspectWindow;
    INV_SuspectGroup = NewRadioGroup();
    for (int k = 0; k < 7; k++) {
        // Button 0 stands for "Unknown" and buttons 1..6 for cabinet posts 0..5, as
        // EnterSuspectName lays them out. They have no click handler; SuspectName_CLOSE reads the
        // choice with GetRadioIndex.
        INV_SuspectButtons[k] = Button(14, 56, 17, 17, k == 0 ? "Unknown" : "Suspect", nullptr);
        if (INV_SuspectButtons[k]) {
            INV_SuspectButtons[k]->Head.Index = k;
            if (INV_SuspectGroup) AddRadioButton(INV_SuspectGroup, INV_SuspectButtons[k]);
        }
    }
    if (INV_SuspectGroup) {
        SetControlState(&INV_SuspectGroup->Head, CS_HIDDEN);
        AddTo(sw, INV_SuspectGroup);
    }
    INV_SuspectClose = Button(14, 388, 57, 25, "Exit Enter Suspect", SuspectName_CLOSE);
    AddTo(sw, INV_SuspectClose);

    // The tracer's two own windows sit on the maps sector and the office.
    for (TScreen* s : {MAP_SectorScreen, ADV_Screen})
        if (s)
            for (TWindow* w : {INV_TracerMenuWindow, INV_SurveillanceWindow})
                if (w) AddScreenControl(s, &w->Head);
}

void ForgetInvestigation()
{
    // The flics and the pane go before the text buffer the pane reads. The saved pane colours are
    // written back before g is reset, because the reset drops them.
    CloseSuspectFlics();
    FreePane();
    std::free(INV_Text);
    INV_Text = nullptr;
    if (g.PaneColoursSaved) {
        PANE_Colours[6] = g.PaneColour6;
        PANE_Colours[3] = g.PaneColour3;
    }
    // If both the report and the evidence page had saved colours, the evidence page's colour 3 is
    // written last and wins.
    if (g.EvidencePaneColourSaved) PANE_Colours[3] = g.EvidencePaneColour3;
    g = TSaved{};
    INV_CurrentCase = nullptr;
    INV_EvidenceAdvisor = nullptr;
    INV_SelectedRow = 0;
    INV_EventData = TInvEventData{};
    INV_Investigable = 0;
}

// ---- the folder and the tracer's menu -------------------------------------------------------

void InvestigationFolder_CLICK(TControl*)
{
    // Acts only on the maps or in the office, and only while VRELL_State.Active is set.
    const TPlace p = Place();
    if (!VRELL_State.Active || (p != PLACE_MAPS && p != PLACE_OFFICE)) return;
    HideUnder();
    INV_CurrentCase = VRELL_CaseListHead;
    // With no case at all, the menu window serves as a notice: EmptyNotice makes its draw callback
    // show a single line, and the window stays up until a key or click.
    if (!INV_CurrentCase) {
        TWindow* w = INV_TracerMenuWindow;
        if (w) {
            g.EmptyNotice = 1;
            ResizeControl(&w->Head, 250, 124);
            OpenWindow(w);
            WaitKeyOrClick(0);
            CloseWindow(w);
            g.EmptyNotice = 0;
        }
        RestoreUnder();
        if (VORTEX_VirtualHostCorner) SetControlState(&VORTEX_VirtualHostCorner->Head, CS_INVISIBLE);
        FreeMouse();
        return;
    }
    // The pointer position is kept so TracerMenu_CLOSE can put it back.
    RememberMouse();
    OpenTracerMenu();
}

void OpenTracerMenu()
{
    const TPlace p = Place();
    if (p != PLACE_MAPS && p != PLACE_OFFICE) return;
    HideUnder();
    // The clock stops while the tracer's windows are up; TracerMenu_CLOSE starts it again only if
    // it was running before.
    g.ClockWasRunning = GameState.ClockIsRunning;
    SetClockRunning(0);
    ADV_CallButtonsShown = 0;
    INV_CurrentCase = FirstFound();
    INV_Investigable = INV_CurrentCase ? 1 : 0;
    TWindow* w = INV_TracerMenuWindow;
    if (!w) return;
    // The menu is 124 high with the investigation item and 104 without it; TracerInvestigationMenu
    // moves the exit button to match, to y 83 or 63.
    ResizeControl(&w->Head, 320, INV_Investigable ? 124 : 104);
    OpenWindow(w);
}

void TracerInvestigationMenu()
{
    TWindow* w = INV_TracerMenuWindow;
    if (!w) return;
    // The menu is drawn from scratch: every button is hidden first, and only the ones this state
    // needs are placed again.
    Hide(INV_TracerMenuItems[0]);
    Hide(INV_TracerMenuItems[1]);
    Hide(INV_TracerMenuClose);
    HideCursor();
    MW_TextAlign(MW_ALIGN_LEFT, MW_ALIGN_TOP);
    if (g.EmptyNotice) {
        WindowText(w, 60, 60, "Nothing to review, right now.", 255);
        ShowCursor();
        return;
    }
    Title(w, "Tracer Investigation", TitleColour());
    Place(INV_TracerMenuItems[0], w, 14, 36);
    WindowText(w, 34, 40, "Review NimbraNetwork Surveillance", 5);
    if (INV_Investigable) {
        Place(INV_TracerMenuItems[1], w, 14, 56);
        WindowText(w, 34, 60, "Activate Investigation Mode", 5);
    }
    Place(INV_TracerMenuClose, w, 14, INV_Investigable ? 83 : 63);
    ShowCursor();
    PointerOn(INV_TracerMenuClose);
    Confine(w);
}

void TracerMenu_SELECT(TControl* c)
{
    const int item = ButtonIndex(INV_TracerMenuItems, 2, c);
    // Item 1 opens investigation mode at the first case with its target found. Item 0 opens the
    // report at the head of the list, which can show cases whose target is not yet found.
    if (item == 1) {
        INV_CurrentCase = FirstFound();
        Close(INV_TracerMenuWindow);
        OpenInvestigationMode(nullptr, 1);
    } else if (item == 0) {
        INV_CurrentCase = VRELL_CaseListHead;
        Close(INV_TracerMenuWindow);
        SurveillanceCall(1);
    }
}

void TracerMenu_CLOSE(TControl*)
{
    Close(INV_TracerMenuWindow);
    RestoreUnder();
    SetClockRunning(g.ClockWasRunning);
    if (VORTEX_VirtualHostCorner) SetControlState(&VORTEX_VirtualHostCorner->Head, CS_INVISIBLE);
    FreeMouse();
    // The pointer goes back to where RememberMouse caught it at the folder click.
    MoveMouseTo(g.MouseX, g.MouseY);
}

// ---- the surveillance report ----------------------------------------------------------------

TInvEventData CaseEventData(const TVVEvent* c)
{
    // These defaults are kept for a null case, for a case that happened whose history record
    // cannot be read, and for a pending case without a queue entry. A non-null case still gets
    // Time from EventTime.
    TInvEventData d{0, 0, -1, -1, 0};
    if (!c) return d;
    d.Time = c->EventTime;
    // A case that happened is read from the player history, and GAME_EPOCH is added to the history
    // time.
    if (c->Status == VVEVENT_HAPPENED) {
        THistoryRec h{};
        if (ReadHistory(&h, c->EventRef)) {
            d.Type = h.EventType;
            d.Code = h.EventCode;
            d.Acting = h.CausedBy;
            d.Victim = h.HappenedTo;
            d.Time = uint32_t(h.Time + GAME_EPOCH);
        }
        return d;
    }
    // A pending case is read from its event queue entry, found by case id. An index outside the
    // queue leaves the defaults.
    const int16_t i = FindQueueEntryOfVVEvent(int16_t(c->CaseId));
    if (i >= 0 && i < QSTUFF_QueueCount) {
        const TQueueRec& q = QSTUFF_Queue[i];
        d.Type = q.EventType;
        d.Code = q.eventcode;
        d.Acting = q.ActingCountry;
        d.Victim = q.VictimCountry;
        d.Time = q.timevalue;
    }
    return d;
}

void SurveillanceText(const TVVEvent* c, const TClueRecords* records, char* text, int size)
{
    TBoundedText t(text, size);
    TClueRecords read{};
    // Callers may pass records they have already read; otherwise the target country's records are
    // read here, and ReadClueRecords ends the program if a record is missing.
    if (!records && c) {
        const int16_t target = CaseEventData(c).Victim;
        // A case whose entry or record is gone has nothing to show.
        if (target >= 0 && target < NUM_COUNTRIES) {
            ReadClueRecords(target, &read);
            records = &read;
        }
    }
    bool any = false;
    for (int i = 0; c && records && i < STAT_COUNT; i++) {
        // Bit i of UsedStats says statistic i was revealed. UsedStats 0x9, for example, lists
        // statistics 0 and 3 under one header.
        if (!(c->UsedStats & (1u << i))) continue;
        if (!any) t.Line("@mRNimbraNetwork Filter Data:\n");
        any = true;
        char line[STAT_LINE_BYTES] = "";
        // Statistic 2 is never formatted; its bit gives an "@mS" line with no text.
        if (i != 2) FormatStatisticLine(i, *records, line, sizeof line);
        t.Line(std::string("@mS") + line + "\n");
    }
    if (!any) t.Line("@mSNo Clues Found.\n");
}

void SurveillanceCall(int16_t open)
{
    TWindow* w = INV_SurveillanceWindow;
    TVVEvent* c = INV_CurrentCase;
    if (!w || !c) return;
    const TInvEventData d = CaseEventData(c);
    // Colours are saved only on the first open, so paging calls (open 0) never save the colours
    // already changed here as the ones to restore.
    if (open && !g.PaneColoursSaved) {
        g.PaneColoursSaved = 1;
        g.PaneColour6 = PANE_Colours[6];
        g.PaneColour3 = PANE_Colours[3];
    }
    PANE_Colours[6] = 5;
    PANE_Colours[3] = 20;
    AllocText("ADVISOR1:SURVEILLANCECALL(0)");
    SurveillanceText(c, nullptr, INV_Text, INV_TEXT_BYTES);
    MakePane(w, 76, 80, INV_ClueScroll, 50);

    HideCursor();
    // Only an opening call draws the frame, labels and buttons. Paging calls redraw just the case
    // fields and the pane over them.
    if (open) {
        Hide(INV_SurveillanceClose);
        OpenWindow(w);
        Title(w, "NimbraNetwork Surveillance", TitleColour());
        WindowText(w, 14, 36, "Case ID:", 5);
        WindowText(w, 14, 66, "Latest Information Found", 5);
        Place(INV_SurveillancePrev, w, 161, 244);
        Place(INV_SurveillanceNext, w, 208, 244);
        Place(INV_SurveillanceClose, w, 14, 241);
        Confine(w);
        PointerOn(INV_SurveillanceClose);
    }
    char text[48];
    MW_TextAlign(MW_ALIGN_LEFT, MW_ALIGN_TOP);
    std::snprintf(text, sizeof text, "%04d", int(c->CaseId));
    WindowText(w, 86, 36, text, 20);
    WindowText(w, 142, 36, "                               ", 20);
    // The target's name stays blank until the case's target has been found.
    if (c->TargetFound) WindowText(w, 142, 36, CountryNameOf(d.Victim), 20);
    WindowText(w, 86, 46, SurveillanceStatus(c), 20);
    // The bar is moved along with the window, which may open at another place each time.
    if (INV_ClueScroll) MoveControl(&INV_ClueScroll->Head, w->Head.X + 371, w->Head.Y + 76);
    DrawBarIfShown(INV_ClueScroll);
    PlacePane(w, 76);
    ShowCursor();
}

const char* SurveillanceStatus(const TVVEvent* c)
{
    // All three texts are 23 characters long, so each one covers whatever status was drawn there
    // before.
    if (c->Status == VVEVENT_HAPPENED) return "Damage Control         ";
    if (c->Stopped) return "Stopped                ";
    return "Potential future crisis";
}

void ShowSurveillanceOf(TVVEvent* c)
{
    INV_CurrentCase = c;
    if (c) SurveillanceCall(0);
}

void Surveillance_PREVIOUS(TControl*)
{
    // Paging back from the head, or from a case no longer in the list, wraps to the tail.
    TVVEvent* c = INV_CurrentCase && IsListed(INV_CurrentCase) ? INV_CurrentCase->Prev : nullptr;
    INV_CurrentCase = c ? c : VRELL_CaseListTail;
    SurveillanceCall(0);
}

void Surveillance_NEXT(TControl*)
{
    TVVEvent* c = INV_CurrentCase && IsListed(INV_CurrentCase) ? INV_CurrentCase->Next : nullptr;
    // Paging on from the tail, or from a case no longer in the list, wraps to the head.
    ShowSurveillanceOf(c ? c : VRELL_CaseListHead);
}

void Surveillance_CLOSE(TControl*)
{
    // The colours saved at open are written back, and the flag clears so that the next open saves
    // them afresh. Closing returns to the tracer's menu.
    if (g.PaneColoursSaved) {
        PANE_Colours[6] = g.PaneColour6;
        PANE_Colours[3] = g.PaneColour3;
        g.PaneColoursSaved = 0;
    }
    Close(INV_SurveillanceWindow);
    FreePane();
    if (INV_TracerMenuWindow) OpenWindow(INV_TracerMenuWindow);
}

void ClueScroll_CLICK() { ScrollPane(); }
void EvidenceScroll_CLICK() { ScrollPane(); }

// ---- the investigation mode -----------------------------------------------------------------

void SuspectRowText(const TVVEvent* c, int row, char* out, int size)
{
    // out is emptied first, so an invalid case or row leaves an empty string.
    out[0] = 0;
    if (!c || row < 0 || row > 2) return;
    const TVVSuspect& s = c->Suspects[row];
    int slot = -1;
    // A named suspect shows his advisor. An unnamed row whose State is below CABINET_POSTS holds
    // the post the player guessed: row 1 guessed at post 2 gives "2. <name>, SS". Any other state
    // reads "Advisor Unknown", without a row number.
    if (s.State == SUSPECT_KNOWN || s.State == SUSPECT_CONFIRMED) slot = s.Advisor;
    else if (s.State < CABINET_POSTS) slot = s.State;
    TAdvisorProfile* p = slot >= 0 && slot < CABINET_POSTS ? CabinetProfile(slot) : nullptr;
    if (slot < 0 || slot >= CABINET_POSTS) {
        std::snprintf(out, size_t(size), "Advisor Unknown");
        return;
    }
    char name[160] = "";
    if (p) FormatAdvisorName(p, name, 7);
    std::snprintf(out, size_t(size), "%d. %s, %s", row + 1, name, INV_PostNames[slot]);
}

void OpenInvestigationMode(TVVEvent* c, int16_t redraw)
{
    // A null argument keeps INV_CurrentCase; paging and the returns from other pages reopen the
    // mode this way.
    if (c) INV_CurrentCase = c;
    c = INV_CurrentCase;
    TWindow* w = VORTEX_InvestigationWindow;
    if (!c || !w) return;
    const TPlace p = Place();
    // The Vortex page has no case paging and uses window colours 6, the maps use colours 3 and the
    // office keeps its own; any other screen shows nothing.
    switch (p) {
    case PLACE_VORTEX:
        Hide(INV_PrevEventButton);
        Hide(INV_NextEventButton);
        SetWindowColours(w, 6);
        break;
    case PLACE_MAPS: SetWindowColours(w, 3); break;
    case PLACE_OFFICE: break;
    default: return;
    }
    INV_SelectedRow = int8_t(c->CurSuspect);
    // When no row is under investigation, the first row whose suspect is not KNOWN is offered, or
    // row 0 if all three are KNOWN.
    if (!IsRow(c->CurSuspect)) {
        INV_SelectedRow = 0;
        for (int i = 0; i < 3; i++)
            if (c->Suspects[i].State != SUSPECT_KNOWN) {
                INV_SelectedRow = int8_t(i);
                break;
            }
    }
    HideCursor();
    // redraw 1 builds the whole window. redraw 0, used when paging cases, refreshes only the event
    // data and the rows.
    if (redraw) {
        for (TPushButton* b : {INV_EvidenceButton, INV_SuspectNameButton, INV_JumpButton, INV_StopButton,
                               INV_InvestigateButton})
            Hide(b);
        // The Vortex layout has no jump line, so it is 20 pixels shorter and its exit button sits
        // at 266 instead of 286.
        ResizeControl(&w->Head, 400, p == PLACE_VORTEX ? 304 : 324);
        if (!Running(w)) OpenWindow(w);
        Confine(w);
        Title(w, "Investigation Mode", TitleColour());
        WindowText(w, 14, 36, "Event Data:", 5);
        WindowText(w, 250, 36, "Case ID:", 5);
        WindowText(w, 14, 76, "Suspected Cabinet Advisors believed to have", 5);
        WindowText(w, 14, 86, "knowledge of this event:", 5);
        Place(INV_EvidenceButton, w, 14, 176);
        WindowText(w, 34, 180, "View Evidence", 5);
        Place(INV_SuspectNameButton, w, 14, 196);
        WindowText(w, 34, 200, "Enter Suspect Name", 5);
        int exitY;
        if (p == PLACE_VORTEX) {
            Hide(INV_JumpButton);
            Place(INV_StopButton, w, 14, 216);
            WindowText(w, 34, 220, "Stop Investigation", 5);
            Place(INV_InvestigateButton, w, 14, 236);
            WindowText(w, 34, 240, "Continue Investigation", 5);
            exitY = 266;
        } else {
            Place(INV_JumpButton, w, 14, 216);
            WindowText(w, 34, 220, "Jump to Event in Vortex", 5);
            Place(INV_StopButton, w, 14, 236);
            WindowText(w, 34, 240, "Stop Investigation", 5);
            Place(INV_InvestigateButton, w, 14, 256);
            WindowText(w, 34, 260, "Continue Investigation", 5);
            Place(INV_PrevEventButton, w, 161, 288);
            Place(INV_NextEventButton, w, 208, 288);
            exitY = 286;
        }
        Place(INV_ExitButton, w, 14, exitY);
        PointerOn(INV_ExitButton);
    }
    INV_EventData = CaseEventData(c);
    DrawEventData(w, c, INV_EventData);

    MW_BackColor(w->BackColour);
    // The row area is erased before the three rows are drawn, so a shorter name from another case
    // leaves nothing behind.
    MW_EraseRect(w->Head.X + 40, w->Head.Y + 106, w->Head.X + 340, w->Head.Y + 166);
    for (int i = 0; i < 3; i++) {
        const uint8_t state = c->Suspects[i].State;
        const bool named = state == SUSPECT_KNOWN || state == SUSPECT_CONFIRMED;
        // Named rows lose their radio button, so only unnamed rows can be selected.
        if (INV_RowButtons[i]) SetButtonState(INV_RowButtons[i], named ? CS_HIDDEN : CS_NORMAL);
        char text[200];
        SuspectRowText(c, i, text, sizeof text);
        WindowText(w, 100, 110 + 20 * i, text, 20);
    }
    if (INV_RowGroup) {
        SetControlState(&INV_RowGroup->Head, CS_NORMAL);
        if (TPushButton* b = INV_RowButtons[INV_SelectedRow]) SetRadioSelection(INV_RowGroup, b);
        DrawRadioGroup(INV_RowGroup);
    }
    // The "?" marks the row under investigation.
    if (IsRow(c->CurSuspect)) DrawMark(c->CurSuspect, "?", 249);
    ShowCursor();
}

void SuspectRow_SELECT(TControl* c)
{
    const int i = ButtonIndex(INV_RowButtons, 3, c);
    // A control that is not one of the row buttons leaves the selection as it was.
    if (i >= 0) INV_SelectedRow = int8_t(i);
}

void InvestigateSuspect(TControl*)
{
    TVVEvent* c = INV_CurrentCase;
    if (!c || INV_SelectedRow < 0 || INV_SelectedRow > 2) return;
    // A confirmed suspect keeps the current mark. For any other row the old "?" is erased and the
    // selected row becomes CurSuspect.
    if (c->Suspects[INV_SelectedRow].State != SUSPECT_CONFIRMED) {
        HideCursor();
        if (IsRow(c->CurSuspect)) DrawMark(c->CurSuspect, " ", 249);
        c->CurSuspect = uint8_t(INV_SelectedRow);
        DrawMark(c->CurSuspect, "?", 249);
        ShowCursor();
    }
    // Until PLAYER_TRACER_MSG4 is set, each call queues tracer message 4 with a value from
    // RandomRange(1, 4).
    if (!(INIT_Player.Flags & PLAYER_TRACER_MSG4)) QueueTracerMessage(4, RandomRange(1, 4));
}

void StopInvestigation(TControl*)
{
    TVVEvent* c = INV_CurrentCase;
    if (!c || !IsRow(c->CurSuspect)) return;
    const uint8_t row = c->CurSuspect;
    // The drop already queued is called off, so that investigating again
    // never runs two suspect drops for one case.
    CancelClueDrop(c);
    // Clearing NextDropTime lets ScheduleSuspectDrop plan a new drop once a row is chosen again.
    c->CurSuspect = VVEVENT_NO_SUSPECT;
    c->NextDropTime = 0;
    HideCursor();
    DrawMark(row, " ", 255);
    ShowCursor();
}

void JumpToEventInVortex(TControl*)
{
    TVVEvent* c = INV_CurrentCase;
    if (!c) return;
    // The suspect drop is scheduled before leaving, so the chosen row stays under investigation
    // while the Vortex shows the event.
    ScheduleSuspectDrop(c);
    Close(VORTEX_InvestigationWindow);
    // The screen left sets its own controls when it opens again.
    g.Hidden = 0;
    CallHook(VRELL_Port.LeaveSector, int16_t(FadeSteps), uint8_t(1));
    FreeMouse();
    SetCursorColours(2, 23);
    // A victim outside the range of countries falls back to the current country.
    const int16_t victim = INV_EventData.Victim >= 0 && INV_EventData.Victim < NUM_COUNTRIES
                               ? INV_EventData.Victim
                               : GameState.CurrentCountry;
    LoadCurrentCountry(victim);
    VortexScreenOpen(uint32_t(INV_EventData.Time) - 604800u, victim, CountryRegion(victim));
}

void ContinueInvestigation(TControl*)
{
    // Leaving investigation mode schedules the drop for the row under investigation, if there is
    // one.
    ScheduleSuspectDrop(INV_CurrentCase);
    Close(VORTEX_InvestigationWindow);
    const TPlace p = Place();
    // On the Vortex screen, EventDetails takes over after the window closes.
    if (p == PLACE_VORTEX) EventDetails();
    // In the office as on the maps: back to the tracer's menu, whose close
    // gives the screen its controls back.
    else if (p == PLACE_MAPS || p == PLACE_OFFICE) {
        if (INV_TracerMenuWindow) OpenWindow(INV_TracerMenuWindow);
    }
}

void InvestigationMode_NEXT(TControl*)
{
    // Searches from the case after the current one to the end, then from the head, for a case with
    // its target found. With cases A, B and C where only A and C are found, C pages to A and A
    // pages to C; if none is found, the case stays and the page is refreshed.
    TVVEvent* from = INV_CurrentCase && IsListed(INV_CurrentCase) ? INV_CurrentCase->Next : nullptr;
    if (!from) from = VRELL_CaseListHead;
    TVVEvent* found = nullptr;
    for (TVVEvent* c = from; c && !found; c = c->Next)
        if (c->TargetFound) found = c;
    for (TVVEvent* c = VRELL_CaseListHead; c && !found; c = c->Next)
        if (c->TargetFound) found = c;
    if (found) INV_CurrentCase = found;
    OpenInvestigationMode(nullptr, 0);
}

void InvestigationMode_PREVIOUS(TControl*)
{
    // The mirror of InvestigationMode_NEXT: it walks Prev and wraps to the tail.
    TVVEvent* from = INV_CurrentCase && IsListed(INV_CurrentCase) ? INV_CurrentCase->Prev : nullptr;
    if (!from) from = VRELL_CaseListTail;
    TVVEvent* found = nullptr;
    for (TVVEvent* c = from; c && !found; c = c->Prev)
        if (c->TargetFound) found = c;
    for (TVVEvent* c = VRELL_CaseListTail; c && !found; c = c->Prev)
        if (c->TargetFound) found = c;
    if (found) INV_CurrentCase = found;
    OpenInvestigationMode(nullptr, 0);
}

void InvestigationMode_EVIDENCE(TControl*) { InvestigationEvidence(0); }

// ---- the suspect entry ----------------------------------------------------------------------

void EnterSuspectName(TControl*)
{
    TVVEvent* c = INV_CurrentCase;
    TWindow* w = VORTEX_SuspectWindow;
    // Needs a case and a valid row; PLACE_NONE screens show nothing.
    if (!c || !w || INV_SelectedRow < 0 || INV_SelectedRow > 2) return;
    const TPlace p = Place();
    if (p == PLACE_NONE) return;
    Close(VORTEX_InvestigationWindow);
    if (p == PLACE_VORTEX) SetWindowColours(w, 6);
    else if (p == PLACE_MAPS) {
        Hide(MAP_FilterToggleButton);
        SetWindowColours(w, 3);
    }
    GameState.StatusHelpOn = 0;
    // Status help is turned off and the maps' call buttons and the Vortex jump bar are hidden
    // while the entry is up; SuspectName_CLOSE turns them back on.
    SetState(MAP_CallButtonGroup, CS_HIDDEN);
    SetState(VORTEX_JumpBar, CS_HIDDEN);
    Hide(INV_SuspectClose);

    const uint8_t s = c->Suspects[INV_SelectedRow].State;
    if (INV_SuspectGroup) {
        // The radio choice starts on the row's current guess: button s + 1 for a guessed post s,
        // and button 0 ("Unknown") otherwise.
        TPushButton* chosen = s >= SUSPECT_CONFIRMED ? INV_SuspectButtons[0]
                              : s < CABINET_POSTS    ? INV_SuspectButtons[s + 1]
                                                     : INV_SuspectButtons[0];
        // All buttons are enabled, but the group stays hidden until the buttons have been moved to
        // this window's layout below.
        for (TPushButton* b : INV_SuspectButtons) SetState(b, CS_NORMAL);
        if (chosen) SetRadioSelection(INV_SuspectGroup, chosen);
        SetControlState(&INV_SuspectGroup->Head, CS_HIDDEN);
    }
    HideCursor();
    MW_TextAlign(MW_ALIGN_LEFT, MW_ALIGN_TOP);
    // A confirmed row cannot be changed. A notice shows for 5 seconds, then the entry closes
    // itself and leaves the row's state as it is.
    if (s == SUSPECT_CONFIRMED) {
        ResizeControl(&w->Head, 268, 38);
        OpenWindow(w);
        WindowText(w, 14, 14, "Suspect involvement CONFIRMED.", 255);
        ShowCursor();
        WaitSeconds(5.0f);
        SuspectName_CLOSE(nullptr);
        return;
    }
    // 420 high rather than 428: centred, its bottom then ends above the maps'
    // overlay button (y 450), which it would cover in part.
    ResizeControl(&w->Head, 450, 420);
    OpenWindow(w);
    Confine(w);
    static const char* const kOrdinals[3] = {"First", "Second", "Third"};
    char text[200];
    // INV_SelectedRow was checked to be 0..2, so the index into kOrdinals is in range.
    std::snprintf(text, sizeof text, "Enter %s Suspect Name", kOrdinals[INV_SelectedRow]);
    Title(w, text, TitleColour());
    WindowText(w, 14, 36, "Current Suspect:", 5);
    if (s < CABINET_POSTS) {
        char name[160] = "";
        if (TAdvisorProfile* a = CabinetProfile(s)) FormatAdvisorName(a, name, 7);
        std::snprintf(text, sizeof text, "%s, %s", name, INV_PostNames[s]);
    } else {
        std::snprintf(text, sizeof text, "Unknown");
    }
    WindowText(w, 150, 36, text, 24);

    static const int kX[3] = {14, 164, 314};
    static const int kY[2] = {211, 361};
    if (INV_SuspectButtons[0]) MoveControl(&INV_SuspectButtons[0]->Head, w->Head.X + 14, w->Head.Y + 56);
    WindowText(w, 34, 60, "Unknown", 20);
    for (int k = 0; k < CABINET_POSTS; k++) {
        // Post k sits in column k % 3 and row k / 3, so post 4 gets (164, 361).
        const int x = kX[k % 3], y = kY[k / 3];
        if (INV_SuspectButtons[k + 1]) MoveControl(&INV_SuspectButtons[k + 1]->Head, w->Head.X + x, w->Head.Y + y);
        char last[120] = "";
        if (TAdvisorProfile* a = CabinetProfile(k)) FormatAdvisorName(a, last, 4);
        WindowText(w, x + 20, y + 4, last, 20);
    }
    if (INV_SuspectGroup) {
        SetControlState(&INV_SuspectGroup->Head, CS_NORMAL);
        DrawRadioGroup(INV_SuspectGroup);
    }
    Place(INV_SuspectClose, w, 14, 388);

    // Each advisor stands on the row of his button.
    for (int k = 0; k < CABINET_POSTS; k++) {
        const char* code = AdvisorFileCode(int16_t(k));
        // Posts without an advisor file code get no flic.
        if (!code || !code[0]) continue;
        char path[80];
        std::snprintf(path, sizeof path, "%s%s_rupt.flc", ADV_TEXT_DIR, code);
        TFlic* f = OpenFlic(path, FLC_PRELOAD, 0, 0.0f);
        // A flic that fails to open is left out; its button and name still show.
        if (!f) continue;
        // Each flic's bottom edge is set at y 206 or 356, 5 pixels above its row of buttons at 211
        // or 361.
        const int rowY = k < 3 ? 206 : 356;
        SetFlicPosition(f, w->Head.X + kX[k % 3], w->Head.Y + rowY - f->Header.Height);
        SetFlicSpeed(f, 11);
        SetFlicLoops(f, -1);
        StepFlic(f);
        g_suspectFlics[k] = f;
        GUI_IdleFlics[3 + k] = f;
    }
    // Slots 3 onwards of GUI_IdleFlics hold the suspect flics. A count of 9 covers 3 + 6 slots,
    // and CloseSuspectFlics sets the count back to 3.
    GUI_IdleFlicCount = 9;
    ShowCursor();
    PointerOn(INV_SuspectClose);
}

void SuspectName_CLOSE(TControl*)
{
    TVVEvent* c = INV_CurrentCase;
    if (c && INV_SelectedRow >= 0 && INV_SelectedRow <= 2) {
        TVVSuspect& s = c->Suspects[INV_SelectedRow];
        if (s.State != SUSPECT_CONFIRMED && INV_SuspectGroup) {
            // Radio index 0 stores SUSPECT_UNKNOWN and index i stores post i - 1, so choosing
            // index 3 guesses post 2. A confirmed row is never overwritten.
            const int i = GetRadioIndex(INV_SuspectGroup);
            if (i >= 0 && i <= CABINET_POSTS) s.State = i == 0 ? SUSPECT_UNKNOWN : uint8_t(i - 1);
        }
    }
    CloseSuspectFlics();
    Close(VORTEX_SuspectWindow);
    if (INV_SuspectGroup) SetControlState(&INV_SuspectGroup->Head, CS_HIDDEN);
    GameState.StatusHelpOn = 1;
    if (Place() == PLACE_MAPS) SetState(MAP_FilterToggleButton, CS_NORMAL);
    SetState(MAP_CallButtonGroup, CS_NORMAL);
    // The jump bar comes back only while ADV_InterruptAccepted is clear.
    if (!ADV_InterruptAccepted) SetState(VORTEX_JumpBar, CS_NORMAL);
    FreeMouse();
    // Returns to a fully redrawn investigation mode that shows the new guess in its row.
    OpenInvestigationMode(nullptr, 1);
}

// ---- suspect lookup ------------------------------------------------------------------------

uint8_t FindSuspectSlot(const TVVEvent* c, int slot)
{
    // A null case ends the program.
    if (!c) OopsExit("ADVISOR1: VVEvent != NULL");
    for (int i = 0; i < 3; i++) {
        const TVVSuspect& s = c->Suspects[i];
        // A row matches either as a guess, when its State equals the slot, or as a named suspect
        // whose Advisor equals the slot. Rows are tried in order 0..2, and 255 means no row
        // matched.
        if (s.State == slot) return uint8_t(i);
        if (s.Advisor == slot && (s.State == SUSPECT_KNOWN || s.State == SUSPECT_CONFIRMED)) return uint8_t(i);
    }
    return 255;
}

namespace {
TVVEvent* WalkForSuspect(TVVEvent* from, TVVEvent* restart, bool forward, int slot, int8_t* row)
{
    // Makes two passes: from `from` to the end in the chosen direction, then again from `restart`.
    // Only cases with their target found count. The first match wins, and its row is written to
    // *row when row is given.
    for (int pass = 0; pass < 2; pass++) {
        for (TVVEvent* c = pass == 0 ? from : restart; c; c = forward ? c->Next : c->Prev) {
            if (!c->TargetFound) continue;
            const uint8_t r = FindSuspectSlot(c, slot);
            if (r != 255) {
                if (row) *row = int8_t(r);
                return c;
            }
        }
    }
    return nullptr;
}
} // namespace

TVVEvent* NextCaseWithSuspect(TVVEvent* c, int slot, int8_t* row)
{
    if (!VRELL_CaseListHead) return nullptr;
    // A null start begins at the head, so both passes cover the same cases.
    return WalkForSuspect(c ? c : VRELL_CaseListHead, VRELL_CaseListHead, true, slot, row);
}

TVVEvent* PrevCaseWithSuspect(TVVEvent* c, int slot, int8_t* row)
{
    if (!VRELL_CaseListTail) return nullptr;
    return WalkForSuspect(c ? c : VRELL_CaseListTail, VRELL_CaseListTail, false, slot, row);
}

// ---- the evidence page ---------------------------------------------------------------------

void EvidenceText(const TVVEvent* c, int row, const TAdvisorProfile* advisor, char* text, int size)
{
    // The text is emptied before any check, so an invalid case or row gives an empty page.
    TBoundedText t(text, size);
    if (!c || row < 0 || row > 2) return;
    const TVVSuspect& s = c->Suspects[row];
    // A KNOWN suspect shows only this line and no dossier clues.
    if (s.State == SUSPECT_KNOWN) {
        t.Line("Suspect involvement KNOWN.\n");
        return;
    }
    if (s.State == SUSPECT_CONFIRMED) t.Line("@mSSuspect involvement CONFIRMED.\n");
    // Without an advisor profile the page lists no clues.
    if (!advisor) {
        t.Line("@mSNo Clues Found.\n");
        return;
    }
    char path[80];
    AdvisorTextPath(path, sizeof path, "doss", advisor->FileID);
    // Reads the dossier text file for the advisor's FileID; a missing file ends the program.
    FILE* f = Dos_fopen(path, "rt");
    if (!f) OopsExit("VRELL:INVESTIGATIONEVIDENCE(2)");
    // Whole lines, however long, so that a long line never shifts the later
    // entries; each is shown up to its first control character, at most
    // 119 characters.
    std::vector<std::string> lines;
    std::string line;
    for (int ch; (ch = std::fgetc(f)) != EOF;) {
        if (ch == '\n') {
            lines.push_back(line);
            line.clear();
        } else {
            line.push_back(char(ch));
        }
    }
    if (!line.empty()) lines.push_back(line);
    std::fclose(f);
    // A line index past the end of the file yields an empty line. A trailing carriage return also
    // ends the shown text, so "Met envoy\r" shows as "Met envoy".
    auto shown = [&](size_t at) {
        std::string l = at < lines.size() ? lines[at] : std::string();
        size_t end = 0;
        while (end < l.size() && static_cast<unsigned char>(l[end]) >= 32) end++;
        return l.substr(0, std::min<size_t>(end, 119));
    };
    int revealed = 0;
    // The clue count is capped at ADV_DOSSIER_CLUES and at the 128 bits the loop reads from
    // UsedClues.
    const int count = std::min<int>(advisor->DossierClues.Count, ADV_DOSSIER_CLUES);
    for (int k = 0; k < count && k < 128; k++) {
        // Bit k % 8 of byte k / 8 marks clue k as revealed. UsedClues[0] = 0x05, for example,
        // shows clues 0 and 2, numbered 1 and 2.
        if (!(s.UsedClues[k / 8] & (1u << (k % 8)))) continue;
        const TClipRange& e = advisor->DossierClues.Entries[k];
        char head[24];
        std::snprintf(head, sizeof head, "@mY%d. ", ++revealed);
        // A clue spans e.Count dossier lines starting at e.First. The first line carries the
        // clue's number, the rest a five-space indent, and a blank line follows each clue.
        for (int i = 0; i < e.Count; i++) {
            const std::string l = shown(size_t(e.First) + size_t(i));
            t.Line((i == 0 ? std::string(head) : std::string("@mY     ")) + l + "\n");
        }
        t.Line("@mY\n");
    }
    if (!revealed) t.Line("@mSNo Clues Found.\n");
}

void InvestigationEvidence(int16_t pointerTarget)
{
    TVVEvent* c = INV_CurrentCase;
    TWindow* w = VORTEX_EvidenceWindow;
    if (!c || !w) return;
    const TPlace p = Place();
    if (p == PLACE_NONE) return;
    // A row out of range falls back to 0 before it is used to index Suspects.
    if (INV_SelectedRow < 0 || INV_SelectedRow > 2) INV_SelectedRow = 0;
    // In the office the page shows the advisor who is in the office, and the event data is read
    // afresh for the case. Elsewhere it shows the row's advisor and reuses INV_EventData from
    // investigation mode.
    if (p == PLACE_OFFICE) {
        INV_EvidenceAdvisor = ADV_CurrentAdvisor;
        INV_EventData = CaseEventData(c);
    } else {
        INV_EvidenceAdvisor = CabinetProfile(c->Suspects[INV_SelectedRow].Advisor);
    }
    // Paging from one case to the next reopens the window.
    Close(w);
    switch (p) {
    case PLACE_VORTEX:
        Close(VORTEX_InvestigationWindow);
        SetWindowColours(w, 6);
        break;
    case PLACE_MAPS:
        Close(VORTEX_InvestigationWindow);
        // On the maps the map's own controls are saved and hidden; CloseAccusationSummary restores
        // them.
        HideMapControls();
        SetWindowColours(w, 3);
        break;
    case PLACE_OFFICE:
        // In the office the pressed control is cleared and the picture button, menu buttons, host
        // corner and jump bar are hidden; CloseAccusationSummary gives them back.
        GUI_PressedControl = nullptr;
        SetState(ADV_PictureButton, CS_HIDDEN);
        for (TPushButton* b : ADV_MenuButtons) Hide(b);
        if (VORTEX_VirtualHostCorner) SetControlState(&VORTEX_VirtualHostCorner->Head, CS_HIDDEN);
        SetState(VORTEX_JumpBar, CS_HIDDEN);
        SetWindowColours(w, 5);
        break;
    default: return;
    }
    // The colour is saved once, as for the report, so paging the evidence never saves the already
    // changed colour.
    if (!g.EvidencePaneColourSaved) {
        g.EvidencePaneColourSaved = 1;
        g.EvidencePaneColour3 = PANE_Colours[3];
    }
    PANE_Colours[3] = 20;
    AllocText("ADVISOR1:INVESTIGATIONEVIDENCE(0)");
    EvidenceText(c, INV_SelectedRow, INV_EvidenceAdvisor, INV_Text, INV_TEXT_BYTES);

    for (TPushButton* b : {INV_SummaryButton, INV_EvidencePrev, INV_EvidenceNext, INV_EvidenceExit}) Hide(b);
    // The office page is 30 pixels taller, to fit the summary line and the paging buttons.
    ResizeControl(&w->Head, w->Head.W, p == PLACE_OFFICE ? 276 : 246);
    // The page opens in the office's colours or the maps' ones, also over
    // the Vortex.
    SetWindowColours(w, p == PLACE_OFFICE ? 5 : 3);
    OpenWindow(w);
    MakePane(w, 96, 100, INV_EvidenceScroll, 10);
    Confine(w);
    HideCursor();
    Title(w, "View Evidence", p == PLACE_OFFICE ? 5 : 249);
    WindowText(w, 14, 36, "Event Data:", 4);
    WindowText(w, 250, 36, "Case ID:", 4);
    char text[200];
    if (p == PLACE_OFFICE) {
        char last[120] = "";
        if (INV_EvidenceAdvisor) FormatAdvisorName(INV_EvidenceAdvisor, last, 4);
        std::snprintf(text, sizeof text, "The %s Investigation", last);
        WindowText(w, 14, 76, text, 4);
    } else {
        WindowText(w, 14, 76, "Currently Investigating", 5);
        std::snprintf(text, sizeof text, "Suspect #%d", INV_SelectedRow + 1);
        WindowText(w, 206, 76, text, 20);
    }
    DrawEventData(w, c, INV_EventData);
    if (INV_EvidenceScroll) MoveControl(&INV_EvidenceScroll->Head, w->Head.X + 511, w->Head.Y + 96);
    DrawBarIfShown(INV_EvidenceScroll);
    // Buttons below the pane follow its height. With a 100-pixel pane, the office puts the summary
    // button at y 206 and the exit at 236; elsewhere the exit is at 206.
    const int paneH = INV_TextPane ? INV_TextPane->Head.H : 100;
    if (p == PLACE_OFFICE) {
        Place(INV_SummaryButton, w, 14, paneH + 106);
        WindowText(w, 34, paneH + 110, "Summary of Accusation Case", 4);
        Place(INV_EvidencePrev, w, 161, w->Head.H - 36);
        Place(INV_EvidenceNext, w, 208, w->Head.H - 36);
    }
    Place(INV_EvidenceExit, w, 14, paneH + 106 + (p == PLACE_OFFICE ? 30 : 0));
    PlacePane(w, 96);
    ShowCursor();
    // pointerTarget 1 or 2 leaves the pointer on Next or Previous, so repeated paging clicks land
    // on the same button; 0 puts it on the exit.
    PointerOn(pointerTarget == 1 ? INV_EvidenceNext : pointerTarget == 2 ? INV_EvidencePrev : INV_EvidenceExit);
}

void ViewEvidence_CLICK()
{
    TAdvisorProfile* a = ADV_CurrentAdvisor;
    if (!a) return;
    // Finds the first listed case with its target found in which the office's advisor is a
    // suspect, and writes that row to INV_SelectedRow. If there is no such case, the page does not
    // open.
    TVVEvent* c = NextCaseWithSuspect(nullptr, a->CabPos, &INV_SelectedRow);
    if (!c) return;
    INV_CurrentCase = c;
    InvestigationEvidence(0);
}

void BackToEvidence() { ViewEvidence_CLICK(); }

void Evidence_NEXT(TControl*)
{
    TAdvisorProfile* a = ADV_CurrentAdvisor;
    if (!a || !INV_CurrentCase || !IsListed(INV_CurrentCase)) return;
    // Searches from the case after the current one, then from the head, so paging wraps. If the
    // advisor appears in no other case, the current page is redrawn.
    TVVEvent* c = NextCaseWithSuspect(INV_CurrentCase->Next, a->CabPos, &INV_SelectedRow);
    if (!c) c = NextCaseWithSuspect(nullptr, a->CabPos, &INV_SelectedRow);
    if (c) INV_CurrentCase = c;
    InvestigationEvidence(1);
}

void Evidence_PREVIOUS(TControl*)
{
    TAdvisorProfile* a = ADV_CurrentAdvisor;
    if (!a || !INV_CurrentCase || !IsListed(INV_CurrentCase)) return;
    TVVEvent* c = PrevCaseWithSuspect(INV_CurrentCase->Prev, a->CabPos, &INV_SelectedRow);
    if (!c) c = PrevCaseWithSuspect(nullptr, a->CabPos, &INV_SelectedRow);
    if (c) INV_CurrentCase = c;
    InvestigationEvidence(2);
}

void CloseAccusationSummary(TControl*)
{
    // The text buffer is freed here too; the next page allocates it again through AllocText.
    SetState(INV_EvidenceScroll, CS_HIDDEN);
    FreePane();
    std::free(INV_Text);
    INV_Text = nullptr;
    if (g.EvidencePaneColourSaved) {
        PANE_Colours[3] = g.EvidencePaneColour3;
        g.EvidencePaneColourSaved = 0;
    }
    Close(VORTEX_EvidenceWindow);
    for (TPushButton* b : {INV_SummaryButton, INV_EvidencePrev, INV_EvidenceNext, INV_EvidenceExit}) Hide(b);
    // In the office the screen's own controls come back and the pointer rests on the first menu
    // button; investigation mode is not reopened.
    if (Place() == PLACE_OFFICE) {
        SetState(ADV_PictureButton, CS_INVISIBLE);
        SetAdvisorMenu(ADV_MenuMode);
        if (VORTEX_VirtualHostCorner) SetControlState(&VORTEX_VirtualHostCorner->Head, CS_INVISIBLE);
        if (VORTEX_JumpBar) DrawControl(&VORTEX_JumpBar->Head, CS_NORMAL);
        FreeMouse();
        PointerOn(ADV_MenuButtons[0]);
        return;
    }
    // On other screens the maps' controls return and investigation mode is rebuilt for the same
    // case.
    if (Place() == PLACE_MAPS) RestoreMapControls();
    OpenInvestigationMode(nullptr, 1);
}

void AccusationSummary(TControl*)
{
    TAdvisorProfile* a = ADV_CurrentAdvisor;
    if (Place() != PLACE_OFFICE || !a) return;
    // The evidence page is closed first, which also gives the office menu back. Most of the menu
    // is then hidden again, leaving ADV_MenuButtons[3] showing.
    CloseAccusationSummary(nullptr);
    Hide(ADV_HotSpotCancel);
    Hide(ADV_HotSpotDoIt);
    if (VORTEX_VirtualHostCorner) SetControlState(&VORTEX_VirtualHostCorner->Head, CS_HIDDEN);
    SetState(ADV_PictureButton, CS_HIDDEN);
    for (int i : {0, 1, 2, 4, 5}) Hide(ADV_MenuButtons[i]);
    ADV_DoItAction = 6;

    int probes = 0;
    // Probes are the nonzero entries among the first NumRoomClues, at most ADV_ROOM_PROBES of
    // them.
    for (int k = 0; k < a->NumRoomClues && k < ADV_ROOM_PROBES; k++)
        if (a->RoomProbes[k]) probes++;
    const int16_t implications = CountImplications(nullptr);
    const int16_t chance = ConvictionChance(a, -1, -1, -1, nullptr);

    // The panel's close leaves the clock stopped.
    FinishGesture();
    PauseAdvisorAnimation(0);
    SetClockRunning(0);
    RememberClockAndPointer();

    TWindow* w = ADV_HotSpotWindow;
    if (!w) return;
    ResizeControl(&w->Head, 480, 186);
    SetWindowColours(w, 5);
    OpenWindow(w);
    HideCursor();
    Place(ADV_HotSpotCancel, w, 14, 146);
    char last[120] = "", text[200];
    FormatAdvisorName(a, last, 4);
    std::snprintf(text, sizeof text, "Summary of Accusation Case against %s", last);
    Title(w, text, 4);
    WindowText(w, 14, 36, "Popularity:", 4);
    WindowText(w, 216, 36, "Current Power:", 5);
    // %2.0f rounds to a whole percent, so a popularity of 7.6 shows as " 8%".
    std::snprintf(text, sizeof text, "%2.0f%%  President", double(GameState.Popularity));
    WindowText(w, 54, 46, text, 20);
    // The president's power is divided by 3 before printing, so 150 shows as "50%".
    std::snprintf(text, sizeof text, "%2.0f%%  President", PresidentCurrentPower() / 3.0);
    WindowText(w, 256, 46, text, 20);
    std::snprintf(text, sizeof text, "%2.0f%%  Advisor", double(a->Popularity));
    WindowText(w, 54, 56, text, 20);
    std::snprintf(text, sizeof text, "%2.0f%%  Advisor", double(a->CurrentPower));
    WindowText(w, 256, 56, text, 20);
    WindowText(w, 14, 76, "Investigation Evidence:", 4);
    WindowText(w, 94, 86, "Suspect Unauthorized Events Investigated", 4);
    WindowText(w, 94, 96, "Advisor Room Probes Complete", 4);
    WindowText(w, 94, 106, "Advisor PC Firewall Breach (ID Confirmation)", 4);
    std::snprintf(text, sizeof text, "%d", int(implications));
    WindowText(w, 54, 86, text, 20);
    std::snprintf(text, sizeof text, "%d", probes);
    WindowText(w, 54, 96, text, 20);
    WindowText(w, 54, 106, a->FirewallBreached ? "YES" : "NO", 20);
    WindowText(w, 14, 126, "Chance for Successful Conviction:", 4);
    std::snprintf(text, sizeof text, "%d%%", int(chance));
    WindowText(w, 286, 126, text, 20);
    ShowCursor();
    Confine(w);
    PointerOn(ADV_HotSpotCancel);
}
