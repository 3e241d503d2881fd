// The staff reports (not built yet: the panel shows an empty report).
#include "advisors/reports.h"

#include "advisors/advservices.h"

void GenerateStaffReport(int16_t)
{
    if (ADV_ReportBuffer) ADV_ReportBuffer[0] = 0;
}
