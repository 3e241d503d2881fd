// Internal to the graphics kit's drawing files: the current port and the
// pixel plotting every primitive goes through.
#pragma once
#include <cstdint>

#include "platform/mw.h"

namespace mwi {

extern TMwPort* g_port; // never null once the kit is used

TMwPort* Port(); // the current port (the screen port before anything else)

void* Alloc(size_t bytes);
void Free(void* block);

inline uint8_t Colour(int32_t c) { return static_cast<uint8_t>(c & 0xFF); }

// Intersection of two half-open rectangles (may come out empty).
inline TMwRect Intersect(const TMwRect& a, const TMwRect& b)
{
    TMwRect r;
    r.Left = a.Left > b.Left ? a.Left : b.Left;
    r.Top = a.Top > b.Top ? a.Top : b.Top;
    r.Right = a.Right < b.Right ? a.Right : b.Right;
    r.Bottom = a.Bottom < b.Bottom ? a.Bottom : b.Bottom;
    return r;
}
inline bool Empty(const TMwRect& r) { return r.Right <= r.Left || r.Bottom <= r.Top; }
inline bool Inside(const TMwRect& r, int x, int y)
{
    return x >= r.Left && x < r.Right && y >= r.Top && y < r.Bottom;
}
TMwRect MakeRect(int left, int top, int right, int bottom); // clamped to int16

inline void PutPixel(uint8_t* p, uint8_t c, int op)
{
    if (op == MW_OP_XOR)
        *p ^= c;
    else
        *p = c;
}

// One pixel through the current port's clip and raster operation.
inline void Plot(TMwPort* port, int x, int y, uint8_t c)
{
    if (!Inside(port->ClipRect, x, y))
        return;
    PutPixel(port->Bitmap->Rows[y] + x, c, port->RasterOp);
}
// Columns x1..x2 (inclusive) of row y, clipped.
void Span(TMwPort* port, int x1, int x2, int y, uint8_t c, int op);

} // namespace mwi
