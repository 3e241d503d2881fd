#include "engine/gameconfig.h"

TGameConfig GameConfig;
