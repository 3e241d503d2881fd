// The sector screens' open and close routines; those not built yet do nothing.
#include "sectors/hubcalls.h"

#include "engine/VEXILGUI.h"

void VortexScreenOpen(uint32_t, int16_t, int16_t) {}
void VortexScreen_CLOSE() {}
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
uint8_t VORTEX_ShowDecoys = 0;
