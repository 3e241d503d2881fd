// The installation's configuration, with the values vv.cfg overrides.
#include "engine/gameconfig.h"

TGameConfig GameConfig;

std::string AdvisorMediaPath(const char* code, const char* name)
{
    return std::string(GameConfig.AdvisorsDir) + (code ? code : "") + "\\" + (name ? name : "");
}
