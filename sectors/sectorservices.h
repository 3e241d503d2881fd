// What the shell calls and reads in the sector screens: the start-up
// builders, the budget figures saved with a world, the calendar's hooks and
// the map feedback of the main loop. Declared with their final forms; until
// the sector screens are built they draw and change nothing.
#pragma once
#include <cstdint>

// ---- start-up builders ----------------------------------------------------------
void BuildVortexButtons();
void BuildMapSectorButtons();
void BuildFactbookButtons();
void BuildBudgetButtons();
void BuildWarRoomButtons();

// ---- budget figures (saved as the 45 float64 values of misc.x) --------------------
// Lever order: personal tax, corporate tax, sales tax, tariff, defense, social,
// foreign, investment.
enum { LEVER_PERSONAL, LEVER_CORPORATE, LEVER_SALES, LEVER_TARIFF, LEVER_DEFENSE, LEVER_SOCIAL,
       LEVER_FOREIGN, LEVER_INVESTMENT, LEVER_COUNT };
constexpr int ENACTED_DEBT = 8; // EnactedBudget: the eight lines, then the national debt
extern double BUDGET_ProjectionBase[3]; // base GNP, base GNP growth, base popularity
extern double BudgetLevers[LEVER_COUNT];
extern double BudgetReference[LEVER_COUNT];
extern double EnactedBudget[LEVER_COUNT + 1];
// The budget screen's projection work area and its monthly figures, as misc.x
// carries them (the projected deficit, total income and GNP growth among them).
constexpr int BUDGET_PROJECTION_FIGURES = 11;
constexpr int BUDGET_MONTHLY_FIGURES = 6;
extern double BUDGET_Projection[BUDGET_PROJECTION_FIGURES];
extern double BUDGET_MonthlyFigures[BUDGET_MONTHLY_FIGURES];
extern int16_t DecoyCheckLimit;

// ---- calendar hooks -----------------------------------------------------------------
void EndOfYearWarning();
void MonthlyAdjustments();
void DrawGameDate(int16_t clear);

// ---- map feedback of the main loop ---------------------------------------------
struct TMapRect {
    int16_t Left, Top, Right, Bottom;
};
extern TMapRect MapRect;
extern uint8_t MAP_CountryColour[174];
extern uint8_t MAP_FilterShown;
extern uint8_t MAP_FilterPanelOpen;
extern void* MAP_HoverArea;
extern void* MAP_SelectedArea;
extern char MAP_TitleText[80];
int16_t IsMapScreen();
int16_t CountryAtPoint(int16_t x, int16_t y);
void FormatCountryTitle(int16_t country);
int16_t PaintCountry(int16_t country, int16_t colour);
void* SaveCountryArea(int16_t country);
void RestoreCountryArea(int16_t country, void* block);
void ShowMapMode(int16_t mode);
void BuildCity(int16_t changes);

// The Foreign Aid/Action command box and the Event Vortex host panel.
extern uint8_t MAP_CommandBoxOpen;
extern uint8_t MAP_ActionPanelOpen;
extern uint8_t MAP_AidBudgetOpen;
extern uint8_t MAP_AidChanged;
extern uint8_t MAP_ActionAdviceShown;
extern uint8_t VORTEX_HostPanelOpen;
struct THotSpot;
extern THotSpot* VORTEX_HostZone; // 90 x 120 at (0, 407)
void OpenCommandBox();
void CloseCommandBox();
void CloseAidBudgetWindow();
void ShowActionAdvice(int16_t item);
void OpenVortexHostPanel();
void CloseVortexHostPanel();
// Main loop services: the Vortex's blinking labels and its ambient sounds.
void ServiceVortexLabels();
void ServiceVortexAmbience();

// The war room's troop display (on, and its second kind) and its caption.
extern uint8_t WARROOM_TroopDisplay;
extern uint8_t WARROOM_TroopDisplayKind2;
extern char WARROOM_TroopCaption[80];
