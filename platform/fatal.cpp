// OopsExit and ExitProgram: the marker file, and the registered teardown.
#include "platform/fatal.h"

#include <cstdio>
#include <cstdlib>
#include <string>

#include "platform/console.h"
#include "platform/dos.h"
#include "platform/mw.h"
#include "platform/plat.h"
#include "platform/sos.h"

namespace {
TExitHandler g_exitHandler = nullptr;
TEndHook g_endHook = nullptr;
}

void SetEndHook(TEndHook hook) { g_endHook = hook; }

namespace {
std::string g_cause;

[[noreturn]] void OopsEnd(const char* marker, const std::string& cause)
{
    if (g_endHook) g_endHook(OOPS_EXIT_STATUS, marker ? marker : "");
    // One line: a text file's line ends with its line end (a marker may
    // bring its own).
    std::string line = marker ? marker : "";
    if (line.empty() || line.back() != '\n') line += '\n';
    // What the player is told: the marker and what caused it.
    std::string told = line;
    if (!cause.empty()) told.insert(told.size() - 1, ": " + cause);
    FILE* f = Dos_fopen("OOPS.txt", "wt");
    if (f) {
        Plat_Beep(1040, 100);
        std::fputs(line.c_str(), f);
        std::fclose(f);
        // The window closes with the program: a player who started it from
        // a terminal sees there what ended it.
        std::fputs(told.c_str(), stderr);
        std::fflush(stderr);
    } else {
        MW_SetDisplay(MW_DISPLAY_TEXT);
        std::fputs(told.c_str(), stdout);
    }
    std::fflush(stdout);
    // In a window the marker is shown there, as DOS showed it in text mode,
    // and stays until the player answers.
    if (Plat_DisplayOpen()) {
        Con_Show();
        Con_Write(told.c_str());
        Plat_WaitForPlayer(nullptr);
    }
    // A failure: the status says so (nothing else is shut down).
    std::exit(OOPS_EXIT_STATUS);
}
} // namespace

void OopsExit(const char* marker) { OopsEnd(marker, ""); }
void OopsExitPool(const char* marker, const char* pool) { OopsEnd(marker, std::string("no free ") + pool); }
void OopsExitBecause(const char* marker, const char* cause) { OopsEnd(marker, cause ? cause : ""); }

void SetExitHandler(TExitHandler handler) { g_exitHandler = handler; }

void ExitProgramBecause(int16_t code, const char* cause)
{
    g_cause = cause ? cause : "";
    ExitProgram(code);
}

const char* ExitProgramCause() { return g_cause.c_str(); }

void ExitProgram(int16_t code)
{
    if (g_endHook) g_endHook(code, nullptr);
    // Taken off first: a fatal error inside the teardown ends at once
    // instead of tearing down twice.
    TExitHandler handler = g_exitHandler;
    g_exitHandler = nullptr;
    if (handler) handler(code);
    std::fflush(stdout);
    std::exit(code);
}
