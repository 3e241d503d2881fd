// Hot keys and the developer tools behind them.
#pragma once
#include <cstddef>

// The screen-capture dialog (F10 in any key wait, 'p' in a timed wait).
void ScreenCaptureDialog();

// Where a capture named by the player is written: always inside the
// "captures" directory, as a plain 8.3 name ending in ".pcx", whatever was
// typed (no drive, directory, "..", or other extension gets through). An
// empty or unusable name becomes "capture". Returns out.
char* CapturePathFor(const char* typed, char* out, size_t size);
