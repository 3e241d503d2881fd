#include "advisors/advservices.h"

#include "shell/servicetrace.h"

// Every post is held, by a nameless advisor with no concerns, until the
// advisors' own rules come in.
static constexpr TAdvisorProfile HeldPost(int8_t slot)
{
    TAdvisorProfile p{};
    p.CabPos = slot;
    p.ID = slot;
    p.Condition = ADVCOND_IN_OFFICE;
    for (TAdvisorConcern& c : p.Concerns) c = TAdvisorConcern{CONCERN_END, 255, 255, 0, 0};
    for (int16_t& k : p.RecentKeys) k = -1;
    return p;
}
VV_PLACEHOLDER constinit TAdvisorProfile ADV_Cabinet[CABINET_POSTS] = {HeldPost(0), HeldPost(1), HeldPost(2),
                                                                       HeldPost(3), HeldPost(4), HeldPost(5)};
VV_PLACEHOLDER uint8_t ADV_CabinetPoolIndex[CABINET_POSTS];
VV_PLACEHOLDER uint8_t ADV_CabinetFromSwitch = 0;
VV_PLACEHOLDER uint8_t ADV_CallButtonsShown = 0;
char* ADV_ReportBuffer = nullptr;

VV_PLACEHOLDER void CreateAdvisorScreenObjects() { ServiceTrace("CreateAdvisorScreenObjects"); }
VV_PLACEHOLDER void UpdateAdvisorConcerns() { ServiceTrace("UpdateAdvisorConcerns"); }
VV_PLACEHOLDER int16_t CountOverdueAgenda(TAdvisorProfile*, int16_t* overdue)
{
    ServiceTrace("CountOverdueAgenda");
    if (overdue) *overdue = 0;
    return 0;
}
VV_PLACEHOLDER void RemoveAdvisor(int16_t, int16_t, int16_t, int16_t) { ServiceTrace("RemoveAdvisor"); }
VV_PLACEHOLDER void ReviveAdvisors() { ServiceTrace("ReviveAdvisors"); }
VV_PLACEHOLDER void ClearStaffReportResult() { ServiceTrace("ClearStaffReportResult"); }
VV_PLACEHOLDER void SaveCabinet(FILE*) { ServiceTrace("SaveCabinet"); }
VV_PLACEHOLDER void LoadCabinet(FILE*) { ServiceTrace("LoadCabinet"); }
VV_PLACEHOLDER void ServiceCallBlinks() { ServiceTrace("ServiceCallBlinks"); }
VV_PLACEHOLDER void ServiceAdvisorGestures(uint8_t) { ServiceTrace("ServiceAdvisorGestures"); }
