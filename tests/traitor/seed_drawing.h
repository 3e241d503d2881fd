// A seed that makes a chosen draw come first, for the tests that pin a
// threshold of the random generator.
#pragma once
#include <cstdint>

#include "platform/crand.h"

// A seed whose first draw of lo..hi gives the value, 0 when none does.
inline uint32_t SeedDrawing(int16_t lo, int16_t hi, int16_t value)
{
    for (uint32_t seed = 1; seed < 100000; seed++) {
        Crt_Srand(seed);
        if (RandomRange(lo, hi) == value) return seed;
    }
    return 0;
}
