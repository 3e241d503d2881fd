// An advisor's traits and standing in play: the setters' clamps, the
// recomputed mood, power and rank, the review targets, overdue agenda items
// and the recommendations' re-raising and outcomes.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "adv_fixture.h"

namespace {

class Standing : public AdvWorld {
protected:
    void SetUp() override
    {
        AdvWorld::SetUp();
        SeatCabinet(11);
        p = ADV_Cabinet[2];
    }
    TAdvisorProfile* p = nullptr;
};

// A seed after which the next draws of RandomRange(lo, hi) start with the
// given values.
uint32_t SeedDrawing(int16_t lo, int16_t hi, std::initializer_list<int16_t> draws)
{
    for (uint32_t seed = 1; seed < 1000000; seed++) {
        Crt_Srand(seed);
        bool all = true;
        for (int16_t v : draws) all = all && RandomRange(lo, hi) == v;
        if (all) return seed;
    }
    ADD_FAILURE() << "no seed draws the wanted values";
    return 1;
}

TEST_F(Standing, TheSettersKeepTheirRangesAndRestWhileTheAdvisorsDo)
{
    struct Case {
        bool trait;
        int which;
        float value, want;
    } cases[] = {
        {true, TRAIT_AMBITION, 7.5f, 6.0f}, {true, TRAIT_EGO, -1.0f, 0.0f},  {true, TRAIT_ETHIC, 2.5f, 2.5f},
        {false, STANDING_LEADERSHIP, 0.2f, 1.0f}, {false, STANDING_POPULARITY, 120.0f, 100.0f},
        {false, STANDING_INFLUENCE, 42.0f, 42.0f},
    };
    for (const Case& c : cases) {
        if (c.trait) SetAdvisorTrait(p, c.which, c.value, 1);
        else SetAdvisorStanding(p, c.which, c.value, 1);
    }
    EXPECT_FLOAT_EQ(p->Ambition, 6.0f);
    EXPECT_FLOAT_EQ(p->Ego, 0.0f);
    EXPECT_FLOAT_EQ(p->Ethic, 2.5f);
    EXPECT_FLOAT_EQ(p->Leadership, 1.0f);
    EXPECT_FLOAT_EQ(p->Popularity, 100.0f);
    EXPECT_FLOAT_EQ(p->Influence, 42.0f);
    EXPECT_FLOAT_EQ(p->CurrentPower, (42.0f * 3 + 1.0f * 2 + 100.0f) / 6);
    ADV_Active = 0;
    SetAdvisorTrait(p, TRAIT_AMBITION, 1.0f, 1);
    SetAdvisorStanding(p, STANDING_INFLUENCE, 90.0f, 1);
    EXPECT_FLOAT_EQ(p->Ambition, 6.0f);
    EXPECT_FLOAT_EQ(p->Influence, 42.0f);
}

// The mood is rescaled to the new ceiling and may fall to 0 (the game's own
// rounding); the power and the ranks follow.
TEST_F(Standing, ANewMoodCeilingRescalesTheMood)
{
    p->Mood = 1;
    p->MoodMax = 45;
    p->Ambition = 6.0f;
    SetAdvisorTrait(p, TRAIT_EGO, 6.0f, 1);
    EXPECT_EQ(p->MoodMax, 9);
    EXPECT_EQ(p->Mood, 0);
    SetAdvisorStanding(p, STANDING_INFLUENCE, 100.0f, 1);
    SetAdvisorStanding(p, STANDING_LEADERSHIP, 100.0f, 1);
    SetAdvisorStanding(p, STANDING_POPULARITY, 100.0f, 1);
    EXPECT_EQ(p->CabinetRank, 1);
}

TEST_F(Standing, AReviewSetsItsTargetsAndItsDate)
{
    p->Ambition = 3.5f;
    p->Influence = 40.0f;
    p->Leadership = 100.0f;
    StartAdvisorReview(p);
    // 40 + (3.5 - 2) / 33 x (100 - 40).
    EXPECT_NEAR(p->Review[1], 42.7273f, 1e-3f);
    EXPECT_FLOAT_EQ(p->Review[4], 100.0f);
    EXPECT_EQ(p->NextReviewTime, Now() + 3u * 172800u);
    EXPECT_GE(p->ExpectedRank, 1);
    // The rank expected: CabinetRank less a draw of A / 2 .. A, divided by
    // 3, at least 1; the next review 7 - A steps of two days away.
    struct Case {
        float ambition;
        int8_t rank;
        int16_t draw;
        int8_t expected;
        uint32_t steps;
    } cases[] = {{6.0f, 6, 5, 5, 1}, {6.0f, 6, 6, 4, 1}, {6.0f, 2, 6, 1, 1}, {3.5f, 5, 2, 5, 3}, {1.0f, 4, 1, 4, 6}};
    for (const Case& c : cases) {
        p->Ambition = c.ambition;
        p->CabinetRank = c.rank;
        Crt_Srand(SeedDrawing(int16_t(std::trunc(c.ambition * 0.5f)), int16_t(c.ambition), {c.draw}));
        StartAdvisorReview(p);
        EXPECT_EQ(p->ExpectedRank, c.expected) << c.ambition << " " << int(c.rank) << " " << c.draw;
        EXPECT_EQ(p->NextReviewTime, Now() + c.steps * 172800u);
    }
}

// The mood evaluation off the top of the cabinet, worked from its steps:
// standings against their last review and their targets
// 3 x (60 - 50) + 2 x (40 - 45) + (70 - 60) + 3 x (60 - 55) + 2 x (40 - 50)
// + (70 - 80) = 15; rank 3 where 2 was expected, Ambition 2:
// (9 - 4) x 2 x 0.5 = 5; the top advisor's power 70 against 40: -10. So 10,
// a chance of 40 + 10; with a bonus of -30, -20 and a chance of 60 - 20.
TEST_F(Standing, TheMoodWeighsStandingRankAndTheTopAdvisor)
{
    for (TAdvisorProfile* q : ADV_Cabinet) q->CabinetRank = 4;
    ADV_Cabinet[0]->CabinetRank = 1;
    ADV_Cabinet[0]->CurrentPower = 70.0f;
    ADV_Cabinet[5]->CabinetRank = 1; // not the first of rank 1
    ADV_Cabinet[5]->CurrentPower = 10.0f;
    p->Influence = 60.0f;
    p->Leadership = 40.0f;
    p->Popularity = 70.0f;
    const float review[9] = {1, 55, 50, 1, 50, 45, 1, 80, 60}; // at creation, target, last review
    std::copy(review, review + 9, p->Review);
    p->CabinetRank = 3;
    p->ExpectedRank = 2;
    p->Ambition = 2.0f;
    p->Ego = 5.0f;
    p->CurrentPower = 40.0f;
    p->Streak = 0;
    float factor = 0, chance = 0;
    ComputeMoodChange(p, 0.0f, &factor, &chance);
    EXPECT_FLOAT_EQ(factor, 10.0f);
    EXPECT_FLOAT_EQ(chance, 50.0f);
    ComputeMoodChange(p, -30.0f, &factor, &chance);
    EXPECT_FLOAT_EQ(factor, -20.0f);
    EXPECT_FLOAT_EQ(chance, 40.0f);
}

// Urgency 4 at Influence and Leadership 50: 50 x (1 - 0.26 x 0.5) and
// 50 x (1 - 0.18 x 0.5), once.
TEST_F(Standing, AnOverdueItemCostsTheAdvisorOnce)
{
    p->Influence = p->Leadership = 50.0f;
    NewAgendaItem(p, CONCERN_TERRORISM, 24, 20, 0, 0, 4);
    NewAgendaItem(p, CONCERN_TERRORISM, 96, 21, 0, 0, 1);
    TAgendaItem* dueNow = NewAgendaItem(p, CONCERN_TERRORISM, 48, 22, 0, 0, 4);
    GameState.GameSeconds += 2 * 86400;
    int16_t overdue = -1;
    EXPECT_EQ(CountOverdueAgenda(p, &overdue), 3);
    EXPECT_EQ(overdue, 1);
    EXPECT_EQ(dueNow->State, AGENDA_OPEN) << "due this very second: not yet late";
    EXPECT_FLOAT_EQ(p->Influence, 43.5f);
    EXPECT_FLOAT_EQ(p->Leadership, 45.5f);
    EXPECT_EQ(CountOverdueAgenda(p, &overdue), 3);
    EXPECT_EQ(overdue, 1);
    EXPECT_FLOAT_EQ(p->Influence, 43.5f);
    ADV_Active = 0;
    EXPECT_EQ(CountOverdueAgenda(p, &overdue), 0);
}

// Limit 1 is never raised again; limit 4 first with 15 per cent, then 90.
TEST_F(Standing, RecommendationsAreRaisedAgainByTheirLimit)
{
    Crt_Srand(99);
    int raisedLimit1 = 0, raisedFirst = 0, raisedSecond = 0, tries = 0;
    for (int i = 0; i < 2000; i++) {
        TRecommendation* one = NewRecommendation(p, 30, 3, 1, 7, 432000);
        IndexRecommendation(p, one);
        raisedLimit1 += ReraiseRecommendation(p, 30, 7) != nullptr;
        ClearRecommendationIndex();
        TRecommendation* four = NewRecommendation(p, 31, 3, 4, 7, 432000);
        IndexRecommendation(p, four);
        if (ReraiseRecommendation(p, 31, 7)) {
            raisedFirst++;
            tries++;
            raisedSecond += ReraiseRecommendation(p, 31, 7) != nullptr;
        }
        ClearRecommendationIndex();
    }
    EXPECT_EQ(raisedLimit1, 0);
    EXPECT_NEAR(raisedFirst / 2000.0, 0.15, 0.03);
    ASSERT_GT(tries, 100);
    EXPECT_NEAR(raisedSecond / double(tries), 0.90, 0.05);
}

// Limit-4 advice at each step of its re-raise row, at the edge: raised
// when the draw of 0..99 is below 15, 90, 75, then 60 by the raisings it
// had, not when it equals it, and never a fifth time; another key never
// matches. A raising starts the advice anew from now with the same five
// days to its deadline.
TEST_F(Standing, EachReraiseOfLimitFourAdviceAtItsEdge)
{
    struct Case {
        uint8_t times, key;
        int16_t draw;
        bool raised;
    } cases[] = {
        {0, 7, 14, true},  {0, 7, 15, false}, {1, 7, 89, true}, {1, 7, 90, false}, {2, 7, 74, true},
        {2, 7, 75, false}, {3, 7, 59, true},  {3, 7, 60, false}, {4, 7, 0, false}, {0, 8, 0, false},
    };
    for (const Case& c : cases) {
        ClearRecommendationIndex();
        TRecommendation* r = NewRecommendation(p, 40, 3, 4, 7, 432000);
        IndexRecommendation(p, r);
        r->TimesReraised = c.times;
        GameState.GameSeconds += 3600;
        Crt_Srand(SeedDrawing(0, 99, {c.draw}));
        const bool raised = ReraiseRecommendation(p, 40, c.key) == r;
        EXPECT_EQ(raised, c.raised) << "raised " << int(c.times) << " times, draw " << c.draw;
        EXPECT_EQ(r->TimesReraised, c.times + (c.raised ? 1 : 0));
        EXPECT_EQ(r->GivenTime, c.raised ? Now() : Now() - 3600);
        EXPECT_EQ(r->Deadline, r->GivenTime + 432000u);
        EXPECT_EQ(r->State, REC_OPEN);
    }
}

// An item given no hours of its own is due after its urgency's default:
// two weeks, one, four days, two, one.
TEST_F(Standing, AnItemWithoutHoursIsDueByItsUrgency)
{
    const uint32_t hours[5] = {336, 168, 96, 48, 24};
    for (uint8_t u = 0; u < 5; u++) {
        const TAgendaItem* a = NewAgendaItem(p, CONCERN_TERRORISM, -1, 20, 0, 0, u);
        ASSERT_NE(a, nullptr);
        EXPECT_EQ(a->RaisedTime, Now());
        EXPECT_EQ(a->DueTime, Now() + hours[u] * 3600u) << "urgency " << int(u);
    }
}

TEST_F(Standing, AnExpiredRecommendationIsNotRaised)
{
    TRecommendation* r = NewRecommendation(p, 30, 3, 4, 7, 3600);
    IndexRecommendation(p, r);
    GameState.GameSeconds += 7200;
    EXPECT_EQ(ReraiseRecommendation(p, 30, 7), nullptr);
    EXPECT_EQ(r->State, REC_EXPIRED);
    // At its deadline itself it is still open.
    TRecommendation* due = NewRecommendation(p, 31, 3, 0, 7, 3600);
    IndexRecommendation(p, due);
    GameState.GameSeconds += 3600;
    EXPECT_EQ(ReraiseRecommendation(p, 31, 7), nullptr);
    EXPECT_EQ(due->State, REC_OPEN);
}

// Two advisors recommended the action: the one on screen gains by 0.2 of
// what he lacks, the other, in time, by 0.15.
TEST_F(Standing, TakenAdviceRaisesEveryAdvisorWhoGaveIt)
{
    TAdvisorProfile* q = ADV_Cabinet[4];
    for (TAdvisorProfile* a : {p, q}) {
        a->Leadership = 50.0f;
        IndexRecommendation(a, NewRecommendation(a, 55, 13, 2, 0, 432000));
    }
    GameState.ScreenCode = 701;
    ADV_CurrentAdvisor = p;
    ApplyAdviceOutcome(OUTCOME_TAKEN, 55, 13 | 0x80);
    EXPECT_FLOAT_EQ(p->Leadership, 50.0f) << "bit 7 of the call's code is not ignored, only the links'";
    ApplyAdviceOutcome(OUTCOME_TAKEN, 55, 13);
    EXPECT_FLOAT_EQ(p->Leadership, 55.0f);
    EXPECT_FLOAT_EQ(q->Leadership, 53.75f);
    EXPECT_EQ(q->Recommendations->State, REC_TAKEN);
    ApplyAdviceOutcome(OUTCOME_TAKEN, 56, 13);
    EXPECT_FLOAT_EQ(q->Leadership, 53.75f);
}

// The same advice given twice is taken twice, each weighed by the standing
// the advisor had when the action was committed: 50 x 1.075 = 53.75, then
// 53.75 x (1 + 0.15 x 0.5) = 57.78125.
TEST_F(Standing, AdviceGivenTwiceIsWeighedByTheStandingBeforeEither)
{
    GameState.ScreenCode = 0;
    p->Leadership = 50.0f;
    for (int k = 0; k < 2; k++) IndexRecommendation(p, NewRecommendation(p, 65, 13, 2, uint8_t(k), 432000));
    ApplyAdviceOutcome(OUTCOME_TAKEN, 65, 13);
    EXPECT_FLOAT_EQ(p->Leadership, 57.78125f);
    EXPECT_EQ(p->Recommendations->State, REC_TAKEN);
    EXPECT_EQ(p->Recommendations->Next->State, REC_TAKEN);
}

// A selector outside the four traits or three standings stops the game in
// every build.
TEST_F(Standing, AnUnknownTraitOrStandingStopsTheGame)
{
    EXPECT_DEATH(SetAdvisorTrait(p, 4, 1.0f, 1), "no such trait");
    EXPECT_DEATH(SetAdvisorStanding(p, 3, 50.0f, 1), "no such standing");
}

// Taken at the deadline itself is late: a Leadership of 40 gains 0.1 of
// what it lacks, 40 x (1 + 0.1 x 0.6) = 42.4; a second before it, in time,
// 40 x (1 + 0.15 x 0.6) = 43.6.
TEST_F(Standing, AdviceTakenAtOrAfterItsDeadlineGainsLess)
{
    GameState.ScreenCode = 0;
    TAdvisorProfile* q = ADV_Cabinet[4];
    p->Leadership = q->Leadership = 40.0f;
    TRecommendation* late = NewRecommendation(p, 70, 9, 2, 0, 3600);
    TRecommendation* inTime = NewRecommendation(q, 70, 9, 2, 0, 3601);
    IndexRecommendation(p, late);
    IndexRecommendation(q, inTime);
    GameState.GameSeconds += 3600;
    ApplyAdviceOutcome(OUTCOME_TAKEN, 70, 9);
    EXPECT_FLOAT_EQ(p->Leadership, 42.4f);
    EXPECT_EQ(late->State, REC_TAKEN_LATE);
    EXPECT_FLOAT_EQ(q->Leadership, 43.6f);
    EXPECT_EQ(inTime->State, REC_TAKEN);
    // A second commitment of the same action still pays by the clock, and
    // the record keeps its first verdict.
    GameState.GameSeconds += 1;
    ApplyAdviceOutcome(OUTCOME_TAKEN, 70, 9);
    EXPECT_FLOAT_EQ(q->Leadership, 43.6f * (1.0f + 0.1f * (1.0f - 0.436f)));
    EXPECT_EQ(inTime->State, REC_TAKEN);
}

// A crisis option resolved on taken advice costs a Leadership of 40 a tenth
// of its share, 40 x (1 - 0.1 x 0.4) = 38.4, when the roll of 1..100 beats
// 40; a roll of 40 spares it, and advice never taken is left alone.
TEST_F(Standing, ACrisisCostsWhoseTakenAdviceLedToIt)
{
    struct Case {
        uint8_t state;
        int16_t roll;
        float want;
    } cases[] = {
        {REC_TAKEN, 41, 38.4f}, {REC_TAKEN_LATE, 100, 38.4f}, {REC_TAKEN, 40, 40.0f},
        {REC_OPEN, 41, 40.0f},  {REC_EXPIRED, 100, 40.0f},
    };
    for (const Case& c : cases) {
        ClearRecommendationIndex();
        p->Leadership = 40.0f;
        TRecommendation* r = NewRecommendation(p, 80, 11, 2, 0, 432000);
        IndexRecommendation(p, r);
        r->State = c.state;
        Crt_Srand(SeedDrawing(1, 100, {c.roll}));
        ApplyAdviceOutcome(OUTCOME_CRISIS, 80, 11);
        EXPECT_FLOAT_EQ(p->Leadership, c.want) << "state " << int(c.state) << ", roll " << c.roll;
        EXPECT_EQ(r->State, c.state);
    }
}

// The mood evaluation with every standing at its review values and the rank
// expected, at the top of the cabinet (Ambition 2 x Ego 3 = 6) and a power of
// 40: the streak adds three per step up to five either way, then 15 at most.
TEST_F(Standing, TheStreakWeighsTheMoodUpToFifteen)
{
    p->Influence = p->Leadership = p->Popularity = 50.0f;
    for (int i = 0; i < 9; i++) p->Review[i] = 50.0f;
    p->CabinetRank = p->ExpectedRank = 1;
    p->Ambition = 2.0f;
    p->Ego = 3.0f;
    p->CurrentPower = 40.0f;
    struct Case {
        int8_t streak;
        float factor, chance;
    } cases[] = {
        {0, 6, 46},   {2, 12, 52},  {5, 21, 61},  {6, 21, 61},   {100, 21, 61},
        {-1, 3, 43},  {-3, -3, 57}, {-5, -9, 51}, {-6, -9, 51},  {-100, -9, 51},
    };
    for (const Case& c : cases) {
        p->Streak = c.streak;
        float factor = 0, chance = 0;
        ComputeMoodChange(p, 0.0f, &factor, &chance);
        EXPECT_FLOAT_EQ(factor, c.factor) << "streak " << int(c.streak);
        EXPECT_FLOAT_EQ(chance, c.chance) << "streak " << int(c.streak);
    }
    p->Streak = 7;
    float factor = 0;
    ComputeMoodChange(p, -2.5f, &factor, nullptr);
    EXPECT_FLOAT_EQ(factor, 6 + 15 - 2.5f);
}

// Ambition 6 and Ego 6 unchanged since the advice: k = 100, so every roll
// but 100 acts; a failure of taken advice with limit 4 costs 0.19 of it.
TEST_F(Standing, AFailedActionCostsTheAmbitionOfWhoAdvisedIt)
{
    for (uint32_t seed = 1; seed <= 6; seed++) {
        p->Ambition = 6.0f;
        p->Ego = 6.0f;
        ClearRecommendationIndex();
        TRecommendation* r = NewRecommendation(p, 60, 20, 4, 0, 432000);
        IndexRecommendation(p, r);
        r->State = REC_TAKEN;
        Crt_Srand(seed);
        const int16_t roll = RandomRange(1, 100);
        Crt_Srand(seed);
        ApplyAdviceOutcome(OUTCOME_FAILED, 60, 20);
        EXPECT_FLOAT_EQ(p->Ambition, roll < 100 ? 6.0f * 0.81f : 6.0f) << "seed " << seed;
    }
}

// The outcome of an action on the ambition of whoever advised it, by the
// advice's state, with Ambition and Ego 3 as when advised (k = 50, a = 0.5)
// and limit 2: a success of advice taken in time 3 x (1 + 0.5 x 0.12) =
// 3.18, of any other 3 x 1.05; a failure of taken advice 3 x (1 - 0.17 x
// 0.5) = 2.745, of advice not taken 3 x 0.95. A roll of 50 does not beat
// k = 50. Ego 6 where it was 0 at Ambition 1.21: k = 7.21 / 12 x 100 - 1 =
// 59.08, beaten by 59 and not by 60.
TEST_F(Standing, AnOutcomeMovesTheAmbitionByTheAdvicesState)
{
    struct Case {
        int16_t outcome;
        uint8_t state;
        float ambition, ego, egoThen;
        int16_t roll;
        float want;
    } cases[] = {
        {OUTCOME_SUCCEEDED, REC_TAKEN, 3, 3, 3, 1, 3.18f},
        {OUTCOME_SUCCEEDED, REC_TAKEN_LATE, 3, 3, 3, 1, 3.15f},
        {OUTCOME_SUCCEEDED, REC_OPEN, 3, 3, 3, 49, 3.15f},
        {OUTCOME_SUCCEEDED, REC_EXPIRED, 3, 3, 3, 1, 3.15f},
        {OUTCOME_FAILED, REC_TAKEN, 3, 3, 3, 1, 2.745f},
        {OUTCOME_FAILED, REC_TAKEN_LATE, 3, 3, 3, 49, 2.745f},
        {OUTCOME_FAILED, REC_OPEN, 3, 3, 3, 1, 2.85f},
        {OUTCOME_FAILED, REC_EXPIRED, 3, 3, 3, 1, 2.85f},
        {OUTCOME_SUCCEEDED, REC_TAKEN, 3, 3, 3, 50, 3.0f},
        {OUTCOME_FAILED, REC_OPEN, 1.21f, 6, 0, 59, 1.21f * (1 - 0.1f * 1.21f / 6)},
        {OUTCOME_FAILED, REC_OPEN, 1.21f, 6, 0, 60, 1.21f},
    };
    for (const Case& c : cases) {
        ClearRecommendationIndex();
        p->Ambition = c.ambition;
        p->Ego = c.egoThen;
        TRecommendation* r = NewRecommendation(p, 61, 20, 2, 0, 432000);
        IndexRecommendation(p, r);
        r->State = c.state;
        p->Ego = c.ego;
        Crt_Srand(SeedDrawing(1, 100, {c.roll}));
        ApplyAdviceOutcome(c.outcome, 61, 20);
        EXPECT_FLOAT_EQ(p->Ambition, c.want)
            << "outcome " << c.outcome << ", state " << int(c.state) << ", roll " << c.roll;
        EXPECT_EQ(r->State, c.state) << "the outcome leaves the state";
    }
}

} // namespace
