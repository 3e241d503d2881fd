// The music and speech stream with its fades.
#include "engine/stream.h"

#include <cstdlib>
#include <cstring>

#include "engine/mediapath.h"
#include "platform/plat.h"

// The one stream that every function here works on. Half[HalfIndex] is the half filled last, and
// it is the half the end callback hands to the kit next.
TSoundStream SOSUI_Stream;
// When nonzero, running out of data rewinds to the start of the file or image instead of ending.
// The opening fill is the exception.
uint8_t SOSUI_StreamLoop = 0;
TStreamFlicStepper SOSUI_StreamStepFlics = nullptr;

namespace {

// Each open sets it; memory streams always decode.
bool g_raw = false; // the halves hold raw 8-bit samples read straight from the file

uint8_t* HalfData(TSampleStart* h) { return static_cast<uint8_t*>(h->data); }

void SetHalf(TSampleStart* h, uint8_t* data, int32_t length)
{
    h->data = data;
    h->length = uint32_t(length);
}

// Every half carries the stream's id and StreamBufferDone, so each half's end reports back here.
// The memset also clears the data pointer, so a buffer still held must be freed before this runs.
void ResetHalf(TSampleStart* h)
{
    std::memset(h, 0, sizeof *h);
    h->repeat = 0;
    h->channel = 2;
    h->volume = 0x7FFF;
    h->id = STREAM_SAMPLE_ID;
    h->callback = StreamBufferDone;
}

// Gives the output bytes per compressed byte: 4 for 16-bit output and 2 for 8-bit. The decoder's
// decompressed size and every decode request use it.
int32_t OutPerByte() { return SOSUI_Stream.Bits == 16 ? 4 : 2; }

// Decodes n source bytes to the end of what the half holds.
int32_t DecodeInto(TSampleStart* h, int32_t filled, const uint8_t* src, int32_t n)
{
    TSoundStream& s = SOSUI_Stream;
    // Raw data is copied as read, so the half gains exactly n bytes; otherwise the decoder writes
    // after the bytes already filled.
    if (g_raw) {
        std::memcpy(HalfData(h) + filled, src, size_t(n));
        return n;
    }
    s.Decoder.Source = src;
    s.Decoder.Dest = HalfData(h) + filled;
    return DecodeAdpcm(&s.Decoder, n * OutPerByte());
}

int32_t ReadChunk(int32_t want)
{
    TSoundStream& s = SOSUI_Stream;
    // Clamps the request to the read buffer's size. With no file or nothing wanted it reads
    // nothing; near the end of the file fread returns a short count.
    if (want > s.ReadBytes)
        want = s.ReadBytes;
    if (!s.File || want <= 0)
        return 0;
    return int32_t(std::fread(s.ReadBuffer, 1, size_t(want), s.File));
}

// Fills one half from the file; steps the given animations between pieces.
int32_t FillFileHalf(TSampleStart* h, TFlic** flics, int count, bool first)
{
    TSoundStream& s = SOSUI_Stream;
    // The threshold and the last read count four output bytes per byte
    // read, as for 16-bit output, whatever the output's size.
    int32_t perByte = g_raw ? 1 : 4;
    int32_t free = s.HalfBytes;
    int32_t threshold = perByte * s.ReadBytes;
    int32_t total = 0;
    int32_t n;
    // Reads whole chunks while one more whole chunk still fits, then tops up with one smaller
    // read. Raw, with 10240-byte chunks and a 102400-byte half, the threshold is 10240. After nine
    // chunks free is 10240, still equal to the threshold, so a tenth read leaves free at 0 and no
    // top-up is made.
    do {
        // The opening fill steps no animations and never loops.
        if (!first && SOSUI_StreamStepFlics && flics)
            SOSUI_StreamStepFlics(flics, count);
        n = ReadChunk(s.ReadBytes);
        // At the end of data with looping on, the file is rewound and read again in the same
        // round. On the opening fill an empty read ends the half instead.
        if (n == 0 && !first && SOSUI_StreamLoop && s.File) {
            // The coder goes on from where the end of the file left it.
            std::fseek(s.File, 0, SEEK_SET);
            n = ReadChunk(s.ReadBytes);
        }
        if (n > 0) {
            int32_t d = DecodeInto(h, total, s.ReadBuffer, n);
            total += d;
            free -= d;
        }
    } while (n > 0 && free >= threshold);
    // The top-up asks for only as many source bytes as the remaining space takes at perByte output
    // bytes each.
    if (free > 0) {
        n = ReadChunk(free / perByte);
        if (n > 0)
            total += DecodeInto(h, total, s.ReadBuffer, n);
    }
    // The half's length becomes what was decoded. A length of 0 tells ServiceStream and the end
    // callback that the data has run out.
    SetHalf(h, HalfData(h), total);
    return total;
}

// Decodes the next slice of the image, at most CompressedPerHalf bytes, and advances Position.
// mayLoop is false only for the opening fill in OpenStreamMemory.
int32_t FillMemoryHalf(TSampleStart* h, bool mayLoop)
{
    TSoundStream& s = SOSUI_Stream;
    int32_t n = s.ImageLength - s.Position;
    if (n > s.CompressedPerHalf)
        n = s.CompressedPerHalf;
    if (n <= 0 && mayLoop && SOSUI_StreamLoop) {
        s.Position = 0; // the coder keeps its state
        n = s.ImageLength < s.CompressedPerHalf ? s.ImageLength : s.CompressedPerHalf;
    }
    int32_t total = 0;
    if (n > 0) {
        s.Decoder.Source = s.Image + s.Position;
        s.Decoder.Dest = HalfData(h);
        // Bits*n/4 asks for 4 output bytes per compressed byte at 16 bits and 2 at 8 bits, the
        // same as OutPerByte.
        total = DecodeAdpcm(&s.Decoder, s.Bits * n / 4);
        s.Position += n;
    }
    SetHalf(h, HalfData(h), total);
    return total;
}

// True while any half buffer, the read buffer or the file is held. BeginOpen takes this to mean an
// earlier stream must be stopped and released first.
bool HalvesHeld()
{
    return HalfData(&SOSUI_Stream.Half[0]) || HalfData(&SOSUI_Stream.Half[1]) ||
           SOSUI_Stream.ReadBuffer || SOSUI_Stream.File;
}

// Opening starts from a clean stream: a stream left open (one that ran out
// by itself is never closed by its callers) is stopped and released first.
void BeginOpen(int bits)
{
    if (HalvesHeld()) {
        StopStream();
        CloseStream();
    }
    TSoundStream& s = SOSUI_Stream;
    // These fields are cleared only after the release above, because CloseStream frees whatever
    // pointers are non-null. The image itself is never freed here.
    s.HalfIndex = 0;
    s.Playing = 0;
    s.Refilled = 0;
    s.Starved = 0;
    s.File = nullptr;
    s.ReadBuffer = nullptr;
    s.Image = nullptr;
    s.ImageLength = 0;
    s.Position = 0;
    // Any width other than 8 is taken as 16.
    s.Bits = bits == 8 ? 8 : 16;
    s.KitHandle = -1;
    s.FadeDirection = 0;
    s.NextFadeTime = 0;
    ResetHalf(&s.Half[0]);
    ResetHalf(&s.Half[1]);
}

// Allocates a zeroed, locked half of HalfBytes. CloseStream unlocks the same HalfBytes, so
// HalfBytes must not change while the halves are held.
bool AllocHalf(int i)
{
    uint8_t* p = static_cast<uint8_t*>(std::calloc(1, size_t(SOSUI_Stream.HalfBytes)));
    if (!p)
        return false;
    LockMemoryRegion(p, uint32_t(SOSUI_Stream.HalfBytes));
    SetHalf(&SOSUI_Stream.Half[i], p, 0);
    return true;
}

// Returns 0 on success and 1 when the file cannot be opened. It returns 2, 3 or 4 when the read
// buffer, the first half or the second half cannot be allocated. Only the first half is filled
// here, and HalfIndex 0 makes the next ServiceStream fill the second.
uint8_t OpenFile(const char* name, int bits, bool raw)
{
    BeginOpen(bits);
    TSoundStream& s = SOSUI_Stream;
    g_raw = raw;
    s.FromMemory = 0;
    s.File = OpenMediaFile(name, "rb");
    if (!s.File)
        return 1;
    // A zero or negative setting falls back to 10240-byte reads and 102400-byte halves.
    s.ReadBytes = SOSUI_ReadChunkBytes > 0 ? SOSUI_ReadChunkBytes : 10240;
    s.HalfBytes = SOSUI_HalfBufferBytes > 0 ? SOSUI_HalfBufferBytes : 102400;
    s.ReadBuffer = static_cast<uint8_t*>(std::malloc(size_t(s.ReadBytes)));
    uint8_t err = 0;
    if (!s.ReadBuffer)
        err = 2;
    else if (!AllocHalf(0))
        err = 3;
    else if (!AllocHalf(1))
        err = 4;
    if (err) {
        // What was allocated goes back at once: nothing can start from here.
        CloseStream();
        return err;
    }
    // The file's length sizes the decoder: a 5000-byte file at 16 bits gives 20000 decompressed
    // bytes.
    std::fseek(s.File, 0, SEEK_END);
    long len = std::ftell(s.File);
    std::fseek(s.File, 0, SEEK_SET);
    s.Decoder.CompressedSize = int32_t(len);
    s.Decoder.DecompressedSize = int32_t(len) * OutPerByte();
    s.Decoder.OutputBits = int16_t(s.Bits);
    InitAdpcmState(&s.Decoder);
    FillFileHalf(&s.Half[0], nullptr, 0, true);
    s.HalfIndex = 0;
    return 0;
}

} // namespace

uint8_t OpenStreamFile(const char* name, int bits) { return OpenFile(name, bits, false); }

uint8_t OpenRawStreamFile(const char* name) { return OpenFile(name, 8, true); }

// The image stays with the caller. CloseStream never frees it, so it must outlive the stream.
// Returns 1 or 2 when the first or second half cannot be allocated.
uint8_t OpenStreamMemory(const uint8_t* image, int32_t length, int bits, int32_t secondsPerHalf)
{
    BeginOpen(bits);
    TSoundStream& s = SOSUI_Stream;
    g_raw = false;
    s.FromMemory = 1;
    s.Image = image;
    s.ImageLength = image && length > 0 ? length : 0;
    s.Position = 0;
    // Each half holds secondsPerHalf seconds at the current rate. For 2 s at 11025 Hz and 16 bits
    // that is 44100 bytes, with CompressedPerHalf 44100/4 = 11025. At 8 bits it is 22050 bytes,
    // again 11025 source bytes.
    s.HalfBytes = secondsPerHalf * SOSUI_SampleRate * (s.Bits / 8);
    if (s.HalfBytes <= 0)
        s.HalfBytes = s.Bits / 8;
    s.CompressedPerHalf = s.HalfBytes / (s.Bits / 4);
    uint8_t err = 0;
    if (!AllocHalf(0))
        err = 1;
    else if (!AllocHalf(1))
        err = 2;
    if (err) {
        CloseStream();
        return err;
    }
    s.Decoder.CompressedSize = s.ImageLength;
    s.Decoder.DecompressedSize = s.ImageLength * OutPerByte();
    s.Decoder.OutputBits = int16_t(s.Bits);
    InitAdpcmState(&s.Decoder);
    FillMemoryHalf(&s.Half[0], false);
    s.HalfIndex = 0;
    return 0;
}

// XOR on both half records, so applying the same bits twice restores them.
void ToggleStreamFlags(uint32_t bits)
{
    SOSUI_Stream.Half[0].flags ^= bits;
    SOSUI_Stream.Half[1].flags ^= bits;
}

HSOS StartStream()
{
    TSoundStream& s = SOSUI_Stream;
    // Only an open stream with something in its first half can start.
    if (!HalfData(&s.Half[0]) || s.Half[0].length == 0)
        return -1;
    // A stream started again lets go of its first voice: left sounding, it
    // would read the halves after the close had freed them.
    if (s.KitHandle != -1)
        SOS_StopSample(SOSUI_DriverHandle, s.KitHandle);
    s.Playing = 1;
    s.Refilled = 0;
    s.Starved = 0;
    s.HalfIndex = 0;
    // Only the first half goes to the kit here. The second follows through StreamBufferDone, or
    // through ServiceStream if the kit ran dry first.
    s.KitHandle = SOS_StartSample(SOSUI_DriverHandle, &s.Half[0]);
    if (s.KitHandle == -1)
        s.Playing = 0;
    return s.KitHandle;
}

// The pumps call it only while Refilled is clear. It flips HalfIndex and fills the half the kit
// has finished with or has not yet reached.
void ServiceStream(TFlic** flics, int count)
{
    TSoundStream& s = SOSUI_Stream;
    if (!HalfData(&s.Half[0]) || !HalfData(&s.Half[1]))
        return;
    s.HalfIndex ^= 1;
    TSampleStart* h = &s.Half[s.HalfIndex];
    int32_t total = s.FromMemory ? FillMemoryHalf(h, true) : FillFileHalf(h, flics, count, false);
    s.Refilled = 1;
    // An empty refill ends the stream. The playing half still finishes, and the callback, finding
    // length 0 and Playing clear, hands nothing on.
    if (total == 0) {
        s.Playing = 0;
        return;
    }
    // The kit ran dry while nobody refilled: start the fresh half now.
    if (s.Starved) {
        s.Starved = 0;
        s.Refilled = 0;
        s.KitHandle = SOS_StartSample(SOSUI_DriverHandle, h);
        if (s.KitHandle == -1)
            s.Playing = 0;
    }
}

void StreamBufferDone(HSOS driver, uint32_t action, HSOS sample)
{
    (void)action;
    TSoundStream& s = SOSUI_Stream;
    // The notice of a voice the stream has let go (stopped or closed) must
    // not bring it back on a half that is about to be freed.
    if (sample != s.KitHandle)
        return;
    TSampleStart* h = &s.Half[s.HalfIndex];
    // Only a refilled half goes next: handing the stale one over again would
    // repeat the last stretch of music.
    if (s.Refilled && h->length != 0)
        SOS_ContinueSample(driver, sample, h);
    else if (s.Playing)
        s.Starved = 1;
    // Cleared on every notice, so the next pump refills the other half.
    s.Refilled = 0;
}

void StopStream()
{
    TSoundStream& s = SOSUI_Stream;
    s.Playing = 0;
    s.Refilled = 0;
    s.Starved = 0;
    // Clearing this cancels any pending fade step.
    s.NextFadeTime = 0;
    if (s.KitHandle != -1)
        SOS_StopSample(SOSUI_DriverHandle, s.KitHandle);
    s.KitHandle = -1;
}

// Calling it again finds only null pointers and releases nothing more. A memory stream's image is
// left alone.
void CloseStream()
{
    TSoundStream& s = SOSUI_Stream;
    // A stream closed while it plays: the kit lets go of the halves first.
    if (s.KitHandle != -1)
        StopStream();
    for (int i = 0; i < 2; i++) {
        uint8_t* p = HalfData(&s.Half[i]);
        if (p) {
            UnlockMemoryRegion(p, uint32_t(s.HalfBytes));
            std::free(p);
        }
        SetHalf(&s.Half[i], nullptr, 0);
    }
    if (!s.FromMemory) {
        std::free(s.ReadBuffer);
        s.ReadBuffer = nullptr;
        if (s.File)
            std::fclose(s.File);
        s.File = nullptr;
    }
}

// The records keep the volume too, so CurrentVolume can read it back when no voice is held.
void SetStreamVolume(int32_t volume)
{
    if (SOSUI_Stream.KitHandle != -1)
        SOS_SetSampleVolume(SOSUI_DriverHandle, SOSUI_Stream.KitHandle, volume);
    SOSUI_Stream.Half[0].volume = volume;
    SOSUI_Stream.Half[1].volume = volume;
}

namespace {
int32_t CurrentVolume()
{
    if (SOSUI_Stream.KitHandle != -1)
        return SOS_GetSampleVolume(SOSUI_DriverHandle, SOSUI_Stream.KitHandle);
    return SOSUI_Stream.Half[0].volume;
}
// Gives the ticks between steps, used as milliseconds and truncated: 2.0 s over 10 steps gives
// 200.
uint32_t FadeDelay(float seconds, int32_t steps) { return uint32_t(int32_t(seconds / steps * 1000)); }
} // namespace

// Blocks for steps-1 delays. From 32767 in 4 steps it sets 24575, 16383, 8191, then 0. No idle
// routine is passed, so no pump runs while it waits. Steps of 0 or less go to 0 at once.
void FadeStreamOut(float seconds, int32_t steps)
{
    if (steps > 0) {
        int32_t v = CurrentVolume();
        uint32_t delay = FadeDelay(seconds, steps);
        for (int32_t i = 1; i < steps; i++) {
            SetStreamVolume(int32_t(int64_t(steps - i) * v / steps));
            WaitTicks(delay, nullptr);
        }
    }
    SetStreamVolume(0);
}

// Blocks in the same way. To 32767 in 4 steps it sets 0, 10922, 21844, then 32767 after three
// delays. Steps of 1 or less set the target at once.
void FadeStreamIn(float seconds, int32_t steps, int32_t target)
{
    if (steps > 1) {
        uint32_t delay = FadeDelay(seconds, steps);
        for (int32_t i = 0; i <= steps - 2; i++) {
            SetStreamVolume(int32_t(int64_t(target) * i / (steps - 1)));
            WaitTicks(delay, nullptr);
        }
    }
    SetStreamVolume(target);
}

// Does not block. It sets 0 now and leaves the steps to RunStreamPump. With 4 steps to 32767 the
// pump sets 16383, 24575, then 32767, one FadeDelay apart.
void BeginStreamFadeIn(float seconds, int32_t steps, int32_t target)
{
    TSoundStream& s = SOSUI_Stream;
    if (steps < 1)
        steps = 1;
    s.FadeDirection = 1;
    s.FadeSteps = steps;
    s.FadeVolume = target;
    s.FadeDelay = int32_t(FadeDelay(seconds, steps));
    s.FadeCounter = 1;
    SetStreamVolume(0);
    s.NextFadeTime = SOSClock + uint32_t(s.FadeDelay);
    if (s.NextFadeTime == 0)
        s.NextFadeTime = 1; // 0 means no step pending
}

void StepStreamFadeIn()
{
    TSoundStream& s = SOSUI_Stream;
    s.FadeCounter++;
    if (s.FadeCounter >= s.FadeSteps) {
        SetStreamVolume(s.FadeVolume);
        s.NextFadeTime = 0;
        s.FadeDirection = 0;
        return;
    }
    s.NextFadeTime = SOSClock + uint32_t(s.FadeDelay);
    if (s.NextFadeTime == 0)
        s.NextFadeTime = 1;
    // The first step after 0 is 2/steps: 1/steps is never set.
    SetStreamVolume(int32_t(uint32_t(s.FadeVolume) * uint32_t(s.FadeCounter) / uint32_t(s.FadeSteps)));
}

// The first lowered volume is set now. From 32767 in 4 steps that is 24575, then 16383 and 8191,
// and then the stream is stopped and closed. With one step the volume goes to 0 at once and the
// stream closes after one delay.
void BeginStreamFadeOut(float seconds, int32_t steps)
{
    TSoundStream& s = SOSUI_Stream;
    if (steps < 1)
        steps = 1;
    s.FadeDirection = 2;
    s.FadeSteps = steps;
    s.FadeVolume = CurrentVolume();
    s.FadeDelay = int32_t(FadeDelay(seconds, steps));
    s.FadeCounter = 1;
    SetStreamVolume(int32_t(uint32_t(steps - 1) * uint32_t(s.FadeVolume) / uint32_t(steps)));
    s.NextFadeTime = SOSClock + uint32_t(s.FadeDelay);
    if (s.NextFadeTime == 0)
        s.NextFadeTime = 1;
}

void StepStreamFadeOut()
{
    TSoundStream& s = SOSUI_Stream;
    s.FadeCounter++;
    if (s.FadeCounter >= s.FadeSteps) {
        // The last step releases the stream. StopStream also clears Playing, so the pumps go idle.
        StopStream();
        CloseStream();
        s.NextFadeTime = 0;
        s.FadeDirection = 0;
        return;
    }
    s.NextFadeTime = SOSClock + uint32_t(s.FadeDelay);
    if (s.NextFadeTime == 0)
        s.NextFadeTime = 1;
    SetStreamVolume(
        int32_t(uint32_t(s.FadeSteps - s.FadeCounter) * uint32_t(s.FadeVolume) / uint32_t(s.FadeSteps)));
}

void RunStreamPump(TFlic** flics, int count)
{
    TSoundStream& s = SOSUI_Stream;
    // Once Playing is clear, nothing runs here, including any pending fade step.
    if (!s.Playing)
        return;
    if (!s.Refilled)
        ServiceStream(flics, count);
    // The signed difference keeps the test right when SOSClock wraps. A step runs only once the
    // clock is past its time. Any FadeDirection other than 1 steps out.
    if (s.NextFadeTime != 0 && int32_t(SOSClock - s.NextFadeTime) > 0) {
        if (s.FadeDirection == 1)
            StepStreamFadeIn();
        else
            StepStreamFadeOut();
    }
}

namespace {
// Blocks until the data is used up and the kit reports the last voice done, refilling between
// yields. If the start fails, it releases the stream and returns 1.
int PlayToEnd()
{
    if (StartStream() == -1) {
        CloseStream();
        return 1;
    }
    while (SOSUI_Stream.Playing || !SampleHandleDone(SOSUI_Stream.KitHandle)) {
        if (SOSUI_Stream.Playing && !SOSUI_Stream.Refilled)
            ServiceStream(nullptr, 0);
        Plat_Yield();
    }
    StopStream();
    CloseStream();
    return 0;
}
} // namespace

// Returns 1 when the open fails, else PlayToEnd's result.
int PlayRawStream(const char* name)
{
    if (OpenRawStreamFile(name) != 0)
        return 1;
    return PlayToEnd();
}

// The file is decoded to 16-bit output.
int PlayAdpcmStream(const char* name)
{
    if (OpenStreamFile(name, 16) != 0)
        return 1;
    return PlayToEnd();
}

// Does the memory-only part of ServiceStream. A kit that ran dry is not started again here.
void RefillMemoryStream()
{
    TSoundStream& s = SOSUI_Stream;
    if (!s.FromMemory || !HalfData(&s.Half[0]))
        return;
    s.HalfIndex ^= 1;
    int32_t total = FillMemoryHalf(&s.Half[s.HalfIndex], true);
    s.Refilled = 1;
    if (total == 0)
        s.Playing = 0;
}
