// The written "Staff Situation Analysis" of a proposed U.S. action: per
// action three cabinet advisors speak; every speaker gets a recommendation
// sentence, the first also an explanation, and one each a timing sentence
// and worded advice, all from the phrase files; a phrase that makes a
// speaker's text overflow its text area is taken out again.
#pragma once
#include <cstdint>
#include <string>

// A text area in pixels: (right - left) wide, (bottom - top) / 10 lines.
struct TTextArea {
    int16_t Left, Top, Right, Bottom;
};
// The first speaker's two areas, the second's and the third's.
extern const TTextArea SPEAKER_TEXT_AREAS[4];

// Takes one line of at most the area's width from text at pos (moved past
// it); the text is not changed. False when nothing is left.
bool TakeLineForArea(const std::string& text, size_t* pos, const TTextArea& area, std::string* line);
// True when the text no longer fits the area (or the first and then the second).
bool FitTextInBox(const std::string& text, const TTextArea& area);
bool FitTextInBoxes(const std::string& text, const TTextArea& first, const TTextArea& second);

// The consulted advisor's analysis in quotation marks, or empty with the
// speakers' cabinet slots in answer (255: no action, 254: the U.S. is the
// selected country).
std::string BuildSituationAnalysis(int16_t slot, int16_t code, int32_t relation, uint8_t answer[3]);
void ExplainAction(std::string& text, int16_t code, const TTextArea& first, const TTextArea& second);
void BuildRecommendationSentence(std::string& text, int choice, int16_t code, int32_t stanceClass);
void BuildTimingSentence(std::string& text, const TTextArea& area, int16_t code, int32_t stanceClass);
void WordAdvisorAdvice(std::string& text, const TTextArea& area, int16_t code, int32_t direction);
// The success range of the analysis from the lines of AdvActl.fil.
std::string AnalysisRangeText(int32_t percent);
