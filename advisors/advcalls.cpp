// The advisors' routines the game flow calls; those not built yet do nothing.
#include "advisors/advcalls.h"

uint8_t ADV_Active = 0;
uint8_t ADV_NervousGestures = 0;
int16_t ADV_EnteredFrom = ADV_FROM_NONE;
int16_t ADV_LastConsulted = 0;
uint8_t ADV_InterruptWindowOpen = 0;

void ChooseCabinet() {}
void LoadCabinetProfiles() {}
void ScheduleAdvisorInterrupt(TAdvisorProfile*) {}
void CloseAdvisorInterruptWindow() { ADV_InterruptWindowOpen = 0; }
void AdvisorScreenOpen() {}
void AdvisorScreen_CLOSE(int16_t) {}
void TestAdvisor() {}
void AdvisorScreen_OPINION() {}

void PauseAdvisorAnimation(int16_t) {}
void PlayDepartureCinematic(TAdvisorProfile*, uint8_t) {}
void PlayVerdictCinematic(const char*, uint8_t, uint8_t) {}
void PostAccusationCinematic(const char*, uint8_t, int16_t) {}
