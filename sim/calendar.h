// The game clock's tick and the calendar step that runs the world's daily,
// weekly, monthly and yearly rules, and the event pump.
#pragma once
#include <cstdint>

// The game clock: once per real second while the clock is on and running,
// ClockSpeed game hours pass and the calendar takes a step.
void ClockTick();
// Runs the rules of a new day, week, month and year; every fourth step (every
// step in the war room) the due world events.
void CalendarStep();
void PumpEventQueue();
// The monthly autosave (slot 99): refused, like a save of the player's, when
// the disk lacks the room; a failed one is told in a message box. True when
// saved.
bool AutoSaveWorld();
// A file of the saved world grew (or, negative, shrank) in place by the
// bytes: the daily disk check's count of what a save needs follows it
// without reading the files again.
void NoteSavedFileGrowth(int64_t bytes);
// Null in play; a test sets it to see each rule the calendar calls, by name,
// in order, whatever the rule itself does.
extern void (*CALENDAR_TraceHook)(const char* rule);
// A major power other than the U.S., drawn from the world record's fifteen
// slots; -1 when every slot holds the U.S.
int16_t RandomMajorPower();
