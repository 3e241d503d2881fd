// What the hub, the jump points and the hot keys call in the
// sector screens: their open and close routines, the jump bar, the maps
// sector state the shell touches, and a few dialogs. Declared with their
// final forms; until the sector screens are built an open routine opens
// nothing (the screen on show stays black) and a close routine does nothing.
#pragma once
#include <cstdint>

#include "sectors/MAPVIEW1.h"
#include "sectors/gamedate.h"
#include "sectors/mapstats.h"
#include "sectors/overview.h"

struct TRadioGroup;

void VortexScreenOpen(uint32_t time, int16_t country, int16_t region);
void VortexScreen_CLOSE();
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

void ProjectBudgetEconomy();
extern uint8_t VORTEX_ShowDecoys;
