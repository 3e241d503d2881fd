// Palette fades around every change of screen, the saved palette used
// around cinematics, the mouse cursors read from their pattern files, and
// the preloaded click sound.
#pragma once
#include <cstdint>

#include "platform/mw.h"

extern int16_t FadeSteps; // the standard screen fade
extern uint8_t SavedPalette[768];
extern TMwPaletteEntry SavedPaletteEntries[256];

constexpr int CURSOR_SIZE = 32;
struct TCursorImage {
    TMwImageHeader Header;
    uint8_t Rows[CURSOR_SIZE * CURSOR_SIZE / 8];
};
struct TCursorRecord {
    TCursorImage Image[2]; // 0: the 'X' characters, 1: the ' ' characters
};
extern TCursorRecord CURSOR_Images[8];

void FadePaletteIn(const uint8_t* target, int16_t steps);
void FadePaletteOut(int16_t steps);
// Shows an animation's next frame with its palette held back, then fades
// that palette in.
struct TFlic;
void ShowFrameFadeIn(TFlic* flic, int16_t steps);
void SavePalette();
void RestorePalette();
void NewCursor(int index, int width, int height, int shape, const char* file, int hotX, int hotY);
// The sound-data slot the click on every press plays from.
constexpr uint8_t CLICK_SOUND_SLOT = 0;
void LoadClickSound();
void FreeClickSounds();
