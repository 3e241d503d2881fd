// The war room's orders and the war module's settlements on a fixture war:
// country 20 attacks country 7; the U.S. fights in country 9.
#include <vector>

#include "platform/crand.h"
#include "sectors/WARORDER.h"
#include "sectors/WARROOM.h"
#include "sim/COMBAT.h"
#include "sim/simport.h"
#include "sim/simwork.h"
#include "sector_world.h"

namespace {
constexpr int16_t THEATRE = 7, ATTACKER = 20, US_THEATRE = 9;

class WarOrders : public SectorWorld {
protected:
    void SetUp() override
    {
        SectorWorld::SetUp();
        GameState.MessageSeconds = 5; // messages close by themselves
        GameState.InWarRoom = 1;
        SIM_TranscriptOn = 1;
        SIM_Transcript.clear();
        WAR_State = 0;
        SIM_Port.SettleOccupation = SettleOccupation;
    }
    void TearDown() override
    {
        SIM_TranscriptOn = 0;
        GameState.InWarRoom = 0;
        WAR_State = 0;
        SectorWorld::TearDown();
    }
    static TConflictRec Conflict(int16_t theatre, int16_t participant, uint8_t side, uint8_t status = CONFLICT_ACTIVE)
    {
        return TConflictRec{status, side, theatre, participant, GAME_EPOCH, GAME_EPOCH};
    }
    static TTroopRec Troops(int16_t owner, int16_t location, uint32_t strength, uint32_t dead = 0,
                            uint8_t status = TROOP_ACTIVE)
    {
        return TTroopRec{status, owner, location, strength, strength, dead, GAME_EPOCH, GAME_EPOCH};
    }
    // The fixture war: the attacker's 50,000 in the theatre against the
    // defender's own 80,000, each side with its ambition.
    void War(float attackerAmbition, float defenderAmbition, uint32_t attackerManpower = 100000,
             bool defenderTroops = true)
    {
        SaveConflictFile({Conflict(THEATRE, ATTACKER, SIDE_ATTACKING), Conflict(THEATRE, THEATRE, SIDE_DEFENDING)});
        std::vector<TTroopRec> t = {Troops(ATTACKER, THEATRE, 50000)};
        if (defenderTroops) t.push_back(Troops(THEATRE, THEATRE, 80000));
        SaveTroopFile(t);
        TCountryNumbers a = Numbers(ATTACKER), d = Numbers(THEATRE);
        a.Ambition = attackerAmbition;
        a.Manpower = attackerManpower;
        d.Ambition = defenderAmbition;
        SetNumbers(ATTACKER, a);
        SetNumbers(THEATRE, d);
    }
    int Said(const char* words) const { return SIM_Transcript.find(words) != std::string::npos; }
    // A seed whose first draw in lo..hi is the value.
    static unsigned SeedDrawing(int16_t lo, int16_t hi, int16_t value)
    {
        for (unsigned seed = 1; seed < 100000; ++seed) {
            Crt_Srand(seed);
            if (RandomRange(lo, hi) == value) return seed;
        }
        ADD_FAILURE() << "no seed draws " << value;
        return 1;
    }
    // The defenders alone in the theatre: 80,000 of their own with the dead
    // given, of this ambition, their country's manpower 100,000.
    void DefendersOnly(float ambition, uint32_t dead)
    {
        SaveConflictFile({Conflict(THEATRE, ATTACKER, SIDE_ATTACKING), Conflict(THEATRE, THEATRE, SIDE_DEFENDING)});
        SaveTroopFile({Troops(ATTACKER, THEATRE, 50000), Troops(THEATRE, THEATRE, 80000, dead)});
        TCountryNumbers d = Numbers(THEATRE);
        d.Ambition = ambition;
        d.Manpower = 100000;
        d.Owner = THEATRE;
        SetNumbers(THEATRE, d);
    }
};

TEST_F(WarOrders, TheUSWarStateAndTheWarHereFlag)
{
    SaveConflictFile({Conflict(THEATRE, ATTACKER, SIDE_ATTACKING), Conflict(THEATRE, THEATRE, SIDE_DEFENDING),
                      Conflict(US_THEATRE, US_COUNTRY, SIDE_ATTACKING), Conflict(11, US_COUNTRY, SIDE_DEFENDING, 255)});
    struct Case {
        int16_t country, state;
        uint8_t warHere;
    };
    for (Case c : {Case{THEATRE, 0, 1}, Case{US_THEATRE, 1, 1}, Case{11, 0, 0}, Case{12, 0, 0}}) {
        EXPECT_EQ(GetUSWarState(c.country), c.state) << c.country;
        EXPECT_EQ(WAR_WarHere, c.warHere) << c.country;
    }
}

// The owner's records at the location are summed whatever their status (a
// deleted one too), under the busy cursor, which goes back to the normal one.
TEST_F(WarOrders, TroopStrengthCountsEveryRecordOfTheOwnerThere)
{
    SaveTroopFile({Troops(US_COUNTRY, THEATRE, 1000), Troops(US_COUNTRY, THEATRE, 500),
                   Troops(US_COUNTRY, THEATRE, 7000, 0, 255), Troops(US_COUNTRY, 8, 300), Troops(ATTACKER, THEATRE, 40)});
    SetCursorShape(3);
    EXPECT_EQ(SumTroopStrength(US_COUNTRY, THEATRE), 8500);
    EXPECT_EQ(GUI_CursorShape, 0);
    EXPECT_EQ(SumTroopStrength(US_COUNTRY, 9), 0);
}

// A queued demand: the attackers are asked first, then the defenders.
// With no dead, M = 100 + ambition sum squared; a side of ambition 6 (M 136)
// never gives up, since the draw 10..110 cannot pass 138.
TEST_F(WarOrders, AQueuedDemandSettlesByEachSidesMorale)
{
    struct Case {
        const char* what;
        float attackerAmbition, defenderAmbition;
        uint32_t attackerManpower;
        bool defenderTroops;
        int16_t result, owner;
    };
    const Case cases[] = {
        {"attackers without troops give up", 6, 6, 0, true, 2, THEATRE},
        {"defenders without troops give up", 6, 6, 100000, false, 2, ATTACKER},
        {"both sides hold on", 6, 6, 100000, true, 1, THEATRE},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TCountryNumbers d = Numbers(THEATRE);
        d.Owner = THEATRE;
        d.Manpower = 100000;
        SetNumbers(THEATRE, d);
        War(c.attackerAmbition, c.defenderAmbition, c.attackerManpower, c.defenderTroops);
        SIM_Transcript.clear();
        EXPECT_EQ(ResolveSurrenderDemand(THEATRE, US_COUNTRY), c.result);
        EXPECT_EQ(Numbers(THEATRE).Owner, c.owner);
        bool anyActive = false;
        for (const TConflictRec& r : LoadConflictFile()) anyActive |= r.Status == CONFLICT_ACTIVE;
        EXPECT_EQ(anyActive, c.result == 1);
        EXPECT_EQ(Said("strongly rejecting the 'cowardly attempt"), c.result == 1) << SIM_Transcript;
    }
}

// The attackers' draw must pass their morale plus 2: ambition 2 with no
// dead is M = 104, so 106 holds and 107 gives up; the defenders (M 136)
// hold whatever they draw.
TEST_F(WarOrders, AQueuedDemandsDrawMustPassTheMoralePlusTwo)
{
    for (auto [draw, result] : {std::pair<int16_t, int16_t>{106, 1}, {107, 2}}) {
        TCountryNumbers d = Numbers(THEATRE);
        d.Owner = THEATRE;
        d.Manpower = 100000;
        SetNumbers(THEATRE, d);
        War(2, 6);
        Crt_Srand(SeedDrawing(10, 110, draw));
        EXPECT_EQ(ResolveSurrenderDemand(THEATRE, US_COUNTRY), result) << draw;
        EXPECT_EQ(Numbers(THEATRE).Owner, THEATRE) << draw;
    }
}

TEST_F(WarOrders, AQueuedDemandWithoutAWarOrOnUSSoil)
{
    SaveConflictFile({});
    EXPECT_EQ(ResolveSurrenderDemand(THEATRE, US_COUNTRY), 0);
    EXPECT_TRUE(Said("Country7 issued a statement calling the leader of Country162 a fool.")) << SIM_Transcript;
    // The U.S. as theatre never surrenders, whatever its troops.
    SaveConflictFile({Conflict(US_COUNTRY, ATTACKER, SIDE_ATTACKING), Conflict(US_COUNTRY, US_COUNTRY, SIDE_DEFENDING)});
    SaveTroopFile({});
    EXPECT_EQ(ResolveSurrenderDemand(US_COUNTRY, ATTACKER), 1);
    EXPECT_EQ(Numbers(US_COUNTRY).Owner, US_COUNTRY);
}

TEST_F(WarOrders, TheWarRoomsDemandCostsLERWhenRefused)
{
    SelectCountry(THEATRE);
    // No war there: a statement and nothing else.
    SaveConflictFile({});
    TCountryRecord us = Country(US_COUNTRY);
    us.LER = 0.5;
    SetCountry(US_COUNTRY, us);
    DemandSurrender();
    EXPECT_TRUE(Said("not amused by your confusing demand")) << SIM_Transcript;
    EXPECT_EQ(Country(US_COUNTRY).LER, 0.5);

    // Defenders of ambition 6 and no dead hold on (M - (7 - A) x 2 = 134);
    // the refusal costs 0.03 of LER, never below 0.
    War(3, 6);
    DemandSurrender();
    EXPECT_TRUE(Said("cowardly attempt at ending the war early.'  They view this move")) << SIM_Transcript;
    EXPECT_NEAR(Country(US_COUNTRY).LER, 0.47, 1e-12);
    us = Country(US_COUNTRY);
    us.LER = 0.02;
    SetCountry(US_COUNTRY, us);
    DemandSurrender();
    EXPECT_EQ(Country(US_COUNTRY).LER, 0.0);
    EXPECT_EQ(Numbers(THEATRE).Owner, THEATRE);
}

TEST_F(WarOrders, DefendersWithoutTroopsSurrenderToTheWarRoomsDemand)
{
    SelectCountry(THEATRE);
    War(3, 6, 100000, false);
    TWarDamage damage = {};
    damage[THEATRE] = 42;
    SaveDamageFile(damage);
    DemandSurrender();
    EXPECT_EQ(Numbers(THEATRE).Owner, ATTACKER) << "the strongest attacker takes the country";
    LoadDamageFile(damage);
    EXPECT_EQ(damage[THEATRE], 0.0);
    for (const TConflictRec& r : LoadConflictFile()) EXPECT_NE(r.Theatre, THEATRE) << "the ended war is compacted out";
}

TEST_F(WarOrders, SettlingAnOccupationWhenTheUSSurrenders)
{
    // The U.S. attacked and holds country 9: it goes back to itself.
    TCountryNumbers n9 = Numbers(US_THEATRE);
    n9.Owner = US_COUNTRY;
    SetNumbers(US_THEATRE, n9);
    std::vector<TConflictRec> conflicts = {Conflict(US_THEATRE, US_COUNTRY, SIDE_ATTACKING),
                                           Conflict(US_THEATRE, US_THEATRE, SIDE_DEFENDING)};
    uint8_t* numbers = TakeDataFile(NUMBERS_FILE, 1);
    uint8_t* countries = TakeDataFile(COUNTRY_FILE, 1);
    const double usGNP = CountryAt(countries, US_COUNTRY).GNP, gnp9 = CountryAt(countries, US_THEATRE).GNP;
    SettleOccupation(US_COUNTRY, US_THEATRE, nullptr, &conflicts, numbers, countries, ATTACKER, US_THEATRE);
    EXPECT_EQ(NumbersAt(numbers, US_THEATRE).Owner, US_THEATRE);
    EXPECT_EQ(CountryAt(countries, US_COUNTRY).GNP, usGNP - gnp9);
    EXPECT_EQ(conflicts[0].Status, RECORD_ENDED);
    EXPECT_EQ(conflicts[1].Status, CONFLICT_ACTIVE) << "another participant's record stays";

    // A defender that holds the theatre hands it to the victor.
    n9 = NumbersAt(numbers, US_THEATRE);
    n9.Owner = 30;
    PutNumbersAt(numbers, US_THEATRE, n9);
    conflicts = {Conflict(US_THEATRE, 30, SIDE_DEFENDING)};
    const double victorGNP = CountryAt(countries, ATTACKER).GNP;
    SettleOccupation(30, US_THEATRE, nullptr, &conflicts, numbers, countries, ATTACKER, US_THEATRE);
    EXPECT_EQ(NumbersAt(numbers, US_THEATRE).Owner, ATTACKER);
    EXPECT_EQ(CountryAt(countries, ATTACKER).GNP, victorGNP + gnp9);
    ReleaseDataFile(NUMBERS_FILE, 0);
    ReleaseDataFile(COUNTRY_FILE, 0);
}

TEST_F(WarOrders, ANewGovernmentOnlyForACountryTheUSOwns)
{
    SelectCountry(THEATRE);
    ReturnOccupiedCountry();
    EXPECT_TRUE(Said("Country7 says that you do not own them")) << SIM_Transcript;

    TCountryNumbers n = Numbers(THEATRE);
    n.Owner = US_COUNTRY;
    SetNumbers(THEATRE, n);
    const double usGNP = Country(US_COUNTRY).GNP, usPop = Numbers(US_COUNTRY).Population;
    ReturnOccupiedCountry();
    EXPECT_EQ(Numbers(THEATRE).Owner, THEATRE);
    EXPECT_EQ(Country(US_COUNTRY).GNP, usGNP - Country(THEATRE).GNP);
    EXPECT_EQ(Numbers(US_COUNTRY).Population, usPop - Numbers(THEATRE).Population);
    EXPECT_TRUE(Said("Country7 has been returned to autonomy. Their new government is based on ")) << SIM_Transcript;
    TCountryNumbers cur;
    DecodeCountryNumbers(CUR_NumbersRec, &cur);
    EXPECT_EQ(cur.Owner, THEATRE) << "the selected country's buffers are reloaded";
}

// The war room's demand: the defenders give up when a draw of 10..110
// exceeds M - (7 - A) x 2, with M = 100 - 100 x (dead / strength) x 3 + A^2
// for one defending record.
TEST_F(WarOrders, TheWarRoomsDemandDrawsAgainstTheDefendersMorale)
{
    struct Case {
        float ambition;
        uint32_t dead;
        int16_t draw;
        bool surrender;
    };
    const Case cases[] = {
        {2, 0, 94, false},    // M 104, threshold 104 - 5 x 2 = 94: not above it
        {2, 0, 95, true},
        {5, 0, 110, false},   // M 125, threshold 121: no draw reaches it
        {2, 8000, 64, false}, // a tenth dead: M 104 - 30 = 74, threshold 64
        {2, 8000, 65, true},
        {0, 0, 86, false},    // M 100, threshold 100 - 7 x 2 = 86
        {0, 0, 87, true},
    };
    SelectCountry(THEATRE);
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "ambition " << c.ambition << " dead " << c.dead << " draw " << c.draw);
        DefendersOnly(c.ambition, c.dead);
        Crt_Srand(SeedDrawing(10, 110, c.draw));
        DemandSurrender();
        EXPECT_EQ(Numbers(THEATRE).Owner, c.surrender ? ATTACKER : THEATRE);
        EXPECT_EQ(GetUSWarState(THEATRE), 0);
        EXPECT_EQ(WAR_WarHere, c.surrender ? 0 : 1);
    }
}

// The war room's demand on the defenders of ambition 2 with no dead:
// M = 100 + 2 x 2 = 104 and they give up when the draw of 10..110 is above
// M - (7 - 2) x 2 = 94. A side without troops of its own gives up without a
// draw; on U.S. soil the U.S. never gives up and no draw is made. A refusal
// costs 0.03 of the U.S. LER of 0.5 (0.47).
TEST_F(WarOrders, TheWarRoomsDemandDrawsForTheDefendersButNeverOnUSSoil)
{
    struct Case {
        const char* what;
        int16_t theatre;
        bool defenderTroops;
        int16_t draw;
        int draws; // the draws of 10..110 the demand takes
        bool surrender;
    };
    const Case cases[] = {
        {"94 is not above 94: they hold", THEATRE, true, 94, 1, false},
        {"95 is above 94: they give up", THEATRE, true, 95, 1, true},
        {"no troops of their own: they give up undrawn", THEATRE, false, 10, 0, true},
        {"U.S. soil: 95 would end it, but no draw is made", US_COUNTRY, true, 95, 0, false},
        {"U.S. soil without troops: the U.S. holds on", US_COUNTRY, false, 110, 0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const int16_t T = c.theatre;
        SelectCountry(T);
        SaveConflictFile({Conflict(T, ATTACKER, SIDE_ATTACKING), Conflict(T, T, SIDE_DEFENDING)});
        std::vector<TTroopRec> t = {Troops(ATTACKER, T, 50000)};
        if (c.defenderTroops) t.push_back(Troops(T, T, 80000));
        SaveTroopFile(t);
        TCountryNumbers d = Numbers(T);
        d.Ambition = 2;
        d.Manpower = 100000;
        d.Owner = T;
        SetNumbers(T, d);
        TCountryRecord us = Country(US_COUNTRY);
        us.LER = 0.5;
        SetCountry(US_COUNTRY, us);
        CUR_USSummary->LER = 0.5;
        SIM_Transcript.clear();

        const unsigned seed = SeedDrawing(10, 110, c.draw);
        Crt_Srand(seed);
        int16_t draws[2];
        for (int16_t& v : draws) v = RandomRange(10, 110);
        Crt_Srand(seed);
        DemandSurrender();
        EXPECT_EQ(RandomRange(10, 110), draws[c.draws]) << "the demand's draws";

        EXPECT_EQ(Numbers(T).Owner, c.surrender ? ATTACKER : T);
        GetUSWarState(T);
        EXPECT_EQ(WAR_WarHere, c.surrender ? 0 : 1);
        const double ler = c.surrender ? 0.5 : 0.47;
        EXPECT_NEAR(Country(US_COUNTRY).LER, ler, 1e-12);
        EXPECT_NEAR(CUR_USSummary->LER, ler, 1e-12) << "the budget's LER follows";
        EXPECT_EQ(Said("message: \"Your opponent has issued a statement strongly rejecting your `cowardly attempt at "
                       "ending the war early.'  They view this move as a sign that we are weakening.\""),
                  !c.surrender)
            << SIM_Transcript;
    }
}

// The five orders as their buttons give them, each confirmed first.
TEST_F(WarOrders, TheAttackOrderStartsTheWarAndShowsTheNextDay)
{
    SelectCountry(THEATRE);
    SaveConflictFile({});
    SaveTroopFile({Troops(US_COUNTRY, THEATRE, 50000)});
    WAR_State = 0;
    const int64_t day0 = GameState.GameSeconds;
    const int32_t id0 = GameState.NextEventId;

    VORTEX_ConfirmAnswer = 0;
    WarRoom_ATTACK(nullptr);
    EXPECT_TRUE(Said("question: Shall we commence with the attack on Country7? -> no")) << SIM_Transcript;
    EXPECT_EQ(GameState.GameSeconds, day0);
    EXPECT_EQ(GameState.NextEventId, id0);
    EXPECT_TRUE(LoadConflictFile().empty());

    VORTEX_ConfirmAnswer = 1;
    WarRoom_ATTACK(nullptr);
    EXPECT_EQ(WAR_State, 1);
    EXPECT_EQ(GetUSWarState(THEATRE), 1) << "the U.S. attacks in the theatre";
    EXPECT_EQ(GameState.GameSeconds, day0 + 86400) << "one day passes for the battle report";
    EXPECT_GT(GameState.NextEventId, id0) << "the attack took an event id";

    // The U.S. itself: the rebuke, no question.
    SIM_Transcript.clear();
    SelectCountry(US_COUNTRY);
    WarRoom_ATTACK(nullptr);
    EXPECT_TRUE(Said("performing that action on your own country does not make sense")) << SIM_Transcript;
    EXPECT_FALSE(Said("question:")) << SIM_Transcript;
}

TEST_F(WarOrders, ARejectedAttackGivesItsEventIdBack)
{
    // No country selected: the executor rejects the victim.
    GameState.CurrentCountry = -1;
    const int32_t id0 = GameState.NextEventId;
    WarRoom_ATTACK(nullptr);
    EXPECT_EQ(GameState.NextEventId, id0);
    EXPECT_EQ(QSTUFF_GiveBackEventId, 0);
    EXPECT_EQ(WAR_State, 0);
}

TEST_F(WarOrders, TheDefenceOrderJoinsTheDefendersSide)
{
    SelectCountry(THEATRE);
    War(3, 3);
    std::vector<TTroopRec> t = LoadTroopFile();
    t.push_back(Troops(US_COUNTRY, THEATRE, 20000));
    SaveTroopFile(t);
    WAR_State = 0;
    VORTEX_ConfirmAnswer = 0;
    WarRoom_DEFEND(nullptr);
    EXPECT_EQ(GetUSWarState(THEATRE), 0);
    EXPECT_EQ(WAR_State, 0);

    const int64_t day0 = GameState.GameSeconds;
    VORTEX_ConfirmAnswer = 1;
    WarRoom_DEFEND(nullptr);
    EXPECT_TRUE(Said("question: Shall we commence with the defense of Country7? -> yes")) << SIM_Transcript;
    EXPECT_EQ(WAR_State, 1);
    EXPECT_EQ(GameState.GameSeconds, day0 + 86400);
    bool defends = false;
    for (const TConflictRec& r : LoadConflictFile())
        defends |= r.Participant == US_COUNTRY && r.Theatre == THEATRE && r.Side == SIDE_DEFENDING;
    EXPECT_TRUE(defends);
}

TEST_F(WarOrders, TheDemandOrderSettlesAndRelabelsThePanel)
{
    SelectCountry(THEATRE);
    // The U.S. attacks; the defenders hold no troops of their own country.
    SaveConflictFile({Conflict(THEATRE, US_COUNTRY, SIDE_ATTACKING), Conflict(THEATRE, THEATRE, SIDE_DEFENDING)});
    SaveTroopFile({Troops(US_COUNTRY, THEATRE, 50000)});
    TCountryNumbers d = Numbers(THEATRE);
    d.Manpower = 0;
    d.Owner = THEATRE;
    SetNumbers(THEATRE, d);
    WAR_State = 1;
    GameState.CurrentAction = 21;
    VORTEX_ConfirmAnswer = 1;
    WarRoom_DEMANDSURRENDER(nullptr);
    EXPECT_TRUE(Said("question: Shall we demand the surrender of Country7? -> yes")) << SIM_Transcript;
    EXPECT_EQ(Numbers(THEATRE).Owner, US_COUNTRY) << "the country passes to the strongest attacker";
    EXPECT_EQ(WAR_State, 0) << "the war state is taken again";
    EXPECT_EQ(GameState.CurrentAction, -1);
}

// Surrendering with the U.S. itself selected ends the presidency: a draw
// of 0..99 above 74 is an assassination, otherwise a removal from office.
TEST_F(WarOrders, SurrenderingTheUSEndsThePresidency)
{
    static int assassinated, removed;
    SIM_Port.AssassinatePlayer = [](uint8_t) { ++assassinated; };
    SIM_Port.RemovedFromOfficeCinematic = [](uint8_t) { ++removed; };
    SelectCountry(US_COUNTRY);
    VORTEX_ConfirmAnswer = 1;
    for (int16_t draw : {74, 75}) {
        assassinated = removed = 0;
        Crt_Srand(SeedDrawing(0, 99, draw));
        WarRoom_SURRENDER(nullptr);
        EXPECT_EQ(assassinated, draw > 74 ? 1 : 0) << draw;
        EXPECT_EQ(removed, draw > 74 ? 0 : 1) << draw;
    }

    // Another country: the U.S. gives up its war there.
    SelectCountry(US_THEATRE);
    SaveConflictFile({Conflict(US_THEATRE, US_COUNTRY, SIDE_ATTACKING), Conflict(US_THEATRE, US_THEATRE, SIDE_DEFENDING)});
    SaveTroopFile({Troops(US_COUNTRY, US_THEATRE, 1000)});
    WAR_State = 1;
    assassinated = removed = 0;
    WarRoom_SURRENDER(nullptr);
    EXPECT_EQ(assassinated + removed, 0);
    EXPECT_EQ(GetUSWarState(US_THEATRE), 0);
    EXPECT_EQ(WAR_State, 0);
}
} // namespace
