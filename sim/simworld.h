// Shared pieces of the simulation: the checked conversions every rule uses,
// the world-wide values the executors read and write, the action report
// colours, and small record helpers over the world data store.
#pragma once
#include <cstdint>
#include <string>

#include "shell/curcountry.h"
#include "shell/gamestate.h"
#include "shell/records.h"

// A figure turned into a whole number toward zero. NaN gives the floor;
// values beyond int32 are held at its ends; the result is never below floor.
int32_t TruncChecked(double v, int32_t floor = INT32_MIN);
// v, or floor when v is below it or NaN.
double AtLeastChecked(double v, double floor);

// Message colours of action reports (the first when the U.S. acted).
extern int16_t MSG_USColour;
extern int16_t MSG_ForeignColour;
// The same colour as the action quote names it.
extern int16_t& ForeignMessageColour;
extern const char* const MSG_SummaryNote;

// World-wide values saved with the world (set by the new world).
// The quality-of-life scale: the new world's 23134.4, raised to the greatest
// quality of life an action's odds see (a per-capita income in dollars),
// held within the GNP base's top of 1e24 dollars (a country left with almost
// no people divides its GNP by next to nothing).
extern double QualityOfLifeScale;
constexpr double QOL_SCALE_MIN = 23134.4;
constexpr double QOL_SCALE_MAX = 1.0e24;
extern int16_t RegionPeaceLevels[NUM_REGIONS];
// Years since a U.S. nuclear strike, counted down at year end (6 just after).
extern uint8_t NuclearAftermathYears;
// Why the presidency ended (a country number for an assassination).
extern int16_t GAME_EndReason;
extern uint8_t TEAM_MASK;

// The resident world record, decoded and encoded over WORLD_Record.
void GetWorldRecord(TWorldRecord* w);
void PutWorldRecord(const TWorldRecord* w);

// A country's name, or "" before the names are read.
const char* CountryName(int16_t country);
const char* RegionName(int16_t region);
// The nationality adjective (cadjs.txt, read on first use).
std::string CountryAdjective(int16_t country);
void ForgetCountryAdjectives();

// The U.S. summary from the U.S. records, after an action changed them.
void RefreshUSSummary(const TCountryRecord& c, const TCountryNumbers& n, const TCountryStrategy& s);

// The team leader of team t (1..15), -1 when none.
int16_t TeamLeaderOfTeam(int t);

// Ideology weight and class of two countries' letters (same letter 80/5,
// hostile 10/1, friendly 40/4, neutral 20/2).
void IdeologyPair(char actor, char victim, int16_t* factor, int16_t* weight);

// The threat anxiety of an action's category in a strategy record.
double CategoryAnxiety(const TCountryStrategy& s, int16_t code);
extern const int16_t ACTION_CATEGORY[25];

// The formatted text of a printf format.
std::string Fmt(const char* format, ...) __attribute__((format(printf, 1, 2)));

// RandomRange for a range that may be empty or reversed: hi without a draw
// when lo >= hi (the shared draw would divide by zero there).
int16_t RandomRangeOrHi(int16_t lo, int16_t hi);
// The resident world record's peace level.
double GetWorldPeace();
