// The graphics kit's bitmaps, memory hooks, images, bit copies, regions,
// screen runs, palette and display calls.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <vector>

#include "platform/mw.h"
#include "platform/plat.h"

namespace {

// Builds a rectangle as left, top, right, bottom, narrowing each value to int16_t. The right and
// bottom edges are exclusive, so R(0, 0, 8, 8) covers all 64 pixels of an 8 by 8 bitmap.
TMwRect R(int l, int t, int r, int b)
{
    return TMwRect{static_cast<int16_t>(l), static_cast<int16_t>(t), static_cast<int16_t>(r), static_cast<int16_t>(b)};
}

// A counting allocator that can be told to fail.
int g_allocs = 0, g_frees = 0, g_failAfter = -1;
// Fails once g_failAfter successful allocations have been made. A value of 0 fails the first call
// and 1 lets exactly one succeed. Failed calls are not counted, so g_allocs == g_frees means every
// block handed out was returned.
void* CountingAlloc(size_t n)
{
    if (g_failAfter >= 0 && g_allocs >= g_failAfter)
        return nullptr;
    ++g_allocs;
    return std::malloc(n);
}
// Every call is counted, which lets tests check the kit frees exactly what it allocated.
void CountingFree(void* p)
{
    ++g_frees;
    std::free(p);
}

// Resets the counters and routes the kit's allocations through the counting pair for one scope.
// The destructor hands null for both hooks back to the kit.
struct HookGuard {
    HookGuard(int failAfter = -1)
    {
        g_allocs = g_frees = 0;
        g_failAfter = failAfter;
        MW_SetMemoryHooks(CountingAlloc, CountingFree);
    }
    ~HookGuard() { MW_SetMemoryHooks(nullptr, nullptr); }
};

// Returns a zeroed bitmap with only the format fields set. Pixels and Rows stay null until
// MW_InitBitmap fills them.
TMwBitmap Format(int w, int h, int bits = 8, int planes = 1)
{
    TMwBitmap b{};
    b.Width = static_cast<int16_t>(w);
    b.Height = static_cast<int16_t>(h);
    b.Bits = static_cast<int16_t>(bits);
    b.Planes = static_cast<int16_t>(planes);
    return b;
}

TEST(MwBitmap, InitTakesMemoryFromTheHooksAndCloseGivesItBack)
{
    HookGuard hooks;
    TMwBitmap b = Format(30, 7);
    ASSERT_EQ(MW_InitBitmap(&b), 0);
    // One block for the pixels and one for the row table. The failure cases below show that the
    // pixels are taken first.
    EXPECT_EQ(g_allocs, 2);
    // At 8 bits and one plane, a row is one byte per pixel, so 30 wide gives 30 bytes and row 6
    // starts at byte 180.
    EXPECT_EQ(b.RowBytes, 30);
    EXPECT_EQ(b.Rows[6], b.Pixels + 6 * 30);
    for (int i = 0; i < 30 * 7; ++i)
        ASSERT_EQ(b.Pixels[i], 0);
    MW_CloseBitmap(&b);
    EXPECT_EQ(g_frees, 2);
    EXPECT_EQ(b.Pixels, nullptr);
    // The first close nulls Pixels, so the second finds nothing to free and the count stays at 2.
    MW_CloseBitmap(&b); // twice is harmless
    EXPECT_EQ(g_frees, 2);
}

TEST(MwBitmap, RefusesOtherFormatsAndMissingMemory)
{
    // The refused cases are 4 bits, 1 bit, 4 planes, zero width and negative height. A failAfter
    // of 1 lets the pixel block succeed and fails the row table, so the pixel block must be given
    // back.
    struct {
        int w, h, bits, planes, failAfter;
    } cases[] = {
        {10, 10, 4, 1, -1}, {10, 10, 1, 1, -1}, {10, 10, 8, 4, -1}, {0, 10, 8, 1, -1}, {10, -1, 8, 1, -1},
        {10, 10, 8, 1, 0},  // no memory for the pixels
        {10, 10, 8, 1, 1},  // none for the row table
    };
    for (const auto& c : cases) {
        HookGuard hooks(c.failAfter);
        TMwBitmap b = Format(c.w, c.h, c.bits, c.planes);
        EXPECT_EQ(MW_InitBitmap(&b), -1) << c.w << "x" << c.h << " " << c.bits << "/" << c.planes;
        EXPECT_EQ(g_allocs, g_frees); // nothing leaks
    }
}

TEST(MwBitmap, ScreenBitmapDescribesTheFrame)
{
    TMwBitmap* s = MW_ScreenBitmap();
    EXPECT_EQ(s->Width, MW_SCREEN_W);
    EXPECT_EQ(s->Height, MW_SCREEN_H);
    EXPECT_EQ(s->Bits, 8);
    EXPECT_EQ(s->Planes, 1);
    EXPECT_EQ(s->DeviceType, MW_DEVICE_SCREEN);
    EXPECT_EQ(s->BankFirstRow, 0);
    EXPECT_EQ(s->BankLastRow, MW_SCREEN_H - 1);
    // Row 102 spans bytes 65280 to 65919, past 65536, yet one bank covers rows 0 to 479. So every
    // row, this one included, maps straight to y * width with no crossing.
    for (int y : {0, 1, 101, 102, 479}) {
        TMwRowInfo info{};
        EXPECT_EQ(s->BankSwitch(s, y, &info), 0); // no row crosses a bank
        EXPECT_EQ(info.Address, MW_ScreenPixels + y * MW_SCREEN_W);
        EXPECT_EQ(s->Rows[y], info.Address);
        EXPECT_EQ(info.CrossesBank, 0);
        EXPECT_EQ(info.LastColumnInBank, MW_SCREEN_W - 1);
    }
    MW_CloseBitmap(s); // never frees the frame
    EXPECT_EQ(s->Pixels, MW_ScreenPixels);
    // The linear layout is accepted and leaves the row table unchanged, while layout 4 is refused.
    EXPECT_EQ(MW_SetPlaneLayout(s, MW_LAYOUT_LINEAR), 0);
    EXPECT_EQ(MW_SetPlaneLayout(s, 4), -1);
    EXPECT_EQ(s->Rows[479], MW_ScreenPixels + 479 * MW_SCREEN_W);
}

TEST(MwBitmap, ClosingTheCurrentPortsBitmapFallsBackToTheScreen)
{
    TMwBitmap b = Format(4, 4);
    ASSERT_EQ(MW_InitBitmap(&b), 0);
    TMwPort port;
    MW_InitPort(&port, &b);
    MW_SetPort(&port);
    // The port still names the closed bitmap, but the kit makes the screen port current instead.
    MW_CloseBitmap(&b);
    EXPECT_EQ(MW_GetPort(), MW_ScreenPort());
}

TEST(MwScreenRuns, RunsAreCutToTheScreen)
{
    std::memset(MW_ScreenPixels, 0, sizeof MW_ScreenPixels);
    uint8_t src[10] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10};
    // Starting at x = -3 drops the first three source bytes, so pixel 0 gets 4, pixel 6 gets 10
    // and pixel 7 stays 0.
    MW_PutRun(-3, 0, src, 10);      // starts left of the screen
    // Only x = 635 to 639 fit, so pixel 639 gets the fifth source byte, 5.
    MW_PutRun(635, 1, src, 10);     // runs past the right edge
    MW_PutRun(0, 480, src, 10);     // below: nothing
    // 0x1FF is masked to 0xFF, and the 100-pixel run is cut to x = 630 to 639. Pixel 629 and row 3
    // stay 0.
    MW_FillRun(630, 2, 0x1FF, 100); // colour masked, cut at 640
    EXPECT_EQ(MW_ScreenPixels[0], 4);
    EXPECT_EQ(MW_ScreenPixels[6], 10);
    EXPECT_EQ(MW_ScreenPixels[7], 0);
    EXPECT_EQ(MW_ScreenPixels[640 + 639], 5);
    EXPECT_EQ(MW_ScreenPixels[2 * 640 + 629], 0);
    EXPECT_EQ(MW_ScreenPixels[2 * 640 + 639], 0xFF);
    EXPECT_EQ(MW_ScreenPixels[3 * 640], 0);
    uint8_t back[10];
    std::memset(back, 0xEE, sizeof back);
    // Starting at x = -2, the first two bytes of back lie off screen and keep 0xEE. back[2] reads
    // pixel 0, which is 4, and back[9] reads pixel 7, which is 0.
    MW_GetRun(-2, 0, back, 10);
    EXPECT_EQ(back[0], 0xEE); // outside: untouched
    EXPECT_EQ(back[2], 4);
    EXPECT_EQ(back[9], 0);
}

TEST(MwImage, SizeAndHeaderOfAnEightBitImage)
{
    // The size is a 12-byte header plus width * height bytes. A 640 by 1 image gives 652, 3 by 5
    // gives 27, and zero width gives 0 rather than a bare header.
    EXPECT_EQ(MW_ImageSize(0, 0, 640, 1), 12 + 640);
    EXPECT_EQ(MW_ImageSize(10, 10, 13, 15), 12 + 15);
    EXPECT_EQ(MW_ImageSize(10, 10, 10, 15), 0);
    MW_SetPort(nullptr);
    MW_ScreenPixels[5 * 640 + 639] = 77;
    // The rectangle is 4 pixels wide though only x = 638 and 639 are on screen. The header keeps
    // the full width of 4.
    std::vector<uint8_t> img(static_cast<size_t>(MW_ImageSize(638, 5, 642, 6)));
    ASSERT_EQ(MW_GetImage(638, 5, 642, 6, img.data()), 0);
    TMwImageHeader h;
    std::memcpy(&h, img.data(), sizeof h);
    EXPECT_EQ(h.Width, 4);
    EXPECT_EQ(h.Height, 1);
    EXPECT_EQ(h.RowBytes, 4);
    EXPECT_EQ(h.Bits, 8);
    EXPECT_EQ(h.Planes, 1);
    EXPECT_EQ(img[12 + 1], 77);
    EXPECT_EQ(img[12 + 2], 0); // beyond the screen reads as 0
    EXPECT_EQ(MW_GetImage(5, 5, 5, 6, img.data()), -1);
}

TEST(MwImage, RefusesImagesItCannotDraw)
{
    // The image is zeroed, so only the header decides each case. Sixteen data bytes cover a 4 by 2
    // image at 8 bits.
    struct {
        TMwImageHeader h;
        uint8_t data[16];
    } img = {};
    const TMwImageHeader bad[] = {
        {4, 2, 0, 0, 4, 4, 1},  // 4 bits
        {4, 2, 0, 0, 4, 8, 2},  // planes
        {4, 2, 0, 0, 3, 8, 1},  // rows too short
        {0, 2, 0, 0, 4, 8, 1},  // empty
        {9, 1, 0, 0, 1, 1, 1},  // 1 bit, rows too short
    };
    for (const auto& h : bad) {
        img.h = h;
        EXPECT_EQ(MW_PutImage(&img, 0, 0), -1);
    }
    EXPECT_EQ(MW_PutImage(nullptr, 0, 0), -1);
}

TEST(MwImage, SaveAndRestoreAWindowBackground)
{
    // What a window does: save the screen under it, draw, put it back.
    MW_SetPort(nullptr);
    // A varying pattern, i * 31 + 7 truncated to a byte, so a misplaced or missing byte in the
    // restore makes the whole-frame compare fail.
    for (int i = 0; i < MW_SCREEN_W * MW_SCREEN_H; ++i)
        MW_ScreenPixels[i] = static_cast<uint8_t>(i * 31 + 7);
    std::vector<uint8_t> before(MW_ScreenPixels, MW_ScreenPixels + sizeof MW_ScreenPixels);
    TMwRect r = R(50, 40, 590, 140);
    // The rectangle is 540 by 100, so the buffer is 12 + 54000 bytes.
    std::vector<uint8_t> img(static_cast<size_t>(MW_ImageSize(&r)));
    ASSERT_EQ(MW_GetImage(&r, img.data()), 0);
    MW_PenColor(3);
    MW_PaintRect(&r);
    ASSERT_EQ(MW_PutImage(img.data(), 50, 40), 0);
    // Comparing the whole frame also proves that PutImage wrote nothing outside the saved
    // rectangle.
    EXPECT_TRUE(std::memcmp(before.data(), MW_ScreenPixels, before.size()) == 0);
}

TEST(MwCopyBits, CopiesBetweenBitmapsThroughClipAndMask)
{
    TMwBitmap src = Format(8, 8), dst = Format(8, 8);
    ASSERT_EQ(MW_InitBitmap(&src), 0);
    ASSERT_EQ(MW_InitBitmap(&dst), 0);
    // Each source pixel holds y * 8 + x + 1, which is never zero, so any nonzero destination pixel
    // was copied.
    for (int i = 0; i < 64; ++i)
        src.Pixels[i] = static_cast<uint8_t>(i + 1);
    TMwRect all = R(0, 0, 8, 8);

    // Plain copy with an offset: cut at the destination's edge.
    MW_SetPort(nullptr);
    // With the offset (5, 6), only a 3 by 2 block fits. Source (0, 0), which holds 1, lands at row
    // 6, column 5, and source row 1, column 2, which holds 11, lands at row 7, column 7.
    MW_CopyBits(&src, &dst, &all, 5, 6, nullptr);
    EXPECT_EQ(dst.Rows[6][5], 1);
    EXPECT_EQ(dst.Rows[7][7], 11);
    EXPECT_EQ(dst.Rows[5][5], 0);

    // Through a mask region: only its pixels change.
    std::memset(dst.Pixels, 0, 64);
    TMwRegion* rgn = MW_NewRegion();
    ASSERT_NE(rgn, nullptr);
    // With exclusive edges, each rectangle covers two pixels: (1,1) and (2,1), then (6,6) and
    // (6,7). That is four pixels in all.
    TMwRect a = R(1, 1, 3, 2), b = R(6, 6, 7, 8);
    ASSERT_EQ(MW_AddRegionRect(rgn, &a), 0);
    ASSERT_EQ(MW_AddRegionRect(rgn, &b), 0);
    MW_CopyBits(&src, &dst, &all, 0, 0, rgn);
    int changed = 0;
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 8; ++x)
            if (dst.Rows[y][x]) {
                ++changed;
                EXPECT_TRUE(MW_PtInRegion(rgn, x, y));
                EXPECT_EQ(dst.Rows[y][x], src.Rows[y][x]);
            }
    EXPECT_EQ(changed, 4);
    MW_FreeRegion(rgn);

    // Into the current port's bitmap: its clip applies.
    std::memset(dst.Pixels, 0, 64);
    TMwPort port;
    MW_InitPort(&port, &dst);
    MW_SetPort(&port);
    // Exclusive edges again: only rows and columns 2 and 3 receive pixels, so (1,1) and (4,4) stay
    // 0.
    MW_ClipRect(2, 2, 4, 4);
    MW_CopyBits(&src, &dst, &all, 0, 0, nullptr);
    EXPECT_EQ(dst.Rows[2][2], src.Rows[2][2]);
    EXPECT_EQ(dst.Rows[1][1], 0);
    EXPECT_EQ(dst.Rows[4][4], 0);

    // Overlapping copy within one bitmap moves the pixels intact.
    MW_ClipRect(nullptr);
    std::memcpy(dst.Pixels, src.Pixels, 64);
    TMwRect top = R(0, 0, 8, 7);
    // Rows 0 to 6 move down one row onto themselves. A top-down row copy would smear row 0 over
    // every row, so each destination row must equal the original row above it.
    MW_CopyBits(&dst, &dst, &top, 0, 1, nullptr);
    for (int y = 1; y < 8; ++y)
        for (int x = 0; x < 8; ++x)
            ASSERT_EQ(dst.Rows[y][x], src.Rows[y - 1][x]);
    MW_SetPort(nullptr);
    MW_CloseBitmap(&src);
    MW_CloseBitmap(&dst);
}

TEST(MwRegion, GrowsAndFreesThroughTheHooks)
{
    HookGuard hooks;
    TMwRegion* rgn = MW_NewRegion();
    ASSERT_NE(rgn, nullptr);
    // Forty one-pixel rectangles along row 0 make the region grow, so the later count check covers
    // every grown block.
    for (int i = 0; i < 40; ++i) {
        TMwRect r = R(i, 0, i + 1, 1);
        ASSERT_EQ(MW_AddRegionRect(rgn, &r), 0);
    }
    EXPECT_TRUE(MW_PtInRegion(rgn, 39, 0));
    // The last rectangle ends at x = 40 exclusive, so 40 is outside.
    EXPECT_FALSE(MW_PtInRegion(rgn, 40, 0));
    MW_FreeRegion(rgn);
    EXPECT_EQ(g_allocs, g_frees);
    // Freeing a null region must be harmless.
    MW_FreeRegion(nullptr);
}

TEST(MwPalette, RangesAreCutAndWritesBumpTheSerial)
{
    TMwPaletteEntry e[3] = {{0xFF00, 0, 0}, {0, 0xFF00, 0}, {0, 0, 0xFF00}};
    uint32_t serial = MW_PaletteSerial;
    // Entries 254 and 255 are written and the third is dropped. The call still succeeds, and the
    // serial rises by one per call, not per entry.
    ASSERT_EQ(MW_WritePalette(254, 3, e), 0); // the third entry lies beyond 255
    EXPECT_EQ(MW_PaletteSerial, serial + 1);
    EXPECT_EQ(MW_Palette[254].red, 0xFF00);
    EXPECT_EQ(MW_Palette[255].green, 0xFF00);
    TMwPaletteEntry out[2] = {};
    ASSERT_EQ(MW_ReadPalette(254, 2, out), 0);
    EXPECT_EQ(out[0].red, 0xFF00);
    EXPECT_EQ(out[1].green, 0xFF00);
    // A start past 255, a zero count and a negative start are all refused, and refused calls leave
    // the serial unchanged.
    EXPECT_EQ(MW_WritePalette(256, 1, e), -1);
    EXPECT_EQ(MW_WritePalette(0, 0, e), -1);
    EXPECT_EQ(MW_ReadPalette(-5, 5, out), -1);
    EXPECT_EQ(MW_PaletteSerial, serial + 1);
}

TEST(MwDisplay, StartupSequenceOfTheGame)
{
    Plat_SelectBackend(PLAT_BACKEND_HEADLESS);
    EXPECT_EQ(MW_QueryDisplay(0x1A12), 0);
    ASSERT_EQ(MW_InitGraphics(0x1A12), 0);
    // Starting graphics makes the screen port current.
    EXPECT_EQ(MW_GetPort(), MW_ScreenPort());
    EXPECT_EQ(MW_SetDisplay(MW_DISPLAY_GRAPHICS0), 0);
    EXPECT_EQ(MW_GetDisplay(), 0x100);
    EXPECT_EQ(MW_SetDisplay(0x13), -1);
    MW_BackColor(0);
    MW_EraseRect(0, 0, MW_SCREEN_W, MW_SCREEN_H);
    // A pen colour of -1 is stored as given and read back unchanged.
    MW_PenColor(-1);
    EXPECT_EQ(MW_GetPenColor(), -1);
    EXPECT_EQ(MW_SetDisplay(MW_DISPLAY_TEXT), 0);
    MW_StopGraphics();
    // Stopping graphics leaves the display in text mode with no font selected.
    EXPECT_EQ(MW_GetDisplay(), MW_DISPLAY_TEXT);
    EXPECT_EQ(MW_GetFont(), nullptr);
}

} // namespace
