// The sector screens' fixture with a world and a screen stack: the shell's small world with an empty event
// queue, under the headless platform with graphics, mouse, event queue and
// the sound layer's clock, a fresh screen stack with the hub's screen 0, no
// hooks installed, and the scripted main loop (tests/engine/scripted_loop.h).
#pragma once
#include <string>

#include "engine/window_sweep.h"
#include "engine/READFLC.h"
#include "engine/scripted_loop.h"
#include "engine/VEXILGUI.h"
#include "engine/sosui.h"
#include "engine/timers.h"
#include "platform/headless.h"
#include "sectors/VORTEX1.h"
#include "sectors/sectorbar.h"
#include "sectors/sectorport.h"
#include "shell/shell_fixture.h"
#include "sim/QSTUFF.h"
#include "sim/simport.h"

class SectorScreenTest : public ShellWorldTest, protected ScriptedLoop {
protected:
    void SetUp() override
    {
        ShellWorldTest::SetUp();
        ASSERT_EQ(MW_InitMouse(0x31), 0);
        MW_OpenEventQueue();
        MW_SetEventMask(MW_EVENT_ALL);
        ASSERT_EQ(InitSound(SOS_DETECTED_DRIVER_ID, 0x220, 5, 5, 22050, 0, 102400, 10240), 0);
        OpenSOSClock();
        for (TQueueRec& q : QSTUFF_Queue) q.timevalue = 0xFFFFFFFFu;
        QSTUFF_QueueCount = 0;
        SIM_Port = TSimPort{};
        SECTOR_Port = TSectorPort{};
        GUI_ScreenStack = NewScreenStack(); // its screen 0 stands for the hub's
        ASSERT_NE(GUI_ScreenStack, nullptr);
        GUI_HoverControl = nullptr;
        GUI_PressedControl = nullptr;
        GUI_HoverHook = nullptr;
        GUI_ClickHook = nullptr;
        GUI_CursorHideCount = 255;
        GUI_FlicStepping = 1;
        FLC_AllowSkip = 1;
        CurFlic = nullptr;
    }

    void TearDown() override
    {
        if (VirtualHostOpen && VORTEX_VirtualHostWindow) CloseWindow(VORTEX_VirtualHostWindow);
        ForgetSharedControls(GUI_ScreenStack);
        FreeStackWindows(GUI_ScreenStack);
        FreeScreenStack(GUI_ScreenStack);
        for (TScreen*& s : GUI_ScreenStack->Screens) {
            std::free(s);
            s = nullptr;
        }
        std::free(GUI_ScreenStack);
        GUI_ScreenStack = nullptr;
        ForgetVortexScreen(); // and the shared controls
        GUI_HoverControl = nullptr;
        VORTEX_Screen = MAP_SectorScreen = FACTBOOK_Screen = BUDGET_Screen = WARROOM_Screen = ADV_Screen = nullptr;
        SECTOR_Port = TSectorPort{};
        SIM_Port = TSimPort{};
        CloseSOSClock();
        ShutdownSound();
        MW_CloseEventQueue();
        MW_StopMouse();
        ShellWorldTest::TearDown();
    }

    TScreen* StackScreen(int i) { return GetStackScreen(GUI_ScreenStack, i); }
};
