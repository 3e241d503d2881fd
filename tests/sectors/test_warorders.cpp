// The war room's orders and the war module's settlements on a fixture war:
// country 20 attacks country 7; the U.S. fights in country 9.
#include <algorithm>
#include <cstring>
#include <vector>

#include "platform/crand.h"
#include "platform/mw.h"
#include "platform/plat.h"
#include "sectors/WARORDER.h"
#include "sectors/WARROOM.h"
#include "sim/COMBAT.h"
#include "sim/simport.h"
#include "sim/simwork.h"
#include "sim/simworld.h"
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
    // A seed whose first draw in lo..hi (or the one after nth others) is the value.
    static unsigned SeedDrawing(int16_t lo, int16_t hi, int16_t value, int nth = 0)
    {
        for (unsigned seed = 1; seed < 100000; ++seed) {
            Crt_Srand(seed);
            for (int i = 0; i < nth; ++i) RandomRange(lo, hi);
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

// The colours on the screen while the first frame of a message shows.
int StatementPixels[256];
bool StatementRead = false;
void ReadStatement()
{
    if (StatementRead) return;
    StatementRead = true;
    for (int y = 0; y < MW_SCREEN_H; ++y)
        for (int x = 0; x < MW_SCREEN_W; ++x)
            if (const int p = MW_GetPixel(x, y); p >= 0) ++StatementPixels[p];
}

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
// The assassination is a death at home (reason 162), whatever an earlier
// end left (here the player's own exit, -1); the removal's scene sets its
// own reason.
TEST_F(WarOrders, SurrenderingTheUSEndsThePresidency)
{
    static int assassinated, removed;
    SIM_Port.AssassinatePlayer = [](uint8_t) { ++assassinated; };
    SIM_Port.RemovedFromOfficeCinematic = [](uint8_t) { ++removed; };
    SelectCountry(US_COUNTRY);
    VORTEX_ConfirmAnswer = 1;
    for (int16_t draw : {74, 75}) {
        assassinated = removed = 0;
        GAME_EndReason = -1;
        Crt_Srand(SeedDrawing(0, 99, draw));
        WarRoom_SURRENDER(nullptr);
        EXPECT_EQ(assassinated, draw > 74 ? 1 : 0) << draw;
        EXPECT_EQ(removed, draw > 74 ? 0 : 1) << draw;
        EXPECT_EQ(GAME_EndReason, draw > 74 ? US_COUNTRY : -1) << draw;
    }
    GAME_EndReason = 0;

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

// A queued demand as the queue runs it, outside the war room: the attackers
// are asked first (the first draw), the defenders only while the war goes
// on (the second). A side gives up on a draw of 10..110 above its M + 2;
// with no dead M = 100 + ambition x ambition, so ambition 6 (M 136) never
// gives up and ambition 2 (M 104) gives up above 106. Attackers with no
// strength there have M = 0 and give up at any draw.
TEST_F(WarOrders, AQueuedDemandAsksTheDefendersOnlyWhileTheAttackersHoldOn)
{
    const char* attackersGiveUp =
        "message: S U R R E N D E R !   --  Country20 has surrendered!  Country7 has successfully defended itself!";
    const char* defendersGiveUp = "message: S U R R E N D E R !   --  Country7 has lost!  Country20 has successfully "
                                  "taken possession of Country7!";
    struct Case {
        const char* what;
        float attackerAmbition, defenderAmbition;
        uint32_t attackerStrength;
        int nth; // the deciding draw: 0 the attackers', 1 the defenders'
        int16_t draw;
        uint8_t inWarRoom;
        int16_t result, owner;
        const char* said; // all that is shown
    };
    const Case cases[] = {
        {"the attackers' 107 is above 106", 2, 6, 50000, 0, 107, 0, 2, THEATRE, attackersGiveUp},
        {"the attackers' 106 is not: the defenders hold at any draw", 2, 6, 50000, 0, 106, 0, 1, THEATRE, ""},
        {"attackers of no strength there give up at 10", 6, 6, 0, 0, 10, 0, 2, THEATRE,
         "message: S U R R E N D E R !   --  The invading country has surrendered!  Country7 has successfully "
         "defended itself!"},
        {"the defenders' 106 is not above 106", 6, 2, 50000, 1, 106, 0, 1, THEATRE, ""},
        {"the defenders' 107 is", 6, 2, 50000, 1, 107, 0, 2, ATTACKER, defendersGiveUp},
        {"in the war room the refusal is told", 6, 2, 50000, 1, 106, 1, 1, THEATRE,
         "message: \"Country7 has issued a statement strongly rejecting the 'cowardly attempt at ending the war early' "
         "proposed by Country162.\""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SaveConflictFile({Conflict(THEATRE, ATTACKER, SIDE_ATTACKING), Conflict(THEATRE, THEATRE, SIDE_DEFENDING)});
        SaveTroopFile({Troops(ATTACKER, THEATRE, c.attackerStrength), Troops(THEATRE, THEATRE, 80000)});
        SetN(ATTACKER, [&](TCountryNumbers& n) { n.Ambition = c.attackerAmbition; });
        SetN(THEATRE, [&](TCountryNumbers& n) {
            n.Ambition = c.defenderAmbition;
            n.Owner = THEATRE;
            n.Manpower = 100000;
        });
        GameState.InWarRoom = c.inWarRoom;
        SIM_Transcript.clear();
        Crt_Srand(SeedDrawing(10, 110, c.draw, c.nth));
        EXPECT_EQ(ResolveSurrenderDemand(THEATRE, US_COUNTRY), c.result);
        EXPECT_EQ(Numbers(THEATRE).Owner, c.owner);
        EXPECT_EQ(SIM_Transcript, *c.said ? std::string(c.said) + "\n" : "");
        // The settled war's home army is cleared, and the file keeps it so.
        EXPECT_EQ(SumTroopStrength(THEATRE, THEATRE), c.result == 2 ? 0 : 80000);
    }
}

// Where no war goes on in the country, both demands meet a statement and
// change nothing: no record at all, only the records of a war that has
// ended (status 255), or a war in another country. The defenders there have
// no troops of their own, so a war counted would end at once.
TEST_F(WarOrders, ADemandWhereNoWarGoesOnIsNotAmused)
{
    struct Case {
        const char* what;
        std::vector<TConflictRec> conflicts;
    };
    const Case cases[] = {
        {"no war anywhere", {}},
        {"the war there has ended",
         {Conflict(THEATRE, ATTACKER, SIDE_ATTACKING, 255), Conflict(THEATRE, THEATRE, SIDE_DEFENDING, 255)}},
        {"a war elsewhere",
         {Conflict(US_THEATRE, ATTACKER, SIDE_ATTACKING), Conflict(US_THEATRE, US_THEATRE, SIDE_DEFENDING)}},
    };
    SelectCountry(THEATRE);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SaveConflictFile(c.conflicts);
        SaveTroopFile({Troops(ATTACKER, THEATRE, 50000)});
        Set(US_COUNTRY, [](TCountryRecord& r) { r.LER = 0.5; });
        SIM_Transcript.clear();
        SetCursorShape(3);
        DemandSurrender();
        EXPECT_EQ(GUI_CursorShape, 0) << "the busy cursor goes";
        EXPECT_EQ(SIM_Transcript, "message: Country7 issued a statement saying that they are not amused by your "
                                  "confusing demand for their surrender.\n");
        EXPECT_EQ(Country(US_COUNTRY).LER, 0.5);
        EXPECT_EQ(Numbers(THEATRE).Owner, THEATRE);
        SIM_Transcript.clear();
        EXPECT_EQ(ResolveSurrenderDemand(THEATRE, US_COUNTRY), 0);
        EXPECT_EQ(SIM_Transcript, "message: Country7 issued a statement calling the leader of Country162 a fool.  "
                                  "They stated they are not amused by the demand for their surrender.\n");
        EXPECT_EQ(Numbers(THEATRE).Owner, THEATRE);
    }
}

// Who stands on which side of the theatre in the war room's demand. The
// strongest attacker takes a country that gives up; of equal ones the first
// listed. Observers are no side. Two defenders of ambition 2 with no dead:
// M = 100 + (2 + 2) x (2 + 2) = 116 and A = 4 / 2 = 2, so they give up
// above 116 - (7 - 2) x 2 = 106. A single soldier of ambition 6 (M 136,
// above any draw) is not below strength 1 and holds.
TEST_F(WarOrders, TheWarRoomsDemandCountsEachSideOfTheTheatre)
{
    constexpr int16_t OTHER = 30;
    struct Case {
        const char* what;
        std::vector<TConflictRec> conflicts;
        std::vector<TTroopRec> troops;
        float ambition; // of the theatre and of OTHER
        int16_t draw, owner;
    };
    const Case cases[] = {
        {"two attackers of 50,000: the first listed",
         {Conflict(THEATRE, OTHER, SIDE_ATTACKING), Conflict(THEATRE, ATTACKER, SIDE_ATTACKING),
          Conflict(THEATRE, THEATRE, SIDE_DEFENDING)},
         {Troops(ATTACKER, THEATRE, 50000), Troops(OTHER, THEATRE, 50000)}, 6, 10, OTHER},
        {"the second listed a soldier stronger",
         {Conflict(THEATRE, OTHER, SIDE_ATTACKING), Conflict(THEATRE, ATTACKER, SIDE_ATTACKING),
          Conflict(THEATRE, THEATRE, SIDE_DEFENDING)},
         {Troops(ATTACKER, THEATRE, 50001), Troops(OTHER, THEATRE, 50000)}, 6, 10, ATTACKER},
        {"an observer's army is not the defenders'",
         {Conflict(THEATRE, ATTACKER, SIDE_ATTACKING), Conflict(THEATRE, THEATRE, SIDE_DEFENDING),
          Conflict(THEATRE, OTHER, SIDE_OBSERVING)},
         {Troops(ATTACKER, THEATRE, 50000), Troops(OTHER, THEATRE, 80000)}, 6, 10, ATTACKER},
        {"two defenders: 106 is not above 106",
         {Conflict(THEATRE, ATTACKER, SIDE_ATTACKING), Conflict(THEATRE, THEATRE, SIDE_DEFENDING),
          Conflict(THEATRE, OTHER, SIDE_DEFENDING)},
         {Troops(ATTACKER, THEATRE, 50000), Troops(THEATRE, THEATRE, 40000), Troops(OTHER, THEATRE, 40000)}, 2, 106,
         THEATRE},
        {"two defenders: 107 is",
         {Conflict(THEATRE, ATTACKER, SIDE_ATTACKING), Conflict(THEATRE, THEATRE, SIDE_DEFENDING),
          Conflict(THEATRE, OTHER, SIDE_DEFENDING)},
         {Troops(ATTACKER, THEATRE, 50000), Troops(THEATRE, THEATRE, 40000), Troops(OTHER, THEATRE, 40000)}, 2, 107,
         ATTACKER},
        {"a single soldier holds",
         {Conflict(THEATRE, ATTACKER, SIDE_ATTACKING), Conflict(THEATRE, THEATRE, SIDE_DEFENDING)},
         {Troops(ATTACKER, THEATRE, 50000), Troops(THEATRE, THEATRE, 1)}, 6, 110, THEATRE},
    };
    SelectCountry(THEATRE);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SaveConflictFile(c.conflicts);
        SaveTroopFile(c.troops);
        for (int16_t k : {THEATRE, OTHER})
            SetN(k, [&](TCountryNumbers& n) {
                n.Ambition = c.ambition;
                n.Owner = k;
                n.Manpower = 100000;
            });
        Crt_Srand(SeedDrawing(10, 110, c.draw));
        DemandSurrender();
        EXPECT_EQ(Numbers(THEATRE).Owner, c.owner);
    }
}

// The war room's demand that ends the war: the day's report tells the
// surrender, the defenders' home army is cleared in the troop file, and the
// busy cursor goes back to the normal one. Defenders of ambition 2 with no
// dead give up above 94.
TEST_F(WarOrders, AWarRoomSurrenderIsReportedAndItsTroopsSettled)
{
    SelectCountry(THEATRE);
    DefendersOnly(2, 0);
    ASSERT_EQ(NewWarReportText(20480), 0);
    Crt_Srand(SeedDrawing(10, 110, 95));
    SetCursorShape(3);
    DemandSurrender();
    EXPECT_EQ(GUI_CursorShape, 0);
    ASSERT_NE(WAR_ReportText, nullptr);
    EXPECT_EQ(WAR_ReportText->rfind("@mR*  --  S U R R E N D E R !  --  *\nCountry7 has lost!  Country20 has successfully "
                                    "taken possession of Country7!@mS\n",
                                    0),
              0u)
        << *WAR_ReportText;
    EXPECT_EQ(SumTroopStrength(THEATRE, THEATRE), 0);
    delete WAR_ReportText;
    WAR_ReportText = nullptr;
}

// A new government for a country the U.S. holds is drawn friendly to the
// U.S.: democratic nationalism (J) befriends capitalism (A) only, whose
// governments rate 4 to 6, held at the world's ethic factor 3 + 1, so 4.
// The U.S. gives up the country's military spending (500 - 40 = 460), and
// the selected country's working records are read again.
TEST_F(WarOrders, ANewGovernmentIsDrawnFriendlyToTheUS)
{
    SetN(US_COUNTRY, [](TCountryNumbers& n) { n.Ideology = 'J'; });
    SetN(THEATRE, [](TCountryNumbers& n) {
        n.Owner = US_COUNTRY;
        n.Ideology = 'B';
        n.Ethic = 1;
    });
    Set(US_COUNTRY, [](TCountryRecord& r) { r.MilitarySpending = 500; });
    Set(THEATRE, [](TCountryRecord& r) { r.MilitarySpending = 40; });
    SelectCountry(THEATRE);
    SIM_Transcript.clear();
    ReturnOccupiedCountry();
    EXPECT_EQ(SIM_Transcript, "message: Country7 has been returned to autonomy. Their new government is based on "
                              "capitalism.  This new government has been rated by the state department as a level 4 "
                              "ethic.\n");
    EXPECT_EQ(Numbers(THEATRE).Ideology, 'A');
    EXPECT_EQ(Numbers(THEATRE).Ethic, 4.0f);
    EXPECT_EQ(Country(US_COUNTRY).MilitarySpending, 460.0);
    TCountryNumbers cur;
    DecodeCountryNumbers(CUR_NumbersRec, &cur);
    EXPECT_EQ(cur.Owner, THEATRE);
    EXPECT_EQ(cur.Ideology, 'A');
}

// An occupation settled when the U.S. surrenders. The holder (GNP 1,000,
// military spending 500) loses the theatre's (200 and 40). An attacker that
// holds it gives it its autonomy, with a government drawn by the installer;
// a defender that holds it hands it to the victor, who gains the theatre's
// GNP and spending and draws the government. A reference of democratic
// nationalism (J) draws capitalism (A, level 4 as above), one of zionism (G)
// draws zionism.
TEST_F(WarOrders, AnOccupationSettledPassesTheTheatreWithItsGovernment)
{
    constexpr int16_t HOLDER = 30, INSTALLER = 40;
    struct Case {
        const char* what;
        uint8_t side;
        char victorLetter, installerLetter;
        int16_t owner;
        char letter;
        double victorGNP, victorSpending;
    };
    const Case cases[] = {
        {"an attacker gives it its autonomy", SIDE_ATTACKING, 'G', 'J', US_THEATRE, 'A', 1000, 300},
        {"a defender hands it to the victor", SIDE_DEFENDING, 'J', 'G', ATTACKER, 'A', 1200, 340},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SetN(US_THEATRE, [](TCountryNumbers& n) {
            n.Owner = HOLDER;
            n.Ideology = 'B';
        });
        SetN(ATTACKER, [&](TCountryNumbers& n) { n.Ideology = c.victorLetter; });
        SetN(INSTALLER, [&](TCountryNumbers& n) { n.Ideology = c.installerLetter; });
        Set(US_THEATRE, [](TCountryRecord& r) {
            r.GNP = 200;
            r.MilitarySpending = 40;
        });
        Set(HOLDER, [](TCountryRecord& r) {
            r.GNP = 1000;
            r.MilitarySpending = 500;
        });
        Set(ATTACKER, [](TCountryRecord& r) {
            r.GNP = 1000;
            r.MilitarySpending = 300;
        });
        std::vector<TConflictRec> conflicts = {Conflict(US_THEATRE, HOLDER, c.side)};
        uint8_t* numbers = TakeDataFile(NUMBERS_FILE, 1);
        uint8_t* countries = TakeDataFile(COUNTRY_FILE, 1);
        SettleOccupation(HOLDER, US_THEATRE, nullptr, &conflicts, numbers, countries, ATTACKER, INSTALLER);
        EXPECT_EQ(conflicts[0].Status, RECORD_ENDED);
        const TCountryNumbers t = NumbersAt(numbers, US_THEATRE);
        EXPECT_EQ(t.Owner, c.owner);
        EXPECT_EQ(t.Ideology, c.letter);
        EXPECT_EQ(t.Ethic, 4.0f);
        EXPECT_EQ(CountryAt(countries, ATTACKER).GNP, c.victorGNP);
        EXPECT_EQ(CountryAt(countries, ATTACKER).MilitarySpending, c.victorSpending);
        EXPECT_EQ(CountryAt(countries, HOLDER).GNP, 800.0);
        EXPECT_EQ(CountryAt(countries, HOLDER).MilitarySpending, 460.0);
        ReleaseDataFile(NUMBERS_FILE, 1);
        ReleaseDataFile(COUNTRY_FILE, 1);
    }
}

// The orders that make no sense on the U.S. itself only rebuke the
// President: no question, nothing done.
TEST_F(WarOrders, OrdersOnTheUSItselfOnlyRebuke)
{
    struct Case {
        const char* what;
        void (*order)(TControl*);
    };
    const Case cases[] = {
        {"attack", WarRoom_ATTACK},
        {"new government", WarRoom_NEWGOVERNMENT},
        {"troop level", WarRoom_TROOPLEVEL},
    };
    SelectCountry(US_COUNTRY);
    VORTEX_ConfirmAnswer = 1;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SIM_Transcript.clear();
        WAR_TroopLevel = 1234;
        WAR_State = 5;
        c.order(nullptr);
        EXPECT_TRUE(Said("performing that action on your own country does not make sense")) << SIM_Transcript;
        EXPECT_FALSE(Said("question:")) << SIM_Transcript;
        EXPECT_EQ(WAR_TroopLevel, 1234);
        EXPECT_EQ(WAR_State, 5);
    }
}

// The new-government order asks first; on yes the country is returned; either
// way the war state is taken again and the panel relabelled.
TEST_F(WarOrders, TheNewGovernmentOrderAsksAndRelabelsThePanel)
{
    SetN(THEATRE, [](TCountryNumbers& n) { n.Owner = US_COUNTRY; });
    SelectCountry(THEATRE);
    SaveConflictFile({});
    for (uint8_t yes : {0, 1}) {
        SCOPED_TRACE(int(yes));
        SIM_Transcript.clear();
        WAR_State = 5;
        GameState.CurrentAction = 21;
        VORTEX_ConfirmAnswer = yes;
        WarRoom_NEWGOVERNMENT(nullptr);
        EXPECT_TRUE(Said(yes ? "question: Shall we commence with the new government in Country7? -> yes"
                             : "question: Shall we commence with the new government in Country7? -> no"))
            << SIM_Transcript;
        EXPECT_EQ(Numbers(THEATRE).Owner, yes ? THEATRE : US_COUNTRY);
        EXPECT_EQ(WAR_State, 0);
        EXPECT_EQ(GameState.CurrentAction, -1);
    }
}

// The attack order: its button is erased (to colour 0) and hidden after the
// question whatever the answer; on yes the suspects are picked for an attack (code 21, without
// the traitor) and the day's report opens.
TEST_F(WarOrders, TheAttackOrderHidesItsButtonAndNamesTheAttack)
{
    static int picked[2];
    SIM_Port.PickSuspects = [](uint8_t withTraitor, int16_t code, uint8_t*) {
        picked[0] = withTraitor;
        picked[1] = code;
    };
    SelectCountry(THEATRE);
    TPushButton* b = NewPushButton(CS_NORMAL, 400, 300, 80, 20, nullptr, nullptr, nullptr);
    ASSERT_NE(b, nullptr);
    // The plain button drawn in a colour of its own, so that its erasing shows.
    const int fill = GUI_FillColour;
    GUI_FillColour = 5;
    for (uint8_t yes : {0, 1}) {
        SCOPED_TRACE(int(yes));
        SaveConflictFile({});
        SaveTroopFile({Troops(US_COUNTRY, THEATRE, 50000)});
        SetControlState(&b->Head, CS_NORMAL);
        std::memset(MW_ScreenPixels, 77, MW_SCREEN_W * MW_SCREEN_H);
        picked[0] = picked[1] = -1;
        delete WAR_ReportText;
        WAR_ReportText = nullptr;
        VORTEX_ConfirmAnswer = yes;
        WarRoom_ATTACK(&b->Head);
        EXPECT_EQ(b->Head.State, CS_HIDDEN);
        EXPECT_EQ(MW_ScreenPixels[310 * MW_SCREEN_W + 440], 0);
        EXPECT_EQ(picked[0], yes ? 0 : -1);
        EXPECT_EQ(picked[1], yes ? 21 : -1);
        EXPECT_EQ(WAR_ReportText != nullptr, yes == 1);
    }
    GUI_FillColour = fill;
    FreeButton(b);
    delete WAR_ReportText;
    WAR_ReportText = nullptr;
}

// The defence and demand orders carried out open the day's report; the
// demand's refusal is told and costs LER, a day passes and the war state is
// taken again (the U.S. still attacks there). Defenders of ambition 6 (M 136)
// hold at any draw.
TEST_F(WarOrders, TheDefenceAndDemandOrdersOpenTheDaysReport)
{
    SelectCountry(THEATRE);
    War(3, 3);
    std::vector<TTroopRec> t = LoadTroopFile();
    t.push_back(Troops(US_COUNTRY, THEATRE, 20000));
    SaveTroopFile(t);
    VORTEX_ConfirmAnswer = 1;
    delete WAR_ReportText;
    WAR_ReportText = nullptr;
    WarRoom_DEFEND(nullptr);
    EXPECT_NE(WAR_ReportText, nullptr) << "the defence's day";

    SaveConflictFile({Conflict(THEATRE, US_COUNTRY, SIDE_ATTACKING), Conflict(THEATRE, THEATRE, SIDE_DEFENDING)});
    SaveTroopFile({Troops(US_COUNTRY, THEATRE, 20000), Troops(THEATRE, THEATRE, 80000)});
    SetN(THEATRE, [](TCountryNumbers& n) {
        n.Ambition = 6;
        n.Owner = THEATRE;
    });
    WAR_State = 0;
    GameState.CurrentAction = 21;
    delete WAR_ReportText;
    WAR_ReportText = nullptr;
    SIM_Transcript.clear();
    const int64_t day0 = GameState.GameSeconds;
    WarRoom_DEMANDSURRENDER(nullptr);
    EXPECT_TRUE(Said("message: \"Your opponent has issued a statement strongly rejecting")) << SIM_Transcript;
    EXPECT_NE(WAR_ReportText, nullptr) << "the demand's day";
    EXPECT_EQ(GameState.GameSeconds, day0 + 86400);
    EXPECT_EQ(WAR_State, 1);
    EXPECT_EQ(GameState.CurrentAction, -1);
    delete WAR_ReportText;
    WAR_ReportText = nullptr;
}

// Surrendering with the U.S. itself selected ends the presidency and nothing
// else: the panel is not taken again.
TEST_F(WarOrders, SurrenderingTheUSDoesNothingElse)
{
    SIM_Port.AssassinatePlayer = [](uint8_t) {};
    SIM_Port.RemovedFromOfficeCinematic = [](uint8_t) {};
    SelectCountry(US_COUNTRY);
    SaveConflictFile({});
    VORTEX_ConfirmAnswer = 1;
    WAR_State = 1;
    GameState.CurrentAction = 21;
    WarRoom_SURRENDER(nullptr);
    EXPECT_TRUE(Said("question: Shall we surrender to Country162? -> yes")) << SIM_Transcript;
    EXPECT_EQ(WAR_State, 1);
    EXPECT_EQ(GameState.CurrentAction, 21);
}

// The war room's statements are written in colour 20 (light grey), not in
// the dark grey 21 beside it.
TEST_F(WarOrders, TheWarRoomsStatementsAreLightGrey)
{
    SelectCountry(THEATRE);
    SaveConflictFile({});
    int before[256] = {};
    for (int y = 0; y < MW_SCREEN_H; ++y)
        for (int x = 0; x < MW_SCREEN_W; ++x)
            if (const int p = MW_GetPixel(x, y); p >= 0) ++before[p];
    std::fill(std::begin(StatementPixels), std::end(StatementPixels), 0);
    StatementRead = false;
    Plat_AddPollHook(ReadStatement);
    DemandSurrender();
    Plat_RemovePollHook(ReadStatement);
    ASSERT_TRUE(StatementRead);
    EXPECT_GT(StatementPixels[20] - before[20], 100);
    EXPECT_LE(StatementPixels[21] - before[21], 0);
}
} // namespace
