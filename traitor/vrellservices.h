// What the game's start-up and main loop call in the traitor game that is
// not built yet: the intrusion's hot spots and its countdown.
#pragma once
#include <cstdint>

// Developer switch: the intrusion's sounds are preloaded with the rooms.
extern uint8_t INTRUDE_SoundFill;
void BuildIntrusionHotspots();
// Main loop service: the intrusion countdown and its warnings.
void ServiceIntrusionCountdown();
