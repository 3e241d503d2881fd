// The advisors' interrupts and their call buttons' blinking, and the weekly
// concerns the interrupts draw on.
#include <gtest/gtest.h>

#include "adv_fixture.h"
#include "engine/sosui.h"
#include "sim/QSTUFF.h"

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

// 20 lit phases of 300 ticks and 20 dark ones of 100: forty changes, and
// the button ends dark.
TEST_F(Interrupts, ABlinkShowsItsPhasesAndEndsDark)
{
    SignalAdvisorInterrupt(3, 20, 300, 100);
    int changes = 1;
    for (int guard = 0; guard < 200 && ADV_CallBlink[3].BlinksLeft; guard++) {
        SOSClock = ADV_CallBlink[3].NextToggle + 1;
        ServiceCallBlinks();
        changes++;
    }
    EXPECT_EQ(changes, 40);
    EXPECT_EQ(ADV_CallBlink[3].Lit, 0);
    EXPECT_EQ(ADV_CallBlink[3].BlinksLeft, 0);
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
    // A deeply unhappy advisor draws f from 10..20 per cent.
    a->Mood = 0;
    for (uint32_t seed = 1; seed <= 10; seed++) {
        Crt_Srand(seed);
        const float u = AdvisorConcernUrgency(2, 4.0f, 20);
        EXPECT_GE(u, 4.0f * 0.8f + 0.2f + 0.5f - 1e-4f);
        EXPECT_LE(u, 4.0f);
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

} // namespace
