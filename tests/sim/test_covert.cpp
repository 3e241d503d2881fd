// The covert executor: the chance of a covert operation with its floor, caps
// and crisis multipliers, what success and failure change, the teams after a
// coup, the end of the presidency, the cost of an exposed U.S. operation, the
// military spending requests, a peace offer and a surgical strike. Expected
// values are worked by hand beside each case.
#include "action_fixture.h"
#include "seeded_draws.h"

#include <algorithm>
#include <string>
#include <vector>

#include "platform/crand.h"

namespace {
using CovertAction = ActionWorld;

const std::string NOTE =
    "  I have prepared an executive summary.  All changes as a result of this action will be highlighted.\"";
std::string Report(const std::string& news) { return "\"" + news + NOTE; }
const char* const EXPOSED = "  The U.S. press has reported your involvement in this affair.";
} // namespace

// The chance Z = the actor's military influence / (1 + the victim's) + E x 10
// / ((100 - w) / 2.5) - the victim's military influence + its outcry / (its
// police + 10) - 2, at least 1 and at most 100 / D + D (52, 29, 20.5), then
// x M for the crisis bits; the operation succeeds when the first draw is at
// most trunc(Z x M). The victim's military influence is 1, its outcry 20
// (20 / 12 = 1.67) or 100 (8.33), police 2; same ideology (w 80). E, the
// espionage edge, is the victim's espionage spending at the actor's slot x
// 500,000 x the actor's LER / (its intelligence budget / 10 x LER x police
// x D) x 50.
TEST_F(CovertAction, TheChanceOfAnOperationHasItsFloorCapsAndMultipliers)
{
    struct {
        const char* what;
        int16_t code, actor;
        double actorMI, outcry;
        uint16_t crisis;
        int16_t caseId;
        double probability;
        int16_t spent;
        double budget;
        uint32_t seed;
        int draw;
        int16_t result;
    } cases[] = {
        // 20 / 2 - 1 + 1.67 - 2 = 8.67 -> 8
        {"Z 8.67, draw 8", 14, 20, 20, 20, 0, -1, 1, 0, 100, 150, 8, 1},
        {"Z 8.67, draw 9", 14, 20, 20, 20, 0, -1, 1, 0, 100, 6, 9, 0},
        // 100 / 2 - 1 + 8.33 - 2 = 55.3, capped at 52 for sabotage
        {"sabotage cap, draw 52", 14, 20, 100, 100, 0, -1, 1, 0, 100, 1, 52, 1},
        {"sabotage cap, draw 53", 14, 20, 100, 100, 0, -1, 1, 0, 100, 38, 53, 0},
        // 90 / 2 - 1 + 8.33 - 2 = 50.33, under the cap: 50
        {"under the cap, draw 50", 14, 20, 90, 100, 0, -1, 1, 0, 100, 36, 50, 1},
        {"under the cap, draw 51", 14, 20, 90, 100, 0, -1, 1, 0, 100, 145, 51, 0},
        {"coup cap, draw 29", 15, 20, 100, 100, 0, -1, 1, 0, 100, 57, 29, 1},
        {"coup cap, draw 30", 15, 20, 100, 100, 0, -1, 1, 0, 100, 238, 30, 0},
        // 100 / 8 + 8 = 20.5 -> 20
        {"assassination cap, draw 20", 16, 20, 100, 100, 0, -1, 1, 0, 100, 14, 20, 1},
        {"assassination cap, draw 21", 16, 20, 100, 100, 0, -1, 1, 0, 100, 51, 21, 0},
        // 0 - 1 + 1.67 - 2 = -1.33, raised to 1
        {"floor, draw 1", 14, 20, 0, 20, 0, -1, 1, 0, 100, 181, 1, 1},
        {"floor, draw 2", 14, 20, 0, 20, 0, -1, 1, 0, 100, 37, 2, 0},
        // a foreign actor's bit 0 or 1: 52 x 0.9 = 46.8 -> 46
        {"leaked, draw 46", 14, 20, 100, 100, 1, -1, 1, 0, 100, 69, 46, 1},
        {"leaked, draw 47", 14, 20, 100, 100, 1, -1, 1, 0, 100, 106, 47, 0},
        {"warned, draw 47", 14, 20, 100, 100, 2, -1, 1, 0, 100, 106, 47, 0},
        // both: x 0.8 = 41.6 -> 41
        {"leaked and warned, draw 41", 14, 20, 100, 100, 3, -1, 1, 0, 100, 65, 41, 1},
        {"leaked and warned, draw 42", 14, 20, 100, 100, 3, -1, 1, 0, 100, 30, 42, 0},
        // the U.S.'s bit 3 (warned): x 0.9; bit 4 (pulled out): x 0.8;
        // both: x 0.7 = 36.4 -> 36; bits 1 and 2 leave the chance alone
        {"the U.S. warns, draw 47", 14, US_COUNTRY, 100, 100, 8, -1, 1, 0, 100, 106, 47, 0},
        {"the U.S. warns, draw 46", 14, US_COUNTRY, 100, 100, 8, -1, 1, 0, 100, 69, 46, 1},
        {"the U.S. pulls out, draw 42", 14, US_COUNTRY, 100, 100, 16, -1, 1, 0, 100, 30, 42, 0},
        {"the U.S. pulls out, draw 41", 14, US_COUNTRY, 100, 100, 16, -1, 1, 0, 100, 65, 41, 1},
        {"the U.S. warns and pulls out, draw 37", 14, US_COUNTRY, 100, 100, 24, -1, 1, 0, 100, 26, 37, 0},
        {"the U.S. warns and pulls out, draw 36", 14, US_COUNTRY, 100, 100, 24, -1, 1, 0, 100, 98, 36, 1},
        {"the U.S. denies and restricts, draw 52", 14, US_COUNTRY, 100, 100, 6, -1, 1, 0, 100, 1, 52, 1},
        // a traitor's case of probability 0.6 goes to 60, above the cap
        {"a traitor's case, draw 60", 14, 20, 100, 100, 0, 3, 0.6, 0, 100, 7, 60, 1},
        {"no case, draw 60", 14, 20, 100, 100, 0, -1, 0.6, 0, 100, 7, 60, 0},
        // country 101 holds slot 1 and spends 1 in the victim, whose
        // budget is 1e7: F = 1e6 x 0.5 x 2 x 2 = 2e6, E = 1 x 5e5 x 0.5 /
        // 2e6 x 50 = 6.25, x 10 / 8 = 7.81; Z = 0 - 1 + 1.67 - 2 + 7.81 =
        // 6.48 -> 6
        {"espionage, draw 6", 14, 101, 0, 20, 0, -1, 1, 1, 1e7, 4, 6, 1},
        {"espionage, draw 7", 14, 101, 0, 20, 0, -1, 1, 1, 1e7, 41, 7, 0},
        // no budget at all: F = 1e-13, any spending gives the cap
        {"espionage, no budget", 14, 101, 0, 20, 0, -1, 1, 1, 0, 1, 52, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        FreshWorld();
        Crt_Srand(c.seed);
        ASSERT_EQ(RandomRange(1, 100), c.draw);
        TCountryRecord a = Country(c.actor);
        a.MilitaryInfluence = c.actorMI;
        SetCountry(c.actor, a);
        TCountryNumbers v = Numbers(21);
        v.SocialOutcry = c.outcry;
        SetNumbers(21, v);
        TCountryAssets as = Assets(21);
        as.EspionageSpent[1] = c.spent;
        SetAssets(21, as);
        TCountryStrategy s = Strategy(21);
        s.IntelligenceBudget = c.budget;
        SetStrategy(21, s);
        VictimInfluence(21, 1);
        Crt_Srand(c.seed);
        EXPECT_EQ(Act(c.code, c.actor, 21, 0, c.crisis, 1, c.caseId, c.probability), c.result);
    }
}

// What an operation changes. In every outcome the actor's ethic x (1 -
// D / 100) and both peace levels x 0.99. Success: the victim's intelligence
// budget x 1.01, the actor's ambition x (1 + IE / 10) and (outside a
// traitor's case) its LER x (1 + D x 0.025), with IE = (the actor's total
// influence 21 - the victim's 1) x (3 - its political anxiety 0 / 100) x 80
// / 100 / 100 = 0.48; then by code. Failure: f = D / 100, the actor's LER
// (outside a case) and ethic x (1 - f) once more, the victim's LER x (1 + f).
// A victim of ambition 0 (counted as 1 once held in range) has no political
// anxiety; draw 1 succeeds, draw 100 fails.
TEST_F(CovertAction, AnOperationsOutcomeMovesBothCountries)
{
    struct {
        const char* what;
        int16_t code;
        uint32_t seed;
        double victimGNP, actorLER;
        int16_t result;
        // actor: LER, ethic, ambition, peace; victim: LER, peace, budget,
        // outcry, police, ambition, GNP, growth
        double a[4], v[8];
        const char* news;
    } cases[] = {
        // ethic 3 x 0.98; ambition 3 x 1.048; LER 0.5 x 1.05; outcry 20 x
        // 1.05; growth 0.02 x 0.97; GNP 1,000 x 0.1 < 5,000: x 0.95; peace
        // 3 x 0.99 x 0.99; police 2 and ambition 1 x 1.048
        {"sabotage succeeds", 14, 181, 1000, 0.5, 1, {0.525, 2.94, 3.144, 2.97},
         {0.5, 2.9403, 101, 21, 2.096, 1.048, 950, 0.0194},
         "The sabotage operation that Country20 ordered in Country21 was successful."},
        // 100,000 x 0.1 >= 5,000: 100,000 - 5,000
        {"sabotage succeeds, a large GNP", 14, 181, 100000, 0.5, 1, {0.525, 2.94, 3.144, 2.97},
         {0.5, 2.9403, 101, 21, 2.096, 1.048, 95000, 0.0194},
         "The sabotage operation that Country20 ordered in Country21 was successful."},
        // 50,000 x 0.1 = 5,000, not below 5,000: 50,000 - 5,000
        {"sabotage succeeds, a GNP at the line", 14, 181, 50000, 0.5, 1, {0.525, 2.94, 3.144, 2.97},
         {0.5, 2.9403, 101, 21, 2.096, 1.048, 45000, 0.0194},
         "The sabotage operation that Country20 ordered in Country21 was successful."},
        // f 0.02: LER 0.5 x 0.98; ethic 3 x 0.98 x 0.98; victim LER x 1.02
        {"sabotage fails", 14, 72, 1000, 0.5, 0, {0.49, 2.8812, 3, 2.97}, {0.51, 2.97, 100, 20, 2, 1, 1000, 0.02},
         "The sabotage attempt that Country20 ordered in Country21 has failed."},
        // D 4: ethic x 0.96 x 0.96; LER x 0.96; victim LER x 1.04
        {"a coup fails", 15, 72, 1000, 0.5, 0, {0.48, 2.7648, 3, 2.97}, {0.52, 2.97, 100, 20, 2, 1, 1000, 0.02},
         "The coup d'etat attempt that Country20 sponsored in Country21 has failed."},
        // D 8: victim LER x 0.67; its peace x 0.99 x 0.8, the actor's x
        // 0.99 x 0.99; actor LER 0.8 x (1 + 8 x 0.025); ethic x 0.92
        {"an assassination succeeds", 16, 181, 1000, 0.8, 1, {0.96, 2.76, 3.144, 2.9403},
         {0.335, 2.376, 101, 20, 2, 1, 1000, 0.02}, "The leader of Country21 is dead."},
        {"an assassination fails", 16, 72, 1000, 0.5, 0, {0.46, 2.5392, 3, 2.97}, {0.54, 2.97, 100, 20, 2, 1, 1000, 0.02},
         "The assassination attempt that Country20 ordered in Country21 has failed."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        FreshWorld();
        TCountryRecord a = Country(20), v = Country(21);
        a.TotalInfluence = 21;
        a.MilitaryInfluence = 100;
        a.LER = c.actorLER;
        v.GNP = c.victimGNP;
        SetCountry(20, a);
        SetCountry(21, v);
        TCountryNumbers vn = Numbers(21);
        vn.Ambition = 0;
        SetNumbers(21, vn);
        VictimInfluence(21, 1);
        Crt_Srand(c.seed);
        EXPECT_EQ(Act(c.code, 20, 21), c.result);
        a = Country(20);
        v = Country(21);
        TCountryNumbers an = Numbers(20);
        vn = Numbers(21);
        EXPECT_NEAR(a.LER, c.a[0], 1e-9);
        EXPECT_NEAR(an.Ethic, c.a[1], 1e-5);
        EXPECT_NEAR(an.Ambition, c.a[2], 1e-5);
        EXPECT_NEAR(a.PeaceLevel, c.a[3], 1e-9);
        EXPECT_NEAR(v.LER, c.v[0], 1e-9);
        EXPECT_NEAR(v.PeaceLevel, c.v[1], 1e-9);
        EXPECT_NEAR(Strategy(21).IntelligenceBudget, c.v[2], 1e-9);
        EXPECT_NEAR(vn.SocialOutcry, c.v[3], 1e-9);
        EXPECT_NEAR(vn.PoliceLevel, c.v[4], 1e-9);
        EXPECT_NEAR(vn.Ambition, c.v[5], 1e-5);
        EXPECT_NEAR(v.GNP, c.v[6], 1e-6);
        EXPECT_NEAR(vn.GNPGrowth, c.v[7], 1e-7);
        EXPECT_EQ(LastReport(), Report(c.news));
    }
}

// A successful assassination's successor takes after the actor when a draw
// is at most the actor's LER x 100 (always at 1.0): the mean of both ethics
// and of both ideology standings; otherwise (never at 0) an ethic below the
// region's peace level - 1 is raised to it. A traitor's case spares the
// victim's LER.
TEST_F(CovertAction, AnAssassinationsSuccessor)
{
    struct {
        const char* what;
        double actorLER;
        int16_t caseId;
        float ethic;
        int16_t standing;
        double victimLER;
    } cases[] = {
        // actor ethic 5 x 0.92 = 4.6: (4.6 + 2) / 2; standings (8 + 3) / 2
        {"after the actor", 1.0, -1, 3.3f, 5, 0.335},
        // region 2 at peace 6: ethic 2 raised to 5
        {"after the region", 0.0, -1, 5.0f, 3, 0.335},
        {"after the actor, a traitor's case", 1.0, 3, 3.3f, 5, 0.5},
    };
    const int16_t peace = RegionPeaceLevels[2];
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        FreshWorld();
        RegionPeaceLevels[2] = 6;
        TCountryRecord a = Country(20), v = Country(21);
        a.LER = c.actorLER;
        a.MilitaryInfluence = 100;
        a.IdeologyStanding = 8;
        v.IdeologyStanding = 3;
        SetCountry(20, a);
        SetCountry(21, v);
        TCountryNumbers an = Numbers(20), vn = Numbers(21);
        an.Ethic = 5;
        vn.Ethic = 2;
        SetNumbers(20, an);
        SetNumbers(21, vn);
        VictimInfluence(21, 1);
        Crt_Srand(181); // a first draw of 1 succeeds
        EXPECT_EQ(Act(ACT_ASSASSINATE_LEADER, 20, 21, 0, 0, 1, c.caseId), 1);
        EXPECT_NEAR(Numbers(21).Ethic, c.ethic, 1e-5);
        EXPECT_EQ(Country(21).IdeologyStanding, c.standing);
        EXPECT_NEAR(Country(21).LER, c.victimLER, 1e-9);
    }
    RegionPeaceLevels[2] = peace;
}

// After a coup the victim's government is drawn afresh (ideology G always
// stays G): a victim in a team whose leader is not the U.S. leaves it, its
// outcry goes to 100 and it sends an envoy to the actor within 0..2 days and
// 0..23 hours; one whose new ideology is the actor's joins the actor's team.
TEST_F(CovertAction, ACoupRedrawsTheVictimsTeam)
{
    struct {
        const char* what;
        char actorLetter;
        uint8_t actorTeam;
        int16_t leader;
        uint8_t team;
        double outcry;
        bool envoy;
    } cases[] = {
        {"led by another", 'A', 0, 30, 0, 100, true},
        {"led by the U.S.", 'A', 0, US_COUNTRY, 5, 20, false},
        {"led by another, the actor's ideology", 'G', 9, 30, 9, 100, true},
        {"in no team, the actor's ideology", 'G', 9, -2, 9, 20, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        FreshWorld();
        SetIdeology(20, c.actorLetter);
        SetIdeology(21, 'G');
        SetTeam(20, c.actorTeam);
        if (c.leader != -2) {
            SetTeam(21, 5);
            SetLeader(5, c.leader);
        }
        TCountryRecord a = Country(20);
        a.MilitaryInfluence = 100;
        SetCountry(20, a);
        VictimInfluence(21, 1);
        Crt_Srand(181);
        EXPECT_EQ(Act(ACT_COUP, 20, 21), 1);
        EXPECT_EQ(Country(21).Bloc, c.team);
        EXPECT_EQ(Numbers(21).Ideology, 'G');
        EXPECT_NEAR(Numbers(21).SocialOutcry, c.outcry, 1e-9);
        // Every operation shakes both countries (x 0.99), a coup the victim again (x 0.95).
        EXPECT_NEAR(Country(21).PeaceLevel, 3.0 * 0.99 * 0.95, 1e-9);
        int envoys = 0;
        for (const TQueueRec& q : Queued(ET_COUNTRY_ACTION))
            if (q.ActingCountry == 21 && q.VictimCountry == 20 && q.eventcode == ACT_DIPLOMATIC_ENVOY) {
                ++envoys;
                EXPECT_LE(Delay(q), 2u * 86400 + 23 * 3600);
            }
        EXPECT_EQ(envoys, c.envoy ? 1 : 0);
        EXPECT_EQ(LastReport(), Report("The coup d'etat that Country20 ordered in Country21 was successful."));
    }
}

namespace {
struct CoupDraw {
    int16_t lo, hi, value;
};
}

// Whom a coup's new government leans to. The success first raises the
// actor's LER x 1.1; then a draw above trunc(LER x 100) gives one free draw
// (only the first letter must not be hostile to the old one), any other draw
// redraws up to trunc(LER x 10) times until the letter is friendly in the
// actor's eyes. Actor C (friendly only to C; A, J, K, L neutral; B, H
// hostile) in team 9, victim A in team 5 led by the U.S. (so the leader's
// rule leaves it alone), region 2 (no E, F, M), world ethic factor 3 (an
// ethic above 4 is drawn again). Letters are drawn R(0,11) over "ABCDEFGHJKLM";
// each government then draws its ethic from its letter's range.
// Afterwards a letter neither the old one nor friendly to it (A befriends A,
// G, J) leaves the team; the actor's own letter joins the actor's team.
TEST_F(CovertAction, ACoupsNewGovernmentLeansToTheActorByItsLER)
{
    struct {
        const char* what;
        uint32_t seed;
        double actorLER;
        std::vector<CoupDraw> draws;
        char letter;
        float ethic;
        uint8_t team;
    } cases[] = {
        // 0.885 x 1.1 = 0.9735: the draw 97 is not above 97, so up to 9
        // redraws: L (ethic 2), K (2), L (2), F F skipped, B (2), then C
        // (ethic 3) at the fifth, friendly: stop. C is neither A nor
        // friendly to A: out of team 5, into the actor's team 9.
        {"draw 97, LER 97: redrawn until friendly",
         938,
         0.885,
         {{1, 100, 1}, {1, 100, 97}, {0, 11, 10}, {1, 2, 2}, {0, 11, 9}, {2, 4, 2}, {0, 11, 10}, {1, 2, 2},
          {0, 11, 5}, {0, 11, 5}, {0, 11, 1}, {1, 2, 2}, {0, 11, 2}, {3, 5, 3}},
         'C',
         3.0f,
         9},
        // 0.88 x 1.1 = 0.968: 97 is above 96, one free draw: L (not hostile
        // to A), ethic 2; L is neutral to A: out of team 5.
        {"draw 97, LER 96: one free draw", 938, 0.88, {{1, 100, 1}, {1, 100, 97}, {0, 11, 10}, {1, 2, 2}}, 'L',
         2.0f, 0},
        // 0.86 x 1.1 = 0.946: 95 is above 94: E skipped, J, ethic 3; J is
        // friendly to A: it stays in team 5.
        {"draw 95, LER 94: one free draw", 14, 0.86, {{1, 100, 20}, {1, 100, 95}, {0, 11, 4}, {0, 11, 8}, {1, 3, 3}},
         'J', 3.0f, 5},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        FreshWorld();
        Crt_Srand(c.seed);
        for (const CoupDraw& d : c.draws) ASSERT_EQ(RandomRange(d.lo, d.hi), d.value);
        SetIdeology(20, 'C');
        SetIdeology(21, 'A');
        SetTeam(20, 9);
        SetTeam(21, 5);
        SetLeader(5, US_COUNTRY);
        TCountryRecord a = Country(20);
        a.MilitaryInfluence = 100; // the coup's cap: 29, above both first draws
        a.LER = c.actorLER;
        SetCountry(20, a);
        VictimInfluence(21, 1);
        Crt_Srand(c.seed);
        EXPECT_EQ(Act(ACT_COUP, 20, 21), 1);
        EXPECT_EQ(Numbers(21).Ideology, c.letter);
        EXPECT_EQ(Numbers(21).Ethic, c.ethic);
        EXPECT_EQ(int(Country(21).Bloc), int(c.team));
    }
}

namespace {
int16_t g_ended;
}

// A successful coup against the U.S. removes the President (-10), an
// assassination kills him (-20, the actor named as the game's end); neither
// writes the action's history. A sabotage of the U.S. is like any other.
TEST_F(CovertAction, ACoupOrAnAssassinationEndsThePresidency)
{
    SIM_Port.RemovedFromOfficeCinematic = [](uint8_t back) { g_ended = (int16_t)(100 + back); };
    SIM_Port.AssassinatePlayer = [](uint8_t back) { g_ended = (int16_t)(200 + back); };
    struct {
        int16_t code, result, ended, reason;
    } cases[] = {{ACT_COUP, -10, 100, 0}, {ACT_ASSASSINATE_LEADER, -20, 200, 20}, {ACT_SABOTAGE, 1, -1, 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.code);
        FreshWorld();
        g_ended = -1;
        GAME_EndReason = 0;
        TCountryRecord a = Country(20);
        a.MilitaryInfluence = 100;
        SetCountry(20, a);
        VictimInfluence(US_COUNTRY, 1);
        const int32_t history = HistoryRecordCount();
        Crt_Srand(181);
        EXPECT_EQ(Act(c.code, 20, US_COUNTRY), c.result);
        EXPECT_EQ(g_ended, c.ended);
        EXPECT_EQ(GAME_EndReason, c.reason);
        EXPECT_EQ(HistoryRecordCount(), history + (c.result == 1 ? 1 : 0));
    }
    SIM_Port.RemovedFromOfficeCinematic = nullptr;
    SIM_Port.AssassinatePlayer = nullptr;
    GAME_EndReason = 0;
}

// An exposed U.S. operation: three hits from the victim's total influence
// TI, the relation L, the world's peace P = 3 and the ideology factor k,
// truncated and held at the code's floor; in a traitor's case raised by the
// phase's value; then x H (0.9 for "Deny Presidential Authorization", 0.9
// for "Classify/Restrict Press", both 0.8). Here a traitor's case in phase 1
// whose exposure value (100) exposes every operation and whose hit value is
// 0 unless a case gives it; probability 1 makes it succeed, 0 with a draw of
// 100 makes it fail.
TEST_F(CovertAction, AnExposedOperationCostsThePresident)
{
    struct {
        const char* what;
        int16_t code;
        bool success;
        char victimLetter, usLetter;
        double ti;
        uint16_t crisis;
        int8_t raise;
        int hit; // 0: none queued
    } cases[] = {
        {"sabotage, hostile: 3 - 2 x 3", 14, true, 'B', 'A', 2, 0, 0, -3},
        {"sabotage, friendly: 2 x -5", 14, true, 'A', 'G', 2, 0, 0, -10},
        {"sabotage, same: 3 x -10 held at -20", 14, true, 'C', 'C', 3, 0, 0, -20},
        {"sabotage, neutral: 1 - (5 - 4) x 3", 14, true, 'A', 'C', 2, 0, 0, -2},
        {"coup, hostile: 5 + 2", 15, true, 'B', 'A', 2, 0, 0, 7},
        {"coup, friendly: 3 x -8", 15, true, 'A', 'G', 2, 0, 0, -24},
        {"coup, same: 3 x -15 held at -30", 15, true, 'C', 'C', 2, 0, 0, -30},
        {"coup, neutral: (5 - 4) x -5 + 2", 15, true, 'A', 'C', 2, 0, 0, -3},
        {"failed coup, hostile: -1 - 2 x 0.5", 15, false, 'B', 'A', 2, 0, 0, -2},
        {"failed coup, friendly: 2 x -6", 15, false, 'A', 'G', 2, 0, 0, -12},
        {"failed coup, same: 2 x -10", 15, false, 'C', 'C', 2, 0, 0, -20},
        {"assassination, hostile: 3 x (3 - 2) x -1", 16, true, 'B', 'A', 2, 0, 0, -3},
        {"assassination, friendly: 3 x -10", 16, true, 'A', 'G', 2, 0, 0, -30},
        {"assassination, same: 3 x -20", 16, true, 'C', 'C', 2, 0, 0, -60},
        {"assassination, same: 6 x -20 held at -15 x 5", 16, true, 'C', 'C', 5, 0, 0, -75},
        {"assassination, friendly: 11 x -10 held at -15 x 4", 16, true, 'A', 'G', 10, 0, 0, -60},
        {"assassination, neutral: (5 - 4) x -5 + 2", 16, true, 'A', 'C', 2, 0, 0, -3},
        {"failed assassination, hostile: 4 x 1 x -0.5", 16, false, 'B', 'A', 3, 0, 0, -2},
        {"failed assassination, friendly: 2 x -8", 16, false, 'A', 'G', 2, 0, 0, -16},
        {"failed assassination, same: 2 x -15", 16, false, 'C', 'C', 2, 0, 0, -30},
        {"failed assassination, neutral: (5 - 4) x -2 + 2", 16, false, 'A', 'C', 2, 0, 0, 0},
        {"denied: -10 x 0.9", 14, true, 'A', 'G', 2, 2, 0, -9},
        {"denied and restricted: -10 x 0.8", 14, true, 'A', 'G', 2, 6, 0, -8},
        {"raised by 4: -10 + 4", 14, true, 'A', 'G', 2, 0, 4, -6},
        {"raised by 4 and denied: -6 x 0.9", 14, true, 'A', 'G', 2, 2, 4, -5},
    };
    const int8_t exposure = VRELL_Values[0][4], raise = VRELL_Values[0][5];
    const uint32_t H = 3600, D = 86400;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        FreshWorld();
        VRELL_State.Phase = 1;
        VRELL_Values[0][4] = 100;
        VRELL_Values[0][5] = c.raise;
        SetIdeology(US_COUNTRY, c.usLetter);
        SetIdeology(21, c.victimLetter);
        VictimInfluence(21, c.ti);
        if (c.victimLetter == 'A' && c.usLetter == 'C') {
            ASSERT_EQ(RelationLevel(US_COUNTRY, 21), 5);
        }
        Crt_Srand(72); // a first draw of 100
        EXPECT_EQ(Act(c.code, US_COUNTRY, 21, 0, c.crisis, 1, 3, c.success ? 1.0 : 0.0), c.success ? 1 : 0);
        std::vector<TQueueRec> hits = Queued(ET_POPULARITY_HIT);
        EXPECT_EQ(Hits(), c.hit ? std::vector<int>(3, c.hit) : std::vector<int>{});
        const uint32_t lo[3] = {H, H + 3 * D, H + 15 * D}, hi[3] = {3 * H, 3 * H + 10 * D, 3 * H + 20 * D};
        for (size_t i = 0; i < hits.size() && i < 3; ++i) {
            EXPECT_GE(Delay(hits[i]), lo[i]);
            EXPECT_LE(Delay(hits[i]), hi[i]);
            EXPECT_EQ(hits[i].ActingCountry, c.code);
            EXPECT_EQ(hits[i].VictimCountry, 21);
        }
        EXPECT_NE(LastReport().find(EXPOSED), std::string::npos);
    }
    VRELL_Values[0][4] = exposure;
    VRELL_Values[0][5] = raise;
}

// Outside a traitor's case the operation is exposed when a draw is above X =
// the U.S. LER x 100 + 25, at most 90: an LER of 0.65 becomes 0.6825 after a
// sabotage, 68.25 + 25 is held at 90. Exposed, the U.S. peace level loses 1
// percent more, its outcry grows by D percent, a victim in a team the U.S.
// leads leaves it, and the report says so.
TEST_F(CovertAction, AnOperationIsExposedAboveItsSecrecy)
{
    struct {
        uint32_t seed;
        int draws[2];
        bool exposed;
    } cases[] = {{23983, {1, 90}, false}, {7177, {1, 91}, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.draws[1]);
        FreshWorld();
        Crt_Srand(c.seed);
        EXPECT_EQ(RandomRange(1, 100), c.draws[0]);
        EXPECT_EQ(RandomRange(1, 100), c.draws[1]);
        TCountryRecord us = Country(US_COUNTRY);
        us.LER = 0.65;
        us.Bloc = 5;
        SetCountry(US_COUNTRY, us);
        SetTeam(21, 5);
        SetLeader(5, US_COUNTRY);
        VictimInfluence(21, 3);
        Crt_Srand(c.seed);
        EXPECT_EQ(Act(ACT_SABOTAGE, US_COUNTRY, 21), 1);
        // same ideology: 3 x -10 held at -20
        EXPECT_EQ(Hits(), c.exposed ? std::vector<int>(3, -20) : std::vector<int>{});
        // 3 x 0.99, and x 0.99 again; outcry 20 x 1.02
        EXPECT_NEAR(Country(US_COUNTRY).PeaceLevel, c.exposed ? 2.9403 : 2.97, 1e-9);
        EXPECT_NEAR(Numbers(US_COUNTRY).SocialOutcry, c.exposed ? 20.4 : 20.0, 1e-9);
        EXPECT_EQ(Country(21).Bloc, c.exposed ? 0 : 5);
        EXPECT_EQ(LastReport(),
                  Report(std::string("The sabotage operation that you ordered in Country21 was successful.") +
                         (c.exposed ? EXPOSED : "")));
    }
}

// Below the cap of 90 the exposure draw meets X = the U.S. LER x 100 + 25 as
// the operation has left the LER: a sabotage that succeeds raises 0.4 to 0.4
// x 1.05 = 0.42 (X = 67), one that fails (draw 100 above the cap of 52)
// lowers it to 0.4 x 0.98 = 0.392 (X = 64.2). In a traitor's case the LER
// stays and X = 40 less the phase's value (phase 2: row 1, entry 11, here
// 10), without the 25: X = 30. A draw above X exposes the operation: three
// hits of 3 x -10 held at -20 (same ideology, victim influence 3).
TEST_F(CovertAction, TheExposureDrawMeetsTheLERAfterTheOperation)
{
    struct {
        const char* what;
        int16_t first, draw;
        int16_t caseId;
        bool exposed;
    } cases[] = {
        {"succeeded, 67 = X 67", 1, 67, -1, false},
        {"succeeded, 68 > X 67", 1, 68, -1, true},
        {"failed, 64 < X 64.2", 100, 64, -1, false},
        {"failed, 65 > X 64.2", 100, 65, -1, true},
        {"a traitor's case, 30 = X 30", 1, 30, 3, false},
        {"a traitor's case, 31 > X 30", 1, 31, 3, true},
    };
    const int8_t exposure = VRELL_Values[1][11], raise = VRELL_Values[1][12];
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        FreshWorld();
        VRELL_State.Phase = 2;
        VRELL_Values[1][11] = 10;
        VRELL_Values[1][12] = 0;
        TCountryRecord us = Country(US_COUNTRY);
        us.LER = 0.4;
        SetCountry(US_COUNTRY, us);
        VictimInfluence(21, 3);
        Crt_Srand(SeedForDraws({{1, 100, c.first}, {1, 100, c.draw}}));
        EXPECT_EQ(Act(ACT_SABOTAGE, US_COUNTRY, 21, 0, 0, 1, c.caseId), c.first == 1 ? 1 : 0);
        EXPECT_EQ(Hits(), c.exposed ? std::vector<int>(3, -20) : std::vector<int>{});
        EXPECT_EQ(LastReport().find(EXPOSED) != std::string::npos, c.exposed);
    }
    VRELL_Values[1][11] = exposure;
    VRELL_Values[1][12] = raise;
}

namespace {
int16_t g_peaceAnswer;
}

// A peace offer is answered by the victim (0 not at war, 1 rejected, 2
// accepted), each text in its own quotation marks. The President's offer
// moves his popularity: accepted, trunc(TI + 10), (6 - P) x 2, (6 - P) x 4,
// TI + 5 for the factors 1, 4, 5, 2 (TI 2, P 3: 12, 6, 12, 7); otherwise 0,
// trunc((6 - P) / 3) = 1, trunc((6 - P) x 0.5) = 1, 0, one point being
// applied at once (60 x 1.01).
TEST_F(CovertAction, APeaceOfferTakesTheVictimsAnswer)
{
    SIM_Port.ResolveSurrenderDemand = [](int16_t, int16_t) { return g_peaceAnswer; };
    struct {
        const char* what;
        int16_t actor, victim, answer;
        char usLetter, victimLetter;
        int16_t result;
        const char* news;
        std::vector<int> hits;
        float popularity;
    } cases[] = {
        {"not at war", 20, 21, 0, 'C', 'C', 0,
         "\"Country21 was confused by the peace offer that Country20 made: `Since we are not at war, why should we "
         "negotiate peace?'\"",
         {}, 60},
        {"rejected", 20, 21, 1, 'C', 'C', 0,
         "\"Country21 has issued a statement rejecting the peace agreement proposed by Country20.\"", {}, 60},
        {"accepted", 20, 21, 2, 'C', 'C', 1, "\"Country21 has accepted the peace settlement that Country20 proposed.\"",
         {}, 60},
        {"no answer", 20, 21, 3, 'C', 'C', 0, "", {}, 60},
        {"offered to the U.S.", 20, US_COUNTRY, 2, 'C', 'C', 1,
         "\"Our negotiator has accepted the peace settlement that Country20 proposed.\"", {}, 60},
        {"the President's, accepted, hostile", US_COUNTRY, 21, 2, 'A', 'B', 1,
         "\"Country21 has accepted the peace settlement that you proposed.\"", {12}, 60},
        {"the President's, accepted, friendly", US_COUNTRY, 21, 2, 'G', 'A', 1,
         "\"Country21 has accepted the peace settlement that you proposed.\"", {6}, 60},
        {"the President's, accepted, same", US_COUNTRY, 21, 2, 'C', 'C', 1,
         "\"Country21 has accepted the peace settlement that you proposed.\"", {12}, 60},
        {"the President's, accepted, neutral", US_COUNTRY, 21, 2, 'C', 'A', 1,
         "\"Country21 has accepted the peace settlement that you proposed.\"", {7}, 60},
        {"the President's, rejected, hostile", US_COUNTRY, 21, 1, 'A', 'B', 0,
         "\"Country21 has issued a statement rejecting the peace agreement proposed by you.\"", {}, 60},
        {"the President's, rejected, friendly", US_COUNTRY, 21, 1, 'G', 'A', 0,
         "\"Country21 has issued a statement rejecting the peace agreement proposed by you.\"", {}, 60.6f},
        {"the President's, rejected, same", US_COUNTRY, 21, 1, 'C', 'C', 0,
         "\"Country21 has issued a statement rejecting the peace agreement proposed by you.\"", {}, 60.6f},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        FreshWorld();
        g_peaceAnswer = c.answer;
        SetIdeology(US_COUNTRY, c.usLetter);
        SetIdeology(c.victim == US_COUNTRY ? 20 : 21, c.victimLetter);
        VictimInfluence(c.victim, 2);
        EXPECT_EQ(Act(ACT_NEGOTIATE_PEACE, c.actor, c.victim), c.result);
        EXPECT_EQ(LastReport(), Report(c.news));
        EXPECT_EQ(Hits(), c.hits);
        EXPECT_NEAR(GameState.Popularity, c.popularity, 1e-4);
    }
    SIM_Port.ResolveSurrenderDemand = nullptr;
}

// A rejected offer of the President costs by the world's peace P: trunc((6 -
// P) / 3) for a friendly victim, trunc((6 - P) x 0.5) for one of his own
// ideology. One point is applied at once (60 x 1.01), more is queued.
TEST_F(CovertAction, ARejectedPeaceOfferCostsByTheWorldsPeace)
{
    SIM_Port.ResolveSurrenderDemand = [](int16_t, int16_t) { return int16_t(1); };
    struct {
        const char* what;
        double peace;
        char usLetter, victimLetter;
        std::vector<int> hits;
        float popularity;
    } cases[] = {
        {"friendly, P 1", 1, 'G', 'A', {}, 60.6f},    // 5 / 3 = 1.67 -> 1
        {"friendly, P 2", 2, 'G', 'A', {}, 60.6f},    // 4 / 3 = 1.33 -> 1
        {"same ideology, P 1", 1, 'C', 'C', {2}, 60}, // 5 x 0.5 = 2.5 -> 2
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        FreshWorld();
        SetWorldPeace(c.peace);
        SetIdeology(US_COUNTRY, c.usLetter);
        SetIdeology(21, c.victimLetter);
        VictimInfluence(21, 2);
        EXPECT_EQ(Act(ACT_NEGOTIATE_PEACE, US_COUNTRY, 21), 0);
        EXPECT_EQ(Hits(), c.hits);
        EXPECT_NEAR(GameState.Popularity, c.popularity, 1e-4);
    }
    SIM_Port.ResolveSurrenderDemand = nullptr;
}

// A request to lower military spending: refused when the victim's defense
// share is below the actor's (the U.S. excepted); else accepted when the
// first draw is at most X = IE x 100, at least 10, at most the actor's LER x
// 100. IE = (the actor's total influence - the victim's 1) x 3 x 80 / 100 /
// 100 (the military anxiety is 0 here). The U.S. answers: yes X = 101, no
// X = 0.
TEST_F(CovertAction, ARequestToLowerMilitarySpendingMeetsItsLimit)
{
    struct {
        const char* what;
        int16_t victim;
        double actorTI, actorShare;
        uint8_t answer;
        uint32_t seed;
        int16_t result;
        const char* news;
    } cases[] = {
        {"a lower defense rate refuses", 21, 21.5, 0.06, 1, 43, 0,
         "Country21 is unwilling to decrease their military spending, since their defense rate is lower than that of "
         "Country20."},
        {"an equal rate goes on", 21, 21.5, 0.05, 1, 43, 1,
         "Thanks to Country20, Country21 has decreased their military spending."},
        // IE 20.5 x 3 x 80 / 10000 = 0.492: X 49.2 -> 49
        {"X 49, draw 49", 21, 21.5, 0.05, 1, 71, 1,
         "Thanks to Country20, Country21 has decreased their military spending."},
        {"X 49, draw 50", 21, 21.5, 0.05, 1, 36, 0,
         "The request that Country20 made for Country21 to decrease their military spending has been ignored."},
        // IE 1 x 3 x 80 / 10000 = 0.024: X 2.4 raised to 10
        {"X 10, draw 10", 21, 2, 0.05, 1, 43, 1,
         "Thanks to Country20, Country21 has decreased their military spending."},
        {"X 10, draw 11", 21, 2, 0.05, 1, 80, 0,
         "The request that Country20 made for Country21 to decrease their military spending has been ignored."},
        // IE 40 x 0.024 = 0.96: X 96 held at the LER's 50
        {"X 50, draw 50", 21, 41, 0.05, 1, 36, 1,
         "Thanks to Country20, Country21 has decreased their military spending."},
        {"X 50, draw 51", 21, 41, 0.05, 1, 145, 0,
         "The request that Country20 made for Country21 to decrease their military spending has been ignored."},
        {"the U.S. says yes", US_COUNTRY, 2, 0.06, 1, 72, 1,
         "Thanks to Country20, our nation has decreased their military spending."},
        {"the U.S. says no", US_COUNTRY, 41, 0.05, 0, 181, 0,
         "The request that Country20 made for our nation to decrease their military spending has been ignored."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        FreshWorld();
        VORTEX_ConfirmAnswer = c.answer;
        TCountryRecord a = Country(20);
        a.TotalInfluence = c.actorTI;
        a.DefenseShare = (float)c.actorShare;
        SetCountry(20, a);
        VictimInfluence(c.victim, 1);
        Crt_Srand(c.seed);
        EXPECT_EQ(Act(ACT_DISCOURAGE_MILITARY, 20, c.victim), c.result);
        EXPECT_EQ(LastReport(), Report(c.news));
    }
    VORTEX_ConfirmAnswer = 1;
}

// A request to raise military spending: declined when the victim's defense
// share is above the actor's (the U.S. excepted); else the first draw must
// be at most X and a draw of 1..36 above trunc(Q): Q = the victim's peace
// level squared, X = the aid leverage x 1.5 (0 here); in one team (two
// countries in none count as one) Q x 0.9 and X + 10; X at least 10. The
// U.S. answers: yes X 101 and Q 0, no X 0 and Q 37.
TEST_F(CovertAction, ARequestToRaiseMilitarySpendingMeetsItsLimits)
{
    struct {
        const char* what;
        int16_t victim;
        double peace, actorShare;
        uint8_t actorTeam, answer;
        uint32_t seed;
        int draws[2];
        int16_t result;
        const char* news;
    } cases[] = {
        {"a higher defense rate declines", 21, 3, 0.04, 0, 1, 1413, {10, 9}, 0,
         "Country21 may be willing to increase their military spending, if Country20 raises their spending first."},
        // one team: Q 9 x 0.9 = 8.1 -> 8; 9 > 8
        {"one team, 10 and 9", 21, 3, 0.05, 0, 1, 1413, {10, 9}, 1,
         "Thanks to Country20, Country21 has increased their military spending."},
        {"one team, 10 and 8", 21, 3, 0.05, 0, 1, 512, {10, 8}, 0,
         "The request that Country20 made for Country21 to increase their military spending has been ignored."},
        {"one team, 11", 21, 3, 0.05, 0, 1, 1522, {11, 36}, 0,
         "The request that Country20 made for Country21 to increase their military spending has been ignored."},
        // two teams: Q 9, X 0 raised to 10
        {"two teams, 10 and 9", 21, 3, 0.05, 4, 1, 1413, {10, 9}, 0,
         "The request that Country20 made for Country21 to increase their military spending has been ignored."},
        {"two teams, 10 and 10", 21, 3, 0.05, 4, 1, 4984, {10, 10}, 1,
         "Thanks to Country20, Country21 has increased their military spending."},
        // peace 6: Q 36 leaves no draw above it; in one team 32.4 -> 32
        {"two teams, peace 6", 21, 6, 0.05, 4, 1, 3902, {10, 36}, 0,
         "The request that Country20 made for Country21 to increase their military spending has been ignored."},
        {"one team, peace 6, 33", 21, 6, 0.05, 0, 1, 4190, {10, 33}, 1,
         "Thanks to Country20, Country21 has increased their military spending."},
        {"one team, peace 6, 32", 21, 6, 0.05, 0, 1, 1954, {10, 32}, 0,
         "The request that Country20 made for Country21 to increase their military spending has been ignored."},
        {"the U.S. says yes", US_COUNTRY, 6, 0.04, 4, 1, 1954, {10, 32}, 1,
         "Thanks to Country20, our nation has increased their military spending."},
        {"the U.S. says no", US_COUNTRY, 1, 0.06, 0, 0, 1413, {10, 9}, 0,
         "The request that Country20 made for our nation to increase their military spending has been ignored."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        FreshWorld();
        Crt_Srand(c.seed);
        EXPECT_EQ(RandomRange(1, 100), c.draws[0]);
        EXPECT_EQ(RandomRange(1, 36), c.draws[1]);
        VORTEX_ConfirmAnswer = c.answer;
        TCountryRecord a = Country(20), v = Country(c.victim);
        a.DefenseShare = (float)c.actorShare;
        a.Bloc = c.actorTeam;
        v.PeaceLevel = c.peace;
        SetCountry(20, a);
        SetCountry(c.victim, v);
        Crt_Srand(c.seed);
        EXPECT_EQ(Act(ACT_ENCOURAGE_MILITARY, 20, c.victim), c.result);
        EXPECT_EQ(LastReport(), Report(c.news));
    }
    VORTEX_ConfirmAnswer = 1;
}

// What the military spending requests change. The actor's total influence
// 21.5 against the victim's 1 gives IE = 20.5 x 3 x 80 / 10000 = 0.492 (same
// ideology). Lowered: the victim's spending x (1 - (7 - ambition 3) / 100),
// the actor's LER x 1.02, the victim's ambition and police x (1 - IE / 10),
// its peace x 1.1 and the actor's x 1.01. Raised: the victim's spending x
// (1 + 3 / 100), at most its GNP 1,000 x 100,000 / 3, the actor's LER x
// 1.01, the peace levels x 0.95 and x 0.995, ambition and police x (1 +
// IE / 10). Ignored: the victim's LER x 1.02 (lower) or x 1.01 (raise), the
// actor's x 0.99. A first draw of 1 (and 36 of 1..36) accepts, 100 refuses.
TEST_F(CovertAction, AMilitarySpendingRequestMovesBothCountries)
{
    struct {
        const char* what;
        int16_t code;
        uint32_t seed;
        double spending;
        // victim: spending, LER, peace, ambition, police; actor: LER, peace
        double v[5], a[2];
    } cases[] = {
        {"lowered", ACT_DISCOURAGE_MILITARY, 181, 2e8, {1.92e8, 0.5, 3.3, 2.8524, 1.9016}, {0.51, 3.03}},
        {"lowering ignored", ACT_DISCOURAGE_MILITARY, 72, 2e8, {2e8, 0.51, 3, 3, 2}, {0.495, 3}},
        {"raised", ACT_ENCOURAGE_MILITARY, 3174, 1e7, {1.03e7, 0.5, 2.85, 3.1476, 2.0984}, {0.505, 2.985}},
        {"raised to the limit", ACT_ENCOURAGE_MILITARY, 3174, 2e8, {1e8 / 3.0, 0.5, 2.85, 3.1476, 2.0984}, {0.505, 2.985}},
        // 2.9e7 x 1.03 = 2.987e7, under the limit 3.33e7: kept, not lifted to it
        {"raised under the limit", ACT_ENCOURAGE_MILITARY, 3174, 2.9e7, {2.987e7, 0.5, 2.85, 3.1476, 2.0984}, {0.505, 2.985}},
        {"raising ignored", ACT_ENCOURAGE_MILITARY, 72, 2e8, {2e8, 0.505, 3, 3, 2}, {0.495, 3}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        FreshWorld();
        TCountryRecord a = Country(20), v = Country(21);
        a.TotalInfluence = 21.5;
        v.MilitarySpending = c.spending;
        SetCountry(20, a);
        SetCountry(21, v);
        VictimInfluence(21, 1);
        Crt_Srand(c.seed);
        Act(c.code, 20, 21);
        v = Country(21);
        TCountryNumbers vn = Numbers(21);
        EXPECT_NEAR(v.MilitarySpending, c.v[0], 1e-3);
        EXPECT_NEAR(v.LER, c.v[1], 1e-9);
        EXPECT_NEAR(v.PeaceLevel, c.v[2], 1e-9);
        EXPECT_NEAR(vn.Ambition, c.v[3], 1e-5);
        EXPECT_NEAR(vn.PoliceLevel, c.v[4], 1e-9);
        EXPECT_NEAR(Country(20).LER, c.a[0], 1e-9);
        EXPECT_NEAR(Country(20).PeaceLevel, c.a[1], 1e-9);
    }
}

// The President's military spending requests move his popularity by the
// ideology factor: lowered 4, 1, 0, 2 and ignored 1, 0, 0, 1 for the factors
// 1, 4, 5, 2; raised -10, 1, 2, -2 and ignored -5, 0, 0, -1. A point is
// applied at once (60 x 1.01 or x 0.99), more is queued.
TEST_F(CovertAction, ThePresidentsMilitaryRequestMovesHisPopularity)
{
    struct {
        int16_t code;
        uint32_t seed;
        char us, victim;
        std::vector<int> hits;
        float popularity;
    } cases[] = {
        {ACT_DISCOURAGE_MILITARY, 181, 'A', 'B', {4}, 60},     {ACT_DISCOURAGE_MILITARY, 181, 'G', 'A', {}, 60.6f},
        {ACT_DISCOURAGE_MILITARY, 181, 'C', 'C', {}, 60},      {ACT_DISCOURAGE_MILITARY, 181, 'C', 'A', {2}, 60},
        {ACT_DISCOURAGE_MILITARY, 72, 'A', 'B', {}, 60.6f},    {ACT_DISCOURAGE_MILITARY, 72, 'G', 'A', {}, 60},
        {ACT_DISCOURAGE_MILITARY, 72, 'C', 'C', {}, 60},       {ACT_DISCOURAGE_MILITARY, 72, 'C', 'A', {}, 60.6f},
        {ACT_ENCOURAGE_MILITARY, 3174, 'A', 'B', {-10}, 60},   {ACT_ENCOURAGE_MILITARY, 3174, 'G', 'A', {}, 60.6f},
        {ACT_ENCOURAGE_MILITARY, 3174, 'C', 'C', {2}, 60},     {ACT_ENCOURAGE_MILITARY, 3174, 'C', 'A', {-2}, 60},
        {ACT_ENCOURAGE_MILITARY, 72, 'A', 'B', {-5}, 60},      {ACT_ENCOURAGE_MILITARY, 72, 'G', 'A', {}, 60},
        {ACT_ENCOURAGE_MILITARY, 72, 'C', 'C', {}, 60},        {ACT_ENCOURAGE_MILITARY, 72, 'C', 'A', {}, 59.4f},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.code) + " " + c.us + c.victim + " seed " + std::to_string(c.seed));
        FreshWorld();
        SetIdeology(US_COUNTRY, c.us);
        SetIdeology(21, c.victim);
        VictimInfluence(21, 1);
        Crt_Srand(c.seed);
        Act(c.code, US_COUNTRY, 21);
        EXPECT_EQ(Hits(), c.hits);
        for (const TQueueRec& q : Queued(ET_POPULARITY_HIT)) {
            EXPECT_EQ(q.ActingCountry, c.code);
            EXPECT_GE(Delay(q), 3600u);
            EXPECT_LE(Delay(q), 3u * 3600);
        }
        EXPECT_NEAR(GameState.Popularity, c.popularity, 1e-4);
    }
}

// A surgical strike succeeds when the first draw is below trunc(Z), Z = (the
// actor's LER x its efficiency) / (the victim's) x 50, 100 when the victim's
// LER or efficiency is 0, at most the actor's LER x 200.
TEST_F(CovertAction, ASurgicalStrikesPower)
{
    struct {
        const char* what;
        double actorLER, victimLER, victimEfficiency;
        uint32_t seed;
        int draw;
        int16_t result;
    } cases[] = {
        {"Z 50, draw 49", 0.5, 0.5, 1, 71, 49, 1},
        {"Z 50, draw 50", 0.5, 0.5, 1, 36, 50, 0},
        // 0.2 / 0.05 x 50 = 200, held at 0.2 x 200 = 40
        {"Z 40, draw 39", 0.2, 0.1, 0.5, 28, 39, 1},
        {"Z 40, draw 40", 0.2, 0.1, 0.5, 137, 40, 0},
        // 0.2 / 0.32 x 50 = 31.25, under the cap of 40: 31
        {"Z 31, draw 30", 0.2, 0.32, 1, 238, 30, 1},
        {"Z 31, draw 31", 0.2, 0.32, 1, 22, 31, 0},
        {"no victim LER, draw 99", 0.5, 0.0, 1, 35, 99, 1},
        {"no victim LER, draw 100", 0.5, 0.0, 1, 72, 100, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        FreshWorld();
        TCountryRecord a = Country(20), v = Country(21);
        a.LER = c.actorLER;
        v.LER = c.victimLER;
        v.MilitaryEfficiency = c.victimEfficiency;
        SetCountry(20, a);
        SetCountry(21, v);
        Crt_Srand(c.seed);
        EXPECT_EQ(RandomRange(1, 100), c.draw);
        Crt_Srand(c.seed);
        EXPECT_EQ(Act(ACT_SURGICAL_STRIKE, 20, 21), c.result);
    }
}

// What a surgical strike changes. With s = the actor's military influence
// 100 / 200 = 0.5: the victim's nuclear spending 2e9 - s x 2e9, military
// spending 2e8 - s x 2e8, army 100,000 - s x 5,000, people 1e7 - s x 1,000,
// GNP 20,000 - (s x 2.2e9) x 1.1 / 1e5; the actor's LER x (1 + (1 + TI 2) /
// 100), ethic x 0.9; the peace levels x 0.9 and x 0.99; a second draw of
// 1..8 above the victim's ambition 3 takes 5 percent of it and 10 of its
// LER. A weapons level of 1 or 2 drops on a draw at most the actor's LER x
// 100. A failure: the actor's ambition x 1.05, LER and ethic x 0.95, the
// victim's police x 1.01 and LER x 1.1.
TEST_F(CovertAction, ASurgicalStrikeMovesBothCountries)
{
    struct {
        const char* what;
        uint32_t seed;
        double actorLER;
        int16_t level;
        int16_t result;
        // actor: LER, ethic, ambition, peace; victim: LER, ambition, peace,
        // police, nuclear and military spending, army, people, GNP, level
        double a[4], v[10];
        const char* news;
    } cases[] = {
        {"hit, a second draw of 8", 181, 0.5, 3, 1, {0.515, 2.7, 3, 2.97},
         {0.45, 2.85, 2.7, 2, 1e9, 1e8, 97500, 9999500, 7900, 3},
         "Country21 is extremely upset by the military strike that Country20 made against them."},
        {"hit, a second draw of 1", 794, 0.5, 3, 1, {0.515, 2.7, 3, 2.97},
         {0.5, 3, 2.7, 2, 1e9, 1e8, 97500, 9999500, 7900, 3},
         "Country21 is extremely upset by the military strike that Country20 made against them."},
        // 3 is not above the ambition 3: both stay
        {"hit, a second draw of 3", 30, 0.5, 3, 1, {0.515, 2.7, 3, 2.97},
         {0.5, 3, 2.7, 2, 1e9, 1e8, 97500, 9999500, 7900, 3},
         "Country21 is extremely upset by the military strike that Country20 made against them."},
        // Z = 1 / 0.5 x 50 = 100: any draw below 100 hits; the level draw
        // is always at most 100
        {"hit by a perfect leader, level 2", 181, 1.0, 2, 1, {1.0, 2.7, 3, 2.97},
         {0.45, 2.85, 2.7, 2, 1e9, 1e8, 97500, 9999500, 7900, 1},
         "Country21 is extremely upset by the military strike that Country20 made against them."},
        {"hit by a perfect leader, level 3", 181, 1.0, 3, 1, {1.0, 2.7, 3, 2.97},
         {0.45, 2.85, 2.7, 2, 1e9, 1e8, 97500, 9999500, 7900, 3},
         "Country21 is extremely upset by the military strike that Country20 made against them."},
        {"missed", 72, 0.5, 3, 0, {0.475, 2.85, 3.15, 3}, {0.55, 3, 3, 2.02, 2e9, 2e8, 100000, 1e7, 20000, 3},
         "The surgical strike attempt that Country20 attempted on a target in Country21 was a failure."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        FreshWorld();
        TCountryRecord a = Country(20), v = Country(21);
        a.LER = c.actorLER;
        a.MilitaryInfluence = 100;
        v.NuclearSpending = 2e9;
        v.MilitarySpending = 2e8;
        v.GNP = 20000;
        v.NuclearWeaponsLevel = c.level;
        SetCountry(20, a);
        SetCountry(21, v);
        VictimInfluence(21, 2);
        Crt_Srand(c.seed);
        EXPECT_EQ(Act(ACT_SURGICAL_STRIKE, 20, 21), c.result);
        a = Country(20);
        v = Country(21);
        TCountryNumbers an = Numbers(20), vn = Numbers(21);
        EXPECT_NEAR(a.LER, c.a[0], 1e-9);
        EXPECT_NEAR(an.Ethic, c.a[1], 1e-5);
        EXPECT_NEAR(an.Ambition, c.a[2], 1e-5);
        EXPECT_NEAR(a.PeaceLevel, c.a[3], 1e-9);
        EXPECT_NEAR(v.LER, c.v[0], 1e-9);
        EXPECT_NEAR(vn.Ambition, c.v[1], 1e-5);
        EXPECT_NEAR(v.PeaceLevel, c.v[2], 1e-9);
        EXPECT_NEAR(vn.PoliceLevel, c.v[3], 1e-9);
        EXPECT_NEAR(v.NuclearSpending, c.v[4], 1e-3);
        EXPECT_NEAR(v.MilitarySpending, c.v[5], 1e-3);
        EXPECT_EQ(vn.Manpower, (uint32_t)c.v[6]);
        EXPECT_NEAR(vn.Population, c.v[7], 1e-3);
        EXPECT_NEAR(v.GNP, c.v[8], 1e-6);
        EXPECT_EQ(v.NuclearWeaponsLevel, c.v[9]);
        EXPECT_EQ(LastReport(), Report(c.news));
    }
}

// The world's peace falls twice: by the victim's total influence / 50 before
// the strike and / 100 after it (3 x (1 - 10 / 50) x (1 - 10 / 100) = 2.16
// for a miss, which leaves the influence at 10). A victim whose team the
// actor leads leaves it.
TEST_F(CovertAction, ASurgicalStrikeShakesThePeaceAndTheTeam)
{
    SetTeam(20, 5);
    SetTeam(21, 5);
    SetLeader(5, 20);
    VictimInfluence(21, 10);
    Crt_Srand(72); // a draw of 100 misses
    EXPECT_EQ(Act(ACT_SURGICAL_STRIKE, 20, 21), 0);
    EXPECT_NEAR(World().WorldPeaceLevel, 2.16, 1e-6);
    EXPECT_EQ(Country(21).Bloc, 0);
    EXPECT_EQ(Country(20).Bloc, 5);
    // Against the U.S.
    FreshWorld();
    VictimInfluence(US_COUNTRY, 2);
    Crt_Srand(181);
    EXPECT_EQ(Act(ACT_SURGICAL_STRIKE, 20, US_COUNTRY, 0, 0, 0), 1);
    EXPECT_EQ(LastReport(),
              Report("The general public is extremely upset by the military strike that Country20 made against them."));
}

// The President's surgical strike costs him twice (in 1..3 hours and in 5..8
// hours + 3..10 days): a hit, trunc((the victim's ambition 5 - P 3) x 4) = 8
// for the factors 1 and 2, (1 + TI) x -3 at least -20 and (1 + TI) x -10 at
// least -80 for 4 and 5; a miss, trunc(-2P) = -6, TI x -20 at least -20 and
// TI x -32 at least -50.
TEST_F(CovertAction, ThePresidentsSurgicalStrikeCostsHim)
{
    const uint32_t H = 3600, D = 86400;
    struct {
        const char* what;
        uint32_t seed;
        char us, victim;
        double ti;
        int hit;
    } cases[] = {
        {"hit, hostile", 794, 'A', 'B', 2, 8},   {"hit, neutral", 794, 'C', 'A', 2, 8},
        {"hit, friendly: 3 x -3", 794, 'G', 'A', 2, -9},   {"hit, friendly: 11 x -3", 794, 'G', 'A', 10, -20},
        {"hit, same: 3 x -10", 794, 'C', 'C', 2, -30},     {"hit, same: 11 x -10", 794, 'C', 'C', 10, -80},
        {"missed, hostile", 72, 'A', 'B', 2, -6},          {"missed, neutral", 72, 'C', 'A', 2, -6},
        {"missed, friendly: 0.5 x -20", 72, 'G', 'A', 0.5, -10}, {"missed, friendly: 2 x -20", 72, 'G', 'A', 2, -20},
        {"missed, same: 1 x -32", 72, 'C', 'C', 1, -32},  {"missed, same: 2 x -32", 72, 'C', 'C', 2, -50},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        FreshWorld();
        SetIdeology(US_COUNTRY, c.us);
        SetIdeology(21, c.victim);
        TCountryNumbers vn = Numbers(21);
        vn.Ambition = 5;
        SetNumbers(21, vn);
        TCountryRecord us = Country(US_COUNTRY);
        us.LER = 1.0; // a perfect leader hits on any draw below 100
        SetCountry(US_COUNTRY, us);
        VictimInfluence(21, c.ti);
        Crt_Srand(c.seed);
        Act(ACT_SURGICAL_STRIKE, US_COUNTRY, 21);
        std::vector<TQueueRec> hits = Queued(ET_POPULARITY_HIT);
        EXPECT_EQ(Hits(), std::vector<int>(2, c.hit));
        ASSERT_EQ(hits.size(), 2u);
        EXPECT_GE(Delay(hits[0]), H);
        EXPECT_LE(Delay(hits[0]), 3 * H);
        EXPECT_GE(Delay(hits[1]), 5 * H + 3 * D);
        EXPECT_LE(Delay(hits[1]), 8 * H + 10 * D);
        for (const TQueueRec& q : hits) EXPECT_EQ(q.ActingCountry, ACT_SURGICAL_STRIKE);
    }
}

// A covert act of the President at relation 5 or more outside a traitor's
// case: the Secretary of State resigns on a draw above the U.S. LER x 100
// (always at 0), the Director of CIA on a draw of his own after an
// assassination. A failed assassination of the President kills an advisor
// in office on a draw below 15.
TEST_F(CovertAction, ACovertActCostsThePresidentHisCabinet)
{
    struct {
        const char* what;
        int16_t code, actor, victim;
        char victimLetter;
        int16_t caseId;
        uint32_t seed;
        std::vector<int16_t> posts;
        int16_t reason;
    } cases[] = {
        {"sabotage", ACT_SABOTAGE, US_COUNTRY, 21, 'C', -1, 72, {POST_STATE}, 2},
        {"assassination", ACT_ASSASSINATE_LEADER, US_COUNTRY, 21, 'C', -1, 72, {POST_STATE, POST_CIA}, 2},
        {"surgical strike", ACT_SURGICAL_STRIKE, US_COUNTRY, 21, 'C', -1, 72, {POST_STATE}, 2},
        {"a request", ACT_DISCOURAGE_MILITARY, US_COUNTRY, 21, 'C', -1, 72, {}, 2},
        {"hostile", ACT_SABOTAGE, US_COUNTRY, 21, 'B', -1, 72, {}, 2},
        {"a traitor's case", ACT_SABOTAGE, US_COUNTRY, 21, 'C', 3, 72, {}, 2},
        // first draw 100 fails, second 14 < 15: the one post in office
        {"the President survives, draw 14", ACT_ASSASSINATE_LEADER, 20, US_COUNTRY, 'C', -1, 72, {POST_DEFENSE}, 1},
        {"the President survives, draw 15", ACT_ASSASSINATE_LEADER, 20, US_COUNTRY, 'C', -1, 10783, {}, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        FreshWorld();
        SetIdeology(c.victim, c.victimLetter);
        TCountryRecord us = Country(US_COUNTRY);
        us.LER = 0;
        SetCountry(US_COUNTRY, us);
        if (c.victim == US_COUNTRY)
            for (int p : {1, 2, 4, 5}) ADV_Cabinet[p]->Condition = 1;
        Crt_Srand(c.seed);
        Act(c.code, c.actor, c.victim, 0, 0, 1, c.caseId, 0.0);
        std::vector<int16_t> posts;
        for (const TRemoval& r : removed) {
            posts.push_back(r.Post);
            EXPECT_EQ(r.Reason, c.reason);
            EXPECT_EQ(r.Flags, 5);
        }
        EXPECT_EQ(posts, c.posts);
    }
}

namespace {
double g_presidentPower, g_traitorPower;
}

// "Classify/Restrict Press" on a U.S. operation while the traitor sits in the
// cabinet: T = 20 - (the President's power - the traitor's); a second draw
// at most T has the traitor leak it, a scandal naming him (severity 10) in 1
// or 2 days. The first draw is the operation's own.
TEST_F(CovertAction, ARestrictedPressLetsTheTraitorLeak)
{
    SIM_Port.PresidentCurrentPower = [] { return g_presidentPower; };
    SIM_Port.VrellPower = [] { return g_traitorPower; };
    struct {
        const char* what;
        double president, traitor;
        uint32_t seed;
        int draw;
        bool leaked;
    } cases[] = {
        {"20 - (30 - 25) = 15, draw 15", 30, 25, 8403, 15, true},
        {"20 - (30 - 25) = 15, draw 16", 30, 25, 3643, 16, false},
        {"20 - (25 - 30) = 25, draw 25", 25, 30, 2020, 25, true},
        {"20 - (25 - 30) = 25, draw 26", 25, 30, 10351, 26, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        FreshWorld();
        g_presidentPower = c.president;
        g_traitorPower = c.traitor;
        VRELL_State.CabPos = POST_CIA;
        Crt_Srand(c.seed);
        EXPECT_EQ(RandomRange(1, 100), 1);
        EXPECT_EQ(RandomRange(1, 100), c.draw);
        Crt_Srand(c.seed);
        Act(ACT_SABOTAGE, US_COUNTRY, 21, 0, 4);
        std::vector<TQueueRec> leaks = Queued(ET_SCANDAL);
        ASSERT_EQ(leaks.size(), c.leaked ? 1u : 0u);
        if (c.leaked) {
            EXPECT_EQ(leaks[0].ActingCountry, ADV_Cabinet[POST_CIA]->ID);
            EXPECT_EQ(leaks[0].HoldAmount, 10);
            EXPECT_GE(Delay(leaks[0]), 86400u);
            EXPECT_LE(Delay(leaks[0]), 2 * 86400u);
        }
    }
    SIM_Port.PresidentCurrentPower = nullptr;
    SIM_Port.VrellPower = nullptr;
}

namespace {
std::vector<int16_t> g_mapSounds;
}

// The report sounds the map's first sound when the U.S. acts or is the
// victim, the second between two other countries; an action on the U.S. is
// reported (and heard) even when no report was asked for, one between others
// without a report is silent. Both executors alike: an attack (exercises
// here) and a surgical strike.
TEST_F(CovertAction, TheReportSoundsByWhoIsInvolved)
{
    SIM_Port.PlayMapSound = [](int16_t slot) { g_mapSounds.push_back(slot); };
    struct {
        const char* what;
        int16_t code, actor, victim;
        uint8_t report;
        std::vector<int16_t> sounds;
    } cases[] = {
        {"exercises by the U.S.", ACT_ATTACK, US_COUNTRY, 21, 1, {0}},
        {"exercises near the U.S., no report asked", ACT_ATTACK, 20, US_COUNTRY, 0, {0}},
        {"exercises between others", ACT_ATTACK, 20, 21, 1, {1}},
        {"exercises between others, no report asked", ACT_ATTACK, 20, 21, 0, {}},
        {"a strike by the U.S.", ACT_SURGICAL_STRIKE, US_COUNTRY, 21, 1, {0}},
        {"a strike on the U.S., no report asked", ACT_SURGICAL_STRIKE, 20, US_COUNTRY, 0, {0}},
        {"a strike between others", ACT_SURGICAL_STRIKE, 20, 21, 1, {1}},
        {"a strike between others, no report asked", ACT_SURGICAL_STRIKE, 20, 21, 0, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        FreshWorld();
        g_mapSounds.clear();
        Crt_Srand(72);
        Act(c.code, c.actor, c.victim, 0, 0, c.report);
        EXPECT_EQ(g_mapSounds, c.sounds);
    }
    SIM_Port.PlayMapSound = nullptr;
}

// The President's two surgical strike hits fall due 1-3 hours and 5-8 hours
// + 3-10 days after it; over forty seeds each delay keeps to its window and
// the day part of the second reaches both ends.
TEST_F(CovertAction, ASurgicalStrikesHitsSpreadOverTheirWholeWindows)
{
    const uint32_t H = 3600, D = 86400;
    int minDay = 99, maxDay = -1;
    for (uint32_t seed = 1; seed <= 40; ++seed) {
        FreshWorld();
        SetIdeology(US_COUNTRY, 'G'); // friendly: a hit costs (1 + 2) x -3, a miss 2 x -20
        SetIdeology(21, 'A');
        VictimInfluence(21, 2);
        Crt_Srand(seed);
        Act(ACT_SURGICAL_STRIKE, US_COUNTRY, 21);
        std::vector<TQueueRec> hits = Queued(ET_POPULARITY_HIT);
        ASSERT_EQ(hits.size(), 2u) << seed;
        EXPECT_GE(Delay(hits[0]), 1 * H) << seed;
        EXPECT_LE(Delay(hits[0]), 3 * H) << seed;
        EXPECT_GE(Delay(hits[1]), 3 * D + 5 * H) << seed;
        EXPECT_LE(Delay(hits[1]), 10 * D + 8 * H) << seed;
        minDay = std::min(minDay, (int)(Delay(hits[1]) / D));
        maxDay = std::max(maxDay, (int)(Delay(hits[1]) / D));
    }
    EXPECT_EQ(minDay, 3);
    EXPECT_EQ(maxDay, 10);
}

// The resignation draws of a covert act by the President that fails, against
// the U.S. LER after it: the Secretary of State resigns on a draw above it x
// 100 and stays at it; after an assassination the Director of CIA draws next,
// on the same terms. Relation 5 is enough. From an LER of 0.5 a failed
// sabotage (D 2) leaves 0.5 x (1 - 2 / 100) = 0.49, a failed assassination
// (D 8) 0.5 x (1 - 8 / 100) = 0.46. The seed is picked for a failure and for
// the last draws the act takes (State's, then CIA's after an assassination).
TEST_F(CovertAction, TheCabinetResignsOnACovertDrawAboveTheLER)
{
    struct {
        const char* what;
        int16_t code;
        char victimLetter;
        int16_t relation;
        int draws[2][2]; // State's, CIA's draw: from, to ({0, 0}: no CIA draw)
        std::vector<int16_t> resigned;
    } cases[] = {
        {"sabotage, relation 7, 49", ACT_SABOTAGE, 'C', 7, {{49, 49}, {0, 0}}, {}},           // 49 is not above 49
        {"sabotage, relation 7, 50", ACT_SABOTAGE, 'C', 7, {{50, 50}, {0, 0}}, {POST_STATE}}, // 50 > 49
        {"sabotage, relation 5, 50", ACT_SABOTAGE, 'A', 5, {{50, 50}, {0, 0}}, {POST_STATE}}, // 5 >= 5
        // State stays on any draw up to 46; CIA's 47 > 46, 46 is not
        {"assassination, CIA 47", ACT_ASSASSINATE_LEADER, 'C', 7, {{1, 46}, {47, 47}}, {POST_CIA}},
        {"assassination, CIA 46", ACT_ASSASSINATE_LEADER, 'C', 7, {{1, 46}, {46, 46}}, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        auto setUp = [&] {
            FreshWorld();
            SetIdeology(US_COUNTRY, 'C');
            SetIdeology(21, c.victimLetter);
            TCountryRecord us = Country(US_COUNTRY);
            us.LER = 0.5;
            SetCountry(US_COUNTRY, us);
        };
        int16_t result = -1;
        auto act = [&] { result = Act(c.code, US_COUNTRY, 21, 0, 0, 1, -1); };
        setUp();
        ASSERT_EQ(RelationLevel(US_COUNTRY, 21), c.relation);
        const int n = c.draws[1][0] ? 2 : 1;
        uint32_t seed = 0;
        for (uint32_t s = 1; s < 5000 && !seed; ++s) {
            setUp();
            int k = DrawsTaken(s, act);
            if (result != 0) continue;
            Crt_Srand(s);
            for (int i = 0; i < k - n; ++i) Crt_Rand();
            bool match = true;
            for (int i = 0; i < n; ++i) {
                int d = RandomRange(1, 100);
                match = match && d >= c.draws[i][0] && d <= c.draws[i][1];
            }
            if (match) seed = s;
        }
        ASSERT_NE(seed, 0u);
        setUp();
        Crt_Srand(seed);
        act();
        EXPECT_EQ(result, 0);
        std::vector<int16_t> posts;
        for (const TRemoval& r : removed) posts.push_back(r.Post);
        EXPECT_EQ(posts, c.resigned);
    }
}

// A request to raise military spending made by a major power that gives the
// victim aid: X = the aid leverage x 1.5, + 10 in one team, at most the
// actor's LER x 100 (1 here: 100). The aid leverage = G x 1,000,000 x A /
// (the victim's GNP 1,000 x 0.25 x 100,000) x w, with G the aid from the
// actor's slot in millions and w 80 (same ideology). A, the victim's military
// anxiety, is worked out afresh: (100 - its military influence 2 / the
// region's 2.5 x 100) / its peace 2 x (ambition 0 + 10) / 10 x (4 / world
// peace 4 + 3) x 0.25 = 20 / 2 x 1 x 1 = 10. G 1: 1e7 / 2.5e7 x 80 = 32, X 48
// (one team 58). Q = peace 2 squared = 4 (one team 3.6), so a second draw of
// 36 is above it.
TEST_F(CovertAction, AidGivenRaisesTheChanceOfAMilitarySpendingRise)
{
    struct {
        const char* what;
        uint8_t actorTeam;
        int draw;
        int16_t result;
    } cases[] = {
        {"two teams, 48", 4, 48, 1}, // 32 x 1.5 = 48
        {"two teams, 49", 4, 49, 0},
        {"one team, 58", 0, 58, 1}, // 48 + 10 = 58
        {"one team, 59", 0, 59, 0},
    };
    const int16_t actor = 101; // a major power, slot 1
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        FreshWorld();
        TCountryRecord a = Country(actor), v = Country(21);
        a.LER = 1.0;
        a.Bloc = c.actorTeam;
        v.PeaceLevel = 2.0;
        SetCountry(actor, a);
        SetCountry(21, v);
        TCountryNumbers vn = Numbers(21);
        vn.Ambition = 0;
        SetNumbers(21, vn);
        TRegionRecord g = Region(CountryRegion(21));
        g.MilitaryInfluenceTotal = 2.5;
        SetRegion(CountryRegion(21), g);
        SetWorldPeace(4);
        TCountryAssets as = Assets(21);
        as.Aid[AID_ECONOMIC][1] = 1;
        SetAssets(21, as);
        Crt_Srand(SeedForDraws({{1, 100, int16_t(c.draw)}, {1, 36, 36}}));
        EXPECT_EQ(Act(ACT_ENCOURAGE_MILITARY, actor, 21), c.result);
        EXPECT_EQ(LastReport(), Report(c.result ? "Thanks to Country101, Country21 has increased their military spending."
                                                : "The request that Country101 made for Country21 to increase their "
                                                  "military spending has been ignored."));
    }
}
