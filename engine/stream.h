// The one music and speech stream: a .cmp file or a whole .cmp image in
// memory played through two half-buffers, the idle half refilled by the
// pumps of the main loop and of every wait.
#pragma once
#include <cstdint>
#include <cstdio>

#include "engine/adpcm.h"
#include "engine/sosui.h"

struct TFlic;

struct TSoundStream {
    TSampleStart Half[2];
    int32_t HalfIndex;      // the half filled last
    uint8_t Playing;
    uint32_t Refilled;      // the idle half holds data not yet handed to the kit
    uint8_t Starved;        // a half ended with nothing fresh to follow it
    uint8_t FromMemory;
    FILE* File;
    uint8_t* ReadBuffer;
    int32_t ReadBytes;
    const uint8_t* Image;
    int32_t ImageLength;
    int32_t Position;
    int32_t HalfBytes;
    int32_t CompressedPerHalf;
    int32_t Bits;
    TAdpcmState Decoder;
    HSOS KitHandle;
    uint8_t FadeDirection;  // 0 none, 1 in, 2 out
    int32_t FadeSteps;
    int32_t FadeCounter;
    int32_t FadeVolume;     // target of a fade-in, start of a fade-out
    int32_t FadeDelay;
    uint32_t NextFadeTime;  // 0: no step pending
};

extern TSoundStream SOSUI_Stream;
extern uint8_t SOSUI_StreamLoop;

constexpr int32_t STREAM_SAMPLE_ID = 0xF000;

uint8_t OpenStreamFile(const char* name, int bits);
uint8_t OpenStreamMemory(const uint8_t* image, int32_t length, int bits, int32_t secondsPerHalf);
void ToggleStreamFlags(uint32_t bits);
HSOS StartStream();
void ServiceStream(TFlic** flics, int count);
void StreamBufferDone(HSOS driver, uint32_t action, HSOS sample);
void StopStream();
void CloseStream();
void SetStreamVolume(int32_t volume);
void FadeStreamOut(float seconds, int32_t steps);
void FadeStreamIn(float seconds, int32_t steps, int32_t target);
void BeginStreamFadeIn(float seconds, int32_t steps, int32_t target);
void StepStreamFadeIn();
void BeginStreamFadeOut(float seconds, int32_t steps);
void StepStreamFadeOut();

// One pass of the stream pump: refill when due, then one fade step when due.
void RunStreamPump(TFlic** flics, int count);

// Steps the due animations between the pieces of a file refill. The media
// layer sets it; without it (the installer) a refill steps nothing.
using TStreamFlicStepper = void (*)(TFlic** flics, int count);
extern TStreamFlicStepper SOSUI_StreamStepFlics;

// Not called by the game.
uint8_t OpenRawStreamFile(const char* name);
int PlayRawStream(const char* name);
int PlayAdpcmStream(const char* name);
void RefillMemoryStream();
