// Screen transitions: a picture uncovered tile by tile or band by band, and
// the framed "accessing" box. The game builds them but does not call them.
#pragma once
#include "platform/mw.h"

constexpr int TRANSFX_TILE_W = 40;
constexpr int TRANSFX_TILE_H = 35;

enum : int {
    TRANSFX_COLUMNS_LEFT_TO_RIGHT = 0,
    TRANSFX_COLUMNS_RIGHT_TO_LEFT = 1,
    TRANSFX_ROWS_TOP_TO_BOTTOM = 2,
    TRANSFX_ROWS_BOTTOM_TO_TOP = 3,
    TRANSFX_RANDOM = 4, // every tile once, in the run-time generator's order
};

// Copies rect of source to the same place on the screen in 40 x 35 tiles
// (cut at the rectangle's edges) in the order given; the frame is shown
// after every tile. An unknown order copies nothing.
void TileTransition(const TMwBitmap* source, const TMwRect* rect, int order);

constexpr int TRANSFX_BAND_LINES = 35;
enum : int {
    TRANSFX_WIPE_HALVES = 0, // the top half, then the bottom half
    TRANSFX_WIPE_BANDS = 1,  // bands of 35 lines from the top (10 for 350 lines)
};
// Uncovers the status area of the screen from source, in halves or bands;
// the frame is shown after every step.
void WipeStatusArea(const TMwBitmap* source, const TMwRect* area, int style);

// The three lines of the framed box.
extern const char* const TRANSFX_AccessLines[3];
// Draws the framed box centred at (x, y) on the current port: filled with
// colour 0, a double frame and the three lines centred in the text colour,
// in the current font. The port's settings are kept.
void DrawAccessBox(int x, int y, int textColour, int frameColour);
