#include "sim/simservices.h"

#include "shell/servicetrace.h"



// The simulation's rules are not in yet: each of these leaves the world as it is.
VV_PLACEHOLDER void GenerateCountryAction(int16_t) { ServiceTrace("GenerateCountryAction"); }
VV_PLACEHOLDER void SetupDecoyEvents(int16_t, int32_t, int16_t, int16_t, int16_t, int16_t) { ServiceTrace("SetupDecoyEvents"); }
VV_PLACEHOLDER void CheckElectionDay() { ServiceTrace("CheckElectionDay"); }
VV_PLACEHOLDER void WatchPopularity() { ServiceTrace("WatchPopularity"); }
