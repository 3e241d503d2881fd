// The advisors' state the main loop reads and the staff report text.
#include "advisors/advservices.h"

char* ADV_ReportBuffer = nullptr;
