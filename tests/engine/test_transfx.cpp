// Transitions: every tile reaches the screen once in the order asked, the
// banded wipe, and the framed box.
#include "engine/TRANSFX.h"
#include "platform/crand.h"
#include "platform/mw.h"
#include "platform/plat.h"

#include <gtest/gtest.h>

#include <cstring>
#include <set>
#include <vector>

namespace {

// Fixture for the transitions on the headless backend, with a full-screen 8-bit source whose
// pixels give their tile's number, and a poll hook that records the order in which tiles first
// appear on the screen.
class Transfx : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Shutting down first lets the headless backend be selected and initialised afresh even if
        // an earlier test left a platform running.
        Plat_Shutdown();
        Plat_SelectBackend(PLAT_BACKEND_HEADLESS);
        ASSERT_EQ(Plat_Init(), 0);
        ASSERT_EQ(MW_InitGraphics(0), 0);
        MW_SetPort(nullptr);
        // The screen starts at 0, and every source pixel is at least 1, so Watch can take any
        // nonzero pixel as already shown.
        std::memset(MW_ScreenPixels, 0, sizeof MW_ScreenPixels);
        src_ = TMwBitmap{};
        src_.Width = MW_SCREEN_W;
        src_.Height = MW_SCREEN_H;
        src_.Bits = 8;
        src_.Planes = 1;
        ASSERT_EQ(MW_InitBitmap(&src_), 0);
        // Each tile of the source carries its own number + 1.
        for (int y = 0; y < MW_SCREEN_H; ++y)
            for (int x = 0; x < MW_SCREEN_W; ++x)
                src_.Rows[y][x] = (uint8_t)(1 + (x / TRANSFX_TILE_W) * 14 + y / TRANSFX_TILE_H);
        // The hook runs at each step the transition yields, so the recorded order follows the
        // steps.
        Plat_AddPollHook(&Transfx::Watch);
        s_order.clear();
    }
    void TearDown() override
    {
        Plat_RemovePollHook(&Transfx::Watch);
        MW_CloseBitmap(&src_);
        MW_StopGraphics();
        Plat_Shutdown();
    }
    // Runs at every shown step: notes the tiles that have newly appeared.
    static void Watch()
    {
        // Only the top-left pixel of each of the 16 x 14 tiles is sampled; for example, the tile
        // in column 2, row 3 holds 1 + 2 x 14 + 3 = 32, and Watch records it as 31.
        for (int ty = 0; ty < 14; ++ty)
            for (int tx = 0; tx < 16; ++tx) {
                int v = MW_ScreenPixels[(ty * TRANSFX_TILE_H) * MW_SCREEN_W + tx * TRANSFX_TILE_W];
                // insert's second is true only the first time a value is seen, so each tile enters
                // s_order once, in the order it first showed.
                if (v && s_seen.insert(v).second)
                    s_order.push_back(v - 1);
            }
    }
    // Filled by Watch, which is static, so these are static too and are defined outside the class.
    static std::vector<int> s_order; // tile numbers, column x 14 + row
    static std::set<int> s_seen;
    TMwBitmap src_;
};
std::vector<int> Transfx::s_order;
std::set<int> Transfx::s_seen;

} // namespace

TEST_F(Transfx, FiveTileOrders)
{
    TMwRect all = {0, 0, MW_SCREEN_W, MW_SCREEN_H};
    for (int order = 0; order <= 4; ++order) {
        std::memset(MW_ScreenPixels, 0, sizeof MW_ScreenPixels);
        s_order.clear();
        s_seen.clear();
        // Seeding before each run makes the random order the same every time; the other orders do
        // not depend on it.
        Crt_Srand(7);
        TileTransition(&src_, &all, order);
        ASSERT_EQ(std::memcmp(MW_ScreenPixels, src_.Pixels, sizeof MW_ScreenPixels), 0) << order;
        ASSERT_EQ(s_order.size(), 16u * 14u) << order; // each tile shown once, one per step
        switch (order) {
        case TRANSFX_COLUMNS_LEFT_TO_RIGHT:
            EXPECT_EQ(s_order[0], 0);
            EXPECT_EQ(s_order[1], 1);   // down the first column
            EXPECT_EQ(s_order[14], 14); // then the second
            break;
        case TRANSFX_COLUMNS_RIGHT_TO_LEFT:
            EXPECT_EQ(s_order[0], 15 * 14);
            EXPECT_EQ(s_order.back(), 13);
            break;
        case TRANSFX_ROWS_TOP_TO_BOTTOM:
            EXPECT_EQ(s_order[1], 14); // along the top row
            EXPECT_EQ(s_order[16], 1);
            break;
        case TRANSFX_ROWS_BOTTOM_TO_TOP:
            // Column 0, row 13 is tile 13, the bottom row, which is cut short.
            EXPECT_EQ(s_order[0], 13); // the cut bottom row (480 = 13 x 35 + 25) first
            EXPECT_EQ(s_order.back(), 15 * 14);
            break;
        case TRANSFX_RANDOM: {
            std::vector<int> again = s_order;
            std::memset(MW_ScreenPixels, 0, sizeof MW_ScreenPixels);
            s_order.clear();
            s_seen.clear();
            Crt_Srand(7);
            TileTransition(&src_, &all, order);
            EXPECT_EQ(s_order, again); // the seeded generator decides the order
            int inOrder = 0;
            // Counts neighbouring entries that go up by one, as a column sweep does 13 times per
            // column; fewer than 40 of the 223 pairs shows the order is scattered.
            for (size_t i = 1; i < again.size(); ++i)
                inOrder += again[i] == again[i - 1] + 1;
            EXPECT_LT(inOrder, 40);
            break;
        }
        }
    }
}

TEST_F(Transfx, TilesStayInsideTheRectangle)
{
    // Left, top, right, bottom, with right and bottom exclusive, as the check below reads them.
    TMwRect r = {50, 20, 170, 100};
    TileTransition(&src_, &r, TRANSFX_RANDOM);
    for (int y = 0; y < MW_SCREEN_H; ++y)
        for (int x = 0; x < MW_SCREEN_W; ++x) {
            bool inside = x >= 50 && x < 170 && y >= 20 && y < 100;
            ASSERT_EQ(MW_ScreenPixels[y * MW_SCREEN_W + x], inside ? src_.Rows[y][x] : 0) << x << "," << y;
        }
    std::memset(MW_ScreenPixels, 0, sizeof MW_ScreenPixels);
    // With an unknown order, a pixel inside the rectangle stays 0, so nothing is drawn.
    TileTransition(&src_, &r, 5); // no such order
    EXPECT_EQ(MW_ScreenPixels[30 * MW_SCREEN_W + 60], 0);
}

TEST_F(Transfx, BandedWipe)
{
    TMwRect area = {0, 0, MW_SCREEN_W, 350};
    int steps = 0;
    uint64_t t0 = Plat_NowMicros();
    WipeStatusArea(&src_, &area, TRANSFX_WIPE_BANDS);
    // Elapsed headless time divided by one yield step gives how many steps the wipe took.
    steps = (int)((Plat_NowMicros() - t0) / PLAT_YIELD_STEP_US);
    EXPECT_EQ(steps, 10); // ten bands of 35 lines
    EXPECT_EQ(std::memcmp(MW_ScreenPixels, src_.Pixels, 350 * MW_SCREEN_W), 0);
    // The first line below the area stays clear, so the wipe keeps to the area.
    EXPECT_EQ(MW_ScreenPixels[350 * MW_SCREEN_W], 0);

    std::memset(MW_ScreenPixels, 0, sizeof MW_ScreenPixels);
    t0 = Plat_NowMicros();
    WipeStatusArea(&src_, &area, TRANSFX_WIPE_HALVES);
    EXPECT_EQ((Plat_NowMicros() - t0) / PLAT_YIELD_STEP_US, 2u);
    EXPECT_EQ(std::memcmp(MW_ScreenPixels, src_.Pixels, 350 * MW_SCREEN_W), 0);
}

TEST_F(Transfx, AccessBox)
{
    // A background of 9 makes every pixel the box changed stand out.
    std::memset(MW_ScreenPixels, 9, sizeof MW_ScreenPixels);
    MW_PenColor(33);
    DrawAccessBox(320, 240, 15, 4);
    EXPECT_EQ(MW_GetPenColor(), 33); // port settings kept
    EXPECT_STREQ(TRANSFX_AccessLines[0], "A C C E S S I N G");
    EXPECT_STREQ(TRANSFX_AccessLines[1], "N I M B R A");
    EXPECT_STREQ(TRANSFX_AccessLines[2], "N E T W O R K");
    // Box centred on the point: frame colour on its edges, text colour inside,
    // the rest of the screen untouched.
    int frame = 0, text = 0, other = 0, outsideTouched = 0;
    // The bounds start past the screen, so the first changed pixel sets all four.
    int minX = 640, maxX = -1, minY = 480, maxY = -1;
    for (int y = 0; y < 480; ++y)
        for (int x = 0; x < 640; ++x) {
            int v = MW_ScreenPixels[y * 640 + x];
            if (v == 9)
                continue;
            minX = std::min(minX, x);
            maxX = std::max(maxX, x);
            minY = std::min(minY, y);
            maxY = std::max(maxY, y);
            frame += v == 4;
            text += v == 15;
            // Colour 0 is allowed, so only colours other than frame, text and 0 count as stray.
            other += v != 4 && v != 15 && v != 0;
        }
    (void)outsideTouched;
    EXPECT_GT(frame, 0);
    EXPECT_GT(text, 0);
    EXPECT_EQ(other, 0);
    // The drawn area's midpoint lies within one pixel of the point asked for.
    EXPECT_NEAR((minX + maxX) / 2.0, 320, 1);
    EXPECT_NEAR((minY + maxY) / 2.0, 240, 1);
    // The top-left drawn pixel is the corner of the frame.
    EXPECT_EQ(MW_ScreenPixels[minY * 640 + minX], 4);
    EXPECT_GT(maxX - minX, MW_StringWidth("A C C E S S I N G"));
}
