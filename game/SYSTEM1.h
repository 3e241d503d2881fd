// The system sector: its menu, the saved-world slot pages (shared with the
// start menu and the game-over menu) and the Simulation Options.
#pragma once
#include <cstdint>

struct TControl;
struct TPushButton;
struct TWindow;
struct TRadioGroup;
struct TControlList;
struct TTextEntry;

enum : int32_t {
    SCREEN_SYSTEM_MENU = 501,
    SCREEN_LOAD_WORLD = 502,
    SCREEN_SAVE_WORLD = 503,
    SCREEN_LOAD_SCENARIO = 504,
    SCREEN_SIM_OPTIONS = 505,
};
constexpr int SLOT_COUNT = 9;
constexpr int SLOT_TEXT_MAX = 40;
extern const char* const SLOT_EMPTY; // "< empty >"

extern void* SYSTEM_SavedArea;
extern int8_t SelectedGame;
extern char SYSTEM_SlotText[64];
extern uint8_t SYSTEM_LastLoadOK;
extern TPushButton* SYSTEM_MenuButtons[5];
extern TControlList* SYSTEM_SlotList;
extern TRadioGroup* SYSTEM_SlotGroup;
extern TPushButton* SYSTEM_SlotButtons[SLOT_COUNT];
extern TControlList* SYSTEM_OptionsList;
extern TPushButton* SYSTEM_OptionButtons[7];
extern char SYSTEM_OptionText[7][64];
extern TWindow* SYSTEM_SlotWindow;
extern TTextEntry* SYSTEM_SlotEntry;
extern TPushButton* SYSTEM_SlotAction;
extern TPushButton* SYSTEM_SlotCancel;
// The first line of the page's instruction file (read, not shown).
extern char SYSTEM_Instructions[251];

void BuildSystemSectorButtons();
// The Simulation Options' texts from the settings in force.
void BuildOptionTexts();
void SystemScreenOpen();
// The system screen drawn as its opening draws it (called with the cursor
// hidden); flic palette writes are left off.
void DrawSystemSector();
void SystemScreenClose();
void DrawSystemScreen();
void OpenSlotPage();
void FillSlotButtons();
// At start-up, after the stopped saves are settled: savegame.txt is made to
// name the world each slot holds. False when it needed mending and could
// not be written (the slot pages name the worlds all the same).
bool MendSlotDescriptions();
void SystemPage_BACK();
void FreeSystemSavedArea();
void SetSlotListState(int state);
void HideSlotList();

int16_t SaveWorldToSlot(int16_t slot);
int16_t LoadWorldFromSlot(int16_t slot);

void SlotButton_CLICK(TControl* c);
void SlotEntry_EDIT();
void SlotEntry_ACCEPT();
void SlotWindow_DRAW();
void SlotWindow_CLOSE(TWindow* w);
void SlotCancel_CLICK(TControl* c);
void SlotAction_CLICK(TControl* c);
void AutoSave_CLICK(TControl* c);
void LoadWorldMenu_CLICK(TControl* c);
void SaveWorldMenu_CLICK(TControl* c);
void SimOptions_CLICK(TControl* c);
void ExitGame_CLICK(TControl* c);

void ElectionsOption_CLICK(TControl* c);
void ClockOption_CLICK(TControl* c);
void DisastersOption_CLICK(TControl* c);
void AnimationsOption_CLICK(TControl* c);
void AutoPilotOption_CLICK(TControl* c);
void SoundsOption_CLICK(TControl* c);
void MusicOption_CLICK(TControl* c);
void DrawOptionStates();

void PlayOutroSequence();
