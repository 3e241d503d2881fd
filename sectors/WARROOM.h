// The war room: the LER and Tech readouts under the map, the three-button
// action panel whose orders change with the war state, the troop window with
// its spin arrows, the war report, and the order buttons.
#pragma once
#include <cstdint>

struct TControl;
struct TPushButton;
struct TSpinArrows;
struct TWindow;
struct TScrollBar;

// The war room's controls (BuildWarRoomButtons).
extern TPushButton* WAR_TroopsButton;
extern TPushButton* WAR_TomorrowButton;
extern TPushButton* WAR_ActionButtons[3];
extern TWindow* WAR_TroopWindow;
extern TSpinArrows* WAR_TroopSpin;
extern TPushButton* WAR_TroopCommit;
extern TPushButton* WAR_TroopCancel;
extern TPushButton* WAR_PeaceFilterButton;
extern TPushButton* WAR_TroopFilterButton;
extern TWindow* WAR_ReportWindow;
extern TScrollBar* WAR_ReportScroll;
extern TPushButton* WAR_ReportExit;

extern uint8_t WAR_FilterOn;
extern int16_t WAR_FilterMode; // 0 none, 1 Peace Filter, 2 Troop Movement Filter
// Sets the filter and the troop display the shell and the main loop read.
void SetWarFilter(uint8_t on, int16_t mode);
extern int32_t WAR_SpinStep, WAR_SpinDelay, WAR_SpinRepeats;

// Tech = military spending / manpower / 1000, at least 1 (and 1 without manpower).
int32_t TechReadout(double militarySpending, uint32_t manpower);
void DrawLerTechReadout(int16_t country);
void ShowWarRoomActions(int16_t warState);
void RefreshWarRoomActions();

extern uint8_t WAR_RegionalView;
extern int32_t WAR_SavedActionStates[3];
extern int32_t WAR_ReportCountry;
void WarRoomWorldView(TControl* c);
void WarRoomRegionalView(TControl* c);
// The screen under the filters' legend and panel, saved by the first filter.
extern uint8_t* WAR_FilterSave;
// The Peace Filter and the Troop Movement Filter over the map; from its
// button a filter waits for a key or a click first.
void ShowPeaceFilter(bool fromButton);
void ShowTroopFilter(bool fromButton);
void WarRoomFilterOff();
void WarRoom_PEACEFILTER(TControl* c);
void WarRoom_TROOPFILTER(TControl* c);

void BuildWarRoomButtons();
// The troops button's help: "Troops in %s" of the country chosen now.
void TroopsButton_HELP();
void WarRoomScreenOpen();
void WarRoomScreen_CLOSE();

// The troop window and its spin arrows.
void WarRoom_TROOPLEVEL(TControl* c);
void TroopWindow_DRAW();
void TroopWindow_CLOSE(TWindow* w);
void TroopWindow_CANCEL(TControl* c);
void TroopWindow_COMMIT(TControl* c);
void TroopSpin_PRESS();
void TroopSpin_UP();
void TroopSpin_DOWN();
void TroopSpin_RELEASE();
// One step of the held arrows: the level moved by the step (up to the U.S.
// troop total, down to 0) and the step's pace by the repeats and the level.
void StepTroopLevel(bool up, uint32_t total);

// The war report.
int16_t NewWarReportText(int32_t size);
void WarRoom_TROOPSIN(TControl* c);
void ShowBattleReport();
void WarRoom_TOMORROW(TControl* c);
void WarReport_SCROLL();
void WarReport_EXIT(TControl* c);

// The orders.
void WarRoom_ATTACK(TControl* c);
void WarRoom_NEWGOVERNMENT(TControl* c);
void WarRoom_DEFEND(TControl* c);
void WarRoom_DEMANDSURRENDER(TControl* c);
void WarRoom_SURRENDER(TControl* c);
