// Windows, the message box and the yes/no question, answered by scripted
// clicks and keys; a screen with every kind of control; golden frames.
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <vector>

#include <png.h>
#include "engine/lowlevel.h"
#include "shell/gamestate.h"
#include "shell/msgbox.h"
#include "engine/gui_fixture.h"
#include "engine/media_fixture.h"
#include "shell/sectorscreens.h"
#include "shell/status.h"
#include "platform/headless.h"
#include <algorithm>
#include <iterator>
#include <set>
#include <unistd.h>
#include <string>

namespace {

int g_opens = 0, g_closes = 0, g_afters = 0, g_draws = 0, g_presses = 0;
TWindow* g_win = nullptr;

class Dialogs : public GuiTest {
protected:
    void SetUp() override
    {
        GuiTest::SetUp();
        GameState = TGameState{};
        g_opens = g_closes = g_afters = g_draws = g_presses = 0;
        g_win = nullptr;
    }
    void TearDown() override
    {
        FreeWindow(VORTEX_ConfirmWindow);
        FreeWindow(VORTEX_NoticeWindow);
        VORTEX_ConfirmWindow = VORTEX_NoticeWindow = nullptr;
        VORTEX_YesButton = VORTEX_NoButton = nullptr;
        VORTEX_Screen = nullptr;
        MAP_MapZone = MAP_EdgeZone = nullptr;
        GuiTest::TearDown();
    }

    // The shared dialogs as start-up makes them, on the Event Vortex's screen.
    void BuildSharedDialogs()
    {
        ::BuildSharedDialogs();
        VORTEX_Screen = Screen();
        MAP_MapZone = NewHotSpot(CS_INVISIBLE, 11, 64, 501, 271, nullptr);
        MAP_EdgeZone = NewHotSpot(CS_INVISIBLE, 0, 0, 5, 400, nullptr);
        AddScreenZone(Screen(), MAP_MapZone);
        AddScreenZone(Screen(), MAP_EdgeZone);
        GameState.ScreenCode = 100;
    }
};

TEST_F(Dialogs, ModalWindowRunsUntilAButtonEndsIt)
{
    g_win = NewWindow(100, 100, 200, 100, 1, [] { ++g_draws; }, [](TWindow*) { ++g_closes; });
    SetWindowOpenCallback(g_win, [](TWindow*) { ++g_opens; });
    SetWindowAfterClose(g_win, [] { ++g_afters; });
    SetWindowPressHandler(g_win, [](TControl*) { ++g_presses; });
    TPushButton* ok = NewPushButton(CS_NORMAL, 20, 60, 50, 20, nullptr, nullptr,
                                    [](TControl*) { ToggleWindowFlags(g_win, WIN_RUNNING); });
    AddToWindow(g_win, &ok->Head);
    std::memset(MW_ScreenPixels, 44, sizeof MW_ScreenPixels);

    Script("wait 20\nclick 300 300\nwait 20\nclick 130 170");
    OpenWindow(g_win);
    EXPECT_EQ(g_opens, 1);
    EXPECT_EQ(g_draws, 1);
    EXPECT_EQ(g_closes, 1);
    EXPECT_EQ(g_afters, 1);
    EXPECT_EQ(g_presses, 2) << "a press outside the controls still reaches the handler";
    EXPECT_EQ(g_win->OpenCount, 0);
    EXPECT_EQ(g_win->Head.State, CS_HIDDEN);
    for (int y = 95; y < 210; y += 5)
        for (int x = 95; x < 310; x += 5) ASSERT_EQ(Pixel(x, y), 44) << "background put back at " << x << "," << y;
    int lx, ly, rx, ry;
    MW_GetMouseLimits(&lx, &ly, &rx, &ry);
    EXPECT_EQ(rx, MW_SCREEN_W - 1) << "the mouse is free again";
    FreeWindow(g_win);
}

TEST_F(Dialogs, ReenteredWindowsNeedAsManyCloses)
{
    g_win = NewWindow(10, 10, 100, 50, 0, nullptr, [](TWindow*) { ++g_closes; });
    SetWindowFlags(g_win, WIN_REENTER);
    SetWindowOpenCallback(g_win, [](TWindow* w) {
        ++g_opens;
        EXPECT_EQ(OpenWindow(w), 1) << "an open from its own callback counts";
    });
    EXPECT_EQ(OpenWindow(g_win), 0);
    EXPECT_EQ(g_win->OpenCount, 2);
    EXPECT_EQ(OpenWindow(g_win), 1);
    EXPECT_EQ(g_win->OpenCount, 3);
    EXPECT_EQ(CloseWindow(g_win), 0);
    EXPECT_EQ(CloseWindow(g_win), 0);
    EXPECT_EQ(g_closes, 0);
    EXPECT_EQ(CloseWindow(g_win), 1);
    EXPECT_EQ(g_closes, 1);
    EXPECT_EQ(CloseWindow(g_win), 0);
    EXPECT_EQ(g_opens, 1);

    // Without the flag a second open does nothing.
    TWindow* plain = NewWindow(10, 10, 100, 50, 0, nullptr, nullptr);
    EXPECT_EQ(OpenWindow(plain), 0);
    EXPECT_EQ(OpenWindow(plain), 0);
    EXPECT_EQ(plain->OpenCount, 1);
    CloseWindow(plain);
    FreeWindow(plain);
    FreeWindow(g_win);
}

TEST_F(Dialogs, CloseOnLeaveEndsAtAnEventOutside)
{
    g_win = NewWindow(100, 100, 100, 100, 1, nullptr, [](TWindow*) { ++g_closes; });
    SetWindowFlags(g_win, WIN_CLOSEONLEAVE);
    // Queued before the window opened, so the mouse limits did not hold it.
    Headless_MoveMouse(400, 400);
    OpenWindow(g_win);
    EXPECT_EQ(g_closes, 1);
    FreeWindow(g_win);
}

TEST_F(Dialogs, WindowTextAndLinesAreWindowRelative)
{
    TWindow* w = NewWindow(100, 50, 300, 100, 0, nullptr, nullptr);
    SetWindowFlags(w, WIN_PLAINFRAME);
    OpenWindow(w);
    MW_SetTextAlign(MW_ALIGN_LEFT, MW_ALIGN_TOP);
    WindowText(w, 10, 10, "AB", 15);
    int px, py;
    MW_GetPenPos(&px, &py);
    EXPECT_EQ(px, 100 + 10 + 1 + 2 * MW_CharWidth('A'));
    WindowText(w, -1, 0, "C", 15); // continues after "AB"
    MW_GetPenPos(&px, &py);
    EXPECT_EQ(px, 100 + 10 + 1 + 3 * MW_CharWidth('A'));
    WindowLine(w, 0, 80, 50, 80, 33);
    EXPECT_EQ(Pixel(101, 131), 33);
    EXPECT_EQ(Pixel(151, 131), 33);
    ClearWindow(w, 7, -1);
    EXPECT_EQ(Pixel(104, 54), 7);
    EXPECT_NE(Pixel(103, 53), 7) << "the border is left";
    CloseWindow(w);
    FreeWindow(w);
}

TEST_F(Dialogs, MessageBoxWaitsByItsSeconds)
{
    // Kept open and handed back.
    TWindow* w = ShowMessageBox("Still here", -11.0f, 20, 0);
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->OpenCount, 1);
    EXPECT_EQ(w->Head.W, 10 * 8 + 28);
    EXPECT_EQ(w->Head.H, 1 * 10 + 28);
    EXPECT_EQ(w->Head.X, (MW_SCREEN_W - w->Head.W) / 2);
    CloseWindow(w);
    FreeWindow(w);

    // Until a key or press.
    for (float s : {0.0f, -10.0f}) {
        Script("wait 3000\nkey Enter");
        uint32_t start = SOSClock;
        EXPECT_EQ(ShowMessageBox("Press a key", s, 20, 1), nullptr);
        EXPECT_GE(SOSClock - start, 2800u) << s;
    }

    // A positive time waits the game's option, not the argument.
    GameState.MessageSeconds = 2;
    uint32_t start = SOSClock;
    EXPECT_EQ(ShowMessageBox("Timed", 30.0f, 20, 1), nullptr);
    EXPECT_GE(SOSClock - start, 1990u);
    EXPECT_LE(SOSClock - start, 2100u);

    // 31 lines show only the first 30.
    std::string many;
    for (int i = 0; i < 31; ++i) many += std::string(44, char('a' + i % 26)) + " ";
    w = ShowMessageBox(many.c_str(), -20.0f, 20, 0);
    EXPECT_EQ(w->Head.H, 30 * 10 + 28);
    CloseWindow(w);
    FreeWindow(w);
}

TEST_F(Dialogs, YesNoAnsweredByClicks)
{
    BuildSharedDialogs();
    GameState.ClockIsRunning = 1;
    // One line: the dialog is 400 x 74, centred at (120, 203); No sits at
    // (134, 237) and Yes at (201, 237). The mouse starts on No, the default.
    Script("wait 30\nclick 210 245");
    uint8_t answer = AskYesNo("Do you really want to launch?");
    EXPECT_EQ(answer, 1);
    EXPECT_EQ(GameState.ClockIsRunning, 1) << "the clock runs again";
    EXPECT_EQ(MAP_MapZone->Head.State, CS_INVISIBLE);
    EXPECT_EQ(VORTEX_ConfirmWindow->Head.W, 400);
    EXPECT_EQ(VORTEX_ConfirmWindow->Head.H, 1 * 10 + 64);

    GameState.ClockIsRunning = 0;
    int nx = VORTEX_NoButton->Head.X + 5, ny = VORTEX_NoButton->Head.Y + 5;
    Script("wait 30\nclick " + std::to_string(nx) + " " + std::to_string(ny));
    EXPECT_EQ(AskYesNo("Again?"), 0);
    EXPECT_EQ(GameState.ClockIsRunning, 0) << "a stopped clock stays stopped";
}

TEST_F(Dialogs, YesNoWithoutAsking)
{
    BuildSharedDialogs();
    // Auto-Pilot repeats the last answer.
    GameState.MessageSeconds = 5;
    VORTEX_ConfirmAnswer = 0;
    EXPECT_EQ(AskYesNo("anything"), 0);
    VORTEX_ConfirmAnswer = 1;
    EXPECT_EQ(AskYesNo("anything"), 1);
}

// The question is asked on the screen it belongs to: the Event Vortex (100),
// the maps (201-203), the budget (401), the war room (601) and the advisors
// (701), each the dialog's parent there, where the player's Yes answers 1.
// On any other screen it answers no, unseen, whatever was answered before.
bool g_confirmSeen = false;
void SeeConfirm()
{
    g_confirmSeen |= VORTEX_ConfirmWindow && VORTEX_ConfirmWindow->OpenCount > 0;
}
// Before any question was answered, Auto-Pilot answers no: seen in a fresh
// run of the program.
TEST_F(Dialogs, AutoPilotAnswersNoBeforeAnyQuestion)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            BuildSharedDialogs();
            GameState.MessageSeconds = 5;
            ::_exit(AskYesNo("anything") == 0 ? 0 : 1);
        },
        ::testing::ExitedWithCode(0), "");
}

TEST_F(Dialogs, YesNoIsAskedOnItsOwnScreensOnly)
{
    BuildSharedDialogs();
    TScreen* maps = NewScreen();
    TScreen* budget = NewScreen();
    TScreen* warRoom = NewScreen();
    TScreen* advisors = NewScreen();
    MAP_SectorScreen = maps;
    BUDGET_Screen = budget;
    WARROOM_Screen = warRoom;
    ADV_Screen = advisors;
    const struct {
        int32_t code;
        TScreen* parent; // null: not asked
    } cases[] = {
        {100, Screen()}, {201, maps},    {202, maps},    {203, maps},    {401, budget},  {601, warRoom},
        {701, advisors}, {301, nullptr}, {501, nullptr}, {602, nullptr}, {800, nullptr}, {900, nullptr},
        {1000, nullptr},
    };
    Plat_AddPollHook(SeeConfirm);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.code);
        GameState.ScreenCode = c.code;
        VORTEX_ConfirmAnswer = 1; // the last answer was yes
        g_confirmSeen = false;
        // Yes, where the one-line dialog puts it (201, 237).
        Script("wait 30\nclick 210 245");
        EXPECT_EQ(AskYesNo("Shall we?"), c.parent ? 1 : 0);
        EXPECT_EQ(g_confirmSeen, c.parent != nullptr);
        if (c.parent) {
            EXPECT_EQ(VORTEX_ConfirmWindow->Head.Parent, c.parent);
        }
    }
    Plat_RemovePollHook(SeeConfirm);
    MAP_SectorScreen = BUDGET_Screen = WARROOM_Screen = ADV_Screen = nullptr;
    for (TScreen* s : {maps, budget, warRoom, advisors}) std::free(s); // empty screens: nothing of theirs to free
}

// While the question is open the screen's animations stand still; once it
// is answered they step again, the mouse goes anywhere on the screen
// (0, 0)-(639, 479), and the pointer is as it was: hide and show nest, so a
// pointer hidden before the message box or the question stays hidden after.
int g_steppingSeen = -1, g_clockSeen = -1;
int g_limits[4];
void SeeStepping()
{
    // The click on Yes, inside the question.
    g_steppingSeen = GUI_FlicStepping;
    g_clockSeen = GameState.ClockIsRunning;
    MW_GetMouseLimits(&g_limits[0], &g_limits[1], &g_limits[2], &g_limits[3]);
}
TEST_F(Dialogs, YesNoAndMessageBoxGiveTheScreenBackAsFound)
{
    BuildSharedDialogs();
    for (int levelBefore : {0, -1}) {
        SCOPED_TRACE(levelBefore);
        if (levelBefore < 0)
            HideCursor();
        TWindow* w = ShowMessageBox("A notice", -11.0f, 20, 0);
        EXPECT_EQ(MW_CursorLevel(), levelBefore) << "after the message box";
        CloseWindow(w);
        FreeWindow(w);

        g_steppingSeen = -1;
        GameState.ClockIsRunning = 1;
        GUI_ClickHook = SeeStepping;
        Script("wait 30\nclick 210 245");
        EXPECT_EQ(AskYesNo("Shall we?"), 1);
        GUI_ClickHook = nullptr;
        EXPECT_EQ(g_steppingSeen, 0) << "animations stood still under the question";
        EXPECT_EQ(g_clockSeen, 0) << "and so did the clock";
        EXPECT_EQ(GameState.ClockIsRunning, 1);
        // The one-line dialog, 400 x 74 at (120, 203), holds the mouse.
        EXPECT_EQ(g_limits[0], 120);
        EXPECT_EQ(g_limits[1], 203);
        EXPECT_EQ(g_limits[2], 120 + 400 - 1);
        EXPECT_EQ(g_limits[3], 203 + 74 - 1);
        EXPECT_EQ(GUI_FlicStepping, 1);
        int lx, ly, rx, ry;
        MW_GetMouseLimits(&lx, &ly, &rx, &ry);
        EXPECT_EQ(lx, 0);
        EXPECT_EQ(ly, 0);
        EXPECT_EQ(rx, 639);
        EXPECT_EQ(ry, 479);
        EXPECT_EQ(MW_CursorLevel(), levelBefore) << "after the question";
        if (levelBefore < 0)
            ShowCursor();
    }
}

// With status help on, the pointer over No and then Yes shows their help
// texts, "Respond NO" and "Respond YES"; with it off neither comes up.
std::set<std::string> g_statusSeen;
void SeeStatus()
{
    if (VORTEX_ConfirmWindow && VORTEX_ConfirmWindow->OpenCount > 0 && StatusText[0])
        g_statusSeen.insert(StatusText);
}
TEST_F(Dialogs, YesNoShowsItsButtonsHelpWhenHelpIsOn)
{
    BuildSharedDialogs();
    for (uint8_t help : {1, 0}) {
        SCOPED_TRACE(int(help));
        GameState.StatusHelpOn = help;
        StatusText[0] = 0;
        StatusPriority = 0;
        g_statusSeen.clear();
        Plat_AddPollHook(SeeStatus);
        // No at (134, 237), Yes at (201, 237).
        Script("wait 30\nmove 150 245\nwait 30\nmove 210 245\nwait 30\nclick 210 245");
        EXPECT_EQ(AskYesNo("Shall we?"), 1);
        Plat_RemovePollHook(SeeStatus);
        EXPECT_EQ(g_statusSeen.count("Respond NO"), help);
        EXPECT_EQ(g_statusSeen.count("Respond YES"), help);
    }
}

// A message box of 0 seconds waits for a key or press, not the game's
// option (here 1 s).
TEST_F(Dialogs, MessageBoxOfNoSecondsWaitsForThePlayer)
{
    GameState.MessageSeconds = 1;
    Script("wait 3000\nkey Enter");
    uint32_t start = SOSClock;
    EXPECT_EQ(ShowMessageBox("Press a key", 0.0f, 20, 1), nullptr);
    EXPECT_GE(SOSClock - start, 2800u);
}

// A lit button of the screen under the pointer when the question comes is
// forgotten, not redrawn: after the answer it is still lit (the lit plate's
// corner 248, the plain one's 6).
TEST_F(Dialogs, TheButtonUnderThePointerStaysLitThroughTheQuestion)
{
    std::vector<uint8_t> font;
    {
        std::ifstream in(VV_SOURCE_DIR "/data/fonts/vv08.fnt", std::ios::binary);
        font.assign(std::istreambuf_iterator<char>(in), {});
    }
    ASSERT_FALSE(font.empty());
    ASSERT_EQ(MW_SetFont(font.data()), 0);
    BuildSharedDialogs();
    TPushButton* b = NewPushButton(CS_NORMAL, 20, 20, 20, 14, nullptr, nullptr, nullptr);
    ASSERT_EQ(SetButtonLabel(b, "HH"), 0);
    AddScreenControl(Screen(), &b->Head);
    DrawControl(&b->Head, CS_NORMAL);
    Headless_MoveMouse(25, 25);
    Plat_Poll();
    HighlightControl(&b->Head);
    ASSERT_EQ(Pixel(20, 20), 248);
    Script("wait 30\nclick 210 245");
    EXPECT_EQ(AskYesNo("Shall we?"), 1);
    EXPECT_EQ(Pixel(20, 20), 248);
    // The pointer is put back where the dialog's hold left it when the
    // question began: (25, 25) held inside (120, 203)-(519, 276).
    int x, y, buttons;
    MW_ReadMouse(&x, &y, &buttons);
    EXPECT_EQ(x, 120);
    EXPECT_EQ(y, 203);
    MW_SetFont(nullptr);
}

// A sound prepared for the question plays while it is open; when it is
// answered the sound is stopped and given back whole (its sample and its
// data) and the handle cleared, so the next question is silent.
int g_soundsAtClick = -1;
void CountSoundsAtClick() { g_soundsAtClick = SOS_ActiveSampleCount(SOSUI_DriverHandle); }
TEST_F(Dialogs, TheQuestionsSoundPlaysWhileItIsOpen)
{
    BuildSharedDialogs();
    std::string path = ::testing::TempDir() + "/confirm.cmp";
    media_test::WriteFile(path, media_test::EncodeCmp(media_test::Tone(22050 * 5)));
    LoadSample(&VORTEX_ConfirmSound, 1, path.c_str(), 0, 0, SF_FREESAMPLE | SF_FREEDATA);
    ASSERT_TRUE(IsSampleHandleSet(&VORTEX_ConfirmSound));
    for (int heard : {1, 0}) {
        SCOPED_TRACE(heard);
        GUI_ClickHook = CountSoundsAtClick;
        Script("wait 30\nclick 210 245");
        EXPECT_EQ(AskYesNo("Shall we?"), 1);
        GUI_ClickHook = nullptr;
        EXPECT_EQ(g_soundsAtClick, heard);
        EXPECT_FALSE(IsSampleHandleSet(&VORTEX_ConfirmSound));
        for (int slot = 0; slot < DBASE_DATA_SLOTS; slot++)
            EXPECT_EQ(DBASE_SampleData[slot], nullptr) << "data slot " << slot;
    }
    std::remove(path.c_str());
}

// The Event Vortex's own help routine puts the help text of the control
// under the pointer on the status line.
TEST_F(Dialogs, VortexControlHelpShowsTheTextUnderThePointer)
{
    TPushButton* b = NewPushButton(CS_NORMAL, 100, 100, 60, 20, nullptr, nullptr, nullptr);
    SetControlText(&b->Head, "Recall the ambassador", 301, 40);
    AddScreenControl(Screen(), &b->Head);
    Headless_MoveMouse(120, 110);
    Plat_Poll();
    StatusText[0] = 0;
    StatusPriority = 0;
    ShowVortexControlHelp();
    EXPECT_STREQ(StatusText, "Recall the ambassador");
}

TEST_F(Dialogs, NoticeWindowStopsTheClockWhileOpen)
{
    BuildSharedDialogs();
    GameState.ClockIsRunning = 1;
    OpenWindow(VORTEX_NoticeWindow);
    OpenWindow(VORTEX_NoticeWindow);
    EXPECT_EQ(GameState.ClockIsRunning, 0);
    EXPECT_EQ(MAP_EdgeZone->Head.State, CS_HIDDEN);
    CloseWindow(VORTEX_NoticeWindow);
    EXPECT_EQ(GameState.ClockIsRunning, 0);
    CloseWindow(VORTEX_NoticeWindow);
    EXPECT_EQ(GameState.ClockIsRunning, 1);
    EXPECT_EQ(MAP_EdgeZone->Head.State, CS_INVISIBLE);
}

// ---- one screen of every kind, driven by a script ---------------------------------

int g_buttonClicks = 0, g_polyClicks = 0, g_zoneVisits = 0, g_spinUps = 0, g_lines = 0;
char g_entry[40] = "name";

TEST_F(Dialogs, AScreenOfEveryKind)
{
    g_buttonClicks = g_polyClicks = g_zoneVisits = g_spinUps = g_lines = 0;
    std::strcpy(g_entry, "name");
    double value = 10.0;
    TScreen* s = Screen();
    AddScreenControl(s, &NewHotSpot(CS_INVISIBLE, 600, 0, 40, 40, [] { ++g_zoneVisits; })->Head);
    AddScreenControl(s, &NewPushButton(CS_NORMAL, 10, 10, 60, 20, nullptr, nullptr, [](TControl*) { ++g_buttonClicks; })->Head);
    TPolygonButton* poly = NewPolygonButton(CS_NORMAL, 100, 10, 40, 40, 4, nullptr, nullptr, [](TControl*) { ++g_polyClicks; });
    SetPolygonVertex(poly, 0, 20, 0);
    SetPolygonVertex(poly, 1, 39, 20);
    SetPolygonVertex(poly, 2, 20, 39);
    SetPolygonVertex(poly, 3, 0, 20);
    AddScreenControl(s, &poly->Head);
    AddScreenControl(s, &NewSpinArrows(CS_NORMAL, 160, 10, 16, 30, nullptr, nullptr, nullptr, &value, 1.0, [] { ++g_spinUps; }, nullptr)->Head);
    AddScreenControl(s, &NewTextEntry(CS_NORMAL, 200, 10, 120, 20, nullptr, nullptr, nullptr, g_entry)->Head);
    TScrollBar* bar = NewScrollBar(340, 10, 12, 100, 0, [] { ++g_lines; }, nullptr);
    AddScreenControl(s, &bar->Head);
    TCheckGroup* checks = NewCheckGroup();
    TPushButton* box = NewPushButton(CS_NORMAL, 10, 60, 12, 12, nullptr, nullptr, nullptr);
    AddCheckBox(checks, box);
    AddScreenControl(s, &checks->Head);
    TRadioGroup* radios = NewRadioGroup();
    TPushButton* r0 = NewPushButton(CS_SELECTED, 40, 60, 12, 12, nullptr, nullptr, nullptr);
    TPushButton* r1 = NewPushButton(CS_NORMAL, 60, 60, 12, 12, nullptr, nullptr, nullptr);
    AddRadioButton(radios, r0);
    AddRadioButton(radios, r1);
    AddScreenControl(s, &radios->Head);
    TControlList* list = NewControlList();
    AddToControlList(list, &NewPushButton(CS_NORMAL, 10, 90, 30, 15, nullptr, nullptr, [](TControl*) { ++g_buttonClicks; })->Head);
    AddScreenControl(s, &list->Head);
    TWindow* win = NewWindow(400, 200, 200, 100, 0, nullptr, nullptr);
    AddToWindow(win, &NewPushButton(CS_NORMAL, 10, 10, 40, 20, nullptr, nullptr, [](TControl*) { ++g_buttonClicks; })->Head);
    AddScreenControl(s, &win->Head);
    AddScreenZone(s, NewHotSpot(CS_INVISIBLE, 0, 300, 640, 180, [] { ++g_zoneVisits; }));
    DrawScreen(s);
    OpenWindow(win);

    Script("click 20 15\n"         // push button
           "wait 5\nclick 120 30\n" // polygon, inside its diamond
           "wait 5\nclick 101 11\n" // its box corner: outside the diamond
           "wait 5\nmove 165 12\npress\nwait 300\nrelease\n" // spin: 0, 256 -> 2 steps
           "wait 5\nclick 210 15\nwait 5\ntype X\nkey Enter\n"
           "wait 5\nclick 345 105\n" // lower arrow of the scroll bar
           "wait 5\nclick 15 65\n"   // check box
           "wait 5\nclick 65 65\n"   // radio member 1
           "wait 5\nclick 15 95\n"   // list member
           "wait 5\nclick 415 215\n" // button of the window
           "wait 5\nmove 620 20\nwait 5\nmove 300 400\nwait 5\n");
    RunLoop();
    EXPECT_EQ(g_buttonClicks, 3);
    EXPECT_EQ(g_polyClicks, 1);
    EXPECT_EQ(g_spinUps, 2);
    EXPECT_DOUBLE_EQ(value, 12.0);
    EXPECT_STREQ(g_entry, "nameX");
    EXPECT_EQ(bar->Position, 2);
    EXPECT_EQ(g_lines, 1);
    EXPECT_EQ(IsCheckBoxChecked(checks, box), 1);
    EXPECT_EQ(GetRadioIndex(radios), 1);
    EXPECT_EQ(r0->Head.State, CS_NORMAL);
    EXPECT_GE(g_zoneVisits, 2);
    CloseWindow(win);
    FreeWindow(win);
    s->Controls[--s->ControlCount] = nullptr; // the window is freed above
}

// ---- golden frames ---------------------------------------------------------------------

std::vector<uint8_t> ReadPngIndices(const std::string& path, int* w, int* h)
{
    std::vector<uint8_t> out;
    FILE* f = std::fopen(path.c_str(), "rb");
    if (!f) return out;
    png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_read_struct(&png, &info, nullptr);
        std::fclose(f);
        return {};
    }
    png_init_io(png, f);
    png_read_info(png, info);
    *w = static_cast<int>(png_get_image_width(png, info));
    *h = static_cast<int>(png_get_image_height(png, info));
    if (png_get_bit_depth(png, info) != 8 || png_get_color_type(png, info) != PNG_COLOR_TYPE_PALETTE) {
        png_destroy_read_struct(&png, &info, nullptr);
        std::fclose(f);
        return {};
    }
    out.resize(static_cast<size_t>(*w) * static_cast<size_t>(*h));
    for (int y = 0; y < *h; ++y) png_read_row(png, out.data() + static_cast<size_t>(y) * static_cast<size_t>(*w), nullptr);
    png_destroy_read_struct(&png, &info, nullptr);
    std::fclose(f);
    return out;
}

// Compares the shown frame with a stored one; VV_UPDATE_GOLDEN=1 rewrites it.
void ExpectGolden(const char* name)
{
    std::string golden = std::string(VV_TEST_DIR) + "/golden/" + name;
    std::string shot = std::string(::testing::TempDir()) + "/" + name;
    ASSERT_EQ(Headless_SaveScreenshot(shot.c_str()), 0);
    if (const char* up = std::getenv("VV_UPDATE_GOLDEN"); up && *up == '1') {
        std::ifstream in(shot, std::ios::binary);
        std::ofstream out(golden, std::ios::binary);
        out << in.rdbuf();
        return;
    }
    int w1 = 0, h1 = 0, w2 = 0, h2 = 0;
    auto want = ReadPngIndices(golden, &w1, &h1);
    auto got = ReadPngIndices(shot, &w2, &h2);
    ASSERT_FALSE(want.empty()) << "no golden frame " << golden;
    ASSERT_EQ(w1, w2);
    ASSERT_EQ(h1, h2);
    size_t diff = 0;
    for (size_t i = 0; i < want.size(); ++i) diff += want[i] != got[i];
    EXPECT_EQ(diff, 0u) << name << ": pixels differ (see " << shot << ")";
}

// A palette in which neighbouring indices look different, so that the
// stored frames can be looked at.
void TestPalette()
{
    uint8_t pal[768];
    for (int i = 0; i < 256; ++i) {
        pal[3 * i] = static_cast<uint8_t>(i * 73);
        pal[3 * i + 1] = static_cast<uint8_t>(i * 151);
        pal[3 * i + 2] = static_cast<uint8_t>(i * 37 + 40);
    }
    pal[0] = pal[1] = pal[2] = 0;
    pal[3 * 255] = pal[3 * 255 + 1] = pal[3 * 255 + 2] = 255;
    SetPalette8(pal);
}

TEST_F(Dialogs, GoldenMessageBox)
{
    TestPalette();
    std::memset(MW_ScreenPixels, 17, sizeof MW_ScreenPixels);
    TWindow* w = ShowMessageBox("The Security Council meets at dawn; the vote on the embargo is expected "
                                "before noon.  Your advisors are divided.",
                                -11.0f, 20, 2);
    ExpectGolden("msgbox.png");
    CloseWindow(w);
    FreeWindow(w);
}

TEST_F(Dialogs, GoldenYesNoDialog)
{
    BuildSharedDialogs();
    TestPalette();
    std::memset(MW_ScreenPixels, 17, sizeof MW_ScreenPixels);
    static bool shot;
    shot = false;
    // Take the frame from inside the modal loop, then answer.
    SetWindowMoveHandler(VORTEX_ConfirmWindow, [] {
        if (!shot) {
            shot = true;
            ExpectGolden("yesno.png");
        }
    });
    Script("wait 30\nmove 10 10\nwait 30\nclick 150 245");
    AskYesNo("Shall we recall the ambassador?");
    EXPECT_TRUE(shot);
}

} // namespace
