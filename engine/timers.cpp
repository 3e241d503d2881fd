// Game timers on the sound clock and the waits that keep the media running.
#include "engine/timers.h"

#include <cmath>

#include "engine/READFLC.h"
#include "engine/READFLC2.h"
#include "engine/VEXILGUI.h"
#include "engine/sosui.h"
#include "engine/stream.h"
#include "platform/plat.h"

uint32_t TIMER_Slots[TIMER_SLOT_COUNT] = {};
uint8_t FLC_AllowSkip = 1;

// Deadlines are compared by the signed distance from the clock, so they keep
// working when SOSClock wraps after about 52 days.
static inline int32_t TicksUntil(uint32_t deadline)
{
    return static_cast<int32_t>(deadline - SOSClock);
}

void SetTimer(int16_t slot, float seconds)
{
    if (slot < 0 || slot >= TIMER_SLOT_COUNT) return;
    double ticks = std::trunc(static_cast<double>(seconds) * 1000.0);
    TIMER_Slots[slot] = SOSClock + static_cast<uint32_t>(static_cast<int64_t>(ticks));
}

int TimerExpired(int16_t slot)
{
    if (slot < 0 || slot >= TIMER_SLOT_COUNT) return 1;
    return TicksUntil(TIMER_Slots[slot]) <= 0 ? 1 : 0;
}

float TimerSecondsLeft(int16_t slot)
{
    if (slot < 0 || slot >= TIMER_SLOT_COUNT) return 0.0f;
    int32_t left = TicksUntil(TIMER_Slots[slot]);
    // A deadline already passed has no time left (not four million seconds).
    return left <= 0 ? 0.0f : static_cast<float>(left / 1000.0);
}

// Stops the queue, drains it (serving the idle tasks after each event),
// sets the mask and starts the queue again.
static void DrainAndMask(int mask, bool idle)
{
    MW_StopEventQueue();
    TMwEvent ev;
    while (MW_NextEvent(0, &ev))
        if (idle) RunIdleTasks();
    MW_SetEventMask(mask);
    MW_StartEventQueue();
}

// Between the polls of a timed wait: when nothing needs serving before the
// deadline but an animation's next step, time passes to the earlier of the
// two without polling (a key or press still ends the rest).
static void RestInWait(uint32_t deadline)
{
    TWake w;
    IdleTasksWake(w);
    if (w.Busy) return;
    w.At(deadline);
    RestUntilTick(w.Tick);
}

int WaitSeconds(float seconds)
{
    DrainAndMask(MW_EVENT_BUTTON_DOWN | MW_EVENT_KEY_DOWN, true);
    SetTimer(TIMER_WAIT_SLOT, seconds);
    GUI_FlicStepping = 0;
    bool interrupted = false;
    TMwEvent ev{};
    bool lastWasPress = false;
    while (!TimerExpired(TIMER_WAIT_SLOT) && !interrupted) {
        bool got = false;
        if (FLC_AllowSkip) {
            got = MW_NextEvent(0, &ev) != 0;
            if (got) {
                lastWasPress = (ev.Type & MW_EVENT_BUTTON_DOWN) != 0;
                if ((ev.Type & MW_EVENT_KEY_DOWN) && EventKeyCode(&ev) == KEY_CAPTURE_P && GUI_CaptureHook)
                    GUI_CaptureHook();
                else interrupted = true;
            }
        } else {
            Plat_Yield(); // nothing polled: let time pass
        }
        if (!got) {
            RunIdleTasks();
            RestInWait(TIMER_Slots[TIMER_WAIT_SLOT]);
        }
    }
    if (lastWasPress && GUI_ClickHook) GUI_ClickHook();
    GUI_FlicStepping = 1;
    MW_SetEventMask(MW_EVENT_ALL);
    return interrupted ? 1 : 0;
}

static int WaitTimedForEvent(float seconds, int mask)
{
    DrainAndMask(mask, true);
    SetTimer(TIMER_WAIT_SLOT, seconds);
    int result = 0;
    TMwEvent ev;
    while (!TimerExpired(TIMER_WAIT_SLOT)) {
        RunIdleTasks();
        if (MW_NextEvent(0, &ev)) {
            if ((ev.Type & MW_EVENT_BUTTON_DOWN) && GUI_ClickHook) GUI_ClickHook();
            if ((ev.Type & MW_EVENT_KEY_DOWN) && ev.Char == 27) result = 27;
            break;
        }
        RestInWait(TIMER_Slots[TIMER_WAIT_SLOT]);
    }
    MW_SetEventMask(MW_EVENT_ALL);
    return result;
}

int WaitSecondsOrEsc(float seconds)
{
    return WaitTimedForEvent(seconds, MW_EVENT_BUTTON_DOWN | MW_EVENT_KEY_DOWN);
}

int WaitKeysOrEsc(float seconds)
{
    return WaitTimedForEvent(seconds, MW_EVENT_KEY_DOWN);
}

int WaitAnyEvent()
{
    TMwEvent ev;
    for (;;) {
        if (!MW_NextEvent(0, &ev)) continue;
        if (ev.Type & MW_EVENT_KEY_DOWN) return EventKeyCode(&ev);
        if (ev.Type & MW_EVENT_BUTTON_DOWN) return -1;
    }
}

// Busy-waits for the clock to reach t, without idle service.
static void WaitForTick(uint32_t t)
{
    while (TicksUntil(t) > 0)
        if (!RestUntilTick(t)) Plat_Yield();
}

int PlayFlic(TFlic* flic, int32_t lastFrame, int rewind)
{
    if (!flic) return 0;
    DrainAndMask(MW_EVENT_BUTTON_DOWN | MW_EVENT_KEY_DOWN, false);
    int32_t last = lastFrame == -1 ? flic->Header.Frames : lastFrame;
    flic->IsPlaying = 1;
    flic->StartTick = SOSClock;
    int result = 0;
    if (flic->Mode != FLC_STREAM) {
        for (;;) {
            StepFlic(flic);
            if (!flic->IsPlaying || flic->CurFrame > last) break;
            WaitForTick(flic->NextStepTime);
        }
    } else {
        if (rewind) RewindFlic(flic);
        TFlic* only[1] = {flic};
        TMwEvent ev;
        for (;;) {
            StepStreamedFlic(flic);
            if (!flic->IsPlaying || flic->CurFrame > last) break;
            bool skipped = false;
            while (TicksUntil(flic->NextStepTime) > 0) {
                if (FLC_AllowSkip && MW_NextEvent(0, &ev)) {
                    skipped = true;
                    break;
                }
                if (!FLC_AllowSkip) Plat_Yield();
                RunStreamPump(only, 1);
                FillBuffer(flic);
            }
            if (skipped) {
                result = 1;
                break;
            }
        }
    }
    flic->IsPlaying = 0;
    MW_SetEventMask(MW_EVENT_ALL);
    return result;
}

TFlic* PlayFlicRange(TFlic* flic, int32_t first, int32_t last, int32_t loops)
{
    if (!flic || flic->Mode == FLC_STREAM || loops < 0) return flic;
    if (first == -1) first = 0;
    if (last == -1) last = flic->Header.Frames;
    flic->IsPlaying = 1;
    for (int32_t round = 0; round <= loops; ++round) {
        for (int32_t f = first; f <= last; ++f) {
            flic->CurFrame = f;
            HideCursor();
            DecodeCurrentFrame(flic);
            ShowCursor();
            flic->NextStepTime = SOSClock + static_cast<uint32_t>(flic->Header.Speed);
            WaitForTick(flic->NextStepTime);
        }
    }
    flic->IsPlaying = 0;
    return flic;
}
