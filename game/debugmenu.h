// The developer's one-line entry dialog and the debug menu (F12 with the
// developer flag).
#pragma once
#include <cstdint>

struct TPushButton;
struct TWindow;

extern char DEV_EntryText[64];
// Developer switches of the debug menu that the main loop and the Vortex read.
extern uint8_t DEV_ShowPixel;      // the pointer's place and pixel colour
extern uint8_t DEV_ShowFreeMemory; // the free-memory readout at the top
// DEV_ShowStopChance: sim/CRISIS.h.
extern TWindow* DEV_EntryWindow;
extern TPushButton* DEV_EntryAccept;

// The entry dialog's window, made once at start-up.
void BuildEntryDialog();
void ShowEntryDialog(int x, int y, const char* title, const char* prompt, void (*accept)());
void DebugMenu(int16_t page);
// A trace hook that does nothing.
void DebugNote(const char* text);
