// What the game's start-up and main loop call in the sector screens: the
// start-up builders, the map feedback under the pointer, the command box,
// the Event Vortex host panel and the main-loop services.
#pragma once
#include <cstdint>

#include "sectors/CFILL.h"
#include "sectors/LEGENDS1.h"
#include "sectors/MAPVIEW1.h"
#include "sectors/actquote.h"
#include "sectors/mapfilter.h"
#include "sectors/overview.h"
#include "shell/budget.h"
#include "sectors/sectorbar.h"
#include "shell/sectorscreens.h"

// ---- start-up builders ----------------------------------------------------------
void BuildVortexButtons();
void BuildMapSectorButtons();
void BuildFactbookButtons();
void BuildBudgetButtons();
void BuildWarRoomButtons();

// ---- map feedback of the main loop ---------------------------------------------
// The screen pixels under the highlighted selected and hovered countries.
extern void* MAP_HoverArea;
extern void* MAP_SelectedArea;

// The Foreign Aid/Action command box.
extern uint8_t AIDBOX_AidWindowShown;
extern uint8_t ActionPanelShown;
extern uint8_t AidBudgetShown;
extern uint8_t MAP_AidChanged;
extern uint8_t ActionAdviceShown;
void OpenCommandBox();
void CloseCommandBox();
void CloseAidBudgetWindow();
void ShowActionAdvice(int16_t item);
// The virtual host panel over its corner (sectors/sectorbar.h).
void OpenVortexHostPanel();
void CloseVortexHostPanel();
// Main loop services: the Vortex's blinking labels and its ambient sounds,
// and when each acts next.
struct TWake;
void ServiceVortexLabels();
void ServiceVortexAmbience();
void VortexLabelsWake(TWake& wake);
void VortexAmbienceWake(TWake& wake);

// The factbook's hard-data panel and entry of the selected country.
void DrawHardDataPanel();
void LoadFactbookPane(int16_t country);

// The war room's second kind of troop display.
extern uint8_t WARROOM_TroopDisplayKind2;
