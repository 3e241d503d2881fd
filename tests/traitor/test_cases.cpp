// The traitor's cases: suspects, a case made when a traitor action is
// queued, cases closed and the list kept whole, and the clue drops queued
// for them.
#include "tests/seed_search.h"
#include "traitor_fixture.h"

#include <set>

namespace {
class Cases : public TraitorWorld {
protected:
    // Case 0: a traitor's espionage five hours on with four drops, one
    // interval an hour.
    static TVVEvent* HourlyCase()
    {
        VRELL_State.Active = 1;
        VRELL_State.CabPos = 0;
        TQueueRec q = Entry(ET_PLAYER_ACTION, ACT_ESPIONAGE, US_COUNTRY, 20, 5 * 3600u);
        q.VVCaseId = 4;
        EXPECT_EQ(AddQueueEntry(&q), 0);
        return FindVVEvent(0);
    }
};
} // namespace

namespace {
// The j-th post, counting from 0, that is not in used.
int NthFree(const std::set<int>& used, int j)
{
    for (int s = 0; s < CABINET_POSTS; s++)
        if (!used.count(s) && j-- == 0) return s;
    return -1;
}
} // namespace

// Without the traitor, row 0 is the post in charge of the action; the other
// two rows are the j-th free posts for j drawn from 0..4 and 0..3.
TEST_F(Cases, SuspectsOfAnActionStartWithThePostInCharge)
{
    struct Case {
        int16_t code;
        int post; // -1: a random post
    } cases[] = {{0, POST_STATE},      {6, POST_STATE},   {7, POST_ECONOMIC}, {10, POST_ECONOMIC},
                 {11, POST_CIA},       {15, POST_CIA},    {16, POST_DEFENSE}, {24, POST_DEFENSE},
                 {25, -1},             {-3, -1}};
    for (const Case& c : cases) {
        Crt_Srand(77);
        int16_t first = -1;
        if (c.post < 0) first = RandomRange(0, 5);
        const int16_t j1 = RandomRange(0, 4), j2 = RandomRange(0, 3);
        Crt_Srand(77);
        uint8_t out[3];
        EXPECT_EQ(PickSuspects(0, c.code, out), -1);
        const int row0 = c.post >= 0 ? c.post : first;
        EXPECT_EQ(out[0], row0) << c.code;
        std::set<int> used = {row0};
        const int row1 = NthFree(used, j1);
        used.insert(row1);
        EXPECT_EQ(out[1], row1) << c.code;
        EXPECT_EQ(out[2], NthFree(used, j2)) << c.code;
    }
}

TEST_F(Cases, TheTraitorIsOneOfHisCasesSuspects)
{
    VRELL_State.CabPos = 4;
    std::set<int16_t> rows;
    for (uint32_t seed = 1; seed < 40; seed++) {
        Crt_Srand(seed);
        uint8_t out[3];
        const int16_t row = PickSuspects(1, ACT_ESPIONAGE, out);
        ASSERT_GE(row, 0);
        ASSERT_LE(row, 2);
        rows.insert(row);
        EXPECT_EQ(out[row], 4);
        EXPECT_EQ(std::set<int>({out[0], out[1], out[2]}).size(), 3u);
    }
    EXPECT_EQ(rows.size(), 3u) << "every row takes the traitor sometimes";
}

// A traitor action entering the queue brings its drop count in VVCaseId and
// takes the new case's id back.
TEST_F(Cases, ATraitorActionQueuedMakesItsCase)
{
    struct Case {
        int16_t phase;
        int drops;
        const char* states; // K known, U unknown
    } cases[] = {{1, 4, "KKU"}, {2, 3, "KUU"}, {3, 0, "UUU"}};
    for (const Case& c : cases) {
        ResetVrellState();
        QSTUFF_QueueCount = 0;
        SortQueue();
        VRELL_State.Active = 1;
        VRELL_State.CabPos = 2;
        VRELL_State.Phase = c.phase;
        VRELL_State.ClueBudget = 100;
        VRELL_State.NextCaseId = 7;
        ADV_Cabinet[2]->NumRoomClues = 3;
        TQueueRec q = Entry(ET_PLAYER_ACTION, ACT_ASSASSINATE_LEADER, US_COUNTRY, 12, 5 * 86400u);
        q.VVCaseId = int16_t(c.drops);
        ASSERT_EQ(AddQueueEntry(&q), 0);
        const TVVEvent* e = FindVVEvent(7);
        ASSERT_NE(e, nullptr) << c.phase;
        EXPECT_EQ(QSTUFF_Queue[0].VVCaseId, 7);
        EXPECT_EQ(VRELL_State.NextCaseId, 8);
        EXPECT_EQ(e->Status, VVEVENT_PENDING);
        EXPECT_EQ(e->EventTime, Now() + 5 * 86400u);
        EXPECT_EQ(e->ClueInterval, 5u * 86400u / uint32_t(c.drops + 1));
        EXPECT_EQ(e->NextDropTime, c.drops ? Now() + e->ClueInterval : 0u) << c.phase;
        EXPECT_EQ(e->Drops, c.drops);
        EXPECT_EQ(e->DropsLeft, c.drops);
        EXPECT_EQ(e->UsedStats, 4u);
        EXPECT_EQ(e->CurSuspect, VVEVENT_NO_SUSPECT);
        EXPECT_EQ(e->EventRef, 0);
        bool traitorThere = false;
        for (int i = 0; i < 3; i++) {
            const TVVSuspect& s = e->Suspects[i];
            EXPECT_EQ(QSTUFF_Queue[0].WhoKnew[i], s.Advisor);
            EXPECT_EQ(s.State, c.states[i] == 'K' ? SUSPECT_KNOWN : SUSPECT_UNKNOWN) << c.phase << " row " << i;
            EXPECT_EQ(s.CluesLeft, 100);
            traitorThere |= s.Advisor == 2;
            if (s.Advisor == 2) {
                const uint8_t weights[11] = {0, 0, 0, 40, 255, 255, 255, 255, 255, 255, 255};
                EXPECT_EQ(0, std::memcmp(s.ClueWeights, weights, 11));
            }
        }
        EXPECT_TRUE(traitorThere);
    }
    // An entry without the traitor's mark is no case.
    TQueueRec plain = Entry(ET_PLAYER_ACTION, ACT_ESPIONAGE, US_COUNTRY, 12);
    ASSERT_EQ(AddQueueEntry(&plain), 0);
    EXPECT_EQ(CaseCount(), 1);
}

TEST_F(Cases, ClosingACaseKeepsTheListWhole)
{
    VRELL_State.Active = 1;
    VRELL_State.CabPos = 0;
    for (int i = 0; i < 4; i++) {
        TQueueRec q = Entry(ET_PLAYER_ACTION, ACT_ESPIONAGE, US_COUNTRY, 20 + i, 86400u * (i + 1));
        q.VVCaseId = 0;
        ASSERT_EQ(AddQueueEntry(&q), 0);
    }
    auto ids = [] {
        std::vector<int> v;
        for (const TVVEvent* e = VRELL_CaseListHead; e; e = e->Next) {
            if (e->Next) {
                EXPECT_EQ(e->Next->Prev, e);
            }
            v.push_back(e->CaseId);
        }
        return v;
    };
    UpdateVVEvent(1, -1, VVEVENT_CLOSED); // a middle one
    EXPECT_EQ(ids(), (std::vector<int>{0, 2, 3}));
    UpdateVVEvent(3, -1, VVEVENT_CLOSED); // the tail
    EXPECT_EQ(VRELL_CaseListTail->CaseId, 2);
    UpdateVVEvent(0, -1, VVEVENT_CLOSED); // the head
    EXPECT_EQ(VRELL_CaseListHead->CaseId, 2);
    UpdateVVEvent(2, 55, VVEVENT_HAPPENED);
    EXPECT_EQ(FindVVEvent(2)->EventRef, 55);
    EXPECT_EQ(FindVVEvent(2)->Status, VVEVENT_HAPPENED);
    UpdateVVEvent(2, -1, VVEVENT_CLOSED); // the only one
    EXPECT_EQ(VRELL_CaseListHead, nullptr);
    EXPECT_EQ(VRELL_CaseListTail, nullptr);
    EXPECT_EQ(VRELL_State.ClosedCases, 4);
    EXPECT_EQ(VRELL_State.NextCaseId, 4);
    EXPECT_EQ(GetVVEventStatus(2), 255);
    // A case that is gone (the queue may still name one that the traitor
    // game closed): nothing is updated, closed or counted.
    UpdateVVEvent(2, 1, VVEVENT_HAPPENED);
    UpdateVVEvent(2, -1, VVEVENT_CLOSED);
    EXPECT_EQ(VRELL_CaseListHead, nullptr);
    EXPECT_EQ(VRELL_CaseListTail, nullptr);
    EXPECT_EQ(VRELL_State.ClosedCases, 4);
}

// A case number is 16 bits in the record and in the queue's link: case
// 65537 is case 1 there, while the count of cases goes on.
TEST_F(Cases, ACaseNumberAbove65535WrapsInTheRecordAndTheLink)
{
    VRELL_State.Active = 1;
    VRELL_State.CabPos = 0;
    VRELL_State.NextCaseId = 65537;
    VRELL_State.ClosedCases = 65537;
    TQueueRec q = Entry(ET_PLAYER_ACTION, ACT_ESPIONAGE, US_COUNTRY, 20, 86400u);
    q.VVCaseId = 2;
    ASSERT_EQ(AddQueueEntry(&q), 0);
    EXPECT_EQ(VRELL_State.NextCaseId, 65538);
    ASSERT_NE(VRELL_CaseListHead, nullptr);
    EXPECT_EQ(VRELL_CaseListHead->CaseId, 1);
    EXPECT_EQ(QSTUFF_Queue[0].VVCaseId, 1);
    EXPECT_EQ(FindVVEvent(1), VRELL_CaseListHead);
    EXPECT_EQ(FindQueueEntryOfVVEvent(1), 0);
}

// Each country clue falls one interval after the last, give or take a
// jitter of up to 4 intervals / drops (a 16-bit figure, held at its top).
TEST_F(Cases, CountryCluesFollowOneIntervalApart)
{
    TVVEvent* e = HourlyCase();
    ASSERT_NE(e, nullptr);
    ASSERT_EQ(e->ClueInterval, 3600u);
    const uint32_t first = e->NextDropTime;
    ScheduleClueDrop(0, CLUE_COUNTRY);
    std::vector<TQueueRec> drops = Pending(ET_CLUE_DROP);
    ASSERT_EQ(drops.size(), 1u);
    const int64_t jitter = int64_t(drops[0].timevalue) - first;
    EXPECT_LE(std::abs(jitter), 4 * 3600 / 4);
    EXPECT_EQ(e->NextDropTime, uint32_t(first + jitter + 3600));
    EXPECT_EQ(drops[0].eventcode, CLUE_COUNTRY);
    EXPECT_EQ(drops[0].Parent, 0);
    EXPECT_EQ(drops[0].VictimCountry, -1);
    EXPECT_EQ(drops[0].HoldAmount, 1);
    EXPECT_EQ(drops[0].VVCaseId, -1);

    // A week-long case with one drop: the bound 4 x 302400 would wrap in 16 bits.
    TQueueRec w = Entry(ET_PLAYER_ACTION, ACT_ESPIONAGE, US_COUNTRY, 21, 7 * 86400u);
    w.VVCaseId = 1;
    ASSERT_EQ(AddQueueEntry(&w), 0);
    TVVEvent* long1 = FindVVEvent(1);
    for (int i = 0; i < 20; i++) {
        const uint32_t next = long1->NextDropTime;
        long1->DropsLeft = 1;
        ScheduleClueDrop(1, CLUE_COUNTRY);
        const int64_t j = int64_t(long1->NextDropTime) - next - long1->ClueInterval;
        EXPECT_LE(std::abs(j), 32767);
    }

    // Nothing is due once no drops are left, nor for a case of none.
    const size_t before = Pending(ET_CLUE_DROP).size();
    e->DropsLeft = 0;
    ScheduleClueDrop(0, CLUE_COUNTRY);
    EXPECT_EQ(Pending(ET_CLUE_DROP).size(), before);
}

// Two days before the clock's top (4294794493 s since 1970) a traitor's
// action five days on is held at the queue's last time, 4294967294, 172801 s
// ahead; its case of one drop has an interval of 172801 / 2 = 86400 s and
// its first drop a day on. A late jitter of j s puts the drop at now +
// 86400 + j and the one after it another interval on, j - 1 s past the last
// time: it is held there instead of wrapping to 1970, and so is a drop
// worked out from it.
TEST_F(Cases, NearTheClocksTopTheClueDropsAreHeldAtTheQueuesLastTime)
{
    const uint32_t last = 4294967294u;
    GameState.GameSeconds = GAME_CLOCK_TOP - 2 * 86400;
    const uint32_t now = Now();
    VRELL_State.Active = 1;
    VRELL_State.CabPos = 0;
    TQueueRec q = Entry(ET_PLAYER_ACTION, ACT_ESPIONAGE, US_COUNTRY, 20, 0);
    q.timevalue = last;
    q.VVCaseId = 1;
    ASSERT_EQ(AddQueueEntry(&q), 0);
    TVVEvent* e = FindVVEvent(0);
    ASSERT_NE(e, nullptr);
    EXPECT_EQ(e->EventTime, last);
    EXPECT_EQ(e->ClueInterval, 86400u);
    EXPECT_EQ(e->NextDropTime, now + 86400);
    // A seed whose draws are late (r at most 50) by at least 2 s.
    int16_t j = 0;
    seedsearch::SeedWhere("a draw of 1..100 up to 50 and a jitter of 2 s or more", [&] {
        const int16_t r = RandomRange(1, 100);
        j = RandomRange(0, 32767);
        return r <= 50 && j >= 2;
    });
    ScheduleClueDrop(0, CLUE_COUNTRY);
    std::vector<TQueueRec> drops = Pending(ET_CLUE_DROP);
    ASSERT_EQ(drops.size(), 1u);
    EXPECT_EQ(drops[0].timevalue, now + 86400 + uint32_t(j));
    EXPECT_EQ(e->NextDropTime, last);
    ScheduleClueDrop(0, CLUE_COUNTRY);
    drops = Pending(ET_CLUE_DROP);
    ASSERT_EQ(drops.size(), 2u);
    for (const TQueueRec& d : drops) {
        EXPECT_GE(d.timevalue, now);
        EXPECT_LE(d.timevalue, last);
    }
    EXPECT_EQ(e->NextDropTime, last);
}

TEST_F(Cases, ASuspectClueFallsHalfAnIntervalAheadOnceAtATime)
{
    TVVEvent* e = HourlyCase();
    ASSERT_NE(e, nullptr);
    e->CurSuspect = 1;
    e->NextDropTime = 0;
    ScheduleClueDrop(0, CLUE_SUSPECT);
    ScheduleClueDrop(0, CLUE_SUSPECT); // one is pending already
    std::vector<TQueueRec> drops = Pending(ET_CLUE_DROP, CLUE_SUSPECT);
    ASSERT_EQ(drops.size(), 1u);
    EXPECT_EQ(drops[0].timevalue, Now() + 1800);
    EXPECT_EQ(drops[0].VictimCountry, 1);
    EXPECT_EQ(e->NextDropTime, Now() + 1800);
    CancelClueDrop(e);
    EXPECT_EQ(e->NextDropTime, 0u);
    EXPECT_TRUE(Pending(ET_CLUE_DROP, CLUE_SUSPECT).empty());
}

// A country clue's jitter comes from two draws: r = RandomRange(1, 100), then
// j = RandomRange(0, 4 x interval / drops) (here 4 x 3600 / 4 = 3600); the
// drop comes j late when r is at most 50, else j early. The seeds include
// one whose r is exactly 50.
TEST_F(Cases, ACountryClueIsJitteredByTwoDraws)
{
    TVVEvent* e = HourlyCase();
    ASSERT_NE(e, nullptr);
    ASSERT_EQ(e->ClueInterval, 3600u);
    const uint32_t first = e->NextDropTime;
    const std::vector<uint32_t> seeds = {1, 2, 3, 4, 5, 6, 7, 8, SeedDrawing(1, 100, 50)};
    int late = 0, early = 0;
    for (uint32_t seed : seeds) {
        Crt_Srand(seed);
        const int16_t r = RandomRange(1, 100);
        const int16_t j = RandomRange(0, 3600);
        const int64_t want = r <= 50 ? j : -j;
        (want > 0 ? late : early)++;
        e->NextDropTime = first;
        e->DropsLeft = 4;
        Crt_Srand(seed);
        ScheduleClueDrop(0, CLUE_COUNTRY);
        EXPECT_EQ(int64_t(e->NextDropTime) - 3600 - first, want) << "seed " << seed << ", r " << r;
    }
    EXPECT_GT(late, 0);
    EXPECT_GT(early, 0);
}
