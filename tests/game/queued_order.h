// A U.S. order written into a new world's queue before the game starts, for
// the runs that need a known event in the Event Vortex.
#pragma once

#include <cstring>
#include <filesystem>
#include <fstream>

#include "shell/gamestate.h"
#include "sim/QSTUFF.h"

// A U.S. sabotage order against country 31, due at 00:01 on the eighth day:
// the first event of the Vortex's second slot in its week view.
inline void QueueOurOrder(const std::filesystem::path& dir)
{
    TQueueRec q{};
    q.timevalue = uint32_t(GAME_EPOCH - 14 * 3600 + 7 * 86400 + 60);
    q.EventType = ET_PLAYER_ACTION;
    q.eventcode = ACT_SABOTAGE;
    q.ActingCountry = US_COUNTRY;
    q.VictimCountry = 31;
    q.RecordStatus = RS_PENDING;
    q.HoldAmount = 0;
    q.oldambition = 3.0f;
    q.oldethic = 3.0f;
    std::memset(q.WhoKnew, 255, 3);
    q.Parent = -1;
    q.Probability = 1.0;
    q.VVCaseId = -1;
    uint8_t bytes[QUEUE_REC_BYTES];
    EncodeQueueRec(&q, bytes);
    std::ofstream(dir / "queue.s0", std::ios::binary | std::ios::app).write(reinterpret_cast<char*>(bytes), sizeof bytes);
}
