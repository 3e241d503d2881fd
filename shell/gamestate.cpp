#include "shell/gamestate.h"

TGameState GameState;
TGameConfig GameConfig;
