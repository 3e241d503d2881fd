// The kit's cursor: defined from 1-bit image and mask, composed over the
// frame (never into it), nested hide/show, colours, tracking and warping.
#include "platform/framebuf.h"
#include "platform/headless.h"
#include "platform/mw_input.h"
#include "platform/plat.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace {
// A kit image: the 12-byte header and rows of 4 bytes, built from a picture
// in which 'X' marks the image and ' ' the mask, as the cursor files do.
struct KitImage {
    uint8_t bytes[12 + 128];
};

void Build(const std::vector<std::string>& rows, KitImage& image, KitImage& mask)
{
    std::memset(&image, 0, sizeof image);
    std::memset(&mask, 0, sizeof mask);
    const int16_t head[5] = {32, 32, 0, 0, 4};
    for (KitImage* k : {&image, &mask}) {
        std::memcpy(k->bytes, head, sizeof head);
        k->bytes[10] = 1; // bits per pixel
        k->bytes[11] = 1; // planes
    }
    for (size_t r = 0; r < rows.size(); ++r)
        for (size_t c = 0; c < rows[r].size(); ++c) {
            uint8_t bit = static_cast<uint8_t>(0x80 >> (c % 8));
            if (rows[r][c] == 'X')
                image.bytes[12 + r * 4 + c / 8] |= bit;
            else if (rows[r][c] == ' ')
                mask.bytes[12 + r * 4 + c / 8] |= bit;
        }
}

class Cursor : public ::testing::Test {
protected:
    void SetUp() override
    {
        Plat_Shutdown();
        Plat_SelectBackend(PLAT_BACKEND_HEADLESS);
        ASSERT_EQ(Plat_Init(), 0);
        std::memset(MW_ScreenPixels, 7, sizeof MW_ScreenPixels);
        KitImage image, mask;
        Build({"X...", "X X.", "X  X", "XXXX"}, image, mask);
        ASSERT_EQ(MW_DefineCursor(3, 1, 1, image.bytes, mask.bytes), 0);
        MW_SelectCursor(3);
        MW_SetCursorColors(2, 23);
        ASSERT_EQ(MW_InitMouse(0x31), 0);
    }
    void TearDown() override { Plat_Shutdown(); }

    // The composed frame around (x, y), 6 x 6 pixels, as letters: '.' the
    // screen (7), 'I' the image colour (2), 'M' the mask colour (23).
    std::string Around(int x, int y)
    {
        static uint8_t frame[MW_SCREEN_W * MW_SCREEN_H];
        MW_ComposeFrame(frame);
        std::string s;
        for (int r = y; r < y + 6; ++r) {
            for (int c = x; c < x + 6; ++c) {
                if (r < 0 || c < 0 || r >= MW_SCREEN_H || c >= MW_SCREEN_W) {
                    s += '-';
                    continue;
                }
                uint8_t v = frame[r * MW_SCREEN_W + c];
                s += v == 7 ? '.' : v == 2 ? 'I' : v == 23 ? 'M' : '?';
            }
            s += '\n';
        }
        return s;
    }
};

TEST_F(Cursor, OverlayGolden)
{
    struct Golden {
        int mx, my;      // mouse
        int ox, oy;      // window of the picture
        const char* picture;
    };
    const Golden cases[] = {
        // Hot spot (1, 1): the shape's top left lies one pixel up and left.
        {101, 51, 99, 49,
         "......\n"
         ".I....\n"
         ".IMI..\n"
         ".IMMI.\n"
         ".IIII.\n"
         "......\n"},
        // Clipped at the top left corner of the screen.
        {0, 0, -1, -1,
         "------\n"
         "-MI...\n"
         "-MMI..\n"
         "-III..\n"
         "-.....\n"
         "-.....\n"},
        // Clipped at the bottom right.
        {639, 479, 636, 476,
         "....--\n"
         "....--\n"
         "..I.--\n"
         "..IM--\n"
         "------\n"
         "------\n"},
    };
    for (const Golden& g : cases) {
        MW_MoveCursor(g.mx, g.my);
        EXPECT_EQ(Around(g.ox, g.oy), g.picture) << "mouse at " << g.mx << ", " << g.my;
    }
    // The frame itself is never touched.
    for (uint8_t v : MW_ScreenPixels)
        ASSERT_EQ(v, 7);
}

TEST_F(Cursor, HideAndShowNest)
{
    MW_MoveCursor(100, 100);
    const std::string shown = Around(99, 99);
    ASSERT_NE(shown.find('I'), std::string::npos);
    MW_HideCursor();
    MW_HideCursor();
    EXPECT_EQ(MW_CursorLevel(), -2);
    MW_ShowCursor();
    EXPECT_EQ(Around(99, 99).find('I'), std::string::npos) << "still hidden once";
    MW_ShowCursor();
    EXPECT_EQ(Around(99, 99), shown);
    // Showing a shown cursor does not bank shows: one hide hides it.
    for (int i = 0; i < 256; ++i)
        MW_ShowCursor();
    EXPECT_EQ(MW_CursorLevel(), 0);
    MW_HideCursor();
    EXPECT_EQ(Around(99, 99).find('I'), std::string::npos);
}

TEST_F(Cursor, NoCursorBeforeTheMouseStartsOrForAnUndefinedShape)
{
    MW_MoveCursor(100, 100);
    MW_StopMouse();
    EXPECT_EQ(Around(99, 99).find('I'), std::string::npos);
    MW_InitMouse(0x31);
    MW_SelectCursor(5);
    EXPECT_EQ(Around(99, 99).find('I'), std::string::npos);
    MW_SelectCursor(3);
    EXPECT_NE(Around(99, 99).find('I'), std::string::npos);
}

TEST_F(Cursor, ColoursChangeTheOverlay)
{
    MW_MoveCursor(101, 51);
    MW_SetCursorColors(23, 2); // swapped
    EXPECT_EQ(Around(99, 49),
              "......\n"
              ".M....\n"
              ".MIM..\n"
              ".MIIM.\n"
              ".MMMM.\n"
              "......\n");
}

TEST_F(Cursor, TrackingDecidesWhetherTheCursorFollowsTheMouse)
{
    MW_MoveCursor(50, 60);
    MW_TrackCursor(0);
    Headless_MoveMouse(300, 200);
    int x, y;
    MW_CursorPosition(&x, &y);
    EXPECT_EQ(x, 50);
    EXPECT_EQ(y, 60);
    MW_ReadMouse(&x, &y, nullptr);
    EXPECT_EQ(x, 300);
    // A programmed move takes cursor and mouse along, tracking or not.
    MW_MoveCursor(10, 20);
    MW_CursorPosition(&x, &y);
    EXPECT_EQ(x, 10);
    MW_ReadMouse(&x, &y, nullptr);
    EXPECT_EQ(x, 10);
    Headless_MoveMouse(400, 400);
    MW_TrackCursor(1); // the cursor jumps to the mouse
    MW_CursorPosition(&x, &y);
    EXPECT_EQ(x, 400);
    EXPECT_EQ(y, 400);
    Headless_MoveMouse(401, 402);
    MW_CursorPosition(&x, &y);
    EXPECT_EQ(x, 401);
    EXPECT_EQ(y, 402);
}

TEST_F(Cursor, BadDefinitionsAreRefused)
{
    KitImage image, mask;
    Build({"X"}, image, mask);
    EXPECT_EQ(MW_DefineCursor(-1, 0, 0, image.bytes, mask.bytes), -1);
    EXPECT_EQ(MW_DefineCursor(MW_CURSOR_SHAPES, 0, 0, image.bytes, mask.bytes), -1);
    EXPECT_EQ(MW_DefineCursor(0, 0, 0, nullptr, mask.bytes), -1);
    KitImage wide = image;
    const int16_t w = 33;
    std::memcpy(wide.bytes, &w, 2);
    EXPECT_EQ(MW_DefineCursor(0, 0, 0, wide.bytes, mask.bytes), -1);
    KitImage deep = image;
    deep.bytes[10] = 8;
    EXPECT_EQ(MW_DefineCursor(0, 0, 0, deep.bytes, mask.bytes), -1);
    EXPECT_EQ(MW_DefineCursor(0, 0, 0, image.bytes, mask.bytes), 0);
}
} // namespace
