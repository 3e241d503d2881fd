// The monthly upkeep: the ranges every country is held to, the LER drift,
// the police level, income gap and social outcry worked from the economy,
// the unrest stages a restless country starts, and the draw of a new
// government. Countries sit ten to a region (country 20 in region 2, 110 in
// region 11); the world's MaxIncomeOfEconomies is 20,000 and its
// WorldEthicFactor 3 unless a row says otherwise.
#include "sim_fixture.h"
#include "seeded_draws.h"

#include <map>
#include <set>

#include "sim/RELATION.h"
#include "sim/UPKEEP.h"

namespace {
using Upkeep = SimWorld;

void SetWorld(double ethicFactor, double maxIncome)
{
    TWorldRecord w;
    GetWorldRecord(&w);
    w.WorldEthicFactor = ethicFactor;
    w.MaxIncomeOfEconomies = maxIncome;
    PutWorldRecord(&w);
}
} // namespace

// Every field beyond its monthly range is set to the bound; the growths keep
// their wide -100..100 range, a stray owner becomes the country itself and an
// ideology byte below 'A' (taken as signed) becomes 'A'.
TEST_F(Upkeep, TheMonthlyClampHoldsEveryFigureInItsRange)
{
    TCountryRecord c = Country(30);
    c.LER = 1.5;
    c.TotalInfluence = -5;
    c.EconomicInfluence = 150;
    c.NuclearInfluence = 101;
    c.MilitaryInfluence = -0.5;
    c.GNP = -10;
    c.PeaceLevel = 0.5;
    SetCountry(30, c);
    TCountryNumbers n = Numbers(30);
    n.PoliceLevel = 0.2;
    n.SocialOutcry = 120;
    n.PopulationGrowth = 0.5f;
    n.GNPGrowth = -150.0f;
    n.Owner = -1;
    n.Population = -5;
    n.Ideology = 'Z';
    n.Ethic = 0.0f;
    n.Ambition = 9.0f;
    SetNumbers(30, n);
    c = Country(31);
    c.PeaceLevel = 7;
    SetCountry(31, c);
    n = Numbers(31);
    n.PoliceLevel = 4.5;
    n.SocialOutcry = -3;
    n.Owner = 174;
    n.Ideology = (char)0xC1;
    n.Ethic = 7.0f;
    n.Ambition = 0.5f;
    n.PopulationGrowth = -150.0f;
    n.GNPGrowth = 150.0f;
    SetNumbers(31, n);
    n = Numbers(32);
    n.Ideology = '0';
    n.PopulationGrowth = -50.0f;
    n.GNPGrowth = 99.5f;
    SetNumbers(32, n);

    ClampCountryRecords();

    c = Country(30);
    EXPECT_EQ(c.LER, 1.0);
    EXPECT_EQ(c.TotalInfluence, 0.0);
    EXPECT_EQ(c.EconomicInfluence, 100.0);
    EXPECT_EQ(c.NuclearInfluence, 100.0);
    EXPECT_EQ(c.MilitaryInfluence, 0.0);
    EXPECT_EQ(c.GNP, 0.0);
    EXPECT_EQ(c.PeaceLevel, 1.0);
    n = Numbers(30);
    EXPECT_EQ(n.PoliceLevel, 1.0);
    EXPECT_EQ(n.SocialOutcry, 100.0);
    EXPECT_EQ(n.PopulationGrowth, 0.5f); // not the 0.1 of the action clamps
    EXPECT_EQ(n.GNPGrowth, -100.0f);
    EXPECT_EQ(n.Owner, 30);
    EXPECT_EQ(n.Population, 0.0);
    EXPECT_EQ(n.Ideology, 'M');
    EXPECT_EQ(n.Ethic, 1.0f);
    EXPECT_EQ(n.Ambition, 6.0f);
    EXPECT_EQ(Country(31).PeaceLevel, 6.0);
    n = Numbers(31);
    EXPECT_EQ(n.PoliceLevel, 4.0);
    EXPECT_EQ(n.SocialOutcry, 0.0);
    EXPECT_EQ(n.Owner, 31);
    EXPECT_EQ(n.Ideology, 'A');
    EXPECT_EQ(n.Ethic, 6.0f);
    EXPECT_EQ(n.Ambition, 1.0f);
    EXPECT_EQ(n.PopulationGrowth, -100.0f);
    EXPECT_EQ(n.GNPGrowth, 100.0f);
    n = Numbers(32);
    EXPECT_EQ(n.Ideology, 'A');
    EXPECT_EQ(n.PopulationGrowth, -50.0f); // within -100..100: kept
    EXPECT_EQ(n.GNPGrowth, 99.5f);
}

// Country 0 takes the first two draws o (1..100) and t (1..8): when
// o < LER x 100 and LER < 0.5 the LER gains t / 100.
TEST_F(Upkeep, ALowLERDriftsUpWithAChanceOfItsOwnSize)
{
    struct Row {
        double ler;
        int16_t o, t;
        double after;
    } rows[] = {
        {0.30, 29, 5, 0.35}, // 29 < 30: + 5 / 100
        {0.30, 30, 8, 0.30}, // 30 is not below 30
        {0.45, 1, 8, 0.53},  // below 0.5: + 8 / 100 even past it
        {0.50, 1, 8, 0.50},  // 0.5 never drifts
        {0.00, 1, 8, 0.00},  // 1 is not below 0
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.ler);
        TCountryRecord c = Country(0);
        c.LER = r.ler;
        SetCountry(0, c);
        Crt_Srand(SeedForDraws({{1, 100, r.o}, {1, 8, r.t}}));
        ClampCountryRecords();
        EXPECT_NEAR(Country(0).LER, r.after, 1e-9);
    }
}

// Country 20 of region 2, whose highest per-capita income is 10,000.
// q = 1 - 0.2 x EI (at least 0.2), p = 1 - q; gap = q x 10,000 + p x
// 20,000 - income; police = (5 - 0.9 x ethic) x 3 / WEF within 0..4;
// a = 3704 / income (at most 1), b = 0.03 / (max(growth, 0.003) + 0.002),
// outcry = police x 25 x a x b x b, at most 100.
TEST_F(Upkeep, PoliceIncomeGapAndOutcryFollowTheEconomy)
{
    struct Row {
        const char* what;
        double ei, income;
        float ethic, growth;
        double wef;
        double gap, police, outcry;
    } rows[] = {
        // q 0.6, p 0.4: 6000 + 8000 - 5000; police 5 - 2.7; a 0.7408,
        // b 15/11: 2.3 x 25 x 0.7408 x 225/121 = 9584.1/121
        {"middling", 2, 5000, 3, 0.02f, 3, 9000, 2.3, 9584.1 / 121},
        // q 1 - 1.0 = 0 -> 0.2, p 0.8: 2000 + 16000 - 3000; police 4.1 -> 4;
        // a 1, growth 0.001 -> 0.003, b 6: 4 x 25 x 36 = 3600 -> 100
        {"poor and stagnant", 5, 3000, 1, 0.001f, 3, 15000, 4, 100},
        // q 0.4, p 0.6: 4000 + 12000 - 7408; police 3.2 x 3 / 6 = 1.6;
        // a 0.5, b 0.03 / 0.03 = 1: 1.6 x 25 x 0.5 = 20
        {"loose factor", 3, 7408, 2, 0.028f, 6, 8592, 1.6, 20},
        // q 1, p 0: 10000 - 1000; police 5 - 5.4 -> 0, and so no outcry
        {"ethic 6", 0, 1000, 6, 0.02f, 3, 9000, 0, 0},
        // a factor of 0 gives police 0
        {"no factor", 0, 1000, 3, 0.02f, 0, 9000, 0, 0},
        // q 0.2 from EI 4 on: 2000 + 16000 - 2000; police 5 - 0.9 x 4 = 1.4;
        // a 1, b 6: 1.4 x 25 x 36 = 1260 -> 100
        {"EI 4.5", 4.5, 2000, 4, -0.05f, 3, 16000, 1.4, 100},
        // q 1: 10000 - 37040; police 5 - 4.5 = 0.5; a 0.1, growth 0 ->
        // 0.003, b 6: 0.5 x 25 x 0.1 x 36 = 45
        {"rich and stagnant", 0, 37040, 5, 0.0f, 3, -27040, 0.5, 45},
    };
    TRegionRecord g = Region(2);
    g.MaxPerCapitaIncome = 10000;
    SetRegion(2, g);
    for (const Row& r : rows) {
        SCOPED_TRACE(r.what);
        SetWorld(r.wef, 20000);
        TCountryRecord c = Country(20);
        c.EconomicInfluence = r.ei;
        c.PerCapitaIncome = r.income;
        SetCountry(20, c);
        TCountryNumbers n = Numbers(20);
        n.Ethic = r.ethic;
        n.GNPGrowth = r.growth;
        SetNumbers(20, n);
        MonthlyCountryUpdate();
        n = Numbers(20);
        EXPECT_NEAR(n.IncomeGap, r.gap, 1e-6);
        EXPECT_NEAR(n.PoliceLevel, r.police, 1e-6);
        EXPECT_NEAR(n.SocialOutcry, r.outcry, 1e-4);
    }
}

// Country 0 draws first: a (0..60), b (1..2), then one draw 1..100 for each
// of the ten stages. Police 3.4 rounds to row 3, whose first four stages
// always qualify.
TEST_F(Upkeep, OnlyAnOutcryAboveFortyPlusTheDrawStartsUnrest)
{
    struct Row {
        double outcry, police;
        int16_t a, b;
        bool queued;
    } rows[] = {
        {40, 3.4, 0, 2, false},   // 0 + 40 is not below 40
        {41, 3.4, 0, 2, true},    // 40 < 41
        {100, 3.4, 60, 2, false}, // 100 is not below 100
        {100, 3.4, 59, 2, true},  // 99 < 100
        {100, 3.4, 0, 1, false},  // the second draw must be 2
        {100, 0.99, 0, 2, false}, // police below 1: every threshold 100
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(testing::Message() << r.outcry << " " << r.police << " " << r.a << " " << r.b);
        QSTUFF_QueueCount = 0;
        TCountryNumbers n = Numbers(0);
        n.SocialOutcry = r.outcry;
        n.PoliceLevel = r.police;
        SetNumbers(0, n);
        Crt_Srand(SeedForDraws({{0, 60, r.a}, {1, 2, r.b}}));
        PostSocialActs();
        ASSERT_EQ(QSTUFF_QueueCount, r.queued ? 1 : 0);
        if (r.queued) {
            EXPECT_EQ(QSTUFF_Queue[0].ActingCountry, 0);
            EXPECT_LE(QSTUFF_Queue[0].eventcode, 10);
        }
    }
}

// Every country restless (outcry 100): each takes a, b, ten stage draws and,
// when a stage qualified, the pick among them and the days and hours of its
// start, in that order. The stage k qualifies on a draw above 100 minus the
// chance of the police row and column k; the entry carries the country's
// ambition and ethic. Checked over all 174 countries for each police row.
TEST_F(Upkeep, TheUnrestStageFollowsThePoliceRowsChances)
{
    const int chances[4][10] = {{100, 90, 30, 12, 6, 3, 2, 1, 1, 1},
                                {100, 100, 90, 36, 18, 9, 6, 3, 2, 1},
                                {100, 100, 100, 100, 63, 27, 18, 9, 6, 3},
                                {17, 14, 8, 4, 3, 18, 12, 6, 4, 2}};
    // police level -> row: 1.49 rounds to 1, 1.5 to 2, 3.49 to 3
    const std::pair<double, int> polices[] = {{1.49, 1}, {1.5, 2}, {3.49, 3}, {4.0, 4}};
    GameState.GameSeconds = 1000000;
    for (int i = 0; i < NUM_COUNTRIES; ++i) {
        TCountryNumbers n = Numbers(i);
        n.SocialOutcry = 100;
        n.Ambition = 1.0f + (float)(i % 6);
        n.Ethic = 6.0f - (float)(i % 5);
        SetNumbers(i, n);
    }
    for (auto [police, row] : polices) {
        SCOPED_TRACE(police);
        for (int i = 0; i < NUM_COUNTRIES; ++i) {
            TCountryNumbers n = Numbers(i);
            n.PoliceLevel = police;
            SetNumbers(i, n);
        }
        QSTUFF_QueueCount = 0;
        const uint32_t seed = 4242u + (uint32_t)row;
        // The expected entries, drawn in the order the rules give.
        Crt_Srand(seed);
        std::map<int, std::pair<int, uint32_t>> want;
        for (int i = 0; i < NUM_COUNTRIES; ++i) {
            const int a = RandomRange(0, 60), b = RandomRange(1, 2);
            if (!(a + 40 < 100 && b == 2)) continue;
            std::vector<int> stages;
            for (int k = 1; k <= 10; ++k)
                if (RandomRange(1, 100) > 100 - chances[row - 1][k - 1]) stages.push_back(k);
            if (stages.empty()) continue;
            const int pick = RandomRange(0, (int16_t)(stages.size() - 1));
            const int days = RandomRange(0, 28);
            const int hours = RandomRange(1, 23);
            want[i] = {stages[pick], GAME_EPOCH + 1000000u + days * 86400u + hours * 3600u};
        }
        ASSERT_GT(want.size(), 10u);
        Crt_Srand(seed);
        PostSocialActs();
        ASSERT_EQ((size_t)QSTUFF_QueueCount, want.size());
        for (int e = 0; e < QSTUFF_QueueCount; ++e) {
            const TQueueRec& q = QSTUFF_Queue[e];
            SCOPED_TRACE(q.ActingCountry);
            ASSERT_TRUE(want.count(q.ActingCountry));
            EXPECT_EQ(q.EventType, ET_SOCIAL_ACTION);
            EXPECT_EQ(q.VictimCountry, q.ActingCountry);
            EXPECT_EQ(q.eventcode, want[q.ActingCountry].first);
            EXPECT_EQ(q.timevalue, want[q.ActingCountry].second);
            EXPECT_EQ(q.oldambition, 1.0f + (float)(q.ActingCountry % 6));
            EXPECT_EQ(q.oldethic, 6.0f - (float)(q.ActingCountry % 5));
            EXPECT_EQ(q.Parent, -1);
            EXPECT_EQ(e == 0 || QSTUFF_Queue[e - 1].timevalue <= q.timevalue, true) << "sorted";
        }
    }
}

// A fallen government of region 11 may take any letter but 'G' and 'D';
// elsewhere 'E', 'F' and 'M' are refused too. A 'G' government stays 'G'.
// The ethic is drawn from the letter's range, again while above WEF + 1.
TEST_F(Upkeep, ANewGovernmentsLetterAndEthic)
{
    const std::map<char, std::pair<int, int>> ranges = {
        {'A', {4, 6}}, {'B', {1, 2}}, {'C', {3, 5}}, {'D', {1, 1}}, {'E', {3, 6}}, {'F', {2, 3}},
        {'G', {2, 4}}, {'H', {1, 3}}, {'J', {1, 3}}, {'K', {2, 4}}, {'L', {1, 2}}, {'M', {1, 2}}};
    struct Row {
        int16_t region;
        double wef;
        const char* letters;
    } rows[] = {{11, 5, "ABCEFHJKLM"}, {3, 5, "ABCHJKL"}};
    for (const Row& r : rows) {
        SCOPED_TRACE(r.region);
        SetWorld(r.wef, 20000);
        Crt_Srand(77);
        std::map<char, std::set<int>> seen;
        for (int i = 0; i < 2000; ++i) {
            TCountryNumbers n{};
            n.Ideology = 'B';
            DrawNewGovernment(0, &n, r.region);
            seen[n.Ideology].insert((int)n.Ethic);
        }
        std::string letters;
        for (auto& [c, ethics] : seen) {
            letters += c;
            std::set<int> all;
            for (int v = ranges.at(c).first; v <= ranges.at(c).second; ++v) all.insert(v);
            EXPECT_EQ(ethics, all) << c;
        }
        EXPECT_EQ(letters, r.letters);
    }
    // With WEF 3 no ethic above 4 is kept: 'G' draws 2..4 and 'A' 4.
    SetWorld(3, 20000);
    Crt_Srand(78);
    for (int i = 0; i < 300; ++i) {
        TCountryNumbers n{};
        n.Ideology = 'G';
        DrawNewGovernment(0, &n, 3);
        EXPECT_EQ(n.Ideology, 'G');
        TCountryNumbers m{};
        m.Ideology = 'H';
        DrawNewGovernment(0, &m, 11);
        EXPECT_LE(m.Ethic, 4.0f) << m.Ideology;
    }
}

// While the avoid-hostile flag holds, a letter hostile to the old ideology
// is refused; the first letter that is not hostile clears the flag for the
// rest of the draw, even when it is refused itself ('D' never stands), so a
// hostile letter drawn after it stands. Old ideology C, region 3: B and H
// are hostile to C (row C "HB"); D (index 3) is neutral to it. WEF 5 admits
// every ethic, so one ethic draw follows the letter.
TEST_F(Upkeep, ANewGovernmentAvoidsHostileLettersOnlyUntilTheFirstOtherDraw)
{
    SetWorld(5, 20000);
    struct Row {
        const char* what;
        uint8_t avoid;
        std::vector<TSeededDraw> draws;
        char letter;
        float ethic;
    } rows[] = {
        // H (7) hostile: refused; A (0) neutral to C: taken, ethic 4..6 draws 5.
        {"H refused, A taken", 1, {{0, 11, 7}, {0, 11, 0}, {4, 6, 5}}, 'A', 5.0f},
        // D (3) clears the flag and falls as D; H (7) then stands, ethic 1..3 draws 2.
        {"D clears, H taken", 1, {{0, 11, 3}, {0, 11, 7}, {1, 3, 2}}, 'H', 2.0f},
        // H refused, D clears and falls, B (1) stands, ethic 1..2 draws 1.
        {"H refused, D clears, B taken", 1, {{0, 11, 7}, {0, 11, 3}, {0, 11, 1}, {1, 2, 1}}, 'B', 1.0f},
        // Without the flag H stands at once.
        {"no flag: H taken", 0, {{0, 11, 7}, {1, 3, 3}}, 'H', 3.0f},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.what);
        Crt_Srand(SeedForDraws(r.draws));
        TCountryNumbers n{};
        n.Ideology = 'C';
        DrawNewGovernment(r.avoid, &n, 3);
        EXPECT_EQ(n.Ideology, r.letter);
        EXPECT_EQ(n.Ethic, r.ethic);
    }
}
