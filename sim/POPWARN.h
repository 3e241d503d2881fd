// Popularity change presentation and threshold warnings.
#pragma once
#include <cstdint>

void ShowThresholdWarning(int16_t level, int16_t acting, int16_t victim, float oldAmbition, float oldEthic);
// Presents the oldest pending popularity change (the voice queue's report).
void ShowPendingPopularityChange();
