// The estimated success of an action by one country against another.
#pragma once
#include <cstdint>

// figures (when not null): AidLeverage, InfluenceEdge, aid given, anxiety.
int16_t EstimateActionSuccess(int16_t acting, int16_t target, int16_t code, uint8_t estimate, double* figures);
