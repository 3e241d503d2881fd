// The traitor game's side of the simulation comes with the traitor game.
// Until then no case exists, so traitor entries never run, and ordinary
// entries get the action's own post as first suspect and no others.
#include "traitor/vrellsim.h"

#include "shell/INTRFAC5.h"
#include "sim/QSTUFF.h"

uint8_t VRELL_FinalPhase = 0;
int16_t VRELL_NukeRecipients[2] = {-1, -1};
int32_t VRELL_StopAttempts = 0;
int32_t VRELL_AlarmMode = 1;
int8_t VRELL_Values[4][23];

void PickSuspects(uint8_t, int16_t code, uint8_t out[3])
{
    if (code >= 0 && code <= 6) out[0] = POST_STATE;
    else if (code >= 7 && code <= 10) out[0] = POST_ECONOMIC;
    else if (code >= 11 && code <= 15) out[0] = POST_CIA;
    else if (code >= 16 && code <= 24) out[0] = POST_DEFENSE;
    else out[0] = (uint8_t)RandomRange(0, 5);
    out[1] = 0xFF;
    out[2] = 0xFF;
}
void BuildEventClueList(TQueueRec*, int16_t, uint8_t out[3]) { out[0] = out[1] = out[2] = 0xFF; }
void RecomputeVrellAlarm() {}
void UpdateVVEvent(int16_t, int32_t, int16_t) {}
TVVEvent* FindVVEvent(int16_t) { return nullptr; }
void RecordStoppedVrellEvent(TQueueRec*) {}
int16_t GetVrellTargetState(TQueueRec*) { return 4; }
void AdvanceVrellPlot(TQueueRec*, uint8_t) {}
void PlayVrellTaunt(int16_t, int16_t) {}
void NukeAid(uint32_t, int32_t, int32_t, double, uint8_t*, int16_t, int16_t) {}
void NukeLevelIncrease(uint32_t, int32_t, int32_t, double, uint8_t*, int16_t, int16_t) {}
void NukeUnitedStates(int32_t, int32_t, double, int32_t, int16_t, int16_t, uint8_t) {}
void HandleSeedEspionage(int16_t, int16_t, int32_t, int16_t) {}
void AttemptAssassination(double, int16_t) {}
void HandleClueDrop(int16_t, int32_t, int32_t, int16_t, uint8_t) {}
void TriggerVrellAlarm() {}
void EnterVrellPhase(uint8_t) {}
void ShowTracerMessage(int16_t) {}
double PresidentCurrentPower() { return 0.0; }
double VrellPower() { return 0.0; }
double VrellAdvisorCurrentPower() { return 0.0; }
