// The sector screens' open and close routines; those not built yet do nothing.
#include "sectors/hubcalls.h"

#include "engine/VEXILGUI.h"

void WorldViewScreenOpen() {}
void RegionalViewScreenOpen() {}
void CountryOverviewScreenOpen() {}
void MapScreen_CLOSE() {}
void FactbookScreenOpen() {}
void FactbookScreen_CLOSE() {}
void BudgetScreenOpen() {}
void BudgetScreen_CLOSE() {}
void WarRoomScreenOpen() {}
void WarRoomScreen_CLOSE() {}

TMapSectorState MAP_SectorState = {201, 0, 201, 13, {255, 255}};
void EndActionSummary() {}
void StopSummarySound() {}
void ProjectBudgetEconomy() {}
void CountryLocator() {}
