// The maps sector's screen: its controls, the world and regional views and
// the country overview, loading, drawing and freeing a map, the map sounds
// and the date line of the sector screens.
#pragma once
#include <cstdint>

struct TScreen;
struct TFlic;
struct TPushButton;
struct TPolygonButton;
struct TRadioGroup;
struct TWindow;
struct TControl;

constexpr int32_t SCREEN_WORLD_VIEW = 201;
constexpr int32_t SCREEN_REGION_VIEW = 202;
constexpr int32_t SCREEN_COUNTRY_VIEW = 203;
constexpr int MAP_COUNT = 18;
constexpr int MAP_WORLD = 17;
// The maps sector's screen is this one of the screen stack.
constexpr int MAP_STACK_INDEX = 2;

// Maps 0..16 are the regions' maps, 17 the world's.
extern const char* const MAP_MapFileNames[MAP_COUNT];
// Fallout shades by level 1..9, 10..19, 20 and more; the frame around the
// map, one to four pixels outside it.
constexpr uint8_t MAP_FALLOUT_SHADES[3] = {240, 250, 249};
constexpr uint8_t MAP_FRAME_COLOURS[4] = {243, 192, 192, 98};

// ---- the sector's controls ----------------------------------------------------
extern TPushButton* MAP_ExitButton;
// The maps' exit's help text (the war room renames the button while open).
constexpr const char* MAP_EXIT_HELP = "Exit Screen Button";
extern TRadioGroup* MAP_ViewGroup;
extern TPushButton* MAP_WorldViewButton;
extern TPushButton* MAP_RegionViewButton;
extern TPushButton* MAP_OverviewButton;
extern TPushButton* MAP_FolderButton;
extern TPushButton* MAP_FilterToggleButton;
extern TPushButton* MAP_OverlayButton;
extern TRadioGroup* MAP_FilterPageGroup;
extern TRadioGroup* MAP_FilterModeGroup;
extern TPushButton* MAP_TargetsButton;
extern TPushButton* MAP_PrevCaseButton;
extern TPushButton* MAP_NextCaseButton;
// The overview's buttons: the selected country's statistics, the U.S.
// statistics, the before and the after picture of the action summary.
extern TPushButton* MAP_CountryStatsButton;
extern TPushButton* MAP_USStatsButton;
extern TPushButton* MAP_BeforeButton;
extern TPushButton* MAP_AfterButton;
// The overview's quadrants: rear, right, front, left.
extern TPolygonButton* MAP_Quadrants[4];
extern TWindow* MAP_StatsWindow;

// ---- the sector's state --------------------------------------------------------
extern TFlic* MAP_PictureFlic; // the map picture, null none
extern int8_t MAP_CurrentMap;
extern int32_t MAP_LastView;    // 201, 202 or 203: the maps jump point reopens it
extern uint8_t MAP_JumpOpening; // set by the maps jump point around a view's opening
extern uint8_t MAP_Closing;     // set while MapScreen_CLOSE runs
extern uint8_t MAP_ForceReopen; // the world view opens fully although it is on show

// Made once at start-up, after the shared sector controls.
void BuildMapSectorButtons();
void WorldViewScreenOpen();
void RegionalViewScreenOpen();
void CountryOverviewScreenOpen();
void MapScreen_CLOSE();
// Loads and shows a map (an index outside 0..17 shows the world); 1.
int16_t LoadMap(int16_t map, int16_t keepHighlights);
void RedrawMap();
void FreeMap();
// Frees the areas saved under the selected and the hovered country.
void ReleaseHighlightAreas();
// Plays the preloaded sound of a map sound slot once, without waiting.
void PlayMapSound(int16_t slot);
// 1 on the world and regional views and the war room.
int16_t IsMapScreen();
// The date line of the sector screens; clear first draws blanks there.
void DrawGameDate(int16_t clear);
// The map zone's status text: the title line of the country under the pointer.
void MapZone_HELP();
// Frames MapRect: colour k of MAP_FRAME_COLOURS k + 1 pixels outside it, the
// bottom edge extended by extraBottom (0 around the map alone).
void DrawMapFrame(int16_t extraBottom);
// The fallout shade of a fallout level, 0 none.
uint8_t FalloutShade(int16_t level);
