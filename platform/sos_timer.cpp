// The sound kit's timer service: periodic callbacks derived from
// Plat_NowMicros and run by the platform poll on the main thread, so game
// code never runs on another thread and headless runs step exactly.
#include "platform/plat.h"
#include "platform/plat_backend.h"
#include "platform/sos.h"

namespace {

struct TimerEvent {
    bool used;
    int32_t rate;
    TSosTimerCallback callback;
    uint64_t originUs; // when it was registered
    uint64_t fired;    // events run so far; event k is due at origin + k/rate s
};

using u128 = unsigned __int128;
constexpr uint64_t US = 1000000;

bool g_timerInit = false;
bool g_servicing = false;
TimerEvent g_events[SOS_MAX_TIMER_EVENTS];

// Due time of the event's next firing as the fraction num / rate microseconds.
u128 DueNum(const TimerEvent& e) { return (u128)e.originUs * (u128)e.rate + (u128)(e.fired + 1) * US; }

bool IsDue(const TimerEvent& e, uint64_t now)
{
    return (u128)now * (u128)e.rate >= DueNum(e);
}

// Events that a stall left further behind than the catch-up bound are
// dropped: only the last stretch is run late.
void BoundCatchUp(TimerEvent& e, uint64_t now)
{
    if (now < SOS_TIMER_MAX_CATCHUP_US)
        return;
    uint64_t floorUs = now - SOS_TIMER_MAX_CATCHUP_US;
    if (floorUs <= e.originUs)
        return;
    // First k whose due time is not before floorUs.
    u128 span = (u128)(floorUs - e.originUs) * (u128)e.rate;
    uint64_t kmin = (uint64_t)((span + US - 1) / US);
    if (kmin > 0 && e.fired + 1 < kmin)
        e.fired = kmin - 1;
}

void TimerPoll() { SOS_TimerService(); }

static_assert(PLAT_REST_SLICE_US < SOS_TIMER_MAX_CATCHUP_US, "a rest's stretch must not drop timer events");

} // namespace

int32_t SOS_TimerInit(int32_t, int32_t)
{
    if (!g_timerInit) {
        g_timerInit = true;
        // Events are order-free counters, so a rest may run a stretch of
        // them in one poll.
        Plat_AddTimeHook(TimerPoll, nullptr);
    }
    return SOS_NO_ERROR;
}

int32_t SOS_TimerShutdown(int32_t)
{
    if (!g_timerInit)
        return SOS_ERR_NOT_INITIALIZED;
    for (TimerEvent& e : g_events)
        e = TimerEvent{};
    Plat_RemovePollHook(TimerPoll);
    g_timerInit = false;
    return SOS_NO_ERROR;
}

int32_t SOS_TimerRegisterEvent(int32_t rate, TSosTimerCallback callback, HSOS* handle)
{
    if (!g_timerInit)
        return SOS_ERR_NOT_INITIALIZED;
    if (!callback || !handle)
        return SOS_ERR_INVALID_POINTER;
    if (rate < 0)
        return SOS_ERR_INVALID_RATE;
    for (int i = 0; i < SOS_MAX_TIMER_EVENTS; ++i) {
        TimerEvent& e = g_events[i];
        if (e.used)
            continue;
        e = TimerEvent{true, rate, callback, Plat_NowMicros(), 0};
        *handle = i;
        return SOS_NO_ERROR;
    }
    return SOS_ERR_NO_FREE_HANDLE;
}

int32_t SOS_TimerRemoveEvent(HSOS handle)
{
    if (!g_timerInit)
        return SOS_ERR_NOT_INITIALIZED;
    if (handle < 0 || handle >= SOS_MAX_TIMER_EVENTS || !g_events[handle].used)
        return SOS_ERR_INVALID_HANDLE;
    g_events[handle] = TimerEvent{};
    return SOS_NO_ERROR;
}

int32_t SOS_TimerEventDue(HSOS handle, uint64_t n, uint64_t* us)
{
    if (!g_timerInit)
        return SOS_ERR_NOT_INITIALIZED;
    if (handle < 0 || handle >= SOS_MAX_TIMER_EVENTS || !g_events[handle].used)
        return SOS_ERR_INVALID_HANDLE;
    if (!us)
        return SOS_ERR_INVALID_POINTER;
    const TimerEvent& e = g_events[handle];
    if (e.rate <= 0)
        return SOS_ERR_INVALID_RATE;
    // Event k is due when now x rate >= origin x rate + k x 1 s.
    const u128 k = (u128)e.fired + (n == 0 ? 1 : n);
    *us = e.originUs + (uint64_t)((k * US + (u128)e.rate - 1) / (u128)e.rate);
    return SOS_NO_ERROR;
}

void SOS_TimerService()
{
    if (!g_timerInit || g_servicing)
        return;
    g_servicing = true;
    uint64_t now = Plat_NowMicros();
    for (TimerEvent& e : g_events)
        if (e.used && e.rate > 0)
            BoundCatchUp(e, now);
    // Earliest due event first (ties: lower handle); callbacks may add or
    // remove events, or end the service, so look again after each.
    while (g_timerInit) {
        int best = -1;
        for (int i = 0; i < SOS_MAX_TIMER_EVENTS; ++i) {
            const TimerEvent& e = g_events[i];
            if (!e.used || e.rate <= 0 || !IsDue(e, now))
                continue;
            if (best < 0 || DueNum(e) * (u128)g_events[best].rate < DueNum(g_events[best]) * (u128)e.rate)
                best = i;
        }
        if (best < 0)
            break;
        g_events[best].fired++;
        g_events[best].callback();
    }
    g_servicing = false;
}
