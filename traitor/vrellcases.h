// The traitor's cases: one per traitor action in the world event queue, with
// its three suspects, its country-clue countdown and the clues revealed, in
// one list in creation order; and the clue-drop entries that feed them.
#pragma once
#include <cstdint>

#include "shell/vrellstate.h"

struct TQueueRec;

// Clue kinds (the code of an ET_CLUE_DROP entry).
enum : int16_t { CLUE_SUSPECT = 0, CLUE_COUNTRY = 1, CLUE_REVEAL_NAME = 2 };

// The 23 country statistics that country clues reveal (bits of UsedStats).
constexpr int VRELL_STATISTICS = 23;
constexpr int STAT_QUALITY_OF_LIFE = 0;
constexpr int STAT_NEVER_PICKED = 2;

// With the traitor flag, the traitor's post goes into a random row, which is
// answered; without it, row 0 takes the post in charge of the action code
// and -1 is answered. The other rows take distinct further posts.
int16_t PickSuspects(uint8_t traitor, int16_t code, uint8_t out[3]);
// The case of a new traitor action: the entry's VVCaseId brings the number
// of country-clue drops and takes back the new case's id.
void BuildEventClueList(TQueueRec* entry, int16_t queueIndex, uint8_t out[3]);
TVVEvent* FindVVEvent(int16_t caseId);
uint8_t GetVVEventStatus(int16_t caseId); // 255 for no such case
// The queue index of the case's first entry, -1 when it has none.
int16_t FindQueueEntryOfVVEvent(int16_t caseId);
// Sets the case's reference and, unless status is -1, its status;
// VVEVENT_CLOSED unlinks and frees it.
void UpdateVVEvent(int16_t caseId, int32_t reference, int16_t status);
void QueueClueDrop(int16_t caseId, int16_t kind, int32_t seconds);
void ScheduleClueDrop(int16_t caseId, int16_t kind);
void CancelClueDrop(TVVEvent* c);
// The newest case's id (NextCaseId - 1).
int16_t NewestVrellCase();
// Appends a case at the list's tail.
void AppendVVEvent(TVVEvent* e);
