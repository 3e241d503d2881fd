// The figures recalculated and clamped around an action, the outcome class
// of a nuclear strike, and the action index of the command box, each worked
// by hand.
#include "sim_fixture.h"
#include "seeded_draws.h"

#include "sim/ACTINDEX.h"
#include "sim/RECALC.h"

using Recalculation = SimWorld;

// The victim's army of 100,000 at efficiency 2 is 200,000 strong, up from
// 50,000: the world's 1,000,000 grows to 1,150,000 and the victim's military
// influence is 200,000 x 100 / 1,150,000 = 17.3913, above the world's
// highest 5; its GNP 2000 of the world's 10,000 gives economic influence 20;
// at world peace 2.6 (rounded to row 3: 0.6 and 0.4) total influence is
// 10.4348 + 8 = 18.4348; strategic importance (1.84348 + 1) x 1.5 x 100 - 100
// + 2 x 5 = 336.5217. Per-capita income GNP x 100,000 / population: 2000 x 1e5
// / 1e7 = 20. Quality of life (20 + (3737 / (7 - 3) + 3737 / 3 + 3737 / 2) /
// 3) / 10,000 = (20 + 1349.4722) / 10,000.
TEST_F(Recalculation, TheVictimsInfluencesFollowTheWorld)
{
    TWorldRecord w;
    GetWorldRecord(&w);
    w.WorldMilitaryStrength = 1e6;
    w.WorldGNP = 10000;
    w.WorldPeaceLevel = 2.6f;
    w.MaxMilitaryInfluence = 5;
    PutWorldRecord(&w);
    QualityOfLifeScale = 10000.0;
    TCountryRecord c[2] = {Country(1), Country(2)};
    TCountryNumbers n[2] = {Numbers(1), Numbers(2)};
    c[0].MilitaryInfluence = 44;
    c[1].MilitaryStrength = 50000;
    c[1].MilitaryEfficiency = 2.0;
    c[1].GNP = 2000;
    c[1].TotalInfluence = 7;
    c[1].StrategicBase = 1.5;
    c[1].StrategicBonus = 2;
    n[0].Manpower = 999; // the actor's army counts for nothing
    n[1].Manpower = 100000;
    RecalcCountryFigures(c, n);
    GetWorldRecord(&w);
    EXPECT_EQ(c[1].MilitaryStrength, 200000.0);
    EXPECT_EQ(w.WorldMilitaryStrength, 1150000.0);
    EXPECT_NEAR(c[1].MilitaryInfluence, 17.391304, 1e-6);
    EXPECT_NEAR(w.MaxMilitaryInfluence, 17.391304, 1e-6);
    EXPECT_NEAR(c[1].EconomicInfluence, 20.0, 1e-12);
    EXPECT_EQ(c[1].PrevTotalInfluence, 7.0);
    EXPECT_NEAR(c[1].TotalInfluence, 18.434783, 1e-6);
    EXPECT_NEAR(c[1].StrategicImportance, 336.5217, 1e-3);
    EXPECT_EQ(c[0].MilitaryInfluence, 44.0); // the actor's influences stay
    EXPECT_NEAR(c[1].PerCapitaIncome, 20.0, 1e-12);
    EXPECT_NEAR(c[1].QualityOfLife, (20 + (934.25 + 3737 / 3.0 + 1868.5) / 3) / 10000, 1e-12);
    EXPECT_NEAR(c[0].PerCapitaIncome, 1000 * 1e5 / 1e7, 1e-12);

    // A world without strength or GNP leaves the influences as they were;
    // a peace level below 1 counts as 1 (all military).
    w.WorldMilitaryStrength = 0; // the army stays as it is: still 0
    w.WorldGNP = 0;
    w.WorldPeaceLevel = 0.5f;
    PutWorldRecord(&w);
    RecalcCountryFigures(c, n);
    GetWorldRecord(&w);
    EXPECT_EQ(w.WorldMilitaryStrength, 0.0);
    EXPECT_NEAR(c[1].MilitaryInfluence, 17.391304, 1e-6);
    EXPECT_NEAR(c[1].EconomicInfluence, 20.0, 1e-12);
    EXPECT_EQ(w.WorldPeaceLevel, 1.0f);
    EXPECT_NEAR(c[1].TotalInfluence, 17.391304, 1e-6);
}

// A victim stronger or richer than the world's totals say is held at 100:
// the army of 100,000 at efficiency 2 is 200,000 strong, up from 50,000, so
// the world's 10,000 becomes 160,000 and 200,000 x 100 / 160,000 = 125; a
// GNP of 2000 of the world's 1000 is 200.
TEST_F(Recalculation, AVictimAboveTheWorldsTotalsIsHeldAtAHundred)
{
    TWorldRecord w;
    GetWorldRecord(&w);
    w.WorldMilitaryStrength = 10000;
    w.WorldGNP = 1000;
    w.WorldPeaceLevel = 3.0f;
    w.MaxMilitaryInfluence = 5;
    PutWorldRecord(&w);
    TCountryRecord c[2] = {Country(1), Country(2)};
    TCountryNumbers n[2] = {Numbers(1), Numbers(2)};
    c[1].MilitaryStrength = 50000;
    c[1].MilitaryEfficiency = 2.0;
    c[1].GNP = 2000;
    n[1].Manpower = 100000;
    RecalcCountryFigures(c, n);
    GetWorldRecord(&w);
    EXPECT_EQ(w.WorldMilitaryStrength, 160000.0);
    EXPECT_EQ(c[1].MilitaryInfluence, 100.0);
    EXPECT_EQ(w.MaxMilitaryInfluence, 100.0);
    EXPECT_EQ(c[1].EconomicInfluence, 100.0);
    EXPECT_NEAR(c[1].TotalInfluence, 100.0, 1e-9); // 0.6 x 100 + 0.4 x 100
}

// The world's peace level is held to 1..6 before it picks the weights row
// trunc(level + 0.5): the victim's military influence 200,000 x 100 /
// 1,150,000 = 17.391304 and economic influence 20 (as above) weigh
// 0.1 / 0.9 in row 6 (1.7391304 + 18), 0.3 / 0.7 in row 5 (5.2173913 + 14)
// and 1.0 / 0 in row 1.
TEST_F(Recalculation, TheWorldsPeaceIsHeldToOneToSixForItsWeights)
{
    const struct {
        float peace, held;
        double total;
    } cases[] = {
        {6.5f, 6.0f, 19.7391304}, // held at 6: row 6
        {6.0f, 6.0f, 19.7391304}, // row 6
        {5.5f, 5.5f, 19.7391304}, // 6.0 rounds to row 6
        {5.4f, 5.4f, 19.2173913}, // 5.9: row 5
        {0.5f, 1.0f, 17.3913043}, // held at 1: row 1
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.peace);
        TWorldRecord w;
        GetWorldRecord(&w);
        w.WorldMilitaryStrength = 1e6;
        w.WorldGNP = 10000;
        w.WorldPeaceLevel = c.peace;
        PutWorldRecord(&w);
        TCountryRecord r[2] = {Country(1), Country(2)};
        TCountryNumbers n[2] = {Numbers(1), Numbers(2)};
        r[1].MilitaryStrength = 50000;
        r[1].MilitaryEfficiency = 2.0;
        r[1].GNP = 2000;
        n[1].Manpower = 100000;
        RecalcCountryFigures(r, n);
        GetWorldRecord(&w);
        EXPECT_EQ(w.WorldPeaceLevel, c.held);
        EXPECT_NEAR(r[1].TotalInfluence, c.total, 1e-6);
    }
}

// Quality of life drops each term whose divisor is 0 and stays within 0..1.
TEST_F(Recalculation, QualityOfLifeTerms)
{
    QualityOfLifeScale = 1000.0;
    struct {
        double pci, ethic, ambition, police, quality;
    } cases[] = {
        {0, 3, 3, 2, 1.0},                                         // 4048.4 / 3 / 1000 = 1.349, held at 1
        {0, 7, 0, 0, 0.0},                                         // no term at all
        {0, 7, 2, 0, 3737.0 / 2 / 3 / 1000},                       // 0.6228
        {5000, 3, 3, 2, 1.0},                                      // held at 1
        {-9000, 3, 3, 2, 0.0},                                     // held at 0
    };
    for (const auto& c : cases)
        EXPECT_NEAR(CalcQualityOfLife(c.pci, c.ethic, c.ambition, c.police), c.quality, 1e-6)
            << c.pci << " " << c.ethic << " " << c.ambition << " " << c.police;
    QualityOfLifeScale = 10000.0;
    EXPECT_NEAR(CalcQualityOfLife(0, 3, 3, 2), 4048.4166667 / 3 / 10000, 1e-9);
}

// Every figure an action may push out of its range is put back at the bound
// it passed, both countries alike; popularity stops at 99.
TEST_F(Recalculation, EveryFigureIsHeldWithinItsRange)
{
    TCountryRecord c[2] = {Country(1), Country(2)};
    TCountryNumbers n[2] = {Numbers(1), Numbers(2)};
    TCountryStrategy s[2] = {Strategy(1), Strategy(2)};
    for (int high = 0; high < 2; ++high) {
        SCOPED_TRACE(high ? "above" : "below");
        for (int i = 0; i < 2; ++i) {
            c[i].LER = high ? 1.5 : -0.5;
            c[i].TotalInfluence = c[i].EconomicInfluence = c[i].NuclearInfluence = c[i].MilitaryInfluence =
                high ? 150 : -1;
            c[i].GNP = high ? 5e9 : -5;
            c[i].PeaceLevel = high ? 7 : 0.5;
            s[i].NuclearThreatAnxiety = s[i].MilitaryThreatAnxiety = s[i].PoliticalThreatAnxiety =
                s[i].EconomicThreatAnxiety = s[i].SocialThreatAnxiety = high ? 150 : -1;
            n[i].PoliceLevel = high ? 5 : 0;
            n[i].SocialOutcry = high ? 101 : -1;
            n[i].Population = high ? 1000 : -1;
            n[i].Manpower = 501;
            n[i].PopulationGrowth = high ? 150 : -150;
            n[i].GNPGrowth = high ? 0.5f : -0.5f;
            n[i].Ideology = high ? 'Z' : '0';
            n[i].Ethic = high ? 7 : 0;
            n[i].Ambition = high ? 6.5f : 0.5f;
        }
        GameState.Popularity = high ? 100.0f : -5.0f;
        ClampCountryAttributes(c, n, s);
        for (int i = 0; i < 2; ++i) {
            SCOPED_TRACE(i);
            EXPECT_EQ(c[i].LER, high ? 1.0 : 0.0);
            for (double v : {c[i].TotalInfluence, c[i].EconomicInfluence, c[i].NuclearInfluence,
                             c[i].MilitaryInfluence})
                EXPECT_EQ(v, high ? 100.0 : 0.0);
            EXPECT_EQ(c[i].GNP, high ? 5e9 : 0.0);
            EXPECT_EQ(c[i].PeaceLevel, high ? 6.0 : 1.0);
            for (double v : {s[i].NuclearThreatAnxiety, s[i].MilitaryThreatAnxiety, s[i].PoliticalThreatAnxiety,
                             s[i].EconomicThreatAnxiety, s[i].SocialThreatAnxiety})
                EXPECT_EQ(v, high ? 100.0 : 0.0);
            EXPECT_EQ(n[i].PoliceLevel, high ? 4.0 : 1.0);
            EXPECT_EQ(n[i].SocialOutcry, high ? 100.0 : 0.0);
            EXPECT_EQ(n[i].Population, high ? 1000.0 : 0.0);
            EXPECT_EQ(n[i].Manpower, high ? 500u : 0u); // half the population
            EXPECT_EQ(n[i].PopulationGrowth, high ? 100.0f : -100.0f);
            EXPECT_EQ(n[i].GNPGrowth, high ? 0.1f : -0.1f);
            EXPECT_EQ(n[i].Ideology, high ? 'M' : 'A');
            EXPECT_EQ(n[i].Ethic, high ? 6.0f : 1.0f);
            EXPECT_EQ(n[i].Ambition, high ? 6.0f : 1.0f);
        }
        EXPECT_EQ(GameState.Popularity, high ? 99.0f : 0.0f);
    }
}

// The outcome class of a nuclear strike: row trunc(ethic + 0.5) - 1, a draw
// of warheads / 20 + LER / 10 (cut) .. 100, m = trunc(draw x LER), the
// column by m (above 80: 5, 60: 4, 40: 3, 30: 2, 6: 1, else 0); only a
// strike by a power above level 4, or a level-4 one in its own region.
TEST_F(Recalculation, ANuclearStrikesOutcomeClass)
{
    struct Case {
        const char* what;
        int16_t code, level;
        double ethic, ler;
        int16_t regionA, regionB, warheads, draw, outcome;
    };
    const Case cases[] = {
        {"row 0, m 81: column 5", 24, 5, 1.0, 1.0, 1, 2, 0, 81, 1},
        {"row 0, m 80: column 4", 24, 5, 1.0, 1.0, 1, 2, 0, 80, 2},
        {"row 0, m 60: column 3", 24, 5, 1.0, 1.0, 1, 2, 0, 60, 1},
        {"row 0, m 55: column 3", 24, 5, 1.0, 1.0, 1, 2, 0, 55, 1},
        {"row 0, m 61: column 4", 24, 5, 1.0, 1.0, 1, 2, 0, 61, 2},
        {"row 0, m 10: column 1", 24, 5, 1.0, 1.0, 1, 2, 0, 10, 2},
        {"row 0, m 7: column 1", 24, 5, 1.0, 1.0, 1, 2, 0, 7, 2},
        {"row 0, m 6: column 0", 24, 5, 1.0, 1.0, 1, 2, 0, 6, 0},
        {"row 3, m 81: column 5", 24, 6, 4.0, 1.0, 1, 2, 0, 81, 2},
        {"row 3, m 41: column 3", 24, 6, 4.0, 1.0, 1, 2, 0, 41, 0},
        {"row 3, m 40: column 2", 24, 6, 4.0, 1.0, 1, 2, 0, 40, 1},
        // Ethic 1.6 rounds up to row 1.
        {"row 1, m 6: column 0", 24, 5, 1.6, 1.0, 1, 2, 0, 6, 1},
        // LER 0.5: a draw of 70 is m 35, column 2.
        {"LER 0.5, draw 70", 24, 5, 4.0, 0.5, 1, 2, 0, 70, 1},
        // 620 warheads: the draw starts at 31 (m 31, column 2).
        {"620 warheads, lowest draw", 24, 5, 4.0, 1.0, 1, 2, 620, 31, 1},
        {"level 4 elsewhere", 24, 4, 4.0, 1.0, 1, 2, 0, 41, -1},
        {"level 4 in its region", 24, 4, 4.0, 1.0, 2, 2, 0, 41, 0},
        {"level 4, another action, in its region", 21, 4, 4.0, 1.0, 2, 2, 0, 41, 0},
        {"level 5, another action", 21, 5, 4.0, 1.0, 1, 2, 0, 41, -1},
        {"level 5, another action, in its region", 21, 5, 4.0, 1.0, 2, 2, 0, 41, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const int16_t low = (int16_t)(c.warheads / 20 + c.ler / 10);
        Crt_Srand(SeedForDraws({{low, 100, c.draw}}));
        EXPECT_EQ(NuclearStrikeOutcome(c.code, c.level, c.ethic, c.ler, c.regionA, c.regionB, c.warheads), c.outcome);
    }
}

// Every cell of the outcome table: the row by ethic 1..6, the column by
// m = the draw at LER 1 (no warheads: the draw runs from 0): 6 is column 0,
// 7 column 1, 31 column 2, 41 column 3, 61 column 4, 81 column 5.
TEST_F(Recalculation, EveryCellOfTheNuclearOutcomeTable)
{
    const int16_t draws[6] = {6, 7, 31, 41, 61, 81};
    const int16_t outcome[6][6] = {{0, 2, 2, 1, 2, 1}, {1, 2, 0, 2, 1, 2}, {2, 2, 1, 2, 1, 1},
                                   {1, 1, 1, 0, 2, 2}, {2, 1, 2, 1, 0, 1}, {2, 1, 0, 1, 1, 0}};
    for (int row = 0; row < 6; ++row)
        for (int col = 0; col < 6; ++col) {
            Crt_Srand(SeedForDraws({{0, 100, draws[col]}}));
            EXPECT_EQ(NuclearStrikeOutcome(ACT_NUCLEAR_STRIKE, 5, row + 1.0, 1.0, 1, 2, 0), outcome[row][col])
                << "ethic " << row + 1 << ", m " << draws[col];
        }
}

// The command box's categories and items: each item past the category's
// last gives no action.
TEST(ActionIndex, EachCategorysItemsAndTheirEnd)
{
    struct {
        uint16_t category, last;
        int16_t first;
    } categories[] = {{0, 6, 0}, {1, 4, 7}, {2, 4, 12}, {3, 4, 17}, {4, 2, 22}};
    for (const auto& c : categories) {
        for (uint16_t item = 0; item <= c.last; ++item) EXPECT_EQ(ActionFromMenuItem(item, c.category), c.first + item);
        EXPECT_EQ(ActionFromMenuItem((uint16_t)(c.last + 1), c.category), -1) << c.category;
    }
    for (uint16_t item = 0; item < 8; ++item) EXPECT_EQ(ActionFromMenuItem(item, 5), -1);
}
