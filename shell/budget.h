// The U.S. budget as world data: the eight levers, the enacted lines with
// the national debt, and the projection's work area and monthly figures,
// as misc.x of a saved world carries them (45 float64 values).
#pragma once
#include <cstdint>

// Lever order: personal tax, corporate tax, sales tax, tariff, defense, social,
// foreign, investment.
enum { LEVER_PERSONAL, LEVER_CORPORATE, LEVER_SALES, LEVER_TARIFF, LEVER_DEFENSE, LEVER_SOCIAL,
       LEVER_FOREIGN, LEVER_INVESTMENT, LEVER_COUNT };
constexpr int ENACTED_DEBT = 8; // EnactedBudget: the eight lines, then the national debt
// The projection's inputs, set before every projection (the base figures of a
// saved world): U.S. GNP in dollars, GNP growth, popularity as a fraction.
enum { BUDGET_BASE_GNP, BUDGET_BASE_GROWTH, BUDGET_BASE_POPULARITY };
extern double BUDGET_Inputs[3];
extern double BudgetLevers[LEVER_COUNT];
// The lever values taken when the budget screen last opened (by slot); the
// year end takes last year's lines from it.
extern double BUDGET_OpeningCopy[LEVER_COUNT];
extern double EnactedBudget[LEVER_COUNT + 1];
// The projection's results, kept between projections (each pass starts from
// the last) and saved with the world: projected GNP growth, projected
// popularity (a fraction), the corporate and tariff factors, and the money.
extern double BUDGET_ProjGrowth;
extern double BUDGET_ProjPopularity;
extern double BUDGET_CorporateFactor;
extern double BUDGET_TariffFactor;
struct TBudgetIncome {
    double Personal, Corporate, Sales, Tariff; // income by tax
    double Total, Spending, Deficit;           // the deficit is income - spending
};
extern TBudgetIncome BUDGET_Income;
// The monthly adjustment's figures: the popularity drift (points a month),
// the growth drift (growth rate a month), the corporate and tariff tax bases
// and their drifts (the year end sets the four drifts).
extern double MonthlyPopularityDrift;
extern double MonthlyGrowthDrift;
extern double CorporateTaxBase;
extern double TariffTaxBase;
extern double CorporateBaseDrift;
extern double TariffBaseDrift;
// The levers' limits: a tax rate within 0..0.999, a spending line within
// 0..99,999 billion dollars.
constexpr double BUDGET_TAX_MAX = 0.999;
constexpr double BUDGET_SPENDING_MAX = 99999000000000.0;
// The year end keeps the drifts it sets within these. A popularity drift of
// 10000 points a month, against a popularity above 45, is a month's change
// of at most (10000 + 11.5) x 100 / 45 = 22248 percent, within 16 bits; any
// larger already takes popularity past 0 or 100. A growth drift is used
// within 0.01 a month and a tax base within 0.05..0.15, so a drift beyond 1
// does no more than 1 does.
constexpr double BUDGET_POPULARITY_DRIFT_MAX = 10000.0;
constexpr double BUDGET_RATE_DRIFT_MAX = 1.0;
// Clears the projection's results and the monthly figures.
void ClearBudgetProjection();
