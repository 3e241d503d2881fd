// Seeds for hand-worked draws: the smallest seed whose first draws of the
// generator, each over its own range, give the values asked for.
#pragma once
#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "gtest/gtest.h"

#include "platform/crand.h"
#include "tests/seed_search.h"

struct TSeededDraw {
    int16_t lo, hi, value;
};

inline uint32_t SeedForDraws(const std::vector<TSeededDraw>& draws)
{
    std::string what = "the draws";
    for (const TSeededDraw& d : draws)
        what += " " + std::to_string(d.value) + " of " + std::to_string(d.lo) + ".." + std::to_string(d.hi);
    return seedsearch::SeedWhere(what, [&] {
        for (const TSeededDraw& d : draws)
            if (RandomRange(d.lo, d.hi) != d.value) return false;
        return true;
    }, 10000000);
}

// How many draws a call takes from the generator seeded with seed: the draws
// that follow it are looked up in the seed's own sequence.
template <typename F>
int DrawsTaken(uint32_t seed, F call)
{
    Crt_Srand(seed);
    call();
    int after[4];
    for (int& a : after) a = Crt_Rand();
    Crt_Srand(seed);
    std::vector<int> seq;
    for (int k = 0; k < 100000; ++k) {
        seq.push_back(Crt_Rand());
        size_t n = seq.size();
        if (n >= 4 && std::equal(after, after + 4, seq.end() - 4)) return int(n) - 4;
    }
    ADD_FAILURE() << "the draws after the call were not found";
    return 0;
}
