// The sector screens' open and close routines; those not built yet do nothing.
#include "sectors/hubcalls.h"

#include <cstdio>
#include <ctime>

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

TRadioGroup* VORTEX_JumpBar = nullptr;
TRadioGroup* MAP_CallButtonGroup = nullptr;
TMapSectorState MAP_SectorState = {201, 0, 201, 13, {255, 255}};
void EndActionSummary() {}
void StopSummarySound() {}
void ProjectBudgetEconomy() {}
void CountryLocator() {}
uint8_t VORTEX_ShowDecoys = 0;

// Until the date formats come with the Event Vortex: "Jan 01, 1993".
char* FormatGameDate(char* buffer, uint32_t time, int16_t)
{
    static const char* const months[12] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                           "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
    std::time_t t = std::time_t(time);
    std::tm tmv{};
    gmtime_r(&t, &tmv);
    std::snprintf(buffer, 16, "%s %02u, %04u", months[tmv.tm_mon % 12], unsigned(tmv.tm_mday) % 100u,
                  unsigned(tmv.tm_year + 1900) % 10000u);
    return buffer;
}
