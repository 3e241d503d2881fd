// The system sector's simulation options, each toggled through its button
// routine. The game-over screen's drawing and the Presidential Profile's
// figures are tested with the rest of its menu in test_gameover.cpp.
#include "sim/sim_world_fixture.h"

#include <cstdio>
#include <filesystem>
#include <functional>
#include <memory>
#include <png.h>
#include <string>
#include <vector>

#include "engine/VEXILGUI.h"
#include "engine/sosui.h"
#include "game/ENTRANC1.h"
#include "game/SYSTEM1.h"
#include "sectors/sectorbar.h"
#include "game/gameover.h"
#include "shell/budget.h"
#include "sim/savedworld.h"
#include "sim/simservices.h"
#include "sim/simwork.h"
#include "platform/dos.h"
#include "platform/headless.h"
#include "shell/status.h"
#include "tests/loadable_figures.h"
#include "game/game_play.h"
#include "game/game_run.h"
#include "platform/mw_input.h"

namespace {

class Options : public SimShellTest {
protected:
    void SetUp() override
    {
        SimShellTest::SetUp();
        ASSERT_EQ(InitSound(SOS_DETECTED_DRIVER_ID, 0x220, 5, 5, 22050, 0, 102400, 10240), 0);
    }
    // The sector's screens are built once per process: a test that needs
    // them runs in a child, in a game folder of its own holding the
    // fixture's world.
    gamerun::TReport InChild(const std::function<void()>& body)
    {
        game_ = std::make_unique<gamerun::TGame>(gamerun::TGame::GameDir);
        return game_->Run([&] {
            WriteWorld();
            GUI_ScreenStack = NewScreenStack();
            BuildSystemSectorButtons();
            body();
            // A set-up step of the fixture's that failed (its output in the log).
            if (HasFailure()) std::_Exit(1);
        });
    }
    std::unique_ptr<gamerun::TGame> game_;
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

// Each option's button turns its own setting and no other, and its line
// then offers the other turn; a second press turns it back. Auto-Pilot
// turns Message Seconds between 5 (on) and 32767 (off), and any value other
// than 5 counts as off; the sample layer follows the sound switch.
TEST_F(Options, EachOptionFlipsItsSettingAndItsLine)
{
    struct Case {
        const char* name;
        void (*click)(TControl*);
        int index; // in the list: Elections, Clock, Disasters, Animations, Auto-Pilot, Sounds, Music
        bool (*on)();
        const char *line, *turned; // "Turn %s %-s (currently %-s)": before and after the press
    };
    static const Case cases[] = {
        {"Elections", ElectionsOption_CLICK, 0, [] { return GameState.ElectionsOn != 0; },
         "Turn Elections off    (currently ON)", "Turn Elections on    (currently OFF)"},
        {"Clock", ClockOption_CLICK, 1, [] { return GameState.ClockOn != 0; }, "Turn Clock off        (currently ON)",
         "Turn Clock on        (currently OFF)"},
        {"Disasters", DisastersOption_CLICK, 2, [] { return GameState.DisastersOn != 0; },
         "Turn Disasters off    (currently ON)", "Turn Disasters on    (currently OFF)"},
        {"Animations", AnimationsOption_CLICK, 3, [] { return GameState.AnimationsOn != 0; },
         "Turn Animations off   (currently ON)", "Turn Animations on   (currently OFF)"},
        {"Auto-Pilot", AutoPilotOption_CLICK, 4, [] { return GameState.MessageSeconds == 5; },
         "Turn Auto-Pilot on   (currently OFF)", "Turn Auto-Pilot off   (currently ON)"},
        {"Sounds", SoundsOption_CLICK, 5, [] { return GameState.SoundsOn != 0; },
         "Turn Sounds off       (currently ON)", "Turn Sounds on       (currently OFF)"},
        {"Music", MusicOption_CLICK, 6, [] { return GameState.MusicOn != 0; }, "Turn Music off        (currently ON)",
         "Turn Music on        (currently OFF)"},
    };
    const gamerun::TReport rep = InChild([] {
        GameState.ElectionsOn = GameState.ClockOn = GameState.DisastersOn = GameState.AnimationsOn = 1;
        GameState.SoundsOn = GameState.MusicOn = 1;
        DBASE_SoundOn = 1;
        GameState.MessageSeconds = 32767;
        BuildOptionTexts();
        gamerun::Row("start").Set("Auto-Pilot line", SYSTEM_OptionText[4]);
        for (const Case& c : cases) {
            const bool was = c.on();
            const TGameState before = GameState;
            c.click(nullptr);
            gamerun::Row row(c.name);
            row.Set("turned", c.on() != was).Set("line", SYSTEM_OptionText[c.index]);
            std::string moved;
            for (const Case& o : cases)
                if (&o != &c) {
                    TGameState now = GameState;
                    GameState = before;
                    const bool b = o.on();
                    GameState = now;
                    if (o.on() != b) moved += std::string(moved.empty() ? "" : " ") + o.name;
                }
            row.Set("others moved", moved.empty() ? "none" : moved);
            c.click(nullptr);
            row.Set("back", c.on() == was).Set("line back", SYSTEM_OptionText[c.index]);
        }
        AutoPilotOption_CLICK(nullptr);
        const int16_t on = GameState.MessageSeconds;
        AutoPilotOption_CLICK(nullptr);
        gamerun::Row("Auto-Pilot's values").Set("on", on).Set("off", GameState.MessageSeconds);
        SoundsOption_CLICK(nullptr);
        gamerun::Row("sounds off").Set("sounds", GameState.SoundsOn).Set("sample layer", DBASE_SoundOn);
        SoundsOption_CLICK(nullptr);
        gamerun::Row("sounds on").Set("sample layer", DBASE_SoundOn);
        GameState.MessageSeconds = 12;
        AutoPilotOption_CLICK(nullptr);
        gamerun::Row("Auto-Pilot from 12 seconds").Set("seconds", GameState.MessageSeconds);
    });
    EXPECT_ROW(rep, "start", {{"Auto-Pilot line", "Turn Auto-Pilot on   (currently OFF)"}});
    for (const Case& c : cases)
        EXPECT_ROW(rep, c.name, {{"turned", 1}, {"line", c.turned}, {"others moved", "none"}, {"back", 1},
                                 {"line back", c.line}});
    EXPECT_ROW(rep, "Auto-Pilot's values", "on=5|off=32767");
    EXPECT_ROW(rep, "sounds off", "sounds=0|sample layer=0");
    EXPECT_ROW(rep, "sounds on", "sample layer=1");
    EXPECT_ROW(rep, "Auto-Pilot from 12 seconds", "seconds=5");
}

// The pointer resting on an option's button shows its line on the status
// line; a click turns the option and the status line shows the line just
// rebuilt at once, without waiting for the pointer to move.
TEST_F(Options, TheStatusLineShowsAToggledOptionsNewLine)
{
    static const struct {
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
    const gamerun::TReport rep = InChild([] {
        SelectScreen(GUI_ScreenStack, STACK_SYSTEM);
        GameState.StatusHelpOn = 1;
        GameState.ElectionsOn = 1;
        GameState.MusicOn = 0;
        BuildOptionTexts();
        SimOptions_CLICK(nullptr);
        for (const auto& c : cases) {
            gamerun::Row row(c.what);
            Headless_MoveMouse(164, c.y + 14);
            TControl* control = nullptr;
            HitTestMouse(GUI_ScreenStack, nullptr, nullptr, &control, nullptr);
            ShowObjectHelp(nullptr, control);
            row.Set("status before", StatusText);
            c.click(control);
            row.Set("status after", StatusText);
        }
    });
    for (const auto& c : cases) EXPECT_ROW(rep, c.what, {{"status before", c.before}, {"status after", c.after}});
}

// Each option's line is drawn at x 190 beside its button, its bottom at
// y 150 + 40 x its place, in colour 4 while the option is on and 50 while
// it is off.
TEST_F(Options, EachLineIsDrawnInTheColourOfItsState)
{
    const gamerun::TReport rep = InChild([] {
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
        for (int place : {0, 1, 4, 6})
            gamerun::Row("place " + std::to_string(place))
                .Set("in 4", count(place, 4) > 0)
                .Set("in 50", count(place, 50) > 0);
    });
    EXPECT_ROW(rep, "place 0", "in 4=1|in 50=0");
    EXPECT_ROW(rep, "place 1", "in 4=0|in 50=1");
    EXPECT_ROW(rep, "place 4", "in 4=1|in 50=0");
    EXPECT_ROW(rep, "place 6", "in 4=0|in 50=1");
}

// Back from a page to the menu, the pointer rests on the menu button that
// led there: its centre, (150 + 29 / 2, y + 28 / 2) with y 140 for the load
// page, 180 for the save page and 260 for the options.
TEST_F(Options, BackFromAPageThePointerRestsOnItsMenuButton)
{
    static const struct {
        const char* page;
        int32_t code;
        const char* pointer;
    } cases[] = {{"load page", SCREEN_LOAD_WORLD, "164,154"},
                 {"save page", SCREEN_SAVE_WORLD, "164,194"},
                 {"options", SCREEN_SIM_OPTIONS, "164,274"}};
    const gamerun::TReport rep = InChild([] {
        SelectScreen(GUI_ScreenStack, STACK_SYSTEM);
        for (const auto& c : cases) {
            GameState.ScreenCode = c.code;
            Headless_MoveMouse(600, 20);
            SystemPage_BACK();
            gamerun::Row(c.page).Set("screen", GameState.ScreenCode).Set("pointer", gameplay::PointerText());
        }
    });
    for (const auto& c : cases) EXPECT_ROW(rep, c.page, {{"screen", int(SCREEN_SYSTEM_MENU)}, {"pointer", c.pointer}});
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
    enum { AUTOSAVE_WINDOW, SLOT_ACTION };
    static const struct {
        const char* what;
        int how;
        int32_t page;
        int lastLoadOK;       // the autosave window's outcome
        const char* slotText; // the slot's description on a slot page
        int64_t lessRoom;     // the disk's free bytes short of the world's size; -1: as it is
        int colour, other;
    } cases[] = {
        {"autosave loaded", AUTOSAVE_WINDOW, SCREEN_SYSTEM_MENU, 1, nullptr, -1, 26, 24},
        {"autosave not loaded", AUTOSAVE_WINDOW, SCREEN_SYSTEM_MENU, 0, nullptr, -1, 24, 26},
        {"load page, empty slot", SLOT_ACTION, SCREEN_LOAD_WORLD, 0, "< empty >", -1, 24, 26},
        {"save page, empty slot", SLOT_ACTION, SCREEN_SAVE_WORLD, 0, "< empty >", -1, 24, 255},
        // one byte short of the world's size: refused before anything is written
        {"save page, no room", SLOT_ACTION, SCREEN_SAVE_WORLD, 0, "Short of room", 1, 24, 255},
        // exactly the world's size is room enough
        {"save page, saved", SLOT_ACTION, SCREEN_SAVE_WORLD, 0, "First term", 0, 255, 24},
        {"load page, the slot just saved", SLOT_ACTION, SCREEN_LOAD_WORLD, 0, "First term", -1, 26, 24},
    };
    const gamerun::TReport rep = InChild([this] {
        StartClockAndInput();
        SelectScreen(GUI_ScreenStack, STACK_SYSTEM);
        const std::string shot = (std::filesystem::current_path() / "result.png").string();
        // A world whose figures are each within the range a load holds them to.
        MakeResident();
        SelectCountry(US_COUNTRY);
        SetLoadableFigures();
        // The size of a saved world counts the state files of slot 0 as well.
        for (const char* name : {"misc.0", "fallflag.0"}) WriteText(name, "state");
        if (HasFailure()) return;
        const int32_t need = SaveGameBytes();
        gamerun::Row("world").Set("bytes", need);
        for (const auto& c : cases) {
            std::filesystem::remove(shot);
            MW_BackColor(0);
            MW_EraseRect(0, 0, 640, 480);
            GameState.ScreenCode = c.page;
            Dos_SimulateDiskFree(Dos_CurrentDrive(), c.lessRoom < 0 ? -1 : need - c.lessRoom);
            gameplay::LoadScript("wait 1000\nshot " + shot + "\n");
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
            gamerun::Row row(c.what);
            row.Set("shot", px.size() == size_t(640 * 480));
            if (px.size() != size_t(640 * 480)) continue;
            const int h = c.how == AUTOSAVE_WINDOW ? 58 : 78;
            row.Set("in its colour", CountIndex(px, w, c.colour, 100, 200, 250, 200 + h) > 0)
                .Set("in the other", CountIndex(px, w, c.other, 100, 200, 250, 200 + h) > 0);
        }
        std::filesystem::remove(shot);
    });
    ASSERT_GT(rep.Number("world", "bytes"), 0);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_ROW(rep, c.what, "shot=1|in its colour=1|in the other=0");
    }
}

// A slot on the load page opens its window headed "Load World" in colour 26
// (at 14, 14 in the window at 100, 200, above the rule at y 24); the slot's
// description below it is in 20.
TEST_F(Options, TheLoadWindowsHeadingIsDrawnInItsColour)
{
    const gamerun::TReport rep = InChild([] {
        StartClockAndInput();
        SelectScreen(GUI_ScreenStack, STACK_SYSTEM);
        const std::string shot = (std::filesystem::current_path() / "heading.png").string();
        MW_BackColor(0);
        MW_EraseRect(0, 0, 640, 480);
        GameState.ScreenCode = SCREEN_LOAD_WORLD;
        // The shot, then Cancel (58 x 26 at 14, 94 in the window) closes it.
        gameplay::LoadScript("wait 500\nshot " + shot + "\nwait 100\nclick 143 307\n");
        SlotButton_CLICK(&SYSTEM_SlotButtons[1]->Head);
        int w = 0;
        const std::vector<uint8_t> px = ShotIndices(shot.c_str(), &w);
        gamerun::Row row("heading");
        row.Set("shot", px.size() == size_t(640 * 480));
        if (px.size() != size_t(640 * 480)) return;
        row.Set("in 26", CountIndex(px, w, 26, 110, 210, 390, 224) > 0)
            .Set("in 20", CountIndex(px, w, 20, 110, 210, 390, 224) > 0);
        std::filesystem::remove(shot);
    });
    EXPECT_ROW(rep, "heading", "shot=1|in 26=1|in 20=0");
}

// The slot page's nine buttons (29 x 28) stand at x 150, y 75 + 40 i on the
// system sector's load page and 50 rows lower, y 125 + 40 i, on the game-over
// load page; each label (colour 50, bottom-aligned) ends on y 85 + 40 i, or
// 135 + 40 i on the game-over page. The row "<page>, slot <i>": ink on the
// button's top row and none on the row above it; the label's ink in the 10
// rows up to its bottom and none in the 10 below.
TEST_F(Options, TheSlotRowsStandWhereTheirPagePutsThem)
{
    static const struct {
        const char* what;
        int32_t page, stack;
        int buttonTop, labelBottom;
    } cases[] = {
        {"system load page", SCREEN_LOAD_WORLD, STACK_SYSTEM, 75, 85},
        {"game-over load page", SCREEN_GAME_OVER_LOAD, STACK_GAME_OVER, 125, 135},
    };
    const gamerun::TReport rep = InChild([] {
        BuildSystemMenu();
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
            SelectScreen(GUI_ScreenStack, c.stack);
            MW_BackColor(0);
            MW_EraseRect(0, 0, 640, 480);
            GameState.ScreenCode = c.page;
            OpenSlotPage();
            for (int i = 0; i < SLOT_COUNT; ++i) {
                const int top = c.buttonTop + 40 * i, bottom = c.labelBottom + 40 * i;
                gamerun::Row(std::string(c.what) + ", slot " + std::to_string(i))
                    .Set("top row", inked(top, 150, 179) > 0)
                    .Set("above", inked(top - 1, 150, 179) > 0)
                    .Set("label", label(bottom - 9, bottom + 1) > 0)
                    .Set("below", label(bottom + 1, bottom + 11) > 0);
            }
            SetControlState(&SYSTEM_SlotList->Head, CS_HIDDEN);
        }
    });
    for (const auto& c : cases)
        for (int i = 0; i < SLOT_COUNT; ++i)
            EXPECT_ROW(rep, std::string(c.what) + ", slot " + std::to_string(i), "top row=1|above=0|label=1|below=0");
}
