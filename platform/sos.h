// The sound kit: card detection, one digital driver that plays sample
// records, a timer service of periodic callbacks, and the PC speaker.
//
// Everything here is called from the main thread. Under SDL the mixer runs on
// SDL's audio thread; whatever the kit reports back (a sample's end callback)
// is run on the main thread by the platform poll (Plat_Poll), never on the
// audio thread. Headless there is no device: samples play in virtual time and
// the poll mixes exactly the frames that time has covered.
//
// Timing of the end callback: the kit works a stretch ahead of what is heard
// (SOS_MIX_LOOKAHEAD frames, like the DMA buffer of a card), and calls a
// sample's end callback when its data have all been taken, so that a buffer
// handed over with SOS_ContinueSample follows without a gap. SOS_SampleDone
// turns true only when the last frame has been heard. A sample stopped after
// its data were all taken plays its last stretch out.
#pragma once
#include <cstddef>
#include <cstdint>

using HSOS = int32_t; // driver, sample, detection and timer-event handles; -1 = none

// ---- records ------------------------------------------------------------

// A sample's end callback: driver handle, action (SOS_SAMPLE_DONE), sample.
using TSosSampleCallback = void (*)(HSOS driver, uint32_t action, HSOS sample);
// A timer event's callback.
using TSosTimerCallback = void (*)();

constexpr uint32_t SOS_SAMPLE_DONE = 2; // the action passed to end callbacks

// Sample flags.
constexpr uint32_t SOS_SF_LOOP_REGION = 0x0040; // with 0x4000: repeat only loopStart..+loopLength
constexpr uint32_t SOS_SF_16BIT = 0x0080;       // signed 16-bit data, else unsigned 8-bit
constexpr uint32_t SOS_SF_VOLUME = 0x0100;      // the record's volume applies, else full
constexpr uint32_t SOS_SF_REPEAT = 0x4000;      // the repeat count applies

// The sample record handed to SOS_StartSample and SOS_ContinueSample: 116
// bytes, little-endian, fixed layout. The far pointers of the original
// machine (a 32-bit offset, a 16-bit selector and 2 bytes of padding) hold a
// flat pointer here.
#pragma pack(push, 1)
struct TSampleStart {
    void* data;                  // 0: the sound data
    uint32_t length;             // 8: bytes of data
    int32_t repeat;              // 12: extra plays after the first (-1 = for ever), with 0x4000
    int32_t channel;             // 16: 2 = centre (the mix is mono)
    int32_t volume;              // 20: 0..0x7FFF, with 0x100
    int32_t id;                  // 24: the caller's id
    TSosSampleCallback callback; // 28: end callback, none = null
    int32_t port;                // 36: 0
    uint32_t flags;              // 40: SOS_SF_*
    uint32_t kitReserved1;       // 44: 0
    uint32_t loopStart;          // 48: bytes, with 0x40
    uint32_t loopLength;         // 52: bytes, with 0x40
    uint32_t rate;               // 56: frames a second, 0 = the driver's rate
    uint8_t kitReserved2[56];    // 60: 0
};
#pragma pack(pop)
static_assert(sizeof(TSampleStart) == 116);
static_assert(offsetof(TSampleStart, data) == 0);
static_assert(offsetof(TSampleStart, length) == 8);
static_assert(offsetof(TSampleStart, repeat) == 12);
static_assert(offsetof(TSampleStart, channel) == 16);
static_assert(offsetof(TSampleStart, volume) == 20);
static_assert(offsetof(TSampleStart, id) == 24);
static_assert(offsetof(TSampleStart, callback) == 28);
static_assert(offsetof(TSampleStart, port) == 36);
static_assert(offsetof(TSampleStart, flags) == 40);
static_assert(offsetof(TSampleStart, loopStart) == 48);
static_assert(offsetof(TSampleStart, loopLength) == 52);
static_assert(offsetof(TSampleStart, rate) == 56);

// The card's I/O settings.
struct TSosHardware {
    int32_t port;
    int32_t irq;
    int32_t dma;
    int32_t extra; // 0
};

// The digital driver's start-up record.
struct TSosInitDriver {
    uint32_t bufferSize;             // DMA buffer bytes (4096)
    uint8_t* buffer;                 // null: the kit allocates it
    int32_t allocate;                // 1: the kit allocates the buffer
    int32_t sampleRate;              // rate of samples whose record gives none
    uint16_t reserved[2];            // 0
    TSosTimerCallback timerCallback; // set by SOS_DigitalDriverInit: the driver's timer routine
    void* driverMemory;              // set by the kit
    void* userData[2];               // not used
};

// What detection reports of a card.
struct TSosCapabilities {
    char name[40];     // device name
    uint32_t driverId; // kit driver id
};

// ---- results --------------------------------------------------------------
enum : int32_t {
    SOS_NO_ERROR = 0,
    SOS_ERR_NOT_INITIALIZED = 1,
    SOS_ERR_INVALID_POINTER = 2,
    SOS_ERR_INVALID_HANDLE = 3,
    SOS_ERR_NO_FREE_HANDLE = 4,
    SOS_ERR_DRIVER_NOT_FOUND = 5,
    SOS_ERR_DRIVER_LOADED = 6,
    SOS_ERR_NO_CARD = 7,
    SOS_ERR_CARD_NOT_FOUND = 8,
    SOS_ERR_NO_SETTINGS = 9,
    SOS_ERR_DEVICE = 10,
    SOS_ERR_SAMPLE_NOT_PLAYING = 11,
    SOS_ERR_QUEUE_FULL = 12,
    SOS_ERR_INVALID_RATE = 13,
};
// The text of a result code ("No error", ...); never null.
const char* SOS_GetErrorString(int32_t err);

// ---- detection ---------------------------------------------------------------
// One card is found: the SDL audio device, or the null device when headless or
// when no audio device opens. It answers as a Sound Blaster 16, 16-bit mono
// (SOS_DETECTED_DRIVER_ID) at port 220h, IRQ 5, DMA 5, and agrees to be any
// card the kit has a driver for when asked by id. The driver directory is
// accepted and not used: the drivers are built in.
constexpr uint32_t SOS_DETECTED_DRIVER_ID = 0xE017;
int32_t SOS_DetectInit(const char* driverDir);
int32_t SOS_DetectUninit();
int32_t SOS_DetectFindCard(uint32_t driverId, TSosCapabilities* caps, HSOS* handle);
int32_t SOS_DetectFindFirstCard(TSosCapabilities* caps, HSOS* handle);
int32_t SOS_DetectGetSettings(TSosHardware* hw); // settings of the card found last
// The kit's name for a driver id, or null when it has no such driver.
const char* SOS_DriverName(uint32_t driverId);
// 1 when an audio device plays what the kit mixes; 0 when only the null
// device is there (headless, or no device opens): nothing is heard then,
// although detection finds its card and samples play their time.
int SOS_AudioDevicePresent();
// 1 when the driver wanted an audio device (a window, not headless) and none
// could be opened: it plays on the null device, without sound.
int SOS_PlaysWithoutDevice();

// ---- digital service and driver ---------------------------------------------
int32_t SOS_DigitalInit(const char* driverDir, int32_t flags);
int32_t SOS_DigitalShutdown(); // also stops a loaded driver
// Loads the driver for the id (one at a time), opens the audio device, fills
// init->timerCallback and the handle. The mix runs at SOS_MIX_RATE whatever
// the card; init->sampleRate is the rate of records that give none.
int32_t SOS_DigitalDriverInit(uint32_t driverId, TSosHardware* hw, TSosInitDriver* init, HSOS* driver);
// Stops every sample (their pending end callbacks are dropped) and closes the
// device.
int32_t SOS_DigitalDriverShutdown(HSOS driver, int32_t freeBuffer, int32_t unload);

// ---- samples -------------------------------------------------------------------
constexpr int SOS_MAX_SAMPLES = 32; // sample handles 0..31

// Starts the record (its fields are taken now; the data are read while the
// sample plays and must stay put until SOS_SampleDone or SOS_StopSample).
// Returns the sample handle, or -1.
HSOS SOS_StartSample(HSOS driver, TSampleStart* sample);
// Stops at once (a sample whose data were all taken plays its last stretch
// out) and drops the sample's pending end callbacks. 0, or an error code.
int32_t SOS_StopSample(HSOS driver, HSOS sample);
// 1 when the sample no longer plays (ended or stopped, or a bad handle).
int32_t SOS_SampleDone(HSOS driver, HSOS sample);
// Queues the record to follow the sample's current data without a gap; the
// volume stays the sample's. Allowed while it plays, and after its end until
// its end callback has run (a late buffer then follows after a gap). Returns
// the sample handle, or -1.
HSOS SOS_ContinueSample(HSOS driver, HSOS sample, TSampleStart* next);
int32_t SOS_SetSampleVolume(HSOS driver, HSOS sample, int32_t volume); // previous, or -1
int32_t SOS_GetSampleVolume(HSOS driver, HSOS sample);                 // 0..0x7FFF, or -1
int32_t SOS_SetMasterVolume(HSOS driver, int32_t volume);              // previous, or -1
int32_t SOS_ActiveSampleCount(HSOS driver);                            // playing samples

// ---- timer service -------------------------------------------------------------
// Events are derived from Plat_NowMicros, not from a timer thread: the
// platform poll runs every due event on the main thread, in time order; event
// k of a timer is due k/rate seconds after it was registered. After a stall,
// missed events run at once, but none older than SOS_TIMER_MAX_CATCHUP_US.
constexpr int32_t SOS_TIMER_BIOS_RATE = 0xFF00; // SOS_TimerInit's rate: the BIOS tick
constexpr int SOS_MAX_TIMER_EVENTS = 16;
constexpr uint64_t SOS_TIMER_MAX_CATCHUP_US = 1000000;
int32_t SOS_TimerInit(int32_t rate, int32_t flags);
int32_t SOS_TimerShutdown(int32_t flags); // removes every event
// A rate of 0 registers an event that never runs.
int32_t SOS_TimerRegisterEvent(int32_t rate, TSosTimerCallback callback, HSOS* handle);
int32_t SOS_TimerRemoveEvent(HSOS handle);
// Runs the due events now (the poll does this; a busy wait may call it).
void SOS_TimerService();
// When the event will have run n more times (n of 0 counts as 1): the
// Plat_NowMicros at which its n-th next run falls due. 0, or an error code.
int32_t SOS_TimerEventDue(HSOS handle, uint64_t n, uint64_t* us);

// ---- PC speaker ------------------------------------------------------------------
// A square wave of the frequency through the mixer (0 = off); works with or
// without a digital driver.
constexpr int16_t SOS_SPEAKER_LEVEL = 0x2000;
void Plat_SpeakerTone(uint32_t hz);
// The tone for the milliseconds, then off; waits with Plat_Yield.
void Plat_Beep(uint32_t hz, uint32_t ms);

// ---- mixer ----------------------------------------------------------------------
constexpr uint32_t SOS_MIX_RATE = 22050;       // mono, signed 16-bit
constexpr uint32_t SOS_MIX_LOOKAHEAD = 4096;   // frames taken ahead of what is heard

// For tests and tools. Manual mode: the null device stops mixing by itself and
// the caller pulls the mix with SOS_MixRender (end callbacks still wait for the
// poll). Capture: the null device keeps every frame it mixes.
void SOS_MixSetManual(bool manual);
void SOS_MixRender(int16_t* out, uint32_t frames);
void SOS_MixCaptureStart();          // empties the capture and starts keeping frames
void SOS_MixCaptureStop();
size_t SOS_MixCaptured(const int16_t** frames); // frames kept so far
