// The sector screens' open and close routines; those not built yet do nothing.
#include "sectors/hubcalls.h"

#include "engine/VEXILGUI.h"


