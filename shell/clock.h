// The game clock's switch and the calendar's date text.
#pragma once
#include <cstdint>

// Starts (1) or stops (0) the game clock.
void SetClockRunning(uint8_t running);

// The 24-character local date text of a calendar time ("Fri Jan  1 09:00:00 1993").
void GameDateText(int64_t calendarTime, char out[25]);
