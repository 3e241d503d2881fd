// The advisors' hooks into the traitor game, empty until the game installs them.
#include "advisors/advport.h"

TAdvisorPort ADV_Port = {};
