#include "sectors/sectorservices.h"

#include "shell/servicetrace.h"

VV_PLACEHOLDER void BuildVortexButtons() { ServiceTrace("BuildVortexButtons"); }
VV_PLACEHOLDER void BuildMapSectorButtons() { ServiceTrace("BuildMapSectorButtons"); }
VV_PLACEHOLDER void BuildFactbookButtons() { ServiceTrace("BuildFactbookButtons"); }
VV_PLACEHOLDER void BuildBudgetButtons() { ServiceTrace("BuildBudgetButtons"); }
VV_PLACEHOLDER void BuildWarRoomButtons() { ServiceTrace("BuildWarRoomButtons"); }

VV_PLACEHOLDER double BUDGET_ProjectionBase[3];
VV_PLACEHOLDER double BudgetLevers[LEVER_COUNT];
VV_PLACEHOLDER double BudgetReference[LEVER_COUNT];
VV_PLACEHOLDER double EnactedBudget[LEVER_COUNT + 1];
VV_PLACEHOLDER double BUDGET_Projection[BUDGET_PROJECTION_FIGURES];
VV_PLACEHOLDER double BUDGET_MonthlyFigures[BUDGET_MONTHLY_FIGURES];
VV_PLACEHOLDER int16_t DecoyCheckLimit = 0;

VV_PLACEHOLDER void EndOfYearWarning() { ServiceTrace("EndOfYearWarning"); }
VV_PLACEHOLDER void MonthlyAdjustments() { ServiceTrace("MonthlyAdjustments"); }
VV_PLACEHOLDER void DrawGameDate(int16_t) { ServiceTrace("DrawGameDate"); }

VV_PLACEHOLDER TMapRect MapRect = {11, 64, 511, 334};
VV_PLACEHOLDER uint8_t MAP_CountryColour[174];
VV_PLACEHOLDER uint8_t MAP_FilterShown = 0;
VV_PLACEHOLDER uint8_t MAP_FilterPanelOpen = 0;
VV_PLACEHOLDER void* MAP_HoverArea = nullptr;
VV_PLACEHOLDER void* MAP_SelectedArea = nullptr;
VV_PLACEHOLDER char MAP_TitleText[80] = "";

// No map is drawn yet: no screen shows the clickable map and no point is a country.
VV_PLACEHOLDER int16_t IsMapScreen() { return 0; }
VV_PLACEHOLDER int16_t CountryAtPoint(int16_t, int16_t) { return -1; }
VV_PLACEHOLDER void FormatCountryTitle(int16_t) { ServiceTrace("FormatCountryTitle"); }
VV_PLACEHOLDER int16_t PaintCountry(int16_t, int16_t) { return 0; }
VV_PLACEHOLDER void* SaveCountryArea(int16_t) { return nullptr; }
VV_PLACEHOLDER void RestoreCountryArea(int16_t, void*) { ServiceTrace("RestoreCountryArea"); }
VV_PLACEHOLDER void ShowMapMode(int16_t) { ServiceTrace("ShowMapMode"); }
VV_PLACEHOLDER void BuildCity(int16_t) { ServiceTrace("BuildCity"); }

VV_PLACEHOLDER uint8_t MAP_CommandBoxOpen = 0;
VV_PLACEHOLDER uint8_t MAP_ActionPanelOpen = 0;
VV_PLACEHOLDER uint8_t MAP_AidBudgetOpen = 0;
VV_PLACEHOLDER uint8_t MAP_AidChanged = 0;
VV_PLACEHOLDER uint8_t MAP_ActionAdviceShown = 0;
VV_PLACEHOLDER uint8_t VORTEX_HostPanelOpen = 0;
THotSpot* VORTEX_HostZone = nullptr;
VV_PLACEHOLDER void OpenCommandBox() { ServiceTrace("OpenCommandBox"); }
VV_PLACEHOLDER void CloseCommandBox() { ServiceTrace("CloseCommandBox"); }
VV_PLACEHOLDER void CloseAidBudgetWindow() { ServiceTrace("CloseAidBudgetWindow"); }
VV_PLACEHOLDER void ShowActionAdvice(int16_t) { ServiceTrace("ShowActionAdvice"); }
VV_PLACEHOLDER void OpenVortexHostPanel() { ServiceTrace("OpenVortexHostPanel"); }
VV_PLACEHOLDER void CloseVortexHostPanel() { ServiceTrace("CloseVortexHostPanel"); }
VV_PLACEHOLDER void ServiceVortexLabels() { ServiceTrace("ServiceVortexLabels"); }
VV_PLACEHOLDER void ServiceVortexAmbience() { ServiceTrace("ServiceVortexAmbience"); }

VV_PLACEHOLDER uint8_t WARROOM_TroopDisplay = 0;
VV_PLACEHOLDER uint8_t WARROOM_TroopDisplayKind2 = 0;
VV_PLACEHOLDER char WARROOM_TroopCaption[80] = "";
