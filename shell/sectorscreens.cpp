// The sector screens' shared objects and map state.
#include "shell/sectorscreens.h"

TRleImage* GUI_Images[VV_IMAGE_COUNT];
uint8_t HUB_Jumping = 0;
TPushButton* HUB_SectorExit = nullptr;
uint8_t ReturnToActionBox = 0;
TScreen* VORTEX_Screen = nullptr;
TScreen* MAP_SectorScreen = nullptr;
TScreen* FACTBOOK_Screen = nullptr;
TScreen* BUDGET_Screen = nullptr;
TScreen* WARROOM_Screen = nullptr;
TScreen* ADV_Screen = nullptr;
THotSpot* MAP_MapZone = nullptr;
THotSpot* MAP_EdgeZone = nullptr;
// One colour per country slot, 174 in all.
uint8_t MAP_CountryColour[174];
uint8_t MAP_FilterShown = 0;
char MAP_CountryTitle[52] = "";
uint8_t WARROOM_TroopDisplay = 0;
char WARROOM_TroopCaption[80] = "";
// The map spans 500 pixels across (11 to 511) and 270 down (64 to 334).
TMapRect MapRect = {11, 64, 511, 334};
