// What the game's start-up and main loop call in the traitor game: the
// parameter file, the start-up builders, the intrusion countdown, and the
// traitor's strike that the developer menu launches. Declared with their
// final forms; a routine not built yet has an empty body and its row in
// docs/empty-services.md.
#pragma once
#include <cstdint>
#include <cstdio>

#include "shell/vrellstate.h"

// Reads vrell.txt; a missing file ends the program.
void LoadVrellValues();
void BuildVrellDebugDialog();
void BuildIntrusionHotspots();
// Main loop service: the intrusion countdown and its warnings.
void ServiceIntrusionCountdown();
void NukeUnitedStates(int32_t parent, int32_t eventId, double probability, int32_t further, int16_t caseId,
                      int16_t acting, uint8_t saveScreen);
