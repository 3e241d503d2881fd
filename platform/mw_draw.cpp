// The graphics kit's primitives: pixels, lines, rectangles, scrolling, ovals,
// arcs and pie slices, polygons and the hit tests.
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "platform/mw.h"
#include "platform/mw_internal.h"

using namespace mwi;

namespace {

// Dash masks, one bit per pixel along the line, the top bit first.
constexpr uint16_t DASH_MASKS[MW_DASH_STYLES] = {
    0xFFFF, // 0 solid
    0xF0F0, // 1 dashes of 4
    0xFF00, // 2 dashes of 8
    0xFFF0, // 3 long dashes
    0xAAAA, // 4 dots
    0xCCCC, // 5 short dashes of 2
    0xFF18, // 6 dash and dot
    0xFCCC, // 7 dash and two dots
};

// Plots pixels one after another, skipping those the dash style leaves out.
struct PathPen {
    // Drawing state captured once, when the path starts.
    TMwPort* port;
    uint8_t colour;
    uint16_t mask;
    // Position along the path; it carries over between Dot calls, so dashes run on around corners
    // and from edge to edge.
    int step = 0;
    // DashStyle & 7 keeps the index within the eight masks.
    explicit PathPen(TMwPort* p) : port(p), colour(Colour(p->PenColor)), mask(DASH_MASKS[p->DashStyle & 7]) {}
    void Dot(int x, int y)
    {
        // Style 4 (0xAAAA) plots at steps 0, 2, 4, ... and skips the odd ones; the pattern repeats
        // every 16 steps.
        if (mask & (0x8000u >> (step & 15)))
            Plot(port, x, y, colour);
        ++step;
    }
};

// Bresenham from (x1, y1) to (x2, y2); the last point only when 'last'.
template <typename F>
void WalkLine(int x1, int y1, int x2, int y2, bool last, F&& f)
{
    // Bresenham with one error term over both axes; dy is negative so that err = dx + dy.
    int dx = std::abs(x2 - x1), sx = x1 < x2 ? 1 : -1;
    int dy = -std::abs(y2 - y1), sy = y1 < y2 ? 1 : -1;
    int err = dx + dy;
    for (;;) {
        bool end = x1 == x2 && y1 == y2;
        // With last false the end point is not plotted, so a following segment starting there does
        // not draw it twice.
        if (end && !last)
            return;
        f(x1, y1);
        if (end)
            return;
        int e2 = 2 * err;
        // Both tests may pass in one step, which makes a diagonal move.
        if (e2 >= dy) {
            err += dy;
            x1 += sx;
        }
        if (e2 <= dx) {
            err += dx;
            y1 += sy;
        }
    }
}

// Pixels of a shape collected once, so that XOR drawing touches each pixel
// exactly once however the shape was built up.
struct Mask {
    // Covers clip ∩ bounds; one byte per pixel, row by row.
    TMwRect area;
    std::vector<uint8_t> bits;
    Mask(const TMwRect& clip, const TMwRect& bounds) : area(Intersect(clip, bounds))
    {
        if (!Empty(area))
            bits.assign(static_cast<size_t>(area.Right - area.Left) * static_cast<size_t>(area.Bottom - area.Top), 0);
    }
    void Set(int x, int y)
    {
        // Points outside the area are ignored, so callers may set pixels beyond the clip.
        if (Inside(area, x, y))
            bits[static_cast<size_t>(y - area.Top) * static_cast<size_t>(area.Right - area.Left) +
                 static_cast<size_t>(x - area.Left)] = 1;
    }
    // Applies the raster operation once per marked pixel, so XOR never cancels itself on pixels
    // marked twice.
    void Draw(TMwPort* port, uint8_t colour) const
    {
        if (Empty(area))
            return;
        size_t i = 0;
        for (int y = area.Top; y < area.Bottom; ++y) {
            uint8_t* row = port->Bitmap->Rows[y];
            for (int x = area.Left; x < area.Right; ++x, ++i)
                if (bits[i])
                    PutPixel(row + x, colour, port->RasterOp);
        }
    }
};

// Draws every pixel of the bounds (within the clip) for which 'in' holds;
// with 'edgeOnly' only those with a 4-neighbour outside the shape. 'in' is
// asked once per pixel (and once for the ring around the area).
template <typename In>
void DrawShape(TMwPort* port, const TMwRect& bounds, bool edgeOnly, In&& in)
{
    TMwRect a = Intersect(port->ClipRect, bounds);
    if (Empty(a))
        return;
    // The grid is the clipped area plus a one-pixel ring. For frames the ring is tested too, so a
    // pixel on the clip edge is judged against its real neighbour beyond the clip and no false
    // edge appears along the clip line.
    int w = a.Right - a.Left + 2, h = a.Bottom - a.Top + 2;
    std::vector<uint8_t> grid(static_cast<size_t>(w) * static_cast<size_t>(h));
    for (int gy = 0; gy < h; ++gy) {
        int y = a.Top - 1 + gy;
        bool ring = gy == 0 || gy == h - 1;
        // Filling needs no neighbours; the ring stays 0 and is never read.
        if (ring && !edgeOnly)
            continue;
        for (int gx = 0; gx < w; ++gx) {
            if (!edgeOnly && (gx == 0 || gx == w - 1))
                continue;
            grid[static_cast<size_t>(gy) * static_cast<size_t>(w) + static_cast<size_t>(gx)] = in(a.Left - 1 + gx, y);
        }
    }
    uint8_t c = Colour(port->PenColor);
    for (int gy = 1; gy < h - 1; ++gy) {
        const uint8_t* g = &grid[static_cast<size_t>(gy) * static_cast<size_t>(w)];
        // The row pointer starts one column left of a, so grid column gx lines up with bitmap
        // column a.Left - 1 + gx.
        uint8_t* row = port->Bitmap->Rows[a.Top - 1 + gy] + (a.Left - 1);
        for (int gx = 1; gx < w - 1; ++gx) {
            if (!g[gx])
                continue;
            // g[gx - w] and g[gx + w] are the pixels above and below; a pixel with all four
            // neighbours inside is interior and skipped.
            if (edgeOnly && g[gx - 1] && g[gx + 1] && g[gx - w] && g[gx + w])
                continue;
            PutPixel(row + gx, c, port->RasterOp);
        }
    }
}

// The oval inscribed in a rectangle: for each row the columns whose pixel
// centres lie inside the ellipse.
struct Oval {
    TMwRect r;
    std::vector<int> left, right; // per row; left > right for an empty row
    explicit Oval(const TMwRect& rect) : r(rect)
    {
        if (Empty(r))
            return;
        // Semi-axes and centre in continuous coordinates, pixel x covering [x, x + 1).
        double a = (r.Right - r.Left) / 2.0, b = (r.Bottom - r.Top) / 2.0;
        double cx = (r.Left + r.Right) / 2.0, cy = (r.Top + r.Bottom) / 2.0;
        int h = r.Bottom - r.Top;
        left.resize(static_cast<size_t>(h));
        right.resize(static_cast<size_t>(h));
        for (int i = 0; i < h; ++i) {
            // Row centre's vertical distance from the centre, in semi-axes.
            double dy = (r.Top + i + 0.5 - cy) / b;
            double q = 1.0 - dy * dy;
            // Rows whose centre misses the ellipse get left > right, so In rejects every x.
            if (q < 0) {
                left[static_cast<size_t>(i)] = 1;
                right[static_cast<size_t>(i)] = 0;
                continue;
            }
            double hw = a * std::sqrt(q);
            // Columns whose centre x + 0.5 lies within cx ± hw. For rectangle (0, 0, 4, 4), row 0:
            // hw ≈ 1.32, xl = ceil(0.18) = 1, xr = floor(2.82) = 2.
            int xl = static_cast<int>(std::ceil(cx - hw - 0.5));
            int xr = static_cast<int>(std::floor(cx + hw - 0.5));
            // A row through the oval never comes out empty: keep the middle.
            if (xl > xr) {
                // E.g. rectangle 0..2 wide, hw 0.3: xl 1 > xr 0, so floor(0.5) = 0 and ceil(0.5) =
                // 1 average to column 0.
                xl = static_cast<int>(std::floor(cx - 0.5));
                xr = static_cast<int>(std::ceil(cx - 0.5));
                if (xl < r.Left)
                    xl = r.Left;
                if (xr >= r.Right)
                    xr = r.Right - 1;
                xl = xr = (xl + xr) / 2;
            }
            left[static_cast<size_t>(i)] = xl;
            right[static_cast<size_t>(i)] = xr;
        }
    }
    bool In(int x, int y) const
    {
        if (y < r.Top || y >= r.Bottom)
            return false;
        size_t i = static_cast<size_t>(y - r.Top);
        return x >= left[i] && x <= right[i];
    }
};

// An angular range in tenths of a degree, counter-clockwise from three
// o'clock; the start is inside, the end outside.
struct Sweep {
    double start, arc;
    double cx, cy;
    Sweep(const TMwRect& r, int s, int a)
    {
        // A negative arc becomes the same range counted forward: start 900, arc -450 becomes start
        // 450, arc 450.
        if (a < 0) {
            s += a;
            a = -a;
        }
        // Start brought into 0..3600; fmod keeps the sign, hence the correction.
        start = std::fmod(static_cast<double>(s), 3600.0);
        if (start < 0)
            start += 3600.0;
        arc = a;
        cx = (r.Left + r.Right) / 2.0;
        cy = (r.Top + r.Bottom) / 2.0;
    }
    bool In(int x, int y) const
    {
        if (arc >= 3600.0)
            return true;
        // cy - (y + 0.5) flips the y axis so angles grow counter-clockwise; 1800/π converts
        // radians to tenths of a degree, giving -1800..1800.
        double ang = std::atan2(cy - (y + 0.5), (x + 0.5) - cx) * (1800.0 / 3.14159265358979323846);
        // Counter-clockwise offset from start in 0..3600; + 7200 keeps the fmod argument positive.
        // Start 3500, pixel at 100: (100 - 3500 + 7200) mod 3600 = 200.
        double d = std::fmod(ang - start + 7200.0, 3600.0);
        return d < arc;
    }
};

// Even-odd test of a pixel centre against the polygons (vertices stand for
// pixel centres).
bool InsidePolygons(int count, const TMwPolyHeader* polys, const TMwPoint* v, int x, int y)
{
    // Casts a ray to the right of the pixel; every edge it crosses, in any polygon, flips one
    // shared parity, so overlaps cut holes.
    bool in = false;
    for (int k = 0; k < count; ++k) {
        int first = polys[k].First, last = polys[k].Last;
        for (int i = first; i <= last; ++i) {
            const TMwPoint& a = v[i];
            const TMwPoint& b = v[i == last ? first : i + 1];
            // The half-open test counts a shared vertex once and skips horizontal edges, so b.Y -
            // a.Y below is never 0.
            if ((a.Y > y) != (b.Y > y)) {
                double xi = a.X + static_cast<double>(y - a.Y) * (b.X - a.X) / static_cast<double>(b.Y - a.Y);
                if (x < xi)
                    in = !in;
            }
        }
    }
    return in;
}

TMwRect PolyBounds(int count, const TMwPolyHeader* polys, const TMwPoint* v)
{
    // Starts inverted; the + 1 makes the half-open bounds include each vertex pixel.
    int l = 32767, t = 32767, r = -32768, b = -32768;
    for (int k = 0; k < count; ++k)
        for (int i = polys[k].First; i <= polys[k].Last; ++i) {
            l = std::min<int>(l, v[i].X);
            t = std::min<int>(t, v[i].Y);
            r = std::max<int>(r, v[i].X + 1);
            b = std::max<int>(b, v[i].Y + 1);
        }
    // Without vertices the minimums stay above the maximums, giving an empty rectangle.
    return l > r ? TMwRect{0, 0, 0, 0} : MakeRect(l, t, r, b);
}

// Needs at least one polygon, both arrays, and each First..Last a non-empty range starting at 0 or
// more.
bool PolysValid(int count, const TMwPolyHeader* polys, const TMwPoint* v)
{
    if (count <= 0 || !polys || !v)
        return false;
    for (int k = 0; k < count; ++k)
        if (polys[k].First < 0 || polys[k].Last < polys[k].First)
            return false;
    return true;
}

} // namespace

// ---- pixels and lines ------------------------------------------------------------------

void MW_SetPixel(int x, int y)
{
    TMwPort* p = Port();
    Plot(p, x, y, Colour(p->PenColor));
}

int MW_GetPixel(int x, int y)
{
    const TMwBitmap* bm = Port()->Bitmap;
    // Tested against the bitmap, not the clip rectangle.
    if (x < 0 || y < 0 || x >= bm->Width || y >= bm->Height)
        return -1;
    return bm->Rows[y][x];
}

void MW_Line(int x1, int y1, int x2, int y2)
{
    PathPen pen(Port());
    WalkLine(x1, y1, x2, y2, true, [&](int x, int y) { pen.Dot(x, y); });
    // The pen ends at the end point even if the dash left it unplotted.
    MW_MoveTo(x2, y2);
}

void MW_LineTo(int x, int y)
{
    // PenPos is read before MW_Line moves the pen.
    const TMwPoint p = Port()->PenPos;
    MW_Line(p.X, p.Y, x, y);
}

// ---- rectangles -----------------------------------------------------------------------

void MW_PaintRect(const TMwRect* r)
{
    if (!r)
        return;
    TMwPort* p = Port();
    // Clipped first; Span takes an inclusive right end, hence a.Right - 1.
    TMwRect a = Intersect(*r, p->ClipRect);
    uint8_t c = Colour(p->PenColor);
    for (int y = a.Top; y < a.Bottom; ++y)
        Span(p, a.Left, a.Right - 1, y, c, p->RasterOp);
}

void MW_PaintRect(int left, int top, int right, int bottom)
{
    TMwRect r = MakeRect(left, top, right, bottom);
    MW_PaintRect(&r);
}

void MW_EraseRect(const TMwRect* r)
{
    if (!r)
        return;
    TMwPort* p = Port();
    TMwRect a = Intersect(*r, p->ClipRect);
    uint8_t c = Colour(p->BackColor);
    for (int y = a.Top; y < a.Bottom; ++y)
        Span(p, a.Left, a.Right - 1, y, c, MW_OP_REPLACE);
}

void MW_EraseRect(int left, int top, int right, int bottom)
{
    TMwRect r = MakeRect(left, top, right, bottom);
    MW_EraseRect(&r);
}

void MW_FrameRect(const TMwRect* r)
{
    if (!r || Empty(*r))
        return;
    PathPen pen(Port());
    // Inclusive corner coordinates.
    int l = r->Left, t = r->Top, rr = r->Right - 1, b = r->Bottom - 1;
    // Clockwise from the top-left corner, every pixel once (XOR frames stay
    // whole).
    for (int x = l; x <= rr; ++x)
        pen.Dot(x, t);
    for (int y = t + 1; y <= b; ++y)
        pen.Dot(rr, y);
    // The guards keep thin rectangles from reusing pixels: a one-row rectangle draws only its top
    // run, and a 1 x 1 rectangle one dot.
    if (b > t)
        for (int x = rr - 1; x >= l; --x)
            pen.Dot(x, b);
    if (rr > l)
        for (int y = b - 1; y > t; --y)
            pen.Dot(l, y);
}

void MW_FrameRect(int left, int top, int right, int bottom)
{
    TMwRect r = MakeRect(left, top, right, bottom);
    MW_FrameRect(&r);
}

void MW_ScrollRect(const TMwRect* r, int dx, int dy)
{
    if (!r)
        return;
    TMwPort* p = Port();
    TMwRect a = Intersect(*r, p->ClipRect);
    if (Empty(a))
        return;
    // Snapshot first, so overlapping source and destination read the old pixels.
    int w = a.Right - a.Left, h = a.Bottom - a.Top;
    std::vector<uint8_t> old(static_cast<size_t>(w) * static_cast<size_t>(h));
    for (int y = 0; y < h; ++y)
        std::memcpy(&old[static_cast<size_t>(y) * static_cast<size_t>(w)], p->Bitmap->Rows[a.Top + y] + a.Left,
                    static_cast<size_t>(w));
    uint8_t back = Colour(p->BackColor);
    // Columns of a row that receive moved pixels: x in [x1, x2).
    int x1 = std::max(0, dx), x2 = std::min(w, w + dx);
    for (int y = 0; y < h; ++y) {
        uint8_t* row = p->Bitmap->Rows[a.Top + y] + a.Left;
        // Source row; rows with no source inside the area are blanked.
        int sy = y - dy;
        if (sy < 0 || sy >= h || x1 >= x2) {
            std::memset(row, back, static_cast<size_t>(w));
            continue;
        }
        std::memset(row, back, static_cast<size_t>(x1));
        std::memcpy(row + x1, &old[static_cast<size_t>(sy) * static_cast<size_t>(w) + static_cast<size_t>(x1 - dx)],
                    static_cast<size_t>(x2 - x1));
        std::memset(row + x2, back, static_cast<size_t>(w - x2));
    }
}

void MW_ScrollRect(int left, int top, int right, int bottom, int dx, int dy)
{
    TMwRect r = MakeRect(left, top, right, bottom);
    MW_ScrollRect(&r, dx, dy);
}

// ---- ovals, arcs and pies ---------------------------------------------------------------

void MW_PaintOval(const TMwRect* r)
{
    if (!r || Empty(*r))
        return;
    Oval o(*r);
    DrawShape(Port(), *r, false, [&](int x, int y) { return o.In(x, y); });
}

void MW_PaintOval(int left, int top, int right, int bottom)
{
    TMwRect r = MakeRect(left, top, right, bottom);
    MW_PaintOval(&r);
}

void MW_FrameOval(const TMwRect* r)
{
    if (!r || Empty(*r))
        return;
    Oval o(*r);
    DrawShape(Port(), *r, true, [&](int x, int y) { return o.In(x, y); });
}

void MW_FrameOval(int left, int top, int right, int bottom)
{
    TMwRect r = MakeRect(left, top, right, bottom);
    MW_FrameOval(&r);
}

void MW_FrameArc(const TMwRect* r, int start, int arc)
{
    if (!r || Empty(*r) || arc == 0)
        return;
    Oval o(*r);
    Sweep s(*r, start, arc);
    // The oval's outline, kept where the sweep passes.
    TMwPort* p = Port();
    TMwRect a = Intersect(p->ClipRect, *r);
    uint8_t c = Colour(p->PenColor);
    for (int y = a.Top; y < a.Bottom; ++y)
        for (int x = a.Left; x < a.Right; ++x) {
            // Same edge rule as DrawShape, but the neighbours are asked of the oval directly, so
            // the clip never creates edges.
            if (!o.In(x, y) || (o.In(x - 1, y) && o.In(x + 1, y) && o.In(x, y - 1) && o.In(x, y + 1)))
                continue;
            if (s.In(x, y))
                PutPixel(p->Bitmap->Rows[y] + x, c, p->RasterOp);
        }
}

void MW_PaintPie(const TMwRect* r, int start, int arc)
{
    if (!r || Empty(*r) || arc == 0)
        return;
    Oval o(*r);
    Sweep s(*r, start, arc);
    // The pie is the oval cut by the sweep; its frame version marks pixels next to the cut, which
    // draws the two radii.
    DrawShape(Port(), *r, false, [&](int x, int y) { return o.In(x, y) && s.In(x, y); });
}

void MW_FramePie(const TMwRect* r, int start, int arc)
{
    if (!r || Empty(*r) || arc == 0)
        return;
    Oval o(*r);
    Sweep s(*r, start, arc);
    DrawShape(Port(), *r, true, [&](int x, int y) { return o.In(x, y) && s.In(x, y); });
}

// ---- polygons -----------------------------------------------------------------------------

void MW_PaintPolygons(int count, const TMwPolyHeader* polys, const TMwPoint* vertices)
{
    if (!PolysValid(count, polys, vertices))
        return;
    TMwPort* p = Port();
    TMwRect bounds = PolyBounds(count, polys, vertices);
    // Fill and outline go into one mask, so each pixel is drawn once even with XOR.
    Mask m(p->ClipRect, bounds);
    if (Empty(m.area))
        return;
    // Rows cross the edges at pixel centres: collect the crossings per row.
    std::vector<double> xs;
    for (int y = m.area.Top; y < m.area.Bottom; ++y) {
        xs.clear();
        for (int k = 0; k < count; ++k) {
            int first = polys[k].First, last = polys[k].Last;
            for (int i = first; i <= last; ++i) {
                const TMwPoint& a = vertices[i];
                const TMwPoint& b = vertices[i == last ? first : i + 1];
                if ((a.Y > y) != (b.Y > y))
                    xs.push_back(a.X + static_cast<double>(y - a.Y) * (b.X - a.X) / static_cast<double>(b.Y - a.Y));
            }
        }
        std::sort(xs.begin(), xs.end());
        for (size_t i = 0; i + 1 < xs.size(); i += 2) {
            // Crossings are paired after sorting; pixels with xs[i] <= x < xs[i + 1] are filled.
            // Crossings 2.0 and 5.5 fill 2..5.
            int x1 = static_cast<int>(std::ceil(xs[i]));
            int x2 = static_cast<int>(std::ceil(xs[i + 1])) - 1;
            for (int x = x1; x <= x2; ++x)
                m.Set(x, y);
        }
    }
    for (int k = 0; k < count; ++k) {
        int first = polys[k].First, last = polys[k].Last;
        for (int i = first; i <= last; ++i) {
            const TMwPoint& a = vertices[i];
            const TMwPoint& b = vertices[i == last ? first : i + 1];
            // Whole edges with both ends; pixels the fill already marked are just marked again.
            WalkLine(a.X, a.Y, b.X, b.Y, true, [&](int x, int y) { m.Set(x, y); });
        }
    }
    m.Draw(p, Colour(p->PenColor));
}

void MW_FramePolygons(int count, const TMwPolyHeader* polys, const TMwPoint* vertices)
{
    if (!PolysValid(count, polys, vertices))
        return;
    PathPen pen(Port());
    for (int k = 0; k < count; ++k) {
        int first = polys[k].First, last = polys[k].Last;
        // A one-vertex polygon is a single dot.
        if (first == last) {
            pen.Dot(vertices[first].X, vertices[first].Y);
            continue;
        }
        // Each edge without its end point: the next edge starts there, so a
        // closed outline touches every vertex once.
        for (int i = first; i <= last; ++i) {
            const TMwPoint& a = vertices[i];
            const TMwPoint& b = vertices[i == last ? first : i + 1];
            WalkLine(a.X, a.Y, b.X, b.Y, false, [&](int x, int y) { pen.Dot(x, y); });
        }
    }
}

// ---- hit tests -----------------------------------------------------------------------------

int MW_HitRect(const TMwRect* a, const TMwRect* b)
{
    if (!a || !b)
        return 0;
    return Empty(Intersect(*a, *b)) ? 0 : 1;
}

int MW_HitPolyline(int count, const TMwPolyHeader* polys, const TMwPoint* vertices, const TMwRect* box)
{
    if (!box || Empty(*box) || !PolysValid(count, polys, vertices))
        return 0;
    for (int k = 0; k < count; ++k) {
        int first = polys[k].First, last = polys[k].Last;
        for (int i = first; i <= last; ++i) {
            const TMwPoint& a = vertices[i];
            const TMwPoint& b = vertices[i == last ? first : i + 1];
            bool hit = false;
            // Once a point hits, the rest of the walk only skips the test.
            WalkLine(a.X, a.Y, b.X, b.Y, true, [&](int x, int y) { hit = hit || Inside(*box, x, y); });
            if (hit)
                return 1;
        }
    }
    // Box centre as a pixel: Left 10, Right 20 gives (10 + 20 - 1) / 2 = 14.
    int cx = (box->Left + box->Right - 1) / 2, cy = (box->Top + box->Bottom - 1) / 2;
    // Covers a box wholly inside a polygon that touches none of its edges.
    return InsidePolygons(count, polys, vertices, cx, cy) ? 1 : 0;
}
