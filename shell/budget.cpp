// The U.S. budget figures a saved world carries.
#include "shell/budget.h"

double BUDGET_ProjectionBase[3];
double BudgetLevers[LEVER_COUNT];
double BUDGET_OpeningCopy[LEVER_COUNT];
double EnactedBudget[LEVER_COUNT + 1];
double BUDGET_Projection[BUDGET_PROJECTION_FIGURES];
double BUDGET_MonthlyFigures[BUDGET_MONTHLY_FIGURES];
