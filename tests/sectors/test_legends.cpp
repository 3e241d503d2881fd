// The colouring modes: the class of a value in each mode, worked out from the
// modes' rules by hand; the money, percentage, strategic and population
// captions; and whole modes painted on a small world, read back country by
// country.
#include <cmath>

#include "map_world_fixture.h"
#include "sectors/LEGENDS1.h"
#include "sectors/LEGENDS2.h"
#include "sectors/mapdata.h"
#include "shell/gamestate.h"
#include "sim/simrecords.h"

namespace {

struct ClassCase {
    double value;
    int cls;
};

void ExpectClasses(const char* what, int (*fn)(double), std::initializer_list<ClassCase> cases)
{
    for (const ClassCase& c : cases) EXPECT_EQ(fn(c.value), c.cls) << what << " of " << c.value;
}

TEST(LegendClasses, EachModeClassesItsValuesAsItsRulesSay)
{
    ExpectClasses("quality of life", QualityOfLifeClass,
                  {{0.8, 0}, {0.79, 1}, {0.5, 1}, {0.3, 2}, {0.15, 3}, {0.1, 4}, {0.05, 5}, {0.049, 6}, {0, 6}});
    ExpectClasses("police state", PoliceStateClass,
                  {{0, 6}, {-0.0, 6}, {1.4, 0}, {1.5, 1}, {2.49, 1}, {2.5, 2}, {3.5, 3}, {4, 3}});
    ExpectClasses("ambition", [](double v) { return AmbitionClass(float(v)); },
                  {{5.0, 1}, {5.01, 0}, {1.0, 5}, {1.01, 4}, {0.01, 5}, {0, 6}});
    // Ethics and Peace/War: 6 - (v + 0.5 truncated), held to the ramp.
    ExpectClasses("level", LevelClass,
                  {{6, 0}, {5.5, 0}, {5.49, 1}, {3, 3}, {0.49, 6}, {0, 6}, {7.2, 0}, {-3, 6}, {NAN, 6}});
    ExpectClasses("nuclear tech", [](double v) { return NuclearTechClass(int16_t(v)); },
                  {{6, 0}, {5, 1}, {1, 5}, {0, 6}, {7, 6}, {-1, 6}});
    // Divided by 10 while above 10 million, at most five times.
    ExpectClasses("military spending", MilitarySpendingClass,
                  {{1e7, 6}, {1.0000001e7, 4}, {1e8, 4}, {1.01e8, 3}, {9.9e10, 1}, {1e12, 0}, {0, 6}});
    ExpectClasses("nuclear spending", NuclearSpendingClass,
                  {{0, 6}, {-0.0, 6}, {1e6, 6}, {1000000.5, 4}, {1e7, 4}, {1.5e7, 3}, {1e11, 0}});
    ExpectClasses("trade status", [](double v) { return TradeStatusClass(uint8_t(v)); },
                  {{4, 0}, {3, 1}, {2, 2}, {1, 3}, {0, 6}, {5, 6}});
    // The anxiety bounds are n x 100 / 7; the threat anxieties compare in
    // single precision, the social outcry in double.
    EXPECT_EQ(ThreatAnxietyClass(600.0 / 7, false), 0);
    EXPECT_EQ(ThreatAnxietyClass(85.714285, true), 0);
    EXPECT_EQ(ThreatAnxietyClass(85.714285, false), 1);
    EXPECT_EQ(ThreatAnxietyClass(14.2857, false), 6);
    EXPECT_EQ(ThreatAnxietyClass(14.29, false), 5);
    EXPECT_EQ(ThreatAnxietyClass(100, true), 0);
    // A bloc byte above 128 less 128 is the team.
    EXPECT_EQ(TeamOf(130), 2);
    EXPECT_EQ(TeamOf(128), 128);
    EXPECT_EQ(TeamOf(5), 5);
}

TEST(LegendClasses, BoundsFollowTheLargestValue)
{
    double b[6];
    struct StrategicCase {
        double m, b1;
    };
    for (StrategicCase c : {StrategicCase{250, 250 / 3.25}, {249, 83}, {180, 60}, {179, 179 / 2.5}, {-5, 0}}) {
        StrategicBounds(c.m, b);
        EXPECT_DOUBLE_EQ(b[0], c.b1) << c.m;
        EXPECT_DOUBLE_EQ(b[5], c.b1 / 32) << c.m;
    }
    PopulationBounds(1e9, b);
    EXPECT_DOUBLE_EQ(b[0], 9.9e8);
    EXPECT_DOUBLE_EQ(b[1], 9.9e8 * 0.43);
    GrowthBounds(-0.02, b); // a largest growth below 0 counts as 0
    EXPECT_EQ(b[0], 0);
    GrowthBounds(0.08, b); // b1 = 0.08 / 2 = 0.04, then halved: b6 = 0.04 / 32 = 0.00125
    EXPECT_DOUBLE_EQ(b[0], 0.04);
    EXPECT_DOUBLE_EQ(b[5], 0.00125);
    AidHungerBounds(1024, b);
    EXPECT_DOUBLE_EQ(b[0], 512);
    EXPECT_DOUBLE_EQ(b[5], 0.5);
    EXPECT_EQ(BoundClass(512, b), 0);
    EXPECT_EQ(BoundClass(511, b), 1);
    EXPECT_EQ(BoundClass(0.49, b), 6);

    // Troops: 100000 / 1.5 cut to its leading digit is 60000, then halves cut
    // likewise: 30000, 10000 (of 15000), 5000, 2000 (of 2500); the last is 0.
    int64_t t[6];
    TroopBounds(100000, t);
    const int64_t want[6] = {60000, 30000, 10000, 5000, 2000, 0};
    for (int k = 0; k < 6; ++k) EXPECT_EQ(t[k], want[k]) << k;
    struct TroopCase {
        int64_t total;
        int cls;
    };
    for (TroopCase c : {TroopCase{0, 6}, {60000, 0}, {59999, 1}, {30000, 1}, {2000, 4}, {1999, 5}, {1, 5}})
        EXPECT_EQ(TroopClass(c.total, t), c.cls) << c.total;
}

TEST(LegendCaptions, MoneyIsWrittenInDigitGroupsOrLeadingDigitsWithAUnit)
{
    struct MoneyCase {
        double amount;
        bool unit;
        const char* text;
    };
    const MoneyCase cases[] = {
        {0, true, "$0"},
        {999.4, true, "$999"},
        {999.6, true, "$1000"}, // rounded below 1000: no group
        {1234, true, "$1,234"},
        {1562.5, true, "$1,562"}, // the fraction is dropped
        {123456, false, "$123,456"},
        {1234567, true, "$1.2 Mil"},
        {1250000, true, "$1.3 Mil"},
        {12345678, true, "$12 Mil"},
        {12345678, false, "$12"},
        {9960000, true, "$10 Mil"}, // the rounding carries into a new digit
        {123456789, true, "$123 Mil"},
        {999999999, true, "$1.0 Bil"},
        {45e12, true, "$45 Tri"},
        {999999999999999, true, "            "},
        {1e15, true, "            "},
    };
    for (const MoneyCase& c : cases) EXPECT_EQ(FormatLegendMoney(c.amount, c.unit), c.text) << c.amount;
}

TEST(LegendCaptions, PercentagesStrategicValuesAndCountsOfPeople)
{
    EXPECT_EQ(GrowthCaptionValue(150.7, true), "150");
    EXPECT_EQ(GrowthCaptionValue(2.44, false), "2.4");
    EXPECT_EQ(GrowthCaptionValue(0.25, false), "0.3");
    EXPECT_EQ(GrowthCaptionValue(2.96, false), "3.0"); // not "2.10"
    // One decimal, truncated, or rounded when truncating gives 0.
    EXPECT_EQ(StrategicCaptionValue(23.46), "23.4");
    EXPECT_EQ(StrategicCaptionValue(1.04), "1.0");
    EXPECT_EQ(StrategicCaptionValue(1.06), "1.1");
    // A bound grows by the amount of its digit count before it is written.
    EXPECT_EQ(PopulationCaptionValue(1234, false), "1,284");
    EXPECT_EQ(PopulationCaptionValue(999000, false), "999,500"); // six digits are still grouped
    EXPECT_EQ(PopulationCaptionValue(1234567, false), "1.2 Mil");
    EXPECT_EQ(PopulationCaptionValue(9990000, true), "10 Million");
    EXPECT_EQ(PopulationCaptionValue(123456789, false), "123 Mil");
    EXPECT_EQ(PopulationCaptionValue(1.2e9, true), "1.2 Billion");
    EXPECT_EQ(AidHungerCaptionValue(1234567, false), "$1 Mil");
    EXPECT_EQ(AidHungerCaptionValue(12e9, true), "$12 Billion");
    EXPECT_EQ(AidHungerCaptionValue(500, false), "$500");
    EXPECT_EQ(AidHungerCaptionValue(123456, false), "$123,956");
    // The caption of an ideology byte b is line b - 51 of ideolgyl.fil.
    std::string lines[27];
    for (int i = 0; i < 27; ++i) lines[i] = "line" + std::to_string(i);
    EXPECT_EQ(IdeologyCaption(lines, 27, 'A'), "line14");
    EXPECT_EQ(IdeologyCaption(lines, 27, 'M'), "line26");
    EXPECT_EQ(IdeologyCaption(lines, 27, 51), "line0");
    EXPECT_EQ(IdeologyCaption(lines, 27, 0), "");  // no leading ideology
    EXPECT_EQ(IdeologyCaption(lines, 27, 78), ""); // past the file's lines
}

// Each digit count's amount from the table, added before the bound is written:
// a lead digit that the amount carries over shows which amount was added.
TEST(LegendCaptions, EachDigitCountAddsItsOwnAmount)
{
    struct AddCase {
        double bound;
        bool population;
        const char* text;
    };
    const AddCase cases[] = {
        {1234, false, "$1,734"},              // 4 digits: + 500
        {99960, false, "$100,460"},           // 5 digits: + 500
        {1600000, false, "$2 Mil"},           // 7 digits: + 500000 = 2100000
        {1600000000, false, "$2 Bil"},        // 10 digits: + 500000000 = 2.1e9
        {1.97e12, false, "$1 Tri"},           // 13 digits: + 2.5e10 = 1.995e12
        {1.98e13, false, "$19 Tri"},          // 14 digits: + 2.5e10 = 1.9825e13
        {9960, true, "10,010"},               // 4 digits: + 50
        {99600, true, "100,100"},             // 5 digits: + 500
        {1960000, true, "2.0 Mil"},           // 7 digits: + 50000 = 2010000
        {19600000, true, "20 Mil"},           // 8 digits: + 500000 = 20100000
        {1960000000, true, "2.0 Bil"},        // 10 digits: + 50000000 = 2.01e9
        {1.96e12, true, "2.0 Tri"},           // 13 digits: + 5e10 = 2.01e12
        {1.96e13, true, "20 Tri"},            // 14 digits: + 5e11 = 2.01e13
    };
    for (const AddCase& c : cases) {
        const std::string text = c.population ? PopulationCaptionValue(c.bound, false) : AidHungerCaptionValue(c.bound, false);
        EXPECT_EQ(text, c.text) << c.bound;
    }
}

// ---- whole modes on the small world -------------------------------------------------

class Legends : public MapWorldTest {
protected:
    void SetUp() override
    {
        MapWorldTest::SetUp();
        WriteText("ideolgyl.fil", "");
    }
    int Class(int c)
    {
        for (int k = 0; k < LEGEND_CLASSES; ++k)
            if (Painted(c) == MAP_ClassColours[k]) return k;
        return -1;
    }
};

TEST_F(Legends, EveryCountryIsPaintedInTheColourOfItsClass)
{
    EditCountries([](int c, TCountryRecord& r) {
        r.QualityOfLife = c == 1 ? 0.9 : c == 2 ? 0.12 : 0.0;
        r.PeaceLevel = c == 1 ? 6 : c == 2 ? 0 : 3;
        r.NuclearWeaponsLevel = int16_t(c % 8);
    });
    EditNumbers([](int c, TCountryNumbers& n) { n.PoliceLevel = c == 1 ? 0 : c == 2 ? 3.6 : 1; });
    ShowMapMode(MODE_QUALITY_OF_LIFE);
    EXPECT_EQ(Class(1), 0);
    EXPECT_EQ(Class(2), 4);
    EXPECT_EQ(Class(3), 6);
    EXPECT_EQ(MAP_CountryColour[2], MAP_ClassColours[4]);
    ShowMapMode(MODE_PEACE_WAR);
    EXPECT_EQ(Class(1), 0); // "Righteous"
    EXPECT_EQ(Class(2), 6); // "Non-Ranked"
    EXPECT_EQ(Class(3), 3);
    ShowMapMode(MODE_POLICE_STATE);
    EXPECT_EQ(Class(1), 6); // no figure: the "Unknown" row
    EXPECT_EQ(Class(2), 3);
    EXPECT_EQ(Class(3), 0);
    ShowMapMode(MODE_NUCLEAR_TECH);
    for (int c = 0; c < 16; ++c) EXPECT_EQ(Class(c), c % 8 >= 1 && c % 8 <= 6 ? 6 - c % 8 : 6) << c;
    EXPECT_EQ(GameState.LegendMode, MODE_NUCLEAR_TECH);
}

TEST_F(Legends, PopulationAndAidHungerClassBelowBoundsFromTheLargest)
{
    // Population: the largest 1000 gives 990, 425.7, 183.1, 78.7, 33.8, 14.5.
    EditNumbers([](int c, TCountryNumbers& n) { n.Population = c == 0 ? 1000 : c == 1 ? 500 : c == 2 ? 100 : 10; });
    // Aid hunger: the largest 1000 gives 500, 125, 31.25, 7.8, 1.95, 0.49.
    EditStrategies(
        [](int c, TCountryStrategy& s) { s.HumanitarianAidNeed = c == 0 ? 1000 : c == 1 ? 200 : c == 2 ? 8 : 0.1; });
    ShowMapMode(MODE_POPULATION);
    EXPECT_EQ(Class(0), 0);
    EXPECT_EQ(Class(1), 1);
    EXPECT_EQ(Class(2), 3);
    EXPECT_EQ(Class(3), 6);
    ShowMapMode(MODE_AID_HUNGER);
    EXPECT_EQ(Class(0), 0);
    EXPECT_EQ(Class(1), 1);
    EXPECT_EQ(Class(2), 3);
    EXPECT_EQ(Class(3), 6);
    EXPECT_EQ(GameState.LegendMode, MODE_AID_HUNGER);
}

TEST_F(Legends, AGNPOfExactlyNothingIsLeftUnpaintedWithItsColour)
{
    // The largest GNP 1000 gives the bounds 500, 125, 31, 7, 1, 0.
    EditCountries([](int c, TCountryRecord& r) { r.GNP = c == 0 ? 1000 : c == 1 ? 125 : c == 2 ? 124 : c == 3 ? 0 : 0.5; });
    MAP_CountryColour[3] = 77;
    std::memset(MW_ScreenPixels, 99, sizeof MW_ScreenPixels);
    ShowMapMode(MODE_GNP);
    EXPECT_EQ(Class(0), 0);
    EXPECT_EQ(Class(1), 1);
    EXPECT_EQ(Class(2), 2);
    EXPECT_EQ(Painted(3), 99);
    EXPECT_EQ(MAP_CountryColour[3], 77);
    EXPECT_EQ(Class(4), 5); // the lowest bound is 0: nothing positive falls below it
}

TEST_F(Legends, PerCapitaBoundsComeFromTheWorldFigureInWholeTenThousands)
{
    // 55000 per head in the world: the base is 50000, then halved in real
    // division: 25000, 12500, 6250, 3125, 1562.5.
    PutF64(WORLD_Record + 56, 55000);
    EditCountries([](int c, TCountryRecord& r) {
        static const double kIncome[7] = {50000, 49999, 25000, 3125, 1563, 1562, 0};
        r.PerCapitaIncome = kIncome[c % 7];
    });
    ShowMapMode(MODE_PER_CAPITA_INCOME);
    const int want[7] = {0, 1, 1, 4, 5, 6, 6};
    for (int c = 0; c < 7; ++c) EXPECT_EQ(Class(c), want[c]) << c;
    EXPECT_EQ(PerCapitaBound(50000, 5), 1562.5);
    // Row 6's caption: "Below " and the lowest bound, cut to whole dollars.
    EXPECT_EQ(FormatLegendMoney(PerCapitaBound(50000, 5), true), "$1,562");
}

// Every swatch is 15 x 10 pixels, framed in colour 12 around the row's
// colour: rows 0..2 at x 40 from y 353, rows 3..6 at x 300 from y 353, ten
// pixels apart, so that swatches of neighbouring rows touch.
TEST_F(Legends, SwatchesAreFifteenByTenFramedInTheirRowsColour)
{
    ShowMapMode(MODE_QUALITY_OF_LIFE);
    auto at = [](int x, int y) { return MW_ScreenPixels[size_t(y) * 640 + size_t(x)]; };
    for (int row = 0; row < 7; ++row) {
        const int x = row < 3 ? 40 : 300, top = row < 3 ? 353 + 10 * row : 323 + 10 * row;
        for (int dx : {0, 14}) EXPECT_EQ(at(x + dx, top + 4), 12) << "row " << row << " side at +" << dx;
        for (int dy : {0, 9}) EXPECT_EQ(at(x + 7, top + dy), 12) << "row " << row << " edge at +" << dy;
        EXPECT_EQ(at(x + 1, top + 1), MAP_ClassColours[row]) << row;
        EXPECT_EQ(at(x + 13, top + 8), MAP_ClassColours[row]) << row;
        EXPECT_NE(at(x + 15, top + 4), 12) << "row " << row << " is no wider than 15";
    }
    EXPECT_EQ(at(47, 383), 0) << "the left column ends below row 2's 10 pixels";
    EXPECT_EQ(at(307, 393), 0) << "the right column ends below row 6's 10 pixels";
}

// Nuclear spending has six rows: rows 0..4 in classes 0..4, the last
// ("Below $1 Million", row 5 at 300, 373) in class 6 like the countries
// without spending.
TEST_F(Legends, TheLastNuclearSpendingRowTakesTheColourOfNoSpending)
{
    ShowMapMode(MODE_NUCLEAR_SPENDING);
    auto at = [](int x, int y) { return MW_ScreenPixels[size_t(y) * 640 + size_t(x)]; };
    for (int row = 0; row < 6; ++row) {
        const int x = row < 3 ? 40 : 300, top = row < 3 ? 353 + 10 * row : 323 + 10 * row;
        EXPECT_EQ(at(x + 1, top + 1), MAP_ClassColours[row < 5 ? row : 6]) << row;
    }
    EXPECT_EQ(at(301, 384), 0) << "no seventh row";
}

// Teams 1..5 (a bloc byte above 128 less 128) take classes 0..4, no team and
// team 6 on class 6; the legend's rows follow the leader list and end at its
// first missing leader with "Non-Aligned" in class 6.
TEST_F(Legends, TeamsFollowTheirBlocAndTheLegendEndsAtTheFirstMissingLeader)
{
    EditCountries([](int c, TCountryRecord& r) {
        const uint8_t blocs[5] = {129, 133, 134, 0, 3};
        r.Bloc = c < 5 ? blocs[c] : 0;
    });
    auto at = [](int x, int y) { return MW_ScreenPixels[size_t(y) * 640 + size_t(x)]; };
    auto putLeader = [](int k, int16_t c) {
        WORLD_Record[188 + 2 * k] = uint8_t(uint16_t(c));
        WORLD_Record[189 + 2 * k] = uint8_t(uint16_t(c) >> 8);
    };
    for (int k = 0; k < 7; ++k) putLeader(k, 10 + k);
    putLeader(2, -1);
    ShowMapMode(MODE_TEAMS);
    const int want[5] = {0, 4, 6, 6, 2};
    for (int c = 0; c < 5; ++c) EXPECT_EQ(Class(c), want[c]) << c;
    // Swatch insides of rows 0, 1, 2 and 3.
    EXPECT_EQ(at(41, 354), MAP_ClassColours[0]);
    EXPECT_EQ(at(41, 364), MAP_ClassColours[1]);
    EXPECT_EQ(at(41, 374), MAP_ClassColours[6]);
    EXPECT_EQ(at(301, 354), 0);

    putLeader(0, -1);
    ShowMapMode(MODE_TEAMS);
    EXPECT_EQ(at(41, 354), MAP_ClassColours[6]);
    EXPECT_EQ(at(41, 364), 0);
}

// A leading ideology of 0 is matched as any other: a country whose ideology
// byte is 0 takes that row's class.
TEST_F(Legends, ALeadingIdeologyOfNoneIsMatchedAsTheOthers)
{
    const uint8_t leading[6] = {'A', 'B', 'C', 'D', 'E', 0};
    std::memcpy(WORLD_Record + 108, leading, 6);
    EditNumbers([](int c, TCountryNumbers& n) { n.Ideology = c == 0 ? 'C' : c == 1 ? char(0) : 'M'; });
    ShowMapMode(MODE_IDEOLOGIES);
    EXPECT_EQ(Class(0), 2);
    EXPECT_EQ(Class(1), 5);
    EXPECT_EQ(Class(2), 6);
}

TEST_F(Legends, TheThresholdModesAndLiteracyReadTheirFiles)
{
    WriteCia([](int c) { return uint8_t(c == 0 ? 95 : c == 1 ? 94 : c == 2 ? 40 : c == 3 ? 39 : 0); });
    ShowMapMode(MODE_LITERACY);
    const int want[5] = {0, 1, 5, 6, 6}; // no figure is "Below 40%"
    for (int c = 0; c < 5; ++c) EXPECT_EQ(Class(c), want[c]) << c;

    EditNumbers([](int c, TCountryNumbers& n) { n.GNPGrowth = float(c == 0 ? 0.08 : c == 1 ? 0.04 : c == 2 ? -0.01 : 0.02); });
    ShowMapMode(MODE_GNP_GROWTH); // bounds 0.04, 0.02, 0.01 ...
    EXPECT_EQ(Class(0), 0);
    EXPECT_EQ(Class(1), 0);
    EXPECT_EQ(Class(3), 1);
    EXPECT_EQ(Class(2), 6);
}

// Literacy's fixed bounds 95, 90, 82, 72, 60 and 40 percent: a figure at a
// bound takes the class above it, one point below takes the next.
TEST_F(Legends, LiteracyClassesAtAndBelowEachFixedBound)
{
    struct Row {
        uint8_t percent;
        int cls;
    };
    static const Row rows[] = {{95, 0}, {94, 1}, {90, 1}, {89, 2}, {82, 2}, {81, 3},
                               {72, 3}, {71, 4}, {60, 4}, {59, 5}, {40, 5}, {39, 6}};
    WriteCia([](int c) { return c < 12 ? rows[c].percent : uint8_t(0); });
    ShowMapMode(MODE_LITERACY);
    for (int c = 0; c < 12; ++c) EXPECT_EQ(Class(c), rows[c].cls) << int(rows[c].percent) << "%";
}

// LER's fixed bounds 75, 60, 52.5, 47.5, 40 and 25 percent, likewise.
TEST_F(Legends, LERClassesAtAndBelowEachFixedBound)
{
    struct Row {
        double ler;
        int cls;
    };
    static const Row rows[] = {{0.75, 0}, {0.74, 1}, {0.6, 1},  {0.59, 2}, {0.525, 2}, {0.52, 3},
                               {0.475, 3}, {0.47, 4}, {0.4, 4}, {0.39, 5}, {0.25, 5}, {0.24, 6}};
    EditCountries([](int c, TCountryRecord& r) { r.LER = c < 12 ? rows[c].ler : 0.0; });
    ShowMapMode(MODE_LER);
    for (int c = 0; c < 12; ++c) EXPECT_EQ(Class(c), rows[c].cls) << rows[c].ler;
}

TEST_F(Legends, TradingPartnersOfANonMajorPowerShowOnlyTheNote)
{
    // The U.S. is slot 0; country 40 is no major power.
    EditMoreNums([](int c, TCountryMoreNums& m) { m.TradeStatus[0] = uint8_t(c % 5); });
    SelectCountry(US_COUNTRY);
    ShowMapMode(MODE_TRADE_STATUS);
    EXPECT_EQ(Painted(US_COUNTRY), 254);
    for (int c = 0; c < 5; ++c) EXPECT_EQ(Class(c), c == 0 ? 6 : 4 - c) << c;
    SelectCountry(40);
    std::memset(MW_ScreenPixels, 99, sizeof MW_ScreenPixels);
    ShowMapMode(MODE_TRADE_STATUS);
    EXPECT_EQ(Painted(40), 254);
    EXPECT_EQ(Painted(1), 0);
    EXPECT_EQ(MAP_CountryColour[1], 0);
}

TEST_F(Legends, ConqueredTerritoriesAndTroopsAbroadOfTheSelectedCountry)
{
    EditNumbers([](int c, TCountryNumbers& n) { n.Owner = int16_t(c == 7 || c == 9 ? 5 : c); });
    SelectCountry(5);
    ShowMapMode(MODE_CONQUERED);
    EXPECT_EQ(Painted(5), 254);
    EXPECT_EQ(Class(7), 0);
    EXPECT_EQ(Class(9), 0);
    EXPECT_NE(Class(8), 0);

    // Troops of country 5: 90000 in 20, 30000 in 21, 1000 in 22, its own at
    // home, a deleted record and one that has not started.
    auto troop = [](uint8_t status, int16_t owner, int16_t at, uint32_t strength, uint32_t start) {
        TTroopRec t{status, owner, at, strength, strength, 0, start, start};
        std::vector<uint8_t> b(25);
        EncodeTroopRec(&t, b.data());
        return b;
    };
    std::vector<uint8_t> file;
    for (auto rec : {troop(0, 5, 20, 90000, 0), troop(0, 5, 21, 30000, 0), troop(0, 5, 22, 1000, 0),
                     troop(0, 5, 5, 500000, 0), troop(0xFF, 5, 23, 80000, 0), troop(0, 5, 24, 80000, GAME_EPOCH + 86400)})
        file.insert(file.end(), rec.begin(), rec.end());
    WriteBytes("TROOPS.FIL", file);
    ShowMapMode(MODE_TROOP_DEPLOYMENT);
    // The largest host 90000 gives 60000, 30000, 10000, 5000, 2000.
    EXPECT_EQ(Class(20), 0);
    EXPECT_EQ(Class(21), 1);
    EXPECT_EQ(Class(22), 5);
    EXPECT_EQ(Class(5), 6);
    EXPECT_EQ(Class(23), 6);
    EXPECT_EQ(Class(24), 6);
}

TEST_F(Legends, RegionalPowersShareTheRegionsInfluence)
{
    // Region 3 holds 3, 20, 37, ... (every 17th country); influence 60 for
    // country 3, 30 for 20, 10 for 37, 0 for the rest.
    EditCountries([](int c, TCountryRecord& r) { r.TotalInfluence = c == 3 ? 60 : c == 20 ? 30 : c == 37 ? 10 : 0; });
    SelectCountry(3);
    ASSERT_EQ(GameState.CurrentRegion, 3);
    ShowMapMode(MODE_REGIONAL_POWERS);
    EXPECT_EQ(Class(3), 0);  // 60%: hegemon
    EXPECT_EQ(Class(20), 1); // 30%
    EXPECT_EQ(Class(37), 3); // 10%
    EXPECT_EQ(Class(54), 6); // none
    EXPECT_EQ(Class(4), 6);  // not in the region
}

// A stay that starts at this very second counts already ("at or before" the
// game's time): country 5's 3000 in 20 start now, at day 10 of the game.
TEST_F(Legends, TroopsWhoseStayStartsThisSecondAreAbroad)
{
    GameState.GameSeconds = 10u * 86400u;
    TTroopRec t{0, 5, 20, 3000, 3000, 0, GAME_EPOCH + 10u * 86400u, GAME_EPOCH + 10u * 86400u};
    std::vector<uint8_t> rec(25);
    EncodeTroopRec(&t, rec.data());
    WriteBytes("TROOPS.FIL", rec);
    SelectCountry(5);
    ShowMapMode(MODE_TROOP_DEPLOYMENT);
    EXPECT_EQ(Class(20), 0); // the largest host is at or above its own 2000 (3000 / 1.5)
    GameState.GameSeconds = 0;
}

} // namespace
