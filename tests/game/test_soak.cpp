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

TEST(Soak, TwentyYearsOnTwoSeedsStayInRange)
{
    if (!worldrun::HasGameDir(VV_GAMEDIR)) GTEST_SKIP() << "no game directory built at " << VV_GAMEDIR;
    constexpr int YEARS = 20;
    // One seed after the other: the test run already keeps the machine busy.
    for (const soak::TRun& r : soak::RunSeeds({7, 1993}, YEARS, 1)) {
        soak::Print(r);
        ExpectSound(r, YEARS);
    }
}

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
