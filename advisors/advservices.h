// What the game's start-up and main loop call in the advisors: the screen's
// builder, the report buffer and the main-loop services. Declared with their
// final forms; a routine not built yet has an empty body and its row in
// docs/empty-services.md.
#pragma once
#include <cstdint>

#include "sectors/sectorbar.h" // ADV_CallButtonsShown
#include "shell/cabinet.h"

extern char* ADV_ReportBuffer; // 30000 bytes, allocated by start-up
constexpr int ADV_REPORT_BYTES = 30000;

void CreateAdvisorScreenObjects();
// Each cabinet advisor's concerns of the week (the new world and Mondays).
void UpdateAdvisorConcerns();
// Main loop services: the blinking call buttons and the idle gestures.
void ServiceCallBlinks();
void ServiceAdvisorGestures(uint8_t leftPressed);
