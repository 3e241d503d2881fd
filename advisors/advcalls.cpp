#include "advisors/advcalls.h"

#include <cstring>

uint8_t ADV_Active = 0;
uint8_t ADV_NervousGestures = 0;
TAdvisorPoolEntry ADV_Pool[ADVISOR_POOL_SIZE] = {
    {ADVPOOL_FREE, "orv", 'F'}, {ADVPOOL_FREE, "ixm", 'M'}, {ADVPOOL_FREE, "dwy", 'F'}, {ADVPOOL_FREE, "ogw", 'M'},
    {ADVPOOL_FREE, "vos", 'M'}, {ADVPOOL_FREE, "ewb", 'M'}, {ADVPOOL_FREE, "elk", 'M'}, {ADVPOOL_FREE, "saq", 'F'},
    {ADVPOOL_FREE, "yzo", 'M'}, {ADVPOOL_FREE, "hux", 'F'}};
int16_t ADV_PoolCount = ADVISOR_POOL_SIZE;
int16_t ADV_EnteredFrom = ADV_FROM_NONE;
int16_t ADV_LastConsulted = 0;
uint8_t ADV_InterruptWindowOpen = 0;

const char* const ADV_PostTitles[CABINET_POSTS] = {"White House Chief of Staff", "National Security Advisor",
                                                    "Secretary of State",         "Secretary of Defense",
                                                    "Director of CIA",            "Economic Advisor"};
const char* const ADV_PostShortNames[CABINET_POSTS] = {"WHC", "NSA", "SS", "SD", "CIA", "EA"};
const char* const ADV_UrgencyNames[5] = {"No Urgency", "Minimal Urgency", "Urgent", "Very Urgent",
                                         "Maximum Urgency"};

void ChooseCabinet() {}
void LoadCabinetProfiles() {}
void ScheduleAdvisorInterrupt(TAdvisorProfile*) {}
void CheckAdvisorInterrupt(int16_t) {}
void CloseAdvisorInterruptWindow() { ADV_InterruptWindowOpen = 0; }
void AdvisorScreenOpen() {}
void AdvisorScreen_CLOSE(int16_t) {}
void TestAdvisor() {}
void AdvisorScreen_OPINION() {}

char* FormatAdvisorName(TAdvisorProfile* profile, char* buffer, int16_t parts)
{
    if (!buffer) return buffer;
    buffer[0] = 0;
    if (!profile) return buffer;
    const char* names[3] = {profile->Title, profile->FirstName, profile->LastName};
    for (int i = 0; i < 3; i++) {
        if (!(parts & (1 << i)) || !names[i]) continue;
        if (buffer[0]) std::strcat(buffer, " ");
        std::strcat(buffer, names[i]);
    }
    return buffer;
}

void PauseAdvisorAnimation(int16_t) {}
void PlayDepartureCinematic(TAdvisorProfile*, uint8_t) {}
void PlayVerdictCinematic(const char*, uint8_t, uint8_t) {}
void PostAccusationCinematic(const char*, uint8_t, int16_t) {}
