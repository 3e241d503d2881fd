// The one way up out of the advisors: the routines of the traitor game and
// of the application's hub that the office and the scandal rules call. The
// game installs them at start-up (game/wiring.cpp); a hook left empty does
// nothing.
#pragma once
#include <cstdint>

#include "platform/hook.h"

struct TAdvisorPort {
    // The Top Secret entries of the office's menu.
    void (*EnterTopSecretMode)();
    void (*BackOnline)();
    void (*LeakScandalToMedia)();
    void (*CovertDiscipline)();
    void (*ViewEvidence)();
    // "Do It" on the traitor's panels of the office's panel window: 0 the
    // leak, 1 the covert discipline, 3 the public accusation.
    void (*DoTopSecretAction)(int16_t action);
    // "Cancel" on the accusation summary: back to the evidence.
    void (*BackToEvidence)();
    // A click anywhere before the advisor greets (the traitor game only).
    void (*JumpToIntrusion)();
    // The traitor's removal moves the plot on.
    void (*InitPhase2)();
    void (*InitPhase3)();
    void (*EnterVrellPhase)(uint8_t saveScreen);
    void (*EndVrellGame)();

    // The hub: leave the screen on show (the standard fade), open the maps
    // sector (its view redrawn whole) or the advisors' office.
    void (*LeaveSector)(int16_t fadeSteps, uint8_t fadeSound);
    void (*OpenMapsSector)();
    void (*OpenAdvisorsSector)();
};
extern TAdvisorPort ADV_Port;
