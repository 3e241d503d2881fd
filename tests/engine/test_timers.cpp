// The game timers and the timed waits, on the headless clock.
#include "gui_fixture.h"

namespace {

class Timers : public GuiTest {};

TEST_F(Timers, SlotsOutsideTheTableAreIgnored)
{
    uint32_t before[TIMER_SLOT_COUNT];
    std::memcpy(before, TIMER_Slots, sizeof before);
    SetTimer(25, 1.0f);
    SetTimer(-1, 1.0f);
    EXPECT_EQ(std::memcmp(before, TIMER_Slots, sizeof before), 0);
}

TEST_F(Timers, DeadlinesAcrossTheClock)
{
    struct Case {
        uint32_t clock;
        float seconds;
        uint32_t advance;
        int expired;
        float left;
    };
    const Case cases[] = {
        {1000, 1.0f, 0, 0, 1.0f},
        {1000, 1.0f, 999, 0, 0.001f},
        {1000, 1.0f, 1000, 1, 0.0f},
        {1000, 0.0005f, 0, 1, 0.0f},        // truncated to 0 ticks
        {1000, 2.0f, 5000, 1, 0.0f},        // long passed: no time left, not 4294967
        {0xFFFFFF00u, 1.0f, 0, 0, 1.0f},    // the deadline lies past the wrap
        {0xFFFFFF00u, 1.0f, 500, 0, 0.5f},
        {0xFFFFFF00u, 1.0f, 1000, 1, 0.0f},
    };
    for (const Case& c : cases) {
        SOSClock = c.clock;
        SetTimer(4, c.seconds);
        SOSClock += c.advance;
        EXPECT_EQ(TimerExpired(4), c.expired) << c.clock << " + " << c.advance;
        EXPECT_NEAR(TimerSecondsLeft(4), c.left, 1e-6) << c.clock << " + " << c.advance;
    }
    // A slot never set expires as soon as the clock is above 0.
    TIMER_Slots[9] = 0;
    SOSClock = 1;
    EXPECT_EQ(TimerExpired(9), 1);
}

TEST_F(Timers, WaitSecondsRunsOutOrIsCut)
{
    struct Case {
        uint8_t allowSkip;
        const char* input;
        int result;
        uint32_t minTicks, maxTicks;
        int clicks = 0; // the click sound: only when a press ended the wait
    };
    const Case cases[] = {
        {1, "", 0, 1990, 2030},
        {1, "wait 500\nkey a", 1, 470, 520},
        {1, "wait 500\nclick 10 10", 1, 470, 520, 1},
        {0, "wait 500\nkey a\nwait 10\nkey p", 0, 1990, 2030}, // nothing cuts it short
        // 'p' asks for the capture dialog and the wait goes on; another key cuts it
        {1, "wait 500\nkey p", 0, 1990, 2030},
        {1, "wait 500\nkey p\nwait 100\nkey a", 1, 570, 620},
    };
    static int captures, clicks;
    GUI_CaptureHook = [] { ++captures; };
    auto savedClick = GUI_ClickHook;
    GUI_ClickHook = [] { ++clicks; };
    for (const Case& c : cases) {
        captures = 0;
        clicks = 0;
        FLC_AllowSkip = c.allowSkip;
        Script(c.input);
        uint32_t start = SOSClock;
        EXPECT_EQ(WaitSeconds(2.0f), c.result) << c.input;
        uint32_t took = SOSClock - start;
        EXPECT_GE(took, c.minTicks) << c.input;
        EXPECT_LE(took, c.maxTicks) << c.input;
        EXPECT_EQ(captures, c.allowSkip && std::string(c.input).find("key p") != std::string::npos ? 1 : 0) << c.input;
        EXPECT_EQ(GUI_FlicStepping, 1);
        EXPECT_EQ(MW_GetEventMask(), MW_EVENT_ALL);
        EXPECT_EQ(clicks, c.clicks) << c.input;
        TMwEvent ev;
        while (MW_NextEvent(0, &ev)) {
        }
    }
    GUI_ClickHook = savedClick;
}

TEST_F(Timers, WaitSecondsOrEscTellsEscFromOtherEnds)
{
    struct Case {
        const char* input;
        int result;
    };
    const Case cases[] = {
        {"wait 100\nkey Esc", 27},
        {"wait 100\nclick 5 5", 0},
        {"wait 100\nkey Enter", 0},
        {"", 0},
    };
    for (const Case& c : cases) {
        Script(c.input);
        uint32_t start = SOSClock;
        EXPECT_EQ(WaitSecondsOrEsc(0.5f), c.result) << c.input;
        EXPECT_LE(SOSClock - start, 520u);
    }
    FLC_AllowSkip = 0; // not consulted
    Script("wait 100\nkey Esc");
    EXPECT_EQ(WaitSecondsOrEsc(5.0f), 27);
}

void Watching() {}

// With nothing to serve, a timed wait rests instead of polling every step:
// from the same phase of the clock it ends on the same step and clock tick
// as the same wait kept polling by a watching poll hook, in a few polls.
TEST_F(Timers, QuietWaitsRestAndEndWhereAPolledWaitEnds)
{
    struct TEnd {
        uint64_t us = 0;
        uint32_t ticks = 0;
        uint32_t presents = 0;
        int result = -1;
    };
    struct Case {
        const char* name;
        int (*wait)();
    };
    const Case cases[] = {
        {"WaitSeconds", [] { return WaitSeconds(2.0f); }},
        {"WaitSecondsOrEsc", [] { return WaitSecondsOrEsc(1.5f); }},
        {"WaitTicks", [] { return int(WaitTicks(777, nullptr) != 0); }},
    };
    auto run = [](const Case& c, bool watched) {
        Script("");
        // The clock's 120 Hz pattern on whole milliseconds repeats every 25 ms.
        while (Plat_NowMicros() % 25000 != 0) Headless_StepMillis(1);
        if (watched) Plat_AddPollHook(Watching);
        TEnd e;
        const uint64_t t0 = Plat_NowMicros();
        const uint32_t c0 = SOSClock;
        const uint32_t p0 = Headless_PresentCount();
        e.result = c.wait();
        e.us = Plat_NowMicros() - t0;
        e.ticks = SOSClock - c0;
        e.presents = Headless_PresentCount() - p0;
        if (watched) Plat_RemovePollHook(Watching);
        return e;
    };
    for (const Case& c : cases) {
        const TEnd polled = run(c, true);
        const TEnd rested = run(c, false);
        EXPECT_EQ(rested.us, polled.us) << c.name;
        EXPECT_EQ(rested.ticks, polled.ticks) << c.name;
        EXPECT_EQ(rested.result, polled.result) << c.name;
        EXPECT_GT(polled.presents, 700u) << c.name;
        EXPECT_LT(rested.presents, 20u) << c.name;
    }
}

} // namespace
