// The action code of an entry of the action command box's lists.
#pragma once
#include <cstdint>

extern const char* const ActionCategoryTitles[5];
int16_t ActionFromMenuItem(uint16_t item, uint16_t category);
