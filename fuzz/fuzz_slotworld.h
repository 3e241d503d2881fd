// What the harnesses of saved worlds share: a small world saved into slot 3
// that loads back whole, the base their inputs replace files of.
#pragma once
#include "fuzz/fuzz_world.h"
#include "shell/budget.h"
#include "shell/gamestate.h"
#include "sim/QSTUFF.h"
#include "sim/savedworld.h"

namespace fuzz {
// The record files made resident and a new world's figures, a month in,
// with one threat queued a day ahead, saved into slot 3.
inline void SaveResidentWorldIntoSlot3()
{
    WORLD_Fallout = (int16_t*)std::calloc(NUM_COUNTRIES, sizeof(int16_t));
    for (int id = COUNTRY_FILE; id <= REGION_FILE; ++id)
        if (MakeDataFileResident(id) != DATA_OK) std::abort();
    for (TQueueRec& q : QSTUFF_Queue) q.timevalue = 0xFFFFFFFFu;
    GameState.GameSeconds = 30 * 86400;
    QualityOfLifeScale = 23134.4;
    for (double* lines : {BudgetLevers, EnactedBudget, BUDGET_OpeningCopy})
        for (int i = 0; i < LEVER_COUNT; ++i) lines[i] = i <= LEVER_TARIFF ? 0.04 : 1.0e11;
    EnactedBudget[ENACTED_DEBT] = -1.5e12;
    CorporateTaxBase = 0.107;
    TariffTaxBase = 0.084;
    PresidencyStart = TPresidencyStart{3.0f, 2.0f, 50.0f, 0.5f, 0.5, 0.5, 3.0f};
    TQueueRec threat{};
    threat.timevalue = uint32_t(GAME_EPOCH + GameState.GameSeconds + 86400);
    threat.EventType = ET_THREAT;
    threat.Parent = -1;
    threat.VVCaseId = -1;
    threat.Probability = 1.0;
    QSTUFF_Queue[0] = threat;
    QSTUFF_QueueCount = 1;
    SelectCountry(US_COUNTRY);
    if (SaveAGame(3) != 0) std::abort();
}
} // namespace fuzz
