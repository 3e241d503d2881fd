/*
 * Holds the one trace hook that services report their calls to; it starts null, so nothing is
 * recorded until a test installs a hook.
 */
#include "shell/servicetrace.h"

void (*SERVICE_TraceHook)(const char* name) = nullptr;
