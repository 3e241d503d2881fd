// The services of the later subsystems that are not built yet report each
// call here, so that a test can see which ran and in which order. Null (the
// default) records nothing.
#pragma once

extern void (*SERVICE_TraceHook)(const char* name);
inline void ServiceTrace(const char* name)
{
    if (SERVICE_TraceHook) SERVICE_TraceHook(name);
}

// Placeholders are weak: the real routine, once built, takes their place.
#define VV_PLACEHOLDER __attribute__((weak))
