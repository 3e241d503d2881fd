// The loaded map's fills and rows: painting, saving and putting back a
// country, the hit test at the map's edges and in gaps, files that are not
// sound treated as missing, and every shipped map read by the game's own
// loaders with its fills and rows agreeing pixel for pixel.
#include <functional>

#include "engine/INTRFAC5.h"
#include "sector_fixture.h"
#include "sectors/CFILL.h"

namespace {

using Fill = MapFileBuilder::Fill;
using Rows = MapFileBuilder::Rows;

// Country 5: (11..13, 64), (16..19, 64) and (510..511, 334), with an
// ignored byte and a next-row code of 0 between; country 7: an empty stream;
// country 9: (500..511, 64).
Fill SmallFill()
{
    Fill f;
    f.Add(5, 9, {3, 3, 1, 2, 3, 4, 7, 2, 0, 2, 255, 2, 15, 1, 255, 1, 244, 3, 2, 0});
    f.Add(7, 0, {0});
    f.Add(9, 12, {1, 255, 1, 234, 3, 12, 0});
    return f;
}

Rows SmallRows()
{
    Rows r;
    r.Add(64, {{11, 3, 5}, {16, 4, 5}, {500, 12, 9}});
    r.Add(334, {{510, 2, 5}});
    return r;
}

class CountryFills : public SectorTest {
protected:
    void SetUp() override
    {
        SectorTest::SetUp();
        WriteBytes("small.rle", SmallFill().Bytes());
        WriteBytes("small.loc", SmallRows().Bytes());
        ASSERT_EQ(LoadMapFillFile("small.rle"), 1);
        ASSERT_EQ(LoadMapRowFile("small.loc"), 1);
        for (size_t i = 0; i < sizeof MW_ScreenPixels; ++i) MW_ScreenPixels[i] = uint8_t(i * 7 % 251 + 1);
    }
    void TearDown() override
    {
        FreeMapFillFile();
        FreeMapRowFile();
        SectorTest::TearDown();
    }
};

TEST_F(CountryFills, TheHitTestFindsRunsAndNothingElse)
{
    struct Hit {
        int16_t x, y, country;
    };
    const Hit hits[] = {
        {10, 64, -1},  {11, 64, 5},   {13, 64, 5},  {14, 64, -1},  {15, 64, -1}, {16, 64, 5},
        {19, 64, 5},   {20, 64, -1},  {499, 64, -1}, {500, 64, 9}, {511, 64, 9}, {512, 64, -1},
        {11, 63, -1},  {11, 335, -1}, {509, 334, -1}, {510, 334, 5}, {511, 334, 5}, {100, 200, -1},
    };
    for (const Hit& h : hits) EXPECT_EQ(CountryAtPoint(h.x, h.y), h.country) << h.x << ", " << h.y;
}

TEST_F(CountryFills, PaintingFollowsTheStreamAndASavedAreaComesBackExactly)
{
    std::vector<uint8_t> before(MW_ScreenPixels, MW_ScreenPixels + sizeof MW_ScreenPixels);
    void* saved = SaveCountryArea(5);
    ASSERT_NE(saved, nullptr);
    const uint8_t* s = static_cast<const uint8_t*>(saved);
    const int runPixels[9][2] = {{11, 64}, {12, 64}, {13, 64}, {16, 64}, {17, 64},
                                 {18, 64}, {19, 64}, {510, 334}, {511, 334}};
    for (int i = 0; i < 9; ++i) EXPECT_EQ(s[i], Pixel(runPixels[i][0], runPixels[i][1])) << i;

    ASSERT_EQ(PaintCountry(5, 99), 1);
    int changed = 0;
    for (size_t i = 0; i < before.size(); ++i) changed += MW_ScreenPixels[i] != before[i];
    EXPECT_EQ(changed, 9);
    for (const auto& p : runPixels) EXPECT_EQ(Pixel(p[0], p[1]), 99);

    // Repainted in another colour, the saved area still puts back what lay there.
    ASSERT_EQ(PaintCountry(5, 200), 1);
    EXPECT_EQ(RestoreCountryArea(5, saved), 1);
    EXPECT_EQ(std::memcmp(MW_ScreenPixels, before.data(), before.size()), 0);
    FreeScreenArea(saved);
}

TEST_F(CountryFills, CountriesThatAreNotThereDrawNothing)
{
    std::vector<uint8_t> before(MW_ScreenPixels, MW_ScreenPixels + sizeof MW_ScreenPixels);
    EXPECT_EQ(PaintCountry(-1, 99), 0);
    EXPECT_EQ(PaintCountry(6, 99), 0);   // not on this map
    EXPECT_EQ(PaintCountry(174, 99), 0); // no country
    EXPECT_EQ(PaintCountry(7, 99), 1);   // an empty stream draws nothing and succeeds
    EXPECT_EQ(std::memcmp(MW_ScreenPixels, before.data(), before.size()), 0);
    EXPECT_EQ(SaveCountryArea(-1), nullptr);
    EXPECT_EQ(SaveCountryArea(6), nullptr);
    EXPECT_EQ(SaveCountryArea(7), nullptr); // a pixel count of 0
    uint8_t block[16] = {};
    EXPECT_EQ(RestoreCountryArea(6, block), 0);
    EXPECT_EQ(RestoreCountryArea(5, nullptr), 0);
    EXPECT_EQ(std::memcmp(MW_ScreenPixels, before.data(), before.size()), 0);
}

TEST_F(CountryFills, FreedDataLeavesNoCountryOnTheMap)
{
    FreeMapFillFile();
    FreeMapRowFile();
    EXPECT_EQ(MAP_CountryFillData, nullptr);
    EXPECT_EQ(MAP_RowRuns, nullptr);
    EXPECT_EQ(PaintCountry(5, 99), 0);
    EXPECT_EQ(SaveCountryArea(9), nullptr);
    EXPECT_EQ(CountryAtPoint(11, 64), -1);
    EXPECT_EQ(CountryAtPoint(500, 64), -1);
}

// Files that would make the walkers write outside the map or read outside
// their block are treated as missing.
TEST_F(CountryFills, AFileThatIsNotSoundIsTreatedAsMissing)
{
    using Mutate = std::function<void(std::vector<uint8_t>&)>;
    const std::vector<uint8_t> goodFill = SmallFill().Bytes(), goodRows = SmallRows().Bytes();
    auto withRecord = [](int32_t count, std::vector<uint8_t> stream) {
        Fill f;
        f.Add(5, count, stream);
        return f.Bytes();
    };
    struct BadFill {
        const char* what;
        std::vector<uint8_t> bytes;
    };
    std::vector<uint8_t> shortFile(goodFill.begin(), goodFill.begin() + 695);
    std::vector<uint8_t> offsetPast = goodFill;
    MapFileBuilder::PutI32(offsetPast, 5 * 4, int32_t(goodFill.size() - 696));
    const BadFill badFills[] = {
        {"shorter than its offset table", shortFile},
        {"an offset past the body", offsetPast},
        {"a stream without its end", withRecord(3, {3, 3})},
        {"a code without its operand", withRecord(0, {1})},
        {"a run off the right edge", withRecord(1, {1, 255, 1, 246, 3, 1, 0})},
        {"a run below the last row", withRecord(1, {2, 255, 2, 16, 3, 1, 0})},
        {"a pixel count below the runs' sum", withRecord(2, {3, 3, 0})},
        {"a pixel count beyond the map's area", withRecord(501 * 271 + 1, {3, 3, 0})},
        {"a pixel count of 2 GiB", withRecord(INT32_MAX, {3, 3, 0})},
    };
    for (const BadFill& b : badFills) {
        SCOPED_TRACE(b.what);
        FreeMapFillFile();
        WriteBytes("bad.rle", b.bytes);
        EXPECT_EQ(LoadMapFillFile("bad.rle"), 0);
        EXPECT_EQ(MAP_CountryFillData, nullptr);
        EXPECT_EQ(PaintCountry(5, 99), 0);
    }

    struct BadRows {
        const char* what;
        Mutate mutate;
    };
    auto rowsWith = [](std::vector<MapFileBuilder::Run> runs) {
        Rows r;
        r.Add(100, runs);
        return r.Bytes();
    };
    const BadRows badRows[] = {
        {"shorter than its header", [](std::vector<uint8_t>& b) { b.resize(543); }},
        {"a body longer than the file", [](std::vector<uint8_t>& b) { MapFileBuilder::PutI16(b, 542, 30000); }},
        {"a negative body length", [](std::vector<uint8_t>& b) { MapFileBuilder::PutI16(b, 542, -5); }},
        {"a row offset past the body", [](std::vector<uint8_t>& b) { MapFileBuilder::PutI16(b, 0, 900); }},
        {"a list without its end byte",
         [&](std::vector<uint8_t>& b) { b = rowsWith({{11, 3, 5}}); b.pop_back(); MapFileBuilder::PutI16(b, 542, 4); }},
        {"overlapping runs", [&](std::vector<uint8_t>& b) { b = rowsWith({{11, 5, 5}, {14, 3, 6}}); }},
        {"a run left of the map", [&](std::vector<uint8_t>& b) { b = rowsWith({{5, 3, 5}}); }},
        {"a run past the right edge", [&](std::vector<uint8_t>& b) { b = rowsWith({{505, 10, 5}}); }},
        {"a country of no number", [&](std::vector<uint8_t>& b) { b = rowsWith({{11, 3, 200}}); }},
    };
    for (const BadRows& b : badRows) {
        SCOPED_TRACE(b.what);
        FreeMapRowFile();
        std::vector<uint8_t> bytes = goodRows;
        b.mutate(bytes);
        WriteBytes("bad.loc", bytes);
        EXPECT_EQ(LoadMapRowFile("bad.loc"), 0);
        EXPECT_EQ(MAP_RowRuns, nullptr);
        EXPECT_EQ(CountryAtPoint(11, 64), -1);
    }

    // Missing files load nothing; sound ones load again afterwards.
    EXPECT_EQ(LoadMapFillFile("none.rle"), 0);
    EXPECT_EQ(LoadMapRowFile("none.loc"), 0);
    EXPECT_EQ(LoadMapFillFile("small.rle"), 1);
    EXPECT_EQ(LoadMapRowFile("small.loc"), 1);
    EXPECT_EQ(CountryAtPoint(11, 64), 5);
}

// Every shipped map: painting each country in its own number on an empty
// screen, the hit test names the painted country at every painted pixel.
// The fills leave out the one-pixel borders, which the rows keep: a border
// pixel names a country of the map.
TEST_F(CountryFills, EveryShippedMapPaintsWhatItsRowsFind)
{
    FreeMapFillFile();
    FreeMapRowFile();
    ASSERT_EQ(Dos_MapDrive('M', (std::string(VV_SOURCE_DIR) + "/data/maps").c_str()), 0);
    for (const char* name : {"am_no", "am_ce", "am_so_up", "am_so_lo", "eu", "me", "af_no", "af_ce", "af_so",
                             "mi_ea", "as_ce", "as_so", "as_se", "as_ne", "oc", "wo"}) {
        SCOPED_TRACE(name);
        ASSERT_EQ(LoadMapFillFile((std::string("M:\\") + name + ".rle").c_str()), 1);
        ASSERT_EQ(LoadMapRowFile((std::string("M:\\") + name + ".loc").c_str()), 1);
        std::memset(MW_ScreenPixels, 255, sizeof MW_ScreenPixels);
        bool onMap[174] = {};
        for (int16_t c = 0; c < 174; ++c) onMap[c] = PaintCountry(c, c) == 1;
        int wrong = 0, painted = 0, borders = 0;
        for (int16_t y = 64; y <= 334; ++y)
            for (int16_t x = 11; x <= 511; ++x) {
                const uint8_t p = Pixel(x, y);
                const int16_t hit = CountryAtPoint(x, y);
                if (p != 255) {
                    ++painted;
                    wrong += hit != p;
                } else if (hit != -1) {
                    ++borders;
                    wrong += !onMap[hit];
                }
            }
        EXPECT_EQ(wrong, 0);
        EXPECT_GT(painted, 1000);
        EXPECT_LT(borders, painted / 5);
        // Nothing outside the map rectangle was touched.
        int outside = 0;
        for (int y = 0; y < 480; ++y)
            for (int x = 0; x < 640; ++x)
                if (x < 11 || x > 511 || y < 64 || y > 334) outside += Pixel(x, y) != 255;
        EXPECT_EQ(outside, 0);
        FreeMapFillFile();
        FreeMapRowFile();
    }
}

// Runs of one pixel are painted, saved and put back like any other; every
// palette colour reaches the screen whole, the two highlight colours too.
TEST_F(CountryFills, OnePixelRunsAndEveryColourReachTheScreen)
{
    // Country 12: skip 99 to x 110, a run of 1 (x 110), skip 1, a run of 1
    // (x 112), next row +5 (y 69), a run of 1 at x 11, a run of 0 (nothing).
    Fill f = SmallFill();
    f.Add(12, 3, {1, 99, 3, 1, 1, 1, 3, 1, 2, 5, 3, 1, 3, 0, 0});
    FreeMapFillFile();
    WriteBytes("ones.rle", f.Bytes());
    ASSERT_EQ(LoadMapFillFile("ones.rle"), 1);

    std::vector<uint8_t> before(MW_ScreenPixels, MW_ScreenPixels + sizeof MW_ScreenPixels);
    void* saved = SaveCountryArea(12);
    ASSERT_NE(saved, nullptr);
    const int pixels[3][2] = {{110, 64}, {112, 64}, {11, 69}};
    for (int i = 0; i < 3; ++i) EXPECT_EQ(static_cast<const uint8_t*>(saved)[i], Pixel(pixels[i][0], pixels[i][1])) << i;

    for (int16_t colour : {0, 1, 127, 128, 253, 254, 255}) {
        SCOPED_TRACE(colour);
        ASSERT_EQ(PaintCountry(12, colour), 1);
        for (const auto& p : pixels) EXPECT_EQ(Pixel(p[0], p[1]), colour);
        EXPECT_EQ(Pixel(111, 64), before[size_t(64 * MW_SCREEN_W + 111)]); // the skipped pixel
        EXPECT_EQ(Pixel(12, 69), before[size_t(69 * MW_SCREEN_W + 12)]);   // the run of 0
    }
    ASSERT_EQ(RestoreCountryArea(12, saved), 1);
    EXPECT_EQ(std::memcmp(MW_ScreenPixels, before.data(), before.size()), 0);
    FreeScreenArea(saved);
}

} // namespace
