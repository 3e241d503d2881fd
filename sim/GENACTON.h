// Computer countries' actions: the weekly choice of actor, victim and action
// with its preparatory steps, action scenarios (decoys and the advisors'
// suggestions), the QRec list of held queue records, and the small war
// judgements the advisors ask for.
#pragma once
#include <cstdint>

#include "shell/gamestate.h"
#include "shell/records.h"
#include "sim/simrecords.h"

struct TActionAssessment;

// The leader of the country's team (Bloc & TEAM_MASK); -1 when it has none,
// when the team number has no leader entry (teams 16..20) or the entry is no
// country.
int16_t TeamLeaderOf(const TCountryRecord* country);

// ---- the weekly choice ---------------------------------------------------------
// Up to three passes, each choosing an actor, a victim and an action and
// queueing it. Returns the code of the last pass (-1 when it queued nothing)
// and its victim. The country given only serves to refuse the U.S.
int16_t GenerateCountryAction(int16_t country, int16_t* victim);
// The calendar's form.
void GenerateCountryAction(int16_t country);

// What one pass of the weekly choice did, step by step, for the tests and the
// world's figures (docs/world-dynamics.md); the hook is empty in the game.
struct TChoiceTrace {
    int16_t Pass = 0;          // 0, 1 or 2
    int16_t Actor = -1;        // -1: the pass did not run (the peace draw) or found no actor
    int16_t Victim = -1;       // -1: none found
    int16_t Relation = 0;      // actor to victim, 1..7; 0 before the victim
    uint8_t Principled = 0;    // the ethic draw made the actor principled
    int8_t Class = -1;         // the class drawn (0 most hostile .. 4); -1 principled
    int8_t Column = 0;         // the weight column by peace and relation (1..6); 0 principled
    int8_t Row = -1;           // the choice row, -1 none
    int16_t RowAction = -1;    // the row's action (trade rows negative) before any change
    int16_t Code = -1;         // the action queued, -1 none
};
extern void (*GENACTON_TraceHook)(const TChoiceTrace& choice);

// ---- scenarios -----------------------------------------------------------------
constexpr int SCENARIO_STEPS_MAX = 10;
struct TScenarioStep {
    uint8_t Status;
    int32_t Offset; // seconds from the base time
    int16_t EventType, EventCode, ActingCountry, VictimCountry, HoldAmount;
};
struct TActionScenario {
    int64_t BaseTime; // GAME_EPOCH scale
    float OldEthic, OldAmbition;
    uint8_t Kind;
    int32_t StepCount;
    TScenarioStep Steps[SCENARIO_STEPS_MAX];
};

// The figures of an advisor's profile that colour a scenario (the advisors
// fill them from their profile).
struct TScenarioAdvisor {
    int16_t CabPos;
    float StartEthic;  // the advisor's ethic when the presidency began
    float Ethic, Ambition;
    float Hawkishness;
    float Influence;   // 0..100
};

TActionScenario* NewScenario(int64_t baseTime, float ethic, float ambition, uint8_t kind);
void AddScenarioStep(TActionScenario* s, const TQueueRec* rec);
int16_t QueueScenario(const TActionScenario* s);
void FreeScenario(TActionScenario* s);
// The scenario of one action by the actor (victim -1: the actor chooses;
// the victim chosen is written back); null when the actor plans nothing.
TActionScenario* BuildScenario(const TScenarioAdvisor* advisor, int16_t actor, int16_t* victim);

// ---- decoys --------------------------------------------------------------------
extern uint8_t DECOY_Count[NUM_COUNTRIES];
extern int32_t DECOY_Limit;
void SetupInitialDecoys(int16_t rounds, int16_t limit);
void SetupDecoyEvents(int16_t rounds, int32_t offset, int16_t minDays, int16_t maxDays, int16_t minHours,
                      int16_t maxHours);

// ---- the QRec list -------------------------------------------------------------
struct TQRecNode {
    TQueueRec* Rec;
    TQRecNode* Next;
};
// The list AddQueueEntry holds entries on while QSTUFF_AddToQRecList is set.
extern TQRecNode* QSTUFF_QRecList;
// A copy of the record in a new node in front of head; the new head (head
// unchanged when no memory).
TQRecNode* AddToQRecList(TQRecNode* head, const TQueueRec* rec);
// Queues every record, front (newest) first.
void FlushQRecList(TQRecNode* head);
void FreeQRecList(TQRecNode* head);
// The same on QSTUFF_QRecList; freeing empties it.
void AddToQRecList(const TQueueRec* rec);
void FlushQRecList();
void FreeQRecList();
int QRecListCount();
// Entry i counted from the front, null past the end.
const TQueueRec* QRecListEntry(int i);

// ---- the advisors' judgements --------------------------------------------------
// The U.S. sides in a war on the country's soil (bit 0 attacking, bit 1
// defending), given back and in stakes.
int16_t AidWarStakes(int16_t country, int16_t* stakes);
// The advice code (4, 13, 26, 27, 29, 30, 32, 34, 35; -1 none) and the
// country to receive the aid for an aid category 0..10.
void ForAidAdvice(int16_t country, int16_t category, int16_t force, int16_t* advice, int16_t* aidCountry);
// The advisor's suggested action against the country (the scenario, which
// the caller frees; null for none); the assessment is filled when given.
TActionScenario* SuggestUSAction(const TScenarioAdvisor* advisor, int16_t country, int16_t level,
                                 TActionAssessment* assessment);

// Tables of the choice.
extern const uint8_t ACTION_ClassThresholds[6][5];
extern const uint8_t ACTION_PeaceColumns[6][7];
struct TChoiceRow {
    int16_t Action; // -2 trade down, -3 trade up
    uint8_t Weights[6];
};
extern const TChoiceRow ACTION_ChoiceRows[28];
extern const uint8_t ACTION_AdvisorWeights[6][26];
