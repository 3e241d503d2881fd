/*
 * Holds the sector screen and map hot spot pointers, all null until built.
 */
#include "sectors/sectorscreens.h"

TScreen* VORTEX_Screen = nullptr;
TScreen* MAP_Screen = nullptr;
TScreen* FACTBOOK_Screen = nullptr;
TScreen* BUDGET_Screen = nullptr;
TScreen* WARROOM_Screen = nullptr;
TScreen* ADV_Screen = nullptr;
THotSpot* MAP_AreaHotSpot = nullptr;
THotSpot* MAP_EdgeHotSpot = nullptr;
