// The installed game played in a child process of the test, through its own
// main loop with scripted input on the headless clock: the login and a new
// world as the start menu makes it, then waits for what the game shows next.
// The child writes what it saw as lines of a file; the parent checks them.
#pragma once
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>
#include <sys/wait.h>
#include <unistd.h>

#include "engine/VEXILGUI.h"
#include "engine/timers.h"
#include "game/NIMBRA.h"
#include "game/e2e_fixture.h"
#include "game/opening.h"
#include "game/script_run.h"
#include "platform/headless.h"
#include "platform/plat.h"
#include "shell/gamestate.h"
#include "tests/hang_guard.h"

namespace playerrun {
namespace fs = std::filesystem;

// The game's own main loop until done() holds or ms pass on the game's
// clock; whether it held.
template <class F> bool RunUntil(F done, uint64_t ms)
{
    const uint64_t end = Plat_NowMicros() + ms * 1000;
    while (!done()) {
        if (Plat_NowMicros() >= end) return false;
        const TWake wake = MainLoopWake();
        const bool idle = MainLoopPass();
        Plat_Poll();
        if (!idle || wake.Busy) continue;
        if (wake.Any) RestUntilTick(wake.Tick, PLAT_YIELD_STEP_US);
        else Plat_Rest(end, PLAT_YIELD_STEP_US);
    }
    return true;
}
inline void RunFor(uint64_t ms)
{
    RunUntil([] { return false; }, ms);
}

// A click in the middle of a control, as the player gives it.
inline void ClickOn(const TControl* c)
{
    if (c) Headless_Click(c->X + c->W / 2, c->Y + c->H / 2);
}

// The start menu's buttons for a new world, by game mode (1 the Presidential
// Simulator, 2 Cabinet Wars, 3 the Gambit at level one).
inline const char* NewWorldClick(int mode)
{
    return mode == 3 ? "click 164 114\n" : mode == 2 ? "click 164 154\n" : "click 164 194\n";
}

// The child's start: the game started with its switches ("/s": no intros),
// the login as "Ada", then the start menu on show (mode 0) or a new world of
// that mode with the hub at the maps door.
inline void StartAsPlayer(int mode, std::vector<std::string> switches = {"/s"})
{
    switches.insert(switches.begin(), "vv");
    static std::vector<std::string> keep;
    keep = switches;
    static std::vector<char*> argv;
    argv.clear();
    for (std::string& a : keep) argv.push_back(a.data());
    argv.push_back(nullptr);
    if (Headless_SetScript("wait 20000\ntype Ada\nkey Enter\nwait 500\nmove 143 297\nwait 3000\n") != 0)
        std::_Exit(123);
    hangguard::Arm(600, 125); // a run that hangs ends here
    StartUp(int(keep.size()), argv.data());
    GameState.GameMode = 0;
    PlayOpeningSequence();
    if (mode) scriptrun::RunScript(std::string(NewWorldClick(mode)) + "wait 20000\n");
}

// Runs child(result) in a child process on the test's installed copy (the
// fixture's EnterChild first); the lines it wrote, and its exit status in
// *status (-1 when it did not exit).
template <class Fixture, class F>
std::vector<std::string> LinesOfChild(const Fixture& t, const fs::path& result, F child, int* status)
{
    fs::remove(result);
    std::fflush(nullptr);
    const pid_t pid = ::fork();
    if (pid == 0) {
        if (!t.Enter()) std::_Exit(120);
        child(result);
        std::fflush(nullptr);
        std::_Exit(0);
    }
    int st = 0;
    ::waitpid(pid, &st, 0);
    *status = WIFEXITED(st) ? WEXITSTATUS(st) : -1;
    std::vector<std::string> lines;
    std::ifstream in(result);
    for (std::string l; std::getline(in, l);) lines.push_back(l);
    return lines;
}

// A report line "row|key=value|...": its fields by key, the first part as
// "row".
inline std::map<std::string, std::string> RowFields(const std::string& line)
{
    std::map<std::string, std::string> f;
    std::stringstream in(line);
    std::string part;
    std::getline(in, part, '|');
    f["row"] = part;
    while (std::getline(in, part, '|')) {
        const size_t eq = part.find('=');
        if (eq != std::string::npos) f[part.substr(0, eq)] = part.substr(eq + 1);
    }
    return f;
}

// The installed-game fixture with its child's entry open to the runner.
class PlayerTest : public e2e::InstalledGameTest {
public:
    bool Enter() const { return EnterChild(); }
};

} // namespace playerrun
