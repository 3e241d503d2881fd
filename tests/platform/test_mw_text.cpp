// The graphics kit's font files, metrics and text placement.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <vector>

#include "platform/mw.h"

namespace {

// Builds a font file: characters first..first + widths.size() - 1, every
// glyph filled solid (so that drawn pixels show the cell exactly).
std::vector<uint8_t> MakeFont(int first, std::vector<int> widths, int height, int ascent, int fallback)
{
    // The header is 12 bytes: these four magic bytes, then first and last character, height,
    // ascent and fallback character, a zero byte, and two bytes patched with the file's size once
    // the glyphs are in. One width byte per character follows, then the glyph rows.
    std::vector<uint8_t> f = {'V', 'V', 'F', '1'};
    int last = first + static_cast<int>(widths.size()) - 1;
    f.push_back(static_cast<uint8_t>(first));
    f.push_back(static_cast<uint8_t>(last));
    f.push_back(static_cast<uint8_t>(height));
    f.push_back(static_cast<uint8_t>(ascent));
    f.push_back(static_cast<uint8_t>(fallback));
    f.push_back(0);
    f.push_back(0);
    f.push_back(0);
    for (int w : widths)
        f.push_back(static_cast<uint8_t>(w));
    for (int w : widths)
        for (int r = 0; r < height; ++r)
            for (int b = 0; b < (w + 7) / 8; ++b) {
                // Each row takes (w + 7) / 8 bytes, with the leftmost pixel in the top bit. The
                // last byte keeps only its top w - 8b bits set, so w = 12 gives 0xFF then 0xF0,
                // and a width of 0 adds no bytes.
                int bits = w - 8 * b;
                f.push_back(static_cast<uint8_t>(bits >= 8 ? 0xFF : (0xFF00 >> bits) & 0xFF));
            }
    // The size is stored low byte first and counts the whole file. For 'A'..'B' with widths {3, 5}
    // and height 6 it is 12 + 2 + 6 + 6 = 26.
    f[10] = static_cast<uint8_t>(f.size() & 0xFF);
    f[11] = static_cast<uint8_t>(f.size() >> 8);
    return f;
}

// An 8-bit, one-plane bitmap with a port drawing on it, made the current port so the MW_ calls in
// a test draw there. On destruction the current port is cleared before the bitmap is closed.
struct Canvas {
    TMwBitmap bm{};
    TMwPort port{};
    Canvas(int w, int h)
    {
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
    // The bounding box of pixels of the colour: left, top, right, bottom
    // (half-open); all -1 when none.
    TMwRect Box(int colour) const
    {
        // Left and top start above any canvas size and right and bottom at -1, so a right still at
        // -1 afterwards means no pixel matched.
        int l = 9999, t = 9999, r = -1, b = -1;
        for (int y = 0; y < bm.Height; ++y)
            for (int x = 0; x < bm.Width; ++x)
                if (bm.Rows[y][x] == colour) {
                    l = std::min(l, x);
                    t = std::min(t, y);
                    // One past the pixel, so Right - Left and Bottom - Top give the box's width
                    // and height.
                    r = std::max(r, x + 1);
                    b = std::max(b, y + 1);
                }
        if (r < 0)
            return TMwRect{-1, -1, -1, -1};
        return TMwRect{static_cast<int16_t>(l), static_cast<int16_t>(t), static_cast<int16_t>(r),
                       static_cast<int16_t>(b)};
    }
};

// Puts the built-in font back when a test ends, so no later test keeps a font whose bytes lived in
// that test's vector.
struct FontGuard {
    ~FontGuard() { MW_SetFont(nullptr); }
};

TEST(MwFont, BuiltinFontFitsTheGamesFontBlock)
{
    // nullptr selects the built-in font; its height of 10 comes back whenever it is chosen.
    MW_SetFont(nullptr);
    EXPECT_EQ(MW_CheckFont(MW_BuiltinFont, 4000), 0);
    EXPECT_LE(MW_BuiltinFontSize, 4000u);
    TMwFontInfo info;
    MW_GetFontInfo(&info);
    EXPECT_EQ(info.Height, 10);
    EXPECT_EQ(info.Ascent, 8);
    EXPECT_EQ(info.FirstChar, 32);
    EXPECT_EQ(info.LastChar, 127);
    EXPECT_EQ(info.MaxWidth, 8);
    // Six characters at 8 each: every character measured here is 8 wide.
    EXPECT_EQ(MW_StringWidth("Budget"), 48);
    // The count limits the string to its first two characters: 2 x 8 = 16.
    EXPECT_EQ(MW_StringWidth("abc", 2), 16);
    EXPECT_EQ(MW_StringWidth(""), 0);
    EXPECT_EQ(MW_StringWidth(nullptr), 0);
    EXPECT_EQ(MW_CharWidth(0xE9), 8); // outside: the fallback's width
}

TEST(MwFont, MalformedFontsAreRefusedAndTheCurrentFontStays)
{
    FontGuard guard;
    // Characters 'A' and 'B' of widths 3 and 5, height 6 and ascent 4, with 'A' as the fallback:
    // 26 bytes in all. Every case below changes one byte of a copy of it.
    std::vector<uint8_t> good = MakeFont('A', {3, 5}, 6, 4, 'A');
    ASSERT_EQ(MW_CheckFont(good.data(), good.size()), 0);
    ASSERT_EQ(MW_SetFont(good.data()), 0);

    // Offsets into the header: 3 is the last magic byte, 5 the last character, 6 height, 7 ascent,
    // 8 fallback, 10 the size's low byte and 12 the first width. An ascent of 7 is above the
    // height of 6, 'C' is outside 'A'..'B', and a size of 12 is below the 26 bytes the file holds.
    struct {
        const char* what;
        size_t at;
        uint8_t value;
    } breaks[] = {
        {"magic", 3, '2'},        {"last before first", 5, 'A' - 1}, {"height 0", 6, 0},
        {"height 33", 6, 33},     {"ascent 0", 7, 0},                {"ascent over height", 7, 7},
        {"fallback outside", 8, 'C'}, {"size too small", 10, 12},    {"width 33", 12, 33},
    };
    for (const auto& b : breaks) {
        std::vector<uint8_t> bad = good;
        bad[b.at] = b.value;
        EXPECT_EQ(MW_CheckFont(bad.data(), bad.size()), -1) << b.what;
        EXPECT_EQ(MW_SetFont(bad.data()), -1) << b.what;
        // A refused SetFont leaves the good font current, compared by address.
        EXPECT_EQ(MW_GetFont(), good.data()) << b.what;
    }
    // A file cut short by the 4000-byte read is no font.
    EXPECT_EQ(MW_CheckFont(good.data(), good.size() - 1), -1);
    EXPECT_EQ(MW_CheckFont(nullptr, 100), -1);
}

TEST(MwFont, VariableWidthsAndTheFallbackCharacter)
{
    FontGuard guard;
    // Widths 3, 12 and 0 for 'A', 'B' and 'C', with 'B' as the fallback. A row of 'B' takes two
    // bytes.
    std::vector<uint8_t> f = MakeFont('A', {3, 12, 0}, 6, 4, 'B');
    ASSERT_EQ(MW_SetFont(f.data()), 0);
    EXPECT_EQ(MW_FontHeight(), 6);
    EXPECT_EQ(MW_FontAscent(), 4);
    // 3 + 12 + 0: a zero-width character adds nothing.
    EXPECT_EQ(MW_StringWidth("ABC"), 15);
    EXPECT_EQ(MW_StringWidth("AzA"), 3 + 12 + 3); // 'z' draws as 'B'
    Canvas cv(40, 10);
    MW_PenColor(1);
    MW_TextAlign(MW_ALIGN_LEFT, MW_ALIGN_TOP);
    // Left/top alignment puts the cell's top-left corner at the pen. "AB" fills x 2..16 and y
    // 1..6, so the box is (2, 1, 17, 7).
    MW_MoveTo(2, 1);
    MW_DrawString("AB");
    TMwRect box = cv.Box(1);
    EXPECT_EQ(box.Left, 2);
    EXPECT_EQ(box.Top, 1);
    EXPECT_EQ(box.Right, 17);
    EXPECT_EQ(box.Bottom, 7);
    int x, y;
    // The pen moves right by the string's width, 2 + 15 = 17, and keeps its y.
    MW_GetPenPos(&x, &y);
    EXPECT_EQ(x, 17);
    EXPECT_EQ(y, 1);
}

TEST(MwFont, ReloadingABlockAtTheSameAddressTakesTheNewMetrics)
{
    FontGuard guard;
    // Both fonts are copied in turn to this one block, which is larger than either of them.
    std::vector<uint8_t> block(4000);
    std::vector<uint8_t> a = MakeFont(' ', {4}, 5, 3, ' ');
    std::vector<uint8_t> b = MakeFont(' ', {9}, 7, 6, ' ');
    std::memcpy(block.data(), a.data(), a.size());
    ASSERT_EQ(MW_SetFont(block.data()), 0);
    EXPECT_EQ(MW_StringWidth("  "), 8);
    std::memcpy(block.data(), b.data(), b.size());
    // Setting the same address again rereads the block. "  " measures 2 x 4 = 8 before and 2 x 9 =
    // 18 after, and the height follows too.
    ASSERT_EQ(MW_SetFont(block.data()), 0);
    EXPECT_EQ(MW_StringWidth("  "), 18);
    EXPECT_EQ(MW_FontHeight(), 7);
}

TEST(MwFont, PortsSetUpLaterTakeTheCurrentFont)
{
    FontGuard guard;
    std::vector<uint8_t> f = MakeFont('a', {2}, 3, 2, 'a');
    ASSERT_EQ(MW_SetFont(f.data()), 0);
    // The canvas's MW_InitPort copies the current font pointer into the new port.
    Canvas cv(4, 4);
    EXPECT_EQ(cv.port.Font, f.data());
    EXPECT_EQ(MW_FontHeight(), 3);
    MW_SetFont(nullptr);
    EXPECT_EQ(MW_FontHeight(), 10);
}

// Where the cell lands for each alignment, with the pen at (20, 12) and a
// cell of width 6, height 5, ascent 3; and which pixels the background
// pattern paints.
TEST(MwText, AlignmentPlacesTheCell)
{
    FontGuard guard;
    // The one glyph is solid, so the pen colour shows the whole cell.
    std::vector<uint8_t> f = MakeFont(' ', {6}, 5, 3, ' ');
    ASSERT_EQ(MW_SetFont(f.data()), 0);
    // With pen y 12 and ascent 3, baseline puts the top at 12 - 3 = 9. Bottom puts the cell's last
    // row on the pen's row: 12 - 5 + 1 = 8. Middle gives 12 - 5 / 2 = 10. Center gives x 20 - 6 /
    // 2 = 17, and right ends the cell just left of the pen at 20 - 6 = 14.
    struct {
        int h, v;
        int left, top;
    } cases[] = {
        {MW_ALIGN_LEFT, MW_ALIGN_TOP, 20, 12},     {MW_ALIGN_LEFT, MW_ALIGN_BASELINE, 20, 9},
        {MW_ALIGN_LEFT, MW_ALIGN_BOTTOM, 20, 8},   {MW_ALIGN_LEFT, MW_ALIGN_MIDDLE, 20, 10},
        {MW_ALIGN_CENTER, MW_ALIGN_TOP, 17, 12},   {MW_ALIGN_RIGHT, MW_ALIGN_TOP, 14, 12},
        {MW_ALIGN_RIGHT, MW_ALIGN_BASELINE, 14, 9},
    };
    for (const auto& c : cases) {
        // A new canvas for each case, so pixels from the last case do not widen the box.
        Canvas cv(40, 24);
        MW_PenColor(1);
        MW_TextAlign(c.h, c.v);
        MW_MoveTo(20, 12);
        MW_DrawString(" ");
        TMwRect box = cv.Box(1);
        EXPECT_EQ(box.Left, c.left) << c.h << "/" << c.v;
        EXPECT_EQ(box.Top, c.top) << c.h << "/" << c.v;
        EXPECT_EQ(box.Right - box.Left, 6);
        EXPECT_EQ(box.Bottom - box.Top, 5);
    }
}

TEST(MwText, ClearPatternLeavesTheBackground)
{
    // Built-in font: "Hi" is 2 x 8 = 16 wide and 10 high.
    MW_SetFont(nullptr);
    Canvas cv(40, 12);
    MW_PenColor(1);
    MW_BackColor(2);
    MW_TextAlign(MW_ALIGN_LEFT, MW_ALIGN_TOP);
    // With the clear pattern no pixel takes the back colour; only the glyph pixels are drawn.
    MW_FillPattern(MW_PATTERN_CLEAR);
    MW_MoveTo(0, 0);
    MW_DrawString("Hi");
    EXPECT_EQ(cv.Box(2).Left, -1);
    EXPECT_NE(cv.Box(1).Left, -1);
    // The solid pattern paints the back colour over both cells, (0, 0, 16, 10).
    MW_FillPattern(MW_PATTERN_SOLID);
    MW_MoveTo(0, 0);
    MW_DrawString("Hi");
    TMwRect b = cv.Box(2);
    EXPECT_EQ(b.Left, 0);
    EXPECT_EQ(b.Top, 0);
    EXPECT_EQ(b.Right, 16);
    EXPECT_EQ(b.Bottom, 10);
}

TEST(MwText, TextIsClipped)
{
    MW_SetFont(nullptr);
    Canvas cv(40, 12);
    MW_PenColor(1);
    MW_BackColor(2);
    // Left, top, right, bottom, going by the bounds checked below. The string starts above and
    // left of the clip and runs past its right edge, yet no back-colour pixel may land outside it.
    MW_ClipRect(4, 2, 12, 6);
    MW_TextAlign(MW_ALIGN_LEFT, MW_ALIGN_TOP);
    MW_MoveTo(-3, -1);
    MW_DrawString("WWWW");
    TMwRect b = cv.Box(2);
    EXPECT_GE(b.Left, 4);
    EXPECT_GE(b.Top, 2);
    EXPECT_LE(b.Right, 12);
    EXPECT_LE(b.Bottom, 6);
}

} // namespace
