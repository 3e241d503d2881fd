// The war room's orders and the war module's settlements on a fixture war:
// country 20 attacks country 7; the U.S. fights in country 9.
#include <vector>

#include "sectors/WARORDER.h"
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
    }
    void TearDown() override
    {
        SIM_TranscriptOn = 0;
        GameState.InWarRoom = 0;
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
    double damage[NUM_COUNTRIES] = {};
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
} // namespace
