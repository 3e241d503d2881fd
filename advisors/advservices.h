// What the game's start-up and main loop call in the advisors: the screen's
// builder, the report buffer and the main-loop services (the call buttons'
// blinking, the gestures).
#pragma once
#include <cstdint>

#include "advisors/concerns.h"
#include "advisors/gestures.h"
#include "advisors/interrupts.h"
#include "sectors/sectorbar.h" // ADV_CallButtonsShown
#include "shell/cabinet.h"

extern char* ADV_ReportBuffer; // 30000 bytes, allocated by start-up
constexpr int ADV_REPORT_BYTES = 30000;

void CreateAdvisorScreenObjects();
// Main loop service: the blinking call buttons while they are shown, and
// when one toggles next.
struct TWake;
void ServiceCallBlinks();
void CallBlinksWake(TWake& wake);
