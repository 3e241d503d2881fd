// The system sector's simulation options, each toggled through its button
// routine, and the Presidential Profile's figures for a known world.
#include "sim/sim_world_fixture.h"

#include <cstring>
#include <string>
#include <sys/wait.h>
#include <unistd.h>

#include "engine/VEXILGUI.h"
#include "engine/sosui.h"
#include "engine/READFLC.h"
#include "game/ENTRANC1.h"
#include "game/SYSTEM1.h"
#include "game/gameover.h"
#include "sim/savedworld.h"
#include "platform/headless.h"
#include "shell/status.h"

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
    w.WorldQualityOfLife = 0.456;
    w.WorldPeaceLevel = 4.7f;
    EncodeWorldRecord(&w, WORLD_Record);
    ASSERT_NE(CUR_USSummary, nullptr);
    CUR_USSummary->LER = 0.613;
    GameState.Popularity = 62.4f;
    GameState.GameSeconds = 3 * 31449600 + 1;
    PresidencyStart = TPresidencyStart{4.5f, 1.2f, 50.0f, 0.55f, 0.401, 0.5, 2.9f};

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
        {"World Quality of Life", 138, "50%", "46%"},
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
