// The Event Vortex's builder: its screen, second on the screen stack, with
// the shared sector controls, its own buttons and the windows of its event
// details, made once at start-up.
#include "sectors/VORTEX1.h"

#include "engine/VEXILGUI.h"
#include "sectors/hubcalls.h"
#include "sectors/sectorbar.h"
#include "shell/msgbox.h"
#include "shell/sectorscreens.h"
#include "sim/CRISIS.h"
#include "sim/QSTUFF.h"

// The day, week and month buttons' radio group and the screen's own controls, each null until
// BuildVortexButtons makes it and nulled again by ForgetVortexScreen.
TRadioGroup* VORTEX_TimeScaleGroup = nullptr;
TPushButton* VORTEX_DayButton = nullptr;
TPushButton* VORTEX_WeekButton = nullptr;
TPushButton* VORTEX_MonthButton = nullptr;
TPushButton* VORTEX_ForwardButton = nullptr;
TPushButton* VORTEX_BackwardButton = nullptr;
TPushButton* VORTEX_LocatorButton = nullptr;
TPushButton* VORTEX_NextButton = nullptr;
TPushButton* VORTEX_PrevButton = nullptr;
TPushButton* VORTEX_DetailsButton = nullptr;

namespace {

// Makes a push button with its help text and text colour set; a failed NewPushButton gives null,
// which Add and AddTo then skip, so one failed control leaves only that control off the screen.
TPushButton* Button(int state, int x, int y, int w, int h, const char* help, TControlCallback click)
{
    TPushButton* b = NewPushButton(state, x, y, w, h, nullptr, nullptr, click);
    if (!b) return nullptr;
    SetControlText(&b->Head, help, 301, 40);
    SetControlTextColour(&b->Head, 1);
    return b;
}

void Add(TScreen* s, void* c)
{
    // A null control is left off rather than handed to AddScreenControl.
    if (c) AddScreenControl(s, static_cast<TControl*>(c));
}

void AddTo(TWindow* w, TPushButton* b)
{
    // Both the window and the button must exist; either being null adds nothing.
    if (w && b) AddToWindow(w, &b->Head);
}

// Every window built here starts centred, in colour set 6 and hidden; a failed NewWindow gives
// null and its buttons are then never attached.
TWindow* HiddenWindow(int x, int y, int w, int h, TCallback draw, TWindowCallback close)
{
    TWindow* win = NewWindow(x, y, w, h, 0, draw, close);
    if (!win) return nullptr;
    SetWindowFlags(win, WIN_CENTRE);
    SetWindowColours(win, 6);
    SetControlState(&win->Head, CS_HIDDEN);
    return win;
}

// These adapt the argument-less crisis and details routines to the control callback shape.
void DetailsButton(TControl*) { EventDetails(); }
void DoCrisisButton(TControl*) { DoCrisis(); }
void CancelCrisisButton(TControl*) { CloseCrisisOption(); }

// Builds the details, crisis option, foreign and U.S. option, and history windows, each hidden
// with its buttons, for BuildVortexButtons to add to the screen.
void BuildDetailsWindows()
{
    VORTEX_DetailsWindow = HiddenWindow(50, 100, 500, 225, nullptr, nullptr);
    // After the details window closes, EventDetails_CLOSE runs, which clears VORTEX_Replot.
    if (VORTEX_DetailsWindow) SetWindowAfterClose(VORTEX_DetailsWindow, EventDetails_CLOSE);
    VORTEX_HistoryButton = Button(CS_HIDDEN, 14, 115, 17, 17, "View Historical File", EventDetails_HISTORY);
    VORTEX_CrisisButton = Button(CS_HIDDEN, 14, 135, 17, 17, "Crisis Action Options", EventDetails_CRISIS);
    VORTEX_InvestigateButton =
        Button(CS_HIDDEN, 14, 155, 17, 17, "Activate Investigation Mode", EventDetails_INVESTIGATE);
    VORTEX_ExitDetailsButton = Button(CS_HIDDEN, 14, 185, 58, 26, "Exit Dialog", EventDetails_EXIT);
    // A null button or a null details window is skipped by AddTo.
    for (TPushButton* b : {VORTEX_HistoryButton, VORTEX_CrisisButton, VORTEX_InvestigateButton,
                           VORTEX_ExitDetailsButton})
        AddTo(VORTEX_DetailsWindow, b);

    TVortexCrisisWindows& cw = VORTEX_CrisisWindows;
    cw.Option = HiddenWindow(120, 197, 400, 86, nullptr, nullptr);
    cw.DoButton = Button(CS_HIDDEN, 81, 46, 58, 26, "Do Crisis Action", DoCrisisButton);
    cw.CancelButton = Button(CS_HIDDEN, 14, 46, 58, 26, "Cancel Crisis Action", CancelCrisisButton);
    AddTo(cw.Option, cw.DoButton);
    AddTo(cw.Option, cw.CancelButton);

    // The option names: the foreign window's seven, then the U.S.-action
    // window's five, in the order of the game's name table.
    const char* const* kForeign = CrisisOptionNames;
    // Entries 7 to 11 of the name table, five names for the U.S.-action window.
    const char* const* kOwn = CrisisOptionNames + 7;
    cw.Foreign = HiddenWindow(95, 127, 450, 226, CrisisOptions_DRAW, CrisisOptions_CLOSE);
    for (int i = 0; i < 7; ++i) {
        // Each option button stands 20 pixels below the last: i = 0 at y 36, i = 6 at y 156, so
        // the exit button at 183 clears the last one's bottom at 173.
        cw.ForeignButtons[i] = Button(CS_HIDDEN, 15, 36 + 20 * i, 17, 17, kForeign[i], CrisisOptions_PICK);
        AddTo(cw.Foreign, cw.ForeignButtons[i]);
    }
    cw.ForeignExit = Button(CS_HIDDEN, 14, 183, 58, 26, "Exit Crisis Action Options", CrisisOptions_EXIT);
    AddTo(cw.Foreign, cw.ForeignExit);

    cw.Own = HiddenWindow(95, 147, 450, 186, OwnCrisisOptions_DRAW, nullptr);
    for (int i = 0; i < 5; ++i) {
        cw.OwnButtons[i] = Button(CS_HIDDEN, 15, 36 + 20 * i, 17, 17, kOwn[i], OwnCrisisOptions_PICK);
        AddTo(cw.Own, cw.OwnButtons[i]);
    }
    // The five own buttons end at y 116 + 17 = 133, just above this exit at 143.
    cw.OwnExit = Button(CS_HIDDEN, 14, 143, 58, 26, "Exit Crisis Action Options", OwnCrisisOptions_EXIT);
    AddTo(cw.Own, cw.OwnExit);

    VORTEX_HistoryWindow = HiddenWindow(50, 100, 540, 200, HistoricalFile_DRAW, nullptr);
    if (VORTEX_HistoryWindow) SetWindowAfterClose(VORTEX_HistoryWindow, HistoricalFile_AFTERCLOSE);
    // The history window's exit shares EventDetails_EXIT with the details window's exit button.
    VORTEX_HistoryExit = Button(CS_HIDDEN, 14, 86, 58, 26, "Exit Historical Dialog", EventDetails_EXIT);
    AddTo(VORTEX_HistoryWindow, VORTEX_HistoryExit);
}

} // namespace

// Builds the Event Vortex screen once; a later call with the screen already built does nothing.
void BuildVortexButtons()
{
    if (VORTEX_Screen) return;
    if (!GUI_ScreenStack) GUI_ScreenStack = NewScreenStack();
    if (!GUI_ScreenStack) return;
    // Empty screens are pushed until the stack holds one, so the Vortex screen lands second, at
    // index 1.
    while (GUI_ScreenStack->Count < 1) {
        TScreen* hub = NewScreen();
        if (!hub || PushScreen(GUI_ScreenStack, hub) != 0) return;
    }
    TScreen* s = NewScreen();
    if (!s || PushScreen(GUI_ScreenStack, s) != 0) return;
    // Set only after the push succeeds, so a failed NewScreen or PushScreen leaves it null and a
    // later call tries again.
    VORTEX_Screen = s;
    BuildSectorBar();

    Add(s, VORTEX_ViewerWindow);
    // The three strips are zones, not controls, each added only when it exists.
    if (VORTEX_AlarmStrip) AddScreenZone(s, VORTEX_AlarmStrip);
    if (VORTEX_StatusStrip) AddScreenZone(s, VORTEX_StatusStrip);
    if (VORTEX_VirtualHostCorner) AddScreenZone(s, VORTEX_VirtualHostCorner);
    Add(s, VORTEX_JumpBar);
    Add(s, VORTEX_VirtualHostWindow);
    Add(s, MAP_CallButtonGroup);

    // Week starts selected, matching the default VORTEX_TimeScale of 1 in the event list.
    VORTEX_TimeScaleGroup = NewRadioGroup();
    VORTEX_DayButton = Button(CS_NORMAL, 350, 65, 17, 17, "Time Scale = Show Events per Day", VortexScreen_DAY);
    VORTEX_WeekButton = Button(CS_SELECTED, 350, 83, 17, 17, "Time Scale = Show Events per Week", VortexScreen_WEEK);
    VORTEX_MonthButton =
        Button(CS_NORMAL, 350, 101, 17, 17, "Time Scale = Show Events per Month", VortexScreen_MONTH);
    // The radio buttons join the group only when it exists; Add then skips a null group.
    if (VORTEX_TimeScaleGroup)
        for (TPushButton* b : {VORTEX_DayButton, VORTEX_WeekButton, VORTEX_MonthButton})
            if (b) AddRadioButton(VORTEX_TimeScaleGroup, b);
    Add(s, VORTEX_TimeScaleGroup);
    VORTEX_ForwardButton = Button(CS_NORMAL, 302, 94, 37, 35, "Move Events Forward in Time", VortexScreen_FORWARD);
    VORTEX_BackwardButton =
        Button(CS_NORMAL, 302, 57, 36, 34, "Move Events Backward in Time", VortexScreen_BACKWARD);
    VORTEX_LocatorButton = Button(CS_NORMAL, 275, 83, 17, 17, "Country Locator", VortexScreen_LOCATOR);
    Add(s, VORTEX_ForwardButton);
    Add(s, VORTEX_BackwardButton);
    Add(s, VORTEX_LocatorButton);
    VORTEX_NextButton = Button(CS_NORMAL, 407, 305, 31, 22, "Move To Next Event", VortexScreen_NEXTEVENT);
    VORTEX_PrevButton = Button(CS_NORMAL, 360, 305, 47, 22, "Move To Previous Event", VortexScreen_PREVEVENT);
    Add(s, VORTEX_NextButton);
    Add(s, VORTEX_PrevButton);
    // An invisible button over the second slot's icon, which stands at (285, 254), so a click on
    // the browsed event's icon opens its details.
    VORTEX_DetailsButton = Button(CS_INVISIBLE, 285, 254, 65, 66, "Display Event Details", DetailsButton);
    Add(s, VORTEX_DetailsButton);

    // The details windows must exist before they are added; they stay hidden until opened.
    BuildDetailsWindows();
    Add(s, VORTEX_DetailsWindow);
    Add(s, VORTEX_CrisisWindows.Option);
    Add(s, VORTEX_CrisisWindows.Foreign);
    Add(s, VORTEX_CrisisWindows.Own);
    Add(s, VORTEX_HistoryWindow);

    // These windows are made outside this builder; any still null is skipped by Add.
    Add(s, VORTEX_LocatorWindow);
    Add(s, VORTEX_InterruptWindow);
    Add(s, VORTEX_ConfirmWindow);
    Add(s, VORTEX_NoticeWindow);
    Add(s, VORTEX_InvestigationWindow);
    Add(s, VORTEX_EvidenceWindow);
    Add(s, VORTEX_SuspectWindow);
}

void VortexScreen_LOCATOR(TControl*)
{
    // The hover control is cleared and the button drawn in its normal state before the locator
    // runs, so the button is not left looking pressed while it is open.
    GUI_HoverControl = nullptr;
    if (VORTEX_LocatorButton) DrawControl(&VORTEX_LocatorButton->Head, CS_NORMAL);
    CountryLocator();
}

void ForgetVortexScreen()
{
    // Only the references are cleared, nothing is destroyed here; a later BuildVortexButtons then
    // builds a new screen.
    VORTEX_Screen = nullptr;
    VORTEX_TimeScaleGroup = nullptr;
    VORTEX_DayButton = VORTEX_WeekButton = VORTEX_MonthButton = nullptr;
    VORTEX_ForwardButton = VORTEX_BackwardButton = VORTEX_LocatorButton = nullptr;
    VORTEX_NextButton = VORTEX_PrevButton = VORTEX_DetailsButton = nullptr;
    VORTEX_DetailsWindow = VORTEX_HistoryWindow = nullptr;
    VORTEX_HistoryButton = VORTEX_CrisisButton = VORTEX_InvestigateButton = VORTEX_ExitDetailsButton = nullptr;
    VORTEX_HistoryExit = nullptr;
    // Value-initialising the struct nulls every crisis window and button at once.
    VORTEX_CrisisWindows = TVortexCrisisWindows{};
    ForgetVortexButtons();
}
