// The Event Vortex's list: which queue entries and history records of the
// shown country or region it takes, how they fall into the five slots of a
// day, a week and four weeks, browsing the second slot, and the captions.
#include <string>
#include <vector>

#include "sectors/vortex_fixture.h"

namespace {

class VortexList : public VortexTest {
protected:
    void SetUp() override
    {
        VortexTest::SetUp();
        GameState.CurrentCountry = 20;
        GameState.CurrentRegion = 20 % NUM_REGIONS;
    }

    static THistoryRec H(uint32_t at, int16_t type, int16_t code, int16_t by, int16_t to, int16_t caseId = -1,
                         int32_t id = 0, int32_t parent = -1)
    {
        THistoryRec h{};
        h.Time = int32_t(DAY0 + at - uint32_t(GAME_EPOCH));
        h.EventType = type;
        h.EventCode = code;
        h.CausedBy = by;
        h.HappenedTo = to;
        h.ResultCode = 1;
        h.EventId = id;
        h.Parent = parent;
        h.VVCaseId = caseId;
        return h;
    }
    // EVENT.RUN in the order the records were appended.
    static void History(const std::vector<THistoryRec>& records)
    {
        std::vector<uint8_t> bytes(records.size() * HISTORY_REC_BYTES);
        for (size_t i = 0; i < records.size(); ++i) EncodeHistoryRec(&records[i], &bytes[i * HISTORY_REC_BYTES]);
        WriteBytes(DATA_FileNames[EVENT_FILE], bytes);
    }
    static std::vector<int> Counts()
    {
        std::vector<int> c;
        for (int i = 0; i < VORTEX_SLOTS; ++i) c.push_back(VORTEX_Slots[i].EventCount);
        return c;
    }
    static int Listed()
    {
        int n = 0;
        for (TVortexTimeNode* t = VORTEX_FirstTimeNode; t; t = t->Next) n += t->EventCount;
        return n;
    }
};

TEST_F(VortexList, SlotsOfADayAWeekAndFourWeeks)
{
    // Country 20 acts against 30 at these times from midnight of the first day.
    std::vector<TQueueRec> q;
    for (uint32_t at : {0u, 1u, DAY, DAY + 1, 3 * DAY, 5 * DAY, 8 * DAY, 30 * DAY})
        q.push_back(Q(at, ET_COUNTRY_ACTION, ACT_CONDEMNATION, 20, 30));
    Queue(q);
    History({H(5 * DAY, ET_COUNTRY_ACTION, ACT_INVESTMENT, 30, 20)});
    struct {
        int32_t scale;
        std::vector<int> counts;
        int listed;
    } table[] = {
        // A day: the entry at the origin is in no slot; at origin + 5 days
        // the history record is listed, the queue entry is not.
        {0, {2, 1, 1, 0, 1}, 6},
        // A week: both at day 5 share one node of the first slot.
        {1, {6, 1, 0, 0, 1}, 9},
        // Four weeks.
        {2, {7, 1, 0, 0, 0}, 9},
    };
    for (auto& t : table) {
        VORTEX_TimeScale = t.scale;
        PlotEvents();
        EXPECT_EQ(Counts(), t.counts) << "scale " << t.scale;
        EXPECT_EQ(Listed(), t.listed) << "scale " << t.scale;
    }
    // The history record joined the queue entry's node ahead of it, and the
    // node's events were numbered again from 0.
    VORTEX_TimeScale = 1;
    PlotEvents();
    TVortexTimeNode* n = VORTEX_FirstTimeNode;
    while (n && n->Time != DAY0 + 5 * DAY) n = n->Next;
    ASSERT_NE(n, nullptr);
    ASSERT_EQ(n->EventCount, 2);
    EXPECT_EQ(n->FirstEvent->Pending, 0);
    EXPECT_EQ(n->FirstEvent->Number, 0);
    EXPECT_EQ(n->LastEvent->Pending, 1);
    EXPECT_EQ(n->LastEvent->Number, 1);
}

TEST_F(VortexList, WhatTheCountryAndTheRegionViewsList)
{
    const int16_t X = 20, R = 20 % NUM_REGIONS, member = 20 + NUM_REGIONS, other = 21;
    struct Row {
        TQueueRec q;
        bool country, region, us;
    };
    // Listed in country mode for country 20, in region mode for its region,
    // and with the U.S. shown.
    const Row rows[] = {
        {Q(DAY, ET_COUNTRY_ACTION, 6, other, X), true, true, false},
        {Q(DAY, ET_PLAYER_ACTION, 6, US_COUNTRY, X), true, true, true},
        {Q(DAY, ET_COUNTRY_ACTION, 6, member, other), false, true, false},
        {Q(DAY, ET_COUNTRY_ACTION, 6, other, US_COUNTRY, RS_PENDING, 4), false, false, false}, // traitor-linked
        {Q(DAY, ET_COUNTRY_ACTION, 6, other, X, RS_DECOY), true, true, false},
        {Q(DAY, ET_COUNTRY_ACTION, 6, other, X, RS_OCCURRED), false, false, false},
        {Q(DAY, ET_COUNTRY_ACTION, 6, other, X, RS_ABORTED), false, false, false},
        {Q(DAY, ET_SOCIAL_ACTION, 3, X, X), true, true, false},
        {Q(DAY, ET_SOCIAL_ACTION, 3, other, X), false, false, false}, // by the acting country only
        {Q(DAY, ET_VV_ACTION, 0, other, X), true, true, false},
        {Q(DAY, ET_VV_ACTION, 2, other, X), false, false, false},
        {Q(DAY, ET_VV_ACTION, 4, other, X), false, false, false},
        {Q(DAY, ET_VV_ACTION, 1, other, US_COUNTRY), false, false, false},
        {Q(DAY, ET_NATURAL_DISASTER, 1, X, X), false, false, false},
        {Q(DAY, ET_POPULARITY_HIT, -3, -28, X), false, false, false},
        {Q(DAY, ET_WARNING, 2, X, other), false, false, false},
    };
    for (const Row& r : rows) {
        Queue({r.q});
        VORTEX_ShowCountry = 1;
        GameState.CurrentCountry = X;
        PlotEvents();
        EXPECT_EQ(Listed(), r.country ? 1 : 0) << "type " << r.q.EventType << " code " << r.q.eventcode;
        VORTEX_ShowCountry = 0;
        GameState.CurrentRegion = R;
        PlotEvents();
        EXPECT_EQ(Listed(), r.region ? 1 : 0) << "region, type " << r.q.EventType;
        VORTEX_ShowCountry = 1;
        GameState.CurrentCountry = US_COUNTRY;
        PlotEvents();
        EXPECT_EQ(Listed(), r.us ? 1 : 0) << "U.S., type " << r.q.EventType;
    }
    // Decoys are listed only while the developer's switch shows them.
    Queue({Q(DAY, ET_COUNTRY_ACTION, 6, other, X, RS_DECOY)});
    GameState.CurrentCountry = X;
    VORTEX_ShowDecoys = 0;
    PlotEvents();
    EXPECT_EQ(Listed(), 0);

    // History: threats are listed, scandals always, advisor assassinations
    // only with the U.S. shown, traitor-linked actions never with it.
    Queue({});
    History({H(DAY, ET_THREAT, 2, other, X), H(DAY, ET_SCANDAL, 0, 1, 0), H(DAY, ET_ADVISOR_ASSASSINATION, 0, 0, 2),
             H(DAY, ET_PLAYER_ACTION, 13, US_COUNTRY, X, 7), H(DAY, ET_POPULARITY_HIT, 2, 0, 0)});
    VORTEX_ShowDecoys = 1;
    GameState.CurrentCountry = X;
    PlotEvents();
    EXPECT_EQ(Listed(), 3); // threat, scandal, the linked action
    GameState.CurrentCountry = US_COUNTRY;
    PlotEvents();
    EXPECT_EQ(Listed(), 2); // scandal, assassination
}

TEST_F(VortexList, EmptyQueueAndMissingOrShortHistory)
{
    Queue({});
    PlotEvents(); // no EVENT.RUN at all
    EXPECT_EQ(VORTEX_FirstTimeNode, nullptr);
    EXPECT_EQ(Counts(), (std::vector<int>{0, 0, 0, 0, 0}));
    WriteBytes(DATA_FileNames[EVENT_FILE], {1, 2, 3}); // shorter than a record
    PlotEvents();
    EXPECT_EQ(VORTEX_FirstTimeNode, nullptr);
    // With the queue empty, the history is still listed.
    History({H(2 * DAY, ET_COUNTRY_ACTION, 6, 30, 20)});
    PlotEvents();
    EXPECT_EQ(Counts(), (std::vector<int>{1, 0, 0, 0, 0}));
}

TEST_F(VortexList, HistoryLaterThanADuePendingEntryKeepsTheTimesInOrder)
{
    // An entry fell due on day 2 but has not run yet; the history already
    // holds day 3. Every event stays in its own day's slot.
    Queue({Q(2 * DAY, ET_COUNTRY_ACTION, 6, 20, 30)});
    History({H(DAY, ET_COUNTRY_ACTION, 7, 20, 30), H(3 * DAY, ET_COUNTRY_ACTION, 8, 20, 30)});
    VORTEX_TimeScale = 0;
    PlotEvents();
    EXPECT_EQ(Counts(), (std::vector<int>{1, 1, 1, 0, 0}));
    for (TVortexTimeNode* n = VORTEX_FirstTimeNode; n && n->Next; n = n->Next) EXPECT_LT(n->Time, n->Next->Time);
    EXPECT_EQ(QueueCopy(VORTEX_Slots[1].CurEvent)->eventcode, 6);
}

TEST_F(VortexList, HistoryLaterThanTheWindowIsPassedOverAndTheReadingGoesOn)
{
    // A week's window from day 7: it holds the times after day 7 up to day 42.
    VORTEX_OriginTime = DAY0 + 7 * DAY;
    const int16_t member = 20 + NUM_REGIONS;
    // EVENT.RUN oldest first; it is read from its end.
    History({H(DAY, ET_COUNTRY_ACTION, 6, 20, 30), H(9 * DAY, ET_COUNTRY_ACTION, 6, 20, 30),
             H(16 * DAY, ET_COUNTRY_ACTION, 6, member, 30), H(42 * DAY + 1, ET_COUNTRY_ACTION, 6, 20, 30),
             H(60 * DAY, ET_COUNTRY_ACTION, 6, member, 20)});
    Queue({});
    PlotEvents(); // country 20
    EXPECT_EQ(Counts(), (std::vector<int>{1, 0, 0, 0, 0}));
    EXPECT_EQ(Listed(), 1);
    VORTEX_ShowCountry = 0; // its region
    PlotEvents();
    EXPECT_EQ(Counts(), (std::vector<int>{1, 1, 0, 0, 0}));
    EXPECT_EQ(Listed(), 2);

    // The first record older than the window ends the reading: what stands
    // before it in the file is not read.
    VORTEX_ShowCountry = 1;
    History({H(10 * DAY, ET_COUNTRY_ACTION, 6, 20, 30), H(DAY, ET_COUNTRY_ACTION, 6, 20, 30),
             H(12 * DAY, ET_COUNTRY_ACTION, 7, 20, 30)});
    PlotEvents();
    EXPECT_EQ(Counts(), (std::vector<int>{1, 0, 0, 0, 0}));
    ASSERT_NE(VORTEX_FirstTimeNode, nullptr);
    EXPECT_EQ(VORTEX_FirstTimeNode->Time, DAY0 + 12 * DAY);
}

TEST_F(VortexList, BrowsingTheSecondSlotWrapsAtItsEdges)
{
    // Day scale: slot 1 is day 2; two entries at 10:00 and one at 20:00.
    Queue({Q(DAY + 36000, ET_COUNTRY_ACTION, 1, 20, 30), Q(DAY + 36000, ET_COUNTRY_ACTION, 2, 20, 30),
           Q(DAY + 72000, ET_COUNTRY_ACTION, 3, 20, 30), Q(3 * DAY, ET_COUNTRY_ACTION, 4, 20, 30)});
    VORTEX_TimeScale = 0;
    PlotEvents();
    TVortexSlot& s = VORTEX_Slots[1];
    ASSERT_EQ(s.EventCount, 3);
    auto code = [&] { return int(QueueCopy(s.CurEvent)->eventcode); };
    std::vector<std::pair<int, int>> seen = {{code(), int(s.Position)}};
    for (int i = 0; i < 3; ++i) {
        VortexScreen_NEXTEVENT(nullptr);
        seen.push_back({code(), int(s.Position)});
    }
    // Forward across the two times, then back to the first.
    EXPECT_EQ(seen, (std::vector<std::pair<int, int>>{{1, 1}, {2, 2}, {3, 3}, {1, 1}}));
    // Back from the first wraps to the last of the slot, never into slot 2.
    VortexScreen_PREVEVENT(nullptr);
    EXPECT_EQ(code(), 3);
    EXPECT_EQ(s.Position, 3);
    VortexScreen_PREVEVENT(nullptr);
    EXPECT_EQ(code(), 2);
    EXPECT_EQ(s.Position, 2);
    EXPECT_EQ(SelectedVortexEvent(), s.CurEvent);

    // One event: Position stays 1 both ways. An empty slot ignores both.
    Queue({Q(DAY + 10, ET_COUNTRY_ACTION, 5, 20, 30)});
    PlotEvents();
    VortexScreen_NEXTEVENT(nullptr);
    VortexScreen_PREVEVENT(nullptr);
    EXPECT_EQ(s.Position, 1);
    EXPECT_EQ(QueueCopy(s.CurEvent)->eventcode, 5);
    Queue({});
    PlotEvents();
    VortexScreen_NEXTEVENT(nullptr);
    EXPECT_EQ(s.CurEvent, nullptr);
    EXPECT_EQ(SelectedVortexEvent(), nullptr);
}

TEST_F(VortexList, MoveAndScaleButtonsReplotFromTheirOrigin)
{
    Queue({Q(9 * DAY - 3600, ET_COUNTRY_ACTION, 6, 20, 30)});
    VORTEX_TimeScale = 0;
    PlotEvents();
    EXPECT_EQ(Counts(), (std::vector<int>{0, 0, 0, 0, 0}));
    VortexScreen_FORWARD(nullptr); // four days on: the last hours of day 9 in the fifth slot
    VortexScreen_FORWARD(nullptr);
    VortexScreen_FORWARD(nullptr);
    VortexScreen_FORWARD(nullptr);
    EXPECT_EQ(VORTEX_OriginTime, DAY0 + 4 * DAY);
    EXPECT_EQ(Counts(), (std::vector<int>{0, 0, 0, 0, 1}));
    VortexScreen_WEEK(nullptr); // the origin stays
    EXPECT_EQ(VORTEX_OriginTime, DAY0 + 4 * DAY);
    EXPECT_EQ(Counts(), (std::vector<int>{1, 0, 0, 0, 0}));
    VortexScreen_BACKWARD(nullptr); // a week back
    EXPECT_EQ(VORTEX_OriginTime, DAY0 + 4 * DAY - 7 * DAY);
    EXPECT_EQ(Counts(), (std::vector<int>{0, 1, 0, 0, 0}));
    VortexScreen_MONTH(nullptr);
    EXPECT_EQ(VORTEX_TimeScale, 2);
    EXPECT_EQ(Counts(), (std::vector<int>{1, 0, 0, 0, 0}));
}

TEST_F(VortexList, Captions)
{
    Queue({Q(DAY, ET_COUNTRY_ACTION, 6, 20, 30), Q(2 * DAY, ET_COUNTRY_ACTION, 6, 20, 30),
           Q(8 * DAY, ET_COUNTRY_ACTION, 6, 20, 30)});
    PlotEvents();
    char c[64];
    SlotCaption(0, c, sizeof c);
    EXPECT_STREQ(c, "Fri Jan 8 93     2 Events");
    SlotCaption(1, c, sizeof c);
    EXPECT_STREQ(c, "Fri Jan 15 93     1 of 1");
    SlotCaption(2, c, sizeof c);
    EXPECT_STREQ(c, "Fri Jan 22 93     No Events");
}

// Each caption stands on its bar (origins y 350, 274, 214, 171, 140 from
// the nearest, x 359 + 20): the browsed second bar's in colour 17, the
// others in 19. An empty queue says so at (320, 400) in colour 20.
TEST_F(VortexList, CaptionsOnTheirBarsAndTheEmptyQueueLine)
{
    auto count = [](int colour, int x1, int y1, int x2, int y2) {
        int n = 0;
        for (int y = y1; y < y2; ++y)
            for (int x = x1; x < x2; ++x) n += MW_ScreenPixels[size_t(y) * 640 + size_t(x)] == colour;
        return n;
    };
    const int barY[VORTEX_SLOTS] = {350, 274, 214, 171, 140};
    auto onBar = [&](int colour, int bar) { return count(colour, 379, barY[bar - 1], 639, barY[bar - 1] + 26); };
    auto emptyLine = [&] { return count(20, 320, 390, 500, 405); };
    MW_BackColor(0);
    MW_EraseRect(0, 0, MW_SCREEN_W, MW_SCREEN_H);
    Queue({Q(DAY, ET_COUNTRY_ACTION, 6, 20, 30)});
    PlotEvents();
    for (int bar = 1; bar <= VORTEX_SLOTS; ++bar) {
        EXPECT_GT(onBar(bar == 2 ? 17 : 19, bar), 20) << bar;
        EXPECT_EQ(onBar(bar == 2 ? 19 : 17, bar), 0) << bar;
    }
    EXPECT_EQ(emptyLine(), 0);
    Queue({});
    PlotEvents();
    EXPECT_GT(emptyLine(), 20);
}

TEST_F(VortexList, IconKindsByTypeAndCode)
{
    struct {
        int16_t type, code;
        int kind;
    } table[] = {{1, 0, 1},  {2, 6, 1},  {1, 7, 2},  {1, 11, 2}, {1, 12, 3}, {1, 16, 3}, {1, 17, 4},
                 {1, 21, 4}, {1, 22, 5}, {2, 24, 5}, {1, 25, 4}, {3, 5, 1},  {6, 2, 4},  {4, -3, 5},
                 {5, 0, 5},  {8, 1, 5},  {8, 0, 3},  {8, 3, 3},  {7, 1, 3},  {10, 0, 3}};
    for (auto& t : table) {
        TQueueRec q = Q(DAY, t.type, t.code, 20, 30);
        TVortexEventNode e{};
        e.Pending = 1;
        e.Record = &q;
        EXPECT_EQ(EventIconKind(&e), t.kind) << t.type << "/" << t.code;
    }
    EXPECT_EQ(EventIconKind(nullptr), 0);
}

TEST_F(VortexList, RegionMembersNamingNoCountryAreLeftOut)
{
    std::vector<TRegionBlock> blocks(NUM_REGIONS);
    for (TRegionBlock& b : blocks) b.Head[0] = REGION_BLOCK_HEAD;
    blocks[3].Members = {{3, 'C'}, {500, 'C'}, {-2, 'C'}, {20, 'M'}};
    std::vector<uint8_t> bytes = EncodeRegionMembers(blocks);
    std::free(WORLD_RegionMembers);
    WORLD_RegionMembers = static_cast<uint8_t*>(std::malloc(bytes.size()));
    std::memcpy(WORLD_RegionMembers, bytes.data(), bytes.size());
    WORLD_RegionMembersBytes = int32_t(bytes.size());
    int32_t list[NUM_COUNTRIES];
    ASSERT_EQ(GetRegionCountries(3, list), 2);
    EXPECT_EQ(list[0], 3);
    EXPECT_EQ(list[1], 20);
    EXPECT_EQ(IsInCountryList(list, 2, 20), 1);
    EXPECT_EQ(IsInCountryList(list, 2, 500), 0);
    EXPECT_EQ(GetRegionCountries(-1, list), 0);
    EXPECT_EQ(GetRegionCountries(NUM_REGIONS, list), 0);
}

TEST_F(VortexList, TheLiveEntryIsFoundAgainAfterTheQueueMoved)
{
    Queue({Q(DAY, ET_COUNTRY_ACTION, 6, 20, 30), Q(8 * DAY, ET_COUNTRY_ACTION, 9, 20, 31)});
    PlotEvents();
    TVortexEventNode* e = VORTEX_Slots[0].CurEvent;
    ASSERT_NE(e, nullptr);
    EXPECT_EQ(LiveQueueIndex(e), 0);
    // An earlier entry arrives: the same event is now second.
    Queue({Q(DAY - 5, ET_COUNTRY_ACTION, 2, 40, 41), Q(DAY, ET_COUNTRY_ACTION, 6, 20, 30),
           Q(8 * DAY, ET_COUNTRY_ACTION, 9, 20, 31)});
    EXPECT_EQ(LiveQueueIndex(e), 1);
    // Once it has run it is no longer in the queue.
    Queue({Q(8 * DAY, ET_COUNTRY_ACTION, 9, 20, 31)});
    EXPECT_EQ(LiveQueueIndex(e), -1);
}

} // namespace
