// The traitor game's state as world data: the one state record, the parameter
// table of vrell.txt, the record of a traitor case and the few flags beside
// them that the shell, the simulation and the advisors read or set. The
// traitor game changes them; a saved world carries the record and the cases.
#pragma once
#include <cstdint>

constexpr int VRELL_LIST_MAX = 50;
constexpr int VRELL_RECIPIENTS_MAX = 174;

// The state of a target by its position in its list.
enum : uint8_t {
    TARGET_IDLE = 0,
    TARGET_SEEDED = 1,     // a seed action is queued
    TARGET_SCHEDULED = 2,  // its espionage is queued
    TARGET_DONE = 3,       // the final action happened
    TARGET_CANCELLED = 4,  // an action against it was stopped
};

// The alarm bar's mode.
enum : int32_t { ALARM_RUNNING = 0, ALARM_EMPTY = 1, ALARM_FULL = 2 };

// Times are seconds since 1970 (GAME_EPOCH + game seconds), unsigned as the
// queue's are: the clock runs past January 2038. Reserved fields are carried
// through a save and a load.
struct TVrellState {
    uint8_t Active;   // a traitor game runs
    int8_t CabPos;    // the traitor's cabinet post, -1 none
    int16_t Phase;    // 1..3; 4 once the last traitor was unmasked
    uint32_t PhaseStart;
    int16_t Number;   // traitors unmasked + 1
    uint8_t CoupDone;          // the coup list takes no further actions
    uint8_t AssassinationDone; // the assassination list takes no further actions
    uint8_t FinalPhase;        // reserved
    int32_t DoubleClueWeight;  // threshold of a country clue's second statistic
    uint8_t AlarmRaised;       // the alarm went off in this game
    int32_t NukeStep;          // 1..6 of the final nuclear sequence
    int32_t AlarmMode;         // ALARM_
    uint32_t AlarmDeadline;    // the earliest pending traitor action, 0 none
    uint32_t AlarmStart;
    uint32_t AlarmMidpoint;
    int32_t Reserved1;
    uint8_t AlarmFlag; // reserved, 0
    int16_t Reserved2[2];
    int16_t AssassinationList[VRELL_LIST_MAX];
    uint8_t AssassinationState[VRELL_LIST_MAX];
    int16_t AssassinationRegion;
    int16_t NumCountries_AssassinationRegion;
    int16_t AssassinationCountry;
    int16_t Reserved3;
    int16_t CoupList[VRELL_LIST_MAX];
    uint8_t CoupState[VRELL_LIST_MAX];
    int16_t CoupRegion;
    int16_t NumCountries_CoupRegion;
    int16_t CoupCountry;
    int16_t NuclearList[VRELL_LIST_MAX];
    uint8_t NuclearState[VRELL_LIST_MAX];
    int16_t NuclearRegion;
    int16_t NumCountries_NuclearRegion;
    int16_t NuclearCountry;
    int16_t NukeRecipients[VRELL_RECIPIENTS_MAX];
    int16_t NumNukeRecipients;
    int16_t FinalTargetIndex;  // reserved, -1
    int16_t FinalTargets[5];   // reserved
    int16_t NumAidRecipients;  // reserved, 0
    int16_t AidRecipients[VRELL_LIST_MAX]; // reserved
    uint8_t RoomClueMarks[10];
    uint8_t Reserved4;
    int32_t EventsThisPhase;
    int32_t EventLimit; // shown only; -1 "NO LIMIT"
    int32_t SeedLead[3]; // days, by list: assassination, coup, nuclear
    uint8_t LastClueKind;
    uint8_t LastClueIndex;
    uint8_t ClueBudget;  // 100 or more: suspects never confirmed by running dry
    int32_t DropsPerEvent;
    int32_t StopAttempts; // crisis options tried against traitor events
    int32_t NextCaseId;
    int32_t ClosedCases;
};
extern TVrellState VRELL_State;

// 4 rows of 23 parameters: rows 0..2 for phases 1..3, row 3 for the final
// nuclear sequence and the crisis options. Rows 0..2 are saved with a world.
constexpr int VRELL_VALUE_ROWS = 4;
constexpr int VRELL_VALUES_PER_ROW = 23;
extern int8_t VRELL_Values[VRELL_VALUE_ROWS][VRELL_VALUES_PER_ROW];
// The rows the table holds before vrell.txt is read.
extern const int8_t VRELL_BuiltInValues[VRELL_VALUE_ROWS][VRELL_VALUES_PER_ROW];

// Beside the record, for the running program only.
extern uint8_t VRELL_AlarmShown;      // the alarm bar may be drawn
extern uint8_t VRELL_CancelWholeGame; // the next phase change cancels the whole game's history
extern int32_t VRELL_Step6AlarmMode;  // the alarm mode of the last nuclear step
// The advisors' marks on the traitor game, reset by a new world: the
// shortest delay of any attempt on the President queued so far (999 at
// start) and the disciplines of innocent advisors (nothing reads that count).
extern int32_t AssassinationMinDays;
extern int32_t InnocentsDisciplined;

// A suspect row of a traitor case.
constexpr uint8_t SUSPECT_UNKNOWN = 255;   // shown "Advisor Unknown"
constexpr uint8_t SUSPECT_KNOWN = 254;
constexpr uint8_t SUSPECT_CONFIRMED = 252; // else 0..5: the post the player named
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
// The open cases, oldest first; NextCaseId - ClosedCases of them.
extern TVVEvent* VRELL_CaseListHead;
extern TVVEvent* VRELL_CaseListTail;

// The state of a world without a traitor game (and of the program's start):
// the new-world values of every field, the parameter rows left alone.
void ClearVrellState();
