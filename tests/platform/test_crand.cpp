// The run-time's random generator gives the same numbers on every host.
#include "platform/crand.h"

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
