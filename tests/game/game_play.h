// The player's input, written once: the script text of a pointer move, a
// click, a key, typing and time at rest, and, in a child that plays the
// game, its own main loop driven by such a script on the headless clock,
// the start as a player (the login and a new world from the start menu),
// input given at once, and the pointer as the player sees it.
#pragma once
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "engine/VEXILGUI.h"
#include "engine/timers.h"
#include "game/NIMBRA.h"
#include "game/SYSTEM1.h"
#include "game/game_run.h"
#include "game/opening.h"
#include "platform/headless.h"
#include "platform/mw.h"
#include "platform/plat.h"
#include "sectors/CFILL.h"
#include "sectors/WARROOM.h"
#include "sectors/sectorbar.h"
#include "shell/gamestate.h"
#include "tests/hang_guard.h"

namespace gameplay {

// ---- the script's text (docs/headless-script.md) --------------------------------------

std::string Move(int x, int y);
std::string Key(const std::string& name);
std::string Type(const std::string& text);
// Time that passes before the next command. A script ends at its last
// command, so a wait at its end is not waited for: Idle is.
std::string Wait(int ms);
// Time at rest that the script keeps even at its end (an empty "type" ends it).
std::string Idle(int ms);

// How a click is given: the rest on the spot before the press, and how long
// the button is held.
struct TClickTiming {
    int Rest = 300, Hold = 100;
};
// A press and release where the pointer stands.
std::string Press(TClickTiming t = {});
// The pointer moved to (x, y) and clicked there, then settle ms at rest.
std::string Click(int x, int y, int settle = 0, TClickTiming t = {});
// The script's own click: move, press and release at one moment.
std::string QuickClick(int x, int y);
// The script's own click in the middle of a control.
std::string QuickClickOn(const TControl* c);
// The middle of a control.
std::string ClickOn(const TControl* c, int settle = 0, TClickTiming t = {});

// The login as "Ada" (the name typed and Enter) once the opening's 20
// seconds have passed, and the pointer onto the start menu.
inline const std::string kLogin = Wait(20000) + Type("Ada") + Key("Enter") + Wait(500) + Move(143, 297) + Wait(3000);

// The start menu's buttons for a new world, by game mode (1 the Presidential
// Simulator, 2 Cabinet Wars, 3 the Gambit at level one).
std::string NewWorldClick(int mode);

// ---- in the child: the game's own main loop on the script -----------------------------

// The script is loaded or the child ends (its text was refused).
void LoadScript(const std::string& text);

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
void RunFor(uint64_t ms);

// The script through the game's own loop, until it has run and the loop
// has had nothing more to do for a third of a second. first, when given,
// runs once the script is loaded: what it waits for in a loop of its own is
// answered by the script.
void RunScript(const std::string& text, void (*first)() = nullptr);

// The script through the game's own loop up to its last command, no further.
void Play(const std::string& text);

// The game's start-up with its switches (by default "/s": no intros).
void StartUpWith(std::vector<std::string> switches = {"/s"});

// The child's start as a player: the game started with its switches, the
// login as "Ada", then the start menu on show (mode 0) or a new world of
// that mode with the hub at the maps door. A run that hangs ends graceSeconds
// of game time after its script.
void StartAsPlayer(int mode, std::vector<std::string> switches = {"/s"}, uint64_t graceSeconds = 600);

// ---- what the child reads off the game ------------------------------------------------

// The mouse's place, "x,y".
std::string PointerText();

// The middle of a country's longest run of pixels on the map shown, where a
// click surely lands on it; false when the map has none of it.
bool LongestRunMiddle(int16_t country, int* x, int* y);

// ---- a click with a gap after it; the pointer as the player sees it ----------------------

// A click at (x, y), then ms before the script's next command: a gap, not a
// rest (Click's settle): at the script's end it is not waited for.
std::string ClickThenWait(int x, int y, int ms, TClickTiming t = {});

// "drawn" when the frame the player sees differs from the screen's own
// pixels only in a cursor's box at the pointer, and somewhere there;
// otherwise what is wrong.
std::string PointerSeen();

// ---- in the child: a loop ended by Ctrl+Q; input given at once; the host corner ---------

// The game's own RunMainLoop on the script, ended by a Ctrl+Q after its last
// command; the request to end is taken back, so the next loop goes on from
// the same state.
void LoopUntilCtrlQ(const std::string& text);

// A click given at once in the middle of a control (from a poll hook too,
// while a window runs a loop of its own).
void ClickNow(const TControl* c);

// A poll hook: the war room's report, once open, is read for a second of
// the game's clock and closed by its exit button.
void CloseWarReport();

// A point of the Event Vortex host corner of the screen on show with no
// control over it (the advisors' call buttons stand in part of it on the
// maps); false when there is none.
bool HostCornerPoint(int* x, int* y);

// A point of the advisors' office on show where the hot spot beside the
// advisor (the way into his rooms) takes a click, wherever his picture
// stands; false when there is none.
bool IntrusionHotSpotPoint(int* x, int* y);

// ---- in the child: the system sector's slots ---------------------------------------------

// From the System Menu on show: its save page, slot n's window, the name
// typed over the "< empty >" of the window's entry and the window's save
// button (its first, at 114, 294) pressed; the game's loop runs on 8 s.
void SaveInSlot(int slot, const std::string& name);

// On a load page on show (the system sector's or the start menu's): slot n's
// window and its load button (its second, at 181, 294); the game's loop runs
// on 6 s.
void LoadSlotOnPage(int slot);

} // namespace gameplay
