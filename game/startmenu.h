// The start menu with the three game modes, the level access window of the
// Gambit, and StartNewWorld, which turns the installed scenario 0 into a
// fresh world and leads into the hub.
#pragma once
#include <cstdint>

struct TControl;
struct TPushButton;
struct TWindow;
struct TRleImage;

enum : uint8_t { MODE_SIMULATOR = 1, MODE_CABINET_WARS = 2, MODE_GAMBIT = 3 };

extern TPushButton* START_Buttons[5]; // Gambit, Cabinet Wars, Simulator, Load, Exit
extern TWindow* START_LevelWindow;
extern TPushButton* START_LevelButtons[3];
extern const char* const START_Labels[5];

void BuildStartMenu();
// The login window's after-close: the start menu on show.
void ShowStartMenu();
void ReturnToStartMenu();
void DrawStartMenuButtons();

void NewGambit_CLICK(TControl* c);
void NewCabinetWars_CLICK(TControl* c);
void NewPresidentialSimulator_CLICK(TControl* c);
void StartLoadWorld_CLICK(TControl* c);
void StartExit_CLICK(TControl* c);
void LevelAccess_DRAW();
void LevelOne_CLICK(TControl* c);
void LevelTwo_CLICK(TControl* c);
void LevelThree_CLICK(TControl* c);

// Opening figures of a new world (step 13): Quality of Life of one country
// and the LER bounds of an ideology letter (false: the scenario's LER stays).
double OpeningQualityOfLife(double perCapitaIncome, double ethic, double ambition, double policeLevel);
bool OpeningLerBounds(char ideology, int16_t* lo, int16_t* hi);
// CUR_USSummary and the budget projection bases from the U.S. records.
void RefreshUSSummaryFromCurrent();

// False, with the player told on screen, when the new world could not be
// written (the menu it was started from stays).
bool StartNewWorld();
// Whether the last new world played the entry film (for the debug trace and tests).
extern uint8_t START_EntryFilmPlayed;
