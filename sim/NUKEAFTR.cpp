// The radiation damage and the retaliation come with the aftermath rules.
#include "sim/NUKEAFTR.h"

void RegionRadiationDamage(int16_t, int16_t, int16_t) {}
void WtaNukeRetal(int32_t, int16_t, int16_t) {}
void WorldRadiationDamage(int16_t, int16_t) {}
