// Seeds for hand-worked draws: the smallest seed whose first draws of the
// generator, each over its own range, give the values asked for.
#pragma once
#include <cstdint>
#include <vector>

#include "platform/crand.h"

struct TSeededDraw {
    int16_t lo, hi, value;
};

inline uint32_t SeedForDraws(const std::vector<TSeededDraw>& draws)
{
    for (uint32_t s = 1;; ++s) {
        Crt_Srand(s);
        bool all = true;
        for (const TSeededDraw& d : draws)
            if (RandomRange(d.lo, d.hi) != d.value) {
                all = false;
                break;
            }
        if (all) return s;
    }
}
