// Palette conversion and the PNG screenshot of the shown frame, read back.
#include "platform/framebuf.h"
#include "platform/headless.h"
#include "platform/mw_input.h"
#include "platform/plat.h"
#include "platform/plat_backend.h"

#include <gtest/gtest.h>
#include <png.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <vector>

namespace {
// Plat_Intensity8 keeps only the high byte of a 16-bit intensity and drops the low byte rather
// than rounding: 255 gives 0, 256 gives 1 and 0x7FFF gives 127, not 128.
TEST(PaletteToRgb, HighByteOfTheKitsIntensities)
{
    struct Case {
        uint16_t in;
        uint8_t out;
    };
    const Case cases[] = {
        {0, 0}, {255, 0}, {256, 1}, {0x8000, 128}, {0xFF00, 255}, {0xFFFF, 255}, {0x7FFF, 127},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Plat_Intensity8(c.in), c.out) << c.in;
    // 8-bit values written x 256 (SetPalette8) come back exactly.
    TMwPaletteEntry pal[256];
    // Each channel gets its own function of i, so a swapped or shifted channel would show: for i =
    // 3 the entry is red 768, green 64512, blue 5376, read back as 3, 252 and 21.
    for (int i = 0; i < 256; ++i)
        pal[i] = {uint16_t(i * 256), uint16_t((255 - i) * 256), uint16_t((i * 7 % 256) * 256)};
    uint8_t rgb[768];
    // The output is three bytes per entry in red, green, blue order, 768 bytes for the 256
    // entries.
    Plat_PaletteRgb8(pal, rgb);
    for (int i = 0; i < 256; ++i) {
        ASSERT_EQ(rgb[3 * i], i);
        ASSERT_EQ(rgb[3 * i + 1], 255 - i);
        ASSERT_EQ(rgb[3 * i + 2], i * 7 % 256);
    }
}

struct Png {
    int w = 0, h = 0;
    std::vector<uint8_t> rgb; // w x h x 3
};

// Decodes the file into out and returns false if it cannot be opened or libpng fails; setjmp must
// be armed before the first read, so that a libpng error jumps back here to free the structs and
// close the file.
bool ReadPng(const char* path, Png& out)
{
    FILE* f = std::fopen(path, "rb");
    if (!f)
        return false;
    png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_read_struct(&png, &info, nullptr);
        std::fclose(f);
        return false;
    }
    png_init_io(png, f);
    png_read_info(png, info);
    png_set_expand(png); // palette to RGB
    png_read_update_info(png, info);
    out.w = static_cast<int>(png_get_image_width(png, info));
    out.h = static_cast<int>(png_get_image_height(png, info));
    EXPECT_EQ(png_get_channels(png, info), 3);
    out.rgb.assign(static_cast<size_t>(out.w) * out.h * 3, 0);
    // libpng writes each row through these pointers, so the image lands packed in out.rgb with row
    // y starting at y * w * 3.
    std::vector<png_bytep> rows(out.h);
    for (int y = 0; y < out.h; ++y)
        rows[y] = out.rgb.data() + static_cast<size_t>(y) * out.w * 3;
    png_read_image(png, rows.data());
    png_destroy_read_struct(&png, &info, nullptr);
    std::fclose(f);
    return true;
}

TEST(HeadlessScreenshot, ThePngShowsTheFrameAndTheCursorThroughThePalette)
{
    Plat_Shutdown();
    Plat_SelectBackend(PLAT_BACKEND_HEADLESS);
    ASSERT_EQ(Plat_Init(), 0);
    // Red, green and blue have the high bytes i, i ^ 0x55 and 255 - i, so a pixel's colour tells
    // back its index: for i = 1 blue is 0xFEFF, read as 254.
    for (int i = 0; i < 256; ++i)
        MW_Palette[i] = {uint16_t(i << 8), uint16_t((i ^ 0x55) << 8), uint16_t(0xFFFF - (i << 8))};
    ++MW_PaletteSerial;
    for (int y = 0; y < MW_SCREEN_H; ++y)
        for (int x = 0; x < MW_SCREEN_W; ++x)
            MW_ScreenPixels[y * MW_SCREEN_W + x] = static_cast<uint8_t>(x ^ y);
    // A one-pixel cursor in colour 200 at the mouse.
    uint8_t image[12 + 4] = {1, 0, 1, 0, 0, 0, 0, 0, 4, 0, 1, 1, 0x80, 0, 0, 0};
    // Both headers describe a 1 x 1 shape of one bit and one plane with 4-byte rows; the image bit
    // is set and the mask bit is clear, so the one pixel takes the image colour 200.
    uint8_t mask[12 + 4] = {1, 0, 1, 0, 0, 0, 0, 0, 4, 0, 1, 1, 0, 0, 0, 0};
    ASSERT_EQ(MW_DefineCursor(0, 0, 0, image, mask), 0);
    MW_SetCursorColors(200, 0);
    ASSERT_EQ(MW_InitMouse(0x31), 0);
    MW_MoveCursor(17, 33);

    std::filesystem::path file =
        std::filesystem::temp_directory_path() / ("vv_shot_" + std::to_string(getpid()) + ".png");
    ASSERT_EQ(Headless_SaveScreenshot(file.c_str()), 0);
    Png p;
    ASSERT_TRUE(ReadPng(file.c_str(), p));
    std::filesystem::remove(file);
    ASSERT_EQ(p.w, 640);
    ASSERT_EQ(p.h, 480);
    for (int y = 0; y < MW_SCREEN_H; y += 7)
        for (int x = 0; x < MW_SCREEN_W; x += 5) {
            // x ^ y can pass 255 because x goes up to 639, so the expected index is cut to its low
            // byte, just as the uint8_t cast did when the frame was filled.
            int i = (x == 17 && y == 33) ? 200 : ((x ^ y) & 0xFF);
            const uint8_t* px = &p.rgb[(static_cast<size_t>(y) * 640 + x) * 3];
            ASSERT_EQ(px[0], i) << x << "," << y;
            ASSERT_EQ(px[1], i ^ 0x55);
            ASSERT_EQ(px[2], 255 - i);
        }
    EXPECT_EQ(MW_ScreenPixels[33 * 640 + 17], (17 ^ 33)) << "the cursor stays out of the frame";
    EXPECT_EQ(Headless_SaveScreenshot("/nonexistent/dir/x.png"), -1);
    Plat_Shutdown();
}

TEST(HeadlessScreenshot, PresentsAreCounted)
{
    Plat_Shutdown();
    Plat_SelectBackend(PLAT_BACKEND_HEADLESS);
    ASSERT_EQ(Plat_Init(), 0);
    EXPECT_EQ(Headless_PresentCount(), 0u);
    Plat_Present();
    Plat_Present();
    EXPECT_EQ(Headless_PresentCount(), 2u);
    TMwEvent e;
    // A fetch presents at least once, so only a rise above two is checked.
    MW_NextEvent(0, &e); // the event fetch presents too
    EXPECT_GT(Headless_PresentCount(), 2u);
    Plat_Shutdown();
}
} // namespace
