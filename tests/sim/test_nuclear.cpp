// The nuclear aftermath: region and world damage, alliances broken, and the
// major powers' responses.
#include "sim_fixture.h"

#include "sim/NUKEAFTR.h"

namespace {
class Nuclear : public SimWorld {
protected:
    void SetUp() override
    {
        SimWorld::SetUp();
        std::free(WORLD_Fallout);
        WORLD_Fallout = (int16_t*)std::calloc(NUM_COUNTRIES, sizeof(int16_t));
    }
    void TearDown() override
    {
        std::free(WORLD_Fallout);
        WORLD_Fallout = nullptr;
        SimWorld::TearDown();
    }
};
} // namespace

TEST_F(Nuclear, RegionDamageSparesTheStruckCountryAndBreaksTheStrikersTeam)
{
    // Region 2 holds countries 20..29; 21 strikes 22; 21, 23 and 24 share team 5.
    for (int c : {21, 23, 24}) {
        TCountryRecord r = Country(c);
        r.Bloc = 5;
        SetCountry(c, r);
    }
    double gnp22 = Country(22).GNP, gnp23 = Country(23).GNP;
    RegionRadiationDamage(2, 21, 22);
    EXPECT_DOUBLE_EQ(Country(22).GNP, gnp22);
    EXPECT_DOUBLE_EQ(Country(23).GNP, gnp23 * 0.75);
    EXPECT_EQ(Country(23).Bloc, 0);
    EXPECT_EQ(Country(24).Bloc, 0);
    EXPECT_EQ(Country(21).Bloc, 5); // the striker keeps its team
    EXPECT_EQ(WORLD_Fallout[23], 4);
    EXPECT_EQ(WORLD_Fallout[22], 0);
    TCountryStrategy s = Strategy(23);
    EXPECT_EQ(s.NuclearThreatAnxiety, 100.0);
    EXPECT_NEAR(s.SocialThreatAnxiety, 39.0, 1e-9);
}

TEST_F(Nuclear, WorldDamageReachesEveryoneAndLowersUnarmedLevels)
{
    TCountryRecord r = Country(40);
    r.NuclearWeaponsLevel = 6;
    SetCountry(40, r);
    double gnp = Country(22).GNP;
    WorldRadiationDamage(21, 22);
    EXPECT_DOUBLE_EQ(Country(22).GNP, gnp * 0.85);
    EXPECT_EQ(Country(40).NuclearWeaponsLevel, 4);
    for (int c = 0; c < NUM_COUNTRIES; ++c) EXPECT_EQ(WORLD_Fallout[c], 2);
    TWorldRecord w;
    GetWorldRecord(&w);
    EXPECT_GE(w.WorldPeaceLevel, 1.0f);
    // The ethic sum is left undivided until the next year end.
    EXPECT_GT(w.WorldEthicFactor, 100.0);
}

TEST_F(Nuclear, StrongMajorPowersAlwaysRespond)
{
    // Major powers 101..114 with influence 7 answer for certain.
    for (int c = 101; c < 115; ++c) {
        TCountryRecord r = Country(c);
        r.TotalInfluence = 7.0;
        SetCountry(c, r);
    }
    WtaNukeRetal(-1, 50, 60);
    int responses = 0;
    for (int i = 0; i < QSTUFF_QueueCount; ++i) {
        const TQueueRec& q = QSTUFF_Queue[i];
        EXPECT_EQ(q.VictimCountry, 50);
        EXPECT_NE(q.ActingCountry, US_COUNTRY);
        EXPECT_NE(q.eventcode, ACT_NUCLEAR_STRIKE); // no warheads anywhere
        ++responses;
    }
    // Same team (all 0) as the struck country: one answer each at least, and
    // at most two (the first only for armed powers).
    EXPECT_GE(responses, 14);
    EXPECT_LE(responses, 28);
}
