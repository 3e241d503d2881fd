// The message box, the yes/no question and the shared notice window.
#include "shell/msgbox.h"

#include "engine/TEXTBOX.h"
#include "engine/timers.h"
#include "shell/sectorscreens.h"
#include "engine/INTRFAC5.h"
#include "shell/clock.h"
#include "shell/gamestate.h"
#include "shell/status.h"

// The yes/no window and its two buttons are made once by BuildSharedDialogs and reused by every
// AskYesNo; while the window is null, AskYesNo answers no without asking.
TWindow* VORTEX_ConfirmWindow = nullptr;
TPushButton* VORTEX_YesButton = nullptr;
TPushButton* VORTEX_NoButton = nullptr;
// Lines of the current question. AskYesNo frees the old lines before filling them, and both
// ConfirmDialog_DRAW and AskYesNo free them again when they are done.
char* VORTEX_ConfirmLines[CONFIRM_LINES] = {};
int32_t VORTEX_ConfirmLineCount = 0;
// The last answer, 1 for yes and 0 for no. The button handlers set it, and AskYesNo returns it,
// also on Auto-Pilot, where no window opens at all.
uint8_t VORTEX_ConfirmAnswer = 0;
// Played when the question is drawn. Closing stops it and clears the handle, so it does not sound
// again until something sets the handle anew.
TSampleHandle VORTEX_ConfirmSound = {-1, 255};
TWindow* VORTEX_NoticeWindow = nullptr;

// What a dialog changes while it is open, put back when it closes.
struct TDialogSaved {
    // The clock's running state from just before the dialog stopped it.
    uint8_t ClockWasRunning;
    // The two map zones' states from before they were hidden. A zone that does not exist saves 0,
    // and the restore skips it.
    int AreaState;
    int EdgeState;
};
// One save per dialog, so the notice and the question each restore their own state and neither
// overwrites the other's.
static TDialogSaved ConfirmSaved;
static TDialogSaved NoticeSaved;
// Mouse position read when the question is drawn, before the cursor is moved onto No; the close
// puts it back.
static int ConfirmMouseX, ConfirmMouseY;

// Saves each map zone's state and then sets the zone to CS_HIDDEN for as long as a dialog is up.
// RestoreMapHotSpots puts the saved states back.
static void HideMapHotSpots(TDialogSaved* s)
{
    s->AreaState = MAP_MapZone ? MAP_MapZone->Head.State : 0;
    s->EdgeState = MAP_EdgeZone ? MAP_EdgeZone->Head.State : 0;
    if (MAP_MapZone) MAP_MapZone->Head.State = CS_HIDDEN;
    if (MAP_EdgeZone) MAP_EdgeZone->Head.State = CS_HIDDEN;
}

static void RestoreMapHotSpots(const TDialogSaved* s)
{
    if (MAP_MapZone) MAP_MapZone->Head.State = static_cast<uint8_t>(s->AreaState);
    if (MAP_EdgeZone) MAP_EdgeZone->Head.State = static_cast<uint8_t>(s->EdgeState);
}

void BuildSharedDialogs()
{
    // The confirm window doubles as the built flag for both windows, so any repeat call changes
    // nothing and keeps the existing windows and buttons.
    if (VORTEX_ConfirmWindow) return;
    VORTEX_ConfirmWindow = NewWindow(23, 154, 509, 140, 1, ConfirmDialog_DRAW, ConfirmDialog_CLOSE);
    SetWindowFlags(VORTEX_ConfirmWindow, WIN_CENTRE);
    SetWindowMoveHandler(VORTEX_ConfirmWindow, ConfirmDialog_MOVE);
    VORTEX_YesButton = NewPushButton(CS_NORMAL, 0, 0, 57, 25, nullptr, nullptr, ConfirmDialog_YES);
    VORTEX_NoButton = NewPushButton(CS_NORMAL, 0, 0, 58, 26, nullptr, nullptr, ConfirmDialog_NO);
    SetControlText(&VORTEX_YesButton->Head, "Respond YES", 301, 40);
    SetControlText(&VORTEX_NoButton->Head, "Respond NO", 301, 40);
    AddToWindow(VORTEX_ConfirmWindow, &VORTEX_YesButton->Head);
    AddToWindow(VORTEX_ConfirmWindow, &VORTEX_NoButton->Head);
    // The notice window has no draw callback. Its open and close callbacks stop the clock and
    // later restore it, and WIN_REENTER is set on it.
    VORTEX_NoticeWindow = NewWindow(70, 81, 540, 120, 0, nullptr, NoticeWindow_CLOSE);
    SetWindowFlags(VORTEX_NoticeWindow, WIN_CENTRE | WIN_REENTER);
    SetWindowOpenCallback(VORTEX_NoticeWindow, NoticeWindow_OPEN);
}

TWindow* ShowMessageBox(const char* text, float seconds, uint8_t colour, uint8_t frameSet)
{
    char* lines[MESSAGE_LINES];
    int32_t n = FormatTextBox(text, lines, MESSAGE_LINES, MESSAGE_WIDTH);
    // Size comes from the wrapped text: 8 px per character, 10 px per line and a 14 px margin on
    // each side. Three lines with a longest line of 20 characters give 188 by 58.
    int w = LongestLine(lines, n) * 8 + 28;
    int h = n * 10 + 28;
    TWindow* win = NewWindow(0, 0, w, h, 0, nullptr, nullptr);
    if (win) {
        SetWindowFlags(win, WIN_CENTRE);
        // A frameSet of 7 or more keeps the window's default colours.
        if (frameSet < 7) SetWindowColours(win, frameSet);
        OpenWindow(win);
        HideCursor();
        MW_TextAlign(MW_ALIGN_LEFT, MW_ALIGN_TOP);
        for (int32_t i = 0; i < n; ++i)
            DrawText(static_cast<int16_t>(win->Head.X + 14), static_cast<int16_t>(win->Head.Y + 14 + 10 * i), lines[i],
                     colour);
        ShowCursor();
    }
    // The lines are freed whether or not the window was made.
    FreeTextBoxLines(lines, MESSAGE_LINES);
    if (!win) return nullptr;
    // Below -10 the box stays open and the caller owns it. Otherwise the box is closed and freed
    // here, and nullptr is returned.
    if (seconds < -10.0f) return win;
    if (seconds <= 0.0f) WaitKeyOrClick(0);
    else WaitSeconds(GameState.MessageSeconds); // the game's option, not the argument
    CloseWindow(win);
    FreeWindow(win);
    return nullptr;
}

// Maps GameState.ScreenCode to the screen that parents the question. Codes 201 to 203 all give the
// sector screen, and any other code clears known.
static TScreen* DialogParentScreen(int32_t code, bool* known)
{
    *known = true;
    switch (code) {
    case 100: return VORTEX_Screen;
    case 201:
    case 202:
    case 203: return MAP_SectorScreen;
    case 401: return BUDGET_Screen;
    case 601: return WARROOM_Screen;
    case 701: return ADV_Screen;
    default: *known = false; return nullptr;
    }
}

uint8_t AskYesNo(const char* text)
{
    // Auto-Pilot repeats the last answer without asking.
    if (GameState.MessageSeconds == 5) return VORTEX_ConfirmAnswer;
    bool known;
    TScreen* parent = DialogParentScreen(GameState.ScreenCode, &known);
    // On an unknown screen, or before the dialog is built, this answers no without showing
    // anything.
    if (!known || !VORTEX_ConfirmWindow) return 0;
    VORTEX_ConfirmWindow->Head.Parent = parent;
    VORTEX_ConfirmWindow->Head.ParentLink = LINK_SCREEN;
    FreeTextBoxLines(VORTEX_ConfirmLines, CONFIRM_LINES);
    VORTEX_ConfirmLineCount = FormatTextBox(text, VORTEX_ConfirmLines, CONFIRM_LINES, MESSAGE_WIDTH);
    // The window is 400 wide. Its height is 10 px per line plus 64, so 2 lines give a height of
    // 84.
    ResizeControl(&VORTEX_ConfirmWindow->Head, 400, VORTEX_ConfirmLineCount * 10 + 64);
    SetButtonState(VORTEX_YesButton, CS_HIDDEN);
    SetButtonState(VORTEX_NoButton, CS_HIDDEN);
    // The answer is read after OpenWindow returns. ConfirmDialog_YES and ConfirmDialog_NO set it
    // and clear WIN_RUNNING.
    OpenWindow(VORTEX_ConfirmWindow);
    FreeTextBoxLines(VORTEX_ConfirmLines, CONFIRM_LINES);
    return VORTEX_ConfirmAnswer;
}

void ConfirmDialog_DRAW()
{
    TWindow* w = VORTEX_ConfirmWindow;
    if (!w) return;
    // Drawing is where the question takes over: it hides the map zones, confines the mouse, puts
    // the cursor on No and stops the clock. ConfirmDialog_CLOSE undoes each of these steps.
    HideMapHotSpots(&ConfirmSaved);
    HideCursor();
    MW_TextAlign(MW_ALIGN_LEFT, MW_ALIGN_TOP);
    for (int32_t i = 0; i < VORTEX_ConfirmLineCount && i < CONFIRM_LINES; ++i)
        if (VORTEX_ConfirmLines[i])
            DrawText(static_cast<int16_t>(w->Head.X + 14), static_cast<int16_t>(w->Head.Y + 14 + 10 * i),
                     VORTEX_ConfirmLines[i], 20);
    FreeTextBoxLines(VORTEX_ConfirmLines, CONFIRM_LINES);
    // The buttons sit 40 px above the window's bottom edge, with No 14 px and Yes 81 px from its
    // left edge.
    const int bx = w->Head.X, by = w->Head.Y + w->Head.H - 40;
    MoveControl(reinterpret_cast<TControl*>(VORTEX_NoButton), bx + 14, by);
    MoveControl(reinterpret_cast<TControl*>(VORTEX_YesButton), bx + 81, by);
    if (VORTEX_NoButton) DrawControl(&VORTEX_NoButton->Head, CS_NORMAL);
    if (VORTEX_YesButton) DrawControl(&VORTEX_YesButton->Head, CS_NORMAL);
    // The mouse stays inside the window until the close resets the limits to the whole screen.
    MW_SetMouseLimits(w->Head.X, w->Head.Y, w->Head.X + w->Head.W - 1, w->Head.Y + w->Head.H - 1);
    int buttons = 0;
    MW_ReadMouse(&ConfirmMouseX, &ConfirmMouseY, &buttons);
    ShowCursor();
    SetHoverControl(nullptr, 0, 0);
    if (VORTEX_NoButton) {
        MoveMouseToControl(&VORTEX_NoButton->Head);
        HighlightControl(&VORTEX_NoButton->Head);
    }
    // Saved before stopping, so the close restores whatever running state the game had.
    ConfirmSaved.ClockWasRunning = GameState.ClockIsRunning;
    SetClockRunning(0);
    GUI_FlicStepping = 0;
    if (IsSampleHandleSet(&VORTEX_ConfirmSound)) StartSample(&VORTEX_ConfirmSound);
}

void ConfirmDialog_CLOSE(TWindow*)
{
    if (IsSampleHandleSet(&VORTEX_ConfirmSound)) {
        StopSample(&VORTEX_ConfirmSound, 0);
        ClearSampleHandle(&VORTEX_ConfirmSound);
    }
    SetClockRunning(ConfirmSaved.ClockWasRunning);
    GUI_FlicStepping = 1;
    RestoreMapHotSpots(&ConfirmSaved);
    MW_SetMouseLimits(0, 0, MW_SCREEN_W - 1, MW_SCREEN_H - 1);
    MoveMouseTo(ConfirmMouseX, ConfirmMouseY);
}

void ConfirmDialog_MOVE()
{
    if (GameState.StatusHelpOn) ShowObjectHelp(nullptr, GUI_PressedControl);
}

static void AnswerConfirm(uint8_t answer)
{
    // The click hook runs before the window's run flag is cleared and the answer is stored.
    if (GUI_ClickHook) GUI_ClickHook();
    if (VORTEX_ConfirmWindow) VORTEX_ConfirmWindow->WinFlags &= ~WIN_RUNNING;
    VORTEX_ConfirmAnswer = answer;
}

void ConfirmDialog_YES(TControl*)
{
    AnswerConfirm(1);
}

void ConfirmDialog_NO(TControl*)
{
    AnswerConfirm(0);
}

void NoticeWindow_OPEN(TWindow*)
{
    // The clock state is taken before SetClockRunning(0); otherwise the close would restore a
    // stopped clock.
    NoticeSaved.ClockWasRunning = GameState.ClockIsRunning;
    HideMapHotSpots(&NoticeSaved);
    SetClockRunning(0);
}

void NoticeWindow_CLOSE(TWindow*)
{
    RestoreMapHotSpots(&NoticeSaved);
    SetClockRunning(NoticeSaved.ClockWasRunning);
}

void ShowVortexControlHelp()
{
    TControl* control = nullptr;
    THotSpot* zone = nullptr;
    // Both results start null before the hit test looks through the whole screen stack.
    HitTestMouse(GUI_ScreenStack, nullptr, nullptr, &control, &zone);
    ShowObjectHelp(zone, control);
}
