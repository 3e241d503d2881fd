// What the game flow (new world, hub, system menu, debug menu) calls in the
// traitor game. Declared with their final forms; until the traitor game is
// built they show and change nothing.
#pragma once
#include <cstdint>

#include "traitor/vrellservices.h"
#include "traitor/vrellsim.h"

extern uint8_t VRELL_IntroPending;
// The counters a new world resets.
extern uint8_t VRELL_CoupDone;
extern uint8_t VRELL_AssassinationDone;
extern int16_t VRELL_DoubleClueWeight;
extern TVVEvent* VRELL_CaseHead;
extern TVVEvent* VRELL_CaseTail;
extern int16_t VRELL_NextCaseId;
extern int16_t VRELL_ClosedCases;
extern uint8_t INTRUDE_SoundFill;

void PlayVrellIntro();
void StartVrellGame();
void FreeVVEventList(TVVEvent* first);

// Taunts: eight categories, each a count then that many clip numbers.
constexpr int VRELL_TAUNT_CATEGORIES = 8;
extern const uint8_t* VRELL_TauntClips[VRELL_TAUNT_CATEGORIES];
extern uint32_t VRELL_TauntClipsUsed[VRELL_TAUNT_CATEGORIES];
extern const char* const VRELL_TauntFlicPrefixes[10];
