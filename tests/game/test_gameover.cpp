// The game-over menu, where a presidency's end leaves the player: its end
// texts and the profile's terms and peace levels as the game words them,
// and the profile's figures;
// the screen as ShowGameOver draws it, on the real start-up; and the menu
// as the player works it in the installed game, one shared run whose rows
// each of the menu's tests reads. How a presidency comes to this menu is
// tested in test_presidencyends.cpp.
#include "sim/sim_world_fixture.h"

#include <cstdio>
#include <fstream>
#include <filesystem>
#include <cstring>
#include <string>
#include <vector>
#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/lsan_interface.h>
#endif

#include <gtest/gtest.h>

#include "advisors/interrupts.h"
#include "engine/INTRFAC5.h"
#include "engine/READFLC.h"
#include "engine/VEXILGUI.h"
#include "engine/gameconfig.h"
#include "engine/rleimage.h"
#include "engine/stream.h"
#include "game/ENTRANC1.h"
#include "game/SYSTEM1.h"
#include "game/game_play.h"
#include "game/game_run.h"
#include "game/gameover.h"
#include "game/presidency_play.h"
#include "game/world_setup.h"
#include "platform/fatal.h"
#include "platform/mw.h"
#include "platform/plat.h"
#include "shell/curcountry.h"
#include "shell/datastore.h"
#include "shell/gamestate.h"
#include "shell/playerhistory.h"
#include "shell/records.h"
#include "shell/vrellstate.h"
#include "sim/QSTUFF.h"
#include "sim/savedworld.h"

namespace {

// ---- the screen as ShowGameOver draws it ---------------------------------------

// Pixels of colour c in the rows top..bottom-1 between x left and 600.
int RowInk(int c, int top, int bottom, int left = 40)
{
    int n = 0;
    for (int y = top; y < bottom; ++y)
        for (int x = left; x < 600; ++x) n += MW_GetPixel(x, y) == c;
    return n;
}

// Whether the heap holds blocks nothing points to any more (the sanitizer
// build counts them; without it none can be told).
int LeakFound()
{
#if defined(__SANITIZE_ADDRESS__)
    return __lsan_do_recoverable_leak_check();
#else
    return 0;
#endif
}

// The first row from top to bottom with a pixel of colour c; -1 for none.
int FirstInkedRow(int c, int top, int bottom)
{
    for (int y = top; y < bottom; ++y)
        if (RowInk(c, y, y + 1) > 0) return y;
    return -1;
}

// Whether a picture drawn now shows in its own colours: the display's
// palette made black, the first frame of the sector's background drawn
// (its palette is not black), the display's palette then; the screen and
// the palette put back.
bool APictureShowsItsColours()
{
    TMwPaletteEntry shown[256], black[256] = {};
    MW_ReadPalette(0, 256, shown);
    MW_WritePalette(0, 256, black);
    const TRect16 all = {0, 0, 639, 479};
    void* screen = SaveScreenArea(&all);
    const std::string path = std::string(GameConfig.FlicsDir) + "vv_bkgd.flc";
    if (TFlic* f = OpenFlic(path.c_str(), FLC_PRELOAD, 0, 0.0f)) {
        StepFlic(f);
        CloseFlic(f);
    }
    TMwPaletteEntry now[256];
    MW_ReadPalette(0, 256, now);
    bool lit = false;
    for (const TMwPaletteEntry& e : now) lit |= (e.red | e.green | e.blue) != 0;
    RestoreRectImage(&all, screen);
    FreeScreenArea(screen);
    MW_WritePalette(0, 256, shown);
    return lit;
}

class GameOverScreen : public gamerun::GameDirTest {};

// ---- the menu as the player works it -----------------------------------------------

using gameplay::ClickThenWait;
using gameplay::Idle;
using gameplay::Move;
using gameplay::PointerSeen;
using gameplay::PointerText;
using gameplay::RunScript;
using gameplay::Wait;
using presidencyplay::BeginGame;
using presidencyplay::CovertAgainstTheUS;
using presidencyplay::kJumpSystem;
using presidencyplay::kSectorExit;
using presidencyplay::kSystemExit;
using presidencyplay::Shows;
using presidencyplay::ToWorldView;

using presidencyplay::kMenuLabels;
using presidencyplay::kMenuY;

// The sector exit's icon, which runs on: 48 x 40 at (587, 434).
bool InIcon(int x, int y) { return x >= 587 && x < 635 && y >= 434 && y < 474; }

// Lit pixels below the panel (y 108 on) that belong to nothing of the menu:
// its buttons, its labels' cells, the exit icon.
int StrayBelowPanel()
{
    TMwPortState port;
    MW_SavePortState(&port);
    MW_SetPort(nullptr);
    const int h = MW_FontHeight();
    int width[5];
    for (int i = 0; i < 5; ++i) width[i] = MW_StringWidth(kMenuLabels[i]);
    MW_RestorePortState(&port);
    int n = 0;
    for (int y = 108; y < MW_SCREEN_H; ++y)
        for (int x = 0; x < MW_SCREEN_W; ++x) {
            if (MW_ScreenPixels[y * MW_SCREEN_W + x] == 0 || InIcon(x, y)) continue;
            bool menu = false;
            for (int i = 0; i < 5 && !menu; ++i) {
                const int top = kMenuY[i];
                menu = (x >= 125 && x < 154 && y >= top && y < top + 28) ||
                       (x >= 159 && x < 159 + width[i] && y > top + 8 - h && y <= top + 8);
            }
            n += !menu;
        }
    return n;
}

// How many of the five labels the menu shows in the colour.
int LabelsShown(int colour)
{
    int n = 0;
    for (int i = 0; i < 5; ++i) n += Shows(159, kMenuY[i] + 8, kMenuLabels[i], colour, MW_ALIGN_LEFT, MW_ALIGN_BOTTOM);
    return n;
}

// The screen as the player sees it, the running exit icon left out.
std::vector<uint8_t> Screen()
{
    std::vector<uint8_t> s(MW_ScreenPixels, MW_ScreenPixels + MW_SCREEN_W * MW_SCREEN_H);
    for (int y = 434; y < 474; ++y)
        for (int x = 587; x < 635; ++x) s[y * MW_SCREEN_W + x] = 0;
    return s;
}
int Changed(const std::vector<uint8_t>& before)
{
    const std::vector<uint8_t> now = Screen();
    int n = 0;
    for (size_t i = 0; i < now.size(); ++i) n += now[i] != before[i];
    return n;
}

// Whether the picture stands on the screen with its corner at (x, y): drawn
// there again it changes no pixel.
bool Pictured(const TRleImage* image, int x, int y)
{
    if (!image) return false;
    static uint8_t before[MW_SCREEN_W * MW_SCREEN_H];
    std::memcpy(before, MW_ScreenPixels, sizeof before);
    TMwPortState port;
    MW_SavePortState(&port);
    MW_SetPort(nullptr);
    MW_ClipRect(nullptr);
    DrawRleImage(image, x, y);
    const bool same = std::memcmp(before, MW_ScreenPixels, sizeof before) == 0;
    std::memcpy(MW_ScreenPixels, before, sizeof before);
    MW_RestorePortState(&port);
    return same;
}

// A window's frame read inwards from its edge at (x, y), a pixel a step of
// (dx, dy): the outer, the two middle and the inner line, then the inside.
gamerun::TFields Frame(int x, int y, int dx, int dy)
{
    static const char* const lines[5] = {"outer", "middle 1", "middle 2", "inner", "inside"};
    gamerun::TFields f;
    for (int i = 0; i < 5; ++i) f.emplace_back(lines[i], MW_ScreenPixels[(y + i * dy) * MW_SCREEN_W + x + i * dx]);
    return f;
}

// The pixels of the colour on row y between x 40 and 600: "first-last", or
// "broken" when they do not run unbroken, "none" when there are none.
std::string Run(int y, int colour)
{
    int first = -1, last = -1, n = 0;
    for (int x = 40; x < 600; ++x)
        if (MW_ScreenPixels[y * MW_SCREEN_W + x] == colour) {
            if (first < 0) first = x;
            last = x;
            ++n;
        }
    if (first < 0) return "none";
    if (n != last - first + 1) return "broken";
    return std::to_string(first) + "-" + std::to_string(last);
}

// Pixels of the colour in the rectangle.
int Ink(int x0, int y0, int x1, int y1, int colour)
{
    int n = 0;
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x) n += MW_ScreenPixels[y * MW_SCREEN_W + x] == colour;
    return n;
}

void MoveTo(int x, int y) { RunScript(Move(x, y) + Idle(400)); }

// Where the pointer can go: sent to the screen's two corners.
gamerun::TFields Corners()
{
    MoveTo(0, 0);
    const std::string a = PointerText();
    MoveTo(639, 479);
    return {{"top left", a}, {"bottom right", PointerText()}};
}

std::string Bit(bool b) { return b ? "1" : "0"; }

// The palette's brightness each time it changes while watched.
struct TPaletteWatch {
    bool On = false;
    std::vector<long> Sums;
    int ShownWhileFalling = 0; // darker steps seen with the pointer shown
} g_palette;
long PaletteSum()
{
    long s = 0;
    for (const TMwPaletteEntry& e : MW_Palette) s += e.red + e.green + e.blue;
    return s;
}
void WatchPalette()
{
    if (!g_palette.On) return;
    const long s = PaletteSum();
    if (g_palette.Sums.empty() || g_palette.Sums.back() != s) {
        if (!g_palette.Sums.empty() && s < g_palette.Sums.back() && MW_CursorLevel() >= 0) ++g_palette.ShownWhileFalling;
        g_palette.Sums.push_back(s);
    }
}
void StartPaletteWatch()
{
    g_palette = TPaletteWatch{};
    g_palette.On = true;
    Plat_AddPollHook(WatchPalette);
}
void StopPaletteWatch()
{
    Plat_RemovePollHook(WatchPalette);
    g_palette.On = false;
}
// The palette's course after it was last black: its changes to the end,
// and whether each brightened it.
gamerun::TFields Rise()
{
    const std::vector<long>& s = g_palette.Sums;
    size_t black = s.size();
    for (size_t i = 0; i < s.size(); ++i)
        if (s[i] == 0) black = i;
    if (black == s.size()) return {{"black", false}};
    bool rising = true;
    for (size_t i = black + 1; i < s.size(); ++i) rising = rising && s[i] > s[i - 1];
    return {{"black", true}, {"steps", s.size() - 1 - black}, {"rising", rising}};
}
// Its course from the first change watched on: its changes, whether each
// darkened it, and whether it ended black.
gamerun::TFields Fall()
{
    const std::vector<long>& s = g_palette.Sums;
    bool falling = true;
    for (size_t i = 1; i < s.size(); ++i) falling = falling && s[i] < s[i - 1];
    return {{"steps", s.empty() ? 0 : s.size() - 1}, {"falling", falling}, {"black", !s.empty() && s.back() == 0}};
}

// The failed autosave's message as it is up: its text at the window's
// corner + 14 in colour 4, the window's left edge, the Auto Save button.
// "A game has not yet been Auto Saved." is 35 characters: a window of 35 x 8
// + 28 by 1 x 10 + 28, centred: (166, 221), 308 x 38.
struct TMessageWatch {
    bool Seen = false;
    gamerun::TFields Frame;
    bool Pressed = false;
} g_message;
void WatchMessage()
{
    if (g_message.Seen ||
        !Shows(180, 235, "A game has not yet been Auto Saved.", 4, MW_ALIGN_LEFT, MW_ALIGN_TOP))
        return;
    g_message.Seen = true;
    g_message.Frame = Frame(166, 240, 1, 0);
    g_message.Pressed = Pictured(GAMEOVER_Buttons[1]->SelectedImage, 125, 280);
}

// The world the Presidential Profile is read from: today's U.S. with Ethic
// 3 and Ambition 2, Quality of Life 0.734 and LER 0.613, popularity 62.4,
// the world's Quality of Life 0.87 and peace level 4.7, 1,000 days played;
// the presidency begun with Ethic 4.5, Ambition 1.2, popularity 47, LER
// 0.55, Quality of Life 0.401, the world's 0.62 and peace level 2.9.
void SetProfileWorld()
{
    uint8_t b[COUNTRY_REC_BYTES];
    TCountryNumbers n;
    ReadDataRecord(NUMBERS_FILE, b, US_COUNTRY);
    DecodeCountryNumbers(b, &n);
    n.Ethic = 3.0f;
    n.Ambition = 2.0f;
    EncodeCountryNumbers(&n, b);
    WriteDataRecord(NUMBERS_FILE, b, US_COUNTRY);
    TCountryRecord c;
    ReadDataRecord(COUNTRY_FILE, b, US_COUNTRY);
    DecodeCountryRecord(b, &c);
    c.QualityOfLife = 0.734;
    EncodeCountryRecord(&c, b);
    WriteDataRecord(COUNTRY_FILE, b, US_COUNTRY);
    TWorldRecord w;
    DecodeWorldRecord(WORLD_Record, &w);
    w.WorldQualityOfLife = 0.87;
    w.WorldPeaceLevel = 4.7f;
    EncodeWorldRecord(&w, WORLD_Record);
    CUR_USSummary->LER = 0.613;
    GameState.Popularity = 62.4f;
    GameState.GameSeconds = 1000 * 86400;
    PresidencyStart = TPresidencyStart{4.5f, 1.2f, 47.0f, 0.55f, 0.401, 0.62, 2.9f};
}

struct TProfileLine {
    const char* Label;
    int Y;                   // in the window
    const char *Start, *Now; // null: none drawn
};
// Values "%.0f%%" of the figures above; the window at (50, 130) writes a
// text at its x + 1, y + 1.
const std::vector<TProfileLine>& ProfileLines()
{
    static const std::vector<TProfileLine> rows = {
        {"Popularity", 58, "47%", "62%"},
        {"LER", 68, "55%", "61%"},                      // 0.55, 0.613 x 100
        {"Ethic", 78, "75%", "50%"},                    // 4.5 / 6, 3 / 6 x 100
        {"Ambition", 88, "20%", "33%"},                 // 1.2 / 6, 2 / 6 x 100
        {"Number of Terms", 108, "1", nullptr},         // ceil(86,400,000 / 31,449,600 x 0.25)
        {"U.S. Quality of Life", 128, "40%", "73%"},    // 0.401, 0.734 x 100
        {"World Quality of Life", 138, "62%", "87%"},   // 0.62, 0.87 x 100
        {"Global Peace/War Level:", 158, "Hot War", "Cold Peace"}, // levels 2 and 4
    };
    return rows;
}

const std::string kJumpMaps = ClickThenWait(574, 24, 8000);

// Germany's hit squad on the U.S. while an advisor calls (the maps show the
// call buttons), the clock standing.
void Killed()
{
    GameState.ClockOn = 0;
    SignalAdvisorInterrupt(0, 20, 300, 100);
    RunScript(Idle(200000), [] { CovertAgainstTheUS(ACT_ASSASSINATE_LEADER); });
}

// The menu as ShowGameOver draws it: stray pixels below the panel, the
// labels shown in the colour, the five buttons' pictures at their places
// (lit under the pointer).
gamerun::TFields MenuDrawn(int colour)
{
    int x = 0, y = 0, b = 0;
    MW_ReadMouse(&x, &y, &b);
    std::string drawn;
    for (int i = 0; i < 5; ++i) {
        const bool lit = x >= 125 && x < 154 && y >= kMenuY[i] && y < kMenuY[i] + 28;
        drawn += Bit(Pictured(lit ? GAMEOVER_Buttons[i]->HoverImage : GAMEOVER_Buttons[i]->NormalImage, 125, kMenuY[i]));
    }
    return {{"stray", StrayBelowPanel()}, {"labels", LabelsShown(colour)}, {"buttons", drawn}};
}

// The window named on show over the menu (as it stood in `menu`): the
// pointer over two of the menu's buttons and a click on a third under the
// window (at y `clickY`) change nothing and open no other window; its close
// button (at 92, `closeY`) gives the menu back as it was and the pointer
// its freedom. Rows "<name> over the menu", "<name> closed", "<name> frees".
void WorkTheOpenWindow(const std::string& name, const std::vector<uint8_t>& menu, int clickY, TWindow* other,
                       int closeY)
{
    const std::vector<uint8_t> open = Screen();
    RunScript(Move(139, 214) + Wait(300) + Move(139, 294) + Wait(300) + ClickThenWait(139, clickY, 1000));
    gamerun::Row(name + " over the menu").Set("changed", Changed(open)).Set("other window", other->Head.State);
    RunScript(ClickThenWait(92, closeY, 2000));
    gamerun::Row(name + " closed").Set("changed", Changed(menu)).Set("at", PointerText());
    gamerun::Row(name + " frees").Set(Corners());
}

void MenuChild()
{
    // Cabinet Wars, so that an advisor can be calling as the presidency
    // ends; messages up for two seconds.
    BeginGame(0, MODE_CABINET_WARS);
    ToWorldView();
    GameState.MessageSeconds = 2;
    SignalAdvisorInterrupt(0, 20, 300, 100);

    // The player's own exit from the system menu, then the menu as it comes:
    // the sound falls with the picture and is back for the outro's music.
    RunScript(kJumpSystem);
    SetMasterVolume(0x6000);
    StartPaletteWatch();
    RunScript(kSystemExit + Idle(3000));
    StopPaletteWatch();
    gamerun::Row("reached")
        .Set("screen", GameState.ScreenCode)
        .Set("reason", GAME_EndReason)
        .Set("volume", DBASE_MasterVolume);
    gamerun::Row("fade in").Set(Rise()).Set("pointer while falling", g_palette.ShownWhileFalling);
    gamerun::Row("menu")
        .Set(MenuDrawn(50))
        .Set("at", PointerText())
        .Set("pointer", PointerSeen())
        .Set("text ground", MW_GetPort()->FillPattern == MW_PATTERN_SOLID ? "solid" : "clear");
    std::vector<uint8_t> still = Screen();
    RunScript(Idle(3000));
    gamerun::Row("menu later").Set("changed", Changed(still));

    // The Presidential Profile first, as the end's text left the drawing
    // (centred), then "Load New World" as the profile left it (its figures
    // right-aligned): each window sets its own alignment.
    // The Presidential Profile: its window at (50, 130), 540 x 217.
    const int64_t played = GameState.GameSeconds;
    SetProfileWorld();
    MoveTo(139, 214);
    std::vector<uint8_t> menu = Screen();
    RunScript(ClickThenWait(139, 214, 2000));
    gamerun::Row("profile")
        .Set(Frame(300, 130, 0, 1))
        .Set("title", Shows(65, 145, "Presidential Profile", 20, MW_ALIGN_LEFT, MW_ALIGN_TOP))
        .Set("title line", Run(155, 4))
        .Set("column line", Run(177, 4))
        .Set("start date", Shows(391, 167, "Fri Jan 1 1993", 20, MW_ALIGN_RIGHT, MW_ALIGN_TOP))
        .Set("date now", Shows(551, 167, "Thu Sep 28 1995", 20, MW_ALIGN_RIGHT, MW_ALIGN_TOP))
        .Set("close", Pictured(GAMEOVER_ProfileClose->HoverImage, 64, 308))
        .Set("at", PointerText())
        .Set("pointer", PointerSeen());
    for (const TProfileLine& p : ProfileLines()) {
        const int y = 131 + p.Y;
        gamerun::Row line(std::string("profile: ") + p.Label);
        line.Set("label", Shows(65, y, p.Label, 20, MW_ALIGN_LEFT, MW_ALIGN_TOP))
            .Set("start", Shows(391, y, p.Start, 20, MW_ALIGN_RIGHT, MW_ALIGN_TOP));
        if (p.Now) line.Set("now", Shows(551, y, p.Now, 20, MW_ALIGN_RIGHT, MW_ALIGN_TOP));
        else line.Set("ink", Ink(400, y, 589, y + MW_FontHeight(), 20));
    }
    gamerun::Row("profile confines").Set(Corners());
    WorkTheOpenWindow("profile", menu, 334, GAMEOVER_NewWorldWindow, 320);
    GameState.GameSeconds = played; // the world's own time again, for its saves

    // "Load New World": its window at (50, 150), 540 x 175.
    MoveTo(139, 334);
    menu = Screen();
    RunScript(ClickThenWait(139, 334, 2000));
    std::string labels = Bit(Shows(99, 195, "Start New VexilVrell Gambit", 20, MW_ALIGN_LEFT, MW_ALIGN_TOP)) +
                         Bit(Shows(99, 228, "Start New Cabinet Wars", 20, MW_ALIGN_LEFT, MW_ALIGN_TOP)) +
                         Bit(Shows(99, 261, "Start New Presidential Simulator", 20, MW_ALIGN_LEFT, MW_ALIGN_TOP));
    std::string pictured;
    for (int i = 0; i < 3; ++i) pictured += Bit(Pictured(GAMEOVER_ModeButtons[i]->NormalImage, 64, 186 + 33 * i));
    gamerun::Row("new world")
        .Set(Frame(300, 150, 0, 1))
        .Set("title", Shows(65, 165, "Load New World", 20, MW_ALIGN_LEFT, MW_ALIGN_TOP))
        .Set("title line", Run(175, 4))
        .Set("mode labels", labels)
        .Set("below", Ink(122, 280, 589, 324, 20))
        .Set("mode buttons", pictured)
        .Set("close", Pictured(GAMEOVER_NewWorldClose->HoverImage, 64, 285))
        .Set("at", PointerText())
        .Set("pointer", PointerSeen());
    gamerun::Row("new world confines").Set(Corners());
    WorkTheOpenWindow("new world", menu, 214, GAMEOVER_ProfileWindow, 297);

    // No autosave yet: the message, and the button left drawn pressed.
    g_message = TMessageWatch{};
    Plat_AddPollHook(WatchMessage);
    RunScript(ClickThenWait(139, 294, 4000));
    Plat_RemovePollHook(WatchMessage);
    MoveTo(300, 440);
    gamerun::Row("no autosave")
        .Set("message", g_message.Seen)
        .Set(g_message.Frame)
        .Set("pressed", g_message.Pressed)
        .Set("screen", GameState.ScreenCode)
        .Set("pressed after", Pictured(GAMEOVER_Buttons[1]->SelectedImage, 125, 280));

    // "Load a Saved World", then back by the sector exit.
    RunScript(ClickThenWait(139, 374, 3000));
    gamerun::Row("load page").Set("screen", GameState.ScreenCode);
    RunScript(kSectorExit);
    gamerun::Row("back from the page")
        .Set("screen", GameState.ScreenCode)
        .Set("at", PointerText())
        .Set("pointer", PointerSeen())
        .Set(MenuDrawn(20));
    // Where the page's first slot button stood (150, 125).
    MoveTo(164, 139);
    gamerun::Row("where the slot stood").Set("stray", StrayBelowPanel());
    RunScript(kSectorExit);
    gamerun::Row("exit").Set("screen", GameState.ScreenCode);

    // The month's autosave and slot 3 of the same world; ten days on.
    const int64_t saved = GameState.GameSeconds;
    const int autosaved = SaveAGame(AUTOSAVE_SLOT);
    gamerun::Row("saved").Set("autosave", autosaved).Set("slot 3", SaveAGame(3, "Ada's term")).Set("seconds", saved);
    GameState.GameSeconds += 10 * 86400;
    // The system menu's own load page (y 140), left for the maps by the jump
    // bar as it stands; killed there while an advisor calls: the menu shows
    // none of the page's slot buttons, its own five drawn, and stands still.
    RunScript(ClickThenWait(164, 154, 3000) + kJumpMaps);
    const int32_t left = GameState.ScreenCode;
    Killed();
    gamerun::Row("killed")
        .Set("left", left)
        .Set("screen", GameState.ScreenCode)
        .Set("reason", GAME_EndReason)
        .Set(MenuDrawn(50));
    still = Screen();
    RunScript(Idle(3000));
    gamerun::Row("killed later").Set("changed", Changed(still));
    // Slot 3 from the menu's load page (its third button at 150, 125 + 80;
    // the slot window's load button at 181, 294): the maps; ten days on and
    // killed again: the menu's buttons, hidden by the page, drawn again.
    RunScript(ClickThenWait(139, 374, 3000) + ClickThenWait(164, 219, 800) + ClickThenWait(209, 306, 9000));
    gamerun::Row("loaded").Set("screen", GameState.ScreenCode).Set("seconds", GameState.GameSeconds);
    GameState.GameSeconds += 10 * 86400;
    Killed();
    gamerun::Row("killed again").Set("screen", GameState.ScreenCode).Set(MenuDrawn(50));
    // The menu's Auto Save: the autosave's world, on the maps (201).
    RunScript(ClickThenWait(139, 294, 12000));
    gamerun::Row("autosave").Set("screen", GameState.ScreenCode).Set("seconds", GameState.GameSeconds);
    RunScript(kJumpSystem + kSystemExit + Idle(3000));

    // "Exit VexilVrell", the master volume full as a scene's close gives it
    // back.
    SetMasterVolume(0x7FFF);
    const int32_t master = DBASE_MasterVolume;
    StartPaletteWatch();
    RunScript(ClickThenWait(139, 414, 3000));
    StopPaletteWatch();
    gamerun::Row("quit")
        .Set("asked", GameState.QuitRequested)
        .Set(Fall())
        .Set("volume before", master)
        .Set("volume", DBASE_MasterVolume)
        .Set("music", SOSUI_Stream.Playing);
}

// The game-over menu as the player works it after the own exit from the
// system menu: the menu comes up by its fade and stands still, every window
// and button where the menu's table and the windows' rules put them (a
// window's text at its corner + the offset + 1, its frame from its colour
// set: outer, middle twice, inner), the pointer confined to an open window
// and freed when it closes, the buttons under a window out of play; then
// the load page and back, the autosave both missing and present, a death
// on the maps while an advisor calls, and the exit. One run, whose rows
// each of the menu's tests reads.
const gamerun::TReport& MenuRun()
{
    return gamerun::SharedRun("game_over_menu", gamerun::TGame::Installed, MenuChild);
}

} // namespace

TEST(GameOverTexts, TextsAndTerms)
{
    char text[600];
    GameOverText(162, "Ada", text, sizeof text);
    EXPECT_NE(std::strstr(text, "U.S. citizens have taken credit"), nullptr);
    GameOverText(2001, "Ada", text, sizeof text);
    EXPECT_STREQ(text, "President Ada has failed to be reelected.");
    GameOverText(-1, "Ada", text, sizeof text);
    EXPECT_STREQ(text, "Your Presidency is terminated temporarily, \nat your decision.\nReturn at your leisure.");
    GameOverText(500, "Ada", text, sizeof text);
    EXPECT_EQ(std::strncmp(text, "President Ada is dead.\n", 23), 0);
    EXPECT_EQ(ProfileTerms(0), 0);
    EXPECT_EQ(ProfileTerms(3 * 31449600), 1);
    EXPECT_EQ(ProfileTerms(4 * 31449600 + 86400), 2);
    // A term is four years of 31,449,600 seconds: at its last second the
    // first, one second later the second.
    EXPECT_EQ(ProfileTerms(4 * 31449600), 1);
    EXPECT_EQ(ProfileTerms(4 * 31449600 + 1), 2);
    EXPECT_STREQ(PeaceLevelName(1.9), "Pure Anarchy");
    EXPECT_STREQ(PeaceLevelName(6.0), "Global Peace");
    EXPECT_STREQ(PeaceLevelName(9.0), "Global Peace"); // outside 1..6: the nearest name
}

// The end texts by their ranges of GAME_EndReason, both sides of each edge,
// whole as the game-over menu's table words them for the player "Ada": a
// country (0..173, the U.S. its citizens) by its name, a nuclear strike
// (174..999) with its line break, and the three fixed reasons.
TEST(GameOverTexts, TextByReasonRange)
{
    char names[3][12] = {"Afghanistan", "Uganda", "Zimbabwe"};
    char* kept[3] = {WORLD_CountryNames[0], WORLD_CountryNames[161], WORLD_CountryNames[173]};
    WORLD_CountryNames[0] = names[0];
    WORLD_CountryNames[161] = names[1];
    WORLD_CountryNames[173] = names[2];
    const std::string nuclear = "President Ada is dead.\nA single multi-warhead nuclear device was detonated over "
                                "Washington, D.C. today. President Ada is missing and believed to be among the tens "
                                "of thousands of U.S. citizens killed in the attack.";
    const struct {
        int32_t reason;
        std::string text;
    } cases[] = {
        {0, "President Ada has been assassinated by a Afghanistan hit squad. Suspects are still at large."},
        {161, "President Ada has been assassinated by a Uganda hit squad. Suspects are still at large."},
        {162, "President Ada has been assassinated. U.S. citizens have taken credit for the murder and claim it is in "
              "response to the President's policies."},
        {173, "President Ada has been assassinated by a Zimbabwe hit squad. Suspects are still at large."},
        {174, nuclear},
        {999, nuclear},
        {2000, "President Ada has been impeached and thrown out of office."},
        {2001, "President Ada has failed to be reelected."},
        {2666, "President Ada has been assassinated by the terrorist known as the \"VexilVrell\". The suspect is still "
               "at large."},
    };
    for (const auto& c : cases) {
        char text[600];
        GameOverText(c.reason, "Ada", text, sizeof text);
        EXPECT_EQ(text, c.text) << c.reason;
    }
    WORLD_CountryNames[0] = kept[0];
    WORLD_CountryNames[161] = kept[1];
    WORLD_CountryNames[173] = kept[2];
}

// Hand-worked from the screen's layout: buttons of 29 x 28 at x 125 and y
// 200, 280, 320, 360, 400, whose centres are at x 139 and y + 14.
TEST_F(GameOverScreen, TheEndTextTheLabelsAndThePointerStandWhereTheyShould)
{
    // The game-over screen of a President killed by a nuclear strike, on the
    // real start-up: which text rows carry ink, and where the pointer goes.
    const gamerun::TReport rep = game_.Run([&] {
        worldsetup::StartGame(game_.Dir);
        std::snprintf(INIT_Player.Name, sizeof INIT_Player.Name, "%s", "Ada");
        // A nuclear strike at both ends of its range and between. The end text in
        // colour 50: its first line from y 34, the account of the attack from y
        // 54 on, nothing between; both lines begin with capitals, so their first
        // inked rows stand 54 - 34 = 20 apart.
        // The screen left as the maps leave it with the traitor's alarm bar up
        // and the advisors' call buttons shown, the pointer on a lit button of
        // the system menu (its second, at 150, 140) and the back colour of the
        // fact book's pane (15).
        VRELL_AlarmShown = 1;
        ADV_CallButtonsShown = 1;
        SetHoverControl(&SYSTEM_MenuButtons[1]->Head, CS_NORMAL, CS_HOVER);
        MW_BackColor(15);
        // The flic palette copy as a picture of other colours left it (here all
        // black): the menu fades in to the exit icon's own palette, which its
        // start keeps, so the text's colour 50 is lit.
        std::memset(FLC_PaletteCopy, 0, sizeof FLC_PaletteCopy);
        for (int reason : {174, 999, 500}) {
            GAME_EndReason = reason;
            ShowGameOver();
            gamerun::Row("end text, reason " + std::to_string(reason))
                .Set("first line", RowInk(50, 34, 44) > 0)
                .Set("between", RowInk(50, 44, 54) > 0)
                .Set("account", RowInk(50, 54, 64) > 0)
                .Set("apart", FirstInkedRow(50, 44, 80) - FirstInkedRow(50, 30, 44));
            if (reason == 174) {
                // The hover as the pointer comes onto "Summary": between the
                // panel (to y 108) and the first button (y 200) the screen stays
                // black.
                HighlightControl(&GAMEOVER_Buttons[0]->Head);
                int lit = 0;
                for (int y = 108; y < 200; ++y)
                    for (int x = 0; x < 640; ++x) lit += MW_GetPixel(x, y) != 0;
                const TMwPaletteEntry& c = MW_Palette[50];
                gamerun::Row("Summary lit").Set("lit between", lit).Set("text lit", c.red + c.green + c.blue > 0);
            }
        }
        // The alarm bar's and the call buttons' flags cleared: neither is
        // drawn on the menu nor after it.
        gamerun::Row("flags").Set("alarm bar", VRELL_AlarmShown).Set("call buttons", ADV_CallButtonsShown);
        // The exit icon started with the flic palette writes off and kept; both
        // as every other flic expects them again afterwards: a picture drawn
        // shows its colours, and none is kept (nothing on the screen shows it).
        gamerun::Row("flic palette").Set("picture shows its colours", APictureShowsItsColours()).Set("kept",
                                                                                                   FLC_KeepPalette);
        {
            // Where the pointer stands as the menu shows, shown again, and back
            // from its load page.
            gamerun::Row pointer("pointer");
            pointer.Set("shown", gameplay::PointerText());
            LoadNewWorld_CLICK(nullptr);
            ShowGameOverMenuAgain(nullptr);
            pointer.Set("again", gameplay::PointerText());
            GameState.ScreenCode = SCREEN_GAME_OVER_LOAD;
            ReturnToGameOverMenu();
            pointer.Set("back", gameplay::PointerText());
        }
        // The five labels again, bottom-aligned at x 159 and y 208, 288, 328,
        // 368, 408, now in colour 20; none between the first two, and none of
        // the old colour 50 left right of the buttons.
        gamerun::Row labels("labels");
        for (int y : {208, 288, 328, 368, 408}) labels.Set("at " + std::to_string(y), RowInk(20, y - 8, y) > 0);
        labels.Set("between", RowInk(20, 210, 278) > 0).Set("in 50", RowInk(50, 200, 410, 155) > 0);
        // Every line the end texts were wrapped into was given back.
        gamerun::Row("leaked").Set("blocks", LeakFound());
    });
    for (int reason : {174, 999, 500})
        EXPECT_ROW(rep, "end text, reason " + std::to_string(reason), "first line=1|between=0|account=1|apart=20");
    EXPECT_ROW(rep, "Summary lit", "lit between=0|text lit=1");
    EXPECT_ROW(rep, "flags", "alarm bar=0|call buttons=0");
    EXPECT_ROW(rep, "flic palette", "picture shows its colours=1|kept=0");
    // On "Summary of Your Presidential Profile", "Load New World" and "Load
    // a Saved World".
    EXPECT_ROW(rep, "pointer", "shown=139,214|again=139,334|back=139,374");
    EXPECT_ROW(rep, "labels", "at 208=1|at 288=1|at 328=1|at 368=1|at 408=1|between=0|in 50=0");
    EXPECT_ROW(rep, "leaked", "blocks=0");
}

// The player's own exit (-1): the sound, lowered to 0x6000, falls with the
// picture and is back at 0x6000 for the menu; black after the outro until
// the menu's fade-in of FadeSteps (16) steps, the pointer hidden while the
// outro darkened the screen.
TEST(GameOverMenu, TheMenuComesInByItsFadeWithTheSoundBack)
{
    const gamerun::TReport& rep = MenuRun();
    EXPECT_ROW(rep, "reached", {{"screen", 1000}, {"reason", -1}, {"volume", 24576}});
    EXPECT_ROW(rep, "fade in", {{"black", 1}, {"steps", 16}, {"rising", 1}, {"pointer while falling", 0}});
}

// Nothing below the panel but the buttons, their labels in colour 50 and
// the exit icon; the pointer on "Summary" (125 + 14, 200 + 14). The labels
// are drawn on a clear ground, which is made solid again after them. Three
// seconds on nothing has moved but the icon.
TEST(GameOverMenu, TheMenuShowsItsButtonsAndLabelsAloneAndStandsStill)
{
    const gamerun::TReport& rep = MenuRun();
    EXPECT_ROW(rep, "menu",
               {{"stray", 0}, {"labels", 5}, {"buttons", "11111"}, {"at", "139,214"}, {"pointer", "drawn"},
                {"text ground", "solid"}});
    EXPECT_ROW(rep, "menu later", {{"changed", 0}});
}

// The Presidential Profile's window at (50, 130) in frame set 3 (inner 23,
// middle 12, outer 9); its title at (14, 14), its line to x 448 ((540 - 28)
// x 7 / 8), the columns' line (228, 46)-(500, 46); the game's first moment
// and 1,000 days on in date style 5; each line's label, its start column
// (x 340) and its now column (x 500), or nothing in it; the close button at
// (14, 178) lit under the pointer in its middle.
TEST(GameOverMenu, TheProfileWindowShowsThePresidencyThenAndNow)
{
    const gamerun::TReport& rep = MenuRun();
    EXPECT_ROW(rep, "profile",
               {{"outer", 9}, {"middle 1", 12}, {"middle 2", 12}, {"inner", 23}, {"inside", 0}, {"title", 1},
                {"title line", "65-499"}, {"column line", "279-551"}, {"start date", 1}, {"date now", 1},
                {"close", 1}, {"at", "92,320"}, {"pointer", "drawn"}});
    for (const TProfileLine& p : ProfileLines())
        EXPECT_ROW(rep, std::string("profile: ") + p.Label,
                   p.Now ? "label=1|start=1|now=1" : "label=1|start=1|ink=0");
}

// "Load New World" in frame set 3 at (14, 14) + (51, 151); its line from
// (14, 24) to (448, 24); the modes' labels at (48, 44 + 33 i) and their
// buttons at (14, 36 + 33 i) + (50, 150); nothing in colour 20 beside or
// below the close button at (14, 135), lit under the pointer, which stands
// in its middle.
TEST(GameOverMenu, TheLoadNewWorldWindowShowsTheModes)
{
    const gamerun::TReport& rep = MenuRun();
    EXPECT_ROW(rep, "new world",
               {{"outer", 9}, {"middle 1", 12}, {"middle 2", 12}, {"inner", 23}, {"inside", 0}, {"title", 1},
                {"title line", "65-499"}, {"mode labels", "111"}, {"below", 0}, {"mode buttons", "111"},
                {"close", 1}, {"at", "92,297"}, {"pointer", "drawn"}});
}

// An open window holds the pointer inside it (the profile's (50, 130) to
// (589, 346), Load New World's (50, 150) to (589, 324)); once it closes the
// pointer goes anywhere again, left on the button that opened it.
TEST(GameOverMenu, AnOpenWindowConfinesThePointerUntilItCloses)
{
    const gamerun::TReport& rep = MenuRun();
    EXPECT_ROW(rep, "profile confines", {{"top left", "50,130"}, {"bottom right", "589,346"}});
    EXPECT_ROW(rep, "profile closed", {{"at", "139,214"}});
    EXPECT_ROW(rep, "profile frees", {{"top left", "0,0"}, {"bottom right", "639,479"}});
    EXPECT_ROW(rep, "new world confines", {{"top left", "50,150"}, {"bottom right", "589,324"}});
    EXPECT_ROW(rep, "new world closed", {{"at", "139,334"}});
    EXPECT_ROW(rep, "new world frees", {{"top left", "0,0"}, {"bottom right", "639,479"}});
}

// The menu's buttons under an open window take no pointer and no click
// (nothing on the screen changes, the other window stays hidden); closed,
// the window leaves the menu as it was.
TEST(GameOverMenu, TheMenuUnderAnOpenWindowIsOutOfPlayAndComesBackAsItWas)
{
    const gamerun::TReport& rep = MenuRun();
    EXPECT_ROW(rep, "profile over the menu", {{"changed", 0}, {"other window", int(CS_HIDDEN)}});
    EXPECT_ROW(rep, "profile closed", {{"changed", 0}});
    EXPECT_ROW(rep, "new world over the menu", {{"changed", 0}, {"other window", int(CS_HIDDEN)}});
    EXPECT_ROW(rep, "new world closed", {{"changed", 0}});
}

// Auto Save with no autosave: the message in frame set 5 (inner 12, middle
// 8, outer 5) around its text in colour 4, the menu kept, and the button
// left drawn pressed, also once the pointer has left it.
TEST(GameOverMenu, AutoSaveWithNoAutosaveSaysSoAndLeavesItsButtonPressed)
{
    const gamerun::TReport& rep = MenuRun();
    EXPECT_ROW(rep, "no autosave",
               {{"message", 1}, {"outer", 5}, {"middle 1", 8}, {"middle 2", 8}, {"inner", 12}, {"inside", 0},
                {"pressed", 1}, {"screen", 1000}, {"pressed after", 1}});
}

// The load page (1002), and back by the sector exit: the five buttons drawn,
// "Load a Saved World" lit under the pointer, the labels in colour 20,
// nothing of the page left, its slot buttons out of play.
TEST(GameOverMenu, TheLoadPageLeadsBackToTheMenuWithNothingOfItLeft)
{
    const gamerun::TReport& rep = MenuRun();
    EXPECT_ROW(rep, "load page", {{"screen", 1002}});
    EXPECT_ROW(rep, "back from the page",
               {{"screen", 1000}, {"at", "139,374"}, {"pointer", "drawn"}, {"stray", 0}, {"labels", 5},
                {"buttons", "11111"}});
    EXPECT_ROW(rep, "where the slot stood", {{"stray", 0}});
}

// After the player's own exit the sector exit leads to the system menu
// (501), where the world goes on.
TEST(GameOverMenu, TheSectorExitLeadsBackToTheSystemMenu)
{
    EXPECT_ROW(MenuRun(), "exit", {{"screen", 501}});
}

// Killed by Germany's hit squad (58) on the maps (201), left from the
// system's load page, while an advisor calls: no call button blinks on the
// menu, which stands still; killed again after a load from the menu's page,
// whose slot buttons had hidden the menu's, the five drawn again.
TEST(GameOverMenu, ADeathWhileAnAdvisorCallsBringsTheMenuWithoutTheCall)
{
    const gamerun::TReport& rep = MenuRun();
    EXPECT_ROW(rep, "killed",
               {{"left", 201}, {"screen", 1000}, {"reason", 58}, {"stray", 0}, {"labels", 5}, {"buttons", "11111"}});
    EXPECT_ROW(rep, "killed later", {{"changed", 0}});
    EXPECT_ROW(rep, "killed again", {{"screen", 1000}, {"stray", 0}, {"labels", 5}, {"buttons", "11111"}});
}

// Slot 3 from the menu's load page and the menu's Auto Save each open the
// maps (201) on the world as it was saved.
TEST(GameOverMenu, ASavedWorldAndTheAutosaveLoadFromTheMenu)
{
    const gamerun::TReport& rep = MenuRun();
    EXPECT_ROW(rep, "saved", {{"autosave", 0}, {"slot 3", 0}});
    const std::string saved = rep("saved", "seconds");
    EXPECT_ROW(rep, "loaded", {{"screen", 201}, {"seconds", saved}});
    EXPECT_ROW(rep, "autosave", {{"screen", 201}, {"seconds", saved}});
}

// "Exit VexilVrell": the picture fades in 32 steps to black with the sound
// (the master volume falls from full to 0), the music stopped, the game
// asked to end.
TEST(GameOverMenu, ExitVexilVrellFadesPictureAndSoundToBlackAndEnds)
{
    EXPECT_ROW(MenuRun(), "quit",
               {{"asked", 1}, {"steps", 32}, {"falling", 1}, {"black", 1}, {"volume before", 32767}, {"volume", 0},
                {"music", 0}});
}

// ---- the profile's figures ------------------------------------------------------

// The Summary of Your Presidential Profile's rows, worked out from a world
// whose figures the test sets: what the profile window draws.
class GameOverProfile : public SimShellTest {};

TEST_F(GameOverProfile, FiguresOfAKnownWorld)
{
    MakeResident();
    // Today's U.S.: Ethic 3, Ambition 2 (the fixture); Quality of Life 0.734.
    uint8_t rec[COUNTRY_REC_BYTES];
    ASSERT_NE(ReadDataRecord(COUNTRY_FILE, rec, US_COUNTRY), nullptr);
    TCountryRecord c;
    DecodeCountryRecord(rec, &c);
    c.QualityOfLife = 0.734;
    EncodeCountryRecord(&c, rec);
    ASSERT_EQ(WriteDataRecord(COUNTRY_FILE, rec, US_COUNTRY), DATA_OK);
    TWorldRecord w;
    DecodeWorldRecord(WORLD_Record, &w);
    w.WorldQualityOfLife = 0.87;
    w.WorldPeaceLevel = 4.7f;
    EncodeWorldRecord(&w, WORLD_Record);
    ASSERT_NE(CUR_USSummary, nullptr);
    CUR_USSummary->LER = 0.613;
    GameState.Popularity = 62.4f;
    GameState.GameSeconds = 3 * 31449600 + 1;
    PresidencyStart = TPresidencyStart{4.5f, 1.2f, 50.0f, 0.55f, 0.401, 0.62, 2.9f};

    TProfileRow rows[PROFILE_ROWS];
    ProfileFigures(rows);
    const struct {
        const char* label;
        int y;
        const char *start, *now;
    } want[PROFILE_ROWS] = {
        {"Popularity", 58, "50%", "62%"},
        {"LER", 68, "55%", "61%"},
        {"Ethic", 78, "75%", "50%"},       // 4.5 / 6, 3 / 6
        {"Ambition", 88, "20%", "33%"},    // 1.2 / 6, 2 / 6
        {"Number of Terms", 108, "1", ""}, // ceil(3 years and a second x 0.25)
        {"U.S. Quality of Life", 128, "40%", "73%"},
        {"World Quality of Life", 138, "62%", "87%"}, // 0.62, 0.87 x 100
        {"Global Peace/War Level:", 158, "Hot War", "Cold Peace"},
    };
    for (int i = 0; i < PROFILE_ROWS; i++) {
        SCOPED_TRACE(want[i].label);
        EXPECT_STREQ(rows[i].Label, want[i].label);
        EXPECT_EQ(rows[i].Y, want[i].y);
        EXPECT_STREQ(rows[i].Start, want[i].start);
        EXPECT_STREQ(rows[i].Now, want[i].now);
    }
    // A fresh world: no terms yet; four years and a day: the second term.
    GameState.GameSeconds = 0;
    ProfileFigures(rows);
    EXPECT_STREQ(rows[4].Start, "0");
    GameState.GameSeconds = 4 * 31449600 + 86400;
    ProfileFigures(rows);
    EXPECT_STREQ(rows[4].Start, "2");
}

using GameOverProfileDeathTest = GameOverProfile;

// The profile reads the U.S. records through the store; when the numbers
// cannot be read (here the store reads from the files and the numbers' file
// is gone, the country's still there) the program stops with the marker
// "NIMBRA:MAIN(0)".
TEST_F(GameOverProfileDeathTest, AProfileWhoseUSNumbersCannotBeReadStops)
{
    ASSERT_TRUE(std::filesystem::remove(dir_ / DATA_FileNames[NUMBERS_FILE]));
    ASSERT_TRUE(std::filesystem::exists(dir_ / DATA_FileNames[COUNTRY_FILE]));
    TProfileRow rows[PROFILE_ROWS];
    EXPECT_EXIT(ProfileFigures(rows), ::testing::ExitedWithCode(OOPS_EXIT_STATUS), "");
    std::ifstream in(dir_ / "OOPS.txt");
    std::string marker;
    std::getline(in, marker);
    EXPECT_EQ(marker, "NIMBRA:MAIN(0)");
}
