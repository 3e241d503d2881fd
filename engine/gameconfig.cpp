// The installation's configuration, with the values vv.cfg overrides.
#include "engine/gameconfig.h"

TGameConfig GameConfig;
