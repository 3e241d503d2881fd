// The traitor's plot: three phases, each with a region whose countries are
// worked through in attack order by chains of covert actions placed in the
// world event queue, and in phase 3 the final nuclear sequence; what the
// queue executor reports back moves the plot on.
#pragma once
#include <cstdint>

#include "shell/vrellstate.h"

struct TQueueRec;

// ET_VV_ACTION codes.
enum : int16_t {
    VVC_NUKE_AID = 0,
    VVC_NUKE_US = 1,
    VVC_SEED_ESPIONAGE = 2,
    VVC_NUKE_LEVEL = 3,
    VVC_ASSASSINATE_PRESIDENT = 4,
};
// ET_VV_TIMER codes.
enum : int16_t { VVT_ALARM = 0, VVT_ENTER_PHASE = 1, VVT_TRACER_MESSAGE = 2 };
// The list an action belongs to, by the action code that ends its chain; in
// queue entries the Parent field names it as -1 or -2.
enum : int16_t { LIST_ASSASSINATION = 16, LIST_COUP = 15 };

// The ranking of the regions by the summed Total Influence of their members,
// smallest first (ties in region order), and the countries of a region.
void RankRegions(int16_t order[17]);
int16_t RegionCountries(int16_t region, int16_t* out, int max);

void InitPhase1();
void InitPhase2();
void InitPhase3();
void TriggerVrellAlarm();
void EnterVrellPhase(uint8_t saveScreen);
void HandleSeedEspionage(int16_t phase, int16_t country, int32_t listCode, int16_t days);
bool CancelSeedEspionage(int16_t country, int16_t list);
int16_t GetVrellTargetState(TQueueRec* entry);
void RecordStoppedVrellEvent(TQueueRec* entry);
void AdvanceVrellPlot(TQueueRec* entry, uint8_t stopped);
void AdvanceNukeSequence(int32_t step);
void NukeAid(uint32_t time, int32_t parent, int32_t eventId, double probability, uint8_t* whoKnew, int16_t caseId,
             int16_t country);
// Code 3 is never queued: nothing to do.
void NukeLevelIncrease(uint32_t time, int32_t parent, int32_t eventId, double probability, uint8_t* whoKnew,
                       int16_t caseId, int16_t country);
void NukeUnitedStates(int32_t parent, int32_t eventId, double probability, int32_t further, int16_t caseId,
                      int16_t acting, uint8_t saveScreen);
void CancelVrellEvents();
// Closes the pending cases whose queue entry is gone or aborted.
void CloseOrphanedCases();

// The scheduling routines: each queues one traitor action with its case.
void QueueSeedEspionage(int32_t leadDays, int16_t country, int16_t list, int16_t holdDays);
void ScheduleVrellEspionage(int16_t country, int16_t list, int32_t days);
void QueueVrellAssassination(int16_t country, int32_t days);
void QueueVrellArmsToRebels(int16_t country, int32_t days);
void QueueVrellSabotage(int16_t country, int32_t days);
void QueueVrellCoup(int16_t country, int32_t days);
void QueueVrellNuclearStrike(int16_t attacker, int16_t victim, int32_t days);
void QueueNukeAid(int16_t country, int32_t days);
void QueueNukeUnitedStates(int16_t country, int32_t days);

// A country's position in a list, -1 when it is not in it.
int ListPosition(const int16_t* list, int16_t count, int16_t country);
