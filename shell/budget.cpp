// The U.S. budget figures a saved world carries.
#include "shell/budget.h"

double BUDGET_Inputs[3];
double BudgetLevers[LEVER_COUNT];
double BUDGET_OpeningCopy[LEVER_COUNT];
double EnactedBudget[LEVER_COUNT + 1];
double BUDGET_ProjGrowth = 0, BUDGET_ProjPopularity = 0, BUDGET_CorporateFactor = 0, BUDGET_TariffFactor = 0;
TBudgetIncome BUDGET_Income{};
double MonthlyPopularityDrift = 0, MonthlyGrowthDrift = 0, CorporateTaxBase = 0, TariffTaxBase = 0,
       CorporateBaseDrift = 0, TariffBaseDrift = 0;

void ClearBudgetProjection()
{
    BUDGET_ProjGrowth = BUDGET_ProjPopularity = BUDGET_CorporateFactor = BUDGET_TariffFactor = 0;
    BUDGET_Income = TBudgetIncome{};
    MonthlyPopularityDrift = MonthlyGrowthDrift = CorporateTaxBase = TariffTaxBase = 0;
    CorporateBaseDrift = TariffBaseDrift = 0;
}
