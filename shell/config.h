// The configuration file vv.cfg, the credits file credits.dat, the
// command-line switches and ConfigVexilVrell, which reads both files and
// starts graphics, sound and the CD layer.
#pragma once
#include <cstdint>
#include <cstdio>

#include "shell/gamestate.h"

// The opening credits' sounds and times (credits.dat).
struct TCredits {
    int32_t FadeSteps;       // palette steps of the intro film's fade-in
    char Sound[2][80];       // relative to DataDir; "SILENCE" plays none
    int32_t VolumePercent[2];
    float Seconds[2];
};
extern TCredits GAME_Credits;

// The usage lines that "?" prints.
constexpr int USAGE_LINES = 13;
extern const char* const GAME_UsageLines[USAGE_LINES];

// 1 for a switch ("/"), -1 for text that is neither a switch nor "?"; "?"
// prints the usage and ends the program.
int ParseSwitch(const char* text);

// Line readers. Each line that does not match its format (or whose text does
// not fit its field) keeps that line's values as they were; the result is
// the number of lines read that matched.
int ReadConfigFile(FILE* f, TGameConfig* config);
int ReadCreditsFile(FILE* f, TCredits* credits);

// Reads vv.cfg and credits.dat, starts graphics, sound, the media layer and
// the CD layer with its cache.
void ConfigVexilVrell();
