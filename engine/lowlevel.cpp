// Memory release, the kit's allocator pair, keys, free memory and palette.
#include "engine/lowlevel.h"

#include "platform/bios_kbd.h"
#include "platform/dos.h"
#include "platform/mw.h"

#include <cstdlib>

#include <malloc.h>

void HeapShrink()
{
    // The host's allocator can give the free end of its heap back on every
    // release by itself, which is far cheaper than walking the whole heap each
    // time. Fixed thresholds keep it doing so (glibc otherwise raises them
    // after a large block is freed), and large blocks live in their own
    // mappings that go back to the system the moment they are released.
    static bool s_fixed = false;
    if (s_fixed)
        return;
    s_fixed = true;
    mallopt(M_TRIM_THRESHOLD, 128 * 1024);
    mallopt(M_MMAP_THRESHOLD, 128 * 1024);
}

void FreeMemory(void* block)
{
    if (block)
        std::free(block);
    HeapShrink();
}

void* GraphicsAlloc(size_t bytes) { return std::malloc(bytes); }

void GraphicsFree(void* block)
{
    std::free(block);
    HeapShrink();
}

uint16_t ReadKey() { return BIOS_ReadKey(); }

void FlushKeyboard()
{
    while (BIOS_KeyReady())
        (void)ReadKey();
}

int32_t LargestFreeBlock()
{
    uint32_t info[12];
    Dpmi_GetFreeMemInfo(info);
    return (int32_t)info[0];
}

void SetPalette8(const uint8_t* rgb)
{
    TMwPaletteEntry pal[256];
    for (int i = 0; i < 256; ++i) {
        pal[i].red = (uint16_t)(rgb[i * 3] * 256);
        pal[i].green = (uint16_t)(rgb[i * 3 + 1] * 256);
        pal[i].blue = (uint16_t)(rgb[i * 3 + 2] * 256);
    }
    MW_WritePalette(0, 256, pal);
}

int GetPixelColour(int x, int y) { return MW_GetPixel(x, y); }
