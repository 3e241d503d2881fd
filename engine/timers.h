// The twenty game timers on SOSClock, the timed waits that keep music and
// animations going while the game pauses for the player, and the two
// blocking animation players.
#pragma once
#include <cstdint>

struct TFlic;

constexpr int TIMER_SLOT_COUNT = 20;
constexpr int TIMER_WAIT_SLOT = 7;  // WaitSeconds and WaitSecondsOrEsc
constexpr int TIMER_CLOCK_SLOT = 2; // paces the game clock
constexpr int KEY_CAPTURE_P = 0x1970; // 'p' with its scan code: the capture dialog

extern uint32_t TIMER_Slots[TIMER_SLOT_COUNT];
extern uint8_t FLC_AllowSkip; // a key or press may cut waits and playback short

// What a loop waits for next: the earliest SOSClock tick at which one of its
// services acts, or Busy when one needs the very next pass. A loop with
// nothing before that tick but input may rest until then (RestUntilTick).
struct TWake {
    bool Busy = false;
    bool Any = false;  // Tick holds a time
    uint32_t Tick = 0;
    void At(uint32_t tick)
    {
        if (!Any || static_cast<int32_t>(tick - Tick) < 0) Tick = tick;
        Any = true;
    }
    // The first tick at which SOSClockPassed(deadline) holds: the test is strict.
    void After(uint32_t deadline) { At(deadline + 1); }
};

void SetTimer(int16_t slot, float seconds);
int TimerExpired(int16_t slot);
float TimerSecondsLeft(int16_t slot);

int WaitSeconds(float seconds);
int WaitSecondsOrEsc(float seconds);
int WaitKeysOrEsc(float seconds);  // keys only
int WaitAnyEvent();                // a key or press, without idle service

int PlayFlic(TFlic* flic, int32_t lastFrame, int rewind);
TFlic* PlayFlicRange(TFlic* flic, int32_t first, int32_t last, int32_t loops);
