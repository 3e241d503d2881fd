// The office's Top Secret mode and the traitor's panels of its panel window: leak, covert discipline, accusation.
#include "traitor/topsecret.h"

#include <cstdio>
#include <cstring>
#include <string>

#include "advisors/ADVISOR1.h"
#include "advisors/ADVISOR2.h"
#include "advisors/gestures.h"
#include "engine/READFLC.h"
#include "engine/VEXILGUI.h"
#include "engine/gameconfig.h"
#include "engine/rleimage.h"
#include "engine/timers.h"
#include "platform/crand.h"
#include "platform/fatal.h"
#include "platform/mw.h"
#include "platform/mw_input.h"
#include "sectors/hubcalls.h"
#include "sectors/sectorbar.h"
#include "shell/cabinet.h"
#include "shell/clock.h"
#include "shell/gamestate.h"
#include "shell/msgbox.h"
#include "shell/screenmedia.h"
#include "sim/QSTUFF.h"
#include "sim/simrecords.h"
#include "traitor/accuse.h"

namespace {

// The advisor's picture area as it was when the mode began, kept in memory
// instead of a file in the temporary directory.
TPixmap* g_picture = nullptr;
int g_pictureX = 0, g_pictureY = 0;

void DropPicture()
{
    if (g_picture) FreePixmap(g_picture);
    g_picture = nullptr;
}

void HoldPicture(const TAdvisorProfile* p)
{
    DropPicture();
    if (ADV_PictureWidth <= 0 || ADV_PictureHeight <= 0) return; // no fade clip: nothing was drawn there
    g_picture = NewPixmap(ADV_PictureWidth, ADV_PictureHeight);
    if (!g_picture) return;
    g_pictureX = p->FadeX;
    g_pictureY = p->FadeY;
    HideCursor();
    GrabPixmap(g_picture, g_pictureX, g_pictureY);
    ShowCursor();
}

void PutPictureBack()
{
    if (!g_picture) return;
    HideCursor();
    PutPixmap(g_picture, g_pictureX, g_pictureY);
    ShowCursor();
    DropPicture();
}

// Frame 0 of one of the office's running clips.
void ShowFirstFrame(TFlic* clip)
{
    if (!clip) return;
    HideCursor();
    SetFlicFrame(clip, 0);
    StepFlic(clip);
    ShowCursor();
}

void RefreshHoverHere() { RefreshHover(GUI_ScreenStack); }

// The menu window drawn again inside its frame: the entries of the menu now
// set, the hidden ones gone.
void RedrawMenuWindow()
{
    TWindow* w = ADV_MenuWindow;
    if (!w || w->OpenCount == 0) return;
    // Inside the four-pixel bevel, which the window's own clearing would
    // nick on its right and bottom edges.
    HideCursor();
    MW_BackColor(w->BackColour);
    MW_EraseRect(w->Head.X + 4, w->Head.Y + 4, w->Head.X + w->Head.W - 5, w->Head.Y + w->Head.H - 5);
    ShowCursor();
    AdvisorMenu_DRAW();
    for (TPushButton* b : ADV_MenuButtons)
        if (b && GetControlState(&b->Head) != CS_HIDDEN) DrawControl(&b->Head, GetControlState(&b->Head));
}

std::string LastName(TAdvisorProfile* p)
{
    char last[120];
    return FormatAdvisorName(p, last, 4);
}

// The Covert Discipline entry: button 4 of the full Top Secret menu, button
// 1 of the short one, by the rule the menu itself is set by.
TPushButton* DisciplineButton() { return ADV_MenuButtons[TopSecretMenuIsFull() ? 4 : 1]; }

void Redraw(TPushButton* b)
{
    if (b) DrawControl(&b->Head, CS_NORMAL);
}

// The panel of the leak or the discipline in the office's panel window:
// the clock stopped, the office's other controls away, the pointer held in
// the window on "Cancel".
void OpenTopSecretPanel(uint8_t action, int w, int h, int buttonsY, const char* const* lines, const int* ys, int n)
{
    SetCursorShape(CURSOR_BUSY);
    FinishGesture();
    PauseAdvisorAnimation(0);
    SetCursorShape(0);
    RememberClockAndPointer();
    SetClockRunning(0);
    SetButtonState(ADV_HotSpotCancel, CS_HIDDEN);
    SetButtonState(ADV_HotSpotDoIt, CS_HIDDEN);
    if (VORTEX_VirtualHostCorner) SetHotSpotState(VORTEX_VirtualHostCorner, CS_HIDDEN);
    SetButtonState(ADV_PictureButton, CS_HIDDEN);
    for (int i : {0, 1, 2, 4, 5})
        if (ADV_MenuButtons[i]) SetButtonState(ADV_MenuButtons[i], CS_HIDDEN);
    ADV_DoItAction = action;
    TWindow* win = ADV_HotSpotWindow;
    ResizeControl(&win->Head, w, h);
    SetWindowColours(win, 5);
    OpenWindow(win);
    MoveControl(&ADV_HotSpotCancel->Head, win->Head.X + 14, win->Head.Y + buttonsY);
    MoveControl(&ADV_HotSpotDoIt->Head, win->Head.X + 81, win->Head.Y + buttonsY);
    DrawControl(&ADV_HotSpotCancel->Head, CS_NORMAL);
    DrawControl(&ADV_HotSpotDoIt->Head, CS_NORMAL);
    HideCursor();
    MW_TextAlign(MW_ALIGN_LEFT, MW_ALIGN_TOP);
    WindowText(win, 14, 14, lines[0], 5);
    WindowLine(win, 14, 24, 14 + (win->Head.W - 28) * 7 / 8, 24, 5);
    for (int i = 1; i < n; i++) WindowText(win, 14, ys[i], lines[i], 5);
    ShowCursor();
    MW_SetMouseLimits(win->Head.X + 4, win->Head.Y + 4, win->Head.X + win->Head.W - 4, win->Head.Y + win->Head.H - 4);
    MoveMouseToControl(&ADV_HotSpotCancel->Head);
}

// What "Do It" set in motion, shown for five seconds in a centred window.
void Confirm(const std::string (&lines)[3])
{
    TWindow* w = NewWindow(120, 200, 400, 58, 0, nullptr, nullptr);
    if (!w) return;
    SetWindowFlags(w, WIN_CENTRE);
    SetWindowColours(w, 5);
    OpenWindow(w);
    HideCursor();
    MW_TextAlign(MW_ALIGN_LEFT, MW_ALIGN_TOP);
    for (int i = 0; i < 3; i++) WindowText(w, 14, 14 + 10 * i, lines[i].c_str(), 5);
    ShowCursor();
    WaitSeconds(5.0f);
    CloseWindow(w);
    FreeWindow(w);
}

// A leak's scandal (1) or a discipline's attempt (0) on the advisor, due
// that many seconds from now.
void QueueAgainst(const TAdvisorProfile* p, int16_t type, int16_t code, int16_t hold, uint32_t delay)
{
    TQueueRec q{};
    q.timevalue = QueueTimeAfter(GAME_EPOCH + GameState.GameSeconds, delay);
    q.EventType = type;
    q.eventcode = code;
    q.ActingCountry = -1;
    q.VictimCountry = p->ID;
    q.RecordStatus = RS_PENDING;
    q.oldambition = 1.0f;
    q.oldethic = 6.0f;
    q.HoldAmount = hold;
    std::memset(q.WhoKnew, 0xFF, 3);
    q.Parent = -1;
    q.Probability = 1.0;
    q.VVCaseId = -1;
    AddQueueEntry(&q);
    SortQueue();
}

void DoLeak(TAdvisorProfile* p)
{
    const int16_t days = RandomRange(3, 7);
    QueueAgainst(p, ET_SCANDAL, 1, -1, uint32_t(days) * 86400u);
    CloseAdvisorPanel();
    GUI_HoverControl = nullptr;
    Redraw(ADV_MenuButtons[0]);
    Confirm({"The disinformation campaign has been", "enacted against " + LastName(p) + ". Public",
             "reaction should appear shortly."});
    RefreshHoverHere();
}

void DoDiscipline(TAdvisorProfile* p)
{
    const int16_t days = RandomRange(2, 4);
    const int16_t hours = RandomRange(0, 24);
    QueueAgainst(p, ET_ADVISOR_ASSASSINATION, 0, 0, uint32_t(days) * 86400u + uint32_t(hours) * 3600u);
    CloseAdvisorPanel();
    GUI_HoverControl = nullptr;
    Redraw(DisciplineButton());
    Confirm({"The operatives are now \"deep cover\" and", "will attempt to discipline " + LastName(p),
             "with extreme prejudice."});
    RefreshHoverHere();
}

} // namespace

bool TopSecretPictureHeld() { return g_picture != nullptr; }

void EnterTopSecretMode()
{
    TAdvisorProfile* p = ADV_CurrentAdvisor;
    if (!p) return;
    GUI_HoverControl = nullptr;
    Redraw(ADV_MenuButtons[5]);
    SetCursorShape(CURSOR_BUSY);
    FinishGesture();
    HoldPicture(p);
    ShowFirstFrame(ADV_SecretaryFlic);
    ADV_NervousGestures = 0;
    if (ADV_MenuButtons[3]) SetButtonState(ADV_MenuButtons[3], CS_HIDDEN);
    SetAdvisorMenu(CONSULT_TOPSECRET);
    RedrawMenuWindow();
    ShowFirstFrame(ADV_ComputerFlic);
    // The same source rule as the sector screens' music: a Minimum install
    // (size 0) carries no music of its own.
    StartMusicWithFade("accroom.cmp", 0.5f, 10);
    SetCursorShape(0);
    RefreshHoverHere();
}

void BackOnline()
{
    TAdvisorProfile* p = ADV_CurrentAdvisor;
    if (!p) OopsExit("BACKONLINE(0)");
    GUI_HoverControl = nullptr;
    Redraw(ADV_MenuButtons[5]);
    SetCursorShape(CURSOR_BUSY);
    ShowFirstFrame(ADV_SecretaryFlic);
    PutPictureBack();
    ADV_NervousGestures = 1;
    if (ADV_MenuButtons[3]) SetButtonState(ADV_MenuButtons[3], CS_NORMAL);
    SetAdvisorMenu(GameState.ADV_ConsultMode);
    RedrawMenuWindow();
    if (VORTEX_JumpBar && !ADV_InterruptAccepted) SetControlState(&VORTEX_JumpBar->Head, CS_NORMAL);
    char dir[200], file[40];
    std::snprintf(dir, sizeof dir, "%sadvisors\\%s\\", GameConfig.DataDir, p->FileID);
    std::snprintf(file, sizeof file, "thme_%s.cmp", p->FileID);
    StartSoundStream(0, dir, file, 1.0f, 20);
    SetCursorShape(0);
    RefreshHoverHere();
}

void LeakScandalToMedia()
{
    TAdvisorProfile* p = ADV_CurrentAdvisor;
    if (!p) return;
    const std::string enacted = "and enacted againt " + LastName(p) + ". The scandal";
    const char* const lines[] = {"Leak Scandal To Media", "A disinformation campaign will be formulated",
                                 enacted.c_str(), "cannot be stopped once it is set in motion."};
    static const int ys[] = {14, 36, 46, 56};
    OpenTopSecretPanel(0, 400, 116, 76, lines, ys, 4);
}

void CovertDiscipline()
{
    TAdvisorProfile* p = ADV_CurrentAdvisor;
    if (!p) return;
    GUI_PressedControl = nullptr;
    Redraw(DisciplineButton());
    SetCursorShape(CURSOR_BUSY);
    FinishGesture();
    PauseAdvisorAnimation(0);
    SetCursorShape(0);
    if (IsDisciplineScheduled(p)) {
        ShowMessageBox("Covert Discipline has already been scheduled for this advisor.",
                       float(GameState.MessageSeconds), 4, 5);
        PauseAdvisorAnimation(1);
        RefreshHoverHere();
        return;
    }
    // The panel pauses the animation itself: the pause taken here is given
    // back first so that closing the panel resumes it.
    PauseAdvisorAnimation(1);
    const std::string name = LastName(p);
    const std::string title = "Covert Discipline of " + name;
    const std::string attempt = "An assassination attempt of " + name + " will be";
    const char* const lines[] = {title.c_str(),
                                 attempt.c_str(),
                                 "executed with extreme prejudice. Once the operatives",
                                 "have gone \"deep cover\", the operation cannot",
                                 "be stopped.",
                                 "All precautions will be taken to provide the Office",
                                 "of the President \"plausible denial\", but caution",
                                 "should be used, as there is a possibility that a",
                                 "Presidential connection may be discovered by the",
                                 "media."};
    static const int ys[] = {14, 36, 46, 56, 66, 86, 96, 106, 116, 126};
    OpenTopSecretPanel(1, 460, 186, 146, lines, ys, 10);
}

uint8_t IsDisciplineScheduled(const TAdvisorProfile* profile)
{
    if (!profile) return 0;
    for (int i = 0; i < QSTUFF_QueueCount && i < QUEUE_MAX; i++) {
        const TQueueRec& q = QSTUFF_Queue[i];
        if (q.EventType == ET_ADVISOR_ASSASSINATION && q.eventcode == 0 && q.VictimCountry == profile->ID &&
            q.RecordStatus == RS_PENDING)
            return 1;
    }
    return 0;
}

void DoTopSecretAction(int16_t action)
{
    TAdvisorProfile* p = ADV_CurrentAdvisor;
    if (!p) {
        CloseAdvisorPanel();
        return;
    }
    switch (action) {
    case 0: DoLeak(p); break;
    case 1: DoDiscipline(p); break;
    case 3:
        CloseAdvisorPanel();
        GUI_HoverControl = nullptr;
        Redraw(ADV_MenuButtons[2]);
        StopSoundStream(1.0f, 20);
        AccuseAdvisor(p, -1, -1, -1);
        break;
    default: break;
    }
}
