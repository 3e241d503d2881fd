// Starting and stopping the game clock; the calendar's date text.
#include "shell/clock.h"

#include "shell/gamestate.h"
#include "platform/dtime.h"
#include "shell/voicequeue.h"

// Starting the clock gives the entries held back for a stopped clock their
// chance again.
void SetClockRunning(uint8_t running)
{
    GameState.ClockIsRunning = running;
    if (running)
        VOICE_Idle = 0;
}

void GameDateText(int64_t calendarTime, char out[25])
{
    TRtTm tm;
    Rt_LocalTimeR(calendarTime, &tm);
    Rt_FormatDate24(&tm, out);
}
