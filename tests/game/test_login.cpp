// The login, which Enter accepts as its line says (an empty name and Esc do
// not). Run in a child on the real start-up, the keys from a script.
#include <cstring>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "advisors/shown_text.h"
#include "engine/VEXILGUI.h"
#include "game/login.h"
#include "game/opening.h"
#include "game/world_run.h"
#include "platform/framebuf.h"
#include "platform/headless.h"
#include "platform/mw.h"
#include "platform/mw_input.h"
#include "platform/plat.h"
#include "shell/playerhistory.h"
#include "shell/status.h"
#include "shell/vrellstate.h"
#include "tests/hang_guard.h"
#include "traitor/tracer.h"
#include "traitor/vrellplot.h"

namespace {
namespace fs = std::filesystem;

void Keys(const char* script)
{
    if (Headless_SetScript(script) != 0) std::_Exit(3);
}

// The login window, opened as the opening opens it (it holds the game until
// a login is accepted); its keys and clicks from the script. The player's
// name, and whether the login came within 6 seconds (the window fades in
// first, and takes no clicks meanwhile).
std::string LoginRun(const char* script)
{
    std::memset(INIT_Player.Name, 0, sizeof INIT_Player.Name);
    Keys(script);
    const uint64_t t0 = Plat_NowMicros();
    OpenWindow(LOGIN_Window);
    const bool quick = Plat_NowMicros() - t0 < 6000000;
    return std::string(INIT_Player.Name) + (quick ? " at once" : " later");
}

[[noreturn]] void LoginChild(const fs::path& dir, const fs::path& result)
{
    worldrun::StartGame(dir);
    std::ofstream r(result);
    // Enter after the name typed as the window opens.
    r << LoginRun("wait 50\ntype Bea\nkey Enter\nwait 8000\nclick 200 264\nwait 50\ntype Bea\nkey Enter\nwait 100\nclick 143 297\n") << "\n";
    // An empty Enter leaves the window up; a click into the box, a name and
    // Enter take it.
    r << LoginRun("wait 50\nkey Enter\nwait 3000\nclick 200 264\nwait 50\ntype Cy\nkey Enter\nwait 5000\n"
                  "click 200 264\nwait 50\ntype Cy\nkey Enter\nwait 100\nclick 143 297\n")
      << "\n";
    // Esc after a name keeps the box's (empty) text: no login until the
    // name is typed again and accepted, seven seconds on.
    r << LoginRun("wait 50\ntype Di\nkey Esc\nwait 7000\nclick 200 264\nwait 50\ntype Di\nkey Enter\n") << "\n";
    r.close();
    std::_Exit(0);
}

// Keys enough for every window of a tracer message or a level's cinematic.
const char kDismiss[] = "wait 500\nkey Enter\nwait 500\nkey Enter\nwait 500\nkey Enter\nwait 500\nkey Enter\n";

std::string Flags() { return std::to_string(int(INIT_Player.Flags)); }

// Ada logs in and plays the Gambit: tracer messages 1 and 3 are shown, and
// the traitor is convicted twice, each time moving the plot on a phase as
// the conviction does, which opens levels two and three.
[[noreturn]] void FirstRunChild(const fs::path& dir, const fs::path& result)
{
    worldrun::StartGame(dir);
    std::ofstream r(result);
    r << "login " << LoginRun("wait 50\ntype Ada\nkey Enter\n") << " " << Flags() << "\n";
    worldrun::NewWorld(7, MODE_GAMBIT);
    hangguard::Arm(300, 125);
    Keys(kDismiss);
    r << "tracer1 " << ShowTracerMessage(1) << " " << Flags() << "\n";
    Keys(kDismiss);
    r << "tracer3 " << ShowTracerMessage(3) << " " << Flags() << "\n";
    InitPhase2();
    VRELL_State.Phase = 2;
    Keys(kDismiss);
    EnterVrellPhase(0);
    r << "phase2 " << Flags() << "\n";
    InitPhase3();
    VRELL_State.Phase = 3;
    Keys(kDismiss);
    EnterVrellPhase(0);
    r << "phase3 " << Flags() << "\n";
    r.close();
    std::_Exit(0);
}

// The game started again: Ada logs in; the messages she has seen are not
// shown again, one she has not is.
[[noreturn]] void SecondRunChild(const fs::path& dir, const fs::path& result)
{
    worldrun::StartGame(dir);
    std::ofstream r(result);
    r << "login " << LoginRun("wait 50\ntype Ada\nkey Enter\n") << " " << Flags() << "\n";
    worldrun::NewWorld(7, MODE_GAMBIT);
    hangguard::Arm(300, 125);
    Keys(kDismiss);
    r << "tracer1 " << ShowTracerMessage(1) << "\n";
    Keys(kDismiss);
    r << "tracer3 " << ShowTracerMessage(3) << "\n";
    Keys(kDismiss);
    r << "tracer2 " << ShowTracerMessage(2) << " " << Flags() << "\n";
    r.close();
    std::_Exit(0);
}

std::vector<uint8_t> FileBytes(const fs::path& p)
{
    std::ifstream in(p, std::ios::binary);
    return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

} // namespace

// The flags set in play are written into the player's own record of
// PREZLOG.FIL at once, and a later start-up logs the player in with them.
// Bea's record comes first, so Ada's is the second of the file.
TEST(Login, FlagsSetInPlayStayAfterARestart)
{
    if (!worldrun::HasGameDir(VV_GAMEDIR)) GTEST_SKIP() << "no game directory built at " << VV_GAMEDIR;
    const fs::path dir = worldrun::CopyGameDir(VV_GAMEDIR, "history");
    // Bea: tracer message 4 seen (32).
    std::vector<uint8_t> bea(PLAYER_RECORD_BYTES, 0);
    std::memcpy(bea.data(), "Bea", 3);
    bea[50] = 32;
    std::ofstream(dir / "PREZLOG.FIL", std::ios::binary).write(reinterpret_cast<const char*>(bea.data()), bea.size());

    int status = -1;
    std::vector<std::string> lines = worldrun::LinesOfChildIn(dir, "history1", FirstRunChild, &status);
    ASSERT_EQ(status, 0);
    EXPECT_EQ(lines, (std::vector<std::string>{
                         "login Ada at once 0", // a new player, added with no flags
                         "tracer1 1 4",         // message 1: bit 2
                         "tracer3 1 20",        // message 3: bit 4, 4 + 16
                         "phase2 21",           // level two: bit 0, 20 + 1
                         "phase3 23",           // level three: bit 1, 21 + 2
                     }));
    // Two records of 51 bytes: Bea's as it was, then Ada's, her name and
    // NULs to byte 50, then her flags 1 + 2 + 4 + 16 = 23.
    std::vector<uint8_t> ada(PLAYER_RECORD_BYTES, 0);
    std::memcpy(ada.data(), "Ada", 3);
    ada[50] = 23;
    std::vector<uint8_t> both = bea;
    both.insert(both.end(), ada.begin(), ada.end());
    EXPECT_EQ(FileBytes(dir / "PREZLOG.FIL"), both);

    lines = worldrun::LinesOfChildIn(dir, "history2", SecondRunChild, &status);
    ASSERT_EQ(status, 0);
    EXPECT_EQ(lines, (std::vector<std::string>{
                         "login Ada at once 23", // her record, found again
                         "tracer1 0",            // seen: not shown again
                         "tracer3 0",
                         "tracer2 1 31", // not seen: shown, bit 3, 23 + 8
                     }));
    ada[50] = 31;
    both = bea;
    both.insert(both.end(), ada.begin(), ada.end());
    EXPECT_EQ(FileBytes(dir / "PREZLOG.FIL"), both);
    fs::remove_all(dir);
}

TEST(Login, EnterAcceptsTheLoginAndOnlyANamedOne)
{
    if (!worldrun::HasGameDir(VV_GAMEDIR)) GTEST_SKIP() << "no game directory built at " << VV_GAMEDIR;
    int status = -1;
    const std::vector<std::string> lines = worldrun::LinesOfChild(VV_GAMEDIR, "login", LoginChild, &status);
    ASSERT_EQ(status, 0);
    ASSERT_EQ(lines.size(), 3u);
    // Enter accepts at once: the click on "Accept Login" eight seconds on is
    // not what ended the window.
    EXPECT_EQ(lines[0], "Bea at once");
    EXPECT_EQ(lines[1], "Cy at once");
    EXPECT_EQ(lines[2], "Di later");
}

namespace {

// The login window as it stands while the name is typed, read off the
// screen at the moments the script gives: each look a line of the result.
struct TLoginLook {
    std::ofstream* Out = nullptr;
    uint64_t From = 0;
    int Next = 0;
} g_look;

// The pixels of the control's place against the control drawn afresh in
// its normal state (the shown pixels are put back); only its outline while
// the name is edited inside it.
bool ControlShows(TControl* c, bool outline)
{
    auto on = [&](int x, int y) { return !outline || x == c->X || y == c->Y || x == c->X + c->W - 1 || y == c->Y + c->H - 1; };
    std::vector<uint8_t> shown;
    for (int y = c->Y; y < c->Y + c->H; ++y)
        for (int x = c->X; x < c->X + c->W; ++x) shown.push_back(MW_ScreenPixels[y * MW_SCREEN_W + x]);
    const int level = MW_CursorLevel();
    const uint8_t state = c->State;
    DrawControl(c, CS_NORMAL);
    c->State = state;
    size_t i = 0;
    bool same = true;
    for (int y = c->Y; y < c->Y + c->H; ++y)
        for (int x = c->X; x < c->X + c->W; ++x, ++i) {
            same = same && (!on(x, y) || MW_ScreenPixels[y * MW_SCREEN_W + x] == shown[i]);
            MW_ScreenPixels[y * MW_SCREEN_W + x] = shown[i];
        }
    return same && MW_CursorLevel() == level;
}

// Whether the window shows exactly this text at x, y of its inside in this
// colour: its 8-pixel cells, over the rows down to height (the prompt's
// last row is the entry's frame, drawn after it).
bool Shows(TWindow* w, int x, int y, const char* text, uint8_t colour, int height)
{
    const int width = 8 * int(std::strlen(text));
    const int sx = w->Head.X + 1 + x, sy = w->Head.Y + 1 + y;
    // The painted ground takes its right and bottom edges too: all of it is
    // put back.
    std::vector<uint8_t> shown;
    for (int yy = sy; yy <= sy + height; ++yy)
        for (int xx = sx; xx <= sx + width; ++xx) shown.push_back(MW_ScreenPixels[yy * MW_SCREEN_W + xx]);
    MW_PenColor(w->BackColour);
    MW_PaintRect(sx, sy, sx + width, sy + height);
    WindowText(w, x, y, text, colour);
    size_t i = 0;
    bool same = true;
    for (int yy = sy; yy <= sy + height; ++yy)
        for (int xx = sx; xx <= sx + width; ++xx, ++i) {
            if (yy < sy + height && xx < sx + width) same = same && MW_ScreenPixels[yy * MW_SCREEN_W + xx] == shown[i];
            MW_ScreenPixels[yy * MW_SCREEN_W + xx] = shown[i];
        }
    return same;
}

std::string Look(bool editing)
{
    TWindow* w = LOGIN_Window;
    std::ostringstream s;
    // While the name is edited drawing is clipped to the entry: the looks
    // draw on the whole screen.
    TMwPortState port;
    MW_SavePortState(&port);
    MW_ClipRect(0, 0, MW_SCREEN_W, MW_SCREEN_H);
    MW_TextAlign(MW_ALIGN_LEFT, MW_ALIGN_TOP);
    int x = 0, y = 0, l = 0, t = 0, r = 0, b = 0;
    MW_CursorPosition(&x, &y);
    MW_GetMouseLimits(&l, &t, &r, &b);
    s << "window " << w->Head.X << "," << w->Head.Y << " " << w->Head.W << "x" << w->Head.H;
    s << "|title " << Shows(w, 14, 14, "NimbraNetwork Login", 20, MW_FontHeight());
    s << "|prompt " << Shows(w, 14, 44, "Please type name (and ENTER):", 255, 54 - 44 - 1);
    // The rule under the title: colour 4 from x 14 to 262 of the inside
    // (one pixel in from the frame), and no further.
    int rule = 0;
    for (int px = w->Head.X + 1 + 10; px <= w->Head.X + 1 + 266; ++px)
        rule += MW_ScreenPixels[(w->Head.Y + 1 + 24) * MW_SCREEN_W + px] == 4;
    const bool ends = MW_ScreenPixels[(w->Head.Y + 1 + 24) * MW_SCREEN_W + w->Head.X + 1 + 14] == 4 &&
                      MW_ScreenPixels[(w->Head.Y + 1 + 24) * MW_SCREEN_W + w->Head.X + 1 + 262] == 4;
    s << "|rule " << rule << (ends ? " ends" : " short");
    const TControl* e = &LOGIN_Entry->Head;
    s << "|entry " << e->X << "," << e->Y << " " << e->W << "x" << e->H << " " << ControlShows(&LOGIN_Entry->Head, editing);
    const TControl* a = &LOGIN_Accept->Head;
    s << "|accept " << a->X << "," << a->Y << " " << a->W << "x" << a->H << " " << ControlShows(&LOGIN_Accept->Head, false);
    s << "|limits " << l << "," << t << "," << r << "," << b;
    if (!editing) s << "|mouse " << x << "," << y;
    s << "|pointer " << (MW_CursorLevel() < 0 ? "hidden" : "shown");
    MW_RestorePortState(&port);
    return s.str();
}

// Looks at these times (ms) after the game started; the script below gives
// the player's input between them.
const int kLookAt[] = {24000, 25600, 27000, 27800};

void LookWhenDue()
{
    if (!g_look.Out || g_look.Next >= int(std::size(kLookAt))) return;
    if (Plat_NowMicros() < g_look.From + uint64_t(kLookAt[g_look.Next]) * 1000) return;
    *g_look.Out << "look" << g_look.Next << " " << Look(g_look.Next == 0) << "\n";
    ++g_look.Next;
}

[[noreturn]] void LookChild(const fs::path& dir, const fs::path& result)
{
    worldrun::StartGame(dir, {"/s"});
    std::ofstream r(result);
    g_look.Out = &r;
    g_look.From = Plat_NowMicros();
    Plat_AddPollHook(LookWhenDue);
    // The opening ends in the login (16 s in): looked at while the name is
    // typed (19 s), after Esc (20.6 s), with the pointer moved onto "Accept
    // Login" (22 s) and far off the window (22.8 s); then a name of 29
    // letters and a 30th, and Enter.
    std::memset(INIT_Player.Name, 0, sizeof INIT_Player.Name);
    Keys("wait 25000\nkey Esc\nwait 1400\nmove 150 300\nwait 800\nmove 5 5\nwait 800\nclick 200 264\nwait 50\n"
         "type Abcdefghijklmnopqrstuvwxyz123X\nkey Enter\n");
    PlayOpeningSequence();
    g_look.Out = nullptr;
    int x = 0, y = 0, l = 0, t = 0, rr = 0, b = 0;
    MW_CursorPosition(&x, &y);
    MW_GetMouseLimits(&l, &t, &rr, &b);
    r << "player " << INIT_Player.Name << "|limits " << l << "," << t << "," << rr << "," << b << "|mouse " << x << ","
      << y << "\n";
    r.close();
    std::_Exit(0);
}

} // namespace

// The login window as the opening leaves it for the player: its place, its
// texts, the entry and the button where the window puts them, the mouse
// kept inside it, the pointer hidden (the opening hid it once; the window's
// drawing hides and shows it again), the mouse put on "Accept Login" once
// the editing ends. A name is at most 29 letters, and the player is the
// whole of it.
TEST(Login, TheWindowAsItStandsAndTheLongestName)
{
    if (!worldrun::HasGameDir(VV_GAMEDIR)) GTEST_SKIP() << "no game directory built at " << VV_GAMEDIR;
    const fs::path dir = worldrun::CopyGameDir(VV_GAMEDIR, "loginlook");
    int status = -1;
    const std::vector<std::string> lines = worldrun::LinesOfChildIn(dir, "loginlook", LookChild, &status);
    ASSERT_EQ(status, 0);
    // The window at (100, 200), 300 x 124, its title at (14, 14) in colour
    // 20, the rule (14, 24)-(262, 24) in colour 4, the prompt at (14, 44) in
    // colour 255; the entry at (14, 54) of it, 272 x 20, and the button at
    // (14, 84), 58 x 26, both drawn; the mouse kept to (100, 200)-(399, 323).
    const std::string place =
        "window 100,200 300x124|title 1|prompt 1|rule 249 ends|entry 114,254 272x20 1|accept 114,284 58x26 ";
    const std::string limits = "|limits 100,200,399,323";
    const std::vector<std::string> want = {
        // While the name is typed the pointer stays hidden.
        "look0 " + place + "1" + limits + "|pointer hidden",
        // Esc ended the editing: the mouse on "Accept Login"'s middle
        // (114 + 58 / 2, 284 + 26 / 2); the pointer still hidden, as the
        // opening hid it.
        "look1 " + place + "1" + limits + "|mouse 143,297|pointer hidden",
        // Moved over the button, which lights.
        "look2 " + place + "0" + limits + "|mouse 150,300|pointer hidden",
        // Far off, the mouse stops at the window's top left corner.
        "look3 " + place + "1" + limits + "|mouse 100,200|pointer hidden",
        // The 30th letter was refused. The start menu frees the mouse and
        // puts it on the Gambit's button (150, 100, 29 x 28).
        "player Abcdefghijklmnopqrstuvwxyz123|limits 0,0,639,479|mouse 164,114",
    };
    EXPECT_EQ(lines, want);
    // The history's record holds the whole name.
    std::vector<uint8_t> record(PLAYER_RECORD_BYTES, 0);
    std::memcpy(record.data(), "Abcdefghijklmnopqrstuvwxyz123", 29);
    EXPECT_EQ(FileBytes(dir / "PREZLOG.FIL"), record);
    fs::remove_all(dir);
}
