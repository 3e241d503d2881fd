// What the game flow (start menu, hub, hot keys, debug menu) calls in the
// advisors: the cabinet, the office and its opinion, the gestures and the
// advisor cinematics.
#pragma once
#include <cstdint>

#include "advisors/ADVISOR1.h"
#include "advisors/ADVISOR2.h"
#include "advisors/advservices.h"
#include "advisors/gestures.h"
#include "advisors/interrupts.h"
#include "advisors/opinions.h"

// Where the office was entered from: the sector exit goes back there.
enum : int16_t { ADV_FROM_NONE = 0, ADV_FROM_MAPS = 1, ADV_FROM_VORTEX = 2 };
extern int16_t ADV_EnteredFrom;
extern int16_t ADV_LastConsultedSlot; // cabinet post of the advisor last consulted
extern uint8_t ADV_InterruptWindowOpen;
