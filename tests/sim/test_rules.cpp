// Judgements, recalculation, reactions, upkeep, the action index, the
// success estimate, crisis options and the executors on the fixture world.
#include "sim_fixture.h"

#include <cmath>
#include "sim/ACTINDEX.h"
#include "sim/ACTIONS.h"
#include "sim/ACTODDS.h"
#include "sim/CRISIS.h"
#include "sim/GENACTON.h"
#include "sim/REACTION.h"
#include "sim/RECALC.h"
#include "sim/RELATION.h"
#include "sim/UPKEEP.h"
#include "platform/crand.h"

struct Rules : SimWorld {
    // The U.S. moves its espionage spending in country 8, whose intelligence
    // budget is 90, from oldSpent to newSpent millions.
    void SpyOnEight(int16_t oldSpent, int16_t newSpent)
    {
        TCountryAssets a = Assets(8);
        a.EspionageSpent[MajorPowerSlot(US_COUNTRY)] = oldSpent;
        SetAssets(8, a);
        TCountryStrategy s = Strategy(8);
        s.IntelligenceBudget = 90.0;
        SetStrategy(8, s);
        uint8_t who[3] = {255, 255, 255};
        int32_t id = GameState.NextEventId++;
        ExecuteEconomicEvent(GAME_EPOCH, -1, id, 1.0, who, -1, US_COUNTRY, 8, ACT_ESPIONAGE, newSpent, 0, 0);
    }
};

TEST(Judgements, IdeologyAffinityTable)
{
    struct {
        char x, y;
        int16_t aff;
    } cases[] = {{'A', 'B', AFF_HOSTILE},  {'G', 'A', AFF_FRIENDLY}, {'B', 'B', AFF_NEUTRAL},
                 {'A', 'A', AFF_FRIENDLY}, {'C', 'A', AFF_NEUTRAL},  {'A', 'Z', AFF_FRIENDLY},
                 {'Z', 'A', AFF_NEUTRAL}};
    for (auto& c : cases) EXPECT_EQ(IdeologyAffinity(c.x, c.y), c.aff) << c.x << c.y;
}

TEST(Judgements, ActionFromMenuItemTable)
{
    struct {
        uint16_t item, cat;
        int16_t code;
    } cases[] = {{6, 0, 6}, {0, 1, 7}, {4, 2, 16}, {4, 3, 21}, {2, 4, 24}, {3, 4, -1}, {0, 5, -1}, {7, 0, -1},
                 {(uint16_t)-1, 0, -1}};
    for (auto& c : cases) EXPECT_EQ(ActionFromMenuItem(c.item, c.cat), c.code);
}

TEST_F(Rules, HostilePairsStayAtCompetitionOrBelow)
{
    TCountryNumbers a = Numbers(3), b = Numbers(4);
    a.Ideology = 'A';
    b.Ideology = 'B';
    SetNumbers(3, a);
    SetNumbers(4, b);
    for (int i = 0; i < 20; ++i) {
        int16_t r = RelationLevel(3, 4);
        EXPECT_GE(r, 1);
        EXPECT_LE(r, 3);
    }
}

TEST_F(Rules, RecalculationEdgeCases)
{
    EXPECT_EQ(CalcPerCapitaIncome(0.0, 500.0), 0.0);
    QualityOfLifeScale = 23134.4;
    // Ethic 7 adds no ethic term.
    EXPECT_NEAR(CalcQualityOfLife(0.0, 7.0, 1.0, 1.0), (3737.0 + 3737.0) / 3.0 / 23134.4, 1e-12);
    TCountryRecord c[2] = {Country(1), Country(2)};
    TCountryNumbers n[2] = {Numbers(1), Numbers(2)};
    TCountryStrategy s[2] = {};
    n[1].Manpower = 4000000000u; // more than half the population
    n[1].Ethic = NAN;
    GameState.Popularity = 100.0f;
    ClampCountryAttributes(c, n, s);
    EXPECT_EQ(n[1].Manpower, 5000000u);
    EXPECT_EQ(n[1].Ethic, 1.0f);
    EXPECT_EQ(GameState.Popularity, 99.0f);
    // Half of a population of six billion is more than a signed 32-bit
    // number holds; an army of 2.5 billion stays.
    n[1].Population = 6e9;
    n[1].Manpower = 2500000000u;
    ClampCountryAttributes(c, n, s);
    EXPECT_EQ(n[1].Manpower, 2500000000u);
    n[1].Manpower = 3100000000u;
    ClampCountryAttributes(c, n, s);
    EXPECT_EQ(n[1].Manpower, 3000000000u);
    // Half of 1e20 is far past any army: the largest stays whole.
    n[1].Population = 1e20;
    n[1].Manpower = 4294967295u;
    ClampCountryAttributes(c, n, s);
    EXPECT_EQ(n[1].Manpower, 4294967295u);
    EXPECT_EQ(NuclearStrikeOutcome(24, 4, 3.0, 0.5, 1, 2, 10), -1);
    // More than 2000 warheads make an empty draw range: no division by zero.
    int16_t o = NuclearStrikeOutcome(24, 5, 3.0, 0.5, 1, 2, 30000);
    EXPECT_GE(o, 0);
    EXPECT_LE(o, 2);
}

TEST_F(Rules, ReactionsFollowTheTable)
{
    // A nuclear answer from a country below nuclear level 4 is dropped; with an
    // ambition above 2 only condemnations (or nothing) come back.
    for (int i = 0; i < 50; ++i) {
        int16_t r = PickReaction(24, 1, 2, 0, 1.0, 6.0, 50.0);
        EXPECT_TRUE(r == -1 || r == 6) << r;
        int16_t f = PickReaction(2, 1, 2, 0, 6.0, 1.0, 50.0);
        EXPECT_NE(f, 24);
    }
    // An attack always brings a trade block besides the answer.
    int before = QSTUFF_QueueCount;
    for (int i = 0; i < 30; ++i) PostReaction(-1, 1, 2, ACT_ATTACK, 1.0, 1.0, 0, 50.0, -1);
    int blocks = 0;
    for (int i = 0; i < QSTUFF_QueueCount; ++i)
        if (QSTUFF_Queue[i].eventcode == ACT_BLOCK_TRADE) ++blocks;
    EXPECT_GE(QSTUFF_QueueCount - before, 30);
    EXPECT_GE(blocks, 1);
}

TEST_F(Rules, MonthlyUpdateAndGovernments)
{
    TCountryNumbers n = Numbers(5);
    n.Ethic = 6.0f;
    n.Owner = 174;
    SetNumbers(5, n);
    ClampCountryRecords();
    MonthlyCountryUpdate();
    n = Numbers(5);
    EXPECT_EQ(n.PoliceLevel, 0.0);
    EXPECT_EQ(n.Owner, 5);
    for (int i = 0; i < 30; ++i) {
        TCountryNumbers g{};
        g.Ideology = 'A';
        DrawNewGovernment(0, &g, 3);
        EXPECT_TRUE(std::strchr("ABCHJKL", g.Ideology)) << g.Ideology;
        g.Ideology = 'G';
        DrawNewGovernment(0, &g, 3);
        EXPECT_EQ(g.Ideology, 'G');
        EXPECT_GE(g.Ethic, 2.0f);
        EXPECT_LE(g.Ethic, 4.0f);
    }
    // A limit below every value of the range still ends the draw.
    TWorldRecord w;
    GetWorldRecord(&w);
    w.WorldEthicFactor = 0.0;
    PutWorldRecord(&w);
    TCountryNumbers g{};
    g.Ideology = 'G';
    DrawNewGovernment(0, &g, 3);
    EXPECT_EQ(g.Ethic, 2.0f);
}

TEST_F(Rules, SuccessEstimateTable)
{
    TCountryRecord a = Country(10), t = Country(11);
    a.LER = 1.0;
    t.LER = 0.2;
    SetCountry(10, a);
    SetCountry(11, t);
    EXPECT_EQ(EstimateActionSuccess(10, 11, ACT_CONDEMNATION, 1, nullptr), 150);
    EXPECT_EQ(EstimateActionSuccess(10, 11, ACT_HUMAN_RIGHTS, 1, nullptr), 0); // equal ethic
    EXPECT_EQ(EstimateActionSuccess(10, 11, ACT_NEGOTIATE_PEACE, 1, nullptr), -1);
    EXPECT_EQ(EstimateActionSuccess(10, 11, ACT_REGULATE_TRADE, 1, nullptr), 4); // no major power
    EXPECT_EQ(EstimateActionSuccess(10, 11, ACT_ATTACK, 0, nullptr), 0);
    t.PeaceLevel = 1.0;
    SetCountry(11, t);
    EXPECT_EQ(EstimateActionSuccess(10, 11, ACT_DIPLOMATIC_PRESENCE, 1, nullptr), 5);
    // Police level 0 gives no NaN: the arms sale estimate is 100.
    TCountryNumbers n = Numbers(11);
    n.PoliceLevel = 0.0;
    n.SocialOutcry = 0.0;
    SetNumbers(11, n);
    EXPECT_EQ(EstimateActionSuccess(10, 11, ACT_ARMS_TO_REBELS, 1, nullptr), 100);
}

TEST_F(Rules, UNProtestIsVetoedByThePermanentMembers)
{
    double ler = Country(US_COUNTRY).LER;
    uint8_t cancelled = 9;
    char* text = ResolveCrisisOption(0, US_COUNTRY, 31, 5, ACT_ATTACK, CO_UN_PROTEST, &cancelled);
    EXPECT_EQ(cancelled, 0);
    EXPECT_NE(std::strstr(text, "The U.N. has vetoed"), nullptr);
    std::free(text);
    EXPECT_NEAR(Country(US_COUNTRY).LER, ler * 0.98, 1e-9);
}

TEST_F(Rules, ABlockadeWithoutAMajorPowerSlotIsSpurned)
{
    TWorldRecord w;
    GetWorldRecord(&w);
    w.MajorPowers[0] = 100; // the U.S. holds no slot
    PutWorldRecord(&w);
    uint8_t cancelled = 0;
    char* text = ResolveCrisisOption(0, US_COUNTRY, 20, 5, ACT_ATTACK, CO_ECONOMIC_BLOCKADE, &cancelled);
    EXPECT_NE(std::strstr(text, "spurns the feeble economic threats"), nullptr);
    std::free(text);
    FreeQRecList();
}

TEST_F(Rules, TradeMeasureThatChangesNothingIsConfusion)
{
    TCountryMoreNums m = More(7);
    m.TradeStatus[0] = 3;
    SetMore(7, m);
    double gnp = Country(7).GNP;
    uint8_t who[3] = {255, 255, 255};
    int32_t id = GameState.NextEventId++;
    EXPECT_EQ(ExecuteEconomicEvent(GAME_EPOCH, -1, id, 1.0, who, -1, US_COUNTRY, 7, ACT_REGULATE_TRADE, 0, 0, 0), 1);
    EXPECT_EQ(Country(7).GNP, gnp);
    THistoryRec h;
    ASSERT_TRUE(ReadHistory(&h, 0));
    EXPECT_EQ(h.ResultCode, 1);
    // A country that is no major power cannot use trade measures: no history.
    int32_t id2 = GameState.NextEventId++;
    EXPECT_EQ(ExecuteEconomicEvent(GAME_EPOCH, -1, id2, 1.0, who, -1, 3, 7, ACT_BLOCK_TRADE, 0, 0, 0), 0);
    EXPECT_EQ(QSTUFF_GiveBackEventId, 1);
    EXPECT_EQ(HistoryRecordCount(), 1);
}

TEST_F(Rules, EspionageChangesTheIntelligenceBudget)
{
    // The budget x (1 + k / 3), k = (new - old) / new in whole numbers; a
    // factor below 0 stops at a budget of nothing.
    struct {
        int16_t oldSpent, newSpent;
        double factor;
    } cases[] = {
        {10, 15, 1.0},        // k = 5 / 15 = 0
        {10, 5, 2.0 / 3.0},   // k = -5 / 5 = -1
        {10, 3, 1.0 / 3.0},   // k = -7 / 3 = -2
        {12, 3, 0.0},         // k = -9 / 3 = -3: exactly nothing
        {10, 2, 0.0},         // k = -8 / 2 = -4: 1 - 4 / 3 = -1/3, held at 0
        {1296, 1, 0.0},       // k = -1295: -430.7, held at 0
    };
    for (auto& c : cases) {
        SpyOnEight(c.oldSpent, c.newSpent);
        EXPECT_NEAR(Strategy(8).IntelligenceBudget, 90.0 * c.factor, 1e-9) << c.oldSpent << "->" << c.newSpent;
    }
}

// After a cut from 10 to 2 (millions) the country's defence against a
// sabotage is that of no budget, 1e-13: the U.S. spending of 2 pushes the
// estimate to its cap 100 / 2 + 2 = 52. A budget below 0 would turn the
// espionage edge below 0 and the estimate down to its floor of 1.
TEST_F(Rules, ADeepEspionageCutLeavesTheCountryOpen)
{
    SpyOnEight(10, 2);
    EXPECT_EQ(EstimateActionSuccess(US_COUNTRY, 8, ACT_SABOTAGE, 1, nullptr), 52);
}

TEST_F(Rules, EveryExecutorFamilyWritesItsHistoryAndKeepsFiguresInRange)
{
    uint8_t who[3] = {2, 255, 255};
    for (int16_t code = 0; code <= 24; ++code) {
        if (code == ACT_ESPIONAGE || (code >= 8 && code <= 11)) continue;
        int32_t before = HistoryRecordCount();
        int32_t id = GameState.NextEventId++;
        int16_t r = ExecuteActionByCode(GAME_EPOCH + 10, -1, id, 1.0, who, -1, 20, 21, code, 5, 0, 0);
        EXPECT_TRUE(r == 0 || r == 1) << code;
        ASSERT_EQ(HistoryRecordCount(), before + 1) << code;
        THistoryRec h;
        ASSERT_TRUE(ReadHistory(&h, before));
        EXPECT_EQ(h.EventCode, code);
        EXPECT_EQ(h.EventId, before);
        EXPECT_EQ(h.ResultCode, r);
        for (int c : {20, 21}) {
            TCountryRecord cr = Country(c);
            TCountryNumbers nr = Numbers(c);
            EXPECT_TRUE(cr.LER >= 0.0 && cr.LER <= 1.0) << code;
            EXPECT_TRUE(cr.PeaceLevel >= 1.0 && cr.PeaceLevel <= 6.0) << code;
            EXPECT_TRUE(nr.Ethic >= 1.0f && nr.Ethic <= 6.0f) << code;
            EXPECT_FALSE(std::isnan(cr.GNP)) << code;
        }
    }
    // A code outside the family gives its id back and writes nothing.
    int32_t before = HistoryRecordCount();
    int32_t id = GameState.NextEventId++;
    ExecuteActionByCode(GAME_EPOCH, -1, id, 1.0, who, -1, 20, 174, 3, 0, 0, 0);
    EXPECT_EQ(GameState.NextEventId, id);
    EXPECT_EQ(HistoryRecordCount(), before);
}

TEST_F(Rules, AWholeYearRunsHeadless)
{
    int32_t start = HistoryRecordCount();
    for (int day = 0; day < 365; ++day) {
        GameState.GameSeconds += 86400;
        if (day % 30 == 0) {
            ClampCountryRecords();
            MonthlyCountryUpdate();
            PostSocialActs();
            PurgeQueue();
        }
        if (day % 7 == 1) {
            int16_t a = (int16_t)RandomRange(0, 150), v = (int16_t)RandomRange(0, 150);
            int16_t code = (int16_t)RandomRange(0, 7);
            TQueueRec q = Entry(ET_COUNTRY_ACTION, code, a, v, 3600);
            q.oldambition = Numbers(a).Ambition;
            q.oldethic = Numbers(a).Ethic;
            AddQueueEntry(&q);
        }
        Pump();
    }
    EXPECT_GT(HistoryRecordCount(), start);
    for (int c = 0; c < NUM_COUNTRIES; ++c) {
        TCountryRecord cr = Country(c);
        TCountryNumbers nr = Numbers(c);
        EXPECT_TRUE(cr.LER >= 0.0 && cr.LER <= 1.0) << c;
        EXPECT_TRUE(nr.Ethic >= 1.0f && nr.Ethic <= 6.0f) << c;
        EXPECT_FALSE(std::isnan(nr.SocialOutcry)) << c;
    }
}

// World figures after an action: the peace level loses each country's old
// influence-weighted peace and gains the new, held within 1..6; the surgical
// strike scales it by the victim's influence; the world quality of life moves
// by each change / 174. Expected values worked by hand.
TEST_F(Rules, WorldPeaceAndQualityAfterAnAction)
{
    struct {
        const char* what;
        int mode;
        double p0;
        double oldTI[2], oldPL[2], newTI[2], newPL[2];
        double peace;
    } cases[] = {
        // 3 - 20/100*2 + 30/100*2.5 - 10/100*4 + 10/100*3 = 3.25
        {"both move", PEACE_INCREMENTAL, 3.0, {20, 10}, {2, 4}, {30, 10}, {2.5, 3}, 3.25},
        // 5.5 - 0 + 1*6 = 11.5, held at 6
        {"held at six", PEACE_INCREMENTAL, 5.5, {0, 0}, {1, 1}, {100, 0}, {6, 1}, 6.0},
        // 1.5 - 1*6 + 0 = -4.5, held at 1
        {"held at one", PEACE_INCREMENTAL, 1.5, {100, 0}, {6, 1}, {0, 0}, {6, 1}, 1.0},
        // 4 * (1 - 25/100) = 3
        {"surgical strike", PEACE_SURGICAL, 4.0, {50, 80}, {3, 3}, {50, 25}, {3, 3}, 3.0},
        {"set to one", PEACE_SET_ONE, 4.0, {50, 80}, {3, 3}, {10, 25}, {2, 2}, 1.0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        TWorldRecord w;
        GetWorldRecord(&w);
        w.WorldPeaceLevel = (float)c.p0;
        w.WorldQualityOfLife = 0.5;
        PutWorldRecord(&w);
        TActFrame f{};
        f.Actor = 10;
        f.Victim = 11;
        for (int i = 0; i < 2; ++i) {
            const int16_t who = i ? f.Victim : f.Actor;
            f.Region[i] = CountryRegion(who);
            f.OldC[i] = f.C[i] = Country(who);
            f.OldC[i].TotalInfluence = c.oldTI[i];
            f.OldC[i].PeaceLevel = c.oldPL[i];
            f.C[i].TotalInfluence = c.newTI[i];
            f.C[i].PeaceLevel = c.newPL[i];
            f.OldC[i].QualityOfLife = 0.3;
            f.C[i].QualityOfLife = i ? 0.3 - 0.087 : 0.3 + 0.174;
        }
        FrameWorldFigures(&f, c.mode);
        GetWorldRecord(&w);
        EXPECT_NEAR(w.WorldPeaceLevel, c.peace, 1e-6);
        // 0.5 + 0.174/174 - 0.087/174 = 0.5005
        EXPECT_NEAR(w.WorldQualityOfLife, 0.5005, 1e-12);
    }
}

// The U.N. protest against a country in no team: the threshold
// (S - TIa) / (1 + TIa) / (2 Amba + 0.01)^2 x Ethica^2 + S / 10 decides, the
// military weight W = MIa / 20 moves the peace levels. Worked by hand with
// MIa 40 (W 2), Amba 1, Ethica 3, U.S. LER 0.5.
TEST_F(Rules, UNProtestMovesThePeaceLevelsByTheMilitaryWeight)
{
    const int16_t members[] = {129, 162, 53, 161, 31};
    struct {
        const char* what;
        double memberTI, actingTI, actingPeace, worldPeace;
        const char* text;
        double usLER, actingPeaceAfter, worldPeaceAfter;
    } cases[] = {
        // T = 500 / 1 / 2.01^2 x 9 + 50 = 1163.8: works; 3 + 0.1 W, 4 - 0.3 W
        {"works", 100, 0, 4.0, 3.0, "has prevented", 0.51, 3.4, 3.2},
        // T = (0 - 50) / 51 / 2.01^2 x 9 + 0 = -2.18: fails; 3 - 0.1 W, 4 + 0.3 W
        {"fails", 0, 50, 4.0, 3.0, "the U.N. has enacted sanctions", 0.49, 4.6, 2.8},
        // 5.8 + 0.6 and 1.1 - 0.2 are held within 1..6
        {"fails, held", 0, 50, 5.8, 1.1, "the U.N. has enacted sanctions", 0.49, 6.0, 1.0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        for (int16_t m : members) {
            TCountryRecord r = Country(m);
            r.TotalInfluence = c.memberTI;
            r.Bloc = 0;
            SetCountry(m, r);
        }
        TCountryRecord us = Country(US_COUNTRY);
        us.LER = 0.5;
        SetCountry(US_COUNTRY, us);
        TCountryRecord a = Country(20);
        a.TotalInfluence = c.actingTI;
        a.MilitaryInfluence = 40;
        a.PeaceLevel = c.actingPeace;
        a.Bloc = 0;
        SetCountry(20, a);
        TCountryNumbers an = Numbers(20);
        an.Ambition = 1.0f;
        an.Ethic = 3.0f;
        SetNumbers(20, an);
        TWorldRecord w;
        GetWorldRecord(&w);
        w.WorldPeaceLevel = (float)c.worldPeace;
        PutWorldRecord(&w);
        uint8_t cancelled = 9;
        char* text = ResolveCrisisOption(0, US_COUNTRY, 20, 5, ACT_ATTACK, CO_UN_PROTEST, &cancelled);
        EXPECT_NE(std::strstr(text, c.text), nullptr) << text;
        std::free(text);
        FreeQRecList();
        EXPECT_NEAR(Country(US_COUNTRY).LER, c.usLER, 1e-9);
        EXPECT_NEAR(Country(20).PeaceLevel, c.actingPeaceAfter, 1e-9);
        GetWorldRecord(&w);
        EXPECT_NEAR(w.WorldPeaceLevel, c.worldPeaceAfter, 1e-6);
    }
}
