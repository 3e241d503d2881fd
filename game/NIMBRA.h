// The main module: start-up in its fixed order, the main loop and the hooks
// it installs in the toolkit, the map crosshair, and the game font.
#pragma once
#include <cstdint>

struct THotSpot;
struct TControl;
struct TMwPort;

// The toolkit's click hook: the click sound on every press.
void ClickSoundHook();
// The toolkit's hover hook: cursor shapes and status-line help under the pointer.
void PointerHoverHook(int x, int y, THotSpot* zone, TControl* control);

// The game: start-up, the opening sequence, the main loop until
// QuitRequested, then the orderly end (never returns).
[[noreturn]] void GameMain(int argc, char** argv);
// Start-up steps up to the opening sequence.
void StartUp(int argc, char** argv);
// One pass of the main loop; true when it took no event and none of its own
// checks acted (the services report their times through MainLoopWake).
bool MainLoopPass();
// What the next pass waits for: the earliest time at which a service of the
// loop acts, or Busy when one needs the very next pass.
struct TWake;
TWake MainLoopWake();
// Passes until QuitRequested is set; between passes with nothing to do but
// wait for input or a service's time, the game rests until then.
void RunMainLoop();


extern char GAME_TempPath[64];
extern TMwPort* GAME_ScreenPort;
extern char* GAME_MessageText; // 1024 bytes
constexpr int GAME_MESSAGE_BYTES = 1024;

// The 174 country names of cnames.txt and the 17 region names of
// rnames.txt, a line each, at most 75 characters.
void ReadWorldNames();
// Shut-down: the 174 country and 17 region names; then every block start-up
// allocated (world data, current-record buffers, message and report texts).
void FreeWorldNames();
void FreeStartUpBlocks();

