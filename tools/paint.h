// Painting pictures for the data set: an RGB canvas with simple shapes, soft
// glows and bitmap-font text, brought into the master palette by a nearest-
// colour table (no dithering, so that flat areas stay runs that the FLC
// writer's byte-run packing takes well). Shared by the generators that draw.
#pragma once
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "tools/assetio.h"
#include "tools/fontfile.h"

namespace paint {

using assetio::Bytes;

struct RGB {
    double r = 0, g = 0, b = 0;
};
// Linear blend with t clamped to 0..1, so t at or below 0 gives a and t at or above 1 gives b;
// e.g. Mix({0,0,0},{200,100,0},0.25) gives {50,25,0}.
inline RGB Mix(RGB a, RGB b, double t)
{
    t = std::clamp(t, 0.0, 1.0);
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t};
}

// BuildCube reads gPal, so the palette must be loaded first; Quantize reads gCube, so BuildCube
// must run before any picture is quantized.
inline assetio::Palette gPal;
inline std::vector<uint8_t> gCube; // nearest entry on a 32-level cube
constexpr int CUBE = 32;

// For each of the 32x32x32 cells, the level is expanded to 0..255 by integer division (level 16
// gives 16*255/31 = 131, level 31 gives 255), and the palette entry with the smallest weighted
// squared distance is stored. Green weighs 4, red 3 and blue 2. Because the test is a strict
// less-than, ties keep the lowest index. The two skipped entries can never be chosen, so drawn
// pictures never use them.
inline void BuildCube()
{
    gCube.assign(CUBE * CUBE * CUBE, 0);
    for (int r = 0; r < CUBE; ++r)
        for (int g = 0; g < CUBE; ++g)
            for (int b = 0; b < CUBE; ++b) {
                long R = r * 255 / (CUBE - 1), G = g * 255 / (CUBE - 1), B = b * 255 / (CUBE - 1);
                long best = 1L << 40;
                int bi = 0;
                for (int i = 0; i < 256; ++i) {
                    if (i == 253 || i == 254) continue; // the map's hover and selection colours
                    long dr = R - gPal[3 * i], dg = G - gPal[3 * i + 1], db = B - gPal[3 * i + 2];
                    long d = 3 * dr * dr + 4 * dg * dg + 2 * db * db;
                    if (d < best) best = d, bi = i;
                }
                gCube[(r * CUBE + g) * CUBE + b] = uint8_t(bi);
            }
}

// Pixels are row-major, w times h, and start black because RGB members default to zero. Blend
// ignores points off the canvas, so shapes may run past the edges without any checks by the
// callers.
struct Canvas {
    int w, h;
    std::vector<RGB> px;
    Canvas(int W, int H) : w(W), h(H), px(size_t(W) * H) {}
    void Blend(int x, int y, RGB c, double a = 1.0)
    {
        if (x < 0 || y < 0 || x >= w || y >= h) return;
        RGB& p = px[size_t(y) * w + x];
        // An alpha of 1 or more replaces the pixel outright; smaller values mix toward c, and an
        // alpha of 0 or below leaves it unchanged through the clamp in Mix.
        p = a >= 1.0 ? c : Mix(p, c, a);
    }
};

// Each channel is rounded to the nearest of the 32 cube levels; e.g. 128 gives 128*31/255 = 15.56,
// plus 0.5 truncates to 16. Out-of-range channel values are clamped to the cube's edge, and the
// output bytes keep the canvas's row-major order.
inline Bytes Quantize(const Canvas& cv)
{
    Bytes out(size_t(cv.w) * cv.h);
    auto q = [](double v) { return std::clamp(int(v * (CUBE - 1) / 255.0 + 0.5), 0, CUBE - 1); };
    for (size_t i = 0; i < out.size(); ++i) {
        const RGB& c = cv.px[i];
        out[i] = gCube[(q(c.r) * CUBE + q(c.g)) * CUBE + q(c.b)];
    }
    return out;
}

// Coordinates are truncated, so the filled columns run from int(x) to int(x+w)-1; e.g. x=10.7 with
// w=3 fills columns 10, 11 and 12.
inline void Rect(Canvas& cv, double x, double y, double w, double h, RGB c, double a = 1.0)
{
    for (int j = std::max(0, int(y)); j < std::min(cv.h, int(y + h)); ++j)
        for (int i = std::max(0, int(x)); i < std::min(cv.w, int(x + w)); ++i) cv.Blend(i, j, c, a);
}
// Row y takes the mix at y/(h-1), so the first row is exactly top and the last row exactly bottom.
inline void VGrad(Canvas& cv, RGB top, RGB bottom)
{
    for (int y = 0; y < cv.h; ++y) Rect(cv, 0, y, cv.w, 1, Mix(top, bottom, double(y) / (cv.h - 1)));
}
// A pixel is filled when its centre lies within r; the scan box reaches one pixel beyond the
// radius so that edge pixels are not missed.
inline void Disc(Canvas& cv, double cx, double cy, double r, RGB c, double a = 1.0)
{
    for (int y = int(cy - r - 1); y <= int(cy + r + 1); ++y)
        for (int x = int(cx - r - 1); x <= int(cx + r + 1); ++x)
            if (std::hypot(x + 0.5 - cx, y + 0.5 - cy) <= r) cv.Blend(x, y, c, a);
}
// Opacity falls off as the square of the remaining distance, so at half the radius it is a/4, and
// at the rim it reaches 0.
inline void Glow(Canvas& cv, double cx, double cy, double r, RGB c, double a)
{
    for (int y = int(cy - r); y <= int(cy + r); ++y)
        for (int x = int(cx - r); x <= int(cx + r); ++x) {
            double d = std::hypot(x + 0.5 - cx, y + 0.5 - cy) / r;
            if (d < 1) cv.Blend(x, y, c, a * (1 - d) * (1 - d));
        }
}
struct Pt {
    double x, y;
};
// Even-odd scanline fill sampled at each row's pixel centre. The half-open crossing test counts a
// vertex shared by two edges once and skips horizontal edges, which also keeps the division
// nonzero. Sorted crossings are filled in pairs over the pixels whose centres lie between them;
// e.g. crossings at 10.2 and 14.8 fill x = ceil(9.7) = 10 through floor(14.3) = 14.
inline void Poly(Canvas& cv, const std::vector<Pt>& p, RGB c, double a = 1.0)
{
    double y0 = 1e9, y1 = -1e9;
    for (auto& q : p) y0 = std::min(y0, q.y), y1 = std::max(y1, q.y);
    for (int y = std::max(0, int(y0)); y <= std::min(cv.h - 1, int(y1) + 1); ++y) {
        double sy = y + 0.5;
        std::vector<double> xs;
        for (size_t i = 0; i < p.size(); ++i) {
            Pt A = p[i], B = p[(i + 1) % p.size()];
            if ((A.y <= sy && B.y > sy) || (B.y <= sy && A.y > sy)) xs.push_back(A.x + (sy - A.y) * (B.x - A.x) / (B.y - A.y));
        }
        std::sort(xs.begin(), xs.end());
        for (size_t k = 0; k + 1 < xs.size(); k += 2)
            for (int x = int(std::ceil(xs[k] - 0.5)); x <= int(std::floor(xs[k + 1] - 0.5)); ++x) cv.Blend(x, y, c, a);
    }
}
// Draws a rectangle of thickness t around the segment, offsetting each end by half of t along the
// unit normal; e.g. a horizontal line with t=2 gets a normal of (0,1) and covers from y0-1 to
// y0+1. Segments shorter than 1e-6 draw nothing.
inline void Line(Canvas& cv, double x0, double y0, double x1, double y1, RGB c, double t = 1, double a = 1.0)
{
    double dx = x1 - x0, dy = y1 - y0, len = std::hypot(dx, dy);
    if (len < 1e-6) return;
    double nx = -dy / len * t / 2, ny = dx / len * t / 2;
    Poly(cv, {{x0 + nx, y0 + ny}, {x1 + nx, y1 + ny}, {x1 - nx, y1 - ny}, {x0 - nx, y0 - ny}}, c, a);
}
// Deterministic integer mixing, so a given seed always yields the same value on every frame,
// thread and run.
inline uint32_t Hash(uint32_t x)
{
    x ^= x >> 16;
    x *= 0x7feb352d;
    x ^= x >> 15;
    x *= 0x846ca68b;
    x ^= x >> 16;
    return x;
}
// The low 24 bits of the hash are scaled into [0,1).
inline double Rand01(uint32_t seed) { return (Hash(seed) & 0xFFFFFF) / double(0x1000000); }

inline fontfile::BdfFont gFont;
// Glyphs missing from the font add no width, and Text skips them too, so the centring matches what
// is drawn.
inline int TextWidth(const std::string& s, int scale)
{
    int w = 0;
    for (unsigned char ch : s) {
        auto it = gFont.glyphs.find(ch);
        if (it != gFont.glyphs.end()) w += it->second.advance * scale;
    }
    return w;
}
// Centred text with its top at y.
inline void Text(Canvas& cv, int cx, int y, const std::string& s, RGB c, int scale = 1, double a = 1.0)
{
    int x = cx - TextWidth(s, scale) / 2;
    int base = y + gFont.ascent * scale;
    for (unsigned char ch : s) {
        auto it = gFont.glyphs.find(ch);
        if (it == gFont.glyphs.end()) continue;
        const auto& g = it->second;
        // The glyph's top row is the baseline minus the top of its bounding box (its y offset plus
        // its height), scaled; bitmap row bits are read from the most significant bit, with column
        // k tested against 0x80000000 shifted right by k.
        int top = base - (g.bby + g.bbh) * scale;
        for (int r = 0; r < int(g.rows.size()); ++r)
            for (int k = 0; k < g.bbw; ++k)
                if (g.rows[r] & (0x80000000u >> k))
                    Rect(cv, x + (g.bbx + k) * scale, top + r * scale, scale, scale, c, a);
        // Advances are applied only for glyphs that were found, as in TextWidth.
        x += g.advance * scale;
    }
}

} // namespace paint
