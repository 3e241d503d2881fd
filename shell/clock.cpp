#include "shell/clock.h"

#include "shell/gamestate.h"

// Only the flag for now; the clock's own bookkeeping comes with the calendar.
void SetClockRunning(uint8_t running)
{
    GameState.ClockIsRunning = running;
}
