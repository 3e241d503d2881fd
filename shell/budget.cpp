// The U.S. budget figures a saved world carries.
#include "shell/budget.h"

#include <algorithm>
#include <cmath>

double BUDGET_Inputs[3];
double BudgetLevers[LEVER_COUNT];
double BUDGET_OpeningCopy[LEVER_COUNT];
double EnactedBudget[LEVER_COUNT + 1];
double BUDGET_ProjGrowth = 0, BUDGET_ProjPopularity = 0, BUDGET_CorporateFactor = 0, BUDGET_TariffFactor = 0;
TBudgetIncome BUDGET_Income{};
double MonthlyPopularityDrift = 0, MonthlyGrowthDrift = 0, CorporateTaxBase = 0, TariffTaxBase = 0,
       CorporateBaseDrift = 0, TariffBaseDrift = 0;

// Zeroes the projections, income and monthly drifts; the inputs, levers, opening copy and enacted
// budget are left as they are.
void ClearBudgetProjection()
{
    BUDGET_ProjGrowth = BUDGET_ProjPopularity = BUDGET_CorporateFactor = BUDGET_TariffFactor = 0;
    BUDGET_Income = TBudgetIncome{};
    MonthlyPopularityDrift = MonthlyGrowthDrift = CorporateTaxBase = TariffTaxBase = 0;
    CorporateBaseDrift = TariffBaseDrift = 0;
}

double HoldWithin(double v, double lo, double hi)
{
    // std::clamp passes a NaN through unchanged, so a NaN is first made zero and then held in
    // range like any other value.
    if (std::isnan(v)) v = 0.0;
    return std::clamp(v, lo, hi);
}

// Each figure is held in its own range on its own, so the income parts and their total are held
// separately and not recomputed from one another.
void HoldBudgetFigures()
{
    double* in = BUDGET_Inputs;
    in[BUDGET_BASE_GNP] = HoldWithin(in[BUDGET_BASE_GNP], 0.0, BUDGET_GNP_MAX);
    in[BUDGET_BASE_GROWTH] = HoldWithin(in[BUDGET_BASE_GROWTH], -BUDGET_GROWTH_MAX, BUDGET_GROWTH_MAX);
    in[BUDGET_BASE_POPULARITY] = HoldWithin(in[BUDGET_BASE_POPULARITY], 0.0, 1.0);
    BUDGET_ProjGrowth = HoldWithin(BUDGET_ProjGrowth, BUDGET_PROJ_GROWTH_MIN, BUDGET_PROJ_GROWTH_MAX);
    BUDGET_ProjPopularity =
        HoldWithin(BUDGET_ProjPopularity, -BUDGET_PROJ_POPULARITY_MAX, BUDGET_PROJ_POPULARITY_MAX);
    BUDGET_CorporateFactor = HoldWithin(BUDGET_CorporateFactor, -BUDGET_FACTOR_MAX, BUDGET_FACTOR_MAX);
    BUDGET_TariffFactor = HoldWithin(BUDGET_TariffFactor, -BUDGET_FACTOR_MAX, BUDGET_FACTOR_MAX);
    TBudgetIncome& m = BUDGET_Income;
    for (double* v : {&m.Personal, &m.Corporate, &m.Sales, &m.Tariff, &m.Total, &m.Deficit})
        *v = HoldWithin(*v, -BUDGET_MONEY_MAX, BUDGET_MONEY_MAX);
    m.Spending = HoldWithin(m.Spending, 0.0, 4 * BUDGET_SPENDING_MAX);
    // The debt is kept as zero or a negative amount, down to -BUDGET_DEBT_MAX.
    EnactedBudget[ENACTED_DEBT] = HoldWithin(EnactedBudget[ENACTED_DEBT], -BUDGET_DEBT_MAX, 0.0);
    MonthlyPopularityDrift =
        HoldWithin(MonthlyPopularityDrift, -BUDGET_POPULARITY_DRIFT_MAX, BUDGET_POPULARITY_DRIFT_MAX);
    for (double* v : {&MonthlyGrowthDrift, &CorporateBaseDrift, &TariffBaseDrift})
        *v = HoldWithin(*v, -BUDGET_RATE_DRIFT_MAX, BUDGET_RATE_DRIFT_MAX);
}
