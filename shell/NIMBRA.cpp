#include "shell/NIMBRA.h"

// The main loop's hooks come with the main loop; until then a press makes no
// sound and hovering shows no help.
void ClickSoundHook() {}

void PointerHoverHook(int, int, THotSpot*, TControl*) {}
