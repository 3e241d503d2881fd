// The status line at the top of the screen.
#pragma once

struct THotSpot;
struct TControl;

// Help for what lies under the pointer.
void ShowObjectHelp(THotSpot* zone, TControl* control);
