#include "shell/status.h"

// Comes with the status line; until then no help is shown.
void ShowObjectHelp(THotSpot*, TControl*) {}
