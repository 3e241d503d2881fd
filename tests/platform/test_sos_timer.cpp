// The timer service under stepped virtual time.
#include <string>

#include "test_sos_fixture.h"

namespace {

class SosTimer : public ::testing::Test {
protected:
    void SetUp() override
    {
        Plat_SelectBackend(PLAT_BACKEND_HEADLESS);
        ASSERT_EQ(Plat_Init(), 0);
        ASSERT_EQ(SOS_TimerInit(SOS_TIMER_BIOS_RATE, 0), SOS_NO_ERROR);
    }
    void TearDown() override { SOS_TimerShutdown(0); }
};

std::vector<uint64_t> g_times;
std::string g_order;
uint64_t g_origin;

void RecordTime() { g_times.push_back(Plat_NowMicros() - g_origin); }

TEST_F(SosTimer, EventKFiresAtTheFirstPollAtOrAfterKOverRate)
{
    g_times.clear();
    g_origin = Plat_NowMicros();
    HSOS h = -1;
    ASSERT_EQ(SOS_TimerRegisterEvent(120, RecordTime, &h), SOS_NO_ERROR);
    Plat_AdvanceMicros(1000000);
    ASSERT_EQ(g_times.size(), 120u);
    for (uint64_t k = 1; k <= 120; ++k) {
        // Due at k/120 s; virtual time moves in 1 ms polls.
        uint64_t dueMs = (k * 1000 + 119) / 120;
        EXPECT_EQ(g_times[k - 1], dueMs * 1000) << k;
    }
}

TEST_F(SosTimer, SosClockStyleTickerKeepsPaceWithTime)
{
    static uint32_t ticks;
    ticks = 0;
    HSOS h = -1;
    ASSERT_EQ(SOS_TimerRegisterEvent(120, [] { ticks += 8; }, &h), SOS_NO_ERROR);
    // A busy wait on the counter finishes: each yield lets time pass.
    while (ticks < 960)
        Plat_Yield();
    EXPECT_EQ(ticks, 960u);
    Plat_AdvanceMicros(9000000);
    EXPECT_EQ(ticks, 960u * 10);
    EXPECT_EQ(SOS_TimerRemoveEvent(h), SOS_NO_ERROR);
    Plat_AdvanceMicros(100000);
    EXPECT_EQ(ticks, 960u * 10);
}

TEST_F(SosTimer, EventsDueInOnePollRunInTimeOrder)
{
    g_order.clear();
    HSOS a = -1, b = -1;
    // Within each 1 ms poll: b at 1/3 and 2/3 ms, a at 1/2 ms, both at 1 ms
    // (the tie goes to the lower handle).
    ASSERT_EQ(SOS_TimerRegisterEvent(2000, [] { g_order += 'a'; }, &a), SOS_NO_ERROR);
    ASSERT_EQ(SOS_TimerRegisterEvent(3000, [] { g_order += 'b'; }, &b), SOS_NO_ERROR);
    ASSERT_LT(a, b);
    Plat_AdvanceMicros(2000);
    EXPECT_EQ(g_order, "babab" "babab");
}

HSOS g_self;
int g_selfCalls, g_addedCalls;

TEST_F(SosTimer, CallbacksMayRemoveThemselvesAndAddEvents)
{
    g_selfCalls = g_addedCalls = 0;
    ASSERT_EQ(SOS_TimerRegisterEvent(
                  100,
                  [] {
                      if (++g_selfCalls == 3) {
                          SOS_TimerRemoveEvent(g_self);
                          HSOS h;
                          SOS_TimerRegisterEvent(1000, [] { g_addedCalls++; }, &h);
                      }
                  },
                  &g_self),
              SOS_NO_ERROR);
    Plat_AdvanceMicros(30000); // the third event at 30 ms
    EXPECT_EQ(g_selfCalls, 3);
    EXPECT_EQ(g_addedCalls, 0); // the new event starts counting now
    Plat_AdvanceMicros(100000);
    EXPECT_EQ(g_selfCalls, 3);
    EXPECT_EQ(g_addedCalls, 100);
}

int g_stallAt, g_calls;
std::vector<int> g_perPoll;

TEST_F(SosTimer, CatchUpAfterAStallIsBounded)
{
    g_calls = 0;
    g_stallAt = 5;
    HSOS h = -1;
    // At its 5th event the callback stalls for 5 s: no poll runs meanwhile.
    ASSERT_EQ(SOS_TimerRegisterEvent(
                  100,
                  [] {
                      if (++g_calls == g_stallAt)
                          Plat_AdvanceMicros(5000000);
                  },
                  &h),
              SOS_NO_ERROR);
    Plat_AdvanceMicros(50000);
    ASSERT_EQ(g_calls, 5);
    // The next poll, 5.001 s after the 5th event, runs only the events of the
    // last second: 406..505, 100 of the 500 missed.
    Plat_AdvanceMicros(1000);
    EXPECT_EQ(g_calls, 5 + 100);
    // Then on schedule again: event 506 is due at 5.06 s.
    Plat_AdvanceMicros(8000);
    EXPECT_EQ(g_calls, 105);
    Plat_AdvanceMicros(1000);
    EXPECT_EQ(g_calls, 106);
}

TEST_F(SosTimer, RatesAndHandlesAreChecked)
{
    static int never;
    never = 0;
    HSOS h = -1;
    ASSERT_EQ(SOS_TimerRegisterEvent(0, [] { never++; }, &h), SOS_NO_ERROR);
    Plat_AdvanceMicros(100000);
    EXPECT_EQ(never, 0);
    EXPECT_EQ(SOS_TimerRegisterEvent(-1, [] {}, &h), SOS_ERR_INVALID_RATE);
    EXPECT_EQ(SOS_TimerRegisterEvent(10, nullptr, &h), SOS_ERR_INVALID_POINTER);
    for (int i = 1; i < SOS_MAX_TIMER_EVENTS; ++i)
        ASSERT_EQ(SOS_TimerRegisterEvent(10, [] {}, &h), SOS_NO_ERROR);
    EXPECT_EQ(SOS_TimerRegisterEvent(10, [] {}, &h), SOS_ERR_NO_FREE_HANDLE);
    EXPECT_EQ(SOS_TimerRemoveEvent(SOS_MAX_TIMER_EVENTS), SOS_ERR_INVALID_HANDLE);
    EXPECT_EQ(SOS_TimerRemoveEvent(3), SOS_NO_ERROR);
    EXPECT_EQ(SOS_TimerRemoveEvent(3), SOS_ERR_INVALID_HANDLE);

    // Shut down, the service forgets its events and refuses new ones.
    EXPECT_EQ(SOS_TimerShutdown(0), SOS_NO_ERROR);
    EXPECT_EQ(SOS_TimerRegisterEvent(10, [] {}, &h), SOS_ERR_NOT_INITIALIZED);
    EXPECT_EQ(SOS_TimerShutdown(0), SOS_ERR_NOT_INITIALIZED);
    ASSERT_EQ(SOS_TimerInit(SOS_TIMER_BIOS_RATE, 0), SOS_NO_ERROR);
    ASSERT_EQ(SOS_TimerRegisterEvent(10, [] {}, &h), SOS_NO_ERROR);
    EXPECT_EQ(h, 0);
}

} // namespace
