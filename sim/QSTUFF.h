// The world event queue and the event history: the entry and history
// records, the system-wide event types, record states and action codes with
// their names, and the operations that keep the queue and append the history.
#pragma once
#include <cstdint>
#include <cstdio>
#include <string>

#include "sim/simrecords.h"
#include "sim/simservices.h"
#include "shell/cabinet.h"

enum {
    ET_NATURAL_DISASTER = 0,
    ET_COUNTRY_ACTION = 1,
    ET_PLAYER_ACTION = 2,
    ET_SOCIAL_ACTION = 3,
    ET_POPULARITY_HIT = 4,
    ET_NUCLEAR_EFFECT = 5,
    ET_WARNING = 6,
    ET_THREAT = 7,
    ET_VV_ACTION = 8,
    ET_CLUE_DROP = 9,
    ET_SCANDAL = 10,
    ET_ADVISOR_ASSASSINATION = 11,
    ET_ADVISOR_INTERRUPT = 12,
    ET_LEADERSHIP_HIT = 13,
    ET_VV_TIMER = 14,
    EVENT_TYPE_COUNT = 15,
};

enum { RS_PENDING = 0, RS_OCCURRED = 1, RS_ABORTED = 2, RS_DECOY = 3 };

enum {
    ACT_SOCIAL_REFORM = 0,
    ACT_HUMAN_RIGHTS = 1,
    ACT_DIPLOMATIC_ENVOY = 2,
    ACT_CULTURAL_EXCHANGE = 3,
    ACT_DIPLOMATIC_PRESENCE = 4,
    ACT_ECONOMIC_TIES = 5,
    ACT_CONDEMNATION = 6,
    ACT_INVESTMENT = 7,
    ACT_MOST_FAVORED_NATION = 8,
    ACT_REGULATE_TRADE = 9,
    ACT_RESTRICT_TRADE = 10,
    ACT_BLOCK_TRADE = 11,
    ACT_ARMS_TO_REBELS = 12,
    ACT_ESPIONAGE = 13,
    ACT_SABOTAGE = 14,
    ACT_COUP = 15,
    ACT_ASSASSINATE_LEADER = 16,
    ACT_NEGOTIATE_PEACE = 17,
    ACT_DISCOURAGE_MILITARY = 18,
    ACT_ENCOURAGE_MILITARY = 19,
    ACT_SURGICAL_STRIKE = 20,
    ACT_ATTACK = 21,
    ACT_DISCOURAGE_NUCLEAR = 22,
    ACT_ENCOURAGE_NUCLEAR = 23,
    ACT_NUCLEAR_STRIKE = 24,
    ACT_DEPLOY_TROOPS = 25,
    ACT_NUCLEAR_AID = 26,
};


constexpr uint32_t QUEUE_REMOVED = 0xFFFFFFFFu;
// Where an entry due past the queue's 32-bit times is kept: after the
// clock's top, so it never falls due.
constexpr uint32_t QUEUE_LAST_TIME = 0xFFFFFFFEu;
// A time a delay after another, on the queue's scale: every time the game
// works out ahead and keeps (queue entries, the advisors' deadlines, the
// traitor game's timers) is made here, so that a sum past the queue's 32-bit
// times is held at QUEUE_LAST_TIME instead of wrapping into the past. A sum
// before 1970 (a delay back from a time near it) is held at 0.
uint32_t QueueTimeAfter(int64_t time, int64_t delay);
constexpr int QUEUE_KEEP_MAX = 999; // entries left after any sort

// Names the game shows.
extern const char* const EventTypeNames[8];        // types 0..7
extern const char* const DisasterNames[5];
extern const char* const UnrestStageTexts[11];     // 1..10
extern const char* const NuclearEffectTexts[3];
extern const char* const CrisisOptionNames[12];    // [0] the press leak, then codes 0..10
extern const char* const VVActionNames[5];
extern const char* const ClueNames[3];
extern const char* const RecordStateNames[3];
extern const char* const ActionNames[26];
extern const char* const ActionPhrases[28];

// Switches of the queue.
extern uint8_t QSTUFF_SortOnInsert;
extern uint8_t QSTUFF_AddToQRecList;

// 0 queued (or held on the QRec list); -1 not queued: rejected, applied at
// once, or the queue is full. The caller's record is changed as it is queued.
int16_t AddQueueEntry(TQueueRec* rec);
int16_t SortQueue();
void PurgeQueue();
int16_t FindQueueEntry(int64_t time, int16_t type, int16_t code, int16_t acting, int16_t victim,
                       int32_t parent);
// The queue test of one entry by the rules of insertion (0), housekeeping (1)
// or execution (2); an out-of-range hit code is clamped in place.
bool QueueEntryPasses(TQueueRec* rec, int rules);

// Pending popularity changes, in the order they came due.
void PushPendingPopularity(const TPendingPopularity& p);
// Moves the oldest waiting change into QSTUFF_PendingPopularity; false when
// none waits.
bool TakePendingPopularity();
int PendingPopularityCount();
void ClearPendingPopularity();

// The event history, EVENT.RUN.
// openErr: when not 0, a history file that does not open ends the program
// with ExitProgram (openErr), as the action executors do, instead of the
// history's own markers.
int32_t AddHistory(THistoryRec* rec, int16_t openErr = 0);
// false (buffer cleared) when record n is not in the file.
bool ReadHistory(THistoryRec* buffer, int32_t n);
int32_t HistoryRecordCount();
// A history record of the common action form.
THistoryRec ActionHistoryRec(uint32_t timevalue, int16_t code, int16_t actor, int16_t victim,
                             int16_t result, int32_t eventId, const uint8_t* whoKnew, int32_t parent,
                             double probability, int16_t caseId);

// The executor (queue entry executor).
extern uint8_t QSTUFF_SnapshotTaken;
extern uint8_t QSTUFF_USIsVictim;
extern int32_t QSTUFF_SnapshotCountry;
extern uint8_t QSTUFF_GiveBackEventId;

// What the executor did with a computer country's action, for the tests and
// the world's figures (docs/world-dynamics.md); the hook is empty in the game.
// For EXEC_CARRIED_OUT the result is the action executor's (for an attack, 1
// when a war began or was joined, 0 for exercises).
enum { EXEC_ABANDONED = 1, EXEC_ALLY_STEPPED_IN, EXEC_POSTPONED, EXEC_CARRIED_OUT };
extern void (*QSTUFF_TraceHook)(const TQueueRec& entry, int16_t outcome, int16_t result);

int16_t ShouldAbortAction(int16_t acting, int16_t victim, float oldAmbition, float oldEthic, int16_t code);
int16_t PrepareInvasion(int32_t parent, int16_t attacker, int16_t target);
void NuclearHitOnUS(int16_t striker);
// nucdsc01.txt's seven phrases of a nuclear strike, each at most 129
// characters; false when the file does not open.
constexpr int NUCLEAR_TEXT_LINES = 7;
bool ReadNuclearTexts(std::string (&lines)[NUCLEAR_TEXT_LINES]);
void NuclearAftermath(int32_t parent, int16_t code, int16_t striker, int16_t struck);
// The action executor of a code (0..7, 8..13, 14..20, 21 and above).
int16_t ExecuteActionByCode(uint32_t time, int32_t parent, int32_t eventId, double probability,
                            uint8_t* whoKnew, int16_t caseId, int16_t acting, int16_t victim,
                            int16_t code, int16_t hold, uint16_t crisis, uint8_t report);

// The U.S. LER as it stands: the U.S. summary's (the U.S. record's before
// the working set exists).
double LiveUSLer();
// Sets the U.S. LER: the summary, the U.S. record and, while the U.S. is on
// show, its current-record buffer.
void WriteUSLer(double ler);
// The leadership hit of an entry: the U.S. LER x (percent + 100) / 100, at
// least 0, written to the U.S. record.
void ApplyLeadershipHit(uint32_t time, int32_t parent, int32_t eventId, double probability, int16_t caseId,
                        int16_t percent, int16_t acting, int16_t victim);
// Queues a President scandal (code 0) by the advisor, min..max days from now.
void QueuePresidentScandal(int8_t advisorId, int16_t kind, int16_t severity, int16_t minDays, int16_t maxDays);
