// A headless screen for the toolkit's tests: graphics, mouse and event
// queue, the sound layer's clock, a fresh screen stack, and the scripted main
// loop (scripted_loop.h).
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
#include "scripted_loop.h"

// Each test gets a headless platform with graphics, mouse, event queue and sound clock running,
// and the toolkit's shared globals reset, so no state carries over from an earlier test.
class GuiTest : public ::testing::Test, protected ScriptedLoop {
protected:
    void SetUp() override
    {
        // Shuts down any platform still up from before, so the headless backend is chosen and
        // initialised from scratch.
        Plat_Shutdown();
        Plat_SelectBackend(PLAT_BACKEND_HEADLESS);
        ASSERT_EQ(Plat_Init(), 0);
        ASSERT_EQ(MW_InitGraphics(0), 0);
        ASSERT_EQ(MW_InitMouse(0x31), 0);
        MW_OpenEventQueue();
        MW_SetEventMask(MW_EVENT_ALL);
        ASSERT_EQ(InitSound(SOS_DETECTED_DRIVER_ID, 0x220, 5, 5, 22050, 0, 102400, 10240), 0);
        // The clock is opened only after InitSound has succeeded; TearDown closes it before
        // ShutdownSound.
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
        // A black screen, so Pixel reads only what the test itself drew.
        std::memset(MW_ScreenPixels, 0, sizeof MW_ScreenPixels);
    }

    void TearDown() override
    {
        FreeScreenStack(GUI_ScreenStack);
        // After FreeScreenStack, each screen slot is freed and nulled, then the stack itself.
        for (auto*& s : GUI_ScreenStack->Screens) {
            std::free(s);
            s = nullptr;
        }
        std::free(GUI_ScreenStack);
        GUI_ScreenStack = nullptr;
        GUI_HoverControl = nullptr;
        // Shuts down in the reverse order of SetUp.
        CloseSOSClock();
        ShutdownSound();
        MW_CloseEventQueue();
        MW_StopMouse();
        MW_StopGraphics();
        Plat_Shutdown();
    }

    // Valid only between SetUp and TearDown, while the stack exists.
    TScreen* Screen() { return GUI_ScreenStack->Screens[GUI_ScreenStack->Current]; }

    // Row-major by MW_SCREEN_W; x and y must lie on the screen.
    static uint8_t Pixel(int x, int y) { return MW_ScreenPixels[y * MW_SCREEN_W + x]; }
};
