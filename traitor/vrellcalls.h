// What the game flow (new world, hub, system menu, debug menu) calls in the
// traitor game. Declared with their final forms; until the traitor game is
// built they show and change nothing, except the taunt tables and the choice
// of a taunt clip.
#pragma once
#include <cstdint>

#include "traitor/vrellservices.h"

extern uint8_t VRELL_IntroPending;
// The counters a new world resets (with those of shell/vrellstate.h).
extern int16_t VRELL_DoubleClueWeight;
extern TVVEvent* VRELL_CaseTail;
extern int16_t VRELL_ClosedCases;
extern uint8_t INTRUDE_SoundFill;

void PlayVrellIntro();
void StartVrellGame();
void FreeVVEventList(TVVEvent* first);

// The traitor's taunts, spoken in the advisors' voices: eight categories,
// stored one after another, each a count byte followed by that many clip
// numbers N of "<code>vvt<N>.cmp".
constexpr int VRELL_TAUNT_CATEGORIES = 8;
extern const uint8_t VRELL_TauntCategories[];
// Bit i of a category: its list entry i was spoken. Cleared at every phase
// start.
extern uint32_t VRELL_TauntUsed[VRELL_TAUNT_CATEGORIES];
// The file-name prefix of each pool character's taunt pictures.
extern const char* const VRELL_TauntFlicPrefixes[10];

// The count byte of a category's list (the clips follow it); null outside 0..7.
const uint8_t* TauntCategoryList(int16_t category);
// Picks one clip of the category at random among those not spoken yet (all
// of them again once every one was) and marks it spoken. -1 for no category.
int16_t ChooseTauntClip(int16_t category);
