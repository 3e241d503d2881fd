// The diplomatic and social actions (codes 0..7), worked by hand on a small
// world: the chance each action has, the roll that meets it, what acceptance
// and refusal change, the texts, the popularity hits and goodwill of U.S.
// actions, the bloc offer, and the statements of condemnation.
//
// The small action world of action_world.h; each roll is the first draw of
// the seeded generator and meets the chance cut to a whole number.
#include "action_world.h"
#include "seeded_draws.h"

#include "platform/headless.h"
#include "shell/budget.h"
#include "sim/CALCS.h"

namespace {
constexpr int16_t A = ActionCaseWorld::A, V = ActionCaseWorld::V;
const std::string& NOTE = ActionCaseWorld::NOTE;
using Diplomacy = ActionCaseWorld;
using Row = TActionCase;

void RunRows(ActionCaseWorld& t, const std::vector<Row>& rows) { RunActionCases(t, rows); }
} // namespace

using DiplomacyRules = ActionCaseWorld;

// Social reform: chance max(class x leverage / 20 + 5, TIa + 5), at most
// LERa x 100, met by a roll below it. Leverage = A x 1e6 x social anxiety /
// (GNPv x 0.25 x 1e5) x weight, A the actor's aid in the victim; the gap
// 80 x (TIa - TIv) x (1 - anxiety / 100 + 2) / 10000, at least 0.01, moves
// the victim's figures.
TEST_F(DiplomacyRules, SocialReform)
{
    const std::vector<Row> rows = {
        {"roll 34 of 35 (30 + 5)", ACT_SOCIAL_REFORM, A, {34},
         [](Diplomacy& t) { t.WithCountry(A, [](TCountryRecord& c) { c.LER = 0.55; }); }, 1,
         [](Diplomacy& t) {
             // Gap 80 x 20 x 3 / 10000 = 0.48.
             TCountryNumbers v = t.Numbers(V);
             EXPECT_NEAR(v.SocialOutcry, 20 * 0.52, 1e-9);   // 10.4
             EXPECT_NEAR(v.Ambition, 3 * 0.952, 1e-6);       // 2.856
             EXPECT_NEAR(v.PoliceLevel, 2 * 0.952, 1e-9);    // 1.904
             EXPECT_NEAR(v.Ethic, 3 * 1.048, 1e-6);          // 3.144
             EXPECT_NEAR(t.Country(V).PeaceLevel, 3.06, 1e-9);
             EXPECT_NEAR(t.Country(A).LER, 0.55 * 1.01, 1e-9); // below 0.6: 0.5555
             EXPECT_NEAR(t.Numbers(A).Ethic, 3.03, 1e-6);      // 3 + (6 - 3) x 0.01
             EXPECT_NEAR(t.More(V).SocialProgramShare, 0.05 * 1.48, 1e-6);
             EXPECT_NEAR(t.More(V).HumanitarianAidReceived, 1480.0, 1e-9);
             EXPECT_EQ(t.Messages(), std::vector<std::string>{"\"Country21 has adopted the social reform program that "
                                                              "Country20 proposed." + NOTE});
         }},
        {"roll 35 of 35", ACT_SOCIAL_REFORM, A, {35}, nullptr, 0,
         [](Diplomacy& t) {
             EXPECT_NEAR(t.Country(A).LER, 0.495, 1e-9);
             EXPECT_EQ(t.Numbers(V).SocialOutcry, 20.0);
             EXPECT_EQ(t.Messages(), std::vector<std::string>{"\"The social reforms that Country20 proposed to "
                                                              "Country21 were rejected." + NOTE});
         }},
        {"roll 29 of LER 0.3 x 100", ACT_SOCIAL_REFORM, A, {29},
         [](Diplomacy& t) { t.WithCountry(A, [](TCountryRecord& c) { c.LER = 0.3; }); }, 1, nullptr},
        {"roll 30 of LER 0.3 x 100", ACT_SOCIAL_REFORM, A, {30},
         [](Diplomacy& t) { t.WithCountry(A, [](TCountryRecord& c) { c.LER = 0.3; }); }, 0, nullptr},
        // Equal influences: the gap 0 is raised to 0.01; chance 10 + 5.
        {"gap at its floor", ACT_SOCIAL_REFORM, A, {14},
         [](Diplomacy& t) { t.WithCountry(A, [](TCountryRecord& c) { c.TotalInfluence = 10; }); }, 1,
         [](Diplomacy& t) { EXPECT_NEAR(t.Numbers(V).SocialOutcry, 19.8, 1e-9); }},
    };
    RunRows(*this, rows);
}

// With the U.S. acting, aids of 2, 1, 1, 1 and 1 million in the victim
// (A = 6) and the victim's population growing by 0.0023 (social anxiety
// 0.0023 / 0.023 x police 2 x 10 x ambition 3 x 0.03 / 0.02 = 9): leverage
// 6 x 1e6 x 9 / 2.5e7 x 80 = 172.8, chance 5 x 172.8 / 20 + 5 = 48.2;
// the gap 80 x 20 x (1 - 0.09 + 2) / 10000 = 0.4656. Class 5 gives a
// success no hit and a refusal -2, queued 1..3 hours on (-2 % of 50 is one
// point, not below one).
TEST_F(DiplomacyRules, SocialReformByTheUSWeighsItsAid)
{
    auto setup = [](Diplomacy& t) {
        TCountryAssets a = t.Assets(V);
        for (int k = 0; k < AID_KINDS; ++k) a.Aid[k][0] = k == 0 ? 2 : 1;
        t.SetAssets(V, a);
        t.WithNumbers(V, [](TCountryNumbers& n) { n.PopulationGrowth = 0.0023f; });
        t.WithCountry(US_COUNTRY, [](TCountryRecord& c) { c.LER = 0.55; });
        Calc_Threat_Anxieties(V, CountryRegion(V));
        ASSERT_NEAR(t.Strategy(V).SocialThreatAnxiety, 9.0, 1e-5);
    };
    const std::vector<Row> rows = {
        {"roll 47 of 48.2", ACT_SOCIAL_REFORM, US_COUNTRY, {47}, setup, 1,
         [](Diplomacy& t) {
             EXPECT_NEAR(t.Numbers(V).SocialOutcry, 20 * (1 - 0.4656), 1e-5); // 10.688
             EXPECT_TRUE(Hits().empty());
             EXPECT_EQ(GameState.Popularity, 50.0f);
             EXPECT_EQ(t.Messages(), std::vector<std::string>{"\"Country21 has adopted the social reform program that "
                                                              "you proposed." + NOTE});
         }},
        {"roll 48 of 48.2", ACT_SOCIAL_REFORM, US_COUNTRY, {48}, setup, 0,
         [](Diplomacy& t) {
             ASSERT_EQ(Hits(), (std::vector<std::pair<int16_t, int16_t>>{{-2, ACT_SOCIAL_REFORM}}));
             const uint32_t now = (uint32_t)(GAME_EPOCH + GameState.GameSeconds);
             EXPECT_GE(QSTUFF_Queue[0].timevalue, now + 3600u);
             EXPECT_LE(QSTUFF_Queue[0].timevalue, now + 3u * 3600u);
             EXPECT_EQ(QSTUFF_Queue[0].VictimCountry, V);
             EXPECT_EQ(t.Messages(), std::vector<std::string>{"\"The social reforms that you proposed to Country21 "
                                                              "were rejected." + NOTE});
         }},
    };
    RunRows(*this, rows);
}

// Human rights: only a victim of lower ethic is pressed; the chance (no aid:
// 80 / 10 x 10 x 100 = 8000) is held to LERa x 75 = 37.5 and met by a roll
// up to it. The actor's ethic is 4 in these rows.
TEST_F(DiplomacyRules, HumanRights)
{
    auto ethic4 = [](Diplomacy& t) { t.WithNumbers(A, [](TCountryNumbers& n) { n.Ethic = 4.0f; }); };
    const std::vector<Row> rows = {
        {"roll 37 of 37.5", ACT_HUMAN_RIGHTS, A, {37},
         [&](Diplomacy& t) {
             ethic4(t);
             t.WithNumbers(V, [](TCountryNumbers& n) { n.PoliceLevel = 3.0; });
         },
         1,
         [](Diplomacy& t) {
             TCountryNumbers v = t.Numbers(V);
             EXPECT_NEAR(v.Ethic, (3 + 3 / 20.0) * 1.03, 1e-6);   // 3.2445
             EXPECT_NEAR(v.SocialOutcry, 20 + 1 * 0.5 * 20, 1e-9); // police 3: 30
             EXPECT_NEAR(v.PoliceLevel, 3 * 0.97, 1e-9);
             EXPECT_NEAR(v.Ambition, 3 * 0.97, 1e-6);
             EXPECT_NEAR(t.Numbers(A).Ethic, 4.04, 1e-6); // 4 + 2 x 0.02
             EXPECT_NEAR(t.Country(A).LER, 0.51, 1e-9);
             EXPECT_NEAR(t.Country(V).PeaceLevel, 3.06, 1e-9);
             EXPECT_EQ(t.Messages(), std::vector<std::string>{"\"Thanks to Country20, Country21 has taken steps to "
                                                              "improve human rights in their country." + NOTE});
         }},
        {"roll 38 of 37.5", ACT_HUMAN_RIGHTS, A, {38}, ethic4, 0,
         [](Diplomacy& t) {
             EXPECT_NEAR(t.Numbers(V).SocialOutcry, 20.2, 1e-9);
             EXPECT_NEAR(t.Country(A).LER, 0.495, 1e-9);
             EXPECT_EQ(t.Messages(), std::vector<std::string>{"\"Country20 has failed to improve human rights in "
                                                              "Country21." + NOTE});
         }},
        // 3.9 + 0.15 is held at the actor's 4, then x 1.03.
        {"the victim's ethic held at the actor's", ACT_HUMAN_RIGHTS, A, {1},
         [&](Diplomacy& t) {
             ethic4(t);
             t.WithNumbers(V, [](TCountryNumbers& n) { n.Ethic = 3.9f; });
         },
         1, [](Diplomacy& t) { EXPECT_NEAR(t.Numbers(V).Ethic, 4.12, 1e-6); }},
        {"equal ethic: no roll", ACT_HUMAN_RIGHTS, A, {1},
         [&](Diplomacy& t) {
             ethic4(t);
             t.WithNumbers(V, [](TCountryNumbers& n) { n.Ethic = 4.0f; });
         },
         0,
         [](Diplomacy& t) {
             EXPECT_EQ(t.Messages(),
                       std::vector<std::string>{"\"Considering the lower ethic of Country20, Country21 feels "
                                                "Country20 is in no position to comment on the internal affairs of "
                                                "Country21." + NOTE});
         }},
        // The U.S. ('C') on a neutral 'A' victim: class 2 has no hit for a
        // refusal.
        {"a U.S. refusal of class 2", ACT_HUMAN_RIGHTS, US_COUNTRY, {38},
         [](Diplomacy& t) {
             t.WithNumbers(US_COUNTRY, [](TCountryNumbers& n) { n.Ethic = 4.0f; });
             t.Ideology(V, 'A');
         },
         0,
         [](Diplomacy& t) {
             EXPECT_EQ(GameState.Popularity, 50.0f);
             EXPECT_TRUE(Hits().empty());
             EXPECT_EQ(t.Messages(), std::vector<std::string>{"\"Our ambassador has failed to improve human rights in "
                                                              "Country21." + NOTE});
         },
         V, 1, 4},
        // The U.S. asked (its ethic 3 is not below the actor's 3) says yes:
        // ambition x (1 - 3 / 10), police x (1 - 3 / 20), peace x 1.01.
        {"the U.S. agrees", ACT_HUMAN_RIGHTS, A, {100}, nullptr, 1,
         [](Diplomacy& t) {
             TCountryNumbers us = t.Numbers(US_COUNTRY);
             EXPECT_NEAR(us.Ambition, 2.1, 1e-6);
             EXPECT_NEAR(us.PoliceLevel, 1.7, 1e-9);
             EXPECT_NEAR(us.Ethic, 3.0, 1e-6);
             EXPECT_NEAR(t.Country(US_COUNTRY).PeaceLevel, 3.03, 1e-9);
             EXPECT_NEAR(t.Numbers(A).Ethic, 3.06, 1e-6);
             EXPECT_NEAR(t.Country(A).LER, 0.51, 1e-9);
             EXPECT_EQ(t.Messages(), std::vector<std::string>{"\"We are taking steps to improve human rights in our "
                                                              "country." + NOTE});
         },
         US_COUNTRY, 0},
    };
    RunRows(*this, rows);
}

// The envoy: the actor's ethic x 1.01 (3.03) and ambition x 0.99 first;
// chance (3 x -5 + 5 x 5 + (10 - 0 / 5) + 3 x 4 + 10 x (3 - 1)) x 3.03 x
// 0.25 = 52 x 0.7575 = 39.39 with the actor's influence 20 (floor 30).
// Success: the victim's peace 3 < 3.03 grows by 5 %, its ethic below the
// actor's by 3 %, its ambition above by -3 %; the world's peace 3 x (1 +
// 10 / 100) = 3.3, and with the victim's new peace level 3.15 in place of 3
// at influence 10: 3.3 + 0.1 x 0.15 = 3.315.
TEST_F(DiplomacyRules, DiplomaticEnvoy)
{
    auto ti20 = [](Diplomacy& t) {
        t.WithCountry(A, [](TCountryRecord& c) { c.TotalInfluence = 20; });
        t.WithCountry(US_COUNTRY, [](TCountryRecord& c) { c.TotalInfluence = 20; });
    };
    const std::vector<Row> rows = {
        {"roll 38 of 39.39", ACT_DIPLOMATIC_ENVOY, A, {38}, ti20, 1,
         [](Diplomacy& t) {
             EXPECT_NEAR(t.Country(V).PeaceLevel, 3.15, 1e-9);
             EXPECT_NEAR(t.Numbers(V).Ethic, 3.09, 1e-6);
             EXPECT_NEAR(t.Numbers(V).Ambition, 2.91, 1e-6);
             EXPECT_NEAR(t.Numbers(A).Ethic, 3.03 * 1.01, 1e-5);
             EXPECT_NEAR(t.Numbers(A).Ambition, 2.97, 1e-6);
             EXPECT_NEAR(t.Country(A).LER, 0.505, 1e-9);
             TWorldRecord w;
             GetWorldRecord(&w);
             EXPECT_NEAR(w.WorldPeaceLevel, 3.315, 1e-5);
             EXPECT_EQ(t.Messages(), std::vector<std::string>{"\"The diplomatic envoy that Country20 dispatched to "
                                                              "Country21 has succeeded." + NOTE});
         }},
        {"roll 39 of 39.39", ACT_DIPLOMATIC_ENVOY, A, {39}, ti20, 0,
         [](Diplomacy& t) {
             EXPECT_NEAR(t.Country(A).LER, 0.4975, 1e-9);
             EXPECT_EQ(t.Messages(), std::vector<std::string>{"\"The ambassador from Country20 has failed to improve "
                                                              "the peace in Country21." + NOTE});
         }},
        // Popularity 40 below the world's peace 3.3 x 15: +2, 0.8 of a point,
        // taken at once; goodwill +10.
        {"a U.S. success", ACT_DIPLOMATIC_ENVOY, US_COUNTRY, {38},
         [&](Diplomacy& t) {
             ti20(t);
             GameState.Popularity = 40.0f;
         },
         1,
         [](Diplomacy& t) {
             EXPECT_NEAR(GameState.Popularity, 40.8f, 1e-5);
             EXPECT_EQ(GameState.USGoodwill, 10);
             EXPECT_EQ(t.Messages(), std::vector<std::string>{"\"The diplomatic envoy that you dispatched to Country21 "
                                                              "has succeeded." + NOTE});
         }},
        // Popularity 20 below 3 x 8: +1; goodwill +10 all the same.
        {"a U.S. failure", ACT_DIPLOMATIC_ENVOY, US_COUNTRY, {39},
         [&](Diplomacy& t) {
             ti20(t);
             GameState.Popularity = 20.0f;
         },
         0,
         [](Diplomacy&) {
             EXPECT_NEAR(GameState.Popularity, 20.2f, 1e-5);
             EXPECT_EQ(GameState.USGoodwill, 10);
         }},
    };
    RunRows(*this, rows);
}

// Cultural exchange: ethic x 1.01 and ambition x 0.995 first; chance
// 3 x -5 + 5 x 10 + B x 0.5 + (3 - 1) x 10, at most 100, where B is 30 for
// countries in the same bloc (or both in none) and 10 when only the actor
// has one: 70 and 60.
TEST_F(DiplomacyRules, CulturalExchange)
{
    const std::vector<Row> rows = {
        {"roll 69 of 70", ACT_CULTURAL_EXCHANGE, A, {69}, nullptr, 1,
         [](Diplomacy& t) {
             EXPECT_NEAR(t.Numbers(V).Ethic, 3.06, 1e-6);   // below 3.03
             EXPECT_NEAR(t.Numbers(V).Ambition, 2.97, 1e-6); // above 2.985
             EXPECT_EQ(t.Numbers(V).PoliceLevel, 2.0);       // not above 2
             EXPECT_NEAR(t.Numbers(A).Ethic, 3.03, 1e-6);    // 3.03 is not below 3
             EXPECT_NEAR(t.Country(V).PeaceLevel, 3.006, 1e-9);
             EXPECT_EQ(t.Messages(), std::vector<std::string>{"\"The cultural exchange program that Country20 "
                                                              "suggested to Country21 has been accepted." + NOTE});
         }},
        {"roll 70 of 70", ACT_CULTURAL_EXCHANGE, A, {70}, nullptr, 0,
         [](Diplomacy& t) {
             EXPECT_NEAR(t.Country(A).LER, 0.4975, 1e-9);
             EXPECT_EQ(t.Messages(), std::vector<std::string>{"\"The cultural exchange that Country20 suggested to "
                                                              "Country21 has been rejected." + NOTE});
         }},
        {"roll 60 of 60, only the actor in a bloc", ACT_CULTURAL_EXCHANGE, A, {60},
         [](Diplomacy& t) { t.WithCountry(A, [](TCountryRecord& c) { c.Bloc = 1; }); }, 0, nullptr},
        {"roll 59 of 60, only the actor in a bloc", ACT_CULTURAL_EXCHANGE, A, {59},
         [](Diplomacy& t) { t.WithCountry(A, [](TCountryRecord& c) { c.Bloc = 1; }); }, 1, nullptr},
        // Popularity 45 below 50: +1 (0.45 of a point, taken at once);
        // goodwill +5.
        {"a U.S. success", ACT_CULTURAL_EXCHANGE, US_COUNTRY, {69}, [](Diplomacy&) { GameState.Popularity = 45.0f; },
         1,
         [](Diplomacy&) {
             EXPECT_NEAR(GameState.Popularity, 45.45f, 1e-5);
             EXPECT_EQ(GameState.USGoodwill, 5);
         }},
        {"a U.S. failure", ACT_CULTURAL_EXCHANGE, US_COUNTRY, {70}, nullptr, 0,
         [](Diplomacy&) { EXPECT_EQ(GameState.USGoodwill, 0); }},
    };
    RunRows(*this, rows);
}

// Diplomatic presence: ethic x 1.01 (3.03) first; chance 5 for a victim at
// peace 1, else (3 x -5 + 5 x 5 + (10 - political anxiety / 5) + 12 +
// 10 x (peace - 1)) x 3.03 x 0.25 x 1.5, at least 5 x 10, at most LERa x 100
// (LERa 0.9 here). The victim's political anxiety falls with its peace
// level: 21.9375 at peace 5, 54.84375 at peace 2.
TEST_F(DiplomacyRules, DiplomaticPresence)
{
    auto peace = [](double p) {
        return [p](Diplomacy& t) {
            t.WithCountry(A, [](TCountryRecord& c) { c.LER = 0.9; });
            t.WithCountry(V, [p](TCountryRecord& c) { c.PeaceLevel = p; });
        };
    };
    // (10 + 10 - 4.3875 + 12 + 40) x 1.13625 = 76.82
    const std::vector<Row> rows = {
        {"roll 75 of 76.82", ACT_DIPLOMATIC_PRESENCE, A, {75, 100}, peace(5), 1,
         [](Diplomacy& t) {
             EXPECT_NEAR(t.Numbers(A).Ambition, 2.97, 1e-6);
             EXPECT_NEAR(t.Numbers(V).Ethic, 3.03, 1e-5);    // below 3.03: x 1.01
             EXPECT_NEAR(t.Numbers(V).Ambition, 2.97, 1e-6); // above 2.97: x 0.99
             EXPECT_NEAR(t.Country(A).PeaceLevel, 3.015, 1e-9);
             EXPECT_NEAR(t.Country(V).PeaceLevel, 5.05, 1e-9);
             EXPECT_EQ(t.Messages(), std::vector<std::string>{"\"Country21 has accepted the suggestions for improving " +
                                                              CountryAdjective(A) + " diplomatic presence." + NOTE});
         }},
        {"roll 76 of 76.82", ACT_DIPLOMATIC_PRESENCE, A, {76}, peace(5), 0,
         [](Diplomacy& t) {
             EXPECT_NEAR(t.Country(A).LER, 0.9 * 0.995, 1e-9);
             EXPECT_EQ(t.Messages(), std::vector<std::string>{"\"Country21 has rejected the suggestions for improving " +
                                                              CountryAdjective(A) + " diplomatic presence." + NOTE});
         }},
        // (10 + 10 - 10.96875 + 12 + 10) x 1.13625 = 35.26: the floor 50.
        {"roll 49 of the floor 50", ACT_DIPLOMATIC_PRESENCE, A, {49, 100}, peace(2), 1, nullptr},
        {"roll 50 of the floor 50", ACT_DIPLOMATIC_PRESENCE, A, {50}, peace(2), 0, nullptr},
        {"roll 4 of 5 at peace 1", ACT_DIPLOMATIC_PRESENCE, A, {4, 100}, peace(1), 1, nullptr},
        {"roll 5 of 5 at peace 1", ACT_DIPLOMATIC_PRESENCE, A, {5}, peace(1), 0, nullptr},
    };
    RunRows(*this, rows);
}

// A bloc leader's accepted presence or ties offer the victim (in no bloc)
// its bloc on a second draw up to TIa / 5 (presence) or TIa / 10 (ties):
// 30 / 5 = 6, 30 / 10 = 3.
TEST_F(DiplomacyRules, ABlocLeaderOffersItsBloc)
{
    auto leader = [](Diplomacy& t) {
        t.WithCountry(A, [](TCountryRecord& c) {
            c.Bloc = 1;
            c.LER = 0.9;
        });
        t.WithCountry(V, [](TCountryRecord& c) { c.PeaceLevel = 5; });
        TWorldRecord w;
        GetWorldRecord(&w);
        w.TeamLeaders[0] = A;
        PutWorldRecord(&w);
    };
    const std::string joined = "\"Country21 has temporarily agreed to cooperate with Country20." + NOTE;
    const std::vector<Row> rows = {
        {"presence, second draw 6", ACT_DIPLOMATIC_PRESENCE, A, {75, 6}, leader, 1,
         [&](Diplomacy& t) {
             EXPECT_EQ(t.Country(V).Bloc, 1);
             EXPECT_EQ(t.Messages(), std::vector<std::string>{joined});
         }},
        {"presence, second draw 7", ACT_DIPLOMATIC_PRESENCE, A, {75, 7}, leader, 1,
         [](Diplomacy& t) { EXPECT_EQ(t.Country(V).Bloc, 0); }},
        // Ties at victim ambition 6 and peace 1: chance 90 (below).
        {"ties, second draw 3", ACT_ECONOMIC_TIES, A, {50, 3},
         [&](Diplomacy& t) {
             leader(t);
             t.WithNumbers(V, [](TCountryNumbers& n) { n.Ambition = 6.0f; });
             t.WithCountry(V, [](TCountryRecord& c) { c.PeaceLevel = 1; });
         },
         1, [&](Diplomacy& t) { EXPECT_EQ(t.Country(V).Bloc, 1); }},
        {"ties, second draw 4", ACT_ECONOMIC_TIES, A, {50, 4},
         [&](Diplomacy& t) {
             leader(t);
             t.WithNumbers(V, [](TCountryNumbers& n) { n.Ambition = 6.0f; });
             t.WithCountry(V, [](TCountryRecord& c) { c.PeaceLevel = 1; });
         },
         1, [](Diplomacy& t) { EXPECT_EQ(t.Country(V).Bloc, 0); }},
        // Ideology standings two apart make the relation 3 (4 - 2 + 1, the
        // victim's ambition 6 keeps it below 4): chance 10 + 90 - 90 + 10 +
        // 0 = 20, raised to EIa + 10 = 40; accepted, but no bloc is offered
        // below relation 4, whatever the second draw.
        {"ties at relation 3, second draw 1", ACT_ECONOMIC_TIES, A, {39, 1},
         [&](Diplomacy& t) {
             leader(t);
             t.WithNumbers(V, [](TCountryNumbers& n) { n.Ambition = 6.0f; });
             const int16_t standing = t.Country(A).IdeologyStanding;
             t.WithCountry(V, [standing](TCountryRecord& c) {
                 c.PeaceLevel = 1;
                 c.IdeologyStanding = (int16_t)(standing + 2);
             });
         },
         1,
         [](Diplomacy& t) {
             EXPECT_EQ(t.Country(V).Bloc, 0);
             EXPECT_EQ(t.Messages(), std::vector<std::string>{"\"Country21 has announced an agreement to strengthen "
                                                              "economic ties with Country20." + NOTE});
         },
         V, 1, 3},
    };
    RunRows(*this, rows);
}

// Economic ties: ethic x 1.001 first; chance (7 - Ambv) x 10 + 5 x 30 - 90 +
// B5 + (peace - 1) x 10, at least EIa + 10, at most LERa x 100 (B5 20 for one
// bloc or none, -30 when the victim is in another). A success grows each
// economy below 3.5 % by 1.0005 + the other's economic influence / 10000.
TEST_F(DiplomacyRules, EconomicTies)
{
    auto open = [](Diplomacy& t) {
        t.WithCountry(A, [](TCountryRecord& c) { c.LER = 1.0; });
        t.WithNumbers(V, [](TCountryNumbers& n) { n.Ambition = 6.0f; });
        t.WithCountry(V, [](TCountryRecord& c) { c.PeaceLevel = 1; });
    };
    const std::vector<Row> rows = {
        // 10 + 150 - 90 + 20 + 0 = 90
        {"roll 89 of 90", ACT_ECONOMIC_TIES, A, {89}, open, 1,
         [](Diplomacy& t) {
             EXPECT_NEAR(t.Numbers(A).GNPGrowth, 0.02 * 1.0015, 1e-8); // the victim's influence 10
             EXPECT_NEAR(t.Country(A).GNP, 1001.5, 1e-6);
             EXPECT_NEAR(t.Numbers(V).GNPGrowth, 0.02 * 1.0035, 1e-8); // the actor's 30
             EXPECT_NEAR(t.Country(V).GNP, 1003.5, 1e-6);
             EXPECT_NEAR(t.Numbers(V).Ethic, 3.03, 1e-5);
             EXPECT_NEAR(t.Numbers(V).Ambition, 5.94, 1e-5);
             EXPECT_NEAR(t.Country(V).PeaceLevel, 1.01, 1e-9);
             EXPECT_NEAR(t.Country(A).PeaceLevel, 3.006, 1e-9);
             EXPECT_EQ(t.Messages(), std::vector<std::string>{"\"Country21 has announced an agreement to strengthen "
                                                              "economic ties with Country20." + NOTE});
         }},
        {"roll 90 of 90", ACT_ECONOMIC_TIES, A, {90}, open, 0,
         [](Diplomacy& t) {
             EXPECT_NEAR(t.Country(A).LER, 0.995, 1e-9);
             EXPECT_EQ(t.Numbers(V).Ambition, 6.0f);
             EXPECT_EQ(t.Messages(), std::vector<std::string>{"\"Country21 has rejected the proposal to strengthen "
                                                              "economic ties with Country20." + NOTE});
         }},
        // 10 + 150 - 90 - 30 + 0 = 40, below the floor 60 + 10.
        {"roll 69 of the floor 70", ACT_ECONOMIC_TIES, A, {69},
         [&](Diplomacy& t) {
             open(t);
             t.WithCountry(A, [](TCountryRecord& c) { c.EconomicInfluence = 60; });
             t.WithCountry(V, [](TCountryRecord& c) { c.Bloc = 2; });
         },
         1, nullptr},
        // Ambition 3: 40 + 150 - 90 + 20 + 20 = 140, held at 50.
        {"roll 50 of LER 0.5 x 100", ACT_ECONOMIC_TIES, A, {50}, nullptr, 0,
         [](Diplomacy& t) {
             EXPECT_NEAR(t.Numbers(V).Ambition, 3.003, 1e-6); // below 3.1: x 1.001
             EXPECT_NEAR(t.Country(A).LER, 0.4975, 1e-9);
         }},
    };
    RunRows(*this, rows);
}

// Condemnation: chance LERa x 100 + 70 - LERv x 100 = 70. A success costs
// the victim's LER d / 1000 with d = |30 - 10| = 20; a failure raises its
// ambition below 3.1 by 1 % and costs the actor the same. The U.S. pays -2
// when its relation is above 4, else (at popularity below 50) a hit of
// (Ambv - 2) x 0.5.
TEST_F(DiplomacyRules, Condemnation)
{
    const std::vector<Row> rows = {
        {"roll 69 of 70", ACT_CONDEMNATION, A, {69}, nullptr, 1,
         [](Diplomacy& t) {
             EXPECT_NEAR(t.Country(V).LER, 0.49, 1e-9);
             EXPECT_TRUE(t.Messages().empty()); // a statement, no message
         }},
        {"roll 70 of 70", ACT_CONDEMNATION, A, {70}, nullptr, 0,
         [](Diplomacy& t) {
             EXPECT_NEAR(t.Numbers(V).Ambition, 3.03, 1e-6);
             EXPECT_NEAR(t.Country(A).LER, 0.49, 1e-9);
         }},
        // -2 % of 50 is a whole point: queued.
        {"the U.S. at relation 5", ACT_CONDEMNATION, US_COUNTRY, {69},
         [](Diplomacy& t) { t.WithCountry(US_COUNTRY, [](TCountryRecord& c) { c.LER = 1.0; }); }, 1,
         [](Diplomacy&) {
             EXPECT_EQ(Hits(), (std::vector<std::pair<int16_t, int16_t>>{{-2, ACT_CONDEMNATION}}));
         }},
        // A neutral 'A' victim of ambition 5: relation 4, (5 - 2) x 0.5 = 1.5,
        // a hit of 1 (0.4 of a point at 40, taken at once).
        {"the U.S. at relation 4", ACT_CONDEMNATION, US_COUNTRY, {69},
         [](Diplomacy& t) {
             t.Ideology(V, 'A');
             t.WithNumbers(V, [](TCountryNumbers& n) { n.Ambition = 5.0f; });
             GameState.Popularity = 40.0f;
         },
         1, [](Diplomacy&) { EXPECT_NEAR(GameState.Popularity, 40.4f, 1e-5); }, V, 1, 4},
    };
    RunRows(*this, rows);
}

// Investment: refused at once when a foreign victim grows more than 1.34
// times faster than the actor (0.0268 for 0.02); else chance 80 x 1 x 0.25
// = 20 (no leverage counts as 1), at least EIa x 0.5 + 10, at most LERa x
// 100, met by a roll up to it.
TEST_F(DiplomacyRules, Investment)
{
    auto ei0 = [](Diplomacy& t) { t.WithCountry(A, [](TCountryRecord& c) { c.EconomicInfluence = 0; }); };
    const std::vector<Row> rows = {
        {"growth 0.027", ACT_INVESTMENT, A, {1},
         [](Diplomacy& t) { t.WithNumbers(V, [](TCountryNumbers& n) { n.GNPGrowth = 0.027f; }); }, 0,
         [](Diplomacy& t) {
             EXPECT_NEAR(t.Country(A).LER, 0.4975, 1e-9);
             EXPECT_EQ(t.Messages(), std::vector<std::string>{"\"Country21 feels that Country20 should focus on its "
                                                              "own economic growth.  They also called the work force "
                                                              "of Country20 `lazy.'" + NOTE});
         }},
        {"roll 20 of 20", ACT_INVESTMENT, A, {20}, ei0, 1,
         [](Diplomacy& t) {
             EXPECT_NEAR(t.Numbers(V).GNPGrowth, 0.0202, 1e-8);
             EXPECT_NEAR(t.Numbers(A).GNPGrowth, 0.02 * (1 + 1000.0 / 1010.0 / 100.0), 1e-8);
             EXPECT_NEAR(t.Country(V).PeaceLevel, 3.03, 1e-9);
             EXPECT_NEAR(t.Country(A).LER, 0.51, 1e-9);
             EXPECT_EQ(t.Messages(), std::vector<std::string>{"\"Country21 has increased their level of investment, "
                                                              "thanks to Country20." + NOTE});
         }},
        {"roll 21 of 20", ACT_INVESTMENT, A, {21}, ei0, 0,
         [](Diplomacy& t) {
             EXPECT_NEAR(t.Country(A).LER, 0.495, 1e-9);
             EXPECT_EQ(t.Messages(), std::vector<std::string>{"\"Country21 has ignored the request for increased "
                                                              "investment that Country20 made." + NOTE});
         }},
        // EIa 10: the floor 10 x 0.5 + 10 = 15 leaves the chance 20 standing.
        {"roll 20 of 20 above the floor 15", ACT_INVESTMENT, A, {20},
         [](Diplomacy& t) { t.WithCountry(A, [](TCountryRecord& c) { c.EconomicInfluence = 10; }); }, 1, nullptr},
        {"roll 25 of the floor 25", ACT_INVESTMENT, A, {25}, nullptr, 1, nullptr},
        {"roll 26 of the floor 25", ACT_INVESTMENT, A, {26}, nullptr, 0, nullptr},
        // The U.S. ('C') and a neutral 'A' victim: class 2, weight 20; a
        // success +1, a failure -1, each half a point at once.
        {"a U.S. success of class 2", ACT_INVESTMENT, US_COUNTRY, {25}, [](Diplomacy& t) { t.Ideology(V, 'A'); }, 1,
         [](Diplomacy&) { EXPECT_NEAR(GameState.Popularity, 50.5f, 1e-5); }, V, 1, 4},
        {"a U.S. failure of class 2", ACT_INVESTMENT, US_COUNTRY, {26}, [](Diplomacy& t) { t.Ideology(V, 'A'); }, 0,
         [](Diplomacy&) { EXPECT_NEAR(GameState.Popularity, 49.5f, 1e-5); }, V, 1, 4},
        // The U.S. asked says yes: its investment line grows by 1 %.
        {"the U.S. agrees", ACT_INVESTMENT, A, {100}, [](Diplomacy&) { EnactedBudget[LEVER_INVESTMENT] = 2.0e9; },
         1,
         [](Diplomacy& t) {
             EXPECT_NEAR(EnactedBudget[LEVER_INVESTMENT], 2.02e9, 1e-3);
             EXPECT_EQ(t.Messages(), std::vector<std::string>{"\"Country162 has increased their level of investment, "
                                                              "thanks to Country20." + NOTE});
         },
         US_COUNTRY, 0},
    };
    RunRows(*this, rows);
}

// The U.S. asked answers for the roll: "no" refuses whatever the draw.
TEST_F(DiplomacyRules, TheUSAnswerDecidesAnActionOnIt)
{
    const std::vector<Row> rows = {
        {"no at draw 1", ACT_CULTURAL_EXCHANGE, A, {1}, [](Diplomacy&) { VORTEX_ConfirmAnswer = 0; }, 0,
         [](Diplomacy& t) {
             EXPECT_EQ(t.Messages(), std::vector<std::string>{"\"The cultural exchange that Country20 suggested to "
                                                              "our nation has been rejected." + NOTE});
         },
         US_COUNTRY, 0},
    };
    RunRows(*this, rows);
}

// The U.S. condemning a country of relation above 4 loses its Secretary of
// State when trunc(LER x 100 + 20) is below a draw of 1..100: never at LER
// 0.8, at relation 4, or inside a traitor case; at LER 0 for most draws. At
// LER 0.75 (0.735 after a failed condemnation, which costs it 20 / 1000)
// only draws above 95 (93) remove him: 5 to 7 draws in 100, about 12 of 200
// seeds.
TEST_F(DiplomacyRules, ACondemnationCanCostTheSecretaryOfState)
{
    static int removed;
    SIM_Port.RemoveAdvisor = [](int16_t post, int16_t, int16_t reason, int16_t flags) {
        EXPECT_EQ(post, POST_STATE);
        EXPECT_EQ(reason, 2);
        EXPECT_EQ(flags, 5);
        ++removed;
    };
    struct Case {
        const char* what;
        double ler;
        char victimIdeology;
        int least, most;
        uint32_t seeds = 20;
    };
    const Case cases[] = {{"LER 0, relation 5", 0.0, 'C', 10, 20},
                          {"LER 0.8, relation 5", 0.8, 'C', 0, 0},
                          {"LER 0, relation 4", 0.0, 'A', 0, 0},
                          {"LER 0.75, relation 5", 0.75, 'C', 4, 24, 200}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        removed = 0;
        Ideology(V, c.victimIdeology);
        for (uint32_t seed = 1; seed <= c.seeds; ++seed) {
            WithCountry(US_COUNTRY, [&](TCountryRecord& r) { r.LER = c.ler; });
            Crt_Srand(seed);
            uint8_t who[3] = {255, 255, 255};
            ExecuteDiplomaticEvent((uint32_t)(GAME_EPOCH + GameState.GameSeconds), -1, GameState.NextEventId++, 1.0,
                                   who, -1, US_COUNTRY, V, ACT_CONDEMNATION, 0, 0, 0);
        }
        EXPECT_GE(removed, c.least);
        EXPECT_LE(removed, c.most);
    }
}

// The statements of condemnation: without a parent event four for relation
// 6 or 7, then four for each relation 1..5 (condemn1.txt); about a parent
// event the set of its code and the relation's class (condemn2.txt: code 12
// begins at line 42 with two lines a class, code 22 at line 81 with one in
// classes 0 and 1); nothing about an attack or a deployment.
TEST_F(DiplomacyRules, StatementsOfCondemnation)
{
    struct Case {
        const char* what;
        int16_t relation, parent;
        int first, count;
        uint8_t aboutParent;
    };
    const Case cases[] = {
        {"relation 7", 7, -1, 0, 4, 0},   {"relation 6", 6, -1, 0, 4, 0},   {"relation 5", 5, -1, 20, 4, 0},
        {"relation 1", 1, -1, 4, 4, 0},   {"code 12, relation 2", 2, 12, 46, 2, 1},
        {"code 12, relation 3", 3, 12, 44, 2, 1}, {"code 22, relation 4", 4, 22, 82, 1, 1},
        {"code 22, relation 5", 5, 22, 81, 1, 1}, {"code 21", 5, 21, 0, 0, 1}, {"code 25", 5, 25, 0, 0, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        for (uint32_t seed = 1; seed <= 6; ++seed) {
            SIM_Transcript.clear();
            Crt_Srand(seed);
            IssueCondemnation(A, V, c.relation, c.parent);
            std::vector<std::string> said;
            size_t at = 0;
            while ((at = SIM_Transcript.find("statement: ", at)) != std::string::npos) {
                const size_t end = SIM_Transcript.find('\n', at);
                said.push_back(SIM_Transcript.substr(at + 11, end - at - 11));
                at = end;
            }
            ASSERT_EQ(said.size(), c.count ? 1u : 0u);
            if (!c.count) continue;
            bool found = false;
            for (int i = c.first; i < c.first + c.count; ++i)
                found = found || said[0] == CondemnationStatement(V, c.aboutParent, (int16_t)i);
            EXPECT_TRUE(found) << said[0];
        }
    }
    // "#T" is the target's nationality adjective.
    const std::string s = CondemnationStatement(V, 0, 0);
    EXPECT_EQ(s.find('#'), std::string::npos);
    EXPECT_NE(s.find(CountryAdjective(V)), std::string::npos) << s;
}

// The leader of the victim's bloc answers an action on its behalf, but never
// the U.S.: the player's country takes no action it was not ordered to. The
// first seed under which leader 30 answers a condemnation of its member must
// leave no answer by the U.S. in its place.
TEST_F(DiplomacyRules, TheUSAsBlocLeaderNeverAnswersForAMember)
{
    auto answers = [this](int16_t leader, uint32_t seed) {
        PutBack();
        WithCountry(V, [](TCountryRecord& c) { c.Bloc = 1; });
        WithWorld([leader](TWorldRecord& w) { w.TeamLeaders[0] = leader; });
        Crt_Srand(seed);
        uint8_t who[3] = {255, 255, 255};
        ExecuteActionByCode((uint32_t)(GAME_EPOCH + GameState.GameSeconds), -1, GameState.NextEventId++, 1.0, who, -1,
                            A, V, ACT_CONDEMNATION, 0, 0, 0);
        int n = 0;
        for (int i = 0; i < QSTUFF_QueueCount; ++i)
            n += QSTUFF_Queue[i].EventType == ET_COUNTRY_ACTION && QSTUFF_Queue[i].ActingCountry == leader;
        return n;
    };
    uint32_t seed = 1;
    while (seed < 500 && answers(30, seed) == 0) ++seed;
    ASSERT_LT(seed, 500u);
    EXPECT_EQ(answers(US_COUNTRY, seed), 0);
}

// A foreign action that fails makes its victim answer only on a draw of
// 1..100 below 33. Victim ambition 1: chance 1 x -5 + 5 x 10 + 30 x 0.5 +
// (3 - 1) x 10 = 80, so a roll of 80 fails; the answer's level is
// trunc(4 x 0 + 1 / 4 - 3) = 0, where choice 0 of appact.fil's code 3 is a
// cultural exchange back, which the ambition draw (1 is not below 1) keeps.
TEST_F(DiplomacyRules, AFailedForeignActionIsAnsweredOnOneDrawInThree)
{
    struct Case {
        int16_t draw;
        size_t answers;
    } cases[] = {{32, 1}, {33, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.draw);
        PutBack();
        WithNumbers(V, [](TCountryNumbers& n) { n.Ambition = 1.0f; });
        ASSERT_EQ(RelationLevel(A, V), 5);
        Crt_Srand(SeedForDraws({{1, 100, 80}, {1, 100, c.draw}, {0, 4, 0}, {1, 2, 1}}));
        uint8_t who[3] = {255, 255, 255};
        EXPECT_EQ(ExecuteActionByCode((uint32_t)(GAME_EPOCH + GameState.GameSeconds), -1, GameState.NextEventId++, 1.0,
                                      who, -1, A, V, ACT_CULTURAL_EXCHANGE, 0, 0, 1),
                  0);
        std::vector<TQueueRec> answers = Queued(ET_COUNTRY_ACTION);
        ASSERT_EQ(answers.size(), c.answers);
        if (c.answers) {
            EXPECT_EQ(answers[0].eventcode, ACT_CULTURAL_EXCHANGE);
            EXPECT_EQ(answers[0].ActingCountry, V);
            EXPECT_EQ(answers[0].VictimCountry, A);
        }
    }
}

// A failed action of the U.S. is always answered: no draw of 1..100 stands
// between it and its victim's answer. Victim ambition 1: chance 80 (as for
// any actor at relation 5), the roll of 80 fails; level 0, where choice 2 of
// appact.fil's code 3 is an offer of economic ties back (code 5), kept by
// the ambition draw 1 (not below 1).
TEST_F(DiplomacyRules, AFailedUSActionIsAlwaysAnswered)
{
    WithNumbers(V, [](TCountryNumbers& n) { n.Ambition = 1.0f; });
    ASSERT_EQ(RelationLevel(US_COUNTRY, V), 5);
    Crt_Srand(SeedForDraws({{1, 100, 80}, {0, 4, 2}, {1, 2, 1}}));
    uint8_t who[3] = {255, 255, 255};
    EXPECT_EQ(ExecuteActionByCode((uint32_t)(GAME_EPOCH + GameState.GameSeconds), -1, GameState.NextEventId++, 1.0,
                                  who, -1, US_COUNTRY, V, ACT_CULTURAL_EXCHANGE, 0, 0, 1),
              0);
    std::vector<TQueueRec> answers = Queued(ET_COUNTRY_ACTION);
    ASSERT_EQ(answers.size(), 1u);
    EXPECT_EQ(answers[0].eventcode, ACT_ECONOMIC_TIES);
    EXPECT_EQ(answers[0].ActingCountry, V);
    EXPECT_EQ(answers[0].VictimCountry, US_COUNTRY);
}

// An action of a traitor case shows its film even when no report of it is
// asked; an unreported action of no case shows nothing. The film (or, with
// no film at hand, its fade out and back) redraws the screen.
TEST_F(DiplomacyRules, ATraitorsActionShowsItsFilmUnreported)
{
    struct Case {
        const char* what;
        int16_t code, caseId;
        bool shown;
    };
    const Case cases[] = {{"human rights in a case", ACT_HUMAN_RIGHTS, 4, true},
                          {"human rights in no case", ACT_HUMAN_RIGHTS, -1, false},
                          {"espionage in a case", ACT_ESPIONAGE, 4, true},
                          {"espionage in no case", ACT_ESPIONAGE, -1, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        PutBack();
        GameState.AnimationsOn = 1;
        Crt_Srand(1);
        const uint32_t before = Headless_PresentCount();
        uint8_t who[3] = {255, 255, 255};
        ExecuteActionByCode((uint32_t)(GAME_EPOCH + GameState.GameSeconds), -1, GameState.NextEventId++, 1.0, who,
                            c.caseId, US_COUNTRY, V, c.code, 15, 0, 0);
        GameState.AnimationsOn = 0;
        EXPECT_EQ(Headless_PresentCount() > before, c.shown);
    }
}
