#include "shell/hotkeys.h"

// Comes with the hot keys; until then the capture keys do nothing.
void ScreenCaptureDialog() {}
