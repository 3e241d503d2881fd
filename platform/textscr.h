// The installer's text screen: 80 x 25 colour text mode with a text window,
// text position, colours and cursor shape, and the keyboard as BIOS key words.
//
// The screen is GR_TextCells, laid out as VGA text memory: one uint16 per
// cell, character | attribute << 8, row-major. Attribute: bits 0-3 text
// colour, bits 4-6 background, bit 7 blink (text colour + 16).
//
// Rows and columns count from 1. Text positions are relative to the text
// window, which is the whole screen unless GR_SetTextWindow narrows it.
//
// Shown in the terminal (plain ANSI escape sequences, code page 437 as UTF-8)
// when not headless and standard output is a terminal, from the first
// GR_SetVideoMode(GR_TEXTC80) on. Keys then come from the terminal in raw
// mode. While it is shown, what the program or a library prints on standard
// output or on a terminal's standard error is held back, so nothing is
// painted over the screen: dropped when the screen is left the normal way
// (GR_SetVideoMode(GR_DEFAULTMODE)) or by SIGINT/SIGTERM/SIGHUP/SIGQUIT,
// printed after the terminal is back when the program exits or crashes with
// the screen up. Every one of these ends clears the screen, leaves the cursor
// at its top and puts the terminal's modes back. Ctrl-Z hands the terminal
// back to the shell until the program is continued; then, as after a resize,
// the whole screen is drawn anew (cells beyond a smaller terminal's edge are
// left out). Headless (tests) the buffer is only read back.
#pragma once
#include <cstdint>
#include <string>

constexpr int GR_TEXT_ROWS = 25;
constexpr int GR_TEXT_COLS = 80;
extern uint16_t GR_TextCells[GR_TEXT_ROWS * GR_TEXT_COLS];

enum : int {
    GR_DEFAULTMODE = -1, // leave text mode: the terminal is put back
    GR_TEXTC80 = 3,      // 80 x 25 colour text
};
// Clears the screen, resets the window to the whole screen and the position
// to (1, 1). Returns the number of text rows (25), 0 for an unknown mode.
int GR_SetVideoMode(int mode);

enum : int {
    GR_CLEARSCREEN = 0, // the whole screen
    GR_WINDOW = 2,      // the text window
};
// Fills the area with blanks in the current colours; the position becomes the
// window's (1, 1).
void GR_ClearScreen(int area);

// Screen coordinates, clamped to the screen; the position becomes (1, 1).
void GR_SetTextWindow(int row1, int col1, int row2, int col2);
void GR_GetTextWindow(int* row1, int* col1, int* row2, int* col2);

struct TGrTextPos {
    short row;
    short col;
};
// Window-relative, clamped to the window. Returns the previous position.
TGrTextPos GR_SetTextPosition(int row, int col);
TGrTextPos GR_GetTextPosition();

// Writes the text at the position in the current colours. A line end goes to
// column 1 of the next row; text wraps at the window's right edge; below the
// window's last row the window scrolls up.
void GR_OutText(const char* text);

enum : int { GR_SCROLLUP = 1, GR_SCROLLDOWN = -1 };
// Positive: the window's lines move up and blank lines (current colours) come
// in at the bottom; negative: down. The position does not move.
void GR_ScrollTextWindow(int lines);

// Colours return the previous value. Text colour 0..31 (16..31 blink),
// background 0..7.
int GR_SetTextColor(int color);
int GR_GetTextColor();
int GR_SetBackColor(int color);
int GR_GetBackColor();

// Cursor shape as the BIOS keeps it: start line << 8 | end line; 0x2000 hides
// the cursor, 0x0607 is the underline. Returns the previous shape.
uint16_t GR_SetCursorShape(uint16_t shape);
uint16_t GR_GetCursorShape();

// The character and attribute at a screen cell, 0 outside the screen.
uint16_t GR_ReadCell(int row, int col);
// The characters of a screen row (80 of them, no trailing blanks cut) into a
// buffer of at least 81 bytes.
void GR_ReadRowText(int row, char* out);

// ---- keyboard ---------------------------------------------------------------------
// While the terminal shows the screen, keys typed there go into the BIOS
// keyboard buffer (bios_kbd.h) whenever the platform polls, as BIOS key words
// (scan code << 8 | character, the extended form: grey arrows 0x48E0 etc.).
// Headless, tests store keys with BIOS_StoreKey.
//
// The key word of one ASCII character typed on a US keyboard (0 for none).
uint16_t GR_KeyWordForChar(unsigned char c);
// Turns bytes as a terminal sends them (characters, control characters,
// ESC [ and ESC O sequences for arrows, Home, End, Insert, Delete, the page
// keys and F1-F12, ESC + character for Alt) into key words stored in the BIOS
// buffer. Keys the buffer has no room for wait and follow as it empties (a
// pasted text arrives whole). Bytes that end inside a sequence wait for the
// rest, which the next bytes bring; when nothing comes for ESCDELAY
// milliseconds (250 unless the environment sets it), checked at each poll, a
// lone Escape is the Escape key and a longer start is dropped. The terminal
// pump uses it; tests feed it directly.
void GR_TerminalInput(const char* bytes, int count);

// True when the screen could not be used: not headless, and standard input
// or standard output is not a terminal (a pipe, a file, /dev/null), so that
// nothing would be shown or no key read.
bool GR_TerminalMissing();

// While held, SIGINT, SIGTERM and SIGHUP do not end a program that shows the
// screen: the first one is kept (GR_HeldSignal, 0 for none) so that the
// program can tidy up and end itself; a second one ends it as usual.
// GR_Reset clears both.
void GR_HoldEndSignals(bool hold);
int GR_HeldSignal();

// The size of the terminal the screen would be shown in: 0 with rows and
// columns filled in, or -1 when the screen is not shown in a terminal
// (headless, or standard output is not a terminal).
int GR_TerminalSize(int* rows, int* cols);

// Draws the whole screen again in the terminal, as after a resize (nothing
// headless): for when something else may have written on it.
void GR_RedrawScreen();

// Words for a terminal that is made smaller than 80 x 25 while the screen is
// shown (text(cols, rows), broken between words at its width): they stand
// there instead of a cut screen, and the whole screen comes back when it
// grows again. Null (the default) shows what fits.
void GR_SetSmallTerminalText(std::string (*text)(int cols, int rows));

// Everything back to its start (tests): mode off, blank screen, colours 7 on 0,
// whole-screen window, position (1, 1), cursor 0x0607.
void GR_Reset();
