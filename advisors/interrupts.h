// The advisors' interrupts: each advisor in office has one pending
// interrupt event; when it comes due he may raise an agenda item, and his
// call button blinks on the sector screens while his voice asks for the
// President.
#pragma once
#include <cstdint>

#include "shell/cabinet.h"

struct TPushButton;

// The blinking of one slot's call button; saved with the world.
struct TCallBlink {
    int16_t BlinksLeft; // lit phases still to show, 0 not blinking
    int16_t LitTicks;
    int16_t DarkTicks;
    uint8_t Lit; // the lit look is on screen
    uint32_t NextToggle;
    TPushButton* Button;
};
extern TCallBlink ADV_CallBlink[CABINET_POSTS];

// Days between interrupts by CabinetRank 1..6.
extern const uint8_t INTERRUPT_DAYS[CABINET_POSTS];
// Per cent, by the item's urgency (2..4) and the times it was raised (1..3).
extern const uint8_t AGENDA_RERAISE_CHANCE[5][4];

// The slot's call button on the sector screens (made by the sector screens'
// builder), none while it does not exist.
TPushButton* AdvisorCallButton(int16_t slot);

int32_t AdvisorInterruptDelay(const TAdvisorProfile* profile);
void ScheduleAdvisorInterrupt(TAdvisorProfile* profile);
// The voice queue's advisor report: 1 when an item was raised.
int16_t CheckAdvisorInterrupt(int16_t poolId);
void SignalAdvisorInterrupt(int16_t slot, int16_t blinks, int16_t lit, int16_t dark);
void ToggleCallBlink(int16_t slot);
// The call buttons show pictures of the shared image table: they let go of
// them before the table is freed (shut-down).
void ReleaseCallButtonImages();
// Every blink of the six buttons stops (the button left in its plain look).
void StopCallBlink(int16_t slot);
