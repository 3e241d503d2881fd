// Internal to platform/: the operations a video backend (SDL or headless)
// plugs into the core, and the entry points through which a backend hands
// input to the kit's mouse, event queue and BIOS keyboard.
#pragma once
#include <cstdint>

#include "platform/framebuf.h"
#include "platform/plat.h"

struct PlatBackendOps {
    int (*init)();          // backend start (no window yet); 0 = ok
    void (*shutdown)();
    int (*openDisplay)();   // open the window (or nothing headless); 0 = ok
    void (*closeDisplay)();
    void (*pump)();         // move pending input into the kit
    void (*present)();      // show the frame with the cursor overlay
    void (*warp)(int x, int y);  // the mouse was moved by the program
    void (*confine)(int left, int top, int right, int bottom); // mouse limits changed
    // Lets time pass until untilUs or input, less leadUs; false when it did
    // not (see Plat_Rest).
    bool (*rest)(uint64_t untilUs, uint64_t leadUs);
    // From any thread: ends the window system's event wait of a rest under
    // way (or the next one) at once. Null where the wait cannot be woken so.
    void (*wake)();
};
extern PlatBackendOps Plat_BackendOps;
extern const PlatBackendOps Plat_SdlOps;
extern const PlatBackendOps Plat_HeadlessOps;

// Input arriving from a backend (frame coordinates; the kit clamps them to
// the mouse limits). Motion to the place the mouse already is does nothing.
void Plat_InputMouseMotion(int x, int y);
void Plat_InputMouseButton(int button, bool down); // one MW_BUTTON_ bit
// A key in BIOS form: into the kit's queue when it is open, else into the
// BIOS keyboard buffer.
void Plat_InputKey(uint16_t code, int keyState);
bool Plat_MousePresent();
void Plat_SetMousePresent(bool present);
// Keys and mouse buttons pressed since the start, whether the kit's queue
// or the BIOS buffer took them or they were dropped.
uint32_t Plat_InputPressCount();

// Between the kit's mouse (mw_input.cpp) and its cursor (mw_cursor.cpp).
bool MW_MouseStarted();
void MW_WarpMouse(int* x, int* y);      // program move, clamped in place: no event
void MW_MouseAt(int* x, int* y);        // position without servicing input
void MW_CursorMouseMoved(int x, int y); // the cursor follows when tracking
void MW_ResetCursor();
// The kit's queue holds an event: input has come that the program has not
// taken yet.
bool MW_EventQueued();

// Resets the kit's input state (queue, mouse, cursor shapes); Plat_Init
// calls it.
void MW_ResetInput();
void BIOS_ResetKeyboard();

// The graphics kit keeps 16-bit intensities; shown colours are their high
// bytes (the game writes 8-bit values x 256, so they come back exactly).
inline uint8_t Plat_Intensity8(uint16_t v) { return static_cast<uint8_t>(v >> 8); }
// 256 entries of red, green, blue.
void Plat_PaletteRgb8(const TMwPaletteEntry* pal, uint8_t* rgb768);

// The platform's own poll hooks, which only follow the time (the timer
// service, the mixer): a rest may pass a stretch of time with one poll at its
// end. due (null: never) tells when the hook must run next, as a
// Plat_NowMicros time: a rest ends then (a sound's end comes in the mixer's
// poll); UINT64_MAX when nothing of its own needs it. Any other hook makes
// the program poll step by step.
void Plat_AddTimeHook(PlatPollHook hook, uint64_t (*due)());
// The earliest due time of the time hooks; UINT64_MAX when none is due.
uint64_t Plat_TimeHooksDue();
// A hook that takes in input arriving on a file descriptor (a terminal, a
// signal's wake-up pipe): a rest may go on while it is quiet (quiet null or
// answering true), and ends when the descriptor can be read.
void Plat_AddInputHook(PlatPollHook hook, bool (*quiet)(), int fd);
// A rest's wait: up to us microseconds (UINT64_MAX: for ever) until an input
// hook's descriptor can be read or a signal comes. True when it ended so.
bool Plat_WaitInput(uint64_t us);
// True when one of the platform's time hooks is registered: a rest then
// passes its time in stretches with the timer service run between them.
bool Plat_TimeHooksWatch();

// True when a rest may go on now: no quit asked, no event waiting in the
// kit's queue, every poll hook the platform's own and quiet.
bool Plat_MayRest();

// From any thread (the audio thread, when the mix leaves a notice): a rest
// under way ends soon, through the window system's event wait or the wait on
// descriptors; asked between two rests, the next one ends at once.
void Plat_WakeRest();
// From a poll hook: what it just did must be seen before the program sleeps
// on (end callbacks ran), so the rest under way ends after this poll.
void Plat_EndRest();
// A rest is under way and was ended so: its backend stops.
bool Plat_RestEnded();

// Headless: virtual time moves on by us in stretches of at most slice, with a
// poll after each.
void Plat_PassVirtualTime(uint64_t us, uint64_t slice);
// A rest's stretch: shorter than the timer service's catch-up bound, so no
// timer event is dropped.
constexpr uint64_t PLAT_REST_SLICE_US = 250000;

// The headless backend's input script (headless_script.cpp): runs the
// commands that are due; the headless pump calls it.
void Headless_RunDueScript();
// When the next command falls due (virtual microseconds); UINT64_MAX when
// none is left.
uint64_t Headless_NextScriptDue();
void Headless_ResetScript();
