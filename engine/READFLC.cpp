// The sample database and the FLC reader, player and frame events.
#include "engine/READFLC.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <string>

#include "engine/READFLC2.h"
#include "engine/VEXILGUI.h"
#include "engine/mediapath.h"
#include "engine/stream.h"
#include "engine/timers.h"
#include "platform/framebuf.h"
#include "platform/mw.h"
#include "platform/mw_input.h"
#include "platform/plat.h"
#include "platform/fatal.h"
#include "platform/pools.h"

// ---------------------------------------------------------------------------
// Sample database state

TSampleData* DBASE_SampleData[DBASE_DATA_SLOTS];
// Each entry is a record that NewActiveSample allocates and FreeActiveSample frees. A null entry
// is a free slot, and the entry's index is the Index half of a sample handle.
TActiveSample* DBASE_ActiveSamples[DBASE_ACTIVE_SLOTS];
// Entries 0 to DBASE_PlayCount-1 name the started samples that have FreeFlags, so that ReapSamples
// can free them once their voice is done. Removal moves the last entry into the gap, so the order
// is not kept. Entries past the count hold kNoSerial and kNoIndex.
TSampleHandle DBASE_PlayList[DBASE_PLAYLIST_SIZE];
uint8_t DBASE_PlayCount = 0;
// While this is zero, LoadSoundData, NewActiveSample, LoadSample and StartSample refuse, and
// IsSampleDone, WaitSample and PlaySampleAndWait return 0 at once.
uint8_t DBASE_SoundOn = 1;
// Only samples that LoadSample reads from a file (type 1) start at this volume; the other types
// start at 0x7FFF.
int32_t DBASE_DefaultVolume = 0x7FFF;
// Written by SetMasterVolume. FadeMasterVolume fades down from this value, and FadePaletteOut in
// INIT.cpp scales the volume from it.
int32_t DBASE_MasterVolume = 0x7FFF;
int32_t DBASE_ReapInterval = 500;
// ReapSamples sets this to SOSClock plus DBASE_ReapInterval when it finishes, and InitMedia sets
// the first value.
uint32_t DBASE_NextReapTime = 500;
// When set, LoadSample prints each sound file's name at 10,400. It first prints a row of blanks
// there, so a shorter name does not leave the end of a longer one showing.
uint8_t FLC_ShowSoundName = 0;

// ---------------------------------------------------------------------------
// Reader state

int32_t FLC_ScreenSize[2] = {MW_SCREEN_W, MW_SCREEN_H};
// All four edges are inclusive. SetFlicClip(nullptr) sets it back to the FLC_ScreenSize area.
TFlicRect FLC_ClipRect = {0, 0, MW_SCREEN_W - 1, MW_SCREEN_H - 1};
// A percentage: 100 leaves the animation's colours as they are, and FlicPaletteHook scales every
// other value.
uint8_t FLC_Brightness = 100;
// When zero, FlicPaletteHook still works out the colours but does not write them to the screen
// palette. ShowFrameFadeIn sets it to zero so that it can fade them in itself.
uint8_t FLC_WritePalette = 1;
uint8_t FLC_KeepPalette = 0;
// 256 entries of three 8-bit components, stored at the entry's own index. Only FlicPaletteHook
// fills it, and only while FLC_KeepPalette is set.
uint8_t FLC_PaletteCopy[768];
// When set, ReadFrames prints the header fields and running byte total of each frame it loads.
uint8_t FLC_TraceLoad = 0;
uint8_t FLC_ShowFreeMemory = 0;
// When set, LoadFrameEvents puts FLC_EventDir directly in front of each name in the event file, so
// the directory must carry its own trailing separator.
uint8_t FLC_UseEventDir = 0;
std::string FLC_EventDir;
// CloseFlic clears this when it closes the animation it points to, so it never keeps pointing at
// freed memory from that path.
TFlic* CurFlic = nullptr;

namespace {

// NewActiveSample takes this modulo DBASE_SERIAL_WRAP as the new serial, and advances it only
// after the sample is stored.
int32_t g_serialCounter = 0;
// A sample's record points into the sound that was in its slot when it was
// made; a slot freed and loaded again holds another sound, so the sample is
// bound to the sound by its generation rather than by the slot alone.
uint32_t g_dataGeneration = 0;
// Set together with g_waitHook by SetSampleWaitHook. The stack is used to find the control and
// zone under the mouse while a sample is waited on.
TScreenStack* g_waitHookStack = nullptr;
TSampleWaitHook g_waitHook = nullptr;

// A handle with this serial is empty. Play-list entries past DBASE_PlayCount also carry it.
const int32_t kNoSerial = -1;
const uint8_t kNoIndex = 255;

// Each OpenFlic that succeeds takes one count and each CloseFlic gives one back. Each node made by
// AddFrameEvent is counted in the second pool until FreeEventList frees it.
TPoolCount g_flicPool = {"animations", 0, false};
TPoolCount g_eventPool = {"frame events", 0, false};

// Counts the non-null pointers in a fixed table. The size N is deduced from the array, so each
// gauge follows its table's real length.
template <typename T, size_t N> int32_t Taken(T* const (&table)[N])
{
    int32_t n = 0;
    for (T* p : table) n += p != nullptr;
    return n;
}
int32_t SoundDataInUse() { return Taken(DBASE_SampleData); }
int32_t ActiveSamplesInUse() { return Taken(DBASE_ActiveSamples); }
// The samples the kit itself is playing.
int32_t VoicesInUse() { return SOSUI_DriverLoaded ? SOS_ActiveSampleCount(SOSUI_DriverHandle) : 0; }

// The active sample a handle names, or null when the handle is empty or
// stale (its slot emptied or reused by another sample).
TActiveSample* HandleSample(const TSampleHandle* h)
{
    // A handle is resolved only when its serial still matches the record in its slot. Example: a
    // handle {Serial 7, Index 3} whose slot was freed and then reused by serial 9 yields null, not
    // the new sample.
    if (!h || h->Serial == kNoSerial || h->Index >= DBASE_ACTIVE_SLOTS)
        return nullptr;
    TActiveSample* s = DBASE_ActiveSamples[h->Index];
    if (!s || s->Serial != h->Serial)
        return nullptr;
    return s;
}

// Removes only the first entry with this serial, by moving the last entry into its place. Example:
// [A,B,C] without A becomes [C,B] with a count of 2. A serial that is not listed changes nothing.
void RemoveFromPlayList(int32_t serial)
{
    for (int i = 0; i < DBASE_PlayCount; i++) {
        if (DBASE_PlayList[i].Serial == serial) {
            DBASE_PlayCount--;
            DBASE_PlayList[i] = DBASE_PlayList[DBASE_PlayCount];
            DBASE_PlayList[DBASE_PlayCount].Serial = kNoSerial;
            DBASE_PlayList[DBASE_PlayCount].Index = kNoIndex;
            return;
        }
    }
}

// A linear scan of the live entries only. StartSample uses it so that a restarted sample is listed
// once.
bool InPlayList(int32_t serial)
{
    for (int i = 0; i < DBASE_PlayCount; i++)
        if (DBASE_PlayList[i].Serial == serial)
            return true;
    return false;
}

// Stops every started voice that plays from a data slot about to be freed.
void StopVoicesOfSlot(uint8_t slot)
{
    for (int i = 0; i < DBASE_ACTIVE_SLOTS; i++) {
        TActiveSample* s = DBASE_ActiveSamples[i];
        // NULL_SAMPLE_HANDLE means no voice was started or the voice was stopped, and -1 is what a
        // failed start leaves. Only a real voice handle is stopped here.
        if (s && s->DataSlot == slot && s->SampleHandle != NULL_SAMPLE_HANDLE && s->SampleHandle != -1) {
            StopSampleIfPlaying(s->SampleHandle);
            s->SampleHandle = NULL_SAMPLE_HANDLE;
            // Its voice is over: the reaper no longer waits on it, so one
            // that was to free itself at its end is freed now.
            RemoveFromPlayList(s->Serial);
            // Freeing sets this table entry to null. The loop goes on with the next index, so the
            // records it has not reached yet are still checked.
            if (s->FreeFlags & SF_FREESAMPLE)
                FreeActiveSample(uint8_t(i));
        }
    }
}

// Only ReapSamples calls this, so the exit marker always names the reaper whatever the expression
// was.
[[noreturn]] void AssertionFailed(const char* expr)
{
    std::printf("Assertion failed: %s, file READFLC\n", expr);
    OopsExit("READFLC:REAPSAMPLES(0)");
}

// Called once when a wait ends. It asks HitTestMouse for the pointer's current position and for
// the control and zone under it, so the hook ends on where the mouse really rests.
void WaitHookAtMouse()
{
    if (!g_waitHook)
        return;
    int x = 0, y = 0;
    TControl* c = nullptr;
    THotSpot* z = nullptr;
    HitTestMouse(g_waitHookStack, &x, &y, &c, &z);
    g_waitHook(x, y, z, c);
}

void WaitHookMove(const TMwEvent& ev)
{
    // Only mouse-move events reach the hook. Without a screen stack, the zone and control it gets
    // are null.
    if (!g_waitHook || !(ev.Type & MW_EVENT_MOUSE_MOVED))
        return;
    TControl* c = g_waitHookStack ? FindControlAt(g_waitHookStack, ev.X, ev.Y) : nullptr;
    THotSpot* z = g_waitHookStack ? FindZoneAt(g_waitHookStack, ev.X, ev.Y) : nullptr;
    g_waitHook(ev.X, ev.Y, z, c);
}

// Steps the due animations of a list: the stream refill calls it between pieces.
void StepDueFlics(TFlic** flics, int count)
{
    // InitMedia installs this as SOSUI_StreamStepFlics. An entry is skipped when it is null,
    // stopped, on a frame outside 0..Frames, on a frame not loaded yet, or not yet due by
    // SOSClock.
    for (int i = 0; flics && i < count; i++) {
        TFlic* f = flics[i];
        if (!f || !f->IsPlaying || f->CurFrame < 0 || f->CurFrame > f->Header.Frames)
            continue;
        if (!f->Frames[f->CurFrame].Header || !SOSClockPassed(f->NextStepTime))
            continue;
        if (f->Mode == FLC_STREAM)
            StepStreamedFlic(f);
        else
            StepFlic(f);
    }
}

} // namespace

// ---------------------------------------------------------------------------
// Data slots

uint8_t LoadSoundData(uint8_t slot, int kind, const void* source, int32_t length)
{
    // Returns the slot that now holds the sound, or 255 for every failure, including when sound is
    // off.
    if (!DBASE_SoundOn)
        return 255;
    // 255 asks for the first empty slot from DBASE_FIRST_AUTO_SLOT upward. Slots below that are
    // given out only when a caller names them, as LoadClickSound does with slot 0.
    if (slot == 255) {
        for (int i = DBASE_FIRST_AUTO_SLOT; i < DBASE_DATA_SLOTS; i++)
            if (!DBASE_SampleData[i]) {
                slot = uint8_t(i);
                break;
            }
        if (slot == 255)
            return 255;
    } else if (slot >= DBASE_DATA_SLOTS || DBASE_SampleData[slot]) {
        return 255;
    }
    uint8_t* sound = nullptr;
    int32_t bytes = 0;
    // Kind 1 takes source as a file name. The busy cursor is shown for the duration of the load.
    if (kind == 1) {
        if (!source)
            return 255;
        SetCursorShape(CURSOR_BUSY);
        sound = LoadAdpcmFile(static_cast<const char*>(source), 16, &bytes);
        // Back to the normal pointer whatever was shown before.
        SetCursorShape(0);
        if (!sound)
            return 255;
        // A file that decodes to no bytes is given back at once rather than being stored as an
        // empty sound.
        if (bytes <= 0) {
            FreeSampleBuffer(sound, 1);
            return 255;
        }
    } else if (kind == 0) {
        if (!source || length <= 0)
            return 255;
        sound = static_cast<uint8_t*>(const_cast<void*>(source));
        bytes = length;
    } else {
        return 255;
    }
    TSampleData* d = static_cast<TSampleData*>(std::calloc(1, sizeof(TSampleData)));
    if (!d) {
        // Only a buffer this call loaded is given back. Memory passed in as kind 0 stays with its
        // caller.
        if (kind == 1)
            FreeSampleBuffer(sound, bytes);
        return 255;
    }
    d->Sound = sound;
    d->Length = bytes;
    // Example: slot 6 is loaded as generation 4, freed, then loaded with another sound as
    // generation 5. A sample made on generation 4 then fails in StartSample with code 6 instead of
    // playing the new sound.
    d->Generation = ++g_dataGeneration;
    DBASE_SampleData[slot] = d;
    return slot;
}

// Returns 1 for slot 255, 2 for a slot that is out of range or empty, and 0 once the slot is
// emptied. With freeBuffer zero, only the record is dropped, voices are not stopped, and the sound
// memory is left alone.
int FreeSoundData(uint8_t slot, int freeBuffer)
{
    if (slot == 255)
        return 1;
    if (slot >= DBASE_DATA_SLOTS || !DBASE_SampleData[slot])
        return 2;
    TSampleData* d = DBASE_SampleData[slot];
    if (freeBuffer && d->Sound) {
        // No voice may go on playing memory that is given back.
        StopVoicesOfSlot(slot);
        // A stored length of zero or less is passed on as 1.
        FreeSampleBuffer(d->Sound, d->Length > 0 ? d->Length : 1);
    }
    std::free(d);
    DBASE_SampleData[slot] = nullptr;
    return 0;
}

// Every slot from firstSlot to the end is freed together with its sound. Empty slots just return 2
// and are passed over.
void FreeSoundDataFrom(uint8_t firstSlot)
{
    if (firstSlot == 255)
        return;
    for (int i = firstSlot; i < DBASE_DATA_SLOTS; i++)
        FreeSoundData(uint8_t(i), 1);
}

// ---------------------------------------------------------------------------
// Active samples and handles

uint8_t NewActiveSample(uint8_t index, uint8_t dataSlot, uint8_t freeFlags)
{
    // Returns the index of the new sample, or 255 when sound is off, the data slot is empty or out
    // of range, or no index is free.
    if (!DBASE_SoundOn)
        return 255;
    if (dataSlot >= DBASE_DATA_SLOTS || !DBASE_SampleData[dataSlot])
        return 255;
    // On index 255 the table is searched twice. If the first pass finds no free entry, ReapSamples
    // frees the finished samples that free themselves, and the second pass looks again.
    if (index == 255) {
        for (int pass = 0; pass < 2 && index == 255; pass++) {
            for (int i = 0; i < DBASE_ACTIVE_SLOTS; i++)
                if (!DBASE_ActiveSamples[i]) {
                    index = uint8_t(i);
                    break;
                }
            if (index == 255 && pass == 0)
                ReapSamples();
        }
        if (index == 255)
            return 255;
    } else if (index >= DBASE_ACTIVE_SLOTS || DBASE_ActiveSamples[index]) {
        return 255;
    }
    TActiveSample* s = static_cast<TActiveSample*>(std::calloc(1, sizeof(TActiveSample)));
    // Example: with a counter of DBASE_SERIAL_WRAP + 2, the serial is 2. Serials therefore come
    // round again after DBASE_SERIAL_WRAP samples.
    int32_t serial = g_serialCounter % DBASE_SERIAL_WRAP;
    TSampleData* d = DBASE_SampleData[dataSlot];
    TSampleStart* rec = s ? NewSampleStart(serial, d->Length, d->Sound) : nullptr;
    // Running out of memory here is fatal: the program exits instead of returning 255.
    if (!rec) {
        std::free(s);
        OopsExit("READFLC:NEWACTIVESAMPLE(0)");
    }
    ToggleSampleFlags(rec, 0x80);
    s->Start = rec;
    s->SampleHandle = NULL_SAMPLE_HANDLE;
    s->Serial = serial;
    s->DataSlot = dataSlot;
    s->FreeFlags = freeFlags;
    // Binds the sample to the sound now in the slot; StartSample compares this with the slot's
    // generation.
    s->DataGeneration = d->Generation;
    g_serialCounter++;
    DBASE_ActiveSamples[index] = s;
    return index;
}

// Returns -2 for 255 or an index out of range, -1 for an empty index, and 0 once the sample is
// freed.
int FreeActiveSample(uint8_t index)
{
    if (index == 255 || index >= DBASE_ACTIVE_SLOTS)
        return -2;
    TActiveSample* s = DBASE_ActiveSamples[index];
    if (!s)
        return -1;
    if (s->SampleHandle != NULL_SAMPLE_HANDLE && s->SampleHandle != -1)
        StopSampleIfPlaying(s->SampleHandle);
    // A listed sample freed by anyone else must leave the play list too.
    RemoveFromPlayList(s->Serial);
    // The start record belongs to the sample and is freed with it.
    std::free(s->Start);
    std::free(s);
    DBASE_ActiveSamples[index] = nullptr;
    return 0;
}

// Gives kNoIndex for a null handle. It does not check whether the handle is stale.
uint8_t SampleHandleSlot(const TSampleHandle* h) { return h ? h->Index : kNoIndex; }

void SetSampleHandle(TSampleHandle* h, int32_t serial, uint8_t index)
{
    if (!h)
        return;
    h->Serial = serial;
    h->Index = index;
}

void ClearSampleHandle(TSampleHandle* h) { SetSampleHandle(h, kNoSerial, kNoIndex); }

// Only the serial is tested. A set handle may still be stale, and HandleSample is what tells.
int IsSampleHandleSet(const TSampleHandle* h) { return (h && h->Serial != kNoSerial) ? 1 : 0; }

// ---------------------------------------------------------------------------
// Playing

int LoadSample(TSampleHandle* out, int type, const void* source, int32_t lengthOrSlot, int start,
               uint8_t freeFlags)
{
    // Returns 0 on success and 1 with sound off. Otherwise each type has its own codes: type 1
    // gives 2, 10, 4, and 3 for a failed start; type 2 gives 9, and 8 for a failed start; type 0
    // gives 5, 10, 7, and 6 for a failed start. Any other type gives 10.
    if (!DBASE_SoundOn)
        return 1;
    uint8_t slot = 255, index = 255;
    int32_t volume = 0x7FFF;
    // The code returned when the sample is made but StartSample then refuses it. The sample is
    // left allocated in that case.
    int failedStart = 0;
    switch (type) {
    case 1: {
        if (!source)
            return 2;
        if (FLC_ShowSoundName) {
            TracePrint(10, 400, "                                        ", 0);
            TracePrint(10, 400, static_cast<const char*>(source), 0);
        }
        slot = LoadSoundData(255, 1, source, 0);
        if (slot == 255)
            return 10;
        index = NewActiveSample(255, slot, freeFlags);
        if (index == 255) {
            // Undoes the load, so that a failed sample does not leave a slot full.
            FreeSoundData(slot, 1);
            return 4;
        }
        volume = DBASE_DefaultVolume;
        failedStart = 3;
        break;
    }
    case 2:
        // Type 2 plays a sound already loaded: lengthOrSlot is its data slot, and nothing is
        // loaded or freed here.
        if (lengthOrSlot < 0 || lengthOrSlot >= DBASE_DATA_SLOTS)
            return 9;
        index = NewActiveSample(255, uint8_t(lengthOrSlot), freeFlags);
        if (index == 255)
            return 9;
        failedStart = 8;
        break;
    case 0:
        if (!source)
            return 5;
        slot = LoadSoundData(255, 0, source, lengthOrSlot);
        if (slot == 255)
            return 10;
        index = NewActiveSample(255, slot, freeFlags);
        if (index == 255) {
            // Zero keeps the caller's memory, which type 0 only points to.
            FreeSoundData(slot, 0);
            return 7;
        }
        failedStart = 6;
        break;
    default:
        return 10;
    }
    TActiveSample* s = DBASE_ActiveSamples[index];
    SetSampleStartVolume(s->Start, volume);
    // Written to out before the start is tried, so the caller can free the sample even when
    // starting fails.
    TSampleHandle h{s->Serial, index};
    if (out)
        *out = h;
    if (start && StartSample(&h) != 0)
        return failedStart;
    return 0;
}

// Returns 0 once a voice is playing. Otherwise: 1 with sound off, 2 for an empty or out-of-range
// handle, 4 for a stale one, 3 with ten voices busy, 5 with the play list full, and 6 when the
// sound is gone or the driver refused it.
int StartSample(const TSampleHandle* h)
{
    if (!DBASE_SoundOn)
        return 1;
    if (!h || h->Serial == kNoSerial || h->Index >= DBASE_ACTIVE_SLOTS)
        return 2;
    TActiveSample* s = HandleSample(h);
    if (!s)
        return 4;
    if (ActiveSampleCount() >= 10)
        return 3;
    bool listed = InPlayList(s->Serial);
    // A sample that frees itself needs a play-list entry. When the list is full, one reap is tried
    // and the handle is looked up again before the record is touched.
    if (s->FreeFlags && !listed && DBASE_PlayCount >= DBASE_PLAYLIST_SIZE) {
        ReapSamples();
        s = HandleSample(h);
        if (!s)
            return 4;
        if (DBASE_PlayCount >= DBASE_PLAYLIST_SIZE)
            return 5;
    }
    // The sound behind the record must still be there: not freed, and not
    // replaced by another sound loaded into the same slot.
    TSampleData* d = s->DataSlot < DBASE_DATA_SLOTS ? DBASE_SampleData[s->DataSlot] : nullptr;
    if (!d || !d->Sound || d->Generation != s->DataGeneration) {
        // -1 marks the failed start, so later calls treat the sample as having no voice.
        s->SampleHandle = -1;
        return 6;
    }
    // A restart stops the voice it had: a second voice on the same buffer
    // would be left playing, unknown to the handle, when the buffer is freed.
    if (s->SampleHandle != NULL_SAMPLE_HANDLE && s->SampleHandle != -1)
        StopSampleIfPlaying(s->SampleHandle);
    s->SampleHandle = StartSampleRecord(s->Start);
    if (s->SampleHandle == -1)
        return 6;
    // The entry is added only the first time, so restarting a listed sample takes no second entry.
    if (s->FreeFlags && !listed) {
        DBASE_PlayList[DBASE_PlayCount].Serial = s->Serial;
        DBASE_PlayList[DBASE_PlayCount].Index = h->Index;
        DBASE_PlayCount++;
    }
    return 0;
}

// A sample without FreeFlags is freed only as far as the flags ask. For a self-freeing sample,
// flags 0 means its own FreeFlags, and it always leaves the play list. The voice is stopped only
// when FreeActiveSample runs.
void StopSample(const TSampleHandle* h, int flags)
{
    TActiveSample* s = HandleSample(h);
    if (!s)
        return;
    // Copied before anything is freed, because the record is gone once FreeActiveSample returns.
    uint8_t index = h->Index;
    uint8_t slot = s->DataSlot;
    int32_t serial = s->Serial;
    if (s->FreeFlags == 0) {
        if (flags & SF_FREESAMPLE)
            FreeActiveSample(index);
        if (flags & SF_FREEDATA)
            FreeSoundData(slot, 1);
        return;
    }
    if (flags == 0)
        flags = s->FreeFlags;
    if (flags & SF_FREESAMPLE)
        FreeActiveSample(index);
    if (flags & SF_FREEDATA)
        FreeSoundData(slot, 1);
    RemoveFromPlayList(serial);
}

// Frees every listed sample whose voice is done, as its FreeFlags ask. After a removal i is not
// advanced, because the last entry has just moved into place i and must be checked too.
void ReapSamples()
{
    int i = 0;
    while (i < DBASE_PlayCount) {
        TSampleHandle e = DBASE_PlayList[i];
        // Each listed entry must name an existing sample that has a started voice; a broken list
        // ends the program.
        if (e.Index >= DBASE_ACTIVE_SLOTS || !DBASE_ActiveSamples[e.Index])
            AssertionFailed("DBASE_ActiveSamples[SampleIndex] != NULL");
        TActiveSample* s = DBASE_ActiveSamples[e.Index];
        if (s->SampleHandle == NULL_SAMPLE_HANDLE)
            AssertionFailed("DBASE_ActiveSamples[SampleIndex]->SampleHandle != NULL_SAMPLE_HANDLE");
        if (s->Serial == e.Serial && SampleHandleDone(s->SampleHandle)) {
            uint8_t flags = s->FreeFlags;
            uint8_t slot = s->DataSlot;
            // Out of the list first: freeing the sample would look for it there.
            DBASE_PlayCount--;
            DBASE_PlayList[i] = DBASE_PlayList[DBASE_PlayCount];
            DBASE_PlayList[DBASE_PlayCount].Serial = kNoSerial;
            DBASE_PlayList[DBASE_PlayCount].Index = kNoIndex;
            if (flags & SF_FREESAMPLE)
                FreeActiveSample(e.Index);
            // Data in slots 5 and below is kept, even when SF_FREEDATA asks for it to be freed.
            if ((flags & SF_FREEDATA) && slot > 5)
                FreeSoundData(slot, 1);
            continue;
        }
        i++;
    }
    DBASE_NextReapTime = SOSClock + uint32_t(DBASE_ReapInterval);
}

// Gives 0 with sound off or an empty handle, and 1 once the sample is gone, because a freed sample
// can no longer be playing.
int IsSampleDone(const TSampleHandle* h)
{
    if (!DBASE_SoundOn || !h || h->Serial == kNoSerial)
        return 0;
    TActiveSample* s = HandleSample(h);
    // A sample that was freed (or whose slot went to another) is over.
    if (!s)
        return 1;
    return SampleHandleDone(s->SampleHandle);
}

// A sample set to repeat for ever is never done.
static bool RepeatsForEver(const TSampleHandle* h)
{
    const TActiveSample* s = HandleSample(h);
    // A repeat count below zero together with the repeat flag is the endless case.
    return s && s->Start && (s->Start->flags & SOS_SF_REPEAT) && s->Start->repeat < 0;
}

// Returns 1 when a button or key press cut the wait, and 0 otherwise. Events already pending are
// flushed first, so an earlier press cannot end the wait at once.
int WaitSample(const TSampleHandle* h, int skippable)
{
    if (!DBASE_SoundOn || !h || h->Serial == kNoSerial)
        return 0;
    FlushEvents(15);
    int cut = 0;
    TMwEvent ev;
    // A wait that would never end is one the player can always cut short.
    if ((FLC_AllowSkip && skippable) || RepeatsForEver(h)) {
        // A press is only peeked at, so it stays queued for the caller. Other events are taken
        // from the queue and passed to the mouse-move hook.
        while (!IsSampleDone(h)) {
            if (MW_PeekEvent(0, &ev)) {
                if (ev.Type & (MW_EVENT_BUTTON_DOWN | MW_EVENT_KEY_DOWN)) {
                    cut = 1; // left queued for the caller
                    break;
                }
                GetEvent(0, &ev);
                WaitHookMove(ev);
            }
            // Idle tasks and yielding keep the rest of the program running while the sample plays.
            RunIdleTasks();
            Plat_Yield();
        }
    } else {
        // Here every event is taken from the queue, so a press made during the wait is lost.
        while (!IsSampleDone(h)) {
            if (GetEvent(0, &ev))
                WaitHookMove(ev);
            RunIdleTasks();
            Plat_Yield();
        }
    }
    WaitHookAtMouse();
    return cut;
}

void SetSampleWaitHook(TScreenStack* stack, TSampleWaitHook hook)
{
    g_waitHookStack = stack;
    g_waitHook = hook;
}

// A sample that fails to load or start returns 0, just like a wait that was not cut. StopSample
// with flags 0 then frees the sample as its own FreeFlags ask.
int PlaySampleAndWait(int type, const void* source, int32_t lengthOrSlot, uint8_t freeFlags, int skippable)
{
    if (!DBASE_SoundOn)
        return 0;
    TSampleHandle h;
    ClearSampleHandle(&h);
    if (LoadSample(&h, type, source, lengthOrSlot, 1, freeFlags) != 0)
        return 0;
    int r = WaitSample(&h, skippable);
    StopSample(&h, 0);
    return r;
}

// Changes the start record, so only the next start of the sample plays at this volume.
// SetPlayingSampleVolume changes the voice that is already playing.
void SetSampleVolume(const TSampleHandle* h, int32_t volume)
{
    if (TActiveSample* s = HandleSample(h))
        SetSampleStartVolume(s->Start, volume);
}

void SetPlayingSampleVolume(const TSampleHandle* h, int32_t volume)
{
    TActiveSample* s = HandleSample(h);
    if (s && s->SampleHandle != NULL_SAMPLE_HANDLE && s->SampleHandle != -1)
        SetDriverSampleVolume(s->SampleHandle, volume);
}

void SetSampleLoop(const TSampleHandle* h, int32_t count)
{
    if (TActiveSample* s = HandleSample(h))
        SetSampleRepeat(s->Start, count);
}

// Example: 1500 milliseconds are passed to the driver as a fade of 1.5 seconds.
void FadeSample(const TSampleHandle* h, int32_t milliseconds, int32_t steps)
{
    TActiveSample* s = HandleSample(h);
    if (s && s->SampleHandle != NULL_SAMPLE_HANDLE && s->SampleHandle != -1)
        FadeSampleOut(s->SampleHandle, float(milliseconds / 1000.0), steps);
}

void SetMasterVolume(int32_t volume)
{
    DBASE_MasterVolume = volume;
    SetDriverMasterVolume(volume);
}

// Example: from 32767, over 2 seconds in 4 steps, the volume is set to 24575, 16383 and 8191 with
// a wait of 500 after each, then to 0. With no steps it goes straight to 0. DBASE_MasterVolume
// ends at 0, so the caller must set it again.
void FadeMasterVolume(int32_t seconds, int32_t steps)
{
    int32_t m = DBASE_MasterVolume;
    if (steps > 0) {
        uint32_t delay = uint32_t(double(seconds) / steps * 1000.0);
        for (int32_t i = 1; i < steps; i++) {
            SetMasterVolume(int32_t(int64_t(steps - i) * m / steps));
            WaitTicks(delay, nullptr);
        }
    }
    SetMasterVolume(0);
}

// ---------------------------------------------------------------------------
// Start-up and shut-down

void InitMedia()
{
    // The clock must run before the first reap time is taken from it, and the screen size must be
    // known before SetFlicClip sets the clip to it.
    OpenSOSClock();
    TMwBitmap* screen = MW_ScreenBitmap();
    BuildVideoRows(screen);
    // The size is capped at MW_SCREEN_W by MW_SCREEN_H, and with no screen bitmap it is exactly
    // that.
    FLC_ScreenSize[0] = screen && screen->Width <= MW_SCREEN_W ? screen->Width : MW_SCREEN_W;
    FLC_ScreenSize[1] = screen && screen->Height <= MW_SCREEN_H ? screen->Height : MW_SCREEN_H;
    SetFlicClip(nullptr);
    // The tables are emptied without freeing anything, so this is only for start-up. After that,
    // FreeAllSamples is what empties them.
    for (auto& d : DBASE_SampleData)
        d = nullptr;
    for (auto& s : DBASE_ActiveSamples)
        s = nullptr;
    for (auto& e : DBASE_PlayList) {
        e.Serial = kNoSerial;
        e.Index = kNoIndex;
    }
    DBASE_PlayCount = 0;
    DBASE_NextReapTime = SOSClock + uint32_t(DBASE_ReapInterval);
    // Lets the stream refill step due animations between its pieces of work.
    SOSUI_StreamStepFlics = StepDueFlics;
    RegisterPoolGauge("sound-data slots", SoundDataInUse);
    RegisterPoolGauge("sample handles", ActiveSamplesInUse);
    RegisterPoolGauge("play list", [] { return int32_t(DBASE_PlayCount); });
    RegisterPoolGauge("voices", VoicesInUse);
}

void RebuildVideoRows() { BuildVideoRows(MW_ScreenBitmap()); }

// Frees every active sample, stopping its voice, then the sound data from firstDataSlot upward,
// then resets the play list. Slots below firstDataSlot keep their sounds.
void FreeAllSamples(uint8_t firstDataSlot)
{
    for (int i = 0; i < DBASE_ACTIVE_SLOTS; i++)
        FreeActiveSample(uint8_t(i));
    FreeSoundDataFrom(firstDataSlot);
    for (auto& e : DBASE_PlayList) {
        e.Serial = kNoSerial;
        e.Index = kNoIndex;
    }
    DBASE_PlayCount = 0;
}

void ShutdownMedia()
{
    CloseSOSClock();
    FreeAllSamples(0);
}

// ---------------------------------------------------------------------------
// FLC reader

int OpenFlicFile(TFlic* flic, const char* name)
{
    // Every field is cleared first, so a failed open leaves the TFlic empty rather than half
    // filled.
    std::memset(&flic->Header, 0, sizeof flic->Header);
    flic->Handle = nullptr;
    flic->Frame = 0;
    flic->Name = nullptr;
    flic->X = flic->Y = 0;
    FILE* f = nullptr;
    if (FlcOpenRead(name, &f) != FLC_OK)
        return FLC_ERR_OPEN;
    if (FlcRead(f, &flic->Header, sizeof flic->Header) != FLC_OK) {
        std::fclose(f);
        std::memset(&flic->Header, 0, sizeof flic->Header);
        return FLC_ERR_READ;
    }
    // Only FLC files, and no more frames than the frame table holds.
    if (flic->Header.Type != FLC_FILE_TYPE || flic->Header.Frames > FLC_MAX_FRAMES ||
        flic->Header.Size < int32_t(sizeof(TFlcHeader))) {
        std::fclose(f);
        std::memset(&flic->Header, 0, sizeof flic->Header);
        return FLC_ERR_NOTFLC;
    }
    // The header's size sets the buffers: no more than the file holds.
    if (std::fseek(f, 0, SEEK_END) == 0) {
        long length = std::ftell(f);
        if (length >= 0 && length < long(flic->Header.Size))
            flic->Header.Size = int32_t(length);
    }
    flic->Handle = f;
    // If the name cannot be copied, Name stays null and the open still succeeds.
    size_t n = std::strlen(name) + 1;
    flic->Name = static_cast<char*>(std::malloc(n));
    if (flic->Name)
        std::memcpy(flic->Name, name, n);
    // Leaves the file positioned at the first frame for ReadFrames or the stream loader.
    std::fseek(f, long(flic->Header.OFrame1), SEEK_SET);
    return FLC_OK;
}

void CloseFlicFile(TFlic* flic)
{
    if (flic->Handle)
        std::fclose(flic->Handle);
    std::free(flic->Name);
    std::memset(&flic->Header, 0, sizeof flic->Header);
    flic->Handle = nullptr;
    flic->Frame = 0;
    flic->Name = nullptr;
    flic->X = flic->Y = 0;
}

namespace {
[[noreturn]] void ReadFramesFatal(const char* marker)
{
    OopsExit(marker);
}
} // namespace

// Reads the frame header and then the body of each frame, with GUI_FlicStepping zero while
// loading. A short or bad frame header ends the loop with an error code, but a failed body
// allocation or read exits the program.
int ReadFrames(TFlic* flic)
{
    GUI_FlicStepping = 0;
    int result = FLC_OK;
    int32_t total = 0;
    // Frames+1 records are read, indices 0 to Frames. OpenFlicFile has already checked that Frames
    // does not pass FLC_MAX_FRAMES, the table's last index.
    for (int f = 0; f <= flic->Header.Frames; f++) {
        RunIdleTasks();
        TFrameHeader* h = static_cast<TFrameHeader*>(std::malloc(sizeof(TFrameHeader)));
        if (!h) {
            std::printf("ERROR---Out of memory in ReadFlic:ReadFrames.\n");
            ReadFramesFatal("READFLC:READFRAMES(0)");
        }
        if ((result = FlcRead(flic->Handle, h, sizeof *h)) != FLC_OK) {
            std::free(h);
            break;
        }
        total += int32_t(sizeof *h);
        // A frame that claims more bytes than the whole file is taken as damage.
        if (h->Type != FLC_FRAME_TYPE || h->Size > flic->Header.Size) {
            std::free(h);
            result = FLC_ERR_BADFRAME;
            break;
        }
        flic->Frames[f].Header = h;
        flic->Frames[f].Data = nullptr;
        // A frame that has only its header keeps Data null, and DecodeFrame then decodes no chunks
        // for it.
        int32_t body = h->Size - int32_t(sizeof *h);
        if (body > 0) {
            uint8_t* data = static_cast<uint8_t*>(std::malloc(size_t(body)));
            if (!data) {
                std::printf("Last frame read = %d\n", f);
                std::printf("Out of memory reading a frame of %d bytes.\n", body);
                std::printf("Number of bytes read from flic = %d\n", total);
                ReadFramesFatal("READFLC:READFRAMES(1)");
            }
            if (FlcReadLarge(flic->Handle, data, body) != FLC_OK) {
                std::printf("Trouble reading file...\n");
                std::printf("Number of bytes read from flic = %d\n", total);
                std::printf("Last frame read = %d\n", f);
                std::free(data);
                ReadFramesFatal("READFLC:READFRAMES(2)");
            }
            total += body;
            flic->Frames[f].Data = data;
        }
        if (FLC_TraceLoad) {
            std::printf("Loaded Frame %d, %d bytes.\n", f, h->Size);
            std::printf("     Frame.size = %d\n", h->Size);
            std::printf("     Frame.type = %d\n", h->Type);
            std::printf("     Frame.chunks = %d\n", h->Chunks);
            std::printf("Total Bytes read is %d bytes.\n", total);
            std::printf("Body Size = %d\n", body);
            std::printf("---------------------------------------------------\n");
        }
    }
    GUI_FlicStepping = 1;
    return result;
}

// ---------------------------------------------------------------------------
// Frame decoding. Every chunk is checked against its frame and every run is
// clipped to the screen.

namespace {

// FLC fields are little-endian; these reads give the same values on any host.
inline int32_t Rd32(const uint8_t* p) { return int32_t(uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24); }
inline uint16_t Rd16(const uint8_t* p) { return uint16_t(p[0] | p[1] << 8); }

// Each packet is a skip byte, a count byte, and count RGB triples. Example: skip 16 and count 2
// set entries 16 and 17 from the next six bytes. Only triples inside the chunk and entries below
// 256 are passed on.
void DecodeColor256(const uint8_t* p, int32_t n)
{
    if (n < 2)
        return;
    int packets = int16_t(Rd16(p));
    int32_t pos = 2;
    int index = 0;
    for (int k = 0; k < packets && pos + 2 <= n; k++) {
        index += p[pos];
        // A count byte of 0 stands for 256 entries.
        int count = p[pos + 1] ? p[pos + 1] : 256;
        pos += 2;
        int avail = (n - pos) / 3;
        int take = count < avail ? count : avail;
        if (index < 256 && take > 0)
            FlicPaletteHook(index, p + pos, take < 256 - index ? take : 256 - index);
        // The position moves by the full count, even when the data was cut short, so a truncated
        // chunk ends the loop at its next check.
        pos += 3 * count;
        index += count;
    }
}

// Each line starts with control words. Top bits 11 skip lines, 10 put a pixel at the line's last
// column, and 00 give the packet count. Each packet skips columns, then copies count pixel pairs,
// or repeats one pair for a negative count.
void DecodeDeltaFlc(const TFlic* flic, const uint8_t* p, int32_t n)
{
    if (n < 2)
        return;
    int lines = int16_t(Rd16(p));
    int32_t pos = 2;
    int y = flic->Y;
    const int x0 = flic->X;
    const int width = flic->Header.Width;
    for (int line = 0; line < lines; line++) {
        int packets = -1;
        while (packets < 0) {
            if (pos + 2 > n)
                return;
            uint16_t w = Rd16(p + pos);
            pos += 2;
            switch (w & 0xC000) {
            case 0xC000:
                // The skip is negated. Example: 0xFFFD as int16 is -3, so y moves down 3 lines.
                y += -int16_t(w);
                break;
            case 0x8000:
                PutScreenPixel(x0 + width - 1, y, uint8_t(w & 0xFF));
                break;
            case 0x0000:
                packets = w;
                break;
            default:
                // Top bits 01 are not a word of this format, so the rest of the chunk is dropped.
                return; // not a word of this format
            }
        }
        int x = x0;
        for (int k = 0; k < packets; k++) {
            if (pos + 2 > n)
                return;
            x += p[pos];
            int count = int8_t(p[pos + 1]);
            pos += 2;
            if (count > 0) {
                if (pos + 2 * count > n)
                    return;
                PutScreenRun(x, y, p + pos, 2 * count);
                pos += 2 * count;
                // A copy moves x by two pixels per word. Example: a count of 3 copies 6 bytes and
                // moves x by 6.
                x += 2 * count;
            } else if (count < 0) {
                if (pos + 2 > n)
                    return;
                FillScreenWords(x, y, Rd16(p + pos), -count);
                pos += 2;
                x += -2 * count;
            }
        }
        y++;
    }
}

// Each row starts with a byte that is skipped. After it, a negative count copies that many bytes,
// and a positive count repeats the next byte count times. Drawing is cut at the animation's width,
// but the data is still walked in full.
void DecodeByteRun(const TFlic* flic, const uint8_t* p, int32_t n)
{
    const int width = flic->Header.Width;
    int32_t pos = 0;
    for (int r = 0; r < flic->Header.Height; r++) {
        const int y = flic->Y + r;
        if (pos >= n)
            return;
        pos++; // the old packet count
        int x = 0;
        while (x < width) {
            if (pos >= n)
                return;
            int count = int8_t(p[pos++]);
            if (count < 0) {
                int len = -count;
                if (pos + len > n)
                    return;
                // Example: width 320, x 318, a run of 5 bytes: 2 pixels are drawn, x becomes 323,
                // and the row ends.
                int put = len < width - x ? len : width - x;
                PutScreenRun(flic->X + x, y, p + pos, put);
                pos += len;
                x += len;
            } else if (count > 0) {
                if (pos >= n)
                    return;
                int put = count < width - x ? count : width - x;
                FillScreenRun(flic->X + x, y, p[pos++], put);
                x += count;
            } else {
                return; // a zero count would never fill the row
            }
        }
    }
}

// Raw rows of exactly width bytes each. The product is taken in 64 bits so that a large frame
// cannot overflow the check.
void DecodeFliCopy(const TFlic* flic, const uint8_t* p, int32_t n)
{
    const int width = flic->Header.Width;
    for (int r = 0; r < flic->Header.Height; r++) {
        if (int64_t(r + 1) * width > n)
            return;
        PutScreenRun(flic->X, flic->Y + r, p + int32_t(r) * width, width);
    }
}

void DecodeBlack(const TFlic* flic)
{
    for (int r = 0; r < flic->Header.Height; r++)
        FillScreenRun(flic->X, flic->Y + r, 0, flic->Header.Width);
}

} // namespace

// Walks a frame's chunks. Each chunk has a 4-byte size that counts its own 6-byte header, then a
// 2-byte type. The cursor is hidden during each chunk, the covers are set for the whole frame, and
// a streamed frame is reported back to its ring. It returns 0.
int DecodeFrame(TFlic* flic, const TFrameHeader* header, const uint8_t* data)
{
    int32_t body = header->Size - int32_t(sizeof(TFrameHeader));
    int32_t pos = 0;
    TFlicCover covers[FLC_MAX_COVERS];
    // The hook fills at most FLC_MAX_COVERS entries and returns how many it filled; without a hook
    // no covers are set.
    SetFlicCovers(covers, FLC_CoverHook ? FLC_CoverHook(flic, covers, FLC_MAX_COVERS) : 0);
    for (int c = 0; c < header->Chunks && data; c++) {
        if (pos + 6 > body)
            break;
        int32_t size = Rd32(data + pos);
        uint16_t type = Rd16(data + pos + 4);
        // A chunk smaller than its own header would never advance the position, so it also ends
        // the frame.
        if (size < 6 || size > body - pos)
            break; // a chunk running past its frame: the rest is not read
        const uint8_t* p = data + pos + 6;
        int32_t n = size - 6;
        MW_HideCursor();
        switch (type) {
        case FLC_COLOR_256:
            DecodeColor256(p, n);
            break;
        case FLC_DELTA_FLC:
            DecodeDeltaFlc(flic, p, n);
            break;
        // These two chunk types are passed over without drawing anything.
        case FLC_COLOR_64:
        case FLC_DELTA_FLI:
            break;
        // A black chunk clears the animation's area, then ends the program.
        case FLC_BLACK:
            DecodeBlack(flic);
            MW_ShowCursor();
            Plat_Beep(500, 500);
            std::printf("black\n");
            SetFlicCovers(nullptr, 0);
            OopsExit("READFLC:DECODEFRAME(BLACK)");
        case FLC_BYTE_RUN:
            DecodeByteRun(flic, p, n);
            break;
        case FLC_FLI_COPY:
            DecodeFliCopy(flic, p, n);
            break;
        default:
            MW_ShowCursor();
            std::printf("Unknown FLC chunk type %u\n", unsigned(type));
            SetFlicCovers(nullptr, 0);
            OopsExit("READFLC:DECODEFRAME(1)");
        }
        MW_ShowCursor();
        pos += size;
    }
    SetFlicCovers(nullptr, 0);
    if (flic->Mode == FLC_STREAM && flic->RingStart)
        FrameShown(flic, header);
    return 0;
}

// Applies brightness, then builds 16-bit palette entries from the 8-bit components. Depending on
// the two flags it keeps the copy and writes the hardware palette. A range running past entry 255
// is cut off there.
void FlicPaletteHook(int first, const uint8_t* rgb, int count)
{
    if (first < 0 || first >= 256 || count <= 0)
        return;
    if (count > 256 - first)
        count = 256 - first;
    TMwPaletteEntry entries[256];
    for (int i = 0; i < count; i++) {
        int c[3] = {rgb[3 * i], rgb[3 * i + 1], rgb[3 * i + 2]};
        // Scales by the brightest component. Example: 120 with {100,50,25} gives m 100, d 20, and
        // {120,60,30}; 80 gives d -20 and {80,40,20}. The cap keeps the brightest component at no
        // more than 255.
        if (FLC_Brightness != 100) {
            int m = c[0] > c[1] ? c[0] : c[1];
            if (c[2] > m)
                m = c[2];
            int d = (int(FLC_Brightness) - 100) * m / 100;
            if (d > 255 - m)
                d = 255 - m;
            // The adjusted colour is not written back into the frame: a
            // looping animation would brighten again every round.
            if (d != 0 && m != 0)
                for (int& v : c) {
                    v = v + v * d / m;
                    if (v < 0)
                        v = 0;
                }
        }
        // Times 256 turns 0..255 into the kit's 16-bit range, the inverse of the >>8 that INIT.cpp
        // uses when it reads the palette back.
        entries[i].red = uint16_t(c[0] * 256);
        entries[i].green = uint16_t(c[1] * 256);
        entries[i].blue = uint16_t(c[2] * 256);
        // ShowFrameFadeIn in INIT.cpp fades in from this copy while writing is held back.
        if (FLC_KeepPalette) {
            FLC_PaletteCopy[3 * (first + i)] = uint8_t(c[0]);
            FLC_PaletteCopy[3 * (first + i) + 1] = uint8_t(c[1]);
            FLC_PaletteCopy[3 * (first + i) + 2] = uint8_t(c[2]);
        }
    }
    if (FLC_WritePalette)
        MW_WritePalette(first, count, entries);
}

// ---------------------------------------------------------------------------
// Player

namespace {
std::string g_openError;
int g_openErrorCode = 0;

// Why the last OpenFlic failed, in words; errnum is the system's error of
// an open or a read (0: a read that found the file's end).
void NoteOpenFailure(int code, int errnum)
{
    g_openErrorCode = code;
    switch (code) {
    // An open error without an errno is reported as a missing file, and a read error without one
    // as a file that ends early.
    case FLC_ERR_OPEN: g_openError = std::strerror(errnum ? errnum : ENOENT); break;
    case FLC_ERR_READ: g_openError = errnum ? std::strerror(errnum) : "the file ends too soon"; break;
    case FLC_ERR_NOTFLC: g_openError = "not an FLC animation"; break;
    case FLC_ERR_BADFRAME: g_openError = "a frame is damaged"; break;
    case FLC_ERR_NOMEM: g_openError = "not enough memory"; break;
    default: g_openError = "unknown error"; break;
    }
}
} // namespace

// After an OpenFlic that succeeds, this is the empty string, because each call clears the message
// first.
const char* FlicOpenError() { return g_openError.c_str(); }

int FlicOpenErrorCode() { return g_openErrorCode; }

// FLC_PRELOAD reads every frame and closes the file; FLC_STREAM sets up a ring buffer and keeps
// the file open. Returns null with the reason kept for FlicOpenError.
TFlic* OpenFlic(const char* name, int mode, int32_t bufferSize, float preloadSeconds)
{
    g_openError.clear();
    g_openErrorCode = 0;
    if (!name) {
        NoteOpenFailure(FLC_ERR_OPEN, ENOENT);
        return nullptr;
    }
    TFlic* flic = static_cast<TFlic*>(std::calloc(1, sizeof(TFlic)));
    if (!flic) {
        NoteOpenFailure(FLC_ERR_NOMEM, 0);
        return nullptr;
    }
    // Cleared so that an error number left over from earlier cannot explain this failure. A read
    // that simply hits the file's end then reports the short file.
    errno = 0;
    if (int r = OpenFlicFile(flic, name); r != FLC_OK) {
        NoteOpenFailure(r, errno);
        std::free(flic);
        return nullptr;
    }
    // Counted before anything else can fail, so that the PoolGive in CloseFlic on the later
    // failure paths is balanced.
    PoolTake(g_flicPool);
    flic->CurFrame = 0;
    flic->OpeningDelay = flic->Header.Speed;
    flic->StartTick = 0;
    flic->LoopCount = 0;
    // Without loops, play stops on frame Frames-1; SetFlicLoops moves this.
    flic->LastFrame = flic->Header.Frames - 1;
    flic->Mode = mode;
    flic->IsPlaying = 0;
    flic->NextStepTime = 0;
    // Example: 1.5 seconds become 1500.
    flic->PreloadTime = int32_t(preloadSeconds * 1000.0);
    flic->CurFrameToLoad = 0;
    if (mode == FLC_PRELOAD) {
        errno = 0;
        if (int r = ReadFrames(flic); r != FLC_OK) {
            NoteOpenFailure(r, errno);
            // A broken animation is refused rather than played with holes.
            CloseFlic(flic);
            return nullptr;
        }
        // The handle is nulled so that CloseFlicFile does not close the file a second time.
        std::fclose(flic->Handle);
        flic->Handle = nullptr;
    } else if (mode == FLC_STREAM) {
        int32_t fileSize = flic->Header.Size;
        // The ring is the smaller of the size asked for and the file. Example: 65536 asked for a
        // 40000-byte file gives 40000 and a whole-file ring. If that allocation fails,
        // FLC_FALLBACK_RING_BYTES is tried.
        flic->RingSize = bufferSize < fileSize ? bufferSize : fileSize;
        flic->RingStart = flic->RingSize > 0 ? static_cast<uint8_t*>(std::malloc(size_t(flic->RingSize))) : nullptr;
        if (!flic->RingStart) {
            flic->RingSize = FLC_FALLBACK_RING_BYTES;
            flic->RingStart = static_cast<uint8_t*>(std::malloc(size_t(flic->RingSize)));
        }
        if (!flic->RingStart) {
            NoteOpenFailure(FLC_ERR_NOMEM, 0);
            CloseFlic(flic);
            return nullptr;
        }
        // RingEnd is the ring's last byte, inclusive, not one past it.
        flic->RingEnd = flic->RingStart + flic->RingSize - 1;
        flic->Front = flic->Back = flic->RingStart;
        // Whole-file follows the buffer actually held, not the one asked for.
        flic->WholeFile = flic->RingSize >= fileSize ? 1 : 0;
    }
    flic->X = flic->Y = 0;
    return flic;
}

namespace {
void FreeEventList(TFrameEvent* e)
{
    while (e) {
        TFrameEvent* next = e->Next;
        std::free(e->Name);
        std::free(e);
        PoolGive(g_eventPool);
        e = next;
    }
}
} // namespace

// Returns null so that the caller can clear its pointer in the same statement. With a ring only
// the ring is freed; otherwise each frame's header and data are freed one by one. The event lists
// of every frame slot are freed either way.
TFlic* CloseFlic(TFlic* flic)
{
    if (!flic)
        return nullptr;
    FreeEventList(flic->BeforeEvents);
    FreeEventList(flic->AfterEvents);
    for (int i = 0; i <= FLC_MAX_FRAMES; i++)
        FreeEventList(flic->Frames[i].Events);
    if (flic->RingStart) {
        std::free(flic->RingStart);
    } else {
        for (int i = 0; i <= FLC_MAX_FRAMES; i++) {
            std::free(flic->Frames[i].Header);
            std::free(flic->Frames[i].Data);
        }
    }
    CloseFlicFile(flic);
    if (CurFlic == flic)
        CurFlic = nullptr;
    std::free(flic);
    PoolGive(g_flicPool);
    return nullptr;
}

// Only an axis on which the animation is smaller than the area is centred; the other keeps its
// coordinate. Example: area 640 wide and animation 320 wide give X 160.
void CentreFlic(TFlic* flic, int w, int h)
{
    if (!flic)
        return;
    if (flic->Header.Width < w)
        flic->X = w / 2 - flic->Header.Width / 2;
    if (flic->Header.Height < h)
        flic->Y = h / 2 - flic->Header.Height / 2;
}

void SetFlicPosition(TFlic* flic, int x, int y)
{
    if (!flic)
        return;
    flic->X = x;
    flic->Y = y;
}

// -1 loops for ever, 0 plays once, and n plays n further rounds; below -1 is refused. Looping
// moves the last frame to Frames so that the ring frame is shown.
int SetFlicLoops(TFlic* flic, int32_t loops)
{
    if (!flic || loops < -1)
        return -1;
    flic->LoopCount = loops;
    flic->LastFrame = loops != 0 ? flic->Header.Frames : flic->Header.Frames - 1;
    return 0;
}

// In SOSClock units: AdvanceFlic adds it to the clock for each frame's due time.
void SetFlicSpeed(TFlic* flic, int32_t ticks)
{
    if (flic)
        flic->Header.Speed = ticks;
}

// -1 picks the default for the current loop setting; any other value is held within 0..Frames.
void SetFlicLastFrame(TFlic* flic, int32_t frame)
{
    if (!flic)
        return;
    if (frame == -1)
        frame = flic->LoopCount != 0 ? flic->Header.Frames : flic->Header.Frames - 1;
    if (frame < 0)
        frame = 0;
    if (frame > flic->Header.Frames)
        frame = flic->Header.Frames;
    flic->LastFrame = frame;
}

// Only a preloaded animation can jump; a streamed one has only the frames its ring holds.
void SetFlicFrame(TFlic* flic, int32_t frame)
{
    if (!flic || flic->Mode != FLC_PRELOAD || frame < 0 || frame > flic->Header.Frames)
        return;
    flic->CurFrame = frame;
}

void SetFlicClip(const TFlicRect* rect)
{
    if (rect)
        FLC_ClipRect = *rect;
    else
        FLC_ClipRect = {0, 0, int16_t(FLC_ScreenSize[0] - 1), int16_t(FLC_ScreenSize[1] - 1)};
}

void GetFlicClip(TFlicRect* rect)
{
    if (rect)
        *rect = FLC_ClipRect;
}

// Only a streamed animation that has a ring rewinds. Unlike ResetFlic, it fills the ring again at
// once.
void RewindFlic(TFlic* flic)
{
    if (!flic || flic->Mode != FLC_STREAM || !flic->RingStart)
        return;
    flic->RoomAvailable = flic->Stalled = flic->Loading = 0;
    ResetFlicStream(flic);
    // The ring holds the animation from its first frame again.
    flic->CurFrame = 0;
    PreloadBuffer(flic);
}

void ResetFlic(TFlic* flic)
{
    if (!flic)
        return;
    flic->CurFrame = 0;
    flic->StartTick = 0;
    flic->IsPlaying = 0;
    if (flic->Mode == FLC_STREAM && flic->RingStart) {
        flic->RoomAvailable = flic->Stalled = flic->Loading = 0;
        ResetFlicStream(flic);
    }
}

namespace {

// Sets the next due time, then moves on. At the last frame a loop goes on at frame 1, since in FLC
// files frame Frames turns the last image back into the first. Without loops left, play stops and
// the frame stays where it is.
void AdvanceFlic(TFlic* flic)
{
    flic->NextStepTime = SOSClock + uint32_t(flic->Header.Speed);
    bool atLast = flic->CurFrame >= flic->LastFrame;
    if (flic->LoopCount == -1) {
        flic->CurFrame = atLast ? 1 : flic->CurFrame + 1;
    } else if (flic->LoopCount > 0) {
        if (atLast) {
            flic->CurFrame = 1;
            flic->LoopCount--;
        } else {
            flic->CurFrame++;
        }
    } else if (atLast) {
        flic->IsPlaying = 0;
    } else {
        flic->CurFrame++;
    }
    if (flic->CurFrame > flic->Header.Frames)
        flic->CurFrame = flic->Header.Frames;
}

// When enabled, prints free memory and the current frame at 220,10, after the label given.
void ShowMemoryLine(const TFlic* flic, const char* what)
{
    if (!FLC_ShowFreeMemory)
        return;
    char line[80];
    std::snprintf(line, sizeof line, "%s%u  Frame %d   ", what, FreeDpmiMemory(), flic->CurFrame);
    FlcOverlayText(220, 10, line);
}

} // namespace

// Decodes the current frame when it is loaded, runs its events, then advances. The events and the
// advance happen even for a frame with no header.
void StepFlic(TFlic* flic)
{
    if (!flic || flic->CurFrame < 0 || flic->CurFrame > flic->Header.Frames)
        return;
    TFlicFrame& fr = flic->Frames[flic->CurFrame];
    if (fr.Header)
        DecodeFrame(flic, fr.Header, fr.Data);
    RunFrameEvents(fr.Events);
    AdvanceFlic(flic);
    ShowMemoryLine(flic, "");
}

void StepStreamedFlic(TFlic* flic)
{
    if (!flic || flic->CurFrame < 0 || flic->CurFrame > flic->Header.Frames)
        return;
    ShowMemoryLine(flic, "B ");
    // Only a due frame that is not in the ring yet is completed at once: the
    // loader may be a round ahead with the same frame number.
    if (flic->CurFrameToLoad >= 0 && flic->CurFrameToLoad == flic->CurFrame && flic->Header.Frames > 2 &&
        flic->Held < flic->Header.Size && !flic->Frames[flic->CurFrame].Header)
        FinishLoadingFrame(flic);
    ShowMemoryLine(flic, "L ");
    TFlicFrame& fr = flic->Frames[flic->CurFrame];
    // Unlike StepFlic, nothing is advanced here, so the same frame is tried again on the next
    // call.
    if (!fr.Header)
        return; // not in the ring yet: the next call tries again
    DecodeFrame(flic, fr.Header, fr.Data);
    RunFrameEvents(fr.Events);
    AdvanceFlic(flic);
    ShowMemoryLine(flic, "A ");
}

// Plays from the start until the animation stops itself, and returns 1 if an event cut the wait.
// An animation set to loop for ever ends only through such a skip.
int PlayFlicToEnd(TFlic* flic)
{
    if (!flic)
        return 0;
    FlushEvents(10);
    flic->IsPlaying = 1;
    if (flic->Mode == FLC_STREAM)
        RewindFlic(flic);
    flic->StartTick = SOSClock;
    flic->NextStepTime = SOSClock;
    int result = 0;
    TMwEvent ev;
    TFlic* only[1] = {flic};
    while (true) {
        if (flic->Mode == FLC_STREAM)
            StepStreamedFlic(flic);
        else
            StepFlic(flic);
        if (!flic->IsPlaying)
            break;
        while (!SOSClockPassed(flic->NextStepTime)) {
            // With FLC_AllowSkip set, any queued event counts as a skip, and it is taken from the
            // queue.
            if (FLC_AllowSkip && GetEvent(0, &ev)) {
                result = 1;
                break;
            }
            // While it waits for the next frame, it keeps both the sound stream and this
            // animation's ring filled.
            RunStreamPump(only, 1);
            FillBuffer(flic);
            Plat_Yield();
        }
        // A skip only ends the wait: the animation is left as it was, still
        // playing, for its caller to close or go on with.
        if (result)
            break;
    }
    MW_SetEventMask(15);
    return result;
}

// ---------------------------------------------------------------------------
// Frame events

TFrameEvent* AddFrameEvent(TFlic* flic, int frame, uint8_t opcode, const char* name, uint8_t a, uint8_t b)
{
    // Frame -1 is the list run before the animation, -2 the list run after it, and 0..Frames a
    // frame. New events go at the end of their list, so they run in the order they were added. The
    // name is copied. Returns null on a bad frame or without memory.
    if (!flic)
        return nullptr;
    TFrameEvent** list;
    if (frame == -1)
        list = &flic->BeforeEvents;
    else if (frame == -2)
        list = &flic->AfterEvents;
    else if (frame >= 0 && frame <= flic->Header.Frames)
        list = &flic->Frames[frame].Events;
    else
        return nullptr;
    TFrameEvent* e = static_cast<TFrameEvent*>(std::calloc(1, sizeof(TFrameEvent)));
    if (!e)
        return nullptr;
    if (name) {
        size_t n = std::strlen(name) + 1;
        e->Name = static_cast<char*>(std::malloc(n));
        if (!e->Name) {
            std::free(e);
            return nullptr;
        }
        std::memcpy(e->Name, name, n);
    }
    e->Opcode = opcode;
    e->A = a;
    e->B = b;
    PoolTake(g_eventPool);
    while (*list)
        list = &(*list)->Next;
    *list = e;
    return e;
}

namespace {

// Data slots in the file count from the first automatic slot.
bool FileSlotOk(int s) { return s >= 0 && s < DBASE_DATA_SLOTS - DBASE_FIRST_AUTO_SLOT; }
bool SampleIndexOk(int i) { return i >= 0 && i < DBASE_ACTIVE_SLOTS; }

} // namespace

// The file holds a record count, then for each record a frame number and an opcode followed by
// that opcode's fields. A field that cannot be read stops all reading. Returns 0 only when no file
// opens; records that are refused are skipped without notice.
int LoadFrameEvents(TFlic* flic, const char* file)
{
    FILE* f = file ? OpenMediaFile(file, "rt") : nullptr;
    if (!f)
        return 0;
    int count = 0;
    if (std::fscanf(f, "%d\n", &count) != 1)
        count = 0;
    char name[256];
    for (int r = 0; r < count; r++) {
        int frame = 0, op = 0;
        if (std::fscanf(f, "%d %d ", &frame, &op) != 2)
            break;
        int s = 0, i = 0, v = 0, w = 0;
        bool ok = false;
        bool hasName = false;
        // 255 marks a field the opcode does not use.
        uint8_t a = 255, b = 255;
        switch (op) {
        case FLCEV_LOADSOUND:
            if (std::fscanf(f, "%d %255s\n", &s, name) != 2)
                goto done;
            ok = FileSlotOk(s);
            a = uint8_t(s + DBASE_FIRST_AUTO_SLOT);
            hasName = true;
            break;
        case FLCEV_NEWSAMPLE:
            if (std::fscanf(f, "%d %d\n", &i, &s) != 2)
                goto done;
            ok = FileSlotOk(s) && SampleIndexOk(i);
            a = uint8_t(s + DBASE_FIRST_AUTO_SLOT);
            b = uint8_t(i);
            break;
        case FLCEV_STARTSAMPLE:
        case FLCEV_FREESAMPLE:
            if (std::fscanf(f, "%d\n", &i) != 1)
                goto done;
            ok = SampleIndexOk(i);
            b = uint8_t(i);
            break;
        case FLCEV_FREESOUND:
            if (std::fscanf(f, "%d\n", &s) != 1)
                goto done;
            ok = FileSlotOk(s);
            a = uint8_t(s + DBASE_FIRST_AUTO_SLOT);
            break;
        case FLCEV_OPENSTREAM:
            if (std::fscanf(f, "%255s\n", name) != 1)
                goto done;
            ok = true;
            hasName = true;
            break;
        case FLCEV_STARTSTREAM:
        case FLCEV_STOPSTREAM:
        case FLCEV_FADEINSTREAM:
        case FLCEV_FADEOUTSTREAM:
        case FLCEV_CLOSESTREAM:
            std::fscanf(f, "\n");
            ok = true;
            break;
        case FLCEV_MASTERVOLUME:
            if (std::fscanf(f, "%d\n", &v) != 1)
                goto done;
            ok = true;
            // Kept in 8 bits. Example: 300 becomes 44.
            a = uint8_t(v);
            break;
        case FLCEV_NOTE12:
        // These are stored, but RunFrameEvents has no case for them, so they do nothing when run.
        case FLCEV_NOTE13:
            if (std::fscanf(f, "%d %d\n", &v, &w) != 2)
                goto done;
            ok = true;
            a = uint8_t(v);
            b = uint8_t(w);
            break;
        default:
            continue; // dropped; reading goes on from the rest of its line
        }
        // The record's fields have already been read, so the next record starts in the right
        // place.
        if (!ok)
            continue;
        if (hasName) {
            // Names in the file stay inside the game's directories.
            if (!MediaRelativeIsSafe(name))
                continue;
            std::string full = FLC_UseEventDir ? FLC_EventDir + name : std::string(name);
            AddFrameEvent(flic, frame, uint8_t(op), full.c_str(), a, b);
        } else {
            AddFrameEvent(flic, frame, uint8_t(op), nullptr, a, b);
        }
    }
done:
    std::fclose(f);
    return 1;
}

// Runs a list in order. Every failure is ignored: a load into a full slot, for example, leaves the
// old sound there.
void RunFrameEvents(TFrameEvent* list)
{
    for (TFrameEvent* e = list; e; e = e->Next) {
        switch (e->Opcode) {
        case FLCEV_LOADSOUND:
            LoadSoundData(e->A, 1, e->Name, 0);
            break;
        case FLCEV_NEWSAMPLE:
            // Free flags 0: the reaper never frees this sample, so a later free-sample event or
            // FreeAllSamples must.
            NewActiveSample(e->B, e->A, 0);
            break;
        case FLCEV_STARTSAMPLE:
            // Only a sample that exists: a sound that failed to load (or is
            // off) leaves index 255, and a reaped sample an empty slot.
            if (e->B < DBASE_ACTIVE_SLOTS && DBASE_ActiveSamples[e->B]) {
                TSampleHandle h{DBASE_ActiveSamples[e->B]->Serial, e->B};
                StartSample(&h);
            }
            break;
        case FLCEV_FREESAMPLE:
            FreeActiveSample(e->B);
            break;
        case FLCEV_FREESOUND:
            FreeSoundData(e->A, 1);
            break;
        case FLCEV_OPENSTREAM:
            // Speech of a frame event plays once, whatever music set before.
            OpenStreamFile(e->Name, 16);
            SOSUI_StreamLoop = 0;
            ToggleStreamFlags(0x180);
            break;
        case FLCEV_STARTSTREAM:
            StartStream();
            break;
        case FLCEV_STOPSTREAM:
            StopStream();
            break;
        case FLCEV_FADEINSTREAM:
            SetStreamVolume(0);
            StartStream();
            // Starts silent, then rises over one second in 20 steps to 0x7FFF.
            FadeStreamIn(1.0f, 20, 0x7FFF);
            break;
        case FLCEV_FADEOUTSTREAM:
            // The fade is asked for before the stop.
            FadeStreamOut(1.0f, 20);
            StopStream();
            break;
        case FLCEV_CLOSESTREAM:
            CloseStream();
            break;
        case FLCEV_MASTERVOLUME:
            SetDriverMasterVolume(e->A);
            break;
        default:
            break;
        }
    }
}

// PlayFlicToEnd does not run these lists; the caller runs them around playing.
void RunBeforeEvents(TFlic* flic)
{
    if (flic && flic->BeforeEvents)
        RunFrameEvents(flic->BeforeEvents);
}

void RunAfterEvents(TFlic* flic)
{
    if (flic && flic->AfterEvents)
        RunFrameEvents(flic->AfterEvents);
}
