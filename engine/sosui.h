// The sound layer over the sound kit: start-up and shut-down of the digital
// driver, the tick counter SOSClock that all game time is measured on, the
// card table and detection, memory locking, sample records and whole-file
// .cmp loading. Shared with the installer: nothing here needs the game.
#pragma once
#include <cstdint>

#include "platform/sos.h"

// ---- clock ----------------------------------------------------------------
// About 960 units a second (+8 at 120 Hz), used as milliseconds everywhere.
extern uint32_t SOSClock;
extern int32_t SOSUI_TimerRate;

// ---- module state ----------------------------------------------------------
extern int32_t SOSUI_SampleRate;      // 11025 until InitSound gives another
extern int32_t SOSUI_DriverTimerRate; // 45 until InitSound gives another
extern uint32_t SOSUI_DmaBufferSize;  // 4096
extern int32_t SOSUI_HalfBufferBytes; // stream half-buffer, 102400
extern int32_t SOSUI_ReadChunkBytes;  // one file read of the loaders and the stream, 10240
extern uint8_t SOSUI_PageLocking;
extern uint8_t SOSUI_DetectionStarted;
extern uint8_t SOSUI_DriverLoaded;
extern HSOS SOSUI_DriverHandle;
extern HSOS SOSUI_DriverTimerHandle;
extern HSOS SOSUI_ClockTimerHandle;
extern int32_t SOSUI_LastError;
extern TSosHardware SOSUI_Hardware;
extern TSosInitDriver SOSUI_InitDriver;
extern TSosCapabilities SOSUI_Capabilities;

// ---- card table --------------------------------------------------------------
struct TSoundCard {
    const char* Name;
    uint16_t DriverId;
};
constexpr int SOSUI_CARD_COUNT = 54;
extern const TSoundCard SOSUI_CardTable[SOSUI_CARD_COUNT];
extern uint16_t SOSUI_ChosenCard; // 0xE000 until a chooser picks another

// ---- start-up, shut-down, detection -------------------------------------------
int32_t InitSound(int32_t cardId, int32_t port, int32_t irq, int32_t dma, int32_t sampleRate,
                  int32_t driverTimerRate, int32_t halfBufferBytes, int32_t chunkBytes);
int32_t ShutdownSound();
void OpenSOSClock();
void CloseSOSClock();
uint32_t GetSOSClock();
void SOSClockTick();
// Busy-waits until SOSClock has advanced by ticks, calling idle (when given)
// and yielding to the platform in every round; with no idle routine the
// wait rests (RestUntilTick) when it can. Returns the clock.
uint32_t WaitTicks(uint32_t ticks, void (*idle)());
// The Plat_NowMicros at which SOSClock reaches tick, from the clock's timer
// event; false when it has already or the clock is not open.
bool SOSClockDueMicros(uint32_t tick, uint64_t* us);
// Lets time pass without polling until SOSClock reaches tick or input may
// have come, ending leadUs earlier (Plat_Rest); false when the platform
// cannot rest now or the time has come.
bool RestUntilTick(uint32_t tick, uint64_t leadUs = 0);

void LockSoundMemory();
void UnlockSoundMemory();
int LockMemoryRegion(const void* address, uint32_t bytes);
int UnlockMemoryRegion(const void* address, uint32_t bytes);

int32_t StartSoundDetection();
void CloseSoundDetection();
int DetectSoundCard(uint8_t flags, char* nameBuffer, int32_t* driverId, int32_t* port, int32_t* irq,
                    int32_t* dma);

// Console chooser and console set-up (neither program calls them).
uint16_t ChooseSoundCard();
int SetupSoundConsole();

// ---- sample records and loading ------------------------------------------------
// The end callback the next NewSampleStart puts into its record (none: null).
extern TSosSampleCallback SOSUI_SampleEndCallback;

// The two sample-end flags. They live with SOSClock in the layer's locked
// data block; the voice queue and the map screens read and set them.
extern uint8_t VOICE_Sounding;
extern uint8_t MAP_CitySoundPlaying;
void VoiceClipDone(HSOS driver, uint32_t action, HSOS sample);
void CitySoundDone(HSOS driver, uint32_t action, HSOS sample);

TSampleStart* NewSampleStart(int32_t id, int32_t length, uint8_t* data);
uint8_t* LoadAdpcmFile(const char* name, int bits, int32_t* outLength);
void FreeSampleBuffer(uint8_t* buffer, int32_t size);
void SetSampleStartVolume(TSampleStart* s, int32_t volume);
void SetSampleRepeat(TSampleStart* s, int32_t count);
void ToggleSampleFlags(TSampleStart* s, uint32_t bits);
int32_t SetDriverSampleVolume(HSOS handle, int32_t volume);
void SetDriverMasterVolume(int32_t volume);
int SampleHandleDone(HSOS handle);
int32_t StopSampleIfPlaying(HSOS handle);
void FadeSampleOut(HSOS handle, float seconds, int32_t steps);

// Loaders and helpers the game does not call.
int PlayRawFile(const char* name, int wait);
TSampleStart* LoadRawSample(const char* name, int32_t id);
TSampleStart* LoadAdpcmSample(const char* name, int32_t id);
HSOS StartSampleRecord(TSampleStart* s);
void FreeSampleRecord(TSampleStart* s);
int32_t ActiveSampleCount();
void FadeSampleIn(HSOS handle, float seconds, int32_t steps, int32_t target);
void SetSampleLoopRegion(TSampleStart* s, int32_t count, uint32_t loopStart, uint32_t loopLength);
void ClearKitSampleField(HSOS handle);
