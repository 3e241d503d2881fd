// The graphics kit: what game code includes for drawing, images, fonts, the
// palette, the display, and (through mw_input.h at the end) the mouse, the
// cursor and the event queue.
//
// Everything draws into 8-bit bitmaps; the screen bitmap is MW_ScreenPixels
// (framebuf.h), a linear 640 x 480 frame the backends present with the cursor
// composed over it, so drawing never has to hide the cursor.
//
// Conventions:
//   - Rectangles (TMwRect) are half-open: Right and Bottom lie outside.
//     The four-int forms of the calls take (left, top, right, bottom) the same
//     way.
//   - Lines include both end points. Frames (rectangle, oval, polygon) are
//     one pixel wide and lie inside the rectangle.
//   - All drawing goes to the current port: its bitmap, clip rectangle, pen
//     and background colours, raster operation, dash style, text fill
//     pattern, pen position, font and text alignment.
//   - Colours are indices; -1 (every bit set) means 255. A colour is masked
//     to 8 bits when used.
//   - Angles are tenths of a degree, 0 at three o'clock, counter-clockwise.
#pragma once
#include <cstddef>
#include <cstdint>

#include "platform/framebuf.h"

// ---- records ----------------------------------------------------------------
struct TMwRect {
    int16_t Left, Top, Right, Bottom; // Right, Bottom outside
};
struct TMwPoint {
    int16_t X, Y;
};
// One polygon of a polygon list: vertices First..Last of the vertex array,
// and its bounding rectangle (informational; drawing does not rely on it).
struct TMwPolyHeader {
    int16_t First;
    int16_t Last;
    TMwRect Bounds;
};
static_assert(sizeof(TMwPolyHeader) == 12, "kit polygon header");

// An image as the kit keeps it: this 12-byte header, then Height rows of
// RowBytes bytes, top row first. 8 bits: one byte per pixel. 1 bit: leftmost
// pixel in the top bit; set bits draw in the pen colour, clear bits in the
// background colour.
struct TMwImageHeader {
    int16_t Width;
    int16_t Height;
    int16_t Align;    // 0
    int16_t Flags;    // 0
    int16_t RowBytes;
    uint8_t Bits;     // bits per pixel: 1 or 8
    uint8_t Planes;   // 1
};
static_assert(sizeof(TMwImageHeader) == 12, "kit image header");

// Bytes of an 8-bit image of the rectangle, header included (0 for an empty
// rectangle).
int32_t MW_ImageSize(const TMwRect* r);
int32_t MW_ImageSize(int left, int top, int right, int bottom);

// ---- bitmaps -----------------------------------------------------------------
// Where one row of a bitmap lies. A banked display splits a row that crosses
// a 64 KB window into the part up to LastColumnInBank and the rest at
// ContinueAddress; our bitmaps are linear, so no row ever crosses.
struct TMwRowInfo {
    uint8_t* Address;
    uint8_t CrossesBank;       // always 0 here
    int16_t LastColumnInBank;  // Width - 1
    uint8_t* ContinueAddress;  // null
};
struct TMwBitmap;
// Bank-switch entry: selects the bank holding the row and describes the row.
// Returns 1 when the row crosses a bank (never here), else 0.
using TMwBankSwitch = int (*)(TMwBitmap* bm, int row, TMwRowInfo* info);

constexpr int16_t MW_DEVICE_MEMORY = 0;
constexpr int16_t MW_DEVICE_SCREEN = 1;
constexpr int16_t MW_LAYOUT_LINEAR = 0; // one plane, one byte per pixel

struct TMwBitmap {
    int16_t Width, Height;   // pixels
    int16_t Bits;            // bits per pixel: 8
    int16_t Planes;          // 1
    int32_t RowBytes;        // set by MW_InitBitmap
    int16_t DeviceType;      // MW_DEVICE_
    int16_t Layout;          // MW_LAYOUT_
    uint8_t* Pixels;         // RowBytes x Height
    uint8_t** Rows;          // Height row addresses
    TMwBankSwitch BankSwitch;
    int16_t BankFirstRow;    // the first and last full rows of the current
    int16_t BankLastRow;     // bank: the whole bitmap here
    int16_t CursorLevel;     // kept for the decoders; the cursor is an overlay
    uint8_t Owned;           // Pixels and Rows came from the kit's allocator
};

// Makes a memory bitmap from its Width, Height, Bits and Planes fields (the
// rest is filled in): 0, or -1 when the format is not 8 bits in one plane,
// the size is not positive, or memory runs out. Pixels start at 0.
int MW_InitBitmap(TMwBitmap* bm);
// Releases what MW_InitBitmap allocated (not the record). The screen bitmap
// is left alone.
void MW_CloseBitmap(TMwBitmap* bm);
// The screen: MW_ScreenPixels.
TMwBitmap* MW_ScreenBitmap();
// Rebuilds a bitmap for a plane layout: 0, or -1 for a layout other than
// MW_LAYOUT_LINEAR (the only one an 8-bit linear frame has).
int MW_SetPlaneLayout(TMwBitmap* bm, int layout);

// Direct access to screen rows for decoders that write straight into the
// frame. Runs are clipped to the screen (not to the port).
void MW_PutRun(int x, int y, const uint8_t* pixels, int count);
void MW_GetRun(int x, int y, uint8_t* pixels, int count);
void MW_FillRun(int x, int y, int colour, int count);

// ---- ports -------------------------------------------------------------------
constexpr int MW_OP_REPLACE = 0;
constexpr int MW_OP_XOR = 2;

constexpr int MW_ALIGN_LEFT = 0;     // horizontal: the text starts at the pen
constexpr int MW_ALIGN_CENTER = 1;   //   centred on the pen
constexpr int MW_ALIGN_RIGHT = 2;    //   ends at the pen
constexpr int MW_ALIGN_BASELINE = 0; // vertical: the baseline at the pen
constexpr int MW_ALIGN_BOTTOM = 1;   //   the cell's bottom row at the pen
constexpr int MW_ALIGN_MIDDLE = 2;   //   the cell's middle row at the pen
constexpr int MW_ALIGN_TOP = 3;      //   the cell's top row at the pen

// Text fill pattern: any value but MW_PATTERN_CLEAR paints each character
// cell in the background colour behind the glyph.
constexpr int MW_PATTERN_SOLID = 0;
constexpr int MW_PATTERN_CLEAR = 16;

// Dash styles of lines and frames: 0 solid; 1..7 a repeating 16-pixel mask
// (pixels under a 0 bit are left alone). 4 is the dotted style of hot-spot
// frames.
constexpr int MW_DASH_STYLES = 8;

struct TMwPort {
    TMwBitmap* Bitmap;
    TMwRect ClipRect;      // always within the bitmap
    int32_t PenColor;
    int32_t BackColor;
    int16_t RasterOp;      // MW_OP_
    int16_t DashStyle;
    int16_t FillPattern;   // text background, MW_PATTERN_
    int16_t AlignH, AlignV;
    TMwPoint PenPos;
    const uint8_t* Font;   // null: the built-in font
};

// Sets the port up on a bitmap with the defaults: clip = the whole bitmap,
// pen -1, background 0, replace, solid, pattern 0, pen at (0, 0), the
// built-in font, left/baseline. 0, or -1 for a null bitmap.
int MW_InitPort(TMwPort* port, TMwBitmap* bm);
TMwPort* MW_ScreenPort();
TMwPort* MW_GetPort();
void MW_SetPort(TMwPort* port); // null selects the screen port

// Saving and restoring: which port is current and all of its settings.
struct TMwPortState {
    TMwPort* Port;
    TMwPort Settings;
};
void MW_SavePortState(TMwPortState* s);
void MW_RestorePortState(const TMwPortState* s);

// Settings of the current port.
void MW_PenColor(int32_t colour);
void MW_BackColor(int32_t colour);
int32_t MW_GetPenColor();
int32_t MW_GetBackColor();
int MW_RasterOp(int op);          // 0, or -1 for an unknown operation
void MW_PenDash(int style);       // outside 0..7 means solid
void MW_FillPattern(int pattern);
// Clip to the rectangle (cut to the bitmap); null clips to the whole bitmap.
void MW_ClipRect(const TMwRect* r);
void MW_ClipRect(int left, int top, int right, int bottom);
void MW_GetClipRect(TMwRect* r);
void MW_SetTextAlign(int horizontal, int vertical);
inline void MW_TextAlign(int horizontal, int vertical) { MW_SetTextAlign(horizontal, vertical); }
void MW_MoveTo(int x, int y);
void MW_MoveRel(int dx, int dy);
void MW_GetPenPos(int* x, int* y);

// ---- drawing -----------------------------------------------------------------
// Lines in the pen colour, raster operation and dash style; the pen moves to
// the end point.
void MW_LineTo(int x, int y);
void MW_Line(int x1, int y1, int x2, int y2);
void MW_SetPixel(int x, int y);     // pen colour and raster operation
int MW_GetPixel(int x, int y);      // colour index, -1 outside the bitmap

void MW_PaintRect(const TMwRect* r); // pen colour
void MW_PaintRect(int left, int top, int right, int bottom);
void MW_FrameRect(const TMwRect* r); // pen colour and dash style
void MW_FrameRect(int left, int top, int right, int bottom);
void MW_EraseRect(const TMwRect* r); // background colour, always replace
void MW_EraseRect(int left, int top, int right, int bottom);
// Moves the pixels inside the rectangle by (dx, dy); what moves out of the
// rectangle is lost and the uncovered part takes the background colour.
// Limited to the clip rectangle.
void MW_ScrollRect(const TMwRect* r, int dx, int dy);
void MW_ScrollRect(int left, int top, int right, int bottom, int dx, int dy);

// Ovals inscribed in the rectangle.
void MW_PaintOval(const TMwRect* r);
void MW_PaintOval(int left, int top, int right, int bottom);
void MW_FrameOval(const TMwRect* r);
void MW_FrameOval(int left, int top, int right, int bottom);
// Part of the oval's outline from start through start + arc (arc may be
// negative: clockwise). |arc| >= 3600 is the whole oval.
void MW_FrameArc(const TMwRect* r, int start, int arc);
// The pie slice: the arc and the two radii to the centre, filled or framed.
void MW_PaintPie(const TMwRect* r, int start, int arc);
void MW_FramePie(const TMwRect* r, int start, int arc);

// Polygon lists: count headers, each naming vertices First..Last of the
// shared vertex array; each polygon is closed back to its first vertex.
// Filling uses the even-odd rule over all polygons, a pixel being inside
// when its centre is; the outline is drawn as well so that thin shapes do
// not vanish.
void MW_PaintPolygons(int count, const TMwPolyHeader* polys, const TMwPoint* vertices);
void MW_FramePolygons(int count, const TMwPolyHeader* polys, const TMwPoint* vertices);

// Hit tests (no drawing). MW_HitRect: 1 when the two rectangles overlap.
// MW_HitPolyline: 1 when the box touches an edge of one of the polygons or
// its centre lies inside one.
int MW_HitRect(const TMwRect* a, const TMwRect* b);
int MW_HitPolyline(int count, const TMwPolyHeader* polys, const TMwPoint* vertices, const TMwRect* box);

// ---- images ------------------------------------------------------------------
// Copies the rectangle of the current port's bitmap into image (MW_ImageSize
// bytes) as an 8-bit image; pixels outside the bitmap read as 0. 0, or -1 for
// an empty rectangle or null image.
int MW_GetImage(const TMwRect* r, void* image);
int MW_GetImage(int left, int top, int right, int bottom, void* image);
// Draws an 8-bit or 1-bit image with its top-left at (x, y), clipped, in the
// current raster operation. 0, or -1 for an image it cannot draw.
int MW_PutImage(const void* image, int x, int y);

// Copies a rectangle of one bitmap to (dstX, dstY) of another (they may be
// the same; overlaps are handled), clipped to both bitmaps and, when dst is
// the current port's bitmap, to its clip rectangle; with a mask region only
// the pixels of the destination inside the region are written.
struct TMwRegion;
void MW_CopyBits(const TMwBitmap* src, TMwBitmap* dst, const TMwRect* srcRect, int dstX, int dstY,
                 const TMwRegion* mask);
// Regions: unions of rectangles.
TMwRegion* MW_NewRegion();                          // null without memory
int MW_AddRegionRect(TMwRegion* rgn, const TMwRect* r); // 0, -1 no memory
int MW_PtInRegion(const TMwRegion* rgn, int x, int y);
void MW_FreeRegion(TMwRegion* rgn);                // null allowed

// ---- palette -----------------------------------------------------------------
// Entries first..first + count - 1 (cut to 0..255); the write bumps
// MW_PaletteSerial. 0, or -1 when nothing lies in range.
int MW_ReadPalette(int first, int count, TMwPaletteEntry* out);
int MW_WritePalette(int first, int count, const TMwPaletteEntry* in);

// ---- fonts and text ------------------------------------------------------------
// Font file format ("VVF1"), little-endian, also docs/font-format.md:
//   0  4 bytes  magic "VVF1"
//   4  uint8    first character code
//   5  uint8    last character code (>= first)
//   6  uint8    height: rows of every glyph (1..32)
//   7  uint8    ascent: rows above the baseline (1..height); the baseline is
//               the row just below them
//   8  uint8    default character, drawn for codes outside first..last (it
//               must lie inside)
//   9  uint8    flags, 0
//  10  uint16   total size of the file in bytes
//  12  n bytes  widths: the advance of each character first..last, 0..32
//  12 + n       glyphs, in character order: height rows of (width + 7) / 8
//               bytes each, leftmost pixel in the top bit
// A font is read in place: the block must stay alive while it is current.
constexpr int MW_FONT_HEADER_BYTES = 12;
struct TMwFontInfo {
    int Height;
    int Ascent;
    int FirstChar, LastChar;
    int MaxWidth;
};
// Checks a font block: 0 when it is a well-formed font of at most maxBytes
// bytes, -1 otherwise.
int MW_CheckFont(const void* font, size_t maxBytes);
// Makes the font current for the current port and for ports set up later;
// null selects the built-in font. 0, or -1 (font unchanged) when the block
// is not a font.
int MW_SetFont(const void* font);
const void* MW_GetFont(); // null while the built-in font is current
void MW_GetFontInfo(TMwFontInfo* info);
int MW_FontHeight();
int MW_FontAscent();
int MW_CharWidth(int c);
int MW_StringWidth(const char* text);
int MW_StringWidth(const char* text, int length);
// Draws at the pen position in the pen colour (background by the fill
// pattern) and the alignment; the pen then moves right by the width.
void MW_DrawString(const char* text);
void MW_DrawString(const char* text, int length);
void MW_DrawChar(int c);
// Told of every string drawn: the port, the cells it covers (right and
// bottom edges outside) and the text; null: nobody is told.
using TMwTextHook = void (*)(const TMwPort* port, const TMwRect* cells, const char* text, int length);
void MW_SetTextHook(TMwTextHook hook);
// The built-in font (8 x 10 cells, ascent 8, characters 32..127) as a font
// file image, e.g. for writing a default font file.
extern const uint8_t* const MW_BuiltinFont;
extern const size_t MW_BuiltinFontSize;

// ---- display and memory ----------------------------------------------------------
// Device probe: 0 when the display code names a 640 x 480, 256-colour mode
// (every code does here; there is one display), else -1.
int MW_QueryDisplay(int deviceCode);
// Starts the kit: the platform and its display (the window), the screen
// bitmap and port, the built-in font. 0, or 1 when the platform or the
// display cannot start. The frame is cleared.
int MW_InitGraphics(int deviceCode);
constexpr int MW_DISPLAY_TEXT = 0;
constexpr int MW_DISPLAY_GRAPHICS0 = 0x100;
// 0x100 selects graphics page 0, 0 text mode; the mode is only recorded (the
// backends may look at it). 0, or -1 for another mode.
int MW_SetDisplay(int mode);
int MW_GetDisplay();
void MW_StopGraphics();
// The allocator pair the kit takes all of its memory from (bitmaps,
// regions). Null restores malloc/free.
using MwAllocFn = void* (*)(size_t bytes);
using MwFreeFn = void (*)(void* block);
void MW_SetMemoryHooks(MwAllocFn alloc, MwFreeFn release);

#include "platform/mw_input.h"
