// Wars on the fixture world: countries 10, 11 and 12 border one another, the
// war files start empty, and a few helpers write conflicts, troops and the
// figures of an army, and find a seed for the draws a case needs.
#pragma once
#include <climits>
#include <initializer_list>
#include <string>
#include <vector>

#include "sim_fixture.h"

#include "sim/COMBAT.h"
#include "sim/simport.h"
#include "sim/simwork.h"

// One draw of RandomRange(lo, hi) a case needs; ANY takes whatever comes.
struct TDraw {
    int16_t lo, hi, want;
};
constexpr int16_t ANY = INT16_MIN;

// A seed after which the next draws of RandomRange give the values listed.
inline uint32_t SeedFor(const std::vector<TDraw>& draws)
{
    for (uint32_t seed = 1; seed < 20000000; ++seed) {
        Crt_Srand(seed);
        bool all = true;
        for (const TDraw& d : draws) {
            int16_t v = RandomRange(d.lo, d.hi);
            if (d.want != ANY && v != d.want) {
                all = false;
                break;
            }
        }
        if (all) return seed;
    }
    ADD_FAILURE() << "no seed draws the wanted values";
    return 1;
}
inline uint32_t SeedFor(std::initializer_list<TDraw> draws) { return SeedFor(std::vector<TDraw>(draws)); }

class War : public SimWorld {
protected:
    std::string report;

    void SetUp() override
    {
        SimWorld::SetUp();
        // The world's tables stay in memory as in a game.
        for (int id = COUNTRY_FILE; id <= REGION_FILE; ++id) ASSERT_EQ(MakeDataFileResident(id), DATA_OK);
        // Countries 10, 11 and 12 border one another.
        SetNeighbours(10, {11, 12});
        SetNeighbours(11, {10, 12});
        SetNeighbours(12, {10, 11});
        std::remove("CONFLICT.FIL");
        std::remove("TROOPS.FIL");
        std::remove("DAMAGE.FIL");
        SIM_Transcript.clear();
        WAR_ReportText = nullptr;
    }
    void TearDown() override
    {
        WAR_ReportText = nullptr;
        SIM_TranscriptOn = 0;
        SIM_Port = TSimPort{};
        GameState.InWarRoom = 0;
        SimWorld::TearDown();
    }
    static int Active(const std::vector<TConflictRec>& v)
    {
        int n = 0;
        for (const auto& r : v) n += r.Status == CONFLICT_ACTIVE;
        return n;
    }
    static TConflictRec Conflict(int16_t theatre, int16_t participant, uint8_t side, uint8_t status = CONFLICT_ACTIVE)
    {
        return TConflictRec{status, side, theatre, participant, GAME_EPOCH, GAME_EPOCH};
    }
    static TTroopRec Troops(int16_t owner, int16_t location, uint32_t strength, uint32_t dead = 0)
    {
        return TTroopRec{TROOP_ACTIVE, owner, location, strength, strength, dead, GAME_EPOCH, GAME_EPOCH};
    }
    // The figures of a country that a war reads.
    struct Army {
        uint32_t manpower = 100000;
        double population = 1.0e9;
        double spending = 100000;
        double ler = 0.8;
        float ambition = 4;
        double police = 1;
        int16_t nuclear = 0;
        double peace = 3;
    };
    void SetArmy(int c, const Army& a)
    {
        TCountryNumbers n = Numbers(c);
        n.Manpower = a.manpower;
        n.Population = a.population;
        n.Ambition = a.ambition;
        n.PoliceLevel = a.police;
        SetNumbers(c, n);
        TCountryRecord r = Country(c);
        r.MilitarySpending = a.spending;
        r.LER = a.ler;
        r.NuclearWeaponsLevel = a.nuclear;
        r.PeaceLevel = a.peace;
        SetCountry(c, r);
    }
    // The troop record of the owner at the location, as the file holds it.
    static TTroopRec TroopsOf(int16_t owner, int16_t location)
    {
        for (const TTroopRec& r : LoadTroopFile())
            if (r.Owner == owner && r.Location == location) return r;
        ADD_FAILURE() << "no troops of " << owner << " at " << location;
        return TTroopRec{};
    }
    static double Damage(int c)
    {
        TWarDamage d;
        LoadDamageFile(d);
        return d[c];
    }
    // The day's battles in the war room's daily mode, its report kept.
    void WarRoomDay()
    {
        GameState.InWarRoom = 1;
        report.clear();
        WAR_ReportText = &report;
        RunWarDay();
        WAR_ReportText = nullptr;
    }
};
