// Popularity changes and their presentation, threshold warnings, and the
// weekly popularity update.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

// Colour of the popularity message (its low byte is used).
extern int16_t MSG_PopularityColour;
// Limits by action code of the gap between LER x 100 and popularity beyond
// which a change of that reason is dropped.
extern const int16_t PopularityLimits[26];

// The voice queue's report of kind 0: presents the oldest pending change.
void ShowPendingPopularityChange();
void ShowPopularityChange(uint32_t time, int32_t parent, int32_t ignored, double probability, int16_t caseId,
                          int16_t hit, int16_t reason, int16_t victim);
// The week's popularity change, queued to be presented within five days.
void UpdatePopularity(int32_t parent);
// popdsc01.txt's phrases of a popularity change, each cut to its length;
// false when the file does not open.
constexpr int POPULARITY_TEXT_LINES = 68;
bool ReadPopularityTexts(std::vector<std::string>* out);
// The message of a popularity change from those phrases.
std::string PopularityChangeText(const std::vector<std::string>& L, int16_t reason, int16_t victim, int delta,
                                 int size, int level, float old, float now);
void ShowThresholdWarning(int16_t level, int16_t warned, int16_t victim, float oldAmbition, float oldEthic);

// The advisor clip "advisors\<code>\<code>cos<n>.cmp"; empty when the code is
// not three letters or digits.
std::string ChiefOfStaffClipPath(const char* code, int n);
