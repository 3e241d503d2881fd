// The game-over menu (screen 1000) that ends every presidency, and the
// Presidential Profile: the presidency's start values beside today's.
#pragma once
#include <cstdint>

#include "sectors/sectorbar.h" // PeaceLevelName

struct TControl;
struct TPushButton;
struct TWindow;

extern TPushButton* GAMEOVER_Buttons[5];
extern TWindow* GAMEOVER_ProfileWindow;
extern TWindow* GAMEOVER_NewWorldWindow;
extern TPushButton* GAMEOVER_ProfileClose;
extern TPushButton* GAMEOVER_ModeButtons[3];
extern TPushButton* GAMEOVER_NewWorldClose;

// The end text of a reason, lines separated by '\n' where the table breaks
// them (wrapped further when drawn).
void GameOverText(int32_t reason, const char* player, char* out, int size);
// ceil(GameSeconds / 31449600 x 0.25).
double ProfileTerms(int64_t gameSeconds);

// One row of the Presidential Profile: its label, its y, the start and the
// now column as drawn (Now empty for a row without one).
struct TProfileRow {
    const char* Label;
    int16_t Y;
    char Start[40];
    char Now[40];
};
constexpr int PROFILE_ROWS = 8;
// The profile's rows for the world in play; reads the U.S. records (stops
// with "NIMBRA:MAIN(0)" when they cannot be read).
void ProfileFigures(TProfileRow rows[PROFILE_ROWS]);

void BuildSystemMenu();
void ShowGameOver();
void ReturnToGameOverMenu();
void ShowGameOverMenuAgain(TControl* c);
void ShowPresidentialProfile(TControl* c);
void ProfileClose_CLICK(TControl* c);
void GameOverAutoSave_CLICK(TControl* c);
void LoadNewWorld_CLICK(TControl* c);
void GameOverGambit_CLICK(TControl* c);
void GameOverCabinetWars_CLICK(TControl* c);
void GameOverSimulator_CLICK(TControl* c);
void GameOverLoad_CLICK(TControl* c);
void GameOverExit_CLICK(TControl* c);
