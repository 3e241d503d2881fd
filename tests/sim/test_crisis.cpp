// The crisis action options against a pending action: each threat's
// threshold, what it changes whether it works or not, the popularity it
// holds back for the President, the nuclear answer to a threat, the stop
// order's chance in a traitor's case and the options that only answer.
// Expected values are worked by hand beside each case.
#include "action_fixture.h"

#include <cstdlib>
#include <string>

#include "platform/crand.h"
#include "seeded_draws.h"
#include "shell/curcountry.h"
#include "sim/CRISIS.h"

namespace {
class CrisisOption : public ActionWorld {
protected:
    void SetUp() override
    {
        ActionWorld::SetUp();
        FreeQRecList();
    }
    void TearDown() override
    {
        FreeQRecList();
        VORTEX_SelectedEvent = -1;
        CRISIS_NukeUS = 0;
        ActionWorld::TearDown();
    }
    // Country 20 plans to invade 21 in five days; the vortex has it selected.
    void Pending(int16_t caseId = -1, uint32_t seconds = 5 * 86400)
    {
        FreeQRecList();
        TQueueRec q = Entry(ET_COUNTRY_ACTION, ACT_ATTACK, 20, 21, seconds);
        q.VVCaseId = caseId;
        ASSERT_EQ(AddQueueEntry(&q), 0);
        VORTEX_SelectedEvent = 0;
    }
    std::string Resolve(int16_t option, uint8_t* cancelled, int16_t acting = 20, int16_t code = ACT_ATTACK)
    {
        char* text = ResolveCrisisOption(77, US_COUNTRY, acting, 21, code, option, cancelled);
        std::string s = text;
        std::free(text);
        return s;
    }
};

struct Held {
    int16_t type, code, acting, victim;
    uint32_t lo, hi; // hours
};

// Every held record matched by one expected, in any order.
void ExpectHeld(const std::vector<Held>& want)
{
    ASSERT_EQ(QRecListCount(), (int)want.size());
    std::vector<bool> used(want.size());
    for (int i = 0; i < QRecListCount(); ++i) {
        const TQueueRec* r = QRecListEntry(i);
        uint32_t hours = (r->timevalue - (uint32_t)(GAME_EPOCH + GameState.GameSeconds)) / 3600;
        bool found = false;
        for (size_t k = 0; k < want.size() && !found; ++k)
            if (!used[k] && want[k].type == r->EventType && want[k].code == r->eventcode &&
                want[k].acting == r->ActingCountry && want[k].victim == r->VictimCountry && hours >= want[k].lo &&
                hours <= want[k].hi && r->timevalue % 3600 == 0)
                used[k] = found = true;
        EXPECT_TRUE(found) << "held: type " << r->EventType << " code " << r->eventcode << " " << r->ActingCountry
                           << " against " << r->VictimCountry << " in " << hours << " h";
    }
}
} // namespace

// The protests and threats of a foreign action, the U.S. and country 20
// alike (total, military, economic influence 2, no nuclear influence, peace
// 3, ethic 3, ambition 3, no team: alliance factor A 2, military weight W =
// 2 / 20 = 0.1), relation 7, world peace 3, trade status 3. An option works
// when the first draw is at most its threshold T. Then the popularity step:
// x = ((K / (8 - U.S. peace) x 20 x 7 - 5 x (8 - acting peace)) / acting
// peace - acting peace) / 10, halved until within 10 either way; a hit of
// trunc(-x) in 2..4 hours when x < 0 and the action was prevented or x > 0
// and it was not.
TEST_F(CrisisOption, AThreatWorksBelowItsThreshold)
{
    const Held pop0{ET_POPULARITY_HIT, 0, -28, 20, 2, 4};
    const Held condemn{ET_COUNTRY_ACTION, ACT_CONDEMNATION, 20, US_COUNTRY, 2, 4};
    const char* prevented = "Country162 has prevented Country20 from invading Country21.";
    struct {
        const char* what;
        int16_t option;
        uint8_t team;
        double members, nuclear;
        uint32_t seed;
        int draw;
        uint8_t cancelled;
        std::string text;
        double ler, world, peace, ambition;
        std::vector<Held> held;
    } cases[] = {
        // T = (2 / 3 x 14 x 2 / 3.01 + 2 x 2) / 2 + 14 = 19.1; LER x 0.95
        // either way with A 2; x = ((28 - 25) / 3 - 3) / 10 = -0.2
        {"protest, 19", CO_US_PROTEST, 0, 2, 0, 230, 19, 1, prevented, 0.475, 3, 3, 3, {pop0}},
        {"protest, 20", CO_US_PROTEST, 0, 2, 0, 14, 20, 0,
         "Country20 has ignored the protests of Country162, and is still planning on invading Country21.", 0.475, 3, 3, 3,
         {}},
        // in team 4: A 0.25, T = (2 / 3 x 14 x 0.25 / 3.01 + 0.5) / 2 + 14
        // = 14.6; works: LER x 1.01
        {"protest to a team, 14", CO_US_PROTEST, 4, 2, 0, 10, 14, 1, prevented, 0.505, 3, 3, 3, {pop0}},
        {"protest to a team, 15", CO_US_PROTEST, 4, 2, 0, 119, 15, 0,
         "Country20 has ignored the protests of Country162, and is still planning on invading Country21.", 0.475, 3, 3, 3,
         {}},
        // S = 4 x 20 + 2 = 82; T = 80 / 3 / 6.01^2 x 3^2 + 8.2 = 14.8;
        // works: LER x 1.02, world + 0.1 W, acting - 0.3 W; the same
        // (empty) team: a condemnation of the U.S. held too
        {"U.N., 14", CO_UN_PROTEST, 0, 20, 0, 10, 14, 1, prevented, 0.51, 3.01, 2.97, 3, {condemn}},
        // fails: LER x 0.98, world - 0.1 W, acting + 0.3 W; x = ((56 -
        // 24.85) / 3.03 - 3.03) / 10 = 0.72 > 0: a hit of 0
        {"U.N., 15", CO_UN_PROTEST, 0, 20, 0, 119, 15, 0,
         "At the request of Country162, the U.N. has enacted sanctions against Country20.  In response, Country20 stated "
         "that it will not affect their invading Country21.",
         0.49, 2.99, 3.03, 3, {condemn, pop0}},
        // T = 2 / 3 x (1 - 0.25) / 3.1 x 2.05 x 0.5 x 6 / 3 + 7 = 7.33;
        // ambition x 1.045; works: LER x 1.1, world - 0.25 W, acting - 0.5 W
        {"blockade, 7", CO_ECONOMIC_BLOCKADE, 0, 2, 0, 41, 7, 1, prevented, 0.55, 2.975, 2.95, 3.135, {}},
        // fails: LER x 0.98, world - 0.5 W, acting - W; x = ((84 - 25.5) /
        // 2.9 - 2.9) / 10 = 1.73: a hit of -1
        {"blockade, 8", CO_ECONOMIC_BLOCKADE, 0, 2, 0, 150, 8, 0,
         "The proposed trade cuts by Country162 did not prevent Country20 from invading Country21.", 0.49, 2.95, 2.9,
         3.135, {{ET_POPULARITY_HIT, -1, -28, 20, 2, 4}}},
        // U.S. ethic 3 x 0.95 = 2.85; T = 2 / 3 x 7 x 2 / 9.01 + 3 + 4.15 x
        // 0.25 x 2 / 1.5 = 5.42; works: LER x 1.03, ambition x 0.96, world
        // - W, acting - 3 W
        {"military threat, 5", CO_MILITARY_THREAT, 0, 2, 0, 39, 5, 1, prevented, 0.515, 2.9, 2.7, 2.88, {}},
        // fails: LER x 0.97, ambition x 1.04, world - 0.5 W, acting - 1.5 W;
        // x = ((140 - 25.75) / 2.85 - 2.85) / 10 = 3.72: -3
        {"military threat, 6", CO_MILITARY_THREAT, 0, 2, 0, 4, 6, 0,
         "Country20 vows to defeat Country162 if war begins.  They are still invading Country21.", 0.485, 2.95, 2.85, 3.12,
         {{ET_POPULARITY_HIT, -3, -28, 20, 2, 4}}},
        // nuclear influence 100: U.S. ambition 3.06, ethic 2.25; T = (0 +
        // 50 - 2 + 14) x 4.75 / 3 = 98.2; ambition + 1; works: LER x 1.1,
        // world - 0.5, both peace levels - 1
        {"nuclear threat, 98", CO_NUCLEAR_THREAT, 0, 2, 100, 251, 98, 1, prevented, 0.55, 2.5, 2, 4, {}},
        // fails: LER x 0.9, world - 1, acting - 2, U.S. - 1; x = ((30 / 6 x
        // 140 - 35) / 1 - 1) / 10 = 66.4, halved three times to 8.3: -8
        {"nuclear threat, 99", CO_NUCLEAR_THREAT, 0, 2, 100, 35, 99, 0,
         "The nuclear threats by Country162 have not prevented Country20 from invading Country21.", 0.45, 2, 1, 4,
         {{ET_POPULARITY_HIT, -8, -28, 20, 2, 4}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        FreshWorld();
        for (int16_t m : {129, 53, 161, 31}) {
            TCountryRecord r = Country(m);
            r.TotalInfluence = c.members;
            SetCountry(m, r);
        }
        SetTeam(20, c.team);
        TCountryRecord a = Country(20);
        a.NuclearInfluence = c.nuclear;
        SetCountry(20, a);
        ASSERT_EQ(RelationLevel(US_COUNTRY, 20), 7);
        Pending();
        Crt_Srand(c.seed);
        ASSERT_EQ(RandomRange(1, 100), c.draw);
        Crt_Srand(c.seed);
        uint8_t cancelled = 9;
        EXPECT_EQ(Resolve(c.option, &cancelled), c.text);
        EXPECT_EQ(cancelled, c.cancelled);
        EXPECT_EQ(QSTUFF_Queue[0].RecordStatus, c.cancelled ? RS_ABORTED : RS_PENDING);
        EXPECT_NEAR(Country(US_COUNTRY).LER, c.ler, 1e-9);
        EXPECT_NEAR(World().WorldPeaceLevel, c.world, 1e-6);
        EXPECT_NEAR(Country(20).PeaceLevel, c.peace, 1e-9);
        EXPECT_NEAR(Numbers(20).Ambition, c.ambition, 1e-5);
        ExpectHeld(c.held);
    }
}

// The result texts name the pending action by its phrase: a U.S. protest
// (threshold 19.1 in the first case's world) works on a draw of 19 and fails
// on 20. A troop deployment is "attempting to deploy troops in"; the
// traitor's nuclear aid (667) has the phrase of code 26.
TEST_F(CrisisOption, TheResultTextsNameTheActionByItsPhrase)
{
    struct {
        int16_t code;
        uint32_t seed;
        int draw;
        const char* text;
    } cases[] = {
        {ACT_DEPLOY_TROOPS, 230, 19, "Country162 has prevented Country20 from attempting to deploy troops in Country21."},
        {ACT_DEPLOY_TROOPS, 14, 20,
         "Country20 has ignored the protests of Country162, and is still planning on attempting to deploy troops in "
         "Country21."},
        {ACT_NUCLEAR_STRIKE, 230, 19,
         "Country162 has prevented Country20 from executing a nuclear strike against Country21."},
        {667, 230, 19, "Country162 has prevented Country20 from providing nuclear aid to Country21."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        FreshWorld();
        ASSERT_EQ(RelationLevel(US_COUNTRY, 20), 7);
        Pending();
        Crt_Srand(c.seed);
        ASSERT_EQ(RandomRange(1, 100), c.draw);
        Crt_Srand(c.seed);
        uint8_t cancelled = 9;
        EXPECT_EQ(Resolve(CO_US_PROTEST, &cancelled, 20, c.code), c.text);
    }
}

// A threatened blockade weighs the trade the acting country does with the
// U.S.: with the first case's figures but a U.S. economic influence of 32,
// E = 32 / 3 / 3.1 x 2.05 x 0.5 x 6 / 3 = 7.054 and T = E x (1 - (4 - trade
// status) x 0.25) + 7; it works (the action called off, LER 0.5 x 1.1) on a
// draw up to T, else fails (LER 0.5 x 0.98).
TEST_F(CrisisOption, ABlockadeWeighsTheTradeAtStake)
{
    struct {
        int trade, draw;
        uint8_t cancelled;
    } cases[] = {
        {0, 7, 1},  // T = 0 + 7 = 7
        {0, 8, 0},  //
        {1, 8, 1},  // T = 7.054 x 0.25 + 7 = 8.76
        {1, 9, 0},  //
        {2, 10, 1}, // T = 7.054 x 0.5 + 7 = 10.53
        {2, 11, 0}, //
        {4, 14, 1}, // T = 7.054 + 7 = 14.05
        {4, 15, 0}, //
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "trade " << c.trade << ", draw " << c.draw);
        FreshWorld();
        TCountryRecord us = Country(US_COUNTRY);
        us.EconomicInfluence = 32;
        SetCountry(US_COUNTRY, us);
        const int16_t slot = MajorPowerSlot(US_COUNTRY);
        ASSERT_GE(slot, 0);
        TCountryMoreNums m = More(20);
        m.TradeStatus[slot] = (uint8_t)c.trade;
        SetMore(20, m);
        ASSERT_EQ(RelationLevel(US_COUNTRY, 20), 7);
        Pending();
        Crt_Srand(SeedForDraws({{1, 100, (int16_t)c.draw}}));
        uint8_t cancelled = 9;
        Resolve(CO_ECONOMIC_BLOCKADE, &cancelled);
        EXPECT_EQ(cancelled, c.cancelled);
        EXPECT_NEAR(Country(US_COUNTRY).LER, c.cancelled ? 0.55 : 0.49, 1e-9);
    }
}

// A U.S. holding no major-power slot has no trade to threaten: the blockade
// is spurned whatever the draw, LER 0.5 x 0.98 = 0.49, world peace 3 - 0.5 x
// 0.1 = 2.95, the acting country's peace P - 0.1 (W = 2 / 20, at least 1).
// Not called off, x = ((3 / 5 x 20 x 7 - 5 x (8 - P)) / P - P) / 10 > 0
// holds a popularity hit of trunc(-x).
TEST_F(CrisisOption, ABlockadeWithoutTradeIsSpurned)
{
    struct {
        int draw;
        double peace, peaceAfter;
        int16_t hit;
    } cases[] = {
        {1, 3, 2.9, -1},   // x = ((84 - 25.5) / 2.9 - 2.9) / 10 = 1.73
        {100, 3, 2.9, -1}, //
        {1, 1, 1, -4},     // 0.9 kept at 1: x = ((84 - 35) / 1 - 1) / 10 = 4.8
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "draw " << c.draw << ", peace " << c.peace);
        FreshWorld();
        TWorldRecord w;
        GetWorldRecord(&w);
        w.MajorPowers[0] = 100;
        PutWorldRecord(&w);
        ASSERT_LT(MajorPowerSlot(US_COUNTRY), 0);
        TCountryRecord a = Country(20);
        a.PeaceLevel = c.peace;
        SetCountry(20, a);
        ASSERT_EQ(RelationLevel(US_COUNTRY, 20), 7);
        Pending();
        Crt_Srand(SeedForDraws({{1, 100, (int16_t)c.draw}}));
        uint8_t cancelled = 9;
        EXPECT_EQ(Resolve(CO_ECONOMIC_BLOCKADE, &cancelled),
                  "Country20 spurns the feeble economic threats of Country162 and is still invading Country21.");
        EXPECT_EQ(cancelled, 0);
        EXPECT_NEAR(Country(US_COUNTRY).LER, 0.49, 1e-9);
        EXPECT_NEAR(World().WorldPeaceLevel, 2.95, 1e-6);
        EXPECT_NEAR(Country(20).PeaceLevel, c.peaceAfter, 1e-9);
        ExpectHeld({{ET_POPULARITY_HIT, c.hit, -28, 20, 2, 4}});
    }
}

// The threats move the President's own figures: a military threat his
// ambition x 1.01 and an ethic above 2.7 x 0.95, a nuclear threat his
// ambition x 1.02, an ethic above 1.5 x 0.75 and his peace level - 1.
TEST_F(CrisisOption, AThreatMovesThePresidentsFigures)
{
    struct {
        int16_t option;
        float ethic;
        float ambitionAfter, ethicAfter;
        double peaceAfter;
    } cases[] = {
        {CO_MILITARY_THREAT, 3.0f, 3.03f, 2.85f, 3},  {CO_MILITARY_THREAT, 2.7f, 3.03f, 2.7f, 3},
        {CO_NUCLEAR_THREAT, 3.0f, 3.06f, 2.25f, 2},   {CO_NUCLEAR_THREAT, 1.5f, 3.06f, 1.5f, 2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.option) + " " + std::to_string(c.ethic));
        FreshWorld();
        TCountryNumbers us = Numbers(US_COUNTRY);
        us.Ethic = c.ethic;
        SetNumbers(US_COUNTRY, us);
        Pending();
        uint8_t cancelled;
        Resolve(c.option, &cancelled);
        EXPECT_NEAR(Numbers(US_COUNTRY).Ambition, c.ambitionAfter, 1e-5);
        EXPECT_NEAR(Numbers(US_COUNTRY).Ethic, c.ethicAfter, 1e-5);
        EXPECT_NEAR(Country(US_COUNTRY).PeaceLevel, c.peaceAfter, 1e-9);
    }
}

// An option works on a draw equal to its threshold: a protest by a U.S. of no
// total influence (relation 6 then) has T = (0 + 0) / 2 + 2 x 6 = 12 exactly.
TEST_F(CrisisOption, AnOptionWorksOnADrawOfItsThreshold)
{
    struct {
        uint32_t seed;
        int draw;
        uint8_t cancelled;
    } cases[] = {{8, 12, 1}, {45, 13, 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.draw);
        FreshWorld();
        TCountryRecord us = Country(US_COUNTRY);
        us.TotalInfluence = 0;
        SetCountry(US_COUNTRY, us);
        ASSERT_EQ(RelationLevel(US_COUNTRY, 20), 6);
        Pending();
        Crt_Srand(c.seed);
        ASSERT_EQ(RandomRange(1, 100), c.draw);
        Crt_Srand(c.seed);
        uint8_t cancelled = 9;
        Resolve(CO_US_PROTEST, &cancelled);
        EXPECT_EQ(cancelled, c.cancelled);
    }
}

// The military weight W behind a failed military threat (world peace - 0.5
// W, the acting country's peace - 1.5 W; both start at 3): the acting
// country's own military influence 2 / 20 outside a team; in a team, its
// leader's / 15, its own when it leads or the team has none.
TEST_F(CrisisOption, TheMilitaryWeightIsTheTeamLeaders)
{
    struct {
        const char* what;
        uint8_t team;
        int16_t leader;
        double world, peace;
    } cases[] = {
        {"no team: W = 2 / 20 = 0.1", 0, -1, 2.95, 2.85},
        {"led by 40 of influence 6: W = 6 / 15 = 0.4", 4, 40, 2.8, 2.4},
        {"leads its team: W = 2 / 15", 4, 20, 3 - 1.0 / 15, 2.8},
        {"a team without a leader: W = 2 / 15", 4, -1, 3 - 1.0 / 15, 2.8},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        FreshWorld();
        ASSERT_NEAR(Country(20).MilitaryInfluence, 2, 1e-9);
        TCountryRecord l = Country(40);
        l.MilitaryInfluence = 6;
        SetCountry(40, l);
        SetTeam(20, c.team);
        if (c.team) {
            SetTeam(40, c.team);
            SetLeader(c.team, c.leader);
        }
        Pending();
        Crt_Srand(72); // a draw of 100: the threat fails
        uint8_t cancelled;
        Resolve(CO_MILITARY_THREAT, &cancelled);
        EXPECT_EQ(cancelled, 0);
        EXPECT_NEAR(World().WorldPeaceLevel, c.world, 1e-6);
        EXPECT_NEAR(Country(20).PeaceLevel, c.peace, 1e-9);
    }
}

// The U.N. veto: the acting country itself or another veto power in its
// team vetoes, each costing the U.S. LER 2 percent (the U.S. among them
// does not count); a vetoed protest does nothing else.
TEST_F(CrisisOption, TheUNVetoesForTheActorOrItsTeam)
{
    struct {
        const char* what;
        int16_t acting;
        std::vector<int16_t> team;
        double ler;
        bool vetoed;
    } cases[] = {
        {"a veto power acts", 31, {}, 0.49, true},
        {"two veto powers in its team", 20, {53, 129}, 0.4802, true},
        {"the U.S. in its team", 20, {US_COUNTRY}, 0.5, false},
        {"the U.S. and one more", 20, {US_COUNTRY, 161}, 0.49, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        FreshWorld();
        if (!c.team.empty()) SetTeam(c.acting, 6);
        for (int16_t m : c.team) SetTeam(m, 6);
        Pending();
        Crt_Srand(72); // a draw of 100: an unvetoed protest fails, x 0.98
        uint8_t cancelled;
        std::string text = Resolve(CO_UN_PROTEST, &cancelled, c.acting);
        if (c.vetoed) {
            EXPECT_EQ(text, "The U.N. has vetoed the request by Country162 to enact sanctions against Country" +
                                std::to_string(c.acting) + ".  These sanctions would have prevented Country" +
                                std::to_string(c.acting) + " from invading Country21.");
            EXPECT_NEAR(Country(US_COUNTRY).LER, c.ler, 1e-9);
            EXPECT_NEAR(Country(c.acting).PeaceLevel, 3, 1e-9);
            for (int i = 0; i < QRecListCount(); ++i) EXPECT_NE(QRecListEntry(i)->EventType, ET_COUNTRY_ACTION);
        } else {
            EXPECT_NEAR(Country(US_COUNTRY).LER, 0.49, 1e-9);
        }
    }
}

// A country that can strike (weapons level above 4, or 4 in the U.S.'s
// region) may answer a threat with a strike on the U.S. within 1..2 hours,
// holding 1..warheads / 3: after a military threat when a draw of 1..100
// is at most its ambition (3 x 1.04 = 3.12 after a failure, 3 x 0.96 =
// 2.88 after success), after a nuclear threat when a draw of 1..8 is at
// most its ambition (3 + 1). The seeds give the draws (threshold, answer,
// and for a strike its delay of 1..2 hours).
TEST_F(CrisisOption, AThreatenedNuclearPowerMayStrikeBack)
{
    struct {
        const char* what;
        int16_t option, acting, level;
        uint32_t seed;
        int draws[3];
        bool strikes;
    } cases[] = {
        {"military, failed, 3 <= 3.12", CO_MILITARY_THREAT, 20, 5, 18, {25, 3, 1}, true},
        {"military, failed, 4 > 3.12", CO_MILITARY_THREAT, 20, 5, 164, {28, 4}, false},
        {"military, worked, 2 <= 2.88", CO_MILITARY_THREAT, 20, 5, 4365, {2, 2, 1}, true},
        {"military, worked, 3 > 2.88", CO_MILITARY_THREAT, 20, 5, 1985, {3, 3}, false},
        {"military, level 4 elsewhere", CO_MILITARY_THREAT, 20, 4, 18, {25, 3}, false},
        {"military, level 4 in the U.S.'s region", CO_MILITARY_THREAT, 165, 4, 18, {25, 3, 1}, true},
        {"military, failed, a strike in 2 hours", CO_MILITARY_THREAT, 20, 5, 2398, {25, 3, 2}, true},
        {"nuclear, 4 <= 4", CO_NUCLEAR_THREAT, 20, 5, 11, {66, 4, 1}, true},
        {"nuclear, 5 > 4", CO_NUCLEAR_THREAT, 20, 5, 17, {74, 5}, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        FreshWorld();
        TCountryRecord a = Country(c.acting);
        a.NuclearWeaponsLevel = c.level;
        SetCountry(c.acting, a);
        TCountryNumbers n = Numbers(c.acting);
        n.Warheads = 30;
        SetNumbers(c.acting, n);
        Pending();
        Crt_Srand(c.seed);
        ASSERT_EQ(RandomRange(1, 100), c.draws[0]);
        ASSERT_EQ(RandomRange(1, c.option == CO_NUCLEAR_THREAT ? 8 : 100), c.draws[1]);
        if (c.strikes) {
            ASSERT_EQ(RandomRange(1, 2), c.draws[2]);
        }
        Crt_Srand(c.seed);
        uint8_t cancelled;
        char* text = ResolveCrisisOption(77, US_COUNTRY, c.acting, 21, ACT_ATTACK, c.option, &cancelled);
        std::free(text);
        int strikes = 0;
        for (int i = 0; i < QRecListCount(); ++i) {
            const TQueueRec* r = QRecListEntry(i);
            if (r->EventType != ET_COUNTRY_ACTION || r->eventcode != ACT_NUCLEAR_STRIKE) continue;
            ++strikes;
            EXPECT_EQ(r->ActingCountry, c.acting);
            EXPECT_EQ(r->VictimCountry, US_COUNTRY);
            EXPECT_EQ(r->Parent, 77);
            uint32_t delay = r->timevalue - (uint32_t)(GAME_EPOCH + GameState.GameSeconds);
            EXPECT_EQ(delay, 3600u * c.draws[2]);
            EXPECT_GE(r->HoldAmount, 1);
            EXPECT_LE(r->HoldAmount, 10);
        }
        EXPECT_EQ(strikes, c.strikes ? 1 : 0);
    }
}

// One of the traitor's nuclear recipients threatened in the final phase
// gains a weapons level (up to 4) and a warhead.
TEST_F(CrisisOption, ANuclearThreatArmsTheTraitorsRecipient)
{
    struct {
        int16_t level, levelAfter;
        bool recipient;
    } cases[] = {{2, 3, true}, {4, 4, true}, {2, 2, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.level);
        FreshWorld();
        VRELL_State.Active = 1;
        VRELL_State.Phase = 3;
        VRELL_State.FinalPhase = 1;
        VRELL_State.NukeRecipients[0] = 40;
        VRELL_State.NukeRecipients[1] = c.recipient ? 20 : 41;
        TCountryRecord a = Country(20);
        a.NuclearWeaponsLevel = c.level;
        SetCountry(20, a);
        TCountryNumbers n = Numbers(20);
        n.Warheads = 7;
        SetNumbers(20, n);
        Pending();
        uint8_t cancelled;
        Resolve(CO_NUCLEAR_THREAT, &cancelled);
        EXPECT_EQ(Country(20).NuclearWeaponsLevel, c.levelAfter);
        EXPECT_EQ(Numbers(20).Warheads, c.recipient ? 8 : 7);
    }
}

namespace {
TVVEvent g_case;
int g_advice, g_plot;
} // namespace

// The stop order against a traitor's event succeeds when a draw is at most
// trunc(Q), Q = V6 - (phase - 1) x V7 - (the traitor's power - (U.S. LER x
// 100 + popularity) / 2) + 15 - V8 x n + U, n = the earlier attempts (at most
// 14), U = 50 beyond 15 days, (2 - d) x 10 within 2 days, else V5 x (d - 2)
// / 10. Here V5..V8 = 10, 40, 5, 2, phase 2, power 50, LER 0.5, popularity
// 60: Q = 40 - 5 - (50 - 55) + 15 - 2n + U = 55 - 2n + U.
TEST_F(CrisisOption, TheStopOrderOfATraitorsEventHasItsChance)
{
    SIM_Port.FindVVEvent = [](int16_t) { return &g_case; };
    SIM_Port.ApplyAdviceOutcome = [](int16_t, int16_t, int16_t) { ++g_advice; };
    SIM_Port.AdvanceVrellPlot = [](TQueueRec*, uint8_t stopped) { g_plot += stopped; };
    SIM_Port.VrellAdvisorCurrentPower = []() { return 50.0; };
    int8_t saved[4];
    std::memcpy(saved, &VRELL_Values[3][5], 4);
    struct {
        const char* what;
        double days;
        int32_t attempts;
        uint32_t seed;
        int draw;
        bool stopped;
    } cases[] = {
        {"20 days: U 50, Q 99, draw 99", 20, 3, 16, 99, true},
        {"20 days: Q 99, draw 100", 20, 3, 41, 100, false},
        {"2 days: U 0, Q 49, draw 49", 2, 3, 113, 49, true},
        {"2 days: Q 49, draw 50", 2, 3, 65, 50, false},
        {"10 days: U 10 x 8 / 10 = 8, Q 57, draw 57", 10, 3, 44, 57, true},
        {"10 days: Q 57, draw 58", 10, 3, 69, 58, false},
        {"1 day: U 10, Q 59, draw 59", 1, 3, 21, 59, true},
        {"1 day: Q 59, draw 60", 1, 3, 167, 60, false},
        {"20 tries count 14: Q 55 - 28 + 50 = 77, draw 77", 20, 20, 54, 77, true},
        {"20 tries: draw 78", 20, 20, 6, 78, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        FreshWorld();
        const int8_t v[4] = {10, 40, 5, 2};
        std::memcpy(&VRELL_Values[3][5], v, 4);
        VRELL_State.Phase = 2;
        VRELL_State.StopAttempts = c.attempts;
        CUR_USSummary->LER = 0.5;
        g_case = TVVEvent{};
        g_advice = g_plot = 0;
        Pending(3, (uint32_t)(c.days * 86400));
        // The option's own draw comes after the one every option makes.
        Crt_Srand(c.seed);
        RandomRange(1, 100);
        ASSERT_EQ(RandomRange(1, 100), c.draw);
        Crt_Srand(c.seed);
        uint8_t cancelled = 9;
        EXPECT_EQ(Resolve(CO_STOP_ACTION, &cancelled),
                  c.stopped ? "By Presidential Order, Action Canceled."
                            : "'Presidential Stop Order' was intercepted. The action continues on its original "
                              "timetable.");
        EXPECT_EQ(cancelled, c.stopped ? 1 : 0);
        EXPECT_EQ(g_case.Stopped, c.stopped ? 1 : 0);
        EXPECT_EQ(g_advice, c.stopped ? 1 : 0);
        EXPECT_EQ(g_plot, c.stopped ? 1 : 0);
        EXPECT_EQ(VRELL_State.StopAttempts, c.attempts + 1);
        EXPECT_EQ(QSTUFF_Queue[0].RecordStatus, RS_PENDING);
        EXPECT_EQ(QRecListCount(), 0);
    }
    std::memcpy(&VRELL_Values[3][5], saved, 4);
    SIM_Port.FindVVEvent = nullptr;
    SIM_Port.ApplyAdviceOutcome = nullptr;
    SIM_Port.AdvanceVrellPlot = nullptr;
    SIM_Port.VrellAdvisorCurrentPower = nullptr;
}

// A prevented event of a traitor's case is stopped in its case and the plot
// moves on; the entry itself stays for the traitor's game to settle.
TEST_F(CrisisOption, APreventedTraitorsEventIsStoppedInItsCase)
{
    SIM_Port.FindVVEvent = [](int16_t) { return &g_case; };
    SIM_Port.AdvanceVrellPlot = [](TQueueRec*, uint8_t stopped) { g_plot += stopped; };
    g_case = TVVEvent{};
    g_plot = 0;
    TCountryRecord a = Country(20);
    a.NuclearInfluence = 0;
    SetCountry(20, a);
    Pending(3);
    uint8_t cancelled = 9;
    // The nuclear threat's T = 64 x 4.75 / 3 = 101.3 always works.
    EXPECT_EQ(Resolve(CO_NUCLEAR_THREAT, &cancelled), "Country162 has prevented Country20 from invading Country21.");
    EXPECT_EQ(cancelled, 1);
    EXPECT_EQ(g_case.Stopped, 1);
    EXPECT_EQ(g_plot, 1);
    EXPECT_EQ(QSTUFF_Queue[0].RecordStatus, RS_PENDING);
    SIM_Port.FindVVEvent = nullptr;
    SIM_Port.AdvanceVrellPlot = nullptr;
}

// The options of the President's own action and the leak and warning only
// answer (their bits act when the event comes due); the stop order calls an
// ordinary event off; pulling out the operatives holds a U.S. order to stop
// spying on the target; nuclear aid is named as such.
TEST_F(CrisisOption, TheOtherOptionsAnswerAndHoldWhatTheyOrder)
{
    SIM_Port.ApplyAdviceOutcome = [](int16_t outcome, int16_t, int16_t) { g_advice += outcome; };
    struct {
        int16_t option, code;
        const char* text;
        uint8_t cancelled;
        int held;
    } cases[] = {
        {CO_STOP_ACTION, ACT_ATTACK, "By Presidential Order, Action Canceled.", 1, 0},
        {CO_DENY_AUTHORIZATION, ACT_ATTACK, "Denial of President's personal authorization of this action has been issued.",
         0, 0},
        {CO_RESTRICT_PRESS, ACT_ATTACK,
         "An administration staff Press Restriction has been issued for all related information requests.", 0, 0},
        {CO_BACK_CHANNEL_WARNING, ACT_ATTACK,
         "The Target Country has acknowledged reception of U.S. counter intelligence data.", 0, 0},
        {CO_PULL_OUT_OPERATIVES, ACT_ATTACK,
         "All U.S. Operatives and other intelligence gathering assets will be withdrawn.", 0, 1},
        {CO_LEAK_TO_PRESS, ACT_ATTACK, "Event Information has been leaked to key press sources.", 0, 0},
        {12, ACT_ATTACK, "Please select one of the actions listed.", 0, 0},
        {CO_US_PROTEST, 667, "Country20 has ignored the protests of Country162, and is still planning on providing "
                             "nuclear aid to Country21.",
         0, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.option);
        FreshWorld();
        g_advice = 0;
        Pending();
        Crt_Srand(72); // a draw of 100: the protest fails
        uint8_t cancelled = 9;
        EXPECT_EQ(Resolve(c.option, &cancelled, 20, c.code), c.text);
        EXPECT_EQ(cancelled, c.cancelled);
        EXPECT_EQ(QSTUFF_Queue[0].RecordStatus, c.cancelled ? RS_ABORTED : RS_PENDING);
        EXPECT_EQ(g_advice, c.option == CO_STOP_ACTION ? 1 : 0);
        EXPECT_NEAR(Country(US_COUNTRY).LER, c.option == CO_US_PROTEST ? 0.475 : 0.5, 1e-9);
        int held = 0;
        for (int i = 0; i < QRecListCount(); ++i) {
            const TQueueRec* r = QRecListEntry(i);
            if (r->EventType == ET_POPULARITY_HIT) continue;
            ++held;
            EXPECT_EQ(r->EventType, ET_PLAYER_ACTION);
            EXPECT_EQ(r->eventcode, ACT_ESPIONAGE);
            EXPECT_EQ(r->ActingCountry, US_COUNTRY);
            EXPECT_EQ(r->VictimCountry, 21);
            EXPECT_EQ(r->HoldAmount, 0);
            EXPECT_EQ(r->Parent, -1);
            // due in 1..23 hours: seed 72's second draw over 1..23 is 4
            EXPECT_EQ(r->timevalue - (uint32_t)(GAME_EPOCH + GameState.GameSeconds), 4u * 3600);
        }
        EXPECT_EQ(held, c.held);
    }
    SIM_Port.ApplyAdviceOutcome = nullptr;
}
