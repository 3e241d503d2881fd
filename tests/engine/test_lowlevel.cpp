// Palette upload, keys, free memory, the pixel query and the allocator pair.
#include "engine/lowlevel.h"
#include "platform/bios_kbd.h"
#include "platform/dos.h"
#include "platform/mw.h"
#include "platform/plat.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {
// Each test starts from a fresh headless platform. The previous platform is shut down before the
// backend is chosen, graphics are opened with no port set, and the BIOS key buffer is emptied so
// that keys stored by one test cannot reach the next.
class LowLevel : public ::testing::Test {
protected:
    void SetUp() override
    {
        Plat_Shutdown();
        Plat_SelectBackend(PLAT_BACKEND_HEADLESS);
        ASSERT_EQ(Plat_Init(), 0);
        ASSERT_EQ(MW_InitGraphics(0), 0);
        MW_SetPort(nullptr);
        BIOS_FlushKeys();
    }
    void TearDown() override
    {
        MW_StopGraphics();
        Plat_Shutdown();
    }
};
} // namespace

// Each 8-bit component becomes i × 256. So 255 gives 65280 rather than 65535, 100 gives 25600, and
// the green of entry 100 (255 − 100 = 155) gives 39680.
TEST_F(LowLevel, SetPalette8ScalesEachComponentBy256)
{
    uint8_t rgb[768];
    for (int i = 0; i < 256; ++i) {
        rgb[i * 3] = (uint8_t)i;
        rgb[i * 3 + 1] = (uint8_t)(255 - i);
        rgb[i * 3 + 2] = 255;
    }
    // The serial is taken before the upload so the test can see that SetPalette8 changes it.
    uint32_t serial = MW_PaletteSerial;
    SetPalette8(rgb);
    EXPECT_NE(MW_PaletteSerial, serial);
    TMwPaletteEntry pal[256];
    ASSERT_EQ(MW_ReadPalette(0, 256, pal), 0);
    EXPECT_EQ(pal[255].red, 65280); // not 65535
    EXPECT_EQ(pal[0].green, 65280);
    EXPECT_EQ(pal[17].blue, 65280);
    EXPECT_EQ(pal[0].red, 0);
    EXPECT_EQ(pal[100].red, 25600);
    EXPECT_EQ(pal[100].green, 155 * 256);
}

TEST_F(LowLevel, KeysComeFromTheBiosBuffer)
{
    BIOS_StoreKey(0x1E61);
    BIOS_StoreKey(0x48E0);
    // ReadKey returns the oldest stored word first and leaves the second one waiting.
    EXPECT_EQ(ReadKey(), 0x1E61);
    BIOS_StoreKey(0x011B);
    // Two words are waiting at this point, the earlier 0x48E0 and 0x011B, and one flush must
    // discard both.
    FlushKeyboard();
    EXPECT_EQ(BIOS_KeyReady(), 0);
    FlushKeyboard(); // nothing waiting: returns at once
    BIOS_StoreKey(0x3B00);
    EXPECT_EQ(ReadKey(), 0x3B00);
}

TEST_F(LowLevel, FreeMemoryFiguresAndPixels)
{
    // Above every fast-path threshold: the cinematics' 512000, the button
    // images' 389983, the advisor film's 2750000.
    EXPECT_EQ(LargestFreeBlock(), (int32_t)DPMI_LARGEST_FREE_BLOCK);
    EXPECT_GT(LargestFreeBlock(), 2750000);

    // The pixel query indexes row-major as y × MW_SCREEN_W + x, so (3, 7) reads this element. A
    // negative x, or x = 640 (one past the last column), gives −1.
    MW_ScreenPixels[7 * MW_SCREEN_W + 3] = 201;
    EXPECT_EQ(GetPixelColour(3, 7), 201);
    EXPECT_EQ(GetPixelColour(-1, 7), -1);
    EXPECT_EQ(GetPixelColour(640, 0), -1);

    void* p = GraphicsAlloc(1000);
    ASSERT_NE(p, nullptr);
    std::memset(p, 1, 1000);
    GraphicsFree(p);
    // FreeMemory accepts null as well as a block from malloc.
    FreeMemory(nullptr);
    void* q = std::malloc(10);
    FreeMemory(q);
    // The kit takes its memory through the pair.
    MW_SetMemoryHooks(GraphicsAlloc, GraphicsFree);
    // This 16 × 8 single-plane 8-bit bitmap is allocated and released through the hooked pair. The
    // hooks are then cleared so later code uses the defaults again.
    TMwBitmap bm{};
    bm.Width = 16;
    bm.Height = 8;
    bm.Bits = 8;
    bm.Planes = 1;
    ASSERT_EQ(MW_InitBitmap(&bm), 0);
    MW_CloseBitmap(&bm);
    MW_SetMemoryHooks(nullptr, nullptr);
}
