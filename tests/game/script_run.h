// The game's own main loop driven by an input script on the headless clock,
// as the game runs it: until the script has run and the loop has had
// nothing more to do for a third of a second.
#pragma once
#include <cstdint>
#include <cstdlib>
#include <string>

#include "engine/timers.h"
#include "game/NIMBRA.h"
#include "platform/headless.h"
#include "platform/plat.h"
#include "sectors/CFILL.h"

namespace scriptrun {

// A last `wait` has no command after it and is not waited for: a script
// that must let time pass ends with a command (as `Idle` does).
// first, when given, runs once the script is loaded: what it waits for in
// a loop of its own is answered by the script.
inline void RunScript(const std::string& text, void (*first)() = nullptr)
{
    if (Headless_SetScript(text.c_str()) != 0) std::_Exit(123);
    if (first) first();
    uint64_t end = UINT64_MAX;
    while (Plat_NowMicros() < end) {
        const TWake wake = MainLoopWake();
        const bool idle = MainLoopPass();
        Plat_Poll();
        if (Headless_ScriptFinished()) {
            // Every pass's empty poll lets a millisecond pass.
            if (end == UINT64_MAX) end = Plat_NowMicros() + 300000;
            continue;
        }
        if (!idle || wake.Busy) continue;
        if (wake.Any) RestUntilTick(wake.Tick, PLAT_YIELD_STEP_US);
        else Plat_Rest(UINT64_MAX, PLAT_YIELD_STEP_US);
    }
}

// The middle of a country's longest run of pixels on the map shown, where a
// click surely lands on it; false when the map has none of it.
inline bool LongestRunMiddle(int16_t country, int* x, int* y)
{
    int best = 0;
    for (int py = 64; py <= 334; ++py)
        for (int px = 11, run = 0; px <= 512; ++px) {
            if (px <= 511 && CountryAtPoint(int16_t(px), int16_t(py)) == country) {
                ++run;
                continue;
            }
            if (run > best) best = run, *x = px - 1 - run / 2, *y = py;
            run = 0;
        }
    return best > 0;
}

} // namespace scriptrun
