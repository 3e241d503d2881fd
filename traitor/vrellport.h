// The one way up out of the traitor game: the application's routines that
// the plot, the accusation and the intrusion call (the terminal cinematics of
// the levels, the hub's doors and the game-over screen). The game installs
// them at start-up (game/wiring.cpp); a hook left empty does nothing.
#pragma once
#include <cstdint>

#include "platform/hook.h"

struct TControl;

struct TVrellPort {
    // The tracer unit's introduction and the ends of the three levels, each
    // returning to the game.
    void (*TracerIntro)(uint8_t returnToGame);
    void (*LevelOneDoneCinematic)(uint8_t returnToGame);
    void (*LevelTwoDoneCinematic)(uint8_t returnToGame);
    void (*LevelThreeDoneCinematic)(uint8_t returnToGame);
    // The hub: the screen on show is left (its close routine runs), the maps
    // sector or the advisors' office opens. Empty: the screen stays.
    void (*LeaveSector)(int16_t fadeSteps, uint8_t fadeSound);
    void (*MapsJumpPoint_CLICK)(TControl* c);
    void (*AdvisorsJumpPoint_CLICK)(TControl* c);
    // The game-over screen of GAME_EndReason. Empty: the game goes on.
    void (*ShowGameOver)();
};
extern TVrellPort VRELL_Port;
