// A rest on the headless backend: virtual time jumps to where a wait that
// yields step by step would have stopped, with every timer event run, and
// only when nothing but time and input can change the course of things.
#include "platform/headless.h"
#include "platform/mw_input.h"
#include "platform/plat.h"

#include "test_sos_fixture.h"

#include <cstdint>

namespace {

using PlatRest = SosTest; // headless, the timer service, one driver loaded

uint32_t g_ticks;
void Tick() { g_ticks += 8; }
void Watch() {}

// A 120 Hz counter like the game's clock, registered now.
HSOS StartTicker()
{
    g_ticks = 0;
    EXPECT_EQ(SOS_TimerInit(SOS_TIMER_BIOS_RATE, 0), SOS_NO_ERROR);
    HSOS h = -1;
    EXPECT_EQ(SOS_TimerRegisterEvent(120, Tick, &h), SOS_NO_ERROR);
    return h;
}

TEST_F(PlatRest, TimerEventDueTimesByHand)
{
    const uint64_t origin = Plat_NowMicros();
    HSOS h = StartTicker();
    struct Case {
        uint64_t n, due; // n-th next run, microseconds after the origin
    };
    // Event k of 120 Hz is due at ceil(k x 1000000 / 120) us.
    const Case before[] = {{0, 8334}, {1, 8334}, {2, 16667}, {3, 25000}, {120, 1000000}};
    for (const Case& c : before) {
        uint64_t us = 0;
        ASSERT_EQ(SOS_TimerEventDue(h, c.n, &us), SOS_NO_ERROR);
        EXPECT_EQ(us - origin, c.due) << c.n;
    }
    Plat_AdvanceMicros(10000); // event 1 runs
    EXPECT_EQ(g_ticks, 8u);
    uint64_t us = 0;
    ASSERT_EQ(SOS_TimerEventDue(h, 1, &us), SOS_NO_ERROR);
    EXPECT_EQ(us - origin, 16667u);
    EXPECT_EQ(SOS_TimerEventDue(h + 1, 1, &us), SOS_ERR_INVALID_HANDLE);
    EXPECT_EQ(SOS_TimerEventDue(h, 1, nullptr), SOS_ERR_INVALID_POINTER);
}

TEST_F(PlatRest, EndsOnTheStepWhereAYieldingWaitEnds)
{
    const uint64_t origin = Plat_NowMicros();
    StartTicker();
    struct Case {
        uint64_t ahead;   // the rest's time, microseconds from now
        uint64_t lead;    // how much earlier it ends
        uint64_t landsOn; // where yields of 1 ms from now would pass it, less the lead
    };
    const Case cases[] = {{1, 0, 1000},    {999, 0, 1000},         {1000, 0, 1000},       {1001, 0, 2000},
                          {2500, 0, 3000}, {2500, 1000, 2000},     {1001, 1000, 1000},    {5000000, 0, 5000000},
                          {5000000, 1000, 4999000}};
    for (const Case& c : cases) {
        const uint64_t t0 = Plat_NowMicros();
        ASSERT_TRUE(Plat_Rest(t0 + c.ahead, c.lead)) << c.ahead;
        EXPECT_EQ(Plat_NowMicros() - t0, c.landsOn) << c.ahead;
        // Every event due by now has run, also over a stretch longer than
        // the timer service's catch-up bound: event k at k/120 s.
        EXPECT_EQ(g_ticks, 8 * ((Plat_NowMicros() - origin) * 120 / 1000000)) << c.ahead;
    }
    EXPECT_FALSE(Plat_Rest(Plat_NowMicros())) << "the time has come";
    const uint64_t t1 = Plat_NowMicros();
    EXPECT_FALSE(Plat_Rest(t1 + 1000, 1000)) << "nothing left after the lead";
    EXPECT_EQ(Plat_NowMicros(), t1);
}

TEST_F(PlatRest, StopsForTheScriptsNextInput)
{
    ASSERT_EQ(MW_InitMouse(0x31), 0);
    MW_OpenEventQueue();
    ASSERT_EQ(Headless_SetScript("wait 40\nkey a\nwait 10\nkey b\n"), 0);
    const uint64_t t0 = Plat_NowMicros();
    ASSERT_TRUE(Plat_Rest(t0 + 1000000));
    EXPECT_EQ(Plat_NowMicros() - t0, 40000u);
    TMwEvent ev;
    ASSERT_TRUE(MW_PeekEvent(0, &ev));
    EXPECT_EQ(ev.Char, 'a');
    ASSERT_TRUE(Plat_Rest(t0 + 1000000));
    EXPECT_EQ(Plat_NowMicros() - t0, 50000u);
    // With the script run out, only the time ends a rest; with no time
    // either, a rest would never end.
    ASSERT_TRUE(Plat_Rest(t0 + 80000));
    EXPECT_EQ(Plat_NowMicros() - t0, 80000u);
    EXPECT_FALSE(Plat_Rest(UINT64_MAX));
    MW_CloseEventQueue();
}

TEST_F(PlatRest, RefusedWhileAHookWatchesOrASoundPlays)
{
    StartTicker();
    const uint64_t t0 = Plat_NowMicros();
    Plat_AddPollHook(Watch);
    EXPECT_FALSE(Plat_Rest(t0 + 50000));
    Plat_RemovePollHook(Watch);
    EXPECT_EQ(Plat_NowMicros(), t0);

    SosSample s = SosSample::Pcm16(Ramp(2205)); // 0.1 s
    HSOS h = SOS_StartSample(drv, &s.rec);
    ASSERT_GE(h, 0);
    EXPECT_FALSE(Plat_Rest(t0 + 50000));
    EXPECT_EQ(Plat_NowMicros(), t0);
    // Yielding, the sample plays out and its end comes in a poll; only then
    // is the mix silence and a rest allowed.
    int yields = 0;
    while (!Plat_Rest(Plat_NowMicros() + 50000) && yields < 1000) {
        Plat_Yield();
        ++yields;
    }
    EXPECT_LT(yields, 1000);
    EXPECT_EQ(SOS_SampleDone(drv, h), 1);
    EXPECT_GE(Plat_NowMicros() - t0, 100000u + 50000u);
}

} // namespace
