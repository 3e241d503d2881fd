// The game clock and the calendar step.
#pragma once
#include <cstdint>

// Starts (1) or stops (0) the game clock.
void SetClockRunning(uint8_t running);
