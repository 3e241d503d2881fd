// The sector screens' builders, map feedback and main-loop services.
#include "sectors/sectorservices.h"

void* MAP_HoverArea = nullptr;
void* MAP_SelectedArea = nullptr;

uint8_t AIDBOX_AidWindowShown = 0;
uint8_t ActionPanelShown = 0;
uint8_t AidBudgetShown = 0;
uint8_t MAP_AidChanged = 0;
uint8_t ActionAdviceShown = 0;

uint8_t WARROOM_TroopDisplayKind2 = 0;
