// The war report and the war room's figures: the troop list of a country at
// peace and of a theatre, both sides' totals for the advisors, and the
// lines of the selected country's wars elsewhere.
#include "war_fixture.h"

#include <cstdlib>

namespace {
constexpr int16_t ATT = 10, THEATRE = 11, ALLY = 12, FAR = 30;

class WarReport : public War {
protected:
    std::string Report(int16_t c)
    {
        char* t = BuildWarReport(c);
        std::string s = t;
        std::free(t);
        return s;
    }
};
} // namespace

// A country at peace lists every army on its soil and its own manpower;
// a theatre lists its attackers and defenders with their dead, itself among
// the defenders with its whole manpower, and no observers.
TEST_F(WarReport, TheTroopReport)
{
    SaveTroopFile({Troops(ATT, FAR, 5000, 10), Troops(40, FAR, 1234), Troops(ATT, 31, 777)});
    EXPECT_EQ(Report(FAR), "@mRCURRENT TROOP LEVELS\n@mR\n"
                           "@mSCountry10               5,000\n"
                           "@mSCountry30               100,000\n"
                           "@mSCountry40               1,234\n"
                           "@mS\n@mSNo conflicts here.\n");

    SaveConflictFile({Conflict(THEATRE, ATT, SIDE_ATTACKING), Conflict(THEATRE, THEATRE, SIDE_DEFENDING),
                      Conflict(THEATRE, ALLY, SIDE_DEFENDING), Conflict(THEATRE, 20, SIDE_OBSERVING),
                      Conflict(THEATRE, 21, SIDE_ATTACKING, RECORD_ENDED)});
    SaveTroopFile({Troops(ATT, ATT, 50000, 300), Troops(ATT, ALLY, 2000), Troops(ALLY, ALLY, 7000, 5),
                   Troops(THEATRE, THEATRE, 30000, 100), Troops(20, ALLY, 999), Troops(21, ATT, 500)});
    EXPECT_EQ(Report(THEATRE), "@mRCURRENT TROOP LEVELS\n@mR\n"
                               "@mYATTACKER - In Theater Totals:\n"
                               "@mSCountry10               52,000 (300 dead)\n"
                               "@mS\n@mYDEFENDER - In Theater Totals:\n"
                               "@mSCountry11               100,000 (100 dead)\n"
                               "@mSCountry12               7,000 (5 dead)\n");
}

// A theatre without an active record of its own (held by 12, which defends
// it, or its own record ended) is still listed among the defenders, with its
// whole manpower of 100,000 and no dead: it takes no participant's row.
TEST_F(WarReport, TheTheatreIsAlwaysAmongTheDefenders)
{
    const struct {
        const char* what;
        std::vector<TConflictRec> conflicts;
    } cases[] = {
        {"held by its defender", {Conflict(THEATRE, ATT, SIDE_ATTACKING), Conflict(THEATRE, ALLY, SIDE_DEFENDING)}},
        {"its own record ended",
         {Conflict(THEATRE, ATT, SIDE_ATTACKING), Conflict(THEATRE, THEATRE, SIDE_DEFENDING, RECORD_ENDED),
          Conflict(THEATRE, ALLY, SIDE_DEFENDING)}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        SaveConflictFile(c.conflicts);
        SaveTroopFile({Troops(ATT, ATT, 50000, 300), Troops(ALLY, ALLY, 7000, 5), Troops(THEATRE, THEATRE, 30000, 100)});
        EXPECT_EQ(Report(THEATRE), "@mRCURRENT TROOP LEVELS\n@mR\n"
                                   "@mYATTACKER - In Theater Totals:\n"
                                   "@mSCountry10               50,000 (300 dead)\n"
                                   "@mS\n@mYDEFENDER - In Theater Totals:\n"
                                   "@mSCountry11               100,000 (0 dead)\n"
                                   "@mSCountry12               7,000 (5 dead)\n");
    }
}

// Both sides' totals of a theatre for the advisors: sums over the troop
// records in the area (an owner counted once per record), the ambition
// averaged, morale 100 - 300 x dead / strength + ambition squared, the
// equipment lost as spending per man x dead, a tenth (attackers) or a
// fifth (defenders) of the dead as the population's share.
TEST_F(WarReport, TheTheatresTotalsForTheAdvisors)
{
    SaveConflictFile({Conflict(THEATRE, ATT, SIDE_ATTACKING), Conflict(THEATRE, THEATRE, SIDE_DEFENDING),
                      Conflict(THEATRE, ALLY, SIDE_DEFENDING), Conflict(THEATRE, 20, SIDE_OBSERVING)});
    std::vector<TTroopRec> troops = {Troops(ATT, ATT, 60000, 6000), Troops(THEATRE, THEATRE, 30000, 3000),
                                     Troops(ALLY, ALLY, 10000), Troops(ALLY, THEATRE, 10000, 1000),
                                     Troops(20, ALLY, 4444), Troops(US_COUNTRY, ALLY, 100, 77)};
    SaveTroopFile(troops);
    Army a;
    a.population = 1.0e7;
    a.spending = 200000;
    a.ler = 0.6;
    a.police = 2;
    SetArmy(ATT, a);
    Army t;
    t.manpower = 50000;
    t.population = 2.0e7;
    t.spending = 50000;
    t.ler = 0.5;
    t.ambition = 2;
    t.police = 2;
    SetArmy(THEATRE, t);
    Army al;
    al.manpower = 40000;
    al.population = 1.0e6;
    al.spending = 80000;
    al.ler = 0.7;
    al.ambition = 5;
    al.police = 2;
    SetArmy(ALLY, al);
    TForceTotals at, df;
    double usDead = 0;
    EXPECT_EQ(ComputeTheatreForces(THEATRE, &at, &df, &usDead, LoadConflictFile(), troops), 1);
    EXPECT_EQ(at.Strength, 60000);
    EXPECT_EQ(at.Reserves, 40000);       // 100,000 - 60,000
    EXPECT_EQ(at.Mobilisable, 300000);   // 1e7 x 0.03
    EXPECT_EQ(at.DeadTotal, 6000);
    EXPECT_EQ(at.Morale, 86);            // 100 - 300 x 0.1 + 16
    EXPECT_EQ(at.EquipmentLost, 12000);  // 200,000 / 100,000 x 6,000
    EXPECT_EQ(at.DeadShare, 600);
    EXPECT_EQ(at.Count, 1);
    // Defenders: 11's record and 12's two.
    EXPECT_EQ(df.Strength, 50000);
    EXPECT_EQ(df.Reserves, 80000);       // 20,000 + 30,000 x 2
    EXPECT_EQ(df.Mobilisable, 660000);   // 600,000 + 30,000 x 2
    EXPECT_EQ(df.DeadTotal, 4000);
    EXPECT_EQ(df.HomeTroops, 130000);    // 50,000 + 40,000 x 2
    EXPECT_EQ(df.SpendingSum, 210000);   // 50,000 + 80,000 x 2
    EXPECT_NEAR(df.LERAverage, 1.9, 1e-12);    // a sum: 0.5 + 0.7 x 2
    EXPECT_NEAR(df.AmbitionAverage, 4, 1e-12); // (2 + 5 + 5) / 3
    EXPECT_EQ(df.PoliceAverage, 6);
    EXPECT_EQ(df.Morale, 92);            // 100 - 300 x 0.08 + 16
    EXPECT_NEAR(df.EquipmentLost, 210000.0 / 130000.0 * 4000, 1e-9);
    EXPECT_EQ(df.DeadShare, 800);
    EXPECT_EQ(df.Count, 3);
    EXPECT_EQ(usDead, 77);
}

// A country at peace: the attackers' totals are the U.S.'s near it, the
// defenders' the country's own troops there and its reserves.
TEST_F(WarReport, ACountryAtPeaceAgainstTheUS)
{
    SetNeighbours(FAR, {31});
    std::vector<TTroopRec> troops = {Troops(US_COUNTRY, FAR, 4000, 12), Troops(US_COUNTRY, US_COUNTRY, 50000),
                                     Troops(US_COUNTRY, 31, 1000), Troops(FAR, FAR, 20000), Troops(FAR, 40, 30000)};
    SaveTroopFile(troops);
    TForceTotals at, df;
    double usDead = 0;
    EXPECT_EQ(ComputeTheatreForces(FAR, &at, &df, &usDead, {}, troops), 0);
    EXPECT_EQ(at.Strength, 5000);     // 4,000 + 1,000 in 31
    EXPECT_EQ(at.Reserves, 45000);    // 100,000 - 55,000
    EXPECT_EQ(at.Mobilisable, 300000);
    EXPECT_EQ(at.Morale, 100);
    EXPECT_EQ(df.Reserves, 50000);    // 100,000 - 50,000
    EXPECT_EQ(df.Strength, 70000);    // 20,000 + 50,000
    EXPECT_EQ(df.Mobilisable, 300000); // 10,000,000 x 0.03
    EXPECT_EQ(df.Morale, 100);
    EXPECT_EQ(usDead, 12);
    TCountryNumbers u = Numbers(US_COUNTRY);
    u.Manpower = 10000;
    SetNumbers(US_COUNTRY, u);
    ComputeTheatreForces(FAR, &at, &df, &usDead, {}, troops);
    EXPECT_EQ(at.Reserves, 0);
}

// In the war room the selected country's wars elsewhere are listed with
// its side and the holder of each theatre.
TEST_F(WarReport, TheSelectedCountrysWarsElsewhere)
{
    SaveConflictFile({Conflict(THEATRE, ATT, SIDE_ATTACKING), Conflict(ALLY, ATT, SIDE_DEFENDING),
                      Conflict(ATT, ATT, SIDE_DEFENDING), Conflict(13, ATT, SIDE_ATTACKING, RECORD_ENDED),
                      Conflict(THEATRE, 20, SIDE_ATTACKING)});
    TCountryNumbers n = Numbers(ALLY);
    n.Owner = 20;
    SetNumbers(ALLY, n);
    GameState.CurrentCountry = ATT;
    RefreshWarFigures(); // not in the war room: nothing
    GameState.InWarRoom = 1;
    WAR_ReportText = &report;
    RefreshWarFigures();
    EXPECT_EQ(report, "@mSCountry10 is attacking Country11 in Country11.\n\n"
                      "@mSCountry10 is defending Country20 in Country12.\n\n");
}
