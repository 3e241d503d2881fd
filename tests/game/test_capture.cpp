// The developer tools behind the hot keys, on the headless screen: the
// screen-capture dialog as the game wires it into the toolkit's waits ('p'
// in a timed wait and F10 in a key wait open it, and the wait goes on) and
// as F10 opens it, with the file it writes and the name it is written
// under; the clock speed dialog; the palette viewer; the free-memory
// readout.
#include <array>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <string>
#include <tuple>
#include <utility>
#include <vector>
#include <unistd.h>

#include "engine/gui_fixture.h"
#include "platform/dos.h"
#include "platform/mw_input.h"
#include "platform/plat_backend.h"
#include "platform/pools.h"
#include "sectors/mapfilter.h"
#include "sectors/overview.h"
#include "shell/crosshair.h"
#include "shell/sectorscreens.h"
#include "game/hotkeys.h"
#include "game/wiring.h"
#include "engine/READFLC.h"
#include "shell/msgbox.h"
#include "platform/fatal.h"
#include "shell/gamestate.h"

namespace {

class Capture : public GuiTest {
protected:
    void SetUp() override
    {
        GuiTest::SetUp();
        GameState = TGameState{};
        WireLayers();
    }
    void TearDown() override
    {
        SetExitHandler(nullptr);
        GuiTest::TearDown();
    }
};

TEST_F(Capture, TheDialogOpensFromATimedWaitAndTheWaitGoesOn)
{
    const char* const inputs[] = {
        // closed by its button, then any key
        "wait 500\nkey p\nwait 100\nmove 115 245\npress\nwait 20\nrelease\nwait 100\nkey a",
        // after the dialog a mouse move still does not cut the wait
        "wait 500\nkey p\nwait 100\nmove 115 245\npress\nwait 20\nrelease\nwait 100\nkey a\nwait 50\nmove 30 30",
        // a press in the dialog that misses its button leaves it open
        "wait 500\nkey p\nwait 100\nclick 300 240\nwait 50\nclick 115 245\nwait 100\nkey a",
    };
    for (const char* input : inputs) {
        FLC_AllowSkip = 1;
        Script(input);
        uint32_t start = SOSClock;
        EXPECT_EQ(WaitSeconds(2.0f), 0) << input;
        uint32_t took = SOSClock - start;
        EXPECT_GE(took, 1990u) << input;
        EXPECT_LE(took, 2030u) << input;
        EXPECT_EQ(MW_GetEventMask(), MW_EVENT_ALL);
        TMwEvent ev;
        while (MW_NextEvent(0, &ev)) {
        }
    }
}

TEST_F(Capture, F10InAKeyWaitOpensTheDialogFirst)
{
    Script("wait 10\nkey F10\nwait 50\nmove 115 245\npress\nwait 20\nrelease\nwait 50\nkey a");
    EXPECT_EQ(WaitKeyOrClick(1), KEY_F10);
    EXPECT_EQ(MW_GetEventMask(), MW_EVENT_ALL);
    // The wait after the window keeps its key to itself: the shared record
    // holds the window's last event, the release of its button, not the 'a'.
    EXPECT_TRUE(GUI_Event.Type & MW_EVENT_BUTTON_UP);
    EXPECT_FALSE(GUI_Event.Type & MW_EVENT_KEY_DOWN);
}

TEST_F(Capture, TheDialogLeavesTextAlignedLeftOnTheBaseline)
{
    MW_TextAlign(MW_ALIGN_CENTER, MW_ALIGN_TOP);
    Script("wait 10\nkey F10\nwait 50\nmove 115 245\npress\nwait 20\nrelease\nwait 50\nkey a");
    EXPECT_EQ(WaitKeyOrClick(1), KEY_F10);
    TMwPortState state;
    MW_SavePortState(&state);
    EXPECT_EQ(state.Settings.AlignH, MW_ALIGN_LEFT);
    EXPECT_EQ(state.Settings.AlignV, MW_ALIGN_BASELINE);
}

// ---- what the kit drew, and what stood at given moments -----------------------------

struct TDrawn {
    std::string Text;
    int X, Y, Right; // the first cell's left and top, the last cell's right edge (outside)
    int Colour;
    uint32_t At;     // SOSClock
    int WinW, WinH;  // the size of the window the places are counted in, when one is
    int Pointer = 0; // the kit's pointer level as it was drawn
};
std::vector<TDrawn> g_drawn;
TWindow* g_inside = nullptr; // places counted from this window's inside, as WindowText counts them

void NoteText(const TMwPort* port, const TMwRect* cells, const char* text, int length)
{
    TDrawn d{std::string(text, size_t(length)), cells->Left, cells->Top, cells->Right, int(port->PenColor & 0xFF),
             SOSClock, 0, 0, MW_CursorLevel()};
    if (g_inside) {
        const int x0 = g_inside->Head.X + 1, y0 = g_inside->Head.Y + 1;
        d.X -= x0, d.Y -= y0, d.Right -= x0;
        d.WinW = g_inside->Head.W, d.WinH = g_inside->Head.H;
    }
    g_drawn.push_back(d);
}

// A text drawn centred: the point it was centred on.
int Centre(const TDrawn& d) { return d.X + (d.Right - d.X) / 2; }

// Things to do once, each at its time after Start() (virtual milliseconds).
struct TMoments {
    uint64_t From = 0;
    std::vector<std::pair<uint64_t, std::function<void()>>> Due;
    void (*Every)() = nullptr; // called at every poll
} g_moments;

void RunMoments()
{
    if (g_moments.Every) g_moments.Every();
    for (auto& [ms, f] : g_moments.Due)
        if (f && Plat_NowMicros() >= g_moments.From + ms * 1000) {
            auto run = std::move(f);
            f = nullptr;
            run();
        }
}

void StartMoments(std::vector<std::pair<uint64_t, std::function<void()>>> due, void (*every)() = nullptr)
{
    g_moments = TMoments{Plat_NowMicros(), std::move(due), every};
    Plat_AddPollHook(RunMoments);
}

void StopMoments()
{
    Plat_RemovePollHook(RunMoments);
    g_moments = TMoments{};
}

std::vector<uint8_t> ScreenNow() { return std::vector<uint8_t>(MW_ScreenPixels, MW_ScreenPixels + MW_SCREEN_W * MW_SCREEN_H); }

uint8_t At(const std::vector<uint8_t>& screen, int x, int y) { return screen[size_t(y) * MW_SCREEN_W + size_t(x)]; }

// The kit's pointer drawn over the frame: a 2 x 2 shape with its hot spot
// at the top left, image there and mask at the bottom right; what the frame
// shows at both.
void DefinePointer()
{
    uint8_t image[12 + 4 * 2] = {}, mask[12 + 4 * 2] = {};
    const int16_t head[5] = {2, 2, 0, 0, 4};
    for (uint8_t* k : {image, mask}) {
        std::memcpy(k, head, sizeof head);
        k[10] = 1;
        k[11] = 1;
    }
    image[12] = 0x80;     // (0, 0)
    mask[12 + 4] = 0x40;  // (1, 1)
    ASSERT_EQ(MW_DefineCursor(0, 0, 0, image, mask), 0);
    MW_SelectCursor(0);
}
struct TPointerColours {
    int Image = -1, Mask = -1;
};
TPointerColours PointerColoursNow()
{
    std::vector<uint8_t> frame(size_t(MW_SCREEN_W) * MW_SCREEN_H);
    MW_ComposeFrame(frame.data());
    int x = 0, y = 0;
    MW_CursorPosition(&x, &y);
    if (x < 0 || y < 0 || x + 1 >= MW_SCREEN_W || y + 1 >= MW_SCREEN_H) return {};
    return {At(frame, x, y), At(frame, x + 1, y + 1)};
}

// With the game's own sprite pointer in use, the dialog's window is made
// and run under the kit's pointer, shown once more than before (hidden around
// the switch); once the window is closed the sprite pointer is back and shown
// for the wait in which the player arranges the screen, and the kit's
// pointer is as it was.
TEST_F(Capture, TheSpritePointerGivesWayToTheKitsWhileTheWindowIsOpen)
{
    struct TPointer {
        int Sprite = -1, SpriteHidden = -1, Kit = -99;
    };
    static TPointer inWindow, inWait;
    inWindow = inWait = TPointer{};
    auto now = [] { return TPointer{GUI_SoftCursor, GUI_CursorHideCount, MW_CursorLevel()}; };
    MW_HideCursor(); // the kit's pointer stands hidden while the sprite one is in use
    SetSoftwareCursor(1);
    GUI_CursorHideCount = 0;
    const int kit = MW_CursorLevel();
    // F10 at 10 ms opens the window; its button is pressed at 60 and let go
    // at 80; the key at 130 ends the wait.
    Script("wait 10\nkey F10\nwait 50\nmove 115 245\npress\nwait 20\nrelease\nwait 50\nkey a");
    StartMoments({{40, [&] { inWindow = now(); }}, {110, [&] { inWait = now(); }}});
    EXPECT_EQ(WaitKeyOrClick(1), KEY_F10);
    StopMoments();
    const TPointer after = now();
    EXPECT_EQ(inWindow.Sprite, 0);
    EXPECT_EQ(inWindow.SpriteHidden, 255); // hidden once
    EXPECT_EQ(inWindow.Kit, kit + 1);
    for (const TPointer& p : {inWait, after}) {
        EXPECT_EQ(p.Sprite, 1);
        EXPECT_EQ(p.SpriteHidden, 0); // shown
        EXPECT_EQ(p.Kit, kit);
    }
    SetSoftwareCursor(0);
    MW_ShowCursor();
}

// ---- the clock speed dialog ---------------------------------------------------------------

// The clock speed key on each kind of screen: the question names the speed
// in force, a key outside 0..2 is passed over, the answer window (38 high,
// 212, 348 or 356 wide by the speed, framed in the bevel colours of entry
// 2) stands five seconds; on the three map screens the background
// animation's delay becomes trunc(1000 / factor) (factor 2.0 for speed 1,
// 6.0 for speed 2) and the clock starts, unless the action summary is
// offered or the filter panel is open; elsewhere the animation is left as
// it was. The shared notice window gets its own size back.
TEST_F(Capture, TheClockSpeedKeyAsksTellsAndSetsTheMapAnimationsDelay)
{
    TWindow* saved = VORTEX_NoticeWindow;
    VORTEX_NoticeWindow = NewWindow(100, 100, 300, 60, 0, nullptr, nullptr);
    SetWindowColours(VORTEX_NoticeWindow, 0);
    TFlic background{};
    TFlic* savedFlic = CurFlic;
    CurFlic = &background;
    struct Case {
        const char* name;
        int32_t screen;
        int16_t before; // the speed in force, 0 with the clock off
        uint8_t filter, summary;
        const char* key;
        int16_t speed;
        int32_t delay; // the animation's frame delay after, 70 when left
        int playing, running;
        const char* current;
        const char* answer; // after "Clock has been set to", or the stopped line
        int width;
    } cases[] = {
        {"world view, 1 to 2", 201, 1, 0, 0, "2", 2, 166, 1, 1, "1 Hour per Second", "2 Hours per Second.", 356},
        {"world view, 2 to 1", 201, 2, 0, 0, "1", 1, 500, 1, 1, "2 Hours per Second", "1 Hour per Second.", 348},
        {"world view, 1 to 0", 201, 1, 0, 0, "0", 0, 0, 0, 0, "1 Hour per Second", nullptr, 212},
        {"regional view, stopped to 1", 202, 0, 0, 0, "1", 1, 500, 1, 1, "CLOCK IS STOPPED", "1 Hour per Second.",
         348},
        {"country view, stopped to 2", 203, 0, 0, 0, "2", 2, 166, 1, 1, "CLOCK IS STOPPED", "2 Hours per Second.",
         356},
        {"country view, filter panel open", 203, 0, 1, 0, "1", 1, 500, 1, 0, "CLOCK IS STOPPED",
         "1 Hour per Second.", 348},
        {"world view, summary offered", 201, 0, 0, 1, "2", 2, 166, 1, 0, "CLOCK IS STOPPED", "2 Hours per Second.",
         356},
        {"factbook", 301, 1, 0, 0, "2", 2, 70, 0, 0, "1 Hour per Second", "2 Hours per Second.", 356},
        {"hub", 200, 2, 0, 0, "1", 1, 70, 0, 0, "2 Hours per Second", "1 Hour per Second.", 348},
    };
    MW_SetTextHook(NoteText);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GameState.ScreenCode = c.screen;
        GameState.ClockSpeed = c.before;
        GameState.ClockOn = c.before != 0;
        GameState.ClockIsRunning = 0;
        MAP_FilterPanelOpen = c.filter;
        SUM_Active = c.summary;
        background.Header.Speed = 70;
        background.IsPlaying = 0;
        background.NextStepTime = 99;
        g_drawn.clear();
        g_inside = VORTEX_NoticeWindow;
        Script(std::string("wait 500\nkey x\nwait 50\nkey 3\nwait 50\nkey ") + c.key);
        const int pointer = MW_CursorLevel();
        ClockSpeedDialog();
        g_inside = nullptr;

        EXPECT_EQ(GameState.ClockSpeed, c.speed);
        EXPECT_EQ(GameState.ClockOn, c.speed != 0);
        EXPECT_EQ(background.Header.Speed, c.delay);
        EXPECT_EQ(background.IsPlaying, c.playing);
        EXPECT_EQ(GameState.ClockIsRunning, c.running);
        if (c.playing) {
            EXPECT_EQ(background.NextStepTime, 0u);
        }
        // The question: 404 x 78, the speed in force in colour 20, the
        // choices in 255, ten pixels apart from (14, 14).
        const std::vector<std::tuple<std::string, int, int>> question = {
            {std::string("Current Simulation Speed: ") + c.current, 14, 20},
            {"To Change the Simulation Speed, press 0 thru 2:", 24, 255},
            {"    0) KILL CLOCK", 34, 255},
            {"    1) 1 Hour", 44, 255},
            {"    2) 2 Hours", 54, 255},
        };
        ASSERT_GE(g_drawn.size(), question.size() + 1);
        for (size_t i = 0; i < question.size(); ++i) {
            const TDrawn& d = g_drawn[i];
            EXPECT_EQ(d.Text, std::get<0>(question[i]));
            EXPECT_EQ(d.X, 14) << d.Text;
            EXPECT_EQ(d.Y, std::get<1>(question[i])) << d.Text;
            EXPECT_EQ(d.Colour, std::get<2>(question[i])) << d.Text;
            EXPECT_EQ(d.WinW, 404) << d.Text;
            EXPECT_EQ(d.WinH, 78) << d.Text;
            EXPECT_EQ(d.Pointer, pointer - 2) << d.Text; // hidden by the dialog and by the text
        }
        // The answer, in colour 20, in its window 38 high.
        std::vector<std::pair<std::string, int>> answer;
        if (c.answer) answer = {{"Clock has been set to", 14}, {c.answer, 190}};
        else answer = {{"Clock has been stopped.", 14}};
        ASSERT_EQ(g_drawn.size(), question.size() + answer.size());
        for (size_t i = 0; i < answer.size(); ++i) {
            const TDrawn& d = g_drawn[question.size() + i];
            EXPECT_EQ(d.Text, answer[i].first);
            EXPECT_EQ(d.X, answer[i].second) << d.Text;
            EXPECT_EQ(d.Y, 14) << d.Text;
            EXPECT_EQ(d.Colour, 20) << d.Text;
            EXPECT_EQ(d.WinW, c.width) << d.Text;
            EXPECT_EQ(d.WinH, 38) << d.Text;
            EXPECT_EQ(d.Pointer, pointer - 2) << d.Text;
        }
        // Five seconds from the answer to the end.
        EXPECT_GE(SOSClock - g_drawn.back().At, 4990u);
        EXPECT_LE(SOSClock - g_drawn.back().At, 5030u);
        EXPECT_EQ(VORTEX_NoticeWindow->InnerColour, GUI_BevelColours[2].Inner);
        EXPECT_EQ(VORTEX_NoticeWindow->MiddleColour, GUI_BevelColours[2].Middle);
        EXPECT_EQ(VORTEX_NoticeWindow->OuterColour, GUI_BevelColours[2].Outer);
        EXPECT_EQ(VORTEX_NoticeWindow->Head.W, 300);
        EXPECT_EQ(VORTEX_NoticeWindow->Head.H, 60);
        EXPECT_FALSE(TestWindowFlags(VORTEX_NoticeWindow, WIN_RUNNING));
        SetWindowColours(VORTEX_NoticeWindow, 0);
    }
    MW_SetTextHook(nullptr);
    MAP_FilterPanelOpen = 0;
    SUM_Active = 0;
    CurFlic = savedFlic;
    FreeWindow(VORTEX_NoticeWindow);
    VORTEX_NoticeWindow = saved;
}

// ---- the palette viewer -------------------------------------------------------------------

// Palette entries by index: red, green, blue (0..65535).
using TEntries = std::map<int, std::array<uint16_t, 3>>;

// The few entries the viewer's test sets; all others are black.
const TEntries kStart = {{0, {1000, 2000, 3000}},  {5, {10000, 5000, 0}},   {7, {32768, 16384, 0}},
                         {9, {40000, 10000, 0}},   {37, {300, 200, 100}},   {255, {100, 200, 50}}};

// The palette after each step, worked out by hand from the entries above:
// m the brightest component of an entry, d = (p - 100) x m / 100 truncated
// and at most 65535 - m, each component v + d x v / m truncated, never
// below 0.
const TEntries kAt101 = {{0, {1010, 2020, 3030}},  {5, {10100, 5050, 0}},  {7, {33095, 16547, 0}},
                         {9, {40400, 10100, 0}},   {37, {303, 202, 101}},  {255, {101, 202, 50}}};
const TEntries kAt200 = {{0, {2000, 4000, 6000}},  {5, {20000, 10000, 0}}, {7, {65535, 32767, 0}},
                         {9, {65535, 16383, 0}},   {37, {600, 400, 200}},  {255, {200, 400, 100}}};
const TEntries kAt76 = {{0, {760, 1520, 2280}},    {5, {7600, 3800, 0}},   {7, {24904, 12452, 0}},
                        {9, {30400, 7600, 0}},     {37, {228, 152, 76}},   {255, {76, 152, 38}}};

TEntries EntriesNow()
{
    TEntries now;
    for (const auto& [i, rgb] : kStart) {
        (void)rgb;
        TMwPaletteEntry e;
        MW_ReadPalette(i, 1, &e);
        now[i] = {e.red, e.green, e.blue};
    }
    return now;
}

std::vector<TEntries> g_palettes; // the entries after each write of the palette
uint32_t g_paletteSerial = 0;
void NotePaletteWrites()
{
    if (MW_PaletteSerial == g_paletteSerial) return;
    g_paletteSerial = MW_PaletteSerial;
    g_palettes.push_back(EntriesNow());
}

// The starting palette, a screen of colour 123, the text aligned as the
// capture dialog leaves it and noted as it is drawn.
void ViewerSetUp()
{
    TMwPaletteEntry black[256] = {};
    MW_WritePalette(0, 256, black);
    for (const auto& [i, rgb] : kStart) {
        TMwPaletteEntry e{rgb[0], rgb[1], rgb[2]};
        MW_WritePalette(i, 1, &e);
    }
    std::memset(MW_ScreenPixels, 123, sizeof MW_ScreenPixels);
    MW_TextAlign(MW_ALIGN_LEFT, MW_ALIGN_BASELINE);
    MW_SetTextHook(NoteText);
    g_drawn.clear();
}

// F11 with the developer flag on the script below, and what it did: the
// texts drawn, the palette after each write, the screen a little after the
// window opened; how long it ran; the screen, the windows and the pointer
// before it and after it, the entries it left.
struct TViewerRun {
    std::vector<TDrawn> Drawn;
    std::vector<TEntries> Palettes;
    std::vector<uint8_t> Before, During, After;
    int Windows = -1, WindowsAfter = -1, Pointer = -1, PointerAfter = -1;
    uint64_t Took = 0;
    TEntries Left;
    TMwPaletteEntry Other{}; // an entry the test never set
};

// Square (r, k) has its top left corner at (70 + 17k, 80 + 17r). Presses
// on squares 5, 37 and 0, then beside the squares on each side; the keypad's
// Up (KP8) and Down (KP2) one percent, Page Up (KP9) and Page Down (KP3) 25,
// a press on 5 at 101%, on 37 and 9 at 200%; Esc; Up and Page Down; the
// right press at 2.25 s.
const char* const kViewerScript = R"(wait 100
click 162 87
wait 50
click 155 114
wait 50
click 70 80
wait 50
click 60 100
wait 50
click 100 70
wait 50
click 342 100
wait 50
click 100 352
wait 100
key KP8
wait 100
click 162 87
wait 100
key KP9
wait 100
key KP3
wait 100
key KP2
wait 100
key KP9
wait 100
key KP9
wait 100
key KP9
wait 100
key KP9
wait 100
click 155 114
wait 50
click 230 87
wait 100
key Esc
wait 100
key KP8
wait 100
key KP3
wait 500
click 300 300 right
)";

// The run is made once for the tests that read it.
TViewerRun MakeViewerRun()
{
    TViewerRun run;
    ViewerSetUp();
    run.Before = ScreenNow();
    run.Windows = PoolInUse("windows");
    g_palettes.clear();
    g_paletteSerial = MW_PaletteSerial;
    GameState.DevPaletteViewer = 1;
    ScriptedLoop::Script(kViewerScript);
    StartMoments({{60, [&run] { run.During = ScreenNow(); }}}, NotePaletteWrites);
    const uint64_t from = Plat_NowMicros();
    run.Pointer = MW_CursorLevel();
    HandleHotKey(0x8500);
    run.Took = Plat_NowMicros() - from;
    StopMoments();
    MW_SetTextHook(nullptr);
    ScriptedLoop::Script(""); // nothing more comes
    run.Drawn = g_drawn;
    run.Palettes = g_palettes;
    run.After = ScreenNow();
    run.WindowsAfter = PoolInUse("windows");
    run.PointerAfter = MW_CursorLevel();
    run.Left = EntriesNow();
    MW_ReadPalette(100, 1, &run.Other);
    GameState.DevPaletteViewer = 0;
    return run;
}

// The run is made once for the tests that read it.
const TViewerRun& ViewerRun()
{
    static const TViewerRun run = MakeViewerRun();
    return run;
}

// The texts the script makes the viewer draw, in order, each centred on
// 156 inside the window (x 207 on the screen), at y 14 or 308 inside (65
// and 359), in colour 255: what each is, the text, its y. The opening texts
// are drawn with the pointer hidden (the viewer's own hide, and the
// text's), the readouts after it is shown.
enum TShows { OPENING, INFO, PERCENT, ESC };
struct TViewerText {
    TShows Shows;
    std::string Text;
    int Y;
};

std::vector<TViewerText> ViewerTexts()
{
    const std::string blank(30, ' ');
    // The percentage line's format "   %3d%   " with its lone '%' shown as
    // one sign, Esc's " 100%% " and the opening "100%%" as they stand.
    return {
        {OPENING, "Left Click for Info", 65},
        {OPENING, "100%%", 359},
        {INFO, blank, 65},
        {INFO, "Index: 5 (10000 5000 0)", 65},
        {INFO, blank, 65},
        {INFO, "Index: 37 (300 200 100)", 65},
        {INFO, blank, 65},
        {INFO, "Index: 0 (1000 2000 3000)", 65},
        {PERCENT, "   101%   ", 359},
        {INFO, blank, 65},
        {INFO, "Index: 5 (10100 5050 0)", 65},
        {PERCENT, "   126%   ", 359},
        {PERCENT, "   101%   ", 359},
        {PERCENT, "   100%   ", 359},
        {PERCENT, "   125%   ", 359},
        {PERCENT, "   150%   ", 359},
        {PERCENT, "   175%   ", 359},
        {PERCENT, "   200%   ", 359},
        {INFO, blank, 65},
        {INFO, "Index: 37 (600 400 200)", 65},
        {INFO, blank, 65},
        {INFO, "Index: 9 (65535 16383 0)", 65},
        {ESC, " 100%% ", 359},
        {PERCENT, "   101%   ", 359},
        {PERCENT, "    76%   ", 359},
    };
}

// The texts of the run that show what `shows` asks, each at its place
// among all the texts drawn.
void ExpectViewerTexts(TShows shows)
{
    const TViewerRun& run = ViewerRun();
    const std::vector<TViewerText> texts = ViewerTexts();
    ASSERT_EQ(run.Drawn.size(), texts.size());
    for (size_t i = 0; i < texts.size(); ++i) {
        if (texts[i].Shows != shows) continue;
        const TDrawn& d = run.Drawn[i];
        EXPECT_EQ(d.Text, texts[i].Text) << i;
        EXPECT_EQ(d.Pointer, run.Pointer - (shows == OPENING ? 2 : 1)) << i << " " << texts[i].Text;
        EXPECT_EQ(Centre(d), 207) << i << " " << texts[i].Text;
        EXPECT_EQ(d.Y, texts[i].Y) << i << " " << texts[i].Text;
        EXPECT_EQ(d.Colour, 255) << i << " " << texts[i].Text;
    }
}

// F11 without the developer flag does nothing.
TEST_F(Capture, ThePaletteViewerOpensOnlyWithTheDeveloperFlag)
{
    ViewerSetUp();
    const int windows = PoolInUse("windows");
    GameState.DevPaletteViewer = 0;
    HandleHotKey(0x8500);
    EXPECT_TRUE(g_drawn.empty());
    EXPECT_EQ(PoolInUse("windows"), windows);
    MW_SetTextHook(nullptr);
}

// The viewer in a window at (50, 50), 312 x 332: its 16 x 16 squares of 15
// pixels 17 apart from (20, 30) inside, each in the colour of its entry;
// "Left Click for Info" and the percentage, "100%%", above and below them.
TEST_F(Capture, ThePaletteViewerShowsEachEntryAsASquareOfItsColour)
{
    const TViewerRun& run = ViewerRun();
    ExpectViewerTexts(OPENING);
    // The window and its squares as they stood a little after it opened.
    ASSERT_FALSE(run.During.empty());
    EXPECT_NE(At(run.During, 50, 50), 123);   // the window's corners
    EXPECT_NE(At(run.During, 361, 381), 123);
    EXPECT_EQ(At(run.During, 49, 100), 123);  // and nothing outside them
    EXPECT_EQ(At(run.During, 362, 100), 123);
    const uint8_t ground = At(run.During, 60, 100);
    for (int r = 0; r < 16; ++r)
        for (int k = 0; k < 16; ++k) {
            const int x = 70 + 17 * k, y = 80 + 17 * r;
            for (auto [dx, dy] : {std::pair{0, 0}, {14, 0}, {0, 14}, {14, 14}, {7, 7}})
                EXPECT_EQ(At(run.During, x + dx, y + dy), 16 * r + k) << r << ", " << k;
            EXPECT_EQ(At(run.During, x + 15, y + 7), ground) << r << ", " << k; // the gaps
            EXPECT_EQ(At(run.During, x + 7, y + 15), ground) << r << ", " << k;
        }
    EXPECT_EQ(At(run.During, 77, 359), ground);  // no seventeenth row
    EXPECT_EQ(At(run.During, 162, 359), ground); // (where its sixth square, colour 5, would stand)
    EXPECT_EQ(At(run.During, 349, 87), ground);  // and no seventeenth column (colour 16 in the first row)
}

// A left press on a square shows its index and components as they stand
// (the line blanked first); a press beside the squares shows nothing.
TEST_F(Capture, ALeftPressOnAPaletteSquareShowsItsIndexAndComponents)
{
    ExpectViewerTexts(INFO);
}

// The keypad's Up and Down brighten and darken the palette by one percent,
// Page Up and Page Down by 25, each step from the starting palette: the
// percentage shown, and the palette written.
TEST_F(Capture, ThePaletteViewersKeysBrightenThePaletteByPercent)
{
    const TViewerRun& run = ViewerRun();
    ExpectViewerTexts(PERCENT);
    ASSERT_EQ(run.Palettes.size(), 11u); // ten steps and Esc
    EXPECT_EQ(run.Palettes[0], kAt101);
    EXPECT_EQ(run.Palettes[1].at(5), (std::array<uint16_t, 3>{12600, 6300, 0}));
    EXPECT_EQ(run.Palettes[2], kAt101);
    EXPECT_EQ(run.Palettes[3], kStart);
    EXPECT_EQ(run.Palettes[7], kAt200);
    EXPECT_EQ(run.Palettes[10], kAt76);
}

// Esc gives the starting palette back, shown as " 100%% "; the next step
// counts from 100.
TEST_F(Capture, EscInThePaletteViewerGivesTheStartingPaletteBack)
{
    const TViewerRun& run = ViewerRun();
    ExpectViewerTexts(ESC);
    ASSERT_EQ(run.Palettes.size(), 11u);
    EXPECT_EQ(run.Palettes[8], kStart);
    EXPECT_EQ(run.Palettes[9], kAt101);
}

// A right press ends the viewer with the palette as last written; the
// window closed and freed, the screen and the pointer as they were.
TEST_F(Capture, ARightPressEndsThePaletteViewerWithThePaletteAsLastWritten)
{
    const TViewerRun& run = ViewerRun();
    // Ended by the right press, 2.25 s in.
    EXPECT_GE(run.Took, 2250000u);
    EXPECT_LE(run.Took, 2350000u);
    EXPECT_EQ(run.Left, kAt76);
    EXPECT_EQ(run.Other.red + run.Other.green + run.Other.blue, 0);
    EXPECT_EQ(run.After, run.Before);
    EXPECT_EQ(run.WindowsAfter, run.Windows);
    EXPECT_EQ(run.PointerAfter, 0);
}

// ---- the screen capture -------------------------------------------------------------------

struct TPcx {
    std::vector<uint8_t> Header, Pixels, Palette;
    size_t Size = 0;
};

// The file as the capture wrote it: header, decoded rows (640 x 480 at
// most) and the 256-entry palette after its mark.
TPcx ReadPcx(const std::filesystem::path& p)
{
    std::ifstream in(p, std::ios::binary);
    const std::string all((std::istreambuf_iterator<char>(in)), {});
    TPcx pcx;
    pcx.Size = all.size();
    if (all.size() < 128 + 769) return pcx;
    pcx.Header.assign(all.begin(), all.begin() + 128);
    pcx.Palette.assign(all.end() - 769, all.end());
    const size_t end = all.size() - 769;
    for (size_t at = 128; at < end && pcx.Pixels.size() < size_t(MW_SCREEN_W) * MW_SCREEN_H;) {
        const uint8_t b = uint8_t(all[at++]);
        if (b >= 0xC0 && at < end) pcx.Pixels.insert(pcx.Pixels.end(), b - 0xC0, uint8_t(all[at++]));
        else pcx.Pixels.push_back(b);
    }
    return pcx;
}

uint16_t Word(const std::vector<uint8_t>& h, int at) { return uint16_t(h[size_t(at)] | h[size_t(at) + 1] << 8); }

class CaptureToFile : public Capture {
protected:
    std::filesystem::path dir_, was_;
    TMwPaletteEntry palette_[256];
    void SetUp() override
    {
        Capture::SetUp();
        was_ = std::filesystem::current_path();
        dir_ = std::filesystem::temp_directory_path() / ("vv_capture_" + std::to_string(::getpid()));
        std::filesystem::remove_all(dir_);
        std::filesystem::create_directories(dir_);
        std::filesystem::current_path(dir_);
        Dos_ResetDrives(); // the game's drive and folder follow this test's folder
        // Entries 0 and 1 of the game's own, not black and white.
        for (int i = 0; i < 256; ++i) palette_[i] = {uint16_t(i << 8), uint16_t((255 - i) << 8), 0x8000};
        palette_[0] = {0x1200, 0x3400, 0x5600};
        palette_[1] = {0x2000, 0x4000, 0x6000};
        MW_WritePalette(0, 256, palette_);
        // The screen: colour 123 above y 240, 77 below.
        for (int y = 0; y < MW_SCREEN_H; ++y)
            std::memset(MW_ScreenPixels + y * MW_SCREEN_W, y < 240 ? 123 : 77, MW_SCREEN_W);
        DefinePointer();
        GameState.DevScreenCapture = 1;
    }
    void TearDown() override
    {
        std::filesystem::current_path(was_);
        Dos_ResetDrives();
        std::filesystem::remove_all(dir_);
        Capture::TearDown();
    }
    // What stood while the dialog was open, and just after it closed.
    struct TDuring {
        TMwPaletteEntry Palette[2] = {};
        std::vector<uint8_t> Screen;
        TPointerColours Pointer;
        int FillColour = -1;
    };
    static TDuring Take()
    {
        TDuring d;
        MW_ReadPalette(0, 2, d.Palette);
        d.Screen = ScreenNow();
        d.Pointer = PointerColoursNow();
        d.FillColour = GUI_FillColour;
        return d;
    }
};

bool Same(const TMwPaletteEntry& a, const TMwPaletteEntry& b)
{
    return a.red == b.red && a.green == b.green && a.blue == b.blue;
}

// F10 with the developer flag: a window at (100, 200), 300 x 50, on palette
// entries 0 and 1 made black and white, its name entry at (10, 10), 280 x
// 22, drawn in fill colour 0, and its close button at (10, 40), 10 x 10;
// the pointer in colours 1 and 0. Closed, everything goes back (frame colour
// 255, pointer colours 255 and 0, the two entries); the next key or press
// writes the whole screen to captures\<name>.pcx, with the game's palette,
// and leaves the mouse at (0, 0), the pointer following it again.
TEST_F(CaptureToFile, TheDialogTakesANameAndTheScreenGoesToItsFile)
{
    const std::string script = R"(wait 200
click 110 210
wait 100
type shot1
key Enter
wait 100
move 300 230
wait 300
move 110 240
press
wait 20
release
wait 100
move 300 300
wait 400
click 115 245
wait 300
key a
)";
    TDuring open, closed;
    // The screen's own frame and fill colours before, so that the dialog's show.
    GUI_FrameColour = 9;
    GUI_FillColour = 5;
    Script(script);
    StartMoments({{550, [&] { open = Take(); }}, {900, [&] { closed = Take(); }}});
    const int level = MW_CursorLevel();
    HandleHotKey(0x4400);
    StopMoments();
    // The mouse left at (0, 0), the pointer with it.
    int mx = -1, my = -1, cx = -1, cy = -1;
    MW_MouseAt(&mx, &my);
    MW_CursorPosition(&cx, &cy);
    EXPECT_EQ(mx, 0);
    EXPECT_EQ(my, 0);
    EXPECT_EQ(cx, 0);
    EXPECT_EQ(cy, 0);
    Script("wait 50\nmove 320 330\nwait 50\n");
    for (int i = 0; i < 200; ++i) GetEvent(0, &GUI_Event);

    // Open: black and white, the window in its place, the entry filled
    // with colour 0, the pointer in 1 and 0.
    ASSERT_FALSE(open.Screen.empty());
    EXPECT_TRUE(Same(open.Palette[0], {0, 0, 0}));
    EXPECT_TRUE(Same(open.Palette[1], {0xFF00, 0xFF00, 0xFF00}));
    EXPECT_EQ(open.FillColour, 0);
    EXPECT_NE(At(open.Screen, 100, 205), 123);
    EXPECT_EQ(At(open.Screen, 99, 205), 123);
    EXPECT_NE(At(open.Screen, 399, 205), 123);
    EXPECT_EQ(At(open.Screen, 400, 205), 123);
    EXPECT_EQ(At(open.Screen, 150, 199), 123);
    EXPECT_NE(At(open.Screen, 150, 200), 123);
    EXPECT_NE(At(open.Screen, 150, 249), 77);
    EXPECT_EQ(At(open.Screen, 150, 250), 77);
    EXPECT_EQ(At(open.Screen, 300, 222), 0); // inside the entry, past the name
    EXPECT_EQ(open.Pointer.Image, 1);
    EXPECT_EQ(open.Pointer.Mask, 0);
    // Closed at the press on the button's top left pixel: the screen back,
    // the game's entries 0 and 1, the pointer in 255 and 0.
    ASSERT_FALSE(closed.Screen.empty());
    EXPECT_EQ(At(closed.Screen, 200, 220), 123);
    EXPECT_EQ(At(closed.Screen, 200, 245), 77);
    EXPECT_TRUE(Same(closed.Palette[0], palette_[0]));
    EXPECT_TRUE(Same(closed.Palette[1], palette_[1]));
    EXPECT_EQ(closed.Pointer.Image, 255);
    EXPECT_EQ(closed.Pointer.Mask, 0);
    EXPECT_EQ(GUI_FrameColour, 255);
    EXPECT_EQ(GUI_FillColour, 0);
    EXPECT_EQ(MW_CursorLevel(), level);

    // The file: a version 5 run-length PCX of 8 bits in one plane, the
    // whole 640 x 480 screen (0, 0)..(639, 479), each row of 640 equal
    // pixels as ten runs of 63 and one of 10 (22 bytes), the palette after
    // its mark 12 in 8 bits (the kit's values / 256).
    const TPcx pcx = ReadPcx(dir_ / "captures" / "shot1.pcx");
    ASSERT_EQ(pcx.Size, 128u + 480u * 22u + 769u);
    EXPECT_EQ(pcx.Header[0], 10);
    EXPECT_EQ(pcx.Header[1], 5);
    EXPECT_EQ(pcx.Header[2], 1);
    EXPECT_EQ(pcx.Header[3], 8);
    EXPECT_EQ(Word(pcx.Header, 4), 0);
    EXPECT_EQ(Word(pcx.Header, 6), 0);
    EXPECT_EQ(Word(pcx.Header, 8), 639);
    EXPECT_EQ(Word(pcx.Header, 10), 479);
    EXPECT_EQ(pcx.Header[65], 1);
    EXPECT_EQ(Word(pcx.Header, 66), 640);
    ASSERT_EQ(pcx.Pixels.size(), size_t(MW_SCREEN_W) * MW_SCREEN_H);
    for (int y = 0; y < MW_SCREEN_H; y += 7)
        for (int x = 0; x < MW_SCREEN_W; x += 5) ASSERT_EQ(pcx.Pixels[size_t(y) * 640 + size_t(x)], y < 240 ? 123 : 77);
    EXPECT_EQ(pcx.Palette[0], 12);
    EXPECT_EQ((std::vector<uint8_t>(pcx.Palette.begin() + 1, pcx.Palette.begin() + 7)),
              (std::vector<uint8_t>{0x12, 0x34, 0x56, 0x20, 0x40, 0x60}));
    // The pointer follows the mouse again.
    MW_CursorPosition(&cx, &cy);
    EXPECT_EQ(cx, 320);
    EXPECT_EQ(cy, 330);
    EXPECT_EQ(MW_GetEventMask(), MW_EVENT_ALL);
    GameState.DevScreenCapture = 0;
}

// With the map's crosshair drawn (the pointer hidden under it), the
// crosshair comes off for the capture and goes back after, the pointer
// hidden as before. A capture without a name typed writes nothing, even
// after one with a name; tracking is on after it also where the screen had
// it off (the budget's).
TEST_F(CaptureToFile, TheCrosshairStaysOutOfTheFileAndEachCaptureIsNamedAnew)
{
    THotSpot* savedZone = MAP_MapZone;
    MAP_MapZone = NewHotSpot(CS_INVISIBLE, 11, 64, 501, 271, nullptr);
    GameState.CrosshairX = 200;
    GameState.CrosshairY = 150;
    DrawMapCrosshair(200, 150, 2);
    GameState.CrosshairDrawn = 1;
    HideCursor();
    const std::vector<uint8_t> withCrosshair = ScreenNow();
    ASSERT_NE(At(withCrosshair, 100, 150), 123); // drawn
    const int level = MW_CursorLevel();

    Script("wait 200\nclick 110 210\nwait 100\ntype cross\nkey Enter\nwait 100\nclick 110 240\nwait 300\n"
           "click 115 245\nwait 300\nkey a\n");
    HandleHotKey(0x4400);
    Script("");
    const TPcx pcx = ReadPcx(dir_ / "captures" / "cross.pcx");
    ASSERT_EQ(pcx.Pixels.size(), size_t(MW_SCREEN_W) * MW_SCREEN_H);
    size_t crossed = 0;
    for (int y = 0; y < MW_SCREEN_H; ++y)
        for (int x = 0; x < MW_SCREEN_W; ++x) crossed += pcx.Pixels[size_t(y) * 640 + size_t(x)] != (y < 240 ? 123 : 77);
    EXPECT_EQ(crossed, 0u);
    EXPECT_EQ(ScreenNow(), withCrosshair);
    EXPECT_EQ(MW_CursorLevel(), level);

    // Again, nothing typed, on a screen that keeps the tracking off.
    std::filesystem::remove(dir_ / "captures" / "cross.pcx");
    GUI_TrackKitCursor = 0;
    MW_TrackCursor(0);
    Script("wait 200\nclick 110 240\nwait 300\nclick 115 245\nwait 300\nkey a\n");
    HandleHotKey(0x4400);
    Script("wait 50\nmove 320 330\nwait 50\n");
    for (int i = 0; i < 200; ++i) GetEvent(0, &GUI_Event);
    EXPECT_TRUE(std::filesystem::is_empty(dir_ / "captures"));
    int cx = -1, cy = -1;
    MW_CursorPosition(&cx, &cy);
    EXPECT_EQ(cx, 320);
    EXPECT_EQ(cy, 330);
    GUI_TrackKitCursor = 1;

    DrawMapCrosshair(200, 150, 2);
    GameState.CrosshairDrawn = 0;
    ShowCursor();
    FreeHotSpot(MAP_MapZone);
    MAP_MapZone = savedZone;
    GameState.DevScreenCapture = 0;
}

// The name typed for a capture: its file always in captures.
TEST(CapturePath, TypedNamesStayInTheCapturesDirectory)
{
    struct Case {
        const char* typed;
        const char* path;
    };
    const Case cases[] = {
        {"shot1", "captures\\shot1.pcx"},
        {"vv.cfg", "captures\\vv.pcx"},
        {"..\\..\\vv.cfg", "captures\\vv.pcx"},
        {"c:\\autoexec.bat", "captures\\autoexec.pcx"},
        {"/etc/passwd", "captures\\passwd.pcx"},
        {"a very long name.pcx", "captures\\averylon.pcx"},
        {"", "captures\\capture.pcx"},
        {"...", "captures\\capture.pcx"},
        {"world.sav", "captures\\world.pcx"},
        {"my_shot-1", "captures\\my_shot-.pcx"}, // letters, digits, '_' and '-', eight of them
    };
    char out[80];
    for (const Case& c : cases) EXPECT_STREQ(CapturePathFor(c.typed, out, sizeof out), c.path) << c.typed;
    EXPECT_STREQ(CapturePathFor(nullptr, out, sizeof out), "captures\\capture.pcx");
}

// The free-memory readout: the largest free block, and with x at 0 or more
// "Free RAM: %u" there, aligned left and top, in colour 255; the pointer
// hidden or shown as it was.
TEST_F(Capture, TheFreeMemoryReadoutDrawsAtItsPlace)
{
    Dpmi_SimulateLargestFreeBlock(123456);
    MW_TextAlign(MW_ALIGN_CENTER, MW_ALIGN_BASELINE);
    MW_SetTextHook(NoteText);
    g_drawn.clear();
    EXPECT_EQ(ShowFreeRam(-1, 30), 123456u);
    EXPECT_TRUE(g_drawn.empty());
    for (int hidden : {0, 1}) {
        if (hidden) HideCursor();
        const int level = MW_CursorLevel();
        MW_MoveTo(300, 300);
        MW_PenColor(7);
        g_drawn.clear();
        EXPECT_EQ(ShowFreeRam(0, 30), 123456u);
        ASSERT_EQ(g_drawn.size(), 1u);
        EXPECT_EQ(g_drawn[0].Text, "Free RAM: 123456");
        EXPECT_EQ(g_drawn[0].X, 0);
        EXPECT_EQ(g_drawn[0].Y, 30);
        EXPECT_EQ(g_drawn[0].Colour, 255);
        EXPECT_EQ(MW_CursorLevel(), level) << hidden;
        if (hidden) ShowCursor();
    }
    MW_SetTextHook(nullptr);
    Dpmi_SimulateLargestFreeBlock(0);
}
} // namespace
