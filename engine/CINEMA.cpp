// The cinematic-script interpreter and its script files.
#include "engine/CINEMA.h"

#include <cstdlib>
#include <cstring>
#include <string>

#include "engine/mediapath.h"
#include "engine/timers.h"
#include "engine/gameconfig.h"
#include "engine/INIT.h"

// Open animations by slot. A null entry is an empty slot, and every close path resets its entry to
// null.
TFlic* CIN_FlicSlots[CIN_FLIC_SLOTS];
// Each of the twenty handles is written out as {-1, 255} because an aggregate initializer would
// zero-fill any element it does not name.
TSampleHandle CIN_SampleSlots[CIN_SAMPLE_SLOTS] = {
    {-1, 255}, {-1, 255}, {-1, 255}, {-1, 255}, {-1, 255}, {-1, 255}, {-1, 255},
    {-1, 255}, {-1, 255}, {-1, 255}, {-1, 255}, {-1, 255}, {-1, 255}, {-1, 255},
    {-1, 255}, {-1, 255}, {-1, 255}, {-1, 255}, {-1, 255}, {-1, 255}};
// Directory prefixes owned by this file as malloc'd copies; null means no prefix. SetPathSlot,
// CINOP_FREEPATH and FreeCinResources are the only places that free them.
char* CIN_PathSlots[CIN_PATH_SLOTS];
// Copied into GameConfig.FadeSound when a skipped script fades out with fadeOutWhenSkipped set;
// that setting is not restored afterwards.
uint8_t CIN_FadeSoundOnSkip = 0;

namespace {

// BuildName returns this buffer's c_str, so the name stays valid only until the next BuildName
// call; every caller passes it on at once.
std::string g_path; // the path buffer of the interpreter

// Reads little-endian one byte at a time, so a .cin file decodes the same on any host byte order
// and at any alignment; bytes 04 00 00 00 give 4.
inline int32_t Get32(const uint8_t* p)
{
    return int32_t(uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24);
}
// Writes the little-endian layout that Get32 reads back.
inline void Set32(uint8_t* p, int32_t v)
{
    p[0] = uint8_t(v);
    p[1] = uint8_t(v >> 8);
    p[2] = uint8_t(v >> 16);
    p[3] = uint8_t(v >> 24);
}

// Operand layout after the opcode: how many slot bytes, then the width of
// the value operand (0 none), then whether a text follows.
struct TOpLayout {
    // Number of signed slot bytes, 0 to 2; in a two-slot command the second byte is the path slot.
    uint8_t Slots;
    // Width of the little-endian value operand: 0, 1, 2 or 4 bytes.
    uint8_t ValueBytes;
    // Nonzero when a nul-terminated name follows the fixed operands.
    uint8_t Text;
};
// Indexed by opcode, so the order must match the CINOP values 0 to 20; AppendCinCommand and
// RunCinScript both size commands from it. For example, LOADSAMPLE with "boom.wav" takes 1 + 2 + 0
// + 9 = 12 bytes. FADEIN and FADEOUT carry their steps in the slot byte.
const TOpLayout kLayout[21] = {
    {0, 0, 0}, // END
    {2, 0, 1}, // OPENFLIC: flic slot, path slot, text
    {2, 0, 1}, // STREAMFLIC
    {2, 0, 1}, // STREAMFLICHALF
    {1, 2, 0}, // STARTFLIC: uint16 frame
    {1, 4, 0}, // PRELOADFLIC: int32 ticks
    {1, 0, 0}, // CLOSEFLIC
    {1, 1, 0}, // FLICLOOPS: int8
    {1, 2, 0}, // PLAYFLIC: int16 last frame
    {1, 1, 0}, // STEPFADEIN: int8 steps
    {1, 4, 0}, // FLICSPEED: int32
    {1, 0, 0}, // FADEIN: int8 steps
    {1, 0, 0}, // FADEOUT: int8 steps
    {2, 0, 1}, // LOADSAMPLE: sample slot, path slot, text
    {1, 0, 0}, // FREESAMPLE
    {1, 1, 0}, // STARTSAMPLE: int8 repeat count
    {1, 1, 0}, // WAITSAMPLE: int8 skippable
    {1, 4, 0}, // SAMPLEVOLUME: int32
    {0, 4, 0}, // WAIT: uint32 milliseconds
    {1, 0, 1}, // SETPATH: path slot, text
    {1, 0, 0}, // FREEPATH
};

// Slot bytes are read as signed, so values 0x80 to 0xFF come out negative and fail these checks.
bool FlicSlotOk(int s) { return s >= 0 && s < CIN_FLIC_SLOTS; }
bool SampleSlotOk(int s) { return s >= 0 && s < CIN_SAMPLE_SLOTS; }
bool PathSlotOk(int s) { return s >= 0 && s < CIN_PATH_SLOTS; }

// prefix (from the path slot; none for a negative or empty slot) + text.
const char* BuildName(int pathSlot, const char* text)
{
    g_path.clear();
    // An out-of-range slot, such as the -1 used when a command has no path slot, or an empty slot
    // adds no prefix. Slot 2 holding "ANIM/" with text "intro.flc" gives "ANIM/intro.flc".
    if (pathSlot >= 0 && pathSlot < CIN_PATH_SLOTS && CIN_PathSlots[pathSlot])
        g_path = CIN_PathSlots[pathSlot];
    g_path += text;
    return g_path.c_str();
}

// Does nothing on an empty slot. Nulling the entry makes later commands see the slot as empty.
void CloseFlicSlot(int s)
{
    if (CIN_FlicSlots[s]) {
        CloseFlic(CIN_FlicSlots[s]);
        CIN_FlicSlots[s] = nullptr;
    }
}

void LoadIntoSlot(int slot, const char* name)
{
    // A slot still holding a sample gives it back first.
    if (IsSampleHandleSet(&CIN_SampleSlots[slot]))
        StopSample(&CIN_SampleSlots[slot], 0);
    // Cleared whether or not a sample was stopped, so LoadSample always starts from a cleared
    // handle; LoadCinSample then judges success by whether the handle became set.
    ClearSampleHandle(&CIN_SampleSlots[slot]);
    LoadSample(&CIN_SampleSlots[slot], 1, name, 0, 0, SF_FREESAMPLE | SF_FREEDATA);
}

int SetPathSlot(int slot, const char* text)
{
    // The old prefix is released and the entry nulled first, so if malloc fails the slot is left
    // empty rather than dangling. Returns 1 on that failure and 0 otherwise.
    std::free(CIN_PathSlots[slot]);
    CIN_PathSlots[slot] = nullptr;
    size_t n = std::strlen(text) + 1;
    char* p = static_cast<char*>(std::malloc(n));
    if (!p)
        return 1;
    std::memcpy(p, text, n);
    CIN_PathSlots[slot] = p;
    return 0;
}

// A count of 0 or -3 becomes 1.
int Steps(int8_t n) { return n < 1 ? 1 : n; } // a fade of 0 or fewer steps is a cut

} // namespace

// Capacity counts command bytes only; 4 more are allocated for the length field. calloc
// zero-fills, and the length is set to 4, which is an empty script. A capacity outside 0 to
// CIN_MAX_SCRIPT_BYTES gives null.
TCinScript* NewCinScript(int32_t capacity)
{
    if (capacity < 0 || capacity > CIN_MAX_SCRIPT_BYTES)
        return nullptr;
    TCinScript* s = static_cast<TCinScript*>(std::calloc(1, sizeof(TCinScript)));
    if (!s)
        return nullptr;
    s->Bytes = static_cast<uint8_t*>(std::calloc(1, size_t(capacity) + 4));
    if (!s->Bytes) {
        std::free(s);
        return nullptr;
    }
    s->Capacity = capacity;
    Set32(s->Bytes, 4);
    return s;
}

// The length includes its own 4 bytes, so an empty script gives 4 and a null script gives 0.
int32_t CinScriptLength(const TCinScript* script) { return script && script->Bytes ? Get32(script->Bytes) : 0; }

int AppendCinCommand(TCinScript* script, uint8_t opcode, int8_t slot, int32_t value, const char* text)
{
    if (!script || !script->Bytes)
        return 0;
    if (opcode > CINOP_FREEPATH)
        return 1; // appends nothing
    const TOpLayout& l = kLayout[opcode];
    if (!text)
        text = "";
    // len includes the terminator; a text passed to a command without a text operand is ignored.
    size_t len = l.Text ? std::strlen(text) + 1 : 0;
    int32_t length = Get32(script->Bytes);
    // Computed in 64 bits and compared with Capacity + 4 because length counts the header. With
    // capacity 10, a WAIT needs 5 bytes: the first ends at 9 and the second at 14, but a third
    // would reach 19 and is refused.
    int64_t size = 1 + l.Slots + l.ValueBytes + int64_t(len);
    if (length + size > int64_t(script->Capacity) + 4)
        return 0;
    uint8_t* p = script->Bytes + length;
    *p++ = opcode;
    // Two-slot commands have no value operand, so value carries their path slot instead.
    if (l.Slots >= 1)
        *p++ = uint8_t(slot);
    if (l.Slots == 2)
        *p++ = uint8_t(value); // the path slot
    // Values are truncated to their width and stored low byte first; a STARTFLIC frame of 300 is
    // stored as 2C 01.
    if (l.ValueBytes == 1)
        *p++ = uint8_t(value);
    else if (l.ValueBytes == 2) {
        *p++ = uint8_t(value);
        *p++ = uint8_t(value >> 8);
    } else if (l.ValueBytes == 4) {
        Set32(p, value);
        p += 4;
    }
    if (len) {
        std::memcpy(p, text, len);
        p += len;
    }
    // The length is raised only after every byte is written, so a refused command leaves the
    // script unchanged.
    Set32(script->Bytes, length + int32_t(size));
    return 1;
}

// Walks the commands from offset 4 up to the stored length. Any bad slot, rejected name, truncated
// operand, unterminated text or unknown opcode stops the whole script without reporting. A nonzero
// result from PlayFlic, WaitSample or WaitSeconds counts as a skip and also ends it.
void RunCinScript(TCinScript* script, uint8_t fadeOutWhenSkipped)
{
    if (!script || !script->Bytes)
        return;
    const uint8_t* b = script->Bytes;
    const int32_t length = Get32(b);
    int32_t pos = 4;
    while (pos < length) {
        const uint8_t op = b[pos];
        // END stops the script even when bytes follow it.
        if (op == CINOP_END || op > CINOP_FREEPATH)
            return;
        const TOpLayout& l = kLayout[op];
        // Every operand must lie inside the script, a text must end in it.
        int32_t fixed = 1 + l.Slots + l.ValueBytes;
        // A FLICSPEED needs 6 bytes, so one with only 3 bytes left before length stops the script.
        if (pos + fixed > length)
            return;
        const uint8_t* q = b + pos + 1;
        int s0 = l.Slots >= 1 ? int8_t(q[0]) : 0;
        int s1 = l.Slots == 2 ? int8_t(q[1]) : -1;
        const uint8_t* v = q + l.Slots;
        const char* text = "";
        int32_t size = fixed;
        if (l.Text) {
            const char* t = reinterpret_cast<const char*>(b + pos + fixed);
            // The search is limited to the bytes before length, so a name without its nul stops
            // the script.
            const void* nul = std::memchr(t, 0, size_t(length - pos - fixed));
            if (!nul)
                return;
            text = t;
            size += int32_t(static_cast<const char*>(nul) - t) + 1;
        }
        bool cut = false;
        switch (op) {
        case CINOP_OPENFLIC:
        case CINOP_STREAMFLIC:
        case CINOP_STREAMFLICHALF: {
            // The name is checked before the slot's old animation is closed, so a rejected name
            // leaves the slot untouched.
            if (!FlicSlotOk(s0) || !MediaRelativeIsSafe(text))
                return;
            CloseFlicSlot(s0);
            const char* name = BuildName(s1, text);
            if (op == CINOP_OPENFLIC) {
                CIN_FlicSlots[s0] = OpenFlic(name, FLC_PRELOAD, 0, 0.0f);
            } else {
                // Streamed opens take their buffer size from the fifth FlicSettings entry; the
                // half variant divides it, so 65536 becomes 32768.
                int32_t bytes = GameConfig.FlicSettings[4].BufferBytes;
                if (op == CINOP_STREAMFLICHALF)
                    bytes /= 2;
                CIN_FlicSlots[s0] = OpenFlic(name, FLC_STREAM, bytes, 1.0f);
            }
            break;
        }
        case CINOP_STARTFLIC:
            if (!FlicSlotOk(s0))
                return;
            if (TFlic* f = CIN_FlicSlots[s0]) {
                // The frame is accepted only in preload or stream mode and only up to the header's
                // frame count; otherwise the command has no effect.
                int frame = v[0] | v[1] << 8;
                if ((f->Mode == FLC_PRELOAD || f->Mode == FLC_STREAM) && frame <= f->Header.Frames) {
                    f->CurFrame = frame;
                    f->IsPlaying = 1;
                    f->StartTick = SOSClock;
                }
            }
            break;
        case CINOP_PRELOADFLIC:
            if (!FlicSlotOk(s0))
                return;
            if (TFlic* f = CIN_FlicSlots[s0]) {
                // The preload time is set before RewindFlic so the rewind sees the new value.
                f->PreloadTime = Get32(v);
                RewindFlic(f);
            }
            break;
        case CINOP_CLOSEFLIC:
            if (!FlicSlotOk(s0))
                return;
            CloseFlicSlot(s0);
            break;
        case CINOP_FLICLOOPS:
            if (!FlicSlotOk(s0))
                return;
            SetFlicLoops(CIN_FlicSlots[s0], int8_t(v[0]));
            break;
        case CINOP_PLAYFLIC:
            if (!FlicSlotOk(s0))
                return;
            if (TFlic* f = CIN_FlicSlots[s0])
                cut = PlayFlic(f, int16_t(uint16_t(v[0] | v[1] << 8)), 0) != 0;
            break;
        case CINOP_STEPFADEIN:
            if (!FlicSlotOk(s0))
                return;
            if (TFlic* f = CIN_FlicSlots[s0]) {
                // Palette writing is turned off and keeping turned on for the single frame step,
                // then both globals are restored. The fade from FLC_PaletteCopy then shows the
                // palette.
                uint8_t write = FLC_WritePalette, keep = FLC_KeepPalette;
                FLC_WritePalette = 0;
                FLC_KeepPalette = 1;
                if (f->Mode == FLC_STREAM)
                    StepStreamedFlic(f);
                else
                    StepFlic(f);
                FLC_WritePalette = write;
                FLC_KeepPalette = keep;
                FadePaletteIn(FLC_PaletteCopy, int16_t(Steps(int8_t(v[0]))));
            }
            break;
        case CINOP_FLICSPEED:
            if (!FlicSlotOk(s0))
                return;
            SetFlicSpeed(CIN_FlicSlots[s0], Get32(v));
            break;
        case CINOP_FADEIN:
            // The steps come from the slot byte and are not slot-checked.
            FadePaletteIn(FLC_PaletteCopy, int16_t(Steps(int8_t(s0))));
            break;
        case CINOP_FADEOUT:
            FadePaletteOut(int16_t(Steps(int8_t(s0))));
            break;
        case CINOP_LOADSAMPLE:
            if (!SampleSlotOk(s0) || !MediaRelativeIsSafe(text))
                return;
            LoadIntoSlot(s0, BuildName(s1, text));
            break;
        case CINOP_FREESAMPLE:
            if (!SampleSlotOk(s0))
                return;
            StopSample(&CIN_SampleSlots[s0], 0);
            ClearSampleHandle(&CIN_SampleSlots[s0]);
            break;
        case CINOP_STARTSAMPLE:
            if (!SampleSlotOk(s0))
                return;
            // A repeat count of 0 leaves the handle's loop setting as it was.
            if (int8_t(v[0]) != 0)
                SetSampleLoop(&CIN_SampleSlots[s0], int8_t(v[0]));
            StartSample(&CIN_SampleSlots[s0]);
            break;
        case CINOP_WAITSAMPLE:
            if (!SampleSlotOk(s0))
                return;
            cut = WaitSample(&CIN_SampleSlots[s0], int8_t(v[0])) != 0;
            break;
        case CINOP_SAMPLEVOLUME:
            if (!SampleSlotOk(s0))
                return;
            SetSampleVolume(&CIN_SampleSlots[s0], Get32(v));
            break;
        case CINOP_WAIT:
            // Milliseconds are read as unsigned, so 1500 waits 1.5 seconds.
            cut = WaitSeconds(float(uint32_t(Get32(v)) / 1000.0)) != 0;
            break;
        case CINOP_SETPATH:
            if (!PathSlotOk(s0) || !MediaRelativeIsSafe(text))
                return;
            // Its result is ignored; if the copy fails, the slot stays empty and the script goes
            // on.
            SetPathSlot(s0, text);
            break;
        case CINOP_FREEPATH:
            if (!PathSlotOk(s0))
                return;
            std::free(CIN_PathSlots[s0]);
            CIN_PathSlots[s0] = nullptr;
            break;
        default:
            return;
        }
        // The position advances before the skip check, although a skip ends the run anyway.
        pos += size;
        if (cut) {
            if (fadeOutWhenSkipped) {
                GameConfig.FadeSound = CIN_FadeSoundOnSkip;
                FadePaletteOut(FadeSteps);
            }
            return;
        }
    }
}

// Reads the length field, checks it against the file size, then reads the file's first length
// bytes, header included, so Bytes matches the file. Bytes past the length are ignored. Returns
// null if the file cannot be opened, the header is short, the length is out of range, or
// allocation or the read fails.
TCinScript* LoadCinScript(const char* fileName)
{
    FILE* f = OpenMediaFile(fileName, "rb");
    if (!f)
        return nullptr;
    uint8_t head[4];
    TCinScript* s = nullptr;
    if (std::fread(head, 1, 4, f) == 4) {
        int32_t length = Get32(head);
        std::fseek(f, 0, SEEK_END);
        // If ftell fails it returns -1, which fails the size check for any length of 4 or more.
        long fileSize = std::ftell(f);
        // The length must cover the field itself and no more than the file.
        if (length >= 4 && length <= CIN_MAX_SCRIPT_BYTES && fileSize >= length) {
            s = NewCinScript(length - 4);
            if (s) {
                std::fseek(f, 0, SEEK_SET);
                if (std::fread(s->Bytes, 1, size_t(length), f) != size_t(length)) {
                    FreeCinScript(s);
                    s = nullptr;
                }
            }
        }
    }
    std::fclose(f);
    return s;
}

// Writes exactly the stored length and returns 0 on success or 1 otherwise. fclose is checked
// because buffered write errors can surface only on close.
int SaveCinScript(const TCinScript* script, const char* fileName)
{
    if (!script || !script->Bytes)
        return 1;
    FILE* f = OpenMediaFile(fileName, "wb");
    if (!f)
        return 1;
    int32_t length = Get32(script->Bytes);
    size_t wrote = std::fwrite(script->Bytes, 1, size_t(length), f);
    int closed = std::fclose(f);
    return (wrote == size_t(length) && closed == 0) ? 0 : 1;
}

// A null script is accepted and ignored.
void FreeCinScript(TCinScript* script)
{
    if (!script)
        return;
    std::free(script->Bytes);
    std::free(script);
}

// Empties every animation, sample and path slot. Scripts belong to their callers and are not
// touched.
void FreeCinResources()
{
    for (int i = 0; i < CIN_FLIC_SLOTS; i++)
        CloseFlicSlot(i);
    for (int i = 0; i < CIN_SAMPLE_SLOTS; i++) {
        StopSample(&CIN_SampleSlots[i], 0);
        ClearSampleHandle(&CIN_SampleSlots[i]);
    }
    for (int i = 0; i < CIN_PATH_SLOTS; i++) {
        std::free(CIN_PathSlots[i]);
        CIN_PathSlots[i] = nullptr;
    }
}

// Unlike CINOP_LOADSAMPLE, this uses fileName as given, with no prefix and no MediaRelativeIsSafe
// check. Returns 0 when the handle is set after loading.
int LoadCinSample(int slot, const char* fileName)
{
    if (!SampleSlotOk(slot) || !fileName)
        return 1;
    LoadIntoSlot(slot, fileName);
    return IsSampleHandleSet(&CIN_SampleSlots[slot]) ? 0 : 1;
}

// Returns 1 for a bad slot, null text or a failed copy, and 0 otherwise.
int SetCinPath(int slot, const char* text)
{
    if (!PathSlotOk(slot) || !text)
        return 1;
    return SetPathSlot(slot, text);
}
