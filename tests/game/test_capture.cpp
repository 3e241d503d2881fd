// The screen-capture dialog as the game wires it into the toolkit's waits:
// 'p' in a timed wait and F10 in a key wait open it, and the wait goes on.
#include <string>

#include "engine/gui_fixture.h"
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

// The clock speed dialog on a map screen: the key sets the speed, and the
// background animation's delay is trunc(1000 / factor) with the factor 2.0
// for speed 1 and 6.0 for speed 2.
TEST_F(Capture, TheClockSpeedKeySetsTheMapAnimationsDelay)
{
    TWindow* saved = VORTEX_NoticeWindow;
    VORTEX_NoticeWindow = NewWindow(100, 100, 212, 38, 0, nullptr, nullptr);
    TFlic background{};
    TFlic* savedFlic = CurFlic;
    CurFlic = &background;
    GameState.ScreenCode = 201;
    struct Case {
        const char* key;
        int16_t speed;
        int32_t delay;
        int playing, clockOn;
    } cases[] = {{"2", 2, 166, 1, 1}, {"1", 1, 500, 1, 1}, {"0", 0, 0, 0, 0}};
    for (const Case& c : cases) {
        background.Header.Speed = 70;
        background.IsPlaying = 1 - c.playing;
        background.NextStepTime = 99;
        GameState.ClockIsRunning = 0;
        Script(std::string("wait 500\nkey x\nwait 50\nkey ") + c.key);
        ClockSpeedDialog();
        EXPECT_EQ(GameState.ClockSpeed, c.speed) << c.key;
        EXPECT_EQ(background.Header.Speed, c.delay) << c.key;
        EXPECT_EQ(background.IsPlaying, c.playing) << c.key;
        EXPECT_EQ(GameState.ClockOn, c.clockOn) << c.key;
        EXPECT_EQ(GameState.ClockIsRunning, c.playing) << c.key;
        if (c.playing) {
            EXPECT_EQ(background.NextStepTime, 0u) << c.key;
        }
    }
    CurFlic = savedFlic;
    FreeWindow(VORTEX_NoticeWindow);
    VORTEX_NoticeWindow = saved;
}

} // namespace
