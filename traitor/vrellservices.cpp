// The traitor game's start-up and main-loop routines; those not built yet do nothing.
#include "traitor/vrellservices.h"

void LoadVrellValues() {}
void BuildVrellDebugDialog() {}
void BuildIntrusionHotspots() {}
void ServiceIntrusionCountdown() {}
void NukeUnitedStates(int32_t, int32_t, double, int32_t, int16_t, int16_t, uint8_t) {}
