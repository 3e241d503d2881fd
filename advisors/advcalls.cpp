#include "advisors/advcalls.h"

uint8_t ADV_Active = 0;
uint8_t ADV_NervousGestures = 0;
TAdvisorPoolEntry ADV_Pool[ADV_POOL_SIZE];
int16_t ADV_PoolCount = ADV_POOL_SIZE;
int16_t ADV_EnteredFrom = ADV_FROM_NONE;
int16_t ADV_LastConsulted = 0;
uint8_t ADV_InterruptWindowOpen = 0;

void ChooseCabinet() {}
void LoadCabinetProfiles() {}
void ScheduleAdvisorInterrupt(TAdvisorProfile*) {}
void CheckAdvisorInterrupt(int16_t) {}
void CloseAdvisorInterruptWindow() { ADV_InterruptWindowOpen = 0; }
void AdvisorScreenOpen() {}
void AdvisorScreen_CLOSE(int16_t) {}
void TestAdvisor() {}
void AdvisorScreen_OPINION() {}
char* FormatAdvisorName(TAdvisorProfile*, char* buffer, int16_t)
{
    if (buffer) buffer[0] = 0;
    return buffer;
}
void PauseAdvisorAnimation(int16_t) {}
void PlayDepartureCinematic(TAdvisorProfile*, uint8_t) {}
void PlayVerdictCinematic(const char*, uint8_t, uint8_t) {}
void PostAccusationCinematic(const char*, uint8_t, int16_t) {}
