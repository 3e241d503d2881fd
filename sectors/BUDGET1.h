// The U.S. budget: the projection of next year's economy from the levers
// against the lines in force, the monthly adjustment that moves the U.S.
// economy and popularity, and the budget screen with its eight levers and two
// pie charts.
#pragma once
#include <cstdint>

#include "shell/budget.h"

// The projection: reads BudgetLevers, EnactedBudget, BUDGET_Inputs and the
// previous results; writes the results (shell/budget.h). Rounds the tariff
// lever and the enacted tariff to whole thousandths.
void ProjectBudgetEconomy();
// The month's step of the U.S. economy, the national debt and popularity.
void MonthlyAdjustments();

// ---- the budget screen ------------------------------------------------------------

// The eight levers in screen order; BUDGET_LeverSlot gives the BudgetLevers
// slot each edits (investment and foreign trade places).
enum TBudgetLever : int {
    BL_PERSONAL_TAX, BL_CORPORATE_TAX, BL_SALES_TAX, BL_TARIFF, BL_DEFENSE, BL_SOCIAL, BL_INVESTMENT, BL_FOREIGN,
    BUDGET_LEVER_COUNT
};
extern const int BUDGET_LeverSlot[BUDGET_LEVER_COUNT];

// One slice of a pie: a value (billions) and its colour.
struct TPieEntry {
    double Value;
    int16_t Colour;
};
extern TPieEntry BUDGET_IncomePie[4];
extern TPieEntry BUDGET_SpendingPie[4];

struct TSpinArrows;
struct TPushButton;
struct TRect16;
// The ten places whose background is saved at opening: the lever values 0-7,
// the totals 8, the growth and popularity panel 9.
extern const TRect16 BUDGET_ChartAreas[10];
struct TControl;
extern TSpinArrows* BUDGET_LeverSpins[BUDGET_LEVER_COUNT];
extern TPushButton* BUDGET_ResetButtons[BUDGET_LEVER_COUNT];

void BuildBudgetButtons();
void BudgetScreenOpen();
void BudgetScreen_CLOSE();
void BudgetRedraw();
// The growth and popularity panel's four figures in percent, as drawn: current
// growth, projected growth (a year's monthly steps on top of the projection),
// current popularity, projected popularity.
void BudgetPanelFigures(double figures[4]);
// The income pie: a negative income is spread over the others in proportion.
void FoldIncomePie(const double billions[4], TPieEntry pie[4]);
void DrawPieChart(int16_t radius, int16_t cx, int16_t cy, int16_t count, TPieEntry* entries);
// The lever's value after the toolkit moved it: kept in its range.
void ClampBudgetLever(TBudgetLever lever);
// Whether a lever differs from its value at opening, in the lever's own unit
// (thousandths of a tax rate, whole dollars of spending).
bool BudgetLeverChanged(TBudgetLever lever);
void BudgetLever_CHANGE(TBudgetLever lever);
void BudgetLever_RESET(TControl* c);
