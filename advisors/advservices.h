// What the shell calls and reads in the advisors. Declared with their final
// forms; until the advisors are built they change nothing.
#pragma once
#include <cstdint>
#include <cstdio>

constexpr int CABINET_POSTS = 6;
constexpr int16_t ADVCOND_IN_OFFICE = 0;

// The fields of a cabinet advisor's profile that the shell reads.
struct TAdvisorProfile {
    int16_t ID;
    int16_t CabPos;
    int16_t Condition; // 0 in office; above 0 killed or resigned
};

extern TAdvisorProfile ADV_Cabinet[CABINET_POSTS];
extern uint8_t ADV_CabinetPoolIndex[CABINET_POSTS]; // switch /c
extern uint8_t ADV_CabinetFromSwitch;
extern uint8_t ADV_CallButtonsShown;
extern char* ADV_ReportBuffer; // 30000 bytes, allocated by start-up
constexpr int ADV_REPORT_BYTES = 30000;

void CreateAdvisorScreenObjects();
void UpdateAdvisorConcerns();
int16_t CountOverdueAgenda(TAdvisorProfile* profile, int16_t* overdue);
void RemoveAdvisor(int16_t post, int16_t other, int16_t reason, int16_t flags);
void ReviveAdvisors();
// Forgets the staff report's remembered result (the selected country changed).
void ClearStaffReportResult();
// advisors.x of a saved world.
void SaveCabinet(FILE* f);
void LoadCabinet(FILE* f);
// Main loop services: the blinking call buttons and the idle gestures.
void ServiceCallBlinks();
void ServiceAdvisorGestures(uint8_t leftPressed);
