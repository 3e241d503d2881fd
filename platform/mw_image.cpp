// The graphics kit's bitmaps, ports, images, bit copies, regions and the
// direct row access of the screen.
#include <cstring>
#include <vector>

#include "platform/mw.h"
#include "platform/mw_internal.h"

namespace {

uint8_t* g_screenRows[MW_SCREEN_H];

// Fills info for one row and always returns 0. A row outside the bitmap, or a null bitmap, gives a
// null Address rather than an error. LastColumnInBank is the row's last column, or -1 with no
// bitmap.
int LinearBankSwitch(TMwBitmap* bm, int row, TMwRowInfo* info)
{
    // A linear frame has one bank holding every row.
    if (info) {
        bool ok = bm && row >= 0 && row < bm->Height;
        info->Address = ok ? bm->Rows[row] : nullptr;
        info->CrossesBank = 0;
        info->LastColumnInBank = static_cast<int16_t>(bm ? bm->Width - 1 : -1);
        info->ContinueAddress = nullptr;
    }
    return 0;
}

// Built during static initialization. The lambda also fills g_screenRows, so Rows is usable before
// any drawing code runs.
TMwBitmap g_screen = [] {
    TMwBitmap b{};
    for (int y = 0; y < MW_SCREEN_H; ++y)
        g_screenRows[y] = MW_ScreenPixels + y * MW_SCREEN_W;
    b.Width = MW_SCREEN_W;
    b.Height = MW_SCREEN_H;
    // One byte per pixel in a single plane, which is why RowBytes equals the width.
    b.Bits = 8;
    b.Planes = 1;
    b.RowBytes = MW_SCREEN_W;
    b.DeviceType = MW_DEVICE_SCREEN;
    b.Layout = MW_LAYOUT_LINEAR;
    b.Pixels = MW_ScreenPixels;
    b.Rows = g_screenRows;
    b.BankSwitch = LinearBankSwitch;
    b.BankFirstRow = 0;
    b.BankLastRow = MW_SCREEN_H - 1;
    return b;
}();

// Declared after g_screen because dynamic initialization in one file runs in declaration order, so
// MW_InitPort sees a fully built screen bitmap.
TMwPort g_screenPort = [] {
    TMwPort p{};
    MW_InitPort(&p, &g_screen);
    return p;
}();

} // namespace

namespace mwi {

// The current port. It is null until first use, when Port() points it at the screen port.
TMwPort* g_port = nullptr;

// Every drawing call goes through this, so drawing works on the screen port without any setup
// call.
TMwPort* Port()
{
    if (!g_port)
        g_port = &g_screenPort;
    return g_port;
}

// Each coordinate is clamped to the int16_t range instead of wrapping. For example, MakeRect(0, 0,
// 40000, 10) gives a right edge of 32767.
TMwRect MakeRect(int left, int top, int right, int bottom)
{
    auto c = [](int v) { return static_cast<int16_t>(v < -32768 ? -32768 : v > 32767 ? 32767 : v); };
    return TMwRect{c(left), c(top), c(right), c(bottom)};
}

// Draws the inclusive run x1..x2 on row y, cut to ClipRect, whose Right and Bottom are exclusive.
// With ClipRect Left 10 and Right 100, a run from 5 to 150 writes columns 10..99, which is 90
// bytes. XOR flips bits pixel by pixel, and any other op stores c with memset.
void Span(TMwPort* port, int x1, int x2, int y, uint8_t c, int op)
{
    const TMwRect& k = port->ClipRect;
    if (y < k.Top || y >= k.Bottom)
        return;
    if (x1 < k.Left)
        x1 = k.Left;
    if (x2 >= k.Right)
        x2 = k.Right - 1;
    // A run given with x1 > x2 also ends here and draws nothing; it is not swapped.
    if (x1 > x2)
        return;
    uint8_t* p = port->Bitmap->Rows[y] + x1;
    if (op == MW_OP_XOR) {
        for (int x = x1; x <= x2; ++x)
            *p++ ^= c;
    } else {
        std::memset(p, c, static_cast<size_t>(x2 - x1 + 1));
    }
}

} // namespace mwi

using namespace mwi;

// ---- bitmaps ------------------------------------------------------------------

int MW_InitBitmap(TMwBitmap* bm)
{
    // The caller sets Width, Height, Bits and Planes, and every other field is filled here. Only
    // 8-bit single-plane bitmaps are accepted.
    if (!bm || bm->Width <= 0 || bm->Height <= 0 || bm->Bits != 8 || bm->Planes != 1)
        return -1;
    // Rows are packed with no padding, one byte per pixel.
    size_t rowBytes = static_cast<size_t>(bm->Width);
    size_t bytes = rowBytes * static_cast<size_t>(bm->Height);
    auto* pixels = static_cast<uint8_t*>(Alloc(bytes));
    auto* rows = static_cast<uint8_t**>(Alloc(sizeof(uint8_t*) * static_cast<size_t>(bm->Height)));
    // If either allocation fails, both pointers go to Free and bm is left unchanged.
    if (!pixels || !rows) {
        Free(pixels);
        Free(rows);
        return -1;
    }
    // New bitmaps start as colour 0 everywhere.
    std::memset(pixels, 0, bytes);
    for (int y = 0; y < bm->Height; ++y)
        rows[y] = pixels + static_cast<size_t>(y) * rowBytes;
    bm->RowBytes = static_cast<int32_t>(rowBytes);
    bm->DeviceType = MW_DEVICE_MEMORY;
    bm->Layout = MW_LAYOUT_LINEAR;
    bm->Pixels = pixels;
    bm->Rows = rows;
    bm->BankSwitch = LinearBankSwitch;
    bm->BankFirstRow = 0;
    bm->BankLastRow = static_cast<int16_t>(bm->Height - 1);
    bm->CursorLevel = 0;
    // Owned marks buffers allocated here. MW_CloseBitmap frees only bitmaps with this flag set.
    bm->Owned = 1;
    return 0;
}

void MW_CloseBitmap(TMwBitmap* bm)
{
    // The screen bitmap and bitmaps not owned are left alone. A second close returns here because
    // Owned is cleared below.
    if (!bm || bm == &g_screen || !bm->Owned)
        return;
    // A port left pointing at the bitmap would draw into freed memory.
    if (Port()->Bitmap == bm)
        MW_SetPort(nullptr);
    Free(bm->Pixels);
    Free(bm->Rows);
    // The struct holds no pointers to the freed buffers.
    bm->Pixels = nullptr;
    bm->Rows = nullptr;
    bm->Owned = 0;
}

TMwBitmap* MW_ScreenBitmap() { return &g_screen; }

// Only the linear layout is accepted. The row table is rebuilt from Pixels and RowBytes, writing
// Height entries into the existing Rows array.
int MW_SetPlaneLayout(TMwBitmap* bm, int layout)
{
    if (!bm || layout != MW_LAYOUT_LINEAR)
        return -1;
    bm->Layout = MW_LAYOUT_LINEAR;
    for (int y = 0; y < bm->Height; ++y)
        bm->Rows[y] = bm->Pixels + static_cast<size_t>(y) * static_cast<size_t>(bm->RowBytes);
    return 0;
}

// ---- screen runs ----------------------------------------------------------------

namespace {
// Cuts a run to the screen; false when nothing is left. skip = pixels cut at
// the left end.
bool CutRun(int& x, int y, int& count, int& skip)
{
    skip = 0;
    if (y < 0 || y >= MW_SCREEN_H || count <= 0)
        return false;
    // Cuts the left end. For example, x = -3 with count = 10 gives skip 3, count 7 and x 0.
    if (x < 0) {
        skip = -x;
        count += x;
        x = 0;
    }
    // Then cuts the right end. A run starting at or past the screen width ends with count <= 0 and
    // is rejected.
    if (x + count > MW_SCREEN_W)
        count = MW_SCREEN_W - x;
    return count > 0;
}
} // namespace

// Copies straight into screen memory, ignoring the current port, its clip and its raster op. skip
// keeps the source in step with the cut left end.
void MW_PutRun(int x, int y, const uint8_t* pixels, int count)
{
    int skip;
    if (!pixels || !CutRun(x, y, count, skip))
        return;
    std::memcpy(g_screenRows[y] + x, pixels + skip, static_cast<size_t>(count));
}

// The reverse of MW_PutRun. Buffer entries for cut-off pixels keep their old values, because the
// copy starts at pixels + skip.
void MW_GetRun(int x, int y, uint8_t* pixels, int count)
{
    int skip;
    if (!pixels || !CutRun(x, y, count, skip))
        return;
    std::memcpy(pixels + skip, g_screenRows[y] + x, static_cast<size_t>(count));
}

void MW_FillRun(int x, int y, int colour, int count)
{
    int skip;
    if (!CutRun(x, y, count, skip))
        return;
    std::memset(g_screenRows[y] + x, Colour(colour), static_cast<size_t>(count));
}

// ---- ports ------------------------------------------------------------------------

int MW_InitPort(TMwPort* port, TMwBitmap* bm)
{
    // Points the port at bm with a clip covering the whole bitmap, replace mode, solid fill and
    // the pen at the origin.
    if (!port || !bm)
        return -1;
    port->Bitmap = bm;
    port->ClipRect = MakeRect(0, 0, bm->Width, bm->Height);
    port->PenColor = -1;
    port->BackColor = 0;
    port->RasterOp = MW_OP_REPLACE;
    port->DashStyle = 0;
    port->FillPattern = MW_PATTERN_SOLID;
    port->AlignH = MW_ALIGN_LEFT;
    port->AlignV = MW_ALIGN_BASELINE;
    port->PenPos = TMwPoint{0, 0};
    port->Font = static_cast<const uint8_t*>(MW_GetFont());
    return 0;
}

TMwPort* MW_ScreenPort() { return &g_screenPort; }
TMwPort* MW_GetPort() { return Port(); }
// Null selects the screen port, so after any call g_port is never null.
void MW_SetPort(TMwPort* port) { g_port = port ? port : &g_screenPort; }

// Records which port is current and a full copy of its fields, including its bitmap and clip.
void MW_SavePortState(TMwPortState* s)
{
    if (!s)
        return;
    s->Port = Port();
    s->Settings = *s->Port;
}

// Copies every saved field back into the saved port and makes it current again. This undoes both a
// later MW_SetPort and any setting changes made after the save.
void MW_RestorePortState(const TMwPortState* s)
{
    if (!s || !s->Port)
        return;
    *s->Port = s->Settings;
    g_port = s->Port;
}

void MW_PenColor(int32_t colour) { Port()->PenColor = colour; }
void MW_BackColor(int32_t colour) { Port()->BackColor = colour; }
int32_t MW_GetPenColor() { return Port()->PenColor; }
int32_t MW_GetBackColor() { return Port()->BackColor; }

// Any op other than replace or XOR returns -1 and leaves the port unchanged.
int MW_RasterOp(int op)
{
    if (op != MW_OP_REPLACE && op != MW_OP_XOR)
        return -1;
    Port()->RasterOp = static_cast<int16_t>(op);
    return 0;
}

void MW_PenDash(int style)
{
    // An out-of-range style falls back to 0 rather than being rejected.
    Port()->DashStyle = static_cast<int16_t>(style >= 0 && style < MW_DASH_STYLES ? style : 0);
}

// Unlike the dash style, the pattern is stored with no range check.
void MW_FillPattern(int pattern) { Port()->FillPattern = static_cast<int16_t>(pattern); }

// The clip becomes r intersected with the whole bitmap, and null resets it to the whole bitmap.
// Any empty result is stored as all zeros.
void MW_ClipRect(const TMwRect* r)
{
    TMwPort* p = Port();
    TMwRect all = MakeRect(0, 0, p->Bitmap->Width, p->Bitmap->Height);
    p->ClipRect = r ? Intersect(*r, all) : all;
    if (Empty(p->ClipRect))
        p->ClipRect = TMwRect{0, 0, 0, 0};
}

void MW_ClipRect(int left, int top, int right, int bottom)
{
    TMwRect r = MakeRect(left, top, right, bottom);
    MW_ClipRect(&r);
}

void MW_GetClipRect(TMwRect* r)
{
    if (r)
        *r = Port()->ClipRect;
}

// A value outside its range leaves that axis unchanged. One axis can therefore be set alone by
// passing an out-of-range value for the other.
void MW_SetTextAlign(int horizontal, int vertical)
{
    TMwPort* p = Port();
    if (horizontal >= MW_ALIGN_LEFT && horizontal <= MW_ALIGN_RIGHT)
        p->AlignH = static_cast<int16_t>(horizontal);
    if (vertical >= MW_ALIGN_BASELINE && vertical <= MW_ALIGN_TOP)
        p->AlignV = static_cast<int16_t>(vertical);
}

// Coordinates are truncated to int16_t, not clamped as MakeRect does.
void MW_MoveTo(int x, int y) { Port()->PenPos = TMwPoint{static_cast<int16_t>(x), static_cast<int16_t>(y)}; }

// Goes through MW_MoveTo, so the same truncation applies to the sum.
void MW_MoveRel(int dx, int dy)
{
    TMwPoint& p = Port()->PenPos;
    MW_MoveTo(p.X + dx, p.Y + dy);
}

void MW_GetPenPos(int* x, int* y)
{
    const TMwPoint& p = Port()->PenPos;
    if (x)
        *x = p.X;
    if (y)
        *y = p.Y;
}

// ---- images ---------------------------------------------------------------------

int32_t MW_ImageSize(const TMwRect* r)
{
    // The buffer size MW_GetImage needs: the header plus one byte per pixel. A 10 by 4 rect needs
    // sizeof(TMwImageHeader) + 40, and a null or empty rect gives 0.
    if (!r || Empty(*r))
        return 0;
    return static_cast<int32_t>(sizeof(TMwImageHeader)) +
           static_cast<int32_t>(r->Right - r->Left) * static_cast<int32_t>(r->Bottom - r->Top);
}

int32_t MW_ImageSize(int left, int top, int right, int bottom)
{
    TMwRect r = MakeRect(left, top, right, bottom);
    return MW_ImageSize(&r);
}

// Writes a header and Width times Height bytes, so image must hold MW_ImageSize(r) bytes. It reads
// the current port's bitmap and ignores the port's clip.
int MW_GetImage(const TMwRect* r, void* image)
{
    if (!r || !image || Empty(*r))
        return -1;
    const TMwBitmap* bm = Port()->Bitmap;
    TMwImageHeader h{};
    h.Width = static_cast<int16_t>(r->Right - r->Left);
    h.Height = static_cast<int16_t>(r->Bottom - r->Top);
    h.RowBytes = h.Width;
    h.Bits = 8;
    h.Planes = 1;
    std::memcpy(image, &h, sizeof h);
    uint8_t* out = static_cast<uint8_t*>(image) + sizeof h;
    // The part of r lying on the bitmap. Rows and columns outside it are written as zeros.
    TMwRect in = Intersect(*r, MakeRect(0, 0, bm->Width, bm->Height));
    for (int y = r->Top; y < r->Bottom; ++y, out += h.Width) {
        // Pixels outside the bitmap read as 0.
        if (Empty(in) || y < in.Top || y >= in.Bottom) {
            std::memset(out, 0, static_cast<size_t>(h.Width));
            continue;
        }
        // Zeroing first covers columns beyond either side of the bitmap. For example, r->Left = -2
        // puts the first bitmap pixel at out + 2.
        std::memset(out, 0, static_cast<size_t>(h.Width));
        std::memcpy(out + (in.Left - r->Left), bm->Rows[y] + in.Left, static_cast<size_t>(in.Right - in.Left));
    }
    return 0;
}

int MW_GetImage(int left, int top, int right, int bottom, void* image)
{
    TMwRect r = MakeRect(left, top, right, bottom);
    return MW_GetImage(&r, image);
}

// Draws into the current port's bitmap, cut to its clip. 8-bit images copy their bytes. In 1-bit
// images, set bits draw the pen colour and clear bits draw the back colour.
int MW_PutImage(const void* image, int x, int y)
{
    if (!image)
        return -1;
    TMwImageHeader h;
    std::memcpy(&h, image, sizeof h);
    if (h.Width <= 0 || h.Height <= 0 || h.Planes != 1 || (h.Bits != 8 && h.Bits != 1))
        return -1;
    // The minimum row length: the width for 8 bits, or the width rounded up to whole bytes for 1
    // bit. A width of 10 needs 2 bytes.
    int need = h.Bits == 8 ? h.Width : (h.Width + 7) / 8;
    if (h.RowBytes < need)
        return -1;
    TMwPort* p = Port();
    const uint8_t* data = static_cast<const uint8_t*>(image) + sizeof h;
    uint8_t pen = Colour(p->PenColor), back = Colour(p->BackColor);
    // Only pixels inside both the clip and the image are visited. row - y and col - x index the
    // image data from its own origin.
    TMwRect area = Intersect(p->ClipRect, MakeRect(x, y, x + h.Width, y + h.Height));
    for (int row = area.Top; row < area.Bottom; ++row) {
        const uint8_t* src = data + static_cast<size_t>(row - y) * static_cast<size_t>(h.RowBytes);
        uint8_t* dst = p->Bitmap->Rows[row];
        // With an 8-bit image in replace mode, each visible row is copied in one memcpy.
        if (h.Bits == 8 && p->RasterOp == MW_OP_REPLACE) {
            if (area.Right > area.Left)
                std::memcpy(dst + area.Left, src + (area.Left - x), static_cast<size_t>(area.Right - area.Left));
            continue;
        }
        for (int col = area.Left; col < area.Right; ++col) {
            int i = col - x;
            // Bits are read most significant first: column i is bit 7 - (i & 7) of byte i >> 3, so
            // i = 10 is bit 5 of byte 1.
            uint8_t c = h.Bits == 8 ? src[i] : ((src[i >> 3] >> (7 - (i & 7))) & 1) ? pen : back;
            PutPixel(dst + col, c, p->RasterOp);
        }
    }
    return 0;
}

// ---- regions and bit copies -----------------------------------------------------------

struct TMwRegion {
    // An unordered list of possibly overlapping rectangles, Count used out of Capacity. The array
    // is null until the first rectangle is added.
    TMwRect* Rects;
    int Count;
    int Capacity;
};

// Returns null if allocation fails. Otherwise the region starts empty with no array.
TMwRegion* MW_NewRegion()
{
    auto* r = static_cast<TMwRegion*>(Alloc(sizeof(TMwRegion)));
    if (r)
        *r = TMwRegion{nullptr, 0, 0};
    return r;
}

int MW_AddRegionRect(TMwRegion* rgn, const TMwRect* r)
{
    if (!rgn || !r)
        return -1;
    // Empty rectangles count as success but take no space.
    if (Empty(*r))
        return 0;
    if (rgn->Count == rgn->Capacity) {
        // Capacity starts at 16 and doubles. If growing fails, the region keeps its old rectangles
        // and -1 is returned.
        int cap = rgn->Capacity ? rgn->Capacity * 2 : 16;
        auto* grown = static_cast<TMwRect*>(Alloc(sizeof(TMwRect) * static_cast<size_t>(cap)));
        if (!grown)
            return -1;
        if (rgn->Count)
            std::memcpy(grown, rgn->Rects, sizeof(TMwRect) * static_cast<size_t>(rgn->Count));
        Free(rgn->Rects);
        rgn->Rects = grown;
        rgn->Capacity = cap;
    }
    rgn->Rects[rgn->Count++] = *r;
    return 0;
}

// A linear scan: a point is inside if any rectangle holds it, and a null region holds no point.
int MW_PtInRegion(const TMwRegion* rgn, int x, int y)
{
    if (!rgn)
        return 0;
    for (int i = 0; i < rgn->Count; ++i)
        if (Inside(rgn->Rects[i], x, y))
            return 1;
    return 0;
}

void MW_FreeRegion(TMwRegion* rgn)
{
    if (!rgn)
        return;
    Free(rgn->Rects);
    Free(rgn);
}

// Copies srcRect of src to dstX, dstY in dst, cut to both bitmaps. If dst is the current port's
// bitmap, its clip and raster op apply; otherwise pixels are replaced. With a mask, only
// destination pixels inside the region are written.
void MW_CopyBits(const TMwBitmap* src, TMwBitmap* dst, const TMwRect* srcRect, int dstX, int dstY,
                 const TMwRegion* mask)
{
    if (!src || !dst || !srcRect)
        return;
    TMwRect s = Intersect(*srcRect, MakeRect(0, 0, src->Width, src->Height));
    // Destination of the clipped source, then the destination's own limits.
    int ox = dstX - srcRect->Left, oy = dstY - srcRect->Top;
    TMwRect d = MakeRect(s.Left + ox, s.Top + oy, s.Right + ox, s.Bottom + oy);
    d = Intersect(d, MakeRect(0, 0, dst->Width, dst->Height));
    TMwPort* p = Port();
    int op = MW_OP_REPLACE;
    if (p->Bitmap == dst) {
        d = Intersect(d, p->ClipRect);
        op = p->RasterOp;
    }
    if (Empty(d) || Empty(s))
        return;
    int w = d.Right - d.Left;
    // Go through a copy of the source rows: the two areas may overlap.
    std::vector<uint8_t> buf(static_cast<size_t>(w) * static_cast<size_t>(d.Bottom - d.Top));
    // Rows are read back through the offsets from d, so a cut on the destination side also narrows
    // the source read.
    for (int y = d.Top; y < d.Bottom; ++y)
        std::memcpy(&buf[static_cast<size_t>(y - d.Top) * static_cast<size_t>(w)], src->Rows[y - oy] + (d.Left - ox),
                    static_cast<size_t>(w));
    for (int y = d.Top; y < d.Bottom; ++y) {
        const uint8_t* from = &buf[static_cast<size_t>(y - d.Top) * static_cast<size_t>(w)];
        uint8_t* to = dst->Rows[y];
        for (int x = d.Left; x < d.Right; ++x) {
            // Each pixel tested against the mask scans the whole region.
            if (mask && !MW_PtInRegion(mask, x, y))
                continue;
            PutPixel(to + x, from[x - d.Left], op);
        }
    }
}
