// Computer countries' choices: the constant tables, the actor rules, the
// scenarios with their step limit, decoy limits and the QRec list order.
#include "sim_fixture.h"

#include <map>
#include <set>

#include "platform/crand.h"
#include "sim/GENACTON.h"
#include "sim/RELATION.h"
#include "sim/simport.h"

namespace {
class GenAction : public SimWorld {
protected:
    void SetUp() override
    {
        SimWorld::SetUp();
        std::remove("CONFLICT.FIL");
        std::remove("TROOPS.FIL");
    }
    std::set<int> QueuedCodes(int type = ET_COUNTRY_ACTION)
    {
        std::set<int> s;
        for (int i = 0; i < QSTUFF_QueueCount; ++i)
            if (QSTUFF_Queue[i].EventType == type) s.insert(QSTUFF_Queue[i].eventcode);
        return s;
    }
};
} // namespace

TEST(GenActionTables, EveryClassColumnAddsUpToOneHundred)
{
    const int classes[5][2] = {{0, 6}, {7, 13}, {14, 18}, {19, 22}, {23, 27}};
    for (const auto& c : classes)
        for (int col = 0; col < 6; ++col) {
            int sum = 0;
            for (int r = c[0]; r <= c[1]; ++r) sum += ACTION_ChoiceRows[r].Weights[col];
            EXPECT_EQ(sum, 100) << "rows " << c[0] << ".." << c[1] << " column " << col + 1;
        }
    for (const auto& row : ACTION_ClassThresholds) EXPECT_EQ(row[4], 100);
}

TEST_F(GenAction, TheUSNeverPlansAndNothingIsQueuedForIt)
{
    int16_t victim = 5;
    EXPECT_EQ(GenerateCountryAction(US_COUNTRY, &victim), -1);
    EXPECT_EQ(victim, -1);
    EXPECT_EQ(QSTUFF_QueueCount, 0);
}

TEST_F(GenAction, WeeklyPassesQueueActionsAgainstOtherCountries)
{
    int queued = 0;
    for (int week = 0; week < 30; ++week) {
        int16_t victim = -1;
        int16_t code = GenerateCountryAction(101, &victim);
        if (code >= 0) {
            ++queued;
            EXPECT_GE(victim, 0);
            EXPECT_LT(victim, NUM_COUNTRIES);
            EXPECT_LE(code, ACT_DEPLOY_TROOPS);
        }
    }
    EXPECT_GT(queued, 0);
    for (int i = 0; i < QSTUFF_QueueCount; ++i) {
        const TQueueRec& q = QSTUFF_Queue[i];
        EXPECT_NE(q.ActingCountry, q.VictimCountry);
        EXPECT_NE(q.ActingCountry, US_COUNTRY);
        EXPECT_GE(q.oldethic, 1.0f);
        EXPECT_LE(q.oldethic, 6.0f);
        EXPECT_TRUE(q.EventType == ET_COUNTRY_ACTION || q.EventType == ET_WARNING);
    }
}

TEST_F(GenAction, APrincipledActorOnlyTakesPeacefulActions)
{
    // Ethic 6: every draw of 1..7 below 6 makes it principled; keep the
    // others out of the way by making them actors of no interest.
    std::set<int> codes;
    for (int i = 0; i < 200; ++i) {
        TCountryNumbers n = Numbers(101);
        n.Ethic = 6.0f;
        SetNumbers(101, n);
        int16_t victim = 50;
        TActionScenario* s = BuildScenario(nullptr, 101, &victim);
        if (!s) continue;
        // Principled or not, an ethic of 6 keeps to the friendliest classes.
        codes.insert(s->Kind);
        FreeScenario(s);
    }
    ASSERT_FALSE(codes.empty());
    for (int c : codes) EXPECT_TRUE(c <= 8 || c == 12 || c == 13 || c == 18 || c == 22) << c;
    for (int c : codes) EXPECT_NE(c, ACT_NUCLEAR_STRIKE);
}

TEST_F(GenAction, NoNuclearStrikeBelowLevelFourAndAHeldActorHandsOver)
{
    TCountryNumbers n = Numbers(101);
    n.Ethic = 1.0f;
    SetNumbers(101, n);
    TCountryRecord c = Country(101);
    c.PeaceLevel = 1.0;
    c.NuclearWeaponsLevel = 1;
    SetCountry(101, c);
    for (int i = 0; i < 300; ++i) {
        int16_t victim = 50;
        TActionScenario* s = BuildScenario(nullptr, 101, &victim);
        if (s) {
            EXPECT_NE(s->Kind, ACT_NUCLEAR_STRIKE);
        }
        FreeScenario(s);
    }
    // Country 102 is held by 101: its scenarios are 101's.
    TCountryNumbers h = Numbers(102);
    h.Owner = 101;
    SetNumbers(102, h);
    for (int i = 0; i < 50; ++i) {
        int16_t victim = 60;
        TActionScenario* s = BuildScenario(nullptr, 102, &victim);
        if (s) {
            for (int k = 0; k < s->StepCount; ++k) EXPECT_EQ(s->Steps[k].ActingCountry, 101);
        }
        FreeScenario(s);
    }
}

TEST_F(GenAction, AScenarioKeepsTenStepsAndQueuesThemInOrder)
{
    TActionScenario* s = NewScenario(GAME_EPOCH, 3.0f, 2.0f, ACT_ATTACK);
    ASSERT_NE(s, nullptr);
    for (int i = 0; i < 11; ++i) {
        TQueueRec q = Entry(ET_COUNTRY_ACTION, ACT_CONDEMNATION, 20, 21, (uint32_t)(3600 * (i + 1)));
        AddScenarioStep(s, &q);
    }
    EXPECT_EQ(s->StepCount, 10);
    EXPECT_EQ(s->Steps[9].Offset, 36000);
    QueueScenario(s);
    EXPECT_EQ(QSTUFF_QueueCount, 10);
    FreeScenario(s);
    FreeScenario(nullptr);
}

TEST_F(GenAction, DecoysRespectTheLimitAndAreNeverCarriedOut)
{
    // The first decoys count only the actor against the limit; a victim may pass it.
    SetupInitialDecoys(4, 2);
    EXPECT_EQ(DECOY_Limit, 2);
    uint8_t before[NUM_COUNTRIES];
    std::memcpy(before, DECOY_Count, sizeof before);
    for (int i = 0; i < QSTUFF_QueueCount; ++i) {
        EXPECT_EQ(QSTUFF_Queue[i].RecordStatus, RS_DECOY);
        EXPECT_NE(QSTUFF_Queue[i].ActingCountry, US_COUNTRY);
    }
    ASSERT_GT(QSTUFF_QueueCount, 0);
    int queuedBefore = QSTUFF_QueueCount;
    uint32_t now = (uint32_t)(GAME_EPOCH + GameState.GameSeconds);
    SetupDecoyEvents(1, 35 * 86400, 0, 6, 0, 23);
    for (int c = 0; c < NUM_COUNTRIES; ++c) {
        if (before[c] >= 2) EXPECT_EQ(DECOY_Count[c], before[c]) << c; // at the limit: left alone
        else EXPECT_LE(DECOY_Count[c], 2) << c;
    }
    // The weekly decoys lie at least 35 days ahead and never run.
    int later = 0;
    for (int i = 0; i < QSTUFF_QueueCount; ++i) {
        EXPECT_EQ(QSTUFF_Queue[i].RecordStatus, RS_DECOY);
        if (QSTUFF_Queue[i].timevalue >= now + 35u * 86400u) ++later;
    }
    EXPECT_EQ(later + queuedBefore >= QSTUFF_QueueCount, true);
}

TEST_F(GenAction, TheQRecListQueuesNewestFirst)
{
    FreeQRecList();
    for (int code : {ACT_CONDEMNATION, ACT_DIPLOMATIC_ENVOY, ACT_CULTURAL_EXCHANGE}) {
        TQueueRec q = Entry(ET_COUNTRY_ACTION, code, 20, 21, 7200);
        AddToQRecList(&q);
    }
    ASSERT_EQ(QRecListCount(), 3);
    EXPECT_EQ(QRecListEntry(0)->eventcode, ACT_CULTURAL_EXCHANGE);
    EXPECT_EQ(QRecListEntry(2)->eventcode, ACT_CONDEMNATION);
    FlushQRecList();
    EXPECT_EQ(QSTUFF_QueueCount, 3);
    FreeQRecList();
    EXPECT_EQ(QRecListCount(), 0);
}

TEST_F(GenAction, AidAdviceByCategory)
{
    struct Case {
        int16_t category, force, advice;
    } cases[] = {{7, 1, 34}, {8, 0, 13}, {9, 1, 13}, {10, 1, 32}, {11, 0, -1}};
    for (const Case& c : cases) {
        int16_t advice = 0, to = 0;
        ForAidAdvice(40, c.category, c.force, &advice, &to);
        EXPECT_EQ(advice, c.advice) << c.category;
    }
    int16_t stakes = 7;
    EXPECT_EQ(AidWarStakes(40, &stakes), 0);
    EXPECT_EQ(stakes, 0);
}

// The choice of a country that is not principled: the class is the first of
// the ethic row's thresholds at or above the first draw, the column the
// peace-and-relation entry, and the second draw less the class's weights in
// that column picks the row. An advisor of influence 100, ethic 1 and
// hawkishness 3.5 makes the scenario's ethic 1 (never principled: a draw of
// 1..7 is never below 1), and with relation 7 the peace row is
// trunc(3 + (4 - 3.5) x 0.5 + 0.5) = 3, so the column is 5. Ethic row 1:
// 15, 50, 75, 95, 100. The seeds give the draws (principled, class, row).
TEST_F(GenAction, TheActionOfAnUnprincipledActorFollowsTheTables)
{
    ASSERT_EQ(RelationLevel(20, 21), 7);
    TScenarioAdvisor adv{};
    adv.CabPos = 0;
    adv.StartEthic = adv.Ethic = 1.0f;
    adv.Ambition = 3.0f;
    adv.Hawkishness = 3.5f;
    adv.Influence = 100.0f;
    struct {
        uint32_t seed;
        int draws[3];
        int16_t code;
        const char* working;
    } cases[] = {
        {18, {2, 3, 38}, ACT_DIPLOMATIC_ENVOY, "3 <= 15: class 0; column 5 is 100 on row 6"},
        {1, {4, 18, 31}, ACT_CONDEMNATION, "class 1; column 5: rows 7..11 0, row 12 50: 31 - 50 < 1"},
        {51, {2, 21, 51}, ACT_DIPLOMATIC_ENVOY, "class 1; 51 - 50 = 1, row 13 takes it"},
        {188, {5, 53, 3}, ACT_INVESTMENT, "class 2; row 14 weight 20: 3 - 20 < 1"},
        {2, {1, 70, 32}, ACT_DIPLOMATIC_PRESENCE, "class 2; 32 - 20 - 0 - 40 < 1 on row 16"},
        {90, {2, 51, 65}, ACT_CONDEMNATION, "class 2; 65 - 20 - 0 - 40 = 5, row 17 (25) takes it"},
        {16, {2, 99, 37}, ACT_ECONOMIC_TIES, "99 > 95: class 4; 37 - 10 (trade up) - 50 < 1 on row 24"},
        {186, {5, 49, 2}, ACT_CONDEMNATION, "49 <= 50: class 1; 2 - 50 < 1 on row 12"},
    };
    // Ethic 5 (row 5: 0, 15, 35, 70, 100): principled only on a draw below 5.
    const struct {
        uint32_t seed;
        int draws[3];
        int16_t code;
        const char* working;
    } ethic5[] = {
        {445, {5, 32, 2}, ACT_INVESTMENT, "32 <= 35: class 2; 2 - 20 < 1 on row 14"},
        {186, {5, 49, 2}, ACT_DISCOURAGE_NUCLEAR, "49 <= 70: class 3; 2 - 10 < 1 on row 19"},
        {173, {7, 72, 97}, ACT_SOCIAL_REFORM, "72 > 70: class 4; 97 - 10 - 50 - 30 = 7, row 26 (10) takes it"},
    };
    for (const auto& c : ethic5) {
        SCOPED_TRACE(c.working);
        TScenarioAdvisor a5 = adv;
        a5.StartEthic = a5.Ethic = 5.0f;
        Crt_Srand(c.seed);
        EXPECT_EQ(RandomRange(1, 7), c.draws[0]);
        EXPECT_EQ(RandomRange(1, 100), c.draws[1]);
        EXPECT_EQ(RandomRange(1, 100), c.draws[2]);
        Crt_Srand(c.seed);
        int16_t victim = 21;
        TActionScenario* s = BuildScenario(&a5, 20, &victim);
        ASSERT_NE(s, nullptr);
        EXPECT_EQ(s->Kind, c.code);
        FreeScenario(s);
    }
    for (const auto& c : cases) {
        SCOPED_TRACE(c.working);
        Crt_Srand(c.seed);
        EXPECT_EQ(RandomRange(1, 7), c.draws[0]);
        EXPECT_EQ(RandomRange(1, 100), c.draws[1]);
        EXPECT_EQ(RandomRange(1, 100), c.draws[2]);
        Crt_Srand(c.seed);
        int16_t victim = 21;
        TActionScenario* s = BuildScenario(&adv, 20, &victim);
        ASSERT_NE(s, nullptr);
        EXPECT_EQ(victim, 21);
        EXPECT_EQ(s->Kind, c.code);
        FreeScenario(s);
    }
}

namespace {
std::vector<TChoiceTrace> g_traces;
void RecordChoice(const TChoiceTrace& t) { g_traces.push_back(t); }
} // namespace

// Every pass reports what its choice did, step by step, and the steps agree
// with the tables: a pass left out by the world's peace draw has no actor; a
// principled actor's action is one of 0..7; another's row lies in the class
// drawn, its column is the one its peace level and relation give, and the
// action is the row's unless strength changed it.
TEST_F(GenAction, TheTraceFollowsEachStepOfTheChoice)
{
    g_traces.clear();
    GENACTON_TraceHook = RecordChoice;
    const int weeks = 60;
    for (int week = 0; week < weeks; ++week) GenerateCountryAction(101);
    GENACTON_TraceHook = nullptr;
    ASSERT_EQ(g_traces.size(), 3u * weeks);
    int skipped = 0, principled = 0, others = 0;
    for (size_t i = 0; i < g_traces.size(); ++i) {
        const TChoiceTrace& t = g_traces[i];
        SCOPED_TRACE(i);
        EXPECT_EQ(t.Pass, (int16_t)(i % 3));
        if (t.Actor < 0) {
            EXPECT_NE(t.Pass, 0) << "the first pass always has an actor";
            EXPECT_EQ(t.Code, -1);
            ++skipped;
            continue;
        }
        if (t.Victim < 0) continue;
        EXPECT_GE(t.Relation, 1);
        EXPECT_LE(t.Relation, 7);
        if (t.Principled) {
            ++principled;
            EXPECT_EQ(t.Class, -1);
            EXPECT_GE(t.Code, 0);
            EXPECT_LE(t.Code, ACT_INVESTMENT);
            continue;
        }
        ++others;
        static const int first[5] = {0, 7, 14, 19, 23}, last[5] = {6, 13, 18, 22, 27};
        ASSERT_GE(t.Class, 0);
        ASSERT_LE(t.Class, 4);
        EXPECT_GE(t.Row, first[t.Class]);
        EXPECT_LE(t.Row, last[t.Class]);
        // Every country of this world has peace level 3: row 3 of the columns.
        EXPECT_EQ(t.Column, ACTION_PeaceColumns[2][t.Relation - 1]);
        EXPECT_EQ(t.RowAction, ACTION_ChoiceRows[t.Row].Action);
        const bool armed = t.RowAction == ACT_SURGICAL_STRIKE || t.RowAction == ACT_ATTACK ||
                           t.RowAction == ACT_DEPLOY_TROOPS;
        if (armed) {
            EXPECT_TRUE(t.Code == t.RowAction || t.Code == ACT_ARMS_TO_REBELS || t.Code == ACT_SABOTAGE);
        } else if (t.RowAction >= 0 && t.RowAction != ACT_NUCLEAR_STRIKE) {
            EXPECT_EQ(t.Code, t.RowAction);
        }
    }
    // World peace 3: passes 1 and 2 run on a draw of 3..6, two weeks in three.
    EXPECT_GT(skipped, 0);
    EXPECT_LT(skipped, 2 * weeks);
    EXPECT_GT(principled, 0);
    EXPECT_GT(others, 0);
}

namespace {
// Country 20 (or 101, which holds major-power slot 1) of ethic 1 never draws
// itself principled (1..7 is never below 1); at peace 1, hostile to 21 and
// nine ideology standings away, its relation to 21 is 1, so its weight
// column is 1. The seeds give the draws (principled, class, row).
class CountryChoice : public GenAction {
protected:
    void Hawk(int16_t actor, double peace, char letter, int16_t standing)
    {
        TCountryNumbers n = Numbers(actor);
        n.Ethic = 1;
        n.Ideology = letter;
        SetNumbers(actor, n);
        TCountryRecord r = Country(actor);
        r.PeaceLevel = peace;
        r.IdeologyStanding = standing;
        SetCountry(actor, r);
    }
    void Target(char letter)
    {
        TCountryNumbers n = Numbers(21);
        n.Ideology = letter;
        SetNumbers(21, n);
    }
    void Fresh()
    {
        ResetDataStore();
        WriteWorld();
        ReadDataRecord(WORLD_FILE, WORLD_Record, 0);
        QSTUFF_QueueCount = 0;
        SortQueue();
    }
};
} // namespace

// The row's action as the actor can carry it out: a nuclear strike without
// weapons level 4 becomes an assassination; an attack, a surgical strike or
// a troop deployment by a country of less military influence than its
// victim arms rebels instead, and by a team member below 2.3 that is no
// neighbour of its victim becomes sabotage; a trade row takes the victim's
// trade status at the actor's slot (none without one). Class 0, column 1:
// rows 0..6 weigh 3, 7, 10, 10, 55, 15, 0.
TEST_F(CountryChoice, TheRowsActionAsTheActorCanCarryItOut)
{
    struct {
        const char* what;
        uint32_t seed;
        int draws[3];
        int16_t actor;
        int16_t level;
        double military;
        uint8_t team;
        bool neighbours;
        uint8_t status;
        int code; // -1: nothing planned
    } cases[] = {
        {"row 0 below level 4", 187, {1, 1, 3}, 20, 3, 2, 0, false, 3, ACT_ASSASSINATE_LEADER},
        {"row 0 at level 4", 187, {1, 1, 3}, 20, 4, 2, 0, false, 3, ACT_NUCLEAR_STRIKE},
        // 4 - 3 = 1: row 1
        {"row 1, as strong", 189, {1, 5, 4}, 20, 0, 2, 0, false, 3, ACT_ATTACK},
        {"row 1, weaker", 189, {1, 5, 4}, 20, 0, 1.9, 0, false, 3, ACT_ARMS_TO_REBELS},
        {"row 1, a weak team member", 189, {1, 5, 4}, 20, 0, 2.2, 5, false, 3, ACT_SABOTAGE},
        {"row 1, a weak team member next door", 189, {1, 5, 4}, 20, 0, 2.2, 5, true, 3, ACT_ATTACK},
        {"row 1, a team member of 2.3", 189, {1, 5, 4}, 20, 0, 2.3, 5, false, 3, ACT_ATTACK},
        // 12 - 3 - 7 = 2: row 2
        {"row 2, weaker", 212, {7, 2, 12}, 20, 0, 1.9, 0, false, 3, ACT_ARMS_TO_REBELS},
        {"row 2", 212, {7, 2, 12}, 20, 0, 2, 0, false, 3, ACT_DEPLOY_TROOPS},
        // 22 - 20 = 2: row 3
        {"row 3", 237, {6, 4, 22}, 20, 0, 2, 0, false, 3, ACT_ATTACK},
        // 38 - 30 = 8: row 4
        {"row 4", 18, {2, 3, 38}, 20, 0, 2, 0, false, 3, ACT_SURGICAL_STRIKE},
        // 86 - 85 = 1: row 5, trade down
        {"trade down without a slot", 143, {4, 10, 86}, 20, 0, 2, 0, false, 3, -1},
        {"trade down from 4", 143, {4, 10, 86}, 101, 0, 2, 0, false, 4, ACT_REGULATE_TRADE},
        {"trade down from 3", 143, {4, 10, 86}, 101, 0, 2, 0, false, 3, ACT_RESTRICT_TRADE},
        {"trade down from 2", 143, {4, 10, 86}, 101, 0, 2, 0, false, 2, ACT_BLOCK_TRADE},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Fresh();
        Crt_Srand(c.seed);
        EXPECT_EQ(RandomRange(1, 7), c.draws[0]);
        EXPECT_EQ(RandomRange(1, 100), c.draws[1]);
        EXPECT_EQ(RandomRange(1, 100), c.draws[2]);
        Hawk(c.actor, 1, 'A', 9);
        Target('B');
        TCountryRecord a = Country(c.actor);
        a.NuclearWeaponsLevel = c.level;
        a.MilitaryInfluence = c.military;
        a.Bloc = c.team;
        SetCountry(c.actor, a);
        TCountryMoreNums m = More(21);
        m.TradeStatus[1] = c.status;
        SetMore(21, m);
        if (c.neighbours) {
            FILE* f = std::fopen("contig.fil", "r+b");
            TNeighbourList n{};
            n.Count = 1;
            n.Countries[0] = 21;
            uint8_t b[NEIGHBOUR_LIST_BYTES];
            EncodeNeighbourList(&n, b);
            std::fseek(f, c.actor * NEIGHBOUR_LIST_BYTES, SEEK_SET);
            std::fwrite(b, 1, sizeof b, f);
            std::fclose(f);
        }
        ASSERT_EQ(RelationLevel(c.actor, 21), 1);
        Crt_Srand(c.seed);
        int16_t victim = 21;
        TActionScenario* s = BuildScenario(nullptr, c.actor, &victim);
        if (c.code < 0) {
            EXPECT_EQ(s, nullptr);
        } else {
            ASSERT_NE(s, nullptr);
            EXPECT_EQ(s->Kind, c.code);
            EXPECT_EQ(s->Steps[s->StepCount - 1].EventCode, c.code);
        }
        FreeScenario(s);
    }
}

// Trade up (class 4, row 23) raises the victim's status: blocked 1 to
// restricted (10), restricted 2 to regulated (9), else most favoured (8).
// Country 101 at peace 4 and relation 7 weighs by column 6: 15, 60, 20, 5,
// 0; a draw above 95 is class 4.
TEST_F(CountryChoice, TradeUpRaisesTheVictimsStatus)
{
    struct {
        uint8_t status;
        int code;
    } cases[] = {{1, ACT_RESTRICT_TRADE}, {2, ACT_REGULATE_TRADE}, {3, ACT_MOST_FAVORED_NATION}, {4, ACT_MOST_FAVORED_NATION}};
    for (const auto& c : cases) {
        SCOPED_TRACE((int)c.status);
        Fresh();
        Hawk(101, 4, 'C', 0);
        TCountryMoreNums m = More(21);
        m.TradeStatus[1] = c.status;
        SetMore(21, m);
        ASSERT_EQ(RelationLevel(101, 21), 7);
        Crt_Srand(185); // draws 1, 97, 2
        int16_t victim = 21;
        TActionScenario* s = BuildScenario(nullptr, 101, &victim);
        ASSERT_NE(s, nullptr);
        EXPECT_EQ(s->Kind, c.code);
        EXPECT_EQ(s->StepCount, 1);
        FreeScenario(s);
    }
}

// The plan of each action, over many draws: every preparatory step is one
// of its action's table (in its order, with its kind, code and days plus up
// to 23 hours) and each of them is seen; the main action comes last in its
// own window (0..6 whole days for the actions without a table). Country 101
// holds slot 1 and the victim's espionage figure there is 10, so the entries
// hold trunc(10 x 1.2) = 12, but a nuclear strike's main action holds
// 10..its warheads (40) and the main action of the actions without a table
// (espionage excepted) holds 0.
TEST_F(CountryChoice, EachActionIsPreparedByItsTable)
{
    struct Step {
        int16_t type, code, lo, hi;
    };
    const int16_t W = ET_WARNING, A = ET_COUNTRY_ACTION;
    const std::map<int, std::vector<Step>> plans = {
        {ACT_SABOTAGE, {{A, 13, 0, 2}, {A, 12, 0, 4}, {A, 6, 3, 6}, {W, 1, 7, 14}}},
        {ACT_COUP, {{A, 12, 0, 4}, {A, 13, 0, 2}, {A, 6, 0, 6}, {W, 1, 7, 9}, {A, 12, 10, 14}}},
        {ACT_ASSASSINATE_LEADER, {{A, 12, 0, 4}, {A, 13, 0, 2}, {A, 6, 0, 6}, {W, 1, 7, 9}, {A, 4, 10, 14}}},
        {ACT_SURGICAL_STRIKE, {{A, 13, 0, 2}, {W, 1, 7, 14}, {A, 6, 15, 25}, {W, 2, 26, 30}, {A, 6, 35, 42}}},
        {ACT_ATTACK, {{W, 1, 0, 6}, {A, 13, 0, 2}, {A, 13, 5, 15}, {A, 6, 5, 15}, {A, 13, 0, 2}, {W, 2, 26, 30}}},
        {ACT_NUCLEAR_STRIKE, {{A, 13, 0, 2}, {W, 3, 0, 6}, {W, 4, 14, 20}, {A, 13, 10, 25}, {A, 22, 35, 42}}},
    };
    const std::map<int, std::pair<int16_t, int16_t>> mains = {
        {ACT_SABOTAGE, {15, 25}},         {ACT_COUP, {15, 25}},   {ACT_ASSASSINATE_LEADER, {15, 25}},
        {ACT_SURGICAL_STRIKE, {55, 62}}, {ACT_ATTACK, {68, 77}}, {ACT_NUCLEAR_STRIKE, {52, 66}}};
    std::map<int, std::vector<int>> seen;
    std::map<int, int> count;
    const int32_t D = 86400;
    Hawk(101, 1, 'A', 9);
    Target('B');
    TCountryRecord a = Country(101);
    a.NuclearWeaponsLevel = 4;
    SetCountry(101, a);
    TCountryNumbers an = Numbers(101);
    an.Warheads = 40;
    SetNumbers(101, an);
    TCountryAssets as = Assets(21);
    as.EspionageSpent[1] = 10;
    SetAssets(21, as);
    // Seeds whose first draws choose each planned action (class 0 or 1 of
    // column 1) and whose later draws between them take every step.
    const uint32_t seeds[] = {1,      63353,  166300, 269247,  388032, 47515,  150462, 253409, 332599, 435546,
                              538493, 1092823, 15839, 300923,  403870, 855253, 1346231, 87110, 102948, 356356,
                              372194, 490979, 506817, 609764,  879010, 894848, 187,     189,   18,     51};
    for (uint32_t seed : seeds) {
        Crt_Srand(seed);
        int16_t victim = 21;
        TActionScenario* s = BuildScenario(nullptr, 101, &victim);
        if (!s) continue;
        SCOPED_TRACE(seed);
        ++count[s->Kind];
        const TScenarioStep& main = s->Steps[s->StepCount - 1];
        EXPECT_EQ(main.EventType, ET_COUNTRY_ACTION);
        EXPECT_EQ(main.EventCode, s->Kind);
        auto m = mains.find(s->Kind);
        if (m != mains.end()) {
            EXPECT_GE(main.Offset, m->second.first * D);
            EXPECT_LE(main.Offset, m->second.second * D + 23 * 3600);
        } else {
            EXPECT_LE(main.Offset, 6 * D);
            EXPECT_EQ(main.Offset % D, 0);
        }
        if (s->Kind == ACT_NUCLEAR_STRIKE) {
            EXPECT_GE(main.HoldAmount, 10);
            EXPECT_LE(main.HoldAmount, 40);
        } else {
            EXPECT_EQ(main.HoldAmount, m != mains.end() || s->Kind == ACT_ESPIONAGE ? 12 : 0) << (int)s->Kind;
        }
        auto p = plans.find(s->Kind);
        const std::vector<Step> none;
        const std::vector<Step>& table = p == plans.end() ? none : p->second;
        std::vector<int>& used = seen[s->Kind];
        used.resize(table.size());
        size_t next = 0;
        for (int i = 0; i + 1 < s->StepCount; ++i) {
            const TScenarioStep& st = s->Steps[i];
            EXPECT_EQ(st.HoldAmount, 12);
            bool found = false;
            for (; next < table.size() && !found; ++next)
                if (table[next].type == st.EventType && table[next].code == st.EventCode &&
                    st.Offset >= table[next].lo * D && st.Offset <= table[next].hi * D + 23 * 3600) {
                    found = true;
                    ++used[next];
                }
            EXPECT_TRUE(found) << "kind " << (int)s->Kind << " step " << i << ": " << st.EventType << "/"
                               << st.EventCode << " at " << st.Offset;
        }
        FreeScenario(s);
    }
    for (const auto& p : plans) {
        SCOPED_TRACE(p.first);
        ASSERT_GT(count[p.first], 0);
        for (size_t i = 0; i < p.second.size(); ++i) EXPECT_GT(seen[p.first][i], 0) << "step " << i;
    }
}

// Pass 0 takes the first major power (in the world's order, the U.S.
// skipped) whose draw of 1..100 is at most its ambition x 2 + 10: with
// ambition 3, 16 takes power 101 and 17 passes it by.
TEST_F(CountryChoice, TheFirstPassTakesTheFirstAmbitiousPower)
{
    g_traces.clear();
    GENACTON_TraceHook = RecordChoice;
    struct {
        uint32_t seed;
        bool first;
    } cases[] = {{47, true}, {300, true}, {12, false}, {84, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.seed);
        g_traces.clear();
        Crt_Srand(c.seed);
        GenerateCountryAction(101);
        ASSERT_EQ(g_traces.size(), 3u);
        EXPECT_EQ(g_traces[0].Actor == 101, c.first);
    }
    GENACTON_TraceHook = nullptr;
}

// Passes 1 and 2 run when a draw of 1..6 is at least the world's peace
// level: never above 6, always at 1, on a draw of 6 at 6. Pass 2 takes a
// team leader, never the U.S.; a lone U.S. leader leaves it without one.
TEST_F(CountryChoice, TheLaterPassesFollowThePeaceAndTheLeaders)
{
    struct {
        const char* what;
        float peace;
        std::vector<int16_t> leaders;
        int minRuns, maxRuns; // of pass 2 in 20 weeks
        int16_t leader;       // pass 2's only actor, -1 any
    } cases[] = {
        {"peace 6.5", 6.5f, {40}, 0, 0, -1},
        {"peace 1", 1.0f, {40}, 20, 20, 40},
        {"peace 6", 6.0f, {40}, 1, 19, 40},
        {"the U.S. alone", 1.0f, {US_COUNTRY}, 0, 0, -1},
        {"the U.S. and 40", 1.0f, {US_COUNTRY, 40}, 20, 20, 40},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Fresh();
        TWorldRecord w;
        GetWorldRecord(&w);
        w.WorldPeaceLevel = c.peace;
        for (size_t i = 0; i < c.leaders.size(); ++i) w.TeamLeaders[i] = c.leaders[i];
        PutWorldRecord(&w);
        g_traces.clear();
        GENACTON_TraceHook = RecordChoice;
        Crt_Srand(5);
        for (int week = 0; week < 20; ++week) GenerateCountryAction(101);
        GENACTON_TraceHook = nullptr;
        ASSERT_EQ(g_traces.size(), 60u);
        int runs1 = 0, runs2 = 0;
        for (size_t i = 0; i < g_traces.size(); ++i) {
            const TChoiceTrace& t = g_traces[i];
            if (t.Pass == 1 && t.Actor >= 0) ++runs1;
            if (t.Pass == 2 && t.Actor >= 0) {
                ++runs2;
                EXPECT_NE(t.Actor, US_COUNTRY);
                if (c.leader >= 0) {
                    EXPECT_EQ(t.Actor, c.leader);
                }
            }
        }
        EXPECT_GE(runs2, c.minRuns);
        EXPECT_LE(runs2, c.maxRuns);
        if (c.peace > 6) {
            EXPECT_EQ(runs1, 0);
        } else if (c.peace == 1.0f) {
            EXPECT_EQ(runs1, 20);
        }
    }
}

// Pass 1 picks a region among the calmest four when none is drawn (all at
// peace 6 here: regions 0..3) and there the first member by influence that
// passes a draw of 1..50 against its influence + 10: one of 45 always does.
TEST_F(CountryChoice, TheSecondPassTakesAnInfluentialMemberOfACalmRegion)
{
    int16_t old[NUM_REGIONS];
    std::copy(RegionPeaceLevels, RegionPeaceLevels + NUM_REGIONS, old);
    std::fill(RegionPeaceLevels, RegionPeaceLevels + NUM_REGIONS, int16_t(6));
    for (int16_t c : {5, 15, 25, 35, 45}) {
        TCountryRecord r = Country(c);
        r.TotalInfluence = 45;
        SetCountry(c, r);
    }
    TWorldRecord w;
    GetWorldRecord(&w);
    w.WorldPeaceLevel = 1.0f;
    PutWorldRecord(&w);
    g_traces.clear();
    GENACTON_TraceHook = RecordChoice;
    Crt_Srand(9);
    for (int week = 0; week < 20; ++week) GenerateCountryAction(101);
    GENACTON_TraceHook = nullptr;
    std::set<int16_t> actors;
    for (const TChoiceTrace& t : g_traces)
        if (t.Pass == 1) actors.insert(t.Actor);
    for (int16_t a : actors) EXPECT_TRUE(a == 5 || a == 15 || a == 25 || a == 35) << a;
    EXPECT_GT(actors.size(), 1u);
    std::copy(old, old + NUM_REGIONS, RegionPeaceLevels);
}

// A week's decoys: the one country of some ambition plans a scenario, and
// each of its steps goes to the queue as a decoy, shifted by 35 days and a
// further 0..6 days and 0..23 hours drawn once; both countries count it. A
// country at the limit plans none; a scenario against a victim at the limit
// is dropped.
TEST_F(CountryChoice, AWeeksDecoysShiftAWholeScenario)
{
    for (int c = 0; c < NUM_COUNTRIES; ++c) {
        TCountryNumbers n = Numbers(c);
        n.Ambition = c == 20 ? 3.0f : 0.0f;
        SetNumbers(c, n);
    }
    DECOY_Limit = 2;
    // The first seeds whose draws make a plan.
    int planned = 0;
    for (uint32_t seed = 1; planned < 3; ++seed) {
        ASSERT_LT(seed, 100u);
        SCOPED_TRACE(seed);
        QSTUFF_QueueCount = 0;
        SortQueue();
        std::memset(DECOY_Count, 0, sizeof DECOY_Count);
        // The same draws without the queue: the scenario, then the shift.
        Crt_Srand(seed);
        int16_t victim = -1;
        TActionScenario* s = BuildScenario(nullptr, 20, &victim);
        if (!s) continue;
        ++planned;
        const int16_t days = RandomRange(0, 6), hours = RandomRange(0, 23);
        Crt_Srand(seed);
        SetupDecoyEvents(1, 35 * 86400, 0, 6, 0, 23);
        ASSERT_EQ(QSTUFF_QueueCount, s->StepCount);
        const uint32_t now = (uint32_t)(GAME_EPOCH + GameState.GameSeconds);
        std::multiset<uint32_t> want, got;
        for (int i = 0; i < s->StepCount; ++i)
            want.insert(now + (uint32_t)s->Steps[i].Offset + 35u * 86400 + days * 86400u + hours * 3600u);
        for (int i = 0; i < QSTUFF_QueueCount; ++i) {
            got.insert(QSTUFF_Queue[i].timevalue);
            EXPECT_EQ(QSTUFF_Queue[i].RecordStatus, RS_DECOY);
            EXPECT_EQ(QSTUFF_Queue[i].ActingCountry, 20);
            EXPECT_EQ(QSTUFF_Queue[i].VictimCountry, victim);
        }
        EXPECT_EQ(got, want);
        EXPECT_EQ(DECOY_Count[20], 1);
        EXPECT_EQ(DECOY_Count[victim], 1);
        FreeScenario(s);
        // The actor at the limit: nothing.
        QSTUFF_QueueCount = 0;
        SortQueue();
        DECOY_Count[20] = 2;
        Crt_Srand(seed);
        SetupDecoyEvents(1, 35 * 86400, 0, 6, 0, 23);
        EXPECT_EQ(QSTUFF_QueueCount, 0);
        // The victim at the limit: dropped, nobody counts it.
        DECOY_Count[20] = 1;
        DECOY_Count[victim] = 2;
        Crt_Srand(seed);
        SetupDecoyEvents(1, 35 * 86400, 0, 6, 0, 23);
        EXPECT_EQ(QSTUFF_QueueCount, 0);
        EXPECT_EQ(DECOY_Count[20], 1);
    }
    DECOY_Limit = 6;
    std::memset(DECOY_Count, 0, sizeof DECOY_Count);
}

// A new world's decoys are main actions only, each due after its action's
// main delay (15..25, 55..62, 68..77 or 52..66 days and 0..23 hours, 0..6
// whole days for the rest), and each counts its actor and its victim.
TEST_F(CountryChoice, ANewWorldsDecoysAreMainActions)
{
    SetupInitialDecoys(4, 6);
    ASSERT_GT(QSTUFF_QueueCount, 0);
    uint8_t counted[NUM_COUNTRIES] = {};
    const uint32_t now = (uint32_t)(GAME_EPOCH + GameState.GameSeconds), D = 86400;
    for (int i = 0; i < QSTUFF_QueueCount; ++i) {
        const TQueueRec& q = QSTUFF_Queue[i];
        SCOPED_TRACE(q.eventcode);
        EXPECT_EQ(q.EventType, ET_COUNTRY_ACTION);
        EXPECT_EQ(q.RecordStatus, RS_DECOY);
        ++counted[q.ActingCountry];
        ++counted[q.VictimCountry];
        const uint32_t d = q.timevalue - now;
        switch (q.eventcode) {
        case ACT_SABOTAGE: case ACT_COUP: case ACT_ASSASSINATE_LEADER:
            EXPECT_GE(d, 15 * D);
            EXPECT_LE(d, 25 * D + 23 * 3600);
            break;
        case ACT_SURGICAL_STRIKE:
            EXPECT_GE(d, 55 * D);
            EXPECT_LE(d, 62 * D + 23 * 3600);
            break;
        case ACT_ATTACK:
            EXPECT_GE(d, 68 * D);
            EXPECT_LE(d, 77 * D + 23 * 3600);
            break;
        case ACT_NUCLEAR_STRIKE:
            EXPECT_GE(d, 52 * D);
            EXPECT_LE(d, 66 * D + 23 * 3600);
            break;
        default:
            EXPECT_LE(d, 6 * D);
            EXPECT_EQ(d % D, 0u);
            EXPECT_EQ(q.HoldAmount, 0);
            break;
        }
    }
    for (int c = 0; c < NUM_COUNTRIES; ++c) EXPECT_EQ(DECOY_Count[c], counted[c]) << c;
}

// In a world of hostile hawks (ethic 1, peace 1) the covert decoys come too, and they
// fall at an hour of the day (0..23 drawn), not only at whole days.
TEST_F(CountryChoice, ANewWorldsCovertDecoysFallAtAnHour)
{
    // Two hostile camps nine standings apart: relations of 1.
    for (int16_t c = 0; c < NUM_COUNTRIES; ++c)
        if (c != US_COUNTRY) Hawk(c, 1.0, c % 2 ? 'B' : 'A', c % 2 ? 9 : 0);
    Crt_Srand(5);
    SetupInitialDecoys(4, 6);
    const uint32_t now = (uint32_t)(GAME_EPOCH + GameState.GameSeconds), D = 86400;
    int covert = 0, hours = 0;
    for (int i = 0; i < QSTUFF_QueueCount; ++i) {
        const TQueueRec& q = QSTUFF_Queue[i];
        if (q.eventcode != ACT_SABOTAGE && q.eventcode != ACT_COUP && q.eventcode != ACT_ASSASSINATE_LEADER) continue;
        ++covert;
        if ((q.timevalue - now) % D != 0) ++hours;
    }
    ASSERT_GT(covert, 0);
    EXPECT_GT(hours, 0);
}

// With a limit of one, a country acts at most once, and not at all once it
// has been a victim before its turn.
TEST_F(CountryChoice, ANewWorldsDecoysKeepToTheLimit)
{
    for (int16_t c = 0; c < NUM_COUNTRIES; ++c)
        if (c != US_COUNTRY) Hawk(c, 1.0, c % 2 ? 'B' : 'A', c % 2 ? 9 : 0);
    Crt_Srand(5);
    SetupInitialDecoys(4, 1);
    ASSERT_GT(QSTUFF_QueueCount, 0);
    int acts[NUM_COUNTRIES] = {};
    for (int i = 0; i < QSTUFF_QueueCount; ++i) {
        const TQueueRec& q = QSTUFF_Queue[i];
        const int16_t owner = Numbers(q.ActingCountry).Owner; // no one acts for another here
        ASSERT_TRUE(owner == -1 || owner == q.ActingCountry);
        EXPECT_LE(++acts[q.ActingCountry], 1) << q.ActingCountry;
        // The victims come later in the round of countries unless the
        // victim acted first: no one acts once it is a victim.
        for (int k = 0; k < QSTUFF_QueueCount; ++k)
            if (QSTUFF_Queue[k].ActingCountry == q.VictimCountry) {
                EXPECT_LT(q.VictimCountry, q.ActingCountry);
            }
    }
}

namespace {
std::vector<int16_t> g_drops;
}

// Flushing the held records asks for the next country clue of the newest
// case after each record of a case that is a player's action 12..16 or 24,
// a country's nuclear strike or the traitor's action 0 or 1.
TEST_F(CountryChoice, HeldRecordsOfACaseScheduleItsClues)
{
    SIM_Port.ScheduleClueDrop = [](int16_t caseId, int16_t subtype) { g_drops.push_back(caseId * 10 + subtype); };
    SIM_Port.NewestVrellCase = []() -> int16_t { return 7; };
    struct {
        int16_t type, code, caseId;
        bool drop;
    } cases[] = {
        {ET_PLAYER_ACTION, 12, 3, true},       {ET_PLAYER_ACTION, 16, 3, true},  {ET_PLAYER_ACTION, 11, 3, false},
        {ET_PLAYER_ACTION, 17, 3, false},      {ET_PLAYER_ACTION, 24, 3, true},  {ET_COUNTRY_ACTION, 24, 3, true},
        {ET_COUNTRY_ACTION, 16, 3, false},     {ET_VV_ACTION, 0, 3, true},       {ET_VV_ACTION, 1, 3, true},
        {ET_VV_ACTION, 2, 3, false},           {ET_PLAYER_ACTION, 14, -1, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.type) + "/" + std::to_string(c.code));
        FreeQRecList();
        g_drops.clear();
        TQueueRec q = Entry(c.type, c.code, US_COUNTRY, 21, 7200);
        q.VVCaseId = c.caseId;
        AddToQRecList(&q);
        FlushQRecList();
        EXPECT_EQ(g_drops, c.drop ? std::vector<int16_t>{71} : std::vector<int16_t>{});
    }
    FreeQRecList();
    SIM_Port.ScheduleClueDrop = nullptr;
    SIM_Port.NewestVrellCase = nullptr;
}

// A scenario queues its steps with its own ethic and ambition, its base time
// plus each step's offset, each step's status, and no parent or case.
TEST_F(CountryChoice, AScenarioQueuesItsStepsAsItHoldsThem)
{
    TActionScenario* s = NewScenario(GAME_EPOCH + 100, 2.5f, 4.5f, ACT_ATTACK);
    TQueueRec a = Entry(ET_WARNING, 1, 20, 21, 0);
    a.timevalue = GAME_EPOCH + 100 + 3600;
    a.RecordStatus = RS_DECOY;
    a.HoldAmount = 9;
    AddScenarioStep(s, &a);
    TQueueRec b = Entry(ET_COUNTRY_ACTION, ACT_ATTACK, 20, 21, 0);
    b.timevalue = GAME_EPOCH + 100 + 86400;
    AddScenarioStep(s, &b);
    EXPECT_EQ(s->Steps[0].Offset, 3600);
    EXPECT_EQ(s->Steps[1].Offset, 86400);
    QueueScenario(s);
    ASSERT_EQ(QSTUFF_QueueCount, 2);
    const TQueueRec& w = QSTUFF_Queue[0];
    EXPECT_EQ(w.timevalue, GAME_EPOCH + 100 + 3600u);
    EXPECT_EQ(w.EventType, ET_WARNING);
    EXPECT_EQ(w.RecordStatus, RS_DECOY);
    EXPECT_EQ(w.HoldAmount, 9);
    for (int i = 0; i < 2; ++i) {
        EXPECT_EQ(QSTUFF_Queue[i].oldethic, 2.5f);
        EXPECT_EQ(QSTUFF_Queue[i].oldambition, 4.5f);
        EXPECT_EQ(QSTUFF_Queue[i].Parent, -1);
        EXPECT_EQ(QSTUFF_Queue[i].VVCaseId, -1);
        EXPECT_EQ(QSTUFF_Queue[i].Probability, 1.0);
    }
    EXPECT_EQ(QSTUFF_Queue[1].RecordStatus, RS_PENDING);
    FreeScenario(s);
}

// A scenario drawn for an advisor carries his own ethic and ambition, not the
// blended ethic its choice used nor the actor's ambition; one drawn for the
// country alone carries the actor's. Influence 0 makes the blend the actor's
// ethic scaled by start ethic / the president's (here 1 / 1).
TEST_F(CountryChoice, AnAdvisorsScenarioCarriesHisOwnFigures)
{
    TCountryNumbers n = Numbers(20);
    n.Ethic = 2.0f;
    n.Ambition = 3.0f;
    SetNumbers(20, n);
    TScenarioAdvisor adv{};
    adv.CabPos = 0;
    adv.StartEthic = 1.0f;
    adv.Ethic = 5.5f;
    adv.Ambition = 1.5f;
    adv.Hawkishness = 3.5f;
    adv.Influence = 0.0f;
    for (uint32_t seed : {1u, 2u, 3u}) {
        SCOPED_TRACE(seed);
        Crt_Srand(seed);
        int16_t victim = 21;
        TActionScenario* s = BuildScenario(&adv, 20, &victim);
        ASSERT_NE(s, nullptr);
        EXPECT_EQ(s->OldEthic, 5.5f);
        EXPECT_EQ(s->OldAmbition, 1.5f);
        FreeScenario(s);
        Crt_Srand(seed);
        victim = 21;
        s = BuildScenario(nullptr, 20, &victim);
        ASSERT_NE(s, nullptr);
        EXPECT_EQ(s->OldEthic, 2.0f);
        EXPECT_EQ(s->OldAmbition, 3.0f);
        FreeScenario(s);
    }
}

// The aid advice by category: open when the U.S. relation is below 4 (here
// a hostile pair, relation 3) or the call is forced. Military categories
// advise 29 with U.S. military aid already given (4 without, none when
// forced), nuclear 30 likewise; economic 27 with economic aid, 32 closed
// when the U.S. economy weighs more, else 4; the threat category advises by
// the largest anxiety and, open, names the region's member most anxious of
// that threat after the country itself.
TEST_F(CountryChoice, TheAidAdviceByCategory)
{
    struct {
        const char* what;
        int16_t category, force;
        bool hostile;
        int kind; // aid kind given by the U.S., -1 none
        double usEconomy;
        int16_t advice, country;
    } cases[] = {
        {"military, open, aid given", 0, 0, true, AID_MILITARY, 2, 29, 40},
        {"military, open, none given", 4, 0, true, -1, 2, 4, 40},
        {"military, forced, none given", 5, 1, true, -1, 2, -1, 40},
        {"military, closed", 6, 0, false, AID_MILITARY, 2, 4, 40},
        {"nuclear, open, aid given", 1, 0, true, AID_NUCLEAR, 2, 30, 40},
        {"nuclear, open, military aid only", 1, 0, true, AID_MILITARY, 2, 4, 40},
        {"economic, open, aid given", 2, 0, true, AID_ECONOMIC, 2, 27, 40},
        {"economic, closed, a larger U.S. economy", 2, 0, false, -1, 3, 32, 40},
        {"economic, closed, an equal one", 2, 0, false, -1, 2, 4, 40},
        // military anxiety 80 the largest: 34; open: 47 (70) after 40 itself
        {"threats, open", 3, 0, true, -1, 2, 34, 47},
        {"threats, closed", 3, 0, false, -1, 2, 34, 40},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Fresh();
        GameState.CurrentRegion = 4; // countries 40..49
        if (c.hostile) {
            TCountryNumbers us = Numbers(US_COUNTRY), n = Numbers(40);
            us.Ideology = 'A';
            n.Ideology = 'B';
            SetNumbers(US_COUNTRY, us);
            SetNumbers(40, n);
        }
        ASSERT_EQ(RelationLevel(US_COUNTRY, 40) < 4, c.hostile);
        if (c.kind >= 0) {
            TCountryAssets a = Assets(40);
            a.Aid[c.kind][0] = 5;
            SetAssets(40, a);
        }
        TCountryRecord us = Country(US_COUNTRY);
        us.EconomicInfluence = c.usEconomy;
        SetCountry(US_COUNTRY, us);
        for (auto [country, anxiety] : {std::pair<int, double>{40, 80}, {43, 60}, {47, 70}}) {
            TCountryStrategy s = Strategy(country);
            s.MilitaryThreatAnxiety = anxiety;
            s.NuclearThreatAnxiety = s.SocialThreatAnxiety = s.EconomicThreatAnxiety = s.PoliticalThreatAnxiety = 10;
            SetStrategy(country, s);
        }
        int16_t advice = 0, country = 0;
        ForAidAdvice(40, c.category, c.force, &advice, &country);
        EXPECT_EQ(advice, c.advice);
        EXPECT_EQ(country, c.country);
    }
    // The largest anxiety names the advice: nuclear 35, social 32, economic
    // 32, political 26.
    const struct {
        int which;
        int16_t advice;
    } largest[] = {{0, 35}, {2, 32}, {3, 32}, {4, 26}};
    for (const auto& l : largest) {
        SCOPED_TRACE(l.which);
        TCountryStrategy s = Strategy(40);
        double* v[5] = {&s.NuclearThreatAnxiety, &s.MilitaryThreatAnxiety, &s.SocialThreatAnxiety,
                        &s.EconomicThreatAnxiety, &s.PoliticalThreatAnxiety};
        for (double* p : v) *p = 10;
        *v[l.which] = 90;
        SetStrategy(40, s);
        int16_t advice = 0, country = 0;
        ForAidAdvice(40, 3, 0, &advice, &country);
        EXPECT_EQ(advice, l.advice);
    }
}

// The advisor's suggested action never has a weight of 0: none of the
// post's zeros, no condemnation, no surgical or nuclear strike outside a war,
// no discouraged nuclear spending at relation above 4 or without weapons,
// no cultural exchange above level 1.
TEST_F(CountryChoice, AnAdvisorSuggestsOnlyWhatHisPostWeighs)
{
    for (int16_t post : {POST_CHIEF_OF_STAFF, POST_CIA, POST_ECONOMIC}) {
        TScenarioAdvisor adv{};
        adv.CabPos = post;
        adv.StartEthic = adv.Ethic = 2.0f;
        adv.Ambition = 3.0f;
        adv.Hawkishness = 4.5f;
        adv.Influence = 50.0f;
        std::set<int> kinds;
        for (uint32_t seed = 1; seed <= 40; ++seed) {
            Crt_Srand(seed);
            TActionScenario* s = SuggestUSAction(&adv, 40, 2, nullptr);
            if (!s) continue;
            kinds.insert(s->Kind);
            ASSERT_LT(s->Kind, 26);
            EXPECT_GT(ACTION_AdvisorWeights[post][s->Kind], 0) << post << " " << (int)s->Kind;
            FreeScenario(s);
        }
        SCOPED_TRACE(post);
        EXPECT_FALSE(kinds.empty());
        for (int k : {ACT_CONDEMNATION, ACT_SURGICAL_STRIKE, ACT_NUCLEAR_STRIKE, ACT_DISCOURAGE_NUCLEAR,
                      ACT_CULTURAL_EXCHANGE})
            EXPECT_EQ(kinds.count(k), 0u) << k;
    }
}

// The row of a seeded choice, worked by hand from the tables. A principled
// actor (ethic 6: a first draw of 1..5) at relation 1 takes the seventh of
// rows 26, 27, 6, 22, 16, 24, 12 on a second draw of 7, and at relation 7
// the fourth of rows 22, 16, 24, 14 on a draw of 4. An actor of ethic 1
// (never principled) at peace 5 and relation 3 weighs column 4.
TEST_F(CountryChoice, TheSeededRowOfEachKindOfActor)
{
    struct {
        const char* what;
        uint32_t seed;
        float ethic;
        double peace;
        char letter;
        int16_t standing;
        char target;
        int16_t relation;
        int draws[3];
        int16_t code;
    } cases[] = {
        // 'A' nine standings from 'B': 7 - 9, held at 1; hostile. Row 12.
        {"principled, relation 1, a draw of 7", 10, 6, 3, 'A', 9, 'B', 1, {1, 7, 0}, ACT_CONDEMNATION},
        // Row 14.
        {"principled, relation 7, a draw of 4", 6, 6, 3, 'C', 0, 'C', 7, {1, 4, 0}, ACT_INVESTMENT},
        // 'B' five standings from 'B': 7 - 5 + 1 = 3, neutral. 21 <= 50:
        // class 1; column 4 weighs rows 7..11 0 and row 12 60: 51 - 60 < 1
        // (column 5 would leave 51 - 50 = 1 for row 13, an envoy).
        {"peace 5, relation 3, class 1", 51, 1, 5, 'B', 5, 'B', 3, {2, 21, 51}, ACT_CONDEMNATION},
        // 54 <= 75: class 2; column 4 weighs rows 14..16 10, 0, 35: 13 - 10
        // - 0 - 35 < 1 on row 16 (column 5: 13 - 20 < 1 on row 14, investment).
        {"peace 5, relation 3, class 2", 213, 1, 5, 'B', 5, 'B', 3, {4, 54, 13}, ACT_DIPLOMATIC_PRESENCE},
        // 15 <= 15: class 0; column 4 weighs only row 6 (class 1 would take
        // row 12 on 40 - 60 < 1, a condemnation).
        {"peace 5, relation 3, a class draw of 15", 24, 1, 5, 'B', 5, 'B', 3, {3, 15, 40}, ACT_DIPLOMATIC_ENVOY},
        // Peace 2, relation 3: column 2. 13 <= 15: class 0; 5 - 0 - 4 - 5 < 1
        // on row 2 (column 3: 5 - 0 - 2 - 0 - 0 - 43 < 1 on row 4, a surgical strike).
        {"peace 2, relation 3, class 0", 193, 1, 2, 'B', 5, 'B', 3, {2, 13, 5}, ACT_DEPLOY_TROOPS},
        // 'B' four standings from 'B': 7 - 4 + 1 = 4, still the rows of
        // relations below 5: the seventh, row 12.
        {"principled, relation 4, a draw of 7", 10, 6, 3, 'B', 4, 'B', 4, {1, 7, 0}, ACT_CONDEMNATION},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Fresh();
        Hawk(20, c.peace, c.letter, c.standing);
        SetN(20, [&](TCountryNumbers& n) { n.Ethic = c.ethic; });
        Target(c.target);
        ASSERT_EQ(RelationLevel(20, 21), c.relation);
        const bool principled = c.ethic > 1;
        Crt_Srand(c.seed);
        EXPECT_EQ(RandomRange(1, 7), c.draws[0]);
        if (principled) {
            EXPECT_EQ(RandomRange(1, c.relation < 5 ? 7 : 4), c.draws[1]);
        } else {
            EXPECT_EQ(RandomRange(1, 100), c.draws[1]);
            EXPECT_EQ(RandomRange(1, 100), c.draws[2]);
        }
        Crt_Srand(c.seed);
        int16_t victim = 21;
        TActionScenario* s = BuildScenario(nullptr, 20, &victim);
        ASSERT_NE(s, nullptr);
        EXPECT_EQ(s->Kind, c.code);
        FreeScenario(s);
    }
}

// A principled actor of total influence 2.3, or one of 5.0 that leads its
// team, looks for its victim in a region of interest: with every region at
// peace 1 each is taken on a draw of 1..30 ((7 - 1) x 5), so most victims
// lie outside its own region 2. With less, or 5.0 without the lead, the
// actor keeps to its own region.
TEST_F(CountryChoice, AnInfluentialActorLooksBeyondItsRegion)
{
    int16_t old[NUM_REGIONS];
    std::copy(RegionPeaceLevels, RegionPeaceLevels + NUM_REGIONS, old);
    struct {
        const char* what;
        float ethic;
        double influence;
        bool leads;
        bool beyond;
    } cases[] = {
        {"principled, 2.3", 6, 2.3, false, true},
        {"principled, 2.2", 6, 2.2, false, false},
        {"leader, 5.0", 1, 5.0, true, true},
        {"leader, 4.9", 1, 4.9, true, false},
        {"5.0 without the lead", 1, 5.0, false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        int inside = 0, outside = 0;
        for (uint32_t seed = 1; seed <= 20; ++seed) {
            Fresh();
            std::fill(RegionPeaceLevels, RegionPeaceLevels + NUM_REGIONS, int16_t(1));
            SetN(20, [&](TCountryNumbers& n) { n.Ethic = c.ethic; });
            Set(20, [&](TCountryRecord& r) {
                r.TotalInfluence = c.influence;
                r.Bloc = c.leads ? 1 : 0;
            });
            if (c.leads) {
                TWorldRecord w;
                GetWorldRecord(&w);
                w.TeamLeaders[0] = 20;
                PutWorldRecord(&w);
            }
            Crt_Srand(seed);
            int16_t victim = -1;
            FreeScenario(BuildScenario(nullptr, 20, &victim));
            if (victim < 0 || victim == 20) continue;
            if (CountryRegion(victim) == 2) ++inside;
            else ++outside;
        }
        EXPECT_GT(inside + outside, 0);
        if (c.beyond) {
            EXPECT_GT(outside, inside);
        } else {
            EXPECT_EQ(outside, 0);
        }
    }
    std::copy(old, old + NUM_REGIONS, RegionPeaceLevels);
}

// A new world of hostile hawks holding ten warheads and weapons level 4:
// each decoy waits its table's delay, and holds the victim's espionage
// figure at the actor's slot x 1.2 for a covert operation, a strike or an
// attack (10 x 1.2 = 12 by a major power, 0 by any other), all ten
// warheads for a nuclear strike (a range of 10..10), and 0 for the rest.
TEST_F(CountryChoice, ANewWorldsHawkishDecoysKeepTheirDelaysAndHolds)
{
    for (int16_t c = 0; c < NUM_COUNTRIES; ++c) {
        if (c == US_COUNTRY) continue;
        Hawk(c, 1.0, c % 2 ? 'B' : 'A', c % 2 ? 9 : 0);
        Set(c, [](TCountryRecord& r) { r.NuclearWeaponsLevel = 4; });
        SetN(c, [](TCountryNumbers& n) { n.Warheads = 10; });
        TCountryAssets a = Assets(c);
        for (auto& e : a.EspionageSpent) e = 10;
        SetAssets(c, a);
    }
    Crt_Srand(5);
    SetupInitialDecoys(6, 10);
    const uint32_t now = (uint32_t)(GAME_EPOCH + GameState.GameSeconds), D = 86400, H = 3600;
    int attacks = 0, nuclear = 0, majorOthers = 0;
    for (int i = 0; i < QSTUFF_QueueCount; ++i) {
        const TQueueRec& q = QSTUFF_Queue[i];
        SCOPED_TRACE(q.eventcode);
        const int16_t slot = MajorPowerSlot(q.ActingCountry);
        const bool major = slot >= 0 && slot < NUM_MAJOR_POWERS;
        const uint32_t d = q.timevalue - now;
        switch (q.eventcode) {
        case ACT_SABOTAGE: case ACT_COUP: case ACT_ASSASSINATE_LEADER:
            EXPECT_GE(d, 15 * D);
            EXPECT_LE(d, 25 * D + 23 * H);
            EXPECT_EQ(q.HoldAmount, major ? 12 : 0);
            break;
        case ACT_SURGICAL_STRIKE:
            EXPECT_GE(d, 55 * D);
            EXPECT_LE(d, 62 * D + 23 * H);
            EXPECT_EQ(q.HoldAmount, major ? 12 : 0);
            break;
        case ACT_ATTACK:
            ++attacks;
            EXPECT_GE(d, 68 * D);
            EXPECT_LE(d, 77 * D + 23 * H);
            EXPECT_EQ(q.HoldAmount, major ? 12 : 0);
            break;
        case ACT_NUCLEAR_STRIKE:
            ++nuclear;
            EXPECT_GE(d, 52 * D);
            EXPECT_LE(d, 66 * D + 23 * H);
            EXPECT_EQ(q.HoldAmount, 10);
            break;
        default:
            if (major) ++majorOthers;
            EXPECT_LE(d, 6 * D);
            EXPECT_EQ(d % D, 0u);
            EXPECT_EQ(q.HoldAmount, 0);
            break;
        }
    }
    EXPECT_GT(attacks, 0);
    EXPECT_GT(nuclear, 0);
    EXPECT_GT(majorOthers, 0);
}

// A held country's turn goes to its owner, once: 101 holds 20..24 and is
// the only other country of some ambition, so in four rounds it plans at
// most 4 decoys of its own and one for each country it holds.
TEST_F(CountryChoice, AnOwnerPlansOnceForEachCountryItHolds)
{
    for (int16_t c = 0; c < NUM_COUNTRIES; ++c)
        SetN(c, [c](TCountryNumbers& n) {
            const bool held = c >= 20 && c <= 24;
            n.Ambition = held || c == 101 ? 3.0f : 0.0f;
            if (held) n.Owner = 101;
        });
    SetNeighbours(101, {150});
    Crt_Srand(5);
    SetupInitialDecoys(4, 100);
    int acts = 0;
    for (int i = 0; i < QSTUFF_QueueCount; ++i) {
        EXPECT_EQ(QSTUFF_Queue[i].ActingCountry, 101);
        ++acts;
    }
    EXPECT_GT(acts, 4);
    EXPECT_LE(acts, 4 + 5);
}

// The victim among the members of the actor's own region 2 (20..29), ranked
// by strategic importance: the first other than the actor whose draw of
// 1..100 is below its importance + 10, and of importance 50 or more only on
// a coin of 2; else up to five picks of the whole list, the first of total
// influence 0.01 or more. Actor 20 of ethic 1 is never principled (1..7 is
// never below 1) and with influence below 2.3 keeps to its region; every
// seed here draws a 2 for the members rather than the neighbours.
TEST_F(CountryChoice, TheVictimIsDrawnFromTheRankedCandidates)
{
    struct {
        const char* what;
        uint32_t seed;
        double key;     // importance of 21, the others 0
        bool faint;     // 20..29 of influence 0 but 27 of 0.5
        int16_t victim; // -1: none
    } cases[] = {
        // 33 < 65, coin 2.
        {"55, a coin of 2", 6, 55, false, 21},
        // 32 < 65, coin 1: 22..29 draw 79, 83, 92, 85, 62, 100, 80, 96 (none
        // below 10); the first pick, 3, of 21, 20, 22, 23, ... is 23.
        {"55, a coin of 1", 2, 55, false, 23},
        {"50, a coin of 1", 2, 50, false, 23},
        // 32 < 59 and no coin below 50.
        {"49, no coin", 2, 49, false, 21},
        // 21..29 draw 36, 71, 88, 69, 47, 34, 12, 41, 31; the first pick, 7, of
        // 20..29 is 27, of influence 0.5.
        {"faint, the first pick", 14, 0, true, 27},
        // 21..29 draw 32, 12, 47, 14, 34, 10, 87, 73, 22; picks 0, 5, 5, 0 are
        // of influence 0, the fifth, 7, is 27.
        {"faint, the fifth pick", 4, 0, true, 27},
        // 21..29 draw 40, 79, 83, 92, 85, 62, 100, 80, 96; picks 9, 3, 4, 3, 2.
        {"faint, five misses", 2, 0, true, -1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Fresh();
        SetN(20, [](TCountryNumbers& n) { n.Ethic = 1; });
        for (int16_t m = 20; m <= 29; ++m)
            Set(m, [&](TCountryRecord& r) {
                r.StrategicImportance = m == 21 ? c.key : 0;
                if (c.faint) r.TotalInfluence = m == 27 ? 0.5 : 0;
            });
        Crt_Srand(c.seed);
        EXPECT_EQ(RandomRange(1, 7), c.seed == 14 ? 2 : 1);
        EXPECT_EQ(RandomRange(1, 2), 2);
        Crt_Srand(c.seed);
        int16_t victim = -1;
        FreeScenario(BuildScenario(nullptr, 20, &victim));
        EXPECT_EQ(victim, c.victim);
    }
}

// A principled actor of total influence 2.3 looks for its victim in the
// first region, lowest peace first (all at 6 here, so in region order),
// whose draw of 1..100 is at most (7 - 6) x 5 = 5, else in its own region 2;
// there every member of importance 0 passes on a draw below 10.
TEST_F(CountryChoice, TheRegionOfInterestIsTheFirstToPassItsDraw)
{
    int16_t old[NUM_REGIONS];
    std::copy(RegionPeaceLevels, RegionPeaceLevels + NUM_REGIONS, old);
    struct {
        const char* what;
        uint32_t seed;
        int region;
    } cases[] = {
        // Principled on 1; regions 0..13 draw 74, 32, 12, 47, 14, 34, 10, 87,
        // 73, 22, 9, 60, 58, 1: region 13.
        {"region 13 on a draw of 1", 4, 13},
        // Principled on 4; regions 0..14 draw 22, 32, 26, 63, 49, 13, 48, 75,
        // 86, 51, 52, 49, 51, 67, 3: region 14.
        {"region 14 on a draw of 3", 3, 14},
        // Principled on 4; regions 0..16 draw 18, 31, 54, 95, 18, 71, 23, 50,
        // 13, 9, 39, 28, 37, 99, 54, 77, 65, none at most 5: its own region.
        {"no region passes", 1, 2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Fresh();
        std::fill(RegionPeaceLevels, RegionPeaceLevels + NUM_REGIONS, int16_t(6));
        SetN(20, [](TCountryNumbers& n) { n.Ethic = 6; });
        Set(20, [](TCountryRecord& r) { r.TotalInfluence = 2.3; });
        Crt_Srand(c.seed);
        int16_t victim = -1;
        FreeScenario(BuildScenario(nullptr, 20, &victim));
        ASSERT_GE(victim, 0);
        ASSERT_LT(victim, NUM_COUNTRIES);
        EXPECT_NE(victim, 20);
        EXPECT_EQ(CountryRegion(victim), c.region);
    }
    std::copy(old, old + NUM_REGIONS, RegionPeaceLevels);
}

// An advisor of influence 100 makes the choice with his own ethic. At ethic
// 6 a first draw below 6 is principled, and with relation 4 or less the
// second draw of 1..7 picks from rows 26, 27, 6, 22, 16, 24, 12: its 4 is
// cultural exchange, or social reform for a hawkishness of 4 or more. At
// ethic 1 (never principled) his hawkishness H moves the peace row of the
// columns: peace + d + 0.5, cut, with d = (3 - H) x 1.33 below relation 4
// when H > 3.5 (x 0.5 otherwise), (4 - H) x 1.33 above it when H < 3.5.
TEST_F(CountryChoice, AnAdvisorsHawkishnessShapesHisScenario)
{
    struct {
        const char* what;
        uint32_t seed;
        float ethic, hawk;
        double peace;
        char letter;
        int16_t standing;
        int16_t relation;
        int draws[3];
        int16_t code;
    } cases[] = {
        // 5 < 6, then 4.
        {"principled, relation 1, H 4", 15, 6, 4.0f, 3, 'A', 9, 1, {5, 4, 0}, ACT_SOCIAL_REFORM},
        {"principled, relation 1, H 3.5", 15, 6, 3.5f, 3, 'A', 9, 1, {5, 4, 0}, ACT_CULTURAL_EXCHANGE},
        // 4 - 2.66 + 0.5 = 1.84: peace row 1, column 2. 13 <= 15: class 0;
        // 5 - 0 - 4 - 5 < 1 on row 2 (row 3's column 3 would give 5 - 2 -
        // 43 < 1 on row 4, a surgical strike).
        {"relation 3, H 5, peace 4", 193, 1, 5.0f, 4, 'B', 5, 3, {2, 13, 5}, ACT_DEPLOY_TROOPS},
        // 1 + 1.7 x 1.33 + 0.5 = 3.761: row 3, column 5. 43 <= 50: class 1;
        // 36 - 50 < 1 on row 12 (column 6: 36 - 35 = 1, row 13, an envoy).
        {"relation 7, H 2.3, peace 1", 13, 1, 2.3f, 1, 'C', 0, 7, {5, 43, 36}, ACT_CONDEMNATION},
        // 3.3 + 0.5 x 0.5 + 0.5 = 4.05: row 4, column 6: 36 - 35 = 1, row 13.
        {"relation 7, H 3.5, peace 3.3", 13, 1, 3.5f, 3.3, 'C', 0, 7, {5, 43, 36}, ACT_DIPLOMATIC_ENVOY},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Fresh();
        Hawk(20, c.peace, c.letter, c.standing);
        Target(c.letter == 'A' ? 'B' : c.letter);
        ASSERT_EQ(RelationLevel(20, 21), c.relation);
        TScenarioAdvisor adv{};
        adv.CabPos = 0;
        adv.StartEthic = adv.Ethic = c.ethic;
        adv.Ambition = 3.0f;
        adv.Hawkishness = c.hawk;
        adv.Influence = 100.0f;
        Crt_Srand(c.seed);
        EXPECT_EQ(RandomRange(1, 7), c.draws[0]);
        if (c.ethic > 1) {
            EXPECT_EQ(RandomRange(1, 7), c.draws[1]);
        } else {
            EXPECT_EQ(RandomRange(1, 100), c.draws[1]);
            EXPECT_EQ(RandomRange(1, 100), c.draws[2]);
        }
        Crt_Srand(c.seed);
        int16_t victim = 21;
        TActionScenario* s = BuildScenario(&adv, 20, &victim);
        ASSERT_NE(s, nullptr);
        EXPECT_EQ(s->Kind, c.code);
        FreeScenario(s);
    }
}

// A sabotage plan takes each step of its table on its own draw of 1..100
// below the step's chance. Country 101 (hostile, relation 1: column 1),
// at ethic 1 never principled, draws its class (16..50: class 1) and row
// (26..50: 50 - 10 - 15 - 25 < 1 on row 9, sabotage), then one draw a step:
// espionage 50%, arms to rebels 40%, condemnation 80%, warning 40%.
TEST_F(CountryChoice, ASabotagePlanTakesEachStepOnItsOwnDraw)
{
    struct {
        uint32_t seed;
        int draws[3];
        std::vector<int16_t> codes;
        const char* working;
    } cases[] = {
        {5, {4, 26, 33}, {ACT_ARMS_TO_REBELS, ACT_CONDEMNATION, ACT_SABOTAGE}, "98, 32 < 40, 73 < 80, 93"},
        {34, {4, 36, 44}, {ACT_SABOTAGE}, "90, 70, 80 (not below 80), 72"},
    };
    Hawk(101, 1, 'A', 9);
    Target('B');
    ASSERT_EQ(RelationLevel(101, 21), 1);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.working);
        Crt_Srand(c.seed);
        EXPECT_EQ(RandomRange(1, 7), c.draws[0]);
        EXPECT_EQ(RandomRange(1, 100), c.draws[1]);
        EXPECT_EQ(RandomRange(1, 100), c.draws[2]);
        Crt_Srand(c.seed);
        int16_t victim = 21;
        TActionScenario* s = BuildScenario(nullptr, 101, &victim);
        ASSERT_NE(s, nullptr);
        EXPECT_EQ(s->Kind, ACT_SABOTAGE);
        std::vector<int16_t> codes;
        for (int i = 0; i < s->StepCount; ++i) {
            codes.push_back(s->Steps[i].EventCode);
            EXPECT_EQ(s->Steps[i].EventType, ET_COUNTRY_ACTION);
        }
        EXPECT_EQ(codes, c.codes);
        FreeScenario(s);
    }
}

namespace {
uint32_t g_passOneSeed;
std::vector<int16_t> g_passOneActors;
// Pass 0 finds no power; the seed then starts pass 1's draws.
void ReseedAfterPassZero(const TChoiceTrace& t)
{
    if (t.Pass == 0) Crt_Srand(g_passOneSeed);
    if (t.Pass == 1) g_passOneActors.push_back(t.Actor);
}
} // namespace

// Pass 1 at world peace 1 (its draw of 1..6 always passes). Regions ranked
// 7 (level 1), 3 (level 3), 12 (level 4), then 0, 1, 2, ... (level 6): a
// region is taken on a draw of 1..6 above level + 2 and then 1..25 at most
// 10; the level-6 regions draw but never pass (above 8); otherwise the
// ranked region RandomRange(0,3) picks: 7, 3, 12 or 0. There the members by
// influence: 5, 35 and 125 (influence 45) pass any draw of 1..50 (<= 55);
// in region 7, 75 (45) leads its team and never acts, 76 (20) acts on a
// draw up to 30, the rest (2) up to 12.
TEST_F(CountryChoice, TheSecondPassDrawsItsRegionAndMember)
{
    struct {
        uint32_t seed;
        int16_t actor;
        const char* working;
    } cases[] = {
        {4, 76, "region 7: 5 > 3, 9 <= 10; 75 leads (draws 6), 76: 24 <= 30"},
        {62, 35, "region 7: 6 > 3 but 14 > 10; region 3: 6 > 5, 7 <= 10; 35: 7"},
        {13, 35, "7: 3 not > 3; 3: 3 not > 5; 12: 6 not > 6; fallback 1 -> region 3"},
        {25, 125, "7: 5 > 3 but 11 > 10; 3: 1; 12: 1; fallback 2 -> region 12"},
        {185, 72, "region 7: 6, 1; 75 leads; 76: 34 > 30; 70: 37, 71: 41 > 12; 72: 2"},
        // No member passes: the first four ranked (75, 76, 70, 71) by RandomRange(0,3).
        {21, 71, "region 7: 4, 10; 76: 39 > 30; the rest 14, 48, 36, 50, 25, 14, 34, 19; 3 -> 71"},
        {392, 75, "7: 5, 21 > 10; fallback 0 -> 7; 76: 41; the rest 13 or more; 0 -> 75, the leader"},
    };
    int16_t old[NUM_REGIONS];
    std::copy(RegionPeaceLevels, RegionPeaceLevels + NUM_REGIONS, old);
    std::fill(RegionPeaceLevels, RegionPeaceLevels + NUM_REGIONS, int16_t(6));
    RegionPeaceLevels[7] = 1;
    RegionPeaceLevels[3] = 3;
    RegionPeaceLevels[12] = 4;
    for (int16_t c = 0; c < NUM_COUNTRIES; ++c) {
        TCountryRecord r = Country(c);
        r.TotalInfluence = c == 5 || c == 35 || c == 125 || c == 75 ? 45 : (c == 76 ? 20 : 2);
        r.Bloc = c == 75 ? 1 : 0;
        SetCountry(c, r);
    }
    TWorldRecord w;
    GetWorldRecord(&w);
    w.WorldPeaceLevel = 1.0f;
    for (int i = 0; i < NUM_MAJOR_POWERS; ++i) w.MajorPowers[i] = -1;
    w.TeamLeaders[0] = 75;
    PutWorldRecord(&w);
    ASSERT_EQ(TeamLeaderOfTeam(1), 75);
    GENACTON_TraceHook = ReseedAfterPassZero;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.working);
        g_passOneSeed = c.seed;
        g_passOneActors.clear();
        GenerateCountryAction(101);
        EXPECT_EQ(g_passOneActors, std::vector<int16_t>{c.actor});
    }
    GENACTON_TraceHook = nullptr;
    std::copy(old, old + NUM_REGIONS, RegionPeaceLevels);
}

// A nuclear strike's plan, step by step: the first draw of 1..100 below 50
// brings espionage (0..2 days) and below 60 warning 3 (0..6 days); then
// warning 4 (14..20 days) below 70, espionage (10..25 days) below 80 and
// action 22 (35..42 days) below 90, each on its own draw; every step takes
// its days and then 0..23 hours. The main action falls 52..66 days and
// 0..23 hours ahead and holds 10..40 of the actor's 40 warheads. Country 101
// (slot 1, weapons level 4) draws 1..7, class <= 15 and row <= 3: row 0.
TEST_F(CountryChoice, ANuclearPlanTakesEachStepOnItsOwnDraw)
{
    struct Step {
        int16_t type, code, days, hours;
    };
    const int16_t W = ET_WARNING, A = ET_COUNTRY_ACTION;
    struct {
        uint32_t seed;
        std::vector<Step> steps; // the main action last
        int16_t hold;
        const char* working;
    } cases[] = {
        {187, {{A, 13, 1, 0}, {W, 3, 1, 6}, {A, 13, 11, 7}, {A, 22, 38, 4}, {A, 24, 55, 10}}, 40,
         "42 < 50 and < 60; 72 not < 70; 59 < 80; 72 < 90"},
        {7742, {{W, 3, 0, 18}, {W, 4, 16, 17}, {A, 13, 10, 19}, {A, 22, 36, 4}, {A, 24, 56, 6}}, 34,
         "50 not < 50 but < 60; 17 < 70; 73 < 80; 26 < 90"},
        {5658, {{A, 13, 2, 10}, {W, 3, 1, 23}, {W, 4, 18, 22}, {A, 13, 17, 19}, {A, 22, 36, 4}, {A, 24, 65, 4}}, 24,
         "15 < 50; 60 < 70; 29 < 80; 84 < 90"},
        {8524, {{W, 4, 14, 9}, {A, 13, 15, 13}, {A, 24, 65, 23}}, 15, "68 not < 60; 60 < 70; 23 < 80; 100 not < 90"},
    };
    Hawk(101, 1, 'A', 9);
    Target('B');
    TCountryRecord a = Country(101);
    a.NuclearWeaponsLevel = 4;
    SetCountry(101, a);
    TCountryNumbers an = Numbers(101);
    an.Warheads = 40;
    SetNumbers(101, an);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.working);
        Crt_Srand(c.seed);
        int16_t victim = 21;
        TActionScenario* s = BuildScenario(nullptr, 101, &victim);
        ASSERT_NE(s, nullptr);
        EXPECT_EQ(s->Kind, ACT_NUCLEAR_STRIKE);
        ASSERT_EQ(s->StepCount, (int)c.steps.size());
        for (int i = 0; i < s->StepCount; ++i) {
            SCOPED_TRACE(i);
            EXPECT_EQ(s->Steps[i].EventType, c.steps[i].type);
            EXPECT_EQ(s->Steps[i].EventCode, c.steps[i].code);
            EXPECT_EQ(s->Steps[i].Offset, c.steps[i].days * 86400 + c.steps[i].hours * 3600);
        }
        EXPECT_EQ(s->Steps[s->StepCount - 1].HoldAmount, c.hold);
        FreeScenario(s);
    }
}

// An action without a table of steps (here arms to rebels: class 1 on a draw
// of 16..50, then row 11 on 71..100, the last 30 of column 1) is queued
// alone on a whole day 0..6 ahead, with no hour drawn, and holds 0 though
// the victim's espionage figure at the actor's slot (10) would give 12.
TEST_F(CountryChoice, AnActionWithoutStepsFallsOnAWholeDayAndHoldsNothing)
{
    struct {
        uint32_t seed;
        int16_t days;
        const char* working;
    } cases[] = {
        {105, 6, "7, 32, 71: row 11; 6 days"},
        {109, 2, "1, 40, 73: row 11; 2 days"},
    };
    Hawk(101, 1, 'A', 9);
    Target('B');
    TCountryAssets as = Assets(21);
    as.EspionageSpent[1] = 10;
    SetAssets(21, as);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.working);
        Crt_Srand(c.seed);
        int16_t victim = 21;
        TActionScenario* s = BuildScenario(nullptr, 101, &victim);
        ASSERT_NE(s, nullptr);
        EXPECT_EQ(s->Kind, ACT_ARMS_TO_REBELS);
        ASSERT_EQ(s->StepCount, 1);
        EXPECT_EQ(s->Steps[0].EventCode, ACT_ARMS_TO_REBELS);
        EXPECT_EQ(s->Steps[0].Offset, c.days * 86400);
        EXPECT_EQ(s->Steps[0].HoldAmount, 0);
        FreeScenario(s);
    }
}
