#include "shell/shellservices.h"

#include "shell/servicetrace.h"

#include "platform/dos.h"

VV_PLACEHOLDER void SaveVoiceQueue(FILE*) { ServiceTrace("SaveVoiceQueue"); }
VV_PLACEHOLDER bool LoadVoiceQueue(FILE*)
{
    ServiceTrace("LoadVoiceQueue");
    return true;
}
VV_PLACEHOLDER int32_t ServiceVoiceQueue() { return 0; }
VV_PLACEHOLDER void StopVoiceMessage() {}
VV_PLACEHOLDER void PlayOpeningSequence() { ServiceTrace("PlayOpeningSequence"); }
VV_PLACEHOLDER void PlayOutroSequence() { ServiceTrace("PlayOutroSequence"); }
VV_PLACEHOLDER void BuildHubButtons() { ServiceTrace("BuildHubButtons"); }
VV_PLACEHOLDER void BuildSystemSectorButtons() { ServiceTrace("BuildSystemSectorButtons"); }
VV_PLACEHOLDER void BuildStartMenu() { ServiceTrace("BuildStartMenu"); }
VV_PLACEHOLDER void BuildSystemMenu() { ServiceTrace("BuildSystemMenu"); }
VV_PLACEHOLDER void BuildButtonsFromImageFile() { ServiceTrace("BuildButtonsFromImageFile"); }
VV_PLACEHOLDER void HandleHotKey(int32_t) { ServiceTrace("HandleHotKey"); }
VV_PLACEHOLDER int16_t SmartDrivePresent() { return Dos_DiskCachePresent() ? 1 : 0; }
VV_PLACEHOLDER void ShowStatusText(int8_t, const char*, int) {}

#include "shell/servicetrace.h"
void (*SERVICE_TraceHook)(const char* name) = nullptr;
