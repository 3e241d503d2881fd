// A seed for a hand-worked draw: the smallest seed after which the random
// generator's next draws are those a test asks for. A search gives up after
// a fixed number of tries, so that a draw that no longer comes fails the
// test naming what it sought and the seeds it tried, instead of running
// until ctest's timeout.
#pragma once
#include <cstdint>
#include <string>

#include <gtest/gtest.h>

#include "platform/crand.h"

namespace seedsearch {

// The first seed of 1..tries for which pred() holds after Crt_Srand(seed),
// the generator left seeded with it; 0 when none does.
template <class P> uint32_t FirstSeed(P pred, uint32_t tries)
{
    for (uint32_t seed = 1; seed <= tries; ++seed) {
        Crt_Srand(seed);
        if (pred()) {
            Crt_Srand(seed);
            return seed;
        }
    }
    return 0;
}

inline std::string Tried(uint32_t tries) { return "1.." + std::to_string(tries); }

// FirstSeed, the test failed naming what was sought when no seed gives it.
template <class P> uint32_t SeedWhere(const std::string& what, P pred, uint32_t tries = 100000)
{
    const uint32_t seed = FirstSeed(pred, tries);
    if (!seed) ADD_FAILURE() << "no seed of " << Tried(tries) << " gives " << what;
    return seed;
}

} // namespace seedsearch
