// The text screen of a fatal end, shown in the game's window. The DOS game
// went back to text mode and printed its last words on the screen; ours
// printed them to a terminal the player may not have while the window stayed
// black. 80 x 25 cells of the built-in font, light grey on black, drawn into
// the frame (the palette's entries 0 and 7 are set as text mode's).
#pragma once
#include <string>

constexpr int CON_ROWS = 25;
constexpr int CON_COLS = 80;

// Clears the text screen and puts it in the frame in place of the picture
// (the pointer is no longer drawn); writing starts at the top left.
void Con_Show();
// Writes text at the position: a line end goes to the start of the next
// row, a row wraps at its 80th column, below the last row the screen
// scrolls up. Nothing happens before Con_Show.
void Con_Write(const char* text);
// Whether the text screen is in the frame.
bool Con_Shown();
// Back to the picture (the platform's start does it).
void Con_Reset();
// A row (0..24) as written, trailing blanks left out.
std::string Con_Row(int row);
