// The foreign aid and action command box: the Foreign Aid window's five aid
// spins, Undo and Send, the five category buttons, and the actions dialog with
// its list, amount spin, Exit, Commit and Get Advice. The maps sector's
// builder creates the two windows and their controls and registers these
// routines on them.
#pragma once
#include <cstdint>

struct TWindow;
struct TRadioGroup;
struct TSpinArrows;
struct TControl;
struct TScreen;

// Aid kinds (TAidKind) in the order of the aid spins: humanitarian, economic,
// intelligence, military, nuclear (AID_ of shell/records.h).
constexpr int AIDBOX_KINDS = 5;
extern const char* const AID_KIND_NAMES[AIDBOX_KINDS];     // "Humanitarian" ..
extern const char* const AID_KIND_TITLES[AIDBOX_KINDS];    // "Humanitarian Aid" ..
// The line of CUR_USBudget that pays for each kind.
extern const int AID_BUDGET_LINE[AIDBOX_KINDS];

// Action categories (TActionCategory) and their list sizes.
enum { ACTCAT_SOCIAL, ACTCAT_ECONOMIC, ACTCAT_POLITICAL, ACTCAT_MILITARY, ACTCAT_NUCLEAR, ACTCAT_COUNT };
extern const int ACTCAT_Size[ACTCAT_COUNT];  // 7, 5, 5, 4, 3
extern const int ACTCAT_First[ACTCAT_COUNT]; // list position of each category's first entry

// The windows and controls (made by the maps sector's builder).
extern TWindow* AIDBOX_AidWindow;
extern TWindow* AIDBOX_ActionDialog;
extern TRadioGroup* AIDBOX_ActionList;
extern TSpinArrows* AIDBOX_AmountSpin;
extern TControl* AIDBOX_ExitButton;
extern TControl* AIDBOX_CommitButton;
extern TControl* AIDBOX_AdviceButton;
extern TControl* AIDBOX_CategoryButtons[ACTCAT_COUNT];
extern TControl* AIDBOX_UndoButton;
extern TControl* AIDBOX_SendButton;
extern TSpinArrows* AIDBOX_AidSpins[AIDBOX_KINDS];

extern int32_t AIDBOX_Category;
// ReturnToActionBox (set when the advisors are consulted from here): shell/sectorscreens.h.
// The actions dialog's panel is drawn (ActionPanelShown) and an explanation
// is shown (ActionAdviceShown): sectors/sectorservices.h.
extern uint8_t AIDBOX_ClockWasRunning;
extern int16_t MissilesAvailable; // the U.S. warheads (MissilesToLaunch is NukeWarheadsChosen)
extern int32_t AIDBOX_Amount, AIDBOX_AmountMax;
// The U.S. espionage amount when Commit Espionage was chosen: a commit that
// leaves it so orders nothing.
extern int32_t AIDBOX_EspionageBefore;
// Dollars in one aid unit (amounts are whole millions).
extern double AIDBOX_UnitDollars;
extern int32_t AIDBOX_Step, AIDBOX_RepeatMs, AIDBOX_Repeats;
extern int16_t AIDBOX_SortedAmounts[15], AIDBOX_SortedPowers[15];
extern int16_t AIDBOX_USRow;
extern double AIDBOX_Remaining;
extern uint8_t AIDBOX_ChartDirty;

// Makes the two windows and their controls, once, on the maps sector's
// screen (its builder calls it); frees them again.
void BuildCommandBox(TScreen* screen);
void FreeCommandBox(TScreen* screen);
// The aid window's draw and close steps, and the hover on an aid spin that
// shows the aid budget window of its kind.
void AidWindow_OPEN();
// The status text of the budget label.
void AidBudget_HELP();
void AidWindow_CLOSE(TWindow* w);
void AidSpin_HOVER();
// The send button's status text: "Send Aid Package to" the selected country.
void AidSend_HELP();

// Is the control one of the five aid spins, or one of the action choices?
bool IsAidSpin(const TControl* c);
bool IsActionChoice(const TControl* c);

// The callbacks the maps sector's builder registers.
void AidSpin_PRESS();
void AidSpin_UP();
void AidSpin_DOWN();
void AidSpin_RELEASE();
void AidBox_UNDO(TControl* c);
void AidBox_SEND(TControl* c);
void AidBox_SOCIAL(TControl* c);
void AidBox_ECONOMIC(TControl* c);
void AidBox_POLITICAL(TControl* c);
void AidBox_MILITARY(TControl* c);
void AidBox_NUCLEAR(TControl* c);
void ActionList_HOVER();
void ActionList_CLICK(TControl* c);
void ActionDialog_OPEN();
void ActionDialog_CLOSE(TWindow* w);
void EspionageSpin_PRESS();
void EspionageSpin_UP();
void EspionageSpin_DOWN();
void EspionageSpin_RELEASE();
void ActionDialog_ADVICE(TControl* c);
void ActionDialog_EXIT(TControl* c);
void ActionDialog_COMMIT(TControl* c);
// 1 when the text begins with a vowel (A, E, I, O, U, either case).
int16_t StartsWithVowel(const char* text);
// The step of a held spin after n repeats (paced as the box paces them).
int32_t AidSpinStepAfter(int32_t step, int32_t repeats);
// The answer to an action aimed at the U.S. itself.
void ShowOwnCountryRebuke();
