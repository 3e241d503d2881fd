// The accusation: the chance of a conviction worked out by hand from the
// politics and the evidence by phase, the evidence counted from the game,
// and the public accusation's verdicts with what they queue.
#include "traitor_fixture.h"

#include <set>

#include "advisors/ADVISOR2.h"
#include "advisors/SCANDALS.h"
#include "traitor/accuse.h"

namespace {
class Conviction : public TraitorWorld {
protected:
    void SetUp() override
    {
        TraitorWorld::SetUp();
        SIM_TranscriptOn = 1;
        SIM_Transcript.clear();
        Script(Clicks(300));
        SetLER(US_COUNTRY, 0.5);
        // No character is free: a convicted traitor's post is not refilled,
        // he leaves it (the fixture's advisors are not the pool's).
        for (TAdvisorPoolEntry& e : ADV_Pool) e.State = ADVPOOL_IN_CABINET;
    }
    void TearDown() override
    {
        for (TAdvisorPoolEntry& e : ADV_Pool) e.State = ADVPOOL_FREE;
        ADV_Active = 0;
        SIM_TranscriptOn = 0;
        TraitorWorld::TearDown();
    }
    static int Count(const std::string& what)
    {
        int n = 0;
        for (size_t at = 0; (at = SIM_Transcript.find(what, at)) != std::string::npos; ++at) n++;
        return n;
    }
    // Every pending entry of a type, with the popularity and leadership
    // hits' value (eventcode), reason (acting) and victim.
    static TQueueRec Only(int type)
    {
        std::vector<TQueueRec> v = Pending(type);
        EXPECT_EQ(v.size(), 1u) << "entries of type " << type;
        return v.empty() ? TQueueRec{} : v[0];
    }
};
} // namespace

// -1 counts the evidence from the game: the probes set among the room clues,
// the firewall flag, and the found targets where the traitor is known or
// named right (not the unfound ones, not those where he is unknown).
TEST_F(Conviction, EvidenceCountedFromTheGame)
{
    VRELL_State.Phase = 1;
    VRELL_State.CabPos = 2;
    TAdvisorProfile& a = *ADV_Cabinet[2];
    a.CabinetRank = 2;
    a.NumRoomClues = 3;
    a.RoomProbes[0] = a.RoomProbes[2] = 1;
    a.RoomProbes[5] = 1; // beyond his room clues: not counted
    a.FirewallBreached = 1;
    auto addCase = [](uint8_t found, TVVSuspect s0, TVVSuspect s1, TVVSuspect s2) {
        TVVEvent* c = static_cast<TVVEvent*>(std::calloc(1, sizeof(TVVEvent)));
        c->TargetFound = found;
        c->Suspects[0] = s0;
        c->Suspects[1] = s1;
        c->Suspects[2] = s2;
        AppendVVEvent(c);
        VRELL_State.NextCaseId++;
        return c;
    };
    TVVEvent* c = addCase(1, {5, SUSPECT_KNOWN, 0, {}, {}}, {2, SUSPECT_KNOWN, 0, {}, {}}, {3, SUSPECT_UNKNOWN, 0, {}, {}});
    // The traitor known in a case whose target was not found: no implication.
    addCase(0, {2, SUSPECT_CONFIRMED, 0, {}, {}}, {1, SUSPECT_KNOWN, 0, {}, {}}, {3, SUSPECT_UNKNOWN, 0, {}, {}});
    // The traitor only unknown: no implication.
    addCase(1, {2, SUSPECT_UNKNOWN, 0, {}, {}}, {1, SUSPECT_KNOWN, 0, {}, {}}, {3, SUSPECT_UNKNOWN, 0, {}, {}});
    int16_t named = -1;
    EXPECT_EQ(CountImplications(&named), 1);
    EXPECT_EQ(ConvictionChance(&a, -1, -1, -1, &named), ConvictionChance(&a, 2, 1, 1, nullptr));
    EXPECT_EQ(named, 0);
    // The traitor's slot entered on another advisor's row is a wrong guess:
    // it implicates nobody.
    c->Next->Next->Suspects[1].State = 2;
    EXPECT_EQ(CountImplications(&named), 1);
    EXPECT_EQ(named, 0);
    // The traitor's unknown row named right by the player counts, as a
    // naming.
    c->Next->Next->Suspects[1].State = SUSPECT_KNOWN;
    c->Next->Next->Suspects[0].State = 2;
    EXPECT_EQ(CountImplications(&named), 2);
    EXPECT_EQ(named, 1);
}

// An innocent advisor resigns; the President's popularity falls by 1.2 times
// the advisor's, -90 in place of anything below -100, an hour later, and
// his leadership a day later.
TEST_F(Conviction, AnInnocentAccusedResignsAndTheHitsFollow)
{
    struct Row {
        float popularity;
        int hit;
    } rows[] = {{80.0f, -96}, {90.0f, -90}};
    for (const Row& r : rows) {
        QSTUFF_QueueCount = 0;
        VRELL_State.Active = 1;
        VRELL_State.CabPos = 1;
        TAdvisorProfile* a = ADV_Cabinet[4];
        a->Condition = ADVCOND_IN_OFFICE;
        a->Popularity = r.popularity;
        a->Leadership = 40.0f;
        AccuseAdvisor(a, -1, -1, -1);
        EXPECT_EQ(a->Condition, ADVCOND_RESIGNED);
        const TQueueRec pop = Only(ET_POPULARITY_HIT);
        EXPECT_EQ(pop.eventcode, r.hit);
        EXPECT_EQ(pop.ActingCountry, REASON_ACCUSATION);
        EXPECT_EQ(pop.VictimCountry, a->ID);
        EXPECT_EQ(pop.timevalue, Now() + 3600u);
        // -0.75 x 40 - 0.2 x (40 - 50) = -28
        const TQueueRec lead = Only(ET_LEADERSHIP_HIT);
        EXPECT_EQ(lead.eventcode, -28);
        EXPECT_EQ(lead.timevalue, Now() + 86400u);
        EXPECT_EQ(pop.Parent, lead.Parent);
        THistoryRec h;
        ASSERT_TRUE(ReadHistory(&h, pop.Parent));
        EXPECT_EQ(h.EventType, ACCUSATION_EVENT_TYPE);
        EXPECT_EQ(h.EventCode, ACCUSATION_EVENT_CODE);
        EXPECT_EQ(h.ResultCode, 0);
        EXPECT_EQ(h.CausedBy, ADV_Cabinet[1]->ID);
        EXPECT_EQ(h.HappenedTo, a->ID);
        EXPECT_EQ(VRELL_State.CabPos, 1) << "the traitor stays";
    }
}

// A chance of 100 or more always convicts, of 0 or less never. Convicting
// the first traitor opens the second level with a new traitor; a failed
// accusation costs leadership, the cabinet's popularity and a scandal.
TEST_F(Conviction, TheTraitorIsConvictedOrNotByTheChance)
{
    VRELL_State.Active = 1;
    VRELL_State.Phase = 1;
    VRELL_State.CabPos = 3;
    TAdvisorProfile* t = ADV_Cabinet[3];
    t->CabinetRank = 2;
    // S = 60 + 40 - (power + 0); E = 0 with one probe and one implication.
    t->CurrentPower = 200.0f; // chance 0.6 x (-100) = -60: never
    ADV_Active = 1; // the standings move
    for (int k = 0; k < 5; k++) ADV_Cabinet[k == 3 ? 5 : k]->Popularity = 50.0f;
    AccuseAdvisor(t, 1, 1, 0);
    EXPECT_EQ(Count("accusation: ogw not convicted"), 1);
    EXPECT_EQ(VRELL_State.Phase, 1);
    EXPECT_EQ(VRELL_State.CabPos, 3);
    EXPECT_EQ(t->Condition, ADVCOND_IN_OFFICE);
    // -5 - 35 d / (100 - k) with d = r + 60 and 100 - k = 160: -5 - 7r/32 - 13.125.
    const TQueueRec lead = Only(ET_LEADERSHIP_HIT);
    EXPECT_LE(lead.eventcode, -18);
    EXPECT_GE(lead.eventcode, -39);
    EXPECT_FALSE(Pending(ET_SCANDAL).empty()) << "the President's scandal";
    EXPECT_FLOAT_EQ(ADV_Cabinet[0]->Popularity, 50.0f * (1.0f - 50.0f / 1000.0f));

    QSTUFF_QueueCount = 0;
    SIM_Transcript.clear();
    t->CurrentPower = -200.0f; // chance 0.6 x 300 = 180: always
    AccuseAdvisor(t, 1, 1, 0);
    EXPECT_EQ(Count("accusation: ogw convicted"), 1);
    EXPECT_EQ(VRELL_State.Phase, 2);
    EXPECT_EQ(VRELL_State.Number, 2);
    EXPECT_EQ(VRELL_State.AssassinationDone, 1);
    EXPECT_EQ(t->Condition, ADVCOND_RESIGNED) << "no character left to take his post";
    EXPECT_GE(VRELL_State.CabPos, 0);
    EXPECT_LE(VRELL_State.CabPos, 5);
    EXPECT_EQ(ADV_Cabinet[VRELL_State.CabPos]->Condition, ADVCOND_IN_OFFICE) << "the new traitor is in office";
    // 12 d / k - 2 with 0 <= d < k = 180 and r = k - d in 1..100: 4 to 9.
    // (The popularity change of 15 d / k - 10 is a few per cent of 30:
    // below a point, it is applied at once, not queued.)
    const TQueueRec lead2 = Only(ET_LEADERSHIP_HIT);
    EXPECT_EQ(lead2.ActingCountry, REASON_ACCUSATION);
    EXPECT_EQ(lead2.VictimCountry, t->ID);
    EXPECT_GE(lead2.eventcode, 4);
    EXPECT_LE(lead2.eventcode, 9);
    EXPECT_GE(lead2.timevalue, Now() + 86400u);
    EXPECT_LE(lead2.timevalue, Now() + 3 * 86400u);
}

// The new traitor is drawn among the advisors still in office: with only
// one left besides the convicted, whatever the draw, he is the one.
TEST_F(Conviction, TheNewTraitorIsAnAdvisorInOffice)
{
    for (uint32_t seed = 1; seed <= 6; seed++) {
        Crt_Srand(seed);
        ResetVrellState();
        VRELL_State.Active = 1;
        VRELL_State.Phase = 1;
        VRELL_State.CabPos = 3;
        for (int s = 0; s < CABINET_POSTS; s++) ADV_Cabinet[s]->Condition = s == 4 || s == 3 ? ADVCOND_IN_OFFICE : ADVCOND_KILLED;
        ADV_Cabinet[3]->CurrentPower = -300.0f;
        AccuseAdvisor(ADV_Cabinet[3], 0, 6, 0);
        ASSERT_EQ(VRELL_State.Phase, 2);
        EXPECT_EQ(VRELL_State.CabPos, 4) << "seed " << seed;
    }
}

// Convicting the third traitor ends the traitor game; with nobody else in
// office an attempt on the President that always succeeds follows two days
// later.
TEST_F(Conviction, TheLastConvictionEndsTheGameAndAnEmptyCabinetDooms)
{
    VRELL_State.Active = 1;
    VRELL_State.Phase = 3;
    VRELL_State.CabPos = 0;
    TAdvisorProfile* t = ADV_Cabinet[0];
    t->CurrentPower = -300.0f;
    AccuseAdvisor(t, 0, 6, 0);
    EXPECT_EQ(VRELL_State.Active, 0);
    EXPECT_EQ(t->Condition, ADVCOND_RESIGNED);

    ResetVrellState();
    QSTUFF_QueueCount = 0;
    VRELL_State.Active = 1;
    VRELL_State.Phase = 2;
    VRELL_State.CabPos = 0;
    for (int s = 1; s < CABINET_POSTS; s++) ADV_Cabinet[s]->Condition = ADVCOND_KILLED;
    t->Condition = ADVCOND_IN_OFFICE;
    AccuseAdvisor(t, 0, 6, 0);
    EXPECT_EQ(VRELL_State.Phase, 3);
    std::vector<TQueueRec> attempt = Pending(ET_VV_ACTION, VVC_ASSASSINATE_PRESIDENT);
    ASSERT_EQ(attempt.size(), 1u);
    EXPECT_EQ(attempt[0].ActingCountry, NO_ADVISOR_ID);
    EXPECT_EQ(attempt[0].Probability, 1.0);
    EXPECT_EQ(attempt[0].timevalue, Now() + 2 * 86400u);
}

// Every step of the evidence tables, each on its own (the other terms held
// at their zero: one probe, one implication, no breach). V = W = 60, a
// President of LER 0.5 and popularity 31 against an advisor of power 40 in
// second place: S = 60 - 10 (phase - 1) + 40.5 - 40, so the chance is
// truncate(0.6 S + 0.4 E) = truncate(36.3 - 6 (phase - 1) + 0.4 E).
TEST_F(Conviction, EachStepOfTheEvidenceTables)
{
    GameState.Popularity = 31.0f;
    TAdvisorProfile* a = ADV_Cabinet[2];
    a->CabinetRank = 2;
    a->CurrentPower = 40.0f;
    struct Case {
        int16_t phase, probes, implications, firewall, chance;
    } cases[] = {
        // Phase 1 probes: E = -10, 0, 5, 10, 20, 40, 40.
        {1, 0, 1, 0, 32}, {1, 1, 1, 0, 36}, {1, 2, 1, 0, 38}, {1, 3, 1, 0, 40},
        {1, 4, 1, 0, 44}, {1, 5, 1, 0, 52}, {1, 7, 1, 0, 52},
        // Phase 2 probes: E = -20, 0, 20, 40, 50, 55, 55.
        {2, 0, 1, 0, 22}, {2, 1, 1, 0, 30}, {2, 2, 1, 0, 38}, {2, 3, 1, 0, 46},
        {2, 4, 1, 0, 50}, {2, 5, 1, 0, 52}, {2, 7, 1, 0, 52},
        // Implications in phases 1 and 2: E = -20, 0, 10, 20, 40, 50, 50.
        {1, 1, 0, 0, 28}, {1, 1, 2, 0, 40}, {1, 1, 3, 0, 44}, {1, 1, 4, 0, 52},
        {1, 1, 5, 0, 56}, {1, 1, 9, 0, 56},
        {2, 1, 0, 0, 22}, {2, 1, 2, 0, 34}, {2, 1, 3, 0, 38}, {2, 1, 4, 0, 46},
        {2, 1, 5, 0, 50}, {2, 1, 9, 0, 50},
        // The breach: V/3 = 20 more.
        {1, 1, 1, 1, 44}, {2, 1, 1, 1, 38},
        // Phase 3, implications alone: E = 0, 30, 60, 75, 85, 90, 95, 95.
        {3, 9, 0, 1, 24}, {3, 9, 1, 1, 36}, {3, 0, 2, 0, 48}, {3, 0, 3, 0, 54},
        {3, 0, 4, 0, 58}, {3, 0, 5, 0, 60}, {3, 0, 6, 0, 62}, {3, 0, 8, 0, 62},
    };
    for (const Case& c : cases) {
        VRELL_State.Phase = c.phase;
        EXPECT_EQ(ConvictionChance(a, c.probes, c.implications, c.firewall, nullptr), c.chance)
            << "phase " << c.phase << ", probes " << c.probes << ", implications " << c.implications
            << ", breach " << c.firewall;
    }
}

// The draw r = RandomRange(1, 100) is set against the chance k itself: r <= k
// convicts. Against a draw of 66: a chance of 66 convicts with d = 0, so the
// President's popularity moves by 15 x 0 / 66 - 10 = -10 and the accused's
// leadership by 12 x 0 / 66 - 2 = -2; a chance of 65 fails by d = 1 and
// costs -5 - 35 x 1 / (100 - 65) = -6.
TEST_F(Conviction, ADrawEqualToTheChanceConvicts)
{
    const uint32_t seed = SeedDrawing(1, 100, 66);
    ASSERT_NE(seed, 0u);
    struct Case {
        int16_t chance;
        bool convicted;
        int16_t popularity, leadership;
    } cases[] = {{66, true, -10, -2}, {65, false, 0, -6}};
    SetLER(US_COUNTRY, 0.8); // a LER the hits move by more than a hundredth
    for (const Case& c : cases) {
        ResetVrellState();
        QSTUFF_QueueCount = 0;
        SIM_Transcript.clear();
        VRELL_State.Active = 1;
        VRELL_State.Phase = 1;
        VRELL_State.CabPos = 3;
        TAdvisorProfile* t = ADV_Cabinet[3];
        t->Condition = ADVCOND_IN_OFFICE;
        t->CabinetRank = 2;
        // One probe and one implication weigh nothing: the chance is
        // 0.6 x (60 + (80 + 30) / 2 - power), set half a point above k.
        t->CurrentPower = 115.0f - (float(c.chance) + 0.5f) / 0.6f;
        ASSERT_EQ(ConvictionChance(t, 1, 1, 0, nullptr), c.chance);
        Crt_Srand(seed);
        AccuseAdvisor(t, 1, 1, 0);
        EXPECT_EQ(Count("accusation: ogw convicted"), c.convicted ? 1 : 0) << c.chance;
        EXPECT_EQ(VRELL_State.Phase, c.convicted ? 2 : 1) << c.chance;
        const TQueueRec lead = Only(ET_LEADERSHIP_HIT);
        EXPECT_EQ(lead.eventcode, c.leadership) << c.chance;
        EXPECT_EQ(lead.VictimCountry, t->ID);
        if (c.convicted) {
            const TQueueRec pop = Only(ET_POPULARITY_HIT);
            EXPECT_EQ(pop.eventcode, c.popularity);
            EXPECT_EQ(pop.ActingCountry, REASON_CONVICTION);
        }
    }
}

// A failed accusation of the traitor costs every other advisor popularity
// (p becomes p (1 - p / 1000)), not the accused, and brings a scandal of
// the President's the next day: kind 0, severity 0, by the accused. With
// nobody but the traitor in office no one assesses the damage.
TEST_F(Conviction, AFailedAccusationBringsAScandalTheNextDay)
{
    VRELL_State.Active = 1;
    VRELL_State.Phase = 1;
    VRELL_State.CabPos = 3;
    TAdvisorProfile* t = ADV_Cabinet[3];
    t->CurrentPower = 200.0f; // never convicted
    ADV_Active = 1; // the standings move
    for (TAdvisorProfile* a : ADV_Cabinet) a->Popularity = 50.0f;
    AccuseAdvisor(t, 1, 1, 0);
    EXPECT_FLOAT_EQ(t->Popularity, 50.0f);
    for (int s = 0; s < CABINET_POSTS; s++) {
        if (s != 3) {
            EXPECT_FLOAT_EQ(ADV_Cabinet[s]->Popularity, 47.5f) << s;
        }
    }
    EXPECT_EQ(Count("accusation: impact on the presidency assessment"), 1);
    SIM_Transcript.clear();
    for (int s = 0; s < CABINET_POSTS; s++)
        if (s != 3) ADV_Cabinet[s]->Condition = ADVCOND_KILLED;
    // Seeds far apart: the first draws of neighbouring seeds run alike.
    for (uint32_t k = 1; k <= 12; k++) {
        const uint32_t seed = k * 2654435761u;
        QSTUFF_QueueCount = 0;
        Crt_Srand(seed);
        AccuseAdvisor(t, 1, 1, 0);
        const TQueueRec scandal = Only(ET_SCANDAL);
        EXPECT_EQ(scandal.timevalue, Now() + 86400u) << seed;
        EXPECT_EQ(scandal.ActingCountry, t->ID);
        EXPECT_EQ(scandal.VictimCountry, 0);
        EXPECT_EQ(scandal.HoldAmount, 0);
    }
    EXPECT_EQ(Count("accusation: impact on the presidency assessment"), 0);
}

// The advisor's cabinet rank adds to his standing against the President:
// +25 in first place, nothing in second and third, -25 below. With power 40
// against LER 0.5 and popularity 30 and no evidence either way (one probe,
// one implication): chance = truncate(0.6 x (60 - bonus)).
TEST_F(Conviction, TheRankWeighsOnTheChance)
{
    TAdvisorProfile* a = ADV_Cabinet[2];
    a->CurrentPower = 40.0f;
    VRELL_State.Phase = 1;
    const int16_t chances[6] = {21, 36, 36, 51, 51, 51};
    for (int8_t rank = 1; rank <= 6; rank++) {
        a->CabinetRank = rank;
        EXPECT_EQ(ConvictionChance(a, 1, 1, 0, nullptr), chances[rank - 1]) << "rank " << int(rank);
    }
}

// One found case implicates the traitor whether his row is known, confirmed
// or named right by the player (counted as a naming); unknown, or in a case
// whose target was not found, it does not.
TEST_F(Conviction, EachStateOfTheTraitorsRowImplicatesHimOrNot)
{
    struct Case {
        uint8_t found, state;
        int16_t implications, named;
    } cases[] = {
        {1, SUSPECT_KNOWN, 1, 0}, {1, SUSPECT_CONFIRMED, 1, 0}, {1, 2, 1, 1},
        {1, SUSPECT_UNKNOWN, 0, 0}, {1, 4, 0, 0}, {0, SUSPECT_CONFIRMED, 0, 0},
    };
    for (const Case& c : cases) {
        ResetVrellState();
        VRELL_State.CabPos = 2;
        TVVEvent* e = static_cast<TVVEvent*>(std::calloc(1, sizeof(TVVEvent)));
        e->TargetFound = c.found;
        e->Suspects[0] = {5, SUSPECT_KNOWN, 0, {}, {}};
        e->Suspects[1] = {2, c.state, 0, {}, {}};
        e->Suspects[2] = {3, SUSPECT_UNKNOWN, 0, {}, {}};
        AppendVVEvent(e);
        VRELL_State.NextCaseId = 1;
        int16_t named = -1;
        EXPECT_EQ(CountImplications(&named), c.implications) << int(c.found) << " " << int(c.state);
        EXPECT_EQ(named, c.named) << int(c.found) << " " << int(c.state);
    }
}

// A conviction in phase 1 or 2 opens the next phase under a new traitor
// drawn among all six posts (the convicted's own post is empty here, the
// pool having nobody to fill it); the lists of the phases passed are
// closed: the assassination list after phase 1, the coup list too after
// phase 2.
TEST_F(Conviction, AConvictionOpensTheNextPhaseUnderANewTraitor)
{
    struct Case {
        int16_t phase;
        uint8_t coupDone;
    } cases[] = {{1, 0}, {2, 1}};
    for (const Case& c : cases) {
        std::set<int> posts;
        for (uint32_t k = 1; k <= 40; k++) {
            Crt_Srand(k * 2654435761u);
            ResetVrellState();
            QSTUFF_QueueCount = 0;
            VRELL_State.Active = 1;
            VRELL_State.Phase = c.phase;
            VRELL_State.Number = c.phase;
            VRELL_State.CabPos = 3;
            for (TAdvisorProfile* a : ADV_Cabinet) a->Condition = ADVCOND_IN_OFFICE;
            ADV_Cabinet[3]->CurrentPower = -300.0f; // always convicted
            AccuseAdvisor(ADV_Cabinet[3], 0, 6, 0);
            ASSERT_EQ(VRELL_State.Phase, c.phase + 1);
            EXPECT_EQ(VRELL_State.Number, c.phase + 1);
            EXPECT_EQ(VRELL_State.AssassinationDone, 1);
            EXPECT_EQ(VRELL_State.CoupDone, c.coupDone) << c.phase;
            posts.insert(VRELL_State.CabPos);
        }
        EXPECT_EQ(posts, (std::set<int>{0, 1, 2, 4, 5})) << c.phase;
    }
}
