// The system sector's simulation options, each toggled through its button
// routine, and the Presidential Profile's figures for a known world.
#include "sim/sim_world_fixture.h"

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <png.h>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>
#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/lsan_interface.h>
#endif

#include "engine/VEXILGUI.h"
#include "engine/sosui.h"
#include "engine/READFLC.h"
#include "game/ENTRANC1.h"
#include "game/SYSTEM1.h"
#include "sectors/sectorbar.h"
#include "shell/vrellstate.h"
#include "game/gameover.h"
#include "shell/budget.h"
#include "sim/savedworld.h"
#include "sim/simservices.h"
#include "sim/simwork.h"
#include "platform/dos.h"
#include "platform/fatal.h"
#include "platform/headless.h"
#include "shell/status.h"
#include "tests/loadable_figures.h"
#include "game/world_run.h"
#include "platform/mw_input.h"
#include "shell/playerhistory.h"

namespace {

class Options : public SimShellTest {
protected:
    void SetUp() override
    {
        SimShellTest::SetUp();
        ASSERT_EQ(InitSound(SOS_DETECTED_DRIVER_ID, 0x220, 5, 5, 22050, 0, 102400, 10240), 0);
    }
    // The sector's screens are built once per process: a test that needs
    // them runs in a child, whose failures are printed there and end it
    // with status 1.
    template <class F> void InChild(F body)
    {
        std::fflush(stdout);
        pid_t pid = ::fork();
        if (pid == 0) {
            GUI_ScreenStack = NewScreenStack();
            BuildSystemSectorButtons();
            body();
            std::fflush(stdout);
            std::_Exit(HasFailure() ? 1 : 0);
        }
        int st = 0;
        ::waitpid(pid, &st, 0);
        EXPECT_TRUE(WIFEXITED(st) && WEXITSTATUS(st) == 0) << "failed in the child (above)";
    }
    void Toggles();
    void TearDown() override
    {
        ShutdownSound();
        SimShellTest::TearDown();
    }
};

// The slot windows stand on the sound clock (without it their waits never
// end) and close on the scripted input, which needs the event queue open.
void StartClockAndInput()
{
    OpenSOSClock();
    MW_OpenEventQueue();
}

// The colour indices of an 8-bit indexed PNG as the headless shot writes it;
// empty when it cannot be read.
std::vector<uint8_t> ShotIndices(const char* path, int* w)
{
    std::vector<uint8_t> out;
    FILE* f = std::fopen(path, "rb");
    if (!f) return out;
    png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    if (png && info && !setjmp(png_jmpbuf(png))) {
        png_init_io(png, f);
        png_read_png(png, info, PNG_TRANSFORM_IDENTITY, nullptr);
        if (png_get_bit_depth(png, info) == 8 && png_get_color_type(png, info) == PNG_COLOR_TYPE_PALETTE) {
            *w = int(png_get_image_width(png, info));
            const int h = int(png_get_image_height(png, info));
            png_bytepp rows = png_get_rows(png, info);
            for (int y = 0; y < h; ++y) out.insert(out.end(), rows[y], rows[y] + *w);
        }
    }
    png_destroy_read_struct(&png, &info, nullptr);
    std::fclose(f);
    return out;
}

// Pixels of colour index c in the rectangle (x0, y0)..(x1, y1), edges left out.
int CountIndex(const std::vector<uint8_t>& px, int w, int c, int x0, int y0, int x1, int y1)
{
    int n = 0;
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x) n += px[size_t(y * w + x)] == c;
    return n;
}

} // namespace

TEST_F(Options, EachOptionFlipsItsSettingAndItsLine)
{
    InChild([this] { Toggles(); });
}

void Options::Toggles()
{
    struct Case {
        const char* name;
        void (*click)(TControl*);
        int index; // in the list: Elections, Clock, Disasters, Animations, Auto-Pilot, Sounds, Music
        bool (*on)();
    };
    const Case cases[] = {
        {"Elections", ElectionsOption_CLICK, 0, [] { return GameState.ElectionsOn != 0; }},
        {"Clock", ClockOption_CLICK, 1, [] { return GameState.ClockOn != 0; }},
        {"Disasters", DisastersOption_CLICK, 2, [] { return GameState.DisastersOn != 0; }},
        {"Animations", AnimationsOption_CLICK, 3, [] { return GameState.AnimationsOn != 0; }},
        {"Auto-Pilot", AutoPilotOption_CLICK, 4, [] { return GameState.MessageSeconds == 5; }},
        {"Sounds", SoundsOption_CLICK, 5, [] { return GameState.SoundsOn != 0; }},
        {"Music", MusicOption_CLICK, 6, [] { return GameState.MusicOn != 0; }},
    };
    GameState.ElectionsOn = GameState.ClockOn = GameState.DisastersOn = GameState.AnimationsOn = 1;
    GameState.SoundsOn = GameState.MusicOn = 1;
    DBASE_SoundOn = 1;
    GameState.MessageSeconds = 32767;
    BuildOptionTexts();
    EXPECT_STREQ(SYSTEM_OptionText[4], "Turn Auto-Pilot on   (currently OFF)");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const bool was = c.on();
        const TGameState before = GameState;
        c.click(nullptr);
        EXPECT_NE(c.on(), was);
        const std::string text = SYSTEM_OptionText[c.index];
        EXPECT_EQ(text.rfind(std::string("Turn ") + c.name + (was ? " on" : " off"), 0), 0u) << text;
        EXPECT_NE(text.find(was ? "(currently OFF)" : "(currently ON)"), std::string::npos) << text;
        // No other option moved.
        for (const Case& o : cases)
            if (&o != &c) {
                TGameState now = GameState;
                GameState = before;
                bool b = o.on();
                GameState = now;
                EXPECT_EQ(o.on(), b) << o.name;
            }
        c.click(nullptr);
        EXPECT_EQ(c.on(), was);
        EXPECT_NE(std::string(SYSTEM_OptionText[c.index]).find(was ? "(currently ON)" : "(currently OFF)"),
                  std::string::npos);
    }
    // Auto-Pilot's two values; the sample layer follows the sound switch.
    AutoPilotOption_CLICK(nullptr);
    EXPECT_EQ(GameState.MessageSeconds, 5);
    AutoPilotOption_CLICK(nullptr);
    EXPECT_EQ(GameState.MessageSeconds, 32767);
    SoundsOption_CLICK(nullptr);
    EXPECT_EQ(GameState.SoundsOn, 0);
    EXPECT_EQ(DBASE_SoundOn, 0);
    SoundsOption_CLICK(nullptr);
    EXPECT_EQ(DBASE_SoundOn, 1);
    // Any Message Seconds other than 5 counts as Auto-Pilot off: on sets 5.
    GameState.MessageSeconds = 12;
    AutoPilotOption_CLICK(nullptr);
    EXPECT_EQ(GameState.MessageSeconds, 5);
}

// The pointer resting on an option's button shows its line on the status
// line; a click turns the option and the status line shows the line just
// rebuilt at once, without waiting for the pointer to move.
TEST_F(Options, TheStatusLineShowsAToggledOptionsNewLine)
{
    InChild([] {
        SelectScreen(GUI_ScreenStack, STACK_SYSTEM);
        GameState.StatusHelpOn = 1;
        GameState.ElectionsOn = 1;
        GameState.MusicOn = 0;
        BuildOptionTexts();
        SimOptions_CLICK(nullptr);
        const struct {
            const char* what;
            void (*click)(TControl*);
            int y;               // the button's top: 140 + 40 x its place in the list
            const char* before;  // "Turn %s %-s (currently %-s)": on -> off/ON, off -> on/OFF
            const char* after;
        } cases[] = {
            {"Elections on, turned off", ElectionsOption_CLICK, 140, "Turn Elections off    (currently ON)",
             "Turn Elections on    (currently OFF)"},
            {"Music off, turned on", MusicOption_CLICK, 380, "Turn Music on        (currently OFF)",
             "Turn Music off        (currently ON)"},
        };
        for (const auto& c : cases) {
            SCOPED_TRACE(c.what);
            Headless_MoveMouse(164, c.y + 14);
            TControl* control = nullptr;
            HitTestMouse(GUI_ScreenStack, nullptr, nullptr, &control, nullptr);
            ShowObjectHelp(nullptr, control);
            EXPECT_STREQ(StatusText, c.before);
            c.click(control);
            EXPECT_STREQ(StatusText, c.after);
        }
    });
}

TEST_F(Options, ProfileFiguresOfAKnownWorld)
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

using OptionsDeathTest = Options;

// The profile reads the U.S. records through the store; when the numbers
// cannot be read (here the store reads from the files and the numbers' file
// is gone, the country's still there) the program stops with the marker
// "NIMBRA:MAIN(0)".
TEST_F(OptionsDeathTest, AProfileWhoseUSNumbersCannotBeReadStops)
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

// Each option's line is drawn at x 190 beside its button, its bottom at
// y 150 + 40 x its place, in colour 4 while the option is on and 50 while
// it is off.
TEST_F(Options, EachLineIsDrawnInTheColourOfItsState)
{
    InChild([] {
        SelectScreen(GUI_ScreenStack, STACK_SYSTEM);
        GameState.ElectionsOn = 1;           // place 0: on
        GameState.ClockOn = 0;               // place 1: off
        GameState.MessageSeconds = 5;        // place 4, Auto-Pilot: on
        GameState.MusicOn = 0;               // place 6: off
        BuildOptionTexts();
        MW_BackColor(0);
        MW_EraseRect(0, 0, 640, 480);
        SimOptions_CLICK(nullptr);
        auto count = [](int place, int colour) {
            int n = 0;
            const int bottom = 150 + 40 * place;
            for (int y = bottom - 30; y <= bottom; ++y)
                for (int x = 190; x < 640; ++x) n += MW_GetPixel(x, y) == colour;
            return n;
        };
        for (int place : {0, 1, 4, 6}) {
            SCOPED_TRACE(place);
            const bool on = place == 0 || place == 4;
            EXPECT_GT(count(place, on ? 4 : 50), 0);
            EXPECT_EQ(count(place, on ? 50 : 4), 0);
        }
    });
}

// Back from a page to the menu, the pointer rests on the menu button that
// led there: its centre, (150 + 29 / 2, y + 28 / 2) with y 140 for the load
// page, 180 for the save page and 260 for the options.
TEST_F(Options, BackFromAPageThePointerRestsOnItsMenuButton)
{
    InChild([] {
        SelectScreen(GUI_ScreenStack, STACK_SYSTEM);
        const struct {
            int32_t page;
            int y;
        } cases[] = {{SCREEN_LOAD_WORLD, 154}, {SCREEN_SAVE_WORLD, 194}, {SCREEN_SIM_OPTIONS, 274}};
        for (const auto& c : cases) {
            SCOPED_TRACE(c.page);
            GameState.ScreenCode = c.page;
            Headless_MoveMouse(600, 20);
            SystemPage_BACK();
            EXPECT_EQ(GameState.ScreenCode, SCREEN_SYSTEM_MENU);
            int x = -1, y = -1;
            MW_ReadMouse(&x, &y, nullptr);
            EXPECT_EQ(x, 164);
            EXPECT_EQ(y, c.y);
        }
    });
}

// The slot windows' texts in their colours, seen in a shot taken a second
// into the three seconds they stand. The autosave's window (150 x 58 at
// 100, 200) reads "LOAD SUCCESSFUL" in colour 26 or "LOAD FAILED" in 24. The
// result window after a slot page's action (150 x 78 at 100, 200) reads
// "SAVE SUCCESSFUL" in 255 and "SAVE FAILED" in 24, "LOAD SUCCESSFUL" in 26
// and "LOAD FAILED" in 24; a save fails when the description is "< empty >"
// or when the disk has fewer free bytes than the saved world takes.
TEST_F(Options, TheSlotWindowsResultsAreDrawnInTheirColours)
{
    InChild([this] {
        StartClockAndInput();
        SelectScreen(GUI_ScreenStack, STACK_SYSTEM);
        const std::string shot = (std::filesystem::current_path() / "result.png").string();
        // A world whose figures are each within the range a load holds them to.
        MakeResident();
        SelectCountry(US_COUNTRY);
        SetLoadableFigures();
        // The size of a saved world counts the state files of slot 0 as well.
        for (const char* name : {"misc.0", "fallflag.0"}) {
            FILE* f = std::fopen(name, "wb");
            ASSERT_NE(f, nullptr);
            std::fputs("state", f);
            std::fclose(f);
        }
        const int32_t need = SaveGameBytes();
        ASSERT_GT(need, 0);
        enum { AUTOSAVE_WINDOW, SLOT_ACTION };
        const struct {
            const char* what;
            int how;
            int32_t page;
            int lastLoadOK;       // the autosave window's outcome
            const char* slotText; // the slot's description on a slot page
            int64_t freeBytes;    // the disk's free bytes; -1: as it is
            int colour, other;
        } cases[] = {
            {"autosave loaded", AUTOSAVE_WINDOW, SCREEN_SYSTEM_MENU, 1, nullptr, -1, 26, 24},
            {"autosave not loaded", AUTOSAVE_WINDOW, SCREEN_SYSTEM_MENU, 0, nullptr, -1, 24, 26},
            {"load page, empty slot", SLOT_ACTION, SCREEN_LOAD_WORLD, 0, "< empty >", -1, 24, 26},
            {"save page, empty slot", SLOT_ACTION, SCREEN_SAVE_WORLD, 0, "< empty >", -1, 24, 255},
            // one byte short of the world's size: refused before anything is written
            {"save page, no room", SLOT_ACTION, SCREEN_SAVE_WORLD, 0, "Short of room", need - 1, 24, 255},
            // exactly the world's size is room enough
            {"save page, saved", SLOT_ACTION, SCREEN_SAVE_WORLD, 0, "First term", need, 255, 24},
            {"load page, the slot just saved", SLOT_ACTION, SCREEN_LOAD_WORLD, 0, "First term", -1, 26, 24},
        };
        for (const auto& c : cases) {
            SCOPED_TRACE(c.what);
            std::filesystem::remove(shot);
            MW_BackColor(0);
            MW_EraseRect(0, 0, 640, 480);
            GameState.ScreenCode = c.page;
            Dos_SimulateDiskFree(Dos_CurrentDrive(), c.freeBytes);
            ASSERT_EQ(Headless_SetScript(("wait 1000\nshot " + shot + "\n").c_str()), 0);
            if (c.how == AUTOSAVE_WINDOW) {
                SYSTEM_LastLoadOK = uint8_t(c.lastLoadOK);
                ResizeControl(&SYSTEM_SlotWindow->Head, 150, 58);
                OpenWindow(SYSTEM_SlotWindow);
            } else {
                SelectedGame = 2;
                std::snprintf(SYSTEM_SlotText, sizeof SYSTEM_SlotText, "%s", c.slotText);
                SlotAction_CLICK(nullptr);
            }
            Dos_SimulateDiskFree(Dos_CurrentDrive(), -1);
            int w = 0;
            const std::vector<uint8_t> px = ShotIndices(shot.c_str(), &w);
            ASSERT_EQ(px.size(), size_t(640 * 480));
            const int h = c.how == AUTOSAVE_WINDOW ? 58 : 78;
            EXPECT_GT(CountIndex(px, w, c.colour, 100, 200, 250, 200 + h), 0);
            EXPECT_EQ(CountIndex(px, w, c.other, 100, 200, 250, 200 + h), 0);
        }
        std::filesystem::remove(shot);
    });
}

// A slot on the load page opens its window headed "Load World" in colour 26
// (at 14, 14 in the window at 100, 200, above the rule at y 24); the slot's
// description below it is in 20.
TEST_F(Options, TheLoadWindowsHeadingIsDrawnInItsColour)
{
    InChild([] {
        StartClockAndInput();
        SelectScreen(GUI_ScreenStack, STACK_SYSTEM);
        const std::string shot = (std::filesystem::current_path() / "heading.png").string();
        MW_BackColor(0);
        MW_EraseRect(0, 0, 640, 480);
        GameState.ScreenCode = SCREEN_LOAD_WORLD;
        // The shot, then Cancel (58 x 26 at 14, 94 in the window) closes it.
        ASSERT_EQ(Headless_SetScript(("wait 500\nshot " + shot + "\nwait 100\nclick 143 307\n").c_str()), 0);
        SlotButton_CLICK(&SYSTEM_SlotButtons[1]->Head);
        int w = 0;
        const std::vector<uint8_t> px = ShotIndices(shot.c_str(), &w);
        ASSERT_EQ(px.size(), size_t(640 * 480));
        EXPECT_GT(CountIndex(px, w, 26, 110, 210, 390, 224), 0);
        EXPECT_EQ(CountIndex(px, w, 20, 110, 210, 390, 224), 0);
        std::filesystem::remove(shot);
    });
}

// The slot page's nine buttons (29 x 28) stand at x 150, y 75 + 40 i on the
// system sector's load page and 50 rows lower, y 125 + 40 i, on the game-over
// load page; each label (colour 50, bottom-aligned) ends on y 85 + 40 i, or
// 135 + 40 i on the game-over page.
TEST_F(Options, TheSlotRowsStandWhereTheirPagePutsThem)
{
    InChild([] {
        BuildSystemMenu();
        const struct {
            const char* what;
            int32_t page, stack;
            int buttonTop, labelBottom;
        } cases[] = {
            {"system load page", SCREEN_LOAD_WORLD, STACK_SYSTEM, 75, 85},
            {"game-over load page", SCREEN_GAME_OVER_LOAD, STACK_GAME_OVER, 125, 135},
        };
        // Pixels not of the background (0) along row y, x in [x0, x1).
        auto inked = [](int y, int x0, int x1) {
            int n = 0;
            for (int x = x0; x < x1; ++x) n += MW_GetPixel(x, y) != 0;
            return n;
        };
        auto label = [](int y0, int y1) {
            int n = 0;
            for (int y = y0; y < y1; ++y)
                for (int x = 190; x < 630; ++x) n += MW_GetPixel(x, y) == 50;
            return n;
        };
        for (const auto& c : cases) {
            SCOPED_TRACE(c.what);
            SelectScreen(GUI_ScreenStack, c.stack);
            MW_BackColor(0);
            MW_EraseRect(0, 0, 640, 480);
            GameState.ScreenCode = c.page;
            OpenSlotPage();
            for (int i = 0; i < SLOT_COUNT; ++i) {
                SCOPED_TRACE(i);
                const int top = c.buttonTop + 40 * i, bottom = c.labelBottom + 40 * i;
                // the button's frame begins on its row: the row above is blank
                EXPECT_GT(inked(top, 150, 179), 0);
                EXPECT_EQ(inked(top - 1, 150, 179), 0);
                // the label's ink ends on its row: some within the 10 rows
                // up to it, none in the 10 rows below
                EXPECT_GT(label(bottom - 9, bottom + 1), 0);
                EXPECT_EQ(label(bottom + 1, bottom + 11), 0);
            }
            SetControlState(&SYSTEM_SlotList->Head, CS_HIDDEN);
        }
    });
}

namespace {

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

std::string Mouse()
{
    int x = 0, y = 0, b = 0;
    MW_ReadMouse(&x, &y, &b);
    return std::to_string(x) + "," + std::to_string(y);
}

// The game-over screen of a President killed by a nuclear strike, on the
// real start-up: which text rows carry ink, and where the pointer goes.
[[noreturn]] void GameOverChild(const std::filesystem::path& dir, const std::filesystem::path& result)
{
    worldrun::StartGame(dir);
    std::ofstream r(result);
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
        r << "text " << reason << " " << (RowInk(50, 34, 44) > 0) << " " << (RowInk(50, 44, 54) > 0) << " "
          << (RowInk(50, 54, 64) > 0) << " " << FirstInkedRow(50, 44, 80) - FirstInkedRow(50, 30, 44) << "\n";
        if (reason == 174) {
            // The hover as the pointer comes onto "Summary": between the
            // panel (to y 108) and the first button (y 200) the screen stays
            // black.
            HighlightControl(&GAMEOVER_Buttons[0]->Head);
            int lit = 0;
            for (int y = 108; y < 200; ++y)
                for (int x = 0; x < 640; ++x) lit += MW_GetPixel(x, y) != 0;
            r << "between " << lit << "\n";
            const TMwPaletteEntry& c = MW_Palette[50];
            r << "text lit " << (c.red + c.green + c.blue > 0) << "\n";
        }
    }
    // The alarm bar's and the call buttons' flags cleared: neither is
    // drawn on the menu nor after it.
    r << "flags " << int(VRELL_AlarmShown) << " " << int(ADV_CallButtonsShown) << "\n";
    // The exit icon started with the flic palette writes off and kept; both
    // as every other flic expects them again afterwards.
    r << "flic palette " << int(FLC_WritePalette) << " " << int(FLC_KeepPalette) << "\n";
    r << "shown " << Mouse() << "\n";
    LoadNewWorld_CLICK(nullptr);
    ShowGameOverMenuAgain(nullptr);
    r << "again " << Mouse() << "\n";
    GameState.ScreenCode = SCREEN_GAME_OVER_LOAD;
    ReturnToGameOverMenu();
    r << "back " << Mouse() << "\n";
    // The five labels again, bottom-aligned at x 159 and y 208, 288, 328,
    // 368, 408, now in colour 20; none between the first two, and none of
    // the old colour 50 left right of the buttons.
    r << "labels";
    for (int y : {208, 288, 328, 368, 408}) r << " " << (RowInk(20, y - 8, y) > 0);
    r << " " << (RowInk(20, 210, 278) > 0) << " " << (RowInk(50, 200, 410, 155) > 0) << "\n";
    // Every line the end texts were wrapped into was given back.
    r << "leaked " << LeakFound() << "\n";
    r.close();
    std::_Exit(0);
}

} // namespace

// Hand-worked from the screen's layout: buttons of 29 x 28 at x 125 and y
// 200, 280, 320, 360, 400, whose centres are at x 139 and y + 14.
TEST(GameOverScreen, TheEndTextTheLabelsAndThePointerStandWhereTheyShould)
{
    if (!worldrun::HasGameDir(VV_GAMEDIR)) GTEST_SKIP() << "no game directory built at " << VV_GAMEDIR;
    int status = -1;
    const std::vector<std::string> lines = worldrun::LinesOfChild(VV_GAMEDIR, "gameover", GameOverChild, &status);
    ASSERT_EQ(status, 0);
    EXPECT_EQ(lines, (std::vector<std::string>{
                         "text 174 1 0 1 20",
                         "between 0",
                         "text lit 1",
                         "text 999 1 0 1 20",
                         "text 500 1 0 1 20",
                         "flags 0 0",
                         "flic palette 1 0",
                         "shown 139,214",   // "Summary of Your Presidential Profile"
                         "again 139,334",   // "Load New World"
                         "back 139,374",    // "Load a Saved World"
                         "labels 1 1 1 1 1 0 0",
                         "leaked 0",
                     }));
}
