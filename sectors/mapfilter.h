// The filter panel below the map: five pages of six colouring modes, the
// overlay switch, and the traitor-target filter that narrows the countries
// down to those whose statistics match a traitor case's revealed clues.
#pragma once
#include <cstdint>
#include <vector>

struct TControl;
struct TVVEvent;

constexpr int FILTER_PAGES = 5;
constexpr int FILTER_MODES_PER_PAGE = 6;
extern const int FILTER_PAGE_BASES[FILTER_PAGES];
extern const char* const FILTER_PAGE_NAMES[FILTER_PAGES];
extern const char* const FILTER_MODE_HELP[FILTER_PAGES][FILTER_MODES_PER_PAGE];
// The short forms of those texts that the buttons show on their faces; the
// third mode of the first page reads "Regional Powers" in the regional
// view (FILTER_REGIONAL_POWERS_LABEL).
extern const char* const FILTER_PAGE_LABELS[FILTER_PAGES];
extern const char* const FILTER_MODE_LABELS[FILTER_PAGES][FILTER_MODES_PER_PAGE];
extern const char* const FILTER_REGIONAL_POWERS_LABEL;
constexpr int FILTER_STATISTICS = 23;
// A revealed statistic passes within these factors of the target's figure;
// Quality of Life has a band of its own.
struct TFilterTolerance {
    double Low, High, QualityLow, QualityHigh;
};
constexpr TFilterTolerance FILTER_TOLERANCE = {0.8, 1.2, 0.75, 1.75};
constexpr int FILTER_WANTED = 5; // the targets page asks for five candidates

extern uint8_t MAP_FilterPanelOpen; // the filter buttons stand in for the call buttons
extern int32_t MAP_FilterMode;      // the mode chosen on the panel; 50 the targets page
extern void* CurLegendSave[2];      // the map and legend without (0) and with (1) the colouring
extern void* MAP_PanelSave;         // the screen under the panel
extern uint8_t MAP_ClockBeforeFilter;
extern int32_t MAP_FilterCaseId;    // the case on the targets page

void FilterToggle(TControl* c);
void FilterOverlay_CLICK(TControl* c);
void FilterPage_CLICK(TControl* c);
void FilterMode_CLICK(TControl* c);
void FilterLegend_DRAW();
void TargetsButton_CLICK(TControl* c);
void PrevCase_CLICK(TControl* c);
void NextCase_CLICK(TControl* c);
// The targets page of the current (0), previous (-1) or next (1) case.
void FilterTargets(int16_t step);
// Moves MAP_FilterCaseId by step (-1 from 0 wraps to the last id) until an
// id with a case is met; ids without one are passed over.
void StepCase(int16_t step);
// Colours the possible targets of a case, at least wanted of them.
void DisplayFilterClues(int32_t caseId, int16_t wanted);
// Releases the two saved map-and-legend pictures.
void ReleaseLegendSaves();

// The traitor cases as the filter sees them: a case by id (null none) and
// its status (-1 none).
TVVEvent* FindFilterCase(int32_t caseId);
int16_t GetVVEventStatus(int32_t caseId);
// The target country of a case: the history record's victim once it
// happened, the queue entry's while pending; -1 none.
int16_t CaseTargetCountry(const TVVEvent* c);

// The statistics of the filter, over whole data files.
struct TFilterData {
    const uint8_t* Countries;        // country.run
    const uint8_t* Numbers;          // numbers.fil
    const uint8_t* Strategies;       // strategy.run
    const std::vector<uint8_t>* Cia; // CIADATA.FIL
};
double FilterStatistic(const TFilterData& d, int k, int16_t country);
// v passes statistic k of the target's value t: within t x 0.8 .. t x 1.2
// (Quality of Life 0.75 .. 1.75), or equal for the ideology and nuclear tech.
bool FilterStatisticPasses(int k, double v, double t);
// The countries each pass marks (true: candidate), as DisplayFilterClues
// paints them; returns how many passes ran.
int FilterPasses(const TFilterData& d, uint32_t usedStats, int16_t target, int16_t wanted, bool candidate[174]);
