// What the hub, the jump points and the hot keys call in the
// sector screens: their open and close routines, the jump bar, the maps
// sector state the shell touches, and a few dialogs. Declared with their
// final forms; until the sector screens are built an open routine opens
// nothing (the screen on show stays black) and a close routine does nothing.
#pragma once
#include <cstdint>

#include "sectors/gamedate.h"

struct TRadioGroup;

void VortexScreenOpen(uint32_t time, int16_t country, int16_t region);
void VortexScreen_CLOSE();
void WorldViewScreenOpen();
void RegionalViewScreenOpen();
void CountryOverviewScreenOpen();
void MapScreen_CLOSE();
void FactbookScreenOpen();
void FactbookScreen_CLOSE();
void BudgetScreenOpen();
void BudgetScreen_CLOSE();
void WarRoomScreenOpen();
void WarRoomScreen_CLOSE();

// The seven jump points shown on every sector screen, in this order.
enum : int { JUMP_VORTEX, JUMP_MAPS, JUMP_FACTBOOK, JUMP_BUDGET, JUMP_SYSTEM, JUMP_WARROOM, JUMP_ADVISORS,
             JUMP_COUNT };
extern TRadioGroup* VORTEX_JumpBar; // null until the Event Vortex's builder made it
// The six advisor call buttons under the maps.
extern TRadioGroup* MAP_CallButtonGroup;

// The maps sector state the shell touches.
struct TMapSectorState {
    int32_t LastView;       // 201, 202 or 203
    uint8_t SummaryActive;  // the executive action summary is on show
    int32_t SummaryFrom;    // the map view it was entered from
    int16_t ParkX;          // where the map screens park the pointer
    uint8_t SoundSlots[2];  // m_ctous.cmp, m_ctoc.cmp (255 none)
};
extern TMapSectorState MAP_SectorState;
void EndActionSummary();
void StopSummarySound();
void ProjectBudgetEconomy();
void CountryLocator();
extern uint8_t VORTEX_ShowDecoys;
