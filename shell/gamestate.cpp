// The game-state record.
#include "shell/gamestate.h"

TGameState GameState;
int16_t DecoyCheckLimit = 0;
