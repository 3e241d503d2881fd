// Cinematic scripts: a byte program that opens, plays and closes animations,
// loads and plays sounds, fades the palette and waits. Scripts come from .cin
// files or are built in memory; the interpreter keeps six animation slots,
// twenty sample slots and ten directory-prefix slots between commands.
#pragma once
#include <cstdint>

#include "engine/READFLC.h"

enum : uint8_t {
    CINOP_END = 0,
    CINOP_OPENFLIC = 1,
    CINOP_STREAMFLIC = 2,
    CINOP_STREAMFLICHALF = 3,
    CINOP_STARTFLIC = 4,
    CINOP_PRELOADFLIC = 5, // preload time in ticks
    CINOP_CLOSEFLIC = 6,
    CINOP_FLICLOOPS = 7,
    CINOP_PLAYFLIC = 8,
    CINOP_STEPFADEIN = 9,
    CINOP_FLICSPEED = 10,
    CINOP_FADEIN = 11,
    CINOP_FADEOUT = 12,
    CINOP_LOADSAMPLE = 13,
    CINOP_FREESAMPLE = 14,
    CINOP_STARTSAMPLE = 15,
    CINOP_WAITSAMPLE = 16,
    CINOP_SAMPLEVOLUME = 17,
    CINOP_WAIT = 18,
    CINOP_SETPATH = 19,
    CINOP_FREEPATH = 20,
};

constexpr int CIN_FLIC_SLOTS = 6;
constexpr int CIN_SAMPLE_SLOTS = 20;
constexpr int CIN_PATH_SLOTS = 10;
// No script of ours comes near this; a larger length field is a broken file.
constexpr int32_t CIN_MAX_SCRIPT_BYTES = 1 << 20;

// Bytes holds the script exactly as in a .cin file: the int32 length (this
// field included) and the commands. Capacity is the room for commands.
struct TCinScript {
    int32_t Capacity;
    uint8_t* Bytes;
};

extern TFlic* CIN_FlicSlots[CIN_FLIC_SLOTS];
extern TSampleHandle CIN_SampleSlots[CIN_SAMPLE_SLOTS];
extern char* CIN_PathSlots[CIN_PATH_SLOTS];
extern uint8_t CIN_FadeSoundOnSkip;

TCinScript* NewCinScript(int32_t capacity);
// value is the command's second operand (its only one for CINOP_WAIT); for
// CINOP_FADEIN, CINOP_FADEOUT and the one-slot commands the slot is the
// operand. 1, or 0 when the command does not fit the capacity.
int AppendCinCommand(TCinScript* script, uint8_t opcode, int8_t slot, int32_t value, const char* text);
int32_t CinScriptLength(const TCinScript* script);
void RunCinScript(TCinScript* script, uint8_t fadeOutWhenSkipped);
TCinScript* LoadCinScript(const char* fileName);
int SaveCinScript(const TCinScript* script, const char* fileName);
void FreeCinScript(TCinScript* script);
void FreeCinResources();
int LoadCinSample(int slot, const char* fileName);
int SetCinPath(int slot, const char* text);
