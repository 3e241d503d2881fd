#include "sim/simservices.h"

#include "shell/servicetrace.h"



// The simulation's rules are not in yet: each of these leaves the world as it is.
