// A day of battle worked out by hand: country 10 (or the U.S.) attacks
// country 11 on its own soil. Unless a case says otherwise both sides have
// a soldier's worth of military spending per man (quality 1), an average
// LER of 0.8 (the defender's 0.7 + 0.1), an average ambition of 4 (the
// defender's 2 + 2) and police level 1, so that the odds are
// Q = 0.7 x attacker strength / defender strength, no leadership
// breakthrough can happen (both LERs stay above 0.5) and neither side's
// morale drops below 100 (its ambition squared covers the dead).
#include "war_fixture.h"

#include <cmath>

namespace {
constexpr int16_t ATT = 10, THEATRE = 11, OTHER = 12;
constexpr uint32_t DAY = 86400;

class WarDay : public War {
protected:
    void SetUp() override
    {
        War::SetUp();
        GameState.GameSeconds = DAY; // the conflicts' last day was the epoch
    }
    static Army Attacker(uint32_t manpower = 100000, double spending = 100000)
    {
        Army a;
        a.manpower = manpower;
        a.spending = spending;
        return a;
    }
    static Army Defender(uint32_t manpower = 100000, double spending = 100000)
    {
        Army a;
        a.manpower = manpower;
        a.spending = spending;
        a.ler = 0.7;
        a.ambition = 2;
        return a;
    }
    // A war of the attacker against the theatre's own army.
    void Fight(int16_t attacker, std::vector<TTroopRec> troops)
    {
        TCountryRecord t = Country(THEATRE);
        t.GNP = 1000;
        SetCountry(THEATRE, t);
        TWarDamage none{};
        SaveDamageFile(none);
        SaveConflictFile({Conflict(THEATRE, attacker, SIDE_ATTACKING), Conflict(THEATRE, THEATRE, SIDE_DEFENDING)});
        SaveTroopFile(troops);
    }
    void Day(uint32_t seed)
    {
        Crt_Srand(seed);
        RunWarDay();
    }
    // Draws of a day that fights at odds above 1 with no floor or
    // breakthrough: the swing to the attacker, no modifier, any reset draw.
    static uint32_t PlainDay() { return SeedFor({{1, 3, 1}, {0, 2, 1}, {1, 4, ANY}}); }
};
} // namespace

// One day at odds 1.75 (row 1, the attacker stronger: it kills at 0.035,
// the defender at 0.05), the defender in two records, one with 1,000 dead
// before; every figure the day writes, by hand.
TEST_F(WarDay, ADayOfBattleByHand)
{
    Army d = Defender(50000, 50000); // two records: home troops 100,000, spending 100,000
    d.population = 1.0e7;
    SetArmy(THEATRE, d);
    Army a = Attacker();
    a.population = 1.0e7;
    SetArmy(ATT, a);
    Fight(ATT, {Troops(ATT, ATT, 100000), Troops(THEATRE, THEATRE, 35000, 1000), Troops(THEATRE, OTHER, 5000)});
    Day(PlainDay());

    // Q = 0.7 x 100,000 / 40,000 = 1.75; row = round(1.75) - 1 = 1.
    // U = 100,000 x 0.035 x 0.125 = 437.5: 35,000 x 437.5 / 40,000 = 382.81 -> 383
    // and 5,000 x 437.5 / 40,000 = 54.69 -> 55.
    // W = (40,000 - 437.5) x 0.05 x 1.6 x 0.125 = 395.625 -> 396.
    struct Row {
        int16_t owner, location;
        uint32_t strength, dead;
    };
    for (Row r : {Row{ATT, ATT, 99604, 396}, Row{THEATRE, THEATRE, 34617, 1383}, Row{THEATRE, OTHER, 4945, 55}}) {
        TTroopRec t = TroopsOf(r.owner, r.location);
        EXPECT_EQ(t.Strength, r.strength) << r.owner << " at " << r.location;
        EXPECT_EQ(t.Dead, r.dead) << r.owner << " at " << r.location;
    }
    EXPECT_EQ(Numbers(ATT).Manpower, 99604u);      // 100,000 - 396
    EXPECT_EQ(Numbers(THEATRE).Manpower, 49562u);  // 50,000 - 383 - 55
    // Attacker: dead share 395.625 x 0.098 = 38.77125; population sum
    // 1e7 + 38.77125 - 395.625 = 9,999,643.14625; spending x (1 - 395.625 / 100,000).
    EXPECT_NEAR(Numbers(ATT).Population, 9999643.14625, 1e-6);
    EXPECT_NEAR(Country(ATT).MilitarySpending, 99604.375, 1e-6);
    // Defender: share before 1,000 x 0.11 = 110, after 1,437.5 x 0.197 =
    // 283.1875; sum 2e7 + 283.1875 - 110 - 437.5 = 19,999,735.6875, a factor
    // 0.999986784375 applied once per record: 1e7 x f x f.
    EXPECT_NEAR(Numbers(THEATRE).Population, 9999735.689246528, 1e-6);
    // Spending 100,000 x (1 - 437.5 / 100,000): x 0.995625 per record.
    EXPECT_NEAR(Country(THEATRE).MilitarySpending, 50000 * 0.995625 * 0.995625, 1e-6);
    // The theatre's GNP falls 2% and its damage grows by 1000 x 100,000 x 0.02.
    EXPECT_NEAR(Country(THEATRE).GNP, 980.0, 1e-9);
    EXPECT_NEAR(Damage(THEATRE), 2.0e6, 1e-6);
    // No one gives up at morale 100; both records carry the day's date.
    auto c = LoadConflictFile();
    ASSERT_EQ(c.size(), 2u);
    for (const TConflictRec& r : c) {
        EXPECT_EQ(r.Status, CONFLICT_ACTIVE);
        EXPECT_EQ(r.LastDate, GAME_EPOCH + DAY);
    }
}

// The same day in the war room: a sixth of the kill rates and a sixth of
// the damage rate, and the report lists each record's deaths.
TEST_F(WarDay, AWarRoomDayKillsASixthAndReportsEachRecord)
{
    Army d = Defender(50000, 50000);
    SetArmy(THEATRE, d);
    SetArmy(ATT, Attacker());
    // Country 12 looks on with 7,000 at home: it adds nothing and loses nothing.
    SaveConflictFile({Conflict(THEATRE, ATT, SIDE_ATTACKING), Conflict(THEATRE, THEATRE, SIDE_DEFENDING),
                      Conflict(THEATRE, OTHER, SIDE_OBSERVING)});
    SaveTroopFile({Troops(ATT, ATT, 100000), Troops(THEATRE, THEATRE, 35000, 1000), Troops(THEATRE, OTHER, 5000),
                   Troops(OTHER, OTHER, 7000)});
    Crt_Srand(PlainDay());
    WarRoomDay();

    // U = 100,000 x 0.035 / 6 x 0.125 = 72.917: 35,000 / 40,000 of it = 63.8 -> 64,
    // 5,000 / 40,000 = 9.11 -> 9; W = 39,927.08 x 0.05 / 6 x 0.2 = 66.55 -> 67.
    EXPECT_EQ(TroopsOf(THEATRE, THEATRE).Dead, 1064u);
    EXPECT_EQ(TroopsOf(THEATRE, OTHER).Dead, 9u);
    EXPECT_EQ(TroopsOf(ATT, ATT).Dead, 67u);
    EXPECT_EQ(TroopsOf(OTHER, OTHER).Strength, 7000u);
    EXPECT_EQ(Numbers(OTHER).Manpower, 100000u);
    // GNP x 0.9967; damage 1000 x 100,000 x 0.0033.
    EXPECT_NEAR(Country(THEATRE).GNP, 996.7, 1e-9);
    EXPECT_NEAR(Damage(THEATRE), 330000.0, 1e-6);
    // Records in conflict order, each by the theatre's area order (10, 12, 11).
    EXPECT_EQ(report, "@mRWAR IN: Country11\n"
                      "@mS\n"
                      "@mYTroop Owner        Deaths        HQ\n"
                      "@mSCountry10              67 Country10\n"
                      "@mSCountry11               9 Country12\n"
                      "@mSCountry11              64 Country11\n"
                      "@mSCountry12               0 Country12\n");
    EXPECT_EQ(GameState.InWarRoom, 1);
}

// The war table, row by row: the U.S. attacks with 4,000,000 against
// 4,000,000 defenders of quality 1; its own quality aq (spending / 4,000,000)
// sets Q = 0.7 x aq x aq. At Q <= 1 the defender is the stronger side (the
// row counts the thresholds above Q), above 1 the attacker (row = Q rounded,
// minus 1). U = 4,000,000 x attacker's rate x 0.125; W = (4,000,000 - U) x
// defender's rate x 0.2; the U.S. popularity event's code is the U.S. side's
// column x 100, cut toward zero.
TEST_F(WarDay, EachRowOfTheWarTableKillsAndCostsPopularity)
{
    struct Case {
        double aq;
        int row;
        uint32_t u, w;
        int16_t code;
    };
    const Case cases[] = {
        // Defender stronger: U = 500,000 x B, W = (4e6 - U) x A x 0.2, code C x 100.
        {1.18, 0, 40000, 31680, -25},    // Q 0.975: 500k x .08; 3.96e6 x .04 x .2; -.25
        {1.1, 1, 25000, 27825, -12},     // Q 0.847: 500k x .05; 3.975e6 x .035 x .2; -.125
        {0.96, 2, 20000, 23880, 0},      // Q 0.645: 500k x .04; 3.98e6 x .03 x .2; .00025
        {0.85, 3, 15000, 19925, 0},      // Q 0.506: 500k x .03; 3.985e6 x .025 x .2; .00125
        {0.72, 4, 10000, 23940, 0},      // Q 0.363: 500k x .02; 3.99e6 x .03 x .2; .0025
        {0.56, 5, 7500, 27948, 0},       // Q 0.220: 500k x .015; 3.9925e6 x .035 x .2 = 27947.5; .0075
        {0.28, 6, 6000, 31952, 1},       // Q 0.0549: 500k x .012; 3.994e6 x .04 x .2; .01
        {0.14, 7, 4500, 35960, -1},      // Q 0.0137: 500k x .009; 3.9955e6 x .045 x .2 = 35959.5; -.0125
        {0.1, 8, 3500, 39965, -1},       // Q 0.007: 500k x .007; 3.9965e6 x .05 x .2; -.015
        {0.071, 9, 2000, 47976, 1},      // Q 0.00353: 500k x .004; 3.998e6 x .06 x .2; .0175
        {0.05, 10, 1500, 55979, 2},      // Q 0.00175: 500k x .003; 3.9985e6 x .07 x .2; .02
        {0.035, 11, 1000, 63984, 2},     // Q 0.000858: 500k x .002; 3.999e6 x .08 x .2; .0225
        {0.025, 12, 500, 71991, 2},      // Q 0.000438: 500k x .001; 3.9995e6 x .09 x .2; .025
        {0.017, 13, 450, 79991, 3},      // Q 0.000202: 500k x .0009; 3.99955e6 x .1 x .2; .03
        {0.013, 14, 400, 87991, -3},     // Q 0.000118: 500k x .0008; 3.9996e6 x .11 x .2; -.035
        {0.009, 15, 350, 95992, -4},     // Q 5.67e-5: 500k x .0007; 3.99965e6 x .12 x .2 = 95991.6; -.04
        {0.0064, 16, 300, 103992, 4},    // Q 2.87e-5: 500k x .0006; 3.9997e6 x .13 x .2; .045
        {0.0045, 17, 250, 111993, 5},    // Q 1.42e-5: 500k x .0005; 3.99975e6 x .14 x .2; .05
        {0.0032, 18, 200, 119994, 6},    // Q 7.17e-6: 500k x .0004; 3.9998e6 x .15 x .2; .0625
        {0.0022, 19, 150, 127995, 6},    // Q 3.39e-6: 500k x .0003; 3.99985e6 x .16 x .2; .065
        {0.0013, 20, 50, 167998, 7},     // Q 1.18e-6: 500k x .0001; 3.99995e6 x .21 x .2 = 167997.9; .075
        // Attacker stronger: U = 500,000 x A, W = (4e6 - U) x B x 0.2, code D x 100.
        {1.3, 0, 20000, 63680, -2},      // Q 1.18: 500k x .04; 3.98e6 x .08 x .2; -.025
        {1.7, 1, 17500, 39825, -1},      // Q 2.02: 500k x .035; 3.9825e6 x .05 x .2; -.0125
        {2.1, 2, 15000, 31880, 0},       // Q 3.09: 500k x .03; 3.985e6 x .04 x .2; -.003
        {2.4, 3, 12500, 23925, 0},       // Q 4.03: 500k x .025; 3.9875e6 x .03 x .2; -.004
        {2.7, 4, 15000, 15940, 0},       // Q 5.10: 500k x .03; 3.985e6 x .02 x .2; -.006
        {2.9, 5, 17500, 11948, 0},       // Q 5.89: 500k x .035; 3.9825e6 x .015 x .2 = 11947.5; -.0075
        {3.2, 6, 20000, 9552, -1},       // Q 7.17: 500k x .04; 3.98e6 x .012 x .2; -.01
        {3.4, 7, 22500, 7160, -1},       // Q 8.09: 500k x .045; 3.9775e6 x .009 x .2 = 7159.5; -.0125
        {3.6, 8, 25000, 5565, -2},       // Q 9.07: 500k x .05; 3.975e6 x .007 x .2; -.0225
        {3.8, 9, 30000, 3176, -2},       // Q 10.1: 500k x .06; 3.97e6 x .004 x .2; -.025
        {4.0, 10, 35000, 2379, -5},      // Q 11.2: 500k x .07; 3.965e6 x .003 x .2; -.05
        {4.1, 11, 40000, 1584, -7},      // Q 11.77: 500k x .08; 3.96e6 x .002 x .2; -.075
        {4.3, 12, 45000, 791, -10},      // Q 12.94: 500k x .09; 3.955e6 x .001 x .2; -.1
        {4.5, 13, 50000, 711, -12},      // Q 14.18: 500k x .1; 3.95e6 x .0009 x .2; -.125
        {4.6, 14, 55000, 631, -17},      // Q 14.81: 500k x .11; 3.945e6 x .0008 x .2 = 631.2; -.175
        {4.8, 15, 60000, 552, -22},      // Q 16.13: 500k x .12; 3.94e6 x .0007 x .2 = 551.6; -.225
        {4.9, 16, 65000, 472, -27},      // Q 16.81: 500k x .13; 3.935e6 x .0006 x .2 = 472.2; -.275
        {5.1, 17, 70000, 393, -32},      // Q 18.21: 500k x .14; 3.93e6 x .0005 x .2; -.325
        {5.2, 18, 75000, 314, -37},      // Q 18.93: 500k x .15; 3.925e6 x .0004 x .2; -.375
        {5.3, 19, 80000, 235, -42},      // Q 19.66: 500k x .16; 3.92e6 x .0003 x .2 = 235.2; -.425
        {5.9, 20, 105000, 78, -50},      // Q 24.37: 500k x .21; 3.895e6 x .0001 x .2 = 77.9; -.5
    };
    const uint32_t S = 4000000;
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "aq " << c.aq << " row " << c.row);
        Army us = Attacker(S, c.aq * S);
        SetArmy(US_COUNTRY, us);
        SetArmy(THEATRE, Defender(S, S));
        Fight(US_COUNTRY, {Troops(US_COUNTRY, THEATRE, S), Troops(THEATRE, THEATRE, S)});
        QSTUFF_QueueCount = 0;
        GameState.Popularity = 100;
        // The swing to the attacker (no reset at odds above 1), no modifier.
        Day(SeedFor({{1, 3, 1}, {0, 2, 1}}));
        EXPECT_EQ(TroopsOf(THEATRE, THEATRE).Dead, c.u);
        EXPECT_EQ(TroopsOf(US_COUNTRY, THEATRE).Dead, c.w);
        // At popularity 100 any change of a point or more waits in the queue;
        // a code of 0 changes nothing.
        auto pop = Queued(ET_POPULARITY_HIT);
        ASSERT_EQ(pop.size(), c.code != 0 ? 1u : 0u);
        if (c.code != 0) {
            EXPECT_EQ(pop[0].eventcode, c.code);
        }
        EXPECT_EQ(GameState.Popularity, 100.0f);
    }
}

// Leadership breakthroughs: a side whose LER (after the day's swing of
// 0.01) is below 0.5 may lose extra men, ((100 d + 10) / 10) x the other
// side's strength x a factor x 0.1, where d is the LER gap. Each case
// draws just under and just over its bound; the opposite swing moves the
// gap by 0.02 and the same draw misses.
TEST_F(WarDay, LeadershipBreakthroughsByTheLERGap)
{
    struct Case {
        const char* what;
        double attLer, defLer; // the countries' LERs (the defender's average is + 0.1)
        uint32_t sa, sd;
        bool above; // odds above 1: a reset draw comes first
        int16_t swing, reset, r1, r2;
        uint32_t attDead, defDead;
    };
    const Case cases[] = {
        // Q = 0.7 x (0.3 / 0.6) x 5 = 1.75, row 1. Swing 2: LERs 0.29 and 0.61,
        // d = 0.32, bound d / 5 x 100 = 6.4. U = 100,000 x .035 x .125 = 437.5;
        // W = 19,562.5 x .05 x .2 = 195.625, + 4.2 x 19,562.5 x .125 x .1 = 1,027.03.
        {"attacker, odds above 1, draw 6", 0.3, 0.5, 100000, 20000, true, 2, 2, 6, ANY, 1223, 438},
        {"attacker, odds above 1, draw 7", 0.3, 0.5, 100000, 20000, true, 2, 2, 7, ANY, 196, 438},
        {"attacker, odds above 1, swing 1", 0.3, 0.5, 100000, 20000, true, 1, 2, 6, ANY, 196, 438}, // d .28: 5.6
        // Q = 0.7 x (0.8 / 0.35) x 2 = 3.2, row 2. Swing 1: 0.81 and 0.34, d' = 0.47,
        // bound d' / 3 x 100 = 15.67. U = 100,000 x .03 x .125 = 375; W = 49,625 x
        // .04 x .2 = 397; U + 5.7 x 99,603 x .125 x .1 = 375 + 7,096.71.
        {"defender, odds above 1, draw 15", 0.8, 0.25, 100000, 50000, true, 1, ANY, ANY, 15, 397, 7472},
        {"defender, odds above 1, draw 16", 0.8, 0.25, 100000, 50000, true, 1, ANY, ANY, 16, 397, 375},
        {"defender, odds above 1, swing 2", 0.8, 0.25, 100000, 50000, true, 2, ANY, ANY, 15, 397, 375}, // d' .43: 14.3
        // Q = 0.7 x (0.3 / 0.55) x 1.25 = 0.477, row 3, the defender stronger.
        // Swing 2: 0.29 and 0.56, d = 0.27, bound d x 0.5 x 100 = 13.5. U = 100,000
        // x .03 x .125 = 375; W = 79,625 x .025 x .2 = 398.125, + 3.7 x 79,625 x .075 x .1 = 2,209.59.
        {"attacker, odds up to 1, draw 13", 0.3, 0.45, 100000, 80000, false, 2, ANY, 13, ANY, 2608, 375},
        {"attacker, odds up to 1, draw 14", 0.3, 0.45, 100000, 80000, false, 2, ANY, 14, ANY, 398, 375},
        {"attacker, odds up to 1, swing 1", 0.3, 0.45, 100000, 80000, false, 1, ANY, 13, ANY, 398, 375}, // d .23: 11.5
        // Q = 0.7 x (0.8 / 0.35) x 0.5 = 0.8, row 1, the defender stronger.
        // Swing 1: 0.81 and 0.34, d' = 0.47, bound d' / 1.5 x 100 = 31.33. U = 50,000
        // x .05 x .125 = 312.5; W = 99,687.5 x .035 x .2 = 697.8125; U + 5.7 x
        // 49,302.19 x .025 x .1 = 312.5 + 702.56.
        {"defender, odds up to 1, draw 31", 0.8, 0.25, 50000, 100000, false, 1, ANY, ANY, 31, 698, 1015},
        {"defender, odds up to 1, draw 32", 0.8, 0.25, 50000, 100000, false, 1, ANY, ANY, 32, 698, 313},
        {"defender, odds up to 1, swing 2", 0.8, 0.25, 50000, 100000, false, 2, ANY, ANY, 31, 698, 313}, // d' .43: 28.7
        // An LER of 0.44 is still below 0.5. Q = 0.7 x (0.45 / 0.9) x 5 = 1.75,
        // row 1; swing 2: 0.44 and 0.91, d = 0.47, bound 9.4; W = 195.625 +
        // 5.7 x 19,562.5 x .125 x .1 = 195.625 + 1,393.83.
        {"attacker at 0.44, draw 9", 0.45, 0.8, 100000, 20000, true, 2, 2, 9, ANY, 1589, 438},
        // Q = 0.7 x (0.8 / 0.45) x 100,000 / 60,000 = 2.07, row 1; swing 1: 0.81
        // and 0.44, d' = 0.37, bound 12.33; U = 437.5 + 4.7 x 99,404.375 x .125 x .1
        // = 437.5 + 5,840.01; W = 59,562.5 x .05 x .2 = 595.6.
        {"defender at 0.44, draw 12", 0.8, 0.35, 100000, 60000, true, 1, ANY, ANY, 12, 596, 6278},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Army a = Attacker(), d = Defender();
        a.ler = c.attLer;
        d.ler = c.defLer;
        SetArmy(ATT, a);
        SetArmy(THEATRE, d);
        Fight(ATT, {Troops(ATT, ATT, c.sa), Troops(THEATRE, THEATRE, c.sd)});
        Day(c.above ? SeedFor({{1, 3, c.swing}, {0, 2, 1}, {1, 4, c.reset}, {1, 100, c.r1}, {1, 100, c.r2}})
                  : SeedFor({{1, 3, c.swing}, {0, 2, 1}, {1, 100, c.r1}, {1, 100, c.r2}}));
        EXPECT_EQ(TroopsOf(ATT, ATT).Dead, c.attDead);
        EXPECT_EQ(TroopsOf(THEATRE, THEATRE).Dead, c.defDead);
    }
}

// A side's losses below 50 become a draw of 30..50; 50 itself stands.
TEST_F(WarDay, LossesBelowFiftyAreDrawn)
{
    // Q = 0.7 x 5,000 / 100,000 = 0.035, row 6, the defender stronger:
    // U = 5,000 x .012 x .125 = 7.5, drawn 44; W = 99,956 x .04 x .2 = 799.65.
    SetArmy(ATT, Attacker());
    SetArmy(THEATRE, Defender());
    Fight(ATT, {Troops(ATT, ATT, 5000), Troops(THEATRE, THEATRE, 100000)});
    // The attacker (morale 58.9) holds with a give-up draw of 1.
    Day(SeedFor({{1, 3, ANY}, {0, 2, 1}, {30, 50, 44}, {1, 100, ANY}, {1, 100, ANY}, {1, 100, 1}}));
    EXPECT_EQ(TroopsOf(THEATRE, THEATRE).Dead, 44u);
    EXPECT_EQ(TroopsOf(ATT, ATT).Dead, 800u);

    // Q = 0.7 x 10,000 / 5,600 = 1.25, row 0, the attacker stronger:
    // U = 10,000 x .04 x .125 = 50, not drawn (the 35 below would be).
    SetArmy(ATT, Attacker());
    SetArmy(THEATRE, Defender());
    Fight(ATT, {Troops(ATT, ATT, 10000), Troops(THEATRE, THEATRE, 5600)});
    Day(SeedFor({{1, 3, 1}, {0, 2, 1}, {1, 4, ANY}, {30, 50, 35}}));
    EXPECT_EQ(TroopsOf(THEATRE, THEATRE).Dead, 50u);
    EXPECT_EQ(TroopsOf(ATT, ATT).Dead, 89u); // 5,550 x .08 x .2 = 88.8

    // Q = 0.7 x 9,000 / 5,000 = 1.26, row 0: U = 9,000 x .04 x .125 = 45, drawn 35.
    SetArmy(ATT, Attacker());
    SetArmy(THEATRE, Defender());
    Fight(ATT, {Troops(ATT, ATT, 9000), Troops(THEATRE, THEATRE, 5000)});
    Day(SeedFor({{1, 3, 1}, {0, 2, 1}, {1, 4, ANY}, {30, 50, 35}}));
    EXPECT_EQ(TroopsOf(THEATRE, THEATRE).Dead, 35u);
    EXPECT_EQ(TroopsOf(ATT, ATT).Dead, 79u); // 4,965 x .08 x .2 = 79.4
}

// Before the battle an owner's manpower is cut to half its population and
// each of its records to its manpower.
TEST_F(WarDay, ArmiesAreCutToHalfThePopulation)
{
    SetArmy(ATT, Attacker());
    Army d = Defender(50000, 30000);
    d.population = 60000; // half: 30,000 soldiers at most
    SetArmy(THEATRE, d);
    Fight(ATT, {Troops(ATT, ATT, 100000), Troops(THEATRE, THEATRE, 35000)});
    Day(PlainDay());
    // Manpower and strength 30,000, spending 30,000: Q = 0.7 x 100,000 / 30,000
    // = 2.33, row 1; U = 437.5 -> 438.
    EXPECT_EQ(TroopsOf(THEATRE, THEATRE).Strength, 29562u);
    EXPECT_EQ(TroopsOf(THEATRE, THEATRE).Dead, 438u);
    EXPECT_EQ(Numbers(THEATRE).Manpower, 29562u);
    EXPECT_EQ(TroopsOf(ATT, ATT).Dead, 296u); // 29,562.5 x .05 x .2 = 295.6
}

// A side gives up when a draw of 1..100 passes its morale + 2, morale being
// 100 - 300 x dead / strength + average ambition squared after the day.
TEST_F(WarDay, ASideGivesUpWhenTheDrawPassesItsMoralePlusTwo)
{
    SIM_TranscriptOn = 1;
    // Attacker of ambition 2 with 20,000 dead, defender of ambition 4 (6):
    // Q = 0.7 x (2 / 6) = 0.233, row 5, the defender stronger; W = 99,812.5 x
    // .035 x .2 = 698.69; morale 100 - 300 x 20,698.69 / 99,301.31 + 4 = 41.47.
    for (int16_t draw : {43, 44}) {
        SCOPED_TRACE(draw);
        SIM_Transcript.clear();
        Army a = Attacker(), d = Defender();
        a.ambition = 2;
        d.ambition = 4;
        SetArmy(ATT, a);
        SetArmy(THEATRE, d);
        Fight(ATT, {Troops(ATT, ATT, 100000, 20000), Troops(THEATRE, THEATRE, 100000)});
        Day(SeedFor({{1, 3, ANY}, {0, 2, 1}, {1, 100, ANY}, {1, 100, ANY}, {1, 100, draw}}));
        const bool gaveUp = draw > 43;
        EXPECT_EQ(Active(LoadConflictFile()), gaveUp ? 0 : 2);
        EXPECT_EQ(LoadConflictFile().empty(), gaveUp); // ended records compacted
        EXPECT_EQ(Damage(THEATRE), gaveUp ? 0.0 : 2.0e6);
        EXPECT_EQ(SIM_Transcript.find("message: S U R R E N D E R !   --  Country10 has surrendered!  Country11 "
                                      "has successfully defended itself!") != std::string::npos,
                  gaveUp)
            << SIM_Transcript;
        EXPECT_EQ(Numbers(THEATRE).Owner, THEATRE);
    }
    // Attacker of ambition 6 (36), defender of ambition 0 (2) with 20,000
    // dead: Q = 0.7 x 3 = 2.1, row 1; U = 437.5; morale 100 - 300 x 20,437.5 /
    // 99,562.5 + 4 = 42.42: the defender holds at 44 and gives up at 45, and
    // the theatre passes to the attacker.
    for (int16_t draw : {44, 45}) {
        SCOPED_TRACE(draw);
        SIM_Transcript.clear();
        Army a = Attacker(), d = Defender();
        a.ambition = 6;
        d.ambition = 0;
        SetArmy(ATT, a);
        SetArmy(THEATRE, d);
        TCountryNumbers n = Numbers(THEATRE);
        n.Owner = THEATRE;
        SetNumbers(THEATRE, n);
        Fight(ATT, {Troops(ATT, ATT, 100000), Troops(THEATRE, THEATRE, 100000, 20000)});
        Day(SeedFor({{1, 3, 1}, {0, 2, 1}, {1, 4, ANY}, {1, 100, ANY}, {1, 100, ANY}, {1, 100, ANY}, {1, 100, draw}}));
        const bool gaveUp = draw > 44;
        EXPECT_EQ(Active(LoadConflictFile()), gaveUp ? 0 : 2);
        EXPECT_EQ(Numbers(THEATRE).Owner, gaveUp ? ATT : THEATRE);
        EXPECT_EQ(Damage(THEATRE), gaveUp ? 0.0 : 2.0e6);
        EXPECT_EQ(SIM_Transcript.find("message: S U R R E N D E R !   --  Country11 has lost!  Country10 has "
                                      "successfully taken possession of Country11!") != std::string::npos,
                  gaveUp)
            << SIM_Transcript;
    }
}

// On U.S. soil nobody surrenders: the war room's daily mode ends instead.
TEST_F(WarDay, AWarOnUSSoilGoesOnWhenASideGivesUp)
{
    SetNeighbours(US_COUNTRY, {ATT});
    SetArmy(ATT, Attacker());
    SetArmy(US_COUNTRY, Defender());
    SaveConflictFile({Conflict(US_COUNTRY, ATT, SIDE_ATTACKING), Conflict(US_COUNTRY, US_COUNTRY, SIDE_DEFENDING)});
    // 40 attackers against 100,000: W cuts them to 0, and a side without
    // strength gives up whatever its draw.
    SaveTroopFile({Troops(ATT, ATT, 40), Troops(US_COUNTRY, US_COUNTRY, 100000)});
    Crt_Srand(1);
    WarRoomDay();
    EXPECT_EQ(TroopsOf(ATT, ATT).Strength, 0u);
    EXPECT_EQ(GameState.InWarRoom, 0);
    EXPECT_EQ(Active(LoadConflictFile()), 2);
    EXPECT_EQ(report.find("S U R R E N D E R"), std::string::npos) << report;
}

// A theatre where the attackers have no troops left ends without a battle.
TEST_F(WarDay, ATheatreWithoutAttackingTroopsEndsWithoutABattle)
{
    SetArmy(ATT, Attacker());
    SetArmy(THEATRE, Defender());
    SaveConflictFile({Conflict(THEATRE, ATT, SIDE_ATTACKING), Conflict(THEATRE, THEATRE, SIDE_DEFENDING),
                      Conflict(THEATRE, OTHER, SIDE_OBSERVING)});
    SaveTroopFile({Troops(ATT, ATT, 0), Troops(THEATRE, THEATRE, 50000)});
    Crt_Srand(1);
    RunWarDay();
    auto c = LoadConflictFile();
    ASSERT_EQ(c.size(), 3u);
    for (const TConflictRec& r : c) EXPECT_EQ(r.Status, RECORD_ENDED);
    EXPECT_EQ(TroopsOf(THEATRE, THEATRE).Dead, 0u);
    EXPECT_EQ(Country(THEATRE).GNP, 1000.0);
    EXPECT_EQ(Damage(THEATRE), 0.0);
}

// A nuclear power of the attacking or defending side whose morale is below
// 50 strikes when a draw of 1..6 is below its ambition and a second one
// above its peace level; the strike comes 1..5 hours later.
TEST_F(WarDay, ALosingNuclearPowerStrikes)
{
    struct Case {
        const char* what;
        int16_t level;
        uint32_t dead;
        int16_t r1, r2, hours;
        bool strikes;
    };
    // Attacker of ambition 2 and peace level 3, the day as in the give-up
    // case: morale 100 - 300 x (dead + 698.69) / 99,301.31 + 4.
    const Case cases[] = {
        {"level 4, morale 41.5", 4, 20000, 1, 4, 5, true},
        {"level 3", 3, 20000, 1, 4, 5, false},
        {"first draw not below the ambition", 4, 20000, 2, 4, 5, false},
        {"second draw not above the peace level", 4, 20000, 1, 3, 5, false},
        {"morale 50.5", 4, 17000, 1, 4, 5, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Army a = Attacker(), d = Defender();
        a.ambition = 2;
        a.nuclear = c.level;
        a.peace = 3;
        d.ambition = 4;
        SetArmy(ATT, a);
        SetArmy(THEATRE, d);
        Fight(ATT, {Troops(ATT, ATT, 100000, c.dead), Troops(THEATRE, THEATRE, 100000)});
        QSTUFF_QueueCount = 0;
        // The draws as a strike would take them, then the attacker's give-up
        // draw of 1 (it holds); where no strike comes the later ones fall
        // elsewhere.
        Day(SeedFor({{1, 3, ANY}, {0, 2, 1}, {1, 100, ANY}, {1, 100, ANY}, {1, 6, c.r1}, {1, 6, c.r2},
                     {1, 5, c.hours}, {1, 100, 1}}));
        auto strikes = Queued(ET_COUNTRY_ACTION);
        ASSERT_EQ(strikes.size(), c.strikes ? 1u : 0u);
        if (!c.strikes) continue;
        const TQueueRec& q = strikes[0];
        EXPECT_EQ(q.timevalue, GAME_EPOCH + DAY + 5 * 3600u);
        EXPECT_EQ(q.eventcode, ACT_NUCLEAR_STRIKE);
        EXPECT_EQ(q.ActingCountry, ATT);
        EXPECT_EQ(q.VictimCountry, THEATRE);
        EXPECT_EQ(q.HoldAmount, 2);
        EXPECT_EQ(q.oldambition, 2.0f);
        EXPECT_EQ(q.Parent, -1);
    }
}

// The U.S. gets one popularity event a day, an hour on, from its first
// record on a fighting side; in the war room its value is a sixth.
TEST_F(WarDay, TheUSPopularityEventOfADay)
{
    // The U.S. in two records of 50,000, quality 4.4, ambition 4.5, against
    // 100,000: Q = 0.7 x 4.4 x 4.4 x 4.5 / 4 = 15.25, row 14, the U.S.
    // stronger: column D, -0.175. As an observer it stands beside 1,000
    // attackers of country 10.
    auto fight = [&](uint8_t side, double spending = 440000) {
        Army us = Attacker(100000, spending);
        us.ambition = 4.5f;
        SetArmy(US_COUNTRY, us);
        TCountryNumbers n = Numbers(US_COUNTRY);
        n.Ethic = 2.5f;
        SetNumbers(US_COUNTRY, n);
        SetArmy(THEATRE, Defender());
        SetArmy(ATT, Attacker());
        std::vector<TConflictRec> c = {Conflict(THEATRE, US_COUNTRY, side), Conflict(THEATRE, THEATRE, SIDE_DEFENDING)};
        std::vector<TTroopRec> t = {Troops(US_COUNTRY, ATT, 50000), Troops(US_COUNTRY, OTHER, 50000),
                                    Troops(THEATRE, THEATRE, 100000)};
        if (side == SIDE_OBSERVING) {
            c.push_back(Conflict(THEATRE, ATT, SIDE_ATTACKING));
            t.push_back(Troops(ATT, ATT, 1000));
        }
        SaveConflictFile(c);
        SaveTroopFile(t);
        QSTUFF_QueueCount = 0;
        Crt_Srand(SeedFor({{1, 3, 1}, {0, 2, 1}}));
    };
    fight(SIDE_ATTACKING);
    RunWarDay();
    auto pop = Queued(ET_POPULARITY_HIT);
    ASSERT_EQ(pop.size(), 1u);
    EXPECT_EQ(pop[0].timevalue, GAME_EPOCH + DAY + 3600u);
    EXPECT_EQ(pop[0].eventcode, -17); // -0.175 x 100 = -17.5
    EXPECT_EQ(pop[0].ActingCountry, ACT_DEPLOY_TROOPS);
    EXPECT_EQ(pop[0].VictimCountry, THEATRE);
    EXPECT_EQ(pop[0].oldambition, 4.5f);
    EXPECT_EQ(pop[0].oldethic, 2.5f);
    EXPECT_EQ(pop[0].HoldAmount, 4);
    EXPECT_EQ(pop[0].Parent, -1);

    fight(SIDE_ATTACKING);
    WarRoomDay();
    pop = Queued(ET_POPULARITY_HIT);
    ASSERT_EQ(pop.size(), 1u);
    EXPECT_EQ(pop[0].eventcode, -2); // -0.175 / 6 x 100 = -2.92

    // Quality 1.1: Q = 0.7 x 1.1 x 1.1 x 4.5 / 4 = 0.953, row 0, the U.S.
    // weaker: column C, -0.25, a sixth in the war room.
    fight(SIDE_ATTACKING, 110000);
    WarRoomDay();
    pop = Queued(ET_POPULARITY_HIT);
    ASSERT_EQ(pop.size(), 1u);
    EXPECT_EQ(pop[0].eventcode, -4); // -0.25 / 6 x 100 = -4.17

    fight(SIDE_OBSERVING);
    GameState.InWarRoom = 0;
    RunWarDay();
    EXPECT_TRUE(Queued(ET_POPULARITY_HIT).empty());
}

// Ambition, LER, quality and police weigh the odds, averaged over each
// side's records: two records a side, just inside row 2 from below and from
// above, so that any factor moved a little shifts the row. Attacker:
// ambition 5, LER 0.6, police 3, spending 150,000 on 100,000 men (quality
// 1.5); defender: ambition 1 + 2, LER 0.5 + 0.1, police 2, 80,000 on 100,000
// (0.8). Q = (5 / 20 x 0.6 x 1.5 x Sa x 0.7 x (1 - 2 / 20) x 1.5 / 0.8) /
// (3 / 20 x 0.6 x 0.8 x Sd x (1 - 1 / 20)) = 3.8857 x Sa / Sd.
TEST_F(WarDay, TheOddsWeighAmbitionLERQualityAndPolice)
{
    struct Case {
        uint32_t a1, a2, d1, d2;
        double attSpending, defSpending;
        uint32_t defDead;
    };
    const Case cases[] = {
        // Sa 64,900: Q = 2.52, row 2: U = 64,900 x .03 x .125 = 243.375; 60% -> 146, 40% -> 97.
        {40000, 24900, 60000, 40000, 150000, 80000, 146 + 97},
        // Sa 89,500: Q = 3.48, row 2: U = 335.625; 201.4 -> 201, 134.25 -> 134.
        {50000, 39500, 60000, 40000, 150000, 80000, 201 + 134},
        // A defender without spending has quality 0.0001; the attacker's 20 on
        // 100,000 men is 0.0002: Q = 5/20 x .6 x .0002 x .7 x .9 x 2 /
        // (3/20 x .6 x .0001 x .95) = 4.42 at Sa = Sd, row 3:
        // U = 100,000 x .025 x .125 = 312.5: 187.5 -> 188, 125.
        {50000, 50000, 60000, 40000, 20, 0, 188 + 125},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.a1 + c.a2);
        Army a = Attacker(100000, c.attSpending), d = Defender(100000, c.defSpending);
        a.ambition = 5;
        a.ler = 0.6;
        a.police = 3;
        d.ambition = 1;
        d.ler = 0.5;
        d.police = 2;
        SetArmy(ATT, a);
        SetArmy(THEATRE, d);
        Fight(ATT, {Troops(ATT, ATT, c.a1), Troops(ATT, OTHER, c.a2), Troops(THEATRE, THEATRE, c.d1),
                    Troops(THEATRE, OTHER, c.d2)});
        Day(PlainDay());
        EXPECT_EQ(TroopsOf(THEATRE, THEATRE).Dead + TroopsOf(THEATRE, OTHER).Dead, c.defDead);
    }
}

namespace {
// Both sides of quality 1 (a billion men and dollars at home), LER 0.8 and
// ambition 4 unless given: Q = 0.7 x Sa / Sd x (attacker LER / defender LER).
TForceTotals Totals(double strength, double ler = 0.8)
{
    TForceTotals t{};
    t.Strength = strength;
    t.HomeTroops = 1e9;
    t.SpendingSum = 1e9;
    t.LERAverage = ler;
    t.AmbitionAverage = 4;
    t.PoliceAverage = 1;
    t.Count = 1;
    return t;
}
class WarOdds : public War {};

int Odds(double q, uint32_t seed, double attLer = 0.8, double defLer = 0.8)
{
    TForceTotals at = Totals(q / 0.7 * 1e6 * defLer / attLer, attLer), df = Totals(1e6, defLer);
    Crt_Srand(seed);
    return EstimateBattleOdds(&at, &df);
}
} // namespace

// At odds up to 1 the row counts the thresholds above Q (the defender
// stronger, shown negative); each threshold is met just above and below.
TEST_F(WarOdds, TheOddsThresholdsSetTheDefendersRow)
{
    const double th[20] = {0.86, 0.72, 0.58, 0.44, 0.30, 0.16, 0.02, 0.01, 0.005, 0.0025, 0.0012, 0.0006, 0.0003,
                           0.00015, 0.00008, 0.00004, 0.00002, 0.00001, 0.000005, 0.0000025};
    const uint32_t seed = SeedFor({{1, 3, ANY}, {0, 2, 1}}); // no modifier
    for (int k = 0; k < 20; ++k) {
        SCOPED_TRACE(th[k]);
        EXPECT_EQ(Odds(th[k] * 1.02, seed), -k);      // below thresholds 0..k-1 only
        EXPECT_EQ(Odds(th[k] * 0.98, seed), -(k + 1)); // below threshold k too
    }
    EXPECT_EQ(Odds(0.30, seed), -4); // at a threshold is not below it
}

// The day's modifier: +-0.001 up to odds 0.002, +-0.14 up to 1, +-0.2 up
// to 2, +-1 above; a draw of 0 takes it off, 1 drops it, 2 adds it. Above
// 1 the row is Q rounded, minus 1, at most 20.
TEST_F(WarOdds, TheDaysModifierAndTheAttackersRow)
{
    struct Case {
        double q;
        int16_t draw;
        int row;
    };
    const Case cases[] = {
        {0.0018, 0, -11}, // 0.0008: below 0.86 .. 0.0012
        {0.0018, 1, -10}, // 0.0018: below 0.86 .. 0.0025
        {0.0018, 2, -9},  // 0.0028: below 0.86 .. 0.005
        {0.008, 2, -6},   // 0.148: below 0.86 .. 0.16
        {0.155, 2, -5},   // 0.295: below 0.86 .. 0.30
        {0.585, 0, -3},   // 0.445: below 0.86 .. 0.58
        {0.55, 0, -4},    // 0.41: below 0.86 .. 0.44
        {0.55, 1, -3},    // 0.55
        {0.55, 2, -2},    // 0.69
        {0.95, 2, 0},     // 1.09: the attacker's row 0
        {1.45, 0, 0},     // 1.25 -> 1 - 1
        {1.45, 2, 1},     // 1.65 -> 2 - 1
        {1.35, 2, 1},     // 1.55 -> 2 - 1
        {1.9, 2, 1},      // 2.1 -> 2 - 1
        {2.1, 0, 0},      // 1.1 -> 1 - 1
        {2.1, 1, 1},      // 2.1 -> 2 - 1
        {2.1, 2, 2},      // 3.1 -> 3 - 1
        {2.45, 1, 1},     // 2.45 -> 2 - 1
        {2.55, 1, 2},     // 2.55 -> 3 - 1
        {21.4, 1, 20},    // 21.4 -> 21 - 1
        {30, 1, 20},      // 30 -> 29, limited to 20
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.q << " draw " << c.draw);
        // The swing to the attacker: no reset to 1 above odds 1.
        EXPECT_EQ(Odds(c.q, SeedFor({{1, 3, 1}, {0, 2, c.draw}})), c.row);
    }
}

// Above odds 1 a draw of 1 in 1..4 brings Q back to 1 (row 0) when the
// defender's LER, after the day's swing of 0.01, is above the attacker's
// and above 0.5.
TEST_F(WarOdds, ABetterLedDefenderMayHoldTheOddsAtOne)
{
    struct Case {
        double attLer, defLer;
        int16_t swing, reset;
        int row;
    };
    const Case cases[] = {
        {0.6, 0.7, 2, 1, 0},     // 0.59 < 0.71
        {0.6, 0.7, 2, 2, 2},     // no reset: Q 3.1 -> row 2
        {0.6, 0.62, 1, 1, 2},    // 0.61 = 0.61
        {0.6, 0.62, 2, 1, 0},    // 0.59 < 0.63
        {0.3, 0.505, 1, 1, 2},   // 0.495, not above 0.5
        {0.3, 0.505, 2, 1, 0},   // 0.515
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.attLer << " " << c.defLer << " swing " << c.swing);
        EXPECT_EQ(Odds(3.1, SeedFor({{1, 3, c.swing}, {0, 2, 1}, {1, 4, c.reset}}), c.attLer, c.defLer), c.row);
    }
}

// A side loses at most what it has: the day's losses are cut to its
// strength before they are shared among its records and taken from the
// owners' manpower.
TEST_F(WarDay, ASideLosesAtMostWhatItHas)
{
    // Defenders 11 and 12, 500 each at home, against 100,000: Q = 0.7 x 100
    // = 70, row 20: U = 100,000 x .21 x .125 = 2,625, cut to 1,000: 500 each.
    SetArmy(ATT, Attacker());
    SetArmy(THEATRE, Defender());
    SetArmy(OTHER, Defender());
    SaveConflictFile({Conflict(THEATRE, ATT, SIDE_ATTACKING), Conflict(THEATRE, THEATRE, SIDE_DEFENDING),
                      Conflict(THEATRE, OTHER, SIDE_DEFENDING)});
    SaveTroopFile({Troops(ATT, ATT, 100000), Troops(THEATRE, THEATRE, 500), Troops(OTHER, OTHER, 500)});
    Day(PlainDay());
    EXPECT_EQ(Numbers(OTHER).Manpower, 99500u);

    // 100 attackers against 100,000: Q = 0.0007, row 11, the defender
    // stronger: W = about 99,960 x .08 x .2 = 15,994, cut to 100.
    SetArmy(ATT, Attacker());
    SetArmy(THEATRE, Defender());
    Fight(ATT, {Troops(ATT, ATT, 100), Troops(THEATRE, THEATRE, 100000)});
    Day(SeedFor({{1, 3, ANY}, {0, 2, 1}}));
    EXPECT_EQ(Numbers(ATT).Manpower, 99900u);
}

// The war damage of a theatre is at most its GNP x 100,000.
TEST_F(WarDay, ATheatresDamageIsAtMostItsGNP)
{
    SetArmy(ATT, Attacker());
    SetArmy(THEATRE, Defender());
    Fight(ATT, {Troops(ATT, ATT, 100000), Troops(THEATRE, THEATRE, 40000)});
    TWarDamage d{};
    d[THEATRE] = 9.9e7;
    SaveDamageFile(d);
    Day(PlainDay());
    // 9.9e7 + 2e6 is above 980 x 100,000.
    EXPECT_NEAR(Damage(THEATRE), 9.8e7, 1e-6);
}

// A breakthrough can kill more than a record holds: the record keeps 0 and
// counts its former strength as dead, while its owner's manpower loses the
// whole share.
TEST_F(WarDay, ARecordLosesNoMoreThanItsStrength)
{
    // Defenders 11 at home and 12 in 11, 2,500 each, LER 0.25 (+ 0.1);
    // Q = 0.7 x (0.8 / 0.35) x 20 = 32, row 20: U = 2,625; W = 2,375 x .0001 x
    // .2, drawn 40; swing 1: 0.81 and 0.34, d' = 0.47, bound 15.67, draw 15:
    // U + 5.7 x 99,960 x .125 x .1 = 2,625 + 7,122.15 = 9,747.15, half each:
    // 4,873.6 -> 4,874.
    SetArmy(ATT, Attacker());
    Army d = Defender();
    d.ler = 0.25;
    SetArmy(THEATRE, d);
    SetArmy(OTHER, d);
    SaveConflictFile({Conflict(THEATRE, ATT, SIDE_ATTACKING), Conflict(THEATRE, THEATRE, SIDE_DEFENDING),
                      Conflict(THEATRE, OTHER, SIDE_DEFENDING)});
    SaveTroopFile({Troops(ATT, ATT, 100000), Troops(THEATRE, THEATRE, 2500), Troops(OTHER, THEATRE, 2500)});
    Day(SeedFor({{1, 3, 1}, {0, 2, 1}, {1, 4, ANY}, {30, 50, 40}, {1, 100, ANY}, {1, 100, 15}}));
    TTroopRec r = TroopsOf(OTHER, THEATRE); // a loser's record abroad outlives the surrender
    EXPECT_EQ(r.Strength, 0u);
    EXPECT_EQ(r.Dead, 2500u);
    EXPECT_EQ(Numbers(OTHER).Manpower, 95126u); // 100,000 - 4,874
    EXPECT_EQ(TroopsOf(ATT, THEATRE).Dead, 40u);  // the victor's army moved into the theatre
}

// When the attackers give up the defenders are not asked: the theatre
// stays its own although its defenders were beaten too.
TEST_F(WarDay, OnlyTheAttackersGiveUpWhenBothWould)
{
    SIM_TranscriptOn = 1;
    // As in the give-up case (the attacker's morale 41.47, draw 44), the
    // defenders with 50,000 dead: morale 100 - 300 x 50,187.5 / 99,812.5 + 36 < 0.
    Army a = Attacker(), d = Defender();
    a.ambition = 2;
    d.ambition = 4;
    SetArmy(ATT, a);
    SetArmy(THEATRE, d);
    Fight(ATT, {Troops(ATT, ATT, 100000, 20000), Troops(THEATRE, THEATRE, 100000, 50000)});
    Day(SeedFor({{1, 3, ANY}, {0, 2, 1}, {1, 100, ANY}, {1, 100, ANY}, {1, 100, 44}}));
    EXPECT_EQ(Numbers(THEATRE).Owner, THEATRE);
    EXPECT_NE(SIM_Transcript.find("Country10 has surrendered!"), std::string::npos) << SIM_Transcript;
    EXPECT_EQ(SIM_Transcript.find("has lost!"), std::string::npos) << SIM_Transcript;
}
