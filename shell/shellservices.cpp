/*
 * Placeholder services: two only report their call to the trace hook, while the disk-cache check
 * already answers from the DOS query.
 */
#include "shell/shellservices.h"

#include "shell/servicetrace.h"

#include "platform/dos.h"

VV_PLACEHOLDER void BuildButtonsFromImageFile() { ServiceTrace("BuildButtonsFromImageFile"); }
VV_PLACEHOLDER void HandleHotKey(int32_t) { ServiceTrace("HandleHotKey"); }
VV_PLACEHOLDER int16_t SmartDrivePresent() { return Dos_DiskCachePresent() ? 1 : 0; }

#include "shell/servicetrace.h"
void (*SERVICE_TraceHook)(const char* name) = nullptr;
