// The streamed animation's ring buffer and the row-table frame decoder.
#include "engine/READFLC2.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>

#include "engine/VEXILGUI.h"
#include "engine/mediapath.h"
#include "engine/stream.h"
#include "platform/bios_kbd.h"
#include "platform/dos.h"
#include "platform/framebuf.h"
#include "platform/mw.h"
#include "platform/plat.h"
#include "platform/fatal.h"

// Zero or below is read as 10240 by both BeginFrame and LoadFramePiece; it should stay fixed while
// a frame loads, because Pieces and Remainder are counted with the step in force when the frame
// begins.
int32_t FLC_FillStep = 10240;
uint8_t FLC_PreloadPumpsStream = 0;
uint8_t FLC_PreloadWaitOut = 0;
// Filled by BuildVideoRows; a row whose Address is null is drawn at its linear place in
// MW_ScreenPixels by RowAt.
TVideoRow FLC_VideoRows[480];
TFlicCoverHook FLC_CoverHook = nullptr;

namespace {

// Reads the next frame header into PendingHeader without taking ring space; BeginFrame places it
// later, once CanBegin or the whole-file check allows.
bool ReadPendingHeader(TFlic* flic)
{
    long at = std::ftell(flic->Handle);
    if (FlcRead(flic->Handle, &flic->PendingHeader, sizeof(TFrameHeader)) != 0)
        return false;
    const TFrameHeader& h = flic->PendingHeader;
    // A frame must be one and must fit the ring whole; anything else is a
    // broken file, and reading it would run past the buffer.
    if (h.Type != FLC_FRAME_TYPE || h.Size < int32_t(sizeof(TFrameHeader)) || h.Size > flic->RingSize) {
        // ftell gives -1 when it cannot tell the position; then the file is left where the read
        // put it.
        if (at >= 0)
            std::fseek(flic->Handle, at, SEEK_SET);
        return false;
    }
    return true;
}

// Places the pending header at Back, points the frame's table entry at it and at the body behind
// it, and splits the body into pieces for LoadFramePiece. It writes without a room check, so
// CanBegin or the whole-file check must come first. Example: a 25000-byte body with a 10240 step
// gives Pieces 2 and Remainder 4520. Three calls then read 10240, 10240 and 4520 bytes. A
// 20480-byte body gives Remainder 0, so the third call reads nothing and only ends the frame.
void BeginFrame(TFlic* flic)
{
    int32_t f = flic->CurFrameToLoad;
    std::memcpy(flic->Back, &flic->PendingHeader, sizeof(TFrameHeader));
    flic->Frames[f].Header = reinterpret_cast<TFrameHeader*>(flic->Back);
    flic->Back += sizeof(TFrameHeader);
    flic->Held += int32_t(sizeof(TFrameHeader));
    flic->Frames[f].Data = flic->Back;
    int32_t body = flic->PendingHeader.Size - int32_t(sizeof(TFrameHeader));
    int32_t step = FLC_FillStep > 0 ? FLC_FillStep : 10240;
    flic->Pieces = body / step;
    flic->Remainder = body % step;
    flic->Loading = 1;
}

// A frame can begin when its table entry is free (the same frame of the last
// round has been shown) and the ring has room for it.
bool CanBegin(TFlic* flic)
{
    int32_t f = flic->CurFrameToLoad;
    // Table entries run from 0 to Header.Frames; an entry still set means that frame is in the
    // ring and not yet shown.
    if (f < 0 || f > flic->Header.Frames || flic->Frames[f].Header)
        return false;
    // RingHasRoom may move Back to RingStart on the way, so the frame then begins at the start of
    // the ring.
    return RingHasRoom(flic, flic->PendingHeader.Size) != 0;
}

void StreamPump()
{
    if (FLC_PreloadPumpsStream)
        RunStreamPump(nullptr, 0);
}

// Loops until LoadFramePiece clears Loading; a read error stops it with Loading still set, so a
// later FillBuffer or FinishLoadingFrame goes on with the same frame.
void ReadWholeFrame(TFlic* flic, bool pump)
{
    while (flic->Loading) {
        if (pump)
            StreamPump();
        if (LoadFramePiece(flic) != 0)
            break;
    }
}

void ShowFillTrace(const char* text)
{
    if (FLC_ShowFreeMemory)
        FlcOverlayText(220, 10, text);
}

} // namespace

// ---------------------------------------------------------------------------
// Ring buffer

void ResetFlicStream(TFlic* flic)
{
    // Held 0 with Front equal to Back is how RingHasRoom tells an empty ring from a full one.
    flic->Held = 0;
    flic->Front = flic->Back = flic->RingStart;
    flic->CurFrameToLoad = 0;
    // Entries still pointing into the old contents would be shown as frames.
    for (int i = 0; i <= FLC_MAX_FRAMES; i++) {
        flic->Frames[i].Header = nullptr;
        flic->Frames[i].Data = nullptr;
    }
}

// Returns 1 when n bytes can be written at Back without reaching Front; RingEnd is the last usable
// byte, hence the +1. When the tail is too short and Front has left RingStart, Back wraps to
// RingStart and the room is the gap before Front. Back stays wrapped even if that gap is too
// small. Example: a 1000-byte ring with Front at 300 and Back at 900 has a 100-byte tail. For n =
// 250, Back moves to the start and 300 >= 250 gives 1.
int RingHasRoom(TFlic* flic, int32_t n)
{
    if (n > flic->RingSize)
        return 0;
    if (flic->Back >= flic->Front) {
        if (flic->Back == flic->Front)
            return flic->Held == 0 ? 1 : 0;
        if (flic->RingEnd - flic->Back + 1 >= n)
            return 1;
        // With Front at RingStart a wrapped Back would equal Front, and a full ring would then
        // read as empty.
        if (flic->Front == flic->RingStart)
            return 0;
        flic->Back = flic->RingStart;
    }
    return (flic->Front - flic->Back >= n) ? 1 : 0;
}

// After the frame numbered Header.Frames, loading goes on with frame 1 at OFrame2, so frame 0 is
// read only when a round starts from OFrame1. A whole-file buffer returns -1 instead, which ends
// all loading.
int32_t NextFrameToLoad(TFlic* flic)
{
    int32_t n = flic->Header.Frames;
    if (flic->CurFrameToLoad == n) {
        if (flic->WholeFile)
            return -1;
        std::fseek(flic->Handle, long(flic->Header.OFrame2), SEEK_SET);
        return 1;
    }
    return flic->CurFrameToLoad + 1;
}

// Reads one piece at Back: a full step while Pieces remain, then the Remainder, which also ends
// the frame and picks the next one. A short read returns FLC_ERR_BADFRAME before Back, Held or the
// counters move.
int LoadFramePiece(TFlic* flic)
{
    int32_t step = FLC_FillStep > 0 ? FLC_FillStep : 10240;
    int32_t size = flic->Pieces > 0 ? step : flic->Remainder;
    if (size > 0 && FlcRead(flic->Handle, flic->Back, size) != 0)
        return FLC_ERR_BADFRAME;
    flic->Back += size;
    flic->Held += size;
    if (flic->Pieces > 0) {
        flic->Pieces--;
    } else {
        flic->Loading = 0;
        flic->CurFrameToLoad = NextFrameToLoad(flic);
    }
    return 0;
}

void PreloadBuffer(TFlic* flic)
{
    if (!flic || flic->Mode != FLC_STREAM || !flic->RingStart)
        return;
    flic->CurFrameToLoad = 0;
    // The checks below compare SOSClock with the deadline through a signed difference, so a clock
    // that wraps past zero still ends the wait on time. Example: a start at 0xFFFFFFF0 with 32
    // ticks gives a deadline of 0x10, and 0xFFFFFFF8 is still 24 ticks before it.
    uint32_t deadline = SOSClock + uint32_t(flic->PreloadTime);
    // Frame 0 is read from its offset, not from wherever the last round left the file.
    // One frame into the ring, or a stall when the ring has no room for it.
    auto loadOne = [flic] {
        if (!ReadPendingHeader(flic))
            OopsExit("READFLC2:PRELOADBUFFER");
        // A whole-file buffer is sized from the header; frames that add up
        // to more than it (frames read twice, a short size claim) are a
        // broken file, not a frame to write past the buffer's end.
        if (flic->WholeFile && flic->RingEnd - flic->Back + 1 < flic->PendingHeader.Size)
            OopsExit("READFLC2:PRELOADBUFFER");
        // The whole-file case was checked against the buffer's end just above and is never
        // stalled, so it skips CanBegin.
        if (flic->WholeFile || CanBegin(flic)) {
            BeginFrame(flic);
            ReadWholeFrame(flic, true);
        } else {
            flic->Stalled = 1;
        }
    };
    std::fseek(flic->Handle, long(flic->Header.OFrame1), SEEK_SET);
    loadOne();
    std::fseek(flic->Handle, long(flic->Header.OFrame2), SEEK_SET);
    // Loads whole frames until the preload time runs out, the ring stalls or loading has ended.
    while (int32_t(SOSClock - deadline) < 0 && !flic->Stalled && flic->CurFrameToLoad != -1 &&
           flic->CurFrameToLoad <= flic->Header.Frames)
        loadOne();
    // With FLC_PreloadWaitOut set, the preload always takes its full time, running idle tasks
    // meanwhile.
    if (FLC_PreloadWaitOut)
        while (int32_t(SOSClock - deadline) < 0)
            RunIdleTasks();
}

// A whole-file buffer was filled by PreloadBuffer. A ring whose Held has reached Header.Size, or a
// stream whose loading has ended, has nothing to read. A stalled ring has work only once
// FrameShown has found room.
bool FillBufferHasWork(const TFlic* flic)
{
    if (!flic || flic->Mode != FLC_STREAM || !flic->RingStart || flic->WholeFile)
        return false;
    if (flic->Held >= flic->Header.Size || flic->CurFrameToLoad < 0)
        return false;
    return !flic->Stalled || flic->RoomAvailable;
}

// Does at most one piece of file reading per call, so the caller can spread loading over its frame
// loop. Either a stalled frame is begun once room was reported, a frame in progress gets its next
// piece, or a new header is read and then begun or stalled.
void FillBuffer(TFlic* flic)
{
    if (!FillBufferHasWork(flic))
        return;
    ShowFillTrace("BEFORE FillBuffer...     ");
    if (flic->Stalled) {
        if (flic->RoomAvailable) {
            // Cleared before the check: if the frame still does not fit, the ring waits for the
            // next FrameShown to report room again.
            flic->RoomAvailable = 0;
            if (CanBegin(flic)) {
                BeginFrame(flic);
                LoadFramePiece(flic);
                flic->Stalled = 0;
            }
        }
    } else if (flic->Loading) {
        LoadFramePiece(flic);
    } else if (ReadPendingHeader(flic)) {
        if (CanBegin(flic)) {
            BeginFrame(flic);
            LoadFramePiece(flic);
        } else {
            flic->Stalled = 1;
        }
    }
    ShowFillTrace("AFTER FillBuffer...      ");
}

// Brings the due frame fully into the ring at once, without the stream pump: the rest of a frame
// in progress, or else the whole next frame.
void FinishLoadingFrame(TFlic* flic)
{
    if (!flic || flic->Mode != FLC_STREAM || !flic->RingStart)
        return;
    ShowFillTrace("BEFORE FinishLoading...  ");
    if (flic->Loading) {
        ReadWholeFrame(flic, false);
    } else if (flic->CurFrameToLoad > -1) {
        // A stalled frame's header is already the pending one: reading
        // another would put the file out of step.
        if (!flic->Stalled && !ReadPendingHeader(flic))
            OopsExit("READFLC2:FINISHLOADINGFRAME");
        // The due frame is the oldest one wanted, so every frame before it
        // has been shown and the ring is empty: a frame that still does not
        // fit cannot ever arrive.
        if (!CanBegin(flic))
            OopsExit("READFLC2:FINISHLOADINGFRAME");
        // The frame is now begun, so no stall is left for FillBuffer to resume.
        flic->Stalled = 0;
        flic->RoomAvailable = 0;
        BeginFrame(flic);
        ReadWholeFrame(flic, false);
    }
    ShowFillTrace("AFTER FinishLoading...   ");
}

// Frees the shown frame's bytes and table entry. Front moves to the next frame's header, wrapping
// from Header.Frames to 1 as NextFrameToLoad does. An emptied ring goes back to RingStart, so the
// next frame gets the whole ring. A whole-file buffer keeps Held and its entries, so its frames
// replay without being read again.
void FrameShown(TFlic* flic, const TFrameHeader* header)
{
    int32_t cur = flic->CurFrame;
    int32_t n = flic->Header.Frames;
    if (!flic->WholeFile)
        flic->Held -= header->Size;
    if (flic->Held > 0) {
        int32_t next = (cur >= n) ? 1 : cur + 1;
        if (next <= n && flic->Frames[next].Header)
            flic->Front = reinterpret_cast<uint8_t*>(flic->Frames[next].Header);
    } else {
        flic->Held = 0;
        flic->Front = flic->Back = flic->RingStart;
    }
    if (flic->WholeFile)
        return;
    if (cur >= 0 && cur <= n) {
        flic->Frames[cur].Header = nullptr;
        flic->Frames[cur].Data = nullptr;
    }
    // Once this flag is set, FillBuffer begins the stalled frame on its next call.
    if (flic->Stalled && CanBegin(flic))
        flic->RoomAvailable = 1;
}

// RingEnd counts as inside, as it is the ring's last usable byte.
int RingAddressPlace(const TFlic* flic, const uint8_t* p)
{
    if (p < flic->RingStart)
        return -1;
    if (p > flic->RingEnd)
        return 1;
    return 0;
}

// ---------------------------------------------------------------------------
// Video rows and pixel runs

void BuildVideoRows(TMwBitmap* screen)
{
    // Rows past the bitmap's height, or all rows when screen is null, keep the linear defaults set
    // first in the loop.
    int rows = screen ? screen->Height : 0;
    if (rows > MW_SCREEN_H)
        rows = MW_SCREEN_H;
    for (int y = 0; y < MW_SCREEN_H; y++) {
        TVideoRow& r = FLC_VideoRows[y];
        r.Address = MW_ScreenPixels + y * MW_SCREEN_W;
        r.CrossesBank = 0;
        r.LastColumnInBank = MW_SCREEN_W - 1;
        r.Continuation = nullptr;
        if (y < rows) {
            TMwRowInfo info{};
            // The bank-switch callback fills info for the row and tells whether the row crosses a
            // bank; without it, the bitmap's row table gives the address.
            if (screen->BankSwitch)
                r.CrossesBank = uint8_t(screen->BankSwitch(screen, y, &info) ? 1 : 0);
            else
                info.Address = screen->Rows ? screen->Rows[y] : nullptr;
            if (info.Address)
                r.Address = info.Address;
            if (r.CrossesBank) {
                r.LastColumnInBank = info.LastColumnInBank;
                r.Continuation = info.ContinueAddress;
            }
        }
    }
}

int SetBank(int row)
{
    (void)row; // one linear frame: there is no bank to switch
    return 0;
}

const TVideoRow* GetVideoRow(int row)
{
    if (row < 0 || row >= MW_SCREEN_H)
        return nullptr;
    return &FLC_VideoRows[row];
}

int GetVideoRowCount() { return MW_SCREEN_H; }

// Example: x = -5 and count 20 on a 320-wide screen gives skip 5, x 0 and count 15; x = 310 and
// count 20 gives count 10.
int ClipScreenRun(int* x, int y, int* count, int* skip, int w, int h)
{
    *skip = 0;
    if (y < 0 || y >= h || *count <= 0)
        return 0;
    if (*x < 0) {
        *skip = -*x;
        *count += *x;
        *x = 0;
    }
    if (*x >= w || *count <= 0)
        return 0;
    if (*x + *count > w)
        *count = w - *x;
    return *count > 0;
}

namespace {
// Copies of the caller's covers; the Pixels buffers stay the caller's and must remain valid while
// set.
TFlicCover g_covers[FLC_MAX_COVERS];
int g_coverCount = 0;

inline uint8_t* RowAt(int y)
{
    uint8_t* row = FLC_VideoRows[y].Address;
    return row ? row : MW_ScreenPixels + y * MW_SCREEN_W;
}

// Whether a cover lies across row y.
inline bool RowCovered(int y)
{
    for (int i = 0; i < g_coverCount; i++)
        if (y >= g_covers[i].Y && y < g_covers[i].Y + g_covers[i].H)
            return true;
    return false;
}

// Where the pixel (x, y) of the screen lies: in a cover, or on the screen.
inline uint8_t* PixelAt(int x, int y)
{
    for (int i = 0; i < g_coverCount; i++) {
        const TFlicCover& c = g_covers[i];
        if (x >= c.X && x < c.X + c.W && y >= c.Y && y < c.Y + c.H)
            return c.Pixels + (y - c.Y) * c.W + (x - c.X);
    }
    return RowAt(y) + x;
}
} // namespace

// Entries with null Pixels or an empty size are dropped, and at most FLC_MAX_COVERS are kept; a
// null list or a count of 0 removes all covers.
void SetFlicCovers(const TFlicCover* covers, int count)
{
    g_coverCount = 0;
    for (int i = 0; covers && i < count && g_coverCount < FLC_MAX_COVERS; i++)
        if (covers[i].Pixels && covers[i].W > 0 && covers[i].H > 0)
            g_covers[g_coverCount++] = covers[i];
}

void PutScreenRun(int x, int y, const uint8_t* bytes, int count)
{
    int skip;
    if (!ClipScreenRun(&x, y, &count, &skip, FLC_ScreenSize[0], FLC_ScreenSize[1]))
        return;
    SetBank(y);
    // An uncovered row takes one block copy; a covered row goes pixel by pixel, so each pixel
    // lands in its cover or on the screen.
    if (!RowCovered(y)) {
        std::memcpy(RowAt(y) + x, bytes + skip, size_t(count));
        return;
    }
    for (int i = 0; i < count; i++)
        *PixelAt(x + i, y) = bytes[skip + i];
}

void GetScreenRun(int x, int y, uint8_t* buffer, int count)
{
    int skip;
    if (!ClipScreenRun(&x, y, &count, &skip, FLC_ScreenSize[0], FLC_ScreenSize[1]))
        return;
    SetBank(y);
    if (!RowCovered(y)) {
        // The run lands at buffer + skip, so buffer keeps the places of the unclipped run and its
        // clipped part is left unwritten.
        std::memcpy(buffer + skip, RowAt(y) + x, size_t(count));
        return;
    }
    for (int i = 0; i < count; i++)
        buffer[skip + i] = *PixelAt(x + i, y);
}

void FillScreenRun(int x, int y, uint8_t colour, int count)
{
    int skip;
    if (!ClipScreenRun(&x, y, &count, &skip, FLC_ScreenSize[0], FLC_ScreenSize[1]))
        return;
    SetBank(y);
    if (!RowCovered(y)) {
        std::memset(RowAt(y) + x, colour, size_t(count));
        return;
    }
    for (int i = 0; i < count; i++)
        *PixelAt(x + i, y) = colour;
}

// Each word gives two pixels, low byte on the left, and each pixel is clipped on its own, so a run
// may start off the left edge. Example: x = -1, word 0x1234 and count 1 write only 0x12, at column
// 0.
void FillScreenWords(int x, int y, uint16_t word, int count)
{
    if (y < 0 || y >= FLC_ScreenSize[1] || count <= 0)
        return;
    uint8_t lo = uint8_t(word & 0xFF), hi = uint8_t(word >> 8);
    int w = FLC_ScreenSize[0];
    for (int i = 0; i < count; i++) {
        int px = x + 2 * i;
        if (px >= 0 && px < w)
            *PixelAt(px, y) = lo;
        if (px + 1 >= 0 && px + 1 < w)
            *PixelAt(px + 1, y) = hi;
    }
}

void PutScreenPixel(int x, int y, uint8_t colour)
{
    if (x < 0 || y < 0 || x >= FLC_ScreenSize[0] || y >= FLC_ScreenSize[1])
        return;
    *PixelAt(x, y) = colour;
}

uint8_t GetScreenPixel(int x, int y)
{
    // Off-screen reads give 0.
    if (x < 0 || y < 0 || x >= FLC_ScreenSize[0] || y >= FLC_ScreenSize[1])
        return 0;
    return *PixelAt(x, y);
}

// ---------------------------------------------------------------------------
// Files, memory, logging

int FlcOpenRead(const char* name, FILE** out)
{
    *out = name ? OpenMediaFile(name, "rb") : nullptr;
    return *out ? FLC_OK : FLC_ERR_OPEN;
}

// A count of 0 succeeds without touching the file; a negative count or a null file fails.
int FlcRead(FILE* f, void* buffer, int32_t n)
{
    if (n < 0 || !f)
        return FLC_ERR_READ;
    if (n == 0)
        return FLC_OK;
    return std::fread(buffer, 1, size_t(n), f) == size_t(n) ? FLC_OK : FLC_ERR_READ;
}

// Example: 140000 bytes are read as 65520, 65520 and 8960. A failing piece stops the read with the
// earlier pieces already in the buffer.
int FlcReadLarge(FILE* f, void* buffer, int32_t n)
{
    uint8_t* p = static_cast<uint8_t*>(buffer);
    while (n > 0) {
        int32_t piece = n > 65520 ? 65520 : n;
        if (FlcRead(f, p, piece) != FLC_OK)
            return FLC_ERR_READ;
        p += piece;
        n -= piece;
    }
    return FLC_OK;
}

int FlcAlloc(int32_t n, void** out)
{
    *out = n > 0 ? std::malloc(size_t(n)) : nullptr;
    return *out ? FLC_OK : FLC_ERR_NOMEM;
}

void FlcFree(void* p) { std::free(p); }

const char* FlcErrorText(int code)
{
    switch (code) {
    case FLC_OK:
        return "Success";
    case FLC_ERR_OPEN:
    case FLC_ERR_READ:
        // errno holds the result of the last failing library call, so this must be called before
        // anything else can change it.
        return std::strerror(errno);
    default:
        return "Unknown error";
    }
}

uint32_t FreeDpmiMemory()
{
    uint32_t info[12];
    Dpmi_GetFreeMemInfo(info);
    return info[0];
}

// Opens and closes the log on each call, so every entry reaches the file as it is written; when
// the file cannot be opened, the message is lost.
void WriteFlcLog(const char* message, int withMemory)
{
    FILE* f = std::fopen("FLC.LOG", "a");
    if (!f)
        return;
    std::fputs("\n\n---------------------------------------------------\n", f);
    std::fputs(message ? message : "", f);
    if (withMemory)
        std::fprintf(f, "(%u)", FreeDpmiMemory());
    std::fputs("\n---------------------------------------------------\n\n", f);
    std::fclose(f);
}

void DumpFlicBuffer(const TFlic* flic)
{
    if (!flic)
        return;
    char line[80];
    // Ring positions are shown as offsets from RingStart, so the start always reads 0.
    auto at = [&](const uint8_t* p) { return p && flic->RingStart ? int(p - flic->RingStart) : 0; };
    const int32_t frameSize =
        (flic->CurFrame >= 0 && flic->CurFrame <= FLC_MAX_FRAMES && flic->Frames[flic->CurFrame].Header)
            ? flic->Frames[flic->CurFrame].Header->Size
            : 0;
    std::snprintf(line, sizeof line, "Current Buffer Size: %d", flic->Held);
    FlcOverlayText(20, 40, line);
    std::snprintf(line, sizeof line, "Current Frame Size: %d", frameSize);
    FlcOverlayText(20, 51, line);
    std::snprintf(line, sizeof line, "Flic Size: %d", flic->Header.Size);
    FlcOverlayText(20, 63, line);
    std::snprintf(line, sizeof line, "CurFrame: %d", flic->CurFrame);
    FlcOverlayText(20, 74, line);
    std::snprintf(line, sizeof line, "Buffer StartAddress: %d", 0);
    FlcOverlayText(20, 86, line);
    std::snprintf(line, sizeof line, "Buffer EndAddress: %d", at(flic->RingEnd));
    FlcOverlayText(20, 97, line);
    std::snprintf(line, sizeof line, "Buffer Front: %d", at(flic->Front));
    FlcOverlayText(20, 109, line);
    std::snprintf(line, sizeof line, "Buffer Back: %d", at(flic->Back));
    FlcOverlayText(20, 120, line);
}

namespace {
uint32_t g_timerDivisor = 65536;
}

// The sum puts the counts back together, so the value is the count since start cut to 32 bits; at
// 1193182 counts a second it wraps about once an hour.
uint32_t ReadFineClock()
{
    // Interval-timer counts since start; the BIOS tick count is its high part.
    unsigned long long counts = (unsigned long long)Plat_NowMicros() * 1193182ull / 1000000ull;
    unsigned long long ticks = counts / g_timerDivisor;
    unsigned long long within = counts % g_timerDivisor;
    return uint32_t(ticks * g_timerDivisor + within);
}

// A divisor of 0 stands for 65536, the full 16-bit count.
void SetTimerDivisor(uint16_t divisor) { g_timerDivisor = divisor ? divisor : 65536; }
void RestoreTimerDivisor() { g_timerDivisor = 65536; }

uint16_t WaitForKeyBios() { return BIOS_ReadKey(); }

uint16_t ReadKeyBios() { return BIOS_KeyReady() ? BIOS_ReadKey() : 0; }

void FlcOverlayText(int x, int y, const char* text)
{
    // Draws on the screen port with the caller's port state saved and restored around it, the
    // cursor hidden the whole time.
    MW_HideCursor();
    TMwPortState saved;
    MW_SavePortState(&saved);
    MW_SetPort(nullptr);
    MW_PenColor(255);
    MW_TextAlign(MW_ALIGN_LEFT, MW_ALIGN_TOP);
    MW_MoveTo(x, y);
    MW_DrawString(text);
    MW_RestorePortState(&saved);
    MW_ShowCursor();
}

int DecodeCurrentFrame(TFlic* flic)
{
    if (!flic || flic->CurFrame < 0 || flic->CurFrame > flic->Header.Frames)
        return FLC_ERR_BADFRAME;
    const TFlicFrame& fr = flic->Frames[flic->CurFrame];
    if (!fr.Header)
        return FLC_ERR_BADFRAME;
    // Entries run from 0 to Header.Frames; a frame not in the buffer gives FLC_ERR_BADFRAME.
    return DecodeFrame(flic, fr.Header, fr.Data);
}

int DecodeFrameFromFile(TFlic* flic)
{
    if (!flic || !flic->Handle)
        return FLC_ERR_READ;
    TFrameHeader h;
    if (FlcRead(flic->Handle, &h, sizeof h) != FLC_OK)
        return FLC_ERR_READ;
    // Checked against the whole file's size, as this frame never goes into the ring.
    if (h.Type != FLC_FRAME_TYPE || h.Size < int32_t(sizeof h) || h.Size > flic->Header.Size)
        return FLC_ERR_BADFRAME;
    int32_t body = h.Size - int32_t(sizeof h);
    void* data = nullptr;
    // A frame without a body is decoded with null data.
    if (body > 0) {
        if (FlcAlloc(body, &data) != FLC_OK)
            return FLC_ERR_NOMEM;
        if (FlcReadLarge(flic->Handle, data, body) != FLC_OK) {
            FlcFree(data);
            return FLC_ERR_READ;
        }
    }
    int32_t mode = flic->Mode;
    flic->Mode = FLC_PRELOAD; // no ring bookkeeping for a frame read on its own
    DecodeFrame(flic, &h, static_cast<uint8_t*>(data));
    flic->Mode = mode;
    FlcFree(data);
    return FLC_OK;
}
