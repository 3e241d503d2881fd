// The core of the platform layer that stands in for the DOS machine: which
// backend runs (a real SDL window or headless), the time base every clock of
// the game is derived from, the poll that services input, timers and sound on
// the main thread, and the quit request of a closed window.
//
// Only files in platform/ may include SDL. The game is single-threaded; only
// the audio mixer of the SDL backend runs on a thread of its own.
#pragma once
#include <cstdint>

enum PlatBackend : int {
    PLAT_BACKEND_HEADLESS = 0, // no window, no audio device, virtual time
    PLAT_BACKEND_SDL = 1,      // a real window and audio device, monotonic time
};

// Picks the backend from the environment variable VV_BACKEND ("sdl" or
// "headless"; unset means sdl) unless Plat_SelectBackend chose one before.
// Safe to call more than once. Returns 0, or -1 when the backend cannot start.
int Plat_Init();
void Plat_Shutdown();
void Plat_SelectBackend(PlatBackend b); // before Plat_Init; tests use it
PlatBackend Plat_Backend();
bool Plat_IsHeadless();

// ---- time ---------------------------------------------------------------
// Microseconds since Plat_Init: a monotonic clock under SDL, virtual time when
// headless. Every timer of the platform (the sound kit's timer service, the
// mixer in headless mode, the run-time clock) is derived from it.
uint64_t Plat_NowMicros();

// Headless only: move virtual time on by the given microseconds, running the
// poll hooks so that timer events, finished samples and the like fire in
// order. Under SDL it does nothing.
void Plat_AdvanceMicros(uint64_t us);

// The body of every busy wait: services input and timers, and lets time pass.
// Under SDL it keeps the window alive and sleeps about a millisecond; headless
// it moves virtual time on by PLAT_YIELD_STEP_US. Either way it presents the
// frame when a window is open.
void Plat_Yield();
constexpr uint64_t PLAT_YIELD_STEP_US = 1000;

// The rest of a program with nothing to do before untilUs but wait for input:
// time passes up to then without a poll per step, and the call returns early
// when input may have come. Under SDL it sleeps in the window's event wait;
// headless, virtual time moves on to the first yield step (PLAT_YIELD_STEP_US
// after step from now) at or after untilUs or the input script's next
// command, polling once per stretch, so the run takes the course it would
// have taken yielding step by step; leadUs ends it that much earlier, for a
// caller whose next poll yields first. While sound plays the rest ends no
// later than the poll that takes a sample's end (its callback runs there).
// Returns false, having done nothing, when the program cannot rest now: the
// time has come, an end callback waits to run, or a poll hook other than
// the platform's own watches every step.
bool Plat_Rest(uint64_t untilUs, uint64_t leadUs = 0);

// Runs the backend's input pump and every registered poll hook (timer
// service, audio notices). Called by the event queue, by Plat_Yield and by
// Plat_AdvanceMicros. Hooks run on the main thread only and never re-enter.
void Plat_Poll();
using PlatPollHook = void (*)();
void Plat_AddPollHook(PlatPollHook hook);
void Plat_RemovePollHook(PlatPollHook hook);

// ---- display ------------------------------------------------------------
// The window (nothing headless) opens when the graphics side first needs it:
// Plat_OpenDisplay (graphics start), Plat_Present, MW_InitMouse or
// MW_OpenEventQueue. A program that never draws (the installer) never opens
// one. Plat_OpenDisplay returns 0, or -1 when no window can be opened.
int Plat_OpenDisplay();
void Plat_CloseDisplay();
bool Plat_DisplayOpen();

// Shows MW_ScreenPixels through MW_Palette with the cursor overlay. Call it at
// least once per main-loop pass and at every step of a fade or timed wait
// (the kit's event fetch and Plat_Yield do). Under SDL it is throttled and
// skips unchanged frames, so calling it often is cheap; headless it only
// counts (Headless_PresentCount).
void Plat_Present();

// ---- the player's answer to a fatal end -----------------------------------
// Waits until a key or a mouse button is pressed from now on, in the window
// (headless: by the input script), running idle on every turn when given.
// Returns at once when no answer can come: no window is open, the window is
// closed (its quit handler, the game's own end, is then not run from inside
// an end), or headless when the script has no command left. Also from
// inside a poll hook: it pumps the backend itself.
void Plat_WaitForPlayer(PlatPollHook idle);

// ---- quit ---------------------------------------------------------------
// The window was closed: the handler ends the program the way the game's own
// exit does. Without a handler the request is only remembered. A request made
// while input is being pumped runs the handler when the pump has finished.
using PlatQuitHandler = void (*)();
void Plat_SetQuitHandler(PlatQuitHandler handler);
bool Plat_QuitRequested();
void Plat_RequestQuit(); // what closing the window calls
