// The voice queue: one voice channel, one entry at a time.
#include "shell/voicequeue.h"
#include "shell/shellport.h"

#include <cstdlib>
#include <cstring>
#include "engine/VEXILGUI.h"
#include "engine/mediapath.h"
#include "shell/gamestate.h"

// Entries 0 to VOICE_QueueCount-1 are in use; each removal zeroes the freed slot.
TVoiceQueueEntry VOICE_Queue[VOICE_QUEUE_MAX];
int32_t VOICE_QueueCount = 0;
// Set when servicing found nothing it could run; a runnable entry being queued clears it.
uint8_t VOICE_Idle = 0;
TSampleHandle VOICE_Handle = {-1, 255};
uint8_t VOICE_Started = 0;
TVoiceQueueEntry VOICE_Current = {nullptr, VOICE_CLIP, 0, 0, -1, -1};
uint8_t VOICE_ClearOnNewWorld = 1;

// Priority 1 entries go after the priority 1 entries already at the front; others go to the back.
// With [P1, P1, P0], a new P1 lands at 2 and the P0 moves to 3. Returns the slot, or -1 when the
// queue is full or the text copy fails. The text is copied, so the caller keeps its own.
int32_t QueueVoiceMessage(const char* text, int32_t kind, uint8_t flags, uint8_t priority, int32_t arg,
                          int32_t arg2)
{
    if (VOICE_QueueCount >= VOICE_QUEUE_MAX)
        return -1;
    int32_t pos = VOICE_QueueCount;
    if (priority == 1) {
        pos = 0;
        while (pos < VOICE_QueueCount && VOICE_Queue[pos].Priority == 1)
            pos++;
    }
    char* copy = nullptr;
    if (text) {
        size_t n = std::strlen(text);
        copy = static_cast<char*>(std::malloc(n + 1));
        if (!copy)
            return -1;
        std::memcpy(copy, text, n + 1);
    }
    for (int32_t i = VOICE_QueueCount; i > pos; i--)
        VOICE_Queue[i] = VOICE_Queue[i - 1];
    VOICE_Queue[pos] = TVoiceQueueEntry{copy, kind, flags, priority, arg, arg2};
    VOICE_QueueCount++;
    // Only entries that may run with the clock stopped wake an idle queue.
    if (flags < VOICE_CLOCK_ONLY)
        VOICE_Idle = 0;
    return pos;
}

void StopVoiceMessage()
{
    if (VOICE_Started) {
        StopSample(&VOICE_Handle, SF_FREESAMPLE | SF_FREEDATA);
        ClearSampleHandle(&VOICE_Handle);
        VOICE_Started = 0;
    }
    // Cleared even when no sample was started.
    VOICE_Sounding = 0;
}

// Loads and starts a clip on the voice channel; the end callback is in place
// only around the load, so that only this sample clears VOICE_Sounding.
static void StartVoiceClip(const char* path)
{
    // The callback is installed only for this load, so only the voice sample clears VOICE_Sounding
    // when it ends.
    SOSUI_SampleEndCallback = VoiceClipDone;
    int result = LoadSample(&VOICE_Handle, 1, path, 0, 0, 0);
    SOSUI_SampleEndCallback = nullptr;
    if (result == 0) {
        VOICE_Sounding = 1;
        VOICE_Started = 1;
        StartSample(&VOICE_Handle);
    } else {
        VOICE_Sounding = 0;
        VOICE_Started = 0;
        ClearSampleHandle(&VOICE_Handle);
    }
}

// Stops what is sounding, then runs the first entry allowed: any entry while the clock runs,
// otherwise only one flagged below VOICE_CLOCK_ONLY. Returns 1 and marks the queue idle when none
// qualifies, 0 after running one.
int32_t ServiceVoiceQueue()
{
    StopVoiceMessage();
    int32_t chosen = -1;
    bool clockRuns = GameState.ClockOn && GameState.ClockIsRunning;
    for (int32_t i = 0; i < VOICE_QueueCount; i++) {
        if (clockRuns || VOICE_Queue[i].Flags < VOICE_CLOCK_ONLY) {
            chosen = i;
            break;
        }
    }
    if (chosen < 0) {
        VOICE_Idle = 1;
        return 1;
    }
    VOICE_Current = VOICE_Queue[chosen];
    for (int32_t i = chosen; i + 1 < VOICE_QueueCount; i++)
        VOICE_Queue[i] = VOICE_Queue[i + 1];
    VOICE_QueueCount--;
    // Zeroing the vacated tail slot leaves the moved text pointer with a single owner.
    VOICE_Queue[VOICE_QueueCount] = TVoiceQueueEntry{};

    switch (VOICE_Current.Kind) {
    case VOICE_POPULARITY:
        CallHook(SHELL_Port.ShowPendingPopularityChange);
        break;
    case VOICE_ADVISOR_INTERRUPT:
        CallHook(SHELL_Port.CheckAdvisorInterrupt, int16_t(VOICE_Current.Arg));
        break;
    case VOICE_TRACER:
        CallHook(SHELL_Port.ShowTracerMessage, int16_t(VOICE_Current.Arg));
        break;
    case VOICE_CLIP:
        if (VOICE_Current.Text)
            StartVoiceClip(VOICE_Current.Text);
        break;
    default:
        break;
    }
    // The clip was loaded from the path above, so the copied text is no longer needed.
    std::free(VOICE_Current.Text);
    VOICE_Current.Text = nullptr;
    return 0;
}

// Bypasses the queue: whatever the voice channel holds is stopped and the clip starts at once.
int32_t PlayVoiceNow(const char* path)
{
    if (IsSampleHandleSet(&VOICE_Handle)) {
        StopSample(&VOICE_Handle, SF_FREESAMPLE | SF_FREEDATA);
        ClearSampleHandle(&VOICE_Handle);
    }
    StartVoiceClip(path);
    return 0;
}

void FadeOutVoiceMessage()
{
    if (!VOICE_Sounding)
        return;
    SetCursorShape(CURSOR_BUSY);
    // Fades over 2000 in 20 steps with the busy cursor showing, then stops the clip.
    FadeSample(&VOICE_Handle, 2000, 20);
    StopVoiceMessage();
    FlushEvents(-2);
    SetCursorShape(0);
}

// 255 drops every entry; any other value drops only entries whose Flags equal it. The survivors
// keep their order, and the texts of dropped entries are freed.
void PurgeVoiceQueue(uint8_t value)
{
    int32_t kept = 0;
    for (int32_t i = 0; i < VOICE_QueueCount; i++) {
        if (value == 255 || VOICE_Queue[i].Flags == value) {
            std::free(VOICE_Queue[i].Text);
            continue;
        }
        VOICE_Queue[kept++] = VOICE_Queue[i];
    }
    for (int32_t i = kept; i < VOICE_QueueCount; i++)
        VOICE_Queue[i] = TVoiceQueueEntry{};
    VOICE_QueueCount = kept;
}

void ClearVoiceForNewWorld()
{
    StopVoiceMessage();
    VOICE_Sounding = 0;
    VOICE_Started = 0;
    VOICE_Idle = 0;
    ClearSampleHandle(&VOICE_Handle);
    PurgeVoiceQueue(255);
}

// Four bytes, least significant first, matching GetInt32.
static void PutInt32(FILE* f, int32_t v)
{
    uint8_t b[4] = {uint8_t(v), uint8_t(v >> 8), uint8_t(v >> 16), uint8_t(v >> 24)};
    std::fwrite(b, 1, 4, f);
}

static bool GetInt32(FILE* f, int32_t* v)
{
    uint8_t b[4];
    if (std::fread(b, 1, 4, f) != 4)
        return false;
    *v = int32_t(uint32_t(b[0]) | uint32_t(b[1]) << 8 | uint32_t(b[2]) << 16 | uint32_t(b[3]) << 24);
    return true;
}

// For each entry: text length, the text without its terminator, kind, a flags byte, a priority
// byte, arg and arg2. An entry with "a.wav" takes 4+5+4+1+1+4+4 = 23 bytes.
void SaveVoiceQueue(FILE* f)
{
    PutInt32(f, VOICE_QueueCount);
    for (int32_t i = 0; i < VOICE_QueueCount; i++) {
        const TVoiceQueueEntry& e = VOICE_Queue[i];
        int32_t n = e.Text ? int32_t(std::strlen(e.Text)) : 0;
        PutInt32(f, n);
        if (n)
            std::fwrite(e.Text, 1, size_t(n), f);
        PutInt32(f, e.Kind);
        std::fputc(e.Flags, f);
        std::fputc(e.Priority, f);
        PutInt32(f, e.Arg);
        PutInt32(f, e.Arg2);
    }
}

// A clip path read from a saved world is opened later: only a path below the
// game's directories is taken (a configured directory in front, or a plain
// relative path).
static bool ClipPathIsSound(const char* text)
{
    const char* dirs[] = {GameConfig.SysVoiceDir, GameConfig.AdvisorsDir, GameConfig.TracerDir,
                          GameConfig.DataDir, GameConfig.SoundDir};
    // Empty directories are skipped; the first configured directory that prefixes the text
    // decides, checking the rest of the path.
    for (const char* d : dirs) {
        size_t n = std::strlen(d);
        if (n && std::strncmp(text, d, n) == 0)
            return MediaRelativeIsSafe(text + n);
    }
    return MediaRelativeIsSafe(text);
}

bool LoadVoiceQueue(FILE* f)
{
    // The queue is emptied first. Any bad count, length, text or kind stops the read, and every
    // entry read so far is dropped again.
    PurgeVoiceQueue(255);
    int32_t count = 0;
    bool ok = GetInt32(f, &count) && count >= 0 && count <= VOICE_QUEUE_MAX;
    for (int32_t i = 0; ok && i < count; i++) {
        TVoiceQueueEntry e{nullptr, 0, 0, 0, -1, -1};
        int32_t n = 0;
        ok = GetInt32(f, &n) && n >= 0 && n <= VOICE_TEXT_MAX;
        if (ok && n > 0) {
            e.Text = static_cast<char*>(std::malloc(size_t(n) + 1));
            ok = e.Text && std::fread(e.Text, 1, size_t(n), f) == size_t(n);
            if (ok) {
                e.Text[n] = 0;
                // A zero byte inside the text would make it shorter than its stored length and
                // fails the entry.
                ok = std::strlen(e.Text) == size_t(n) && ClipPathIsSound(e.Text);
            }
        }
        int flags = 0, priority = 0;
        ok = ok && GetInt32(f, &e.Kind) && (flags = std::fgetc(f)) != EOF && (priority = std::fgetc(f)) != EOF &&
             GetInt32(f, &e.Arg) && GetInt32(f, &e.Arg2) && e.Kind >= VOICE_CLIP && e.Kind <= VOICE_TRACER;
        if (!ok) {
            std::free(e.Text);
            break;
        }
        e.Flags = uint8_t(flags);
        e.Priority = uint8_t(priority);
        VOICE_Queue[VOICE_QueueCount++] = e;
    }
    if (!ok)
        PurgeVoiceQueue(255);
    // Whatever happens, the channel is stopped and reset, so the next service starts the loaded
    // queue from its head.
    if (IsSampleHandleSet(&VOICE_Handle))
        StopSample(&VOICE_Handle, SF_FREESAMPLE | SF_FREEDATA);
    ClearSampleHandle(&VOICE_Handle);
    VOICE_Started = 0;
    VOICE_Sounding = 0;
    VOICE_Idle = 0;
    return ok;
}
