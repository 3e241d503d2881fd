// The sound layer: the digital driver, samples, volumes and the sound clock.
#include "engine/sosui.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "engine/adpcm.h"
#include "engine/mediapath.h"
#include "engine/stream.h"
#include "platform/dos.h"
#include "platform/plat.h"

// The layer's interrupt-time data: the clock and the two sample-end flags.
// (The stream's half-buffer records live with the stream.)
uint32_t SOSClock = 0;
uint8_t VOICE_Sounding = 0;
uint8_t MAP_CitySoundPlaying = 0;

int32_t SOSUI_TimerRate = 120;
int32_t SOSUI_SampleRate = 11025;
int32_t SOSUI_DriverTimerRate = 45;
uint32_t SOSUI_DmaBufferSize = 4096;
int32_t SOSUI_HalfBufferBytes = 102400;
int32_t SOSUI_ReadChunkBytes = 10240;
uint8_t SOSUI_PageLocking = 1;
uint8_t SOSUI_DetectionStarted = 0;
uint8_t SOSUI_DriverLoaded = 0;
HSOS SOSUI_DriverHandle = -1;
HSOS SOSUI_DriverTimerHandle = -1;
HSOS SOSUI_ClockTimerHandle = -1;
int32_t SOSUI_LastError = 0;
TSosHardware SOSUI_Hardware;
TSosInitDriver SOSUI_InitDriver;
TSosCapabilities SOSUI_Capabilities;
TSosSampleCallback SOSUI_SampleEndCallback = nullptr;

const TSoundCard SOSUI_CardTable[SOSUI_CARD_COUNT] = {
    {"Sound Blaster, 8-Bit MONO", 0xE000},
    {"Sound Blaster, 8-Bit STEREO", 0xE001},
    {"Sound Master II, 8-Bit MONO", 0xE002},
    {"MV PAS, 8-Bit MONO", 0xE003},
    {"MV PAS, 16-Bit MONO", 0xE004},
    {"MV PAS, 8-Bit STEREO", 0xE005},
    {"MV PAS, 16-Bit STEREO", 0xE006},
    {"Gravis UltraSound, 8-Bit MONO", 0xE023},
    {"Gravis UltraSound, 8-Bit STEREO", 0xE024},
    {"Gravis UltraSound, 16-Bit MONO", 0xE025},
    {"Gravis UltraSound, 16-Bit STEREO", 0xE026},
    {"Gravis UltraSound Max, 8-Bit MONO", 0xE027},
    {"Gravis UltraSound Max, 8-Bit STEREO", 0xE028},
    {"Gravis UltraSound Max, 16-Bit MONO", 0xE029},
    {"Gravis UltraSound Max, 16-Bit STEREO", 0xE02A},
    {"AdLib Gold, 8-Bit STEREO", 0xE007},
    {"AdLib Gold, 16-Bit STEREO", 0xE008},
    {"AdLib Gold, 8-Bit MONO", 0xE009},
    {"AdLib Gold, 16-Bit MONO", 0xE00A},
    {"Microsoft, 8-Bit MONO", 0xE00B},
    {"Microsoft, 8-Bit STEREO", 0xE00C},
    {"Microsoft, 16-Bit MONO", 0xE00D},
    {"Microsoft, 16-Bit STEREO", 0xE00E},
    {"Source Source, 8-Bit MONO PC", 0xE010},
    {"Source Source, 8-Bit MONO TANDY", 0xE011},
    {"General Port, 8-Bit MONO", 0xE012},
    {"General Port, 8-Bit MONO R", 0xE013},
    {"Sierra, 8-Bit MONO", 0xE014},
    {"ESS AudioDrive, 8-Bit MONO", 0xE019},
    {"ESS AudioDrive, 8-Bit STEREO", 0xE01A},
    {"ESS AudioDrive, 16-Bit MONO", 0xE01B},
    {"ESS AudioDrive, 16-Bit STEREO", 0xE01C},
    {"SoundScape, 8-Bit MONO", 0xE01D},
    {"SoundScape, 8-Bit STEREO", 0xE01E},
    {"SoundScape, 16-Bit MONO", 0xE01F},
    {"SoundScape, 16-Bit STEREO", 0xE020},
    {"RAP10, 8-Bit MONO", 0xE021},
    {"RAP10, 16-Bit MONO", 0xE022},
    {"Wave Jammer, 8-Bit MONO", 0xE02B},
    {"Wave Jammer, 8-Bit STEREO", 0xE02C},
    {"Wave Jammer, 16-Bit MONO", 0xE02D},
    {"Wave Jammer, 16-Bit STEREO", 0xE02E},
    {"Sound Blaster 16, 8-Bit MONO", 0xE015},
    {"Sound Blaster 16, 8-Bit STEREO", 0xE016},
    {"Sound Blaster 16, 16-Bit MONO", 0xE017},
    {"Sound Blaster 16, 16-Bit STEREO", 0xE018},
    {"Sound Blaster, 8-Bit MONO R", 0xE050},
    {"Sound Blaster 16, 8-Bit MONO R", 0xE05A},
    {"Sound Blaster 16, 8-Bit STEREO R", 0xE05B},
    {"Sound Blaster 16, 16-Bit MONO R", 0xE05C},
    {"Sound Blaster 16, 16-Bit STEREO R", 0xE05D},
    {"Speech Thing, 8-Bit MONO", 0xE090},
    {"Yamaha, 8-Bit MONO", 0xE106},
    {"Internal Speaker, 8-Bit MONO", 0xE107},
};
uint16_t SOSUI_ChosenCard = 0xE000;

// ---------------------------------------------------------------------------
// Start-up and shut-down

namespace {

// Steps 3 to 8 of InitSound with the layer's stored settings.
int32_t StartDriver(int32_t cardId, int32_t port, int32_t irq, int32_t dma, int32_t driverTimerRate)
{
    // Steps run in order: digital service, timer service, driver, then the driver's timer event.
    // The return value 1 to 4 tells which step failed, 0 success; SOSUI_LastError keeps the kit's
    // code for it.
    if ((SOSUI_LastError = SOS_DigitalInit(nullptr, 0)) != SOS_NO_ERROR)
        return 1;
    if ((SOSUI_LastError = SOS_TimerInit(SOS_TIMER_BIOS_RATE, 0)) != SOS_NO_ERROR)
        return 2;
    // The init record is zeroed first so fields not set below never carry values from an earlier
    // start; the kit allocates the DMA buffer itself because buffer is null and allocate is 1.
    std::memset(&SOSUI_InitDriver, 0, sizeof SOSUI_InitDriver);
    SOSUI_InitDriver.bufferSize = SOSUI_DmaBufferSize;
    SOSUI_InitDriver.buffer = nullptr;
    SOSUI_InitDriver.allocate = 1;
    SOSUI_InitDriver.sampleRate = SOSUI_SampleRate;
    SOSUI_Hardware.port = port;
    SOSUI_Hardware.irq = irq;
    SOSUI_Hardware.dma = dma;
    SOSUI_Hardware.extra = 0;
    // On success the kit fills SOSUI_DriverHandle and the init record's timerCallback, which the
    // event registered below needs.
    SOSUI_LastError = SOS_DigitalDriverInit(uint32_t(cardId), &SOSUI_Hardware, &SOSUI_InitDriver, &SOSUI_DriverHandle);
    // A failed driver start undoes the two services started above, newest first.
    if (SOSUI_LastError != SOS_NO_ERROR) {
        SOS_TimerShutdown(0);
        SOS_DigitalShutdown();
        return 3;
    }
    // 0 (vv.cfg's default) keeps the stored rate like -1: a rate of 0 would
    // register a driver timer that never runs.
    if (driverTimerRate != -1 && driverTimerRate != 0)
        SOSUI_DriverTimerRate = driverTimerRate;
    // The driver is pumped by its own timer event at SOSUI_DriverTimerRate, using the callback the
    // driver init returned.
    SOSUI_LastError =
        SOS_TimerRegisterEvent(SOSUI_DriverTimerRate, SOSUI_InitDriver.timerCallback, &SOSUI_DriverTimerHandle);
    if (SOSUI_LastError != SOS_NO_ERROR) {
        SOS_TimerShutdown(0);
        SOS_DigitalDriverShutdown(SOSUI_DriverHandle, 1, 1);
        SOSUI_DriverHandle = -1;
        return 4;
    }
    // Only a start that got through every step marks the driver loaded; InitSound and
    // DetectSoundCard test this flag to shut it down before starting again.
    SOSUI_DriverLoaded = 1;
    return 0;
}

} // namespace

// Re-entrant: any open detection and any loaded driver are closed before the new start, so the
// card can be changed by calling this again. Example: sampleRate 0 keeps the stored 11025;
// driverTimerRate -1 or 0 keeps the stored 45.
int32_t InitSound(int32_t cardId, int32_t port, int32_t irq, int32_t dma, int32_t sampleRate,
                  int32_t driverTimerRate, int32_t halfBufferBytes, int32_t chunkBytes)
{
    // The two buffer sizes are stored before anything can fail, so they take effect even when the
    // driver start returns an error.
    SOSUI_ReadChunkBytes = chunkBytes;
    SOSUI_HalfBufferBytes = halfBufferBytes;
    if (SOSUI_DetectionStarted)
        CloseSoundDetection();
    if (SOSUI_DriverLoaded) {
        ShutdownSound();
        SOSUI_DriverLoaded = 0;
    }
    if (sampleRate != 0)
        SOSUI_SampleRate = sampleRate;
    if (driverTimerRate != 0 && driverTimerRate != -1)
        SOSUI_DriverTimerRate = driverTimerRate;
    return StartDriver(cardId, port, irq, dma, driverTimerRate);
}

// Tears down in reverse of StartDriver. The handle checks mean a call with nothing loaded only
// shuts down the two services, and it always returns 0.
int32_t ShutdownSound()
{
    if (SOSUI_DriverTimerHandle != -1)
        SOS_TimerRemoveEvent(SOSUI_DriverTimerHandle);
    // Handles go back to -1 so later calls here, and CloseSOSClock, know there is nothing left to
    // remove.
    SOSUI_DriverTimerHandle = -1;
    // The clock event goes with the timer service; it is registered anew by OpenSOSClock.
    SOS_TimerShutdown(0);
    SOSUI_ClockTimerHandle = -1;
    if (SOSUI_DriverHandle != -1)
        SOS_DigitalDriverShutdown(SOSUI_DriverHandle, 1, 1);
    SOSUI_DriverHandle = -1;
    SOS_DigitalShutdown();
    SOSUI_DriverLoaded = 0;
    return 0;
}

// Runs as the clock's timer event, so it touches only SOSClock; the fixed step of 8 is what
// SOSClockDueMicros divides by.
void SOSClockTick() { SOSClock += 8; }

void OpenSOSClock()
{
    // The clock restarts from 0 each time it is opened, so its readings count from the last open.
    SOSClock = 0;
    // The clock event needs the timer service, so this must come after a driver start and again
    // after any ShutdownSound.
    if (SOS_TimerRegisterEvent(SOSUI_TimerRate, SOSClockTick, &SOSUI_ClockTimerHandle) != SOS_NO_ERROR) {
        std::printf("Cannot open SOSClock\n");
        std::fflush(stdout);
        // Without a clock nothing can be timed: a failure, not a normal end.
        std::exit(1);
    }
}

// Leaves the timer service running; only the clock event is removed, and a second call does
// nothing.
void CloseSOSClock()
{
    if (SOSUI_ClockTimerHandle != -1)
        SOS_TimerRemoveEvent(SOSUI_ClockTimerHandle);
    SOSUI_ClockTimerHandle = -1;
}

uint32_t GetSOSClock() { return SOSClock; }

uint32_t WaitTicks(uint32_t ticks, void (*idle)())
{
    // Measured as elapsed time, so the wait survives the clock's wrap.
    const uint32_t start = SOSClock;
    // Example of the wrap: start 0xFFFFFFF8 and ticks 16; when the clock reaches 8, 8 - 0xFFFFFFF8
    // is 16 and the loop ends.
    while (SOSClock - start < ticks) {
        // With an idle routine it runs once per pass and the loop yields; without one the loop
        // first tries to rest until the end tick, and only yields when resting is not possible.
        if (idle)
            idle();
        else if (RestUntilTick(start + ticks))
            continue;
        Plat_Yield();
    }
    return SOSClock;
}

bool SOSClockDueMicros(uint32_t tick, uint64_t* us)
{
    // The signed difference keeps ticks slightly past the clock (after a wrap) counting as already
    // reached.
    const int32_t left = int32_t(tick - SOSClock);
    if (left <= 0 || SOSUI_ClockTimerHandle == -1)
        return false;
    // Every run of the clock's event adds 8.
    const uint64_t runs = (uint64_t(left) + 7) / 8;
    // False also when the clock is closed, so callers fall back to yielding.
    return SOS_TimerEventDue(SOSUI_ClockTimerHandle, runs, us) == SOS_NO_ERROR;
}

bool RestUntilTick(uint32_t tick, uint64_t leadUs)
{
    uint64_t us = 0;
    // Rests only when the due time is known; us stays 0 otherwise and Plat_Rest is not called.
    return SOSClockDueMicros(tick, &us) && Plat_Rest(us, leadUs);
}

// ---------------------------------------------------------------------------
// Memory locking

int LockMemoryRegion(const void* address, uint32_t bytes)
{
    // With page locking off, locking and unlocking report success without touching memory.
    if (!SOSUI_PageLocking)
        return 1;
    return Dpmi_LockLinearRegion(address, bytes) ? 1 : 0;
}

int UnlockMemoryRegion(const void* address, uint32_t bytes)
{
    if (!SOSUI_PageLocking)
        return 1;
    return Dpmi_UnlockLinearRegion(address, bytes) ? 1 : 0;
}

namespace {
// The five places the interrupt-time code reads or runs: the clock, the clock event and the three
// sample-end callbacks; any index from 4 up gives the stream callback.
const void* LockedRegion(int i)
{
    switch (i) {
    case 0:
        return &SOSClock;
    case 1:
        return reinterpret_cast<const void*>(&SOSClockTick);
    case 2:
        return reinterpret_cast<const void*>(&VoiceClipDone);
    case 3:
        return reinterpret_cast<const void*>(&CitySoundDone);
    default:
        return reinterpret_cast<const void*>(&StreamBufferDone);
    }
}
} // namespace

void LockSoundMemory()
{
    if (!SOSUI_PageLocking)
        return;
    // Each region is locked as 4096 bytes from its start address; a failure ends the program with
    // status 666.
    for (int i = 0; i < 5; i++)
        if (!LockMemoryRegion(LockedRegion(i), 4096))
            std::exit(666);
}

void UnlockSoundMemory()
{
    if (!SOSUI_PageLocking)
        return;
    for (int i = 0; i < 5; i++)
        if (!UnlockMemoryRegion(LockedRegion(i), 4096))
            std::exit(666);
}

// ---------------------------------------------------------------------------
// Detection

int32_t StartSoundDetection()
{
    // The started flag follows the result, so a failed start leaves detection marked closed and
    // the next DetectSoundCard tries again.
    int32_t r = SOS_DetectInit(nullptr);
    SOSUI_DetectionStarted = (r == SOS_NO_ERROR) ? 1 : 0;
    if (r != SOS_NO_ERROR)
        SOSUI_LastError = r;
    return r;
}

void CloseSoundDetection()
{
    SOS_DetectUninit();
    SOSUI_DetectionStarted = 0;
}

// A loaded driver is shut down first. Flag bit 1 searches for the driver ID in *driverId,
// otherwise the first card found is taken; bits 2, 8 and 4 keep the caller's port, IRQ and DMA
// over the detected ones. The settings used are written back through all four pointers. Returns 0,
// or 1 to 4 for the step that failed.
int DetectSoundCard(uint8_t flags, char* nameBuffer, int32_t* driverId, int32_t* port, int32_t* irq,
                    int32_t* dma)
{
    if (SOSUI_DriverLoaded) {
        ShutdownSound();
        SOSUI_DriverLoaded = 0;
    }
    if (!SOSUI_DetectionStarted && StartSoundDetection() != SOS_NO_ERROR)
        return 1;
    HSOS handle = -1;
    if (flags & 1) {
        if ((SOSUI_LastError = SOS_DetectFindCard(uint32_t(*driverId), &SOSUI_Capabilities, &handle)) !=
            SOS_NO_ERROR)
            return 2;
    } else if ((SOSUI_LastError = SOS_DetectFindFirstCard(&SOSUI_Capabilities, &handle)) != SOS_NO_ERROR) {
        return 3;
    }
    TSosHardware hw;
    if ((SOSUI_LastError = SOS_DetectGetSettings(&hw)) != SOS_NO_ERROR)
        return 4;
    if (flags & 2)
        hw.port = *port;
    if (flags & 8)
        hw.irq = *irq;
    if (flags & 4)
        hw.dma = *dma;
    // The chosen settings are stored for a later StartDriver call as well as returned.
    SOSUI_Hardware = hw;
    *port = hw.port;
    *irq = hw.irq;
    *dma = hw.dma;
    *driverId = int32_t(SOSUI_Capabilities.driverId);
    if (nameBuffer) {
        // nameBuffer must hold at least the whole capability name; the last byte is forced to 0 so
        // the copy always ends.
        std::memcpy(nameBuffer, SOSUI_Capabilities.name, sizeof SOSUI_Capabilities.name);
        nameBuffer[sizeof SOSUI_Capabilities.name - 1] = 0;
    }
    return 0;
}

// ---------------------------------------------------------------------------
// Console chooser and set-up

namespace {

// An ID not in the table falls back to row 0, the first card.
int CardRow(uint16_t id)
{
    for (int i = 0; i < SOSUI_CARD_COUNT; i++)
        if (SOSUI_CardTable[i].DriverId == id)
            return i;
    return 0;
}

// Runs the chooser from a row; -1 when the console input ends.
int ChooseFrom(int row)
{
    std::printf("Press [SPACE] to select.\n");
    std::printf("Press \"<\" to move back.\n");
    std::printf("Press \">\" to move forward.\n");
    for (;;) {
        std::printf("Current Card Selected: %s\n [ID = %d]", SOSUI_CardTable[row].Name,
                    int(SOSUI_CardTable[row].DriverId));
        std::fflush(stdout);
        int c = std::getchar();
        // On end of input SOSUI_ChosenCard is left as it was.
        if (c == EOF)
            return -1;
        if (c == ' ')
            break;
        // Moving wraps at both ends: back from row 0 goes to the last row, forward from the last
        // goes to row 0. Any other character only shows the row again.
        if (c == ',')
            row = row == 0 ? SOSUI_CARD_COUNT - 1 : row - 1;
        else if (c == '.')
            row = row == SOSUI_CARD_COUNT - 1 ? 0 : row + 1;
    }
    SOSUI_ChosenCard = SOSUI_CardTable[row].DriverId;
    std::printf("\nSOUND CARD CHOSEN: %s\n\n", SOSUI_CardTable[row].Name);
    return row;
}

} // namespace

// Starts at the row of the card chosen last and returns that card's ID whether or not a choice was
// made.
uint16_t ChooseSoundCard()
{
    if (ChooseFrom(CardRow(SOSUI_ChosenCard)) >= 0)
        std::printf("\nSOUND SETUP DONE.\n");
    return SOSUI_ChosenCard;
}

int SetupSoundConsole()
{
    int32_t id = SOSUI_ChosenCard, port = 0, irq = 0, dma = 0;
    char name[64] = "";
    // Flags 0: detection takes the first card found and its own settings; the starting value of id
    // is not used for the search.
    if (DetectSoundCard(0, name, &id, &port, &irq, &dma) != 0) {
        std::printf("\nError : %s", SOS_GetErrorString(SOSUI_LastError));
        return 1;
    }
    std::printf("\n\nI think you have: %s\n\n", name);
    SOSUI_ChosenCard = uint16_t(id);
    // The chooser starts at the detected card, but the detected port, IRQ and DMA are kept
    // whatever card is picked.
    int row = ChooseFrom(CardRow(SOSUI_ChosenCard));
    if (row < 0)
        return 1;
    std::printf("\nSound Card = %s", SOSUI_CardTable[row].Name);
    std::printf("\nPort = %x", unsigned(port));
    std::printf("\nDMA = %x", unsigned(dma));
    std::printf("\nIRQ = %x", unsigned(irq));
    // Detection is closed before the driver starts, as InitSound does.
    if (SOSUI_DetectionStarted)
        CloseSoundDetection();
    // -1 keeps the stored driver timer rate.
    if (StartDriver(SOSUI_ChosenCard, port, irq, dma, -1) != 0) {
        std::printf("\nError : %s", SOS_GetErrorString(SOSUI_LastError));
        return 1;
    }
    std::printf("\nSOUND SETUP DONE.\n");
    return 0;
}

// ---------------------------------------------------------------------------
// Sample records and whole-file loading

void VoiceClipDone(HSOS, uint32_t, HSOS) { VOICE_Sounding = 0; }
// Like VoiceClipDone, runs as a sample-end callback and only clears its flag, so polling code sees
// the sample end.
void CitySoundDone(HSOS, uint32_t, HSOS) { MAP_CitySoundPlaying = 0; }

// Fields not set here stay zero from calloc. The end callback is read from SOSUI_SampleEndCallback
// at creation, so a later change to it does not reach records already made. The record does not
// copy data; it takes the pointer as it is.
TSampleStart* NewSampleStart(int32_t id, int32_t length, uint8_t* data)
{
    TSampleStart* s = static_cast<TSampleStart*>(std::calloc(1, sizeof(TSampleStart)));
    if (!s)
        return nullptr;
    s->data = data;
    s->length = uint32_t(length);
    s->repeat = 0;
    s->channel = 2;
    s->volume = 0x7FFF;
    s->id = id;
    s->callback = SOSUI_SampleEndCallback;
    s->port = 0;
    s->flags = 0x100;
    return s;
}

uint8_t* LoadAdpcmFile(const char* name, int bits, int32_t* outLength)
{
    if (outLength)
        *outLength = 0;
    // A null name is treated like a file that cannot be opened.
    FILE* f = name ? OpenMediaFile(name, "rb") : nullptr;
    if (!f)
        return nullptr;
    int32_t chunk = SOSUI_ReadChunkBytes > 0 ? SOSUI_ReadChunkBytes : 10240;
    uint8_t* read = static_cast<uint8_t*>(std::malloc(size_t(chunk)));
    std::fseek(f, 0, SEEK_END);
    long len = std::ftell(f);
    std::fseek(f, 0, SEEK_SET);
    // Output bytes per input byte: 4 for 16-bit output, 2 for 8-bit. The size check rejects files
    // whose output would not fit in an int32; for 16-bit that means more than 0x1FFFFFFF input
    // bytes.
    const int32_t perByte = bits == 16 ? 4 : 2;
    // An empty file holds no sound: nothing is loaded.
    if (!read || len <= 0 || len > 0x7FFFFFFF / perByte) {
        std::free(read);
        std::fclose(f);
        return nullptr;
    }
    uint32_t size = uint32_t(len) * uint32_t(perByte);
    uint8_t* out = static_cast<uint8_t*>(std::malloc(size));
    if (!out) {
        std::free(read);
        std::fclose(f);
        return nullptr;
    }
    // The output is locked because the driver reads it at interrupt time; FreeSampleBuffer unlocks
    // it with the same size.
    LockMemoryRegion(out, size);
    TAdpcmState st{};
    st.CompressedSize = int32_t(len);
    st.DecompressedSize = int32_t(size);
    st.OutputBits = int16_t(bits == 16 ? 16 : 8);
    InitAdpcmState(&st);
    int32_t total = 0;
    size_t n;
    // Reads go on while each read fills the whole chunk; a short read, including one at the end of
    // the file, ends the loop after decoding it.
    do {
        n = std::fread(read, 1, size_t(chunk), f);
        // Never more than the length measured: the buffer was made for it.
        if (total + int64_t(n) * perByte > int64_t(size))
            n = size_t((int64_t(size) - total) / perByte);
        if (n > 0) {
            st.Source = read;
            st.Dest = out + total;
            // total advances by what the decoder reports, and that total, not the computed size,
            // is what the caller gets as the length.
            total += DecodeAdpcm(&st, int32_t(n) * perByte);
        }
    } while (n == size_t(chunk));
    if (outLength)
        *outLength = total;
    std::free(read);
    std::fclose(f);
    return out;
}

void FreeSampleBuffer(uint8_t* buffer, int32_t size)
{
    if (!buffer)
        return;
    // A size of 0 or less only frees the buffer, leaving any lock in place.
    if (size > 0)
        UnlockMemoryRegion(buffer, uint32_t(size));
    std::free(buffer);
}

void SetSampleStartVolume(TSampleStart* s, int32_t volume)
{
    if (s)
        s->volume = volume;
}

void SetSampleRepeat(TSampleStart* s, int32_t count)
{
    if (!s)
        return;
    // The repeat flag stays set once set; only the count changes on later calls.
    s->flags |= SOS_SF_REPEAT;
    s->repeat = count;
}

void ToggleSampleFlags(TSampleStart* s, uint32_t bits)
{
    // XOR: calling twice with the same bits gives back the flags as they were.
    if (s)
        s->flags ^= bits;
}

int32_t SetDriverSampleVolume(HSOS handle, int32_t volume)
{
    return SOS_SetSampleVolume(SOSUI_DriverHandle, handle, volume);
}

void SetDriverMasterVolume(int32_t volume) { SOS_SetMasterVolume(SOSUI_DriverHandle, volume); }

int SampleHandleDone(HSOS handle) { return SOS_SampleDone(SOSUI_DriverHandle, handle) ? 1 : 0; }

int32_t StopSampleIfPlaying(HSOS handle)
{
    // A sample already done counts as stopped and returns 0 without calling the kit.
    if (SOS_SampleDone(SOSUI_DriverHandle, handle))
        return 0;
    return SOS_StopSample(SOSUI_DriverHandle, handle);
}

// Lowers the volume in steps - 1 even steps, then sets 0. Example: volume 1000 and 4 steps give
// 750, 500, 250, then 0. Each wait is seconds / steps * 1000 clock units; steps 0 or less jump
// straight to 0. It blocks the caller for the whole fade.
void FadeSampleOut(HSOS handle, float seconds, int32_t steps)
{
    if (steps > 0) {
        int32_t v = SOS_GetSampleVolume(SOSUI_DriverHandle, handle);
        if (v < 0)
            v = 0;
        uint32_t delay = uint32_t(int32_t(seconds / steps * 1000));
        for (int32_t i = 1; i < steps; i++) {
            SOS_SetSampleVolume(SOSUI_DriverHandle, handle, int32_t(int64_t(steps - i) * v / steps));
            WaitTicks(delay, nullptr);
        }
    }
    SOS_SetSampleVolume(SOSUI_DriverHandle, handle, 0);
}

// ---------------------------------------------------------------------------
// Loaders and helpers the game does not call

namespace {
// Reads the whole file or nothing; *length stays 0 on any failure, and a successful buffer is
// locked for the driver.
uint8_t* ReadRawFile(const char* name, int32_t* length)
{
    *length = 0;
    FILE* f = name ? OpenMediaFile(name, "rb") : nullptr;
    if (!f)
        return nullptr;
    std::fseek(f, 0, SEEK_END);
    long len = std::ftell(f);
    std::fseek(f, 0, SEEK_SET);
    uint8_t* p = len > 0 ? static_cast<uint8_t*>(std::malloc(size_t(len))) : nullptr;
    if (p && std::fread(p, 1, size_t(len), f) != size_t(len)) {
        std::free(p);
        p = nullptr;
    }
    std::fclose(f);
    if (p) {
        LockMemoryRegion(p, uint32_t(len));
        *length = int32_t(len);
    }
    return p;
}
} // namespace

int PlayRawFile(const char* name, int wait)
{
    int32_t len = 0;
    uint8_t* p = ReadRawFile(name, &len);
    if (!p)
        return 1;
    // Played through the stream's first record, as it is.
    TSampleStart* rec = &SOSUI_Stream.Half[0];
    std::memset(rec, 0, sizeof *rec);
    rec->data = p;
    rec->length = uint32_t(len);
    rec->channel = 2;
    rec->volume = 0x7FFF;
    rec->id = STREAM_SAMPLE_ID;
    HSOS h = SOS_StartSample(SOSUI_DriverHandle, rec);
    // When the start fails the buffer is released and the record no longer points at it.
    if (h == -1) {
        rec->data = nullptr;
        FreeSampleBuffer(p, len);
        return 1;
    }
    if (!wait)
        return 0; // the record keeps the data until the next stream opens
    // Waiting polls the driver until the sample is done, then releases the buffer and empties the
    // record.
    while (!SampleHandleDone(h))
        Plat_Yield();
    rec->data = nullptr;
    rec->length = 0;
    FreeSampleBuffer(p, len);
    return 0;
}

TSampleStart* LoadRawSample(const char* name, int32_t id)
{
    int32_t len = 0;
    uint8_t* p = ReadRawFile(name, &len);
    if (!p)
        return nullptr;
    // The record owns the buffer from here; FreeSampleRecord releases both.
    TSampleStart* s = NewSampleStart(id, len, p);
    if (!s)
        FreeSampleBuffer(p, len);
    return s;
}

TSampleStart* LoadAdpcmSample(const char* name, int32_t id)
{
    int32_t len = 0;
    uint8_t* p = LoadAdpcmFile(name, 16, &len);
    if (!p)
        return nullptr;
    TSampleStart* s = NewSampleStart(id, len, p);
    if (!s) {
        FreeSampleBuffer(p, len);
        return nullptr;
    }
    // The 16-bit flag is toggled on the default flags NewSampleStart sets, to match the 16-bit
    // decode above.
    s->flags ^= SOS_SF_16BIT;
    return s;
}

HSOS StartSampleRecord(TSampleStart* s) { return SOS_StartSample(SOSUI_DriverHandle, s); }

void FreeSampleRecord(TSampleStart* s)
{
    if (!s)
        return;
    // The record's length is the unlock size, matching the size the loaders locked.
    FreeSampleBuffer(static_cast<uint8_t*>(s->data), int32_t(s->length));
    std::free(s);
}

int32_t ActiveSampleCount() { return SOS_ActiveSampleCount(SOSUI_DriverHandle); }

// Raises the volume from 0 in steps - 1 even steps, then sets the target. Example: target 900 and
// 4 steps give 0, 300, 600, then 900. With fewer than 2 steps the target is set at once.
void FadeSampleIn(HSOS handle, float seconds, int32_t steps, int32_t target)
{
    if (steps > 1) {
        uint32_t delay = uint32_t(int32_t(seconds / steps * 1000));
        for (int32_t i = 0; i <= steps - 2; i++) {
            SOS_SetSampleVolume(SOSUI_DriverHandle, handle, int32_t(int64_t(target) * i / (steps - 1)));
            WaitTicks(delay, nullptr);
        }
    }
    SOS_SetSampleVolume(SOSUI_DriverHandle, handle, target);
}

void SetSampleLoopRegion(TSampleStart* s, int32_t count, uint32_t loopStart, uint32_t loopLength)
{
    if (!s)
        return;
    // Sets both the repeat and loop-region flags; the region is given as a start and a length in
    // the sample.
    s->flags |= SOS_SF_REPEAT | SOS_SF_LOOP_REGION;
    s->repeat = count;
    s->loopStart = loopStart;
    s->loopLength = loopLength;
}

void ClearKitSampleField(HSOS handle)
{
    // The kit keeps no field of its own per sample that the layer could clear
    // here; the slot is released by stopping it.
    (void)handle;
}
