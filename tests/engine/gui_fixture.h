// A headless screen for the toolkit's tests: graphics, mouse and event
// queue, the sound layer's clock, a fresh screen stack, and a small main
// loop that dispatches events the way the game's loop does.
#pragma once
#include <cstring>
#include <string>

#include <gtest/gtest.h>

#include "engine/READFLC.h"
#include "engine/VEXILGUI.h"
#include "engine/sosui.h"
#include "engine/timers.h"
#include "platform/headless.h"
#include "platform/mw.h"
#include "platform/plat.h"
#include "engine/gameconfig.h"

class GuiTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        Plat_Shutdown();
        Plat_SelectBackend(PLAT_BACKEND_HEADLESS);
        ASSERT_EQ(Plat_Init(), 0);
        ASSERT_EQ(MW_InitGraphics(0), 0);
        ASSERT_EQ(MW_InitMouse(0x31), 0);
        MW_OpenEventQueue();
        MW_SetEventMask(MW_EVENT_ALL);
        ASSERT_EQ(InitSound(SOS_DETECTED_DRIVER_ID, 0x220, 5, 5, 22050, 0, 102400, 10240), 0);
        OpenSOSClock();
        GameConfig = TGameConfig{};
        GUI_ScreenStack = NewScreenStack();
        ASSERT_NE(GUI_ScreenStack, nullptr);
        GUI_HoverControl = nullptr;
        GUI_PressedControl = nullptr;
        GUI_ClickResult = nullptr;
        GUI_Event = TMwEvent{};
        GUI_HoverHook = nullptr;
        GUI_ClickHook = nullptr;
        GUI_CaptureHook = nullptr;
        GUI_BackgroundFlicRuns = nullptr;
        GUI_CursorShape = 0;
        GUI_CursorShapesOn = 1;
        GUI_SoftCursor = 0;
        GUI_CursorBusyShown = 0;
        GUI_CursorHideCount = 255;
        GUI_FlicStepping = 1;
        GUI_DebugTrace = 0;
        FLC_AllowSkip = 1;
        CurFlic = nullptr;
        std::memset(MW_ScreenPixels, 0, sizeof MW_ScreenPixels);
    }

    void TearDown() override
    {
        FreeScreenStack(GUI_ScreenStack);
        for (auto*& s : GUI_ScreenStack->Screens) {
            std::free(s);
            s = nullptr;
        }
        std::free(GUI_ScreenStack);
        GUI_ScreenStack = nullptr;
        GUI_HoverControl = nullptr;
        CloseSOSClock();
        ShutdownSound();
        MW_CloseEventQueue();
        MW_StopMouse();
        MW_StopGraphics();
        Plat_Shutdown();
    }

    TScreen* Screen() { return GUI_ScreenStack->Screens[GUI_ScreenStack->Current]; }

    // Loads an input script (see docs/headless-script.md); its times count from now.
    void Script(const std::string& text) { ASSERT_EQ(Headless_SetScript(text.c_str()), 0) << Headless_ScriptError(); }

    // One pass of a main loop: take an event, hover-test on moves, press on presses.
    bool Pass()
    {
        TMwEvent ev;
        if (!GetEvent(0, &ev)) return false;
        GUI_Event = ev;
        if (ev.Type & MW_EVENT_MOUSE_MOVED) {
            FindZoneAt(GUI_ScreenStack, ev.X, ev.Y);
            HighlightControl(FindControlAt(GUI_ScreenStack, ev.X, ev.Y));
        }
        if (ev.Type & MW_EVENT_BUTTON_DOWN) PressControlAt(GUI_ScreenStack, ev.X, ev.Y);
        return true;
    }

    // Runs the loop until the script has run and the queue is empty.
    void RunLoop(int maxPolls = 200000)
    {
        // The last command's input lands during an empty poll: settle only
        // after a further empty one.
        int idle = 0;
        for (int i = 0; i < maxPolls; ++i) {
            bool got = Pass();
            idle = (!got && Headless_ScriptFinished()) ? idle + 1 : 0;
            if (idle >= 3) return;
        }
        FAIL() << "the loop did not settle";
    }

    static uint8_t Pixel(int x, int y) { return MW_ScreenPixels[y * MW_SCREEN_W + x]; }
};
