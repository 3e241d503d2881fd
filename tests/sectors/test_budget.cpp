// The U.S. budget's projection and monthly adjustment on the simulation's
// small world, with figures worked out by hand.
#include <algorithm>
#include <cmath>
#include <vector>

#include "platform/crand.h"
#include "sectors/BUDGET1.h"
#include "shell/cabinet.h"
#include "shell/vrellstate.h"
#include "shell/voicequeue.h"
#include "sim/CALCS.h"
#include "sim/QSTUFF.h"
#include "sim/simport.h"
#include "sim/savedworld.h"
#include "sim/sim_fixture.h"
#include "tests/loadable_figures.h"

namespace {
// The new world's lines, by slot.
const double kNewWorld[LEVER_COUNT] = {0.155, 0.55, 0.01, 0.04, 301.6e9, 763.2e9, 18.6e9, 287.5e9};
constexpr double kSpending = 301.6e9 + 763.2e9 + 18.6e9 + 287.5e9; // 1370.9 billion

class Budget : public SimWorld {
protected:
    void SetUp() override
    {
        SimWorld::SetUp();
        for (int i = 0; i < LEVER_COUNT; ++i) BudgetLevers[i] = EnactedBudget[i] = BUDGET_OpeningCopy[i] = kNewWorld[i];
        EnactedBudget[ENACTED_DEBT] = -1.5e12;
        ClearBudgetProjection();
        CorporateTaxBase = 0.107;
        TariffTaxBase = 0.084;
        BUDGET_Inputs[BUDGET_BASE_GNP] = 0;
        BUDGET_Inputs[BUDGET_BASE_GROWTH] = 0.03;
        BUDGET_Inputs[BUDGET_BASE_POPULARITY] = 0.5;
        SIM_Port = TSimPort{};
    }
    static double G() { return BUDGET_ProjGrowth; }
    static double P() { return BUDGET_ProjPopularity; }
    static double Q() { return BUDGET_CorporateFactor; }
    static double R() { return BUDGET_TariffFactor; }
};

// With no GNP there is no income: every pass after the first sees the
// deficit -S, so the deficit term is fixed by the spending alone.
// D = -1370.9e9 / 1e13 + 0.0302 = -0.10689, E = 1.3 D = -0.138957.
constexpr double kE = -0.138957;

TEST_F(Budget, NewWorldLinesProjectOnlyTheDeficitAndTheBases)
{
    ProjectBudgetEconomy();
    EXPECT_NEAR(G(), 0.03 + kE, 1e-9);
    EXPECT_NEAR(P(), -0.13709 + 0.03 + 0.5, 1e-9);
    EXPECT_NEAR(Q(), 0.107, 1e-9);
    EXPECT_NEAR(R(), 0.084, 1e-9);
    EXPECT_EQ(BUDGET_Income.Total, 0.0);
    EXPECT_NEAR(BUDGET_Income.Spending, kSpending, 1.0);
    EXPECT_NEAR(BUDGET_Income.Deficit, -kSpending, 1.0);
}

// One lever moved at a time, against the neutral figures above: the change of
// G, P, Q and R the lever's terms give by hand.
TEST_F(Budget, EachTaxLeverMovesGrowthPopularityAndFactorsByItsOwnRates)
{
    struct Case {
        const char* what;
        int slot;
        double value, dG, dP, dQ, dR;
    };
    // Tariff up: P gains (dT - E) x 0.6 + A x 0.1 with A = (G - 0.03) x 13 + (0.2 - 0.05),
    // G = 0.03 + E - 0.003 (the growth test is against 3.0, so A always counts).
    const double gUp = 0.03 + kE - 0.003;
    const double tariffUpP = (0.01 - kE) * 0.6 + ((gUp - 0.03) * 13.0 + 0.15) * 0.1;
    const std::vector<Case> cases = {
        {"personal up", LEVER_PERSONAL, 0.165, -0.003, -0.04, -0.002, -0.002},
        {"personal down", LEVER_PERSONAL, 0.145, 0.002, 0.02, 0.002, 0.002},
        {"corporate up", LEVER_CORPORATE, 0.56, -0.002, 0.002, 0, 0.0005},
        {"corporate down", LEVER_CORPORATE, 0.54, 0.001, -0.002, 0, -0.0005},
        {"sales up", LEVER_SALES, 0.02, -0.002, -0.08, 0, 0},
        {"sales down", LEVER_SALES, 0.005, 0.0025, 0.025, 0, 0},
        {"tariff up", LEVER_TARIFF, 0.05, -0.003, tariffUpP, 0.007, -0.005},
        {"tariff down", LEVER_TARIFF, 0.03, 0.007, -0.2, -0.007, 0.02},
    };
    ProjectBudgetEconomy();
    const double g0 = G(), p0 = P(), q0 = Q(), r0 = R();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::copy(kNewWorld, kNewWorld + LEVER_COUNT, BudgetLevers);
        BudgetLevers[c.slot] = c.value;
        ProjectBudgetEconomy();
        EXPECT_NEAR(G() - g0, c.dG, 1e-9);
        EXPECT_NEAR(P() - p0, c.dP, 1e-9);
        EXPECT_NEAR(Q() - q0, c.dQ, 1e-9);
        EXPECT_NEAR(R() - r0, c.dR, 1e-9);
    }
}

TEST_F(Budget, SpendingRatiosAndTheirGuardedDivisors)
{
    // Foreign aid doubled: W = 2; 18.6e9 more spending moves D by -0.00186.
    BudgetLevers[LEVER_FOREIGN] = 37.2e9;
    ProjectBudgetEconomy();
    ProjectBudgetEconomy();
    const double e2 = (-(kSpending + 18.6e9) / 1e13 + 0.0302) * 1.3;
    EXPECT_NEAR(G(), 0.03 + e2 - 0.0005, 1e-9);
    EXPECT_NEAR(P(), -0.05 - (kSpending + 18.6e9) / 1e13 + 0.03 + 0.5, 1e-9);

    // No enacted social line: U = 0, not a division by zero (G gains 0.1, P loses 5).
    std::copy(kNewWorld, kNewWorld + LEVER_COUNT, BudgetLevers);
    EnactedBudget[LEVER_SOCIAL] = 0;
    ProjectBudgetEconomy();
    EXPECT_NEAR(G(), 0.03 + kE + 0.1, 1e-9);
    EXPECT_NEAR(P(), -0.13709 + 0.03 + 0.5 - 5.0, 1e-9);

    // An enacted investment of exactly 172.5 billion: V = 0, so Q loses 0.025.
    EnactedBudget[LEVER_SOCIAL] = kNewWorld[LEVER_SOCIAL];
    EnactedBudget[LEVER_INVESTMENT] = 172.5e9;
    ProjectBudgetEconomy();
    EXPECT_TRUE(std::isfinite(G()));
    EXPECT_NEAR(Q(), 0.107 - 0.025, 1e-9);
}

// The social, investment and foreign levers on both sides of their lines
// (foreign doubled above). The debt of
// 1.5e12 costs interest I = 172.5e9, so V = (investment - 172.5e9) / 115e9.
// With no GNP the deficit is minus the spending S, and E = (-S / 1e13 +
// 0.0302) x 1.3; the spending moves with the lever.
TEST_F(Budget, SpendingTermsOnEachSideOfTheirLines)
{
    struct Case {
        const char* what;
        int slot;
        double value;
        double gTerm, pTerm, qTerm; // the lever's own terms
    };
    const Case cases[] = {
        // U = 2: G - 1 x 0.06, P + 1 x 0.9.
        {"social doubled", LEVER_SOCIAL, 1526.4e9, -0.06, 0.9, 0},
        // U = 0.5: G + 0.5 x 0.1, P - 0.5 x 5.
        {"social halved", LEVER_SOCIAL, 381.6e9, 0.05, -2.5, 0},
        // V = 1.5: G + 0.5 x 0.011, Q + 0.5 x 0.015, P + 0.5 x 0.01.
        {"investment up a half", LEVER_INVESTMENT, 345e9, 0.0055, 0.005, 0.0075},
        // V = 4: G held at 0.02 (not 0.033), Q + 0.045, P + 0.03.
        {"investment at four times", LEVER_INVESTMENT, 632.5e9, 0.02, 0.03, 0.045},
        // V = 5: Q held at 0.05 (not 0.06), G 0.02, P + 0.04.
        {"investment at five times", LEVER_INVESTMENT, 747.5e9, 0.02, 0.04, 0.05},
        // V = 0.5: G - 0.5 x 0.005, Q - 0.5 x 0.025, P - 0.5 x 0.005.
        {"investment down a half", LEVER_INVESTMENT, 230e9, -0.0025, -0.0025, -0.0125},
        // W = 0.5: G + 0.5 x 0.001, P + 0.5 x 0.05.
        {"foreign halved", LEVER_FOREIGN, 9.3e9, 0.0005, 0.025, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::copy(kNewWorld, kNewWorld + LEVER_COUNT, BudgetLevers);
        BudgetLevers[c.slot] = c.value;
        ProjectBudgetEconomy();
        const double S = kSpending + c.value - kNewWorld[c.slot];
        const double E = (-S / 1e13 + 0.0302) * 1.3;
        EXPECT_NEAR(G(), 0.03 + E + c.gTerm, 1e-9);
        EXPECT_NEAR(P(), c.pTerm - S / 1e13 + 0.03 + 0.5, 1e-9);
        EXPECT_NEAR(Q(), 0.107 + c.qTerm, 1e-9);
    }
}

// A tariff raised by 0.01 adds (dT - E) x 0.6 to popularity, and A x 0.1 with
// A = (G - 0.03) x 13 + (0.2 - tariff) while G is below 3.0 (not 0.03):
// growth 0.3 gives G = 0.3 + E - 0.003 = 0.158043 and A = 1.814559; growth
// 3.5 gives G = 3.358043, held at the projection's top of 3, and no A.
// (0.01 - E) x 0.6 = 0.0893742.
TEST_F(Budget, TheTariffsGrowthTermCountsBelowAGrowthOfThree)
{
    for (double growth : {0.3, 3.5}) {
        SCOPED_TRACE(growth);
        BUDGET_Inputs[BUDGET_BASE_GROWTH] = growth;
        std::copy(kNewWorld, kNewWorld + LEVER_COUNT, BudgetLevers);
        ProjectBudgetEconomy();
        const double p0 = P();
        BudgetLevers[LEVER_TARIFF] = 0.05;
        ProjectBudgetEconomy();
        EXPECT_NEAR(G(), std::min(growth + kE - 0.003, 3.0), 1e-9);
        EXPECT_NEAR(P() - p0, growth < 3.0 ? 0.0893742 + 0.1814559 : 0.0893742, 1e-6);
    }
}

TEST_F(Budget, TheTariffIsKeptInWholeThousandths)
{
    BudgetLevers[LEVER_TARIFF] = 0.0404;
    EnactedBudget[LEVER_TARIFF] = 0.0406;
    ProjectBudgetEconomy();
    EXPECT_DOUBLE_EQ(BudgetLevers[LEVER_TARIFF], 0.040);
    EXPECT_DOUBLE_EQ(EnactedBudget[LEVER_TARIFF], 0.041);
}

TEST_F(Budget, IncomeFollowsTheProjectedEconomyAndCarriesOverBetweenCalls)
{
    BUDGET_Inputs[BUDGET_BASE_GNP] = 6.0e12;
    ProjectBudgetEconomy();
    const double first = G();
    // The last pass's figures fit together.
    const double Y = (1 + G()) * 6.0e12;
    EXPECT_NEAR(BUDGET_Income.Personal, 0.155 * Y * 0.833, 1.0);
    EXPECT_NEAR(BUDGET_Income.Corporate, 0.55 * Y * Q(), 1.0);
    EXPECT_NEAR(BUDGET_Income.Tariff, 0.04 * Y * R(), 1.0);
    const double total = BUDGET_Income.Personal +
                         BUDGET_Income.Corporate +
                         BUDGET_Income.Sales + BUDGET_Income.Tariff;
    EXPECT_NEAR(BUDGET_Income.Total, total, 1.0);
    EXPECT_NEAR(BUDGET_Income.Deficit, total - kSpending, 1.0);
    // The next call starts from these results, not from zero.
    ProjectBudgetEconomy();
    EXPECT_NE(G(), first);
}

// ---- the monthly adjustment ----------------------------------------------------

class Monthly : public Budget {
protected:
    void SetUp() override
    {
        Budget::SetUp();
        SetGrowth(0.05f);
        CUR_USSummary->LER = 0.7;
        VRELL_State.CabPos = -1;
        removals.clear();
        SIM_Port.RemoveAdvisor = [](int16_t post, int16_t, int16_t reason, int16_t) {
            removals.push_back({post, reason});
        };
        GameState.Popularity = 50.0f;
        GameState.CurrentCountry = -1;
        PurgeVoiceQueue(255);
    }
    void TearDown() override
    {
        PurgeVoiceQueue(255);
        Budget::TearDown();
    }
    static void SetGrowth(float g)
    {
        uint8_t nb[NUMBERS_REC_BYTES];
        ASSERT_TRUE(ReadDataRecord(NUMBERS_FILE, nb, US_COUNTRY));
        TCountryNumbers n;
        DecodeCountryNumbers(nb, &n);
        n.GNPGrowth = g;
        EncodeCountryNumbers(&n, nb);
        ASSERT_EQ(WriteDataRecord(NUMBERS_FILE, nb, US_COUNTRY), DATA_OK);
    }
    static float Growth()
    {
        uint8_t nb[NUMBERS_REC_BYTES];
        ReadDataRecord(NUMBERS_FILE, nb, US_COUNTRY);
        TCountryNumbers n;
        DecodeCountryNumbers(nb, &n);
        return n.GNPGrowth;
    }
    struct Removal {
        int16_t Post, Reason;
    };
    static inline std::vector<Removal> removals;
};

TEST_F(Monthly, TheGrowthDriftIsAppliedWithinAHundredth)
{
    MonthlyGrowthDrift = 0.05;
    MonthlyAdjustments();
    EXPECT_DOUBLE_EQ(MonthlyGrowthDrift, 0.01);
    EXPECT_FLOAT_EQ(Growth(), 0.06f);
    MonthlyGrowthDrift = -0.3;
    MonthlyAdjustments();
    EXPECT_FLOAT_EQ(Growth(), 0.05f);
}

TEST_F(Monthly, TheSelectedUSSeesTheNewGrowthRate)
{
    SelectCountry(US_COUNTRY);
    MonthlyGrowthDrift = 0.004;
    MonthlyAdjustments();
    TCountryNumbers n;
    DecodeCountryNumbers(CUR_NumbersRec, &n);
    EXPECT_FLOAT_EQ(n.GNPGrowth, 0.054f);
    // A later selection writes the buffers back without losing the step.
    SelectCountry(3);
    EXPECT_FLOAT_EQ(Growth(), 0.054f);
}

TEST_F(Monthly, TaxBasesDriftWithinTheirBounds)
{
    CorporateTaxBase = 0.149;
    CorporateBaseDrift = 0.01;
    TariffTaxBase = 0.084;
    TariffBaseDrift = -0.002;
    MonthlyAdjustments();
    EXPECT_DOUBLE_EQ(CorporateTaxBase, 0.15);
    EXPECT_NEAR(TariffTaxBase, 0.082, 1e-12);
    TariffTaxBase = 0.051;
    MonthlyAdjustments();
    EXPECT_DOUBLE_EQ(TariffTaxBase, 0.05);
}

TEST_F(Monthly, TheDebtGrowsByAMonthsDeficitAndNeverTurnsPositive)
{
    BUDGET_Income.Total = 1.0e12;
    BUDGET_Income.Spending = 1.12e12;
    MonthlyAdjustments();
    EXPECT_NEAR(EnactedBudget[ENACTED_DEBT], -1.51e12, 1.0);
    EnactedBudget[ENACTED_DEBT] = -1.0e9;
    BUDGET_Income.Total = 2.0e12;
    MonthlyAdjustments();
    EXPECT_EQ(EnactedBudget[ENACTED_DEBT], 0.0);
}

// change = trunc((drift + x') x 100 / popularity + 0.5), x' = (x - 0.03) x 50 below 3 percent growth.
TEST_F(Monthly, PopularityChangesAreQueuedAsAPercentageOfPopularity)
{
    struct Case {
        float popularity, growth;
        double drift;
        int pending; // -999: none
    };
    const Case cases[] = {
        {50.0f, 0.05f, 1.0, 2},     // 1 point of 50: 2 percent (2.5 truncated)
        {50.0f, 0.01f, 1.0, -999},  // the slump (-1 point) cancels the drift
        {50.0f, -0.5f, 1.0, -20},   // growth held at -0.2: x' = -11.5, (-10.5 x 2 + 0.5) truncated
        {80.0f, 0.05f, -2.0, -2},   // -2 points of 80: -2.5 + 0.5 = -2
        {45.0f, -0.5f, -5.0, -999}, // at 45 or below nothing is queued
        {30.0f, 0.05f, 5.0, -999},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.popularity << " " << c.growth << " " << c.drift);
        ClearPendingPopularity();
        PurgeVoiceQueue(255);
        GameState.Popularity = c.popularity;
        GameState.GameSeconds = 86400 * 31;
        SetGrowth(c.growth);
        MonthlyGrowthDrift = 0;
        MonthlyPopularityDrift = c.drift;
        MonthlyAdjustments();
        EXPECT_EQ(GameState.Popularity, c.popularity) << "applied only when the report runs";
        if (c.pending == -999) {
            EXPECT_EQ(PendingPopularityCount(), 0);
            EXPECT_EQ(VOICE_QueueCount, 0);
            continue;
        }
        ASSERT_EQ(PendingPopularityCount(), 1);
        ASSERT_TRUE(TakePendingPopularity());
        const TPendingPopularity& p = QSTUFF_PendingPopularity;
        EXPECT_EQ(p.Percent, c.pending);
        EXPECT_EQ(p.Reason, -27);
        EXPECT_EQ(p.Time, GAME_EPOCH + 86400 * 31);
        EXPECT_EQ(p.Parent, -1);
        EXPECT_EQ(p.EventId, -1);
        EXPECT_EQ(p.CaseId, -1);
        EXPECT_EQ(p.Country, -1);
        ASSERT_EQ(VOICE_QueueCount, 1);
        EXPECT_EQ(VOICE_Queue[0].Kind, VOICE_POPULARITY);
        EXPECT_EQ(VOICE_Queue[0].Flags, VOICE_CLOCK_ONLY);
    }
}

TEST_F(Monthly, TheEconomicAdvisorResignsOnlyOverAStallingEconomy)
{
    auto months = [](int n) {
        for (int i = 0; i < n; ++i) MonthlyAdjustments();
    };
    // LER 0.7: n = 110, and no draw of 1..100 exceeds it.
    SetGrowth(0.0f);
    months(30);
    EXPECT_TRUE(removals.empty());
    // LER 0: n = 40; growth at 0.01 or above never resigns.
    CUR_USSummary->LER = 0.0;
    SetGrowth(0.01f);
    months(30);
    EXPECT_TRUE(removals.empty());
    // Nor while the traitor holds the post.
    SetGrowth(0.0f);
    VRELL_State.CabPos = POST_ECONOMIC;
    months(30);
    EXPECT_TRUE(removals.empty());
    VRELL_State.CabPos = POST_NSA;
    months(10);
    ASSERT_FALSE(removals.empty());
    EXPECT_EQ(removals[0].Post, POST_ECONOMIC);
    EXPECT_EQ(removals[0].Reason, 2);
}

// The month's draw of 1..100 against n = trunc(LER x 100 + 40): the Economic
// Advisor resigns when the draw exceeds n and the new growth rate is below
// 0.01. The draw is the generator's next one, taken first from the same seed.
TEST_F(Monthly, TheResignationDrawIsAgainstTheLERPlusForty)
{
    constexpr uint32_t kSeed = 11;
    Crt_Srand(kSeed);
    const int draw = RandomRange(1, 100);
    ASSERT_GT(draw, 41) << "a seed whose draw an LER of 0..1 can reach";
    struct Case {
        int n;        // the LER is (n - 40 + 0.5) / 100
        float growth; // before the month (no drift)
        bool resigns;
    };
    const Case cases[] = {
        {draw - 1, 0.0f, true},     // the draw exceeds n
        {draw, 0.0f, false},        // the draw equals n
        {draw - 1, 0.0099f, true},  // just below a hundredth of growth
        {draw - 1, 0.01f, false},   // at it
        {draw - 1, -0.05f, true},
    };
    GameState.Popularity = 40.0f; // no popularity report this month
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "n " << c.n << " growth " << c.growth);
        removals.clear();
        CUR_USSummary->LER = (c.n - 40 + 0.5) / 100;
        SetGrowth(c.growth);
        Crt_Srand(kSeed);
        MonthlyAdjustments();
        ASSERT_EQ(removals.size(), c.resigns ? 1u : 0u);
        if (c.resigns) {
            EXPECT_EQ(removals[0].Post, POST_ECONOMIC);
            EXPECT_EQ(removals[0].Reason, 2);
        }
    }
}

// ---- the budget year by year -------------------------------------------------

// The starting world's U.S. left alone: its GNP of 5.95e12 dollars, growth
// 0.039, the new world's lines and debt, and nobody at the levers. Each year
// is twelve monthly adjustments, the year end's budget shift (the projection
// and the new monthly steps) and its growth pass. Worked by hand from the
// rules; the new world's projection, pass by pass:
//   pass 1, from no deficit: D = 0.0302, E = D / 5 = 0.00604, G = 0.039 + E = 0.04504;
//     Y = 1.04504 x 5.95e12 = 6.21799e12, B = 0.833 Y = 5.17958e12;
//     personal 0.155 B = 802.84e9, corporate 0.55 x Y x 0.107 = 365.93e9,
//     sales 0.01 x B = 51.80e9, tariff 0.04 x Y x 0.084 = 20.89e9;
//     income 1241.45e9, spending 1370.9e9, deficit -129.45e9;
//   pass 2: D = -0.012945 + 0.0302 = 0.017255, E = 0.003451, G = 0.042451,
//     sales now on B less pass 1's personal income: deficit -140.55e9;
//   passes 3-6 settle at E = 0.003224, G = 0.042224, income 1230.10e9, deficit -140.80e9.
// 1993: the steps are 0, growth stays 0.039; the debt takes twelve twelfths
// of -140.80e9: -1640.80e9. The year end of 1994 projects from that debt:
//   interest I = 0.115 x 1640.80e9 = 188.69e9, V = (287.5e9 - I) / 115e9 = 0.85920;
//   G = 0.039 + E + (V - 1) x 0.005 = 0.0412573 (E = 0.002961 at a deficit of -153.93e9);
//   Q = 0.107 + (V - 1) x 0.025 = 0.103480;
//   growth step (G - 0.039) / 12 = 1.88109e-4, corporate step (Q - 0.107) / 12 = -2.93332e-4;
//   the growth pass damps 0.039 to 0.039 x 0.97 = 0.03783: GNP 5.95e7 x 1.03783 = 6.175089e7.
// The later years the same way. Every step is that year's twelfth: a step
// added to the year before's (1995: 1.88109e-4 + 1.58724e-4 = 3.46833e-4)
// would carry every year's change into all later years.
TEST_F(Monthly, TheUntouchedBudgetYearByYear)
{
    struct Year {
        int year;
        double growthBefore, debt;            // after the year's twelve months
        double G, Q, deficit, growthStep, corporateStep;  // the year end's projection and steps
        double growthAfter, gnp;              // after the growth pass
    };
    const Year years[] = {
        {1994, 0.0390000, -1640.799576e9, 0.0412573, 0.1034800, -153.93496e9, 1.88109e-4, -2.93332e-4, 0.0378300, 61750885},
        {1995, 0.0400873, -1794.734536e9, 0.0419920, 0.0961116, -133.08204e9, 1.58724e-4, -6.14030e-4, 0.0388847, 64152049},
        {1996, 0.0407894, -1927.816578e9, 0.0422101, 0.0854162, -124.01095e9, 1.18392e-4, -8.91285e-4, 0.0395657, 66690269},
        {1997, 0.0409864, -2051.827525e9, 0.0417069, 0.0716205, -128.01526e9, 6.00464e-5, -1.14964e-3, 0.0397568, 69341658},
        {1998, 0.0404773, -2179.842780e9, 0.0401592, 0.0546245, -147.94472e9, -2.65090e-5, -1.41634e-3, 0.0392630, 72064222},
    };
    uint8_t cb[COUNTRY_REC_BYTES];
    ASSERT_TRUE(ReadDataRecord(COUNTRY_FILE, cb, US_COUNTRY));
    TCountryRecord us;
    DecodeCountryRecord(cb, &us);
    us.GNP = 5.95e7;
    EncodeCountryRecord(&us, cb);
    ASSERT_EQ(WriteDataRecord(COUNTRY_FILE, cb, US_COUNTRY), DATA_OK);
    SetGrowth(0.039f);
    SIM_Port.ProjectBudgetEconomy = ProjectBudgetEconomy;
    BUDGET_Inputs[BUDGET_BASE_GNP] = 5.95e12;
    BUDGET_Inputs[BUDGET_BASE_GROWTH] = 0.039f;
    BUDGET_Inputs[BUDGET_BASE_POPULARITY] = 0.5;
    ProjectBudgetEconomy();
    EXPECT_NEAR(G(), 0.042224, 1e-6);
    EXPECT_NEAR(BUDGET_Income.Deficit, -140.80e9, 0.01e9);
    for (const Year& y : years) {
        SCOPED_TRACE(y.year);
        for (int m = 0; m < 12; ++m) {
            MonthlyAdjustments();
            ClearPendingPopularity();
            PurgeVoiceQueue(255);
        }
        EXPECT_NEAR(Growth(), y.growthBefore, 2e-7);
        EXPECT_NEAR(EnactedBudget[ENACTED_DEBT], y.debt, 1e6);
        ShiftBudgetHistory();
        EXPECT_NEAR(G(), y.G, 2e-7);
        EXPECT_NEAR(Q(), y.Q, 2e-7);
        EXPECT_NEAR(BUDGET_Income.Deficit, y.deficit, 1e6);
        EXPECT_NEAR(MonthlyGrowthDrift, y.growthStep, 2e-9);
        EXPECT_NEAR(CorporateBaseDrift, y.corporateStep, 2e-9);
        GrowthCalcs();
        EXPECT_NEAR(Growth(), y.growthAfter, 2e-7);
        ASSERT_TRUE(ReadDataRecord(COUNTRY_FILE, cb, US_COUNTRY));
        DecodeCountryRecord(cb, &us);
        EXPECT_NEAR(us.GNP, y.gnp, 2.0);
    }
}
// Each monthly step the year end sets is a twelfth of the year's projected
// change: growth and the two tax bases as rates, popularity in points (the
// projection gives it as a fraction).
TEST_F(Monthly, TheYearEndsStepsAreATwelfthOfEachProjectedChange)
{
    GameState.Popularity = 40.0f;
    CorporateTaxBase = 0.09;
    TariffTaxBase = 0.1;
    // The year's personal tax a point above last year's moves every figure.
    BUDGET_OpeningCopy[LEVER_PERSONAL] = EnactedBudget[LEVER_PERSONAL];
    EnactedBudget[LEVER_PERSONAL] += 0.01;
    SIM_Port.ProjectBudgetEconomy = ProjectBudgetEconomy;
    ShiftBudgetHistory();
    const double popularity = BUDGET_ProjPopularity, growth = BUDGET_ProjGrowth;
    ASSERT_GT(std::fabs(popularity - 0.40), 1e-3) << "the projection moves popularity";
    ASSERT_GT(std::fabs(BUDGET_TariffFactor - 0.1), 1e-4) << "and the tariff base";
    EXPECT_NEAR(MonthlyPopularityDrift, (popularity - 0.40) / 12 * 100, 1e-9);
    EXPECT_NEAR(TariffBaseDrift, (BUDGET_TariffFactor - 0.1) / 12, 1e-12);
    EXPECT_NEAR(CorporateBaseDrift, (BUDGET_CorporateFactor - 0.09) / 12, 1e-12);
    EXPECT_NEAR(MonthlyGrowthDrift, (growth - 0.05f) / 12, 1e-12);
}
// The year end's steps held within their limits: 10000 points of
// popularity a month, 1 for the growth rate (a month applies at most 0.01 of
// it). A year whose social line falls from 99,999 billion to 0.2 billion:
// U = 99,999 / 0.2 = 499,995, so the projection's popularity gains
// (U - 1) x 0.9 = 449,994.6 and its growth loses (U - 1) x 0.06 = 29,999.6.
// The projection holds them at 1201 and -1: popularity's step,
// (1201 - 0.4) / 12 x 100 = 10005, is held at 10000; growth's is
// (-1 - 0.05) / 12 = -0.0875, within its limit. A U.S. growth rate of 20 a
// year (the country records keep growth within -100..100) and the levers
// as enacted (no lever's term): growth is projected from 20 and the
// deficit's term, held at 3, and the step (3 - 20) / 12 = -1.417 is held at -1; from -20 it
// is held at -1, and (-1 + 20) / 12 = 1.583 at 1.
TEST_F(Monthly, TheYearEndHoldsItsStepsWithinTheirLimits)
{
    constexpr double kNone = -12345.0; // a figure the row does not work out
    const struct {
        const char* what;
        float growth;
        double social, socialBefore; // this year's line and last year's
        double projPopularity, popularityStep, projGrowth, growthStep;
    } cases[] = {
        {"the social line cut", 0.05f, 99999.0e9, 0.2e9, 1201.0, 10000.0, -1.0, (-1.0 - double(0.05f)) / 12},
        {"growth of 20", 20.0f, kNewWorld[LEVER_SOCIAL], kNewWorld[LEVER_SOCIAL], kNone, kNone, 3.0, -1.0},
        {"growth of -20", -20.0f, kNewWorld[LEVER_SOCIAL], kNewWorld[LEVER_SOCIAL], kNone, kNone, -1.0, 1.0},
    };
    SIM_Port.ProjectBudgetEconomy = ProjectBudgetEconomy;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        GameState.Popularity = 40.0f;
        SetGrowth(c.growth);
        for (int i = 0; i < LEVER_COUNT; ++i) EnactedBudget[i] = BUDGET_OpeningCopy[i] = kNewWorld[i];
        EnactedBudget[ENACTED_DEBT] = -1.5e12;
        ClearBudgetProjection();
        CorporateTaxBase = 0.107;
        TariffTaxBase = 0.084;
        EnactedBudget[LEVER_SOCIAL] = c.social;
        BUDGET_OpeningCopy[LEVER_SOCIAL] = c.socialBefore;
        ShiftBudgetHistory();
        if (c.projPopularity != kNone) {
            EXPECT_EQ(BUDGET_ProjPopularity, c.projPopularity);
        }
        if (c.popularityStep != kNone) {
            EXPECT_EQ(MonthlyPopularityDrift, c.popularityStep);
        }
        EXPECT_EQ(BUDGET_ProjGrowth, c.projGrowth);
        EXPECT_NEAR(MonthlyGrowthDrift, c.growthStep, 1e-9);
    }
}

// A saved world's popularity drift within the limit the year end keeps it
// in loads, and its month's change is worked from it; one beyond the limit
// (whose month's change overflowed 16 bits) is saved, and so loads, held at
// the limit.
TEST_F(Monthly, ASavedDriftLoadsWithinItsLimit)
{
    std::string list;
    for (int id = COUNTRY_FILE; id <= WORLD_FILE; ++id) list += std::string(DATA_FileNames[id]) + "\n";
    FILE* f = std::fopen("filelist.xfr", "wb");
    ASSERT_NE(f, nullptr);
    std::fputs(list.c_str(), f);
    std::fclose(f);
    const struct {
        double drift;
        float growth;
        bool loads;
        int percent;
    } cases[] = {
        // trunc(10000 x 100 / 50 + 0.5) = trunc(20000.5)
        {10000.0, 0.05f, true, 20000},
        // growth held at -0.2: x' = (-0.2 - 0.03) x 50 = -11.5; trunc(-10011.5 x 2 + 0.5) = trunc(-20022.5)
        {-10000.0, -0.5f, true, -20022},
        // held at 10000: trunc(20000.5) again
        {20000.0, 0.05f, true, 20000},
        // held at -10000, growth 0.05 gives x' = 0: trunc(-10000 x 2 + 0.5) = trunc(-19999.5)
        {-10000.5, 0.05f, true, -19999},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.drift);
        SetLoadableFigures();
        GameState.Popularity = 50.0f;
        SetGrowth(c.growth);
        MonthlyPopularityDrift = c.drift;
        ASSERT_EQ(SaveAGame(4), 0);
        SetGrowth(0.05f);
        MonthlyPopularityDrift = 1.0;
        EXPECT_EQ(LoadAGame(4), c.loads ? 0 : 4);
        EXPECT_EQ(MonthlyPopularityDrift,
                  c.loads ? std::clamp(c.drift, -BUDGET_POPULARITY_DRIFT_MAX, BUDGET_POPULARITY_DRIFT_MAX) : 1.0);
        ClearPendingPopularity();
        PurgeVoiceQueue(255);
        MonthlyAdjustments();
        ASSERT_TRUE(TakePendingPopularity());
        EXPECT_EQ(QSTUFF_PendingPopularity.Percent, c.percent);
    }
}
} // namespace
