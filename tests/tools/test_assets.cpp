// The shared visual assets: the master palette, the eight cursor files and
// the two fonts, each checked the way the game will read it.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <set>

#include "platform/mw.h"
#include "tools/assetio.h"
#include "tools/flcfile.h"
#include "tools/fontfile.h"

namespace {

const std::string kData = std::string(VV_SOURCE_DIR) + "/data/";

double Distance(const assetio::Palette& p, int a, int b) {
    double d = 0;
    for (int k = 0; k < 3; ++k) d += std::pow(double(p[3 * a + k]) - p[3 * b + k], 2);
    return std::sqrt(d);
}

TEST(MasterPalette, BinaryCopyMatchesItsSource) {
    assetio::Palette src, bin;
    std::string err;
    ASSERT_TRUE(assetio::LoadPalette(kData + "palette/master.txt", src, &err)) << err;
    ASSERT_TRUE(assetio::LoadPalette(kData + "palette/master.pal", bin, &err)) << err;
    EXPECT_EQ(src, bin) << "rebuild master.pal with the palette tool";
}

TEST(MasterPalette, PaintedColoursAreDistinctAndTheCrosshairShows) {
    assetio::Palette p;
    ASSERT_TRUE(assetio::LoadPalette(kData + "palette/master.txt", p));
    // Colours that can lie side by side on a painted map.
    const std::vector<int> map = {2,  52, 47,  79,  25,  33,  21,  255, 229, 147, 17, 20,
                                  50, 0,  240, 250, 249, 253, 254, 40,  41,  42,  44};
    for (size_t i = 0; i < map.size(); ++i)
        for (size_t j = i + 1; j < map.size(); ++j)
            EXPECT_GT(Distance(p, map[i], map[j]), 40.0) << map[i] << " and " << map[j] << " look alike";
    // The crosshair draws 255 - i over i: it must stand out over the map.
    for (int i : map) EXPECT_GT(Distance(p, i, 255 - i), 100.0) << "crosshair over " << i;
    // The frame and the legend text read on black.
    for (int i : {243, 192, 98, 113, 50, 12}) EXPECT_GT(Distance(p, i, 0), 100.0) << i;
}

// The palette's colour c as hue (degrees), saturation and value (0..1).
struct Hsv {
    double h, s, v;
};
Hsv HsvOf(const assetio::Palette& p, int c) {
    const double r = p[3 * c] / 255.0, g = p[3 * c + 1] / 255.0, b = p[3 * c + 2] / 255.0;
    const double mx = std::max({r, g, b}), mn = std::min({r, g, b}), d = mx - mn;
    double h = 0;
    if (d > 0) h = mx == r ? 60 * std::fmod((g - b) / d + 6, 6) : mx == g ? 60 * ((b - r) / d + 2) : 60 * ((r - g) / d + 4);
    return {h, mx > 0 ? d / mx : 0, mx};
}

bool IsRed(const assetio::Palette& p, int c) {
    const Hsv k = HsvOf(p, c);
    return (k.h < 15 || k.h > 345) && k.s >= 0.6 && k.v >= 0.6;
}

// Relative luminance and contrast ratio (WCAG 2).
double Luminance(const assetio::Palette& p, int c) {
    double l[3];
    for (int k = 0; k < 3; ++k) {
        const double v = p[3 * c + k] / 255.0;
        l[k] = v <= 0.03928 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4);
    }
    return 0.2126 * l[0] + 0.7152 * l[1] + 0.0722 * l[2];
}

double Contrast(const assetio::Palette& p, int a, int b) {
    const double la = Luminance(p, a), lb = Luminance(p, b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

TEST(MasterPalette, ColoursTheGameNamesAreThoseColours) {
    assetio::Palette p;
    ASSERT_TRUE(assetio::LoadPalette(kData + "palette/master.txt", p));
    // The advisor's status card writes "Presidential Status in Red" in
    // colour 4 and draws the President's bars in it, the advisor's own in 24.
    struct Named {
        int index;
        bool red;
        const char* where;
    } named[] = {
        {4, true, "\"Presidential Status in Red\" and the President's bars"},
        {24, false, "the advisor's bars beside the President's red ones"},
    };
    for (const Named& n : named) {
        const Hsv k = HsvOf(p, n.index);
        EXPECT_EQ(IsRed(p, n.index), n.red) << n.index << " (" << k.h << " deg, s " << k.s << ", v " << k.v
                                             << "): " << n.where;
    }
    // Black is 0: the alarm bar, the exit icons' frames and the erased
    // screens are painted black in it.
    EXPECT_EQ(p[0] + p[1] + p[2], 0);
    // Cases of the classification itself.
    assetio::Palette q(768, 0);
    const int rgb[4][3] = {{230, 40, 40}, {60, 200, 220}, {255, 160, 50}, {120, 60, 60}};
    for (int i = 0; i < 4; ++i)
        for (int k = 0; k < 3; ++k) q[3 * i + k] = uint8_t(rgb[i][k]);
    EXPECT_TRUE(IsRed(q, 0));
    EXPECT_FALSE(IsRed(q, 1)) << "cyan";
    EXPECT_FALSE(IsRed(q, 2)) << "orange";
    EXPECT_FALSE(IsRed(q, 3)) << "a dull brown";
}

TEST(MasterPalette, TextsReadOnTheirGrounds) {
    assetio::Palette p;
    ASSERT_TRUE(assetio::LoadPalette(kData + "palette/master.txt", p));
    // Worked by hand: white on black is 21:1, a mid grey of 119 on black
    // about 4.7:1.
    assetio::Palette q(768, 0);
    for (int k = 0; k < 3; ++k) q[3 + k] = 255, q[6 + k] = 119;
    EXPECT_NEAR(Contrast(q, 1, 0), 21.0, 1e-9);
    EXPECT_NEAR(Contrast(q, 2, 0), 4.69, 0.01);
    // Every colour the screens write text in, on the ground it is written
    // on: windows, erased screens and map legends are black (0); the
    // factbook's panel and pane are colour 15; the budget's pie labels (52)
    // lie on the four slice colours.
    struct Pair {
        int text, ground;
        const char* where;
    } pairs[] = {
        {1, 0, "statistics change marks"},
        {2, 0, "red rows of the aid windows"},
        {4, 0, "status line highlight, rules and titles, budget deficit, readout values, options on"},
        {4, 15, "factbook country name and part titles"},
        {5, 0, "window labels"},
        {8, 0, "access granted or denied, clue descriptions"},
        {14, 0, "the advisor's terminal and dossier"},
        {17, 0, "vortex slot dates"},
        {18, 0, "budget figure: personal tax, defense"},
        {5, 0, "budget figure: corporate tax, social spending"},
        {45, 0, "budget figure: sales tax, investment"},
        {95, 0, "budget figure: tariff, foreign spending"},
        {19, 0, "pane code 8, vortex slot dates"},
        {20, 0, "plain text"},
        {20, 15, "factbook labels and text"},
        {21, 0, "budget labels"},
        {24, 0, "failure text, the advisor's status card"},
        {26, 0, "success text, speaker lines"},
        {27, 0, "staff report section titles (pane code U)"},
        {28, 0, "status highlight, aid package rows"},
        {43, 0, "budget totals and projections"},
        {47, 0, "default pen, pane lines of codes 2 and 3"},
        {47, 15, "factbook sub-headings"},
        {50, 0, "legend captions, options off"},
        {51, 0, "aid window headings"},
        {52, 15, "factbook panel figures"},
        {52, 0, "budget \"ALL ZERO\""},
        {52, 18, "budget pie label on slice 1"},
        {52, 5, "budget pie label on slice 2"},
        {52, 45, "budget pie label on slice 3"},
        {52, 95, "budget pie label on slice 4"},
        {70, 0, "window titles on the country overview"},
        {71, 0, "investigation labels"},
        {113, 0, "legend titles and notes"},
        {164, 0, "the death toll under the film of a strike on the U.S."},
        {245, 0, "the death toll under the film of a strike elsewhere"},
        {249, 0, "troop and investigation window titles, war report code colour"},
        {253, 0, "crisis option names, event details titles"},
        {254, 0, "pane lines of codes 1 and R, year-end progress"},
        {255, 0, "bright text"},
    };
    for (const Pair& k : pairs)
        EXPECT_GE(Contrast(p, k.text, k.ground), 3.0) << k.text << " on " << k.ground << ": " << k.where;
}

// Texts the screens write straight onto their pictures, checked against
// every pixel of the picture where the text can stand (the built game's
// files, frame 0).
TEST(MasterPalette, TextsReadOnThePicturesUnderThem) {
    assetio::Palette p;
    ASSERT_TRUE(assetio::LoadPalette(kData + "palette/master.txt", p));
    const std::filesystem::path game = std::filesystem::read_symlink("/proc/self/exe").parent_path().parent_path() / "gamedir";
    struct Spot {
        const char* picture;
        int x0, y0, x1, y1;
        std::vector<int> texts;
        const char* where;
    } spots[] = {
        // The budget: lever figures in their pie colours in the value
        // boxes, the totals panel, its balance in red (deficit) or black
        // (surplus), "$ in Billions" under it, the growth panel.
        {"budget_b.flc", 174, 114, 214, 125, {18}, "personal tax rate"},
        {"budget_b.flc", 174, 146, 214, 157, {5}, "corporate tax rate"},
        {"budget_b.flc", 174, 182, 214, 193, {45}, "sales tax rate"},
        {"budget_b.flc", 174, 220, 214, 231, {95}, "tariff rate"},
        {"budget_b.flc", 174, 306, 214, 317, {18}, "defense spending"},
        {"budget_b.flc", 174, 342, 214, 353, {5}, "social spending"},
        {"budget_b.flc", 174, 381, 214, 392, {45}, "investment spending"},
        {"budget_b.flc", 174, 423, 214, 434, {95}, "foreign spending"},
        {"budget_b.flc", 460, 130, 552, 139, {21}, "INCOME"},
        {"budget_b.flc", 460, 140, 552, 149, {43}, "total income"},
        {"budget_b.flc", 460, 165, 552, 174, {21}, "SPENDING"},
        {"budget_b.flc", 460, 175, 552, 184, {43}, "total spending"},
        {"budget_b.flc", 460, 200, 552, 209, {4, 0}, "the balance"},
        {"budget_b.flc", 454, 240, 558, 249, {4}, "$ in Billions"},
        {"budget_b.flc", 441, 304, 607, 395, {21, 43}, "GNP growth and popularity"},
        // The clue's description, a few lines 10 apart from y 100: its first
        // line green, plain lines black, typed lines light grey.
        {"clue_bkg.flc", 100, 100, 579, 199, {8, 0, 23}, "a clue's description"},
    };
    for (const Spot& s : spots) {
        assetio::Bytes file;
        ASSERT_TRUE(assetio::ReadWholeFile((game / "vexflics" / s.picture).string(), file)) << s.picture;
        flcfile::Flc f;
        ASSERT_TRUE(flcfile::ReadFlc(file, f)) << s.picture;
        ASSERT_FALSE(f.palettes.empty()) << s.picture;
        EXPECT_EQ(f.palettes[0], p) << s.picture << " is shown in its own palette";
        std::set<int> grounds;
        for (int y = s.y0; y <= s.y1; ++y)
            for (int x = s.x0; x <= s.x1; ++x) grounds.insert(f.frames[0][size_t(y) * f.width + x]);
        for (int t : s.texts)
            for (int g : grounds)
                EXPECT_GE(Contrast(p, t, g), 3.0) << t << " on " << g << " in " << s.picture << ": " << s.where;
    }
}

// The intrusion writes on the room with the advisor's computer: the
// terminal's lines in 14 on the screen of the computer (the room's 'T' hot
// spot), the password's verdict in 8 at (200, 300).
TEST(MasterPalette, TheTerminalsTextsReadOnEveryRoom) {
    assetio::Palette p;
    ASSERT_TRUE(assetio::LoadPalette(kData + "palette/master.txt", p));
    const std::filesystem::path game = std::filesystem::read_symlink("/proc/self/exe").parent_path().parent_path() / "gamedir";
    int rooms = 0;
    for (const auto& dir : std::filesystem::directory_iterator(kData + "advisors")) {
        const std::string code = dir.path().filename().string();
        std::ifstream in(dir.path() / ("room_" + code + ".txt"));
        if (!in) continue;
        std::vector<std::string> lines;
        for (std::string l; std::getline(in, l);) lines.push_back(l);
        int terminal = -1;
        for (const std::string& l : lines) std::sscanf(l.c_str(), "TERMINAL SCREEN: %d", &terminal);
        ASSERT_GE(terminal, 0) << code;
        // The terminal screen's picture and its 'T' hot spot.
        std::string graphic;
        int hx = -1, hy = 0, hw = 0;
        for (size_t i = 0; i < lines.size(); ++i) {
            int n = -1;
            if (std::sscanf(lines[i].c_str(), "SCREEN: %d", &n) != 1 || n != terminal) continue;
            char kind = 0, file[64] = "";
            for (size_t k = i + 1; k < lines.size() && lines[k].rfind("SCREEN:", 0) != 0; ++k) {
                if (std::sscanf(lines[k].c_str(), "GRAPHIC: %c %63s", &kind, file) == 2) graphic = file;
                int x, y, w, h;
                char a;
                if (std::sscanf(lines[k].c_str(), "%d %d %d %d %c", &x, &y, &w, &h, &a) == 5 && a == 'T')
                    hx = x, hy = y, hw = w;
            }
        }
        ASSERT_FALSE(graphic.empty()) << code;
        ASSERT_GE(hx, 0) << code;
        assetio::Bytes file;
        ASSERT_TRUE(assetio::ReadWholeFile((game / "advisors" / code / graphic).string(), file)) << code << " " << graphic;
        flcfile::Flc f;
        ASSERT_TRUE(flcfile::ReadFlc(file, f)) << graphic;
        auto check = [&](int x0, int y0, int x1, int y1, int text, const char* where) {
            std::set<int> grounds;
            for (int y = y0; y <= y1; ++y)
                for (int x = x0; x <= x1; ++x) grounds.insert(f.frames[0][size_t(y) * f.width + x]);
            for (int g : grounds) EXPECT_GE(Contrast(p, text, g), 3.0) << text << " on " << g << " in " << graphic << ": " << where;
        };
        // "User ID: <name>" and the lines under it, 40 in from the hot spot.
        check(hx + 40, hy + 40, std::min(hx + hw - 12, hx + 40 + 6 * 32), hy + 89, 14, "the terminal's lines");
        check(200, 300, 403, 309, 8, "the password's verdict");
        ++rooms;
    }
    EXPECT_GT(rooms, 0);
}

// The cursor file read as the game reads it: 32 characters a row taken one
// by one (a line end is a character), then all white space skipped.
struct Cursor {
    uint32_t mask[32] = {}, image[32] = {};
};
bool ReadCursor(const std::string& path, Cursor& c) {
    FILE* f = fopen(path.c_str(), "r");
    if (!f) return false;
    for (int r = 0; r < 32; ++r) {
        for (int x = 0; x < 32; ++x) {
            char ch;
            if (fscanf(f, "%c", &ch) != 1) {
                fclose(f);
                return false;
            }
            if (ch == 'X') c.mask[r] |= 0x80000000u >> x;
            if (ch == ' ') c.image[r] |= 0x80000000u >> x;
        }
        if (fscanf(f, "\n") != 0) break;
    }
    fclose(f);
    return true;
}

TEST(Cursors, EachFileDrawsItsShapeAroundItsHotSpot) {
    struct Case {
        const char* file;
        int hx, hy;
    } cases[] = {{"clue_c01.txt", 0, 0},  {"clue_u04.txt", 4, 13},  {"clue_r04.txt", 12, 4},
                 {"clue_d04.txt", 4, 13}, {"clue_l04.txt", 12, 4},  {"clue_i01.txt", 11, 11},
                 {"clue_a04.txt", 11, 11}, {"clue_hd.txt", 8, 13}};
    for (const Case& k : cases) {
        SCOPED_TRACE(k.file);
        std::string path = kData + "cursors/" + k.file;
        Cursor c;
        ASSERT_TRUE(ReadCursor(path, c));
        // Read raw, every row is exactly 32 characters, and no row but the
        // first begins with a blank (the reader would drop it).
        FILE* f = fopen(path.c_str(), "r");
        char line[64];
        int rows = 0;
        while (fgets(line, sizeof line, f)) {
            EXPECT_EQ(strlen(line), 33u) << "row " << rows;
            if (rows > 0) {
                EXPECT_NE(line[0], ' ') << "row " << rows;
            }
            ++rows;
        }
        fclose(f);
        EXPECT_EQ(rows, 32);
        // The hot spot lies on the drawn shape, and the shape is not empty.
        uint32_t bit = 0x80000000u >> k.hx;
        EXPECT_TRUE((c.mask[k.hy] | c.image[k.hy]) & bit);
        int image = 0;
        for (int r = 0; r < 32; ++r) image += __builtin_popcount(c.image[r]);
        EXPECT_GT(image, 5);
    }
}

TEST(Fonts, ConvertedFromTheirSourcesAndTakenByThePlatform) {
    struct Case {
        const char* bdf;
        const char* fnt;
        size_t maxBytes;
        int cell; // 0: each glyph's own advance
        int last; // the highest character
    } cases[] = {{"6x10-ISO8859-1.bdf", "vv08.fnt", 4000, 8, 255},
                 // Loaded as the game font too, so within the same 4000 bytes.
                 {"10x20-ISO8859-1.bdf", "system32.fnt", 4000, 0, 127}};
    for (const Case& k : cases) {
        SCOPED_TRACE(k.fnt);
        assetio::Bytes src, fnt, again;
        ASSERT_TRUE(assetio::ReadWholeFile(kData + "fonts/" + k.bdf, src));
        ASSERT_TRUE(assetio::ReadWholeFile(kData + "fonts/" + k.fnt, fnt));
        fontfile::BdfFont bdf;
        std::string err;
        ASSERT_TRUE(fontfile::ParseBdf(std::string(src.begin(), src.end()), bdf, &err)) << err;
        ASSERT_TRUE(fontfile::MakeFont(bdf, 32, k.last, '?', again, &err, k.cell)) << err;
        EXPECT_EQ(again, fnt) << "the committed font is not what its source gives";
        EXPECT_LE(fnt.size(), k.maxBytes);
        EXPECT_EQ(MW_CheckFont(fnt.data(), k.maxBytes), 0);
        EXPECT_EQ(MW_SetFont(fnt.data()), 0);
        EXPECT_EQ(MW_CharWidth('A'), k.cell > 0 ? k.cell : bdf.glyphs['A'].advance);
        EXPECT_EQ(MW_FontHeight(), bdf.ascent + bdf.descent);
        EXPECT_EQ(MW_FontAscent(), bdf.ascent);
        // A code outside the font falls back to '?'.
        EXPECT_EQ(MW_CharWidth(7), MW_CharWidth('?'));
        MW_SetFont(nullptr);
    }
}

TEST(Fonts, GlyphsKeepTheirShape) {
    // 'T' of the game font (6 x 10 glyphs in 8-pixel cells): a full top bar
    // over a one-pixel stem.
    assetio::Bytes fnt;
    ASSERT_TRUE(assetio::ReadWholeFile(kData + "fonts/vv08.fnt", fnt));
    int w, h;
    std::vector<uint8_t> px;
    ASSERT_TRUE(fontfile::GlyphPixels(fnt, 'T', w, h, px));
    ASSERT_EQ(w, 8);
    ASSERT_EQ(h, 10);
    int topRow = -1;
    for (int y = 0; y < h && topRow < 0; ++y)
        for (int x = 0; x < w; ++x)
            if (px[size_t(y) * w + x]) topRow = y;
    ASSERT_GE(topRow, 0);
    int bar = 0;
    for (int x = 0; x < w; ++x) bar += px[size_t(topRow) * w + x];
    EXPECT_GE(bar, 5);
    int stem = 0;
    for (int x = 0; x < w; ++x) stem += px[size_t(topRow + 3) * w + x];
    EXPECT_EQ(stem, 1);
    // The space is blank.
    ASSERT_TRUE(fontfile::GlyphPixels(fnt, ' ', w, h, px));
    for (uint8_t p : px) EXPECT_EQ(p, 0);
}

} // namespace
