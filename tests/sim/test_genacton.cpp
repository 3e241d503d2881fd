// Computer countries' choices: the constant tables, the actor rules, the
// scenarios with their step limit, decoy limits and the QRec list order.
#include "sim_fixture.h"

#include <set>

#include "sim/GENACTON.h"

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
