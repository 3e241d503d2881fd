// The screen: a 640 x 480 frame of 8-bit colour indices and the 256-entry
// palette with the graphics kit's 16-bit intensities. Drawing writes here; the
// backends show it (with the cursor overlay) or save it.
#pragma once
#include <cstdint>

constexpr int MW_SCREEN_W = 640;
constexpr int MW_SCREEN_H = 480;

// Row-major, MW_SCREEN_W bytes per row, no padding.
extern uint8_t MW_ScreenPixels[MW_SCREEN_W * MW_SCREEN_H];

struct TMwPaletteEntry {
    uint16_t red;   // 0..65535, as the graphics kit keeps them
    uint16_t green;
    uint16_t blue;
};
extern TMwPaletteEntry MW_Palette[256];
// Bumped on every palette write, so a backend rebuilds its colour table only
// when the palette changed.
extern uint32_t MW_PaletteSerial;
