// The fill and row data of the one loaded map, and the five operations on
// it: paint a country, save and put back the pixels under it, find the
// country under a screen point. Every country colouring of the map screens
// goes through here.
#pragma once
#include <cstdint>

#include "shell/gamestate.h"

// The map lies in MapRect (11, 64, 511, 334); the row file covers its 271 rows.
constexpr int MAP_FIRST_ROW = 64;
constexpr int MAP_LAST_ROW = 334;
constexpr int MAP_ROWS = MAP_LAST_ROW - MAP_FIRST_ROW + 1;
constexpr int MAP_LEFT = 11;
constexpr int MAP_RIGHT = 511;
constexpr int32_t ROW_BODY_MAX = 32767;

// The country fill file (.rle, little-endian; no kin of the picture
// archives): this header, then the body of fill records, in any order. A
// record is an int32 we do not read, the int32 pixel count of its runs, and
// the fill stream walked from (11, 64).
struct TMapFillFile {
    int32_t Offsets[NUM_COUNTRIES]; // from the body's start; -1 not on this map
};
// The country row file (.loc, little-endian): this header, then the body of
// run lists, each of 4-byte runs (int16 x, length, country) in increasing x,
// ended by a 0xFF byte where the next run would begin.
struct TMapRowFile {
    int16_t RowOffsets[MAP_ROWS]; // from the body's start; -1 no country on the row
    int16_t BodyLength;           // at most ROW_BODY_MAX
};
constexpr int32_t FILL_HEADER_BYTES = int32_t(sizeof(TMapFillFile));
constexpr int32_t ROW_HEADER_BYTES = int32_t(sizeof(TMapRowFile));
static_assert(FILL_HEADER_BYTES == 696 && ROW_HEADER_BYTES == 544, "the files' header layouts");

// The fill stream's codes.
enum : uint8_t { FILL_END = 0, FILL_SKIP = 1, FILL_NEXT_ROW = 2, FILL_RUN = 3 };

// Offset of each country's fill record in MAP_CountryFillData, -1 when the
// country is not on the loaded map.
extern int32_t MAP_FillOffsets[NUM_COUNTRIES];
extern uint8_t* MAP_CountryFillData; // body of the loaded fill file, null none
extern uint8_t* MAP_RowRuns;         // body of the loaded row file, null none
extern uint8_t* MAP_RowTable[MAP_ROWS]; // run list of each row, null none

// 1 when loaded; 0 when the file cannot be opened or does not hold a sound
// map (a bad file is treated as missing). No memory for the body:
// OopsExit "CFILL:LOADMAPFILLFILE(0)". Free the previous data first.
int16_t LoadMapFillFile(const char* path);
void FreeMapFillFile();
// 1 when loaded; 0 when the file cannot be opened, is not sound, or its body
// cannot be had. Free the previous data first.
int16_t LoadMapRowFile(const char* path);
void FreeMapRowFile();

// Callers hide the pointer around these: they work straight on the screen.
// 1 when the country was drawn; 0 for -1 or a country not on the map.
int16_t PaintCountry(int16_t country, int16_t colour);
// A new block (released with FreeMemory) holding the pixels under the
// country's runs in stream order; null for -1, a country not on the map, a
// pixel count of 0 or no memory.
void* SaveCountryArea(int16_t country);
// Puts a saved block back under the same runs (the block is not released);
// 1 when done, 0 for a country not on the map or a null block.
int16_t RestoreCountryArea(int16_t country, void* block);
// The country under a screen point, -1 none.
int16_t CountryAtPoint(int16_t x, int16_t y);
void FillScreenRun(int16_t x, int16_t y, int16_t length, int16_t colour);
