// A fatal end in the window: its text screen, laid out as DOS text mode lays
// out what is printed, and its wait, which ends on the player's first key or
// press from then on, or at once when no answer can come.
#include "platform/console.h"
#include "platform/framebuf.h"
#include "platform/headless.h"
#include "platform/mw.h"
#include "platform/mw_input.h"
#include "platform/plat.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace {
class FatalScreen : public ::testing::Test {
protected:
    void SetUp() override
    {
        Plat_Shutdown();
        Plat_SelectBackend(PLAT_BACKEND_HEADLESS);
        ASSERT_EQ(Plat_Init(), 0);
        ASSERT_EQ(MW_InitGraphics(0), 0);
        ASSERT_EQ(MW_InitMouse(0x31), 0);
        MW_OpenEventQueue();
    }
    void TearDown() override { Plat_Shutdown(); }

    // Milliseconds the wait took on the virtual clock.
    static uint64_t TimedWait(void (*idle)() = nullptr)
    {
        const uint64_t t0 = Plat_NowMicros();
        Plat_WaitForPlayer(idle);
        return (Plat_NowMicros() - t0) / 1000;
    }
};

TEST_F(FatalScreen, TextRunsInRowsWrapsAtTheEightiethColumnAndScrolls)
{
    Con_Write("before it is shown");
    EXPECT_FALSE(Con_Shown());
    Con_Show();
    Con_Write("\n- ERROR -\nfirst\rF\n");
    EXPECT_EQ(Con_Row(0), "");
    EXPECT_EQ(Con_Row(1), "- ERROR -");
    EXPECT_EQ(Con_Row(2), "First") << "a carriage return goes back to the row's start";
    // 85 characters: 80 on row 3, the last 5 on row 4.
    Con_Write((std::string(80, 'x') + "yyyyy").c_str());
    EXPECT_EQ(Con_Row(3), std::string(80, 'x'));
    EXPECT_EQ(Con_Row(4), "yyyyy");
    // 25 rows in all: of 23 more line ends the first 20 reach row 24, the
    // other 3 scroll the screen up by 3 rows, bringing rows 3 and 4 to the top.
    for (int i = 0; i < 23; ++i) Con_Write("\n");
    EXPECT_EQ(Con_Row(0), std::string(80, 'x'));
    EXPECT_EQ(Con_Row(1), "yyyyy");
    EXPECT_EQ(Con_Row(24), "");
    // Con_Show starts again on a blank screen.
    Con_Show();
    for (int r = 0; r < CON_ROWS; ++r) EXPECT_EQ(Con_Row(r), "") << r;
}

// What the window shows: 8 x 19 cells from y 2, each glyph row of the built-in
// font drawn twice without its blank first row, grey (entry 7, text mode's
// 0xAA) on black, and no pointer over it.
TEST_F(FatalScreen, TheTextScreenIsTheFrameInTextModesColours)
{
    // A solid 8 x 8 pointer in colour 200 over the first cell.
    uint8_t image[12 + 32] = {}, mask[12 + 32] = {};
    const int16_t head[5] = {8, 8, 0, 0, 4};
    for (uint8_t* k : {image, mask}) {
        std::memcpy(k, head, sizeof head);
        k[10] = k[11] = 1;
    }
    for (int r = 0; r < 8; ++r) image[12 + r * 4] = 0xFF;
    ASSERT_EQ(MW_DefineCursor(3, 0, 0, image, mask), 0);
    MW_SelectCursor(3);
    MW_SetCursorColors(200, 201);
    MW_MoveCursor(2, 4);
    std::vector<uint8_t> before(MW_SCREEN_W * MW_SCREEN_H);
    MW_ComposeFrame(before.data());
    ASSERT_EQ(before[size_t(5) * MW_SCREEN_W + 3], 200) << "the pointer is drawn over the picture";
    Con_Show();
    Con_Write("A");
    std::vector<uint8_t> frame(MW_SCREEN_W * MW_SCREEN_H);
    MW_ComposeFrame(frame.data());
    // 'A' in the font: row 1 "..###...", row 2 ".#...#..", row 4 ".#####..".
    // Frame rows 2 + 0..1 take font row 1, 2 + 2..3 row 2, 2 + 6..7 row 4.
    struct Row {
        int y;
        const char* bits;
    };
    const Row rows[] = {{0, "........"}, {1, "........"}, {2, "..###..."}, {3, "..###..."},
                        {4, ".#...#.."}, {5, ".#...#.."}, {8, ".#####.."}, {9, ".#####.."}};
    for (const Row& r : rows)
        for (int x = 0; x < 8; ++x)
            EXPECT_EQ(frame[size_t(r.y) * MW_SCREEN_W + x], r.bits[x] == '#' ? 7 : 0) << "x " << x << " y " << r.y;
    // The next cell and the next row are blank.
    for (int y = 0; y < 40; ++y)
        for (int x = y < 21 ? 8 : 0; x < 16; ++x) EXPECT_EQ(frame[size_t(y) * MW_SCREEN_W + x], 0) << x << "," << y;
    EXPECT_EQ(MW_Palette[7].red, 0xAAAA);
    EXPECT_EQ(MW_Palette[7].blue, 0xAAAA);
    EXPECT_EQ(MW_Palette[0].green, 0);
}

// The wait takes only what comes after it began: the first key or press of
// the script ends it at that command's time; a move does not; the window
// closed ends it; a script that runs out ends it where it ran out, and with
// no script there is nobody to wait for.
TEST_F(FatalScreen, TheWaitEndsOnTheFirstKeyOrPressFromNow)
{
    struct Case {
        const char* script;
        uint64_t ms;
    };
    const Case cases[] = {
        {"wait 300\nkey a\n", 300},
        {"wait 300\nclick 5 5\n", 300},
        {"wait 300\nmove 5 5\nwait 200\nkey Space\n", 500},
        {"wait 300\npress\nwait 50\nrelease\n", 300},
        {"wait 300\nquit\nwait 200\nkey a\n", 300},
        {"wait 300\nmove 9 9\n", 300},
        {"", 0},
    };
    for (const Case& c : cases) {
        SetUp();
        Headless_Key(0x1E61); // typed before the wait: not an answer to it
        ASSERT_EQ(Headless_SetScript(c.script), 0) << c.script;
        EXPECT_EQ(TimedWait(), c.ms) << c.script;
    }
}

// The game's idle work goes on while it waits; and a wait begun inside a
// poll hook (a fatal end in a timer's or a sound's notice) still takes the
// script's input, though the hooks do not run again.
TEST_F(FatalScreen, TheWaitRunsTheIdleWorkAndWorksInsideAPoll)
{
    static int idles;
    idles = 0;
    ASSERT_EQ(Headless_SetScript("wait 1000\nkey a\n"), 0);
    EXPECT_EQ(TimedWait([] { ++idles; }), 1000u);
    EXPECT_GT(idles, 0);

    static uint64_t waited;
    static bool inside;
    waited = 0;
    inside = false;
    auto hook = [] {
        if (inside) return;
        inside = true;
        waited = TimedWait();
    };
    ASSERT_EQ(Headless_SetScript("wait 700\nkey a\n"), 0);
    Plat_AddPollHook(hook);
    Plat_Poll();
    Plat_RemovePollHook(hook);
    EXPECT_TRUE(inside);
    EXPECT_EQ(waited, 700u);
}

// Without a window (a program that never drew) the wait does not begin.
TEST_F(FatalScreen, NoWindowNoWait)
{
    Plat_CloseDisplay();
    ASSERT_EQ(Headless_SetScript("wait 500\nkey a\n"), 0);
    EXPECT_EQ(TimedWait(), 0u);
}
} // namespace
