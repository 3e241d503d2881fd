// The traitor game's state as world data: the state the shell and the
// simulation read, the parameter table of vrell.txt, and the record of a
// traitor case. Only the traitor game changes them; a saved world carries them.
#pragma once
#include <cstdint>

// The fields of the traitor state that the shell and the simulation read.
struct TVrellState {
    uint8_t Active;
    int8_t CabPos; // the traitor's cabinet post, -1 none
    int16_t Phase; // 1..3
    int8_t Number;
    uint8_t AlarmShown;     // the alarm bar is on screen
    uint32_t AlarmDeadline; // 0 none
    uint8_t AlarmRaised;    // the alarm has gone off: the investigation is open
};
extern TVrellState VRELL_State;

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

// The open traitor cases in creation order, and the id the next case takes.
extern TVVEvent* VRELL_CaseHead;
extern int16_t VRELL_NextCaseId;

// Further fields of the traitor state: the plot's marks, the shortest delay
// of any attempt on the President queued so far (999 at start) and the
// disciplines of innocent advisors (nothing reads that count).
extern uint8_t VRELL_CoupDone;
extern uint8_t VRELL_AssassinationDone;
extern uint8_t VRELL_CancelWholeGame;
extern int32_t VRELL_AssassinationMinDays;
extern int32_t VRELL_InnocentsDisciplined;
// Further fields of the traitor state that the crisis options read.
extern uint8_t VRELL_FinalPhase;
extern int16_t VRELL_NukeRecipients[2];
extern int32_t VRELL_StopAttempts;
extern int32_t VRELL_AlarmMode;
// 4 rows of 23 parameters (rows 0..2 for phases 1..3).
extern int8_t VRELL_Values[4][23];

