// A new world's figures, each within the range a load holds it to, so that a
// world saved from them loads back unchanged: what the saved-world tests of
// the simulation and the system sector's slot tests both start from.
#pragma once
#include "shell/budget.h"
#include "shell/gamestate.h"
#include "sim/savedworld.h"

inline void SetLoadableFigures()
{
    GameState.Popularity = 50.0f;
    QualityOfLifeScale = 23134.4;
    for (double& v : BUDGET_Inputs) v = 0.0;
    for (double* lines : {BudgetLevers, EnactedBudget, BUDGET_OpeningCopy})
        for (int i = 0; i < LEVER_COUNT; ++i) lines[i] = i <= LEVER_TARIFF ? 0.04 : 1.0e11;
    EnactedBudget[ENACTED_DEBT] = -1.5e12;
    CorporateTaxBase = 0.107;
    TariffTaxBase = 0.084;
    PresidencyStart = TPresidencyStart{3.0f, 2.0f, 50.0f, 0.5f, 0.5, 0.5, 3.0f};
    DecoyCheckLimit = 0;
}
