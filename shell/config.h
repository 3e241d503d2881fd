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

constexpr int CONFIG_LINES = 18;
constexpr int CREDITS_LINES = 5;
// What the game can use of the numbers: the transfer piece is also the sound
// stream's read, decoded to four times its size into a 102400-byte half; the
// installer writes animation buffers of at most 15,871,999 bytes.
constexpr int32_t CONFIG_TRANSFER_MAX = 25600;
constexpr int32_t CONFIG_INTERVAL_MAX_MS = 60000;
constexpr int32_t CONFIG_FLIC_BUFFER_MAX = 16 * 1024 * 1024;
constexpr int32_t CREDITS_FADE_STEPS_MAX = 1024;
constexpr float CREDITS_SECONDS_MAX = 3600.0f;

// Line readers. Each line that does not match its format (or whose text does
// not fit its field, or whose number is outside what the game can use) keeps
// that line's values as they were; the result is the number of lines read
// that matched. firstBadLine (when given) gets the first line, 1-based, that
// is missing or did not match, 0 when all did.
int ReadConfigFile(FILE* f, TGameConfig* config, int* firstBadLine = nullptr);
int ReadCreditsFile(FILE* f, TCredits* credits, int* firstBadLine = nullptr);

// Reads vv.cfg and credits.dat, starts graphics, sound, the media layer and
// the CD layer with its cache. A file missing, or a line of it that does not
// read, is told on the console by file and line, and ends the game with the
// file's marker.
void ConfigVexilVrell();
