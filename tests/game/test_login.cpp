// The login, which Enter accepts as its line says (an empty name and Esc do
// not). Run in a child on the real start-up, the keys from a script.
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "advisors/shown_text.h"
#include "engine/VEXILGUI.h"
#include "game/login.h"
#include "game/game_play.h"
#include "game/game_run.h"
#include "game/opening.h"
#include "game/world_setup.h"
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

namespace fs = std::filesystem;

class Login : public gamerun::GameDirTest {};

namespace {

using gameplay::LoadScript;

// The login window, opened as the opening opens it (it holds the game until
// a login is accepted); its keys and clicks from the script. The player's
// name, and whether the login came within 6 seconds (the window fades in
// first, and takes no clicks meanwhile).
gamerun::TFields LoginRun(const char* script)
{
    std::memset(INIT_Player.Name, 0, sizeof INIT_Player.Name);
    LoadScript(script);
    const uint64_t t0 = Plat_NowMicros();
    OpenWindow(LOGIN_Window);
    const bool quick = Plat_NowMicros() - t0 < 6000000;
    return {{"player", INIT_Player.Name}, {"accepted", quick ? "at once" : "later"}};
}

void LoginChild()
{
    worldsetup::StartGame(fs::current_path());
    gamerun::Row("Enter after the name").Set(LoginRun(
        "wait 50\ntype Bea\nkey Enter\nwait 8000\nclick 200 264\nwait 50\ntype Bea\nkey Enter\nwait 100\nclick 143 297\n"));
    // An empty Enter leaves the window up; a click into the box, a name and
    // Enter take it.
    gamerun::Row("Enter on no name first")
        .Set(LoginRun("wait 50\nkey Enter\nwait 3000\nclick 200 264\nwait 50\ntype Cy\nkey Enter\nwait 5000\n"
                      "click 200 264\nwait 50\ntype Cy\nkey Enter\nwait 100\nclick 143 297\n"));
    // Esc after a name keeps the box's (empty) text: no login until the
    // name is typed again and accepted, seven seconds on.
    gamerun::Row("Esc after the name")
        .Set(LoginRun("wait 50\ntype Di\nkey Esc\nwait 7000\nclick 200 264\nwait 50\ntype Di\nkey Enter\n"));
}

// Keys enough for every window of a tracer message or a level's cinematic.
const char kDismiss[] = "wait 500\nkey Enter\nwait 500\nkey Enter\nwait 500\nkey Enter\nwait 500\nkey Enter\n";

int Flags() { return INIT_Player.Flags; }

// Ada logs in and starts a Gambit.
void AdaPlaysTheGambit()
{
    worldsetup::StartGame(fs::current_path());
    gamerun::Row("login").Set(LoginRun("wait 50\ntype Ada\nkey Enter\n")).Set("flags", Flags());
    worldsetup::NewWorld(7, MODE_GAMBIT);
    hangguard::Arm(300, gamerun::CHILD_HUNG);
}

// A tracer message as the game shows it, the player's keys dismissing it.
void TracerMessage(int n)
{
    LoadScript(kDismiss);
    const int shown = ShowTracerMessage(n);
    gamerun::Row("tracer message " + std::to_string(n)).Set("shown", shown).Set("flags", Flags());
}

// Ada logs in and plays the Gambit: tracer messages 1 and 3 are shown, and
// the traitor is convicted twice, each time moving the plot on a phase as
// the conviction does, which opens levels two and three.
void FirstRunChild()
{
    AdaPlaysTheGambit();
    TracerMessage(1);
    TracerMessage(3);
    InitPhase2();
    VRELL_State.Phase = 2;
    LoadScript(kDismiss);
    EnterVrellPhase(0);
    gamerun::Row("level two").Set("flags", Flags());
    InitPhase3();
    VRELL_State.Phase = 3;
    LoadScript(kDismiss);
    EnterVrellPhase(0);
    gamerun::Row("level three").Set("flags", Flags());
}

// The game started again: Ada logs in; the messages she has seen are not
// shown again, one she has not is.
void SecondRunChild()
{
    AdaPlaysTheGambit();
    TracerMessage(1);
    TracerMessage(3);
    TracerMessage(2);
}

struct TWant {
    std::string Name, Expect;
};

std::vector<uint8_t> FileBytes(const fs::path& p)
{
    std::ifstream in(p, std::ios::binary);
    return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

} // namespace

// The flags set in play are written into the player's own record of
// PREZLOG.FIL at once, and a later start-up logs the player in with them.
// Bea's record comes first, so Ada's is the second of the file.
TEST_F(Login, FlagsSetInPlayStayAfterARestart)
{
    // Bea: tracer message 4 seen (32).
    std::vector<uint8_t> bea(PLAYER_RECORD_BYTES, 0);
    std::memcpy(bea.data(), "Bea", 3);
    bea[50] = 32;
    std::ofstream(game_.Dir / "PREZLOG.FIL", std::ios::binary).write(reinterpret_cast<const char*>(bea.data()), bea.size());

    gamerun::TReport rep = game_.Run(FirstRunChild);
    const TWant first[] = {
        {"login", "player=Ada|accepted=at once|flags=0"}, // a new player, added with no flags
        {"tracer message 1", "shown=1|flags=4"},          // message 1: bit 2
        {"tracer message 3", "shown=1|flags=20"},         // message 3: bit 4, 4 + 16
        {"level two", "flags=21"},                        // level two: bit 0, 20 + 1
        {"level three", "flags=23"},                      // level three: bit 1, 21 + 2
    };
    gamerun::ExpectTable(rep, first);
    // Two records of 51 bytes: Bea's as it was, then Ada's, her name and
    // NULs to byte 50, then her flags 1 + 2 + 4 + 16 = 23.
    std::vector<uint8_t> ada(PLAYER_RECORD_BYTES, 0);
    std::memcpy(ada.data(), "Ada", 3);
    ada[50] = 23;
    std::vector<uint8_t> both = bea;
    both.insert(both.end(), ada.begin(), ada.end());
    EXPECT_EQ(FileBytes(game_.Dir / "PREZLOG.FIL"), both);

    rep = game_.Run(SecondRunChild);
    const TWant second[] = {
        {"login", "player=Ada|accepted=at once|flags=23"}, // her record, found again
        {"tracer message 1", "shown=0|flags=23"},          // seen: not shown again
        {"tracer message 3", "shown=0|flags=23"},
        {"tracer message 2", "shown=1|flags=31"}, // not seen: shown, bit 3, 23 + 8
    };
    gamerun::ExpectTable(rep, second);
    ada[50] = 31;
    both = bea;
    both.insert(both.end(), ada.begin(), ada.end());
    EXPECT_EQ(FileBytes(game_.Dir / "PREZLOG.FIL"), both);
}

TEST_F(Login, EnterAcceptsTheLoginAndOnlyANamedOne)
{
    const gamerun::TReport rep = game_.Run(LoginChild);
    // Enter accepts at once: the click on "Accept Login" eight seconds on is
    // not what ended the window.
    EXPECT_ROW(rep, "Enter after the name", "player=Bea|accepted=at once");
    EXPECT_ROW(rep, "Enter on no name first", "player=Cy|accepted=at once");
    EXPECT_ROW(rep, "Esc after the name", "player=Di|accepted=later");
}

namespace {

// The login window as it stands while the name is typed, read off the
// screen at the moments the script gives: each look a row of the report.
struct TLoginLook {
    bool On = false;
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

std::string Point(int x, int y) { return std::to_string(x) + "," + std::to_string(y); }
std::string Size(const TControl& c) { return std::to_string(c.W) + "x" + std::to_string(c.H); }

void Look(const std::string& name, bool editing)
{
    TWindow* w = LOGIN_Window;
    gamerun::Row s(name);
    // While the name is edited drawing is clipped to the entry: the looks
    // draw on the whole screen.
    TMwPortState port;
    MW_SavePortState(&port);
    MW_ClipRect(0, 0, MW_SCREEN_W, MW_SCREEN_H);
    MW_TextAlign(MW_ALIGN_LEFT, MW_ALIGN_TOP);
    int x = 0, y = 0, l = 0, t = 0, r = 0, b = 0;
    MW_CursorPosition(&x, &y);
    MW_GetMouseLimits(&l, &t, &r, &b);
    s.Set("window", Point(w->Head.X, w->Head.Y)).Set("window size", Size(w->Head));
    s.Set("title", Shows(w, 14, 14, "NimbraNetwork Login", 20, MW_FontHeight()));
    s.Set("prompt", Shows(w, 14, 44, "Please type name (and ENTER):", 255, 54 - 44 - 1));
    // The rule under the title: colour 4 from x 14 to 262 of the inside
    // (one pixel in from the frame), and no further.
    int rule = 0;
    for (int px = w->Head.X + 1 + 10; px <= w->Head.X + 1 + 266; ++px)
        rule += MW_ScreenPixels[(w->Head.Y + 1 + 24) * MW_SCREEN_W + px] == 4;
    const bool ends = MW_ScreenPixels[(w->Head.Y + 1 + 24) * MW_SCREEN_W + w->Head.X + 1 + 14] == 4 &&
                      MW_ScreenPixels[(w->Head.Y + 1 + 24) * MW_SCREEN_W + w->Head.X + 1 + 262] == 4;
    s.Set("rule", rule).Set("rule ends", ends);
    const TControl* e = &LOGIN_Entry->Head;
    s.Set("entry", Point(e->X, e->Y)).Set("entry size", Size(*e)).Set("entry drawn", ControlShows(&LOGIN_Entry->Head, editing));
    const TControl* a = &LOGIN_Accept->Head;
    s.Set("accept", Point(a->X, a->Y)).Set("accept size", Size(*a)).Set("accept drawn", ControlShows(&LOGIN_Accept->Head, false));
    s.Set("limits", Point(l, t) + "," + Point(r, b));
    if (!editing) s.Set("mouse", Point(x, y));
    s.Set("pointer", MW_CursorLevel() < 0 ? "hidden" : "shown");
    MW_RestorePortState(&port);
}

// Looks at these times (ms) after the game started; the script below gives
// the player's input between them.
const int kLookAt[] = {24000, 25600, 27000, 27800};

void LookWhenDue()
{
    if (!g_look.On || g_look.Next >= int(std::size(kLookAt))) return;
    if (Plat_NowMicros() < g_look.From + uint64_t(kLookAt[g_look.Next]) * 1000) return;
    Look("look " + std::to_string(g_look.Next), g_look.Next == 0);
    ++g_look.Next;
}

void LookChild()
{
    worldsetup::StartGame(fs::current_path(), {"/s"});
    g_look.On = true;
    g_look.From = Plat_NowMicros();
    Plat_AddPollHook(LookWhenDue);
    // The opening ends in the login (16 s in): looked at while the name is
    // typed (19 s), after Esc (20.6 s), with the pointer moved onto "Accept
    // Login" (22 s) and far off the window (22.8 s); then a name of 29
    // letters and a 30th, and Enter.
    std::memset(INIT_Player.Name, 0, sizeof INIT_Player.Name);
    LoadScript("wait 25000\nkey Esc\nwait 1400\nmove 150 300\nwait 800\nmove 5 5\nwait 800\nclick 200 264\nwait 50\n"
               "type Abcdefghijklmnopqrstuvwxyz123X\nkey Enter\n");
    PlayOpeningSequence();
    g_look.On = false;
    int x = 0, y = 0, l = 0, t = 0, r = 0, b = 0;
    MW_CursorPosition(&x, &y);
    MW_GetMouseLimits(&l, &t, &r, &b);
    gamerun::Row("logged in")
        .Set("player", INIT_Player.Name)
        .Set("limits", Point(l, t) + "," + Point(r, b))
        .Set("mouse", Point(x, y));
}

} // namespace

// The login window as the opening leaves it for the player: its place, its
// texts, the entry and the button where the window puts them, the mouse
// kept inside it, the pointer hidden (the opening hid it once; the window's
// drawing hides and shows it again), the mouse put on "Accept Login" once
// the editing ends. A name is at most 29 letters, and the player is the
// whole of it.
TEST_F(Login, TheWindowAsItStandsAndTheLongestName)
{
    const gamerun::TReport rep = game_.Run(LookChild);
    // The window at (100, 200), 300 x 124, its title at (14, 14) in colour
    // 20, the rule (14, 24)-(262, 24) in colour 4, the prompt at (14, 44) in
    // colour 255; the entry at (14, 54) of it, 272 x 20, and the button at
    // (14, 84), 58 x 26, both drawn; the mouse kept to (100, 200)-(399, 323).
    const std::string place = "window=100,200|window size=300x124|title=1|prompt=1|rule=249|rule ends=1|"
                              "entry=114,254|entry size=272x20|entry drawn=1|accept=114,284|accept size=58x26|"
                              "limits=100,200,399,323|pointer=hidden|accept drawn=";
    const TWant want[] = {
        // While the name is typed the pointer stays hidden.
        {"look 0", place + "1"},
        // Esc ended the editing: the mouse on "Accept Login"'s middle
        // (114 + 58 / 2, 284 + 26 / 2); the pointer still hidden, as the
        // opening hid it.
        {"look 1", place + "1|mouse=143,297"},
        // Moved over the button, which lights.
        {"look 2", place + "0|mouse=150,300"},
        // Far off, the mouse stops at the window's top left corner.
        {"look 3", place + "1|mouse=100,200"},
        // The 30th letter was refused. The start menu frees the mouse and
        // puts it on the Gambit's button (150, 100, 29 x 28).
        {"logged in", "player=Abcdefghijklmnopqrstuvwxyz123|limits=0,0,639,479|mouse=164,114"},
    };
    gamerun::ExpectTable(rep, want);
    // The history's record holds the whole name.
    std::vector<uint8_t> record(PLAYER_RECORD_BYTES, 0);
    std::memcpy(record.data(), "Abcdefghijklmnopqrstuvwxyz123", 29);
    EXPECT_EQ(FileBytes(game_.Dir / "PREZLOG.FIL"), record);
}
