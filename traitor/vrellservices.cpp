#include "traitor/vrellservices.h"

#include "shell/servicetrace.h"

VV_PLACEHOLDER TVrellState VRELL_State = {0, -1, 1, 1, 0, 0};

VV_PLACEHOLDER void LoadVrellValues() { ServiceTrace("LoadVrellValues"); }
VV_PLACEHOLDER void DrawVrellAlarm(int16_t, int16_t, int16_t) { ServiceTrace("DrawVrellAlarm"); }
VV_PLACEHOLDER void ResetVrellState()
{
    ServiceTrace("ResetVrellState");
    VRELL_State = TVrellState{0, -1, 1, 1, 0, 0};
}
VV_PLACEHOLDER void SaveVexilVrell(FILE*) { ServiceTrace("SaveVexilVrell"); }
VV_PLACEHOLDER void LoadVexilVrell(FILE*) { ServiceTrace("LoadVexilVrell"); }
VV_PLACEHOLDER void BuildVrellDebugDialog() { ServiceTrace("BuildVrellDebugDialog"); }
VV_PLACEHOLDER void BuildIntrusionHotspots() { ServiceTrace("BuildIntrusionHotspots"); }
VV_PLACEHOLDER void ServiceIntrusionCountdown() { ServiceTrace("ServiceIntrusionCountdown"); }
