// Reactions to actions, worked by hand from the answer table appact.fil as
// the game directory holds it: the level by the action's class, the
// reacting country's ambition and ethic; the draws that pick, keep, turn or
// drop the answer; the protection of the actor's bloc leader; and when and
// how the answer is queued. Actor 20 (region 2), reacting country 21, the
// leader of bloc 1 country 30; 101 is a major power.
#include "sim_fixture.h"
#include "seeded_draws.h"

#include "sim/COMBAT.h"
#include "sim/REACTION.h"

namespace {
constexpr int16_t ACTOR = 20, REACTOR = 21, LEADER = 30, POWER = 101;

class Reactions : public SimWorld {
protected:
    int16_t keptPeace[NUM_REGIONS] = {};
    void SetUp() override
    {
        SimWorld::SetUp();
        std::remove("TROOPS.FIL");
        std::copy(RegionPeaceLevels, RegionPeaceLevels + NUM_REGIONS, keptPeace);
        RegionPeaceLevels[2] = 3;
        TCountryRecord l = Country(LEADER);
        l.MilitaryInfluence = 30;
        SetCountry(LEADER, l);
        TCountryRecord r = Country(REACTOR);
        r.MilitaryInfluence = 10;
        SetCountry(REACTOR, r);
    }
    void TearDown() override
    {
        std::copy(keptPeace, keptPeace + NUM_REGIONS, RegionPeaceLevels);
        std::remove("TROOPS.FIL");
        SimWorld::TearDown();
    }
    // The actor in bloc 1, whose leader keeps `strength` men in it.
    void Protected(uint32_t strength, uint8_t status = 0)
    {
        TCountryRecord a = Country(ACTOR);
        a.Bloc = 1;
        SetCountry(ACTOR, a);
        TWorldRecord w;
        GetWorldRecord(&w);
        w.TeamLeaders[0] = LEADER;
        PutWorldRecord(&w);
        TTroopRec t{};
        t.Owner = LEADER;
        t.Location = ACTOR;
        t.Strength = strength;
        t.BuildTo = strength;
        t.Status = status;
        SaveTroopFile({t});
    }
    void Unprotected()
    {
        TCountryRecord a = Country(ACTOR);
        a.Bloc = 0;
        SetCountry(ACTOR, a);
        std::remove("TROOPS.FIL");
    }
};

// The draws of a pick: the choice 0..4, the ambition draw 1..2, and those
// that follow.
std::vector<TSeededDraw> Pick(int16_t choice, int16_t d, std::vector<TSeededDraw> more = {})
{
    std::vector<TSeededDraw> v = {{0, 4, choice}, {1, 2, d}};
    v.insert(v.end(), more.begin(), more.end());
    return v;
}
} // namespace

// The level is trunc(4 x class + ambition / 4 - ethic) held to 0..2 (code 9
// is of class 1); the table's answer for the level and a choice of 0..4
// stands unless a rule drops it. Answers of the rows used, from appact.fil:
// code 9: level 0 (9, 5, -1, 3, -1), level 1 (9, 6, 10, -1, 13), level 2
// (10, 11, 6, 13, -1); code 21 level 2 (21, 25, 11, 6, 20); code 20 level 2
// (20, ...); code 22 level 2 (23, 6, 24, ...); code 6 level 2 (6, ...).
TEST_F(Reactions, TheAnswerOfTheTableAndTheDrawsThatKeepIt)
{
    struct Case {
        const char* what;
        int16_t code, nuclearLevel;
        double ethic, ambition, mi;
        std::vector<TSeededDraw> draws;
        int16_t answer;
        bool neighbour = false;
    };
    const Case cases[] = {
        // 4 + 0.25 - 3.3 = 0.95: level 0, choice 1: 5; a draw of 1 is not below ambition 1.
        {"level 0", 9, 0, 3.3, 1, 50, Pick(1, 1), 5},
        // 4 + 0.25 - 2.5 = 1.75: level 1, choice 1: 6, kept by a draw of 3 of 0..8 (at least ethic 2.5).
        {"level 1", 9, 0, 2.5, 1, 50, Pick(1, 1, {{0, 8, 3}}), 6},
        // 4 + 0.25 - 1 = 3.25: held at level 2, choice 0: 10.
        {"level 3.25 held at 2", 9, 0, 1, 1, 50, Pick(0, 1), 10},
        // An investment (code 7) and a peace negotiation (code 17) are
        // friendly: 0 + 0.25 - 1 held at level 0, whose choice 2 is no answer
        // (level 2's is a condemnation).
        {"an investment at level 0", 7, 0, 1, 1, 50, Pick(2, 1, {{0, 8, 3}}), -1},
        {"a peace negotiation at level 0", 17, 0, 1, 1, 50, Pick(2, 1, {{0, 8, 3}}), -1},
        {"a nuclear answer at level 4", 22, 4, 1, 1, 50, Pick(2, 1), 24},
        {"a nuclear answer at level 3", 22, 3, 1, 1, 50, {{0, 4, 2}}, -1},
        {"an attack within reach at influence 2.2", 21, 0, 1, 1, 2.2, Pick(0, 1), 21, true},
        {"an attack out of reach at influence 2.2", 21, 0, 1, 1, 2.2, {{0, 4, 0}}, -1},
        {"an attack out of reach at influence 2.3", 21, 0, 1, 1, 2.3, Pick(0, 1), 21},
        {"a strike out of reach at influence 2.2", 20, 0, 1, 1, 2.2, {{0, 4, 0}}, -1},
        // Code 21 level 2, choice 1: a troop deployment, out of reach as well.
        {"a deployment out of reach at influence 2.2", 21, 0, 1, 1, 2.2, {{0, 4, 1}}, -1},
        // Ambition 2: a draw of 1 turns a hostile answer into a condemnation
        // (kept by a draw of 1 of 0..8, at least ethic 1) and drops a mild
        // one; a draw of 2 leaves either.
        {"ambition 2, draw 1, an attack", 21, 0, 1, 2, 50, Pick(0, 1, {{0, 8, 1}}), 6},
        {"ambition 2, draw 2, an attack", 21, 0, 1, 2, 50, Pick(0, 2), 21},
        // A troop deployment (code 25) is hostile too: the answer of choice 1
        // to an attack is turned, and a deployment met by ethic 3.3 sits at
        // 8 + 0.25 - 3.3 = 4.95, held at level 2, whose choice 0 is a deployment.
        {"ambition 2, draw 1, a deployment", 21, 0, 1, 2, 50, Pick(1, 1, {{0, 8, 1}}), 6},
        {"a deployment answered at level 2", 25, 0, 3.3, 1, 50, Pick(0, 1), 25},
        {"ambition 2, draw 1, a trade measure", 9, 0, 1, 2, 50, Pick(0, 1), -1},
        // A condemnation needs a draw of 0..8 at least the ethic, an
        // espionage answer (code 9 level 2, choice 3) one at most the ambition.
        {"a condemnation at draw 3 of ethic 3", 6, 0, 3, 1, 50, Pick(0, 1, {{0, 8, 3}}), 6},
        {"a condemnation at draw 2 of ethic 3", 6, 0, 3, 1, 50, Pick(0, 1, {{0, 8, 2}}), -1},
        {"espionage at draw 1 of ambition 1", 9, 0, 1, 1, 50, Pick(3, 1, {{0, 8, 1}}), 13},
        {"espionage at draw 2 of ambition 1", 9, 0, 1, 1, 50, Pick(3, 1, {{0, 8, 2}}), -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SetNeighbours(REACTOR, c.neighbour ? std::vector<int16_t>{ACTOR} : std::vector<int16_t>{});
        Crt_Srand(SeedForDraws(c.draws));
        EXPECT_EQ(PickReaction(c.code, ACTOR, REACTOR, c.nuclearLevel, c.ethic, c.ambition, c.mi), c.answer);
    }
}

// An attack answer (code 21 at level 2, choice 0; class E = 2) against an
// actor whose bloc leader keeps S men in it stands only when a draw of
// 1..100 exceeds the threat T. Leader's military influence 30, the reacting
// country's 10, the argument's 10, the actor's regional peace 3.
TEST_F(Reactions, ABlocLeadersTroopsMakeTheReactingCountryBackDown)
{
    struct Case {
        const char* what;
        uint32_t S;
        double mi;
        int16_t draw, answer;
    };
    const Case cases[] = {
        // S 1000..10000: (30 - 10) x 4 x S / 150000 x 0.5 x 3 x 10 + 30 x 10 / 10:
        // S 5000: 40 + 30 = 70.
        {"5000, draw 71", 5000, 10, 71, 21},
        {"5000, draw 70", 5000, 10, 70, -1},
        // S 10000: 80 + 30 = 110, above every draw.
        {"10000, draw 100", 10000, 10, 100, -1},
        // S 1000: 8 + 30 = 38.
        {"1000, draw 38", 1000, 10, 38, -1},
        {"1000, draw 39", 1000, 10, 39, 21},
        // S below 1000: T = 0.
        {"999, draw 1", 999, 10, 1, 21},
        // S above 10000: ((30 / 10 + 1) x S / 120000 + 30) x (4 + 1) x 0.25
        // + 3 x 3 + 3 x 7 - 10 + S / 14000: S 20000: 38.333 + 21.429 = 59.76.
        {"20000, draw 60", 20000, 10, 60, 21},
        {"20000, draw 59", 20000, 10, 59, -1},
        // An argument of 0 drops the answer.
        {"20000 against influence 0", 20000, 0, 100, -1},
    };
    SetNeighbours(REACTOR, {ACTOR});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Protected(c.S);
        Crt_Srand(SeedForDraws(Pick(0, 1, {{1, 100, c.draw}})));
        EXPECT_EQ(PickReaction(ACT_ATTACK, ACTOR, REACTOR, 0, 1.0, 1.0, c.mi), c.answer);
    }
    Unprotected();
}

// The leader's men in the actor count whatever their record's status: a
// record marked 255 (to go at the next compaction) weighs as an active one.
// S 5000: T = (30 - 10) x 4 x 5000 / 150000 x 0.5 x 3 x 10 + 30 x 10 / 10 = 70.
TEST_F(Reactions, TheLeadersTroopsCountWhateverTheirStatus)
{
    const struct {
        uint8_t status;
        int16_t draw, answer;
    } cases[] = {{0, 70, -1}, {0, 71, ACT_ATTACK}, {255, 70, -1}, {255, 71, ACT_ATTACK}};
    SetNeighbours(REACTOR, {ACTOR});
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "status " << int(c.status) << ", draw " << c.draw);
        Protected(5000, c.status);
        Crt_Srand(SeedForDraws(Pick(0, 1, {{1, 100, c.draw}})));
        EXPECT_EQ(PickReaction(ACT_ATTACK, ACTOR, REACTOR, 0, 1.0, 1.0, 10.0), c.answer);
    }
    Unprotected();
}

// The answer is queued as the reacting country's action against the actor,
// with the ambition and ethic given as its old figures and the event as its
// parent, after days and hours by its code; trade measures and espionage
// only from a major power; a coup brings a condemnation and an attack a
// trade block beside the answer, at the same time.
TEST_F(Reactions, TheAnswerIsQueuedByItsCode)
{
    struct Expect {
        int16_t code, acting, victim;
        uint32_t seconds;
        int16_t hold;
    };
    struct Case {
        const char* what;
        int16_t code, reactor;
        double ethic, ambition;
        int16_t nuclearLevel, onBehalfOf;
        std::vector<TSeededDraw> draws;
        std::vector<Expect> entries;
    };
    constexpr uint32_t HOUR = 3600, DAY = 86400;
    const Case cases[] = {
        // Code 9, level 2, choice 1: 11.
        {"a trade block by a country of no power", 9, REACTOR, 1, 1, 0, -1, Pick(1, 1), {}},
        {"a trade block by a power, 23 hours on", 9, POWER, 1, 1, 0, -1, Pick(1, 1, {{1, 23, 23}}),
         {{11, POWER, ACTOR, 23 * HOUR, 0}}},
        // Code 2 at level 0 (0.25 - 3), choice 0: an envoy, 1..6 days and 1..23 hours on.
        {"an envoy six days on", 2, REACTOR, 3, 1, 0, -1, Pick(0, 1, {{1, 6, 6}, {1, 23, 5}}),
         {{2, REACTOR, ACTOR, 6 * DAY + 5 * HOUR, 0}}},
        // Code 6, level 2, choice 0: a condemnation (kept by 8 of 0..8), 1..12 hours on.
        {"a condemnation twelve hours on", 6, REACTOR, 1, 1, 0, -1, Pick(0, 1, {{0, 8, 8}, {1, 12, 12}}),
         {{6, REACTOR, ACTOR, 12 * HOUR, 0}}},
        // An attack answered by an attack 8..23 hours on, and a trade block.
        {"an attack eight hours on", 21, POWER, 1, 1, 0, -1, Pick(0, 1, {{8, 23, 8}}),
         {{21, POWER, ACTOR, 8 * HOUR, 0}, {11, POWER, ACTOR, 8 * HOUR, 0}}},
        // An attack answered by a trade block: no second block.
        {"an attack answered by a block", 21, POWER, 1, 1, 0, -1, Pick(2, 1, {{1, 23, 4}}),
         {{11, POWER, ACTOR, 4 * HOUR, 0}}},
        // Code 22, level 2, choice 2: a strike of ambition cubed warheads (2 x 2 x 2),
        // an hour on; the draw of 2 is not below ambition 2.
        {"a nuclear strike an hour on", 22, REACTOR, 1, 2, 4, -1, Pick(2, 2), {{24, REACTOR, ACTOR, HOUR, 8}}},
        {"espionage by a country of no power", 9, REACTOR, 1, 2, 0, -1, Pick(3, 2, {{0, 8, 2}}), {}},
        // Code 9, level 2, choice 3: espionage of ambition to the fourth (16),
        // kept by a draw of 2 of 0..8.
        {"espionage of 16", 9, POWER, 1, 2, 0, -1, Pick(3, 2, {{0, 8, 2}, {1, 23, 3}}),
         {{13, POWER, ACTOR, 3 * HOUR, 16}}},
        // The leader's answer to an attack on its member (choice 1: 25)
        // sends troops to the member at once, and blocks the attacker's trade.
        {"troops for the member", 21, LEADER, 1, 1, 0, REACTOR, Pick(1, 1),
         {{25, LEADER, REACTOR, 0, 0}, {11, LEADER, ACTOR, 0, 0}}},
        // Troops answering a deployment go to the deploying country.
        {"troops against a deployment", 25, LEADER, 1, 1, 0, REACTOR, Pick(0, 1), {{25, LEADER, ACTOR, 0, 0}}},
        // A coup answered by a coup (code 15, level 2, choice 1) 1..3 days
        // and 1..23 hours on, and a condemnation at the same time.
        {"a coup and a condemnation", 15, REACTOR, 1, 1, 0, -1, Pick(1, 1, {{1, 3, 2}, {1, 23, 7}}),
         {{15, REACTOR, ACTOR, 2 * DAY + 7 * HOUR, 0}, {6, REACTOR, ACTOR, 2 * DAY + 7 * HOUR, 0}}},
    };
    const uint32_t now = (uint32_t)(GAME_EPOCH + GameState.GameSeconds);
    SetNeighbours(REACTOR, {ACTOR});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        QSTUFF_QueueCount = 0;
        SortQueue();
        Crt_Srand(SeedForDraws(c.draws));
        PostReaction(77, ACTOR, c.reactor, c.code, c.ethic, c.ambition, c.nuclearLevel, 50.0, c.onBehalfOf);
        ASSERT_EQ(QSTUFF_QueueCount, (int)c.entries.size());
        for (size_t i = 0; i < c.entries.size(); ++i) {
            SCOPED_TRACE(i);
            const TQueueRec& q = QSTUFF_Queue[i];
            EXPECT_EQ(q.EventType, ET_COUNTRY_ACTION);
            EXPECT_EQ(q.eventcode, c.entries[i].code);
            EXPECT_EQ(q.ActingCountry, c.entries[i].acting);
            EXPECT_EQ(q.VictimCountry, c.entries[i].victim);
            EXPECT_EQ(q.timevalue, now + c.entries[i].seconds);
            EXPECT_EQ(q.HoldAmount, c.entries[i].hold);
            EXPECT_EQ(q.Parent, 77);
            EXPECT_EQ(q.oldambition, (float)c.ambition);
            EXPECT_EQ(q.oldethic, (float)c.ethic);
            EXPECT_EQ(q.RecordStatus, RS_PENDING);
        }
    }
}

namespace {
// Seeds whose first draws are these, as many as asked for: the draws after
// them run free.
std::vector<uint32_t> SeedsWhere(const std::vector<TSeededDraw>& draws, size_t count)
{
    std::vector<uint32_t> out;
    for (uint32_t s = 1; out.size() < count; ++s) {
        Crt_Srand(s);
        bool all = true;
        for (const TSeededDraw& d : draws) all = all && RandomRange(d.lo, d.hi) == d.value;
        if (all) out.push_back(s);
    }
    return out;
}
} // namespace

// The delay of an answer runs over its whole range by its code and no
// further: over 200 seeds of the same answer, the fewest and most days and
// hours seen are the ends of the range.
TEST_F(Reactions, AnAnswersDelayRunsOverItsWholeRange)
{
    struct Case {
        const char* what;
        int16_t code, reactor, answer;
        double ethic;
        std::vector<TSeededDraw> draws; // the choice and the draws after it that keep the answer
        int daysLo, daysHi, hoursLo, hoursHi;
    };
    const Case cases[] = {
        // Code 6 level 2 (8.25 - 1), choice 0: a condemnation, kept by 8 of
        // 0..8: 1..12 hours.
        {"a condemnation", 6, REACTOR, 6, 1, Pick(0, 1, {{0, 8, 8}}), 0, 0, 1, 12},
        // Code 2 level 0 (0.25 - 3), choice 0: an envoy, 1..6 days and 1..23 hours.
        {"an envoy", 2, REACTOR, 2, 3, {{0, 4, 0}}, 1, 6, 1, 23},
        // Code 21 level 2, choice 0: an attack 8..23 hours on (its trade
        // block at the same time).
        {"an attack", 21, POWER, 21, 1, {{0, 4, 0}}, 0, 0, 8, 23},
        // Code 9 level 2, choice 1: a trade block by a power, 1..23 hours.
        {"a trade block", 9, POWER, 11, 1, {{0, 4, 1}}, 0, 0, 1, 23},
        // Code 14 level 2, choice 0: a sabotage, 1..3 days and 1..23 hours.
        {"a sabotage", 14, REACTOR, 14, 1, {{0, 4, 0}}, 1, 3, 1, 23},
    };
    const uint32_t now = (uint32_t)(GAME_EPOCH + GameState.GameSeconds);
    SetNeighbours(REACTOR, {ACTOR});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        int dLo = 99, dHi = -1, hLo = 99, hHi = -1;
        for (uint32_t seed : SeedsWhere(c.draws, 200)) {
            QSTUFF_QueueCount = 0;
            SortQueue();
            Crt_Srand(seed);
            PostReaction(77, ACTOR, c.reactor, c.code, c.ethic, 1.0, 0, 50.0, -1);
            ASSERT_GE(QSTUFF_QueueCount, 1);
            const TQueueRec& q = QSTUFF_Queue[0];
            ASSERT_EQ(q.eventcode, c.answer);
            const int days = (int)((q.timevalue - now) / 86400), hours = (int)((q.timevalue - now) % 86400 / 3600);
            dLo = std::min(dLo, days), dHi = std::max(dHi, days);
            hLo = std::min(hLo, hours), hHi = std::max(hHi, hours);
        }
        EXPECT_EQ(dLo, c.daysLo);
        EXPECT_EQ(dHi, c.daysHi);
        EXPECT_EQ(hLo, c.hoursLo);
        EXPECT_EQ(hHi, c.hoursHi);
    }
}

// An actor that is no core member of any region counts at the middle peace
// level 3, whatever the regions' own levels. Leader 30 keeps 5000 men in
// it; the attack answer (class E = 2) meets
// T = (30 - 10) x 4 x 5000 / 150000 x 0.5 x 3 x 10 + 30 x 10 / 10 = 40 + 30 = 70
// (at level 1 it would be 13.3 + 30 = 43.3, at level 6 80 + 30 = 110).
TEST_F(Reactions, AnActorOutsideTheRegionsCountsAtTheMiddlePeaceLevel)
{
    std::vector<TRegionBlock> blocks(NUM_REGIONS);
    for (int c = 0; c < NUM_COUNTRIES; ++c)
        if (c != ACTOR) blocks[c / 10 < NUM_REGIONS ? c / 10 : NUM_REGIONS - 1].Members.push_back({(int16_t)c, 'C'});
    // Kept in its old region's list, but as an associate, not a core member.
    blocks[2].Members.push_back({ACTOR, 'A'});
    InstallRegions(blocks);
    ASSERT_EQ(CountryRegion(ACTOR), -1);

    std::fill(RegionPeaceLevels, RegionPeaceLevels + NUM_REGIONS, (int16_t)6);
    SetNeighbours(REACTOR, {ACTOR});
    Protected(5000);
    const struct {
        int16_t draw, answer;
    } cases[] = {{70, -1}, {71, ACT_ATTACK}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.draw);
        Crt_Srand(SeedForDraws(Pick(0, 1, {{1, 100, c.draw}})));
        EXPECT_EQ(PickReaction(ACT_ATTACK, ACTOR, REACTOR, 0, 1.0, 1.0, 10.0), c.answer);
    }
    Unprotected();
}
