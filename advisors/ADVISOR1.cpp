// The advisors' office: its controls, opening and closing, the greeting,
// the menu, the staff report and status panels, the public accusation's
// confirmation and the interrupt window of the map and vortex screens.
#include "advisors/ADVISOR1.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>

#include "advisors/ADVISOR2.h"
#include "advisors/advcalls.h"
#include "advisors/advport.h"
#include "advisors/gestures.h"
#include "advisors/interrupts.h"
#include "advisors/opinions.h"
#include "advisors/staffreport.h"
#include "advisors/standing.h"
#include "engine/INIT.h"
#include "engine/READFLC.h"
#include "engine/READFLC2.h"
#include "engine/TEXTBOX.h"
#include "engine/gameconfig.h"
#include "engine/VEXILGUI.h"
#include "engine/lowlevel.h"
#include "engine/rleimage.h"
#include "engine/sosui.h"
#include "engine/timers.h"
#include "platform/crand.h"
#include "platform/fatal.h"
#include "platform/mw.h"
#include "platform/mw_input.h"
#include "sectors/hubcalls.h"
#include "sectors/sectorbar.h"
#include "sectors/sectorservices.h"
#include "engine/INTRFAC5.h"
#include "shell/clock.h"
#include "shell/curcountry.h"
#include "shell/datastore.h"
#include "shell/gamestate.h"
#include "shell/msgbox.h"
#include "shell/records.h"
#include "shell/screenmedia.h"
#include "shell/sectorscreens.h"
#include "shell/status.h"
#include "shell/vrellstate.h"
#include "sim/QSTUFF.h"
#include "sim/simport.h"

// Runs the advisors' office screen. CreateAdvisorScreenObjects builds its controls once onto the
// GUI screen stack. AdvisorScreenOpen enters the office for the advisor picked on the call-button
// group, or for the last one consulted. AdvisorScreen_CLOSE tears down its clips, sound and
// panels, either for good or, with keep set, to switch advisors. After the office opens,
// GreetPresident opens the menu whose entries SetAdvisorMenu fills for the consult mode; the staff
// report, status card and accusation panel open from that menu. From the map and vortex screens a
// call button the player answers may instead raise the interrupt window, whose Accept and Decline
// handlers change the advisor's standing and then either open the office or dismiss him; the
// globals below carry this state between calls, and ADV_ScreenIndex is the office's place on the
// screen stack, or -1.
int32_t ADV_ScreenIndex = -1;
TPushButton* ADV_PictureButton = nullptr;
TWindow* ADV_MenuWindow = nullptr;
// Six menu buttons that SetAdvisorMenu rebinds whenever the mode changes; index 5 is the lower
// slot, drawn apart from the first five.
TPushButton* ADV_MenuButtons[ADV_MENU_BUTTONS] = {};
// Each button's label, copied in by SetAdvisorMenu and cut to 39 characters; AdvisorMenu_DRAW
// prints them and they also serve as the buttons' help text.
char ADV_MenuLabels[ADV_MENU_BUTTONS][40];
TPushButton* ADV_StaffReportButton = nullptr;
TWindow* ADV_StaffReportWindow = nullptr;
TScrollBar* ADV_StaffReportScroll = nullptr;
TTextPane* ADV_StaffReportPane = nullptr;
TWindow* ADV_HotSpotWindow = nullptr;
TPushButton* ADV_HotSpotCancel = nullptr;
TPushButton* ADV_HotSpotDoIt = nullptr;
TPushButton* ADV_HotSpotAdvice = nullptr;
TRadioGroup* ADV_ActionChoice = nullptr;
TPushButton* ADV_IntrusionHotSpot = nullptr;

// The mode the menu was last built for; StaffReport_CLOSE rebuilds the menu from it and
// AdvisorMenu_DRAW picks label colours by it.
int32_t ADV_MenuMode = CONSULT_GENERAL;
// Set once GreetPresident has run for this visit and cleared by AdvisorScreen_CLOSE; until then
// the picture and intrusion spot get their own cursors and the menu window stays shut.
uint8_t ADV_Greeted = 0;
// Set by Interrupt_ACCEPT so the next opening greets at once instead of waiting for a click; the
// greeting clears it.
uint8_t ADV_GreetOnOpen = 0;
// Set when the clicked call button was still blinking; AdvisorScreenOpen then offers the interrupt
// window when it is entered from the map or vortex screens.
uint8_t ADV_AnswerInterrupt = 0;
// Set by Interrupt_ACCEPT: AdvisorScreenOpen then skips the interrupt check and hides the jump
// bar. It is cleared when advisors are switched inside the office.
uint8_t ADV_InterruptAccepted = 0;
// While set, AdvisorScreenOpen keeps ADV_EnteredFrom and skips the entry voice; the end of each
// opening clears it.
uint8_t INTRUDE_Returning = 0;
// When cleared, the next AdvisorScreen_CLOSE leaves the current agenda item alone; that close sets
// it back to 1, so a clear lasts for one close only.
uint8_t ADV_RefreshCurrentItem = 1;
// Size of the advisor's fade clip, taken by ShowFadeClip.
int16_t ADV_PictureWidth = 0, ADV_PictureHeight = 0;
// Opened on each visit by AdvisorScreenOpen, where a missing clip goes to OopsExit, and closed by
// AdvisorScreen_CLOSE.
TFlic* ADV_SecretaryFlic = nullptr;
TFlic* ADV_ComputerFlic = nullptr;

// Full post titles for the status card, indexed by the advisor's CabPos.
const char* const ADV_StatusPostTitles[CABINET_POSTS] = {"CHIEF OF STAFF",       "NATIONAL SECURITY ADVISOR",
                                                         "SECRETARY OF STATE",   "SECRETARY OF DEFENSE",
                                                         "CIA DIRECTOR",         "ECONOMIC ADVISOR"};
// Number of the sysin<n>.cmp intro voice for each post, indexed by CabPos.
const uint8_t ADV_PostIntroVoice[CABINET_POSTS] = {8, 7, 3, 2, 4, 12};

namespace {

// Cleared when the office opens on an action consult, so the greeting makes no sound;
// GreetPresident sets it back to 1 after every greeting.
uint8_t g_greetVoiceAllowed = 1;
// The advisor was drawn seated as the office opened, waiting to be clicked.
uint8_t g_advisorSeated = 0;
// The interrupt window: the clip's own window, the clock and pointer it
// stopped, and whether it closed the virtual host panel.
TWindow* g_clipWindow = nullptr;
uint8_t g_interruptClockWasRunning = 0;
int g_interruptMouseX = 0, g_interruptMouseY = 0;
uint8_t g_hostClosedForInterrupt = 0;
// Cabinet slot and country of the last interrupt window, read by its Accept, Decline and close
// handlers; both are -1 until a window has been shown.
int16_t g_interruptSlot = -1;
int16_t g_interruptCountry = -1;
// The screen under the staff report's button and window while it is open.
void* g_savedButtonArea = nullptr;
void* g_savedWindowArea = nullptr;

// The call-button group belongs to the map screen; every use in this code allows it to be null.
TRadioGroup* CallGroup() { return MAP_CallButtonGroup; }

// Linear search of the cabinet slots; returns -1 when the profile holds no post.
int SlotOfProfile(const TAdvisorProfile* p)
{
    for (int s = 0; s < CABINET_POSTS; s++)
        if (ADV_Cabinet[s] == p) return s;
    return -1;
}

// Gives an empty string for an index outside 0..NUM_COUNTRIES-1 or for a missing name, so callers
// can print the result unchecked.
const char* CountryName(int c)
{
    return c >= 0 && c < NUM_COUNTRIES && WORLD_CountryNames[c] ? WORLD_CountryNames[c] : "";
}

void Busy() { SetCursorShape(CURSOR_BUSY); }
void Normal() { SetCursorShape(0); }

// Re-runs the hit test at the pointer so the status-line help matches whatever is under it now
// that a panel has opened or closed; nothing is shown while status help is off.
void RefreshStatusUnderPointer()
{
    TControl* control = nullptr;
    THotSpot* zone = nullptr;
    HitTestMouse(GUI_ScreenStack, nullptr, nullptr, &control, &zone);
    if (GameState.StatusHelpOn) ShowObjectHelp(zone, control);
}

// The menu buttons' callbacks.
void MenuOpinion(TControl*) { AdvisorScreen_OPINION(); }
void MenuAnalysis(TControl*) { AdvisorScreen_ANALYSIS(); }
void MenuHotSpots(TControl*) { AdvisorScreen_HOTSPOTS(); }
void MenuStaffReport(TControl*) { AdvisorScreen_STAFFREPORT(); }
void MenuSuggestion(TControl*) { CountrySuggestion(); }
void MenuDoRecommended(TControl*) { AdvisorScreen_DORECOMMENDED(); }
void MenuStatus(TControl*) { AdvisorScreen_STATUS(); }
void MenuTopSecret(TControl*) { CallHook(ADV_Port.EnterTopSecretMode); }
void MenuViewEvidence(TControl*) { CallHook(ADV_Port.ViewEvidence); }
void MenuLeak(TControl*) { CallHook(ADV_Port.LeakScandalToMedia); }
void MenuAccusation(TControl*) { PublicAccusation(); }
void MenuDiscipline(TControl*) { CallHook(ADV_Port.CovertDiscipline); }
void MenuBackOnline(TControl*) { CallHook(ADV_Port.BackOnline); }
void MenuEventOpinion(TControl*) { AdvisorScreen_EVENTOPINION(); }
void MenuNothing(TControl*) {}
void MenuRetaliation(TControl*) { AdvisorScreen_RETALIATION(); }
void MenuDoRetaliation(TControl*) { AdvisorScreen_DORETALIATION(); }

void PictureClick(TControl*) { GreetPresident(); }
void AdvisorPicture_HELP() { ShowStatusText(1, "Click on the Advisor", 20); }
void StaffReportButtonClick(TControl*) { HardData(); }
// The help text flips with the panel: "Close … Staff Report" while it is open, otherwise the
// post's short name and the current country. A CabPos out of range gives an empty post name.
void StaffReportButton_HELP()
{
    char text[120];
    const TAdvisorProfile* p = ADV_CurrentAdvisor;
    const char* post = p && p->CabPos >= 0 && p->CabPos < CABINET_POSTS ? ADV_PostShortNames[p->CabPos] : "";
    if (ADV_StaffReportOpen) std::snprintf(text, sizeof text, "Close %s Staff Report", post);
    else std::snprintf(text, sizeof text, "%s Staff Report on %s", post, CountryName(GameState.CurrentCountry));
    ShowStatusText(1, text, 20);
}
void IntrusionClick(TControl*) { CallHook(ADV_Port.JumpToIntrusion); }
void StaffReportDraw();

// Every button made here fails with the same marker as the screen build.
TPushButton* MakeButton(int x, int y, int w, int h, TControlCallback click)
{
    TPushButton* b = NewPushButton(CS_NORMAL, x, y, w, h, nullptr, nullptr, click);
    if (!b) OopsExit("ADVISOR1:CREATEADVISORSCREENOBJECTS(0)");
    return b;
}

} // namespace

// ---- building ----------------------------------------------------------------------------

void CreateAdvisorScreenObjects()
{
    // The screen is built only once: later calls find ADV_Screen set and return.
    if (ADV_Screen) return;
    TScreen* s = NewScreen();
    if (!s) OopsExit("ADVISOR1:CREATEADVISORSCREENOBJECTS(0)");
    ADV_Screen = s;
    // The index is recorded only when the push succeeds, as the top of the stack at that moment;
    // AdvisorScreenOpen selects the screen only when the index is set.
    if (PushScreen(GUI_ScreenStack, s) == 0) ADV_ScreenIndex = GUI_ScreenStack->Count - 1;

    // The controls every sector screen carries (made once; the start-up's
    // sector builder has made them already).
    BuildSectorBar();
    AddSectorBar(s);
    if (HUB_SectorExit) AddScreenControl(s, &HUB_SectorExit->Head);
    AddSectorWindows(s);

    // Invisible clickable area over the advisor. AdvisorScreenOpen moves and sizes it to the chair
    // of whoever is in office, and a click greets.
    ADV_PictureButton = NewPushButton(CS_INVISIBLE, 240, 150, 160, 200, nullptr, nullptr, PictureClick);
    if (!ADV_PictureButton) OopsExit("ADVISOR1:CREATEADVISORSCREENOBJECTS(0)");
    SetControlTextHandler(&ADV_PictureButton->Head, AdvisorPicture_HELP);
    AddScreenControl(s, &ADV_PictureButton->Head);

    ADV_MenuWindow = NewWindow(402, 176, 230, 155, 0, AdvisorMenu_DRAW, nullptr);
    if (!ADV_MenuWindow) OopsExit("ADVISOR1:CREATEADVISORSCREENOBJECTS(0)");
    SetWindowColours(ADV_MenuWindow, 4);
    // Button rows sit 22 pixels apart, with a wider gap before the sixth; AdvisorMenu_DRAW prints
    // the labels two pixels lower. Until SetAdvisorMenu runs, only buttons 4 and 5 have callbacks.
    static const int ys[ADV_MENU_BUTTONS] = {10, 32, 54, 76, 98, 130};
    for (int i = 0; i < ADV_MENU_BUTTONS; i++) {
        ADV_MenuButtons[i] = MakeButton(10, ys[i], 17, 17, nullptr);
        ADV_MenuLabels[i][0] = 0;
        AddToWindow(ADV_MenuWindow, &ADV_MenuButtons[i]->Head);
    }
    SetButtonCallbacks(ADV_MenuButtons[4], MenuStatus, nullptr);
    SetButtonCallbacks(ADV_MenuButtons[5], MenuTopSecret, nullptr);
    AddScreenControl(s, &ADV_MenuWindow->Head);

    ADV_StaffReportButton = MakeButton(560, 136, 58, 26, StaffReportButtonClick);
    SetControlTextHandler(&ADV_StaffReportButton->Head, StaffReportButton_HELP);
    SetButtonState(ADV_StaffReportButton, CS_HIDDEN);
    AddScreenControl(s, &ADV_StaffReportButton->Head);

    // Opening this window calls StaffReport_GENERATE to build the text, and closing it calls
    // StaffReport_CLOSE.
    ADV_StaffReportWindow = NewWindow(10, 240, 600, 160, 0, StaffReportDraw, StaffReport_CLOSE);
    if (!ADV_StaffReportWindow) OopsExit("ADVISOR1:CREATEADVISORSCREENOBJECTS(0)");
    SetWindowOpenCallback(ADV_StaffReportWindow, StaffReport_GENERATE);
    SetWindowFrameColours(ADV_StaffReportWindow, 36, 254, 255);
    // The scroll bar is optional: every later use checks it for null.
    ADV_StaffReportScroll = NewScrollBar(585, 0, 15, 160, 1, AdvisorScroll_ARROWS, AdvisorScroll_PAGE);
    if (ADV_StaffReportScroll) {
        SetScrollBarColours(ADV_StaffReportScroll, 36, 38, 31, 38);
        SetControlText(&ADV_StaffReportScroll->Head, "Scroll Advisor Hard Data", 301, 40);
        AddToWindow(ADV_StaffReportWindow, &ADV_StaffReportScroll->Head);
    }
    AddScreenControl(s, &ADV_StaffReportWindow->Head);

    // Two pixels below where it was first laid out (y 115): there it hid the
    // last two rows of the system jump point (y 96 to 116).
    ADV_HotSpotWindow = NewWindow(70, 117, 540, 300, 0, nullptr, nullptr);
    if (!ADV_HotSpotWindow) OopsExit("ADVISOR1:CREATEADVISORSCREENOBJECTS(0)");
    SetWindowColours(ADV_HotSpotWindow, 4);
    // The public accusation reuses Cancel and Do It and moves them; all three buttons start
    // hidden.
    ADV_HotSpotCancel = MakeButton(14, 261, 57, 25, AdvisorPanel_CANCEL);
    SetControlText(&ADV_HotSpotCancel->Head, "Cancel", 301, 40);
    ADV_HotSpotDoIt = MakeButton(71, 261, 57, 25, ExecuteRecommendedAction);
    SetControlText(&ADV_HotSpotDoIt->Head, "Do It", 301, 40);
    ADV_HotSpotAdvice = MakeButton(300, 261, 57, 25, HotSpotAdvice_CLICK);
    SetControlText(&ADV_HotSpotAdvice->Head, "Hot Spot Advice", 301, 40);
    // The panel writes "Advice" over the button in the font's own cells:
    // its face carries the word in the same place.
    SetButtonLabel(ADV_HotSpotAdvice, "Advice", 8);
    for (TPushButton* b : {ADV_HotSpotCancel, ADV_HotSpotDoIt, ADV_HotSpotAdvice}) {
        SetButtonState(b, CS_HIDDEN);
        AddToWindow(ADV_HotSpotWindow, &b->Head);
    }
    // If the group cannot be made, the panel has no choice; a button that fails inside the group
    // still exits through MakeButton.
    ADV_ActionChoice = NewRadioGroup();
    if (ADV_ActionChoice) {
        TPushButton* conservative = MakeButton(15, 64, 17, 17, nullptr);
        TPushButton* aggressive = MakeButton(15, 104, 17, 17, nullptr);
        SetControlText(&conservative->Head, "Select Conservative Action", 301, 40);
        SetControlText(&aggressive->Head, "Select Aggressive Action", 301, 40);
        AddRadioButton(ADV_ActionChoice, conservative);
        AddRadioButton(ADV_ActionChoice, aggressive);
        SetControlState(&ADV_ActionChoice->Head, CS_HIDDEN);
        AddToWindow(ADV_HotSpotWindow, &ADV_ActionChoice->Head);
    }
    AddScreenControl(s, &ADV_HotSpotWindow->Head);

    // Full-screen hidden button. It is set to CS_INVISIBLE only while an advisor waits to be
    // clicked during an active VRELL_State session; a click anywhere then runs the JumpToIntrusion
    // hook.
    ADV_IntrusionHotSpot = NewPushButton(CS_HIDDEN, 0, 0, 640, 480, nullptr, nullptr, IntrusionClick);
    if (ADV_IntrusionHotSpot) AddScreenControl(s, &ADV_IntrusionHotSpot->Head);

}

// The panel's and the interrupt window's buttons show the shared "OK" and
// "CANCEL" pictures, once the image table is loaded.
static void GiveOfficeImages()
{
    // Each entry gives the GUI_Images index of the normal picture; the hover and selected pictures
    // follow at +1 and +2. A button keeps any picture it already has, and nothing is set while the
    // first table entry is not loaded.
    const struct {
        TPushButton* Button;
        int First;
    } list[] = {{ADV_HotSpotCancel, 70}, {ADV_HotSpotDoIt, 40}, {VORTEX_InterruptAccept, 40}, {VORTEX_InterruptDecline, 70}};
    for (const auto& e : list)
        if (e.Button && !e.Button->NormalImage && GUI_Images[e.First])
            SetButtonImages(e.Button, GUI_Images[e.First], GUI_Images[e.First + 1], GUI_Images[e.First + 2]);
}

// Drops the picture pointers without freeing them, so the next GiveOfficeImages finds no
// NormalImage and assigns the table's pictures again.
void ReleaseAdvisorImages()
{
    ReleaseCallButtonImages();
    for (TPushButton* b : {ADV_HotSpotCancel, ADV_HotSpotDoIt, VORTEX_InterruptAccept, VORTEX_InterruptDecline})
        if (b) b->NormalImage = b->HoverImage = b->SelectedImage = nullptr;
}

// ---- the menu --------------------------------------------------------------------------------

bool TopSecretMenuIsFull() { return VRELL_State.Active && VRELL_State.AlarmRaised; }

// Fills the six menu slots for a consult mode: label, callback, help text and, outside the event
// modes, visibility. In event modes every button keeps the state it had. The default mode hides
// Status and Top Secret when ADV_Active is zero. Top-secret mode offers five entries once the
// alarm has been raised in an active session, and three otherwise.
void SetAdvisorMenu(int32_t mode)
{
    struct TEntry {
        const char* Label;
        TControlCallback Callback;
        bool Shown;
    };
    // Zeroed, so any slot a mode leaves out gets an empty label, no callback and, outside the
    // event modes, a hidden button.
    TEntry e[ADV_MENU_BUTTONS] = {};
    const bool eventMode = mode == CONSULT_PENDING_EVENT || mode == CONSULT_PAST_EVENT;
    switch (mode) {
    case CONSULT_ACTION:
        e[0] = {"Confidential Opinion", MenuOpinion, true};
        e[1] = {"Staff Situation Analysis", MenuAnalysis, true};
        break;
    case CONSULT_PENDING_EVENT:
    case CONSULT_PAST_EVENT:
        e[0] = {"Opinion", MenuEventOpinion, true};
        // Clicking this entry does nothing; "Recommended Action" below runs the retaliation
        // screen.
        e[1] = {"Retaliation", MenuNothing, true};
        e[2] = {"Recommended Action", MenuRetaliation, true};
        e[3] = {"Do Recommended Action", MenuDoRetaliation, true};
        e[4] = {"Current Advisor Status", MenuStatus, true};
        e[5] = {"Top Secret", MenuTopSecret, true};
        break;
    case CONSULT_TOPSECRET:
        if (TopSecretMenuIsFull()) {
            e[0] = {"View Evidence", MenuViewEvidence, true};
            e[1] = {"Leak Scandal to Media", MenuLeak, true};
            e[2] = {"Public Accusation", MenuAccusation, true};
            e[4] = {"Covert Discipline", MenuDiscipline, true};
            e[5] = {"Back On-line", MenuBackOnline, true};
        } else {
            e[0] = {"Leak Scandal to Media", MenuLeak, true};
            e[1] = {"Covert Discipline", MenuDiscipline, true};
            e[5] = {"Back On-line", MenuBackOnline, true};
        }
        break;
    default:
        e[0] = {"Hot Spots", MenuHotSpots, true};
        e[1] = {"Staff Report", MenuStaffReport, true};
        e[2] = {"Recommended Action", MenuSuggestion, true};
        e[3] = {"Do Recommended Action", MenuDoRecommended, true};
        e[4] = {"Current Advisor Status", MenuStatus, ADV_Active != 0};
        e[5] = {"Top Secret", MenuTopSecret, ADV_Active != 0};
        break;
    }
    for (int i = 0; i < ADV_MENU_BUTTONS; i++) {
        // The label is copied even when its button is missing, so AdvisorMenu_DRAW and the help
        // text always read the current mode's text.
        std::snprintf(ADV_MenuLabels[i], sizeof ADV_MenuLabels[i], "%s", e[i].Label ? e[i].Label : "");
        if (!ADV_MenuButtons[i]) continue;
        SetButtonCallbacks(ADV_MenuButtons[i], e[i].Callback, nullptr);
        SetControlText(&ADV_MenuButtons[i]->Head, ADV_MenuLabels[i], 301, 40);
        if (!eventMode) SetButtonState(ADV_MenuButtons[i], e[i].Shown ? CS_NORMAL : CS_HIDDEN);
    }
    ADV_MenuMode = mode;
}

// Labels 0 to 4 print in colour 50 and label 5 in colour 4, and top-secret mode swaps the two
// colours; only labels whose buttons are not hidden are printed.
void AdvisorMenu_DRAW()
{
    TWindow* w = ADV_MenuWindow;
    if (!w) return;
    const bool topSecret = ADV_MenuMode == CONSULT_TOPSECRET;
    MW_TextAlign(MW_ALIGN_LEFT, MW_ALIGN_TOP);
    MW_FillPattern(16);
    static const int ys[5] = {12, 34, 56, 78, 100};
    for (int i = 0; i < 5; i++)
        if (ADV_MenuButtons[i] && GetControlState(&ADV_MenuButtons[i]->Head) != CS_HIDDEN)
            WindowText(w, 35, ys[i], ADV_MenuLabels[i], topSecret ? 4 : 50);
    if (ADV_MenuButtons[5] && GetControlState(&ADV_MenuButtons[5]->Head) != CS_HIDDEN)
        WindowText(w, 35, 132, ADV_MenuLabels[5], topSecret ? 50 : 4);
    MW_FillPattern(0);
    MW_TextAlign(MW_ALIGN_LEFT, MW_ALIGN_TOP);
    MW_BackColor(0);
}

// ---- opening --------------------------------------------------------------------------

void AdvisorCallButton_CLICK(TControl*)
{
    TRadioGroup* g = CallGroup();
    const int slot = g ? GetRadioIndex(g) : -1;
    if (slot < 0 || slot >= CABINET_POSTS) return;
    // A call button still blinking marks a pending request; the flag tells AdvisorScreenOpen to
    // offer the interrupt window first.
    ADV_AnswerInterrupt = ADV_CallBlink[slot].BlinksLeft != 0;
    AdvisorScreenOpen();
}

// Before the greeting, the picture and the intrusion spot get cursor shapes 5 and 6; everything
// else gets 0.
int OfficeCursorFor(const TControl* control)
{
    if (!ADV_Greeted && ADV_PictureButton && control == &ADV_PictureButton->Head) return 5;
    if (!ADV_Greeted && ADV_IntrusionHotSpot && control == &ADV_IntrusionHotSpot->Head) return 6;
    return 0;
}

// Explains on the vortex notice window, resized to fit the text, why an advisor who is not in
// office can't be seen, waits five seconds, then restores the window's size. The width of the
// resigned notice follows its text: a 40-character line gives 40*8+28 = 348 pixels. Any other
// condition has no text and no window, but the five-second wait still happens.
static void Refuse(const TAdvisorProfile* p)
{
    TWindow* w = VORTEX_NoticeWindow;
    char text[200];
    const char* second = nullptr;
    int width = 0, height = 38;
    switch (p->Condition) {
    case ADVCOND_KILLED:
        std::snprintf(text, sizeof text, "You're a little late...");
        width = 212;
        break;
    case ADVCOND_RESIGNED: {
        char last[120];
        FormatAdvisorName(const_cast<TAdvisorProfile*>(p), last, 4);
        std::snprintf(text, sizeof text, "Sorry, but %s has left office...", last);
        width = int(std::strlen(text)) * 8 + 28;
        break;
    }
    case ADVCOND_SCANDAL:
        std::snprintf(text, sizeof text, "Things got a little scandalous...");
        second = "Try again in a month or so...";
        width = 292, height = 48;
        break;
    default: text[0] = 0; break;
    }
    TranscriptLine(std::string("office refused: ") + text);
    if (w && width) {
        const int32_t oldW = w->Head.W, oldH = w->Head.H;
        ResizeControl(&w->Head, width, height);
        OpenWindow(w);
        HideCursor();
        MW_TextAlign(MW_ALIGN_CENTER, MW_ALIGN_TOP);
        WindowText(w, width / 2, 14, text, 20);
        if (second) WindowText(w, width / 2, 24, second, 20);
        MW_TextAlign(MW_ALIGN_LEFT, MW_ALIGN_TOP);
        ShowCursor();
        WaitSeconds(5.0f);
        CloseWindow(w);
        ResizeControl(&w->Head, oldW, oldH);
    } else {
        WaitSeconds(5.0f);
    }
}

static void RunInterruptWindow(TAdvisorProfile* p, int16_t slot);

// The title line of a consultation on an action: the country it is aimed at
// and the action's name.
static void ActionTitle(int16_t country, int16_t action)
{
    // An action index outside 0..25 gives an empty name.
    std::snprintf(MAP_CountryTitle, sizeof MAP_CountryTitle, "%s / %s", CountryName(country),
                  action >= 0 && action < 26 ? ActionNames[action] : "");
}

// Puts a title on the status line: the action's name for an action consult; the browsed vortex
// event's code, named as an action, for event consults when the event is valid; otherwise the
// country title.
void AdvisorsLocate()
{
    const int16_t country = GameState.CurrentCountry;
    const int32_t mode = GameState.ADV_ConsultMode;
    if (mode == CONSULT_ACTION) ActionTitle(country, GameState.CurrentAction);
    else if ((mode == CONSULT_PENDING_EVENT || mode == CONSULT_PAST_EVENT) && BrowsedVortexEvent().Valid)
        ActionTitle(country, BrowsedVortexEvent().Code);
    else FormatCountryTitle(country);
    ShowStatusText(1, MAP_CountryTitle, 1);
}

// The advisor's fade clip at his place: played as he walks in, or stepped
// through at once to leave him seated. Its size is the advisor picture's.
// False when the clip is missing.
static bool ShowFadeClip(TAdvisorProfile* p, bool walkIn)
{
    const std::string id = p->FileID;
    TFlic* fade = OpenFlic(AdvisorMediaPath(p->FileID, (id + "_fade.flc").c_str()).c_str(), FLC_PRELOAD, 0, 0.0f);
    if (!fade) return false;
    SetFlicPosition(fade, p->FadeX, p->FadeY);
    ADV_PictureWidth = int16_t(fade->Header.Width);
    ADV_PictureHeight = int16_t(fade->Header.Height);
    if (walkIn) {
        SetFlicSpeed(fade, 33);
        PlayFlicToEnd(fade);
    } else {
        // Stepping through every frame with no timing draws the clip straight to its last frame,
        // leaving him seated without a visible walk.
        for (int32_t f = 0; f <= fade->LastFrame; ++f) StepFlic(fade);
    }
    CloseFlic(fade);
    return true;
}

// Opens the office for the advisor of the selected call button, or for the last one consulted
// (slot 0 if none) when no button is selected. An advisor not in office is refused, and the group
// goes back to the previous advisor's button if the office was open, otherwise to none. Inside the
// office the current visit is first closed with keep 1. Coming from the vortex (100) or the maps
// (201–204), an unanswered request with agenda items shows the interrupt window instead.
void AdvisorScreenOpen()
{
    SetSampleWaitHook(GUI_ScreenStack, GUI_HoverHook);
    GiveOfficeImages();
    TRadioGroup* group = CallGroup();
    int slot = group ? GetRadioIndex(group) : -1;
    const bool noButton = slot < 0 || slot >= CABINET_POSTS;
    if (noButton) slot = ADV_LastConsultedSlot >= 0 && ADV_LastConsultedSlot < CABINET_POSTS ? ADV_LastConsultedSlot : 0;
    TAdvisorProfile* previous = ADV_CurrentAdvisor;
    TAdvisorProfile* p = ADV_Cabinet[slot];
    const bool officeOpen = GameState.ScreenCode == SCREEN_ADVISORS_OFFICE;

    if (p->Condition != ADVCOND_IN_OFFICE) {
        Refuse(p);
        if (group) {
            const int prevSlot = officeOpen ? SlotOfProfile(previous) : -1;
            SetRadioSelection(group, prevSlot >= 0 ? group->Members[prevSlot] : nullptr);
        }
        return;
    }
    if (VORTEX_JumpBar) SetControlState(&VORTEX_JumpBar->Head, CS_NORMAL);
    if (TPushButton* b = AdvisorCallButton(int16_t(slot))) SetButtonState(b, CS_SELECTED);

    const int32_t code = GameState.ScreenCode;
    if (officeOpen) {
        // Closing stops the voice and the sound stream; the master volume read before the fade is
        // set back afterwards.
        const int32_t volume = DBASE_MasterVolume;
        GameConfig.FadeSound = 1;
        FadePaletteOut(FadeSteps);
        AdvisorScreen_CLOSE(1);
        SetMasterVolume(volume);
        ADV_InterruptAccepted = 0;
    } else if (code == 100 || (code >= 201 && code <= 204)) {
        // When returning to the action box or after an accepted interrupt there is nothing to ask,
        // so the jump bar is hidden instead.
        if (ReturnToActionBox || ADV_InterruptAccepted) {
            if (VORTEX_JumpBar) SetControlState(&VORTEX_JumpBar->Head, CS_HIDDEN);
        } else if (ADV_AnswerInterrupt) {
            int16_t overdue = 0;
            // The window replaces the office only when the agenda count is above zero;
            // RunInterruptWindow returns with the office still closed.
            if (CountOverdueAgenda(p, &overdue) > 0) {
                RunInterruptWindow(p, int16_t(slot));
                return;
            }
            ADV_AnswerInterrupt = 0;
        }
    }

    ADV_GestureScript = nullptr;
    // The first idle gesture falls due ADV_IdleGestureDelay SOSClock units after opening.
    ADV_IdleGestureDue = SOSClock + uint32_t(ADV_IdleGestureDelay);
    Busy();
    MW_SetCursorColors(2, 23);
    // When no button was chosen, select the button of the slot in use. The loops here treat the
    // group's Head.X as its member count, so the index is checked against it.
    if (noButton && group && slot < group->Head.X) SetRadioSelection(group, group->Members[slot]);
    if (VORTEX_JumpBar && VORTEX_JumpBar->Head.X > JUMP_ADVISORS)
        SetRadioSelection(VORTEX_JumpBar, VORTEX_JumpBar->Members[JUMP_ADVISORS]);
    ResetVisitState();

    if (!officeOpen) {
        if (!HUB_Jumping) CallHook(ADV_Port.LeaveSector, FadeSteps, uint8_t(1));
        // A return from an intrusion keeps the earlier entry point.
        if (!INTRUDE_Returning)
            ADV_EnteredFrom = code == 100 ? ADV_FROM_VORTEX : code >= 201 && code <= 204 ? ADV_FROM_MAPS : ADV_FROM_NONE;
        GameState.ScreenCode = SCREEN_ADVISORS_OFFICE;
    }
    ADV_CurrentAdvisor = p;

    if (ADV_StaffReportButton) SetButtonState(ADV_StaffReportButton, CS_HIDDEN);
    if (HUB_SectorExit) {
        SetControlState(&HUB_SectorExit->Head, CS_INVISIBLE);
        SetControlText(&HUB_SectorExit->Head, "Advisors' Sector Exit", 301, 40);
    }
    // The invisible picture button is fitted over this advisor's chair.
    MoveControl(&ADV_PictureButton->Head, p->ChairX, p->ChairY);
    ResizeControl(&ADV_PictureButton->Head, p->ChairWidth, p->ChairHeight);

    const int16_t country = GameState.CurrentCountry;
    if (GameState.ADV_ConsultMode == CONSULT_ACTION) ActionTitle(country, GameState.CurrentAction);
    else FormatCountryTitle(country);

    if (group) SetControlState(&group->Head, CS_NORMAL);
    SetButtonState(ADV_MenuButtons[3], CS_NORMAL);
    if (ADV_ScreenIndex >= 0) SelectScreen(GUI_ScreenStack, ADV_ScreenIndex);
    SetButtonState(ADV_PictureButton, CS_INVISIBLE);
    // Palette writes are held off while the room is drawn dark; they are turned back on just
    // before FadePaletteIn.
    FLC_WritePalette = 0;
    FLC_KeepPalette = 1;
    // The host's panel gives back what it covered when it closes: it stays
    // shut while the office is drawn beneath it (the main loop opens it
    // again when the pointer rests in the corner).
    if (VirtualHostOpen) CloseVortexHostPanel();

    const std::string id = p->FileID;
    HideCursor();
    // Only the room clip's first frame is drawn, as the backdrop.
    if (TFlic* room = OpenFlic(AdvisorMediaPath(p->FileID, (id + "_room.flc").c_str()).c_str(), FLC_PRELOAD, 0, 0.0f)) {
        StepFlic(room);
        CloseFlic(room);
    }
    // An advisor who waits to be clicked sits at the desk from the start
    // (the room is still dark): the status line asks for a click on him.
    const bool waitsForClick = ADV_Active && !ADV_GreetOnOpen && !ReturnToActionBox && !ADV_Greeted;
    // g_advisorSeated is set only when the clip was found and stepped through; otherwise
    // GreetPresident plays the walk-in later.
    g_advisorSeated = waitsForClick && ShowFadeClip(p, false);
    if (group)
        for (int i = 0; i < group->Head.X; i++)
            if (group->Members[i]) SaveUnderButton(group->Members[i]);
    ShowCursor();
    DrawScreen(ADV_Screen);
    HideCursor();
    MW_PenColor(0);
    // A black box with a colour-12 frame, 2 pixels larger on each side than the 48 by 40 exit icon
    // started at 585,430.
    MW_PaintRect(585 - 2, 430 - 2, 585 + 48 + 2, 430 + 40 + 2);
    MW_PenColor(12);
    MW_FrameRect(585 - 2, 430 - 2, 585 + 48 + 2, 430 + 40 + 2);
    ShowCursor();
    StartExitIcon("adv_exit.flc", 585, 430);
    MoveMouseTo(265, 242);
    // The game clock stays stopped for the whole visit; only a full close (keep 0) starts it
    // again.
    SetClockRunning(0);
    ADV_CallButtonsShown = 0;

    // Each visit may feed an ambitious advisor's ego. With Ambition above 3.5, a RandomRange(1,
    // 100) draw at or below (Ambition − 2.5)² × CabinetRank succeeds: Ambition 4.5 and rank 3 give
    // 12. The gain shrinks as Ego nears 6, so Ego 3 becomes 3 × 1.05 = 3.15.
    if (p->Ambition > 3.5f) {
        int16_t draw = RandomRange(1, 100);
        if (draw <= (p->Ambition - 2.5f) * (p->Ambition - 2.5f) * p->CabinetRank)
            SetAdvisorTrait(p, TRAIT_EGO, p->Ego * (1.0f + 0.1f * (1.0f - p->Ego / 6.0f)), 1);
    }
    // Influence grows on every visit, by less as it nears 100: 50 becomes 50 × 1.05 = 52.5.
    SetAdvisorStanding(p, STANDING_INFLUENCE, p->Influence * (1.0f + 0.1f * (1.0f - p->Influence / 100.0f)), 1);

    PauseAdvisorAnimation(255);
    SetAdvisorMenu(GameState.ADV_ConsultMode);
    MW_PenColor(255);

    ADV_SecretaryFlic = OpenFlic(AdvisorMediaPath(p->FileID, (id + "_secr.flc").c_str()).c_str(), FLC_PRELOAD, 0, 0.0f);
    if (!ADV_SecretaryFlic) OopsExit("ADVISORSCREENOPEN(10)");
    SetFlicPosition(ADV_SecretaryFlic, 167, 135);
    ADV_ComputerFlic = OpenFlic(AdvisorMediaPath(p->FileID, (id + "_com.flc").c_str()).c_str(), FLC_PRELOAD, 0, 0.0f);
    if (!ADV_ComputerFlic) OopsExit("ADVISORSCREENOPEN(11)");
    SetFlicPosition(ADV_ComputerFlic, p->ComputerX, p->ComputerY);
    HideCursor();
    StepFlic(ADV_SecretaryFlic);
    ShowCursor();

    // The advisor's own call button is hidden while he is in the office; a full close shows it
    // again.
    if (TPushButton* b = AdvisorCallButton(int16_t(slot))) SetButtonState(b, CS_HIDDEN);
    FLC_KeepPalette = 0;
    FLC_WritePalette = 1;
    FadePaletteIn(FLC_PaletteCopy, FadeSteps);
    ShowCursor();

    int16_t overdue = 0;
    CountOverdueAgenda(p, &overdue);

    // Entry voice: the sysadv file for the advisor's pool voice number. On the first three visits
    // the post's intro follows, unless that play returned nonzero. Visits counts every voiced
    // entry, so the intro stops after the third.
    if (!INTRUDE_Returning) {
        char path[160];
        std::snprintf(path, sizeof path, "%ssysadv%d.cmp", GameConfig.SysVoiceDir, ADV_PoolVoiceNumber[p->ID]);
        const int cut = PlaySampleAndWait(1, path, 0, SF_FREESAMPLE | SF_FREEDATA, 1);
        p->Visits++;
        if (p->Visits < 4 && !cut) {
            std::snprintf(path, sizeof path, "%ssysin%d.cmp", GameConfig.SysVoiceDir, ADV_PostIntroVoice[p->CabPos]);
            PlaySampleAndWait(1, path, 0, SF_FREESAMPLE | SF_FREEDATA, 1);
        }
    }

    // An action consult greets silently and then goes straight to the opinion.
    g_greetVoiceAllowed = GameState.ADV_ConsultMode != CONSULT_ACTION;
    // Unless he waits to be clicked, greet now. A waiting advisor gets the intrusion spot made
    // live (only while VRELL_State is active) and no nervous gestures until he is clicked.
    if (!waitsForClick) {
        GreetPresident();
        ADV_NervousGestures = 1;
        ADV_GreetOnOpen = 0;
    } else {
        if (ADV_IntrusionHotSpot) SetButtonState(ADV_IntrusionHotSpot, VRELL_State.Active ? CS_INVISIBLE : CS_HIDDEN);
        ADV_NervousGestures = 0;
    }
    if (GameState.ADV_ConsultMode == CONSULT_ACTION) AdvisorScreen_OPINION();

    Normal();
    char dir[200], file[40];
    // Theme stream: <DataDir>advisors\<FileID>\thme_<FileID>.cmp, with backslash separators.
    std::snprintf(dir, sizeof dir, "%sadvisors\\%s\\", GameConfig.DataDir, p->FileID);
    std::snprintf(file, sizeof file, "thme_%s.cmp", p->FileID);
    StartSoundStream(0, dir, file, 1.0f, 20);
    INTRUDE_Returning = 0;
    // Remembered so that the next opening with no selected button returns to this advisor.
    ADV_LastConsultedSlot = p->CabPos;
    TranscriptLine(std::string("office: ") + p->FileID);
}

// Greets only once per visit; a second call just resets the cursor and the status help. Otherwise
// it marks the visit greeted, rebuilds the menu, walks the advisor in unless he is seated, resets
// the computer clip to frame 0, speaks a greeting and opens the menu window.
void GreetPresident()
{
    TAdvisorProfile* p = ADV_CurrentAdvisor;
    if (!p) return;
    if (ADV_Greeted) {
        Normal();
        RefreshStatusUnderPointer();
        return;
    }
    Busy();
    HideCursor();
    ADV_Greeted = 1;
    SetAdvisorMenu(GameState.ADV_ConsultMode);
    const std::string id = p->FileID;
    // Seated already: he greets from his chair.
    if (!g_advisorSeated) {
        ShowCursor();
        ShowFadeClip(p, true);
        HideCursor();
    }
    if (ADV_ComputerFlic) {
        SetFlicFrame(ADV_ComputerFlic, 0);
        StepFlic(ADV_ComputerFlic);
    }
    ShowCursor();
    if (g_greetVoiceAllowed) {
        // A mood ratio below 0.33 picks the stressed greetings, unless that set's First is 255.
        // Otherwise the game hour decides: hours 5–11 morning, 12–16 afternoon, the rest evening.
        // With MoodMax 0 the ratio counts as 1.
        const float ratio = p->MoodMax > 0 ? float(p->Mood) / float(p->MoodMax) : 1.0f;
        TClipRange pair;
        if (ratio >= 0.33f || p->StressedGreeting.First == 255) {
            // Hour of the game day from GAME_EPOCH plus GameSeconds, at 86400 seconds a day and
            // 3600 an hour: 50400 seconds into the day gives hour 14.
            const int hour = int((uint32_t(GAME_EPOCH + GameState.GameSeconds) % 86400u) / 3600u);
            pair = hour >= 5 && hour <= 11   ? p->MorningGreeting
                   : hour >= 12 && hour <= 16 ? p->AfternoonGreeting
                                              : p->EveningGreeting;
        } else {
            pair = p->StressedGreeting;
        }
        // Clip number picked from the pair's range: First 10 with Count 3 gives 10 to 12, and a
        // Count of 0 still yields First. The file is <FileID>gr<n>.cmp.
        const int16_t n = RandomRange(pair.First, int16_t(pair.First + std::max(1, int(pair.Count)) - 1));
        const std::string path = AdvisorMediaPath(p->FileID, (id + "gr" + std::to_string(n) + ".cmp").c_str());
        SpeakAdvisorClip(path.c_str(), 0, SF_FREESAMPLE | SF_FREEDATA);
        TranscriptLine(std::string("greeting: ") + path);
        // A draw under 75 plays a greeting gesture; otherwise the voice sample is started on its
        // own.
        int16_t draw = RandomRange(1, 100);
        if (draw < 75) PlayGesture(p, GESTURE_GREETING, GESTURE_LIST_FIRST, 1, 0);
        else StartSample(&ADV_Voice);
    }
    g_greetVoiceAllowed = 1;
    OpenWindow(ADV_MenuWindow);
    if (ADV_IntrusionHotSpot) SetButtonState(ADV_IntrusionHotSpot, CS_HIDDEN);
    ADV_NervousGestures = 1;
    Normal();
    RefreshStatusUnderPointer();
}

// ---- closing ---------------------------------------------------------------------------------

void AdvisorScreen_CLOSE(int16_t keep)
{
    TAdvisorProfile* p = ADV_CurrentAdvisor;
    // Unless suppressed, the current agenda item becomes the first one not yet overdue, or null
    // when every item is overdue.
    if (p && ADV_RefreshCurrentItem) {
        p->CurrentItem = nullptr;
        for (TAgendaItem* a = p->Agenda; a; a = a->Next)
            if (a->State != AGENDA_OVERDUE) {
                p->CurrentItem = a;
                break;
            }
    }
    ADV_RefreshCurrentItem = 1;
    StopSample(&ADV_Voice, 0);
    ClearSampleHandle(&ADV_Voice);
    // An open staff report is shut through HardData, which puts back the screen areas it covered.
    if (ADV_StaffReportOpen) HardData();
    if (ADV_Greeted) {
        CloseWindow(ADV_MenuWindow);
        ADV_Greeted = 0;
    }
    g_advisorSeated = 0;
    if (ADV_StaffReportScroll) SetScrollPosition(ADV_StaffReportScroll, 1);
    // keep 0 leaves the office: the call selection is cleared, his call button shown, the clock
    // restarted and the current advisor dropped. A nonzero keep, used when switching advisors,
    // leaves these for the next opening.
    if (keep == 0) {
        if (TRadioGroup* g = CallGroup()) SetRadioSelection(g, nullptr);
        // The office hid his call button; the sector screens show it again.
        if (p)
            if (TPushButton* b = AdvisorCallButton(p->CabPos)) SetButtonState(b, CS_NORMAL);
        SetClockRunning(1);
        // Away from the office nobody is on screen: F2 and the gestures
        // have no advisor to speak for.
        ADV_CurrentAdvisor = nullptr;
    }
    ResetOpinionState();
    ADV_SuggestionCommitted = 0;
    ADV_GestureScript = nullptr;
    CloseGestureFlic();
    CloseBackgroundFlic();
    ADV_NervousGestures = 0;
    StopSoundStream(1.0f, 20);
    if (ADV_SecretaryFlic) ADV_SecretaryFlic = CloseFlic(ADV_SecretaryFlic);
    if (ADV_ComputerFlic) ADV_ComputerFlic = CloseFlic(ADV_ComputerFlic);
}

// ---- the staff report panel --------------------------------------------------------------

static const TRect16 kReportButtonRect = {560, 136, 560 + 58, 136 + 26};
// These rectangles repeat the build positions: the button at 560,136 sized 58x26 and the window at
// 10,240 sized 600x160; they must match CreateAdvisorScreenObjects.
static const TRect16 kReportWindowRect = {10, 240, 10 + 600, 240 + 160};
// The label box that was actually saved, kept so the close restores the same rectangle.
static TRect16 g_labelRect = kReportButtonRect;

// A failed save goes to OopsExit with the given marker.
static void* SaveArea(const TRect16& r, const char* marker)
{
    void* block = SaveScreenArea(&r);
    if (!block) OopsExit(marker);
    return block;
}

// Toggles the staff report. Opening pauses the animation, saves the label and window areas, paints
// the label box and opens the window, which builds the report. Closing restores the window area
// and then the label area, frees both and hides the button again. Status help is refreshed either
// way.
void HardData()
{
    const TAdvisorProfile* p = ADV_CurrentAdvisor;
    if (!ADV_StaffReportOpen) {
        ADV_StaffReportOpen = 1;
        PauseAdvisorAnimation(0);
        HideCursor();
        char text[120];
        std::snprintf(text, sizeof text, "%s Staff Report on %s",
                      p && p->CabPos >= 0 && p->CabPos < CABINET_POSTS ? ADV_PostShortNames[p->CabPos] : "",
                      CountryName(GameState.CurrentCountry));
        // The label is wider than the button: its box grows leftwards from
        // the button's right edge to hold it whole, and all of that box is
        // saved and put back when the panel closes.
        const int width = std::min<int>(kReportButtonRect.Right, std::max(58, MW_StringWidth(text) + 12));
        g_labelRect = {int16_t(kReportButtonRect.Right - width), kReportButtonRect.Top, kReportButtonRect.Right,
                       kReportButtonRect.Bottom};
        g_savedButtonArea = SaveArea(g_labelRect, "ADVISOR1:HARDDATA(0)");
        g_savedWindowArea = SaveArea(kReportWindowRect, "ADVISOR1:HARDDATA(1)");
        MW_PenColor(0);
        MW_PaintRect(g_labelRect.Left, g_labelRect.Top, g_labelRect.Right, g_labelRect.Bottom);
        MW_PenColor(36);
        MW_FrameRect(g_labelRect.Left, g_labelRect.Top, g_labelRect.Right, g_labelRect.Bottom);
        MW_TextAlign(MW_ALIGN_CENTER, MW_ALIGN_MIDDLE);
        DrawText(int16_t((g_labelRect.Left + g_labelRect.Right) / 2),
                 int16_t((g_labelRect.Top + g_labelRect.Bottom) / 2), text, 50);
        MW_TextAlign(MW_ALIGN_LEFT, MW_ALIGN_TOP);
        ShowCursor();
        SetButtonState(ADV_StaffReportButton, CS_INVISIBLE);
        OpenWindow(ADV_StaffReportWindow);
    } else {
        ADV_StaffReportOpen = 0;
        PauseAdvisorAnimation(1);
        CloseWindow(ADV_StaffReportWindow);
        HideCursor();
        if (g_savedWindowArea) RestoreRectImage(&kReportWindowRect, g_savedWindowArea);
        if (g_savedButtonArea) RestoreRectImage(&g_labelRect, g_savedButtonArea);
        ShowCursor();
        FreeScreenArea(g_savedWindowArea);
        FreeScreenArea(g_savedButtonArea);
        g_savedWindowArea = g_savedButtonArea = nullptr;
        SetButtonState(ADV_StaffReportButton, CS_HIDDEN);
    }
    RefreshStatusUnderPointer();
}

// Hides every menu button while the report is open, builds the report for the advisor's post and
// pours it into a new text pane. Posts from POST_CIA onward use the next kind up, so kind POST_CIA
// itself is never asked for. With no advisor, kind 0 is used.
void StaffReport_GENERATE(TWindow* w)
{
    for (TPushButton* b : ADV_MenuButtons)
        if (b) SetButtonState(b, CS_HIDDEN);
    const TAdvisorProfile* p = ADV_CurrentAdvisor;
    int16_t kind = p ? p->CabPos : 0;
    if (kind >= POST_CIA) kind++;
    GenerateStaffReport(kind);
    const char* text = ADV_ReportBuffer ? ADV_ReportBuffer : "";
    FreeTextPane(ADV_StaffReportPane);
    ADV_StaffReportPane = NewTextPane(w->Head.X + 11, w->Head.Y + 11, 573, 148, text, int32_t(std::strlen(text)), 0);
    if (ADV_StaffReportPane && ADV_StaffReportScroll) {
        // One scroll position for each possible first line: 30 lines with 14 visible give 17, and
        // a report that fits gives 1.
        const int32_t range = std::max(1, ADV_StaffReportPane->LineCount - ADV_StaffReportPane->VisibleLines + 1);
        SetScrollRange(ADV_StaffReportScroll, range);
        SetScrollSteps(ADV_StaffReportScroll, 1, 10);
    }
}

namespace {
// The waiting message is drawn first, and the pane, once built, is drawn over it.
void StaffReportDraw()
{
    MW_TextAlign(MW_ALIGN_LEFT, MW_ALIGN_TOP);
    WindowText(ADV_StaffReportWindow, 270, 100, "Generating report, one moment please...", 20);
    if (ADV_StaffReportPane) DrawTextPane(ADV_StaffReportPane, 20);
}
} // namespace

// Frees the pane and rebuilds the menu for ADV_MenuMode, since StaffReport_GENERATE hid all of its
// buttons.
void StaffReport_CLOSE(TWindow*)
{
    FreeTextPane(ADV_StaffReportPane);
    ADV_StaffReportPane = nullptr;
    SetAdvisorMenu(ADV_MenuMode);
}

// Scrolls the pane, redraws it and sets the bar's position to the pane's first visible line plus
// one.
static void ScrollPane(int how)
{
    if (!ADV_StaffReportPane) return;
    ScrollTextPane(ADV_StaffReportPane, how);
    DrawTextPane(ADV_StaffReportPane, 20);
    if (ADV_StaffReportScroll) {
        SetScrollPosition(ADV_StaffReportScroll, ADV_StaffReportPane->FirstVisible + 1);
        DrawScrollBar(ADV_StaffReportScroll);
    }
}

// Arrow part 0 scrolls with code 2 and the other arrow with code 1; page part 1 uses 4 and the
// other part 3, all codes for ScrollTextPane.
void AdvisorScroll_ARROWS() { ScrollPane(GUI_ScrollPart == 0 ? 2 : 1); }
void AdvisorScroll_PAGE() { ScrollPane(GUI_ScrollPart == 1 ? 4 : 3); }

void AdvisorScreen_STAFFREPORT()
{
    // Drops the pressed look from the menu button before the panel toggles.
    GUI_PressedControl = nullptr;
    DrawControl(&ADV_MenuButtons[1]->Head, CS_NORMAL);
    FinishGesture();
    HardData();
}

// ---- the status panel -------------------------------------------------------------------

void DrawStatusBar(int x, int bottom, int height, int width, double fraction, int colour)
{
    // The bar's height is the fraction of the full height, truncated and clamped to 0..height: 0.5
    // of 60 gives 30 rows ending at bottom. A fraction above 1 fills the whole bar, and an empty
    // bar draws nothing.
    int h = int(std::trunc(height * fraction));
    h = std::clamp(h, 0, height);
    if (h == 0) return;
    HideCursor();
    MW_PenColor(colour);
    MW_PaintRect(x, bottom - h + 1, x + width, bottom + 1);
    ShowCursor();
}

// Modal card that puts the advisor's figures beside the President's, read from the U.S. country
// and numbers records; a failed read goes to OopsExit. It stays up until a key or click, then
// frees its window and resumes the animation. An advisor not in office shows only "KIA" when
// killed, or "Resigned" for any other condition.
void AdvisorScreen_STATUS()
{
    TAdvisorProfile* p = ADV_CurrentAdvisor;
    if (!p) return;
    FinishGesture();
    PauseAdvisorAnimation(0);
    DrawControl(&ADV_MenuButtons[4]->Head, CS_NORMAL);
    uint8_t usCountry[COUNTRY_REC_BYTES], usNumbers[NUMBERS_REC_BYTES];
    if (!ReadDataRecord(COUNTRY_FILE, usCountry, US_COUNTRY)) OopsExit("VRELL:PICKACLUE(0)");
    if (!ReadDataRecord(NUMBERS_FILE, usNumbers, US_COUNTRY)) OopsExit("VRELL:PICKACLUE(1)");
    TWindow* w = NewWindow(100, 100, 254, 241, 0, nullptr, nullptr);
    if (!w) return;
    SetWindowColours(w, 4);
    SetWindowFlags(w, WIN_CENTRE);
    OpenWindow(w);
    HideCursor();
    const int X = w->Head.X, Y = w->Head.Y;
    if (p->Condition != ADVCOND_IN_OFFICE) {
        MW_TextAlign(MW_ALIGN_CENTER, MW_ALIGN_TOP);
        WindowText(w, 115, 70, p->Condition == ADVCOND_KILLED ? "KIA" : "Resigned", 24);
    } else {
        char text[120];
        MW_TextAlign(MW_ALIGN_LEFT, MW_ALIGN_TOP);
        WindowText(w, 14, 14, FormatAdvisorName(p, text, 7), 24);
        WindowText(w, 14, 24, ADV_StatusPostTitles[p->CabPos], 24);
        static const char* const labels[6] = {"Popularity:", "LER:", "Ethic:", "Ambition:", "Current Power:",
                                              "Cabinet Rank:"};
        static const int ys[6] = {44, 54, 64, 74, 94, 114};
        MW_TextAlign(MW_ALIGN_RIGHT, MW_ALIGN_TOP);
        for (int i = 0; i < 6; i++) WindowText(w, 140, ys[i], labels[i], 24);
        MW_TextAlign(MW_ALIGN_LEFT, MW_ALIGN_TOP);
        std::snprintf(text, sizeof text, "%.0f%%", p->Popularity);
        WindowText(w, 165, 44, text, 24);
        std::snprintf(text, sizeof text, "%.0f%%", p->Leadership);
        WindowText(w, 165, 54, text, 24);
        // Ethic and Ambition run from 0 to 6 and show as a truncated percentage: 4.5 gives 75%.
        std::snprintf(text, sizeof text, "%d%%", int(p->Ethic / 6.0f * 100.0f));
        WindowText(w, 165, 64, text, 24);
        std::snprintf(text, sizeof text, "%d%%", int(p->Ambition / 6.0f * 100.0f));
        WindowText(w, 165, 74, text, 24);
        std::snprintf(text, sizeof text, "%.0f%%", p->CurrentPower);
        WindowText(w, 165, 94, text, 24);
        std::snprintf(text, sizeof text, "%d", p->CabinetRank);
        WindowText(w, 165, 114, text, 24);
        WindowText(w, 24, 134, "Presidential Status in Red", 4);
        // Paired bars: each advisor bar in colour 24 has the President's matching bar 11 pixels to
        // its right in colour 4, all 60 high and 10 wide, standing on Y+214.
        MW_PenColor(26);
        MW_FrameRect(X + 14, Y + 154, X + 178, Y + 215);
        MW_FrameRect(X + 199, Y + 154, X + 240, Y + 215);
        const int bottom = Y + 214;
        DrawStatusBar(X + 24, bottom, 60, 10, p->Popularity / 100.0, 24);
        DrawStatusBar(X + 65, bottom, 60, 10, p->Leadership / 100.0, 24);
        DrawStatusBar(X + 106, bottom, 60, 10, p->Ethic / 6.0, 24);
        DrawStatusBar(X + 147, bottom, 60, 10, p->Ambition / 6.0, 24);
        DrawStatusBar(X + 209, bottom, 60, 10, p->CurrentPower / 100.0, 24);
        DrawStatusBar(X + 35, bottom, 60, 10, GameState.Popularity / 100.0, 4);
        // The President's values come straight from fixed offsets in the two records; his power is
        // divided by 300.
        DrawStatusBar(X + 76, bottom, 60, 10, GetF64(usCountry + 169), 4);
        DrawStatusBar(X + 117, bottom, 60, 10, GetF32(usNumbers + 48) / 6.0, 4);
        DrawStatusBar(X + 158, bottom, 60, 10, GetF32(usNumbers + 53) / 6.0, 4);
        DrawStatusBar(X + 220, bottom, 60, 10, CallHook(SIM_Port.PresidentCurrentPower) / 300.0, 4);
        static const char* const letters[5] = {"P", "L", "E", "A", "CP"};
        static const int lx[5] = {30, 71, 112, 153, 211};
        for (int i = 0; i < 5; i++) WindowText(w, lx[i], 219, letters[i], 24);
    }
    ShowCursor();
    WaitKeyOrClick(0);
    CloseWindow(w);
    FreeWindow(w);
    PauseAdvisorAnimation(1);
    RefreshHover(GUI_ScreenStack);
}

// ---- the public accusation ---------------------------------------------------------------

void PublicAccusation()
{
    // Works only during an active VRELL_State session. It freezes the clock and pointer and hides
    // the advisor, the other menu entries and the host corner. It then reuses the hot-spot panel
    // at 400x126 in colour 5, with the Cancel and Do It buttons built with AdvisorPanel_CANCEL and
    // ExecuteRecommendedAction, after setting ADV_DoItAction to 3.
    TAdvisorProfile* p = ADV_CurrentAdvisor;
    if (!p || !VRELL_State.Active) return;
    GUI_PressedControl = nullptr;
    DrawControl(&ADV_MenuButtons[2]->Head, CS_NORMAL);
    FinishGesture();
    PauseAdvisorAnimation(0);
    RememberClockAndPointer();
    SetClockRunning(0);
    SetButtonState(ADV_HotSpotAdvice, CS_HIDDEN);
    if (VORTEX_VirtualHostCorner) SetHotSpotState(VORTEX_VirtualHostCorner, CS_HIDDEN);
    SetButtonState(ADV_PictureButton, CS_HIDDEN);
    for (int i : {0, 1, 2, 4, 5}) SetButtonState(ADV_MenuButtons[i], CS_HIDDEN);
    ADV_DoItAction = 3;
    TWindow* w = ADV_HotSpotWindow;
    ResizeControl(&w->Head, 400, 126);
    SetWindowColours(w, 5);
    OpenWindow(w);
    MoveControl(&ADV_HotSpotCancel->Head, w->Head.X + 14, w->Head.Y + 86);
    MoveControl(&ADV_HotSpotDoIt->Head, w->Head.X + 81, w->Head.Y + 86);
    DrawControl(&ADV_HotSpotCancel->Head, CS_NORMAL);
    DrawControl(&ADV_HotSpotDoIt->Head, CS_NORMAL);
    char last[120], text[200];
    FormatAdvisorName(p, last, 4);
    HideCursor();
    MW_TextAlign(MW_ALIGN_LEFT, MW_ALIGN_TOP);
    std::snprintf(text, sizeof text, "Public Accusation of %s", last);
    WindowText(w, 14, 14, text, 5);
    // The rule under the title spans 7/8 of the inner width: a 400-wide window draws it from x 14
    // to 341.
    WindowLine(w, 14, 24, 14 + (w->Head.W - 28) * 7 / 8, 24, 5);
    std::snprintf(text, sizeof text, "Publicly accusing %s of", last);
    WindowText(w, 14, 36, text, 5);
    WindowText(w, 14, 46, "committing treason against the United States", 5);
    WindowText(w, 14, 56, "is a serious charge with severe repercussions.", 5);
    WindowText(w, 14, 66, "Do you still wish to proceed?", 5);
    ShowCursor();
    // The pointer is confined to 4 pixels inside the window and placed on Cancel, so only the
    // panel's buttons can be reached.
    MW_SetMouseLimits(w->Head.X + 4, w->Head.Y + 4, w->Head.X + w->Head.W - 4, w->Head.Y + w->Head.H - 4);
    MoveMouseToControl(&ADV_HotSpotCancel->Head);
}

// ---- the interrupt window ---------------------------------------------------------------

const char* InterruptRequestText(int16_t items, int16_t overdue)
{
    // No overdue items gives a plain request. When some of several items are overdue, the text
    // speaks of several things; when every item is overdue (items not above overdue), it
    // complains. Each text ends ready for a country name.
    if (overdue <= 0) return "I need to talk to you about ";
    return items > overdue ? "I have several things to discuss with you, some of which are past being timely. "
                             "If nothing else, I need to talk to you about "
                           : "It would be nice if you would talk to me when I need you on these things. "
                             "If nothing else, I need to talk to you about ";
}

// Shows the advisor's request in the vortex interrupt window instead of opening the office: the
// clip's own window, the text wrapped to at most 10 lines of 292 pixels, the urgency name, and
// Accept and Decline. The clock state is saved and the clock stopped; the pointer's spot is saved
// and the pointer confined to the window; the map zone stays hidden until Interrupt_CLOSE.
static void RunInterruptWindow(TAdvisorProfile* p, int16_t slot)
{
    ADV_AnswerInterrupt = 0;
    GiveOfficeImages();
    int16_t overdue = 0;
    const int16_t items = CountOverdueAgenda(p, &overdue);
    // The window names the item the advisor asked about; without one (no
    // memory left when it was raised) the newest item of his agenda.
    const TAgendaItem* item = p->CurrentItem ? p->CurrentItem : p->Agenda;
    g_interruptSlot = slot;
    g_interruptCountry = item ? item->Country : -1;
    std::string text = std::string("   \"") + InterruptRequestText(items, overdue) + CountryName(g_interruptCountry) + ".\"";
    TranscriptLine("interrupt: " + text);
    // For the chief of staff an open host panel is shut first; the flag then keeps Interrupt_CLOSE
    // and Interrupt_REOPEN from reopening it.
    if (slot == POST_CHIEF_OF_STAFF && !HUB_Jumping && VirtualHostOpen) {
        CloseVortexHostPanel();
        g_hostClosedForInterrupt = 1;
    }
    TWindow* w = VORTEX_InterruptWindow;
    // The clip window is made once and reused until Interrupt_CLOSE frees it; it sits 10 pixels
    // above the text window.
    if (!g_clipWindow) g_clipWindow = ShowInterruptWindow(p, 1, w->Head.X, w->Head.Y - 10);
    char* lines[10];
    const int32_t n = FormatTextBox(text.c_str(), lines, 10, 292);
    // The height fits the lines plus room for the urgency and buttons: 3 lines give 94 pixels.
    ResizeControl(&w->Head, 320, 10 * n + 64);
    SetButtonState(VORTEX_InterruptAccept, CS_HIDDEN);
    SetButtonState(VORTEX_InterruptDecline, CS_HIDDEN);
    OpenWindow(w);
    HideCursor();
    MW_TextAlign(MW_ALIGN_LEFT, MW_ALIGN_TOP);
    for (int32_t i = 0; i < n; i++) WindowText(w, 14, 14 + 10 * i, lines[i], 20);
    FreeTextBoxLines(lines, 10);
    // An urgency above 4, or no item at all, shows name 0.
    const uint8_t urgency = item && item->Urgency <= 4 ? item->Urgency : 0;
    MW_TextAlign(MW_ALIGN_RIGHT, MW_ALIGN_TOP);
    WindowText(w, w->Head.W - 14, w->Head.H - 24, ADV_InterruptUrgencyNames[urgency], 4);
    MW_TextAlign(MW_ALIGN_LEFT, MW_ALIGN_TOP);
    ShowCursor();
    MoveControl(&VORTEX_InterruptAccept->Head, w->Head.X + 14, w->Head.Y + w->Head.H - 40);
    MoveControl(&VORTEX_InterruptDecline->Head, w->Head.X + 81, w->Head.Y + w->Head.H - 40);
    DrawControl(&VORTEX_InterruptAccept->Head, CS_NORMAL);
    DrawControl(&VORTEX_InterruptDecline->Head, CS_NORMAL);

    g_interruptClockWasRunning = GameState.ClockIsRunning;
    SetClockRunning(0);
    MW_SetMouseLimits(w->Head.X, w->Head.Y, w->Head.X + w->Head.W - 1, w->Head.Y + w->Head.H - 1);
    int buttons = 0;
    // The pointer's spot is read before it moves to Accept, so Interrupt_CLOSE can put it back.
    MW_ReadMouse(&g_interruptMouseX, &g_interruptMouseY, &buttons);
    MoveMouseToControl(&VORTEX_InterruptAccept->Head);
    FlushEvents(-2);
    if (GameState.DebugLogsOn) WriteFlcLog("Returned from Advisor Interrupt\n", 0);
    ADV_InterruptWindowOpen = 1;
    if (MAP_MapZone) SetHotSpotState(MAP_MapZone, CS_HIDDEN);
}

// Undoes RunInterruptWindow: it stops the voice, frees the clip window, restores the clock state,
// frees the pointer across the whole 640x480 screen at its old spot, stops the call button's
// blink, shows its help and shows the map zone again.
void Interrupt_CLOSE(TWindow*)
{
    StopSample(&ADV_Voice, 0);
    ClearSampleHandle(&ADV_Voice);
    if (g_clipWindow) {
        CloseWindow(g_clipWindow);
        FreeWindow(g_clipWindow);
        g_clipWindow = nullptr;
    }
    CloseGestureFlic();
    SetClockRunning(g_interruptClockWasRunning);
    MW_SetMouseLimits(0, 0, 639, 479);
    MoveMouseTo(g_interruptMouseX, g_interruptMouseY);
    if (g_interruptSlot >= 0) {
        StopCallBlink(g_interruptSlot);
        if (TPushButton* b = AdvisorCallButton(g_interruptSlot))
            if (b->Text.Text) ShowStatusText(1, b->Text.Text, 20);
    }
    // Only the chief of staff's window may reopen the host panel, and only when this window did
    // not shut it.
    if (g_interruptSlot == POST_CHIEF_OF_STAFF && !g_hostClosedForInterrupt) Interrupt_REOPEN();
    ADV_InterruptWindowOpen = 0;
    if (MAP_MapZone) SetHotSpotState(MAP_MapZone, CS_INVISIBLE);
}

void Interrupt_REOPEN()
{
    // Reopens the host panel on the vortex screen (code 100) when it is shut, its corner exists
    // and the interrupt did not close it.
    if (!g_hostClosedForInterrupt && VORTEX_VirtualHostCorner && GameState.ScreenCode == 100 && !VirtualHostOpen)
        OpenVortexHostPanel();
}

void CloseAdvisorInterruptWindow()
{
    // Closes the window only when it is marked open; the flag is cleared either way.
    if (ADV_InterruptWindowOpen && VORTEX_InterruptWindow) CloseWindow(VORTEX_InterruptWindow);
    ADV_InterruptWindowOpen = 0;
}

static void HighlightCallButton(int16_t slot)
{
    if (TPushButton* b = AdvisorCallButton(slot)) {
        // Shows the call button as selected under hover, along with its help text.
        SetHoverControl(&b->Head, CS_SELECTED, CS_HOVER);
        if (b->Text.Text) ShowStatusText(1, b->Text.Text, 20);
    }
}

// Accept marks the interrupt accepted and raises influence (50 becomes 52.5). When a 1..100 draw
// exceeds Leadership, it also raises leadership by a smaller step: 80 becomes 80 × 1.002 = 80.16.
// It then selects the named country, asks for an immediate greeting and opens the advisors' sector
// through the port hook.
void Interrupt_ACCEPT(TControl*)
{
    const int16_t slot = g_interruptSlot;
    if (slot < 0) return;
    TAdvisorProfile* p = ADV_Cabinet[slot];
    ADV_InterruptAccepted = 1;
    CloseWindow(VORTEX_InterruptWindow);
    SetButtonState(VORTEX_InterruptDecline, CS_HIDDEN);
    g_hostClosedForInterrupt = 0;
    SetAdvisorStanding(p, STANDING_INFLUENCE, p->Influence * (1.0f + 0.1f * (1.0f - p->Influence / 100.0f)), 1);
    int16_t draw = RandomRange(1, 100);
    if (draw > int(p->Leadership))
        SetAdvisorStanding(p, STANDING_LEADERSHIP, p->Leadership * (1.0f + 0.01f * (1.0f - p->Leadership / 100.0f)), 1);
    HighlightCallButton(slot);
    StopCallBlink(slot);
    // The country the window named (the game took the newest item's).
    if (g_interruptCountry >= 0 && g_interruptCountry < NUM_COUNTRIES) SelectCountry(g_interruptCountry);
    ADV_GreetOnOpen = 1;
    CallHook(ADV_Port.OpenAdvisorsSector);
}

// Decline may make the advisor more ambitious, with a draw at or under Ego/6 as a percentage (Ego
// 3 gives 50, and Ambition 3 becomes 3.15). He loses influence, more when it is high: 50 becomes
// 50 × 0.95 = 47.5. The call selection is cleared while the button is still highlighted.
void Interrupt_DECLINE(TControl*)
{
    const int16_t slot = g_interruptSlot;
    if (slot < 0) return;
    TAdvisorProfile* p = ADV_Cabinet[slot];
    // Left clear, so a later opening does not take the accepted path that hides the jump bar.
    ADV_InterruptAccepted = 0;
    CloseWindow(VORTEX_InterruptWindow);
    SetButtonState(VORTEX_InterruptAccept, CS_HIDDEN);
    g_hostClosedForInterrupt = 0;
    int16_t draw = RandomRange(1, 100);
    if (draw <= int(p->Ego / 6.0f * 100.0f))
        SetAdvisorTrait(p, TRAIT_AMBITION, p->Ambition * (1.0f + 0.1f * (1.0f - p->Ambition / 6.0f)), 1);
    SetAdvisorStanding(p, STANDING_INFLUENCE, p->Influence * (1.0f - 0.1f * p->Influence / 100.0f), 1);
    if (TRadioGroup* g = CallGroup()) SetRadioSelection(g, nullptr);
    HighlightCallButton(slot);
}
