// The graphics kit's display, memory hooks and palette.
#include <cstdlib>
#include <cstring>

#include "platform/mw.h"
#include "platform/mw_internal.h"
#include "platform/plat.h"

namespace {
// Null means malloc and free; MW_SetMemoryHooks sets both or neither, so a block always goes back
// to the allocator that gave it.
MwAllocFn g_alloc = nullptr;
MwFreeFn g_free = nullptr;
// Mode only recorded by MW_SetDisplay and reset by MW_StopGraphics.
int g_display = MW_DISPLAY_TEXT;
} // namespace

namespace mwi {
void* Alloc(size_t bytes) { return g_alloc ? g_alloc(bytes) : std::malloc(bytes); }
void Free(void* block)
{
    // Null blocks are ignored, so callers can free unconditionally.
    if (!block)
        return;
    if (g_free)
        g_free(block);
    else
        std::free(block);
}
} // namespace mwi

void MW_SetMemoryHooks(MwAllocFn alloc, MwFreeFn release)
{
    // Only as a pair: a block must go back to the allocator it came from.
    if (alloc && release) {
        g_alloc = alloc;
        g_free = release;
    } else {
        g_alloc = nullptr;
        g_free = nullptr;
    }
}

// Every device code is accepted, as there is one display.
int MW_QueryDisplay(int /*deviceCode*/) { return 0; }

int MW_InitGraphics(int /*deviceCode*/)
{
    // Returns 1, not -1, when the platform or its display fails.
    if (Plat_Init() != 0 || Plat_OpenDisplay() != 0)
        return 1;
    std::memset(MW_ScreenPixels, 0, sizeof MW_ScreenPixels);
    // The screen port is set current before MW_SetFont, which applies the font to the current
    // port.
    MW_InitPort(MW_ScreenPort(), MW_ScreenBitmap());
    MW_SetPort(MW_ScreenPort());
    MW_SetFont(nullptr);
    return 0;
}

int MW_SetDisplay(int mode)
{
    if (mode != MW_DISPLAY_TEXT && mode != MW_DISPLAY_GRAPHICS0)
        return -1;
    g_display = mode;
    return 0;
}

int MW_GetDisplay() { return g_display; }

void MW_StopGraphics()
{
    // Leaves the platform and display running; only the mode, font and current port return to
    // their defaults.
    g_display = MW_DISPLAY_TEXT;
    MW_SetFont(nullptr);
    MW_SetPort(nullptr);
}

int MW_ReadPalette(int first, int count, TMwPaletteEntry* out)
{
    // The range may stick out of 0..255: first -3 with count 5 copies entries 0 and 1 into out[3]
    // and out[4] and leaves out[0..2] untouched.
    if (!out || count <= 0 || first > 255 || first + count <= 0)
        return -1;
    for (int i = 0; i < count; ++i) {
        int k = first + i;
        if (k >= 0 && k <= 255)
            out[i] = MW_Palette[k];
    }
    return 0;
}

int MW_WritePalette(int first, int count, const TMwPaletteEntry* in)
{
    if (!in || count <= 0 || first > 255 || first + count <= 0)
        return -1;
    for (int i = 0; i < count; ++i) {
        int k = first + i;
        if (k >= 0 && k <= 255)
            MW_Palette[k] = in[i];
    }
    // Bumped once per successful call, however many entries changed.
    ++MW_PaletteSerial;
    return 0;
}
