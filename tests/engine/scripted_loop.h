// A small main loop driven by a headless input script, dispatching events the
// way the game's loop does: shared by the toolkit's and the screens' fixtures.
#pragma once
#include <string>

#include <gtest/gtest.h>

#include "engine/VEXILGUI.h"
#include "platform/headless.h"

struct ScriptedLoop {
    // Loads an input script (docs/headless-script.md); its times count from now.
    static void Script(const std::string& text)
    {
        ASSERT_EQ(Headless_SetScript(text.c_str()), 0) << Headless_ScriptError();
    }

    // One pass of a main loop: take an event, hover-test on moves, press on presses.
    static bool Pass()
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
    static void RunLoop(int maxPolls = 200000)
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
};
