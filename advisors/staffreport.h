// The staff report driver: the report kinds, the template of the kind and
// view, the work tables filled from the world data for the kind's filler,
// the fillers, and the printout of the finished report.
#pragma once
#include <cstdint>
#include <string>

#include "shell/gamestate.h"

enum : int16_t {
    REPORT_CHIEF_OF_STAFF = 0,
    REPORT_NATIONAL_SECURITY = 1,
    REPORT_STATE = 2,
    REPORT_DEFENSE = 3,
    REPORT_NEWS = 4,
    REPORT_CIA = 5,
    REPORT_ECONOMIC = 6,
    REPORT_KINDS = 7,
};
constexpr int REPORT_TEMPLATE_BYTES = 5000;
constexpr int REPORT_REGION_MEMBERS = 32;

// The report kind a cabinet post asks for (posts 4 and 5 skip kind 4).
int16_t ReportKindOfPost(int16_t post);

struct TReportCountryRow {
    double Value[17];
    uint8_t Bloc;
    uint8_t Mark;
    int16_t Whole[2];
    float Figure[2];
    // The third figure: the numbers record's 4 bytes at offset 44 (manpower),
    // kept as the unsigned number they are.
    uint32_t Manpower;
};

struct TReportRegionRow {
    int16_t MemberCount;
    int16_t Members[REPORT_REGION_MEMBERS]; // -1 in slots without a member
    double RegionValue[19];
    int16_t RegionWhole[3];
    int16_t RegionList[15];
};

// The work tables, allocated for one build and freed when the filler returns.
extern TReportCountryRow* RPT_CountryRows; // NUM_COUNTRIES
extern TReportRegionRow* RPT_RegionRows;   // NUM_REGIONS

// World values kept beside the tables; they keep their last values between
// builds.
struct TUSSnapshot {
    int16_t Country;
    uint8_t Bloc;
    double TotalInfluence;
    // The U.S. strategy record's aid budget lines (offsets 88, 96, 104, 112)
    // and its intelligence aid budget (offset 56).
    double MilitaryAidBudget, EconomicAidBudget, HumanitarianAidBudget, NuclearAidBudget;
    double IntelligenceAidBudget;
};
extern int16_t RPT_WorldCounts[3];
extern double RPT_WorldStrategicValue;
extern double RPT_WorldNuclearSpending;
extern double RPT_WorldMeans[5];
extern double RPT_WorldGrowth;
extern int16_t RPT_TopTen[10];
extern uint8_t RPT_Tally[NUM_COUNTRIES];
extern TUSSnapshot RPT_USSnapshot;

// The finished report as the office's text pane takes it; the stored length
// is cleared whenever the selected country changes.
struct TStaffReportResult {
    char* Start;
    int32_t Length;
    char* End;
    char* FirstLine;
    char* Top;
};
extern TStaffReportResult ADV_ReportResult;

// Builds the kind's report into ADV_ReportBuffer; every failure ends the
// program.
void BuildStaffReport(int16_t kind);
// Builds it with the text alignment the driver's drawing expects, and sets
// ADV_ReportResult to the finished text.
void GenerateStaffReport(int16_t kind);
// Forgets the remembered result (SHELL_Port.ClearStaffReportResult).
void ClearStaffReportResult();

// The template's file name for a kind and view, made from the name pattern
// of advicel.fil's first line.
std::string ReportTemplateName(const std::string& pattern, int16_t kind, int16_t view);
// The printout's file name for a kind and view ("OutBuf3c.prt").
void PrintoutName(int16_t kind, int16_t view, char out[16]);
