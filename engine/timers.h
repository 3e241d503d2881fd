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

void SetTimer(int16_t slot, float seconds);
int TimerExpired(int16_t slot);
float TimerSecondsLeft(int16_t slot);

int WaitSeconds(float seconds);
int WaitSecondsOrEsc(float seconds);
int WaitKeysOrEsc(float seconds);  // keys only
int WaitAnyEvent();                // a key or press, without idle service

int PlayFlic(TFlic* flic, int32_t lastFrame, int rewind);
TFlic* PlayFlicRange(TFlic* flic, int32_t first, int32_t last, int32_t loops);
