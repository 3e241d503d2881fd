// The traitor-target filter: the statistics it compares, its band and
// equality tests, the passes that relax the revealed clues until enough
// candidates show, and a case whose target was found.
#include "map_world_fixture.h"
#include "sectors/mapfilter.h"
#include "shell/vrellstate.h"
#include "sim/QSTUFF.h"
#include "sim/simservices.h"

namespace {

TEST(FilterStatistics, BandsAndEqualities)
{
    struct Case {
        int k;
        double v, t;
        bool passes;
    };
    const Case cases[] = {
        {5, 80, 100, true},      {5, 79.9, 100, false},  {5, 120, 100, true},   {5, 120.1, 100, false},
        {0, 0.75, 1, true},      {0, 0.74, 1, false},    {0, 1.75, 1, true},    {0, 1.76, 1, false},
        {8, 'A', 'A', true},     {8, 'B', 'A', false},   {15, 3, 3, true},      {15, 4, 3, false},
        {2, 1e9, 0, true}, // never revealed: always passes
        // A negative target: the band -0.012 .. -0.008 holds the target itself.
        {7, -0.01, -0.01, true}, {7, -0.009, -0.01, true}, {7, -0.013, -0.01, false}, {7, 0.01, -0.01, false},
        {7, 0, 0, true},
        // Only ideology and nuclear tech ask for equality; their neighbours
        // and literacy take a value within the band that is not the target's.
        {15, 4, 5, false},       {14, 4, 5, true},       {16, 4, 5, true},      {7, 66, 65, true},
        {9, 66, 65, true},       {3, 1e9, 0, false},     {3, 9, 10, true},
    };
    for (const Case& c : cases) EXPECT_EQ(FilterStatisticPasses(c.k, c.v, c.t), c.passes) << c.k << " " << c.v << " " << c.t;
}

class TargetFilter : public MapWorldTest {
protected:
    std::vector<uint8_t> countries_, numbers_, strategies_, cia_;
    TFilterData Data()
    {
        countries_ = ReadBytes("country.run");
        numbers_ = ReadBytes("numbers.fil");
        strategies_ = ReadBytes("strategy.run");
        cia_ = ReadBytes("CIADATA.FIL");
        return {countries_.data(), numbers_.data(), strategies_.data(), &cia_};
    }
    void TearDown() override
    {
        VRELL_CaseListHead = nullptr;
        VRELL_State.NextCaseId = 0;
        QSTUFF_QueueCount = 0;
        MapWorldTest::TearDown();
    }
};

TEST_F(TargetFilter, TheStatisticsAreReadFromTheirFields)
{
    EditCountries([](int c, TCountryRecord& r) {
        r.GNP = 1000 + c;
        r.StrategicImportance = float(c) / 2;
        r.NuclearWeaponsLevel = int16_t(c % 7);
    });
    EditNumbers([](int c, TCountryNumbers& n) {
        n.Ideology = char('A' + c % 12);
        n.GNPGrowth = float(c) / 100;
    });
    EditStrategies([](int c, TCountryStrategy& s) { s.SocialThreatAnxiety = c; s.NuclearThreatAnxiety = 2 * c; });
    const TFilterData d = Data();
    EXPECT_EQ(FilterStatistic(d, 5, 10), 1010);
    EXPECT_EQ(FilterStatistic(d, 13, 10), 5);
    EXPECT_EQ(FilterStatistic(d, 15, 10), 3);
    EXPECT_EQ(FilterStatistic(d, 8, 10), 'A' + 10);
    EXPECT_FLOAT_EQ(float(FilterStatistic(d, 7, 10)), 0.1f);
    EXPECT_EQ(FilterStatistic(d, 17, 10), 10); // social threat anxiety
    EXPECT_EQ(FilterStatistic(d, 21, 10), 20); // nuclear threat anxiety
    EXPECT_EQ(FilterStatistic(d, 3, 10), 10);  // literacy (the fixture's CIADATA: c % 101)
}

TEST_F(TargetFilter, PassesRelaxTheCluesUntilFiveCandidatesShow)
{
    // GNP 1000 for countries 0..9 (the target 1 among them), 2000 for the
    // rest; GNP growth 0.1 for 0..2, 0.5 for the rest.
    EditCountries([](int c, TCountryRecord& r) { r.GNP = c < 10 ? 1000 : 2000; });
    EditNumbers([](int c, TCountryNumbers& n) { n.GNPGrowth = c < 3 ? 0.1f : 0.5f; });
    const TFilterData d = Data();
    bool candidate[174];
    // No clue revealed: every country is a candidate, in one pass.
    EXPECT_EQ(FilterPasses(d, 0, 1, 5, candidate), 1);
    for (bool c : candidate) EXPECT_TRUE(c);
    // GNP and GNP growth revealed: the first pass finds 0..2, too few; the
    // second tests GNP alone and stops as soon as the count, run on from the
    // first pass, reaches five (at country 2): 3..9 are not shown.
    EXPECT_EQ(FilterPasses(d, (1u << 5) | (1u << 7), 1, 5, candidate), 2);
    for (int c = 0; c < 174; ++c) EXPECT_EQ(candidate[c], c < 3) << c;
    // GNP alone: ten candidates in the first pass, which scans every country.
    EXPECT_EQ(FilterPasses(d, 1u << 5, 1, 5, candidate), 1);
    for (int c = 0; c < 174; ++c) EXPECT_EQ(candidate[c], c < 10) << c;
}

TEST_F(TargetFilter, AFoundTargetIsTheOnlyOneShown)
{
    TVVEvent c{};
    c.Status = VVEVENT_PENDING;
    c.CaseId = 3;
    c.TargetFound = 1;
    VRELL_CaseListHead = &c;
    VRELL_State.NextCaseId = 4;
    TQueueRec q{};
    q.timevalue = GAME_EPOCH + 3600;
    q.EventType = ET_VV_ACTION;
    q.ActingCountry = 10;
    q.VictimCountry = 42;
    q.VVCaseId = 3;
    QSTUFF_Queue[0] = q;
    QSTUFF_QueueCount = 1;
    EXPECT_EQ(CaseTargetCountry(&c), 42);
    DisplayFilterClues(3, FILTER_WANTED);
    EXPECT_EQ(Painted(42), 254);
    EXPECT_EQ(MAP_CountryColour[42], 50);
    EXPECT_EQ(Painted(41), 20);
    EXPECT_EQ(MAP_CountryColour[41], 20);
}

TEST_F(TargetFilter, StepsThroughTheCaseIdsAndSkipsGaps)
{
    TVVEvent a{}, b{};
    a.CaseId = 1;
    b.CaseId = 4;
    a.Next = &b;
    b.Prev = &a;
    VRELL_CaseListHead = &a;
    VRELL_State.NextCaseId = 6;
    MAP_FilterCaseId = 1;
    FilterTargets(1);
    EXPECT_EQ(MAP_FilterCaseId, 4);
    FilterTargets(1); // 5 has no case: round to 1
    EXPECT_EQ(MAP_FilterCaseId, 1);
    MAP_FilterCaseId = 0;
    FilterTargets(-1); // back from 0 wraps to the last id, 5: none; then 4
    EXPECT_EQ(MAP_FilterCaseId, 4);
    // Without an open case the page says so and forgets the case.
    a.Status = b.Status = VVEVENT_CLOSED;
    FilterTargets(1);
    EXPECT_EQ(MAP_FilterCaseId, 0);
}

} // namespace
