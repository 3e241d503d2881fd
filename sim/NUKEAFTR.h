// The nuclear aftermath and the major powers' response.
#pragma once
#include <cstdint>

void RegionRadiationDamage(int16_t region, int16_t striker, int16_t struck);
void WtaNukeRetal(int32_t parent, int16_t striker, int16_t struck);
void WorldRadiationDamage(int16_t striker, int16_t struck);
