// The player's orders: a committed action becomes a world event queue entry
// with the U.S. acting, after a delay that depends on the kind of action.
#pragma once
#include <cstdint>

constexpr int PLYRRESP_LINES = 32;

// The delay the order of an action code waits (days and hours drawn with
// RandomRange in that order); codes above 24 wait nothing.
void DrawOrderDelay(int16_t code, int16_t* days, int16_t* hours);
// Line of plyrresp.txt with the timing phrase of a delay.
int16_t TimingPhraseLine(int16_t days, int16_t hours);

// Warheads set in the command box (or by an advisor) for a nuclear strike.
extern int16_t NukeWarheadsChosen;

// plyrresp.txt's 32 answer lines, each its own block (each line at most 255
// characters); false when the file is missing.
bool ReadPlayerResponses(char* lines[PLYRRESP_LINES]);
// Queues the order and shows the answer; returns when it has been dismissed.
void CommitPlayerAction(int16_t target, int16_t code);
