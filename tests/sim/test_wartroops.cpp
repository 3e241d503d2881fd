// Troops by hand: the weekly build-up, the force an invasion needs, the
// losses of a nuclear strike, the build-up before an invasion, deployment
// and the talks on stationing troops abroad.
#include "war_fixture.h"

#include "sim/RELATION.h"

namespace {
constexpr int16_t OWNER = 10, NEAR = 11, FAR = 30;

class WarTroops : public War {
protected:
    void SetUp() override
    {
        War::SetUp();
        SIM_TranscriptOn = 1;
    }
    static TTroopRec Record(int16_t owner, int16_t location, uint32_t strength, uint32_t buildTo, uint32_t dead = 0)
    {
        TTroopRec r = Troops(owner, location, strength, dead);
        r.BuildTo = buildTo;
        return r;
    }
    void SetTeam(int c, uint8_t bloc)
    {
        TCountryRecord r = Country(c);
        r.Bloc = bloc;
        SetCountry(c, r);
    }
    // A country that the U.S. and the fixture's countries rate at relation
    // level 3: influence 60 and ethic 2 (base 1 + 2), ideology A against C.
    void RelationThree(int c)
    {
        TCountryRecord r = Country(c);
        r.TotalInfluence = 60;
        SetCountry(c, r);
        TCountryNumbers n = Numbers(c);
        n.Ethic = 2;
        n.Ideology = 'A';
        SetNumbers(c, n);
    }
    void SetAnxietyAndPeace(int c, double anxiety, double peace)
    {
        TCountryStrategy s = Strategy(c);
        s.MilitaryThreatAnxiety = anxiety;
        SetStrategy(c, s);
        TCountryRecord r = Country(c);
        r.PeaceLevel = peace;
        SetCountry(c, r);
    }
    bool Said(const std::string& words) const { return SIM_Transcript.find(words) != std::string::npos; }
};
} // namespace

// A record abroad moves each week toward its level by spending / manpower /
// 100,000 x 62,000 (here 1e8 / 1e5 / 1e5 x 62,000 = 620), or by 120,000 when
// the level is below what the owner holds around the location; a seventh
// of that a day in the war room.
TEST_F(WarTroops, TheWeeklyBuildUpMovesRecordsAbroadTowardTheirLevels)
{
    struct Case {
        const char* what;
        TTroopRec record;
        bool warRoom;
        uint32_t strength;
    };
    const Case cases[] = {
        {"up by 620", Record(OWNER, FAR, 1000, 5000), false, 1620},
        {"up to the level", Record(OWNER, FAR, 1000, 1200), false, 1200},
        {"down by 120,000", Record(OWNER, FAR, 200000, 50000), false, 80000},
        {"down to the level", Record(OWNER, FAR, 100000, 50000), false, 50000},
        {"up by 620 / 7 in the war room", Record(OWNER, FAR, 1000, 5000), true, 1088},        // 1,088.57
        {"down by 120,000 / 7 in the war room", Record(OWNER, FAR, 200000, 50000), true, 182857}, // 182,857.14
        // 20,000 more of the owner's in 12, beside 11: 21,000 around 11.
        {"at once to a level below the area's", Record(OWNER, NEAR, 1000, 5000), false, 5000},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Army a;
        a.spending = 1.0e8;
        SetArmy(OWNER, a);
        SaveTroopFile({c.record, Record(OWNER, 12, 20000, 20000)});
        GameState.InWarRoom = c.warRoom;
        BuildUpTroops();
        EXPECT_EQ(TroopsOf(OWNER, c.record.Location).Strength, c.strength);
    }
}

// A record drained to nothing is deleted and frees the country it held; an
// owner without manpower does not move.
TEST_F(WarTroops, ADrainedRecordFreesTheCountryItHeld)
{
    Army a;
    a.spending = 1.0e8;
    SetArmy(OWNER, a);
    SetArmy(40, Army{0});
    TCountryNumbers held = Numbers(FAR);
    held.Owner = OWNER;
    SetNumbers(FAR, held);
    SaveTroopFile({Record(OWNER, FAR, 500, 0), Record(40, 41, 1000, 5000)});
    BuildUpTroops();
    auto t = LoadTroopFile();
    ASSERT_EQ(t.size(), 2u);
    EXPECT_EQ(t[0].Strength, 0u);
    EXPECT_EQ(t[0].Status, RECORD_ENDED);
    EXPECT_EQ(Numbers(FAR).Owner, FAR);
    EXPECT_EQ(t[1].Strength, 1000u);
}

// A war at home cuts the levels abroad so that they make up the home
// army's deficit: r = 1 - deficit / strength abroad.
TEST_F(WarTroops, AWarAtHomeCallsTroopsBack)
{
    // Home 20,000 of 50,000: deficit 30,000 of 60,000 abroad, r = 0.5: levels
    // 20,000 and 10,000, and the records fall to them at once (the level is
    // below what the owner holds there).
    SaveConflictFile({Conflict(OWNER, 20, SIDE_ATTACKING), Conflict(OWNER, OWNER, SIDE_DEFENDING)});
    SaveTroopFile({Record(OWNER, OWNER, 20000, 50000), Record(OWNER, FAR, 40000, 40000), Record(OWNER, 40, 20000, 20000)});
    BuildUpTroops();
    EXPECT_EQ(TroopsOf(OWNER, FAR).BuildTo, 20000u);
    EXPECT_EQ(TroopsOf(OWNER, FAR).Strength, 20000u);
    EXPECT_EQ(TroopsOf(OWNER, 40).BuildTo, 10000u);
    EXPECT_EQ(TroopsOf(OWNER, OWNER).Strength, 20000u);
    // Once that war is over nothing is called back.
    SaveConflictFile({Conflict(OWNER, 20, SIDE_ATTACKING, RECORD_ENDED)});
    SaveTroopFile({Record(OWNER, OWNER, 20000, 50000), Record(OWNER, FAR, 40000, 40000)});
    BuildUpTroops();
    EXPECT_EQ(TroopsOf(OWNER, FAR).BuildTo, 40000u);
}

// The force an invasion needs: three times the location's manpower and
// every army standing there, at most the owner's manpower.
TEST_F(WarTroops, TheForceAnInvasionNeeds)
{
    EXPECT_EQ(InvasionForceNeeded(OWNER, FAR), 0); // no troop file
    TCountryNumbers f = Numbers(FAR);
    f.Manpower = 20000;
    SetNumbers(FAR, f);
    SaveTroopFile({Troops(40, FAR, 5000), Troops(50, FAR, 1000), Troops(40, 41, 9999)});
    EXPECT_EQ(InvasionForceNeeded(OWNER, FAR), 78000); // (20,000 + 6,000) x 3
    TCountryNumbers o = Numbers(OWNER);
    o.Manpower = 50000;
    SetNumbers(OWNER, o);
    EXPECT_EQ(InvasionForceNeeded(OWNER, FAR), 50000);
}

// A nuclear strike kills 0.7 x its fraction of every army in the target's
// area and cuts the levels alike (fractions dropped).
TEST_F(WarTroops, ANuclearStrikeKillsTroopsNearby)
{
    SaveTroopFile({Record(OWNER, OWNER, 10000, 8000), Record(20, NEAR, 1001, 1001), Record(OWNER, FAR, 10000, 10000)});
    KillTroopsNear(NEAR, 0.5); // f = 0.35
    EXPECT_EQ(TroopsOf(OWNER, OWNER).Dead, 3500u);
    EXPECT_EQ(TroopsOf(OWNER, OWNER).Strength, 6500u);
    EXPECT_EQ(TroopsOf(OWNER, OWNER).BuildTo, 5200u);
    EXPECT_EQ(TroopsOf(20, NEAR).Dead, 350u);     // 350.35
    EXPECT_EQ(TroopsOf(20, NEAR).Strength, 650u); // 650.65
    EXPECT_EQ(TroopsOf(OWNER, FAR).Strength, 10000u);
}

// Before an invasion each of the attacker's records near the target aims
// at the force needed there over (the location's peace level + 1) x 10.
TEST_F(WarTroops, AnInvasionBuildUpSetsTheLevelsNearTheTarget)
{
    TCountryNumbers o = Numbers(OWNER);
    o.Manpower = 1000000;
    SetNumbers(OWNER, o);
    TCountryRecord p = Country(12);
    p.PeaceLevel = 1;
    SetCountry(12, p);
    SaveTroopFile({Troops(OWNER, OWNER, 1000), Troops(OWNER, 12, 500), Troops(OWNER, FAR, 700)});
    PlanInvasionBuildUp(OWNER, NEAR);
    EXPECT_EQ(TroopsOf(OWNER, OWNER).BuildTo, 25000u); // min(1,001,000 x 3, 1e6) / 40
    EXPECT_EQ(TroopsOf(OWNER, 12).BuildTo, 15075u);    // 100,500 x 3 / 20
    EXPECT_EQ(TroopsOf(OWNER, FAR).BuildTo, 700u);
}

// The host tests: a host at war on its own soil, or the friend (relation
// above 3) of a country the guest attacks, is unwilling; the U.S. is never
// hosted by a team leader, a hostile ideology, a country it rates above 4,
// or country 73.
TEST_F(WarTroops, TheHostTests)
{
    EXPECT_EQ(WillingHost(FAR, OWNER), 1); // no war anywhere
    struct Case {
        const char* what;
        std::vector<TConflictRec> conflicts;
        int16_t willing;
    };
    RelationThree(50);
    const Case cases[] = {
        {"defending at home", {Conflict(FAR, FAR, SIDE_DEFENDING)}, 0},
        {"attacking at home", {Conflict(FAR, FAR, SIDE_ATTACKING)}, 0},
        {"looking on at home", {Conflict(FAR, FAR, SIDE_OBSERVING)}, 1},
        {"the guest attacks a friend (7)", {Conflict(40, OWNER, SIDE_ATTACKING)}, 0},
        {"the guest attacks a country at 3", {Conflict(50, OWNER, SIDE_ATTACKING)}, 1},
        {"the guest defends a friend", {Conflict(40, OWNER, SIDE_DEFENDING)}, 1},
    };
    for (const Case& c : cases) {
        SaveConflictFile(c.conflicts);
        EXPECT_EQ(WillingHost(FAR, OWNER), c.willing) << c.what;
    }
    RelationThree(32);
    RelationThree(73);
    EXPECT_EQ(HostFilter(32, US_COUNTRY), 1);
    EXPECT_EQ(HostFilter(73, US_COUNTRY), 0);
    EXPECT_EQ(HostFilter(FAR, US_COUNTRY), 0); // relation 7
    EXPECT_EQ(HostFilter(73, OWNER), 1);
    TCountryNumbers b = Numbers(32);
    b.Ideology = 'B'; // hostile to the U.S.'s C
    SetNumbers(32, b);
    EXPECT_EQ(HostFilter(32, US_COUNTRY), 0);
    RelationThree(33);
    TWorldRecord w = GetWorld();
    w.TeamLeaders[0] = 33;
    PutWorldRecord(&w);
    EXPECT_EQ(HostFilter(33, US_COUNTRY), 0);
}

// The U.S. may not station troops with a country whose relation level with
// it is above 4. A host of influence 60 with ideology A (neither friend nor
// foe of the U.S.'s C) rates it at 1 + its own ethic: ethic 3 gives 4,
// ethic 4 gives 5.
TEST_F(WarTroops, AHostRatingTheUSAboveFourRefusesItsTroops)
{
    struct Case {
        float ethic;
        int16_t level, passes;
    };
    const Case cases[] = {{3, 4, 1}, {4, 5, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.level);
        RelationThree(32);
        TCountryNumbers n = Numbers(32);
        n.Ethic = c.ethic;
        SetNumbers(32, n);
        ASSERT_EQ(RelationLevel(US_COUNTRY, 32), c.level);
        EXPECT_EQ(HostFilter(32, US_COUNTRY), c.passes);
    }
}

// The host's draw: a guest of ethic 3 or less from another team is
// refused; otherwise with h = 8 - relation, accepted when a draw of 1..100
// is at most anxiety - 0.6 h^2 x peace - 15 h + 15 x relation.
TEST_F(WarTroops, TheHostsDraw)
{
    SetTeam(OWNER, 1);
    EXPECT_EQ(AcceptanceDraw(FAR, OWNER), 0);
    SetTeam(OWNER, 0);
    struct Case {
        const char* what;
        bool relationThree;
        double anxiety, peace;
        int16_t draw, accepted;
    };
    const Case cases[] = {
        {"relation 7, 86", false, 0, 6, 86, 1}, // 0 - 0.6 x 1 x 6 - 15 + 105 = 86.4
        {"relation 7, 87", false, 0, 6, 87, 0},
        {"relation 3, 55", true, 100, 1, 55, 1}, // 100 - 0.6 x 25 x 1 - 75 + 45 = 55
        {"relation 3, 56", true, 100, 1, 56, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        if (c.relationThree) RelationThree(FAR);
        SetAnxietyAndPeace(FAR, c.anxiety, c.peace);
        Crt_Srand(SeedFor({{1, 100, c.draw}}));
        EXPECT_EQ(AcceptanceDraw(FAR, OWNER), c.accepted);
    }
}

// Talks on stationing: a neighbour of the target moves straight in; the
// target, then its neighbours in order, are asked; every refusal raises
// that country's military anxiety 5% and lowers its peace level 2%.
TEST_F(WarTroops, StationingTalks)
{
    GameState.InWarRoom = 1;
    EXPECT_EQ(NegotiateStationing(OWNER, NEAR, 1, 1), OWNER);
    EXPECT_TRUE(Said("message: \"Country10 is moving troops toward Country11\"")) << SIM_Transcript;

    // 30 borders 31 and 32; 10 (ethic 3, team 1) is refused by teams 2.
    SetNeighbours(FAR, {31, 32});
    SetTeam(OWNER, 1);
    SetTeam(FAR, 2);
    SetTeam(31, 2);
    SetTeam(32, 1);
    EXPECT_EQ(NegotiateStationing(OWNER, FAR, 0, 1), -1); // not asked
    EXPECT_EQ(Strategy(FAR).MilitaryThreatAnxiety, 30.0);
    EXPECT_EQ(NegotiateStationing(OWNER, FAR, 1, 1), 32);
    EXPECT_TRUE(Said("message: \"Country10 contacted countries that share borders with Country30 in an attempt to "
                     "deploy troops to the area.  They were eventually accepted by Country32.\""))
        << SIM_Transcript;
    for (int c : {(int)FAR, 31}) {
        EXPECT_NEAR(Strategy(c).MilitaryThreatAnxiety, 31.5, 1e-12) << c;
        EXPECT_NEAR(Country(c).PeaceLevel, 2.94, 1e-12) << c;
    }
    EXPECT_EQ(Strategy(32).MilitaryThreatAnxiety, 30.0);
    SetTeam(32, 2);
    EXPECT_EQ(NegotiateStationing(OWNER, FAR, 1, 1), -1);
    EXPECT_TRUE(Said("message: \"Country10 contacted all of the countries that share borders with Country30 in an "
                     "attempt to deploy troops to the area.  According to our sources, every country they contacted "
                     "refused their troops.\""))
        << SIM_Transcript;
    SetTeam(FAR, 1);
    EXPECT_EQ(NegotiateStationing(OWNER, FAR, 1, 1), FAR);
    EXPECT_TRUE(Said("message: \"Country30 is allowing Country10 to deploy troops in their country.\""))
        << SIM_Transcript;
    // The player answers for the U.S. as host.
    EXPECT_EQ(NegotiateStationing(OWNER, US_COUNTRY, 1, 1), US_COUNTRY);
    EXPECT_TRUE(Said("question: \"A representative from Country10 has requested that they be allowed to station "
                     "troops in our country.  Should we allow this?\" -> yes"))
        << SIM_Transcript;
}

// The U.S. as guest: only a host it rates at 4 or below may take it, after
// that host's draw and the player's yes.
TEST_F(WarTroops, StationingUSTroops)
{
    GameState.InWarRoom = 1;
    SetNeighbours(FAR, {31, 32});
    RelationThree(32);
    SetAnxietyAndPeace(32, 100, 1); // accepts a draw up to 55
    Crt_Srand(SeedFor({{1, 100, 55}}));
    EXPECT_EQ(NegotiateStationing(US_COUNTRY, FAR, 1, 1), 32);
    EXPECT_TRUE(Said("question: \"We have contacted nations in the area surrounding Country30 regarding possible "
                     "troop deployment, and Country32 is willing to accept our troops in their country.  Shall we "
                     "accept their offer?\" -> yes"))
        << SIM_Transcript;
    EXPECT_TRUE(Said("message: \"Our new troops in Country32 are starting to move into position along the border of "
                     "Country30.  The military anxiety of some of the countries in the area has increased as a "
                     "result of our action.\""))
        << SIM_Transcript;
    SetAnxietyAndPeace(32, 100, 1);
    Crt_Srand(SeedFor({{1, 100, 56}}));
    EXPECT_EQ(NegotiateStationing(US_COUNTRY, FAR, 1, 1), -1);
    EXPECT_TRUE(Said("message: \"We contacted all countries in the region surrounding Country30.  Unfortunately, we "
                     "could not find a place for our troops.  As a result, military anxiety in the region has risen "
                     "noticeably.\""))
        << SIM_Transcript;
}

// A deployment: a level changed where the owner already stands or holds
// the country, troops moved next door, stationed with a host, or no host.
TEST_F(WarTroops, DeploymentsAndTheirNews)
{
    struct Case {
        const char* what;
        int16_t target;
        std::vector<TTroopRec> troops;
        uint32_t ownerManpower;
        bool holds;
        uint8_t ownerTeam; // 30 is in team 2: a guest of ethic 3 from another team is refused
        const char* news;
        uint32_t level; // the owner's level at the target afterwards
    };
    const Case cases[] = {
        // Needed: min((100,000 + 5,000) x 3, 100,000) = 100,000.
        {"more where it stands", FAR, {Troops(OWNER, FAR, 5000)}, 100000, false, 0,
         "\"Country10 is increasing their troop levels in Country30.\"", 100000},
        {"fewer where it stands", FAR, {Troops(OWNER, FAR, 5000)}, 3000, false, 0,
         "\"Country10 is decreasing their troop levels in Country30.\"", 3000},
        {"a country it holds", FAR, {Troops(40, 40, 1)}, 100000, true, 0,
         "\"Country10 is increasing their troop levels in Country30.\"", 100000},
        {"a host found", FAR, {Troops(40, 40, 1)}, 100000, false, 2,
         "\"Country10 has successfully deployed troops in Country30.\"", 100000},
        {"no host", FAR, {Troops(40, 40, 1)}, 100000, false, 1,
         "\"Country10 failed to find a country around Country30 that would accept troops.\"", 0},
        {"nothing needed", FAR, {}, 100000, false, 2,
         "\"Country10 failed to find a country around Country30 that would accept troops.\"", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SIM_Transcript.clear();
        SaveTroopFile(c.troops);
        TCountryNumbers o = Numbers(OWNER), t = Numbers(c.target);
        o.Manpower = c.ownerManpower;
        t.Owner = c.holds ? OWNER : c.target;
        SetNumbers(OWNER, o);
        SetNumbers(c.target, t);
        SetTeam(OWNER, c.ownerTeam);
        SetTeam(FAR, 2);
        DeployTroops(-1, OWNER, c.target);
        EXPECT_TRUE(Said(std::string("message: ") + c.news)) << SIM_Transcript;
        TTroopRec r{};
        EXPECT_EQ(FindTroopRecord(OWNER, c.target, &r) ? r.BuildTo : 0u, c.level);
    }
    // Next door it only moves up.
    SIM_Transcript.clear();
    SaveTroopFile({Troops(40, 40, 1)});
    DeployTroops(-1, OWNER, NEAR);
    EXPECT_TRUE(Said("message: \"Country10 is moving troops toward Country11\"")) << SIM_Transcript;
    EXPECT_TRUE(Said("message: \"Military forces from Country10 are approaching Country11.\"")) << SIM_Transcript;
    TTroopRec r{};
    EXPECT_EQ(FindTroopRecord(OWNER, NEAR, &r), 0);
}

// A U.S. deployment takes the war room's level and costs popularity by
// the U.S. ethic: code = ethic - 3, cut toward zero, 1 to 3 hours on.
TEST_F(WarTroops, AUSDeploymentCostsPopularity)
{
    TCountryNumbers u = Numbers(US_COUNTRY);
    u.Ethic = 5.5f;
    u.Ambition = 4;
    SetNumbers(US_COUNTRY, u);
    SaveTroopFile({Troops(US_COUNTRY, FAR, 5000)});
    WAR_TroopLevel = 8000;
    GameState.NextEventId = 77;
    DeployTroops(-1, US_COUNTRY, FAR);
    WAR_TroopLevel = 0;
    EXPECT_TRUE(Said("message: \"Our country is increasing their troop levels in Country30.\"")) << SIM_Transcript;
    EXPECT_EQ(TroopsOf(US_COUNTRY, FAR).BuildTo, 8000u);
    auto pop = Queued(ET_POPULARITY_HIT);
    ASSERT_EQ(pop.size(), 1u);
    EXPECT_EQ(pop[0].eventcode, 2); // 5.5 - 3 = 2.5
    EXPECT_EQ(pop[0].ActingCountry, ACT_DEPLOY_TROOPS);
    EXPECT_EQ(pop[0].VictimCountry, FAR);
    EXPECT_EQ(pop[0].HoldAmount, 0);
    EXPECT_EQ(pop[0].Parent, 77);
    const uint32_t after = pop[0].timevalue - (uint32_t)GAME_EPOCH - (uint32_t)GameState.GameSeconds;
    EXPECT_TRUE(after == 3600 || after == 7200 || after == 10800) << after;
}

// A deployment that finds no host is answered by the target only when its
// ambition x 5 + 33 is above a draw of 1..100 (no cut to a whole number):
// ambition 2.9 gives 47.5, ambition 1 gives 38. 10 (ethic 3, team 1) is
// refused by 30 (team 2) without a draw. The answer (target ethic 3: level
// trunc(8 + ambition / 4 - 3) held at 2, row 25 (25, 6, 21, 10, 13); choice
// 1 is a condemnation, kept on the draws 1 of 1..2 and 8 of 0..8) is queued
// by 30 against 10 under the deployment's parent.
TEST_F(WarTroops, AFailedDeploymentIsAnsweredOnTheTargetsAmbitionDraw)
{
    struct Case {
        const char* what;
        float ambition;
        int16_t draw;
        bool answers;
    };
    const Case cases[] = {
        {"ambition 2.9, 47 < 47.5", 2.9f, 47, true},
        {"ambition 2.9, 48 > 47.5", 2.9f, 48, false},
        {"ambition 1, 37 < 38", 1.0f, 37, true},
        {"ambition 1, 38 = 38", 1.0f, 38, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        QSTUFF_QueueCount = 0;
        SortQueue();
        SIM_Transcript.clear();
        SaveTroopFile({Troops(40, 40, 1)});
        SetTeam(OWNER, 1);
        SetTeam(FAR, 2);
        TCountryNumbers t = Numbers(FAR);
        t.Ambition = c.ambition;
        t.Ethic = 3.0f;
        SetNumbers(FAR, t);
        Crt_Srand(SeedFor({{1, 100, c.draw}, {0, 4, 1}, {1, 2, 1}, {0, 8, 8}}));
        DeployTroops(55, OWNER, FAR);
        ASSERT_TRUE(Said("message: \"Country10 failed to find a country around Country30 that would accept troops.\""))
            << SIM_Transcript;
        std::vector<TQueueRec> answers;
        for (const TQueueRec& q : Queued(ET_COUNTRY_ACTION))
            if (q.ActingCountry == FAR) answers.push_back(q);
        ASSERT_EQ(answers.size(), c.answers ? 1u : 0u);
        if (c.answers) {
            EXPECT_EQ(answers[0].eventcode, ACT_CONDEMNATION);
            EXPECT_EQ(answers[0].VictimCountry, OWNER);
            EXPECT_EQ(answers[0].Parent, 55);
        }
    }
}
