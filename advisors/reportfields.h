// The staff reports' working text and the field routines every report
// shares: the phrase files, the insertion marks '&', the '#' and '<' fields,
// and the number, money and percentage texts written into them.
//
// A report is built in RPT_Text (which grows as it needs) and copied into
// ADV_ReportBuffer, cut to its 30000 bytes, when the build ends. Every routine
// works on the first marker of its kind still in the text; one that finds no
// marker does nothing and counts a miss in RPT_Audit, which the template
// check of the data set reads.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "sim/simrecords.h"

extern std::string RPT_Text;

// What the markers of the last build came to. Missed: a routine found no
// marker of its kind (the template has too few). Leftover: markers that no
// routine consumed (too many), counted when the text is cut at a '#' that
// should not be there, at a table's cut mark followed by more template, and
// in the finished text.
struct TMarkerAudit {
    int32_t Missed;
    int32_t Leftover;
};
extern TMarkerAudit RPT_Audit;
void ResetMarkerAudit();
// Counts the markers ('#', '&', '<', '>', '|') of a text.
int32_t CountMarkers(const std::string& text);

// ---- phrase files ------------------------------------------------------------------
// Reads a phrase file ("rt"): count lines, each cut at its first control
// character and to maxChars characters; missing lines are empty. False when
// the file does not open or its name is not a plain name inside the game
// directory.
bool ReadPhraseLines(const char* name, int count, int maxChars, std::vector<std::string>* out);
// The same; a file that does not open ends the program with exitCode.
std::vector<std::string> LoadPhraseLines(const char* name, int count, int maxChars, int16_t exitCode);
// Line n of a phrase file read whole, or the empty text past its end.
const std::string& PhraseLine(const std::vector<std::string>& lines, int n);

// ---- the text and its markers ------------------------------------------------------
size_t FindMarker(char marker);
// Writes text over the report from pos on (the text grows when it runs past
// the end); no terminator is written.
void WriteOver(size_t pos, const std::string& text);
// text over the first '#' and the characters after it.
void PutFieldText(const std::string& text);
// text ending at the first marker (its last character replaces the marker);
// characters that would fall before the start of the report are dropped.
void PutRightText(char marker, const std::string& text);
// The first '#' becomes a blank; n fields in turn.
void BlankFields(int n = 1);
// The first marker of a kind becomes a blank.
void BlankMarker(char marker);
// Ends the text at its first '#'. A table's cut mark is expected (a template
// without one counts a miss, and template text behind it a leftover); any
// other cut finds a marker only when the template has too many.
void CutAtFirstField(bool expected);
// The text from the first '|' through the fourth is removed.
void RemoveBetweenBars();

// ---- insertion marks ------------------------------------------------------------------
// SplitAtInsertMark: the first '&' becomes a blank; when the text behind it
// is shorter than limit, it is taken out of the report (Rest) and Split is
// set, else the report stays whole and Rest is empty. No '&' left: Found is
// clear and nothing changes (a miss is counted).
struct TInsertion {
    bool Found;
    bool Split;
    std::string Rest;
};
TInsertion SplitAtInsertMark(int32_t limit, int16_t exitCode);
// Appends the part taken out.
void EndInsertion(TInsertion* ins);
// Split, the text appended when the split was made, the rest after it.
void InsertAtMark(const std::string& text, int32_t limit, int16_t exitCode);
// The same, the text appended even when the part behind the mark was too
// long to take out (it then follows the whole template).
void InsertAtMarkAlways(const std::string& text, int32_t limit, int16_t exitCode);
// The name of CurrentCountry at the next '&'.
void InsertCountryName(int32_t limit, int16_t exitCode);

// ---- names ----------------------------------------------------------------------------
// A country's name, "" for a number outside the table.
const char* ReportCountryName(int country);
const char* ReportRegionName(int region);
// width - 1 blanks from the '#', then the first min(width, length) characters.
void PutCountryName(int16_t country, int width);
// The name over the next two '#' fields (see the State, Defense, CIA and
// Economic tables' two-line name columns).
void PutCountryNameTwoLines(int16_t country, int width);
// The first n characters of a text, padded with blanks to n.
std::string FixedWidth(const std::string& text, size_t n);

// ---- number texts ---------------------------------------------------------------------
// Digits with commas between groups of three.
std::string GroupDigits(uint64_t value);
// value rounded half up to a whole number (negative values toward zero).
uint64_t RoundWhole(double value);
// One decimal, cut: '-' for negative values, the integer part padded to the
// style's width (3: three columns, 2: two, 1: none), '.', the tenths digit
// and the unit unless it is a blank.
std::string DecimalText(double value, int style, char unit);
// A fraction as a percentage with one decimal (+0.05, at most 32000) and the
// sign part " -", "-", " " or nothing.
std::string PercentText(double fraction);

// ---- money texts ------------------------------------------------------------------------
// How amounts of a million and more are rounded and shown.
enum TMoneyRounding {
    MONEY_TENTHS,     // to a tenth of a million, billion or trillion: [$ddd.d]
    MONEY_SHOWN,      // at the last digit shown, three leading digits shown whole: [$ddd]
    MONEY_TENTHS_CUT, // rounded to tenths, three leading digits shown whole
};
struct TMoneyText {
    std::string Body;   // "$1,234" or "$1.3"
    std::string Suffix; // "", " Mil", " Bil", " Tri"
    int Digits;         // digits of the whole dollars after rounding; 16+ overflow
};
// The amount in whole dollars, rounded by rule; the suffix follows the
// rounded amount. Amounts below 1 give "$0".
TMoneyText MoneyText(double amount, TMoneyRounding rule);
// "$" and the rounded whole dollars: 1..6 digits with a comma before the last
// three, 7 "$d.d Mil", 8 "$dd Mil", 9 "$ddd Mil" (cut), else "Numeric overflow".
std::string DollarsText(double amount);

// ---- the shared '#' routines ---------------------------------------------------------------
void PutDollars(double amount);
void PutDollarsWide(double amount, int width);
void PutDollarsRight(double amount);
void PutDecimalField(double value, int style, char unit);
void PutDecimalRight(double value, int style, char unit);
void PutPercentField(double fraction);
void PutMoneyShort(double amount, int widthClass);
void PutMoneyShortFour(const double amounts[4], int widthClass);
void PutMoneyAndShare(double first, double second, double share);

// ---- history and dates -------------------------------------------------------------------
// EVENT.RUN read whole; false when it does not open.
bool ReadHistoryFile(std::vector<THistoryRec>* out);
// The moment now, on the scale of queue times.
int64_t ReportNow();
// The 24-character local date text of a time ("Fri Jan  1 09:00:00 1993"),
// with its line end when asked.
std::string LocalDateText(int64_t t, bool lineEnd);
int LocalHour(int64_t t);
// The int16 a disaster record keeps at offset 36, the low half of HowBad.
int16_t DisasterLocation(const THistoryRec& h);
