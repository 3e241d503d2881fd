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
constexpr double BUDGET_TAX_BASE_MIN = 0.05;
constexpr double BUDGET_TAX_BASE_MAX = 0.15;
// The ranges of the figures the projection works out, each what a long game
// reaches at its extremes, with room to spare; every one is held within its
// range as it is worked out, so that a deep debt's interest, an enacted line
// near the formula's singular points (investment at 172.5 billion, social
// near 0) or a figure fed back from the pass before cannot run it away.
// The GNP base: the U.S. GNP of 1993, 6.3e12 dollars, grown by the year
// end's largest growth (19 %) every year of the 113 the clock runs, is
// 2.2e21 dollars.
constexpr double BUDGET_GNP_MAX = 1.0e24;
// Current growth as the country records keep it.
constexpr double BUDGET_GROWTH_MAX = 100.0;
// Projected growth: an economy loses at most all of itself in a year; every
// lever at its extreme and the largest surplus give at most 2.5, and the
// tariff's popularity term already ends at 3.
constexpr double BUDGET_PROJ_GROWTH_MIN = -1.0;
constexpr double BUDGET_PROJ_GROWTH_MAX = 3.0;
// Projected popularity (a fraction): the year end's drift, a twelfth of its
// distance from popularity (0..1), is held to BUDGET_POPULARITY_DRIFT_MAX,
// so a projection beyond 10000 x 12 / 100 + 1 = 1201 moves nothing more.
constexpr double BUDGET_PROJ_POPULARITY_MAX = 1201.0;
// The corporate and tariff factors: each lever's term at its extreme, with
// a tax base of 0.15, gives at most 2.4 (the tariff cut to 0 from 0.999).
constexpr double BUDGET_FACTOR_MAX = 3.0;
// Dollars of income, by tax and in all, and the deficit: the income base
// (1 + growth) x GNP is at most 4e24, the personal and sales taxes take at
// most 0.833 of it each and the corporate and tariff taxes 3 times it each:
// 3e25 in all.
constexpr double BUDGET_MONEY_MAX = 1.0e26;
// The national debt: a month adds at most BUDGET_MONEY_MAX / 12, over the
// 1356 months of the clock 1.1e28.
constexpr double BUDGET_DEBT_MAX = 1.0e29;
// v within lo..hi; a value that is no number becomes the one nearest 0.
double HoldWithin(double v, double lo, double hi);
// Holds the figures the economy works out (the projection's inputs and
// results, the drifts and the national debt) within their ranges.
void HoldBudgetFigures();
// Clears the projection's results and the monthly figures.
void ClearBudgetProjection();
