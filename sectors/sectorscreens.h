// The sector screens' objects that the shared dialogs reach: the screens
// that parent the yes/no dialog and the map's two invisible hot spots.
// Each is made by its screen's builder at start-up; null until then
// (the hub keeps the door of a sector without a screen shut).
#pragma once

struct TScreen;
struct THotSpot;

extern TScreen* VORTEX_Screen;  // ScreenCode 100
extern TScreen* MAP_Screen;     // 201-203
extern TScreen* FACTBOOK_Screen; // 301
extern TScreen* BUDGET_Screen;  // 401
extern TScreen* WARROOM_Screen; // 601
extern TScreen* ADV_Screen;     // 701 (the advisors' screen)
extern THotSpot* MAP_AreaHotSpot;
extern THotSpot* MAP_EdgeHotSpot;
