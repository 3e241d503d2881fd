// The advisors' interrupts and their call buttons' blinking, and the weekly
// concerns the interrupts draw on.
#include <gtest/gtest.h>

#include <cstdio>
#include <set>
#include <string>
#include <vector>

#include "adv_fixture.h"
#include "engine/sosui.h"
#include "shell/voicequeue.h"
#include "sim/COMBAT.h"
#include "sim/QSTUFF.h"
#include "sim/RELATION.h"
#include "tools/cmpfile.h"

namespace {

class Interrupts : public AdvWorld {
protected:
    void SetUp() override
    {
        AdvWorld::SetUp();
        SeatCabinet(21);
        p = ADV_Cabinet[1];
        p->CurrentPower = 100.0f; // every check goes on to raise something
    }
    int QueuedInterrupts(int16_t id) const
    {
        int n = 0;
        for (int i = 0; i < QSTUFF_QueueCount; i++)
            n += QSTUFF_Queue[i].EventType == ET_ADVISOR_INTERRUPT && QSTUFF_Queue[i].ActingCountry == id;
        return n;
    }
    void Concerns(std::initializer_list<TAdvisorConcern> list)
    {
        int i = 0;
        for (const TAdvisorConcern& c : list) p->Concerns[i++] = c;
        for (; i < ADV_CONCERNS; i++) p->Concerns[i] = TAdvisorConcern{CONCERN_END, 255, 255, 0, 0};
    }
    TAdvisorProfile* p = nullptr;
};

TEST_F(Interrupts, TheDelayFollowsRankAndTemperament)
{
    struct Case {
        float ambition, ego;
        int8_t rank;
        int32_t seconds;
    } cases[] = {
        {3, 3, 1, 172800},  // 9 / 9 x 2 days
        {3, 3, 4, 864000},  // 9 / 9 x 10 days
        {1, 2.5f, 2, 1036800}, // 9 / 4.5 x 6 days
        {0, 0, 6, 1555200}, // traits at 0: as if the divisor were 1
    };
    for (const Case& c : cases) {
        p->Ambition = c.ambition, p->Ego = c.ego, p->CabinetRank = c.rank;
        EXPECT_EQ(AdvisorInterruptDelay(p), c.seconds) << c.ambition << " " << c.ego << " " << int(c.rank);
    }
}

// The next check is one queue entry of the advisor, due after his delay:
// Ambition 2 and Ego 5 at rank 3 wait 9 / 9 x 6 days.
TEST_F(Interrupts, TheNextCheckIsQueuedAfterTheAdvisorsDelay)
{
    QSTUFF_QueueCount = 0;
    p->Ambition = 2.0f;
    p->Ego = 5.0f;
    p->CabinetRank = 3;
    ScheduleAdvisorInterrupt(p);
    ASSERT_EQ(QSTUFF_QueueCount, 1);
    const TQueueRec& q = QSTUFF_Queue[0];
    EXPECT_EQ(q.timevalue, Now() + 6u * 86400u);
    EXPECT_EQ(q.EventType, 12);
    EXPECT_EQ(q.eventcode, 0);
    EXPECT_EQ(q.ActingCountry, p->ID);
    EXPECT_EQ(q.VictimCountry, -1);
    EXPECT_EQ(q.RecordStatus, RS_PENDING);
    EXPECT_FLOAT_EQ(q.oldambition, 1.0f);
    EXPECT_FLOAT_EQ(q.oldethic, 6.0f);
    EXPECT_EQ(q.HoldAmount, 0);
    EXPECT_EQ(q.Parent, -1);
    EXPECT_DOUBLE_EQ(q.Probability, 1.0);
    EXPECT_EQ(q.VVCaseId, -1);
}

// The advisor speaks up when the roll of 1..100 is at most Ambition x Ego +
// power: 2 x 3 + 40 = 46. An item whose time ran out on the way is marked
// overdue at no cost (the daily count charges it) and a new one is raised.
TEST_F(Interrupts, TheAdvisorSpeaksUpByHisWillAndPassesOverdueItems)
{
    auto seedRolling = [](int16_t roll) {
        for (uint32_t seed = 1; seed < 1000000; seed++) {
            Crt_Srand(seed);
            if (RandomRange(1, 100) == roll) return seed;
        }
        ADD_FAILURE() << "no seed rolls " << roll;
        return 1u;
    };
    Concerns({{20, CONCERN_MILITARY_INFLUENCE, 3, 60, 0}});
    p->Ambition = 2.0f;
    p->Ego = 3.0f;
    p->CurrentPower = 40.0f;
    p->Influence = p->Leadership = 50.0f;
    QSTUFF_QueueCount = 0;
    Crt_Srand(seedRolling(47));
    EXPECT_EQ(CheckAdvisorInterrupt(p->ID), 0);
    EXPECT_EQ(p->Agenda, nullptr);
    EXPECT_EQ(QueuedInterrupts(p->ID), 1) << "the next check is queued all the same";

    TAgendaItem* late = NewAgendaItem(p, CONCERN_TERRORISM, 24, 30, 0, 0, 4);
    GameState.GameSeconds += 2 * 86400;
    Crt_Srand(seedRolling(46));
    EXPECT_EQ(CheckAdvisorInterrupt(p->ID), 1);
    EXPECT_EQ(late->State, AGENDA_OVERDUE);
    EXPECT_EQ(late->TimesRaised, 1);
    EXPECT_FLOAT_EQ(p->Influence, 50.0f);
    EXPECT_FLOAT_EQ(p->Leadership, 50.0f);
    ASSERT_NE(p->CurrentItem, nullptr);
    EXPECT_EQ(p->CurrentItem->Country, 20);
    EXPECT_EQ(p->CurrentItem->Urgency, 3);
    EXPECT_EQ(p->Concerns[0].TimesRaised, 1);
    EXPECT_EQ(QueuedInterrupts(p->ID), 2);
}

// The interrupt window's request follows the agenda: some items overdue,
// all of them, or none.
TEST_F(Interrupts, TheRequestSaysHowLateTheAdvisorsItemsAre)
{
    const std::string several = "I have several things to discuss with you, some of which are past being timely. "
                                "If nothing else, I need to talk to you about ";
    const std::string nice = "It would be nice if you would talk to me when I need you on these things. "
                             "If nothing else, I need to talk to you about ";
    const std::string plain = "I need to talk to you about ";
    struct Case {
        int late; // of three items
        const std::string* text;
    } cases[] = {{1, &several}, {3, &nice}, {0, &plain}};
    for (const Case& c : cases) {
        while (p->Agenda) {
            TAgendaItem* next = p->Agenda->Next;
            delete p->Agenda;
            p->Agenda = next;
        }
        p->CurrentItem = nullptr;
        for (int i = 0; i < 3; i++) {
            TAgendaItem* a = NewAgendaItem(p, 1, 48, int16_t(10 + i), 0, 0, 2);
            if (i < c.late) a->DueTime = Now() - 1;
        }
        int16_t overdue = -1;
        const int16_t items = CountOverdueAgenda(p, &overdue);
        EXPECT_EQ(items, 3);
        EXPECT_EQ(overdue, c.late);
        EXPECT_EQ(InterruptRequestText(items, overdue), *c.text) << c.late;
    }
}

TEST_F(Interrupts, ACheckRaisesANewItemFromTheConcernsAndSchedulesTheNext)
{
    Concerns({{20, CONCERN_MILITARY_INFLUENCE, 3, 60, 0}, {21, CONCERN_NUCLEAR_INFLUENCE, 1, 40, 0}});
    const int before = QueuedInterrupts(p->ID);
    EXPECT_EQ(CheckAdvisorInterrupt(p->ID), 1);
    ASSERT_NE(p->CurrentItem, nullptr);
    EXPECT_EQ(p->CurrentItem, p->Agenda);
    EXPECT_TRUE(p->CurrentItem->Country == 20 || p->CurrentItem->Country == 21);
    EXPECT_EQ(p->CurrentItem->TimesRaised, 1);
    const uint32_t hours = (p->CurrentItem->DueTime - p->CurrentItem->RaisedTime) / 3600;
    EXPECT_GE(hours, 48u);
    EXPECT_LE(hours, 72u);
    EXPECT_EQ(QueuedInterrupts(p->ID), before + 1);
    EXPECT_EQ(ADV_CallBlink[1].BlinksLeft, 20);
    EXPECT_EQ(ADV_CallBlink[1].Lit, 1);
    // The item is due 48..72 hours on: the draw after the will's roll and
    // the concern's draw of 1..100.
    for (uint32_t seed = 1; seed <= 8; seed++) {
        Concerns({{20, CONCERN_MILITARY_INFLUENCE, 3, 60, 0}, {21, CONCERN_NUCLEAR_INFLUENCE, 1, 40, 0}});
        Crt_Srand(seed);
        RandomRange(1, 100);
        RandomRange(1, 100);
        const uint32_t want = uint32_t(RandomRange(48, 72));
        Crt_Srand(seed);
        ASSERT_EQ(CheckAdvisorInterrupt(p->ID), 1);
        EXPECT_EQ(p->CurrentItem->DueTime - p->CurrentItem->RaisedTime, want * 3600u) << "seed " << seed;
        p->CurrentItem->State = AGENDA_OVERDUE; // out of the way of the next round
    }
}

// With weights 50, 30 and 20 a draw of 51..80 takes the second; raised
// entries drop out of the draw; when all were raised, all are drawn alike.
TEST_F(Interrupts, TheWeightedDrawTakesTheEntriesNotYetRaised)
{
    Concerns({{20, 0, 1, 50, 0}, {21, 0, 1, 30, 0}, {22, 0, 1, 20, 0}});
    for (uint32_t seed = 1; seed <= 30; seed++) {
        Crt_Srand(seed);
        const int16_t r = RandomRange(1, 100);
        Crt_Srand(seed);
        EXPECT_EQ(PickConcern(p, 3), r <= 50 ? 0 : r <= 80 ? 1 : 2) << "draw " << r;
    }
    p->Concerns[0].TimesRaised = 1;
    for (uint32_t seed = 1; seed <= 30; seed++) {
        Crt_Srand(seed);
        EXPECT_NE(PickConcern(p, 3), 0);
    }
    for (int i = 0; i < 3; i++) p->Concerns[i].TimesRaised = 1;
    int seen[3] = {};
    for (uint32_t seed = 1; seed <= 60; seed++) {
        Crt_Srand(seed);
        seen[PickConcern(p, 3)]++;
    }
    EXPECT_GT(seen[0] * seen[1] * seen[2], 0);
}

TEST_F(Interrupts, TheChainEndsWithoutConcernsOrOutOfOfficeAndRestsWhileTheAdvisorsDo)
{
    Concerns({});
    const int before = QueuedInterrupts(p->ID);
    EXPECT_EQ(CheckAdvisorInterrupt(p->ID), 0);
    EXPECT_EQ(QueuedInterrupts(p->ID), before);
    Concerns({{20, 0, 1, 50, 0}});
    p->Condition = ADVCOND_SCANDAL;
    EXPECT_EQ(CheckAdvisorInterrupt(p->ID), 0);
    EXPECT_EQ(QueuedInterrupts(p->ID), before);
    p->Condition = ADVCOND_IN_OFFICE;
    ADV_Active = 0;
    EXPECT_EQ(CheckAdvisorInterrupt(p->ID), 0);
    ScheduleAdvisorInterrupt(p); // the schedule itself does not ask
    EXPECT_EQ(QueuedInterrupts(p->ID), before + 1);
    EXPECT_EQ(CheckAdvisorInterrupt(int16_t(ADVISOR_POOL_SIZE + 3)), 0);
}

// An open urgency-3 item raised once comes back in 75 per cent of the
// checks; raised three times it never does.
TEST_F(Interrupts, AnOpenItemIsRaisedAgainByItsUrgency)
{
    Concerns({});
    int again = 0;
    Crt_Srand(5);
    for (int k = 0; k < 1000; k++) {
        TAgendaItem* a = NewAgendaItem(p, 0, 48, 30, 0, 0, 3);
        if (CheckAdvisorInterrupt(p->ID) == 1) {
            again++;
            EXPECT_EQ(a->TimesRaised, 2);
            EXPECT_EQ(p->CurrentItem, a);
        }
        a->State = AGENDA_OVERDUE; // out of the way of the next round
    }
    EXPECT_NEAR(again / 1000.0, 0.75, 0.04);
    TAgendaItem* worn = NewAgendaItem(p, 0, 48, 31, 0, 0, 3);
    worn->TimesRaised = 3;
    for (int k = 0; k < 50; k++) EXPECT_EQ(CheckAdvisorInterrupt(p->ID), 0);
    worn->State = AGENDA_OVERDUE;
    // Raised again ten hours on, it is raised now and due as long after.
    TAgendaItem* a = NewAgendaItem(p, 0, 48, 32, 0, 0, 4);
    GameState.GameSeconds += 10 * 3600;
    for (int k = 0; k < 100 && a->TimesRaised == 1; k++) CheckAdvisorInterrupt(p->ID);
    EXPECT_EQ(a->TimesRaised, 2);
    EXPECT_EQ(a->RaisedTime, Now());
    EXPECT_EQ(a->DueTime, Now() + 48u * 3600u);
}

// Each step of the re-raise table at its edge: an item of urgency u raised
// t times comes back when the draw of 0..99 is below the step's chance and
// not when it equals it; once t reaches u, not even a draw of 0 brings it
// back.
TEST_F(Interrupts, TheReraiseChanceOfEachUrgencyAndRaising)
{
    Concerns({});
    // The check rolls 1..100 against the advisor's will first, then draws.
    auto seedDrawing = [](int16_t draw) {
        for (uint32_t seed = 1; seed < 1000000; seed++) {
            Crt_Srand(seed);
            RandomRange(1, 100);
            if (RandomRange(0, 99) == draw) return seed;
        }
        ADD_FAILURE() << "no seed draws " << draw;
        return 1u;
    };
    struct Case {
        uint8_t urgency, raised;
        int16_t chance; // 0: never raised again
    } cases[] = {
        {2, 1, 60}, {3, 1, 75}, {3, 2, 60}, {4, 1, 90}, {4, 2, 75}, {4, 3, 60},
        {0, 1, 0},  {1, 1, 0},  {2, 2, 0},  {3, 3, 0},  {4, 4, 0},
    };
    int16_t country = 40;
    for (const Case& c : cases) {
        for (int16_t draw : {int16_t(c.chance - 1), c.chance}) {
            if (draw < 0) continue;
            TAgendaItem* a = NewAgendaItem(p, 0, 48, country++, 0, 0, c.urgency);
            a->TimesRaised = c.raised;
            Crt_Srand(seedDrawing(draw));
            const bool raised = CheckAdvisorInterrupt(p->ID) == 1;
            EXPECT_EQ(raised, draw < c.chance)
                << "urgency " << int(c.urgency) << ", raised " << int(c.raised) << ", draw " << draw;
            EXPECT_EQ(a->TimesRaised, c.raised + (raised ? 1 : 0));
            a->State = AGENDA_OVERDUE; // out of the way of the next case
        }
    }
}

// An item due this very second is not yet late: the check may raise it
// again, and its 48 hours start anew from now.
TEST_F(Interrupts, AnItemDueThisSecondIsStillRaisedAgain)
{
    Concerns({});
    TAgendaItem* a = NewAgendaItem(p, 0, 48, 40, 0, 0, 4);
    GameState.GameSeconds += 48 * 3600;
    uint32_t seed = 1;
    for (; seed < 1000000; seed++) {
        Crt_Srand(seed);
        RandomRange(1, 100);
        if (RandomRange(0, 99) == 0) break;
    }
    Crt_Srand(seed);
    EXPECT_EQ(CheckAdvisorInterrupt(p->ID), 1);
    EXPECT_EQ(a->State, AGENDA_OPEN);
    EXPECT_EQ(a->TimesRaised, 2);
    EXPECT_EQ(a->RaisedTime, Now());
    EXPECT_EQ(a->DueTime, Now() + 48u * 3600u);
    EXPECT_EQ(p->CurrentItem, a);
}

// The advisor's voice asks for the President: <code>hs<urgency + 1><letter>
// in his folder, the letter a, b or c by a draw of 0..2. Only the urgency-3
// clip with the letter b is there.
TEST_F(Interrupts, TheVoiceIsChosenByTheItemsUrgencyAndADraw)
{
    const std::string code = p->FileID;
    assetio::WriteWholeFile("advisors/" + code + "/" + code + "hs4b.cmp",
                            cmpfile::Encode(std::vector<int16_t>(2205, 1000)));
    p->CurrentItem = NewAgendaItem(p, 0, 48, 30, 0, 0, 3);
    std::set<int16_t> letters;
    for (uint32_t seed = 1; seed <= 12000; seed += 1000) {
        Crt_Srand(seed);
        const int16_t letter = RandomRange(0, 2);
        letters.insert(letter);
        Crt_Srand(seed);
        SignalAdvisorInterrupt(1, 20, 300, 100);
        EXPECT_EQ(VOICE_Sounding != 0, letter == 1) << "letter " << char('a' + letter);
        StopVoiceMessage();
    }
    EXPECT_EQ(letters.size(), 3u);
    p->CurrentItem->Urgency = 2;
    for (uint32_t seed = 1; seed <= 6; seed++) {
        Crt_Srand(seed);
        SignalAdvisorInterrupt(1, 20, 300, 100);
        EXPECT_EQ(VOICE_Sounding, 0) << "no urgency-2 clip";
    }
}

// 20 lit phases of 300 ticks and 20 dark ones of 100: forty changes, and
// the button ends dark.
TEST_F(Interrupts, ABlinkShowsItsPhasesAndEndsDark)
{
    SOSClock = 5000;
    SignalAdvisorInterrupt(3, 20, 300, 100);
    // Lit at once for 300 ticks, then dark for 100.
    EXPECT_EQ(ADV_CallBlink[3].Lit, 1);
    EXPECT_EQ(ADV_CallBlink[3].NextToggle, 5300u);
    SOSClock = 5301;
    ServiceCallBlinks();
    EXPECT_EQ(ADV_CallBlink[3].Lit, 0);
    EXPECT_EQ(ADV_CallBlink[3].NextToggle, 5401u);
    EXPECT_EQ(ADV_CallBlink[3].BlinksLeft, 19);
    int changes = 2;
    for (int guard = 0; guard < 200 && ADV_CallBlink[3].BlinksLeft; guard++) {
        SOSClock = ADV_CallBlink[3].NextToggle + 1;
        ServiceCallBlinks();
        changes++;
    }
    EXPECT_EQ(changes, 40);
    EXPECT_EQ(ADV_CallBlink[3].Lit, 0);
    EXPECT_EQ(ADV_CallBlink[3].BlinksLeft, 0);
}

// Whether the item is new from the concerns or raised again, the call
// button blinks 20 lit phases of 300 ticks with dark phases of 100
// between: lit at once, dark 300 ticks on, lit again 100 ticks after that.
TEST_F(Interrupts, ARaisedItemBlinksTwentyLongLitPhasesWithShortDarkOnes)
{
    for (int path = 0; path < 2; path++) {
        ADV_CallBlink[1] = TCallBlink{};
        if (path == 0) {
            Concerns({{20, CONCERN_MILITARY_INFLUENCE, 3, 60, 0}});
        } else {
            Concerns({});
            TAgendaItem* a = NewAgendaItem(p, 0, 48, 30, 0, 0, 4);
            Crt_Srand(1);
            int k = 0;
            while (k < 100 && a->TimesRaised == 1) {
                CheckAdvisorInterrupt(p->ID);
                k++;
            }
            ASSERT_EQ(a->TimesRaised, 2) << "raised again";
            a->State = AGENDA_OVERDUE;
        }
        if (path == 0) {
            ASSERT_EQ(CheckAdvisorInterrupt(p->ID), 1);
        }
        const TCallBlink& b = ADV_CallBlink[1];
        EXPECT_EQ(b.BlinksLeft, 20) << "path " << path;
        EXPECT_EQ(b.Lit, 1) << "path " << path;
        EXPECT_EQ(b.LitTicks, 300) << "path " << path;
        EXPECT_EQ(b.DarkTicks, 100) << "path " << path;
        EXPECT_EQ(b.NextToggle, SOSClock + 300u) << "path " << path;
        ToggleCallBlink(1);
        EXPECT_EQ(b.Lit, 0);
        EXPECT_EQ(b.BlinksLeft, 19);
        EXPECT_EQ(b.NextToggle, SOSClock + 100u) << "path " << path;
    }
}

// ---- concerns -----------------------------------------------------------------------------

class Concerns : public AdvWorld {
protected:
    void SetUp() override
    {
        AdvWorld::SetUp();
        MakeResident();
        SeatCabinet(31);
        TWorldRecord w = WorldRec();
        for (int16_t& c : w.TerroristWatchList) c = -1;
        SetWorldRec(w);
    }
    void MakeResident()
    {
        for (int id = COUNTRY_FILE; id <= REGION_FILE; ++id) ASSERT_EQ(MakeDataFileResident(id), DATA_OK);
    }
    TWorldRecord WorldRec()
    {
        TWorldRecord w;
        DecodeWorldRecord(WORLD_Record, &w);
        return w;
    }
    void SetWorldRec(const TWorldRecord& w) { EncodeWorldRecord(&w, WORLD_Record); }
};

// Full mood (no unhappiness): f is drawn from 0..spread per cent; with a
// spread of 0 the urgency is x + 0.5, held to 0..4.
TEST_F(Concerns, TheUrgencyLeansTowardsTheAdvisorsTemperament)
{
    TAdvisorProfile* a = ADV_Cabinet[2];
    a->Mood = a->MoodMax;
    a->Ambition = 2, a->Ego = 2, a->CabinetRank = 2; // b = 1
    EXPECT_FLOAT_EQ(AdvisorConcernUrgency(2, 3.0f, 0), 3.5f);
    EXPECT_FLOAT_EQ(AdvisorConcernUrgency(2, 10.0f, 0), 4.0f);
    EXPECT_FLOAT_EQ(AdvisorConcernUrgency(2, -2.0f, 0), 0.0f);
    for (uint32_t seed = 1; seed <= 10; seed++) {
        Crt_Srand(seed);
        const float f = RandomRange(0, 100) / 100.0f;
        Crt_Srand(seed);
        EXPECT_FLOAT_EQ(AdvisorConcernUrgency(2, 3.0f, 100), 3.0f * (1 - f) + 1.0f * f + 0.5f);
    }
    // Mood 5 of 8: u = 3.75 + 0.5, so f is drawn from 4..20 per cent; with
    // Ambition and Ego 6 at rank 6 the temperament 5 is held to 4.
    a->Mood = 5;
    a->MoodMax = 8;
    a->Ambition = 6, a->Ego = 6, a->CabinetRank = 6;
    for (uint32_t seed = 1; seed <= 10; seed++) {
        Crt_Srand(seed);
        const float f = RandomRange(4, 20) / 100.0f;
        Crt_Srand(seed);
        EXPECT_FLOAT_EQ(AdvisorConcernUrgency(2, 1.0f, 20), 1.0f * (1 - f) + 4.0f * f + 0.5f) << "seed " << seed;
    }
    a->MoodMax = 20;
    a->Ambition = 2, a->Ego = 2, a->CabinetRank = 2;
    // A deeply unhappy advisor draws f from 10..20 per cent.
    a->Mood = 0;
    for (uint32_t seed = 1; seed <= 10; seed++) {
        Crt_Srand(seed);
        const float u = AdvisorConcernUrgency(2, 4.0f, 20);
        EXPECT_GE(u, 4.0f * 0.8f + 0.2f + 0.5f - 1e-4f);
        EXPECT_LE(u, 4.0f);
    }
    // His unhappiness of 10 is not below a spread of 10: f is drawn from
    // half the spread up, 5..10 per cent.
    for (uint32_t seed = 1; seed <= 10; seed++) {
        Crt_Srand(seed);
        const float f = RandomRange(5, 10) / 100.0f;
        Crt_Srand(seed);
        EXPECT_FLOAT_EQ(AdvisorConcernUrgency(2, 3.0f, 10), 3.0f * (1 - f) + 1.0f * f + 0.5f) << "seed " << seed;
    }
}

// Hawkishness 6: Defense 1.7 and CIA 1.5 against 1 for the others, raw
// 20, 20, 34, 30, 20 of 124.
TEST_F(Concerns, TheChiefOfStaffWeighsTheOtherPostsByHisHawkishness)
{
    for (int k = 1; k < CABINET_POSTS; k++) {
        ADV_Cabinet[k]->Concerns[0] = TAdvisorConcern{uint8_t(10 + k), uint8_t(k), 2, 30, 0};
        ADV_Cabinet[k]->Concerns[1] = TAdvisorConcern{uint8_t(20 + k), uint8_t(k), 3, 50, 0};
        ADV_Cabinet[k]->Concerns[2].Country = CONCERN_END;
    }
    struct Case {
        float h;
        uint8_t weights[5];
    } cases[] = {
        {6.0f, {16, 16, 27, 24, 16}},
        {3.5f, {19, 19, 23, 19, 19}},
        {1.0f, {19, 29, 13, 10, 29}},
    };
    TAdvisorConcern list[ADV_CONCERNS];
    for (const Case& c : cases) {
        ChiefOfStaffConcerns(list, c.h);
        for (int k = 0; k < 5; k++) {
            EXPECT_EQ(list[k].Country, 20 + k + 1) << "the heaviest entry of post " << k + 1;
            EXPECT_EQ(list[k].Urgency, 3);
            EXPECT_EQ(list[k].Weight, c.weights[k]) << "h " << c.h << " post " << k + 1;
        }
        EXPECT_EQ(list[5].Country, CONCERN_END);
    }
}

// No country is ambitious and unscrupulous enough and the watch list is
// empty: the Director of CIA has nothing, and the Chief of Staff's list ends
// after three entries.
TEST_F(Concerns, AnEmptyListOfTheCIAShortensTheChiefOfStaffs)
{
    TCountryRecord spender = Country(7);
    spender.DefenseShare = 0.5f;
    spender.MilitarySpending = 2.0e9;
    SetCountry(7, spender);
    UpdateAdvisorConcerns();
    EXPECT_EQ(ConcernCount(ADV_Cabinet[POST_CIA]), 0);
    EXPECT_EQ(ConcernCount(ADV_Cabinet[POST_CHIEF_OF_STAFF]), 3);
    EXPECT_EQ(ConcernCount(ADV_Cabinet[POST_NSA]), 15);
    EXPECT_EQ(ConcernCount(ADV_Cabinet[POST_STATE]), 20);
    EXPECT_EQ(ConcernCount(ADV_Cabinet[POST_ECONOMIC]), 22);
    for (int k = 0; k < CABINET_POSTS; k++) {
        if (k == POST_DEFENSE) continue;
        for (int i = 0; i < ConcernCount(ADV_Cabinet[k]); i++)
            EXPECT_NE(ADV_Cabinet[k]->Concerns[i].Country, US_COUNTRY) << "post " << k;
    }
}

TEST_F(Concerns, TheCIAWatchesTheRuthlessAndTheWatchList)
{
    TCountryNumbers n = Numbers(40);
    n.Ethic = 0.5f, n.Ambition = 5.0f; // key 15
    SetNumbers(40, n);
    n = Numbers(41);
    n.Ethic = 1.5f, n.Ambition = 4.0f; // key 6
    SetNumbers(41, n);
    TWorldRecord w = WorldRec();
    w.TerroristWatchList[0] = 50;
    w.TerroristWatchList[1] = 41; // on the list: counts only there
    SetWorldRec(w);
    TAdvisorConcern list[ADV_CONCERNS];
    CIA_WatchForTerrorists(list);
    EXPECT_EQ(list[0].Country, 40);
    EXPECT_EQ(list[0].Kind, CONCERN_POTENTIAL_TERRORISM);
    EXPECT_EQ(list[0].Weight, 100);
    EXPECT_EQ(list[1].Country, 50);
    EXPECT_EQ(list[1].Kind, CONCERN_TERRORISM);
    EXPECT_EQ(list[2].Country, 41);
    EXPECT_EQ(list[3].Country, CONCERN_END);
}

// At a world peace level of 0 the economic keys are all 0.
TEST_F(Concerns, TheSecurityAdvisorWeighsInfluenceByTheWorldsPeace)
{
    TWorldRecord w = WorldRec();
    w.WorldPeaceLevel = 0.0f;
    SetWorldRec(w);
    TCountryRecord c = Country(60);
    c.MilitaryInfluence = 50.0;
    SetCountry(60, c);
    TAdvisorConcern list[ADV_CONCERNS];
    SecurityAdvisorConcerns(list);
    EXPECT_EQ(list[0].Country, 60);
    EXPECT_EQ(list[0].Kind, CONCERN_MILITARY_INFLUENCE);
    EXPECT_EQ(list[5].Kind, CONCERN_NUCLEAR_INFLUENCE);
    for (int i = 10; i < 15; i++) {
        EXPECT_EQ(list[i].Kind, CONCERN_ECONOMIC_INFLUENCE);
        EXPECT_EQ(list[i].Weight, 0);
    }
    EXPECT_EQ(list[15].Country, CONCERN_END);
}

TEST_F(Concerns, TheEconomicAdvisorAddsTheTwoPoorestCountries)
{
    for (int i = 0; i < NUM_COUNTRIES; i++) {
        TCountryRecord c = Country(i);
        c.PerCapitaIncome = i == 3 ? 10.0 : i == 8 ? 20.0 : 5000.0 + i;
        if (i == 3 || i == 8) c.TotalInfluence = 0.5;
        SetCountry(i, c);
    }
    TAdvisorConcern list[ADV_CONCERNS];
    EconomicConcerns(list);
    EXPECT_EQ(list[20].Country, 3);
    EXPECT_EQ(list[21].Country, 8);
    EXPECT_EQ(list[20].Kind, CONCERN_ECONOMIC_STABILITY);
    EXPECT_EQ(list[22].Country, CONCERN_END);
}

// A country spending over a billion at a higher defence rate than the U.S.
// leads the Secretary of Defense's list; the rows after it fill the twenty.
TEST_F(Concerns, TheSecretaryOfDefenseWatchesTheBigSpenders)
{
    TCountryRecord c = Country(7);
    c.DefenseShare = 0.5f;
    c.MilitarySpending = 2.0e9;
    SetCountry(7, c);
    TAdvisorConcern list[ADV_CONCERNS];
    DefenseConcerns(list);
    EXPECT_EQ(list[0].Country, 7);
    EXPECT_EQ(list[0].Kind, CONCERN_DEFENSE_SPENDING);
    EXPECT_EQ(list[19].Kind, CONCERN_DEFENSE_SPENDING);
    EXPECT_EQ(list[20].Country, CONCERN_END);
}

// At peace level 5 the military and nuclear keys weigh 7 - 5 = 2 and the
// economic ones 5 (every country alike towards the U.S.): military 8 x 2
// for country 60 and 2 x 2 for the rest, nuclear 6 x 2 for 61 and 0 for
// the rest, economic 4 x 5 for 62 and 2 x 5 for the rest. The fifteen keys
// add up to 16 + 4 x 4 + 12 + 20 + 4 x 10 = 104: weights 15, 4, 12, 0, 19
// and 10.
TEST_F(Concerns, TheSecurityAdvisorsSharesAtPeaceLevelFive)
{
    TWorldRecord w = WorldRec();
    w.WorldPeaceLevel = 5.0f;
    SetWorldRec(w);
    TCountryRecord c = Country(60);
    c.MilitaryInfluence = 8.0;
    SetCountry(60, c);
    c = Country(61);
    c.NuclearInfluence = 6.0;
    SetCountry(61, c);
    c = Country(62);
    c.EconomicInfluence = 4.0;
    SetCountry(62, c);
    TAdvisorConcern list[ADV_CONCERNS];
    SecurityAdvisorConcerns(list);
    const struct {
        int at, country;
        uint8_t kind, weight;
    } want[] = {{0, 60, CONCERN_MILITARY_INFLUENCE, 15}, {4, -1, CONCERN_MILITARY_INFLUENCE, 4},
                {5, 61, CONCERN_NUCLEAR_INFLUENCE, 12},  {9, -1, CONCERN_NUCLEAR_INFLUENCE, 0},
                {10, 62, CONCERN_ECONOMIC_INFLUENCE, 19}, {14, -1, CONCERN_ECONOMIC_INFLUENCE, 10}};
    for (const auto& e : want) {
        SCOPED_TRACE(e.at);
        if (e.country >= 0) {
            EXPECT_EQ(list[e.at].Country, e.country);
        }
        EXPECT_EQ(list[e.at].Kind, e.kind);
        EXPECT_EQ(list[e.at].Weight, e.weight);
        EXPECT_EQ(list[e.at].TimesRaised, 0);
    }
    for (int i = 1; i < 4; i++) EXPECT_EQ(list[i].Weight, 4);
    EXPECT_EQ(list[15].Country, CONCERN_END);
}

// The twenty most strategic countries, weighed by strategic value and three
// times their anxieties: country 10 of value 40 and anxieties 150, country
// 11 of value 5 and anxieties 200, eighteen more of value 5 and anxieties
// 150 (T = 135, A = 3050). Keys over their sum 4: 10 (40 / 135 + 450 / 3050)
// / 4 = 11.1%, 11 (5 / 135 + 600 / 3050) / 4 = 5.8%, the others 4.6%.
TEST_F(Concerns, TheSecretaryOfStateWeighsStrategyAndThreeTimesAnxiety)
{
    for (int i = 10; i < 30; i++) {
        TCountryRecord c = Country(i);
        c.StrategicImportance = i == 10 ? 40.0f : 5.0f;
        SetCountry(i, c);
    }
    TCountryStrategy st = Strategy(11);
    st.SocialThreatAnxiety = st.EconomicThreatAnxiety = st.PoliticalThreatAnxiety = 40.0;
    st.MilitaryThreatAnxiety = st.NuclearThreatAnxiety = 40.0;
    SetStrategy(11, st);
    TAdvisorConcern list[ADV_CONCERNS];
    StateConcerns(list);
    EXPECT_EQ(list[0].Country, 10);
    EXPECT_EQ(list[0].Weight, 11);
    EXPECT_EQ(list[1].Country, 11);
    EXPECT_EQ(list[1].Weight, 6);
    for (int i = 2; i < 20; i++) {
        EXPECT_GE(list[i].Country, 12);
        EXPECT_LT(list[i].Country, 30);
        EXPECT_EQ(list[i].Kind, CONCERN_HIGH_ANXIETY);
        EXPECT_EQ(list[i].Weight, 5);
    }
    EXPECT_EQ(list[20].Country, CONCERN_END);
}

// Which list the Secretary of Defense keeps: a higher defence rate than the
// U.S.'s counts only with a spending over a billion; without one, a rate
// above 9 - peace level (6 here) gives the rate list, and with neither a
// spending above the U.S.'s gives the military list of 22 rows. A rate of
// 6.5 against the U.S.'s 0.05 is 130 times over: the top urgency.
TEST_F(Concerns, TheSecretaryOfDefenseKeepsOneListByWhatCounts)
{
    TCountryRecord c = Country(7);
    c.DefenseShare = 0.5f;
    c.MilitarySpending = 5.0e8;
    SetCountry(7, c);
    TAdvisorConcern list[ADV_CONCERNS];
    DefenseConcerns(list);
    EXPECT_EQ(list[0].Country, 7);
    EXPECT_EQ(list[0].Kind, CONCERN_MILITARY_SPENDING);
    EXPECT_EQ(list[21].Kind, CONCERN_MILITARY_SPENDING);
    EXPECT_EQ(list[22].Country, CONCERN_END);

    c = Country(8);
    c.DefenseShare = 6.5f;
    SetCountry(8, c);
    DefenseConcerns(list);
    EXPECT_EQ(list[0].Country, 8);
    EXPECT_EQ(list[0].Kind, CONCERN_DEFENSE_RATE);
    EXPECT_EQ(list[0].Urgency, 4);
    EXPECT_EQ(list[0].Weight, 0);
    EXPECT_EQ(list[19].Kind, CONCERN_DEFENSE_RATE);
    EXPECT_EQ(list[20].Country, CONCERN_END);
}

// A war under way (the rule's own choice of record, the game's test never
// matching): an active record of an attacker in another country's theatre
// adds a concern of kind 7 naming the theatre after the list; a defender's
// record or an ended one adds none. Forces as large as the U.S.'s give the
// top urgency.
TEST_F(Concerns, TheSecretaryOfDefenseWatchesAWarUnderWay)
{
    TCountryRecord c = Country(7);
    c.DefenseShare = 0.5f;
    c.MilitarySpending = 2.0e9;
    SetCountry(7, c);
    SaveConflictFile({TConflictRec{1, SIDE_DEFENDING, 30, 31, 0, 0}, TConflictRec{0, SIDE_ATTACKING, 32, 33, 0, 0}});
    TAdvisorConcern list[ADV_CONCERNS];
    DefenseConcerns(list);
    EXPECT_EQ(list[20].Country, CONCERN_END);
    SaveConflictFile({TConflictRec{1, SIDE_DEFENDING, 30, 31, 0, 0}, TConflictRec{1, SIDE_ATTACKING, 34, 35, 0, 0}});
    DefenseConcerns(list);
    EXPECT_EQ(list[0].Kind, CONCERN_DEFENSE_SPENDING);
    EXPECT_EQ(list[20].Country, 34);
    EXPECT_EQ(list[20].Kind, CONCERN_IN_WAR);
    EXPECT_EQ(list[20].Urgency, 4);
    EXPECT_EQ(list[20].Weight, 0);
    EXPECT_EQ(list[21].Country, CONCERN_END);
}

// The war's urgency draws f from 0..20 per cent like the rest of the
// Secretary of Defense's: forces of a tenth of the U.S.'s give x = 2, and
// a content advisor of temperament 4 makes 2 (1 - f) + 4 f + 0.5 at most
// 2.9, so always 2.
TEST_F(Concerns, TheWarsUrgencyStaysWithinTheSecretaryOfDefensesSpread)
{
    TAdvisorProfile* a = ADV_Cabinet[POST_DEFENSE];
    a->Mood = a->MoodMax;
    a->Ambition = a->Ego = 6.0f;
    a->CabinetRank = 6;
    TCountryRecord c = Country(7);
    c.DefenseShare = 0.5f;
    c.MilitarySpending = 2.0e9;
    SetCountry(7, c);
    const double usMil = Country(US_COUNTRY).MilitaryInfluence;
    c = Country(34);
    c.MilitaryInfluence = usMil / 10;
    SetCountry(34, c);
    c = Country(35);
    c.MilitaryInfluence = 0;
    SetCountry(35, c);
    SaveConflictFile({TConflictRec{1, SIDE_ATTACKING, 34, 35, 0, 0}});
    TAdvisorConcern list[ADV_CONCERNS];
    for (uint32_t seed = 1; seed <= 30; seed++) {
        Crt_Srand(seed);
        DefenseConcerns(list);
        ASSERT_EQ(list[20].Kind, CONCERN_IN_WAR);
        EXPECT_EQ(list[20].Urgency, 2) << "seed " << seed;
    }
}

// An ethic of exactly 1.0 is ruthless enough for the larger key: ambition 4
// + 10 = 14 against 6 + 2 = 8 of an ethic of 2.0; shares 64 and 36.
TEST_F(Concerns, TheCIAsKeyTakesAnEthicOfOneAsRuthless)
{
    TCountryNumbers n = Numbers(40);
    n.Ethic = 1.0f, n.Ambition = 4.0f;
    SetNumbers(40, n);
    n = Numbers(41);
    n.Ethic = 2.0f, n.Ambition = 6.0f;
    SetNumbers(41, n);
    TAdvisorConcern list[ADV_CONCERNS];
    CIA_WatchForTerrorists(list);
    EXPECT_EQ(list[0].Country, 40);
    EXPECT_EQ(list[0].Weight, 64);
    EXPECT_EQ(list[1].Country, 41);
    EXPECT_EQ(list[1].Weight, 36);
    EXPECT_EQ(list[2].Country, CONCERN_END);
}

// The Economic Advisor's urgency and weights, worked from the rule: the
// U.S. at 64000 a head against country 10's 1000 gives y = 64000 x 0.03125
// / 1000 = 2; Ethic 4 gives g = 3 / 6 x 0.7 = 0.35, so x = 2 - 0.7 + 0.5 =
// 1.8. A content advisor (f of 0..40 per cent) of temperament 0 (Ambition
// and Ego 1 at rank 1): 1.8 x (1 - f) + 0.5 is 2 below f = 17 per cent,
// else 1. The keys m - figure: 0 for country 10, 500 for the nineteen at
// 500, 1000 for the two poorest at 0; of 11500: weights 0, 4 and 9.
TEST_F(Concerns, TheEconomicAdvisorsUrgencyAndWeights)
{
    for (int i = 10; i < 30; i++) {
        TCountryRecord c = Country(i);
        c.TotalInfluence = 5.0;
        c.PerCapitaIncome = i == 10 ? 1000.0 : 500.0;
        SetCountry(i, c);
    }
    TAdvisorProfile* ea = ADV_Cabinet[POST_ECONOMIC];
    ea->Ethic = 4.0f;
    ea->Ambition = ea->Ego = 1.0f;
    ea->CabinetRank = 1;
    ea->Mood = ea->MoodMax;
    TAdvisorConcern list[ADV_CONCERNS];
    // With the U.S. at 6.4 million a head y = 200 and x = 200 - 70 + 0.5,
    // held at 4: the urgency is 4 (1 - f) + 0.5.
    struct Case {
        double usIncome;
        float x;
    };
    for (Case c : {Case{64000.0, 1.8f}, Case{6.4e6, 4.0f}}) {
        TCountryRecord us = Country(US_COUNTRY);
        us.PerCapitaIncome = c.usIncome;
        SetCountry(US_COUNTRY, us);
        for (uint32_t seed = 1; seed <= 40; seed++) {
            Crt_Srand(seed);
            const int16_t draw = RandomRange(0, 40);
            Crt_Srand(seed);
            EconomicConcerns(list);
            ASSERT_EQ(list[0].Country, 10);
            EXPECT_EQ(list[0].Urgency, int(c.x * (1 - draw / 100.0f) + 0.5f)) << c.x << ", f " << draw << " per cent";
        }
    }
    EXPECT_EQ(list[0].Weight, 0);
    for (int i = 1; i < 20; i++) EXPECT_EQ(list[i].Weight, 4) << i;
    EXPECT_EQ(list[20].Weight, 9);
    EXPECT_EQ(list[21].Weight, 9);
    EXPECT_EQ(list[22].Country, CONCERN_END);
}

// Each rule draws f from its own spread: the Director of CIA 0..10 per cent,
// the Secretary of Defense 0..20. Content advisors of temperament 0
// (Ambition and Ego 1 at rank 1) make the urgency x (1 - f) + 0.5. The CIA's
// ruthless country 40 gets x = 3 (its military influence set so), the watch
// list's country 50 x = 2; the Secretary of Defense's country 7, at three
// times the U.S. Defense Rate, x = 3.
TEST_F(Concerns, EachRuleDrawsTheUrgencyWithinItsOwnSpread)
{
    for (int slot : {POST_CIA, POST_DEFENSE}) {
        TAdvisorProfile* a = ADV_Cabinet[slot];
        a->Mood = a->MoodMax;
        a->Ambition = a->Ego = 1.0f;
        a->CabinetRank = 1;
    }
    TCountryNumbers n = Numbers(40);
    n.Ethic = 0.5f, n.Ambition = 5.0f;
    SetNumbers(40, n);
    const double usMil = Country(US_COUNTRY).MilitaryInfluence;
    TCountryRecord c = Country(40);
    c.MilitaryInfluence = (3.0 - (7 - RelationLevel(US_COUNTRY, 40)) * 0.5) * usMil / 25.0;
    SetCountry(40, c);
    TWorldRecord w = WorldRec();
    w.TerroristWatchList[0] = 50;
    SetWorldRec(w);
    TCountryRecord us = Country(US_COUNTRY);
    us.DefenseShare = 0.25f;
    SetCountry(US_COUNTRY, us);
    c = Country(7);
    c.DefenseShare = 0.75f;
    c.MilitarySpending = 2.0e9;
    SetCountry(7, c);
    auto urgency = [](float x, int draw) { return int(x * (1 - draw / 100.0f) + 0.5f); };
    TAdvisorConcern list[ADV_CONCERNS];
    for (uint32_t seed = 1; seed <= 30; seed++) {
        Crt_Srand(seed);
        const int16_t first = RandomRange(0, 10), second = RandomRange(0, 10);
        Crt_Srand(seed);
        CIA_WatchForTerrorists(list);
        ASSERT_EQ(list[0].Country, 40);
        ASSERT_EQ(list[1].Country, 50);
        EXPECT_EQ(list[0].Urgency, urgency(3, first)) << "seed " << seed;
        EXPECT_EQ(list[1].Urgency, urgency(2, second)) << "seed " << seed;
        Crt_Srand(seed);
        const int16_t draw = RandomRange(0, 20);
        Crt_Srand(seed);
        DefenseConcerns(list);
        ASSERT_EQ(list[0].Country, 7);
        ASSERT_EQ(list[0].Kind, CONCERN_DEFENSE_SPENDING);
        EXPECT_EQ(list[0].Urgency, urgency(3, draw)) << "seed " << seed;
    }
}

// A world file that cannot be had ends the program with the marker of the
// rule that wanted it.
class ConcernFiles : public AdvWorld {
protected:
    void SetUp() override
    {
        AdvWorld::SetUp();
        SeatCabinet(31);
    }
};

TEST_F(ConcernFiles, AMissingWorldFileEndsTheProgramWithTheRulesMarker)
{
    struct Case {
        int file;
        void (*rule)(TAdvisorConcern*);
        const char* marker;
    } cases[] = {
        {COUNTRY_FILE, SecurityAdvisorConcerns, "ADVISOR2(2): Can't load COUNTRY_FILE."},
        {COUNTRY_FILE, StateConcerns, "ADVISOR2(0): Can't load COUNTRY_FILE."},
        {STRATEGY_FILE, StateConcerns, "ADVISOR2(1): Can't load STRATEGY_FILE."},
        {COUNTRY_FILE, DefenseConcerns, "ADVISOR2(3): Can't load COUNTRY_FILE."},
        {NUMBERS_FILE, CIA_WatchForTerrorists, "ADVISOR2(4): Can't load NUMBERS_FILE."},
        {COUNTRY_FILE, CIA_WatchForTerrorists, "ADVISOR2:CIA_WATCHFORTERRORISTS(0)"},
        {COUNTRY_FILE, EconomicConcerns, "ADVISOR2(5): Can't load COUNTRY_FILE."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.marker);
        const std::string kept = ReadText(DATA_FileNames[c.file]);
        std::remove(DATA_FileNames[c.file]);
        EXPECT_EXIT(
            {
                TAdvisorConcern list[ADV_CONCERNS];
                c.rule(list);
            },
            ::testing::ExitedWithCode(OOPS_EXIT_STATUS), "");
        WriteText(DATA_FileNames[c.file], kept);
        const std::string oops = ReadText("OOPS.txt");
        EXPECT_NE(oops.find(c.marker), std::string::npos) << oops;
        std::remove("OOPS.txt");
    }
}

} // namespace
