// What the world simulation calls and reads in the traitor game: cases and
// suspects of queued entries, the traitor's own actions, clue drops, the
// alarm and phases, the parameter table and the powers of the press test.
#pragma once
#include <cstdint>

struct TQueueRec;

// A suspect row of a traitor case.
constexpr uint8_t SUSPECT_UNKNOWN = 255;   // shown "Advisor Unknown"
constexpr uint8_t SUSPECT_KNOWN = 254;
constexpr uint8_t SUSPECT_CONFIRMED = 252; // else 0..5: the post the player guessed
struct TVVSuspect {
    uint8_t Advisor;  // cabinet slot of the suspect
    uint8_t State;    // SUSPECT_ or the player's guess
    int8_t CluesLeft; // -1 once used up
    uint8_t ClueWeights[11];
    uint8_t UsedClues[16]; // bit n: dossier clue n already revealed
};

// One open traitor case: follows a traitor action from the queue into the
// history file. The cases form one list in creation order.
constexpr uint8_t VVEVENT_PENDING = 0;  // waits in the queue
constexpr uint8_t VVEVENT_HAPPENED = 1; // carried out, has a history record
constexpr uint8_t VVEVENT_CLOSED = 2;   // freed at once, never kept
constexpr uint8_t VVEVENT_NO_SUSPECT = 255;
struct TVVEvent {
    uint8_t Status;
    uint16_t CaseId;
    uint32_t EventTime;
    uint32_t ClueInterval; // seconds between country clues
    uint8_t TargetFound;   // the player identified the target country
    uint8_t Stopped;       // a crisis option stopped the event
    int32_t EventRef;      // queue index while pending, then the history record's id
    TVVSuspect Suspects[3];
    uint32_t UsedStats;    // bit i: country statistic i already revealed
    uint32_t UsedFactbook; // bit i: factbook heading i already revealed
    uint8_t Drops;         // country clues planned
    uint8_t DropsLeft;
    uint32_t NextDropTime; // 0 none pending
    uint8_t CurSuspect;    // row under investigation, VVEVENT_NO_SUSPECT none
    TVVEvent* Prev;
    TVVEvent* Next;
};

// Further fields of the traitor state that the crisis options read.
extern uint8_t VRELL_FinalPhase;
extern int16_t VRELL_NukeRecipients[2];
extern int32_t VRELL_StopAttempts;
extern int32_t VRELL_AlarmMode;
// 4 rows of 23 parameters (rows 0..2 for phases 1..3).
extern int8_t VRELL_Values[4][23];

void PickSuspects(uint8_t withTraitor, int16_t code, uint8_t out[3]);
void BuildEventClueList(TQueueRec* entry, int16_t queueIndex, uint8_t out[3]);
void RecomputeVrellAlarm();
void UpdateVVEvent(int16_t caseId, int32_t reference, int16_t status);
TVVEvent* FindVVEvent(int16_t caseId);
void RecordStoppedVrellEvent(TQueueRec* entry);
int16_t GetVrellTargetState(TQueueRec* entry);
void AdvanceVrellPlot(TQueueRec* entry, uint8_t stopped);
void PlayVrellTaunt(int16_t category, int16_t leadIn);
void NukeAid(uint32_t time, int32_t parent, int32_t eventId, double probability, uint8_t* whoKnew, int16_t caseId,
             int16_t country);
void NukeLevelIncrease(uint32_t time, int32_t parent, int32_t eventId, double probability, uint8_t* whoKnew,
                       int16_t caseId, int16_t country);
void NukeUnitedStates(int32_t parent, int32_t eventId, double probability, int32_t further, int16_t caseId,
                      int16_t acting, uint8_t saveScreen);
void HandleSeedEspionage(int16_t acting, int16_t victim, int32_t parent, int16_t amount);
void AttemptAssassination(double chance, int16_t advisorId);
void HandleClueDrop(int16_t code, int32_t caseId, int32_t weight, int16_t country, uint8_t amount);
void TriggerVrellAlarm();
void EnterVrellPhase(uint8_t saveScreen);
void ShowTracerMessage(int16_t n);
double PresidentCurrentPower();
double VrellPower();
// The traitor's power in the stop chance (its advisor's current power).
double VrellAdvisorCurrentPower();
