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

inline std::string Move(int x, int y) { return "move " + std::to_string(x) + " " + std::to_string(y) + "\n"; }
inline std::string Key(const std::string& name) { return "key " + name + "\n"; }
inline std::string Type(const std::string& text) { return "type " + text + "\n"; }
// Time that passes before the next command. A script ends at its last
// command, so a wait at its end is not waited for: Idle is.
inline std::string Wait(int ms) { return "wait " + std::to_string(ms) + "\n"; }
// Time at rest that the script keeps even at its end (an empty "type" ends it).
inline std::string Idle(int ms) { return Wait(ms) + "type\n"; }

// How a click is given: the rest on the spot before the press, and how long
// the button is held.
struct TClickTiming {
    int Rest = 300, Hold = 100;
};
// A press and release where the pointer stands.
inline std::string Press(TClickTiming t = {})
{
    return Wait(t.Rest) + "press\n" + Wait(t.Hold) + "release\n";
}
// The pointer moved to (x, y) and clicked there, then settle ms at rest.
inline std::string Click(int x, int y, int settle = 0, TClickTiming t = {})
{
    return Move(x, y) + Press(t) + (settle > 0 ? Idle(settle) : std::string());
}
// The script's own click: move, press and release at one moment.
inline std::string QuickClick(int x, int y) { return "click " + std::to_string(x) + " " + std::to_string(y) + "\n"; }
// The script's own click in the middle of a control.
inline std::string QuickClickOn(const TControl* c)
{
    return c ? QuickClick(c->X + c->W / 2, c->Y + c->H / 2) : std::string();
}
// The middle of a control.
inline std::string ClickOn(const TControl* c, int settle = 0, TClickTiming t = {})
{
    return c ? Click(c->X + c->W / 2, c->Y + c->H / 2, settle, t) : std::string();
}

// The login as "Ada" (the name typed and Enter) once the opening's 20
// seconds have passed, and the pointer onto the start menu.
inline const std::string kLogin = Wait(20000) + Type("Ada") + Key("Enter") + Wait(500) + Move(143, 297) + Wait(3000);

// The start menu's buttons for a new world, by game mode (1 the Presidential
// Simulator, 2 Cabinet Wars, 3 the Gambit at level one).
inline std::string NewWorldClick(int mode)
{
    return QuickClick(164, mode == 3 ? 114 : mode == 2 ? 154 : 194);
}

// ---- in the child: the game's own main loop on the script -----------------------------

// The script is loaded or the child ends (its text was refused).
inline void LoadScript(const std::string& text)
{
    if (Headless_SetScript(text.c_str()) != 0) std::_Exit(gamerun::CHILD_NO_SCRIPT);
}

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

// The script through the game's own loop, until it has run and the loop
// has had nothing more to do for a third of a second. first, when given,
// runs once the script is loaded: what it waits for in a loop of its own is
// answered by the script.
inline void RunScript(const std::string& text, void (*first)() = nullptr)
{
    LoadScript(text);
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

// The script through the game's own loop up to its last command, no further.
inline void Play(const std::string& text)
{
    LoadScript(text);
    RunUntil([] { return Headless_ScriptFinished(); }, 600000);
}

// The game's start-up with its switches (by default "/s": no intros).
inline void StartUpWith(std::vector<std::string> switches = {"/s"})
{
    static std::vector<std::string> keep;
    static std::vector<char*> argv;
    keep = std::move(switches);
    keep.insert(keep.begin(), "vv");
    argv.clear();
    for (std::string& a : keep) argv.push_back(a.data());
    argv.push_back(nullptr);
    StartUp(int(keep.size()), argv.data());
}

// The child's start as a player: the game started with its switches, the
// login as "Ada", then the start menu on show (mode 0) or a new world of
// that mode with the hub at the maps door. A run that hangs ends graceSeconds
// of game time after its script.
inline void StartAsPlayer(int mode, std::vector<std::string> switches = {"/s"}, uint64_t graceSeconds = 600)
{
    LoadScript(kLogin);
    hangguard::Arm(graceSeconds, gamerun::CHILD_HUNG);
    StartUpWith(std::move(switches));
    GameState.GameMode = 0;
    PlayOpeningSequence();
    if (mode) RunScript(NewWorldClick(mode) + Wait(20000));
}

// ---- what the child reads off the game ------------------------------------------------

// The mouse's place, "x,y".
inline std::string PointerText()
{
    int x = 0, y = 0, b = 0;
    MW_ReadMouse(&x, &y, &b);
    return std::to_string(x) + "," + std::to_string(y);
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

// ---- a click with a gap after it; the pointer as the player sees it ----------------------

// A click at (x, y), then ms before the script's next command: a gap, not a
// rest (Click's settle): at the script's end it is not waited for.
inline std::string ClickThenWait(int x, int y, int ms, TClickTiming t = {}) { return Click(x, y, 0, t) + Wait(ms); }

// "drawn" when the frame the player sees differs from the screen's own
// pixels only in a cursor's box at the pointer, and somewhere there;
// otherwise what is wrong.
inline std::string PointerSeen()
{
    int x = 0, y = 0;
    MW_CursorPosition(&x, &y);
    if (MW_CursorLevel() < 0) return "hidden (level " + std::to_string(MW_CursorLevel()) + ")";
    static uint8_t frame[MW_SCREEN_W * MW_SCREEN_H];
    MW_ComposeFrame(frame);
    int n = 0, outside = 0;
    for (int py = 0; py < MW_SCREEN_H; ++py)
        for (int px = 0; px < MW_SCREEN_W; ++px) {
            if (frame[py * MW_SCREEN_W + px] == MW_ScreenPixels[py * MW_SCREEN_W + px]) continue;
            ++n;
            outside += px < x - 32 || px > x + 32 || py < y - 32 || py > y + 32;
        }
    if (n == 0) return "not drawn";
    if (outside) return std::to_string(outside) + " cursor pixels away from the pointer";
    return "drawn";
}

// ---- in the child: a loop ended by Ctrl+Q; input given at once; the host corner ---------

// The game's own RunMainLoop on the script, ended by a Ctrl+Q after its last
// command; the request to end is taken back, so the next loop goes on from
// the same state.
inline void LoopUntilCtrlQ(const std::string& text)
{
    LoadScript(text + Key("Ctrl+Q"));
    RunMainLoop();
    GameState.QuitRequested = 0;
}

// A click given at once in the middle of a control (from a poll hook too,
// while a window runs a loop of its own).
inline void ClickNow(const TControl* c)
{
    if (c) Headless_Click(c->X + c->W / 2, c->Y + c->H / 2);
}

// A poll hook: the war room's report, once open, is read for a second of
// the game's clock and closed by its exit button.
inline void CloseWarReport()
{
    static uint64_t openedAt = 0;
    const bool open = WAR_ReportWindow && WAR_ReportWindow->OpenCount && WAR_ReportExit &&
                      GetControlState(&WAR_ReportExit->Head) != CS_HIDDEN;
    if (!open) {
        openedAt = 0;
        return;
    }
    if (openedAt == 0) openedAt = Plat_NowMicros();
    if (Plat_NowMicros() - openedAt < 1000000) return;
    openedAt = 0;
    ClickNow(&WAR_ReportExit->Head);
}

// A point of the Event Vortex host corner of the screen on show with no
// control over it (the advisors' call buttons stand in part of it on the
// maps); false when there is none.
inline bool HostCornerPoint(int* x, int* y)
{
    for (int py = 470; py >= 407; --py)
        for (int px = 2; px < 88; ++px)
            if (FindZoneAt(GUI_ScreenStack, px, py) == VORTEX_VirtualHostCorner &&
                !FindControlAt(GUI_ScreenStack, px, py)) {
                *x = px, *y = py;
                return true;
            }
    return false;
}

// ---- in the child: the system sector's slots ---------------------------------------------

// From the System Menu on show: its save page, slot n's window, the name
// typed over the "< empty >" of the window's entry and the window's save
// button (its first, at 114, 294) pressed; the game's loop runs on 8 s.
inline void SaveInSlot(int slot, const std::string& name)
{
    ClickNow(&SYSTEM_MenuButtons[2]->Head);
    RunFor(3000);
    std::string script = "wait 800\nclick 250 274\nwait 300\n";
    for (int i = 0; i < 9; ++i) script += "key Backspace\n";
    LoadScript(script + "type " + name + "\nkey Enter\nwait 300\nclick 142 306\n");
    ClickNow(&SYSTEM_SlotButtons[slot - 1]->Head);
    RunFor(8000);
}

// On a load page on show (the system sector's or the start menu's): slot n's
// window and its load button (its second, at 181, 294); the game's loop runs
// on 6 s.
inline void LoadSlotOnPage(int slot)
{
    LoadScript("wait 800\nclick 209 306\n");
    ClickNow(&SYSTEM_SlotButtons[slot - 1]->Head);
    RunFor(6000);
}

} // namespace gameplay
