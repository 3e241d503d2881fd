// The current-country working set: loading with its clamps, the write-back
// on selection, the U.S. summary in both directions, the snapshot.
#include "shell_fixture.h"

#include <functional>
#include <string>

namespace {
class CurCountry : public ShellWorldTest {
protected:
    void SetUp() override
    {
        ShellWorldTest::SetUp();
        MakeResident();
    }
    static TCountryRecord Country(int c)
    {
        TCountryRecord r;
        DecodeCountryRecord(DATA_Buffers[COUNTRY_FILE] + c * COUNTRY_REC_BYTES, &r);
        return r;
    }
    static void PutCountry(int c, const TCountryRecord& r)
    {
        EncodeCountryRecord(&r, DATA_Buffers[COUNTRY_FILE] + c * COUNTRY_REC_BYTES);
    }
    static TCountryRecord Current()
    {
        TCountryRecord r;
        DecodeCountryRecord(CUR_CountryRec, &r);
        return r;
    }
};
} // namespace

TEST_F(CurCountry, LoadClampsInTheBuffersOnly)
{
    TCountryRecord r = Country(20);
    r.LER = 1.2;
    r.PeaceLevel = 9;
    r.GNP = -5;
    PutCountry(20, r);
    TCountryNumbers n;
    DecodeCountryNumbers(DATA_Buffers[NUMBERS_FILE] + 20 * NUMBERS_REC_BYTES, &n);
    n.Owner = 174;
    n.Ideology = 'Z';
    n.Ethic = 0.5f;
    EncodeCountryNumbers(&n, DATA_Buffers[NUMBERS_FILE] + 20 * NUMBERS_REC_BYTES);

    SelectCountry(20);
    EXPECT_EQ(GameState.CurrentCountry, 20);
    EXPECT_EQ(GameState.CurrentRegion, 20 % NUM_REGIONS);
    EXPECT_EQ(Current().LER, 1.0);
    EXPECT_EQ(Current().PeaceLevel, 6.0);
    EXPECT_EQ(Current().GNP, 0.0);
    TCountryNumbers cn;
    DecodeCountryNumbers(CUR_NumbersRec, &cn);
    EXPECT_EQ(cn.Owner, 20);
    EXPECT_EQ(cn.Ideology, 'M');
    EXPECT_EQ(cn.Ethic, 1.0f);
    EXPECT_EQ(Country(20).LER, 1.2); // the store still holds the value read
    EXPECT_EQ(std::memcmp(CUR_AssetBackup, CUR_AssetRec, ASSET_REC_BYTES), 0);
    EXPECT_EQ(std::memcmp(CUR_RegionRec, DATA_Buffers[REGION_FILE] + (20 % NUM_REGIONS) * REGION_REC_BYTES,
                          REGION_REC_BYTES),
              0);
}

// Every bound of the load's clamps, from both sides: a value half a unit
// beyond a bound becomes the bound, one half a unit inside stays as read
// (an integer field one unit, Owner's bounds being 0 and 173). The store
// keeps what was read.
TEST_F(CurCountry, EachClampHoldsItsBoundsFromBothSides)
{
    struct TFields {
        TCountryRecord c;
        TCountryNumbers n;
        TCountryStrategy s;
    };
    struct Case {
        const char* field;
        double lo, hi; // hi above 1e29: no upper bound
        std::function<void(TFields&, double)> set;
        std::function<double(const TFields&)> get;
    };
    const double none = 1e30;
    const Case cases[] = {
        {"LER", 0, 1, [](TFields& f, double v) { f.c.LER = v; }, [](const TFields& f) { return f.c.LER; }},
        {"TotalInfluence", 0, 100, [](TFields& f, double v) { f.c.TotalInfluence = v; },
         [](const TFields& f) { return f.c.TotalInfluence; }},
        {"EconomicInfluence", 0, 100, [](TFields& f, double v) { f.c.EconomicInfluence = v; },
         [](const TFields& f) { return f.c.EconomicInfluence; }},
        {"NuclearInfluence", 0, 100, [](TFields& f, double v) { f.c.NuclearInfluence = v; },
         [](const TFields& f) { return f.c.NuclearInfluence; }},
        {"MilitaryInfluence", 0, 100, [](TFields& f, double v) { f.c.MilitaryInfluence = v; },
         [](const TFields& f) { return f.c.MilitaryInfluence; }},
        {"GNP", 0, none, [](TFields& f, double v) { f.c.GNP = v; }, [](const TFields& f) { return f.c.GNP; }},
        {"NuclearThreatAnxiety", 0, 100, [](TFields& f, double v) { f.s.NuclearThreatAnxiety = v; },
         [](const TFields& f) { return f.s.NuclearThreatAnxiety; }},
        {"MilitaryThreatAnxiety", 0, 100, [](TFields& f, double v) { f.s.MilitaryThreatAnxiety = v; },
         [](const TFields& f) { return f.s.MilitaryThreatAnxiety; }},
        {"PoliticalThreatAnxiety", 0, 100, [](TFields& f, double v) { f.s.PoliticalThreatAnxiety = v; },
         [](const TFields& f) { return f.s.PoliticalThreatAnxiety; }},
        {"EconomicThreatAnxiety", 0, 100, [](TFields& f, double v) { f.s.EconomicThreatAnxiety = v; },
         [](const TFields& f) { return f.s.EconomicThreatAnxiety; }},
        {"SocialThreatAnxiety", 0, 100, [](TFields& f, double v) { f.s.SocialThreatAnxiety = v; },
         [](const TFields& f) { return f.s.SocialThreatAnxiety; }},
        {"PeaceLevel", 1, 6, [](TFields& f, double v) { f.c.PeaceLevel = v; },
         [](const TFields& f) { return f.c.PeaceLevel; }},
        {"PoliceLevel", 1, 4, [](TFields& f, double v) { f.n.PoliceLevel = v; },
         [](const TFields& f) { return f.n.PoliceLevel; }},
        {"SocialOutcry", 0, 100, [](TFields& f, double v) { f.n.SocialOutcry = v; },
         [](const TFields& f) { return f.n.SocialOutcry; }},
        {"PopulationGrowth", -100, 100, [](TFields& f, double v) { f.n.PopulationGrowth = float(v); },
         [](const TFields& f) { return double(f.n.PopulationGrowth); }},
        {"GNPGrowth", -100, 100, [](TFields& f, double v) { f.n.GNPGrowth = float(v); },
         [](const TFields& f) { return double(f.n.GNPGrowth); }},
        {"Population", 0, none, [](TFields& f, double v) { f.n.Population = v; },
         [](const TFields& f) { return f.n.Population; }},
        {"Ambition", 0, 6, [](TFields& f, double v) { f.n.Ambition = float(v); },
         [](const TFields& f) { return double(f.n.Ambition); }},
        {"Ethic", 1, 6, [](TFields& f, double v) { f.n.Ethic = float(v); },
         [](const TFields& f) { return double(f.n.Ethic); }},
    };
    const int country = 40;
    auto load = [&](const Case& c, double value) {
        TFields f;
        DecodeCountryRecord(DATA_Buffers[COUNTRY_FILE] + country * COUNTRY_REC_BYTES, &f.c);
        DecodeCountryNumbers(DATA_Buffers[NUMBERS_FILE] + country * NUMBERS_REC_BYTES, &f.n);
        DecodeCountryStrategy(DATA_Buffers[STRATEGY_FILE] + country * STRATEGY_REC_BYTES, &f.s);
        c.set(f, value);
        EncodeCountryRecord(&f.c, DATA_Buffers[COUNTRY_FILE] + country * COUNTRY_REC_BYTES);
        EncodeCountryNumbers(&f.n, DATA_Buffers[NUMBERS_FILE] + country * NUMBERS_REC_BYTES);
        EncodeCountryStrategy(&f.s, DATA_Buffers[STRATEGY_FILE] + country * STRATEGY_REC_BYTES);
        SelectWriteBack = 0; // the probes are not written back into the store
        SelectCountry(country);
        SelectWriteBack = 1;
        TFields got;
        DecodeCountryRecord(CUR_CountryRec, &got.c);
        DecodeCountryNumbers(CUR_NumbersRec, &got.n);
        DecodeCountryStrategy(CUR_StrategyRec, &got.s);
        return c.get(got);
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.field);
        const double d = c.field == std::string("LER") ? 0.25 : 0.5;
        EXPECT_EQ(load(c, c.lo - d), c.lo);
        EXPECT_EQ(load(c, c.lo + d), c.lo + d);
        if (c.hi < none) {
            EXPECT_EQ(load(c, c.hi - d), c.hi - d);
            EXPECT_EQ(load(c, c.hi + d), c.hi);
        }
    }
    // Owner outside 0..173 becomes the country itself; Ideology outside
    // "A".."M" the nearer of the two.
    const struct {
        int16_t owner, want;
    } owners[] = {{-1, country}, {0, 0}, {173, 173}, {174, country}};
    const struct {
        char ideology, want;
    } ideologies[] = {{'@', 'A'}, {'A', 'A'}, {'M', 'M'}, {'N', 'M'}};
    for (int i = 0; i < 4; ++i) {
        SCOPED_TRACE(i);
        TCountryNumbers n;
        DecodeCountryNumbers(DATA_Buffers[NUMBERS_FILE] + country * NUMBERS_REC_BYTES, &n);
        n.Owner = owners[i].owner;
        n.Ideology = ideologies[i].ideology;
        EncodeCountryNumbers(&n, DATA_Buffers[NUMBERS_FILE] + country * NUMBERS_REC_BYTES);
        SelectWriteBack = 0;
        SelectCountry(country);
        SelectWriteBack = 1;
        TCountryNumbers got;
        DecodeCountryNumbers(CUR_NumbersRec, &got);
        EXPECT_EQ(got.Owner, owners[i].want);
        EXPECT_EQ(got.Ideology, ideologies[i].want);
    }
}

TEST_F(CurCountry, WriteBackRules)
{
    SelectCountry(30);
    TCountryRecord r = Current();
    r.GNP = 777;
    EncodeCountryRecord(&r, CUR_CountryRec);
    // Another selection writes the changed buffer back.
    SelectCountry(31);
    EXPECT_EQ(Country(30).GNP, 777);

    // Selecting -1 writes back and leaves the buffers as they were.
    r = Current();
    r.GNP = 888;
    EncodeCountryRecord(&r, CUR_CountryRec);
    SelectCountry(-1);
    EXPECT_EQ(Country(31).GNP, 888);
    EXPECT_EQ(Current().GNP, 888);
    EXPECT_EQ(GameState.CurrentCountry, -1);

    // Without write-back (a load) the change is dropped.
    SelectCountry(32);
    r = Current();
    r.GNP = 999;
    EncodeCountryRecord(&r, CUR_CountryRec);
    SelectWriteBack = 0;
    SelectCountry(33);
    SelectWriteBack = 1;
    EXPECT_EQ(Country(32).GNP, 1000 + 32);

    // Selecting the same country again writes it back and reloads it, clamps again.
    r = Current();
    r.LER = 3.0;
    EncodeCountryRecord(&r, CUR_CountryRec);
    SelectCountry(33);
    EXPECT_EQ(Country(33).LER, 3.0);
    EXPECT_EQ(Current().LER, 1.0);
    // Unnamed bytes of the record travel unchanged.
    EXPECT_EQ(std::memcmp(DATA_Buffers[REGION_FILE], ReadBytes("region.run").data(), 3570), 0);
}

// A screen that sets CurrentCountry itself (the Event Vortex does) leaves the
// buffers holding the country loaded before: the next selection writes them
// back to that country, never over the newly named one's records.
TEST_F(CurCountry, ASelectionAfterADirectSwitchWritesBackTheCountryLoaded)
{
    SelectCountry(40);
    TCountryRecord r = Current();
    r.GNP = 4444;
    EncodeCountryRecord(&r, CUR_CountryRec);
    GameState.CurrentCountry = 41;
    SelectCountry(42);
    EXPECT_EQ(Country(40).GNP, 4444);
    EXPECT_EQ(Country(41).GNP, 1000 + 41);
    EXPECT_EQ(GameState.CurrentCountry, 42);
    EXPECT_EQ(Current().GNP, 1000 + 42);
}

TEST_F(CurCountry, USSummaryFoldsBackOnStore)
{
    TCountryRecord r = Country(US_COUNTRY);
    r.LER = 1.2;
    PutCountry(US_COUNTRY, r);
    SelectCountry(US_COUNTRY);
    // The summary keeps the value read, the buffer the clamped one.
    EXPECT_EQ(CUR_USSummary->LER, 1.2);
    EXPECT_EQ(Current().LER, 1.0);
    CUR_USSummary->EconomicAidBudget = 5e9;
    CUR_USSummary->Ethic = 4.5f;
    EXPECT_EQ(CUR_USBudget[1], 0.0);
    SelectCountry(1);
    TCountryStrategy s;
    DecodeCountryStrategy(DATA_Buffers[STRATEGY_FILE] + US_COUNTRY * STRATEGY_REC_BYTES, &s);
    EXPECT_EQ(s.EconomicAidBudget, 5e9);
    TCountryNumbers n;
    DecodeCountryNumbers(DATA_Buffers[NUMBERS_FILE] + US_COUNTRY * NUMBERS_REC_BYTES, &n);
    EXPECT_EQ(n.Ethic, 4.5f);
    EXPECT_EQ(Country(US_COUNTRY).LER, 1.2); // the summary's unclamped LER went back
}

// Loading the U.S. copies the strategy record's five aid budget lines into
// CUR_USBudget in the summary's order: military, economic, humanitarian,
// nuclear, intelligence. A store folds the summary's Ideology back.
TEST_F(CurCountry, TheUSBudgetLinesAndIdeologyFollowTheSummary)
{
    TCountryStrategy s;
    DecodeCountryStrategy(DATA_Buffers[STRATEGY_FILE] + US_COUNTRY * STRATEGY_REC_BYTES, &s);
    s.MilitaryAidBudget = 1e6;
    s.EconomicAidBudget = 2e6;
    s.HumanitarianAidBudget = 3e6;
    s.NuclearAidBudget = 4e6;
    s.IntelligenceAidBudget = 5e6;
    EncodeCountryStrategy(&s, DATA_Buffers[STRATEGY_FILE] + US_COUNTRY * STRATEGY_REC_BYTES);
    SelectCountry(US_COUNTRY);
    for (int k = 0; k < 5; ++k) EXPECT_EQ(CUR_USBudget[k], (k + 1) * 1e6) << k;
    CUR_USSummary->Ideology = 'D';
    SelectCountry(1);
    TCountryNumbers n;
    DecodeCountryNumbers(DATA_Buffers[NUMBERS_FILE] + US_COUNTRY * NUMBERS_REC_BYTES, &n);
    EXPECT_EQ(n.Ideology, 'D');
}

TEST_F(CurCountry, SnapshotTakesBothHalves)
{
    std::vector<uint8_t> c(2 * COUNTRY_REC_BYTES), n(2 * NUMBERS_REC_BYTES), s(2 * STRATEGY_REC_BYTES),
        m(2 * MORENUMS_REC_BYTES);
    for (int i = 0; i < 2; ++i) {
        TCountryRecord r{};
        r.GNP = 10 + i;
        r.NuclearWeaponsLevel = (int16_t)(3 + i);
        EncodeCountryRecord(&r, &c[i * COUNTRY_REC_BYTES]);
        TCountryMoreNums mn{};
        for (int k = 0; k < NUM_MAJOR_POWERS; ++k) mn.TradeStatus[k] = (uint8_t)(10 * i + k);
        EncodeCountryMoreNums(&mn, &m[i * MORENUMS_REC_BYTES]);
    }
    TActionSnapshot snap;
    TakeSummarySnapshot(&snap, c.data(), n.data(), s.data(), m.data(), 2, 5);
    EXPECT_EQ(snap.Half[0].GNP, 10);
    EXPECT_EQ(snap.Half[1].NuclearWeaponsLevel, 4);
    EXPECT_EQ(snap.Half[0].TradeStatus, 5);      // toward the second's slot
    EXPECT_EQ(snap.Half[1].TradeStatus, 10 + 2); // toward the first's
    // A country that is no major power has no trade status to read.
    TakeSummarySnapshot(&snap, c.data(), n.data(), s.data(), m.data(), -1, 5);
    EXPECT_EQ(snap.Half[1].TradeStatus, 0);
}
