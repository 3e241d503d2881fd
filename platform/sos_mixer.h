// Internal to platform/: the sound kit's mixer and its output devices.
//
// The mixer state sits behind one mutex: the audio thread (SDL) takes it for
// each block it renders, the main thread for every kit call. The audio thread
// never runs game code: a sample that runs out of data leaves a notice that
// the main thread takes in its poll and turns into the end callback.
#pragma once
#include <cstdint>

#include "platform/sos.h"

struct SosNotice {
    TSosSampleCallback callback;
    HSOS driver;
    HSOS sample;
    uint32_t generation;
};

// ---- mixer (sos_mixer.cpp) ----
void Mix_Reset();                        // silence every voice, drop every notice
void Mix_SetDriver(HSOS driver, uint32_t driverRate);
HSOS Mix_Start(const TSampleStart* s);   // sample handle or -1
int32_t Mix_Stop(HSOS sample);
int32_t Mix_Done(HSOS sample);
HSOS Mix_Continue(HSOS sample, const TSampleStart* s);
int32_t Mix_SetVolume(HSOS sample, int32_t volume);
int32_t Mix_GetVolume(HSOS sample);
int32_t Mix_SetMaster(int32_t volume);
int32_t Mix_ActiveCount();
// Nothing sounds and no end notice waits: the mix is silence.
bool Mix_Quiet();
// An end notice waits for the main thread.
bool Mix_NoticeWaits();
// How many frames the mix renders from here before its state changes where
// the main thread can see it: a voice's record runs out (its end notice) or
// a voice's last frame is heard (it is done). UINT64_MAX when nothing will
// change but by a call (nothing plays, or it repeats for ever).
uint64_t Mix_FramesToNextChange();
void Mix_Speaker(uint32_t hz);           // 0 = off
// True when the frames rendered left an end notice.
bool Mix_Render(int16_t* out, uint32_t frames);
// Takes the oldest notice; false when none is left.
bool Mix_TakeNotice(SosNotice* n);
// The notice's callback has run: the sample's slot may be reused when it has
// ended and no other notice waits for it.
void Mix_NoticeDone(const SosNotice& n);

// ---- output devices (sos_audio_sdl.cpp) ----
enum SosOutUser : unsigned { SOS_OUT_DRIVER = 1, SOS_OUT_SPEAKER = 2 };
int Out_Open(unsigned user);   // 0, or -1 when nothing can play
void Out_Close(unsigned user); // the device closes when its last user leaves
bool Out_IsOpen();
bool Out_IsSdl();              // an SDL device (not the null device) plays
void Out_Sync();               // null device: mix up to Plat_NowMicros
bool Out_CardPresent();        // an SDL audio device can be used
// Tests: open the SDL device even when the backend is headless.
void Out_PreferSdl(bool prefer);
// The last opening wanted an audio device and none opened.
bool Out_DeviceMissing();

// ---- kit (sos.cpp) ----
void Kit_DeliverNotices();     // runs pending end callbacks
