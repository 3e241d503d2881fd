// Word-wrapped text for the fixed-width game font (8 pixels a character,
// 10 a line): line arrays for dialogs, boxes drawn with in-text colour codes,
// and the scrolling text pane control.
#pragma once
#include <cstdint>

#include "engine/VEXILGUI.h"

constexpr int TEXTBOX_LINE_BYTES = 132;
constexpr char TEXT_BEL = 7;
// A staff report panel is on screen: text lines default to colour code 3.
extern uint8_t ADV_StaffReportOpen;

// Fills lines[0..n-1] with new cleared 132-byte buffers (the caller frees
// them with FreeMemory) and wraps the text into them; returns the lines used.
int32_t FormatTextBox(const char* text, char** lines, int32_t n, int32_t width);
int32_t LongestLine(char* const* lines, int32_t n);
void FreeTextBoxLines(char** lines, int32_t n);

struct TTextBreak {
    char* Next;     // where the next line starts
    int32_t Colour; // the colour code the line's end selected
    int32_t Length; // characters of the line just cut
};
// Cuts one line of [p, end) in place (writes its end into the text).
TTextBreak BreakTextLine(char* p, char* end, int16_t width);
int32_t TextColourCode(char letter);

void DrawTextBox(const char* text, int left, int top, int right, int bottom, int colour);
void DrawCentredTextBox(const char* text, int left, int top, int right, int bottom, int colour);

// ---- the scrolling text pane ----------------------------------------------------

constexpr int PANE_MAX_LINES = 1500;

struct TPaneLine {
    char* Start; // null: entry not in use
    int8_t Colour;
};

struct TTextPane {
    TControl Head;
    uint8_t CodedMode;
    int32_t TextLength;
    int32_t LineCount;
    int32_t Columns;
    int32_t VisibleLines;
    int32_t FirstVisible;
    int32_t LastVisible;
    char* TextStart; // the pane's own copy of the owner's text
    char* TextEnd;
    TPaneLine Lines[PANE_MAX_LINES];
    uint8_t BackColour;
};

// The palette colour of each line colour code; a pane's owner may recolour
// entries while its pane is up and puts them back when it goes.
extern uint8_t PANE_Colours[9];
// The four in-text style colours at once: codes 3 (S), 4 (Y), 5 (B), 6 (R).
void SetPaneCodeColours(uint8_t s, uint8_t y, uint8_t b, uint8_t r);

TTextPane* NewTextPane(int32_t x, int32_t y, int32_t w, int32_t h, const char* text, int32_t length,
                       uint8_t codedMode);
void LayoutTextPane(TTextPane* pane);
int DrawTextPane(TTextPane* pane, int penColour);
int ScrollTextPane(TTextPane* pane, int op);
void FreeTextPane(TTextPane* pane);
void GetPaneLine(const TTextPane* pane, int32_t index, int* colour, char* buffer);
