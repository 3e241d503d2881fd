// The fixtures' sweep of an office made on their own screen stack: the
// stack's windows are freed, so every office control the game keeps a
// pointer to is forgotten with them. A later test that reaches the office's
// controls without making an office (the staff report's panel) then finds
// none instead of freed ones.
#pragma once
#include "advisors/ADVISOR1.h"
#include "engine/window_sweep.h"
#include "sectors/VORTEX1.h"
#include "shell/sectorscreens.h"

inline void SweepOfficeScreen()
{
    ForgetSharedControls(GUI_ScreenStack);
    FreeStackWindows(GUI_ScreenStack);
    ForgetVortexScreen();
    ADV_Screen = nullptr;
    ADV_ScreenIndex = -1;
    ADV_PictureButton = nullptr;
    ADV_MenuWindow = nullptr;
    for (TPushButton*& b : ADV_MenuButtons) b = nullptr;
    ADV_StaffReportButton = nullptr;
    ADV_StaffReportWindow = nullptr;
    ADV_StaffReportScroll = nullptr;
    ADV_HotSpotWindow = nullptr;
    ADV_HotSpotCancel = ADV_HotSpotDoIt = ADV_HotSpotAdvice = nullptr;
    ADV_ActionChoice = nullptr;
    ADV_IntrusionHotSpot = nullptr;
}
