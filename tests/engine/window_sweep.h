// The fixtures' sweep of the windows left on a screen stack: the screens'
// own sweep stops at a window, so the windows go first.
#pragma once
#include "engine/VEXILGUI.h"

inline void FreeStackWindows(TScreenStack* stack)
{
    for (TScreen* s : stack->Screens)
        if (s)
            for (TControl*& c : s->Controls)
                if (c && (c->Kind == CTL_WINDOW || c->Kind == CTL_MODAL)) {
                    FreeWindow(reinterpret_cast<TWindow*>(c));
                    c = nullptr;
                }
}
