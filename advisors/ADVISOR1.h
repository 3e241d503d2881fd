// The advisors' office (screen 701): the advisor in his room greets the
// President, gestures and speaks, and offers a six-button menu by why he is
// consulted; the staff report panel, the status panel, the public
// accusation's confirmation and the interrupt window on the map and vortex
// screens. Also the office's hot spots and country suggestions.
#pragma once
#include <cstdint>
#include <string>

#include "shell/cabinet.h"

struct TControl;
struct TPushButton;
struct TRadioGroup;
struct TScreen;
struct TScrollBar;
struct TTextPane;
struct THotSpot;
struct TWindow;
struct TFlic;

constexpr int32_t SCREEN_ADVISORS_OFFICE = 701;
constexpr int ADV_MENU_BUTTONS = 6;

// ---- the office's controls -------------------------------------------------------------
extern int32_t ADV_ScreenIndex; // ADV_Screen's place on the screen stack
extern TPushButton* ADV_PictureButton;
extern TWindow* ADV_MenuWindow;
extern TPushButton* ADV_MenuButtons[ADV_MENU_BUTTONS];
extern char ADV_MenuLabels[ADV_MENU_BUTTONS][40];
extern TPushButton* ADV_StaffReportButton;
extern TWindow* ADV_StaffReportWindow;
extern TScrollBar* ADV_StaffReportScroll;
extern TTextPane* ADV_StaffReportPane;
extern TWindow* ADV_HotSpotWindow;
extern TPushButton* ADV_HotSpotCancel;
extern TPushButton* ADV_HotSpotDoIt;
extern TPushButton* ADV_HotSpotAdvice;
extern TRadioGroup* ADV_ActionChoice; // "Select Conservative/Aggressive Action", hidden
extern TPushButton* ADV_IntrusionHotSpot;
// The interrupt window and its two buttons are the sector screens' own
// (VORTEX_InterruptWindow, sectors/sectorbar.h).

// ---- the office's state -----------------------------------------------------------------
extern int32_t ADV_MenuMode;
extern uint8_t ADV_Greeted;
extern uint8_t ADV_GreetOnOpen;
extern uint8_t ADV_AnswerInterrupt;
extern uint8_t ADV_InterruptAccepted;
// The return from an intrusion into the advisor's computer is pending: the
// intrusion's flag, kept here because the office's opening reads it.
extern uint8_t INTRUDE_Returning;
// Closing the office makes the advisor's first item that is not overdue
// his current one, unless an accusation has just cleared this (it is set
// again at every closing).
extern uint8_t ADV_RefreshCurrentItem;
// The size of the advisor's picture (his fade clip), for the Top Secret mode.
extern int16_t ADV_PictureWidth, ADV_PictureHeight;
extern TFlic* ADV_SecretaryFlic;
extern TFlic* ADV_ComputerFlic;

extern const char* const ADV_StatusPostTitles[CABINET_POSTS];
extern const uint8_t ADV_PostIntroVoice[CABINET_POSTS];

void CreateAdvisorScreenObjects();
// The office's buttons let go of the shared image table (shut-down).
void ReleaseAdvisorImages();
void AdvisorCallButton_CLICK(TControl* button);
void AdvisorScreenOpen();
void AdvisorScreen_CLOSE(int16_t keep);
// The Country Locator chose a country on the office's screen: its title
// line, or in a consultation on an action the country and the action.
void AdvisorsLocate();
void SetAdvisorMenu(int32_t mode);
// The Top Secret menu is the full one (evidence, accusation, the discipline
// on button 4) once the traitor game's alarm has gone off in this world:
// the saved flag, not whether this run has drawn the alarm bar.
bool TopSecretMenuIsFull();
void GreetPresident();
void AdvisorMenu_DRAW();
void HardData();
void StaffReport_GENERATE(TWindow* w);
void StaffReport_CLOSE(TWindow* w);
void AdvisorScroll_ARROWS();
void AdvisorScroll_PAGE();
void AdvisorScreen_STAFFREPORT();
void AdvisorScreen_STATUS();
void PublicAccusation();
void Interrupt_CLOSE(TWindow* w);
void Interrupt_REOPEN();
void Interrupt_ACCEPT(TControl* button);
void Interrupt_DECLINE(TControl* button);
void CloseAdvisorInterruptWindow();
// DrawStatusBar (x, bottom, height, width, fraction, colour).
void DrawStatusBar(int x, int bottom, int height, int width, double fraction, int colour);
// The words the office's interrupt window opens with, for n agenda items of
// which some are overdue.
const char* InterruptRequestText(int16_t items, int16_t overdue);
// The cursor of the office under the pointer: 5 over the advisor before he
// greets, 6 over the intrusion hot spot, else 0.
int OfficeCursorFor(const TControl* control);

// ---- hot spots and country suggestions --------------------------------------------------
extern int32_t ADV_ConcernIndex;
extern uint8_t ADV_SuggestionCache[174];
extern uint8_t ADV_SuggestionRecipient[174];
extern int32_t ADV_Suggestion;
extern uint8_t ADV_SuggestionGiven;
extern uint8_t ADV_SuggestionCommitted;
struct THotSpotConcern {
    int32_t Country;
    int32_t Kind;
    uint8_t Urgency;
};
extern THotSpotConcern ADV_HotSpot;
extern uint8_t ADV_DoItAction;
extern const char* const ADV_AID_ADVICE_KINDS[5];
extern const char* const ADV_ConcernTitles[11];
extern const uint8_t ADV_ConcernPost[11];
extern const int16_t ADV_HotSpotHeights[11];
// The hot spot advice file of a concern kind (under "hotspots\").
extern const char* const ADV_HotSpotFiles[11];

void AdvisorScreen_HOTSPOTS();
void HotSpots(TAdvisorProfile* profile, int32_t kind, int32_t country, uint8_t urgency);
// A hot spot's advice file as its window shows it: the line count and width
// its first line gives (held to the window's 27 lines of 67 characters) and
// the lines read.
constexpr int HOTSPOT_ADVICE_LINES = 27;
struct THotSpotText {
    int LineCount = 0, Width = 0, Read = 0;
    std::string Lines[HOTSPOT_ADVICE_LINES];
};
// False when the kind is not 0..10 or its file does not open.
bool ReadHotSpotAdvice(int32_t kind, THotSpotText* out);
void HotSpotAdvice(int32_t kind);
void HotSpotAdvice_CLICK(TControl* button);
void CountrySuggestion();
void AdvisorScreen_DORECOMMENDED();
// The office's panel window: "Do It", "Cancel", closing whichever is open.
void ExecuteRecommendedAction(TControl* button);
void AdvisorPanel_CANCEL(TControl* button);
void CloseAdvisorPanel();
// The per-visit state the opening and closing reset.
void ResetVisitState();
// Remembered while a panel is up: the clock and the pointer.
void RememberClockAndPointer();
