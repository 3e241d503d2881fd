// Unrest comes with its own rules; until then an unrest event has no effect.
#include "sim/UNREST.h"

void ExecuteUnrestEvent(uint32_t, int32_t, double, int16_t, int16_t, int16_t) {}
void FlashTwoCountries(int16_t, int16_t, int16_t) {}
