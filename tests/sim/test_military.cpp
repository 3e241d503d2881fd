// The military executor: an attack's popularity cost by ideology and
// alliance, the nuclear spending requests and their thresholds, and a nuclear
// strike's toll on the victim, its answer by outcome, and what it costs the
// President. Expected values are worked by hand beside each case.
#include "action_fixture.h"
#include "seeded_draws.h"

#include <algorithm>
#include <cmath>
#include <set>
#include <string>

#include "platform/crand.h"

namespace {
class MilitaryAction : public ActionWorld {
protected:
    // A victim of the given people, army and weapons level with a GNP of
    // 10,000 (per capita income 10,000 x 100,000 / people), nuclear influence
    // 20, spending 1e8 on nuclear arms, 2e8 on the military and 100 on
    // intelligence, and 5 warheads.
    void StrikeVictim(int16_t victim, double population, uint32_t manpower, int16_t level)
    {
        TCountryRecord v = Country(victim);
        v.GNP = 10000;
        v.NuclearInfluence = 20;
        v.NuclearSpending = 1e8;
        v.MilitarySpending = 2e8;
        v.NuclearWeaponsLevel = level;
        SetCountry(victim, v);
        TCountryNumbers n = Numbers(victim);
        n.Population = population;
        n.Manpower = manpower;
        n.Warheads = 5;
        SetNumbers(victim, n);
    }
    // A fresh world in which 20, holding 21 warheads, fires w of them at 21
    // (people 1e8, army 1,000,000, level 3) on the given seed.
    void StrikeWithWarheads(uint32_t seed, int16_t w)
    {
        FreshWorld();
        StrikeVictim(21, 1e8, 1000000, 3);
        TCountryNumbers an = Numbers(20);
        an.Warheads = 21;
        SetNumbers(20, an);
        Crt_Srand(seed);
        Act(ACT_NUCLEAR_STRIKE, 20, 21, w);
    }
};

const std::string NOTE =
    "  I have prepared an executive summary.  All changes as a result of this action will be highlighted.\"";
std::string Report(const std::string& news) { return "\"" + news + NOTE; }

// The generator seeded with seed, moved past its first n draws.
void SeedPast(uint32_t seed, int n)
{
    Crt_Srand(seed);
    for (int i = 0; i < n; ++i) Crt_Rand();
}
} // namespace

// An attack by the U.S. costs popularity by the ideology factor of the pair,
// from the victim's figures as the executor works them out (here military and
// total influence 10) and the world's peace level P: an invasion queues the
// hit three times, exercises once; a negative hit is halved unless both
// countries' alliances have one leader.
TEST_F(MilitaryAction, AnAttackCostsThePresidentByIdeologyAndAlliance)
{
    struct {
        const char* what;
        bool war;
        char us, victim;
        float ambition;
        uint8_t team;
        int16_t leader;
        double peace;
        int hit;
        const char* news;
    } cases[] = {
        // hostile: -((10 + 10) x (3 - 1)) / 3 = -13.3 -> -13, halved -6
        {"invasion, hostile", true, 'A', 'B', 3, 0, -1, 3, -6, "Our country has just invaded Country11."},
        // friendly: -(10 + 5) x 3 = -45, at least -30, halved -15
        {"invasion, friendly", true, 'G', 'A', 3, 0, -1, 3, -15, "Our country has just invaded Country11."},
        // same ideology: -(10 + 10) x 3 = -60, at least -40, halved -20
        {"invasion, same", true, 'C', 'C', 3, 0, -1, 3, -20, "Our country has just invaded Country11."},
        // neutral: (5 - 3) x 6 = 12, not halved
        {"invasion, neutral", true, 'C', 'A', 5, 0, -1, 3, 12, "Our country has just invaded Country11."},
        // both in team 4 led by country 30: -40 stands
        {"invasion, one leader", true, 'C', 'C', 3, 4, 30, 3, -40, "Our country has just invaded Country11."},
        // both in team 4 without a leader: halved
        {"invasion, no leader", true, 'C', 'C', 3, 4, -1, 3, -20, "Our country has just invaded Country11."},
        // exercises, hostile: (3 - 2) x -4 = -4, halved -2
        {"exercises, hostile", false, 'A', 'B', 3, 0, -1, 3, -2, "Our forces conducted military exercises near Country11."},
        // friendly: -(10 + 4) x 3 x 0.5 = -21, at least -20, halved -10
        {"exercises, friendly", false, 'G', 'A', 3, 0, -1, 3, -10,
         "Our forces conducted military exercises near Country11."},
        // friendly at peace 5: -(10 + 4) x 5 x 0.5 = -35, at least -20,
        // halved -10
        {"exercises, friendly, peace 5", false, 'G', 'A', 3, 0, -1, 5, -10,
         "Our forces conducted military exercises near Country11."},
        // same: -(10 + 4) x 3 = -42, at least -40, halved -20
        {"exercises, same", false, 'C', 'C', 3, 0, -1, 3, -20, "Our forces conducted military exercises near Country11."},
        // neutral at peace 5: -5, halved -2
        {"exercises, neutral", false, 'C', 'A', 3, 0, -1, 5, -2, "Our forces conducted military exercises near Country11."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        FreshWorld();
        SetWorldPeace(c.peace);
        if (c.war) ReadyForWar(US_COUNTRY, 11);
        SetIdeology(US_COUNTRY, c.us);
        SetIdeology(11, c.victim);
        TCountryNumbers v = Numbers(11);
        v.Ambition = c.ambition;
        SetNumbers(11, v);
        SetTeam(US_COUNTRY, c.team);
        SetTeam(11, c.team);
        if (c.team) SetLeader(c.team, c.leader);
        VictimInfluence(11, 10);
        EXPECT_EQ(Act(ACT_ATTACK, US_COUNTRY, 11), c.war ? 1 : 0);
        EXPECT_EQ(Hits(), std::vector<int>(c.war ? 3 : 1, c.hit));
        for (const TQueueRec& q : Queued(ET_POPULARITY_HIT)) {
            EXPECT_EQ(q.ActingCountry, ACT_ATTACK); // the reason
            EXPECT_EQ(q.VictimCountry, 11);
        }
        EXPECT_EQ(LastReport(), Report(c.news));
    }
}

// The U.S. as the victim: the report is shown although the caller asked for
// none, and the texts name the U.S. by its phrases.
TEST_F(MilitaryAction, AnAttackOnTheUSIsAlwaysReported)
{
    EXPECT_EQ(Act(ACT_ATTACK, 20, US_COUNTRY, 0, 0, 0), 0);
    EXPECT_EQ(LastReport(), Report("Country20 conducted military exercises near our country."));
    EXPECT_TRUE(Hits().empty());
    FreshWorld();
    ReadyForWar(20, US_COUNTRY);
    EXPECT_EQ(Act(ACT_ATTACK, 20, US_COUNTRY, 0, 0, 0), 1);
    EXPECT_EQ(LastReport(), Report("Country20 has just invaded our country."));
    // Between two other countries a call without a report shows nothing.
    FreshWorld();
    Act(ACT_ATTACK, 20, 21, 0, 0, 0);
    EXPECT_EQ(LastReport(), "");
}

// The three hits of an invasion fall due 1-3 hours, 5-8 hours + 3-10 days
// and 5-8 hours + 15-20 days after it; over forty seeds every delay keeps to
// its window and the day parts reach both ends.
TEST_F(MilitaryAction, AnInvasionsHitsFallDueInTheirWindows)
{
    const uint32_t H = 3600, D = 86400;
    struct Window {
        uint32_t lo, hi;
        int minDay = 99, maxDay = -1;
    } w[3] = {{1 * H, 3 * H}, {3 * D + 5 * H, 10 * D + 8 * H}, {15 * D + 5 * H, 20 * D + 8 * H}};
    for (uint32_t seed = 1; seed <= 40; ++seed) {
        FreshWorld();
        ReadyForWar(US_COUNTRY, 11);
        SetIdeology(US_COUNTRY, 'A');
        SetIdeology(11, 'B');
        VictimInfluence(11, 10);
        Crt_Srand(seed);
        ASSERT_EQ(Act(ACT_ATTACK, US_COUNTRY, 11), 1);
        std::vector<TQueueRec> hits = Queued(ET_POPULARITY_HIT);
        ASSERT_EQ(hits.size(), 3u);
        for (int i = 0; i < 3; ++i) {
            uint32_t d = Delay(hits[i]);
            EXPECT_GE(d, w[i].lo) << seed << " hit " << i;
            EXPECT_LE(d, w[i].hi) << seed << " hit " << i;
            w[i].minDay = std::min(w[i].minDay, (int)(d / D));
            w[i].maxDay = std::max(w[i].maxDay, (int)(d / D));
        }
    }
    EXPECT_EQ(w[1].minDay, 3);
    EXPECT_EQ(w[1].maxDay, 10);
    EXPECT_EQ(w[2].minDay, 15);
    EXPECT_EQ(w[2].maxDay, 20);
}

// A request to lower nuclear spending: refused unless the victim's share of
// GNP is at least the actor's (or it is the U.S.), its weapons level is not
// below its ambition and a first draw of 1..100 is at least 10; then a second
// draw D is set against T = trunc((100 - its nuclear anxiety) / (7 - its
// ambition) + 10). A victim in a team (and not its leader) has a nuclear
// anxiety of 100 in this world, so T = 10; one of ambition 0 outside a team
// has none, and its ambition counts as 1 once the figures are held in
// range, so T = trunc(100 / 6 + 10) = 26. The U.S. answers the question instead of
// the draw: yes is D = 0, no is D = trunc(its nuclear influence + the
// actor's - 100 + 1). The seeds give the draws (first, D).
TEST_F(MilitaryAction, ARequestToLowerNuclearSpendingMeetsItsThreshold)
{
    struct {
        const char* what;
        uint32_t seed;
        int draws[2];
        int16_t actor, victim;
        double victimShare, actorShare;
        float ambition;
        int16_t level;
        uint8_t victimTeam;
        uint8_t answer;
        double nuclearInfluence[2]; // victim, actor
        int16_t result;
        const char* news;
    } cases[] = {
        {"a smaller share refuses", 70, {97, 10}, 20, 21, 0.01, 0.02, 3, 3, 7, 1, {0, 0}, 0,
         "Country21 is unwilling to cut their nuclear spending, despite the efforts of Country20."},
        // equal shares: V >= A, and D 10 <= T 10
        {"equal shares go on", 70, {97, 10}, 20, 21, 0.01, 0.01, 3, 3, 7, 1, {0, 0}, 1,
         "Thanks to Country20, Country21 has decreased its nuclear spending."},
        {"a level below the ambition refuses", 70, {97, 10}, 20, 21, 0.02, 0.01, 3, 2, 7, 1, {0, 0}, 0,
         "Country21 is unwilling to cut their nuclear spending, despite the efforts of Country20."},
        {"a first draw of 3 refuses", 2, {3, 70}, 20, 21, 0.02, 0.01, 3, 3, 7, 1, {0, 0}, 0,
         "Country21 is unwilling to cut their nuclear spending, despite the efforts of Country20."},
        // first draw 10 passes, 5 <= 10
        {"a first draw of 10 goes on", 43, {10, 5}, 20, 21, 0.02, 0.01, 3, 3, 7, 1, {0, 0}, 1,
         "Thanks to Country20, Country21 has decreased its nuclear spending."},
        {"D 10 <= T 10", 70, {97, 10}, 20, 21, 0.02, 0.01, 3, 3, 7, 1, {0, 0}, 1,
         "Thanks to Country20, Country21 has decreased its nuclear spending."},
        {"D 11 > T 10", 22, {31, 11}, 20, 21, 0.02, 0.01, 3, 3, 7, 1, {0, 0}, 0,
         "The request that Country20 made for Country21 to decrease their nuclear spending has been ignored."},
        {"ambition 0: D 26 <= T 26", 5, {57, 26}, 20, 21, 0.02, 0.01, 0, 1, 0, 1, {0, 0}, 1,
         "Thanks to Country20, Country21 has decreased its nuclear spending."},
        {"ambition 0: D 27 > T 26", 151, {60, 27}, 20, 21, 0.02, 0.01, 0, 1, 0, 1, {0, 0}, 0,
         "The request that Country20 made for Country21 to decrease their nuclear spending has been ignored."},
        // the U.S. with the smaller share is asked all the same; yes: D 0
        {"the U.S. says yes", 70, {97, 10}, 20, US_COUNTRY, 0.01, 0.02, 3, 3, 7, 1, {0, 0}, 1,
         "Thanks to Country20, our government has decreased its nuclear spending."},
        // no: D = trunc(60 + 49 - 100 + 1) = 10 <= 10
        {"the U.S. says no, D 10", 70, {97, 10}, 20, US_COUNTRY, 0.02, 0.01, 3, 3, 7, 0, {60, 49}, 1,
         "Thanks to Country20, our government has decreased its nuclear spending."},
        // no: D = trunc(60 + 50 - 100 + 1) = 11 > 10
        {"the U.S. says no, D 11", 70, {97, 10}, 20, US_COUNTRY, 0.02, 0.01, 3, 3, 7, 0, {60, 50}, 0,
         "The request that Country20 made for our government to decrease their nuclear spending has been ignored."},
        {"asked by the U.S.", 70, {97, 10}, US_COUNTRY, 21, 0.02, 0.01, 3, 3, 7, 1, {0, 0}, 1,
         "Thanks to you, Country21 has decreased its nuclear spending."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        FreshWorld();
        Crt_Srand(c.seed);
        EXPECT_EQ(RandomRange(1, 100), c.draws[0]);
        EXPECT_EQ(RandomRange(1, 100), c.draws[1]);
        VORTEX_ConfirmAnswer = c.answer;
        TCountryRecord a = Country(c.actor), v = Country(c.victim);
        a.NuclearSpending = c.actorShare * 1000.0 * 100000.0;
        v.NuclearSpending = c.victimShare * 1000.0 * 100000.0;
        v.NuclearWeaponsLevel = c.level;
        v.Bloc = c.victimTeam;
        v.NuclearInfluence = c.nuclearInfluence[0];
        a.NuclearInfluence = c.nuclearInfluence[1];
        SetCountry(c.actor, a);
        SetCountry(c.victim, v);
        TCountryNumbers vn = Numbers(c.victim);
        vn.Ambition = c.ambition;
        SetNumbers(c.victim, vn);
        Crt_Srand(c.seed);
        EXPECT_EQ(Act(ACT_DISCOURAGE_NUCLEAR, c.actor, c.victim), c.result);
        EXPECT_EQ(LastReport(), Report(c.news));
        EXPECT_NEAR(Country(c.victim).NuclearSpending, v.NuclearSpending * (c.result ? 0.95 : 1.0), 1e-3);
    }
    VORTEX_ConfirmAnswer = 1;
}

// What an accepted and an ignored request change, from LERs of 0.4 (below
// P x 0.15 = 0.45) and 0.5, peace levels 3, ethics 3, 40 and 100 warheads.
TEST_F(MilitaryAction, ALoweredNuclearSpendingMovesBothCountries)
{
    struct {
        const char* what;
        uint32_t seed;
        double actorLER, victimLER;
        // after: actor LER, peace, ethic, warheads, spending; victim LER,
        // peace, ethic, ambition, warheads, spending
        double a[5], v[6];
    } cases[] = {
        // D 10: LER 0.4 x 1.05 and 0.4 x 1.03; peace and ethic x 1.05;
        // ambition x 0.98; warheads trunc(x 0.95); spending x 0.95
        {"accepted, low LERs", 70, 0.4, 0.4, {0.42, 3.15, 3.15, 38, 0.95e6}, {0.412, 3.15, 3.15, 2.94, 95, 1.9e6}},
        // LERs of 0.5 are not below 0.45: unchanged
        {"accepted, high LERs", 70, 0.5, 0.5, {0.5, 3.15, 3.15, 38, 0.95e6}, {0.5, 3.15, 3.15, 2.94, 95, 1.9e6}},
        // D 11: victim LER x 1.02; actor LER x 0.995 above 0.4, peace and
        // ethic x 1.01
        {"ignored, high LERs", 22, 0.5, 0.5, {0.4975, 3.03, 3.03, 40, 1e6}, {0.51, 3, 3, 3, 100, 2e6}},
        // an actor LER of 0.4 is not above 0.4: unchanged
        {"ignored, low LERs", 22, 0.4, 0.4, {0.4, 3.03, 3.03, 40, 1e6}, {0.408, 3, 3, 3, 100, 2e6}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        FreshWorld();
        TCountryRecord a = Country(20), v = Country(21);
        a.NuclearSpending = 1e6;
        v.NuclearSpending = 2e6;
        a.LER = c.actorLER;
        v.LER = c.victimLER;
        v.NuclearWeaponsLevel = 3;
        v.Bloc = 7;
        SetCountry(20, a);
        SetCountry(21, v);
        TCountryNumbers an = Numbers(20), vn = Numbers(21);
        an.Warheads = 40;
        vn.Warheads = 100;
        SetNumbers(20, an);
        SetNumbers(21, vn);
        Crt_Srand(c.seed);
        Act(ACT_DISCOURAGE_NUCLEAR, 20, 21);
        a = Country(20);
        v = Country(21);
        an = Numbers(20);
        vn = Numbers(21);
        EXPECT_NEAR(a.LER, c.a[0], 1e-9);
        EXPECT_NEAR(a.PeaceLevel, c.a[1], 1e-9);
        EXPECT_NEAR(an.Ethic, c.a[2], 1e-5);
        EXPECT_EQ(an.Warheads, c.a[3]);
        EXPECT_NEAR(a.NuclearSpending, c.a[4], 1e-3);
        EXPECT_NEAR(v.LER, c.v[0], 1e-9);
        EXPECT_NEAR(v.PeaceLevel, c.v[1], 1e-9);
        EXPECT_NEAR(vn.Ethic, c.v[2], 1e-5);
        EXPECT_NEAR(vn.Ambition, c.v[3], 1e-5);
        EXPECT_EQ(vn.Warheads, c.v[4]);
        EXPECT_NEAR(v.NuclearSpending, c.v[5], 1e-3);
    }
}

// The President's popularity after his own request: trunc of his ethic
// after the change when it is accepted, trunc (ethic x 0.25) when ignored.
TEST_F(MilitaryAction, ThePresidentsNuclearRequestMovesHisPopularity)
{
    struct {
        const char* what;
        uint32_t seed;
        float ethic;
        std::vector<int> hits;
        float popularity;
    } cases[] = {
        // 3 x 1.05 = 3.15 -> 3, queued
        {"accepted", 70, 3.0f, {3}, 60.0f},
        // his own ethic, not the victim's 3: 5 x 1.05 = 5.25 -> 5
        {"accepted, ethic 5", 70, 5.0f, {5}, 60.0f},
        // 3 x 1.01 x 0.25 = 0.76 -> 0: nothing
        {"ignored, ethic 3", 22, 3.0f, {}, 60.0f},
        // 6 x 1.01 x 0.25 = 1.5 -> 1, applied at once: 60 x 1.01
        {"ignored, ethic 6", 22, 6.0f, {}, 60.6f},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        FreshWorld();
        TCountryRecord v = Country(21);
        v.NuclearSpending = 2e6;
        v.NuclearWeaponsLevel = 3;
        v.Bloc = 7;
        SetCountry(21, v);
        TCountryNumbers us = Numbers(US_COUNTRY);
        us.Ethic = c.ethic;
        SetNumbers(US_COUNTRY, us);
        Crt_Srand(c.seed);
        Act(ACT_DISCOURAGE_NUCLEAR, US_COUNTRY, 21);
        EXPECT_EQ(Hits(), c.hits);
        EXPECT_NEAR(GameState.Popularity, c.popularity, 1e-4);
    }
}

// A request to raise nuclear spending: declined at once when the victim's
// share of GNP is above the actor's (the U.S. excepted); else a draw D is set
// against T = trunc(the victim's nuclear anxiety - 20), 100 - 20 = 80 for a
// victim in a team here and 0 - 20 = -20 for one of ambition 0 outside any,
// and the request is accepted when D < T. The U.S. answers yes (D 0) or no
// (D = trunc(its nuclear influence + the actor's - 100 + 1)). In every
// outcome an actor's ethic above 2 loses 5 percent.
TEST_F(MilitaryAction, ARequestToRaiseNuclearSpendingMeetsItsThreshold)
{
    struct {
        const char* what;
        uint32_t seed;
        int draw;
        int16_t actor, victim;
        double victimShare, actorShare;
        uint8_t team;
        float victimAmbition;
        uint8_t answer;
        double nuclearInfluence[2]; // victim, actor
        float actorEthic;
        int16_t result;
        const char* news;
        double spending, actorEthicAfter;
        std::vector<int> hits;
    } cases[] = {
        // 2.5 x 0.95 = 2.375
        {"a larger share declines", 93, 79, 20, 21, 0.02, 0.01, 7, 3, 1, {0, 0}, 2.5f, 0,
         "Country21 points out that they are already spending 2.00% of economic output on their nuclear program, "
         "versus 1.00% in Country20.  Country21 is unwilling to consider an increase until Country20 takes the lead by "
         "spending more on its own program.",
         2e6, 2.375, {}},
        // 79 < 80; spending x (|0.02 - 0.01| x 0.5 + 1) = x 1.005
        {"D 79 < T 80", 93, 79, 20, 21, 0.01, 0.02, 7, 3, 1, {0, 0}, 3.0f, 1,
         "Thanks to Country20, Country21 has increased their nuclear spending.", 1.005e6, 2.85, {}},
        {"D 80 = T 80", 21, 80, 20, 21, 0.01, 0.02, 7, 3, 1, {0, 0}, 3.0f, 0,
         "The request that Country20 made for Country21 to increase their nuclear spending has been ignored.", 1e6,
         2.85, {}},
        // equal shares do not decline; x (0 x 0.5 + 1)
        {"equal shares", 93, 79, 20, 21, 0.01, 0.01, 7, 3, 1, {0, 0}, 3.0f, 1,
         "Thanks to Country20, Country21 has increased their nuclear spending.", 1e6, 2.85, {}},
        // T = -20: even a draw of 1 fails
        {"no anxiety", 181, 1, 20, 21, 0.01, 0.02, 0, 0, 1, {0, 0}, 3.0f, 0,
         "The request that Country20 made for Country21 to increase their nuclear spending has been ignored.", 1e6,
         2.85, {}},
        // yes: 0 < 80; the U.S. with the larger share is asked all the
        // same: 2e6 x (0.01 x 0.5 + 1)
        {"the U.S. says yes", 21, 80, 20, US_COUNTRY, 0.02, 0.01, 7, 3, 1, {0, 0}, 3.0f, 1,
         "Thanks to Country20, our nation has increased their nuclear spending.", 2.01e6, 2.85, {}},
        // yes: 0 < -20 fails
        {"the U.S. says yes without anxiety", 21, 80, 20, US_COUNTRY, 0.02, 0.01, 0, 0, 1, {0, 0}, 3.0f, 0,
         "The request that Country20 made for our government to increase their nuclear spending has been ignored.",
         2e6, 2.85, {}},
        // no: trunc(100 + 78 - 100 + 1) = 79 < 80
        {"the U.S. says no, D 79", 21, 80, 20, US_COUNTRY, 0.01, 0.02, 7, 3, 0, {100, 78}, 3.0f, 1,
         "Thanks to Country20, our nation has increased their nuclear spending.", 1.005e6, 2.85, {}},
        // the President's: trunc(2 - 5) = -3; ethic 5 x 0.95
        {"asked by the U.S., accepted", 93, 79, US_COUNTRY, 21, 0.0, 0.0, 7, 3, 1, {0, 0}, 5.0f, 1,
         "Thanks to you, Country21 has increased their nuclear spending.", 0, 4.75, {-3}},
        // trunc(-(3 x 0.5 + 1)) = -2
        {"asked by the U.S., ignored", 21, 80, US_COUNTRY, 21, 0.0, 0.0, 7, 3, 1, {0, 0}, 3.0f, 0,
         "The request that you made for Country21 to increase their nuclear spending has been ignored.", 0, 2.85,
         {-2}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        FreshWorld();
        Crt_Srand(c.seed);
        EXPECT_EQ(RandomRange(1, 100), c.draw);
        VORTEX_ConfirmAnswer = c.answer;
        TCountryRecord a = Country(c.actor), v = Country(c.victim);
        a.NuclearSpending = c.actorShare * 1000.0 * 100000.0;
        v.NuclearSpending = c.victimShare * 1000.0 * 100000.0;
        v.Bloc = c.team;
        v.NuclearWeaponsLevel = 1;
        v.NuclearInfluence = c.nuclearInfluence[0];
        a.NuclearInfluence = c.nuclearInfluence[1];
        SetCountry(c.actor, a);
        SetCountry(c.victim, v);
        TCountryNumbers an = Numbers(c.actor), vn = Numbers(c.victim);
        an.Ethic = c.actorEthic;
        vn.Ambition = c.victimAmbition;
        SetNumbers(c.actor, an);
        SetNumbers(c.victim, vn);
        Crt_Srand(c.seed);
        EXPECT_EQ(Act(ACT_ENCOURAGE_NUCLEAR, c.actor, c.victim), c.result);
        EXPECT_EQ(LastReport(), Report(c.news));
        EXPECT_NEAR(Country(c.victim).NuclearSpending, c.spending, 1e-3);
        EXPECT_NEAR(Numbers(c.actor).Ethic, c.actorEthicAfter, 1e-5);
        EXPECT_EQ(Hits(), c.hits);
    }
    VORTEX_ConfirmAnswer = 1;
}

// Accepted, the victim's ambition gains 2 percent and an actor's LER below
// 0.4 is multiplied by 1.1 - 4P (here 1.1 - 12, which the range ends at 0);
// ignored, the victim's LER gains 2 percent and an actor's LER above 0.4
// loses 1.
TEST_F(MilitaryAction, ARaisedNuclearSpendingMovesBothCountries)
{
    struct {
        const char* what;
        uint32_t seed;
        double actorLER, actorLERAfter, victimLERAfter;
        float victimAmbitionAfter;
    } cases[] = {
        {"accepted, LER 0.3", 93, 0.3, 0.0, 0.5, 3.06f},
        {"accepted, LER 0.5", 93, 0.5, 0.5, 0.5, 3.06f},
        {"ignored, LER 0.5", 21, 0.5, 0.495, 0.51, 3.0f},
        {"ignored, LER 0.4", 21, 0.4, 0.4, 0.51, 3.0f},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        FreshWorld();
        TCountryRecord a = Country(20), v = Country(21);
        a.NuclearSpending = 2e6;
        a.LER = c.actorLER;
        v.NuclearSpending = 1e6;
        v.Bloc = 7;
        SetCountry(20, a);
        SetCountry(21, v);
        Crt_Srand(c.seed);
        Act(ACT_ENCOURAGE_NUCLEAR, 20, 21);
        EXPECT_NEAR(Country(20).LER, c.actorLERAfter, 1e-9);
        EXPECT_NEAR(Country(21).LER, c.victimLERAfter, 1e-9);
        EXPECT_NEAR(Numbers(21).Ambition, c.victimAmbitionAfter, 1e-5);
    }
}


// A strike of W warheads (the hold amount, at most what the actor has) on a
// country without a global strike: 3 % of the people and 1.5 million a
// warhead die (at most 80 %); 60,000 soldiers a warhead (at most 90 % of the
// army), S the survivors' share; the GNP loses W x 6.5e6 x per capita income
// / 1e5 (at most to 5 % of what it was) and the spending falls with it;
// growth x 0.5 S, nuclear influence and efficiency x S; a weapons level of 3
// or less drops by one, and one more when W is three times the level or
// more (levels 1..4).
TEST_F(MilitaryAction, ANuclearStrikeStrikesThePeopleTheArmyAndTheEconomy)
{
    struct {
        const char* what;
        int16_t actor, hold, actorWarheads;
        double population;
        uint32_t manpower;
        int16_t level;
        double people, gnp, nuclearInfluence, efficiency;
        uint32_t army;
        float growth;
        int16_t levelAfter, actorWarheadsAfter, victimWarheadsAfter;
    } cases[] = {
        // W 2: 3e6 + 3e6 dead; 120,000 soldiers, S 0.88; 10,000 - 2 x 650;
        // growth 0.02 x 0.5 x 0.88; level 3 -> 2; 5 - 2 warheads
        {"two warheads", 20, 2, 10, 1e8, 1000000, 3, 9.4e7, 8700, 17.6, 0.88, 880000, 0.0088f, 2, 8, 3},
        // W 10 (all the actor has): 3e6 + 1.5e7 dead; 600,000 soldiers,
        // S 0.4; 10,000 - 6,500; level 3 -> 2 (W >= 9) -> 1; 5 - 10 -> 0
        {"more than the actor holds", 20, 50, 10, 1e8, 1000000, 3, 8.2e7, 3500, 8, 0.4, 400000, 0.004f, 1, 0, 0},
        // W 0: 3 % die, nothing else falls but the level
        {"no warheads", 20, 5, 0, 1e8, 1000000, 3, 9.7e7, 10000, 20, 1, 1000000, 0.01f, 2, 0, 5},
        // no army: S = 0 / 1 = 0
        {"no army", 20, 2, 10, 1e8, 0, 3, 9.4e7, 8700, 0, 0, 0, 0.0f, 2, 8, 3},
        // 1e6 people: per capita income 1e6, the GNP falls to 5 % (500);
        // 3.03e6 dead capped at 8e5; 90 % of 1e5 soldiers die, S 0.1
        {"a small rich country", 20, 2, 10, 1e6, 100000, 3, 2e5, 500, 2, 0.1, 10000, 0.001f, 2, 8, 3},
        // level 4 (actor in another region): 12 >= 3 x 4 drops it to 3,
        // then 3 -> 2
        {"twelve on level 4", 30, 12, 20, 1e8, 1000000, 4, 7.9e7, 2200, 5.6, 0.28, 280000, 0.0028f, 2, 8, 0},
        // 11 < 12: level 4 stays
        {"eleven on level 4", 30, 11, 20, 1e8, 1000000, 4, 8.05e7, 2850, 6.8, 0.34, 340000, 0.0034f, 4, 9, 0},
        // 5e7 people: per capita income 1e9 / 5e7 = 20, W 7 takes 7 x 6.5e6
        // x 20 / 1e5 = 9,100: 900 is 9 %, above the 5 % floor; 1.5e6 +
        // 1.05e7 dead; 420,000 soldiers, S 0.58; level 3 -> 2 (7 < 9)
        {"a GNP left between 5 and 10 %", 20, 7, 10, 5e7, 1000000, 3, 3.8e7, 900, 11.6, 0.58, 580000, 0.0058f, 2, 3,
         0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        FreshWorld();
        StrikeVictim(21, c.population, c.manpower, c.level);
        TCountryNumbers an = Numbers(c.actor);
        an.Warheads = c.actorWarheads;
        SetNumbers(c.actor, an);
        const double worldGNP = World().WorldGNP;
        EXPECT_EQ(Act(ACT_NUCLEAR_STRIKE, c.actor, 21, c.hold), 1);
        TCountryRecord v = Country(21);
        TCountryNumbers n = Numbers(21);
        EXPECT_NEAR(n.Population, c.people, 1e-3);
        EXPECT_EQ(n.Manpower, c.army);
        EXPECT_NEAR(v.GNP, c.gnp, 1e-6);
        EXPECT_NEAR(World().WorldGNP, worldGNP - 10000 + c.gnp, 1e-6);
        EXPECT_NEAR(v.NuclearInfluence, c.nuclearInfluence, 1e-9);
        EXPECT_NEAR(v.MilitaryEfficiency, c.efficiency, 1e-9);
        EXPECT_NEAR(n.GNPGrowth, c.growth, 1e-7);
        // spending x new GNP / old GNP
        EXPECT_NEAR(v.NuclearSpending, 1e8 * c.gnp / 10000, 1e-3);
        EXPECT_NEAR(v.MilitarySpending, 2e8 * c.gnp / 10000, 1e-3);
        EXPECT_NEAR(Strategy(21).IntelligenceBudget, 100 * c.gnp / 10000, 1e-9);
        EXPECT_EQ(v.NuclearWeaponsLevel, c.levelAfter);
        EXPECT_EQ(Numbers(c.actor).Warheads, c.actorWarheadsAfter);
        EXPECT_EQ(n.Warheads, c.victimWarheadsAfter);
    }
}

// Around the strike: the actor's ambition + (P - 1) (at most 6) and ethic -
// (P - 1), LERs x 0.9 and x 0.5, both peace levels 1, the world's peace 1,
// fallout + 50, every country's nuclear and military anxiety 100, the
// radiation to come, and the report.
TEST_F(MilitaryAction, ANuclearStrikeShakesTheWorld)
{
    StrikeVictim(21, 1e8, 1000000, 3);
    TCountryNumbers an = Numbers(20);
    an.Warheads = 20;
    an.Ambition = 3.5f;
    SetNumbers(20, an);
    WORLD_Fallout[21] = 7;
    EXPECT_EQ(Act(ACT_NUCLEAR_STRIKE, 20, 21, 2), 1);
    an = Numbers(20);
    EXPECT_NEAR(an.Ambition, 5.5f, 1e-6); // 3.5 + 3 - 1
    EXPECT_NEAR(an.Ethic, 1.0f, 1e-6);    // 3 - (3 - 1)
    EXPECT_NEAR(Country(20).LER, 0.45, 1e-9);
    EXPECT_NEAR(Country(21).LER, 0.25, 1e-9);
    EXPECT_EQ(Country(20).PeaceLevel, 1.0);
    EXPECT_EQ(Country(21).PeaceLevel, 1.0);
    EXPECT_EQ(World().WorldPeaceLevel, 1.0f);
    EXPECT_EQ(WORLD_Fallout[21], 57);
    for (int c : {0, 21, 100, 173}) {
        EXPECT_EQ(Strategy(c).NuclearThreatAnxiety, 100.0) << c;
        EXPECT_EQ(Strategy(c).MilitaryThreatAnxiety, 100.0) << c;
    }
    // Region damage in 4..18 hours, retaliation in an hour; two warheads
    // bring no world damage.
    std::vector<TQueueRec> fx = Queued(ET_NUCLEAR_EFFECT);
    ASSERT_EQ(fx.size(), 2u);
    EXPECT_EQ(fx[0].eventcode, 1);
    EXPECT_EQ(Delay(fx[0]), 3600u);
    EXPECT_EQ(fx[1].eventcode, 0);
    EXPECT_GE(Delay(fx[1]), 4u * 3600);
    EXPECT_LE(Delay(fx[1]), 18u * 3600);
    for (const TQueueRec& q : fx) {
        EXPECT_EQ(q.ActingCountry, 20);
        EXPECT_EQ(q.VictimCountry, 21);
    }
    EXPECT_TRUE(Hits().empty());
    EXPECT_EQ(LastReport(),
              Report("Nations around the world are condemning the nuclear strike that Country20 made against "
                     "Country21.  They are particularly upset anyone would attack a country that has no global "
                     "nuclear strike capability."));
    // An ambition of 5 + 2 stops at 6.
    FreshWorld();
    StrikeVictim(21, 1e8, 1000000, 3);
    an = Numbers(20);
    an.Warheads = 20;
    an.Ambition = 5.0f;
    SetNumbers(20, an);
    Act(ACT_NUCLEAR_STRIKE, 20, 21, 2);
    EXPECT_EQ(Numbers(20).Ambition, 6.0f);
}

// Nine warheads or more bring the world's radiation when a draw of 1..20 is
// below W: with 21 warheads always, and with 9 on the draws below 9.
TEST_F(MilitaryAction, ManyWarheadsBringTheWorldsRadiation)
{
    int worldDamage = 0;
    for (uint32_t seed = 1; seed <= 12; ++seed) {
        for (int16_t w : {8, 9, 21}) {
            StrikeWithWarheads(seed, w);
            int world = 0;
            for (const TQueueRec& q : Queued(ET_NUCLEAR_EFFECT))
                if (q.eventcode == 2) {
                    ++world;
                    EXPECT_GE(Delay(q), 7u * 86400 + 3600);
                    EXPECT_LE(Delay(q), 14u * 86400 + 23 * 3600);
                }
            if (w == 9) worldDamage += world;
            else EXPECT_EQ(world, w == 21 ? 1 : 0) << seed;
        }
    }
    // 8 of the 20 values of the draw lie below 9: some seeds, not all.
    EXPECT_GT(worldDamage, 0);
    EXPECT_LT(worldDamage, 12);
}

// The region's damage falls due in 4..18 whole hours; with 20 warheads the
// world's radiation needs a draw of 1..20 below 20, so a draw of 20 brings
// none (some seed draws it), while 21 warheads always bring it.
TEST_F(MilitaryAction, TheRegionsDamageAndTheWorldsRadiationByTheirDraws)
{
    uint32_t shortest = 99 * 3600, longest = 0;
    int missed20 = 0;
    for (uint32_t seed = 1; seed <= 40; ++seed) {
        for (int16_t w : {20, 21}) {
            SCOPED_TRACE(testing::Message() << "seed " << seed << ", " << w << " warheads");
            StrikeWithWarheads(seed, w);
            int world = 0;
            for (const TQueueRec& q : Queued(ET_NUCLEAR_EFFECT)) {
                if (q.eventcode == 2) ++world;
                if (q.eventcode != 0) continue;
                EXPECT_EQ(Delay(q) % 3600, 0u);
                shortest = std::min(shortest, Delay(q));
                longest = std::max(longest, Delay(q));
            }
            if (w == 21) EXPECT_EQ(world, 1);
            else missed20 += 1 - world;
        }
    }
    EXPECT_EQ(shortest, 4u * 3600);
    EXPECT_EQ(longest, 18u * 3600);
    EXPECT_GT(missed20, 0);
    EXPECT_LT(missed20, 10);
}

// The victim's answer by the outcome of the strike: a victim of weapons level
// 5 with an LER of 0 has outcome 0, 1 or 2 for an ethic of 1, 2 or 3 (the
// outcome table's first column); level 0 has no global strike capability
// (-1); country 75 never takes outcome 0. Two warheads hit a victim holding
// five; its own strike holds min(W, 5) or min(3W, 5), and it keeps at least
// that many.
TEST_F(MilitaryAction, TheVictimAnswersANuclearStrikeByItsOutcome)
{
    const uint32_t H = 3600, D = 86400;
    struct Step {
        int16_t code;
        uint32_t lo, hi;
        int16_t hold;
    };
    struct {
        const char* what;
        int16_t victim, level;
        float ethic;
        int16_t caseId, actorLevel;
        std::vector<Step> steps;
        int16_t warheadsAfter;
        std::string news;
    } cases[] = {
        {"outcome -1", 21, 0, 3, -1, 0,
         {{6, 1 * H, 2 * H, 0}, {14, 3 * D, 4 * D, 0}, {16, 5 * D + H, 16 * D + 23 * H, 0},
          {16, 100 * D + H, 130 * D + 23 * H, 0}, {14, 25 * D + H, 40 * D + 23 * H, 0},
          {16, 60 * D + H, 90 * D + 23 * H, 0}},
         3,
         "Nations around the world are condemning the nuclear strike that Country30 made against Country21.  They are "
         "particularly upset anyone would attack a country that has no global nuclear strike capability."},
        {"outcome 0", 21, 5, 1, -1, 0,
         {{16, 10 * H, 20 * H, 0}, {15, 1 * D, 2 * D, 0}, {16, 15 * D, 20 * D, 0}, {15, 5 * D + H, 10 * D + 23 * H, 0},
          {16, 45 * D + H, 60 * D + 23 * H, 0}, {16, 150 * D + H, 300 * D + 23 * H, 0}},
         3,
         "Country21 is asking the nations of the world to unite against Country30.  Country21 claims to be avoiding "
         "further violence in the interest of world peace."},
        {"outcome 1", 21, 5, 2, -1, 0,
         {{6, 1 * H, 2 * H, 0}, {14, 3 * D + H, 4 * D + 24 * H, 0}, {16, 5 * D + H, 10 * D + 24 * H, 0},
          {15, 25 * D + H, 40 * D + 24 * H, 0}, {20, 7 * D + H, 14 * D + 24 * H, 0}, {24, H, H, 2}},
         3,
         "The nuclear strike that Country30 made against Country21 has crippled the nation.  A major city has vaporized. "
         " Requests are pouring in for emergency aid."},
        {"outcome 0 for country 75 is 1", 75, 5, 1, -1, 0,
         {{6, 1 * H, 2 * H, 0}, {14, 3 * D + H, 4 * D + 24 * H, 0}, {16, 5 * D + H, 10 * D + 24 * H, 0},
          {15, 25 * D + H, 40 * D + 24 * H, 0}, {20, 7 * D + H, 14 * D + 24 * H, 0}, {24, H, H, 2}},
         3,
         "The nuclear strike that Country30 made against Country75 has crippled the nation.  A major city has vaporized. "
         " Requests are pouring in for emergency aid."},
        // min(6, 5) = 5 held back; 5 - 2 = 3 is raised to 5
        {"outcome 2", 21, 5, 3, -1, 0,
         {{16, 5 * D + H, 10 * D + 24 * H, 0}, {15, 25 * D + H, 40 * D + 24 * H, 0},
          {16, 100 * D + H, 150 * D + 24 * H, 0}, {16, 160 * D + H, 350 * D + 24 * H, 0}, {24, H, H, 5}},
         5,
         "Country21 has suffered massive losses but can still retaliate against Country30 with great force.  I'm "
         "afraid."},
        {"a traitor's case, striker below level 4", 21, 5, 3, 4, 3,
         {{16, 5 * D + H, 10 * D + 24 * H, 0}, {15, 25 * D + H, 40 * D + 24 * H, 0},
          {16, 100 * D + H, 150 * D + 24 * H, 0}, {16, 160 * D + H, 350 * D + 24 * H, 0}, {24, H, H, 5}},
         5,
         "Country21 has suffered massive losses but can still retaliate against Country30 with great force.  I'm "
         "afraid. While a Terrorist group has claimed responsibility, it is believed they were backed by Country30."},
        {"a traitor's case, striker at level 4", 21, 5, 3, 4, 4,
         {{16, 5 * D + H, 10 * D + 24 * H, 0}, {15, 25 * D + H, 40 * D + 24 * H, 0},
          {16, 100 * D + H, 150 * D + 24 * H, 0}, {16, 160 * D + H, 350 * D + 24 * H, 0}, {24, H, H, 5}},
         5,
         "Country21 has suffered massive losses but can still retaliate against Country30 with great force.  I'm "
         "afraid."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        FreshWorld();
        StrikeVictim(c.victim, 1e8, 1000000, c.level);
        TCountryRecord v = Country(c.victim), a = Country(30);
        v.LER = 0;
        a.NuclearWeaponsLevel = c.actorLevel;
        SetCountry(c.victim, v);
        SetCountry(30, a);
        TCountryNumbers vn = Numbers(c.victim), an = Numbers(30);
        vn.Ethic = c.ethic;
        an.Warheads = 10;
        SetNumbers(c.victim, vn);
        SetNumbers(30, an);
        Act(ACT_NUCLEAR_STRIKE, 30, c.victim, 2, 0, 1, c.caseId);
        std::vector<TQueueRec> answers;
        for (const TQueueRec& q : Queued(ET_COUNTRY_ACTION))
            if (q.ActingCountry == c.victim) answers.push_back(q);
        ASSERT_EQ(answers.size(), c.steps.size());
        std::vector<bool> used(answers.size());
        for (const Step& s : c.steps) {
            bool found = false;
            for (size_t i = 0; i < answers.size() && !found; ++i)
                if (!used[i] && answers[i].eventcode == s.code && Delay(answers[i]) >= s.lo &&
                    Delay(answers[i]) <= s.hi && answers[i].HoldAmount == s.hold) {
                    used[i] = found = true;
                    EXPECT_EQ(answers[i].VictimCountry, 30);
                }
            EXPECT_TRUE(found) << "code " << s.code << " in " << s.lo << ".." << s.hi;
        }
        EXPECT_EQ(Numbers(c.victim).Warheads, c.warheadsAfter);
        EXPECT_EQ(LastReport(), Report(c.news));
    }
}

// What a nuclear strike costs the President: five hits of trunc(P x m x the
// ideology factor / q) for m = -6, -4, -3, -2, -1, q = 1 when he struck and
// 3 when the U.S. was struck; a factor below 2 is raised to 2 while no
// aftermath runs. His own strike outside a traitor's case starts six years
// of aftermath and ends the U.S. goodwill; at relation 5 or more the
// Secretary of State resigns when a draw is above the U.S. LER x 100 (an LER
// of 0 always) and the Secretary of Defense resigns.
TEST_F(MilitaryAction, ANuclearStrikeCostsThePresident)
{
    const uint32_t H = 3600, D = 86400;
    const uint32_t lo[5] = {H, 2 * D, 8 * D, 16 * D, 25 * D}, hi[5] = {H, 6 * D, 14 * D, 21 * D, 34 * D};
    struct {
        const char* what;
        int16_t actor, victim;
        char actorLetter, victimLetter;
        uint8_t yearsBefore;
        int16_t caseId;
        std::vector<int> hits;
        uint8_t yearsAfter;
        int16_t goodwill;
        std::vector<int16_t> resigned;
    } cases[] = {
        // hostile: factor 1 raised to 2: 3 x -6 x 2 = -36, -24, -18, -12, -6
        {"the U.S. strikes, hostile", US_COUNTRY, 21, 'A', 'B', 0, -1, {-36, -24, -18, -12, -6}, 6, 0, {}},
        // neutral: factor 2 is not below 2 and stays: the same as hostile;
        // relation 5 or more, so State (LER 0) and Defense resign
        {"the U.S. strikes, neutral", US_COUNTRY, 21, 'A', 'C', 0, -1, {-36, -24, -18, -12, -6}, 6, 0,
         {POST_STATE, POST_DEFENSE}},
        // an aftermath running: factor 1 stays: -18, -12, -9, -6, -3
        {"the U.S. strikes during an aftermath", US_COUNTRY, 21, 'A', 'B', 3, -1, {-18, -12, -9, -6, -3}, 3, 0, {}},
        // the same ideology, factor 5: -90, -60, -45, -30, -15; relation 7
        {"the U.S. strikes, same ideology", US_COUNTRY, 21, 'C', 'C', 0, -1, {-90, -60, -45, -30, -15}, 6, 0,
         {POST_STATE, POST_DEFENSE}},
        // a traitor's case: no aftermath, nobody resigns
        {"the U.S. strikes in a traitor's case", US_COUNTRY, 21, 'C', 'C', 0, 4, {-90, -60, -45, -30, -15}, 0, 0, {}},
        // struck, factor 5, q 3: 3 x -6 x 5 / 3 = -30, -20, -15, -10, -5
        {"the U.S. is struck", 20, US_COUNTRY, 'C', 'C', 0, -1, {-30, -20, -15, -10, -5}, 0, 10, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        FreshWorld();
        NuclearAftermathYears = c.yearsBefore;
        SetIdeology(c.actor, c.actorLetter);
        SetIdeology(c.victim, c.victimLetter);
        TCountryRecord us = Country(US_COUNTRY);
        us.LER = 0;
        SetCountry(US_COUNTRY, us);
        TCountryNumbers an = Numbers(c.actor);
        an.Warheads = 10;
        SetNumbers(c.actor, an);
        if (c.victim == US_COUNTRY) // only the posts out of reach stay
            for (int p = 1; p <= 5; ++p) ADV_Cabinet[p]->Condition = 1;
        if (c.actor == US_COUNTRY && c.caseId == -1 && c.actorLetter == 'C') {
            ASSERT_GE(RelationLevel(US_COUNTRY, c.victim), 5);
        }
        Act(ACT_NUCLEAR_STRIKE, c.actor, c.victim, 2, 0, 1, c.caseId);
        EXPECT_EQ(Hits(), c.hits);
        std::vector<TQueueRec> hits = Queued(ET_POPULARITY_HIT);
        for (size_t i = 0; i < hits.size() && i < 5; ++i) {
            EXPECT_GE(Delay(hits[i]), lo[i]) << i;
            EXPECT_LE(Delay(hits[i]), hi[i]) << i;
            EXPECT_EQ(hits[i].ActingCountry, ACT_NUCLEAR_STRIKE);
        }
        EXPECT_EQ(NuclearAftermathYears, c.yearsAfter);
        EXPECT_EQ(GameState.USGoodwill, c.goodwill);
        std::vector<int16_t> posts;
        for (const TRemoval& r : removed) {
            posts.push_back(r.Post);
            EXPECT_EQ(r.Reason, 2);
            EXPECT_EQ(r.Flags, 7);
        }
        EXPECT_EQ(posts, c.resigned);
    }
}

// The President's five hits after his strike fall 1 h, R(2,6) d, R(8,14) d,
// R(16,21) d and R(25,34) d on: over enough seeds every day of each window
// shows up, and no day outside it.
TEST_F(MilitaryAction, ANuclearStrikesHitsSpreadOverTheirWholeWindows)
{
    const uint32_t H = 3600, D = 86400;
    const struct {
        uint32_t unit, lo, hi;
    } windows[5] = {{H, 1, 1}, {D, 2, 6}, {D, 8, 14}, {D, 16, 21}, {D, 25, 34}};
    std::set<uint32_t> seen[5];
    for (uint32_t seed = 1; seed <= 60; ++seed) {
        SCOPED_TRACE(seed);
        FreshWorld();
        SetIdeology(US_COUNTRY, 'A');
        SetIdeology(21, 'B');
        TCountryNumbers an = Numbers(US_COUNTRY);
        an.Warheads = 10;
        SetNumbers(US_COUNTRY, an);
        Crt_Srand(seed);
        Act(ACT_NUCLEAR_STRIKE, US_COUNTRY, 21, 2);
        std::vector<TQueueRec> hits = Queued(ET_POPULARITY_HIT);
        ASSERT_EQ(hits.size(), 5u);
        for (int i = 0; i < 5; ++i) {
            EXPECT_EQ(Delay(hits[i]) % windows[i].unit, 0u) << i;
            seen[i].insert(Delay(hits[i]) / windows[i].unit);
        }
    }
    for (int i = 0; i < 5; ++i) {
        std::set<uint32_t> whole;
        for (uint32_t u = windows[i].lo; u <= windows[i].hi; ++u) whole.insert(u);
        EXPECT_EQ(seen[i], whole) << "hit " << i;
    }
}

// A strike on the U.S.: more than 90 % of its warheads fired leaves it a
// tenth, fewer are simply lost; no outcome, no answer, and the report is the
// summary's sentence alone, shown unasked.
TEST_F(MilitaryAction, AStrikeOnTheUSHasNoOutcome)
{
    struct {
        int16_t fired, left;
    } cases[] = {
        {85, 15}, // 85 <= trunc(100 x 0.9): 100 - 85
        {90, 10}, // 90 <= 90: 100 - 90
        {95, 10}, // 95 > 90: trunc(100 x 0.1)
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.fired);
        FreshWorld();
        TCountryNumbers us = Numbers(US_COUNTRY), an = Numbers(20);
        us.Warheads = 100;
        an.Warheads = 100;
        SetNumbers(US_COUNTRY, us);
        SetNumbers(20, an);
        EXPECT_EQ(Act(ACT_NUCLEAR_STRIKE, 20, US_COUNTRY, c.fired, 0, 0), 1);
        EXPECT_EQ(Numbers(US_COUNTRY).Warheads, c.left);
        EXPECT_EQ(Numbers(20).Warheads, 100 - c.fired);
        EXPECT_TRUE(Queued(ET_COUNTRY_ACTION).empty());
        EXPECT_EQ(LastReport(), "\"I have prepared an executive summary.  All changes as a result of this action "
                                     "will be highlighted.\"");
    }
}

// The strike on the U.S. kills advisors of posts 1..5: each on its own draw,
// and when none fell, one drawn among those in office, never the traitor's;
// the Chief of Staff is never hit.
TEST_F(MilitaryAction, AStrikeOnTheUSKillsAnAdvisor)
{
    for (uint32_t seed = 1; seed <= 5; ++seed) {
        SCOPED_TRACE(seed);
        // Post 4 alone in office dies, by its own draw or the second.
        FreshWorld();
        for (int p : {1, 2, 3, 5}) ADV_Cabinet[p]->Condition = 1;
        Crt_Srand(seed);
        Act(ACT_NUCLEAR_STRIKE, 20, US_COUNTRY, 0, 0, 0);
        ASSERT_EQ(removed.size(), 1u);
        EXPECT_EQ(removed[0].Post, POST_CIA);
        EXPECT_EQ(removed[0].Reason, 1);
        EXPECT_EQ(removed[0].Flags, 7);
        // The traitor's post alone in office: nobody dies.
        FreshWorld();
        for (int p : {1, 2, 3, 5}) ADV_Cabinet[p]->Condition = 1;
        VRELL_State.CabPos = POST_CIA;
        Crt_Srand(seed);
        Act(ACT_NUCLEAR_STRIKE, 20, US_COUNTRY, 0, 0, 0);
        EXPECT_TRUE(removed.empty());
        // The whole cabinet: at least one of posts 1..5.
        FreshWorld();
        Crt_Srand(seed);
        Act(ACT_NUCLEAR_STRIKE, 20, US_COUNTRY, 0, 0, 0);
        EXPECT_FALSE(removed.empty());
        for (const TRemoval& r : removed) {
            EXPECT_GE(r.Post, 1);
            EXPECT_LE(r.Post, 5);
        }
    }
}

// Each of posts 1..5 dies on its own draw of 1..100 below its odds: NSA 5,
// State 25, Defense 35, CIA 25, Economic 35; only when none fell does a post
// drawn 1..5 die instead. The seed is picked for the five draws and the one
// after them.
TEST_F(MilitaryAction, TheStrikeOnTheUSKillsByEachPostsOdds)
{
    // The draws the strike takes before the advisors' own five.
    auto strike = [&] { Act(ACT_NUCLEAR_STRIKE, 20, US_COUNTRY, 0, 0, 0); };
    auto outOfOffice = [&] {
        FreshWorld();
        for (int p = 1; p <= 5; ++p) ADV_Cabinet[p]->Condition = 1;
    };
    outOfOffice();
    const int before = DrawsTaken(1, strike) - 5;
    struct {
        const char* what;
        int16_t d[6]; // the five posts' draws (0: any that spares the post), then the post drawn 1..5
        std::vector<int16_t> dead;
    } cases[] = {
        // State 20 < 25 dies; nobody else, so no post is drawn after
        {"State under its odds", {0, 20, 0, 0, 0, 4}, {POST_STATE}},
        // NSA 20 is not under 5: nobody fell, the drawn post 4 dies
        {"NSA under State's odds only", {20, 0, 0, 0, 0, 4}, {POST_CIA}},
        // Defense 35 is not under 35: the drawn post 2 dies
        {"Defense at its odds", {0, 0, 35, 0, 0, 2}, {POST_STATE}},
        // Defense 34 < 35 and Economic 1 < 35 both die, and no more
        {"two under their odds", {0, 0, 34, 0, 1, 1}, {POST_DEFENSE, POST_ECONOMIC}},
        // Each post one below its odds dies alone (the post drawn after would
        // be another); at its odds it lives and the drawn post dies instead.
        {"NSA 4 < 5", {4, 0, 0, 0, 0, 3}, {POST_NSA}},
        {"NSA 5 is not < 5", {5, 0, 0, 0, 0, 3}, {POST_DEFENSE}},
        {"State 24 < 25", {0, 24, 0, 0, 0, 5}, {POST_STATE}},
        {"State 25 is not < 25", {0, 25, 0, 0, 0, 5}, {POST_ECONOMIC}},
        {"Defense 34 < 35", {0, 0, 34, 0, 0, 1}, {POST_DEFENSE}},
        {"Defense 35 is not < 35", {0, 0, 35, 0, 0, 1}, {POST_NSA}},
        {"CIA 24 < 25", {0, 0, 0, 24, 0, 2}, {POST_CIA}},
        {"CIA 25 is not < 25", {0, 0, 0, 25, 0, 2}, {POST_STATE}},
        {"Economic 34 < 35", {0, 0, 0, 0, 34, 4}, {POST_ECONOMIC}},
        {"Economic 35 is not < 35", {0, 0, 0, 0, 35, 4}, {POST_CIA}},
    };
    static const int16_t odds[6] = {0, 5, 25, 35, 25, 35};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        uint32_t seed = 0;
        for (uint32_t s = 1; s < 200000 && !seed; ++s) {
            SeedPast(s, before);
            bool fits = true;
            for (int p = 1; p <= 5; ++p) {
                int16_t d = RandomRange(1, 100);
                fits = fits && (c.d[p - 1] ? d == c.d[p - 1] : d >= odds[p]);
            }
            if (fits && RandomRange(1, 5) == c.d[5]) seed = s;
        }
        ASSERT_NE(seed, 0u);
        outOfOffice();
        ASSERT_EQ(DrawsTaken(seed, strike), before + 5);
        FreshWorld();
        Crt_Srand(seed);
        strike();
        std::vector<int16_t> posts;
        for (const TRemoval& r : removed) posts.push_back(r.Post);
        EXPECT_EQ(posts, c.dead);
    }
}

// A U.S. attack at relation 5 or more outside a traitor's case: the
// Secretary of State resigns on a draw above the U.S. LER x 100 (never at
// 1.0, always at 0), the Secretary of Defense always; below relation 5, or
// in a traitor's case, nobody.
TEST_F(MilitaryAction, AnAttackByThePresidentCostsHimHisCabinet)
{
    struct {
        const char* what;
        char victimLetter;
        double ler;
        int16_t caseId;
        std::vector<int16_t> resigned;
    } cases[] = {
        {"relation 7, LER 0", 'C', 0.0, -1, {POST_STATE, POST_DEFENSE}},
        {"relation 7, LER 1", 'C', 1.0, -1, {POST_DEFENSE}},
        {"hostile", 'B', 0.0, -1, {}},
        {"a traitor's case", 'C', 0.0, 4, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        FreshWorld();
        SetIdeology(US_COUNTRY, 'C');
        SetIdeology(11, c.victimLetter);
        TCountryRecord us = Country(US_COUNTRY);
        us.LER = c.ler;
        SetCountry(US_COUNTRY, us);
        ASSERT_EQ(RelationLevel(US_COUNTRY, 11) >= 5, c.victimLetter == 'C');
        Act(ACT_ATTACK, US_COUNTRY, 11, 0, 0, 1, c.caseId);
        std::vector<int16_t> posts;
        for (const TRemoval& r : removed) {
            posts.push_back(r.Post);
            EXPECT_EQ(r.Reason, 2);
            EXPECT_EQ(r.Flags, 7);
        }
        EXPECT_EQ(posts, c.resigned);
    }
}

// The Secretary of State's draw of 1..100 against the U.S. LER 0.5 (50):
// he resigns above 50, stays at 50; relation 5 is enough for the resignations.
// The seed is picked for the last draw the attack takes, the State's.
TEST_F(MilitaryAction, TheSecretaryOfStateResignsOnADrawAboveTheLER)
{
    struct {
        const char* what;
        char victimLetter;
        int16_t relation, draw;
        std::vector<int16_t> resigned;
    } cases[] = {
        {"relation 7, draw 50", 'C', 7, 50, {POST_DEFENSE}},             // 50 is not above 50
        {"relation 7, draw 51", 'C', 7, 51, {POST_STATE, POST_DEFENSE}}, // 51 > 50
        {"relation 5, draw 51", 'A', 5, 51, {POST_STATE, POST_DEFENSE}}, // 5 >= 5
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        auto setUp = [&] {
            FreshWorld();
            SetIdeology(US_COUNTRY, 'C');
            SetIdeology(11, c.victimLetter);
            TCountryRecord us = Country(US_COUNTRY);
            us.LER = 0.5;
            SetCountry(US_COUNTRY, us);
        };
        auto attack = [&] { Act(ACT_ATTACK, US_COUNTRY, 11, 0, 0, 1, -1); };
        setUp();
        ASSERT_EQ(RelationLevel(US_COUNTRY, 11), c.relation);
        uint32_t seed = 0;
        for (uint32_t s = 1; s < 5000 && !seed; ++s) {
            setUp();
            int k = DrawsTaken(s, attack);
            SeedPast(s, k - 1);
            if (RandomRange(1, 100) == c.draw) seed = s;
        }
        ASSERT_NE(seed, 0u);
        setUp();
        Crt_Srand(seed);
        attack();
        std::vector<int16_t> posts;
        for (const TRemoval& r : removed) posts.push_back(r.Post);
        EXPECT_EQ(posts, c.resigned);
    }
}

// The victim's alliance leader answers an attack on a member (when its
// reaction draws pick one) unless the leader is the U.S., whose answers are
// the player's own.
TEST_F(MilitaryAction, TheVictimsAllianceLeaderAnswers)
{
    for (int16_t leader : {30, US_COUNTRY}) {
        SCOPED_TRACE(leader);
        int byLeader = 0;
        for (uint32_t seed = 1; seed <= 10; ++seed) {
            FreshWorld();
            SetTeam(21, 5);
            SetTeam(leader, 5);
            SetLeader(5, leader);
            Crt_Srand(seed);
            Act(ACT_ATTACK, 20, 21);
            for (const TQueueRec& q : Queued(ET_COUNTRY_ACTION)) byLeader += q.ActingCountry == leader;
            for (const TQueueRec& q : Queued(ET_PLAYER_ACTION)) byLeader += q.ActingCountry == leader;
        }
        if (leader == US_COUNTRY) EXPECT_EQ(byLeader, 0);
        else EXPECT_GT(byLeader, 0);
    }
}

// An entry is made with its acting country's own ambition and ethic: the
// victim's answers to a nuclear strike carry the victim's (2.5 and 2), the
// strike's effects, acted by the striker, carry the striker's (5.5 and 4.5).
TEST_F(MilitaryAction, TheVictimsAnswersCarryItsOwnFigures)
{
    StrikeVictim(21, 1e8, 1000000, 5);
    TCountryRecord v = Country(21);
    v.LER = 0;
    SetCountry(21, v);
    TCountryRecord a = Country(30);
    a.NuclearWeaponsLevel = 0;
    SetCountry(30, a);
    TCountryNumbers vn = Numbers(21), an = Numbers(30);
    vn.Ambition = 2.5f;
    vn.Ethic = 2.0f;
    an.Ambition = 5.5f;
    an.Ethic = 4.5f;
    an.Warheads = 10;
    SetNumbers(21, vn);
    SetNumbers(30, an);
    Act(ACT_NUCLEAR_STRIKE, 30, 21, 2, 0, 1, -1);
    int answers = 0;
    for (const TQueueRec& q : Queued(ET_COUNTRY_ACTION)) {
        if (q.ActingCountry != 21) continue;
        ++answers;
        EXPECT_EQ(q.oldambition, 2.5f) << "code " << q.eventcode;
        EXPECT_EQ(q.oldethic, 2.0f) << "code " << q.eventcode;
    }
    EXPECT_EQ(answers, 6); // outcome 1 answers six times
    std::vector<TQueueRec> effects = Queued(ET_NUCLEAR_EFFECT);
    ASSERT_FALSE(effects.empty());
    for (const TQueueRec& q : effects) {
        EXPECT_EQ(q.oldambition, 5.5f);
        EXPECT_EQ(q.oldethic, 4.5f);
    }
}

// After a computer country's failed military act the victim answers only on
// a draw R(1,100) < trunc(its ambition x 5 + 33): ambition 2.9 gives
// trunc(47.5) = 47, ambition 1 gives 38. The act here is a request to raise
// nuclear spending that a victim with the larger share declines unasked (no
// draw of its own), or a request to lower it refused on a first draw below
// 10. The answer drawn (victim ethic 3: level trunc(4 + ambition / 4 - 3) =
// 1; row 23 (22, 6, -1, 23, 13), row 22 (22, 6, -1, 23, -1); choice 1 is a
// condemnation, kept on the draws 1 of 1..2 and 8 of 0..8) is queued by 21
// against 20 when the victim answers at all.
TEST_F(MilitaryAction, AFailedActIsAnsweredOnTheVictimsAmbitionDraw)
{
    struct {
        const char* what;
        int16_t code;
        float ambition;
        std::vector<TSeededDraw> before; // the act's own draws
        int16_t draw;
        bool answers;
    } cases[] = {
        {"ambition 2.9, 46 < 47", ACT_ENCOURAGE_NUCLEAR, 2.9f, {}, 46, true},
        {"ambition 2.9, 47 = 47", ACT_ENCOURAGE_NUCLEAR, 2.9f, {}, 47, false},
        {"ambition 1, 37 < 38", ACT_ENCOURAGE_NUCLEAR, 1.0f, {}, 37, true},
        {"ambition 1, 38 = 38", ACT_ENCOURAGE_NUCLEAR, 1.0f, {}, 38, false},
        {"refused on 5, ambition 2.9, 46", ACT_DISCOURAGE_NUCLEAR, 2.9f, {{1, 100, 5}}, 46, true},
        {"refused on 5, ambition 2.9, 47", ACT_DISCOURAGE_NUCLEAR, 2.9f, {{1, 100, 5}}, 47, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        FreshWorld();
        TCountryRecord a = Country(20), v = Country(21);
        a.NuclearSpending = 0.01 * 1000.0 * 100000.0; // shares 0.01 and 0.02
        v.NuclearSpending = 0.02 * 1000.0 * 100000.0;
        v.Bloc = 0;
        SetCountry(20, a);
        SetCountry(21, v);
        TCountryNumbers vn = Numbers(21);
        vn.Ambition = c.ambition;
        vn.Ethic = 3.0f;
        SetNumbers(21, vn);
        std::vector<TSeededDraw> draws = c.before;
        draws.push_back({1, 100, c.draw});
        for (TSeededDraw d : {TSeededDraw{0, 4, 1}, TSeededDraw{1, 2, 1}, TSeededDraw{0, 8, 8}}) draws.push_back(d);
        Crt_Srand(SeedForDraws(draws));
        const int32_t id = GameState.NextEventId;
        EXPECT_EQ(Act(c.code, 20, 21), 0);
        std::vector<TQueueRec> answers;
        for (const TQueueRec& q : Queued(ET_COUNTRY_ACTION))
            if (q.ActingCountry == 21) answers.push_back(q);
        ASSERT_EQ(answers.size(), c.answers ? 1u : 0u);
        if (c.answers) {
            EXPECT_EQ(answers[0].eventcode, ACT_CONDEMNATION);
            EXPECT_EQ(answers[0].VictimCountry, 20);
            EXPECT_EQ(answers[0].Parent, id);
        }
    }
}
