// The frame buffer and palette every backend shows.
#include "platform/framebuf.h"

uint8_t MW_ScreenPixels[MW_SCREEN_W * MW_SCREEN_H];
TMwPaletteEntry MW_Palette[256];
uint32_t MW_PaletteSerial = 0;
