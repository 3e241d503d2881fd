// Elections every four years and the daily watch over a low popularity.
#pragma once
#include <cstdint>

// Whole days from one day before now to the next election day (the first
// Tuesday of November every fourth year from 1988); 0 on the day.
int16_t DaysToElection();
// Holds the election on its day when elections are on and act is set.
void CheckElectionDay(uint8_t act);
// The calendar's form (act set).
void CheckElectionDay();
// A popularity below 20 may end the presidency.
void WatchPopularity();
// Called from many places of the simulation; it does nothing.
void IdleHook();
// Appends a line to popdebug.out (developer logs only).
void AppendPopDebug(const char* line);

// Kept though nothing calls them:
// draws the game's date text centred under the status area;
void DrawElectionDate();
// reads line n (0 first) of "eogdat.fil" into out without its line end;
// 1 read, 0 when the file or the line is missing;
int ReadEogLine(int n, char* out, int size);
// the earlier election check: on election day, with elections on, the
// election is held whatever the caller.
void CheckElectionDayEarlier();
