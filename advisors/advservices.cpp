#include "advisors/advservices.h"

#include "shell/servicetrace.h"

// Every post is held until the advisors' own rules come in.
VV_PLACEHOLDER TAdvisorProfile ADV_Cabinet[CABINET_POSTS] = {
    {0, 0, ADVCOND_IN_OFFICE}, {1, 1, ADVCOND_IN_OFFICE}, {2, 2, ADVCOND_IN_OFFICE},
    {3, 3, ADVCOND_IN_OFFICE}, {4, 4, ADVCOND_IN_OFFICE}, {5, 5, ADVCOND_IN_OFFICE}};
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
