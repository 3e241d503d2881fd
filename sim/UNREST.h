// Internal unrest: a stage of unrest either suppressed or developing, with
// falls of governments and the end of a presidency; and the map highlight of
// two countries.
#pragma once
#include <cstdint>

// Result codes of the unrest history record.
enum { UNREST_SUPPRESSED = 0, UNREST_DEVELOPED = 1, UNREST_GOVERNMENT_FELL = 2 };

// The unrest texts by stage 1..10.
extern const char* const UnrestDevelopTexts[11];
extern const char* const UnrestSuppressTexts[11];

void ExecuteUnrestEvent(uint32_t time, int32_t parent, double probability, int16_t caseId, int16_t country,
                        int16_t stage);
// Flashes the first country, then the second, on the map; either may be -1.
// The third argument is not used.
void FlashTwoCountries(int16_t first, int16_t second, int16_t unused);
