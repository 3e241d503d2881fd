// The two ways a program of ours ends on purpose: OopsExit with a marker
// text, ExitProgram with a numbered code (0 the normal end, 12345 a quiet
// one). The program registers its teardown as the exit handler.
#pragma once
#include <cstdint>

// Marker texts read "MODULE:ROUTINE(n)". Written to OOPS.txt; the program
// ends with OOPS_EXIT_STATUS and nothing else is shut down.
constexpr int OOPS_EXIT_STATUS = 1;
[[noreturn]] void OopsExit(const char* marker);
// The same when one of the game's pools ran out (platform/pools.h): the
// terminal line names the pool after the marker; OOPS.txt is the same.
[[noreturn]] void OopsExitPool(const char* marker, const char* pool);

constexpr int16_t EXIT_QUIET = 12345;
// Runs the exit handler (once: an exit from inside it ends at once), then
// ends the process with the code.
[[noreturn]] void ExitProgram(int16_t code);

// A harness that runs readers in one process takes the program's ends
// back: the hook is called first (status, marker or null for ExitProgram)
// and may throw; when it returns, the program ends as usual.
using TEndHook = void (*)(int status, const char* marker);
void SetEndHook(TEndHook hook);

// The program's teardown: reports the error of a code, frees and shuts down
// everything. It may end the process itself; if it returns, ExitProgram does.
using TExitHandler = void (*)(int16_t code);
void SetExitHandler(TExitHandler handler);
