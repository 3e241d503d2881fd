// The success estimate: one hand-worked case for each rule of each action
// code, its floors and caps, the four figures it hands back and what it
// leaves changed in the world.
#include "sim_fixture.h"

#include <functional>

#include "sim/ACTODDS.h"
#include "sim/RELATION.h"

namespace {
class SuccessEstimate : public SimWorld {
protected:
    void Fresh()
    {
        ResetDataStore();
        WriteWorld();
        ReadDataRecord(WORLD_FILE, WORLD_Record, 0);
    }
};
} // namespace

// Country 20 (or 101, which holds major-power slot 1) against 21 in the
// small world: total, military and economic influence 2, peace 3, LER 0.5,
// efficiency 1, ethic 3, ambition 3, police 2, outcry 20, GNP 1,000, no
// teams (two countries in none count as one team), the same ideology (g 5,
// w 80), relation 7, world peace 3. The target's anxieties come out of the
// world: social and economic 0, military 0 (its region has no military
// total), political 3 x (0.5 / 0.5) x (0.5 x 3) x 4 x 2.25 x (4 / 3 + 3) /
// 4 = 43.875 at ambition 3 and 0 at ambition 0, nuclear 100 in a team and 0
// at ambition 0.
TEST_F(SuccessEstimate, EachCodeFollowsItsRule)
{
    struct Case {
        const char* what;
        int16_t code;
        std::function<void()> setup;
        int16_t expected;
        int16_t actor = 20, target = 21;
    };
    auto aid = [this](int16_t kinds) {
        TCountryAssets a = Assets(21);
        a.Aid[0][1] = kinds;
        SetAssets(21, a);
    };
    // The social anxiety of 21: population growth 0.023 / 0.023 x police 2
    // x 10 x ambition 3 x (0.03 / GNP growth 0.03) = 60.
    auto social = [this]() {
        SetN(21, [](TCountryNumbers& n) {
            n.PopulationGrowth = 0.023f;
            n.GNPGrowth = 0.03f;
        });
    };
    const Case cases[] = {
        // 5 x 0 / 20 + 5 = 5, floor 2 + 5
        {"social reform, no aid", 0, [] {}, 7},
        // aid 1 at slot 1, anxiety 60: 1 x 1e6 x 60 / (1000 x 0.25 x 1e5) x
        // 80 = 192; 5 x 192 / 20 + 5 = 53; LER 1 caps at 100
        {"social reform, aid", 0, [&] { social(); aid(1); Set(101, [](TCountryRecord& r) { r.LER = 1; }); }, 53, 101},
        {"social reform, capped", 0, [&] { social(); aid(1); }, 50, 101},
        {"human rights, ethic 3 against 3", 1, [] {}, 0},
        // 10 x 80 / 10 = 80, capped at 0.5 x 75 = 37.5
        {"human rights, no aid", 1, [&] { SetN(20, [](TCountryNumbers& n) { n.Ethic = 4; }); }, 37},
        // hostile (w 10): 10 x 10 / 10 = 10
        {"human rights, hostile", 1,
         [&] {
             SetN(20, [](TCountryNumbers& n) { n.Ethic = 4; n.Ideology = 'A'; });
             SetN(21, [](TCountryNumbers& n) { n.Ideology = 'B'; });
         },
         10},
        // aid 1: 1 / (1000 x 0.25 / 10) x 100 = 4, x 80 / 10 = 32
        {"human rights, aid", 1,
         [&] {
             aid(1);
             SetN(101, [](TCountryNumbers& n) { n.Ethic = 4; });
             Set(101, [](TCountryRecord& r) { r.LER = 1; });
         },
         32, 101},
        // (-15 + 35 + 10 + 12 + 20) x 3 x 0.25 = 46.5
        {"envoy", 2, [] {}, 46},
        {"envoy, capped", 2, [&] { Set(20, [](TCountryRecord& r) { r.LER = 0.4; }); }, 40},
        // actor's ethic 1, target's ambition 6 and peace 1: (-30 + 35 + 10 +
        // 12 + 0) x 1 x 0.25 = 6.75, raised to 2 + 10
        {"envoy, floor", 2,
         [&] {
             SetN(20, [](TCountryNumbers& n) { n.Ethic = 1; });
             SetN(21, [](TCountryNumbers& n) { n.Ambition = 6; });
             Set(21, [](TCountryRecord& r) { r.PeaceLevel = 1; });
         },
         12},
        // the region's military total 4 gives the target a military anxiety
        // of (100 - 2 / 4 x 100) / 3 x (3 + 10) / 10 x (4 / 3 + 3) x 0.25 =
        // 23.47: (-15 + 35 + (10 - 4.69) + 12 + 20) x 0.75 = 42.98
        {"envoy, an anxious target", 2,
         [&] {
             TRegionRecord g = Region(CountryRegion(21));
             g.MilitaryInfluenceTotal = 4;
             SetRegion(CountryRegion(21), g);
         },
         42},
        // -15 + 70 + 0.5 x 30 + 20 = 90
        {"cultural exchange, one team", 3, [] {}, 90},
        // target in team 5: -15 + 70 - 15 + 20 = 60
        {"cultural exchange, the target in a team", 3, [&] { Set(21, [](TCountryRecord& r) { r.Bloc = 5; }); }, 60},
        // the actor in team 5, the target in none: -15 + 70 + 5 + 20 = 80
        {"cultural exchange, a teamless target", 3, [&] { Set(20, [](TCountryRecord& r) { r.Bloc = 5; }); }, 80},
        // the target's bloc byte 0x80 holds no team: one team, 90
        {"cultural exchange, a bit beyond the team", 3, [&] { Set(21, [](TCountryRecord& r) { r.Bloc = 0x80; }); }, 90},
        // ambition 1, peace 6: -5 + 70 + 15 + 50 = 130, capped at 100
        {"cultural exchange, capped", 3,
         [&] {
             SetN(21, [](TCountryNumbers& n) { n.Ambition = 1; });
             Set(21, [](TCountryRecord& r) { r.PeaceLevel = 6; });
         },
         100},
        // political anxiety 43.875: (-15 + 35 + 1.225 + 12 + 20) x 3 x
        // 0.375 = 59.9, floor 10 x 7, cap 50
        {"presence", 4, [] {}, 50},
        // ambition 0: (0 + 35 + 10 + 12 + 20) x 1.125 = 86.6; LER 1
        {"presence, calm target", 4,
         [&] {
             SetN(21, [](TCountryNumbers& n) { n.Ambition = 0; });
             Set(20, [](TCountryRecord& r) { r.LER = 1; });
         },
         86},
        // ambition 0, LER 1, peace 1.5: (0 + 35 + 10 + 12 + 5) x 1.125 =
        // 69.75, raised to 10 x 7
        {"presence, floor", 4,
         [&] {
             SetN(21, [](TCountryNumbers& n) { n.Ambition = 0; });
             Set(21, [](TCountryRecord& r) { r.PeaceLevel = 1.5; });
             Set(20, [](TCountryRecord& r) { r.LER = 1; });
         },
         70},
        {"presence at peace 1", 4, [&] { Set(21, [](TCountryRecord& r) { r.PeaceLevel = 1; }); }, 5},
        // 40 + 120 + 20 + 20 = 200, capped at 100 with LER 1
        {"economic ties", 5, [&] { Set(20, [](TCountryRecord& r) { r.LER = 1; }); }, 100},
        // ambition 6, peace 1, the target in team 5 (relation 7): 10 + 120
        // - 30 + 0 = 100; LER 0.9 caps at 90
        {"economic ties, a target in a team", 5,
         [&] {
             SetN(21, [](TCountryNumbers& n) { n.Ambition = 6; });
             Set(21, [](TCountryRecord& r) { r.PeaceLevel = 1; r.Bloc = 5; });
             Set(20, [](TCountryRecord& r) { r.LER = 0.9; });
         },
         90},
        // 50 + 70 - 50
        {"condemnation", 6, [] {}, 70},
        {"condemnation, 1.0 against 0.2", 6,
         [&] {
             Set(20, [](TCountryRecord& r) { r.LER = 1; });
             Set(21, [](TCountryRecord& r) { r.LER = 0.2; });
         },
         150},
        // 80 x 1 x 0.25 = 20, floor 2 x 0.5 + 10
        {"investment", 7, [] {}, 20},
        // economic influence 30: 20 raised to 30 x 0.5 + 10 = 25
        {"investment, floor", 7, [&] { Set(20, [](TCountryRecord& r) { r.EconomicInfluence = 30; }); }, 25},
        // 0.027 > 0.02 x 1.34 = 0.0268
        {"investment, a target growing faster", 7, [&] { SetN(21, [](TCountryNumbers& n) { n.GNPGrowth = 0.027f; }); },
         0},
        {"investment in the U.S.", 7, [&] { SetN(US_COUNTRY, [](TCountryNumbers& n) { n.GNPGrowth = 0.027f; }); }, 20,
         20, US_COUNTRY},
        {"trade, no slot", 9, [] {}, 4},
        {"trade, slot 1", 10, [&] {
             TCountryMoreNums m = More(21);
             m.TradeStatus[1] = 1;
             SetMore(21, m);
         },
         1, 101},
        // 2 / 2 x 20 x 0.5 / 2 / 3 = 1.67
        {"arms to rebels", 12, [] {}, 1},
        // military influence 30: 15 x 20 x 0.5 / 6 = 25, floor 30 - 0.5 x 2 x
        // 3 = 27
        {"arms to rebels, strong", 12, [&] { Set(20, [](TCountryRecord& r) { r.MilitaryInfluence = 30; }); }, 27},
        // an actor's ethic of 6: floor 30 - 6 = 24, 25 stands
        {"arms to rebels, strong and principled", 12,
         [&] {
             Set(20, [](TCountryRecord& r) { r.MilitaryInfluence = 30; });
             SetN(20, [](TCountryNumbers& n) { n.Ethic = 6; });
         },
         25},
        // 40 and ethic 1: 33.3, floor 40 - 0.5 x 2 x 1 = 39
        {"arms to rebels, military floor", 12,
         [&] {
             Set(20, [](TCountryRecord& r) { r.MilitaryInfluence = 40; });
             SetN(20, [](TCountryNumbers& n) { n.Ethic = 1; });
         },
         39},
        // outcry 100: 8.33, floor 100 / 10 - 2 = 8; a military influence of
        // 0.5 counts as 1: 2 x 100 x 0.5 / 6 = 16.7
        {"arms to rebels, outcry", 12, [&] { SetN(21, [](TCountryNumbers& n) { n.SocialOutcry = 100; }); }, 8},
        {"arms to rebels, weak target", 12,
         [&] {
             SetN(21, [](TCountryNumbers& n) { n.SocialOutcry = 100; });
             Set(21, [](TCountryRecord& r) { r.MilitaryInfluence = 0.5; });
         },
         16},
        // Peace 0: 100 as the rule has it.
        {"arms to rebels, peace 0", 12, [&] { Set(21, [](TCountryRecord& r) { r.PeaceLevel = 0; }); }, 100},
        // Police 0 would divide by 0 (10 / 0 / 3, or 0 / 0 with no outcry):
        // 100, as the sale itself counts it; police 1: 10 / 1 / 3 = 3.33.
        {"arms to rebels, police 0", 12, [&] { SetN(21, [](TCountryNumbers& n) { n.PoliceLevel = 0; }); }, 100},
        {"arms to rebels, police 0, no outcry", 12,
         [&] { SetN(21, [](TCountryNumbers& n) { n.PoliceLevel = 0; n.SocialOutcry = 0; }); }, 100},
        {"arms to rebels, police 1", 12, [&] { SetN(21, [](TCountryNumbers& n) { n.PoliceLevel = 1; }); }, 3},
        {"espionage", 13, [] {}, 100},
        // 2 / 3 - 2 + 20 / 12 - 2 = -1.67, floor 1
        {"sabotage", 14, [] {}, 1},
        // military influence 60: 20 - 2 + 1.67 - 2 = 17.7
        {"sabotage, strong", 14, [&] { Set(20, [](TCountryRecord& r) { r.MilitaryInfluence = 60; }); }, 17},
        // 100: 33.3 - 2 + 1.67 - 2 = 31 capped at 29 and 20.5
        {"coup, capped", 15, [&] { Set(20, [](TCountryRecord& r) { r.MilitaryInfluence = 100; }); }, 29},
        {"assassination, capped", 16, [&] { Set(20, [](TCountryRecord& r) { r.MilitaryInfluence = 100; }); }, 20},
        // spending 1 at slot 1, budget 1e7: 1 x 5e5 x 0.5 / 2e6 x 50 = 6.25,
        // x 10 / 8 = 7.81; 0.67 + 7.81 - 2 + 1.67 - 2 = 6.15
        {"sabotage, espionage", 14,
         [&] {
             TCountryAssets a = Assets(21);
             a.EspionageSpent[1] = 1;
             SetAssets(21, a);
             TCountryStrategy s = Strategy(21);
             s.IntelligenceBudget = 1e7;
             SetStrategy(21, s);
         },
         6, 101},
        {"negotiate peace", 17, [] {}, -1},
        // total influence 21: IE = 19 x 3 x 80 / 10000 = 0.456
        {"discourage military", 18, [&] { Set(20, [](TCountryRecord& r) { r.TotalInfluence = 21; }); }, 45},
        {"discourage military, floor", 18, [] {}, 10},
        {"discourage military, a lower rate", 18, [&] { Set(21, [](TCountryRecord& r) { r.DefenseShare = 0.04f; }); },
         0},
        {"discourage military, the U.S.'s lower rate", 18,
         [&] { Set(US_COUNTRY, [](TCountryRecord& r) { r.DefenseShare = 0.04f; }); }, 10, 20, US_COUNTRY},
        // one team: P 9 x 0.9 = 8.1, E 0 + 10: (36 - 8.1) / 36 x 10 = 7.75
        {"encourage military", 19, [] {}, 7},
        // actor 101 with aid 1 at slot 1, the target's GNP 10,000 and military
        // anxiety 23.47 (as for the anxious envoy): AL = 1e6 x 23.47 / (1e4 x
        // 0.25 x 1e5) x 80 = 7.51; E = 7.51 x 1.5 + 10 = 21.27, (36 - 8.1) / 36
        // x 21.27 = 16.5
        {"encourage military, aid", 19,
         [&] {
             aid(1);
             Set(21, [](TCountryRecord& r) { r.GNP = 10000; });
             TRegionRecord g = Region(CountryRegion(21));
             g.MilitaryInfluenceTotal = 4;
             SetRegion(CountryRegion(21), g);
         },
         16, 101},
        // peace 6: 32.4; (36 - 32.4) / 36 x 10 = 1
        {"encourage military, peace 6", 19, [&] { Set(21, [](TCountryRecord& r) { r.PeaceLevel = 6; }); }, 1},
        // two teams, peace 6: P 36, (36 - 36) / 36 x 10 = 0
        {"encourage military, two teams", 19,
         [&] { Set(21, [](TCountryRecord& r) { r.PeaceLevel = 6; r.Bloc = 5; }); }, 0},
        {"encourage military, a higher rate", 19, [&] { Set(21, [](TCountryRecord& r) { r.DefenseShare = 0.06f; }); },
         0},
        {"attack", 21, [] {}, 100},
        // 0.5 x 1 / (0.5 x 1) x 50
        {"surgical strike", 20, [] {}, 50},
        {"surgical strike, no target LER", 20, [&] { Set(21, [](TCountryRecord& r) { r.LER = 0; }); }, 100},
        // 1 / 0.2 x 50 = 250, capped at 200
        {"surgical strike, capped", 20,
         [&] {
             Set(20, [](TCountryRecord& r) { r.LER = 1; });
             Set(21, [](TCountryRecord& r) { r.LER = 0.2; });
         },
         200},
        // nuclear anxiety 100 in a team: 90 - 0 / 4
        {"discourage nuclear", 22, [&] { Set(21, [](TCountryRecord& r) { r.Bloc = 5; }); }, 90},
        // ambition 0, no team: anxiety 0: 90 - 100 / 7 = 75.7
        {"discourage nuclear, calm target", 22, [&] { SetN(21, [](TCountryNumbers& n) { n.Ambition = 0; }); }, 75},
        {"discourage nuclear, a smaller share", 22,
         [&] {
             Set(20, [](TCountryRecord& r) { r.NuclearSpending = 2e6; });
             Set(21, [](TCountryRecord& r) { r.NuclearSpending = 1e6; });
         },
         0},
        {"encourage nuclear", 23, [&] { Set(21, [](TCountryRecord& r) { r.Bloc = 5; }); }, 20},
        {"encourage nuclear, calm target", 23, [&] { SetN(21, [](TCountryNumbers& n) { n.Ambition = 0; }); }, 120},
        {"encourage nuclear, a larger share", 23, [&] { Set(21, [](TCountryRecord& r) { r.NuclearSpending = 1e6; }); }, 0},
        {"nuclear strike", 24, [] {}, 100},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Fresh();
        c.setup();
        if (c.actor == 20 && c.target == 21 && c.code >= 2 && c.code <= 5) {
            ASSERT_EQ(RelationLevel(20, 21), 7);
        }
        EXPECT_EQ(EstimateActionSuccess(c.actor, c.target, c.code, 1, nullptr), c.expected);
        EXPECT_EQ(EstimateActionSuccess(c.actor, c.target, c.code, 0, nullptr), 0);
    }
}

// Economic ties at relation 4 (the target's ideology standing 4 further
// off: 7 - 4 + 1 for the shared ideology), the target at ambition 6 and
// peace 1, the actor at LER 1: 10 x (7 - 6) + 30 x (4 - 3) + T + 0, with T
// 20 for one team; raised to the actor's economic influence + 10.
TEST_F(SuccessEstimate, EconomicTiesWeighTheTeamAndTheActorsEconomy)
{
    struct {
        const char* what;
        uint8_t team;
        double economic;
        int16_t expected;
    } cases[] = {
        {"one team", 0, 2, 60},          // 10 + 30 + 20 = 60
        {"the target in a team", 5, 2, 12}, // 10 + 30 - 30 = 10, raised to 2 + 10
        {"a strong economy", 0, 65, 75}, // 60 raised to 65 + 10
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Fresh();
        Set(21, [&](TCountryRecord& r) {
            r.IdeologyStanding = (int16_t)(r.IdeologyStanding + 4);
            r.PeaceLevel = 1;
            r.Bloc = c.team;
        });
        SetN(21, [](TCountryNumbers& n) { n.Ambition = 6; });
        Set(20, [&](TCountryRecord& r) {
            r.LER = 1;
            r.EconomicInfluence = c.economic;
        });
        ASSERT_EQ(RelationLevel(20, 21), 4);
        EXPECT_EQ(EstimateActionSuccess(20, 21, 5, 1, nullptr), c.expected);
    }
}

// The four figures handed back: the aid leverage, the influence edge, the aid
// given and the anxiety; and what the estimate leaves changed: both
// countries' anxieties written, the quality-of-life scale raised.
TEST_F(SuccessEstimate, TheFiguresItHandsBackAndLeaves)
{
    TCountryNumbers n = Numbers(21);
    n.PopulationGrowth = 0.023f;
    n.GNPGrowth = 0.03f;
    SetNumbers(21, n);
    TCountryAssets a = Assets(21);
    a.Aid[0][1] = 1;
    a.Aid[3][1] = 2;
    SetAssets(21, a);
    TCountryRecord r = Country(101);
    r.TotalInfluence = 12;
    SetCountry(101, r);
    TCountryStrategy s = Strategy(21);
    s.SocialThreatAnxiety = 5;
    SetStrategy(21, s);
    QualityOfLifeScale = 1.0;
    double f[4] = {};
    EstimateActionSuccess(101, 21, ACT_SOCIAL_REFORM, 1, f);
    // anxiety 60 (worked out afresh; the growths are single floats), aid 1
    // + 2: 3 x 1e6 x 60 / 2.5e7 x 80
    EXPECT_NEAR(f[0], 576, 1e-3);
    // (12 - 2) x (3 - 60 / 100) x 80 / 100 / 100
    EXPECT_NEAR(f[1], 0.192, 1e-7);
    EXPECT_EQ(f[2], 3);
    EXPECT_NEAR(f[3], 60, 1e-4);
    EXPECT_NEAR(Strategy(21).SocialThreatAnxiety, 60, 1e-4);
    // per capita income 1000 x 1e5 / 1e7 = 10; 10 / ((7 - 3) x 0.33 + (7 -
    // 3) x 0.34 + 2 x 0.33) = 10 / 3.34
    EXPECT_NEAR(QualityOfLifeScale, 10 / 3.34, 1e-12);
    // A larger scale stays.
    QualityOfLifeScale = 50;
    EstimateActionSuccess(101, 21, ACT_SOCIAL_REFORM, 1, f);
    EXPECT_EQ(QualityOfLifeScale, 50);
    // A code of no category has anxiety 0 and no estimate.
    EXPECT_EQ(EstimateActionSuccess(101, 21, 25, 1, f), 0);
    EXPECT_EQ(f[3], 0);
}
