// The Event Vortex's tests: the screen fixture with the list's settings as
// the vortex opens them (midnight of the game's first day, the week scale,
// the country view), no history, and queue entries made by their fields.
#pragma once
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <vector>

#include "sectors/VORTEX1.h"
#include "sectors/vortex_archive.h"
#include "sectors/screen_fixture.h"
#include "shell/datastore.h"

constexpr uint32_t DAY0 = 725846400; // midnight of the game's first day, a Friday
constexpr uint32_t DAY = 86400;

class VortexTest : public SectorScreenTest {
protected:
    void SetUp() override
    {
        SectorScreenTest::SetUp();
        VORTEX_OriginTime = DAY0;
        VORTEX_TimeScale = 1;
        VORTEX_ShowCountry = 1;
        VORTEX_ShowDecoys = 1;
        std::remove(DATA_FileNames[EVENT_FILE]);
        std::remove("event.run");
    }
    void TearDown() override
    {
        FreeTimeNodes(VORTEX_FirstTimeNode);
        VORTEX_FirstTimeNode = VORTEX_LastTimeNode = VORTEX_BuildNode = nullptr;
        std::memset(VORTEX_Slots, 0, sizeof VORTEX_Slots);
        SectorScreenTest::TearDown();
    }

    // A queue entry at a time from DAY0.
    static TQueueRec Q(uint32_t at, int16_t type, int16_t code, int16_t acting, int16_t victim,
                       int16_t status = RS_PENDING, int16_t caseId = -1)
    {
        TQueueRec q{};
        q.timevalue = DAY0 + at;
        q.EventType = type;
        q.eventcode = code;
        q.ActingCountry = acting;
        q.VictimCountry = victim;
        q.RecordStatus = status;
        q.oldambition = 3.0f;
        q.oldethic = 3.0f;
        q.Parent = -1;
        q.Probability = 1.0;
        q.VVCaseId = caseId;
        std::memset(q.WhoKnew, 255, 3);
        return q;
    }
    // The queue as the vortex finds it: sorted by time.
    static void Queue(std::vector<TQueueRec> entries)
    {
        std::stable_sort(entries.begin(), entries.end(),
                         [](const TQueueRec& a, const TQueueRec& b) { return a.timevalue < b.timevalue; });
        for (size_t i = 0; i < entries.size(); ++i) QSTUFF_Queue[i] = entries[i];
        QSTUFF_QueueCount = int16_t(entries.size());
    }
};
