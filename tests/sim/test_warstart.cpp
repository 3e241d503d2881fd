// Starting and joining wars: the first attack on a country, the armies of
// its area taking sides, joining a war already fought there, and the war
// room's defence of a country.
#include "war_fixture.h"

#include <cstdlib>

namespace {
constexpr int16_t ATT = 10, VICTIM = 11, NEXT = 12, THIRD = 20;

class WarStart : public War {
protected:
    void SetUp() override
    {
        War::SetUp();
        SIM_TranscriptOn = 1;
        GameState.InWarRoom = 1;
        WAR_ReportText = &report;
    }
    void SetTeam(int c, uint8_t bloc)
    {
        TCountryRecord r = Country(c);
        r.Bloc = bloc;
        SetCountry(c, r);
    }
    static void SetLeader(int team, int16_t leader)
    {
        TWorldRecord w = GetWorld();
        w.TeamLeaders[team - 1] = leader;
        PutWorldRecord(&w);
    }
    static int SideOf(int16_t participant, int16_t theatre)
    {
        for (const TConflictRec& r : LoadConflictFile())
            if (r.Participant == participant && r.Theatre == theatre) return r.Side;
        return -1;
    }
    int Questions() const
    {
        int n = 0;
        for (size_t p = SIM_Transcript.find("question: "); p != std::string::npos;
             p = SIM_Transcript.find("question: ", p + 1))
            ++n;
        return n;
    }
};
} // namespace

// A first attack: the report, both sides' records, the armies of the area
// taking their stand with the peace levels that follow, the home levels,
// and the attacker's LER halved when both stand in one team (no team here).
TEST_F(WarStart, AFirstAttackStartsAWar)
{
    SaveTroopFile({Troops(ATT, ATT, 50000), Troops(VICTIM, VICTIM, 30000)});
    EXPECT_EQ(StartWar(-1, 1.0, nullptr, ATT, VICTIM), 1);
    EXPECT_EQ(report, "@mR---- A WAR HAS STARTED! ----\n"
                      "@mRCountry10 has attacked Country11 in Country11!\n\n"
                      "@mRSTATUS REPORT - COUNTRIES IN AREA\n"
                      "@mSCountry10 is now attacking Country11 with 50000 troops stationed in Country10!\n"
                      "@mSCountry10 is now attacking Country11 with 50000 troops!\n"
                      "@mSCountry11 is now defending Country11 with 30000 troops stationed in Country11!\n"
                      "@mSCountry11 is now defending itself with 70000 troops!\n");
    auto c = LoadConflictFile();
    ASSERT_EQ(c.size(), 2u);
    EXPECT_EQ(c[0].Participant, ATT);
    EXPECT_EQ(c[0].Side, SIDE_ATTACKING);
    EXPECT_EQ(c[1].Participant, VICTIM);
    EXPECT_EQ(c[1].Side, SIDE_DEFENDING);
    // Home levels: manpower 100,000 less what the records hold.
    EXPECT_EQ(TroopsOf(ATT, ATT).BuildTo, 50000u);
    EXPECT_EQ(TroopsOf(VICTIM, VICTIM).BuildTo, 70000u);
    EXPECT_NEAR(Country(ATT).LER, 0.25, 1e-12); // 0.5 halved
    // Peace: an army at home x 0.5 (3 -> 1.5), the victim 1.0; the world
    // 3 - 0.02 x 3 + 0.02 x 1.5 - 0.02 x 3 + 0.02 x 1 = 2.93.
    EXPECT_NEAR(Country(ATT).PeaceLevel, 1.5, 1e-12);
    EXPECT_NEAR(Country(VICTIM).PeaceLevel, 1.0, 1e-12);
    EXPECT_NEAR(GetWorld().WorldPeaceLevel, 2.93, 1e-5);
}

// The participants are the holders of the attacker and of the victim; a
// holder outside 0..173 is the country itself, and stays so.
TEST_F(WarStart, TheHoldersFightTheWar)
{
    TCountryNumbers a = Numbers(ATT), v = Numbers(VICTIM);
    a.Owner = THIRD;
    v.Owner = -1;
    SetNumbers(ATT, a);
    SetNumbers(VICTIM, v);
    EXPECT_EQ(StartWar(-1, 1.0, nullptr, ATT, VICTIM), 1);
    EXPECT_EQ(SideOf(THIRD, VICTIM), SIDE_ATTACKING);
    EXPECT_EQ(SideOf(VICTIM, VICTIM), SIDE_DEFENDING);
    EXPECT_EQ(Numbers(VICTIM).Owner, VICTIM);
    EXPECT_NE(report.find("@mRCountry20 has attacked Country11 in Country11!\n\n"), std::string::npos) << report;
}

// Without troops in the victim's area no war starts.
TEST_F(WarStart, AnAttackWithoutTroopsNearby)
{
    TCountryNumbers a = Numbers(ATT);
    a.Manpower = 0; // its own army counts only when it borders the victim
    SetNumbers(ATT, a);
    SaveTroopFile({Troops(ATT, 40, 9000)});
    EXPECT_EQ(StartWar(-1, 1.0, nullptr, ATT, VICTIM), 0);
    EXPECT_EQ(StartWar(-1, 1.0, nullptr, US_COUNTRY, VICTIM), 0);
    EXPECT_EQ(report, "@mSCountry10 attempted to attack Country11, but Country10 did not have troops stationed in a "
                      "bordering country.\n\n"
                      "@mSWe attempted to attack Country11, but we did not have troops stationed in a bordering "
                      "country.\n\n");
    EXPECT_TRUE(LoadConflictFile().empty());
}

// An attack on a country already at war joins it: the U.S. attacks; a
// country of 1,000 men or fewer stays out; otherwise each participant's
// record gives a side (against an attacker from another team: defend; a
// defender from another team: attack) and the last such record decides.
TEST_F(WarStart, AnAttackOnACountryAtWarJoinsIt)
{
    struct Case {
        const char* what;
        int16_t attacker;
        uint8_t attackerTeam;
        uint32_t manpower;
        int side;
    };
    // At war in 11: 12 (team 1) attacks, 11 (team 2) defends, 20 looks on.
    const Case cases[] = {
        {"team of the attacker", ATT, 1, 100000, SIDE_ATTACKING},  // 12: attack; 11: another team, attack
        {"team of the defender", ATT, 2, 100000, SIDE_DEFENDING},  // 12: another team, defend; 11: defend
        {"a third team", ATT, 3, 100000, SIDE_ATTACKING},          // 12: defend; 11: attack (the last)
        {"1,000 men", ATT, 1, 1000, -1},
        {"the U.S.", US_COUNTRY, 2, 100000, SIDE_ATTACKING},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SaveConflictFile({Conflict(VICTIM, NEXT, SIDE_ATTACKING), Conflict(VICTIM, VICTIM, SIDE_DEFENDING),
                          Conflict(VICTIM, THIRD, SIDE_OBSERVING)});
        SaveTroopFile({Troops(US_COUNTRY, NEXT, 5000)});
        SetTeam(NEXT, 1);
        SetTeam(VICTIM, 2);
        SetTeam(c.attacker, c.attackerTeam);
        TCountryNumbers n = Numbers(c.attacker);
        n.Manpower = c.manpower;
        SetNumbers(c.attacker, n);
        report.clear();
        EXPECT_EQ(StartWar(-1, 1.0, nullptr, c.attacker, VICTIM), 1);
        EXPECT_EQ(SideOf(c.attacker, VICTIM), c.side);
        EXPECT_EQ(report.find("A WAR HAS STARTED"), std::string::npos);
    }
    // With the attacker's record last it decides: its teammate (team 1)
    // attacks, a country of team 3 defends.
    for (const auto& [team, side] : {std::pair<uint8_t, int>{1, SIDE_ATTACKING}, {3, SIDE_DEFENDING}}) {
        SCOPED_TRACE(team);
        SaveConflictFile({Conflict(VICTIM, VICTIM, SIDE_DEFENDING), Conflict(VICTIM, NEXT, SIDE_ATTACKING)});
        SetTeam(ATT, team);
        TCountryNumbers n = Numbers(ATT);
        n.Manpower = 100000;
        SetNumbers(ATT, n);
        EXPECT_EQ(StartWar(-1, 1.0, nullptr, ATT, VICTIM), 1);
        EXPECT_EQ(SideOf(ATT, VICTIM), side);
    }
    // A country already in the war keeps its side.
    SaveConflictFile({Conflict(VICTIM, ATT, SIDE_DEFENDING), Conflict(VICTIM, VICTIM, SIDE_DEFENDING)});
    EXPECT_EQ(StartWar(-1, 1.0, nullptr, ATT, VICTIM), 1);
    EXPECT_EQ(SideOf(ATT, VICTIM), SIDE_DEFENDING);
}

// U.S. troops in the area ask the player once an attack: "yes" twice joins
// the attack for every U.S. record; a "no" to the first question keeps them
// out and the question comes again for the next record.
TEST_F(WarStart, USTroopsNearbyAskThePlayer)
{
    for (uint8_t answer : {1, 0}) {
        SCOPED_TRACE(answer);
        std::remove("CONFLICT.FIL");
        SaveTroopFile({Troops(US_COUNTRY, NEXT, 5000), Troops(US_COUNTRY, VICTIM, 3000)});
        SIM_Transcript.clear();
        report.clear();
        VORTEX_ConfirmAnswer = answer;
        TCountryRecord u = Country(US_COUNTRY);
        u.PeaceLevel = 3;
        SetCountry(US_COUNTRY, u);
        StartWar(-1, 1.0, nullptr, ATT, VICTIM);
        // Two U.S. armies abroad, whatever they decided: peace 3 x 0.75 x 0.75.
        EXPECT_NEAR(Country(US_COUNTRY).PeaceLevel, 1.6875, 1e-12);
        EXPECT_EQ(Questions(), 2) << SIM_Transcript;
        EXPECT_NE(SIM_Transcript.find("question: \"Our troops stationed in Country12 want to know if they should "
                                      "join the fighting.  Shall we issue the order to join the battle?\""),
                  std::string::npos)
            << SIM_Transcript;
        if (answer) {
            EXPECT_NE(SIM_Transcript.find("question: \"First, we need to decide which side of the conflict we are "
                                          "joining.\tShall we issue the order to assist Country10 in their attack on "
                                          "Country11?\" -> yes"),
                      std::string::npos)
                << SIM_Transcript;
            EXPECT_EQ(SideOf(US_COUNTRY, VICTIM), SIDE_ATTACKING);
            EXPECT_NE(report.find("@mSCountry162 is now attacking Country11 with 3000 troops stationed in Country11!\n"),
                      std::string::npos)
                << report;
        } else {
            EXPECT_NE(SIM_Transcript.find("question: \"Our troops stationed in Country11 want to know"),
                      std::string::npos)
                << SIM_Transcript;
            EXPECT_EQ(SideOf(US_COUNTRY, VICTIM), -1);
        }
    }
}

// How a third country's army of more than 1,000 men in the area takes a
// side (20 stands 5,000 strong in 10, the attacker's land).
TEST_F(WarStart, AThirdArmyTakesItsSide)
{
    struct Case {
        const char* what;
        uint8_t nTeam, aTeam, vTeam;
        int16_t leader1, leader3; // leaders of teams 1 and 3
        uint32_t strength;
        float ambition;
        std::vector<TDraw> draws;
        int side;
        uint8_t blocAfter;
    };
    const Case cases[] = {
        {"1,000 men", 1, 1, 1, -1, -1, 1000, 3, {}, -1, 1},
        {"no team", 0, 1, 1, -1, -1, 5000, 3, {}, -1, 0},
        // All in team 1: the ambition 2 against a draw of 1..3.
        {"one team, ambition reached", 1, 1, 1, -1, -1, 5000, 2, {{1, 3, 2}}, SIDE_DEFENDING, 1},
        {"one team, ambition short", 1, 1, 1, -1, -1, 5000, 2, {{1, 3, 3}}, -1, 1},
        {"one team led by the attacker", 1, 1, 1, ATT, -1, 5000, 2, {{1, 3, 2}}, SIDE_DEFENDING, 0},
        // The victim's team against another: a draw of 1..6 at least the peace
        // level 3, else ambition 1 against a draw of 1..2, or leading the team.
        // The draw equal to the peace level is enough: the ambition's draw of 2 would refuse.
        {"the victim's team, peace", 1, 2, 1, -1, -1, 5000, 1, {{1, 6, 3}, {1, 2, 2}}, SIDE_DEFENDING, 1},
        {"the victim's team, ambition", 1, 2, 1, -1, -1, 5000, 1, {{1, 6, 2}, {1, 2, 1}}, SIDE_DEFENDING, 1},
        {"the victim's team, out", 1, 2, 1, -1, -1, 5000, 1, {{1, 6, 2}, {1, 2, 2}}, -1, 1},
        {"the victim's team, its leader", 1, 2, 1, THIRD, -1, 5000, 1, {{1, 6, 2}, {1, 2, 2}}, SIDE_DEFENDING, 1},
        // The attacker's team: ambition 2 against a draw of 1..3.
        {"the attacker's team", 2, 2, 1, -1, -1, 5000, 2, {{1, 3, 2}}, SIDE_ATTACKING, 2},
        {"the attacker's team, out", 2, 2, 1, -1, -1, 5000, 2, {{1, 3, 3}}, -1, 2},
        // A leader of another team defends a victim without a team on a draw of
        // 1..10 up to its strategic importance 5.
        {"a leader, importance reached", 3, 2, 0, -1, THIRD, 5000, 3, {{1, 10, 5}}, SIDE_DEFENDING, 3},
        {"a leader, importance short", 3, 2, 0, -1, THIRD, 5000, 3, {{1, 10, 6}}, -1, 3},
        {"not a leader", 3, 2, 0, -1, -1, 5000, 3, {}, -1, 3},
        {"a victim in a team", 3, 2, 1, -1, THIRD, 5000, 3, {}, -1, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::remove("CONFLICT.FIL");
        SaveTroopFile({Troops(THIRD, ATT, c.strength)});
        SetTeam(THIRD, c.nTeam);
        SetTeam(ATT, c.aTeam);
        SetTeam(VICTIM, c.vTeam);
        SetLeader(1, c.leader1);
        SetLeader(3, c.leader3);
        TCountryNumbers n = Numbers(THIRD);
        n.Ambition = c.ambition;
        n.Ethic = 3;
        SetNumbers(THIRD, n);
        TCountryRecord v = Country(VICTIM);
        v.StrategicImportance = 5;
        SetCountry(VICTIM, v);
        TCountryRecord t = Country(THIRD);
        t.PeaceLevel = 3;
        SetCountry(THIRD, t);
        Crt_Srand(c.draws.empty() ? 1 : SeedFor(c.draws));
        StartWar(-1, 1.0, nullptr, ATT, VICTIM);
        EXPECT_EQ(SideOf(THIRD, VICTIM), c.side);
        EXPECT_EQ(Country(THIRD).Bloc, c.blocAfter);
        // Leaving the attacker's team raises the ethic by 1.
        EXPECT_EQ(Numbers(THIRD).Ethic, c.blocAfter == 0 && c.nTeam == 1 ? 4.0f : 3.0f);
        EXPECT_NEAR(Country(THIRD).PeaceLevel, 2.25, 1e-12); // abroad: x 0.75 whatever it decided
    }
}

// The home army of a country in the area with a team decides the same way;
// a leader defends a victim without a team on a draw of 1..30 up to its
// strategic importance + 20, and joins with all its men not deployed.
TEST_F(WarStart, AHomeArmyOfTheAreaTakesItsSide)
{
    struct Case {
        uint32_t manpower;
        int16_t draw;
        bool joins;
    };
    // 25 is 5 + 20: joins; 26 is short; a home army of 1,000 men stays out.
    for (const Case& c : {Case{100000, 25, true}, Case{100000, 26, false}, Case{1000, 25, false}}) {
        SCOPED_TRACE(testing::Message() << c.manpower << " draw " << c.draw);
        std::remove("CONFLICT.FIL");
        report.clear();
        SaveTroopFile({Troops(NEXT, 40, 30000)});
        TCountryNumbers n = Numbers(NEXT);
        n.Manpower = c.manpower;
        SetNumbers(NEXT, n);
        SetTeam(NEXT, 3);
        SetLeader(3, NEXT);
        SetTeam(ATT, 2);
        TCountryRecord v = Country(VICTIM);
        v.StrategicImportance = 5;
        SetCountry(VICTIM, v);
        Crt_Srand(SeedFor({{1, 30, c.draw}}));
        StartWar(-1, 1.0, nullptr, ATT, VICTIM);
        if (c.joins) {
            EXPECT_EQ(SideOf(NEXT, VICTIM), SIDE_DEFENDING);
            EXPECT_EQ(TroopsOf(NEXT, NEXT).BuildTo, 70000u); // 100,000 - 30,000
            EXPECT_NE(report.find("@mSCountry12 is now defending Country11 with 70000 troops!\n"), std::string::npos)
                << report;
        } else {
            EXPECT_EQ(SideOf(NEXT, VICTIM), -1);
        }
    }
}

// An attack within a team led by the attacker throws the victim out of
// the team; the attacker's ethic becomes 1 and its ambition rises by 2.
TEST_F(WarStart, ALeaderAttackingItsOwnTeam)
{
    SetTeam(ATT, 1);
    SetTeam(VICTIM, 1);
    SetLeader(1, ATT);
    StartWar(-1, 1.0, nullptr, ATT, VICTIM);
    EXPECT_EQ(Country(VICTIM).Bloc, 0);
    EXPECT_EQ(Numbers(ATT).Ethic, 1.0f);
    EXPECT_EQ(Numbers(ATT).Ambition, 5.0f); // 3 + 2
    EXPECT_NEAR(Country(ATT).LER, 0.25, 1e-12);
}

// The war room's defence of a country: only the U.S. takes the side of the
// theatre's own record; without troops nearby, or with no war there, it
// says so.
TEST_F(WarStart, TheWarRoomDefendsACountry)
{
    SaveConflictFile({Conflict(VICTIM, ATT, SIDE_ATTACKING), Conflict(VICTIM, VICTIM, SIDE_DEFENDING)});
    SaveTroopFile({Troops(US_COUNTRY, NEXT, 4000), Troops(THIRD, NEXT, 4000)});
    EXPECT_EQ(DefendCountry(US_COUNTRY, VICTIM), 1);
    EXPECT_EQ(SideOf(US_COUNTRY, VICTIM), SIDE_DEFENDING);
    EXPECT_EQ(DefendCountry(THIRD, VICTIM), 1);
    EXPECT_EQ(SideOf(THIRD, VICTIM), -1);
    EXPECT_EQ(DefendCountry(US_COUNTRY, 30), 0); // 30 does not border the U.S. troops
    EXPECT_EQ(DefendCountry(US_COUNTRY, NEXT), 1); // no war in 12
    EXPECT_EQ(report, "@mSWe attempted to defend Country30, but we did not have troops stationed in a bordering "
                      "country.\n"
                      "@mRCountry not in conflict.\n");
}

// The victim answers an attack when a draw of 1..100 is below the whole
// part of its ambition x 5 + 33 (1.5 x 5 + 33 = 40.5: below 40); its team
// leader, when neither side nor the U.S., always answers on its behalf,
// with the first event id of the attack as parent. The table's answers to
// an attack at level 2 are (21, 25, 11, 6, 20): choice 0 attacks back,
// choice 1 sends troops, a leader's to its ally; a draw of 2 of 1..2 is not
// below ambition 1.5 and keeps the hostile answer. Every answer to an
// attack brings a trade block (11) against the attacker. Here the attacker
// has no troops near, so no war starts and only these draws are made.
TEST_F(WarStart, TheVictimAndItsTeamLeaderAnswerTheAttack)
{
    constexpr int16_t LEADER = 20, PARENT = 77;
    struct Entry {
        int16_t code, acting, victim;
        bool first; // parent: the attack's first event id, else PARENT
    };
    struct Case {
        const char* what;
        int16_t leader; // -1: the victim has no team
        std::vector<TDraw> draws;
        std::vector<Entry> queued;
    };
    const Case cases[] = {
        {"draw 39: the victim attacks back", -1, {{1, 100, 39}, {0, 4, 0}, {1, 2, 2}, {8, 23, ANY}},
         {{ACT_ATTACK, VICTIM, ATT, false}, {11, VICTIM, ATT, false}}},
        {"draw 40: the victim lets it pass", -1, {{1, 100, 40}, {0, 4, 0}, {1, 2, 2}, {8, 23, ANY}}, {}},
        {"the leader sends troops to its ally", LEADER, {{1, 100, 40}, {0, 4, 1}, {1, 2, 2}},
         {{ACT_DEPLOY_TROOPS, LEADER, VICTIM, true}, {11, LEADER, ATT, true}}},
        {"a U.S. leader is the player's to answer", US_COUNTRY, {{1, 100, 40}, {0, 4, 1}, {1, 2, 2}}, {}},
    };
    TCountryNumbers a = Numbers(ATT);
    a.Manpower = 0;
    SetNumbers(ATT, a);
    SetTeam(ATT, 0);
    TCountryNumbers v = Numbers(VICTIM);
    v.Ambition = 1.5f;
    v.Ethic = 2.0f;
    SetNumbers(VICTIM, v);
    TCountryRecord cv = Country(VICTIM);
    cv.MilitaryInfluence = 50; // answers by force need no shared border
    cv.NuclearWeaponsLevel = 1;
    SetCountry(VICTIM, cv);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SetTeam(VICTIM, c.leader == -1 ? 0 : 1);
        SetLeader(1, c.leader);
        QSTUFF_QueueCount = 0;
        SortQueue();
        const int32_t first = GameState.NextEventId;
        Crt_Srand(SeedFor(c.draws));
        EXPECT_EQ(StartWar(PARENT, 1.0, nullptr, ATT, VICTIM), 0);
        std::vector<TQueueRec> q = Queued(ET_COUNTRY_ACTION);
        ASSERT_EQ(q.size(), c.queued.size());
        for (size_t i = 0; i < q.size(); ++i) {
            const Entry& e = c.queued[i];
            bool found = false;
            for (const TQueueRec& r : q)
                found = found || (r.eventcode == e.code && r.ActingCountry == e.acting && r.VictimCountry == e.victim &&
                                  r.Parent == (e.first ? first : PARENT) && r.oldambition == 1.5f &&
                                  r.oldethic == 2.0f);
            EXPECT_TRUE(found) << "entry " << i;
        }
    }
}

// A new attack on a country whose war is over, before its ended records are
// compacted: those records make way, so the war is fought anew with active
// records only, and a third country that takes a side again stands in the
// war report. 20 leads the victim's team and has 5,000 men in 12 (it always
// defends against an attacker of another team); an ended record of another
// theatre is left for the compaction.
TEST_F(WarStart, ASecondWarOverTheSameCountry)
{
    struct Case {
        const char* what;
        int16_t formerAttacker;
    };
    const Case cases[] = {
        {"the same attacker again", ATT},
        {"another attacker", NEXT},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SaveConflictFile({Conflict(VICTIM, c.formerAttacker, SIDE_ATTACKING, RECORD_ENDED),
                          Conflict(VICTIM, VICTIM, SIDE_DEFENDING, RECORD_ENDED),
                          Conflict(VICTIM, THIRD, SIDE_DEFENDING, RECORD_ENDED),
                          Conflict(NEXT, 40, SIDE_ATTACKING, RECORD_ENDED)});
        SaveTroopFile({Troops(THIRD, NEXT, 5000)});
        SetTeam(ATT, 2);
        SetTeam(VICTIM, 1);
        SetTeam(THIRD, 1);
        SetTeam(NEXT, 0);
        SetLeader(1, THIRD);
        report.clear();
        Crt_Srand(1);
        EXPECT_EQ(StartWar(-1, 1.0, nullptr, ATT, VICTIM), 1);
        EXPECT_NE(report.find("@mR---- A WAR HAS STARTED! ----\n"), std::string::npos) << report;
        EXPECT_NE(report.find("@mSCountry20 is now defending Country11 with 5000 troops stationed in Country12!\n"),
                  std::string::npos)
            << report;
        // The report: 10 with its home army of 100,000 (manpower less no
        // deployments), 11 with its whole manpower, 20 with its 5,000 in 12.
        char* text = BuildWarReport(VICTIM);
        EXPECT_STREQ(text, "@mRCURRENT TROOP LEVELS\n@mR\n"
                           "@mYATTACKER - In Theater Totals:\n"
                           "@mSCountry10               100,000 (0 dead)\n"
                           "@mS\n@mYDEFENDER - In Theater Totals:\n"
                           "@mSCountry11               100,000 (0 dead)\n"
                           "@mSCountry20               5,000 (0 dead)\n");
        std::free(text);
        // The war over 11: the attacker, the victim and 20, all active; the
        // ended record of theatre 12 waits for the compaction.
        std::vector<TConflictRec> kept = LoadConflictFile();
        ASSERT_EQ(kept.size(), 4u);
        EXPECT_EQ(kept[0].Theatre, NEXT);
        EXPECT_EQ(kept[0].Status, RECORD_ENDED);
        const struct {
            int16_t participant;
            uint8_t side;
        } war[] = {{ATT, SIDE_ATTACKING}, {VICTIM, SIDE_DEFENDING}, {THIRD, SIDE_DEFENDING}};
        for (size_t i = 0; i < 3; ++i) {
            EXPECT_EQ(kept[i + 1].Theatre, VICTIM) << i;
            EXPECT_EQ(kept[i + 1].Participant, war[i].participant) << i;
            EXPECT_EQ(kept[i + 1].Side, war[i].side) << i;
            EXPECT_EQ(kept[i + 1].Status, CONFLICT_ACTIVE) << i;
        }
    }
}
