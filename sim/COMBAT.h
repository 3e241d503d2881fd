// Wars and troops: the war files (CONFLICT.FIL, TROOPS.FIL, DAMAGE.FIL,
// CONTIG.FIL), starting and joining wars, troop build-up, deployment and
// stationing, the war report and war-room figures, the daily battles and the
// end of wars.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "shell/gamestate.h"
#include "shell/records.h"
#include "sim/simrecords.h"

enum { SIDE_ATTACKING = 0, SIDE_DEFENDING = 1, SIDE_OBSERVING = 2 };
constexpr uint8_t CONFLICT_ACTIVE = 1;
constexpr uint8_t RECORD_ENDED = 255;
constexpr uint8_t TROOP_ACTIVE = 0;
extern const char* const SideWords[3];

// A country's area: its neighbours, then the country itself (counted).
struct TAreaList {
    int16_t Count;
    int16_t Countries[NEIGHBOURS_MAX + 1];
};

// One side of a war theatre.
struct TForceTotals {
    double Strength, Reserves, Mobilisable, Morale, DeadTotal, DeadShare, EquipmentLost,
        HomeTroops, PopulationSum, SpendingSum, LERAverage, AmbitionAverage, PoliceAverage;
    int16_t Count;
};

// The war room's report text (null while no report is open), its war state
// and the U.S. troop level chosen in its troop dialog.
extern std::string* WAR_ReportText;
extern int16_t WAR_State;
extern int32_t WAR_TroopLevel;

// ---- the war files ---------------------------------------------------------
// Read whole (a missing file reads as empty, damage as zeros) and rewritten
// whole through a temporary file renamed over the old one.
std::vector<TConflictRec> LoadConflictFile();
void SaveConflictFile(const std::vector<TConflictRec>& recs);
std::vector<TTroopRec> LoadTroopFile();
void SaveTroopFile(const std::vector<TTroopRec>& recs);
void LoadDamageFile(TWarDamage damage);
void SaveDamageFile(const TWarDamage damage);

// A country's list as CONTIG.FIL holds it (the file is read once and again
// only when it changes): 1; 0 when the file holds no whole list for it; -1
// when the file does not open.
int NeighbourListOf(int16_t country, TNeighbourList* out);
int16_t ReadNeighbours(int16_t country, TAreaList* list);
int16_t IsNeighbour(int16_t country, int16_t other);
bool InArea(const TAreaList& list, int16_t country);
void SetConflictSide(int16_t participant, int16_t theatre, int16_t side);
void SetTroopLevel(int16_t owner, int16_t location, uint32_t level);
int16_t FindTroopRecord(int16_t owner, int16_t location, TTroopRec* out);
void MarkConflictSides(int16_t participant, uint8_t sides[NUM_COUNTRIES],
                       const std::vector<TConflictRec>& conflicts);
double SumTroopsInTheatre(int16_t owner, const TAreaList& list, const std::vector<TTroopRec>& troops);
double SumDeadInArea(int16_t owner, const TAreaList& list, const std::vector<TTroopRec>& troops);
double SumUSDeadInArea(const TAreaList& list, const std::vector<TTroopRec>& troops);
double SumOwnerTroops(int16_t owner, const std::vector<TTroopRec>& troops);
int16_t StrongestParticipant(int16_t theatre, int16_t side, const TAreaList& list,
                             const std::vector<TTroopRec>& troops,
                             const std::vector<TConflictRec>& conflicts);
void CompactConflictFile();
void CompactTroopsFile();

// ---- starting and joining wars ---------------------------------------------
int16_t StartWar(int32_t parent, double probability, const uint8_t* suspects, int16_t attacker,
                 int16_t victim);
int16_t DefendCountry(int16_t defender, int16_t theatre);

// ---- troops -----------------------------------------------------------------
void BuildUpTroops();
void DeployTroops(int32_t parent, int16_t owner, int16_t target);
int16_t NegotiateStationing(int16_t owner, int16_t target, int16_t ask, int16_t report);
int32_t InvasionForceNeeded(int16_t owner, int16_t location);
void PlanInvasionBuildUp(int16_t attacker, int16_t target);
void KillTroopsNear(int16_t country, double fraction);
int32_t SumTroopStrength(int16_t owner, int16_t location);
int16_t WillingHost(int16_t host, int16_t guest);
int16_t HostFilter(int16_t host, int16_t guest);
int16_t AcceptanceDraw(int16_t host, int16_t guest);

// ---- war report and war-room figures ----------------------------------------
struct TWarReportRow {
    int32_t Strength, Dead;
    uint8_t Side; // SIDE_ or 255 none
};
// The caller frees the text with FreeMemory.
char* BuildWarReport(int16_t country);
int16_t GatherTheatreTroops(int16_t country, TWarReportRow rows[NUM_COUNTRIES]);
void RefreshWarFigures();
void AddForceTotals(TForceTotals* totals, const TAreaList& area, int16_t participant,
                    const std::vector<TTroopRec>& troops, const uint8_t* numbers,
                    const uint8_t* countries);
int16_t ComputeTheatreForces(int16_t country, TForceTotals* attacker, TForceTotals* defender,
                             double* usDead, const std::vector<TConflictRec>& conflicts,
                             const std::vector<TTroopRec>& troops);
int16_t EstimateBattleOdds(const TForceTotals* attacker, const TForceTotals* defender);
void AppendWarReportLine(const char* text);

// ---- daily battles and the end of wars ---------------------------------------
void RunWarDay();
void SurrenderWar(int16_t losingSide, int16_t theatre, const TAreaList& area,
                  std::vector<TConflictRec>* conflicts, std::vector<TTroopRec>* troops,
                  uint8_t* countries, uint8_t* numbers);
uint32_t OccupationForceSize(int16_t victor, int16_t theatre, int16_t mode, const TAreaList& area,
                             std::vector<TTroopRec>* troops, uint8_t* countries, uint8_t* numbers);
int16_t ReturnToAutonomy(int16_t theatre, int16_t winner, uint8_t* countries, uint8_t* numbers);
void RestoreInitialRecords(int16_t country, uint8_t* numbers, uint8_t* countries);
void DrawInstalledGovernment(int16_t friendly, uint8_t* numbers, int16_t reference, int16_t country);
void SurrenderToOpponent();

// The war table (kill rates and popularity values by odds row) and thresholds.
extern const double WAR_Table[21][4];
extern const float WAR_OddsThresholds[20];

// Appends to the war room's report while the war room is open.
void WarReport(const std::string& text);
