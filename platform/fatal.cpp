// OopsExit and ExitProgram: the marker file, and the registered teardown.
#include "platform/fatal.h"

#include <cstdio>
#include <cstdlib>
#include <string>

#include "platform/dos.h"
#include "platform/mw.h"
#include "platform/sos.h"

namespace {
TExitHandler g_exitHandler = nullptr;
TEndHook g_endHook = nullptr;
}

void SetEndHook(TEndHook hook) { g_endHook = hook; }

namespace {
[[noreturn]] void OopsEnd(const char* marker, const char* pool)
{
    if (g_endHook) g_endHook(OOPS_EXIT_STATUS, marker ? marker : "");
    // One line: a text file's line ends with its line end (a marker may
    // bring its own).
    std::string line = marker ? marker : "";
    if (line.empty() || line.back() != '\n') line += '\n';
    FILE* f = Dos_fopen("OOPS.txt", "wt");
    if (f) {
        Plat_Beep(1040, 100);
        std::fputs(line.c_str(), f);
        std::fclose(f);
        // The window closes with the program: a player who started it from
        // a terminal sees there what ended it.
        if (pool) {
            std::string named = line;
            named.pop_back();
            std::fprintf(stderr, "%s: no free %s\n", named.c_str(), pool);
        } else {
            std::fputs(line.c_str(), stderr);
        }
        std::fflush(stderr);
    } else {
        MW_SetDisplay(MW_DISPLAY_TEXT);
        std::fputs(line.c_str(), stdout);
    }
    std::fflush(stdout);
    // A failure: the status says so (nothing else is shut down).
    std::exit(OOPS_EXIT_STATUS);
}
} // namespace

void OopsExit(const char* marker) { OopsEnd(marker, nullptr); }
void OopsExitPool(const char* marker, const char* pool) { OopsEnd(marker, pool); }

void SetExitHandler(TExitHandler handler) { g_exitHandler = handler; }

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
