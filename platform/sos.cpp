// The sound kit's front: the digital service and its one driver, card
// detection, the sample calls (checked here, played by the mixer), the end
// callbacks run on the main thread, result texts and the PC speaker.
#include "platform/sos.h"

#include <cstdio>
#include <cstring>

#include "platform/plat.h"
#include "platform/plat_backend.h"
#include "platform/sos_mixer.h"

namespace {

// Stands in for the DOS sound kit on top of the mixer. Detection reports a card with fixed
// settings for any driver id in the table, and the digital service holds one driver at a time
// under a single handle. Each sample call checks that handle, calls Out_Sync and hands the work to
// the matching Mix_ function. The mixer's end notices become callbacks on the main thread in
// Kit_DeliverNotices, and the PC speaker opens its own output while a tone sounds. SOS_DigitalInit
// must come before SOS_DigitalDriverInit, and SOS_DetectInit before a find or
// SOS_DetectGetSettings; all state lives in the globals below.
struct DriverName {
    uint32_t id;
    const char* name;
};

// The drivers the kit carries; the device stands in for any of them.
const DriverName kDrivers[] = {
    {0xE000, "Sound Blaster, 8-Bit MONO"},
    {0xE001, "Sound Blaster, 8-Bit STEREO"},
    {0xE002, "Sound Master II, 8-Bit MONO"},
    {0xE003, "MV PAS, 8-Bit MONO"},
    {0xE004, "MV PAS, 16-Bit MONO"},
    {0xE005, "MV PAS, 8-Bit STEREO"},
    {0xE006, "MV PAS, 16-Bit STEREO"},
    {0xE007, "AdLib Gold, 8-Bit STEREO"},
    {0xE008, "AdLib Gold, 16-Bit STEREO"},
    {0xE009, "AdLib Gold, 8-Bit MONO"},
    {0xE00A, "AdLib Gold, 16-Bit MONO"},
    {0xE00B, "Microsoft, 8-Bit MONO"},
    {0xE00C, "Microsoft, 8-Bit STEREO"},
    {0xE00D, "Microsoft, 16-Bit MONO"},
    {0xE00E, "Microsoft, 16-Bit STEREO"},
    {0xE00F, "Sound Blaster Pro, 8-Bit MONO"},
    {0xE010, "Source Source, 8-Bit MONO PC"},
    {0xE011, "Source Source, 8-Bit MONO TANDY"},
    {0xE012, "General Port, 8-Bit MONO"},
    {0xE013, "General Port, 8-Bit MONO R"},
    {0xE014, "Sierra, 8-Bit MONO"},
    {0xE015, "Sound Blaster 16, 8-Bit MONO"},
    {0xE016, "Sound Blaster 16, 8-Bit STEREO"},
    {0xE017, "Sound Blaster 16, 16-Bit MONO"},
    {0xE018, "Sound Blaster 16, 16-Bit STEREO"},
    {0xE019, "ESS AudioDrive, 8-Bit MONO"},
    {0xE01A, "ESS AudioDrive, 8-Bit STEREO"},
    {0xE01B, "ESS AudioDrive, 16-Bit MONO"},
    {0xE01C, "ESS AudioDrive, 16-Bit STEREO"},
    {0xE01D, "SoundScape, 8-Bit MONO"},
    {0xE01E, "SoundScape, 8-Bit STEREO"},
    {0xE01F, "SoundScape, 16-Bit MONO"},
    {0xE020, "SoundScape, 16-Bit STEREO"},
    {0xE021, "RAP10, 8-Bit MONO"},
    {0xE022, "RAP10, 16-Bit MONO"},
    {0xE023, "Gravis UltraSound, 8-Bit MONO"},
    {0xE024, "Gravis UltraSound, 8-Bit STEREO"},
    {0xE025, "Gravis UltraSound, 16-Bit MONO"},
    {0xE026, "Gravis UltraSound, 16-Bit STEREO"},
    {0xE027, "Gravis UltraSound Max, 8-Bit MONO"},
    {0xE028, "Gravis UltraSound Max, 8-Bit STEREO"},
    {0xE029, "Gravis UltraSound Max, 16-Bit MONO"},
    {0xE02A, "Gravis UltraSound Max, 16-Bit STEREO"},
    {0xE02B, "Wave Jammer, 8-Bit MONO"},
    {0xE02C, "Wave Jammer, 8-Bit STEREO"},
    {0xE02D, "Wave Jammer, 16-Bit MONO"},
    {0xE02E, "Wave Jammer, 16-Bit STEREO"},
    {0xE02F, "Tempocs, 8-Bit MONO"},
    {0xE030, "Tempocs, 8-Bit STEREO"},
    {0xE031, "Tempocs, 16-Bit MONO"},
    {0xE032, "Tempocs, 16-Bit STEREO"},
    {0xE050, "Sound Blaster, 8-Bit MONO R"},
    {0xE05A, "Sound Blaster 16, 8-Bit MONO R"},
    {0xE05B, "Sound Blaster 16, 8-Bit STEREO R"},
    {0xE05C, "Sound Blaster 16, 16-Bit MONO R"},
    {0xE05D, "Sound Blaster 16, 16-Bit STEREO R"},
    {0xE090, "Speech Thing, 8-Bit MONO"},
    {0xE106, "Yamaha, 8-Bit MONO"},
    {0xE107, "Internal Speaker, 8-Bit MONO"},
};

// Copied into g_foundSettings by every successful find, whatever the driver id, and read back only
// through SOS_DetectGetSettings.
const TSosHardware kDetectedSettings = {0x220, 5, 5, 0};
// The only handle DriverOk accepts, and only while a driver is loaded; any other value, or any
// call after shutdown, fails.
constexpr HSOS DRIVER_HANDLE = 0;

bool g_digitalInit = false;
bool g_driverLoaded = false;
uint32_t g_driverId = 0;
TSosHardware g_driverHardware{};
uint32_t g_dmaBufferSize = 0;

// The detection session's state: g_cardFound is cleared on both init and uninit, so settings need
// a fresh find in each session.
bool g_detectInit = false;
bool g_cardFound = false;
TSosHardware g_foundSettings{};

bool g_speakerOn = false;
// Set while Kit_DeliverNotices runs, so a callback that reaches it again returns at once; the
// outer loop then takes the remaining notices.
bool g_delivering = false;

// The driver's own timer routine. Mixing runs on the audio device (or in the
// poll), so there is nothing to service at timer time; the count shows that
// the event runs.
uint32_t g_driverTimerTicks = 0;
void DriverTimerCallback() { g_driverTimerTicks++; }

bool DriverOk(HSOS driver) { return g_driverLoaded && driver == DRIVER_HANDLE; }

// Caps are zeroed first, so fields not set here read 0. The name comes from the table when an
// audio device is present, else "Null Sound Device". The driver id is recorded either way, and
// snprintf truncates to the buffer.
void FillCaps(TSosCapabilities* caps, uint32_t id)
{
    std::memset(caps, 0, sizeof *caps);
    if (SOS_AudioDevicePresent())
        std::snprintf(caps->name, sizeof caps->name, "%s", SOS_DriverName(id));
    else
        std::snprintf(caps->name, sizeof caps->name, "Null Sound Device");
    caps->driverId = id;
}

} // namespace

// Codes not listed, including unknown negatives, give "Unknown error".
const char* SOS_GetErrorString(int32_t err)
{
    switch (err) {
    case SOS_NO_ERROR: return "No error";
    case SOS_ERR_NOT_INITIALIZED: return "Sound service not initialized";
    case SOS_ERR_INVALID_POINTER: return "Invalid pointer";
    case SOS_ERR_INVALID_HANDLE: return "Invalid handle";
    case SOS_ERR_NO_FREE_HANDLE: return "No free handle";
    case SOS_ERR_DRIVER_NOT_FOUND: return "Driver not found";
    case SOS_ERR_DRIVER_LOADED: return "A driver is already loaded";
    case SOS_ERR_NO_CARD: return "No sound card found";
    case SOS_ERR_CARD_NOT_FOUND: return "Sound card not found";
    case SOS_ERR_NO_SETTINGS: return "Card settings not available";
    case SOS_ERR_DEVICE: return "Audio device cannot be opened";
    case SOS_ERR_SAMPLE_NOT_PLAYING: return "Sample not playing";
    case SOS_ERR_QUEUE_FULL: return "Sample queue full";
    case SOS_ERR_INVALID_RATE: return "Invalid rate";
    default: return "Unknown error";
    }
}

int SOS_AudioDevicePresent() { return Out_IsSdl() || Out_CardPresent() ? 1 : 0; }

// 1 only while a driver is loaded and Out_DeviceMissing reports true.
int SOS_PlaysWithoutDevice() { return g_driverLoaded && Out_DeviceMissing() ? 1 : 0; }

// Linear search; null for an id not in the table, which the detection and driver calls use as
// their validity test.
const char* SOS_DriverName(uint32_t driverId)
{
    for (const DriverName& d : kDrivers)
        if (d.id == driverId)
            return d.name;
    return nullptr;
}

// ---- detection ------------------------------------------------------------

int32_t SOS_DetectInit(const char*)
{
    g_detectInit = true;
    g_cardFound = false;
    return SOS_NO_ERROR;
}

int32_t SOS_DetectUninit()
{
    if (!g_detectInit)
        return SOS_ERR_NOT_INITIALIZED;
    g_detectInit = false;
    g_cardFound = false;
    return SOS_NO_ERROR;
}

// The checks run in order: session, then pointers, then the id. On success the handle is always 0.
int32_t SOS_DetectFindCard(uint32_t driverId, TSosCapabilities* caps, HSOS* handle)
{
    if (!g_detectInit)
        return SOS_ERR_NOT_INITIALIZED;
    if (!caps || !handle)
        return SOS_ERR_INVALID_POINTER;
    if (!SOS_DriverName(driverId))
        return SOS_ERR_CARD_NOT_FOUND;
    FillCaps(caps, driverId);
    *handle = 0;
    g_cardFound = true;
    g_foundSettings = kDetectedSettings;
    return SOS_NO_ERROR;
}

// Succeeds only because SOS_DETECTED_DRIVER_ID is one of the table's ids; otherwise it returns
// SOS_ERR_CARD_NOT_FOUND.
int32_t SOS_DetectFindFirstCard(TSosCapabilities* caps, HSOS* handle)
{
    return SOS_DetectFindCard(SOS_DETECTED_DRIVER_ID, caps, handle);
}

int32_t SOS_DetectGetSettings(TSosHardware* hw)
{
    if (!g_detectInit)
        return SOS_ERR_NOT_INITIALIZED;
    if (!hw)
        return SOS_ERR_INVALID_POINTER;
    if (!g_cardFound)
        return SOS_ERR_NO_SETTINGS;
    *hw = g_foundSettings;
    return SOS_NO_ERROR;
}

// ---- digital service and driver ---------------------------------------------

int32_t SOS_DigitalInit(const char*, int32_t)
{
    g_digitalInit = true; // a second call changes nothing
    return SOS_NO_ERROR;
}

int32_t SOS_DigitalShutdown()
{
    if (!g_digitalInit)
        return SOS_ERR_NOT_INITIALIZED;
    // The driver is unloaded first, so a loaded driver never outlives the service.
    if (g_driverLoaded)
        SOS_DigitalDriverShutdown(DRIVER_HANDLE, 1, 1);
    g_digitalInit = false;
    return SOS_NO_ERROR;
}

// Every check and the device open come before any state changes, so a failure leaves no driver
// loaded. A rate of 0 passes; only negatives are refused. The buffer size is stored unchecked.
int32_t SOS_DigitalDriverInit(uint32_t driverId, TSosHardware* hw, TSosInitDriver* init, HSOS* driver)
{
    if (!g_digitalInit)
        return SOS_ERR_NOT_INITIALIZED;
    if (!hw || !init || !driver)
        return SOS_ERR_INVALID_POINTER;
    if (g_driverLoaded)
        return SOS_ERR_DRIVER_LOADED;
    if (!SOS_DriverName(driverId))
        return SOS_ERR_DRIVER_NOT_FOUND;
    if (init->sampleRate < 0)
        return SOS_ERR_INVALID_RATE;
    if (Out_Open(SOS_OUT_DRIVER) != 0)
        return SOS_ERR_DEVICE;
    Out_Sync();
    // The mixer is cleared of earlier samples before it is bound to the handle and rate.
    Mix_Reset();
    Mix_SetDriver(DRIVER_HANDLE, (uint32_t)init->sampleRate);
    g_driverId = driverId;
    g_driverHardware = *hw;
    g_dmaBufferSize = init->bufferSize;
    // The caller receives the routine to hook into its timer; it only counts ticks.
    init->timerCallback = DriverTimerCallback;
    g_driverLoaded = true;
    *driver = DRIVER_HANDLE;
    return SOS_NO_ERROR;
}

int32_t SOS_DigitalDriverShutdown(HSOS driver, int32_t, int32_t)
{
    if (!DriverOk(driver))
        return SOS_ERR_INVALID_HANDLE;
    Out_Sync();
    Mix_Reset();
    // With -1 no driver is bound, and the rate falls back to SOS_MIX_RATE.
    Mix_SetDriver(-1, SOS_MIX_RATE);
    g_driverLoaded = false;
    g_driverId = 0;
    Out_Close(SOS_OUT_DRIVER);
    return SOS_NO_ERROR;
}

// ---- samples --------------------------------------------------------------

HSOS SOS_StartSample(HSOS driver, TSampleStart* sample)
{
    // A failure here is the handle -1, not an SOS_ERR_ code.
    if (!DriverOk(driver) || !sample)
        return -1;
    Out_Sync();
    return Mix_Start(sample);
}

int32_t SOS_StopSample(HSOS driver, HSOS sample)
{
    if (!DriverOk(driver))
        return SOS_ERR_INVALID_HANDLE;
    Out_Sync();
    return Mix_Stop(sample);
}

int32_t SOS_SampleDone(HSOS driver, HSOS sample)
{
    // Reports "done" when no driver is loaded, so a loop waiting on a sample ends instead of
    // spinning.
    if (!DriverOk(driver))
        return 1;
    Out_Sync();
    return Mix_Done(sample);
}

HSOS SOS_ContinueSample(HSOS driver, HSOS sample, TSampleStart* next)
{
    if (!DriverOk(driver) || !next)
        return -1;
    Out_Sync();
    return Mix_Continue(sample, next);
}

int32_t SOS_SetSampleVolume(HSOS driver, HSOS sample, int32_t volume)
{
    if (!DriverOk(driver))
        return -1;
    Out_Sync();
    return Mix_SetVolume(sample, volume);
}

int32_t SOS_GetSampleVolume(HSOS driver, HSOS sample)
{
    // Unlike the setters, this read does not call Out_Sync first.
    if (!DriverOk(driver))
        return -1;
    return Mix_GetVolume(sample);
}

int32_t SOS_SetMasterVolume(HSOS driver, int32_t volume)
{
    if (!DriverOk(driver))
        return -1;
    Out_Sync();
    return Mix_SetMaster(volume);
}

int32_t SOS_ActiveSampleCount(HSOS driver)
{
    // 0 when no driver is loaded, the same as an empty mixer.
    if (!DriverOk(driver))
        return 0;
    Out_Sync();
    return Mix_ActiveCount();
}

// What the original ran at interrupt time runs here, on the main thread, one
// notice at a time, so a callback may start, stop or continue samples.
void Kit_DeliverNotices()
{
    if (g_delivering)
        return;
    g_delivering = true;
    SosNotice n;
    // For each notice, the callback gets SOS_SAMPLE_DONE before Mix_NoticeDone, so it may start,
    // stop or continue samples with the notice still held.
    while (Mix_TakeNotice(&n)) {
        n.callback(n.driver, SOS_SAMPLE_DONE, n.sample);
        Mix_NoticeDone(n);
        // What the callback did (a stream's half to refill) is for the
        // program to see before it rests on.
        Plat_EndRest();
    }
    g_delivering = false;
}

// ---- PC speaker -------------------------------------------------------------

void Plat_SpeakerTone(uint32_t hz)
{
    // The speaker output opens on the first nonzero tone. A later nonzero tone only changes the
    // pitch, and 0 silences the mixer before closing the output. Example: 440 opens, 880 retunes,
    // 0 silences then closes.
    if (hz != 0 && !g_speakerOn) {
        Out_Open(SOS_OUT_SPEAKER);
        g_speakerOn = true;
    }
    Out_Sync();
    Mix_Speaker(hz);
    if (hz == 0 && g_speakerOn) {
        g_speakerOn = false;
        Out_Close(SOS_OUT_SPEAKER);
    }
}

void Plat_Beep(uint32_t hz, uint32_t ms)
{
    Plat_SpeakerTone(hz);
    // With ms = 50, end lies 50000 us ahead. At most 50 yields run; headless, each adds 1000 us,
    // so exactly 50.
    uint64_t end = Plat_NowMicros() + (uint64_t)ms * 1000;
    // Every yield lets at least a millisecond pass, so the count bounds the
    // wait even on a clock that does not run yet.
    for (uint32_t i = 0; i < ms && Plat_NowMicros() < end; ++i)
        Plat_Yield();
    // The tone stops even when the clock never reached end.
    Plat_SpeakerTone(0);
}
