// The world factbook: a country's entry read from the three factbook text
// files, single sections of it, the hard-data panel and the screen with its
// scrolling reference pane.
#pragma once
#include <cstdint>

struct TScrollBar;
struct TTextPane;

// Where a country's entry lies: file 1..3 (cia\a2f.txt, cia\g2n.txt,
// cia\o2z.txt) and its first and last line (1-based, inclusive).
struct TFactbookIndex {
    uint8_t File;
    int32_t First, Last;
};
constexpr int FACTBOOK_COUNTRIES = 174;
constexpr int FACTBOOK_HEADINGS = 31;
// Made at build time from the factbook files the data set ships.
extern const TFactbookIndex FACTBOOK_Index[FACTBOOK_COUNTRIES];
extern const char* const FACTBOOK_Headings[FACTBOOK_HEADINGS];
extern const char* const FACTBOOK_Files[3];

extern TTextPane* FACTBOOK_Pane;
extern char* FACTBOOK_Text;
extern TScrollBar* FACTBOOK_ScrollBar;

// The country's entry as one text (each line keeps its end); the caller
// frees it with std::free.
char* LoadFactbookEntry(int16_t country);
// The section under heading k (0..30) as one line of at most 250
// characters (the caller frees it), or null when the heading or the
// section's end is missing.
char* GetFactbookSection(const char* entry, int16_t k);
// Copies the text without its trailing blanks.
void CopyTrimmed(char* destination, const char* text);
// The names the panel gives an estimate or a current figure.
const char* FactbookEthicName(double v);
const char* FactbookAmbitionName(double v);
const char* FactbookPoliceName(double v);

// The hard-data panel's rows: the figures of the current-record buffers and
// CIADATA.FIL's estimates beside the current ethic, ambition and police
// level; false when the country's CIADATA record cannot be read.
constexpr int FACTBOOK_PANEL_ROWS = 9;
constexpr int FACTBOOK_VALUE_CHARS = 64;
extern const char* const FACTBOOK_PanelLabels[FACTBOOK_PANEL_ROWS];
bool FormatHardData(int16_t country, char values[FACTBOOK_PANEL_ROWS][FACTBOOK_VALUE_CHARS]);
void DrawHardDataPanel();
void LoadFactbookPane(int16_t country);
void FactbookScroll_ARROW();
void FactbookScroll_TRACK();
