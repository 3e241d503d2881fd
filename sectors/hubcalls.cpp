// The sector screens' open and close routines.
#include "sectors/hubcalls.h"

#include "engine/VEXILGUI.h"


