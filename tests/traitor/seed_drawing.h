// A seed that makes a chosen draw come first, for the tests that pin a
// threshold of the random generator.
#pragma once
#include <cstdint>
#include <string>

#include "platform/crand.h"
#include "tests/seed_search.h"

// A seed whose first draw of lo..hi gives the value; 0, the test failed,
// when none does.
inline uint32_t SeedDrawing(int16_t lo, int16_t hi, int16_t value)
{
    return seedsearch::SeedWhere(
        "a draw of " + std::to_string(value) + " in " + std::to_string(lo) + ".." + std::to_string(hi),
        [=] { return RandomRange(lo, hi) == value; });
}
