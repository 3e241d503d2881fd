// The hub of sector doors: the door screens, the pans between them, the jump
// points, the sector exit, and LeaveSector, which closes whatever screen is on
// show before another opens.
#pragma once
#include <cstdint>

#include "sectors/MAPVIEW1.h" // the maps sector's screen codes
#include "shell/sectorscreens.h"

struct TScreen;
struct TControl;
struct TPushButton;
struct TPolygonButton;

enum : int32_t {
    SCREEN_VORTEX = 100,
    SCREEN_MAPS_DOOR = 200,
    SCREEN_FACTBOOK_DOOR = 300,
    SCREEN_FACTBOOK = 301,
    SCREEN_BUDGET_DOOR = 400,
    SCREEN_BUDGET = 401,
    SCREEN_SYSTEM_DOOR = 500,
    SCREEN_WARROOM_DOOR = 600,
    SCREEN_WARROOM = 601,
    SCREEN_ADVISORS_DOOR = 700,
    SCREEN_ADVISORS = 701,
    SCREEN_START_MENU = 900,
    SCREEN_START_LOAD = 902,
    SCREEN_GAME_OVER = 1000,
    SCREEN_GAME_OVER_LOAD = 1002,
};
// Stack screens of the shell's own screens.
enum : int { STACK_HUB = 0, STACK_MAPS = 2, STACK_SYSTEM = 5, STACK_START_MENU = 9, STACK_GAME_OVER = 10 };

extern int32_t HUB_EntranceScreen;
// HUB_Jumping and the sector exit HUB_SectorExit: shell/sectorscreens.h.
extern TPushButton* HUB_Door;
extern TPolygonButton* HUB_LeftEdge;
extern TPolygonButton* HUB_RightEdge;
extern TPolygonButton* HUB_TopEdge;
// The flics of the last door move, in order (for tests and the debug trace).
extern char HUB_LastPan[2][16];

// Screen i of the screen stack, made (with any before it) when missing.
TScreen* EnsureStackScreen(int index);
// The sector exit control, made on first use.
TPushButton* HubSectorExit();

void BuildHubButtons();
void SetHubCursor();
void EnterDoor_HOVER();
void PanLeft_HOVER();
void PanRight_HOVER();
void PanUp_HOVER();

void LeaveSector(int16_t fadeSteps, uint8_t fadeSound);
void JumpToEntrance();
void DoorScreen_CLOSE();
void StartMenu_CLOSE();
void SystemMenu_CLOSE();

void PanLeft_CLICK(TControl* c);
void PanRight_CLICK(TControl* c);
void EnterDoor_CLICK(TControl* c);
void VortexDoor_CLICK(TControl* c);

void VortexJumpPoint_CLICK(TControl* c);
void MapsJumpPoint_CLICK(TControl* c);
void FactBookJumpPoint_CLICK(TControl* c);
void BudgetJumpPoint_CLICK(TControl* c);
// The sector screens' exit: the hub's exit control on each built screen.
void AddSectorExits();
void SystemJumpPoint_CLICK(TControl* c);
void WarRoomJumpPoint_CLICK(TControl* c);
void AdvisorsJumpPoint_CLICK(TControl* c);
void SectorExit_CLICK(TControl* c);
// Closes the screen on show for the maps sector (the executive action
// summary opens there from any screen).
void LeaveSectorForMaps();
