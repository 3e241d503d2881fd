// The world event queue, the history file and the queue entry executor.
#include "sim_fixture.h"

#include <tuple>
#include "sim/calendar.h"
#include "shell/cabinet.h"
#include "sim/COMBAT.h"
#include "sim/simport.h"

using Queue = SimWorld;
using History = SimWorld;
using Executor = SimWorld;

namespace {
// One pass of the calendar's pump with the clock on and running.
void PumpOnce()
{
    GameState.ClockOn = 1;
    GameState.ClockIsRunning = 1;
    GameState.PumpInterrupted = 0;
    PumpEventQueue();
}

// The history holds these actor and victim pairs, in order.
void ExpectHistoryPairs(const std::vector<std::pair<int16_t, int16_t>>& pairs)
{
    ASSERT_EQ(HistoryRecordCount(), (int)pairs.size());
    for (size_t i = 0; i < pairs.size(); ++i) {
        THistoryRec h;
        ASSERT_TRUE(ReadHistory(&h, (int32_t)i));
        EXPECT_EQ(h.CausedBy, pairs[i].first) << i;
        EXPECT_EQ(h.HappenedTo, pairs[i].second) << i;
    }
}
} // namespace

TEST_F(Queue, AddQueueEntryValidation)
{
    struct Case {
        const char* what;
        int type, code, acting, victim;
        float amb, eth;
        int status;
        int16_t result;
    } cases[] = {
        {"disaster never", ET_NATURAL_DISASTER, 1, 1, 2, 3, 3, 0, -1},
        {"country action", ET_COUNTRY_ACTION, 5, 1, 2, 3, 3, 0, 0},
        {"code 26 refused", ET_COUNTRY_ACTION, 26, 1, 2, 3, 3, 0, -1},
        {"acting 174", ET_COUNTRY_ACTION, 5, 174, 2, 3, 3, 0, -1},
        {"ambition 0.5", ET_PLAYER_ACTION, 5, 162, 2, 0.5f, 3, 0, -1},
        {"state 4", ET_PLAYER_ACTION, 5, 162, 2, 3, 3, 4, -1},
        {"ethic 6 accepted", ET_PLAYER_ACTION, 5, 162, 2, 3, 6, 0, 0},
        {"ethic 6.5 refused", ET_PLAYER_ACTION, 5, 162, 2, 3, 6.5f, 0, -1},
        {"player code 25 accepted", ET_PLAYER_ACTION, 25, 162, 2, 3, 3, 0, 0},
        {"same countries accepted", ET_COUNTRY_ACTION, 5, 3, 3, 3, 3, 0, 0},
        {"unrest stage 0", ET_SOCIAL_ACTION, 0, 4, 4, 3, 3, 0, -1},
        {"unrest stage 10", ET_SOCIAL_ACTION, 10, 4, 4, 3, 3, 0, 0},
        {"nuclear effect 3", ET_NUCLEAR_EFFECT, 3, 1, 2, 3, 3, 0, -1},
        {"warning level 0", ET_WARNING, 0, 1, 2, 3, 3, 0, -1},
        {"warning level 4", ET_WARNING, 4, 1, 2, 3, 3, 0, 0},
        {"warning level 5", ET_WARNING, 5, 1, 2, 3, 3, 0, -1},
        {"threat always", ET_THREAT, 99, -5, -5, 0, 0, 9, 0},
        {"type 15 never", 15, 0, 1, 2, 3, 3, 0, -1},
        {"hit 150 clamped, figures ignored", ET_POPULARITY_HIT, 150, 0, 2, 0, 0, 9, 0},
        {"hit 100 in range, figures checked", ET_POPULARITY_HIT, 100, 0, 2, 0, 0, 9, -1},
        {"hit victim 174", ET_POPULARITY_HIT, -50, 0, 174, 3, 3, 0, -1},
    };
    for (const Case& c : cases) {
        QSTUFF_QueueCount = 0;
        SortQueue();
        TQueueRec q = Entry(c.type, c.code, c.acting, c.victim);
        q.oldambition = c.amb;
        q.oldethic = c.eth;
        q.RecordStatus = (int16_t)c.status;
        q.CrisisResponses = 0x1F;
        EXPECT_EQ(AddQueueEntry(&q), c.result) << c.what;
        EXPECT_EQ(q.CrisisResponses, 0) << c.what;
        EXPECT_EQ(QSTUFF_QueueCount, c.result == 0 ? 1 : 0) << c.what;
    }
    EXPECT_EQ(QSTUFF_Queue[0].eventcode, 100); // the clamped hit
}

TEST_F(Queue, SmallPopularityHitsApplyAtOnce)
{
    TQueueRec q = Entry(ET_POPULARITY_HIT, -2, 6, 2);
    GameState.Popularity = 40.0f;
    EXPECT_EQ(AddQueueEntry(&q), -1);
    EXPECT_NEAR(GameState.Popularity, 39.2f, 1e-4);
    EXPECT_EQ(QSTUFF_QueueCount, 0);
    GameState.Popularity = 60.0f;
    q = Entry(ET_POPULARITY_HIT, -2, 6, 2);
    EXPECT_EQ(AddQueueEntry(&q), 0);
    EXPECT_EQ(GameState.Popularity, 60.0f);
    EXPECT_EQ(QSTUFF_QueueCount, 1);
}

// The hit is taken on the live LER, the U.S. summary's: 0.5 x 0.99.
TEST_F(Queue, SmallLeadershipHitIsWrittenToTheUSRecord)
{
    TCountryRecord us = Country(US_COUNTRY);
    us.LER = 0.9;
    SetCountry(US_COUNTRY, us);
    CUR_USSummary->LER = 0.5;
    TQueueRec q = Entry(ET_LEADERSHIP_HIT, -1, 0, US_COUNTRY);
    EXPECT_EQ(AddQueueEntry(&q), -1);
    EXPECT_NEAR(Country(US_COUNTRY).LER, 0.495, 1e-9);
    EXPECT_NEAR(CUR_USSummary->LER, 0.495, 1e-9);
    q = Entry(ET_LEADERSHIP_HIT, -50, 0, US_COUNTRY);
    EXPECT_EQ(AddQueueEntry(&q), 0); // 0.25 is no small change
    q = Entry(ET_LEADERSHIP_HIT, -10, 0, US_COUNTRY);
    EXPECT_EQ(AddQueueEntry(&q), 0); // 0.495 x 0.1 = 0.0495, not below 0.01: queued
    EXPECT_NEAR(CUR_USSummary->LER, 0.495, 1e-9);
}

// The monthly purge keeps pending entries and decoys that still pass its
// test and drops what has occurred or was called off; its test is looser
// than the executor's (an action of a country on itself stays) and an
// out-of-range hit is clamped in place.
TEST_F(Queue, PurgeKeepsPendingEntriesAndDecoysThatStillPass)
{
    struct Case {
        const char* what;
        int type, code, acting, victim, status;
        bool kept;
        int16_t codeAfter;
    } cases[] = {
        {"pending action", ET_COUNTRY_ACTION, 5, 1, 2, RS_PENDING, true, 5},
        {"decoy", ET_PLAYER_ACTION, 5, 162, 2, RS_DECOY, true, 5},
        {"occurred", ET_COUNTRY_ACTION, 6, 1, 2, RS_OCCURRED, false, 6},
        {"aborted", ET_COUNTRY_ACTION, 7, 1, 2, RS_ABORTED, false, 7},
        {"a country on itself stays", ET_COUNTRY_ACTION, 8, 3, 3, RS_PENDING, true, 8},
        {"decoy of unrest stage 0", ET_SOCIAL_ACTION, 0, 4, 4, RS_DECOY, false, 0},
        {"advisor interrupt code 1", 11, 1, 1, 2, RS_PENDING, false, 1},
        {"hit -150 clamped to -100", ET_POPULARITY_HIT, -150, 0, 2, RS_PENDING, true, -100},
    };
    QSTUFF_QueueCount = 0;
    uint32_t at = 3600;
    for (const Case& c : cases) {
        TQueueRec q = Entry(c.type, c.code, c.acting, c.victim, at++);
        q.RecordStatus = (int16_t)c.status;
        QSTUFF_Queue[QSTUFF_QueueCount++] = q; // as the executor and the loader leave them
    }
    PurgeQueue();
    int16_t i = 0;
    for (const Case& c : cases) {
        const int16_t where = FindQueueEntry(0, c.type, c.codeAfter, c.acting, c.victim, -99);
        EXPECT_EQ(where >= 0, c.kept) << c.what;
        if (c.kept) {
            EXPECT_EQ(where, i++) << c.what; // in time order
        }
    }
    EXPECT_EQ(QSTUFF_QueueCount, i);
}

TEST_F(Queue, SortKeepsTheOrderOfEqualTimesAndCutsRemovedEntries)
{
    for (int i = 0; i < 5; ++i) {
        TQueueRec q = Entry(ET_COUNTRY_ACTION, i, 1, 2, i < 3 ? 7200 : 3600);
        ASSERT_EQ(AddQueueEntry(&q), 0);
    }
    int16_t expect[5] = {3, 4, 0, 1, 2};
    for (int i = 0; i < 5; ++i) EXPECT_EQ(QSTUFF_Queue[i].eventcode, expect[i]);
    QSTUFF_Queue[1].timevalue = QUEUE_REMOVED;
    EXPECT_EQ(SortQueue(), 4);
    EXPECT_EQ(FindQueueEntry(0, -99, -99, -99, -99, -99), 0);
    EXPECT_EQ(FindQueueEntry(0, ET_COUNTRY_ACTION, 1, 1, 2, -1), 2);
    QSTUFF_QueueCount = 0;
    SortQueue();
    EXPECT_EQ(FindQueueEntry(0, -99, -99, -99, -99, -99), -1);
}

TEST_F(Queue, AFullQueueRefusesAndKeepsWhatItHolds)
{
    for (int i = 0; i < QUEUE_KEEP_MAX; ++i) {
        TQueueRec q = Entry(ET_THREAT, 0, 1, 2, 3600 + i);
        ASSERT_EQ(AddQueueEntry(&q), 0);
    }
    TQueueRec q = Entry(ET_THREAT, 1, 1, 2, 100);
    EXPECT_EQ(AddQueueEntry(&q), -1);
    EXPECT_EQ(QSTUFF_QueueCount, QUEUE_KEEP_MAX);
    EXPECT_EQ(QSTUFF_Queue[QUEUE_KEEP_MAX - 1].timevalue, (uint32_t)(GAME_EPOCH + 3600 + QUEUE_KEEP_MAX - 1));
}

TEST_F(Queue, SaveAndLoadRoundTripAndLoadStopsAtCapacity)
{
    TQueueRec a = Entry(ET_COUNTRY_ACTION, 13, 101, 7);
    a.HoldAmount = 55;
    a.Probability = 0.25;
    ASSERT_EQ(AddQueueEntry(&a), 0);
    TQueueRec b = Entry(ET_WARNING, 2, 4, 9, 60);
    ASSERT_EQ(AddQueueEntry(&b), 0);
    FILE* f = std::fopen("queue.sav", "wb");
    SaveQueue(f);
    std::fclose(f);
    EXPECT_EQ(std::filesystem::file_size("queue.sav"), 2u * QUEUE_REC_BYTES);
    TQueueRec saved[2] = {QSTUFF_Queue[0], QSTUFF_Queue[1]};
    QSTUFF_QueueCount = 0;
    SortQueue();
    f = std::fopen("queue.sav", "rb");
    LoadQueue(f);
    std::fclose(f);
    ASSERT_EQ(QSTUFF_QueueCount, 2);
    EXPECT_EQ(0, std::memcmp(&saved[0], &QSTUFF_Queue[0], sizeof(TQueueRec) - 1));
    EXPECT_EQ(QSTUFF_Queue[1].HoldAmount, 55);
    EXPECT_EQ(QSTUFF_Queue[1].Probability, 0.25);

    // 1200 records and a partial one: at most the queue's room is read.
    std::vector<uint8_t> big(1200 * QUEUE_REC_BYTES + 10);
    uint8_t rec[QUEUE_REC_BYTES];
    for (int i = 0; i < 1200; ++i) {
        TQueueRec q = Entry(ET_THREAT, 0, 1, 2, 10 + i);
        EncodeQueueRec(&q, rec);
        std::memcpy(&big[i * QUEUE_REC_BYTES], rec, QUEUE_REC_BYTES);
    }
    WriteFile("queue.big", big);
    f = std::fopen("queue.big", "rb");
    LoadQueue(f);
    std::fclose(f);
    EXPECT_EQ(QSTUFF_QueueCount, QUEUE_KEEP_MAX);
}

TEST_F(History, RecordsKeepTheirIdsAndPositions)
{
    THistoryRec h = ActionHistoryRec(GAME_EPOCH + 100, 5, 1, 2, 1, -1, nullptr, -1, 1.0, -1);
    EXPECT_EQ(AddHistory(&h), 0);
    h.EventId = -1;
    EXPECT_EQ(AddHistory(&h), 1);
    EXPECT_EQ(std::filesystem::file_size("event.run"), 2u * HISTORY_REC_BYTES);
    THistoryRec r;
    ASSERT_TRUE(ReadHistory(&r, 1));
    EXPECT_EQ(r.EventId, 1);
    EXPECT_EQ(r.Time, 100u);
    EXPECT_EQ(r.EventCode, 5);
    EXPECT_FALSE(ReadHistory(&r, 2));
    EXPECT_EQ(r.EventId, -1); // the buffer is cleared, never left as it was

    // A partial record at the end is cut; the id follows the file.
    FILE* f = std::fopen("event.run", "ab");
    std::fwrite("xxxxx", 1, 5, f);
    std::fclose(f);
    GameState.NextEventId = 7;
    h.EventId = -1;
    EXPECT_EQ(AddHistory(&h), 2);
    EXPECT_EQ(std::filesystem::file_size("event.run"), 3u * HISTORY_REC_BYTES);

    // A file shorter than one record is started afresh.
    WriteFile("event.run", std::vector<uint8_t>(30));
    h.EventId = -1;
    EXPECT_EQ(AddHistory(&h), 0);
    EXPECT_EQ(std::filesystem::file_size("event.run"), 1u * HISTORY_REC_BYTES);
}

// A record that comes with its id keeps it and leaves the counter alone; a
// record of a traitor case tells the case that its event happened.
namespace {
std::vector<std::tuple<int16_t, int32_t, int16_t>> toldCases;
void TellCase(int16_t caseId, int32_t reference, int16_t status) { toldCases.push_back({caseId, reference, status}); }
} // namespace

TEST_F(History, AnIdGivenIsKeptAndATraitorCaseIsTold)
{
    toldCases.clear();
    SIM_Port = TSimPort{};
    SIM_Port.UpdateVVEvent = TellCase;
    GameState.NextEventId = 0;
    THistoryRec h = ActionHistoryRec(GAME_EPOCH + 100, 5, 1, 2, 1, -1, nullptr, -1, 1.0, -1);
    h.EventId = -1;
    EXPECT_EQ(AddHistory(&h), 0);
    h.EventId = 42;
    h.VVCaseId = 3;
    EXPECT_EQ(AddHistory(&h), 42);
    EXPECT_EQ(GameState.NextEventId, 1);
    THistoryRec r;
    ASSERT_TRUE(ReadHistory(&r, 1));
    EXPECT_EQ(r.EventId, 42);
    EXPECT_EQ(r.VVCaseId, 3);
    SIM_Port = TSimPort{};
    EXPECT_EQ(toldCases, (std::vector<std::tuple<int16_t, int32_t, int16_t>>{{3, 42, 1}}));
}

TEST_F(Executor, InvalidEntriesAreDroppedWithoutEffect)
{
    TQueueRec decoy = Entry(ET_COUNTRY_ACTION, 2, 1, 2, 0);
    decoy.RecordStatus = RS_DECOY;
    ASSERT_EQ(AddQueueEntry(&decoy), 0);
    TQueueRec self = Entry(ET_COUNTRY_ACTION, 2, US_COUNTRY, US_COUNTRY, 0);
    ASSERT_EQ(AddQueueEntry(&self), 0);
    Pump();
    EXPECT_EQ(QSTUFF_QueueCount, 0);
    EXPECT_EQ(HistoryRecordCount(), 0);
}

TEST_F(Executor, AnIndexPastTheEntriesIsNeverRun)
{
    TQueueRec q = Entry(ET_COUNTRY_ACTION, 2, 1, 2, 0);
    ASSERT_EQ(AddQueueEntry(&q), 0);
    QSTUFF_QueueCount = 0; // an emptied queue keeps its old bytes
    EXPECT_FALSE(ExecuteQueueEntry(0));
    EXPECT_FALSE(ExecuteQueueEntry(1200));
    EXPECT_EQ(HistoryRecordCount(), 0);
    // The pump stops at a head the executor does not take, instead of
    // running it for ever.
    PumpOnce();
    EXPECT_EQ(HistoryRecordCount(), 0);
}

TEST_F(Executor, PopularityChangesDueTogetherQueueUp)
{
    // Two changes that come due in one pass are both kept, first one first.
    TPendingPopularity a{GAME_EPOCH, -1, -1, 1.0, -1, -20, 24, 5};
    TPendingPopularity b{GAME_EPOCH, -1, -1, 1.0, -1, -30, 21, 6};
    PushPendingPopularity(a);
    PushPendingPopularity(b);
    ASSERT_EQ(PendingPopularityCount(), 2);
    ASSERT_TRUE(TakePendingPopularity());
    EXPECT_EQ(QSTUFF_PendingPopularity.Percent, -20);
    ASSERT_TRUE(TakePendingPopularity());
    EXPECT_EQ(QSTUFF_PendingPopularity.Percent, -30);
    EXPECT_EQ(QSTUFF_PendingPopularity.Reason, 21);
    EXPECT_FALSE(TakePendingPopularity());
}

// The first suspect of an ordinary action is the post in charge of it, and
// without the traitor game there are no others.
TEST_F(Executor, FirstSuspectIsThePostInChargeOfTheAction)
{
    const struct {
        int16_t code;
        const char* title;
    } cases[] = {{ACT_DIPLOMATIC_ENVOY, "Secretary of State"}, {6, "Secretary of State"},
                 {7, "Economic Advisor"},  {10, "Economic Advisor"},
                 {11, "Director of CIA"},  {15, "Director of CIA"},
                 {16, "Secretary of Defense"}, {24, "Secretary of Defense"}};
    for (const auto& c : cases) {
        QSTUFF_QueueCount = 0;
        SortQueue();
        TQueueRec q = Entry(ET_COUNTRY_ACTION, c.code, 40, 41);
        std::memset(q.WhoKnew, 0, 3);
        ASSERT_EQ(AddQueueEntry(&q), 0) << c.code;
        const uint8_t* who = QSTUFF_Queue[0].WhoKnew;
        ASSERT_LT(who[0], CABINET_POSTS) << c.code;
        EXPECT_STREQ(ADV_PostTitles[who[0]], c.title) << c.code;
        EXPECT_EQ(who[1], 0xFF) << c.code;
        EXPECT_EQ(who[2], 0xFF) << c.code;
    }
}

TEST_F(Executor, APlayerOrderIsCarriedOutOnItsDueDate)
{
    GameState.USGoodwill = 0;
    TQueueRec q = Entry(ET_PLAYER_ACTION, ACT_DIPLOMATIC_ENVOY, US_COUNTRY, 7, 2 * 86400);
    q.oldambition = Numbers(US_COUNTRY).Ambition;
    q.oldethic = Numbers(US_COUNTRY).Ethic;
    ASSERT_EQ(AddQueueEntry(&q), 0);
    EXPECT_EQ(QSTUFF_Queue[0].WhoKnew[0], POST_STATE);
    Pump();
    EXPECT_EQ(HistoryRecordCount(), 0); // not yet due
    GameState.GameSeconds += 2 * 86400;
    Pump();
    ASSERT_EQ(HistoryRecordCount(), 1);
    THistoryRec h;
    ASSERT_TRUE(ReadHistory(&h, 0));
    EXPECT_EQ(h.EventType, ET_PLAYER_ACTION);
    EXPECT_EQ(h.EventCode, ACT_DIPLOMATIC_ENVOY);
    EXPECT_EQ(h.CausedBy, US_COUNTRY);
    EXPECT_EQ(h.HappenedTo, 7);
    EXPECT_EQ(h.Time, 2u * 86400);
    EXPECT_EQ(h.EventId, 0);
    // The news is built again from the action's phrase, told to the post in charge.
    EXPECT_EQ(h.TextIndices[0], ACT_DIPLOMATIC_ENVOY);
    EXPECT_EQ(h.WhoKnew[0], POST_STATE);
    EXPECT_EQ(h.WhoKnew[1], 0xFF);
    EXPECT_EQ(h.WhoKnew[2], 0xFF);
    EXPECT_EQ(GameState.NextEventId, 1);
    EXPECT_EQ(GameState.USGoodwill, 10);
    // Every follow-up points back at the event.
    for (int i = 0; i < QSTUFF_QueueCount; ++i) EXPECT_EQ(QSTUFF_Queue[i].Parent, 0);
}

TEST_F(Executor, ANoToTheConfirmationCallsTheOrderOff)
{
    VORTEX_ConfirmAnswer = 0;
    TQueueRec q = Entry(ET_PLAYER_ACTION, ACT_CULTURAL_EXCHANGE, US_COUNTRY, 7, 0);
    ASSERT_EQ(AddQueueEntry(&q), 0);
    Pump();
    EXPECT_EQ(HistoryRecordCount(), 0);
    EXPECT_EQ(QSTUFF_QueueCount, 0);
}

TEST_F(Executor, OnePumpCarriesOutEveryDueEntry)
{
    // The calendar pumps only every fourth step; whatever came due meanwhile
    // must all run then, or the queue fills up with overdue entries.
    const int16_t pairs[][2] = {{1, 2}, {3, 4}, {5, 6}};
    for (const auto& p : pairs) {
        TQueueRec q = Entry(ET_COUNTRY_ACTION, ACT_DIPLOMATIC_ENVOY, p[0], p[1], 0);
        q.oldambition = Numbers(p[0]).Ambition;
        q.oldethic = Numbers(p[0]).Ethic;
        ASSERT_EQ(AddQueueEntry(&q), 0);
    }
    TQueueRec later = Entry(ET_COUNTRY_ACTION, ACT_DIPLOMATIC_ENVOY, 7, 8, 86400);
    ASSERT_EQ(AddQueueEntry(&later), 0);
    PumpOnce();
    ExpectHistoryPairs({{pairs[0][0], pairs[0][1]}, {pairs[1][0], pairs[1][1]}, {pairs[2][0], pairs[2][1]}});
    // The entry not yet due waits; the last one carried out is the only one
    // still at the head, marked occurred.
    EXPECT_NE(FindQueueEntry(0, ET_COUNTRY_ACTION, ACT_DIPLOMATIC_ENVOY, 7, 8, -99), -1);
    for (int i = 1; i < QSTUFF_QueueCount; ++i) EXPECT_NE(QSTUFF_Queue[i].RecordStatus, RS_OCCURRED);
}

TEST_F(Executor, NeighboursThatLookAlikeAllRunInOnePump)
{
    // A new world's decoys come in identical pairs: the pump goes past them
    // to what waits behind, and carries out identical actions each.
    for (int i = 0; i < 2; ++i) {
        TQueueRec d = Entry(ET_COUNTRY_ACTION, ACT_DIPLOMATIC_ENVOY, 1, 2, 0);
        d.RecordStatus = RS_DECOY;
        ASSERT_EQ(AddQueueEntry(&d), 0);
    }
    for (int i = 0; i < 2; ++i) {
        TQueueRec q = Entry(ET_COUNTRY_ACTION, ACT_DIPLOMATIC_ENVOY, 3, 4, 0);
        ASSERT_EQ(AddQueueEntry(&q), 0);
    }
    TQueueRec last = Entry(ET_COUNTRY_ACTION, ACT_DIPLOMATIC_ENVOY, 5, 6, 0);
    ASSERT_EQ(AddQueueEntry(&last), 0);
    PumpOnce();
    ExpectHistoryPairs({{3, 4}, {3, 4}, {5, 6}});
    for (int i = 0; i < QSTUFF_QueueCount; ++i) EXPECT_EQ(QSTUFF_Queue[i].RecordStatus, RS_OCCURRED) << i;
}

TEST_F(Executor, EntriesRunOnTheirDayPastJanuary2038)
{
    // Half an hour before the signed 32-bit seconds since 1970 run out
    // (Tue 19 Jan 2038, 03:14:08 UTC); queue times are unsigned.
    const int64_t wrap = 2147483648LL - GAME_EPOCH;
    GameState.GameSeconds = wrap - 1800;
    TQueueRec after = Entry(ET_COUNTRY_ACTION, ACT_DIPLOMATIC_ENVOY, 5, 6, 2 * 3600);
    TQueueRec before = Entry(ET_COUNTRY_ACTION, ACT_DIPLOMATIC_ENVOY, 3, 4, 900);
    ASSERT_EQ(AddQueueEntry(&after), 0);
    ASSERT_EQ(AddQueueEntry(&before), 0);
    ASSERT_EQ(QSTUFF_QueueCount, 2);
    EXPECT_EQ(QSTUFF_Queue[0].timevalue, 2147483648u - 900);
    EXPECT_EQ(QSTUFF_Queue[1].timevalue, 2147483648u + 5400);
    GameState.GameSeconds += 3600;
    Pump();
    ASSERT_EQ(HistoryRecordCount(), 1);
    GameState.GameSeconds += 3600;
    Pump();
    ASSERT_EQ(HistoryRecordCount(), 2);
    THistoryRec h;
    ASSERT_TRUE(ReadHistory(&h, 1));
    EXPECT_EQ(h.CausedBy, 5);
    EXPECT_EQ(h.Time, (uint32_t)(wrap + 5400));
}

// A time a delay after another on the queue's scale, unsigned 32-bit
// seconds since 1970: a sum below the queue's last time (4294967294,
// 7 February 2106 06:28:14) is the sum itself, a sum at it stays, and a sum
// past it is held there instead of wrapping to 1970; a sum before 1970 is
// held at 0.
TEST(QueueTimeAfter, ASumPastTheQueuesLastTimeIsHeldThere)
{
    const int64_t top = 4294967293LL; // the clock's top, 06:28:13
    const struct {
        const char* what;
        int64_t time, delay;
        uint32_t sum;
    } cases[] = {
        // 725896800 + 86400
        {"the game's first second and a day", GAME_EPOCH, 86400, 725983200u},
        {"a second short of the top and a second", top - 1, 1, 4294967293u},
        {"the top and a second: the last time itself", top, 1, 4294967294u},
        {"the last time and nothing", 4294967294LL, 0, 4294967294u},
        {"the top and two seconds, the removed mark's second", top, 2, 4294967294u},
        // 4294967293 - 172800 + 432000 = 4295226493, 259199 past the last time
        {"advice given two days before the top, due in five", top - 172800, 432000, 4294967294u},
        {"the longest 32-bit delay from the top", top, 2147483647LL, 4294967294u},
        {"a second back from the top", top, -1, 4294967292u},
        {"a day back from an hour after 1970", 3600, -86400, 0u},
    };
    for (const auto& c : cases) EXPECT_EQ(QueueTimeAfter(c.time, c.delay), c.sum) << c.what;
}

namespace {
struct TExecution {
    int16_t Code, Outcome, Result;
};
std::vector<TExecution> g_executions;
void RecordExecution(const TQueueRec& q, int16_t outcome, int16_t result)
{
    g_executions.push_back({q.eventcode, outcome, result});
}
} // namespace

// The executor's own tests of a computer country's action, each named by the
// trace: an attack is dropped when the actor's ethic rose by 5 % or more
// since it was planned (3.0 to 3.3: -10 %), put off when the attacker has no
// border with the victim and no troops near it, and a ground action stops
// when an ally of the victim steps in; the others are carried out.
TEST_F(Executor, TheTraceNamesWhatBecameOfEachCountryAction)
{
    g_executions.clear();
    QSTUFF_TraceHook = RecordExecution;
    SIM_Port.ResolveAllyGambit = [](int32_t, int16_t, int16_t victim, int16_t) -> int16_t {
        return victim == 9 ? 1 : 0;
    };
    TCountryNumbers n = Numbers(3);
    n.Ethic = 3.3f;
    SetNumbers(3, n);
    // Country 6 keeps an army at home: an attack from afar needs three times
    // its men and more, up to the attacker's whole manpower.
    TTroopRec home{};
    home.Owner = home.Location = 6;
    home.Strength = 1000;
    SaveTroopFile({home});
    const struct {
        int code, actor, victim;
        int16_t outcome;
    } cases[] = {
        {ACT_ATTACK, 3, 4, EXEC_ABANDONED},
        {ACT_ATTACK, 5, 6, EXEC_POSTPONED},
        {ACT_SURGICAL_STRIKE, 7, 9, EXEC_ALLY_STEPPED_IN},
        {ACT_DIPLOMATIC_ENVOY, 10, 11, EXEC_CARRIED_OUT},
    };
    for (const auto& c : cases) {
        TQueueRec q = Entry(ET_COUNTRY_ACTION, c.code, c.actor, c.victim, 0);
        ASSERT_EQ(AddQueueEntry(&q), 0);
        Pump();
    }
    QSTUFF_TraceHook = nullptr;
    SIM_Port.ResolveAllyGambit = nullptr;
    ASSERT_EQ(g_executions.size(), std::size(cases));
    for (size_t i = 0; i < std::size(cases); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(g_executions[i].Code, cases[i].code);
        EXPECT_EQ(g_executions[i].Outcome, cases[i].outcome);
    }
    // Only the envoy wrote its history.
    EXPECT_EQ(HistoryRecordCount(), 1);
    std::remove("TROOPS.FIL");
}

// A hit small enough to take at once is capped: popularity at 100, the LER at 1.
TEST_F(Queue, AHitTakenAtOnceIsCapped)
{
    struct Case {
        const char* what;
        int type, code;
        double before, after;
    } cases[] = {
        // 99.5 x 1.01 = 100.495, a change of 0.995 < 1: taken, capped at 100
        {"popularity +1% of 99.5", ET_POPULARITY_HIT, 1, 99.5, 100.0},
        // 100 x 1 = 100, no change: taken, stays at the cap
        {"popularity 0% of 100", ET_POPULARITY_HIT, 0, 100.0, 100.0},
        // 0.995 x 1.01 = 1.00495, a change of 0.00995 < 0.01: taken, capped at 1
        {"LER +1% of 0.995", ET_LEADERSHIP_HIT, 1, 0.995, 1.0},
        // 0.95 x 1.01 = 0.9595, a change of 0.0095 < 0.01: taken as it is
        {"LER +1% of 0.95", ET_LEADERSHIP_HIT, 1, 0.95, 0.9595},
    };
    for (const Case& c : cases) {
        QSTUFF_QueueCount = 0;
        SortQueue();
        GameState.Popularity = c.type == ET_POPULARITY_HIT ? (float)c.before : 50.0f;
        CUR_USSummary->LER = c.type == ET_LEADERSHIP_HIT ? c.before : 0.5;
        TQueueRec q = Entry(c.type, c.code, 0, US_COUNTRY);
        EXPECT_EQ(AddQueueEntry(&q), -1) << c.what;
        EXPECT_EQ(QSTUFF_QueueCount, 0) << c.what;
        if (c.type == ET_POPULARITY_HIT) EXPECT_NEAR(GameState.Popularity, c.after, 1e-4) << c.what;
        else {
            EXPECT_NEAR(CUR_USSummary->LER, c.after, 1e-9) << c.what;
            EXPECT_NEAR(Country(US_COUNTRY).LER, c.after, 1e-9) << c.what;
        }
    }
}

// A traitor's action is told to its suspects as any other action is: without
// a case, the post in charge of the action first.
TEST_F(Queue, ATraitorsActionWithoutACaseHasThePostInChargeAsSuspect)
{
    SIM_Port = TSimPort{};
    TQueueRec q = Entry(ET_VV_ACTION, 0, 40, 41); // code 0 lies in 0..6: the Secretary of State's
    std::memset(q.WhoKnew, 0, 3);
    ASSERT_EQ(AddQueueEntry(&q), 0);
    ASSERT_LT(QSTUFF_Queue[0].WhoKnew[0], CABINET_POSTS);
    EXPECT_STREQ(ADV_PostTitles[QSTUFF_Queue[0].WhoKnew[0]], "Secretary of State");
    EXPECT_EQ(QSTUFF_Queue[0].WhoKnew[1], 0xFF);
    EXPECT_EQ(QSTUFF_Queue[0].WhoKnew[2], 0xFF);
}

// A traitor entry has its case built at the index it is about to take, the
// alarm is worked out again, and after each sort every pending traitor entry
// tells its case where it now stands; one carried out is no longer told.
namespace {
std::vector<std::pair<int16_t, int16_t>> builtCases; // case id, index
int alarmRecomputed = 0;
void BuildCase(TQueueRec* e, int16_t index, uint8_t out[3])
{
    builtCases.push_back({e->VVCaseId, index});
    out[0] = 1;
    out[1] = 2;
    out[2] = 3;
}
void RecomputeAlarm() { ++alarmRecomputed; }
// The hooks go back to none however the test ends.
struct TPortCleared {
    ~TPortCleared() { SIM_Port = TSimPort{}; }
};
} // namespace

TEST_F(Queue, ATraitorEntryKeepsItsCaseToldOfItsIndex)
{
    SIM_Port = TSimPort{};
    TPortCleared cleared;
    SIM_Port.BuildEventClueList = BuildCase;
    SIM_Port.RecomputeVrellAlarm = RecomputeAlarm;
    SIM_Port.UpdateVVEvent = TellCase;
    builtCases.clear();
    toldCases.clear();
    alarmRecomputed = 0;
    for (uint32_t at : {3600u, 7200u}) {
        TQueueRec q = Entry(ET_COUNTRY_ACTION, 5, 1, 2, at);
        ASSERT_EQ(AddQueueEntry(&q), 0);
    }
    EXPECT_EQ(alarmRecomputed, 0); // no traitor entry yet
    TQueueRec t = Entry(ET_PLAYER_ACTION, 16, US_COUNTRY, 7, 10800);
    t.VVCaseId = 4;
    ASSERT_EQ(AddQueueEntry(&t), 0);
    // Two entries before it: the case is built for index 2, which the sort confirms.
    EXPECT_EQ(builtCases, (std::vector<std::pair<int16_t, int16_t>>{{4, 2}}));
    EXPECT_EQ(toldCases, (std::vector<std::tuple<int16_t, int32_t, int16_t>>{{4, 2, -1}}));
    EXPECT_EQ(alarmRecomputed, 1);
    EXPECT_EQ(QSTUFF_Queue[2].WhoKnew[0], 1);
    EXPECT_EQ(QSTUFF_Queue[2].WhoKnew[2], 3);

    // An earlier traitor entry already carried out: built at index 3, sorted to
    // the head; only the pending one is told, now at index 3.
    toldCases.clear();
    TQueueRec done = Entry(ET_VV_ACTION, 2, 5, 7, 60);
    done.VVCaseId = 5;
    done.RecordStatus = RS_OCCURRED;
    ASSERT_EQ(AddQueueEntry(&done), 0);
    EXPECT_EQ(builtCases.back(), (std::pair<int16_t, int16_t>{5, 3}));
    EXPECT_EQ(toldCases, (std::vector<std::tuple<int16_t, int32_t, int16_t>>{{4, 3, -1}}));
    EXPECT_EQ(alarmRecomputed, 2);
}

// The first entry in queue order that matches every key given wins; 0 and
// -99 match any time, -99 any other key, and the parent is a key too.
TEST_F(Queue, FindMatchesEveryKeyGivenIncludingTheParent)
{
    TQueueRec a = Entry(ET_COUNTRY_ACTION, 5, 1, 2, 3600);
    a.Parent = 10;
    TQueueRec b = Entry(ET_COUNTRY_ACTION, 5, 1, 2, 7200);
    b.Parent = 11;
    ASSERT_EQ(AddQueueEntry(&a), 0);
    ASSERT_EQ(AddQueueEntry(&b), 0);
    const int64_t tb = (int64_t)b.timevalue;
    const struct {
        const char* what;
        int64_t time;
        int32_t parent;
        int16_t found;
    } cases[] = {
        {"any time, parent 10", 0, 10, 0},
        {"any time, parent 11: the later one", 0, 11, 1},
        {"-99 time, parent 11", -99, 11, 1},
        {"any parent: the first", 0, -99, 0},
        {"the later time", tb, -99, 1},
        {"the later time with the first's parent", tb, 10, -1},
        {"no such parent", 0, 12, -1},
    };
    for (const auto& c : cases)
        EXPECT_EQ(FindQueueEntry(c.time, ET_COUNTRY_ACTION, 5, 1, 2, c.parent), c.found) << c.what;
}

// A leadership hit too big to take at once waits for its time and is then
// taken on the live LER: 0.5 x (-50 + 100) / 100 = 0.25, 0.5 x 1.2 = 0.6.
TEST_F(Executor, ALeadershipHitThatWaitedIsTakenWhenDue)
{
    const struct {
        int16_t percent;
        double after;
    } cases[] = {{-50, 0.25}, {20, 0.6}};
    for (const auto& c : cases) {
        CUR_USSummary->LER = 0.5;
        TQueueRec q = Entry(ET_LEADERSHIP_HIT, c.percent, 0, US_COUNTRY, 0);
        ASSERT_EQ(AddQueueEntry(&q), 0) << c.percent;
        EXPECT_DOUBLE_EQ(CUR_USSummary->LER, 0.5) << c.percent; // not yet
        Pump();
        EXPECT_NEAR(CUR_USSummary->LER, c.after, 1e-12) << c.percent;
        EXPECT_NEAR(Country(US_COUNTRY).LER, c.after, 1e-12) << c.percent;
    }
}
