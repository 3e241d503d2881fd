// The advisors' state the game flow reads.
#include "advisors/advcalls.h"

int16_t ADV_EnteredFrom = ADV_FROM_NONE;
int16_t ADV_LastConsultedSlot = 0;
uint8_t ADV_InterruptWindowOpen = 0;
