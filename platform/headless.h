// The headless backend's test API: no window and no audio device, virtual
// time, input injected by tests or read from an input script, and the shown
// frame (with the cursor) saved as a PNG.
//
// Virtual time starts at 0 at Plat_Init and moves only when the program lets
// it: Plat_AdvanceMicros / Headless_StepMillis, Plat_Yield (+1 ms, every busy
// wait) and an event poll that finds the queue empty (+1 ms, through
// Plat_Yield). A run with the same input therefore always takes the same
// course. Script commands fall due on that clock (docs/headless-script.md).
#pragma once
#include <cstdint>
#include <string>

#include "platform/mw_input.h"

// ---- input ----------------------------------------------------------------
// The mouse moves to x, y (clamped to the mouse limits): a move event when
// the queue takes one, and the cursor follows while tracking.
void Headless_MoveMouse(int x, int y);
// MW_BUTTON_ bits go down / up at the current position.
void Headless_PressButton(int buttons);
void Headless_ReleaseButton(int buttons);
// Move, press and release.
void Headless_Click(int x, int y, int button = MW_BUTTON_LEFT);
// A key in BIOS form (scan x 256 + character): a key event when the kit's
// queue is open, else into the BIOS keyboard buffer.
void Headless_Key(uint16_t code);
// A key by name: "F10", "Alt+K", "Ctrl+Q", "Shift+F5", "Esc", "Enter", "a",
// "A", "?", "Left" (grey), "KP4" (keypad), "NumLock+KP4", "0x4400". 0 or -1
// for a name that gives no key.
int Headless_KeyByName(const char* name);
// The code of such a name, -1 when it names no key.
int Headless_KeyCode(const char* name);
// Every character of the text as the key that types it.
int Headless_Type(const char* text);
// Take the mouse away (MW_QueryMouse answers -1) or give it back.
void Headless_SetMousePresent(bool present);

// ---- time -----------------------------------------------------------------
void Headless_StepMillis(uint32_t ms); // Plat_AdvanceMicros(ms x 1000)

// ---- the frame ------------------------------------------------------------
// The frame as shown (MW_ComposeFrame) written as an 8-bit indexed PNG with
// the palette's high bytes; a name ending in ".txt" gets the installer's text
// screen instead, its 25 rows as lines of text. 0, or -1 when the file cannot
// be written.
int Headless_SaveScreenshot(const char* path);
// How many times Plat_Present was called since Plat_Init.
uint32_t Headless_PresentCount();

// ---- the input script -----------------------------------------------------
// At Plat_Init the headless backend loads the script named by the environment
// variable VV_SCRIPT, when set. Screenshot files of relative names go to the
// directory in VV_SHOT_DIR, else the current directory.
// Load a script from a file or from text (replaces any script loaded before;
// its times count from now). 0, or -1 with Headless_ScriptError() telling the
// line and the fault; nothing is run from a script that does not parse.
int Headless_LoadScript(const char* path);
int Headless_SetScript(const char* text);
const std::string& Headless_ScriptError();
// True when every command of the script has run (also with no script).
bool Headless_ScriptFinished();
// Screenshots the script has written, in order.
int Headless_ScriptShotCount();
