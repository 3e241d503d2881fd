// The run-time's random generator gives the same numbers on every host.
#include "platform/crand.h"

#include <vector>

#include <gtest/gtest.h>

TEST(CRand, PinnedSequences)
{
    // The classic sequence of seed 1 (also the start without a seed).
    Crt_Srand(1);
    const int seed1[] = {16838, 5758, 10113, 17515, 31051, 5627, 23010, 7419, 16212, 4086};
    for (int v : seed1)
        EXPECT_EQ(Crt_Rand(), v);

    Crt_Srand(725896800); // the game's start moment as a seed
    const int seedEpoch[] = {14902, 709, 11454, 12047, 32092, 2225, 5708, 10769, 3114, 4015};
    for (int v : seedEpoch)
        EXPECT_EQ(Crt_Rand(), v);
}

TEST(CRand, SameSeedSameNumbersAndRange)
{
    Crt_Srand(12345);
    int a[100];
    for (int& v : a) {
        v = Crt_Rand();
        ASSERT_GE(v, 0);
        ASSERT_LE(v, CRT_RAND_MAX);
    }
    Crt_Srand(12345);
    for (int v : a)
        EXPECT_EQ(Crt_Rand(), v);
}

TEST(CRand, RandomRangeFollowsTheGenerator)
{
    struct Range {
        int16_t lo, hi;
    };
    const Range ranges[] = {{0, 2}, {1, 7}, {-4, 4}, {0, 32767}, {1, 120}, {0, 4}};
    for (const Range& r : ranges) {
        Crt_Srand(1234);
        std::vector<int> raw;
        for (int i = 0; i < 2000; ++i) raw.push_back(Crt_Rand());
        Crt_Srand(1234);
        int n = r.hi - r.lo + 1;
        int d = static_cast<int>(32767.0 / n + 0.5);
        std::vector<int> seen(static_cast<size_t>(n), 0);
        for (int i = 0; i < 2000; ++i) {
            int16_t v = RandomRange(r.lo, r.hi);
            int want = r.lo + raw[static_cast<size_t>(i)] / d;
            if (want > r.hi) want = r.hi;
            ASSERT_EQ(v, want) << r.lo << ".." << r.hi << " draw " << i;
            ++seen[static_cast<size_t>(v - r.lo)];
        }
        if (n <= 7) {
            for (int k = 0; k < n; ++k) EXPECT_GT(seen[static_cast<size_t>(k)], 0) << r.lo + k;
        }
    }
    // 0..2 divides by 10922: the generator's 32767 would give 3 and is held at 2.
    EXPECT_EQ(static_cast<int>(32767.0 / 3 + 0.5), 10922);

    // A range of one value takes no draw.
    Crt_Srand(99);
    EXPECT_EQ(RandomRange(5, 5), 5);
    int next = Crt_Rand();
    Crt_Srand(99);
    EXPECT_EQ(Crt_Rand(), next);

    // An empty range answers its upper end without a draw.
    Crt_Srand(99);
    EXPECT_EQ(RandomRange(7, 3), 3);
    EXPECT_EQ(RandomRange(0, -1), -1);
    EXPECT_EQ(Crt_Rand(), next);
}
