// The sound kit's mixer: up to SOS_MAX_SAMPLES samples and the PC speaker,
// mixed to mono signed 16-bit at SOS_MIX_RATE.
//
// Each voice reads its data SOS_MIX_LOOKAHEAD frames ahead of what it plays
// into a FIFO of its own (resampled, volume not yet applied, so that volume
// changes are heard at once). When a record's data run out the voice leaves a
// notice for the main thread, which runs the record's end callback; a buffer
// the callback hands over with SOS_ContinueSample arrives while the FIFO still
// plays, so the two join without a gap.
#include <algorithm>
#include <cstring>
#include <deque>
#include <mutex>

#include "platform/sos_mixer.h"

namespace {

constexpr int TAIL_VOICES = 16;
constexpr int VOICES = SOS_MAX_SAMPLES + TAIL_VOICES;
constexpr int QUEUE_DEPTH = 4;
constexpr uint32_t FIFO_CAP = SOS_MIX_LOOKAHEAD;
static_assert((FIFO_CAP & (FIFO_CAP - 1)) == 0, "the FIFO wraps by mask");
constexpr int32_t FULL = 0x7FFF;
constexpr uint32_t BLOCK = 256;

// One record's data as the mixer reads them.
struct Source {
    const uint8_t* data;
    uint32_t frames;
    bool is16;
    uint32_t rate;
    int32_t repeatsLeft; // -1 for ever
    bool loopRegion;
    uint32_t loopStart, loopEnd; // frames
    TSosSampleCallback callback;
};

enum VoiceState : uint8_t { V_FREE, V_PLAYING, V_TAIL };

struct Voice {
    VoiceState state;
    uint32_t generation;
    int pendingNotices; // notices queued or being delivered
    int32_t volume;
    Source cur;
    uint32_t pos;
    bool noticeRaised; // for cur
    Source queue[QUEUE_DEPTH];
    int queued;
    // resampler: output lies between source frames a and b, phase/SOS_MIX_RATE of the way
    bool hasA, hasB;
    int16_t a, b;
    uint32_t phase;
    bool exhausted; // no source frame left and nothing queued
    int16_t fifo[FIFO_CAP];
    uint32_t head, count;
};

std::mutex g_lock;
Voice g_voices[VOICES];
std::deque<SosNotice> g_notices;
HSOS g_driver = -1;
uint32_t g_driverRate = SOS_MIX_RATE;
int32_t g_master = FULL;
uint32_t g_speakerHz = 0;
uint32_t g_speakerPhase = 0;
uint64_t g_noticesRaised = 0;

bool ValidSlot(HSOS h) { return h >= 0 && h < SOS_MAX_SAMPLES; }

int32_t ClampVolume(int32_t v) { return v < 0 ? 0 : (v > FULL ? FULL : v); }

Source MakeSource(const TSampleStart* s)
{
    Source src{};
    src.data = static_cast<const uint8_t*>(s->data);
    src.is16 = (s->flags & SOS_SF_16BIT) != 0;
    uint32_t bpf = src.is16 ? 2 : 1;
    src.frames = src.data ? s->length / bpf : 0;
    src.rate = s->rate ? s->rate : g_driverRate;
    if (src.rate == 0)
        src.rate = SOS_MIX_RATE;
    if (s->flags & SOS_SF_REPEAT) {
        src.repeatsLeft = s->repeat < 0 ? -1 : s->repeat;
        if ((s->flags & SOS_SF_LOOP_REGION) && s->loopLength >= bpf) {
            uint32_t start = s->loopStart / bpf;
            uint32_t end = std::min<uint64_t>(src.frames, (uint64_t)start + s->loopLength / bpf);
            if (end > start) {
                src.loopRegion = true;
                src.loopStart = start;
                src.loopEnd = end;
            }
        }
    }
    src.callback = s->callback;
    return src;
}

int16_t ReadFrame(const Source& s, uint32_t i)
{
    if (s.is16)
        return (int16_t)(uint16_t)(s.data[2 * i] | (s.data[2 * i + 1] << 8));
    return (int16_t)((s.data[i] - 128) * 256);
}

void RaiseNotice(Voice& v, int slot)
{
    v.noticeRaised = true;
    if (!v.cur.callback)
        return;
    g_notices.push_back(SosNotice{v.cur.callback, g_driver, slot, v.generation});
    v.pendingNotices++;
    g_noticesRaised++;
}

// The next source frame: through repeats and loop region, then on to a queued
// record. A record that runs out leaves its notice once.
bool NextSource(Voice& v, int slot, int16_t* out)
{
    for (;;) {
        Source& s = v.cur;
        if (s.loopRegion && s.repeatsLeft != 0 && v.pos == s.loopEnd) {
            v.pos = s.loopStart;
            if (s.repeatsLeft > 0)
                s.repeatsLeft--;
        }
        if (v.pos < s.frames) {
            *out = ReadFrame(s, v.pos++);
            return true;
        }
        if (!s.loopRegion && s.repeatsLeft != 0 && s.frames > 0) {
            v.pos = 0;
            if (s.repeatsLeft > 0)
                s.repeatsLeft--;
            continue;
        }
        if (!v.noticeRaised)
            RaiseNotice(v, slot);
        if (v.queued == 0)
            return false;
        v.cur = v.queue[0];
        for (int i = 1; i < v.queued; ++i)
            v.queue[i - 1] = v.queue[i];
        v.queued--;
        v.pos = 0;
        v.noticeRaised = false;
    }
}

bool ProduceFrame(Voice& v, int slot, int16_t* out)
{
    if (!v.hasA) {
        if (!NextSource(v, slot, &v.a))
            return false;
        v.hasA = true;
        v.phase = 0;
    }
    while (v.phase >= SOS_MIX_RATE) {
        if (!v.hasB) {
            if (!NextSource(v, slot, &v.b))
                return false;
            v.hasB = true;
        }
        v.a = v.b;
        v.hasB = false;
        v.phase -= SOS_MIX_RATE;
    }
    if (v.phase == 0) {
        *out = v.a;
    } else {
        if (!v.hasB) {
            if (!NextSource(v, slot, &v.b))
                return false;
            v.hasB = true;
        }
        *out = (int16_t)(v.a + (int64_t)(v.b - v.a) * v.phase / SOS_MIX_RATE);
    }
    v.phase += v.cur.rate;
    return true;
}

void TopUp(Voice& v, int slot)
{
    while (v.count < FIFO_CAP) {
        int16_t f;
        if (!ProduceFrame(v, slot, &f)) {
            v.exhausted = true;
            return;
        }
        v.fifo[(v.head + v.count) & (FIFO_CAP - 1)] = f;
        v.count++;
    }
}

void EndVoice(Voice& v)
{
    v.state = V_FREE;
    v.count = 0;
    v.queued = 0;
}

// Mixes n frames of the voice into acc; a playing voice tops its FIFO up
// afterwards and ends when nothing is left to play.
void MixVoice(Voice& v, int slot, int64_t* acc, uint32_t n)
{
    uint32_t done = 0;
    while (done < n) {
        if (v.count == 0) {
            if (v.state == V_PLAYING)
                TopUp(v, slot);
            if (v.count == 0) {
                EndVoice(v);
                return;
            }
        }
        uint32_t take = std::min(v.count, n - done);
        for (uint32_t k = 0; k < take; ++k) {
            int16_t s = v.fifo[v.head];
            v.head = (v.head + 1) & (FIFO_CAP - 1);
            acc[done + k] += (int64_t)s * v.volume / FULL;
        }
        v.count -= take;
        done += take;
    }
    if (v.state == V_PLAYING)
        TopUp(v, slot);
    if (v.count == 0)
        EndVoice(v);
}

void DropNotices(int slot, Voice& v)
{
    for (auto it = g_notices.begin(); it != g_notices.end();) {
        if (it->sample == slot && it->generation == v.generation)
            it = g_notices.erase(it);
        else
            ++it;
    }
    v.pendingNotices = 0;
}

// A stopped sample whose data were all taken keeps playing what it holds, as
// a card plays out its DMA buffer.
void DetachTail(Voice& v)
{
    for (int j = SOS_MAX_SAMPLES; j < VOICES; ++j) {
        Voice& t = g_voices[j];
        if (t.state != V_FREE)
            continue;
        t.state = V_TAIL;
        t.volume = v.volume;
        t.head = 0;
        t.count = v.count;
        for (uint32_t k = 0; k < v.count; ++k)
            t.fifo[k] = v.fifo[(v.head + k) & (FIFO_CAP - 1)];
        return;
    }
}

// Source frames the record gives from pos on before it runs out: its whole
// repeats counted, a loop region's passes not (they only put the end off);
// UINT64_MAX for a record that repeats for ever.
uint64_t FramesLeft(const Source& s, uint32_t pos)
{
    uint64_t left = pos < s.frames ? s.frames - pos : 0;
    if (s.repeatsLeft < 0)
        return s.loopRegion || s.frames > 0 ? UINT64_MAX : left;
    if (!s.loopRegion)
        left += (uint64_t)s.repeatsLeft * s.frames;
    return left;
}

// Output frames the voice makes before it reads past the left source frames
// it has (the read that raises the record's notice). Output j lies
// (phase + j x rate) / SOS_MIX_RATE source frames past frame a, so it needs
// the frame that many on, and the one after unless it falls exactly on one.
uint64_t OutputsBeforeEnd(const Voice& v, uint64_t left, uint32_t rate)
{
    if (left == UINT64_MAX)
        return UINT64_MAX;
    // Frames past a still to come: b when it is held, then what is left. A
    // voice that holds no frame yet takes its first as a at phase 0, as if
    // from a frame before it at a whole step.
    const uint64_t k = left + (v.hasA && v.hasB ? 1 : 0);
    const uint64_t phase = v.hasA ? v.phase : SOS_MIX_RATE;
    const unsigned __int128 reach = (unsigned __int128)k * SOS_MIX_RATE;
    if (reach < phase)
        return 0;
    return (uint64_t)((reach - phase) / rate) + 1;
}

// Frames heard before the voice's state next changes where the main thread
// sees it, from its FIFO of count frames kept topped up to FIFO_CAP.
uint64_t VoiceFramesToChange(const Voice& v)
{
    if (v.state != V_PLAYING)
        return UINT64_MAX;
    if (v.exhausted || (v.noticeRaised && v.queued == 0))
        return v.count; // nothing more to read: done when its FIFO is heard
    // After a late continue the record that ran out is still current; the
    // reads go on into the queued one.
    const Source& reading = v.noticeRaised ? v.queue[0] : v.cur;
    const uint64_t j = OutputsBeforeEnd(v, FramesLeft(reading, v.noticeRaised ? 0 : v.pos), reading.rate);
    if (j == UINT64_MAX)
        return UINT64_MAX;
    // Once c frames are heard the FIFO has been topped up by c + FIFO_CAP -
    // count outputs: output j is tried when that passes j.
    const uint64_t need = j + 1 + v.count;
    return need > FIFO_CAP ? need - FIFO_CAP : 1;
}

} // namespace

void Mix_Reset()
{
    std::lock_guard<std::mutex> lk(g_lock);
    for (Voice& v : g_voices) {
        EndVoice(v);
        v.pendingNotices = 0;
    }
    g_notices.clear();
    g_master = FULL;
}

void Mix_SetDriver(HSOS driver, uint32_t driverRate)
{
    std::lock_guard<std::mutex> lk(g_lock);
    g_driver = driver;
    g_driverRate = driverRate ? driverRate : SOS_MIX_RATE;
}

HSOS Mix_Start(const TSampleStart* s)
{
    std::lock_guard<std::mutex> lk(g_lock);
    for (int i = 0; i < SOS_MAX_SAMPLES; ++i) {
        Voice& v = g_voices[i];
        if (v.state != V_FREE || v.pendingNotices > 0)
            continue;
        uint32_t gen = v.generation + 1;
        std::memset(static_cast<void*>(&v), 0, offsetof(Voice, fifo));
        v.generation = gen;
        v.state = V_PLAYING;
        v.cur = MakeSource(s);
        v.volume = (s->flags & SOS_SF_VOLUME) ? ClampVolume(s->volume) : FULL;
        TopUp(v, i);
        if (v.count == 0)
            EndVoice(v);
        return i;
    }
    return -1;
}

int32_t Mix_Stop(HSOS h)
{
    std::lock_guard<std::mutex> lk(g_lock);
    if (!ValidSlot(h))
        return SOS_ERR_INVALID_HANDLE;
    Voice& v = g_voices[h];
    if (v.state != V_PLAYING && v.pendingNotices == 0)
        return SOS_ERR_SAMPLE_NOT_PLAYING;
    if (v.state == V_PLAYING && v.exhausted && v.queued == 0 && v.count > 0)
        DetachTail(v);
    EndVoice(v);
    DropNotices(h, v);
    return SOS_NO_ERROR;
}

int32_t Mix_Done(HSOS h)
{
    std::lock_guard<std::mutex> lk(g_lock);
    if (!ValidSlot(h))
        return 1;
    return g_voices[h].state == V_PLAYING ? 0 : 1;
}

HSOS Mix_Continue(HSOS h, const TSampleStart* s)
{
    std::lock_guard<std::mutex> lk(g_lock);
    if (!ValidSlot(h))
        return -1;
    Voice& v = g_voices[h];
    bool ended = v.state == V_FREE && v.pendingNotices > 0;
    if (v.state != V_PLAYING && !ended)
        return -1;
    if (v.queued == QUEUE_DEPTH)
        return -1;
    v.queue[v.queued++] = MakeSource(s);
    if (ended) {
        // Too late to join: it starts afresh after the gap.
        v.state = V_PLAYING;
        v.hasA = v.hasB = false;
        v.phase = 0;
        v.head = v.count = 0;
    }
    v.exhausted = false;
    TopUp(v, h);
    if (v.count == 0)
        EndVoice(v);
    return h;
}

int32_t Mix_SetVolume(HSOS h, int32_t volume)
{
    std::lock_guard<std::mutex> lk(g_lock);
    if (!ValidSlot(h))
        return -1;
    int32_t prev = g_voices[h].volume;
    g_voices[h].volume = ClampVolume(volume);
    return prev;
}

int32_t Mix_GetVolume(HSOS h)
{
    std::lock_guard<std::mutex> lk(g_lock);
    if (!ValidSlot(h))
        return -1;
    return g_voices[h].volume;
}

int32_t Mix_SetMaster(int32_t volume)
{
    std::lock_guard<std::mutex> lk(g_lock);
    int32_t prev = g_master;
    g_master = ClampVolume(volume);
    return prev;
}

int32_t Mix_ActiveCount()
{
    std::lock_guard<std::mutex> lk(g_lock);
    int32_t n = 0;
    for (int i = 0; i < SOS_MAX_SAMPLES; ++i)
        if (g_voices[i].state == V_PLAYING)
            n++;
    return n;
}

bool Mix_Quiet()
{
    std::lock_guard<std::mutex> lk(g_lock);
    if (g_speakerHz != 0 || !g_notices.empty())
        return false;
    for (const Voice& v : g_voices)
        if (v.state != V_FREE || v.pendingNotices > 0)
            return false;
    return true;
}

bool Mix_NoticeWaits()
{
    std::lock_guard<std::mutex> lk(g_lock);
    return !g_notices.empty();
}

uint64_t Mix_FramesToNextChange()
{
    std::lock_guard<std::mutex> lk(g_lock);
    uint64_t n = UINT64_MAX;
    for (int i = 0; i < SOS_MAX_SAMPLES; ++i)
        n = std::min(n, VoiceFramesToChange(g_voices[i]));
    return n;
}

void Mix_Speaker(uint32_t hz)
{
    std::lock_guard<std::mutex> lk(g_lock);
    g_speakerHz = hz;
    g_speakerPhase = 0; // reprogramming the timer restarts the wave
}

bool Mix_Render(int16_t* out, uint32_t frames)
{
    std::lock_guard<std::mutex> lk(g_lock);
    const uint64_t raised = g_noticesRaised;
    int64_t acc[BLOCK];
    while (frames > 0) {
        uint32_t n = std::min(frames, BLOCK);
        std::fill(acc, acc + n, 0);
        for (int i = 0; i < VOICES; ++i)
            if (g_voices[i].state != V_FREE)
                MixVoice(g_voices[i], i, acc, n);
        for (uint32_t k = 0; k < n; ++k) {
            int64_t s = acc[k] * g_master / FULL;
            if (g_speakerHz) {
                s += 2 * g_speakerPhase < SOS_MIX_RATE ? SOS_SPEAKER_LEVEL : -SOS_SPEAKER_LEVEL;
                g_speakerPhase = (uint32_t)(((uint64_t)g_speakerPhase + g_speakerHz) % SOS_MIX_RATE);
            }
            out[k] = (int16_t)std::clamp<int64_t>(s, -32768, 32767);
        }
        out += n;
        frames -= n;
    }
    return g_noticesRaised != raised;
}

bool Mix_TakeNotice(SosNotice* n)
{
    std::lock_guard<std::mutex> lk(g_lock);
    if (g_notices.empty())
        return false;
    *n = g_notices.front();
    g_notices.pop_front();
    return true;
}

void Mix_NoticeDone(const SosNotice& n)
{
    std::lock_guard<std::mutex> lk(g_lock);
    if (!ValidSlot(n.sample))
        return;
    Voice& v = g_voices[n.sample];
    if (v.generation == n.generation && v.pendingNotices > 0)
        v.pendingNotices--;
}
