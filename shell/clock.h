// The game clock and the calendar step.
#pragma once
#include <cstdint>

// Starts (1) or stops (0) the game clock.
void SetClockRunning(uint8_t running);

// The game clock: once per real second while the clock is on and running,
// ClockSpeed game hours pass and the calendar takes a step.
void ClockTick();
// Runs the rules of a new day, week, month and year; every fourth step (every
// step in the war room) the due world events.
void CalendarStep();
void PumpEventQueue();
// Null in play; a test sets it to see each rule the calendar calls, by name,
// in order, whatever the rule itself does.
extern void (*CALENDAR_TraceHook)(const char* rule);

// The 24-character local date text of a calendar time ("Fri Jan  1 09:00:00 1993").
void GameDateText(int64_t calendarTime, char out[25]);
