// The action executors and the frame they share: working copies of both
// countries' records (index 0 the actor, 1 the victim), the follow-up
// template, the completion (write-back, world figures, history, report,
// reactions) and the executive summary hooks.
#pragma once
#include <cstdint>
#include <string>

#include "shell/curcountry.h"
#include "shell/records.h"
#include "sim/simrecords.h"

// The executors share one argument list; 1 success, 0 failure (the covert
// executor also -10 and -20 when the presidency ends).
int16_t ExecuteDiplomaticEvent(uint32_t time, int32_t parent, int32_t eventId, double probability, uint8_t* whoKnew,
                               int16_t caseId, int16_t acting, int16_t victim, int16_t code, int16_t hold,
                               uint16_t crisis, uint8_t report);
int16_t ExecuteEconomicEvent(uint32_t time, int32_t parent, int32_t eventId, double probability, uint8_t* whoKnew,
                             int16_t caseId, int16_t acting, int16_t victim, int16_t code, int16_t hold,
                             uint16_t crisis, uint8_t report);
int16_t ExecuteCovertEvent(uint32_t time, int32_t parent, int32_t eventId, double probability, uint8_t* whoKnew,
                           int16_t caseId, int16_t acting, int16_t victim, int16_t code, int16_t hold,
                           uint16_t crisis, uint8_t report);
int16_t ExecuteMilitaryEvent(uint32_t time, int32_t parent, int32_t eventId, double probability, uint8_t* whoKnew,
                             int16_t caseId, int16_t acting, int16_t victim, int16_t code, int16_t hold,
                             uint16_t crisis, uint8_t report);

// Shows a statement of condemnation by speaker against target.
void IssueCondemnation(int16_t speaker, int16_t target, int16_t relation, int16_t parentCode);
// The statement IssueCondemnation would show (empty when none); the draw is made.
std::string PickCondemnation(int16_t target, int16_t relation, int16_t parentCode);
// Statement index of condemn1.txt (no parent) or condemn2.txt (about a parent
// event) as shown, empty past the end; and the statement window for a text.
std::string CondemnationStatement(int16_t target, uint8_t aboutParent, int16_t index);
void ShowCondemnation(int16_t speaker, int16_t target, const std::string& text);

// ---- the shared frame ----------------------------------------------------------------

struct TActFrame {
    uint32_t Time;
    int32_t Parent, EventId;
    double Probability;
    uint8_t* WhoKnew;
    int16_t CaseId, Actor, Victim, Code, Hold;
    uint16_t Crisis;
    uint8_t Report;

    uint8_t CB[2][COUNTRY_REC_BYTES], NB[2][NUMBERS_REC_BYTES], AB[2][ASSET_REC_BYTES], MB[2][MORENUMS_REC_BYTES],
        SB[2][STRATEGY_REC_BYTES];
    TCountryRecord C[2];
    TCountryNumbers N[2];
    TCountryAssets A[2];
    TCountryMoreNums M[2];
    TCountryStrategy S[2];
    TCountryRecord OldC[2]; // after the first recalculation
    TCountryNumbers OldN[2];
    TActionSnapshot Snapshot;

    int16_t Slot[2], Region[2], Leader[2];
    int16_t Rel, Factor, Weight;
    double Anxiety;
    int16_t SavedCurrent;
    std::string News;
    TQueueRec Template;
};

// Checks the arguments (actor and victim 0..173, code lo..hi); on failure sets
// QSTUFF_GiveBackEventId and answers false with nothing else done.
bool FrameBegin(TActFrame* f, uint32_t time, int32_t parent, int32_t eventId, double probability, uint8_t* whoKnew,
                int16_t caseId, int16_t acting, int16_t victim, int16_t code, int16_t hold, uint16_t crisis,
                uint8_t report, int16_t lo, int16_t hi);
// Reads both countries' records, recalculates and clamps them, keeps the
// before-copies and works out the shared figures.
// The codes a failed read ends with differ by executor: assets,
// more-numbers, the actor's and the victim's strategy.
struct TFrameReadErrs {
    int16_t Assets, MoreNums, ActorStrategy, VictimStrategy;
};
void FramePrepare(TActFrame* f, const TFrameReadErrs& errs);
// Queues a follow-up from the template: due now + seconds.
void FrameQueue(TActFrame* f, int16_t type, int16_t code, int16_t acting, int16_t victim, uint32_t seconds,
                int16_t hold = 0);
// A popularity hit of the U.S. (reason = the code unless given).
void FrameQueueHit(TActFrame* f, int32_t hit, uint32_t seconds, int16_t reason = -1);
// Write-back of the records (with the executor's error numbers).
void FrameWriteBack(TActFrame* f, int16_t numbersErr, int16_t countryErr, int16_t actorStrategyErr,
                    int16_t victimStrategyErr);
// U.S. summary, threat anxieties, world peace and quality of life, ranking.
enum { PEACE_INCREMENTAL = 0, PEACE_SET_ONE = 1, PEACE_SURGICAL = 2 };
void FrameWorldFigures(TActFrame* f, int peaceMode);
// openErr: the ExitProgram code when EVENT.RUN does not open (0: the
// history's own report).
void FrameHistory(TActFrame* f, int16_t result, int32_t damage, int16_t openErr);
// The action report in a message box.
void FrameReport(TActFrame* f, const std::string& text, int16_t colour);
void FrameReload(TActFrame* f);
// The victim's and its team leader's reactions.
void FrameReactions(TActFrame* f, bool victimReacts);
// After the report: the reactions (to a success or a U.S. action, else one
// time in three unless the U.S. is the victim), the action summary, the
// palette kept.
void FrameAftermath(TActFrame* f, int16_t result);
const char* Who(int16_t country, const char* usWords);
// Removes the advisor of a post when in office and not the traitor's; true when removed.
bool RemoveCabinetPost(int16_t post, int16_t reason, int16_t flags);
bool PostInOffice(int16_t post);
