// The world over long games, headless from the data set's starting world:
// twenty game years on two seeds in every test run, fifty years on several
// seeds on request (the README's test section says how).
#include <gtest/gtest.h>

#include "game/soak_run.h"

namespace {

// Every month's check of every record finds nothing out of range, no entry
// of the queue is left behind, and the years run their course.
void ExpectSound(const soak::TRun& r, int years)
{
    SCOPED_TRACE("seed " + std::to_string(r.Seed));
    EXPECT_TRUE(r.Exited);
    ASSERT_EQ((int)r.Years.size(), years);
    for (const soak::TYear& y : r.Years) {
        EXPECT_EQ(y.Faults, 0) << y.Year << ": " << y.FirstFault;
        EXPECT_EQ(y.LateEntries, 0) << y.Year;
    }
}

// Twenty years on each of two seeds, one test per seed so that the test run
// can give them a core each.
class Soak20 : public ::testing::TestWithParam<uint32_t> {};

TEST_P(Soak20, TwentyYearsStayInRange)
{
    if (!worldrun::HasGameDir(VV_GAMEDIR)) GTEST_SKIP() << "no game directory built at " << VV_GAMEDIR;
    constexpr int YEARS = 20;
    for (const soak::TRun& r : soak::RunSeeds({GetParam()}, YEARS, 1)) {
        soak::Print(r);
        ExpectSound(r, YEARS);
    }
}
INSTANTIATE_TEST_SUITE_P(Soak, Soak20, ::testing::Values(7u, 1993u));

// Not run by default: fifty years on five seeds, past 2038.
TEST(Soak, DISABLED_FiftyYearsOnFiveSeeds)
{
    if (!worldrun::HasGameDir(VV_GAMEDIR)) GTEST_SKIP() << "no game directory built at " << VV_GAMEDIR;
    constexpr int YEARS = 50;
    for (const soak::TRun& r : soak::RunSeeds({1, 2, 3, 7, 1993}, YEARS, 4)) {
        soak::Print(r);
        ExpectSound(r, YEARS);
    }
}
} // namespace
