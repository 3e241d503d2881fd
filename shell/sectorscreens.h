// The sector screens' objects and state that the shared dialogs, the status
// line, the current-country set and the simulation reach: the screens that
// parent the yes/no dialog, the map's two invisible hot spots, the map
// colours and title, and the war room's troop display. The sector screens'
// builders fill them at start-up; a screen not built stays null (the hub
// keeps its door shut).
#pragma once
#include <cstdint>

struct TScreen;
struct THotSpot;
struct TRleImage;
struct TPushButton;

// The hub's state the sector screens read: set while a jump point opens a
// sector; the sector exit, one control shared by every sector screen and
// menu (made by the hub).
extern uint8_t HUB_Jumping;
extern TPushButton* HUB_SectorExit;
// The command box handed over to the advisors ("Get Advice from Advisors"):
// the box reopens when the player comes back from the office.
extern uint8_t ReturnToActionBox;

// The button image table: the 147 pictures of "vvimages.rle", loaded at
// start-up; the screens give their buttons these images (by index).
constexpr int VV_IMAGE_COUNT = 147;
extern TRleImage* GUI_Images[VV_IMAGE_COUNT];

extern TScreen* VORTEX_Screen;   // ScreenCode 100
extern TScreen* MAP_SectorScreen;      // 201-203
extern TScreen* FACTBOOK_Screen; // 301
extern TScreen* BUDGET_Screen;   // 401
extern TScreen* WARROOM_Screen;  // 601
extern TScreen* ADV_Screen;      // 701 (the advisors' screen)
// The map's rectangle on the map screens and the war room.
struct TMapRect {
    int16_t Left, Top, Right, Bottom;
};
extern TMapRect MapRect;
extern THotSpot* MAP_MapZone;
extern THotSpot* MAP_EdgeZone;

// The colour each country is painted in by the map's colouring mode, and
// whether that mode (a filter) is on show.
extern uint8_t MAP_CountryColour[174];
extern uint8_t MAP_FilterShown;
// The title line of the country under the pointer or selected.
extern char MAP_CountryTitle[52];
// The war room's troop display is on, and its caption.
extern uint8_t WARROOM_TroopDisplay;
extern char WARROOM_TroopCaption[80];
