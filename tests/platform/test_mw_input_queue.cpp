// The kit's event queue and mouse on the headless backend: mask, stop and
// start, peek, post, merging of moves, limits, warping and the BIOS buffer.
#include "platform/bios_kbd.h"
#include "platform/headless.h"
#include "platform/mw_input.h"
#include "platform/plat.h"

#include <gtest/gtest.h>

namespace {
// Each test starts with the platform shut down, then selects the headless backend, brings up the
// mouse and opens the queue. TearDown shuts down again, so no queue, mouse or clock state carries
// over between tests.
class EventQueue : public ::testing::Test {
protected:
    void SetUp() override
    {
        Plat_Shutdown();
        Plat_SelectBackend(PLAT_BACKEND_HEADLESS);
        ASSERT_EQ(Plat_Init(), 0);
        ASSERT_EQ(MW_InitMouse(0x31), 0);
        MW_OpenEventQueue();
    }
    void TearDown() override { Plat_Shutdown(); }

    // Types of every queued event, oldest first.
    std::vector<int> Drain()
    {
        std::vector<int> types;
        TMwEvent e;
        // A wait argument of 0 polls without waiting, and the loop ends at the first call that
        // returns 0.
        while (MW_NextEvent(0, &e))
            types.push_back(e.Type);
        return types;
    }
};

TEST_F(EventQueue, MaskDecidesWhatIsQueuedOnArrival)
{
    struct MaskCase {
        int mask;
        std::vector<int> types;
    };
    // The types are 1 for a move, 2 for a button down, 4 for a button up and 8 for a key down.
    // Mask 10 is 2 | 8, so only the press and the key arrive.
    const MaskCase cases[] = {
        {15, {1, 2, 4, 8}},
        {10, {2, 8}},
        {4, {4}},
        {8, {8}},
        {0, {}},
    };
    for (const MaskCase& c : cases) {
        MW_SetEventMask(c.mask);
        // The x changes with each mask so that every pass is a real move. A move to the mouse's
        // current spot queues nothing.
        Headless_MoveMouse(100 + c.mask, 50);
        Headless_PressButton(MW_BUTTON_LEFT);
        Headless_ReleaseButton(MW_BUTTON_LEFT);
        Headless_Key(0x011B);
        EXPECT_EQ(Drain(), c.types) << "mask " << c.mask;
    }
    // Events queued before a mask change stay queued.
    MW_SetEventMask(15);
    Headless_MoveMouse(5, 5);
    MW_SetEventMask(4);
    EXPECT_EQ(Drain(), std::vector<int>{1});
    MW_SetEventMask(-1);
    // -1 reads back as 15, the four event bits.
    EXPECT_EQ(MW_GetEventMask(), 15);
}

TEST_F(EventQueue, EventsCarryPositionButtonsAndKey)
{
    // A click gives a move to the spot, then a down and an up.
    Headless_Click(200, 300, MW_BUTTON_RIGHT);
    Headless_Key(0x2500);
    TMwEvent e;
    ASSERT_EQ(MW_NextEvent(0, &e), 1);
    EXPECT_EQ(e.Type, MW_EVENT_MOUSE_MOVED);
    EXPECT_EQ(e.X, 200);
    EXPECT_EQ(e.Y, 300);
    ASSERT_EQ(MW_NextEvent(0, &e), 1);
    EXPECT_EQ(e.Type, MW_EVENT_BUTTON_DOWN);
    EXPECT_EQ(e.Buttons, MW_BUTTON_RIGHT);
    ASSERT_EQ(MW_NextEvent(0, &e), 1);
    EXPECT_EQ(e.Type, MW_EVENT_BUTTON_UP);
    EXPECT_EQ(e.Buttons, 0);
    ASSERT_EQ(MW_NextEvent(0, &e), 1);
    EXPECT_EQ(e.Type, MW_EVENT_KEY_DOWN);
    EXPECT_EQ(e.Scan, 0x25);
    // Key 0x2500 splits into scan 0x25 and character 0. The event also carries the mouse position
    // at the time of the key.
    EXPECT_EQ(e.Char, 0);
    EXPECT_EQ(e.X, 200);
    // No event: a null event tells where the mouse is and which buttons are down.
    Headless_PressButton(MW_BUTTON_LEFT);
    MW_SetEventMask(0);
    // Mask 0 blocks the move event, but the position is still updated for the null event below.
    Headless_MoveMouse(210, 310);
    EXPECT_EQ(MW_NextEvent(0, &e), 1); // the press, queued before the mask
    EXPECT_EQ(MW_NextEvent(0, &e), 0);
    EXPECT_EQ(e.Type, 0);
    EXPECT_EQ(e.X, 210);
    EXPECT_EQ(e.Y, 310);
    EXPECT_EQ(e.Buttons, MW_BUTTON_LEFT);
}

TEST_F(EventQueue, StopDropsInputButKeepsTheMouseMoving)
{
    Headless_Key('a');
    MW_StopEventQueue();
    Headless_MoveMouse(10, 20);
    // 'b' is lost for good rather than held back: after the restart, the next event is 'c'.
    Headless_Key('b');
    int x, y;
    MW_ReadMouse(&x, &y, nullptr);
    EXPECT_EQ(x, 10);
    EXPECT_EQ(y, 20);
    // What was queued before the stop can still be taken.
    TMwEvent e;
    ASSERT_EQ(MW_NextEvent(0, &e), 1);
    EXPECT_EQ(e.Char, 'a');
    EXPECT_EQ(MW_NextEvent(0, &e), 0);
    MW_StartEventQueue();
    Headless_Key('c');
    ASSERT_EQ(MW_NextEvent(0, &e), 1);
    EXPECT_EQ(e.Char, 'c');
}

TEST_F(EventQueue, PeekLeavesTheEventAndPostBypassesTheMask)
{
    // Only button-up events pass the mask, yet the posted key-down is queued.
    MW_SetEventMask(MW_EVENT_BUTTON_UP);
    TMwEvent posted{};
    posted.Type = MW_EVENT_KEY_DOWN;
    posted.Scan = 0x1C;
    posted.Char = 0x0D;
    ASSERT_EQ(MW_PostEvent(&posted), 0);
    TMwEvent e;
    ASSERT_EQ(MW_PeekEvent(0, &e), 1);
    EXPECT_EQ(e.Scan, 0x1C);
    // A second peek sees the same event, so peeking never removes it.
    ASSERT_EQ(MW_PeekEvent(0, &e), 1);
    ASSERT_EQ(MW_NextEvent(0, &e), 1);
    EXPECT_EQ(e.Char, 0x0D);
    EXPECT_EQ(MW_PeekEvent(0, &e), 0);
    MW_CloseEventQueue();
    EXPECT_EQ(MW_PostEvent(&posted), -1);
}

TEST_F(EventQueue, MovesMergeAndAFullQueueLosesInput)
{
    // Fifty moves with no buttons merge into one event that holds the last position, 50.
    for (int i = 1; i <= 50; ++i)
        Headless_MoveMouse(i, i);
    Headless_PressButton(MW_BUTTON_LEFT);
    // The button-down between them keeps this move from merging into the earlier one. The next
    // move, at 61, merges into it and carries the held button.
    Headless_MoveMouse(60, 60); // a drag is a move of its own
    Headless_MoveMouse(61, 61);
    TMwEvent e;
    ASSERT_EQ(MW_NextEvent(0, &e), 1);
    EXPECT_EQ(e.Type, MW_EVENT_MOUSE_MOVED);
    EXPECT_EQ(e.X, 50);
    ASSERT_EQ(MW_NextEvent(0, &e), 1);
    EXPECT_EQ(e.Type, MW_EVENT_BUTTON_DOWN);
    ASSERT_EQ(MW_NextEvent(0, &e), 1);
    EXPECT_EQ(e.X, 61);
    EXPECT_EQ(e.Buttons, MW_BUTTON_LEFT);
    EXPECT_EQ(MW_NextEvent(0, &e), 0);

    // Ten keys more than the queue holds. The character is i & 0xFF, so the surviving characters
    // show which keys were kept.
    for (int i = 0; i < MW_EVENT_QUEUE_SIZE + 10; ++i)
        Headless_Key(static_cast<uint16_t>(0x1E00 + (i & 0xFF)));
    int n = 0;
    while (MW_NextEvent(0, &e)) {
        EXPECT_EQ(e.Char, n & 0xFF) << "the oldest keys are kept";
        ++n;
    }
    EXPECT_EQ(n, MW_EVENT_QUEUE_SIZE);
}

TEST_F(EventQueue, LimitsConfineTheMouseAndWarpingMovesIt)
{
    Headless_MoveMouse(600, 400);
    // The limits take effect immediately: the mouse at (600, 400) is pulled to (300, 200).
    MW_SetMouseLimits(100, 50, 300, 200);
    int x, y, b;
    MW_ReadMouse(&x, &y, &b);
    EXPECT_EQ(x, 300);
    EXPECT_EQ(y, 200);
    Headless_MoveMouse(0, 479);
    MW_ReadMouse(&x, &y, nullptr);
    EXPECT_EQ(x, 100);
    EXPECT_EQ(y, 200);
    MW_MoveCursor(20, 20); // outside the limits: clamped
    MW_ReadMouse(&x, &y, nullptr);
    EXPECT_EQ(x, 100);
    EXPECT_EQ(y, 50);
    MW_SetMouseLimits(0, 0, 639, 479);
    // Discards the moves queued by the clamping above, so the checks that follow see only new
    // events.
    Drain();
    MW_MoveCursor(41, 317); // a programmed move queues nothing
    MW_ReadMouse(&x, &y, nullptr);
    EXPECT_EQ(x, 41);
    EXPECT_EQ(y, 317);
    EXPECT_TRUE(Drain().empty());
    // Confinement to the same spot the mouse is already at gives no event.
    Headless_MoveMouse(41, 317);
    EXPECT_TRUE(Drain().empty());
}

TEST_F(EventQueue, AnEmptyPollLetsOneMillisecondPass)
{
    uint64_t t0 = Plat_NowMicros();
    TMwEvent e;
    // Each empty non-waiting poll advances the virtual clock by exactly one yield step.
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(MW_NextEvent(0, &e), 0);
    EXPECT_EQ(Plat_NowMicros() - t0, 5 * PLAT_YIELD_STEP_US);
    Headless_Key('x');
    t0 = Plat_NowMicros();
    EXPECT_EQ(MW_NextEvent(0, &e), 1);
    EXPECT_EQ(Plat_NowMicros(), t0) << "taking an event costs no time";
}

TEST_F(EventQueue, WaitingFetchGivesUpOnQuit)
{
    // The script waits 30 ms, 30000 µs on the clock, and then asks to quit.
    Headless_SetScript("wait 30\nquit\n");
    TMwEvent e;
    uint64_t t0 = Plat_NowMicros();
    // A wait argument of 1 blocks until an event arrives. A quit request ends the wait with 0
    // instead.
    EXPECT_EQ(MW_NextEvent(1, &e), 0);
    EXPECT_TRUE(Plat_QuitRequested());
    EXPECT_GE(Plat_NowMicros() - t0, 30000u);
}

TEST_F(EventQueue, KeysGoToTheBiosBufferWhileTheQueueIsClosed)
{
    MW_CloseEventQueue();
    Headless_Key(0x1C0D);
    Headless_KeyByName("F10");
    TMwEvent e;
    EXPECT_EQ(MW_NextEvent(0, &e), 0);
    // With the queue closed, the key went to the BIOS buffer and not into an event. A peek reads
    // the oldest key without removing it.
    EXPECT_EQ(BIOS_KeyReady(), 1);
    EXPECT_EQ(BIOS_PeekKey(), 0x1C0D);
    EXPECT_EQ(BIOS_ReadKey(), 0x1C0D);
    EXPECT_EQ(BIOS_ReadKey(), 0x4400);
    EXPECT_EQ(BIOS_KeyReady(), 0);
    // The buffer holds 15 keys; more are lost.
    for (int i = 0; i < 20; ++i)
        EXPECT_EQ(BIOS_StoreKey(static_cast<uint16_t>(0x0231 + i)), i < BIOS_KEY_BUFFER_SIZE ? 0 : 1);
    for (int i = 0; i < BIOS_KEY_BUFFER_SIZE; ++i)
        EXPECT_EQ(BIOS_ReadKey(), 0x0231 + i);
    EXPECT_EQ(BIOS_KeyReady(), 0);
    BIOS_StoreKey(1);
    BIOS_FlushKeys();
    EXPECT_EQ(BIOS_KeyReady(), 0);
}

TEST_F(EventQueue, ReadKeyWaitsOnTheVirtualClockForAScriptedKey)
{
    MW_CloseEventQueue();
    ASSERT_EQ(Headless_SetScript("wait 250\nkey Alt+K\n"), 0);
    uint64_t t0 = Plat_NowMicros();
    // The read blocks while the virtual clock runs through the script's wait. It then returns the
    // scripted key after exactly 250000 µs.
    EXPECT_EQ(BIOS_ReadKey(), 0x2500);
    EXPECT_EQ(Plat_NowMicros() - t0, 250000u);
}

TEST_F(EventQueue, MouseProbeAnswersOnlyWithAMouse)
{
    EXPECT_EQ(MW_QueryMouse(0x31), 0);
    Headless_SetMousePresent(false);
    // Without a mouse, every probe code tried here fails, and so does init.
    for (int code : {0x31, 0x41, 0x01, 0x11, 0x21})
        EXPECT_EQ(MW_QueryMouse(code), -1);
    EXPECT_EQ(MW_InitMouse(0x31), -1);
}
} // namespace
