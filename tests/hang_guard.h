// The tests' guards against a hang. None is shorter than ctest's own
// timeout for a test, so a slow machine never fails a test: a child that
// plays the game headless ends once its input script has run out and a
// stretch of the game's virtual time more has passed (a loaded machine
// slows the run, not the virtual clock), and a wall-clock bound is ctest's
// timeout, for a loop that stops the virtual clock.
#pragma once
#include <cstdint>
#include <cstdio>
#include <cstdlib>

#include <unistd.h>

#include "platform/headless.h"
#include "platform/plat.h"
#include "platform/plat_backend.h"

namespace hangguard {

// ctest's timeout for one test (cmake/VVFolder.cmake).
constexpr unsigned kTestTimeoutSeconds = VV_TEST_TIMEOUT_SECONDS;

struct TState {
    uint64_t GraceUs = 0;
    uint64_t ScriptEndedAt = UINT64_MAX; // virtual time the script was first seen run out
    int Status = 0;
};
inline TState& State()
{
    static TState s;
    return s;
}

inline void Check()
{
    TState& s = State();
    if (!Headless_ScriptFinished()) {
        s.ScriptEndedAt = UINT64_MAX; // a script loaded later starts the count again
        return;
    }
    const uint64_t now = Plat_NowMicros();
    if (s.ScriptEndedAt == UINT64_MAX) s.ScriptEndedAt = now;
    if (now - s.ScriptEndedAt < s.GraceUs) return;
    std::fprintf(stderr, "hang guard: %llu virtual seconds past the input script's end\n",
                 (unsigned long long)(s.GraceUs / 1000000));
    std::fflush(nullptr);
    std::_Exit(s.Status);
}

// In a child that runs the game headless, after its input script is loaded:
// the child ends with status once the script has run out and graceSeconds
// of virtual time more have passed. The check follows the clock as the
// timer service does, so the game still rests.
inline void Arm(uint64_t graceSeconds, int status)
{
    State() = TState{graceSeconds * 1000000, UINT64_MAX, status};
    Plat_AddTimeHook(Check, nullptr);
    ::alarm(kTestTimeoutSeconds);
}

} // namespace hangguard
