// The sample database (decoded sounds in slots, active samples, the play
// list and 5-byte handles), the FLC reader with its frame decoders and
// palette output, and the animation player with its frame events.
// The streamed ring buffer, the pixel-run writers and the reader's small
// file routines are in READFLC2.
#pragma once
#include <cstdint>
#include <cstdio>
#include <string>

#include "engine/sosui.h"

struct TScreenStack;
struct TControl;
struct THotSpot;

// ---------------------------------------------------------------------------
// Sample database

constexpr int DBASE_DATA_SLOTS = 20;
constexpr int DBASE_FIRST_AUTO_SLOT = 6; // slots 0..5 belong to callers that name them
constexpr int DBASE_ACTIVE_SLOTS = 16;
constexpr int DBASE_PLAYLIST_SIZE = 16;
constexpr int32_t NULL_SAMPLE_HANDLE = 999;
constexpr uint8_t SF_FREESAMPLE = 1;
constexpr uint8_t SF_FREEDATA = 2;
constexpr int32_t DBASE_SERIAL_WRAP = 20480;

#pragma pack(push, 1)
struct TSampleHandle {
    int32_t Serial; // -1 none
    uint8_t Index;  // into DBASE_ActiveSamples, 255 none
};
#pragma pack(pop)
static_assert(sizeof(TSampleHandle) == 5, "TSampleHandle is 5 bytes");

struct TSampleData {
    int32_t Reserved;
    uint8_t* Sound;  // decoded 16-bit PCM
    int32_t Length;  // bytes
    uint32_t Generation; // new for every sound loaded into a slot
};

struct TActiveSample {
    TSampleStart* Start;
    int32_t SampleHandle; // the kit's handle; NULL_SAMPLE_HANDLE until started
    int32_t Serial;
    uint8_t DataSlot;
    uint8_t FreeFlags;
    uint32_t DataGeneration; // the sound its record points to
};

using TSampleWaitHook = void (*)(int x, int y, THotSpot* zone, TControl* control);

extern TSampleData* DBASE_SampleData[DBASE_DATA_SLOTS];
extern TActiveSample* DBASE_ActiveSamples[DBASE_ACTIVE_SLOTS];
extern TSampleHandle DBASE_PlayList[DBASE_PLAYLIST_SIZE];
extern uint8_t DBASE_PlayCount;
extern uint8_t DBASE_SoundOn;
extern int32_t DBASE_DefaultVolume;
extern int32_t DBASE_MasterVolume;
extern int32_t DBASE_ReapInterval;
extern uint32_t DBASE_NextReapTime;
extern uint8_t FLC_ShowSoundName;

uint8_t LoadSoundData(uint8_t slot, int kind, const void* source, int32_t length);
int FreeSoundData(uint8_t slot, int freeBuffer);
void FreeSoundDataFrom(uint8_t firstSlot);

uint8_t NewActiveSample(uint8_t index, uint8_t dataSlot, uint8_t freeFlags);
int FreeActiveSample(uint8_t index);

uint8_t SampleHandleSlot(const TSampleHandle* h);
void SetSampleHandle(TSampleHandle* h, int32_t serial, uint8_t index);
void ClearSampleHandle(TSampleHandle* h);
int IsSampleHandleSet(const TSampleHandle* h);

int LoadSample(TSampleHandle* out, int type, const void* source, int32_t lengthOrSlot, int start,
               uint8_t freeFlags);
int StartSample(const TSampleHandle* h);
void StopSample(const TSampleHandle* h, int flags);
void ReapSamples();
int IsSampleDone(const TSampleHandle* h);
int WaitSample(const TSampleHandle* h, int skippable);
void SetSampleWaitHook(TScreenStack* stack, TSampleWaitHook hook);
int PlaySampleAndWait(int type, const void* source, int32_t lengthOrSlot, uint8_t freeFlags,
                      int skippable);
void SetSampleVolume(const TSampleHandle* h, int32_t volume);
void SetPlayingSampleVolume(const TSampleHandle* h, int32_t volume);
void SetSampleLoop(const TSampleHandle* h, int32_t count);
void FadeSample(const TSampleHandle* h, int32_t milliseconds, int32_t steps);
void SetMasterVolume(int32_t volume);
void FadeMasterVolume(int32_t seconds, int32_t steps);

void InitMedia();
void RebuildVideoRows();
void FreeAllSamples(uint8_t firstDataSlot);
void ShutdownMedia();

// ---------------------------------------------------------------------------
// FLC files

constexpr uint16_t FLC_FILE_TYPE = 0xAF12;
constexpr uint16_t FLC_FRAME_TYPE = 0xF1FA;
constexpr int FLC_MAX_FRAMES = 999; // plus the ring frame: 1000 table entries
constexpr int FLC_PRELOAD = 0;
constexpr int FLC_STREAM = 2;

enum : int {
    FLC_OK = 0,
    FLC_ERR_NOMEM = -2,
    FLC_ERR_NOTFLC = -3,
    FLC_ERR_BADFRAME = -4,
    FLC_ERR_OPEN = -5,
    FLC_ERR_READ = -6,
};

enum : uint16_t {
    FLC_COLOR_256 = 4,
    FLC_DELTA_FLC = 7,
    FLC_COLOR_64 = 11,
    FLC_DELTA_FLI = 12,
    FLC_BLACK = 13,
    FLC_BYTE_RUN = 15,
    FLC_FLI_COPY = 16,
};

#pragma pack(push, 1)
struct TFlcHeader {
    int32_t Size;
    uint16_t Type;
    uint16_t Frames;
    uint16_t Width;
    uint16_t Height;
    uint16_t Depth;
    uint16_t Flags;
    int32_t Speed; // milliseconds per frame, used as SOSClock ticks
    uint8_t Reserved1[60];
    uint32_t OFrame1; // file offset of the first frame
    uint32_t OFrame2; // file offset of the second frame
    uint8_t Reserved2[40];
};
struct TFrameHeader {
    int32_t Size; // with this header
    uint16_t Type;
    int16_t Chunks;
    uint8_t Reserved[8];
};
#pragma pack(pop)
static_assert(sizeof(TFlcHeader) == 128, "FLC header is 128 bytes");
static_assert(sizeof(TFrameHeader) == 16, "frame header is 16 bytes");

enum : uint8_t {
    FLCEV_LOADSOUND = 0,
    FLCEV_NEWSAMPLE = 1,
    FLCEV_STARTSAMPLE = 2,
    FLCEV_FREESAMPLE = 3,
    FLCEV_FREESOUND = 4,
    FLCEV_OPENSTREAM = 5,
    FLCEV_STARTSTREAM = 6,
    FLCEV_STOPSTREAM = 7,
    FLCEV_FADEINSTREAM = 8,
    FLCEV_FADEOUTSTREAM = 9,
    FLCEV_CLOSESTREAM = 10,
    FLCEV_MASTERVOLUME = 11,
    FLCEV_NOTE12 = 12, // read with two numbers, no effect
    FLCEV_NOTE13 = 13,
};

struct TFrameEvent {
    uint8_t Opcode;
    char* Name; // owned copy or null
    uint8_t A;
    uint8_t B;
    TFrameEvent* Next;
};

struct TFlicFrame {
    TFrameHeader* Header; // null: not (or no longer) in memory
    uint8_t* Data;
    TFrameEvent* Events;
};

struct TFlic {
    TFlcHeader Header; // Speed is the current delay between frames
    FILE* Handle;
    int32_t Frame;     // not used by the player
    char* Name;        // copy of the name it was opened with
    int32_t X, Y;
    TFlicFrame Frames[FLC_MAX_FRAMES + 1];
    TFrameEvent* BeforeEvents;
    TFrameEvent* AfterEvents;
    int32_t CurFrame;
    int32_t OpeningDelay;
    uint32_t StartTick;
    int32_t LoopCount; // -1 for ever, 0 stop at the last frame, k more rounds
    int32_t LastFrame;
    int32_t Mode;
    uint8_t IsPlaying;
    uint32_t NextStepTime;
    int32_t PreloadTime; // ticks
    // Ring buffer of a streamed animation
    int32_t RingSize;
    int32_t Held;
    uint8_t* RingStart;
    uint8_t* RingEnd; // last byte
    uint8_t* Front;
    uint8_t* Back;
    int32_t WholeFile;
    int32_t CurFrameToLoad;
    TFrameHeader PendingHeader;
    int32_t Pieces;
    int32_t Remainder;
    uint8_t RoomAvailable;
    uint8_t Stalled;
    uint8_t Loading;
};

struct TFlicRect {
    int16_t Left, Top, Right, Bottom;
};

extern int32_t FLC_ScreenSize[2];
extern TFlicRect FLC_ClipRect;
extern uint8_t FLC_Brightness;   // percentage applied to palettes
extern uint8_t FLC_WritePalette; // palette chunks reach the display
extern uint8_t FLC_KeepPalette;  // palette chunks are copied into FLC_PaletteCopy
extern uint8_t FLC_PaletteCopy[768];
extern uint8_t FLC_TraceLoad;
extern uint8_t FLC_ShowFreeMemory;
extern uint8_t FLC_UseEventDir;
extern std::string FLC_EventDir; // prefix of frame-event file names while FLC_UseEventDir is set
extern TFlic* CurFlic;

int OpenFlicFile(TFlic* flic, const char* name);
void CloseFlicFile(TFlic* flic);
int ReadFrames(TFlic* flic);
int DecodeFrame(TFlic* flic, const TFrameHeader* header, const uint8_t* data);
void FlicPaletteHook(int first, const uint8_t* rgb, int count);

// ---------------------------------------------------------------------------
// Player and frame events

TFlic* OpenFlic(const char* name, int mode, int32_t bufferSize, float preloadSeconds);
// Why the last OpenFlic gave no animation, in words ("No such file or
// directory", "not an FLC animation" ...); "" after one that opened.
const char* FlicOpenError();
// Its code (FLC_ERR_NOMEM only when memory ran out); 0 after one that opened.
int FlicOpenErrorCode();
TFlic* CloseFlic(TFlic* flic);
void CentreFlic(TFlic* flic, int w, int h);
void SetFlicPosition(TFlic* flic, int x, int y);
int SetFlicLoops(TFlic* flic, int32_t loops);
void SetFlicSpeed(TFlic* flic, int32_t ticks);
void SetFlicLastFrame(TFlic* flic, int32_t frame);
void SetFlicFrame(TFlic* flic, int32_t frame);
void SetFlicClip(const TFlicRect* rect);
void GetFlicClip(TFlicRect* rect);
void RewindFlic(TFlic* flic);
void ResetFlic(TFlic* flic);
void StepFlic(TFlic* flic);
void StepStreamedFlic(TFlic* flic);
int PlayFlicToEnd(TFlic* flic);
TFrameEvent* AddFrameEvent(TFlic* flic, int frame, uint8_t opcode, const char* name, uint8_t a,
                           uint8_t b);
int LoadFrameEvents(TFlic* flic, const char* file);
void RunFrameEvents(TFrameEvent* list);
void RunBeforeEvents(TFlic* flic);
void RunAfterEvents(TFlic* flic);

// True once SOSClock has passed the given time (safe across the clock's wrap).
inline bool SOSClockPassed(uint32_t t) { return int32_t(SOSClock - t) > 0; }
