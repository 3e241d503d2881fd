// The one way up out of the shell: the routines of the simulation, the
// sector screens, the advisors and the traitor game that the shell's
// services call. The game installs them at start-up (game/wiring.cpp); a
// hook left empty does nothing.
#pragma once
#include <cstdint>

#include "platform/hook.h"

struct TShellPort {
    // Selecting a country: the staff report's remembered result is
    // forgotten; in the war room, its war figures are redrawn.
    void (*ClearStaffReportResult)();
    void (*RefreshWarFigures)();
    // The status line's title of a country (into MAP_CountryTitle).
    void (*FormatCountryTitle)(int16_t country);
    // The voice queue's three reports: the pending popularity change, an
    // advisor's interruption, a tracer message.
    void (*ShowPendingPopularityChange)();
    void (*CheckAdvisorInterrupt)(int16_t poolId);
    void (*ShowTracerMessage)(int16_t n);
    // Switch /v: the traitor's parameter file vrell.txt is read again.
    void (*LoadVrellValues)();
};
extern TShellPort SHELL_Port;
