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
// The projection's inputs, set before every projection.
enum { BUDGET_BASE_GNP, BUDGET_BASE_GROWTH, BUDGET_BASE_POPULARITY };
extern double BUDGET_ProjectionBase[3];
extern double BudgetLevers[LEVER_COUNT];
// The lever values taken when the budget screen last opened (by slot); the
// year end takes last year's lines from it.
extern double BUDGET_OpeningCopy[LEVER_COUNT];
extern double EnactedBudget[LEVER_COUNT + 1];
// The projection's results, kept between projections and saved with the
// world: projected popularity (a fraction), the corporate and tariff
// factors, total spending, the deficit, total income and the income of each
// tax, and projected GNP growth.
enum {
    BUDGET_PROJ_POPULARITY, BUDGET_PROJ_CORPORATE_FACTOR, BUDGET_PROJ_SPENDING, BUDGET_PROJ_TARIFF_FACTOR,
    BUDGET_PROJ_DEFICIT, BUDGET_PROJ_INCOME, BUDGET_PROJ_INCOME_PERSONAL, BUDGET_PROJ_INCOME_CORPORATE,
    BUDGET_PROJ_INCOME_SALES, BUDGET_PROJ_GROWTH, BUDGET_PROJ_INCOME_TARIFF, BUDGET_PROJECTION_FIGURES
};
// The monthly adjustment's figures: the popularity and growth drifts, the
// corporate and tariff tax bases and their drifts.
enum {
    BUDGET_POPULARITY_DRIFT, BUDGET_GROWTH_DRIFT, BUDGET_CORPORATE_BASE, BUDGET_TARIFF_BASE,
    BUDGET_CORPORATE_BASE_DRIFT, BUDGET_TARIFF_BASE_DRIFT, BUDGET_MONTHLY_FIGURES
};
extern double BUDGET_Projection[BUDGET_PROJECTION_FIGURES];
extern double BUDGET_MonthlyFigures[BUDGET_MONTHLY_FIGURES];
