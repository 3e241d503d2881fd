#include "sim/GENACTON.h"

#include <vector>

#include "sim/QSTUFF.h"
#include "sim/simworld.h"

static std::vector<TQueueRec> g_qrecs;

int16_t TeamLeaderOf(const TCountryRecord* country)
{
    return TeamLeaderOfTeam(country->Bloc & TEAM_MASK);
}

void AddToQRecList(const TQueueRec* rec) { g_qrecs.push_back(*rec); }

void FlushQRecList()
{
    // Entering them must not divert them back onto the list.
    uint8_t hold = QSTUFF_AddToQRecList;
    QSTUFF_AddToQRecList = 0;
    std::vector<TQueueRec> list;
    list.swap(g_qrecs);
    for (TQueueRec& r : list) AddQueueEntry(&r);
    QSTUFF_AddToQRecList = hold;
}

void FreeQRecList() { g_qrecs.clear(); }
int QRecListCount() { return (int)g_qrecs.size(); }
const TQueueRec* QRecListEntry(int i) { return (i >= 0 && i < (int)g_qrecs.size()) ? &g_qrecs[i] : nullptr; }
