// The world over long games, headless from the data set's starting world:
// twenty game years on two seeds in every test run, fifty years on several
// seeds on request (the README's test section says how).
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "game/soak_run.h"

namespace {

// Every month's check of every record finds nothing out of range, no entry
// of the queue is left behind, and the years run their course.
void ExpectSound(const soak::TRun& r, int years)
{
    SCOPED_TRACE("seed " + std::to_string(r.Seed));
    ASSERT_EQ(int(r.Report.All("year").size()), years);
    for (int n = 0; n < years; ++n) EXPECT_ROW(r.Report, "year", "faults=0|late=0", n);
}

// The U.S. economy with nobody at the levers follows the path the budget
// rules give the untouched 1993 budget (docs/world-dynamics.md works it out
// year by year): the deficit raises the debt, the debt's interest eats into
// investment and the corporate tax base, and growth turns down from 1998 and
// negative in 2006. Rows: the year that ended, the GNP (units of 100,000
// dollars) and growth the year end leaves, the national debt in billions.
struct TUSPath {
    int Year;
    double Gnp, Growth, DebtBillions;
};
const TUSPath US_PATH[] = {
    {1993, 61750885, 0.0378300, -1640.8}, {1994, 64152049, 0.0388847, -1794.7},
    {1995, 66690269, 0.0395657, -1927.8}, {1996, 69341658, 0.0397568, -2051.8},
    {1997, 72064222, 0.0392630, -2179.8}, {1998, 74786561, 0.0377766, -2327.8},
    {1999, 77391019, 0.0348252, -2516.6}, {2000, 79794135, 0.0310516, -2705.1},
    {2001, 81930330, 0.0267713, -2878.4}, {2002, 83788962, 0.0226855, -3040.1},
    {2003, 85291509, 0.0179325, -3194.7}, {2004, 86354570, 0.0124639, -3346.5},
    {2005, 86886607, 0.0061611, -3502.0}, {2006, 86785435, -0.0011644, -3669.8},
    {2007, 85936112, -0.0097865, -3860.4}, {2008, 84210490, -0.0200803, -4087.0},
    {2009, 81470522, -0.0325371, -4365.1}, {2010, 77103794, -0.0535989, -4718.9},
};

// Other countries' actions may move the U.S. GNP a little (a sabotage takes
// 5 percent, trade a few hundredths of one), hence the tolerances; a step
// that added up year after year would leave the path by 1998 (growth 0.05
// against 0.038) and drive the corporate base's step past a hundredth.
void ExpectUSOnTheBudgetPath(const soak::TRun& r)
{
    SCOPED_TRACE("seed " + std::to_string(r.Seed));
    const int years = int(r.Report.All("year").size());
    for (int n = 0; n < years; ++n) {
        auto f = [&](const char* key) { return r.Report.Number("year", key, n); };
        SCOPED_TRACE("year " + r.Report("year", "year", n));
        EXPECT_LE(std::fabs(f("usGrowthStep")), 0.01);
        EXPECT_LE(std::fabs(f("usCorporateStep")), 0.01);
        EXPECT_GE(f("usGrowth"), -0.15);
        EXPECT_LE(f("usGrowth"), 0.1);
        EXPECT_GE(f("usInfluence"), 2.5) << "a major power below 2.5 gives no aid";
        for (const TUSPath& p : US_PATH) {
            if (p.Year != f("year")) continue;
            EXPECT_NEAR(f("usGnp") / p.Gnp, 1.0, 0.1);
            EXPECT_NEAR(f("usGrowth"), p.Growth, 0.01);
            EXPECT_NEAR(f("usDebt") / 1e9 / p.DebtBillions, 1.0, 0.1);
        }
    }
}

// Twenty years on each of two seeds, one test per seed so that the test run
// can give them a core each.
class Soak20 : public ::testing::TestWithParam<uint32_t> {};

TEST_P(Soak20, TwentyYearsStayInRange)
{
    constexpr int YEARS = 20;
    for (const soak::TRun& r : soak::RunSeeds({GetParam()}, YEARS, 1)) {
        soak::Print(r);
        ExpectSound(r, YEARS);
        ExpectUSOnTheBudgetPath(r);
    }
}
INSTANTIATE_TEST_SUITE_P(Soak, Soak20, ::testing::Values(7u, 1993u));

// Not run by default: fifty years on five seeds, past 2038.
TEST(Soak, DISABLED_FiftyYearsOnFiveSeeds)
{
    constexpr int YEARS = 50;
    for (const soak::TRun& r : soak::RunSeeds({1, 2, 3, 7, 1993}, YEARS, 4)) {
        soak::Print(r);
        ExpectSound(r, YEARS);
    }
}
} // namespace
