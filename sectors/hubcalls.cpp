// The sector screens' open and close routines; those not built yet do nothing.
#include "sectors/hubcalls.h"

#include "engine/VEXILGUI.h"

void FactbookScreenOpen() {}
void FactbookScreen_CLOSE() {}
void WarRoomScreenOpen() {}
void WarRoomScreen_CLOSE() {}

