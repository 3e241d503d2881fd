// The advisors' start-up builder and main-loop services; those not built yet do nothing.
#include "advisors/advservices.h"

char* ADV_ReportBuffer = nullptr;

void CreateAdvisorScreenObjects() {}
void UpdateAdvisorConcerns() {}
void ServiceCallBlinks() {}
void ServiceAdvisorGestures(uint8_t) {}
