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
// The same with the cause after the marker on the terminal and in the
// window ("marker: cause"), such as a file and the system's error.
[[noreturn]] void OopsExitBecause(const char* marker, const char* cause);
// A window open, the marker is also shown there on a text screen
// (platform/console.h) until the player presses a key or a button.

constexpr int16_t EXIT_QUIET = 12345;
// Runs the exit handler (once: an exit from inside it ends at once), then
// ends the process with the code.
[[noreturn]] void ExitProgram(int16_t code);
// The same for a code whose message alone does not say what failed: the
// report gives the cause (a file and the system's error) under the message.
[[noreturn]] void ExitProgramBecause(int16_t code, const char* cause);
// The cause given to ExitProgramBecause, "" for a plain ExitProgram.
const char* ExitProgramCause();

// A harness that runs readers in one process takes the program's ends
// back: the hook is called first (status, marker or null for ExitProgram)
// and may throw; when it returns, the program ends as usual.
using TEndHook = void (*)(int status, const char* marker);
void SetEndHook(TEndHook hook);

// The program's teardown: reports the error of a code, frees and shuts down
// everything. It may end the process itself; if it returns, ExitProgram does.
using TExitHandler = void (*)(int16_t code);
void SetExitHandler(TExitHandler handler);
