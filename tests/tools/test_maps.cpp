// The 16 maps of the data set, checked file by file against the label raster
// they were made from: the fill streams, the row runs and the picture must
// agree with it pixel for pixel, and every file must keep the limits of the
// game's readers.
#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <set>
#include <sstream>

#include "tools/assetio.h"
#include "tools/flcfile.h"
#include "tools/mapfiles.h"

using namespace mapfiles;

namespace {

const std::string kMaps = std::string(VV_SOURCE_DIR) + "/data/maps/";

// Map index -> base name, as the maps sector names them.
const char* const kMapNames[18] = {"am_no", "am_ce", "am_so_up", "am_so_lo", "eu",    "eu",
                                   "me",    "af_no", "af_ce",    "af_so",    "af_ce", "mi_ea",
                                   "as_ce", "as_so", "as_se",    "as_ne",    "oc",    "wo"};

// Region members (core and other) from the master table.
std::vector<std::set<int>> RegionMembers() {
    std::vector<std::set<int>> m(17);
    std::ifstream in(std::string(VV_SOURCE_DIR) + "/data/world/countries.tsv");
    std::string line;
    std::getline(in, line);
    while (std::getline(in, line)) {
        std::vector<std::string> f;
        std::stringstream ss(line);
        std::string cell;
        while (std::getline(ss, cell, '\t')) f.push_back(cell);
        int c = std::stoi(f[0]);
        m[std::stoi(f[4])].insert(c);
        if (f.size() > 5) {
            std::stringstream os(f[5]);
            while (std::getline(os, cell, ','))
                if (!cell.empty()) m[std::stoi(cell)].insert(c);
        }
    }
    return m;
}

struct LoadedMap {
    Labels labels;
    flcfile::Flc flc;
    std::vector<FillRecord> fill;
    std::vector<int32_t> offsets;
    RowFile rows;
    assetio::Bytes locBytes;
};

void LoadMap(const std::string& name, LoadedMap& m) {
    int w, h;
    std::string err;
    ASSERT_TRUE(assetio::ReadPng8(kMaps + "labels/" + name + ".png", w, h, m.labels, nullptr, &err)) << err;
    ASSERT_EQ(w, MAP_W);
    ASSERT_EQ(h, MAP_H);
    assetio::Bytes flcBytes, rleBytes;
    ASSERT_TRUE(assetio::ReadWholeFile(kMaps + name + ".flc", flcBytes));
    ASSERT_TRUE(flcfile::ReadFlc(flcBytes, m.flc, &err)) << name << ": " << err;
    ASSERT_TRUE(assetio::ReadWholeFile(kMaps + name + ".rle", rleBytes));
    ASSERT_TRUE(ReadFillFile(rleBytes, m.fill, m.offsets, &err)) << name << ": " << err;
    ASSERT_TRUE(assetio::ReadWholeFile(kMaps + name + ".loc", m.locBytes));
    ASSERT_TRUE(ReadRowFile(m.locBytes, m.rows, &err)) << name << ": " << err;
}

uint8_t At(const Labels& l, int x, int y) { return l[size_t(y) * MAP_W + x]; }

// The border rule, written out again: a country pixel whose right or lower
// neighbour is land of another label.
bool Border(const Labels& l, int x, int y) {
    uint8_t c = At(l, x, y);
    if (c >= NUM_COUNTRIES) return false;
    for (auto [nx, ny] : {std::pair{x + 1, y}, std::pair{x, y + 1}}) {
        if (nx >= MAP_W || ny >= MAP_H) continue;
        uint8_t n = At(l, nx, ny);
        if (n != c && n != MAPLABEL_SEA) return true;
    }
    return false;
}

class MapFiles : public ::testing::TestWithParam<int> {};

TEST_P(MapFiles, AgreeWithTheirLabelRaster) {
    const int index = GetParam();
    const std::string name = kMapNames[index];
    LoadedMap m;
    ASSERT_NO_FATAL_FAILURE(LoadMap(name, m));

    // Picture: exactly the map rectangle, one frame and the ring frame, no
    // palette of its own, nothing but the chunks the game reads.
    EXPECT_EQ(m.flc.width, MAP_W);
    EXPECT_EQ(m.flc.height, MAP_H);
    EXPECT_EQ(m.flc.frameCount, 1);
    EXPECT_FALSE(m.flc.hasPalette);
    for (int t : m.flc.chunkTypes) EXPECT_TRUE(t == 4 || t == 7 || t == 11 || t == 12 || t == 15 || t == 16) << t;
    EXPECT_EQ(m.flc.frames[1], m.flc.frames[0]) << "the ring frame must lead back to the map";

    // Fill streams: the pixel set of each country is its labels less borders.
    std::vector<uint8_t> filled(size_t(MAP_W) * MAP_H, 255);
    for (int c = 0; c < NUM_COUNTRIES; ++c)
        for (auto [x, y] : m.fill[c].pixels) {
            uint8_t& f = filled[size_t(y - MAP_Y0) * MAP_W + (x - MAP_X0)];
            ASSERT_EQ(f, 255) << name << ": pixel " << x << "," << y << " filled twice";
            f = uint8_t(c);
        }
    int mismatches = 0;
    for (int y = 0; y < MAP_H; ++y)
        for (int x = 0; x < MAP_W; ++x) {
            uint8_t l = At(m.labels, x, y);
            uint8_t want = (l < NUM_COUNTRIES && !Border(m.labels, x, y)) ? l : 255;
            if (filled[size_t(y) * MAP_W + x] != want && mismatches++ < 5)
                ADD_FAILURE() << name << ": fill at " << x << "," << y << " is " << int(filled[size_t(y) * MAP_W + x])
                              << ", label " << int(l);
            // Every pixel the row file answers is the label; outside the
            // rectangle it answers nothing.
            int hit = CountryAtPoint(m.rows, x + MAP_X0, y + MAP_Y0);
            int wantHit = l < NUM_COUNTRIES ? l : -1;
            if (hit != wantHit && mismatches++ < 5)
                ADD_FAILURE() << name << ": row file gives " << hit << " at " << x << "," << y << ", label " << int(l);
            // The picture: sea, other land, borders and land where the labels say.
            uint8_t p = m.flc.frames[0][size_t(y) * MAP_W + x];
            uint8_t wantP = l == MAPLABEL_SEA     ? PIC_SEA
                            : l == MAPLABEL_OTHER ? PIC_OTHER_LAND
                            : Border(m.labels, x, y) ? PIC_BORDER
                                                     : PIC_LAND;
            if (p != wantP && mismatches++ < 5)
                ADD_FAILURE() << name << ": picture " << int(p) << " at " << x << "," << y;
        }
    EXPECT_EQ(mismatches, 0) << name;
    for (int y : {MAP_Y0 - 1, MAP_Y0 + MAP_H})
        for (int x = 0; x < 640; x += 7) EXPECT_EQ(CountryAtPoint(m.rows, x, y), -1);

    // Which countries: all 174 on the world map, every member of its regions
    // on a regional map, each with something to paint.
    auto members = RegionMembers();
    std::set<int> required;
    if (index == 17) {
        for (int c = 0; c < NUM_COUNTRIES; ++c) required.insert(c);
    } else {
        for (int r = 0; r < 17; ++r)
            if (std::string(kMapNames[r]) == name) required.insert(members[r].begin(), members[r].end());
    }
    for (int c : required) {
        EXPECT_NE(m.offsets[c], -1) << name << ": country " << c << " missing";
        EXPECT_GT(m.fill[c].runTotal, 0) << name << ": country " << c << " has nothing to paint";
    }
}

TEST_P(MapFiles, KeepTheReadersLimits) {
    const std::string name = kMapNames[GetParam()];
    LoadedMap m;
    ASSERT_NO_FATAL_FAILURE(LoadMap(name, m));
    int bodyLen = assetio::Get16s(&m.locBytes[542]);
    EXPECT_GE(bodyLen, 0);
    EXPECT_LE(bodyLen, LOC_MAX_BODY);
    EXPECT_EQ(m.locBytes.size(), size_t(544 + bodyLen));
    // No run may start where its low byte reads as the end mark.
    for (int i = 0; i < MAP_H; ++i) {
        int off = m.rows.rowOffsets[i];
        if (off < 0) continue;
        for (int p = off; m.rows.body[p] != 0xFF; p += 4) {
            int x = assetio::Get16s(&m.rows.body[p]);
            EXPECT_NE(x & 0xFF, 0xFF) << name << ": run at x " << x << " row " << i;
        }
    }
    for (int c = 0; c < NUM_COUNTRIES; ++c) EXPECT_EQ(m.fill[c].pixelCount, m.fill[c].runTotal);
}

INSTANTIATE_TEST_SUITE_P(AllMaps, MapFiles, ::testing::Range(0, 18), [](const auto& info) {
    return std::to_string(info.param) + "_" + kMapNames[info.param];
});

// The writers on small rasters: the row-end trap and the splitting of long
// runs, which real maps may not happen to exercise.
TEST(MapWriters, LongRunsAndTheRowEndTrap) {
    Labels lab(size_t(MAP_W) * MAP_H, MAPLABEL_SEA);
    // Row 0: one country across the whole width (splits near x 255 and 511).
    for (int x = 0; x < MAP_W; ++x) lab[x] = 7;
    // Row 1: a country boundary exactly at screen x 255 and a country starting at 511.
    for (int x = 0; x < MAP_W; ++x) lab[MAP_W + x] = x < 244 ? 3 : 4;
    lab[MAP_W + 500] = 5;
    // Row 300 - 64 = 236: a lone pixel far down, reached by split next-row codes.
    lab[size_t(270) * MAP_W + 3] = 9;
    FixRowEndTrap(lab);
    EXPECT_EQ(lab[MAP_W + 244], 3) << "x 255 goes to its left neighbour";
    EXPECT_EQ(lab[MAP_W + 500], 4) << "x 511 goes to its left neighbour";
    assetio::Bytes loc;
    std::string err;
    ASSERT_TRUE(MakeRowFile(lab, loc, &err)) << err;
    RowFile rf;
    ASSERT_TRUE(ReadRowFile(loc, rf, &err)) << err;
    for (int x = 0; x < MAP_W; ++x) {
        EXPECT_EQ(CountryAtPoint(rf, x + MAP_X0, MAP_Y0), 7) << x;
        EXPECT_EQ(CountryAtPoint(rf, x + MAP_X0, MAP_Y0 + 1), x < 245 ? 3 : 4) << x;
    }
    EXPECT_EQ(CountryAtPoint(rf, 14, MAP_Y0 + 270), 9);
    EXPECT_EQ(CountryAtPoint(rf, 15, MAP_Y0 + 270), -1);

    assetio::Bytes rle = MakeFillFile(lab);
    std::vector<FillRecord> recs;
    std::vector<int32_t> offs;
    ASSERT_TRUE(ReadFillFile(rle, recs, offs, &err)) << err;
    EXPECT_EQ(recs[9].pixels, (std::vector<std::pair<int, int>>{{14, MAP_Y0 + 270}}));
    EXPECT_EQ(offs[0], -1);
    // Country 7 touches 3 and 4 below it: its whole row is border.
    EXPECT_EQ(offs[7], -1);
    EXPECT_EQ(recs[4].runTotal, MAP_W - 245);
}

TEST(MapWriters, RowFileRefusesABodyOver32767Bytes) {
    // A checkerboard of two countries: 501 runs per row.
    Labels lab(size_t(MAP_W) * MAP_H);
    for (int y = 0; y < MAP_H; ++y)
        for (int x = 0; x < MAP_W; ++x) lab[size_t(y) * MAP_W + x] = uint8_t((x + y) & 1);
    FixRowEndTrap(lab);
    assetio::Bytes loc;
    std::string err;
    EXPECT_FALSE(MakeRowFile(lab, loc, &err));
    EXPECT_NE(err.find("32767"), std::string::npos);
}

} // namespace
