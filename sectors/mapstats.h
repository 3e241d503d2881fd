// The country overview's statistics pages, one per quadrant, with their city
// sounds and the change marks of the executive action summary, and the
// Country Locator.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

struct TControl;
struct TSampleHandle;

// The city sounds: 87 clips, and per page (rear, right, front, left) groups
// of indices into them chosen by the country's level.
constexpr int CITY_CLIP_COUNT = 87;
extern const char* const CITY_CLIP_NAMES[CITY_CLIP_COUNT];
extern const std::vector<std::vector<uint8_t>> CITY_CLIP_GROUPS[4];
extern uint8_t MAP_CityClipPlaying;

void StatsPage_REAR(TControl* c);
void StatsPage_RIGHT(TControl* c);
void StatsPage_FRONT(TControl* c);
void StatsPage_LEFT(TControl* c);

// The change mark of a figure ("(+1.50%)", "(Small Decrease)", "(+)"...):
// written into the statistics window at x, y unless x is -1; returns its
// length plus one, 0 when before equals after.
int16_t ChangeMarkReal(double before, double after, double base, int16_t x, int16_t y);
int16_t ChangeMarkInt(int32_t before, int32_t after, int32_t base, int16_t x, int16_t y);
// The text of a mark, "" for none.
std::string ChangeMarkText(double before, double after, double base);
// The strategic level 0..5 of a value; the name into text when given.
int16_t StrategicLevelName(double value, char* text);
// Plays a clip of a page's group (index -1: drawn at random).
void PlayCityAmbience(TSampleHandle* handle, int list, int group, int index);

// One page's rows: label, value and (in the summary's after view) mark.
struct TStatsRow {
    std::string Label, Value, Mark;
    std::string Measured; // measured for the window's width instead of Value, when set
};
// The rows of page 0 rear, 1 right, 2 front, 3 left for the current country
// (the kept figures while the summary's before state is shown).
std::vector<TStatsRow> StatsPageRows(int page);
// The page's ambience group: its level, held to the fallout class.
int StatsPageGroup(int page);

// The keyboard dialog that walks the countries (or regions) by name.
void CountryLocator();
extern const int16_t LOCATOR_FIRST_COUNTRY[26];
// The position a key moves the locator to (-1: the loop ends with Enter,
// -2: with Escape); count is 174 countries or 17 regions.
int16_t LocatorStep(int16_t position, int32_t key, bool regions);
