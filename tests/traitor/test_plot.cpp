// The traitor's plot, played through the real queue executor on the small
// world: the phase's region and list, the chains of actions, seeds, stops
// reported by crisis options, the phase change and the final nuclear
// sequence.
#include "seed_drawing.h"
#include "traitor_fixture.h"

#include <set>

#include "platform/framebuf.h"
#include "platform/mw.h"
#include "shell/screenmedia.h"
#include "sim/CRISIS.h"

namespace {
class Plot : public TraitorWorld {
protected:
    void SetUp() override
    {
        TraitorWorld::SetUp();
        // Region r holds countries of Total Influence r + 1: ranked smallest
        // first they come in region order. Within a region the LER falls
        // with the country's number, so the list runs from the highest number.
        for (int r = 0; r < NUM_REGIONS; r++) SetRegionInfluence(r, r + 1);
        for (int c = 0; c < NUM_COUNTRIES; c++) SetLER(c, 0.9 - (c % 10) * 0.05);
        SetLER(US_COUNTRY, 0.5);
        VRELL_State.Active = 1;
        VRELL_State.CabPos = 2;
    }
    static std::vector<int16_t> List(const int16_t* l, int16_t n) { return std::vector<int16_t>(l, l + n); }
    static TQueueRec* Find(int type, int code, int victim)
    {
        for (int i = 0; i < QSTUFF_QueueCount; i++) {
            TQueueRec& q = QSTUFF_Queue[i];
            if (q.RecordStatus == RS_PENDING && q.EventType == type && q.eventcode == code && q.VictimCountry == victim)
                return &q;
        }
        return nullptr;
    }
    // A crisis option that stopped the entry, as the crisis code reports it.
    static void Stop(TQueueRec* q)
    {
        ASSERT_NE(q, nullptr);
        FindVVEvent(q->VVCaseId)->Stopped = 1;
        AdvanceVrellPlot(q, 1);
    }
    static uint8_t AssassinationState(int16_t c)
    {
        const TVrellState& s = VRELL_State;
        return s.AssassinationState[ListPosition(s.AssassinationList, s.NumCountries_AssassinationRegion, c)];
    }
};
} // namespace

TEST_F(Plot, PhaseOneTakesAWeakRegionAndListsItByLeadership)
{
    GameState.GameSeconds = 5000;
    for (uint32_t seed : {1u, 2u, 3u, 4u, 5u, 6u}) {
        Crt_Srand(seed);
        InitPhase1();
        const TVrellState& s = VRELL_State;
        // Ranks 0..9 of the smallest are regions 0..9; region 0 is never taken.
        EXPECT_GE(s.AssassinationRegion, 1);
        EXPECT_LE(s.AssassinationRegion, 9);
        const int16_t base = int16_t(s.AssassinationRegion * 10);
        std::vector<int16_t> want;
        for (int i = 9; i >= 0; i--) want.push_back(int16_t(base + i));
        EXPECT_EQ(List(s.AssassinationList, s.NumCountries_AssassinationRegion), want);
        EXPECT_EQ(s.AssassinationCountry, base + 9);
    }
    const TVrellState& s = VRELL_State;
    EXPECT_EQ(s.PhaseStart, GAME_EPOCH + 5000);
    EXPECT_EQ(s.DropsPerEvent, 4);
    EXPECT_EQ(s.EventLimit, 4);
    EXPECT_EQ(s.SeedLead[0], 10);
    EXPECT_EQ(s.ClueBudget, 100);
    EXPECT_EQ(VRELL_CancelWholeGame, 0);
}

// Level one from the start: the alarm five days on, then espionage and
// assassination country by country, each next country seeded ten traitor
// days after an espionage, until the list is done and phase 2 begins.
TEST_F(Plot, ALevelOneGameRunsThroughItsListIntoPhaseTwo)
{
    VRELL_State.CabPos = -1;
    StartVrellGame();
    const TVrellState& s = VRELL_State;
    ASSERT_GE(s.CabPos, 0);
    EXPECT_EQ(VRELL_IntroPending, 1);
    const uint32_t t0 = Now();
    std::vector<TQueueRec> alarm = Pending(ET_VV_TIMER, VVT_ALARM);
    ASSERT_EQ(alarm.size(), 1u);
    EXPECT_EQ(alarm[0].timevalue, t0 + 5 * 86400u);
    EXPECT_EQ(alarm[0].VVCaseId, -1);

    RunUntil(t0 + 5 * 86400u);
    EXPECT_EQ(traitortest::g_cinematics, std::vector<std::string>{"tracer"});
    EXPECT_EQ(s.AlarmRaised, 1);
    EXPECT_EQ(VRELL_AlarmShown, 1);
    const int16_t first = s.AssassinationList[0], second = s.AssassinationList[1];
    TQueueRec* esp = Find(ET_PLAYER_ACTION, ACT_ESPIONAGE, first);
    ASSERT_NE(esp, nullptr);
    EXPECT_EQ(esp->timevalue, t0 + 9 * 86400u); // row 0[0]: 4 traitor days
    EXPECT_EQ(esp->Parent, -1);
    EXPECT_EQ(esp->ActingCountry, US_COUNTRY);
    EXPECT_EQ(esp->VVCaseId, 0);
    EXPECT_EQ(s.AlarmDeadline, int32_t(esp->timevalue));
    EXPECT_EQ(AssassinationState(first), TARGET_SCHEDULED);
    // The alarm's extra clue for case 0, three hours on, and the case's first drop.
    std::vector<TQueueRec> drops = Pending(ET_CLUE_DROP, CLUE_COUNTRY);
    ASSERT_EQ(drops.size(), 2u);
    for (const TQueueRec& d : drops) {
        EXPECT_EQ(d.Parent, 0);
        if (d.HoldAmount == 0) {
            EXPECT_EQ(d.timevalue, t0 + 5 * 86400u + 10800u);
        }
    }
    EXPECT_NE(drops[0].HoldAmount, drops[1].HoldAmount);
    EXPECT_EQ(s.EventsThisPhase, 1);

    const uint32_t t1 = t0 + 9 * 86400u;
    RunUntil(t1);
    // The espionage was carried out: the assassination 4 traitor days on,
    // the next country seeded 10 traitor days on, to spy 7 days after that.
    // (What the espionage did to the President's standing sets the length
    // of a traitor day from now on.)
    uint32_t click = uint32_t(VrellClick());
    TQueueRec* kill = Find(ET_PLAYER_ACTION, ACT_ASSASSINATE_LEADER, first);
    ASSERT_NE(kill, nullptr);
    EXPECT_EQ(kill->timevalue, t1 + 4 * click);
    TQueueRec* seed = Find(ET_VV_ACTION, VVC_SEED_ESPIONAGE, second);
    ASSERT_NE(seed, nullptr);
    const uint32_t t2 = t1 + 10 * click;
    EXPECT_EQ(seed->timevalue, t2);
    EXPECT_EQ(seed->ActingCountry, 1);
    EXPECT_EQ(seed->HoldAmount, 7);
    EXPECT_EQ(AssassinationState(second), TARGET_SEEDED);
    EXPECT_EQ(s.AssassinationCountry, second);
    // The alarm moves to the assassination, not to the seed.
    EXPECT_EQ(s.AlarmDeadline, int32_t(kill->timevalue));

    RunUntil(t2);
    click = uint32_t(VrellClick());
    EXPECT_EQ(AssassinationState(first), TARGET_DONE);
    TQueueRec* esp2 = Find(ET_PLAYER_ACTION, ACT_ESPIONAGE, second);
    ASSERT_NE(esp2, nullptr);
    EXPECT_EQ(esp2->timevalue, t2 + 7 * click);
    EXPECT_EQ(AssassinationState(second), TARGET_SCHEDULED);

    // Every case still pending has its own entry in the queue.
    const std::vector<int16_t> list = List(s.AssassinationList, s.NumCountries_AssassinationRegion);
    RunUntil(t0 + 400 * 86400u);
    EXPECT_EQ(s.Phase, 2);
    // Every country of the list had its leader's assassination carried out,
    // in list order.
    std::vector<int16_t> killed;
    THistoryRec h;
    for (int32_t n = 0; n < HistoryRecordCount(); n++)
        if (ReadHistory(&h, n) && h.EventCode == ACT_ASSASSINATE_LEADER && h.EventType == ET_PLAYER_ACTION)
            killed.push_back(h.HappenedTo);
    EXPECT_EQ(killed, list);
    // The natural change queues no opening action of phase 2.
    EXPECT_TRUE(Pending(ET_PLAYER_ACTION).empty());
    for (const TVVEvent* e = VRELL_CaseListHead; e; e = e->Next)
        EXPECT_EQ(e->Status, VVEVENT_HAPPENED) << e->CaseId;
    EXPECT_EQ(s.AlarmDeadline, 0);
}

TEST_F(Plot, AStoppedAssassinationCallsOffTheNextSeedAndSpiesAtOnce)
{
    InitPhase1();
    const TVrellState& s = VRELL_State;
    const int16_t first = s.AssassinationList[0], second = s.AssassinationList[1];
    const uint32_t t0 = Now();
    TriggerVrellAlarm();
    RunUntil(t0 + 4 * 86400u);
    ASSERT_NE(Find(ET_VV_ACTION, VVC_SEED_ESPIONAGE, second), nullptr);
    TQueueRec* kill = Find(ET_PLAYER_ACTION, ACT_ASSASSINATE_LEADER, first);
    ASSERT_NE(kill, nullptr);
    const uint32_t killAt = kill->timevalue;
    Stop(kill);
    EXPECT_EQ(Find(ET_VV_ACTION, VVC_SEED_ESPIONAGE, second), nullptr);
    TQueueRec* esp = Find(ET_PLAYER_ACTION, ACT_ESPIONAGE, second);
    ASSERT_NE(esp, nullptr);
    EXPECT_EQ(esp->timevalue, Now() + 7 * uint32_t(VrellClick())); // row 0[2] from now
    EXPECT_EQ(AssassinationState(first), TARGET_CANCELLED);
    EXPECT_EQ(AssassinationState(second), TARGET_SCHEDULED);
    // The seed's case went with it; the stopped one is recorded when due,
    // not carried out.
    RunUntil(killAt);
    EXPECT_EQ(AssassinationState(first), TARGET_CANCELLED);
    THistoryRec h;
    bool recorded = false;
    for (int32_t n = 0; n < HistoryRecordCount(); n++)
        if (ReadHistory(&h, n) && h.EventCode == ACT_ASSASSINATE_LEADER && h.HappenedTo == first)
            recorded = h.ResultCode == 999;
    EXPECT_TRUE(recorded);
}

// Two stops reported out of order: the target stays on the latest country
// and the espionage carried out later is handled, not refused.
TEST_F(Plot, LateStopsNeverMoveTheTargetBack)
{
    VRELL_State.Phase = 2;
    InitPhase2();
    EnterVrellPhase(0);
    const TVrellState& s = VRELL_State;
    ASSERT_EQ(s.SeedLead[0], 0);
    const int16_t a = s.AssassinationList[0], b = s.AssassinationList[1], c = s.AssassinationList[2],
                  d = s.AssassinationList[3];
    TQueueRec* espA = Find(ET_PLAYER_ACTION, ACT_ESPIONAGE, a);
    ASSERT_NE(espA, nullptr);
    RunUntil(espA->timevalue); // A's espionage carried out
    EXPECT_EQ(s.AssassinationCountry, b);
    Stop(Find(ET_PLAYER_ACTION, ACT_ESPIONAGE, b));
    EXPECT_EQ(s.AssassinationCountry, c);
    Stop(Find(ET_PLAYER_ACTION, ACT_ASSASSINATE_LEADER, a));
    EXPECT_EQ(s.AssassinationCountry, c);
    TQueueRec* espC = Find(ET_PLAYER_ACTION, ACT_ESPIONAGE, c);
    ASSERT_NE(espC, nullptr);
    RunUntil(espC->timevalue); // C's espionage carried out
    EXPECT_EQ(s.AssassinationCountry, d);
    EXPECT_NE(Find(ET_PLAYER_ACTION, ACT_ASSASSINATE_LEADER, c), nullptr);
    EXPECT_EQ(AssassinationState(a), TARGET_CANCELLED);
    EXPECT_EQ(AssassinationState(b), TARGET_CANCELLED);
}

TEST_F(Plot, TheTargetStateDecidesWhetherAnEntryMayRun)
{
    InitPhase1();
    VRELL_State.Phase = 2;
    InitPhase2();
    TVrellState& s = VRELL_State;
    const int16_t inAss = s.AssassinationList[1], inCoup = s.CoupList[1];
    s.AssassinationState[1] = TARGET_CANCELLED;
    s.CoupState[1] = TARGET_SCHEDULED;
    struct Case {
        int type, code, victim;
        int32_t parent;
        int16_t state;
    } cases[] = {
        {ET_VV_ACTION, VVC_NUKE_AID, inAss, -1, 0},
        {ET_VV_ACTION, VVC_NUKE_US, inAss, -1, 0},
        {ET_VV_ACTION, VVC_SEED_ESPIONAGE, inAss, -1, TARGET_CANCELLED},
        {ET_VV_ACTION, VVC_SEED_ESPIONAGE, inCoup, -2, TARGET_SCHEDULED},
        {ET_VV_ACTION, VVC_ASSASSINATE_PRESIDENT, inAss, -1, 4},
        {ET_PLAYER_ACTION, ACT_ESPIONAGE, inAss, -1, TARGET_CANCELLED},
        {ET_PLAYER_ACTION, ACT_ESPIONAGE, inCoup, -2, TARGET_SCHEDULED},
        {ET_PLAYER_ACTION, ACT_SABOTAGE, inCoup, -1, TARGET_SCHEDULED},
        {ET_PLAYER_ACTION, ACT_ASSASSINATE_LEADER, inAss, -1, TARGET_CANCELLED},
        {ET_PLAYER_ACTION, ACT_ASSASSINATE_LEADER, inCoup, -1, TARGET_IDLE},
        {ET_COUNTRY_ACTION, ACT_NUCLEAR_STRIKE, inAss, -1, 0},
        {ET_PLAYER_ACTION, ACT_DIPLOMATIC_ENVOY, inAss, -1, 4},
    };
    for (const Case& k : cases) {
        TQueueRec q = Entry(k.type, k.code, US_COUNTRY, k.victim);
        q.Parent = k.parent;
        EXPECT_EQ(GetVrellTargetState(&q), k.state) << k.type << "/" << k.code;
    }
}

// A natural phase change cancels the phase's pending actions with what
// they caused, and closes their cases.
TEST_F(Plot, APhaseChangeCancelsThePhaseAndClosesItsCases)
{
    InitPhase1();
    const TVrellState& s = VRELL_State;
    const int16_t first = s.AssassinationList[0];
    TriggerVrellAlarm();
    RunUntil(Find(ET_PLAYER_ACTION, ACT_ESPIONAGE, first)->timevalue); // the espionage is history now
    int32_t spied = -1;
    THistoryRec h;
    for (int32_t n = 0; n < HistoryRecordCount(); n++)
        if (ReadHistory(&h, n) && h.VVCaseId == 0) spied = n;
    ASSERT_GE(spied, 0);
    TQueueRec reaction = Entry(ET_COUNTRY_ACTION, ACT_CONDEMNATION, first, US_COUNTRY, 86400u);
    reaction.Parent = spied;
    ASSERT_EQ(AddQueueEntry(&reaction), 0);
    TQueueRec unrelated = Entry(ET_COUNTRY_ACTION, ACT_CONDEMNATION, 30, 31, 86400u);
    ASSERT_EQ(AddQueueEntry(&unrelated), 0);
    ASSERT_FALSE(Pending(ET_PLAYER_ACTION).empty());
    const int open = CaseCount();

    VRELL_State.Phase = 2;
    InitPhase2();
    EXPECT_TRUE(Pending(ET_PLAYER_ACTION).empty());
    EXPECT_TRUE(Pending(ET_VV_ACTION).empty());
    EXPECT_TRUE(Pending(ET_CLUE_DROP).empty());
    bool unrelatedLeft = false;
    for (const TQueueRec& q : Pending(ET_COUNTRY_ACTION)) {
        EXPECT_NE(q.Parent, spied);
        unrelatedLeft |= q.ActingCountry == 30;
    }
    EXPECT_TRUE(unrelatedLeft);
    // The happened case stays; the pending ones are closed with their entries.
    EXPECT_LT(CaseCount(), open);
    for (const TVVEvent* e = VRELL_CaseListHead; e; e = e->Next) EXPECT_EQ(e->Status, VVEVENT_HAPPENED);
    EXPECT_EQ(VRELL_State.NextCaseId - VRELL_State.ClosedCases, CaseCount());
}

// Phase 2's coup chain: the espionage (row 1[3] traitor days) leads to arms
// to rebels (a draw up to row 1[4]; 100 here) 1[5] days on, arms to rebels
// to sabotage 1[8] days on, sabotage to the coup 1[9] days on; a carried-out
// espionage seeds the next country 10 days on (SeedLead 1 = 1[15]) with its
// espionage 1[7] days after the seed. Each row value differs here so that
// each step shows which one it took. The coup of the list's last country
// ends the phase.
TEST_F(Plot, PhaseTwoTakesEachCoupCountryToItsCoupAndThenToPhaseThree)
{
    TVrellState& s = VRELL_State;
    // The U.S. intelligence aid budget sets the espionage's amount: 250 (in
    // millions) under the coup list's cap of 300.
    TCountryStrategy us = Strategy(US_COUNTRY);
    us.IntelligenceAidBudget = 250.7e6;
    SetStrategy(US_COUNTRY, us);
    VRELL_Values[1][3] = 3;
    VRELL_Values[1][4] = 100;
    VRELL_Values[1][5] = 5;
    VRELL_Values[1][6] = 6;
    VRELL_Values[1][7] = 7;
    VRELL_Values[1][8] = 8;
    VRELL_Values[1][9] = 9;
    s.Phase = 2;
    s.AssassinationDone = 1;
    InitPhase2();
    EXPECT_EQ(s.SeedLead[1], 10);
    ASSERT_GE(s.NumCountries_CoupRegion, 2);
    s.NumCountries_CoupRegion = 2;
    const int16_t a = s.CoupList[0], b = s.CoupList[1];
    const uint32_t t0 = Now();
    // A President of 50 (LER 0.5, popularity 30) against a traitor of 2 x 50:
    // half a game day a traitor day.
    ASSERT_EQ(VrellClick(), 43200);
    EnterVrellPhase(0);
    EXPECT_EQ(traitortest::g_cinematics, std::vector<std::string>{"level one"});
    EXPECT_TRUE(INIT_Player.Flags & PLAYER_LEVEL2_OPEN);
    TQueueRec* esp = Find(ET_PLAYER_ACTION, ACT_ESPIONAGE, a);
    ASSERT_NE(esp, nullptr);
    EXPECT_EQ(esp->timevalue, t0 + 3 * 43200u);
    EXPECT_EQ(esp->Parent, -2);
    EXPECT_EQ(esp->HoldAmount, 250);
    EXPECT_EQ(Assets(a).EspionageSpent[MajorPowerSlot(US_COUNTRY)], 250);
    EXPECT_EQ(s.CoupState[0], TARGET_SCHEDULED);
    EXPECT_TRUE(Pending(ET_PLAYER_ACTION, ACT_ESPIONAGE).size() == 1) << "the assassination list is done";
    EXPECT_EQ(s.EventsThisPhase, 1);

    const uint32_t t1 = esp->timevalue;
    RunUntil(t1);
    uint32_t click = uint32_t(VrellClick());
    TQueueRec* arms = Find(ET_PLAYER_ACTION, ACT_ARMS_TO_REBELS, a);
    ASSERT_NE(arms, nullptr);
    EXPECT_EQ(arms->timevalue, t1 + 5 * click);
    TQueueRec* seed = Find(ET_VV_ACTION, VVC_SEED_ESPIONAGE, b);
    ASSERT_NE(seed, nullptr);
    EXPECT_EQ(seed->timevalue, t1 + 10 * click);
    EXPECT_EQ(seed->Parent, -2);
    EXPECT_EQ(seed->ActingCountry, 2);
    EXPECT_EQ(seed->HoldAmount, 7);
    EXPECT_EQ(s.CoupState[1], TARGET_SEEDED);
    EXPECT_EQ(s.CoupCountry, b);

    const uint32_t t2 = arms->timevalue;
    RunUntil(t2);
    click = uint32_t(VrellClick());
    TQueueRec* sabotage = Find(ET_PLAYER_ACTION, ACT_SABOTAGE, a);
    ASSERT_NE(sabotage, nullptr);
    EXPECT_EQ(sabotage->timevalue, t2 + 8 * click);

    const uint32_t t3 = sabotage->timevalue;
    RunUntil(t3);
    click = uint32_t(VrellClick());
    TQueueRec* coup = Find(ET_PLAYER_ACTION, ACT_COUP, a);
    ASSERT_NE(coup, nullptr);
    EXPECT_EQ(coup->timevalue, t3 + 9 * click);

    RunUntil(coup->timevalue);
    EXPECT_EQ(s.CoupState[0], TARGET_DONE);
    EXPECT_EQ(s.Phase, 2);

    // The seed's espionage, then b's own chain, up to its coup: phase 3.
    RunUntil(t0 + 300 * 86400u);
    EXPECT_EQ(s.Phase, 3);
    std::vector<int16_t> coups;
    THistoryRec h;
    for (int32_t n = 0; n < HistoryRecordCount(); n++)
        if (ReadHistory(&h, n) && h.EventType == ET_PLAYER_ACTION && h.EventCode == ACT_COUP) coups.push_back(h.HappenedTo);
    EXPECT_EQ(coups, (std::vector<int16_t>{a, b}));
}

// A step of the coup chain that a crisis option stops moves the list on as
// if the chain had ended: the next country's seed is called off and its
// espionage queued at once, row 1[7] traitor days on; the stopped
// country is cancelled. Against the list's last country the stop ends the
// phase.
TEST_F(Plot, AStoppedStepOfTheCoupChainMovesTheListOn)
{
    struct Case {
        const char* what;
        int8_t armsChance; // row 1[4]: 100 arms to rebels, 0 sabotage
        int16_t stopCode;
    } cases[] = {
        {"arms to rebels", 100, ACT_ARMS_TO_REBELS},
        {"sabotage", 0, ACT_SABOTAGE},
        {"the coup", 0, ACT_COUP},
    };
    for (const Case& c : cases) {
        for (int16_t length : {2, 1}) {
            ResetVrellState();
            QSTUFF_QueueCount = 0;
            SortQueue();
            TVrellState& s = VRELL_State;
            s.Active = 1;
            s.CabPos = 2;
            s.Phase = 2;
            s.AssassinationDone = 1;
            std::memcpy(VRELL_Values, VRELL_BuiltInValues, sizeof VRELL_Values);
            VRELL_Values[1][4] = c.armsChance;
            VRELL_Values[1][7] = 7;
            InitPhase2();
            s.NumCountries_CoupRegion = length;
            const int16_t a = s.CoupList[0], b = s.CoupList[1];
            EnterVrellPhase(0);
            TQueueRec* step = nullptr;
            for (int guard = 0; guard < 5 && !(step = Find(ET_PLAYER_ACTION, c.stopCode, a)); guard++) {
                ASSERT_GT(QSTUFF_QueueCount, 0) << c.what;
                RunUntil(QSTUFF_Queue[0].timevalue);
            }
            ASSERT_NE(step, nullptr) << c.what;
            if (length == 2) {
                ASSERT_EQ(s.CoupState[1], TARGET_SEEDED) << c.what;
            }
            const uint32_t click = uint32_t(VrellClick());
            Stop(step);
            if (length == 1) {
                EXPECT_EQ(s.Phase, 3) << c.what << ": the last country";
                continue;
            }
            EXPECT_EQ(s.Phase, 2) << c.what;
            EXPECT_EQ(s.CoupState[0], TARGET_CANCELLED) << c.what;
            EXPECT_EQ(Find(ET_VV_ACTION, VVC_SEED_ESPIONAGE, b), nullptr) << c.what;
            TQueueRec* esp = Find(ET_PLAYER_ACTION, ACT_ESPIONAGE, b);
            ASSERT_NE(esp, nullptr) << c.what;
            EXPECT_EQ(esp->timevalue, Now() + 7 * click) << c.what;
            EXPECT_EQ(s.CoupState[1], TARGET_SCHEDULED) << c.what;
            EXPECT_EQ(s.CoupCountry, b) << c.what;
        }
    }
}

// The later phases' regions by rank (here region r holds the influence
// r + 1, so ranked smallest first they come in region order): phase 2's
// coup region is one of ranks 4..12, never phase 1's region; its new
// assassination region one of ranks 0..6 from the largest (regions 16..10),
// never the coup region. Phase 3's nuclear region is one of the three
// largest (16, 15, 14) or, on the fourth draw, region 11; with region 11
// among the three largest, one of those three.
TEST_F(Plot, TheLaterPhasesTakeTheirRegionsByRank)
{
    TVrellState& s = VRELL_State;
    std::set<int16_t> coups, assassinations, nuclear;
    // Seeds far apart: the first draws of neighbouring seeds run alike.
    for (uint32_t k = 1; k <= 80; k++) {
        const uint32_t seed = k * 2654435761u;
        Crt_Srand(seed);
        s.AssassinationRegion = 5;
        s.AssassinationDone = 0;
        InitPhase2();
        EXPECT_NE(s.CoupRegion, 5) << seed;
        EXPECT_NE(s.AssassinationRegion, s.CoupRegion) << seed;
        coups.insert(s.CoupRegion);
        assassinations.insert(s.AssassinationRegion);
        InitPhase3();
        nuclear.insert(s.NuclearRegion);
    }
    EXPECT_EQ(coups, (std::set<int16_t>{4, 6, 7, 8, 9, 10, 11, 12}));
    EXPECT_EQ(assassinations, (std::set<int16_t>{10, 11, 12, 13, 14, 15, 16}));
    EXPECT_EQ(nuclear, (std::set<int16_t>{11, 14, 15, 16}));

    // Region 11 the largest: the three largest are 11, 16 and 15.
    SetRegionInfluence(11, 100);
    nuclear.clear();
    for (uint32_t k = 1; k <= 40; k++) {
        Crt_Srand(k * 2654435761u);
        InitPhase3();
        nuclear.insert(s.NuclearRegion);
    }
    EXPECT_EQ(nuclear, (std::set<int16_t>{11, 15, 16}));
}

// A seed's own event schedules the espionage with the seed's hold days,
// counted, provided its phase is still the current one; a seed of an
// earlier phase dies.
TEST_F(Plot, ASeedOfAnEarlierPhaseDies)
{
    TVrellState& s = VRELL_State;
    s.Phase = 2;
    s.AssassinationDone = 1;
    InitPhase2();
    const int16_t c = s.CoupList[1];
    HandleSeedEspionage(1, c, -2, 5);
    EXPECT_TRUE(Pending(ET_PLAYER_ACTION, ACT_ESPIONAGE).empty());
    EXPECT_EQ(s.CoupState[1], TARGET_IDLE);
    EXPECT_EQ(s.EventsThisPhase, 0);
    HandleSeedEspionage(2, c, -2, 5);
    TQueueRec* esp = Find(ET_PLAYER_ACTION, ACT_ESPIONAGE, c);
    ASSERT_NE(esp, nullptr);
    EXPECT_EQ(esp->timevalue, Now() + 5 * uint32_t(VrellClick()));
    EXPECT_EQ(esp->Parent, -2);
    EXPECT_EQ(s.CoupState[1], TARGET_SCHEDULED);
    EXPECT_EQ(s.EventsThisPhase, 1);
}

// The alarm's screen and music steps: the screen under the tracer's
// introduction comes back; the alarm bar, empty at its window's start (the
// black rectangle (15, 32)..(79, 44)), is drawn on the world, regional and
// country views and in the war room only; the screen's music starts again,
// "rmapicon.cmp" on 201 and 202, "cview1.cmp" on 203, "waroom.cmp" on 601,
// none elsewhere.
TEST_F(Plot, TheAlarmPutsTheScreenBackWithItsBarAndItsMusic)
{
    const uint8_t music = GameState.MusicOn;
    GameState.MusicOn = 0; // the music's name is taken, nothing is streamed
    VRELL_Port.TracerIntro = [](uint8_t) { std::memset(MW_ScreenPixels, 9, sizeof MW_ScreenPixels); };
    struct Case {
        int32_t screen;
        bool bar;
        const char* music;
    } cases[] = {
        {201, true, "rmapicon.cmp"}, {202, true, "rmapicon.cmp"}, {203, true, "cview1.cmp"},
        {601, true, "waroom.cmp"},   {100, false, ""},            {700, false, ""},
    };
    for (const Case& c : cases) {
        ResetVrellState();
        QSTUFF_QueueCount = 0;
        SortQueue();
        VRELL_State.Active = 1;
        VRELL_State.CabPos = 2;
        InitPhase1();
        VRELL_AlarmShown = 0;
        std::memset(MW_ScreenPixels, 77, sizeof MW_ScreenPixels);
        MUSIC_LastFile[0] = 0;
        GameState.ScreenCode = c.screen;
        TriggerVrellAlarm();
        EXPECT_EQ(VRELL_State.AlarmRaised, 1) << c.screen;
        EXPECT_EQ(VRELL_AlarmShown, 1) << c.screen;
        EXPECT_STREQ(MUSIC_LastFile, c.music) << c.screen;
        EXPECT_EQ(MW_GetPixel(320, 240), 77) << c.screen;
        EXPECT_EQ(MW_GetPixel(2, 23), 77) << c.screen;
        for (auto [x, y] : {std::pair{15, 32}, {78, 43}, {40, 38}})
            EXPECT_EQ(MW_GetPixel(x, y), c.bar ? 0 : 77) << c.screen << " " << x << "," << y;
    }
    GameState.MusicOn = music;
    VRELL_AlarmShown = 0;
}

namespace {
class Nuclear : public Plot {
protected:
    int16_t a = 40, b = 41;
    void Recipients(std::initializer_list<int16_t> cs)
    {
        for (int16_t c : cs) {
            TCountryNumbers n = Numbers(c);
            n.Ethic = 2.0f;
            n.Ambition = 4.0f;
            SetNumbers(c, n);
        }
    }
};
} // namespace

TEST_F(Nuclear, TheFinalSequenceAidsArmsAndStrikes)
{
    Recipients({a, b});
    VRELL_State.Phase = 3;
    InitPhase3();
    const TVrellState& s = VRELL_State;
    ASSERT_EQ(s.NumNukeRecipients, 2);
    const int16_t r0 = s.NukeRecipients[0], r1 = s.NukeRecipients[1];
    EXPECT_TRUE((r0 == a && r1 == b) || (r0 == b && r1 == a));
    for (int i = 0; i < s.NumCountries_NuclearRegion; i++) EXPECT_NE(s.NuclearList[i], US_COUNTRY);
    const uint32_t t0 = Now();
    AdvanceNukeSequence(1);
    TQueueRec* aid = Find(ET_VV_ACTION, VVC_NUKE_AID, r0);
    ASSERT_NE(aid, nullptr);
    EXPECT_EQ(aid->timevalue, t0 + 86400u); // row 3[0]: whole days
    const int16_t warheads = Numbers(r0).Warheads;
    const double spending = Country(r0).NuclearSpending;

    RunUntil(t0 + 86400u);
    EXPECT_EQ(s.NukeStep, 2);
    EXPECT_EQ(Country(r0).NuclearSpending, spending + 500000000.0);
    EXPECT_EQ(Country(r0).NuclearWeaponsLevel, 1);
    EXPECT_EQ(Numbers(r0).Warheads, warheads + 2); // the aid's, then step 2's
    const int16_t target0 = s.NuclearList[0];
    TQueueRec* strike = Find(ET_COUNTRY_ACTION, ACT_NUCLEAR_STRIKE, target0);
    if (!strike) strike = Find(ET_PLAYER_ACTION, ACT_NUCLEAR_STRIKE, target0);
    ASSERT_NE(strike, nullptr);
    EXPECT_EQ(strike->timevalue, t0 + 8 * 86400u);
    EXPECT_EQ(strike->HoldAmount, 1);
    // A stopped step is skipped, not repeated: the next aid follows.
    Stop(strike);
    EXPECT_EQ(s.NukeStep, 3);
    ASSERT_NE(Find(ET_VV_ACTION, VVC_NUKE_AID, r1), nullptr);
    AdvanceNukeSequence(-1);
    AdvanceNukeSequence(-1);
    EXPECT_EQ(s.NukeStep, 5);
    std::vector<TQueueRec> us = Pending(ET_VV_ACTION, VVC_NUKE_US);
    ASSERT_EQ(us.size(), 1u);
    EXPECT_EQ(us[0].VictimCountry, US_COUNTRY);
    EXPECT_TRUE(us[0].ActingCountry == r0 || us[0].ActingCountry == r1);
    VRELL_Step6AlarmMode = ALARM_FULL;
    AdvanceNukeSequence(-1);
    EXPECT_EQ(s.AlarmMode, ALARM_FULL);
}

// A world that offers too few recipients skips the steps that need them.
TEST_F(Nuclear, TooFewRecipientsSkipTheirSteps)
{
    Recipients({a});
    VRELL_State.Phase = 3;
    InitPhase3();
    const TVrellState& s = VRELL_State;
    ASSERT_EQ(s.NumNukeRecipients, 1);
    AdvanceNukeSequence(3);
    EXPECT_EQ(s.NukeStep, 5);
    EXPECT_EQ(Pending(ET_VV_ACTION, VVC_NUKE_US).at(0).ActingCountry, a);

    ResetVrellState();
    VRELL_State.Active = 1;
    VRELL_State.CabPos = 2;
    QSTUFF_QueueCount = 0;
    SortQueue();
    TCountryNumbers n = Numbers(a);
    n.Ethic = 3.0f;
    SetNumbers(a, n);
    VRELL_State.Phase = 3;
    InitPhase3();
    EXPECT_EQ(s.NumNukeRecipients, 0);
    AdvanceNukeSequence(1);
    EXPECT_EQ(s.NukeStep, 6);
    EXPECT_EQ(QSTUFF_QueueCount, 0);
}

// Who strikes: k = truncate(the traitor's power - (popularity + U.S. LER) x
// 0.5 + row 2[16]); the recipient strikes when RandomRange(1, 100) <= k,
// otherwise the U.S. is made to. A traitor of power 124 against popularity
// 30 and LER 0.5: k = truncate(124 - 15.25 - 25) = 83.
TEST_F(Nuclear, TheStrikerIsDrawnByTheTraitorsPowerAgainstThePresidents)
{
    ADV_Cabinet[VRELL_State.CabPos]->CurrentPower = 124.0f;
    int own = 0, us = 0;
    for (uint32_t seed = 1; seed <= 30; seed++) {
        QSTUFF_QueueCount = 0;
        SortQueue();
        Crt_Srand(seed);
        const int16_t r = RandomRange(1, 100);
        Crt_Srand(seed);
        QueueVrellNuclearStrike(a, 50, 1);
        TQueueRec* byOwn = Find(ET_COUNTRY_ACTION, ACT_NUCLEAR_STRIKE, 50);
        TQueueRec* byUS = Find(ET_PLAYER_ACTION, ACT_NUCLEAR_STRIKE, 50);
        if (r <= 83) {
            ASSERT_NE(byOwn, nullptr) << r;
            EXPECT_EQ(byOwn->ActingCountry, a);
            EXPECT_EQ(byUS, nullptr) << r;
            own++;
        } else {
            ASSERT_NE(byUS, nullptr) << r;
            EXPECT_EQ(byUS->ActingCountry, US_COUNTRY);
            EXPECT_EQ(byOwn, nullptr) << r;
            us++;
        }
    }
    EXPECT_GT(own, 0);
    EXPECT_GT(us, 0);
}

// The aid: $500M more nuclear spending, a warhead, and the weapon level one
// higher only while it is below 4.
TEST_F(Nuclear, TheAidRaisesTheWeaponLevelUpToFour)
{
    for (int16_t level : {0, 3, 4, 5}) {
        TCountryRecord r = Country(a);
        r.NuclearWeaponsLevel = level;
        r.NuclearSpending = 2.0e9;
        SetCountry(a, r);
        TCountryNumbers n = Numbers(a);
        n.Warheads = 7;
        SetNumbers(a, n);
        uint8_t who[3] = {255, 255, 255};
        NukeAid(Now(), -1, 0, 1.0, who, -1, a);
        EXPECT_EQ(Country(a).NuclearWeaponsLevel, level < 4 ? level + 1 : level) << level;
        EXPECT_EQ(Country(a).NuclearSpending, 2.5e9) << level;
        EXPECT_EQ(Numbers(a).Warheads, 8) << level;
    }
}

// Levels two and three begin with the alarm already raised: no alarm timer,
// no introduction, the panel of the level passed, and the level's opening
// actions queued at once (the lists the level skips are closed).
TEST_F(Plot, ALaterLevelStartsWithTheAlarmRaisedAndItsOpeningActions)
{
    struct Case {
        int16_t level;
        uint8_t coupDone;
        const char* panel;
        int32_t drops, limit, budget, seedLead[3]; // from the level's row
    } cases[] = {{2, 0, "level one", 4, 6, 100, {0, 10, 0}}, {3, 1, "level two", 4, 4, 100, {0, 0, 4}}};
    for (const Case& c : cases) {
        ResetVrellState();
        QSTUFF_QueueCount = 0;
        SortQueue();
        traitortest::g_cinematics.clear();
        TCountryNumbers n = Numbers(40); // one recipient of nuclear aid
        n.Ethic = 2.0f;
        n.Ambition = 4.0f;
        SetNumbers(40, n);
        VRELL_State.Active = 1;
        VRELL_State.CabPos = 2;
        VRELL_State.Phase = c.level;
        StartVrellGame();
        const TVrellState& s = VRELL_State;
        EXPECT_EQ(s.Phase, c.level);
        EXPECT_EQ(s.AlarmRaised, 1) << c.level;
        EXPECT_EQ(VRELL_IntroPending, 0) << c.level;
        EXPECT_TRUE(Pending(ET_VV_TIMER, VVT_ALARM).empty()) << c.level;
        EXPECT_EQ(s.AssassinationDone, 1) << c.level;
        EXPECT_EQ(s.CoupDone, c.coupDone) << c.level;
        EXPECT_EQ(traitortest::g_cinematics, std::vector<std::string>{c.panel}) << c.level;
        EXPECT_EQ(s.EventsThisPhase, 1) << c.level;
        EXPECT_EQ(s.DropsPerEvent, c.drops) << c.level;
        EXPECT_EQ(s.EventLimit, c.limit) << c.level;
        EXPECT_EQ(s.ClueBudget, c.budget) << c.level;
        for (int i = 0; i < 3; i++) EXPECT_EQ(s.SeedLead[i], c.seedLead[i]) << c.level << " lead " << i;
        if (c.level == 2) {
            // Only the coup list opens, its target spied on 4 traitor days on.
            std::vector<TQueueRec> esp = Pending(ET_PLAYER_ACTION, ACT_ESPIONAGE);
            ASSERT_EQ(esp.size(), 1u);
            EXPECT_EQ(esp[0].VictimCountry, s.CoupCountry);
            EXPECT_EQ(esp[0].Parent, -2);
            EXPECT_EQ(esp[0].timevalue, Now() + 4u * uint32_t(VrellClick()));
        } else {
            // The final sequence's first step: the aid a whole day on.
            std::vector<TQueueRec> aid = Pending(ET_VV_ACTION, VVC_NUKE_AID);
            ASSERT_EQ(aid.size(), 1u);
            EXPECT_EQ(aid[0].VictimCountry, 40);
            EXPECT_EQ(aid[0].timevalue, Now() + 86400u);
            EXPECT_EQ(s.NukeStep, 1);
        }
    }
}

// A game begun without a preset post draws the traitor's among all six.
TEST_F(Plot, TheTraitorsPostIsDrawnAmongAllSix)
{
    std::set<int> posts;
    for (uint32_t k = 1; k <= 60; k++) {
        const uint32_t seed = k * 2654435761u;
        ResetVrellState();
        QSTUFF_QueueCount = 0;
        SortQueue();
        VRELL_State.Active = 1;
        Crt_Srand(seed);
        const int16_t want = RandomRange(0, 5);
        Crt_Srand(seed);
        StartVrellGame();
        EXPECT_EQ(VRELL_State.CabPos, want) << seed;
        posts.insert(VRELL_State.CabPos);
    }
    EXPECT_EQ(posts.size(), 6u);
}

// Phase 1 draws among the ten least influential regions, redrawing region 0:
// here regions 1..9, each of them sometimes.
TEST_F(Plot, PhaseOneDrawsAmongTheTenWeakestRegions)
{
    std::set<int16_t> regions;
    for (uint32_t k = 1; k <= 80; k++) {
        Crt_Srand(k * 2654435761u);
        InitPhase1();
        regions.insert(VRELL_State.AssassinationRegion);
    }
    EXPECT_EQ(regions, (std::set<int16_t>{1, 2, 3, 4, 5, 6, 7, 8, 9}));
}

// The espionage's amount is the U.S. intelligence aid budget in whole
// millions, held at 200 against a country of the assassination list and at
// 300 against one of the coup list; the target's asset record carries it
// in the U.S.'s slot.
TEST_F(Plot, TheEspionageAmountIsCappedByTheList)
{
    TVrellState& s = VRELL_State;
    s.Phase = 2;
    s.AssassinationRegion = 5;
    InitPhase2();
    const int16_t killing = s.AssassinationList[0], coup = s.CoupList[0];
    struct Case {
        double budget;
        int16_t assassination, coup;
    } cases[] = {{150.9e6, 150, 150}, {250.0e6, 200, 250}, {900.0e6, 200, 300}};
    for (const Case& c : cases) {
        TCountryStrategy us = Strategy(US_COUNTRY);
        us.IntelligenceAidBudget = c.budget;
        SetStrategy(US_COUNTRY, us);
        QSTUFF_QueueCount = 0;
        SortQueue();
        ScheduleVrellEspionage(killing, LIST_ASSASSINATION, 1);
        ScheduleVrellEspionage(coup, LIST_COUP, 1);
        const TQueueRec* a = Find(ET_PLAYER_ACTION, ACT_ESPIONAGE, killing);
        const TQueueRec* b = Find(ET_PLAYER_ACTION, ACT_ESPIONAGE, coup);
        ASSERT_NE(a, nullptr);
        ASSERT_NE(b, nullptr);
        EXPECT_EQ(a->HoldAmount, c.assassination) << c.budget;
        EXPECT_EQ(b->HoldAmount, c.coup) << c.budget;
        EXPECT_EQ(Assets(killing).EspionageSpent[MajorPowerSlot(US_COUNTRY)], c.assassination) << c.budget;
        EXPECT_EQ(Assets(coup).EspionageSpent[MajorPowerSlot(US_COUNTRY)], c.coup) << c.budget;
    }
}

// The nuclear region: when region 11 is among the three most influential,
// the region at rank RandomRange(0, 2) from the largest; otherwise rank
// RandomRange(0, 3), the draw 3 giving region 11 itself. Regions here weigh
// r + 1 each, so the largest are 16, 15, 14.
TEST_F(Plot, TheNuclearRegionIsDrawnAmongTheLargestOrRegionEleven)
{
    struct Case {
        double eleven; // each country's Total Influence in region 11
        int16_t bound;
        int16_t regions[4];
    } cases[] = {
        {12.0, 3, {16, 15, 14, 11}}, // 11 not among the three largest
        {15.5, 2, {16, 15, 11, -1}}, // 11 third
        {100.0, 2, {11, 16, 15, -1}}, // 11 first
    };
    for (const Case& c : cases) {
        SetRegionInfluence(11, c.eleven);
        for (uint32_t k = 1; k <= 12; k++) {
            const uint32_t seed = k * 2654435761u;
            Crt_Srand(seed);
            const int16_t want = c.regions[RandomRange(0, c.bound)];
            Crt_Srand(seed);
            InitPhase3();
            EXPECT_EQ(VRELL_State.NuclearRegion, want) << "region 11 at " << c.eleven << ", seed " << seed;
        }
    }
}

// After a coup country's espionage, d = RandomRange(1, 100) up to row 1[4]
// (60) brings arms to its rebels (row 1[5] days on), above it sabotage (row
// 1[6]); a draw of exactly 60 still arms the rebels.
TEST_F(Plot, TheCoupChainArmsTheRebelsUpToTheRowsChance)
{
    TVrellState& s = VRELL_State;
    s.Phase = 2;
    s.AssassinationDone = 1;
    InitPhase2();
    VRELL_Values[1][5] = 5;
    VRELL_Values[1][6] = 6;
    const int16_t c = s.CoupList[0];
    const uint32_t click = uint32_t(VrellClick());
    for (int16_t d : {60, 61}) {
        const uint32_t seed = SeedDrawing(1, 100, d);
        QSTUFF_QueueCount = 0;
        SortQueue();
        TQueueRec esp = Entry(ET_PLAYER_ACTION, ACT_ESPIONAGE, US_COUNTRY, c);
        esp.Parent = -2;
        Crt_Srand(seed);
        AdvanceVrellPlot(&esp, 0);
        TQueueRec* arms = Find(ET_PLAYER_ACTION, ACT_ARMS_TO_REBELS, c);
        TQueueRec* sabotage = Find(ET_PLAYER_ACTION, ACT_SABOTAGE, c);
        if (d <= 60) {
            ASSERT_NE(arms, nullptr) << d;
            EXPECT_EQ(sabotage, nullptr) << d;
            EXPECT_EQ(arms->timevalue, Now() + 5 * click);
        } else {
            ASSERT_NE(sabotage, nullptr) << d;
            EXPECT_EQ(arms, nullptr) << d;
            EXPECT_EQ(sabotage->timevalue, Now() + 6 * click);
        }
    }
}

// A phase change of the game's own course cancels only what came of the
// phase: reactions to the traitor actions recorded from the phase's first
// second on go, those to earlier ones stay. So for a phase begun on the
// game's tenth day and for one begun ten days after 19 January 2038
// 03:14:08, where the seconds since 1970 pass 31 bits.
TEST_F(Plot, APhaseChangeCancelsTheReactionsFromThePhasesStartOn)
{
    for (const int64_t start : {int64_t(10 * 86400), int64_t(2147483648LL - GAME_EPOCH + 10 * 86400)}) {
        SCOPED_TRACE(start);
        GameState.GameSeconds = start;
        QSTUFF_QueueCount = 0;
        VRELL_State.Phase = 1;
        InitPhase1();
        ASSERT_EQ(VRELL_CancelWholeGame, 0);
        auto record = [](int64_t time) {
            THistoryRec h{};
            h.Time = uint32_t(time);
            h.EventType = ET_PLAYER_ACTION;
            h.EventCode = ACT_ESPIONAGE;
            h.CausedBy = US_COUNTRY;
            h.HappenedTo = 12;
            h.EventId = -1;
            std::memset(h.WhoKnew, 0xFF, 3);
            h.Parent = -1;
            h.Probability = 1.0;
            h.VVCaseId = 0;
            return AddHistory(&h);
        };
        const int32_t before = record(start - 1);
        const int32_t first = record(start);
        GameState.GameSeconds += 3600;
        for (int32_t parent : {before, first}) {
            TQueueRec reaction = Entry(ET_COUNTRY_ACTION, ACT_CONDEMNATION, 12, US_COUNTRY, 86400u);
            reaction.Parent = parent;
            ASSERT_EQ(AddQueueEntry(&reaction), 0);
        }
        VRELL_State.Phase = 2;
        InitPhase2();
        std::vector<int32_t> left;
        for (const TQueueRec& q : Pending(ET_COUNTRY_ACTION)) left.push_back(q.Parent);
        EXPECT_EQ(left, std::vector<int32_t>{before});
    }
}

// Recipients of nuclear aid: ethic at most 2, ambition at least 4 and a
// weapon level of at most 5, taken in number order and then shuffled by
// swapping entry i with entry RandomRange(i, n - 1).
TEST_F(Nuclear, TheRecipientsAreTheRuthlessWithoutGlobalReachShuffled)
{
    struct Case {
        int16_t country;
        float ethic, ambition;
        int16_t level;
    } cases[] = {
        {40, 2.0f, 4.0f, 5}, {41, 2.01f, 5.0f, 0}, {42, 1.0f, 3.99f, 0},
        {43, 1.0f, 6.0f, 6}, {44, 0.5f, 6.0f, 0},  {45, 1.5f, 4.5f, 3},
    };
    for (const Case& c : cases) {
        TCountryNumbers n = Numbers(c.country);
        n.Ethic = c.ethic;
        n.Ambition = c.ambition;
        SetNumbers(c.country, n);
        TCountryRecord r = Country(c.country);
        r.NuclearWeaponsLevel = c.level;
        SetCountry(c.country, r);
    }
    VRELL_State.Phase = 3;
    for (uint32_t seed = 1; seed <= 8; seed++) {
        // The region's draw (region 11 is not among the three largest
        // here), then the shuffle's.
        Crt_Srand(seed);
        RandomRange(0, 3);
        std::vector<int16_t> want = {40, 44, 45};
        for (int i = 0; i < 3; i++) std::swap(want[size_t(i)], want[size_t(RandomRange(int16_t(i), 2))]);
        Crt_Srand(seed);
        InitPhase3();
        const TVrellState& s = VRELL_State;
        ASSERT_EQ(s.NumNukeRecipients, 3);
        EXPECT_EQ(std::vector<int16_t>(s.NukeRecipients, s.NukeRecipients + 3), want) << "seed " << seed;
    }
}

// The recipient strikes on a draw equal to k too: with k = 83 (as above) a
// draw of 83 is the recipient's strike, 84 the U.S.'s.
TEST_F(Nuclear, AStrikeDrawEqualToTheChanceIsTheRecipients)
{
    ADV_Cabinet[VRELL_State.CabPos]->CurrentPower = 124.0f;
    for (int16_t r : {83, 84}) {
        const uint32_t seed = SeedDrawing(1, 100, r);
        QSTUFF_QueueCount = 0;
        SortQueue();
        Crt_Srand(seed);
        QueueVrellNuclearStrike(a, 50, 1);
        EXPECT_EQ(Find(ET_COUNTRY_ACTION, ACT_NUCLEAR_STRIKE, 50) != nullptr, r <= 83) << r;
        EXPECT_EQ(Find(ET_PLAYER_ACTION, ACT_NUCLEAR_STRIKE, 50) != nullptr, r > 83) << r;
    }
}

// The last step's striker is recipient RandomRange(0, 1), either of the two;
// the aid itself is recorded as carried out.
TEST_F(Nuclear, TheStrikeOnTheUSComesFromEitherRecipient)
{
    Recipients({a, b});
    VRELL_State.Phase = 3;
    InitPhase3();
    const TVrellState& s = VRELL_State;
    std::set<int16_t> strikers;
    for (uint32_t seed = 1; seed <= 12; seed++) {
        QSTUFF_QueueCount = 0;
        SortQueue();
        Crt_Srand(seed);
        const int16_t want = s.NukeRecipients[RandomRange(0, 1)];
        Crt_Srand(seed);
        AdvanceNukeSequence(5);
        std::vector<TQueueRec> us = Pending(ET_VV_ACTION, VVC_NUKE_US);
        ASSERT_EQ(us.size(), 1u);
        EXPECT_EQ(us[0].ActingCountry, want) << seed;
        strikers.insert(us[0].ActingCountry);
    }
    EXPECT_EQ(strikers, (std::set<int16_t>{a, b}));

    uint8_t who[3] = {1, 2, 3};
    NukeAid(Now(), 7, 12, 1.0, who, 5, a);
    THistoryRec h;
    ASSERT_TRUE(ReadHistory(&h, HistoryRecordCount() - 1));
    EXPECT_EQ(h.EventType, ET_VV_ACTION);
    EXPECT_EQ(h.EventCode, VVC_NUKE_AID);
    EXPECT_EQ(h.CausedBy, US_COUNTRY);
    EXPECT_EQ(h.HappenedTo, a);
    EXPECT_EQ(h.ResultCode, 1);
    EXPECT_EQ(h.Parent, 7);
    EXPECT_EQ(h.VVCaseId, 5);
}
