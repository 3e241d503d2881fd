// The screen-capture dialog as the game wires it into the toolkit's waits:
// 'p' in a timed wait and F10 in a key wait open it, and the wait goes on.
#include <string>

#include "engine/gui_fixture.h"
#include "game/wiring.h"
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

} // namespace
