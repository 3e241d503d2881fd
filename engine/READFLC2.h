// The streamed animation ring buffer, the video row table with the pixel-run
// writers and readers over the screen frame, and the FLC reader's small
// file, memory and logging routines.
#pragma once
#include <cstdint>
#include <cstdio>

#include "engine/READFLC.h"

struct TMwBitmap;

// ---------------------------------------------------------------------------
// Ring buffer of streamed animations

extern int32_t FLC_FillStep;          // bytes per piece read from the file
extern uint8_t FLC_PreloadPumpsStream; // run the stream pump between preload pieces
extern uint8_t FLC_PreloadWaitOut;     // PreloadBuffer waits out its preload time

// Ring size taken when the requested buffer cannot be had.
constexpr int32_t FLC_FALLBACK_RING_BYTES = 204800;

void ResetFlicStream(TFlic* flic);
int RingHasRoom(TFlic* flic, int32_t n);
int32_t NextFrameToLoad(TFlic* flic);
int LoadFramePiece(TFlic* flic);
void PreloadBuffer(TFlic* flic);
void FillBuffer(TFlic* flic);
// FillBuffer would load something now (it does nothing on a full ring until
// a frame is shown).
bool FillBufferHasWork(const TFlic* flic);
void FinishLoadingFrame(TFlic* flic);
void FrameShown(TFlic* flic, const TFrameHeader* header); // bookkeeping after a streamed frame
int RingAddressPlace(const TFlic* flic, const uint8_t* p);  // -1 before, 0 inside, 1 after

// ---------------------------------------------------------------------------
// Video rows and pixel runs. The frame is linear: a row never crosses a bank,
// so the row table is the rows' addresses and no run is ever split.

struct TVideoRow {
    uint8_t* Address;
    uint8_t CrossesBank;
    int16_t LastColumnInBank;
    uint8_t* Continuation;
};
extern TVideoRow FLC_VideoRows[480];

void BuildVideoRows(TMwBitmap* screen);
int SetBank(int row);
const TVideoRow* GetVideoRow(int row);
int GetVideoRowCount();

// Limits a run at (x, y) of count pixels to a screen of w x h: moves x and
// the source offset past columns on the left, shortens the count on the
// right. Returns 0 when nothing of the run is on the screen.
int ClipScreenRun(int* x, int y, int* count, int* skip, int w, int h);

// Rectangles that stand above the animation being drawn (boxes open over
// it): what its frames draw there goes into the box's copy of what lies
// under it (W x H pixels, rows W apart), so that the box stays whole and
// closes on the animation as it ran on. The first cover that holds a pixel
// takes it. None while count is 0.
struct TFlicCover {
    int X, Y, W, H;
    uint8_t* Pixels;
};
constexpr int FLC_MAX_COVERS = 8;
void SetFlicCovers(const TFlicCover* covers, int count);
// While set, a frame is drawn under the covers it gives for its animation
// (their count, at most max).
using TFlicCoverHook = int (*)(const TFlic* flic, TFlicCover* covers, int max);
extern TFlicCoverHook FLC_CoverHook;

void PutScreenRun(int x, int y, const uint8_t* bytes, int count);
void GetScreenRun(int x, int y, uint8_t* buffer, int count);
void FillScreenRun(int x, int y, uint8_t colour, int count);
void FillScreenWords(int x, int y, uint16_t word, int count);
void PutScreenPixel(int x, int y, uint8_t colour);
uint8_t GetScreenPixel(int x, int y);

// ---------------------------------------------------------------------------
// Files, memory, logging

int FlcOpenRead(const char* name, FILE** out);          // 0 or FLC_ERR_OPEN
int FlcRead(FILE* f, void* buffer, int32_t n);          // 0 or FLC_ERR_READ
int FlcReadLarge(FILE* f, void* buffer, int32_t n);     // pieces of at most 65520 bytes
int FlcAlloc(int32_t n, void** out);                    // 0 or FLC_ERR_NOMEM
void FlcFree(void* p);
const char* FlcErrorText(int code);

uint32_t FreeDpmiMemory();
void WriteFlcLog(const char* message, int withMemory);
void DumpFlicBuffer(const TFlic* flic);

// The fine clock: the BIOS tick count and the interval timer's counter,
// here derived from the platform's time base (1193182 counts a second,
// 65536 counts a BIOS tick unless the timer was reprogrammed).
uint32_t ReadFineClock();
void SetTimerDivisor(uint16_t divisor);
void RestoreTimerDivisor();
uint16_t WaitForKeyBios(); // waits for a key and returns scan x 256 + character
uint16_t ReadKeyBios();    // the waiting key, 0 when none (it is taken)

// A debug line in colour 255 at x, y (left, top), cursor hidden around it.
void FlcOverlayText(int x, int y, const char* text);

// Decodes the current frame of a preloaded animation without stepping it.
int DecodeCurrentFrame(TFlic* flic);
// Reads the next frame from the file, decodes it and frees it.
int DecodeFrameFromFile(TFlic* flic);
