// The main module: the main loop and the hooks it installs in the toolkit.
#pragma once

struct THotSpot;
struct TControl;

// The toolkit's click hook: the click sound on every press.
void ClickSoundHook();
// The toolkit's hover hook: cursor shapes and status-line help under the pointer.
void PointerHoverHook(int x, int y, THotSpot* zone, TControl* control);
