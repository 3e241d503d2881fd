// Monthly upkeep of the countries' figures, social unrest and new governments.
#pragma once
#include <cstdint>

#include "shell/records.h"

extern const int16_t UnrestStageChances[4][10];
extern const int16_t GovernmentEthicRanges[12][2];

void ClampCountryRecords();
void MonthlyCountryUpdate();
void PostSocialActs();
void DrawNewGovernment(uint8_t avoidHostile, TCountryNumbers* numbers, int16_t region);
