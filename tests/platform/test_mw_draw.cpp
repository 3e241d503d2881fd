// The graphics kit's primitives and text, checked as golden pictures of small
// off-screen bitmaps, plus the properties pictures cannot show.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <vector>

#include "mw_golden.h"
#include "platform/mw.h"

namespace {

// A small off-screen bitmap with its own port, made current.
struct Canvas {
    // The constructor resets the font so text cases do not inherit an earlier one, makes an 8-bit
    // one-plane bitmap and makes its port current, so every MW_ call draws into it; the destructor
    // clears the current port before freeing the bitmap.
    TMwBitmap bm{};
    TMwPort port{};
    Canvas(int w, int h)
    {
        MW_SetFont(nullptr);
        bm.Width = static_cast<int16_t>(w);
        bm.Height = static_cast<int16_t>(h);
        bm.Bits = 8;
        bm.Planes = 1;
        EXPECT_EQ(MW_InitBitmap(&bm), 0);
        MW_InitPort(&port, &bm);
        MW_SetPort(&port);
    }
    ~Canvas()
    {
        MW_SetPort(nullptr);
        MW_CloseBitmap(&bm);
    }
    std::vector<uint8_t> Pixels() const
    {
        // Copies Width * Height bytes as one block, so it assumes the rows are packed with no
        // padding.
        return std::vector<uint8_t>(bm.Pixels, bm.Pixels + bm.Width * bm.Height);
    }
    int At(int x, int y) const { return bm.Rows[y][x]; }
};

TMwRect R(int l, int t, int r, int b)
{
    return TMwRect{static_cast<int16_t>(l), static_cast<int16_t>(t), static_cast<int16_t>(r), static_cast<int16_t>(b)};
}

// The name serves both as the golden file name, after the prefix mw_, and as the gtest parameter
// name, so it may hold only letters, digits and underscores.
struct GoldenCase {
    const char* name;
    int w, h;
    std::function<void()> draw;
};

// Each draw runs on a fresh canvas made by the parameterised test, so it starts from a new port's
// settings.
const GoldenCase GOLDEN_CASES[] = {
    {"lines", 24, 16,
     [] {
         MW_PenColor(1);
         MW_Line(1, 1, 22, 1);      // horizontal, both ends drawn
         MW_PenColor(2);
         MW_Line(1, 3, 1, 14);      // vertical
         MW_PenColor(3);
         MW_Line(3, 3, 22, 14);     // shallow
         MW_PenColor(4);
         MW_MoveTo(22, 3);
         MW_LineTo(12, 14);         // steep, right to left, from the pen
         MW_PenColor(5);
         // The previous LineTo left the pen at (12, 14), so this line has zero length.
         MW_LineTo(12, 14);         // a point
     }},
    {"dashes", 24, 12,
     [] {
         MW_PenColor(1);
         // Dash styles 1 to 7, one per row, from row 0 to row 6.
         for (int s = 1; s <= 7; ++s) {
             MW_PenDash(s);
             MW_Line(0, s - 1, 23, s - 1);
         }
         MW_PenDash(4);
         MW_PenColor(2);
         MW_FrameRect(0, 7, 24, 12);
     }},
    {"rects", 20, 12,
     [] {
         MW_PenColor(1);
         MW_PaintRect(1, 1, 6, 5);     // 5 x 4: right and bottom outside
         MW_PenColor(2);
         MW_FrameRect(8, 1, 19, 11);
         MW_PaintRect(10, 3, 17, 9);
         MW_BackColor(3);
         MW_EraseRect(11, 4, 13, 6);
         MW_PenColor(4);
         MW_FrameRect(1, 7, 2, 11);    // one column
         MW_FrameRect(3, 7, 7, 8);     // one row
         MW_PaintRect(5, 5, 5, 9);     // empty: nothing
     }},
    {"xor", 20, 12,
     [] {
         MW_PenColor(1);
         // Only the left half is painted, so the XOR lines show two colours: 1 ^ 3 = 2 over the
         // paint and 3 over the zero background.
         MW_PaintRect(0, 0, 10, 12);
         MW_RasterOp(MW_OP_XOR);
         MW_PenColor(3);
         // The map crosshair: the crossing point is drawn twice.
         MW_Line(0, 5, 19, 5);
         // The crossing at (6, 5) is XORed twice and so goes back to 1.
         MW_Line(6, 0, 6, 11);
         MW_FrameRect(12, 1, 19, 11);
         MW_PaintRect(14, 3, 17, 9);
     }},
    {"clip", 16, 12,
     [] {
         MW_ClipRect(3, 2, 12, 9);
         MW_PenColor(1);
         MW_PaintRect(0, 0, 16, 12);
         MW_PenColor(2);
         MW_Line(0, 11, 15, 0);
         MW_ClipRect(nullptr);
         MW_PenColor(3);
         MW_SetPixel(0, 0);
         MW_SetPixel(15, 11);
     }},
    {"ovals", 32, 18,
     [] {
         MW_PenColor(1);
         MW_PaintOval(1, 1, 13, 13);
         MW_PenColor(2);
         MW_FrameOval(15, 1, 31, 11);
         MW_PenColor(3);
         MW_FrameOval(1, 14, 11, 17);  // flat
         MW_PaintOval(15, 13, 16, 18); // one column
         MW_PaintOval(18, 13, 20, 15); // 2 x 2
     }},
    {"pies", 32, 20,
     [] {
         // Angles are in tenths of a degree: 1350 with extent 900 spans 135 to 225, 2250 with 1800
         // runs past 360 round to 45, and 450 with 900 covers 45 to 135, so the three slices add
         // up to 3600.
         TMwRect r = R(1, 1, 19, 19);
         // A pie chart: 90 degrees from the left, the rest split.
         MW_PenColor(1);
         MW_PaintPie(&r, 1350, 900);
         MW_PenColor(2);
         MW_PaintPie(&r, 2250, 1800);
         MW_PenColor(3);
         MW_PaintPie(&r, 450, 900);
         MW_PenColor(4);
         MW_FramePie(&r, 1350, 900);
         TMwRect a = R(21, 1, 31, 11);
         MW_PenColor(5);
         MW_FrameArc(&a, 0, 1800);     // the upper half, counter-clockwise
         TMwRect b = R(21, 10, 31, 20);
         MW_FrameArc(&b, 0, -900);     // clockwise: the lower right quarter
     }},
    {"polygons", 32, 20,
     [] {
         // The headers take the vertex indices 0 to 2, 3 to 7 and 8 to 11, the last one included,
         // each with a bounding rect one past its largest coordinate: the triangle reaches x 13
         // and y 17 within R(1, 1, 14, 18).
         static const TMwPoint v[] = {{1, 1}, {13, 4}, {4, 17},                     // triangle
                                      {16, 1}, {30, 1}, {30, 18}, {23, 10}, {16, 18}, // concave
                                      {18, 3}, {22, 3}, {22, 6}, {18, 6}};            // hole
         TMwPolyHeader tri{0, 2, R(1, 1, 14, 18)};
         TMwPolyHeader two[2] = {{3, 7, R(16, 1, 31, 19)}, {8, 11, R(18, 3, 23, 7)}};
         MW_PenColor(1);
         MW_PaintPolygons(1, &tri, v);
         MW_PenColor(2);
         MW_FramePolygons(1, &tri, v);
         MW_PenColor(3);
         // The concave shape and the square are painted in one call, which leaves the square
         // unpainted.
         MW_PaintPolygons(2, two, v);
     }},
    {"scroll", 16, 10,
     [] {
         // Only colours 1 to 9 are used, so the background 0 uncovered by the scroll stands out.
         for (int y = 0; y < 10; ++y)
             for (int x = 0; x < 16; ++x) {
                 MW_PenColor((x + y) % 9 + 1);
                 MW_SetPixel(x, y);
             }
         MW_BackColor(0);
         // Moves the contents 3 right and 2 up inside the rect, which uncovers 3 columns at its
         // left and 2 rows at its bottom.
         MW_ScrollRect(2, 1, 14, 9, 3, -2);
     }},
    {"images", 24, 12,
     [] {
         for (int y = 0; y < 4; ++y)
             for (int x = 0; x < 5; ++x) {
                 MW_PenColor(x + y + 1);
                 MW_SetPixel(x, y);
             }
         std::vector<uint8_t> img(static_cast<size_t>(MW_ImageSize(0, 0, 5, 4)));
         MW_GetImage(0, 0, 5, 4, img.data());
         MW_PutImage(img.data(), 7, 1);
         // Placed at x -2, only the image's last three columns fall on the bitmap.
         MW_PutImage(img.data(), -2, 7);  // cut at the left
         MW_PutImage(img.data(), 21, 9);  // cut at the right and bottom
         // A 1-bit image: set bits in the pen colour, clear ones in the
         // background colour.
         struct {
             // The header gives 10 x 5 pixels with 2-byte rows of 1 bit and 1 plane: each row
             // holds its 10 pixels in the top bits of two bytes, so 0xC0, 0xC0 sets pixels 0, 1, 8
             // and 9.
             TMwImageHeader h;
             uint8_t rows[5][2];
         } mono = {{10, 5, 0, 0, 2, 1, 1},
                   {{0xC0, 0xC0}, {0x21, 0x00}, {0x1E, 0x00}, {0x21, 0x00}, {0xC0, 0xC0}}};
         MW_PenColor(9);
         MW_BackColor(8);
         MW_PutImage(&mono, 13, 1);
     }},
    {"text_align", 64, 36,
     [] {
         MW_PenColor(1);
         MW_BackColor(2);
         MW_TextAlign(MW_ALIGN_LEFT, MW_ALIGN_TOP);
         MW_MoveTo(0, 0);
         MW_DrawString("Ag");
         MW_TextAlign(MW_ALIGN_RIGHT, MW_ALIGN_TOP);
         MW_MoveTo(64, 0);
         MW_DrawString("Ag");
         MW_TextAlign(MW_ALIGN_CENTER, MW_ALIGN_BASELINE);
         MW_FillPattern(MW_PATTERN_CLEAR);
         MW_MoveTo(32, 20);
         MW_DrawString("xy");
         MW_PenColor(3);
         // Colour 3 marks the pen point, so the picture shows where centre and baseline alignment
         // place the text against it.
         MW_SetPixel(32, 20); // the pen point
         MW_PenColor(1);
         MW_TextAlign(MW_ALIGN_LEFT, MW_ALIGN_BOTTOM);
         MW_FillPattern(MW_PATTERN_SOLID);
         MW_MoveTo(0, 35);
         MW_DrawString("Jq");
         MW_DrawString("!"); // continues at the pen
     }},
    {"text_charset", 96, 60,
     [] {
         MW_PenColor(1);
         MW_TextAlign(MW_ALIGN_LEFT, MW_ALIGN_TOP);
         // Row r draws the codes from 32 + 16 * r to 11 further, so 32 to 43 up to 112 to 123;
         // text_charset2 draws the other four of each sixteen, so the two pictures together cover
         // 32 to 127.
         char line[13] = {};
         for (int row = 0; row < 6; ++row) {
             for (int i = 0; i < 12; ++i)
                 line[i] = static_cast<char>(32 + row * 16 + i);
             MW_MoveTo(0, row * 10);
             MW_DrawString(line, 12);
         }
     }},
    {"text_charset2", 40, 60,
     [] {
         MW_PenColor(1);
         MW_TextAlign(MW_ALIGN_LEFT, MW_ALIGN_TOP);
         char line[5] = {};
         for (int row = 0; row < 6; ++row) {
             for (int i = 0; i < 4; ++i)
                 line[i] = static_cast<char>(32 + row * 16 + 12 + i);
             MW_MoveTo(0, row * 10);
             MW_DrawString(line, 4);
         }
         MW_MoveTo(32, 0);
         MW_DrawChar(200); // outside the font: the box
     }},
};

void PrintTo(const GoldenCase& c, std::ostream* os) { *os << c.name; }

class MwGolden : public ::testing::TestWithParam<GoldenCase> {};

TEST_P(MwGolden, MatchesPicture)
{
    const GoldenCase& c = GetParam();
    Canvas cv(c.w, c.h);
    c.draw();
    // CompareGolden returns an empty string on a match and a description of the difference
    // otherwise.
    std::string diff = CompareGolden(std::string("mw_") + c.name, cv.bm);
    EXPECT_TRUE(diff.empty()) << diff;
}

INSTANTIATE_TEST_SUITE_P(Primitives, MwGolden, ::testing::ValuesIn(GOLDEN_CASES),
                         [](const ::testing::TestParamInfo<GoldenCase>& i) { return std::string(i.param.name); });

// Drawing a shape twice with XOR must leave nothing: every pixel is touched
// once per drawing, whatever the shape is built from.
TEST(MwDraw, XorTwiceRestoresEveryShape)
{
    // The fill k * 7 gives neighbouring pixels different values and the pen 0x5A is non-zero, so
    // each XOR visibly changes whatever it touches.
    static const TMwPoint v[] = {{2, 2}, {20, 5}, {9, 18}, {3, 12}};
    TMwPolyHeader ph{0, 3, R(2, 2, 21, 19)};
    TMwRect r = R(3, 2, 27, 19);
    const std::function<void()> shapes[] = {
        [] { MW_Line(0, 0, 29, 17); },
        [] { MW_FrameRect(2, 2, 25, 18); },
        [] { MW_PaintRect(2, 2, 25, 18); },
        [&] { MW_FrameOval(&r); },
        [&] { MW_PaintOval(&r); },
        [&] { MW_FrameArc(&r, 300, 2000); },
        [&] { MW_FramePie(&r, 300, 2000); },
        [&] { MW_PaintPie(&r, 300, 2000); },
        [&] { MW_PaintPolygons(1, &ph, v); },
        [&] { MW_FramePolygons(1, &ph, v); },
        [] {
            MW_MoveTo(15, 10);
            MW_TextAlign(MW_ALIGN_CENTER, MW_ALIGN_MIDDLE);
            MW_DrawString("W#");
        },
    };
    int i = 0;
    for (const auto& draw : shapes) {
        // A fresh canvas for each shape; XOR is set after the canvas is made, since a new port
        // starts in replace mode.
        Canvas cv(30, 20);
        for (int k = 0; k < 30 * 20; ++k)
            cv.bm.Pixels[k] = static_cast<uint8_t>(k * 7);
        auto before = cv.Pixels();
        MW_RasterOp(MW_OP_XOR);
        MW_PenColor(0x5A);
        MW_BackColor(0x33);
        draw();
        // This guards against a shape that draws nothing and would otherwise pass the second check
        // trivially.
        EXPECT_NE(cv.Pixels(), before) << "shape " << i << " drew nothing";
        draw();
        EXPECT_EQ(cv.Pixels(), before) << "shape " << i;
        ++i;
    }
}

// A filled shape covers its frame: painting and then framing in another
// colour changes only pixels of the painted set.
TEST(MwDraw, FramesLieOnTheirFilledShapes)
{
    TMwRect r = R(1, 1, 28, 17);
    const std::pair<std::function<void()>, std::function<void()>> pairs[] = {
        {[&] { MW_PaintOval(&r); }, [&] { MW_FrameOval(&r); }},
        {[&] { MW_PaintPie(&r, 500, 1300); }, [&] { MW_FramePie(&r, 500, 1300); }},
        {[&] { MW_PaintRect(&r); }, [&] { MW_FrameRect(&r); }},
    };
    for (const auto& [paint, frame] : pairs) {
        Canvas cv(30, 20);
        MW_PenColor(1);
        paint();
        auto painted = cv.Pixels();
        MW_PenColor(2);
        frame();
        auto framed = cv.Pixels();
        // Any pixel now 2 was 1 after painting; more than ten such pixels show that the frame was
        // drawn at all.
        int changed = 0;
        for (size_t k = 0; k < framed.size(); ++k) {
            if (framed[k] == 2) {
                EXPECT_EQ(painted[k], 1) << "frame pixel outside the shape at " << k;
                ++changed;
            }
        }
        EXPECT_GT(changed, 10);
    }
}

// Pie slices whose arcs add up to the full circle cover the oval exactly
// once: no gaps and no pixel in two slices.
TEST(MwDraw, PieSlicesTileTheOval)
{
    TMwRect r = R(0, 0, 40, 40);
    Canvas oval(40, 40);
    MW_PenColor(1);
    MW_PaintOval(&r);
    auto full = oval.Pixels();

    Canvas pie(40, 40);
    MW_RasterOp(MW_OP_XOR);
    // Starts and extents in tenths of a degree: 120 to 240, 240 to 280, 280 to 320, 320 to 380
    // (past 360 round to 20), 20 to 60 and 60 to 120, together 3600. Under XOR a pixel in two
    // slices cancels to 0 and a gap stays 0, so only an exact tiling equals the painted oval.
    const int slices[][2] = {{1200, 1200}, {2400, 400}, {2800, 400}, {3200, 600}, {200, 400}, {600, 600}};
    for (const auto& s : slices) {
        MW_PenColor(1);
        MW_PaintPie(&r, s[0], s[1]);
    }
    EXPECT_EQ(pie.Pixels(), full);
}

TEST(MwDraw, ScrollUncoversBackgroundAndStaysInClip)
{
    Canvas cv(10, 10);
    MW_PenColor(4);
    MW_PaintRect(0, 0, 10, 10);
    // The clip covers rows 0 to 4; scrolling the whole bitmap down by 2 uncovers rows 0 and 1 in
    // colour 7, while rows 5 to 9 lie outside the clip and keep colour 4.
    MW_ClipRect(0, 0, 10, 5);
    MW_BackColor(7);
    MW_ScrollRect(0, 0, 10, 10, 0, 2);
    for (int y = 0; y < 10; ++y)
        for (int x = 0; x < 10; ++x)
            EXPECT_EQ(cv.At(x, y), y < 2 ? 7 : 4) << x << "," << y;
}

TEST(MwDraw, PenAllBitsAndColoursMaskedToEightBits)
{
    Canvas cv(4, 1);
    // -1 sets all eight bits and 0x1234 keeps its low byte 0x34; MW_GetPixel returns -1 for x 4,
    // just past the width, and for x -1.
    MW_PenColor(-1);
    MW_SetPixel(0, 0);
    MW_PenColor(0x1234);
    MW_SetPixel(1, 0);
    EXPECT_EQ(cv.At(0, 0), 255);
    EXPECT_EQ(cv.At(1, 0), 0x34);
    EXPECT_EQ(MW_GetPixel(1, 0), 0x34);
    EXPECT_EQ(MW_GetPixel(4, 0), -1);
    EXPECT_EQ(MW_GetPixel(-1, 0), -1);
}

TEST(MwDraw, UnknownRasterOpAndDashStyleAreRefused)
{
    Canvas cv(4, 1);
    // A refused op leaves the port in replace mode, and an unknown dash style leaves the style at
    // 0.
    EXPECT_EQ(MW_RasterOp(7), -1);
    EXPECT_EQ(cv.port.RasterOp, MW_OP_REPLACE);
    EXPECT_EQ(MW_RasterOp(MW_OP_XOR), 0);
    MW_PenDash(99);
    EXPECT_EQ(cv.port.DashStyle, 0);
}

// Right and bottom are exclusive: R(9, 9, 10, 10) is the bottom-right pixel of the first rect, and
// a rect starting at its right or bottom edge misses it. Each pair is checked both ways round.
TEST(MwDraw, HitRectIsHalfOpen)
{
    struct {
        TMwRect a, b;
        int hit;
    } cases[] = {
        {R(0, 0, 10, 10), R(9, 9, 10, 10), 1},
        {R(0, 0, 10, 10), R(10, 0, 11, 1), 0}, // right edge outside
        {R(0, 0, 10, 10), R(0, 10, 1, 11), 0}, // bottom edge outside
        {R(0, 0, 10, 10), R(-1, -1, 0, 0), 0},
        {R(0, 0, 10, 10), R(-5, -5, 1, 1), 1},
        {R(5, 5, 5, 9), R(0, 0, 20, 20), 0},   // empty never hits
    };
    for (const auto& c : cases) {
        EXPECT_EQ(MW_HitRect(&c.a, &c.b), c.hit);
        EXPECT_EQ(MW_HitRect(&c.b, &c.a), c.hit);
    }
}

TEST(MwDraw, HitPolylineOnOutlineInsideAndOutside)
{
    // A diamond around (20, 20) and a square hole-free triangle elsewhere.
    static const TMwPoint v[] = {{20, 10}, {30, 20}, {20, 30}, {10, 20}, {50, 10}, {60, 10}, {50, 20}};
    TMwPolyHeader polys[2] = {{0, 3, R(10, 10, 31, 31)}, {4, 6, R(50, 10, 61, 21)}};
    struct {
        int x, y, size, hit;
    } cases[] = {
        {20, 10, 1, 1}, // a vertex
        {25, 15, 1, 1}, // on an edge
        {20, 20, 1, 1}, // inside
        {12, 12, 1, 0}, // outside the corner of the diamond
        {11, 11, 3, 0},
        {13, 14, 5, 1}, // the bigger box reaches the edge
        {13, 14, 1, 0},
        {52, 12, 1, 1}, // inside the second polygon
        {58, 18, 1, 0},
        {40, 40, 1, 0},
    };
    for (const auto& c : cases) {
        // A box of size pixels starting size / 2 up and to the left: size 1 is the single pixel
        // (x, y), while size 5 at (13, 14) spans 11 to 15 by 12 to 16, whose pixels (14, 16) and
        // (15, 15) lie on the diamond edge x + y = 30, which (13, 14) alone does not reach.
        TMwRect box = R(c.x - c.size / 2, c.y - c.size / 2, c.x - c.size / 2 + c.size, c.y - c.size / 2 + c.size);
        EXPECT_EQ(MW_HitPolyline(2, polys, v, &box), c.hit) << c.x << "," << c.y << " size " << c.size;
    }
}

// MW_SavePortState records the current port along with its pen, clip and alignment, so restoring
// after switching to the screen port makes cv.port current again.
TEST(MwDraw, PortStateSavesSettingsAndWhichPortIsCurrent)
{
    Canvas cv(8, 8);
    MW_PenColor(5);
    MW_ClipRect(1, 1, 4, 4);
    MW_TextAlign(MW_ALIGN_RIGHT, MW_ALIGN_TOP);
    TMwPortState s;
    MW_SavePortState(&s);
    MW_PenColor(9);
    MW_ClipRect(nullptr);
    MW_TextAlign(MW_ALIGN_LEFT, MW_ALIGN_BASELINE);
    MW_SetPort(MW_ScreenPort());
    MW_RestorePortState(&s);
    EXPECT_EQ(MW_GetPort(), &cv.port);
    EXPECT_EQ(MW_GetPenColor(), 5);
    TMwRect clip;
    MW_GetClipRect(&clip);
    EXPECT_EQ(clip.Left, 1);
    EXPECT_EQ(clip.Right, 4);
    EXPECT_EQ(cv.port.AlignH, MW_ALIGN_RIGHT);
    EXPECT_EQ(cv.port.AlignV, MW_ALIGN_TOP);
}

TEST(MwDraw, ClipIsCutToTheBitmap)
{
    Canvas cv(8, 6);
    // An oversized clip is cut to the bitmap, and drawing far past every edge still sets all 48
    // pixels.
    MW_ClipRect(-5, -5, 100, 100);
    TMwRect clip;
    MW_GetClipRect(&clip);
    EXPECT_EQ(clip.Left, 0);
    EXPECT_EQ(clip.Top, 0);
    EXPECT_EQ(clip.Right, 8);
    EXPECT_EQ(clip.Bottom, 6);
    MW_PenColor(1);
    MW_PaintRect(-100, -100, 100, 100);
    MW_Line(-50, 3, 50, 3);
    MW_PaintOval(-20, -20, 30, 30);
    for (uint8_t p : cv.Pixels())
        EXPECT_EQ(p, 1);
}

} // namespace
