// The voice queue: everything the game says to the player outside a screen's
// own sounds goes through one voice channel, one entry at a time.
#pragma once
#include <cstdint>
#include <cstdio>

#include "engine/READFLC.h"

enum : int32_t {
    VOICE_CLIP = -1,
    VOICE_POPULARITY = 0,
    VOICE_ADVISOR_INTERRUPT = 1,
    VOICE_TRACER = 2,
};
constexpr uint8_t VOICE_CLOCK_ONLY = 0x80;
constexpr int VOICE_QUEUE_MAX = 30;
// Longest clip path a saved world may carry.
constexpr int32_t VOICE_TEXT_MAX = 255;

struct TVoiceQueueEntry {
    char* Text; // owned copy of the clip's path, or null
    int32_t Kind;
    uint8_t Flags;
    uint8_t Priority;
    int32_t Arg;
    int32_t Arg2;
};

extern TVoiceQueueEntry VOICE_Queue[VOICE_QUEUE_MAX];
extern int32_t VOICE_QueueCount;
extern uint8_t VOICE_Idle;
extern TSampleHandle VOICE_Handle;
extern uint8_t VOICE_Started;
extern TVoiceQueueEntry VOICE_Current; // its Text is not owned (freed when run)
extern uint8_t VOICE_ClearOnNewWorld;
// VOICE_Sounding lives with the sound layer's interrupt-time flags (engine/sosui.h).

int32_t QueueVoiceMessage(const char* text, int32_t kind, uint8_t flags, uint8_t priority, int32_t arg,
                          int32_t arg2);
int32_t ServiceVoiceQueue();
void StopVoiceMessage();
int32_t PlayVoiceNow(const char* path);
void FadeOutVoiceMessage();
void PurgeVoiceQueue(uint8_t value);
void SaveVoiceQueue(FILE* f);
// A queue that does not read back whole and sound is dropped: the queue is
// left empty and false returned.
bool LoadVoiceQueue(FILE* f);
// What a new world does with the channel and the queue.
void ClearVoiceForNewWorld();
