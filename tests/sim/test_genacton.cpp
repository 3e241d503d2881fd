// Computer countries' choices: the constant tables, the actor rules, the
// scenarios with their step limit, decoy limits and the QRec list order.
#include "sim_fixture.h"

#include <set>

#include "platform/crand.h"
#include "sim/GENACTON.h"
#include "sim/RELATION.h"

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
    };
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
