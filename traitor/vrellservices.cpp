// The intrusion's start-up and main-loop routines, not built yet: they do nothing.
#include "traitor/vrellservices.h"

uint8_t INTRUDE_SoundFill = 0;
void BuildIntrusionHotspots() {}
void ServiceIntrusionCountdown() {}
