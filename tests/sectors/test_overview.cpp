// The country overview: the levels that choose the picture's pieces, the
// pieces drawn for a country, the statistics pages' figures and change
// marks, and the executive action summary's before and after.
#include <cstring>
#include <filesystem>

#include "map_world_fixture.h"
#include "engine/rleimage.h"
#include "sectors/mapstats.h"
#include "sectors/overview.h"
#include "shell/msgbox.h"
#include "shell/status.h"

namespace {

TEST(OverviewLevels, EachLevelCountsTheBoundsAtOrBelowTheValue)
{
    EXPECT_EQ(GNPLevel(12499), 0);
    EXPECT_EQ(GNPLevel(12500), 1);
    EXPECT_EQ(GNPLevel(1e8), 10);
    EXPECT_EQ(PerCapitaLevel(199), 0);
    EXPECT_EQ(PerCapitaLevel(200), 1);
    EXPECT_EQ(PerCapitaLevel(49999), 9);
    EXPECT_EQ(MilitaryLevel(9.9e6), 0);
    EXPECT_EQ(MilitaryLevel(1e12), 6);
    EXPECT_EQ(ManpowerLevel(0), 0);
    EXPECT_EQ(ManpowerLevel(1), 1);
    EXPECT_EQ(ManpowerLevel(5000000), 12);
    EXPECT_EQ(InfluenceLevel(0.005), 0);
    EXPECT_EQ(InfluenceLevel(0.5), 8);
    EXPECT_EQ(InfluenceLevel(101), 10);
    EXPECT_EQ(FalloutClass(0), 255);
    EXPECT_EQ(FalloutClass(9), 0);
    EXPECT_EQ(FalloutClass(10), 1);
    EXPECT_EQ(FalloutClass(20), 2);
}

TEST(ChangeMarks, TheMarkOfAFigureThatChanged)
{
    struct Case {
        double before, after, base;
        const char* mark;
    };
    const Case cases[] = {
        {5, 5, -1, ""},
        {4000, 5000, -1, "(+25.00%)"},        // against the figure before
        {100, 100.005, -1, "(Small Increase)"}, // 0.005 %
        {100, 99.995, -1, "(Small Decrease)"},
        {10000, 10001, -1, "(+0.01%)"}, // a hundredth of a percent is no longer small
        {10000, 9999, -1, "(-0.01%)"},
        {10000, 10005, -1, "(+0.05%)"},
        {10000, 9995, -1, "(-0.05%)"},
        {0.5, 0.52, 1.0, "(+2.00%)"},         // growth in points
        {40, 30, 100, "(-10.00%)"},           // a percentage figure
        {3.0, 3.6, 6, "(+10.00%)"},           // ethic and ambition against 6
        {2, 3, -2, "(+)"},
        {3, 2, -2, "(-)"},
        {0, 5, -1, "(+)"}, // from nothing: no percentage
    };
    for (const Case& c : cases) EXPECT_EQ(ChangeMarkText(c.before, c.after, c.base), c.mark) << c.before << " " << c.after;
    EXPECT_EQ(ChangeMarkReal(2, 3, -2, -1, 0), 4);
    EXPECT_EQ(ChangeMarkReal(2, 2, -2, -1, 0), 0);
    EXPECT_EQ(ChangeMarkInt(4, 5, 7, -1, 0), int16_t(std::string("(+14.29%)").size() + 1));
    char name[16];
    struct Level {
        double v;
        int16_t level;
        const char* name;
    };
    for (Level l : {Level{0.09, 0, "None"}, {0.1, 1, "Minimal"}, {1, 2, "Low"}, {5, 3, "Moderate"}, {10, 4, "High"},
                    {40, 5, "Vital"}, {500, 5, "Vital"}}) {
        EXPECT_EQ(StrategicLevelName(l.v, name), l.level) << l.v;
        EXPECT_STREQ(name, l.name) << l.v;
    }
}

class Overview : public MapWorldTest {
protected:
    void SetUp() override
    {
        MapWorldTest::SetUp();
        SUM_Active = 0;
        SUM_ShowBefore = 0;
        EditCountries([](int c, TCountryRecord& r) {
            r.GNP = 5000;
            r.MilitarySpending = 2e9;
            r.PeaceLevel = 5.5;
            r.StrategicImportance = 7;
            r.NuclearWeaponsLevel = 3;
            r.TotalInfluence = c == US_COUNTRY ? 20 : 2;
        });
        EditNumbers([](int, TCountryNumbers& n) {
            n.GNPGrowth = 0.025f;
            n.Manpower = 123456;
            n.Ethic = 2.4f;
            n.Ambition = 5.6f;
            n.Ideology = 'D';
        });
        EditStrategies([](int, TCountryStrategy& s) { s.EconomicThreatAnxiety = 44.756; });
    }
    void TearDown() override
    {
        SUM_Active = 0;
        SUM_ShowBefore = 0;
        MapWorldTest::TearDown();
    }
    static std::string Value(const std::vector<TStatsRow>& rows, const std::string& label)
    {
        for (const TStatsRow& r : rows)
            if (r.Label.find(label) != std::string::npos) return r.Value;
        return "?";
    }
    static std::string Mark(const std::vector<TStatsRow>& rows, const std::string& label)
    {
        for (const TStatsRow& r : rows)
            if (r.Label.find(label) != std::string::npos) return r.Mark;
        return "?";
    }
};

TEST_F(Overview, ThePagesShowTheSelectedCountrysFigures)
{
    SelectCountry(10);
    const auto rear = StatsPageRows(0);
    ASSERT_EQ(rear.size(), 4u);
    EXPECT_EQ(Value(rear, "(GNP)"), "$500,000K"); // 5000 x 100000 dollars, a step below its size
    EXPECT_EQ(Value(rear, "Growth"), "2.50%");
    EXPECT_EQ(Value(rear, "Economic Threat"), "44.76%");
    EXPECT_EQ(Value(rear, "Literacy"), "10.00%"); // the fixture's CIADATA: country % 101
    const auto right = StatsPageRows(1);
    ASSERT_EQ(right.size(), 13u);
    EXPECT_EQ(Value(right, "Manpower"), "123,456");
    EXPECT_EQ(Value(right, "Peace Level"), "Righteous    "); // 5.5 is level 6
    EXPECT_EQ(Value(right, "Strategic"), "Moderate");
    EXPECT_EQ(Value(right, "Nuclear Weapons"), "Exploded Bomb");
    EXPECT_EQ(Value(right, "Ethic"), "Corrupt"); // 2.4 is level 2
    EXPECT_EQ(Value(right, "Ambition"), "Ruthless");
    EXPECT_EQ(Value(right, "Ideology"), "Facism");
    const auto left = StatsPageRows(3);
    EXPECT_EQ(Value(left, "Popularity"), "NA");
    EXPECT_EQ(Mark(left, "Popularity"), "");
    // The width of the influence row counts its level against the first
    // power (the U.S.: 2 / 20 x 9 + 0.5 truncated is 1).
    EXPECT_EQ(left[4].Measured, "2.00%/1");
    SelectCountry(US_COUNTRY);
    EXPECT_EQ(Value(StatsPageRows(3), "Popularity"), "50%");
}

TEST_F(Overview, TheSummaryMarksWhatTheActionChanged)
{
    PreservePreActionState(US_COUNTRY, 10);
    // The action raises the country's GNP by a quarter and its peace level.
    EditCountries([](int c, TCountryRecord& r) {
        if (c == 10) r.GNP = 6250, r.PeaceLevel = 5.7;
    });
    ResetDataStore();
    SelectCountry(10);
    SUM_Active = 1;
    SUM_ShowBefore = 0;
    SUM_RelationAfter = SUM_RelationBefore;
    const auto rear = StatsPageRows(0);
    EXPECT_EQ(Mark(rear, "(GNP)"), "(+25.00%)");
    EXPECT_EQ(Mark(rear, "Growth"), "");
    const auto right = StatsPageRows(1);
    EXPECT_EQ(Mark(right, "Peace Level"), "(+)");
    EXPECT_EQ(Mark(right, "Manpower"), "");
    // The before view shows the kept figures, without marks.
    SUM_ShowBefore = 1;
    const auto before = StatsPageRows(0);
    EXPECT_EQ(Value(before, "(GNP)"), "$500,000K");
    EXPECT_EQ(Mark(before, "(GNP)"), "");

    // Only the quadrants whose figures moved get the change overlay.
    bool changed[4];
    ChangedQuadrants(CUR_CountryRec, CUR_NumbersRec, CUR_StrategyRec, false, SUM_TopInfluence, changed);
    EXPECT_TRUE(changed[0]);  // GNP
    EXPECT_TRUE(changed[1]);  // peace level
    EXPECT_TRUE(changed[2]);  // peace level
    EXPECT_FALSE(changed[3]); // nothing of the left quadrant moved
    SUM_RelationAfter = int16_t(SUM_RelationBefore + 1);
    ChangedQuadrants(CUR_CountryRec, CUR_NumbersRec, CUR_StrategyRec, false, SUM_TopInfluence, changed);
    EXPECT_TRUE(changed[3]); // the relation level is on the left page
}

// The summary's buttons: before and after switch between the kept and the
// present figures (the GNP level of the picture: 5000 is level 0, 20000
// level 1), and the statistics buttons switch between the two countries.
TEST_F(Overview, TheSummaryButtonsSwitchStateAndCountry)
{
    PreservePreActionState(US_COUNTRY, 10);
    EditCountries([](int c, TCountryRecord& r) {
        if (c == 10) r.GNP = 20000;
    });
    ResetDataStore();
    SelectCountry(10);
    SUM_Active = 1;
    SUM_Country = 10;
    SUM_ShowBefore = 0;
    BuildCity(0);
    EXPECT_EQ(CITY_Levels[CITY_GNP], 1);
    AfterButton_CLICK(nullptr); // the after state is on show already
    EXPECT_EQ(SUM_ShowBefore, 0);
    BeforeButton_CLICK(nullptr);
    EXPECT_EQ(SUM_ShowBefore, 1);
    EXPECT_EQ(CITY_Levels[CITY_GNP], 0);
    AfterButton_CLICK(nullptr);
    EXPECT_EQ(SUM_ShowBefore, 0);
    EXPECT_EQ(CITY_Levels[CITY_GNP], 1);

    CountryStats_CLICK(nullptr); // its country is the one on show
    EXPECT_EQ(GameState.CurrentCountry, 10);
    USStats_CLICK(nullptr);
    EXPECT_EQ(GameState.CurrentCountry, US_COUNTRY);
    CountryStats_CLICK(nullptr);
    EXPECT_EQ(GameState.CurrentCountry, 10);

    ReleaseStatusText(-1);
    CountryStats_HELP();
    EXPECT_STREQ(StatusText, "Country10 Statistics");
}

// Each quadrant takes the change overlay when one of its own figures moved
// and for no other: every row moves one figure of the target's kept records
// (or the relation, the first power's influence, the popularity) and names
// the quadrants whose lists hold it.
TEST_F(Overview, EachQuadrantIsMarkedByTheFiguresOfItsList)
{
    PreservePreActionState(US_COUNTRY, 10);
    SUM_RelationAfter = SUM_RelationBefore;
    enum : unsigned { REAR = 1, RIGHT = 2, FRONT = 4, LEFT = 8 };
    using Edit = void (*)(TCountryRecord&, TCountryNumbers&, TCountryStrategy&);
    struct {
        const char* figure;
        Edit edit;
        unsigned marked;
    } rows[] = {
        {"nothing", [](TCountryRecord&, TCountryNumbers&, TCountryStrategy&) {}, 0},
        {"GNP", [](TCountryRecord& c, TCountryNumbers&, TCountryStrategy&) { c.GNP += 1; }, REAR},
        {"GNP growth", [](TCountryRecord&, TCountryNumbers& n, TCountryStrategy&) { n.GNPGrowth += 0.01f; }, REAR | FRONT},
        {"economic anxiety", [](TCountryRecord&, TCountryNumbers&, TCountryStrategy& s) { s.EconomicThreatAnxiety += 1; }, REAR},
        {"military spending", [](TCountryRecord& c, TCountryNumbers&, TCountryStrategy&) { c.MilitarySpending += 1; }, RIGHT | LEFT},
        {"peace level", [](TCountryRecord& c, TCountryNumbers&, TCountryStrategy&) { c.PeaceLevel += 0.1; }, RIGHT | FRONT},
        {"strategic value", [](TCountryRecord& c, TCountryNumbers&, TCountryStrategy&) { c.StrategicImportance += 1; }, RIGHT},
        {"nuclear tech", [](TCountryRecord& c, TCountryNumbers&, TCountryStrategy&) { c.NuclearWeaponsLevel += 1; }, RIGHT},
        {"nuclear spending", [](TCountryRecord& c, TCountryNumbers&, TCountryStrategy&) { c.NuclearSpending += 1; }, RIGHT},
        {"bloc", [](TCountryRecord& c, TCountryNumbers&, TCountryStrategy&) { c.Bloc ^= 1; }, RIGHT},
        {"manpower", [](TCountryRecord&, TCountryNumbers& n, TCountryStrategy&) { n.Manpower += 1; }, RIGHT},
        {"ethic", [](TCountryRecord&, TCountryNumbers& n, TCountryStrategy&) { n.Ethic += 1; }, RIGHT | LEFT},
        {"ambition", [](TCountryRecord&, TCountryNumbers& n, TCountryStrategy&) { n.Ambition += 1; }, RIGHT | LEFT},
        {"ideology", [](TCountryRecord&, TCountryNumbers& n, TCountryStrategy&) { n.Ideology = 'R'; }, RIGHT | LEFT},
        {"military anxiety", [](TCountryRecord&, TCountryNumbers&, TCountryStrategy& s) { s.MilitaryThreatAnxiety += 1; }, RIGHT},
        {"nuclear anxiety", [](TCountryRecord&, TCountryNumbers&, TCountryStrategy& s) { s.NuclearThreatAnxiety += 1; }, RIGHT},
        {"per capita", [](TCountryRecord& c, TCountryNumbers&, TCountryStrategy&) { c.PerCapitaIncome += 1; }, FRONT},
        {"quality of life", [](TCountryRecord& c, TCountryNumbers&, TCountryStrategy&) { c.QualityOfLife += 0.1; }, FRONT},
        {"police", [](TCountryRecord&, TCountryNumbers& n, TCountryStrategy&) { n.PoliceLevel += 1; }, FRONT | LEFT},
        {"population", [](TCountryRecord&, TCountryNumbers& n, TCountryStrategy&) { n.Population += 1; }, FRONT},
        {"population growth", [](TCountryRecord&, TCountryNumbers& n, TCountryStrategy&) { n.PopulationGrowth += 0.01f; }, FRONT},
        {"social outcry", [](TCountryRecord&, TCountryNumbers& n, TCountryStrategy&) { n.SocialOutcry += 1; }, FRONT},
        {"social anxiety", [](TCountryRecord&, TCountryNumbers&, TCountryStrategy& s) { s.SocialThreatAnxiety += 1; }, FRONT},
        {"LER", [](TCountryRecord& c, TCountryNumbers&, TCountryStrategy&) { c.LER += 0.1; }, LEFT},
        {"total influence", [](TCountryRecord& c, TCountryNumbers&, TCountryStrategy&) { c.TotalInfluence += 1; }, LEFT},
        {"economic influence", [](TCountryRecord& c, TCountryNumbers&, TCountryStrategy&) { c.EconomicInfluence += 1; }, LEFT},
        {"nuclear influence", [](TCountryRecord& c, TCountryNumbers&, TCountryStrategy&) { c.NuclearInfluence += 1; }, LEFT},
        {"military influence", [](TCountryRecord& c, TCountryNumbers&, TCountryStrategy&) { c.MilitaryInfluence += 1; }, LEFT},
        {"political anxiety", [](TCountryRecord&, TCountryNumbers&, TCountryStrategy& s) { s.PoliticalThreatAnxiety += 1; }, LEFT},
        // Figures on no quadrant's list.
        {"regional influence", [](TCountryRecord& c, TCountryNumbers&, TCountryStrategy&) { c.RegionalInfluence += 1; }, 0},
        {"income gap", [](TCountryRecord&, TCountryNumbers& n, TCountryStrategy&) { n.IncomeGap += 1; }, 0},
    };
    auto marked = [](const bool changed[4]) {
        unsigned m = 0;
        for (int q = 0; q < 4; ++q)
            if (changed[q]) m |= 1u << q;
        return m;
    };
    for (const auto& r : rows) {
        TCountryRecord c;
        TCountryNumbers n;
        TCountryStrategy s;
        DecodeCountryRecord(SUM_CountryRecs[1], &c);
        DecodeCountryNumbers(SUM_NumbersRecs[1], &n);
        DecodeCountryStrategy(SUM_StrategyRecs[1], &s);
        r.edit(c, n, s);
        uint8_t cb[COUNTRY_REC_BYTES], nb[NUMBERS_REC_BYTES], sb[STRATEGY_REC_BYTES];
        std::memcpy(cb, SUM_CountryRecs[1], sizeof cb);
        std::memcpy(nb, SUM_NumbersRecs[1], sizeof nb);
        std::memcpy(sb, SUM_StrategyRecs[1], sizeof sb);
        EncodeCountryRecord(&c, cb);
        EncodeCountryNumbers(&n, nb);
        EncodeCountryStrategy(&s, sb);
        bool changed[4];
        ChangedQuadrants(cb, nb, sb, false, SUM_TopInfluence, changed);
        EXPECT_EQ(marked(changed), r.marked) << r.figure;
    }
    bool changed[4];
    // The first power's influence is on the left page.
    ChangedQuadrants(SUM_CountryRecs[1], SUM_NumbersRecs[1], SUM_StrategyRecs[1], false, SUM_TopInfluence + 1, changed);
    EXPECT_EQ(marked(changed), unsigned(LEFT));
    // The popularity counts for the U.S. only.
    const float popularity = GameState.Popularity;
    GameState.Popularity = SUM_Popularity + 1;
    ChangedQuadrants(SUM_CountryRecs[0], SUM_NumbersRecs[0], SUM_StrategyRecs[0], true, SUM_TopInfluence, changed);
    EXPECT_EQ(marked(changed), unsigned(LEFT));
    ChangedQuadrants(SUM_CountryRecs[1], SUM_NumbersRecs[1], SUM_StrategyRecs[1], false, SUM_TopInfluence, changed);
    EXPECT_EQ(marked(changed), 0u);
    GameState.Popularity = popularity;
    // A changed relation marks the right and the left quadrant.
    SUM_RelationAfter = int16_t(SUM_RelationBefore + 1);
    ChangedQuadrants(SUM_CountryRecs[1], SUM_NumbersRecs[1], SUM_StrategyRecs[1], false, SUM_TopInfluence, changed);
    EXPECT_EQ(marked(changed), unsigned(RIGHT | LEFT));
}

// Each influence bound starts its level: 0.01 is level 1, 0.0099 level 0, up
// to 101 (level 10) and just under it (level 9).
TEST(OverviewLevels, EveryInfluenceBoundStartsItsLevel)
{
    const double bounds[10] = {0.01, 0.02, 0.03, 0.04, 0.07, 0.15, 0.31, 0.5, 2.5, 101};
    for (int k = 0; k < 10; ++k) {
        EXPECT_EQ(InfluenceLevel(bounds[k]), k + 1) << bounds[k];
        EXPECT_EQ(InfluenceLevel(bounds[k] - 0.0001), k) << bounds[k];
    }
}

// Each GNP bound of the picture's table starts its level: a value one below
// a bound is still the level under it.
TEST(OverviewLevels, EveryGNPBoundStartsItsLevel)
{
    const double bounds[10] = {12500, 25000, 50000, 110000, 330000, 1000000, 3000000, 9000000, 25000000, 100000000};
    for (int k = 0; k < 10; ++k) {
        EXPECT_EQ(GNPLevel(bounds[k]), k + 1) << bounds[k];
        EXPECT_EQ(GNPLevel(bounds[k] - 1), k) << bounds[k];
    }
}

// The before picture takes the acting country's kept records while the U.S.
// is selected, the target's otherwise: the U.S. had GNP 50000 (level 3),
// country 10 had 5000 (level 0); both now have 330000 (level 5).
TEST_F(Overview, TheBeforePictureTakesTheKeptRecordsOfTheSelectedSide)
{
    EditCountries([](int c, TCountryRecord& r) {
        if (c == US_COUNTRY) r.GNP = 50000;
    });
    ResetDataStore();
    PreservePreActionState(US_COUNTRY, 10);
    EditCountries([](int c, TCountryRecord& r) {
        if (c == US_COUNTRY || c == 10) r.GNP = 330000;
    });
    ResetDataStore();
    SUM_Active = 1;
    SUM_Country = 10;
    struct Case {
        int16_t selected, before, level;
    };
    for (Case c : {Case{US_COUNTRY, 1, 3}, Case{10, 1, 0}, Case{US_COUNTRY, 0, 5}, Case{10, 0, 5}}) {
        SelectCountry(c.selected);
        SUM_ShowBefore = uint8_t(c.before);
        BuildCity(c.before);
        EXPECT_EQ(CITY_Levels[CITY_GNP], c.level) << c.selected << " before " << c.before;
    }
}

// The top influence level (101 and more) has no piece: the picture loses
// level 9's piece and draws nothing in its stead, so that a country without
// fallout shows no fallout piece either (fallout pieces from x 231, y 206).
// Only the kept records of a summary's before picture hold a total influence
// above 100: the selected country's records are held to 0..100.
TEST_F(Overview, TheTopInfluenceLevelDrawsNoPieceInItsPlace)
{
    const std::filesystem::path quads =
        std::filesystem::read_symlink("/proc/self/exe").parent_path().parent_path() / "gamedir" / "Quads.rle";
    if (!std::filesystem::exists(quads)) GTEST_SKIP() << "no game directory built";
    std::filesystem::copy_file(quads, "Quads.rle", std::filesystem::copy_options::overwrite_existing);
    // Two countries alike but for their total influence.
    EditCountries([](int c, TCountryRecord& r) {
        if (c == 11) r.TotalInfluence = 2.5; // level 9
        if (c == 12) r.TotalInfluence = 101; // level 10
    });
    ResetDataStore();
    SUM_Active = 1;
    SUM_ShowBefore = 1;
    auto before = [](int16_t country) {
        PreservePreActionState(US_COUNTRY, country);
        SelectCountry(country);
        BuildCity(1);
        return std::vector<uint8_t>(MW_ScreenPixels, MW_ScreenPixels + 640 * 480);
    };
    auto falloutArea = [](const std::vector<uint8_t>& px) {
        std::vector<uint8_t> a;
        for (int y = 206; y < 366; ++y)
            for (int x = 231; x < 561; ++x) a.push_back(px[size_t(y) * 640 + size_t(x)]);
        return a;
    };
    const auto nine = before(11);
    ASSERT_EQ(CITY_Levels[CITY_INFLUENCE], 9);
    ASSERT_EQ(CITY_Levels[CITY_FALLOUT], 255);
    const auto ten = before(12);
    ASSERT_EQ(CITY_Levels[CITY_INFLUENCE], 10);
    EXPECT_TRUE(ten != nine);
    EXPECT_TRUE(falloutArea(ten) == falloutArea(nine));
}

TEST_F(Overview, DecliningTheSummaryOrTheWarRoomLeavesTheScreen)
{
    PreservePreActionState(US_COUNTRY, 10);
    GameState.ScreenCode = 100;
    GameState.MessageSeconds = 5; // Auto-Pilot answers as last time
    VORTEX_ConfirmAnswer = 0;
    OfferActionSummary(10, 0, 1, 3);
    EXPECT_EQ(SUM_Active, 0);
    EXPECT_EQ(GameState.ScreenCode, 100);
    VORTEX_ConfirmAnswer = 1;
    GameState.InWarRoom = 1;
    OfferActionSummary(10, 0, 1, 3);
    EXPECT_EQ(SUM_Active, 0);
    GameState.InWarRoom = 0;
    VORTEX_ConfirmAnswer = 0;
}

TEST_F(Overview, TheCityGroupOfAPageIsHeldToTheFalloutClass)
{
    CITY_Levels[CITY_GNP] = 7;
    CITY_Levels[CITY_FALLOUT] = 255;
    EXPECT_EQ(StatsPageGroup(0), 7);
    CITY_Levels[CITY_FALLOUT] = 1;
    EXPECT_EQ(StatsPageGroup(0), 1);
    // The groups of the pages as the table gives them: rear level 9 ends with
    // qmil3 and qpol7, right has six groups, front level 0 is wind and babies.
    EXPECT_STREQ(CITY_CLIP_NAMES[CITY_CLIP_GROUPS[0][9][8]], "qmil3");
    EXPECT_STREQ(CITY_CLIP_NAMES[CITY_CLIP_GROUPS[0][9][9]], "qpol7");
    EXPECT_EQ(CITY_CLIP_GROUPS[1].size(), 6u);
    EXPECT_STREQ(CITY_CLIP_NAMES[CITY_CLIP_GROUPS[2][0][4]], "qbaby4");
}

// With the data set's Quads.rle: every piece of the index reads back, and a
// country without nuclear technology or fallout shows neither piece, and
// draws no other piece in the nuclear one's stead.
TEST_F(Overview, ThePictureDrawsThePiecesOfTheCountrysLevels)
{
    const std::filesystem::path quads =
        std::filesystem::read_symlink("/proc/self/exe").parent_path().parent_path() / "gamedir" / "Quads.rle";
    if (!std::filesystem::exists(quads)) GTEST_SKIP() << "no game directory built";
    std::filesystem::copy_file(quads, "Quads.rle");
    ASSERT_EQ(OpenImageArchive("Quads.rle", "rb", 0), 0);
    for (int i = 0; i < QUADS_PIECE_COUNT; ++i) {
        TRleImage* img = ReadArchiveImage(QUADS_PIECES[i].Offset);
        EXPECT_NE(img, nullptr) << i;
        EXPECT_TRUE(img && RleImageIsSound(img)) << i;
        FreeImage(img);
    }
    CloseImageArchive();

    auto region = [](int x1, int y1, int x2, int y2) {
        std::vector<uint8_t> px;
        for (int y = y1; y < y2; ++y)
            for (int x = x1; x < x2; ++x) px.push_back(MW_ScreenPixels[size_t(y) * 640 + x]);
        return px;
    };
    EditCountries([](int c, TCountryRecord& r) { r.NuclearWeaponsLevel = int16_t(c == 10 ? 4 : 0); });
    ResetDataStore();
    const auto nuclearArea = [&] { return region(450, 137, 520, 205); }; // above the fallout piece
    const auto falloutArea = [&] { return region(231, 206, 561, 366); };
    SelectCountry(11);
    BuildCity(0);
    // Left of the nuclear pieces, under the military level's piece.
    const auto militaryArea = [&] { return region(272, 189, 450, 300); };
    const auto nuclearColumn = [&] { return region(450, 137, 640, 400); }; // the nuclear pieces and below
    const auto plainNuclear = nuclearArea(), plainFallout = falloutArea(), plainMilitary = militaryArea();
    const auto plainNuclearColumn = nuclearColumn();
    WORLD_Fallout[11] = 25;
    BuildCity(0);
    EXPECT_EQ(nuclearArea(), plainNuclear);
    EXPECT_NE(falloutArea(), plainFallout);
    EXPECT_EQ(CITY_Levels[CITY_FALLOUT], 2);
    WORLD_Fallout[11] = 0;
    SelectCountry(10);
    BuildCity(0);
    EXPECT_NE(nuclearArea(), plainNuclear);
    EXPECT_EQ(CITY_Levels[CITY_GNP], 0); // 5000 is below the first bound
    EXPECT_EQ(CITY_Levels[CITY_MILITARY], 3);
    // The lowest nuclear level draws its own piece and leaves the military
    // piece alone, as no nuclear technology does.
    EditCountries([](int c, TCountryRecord& r) { r.NuclearWeaponsLevel = int16_t(c == 11 ? 1 : 0); });
    ResetDataStore();
    SelectCountry(11);
    BuildCity(0);
    EXPECT_NE(nuclearColumn(), plainNuclearColumn);
    EXPECT_EQ(militaryArea(), plainMilitary);
}

} // namespace
