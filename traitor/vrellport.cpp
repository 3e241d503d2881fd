// The traitor game's hooks up into the application.
#include "traitor/vrellport.h"

TVrellPort VRELL_Port = {};
