// What the staff reports need of their data files: every phrase file's
// lines, their greatest length, the lines that must carry field or insertion
// marks (and all others none), the lines that must be long enough for what is
// copied from them, and the templates with the subjects a check runs them on.
// The data set's generator checks the files against this at build time.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

struct TPhraseLineRule {
    int16_t Line;
    const char* Markers; // the markers the line holds, in order ("&", "#####")
    int16_t MinLength;   // characters at least (0: any)
    const char* Starts;  // the line must begin with this text (null: any)
};

struct TPhraseFileRule {
    const char* Name;
    int16_t Lines;
    int16_t MaxChars;
    const TPhraseLineRule* Rules;
    int16_t RuleCount;
};

extern const TPhraseFileRule REPORT_PhraseFiles[];
extern const int REPORT_PhraseFileCount;

// The 16 templates: kind 0 once, kinds 1, 2, 3, 5 and 6 for each view.
struct TTemplateRule {
    int16_t Kind;
    int16_t View;
};
extern const TTemplateRule REPORT_Templates[16];
// A template stays under this many bytes, so that every insertion mark can
// take the rest of the template out.
constexpr int REPORT_TEMPLATE_SAFE_BYTES = 4000;

// Checks one phrase file's lines (read as the game reads them) against its
// rule; the problems found, one a line.
std::vector<std::string> CheckPhraseFile(const TPhraseFileRule& rule, const std::vector<std::string>& lines,
                                         const std::vector<size_t>& rawLengths);
// The markers a text holds, in order.
std::string MarkersOf(const std::string& text);
