// The economic actions (codes 8..13), worked by hand on the small action
// world: trade measures with their economies, LERs, reciprocity and hits,
// arms to rebels with its chance, crisis options and exposure, espionage
// with its texts and exposure, and the resignations a trade block costs.
// The U.S. holds major power slot 0, country 101 slot 1.
#include "action_world.h"

#include "shell/vrellstate.h"

namespace {
using H = std::vector<std::pair<int16_t, int16_t>>;
constexpr int16_t A = ActionCaseWorld::A, V = ActionCaseWorld::V, P1 = 101;
const std::string& NOTE = ActionCaseWorld::NOTE;

// A country's trade status with a major power, and its espionage by one,
// through the power's slot as it stands (an action's ranking may move it).
uint8_t StatusWith(ActionCaseWorld& t, int c, int16_t power) { return t.More(c).TradeStatus[MajorPowerSlot(power)]; }
int16_t SpentBy(ActionCaseWorld& t, int c, int16_t power) { return t.Assets(c).EspionageSpent[MajorPowerSlot(power)]; }

// Country 101 among the strongest, so that the ranking after an action
// keeps it a major power.
void Strong101(ActionCaseWorld& t)
{
    t.WithCountry(P1, [](TCountryRecord& c) {
        c.MilitaryStrength = 1e5;
        c.TotalInfluence = c.MilitaryInfluence = c.EconomicInfluence = 20;
    });
}

void Status(ActionCaseWorld& t, int c, int slot, uint8_t s)
{
    TCountryMoreNums m = t.More(c);
    m.TradeStatus[slot] = s;
    t.SetMore(c, m);
}
} // namespace

using EconomyRules = ActionCaseWorld;

// A trade measure sets the victim's status for the actor's slot (4, 3, 2, 1
// for codes 8..11); a change d multiplies each economy by 1 + d x the
// other's economic influence / 300 x (its strategic base 1 x 0.5 + 1), and
// each growth below 3.5 % the same. The LERs move by the other's total
// influence / 300 at relations up to 2 (a worsening raises the actor's and
// lowers the victim's) and above 4 (both with the change); not at 3 or 4.
TEST_F(EconomyRules, TradeMeasures)
{
    auto regulated = [](ActionCaseWorld& t) { Status(t, V, 0, 3); };
    const std::vector<TActionCase> cases = {
        // d = +1: 1 + 10 / 300 x 1.5 = 1.05 for the U.S., 1 + 30 / 300 x 1.5
        // = 1.15 for the victim; relation 5: LERs x (1 + 10 / 300) and
        // x (1 + 30 / 300); class 5 improvement +2, a whole point of 50.
        {"most-favoured from regulated", ACT_MOST_FAVORED_NATION, US_COUNTRY, {50}, regulated, 1,
         [](ActionCaseWorld& t) {
             EXPECT_NEAR(t.Country(US_COUNTRY).GNP, 1050.0, 1e-6);
             EXPECT_NEAR(t.Numbers(US_COUNTRY).GNPGrowth, 0.021, 1e-8);
             EXPECT_NEAR(t.Country(V).GNP, 1150.0, 1e-6);
             EXPECT_NEAR(t.Numbers(V).GNPGrowth, 0.023, 1e-8);
             EXPECT_NEAR(t.Country(US_COUNTRY).LER, 0.5 * (1 + 10 / 300.0), 1e-9);
             EXPECT_NEAR(t.Country(V).LER, 0.55, 1e-9);
             EXPECT_EQ(StatusWith(t, V, US_COUNTRY), 4);
             EXPECT_EQ(ActionCaseWorld::Hits(), (H{{2, ACT_MOST_FAVORED_NATION}}));
             EXPECT_EQ(t.Messages(), std::vector<std::string>{"\"Our nation has granted Most-Favored Nation status to "
                                                              "Country21." + NOTE});
         }},
        // The same change on economies already growing by 3.5 %: the GNPs
        // grow (x 1.05 and x 1.15) but neither growth, which is not below 3.5 %.
        {"most-favoured at growth 3.5 %", ACT_MOST_FAVORED_NATION, US_COUNTRY, {50},
         [&](ActionCaseWorld& t) {
             regulated(t);
             for (int c : {(int)US_COUNTRY, (int)V}) t.WithNumbers(c, [](TCountryNumbers& n) { n.GNPGrowth = 0.035f; });
         },
         1,
         [](ActionCaseWorld& t) {
             EXPECT_NEAR(t.Country(US_COUNTRY).GNP, 1050.0, 1e-6);
             EXPECT_NEAR(t.Country(V).GNP, 1150.0, 1e-6);
             EXPECT_EQ(t.Numbers(US_COUNTRY).GNPGrowth, 0.035f);
             EXPECT_EQ(t.Numbers(V).GNPGrowth, 0.035f);
         }},
        // d = 1 - 3 = -2 at relation 4 ('A' is neutral to 'C'): x 0.9 and
        // x 0.7, no LER moves; the block's first draw (1 of 1..4) x 0.8 on
        // the victim's ambition; class 2 worsening +2.
        {"block from regulated, first draw 1", ACT_BLOCK_TRADE, US_COUNTRY, {1},
         [&](ActionCaseWorld& t) {
             regulated(t);
             t.Ideology(V, 'A');
         },
         1,
         [](ActionCaseWorld& t) {
             EXPECT_NEAR(t.Country(US_COUNTRY).GNP, 900.0, 1e-6);
             EXPECT_NEAR(t.Numbers(US_COUNTRY).GNPGrowth, 0.018, 1e-8);
             EXPECT_NEAR(t.Country(V).GNP, 700.0, 1e-6);
             EXPECT_NEAR(t.Numbers(V).GNPGrowth, 0.014, 1e-8);
             EXPECT_EQ(t.Country(US_COUNTRY).LER, 0.5);
             EXPECT_EQ(t.Country(V).LER, 0.5);
             EXPECT_NEAR(t.Numbers(V).Ambition, 2.4, 1e-6);
             EXPECT_EQ(StatusWith(t, V, US_COUNTRY), 1);
             EXPECT_EQ(ActionCaseWorld::Hits(), (H{{2, ACT_BLOCK_TRADE}}));
             EXPECT_EQ(t.Messages(), std::vector<std::string>{"\"Our nation has blocked trade with Country21." + NOTE});
         },
         V, 1, 4},
        // A first draw of 50 is 2 of 1..4: the victim's ambition x 1.05.
        {"block, first draw 2", ACT_BLOCK_TRADE, US_COUNTRY, {50},
         [&](ActionCaseWorld& t) {
             regulated(t);
             t.Ideology(V, 'A');
         },
         1, [](ActionCaseWorld& t) { EXPECT_NEAR(t.Numbers(V).Ambition, 3.15, 1e-6); }, V, 1, 4},
        // The draw of 1..4 is 1 only in the generator's first quarter (below
        // 8192); 26 of 1..100 starts at 25 x 328 = 8200, past it: 2 of 1..4,
        // and the ambition grows.
        {"block, first draw 26", ACT_BLOCK_TRADE, US_COUNTRY, {26},
         [&](ActionCaseWorld& t) {
             regulated(t);
             t.Ideology(V, 'A');
         },
         1, [](ActionCaseWorld& t) { EXPECT_NEAR(t.Numbers(V).Ambition, 3.15, 1e-6); }, V, 1, 4},
        // A victim of strategic base 2 weighs double in the U.S.'s factor:
        // 1 + 10 / 300 x (2 x 0.5 + 1) = 1 + 20 / 300; the victim's factor
        // takes the U.S.'s base 1: 1.15 as before.
        {"most-favoured to a victim of strategic base 2", ACT_MOST_FAVORED_NATION, US_COUNTRY, {50},
         [&](ActionCaseWorld& t) {
             regulated(t);
             t.WithCountry(V, [](TCountryRecord& c) { c.StrategicBase = 2; });
         },
         1,
         [](ActionCaseWorld& t) {
             EXPECT_NEAR(t.Country(US_COUNTRY).GNP, 1000.0 * (1 + 20 / 300.0), 1e-6);
             EXPECT_NEAR(t.Country(V).GNP, 1150.0, 1e-6);
         }},
        // Relation 3 (hostile 'B'): no LER moves; class 1 worsening +3.
        {"restrict at relation 3", ACT_RESTRICT_TRADE, US_COUNTRY, {50},
         [&](ActionCaseWorld& t) {
             regulated(t);
             t.Ideology(V, 'B');
         },
         1,
         [](ActionCaseWorld& t) {
             EXPECT_EQ(t.Country(US_COUNTRY).LER, 0.5);
             EXPECT_EQ(t.Country(V).LER, 0.5);
             EXPECT_EQ(ActionCaseWorld::Hits(), (H{{3, ACT_RESTRICT_TRADE}}));
         },
         V, 1, 3},
        // Relation 2 (hostile, ideology standing two apart): a worsening
        // raises the U.S.'s LER by 10 / 300 and lowers the victim's by 30 / 300.
        {"restrict at relation 2", ACT_RESTRICT_TRADE, US_COUNTRY, {50},
         [&](ActionCaseWorld& t) {
             regulated(t);
             t.Ideology(V, 'B');
             t.WithCountry(V, [](TCountryRecord& c) { c.IdeologyStanding = 2; });
         },
         1,
         [](ActionCaseWorld& t) {
             EXPECT_NEAR(t.Country(US_COUNTRY).LER, 0.5 * (1 + 10 / 300.0), 1e-9);
             EXPECT_NEAR(t.Country(V).LER, 0.45, 1e-9);
         },
         V, 1, 2},
        // Relation 5 worsening: both lose.
        {"restrict at relation 5", ACT_RESTRICT_TRADE, US_COUNTRY, {50}, regulated, 1,
         [](ActionCaseWorld& t) {
             EXPECT_NEAR(t.Country(US_COUNTRY).LER, 0.5 * (1 - 10 / 300.0), 1e-9);
             EXPECT_NEAR(t.Country(V).LER, 0.45, 1e-9);
             EXPECT_EQ(ActionCaseWorld::Hits(), (H{{-6, ACT_RESTRICT_TRADE}})); // class 5 worsening
         }},
        {"most-favoured again", ACT_MOST_FAVORED_NATION, US_COUNTRY, {50}, [](ActionCaseWorld& t) { Status(t, V, 0, 4); },
         1,
         [](ActionCaseWorld& t) {
             EXPECT_EQ(t.Country(V).GNP, 1000.0);
             EXPECT_TRUE(ActionCaseWorld::Hits().empty());
             EXPECT_EQ(t.Messages(), std::vector<std::string>{"\"Country21 has expressed confusion regarding their "
                                                              "supposedly `new' trade status with you, since it did "
                                                              "not change." + NOTE});
         }},
    };
    RunActionCases(*this, cases);
}

// The U.S.'s hit of the classes the cases above leave out: an improvement
// (most-favoured from regulated) of class 1: -3, 4: +1, 2: -2, and a
// worsening (restricted from regulated) of class 4: -3. One point at
// popularity 50 is half a point, taken at once; more is queued.
TEST_F(EconomyRules, TheHitOfATradeMeasureByClass)
{
    auto with = [](char us, char victim) {
        return [=](ActionCaseWorld& t) {
            Status(t, V, 0, 3);
            t.Ideology(US_COUNTRY, us);
            t.Ideology(V, victim);
        };
    };
    const std::vector<TActionCase> cases = {
        {"improvement, class 1", ACT_MOST_FAVORED_NATION, US_COUNTRY, {50}, with('C', 'B'), 1,
         [](ActionCaseWorld&) { EXPECT_EQ(ActionCaseWorld::Hits(), (H{{-3, ACT_MOST_FAVORED_NATION}})); }, V, 1, 3},
        {"improvement, class 4", ACT_MOST_FAVORED_NATION, US_COUNTRY, {50}, with('G', 'A'), 1,
         [](ActionCaseWorld&) {
             EXPECT_TRUE(ActionCaseWorld::Hits().empty());
             EXPECT_NEAR(GameState.Popularity, 50.5f, 1e-5);
         },
         V, 1, 4},
        {"improvement, class 2", ACT_MOST_FAVORED_NATION, US_COUNTRY, {50}, with('C', 'A'), 1,
         [](ActionCaseWorld&) { EXPECT_EQ(ActionCaseWorld::Hits(), (H{{-2, ACT_MOST_FAVORED_NATION}})); }, V, 1, 4},
        {"worsening, class 4", ACT_RESTRICT_TRADE, US_COUNTRY, {50}, with('G', 'A'), 1,
         [](ActionCaseWorld&) { EXPECT_EQ(ActionCaseWorld::Hits(), (H{{-3, ACT_RESTRICT_TRADE}})); }, V, 1, 4},
    };
    RunActionCases(*this, cases);
}

// A major power as victim answers in kind: a worsening lowers the actor's
// status for the victim's slot by one step (not below 1), an improvement
// sets it to the new status. As victim of another power the U.S. takes the
// hit of its class (5: worsening -6, three points of 50, queued) and map
// sound 0.
TEST_F(EconomyRules, AMajorPowerAnswersInKind)
{
    static std::vector<int16_t> sounds;
    auto mine = [](uint8_t usFor101, uint8_t power101ForUs) {
        return [=](ActionCaseWorld& t) {
            Strong101(t);
            Status(t, US_COUNTRY, 1, usFor101);
            Status(t, P1, 0, power101ForUs);
        };
    };
    const std::vector<TActionCase> cases = {
        {"restrict 101 from regulated", ACT_RESTRICT_TRADE, US_COUNTRY, {50}, mine(3, 3), 1,
         [](ActionCaseWorld& t) {
             EXPECT_EQ(StatusWith(t, US_COUNTRY, P1), 2);
             EXPECT_EQ(StatusWith(t, P1, US_COUNTRY), 2);
         },
         P1, 1, 5},
        {"restrict 101 whose block stands", ACT_RESTRICT_TRADE, US_COUNTRY, {50}, mine(1, 3), 1,
         [](ActionCaseWorld& t) { EXPECT_EQ(StatusWith(t, US_COUNTRY, P1), 1); }, P1, 1, 5},
        // Restricted already, the U.S.'s trade is blocked by the answer.
        {"restrict 101 whose restriction stands", ACT_RESTRICT_TRADE, US_COUNTRY, {50}, mine(2, 3), 1,
         [](ActionCaseWorld& t) { EXPECT_EQ(StatusWith(t, US_COUNTRY, P1), 1); }, P1, 1, 5},
        {"most-favoured to 101", ACT_MOST_FAVORED_NATION, US_COUNTRY, {50}, mine(1, 3), 1,
         [](ActionCaseWorld& t) {
             EXPECT_EQ(StatusWith(t, US_COUNTRY, P1), 4);
             EXPECT_EQ(StatusWith(t, P1, US_COUNTRY), 4);
         },
         P1, 1, 5},
        {"101 blocks the U.S.", ACT_BLOCK_TRADE, P1, {50},
         [](ActionCaseWorld& t) {
             Strong101(t);
             Status(t, US_COUNTRY, 1, 3);
             sounds.clear();
             SIM_Port.PlayMapSound = [](int16_t s) { sounds.push_back(s); };
         },
         1,
         [](ActionCaseWorld& t) {
             EXPECT_EQ(StatusWith(t, US_COUNTRY, P1), 1);
             EXPECT_EQ(ActionCaseWorld::Hits(), (H{{-6, ACT_BLOCK_TRADE}}));
             EXPECT_EQ(sounds, std::vector<int16_t>{0});
             EXPECT_EQ(t.Messages(), std::vector<std::string>{"\"Country101 has blocked trade with our country." +
                                                              NOTE});
         },
         US_COUNTRY, 0, 5},
    };
    RunActionCases(*this, cases);
}

// Arms to rebels: chance MIa / MIv x outcry x (1 - LERv) / police / peace,
// at least MIa - MIv x 0.5 x Ethica and outcry / 10 - 2, at most LERa x 100,
// met by a roll up to it; here 30 / 10 x 20 x 0.5 / 2 / 3 = 5, raised to
// 30 - 10 x 0.5 x 3 = 15. With q = 7 - world peace 3 = 4: a success raises
// the victim's outcry by q % and costs its LER q %, the actor gains q / 2 %
// of LER (not inside a traitor case); a failure moves the LERs by q / 3 % the other way; the actor's
// ethic loses 5 % either way.
TEST_F(EconomyRules, ArmsToRebels)
{
    auto smallArmyOutcry40 = [](ActionCaseWorld& t) {
        t.WithNumbers(V, [](TCountryNumbers& n) {
            n.Manpower = 5000;
            n.SocialOutcry = 40;
        });
    };
    const std::vector<TActionCase> cases = {
        {"roll 15 of 15", ACT_ARMS_TO_REBELS, A, {15}, nullptr, 1,
         [](ActionCaseWorld& t) {
             EXPECT_NEAR(t.Numbers(V).SocialOutcry, 20.8, 1e-9);
             EXPECT_NEAR(t.Country(V).LER, 0.48, 1e-9);
             EXPECT_NEAR(t.Country(A).LER, 0.51, 1e-9);
             EXPECT_NEAR(t.Numbers(A).Ethic, 2.85, 1e-6);
             EXPECT_EQ(t.Messages(), std::vector<std::string>{"\"Country20 sold a large number of weapons to rebel "
                                                              "forces in Country21." + NOTE});
         }},
        {"roll 16 of 15", ACT_ARMS_TO_REBELS, A, {16}, nullptr, 0,
         [](ActionCaseWorld& t) {
             EXPECT_NEAR(t.Country(V).LER, 0.5 * (1 + 4 / 300.0), 1e-9);
             EXPECT_NEAR(t.Country(A).LER, 0.5 * (1 - 4 / 300.0), 1e-9);
             EXPECT_NEAR(t.Numbers(A).Ethic, 2.85, 1e-6);
             EXPECT_EQ(t.Messages(), std::vector<std::string>{"\"Country20 failed in an attempt to sell weapons to "
                                                              "rebels in Country21." + NOTE});
         }},
        // Actor ethic 2: 30 - 10 x 0.5 x 2 = 20.
        {"roll 18 of 20 at actor ethic 2", ACT_ARMS_TO_REBELS, A, {18},
         [](ActionCaseWorld& t) { t.WithNumbers(A, [](TCountryNumbers& n) { n.Ethic = 2.0f; }); }, 1, nullptr},
        // Army 5000 (influence 0.5, counted as 1): 30 / 1 x 20 x 0.5 / 2 / 3
        // = 50, the cap LERa x 100.
        {"roll 40 of 50 against a small army", ACT_ARMS_TO_REBELS, A, {40},
         [](ActionCaseWorld& t) { t.WithNumbers(V, [](TCountryNumbers& n) { n.Manpower = 5000; }); }, 1, nullptr},
        // Outcry 40 as well: 30 / 1 x 40 x 0.5 / 2 / 3 = 100, held at 50.
        {"roll 50 of 100 held at 50", ACT_ARMS_TO_REBELS, A, {50}, smallArmyOutcry40, 1, nullptr},
        {"roll 51 of 100 held at 50", ACT_ARMS_TO_REBELS, A, {51}, smallArmyOutcry40, 0, nullptr},
        // Outcry 60, LERv 0.2, police 1, peace 2, LERa 0.9:
        // 3 x 60 x 0.8 / 1 / 2 = 72.
        {"roll 72 of 72", ACT_ARMS_TO_REBELS, A, {72},
         [](ActionCaseWorld& t) {
             t.WithNumbers(V, [](TCountryNumbers& n) {
                 n.SocialOutcry = 60;
                 n.PoliceLevel = 1;
             });
             t.WithCountry(V, [](TCountryRecord& c) {
                 c.LER = 0.2;
                 c.PeaceLevel = 2;
             });
             t.WithCountry(A, [](TCountryRecord& c) { c.LER = 0.9; });
         },
         1, nullptr},
        {"roll 73 of 72", ACT_ARMS_TO_REBELS, A, {73},
         [](ActionCaseWorld& t) {
             t.WithNumbers(V, [](TCountryNumbers& n) {
                 n.SocialOutcry = 60;
                 n.PoliceLevel = 1;
             });
             t.WithCountry(V, [](TCountryRecord& c) {
                 c.LER = 0.2;
                 c.PeaceLevel = 2;
             });
             t.WithCountry(A, [](TCountryRecord& c) { c.LER = 0.9; });
         },
         0, nullptr},
        // A sale inside a traitor case leaves the actor's LER where it was;
        // the exposure draw 1 is not above 50.
        {"roll 15 of 15 inside a traitor case", ACT_ARMS_TO_REBELS, US_COUNTRY, {15, 1}, nullptr, 1,
         [](ActionCaseWorld& t) {
             EXPECT_NEAR(t.Country(V).LER, 0.48, 1e-9);
             EXPECT_NEAR(t.Country(US_COUNTRY).LER, 0.5, 1e-9);
             EXPECT_TRUE(ActionCaseWorld::Hits().empty());
         },
         V, 1, 5, 0, 0, 4},
        // An actor of military influence 5 and an outcry of 100:
        // 5 / 10 x 100 x 0.5 / 2 / 3 = 4.2, 5 - 15 = -10, 100 / 10 - 2 = 8.
        {"roll 9 of 8", ACT_ARMS_TO_REBELS, A, {9},
         [](ActionCaseWorld& t) {
             t.WithCountry(A, [](TCountryRecord& c) { c.MilitaryInfluence = 5; });
             t.WithNumbers(V, [](TCountryNumbers& n) { n.SocialOutcry = 100; });
         },
         0, nullptr},
    };
    RunActionCases(*this, cases);
}

// The crisis options weaken the chance (72 as above): for the U.S. bit 8 by
// 0.1 (64.8) and bit 16 by 0.2 (57.6); for others bits 2 and 1 by 0.1 each.
TEST_F(EconomyRules, CrisisOptionsWeakenAnArmsSale)
{
    auto open = [](int16_t actor) {
        return [=](ActionCaseWorld& t) {
            t.WithNumbers(V, [](TCountryNumbers& n) {
                n.SocialOutcry = 60;
                n.PoliceLevel = 1;
            });
            t.WithCountry(V, [](TCountryRecord& c) {
                c.LER = 0.2;
                c.PeaceLevel = 2;
            });
            t.WithCountry(actor, [](TCountryRecord& c) { c.LER = 0.9; });
        };
    };
    auto crisis = [&](const char* what, int16_t actor, uint16_t bits, int16_t roll, int16_t result) {
        TActionCase c{what, ACT_ARMS_TO_REBELS, actor, {roll, 100}, open(actor), result, nullptr};
        c.crisis = bits;
        return c;
    };
    const std::vector<TActionCase> cases = {
        crisis("U.S., bit 8, roll 64 of 64.8", US_COUNTRY, 8, 64, 1),
        crisis("U.S., bit 8, roll 65 of 64.8", US_COUNTRY, 8, 65, 0),
        crisis("U.S., bit 16, roll 57 of 57.6", US_COUNTRY, 16, 57, 1),
        crisis("U.S., bit 16, roll 58 of 57.6", US_COUNTRY, 16, 58, 0),
        crisis("20, bit 2, roll 65 of 64.8", A, 2, 65, 0),
        crisis("20, bits 1 and 2, roll 57 of 57.6", A, 3, 57, 1),
        crisis("20, bits 1 and 2, roll 58 of 57.6", A, 3, 58, 0),
    };
    RunActionCases(*this, cases);
}

// Bit 4 risks a president scandal: a first draw up to 20 - (the President's
// power - the traitor's, both 0 here) queues one by the traitor advisor,
// kind 0, severity 10, in one or two days (the next draw); the roll of 50
// then misses the chance 15.
TEST_F(EconomyRules, APressLeakMayBringAScandal)
{
    const int8_t cab = VRELL_State.CabPos;
    VRELL_State.CabPos = 3;
    const std::vector<TActionCase> cases = {
        {"draw 20", ACT_ARMS_TO_REBELS, US_COUNTRY, {20, 50, 50}, nullptr, 0,
         [](ActionCaseWorld&) {
             int scandals = 0;
             const uint32_t now = (uint32_t)(GAME_EPOCH + GameState.GameSeconds);
             for (int i = 0; i < QSTUFF_QueueCount; ++i) {
                 const TQueueRec& q = QSTUFF_Queue[i];
                 if (q.EventType != ET_SCANDAL) continue;
                 ++scandals;
                 EXPECT_EQ(q.eventcode, 0);
                 EXPECT_EQ(q.ActingCountry, ADV_Cabinet[3]->ID);
                 EXPECT_EQ(q.VictimCountry, 0);
                 EXPECT_EQ(q.HoldAmount, 10);
                 EXPECT_GE(q.timevalue, now + 86400u);
                 EXPECT_LE(q.timevalue, now + 2u * 86400u);
             }
             EXPECT_EQ(scandals, 1);
         },
         V, 1, 5, 4},
        {"draw 21", ACT_ARMS_TO_REBELS, US_COUNTRY, {21, 50}, nullptr, 0,
         [](ActionCaseWorld&) {
             for (int i = 0; i < QSTUFF_QueueCount; ++i) EXPECT_NE(QSTUFF_Queue[i].EventType, ET_SCANDAL);
         },
         V, 1, 5, 4},
    };
    RunActionCases(*this, cases);
    VRELL_State.CabPos = cab;
}

// A U.S. arms sale is exposed when a draw after the roll exceeds LER x 100
// + 25, at most 90: 75 at LER 0.5. The hit by class: 1: 2 - TIv x 3;
// 4: TIv x -5; 5: (TIv + 1) x -10; 2: Ambv - TIv x 3, times 0.9 for bit 2;
// a victim in a bloc the U.S. leads leaves it.
TEST_F(EconomyRules, AnArmsSaleExposed)
{
    const std::string exposed = "\"The CIA sold a large number of weapons to rebel forces in Country21.  The U.S. "
                                "press has reported your involvement in this affair." + NOTE;
    const std::vector<TActionCase> cases = {
        // (10 + 1) x -10 = -110, held at -100 by the queue.
        {"draw 76 of 75, class 5", ACT_ARMS_TO_REBELS, US_COUNTRY, {15, 76}, nullptr, 1,
         [&](ActionCaseWorld& t) {
             EXPECT_EQ(ActionCaseWorld::Hits(), (H{{-100, ACT_ARMS_TO_REBELS}}));
             EXPECT_EQ(t.Messages(), std::vector<std::string>{exposed});
         }},
        {"draw 75 of 75", ACT_ARMS_TO_REBELS, US_COUNTRY, {15, 75}, nullptr, 1,
         [](ActionCaseWorld&) { EXPECT_TRUE(ActionCaseWorld::Hits().empty()); }},
        // LER 0.9: 115 held at 90.
        {"draw 91 of 90", ACT_ARMS_TO_REBELS, US_COUNTRY, {15, 91},
         [](ActionCaseWorld& t) { t.WithCountry(US_COUNTRY, [](TCountryRecord& c) { c.LER = 0.9; }); }, 1,
         [](ActionCaseWorld&) { EXPECT_EQ(ActionCaseWorld::Hits().size(), 1u); }},
        // Crisis option 4 takes a tenth off as well: -110 x 0.9 = -99 (its
        // scandal draw of 50 comes first and misses 20).
        {"draw 76 of 75, class 5, option 4", ACT_ARMS_TO_REBELS, US_COUNTRY, {50, 15, 76}, nullptr, 1,
         [](ActionCaseWorld&) { EXPECT_EQ(ActionCaseWorld::Hits(), (H{{-99, ACT_ARMS_TO_REBELS}})); }, V, 1, 5, 4},
        // Class 2 ('A'): 3 - 30 = -27.
        {"class 2", ACT_ARMS_TO_REBELS, US_COUNTRY, {15, 76}, [](ActionCaseWorld& t) { t.Ideology(V, 'A'); }, 1,
         [](ActionCaseWorld&) { EXPECT_EQ(ActionCaseWorld::Hits(), (H{{-27, ACT_ARMS_TO_REBELS}})); }, V, 1, 4},
        // With bit 2: -27 x 0.9 = -24.3.
        {"class 2, bit 2", ACT_ARMS_TO_REBELS, US_COUNTRY, {15, 76}, [](ActionCaseWorld& t) { t.Ideology(V, 'A'); }, 1,
         [](ActionCaseWorld&) { EXPECT_EQ(ActionCaseWorld::Hits(), (H{{-24, ACT_ARMS_TO_REBELS}})); }, V, 1, 4, 2},
        // Class 1 ('B'): 2 - 30 = -28.
        {"class 1", ACT_ARMS_TO_REBELS, US_COUNTRY, {15, 76}, [](ActionCaseWorld& t) { t.Ideology(V, 'B'); }, 1,
         [](ActionCaseWorld&) { EXPECT_EQ(ActionCaseWorld::Hits(), (H{{-28, ACT_ARMS_TO_REBELS}})); }, V, 1, 3},
        // Class 4 (a 'G' U.S. and an 'A' victim): 10 x -5 = -50.
        {"class 4", ACT_ARMS_TO_REBELS, US_COUNTRY, {15, 76},
         [](ActionCaseWorld& t) {
             t.Ideology(US_COUNTRY, 'G');
             t.Ideology(V, 'A');
         },
         1, [](ActionCaseWorld&) { EXPECT_EQ(ActionCaseWorld::Hits(), (H{{-50, ACT_ARMS_TO_REBELS}})); }, V, 1, 4},
        {"a victim in the U.S.'s bloc", ACT_ARMS_TO_REBELS, US_COUNTRY, {15, 76},
         [](ActionCaseWorld& t) {
             t.WithCountry(V, [](TCountryRecord& c) { c.Bloc = 3; });
             t.WithWorld([](TWorldRecord& w) { w.TeamLeaders[2] = US_COUNTRY; });
         },
         1, [](ActionCaseWorld& t) { EXPECT_EQ(t.Country(V).Bloc, 0); }},
    };
    RunActionCases(*this, cases);
}

// Espionage sets the spending of the actor's slot to the order's amount and
// tells the change in millions; the history's damage is the new amount.
// A U.S. order is exposed as an arms sale is (the exposure draw is the
// first here); its hit by class: 1: trunc(Ambv - 1); 4: -1;
// 5: trunc(Ambv - 5); 2: trunc(Ambv - 2).
TEST_F(EconomyRules, Espionage)
{
    auto spent = [](int16_t slot, int16_t s) {
        return [=](ActionCaseWorld& t) {
            TCountryAssets a = t.Assets(V);
            a.EspionageSpent[slot] = s;
            t.SetAssets(V, a);
        };
    };
    auto order = [](const char* what, int16_t actor, int16_t draw, std::function<void(ActionCaseWorld&)> setup,
                    std::function<void(ActionCaseWorld&)> check, int16_t hold, int16_t relation = 5) {
        TActionCase c{what, ACT_ESPIONAGE, actor, {draw}, std::move(setup), 1, std::move(check)};
        c.hold = hold;
        c.relation = relation;
        return c;
    };
    const std::vector<TActionCase> cases = {
        order("up from 10 to 15", US_COUNTRY, 50, spent(0, 10),
              [](ActionCaseWorld& t) {
                  EXPECT_EQ(SpentBy(t, V, US_COUNTRY), 15);
                  THistoryRec h;
                  ASSERT_TRUE(ReadHistory(&h, GameState.NextEventId - 1));
                  EXPECT_EQ(h.Damage, 15);
                  EXPECT_EQ(t.Messages(), std::vector<std::string>{"\"We have increased our intelligence budget in "
                                                                   "Country21 by $5,000K.\""});
              },
              15),
        order("left at 10", US_COUNTRY, 50, spent(0, 10),
              [](ActionCaseWorld& t) {
                  EXPECT_EQ(t.Messages(), std::vector<std::string>{"\"We have decreased our intelligence budget in "
                                                                   "Country21 by $0.\""});
              },
              10),
        order("101 down from 10 to 5", P1, 50,
              [&](ActionCaseWorld& t) {
                  Strong101(t);
                  spent(1, 10)(t);
              },
              [](ActionCaseWorld& t) {
                  EXPECT_EQ(SpentBy(t, V, P1), 5);
                  EXPECT_EQ(t.Messages(), std::vector<std::string>{"\"Country101 has decreased their intelligence "
                                                                   "budget in Country21 by $-5,000K.\""});
              },
              5),
        // Class 5: trunc(3 - 5) = -2, a whole point of 50: queued.
        order("exposed, class 5", US_COUNTRY, 76, spent(0, 10),
              [](ActionCaseWorld& t) {
                  EXPECT_EQ(ActionCaseWorld::Hits(), (H{{-2, ACT_ESPIONAGE}}));
                  EXPECT_EQ(t.Messages(), std::vector<std::string>{"\"We have increased our intelligence budget in "
                                                                   "Country21 by $5,000K.  The media have discovered "
                                                                   "the changes.\""});
              },
              15),
        order("not exposed at 75", US_COUNTRY, 75, spent(0, 10),
              [](ActionCaseWorld&) { EXPECT_TRUE(ActionCaseWorld::Hits().empty()); }, 15),
        // Class 2: trunc(3 - 2) = 1, half a point at once.
        order("exposed, class 2", US_COUNTRY, 76,
              [&](ActionCaseWorld& t) {
                  spent(0, 10)(t);
                  t.Ideology(V, 'A');
              },
              [](ActionCaseWorld&) { EXPECT_NEAR(GameState.Popularity, 50.5f, 1e-5); }, 15, 4),
        // Class 1: trunc(3 - 1) = 2, a whole point: queued.
        order("exposed, class 1", US_COUNTRY, 76,
              [&](ActionCaseWorld& t) {
                  spent(0, 10)(t);
                  t.Ideology(V, 'B');
              },
              [](ActionCaseWorld&) { EXPECT_EQ(ActionCaseWorld::Hits(), (H{{2, ACT_ESPIONAGE}})); }, 15, 3),
        // Class 4: -1, half a point at once.
        order("exposed, class 4", US_COUNTRY, 76,
              [&](ActionCaseWorld& t) {
                  spent(0, 10)(t);
                  t.Ideology(US_COUNTRY, 'G');
                  t.Ideology(V, 'A');
              },
              [](ActionCaseWorld&) { EXPECT_NEAR(GameState.Popularity, 49.5f, 1e-5); }, 15, 4),
    };
    RunActionCases(*this, cases);
}

// Inside a traitor case the exposure threshold falls by the phase's value
// and the hit grows by the phase's: phase 2 reads row 1, entries 11 and 12.
// With 30 and -7: 50 - 30 = 20, so a draw of 21 exposes, and the hit is
// -2 - 7 = -9.
TEST_F(EconomyRules, ATraitorsEspionageIsExposedByThePhase)
{
    const uint8_t phase = VRELL_State.Phase;
    const int8_t e = VRELL_Values[1][11], h = VRELL_Values[1][12];
    VRELL_State.Phase = 2;
    VRELL_Values[1][11] = 30;
    VRELL_Values[1][12] = -7;
    std::vector<TActionCase> cases = {
        {"draw 21 of 20", ACT_ESPIONAGE, US_COUNTRY, {21}, nullptr, 1,
         [](ActionCaseWorld&) { EXPECT_EQ(ActionCaseWorld::Hits(), (H{{-9, ACT_ESPIONAGE}})); }},
        {"draw 20 of 20", ACT_ESPIONAGE, US_COUNTRY, {20}, nullptr, 1,
         [](ActionCaseWorld&) { EXPECT_TRUE(ActionCaseWorld::Hits().empty()); }},
        // Crisis option 2 takes a tenth off the hit: -9 x 0.9 = -8.1, cut to -8.
        {"draw 21, crisis option 2", ACT_ESPIONAGE, US_COUNTRY, {21}, nullptr, 1,
         [](ActionCaseWorld&) { EXPECT_EQ(ActionCaseWorld::Hits(), (H{{-8, ACT_ESPIONAGE}})); }, V, 1, 5, 2},
        // And so does option 4.
        {"draw 21, crisis option 4", ACT_ESPIONAGE, US_COUNTRY, {21}, nullptr, 1,
         [](ActionCaseWorld&) { EXPECT_EQ(ActionCaseWorld::Hits(), (H{{-8, ACT_ESPIONAGE}})); }, V, 1, 5, 4},
    };
    for (TActionCase& c : cases) {
        c.hold = 15;
        c.caseId = 4;
    }
    RunActionCases(*this, cases);
    VRELL_State.Phase = phase;
    VRELL_Values[1][11] = e;
    VRELL_Values[1][12] = h;
}

// The U.S. blocking trade with a country of relation above 4 loses its
// Secretary of State on a draw above trunc(LER x 100), then its Economic
// Advisor on a second such draw (display flags 1): at LER 0 nearly always,
// never at relation 4, and never at LER 1 (no draw is above trunc(1 x 100)).
TEST_F(EconomyRules, ABlockCanCostTwoAdvisors)
{
    static std::vector<int16_t> posts;
    struct Case {
        const char* what;
        char ideology;
        double ler;
        uint8_t status;
        uint32_t seeds;
        size_t least, most;
    };
    // The last row's trade is blocked already, so the LER stays at 1.
    const Case cases[] = {{"relation 5", 'C', 0.0, 3, 20, 40, 40},
                          {"relation 4", 'A', 0.0, 3, 20, 0, 0},
                          {"LER 1, relation 5", 'C', 1.0, 1, 300, 0, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        posts.clear();
        for (uint32_t seed = 1; seed <= c.seeds; ++seed) {
            PutBack();
            SIM_Port.RemoveAdvisor = [](int16_t post, int16_t, int16_t reason, int16_t flags) {
                EXPECT_EQ(reason, 2);
                EXPECT_EQ(flags, 1);
                posts.push_back(post);
            };
            Ideology(V, c.ideology);
            WithCountry(US_COUNTRY, [&c](TCountryRecord& r) { r.LER = c.ler; });
            Status(*this, V, 0, c.status);
            Crt_Srand(seed);
            uint8_t who[3] = {255, 255, 255};
            ExecuteEconomicEvent((uint32_t)(GAME_EPOCH + GameState.GameSeconds), -1, GameState.NextEventId++, 1.0, who,
                                 -1, US_COUNTRY, V, ACT_BLOCK_TRADE, 0, 0, 0);
        }
        EXPECT_GE(posts.size(), c.least);
        EXPECT_LE(posts.size(), c.most);
        for (int16_t p : posts) EXPECT_TRUE(p == POST_STATE || p == POST_ECONOMIC) << p;
        EXPECT_EQ(std::count(posts.begin(), posts.end(), POST_STATE) > 0, c.most > 0);
        EXPECT_EQ(std::count(posts.begin(), posts.end(), POST_ECONOMIC) > 0, c.most > 0);
    }
}
