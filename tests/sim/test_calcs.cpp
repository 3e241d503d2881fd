// The year-end passes on the fixture world (files resident, as in a game),
// against figures worked out by hand for a few countries.
#include <algorithm>
#include <cmath>
#include <cstdlib>

#include <gtest/gtest.h>
#include "sim/CALCS.h"
#include "sim/simport.h"
#include "sim/RELATION.h"
#include "sim/simwork.h"
#include "sim_fixture.h"
#include "platform/crand.h"

namespace {
class YearEnd : public SimWorld {
public:
    void SetUp() override
    {
        SimWorld::SetUp();
        // REGIONS.DAT on disk, as the year-end passes read it.
        WriteFile("REGIONS.DAT",
                  std::vector<uint8_t>(WORLD_RegionMembers, WORLD_RegionMembers + WORLD_RegionMembersBytes));
        for (int id = 0; id <= 5; ++id) ASSERT_EQ(MakeDataFileResident(id), DATA_OK);
        QualityOfLifeScale = 23134.4;
        ::unsetenv("FIRSTCALCS");
    }
    void TearDown() override
    {
        ::unsetenv("FIRSTCALCS");
        SimWorld::TearDown();
    }
    template <typename F>
    void EachCountry(F f)
    {
        for (int i = 0; i < NUM_COUNTRIES; ++i) {
            TCountryRecord c = Country(i);
            TCountryNumbers n = Numbers(i);
            f(i, c, n);
            SetCountry(i, c);
            SetNumbers(i, n);
        }
    }
};

// The first seed after which the generator's next draws satisfy the test.
template <typename F>
uint32_t SeedWhere(F draws)
{
    for (uint32_t seed = 1; seed < 1000000; ++seed) {
        Crt_Srand(seed);
        if (draws()) return seed;
    }
    ADD_FAILURE() << "no seed";
    return 1;
}

TEST_F(YearEnd, GrowthDampsAndGrows)
{
    struct Case {
        int country;
        float gnpGrowth, popGrowth;
        double lo, hi; // the damped GNP growth
    } cases[] = {
        {1, 0.3f, 0.0f, 0.10, 0.19}, {2, 0.1f, 0.0f, 0.05, 0.05}, {3, 0.03f, 0.0f, 0.0291, 0.0291},
        {4, -0.2f, -0.2f, -0.15, -0.15}, {5, 0.02f, 0.06f, 0.02, 0.02},
    };
    for (const Case& k : cases) {
        TCountryNumbers n = Numbers(k.country);
        n.GNPGrowth = k.gnpGrowth;
        n.PopulationGrowth = k.popGrowth;
        SetNumbers(k.country, n);
    }
    TCountryAssets a = Assets(3);
    a.Aid[AID_ECONOMIC][2] = 2; // two millions of economic aid leave the base
    SetAssets(3, a);
    GrowthCalcs();
    for (const Case& k : cases) {
        SCOPED_TRACE(k.country);
        TCountryNumbers n = Numbers(k.country);
        EXPECT_GE(n.GNPGrowth, (float)k.lo - 1e-6f);
        EXPECT_LE(n.GNPGrowth, (float)k.hi + 1e-6f);
        double base = k.country == 3 ? 1000.0 * 100000 - 2e6 : 1000.0 * 100000;
        EXPECT_NEAR(Country(k.country).GNP, (n.GNPGrowth + 1.0) * base / 100000, 1e-6);
    }
    // Population growth: -0.2 stays (no floor), 0.06 is damped to 0.0264 then floored at 0.05.
    EXPECT_FLOAT_EQ(Numbers(4).PopulationGrowth, -0.2f);
    EXPECT_DOUBLE_EQ(Numbers(4).Population, 8.0e6);
    EXPECT_FLOAT_EQ(Numbers(5).PopulationGrowth, 0.05f);
    EXPECT_DOUBLE_EQ(Numbers(5).Population, std::floor((0.05f + 1.0) * 1.0e7 + 0.5));
}

TEST_F(YearEnd, GrowthDampedAsWorkedOutByHand)
{
    // Above 5 %: above 20 % it becomes 0.2 - RandomRange(1, 10) / 100, else
    // x 0.44, then at least 5 %; above 2.5 %: x 0.97.
    const struct {
        float growth;
        int16_t draw; // 0: none
        float damped;
    } cases[] = {
        {0.3f, 1, 0.19f}, {0.3f, 10, 0.10f}, {0.15f, 0, 0.066f}, {0.2f, 0, 0.088f},
        {0.11f, 0, 0.05f}, {0.05f, 0, 0.0485f}, {0.025f, 0, 0.025f},
    };
    for (const auto& c : cases) {
        TCountryNumbers n = Numbers(1);
        n.GNPGrowth = c.growth;
        n.PopulationGrowth = 0.0005f;
        n.Population = 1001;
        SetNumbers(1, n);
        Crt_Srand(SeedWhere([&] { return !c.draw || RandomRange(1, 10) == c.draw; }));
        GrowthCalcs();
        EXPECT_NEAR(Numbers(1).GNPGrowth, c.damped, 1e-6) << c.growth << " draw " << c.draw;
        EXPECT_EQ(Numbers(1).Population, 1002.0) << "floor(1001 x 1.0005 + 0.5)";
    }
    // Economic aid of 2 millions against a GNP of 1 million: the whole GNP is
    // the base, (1 + 0.02) x 1e6 / 1e5.
    TCountryRecord c = Country(2);
    c.GNP = 10;
    SetCountry(2, c);
    TCountryAssets a = Assets(2);
    a.Aid[AID_ECONOMIC][4] = 2;
    SetAssets(2, a);
    GrowthCalcs();
    EXPECT_NEAR(Country(2).GNP, 10.2, 1e-6);
}

TEST_F(YearEnd, AidOfTheYearTakesEffect)
{
    TCountryAssets a{};
    a.Aid[AID_HUMANITARIAN][0] = 3;
    a.Aid[AID_ECONOMIC][1] = 2;
    a.Aid[AID_ECONOMIC][2] = 3;
    a.Aid[AID_INTELLIGENCE][4] = 4;
    a.Aid[AID_MILITARY][5] = 6;
    a.Aid[AID_NUCLEAR][6] = 1;
    SetAssets(7, a);
    TCountryStrategy s = Strategy(7);
    s.MilitaryThreatAnxiety = 150;
    s.SocialThreatAnxiety = -5;
    s.EconomicThreatAnxiety = 120;
    s.NuclearThreatAnxiety = -3;
    s.PoliticalThreatAnxiety = 101;
    SetStrategy(7, s);
    // Country 8 beyond the other bound of each.
    s = Strategy(8);
    s.MilitaryThreatAnxiety = -1;
    s.SocialThreatAnxiety = 101;
    s.EconomicThreatAnxiety = -2;
    s.NuclearThreatAnxiety = 100.5;
    s.PoliticalThreatAnxiety = -0.5;
    SetStrategy(8, s);
    TCountryMoreNums m = More(7);
    m.HumanitarianAidReceived = 5e5;
    SetMore(7, m);
    AidCalcs();
    TCountryRecord c = Country(7);
    s = Strategy(7);
    EXPECT_DOUBLE_EQ(More(7).HumanitarianAidReceived, 3.5e6); // 0.5 million before + 3 millions
    EXPECT_DOUBLE_EQ(c.GNP, 1050.0);
    EXPECT_DOUBLE_EQ(c.PerCapitaIncome, (1050.0 * 100000 + 3e6) / 1e7);
    EXPECT_DOUBLE_EQ(s.IntelligenceBudget, 100.0 + 4e6);
    EXPECT_DOUBLE_EQ(c.MilitarySpending, 6e6);
    EXPECT_DOUBLE_EQ(c.NuclearSpending, 1e6);
    EXPECT_EQ(s.MilitaryThreatAnxiety, 100.0);
    EXPECT_EQ(s.SocialThreatAnxiety, 0.0);
    EXPECT_EQ(s.EconomicThreatAnxiety, 100.0);
    EXPECT_EQ(s.NuclearThreatAnxiety, 0.0);
    EXPECT_EQ(s.PoliticalThreatAnxiety, 100.0);
    EXPECT_DOUBLE_EQ(Country(8).GNP, 1000.0); // no aid, no change
    s = Strategy(8);
    EXPECT_EQ(s.MilitaryThreatAnxiety, 0.0);
    EXPECT_EQ(s.SocialThreatAnxiety, 100.0);
    EXPECT_EQ(s.EconomicThreatAnxiety, 0.0);
    EXPECT_EQ(s.NuclearThreatAnxiety, 100.0);
    EXPECT_EQ(s.PoliticalThreatAnxiety, 0.0);
}

TEST_F(YearEnd, TheBudgetOfTheNewYearTakesEffectAndRescalesTheUSAid)
{
    const int16_t slot = MajorPowerSlot(US_COUNTRY);
    ASSERT_GE(slot, 0) << "the U.S. is a major power";
    // The year's enacted budget becomes the levers; the reference, last
    // year's figures, is what the ratios are taken against.
    std::fill(std::begin(EnactedBudget), std::end(EnactedBudget), 0.0);
    std::fill(std::begin(BUDGET_OpeningCopy), std::end(BUDGET_OpeningCopy), 0.0);
    EnactedBudget[LEVER_DEFENSE] = 1000.0;
    EnactedBudget[LEVER_FOREIGN] = 500.0;
    EnactedBudget[LEVER_SOCIAL] = 77.0;
    BUDGET_OpeningCopy[LEVER_DEFENSE] = 2000.0; // defense halved: ratio 0.5
    BUDGET_OpeningCopy[LEVER_FOREIGN] = 500.0;  // foreign unchanged: ratio 1
    TCountryAssets a{};
    a.Aid[AID_MILITARY][slot] = 101;
    a.Aid[AID_INTELLIGENCE][slot] = 7;
    a.Aid[AID_NUCLEAR][slot] = 1;
    a.Aid[AID_HUMANITARIAN][slot] = 9;
    a.Aid[AID_ECONOMIC][slot] = 11;
    a.Aid[AID_MILITARY][slot == 0 ? 1 : 0] = 40; // another power's aid stays
    SetAssets(7, a);
    TCountryAssets us{};
    us.Aid[AID_MILITARY][slot] = 100; // the U.S.'s own record is left alone
    SetAssets(US_COUNTRY, us);
    TCountryStrategy st = Strategy(US_COUNTRY);
    st.IntelligenceAidBudget = 400.0;
    st.MilitaryAidBudget = 1200.0;
    st.NuclearAidBudget = 100.0;
    st.HumanitarianAidBudget = 170.0;
    st.EconomicAidBudget = 330.0;
    SetStrategy(US_COUNTRY, st);
    ShiftBudgetHistory();
    a = Assets(7);
    EXPECT_EQ(a.Aid[AID_MILITARY][slot], 50);     // trunc(101 x 0.5)
    EXPECT_EQ(a.Aid[AID_INTELLIGENCE][slot], 3);  // trunc(7 x 0.5)
    EXPECT_EQ(a.Aid[AID_NUCLEAR][slot], 0);       // trunc(1 x 0.5)
    EXPECT_EQ(a.Aid[AID_HUMANITARIAN][slot], 9);  // foreign ratio 1
    EXPECT_EQ(a.Aid[AID_ECONOMIC][slot], 11);
    EXPECT_EQ(a.Aid[AID_MILITARY][slot == 0 ? 1 : 0], 40);
    EXPECT_EQ(Assets(US_COUNTRY).Aid[AID_MILITARY][slot], 100);
    st = Strategy(US_COUNTRY);
    EXPECT_DOUBLE_EQ(st.IntelligenceAidBudget, 200.0); // 400 / 2000 x 1000
    EXPECT_DOUBLE_EQ(st.MilitaryAidBudget, 600.0);
    EXPECT_DOUBLE_EQ(st.NuclearAidBudget, 50.0);
    EXPECT_DOUBLE_EQ(st.HumanitarianAidBudget, 170.0); // 170 / 500 x 500
    EXPECT_DOUBLE_EQ(st.EconomicAidBudget, 330.0);
    // The levers now stand as enacted and as the reference.
    EXPECT_EQ(EnactedBudget[LEVER_DEFENSE], 1000.0);
    EXPECT_EQ(BUDGET_OpeningCopy[LEVER_DEFENSE], 1000.0);
    EXPECT_EQ(BudgetLevers[LEVER_SOCIAL], 77.0);
    EXPECT_EQ(BUDGET_OpeningCopy[LEVER_SOCIAL], 77.0);

    // A year from no reference at all: the aid budgets are the fixed shares
    // of the levers (0.23, 0.72, 0.05 of defense; 0.34, 0.66 of foreign).
    std::fill(std::begin(BUDGET_OpeningCopy), std::end(BUDGET_OpeningCopy), 0.0);
    EnactedBudget[LEVER_DEFENSE] = 3000.0;
    EnactedBudget[LEVER_FOREIGN] = 1000.0;
    ShiftBudgetHistory();
    st = Strategy(US_COUNTRY);
    EXPECT_DOUBLE_EQ(st.IntelligenceAidBudget, 690.0);
    EXPECT_DOUBLE_EQ(st.MilitaryAidBudget, 2160.0);
    EXPECT_DOUBLE_EQ(st.NuclearAidBudget, 150.0);
    EXPECT_DOUBLE_EQ(st.HumanitarianAidBudget, 340.0);
    EXPECT_DOUBLE_EQ(st.EconomicAidBudget, 660.0);
    EXPECT_EQ(Assets(7).Aid[AID_MILITARY][slot], 50) << "a ratio of 100 scales nothing";
}

TEST_F(YearEnd, TheYearEndCountsDownFalloutAndTheNuclearYearsAndRefreshesTheUSSummary)
{
    std::string lines;
    for (int i = 1; i <= 17; ++i) lines += "line " + std::to_string(i) + "\n";
    WriteFile("eoycalc.txt", std::vector<uint8_t>(lines.begin(), lines.end()));
    int16_t* keptFallout = WORLD_Fallout;
    WORLD_Fallout = (int16_t*)std::calloc(NUM_COUNTRIES, sizeof(int16_t));
    WORLD_Fallout[5] = 3;
    WORLD_Fallout[6] = 1;
    WORLD_Fallout[7] = -2; // only positive levels fall
    NuclearAftermathYears = 3;
    for (int k = 0; k < 5; ++k) CUR_USBudget[k] = 7.0;
    EndOfYearCalcs();
    EXPECT_EQ(NuclearAftermathYears, 2); // 3 - 1
    EXPECT_EQ(WORLD_Fallout[5], 2);      // 3 - 1
    EXPECT_EQ(WORLD_Fallout[6], 0);      // 1 - 1
    EXPECT_EQ(WORLD_Fallout[7], -2);
    EXPECT_EQ(WORLD_Fallout[8], 0);
    // The summary takes the U.S. record's influences and Quality of Life as
    // the passes left them; the second block's four doubles after the first
    // are cleared.
    TCountryRecord us = Country(US_COUNTRY);
    EXPECT_EQ(CUR_USSummary->TotalInfluence, us.TotalInfluence);
    EXPECT_EQ(CUR_USSummary->MilitaryInfluence, us.MilitaryInfluence);
    EXPECT_EQ(CUR_USSummary->EconomicInfluence, us.EconomicInfluence);
    EXPECT_EQ(CUR_USSummary->QualityOfLife, us.QualityOfLife);
    EXPECT_NE(us.QualityOfLife, us.PrevQualityOfLife);
    const double budget[5] = {7.0, 0, 0, 0, 0};
    for (int k = 0; k < 5; ++k) EXPECT_EQ(CUR_USBudget[k], budget[k]) << k;
    // No years below zero.
    NuclearAftermathYears = 0;
    EndOfYearCalcs();
    EXPECT_EQ(NuclearAftermathYears, 0);
    EXPECT_EQ(WORLD_Fallout[5], 1);
    std::free(WORLD_Fallout);
    WORLD_Fallout = keptFallout;
}

// The notice shows the heading (line 1) and then one progress line per
// pass, in the passes' order: lines 2 to 17 of eoycalc.txt, but 9 and 15
// only in a data-preparation run, whose two extra passes they announce.
TEST_F(YearEnd, TheNoticeShowsItsLinesInThePassesOrder)
{
    std::string text;
    for (int i = 1; i <= 17; ++i) text += "line " + std::to_string(i) + "\n";
    WriteFile("eoycalc.txt", std::vector<uint8_t>(text.begin(), text.end()));
    const struct {
        const char* what;
        bool firstCalcs;
        std::vector<int> shown;
    } cases[] = {
        {"a year end", false, {1, 2, 3, 4, 5, 6, 7, 8, 10, 11, 12, 13, 14, 16, 17}},
        {"a data-preparation run", true, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        if (c.firstCalcs) ::setenv("FIRSTCALCS", "1", 1);
        SIM_TranscriptOn = 1;
        SIM_Transcript.clear();
        EndOfYearCalcs();
        SIM_TranscriptOn = 0;
        ::unsetenv("FIRSTCALCS");
        std::string want;
        for (int n : c.shown) want += "year end: line " + std::to_string(n) + "\n";
        std::string got;
        for (size_t p = SIM_Transcript.find("year end: "); p != std::string::npos;
             p = SIM_Transcript.find("year end: ", p + 1))
            got += SIM_Transcript.substr(p, SIM_Transcript.find('\n', p) + 1 - p);
        EXPECT_EQ(got, want);
    }
}

// After a strike the nuclear years stand at 6; each year end takes one
// off, down to 0 after six years, and no lower.
TEST_F(YearEnd, TheNuclearYearsCountDownToNothingAfterAStrike)
{
    std::string text;
    for (int i = 1; i <= 17; ++i) text += "line " + std::to_string(i) + "\n";
    WriteFile("eoycalc.txt", std::vector<uint8_t>(text.begin(), text.end()));
    NuclearAftermathYears = 6;
    for (int left : {5, 4, 3, 2, 1, 0, 0}) {
        EndOfYearCalcs();
        EXPECT_EQ(NuclearAftermathYears, left);
    }
}

TEST_F(YearEnd, TheYearEndRanksTheMajorPowersBestFirst)
{
    std::string lines;
    for (int i = 1; i <= 17; ++i) lines += "line " + std::to_string(i) + "\n";
    WriteFile("eoycalc.txt", std::vector<uint8_t>(lines.begin(), lines.end()));
    // GNP rising with the country number makes the last countries the most
    // influential; the old list (the U.S. and 101..114) no longer holds.
    for (int i = 0; i < NUM_COUNTRIES; ++i) {
        TCountryRecord c = Country(i);
        c.GNP = 1000.0 + 10.0 * i;
        SetCountry(i, c);
    }
    EndOfYearCalcs();
    TWorldRecord w;
    GetWorldRecord(&w);
    // Best first; none left out stands above the weakest one kept (the U.S.
    // is kept whatever its rank).
    double weakest = 1e300;
    for (int s = 0; s < NUM_MAJOR_POWERS; ++s) {
        const double inf = Country(w.MajorPowers[s]).TotalInfluence;
        if (s + 1 < NUM_MAJOR_POWERS && w.MajorPowers[s + 1] != US_COUNTRY) {
            EXPECT_GE(inf, Country(w.MajorPowers[s + 1]).TotalInfluence) << s;
        }
        if (w.MajorPowers[s] != US_COUNTRY) weakest = std::min(weakest, inf);
    }
    for (int i = 0; i < NUM_COUNTRIES; ++i) {
        if (std::find(std::begin(w.MajorPowers), std::end(w.MajorPowers), i) == std::end(w.MajorPowers)) {
            EXPECT_LE(Country(i).TotalInfluence, weakest) << i;
        }
    }
    EXPECT_EQ(w.LastMajorPowerInfluence, Country(w.MajorPowers[14]).TotalInfluence);
}

TEST_F(YearEnd, ACutInForeignAidAloneScalesTheUSHumanitarianAndEconomicAid)
{
    const int16_t slot = MajorPowerSlot(US_COUNTRY);
    std::fill(std::begin(EnactedBudget), std::end(EnactedBudget), 0.0);
    std::fill(std::begin(BUDGET_OpeningCopy), std::end(BUDGET_OpeningCopy), 0.0);
    EnactedBudget[LEVER_DEFENSE] = BUDGET_OpeningCopy[LEVER_DEFENSE] = 1000.0;
    EnactedBudget[LEVER_FOREIGN] = 400.0; // from 500: ratio 0.8
    BUDGET_OpeningCopy[LEVER_FOREIGN] = 500.0;
    TCountryAssets a{};
    a.Aid[AID_HUMANITARIAN][slot] = 10;
    a.Aid[AID_ECONOMIC][slot] = 11;
    a.Aid[AID_MILITARY][slot] = 13;
    SetAssets(7, a);
    TCountryStrategy st = Strategy(US_COUNTRY);
    st.HumanitarianAidBudget = 170.0;
    st.EconomicAidBudget = 330.0;
    st.MilitaryAidBudget = 600.0;
    SetStrategy(US_COUNTRY, st);
    ShiftBudgetHistory();
    a = Assets(7);
    EXPECT_EQ(a.Aid[AID_HUMANITARIAN][slot], 8); // trunc(10 x 0.8)
    EXPECT_EQ(a.Aid[AID_ECONOMIC][slot], 8);     // trunc(11 x 0.8) = trunc(8.8)
    EXPECT_EQ(a.Aid[AID_MILITARY][slot], 13);    // defense ratio 1
    st = Strategy(US_COUNTRY);
    EXPECT_DOUBLE_EQ(st.HumanitarianAidBudget, 136.0); // 170 / 500 x 400
    EXPECT_DOUBLE_EQ(st.EconomicAidBudget, 264.0);     // 330 / 500 x 400
    EXPECT_DOUBLE_EQ(st.MilitaryAidBudget, 600.0);     // 600 / 1000 x 1000
}

TEST_F(YearEnd, EspionageEntriesMoveWithTheirMajorPower)
{
    // 103 (old slot 3) rises to the top; 104 (old slot 4) drops out.
    EachCountry([](int i, TCountryRecord& c, TCountryNumbers&) {
        c.TotalInfluence = i == 103 ? 50 : i == 104 ? 0.5 : i >= 100 && i < 115 ? 20 : 2;
        if (i == 150) c.TotalInfluence = 10;
    });
    TCountryAssets a = Assets(5);
    a.EspionageSpent[3] = 9;
    a.EspionageSpent[4] = 4;
    SetAssets(5, a);
    RankMajorPowers();
    TWorldRecord w = GetWorld();
    ASSERT_EQ(w.MajorPowers[0], 103);
    a = Assets(5);
    EXPECT_EQ(a.EspionageSpent[0], 9);
    for (int s = 1; s < NUM_MAJOR_POWERS; ++s) EXPECT_EQ(a.EspionageSpent[s], 0) << "slot " << s;
}

// Countries 20..24 hold 350, 250, 200, 120 and 80 times the manpower and GNP
// of the others, so every country has the same efficiency and the military
// shares of the five are 35, 25, 20, 12 and 8 percent of the collected powers.
void FiveMilitaryPowers(YearEnd* t)
{
    const int k[5] = {350, 250, 200, 120, 80};
    t->EachCountry([&](int i, TCountryRecord& c, TCountryNumbers& n) {
        if (i >= 20 && i < 25) {
            c.GNP = 1000.0 * k[i - 20];
            n.Manpower = 100000u * (uint32_t)k[i - 20];
            n.Population = 1.5e8 * k[i - 20];
        }
    });
}

TEST_F(YearEnd, EconomyTotalsInfluencesAndTheDominantGroup)
{
    FiveMilitaryPowers(this);
    WorldEconomyTotals();
    TWorldRecord w = GetWorld();
    const double gnpSum = 169 * 1000.0 + 1000.0 * 1000;
    EXPECT_DOUBLE_EQ(w.WorldGNP, gnpSum);
    EXPECT_DOUBLE_EQ(w.WorldManpower, 169 * 1e5 + 1000 * 1e5);
    EXPECT_NEAR(w.WorldMilitarySpending, gnpSum * 100000 * 0.05 / 100, 1e-6 * w.WorldMilitarySpending); // 0.05 as a float
    EXPECT_EQ(w.MeanNuclearWeaponsLevel, 0);
    EXPECT_FLOAT_EQ(w.MeanPoliceLevel, 2.0f);
    EXPECT_EQ(w.WorldEthicFactor, 3.0);
    // Efficiency: (spending / manpower) / (world spending / world manpower) x 10, its root.
    const double eff = std::sqrt(10.0);
    EXPECT_NEAR(Country(8).MilitaryEfficiency, eff, 1e-9);
    EXPECT_NEAR(Country(8).MilitaryStrength, 1e5 * eff, 1e-6);
    EXPECT_NEAR(w.WorldMilitaryStrength, 1169 * 1e5 * eff, 1e-3);
    // Nuclear spending without weapons: Ambition x spending x 0.0027 x 1.
    EXPECT_NEAR(Country(8).NuclearSpending, 3 * 50000 * 0.0027, 1e-4);

    CountryEconomyPass();
    w = GetWorld();
    TCountryRecord big = Country(20), small = Country(8);
    EXPECT_NEAR(big.MilitaryInfluence, 350.0 / 1169 * 100, 1e-9);
    EXPECT_NEAR(small.EconomicInfluence, 1000.0 * 100 / gnpSum, 1e-9);
    // Peace 3: total influence = 0.6 military + 0.4 economic.
    EXPECT_NEAR(small.TotalInfluence, 0.6 * (100.0 / 1169) + 0.4 * (100000.0 / gnpSum), 1e-9);
    EXPECT_EQ(small.PrevTotalInfluence, 2.0);
    // Every country at peace level 3: the world's peace level stays 3.
    EXPECT_NEAR(w.WorldPeaceLevel, 3.0f, 1e-5);
    EXPECT_NEAR(small.PerCapitaIncome, 1000.0 * 100000 / 1e7, 1e-9);
    // The year's nuclear spending weighs in the nuclear anxiety (30 / 50).
    EXPECT_NEAR(small.NuclearSpending, 3 * 50000 * 0.0027 * 30 / 50, 1e-4);
    EXPECT_EQ(Numbers(8).Manpower, 100000u);
    // 35 + 25 reach 50 first; the search from the weakest finds 35 + 20.
    EXPECT_EQ(w.DominantMilitaryGroup[0], 20);
    EXPECT_EQ(w.DominantMilitaryGroup[1], 22);
    EXPECT_EQ(w.DominantMilitaryGroup[2], -1);
    EXPECT_NEAR(w.DominantMilitaryTotal, 1000.0 / 1169 * 100, 1e-9);
}

TEST_F(YearEnd, WorldTotalsTakeTheUSBudgetOnceAndTheRulesOfEachFigure)
{
    // Every country: GNP 1000, defense share 0.05 %, manpower 100,000: MSF
    // dollars of military spending (country 3: GNP 1500, growth 7 %). The
    // U.S. budget's defense line is 150,000; country 8 spends 1.2 % at
    // nuclear level 1, country 9 has no army; 88 countries stand at nuclear
    // level 1; police 0 in countries 0..9 and 4 in 10..19.
    const double MSF = MilitarySpendingFromGNP(1000.0, 0.05f);
    EnactedBudget[LEVER_DEFENSE] = 150000.0;
    EachCountry([](int i, TCountryRecord& c, TCountryNumbers& n) {
        if (i >= 87 || i == 8) c.NuclearWeaponsLevel = 1;
        if (i == 8) c.DefenseShare = 1.2f;
        if (i == 9) n.Manpower = 0;
        if (i < 10) n.PoliceLevel = 0;
        else if (i < 20) n.PoliceLevel = 4;
        if (i == 3) n.GNPGrowth = 0.07f, c.GNP = 1500;
    });
    WorldEconomyTotals();
    TWorldRecord w = GetWorld();
    const double ms8 = MilitarySpendingFromGNP(1000.0, 1.2f);
    // The first pass: the budget's line for the U.S., the formula for the rest.
    const double ms3 = MilitarySpendingFromGNP(1500.0, 0.05f);
    EXPECT_NEAR(w.WorldMilitarySpending, 171 * MSF + ms3 + ms8 + 150000.0, 1e-6);
    EXPECT_EQ(w.MaxGNPGrowth, (double)0.07f);
    EXPECT_EQ(w.MaxGNP, 1500.0);
    // The second: the formula for every country, the U.S. too.
    EXPECT_NEAR(Country(US_COUNTRY).MilitarySpending, MSF, 1e-9);
    EXPECT_EQ(w.MeanNuclearWeaponsLevel, 1);              // trunc(88 / 174 + 0.5)
    EXPECT_EQ(Country(9).MilitaryStrength, 1.0);          // no army: at least 1
    EXPECT_EQ(Country(8).NuclearSpending, 0.0);           // 1.2 % at level 1: none
    EXPECT_FLOAT_EQ(w.MeanPoliceLevel, 348.0f / 164);     // (154 x 2 + 10 x 4) over the 164 with police
}

TEST_F(YearEnd, InfluencesPeaceAndImportanceOfTheCountryPass)
{
    // An even world (every share 100 / 174), half of it at peace level 5.
    EachCountry([](int i, TCountryRecord& c, TCountryNumbers&) {
        c.PeaceLevel = i < 87 ? 5 : 3;
        if (i == 5) c.StrategicBase = 1.5, c.StrategicBonus = 4;
    });
    WorldEconomyTotals();
    CountryEconomyPass();
    const double share = 100.0 / 174;
    TCountryRecord c5 = Country(5);
    EXPECT_NEAR(c5.MilitaryInfluence, share, 1e-9);
    EXPECT_NEAR(c5.TotalInfluence, share, 1e-9);
    // Last year's military influence 2: growth (100 / 174 - 2) / 2.
    EXPECT_NEAR(c5.MilitaryInfluenceGrowth, (share - 2) / 2, 1e-6);
    // (TI / 10 + 1) x base x 100 - 100 + bonus x 5.
    EXPECT_NEAR(c5.StrategicImportance, (share / 10 + 1) * 1.5 * 100 - 100 + 4 * 5, 1e-4);
    // The sum of TI / 100 x peace level: (87 x 5 + 87 x 3) / 174.
    EXPECT_NEAR(GetWorld().WorldPeaceLevel, 4.0f, 1e-5);
}

TEST_F(YearEnd, TheWorldsPeaceRoundsToItsWeightsAndTheBudgetArmsTheUS)
{
    // Country 9 has no army, so its total influence is its economic weight
    // times 100 / 174 (its military share is a few millionths); peace 3.5 rounds
    // to weights {0.5, 0.5}, 3.4 to {0.6, 0.4}.
    EachCountry([](int i, TCountryRecord& c, TCountryNumbers& n) {
        if (i == 9) n.Manpower = 0;
        if (i == 7) c.DefenseShare = 5.0f, c.PrevDefenseTarget = 4.0f;
        if (i == 8) c.DefenseShare = 1.2f, c.NuclearWeaponsLevel = 1;
    });
    EnactedBudget[LEVER_DEFENSE] = 150000.0;
    for (float peace : {3.5f, 3.4f}) {
        SCOPED_TRACE(peace);
        TCountryNumbers n7 = Numbers(7);
        n7.Manpower = 100000;
        SetNumbers(7, n7);
        WorldEconomyTotals();
        TWorldRecord w = GetWorld();
        w.WorldPeaceLevel = peace;
        PutWorldRecord(&w);
        CountryEconomyPass();
        EXPECT_NEAR(Country(9).TotalInfluence, (peace == 3.5f ? 0.5 : 0.4) * 100.0 / 174, 1e-5);
        EXPECT_EQ(Country(US_COUNTRY).MilitarySpending, 150000.0);
        // Manpower x (1 + (5 - 4) / 4).
        EXPECT_EQ(Numbers(7).Manpower, 125000u);
        // The year's nuclear spending: none at 1.2 % with weapons.
        EXPECT_EQ(Country(8).NuclearSpending, 0.0);
    }
}

// The country pass weighs by the world's peace rounded up to row 6 (0.1
// military, 0.9 economic) and sets the new peace level within 1..6. Country
// 9 has no army: its total influence is its economic weight x 100 / 174.
// Every country at peace 6 with the U.S. budget's defense line at 1e12
// (its army then counts thousands of times its share of the world's
// strength, so the sum of TI / 100 x 6 is far above 6) is held at 6; at
// peace 1 with no U.S. defense line the U.S. counts for nothing, the sum
// is 0.6 x 173 / 174 + 0.4 = 0.9966 and is held at 1.
TEST_F(YearEnd, TheWorldsPeaceIsHeldToOneToSixAndUsesTheTopWeights)
{
    EachCountry([](int i, TCountryRecord&, TCountryNumbers& n) {
        if (i == 9) n.Manpower = 0;
    });
    for (const auto& [peace, economic] : {std::pair<float, double>{6.0f, 0.9}, {5.5f, 0.9}, {5.4f, 0.7}}) {
        SCOPED_TRACE(peace);
        WorldEconomyTotals();
        TWorldRecord w = GetWorld();
        w.WorldPeaceLevel = peace;
        PutWorldRecord(&w);
        CountryEconomyPass();
        EXPECT_NEAR(Country(9).TotalInfluence, economic * 100.0 / 174, 1e-5);
    }
    const struct {
        double level, defense;
        float held;
    } cases[] = {
        {6.0, 1e12, 6.0f},
        {1.0, 0.0, 1.0f},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.level);
        EachCountry([&](int, TCountryRecord& r, TCountryNumbers&) { r.PeaceLevel = c.level; });
        EnactedBudget[LEVER_DEFENSE] = c.defense;
        WorldEconomyTotals();
        TWorldRecord w = GetWorld();
        w.WorldPeaceLevel = 3.0f; // weights 0.6 and 0.4
        PutWorldRecord(&w);
        CountryEconomyPass();
        EXPECT_EQ(GetWorld().WorldPeaceLevel, c.held);
    }
}

TEST_F(YearEnd, NuclearArmsGrowAndShrinkByTheDraws)
{
    // Country 0 draws first; every other country has no nuclear anxiety and
    // ambition 3, so each draws once and changes nothing.
    for (int i = 0; i < NUM_COUNTRIES; ++i) {
        TCountryStrategy st = Strategy(i);
        st.NuclearThreatAnxiety = 0;
        SetStrategy(i, st);
    }
    const struct {
        float peace;
        double anxiety;
        float ambition;
        int16_t level, warheads;
        double spending;
        int16_t first, second; // the draws of 1..100; 0: not drawn
        int16_t levelAfter, warheadsAfter;
        const char* why;
    } cases[] = {
        {3, 60, 3, 2, 0, 5e9, 59, 50, 3, 0, "at peace 3, 59 below 60, then 50 at most 5e9 / 1e8: a level up"},
        {3, 60, 3, 2, 0, 5e9, 60, 0, 2, 0, "60 is not below 60"},
        {3, 60, 3, 2, 0, 5e9, 59, 51, 2, 0, "51 above 50"},
        {3, 60, 1, 2, 0, 5e9, 1, 0, 2, 0, "ambition exactly 1 builds no level"},
        {3, 60, 2, 2, 0, 5e9, 59, 50, 3, 0, "ambition 2 is not exactly 1: a level up"},
        {3, 60, 3, 6, 0, 5e9, 1, 1, 6, 250, "6 at most; then 5e9 >= 1e9 and 400 > 0: 0 + 5e9 / 2e7"},
        {4, 60, 3, 2, 0, 5e9, 10, 10, 3, 0, "peace 4 is below 4.5"},
        {5, 20, 1.5f, 6, 1000, 5e8, 61, 51, 6, 700, "at peace 5, 61 above 60, 51 above 50: 1000 x (20 + 50) / 100"},
        {5, 20, 1.5f, 6, 1000, 5e8, 60, 0, 6, 1000, "60 is not above 20 x 3"},
        {5, 20, 1.5f, 6, 1000, 5e8, 41, 51, 6, 1000, "41 is not above 20 x 3 = 60: the arms stay"},
        {5, 20, 1.5f, 6, 1000, 5e8, 61, 50, 6, 1000, "50 is not above 5e8 / 1e7"},
        {5, 20, 2.5f, 6, 1000, 5e8, 61, 0, 6, 1000, "ambition 2.5 is not below 2"},
        {5, 20, 1.5f, 6, 120, 5e8, 61, 51, 5, 109, "84 below 100 at level 6: 5; then below 100: 84 + 5e8 / 2e7"},
        {5, 20, 1.5f, 5, 0, 5e8, 61, 51, 4, 25, "none above level 4: 4; then 0 + 25"},
        {5, 20, 1.5f, 0, 0, 5e8, 61, 51, 1, 0, "the level is at least 1"},
        {3, 0, 3, 4, 100, 2e10, 50, 0, 4, 1300, "2e10: 100 + 200; (7 - 3) x 100 = 400 above 300: + 1000"},
        {3, 0, 3, 4, 600, 2e10, 50, 0, 4, 800, "600 + 200 = 800, not below 400"},
        {3, 0, 3, 3, 100, 2e10, 50, 0, 3, 100, "level 3 builds no warheads"},
        {3, 0, 3, 4, 50, 1e8, 50, 0, 4, 55, "below 100: 50 + 1e8 / 2e7"},
    };
    for (const auto& c : cases) {
        TWorldRecord w = GetWorld();
        w.WorldPeaceLevel = c.peace;
        PutWorldRecord(&w);
        TCountryRecord r = Country(0);
        r.NuclearWeaponsLevel = c.level;
        r.NuclearSpending = c.spending;
        SetCountry(0, r);
        TCountryNumbers n = Numbers(0);
        n.Ambition = c.ambition;
        n.Warheads = c.warheads;
        SetNumbers(0, n);
        TCountryStrategy st = Strategy(0);
        st.NuclearThreatAnxiety = c.anxiety;
        SetStrategy(0, st);
        Crt_Srand(SeedWhere([&] { return RandomRange(1, 100) == c.first && (!c.second || RandomRange(1, 100) == c.second); }));
        CountryEconomyPass();
        EXPECT_EQ(Country(0).NuclearWeaponsLevel, c.levelAfter) << c.why;
        EXPECT_EQ(Numbers(0).Warheads, c.warheadsAfter) << c.why;
    }
}

TEST_F(YearEnd, TheArmyIsAtMostThirtyPercentOfThePopulation)
{
    EachCountry([](int i, TCountryRecord&, TCountryNumbers& n) {
        if (i == 8) n.Population = 2e9, n.Manpower = 4000000000u;       // cap 600,000,000
        if (i == 9) n.Population = 1e20, n.Manpower = 4294967295u;      // cap 3e19: stays
        if (i == 10) n.Population = 1e7, n.Manpower = 2999999u;         // under 3,000,000: stays
        if (i == 11) n.Population = 1e7, n.Manpower = 3500000u;         // 35 %: cut to 3,000,000
    });
    WorldEconomyTotals();
    CountryEconomyPass();
    EXPECT_EQ(Numbers(8).Manpower, 600000000u);
    EXPECT_EQ(Numbers(9).Manpower, 4294967295u);
    EXPECT_EQ(Numbers(10).Manpower, 2999999u);
    EXPECT_EQ(Numbers(11).Manpower, 3000000u);
}

TEST_F(YearEnd, TheDominantGroupBySharesOfTheCollectedPowers)
{
    // Countries 20.. hold k times every figure of the others (one each), so
    // their military influences are k x 100 / (the sum of all k); only those
    // of 5 or more are collected, and their shares of the collected sum are
    // compared with 50 and 65.
    const struct {
        std::vector<int> k;
        std::vector<int16_t> group;
        const char* why;
    } cases[] = {
        {{550, 250, 200}, {20}, "55 % of the collected: alone"},
        {{340, 330, 330}, {}, "34, 33, 33: the pairs make 66 and 67, above 65: none"},
        {{340, 330, 330, 60}, {}, "a fourth power of 60 / 1230 = 4.9 is not collected: still none"},
        {{350, 250, 200, 120, 80}, {20, 22}, "35, 25, 20, 12, 8: the search finds 35 + 20"},
        {{450, 300, 250}, {21, 22}, "45 is below 50, 45 + 30 reaches it: pairs; from the weakest, 30 + 25"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.why);
        EachCountry([&](int i, TCountryRecord& r, TCountryNumbers& n) {
            const int k = i >= 20 && i < 20 + (int)c.k.size() ? c.k[(size_t)(i - 20)] : 1;
            r.GNP = 1000.0 * k;
            r.MilitaryInfluence = 0;
            n.Manpower = 100000u * (uint32_t)k;
            n.Population = 1.5e8 * k;
        });
        WorldEconomyTotals();
        CountryEconomyPass();
        TWorldRecord w = GetWorld();
        for (size_t g = 0; g < NUM_MAJOR_POWERS; ++g)
            EXPECT_EQ(w.DominantMilitaryGroup[g], g < c.group.size() ? c.group[g] : -1) << g;
    }
}

TEST_F(YearEnd, TheLargestIncomeOfTheEconomiesCountsEconomicInfluenceFromOne)
{
    // World GNP 172 x 1000 + 2000 + 4000 = 178,000: country 30 holds 1.12 %
    // at 2000 x 100,000 / 5,000,000 = 40 a head, country 31 2.25 % at 20; the
    // rest 0.56 % at 10.
    EachCountry([](int i, TCountryRecord& c, TCountryNumbers& n) {
        if (i == 30) c.GNP = 2000, n.Population = 5e6;
        if (i == 31) c.GNP = 4000, n.Population = 2e7;
    });
    WorldEconomyTotals();
    CountryEconomyPass();
    EXPECT_DOUBLE_EQ(GetWorld().MaxIncomeOfEconomies, 40.0);
}

TEST_F(YearEnd, PeaceLevelsStayInADataPreparationRun)
{
    TWorldRecord w = GetWorld();
    w.WorldPeaceLevel = 5.0f;
    PutWorldRecord(&w);
    TRegionRecord g = Region(1);
    g.RegionPeaceLevel = 5.0f;
    SetRegion(1, g);
    ::setenv("FIRSTCALCS", "1", 1);
    WorldEconomyTotals();
    CountryEconomyPass();
    RegionCalcs();
    EXPECT_EQ(GetWorld().WorldPeaceLevel, 5.0f);
    EXPECT_EQ(Region(1).RegionPeaceLevel, 5.0f);
    ::unsetenv("FIRSTCALCS");
    WorldEconomyTotals();
    CountryEconomyPass();
    RegionCalcs();
    EXPECT_NEAR(GetWorld().WorldPeaceLevel, 3.0f, 1e-5);
    EXPECT_NEAR(Region(1).RegionPeaceLevel, 3.0f, 1e-5);
    EXPECT_EQ(RegionPeaceLevels[1], 3);
}

TEST_F(YearEnd, RegionTotalsSharesAndTheRegionalGroup)
{
    FiveMilitaryPowers(this);
    TRegionRecord g = Region(2);
    g.RegionPeaceLevel = 3.0f; // weights {1.0, 0.0}: the military share alone
    SetRegion(2, g);
    // Two standings more than 2 apart may not form a group together.
    for (int twist = 0; twist < 2; ++twist) {
        SCOPED_TRACE(twist);
        EachCountry([&](int i, TCountryRecord& c, TCountryNumbers&) {
            if (i >= 20 && i < 25) c.IdeologyStanding = (int16_t)(i == 22 && twist ? 5 : 2);
        });
        WorldEconomyTotals();
        CountryEconomyPass();
        g = Region(2);
        g.RegionPeaceLevel = 3.0f;
        SetRegion(2, g);
        RegionCalcs();
        g = Region(2);
        EXPECT_DOUBLE_EQ(g.PopulationTotal, 1.5e8 * 1000 + 5 * 1e7);
        EXPECT_DOUBLE_EQ(g.ManpowerTotal, 1005 * 1e5);
        EXPECT_DOUBLE_EQ(g.MeanEthic, 3.0);
        EXPECT_NEAR(Country(21).RegionalInfluence, 250.0 / 1005 * 100, 1e-9);
        EXPECT_NEAR(Country(25).RegionalMilitaryShare, 1.0 / 1005 * 100, 1e-9);
        EXPECT_EQ(g.MaxCountries[2], 20); // the largest military influence
        EXPECT_NEAR(g.RegionPeaceLevel, 3.0f, 1e-5);
        if (twist == 0) {
            EXPECT_EQ(g.RegionalDominantGroup[0], 20);
            EXPECT_EQ(g.RegionalDominantGroup[1], 22);
            EXPECT_EQ(g.RegionalDominantGroup[2], -1);
        } else {
            EXPECT_EQ(g.RegionalDominantGroup[0], -1);
        }
    }
}

// Region 1 as REGIONS.DAT gives it: countries 10..29 as core members and 5
// (a core member of region 0) as a member only; every other region as the
// fixture has it (region 2 left empty).
void RegionOneOfTwenty(YearEnd* t)
{
    std::vector<TRegionBlock> blocks(NUM_REGIONS);
    for (int c = 0; c < NUM_COUNTRIES; ++c) {
        const int r = c >= 10 && c < 30 ? 1 : c / 10 < NUM_REGIONS ? c / 10 : NUM_REGIONS - 1;
        blocks[(size_t)r].Members.push_back({(int16_t)c, 'C'});
    }
    blocks[1].Members.push_back({5, 'M'});
    for (auto& b : blocks) b.Head[0] = 0x40, b.Head[1] = b.Head[2] = 0;
    std::vector<uint8_t> bytes = EncodeRegionMembers(blocks);
    FILE* f = std::fopen("REGIONS.DAT", "wb");
    ASSERT_NE(f, nullptr);
    std::fwrite(bytes.data(), 1, bytes.size(), f);
    std::fclose(f);
    (void)t;
}

TEST_F(YearEnd, RegionFiguresWorkedOutByHand)
{
    RegionOneOfTwenty(this);
    // Region 1's 21 members: military strength 100, 300 for 15 (a sum of
    // 2300); GNP 1000, 2000 for 15 (a sum of 22,000).
    EachCountry([](int i, TCountryRecord& c, TCountryNumbers& n) {
        c.MilitaryStrength = i == 15 ? 300 : 100;
        c.GNP = i == 15 ? 2000 : 1000;
        c.PeaceLevel = i >= 10 && i < 20 ? 4 : 3;
        c.QualityOfLife = i == 10 ? 0.5 : i == 11 ? 0.2 : 0;
        c.RegionalInfluence = 0;
        if (i == 11) n.Population = 3e7;
        n.PoliceLevel = i == 10 ? 4 : i == 11 ? 1 : i == 12 ? 0 : 2;
        if (i == 16) c.NuclearInfluence = 9, c.NuclearSpending = 1;
        if (i == 17) c.NuclearInfluence = 1, c.NuclearSpending = 8;
        if (i == 18) c.MilitaryInfluence = 7, c.MilitarySpending = 1;
        if (i == 19) c.MilitaryInfluence = 1, c.MilitarySpending = 6, c.PerCapitaIncome = 50;
    });
    TRegionRecord g = Region(1);
    g.RegionPeaceLevel = 3.5f; // weights {0.9, 0.1}
    SetRegion(1, g);
    RegionCalcs();
    g = Region(1);
    // Police over the 20 members above 0 (12 has none): (4 + 1 + 18 x 2) / 20.
    EXPECT_NEAR(g.MeanPoliceLevel, 41.0 / 20, 1e-12);
    // Quality over the members that have one, by population: (0.5 x 1e7 +
    // 0.2 x 3e7) / 4e7.
    EXPECT_NEAR(g.RegionQualityOfLife, 0.275, 1e-12);
    // 15: 0.9 x 300 / 2300 x 100 + 0.1 x 2000 / 22,000 x 100.
    const double ri15 = 0.9 * 300.0 / 2300 * 100 + 0.1 * 2000.0 / 22000 * 100;
    EXPECT_NEAR(Country(15).RegionalInfluence, ri15, 1e-9);
    // 5 is only a member here; region 0 (peace 0: weights {0, 0}) set it.
    EXPECT_EQ(Country(5).RegionalInfluence, 0.0);
    // Peace: the core members' influence / 100 x their peace level, 4 for
    // 10..19 and 3 for 20..29.
    const double ri = 0.9 * 100.0 / 2300 * 100 + 0.1 * 1000.0 / 22000 * 100;
    double peace = 0;
    for (int c = 10; c < 30; ++c) peace += (c == 15 ? ri15 : ri) / 100 * (c < 20 ? 4 : 3);
    EXPECT_NEAR(g.RegionPeaceLevel, peace, 1e-5);
    EXPECT_EQ(RegionPeaceLevels[1], (int16_t)std::trunc(peace + 0.5));
    // The four maxima and their countries.
    EXPECT_EQ(g.MaxNuclearInfluence, 9.0);
    EXPECT_EQ(g.MaxNuclearSpending, 8.0);
    EXPECT_EQ(g.MaxMilitaryInfluence, 7.0);
    EXPECT_EQ(g.MaxMilitarySpending, 6.0);
    const int16_t holders[4] = {16, 17, 18, 19};
    for (int k = 0; k < 4; ++k) EXPECT_EQ(g.MaxCountries[k], holders[k]) << k;
    EXPECT_EQ(g.MaxPerCapitaIncome, 50.0);
    // Region 3 at peace 0 (weights {0, 0}): no influence, peace 0, rounded
    // 0, kept at 1 at least.
    EXPECT_EQ(Region(3).RegionPeaceLevel, 1.0f);
    EXPECT_EQ(RegionPeaceLevels[3], 0);
}

// The starting world's calculation (a data-preparation run) keeps the
// regions' peace levels and weighs each member's shares by them: at 5 (and
// 4.5, rounded to 5) 0.6 military and 0.4 economic. Region 1 as above:
// strength 100 each, 300 for 15 (2300 in all), GNP 1000 each, 2000 for 15
// (22,000): 15 has 0.6 x 300 / 2300 x 100 + 0.4 x 2000 / 22,000 x 100 =
// 7.826087 + 3.636364, the others 0.6 x 100 / 2300 x 100 + 0.4 x 1000 /
// 22,000 x 100 = 2.608696 + 1.818182.
TEST_F(YearEnd, TheStartingWorldWeighsARegionAtPeaceFive)
{
    RegionOneOfTwenty(this);
    EachCountry([](int i, TCountryRecord& c, TCountryNumbers&) {
        c.MilitaryStrength = i == 15 ? 300 : 100;
        c.GNP = i == 15 ? 2000 : 1000;
        c.RegionalInfluence = 0;
    });
    for (float peace : {5.0f, 4.5f}) {
        SCOPED_TRACE(peace);
        TRegionRecord g = Region(1);
        g.RegionPeaceLevel = peace;
        SetRegion(1, g);
        const int16_t rounded = RegionPeaceLevels[1];
        ::setenv("FIRSTCALCS", "1", 1);
        RegionCalcs();
        ::unsetenv("FIRSTCALCS");
        EXPECT_NEAR(Country(15).RegionalInfluence, 0.6 * 300 / 2300 * 100 + 0.4 * 2000 / 22000 * 100, 1e-9);
        EXPECT_NEAR(Country(15).RegionalInfluence, 11.462451, 1e-6);
        EXPECT_NEAR(Country(20).RegionalInfluence, 4.426877, 1e-6);
        EXPECT_EQ(Region(1).RegionPeaceLevel, peace);
        EXPECT_EQ(RegionPeaceLevels[1], rounded);
    }
}

// In the starting world's calculation a country without an army (9) or
// without military spending (8, defense share 0) still has a military
// strength of 1 after the country pass, and a military influence of 1 x
// 100 / the world's strength.
TEST_F(YearEnd, TheStartingWorldGivesEveryCountryAStrengthOfOne)
{
    EachCountry([](int i, TCountryRecord& c, TCountryNumbers& n) {
        if (i == 9) n.Manpower = 0;
        if (i == 8) c.DefenseShare = 0;
        c.MilitaryStrength = 0;
    });
    ::setenv("FIRSTCALCS", "1", 1);
    WorldEconomyTotals();
    CountryEconomyPass();
    ::unsetenv("FIRSTCALCS");
    const double world = GetWorld().WorldMilitaryStrength;
    for (int16_t c : {8, 9}) {
        SCOPED_TRACE(c);
        EXPECT_EQ(Country(c).MilitaryStrength, 1.0);
        EXPECT_NEAR(Country(c).MilitaryInfluence, 100.0 / world, 1e-15);
    }
}

TEST_F(YearEnd, ASmallRegionalPowerAtFivePercentCompletesTheRegionalGroup)
{
    // Region 1's military shares (peace 3: the military share alone): 45 %,
    // 8 %, 5.5 % and 18 of 2.31 % (13..29 and 5); 45 + 5.5 = 50.5 is the group.
    RegionOneOfTwenty(this);
    EachCountry([](int i, TCountryRecord& c, TCountryNumbers&) {
        c.MilitaryStrength = i == 10 ? 450 : i == 11 ? 80 : i == 12 ? 55 : 415.0 / 18;
        c.RegionalInfluence = 0;
    });
    TRegionRecord g = Region(1);
    g.RegionPeaceLevel = 3.0f;
    SetRegion(1, g);
    RegionCalcs();
    g = Region(1);
    EXPECT_EQ(g.RegionalDominantGroup[0], 10);
    EXPECT_EQ(g.RegionalDominantGroup[1], 12);
    EXPECT_EQ(g.RegionalDominantGroup[2], -1);
}

TEST_F(YearEnd, TheRegionsPeaceLevelIsRoundedToTheNearestWhole)
{
    // Region 1 at peace 3 (the military share alone): 21 members of strength
    // 100 each hold 100 / 21 % apiece; the 20 core members (5 is only a
    // member) weigh in 20 x 100 / 21 / 100 x their peace levels.
    RegionOneOfTwenty(this);
    const struct {
        float low, high; // peace levels of 10..19 and of 20..29
        int16_t rounded;
        const char* why;
    } cases[] = {
        {4, 4, 4, "80 / 21 = 3.81 rounds up to 4"},
        {4, 3, 3, "(40 + 30) / 21 = 3.33 rounds down to 3"},
        {2, 2, 2, "40 / 21 = 1.90 rounds up to 2"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.why);
        EachCountry([&](int i, TCountryRecord& r, TCountryNumbers&) {
            r.MilitaryStrength = 100;
            r.RegionalInfluence = 0;
            r.PeaceLevel = i >= 10 && i < 20 ? c.low : c.high;
        });
        TRegionRecord g = Region(1);
        g.RegionPeaceLevel = 3.0f;
        SetRegion(1, g);
        RegionCalcs();
        EXPECT_NEAR(Region(1).RegionPeaceLevel, 10 * (c.low + c.high) / 21.0, 1e-5);
        EXPECT_EQ(RegionPeaceLevels[1], c.rounded);
    }
}

TEST_F(YearEnd, MajorPowersRankedWithTheirAssetsAndTrade)
{
    EachCountry([](int i, TCountryRecord& c, TCountryNumbers&) {
        c.TotalInfluence = i == 30 ? 50 : i == 31 ? 40 : (i == 40 || i == 41) ? 10 : i == US_COUNTRY ? 1.0 : 2.0;
        c.Bloc = (uint8_t)(i == 5 || i == 30 ? 3 : i == 31 ? 2 : 0);
    });
    TCountryAssets a = Assets(5);
    a.Aid[AID_ECONOMIC][0] = 7; // from the U.S. (old slot 0)
    a.Aid[AID_ECONOMIC][1] = 9; // from 101, which drops out
    SetAssets(5, a);
    TCountryMoreNums m = More(5);
    m.TradeStatus[0] = 1;
    SetMore(5, m);
    RankMajorPowers();
    TWorldRecord w = GetWorld();
    const int16_t expect[NUM_MAJOR_POWERS] = {30, 31, 41, 40, 173, 172, 171, 170, 169, 168, 167, 166, 165, 164, US_COUNTRY};
    for (int s = 0; s < NUM_MAJOR_POWERS; ++s) EXPECT_EQ(w.MajorPowers[s], expect[s]) << s;
    EXPECT_EQ(w.LastMajorPowerInfluence, 1.0);
    a = Assets(5);
    EXPECT_EQ(a.Aid[AID_ECONOMIC][14], 7);
    for (int s = 0; s < 14; ++s) EXPECT_EQ(a.Aid[AID_ECONOMIC][s], 0) << s;
    m = More(5);
    EXPECT_EQ(m.TradeStatus[14], 1); // moved with the U.S.
    EXPECT_EQ(m.TradeStatus[0], 4);  // same team as 30
    EXPECT_EQ(m.TradeStatus[1], 2);  // both in teams, not the same
    EXPECT_EQ(m.TradeStatus[2], 3);  // 41 in no team
    EXPECT_EQ(More(6).TradeStatus[2], 4); // both in no team
}

TEST_F(YearEnd, IdeologyRankingStandingsAndQualityOfLife)
{
    EachCountry([](int i, TCountryRecord& c, TCountryNumbers& n) {
        if (i < 10) n.Ideology = 'D';
        if (i == 10) n.Ideology = 'F';
        if (i == 12) n.Ideology = 'E';
        if (i == 13) n.Ethic = 1.5f, n.Ambition = 5.0f;
        if (i == 14) c.LER = 1.5, c.PeaceLevel = 0, n.Owner = 174, n.Ethic = 7, n.Ideology = 'Z', n.PoliceLevel = 9;
        if (i == 15) c.PerCapitaIncome = 20000, c.QualityOfLife = 0.33;
        if (i == 16) c.PerCapitaIncome = 30000;
        if (i == 50) c.TotalInfluence = 9, n.Ethic = 4.5f;
    });
    TWorldRecord w = GetWorld();
    w.WorldPopulation = 174 * 1e7;
    PutWorldRecord(&w);
    ClampAndTotalIdeologies();
    w = GetWorld();
    // C 161 countries, D 10; E, F and M (country 14) one each, tied, keep
    // their order, as do the empty rest.
    EXPECT_EQ(std::string(w.IdeologyRanking, 12), "CDEFMABGHJKL");
    EXPECT_EQ(w.LeadIdeologyEthic, 4.5);
    EXPECT_EQ(Country(20).IdeologyStanding, 1);
    EXPECT_EQ(Country(0).IdeologyStanding, IdeologyAffinity('D', 'C') == AFF_FRIENDLY ? 2 : 5);
    EXPECT_EQ(Country(12).IdeologyStanding, (IdeologyAffinity('E', 'C') == AFF_FRIENDLY ? 2 : 3) - 2);
    int16_t f = IdeologyAffinity('F', 'C');
    EXPECT_EQ(Country(10).IdeologyStanding, f == AFF_FRIENDLY ? 1 : f == AFF_HOSTILE ? 8 : 4);
    EXPECT_EQ(Country(13).IdeologyStanding, 2);
    EXPECT_EQ(Country(131).IdeologyStanding, 0);
    EXPECT_EQ(Country(53).IdeologyStanding, 3);
    TCountryRecord c14 = Country(14);
    TCountryNumbers n14 = Numbers(14);
    EXPECT_EQ(c14.LER, 1.0);
    EXPECT_EQ(c14.PeaceLevel, 1.0);
    EXPECT_EQ(n14.Owner, 14);
    EXPECT_EQ(n14.Ethic, 6.0f);
    EXPECT_EQ(n14.Ideology, 'M');
    EXPECT_EQ(n14.PoliceLevel, 4.0);
    const double s3 = (3737.0 / 4 + 3737.0 / 3 + 3737.0 / 2) / 3;
    EXPECT_NEAR(Country(15).QualityOfLife, (s3 + 20000) / 23134.4, 1e-12);
    EXPECT_EQ(Country(15).PrevQualityOfLife, 0.33);
    EXPECT_EQ(Country(16).QualityOfLife, 1.0);
    EXPECT_NEAR(Country(8).QualityOfLife, s3 / 23134.4, 1e-12);
}

TEST_F(YearEnd, IdeologyStandingsByRankAndAffinityToTheLeader)
{
    // Influence by letter (2 a country unless said): A 176 (88 countries), C
    // 81 (40, country 80 at 3), G 40, J 20, D 12, H 8, K 6, B 4; E, F, L and
    // M none, kept in their order.
    EachCountry([](int i, TCountryRecord& c, TCountryNumbers& n) {
        n.Ideology = i >= 80 && i < 120 ? 'C' : i >= 120 && i < 140 ? 'G' : i >= 140 && i < 150 ? 'J'
                   : i >= 150 && i < 156 ? 'D' : i >= 156 && i < 160 ? 'H' : i >= 160 && i < 162 ? 'B'
                   : i >= 163 && i < 166 ? 'K' : 'A';
        if (i == 80) c.TotalInfluence = 3, n.Ethic = 4.5f;
        if (i == 5) c.TotalInfluence = 2.5, n.Ethic = 5.5f;
        if (i == 0) n.Ethic = 2.0f, n.Ambition = 5.0f, n.Population = 0;
        if (i == 1) n.Ethic = 1.9f, n.Ambition = 5.0f, n.Population = 0;
        if (i == 2) n.Ambition = 0.0f, n.Population = 0;
    });
    TWorldRecord w = GetWorld();
    w.WorldPopulation = 171 * 1e7;
    PutWorldRecord(&w);
    ClampAndTotalIdeologies();
    w = GetWorld();
    EXPECT_EQ(std::string(w.IdeologyRanking, 12), "ACGJDHKBEFLM");
    EXPECT_EQ(w.LeadIdeologyEthic, 5.5);   // country 5, the strongest A
    EXPECT_EQ(w.SecondIdeologyEthic, 4.5); // country 80, the strongest C
    const struct {
        int16_t country;
        int16_t standing;
        const char* why;
    } cases[] = {
        {10, 1, "A leads: 1"},
        {0, 1, "ethic exactly 2 with ambition 5: no addition"},
        {1, 2, "ethic 1.9 with ambition 5: 1 + 1"},
        {81, 5, "C second, neutral to A: 5"},
        {121, 2, "G third, friendly to A: 2"},
        {141, 1, "J fourth, friendly: 1"},
        {151, 8, "D fifth, hostile: 8"},
        {157, 2, "H sixth, neutral: 4 - 2"},
        {164, 4, "K, neutral: 4"},
        {160, 8, "B, hostile: 8"},
    };
    for (const auto& c : cases) EXPECT_EQ(Country(c.country).IdeologyStanding, c.standing) << c.why;
    EXPECT_EQ(Numbers(2).Ambition, 0.0f) << "an ambition of 0 is within 0..6";
    // Quality of Life at ambition 3, police 2 and no income, by ethic; the
    // world's is the mean over the 171 countries with people (10 millions
    // each): 169 of ethic 3, one of 5.5 and one of 4.5.
    auto q = [](double ethic) { return (3737.0 / (7 - ethic) + 3737.0 / 3 + 3737.0 / 2) / 3 / 23134.4; };
    EXPECT_NEAR(Country(10).QualityOfLife, q(3), 1e-12);
    EXPECT_NEAR(w.WorldQualityOfLife, (169 * q(3) + q(5.5) + q(4.5)) / 171, 1e-12);
}

TEST_F(YearEnd, FiguresBeyondTheirRangesAreSetToTheBound)
{
    // Before the ideologies are totalled, each figure outside its range is
    // set to the bound it passed; one at the bound stays.
    const struct {
        int16_t country;
        double outcry, police;
        float ethic;
        double wantOutcry, wantPolice;
        float wantEthic;
    } cases[] = {
        {30, 150.0, 5.0, 7.0f, 100.0, 4.0, 6.0f}, // all above: 100, 4, 6
        {31, 100.0, 4.0, 6.0f, 100.0, 4.0, 6.0f}, // at the upper bounds: kept
        {32, -3.0, 0.5, 0.0f, 0.0, 1.0, 1.0f},    // all below: 0, 1, 1
        {33, 99.5, 2.5, 3.5f, 99.5, 2.5, 3.5f},   // within: kept
    };
    EachCountry([&](int i, TCountryRecord&, TCountryNumbers& n) {
        for (const auto& k : cases)
            if (i == k.country) n.SocialOutcry = k.outcry, n.PoliceLevel = k.police, n.Ethic = k.ethic;
    });
    ClampAndTotalIdeologies();
    for (const auto& k : cases) {
        SCOPED_TRACE(k.country);
        EXPECT_EQ(Numbers(k.country).SocialOutcry, k.wantOutcry);
        EXPECT_EQ(Numbers(k.country).PoliceLevel, k.wantPolice);
        EXPECT_EQ(Numbers(k.country).Ethic, k.wantEthic);
    }
}

TEST_F(YearEnd, DefenseTargetsAreSmoothed)
{
    EachCountry([](int i, TCountryRecord& c, TCountryNumbers& n) {
        if (i == 60 || i == 61) {
            n.Ethic = 4;
            c.DefenseTarget = 5, c.PrevDefenseTarget = 4, c.OlderDefenseTarget = 3;
            c.MilitarySpending = (i == 60 ? 0.03 : 0.04) * c.GNP * 100000;
        }
        if (i == 62) c.PeaceLevel = 2, n.Ethic = 1;
        if (i == 63) c.GNP = 0, c.DefenseTarget = 8, c.PrevDefenseTarget = 8, c.OlderDefenseTarget = 8;
        if (i == 64) n.Ambition = 0;
    });
    SmoothCountryValues();
    struct {
        int country;
        float target, share;
    } cases[] = {
        {60, 5.0f, (5.0f + 5 + 4) / 3}, // spending at most 3.5 %, table 6: last year's target
        {61, 5.5f, (5.5f + 5 + 4) / 3}, // spending above 3.5 %: the table's 6
        {62, 10.0f, 10.0f},             // a new history: all three the first target
        {63, 4.0f, (4.0f + 8 + 8) / 3}, // no GNP: halved
    };
    for (auto& k : cases) {
        SCOPED_TRACE(k.country);
        EXPECT_FLOAT_EQ(Country(k.country).DefenseTarget, k.target);
        EXPECT_NEAR(Country(k.country).DefenseShare, k.share, 1e-5);
    }
    EXPECT_EQ(Numbers(64).Ambition, 1.0f);
}

TEST_F(YearEnd, TheDefenseTargetTableOnANewHistory)
{
    // With no targets yet, all three become (0 + t) x 0.5, t the table's
    // value for the rounded peace level (row) and ethic (column), when the
    // country spends more than 3.5 % of its GNP on its forces.
    const float table[6][6] = {
        {41, 25, 17, 12.7f, 9.3f, 8},        // peace 1, ethic 1..6
        {20, 15, 11, 8.5f, 6.5f, 5.5f},      // peace 2
        {13, 10, 7.7f, 6, 4.5f, 3.7f},       // peace 3
        {9.5f, 8, 5.7f, 4.3f, 3, 2.4f},      // peace 4
        {7.3f, 6, 4.3f, 3.1f, 2, 1.4f},      // peace 5
        {6, 4.6f, 3.3f, 2.5f, 1.3f, 0.6f},   // peace 6
    };
    EachCountry([](int i, TCountryRecord& c, TCountryNumbers& n) {
        c.DefenseTarget = c.PrevDefenseTarget = c.OlderDefenseTarget = 0;
        c.MilitarySpending = 0.04 * c.GNP * 100000;
        if (i < 36) c.PeaceLevel = 1 + i / 6, n.Ethic = (float)(1 + i % 6);
        if (i == 36) c.PeaceLevel = 2.6, n.Ethic = 3.5f; // rounded: row 3, column 4
    });
    SmoothCountryValues();
    for (int i = 0; i < 36; ++i) {
        EXPECT_FLOAT_EQ(Country(i).DefenseTarget, table[i / 6][i % 6] * 0.5f) << "peace " << 1 + i / 6 << " ethic " << 1 + i % 6;
        EXPECT_NEAR(Country(i).DefenseShare, table[i / 6][i % 6] * 0.5f, 1e-5);
    }
    EXPECT_FLOAT_EQ(Country(36).DefenseTarget, 3.0f);
}

TEST_F(YearEnd, TheTableOrLastYearsTargetBySpending)
{
    // Last year's target 5 (and 4, 3 before it) is kept unless the country
    // spends more than 3.5 % of its GNP or the table gives more than 8.
    const struct {
        double peace;
        float ethic;
        double spent; // share of GNP
        float target;
        const char* why;
    } cases[] = {
        {3, 4, 0.038, 5.5f, "3.8 % spent: the table's 6, (5 + 6) / 2"},
        {3, 4, 0.035, 5.0f, "3.5 % is not more: last year's 5"},
        {1, 6, 0.01, 5.0f, "the table's 8 is not more than 8"},
        {1, 5, 0.01, 7.15f, "9.3 is more: (5 + 9.3) / 2"},
    };
    for (const auto& c : cases) {
        EachCountry([&](int i, TCountryRecord& r, TCountryNumbers& n) {
            if (i != 60) return;
            r.DefenseTarget = 5, r.PrevDefenseTarget = 4, r.OlderDefenseTarget = 3;
            r.PeaceLevel = c.peace, n.Ethic = c.ethic;
            r.MilitarySpending = c.spent * r.GNP * 100000;
        });
        SmoothCountryValues();
        EXPECT_FLOAT_EQ(Country(60).DefenseTarget, c.target) << c.why;
    }
}

TEST_F(YearEnd, TheUSStrategyBudgetsComeFromItsBudget)
{
    // The U.S. summary's aid totals lose last year's budgets; the enacted
    // defense line is the military spending and 7.8 % of it the intelligence
    // aid; the foreign line is the economic and humanitarian aid (2/3, 1/3);
    // the new budgets go to the summary.
    EnactedBudget[LEVER_DEFENSE] = 3e6;
    EnactedBudget[LEVER_FOREIGN] = 9e5;
    TCountryRecord us = Country(US_COUNTRY);
    us.PerCapitaIncome = 20000, us.DefenseShare = 2.0f, us.NuclearWeaponsLevel = 3, us.MilitaryStrength = 100;
    SetCountry(US_COUNTRY, us);
    TCountryStrategy st = Strategy(US_COUNTRY);
    st.MilitaryAidBudget = 1, st.EconomicAidBudget = 2, st.HumanitarianAidBudget = 3, st.NuclearAidBudget = 4;
    st.IntelligenceAidBudget = 5;
    SetStrategy(US_COUNTRY, st);
    CUR_USSummary->MilitaryAidTotal = 10, CUR_USSummary->EconomicAidTotal = 20, CUR_USSummary->HumanitarianAidTotal = 30;
    CUR_USSummary->NuclearAidTotal = 40, CUR_USSummary->IntelligenceAidTotal = 50;
    YearEndStrategyPass();
    EXPECT_EQ(CUR_USSummary->MilitaryAidTotal, 9.0);
    EXPECT_EQ(CUR_USSummary->EconomicAidTotal, 18.0);
    EXPECT_EQ(CUR_USSummary->HumanitarianAidTotal, 27.0);
    EXPECT_EQ(CUR_USSummary->NuclearAidTotal, 36.0);
    EXPECT_EQ(CUR_USSummary->IntelligenceAidTotal, 45.0);
    us = Country(US_COUNTRY);
    st = Strategy(US_COUNTRY);
    EXPECT_EQ(us.MilitarySpending, 3e6);
    EXPECT_DOUBLE_EQ(st.IntelligenceAidBudget, 3e6 * 0.078);
    EXPECT_DOUBLE_EQ(st.EconomicAidBudget, 6e5);
    EXPECT_DOUBLE_EQ(st.HumanitarianAidBudget, 3e5);
    // 3 x 3e6 x 0.0027 x 4 of nuclear spending; nuclear aid 3e6 x 0.01 x
    // (30 / 100 + 1) x ((7 - 3) / 100 + 1); military aid 24 / 3.01 / 100 x 3e6.
    EXPECT_NEAR(us.NuclearSpending, 3 * 3e6 * 0.0027 * 4, 1e-6);
    EXPECT_NEAR(st.NuclearAidBudget, 3e6 * 0.01 * 1.3 * 1.04, 1e-6);
    EXPECT_NEAR(st.MilitaryAidBudget, 24.0 / 3.01 / 100 * 3e6, 1e-6);
    EXPECT_EQ(CUR_USSummary->MilitaryAidBudget, st.MilitaryAidBudget);
    EXPECT_EQ(CUR_USSummary->EconomicAidBudget, 6e5);
    EXPECT_EQ(CUR_USSummary->HumanitarianAidBudget, 3e5);
    EXPECT_EQ(CUR_USSummary->NuclearAidBudget, st.NuclearAidBudget);
    EXPECT_EQ(CUR_USSummary->IntelligenceAidBudget, 3e6 * 0.078);
}

TEST_F(YearEnd, WhoQualifiesForTheStrategyBudgetsAndTheNuclearOnes)
{
    // Qualified: an income of 4000 or the influence of the country in major
    // power slot 14 (114: 5; slot 13 holds 3). Nuclear spending from a
    // defense share of 1.5 or no weapons; nuclear aid from level 3.
    EachCountry([](int i, TCountryRecord& c, TCountryNumbers&) {
        c.PerCapitaIncome = 100;
        c.MilitarySpending = 50000;
        if (i == 114) c.TotalInfluence = 5;
        if (i == 113) c.TotalInfluence = 3;
        if (i == 70) c.TotalInfluence = 5;
        if (i == 71) c.TotalInfluence = 4;
        if (i == 72) c.PerCapitaIncome = 4000;
        if (i == 73) c.DefenseShare = 1.5f, c.NuclearWeaponsLevel = 2;
        if (i == 74) c.DefenseShare = 1.0f, c.NuclearWeaponsLevel = 1;
        if (i == 75) c.DefenseShare = 2.0f, c.NuclearWeaponsLevel = 2;
    });
    YearEndStrategyPass();
    EXPECT_GT(Strategy(70).StabilityBudget, 0.0) << "as influential as slot 14";
    EXPECT_EQ(Strategy(71).StabilityBudget, 0.0) << "below slot 14";
    EXPECT_GT(Strategy(72).StabilityBudget, 0.0) << "an income of 4000";
    EXPECT_NEAR(Country(73).NuclearSpending, 3 * 50000 * 0.0027 * 3, 1e-9) << "a share of 1.5";
    EXPECT_NEAR(Strategy(73).MilitaryAidBudget, 24.0 / 3.01 / 100 * 50000, 1e-9);
    EXPECT_EQ(Country(74).NuclearSpending, 0.0) << "1 % with weapons";
    EXPECT_EQ(Strategy(74).MilitaryAidBudget, 0.0);
    EXPECT_GT(Country(75).NuclearSpending, 0.0);
    EXPECT_EQ(Strategy(75).NuclearAidBudget, 0.0) << "level 2 gets no nuclear aid budget";
}

TEST_F(YearEnd, StrategyBudgets)
{
    EachCountry([](int i, TCountryRecord& c, TCountryNumbers&) {
        if (i == 70) c.PerCapitaIncome = 5000, c.MilitarySpending = 50000, c.DefenseShare = 2.0f, c.NuclearWeaponsLevel = 3;
        if (i == 71) c.PerCapitaIncome = 100, c.TotalInfluence = 0.5, c.MilitarySpending = 50000;
    });
    YearEndStrategyPass();
    TCountryStrategy s = Strategy(70);
    const double gb = 1000.0 * 100000 * 0.01 * 2.0 / ((3 + 3 + 4) / 3.0);
    EXPECT_NEAR(s.GovernmentBudget, gb, 1e-6);
    EXPECT_NEAR(s.StabilityBudget, 4 * 3.0 * 4 / 100 * (gb / 3), 1e-6);
    EXPECT_NEAR(s.IntelligenceAidBudget, gb * 3 * 0.04, 1e-6);
    EXPECT_NEAR(s.AmbitionBudget, (6.0 - 7 * 0.5) / 100 * gb, 1e-6);
    EXPECT_NEAR(s.IntelligenceBudget, (50.0 - 9) * gb / 200, 1e-6);
    EXPECT_NEAR(s.EspionageBudget, gb - 96000 - 72000 - 15000 - 123000, 1e-6);
    EXPECT_NEAR(Country(70).NuclearSpending, 3 * 50000 * 0.0027 * 4, 1e-9);
    EXPECT_NEAR(s.NuclearAidBudget, 50000 * 0.01 * 1.3 * 1.04, 1e-9);
    EXPECT_NEAR(s.MilitaryAidBudget, 24.0 / 3.01 / 100 * 50000, 1e-9);
    EXPECT_NEAR(s.EconomicAidBudget, 84000.0 * 2 / 3, 1e-9);
    EXPECT_NEAR(s.HumanitarianAidBudget, 84000.0 / 3, 1e-9);
    // Neither rich nor influential: everything but domestic intelligence is espionage.
    s = Strategy(71);
    EXPECT_EQ(s.StabilityBudget, 0.0);
    EXPECT_EQ(s.IntelligenceAidBudget, 0.0);
    EXPECT_EQ(s.AmbitionBudget, 0.0);
    EXPECT_EQ(s.EconomicAidBudget, 0.0);
    EXPECT_EQ(s.MilitaryAidBudget, 0.0);
    EXPECT_NEAR(s.EspionageBudget, gb - (50.0 - 9) * gb / 200, 1e-6);
    EXPECT_NEAR(GetWorld().MaxGovernmentBudget, gb, 1e-6);
}

TEST_F(YearEnd, TeamsFormAroundTheirLeaders)
{
    // Leaders need both influences at 5 or more; the followers' standings
    // are set apart (7) unless a case below needs them close.
    EachCountry([](int i, TCountryRecord& c, TCountryNumbers& n) {
        c.IdeologyStanding = 7;
        auto lead = [&](char ideo, int16_t standing, double ti, double mi) {
            n.Ideology = ideo, c.IdeologyStanding = standing, c.TotalInfluence = ti, c.MilitaryInfluence = mi;
        };
        if (i == 0) lead('J', 7, 40, 40);  // country 0 leads team 1
        if (i == 80) lead('C', 1, 20, 20); // taken over by 81 (same letter and standing, stronger)
        if (i == 81) lead('C', 1, 30, 10);
        if (i == 82) lead('D', 2, 15, 15);
        if (i == 84) lead('C', 1, 6, 6);   // 81's group exists and is stronger: a leader of its own
        if (i == 91) n.Ideology = 'K', c.IdeologyStanding = 1;
        if (i == 92) c.IdeologyStanding = 0, c.MilitaryInfluence = 6, c.TotalInfluence = 3;
        if (i == 93) c.IdeologyStanding = 0; // 'C', standing 0: 81 or 84
    });
    TWorldRecord w = GetWorld();
    w.DominantMilitaryGroup[0] = 82;
    PutWorldRecord(&w);
    Crt_Srand(777);
    int16_t r = RandomRange(1, 100);
    Crt_Srand(777);
    BuildTeamTables();
    w = GetWorld();
    EXPECT_EQ(Country(0).Bloc, 1);
    EXPECT_EQ(Country(81).Bloc, 2);
    EXPECT_EQ(Country(82).Bloc, 3 | 128);
    EXPECT_EQ(Country(84).Bloc, 4);
    EXPECT_EQ(Country(80).Bloc, 0);
    EXPECT_EQ(Country(91).Bloc, 0);
    EXPECT_EQ(Country(92).Bloc, 0);
    EXPECT_EQ(Country(93).Bloc, r < 30 * 100 / 36.0 ? 2 : r < 100 ? 4 : 0) << "draw " << r;
    EXPECT_EQ(Country(8).Bloc, 0);
    const int16_t leaders[5] = {0, 81, 82, 84, -1};
    for (int k = 0; k < 5; ++k) EXPECT_EQ(w.TeamLeaders[k], leaders[k]) << k;
    // Fifteenth largest influence: 40, 30, 20, 15, 6, then the 2.0 of the rest.
    EXPECT_EQ(w.LastMajorPowerInfluence, 2.0);
}

TEST_F(YearEnd, TwentyOneLeaderGroupsKeepTwentyEntriesAndFifteenLeaders)
{
    EachCountry([](int i, TCountryRecord& c, TCountryNumbers& n) {
        c.IdeologyStanding = 7;
        if (i >= 100 && i < 121) {
            // 21 groups: distinct standings, stronger the lower the number.
            c.IdeologyStanding = (int16_t)(i - 100 + 10);
            c.TotalInfluence = c.MilitaryInfluence = 90 - (i - 100);
            n.Ideology = 'A';
        }
    });
    BuildTeamTables();
    TWorldRecord w = GetWorld();
    for (int k = 0; k < 15; ++k) EXPECT_EQ(w.TeamLeaders[k], 100 + k);
    EXPECT_EQ(Country(119).Bloc, 20);
    EXPECT_EQ(Country(120).Bloc, 0); // the twenty-first cannot be recorded
    EXPECT_EQ(TeamLeaderOfTeam(20), -1);
}

// Team formation on a world where nobody is near anybody (standing 50),
// with the countries of one case placed in it.
struct TeamSide {
    int16_t country;
    double ti, mi;
    char ideo;
    int16_t standing;
    bool dominant;
};

void PlaceTeams(YearEnd* t, std::initializer_list<TeamSide> sides)
{
    t->EachCountry([&](int i, TCountryRecord& c, TCountryNumbers& n) {
        c.TotalInfluence = c.MilitaryInfluence = 2.0;
        c.IdeologyStanding = 50;
        c.Bloc = 0;
        n.Ideology = 'C';
        for (const TeamSide& s : sides)
            if (s.country == i) {
                c.TotalInfluence = s.ti, c.MilitaryInfluence = s.mi, n.Ideology = s.ideo,
                c.IdeologyStanding = s.standing;
            }
    });
    TWorldRecord w = GetWorld();
    for (int16_t& d : w.DominantMilitaryGroup) d = -1;
    int k = 0;
    for (const TeamSide& s : sides)
        if (s.dominant) w.DominantMilitaryGroup[k++] = s.country;
    PutWorldRecord(&w);
}

TEST_F(YearEnd, TeamRulesWorkedOutByHand)
{
    const struct {
        std::initializer_list<TeamSide> sides;
        int16_t country;
        uint8_t bloc;
        const char* why;
    } cases[] = {
        {{{20, 5, 5, 'A', 1, false}}, 20, 1, "both influences 5: a leader"},
        {{{20, 6, 4.5, 'A', 1, false}}, 20, 0, "military 4.5, total 6: leads none and joins none"},
        {{{20, 10, 10, 'A', 1, false}, {21, 20, 20, 'A', 1, false}}, 20, 0,
         "a stronger country of the same letter and standing takes the entry over"},
        {{{20, 10, 10, 'A', 1, false}, {21, 20, 20, 'A', 2, false}}, 20, 2, "another standing: an entry of its own"},
        {{{20, 10, 10, 'A', 1, false}, {21, 20, 20, 'A', 1, true}}, 21, 1 | 128,
         "the country taking an entry over brings its own dominance"},
        {{{20, 10, 10, 'L', 1, false}, {21, 2, 2, 'L', 1, false}}, 21, 0, "a small L stays out, even of an L's team"},
        {{{20, 10, 10, 'A', 1, false}, {21, 2, 2, 'A', 3, false}}, 21, 0, "standings 2 apart: no candidate"},
        {{{20, 10, 10, 'B', 1, false}, {21, 2, 2, 'B', 2, false}}, 21, 1,
         "a B joins a B leader a standing away, though B befriends nothing"},
        {{{20, 10, 10, 'A', 1, true}, {21, 2, 2, 'G', 0, false}}, 21, 1 | 128,
         "a G befriends A; the dominant leader's mark comes with the team"},
    };
    for (const auto& c : cases) {
        PlaceTeams(this, c.sides);
        BuildTeamTables();
        EXPECT_EQ(Country(c.country).Bloc, c.bloc) << c.why;
    }
}

TEST_F(YearEnd, ASmallCountryDrawsBetweenTwoCandidateTeams)
{
    // Leaders A (30) and J (10), both a standing from the small A: team 1 when
    // the draw is below 30 x 100 / 40 = 75, team 2 below 100, none at 100.
    const struct {
        int16_t draw;
        uint8_t bloc;
    } cases[] = {{74, 1}, {75, 2}, {99, 2}, {100, 0}};
    for (const auto& c : cases) {
        PlaceTeams(this, {{20, 30, 30, 'A', 1, false}, {21, 10, 10, 'J', 2, false}, {22, 2, 2, 'A', 1, false}});
        Crt_Srand(SeedWhere([&] { return RandomRange(1, 100) == c.draw; }));
        BuildTeamTables();
        EXPECT_EQ(Country(20).Bloc, 1);
        EXPECT_EQ(Country(21).Bloc, 2);
        EXPECT_EQ(Country(22).Bloc, c.bloc) << "draw " << c.draw;
    }
}

TEST_F(YearEnd, TheFifteenthLargestInfluenceBoundsTheMajorPowers)
{
    // Countries 100..114 hold 30 down to 16; the rest 2.
    EachCountry([](int i, TCountryRecord& c, TCountryNumbers&) {
        c.TotalInfluence = i >= 100 && i < 115 ? 130 - i : 2.0;
        c.IdeologyStanding = 50;
    });
    BuildTeamTables();
    EXPECT_EQ(GetWorld().LastMajorPowerInfluence, 16.0);
}

TEST_F(YearEnd, EachAidKindFromItsPoolIntoItsEntryUnderItsConditions)
{
    // Pools 10, 12, 14, 16, 18 millions (military, economic, humanitarian,
    // nuclear, intelligence) at a share of one half give 5, 6, 7, 8 and 9
    // millions against needs of 20 millions each.
    struct Case {
        int16_t recipientStanding, giverStanding;
        double ambition;
        int16_t giverLevel, recipientLevel;
        float peace;
        bool military, nuclear;
        const char* why;
    } cases[] = {
        {5, 5, 4.0, 5, 4, 3.0f, true, true, "every condition met"},
        {1, 3, 4.0, 5, 4, 3.0f, false, false, "standing 3 against 1: a difference of 2 gives no arms"},
        {4, 4, 4.0, 5, 4, 3.0f, true, false, "the giver's standing 4, below 5: no nuclear aid"},
        {5, 5, 4.0, 4, 3, 3.0f, true, false, "a giver at nuclear level 4: none"},
        {5, 5, 4.0, 5, 5, 3.0f, true, false, "the recipient as armed as the giver: none"},
        {5, 5, 3.9, 5, 4, 3.0f, true, false, "ambition 3.9 at peace 3: none"},
        {5, 5, 3.9, 5, 4, 2.0f, true, true, "ambition 3.9 at peace 2: given"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        TWorldRecord w;
        GetWorldRecord(&w);
        w.WorldPeaceLevel = c.peace;
        PutWorldRecord(&w);
        double pools[5] = {10e6, 12e6, 14e6, 16e6, 18e6};
        TCountryStrategy r{};
        r.MilitaryAidNeed = r.EconomicAidNeed = r.HumanitarianAidNeed = r.NuclearAidNeed = r.IntelligenceAidNeed = 20e6;
        TCountryAssets a{};
        GiveAid(pools, 0.5, &r, &a, 3, c.recipientStanding, c.giverStanding, c.ambition, c.giverLevel, c.recipientLevel);
        EXPECT_EQ(a.Aid[AID_MILITARY][3], c.military ? 5 : 0);
        EXPECT_EQ(a.Aid[AID_ECONOMIC][3], 6);
        EXPECT_EQ(a.Aid[AID_HUMANITARIAN][3], 7);
        EXPECT_EQ(a.Aid[AID_NUCLEAR][3], c.nuclear ? 8 : 0);
        EXPECT_EQ(a.Aid[AID_INTELLIGENCE][3], 9);
        EXPECT_EQ(pools[0], c.military ? 5e6 : 10e6);
        EXPECT_EQ(pools[4], 9e6);
        EXPECT_EQ(r.IntelligenceAidNeed, 11e6);
        EXPECT_EQ(r.NuclearAidNeed, c.nuclear ? 12e6 : 20e6);
    }
}

TEST(Aid, AmountTable)
{
    struct {
        double pool, need, share, amount;
    } cases[] = {
        {20e6, 10e6, 0.75, 5e6}, {20e6, 10e6, 0.25, 5e6}, {1.5e6, 3e6, 0.5, 1e6},
        {1e6, 5e6, 1.0, 0},      {1.5e6, 1e6, 0.5, 0},
        {2e6, 0.4e6, 0.5, 0}, // 1,000,000 exactly is not above it: the need is not above it either
    };
    for (auto& k : cases) EXPECT_EQ(AidAmount(k.pool, k.need, k.share), k.amount) << k.pool << " " << k.share;
}

TEST_F(YearEnd, MajorPowersHandOutAid)
{
    EachCountry([](int i, TCountryRecord& c, TCountryNumbers& n) {
        c.PerCapitaIncome = 15000; // too rich to receive
        if (i == 101) c.TotalInfluence = 20, c.PerCapitaIncome = 20000, c.Bloc = 1;
        if (i == 5) c.PerCapitaIncome = 1000, c.Bloc = 1, c.StrategicImportance = 100;
        if (i == 6) c.PerCapitaIncome = 1000, c.StrategicImportance = 300;
        if (i == 7) c.PerCapitaIncome = 1000, c.Bloc = 2, c.StrategicImportance = 100;
        if (i == 8) c.PerCapitaIncome = 1000, n.Owner = 9, c.StrategicImportance = 100;
    });
    TCountryStrategy s = Strategy(101);
    s.EconomicAidBudget = 100e6;
    SetStrategy(101, s);
    for (int i : {5, 6, 7, 8}) {
        s = Strategy(i);
        s.EconomicAidNeed = i == 5 ? 50e6 : 10e6;
        SetStrategy(i, s);
    }
    TCountryAssets a = Assets(9);
    a.Aid[AID_MILITARY][3] = 5; // 103 is below 2.5: its aid is withdrawn
    a.Aid[AID_ECONOMIC][1] = 3; // last year's from 101, redone
    SetAssets(9, a);
    TeamCalcs();
    // Pool A (75 %): 5 alone, share 1: 75e6 exceeds the need of 50e6 -> 25e6.
    // Pool B (25 %): 5 with 1/4: 6.25e6; 6 with 3/4 of 18.75e6 = 14.0625e6 -> the excess 4.0625e6.
    EXPECT_EQ(Assets(5).Aid[AID_ECONOMIC][1], 31);
    EXPECT_EQ(Assets(6).Aid[AID_ECONOMIC][1], 4);
    EXPECT_EQ(Assets(7).Aid[AID_ECONOMIC][1], 0);
    EXPECT_EQ(Assets(8).Aid[AID_ECONOMIC][1], 0);
    EXPECT_EQ(Assets(9).Aid[AID_ECONOMIC][1], 0);
    EXPECT_EQ(Assets(9).Aid[AID_MILITARY][3], 0);
    EXPECT_NEAR(Strategy(5).EconomicAidNeed, 50e6 - 25e6 - 6.25e6, 1e-3);
    EXPECT_NEAR(Strategy(6).EconomicAidNeed, 10e6 - 4.0625e6, 1e-3);
    EXPECT_NEAR(Strategy(101).EconomicAidBudget, 50e6 + 14.6875e6, 1e-3);
}

TEST_F(YearEnd, TheUSAidAllocationsAreRescaledToTheNewBudgets)
{
    // The U.S. (slot 0) keeps 10 % of each budget and rescales the player's
    // allocations to the other 90 %: an entry e becomes trunc(e x 1e6 /
    // total x budget / 1e6), total being the summary's figure the allocations
    // refer to. Military: 100e6 budget against a total of 50e6.
    const int16_t slot = MajorPowerSlot(US_COUNTRY);
    ASSERT_EQ(slot, 0);
    EachCountry([](int i, TCountryRecord& c, TCountryNumbers&) {
        if (i == US_COUNTRY) c.TotalInfluence = 20, c.Bloc = 2;
        if (i == 7) c.Bloc = 3;  // another team: left alone
        if (i == 8) c.Bloc = 2;  // the U.S. team
    });
    TCountryStrategy us = Strategy(US_COUNTRY);
    us.MilitaryAidBudget = 100e6;
    us.EconomicAidBudget = 40e6;
    SetStrategy(US_COUNTRY, us);
    CUR_USSummary->MilitaryAidTotal = 50e6;
    CUR_USSummary->EconomicAidTotal = 0; // no total: left as it is
    for (int i : {6, 7, 8}) {
        TCountryAssets a = Assets(i);
        a.Aid[AID_MILITARY][slot] = 10;
        a.Aid[AID_ECONOMIC][slot] = 5;
        SetAssets(i, a);
    }
    TeamCalcs();
    EXPECT_EQ(Assets(6).Aid[AID_MILITARY][slot], 18); // 10e6 / 50e6 x 90e6
    EXPECT_EQ(Assets(8).Aid[AID_MILITARY][slot], 18);
    EXPECT_EQ(Assets(7).Aid[AID_MILITARY][slot], 10);
    EXPECT_EQ(Assets(6).Aid[AID_ECONOMIC][slot], 5);
    us = Strategy(US_COUNTRY);
    EXPECT_DOUBLE_EQ(us.MilitaryAidBudget, 10e6);    // the 10 % kept
    EXPECT_DOUBLE_EQ(us.EconomicAidBudget, 4e6);
    EXPECT_DOUBLE_EQ(CUR_USSummary->MilitaryAidTotal, 100e6); // the kept 10 % x 10
    EXPECT_DOUBLE_EQ(CUR_USSummary->EconomicAidTotal, 40e6);
    EXPECT_DOUBLE_EQ(CUR_USSummary->MilitaryAidBudget, 10e6);
}

TEST_F(YearEnd, InADataPreparationRunTheUSHandsOutAidOnce)
{
    // The U.S. keeps 10 % of its 100e6 economic budget and spreads the 90e6
    // like any power: pool A 67.5e6 to 6 (its only poor team-mate, both in
    // no team): x = 67.5e6 reaches the need of 50e6, so 17.5e6; pool B
    // 22.5e6 below the need left (32.5e6): all of it. The budget is what is
    // left (50e6 + 0) plus the 10e6 kept.
    EachCountry([](int i, TCountryRecord& c, TCountryNumbers&) {
        c.PerCapitaIncome = 15000;
        if (i == US_COUNTRY) c.TotalInfluence = 20, c.PerCapitaIncome = 40000;
        if (i == 6) c.PerCapitaIncome = 1000, c.StrategicImportance = 100;
    });
    TCountryStrategy us = Strategy(US_COUNTRY);
    us.EconomicAidBudget = 100e6;
    SetStrategy(US_COUNTRY, us);
    TCountryStrategy r = Strategy(6);
    r.EconomicAidNeed = 50e6;
    SetStrategy(6, r);
    ::setenv("FIRSTCALCS", "1", 1);
    TeamCalcs();
    ::unsetenv("FIRSTCALCS");
    EXPECT_EQ(Assets(6).Aid[AID_ECONOMIC][0], 39); // trunc(17.5 + 22.5)
    EXPECT_DOUBLE_EQ(Strategy(US_COUNTRY).EconomicAidBudget, 60e6);
    EXPECT_DOUBLE_EQ(CUR_USSummary->EconomicAidTotal, 100e6);
    EXPECT_DOUBLE_EQ(CUR_USSummary->EconomicAidBudget, 60e6);
    EXPECT_EQ(USAidFirstRun, 0);
}

TEST_F(YearEnd, WhoReceivesAPowersAid)
{
    // Power 101 (slot 1, income 20,000, standing 1) hands its 100e6 of
    // military aid to the countries poorer than half its income that are
    // not hostile to it; a need of 10e6 each.
    const struct {
        double powerInfluence;
        double income;
        int16_t standing;
        bool receives;
        const char* why;
    } cases[] = {
        {20, 9999, 1, true, "below 10,000"},
        {20, 11000, 1, false, "11,000 is above half of 20,000"},
        {20, 1000, 5, true, "the giver's standing 1 is below the recipient's 5 + 2"},
        {2.2, 1000, 1, false, "a power below 2.5 withdraws"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.why);
        EachCountry([&](int i, TCountryRecord& r, TCountryNumbers&) {
            r.PerCapitaIncome = 15000;
            r.IdeologyStanding = 1;
            if (i == 101) r.TotalInfluence = c.powerInfluence, r.PerCapitaIncome = 20000;
            if (i == 6) r.PerCapitaIncome = c.income, r.StrategicImportance = 100, r.IdeologyStanding = c.standing;
        });
        TCountryStrategy p = Strategy(101);
        p.MilitaryAidBudget = 100e6;
        SetStrategy(101, p);
        TCountryStrategy r = Strategy(6);
        r.MilitaryAidNeed = 10e6;
        SetStrategy(6, r);
        TCountryAssets a = Assets(6);
        a.Aid[AID_MILITARY][1] = 0;
        SetAssets(6, a);
        TeamCalcs();
        // Pool A of 75e6 to 6 alone: 75e6 reaches 10e6, so 65e6; the need is
        // then below 0, and pool B gives nothing.
        EXPECT_EQ(Assets(6).Aid[AID_MILITARY][1], c.receives ? 65 : 0);
    }
}

TEST_F(YearEnd, EspionageIsSpreadByStrategicImportance)
{
    EachCountry([](int i, TCountryRecord& c, TCountryNumbers&) {
        c.StrategicImportance = i == 6 ? 30.0f : 10.0f;
        if (i == 102) c.Bloc = 1;
        if (i == 5) c.Bloc = 2;
        if (i == 6) c.Bloc = 7; // a team above 4 is a rival too
    });
    TCountryStrategy s = Strategy(101); // no team: everything spread over the others
    s.EspionageBudget = 1750e6;
    SetStrategy(101, s);
    s = Strategy(102);
    s.EspionageBudget = 2e9;
    SetStrategy(102, s);
    s = Strategy(4);
    s.GovernmentBudget = 7e6;
    SetStrategy(4, s);
    EspionageCalcs();
    // 101: k = 1750e6 / (1760 - 10) = 1e6 per point of importance.
    EXPECT_EQ(Assets(8).EspionageSpent[1], 10);
    EXPECT_EQ(Assets(6).EspionageSpent[1], 30);
    EXPECT_EQ(Assets(101).EspionageSpent[1], 0);
    EXPECT_EQ(Strategy(101).EspionageBudget, 0.0);
    // 102: half (1e9) over the rivals 5 and 6 (10 + 30), half over everyone (1e9 / 1750 a point).
    EXPECT_EQ(Assets(5).EspionageSpent[2], 250 + 5);
    EXPECT_EQ(Assets(6).EspionageSpent[2], 750 + 17);
    EXPECT_EQ(Assets(8).EspionageSpent[2], 5);
    EXPECT_EQ(Region(0).MaxGovernmentBudget, 7e6);
    EXPECT_EQ(Region(0).MaxIntelligence, 1.0); // 100 dollars against millions of spying
}

TEST_F(YearEnd, TheStrongestIntelligenceNetOfSpying)
{
    // No power has an espionage budget: each net is the country's own
    // intelligence budget (at least 1). Region 0 (0..9) and the world keep
    // the largest: the region starts again from 0, the world keeps what it
    // held. Over a whole year end the economy totals, which run before,
    // have set the world's figure to 0 first.
    const struct {
        const char* what;
        double kept;
        bool totalsFirst;
        double world;
    } cases[] = {
        {"last year's 8e6 stays above this year's 7e6", 8e6, false, 8e6},
        {"last year's 5e6 is raised to 7e6", 5e6, false, 7e6},
        {"after the economy totals 8e6 falls to 7e6", 8e6, true, 7e6},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        for (int i : {4, 33}) {
            TCountryStrategy st = Strategy(i);
            st.IntelligenceBudget = i == 4 ? 7e6 : 9e6;
            SetStrategy(i, st);
        }
        TCountryAssets a = Assets(33);
        a.EspionageSpent[5] = 3; // 9e6 - 3e6
        SetAssets(33, a);
        TRegionRecord g = Region(0);
        g.MaxIntelligence = c.kept;
        SetRegion(0, g);
        TWorldRecord w = GetWorld();
        w.MaxIntelligence = c.kept;
        PutWorldRecord(&w);
        if (c.totalsFirst) WorldEconomyTotals();
        EspionageCalcs();
        EXPECT_EQ(Region(0).MaxIntelligence, 7e6);
        EXPECT_EQ(Region(3).MaxIntelligence, 6e6);
        EXPECT_EQ(GetWorld().MaxIntelligence, c.world);
    }
}

TEST_F(YearEnd, TradeStatusFromTeamsInADataPreparationRun)
{
    // Major power 101 (slot 1) in team 2: most favoured for its team (129
    // masks to 1, 130 to 2), restricted between teams, regulated otherwise.
    EachCountry([](int i, TCountryRecord& c, TCountryNumbers&) {
        c.Bloc = i == 101 ? 2 : i == 5 ? 2 : i == 6 ? 3 : i == 8 ? 130 : 0;
    });
    ResetTradeStatus();
    const struct {
        int16_t country;
        uint8_t status;
    } cases[] = {{5, 4}, {6, 2}, {7, 3}, {8, 4}};
    for (const auto& c : cases) EXPECT_EQ(More(c.country).TradeStatus[1], c.status) << c.country;
    EXPECT_EQ(More(7).TradeStatus[2], 4) << "102 and 7 both in no team";
}

TEST_F(YearEnd, USEspionageOrdersAreScaledUnlessPreparingData)
{
    for (int first = 0; first < 2; ++first) {
        SCOPED_TRACE(first);
        if (first) ::setenv("FIRSTCALCS", "1", 1);
        for (int i : {5, 6, 7}) {
            TCountryAssets a = Assets(i);
            a.EspionageSpent[0] = (int16_t)(i == 5 ? 20 : i == 6 ? 60 : 0);
            SetAssets(i, a);
        }
        EachCountry([](int, TCountryRecord& c, TCountryNumbers&) { c.StrategicImportance = 10.0f; });
        TCountryStrategy s = Strategy(US_COUNTRY);
        s.EspionageBudget = 40e6;
        SetStrategy(US_COUNTRY, s);
        EspionageCalcs();
        if (!first) {
            EXPECT_EQ(Assets(5).EspionageSpent[0], 10);
            EXPECT_EQ(Assets(6).EspionageSpent[0], 30);
            EXPECT_EQ(Assets(7).EspionageSpent[0], 0);
        } else {
            // Spread like a computer power's: 40e6 / 1730 a point, 0 after truncation, added.
            EXPECT_EQ(Assets(5).EspionageSpent[0], 20);
            EXPECT_EQ(Assets(7).EspionageSpent[0], 0);
            EXPECT_NEAR(Strategy(US_COUNTRY).EspionageBudget, 0.0, 1e-3);
        }
    }
}

TEST_F(YearEnd, ThreatAnxieties)
{
    EachCountry([](int i, TCountryRecord& c, TCountryNumbers& n) {
        if (i == 5) n.Ambition = 1.0f;             // in no team
        if (i == 6) n.Ambition = 0.5f;             // no team, a nuclear neighbour
        if (i == 7) c.NuclearWeaponsLevel = 2;
        if (i == 8) c.Bloc = 1, n.Warheads = 0;    // leads team 1, no warheads of its own
        if (i == 9) c.Bloc = 2, n.Warheads = 1;    // leads team 2
        if (i == 3) n.PopulationGrowth = 0.0115f;
    });
    std::vector<uint8_t> contig(NUM_COUNTRIES * NEIGHBOUR_LIST_BYTES);
    TNeighbourList nl{};
    nl.Count = 1;
    nl.Countries[0] = 7;
    EncodeNeighbourList(&nl, &contig[6 * NEIGHBOUR_LIST_BYTES]);
    WriteFile("contig.fil", contig);
    TWorldRecord w = GetWorld();
    w.TeamLeaders[0] = 8;
    w.TeamLeaders[1] = 9;
    PutWorldRecord(&w);
    Threat_Anxiety_Calcs();
    const double F3 = (4.0 / 3 + 3.0) * 0.25;
    EXPECT_NEAR(Strategy(5).NuclearThreatAnxiety, 4 * 4 * 2.0 * 1 * 7 / 7.0 * F3, 1e-9);
    EXPECT_NEAR(Strategy(6).NuclearThreatAnxiety, 4 * 4 * 2.0 * 0.5 * 7 / 7.0 * F3 * 3, 1e-9);
    EXPECT_EQ(Strategy(8).NuclearThreatAnxiety, 75.0); // others 1 / (own 0 + 1) x 75
    EXPECT_EQ(Strategy(9).NuclearThreatAnxiety, 0.0);
    // Region 0 (countries 0..9) holds 20 points of military influence.
    EXPECT_NEAR(Strategy(5).MilitaryThreatAnxiety, (100 - 2.0 / 20 * 100) / 3 * 11.0 / 10 * F3, 1e-9);
    EXPECT_NEAR(Strategy(4).PoliticalThreatAnxiety, 3 * (0.5 / 0.5) * 1.5 * 4 * 2.25 * F3, 1e-9);
    EXPECT_NEAR(Strategy(3).SocialThreatAnxiety, 0.0115 / 0.023 * 2 * 10.0 * 3 * (0.03 / 0.02), 1e-4);
    // Nobody is richer than 0 per head: no economic aid need, no economic anxiety.
    EXPECT_EQ(Strategy(4).EconomicThreatAnxiety, 0.0);
    EXPECT_EQ(Strategy(5).NuclearAidNeed, 0.0); // Ambition exactly 1
}

void PutRegion(int r, const TRegionRecord& g)
{
    uint8_t b[REGION_REC_BYTES];
    ASSERT_NE(ReadDataRecord(REGION_FILE, b, r), nullptr);
    EncodeRegionRecord(&g, b);
    ASSERT_EQ(WriteDataRecord(REGION_FILE, b, r), DATA_OK);
}

// A world for the anxieties: peace 3 (F = (4 / 3 + 3) x 0.25), the world's
// maxima round, every country a J (ranked first) of influence 2, region 0
// (0..9) and region 1 (10..29 and 5 as a member) with maxima of their own.
void AnxietyWorld(YearEnd* t)
{
    RegionOneOfTwenty(t);
    TWorldRecord w = GetWorld();
    w.WorldPeaceLevel = 3;
    w.MaxPerCapitaIncome = 20000;
    w.MaxGNPGrowth = 0.1;
    w.MaxNuclearSpending = 1e6;
    w.MaxMilitarySpending = 2e6;
    w.MaxGovernmentBudget = 3e6;
    w.WorldGNP = 174000;
    std::memcpy(w.IdeologyRanking, "JABCDEFGHKLM", 12);
    PutWorldRecord(&w);
    TRegionRecord g{};
    g.MaxPerCapitaIncome = 10000, g.MaxGNPGrowth = 0.05, g.MaxNuclearSpending = 2e5, g.MaxMilitarySpending = 4e5;
    g.MaxGovernmentBudget = 6e5;
    PutRegion(0, g);
    TRegionRecord g1{};
    g1.MaxPerCapitaIncome = 12000;
    PutRegion(1, g1);
    t->EachCountry([](int, TCountryRecord&, TCountryNumbers& n) { n.Ideology = 'J'; });
}

TEST_F(YearEnd, AnxietiesAndAidNeedsWorkedOutByHand)
{
    AnxietyWorld(this);
    const double F = (4.0 / 3 + 3.0) * 0.25;
    // The model country: ambition 0.5, peace 6, nuclear level 5, LER 0.5,
    // police 2, income 5000 a head, growth 2 %, population growth 0.23 %,
    // nuclear influence 3, military spending 1e5, government budget 1e5.
    auto model = [](TCountryRecord& c, TCountryNumbers& n) {
        n.Ambition = 0.5f, c.PeaceLevel = 6, c.NuclearWeaponsLevel = 5, c.LER = 0.5, n.PoliceLevel = 2;
        c.PerCapitaIncome = 5000, n.GNPGrowth = 0.02f, n.PopulationGrowth = 0.0023f, c.NuclearInfluence = 3;
        c.MilitarySpending = 1e5;
    };
    EachCountry([&](int i, TCountryRecord& c, TCountryNumbers& n) {
        if ((i >= 5 && i <= 8) || (i >= 11 && i <= 16)) model(c, n);
        if (i == 6) n.Ambition = 1.0f;
        if (i == 8) c.EconomicInfluence = 4.5;
        if (i == 11) c.PerCapitaIncome = 20000, n.GNPGrowth = 0;
        if (i == 12) c.PerCapitaIncome = 0, n.GNPGrowth = 0.1f;
        if (i == 13) n.GNPGrowth = 0.006f;
        if (i == 14) n.GNPGrowth = 0.005f;
        if (i == 15) c.PerCapitaIncome = 10200;
        if (i == 16) c.PerCapitaIncome = 11000;
        if (i == 60) c.NuclearWeaponsLevel = 2;
        if (i == 129) c.MilitaryInfluence = 9;
        if (i == 100) n.Ideology = 'A'; // ranked second
    });
    for (int i = 5; i <= 16; ++i) {
        TCountryStrategy st = Strategy(i);
        st.GovernmentBudget = 1e5;
        SetStrategy(i, st);
    }
    std::vector<uint8_t> contig(NUM_COUNTRIES * NEIGHBOUR_LIST_BYTES);
    TNeighbourList nl{};
    nl.Count = 1;
    nl.Countries[0] = 60;
    EncodeNeighbourList(&nl, &contig[7 * NEIGHBOUR_LIST_BYTES]);
    WriteFile("contig.fil", contig);
    Threat_Anxiety_Calcs();
    TCountryStrategy s = Strategy(5);
    // No team: (7 - 6) x (7 - 3) x 2 x 0.5 x (7 - 5) / 7 x F.
    const double nta = 1 * 4 * 2.0 * 0.5 * 2 / 7.0 * F;
    EXPECT_NEAR(s.NuclearThreatAnxiety, nta, 1e-9);
    // Region 0 (its core region) holds 10 x 2: (100 - 2 / 20 x 100) / 6 x 10.5 / 10 x F.
    const double mta = (100 - 10.0) / 6 * 10.5 / 10 * F;
    EXPECT_NEAR(s.MilitaryThreatAnxiety, mta, 1e-9);
    // 0.5 x (0.5 / 0.5) x (0.5 x 3) x (7 - 6) x 2.25 x F.
    const double pta = 0.5 * 1 * 1.5 * 1 * 2.25 * F;
    EXPECT_NEAR(s.PoliticalThreatAnxiety, pta, 1e-9);
    // Economic influence 2: region weight 1 - 0.35 = 0.65, world 0.35; the
    // regional maxima are the larger of regions 0 and 1: 12,000 and 0.05.
    // Income reference 0.35 x 20,000 + 0.65 x 12,000 = 14,800; growth 0.35 x
    // 0.1 + 0.65 x 0.05 = 0.0675.
    const double eta = ((1 - 5000 / 14800.0) + (1 - 0.02f / 0.0675)) * 0.5 * 100;
    EXPECT_NEAR(s.EconomicThreatAnxiety, eta, 1e-4);
    // 0.0023 / 0.023 x 2 x 10 x 0.5 x (0.03 / 0.02).
    EXPECT_NEAR(s.SocialThreatAnxiety, 1.5, 1e-4);
    // Nuclear influence 3: weights 0.475 and 0.525; reference 0.525 x 1e6 +
    // 0.475 x 2e5 = 620,000; no nuclear spending.
    EXPECT_NEAR(s.NuclearAidNeed, 620000.0 * 100 / 6.5 * nta / 100, 1e-3);
    // Military 2: 0.35 x 2e6 + 0.65 x 4e5 = 960,000 against 1e5 spent.
    EXPECT_NEAR(s.MilitaryAidNeed, ((960000.0 - 1e5) / 6 / 6.5 + 0.5 * 100 * 1) * mta / 100, 1e-6);
    // Total 2: 0.35 x 3e6 + 0.65 x 6e5 = 1.44e6 against a budget of 1e5.
    EXPECT_NEAR(s.IntelligenceAidNeed, (1.44e6 - 1e5) / 6.5 * pta / 100, 1e-6);
    // Half of 21,000 is above 5000: (14,800 - 5000) x 1e7 x eta / 100 =
    // 6.7e10, at most the world's GNP in dollars, 1.74e10.
    EXPECT_DOUBLE_EQ(s.EconomicAidNeed, 174000.0 * 100000);
    // Every country of influence 2 a J (ranked first, 2 / 1) but 100, an A
    // (second, 2 / 2): s = 2 x 100 / (173 x 2 + 1); weights 1 - 0.175 s and
    // 0.175 s; reference (1 - 0.175 s) x 12,000 + 0.175 s x 3000.
    const double sh = 2 * 100 / 347.0, wr = 1 - 0.175 * sh;
    EXPECT_NEAR(s.HumanitarianAidNeed, (wr * 12000 + (1 - wr) * 3000 - 5000) * 1e7 * 1.5 / 100, 1e3);

    EXPECT_EQ(Strategy(6).NuclearAidNeed, 0.0) << "ambition exactly 1";
    EXPECT_NEAR(Strategy(7).NuclearThreatAnxiety, nta * 3, 1e-9) << "a neighbour at nuclear level 2";
    // Economic influence 4.5: 1 - 0.175 x 4.5 = 0.2125 (above 0.2); region
    // 0 alone: 0.7875 x 20,000 + 0.2125 x 10,000 = 17,875; 0.7875 x 0.1 +
    // 0.2125 x 0.05 = 0.089375.
    EXPECT_NEAR(Strategy(8).EconomicThreatAnxiety, ((1 - 5000 / 17875.0) + (1 - 0.02f / 0.089375)) * 50, 1e-4);
    // Region 1 alone (no growth there): income reference 14,800, growth 0.035.
    EXPECT_NEAR(Strategy(11).EconomicThreatAnxiety, 50, 1e-9) << "richer than the reference: 0 + 1";
    EXPECT_NEAR(Strategy(12).EconomicThreatAnxiety, 50, 1e-9) << "faster than the reference: 1 + 0";
    EXPECT_NEAR(Strategy(13).SocialThreatAnxiety, 0.1 * 2 * 10 * 0.5 * (0.03 / 0.006), 1e-4);
    EXPECT_NEAR(Strategy(14).SocialThreatAnxiety, 0.1 * 2 * 0.5 * 6, 1e-4) << "growth 0.5 % is not above it";
    EXPECT_GT(Strategy(15).EconomicAidNeed, 0.0) << "10,200 below 10,500";
    EXPECT_EQ(Strategy(16).EconomicAidNeed, 0.0) << "11,000 above 10,500";
    // Russia counts a third of its military influence 9, in its region's
    // total too: 9 x 2 + 3 = 21; ambition 3, peace 3.
    EXPECT_NEAR(Strategy(129).MilitaryThreatAnxiety, (100 - 3 / 21.0 * 100) / 3 * 13 / 10 * F, 1e-9);

    // At world peace 0: the military anxiety takes 1.75 for F, the nuclear
    // one is 100.
    TWorldRecord w = GetWorld();
    w.WorldPeaceLevel = 0;
    PutWorldRecord(&w);
    Threat_Anxiety_Calcs();
    EXPECT_NEAR(Strategy(5).MilitaryThreatAnxiety, (100 - 10.0) / 6 * 10.5 / 10 * 1.75, 1e-9);
    EXPECT_EQ(Strategy(5).NuclearThreatAnxiety, 100.0);
}

TEST_F(YearEnd, TeamLeadersHostileLeadersAndTheWatchList)
{
    AnxietyWorld(this);
    TWorldRecord w = GetWorld();
    w.TeamLeaders[0] = 30;
    w.TeamLeaders[1] = 31;
    PutWorldRecord(&w);
    const double F = (4.0 / 3 + 3.0) * 0.25;
    EachCountry([](int i, TCountryRecord& c, TCountryNumbers& n) {
        // Team 1: 10 (first met) and its leader 30, a warhead each; team 2: 31
        // alone with 3.
        if (i == 10) c.Bloc = 1, n.Warheads = 1, n.Ambition = 0.5f, c.PeaceLevel = 6, c.NuclearWeaponsLevel = 5;
        if (i == 30) c.Bloc = 1, n.Warheads = 1, c.MilitaryInfluence = 10;
        if (i == 31) c.Bloc = 2, n.Warheads = 3;
        // Hostile to the U.S. (an A): B and D.
        if (i == 40) n.Ideology = 'B', c.MilitaryInfluence = 30, c.NuclearInfluence = 5, c.NuclearWeaponsLevel = 1;
        if (i == 41) n.Ideology = 'B', c.MilitaryInfluence = 20, c.NuclearInfluence = 4, c.NuclearWeaponsLevel = 2,
                     c.EconomicInfluence = 3;
        if (i == 42) n.Ideology = 'D', c.MilitaryInfluence = 10, c.NuclearInfluence = 3, c.NuclearWeaponsLevel = 3;
        if (i == 43) c.MilitaryInfluence = 50; // a J, friendly to the U.S.
        if (i == US_COUNTRY) n.Ideology = 'A';
        // Candidates for the watch list: ambition above 4.5, ethic below 2,
        // influence below 3.
        const double ti[] = {2.5, 2.0, 1.5, 1.0, 0.5, 2.0};
        if (i >= 50 && i <= 55) n.Ambition = 4.6f, n.Ethic = 1.5f, c.TotalInfluence = ti[i - 50];
        if (i == 56) n.Ambition = 4.5f, n.Ethic = 1.5f, c.TotalInfluence = 2.8;
        if (i == 57) n.Ambition = 5.0f, n.Ethic = 2.0f, c.TotalInfluence = 2.9;
        if (i == 58) n.Ambition = 5.0f, n.Ethic = 1.5f, c.TotalInfluence = 3.0;
    });
    for (int i : {40, 41}) {
        TCountryStrategy st = Strategy(i);
        st.IntelligenceBudget = 1e6;
        SetStrategy(i, st);
    }
    Threat_Anxiety_Calcs();
    // Year end: a leader's others over its own plus one: 30: 3 / (2 + 1) x
    // 75; 31: 2 / (3 + 1) x 75.
    EXPECT_NEAR(Strategy(30).NuclearThreatAnxiety, 75, 1e-9);
    EXPECT_NEAR(Strategy(31).NuclearThreatAnxiety, 37.5, 1e-9);
    // A leader's military: (100 - 10) / (7 - 3) x (7 - 3) + 10 / 5.
    EXPECT_NEAR(Strategy(30).MilitaryThreatAnxiety, 92, 1e-9);
    // A member: 0.5 x (7 - 3) x (7 - 5) x (7 - 6) x F.
    EXPECT_NEAR(Strategy(10).NuclearThreatAnxiety, 0.5 * 4 * 2 * 1 * F, 1e-9);
    // One country after an action: its own over the others plus one.
    Calc_Threat_Anxieties(30, 3);
    EXPECT_NEAR(Strategy(30).NuclearThreatAnxiety, 2 / 4.0 * 75, 1e-9);
    w = GetWorld();
    EXPECT_EQ(w.HostileMilitaryLeader, 40);
    EXPECT_EQ(w.HostileNuclearLeader, 41) << "40 has more, but is below level 2";
    EXPECT_EQ(w.HostileEconomicLeader, 41);
    EXPECT_EQ(w.HostileIntelligenceLeader, 40) << "41's equal budget does not pass it";
    // 55 (2.0) passes 52 (1.5) but not 51 (2.0); 54 drops out.
    const int16_t watch[5] = {50, 51, 55, 52, 53};
    for (int k = 0; k < 5; ++k) EXPECT_EQ(w.TerroristWatchList[k], watch[k]) << k;
    // 30 named leader of team 2 as well counts neither of its teams among
    // the others: 0 / (2 + 1) x 75.
    w.TeamLeaders[1] = 30;
    PutWorldRecord(&w);
    Threat_Anxiety_Calcs();
    EXPECT_EQ(Strategy(30).NuclearThreatAnxiety, 0.0);
}

// The U.S. is left out of both lists, even as the likeliest terrorist:
// ambition 5 above 4.5, ethic 1.5 below 2, influence 2.9 below 3 and above
// country 50's 1.0, which alone is listed.
TEST_F(YearEnd, TheUSIsNeverOnItsOwnWatchList)
{
    AnxietyWorld(this);
    EachCountry([](int i, TCountryRecord& c, TCountryNumbers& n) {
        if (i == US_COUNTRY) n.Ambition = 5.0f, n.Ethic = 1.5f, c.TotalInfluence = 2.9;
        if (i == 50) n.Ambition = 4.6f, n.Ethic = 1.5f, c.TotalInfluence = 1.0;
    });
    Threat_Anxiety_Calcs();
    const TWorldRecord w = GetWorld();
    const int16_t watch[5] = {50, -1, -1, -1, -1};
    for (int k = 0; k < 5; ++k) EXPECT_EQ(w.TerroristWatchList[k], watch[k]) << k;
    for (int16_t leader : {w.HostileMilitaryLeader, w.HostileNuclearLeader, w.HostileEconomicLeader,
                           w.HostileIntelligenceLeader})
        EXPECT_NE(leader, US_COUNTRY);
}

TEST_F(YearEnd, OneCountrysEconomicAnxietyIsNotCappedAtAHundred)
{
    // After an action the economic terms are not floored and only a negative
    // sum becomes 0: a shrinking economy of no income in region 1 (growth
    // reference 0.35 x 0.1 + 0.65 x 0 = 0.035) gives (1 + (1 + 0.1 / 0.035)) x 50.
    AnxietyWorld(this);
    EachCountry([](int i, TCountryRecord& c, TCountryNumbers& n) {
        if (i == 17) c.PerCapitaIncome = 0, n.GNPGrowth = -0.1f;
    });
    Calc_Threat_Anxieties(17, 1);
    EXPECT_NEAR(Strategy(17).EconomicThreatAnxiety, (1 + (1 + 0.1f / 0.035)) * 50, 1e-4);
}

TEST_F(YearEnd, OneCountryWithoutARegionKeepsItsAnxieties)
{
    // A region of -1 (a country that is no core member of any region) or
    // past the last has no record to weigh by: the anxieties stay as they
    // stand and the game goes on. Region 1 works them out as above:
    // (1 + (1 + 0.1 / 0.035)) x 50.
    AnxietyWorld(this);
    EachCountry([](int i, TCountryRecord& c, TCountryNumbers& n) {
        if (i == 17) c.PerCapitaIncome = 0, n.GNPGrowth = -0.1f;
    });
    const struct {
        int16_t region;
        double economic;
    } cases[] = {{NUM_REGIONS, 44}, {-1, 44}, {1, (1 + (1 + 0.1f / 0.035)) * 50}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.region);
        TCountryStrategy st = Strategy(17);
        st.EconomicThreatAnxiety = 44;
        SetStrategy(17, st);
        Calc_Threat_Anxieties(17, c.region);
        EXPECT_NEAR(Strategy(17).EconomicThreatAnxiety, c.economic, 1e-4);
    }
}

TEST_F(YearEnd, WholeYearEndOnTheFixtureKeepsFiguresInRange)
{
    // eoycalc.txt: 17 lines.
    std::string lines;
    for (int i = 1; i <= 17; ++i) lines += "line " + std::to_string(i) + "\r\n";
    WriteFile("eoycalc.txt", std::vector<uint8_t>(lines.begin(), lines.end()));
    SIM_TranscriptOn = 1;
    SIM_Transcript.clear();
    EndOfYearCalcs();
    SIM_TranscriptOn = 0;
    // Lines 9 and 15 only in a data-preparation run; no carriage return kept.
    EXPECT_EQ(SIM_Transcript.find("line 9\n"), std::string::npos);
    EXPECT_EQ(SIM_Transcript.find("line 15\n"), std::string::npos);
    EXPECT_NE(SIM_Transcript.find("year end: line 17\n"), std::string::npos);
    EXPECT_EQ(SIM_Transcript.find('\r'), std::string::npos);
    bool us = false;
    for (int16_t p : GetWorld().MajorPowers) us = us || p == US_COUNTRY;
    EXPECT_TRUE(us);
    for (int i = 0; i < NUM_COUNTRIES; ++i) {
        TCountryRecord c = Country(i);
        TCountryStrategy s = Strategy(i);
        EXPECT_TRUE(c.TotalInfluence >= 0 && c.TotalInfluence <= 100) << i;
        EXPECT_TRUE(std::isfinite(c.StrategicImportance) && std::isfinite(s.EspionageBudget)) << i;
        EXPECT_TRUE(s.NuclearThreatAnxiety >= 0 && s.NuclearThreatAnxiety <= 100) << i;
    }
}
} // namespace
