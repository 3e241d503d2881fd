// Internal unrest events.
#pragma once
#include <cstdint>

void ExecuteUnrestEvent(uint32_t time, int32_t parent, double probability, int16_t caseId, int16_t country,
                        int16_t stage);
void FlashTwoCountries(int16_t a, int16_t b, int16_t code);
