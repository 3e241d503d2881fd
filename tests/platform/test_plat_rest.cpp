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
    // The key waits in the queue: the program takes it before it rests again.
    EXPECT_FALSE(Plat_Rest(t0 + 1000000));
    EXPECT_EQ(Plat_NowMicros() - t0, 40000u);
    TMwEvent ev;
    ASSERT_TRUE(MW_NextEvent(0, &ev));
    EXPECT_EQ(ev.Char, 'a');
    ASSERT_TRUE(Plat_Rest(t0 + 1000000));
    EXPECT_EQ(Plat_NowMicros() - t0, 50000u);
    ASSERT_TRUE(MW_NextEvent(0, &ev));
    EXPECT_EQ(ev.Char, 'b');
    // With the script run out, only the time ends a rest; with no time
    // either, a rest would never end.
    ASSERT_TRUE(Plat_Rest(t0 + 80000));
    EXPECT_EQ(Plat_NowMicros() - t0, 80000u);
    EXPECT_FALSE(Plat_Rest(UINT64_MAX));
    MW_CloseEventQueue();
}

TEST_F(PlatRest, RefusedWhileAHookWatches)
{
    StartTicker();
    const uint64_t t0 = Plat_NowMicros();
    Plat_AddPollHook(Watch);
    EXPECT_FALSE(Plat_Rest(t0 + 50000));
    Plat_RemovePollHook(Watch);
    EXPECT_EQ(Plat_NowMicros(), t0);
    EXPECT_TRUE(Plat_Rest(t0 + 50000));
    EXPECT_EQ(Plat_NowMicros(), t0 + 50000);
}

uint64_t g_endAt;
int g_ends;
void NoteEnd(HSOS, uint32_t, HSOS)
{
    g_endAt = Plat_NowMicros();
    ++g_ends;
}

// While a sound plays, a rest ends at the very step at which a wait that
// yields millisecond by millisecond takes the sample's end: the step whose
// poll runs its end callback (the kit reads SOS_MIX_LOOKAHEAD = 4096 frames
// ahead of what is heard, so the record runs out 4096 frames before its last
// one is heard), and then the step at which its last frame is heard (it is
// done). The mix runs at 22050 frames a second from the driver's start.
TEST_F(PlatRest, WhileASoundPlaysEndsWhereTheSampleEndsAndWhereItIsDone)
{
    struct Case {
        uint32_t frames, rate; // the record's frames and rate (frames a second)
        int32_t repeats;       // whole repeats after the first pass
        uint64_t endMs, doneMs;
    };
    const Case cases[] = {
        // 11025 frames heard one for one: the frame after the last is read
        // when 11025 - 4096 + 1 = 6930 are heard (314.3 ms); done at 500 ms.
        {11025, 22050, 0, 315, 500},
        // At 11025 Hz output j needs source frame ceil(j / 2): frame 3000
        // (past the end) at output 5999, read once 5999 + 1 - 4096 = 1904
        // frames are heard (86.3 ms); 5999 outputs heard at 272.05 ms.
        {3000, 11025, 0, 87, 273},
        // At 44100 Hz output j needs frame 2j: frame 30000 at output 15000,
        // read at 15000 + 1 - 4096 = 10905 heard (494.6 ms); 15000 outputs
        // heard at 680.3 ms.
        {30000, 44100, 0, 495, 681},
        // 2205 frames played three times: 6615 frames, read past at 6615 -
        // 4096 + 1 = 2520 heard (114.3 ms); done at 300 ms.
        {2205, 22050, 2, 115, 300},
        // A frame either side of a step: read past at 4536 - 4096 + 1 = 441
        // heard, 20.000 ms (done at 205.7 ms); at 442, 20.045 ms.
        {4536, 22050, 0, 20, 206},
        {4537, 22050, 0, 21, 206},
        // At 11025 Hz: frame 2490 at output 4979, read at 4979 + 1 - 4096 =
        // 884 heard, 40.09 ms (882 would be 40.000 ms); 4979 outputs heard
        // at 225.8 ms.
        {2490, 11025, 0, 41, 226},
    };
    for (const bool resting : {true, false}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::to_string(c.frames) + " frames at " + std::to_string(c.rate) +
                         (resting ? ", resting" : ", yielding"));
            // A fresh start of the driver: its mix starts now.
            ASSERT_EQ(SOS_DigitalDriverShutdown(drv, 1, 1), SOS_NO_ERROR);
            ASSERT_EQ(SOS_DigitalDriverInit(SOS_DETECTED_DRIVER_ID, &hw, &init, &drv), SOS_NO_ERROR);
            SosSample s = SosSample::Pcm16(Ramp(c.frames));
            s.rec.rate = c.rate;
            s.rec.callback = NoteEnd;
            if (c.repeats) {
                s.rec.flags |= SOS_SF_REPEAT;
                s.rec.repeat = c.repeats;
            }
            g_ends = 0;
            const uint64_t t0 = Plat_NowMicros();
            const HSOS h = SOS_StartSample(drv, &s.rec);
            ASSERT_GE(h, 0);
            auto restOrYield = [&] {
                if (resting) {
                    ASSERT_TRUE(Plat_Rest(t0 + 2000000));
                } else {
                    const int ends = g_ends;
                    const int32_t done = SOS_SampleDone(drv, h);
                    while (g_ends == ends && SOS_SampleDone(drv, h) == done && Plat_NowMicros() < t0 + 2000000)
                        Plat_Yield();
                }
            };
            restOrYield();
            EXPECT_EQ(g_ends, 1);
            EXPECT_EQ(g_endAt - t0, c.endMs * 1000);
            EXPECT_EQ(Plat_NowMicros() - t0, c.endMs * 1000);
            EXPECT_EQ(SOS_SampleDone(drv, h), 0);
            restOrYield();
            EXPECT_EQ(Plat_NowMicros() - t0, c.doneMs * 1000);
            EXPECT_EQ(SOS_SampleDone(drv, h), 1);
        }
    }
}

// A record shorter than the read-ahead runs out as it starts: its callback
// waits for the next poll, and no rest passes over it.
TEST_F(PlatRest, RefusedWhileAnEndCallbackWaits)
{
    SosSample s = SosSample::Pcm16(Ramp(2205)); // 0.1 s
    s.rec.callback = NoteEnd;
    g_ends = 0;
    const uint64_t t0 = Plat_NowMicros();
    const HSOS h = SOS_StartSample(drv, &s.rec);
    ASSERT_GE(h, 0);
    EXPECT_FALSE(Plat_Rest(t0 + 50000));
    EXPECT_EQ(Plat_NowMicros(), t0);
    EXPECT_EQ(g_ends, 0);
    Plat_Poll();
    EXPECT_EQ(g_ends, 1);
    ASSERT_TRUE(Plat_Rest(t0 + 500000));
    EXPECT_EQ(Plat_NowMicros() - t0, 100000u) << "done when its 2205 frames are heard";
    EXPECT_EQ(SOS_SampleDone(drv, h), 1);
}

} // namespace
