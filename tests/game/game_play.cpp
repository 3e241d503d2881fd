// The player's input and the child's play (see game_play.h), built once.
#include "game/game_play.h"

#include "advisors/ADVISOR1.h"

namespace gameplay {

std::string Move(int x, int y) { return "move " + std::to_string(x) + " " + std::to_string(y) + "\n"; }

std::string Key(const std::string& name) { return "key " + name + "\n"; }

std::string Type(const std::string& text) { return "type " + text + "\n"; }

std::string Wait(int ms) { return "wait " + std::to_string(ms) + "\n"; }

std::string Idle(int ms) { return Wait(ms) + "type\n"; }

std::string Press(TClickTiming t)
{
    // With the default timing this gives "wait 300", "press", "wait 100" and "release", one
    // command a line.
    return Wait(t.Rest) + "press\n" + Wait(t.Hold) + "release\n";
}

std::string Click(int x, int y, int settle, TClickTiming t)
{
    // A settle of 0 or less adds nothing, so the click ends the text and the script's next command
    // follows the release directly.
    return Move(x, y) + Press(t) + (settle > 0 ? Idle(settle) : std::string());
}

std::string QuickClick(int x, int y) { return "click " + std::to_string(x) + " " + std::to_string(y) + "\n"; }

std::string QuickClickOn(const TControl* c)
{
    // The middle is found by integer halving: a control at X 100 with W 41 is clicked at x 120. A
    // null control gives empty text, so the script simply lacks that click.
    return c ? QuickClick(c->X + c->W / 2, c->Y + c->H / 2) : std::string();
}

std::string ClickOn(const TControl* c, int settle, TClickTiming t)
{
    return c ? Click(c->X + c->W / 2, c->Y + c->H / 2, settle, t) : std::string();
}

std::string NewWorldClick(int mode)
{
    // Mode 3 gives y 114 and mode 2 gives y 154; any other mode, 1 included, falls through to y
    // 194.
    return QuickClick(164, mode == 3 ? 114 : mode == 2 ? 154 : 194);
}

void LoadScript(const std::string& text)
{
    // _Exit ends the child without running destructors or atexit handlers, and the parent reads
    // the refusal from the CHILD_NO_SCRIPT status.
    if (Headless_SetScript(text.c_str()) != 0) std::_Exit(gamerun::CHILD_NO_SCRIPT);
}

void RunFor(uint64_t ms)
{
    // The predicate never holds, so the loop always runs the full ms of game time and RunUntil's
    // false result is dropped.
    RunUntil([] { return false; }, ms);
}

void RunScript(const std::string& text, void (*first)())
{
    LoadScript(text);
    if (first) first();
    // end stays unbounded until the script has finished; the loop has no other way out, so a
    // script that never finishes keeps it running.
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
        // A pass that did work, or a wake that reports busy, loops again at once; only an idle
        // pass rests.
        if (!idle || wake.Busy) continue;
        // Unlike RunUntil, a rest with no wake pending has no deadline here (UINT64_MAX); it only
        // yields in PLAT_YIELD_STEP_US steps.
        if (wake.Any) RestUntilTick(wake.Tick, PLAT_YIELD_STEP_US);
        else Plat_Rest(UINT64_MAX, PLAT_YIELD_STEP_US);
    }
}

void Play(const std::string& text)
{
    LoadScript(text);
    // The cap is 600000 ms, ten minutes of game clock; unlike RunScript, nothing runs after the
    // last command.
    RunUntil([] { return Headless_ScriptFinished(); }, 600000);
}

void StartUpWith(std::vector<std::string> switches)
{
    // Both vectors are static, so the argument strings and pointers handed to StartUp outlive this
    // call; each call replaces those of the call before.
    static std::vector<std::string> keep;
    static std::vector<char*> argv;
    keep = std::move(switches);
    keep.insert(keep.begin(), "vv");
    argv.clear();
    // data() on a non-const string gives a writable char*, which matches the argv type StartUp
    // takes.
    for (std::string& a : keep) argv.push_back(a.data());
    argv.push_back(nullptr);
    StartUp(int(keep.size()), argv.data());
}

void StartAsPlayer(int mode, std::vector<std::string> switches, uint64_t graceSeconds)
{
    // The login script is loaded before start-up, so its input is already waiting when the opening
    // sequence reads keys; the hang guard is armed before anything can hang.
    LoadScript(kLogin);
    hangguard::Arm(graceSeconds, gamerun::CHILD_HUNG);
    StartUpWith(std::move(switches));
    GameState.GameMode = 0;
    PlayOpeningSequence();
    // Mode 0 skips this, leaving the game on the start menu.
    if (mode) RunScript(NewWorldClick(mode) + Wait(20000));
}

std::string PointerText()
{
    int x = 0, y = 0, b = 0;
    MW_ReadMouse(&x, &y, &b);
    return std::to_string(x) + "," + std::to_string(y);
}

bool LongestRunMiddle(int16_t country, int* x, int* y)
{
    int best = 0;
    // Rows 64 to 334 and columns 11 to 511 are searched; px 512 is never tested, so it closes the
    // run at the end of each row.
    for (int py = 64; py <= 334; ++py)
        for (int px = 11, run = 0; px <= 512; ++px) {
            if (px <= 511 && CountryAtPoint(int16_t(px), int16_t(py)) == country) {
                ++run;
                continue;
            }
            // px - 1 is the run's last pixel. A run over px 100..109 (run 10) closes at px 110,
            // giving x = 110 - 1 - 5 = 104. Only a strictly longer run replaces the best, so among
            // equal runs the first, topmost and leftmost, wins; with none found, *x and *y are
            // left untouched.
            if (run > best) best = run, *x = px - 1 - run / 2, *y = py;
            run = 0;
        }
    return best > 0;
}

std::string ClickThenWait(int x, int y, int ms, TClickTiming t) { return Click(x, y, 0, t) + Wait(ms); }

std::string PointerSeen()
{
    int x = 0, y = 0;
    MW_CursorPosition(&x, &y);
    // A negative cursor level is reported as hidden before any frame is composed.
    if (MW_CursorLevel() < 0) return "hidden (level " + std::to_string(MW_CursorLevel()) + ")";
    // The frame is screen-sized, so it is static rather than on the stack.
    static uint8_t frame[MW_SCREEN_W * MW_SCREEN_H];
    MW_ComposeFrame(frame);
    int n = 0, outside = 0;
    for (int py = 0; py < MW_SCREEN_H; ++py)
        for (int px = 0; px < MW_SCREEN_W; ++px) {
            if (frame[py * MW_SCREEN_W + px] == MW_ScreenPixels[py * MW_SCREEN_W + px]) continue;
            ++n;
            // A pixel counts as outside when it lies more than 32 pixels from the pointer on
            // either axis: with the pointer at (100, 100), a changed pixel at (140, 100) is
            // outside.
            outside += px < x - 32 || px > x + 32 || py < y - 32 || py > y + 32;
        }
    if (n == 0) return "not drawn";
    if (outside) return std::to_string(outside) + " cursor pixels away from the pointer";
    return "drawn";
}

void LoopUntilCtrlQ(const std::string& text)
{
    // The appended Ctrl+Q is what makes RunMainLoop return once the script's commands have run.
    LoadScript(text + Key("Ctrl+Q"));
    RunMainLoop();
    // The quit flag is cleared so that a later loop is not ended at once by this request.
    GameState.QuitRequested = 0;
}

void ClickNow(const TControl* c)
{
    // A null control is ignored; the point is the same middle that ClickOn uses.
    if (c) Headless_Click(c->X + c->W / 2, c->Y + c->H / 2);
}

void CloseWarReport()
{
    // openedAt is 0 while the report is not seen open; it holds the moment it was first seen,
    // across calls of the hook.
    static uint64_t openedAt = 0;
    const bool open = WAR_ReportWindow && WAR_ReportWindow->OpenCount && WAR_ReportExit &&
                      GetControlState(&WAR_ReportExit->Head) != CS_HIDDEN;
    if (!open) {
        openedAt = 0;
        return;
    }
    if (openedAt == 0) openedAt = Plat_NowMicros();
    // 1000000 µs is one second of the game's clock; until then each call returns without clicking.
    if (Plat_NowMicros() - openedAt < 1000000) return;
    // Clearing openedAt before the click makes the next opening of the report wait its own second.
    openedAt = 0;
    ClickNow(&WAR_ReportExit->Head);
}

bool HostCornerPoint(int* x, int* y)
{
    // The scan runs from row 470 up to row 407 over columns 2..87, so the first hit is the lowest
    // and, within that row, the leftmost point that is in the corner zone with no control over it.
    for (int py = 470; py >= 407; --py)
        for (int px = 2; px < 88; ++px)
            if (FindZoneAt(GUI_ScreenStack, px, py) == VORTEX_VirtualHostCorner &&
                !FindControlAt(GUI_ScreenStack, px, py)) {
                *x = px, *y = py;
                return true;
            }
    return false;
}

bool IntrusionHotSpotPoint(int* x, int* y)
{
    if (!ADV_IntrusionHotSpot) return false;
    // Only a 20-pixel grid (x 20..500, y 40..380) is tried, and the first grid point on the hot
    // spot's control is returned.
    for (int py = 40; py < 400; py += 20)
        for (int px = 20; px < 520; px += 20)
            if (FindControlAt(GUI_ScreenStack, px, py) == &ADV_IntrusionHotSpot->Head) {
                *x = px, *y = py;
                return true;
            }
    return false;
}

void SaveInSlot(int slot, const std::string& name)
{
    // The third menu button is clicked at once; the three seconds let its page open before the
    // slot is used.
    ClickNow(&SYSTEM_MenuButtons[2]->Head);
    RunFor(3000);
    std::string script = "wait 800\nclick 250 274\nwait 300\n";
    // Nine Backspaces remove the nine characters of "< empty >".
    for (int i = 0; i < 9; ++i) script += "key Backspace\n";
    // The script is loaded before the slot is clicked, so the window's own loop finds its input
    // already waiting.
    LoadScript(script + "type " + name + "\nkey Enter\nwait 300\nclick 142 306\n");
    // Slots are numbered from 1, so slot n is element n - 1 of SYSTEM_SlotButtons.
    ClickNow(&SYSTEM_SlotButtons[slot - 1]->Head);
    RunFor(8000);
}

void LoadSlotOnPage(int slot)
{
    LoadScript("wait 800\nclick 209 306\n");
    // As in SaveInSlot, the script is loaded first and then the slot is clicked, so the opened
    // window's loop reads the load click.
    ClickNow(&SYSTEM_SlotButtons[slot - 1]->Head);
    RunFor(6000);
}
} // namespace gameplay
