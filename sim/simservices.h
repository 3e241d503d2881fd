// The world event queue as the shell's calendar, saved worlds and main loop
// reach it. The simulation's other rules have their own modules' headers.
#pragma once
#include <cstdint>
#include <cstdio>

#include "sim/simrecords.h"

constexpr int QUEUE_MAX = 1000;
// The world event queue, sorted by time; an empty queue has a first entry
// whose time is 0xFFFFFFFF (-1).
extern TQueueRec QSTUFF_Queue[QUEUE_MAX];
extern int16_t QSTUFF_QueueCount;

// The popularity change waiting to be presented (28 bytes in misc2.x).
struct TPendingPopularity {
    uint32_t Time; // the entry's time, GAME_EPOCH scale
    int32_t Parent;
    int32_t EventId;
    double Probability;
    int16_t CaseId;
    int16_t Percent;
    int16_t Reason;
    int16_t Country;
};
constexpr int PENDING_POPULARITY_BYTES = 28;
extern TPendingPopularity QSTUFF_PendingPopularity;

// Carries out (and removes or reschedules) queue entry index. False when
// there was no entry at index, so nothing was done.
bool ExecuteQueueEntry(int16_t index);
void PurgeQueue();
// queue.x of a saved world: written whole, read back replacing the queue.
void SaveQueue(FILE* f);
void LoadQueue(FILE* f);
