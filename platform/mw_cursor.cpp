// The kit's mouse cursor: up to 16 shapes of at most 32 x 32 pixels, drawn
// as an overlay over the frame when it is presented or saved.
#include "platform/console.h"
#include "platform/framebuf.h"
#include "platform/mw.h"
#include "platform/mw_input.h"
#include "platform/plat_backend.h"

#include <cstring>

namespace {
// One cursor shape. image and mask keep one 32-bit word per row, leftmost pixel in bit 31; a set
// image bit draws the image colour, a set mask bit under a clear image bit draws the mask colour,
// and other pixels leave the frame as it is.
struct CursorShape {
    bool defined;
    int w, h;
    int hotX, hotY;
    uint32_t image[32]; // row bits, leftmost pixel in bit 31
    uint32_t mask[32];
};

// Indexed by shape number; zeroed slots count as undefined until MW_DefineCursor fills them.
CursorShape g_shapes[MW_CURSOR_SHAPES];
int g_current = 0;
int g_imageColour = 255;
int g_maskColour = 0;
// Each hide subtracts one and each show adds one but never above 0, so two hides need two shows;
// extra shows do nothing.
int g_level = 0;      // 0 shown, negative hidden
// While on, mouse movement moves the cursor; while off, only MW_MoveCursor does.
bool g_tracking = true;
int g_cursorX = 0, g_cursorY = 0;

// Accepts only 1-bit, one-plane images 1..32 pixels each way whose RowBytes covers the width.
// Reads up to 4 bytes per row into the top of a word, clears bits past Width, and leaves rows past
// Height at 0.
bool ReadImage(const void* img, TMwImageHeader& head, uint32_t rows[32])
{
    if (!img)
        return false;
    std::memcpy(&head, img, sizeof head);
    if (head.Width < 1 || head.Width > 32 || head.Height < 1 || head.Height > 32 || head.Bits != 1 ||
        head.Planes != 1 || head.RowBytes < (head.Width + 7) / 8)
        return false;
    const uint8_t* data = static_cast<const uint8_t*>(img) + sizeof head;
    // Top Width bits: Width 10 gives ~(0xFFFFFFFF >> 10) = 0xFFC00000. Width 32 is separate
    // because shifting a 32-bit value by 32 is undefined.
    uint32_t keep = head.Width == 32 ? 0xFFFFFFFFu : ~(0xFFFFFFFFu >> head.Width);
    for (int r = 0; r < 32; ++r) {
        uint32_t v = 0;
        if (r < head.Height) {
            const uint8_t* row = data + r * head.RowBytes;
            for (int b = 0; b < 4 && b < head.RowBytes; ++b)
                v |= static_cast<uint32_t>(row[b]) << (24 - 8 * b);
        }
        rows[r] = v & keep;
    }
    return true;
}
} // namespace

void MW_ResetCursor()
{
    std::memset(g_shapes, 0, sizeof g_shapes);
    g_current = 0;
    g_imageColour = 255;
    g_maskColour = 0;
    g_level = 0;
    g_tracking = true;
    g_cursorX = g_cursorY = 0;
}

// Image and mask must be valid and the same size; on any failure the slot keeps its previous
// shape. The hot spot is stored as given.
int MW_DefineCursor(int shape, int hotX, int hotY, const void* image, const void* mask)
{
    if (shape < 0 || shape >= MW_CURSOR_SHAPES)
        return -1;
    TMwImageHeader hi, hm;
    CursorShape s{};
    if (!ReadImage(image, hi, s.image) || !ReadImage(mask, hm, s.mask) || hi.Width != hm.Width ||
        hi.Height != hm.Height)
        return -1;
    s.defined = true;
    s.w = hi.Width;
    s.h = hi.Height;
    s.hotX = hotX;
    s.hotY = hotY;
    g_shapes[shape] = s;
    return 0;
}

void MW_SelectCursor(int shape)
{
    // Shape numbers out of range are ignored; selecting an undefined shape hides the cursor in
    // MW_ComposeFrame.
    if (shape >= 0 && shape < MW_CURSOR_SHAPES)
        g_current = shape;
}

int MW_CurrentCursor() { return g_current; }

void MW_SetCursorColors(int imageColour, int maskColour)
{
    // Colours are kept as 8-bit palette indices.
    g_imageColour = imageColour & 0xFF;
    g_maskColour = maskColour & 0xFF;
}

void MW_HideCursor() { --g_level; }

void MW_ShowCursor()
{
    if (g_level < 0)
        ++g_level;
}

int MW_CursorLevel() { return g_level; }

void MW_MoveCursor(int x, int y)
{
    // The cursor takes whatever x and y hold after MW_WarpMouse, which gets them by pointer.
    MW_WarpMouse(&x, &y);
    g_cursorX = x;
    g_cursorY = y;
}

void MW_CursorMouseMoved(int x, int y)
{
    if (g_tracking) {
        g_cursorX = x;
        g_cursorY = y;
    }
}

void MW_TrackCursor(int on)
{
    g_tracking = on != 0;
    if (g_tracking) {
        // Turning tracking back on catches the cursor up with the mouse's current position.
        MW_MouseAt(&g_cursorX, &g_cursorY);
    }
}

void MW_CursorPosition(int* x, int* y)
{
    if (x)
        *x = g_cursorX;
    if (y)
        *y = g_cursorY;
}

// Fills out with a full screen copy, then draws the cursor over it, so the screen bitmap itself
// never holds cursor pixels. The cursor is left out when the mouse is not started, the level is
// below 0, the shape is undefined or Con_Shown() is true.
void MW_ComposeFrame(uint8_t* out)
{
    std::memcpy(out, MW_ScreenPixels, sizeof MW_ScreenPixels);
    const CursorShape& s = g_shapes[g_current];
    if (!MW_MouseStarted() || g_level < 0 || !s.defined || Con_Shown())
        return;
    // The hot spot lands on the cursor position: cursor (100, 50) with hot spot (3, 4) puts the
    // shape's top-left at (97, 46).
    int left = g_cursorX - s.hotX, top = g_cursorY - s.hotY;
    for (int r = 0; r < s.h; ++r) {
        int y = top + r;
        if (y < 0 || y >= MW_SCREEN_H)
            continue;
        uint8_t* row = out + y * MW_SCREEN_W;
        for (int c = 0; c < s.w; ++c) {
            int x = left + c;
            if (x < 0 || x >= MW_SCREEN_W)
                continue;
            // Bit for column c, counted from bit 31.
            uint32_t bit = 0x80000000u >> c;
            if (s.image[r] & bit)
                row[x] = static_cast<uint8_t>(g_imageColour);
            else if (s.mask[r] & bit)
                row[x] = static_cast<uint8_t>(g_maskColour);
        }
    }
}
