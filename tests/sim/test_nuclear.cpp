// The nuclear aftermath: region and world damage, alliances broken, and the
// major powers' responses.
#include "sim_fixture.h"

#include <algorithm>

#include "platform/crand.h"
#include "sim/simwork.h"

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

namespace {
// The first seed after which the generator's next draws satisfy the test.
template <typename F>
uint32_t SeedWhere(F draws)
{
    for (uint32_t seed = 1; seed < 3000000; ++seed) {
        Crt_Srand(seed);
        if (draws()) return seed;
    }
    ADD_FAILURE() << "no seed";
    return 1;
}

struct TFigures {
    double ni, mi, ns, eff, ms, ler, gnp, peace, pop;
    uint32_t manpower;
    float growth, ambition, ethic;
    double police, outcry;
};

class NuclearDamage : public Nuclear {
public:
    // Aid needs 10, 20, 30, 40, 50; anxieties economic 50, social 80,
    // political 20, military and nuclear 10.
    void SetNeedsAndAnxieties(int16_t c)
    {
        TCountryStrategy st = Strategy(c);
        st.HumanitarianAidNeed = 10, st.EconomicAidNeed = 20, st.IntelligenceAidNeed = 30, st.MilitaryAidNeed = 40;
        st.NuclearAidNeed = 50;
        st.EconomicThreatAnxiety = 50, st.SocialThreatAnxiety = 80, st.PoliticalThreatAnxiety = 20;
        st.MilitaryThreatAnxiety = 10, st.NuclearThreatAnxiety = 10;
        SetStrategy(c, st);
    }
    void Put(int16_t c, const TFigures& f)
    {
        TCountryRecord r = Country(c);
        r.NuclearInfluence = f.ni, r.MilitaryInfluence = f.mi, r.NuclearSpending = f.ns, r.MilitaryEfficiency = f.eff;
        r.MilitarySpending = f.ms, r.LER = f.ler, r.GNP = f.gnp, r.PeaceLevel = f.peace;
        SetCountry(c, r);
        TCountryNumbers n = Numbers(c);
        n.Population = f.pop, n.Manpower = f.manpower, n.GNPGrowth = f.growth, n.Ambition = f.ambition;
        n.Ethic = f.ethic, n.PoliceLevel = f.police, n.SocialOutcry = f.outcry;
        SetNumbers(c, n);
    }
    void Expect(int16_t c, const TFigures& f, const char* why)
    {
        SCOPED_TRACE(why);
        TCountryRecord r = Country(c);
        TCountryNumbers n = Numbers(c);
        EXPECT_NEAR(r.NuclearInfluence, f.ni, 1e-9);
        EXPECT_NEAR(r.MilitaryInfluence, f.mi, 1e-9);
        EXPECT_NEAR(r.NuclearSpending, f.ns, 1e-6);
        EXPECT_NEAR(r.MilitaryEfficiency, f.eff, 1e-9);
        EXPECT_NEAR(r.MilitarySpending, f.ms, 1e-6);
        EXPECT_NEAR(r.LER, f.ler, 1e-9);
        EXPECT_NEAR(r.GNP, f.gnp, 1e-9);
        EXPECT_NEAR(r.PeaceLevel, f.peace, 1e-9);
        EXPECT_NEAR(n.Population, f.pop, 1e-6);
        EXPECT_EQ(n.Manpower, f.manpower);
        EXPECT_NEAR(n.GNPGrowth, f.growth, 1e-6);
        EXPECT_NEAR(n.Ambition, f.ambition, 1e-5);
        EXPECT_NEAR(n.Ethic, f.ethic, 1e-5);
        EXPECT_NEAR(n.PoliceLevel, f.police, 1e-9);
        EXPECT_NEAR(n.SocialOutcry, f.outcry, 1e-9);
        // Income per head and Quality of Life from the damaged figures.
        const double pci = f.gnp * 100000 / f.pop;
        EXPECT_NEAR(r.PerCapitaIncome, pci, 1e-6);
        const double q = 3737.0 / (7 - n.Ethic) + 3737.0 / n.Ambition + 3737.0 / n.PoliceLevel;
        EXPECT_NEAR(r.QualityOfLife, std::min(1.0, (q / 3 + pci) / 23134.4), 1e-7);
    }
    template <typename F>
    void EachCountry(F f)
    {
        for (int i = 0; i < NUM_COUNTRIES; ++i) {
            TCountryRecord c = Country(i);
            TCountryNumbers n = Numbers(i);
            f(i, c, n);
            SetCountry(i, c);
            SetNumbers(i, n);
        }
    }
    void Neighbours(int16_t c, std::initializer_list<int16_t> list)
    {
        std::vector<uint8_t> contig(NUM_COUNTRIES * NEIGHBOUR_LIST_BYTES);
        FILE* f = std::fopen("contig.fil", "rb");
        if (f) {
            if (std::fread(contig.data(), 1, contig.size(), f) != contig.size()) ADD_FAILURE();
            std::fclose(f);
        }
        TNeighbourList nl{};
        for (int16_t n : list) nl.Countries[nl.Count++] = n;
        EncodeNeighbourList(&nl, &contig[(size_t)c * NEIGHBOUR_LIST_BYTES]);
        WriteFile("contig.fil", contig);
    }
};
} // namespace

TEST_F(NuclearDamage, ACountryOfTheRegionAndOfTheWorldDamagedByHand)
{
    QualityOfLifeScale = 23134.4;
    // Region factors 0.8, 0.75, 1.3, 1.3; world 0.9, 0.85, 1.1, 1.2. The
    // peace level halves and the population loses 5 %; the outcry stops at
    // 100, the ambition at 6, the ethic at 1..6, the police at 5.
    const TFigures before = {10, 20, 1e6, 2, 4e6, 0.5, 1000, 4, 1e7, 100000, 0.05f, 4, 5, 3, 80};
    const TFigures edge = {0, 0, 0, 0, 0, 0.5, 1000, 1, 1e7, 100000, 0.05f, 0.5f, 1, 4, 20};
    Put(23, before);
    Put(24, edge);
    Put(25, {10, 20, 1e6, 2, 4e6, 0.5, 1000, 4, 1e7, 100000, 0.05f, 5, 5, 4.5, 80});
    RegionRadiationDamage(2, 21, 22);
    Expect(23, {8, 16, 8e5, 1.6, 3.2e6, 0.4, 750, 2, 9.5e6, 80000, 0.04f, 5.2f, 4, 3.9, 100}, "region: 104 outcry is 100");
    Expect(24, {0, 0, 0, 0, 0, 0.4, 750, 0.5, 9.5e6, 80000, 0.04f, 0.65f, 1, 5, 26},
           "region: ambition 0.65 stays, ethic 0.8 rises to 1, police 5.2 falls to 5, peace 0.5 stays");
    Expect(25, {8, 16, 8e5, 1.6, 3.2e6, 0.4, 750, 2, 9.5e6, 80000, 0.04f, 6, 4, 5, 100}, "region: ambition 6.5 is 6");
    Put(23, before);
    WorldRadiationDamage(21, 22);
    Expect(23, {9, 18, 9e5, 1.8, 3.6e6, 0.45, 850, 2, 9.5e6, 90000, 0.045f, 4.4f, 4.5, 3.6, 88}, "world");
}

TEST_F(NuclearDamage, TheRegionsMembersAndTheStruckCountrysNeighboursButNotItself)
{
    // Region 2 is countries 20..29; 22 is struck by 21; its neighbours are 23
    // (also a member: hit twice) and 40. 21, 23, 24 and 40 share team 5.
    Neighbours(22, {23, 40});
    for (int c : {21, 23, 24, 40}) {
        TCountryRecord r = Country(c);
        r.Bloc = 5;
        SetCountry(c, r);
    }
    for (int c : {22, 23, 40}) SetNeedsAndAnxieties(c);
    RegionRadiationDamage(2, 21, 22);
    EXPECT_DOUBLE_EQ(Country(22).GNP, 1000.0);
    EXPECT_DOUBLE_EQ(Country(23).GNP, 1000.0 * 0.75 * 0.75);
    EXPECT_DOUBLE_EQ(Country(40).GNP, 750.0);
    EXPECT_DOUBLE_EQ(Country(21).GNP, 750.0); // the striker is a member too
    EXPECT_DOUBLE_EQ(Country(41).GNP, 1000.0);
    const int16_t fallout[][2] = {{22, 0}, {23, 8}, {40, 4}, {21, 4}, {41, 0}};
    for (auto& f : fallout) EXPECT_EQ(WORLD_Fallout[f[0]], f[1]) << f[0];
    EXPECT_EQ(Country(21).Bloc, 5);
    for (int c : {23, 24, 40}) EXPECT_EQ(Country(c).Bloc, 0) << c;
    // Needs x 1.9, 1.8, 1.3, 1.4, 1.5; military and nuclear anxieties 100,
    // the other three x 1.3 up to 100 (80 x 1.3 is 104).
    TCountryStrategy s = Strategy(40);
    EXPECT_NEAR(s.HumanitarianAidNeed, 19, 1e-9);
    EXPECT_NEAR(s.EconomicAidNeed, 36, 1e-9);
    EXPECT_NEAR(s.IntelligenceAidNeed, 39, 1e-9);
    EXPECT_NEAR(s.MilitaryAidNeed, 56, 1e-9);
    EXPECT_NEAR(s.NuclearAidNeed, 75, 1e-9);
    EXPECT_EQ(s.MilitaryThreatAnxiety, 100);
    EXPECT_EQ(s.NuclearThreatAnxiety, 100);
    EXPECT_NEAR(s.EconomicThreatAnxiety, 65, 1e-9);
    EXPECT_EQ(s.SocialThreatAnxiety, 100);
    EXPECT_NEAR(s.PoliticalThreatAnxiety, 26, 1e-9);
    EXPECT_NEAR(Strategy(23).HumanitarianAidNeed, 10 * 1.9 * 1.9, 1e-9); // twice
    EXPECT_NEAR(Strategy(22).HumanitarianAidNeed, 10, 1e-9);
}

TEST_F(NuclearDamage, TheWorldsTotalsAfterAWorldEffect)
{
    QualityOfLifeScale = 23134.4;
    // Every country: GNP 1000, 10 millions, 100,000 men, influence 0.2 at
    // peace 3, ethic 3, ambition 3, police 2. 169 stand at nuclear level 1,
    // 40 at 6 without warheads (it falls to 4), 41..44 at 0: 173 in all.
    EachCountry([](int i, TCountryRecord& c, TCountryNumbers&) {
        c.TotalInfluence = 0.2;
        c.NuclearWeaponsLevel = i == 40 ? 6 : i >= 41 && i <= 44 ? 0 : 1;
        if (i == 21 || i == 23) c.Bloc = 5;
    });
    WorldRadiationDamage(21, 22);
    TWorldRecord w;
    GetWorldRecord(&w);
    EXPECT_NEAR(w.WorldGNP, 174 * 850.0, 1e-6);
    EXPECT_NEAR(w.WorldPopulation, 174 * 9.5e6, 1e-3);
    EXPECT_NEAR(w.WorldManpower, 174 * 90000.0, 1e-6);
    EXPECT_NEAR(w.MaxPerCapitaIncome, 850.0 * 100000 / 9.5e6, 1e-9);
    // Every country alike: the mean Quality of Life is each one's. Ethic 2.7,
    // ambition 3.3, police 2.4.
    const double q = ((3737 / (7 - 2.7f) + 3737 / 3.3f + 3737 / 2.4) / 3 + 850.0 * 100000 / 9.5e6) / 23134.4;
    EXPECT_NEAR(w.WorldQualityOfLife, q, 1e-6);
    EXPECT_NEAR(w.WorldEthicFactor, 174 * 2.7, 1e-3);
    EXPECT_EQ(w.MeanNuclearWeaponsLevel, 0); // 173 / 174, whole
    EXPECT_EQ(Country(40).NuclearWeaponsLevel, 4);
    // 174 x 0.2 / 100 x 1.5 = 0.522, raised to 1.
    EXPECT_EQ(w.WorldPeaceLevel, 1.0f);
    EXPECT_EQ(Country(21).Bloc, 5);
    EXPECT_EQ(Country(23).Bloc, 0);
    for (int c : {0, 22, 173}) EXPECT_EQ(WORLD_Fallout[c], 2) << c;
}

TEST_F(NuclearDamage, AWorldEffectRaisesEveryNeedAndAnxiety)
{
    // Every country, striker and struck too: needs x 1.2, 1.2, 1.1, 1.1, 1.1;
    // military and nuclear anxieties 100; the other three x 1.3 up to 100.
    for (int c : {21, 22, 100}) SetNeedsAndAnxieties(c);
    // Only a country without warheads falls from a nuclear level above 4.
    const struct {
        int16_t country;
        uint32_t warheads;
        int16_t level, want;
    } levels[] = {
        {60, 0, 5, 4},  // no warheads, above 4: 4
        {61, 0, 4, 4},  // at 4: kept
        {62, 5, 6, 6},  // five warheads: kept
        {63, 1, 5, 5},  // one warhead: kept
    };
    for (const auto& k : levels) {
        TCountryRecord c = Country(k.country);
        c.NuclearWeaponsLevel = k.level;
        SetCountry(k.country, c);
        TCountryNumbers n = Numbers(k.country);
        n.Warheads = k.warheads;
        SetNumbers(k.country, n);
    }
    WorldRadiationDamage(21, 22);
    for (int c : {21, 22, 100}) {
        SCOPED_TRACE(c);
        const TCountryStrategy st = Strategy(c);
        EXPECT_NEAR(st.HumanitarianAidNeed, 12, 1e-9);  // 10 x 1.2
        EXPECT_NEAR(st.EconomicAidNeed, 24, 1e-9);      // 20 x 1.2
        EXPECT_NEAR(st.IntelligenceAidNeed, 33, 1e-9);  // 30 x 1.1
        EXPECT_NEAR(st.MilitaryAidNeed, 44, 1e-9);      // 40 x 1.1
        EXPECT_NEAR(st.NuclearAidNeed, 55, 1e-9);       // 50 x 1.1
        EXPECT_EQ(st.MilitaryThreatAnxiety, 100);
        EXPECT_EQ(st.NuclearThreatAnxiety, 100);
        EXPECT_NEAR(st.EconomicThreatAnxiety, 65, 1e-9); // 50 x 1.3
        EXPECT_EQ(st.SocialThreatAnxiety, 100);          // 80 x 1.3 = 104
        EXPECT_NEAR(st.PoliticalThreatAnxiety, 26, 1e-9); // 20 x 1.3
    }
    for (const auto& k : levels) EXPECT_EQ(Country(k.country).NuclearWeaponsLevel, k.want) << k.country;
}

namespace {
// A draw of lo..hi the generator must give (value 0: any).
struct TDraw {
    int16_t lo, hi, value;
};
struct TResponse {
    int16_t code;
    int32_t delay;
    int16_t hold;
    bool operator<(const TResponse& o) const
    {
        return code != o.code ? code < o.code : delay != o.delay ? delay < o.delay : hold < o.hold;
    }
    bool operator==(const TResponse& o) const { return code == o.code && delay == o.delay && hold == o.hold; }
};
} // namespace

TEST_F(NuclearDamage, OneMajorPowersAnswersWorkedOutByHand)
{
    // 50 (ambition 3, ethic 3, military influence 10) strikes 60 at world
    // peace 4. Major power 101 (slot 1; ambition 4, ethic 3) is the only one
    // with influence, 7: it answers whatever the draw of 1..100 (7 x 15 =
    // 105). Every slot draws once before anything else; 101's draws follow
    // slot 0's and its own.
    // In 60's team: n = 1..trunc((7 - 4) x 3 + 4 + 4^3 + 3 x 3) = 1..86; with
    // 1000 warheads at level 5, a draw of 1..5 below 4 strikes back with
    // min(RandomRange(4, V), trunc(1000 x 0.66) = 660) warheads, V =
    // trunc(4 x 3 x 4 x 6 x 0.25 x 10 / 25 x 10 x 4 x 0.5 x 4 x 0.5 x 4) = 4608.
    const int32_t H = 3600, D = 86400;
    const int16_t PA4 = 256; // 4^4
    const struct {
        bool sameTeam;
        int16_t level, warheads;
        std::vector<TDraw> draws;
        std::vector<TResponse> answers;
        const char* why;
    } cases[] = {
        {false, 0, 0, {{1, 100, 19}, {1, 8, 8}}, {{ACT_CONDEMNATION, 8 * H, 0}}, "another team, n 19"},
        {false, 0, 0, {{1, 100, 1}, {1, 8, 1}}, {{ACT_CONDEMNATION, 1 * H, 0}}, "n 1: condemned within the hour"},
        {false, 0, 0, {{1, 100, 20}, {9, 14, 9}, {1, 23, 23}}, {{ACT_COUP, 9 * D + 23 * H, 0}}, "n 20"},
        {false, 0, 0, {{1, 100, 40}, {3, 8, 3}, {1, 23, 1}}, {{ACT_ESPIONAGE, 3 * D + H, PA4}}, "n 40"},
        {false, 0, 0, {{1, 100, 60}, {1, 3, 3}, {1, 23, 23}}, {{ACT_DIPLOMATIC_ENVOY, 3 * D + 23 * H, 0}}, "n 60"},
        {false, 0, 0, {{1, 100, 89}, {1, 3, 1}, {1, 23, 1}}, {{ACT_DIPLOMATIC_ENVOY, D + H, 0}}, "n 89: still an envoy"},
        {false, 0, 0, {{1, 100, 90}}, {{ACT_BLOCK_TRADE, H, 0}}, "n 90"},
        {false, 0, 0, {{1, 100, 100}}, {}, "n 100: nothing"},
        {true, 0, 0, {{1, 86, 14}, {1, 20, 20}, {1, 30, 30}}, {{ACT_ASSASSINATE_LEADER, 20 * D + 30 * H, 0}},
         "the struck one's team, n 14"},
        {true, 0, 0, {{1, 86, 15}, {9, 14, 14}, {1, 23, 1}}, {{ACT_COUP, 14 * D + H, PA4}}, "n 15"},
        {true, 0, 0, {{1, 86, 39}, {9, 14, 9}, {1, 23, 23}}, {{ACT_COUP, 9 * D + 23 * H, PA4}}, "n 39: still a coup"},
        {true, 0, 0, {{1, 86, 40}, {3, 8, 8}, {1, 23, 1}}, {{ACT_ARMS_TO_REBELS, 8 * D + H, PA4}}, "n 40"},
        {true, 0, 0, {{1, 86, 60}, {1, 2, 2}, {1, 23, 23}}, {{ACT_DIPLOMATIC_ENVOY, 2 * D + 23 * H, 0}}, "n 60"},
        {true, 0, 0, {{1, 86, 69}, {1, 2, 1}, {1, 23, 1}}, {{ACT_DIPLOMATIC_ENVOY, D + H, 0}}, "n 69"},
        {true, 0, 0, {{1, 86, 70}, {4, 12, 12}}, {{ACT_CONDEMNATION, 12 * H, 0}}, "n 70"},
        {true, 0, 0, {{1, 86, 80}}, {{ACT_BLOCK_TRADE, H, 0}}, "n 80"},
        {true, 5, 1000, {{1, 5, 3}, {4, 4608, 1000}, {1, 86, 80}},
         {{ACT_NUCLEAR_STRIKE, H, 660}, {ACT_BLOCK_TRADE, H, 0}}, "armed, 3 below 4: a strike capped at 660"},
        {true, 5, 1000, {{1, 5, 1}, {4, 4608, 500}, {1, 86, 80}},
         {{ACT_NUCLEAR_STRIKE, H, 500}, {ACT_BLOCK_TRADE, H, 0}}, "a strike of 500"},
        {true, 5, 1000, {{1, 5, 4}, {2, 8, 8}, {3, 6, 4}, {1, 2, 2}, {1, 86, 80}},
         {{ACT_CONDEMNATION, 8 * H, 0}, {ACT_BLOCK_TRADE, H, 0}}, "4 is not below 4; 4 above ethic 3, then 2"},
        {true, 5, 1000, {{1, 5, 5}, {2, 8, 2}, {3, 6, 4}, {1, 2, 1}, {1, 86, 80}},
         {{ACT_DIPLOMATIC_ENVOY, 2 * H, 0}, {ACT_BLOCK_TRADE, H, 0}}, "then 1"},
        {true, 5, 1000, {{1, 5, 4}, {2, 8, 5}, {3, 6, 3}, {1, 3, 2}, {1, 86, 80}},
         {{ACT_ASSASSINATE_LEADER, 5 * H, 0}, {ACT_BLOCK_TRADE, H, 0}}, "3 is not above ethic 3; then 2 of 1..3"},
        {true, 5, 1000, {{1, 5, 4}, {2, 8, 5}, {3, 6, 3}, {1, 3, 3}, {1, 86, 80}},
         {{ACT_COUP, 5 * H, 0}, {ACT_BLOCK_TRADE, H, 0}}, "then 3 of 1..3"},
        {true, 4, 1000, {{1, 86, 80}}, {{ACT_BLOCK_TRADE, H, 0}}, "level 4 has no nuclear answer"},
        {true, 5, 0, {{1, 86, 80}}, {{ACT_BLOCK_TRADE, H, 0}}, "no warheads, no nuclear answer"},
    };
    TCountryNumbers sn = Numbers(50);
    sn.Ambition = 3, sn.Ethic = 3;
    SetNumbers(50, sn);
    TCountryRecord sc = Country(50);
    sc.MilitaryInfluence = 10;
    SetCountry(50, sc);
    TWorldRecord w;
    GetWorldRecord(&w);
    w.WorldPeaceLevel = 4;
    PutWorldRecord(&w);
    for (int16_t p : w.MajorPowers) {
        TCountryRecord r = Country(p);
        r.TotalInfluence = p == 101 ? 7 : 0;
        SetCountry(p, r);
    }
    TCountryNumbers pn = Numbers(101);
    pn.Ambition = 4, pn.Ethic = 3;
    SetNumbers(101, pn);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.why);
        TCountryRecord p = Country(101);
        p.Bloc = c.sameTeam ? 0 : 1;
        p.NuclearWeaponsLevel = c.level;
        SetCountry(101, p);
        pn = Numbers(101);
        pn.Warheads = c.warheads;
        SetNumbers(101, pn);
        QSTUFF_QueueCount = 0;
        SortQueue();
        Crt_Srand(SeedWhere([&] {
            RandomRange(1, 100);
            RandomRange(1, 100);
            for (const TDraw& d : c.draws)
                if (RandomRange(d.lo, d.hi) != d.value) return false;
            return true;
        }));
        WtaNukeRetal(77, 50, 60);
        std::vector<TResponse> got;
        for (int i = 0; i < QSTUFF_QueueCount; ++i) {
            const TQueueRec& q = QSTUFF_Queue[i];
            got.push_back({q.eventcode, (int32_t)(q.timevalue - (uint32_t)NowTime()), (int16_t)q.HoldAmount});
            EXPECT_EQ(q.EventType, ET_COUNTRY_ACTION);
            EXPECT_EQ(q.ActingCountry, 101);
            EXPECT_EQ(q.VictimCountry, 50);
            EXPECT_EQ(q.oldambition, 4.0f);
            EXPECT_EQ(q.oldethic, 3.0f);
            EXPECT_EQ(q.Parent, 77);
            EXPECT_EQ(q.Probability, 1.0);
            EXPECT_EQ(q.VVCaseId, -1);
        }
        std::vector<TResponse> want = c.answers;
        std::sort(got.begin(), got.end());
        std::sort(want.begin(), want.end());
        EXPECT_TRUE(got == want) << got.size() << " answers";
    }
}

TEST_F(NuclearDamage, WhoAnswersAtAll)
{
    // A major power answers when a draw of 1..100 is at most 15 times its
    // influence, and never the U.S., the striker or the struck country.
    TWorldRecord w;
    GetWorldRecord(&w);
    const struct {
        int16_t power;
        double influence;
        int16_t draw;
        bool answers;
    } cases[] = {
        {101, 2, 30, true},         // 30 <= 2 x 15
        {101, 2, 31, false},
        {US_COUNTRY, 7, 1, false},  // slot 0
    };
    for (const auto& c : cases) {
        for (int16_t p : w.MajorPowers) {
            TCountryRecord r = Country(p);
            r.TotalInfluence = p == c.power ? c.influence : 0;
            r.Bloc = 1; // not the struck country's team: one answer, n of 1..100
            SetCountry(p, r);
        }
        QSTUFF_QueueCount = 0;
        SortQueue();
        const int slot = c.power == US_COUNTRY ? 0 : 1;
        Crt_Srand(SeedWhere([&] {
            if (slot == 1) RandomRange(1, 100);
            return RandomRange(1, 100) == c.draw && RandomRange(1, 100) == 95; // n 95: block trade
        }));
        WtaNukeRetal(77, 50, 60);
        EXPECT_EQ(QSTUFF_QueueCount, c.answers ? 1 : 0) << c.power << " draw " << c.draw;
    }
}

TEST_F(NuclearDamage, AStrikerOfNoMilitaryWeightIsAnsweredWithNoWarheads)
{
    // V falls with the square of the striker's military influence: at 0 the
    // range 4..0 is empty and answers 0, below the cap of 660.
    TCountryRecord sc = Country(50);
    sc.MilitaryInfluence = 0;
    SetCountry(50, sc);
    TWorldRecord w;
    GetWorldRecord(&w);
    w.WorldPeaceLevel = 4;
    PutWorldRecord(&w);
    for (int16_t p : w.MajorPowers) {
        TCountryRecord r = Country(p);
        r.TotalInfluence = p == 101 ? 7 : 0;
        r.NuclearWeaponsLevel = p == 101 ? 5 : 0;
        SetCountry(p, r);
    }
    TCountryNumbers pn = Numbers(101);
    pn.Ambition = 4, pn.Ethic = 3, pn.Warheads = 1000;
    SetNumbers(101, pn);
    Crt_Srand(SeedWhere([] {
        RandomRange(1, 100);
        RandomRange(1, 100);
        return RandomRange(1, 5) == 1 && RandomRange(1, 86) == 80; // a strike, then the block of trade
    }));
    WtaNukeRetal(77, 50, 60);
    bool struck = false;
    for (int i = 0; i < QSTUFF_QueueCount; ++i)
        if (QSTUFF_Queue[i].eventcode == ACT_NUCLEAR_STRIKE) {
            struck = true;
            EXPECT_EQ(QSTUFF_Queue[i].HoldAmount, 0);
        }
    EXPECT_TRUE(struck);
}
