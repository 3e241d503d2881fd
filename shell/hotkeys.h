// Hot keys and the developer tools behind them.
#pragma once

// The screen-capture dialog (F10 in any key wait, 'p' in a timed wait).
void ScreenCaptureDialog();
