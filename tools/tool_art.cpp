// art: draws the pictures and animations of the opening, the hub of sector
// doors, the system sector, the presidency scenes and the button archive, all
// in the master palette, and writes them where the game reads them.
//   art DATA_DIR OUT_DIR [--only NAME]... [--png PREVIEW_DIR]
// DATA_DIR is the source data folder (palette, fonts, screens/); OUT_DIR gets
// the game directory's layout (intro/, outro/, vexflics/, vexsound/ and the
// files of the current directory). --only limits the run to the named outputs
// (file names as written, e.g. vvimages.rle, map_ei2.flc); --png writes a
// preview of every picture and of some frames of each animation.
#include <algorithm>
#include <array>
#include <atomic>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "tools/assetio.h"
#include "tools/genrun.h"
#include "tools/flcfile.h"
#include "tools/fontfile.h"
#include "tools/parallel.h"

namespace fs = std::filesystem;
using assetio::Bytes;
using assetio::Palette;

namespace {

// ---------------------------------------------------------------------------
// Colours and the canvas

struct RGB {
    int r = 0, g = 0, b = 0;
};

RGB Mix(RGB a, RGB b, double t) {
    t = std::clamp(t, 0.0, 1.0);
    return {int(a.r + (b.r - a.r) * t + 0.5), int(a.g + (b.g - a.g) * t + 0.5), int(a.b + (b.b - a.b) * t + 0.5)};
}
RGB Scale(RGB a, double k) {
    return {std::clamp(int(a.r * k), 0, 255), std::clamp(int(a.g * k), 0, 255), std::clamp(int(a.b * k), 0, 255)};
}

Palette gPal;
// Nearest palette entry of every colour on a 64-level cube. 253 and 254 are
// the map's hover and selection colours and stay out of pictures.
std::vector<uint8_t> gCube;
constexpr int CUBE = 64;

void BuildCube() {
    gCube.assign(CUBE * CUBE * CUBE, 0);
    for (int r = 0; r < CUBE; ++r)
        for (int g = 0; g < CUBE; ++g)
            for (int b = 0; b < CUBE; ++b) {
                int R = r * 255 / (CUBE - 1), G = g * 255 / (CUBE - 1), B = b * 255 / (CUBE - 1);
                int best = 0;
                long bestD = 1L << 40;
                for (int i = 0; i < 256; ++i) {
                    if (i == 253 || i == 254) continue;
                    long dr = R - gPal[3 * i], dg = G - gPal[3 * i + 1], db = B - gPal[3 * i + 2];
                    // Weighted for the eye: green counts most.
                    long d = 3 * dr * dr + 4 * dg * dg + 2 * db * db;
                    if (d < bestD) bestD = d, best = i;
                }
                gCube[(r * CUBE + g) * CUBE + b] = uint8_t(best);
            }
}

uint8_t Nearest(RGB c) {
    auto q = [](int v) { return std::clamp((v * (CUBE - 1) + 127) / 255, 0, CUBE - 1); };
    return gCube[(q(c.r) * CUBE + q(c.g)) * CUBE + q(c.b)];
}

struct Canvas {
    int w = 0, h = 0;
    std::vector<RGB> px;
    std::vector<uint8_t> alpha; // 0 transparent (button images only)
    Canvas() = default;
    Canvas(int W, int H, RGB c = {}) : w(W), h(H), px(size_t(W) * H, c), alpha(size_t(W) * H, 255) {}
    RGB& at(int x, int y) { return px[size_t(y) * w + x]; }
    bool In(int x, int y) const { return x >= 0 && y >= 0 && x < w && y < h; }
    void Put(int x, int y, RGB c) {
        if (In(x, y)) px[size_t(y) * w + x] = c, alpha[size_t(y) * w + x] = 255;
    }
    void Blend(int x, int y, RGB c, double a) {
        if (In(x, y)) px[size_t(y) * w + x] = Mix(px[size_t(y) * w + x], c, a);
    }
};

void FillRect(Canvas& cv, int x, int y, int w, int h, RGB c) {
    for (int j = std::max(0, y); j < std::min(cv.h, y + h); ++j)
        for (int i = std::max(0, x); i < std::min(cv.w, x + w); ++i) cv.Put(i, j, c);
}
void BlendRect(Canvas& cv, int x, int y, int w, int h, RGB c, double a) {
    for (int j = std::max(0, y); j < std::min(cv.h, y + h); ++j)
        for (int i = std::max(0, x); i < std::min(cv.w, x + w); ++i) cv.Blend(i, j, c, a);
}
void Frame(Canvas& cv, int x, int y, int w, int h, RGB c, int t = 1) {
    FillRect(cv, x, y, w, t, c);
    FillRect(cv, x, y + h - t, w, t, c);
    FillRect(cv, x, y, t, h, c);
    FillRect(cv, x + w - t, y, t, h, c);
}
void VGrad(Canvas& cv, int x, int y, int w, int h, RGB top, RGB bottom) {
    // The palette holds few dark shades: a dim gradient would break into a
    // hard edge between two of them, so it is drawn in its brighter end.
    auto dim = [](RGB c) { return std::max({c.r, c.g, c.b}) < 60; };
    if (dim(top) && dim(bottom)) {
        FillRect(cv, x, y, w, h, top.r + top.g + top.b > bottom.r + bottom.g + bottom.b ? top : bottom);
        return;
    }
    for (int j = 0; j < h; ++j) FillRect(cv, x, y + j, w, 1, Mix(top, bottom, h > 1 ? double(j) / (h - 1) : 0));
}
// Raised (in = false) or sunken bevel of thickness t.
void Bevel(Canvas& cv, int x, int y, int w, int h, RGB light, RGB face, RGB shadow, int t = 2, bool in = false) {
    FillRect(cv, x, y, w, h, face);
    RGB a = in ? shadow : light, b = in ? light : shadow;
    for (int k = 0; k < t; ++k) {
        FillRect(cv, x + k, y + k, w - 2 * k, 1, a);
        FillRect(cv, x + k, y + k, 1, h - 2 * k, a);
        FillRect(cv, x + k, y + h - 1 - k, w - 2 * k, 1, b);
        FillRect(cv, x + w - 1 - k, y + k, 1, h - 2 * k, b);
    }
}

struct Pt {
    double x, y;
};

// Even-odd scanline fill, sampled at pixel centres.
void Poly(Canvas& cv, const std::vector<Pt>& p, RGB c, double a = 1.0) {
    if (p.size() < 3) return;
    double y0 = 1e9, y1 = -1e9;
    for (auto& q : p) y0 = std::min(y0, q.y), y1 = std::max(y1, q.y);
    for (int y = std::max(0, int(std::floor(y0))); y <= std::min(cv.h - 1, int(std::ceil(y1))); ++y) {
        double sy = y + 0.5;
        std::vector<double> xs;
        for (size_t i = 0; i < p.size(); ++i) {
            Pt A = p[i], B = p[(i + 1) % p.size()];
            if ((A.y <= sy && B.y > sy) || (B.y <= sy && A.y > sy)) xs.push_back(A.x + (sy - A.y) * (B.x - A.x) / (B.y - A.y));
        }
        std::sort(xs.begin(), xs.end());
        for (size_t k = 0; k + 1 < xs.size(); k += 2)
            for (int x = std::max(0, int(std::ceil(xs[k] - 0.5))); x <= std::min(cv.w - 1, int(std::floor(xs[k + 1] - 0.5)));
                 ++x) {
                if (a >= 1.0)
                    cv.Put(x, y, c);
                else
                    cv.Blend(x, y, c, a);
            }
    }
}

void Disc(Canvas& cv, double cx, double cy, double r, RGB c, double a = 1.0) {
    for (int y = int(cy - r - 1); y <= int(cy + r + 1); ++y)
        for (int x = int(cx - r - 1); x <= int(cx + r + 1); ++x) {
            double d = std::hypot(x + 0.5 - cx, y + 0.5 - cy);
            if (d <= r) {
                if (a >= 1.0)
                    cv.Put(x, y, c);
                else
                    cv.Blend(x, y, c, a);
            }
        }
}
void Ring(Canvas& cv, double cx, double cy, double r, double t, RGB c, double a = 1.0) {
    for (int y = int(cy - r - 1); y <= int(cy + r + 1); ++y)
        for (int x = int(cx - r - 1); x <= int(cx + r + 1); ++x) {
            double d = std::hypot(x + 0.5 - cx, y + 0.5 - cy);
            if (d <= r && d >= r - t) cv.Blend(x, y, c, a);
        }
}
// Soft round light: alpha falls off to the edge.
void Glow(Canvas& cv, double cx, double cy, double r, RGB c, double a) {
    for (int y = int(cy - r); y <= int(cy + r); ++y)
        for (int x = int(cx - r); x <= int(cx + r); ++x) {
            double d = std::hypot(x + 0.5 - cx, y + 0.5 - cy) / r;
            if (d < 1) cv.Blend(x, y, c, a * (1 - d) * (1 - d));
        }
}
void Line(Canvas& cv, double x0, double y0, double x1, double y1, RGB c, double t = 1, double a = 1.0) {
    double dx = x1 - x0, dy = y1 - y0, len = std::hypot(dx, dy);
    if (len < 1e-6) return;
    double nx = -dy / len * t / 2, ny = dx / len * t / 2;
    Poly(cv, {{x0 + nx, y0 + ny}, {x1 + nx, y1 + ny}, {x1 - nx, y1 - ny}, {x0 - nx, y0 - ny}}, c, a);
}

uint32_t Hash(uint32_t x) {
    x ^= x >> 16;
    x *= 0x7feb352d;
    x ^= x >> 15;
    x *= 0x846ca68b;
    x ^= x >> 16;
    return x;
}
double Rand01(uint32_t seed) { return (Hash(seed) & 0xFFFFFF) / double(0x1000000); }

void Stars(Canvas& cv, uint32_t seed, int n, int y0 = 0, int y1 = -1) {
    if (y1 < 0) y1 = cv.h;
    for (int i = 0; i < n; ++i) {
        int x = int(Rand01(seed + 3 * i) * cv.w), y = y0 + int(Rand01(seed + 3 * i + 1) * (y1 - y0));
        double b = 0.3 + 0.7 * Rand01(seed + 3 * i + 2);
        cv.Put(x, y, Scale({220, 230, 255}, b));
    }
}

// ---------------------------------------------------------------------------
// Text from the BDF sources of the game's fonts

struct Font {
    fontfile::BdfFont bdf;
    int height = 0;
};
Font gSmall, gLarge; // 6x10 and 10x20

bool LoadFont(const std::string& path, Font& f) {
    Bytes raw;
    if (!assetio::ReadWholeFile(path, raw)) return false;
    if (!fontfile::ParseBdf(std::string(raw.begin(), raw.end()), f.bdf)) return false;
    f.height = f.bdf.ascent + f.bdf.descent;
    return true;
}

int TextWidth(const Font& f, const std::string& s, int scale = 1) {
    int w = 0;
    for (unsigned char ch : s) {
        auto it = f.bdf.glyphs.find(ch);
        w += (it == f.bdf.glyphs.end() ? f.bdf.glyphs.begin()->second.advance : it->second.advance) * scale;
    }
    return w;
}

enum Align { LEFT, CENTRE, RIGHT };

// Draws s with its top at y; every font pixel becomes a scale x scale block.
// shadow > 0 puts a dark copy that many pixels down and right first.
void Text(Canvas& cv, const Font& f, int x, int y, const std::string& s, RGB c, int scale = 1, Align al = LEFT,
          int shadow = 0, double a = 1.0) {
    if (al == CENTRE) x -= TextWidth(f, s, scale) / 2;
    if (al == RIGHT) x -= TextWidth(f, s, scale);
    if (shadow) Text(cv, f, x + shadow, y + shadow, s, {0, 0, 0}, scale, LEFT, 0, a);
    int base = y + f.bdf.ascent * scale;
    for (unsigned char ch : s) {
        auto it = f.bdf.glyphs.find(ch);
        if (it == f.bdf.glyphs.end()) it = f.bdf.glyphs.find('?');
        const auto& g = it->second;
        int top = base - (g.bby + g.bbh) * scale;
        for (int r = 0; r < int(g.rows.size()); ++r)
            for (int k = 0; k < g.bbw; ++k)
                if (g.rows[r] & (0x80000000u >> k))
                    for (int dy = 0; dy < scale; ++dy)
                        for (int dx = 0; dx < scale; ++dx) {
                            int px = x + (g.bbx + k) * scale + dx, py = top + r * scale + dy;
                            if (a >= 1.0)
                                cv.Put(px, py, c);
                            else
                                cv.Blend(px, py, c, a);
                        }
        x += g.advance * scale;
    }
}

// ---------------------------------------------------------------------------
// Output

using genrun::gOpt;
using genrun::Save;
using genrun::Wanted;
using genrun::Fail;
fs::path gPng; // --png: previews and contact sheets

// Ordered 4x4 dither over the palette; flat art skips it (smaller deltas).
Bytes Quantize(const Canvas& cv, bool dither) {
    static const int bayer[4][4] = {{0, 8, 2, 10}, {12, 4, 14, 6}, {3, 11, 1, 9}, {15, 7, 13, 5}};
    Bytes out(size_t(cv.w) * cv.h);
    for (int y = 0; y < cv.h; ++y)
        for (int x = 0; x < cv.w; ++x) {
            RGB c = cv.px[size_t(y) * cv.w + x];
            if (dither) {
                int d = (bayer[y & 3][x & 3] - 8) * 3;
                c = {c.r + d, c.g + d, c.b + d};
            }
            out[size_t(y) * cv.w + x] = Nearest(c);
        }
    return out;
}

struct Shot {
    std::string name;
    int w, h;
    Bytes px;
};
std::vector<Shot> gShots;

void Preview(const std::string& name, int w, int h, const Bytes& px) {
    if (gPng.empty()) return;
    fs::create_directories(gPng);
    assetio::WritePng8((gPng / (name + ".png")).string(), w, h, px.data(), gPal);
    if (w == 640 && h == 480) gShots.push_back({name, w, h, px});
}

// Contact sheets: four full-screen previews at half size on one page.
void WriteSheets() {
    for (size_t k = 0; k < gShots.size(); k += 4) {
        Bytes page(size_t(640) * 480, 0);
        for (size_t j = 0; j < 4 && k + j < gShots.size(); ++j) {
            int ox = int(j % 2) * 320, oy = int(j / 2) * 240;
            for (int y = 0; y < 240; ++y)
                for (int x = 0; x < 320; ++x) page[size_t(oy + y) * 640 + ox + x] = gShots[k + j].px[size_t(2 * y) * 640 + 2 * x];
        }
        char name[32];
        snprintf(name, sizeof name, "sheet%02zu.png", k / 4);
        assetio::WritePng8((gPng / name).string(), 640, 480, page.data(), gPal);
        std::string list;
        for (size_t j = 0; j < 4 && k + j < gShots.size(); ++j) list += " " + gShots[k + j].name;
        printf("%s:%s\n", name, list.c_str());
    }
}

// An animation: frames drawn by f(frame index), quantized, written as FLC with
// the master palette in its first frame.
void Animation(const std::string& rel, int w, int h, int frames, int speed, bool dither,
               const std::function<void(Canvas&, int)>& draw, std::vector<int> previews = {0}) {
    std::string name = fs::path(rel).filename().string();
    if (!Wanted(name)) return;
    // Frames are independent: drawn on all cores.
    std::vector<Bytes> out(frames);
    std::atomic<int> next{0};
    auto worker = [&] {
        for (int i; (i = next++) < frames;) {
            Canvas cv(w, h);
            draw(cv, i);
            out[i] = Quantize(cv, dither);
        }
    };
    parallel::RunOnAllCores(worker, unsigned(frames));
    for (int p : previews)
        if (p >= 0 && p < frames) Preview(fs::path(name).stem().string() + "_" + std::to_string(p), w, h, out[p]);
    Save(rel, flcfile::WriteFlc(w, h, out, &gPal, speed));
}

// 8-bit PCX, 640 x 480, run-length coded, 256-colour palette at the end.
Bytes MakePcx(int w, int h, const Bytes& px) {
    Bytes b(128, 0);
    b[0] = 10;
    b[1] = 5;
    b[2] = 1;
    b[3] = 8;
    assetio::Set16(b, 8, w - 1);
    assetio::Set16(b, 10, h - 1);
    assetio::Set16(b, 12, 72);
    assetio::Set16(b, 14, 72);
    b[65] = 1;
    assetio::Set16(b, 66, w + (w & 1));
    assetio::Set16(b, 68, 1);
    for (int y = 0; y < h; ++y) {
        const uint8_t* row = &px[size_t(y) * w];
        int bpl = w + (w & 1);
        for (int x = 0; x < bpl;) {
            uint8_t v = x < w ? row[x] : 0;
            int n = 1;
            while (x + n < bpl && n < 63 && (x + n < w ? row[x + n] : 0) == v) ++n;
            if (n > 1 || v >= 0xC0) b.push_back(uint8_t(0xC0 | n));
            b.push_back(v);
            x += n;
        }
    }
    b.push_back(12);
    b.insert(b.end(), gPal.begin(), gPal.end());
    return b;
}

// ---------------------------------------------------------------------------
// Shared looks

const RGB kBlack{0, 0, 0};
const RGB kWhite{255, 255, 255};

// A dark technical backdrop: deep blue gradient, faint grid, vignette.
void Backdrop(Canvas& cv, RGB top = {6, 10, 30}, RGB bottom = {14, 22, 48}) {
    VGrad(cv, 0, 0, cv.w, cv.h, top, bottom);
    for (int x = 0; x < cv.w; x += 32) BlendRect(cv, x, 0, 1, cv.h, {40, 70, 120}, 0.35);
    for (int y = 0; y < cv.h; y += 32) BlendRect(cv, 0, y, cv.w, 1, {40, 70, 120}, 0.35);
}

// The national seal of the game: a ring with stars and the monogram "VV".
void Seal(Canvas& cv, double cx, double cy, double r, RGB ring, RGB fill) {
    Disc(cv, cx, cy, r, Scale(ring, 0.5));
    Disc(cv, cx, cy, r * 0.92, fill);
    Ring(cv, cx, cy, r * 0.86, std::max(1.0, r * 0.03), ring);
    for (int i = 0; i < 13; ++i) {
        double a = -M_PI / 2 + i * 2 * M_PI / 13;
        double sx = cx + std::cos(a) * r * 0.74, sy = cy + std::sin(a) * r * 0.74, s = r * 0.07;
        std::vector<Pt> star;
        for (int k = 0; k < 10; ++k) {
            double b = -M_PI / 2 + k * M_PI / 5, rr = (k & 1) ? s * 0.45 : s;
            star.push_back({sx + std::cos(b) * rr, sy + std::sin(b) * rr});
        }
        Poly(cv, star, ring);
    }
    int scale = std::max(1, int(r / 22));
    Text(cv, gLarge, int(cx), int(cy - gLarge.height * scale / 2), "VV", ring, scale, CENTRE);
}

// ---------------------------------------------------------------------------
// The hub of sector doors

struct Door {
    const char* code;  // file prefix of the pans
    const char* title; // on the plate above the door
    RGB accent;
};
const Door kDoors[6] = {
    {"map", "MAPS", {70, 200, 120}},        {"cia", "CIA WORLD FACTBOOK", {240, 190, 80}},
    {"bud", "U.S. BUDGET", {230, 210, 90}}, {"sys", "SYSTEM", {80, 200, 230}},
    {"war", "WAR ROOM", {230, 70, 60}},     {"ad", "ADVISORS", {180, 120, 230}},
};

// The room around every door: ceiling with the vortex hatch, side walls in
// perspective, a floor strip; t is the animation phase 0..1.
void Room(Canvas& cv, RGB accent, double t) {
    VGrad(cv, 0, 0, 640, 480, {18, 22, 34}, {30, 34, 48});
    // Ceiling (the "Pan Up to Vortex" edge).
    Poly(cv, {{0, 0}, {640, 0}, {540, 100}, {100, 100}}, {26, 30, 46});
    for (int k = 1; k < 6; ++k) {
        double y = 100.0 * k / 6;
        double x0 = y, x1 = 640 - y;
        Line(cv, x0, y, x1, y, {44, 50, 72}, 1);
    }
    for (int k = 0; k <= 8; ++k) Line(cv, 100 + 55 * k, 100, 80 * k, 0, {40, 46, 66}, 1);
    // The vortex hatch: rings turning slowly.
    for (int k = 0; k < 4; ++k) {
        double ph = std::fmod(t + k * 0.25, 1.0);
        double rx = 40 + ph * 140, ry = 8 + ph * 30;
        for (int s = 0; s < 90; ++s) {
            double a = s * 2 * M_PI / 90;
            cv.Blend(int(320 + std::cos(a) * rx), int(46 + std::sin(a) * ry), {120, 160, 255}, 0.6 * (1 - ph));
        }
    }
    Text(cv, gSmall, 320, 8, "EVENT VORTEX", {90, 110, 160}, 1, CENTRE);
    // Side walls.
    Poly(cv, {{0, 0}, {100, 100}, {100, 480}, {0, 480}}, {34, 38, 56});
    Poly(cv, {{640, 0}, {540, 100}, {540, 480}, {640, 480}}, {34, 38, 56});
    for (int k = 1; k < 4; ++k) {
        double x = 25.0 * k;
        Line(cv, x, x, x, 480, {22, 24, 36}, 2);
        Line(cv, 640 - x, x, 640 - x, 480, {22, 24, 36}, 2);
    }
    // Running lights along the wall foot: a pulse travels towards the door.
    for (int k = 0; k < 8; ++k) {
        double ph = std::fmod(t * 2 + k / 8.0, 1.0);
        double a = 0.25 + 0.75 * (ph < 0.15 ? 1 - ph / 0.15 : 0);
        double y = 440 - k * 4;
        Disc(cv, 8 + k * 11, y, 2.5, Mix({30, 30, 40}, accent, a));
        Disc(cv, 632 - k * 11, y, 2.5, Mix({30, 30, 40}, accent, a));
    }
    // Arrows hinting the pans.
    Poly(cv, {{14, 240}, {34, 226}, {34, 254}}, Scale(accent, 0.55));
    Poly(cv, {{626, 240}, {606, 226}, {606, 254}}, Scale(accent, 0.55));
    // Floor.
    VGrad(cv, 100, 430, 440, 50, {40, 42, 56}, {22, 24, 32});
}

// The door itself with its plate and frame lights; emblem drawn by the caller.
void DoorFrame(Canvas& cv, const Door& d, double t) {
    Bevel(cv, 120, 104, 400, 376, {120, 126, 150}, {70, 76, 96}, {30, 32, 44}, 4);
    // Name plate.
    Bevel(cv, 150, 112, 340, 34, {150, 150, 160}, {24, 28, 40}, {10, 10, 16}, 2, true);
    Text(cv, gLarge, 320, 119, d.title, d.accent, 1, CENTRE, 1);
    // Door leaves.
    Bevel(cv, 146, 154, 172, 316, {100, 106, 130}, {54, 60, 80}, {24, 26, 36}, 3);
    Bevel(cv, 322, 154, 172, 316, {100, 106, 130}, {54, 60, 80}, {24, 26, 36}, 3);
    FillRect(cv, 318, 154, 4, 316, {12, 12, 18});
    for (int k = 0; k < 3; ++k) {
        FillRect(cv, 160, 380 + k * 22, 144, 3, {40, 44, 60});
        FillRect(cv, 336, 380 + k * 22, 144, 3, {40, 44, 60});
    }
    // Frame lights blink in turn.
    for (int k = 0; k < 6; ++k) {
        bool on = int(t * 6) % 6 == k || int(t * 6 + 3) % 6 == k;
        Disc(cv, 132, 170 + k * 50, 4, on ? d.accent : Scale(d.accent, 0.3));
        Disc(cv, 508, 170 + k * 50, 4, on ? d.accent : Scale(d.accent, 0.3));
    }
    // Emblem window.
    Bevel(cv, 210, 178, 220, 180, {20, 20, 28}, {8, 12, 24}, {120, 126, 150}, 3, true);
}

void Globe(Canvas& cv, double cx, double cy, double r, double spin, RGB land, RGB sea) {
    Disc(cv, cx, cy, r, sea);
    // Continents: blobs on the sphere, seen when facing us.
    static const double blobs[][3] = {{0.3, 0.5, 0.5}, {1.2, -0.6, 0.45}, {2.4, 0.3, 0.55}, {3.5, -0.2, 0.4},
                                      {4.6, 0.7, 0.35}, {5.4, -0.5, 0.5}};
    for (auto& b : blobs) {
        double lon = b[0] + spin, lat = b[1];
        double z = std::cos(lat) * std::cos(lon);
        if (z <= 0.05) continue;
        double x = std::cos(lat) * std::sin(lon), y = -std::sin(lat);
        double rr = r * b[2] * 0.55;
        for (int yy = int(-rr); yy <= int(rr); ++yy)
            for (int xx = int(-rr * z); xx <= int(rr * z); ++xx) {
                double u = xx / std::max(0.01, rr * z), v = yy / rr;
                if (u * u + v * v > 1) continue;
                double wob = 0.75 + 0.25 * std::sin(u * 5 + b[0] * 3) * std::cos(v * 4 + b[1]);
                if (u * u + v * v > wob) continue;
                double px = cx + x * r + xx, py = cy + y * r + yy;
                if (std::hypot(px - cx, py - cy) < r - 1) cv.Put(int(px), int(py), Mix(sea, land, 0.4 + 0.6 * z));
            }
    }
    // Meridians and parallels.
    for (int m = 0; m < 6; ++m) {
        double lon = m * M_PI / 6 + std::fmod(spin, M_PI / 6);
        for (int s = 0; s < 120; ++s) {
            double lat = -M_PI / 2 + s * M_PI / 120;
            double z = std::cos(lat) * std::cos(lon);
            if (z < 0) continue;
            cv.Blend(int(cx + std::cos(lat) * std::sin(lon) * r), int(cy - std::sin(lat) * r), {150, 220, 255}, 0.35);
        }
    }
    for (int p = -2; p <= 2; ++p) {
        double lat = p * M_PI / 6, y = cy - std::sin(lat) * r, rx = std::cos(lat) * r;
        Line(cv, cx - rx, y, cx + rx, y, {150, 220, 255}, 1, 0.25);
    }
    Ring(cv, cx, cy, r, 2, {150, 220, 255}, 0.8);
    Glow(cv, cx - r * 0.35, cy - r * 0.35, r * 0.5, kWhite, 0.18);
}

void Gear(Canvas& cv, double cx, double cy, double r, double angle, RGB c) {
    std::vector<Pt> p;
    int teeth = 10;
    for (int k = 0; k < teeth * 4; ++k) {
        double a = angle + k * 2 * M_PI / (teeth * 4);
        double rr = (k % 4 < 2) ? r : r * 0.8;
        p.push_back({cx + std::cos(a) * rr, cy + std::sin(a) * rr});
    }
    Poly(cv, p, c);
    Disc(cv, cx, cy, r * 0.35, {8, 12, 24});
    Ring(cv, cx, cy, r * 0.55, 3, Scale(c, 0.6));
}

// Head-and-shoulders silhouette.
void Person(Canvas& cv, double cx, double by, double s, RGB c, double a = 1.0) {
    Disc(cv, cx, by - 62 * s, 16 * s, c, a);
    Poly(cv, {{cx - 34 * s, by}, {cx - 30 * s, by - 30 * s}, {cx - 12 * s, by - 42 * s}, {cx + 12 * s, by - 42 * s},
              {cx + 30 * s, by - 30 * s}, {cx + 34 * s, by}},
         c, a);
}

// Door picture i at phase t (0..1 over the loop).
void DoorScene(Canvas& cv, int i, double t) {
    const Door& d = kDoors[i];
    Room(cv, d.accent, t);
    DoorFrame(cv, d, t);
    const double cx = 320, cy = 268;
    switch (i) {
    case 0: // maps: the turning globe
        Globe(cv, cx, cy, 74, t * 2 * M_PI, {90, 190, 90}, {20, 50, 110});
        break;
    case 1: { // factbook: an open book with a turning page
        Poly(cv, {{240, 220}, {318, 232}, {318, 330}, {240, 318}}, {230, 222, 190});
        Poly(cv, {{400, 220}, {322, 232}, {322, 330}, {400, 318}}, {230, 222, 190});
        for (int k = 0; k < 6; ++k) {
            Line(cv, 250, 238 + k * 12, 308, 248 + k * 12, {120, 110, 90}, 1);
            Line(cv, 332, 248 + k * 12, 390, 238 + k * 12, {120, 110, 90}, 1);
        }
        double a = t * M_PI; // the page swings from right to left
        double px = 320 + std::cos(a) * 78;
        Poly(cv, {{320, 232}, {px, 226 - std::sin(a) * 14}, {px, 322 - std::sin(a) * 14}, {320, 330}},
             {250, 244, 215});
        Text(cv, gSmall, cx, 196, "FACTS ON 174 NATIONS", d.accent, 1, CENTRE);
        break;
    }
    case 2: { // budget: bars that grow and a dollar sign
        for (int k = 0; k < 7; ++k) {
            double hgt = 30 + 60 * (0.5 + 0.5 * std::sin(t * 2 * M_PI + k * 0.9));
            FillRect(cv, 236 + k * 24, int(340 - hgt), 16, int(hgt), Mix({90, 160, 80}, d.accent, k / 6.0));
        }
        Text(cv, gLarge, 320, 194, "$", d.accent, 2, CENTRE, 2);
        break;
    }
    case 3: // system: two gears in mesh
        Gear(cv, 290, 262, 52, t * 2 * M_PI / 5, {110, 170, 200});
        Gear(cv, 370, 300, 34, -t * 2 * M_PI / 5 * 52 / 34 + 0.3, {80, 140, 170});
        break;
    case 4: { // war room: a target over a strategic map (a still)
        FillRect(cv, 216, 184, 208, 168, {30, 18, 18});
        for (int k = 0; k < 7; ++k) Line(cv, 216, 184 + k * 28, 424, 184 + k * 28, {80, 30, 30}, 1);
        for (int k = 0; k < 8; ++k) Line(cv, 216 + k * 30, 184, 216 + k * 30, 352, {80, 30, 30}, 1);
        Ring(cv, cx, cy, 60, 3, d.accent);
        Ring(cv, cx, cy, 34, 2, d.accent);
        Line(cv, cx - 80, cy, cx + 80, cy, d.accent, 2);
        Line(cv, cx, cy - 80, cx, cy + 80, d.accent, 2);
        break;
    }
    case 5: { // advisors: six chairs around a table, one lit at a time
        Poly(cv, {{240, 300}, {400, 300}, {420, 340}, {220, 340}}, {80, 60, 40});
        int lit = int(t * 6) % 6;
        for (int k = 0; k < 6; ++k) {
            double x = 246 + k * 30;
            RGB c = k == lit ? d.accent : RGB{50, 50, 70};
            Person(cv, x, 300, 0.42, c);
        }
        Glow(cv, 246 + lit * 30, 270, 30, d.accent, 0.35);
        break;
    }
    }
}

// The wall between two doors, seen during a pan.
void Corner(Canvas& cv) {
    VGrad(cv, 0, 0, 640, 480, {22, 26, 40}, {32, 36, 52});
    for (int k = 0; k < 10; ++k) {
        int x = 16 + k * 64;
        Bevel(cv, x, 110, 56, 300, {60, 64, 84}, {40, 44, 62}, {20, 22, 32}, 2);
        FillRect(cv, x + 10, 130, 36, 4, {70, 110, 160});
    }
    Poly(cv, {{0, 0}, {640, 0}, {640, 90}, {0, 90}}, {26, 30, 46});
    for (int k = 0; k < 12; ++k) Line(cv, k * 58, 0, k * 58, 90, {44, 50, 72}, 1);
    VGrad(cv, 0, 430, 640, 50, {40, 42, 56}, {22, 24, 32});
}

void BuildHub() {
    const int kLoop = 16, kAdvisorLoop = 48;
    const char* names[6] = {"map_ei2.flc", "cia_ei2.flc", "budget_e.flc", "system_e.flc", "war_ei.flc", "adviro_e.flc"};
    for (int i = 0; i < 6; ++i) {
        int n = i == 4 ? 1 : i == 5 ? kAdvisorLoop : kLoop;
        Animation(std::string("vexflics/") + names[i], 640, 480, n, i == 5 ? 90 : 110, false,
                  [&](Canvas& cv, int f) { DoorScene(cv, i, double(f) / n); }, {0, n / 2});
    }
    // Pans: the strip [left door | corner | right door] seen through a moving window.
    const int kPan = 6;
    Canvas corner(640, 480);
    Corner(corner);
    auto door0 = [](int i) {
        Canvas cv(640, 480);
        DoorScene(cv, i, 0);
        return cv;
    };
    auto window = [&](const Canvas& a, const Canvas& b, int off, Canvas& cv) {
        // a occupies 0..639 of the strip, b 640..1279; off is the view's left edge.
        for (int y = 0; y < 480; ++y)
            for (int x = 0; x < 640; ++x) {
                int s = x + off;
                cv.px[size_t(y) * 640 + x] = s < 640 ? a.px[size_t(y) * 640 + s] : b.px[size_t(y) * 640 + s - 640];
            }
    };
    for (int i = 0; i < 6; ++i) {
        std::string c = kDoors[i].code;
        bool any = Wanted(c + "_xl.flc") || Wanted(c + "_xr.flc") || Wanted(c + "_xle.flc") || Wanted(c + "_xre.flc");
        if (!any) continue;
        Canvas d = door0(i);
        // Leaving to the left: the door slides right, the corner comes in.
        Animation("vexflics/" + c + "_xl.flc", 640, 480, kPan, 60, false,
                  [&](Canvas& cv, int f) { window(corner, d, 640 - 640 * (f + 1) / kPan, cv); });
        // Arriving from the right-hand side during a pan to the left.
        Animation("vexflics/" + c + "_xre.flc", 640, 480, kPan, 60, false,
                  [&](Canvas& cv, int f) { window(d, corner, 640 - 640 * (f + 1) / kPan, cv); }, {kPan - 1});
        // Leaving to the right.
        Animation("vexflics/" + c + "_xr.flc", 640, 480, kPan, 60, false,
                  [&](Canvas& cv, int f) { window(d, corner, 640 * (f + 1) / kPan, cv); });
        // Arriving from the left-hand side during a pan to the right.
        Animation("vexflics/" + c + "_xle.flc", 640, 480, kPan, 60, false,
                  [&](Canvas& cv, int f) { window(corner, d, 640 * (f + 1) / kPan, cv); }, {kPan - 1});
    }
    // The war room entrance: the doors part, then the room lights come up.
    Canvas war = door0(4);
    Animation("vexflics/war_ei1.flc", 640, 480, 12, 80, false, [&](Canvas& cv, int f) {
        cv = war;
        int open = 86 * (f + 1) / 12;
        FillRect(cv, 318 - open, 154, 2 * open + 4, 316, {6, 4, 4});
        Glow(cv, 320, 300, 40 + open * 2, {230, 70, 60}, 0.4);
    });
    Animation("vexflics/war_ei2.flc", 640, 480, 16, 80, false, [&](Canvas& cv, int f) {
        VGrad(cv, 0, 0, 640, 480, {20, 6, 6}, {40, 14, 12});
        double lit = (f + 1) / 16.0;
        FillRect(cv, 60, 60, 520, 300, Mix({10, 6, 6}, {40, 24, 24}, lit));
        for (int k = 0; k < 11; ++k) Line(cv, 60, 60 + k * 30, 580, 60 + k * 30, Mix({30, 10, 10}, {110, 40, 40}, lit), 1);
        for (int k = 0; k < 18; ++k) Line(cv, 60 + k * 30, 60, 60 + k * 30, 360, Mix({30, 10, 10}, {110, 40, 40}, lit), 1);
        Poly(cv, {{120, 420}, {520, 420}, {600, 480}, {40, 480}}, Mix({20, 16, 16}, {90, 70, 60}, lit));
        Text(cv, gLarge, 320, 24, "WAR ROOM", Mix({60, 20, 20}, {230, 70, 60}, lit), 2, CENTRE, 2);
    });
}

// ---------------------------------------------------------------------------
// Sector screens: the budget's background, the exit icons of the budget,
// factbook and war room

// A looping exit icon: a plate with a doorway and an arrow stepping through.
// A screen that places its icon nearer the right edge gets a narrower plate
// (width w): the doorway and the arrow's walk narrow with it, so that the
// whole door stays on the screen.
void ExitIcon(const std::string& rel, RGB plate, const char* word, int w = 48) {
    Animation(rel, w, 40, 8, 100, false, [=](Canvas& cv, int f) {
        const double k = w / 48.0;
        const int dw = int(std::lround(14 * k)), dx = w - 8 - dw;
        FillRect(cv, 0, 0, w, 40, Scale(plate, 0.3));
        Bevel(cv, 2, 2, w - 4, 36, Mix(plate, kWhite, 0.3), Scale(plate, 0.6), Scale(plate, 0.2), 2);
        FillRect(cv, dx, 8, dw, 24, Scale(plate, 0.15));
        Frame(cv, dx, 8, dw, 24, {200, 180, 140}, 1);
        const double ax = (6 + (f % 8) * 2) * k, shaft = 10 * k, tip = 17 * k;
        Poly(cv, {{ax, 17}, {ax + shaft, 17}, {ax + shaft, 13}, {ax + tip, 20},
                  {ax + shaft, 27}, {ax + shaft, 23}, {ax, 23}},
             {250, 220, 40});
        Text(cv, gSmall, w / 2, 29, word, {255, 255, 255}, 1, CENTRE);
    }, {0});
}

void BuildSectors() {
    // The budget screen: lever rails on the left (reset plates at x 0, values
    // at x 174..214, arrows at x 221), two pie places at (350, 176) and
    // (350, 363), the totals panel (430..574, 126..211) and the growth and
    // popularity panel (430..610, 300..397); the call buttons below y 430.
    Animation("vexflics/budget_b.flc", 640, 480, 1, 66, false, [](Canvas& cv, int) {
        Backdrop(cv, {4, 12, 8}, {10, 26, 18});
        FillRect(cv, 0, 0, 640, 30, {12, 30, 20});
        FillRect(cv, 0, 30, 640, 2, {90, 200, 120});
        Text(cv, gLarge, 14, 5, "U. S. BUDGET", {150, 240, 170}, 1, LEFT, 1);
        // Right-aligned clear of the jump bar's cluster (x 527 and up).
        Text(cv, gSmall, 512, 10, "OFFICE OF MANAGEMENT", {100, 140, 110}, 1, RIGHT);
        FillRect(cv, 0, 32, 640, 22, {4, 10, 6});
        Text(cv, gSmall, 48, 70, "TAXES", {150, 240, 170}, 1, LEFT);
        Text(cv, gSmall, 48, 265, "SPENDING", {150, 240, 170}, 1, LEFT);
        const int y[8] = {107, 140, 175, 214, 299, 334, 366, 398};
        const char* names[8] = {"PERSONAL", "CORPORATE", "SALES", "TARIFF", "DEFENSE", "SOCIAL", "INVESTMENT",
                                "FOREIGN"};
        for (int k = 0; k < 8; ++k) {
            Bevel(cv, 44, y[k] + 2, 210, 28, {60, 90, 70}, {14, 30, 20}, {4, 10, 6}, 1);
            Text(cv, gSmall, 50, y[k] + 10, names[k], {200, 220, 200}, 1, LEFT);
            FillRect(cv, 172, y[k] + 4, 44, 24, {4, 10, 6});
        }
        for (int cy : {176, 363}) {
            Disc(cv, 350, cy, 84, {30, 60, 40});
            Disc(cv, 350, cy, 80, {8, 18, 12});
        }
        Bevel(cv, 428, 120, 150, 96, {60, 90, 70}, {8, 18, 12}, {4, 10, 6}, 2);
        // The balance stands on a white slip: a surplus is written in black,
        // a deficit in red.
        FillRect(cv, 434, 196, 138, 16, {255, 255, 255});
        Bevel(cv, 428, 296, 184, 104, {60, 90, 70}, {8, 18, 12}, {4, 10, 6}, 2);
        FillRect(cv, 0, 436, 640, 44, {8, 16, 10});
        FillRect(cv, 0, 436, 640, 2, {60, 90, 70});
    });
    ExitIcon("vexflics/bud_exit.flc", {60, 160, 90}, "EXIT");
    ExitIcon("vexflics/cia_exit.flc", {180, 150, 60}, "EXIT");
    // The war room draws its icon at (600, 420): 40 pixels to the right edge.
    ExitIcon("vexflics/war_exit.flc", {170, 50, 40}, "EXIT", 40);
}

// ---------------------------------------------------------------------------
// System sector, exit icon, warning and presidency panels

void BuildSystem() {
    Animation("vexflics/vv_bkgd.flc", 640, 480, 1, 66, false, [](Canvas& cv, int) {
        Backdrop(cv, {4, 6, 18}, {10, 14, 34});
        // Title band (status texts go at y 40, keep it dark under x 200..560).
        FillRect(cv, 0, 0, 640, 30, {16, 22, 44});
        FillRect(cv, 0, 30, 640, 2, {60, 200, 220});
        Text(cv, gLarge, 14, 5, "NIMBRANETWORK  SYSTEM", {120, 235, 255}, 1, LEFT, 1);
        Text(cv, gSmall, 512, 10, "PRESIDENTIAL NODE", {100, 110, 140}, 1, RIGHT);
        FillRect(cv, 0, 32, 640, 22, {6, 8, 20});
        // The middle stays plain backdrop: the system sector's menu, the
        // maps' map and the factbook's panel and pane all stand there, and a
        // bay cut for one of them shows empty around the others (under the
        // factbook's pane, beside its panel).
        // Side ornaments: the seal and status columns left of the menu, each
        // wholly under the factbook's panel (12..512, 65..188) or its pane
        // (12..610, 201..394), and each wholly under the maps' framed map
        // (down to y 338) or wholly below it, so that none peeks out.
        Seal(cv, 50, 140, 36, {150, 160, 190}, {14, 22, 48});
        for (int k = 0; k < 11; ++k) {
            FillRect(cv, 26, 202 + k * 18, 48, 10, {20, 30, 60});
            FillRect(cv, 26, 202 + k * 18, 8 + int(Rand01(k + 7) * 40), 10, {40, 110, 200});
        }
        // The jump bar's cluster sits in a plate at the top right
        // (527..622, 13..117). Below it the right side stays plain: the
        // maps, the factbook and the system sector all stand on this
        // picture, and what one screen puts there the others have not.
        Bevel(cv, 522, 8, 104, 114, {60, 70, 100}, {12, 16, 34}, {8, 10, 20}, 1);
        // Jump bar rail (y 440-479) and the exit icon's corner.
        FillRect(cv, 0, 436, 640, 44, {12, 14, 28});
        FillRect(cv, 0, 436, 640, 2, {50, 60, 90});
    });
    Animation("vexflics/sys_exit.flc", 48, 40, 8, 100, false, [](Canvas& cv, int f) {
        FillRect(cv, 0, 0, 48, 40, {20, 8, 8});
        Bevel(cv, 2, 2, 44, 36, {140, 60, 60}, {60, 20, 20}, {20, 6, 6}, 2);
        // A doorway with an arrow stepping through it.
        FillRect(cv, 26, 8, 14, 24, {10, 4, 4});
        Frame(cv, 26, 8, 14, 24, {200, 180, 140}, 1);
        int ax = 6 + (f % 8) * 2;
        Poly(cv, {{double(ax), 17}, {double(ax + 10), 17}, {double(ax + 10), 13}, {double(ax + 17), 20},
                  {double(ax + 10), 27}, {double(ax + 10), 23}, {double(ax), 23}},
             {250, 220, 40});
        Text(cv, gSmall, 24, 29, "EXIT", {255, 255, 255}, 1, CENTRE);
    }, {0, 4});
    auto terminal = [](Canvas& cv, const char* head) {
        Backdrop(cv, {2, 10, 6}, {6, 20, 12});
        Bevel(cv, 20, 20, 600, 440, {60, 100, 70}, {4, 16, 8}, {2, 6, 4}, 3);
        Text(cv, gLarge, 40, 36, head, {90, 230, 110}, 1, LEFT);
        FillRect(cv, 40, 60, 560, 2, {40, 170, 70});
    };
    Animation("vexflics/warning.flc", 640, 480, 1, 66, false, [&](Canvas& cv, int) {
        terminal(cv, "NIMBRANETWORK  PRESIDENTIAL TERMINAL");
        FillRect(cv, 120, 180, 400, 110, {60, 10, 8});
        Frame(cv, 120, 180, 400, 110, {240, 70, 60}, 3);
        Text(cv, gLarge, 320, 200, "WARNING", {255, 90, 90}, 3, CENTRE, 2);
        Text(cv, gSmall, 320, 266, "PRESIDENTIAL STATUS UNDER REVIEW", {240, 220, 110}, 1, CENTRE);
    });
    // The entry to the panel display: a scan line drops and lines of text run.
    Animation("outro/po_rentr.flc", 640, 480, 70, 60, false, [&](Canvas& cv, int f) {
        terminal(cv, "NIMBRANETWORK  PRESIDENTIAL TERMINAL");
        const char* lines[] = {"LINK ESTABLISHED", "NODE: WASHINGTON D.C.", "CLEARANCE: PRESIDENTIAL",
                               "LOADING STATUS DATA", "CROSS-CHECK: CABINET", "CROSS-CHECK: CONGRESS",
                               "CROSS-CHECK: POLLS", "TRANSFER COMPLETE"};
        int shown = std::min(8, f / 8);
        for (int k = 0; k < shown; ++k) Text(cv, gSmall, 48, 80 + k * 16, lines[k], {90, 230, 110});
        int y = 70 + (f * 6) % 380;
        BlendRect(cv, 24, y, 592, 3, {120, 255, 140}, 0.5);
        FillRect(cv, 48, 360, 544 * (f + 1) / 70, 10, {40, 170, 70});
        Frame(cv, 46, 358, 548, 14, {90, 230, 110}, 1);
    }, {0, 69});
    // Panels: a frame at the left, the text area (x 400..620, y 55..140) plain.
    auto panel = [&](Canvas& cv, int kind, double t) {
        VGrad(cv, 0, 0, 640, 480, {4, 8, 20}, {10, 16, 36});
        Bevel(cv, 392, 48, 236, 100, {80, 90, 120}, {6, 8, 18}, {2, 2, 6}, 3, true);
        Bevel(cv, 16, 48, 360, 412, {80, 90, 120}, {10, 14, 30}, {2, 2, 6}, 3);
        RGB c = kind == 0 ? RGB{120, 235, 255} : kind == 1 ? RGB{90, 230, 110} : RGB{240, 70, 60};
        // The panel's own picture: a sweeping display.
        for (int k = 0; k < 9; ++k) Line(cv, 30, 70 + k * 45, 362, 70 + k * 45, Scale(c, 0.25), 1);
        for (int k = 0; k < 8; ++k) Line(cv, 30 + k * 47, 60, 30 + k * 47, 448, Scale(c, 0.25), 1);
        if (kind == 0) {
            Seal(cv, 196, 254, 120, c, {10, 14, 30});
        } else {
            for (int k = 0; k < 12; ++k) {
                double hgt = 40 + 250 * (0.5 + 0.5 * std::sin(k * 0.7 + (kind == 1 ? 1 : -1) * k * 0.15));
                if (kind == 1) hgt *= 0.5 + 0.5 * k / 11.0;
                else hgt *= 1.0 - 0.5 * k / 11.0;
                FillRect(cv, 40 + k * 27, int(440 - hgt * std::min(1.0, t * 1.5)), 18, int(hgt * std::min(1.0, t * 1.5)),
                         Scale(c, 0.8));
            }
        }
        Text(cv, gSmall, 400, 152, kind == 0 ? "STATUS" : kind == 1 ? "TREND: UP" : "TREND: DOWN", c);
        BlendRect(cv, 20, 52 + int(t * 400) % 404, 352, 2, c, 0.5);
    };
    const char* pn[] = {"outro/panel_c.flc", "outro/panel_up.flc", "outro/panel_no.flc"};
    for (int k = 0; k < 3; ++k)
        Animation(pn[k], 640, 480, 16, 80, false, [&](Canvas& cv, int f) { panel(cv, k, f / 15.0); }, {0, 15});
    Animation("outro/panel_h.flc", 640, 480, 1, 80, false, [&](Canvas& cv, int) { panel(cv, 0, 1.0); });
    Animation("outro/panel1.flc", 640, 480, 12, 80, false, [&](Canvas& cv, int f) {
        panel(cv, 0, 0);
        // Shutters open from the middle.
        int open = 240 * (f + 1) / 12;
        FillRect(cv, 0, 0, 640, 240 - open, {30, 34, 48});
        FillRect(cv, 0, 240 + open, 640, 240 - open, {30, 34, 48});
        FillRect(cv, 0, std::max(0, 238 - open), 640, 2, {90, 120, 170});
        FillRect(cv, 0, std::min(478, 240 + open), 640, 2, {90, 120, 170});
    });
    // Assassination scenes: a motorcade street at dusk, a flash at the shot.
    auto street = [](Canvas& cv, int f, int shot, RGB flash) {
        VGrad(cv, 0, 0, 640, 300, {30, 20, 50}, {200, 110, 60});
        FillRect(cv, 0, 300, 640, 180, {40, 40, 46});
        for (int k = 0; k < 8; ++k) {
            int x = k * 84, h = 120 + int(Rand01(k + 11) * 120);
            FillRect(cv, x, 300 - h, 76, h, {24, 20, 34});
            for (int w = 0; w < h / 20; ++w)
                for (int c = 0; c < 4; ++c)
                    if (Rand01(k * 97 + w * 7 + c) > 0.55) FillRect(cv, x + 8 + c * 16, 300 - h + 10 + w * 20, 8, 10, {230, 200, 110});
        }
        for (int k = 0; k < 12; ++k) FillRect(cv, k * 60 - (f * 4) % 60, 390, 30, 4, {200, 200, 180});
        double carX = 700 - f * 9.0;
        FillRect(cv, int(carX), 340, 180, 40, {10, 10, 14});
        FillRect(cv, int(carX) + 30, 318, 110, 26, {16, 16, 22});
        Disc(cv, carX + 36, 382, 14, {6, 6, 8});
        Disc(cv, carX + 146, 382, 14, {6, 6, 8});
        if (f >= shot && f < shot + 3) BlendRect(cv, 0, 0, 640, 480, flash, 0.7 - 0.2 * (f - shot));
        if (f > shot + 3) BlendRect(cv, 0, 0, 640, 480, {120, 0, 0}, std::min(0.6, (f - shot - 3) * 0.04));
    };
    Animation("vexflics/ass1.flc", 640, 480, 40, 80, false, [&](Canvas& cv, int f) { street(cv, f, 23, kWhite); }, {20});
    Animation("vexflics/ass2.flc", 640, 480, 40, 80, false, [&](Canvas& cv, int f) { street(cv, f, 20, {255, 200, 80}); });
    Animation("vexflics/ass3.flc", 640, 480, 40, 80, false, [&](Canvas& cv, int f) { street(cv, f, 19, kWhite); });
}

// ---------------------------------------------------------------------------
// Logo, credits, entry cinematic and the intro film

void Logo(Canvas& cv, double zoom = 1.0, double glow = 1.0) {
    VGrad(cv, 0, 0, 640, 480, {2, 4, 16}, {12, 18, 44});
    Stars(cv, 99, 220);
    Glow(cv, 320, 220, 300 * zoom, {40, 90, 230}, 0.45 * glow);
    int s = std::max(1, int(4 * zoom + 0.5));
    Text(cv, gLarge, 320, int(220 - gLarge.height * s / 2), "VEXILVRELL", {255, 215, 90}, s, CENTRE, s);
    if (zoom >= 0.99) {
        FillRect(cv, 120, 270, 400, 2, {240, 220, 110});
        Text(cv, gLarge, 320, 284, "A GAME OF THE PRESIDENCY", {205, 205, 205}, 1, CENTRE, 1);
    }
}

void BuildOpening() {
    Animation("intro/logo_m.flc", 640, 480, 1, 66, true, [](Canvas& cv, int) { Logo(cv); });
    auto credits = [](Canvas& cv, const std::vector<std::pair<std::string, std::string>>& rows, const char* head) {
        VGrad(cv, 0, 0, 640, 480, {4, 6, 20}, {20, 26, 56});
        Glow(cv, 320, 60, 260, {40, 90, 230}, 0.3);
        Seal(cv, 320, 78, 46, {240, 220, 110}, {14, 22, 48});
        Text(cv, gLarge, 320, 138, head, {255, 215, 90}, 2, CENTRE, 2);
        int y = 200;
        for (auto& [role, who] : rows) {
            Text(cv, gSmall, 320, y, role, {120, 235, 255}, 1, CENTRE);
            Text(cv, gLarge, 320, y + 12, who, {255, 255, 255}, 1, CENTRE, 1);
            y += 44;
        }
    };
    if (Wanted("credit1.pcx")) {
        Canvas cv(640, 480);
        credits(cv,
                {{"A SIMULATION OF THE WORLD OF 1993", "174 NATIONS - 17 REGIONS - ONE PRESIDENT"},
                 {"DESIGN AND PROGRAMMING", "THE VEXILVRELL PROJECT"},
                 {"COUNTRY FIGURES", "FROM PUBLIC-DOMAIN SOURCES OF 1992-93"},
                 {"MAPS", "FROM PUBLIC-DOMAIN NATURAL EARTH OUTLINES"},
                 {"", ""}},
                "VEXILVRELL");
        Bytes px = Quantize(cv, true);
        Preview("credit1", 640, 480, px);
        Save("credit1.pcx", MakePcx(640, 480, px));
    }
    if (Wanted("credit2.pcx")) {
        Canvas cv(640, 480);
        credits(cv,
                {{"PICTURES AND ANIMATIONS", "DRAWN BY THE PROJECT'S OWN ART TOOL"},
                 {"MUSIC AND SOUND EFFECTS", "THE PROJECT'S OWN SYNTHESISER"},
                 {"VOICES", "ESPEAK NG SPEECH SYNTHESIS"},
                 {"FONTS", "MISC-FIXED, PUBLIC DOMAIN"},
                 {"", ""}},
                "CREDITS");
        Bytes px = Quantize(cv, true);
        Preview("credit2", 640, 480, px);
        Save("credit2.pcx", MakePcx(640, 480, px));
    }
    // The entry into the working environment: a corridor rushing past, the
    // seal growing, the hub's name.
    Animation("vexflics/vv_enter.flc", 640, 480, 40, 75, false, [](Canvas& cv, int f) {
        VGrad(cv, 0, 0, 640, 480, {6, 8, 20}, {16, 20, 40});
        for (int k = 0; k < 10; ++k) {
            double ph = std::fmod(k / 10.0 + f / 20.0, 1.0);
            double s = 0.1 + ph * ph * 1.6;
            double w = 320 * s, h = 240 * s;
            Frame(cv, int(320 - w), int(240 - h), int(2 * w), int(2 * h), Mix({20, 24, 40}, {90, 120, 170}, ph), 2);
        }
        double r = 20 + std::min(1.0, f / 30.0) * 90;
        Seal(cv, 320, 240, r, {240, 220, 110}, {14, 22, 48});
        if (f >= 15) {
            Text(cv, gLarge, 320, 380, "NIMBRANETWORK", {120, 235, 255}, 2, CENTRE, 2, std::min(1.0, (f - 15) / 8.0));
            Text(cv, gSmall, 320, 424, "PRESIDENTIAL WORKING ENVIRONMENT", {205, 205, 205}, 1, CENTRE, 0,
                 std::min(1.0, (f - 15) / 8.0));
        }
    }, {0, 39});

    // The intro film: nine animations, 100 ms a frame.
    auto caption = [](Canvas& cv, const std::string& s, int f, int start, int y = 420) {
        if (f < start) return;
        size_t n = std::min(s.size(), size_t((f - start) * 2 + 1));
        Text(cv, gLarge, 320, y, s.substr(0, n), {255, 255, 255}, 1, CENTRE, 1);
    };
    Animation("intro/intro11.flc", 640, 480, 42, 100, false, [&](Canvas& cv, int f) {
        FillRect(cv, 0, 0, 640, 480, {2, 4, 12});
        Stars(cv, 11, 260);
        double rise = std::min(1.0, f / 24.0);
        Globe(cv, 320, 520 - rise * 280, 150, f * 0.05, {90, 190, 90}, {20, 50, 110});
        caption(cv, "JANUARY 1993", f, 10, 40);
    }, {0, 41});
    Animation("intro/intro12.flc", 640, 480, 54, 100, false, [&](Canvas& cv, int f) {
        FillRect(cv, 0, 0, 640, 480, {2, 4, 12});
        Stars(cv, 12, 260);
        Globe(cv, 320, 240, 150, 1.6 + f * 0.05, {90, 190, 90}, {20, 50, 110});
        // A network of lines lights up between the nations.
        for (int k = 0; k < std::min(24, f); ++k) {
            double a1 = Rand01(k * 5) * 2 * M_PI, a2 = Rand01(k * 5 + 1) * 2 * M_PI;
            double r1 = 60 + Rand01(k * 5 + 2) * 80, r2 = 60 + Rand01(k * 5 + 3) * 80;
            Line(cv, 320 + std::cos(a1) * r1, 240 + std::sin(a1) * r1, 320 + std::cos(a2) * r2, 240 + std::sin(a2) * r2,
                 {250, 220, 40}, 1, 0.7);
            Disc(cv, 320 + std::cos(a1) * r1, 240 + std::sin(a1) * r1, 2.5, {255, 255, 255});
        }
        caption(cv, "174 NATIONS.  ONE WORLD.", f, 6);
    }, {35});
    Animation("intro/intro13.flc", 640, 480, 54, 100, false, [&](Canvas& cv, int f) {
        VGrad(cv, 0, 0, 640, 360, {4, 6, 24}, {30, 30, 70});
        Stars(cv, 13, 120, 0, 200);
        // Searchlights sweep the sky.
        for (int k = 0; k < 3; ++k) {
            double a = -M_PI / 2 + 0.5 * std::sin(f * 0.12 + k * 2.1);
            double bx = 160 + k * 160;
            Poly(cv, {{bx - 4, 360}, {bx + 4, 360}, {bx + std::cos(a + 0.05) * 500, 360 + std::sin(a + 0.05) * 500},
                      {bx + std::cos(a - 0.05) * 500, 360 + std::sin(a - 0.05) * 500}},
                 {200, 200, 150}, 0.18);
        }
        // The capitol: steps, colonnade, drum and dome.
        RGB sil{10, 10, 20}, lit{60, 60, 80};
        FillRect(cv, 0, 360, 640, 120, {8, 8, 14});
        FillRect(cv, 140, 300, 360, 60, sil);
        for (int k = 0; k < 16; ++k) FillRect(cv, 150 + k * 22, 304, 6, 52, lit);
        FillRect(cv, 250, 250, 140, 50, sil);
        for (int k = 0; k < 8; ++k) FillRect(cv, 258 + k * 17, 256, 4, 40, lit);
        Poly(cv, {{250, 252}, {270, 210}, {300, 190}, {340, 190}, {370, 210}, {390, 252}}, sil);
        FillRect(cv, 314, 166, 12, 26, sil);
        Disc(cv, 320, 164, 6, {240, 220, 110});
        caption(cv, "WASHINGTON, D.C.", f, 12);
    }, {0, 48});
    Animation("intro/intro14.flc", 640, 480, 40, 100, false, [&](Canvas& cv, int f) {
        FillRect(cv, 0, 0, 640, 480, {2, 8, 4});
        Bevel(cv, 40, 40, 560, 400, {60, 100, 70}, {4, 16, 8}, {2, 6, 4}, 3);
        const char* lines[] = {"NIMBRANETWORK V1.0", "", "CONNECTING PRESIDENTIAL NODE ........ OK",
                               "WORLD EVENT QUEUE .................. OK", "INTELLIGENCE FEEDS ................. OK",
                               "CABINET LINK ....................... OK", "", "PRESIDENTIAL NODE ACTIVE."};
        int chars = f * 12;
        for (int k = 0; k < 8 && chars > 0; ++k) {
            std::string s = lines[k];
            Text(cv, gSmall, 64, 64 + k * 18, s.substr(0, std::min<size_t>(s.size(), chars)), {90, 230, 110});
            chars -= int(s.size()) + 4;
        }
        if (f % 6 < 3) FillRect(cv, 64, 360, 8, 12, {90, 230, 110});
    }, {39});
    Animation("intro/intro16.flc", 640, 480, 42, 100, false, [&](Canvas& cv, int f) {
        FillRect(cv, 0, 0, 640, 480, {22, 46, 96});
        // A schematic world: land masses as rounded blocks.
        static const int land[][4] = {{60, 90, 150, 110},  {120, 220, 80, 140}, {270, 80, 120, 90},
                                      {280, 190, 90, 150}, {400, 80, 180, 130}, {480, 260, 90, 60}};
        for (auto& l : land) {
            FillRect(cv, l[0], l[1], l[2], l[3], {236, 222, 176});
            Frame(cv, l[0], l[1], l[2], l[3], {60, 44, 30}, 2);
        }
        for (int k = 0; k < 14; ++k) {
            if (f < k * 2) continue;
            auto& l = land[k % 6];
            double x = l[0] + 10 + Rand01(k * 3) * (l[2] - 20), y = l[1] + 10 + Rand01(k * 3 + 1) * (l[3] - 20);
            double ph = std::fmod((f - k * 2) / 8.0, 1.0);
            Disc(cv, x, y, 4, {240, 70, 60});
            Ring(cv, x, y, 6 + ph * 16, 2, {240, 70, 60}, 1 - ph);
        }
        caption(cv, "CRISES.  WARS.  COUPS.", f, 8, 440);
    }, {35});
    Animation("intro/intro18.flc", 640, 480, 38, 100, false, [&](Canvas& cv, int f) {
        VGrad(cv, 0, 0, 640, 480, {10, 10, 20}, {30, 26, 40});
        Poly(cv, {{80, 360}, {560, 360}, {620, 440}, {20, 440}}, {70, 50, 34});
        for (int k = 0; k < 6; ++k) {
            if (f < 4 + k * 4) continue;
            double a = std::min(1.0, (f - 4 - k * 4) / 4.0);
            Person(cv, 110 + k * 84, 360, 1.0, Mix({30, 26, 40}, {70, 80, 110}, a));
            Glow(cv, 110 + k * 84, 290, 40, {120, 160, 255}, 0.25 * a);
        }
        caption(cv, "YOUR CABINET.  SIX ADVISORS.", f, 6, 40);
    }, {35});
    Animation("intro/intro19.flc", 640, 480, 38, 100, false, [&](Canvas& cv, int f) {
        VGrad(cv, 0, 0, 640, 480, {10, 10, 20}, {30, 26, 40});
        Poly(cv, {{80, 360}, {560, 360}, {620, 440}, {20, 440}}, {70, 50, 34});
        int chosen = int(Rand01(19) * 6) % 6;
        for (int k = 0; k < 6; ++k) {
            bool red = k == chosen && f >= 14;
            Person(cv, 110 + k * 84, 360, 1.0, red ? RGB{150, 20, 20} : RGB{70, 80, 110});
            if (red) Text(cv, gLarge, 110 + k * 84, 200, "?", {255, 90, 90}, 3, CENTRE, 2);
        }
        caption(cv, "ONE OF THEM IS A TRAITOR.", f, 14, 40);
    }, {35});
    Animation("intro/intro20.flc", 640, 480, 32, 100, false, [&](Canvas& cv, int f) {
        double z = std::min(1.0, 0.25 + f / 20.0);
        Logo(cv, z, std::min(1.0, f / 20.0));
    }, {0, 27});
    Animation("intro/intro21.flc", 640, 480, 36, 100, false, [&](Canvas& cv, int f) {
        VGrad(cv, 0, 0, 640, 480, {4, 6, 20}, {14, 22, 48});
        Seal(cv, 320, 200, 90, {240, 220, 110}, {14, 22, 48});
        caption(cv, "YOUR PRESIDENCY BEGINS.", f, 6, 330);
    }, {35});
}

// The film's frame events: a narration clip per animation (sample 4, data
// slot 0) and the film's music stream opened by the first and closed by the
// last. Names are relative to "intro\" of the game directory, so the sounds
// carry names of the installer's intro list (data/screens/voices.txt).
void BuildFilmEvents() {
    struct Film {
        const char* stem;
        const char* voice;
        int voiceFrame; // -1: no narration
    };
    const Film films[] = {{"intro11", "intro3", 8},   {"intro12", "intro12", 4}, {"intro13", "intro4", 10},
                          {"intro14", "intro14", 2},  {"intro16", "intro15", 6}, {"intro18", "intro18", 4},
                          {"intro19", "intro19", 12}, {"intro20", "intro20", 6}, {"intro21", "intro22", 4}};
    for (const Film& film : films) {
        std::string name = std::string(film.stem) + ".snd";
        if (!Wanted(name)) continue;
        std::vector<std::string> rec;
        if (std::string(film.stem) == "intro11") {
            rec.push_back("-1 5 intro2.cmp");
            rec.push_back("0 6");
        }
        if (film.voiceFrame >= 0) {
            rec.push_back("-1 0 0 " + std::string(film.voice) + ".cmp");
            rec.push_back("-1 1 4 0");
            rec.push_back(std::to_string(film.voiceFrame) + " 2 4");
            rec.push_back("-2 3 4");
            rec.push_back("-2 4 0");
        }
        if (std::string(film.stem) == "intro21") {
            rec.push_back("-2 7");
            rec.push_back("-2 10");
        }
        std::string text = std::to_string(rec.size()) + "\n";
        for (auto& r : rec) text += r + "\n";
        Save("intro/" + name, Bytes(text.begin(), text.end()));
    }
}

// ---------------------------------------------------------------------------
// Button pictures (vvimages.rle)

struct Picture {
    int w = 0, h = 0;
    Bytes pixels;
};

// One image record as the game's capture writes it with a transparent colour
// t: rows of literal runs (4) and skips (5), a pending row count written as
// "down" (2) just before a row's first opaque pixel, trailing skips dropped,
// end (0). Header: total size, save size (the opaque pixels). Empty when
// every pixel is t.
Bytes EncodeRleImage(const Picture& p, int t) {
    Bytes s;
    int32_t save = 0;
    int pending = 0;
    auto down = [&](int n) {
        while (n >= 256) {
            s.push_back(2);
            s.push_back(255);
            n -= 255;
        }
        s.push_back(2);
        s.push_back(uint8_t(n));
    };
    for (int y = 0; y < p.h; ++y) {
        const uint8_t* row = &p.pixels[size_t(y) * p.w];
        bool opaque = false;
        int skip = 0;
        size_t litAt = 0; // count byte of the open literal run, 0 when none
        for (int x = 0; x < p.w; ++x) {
            uint8_t v = row[x];
            if (v == t) {
                ++skip;
                litAt = 0;
                continue;
            }
            if (!opaque) {
                if (x == 0) {
                    if (pending) down(pending);
                } else {
                    down(pending);
                }
                opaque = true;
            }
            if (skip) {
                int n = skip;
                while (n > 255) {
                    s.push_back(5);
                    s.push_back(255);
                    n -= 255;
                }
                s.push_back(5);
                s.push_back(uint8_t(n));
                skip = 0;
            }
            if (litAt && s[litAt] < 255) {
                ++s[litAt];
            } else {
                s.push_back(4);
                litAt = s.size();
                s.push_back(1);
            }
            s.push_back(v);
            ++save;
        }
        pending = opaque ? 1 : pending + 1;
    }
    if (s.empty()) return {};
    s.push_back(0);
    Bytes rec;
    assetio::Put32(rec, int64_t(8 + s.size()));
    assetio::Put32(rec, save);
    rec.insert(rec.end(), s.begin(), s.end());
    return rec;
}

// A picture of an archive: its pixels in the palette, 0 where the canvas is
// transparent (the capture's transparent colour); opaque pixels that
// quantize to black take the darkest grey instead.
Picture ArchivePicture(const Canvas& c) {
    Picture p;
    p.w = c.w;
    p.h = c.h;
    p.pixels = Quantize(c, false);
    for (size_t i = 0; i < p.pixels.size(); ++i) {
        if (!c.alpha[i])
            p.pixels[i] = 0;
        else if (p.pixels[i] == 0)
            p.pixels[i] = 232;
    }
    return p;
}

// Writes the pictures, one image record each, as an image archive.
void SaveArchive(const std::string& rel, const std::vector<Picture>& pics) {
    Bytes archive;
    for (auto& p : pics) {
        Bytes rec = EncodeRleImage(p, 0);
        if (rec.empty()) {
            Fail(rel + ": an image is all transparent");
            return;
        }
        archive.insert(archive.end(), rec.begin(), rec.end());
    }
    Save(rel, archive);
}

struct ButtonLook {
    RGB light, face, shadow, text;
};
ButtonLook LookFor(int state, RGB accent) {
    // 0 normal, 1 hover (lit), 2 selected (pressed).
    if (state == 1) return {Mix(accent, kWhite, 0.5), Scale(accent, 0.55), Scale(accent, 0.25), {255, 255, 255}};
    if (state == 2) return {{20, 22, 34}, Scale(accent, 0.35), Mix(accent, kWhite, 0.3), {250, 220, 40}};
    return {{150, 160, 190}, {60, 66, 90}, {24, 26, 38}, {225, 225, 225}};
}

Canvas TextButton(int w, int h, int state, const std::string& label, RGB accent) {
    Canvas cv(w, h);
    ButtonLook L = LookFor(state, accent);
    Bevel(cv, 0, 0, w, h, L.light, L.face, L.shadow, 2, state == 2);
    int off = state == 2 ? 1 : 0;
    Text(cv, gSmall, w / 2 + off, (h - gSmall.height) / 2 + off, label, L.text, 1, CENTRE);
    return cv;
}

// An advisor's call button: the post under a head and shoulders; state 3
// is the dark look of an advisor out of office.
Canvas CallButton(int w, int h, int state, const std::string& post) {
    Canvas cv(w, h);
    const RGB accent{180, 120, 230};
    ButtonLook L = state < 3 ? LookFor(state, accent) : ButtonLook{{70, 70, 76}, {30, 30, 34}, {12, 12, 14}, {150, 150, 150}};
    Bevel(cv, 0, 0, w, h, L.light, L.face, L.shadow, 2, state == 2);
    const int o = state == 2 ? 1 : 0;
    const RGB figure = state == 3 ? RGB{60, 60, 64} : Mix(accent, kWhite, state == 1 ? 0.6 : 0.3);
    Disc(cv, w / 2.0 + o, 11 + o, 5, figure);
    Poly(cv, {{w / 2.0 - 9 + o, 27.0 + o}, {w / 2.0 - 7 + o, 18.0 + o}, {w / 2.0 + 7 + o, 18.0 + o}, {w / 2.0 + 9 + o, 27.0 + o}},
         figure);
    Text(cv, gSmall, w / 2 + o, h - gSmall.height - 4 + o, post, L.text, 1, CENTRE);
    return cv;
}

// A round push button with a lamp; transparent outside the disc.
Canvas RoundButton(int state) {
    Canvas cv(29, 28);
    std::fill(cv.alpha.begin(), cv.alpha.end(), 0);
    RGB rim = state == 1 ? RGB{120, 235, 255} : RGB{150, 160, 190};
    Disc(cv, 14.5, 14, 13.5, Scale(rim, 0.45));
    Disc(cv, 14.5, 14, 12, rim);
    Disc(cv, 14.5 + (state == 2), 14 + (state == 2), 10, state == 2 ? RGB{40, 60, 90} : RGB{70, 80, 110});
    RGB lamp = state == 0 ? RGB{40, 110, 200} : state == 1 ? RGB{130, 200, 255} : RGB{90, 230, 110};
    Disc(cv, 14.5 + (state == 2), 14 + (state == 2), 5, lamp);
    Disc(cv, 12.5, 12, 1.8, Mix(lamp, kWhite, 0.6));
    return cv;
}

// A square plate with a disk slot (the saved-world slots).
Canvas SlotButton(int state) {
    Canvas cv(29, 28);
    ButtonLook L = LookFor(state, {80, 200, 230});
    Bevel(cv, 0, 0, 29, 28, L.light, L.face, L.shadow, 2, state == 2);
    int o = state == 2;
    FillRect(cv, 7 + o, 6 + o, 15, 16, state == 2 ? RGB{250, 220, 40} : RGB{40, 110, 200});
    FillRect(cv, 10 + o, 6 + o, 9, 5, {205, 205, 205});
    FillRect(cv, 10 + o, 15 + o, 9, 5, {30, 30, 30});
    return cv;
}

// A toggle switch (the simulation options).
Canvas ToggleButton(int state) {
    Canvas cv(29, 28);
    ButtonLook L = LookFor(state, {90, 230, 110});
    Bevel(cv, 0, 0, 29, 28, L.light, L.face, L.shadow, 2, state == 2);
    FillRect(cv, 9, 5, 11, 18, {20, 22, 34});
    int ky = state == 2 ? 13 : 6;
    Bevel(cv, 10, ky, 9, 9, {225, 225, 225}, state == 1 ? RGB{130, 200, 255} : RGB{160, 160, 170}, {80, 80, 80}, 1);
    return cv;
}

// A frame around the exit icon; its middle stays transparent.
Canvas ExitFrame(int state) {
    Canvas cv(48, 40);
    std::fill(cv.alpha.begin(), cv.alpha.end(), 0);
    RGB c = state == 0 ? RGB{100, 110, 140} : state == 1 ? RGB{255, 255, 255} : RGB{250, 220, 40};
    Frame(cv, 0, 0, 48, 40, c, 2);
    return cv;
}

Canvas SpinArrows(int which) {
    // 0 normal, 1 upper pressed, 2 upper hover, 3 lower pressed, 4 lower hover.
    Canvas cv(15, 26);
    auto half = [&](int y0, bool up, int state) {
        ButtonLook L = LookFor(state, {80, 200, 230});
        Bevel(cv, 0, y0, 15, 13, L.light, L.face, L.shadow, 1, state == 2);
        double cy = y0 + 6.5;
        if (up)
            Poly(cv, {{7.5, cy - 3.5}, {12, cy + 3}, {3, cy + 3}}, L.text);
        else
            Poly(cv, {{7.5, cy + 3.5}, {12, cy - 3}, {3, cy - 3}}, L.text);
    };
    half(0, true, which == 1 ? 2 : which == 2 ? 1 : 0);
    half(13, false, which == 3 ? 2 : which == 4 ? 1 : 0);
    return cv;
}

// The command box's category buttons: a labelled plate with cut corners,
// which the box keeps the painted column under.
Canvas CategoryButton(int state, const std::string& label, RGB accent) {
    Canvas cv = TextButton(40, 30, state, label, accent);
    const int o = state == 2 ? 1 : 0;
    FillRect(cv, 6 + o, 4 + o, 28, 3, state == 0 ? Scale(accent, 0.8) : Mix(accent, kWhite, 0.4));
    for (int k = 0; k < 2; ++k)
        for (int j = 0; j < 2 - k; ++j)
            for (auto [x, y] : {std::pair{j, k}, std::pair{39 - j, k}, std::pair{j, 29 - k}, std::pair{39 - j, 29 - k}})
                cv.alpha[size_t(y) * 40 + x] = 0;
    return cv;
}

// An action list entry: a lamp that lights when chosen.
Canvas ListLamp(int state) {
    Canvas cv(22, 16);
    ButtonLook L = LookFor(state, {90, 230, 110});
    Bevel(cv, 0, 0, 22, 16, L.light, L.face, L.shadow, 1, state == 2);
    Disc(cv, 11, 8, 4.5, {20, 22, 34});
    Disc(cv, 11, 8, 3.2, state == 2 ? RGB{90, 230, 110} : state == 1 ? RGB{60, 140, 80} : RGB{40, 60, 50});
    return cv;
}

// The Foreign Aid window's footer, 96 x 102 from the window's y 273: the
// Undo and Send buttons' plate, the dark field of the money readout (the
// readout erases x 0..86 of its rows to black) and the box's seal.
Canvas AidFooter() {
    Canvas cv(96, 102);
    Bevel(cv, 0, 0, 96, 102, {150, 160, 190}, {40, 46, 70}, {14, 16, 26}, 2);
    FillRect(cv, 0, 24, 90, 16, {0, 0, 0});
    FillRect(cv, 0, 23, 90, 1, {150, 160, 190});
    FillRect(cv, 0, 40, 90, 1, {24, 26, 38});
    Text(cv, gSmall, 48, 45, "FOREIGN AID", {225, 225, 225}, 1, CENTRE);
    Seal(cv, 48, 76, 19, {150, 160, 190}, {14, 22, 48});
    return cv;
}

Canvas VortexArrow(int w, int h, int state, int dir, bool transparent);

// The small check button: a plate with a lamp well, dark when off, lit
// under the pointer, yellow and crossed when ticked.
Canvas SmallCheck(int state) {
    Canvas cv(17, 17);
    ButtonLook L = LookFor(state, {180, 120, 230});
    Bevel(cv, 0, 0, 17, 17, L.light, L.face, L.shadow, 2, state == 2);
    const int o = state == 2 ? 1 : 0;
    Bevel(cv, 5 + o, 5 + o, 7, 7, {14, 16, 26}, state == 0 ? RGB{40, 44, 70} : state == 1 ? RGB{110, 90, 160} : RGB{250, 220, 40},
          Mix(L.light, kWhite, 0.2), 1, true);
    if (state == 2) {
        Line(cv, 6.5 + o, 6.5 + o, 10.5 + o, 10.5 + o, {60, 40, 20}, 1.2);
        Line(cv, 10.5 + o, 6.5 + o, 6.5 + o, 10.5 + o, {60, 40, 20}, 1.2);
    }
    return cv;
}

// A plate of the given size in the plain look with a symbol drawn by the
// caller at its middle (cx, cy), in the text colour of the state.
Canvas SymbolButton(int w, int h, int state, RGB accent, const std::function<void(Canvas&, double, double, RGB)>& symbol) {
    Canvas cv(w, h);
    ButtonLook L = LookFor(state, accent);
    Bevel(cv, 0, 0, w, h, L.light, L.face, L.shadow, 2, state == 2);
    const double o = state == 2 ? 1 : 0;
    symbol(cv, w / 2.0 + o, h / 2.0 + o, L.text);
    return cv;
}

// The filter toggle: a funnel.
void Funnel(Canvas& cv, double cx, double cy, RGB c) {
    Poly(cv, {{cx - 5, cy - 4}, {cx + 5, cy - 4}, {cx + 1, cy + 1}, {cx + 1, cy + 5}, {cx - 1, cy + 5}, {cx - 1, cy + 1}}, c);
}
// The filter overlay: two sheets laid over each other.
void Sheets(Canvas& cv, double cx, double cy, RGB c) {
    Frame(cv, int(cx - 5), int(cy - 5), 7, 7, c, 1);
    FillRect(cv, int(cx - 2), int(cy - 2), 7, 7, c);
}
// A country's statistics: three bars.
void Bars(Canvas& cv, double cx, double cy, RGB c) {
    FillRect(cv, int(cx - 5), int(cy + 1), 3, 4, c);
    FillRect(cv, int(cx - 1), int(cy - 2), 3, 7, c);
    FillRect(cv, int(cx + 3), int(cy - 5), 3, 10, c);
}

// The world view: a globe over its name.
Canvas WorldViewButton(int state) {
    const RGB accent{70, 200, 120};
    Canvas cv(48, 47);
    ButtonLook L = LookFor(state, accent);
    Bevel(cv, 0, 0, 48, 47, L.light, L.face, L.shadow, 2, state == 2);
    const int o = state == 2 ? 1 : 0;
    Globe(cv, 24 + o, 18 + o, 12, 0.8, state == 0 ? RGB{70, 150, 80} : RGB{110, 220, 120},
          state == 0 ? RGB{20, 40, 90} : RGB{30, 70, 150});
    Text(cv, gSmall, 24 + o, 33 + o, "WORLD", L.text, 1, CENTRE);
    return cv;
}

// The regional view: a piece of coast on the sea.
Canvas RegionalViewButton(int state) {
    const RGB accent{70, 200, 120};
    Canvas cv(25, 24);
    ButtonLook L = LookFor(state, accent);
    Bevel(cv, 0, 0, 25, 24, L.light, L.face, L.shadow, 2, state == 2);
    const double o = state == 2 ? 1 : 0;
    FillRect(cv, 4 + int(o), 4 + int(o), 17, 16, state == 0 ? RGB{20, 40, 90} : RGB{30, 70, 150});
    Poly(cv, {{4 + o, 6 + o}, {11 + o, 5 + o}, {15 + o, 9 + o}, {13 + o, 14 + o}, {17 + o, 19 + o}, {4 + o, 19 + o}},
         state == 0 ? RGB{70, 150, 80} : RGB{110, 220, 120});
    Frame(cv, 10 + int(o), 9 + int(o), 6, 6, L.text, 1);
    return cv;
}

// The country overview: a skyline under the word.
Canvas OverviewButton(int state) {
    const RGB accent{70, 200, 120};
    Canvas cv(64, 27);
    ButtonLook L = LookFor(state, accent);
    Bevel(cv, 0, 0, 64, 27, L.light, L.face, L.shadow, 2, state == 2);
    const int o = state == 2 ? 1 : 0;
    Text(cv, gSmall, 32 + o, 3 + o, "OVERVIEW", L.text, 1, CENTRE);
    static const int towers[][2] = {{8, 5}, {14, 8}, {20, 4}, {26, 9}, {33, 6}, {39, 10}, {45, 5}, {51, 7}};
    for (auto& t : towers) FillRect(cv, t[0] + o, 23 - t[1] + o, 5, t[1], Scale(L.text, 0.7));
    return cv;
}

// The investigation folder: a file folder with its tab and a seal.
Canvas FolderButton(int state) {
    const RGB accent{230, 70, 60};
    Canvas cv(46, 34);
    ButtonLook L = LookFor(state, accent);
    Bevel(cv, 0, 0, 46, 34, L.light, L.face, L.shadow, 2, state == 2);
    const int o = state == 2 ? 1 : 0;
    const RGB paper = state == 0 ? RGB{200, 170, 100} : RGB{240, 210, 130};
    FillRect(cv, 8 + o, 6 + o, 12, 4, Scale(paper, 0.85));
    FillRect(cv, 8 + o, 9 + o, 30, 19, paper);
    FillRect(cv, 8 + o, 11 + o, 30, 3, {190, 40, 40});
    Text(cv, gSmall, 23 + o, 16 + o, "VV", {60, 40, 20}, 1, CENTRE);
    return cv;
}

// The status line's panel over the status strip: a frame whose middle
// stays transparent, so the strip of each screen's picture shows through.
Canvas StatusPanel() {
    Canvas cv(413, 27);
    std::fill(cv.alpha.begin(), cv.alpha.end(), 0);
    Frame(cv, 0, 0, 413, 27, {70, 80, 120}, 1);
    Frame(cv, 1, 1, 411, 25, {20, 24, 40}, 1);
    for (int x : {3, 405})
        for (int y : {3, 19}) FillRect(cv, x, y, 5, 5, {90, 120, 170});
    return cv;
}

// The traitor alarm's strip, drawn at (3, 24): a plate whose well the code
// paints black at (15, 32)..(79, 44) and fills with the alarm's bar.
Canvas AlarmStrip() {
    Canvas cv(88, 28);
    Bevel(cv, 0, 0, 88, 28, {170, 60, 50}, {60, 16, 16}, {24, 6, 6}, 2);
    Bevel(cv, 9, 5, 70, 18, {24, 6, 6}, {10, 4, 4}, {240, 70, 60}, 2, true);
    for (int x : {3, 82})
        for (int y : {4, 21}) FillRect(cv, x, y, 3, 3, {240, 120, 100});
    return cv;
}

// The intrusion's exit picture, drawn at (570, 448) over the rooms: the
// pressed look of the command box's EXIT (95..97), whose normal and hover
// pictures its exit button takes.
Canvas IntrusionExit() { return TextButton(60, 26, 2, "EXIT", {240, 70, 60}); }

// Spin arrows of 29 x 28 (the budget's levers, the troop window): the
// five-set of normal, upper pressed, upper hover, lower pressed, lower hover.
Canvas LeverArrows(int which) {
    Canvas cv(29, 28);
    auto half = [&](int y0, bool up, int state) {
        ButtonLook L = LookFor(state, {230, 210, 90});
        Bevel(cv, 0, y0, 29, 14, L.light, L.face, L.shadow, 2, state == 2);
        const double cx = 14.5 + (state == 2), cy = y0 + 7 + (state == 2);
        if (up)
            Poly(cv, {{cx, cy - 4}, {cx + 6, cy + 3}, {cx - 6, cy + 3}}, L.text);
        else
            Poly(cv, {{cx, cy + 4}, {cx + 6, cy - 3}, {cx - 6, cy - 3}}, L.text);
    };
    half(0, true, which == 1 ? 2 : which == 2 ? 1 : 0);
    half(14, false, which == 3 ? 2 : which == 4 ? 1 : 0);
    return cv;
}

void BuildButtons() {
    if (!Wanted("vvimages.rle")) return;
    std::vector<Canvas> img(147);
    auto triple = [&](int at, const std::function<Canvas(int)>& make) {
        for (int s = 0; s < 3; ++s) img[at + s] = make(s);
    };
    triple(0, ExitFrame);
    // The jump bar's members, each the size of its place in the cluster at
    // the top right of the sector screens. The factbook's hover lies apart
    // (13 is the alarm strip's), the system's at 43 (18, 19 and 133 are the
    // world view's, 20 the intrusion's exit picture).
    const char* jump[7] = {"VORTEX", "M", "F", "B", "S", "W", "A"};
    const int jumpAt[7][3] = {{4, 5, 6}, {8, 9, 10}, {12, 118, 14}, {15, 16, 17}, {43, 44, 45}, {21, 22, 23}, {24, 25, 26}};
    const int jumpW[7] = {54, 27, 21, 22, 27, 22, 22}, jumpH[7] = {39, 22, 26, 25, 21, 25, 27};
    const RGB jumpAccent[7] = {{120, 160, 255}, {70, 200, 120}, {240, 190, 80}, {230, 210, 90},
                               {80, 200, 230},  {230, 70, 60},  {180, 120, 230}};
    for (int k = 0; k < 7; ++k)
        for (int st = 0; st < 3; ++st) img[jumpAt[k][st]] = TextButton(jumpW[k], jumpH[k], st, jump[k], jumpAccent[k]);
    img[13] = AlarmStrip();
    img[20] = IntrusionExit();
    triple(27, [](int s) { return TextButton(58, 26, s, "ACCEPT", {90, 230, 110}); });
    triple(30, [](int s) { return TextButton(58, 26, s, "ACCEPT", {90, 230, 110}); });
    {
        Canvas c(90, 120);
        Bevel(c, 0, 0, 90, 120, {150, 160, 190}, {20, 26, 50}, {8, 10, 20}, 2);
        Seal(c, 45, 50, 30, {150, 160, 190}, {14, 22, 48});
        Text(c, gSmall, 45, 96, "HOST", {120, 235, 255}, 1, CENTRE);
        img[33] = c;
    }
    // The Exit of the tracer's windows and of the war report.
    triple(34, [](int s) { return TextButton(57, 25, s, "EXIT", {240, 70, 60}); });
    triple(37, SlotButton);
    triple(40, [](int s) { return TextButton(57, 25, s, "OK", {90, 230, 110}); });
    // The maps sector's world view button (the regional and overview
    // buttons at 112 and 115).
    img[18] = WorldViewButton(0);
    img[19] = WorldViewButton(1);
    img[133] = WorldViewButton(2);
    // The advisors' call buttons: slot 0 at 46..48, slot s at 48 + s (normal),
    // 53 + s (hover) and 58 + s (selected); the looks of an advisor out of
    // office: resigned 120 + slot, killed 126, scandal 127.
    static const char* const posts[6] = {"WHC", "NSA", "SS", "SD", "CIA", "EA"};
    static const int widths[6] = {50, 49, 42, 42, 42, 42};
    for (int slot = 0; slot < 6; ++slot) {
        const int at[3] = {slot == 0 ? 46 : 48 + slot, slot == 0 ? 47 : 53 + slot, slot == 0 ? 48 : 58 + slot};
        for (int st = 0; st < 3; ++st) img[at[st]] = CallButton(widths[slot], 44, st, posts[slot]);
        img[120 + slot] = CallButton(widths[slot], 44, 3, "OUT");
    }
    img[126] = CallButton(35, 36, 3, "KIA");
    img[127] = CallButton(43, 40, 3, "???");
    triple(64, ToggleButton);
    triple(67, RoundButton);
    triple(70, [](int s) { return TextButton(58, 26, s, "CANCEL", {240, 70, 60}); });
    // The command box: five category buttons, Undo and Send, the actions
    // dialog's Exit, Commit and Advice, its list lamp, the footer picture;
    // its spin arrows share 128..132.
    const char* category[5] = {"SOC", "ECO", "POL", "MIL", "NUC"};
    const int categoryAt[5] = {73, 76, 79, 82, 86};
    const RGB categoryAccent[5] = {{90, 230, 110}, {240, 190, 80}, {80, 160, 255}, {240, 110, 60}, {250, 220, 40}};
    for (int k = 0; k < 5; ++k)
        triple(categoryAt[k], [&](int s) { return CategoryButton(s, category[k], categoryAccent[k]); });
    triple(89, [](int s) { return TextButton(40, 20, s, "UNDO", {240, 190, 80}); });
    triple(92, [](int s) { return TextButton(40, 20, s, "SEND", {90, 230, 110}); });
    triple(95, [](int s) { return TextButton(60, 26, s, "EXIT", {240, 70, 60}); });
    triple(98, [](int s) { return TextButton(60, 26, s, "COMMIT", {90, 230, 110}); });
    triple(101, [](int s) { return TextButton(60, 26, s, "ADVICE", {180, 120, 230}); });
    triple(104, ListLamp);
    // The lever arrows: the budget's eight and the troop window's.
    for (int k = 0; k < 5; ++k) img[107 + k] = LeverArrows(k);
    triple(112, RegionalViewButton);
    triple(115, OverviewButton);
    img[119] = AidFooter();
    for (int k = 0; k < 5; ++k) img[128 + k] = SpinArrows(k);
    // The budget's reset plates, one for all eight levers.
    triple(134, [](int s) { return TextButton(42, 32, s, "RESET", {240, 190, 80}); });
    // Previous and next of the traitor case pages (the filter's targets,
    // the surveillance report, the investigation and the evidence).
    triple(137, [](int s) { return VortexArrow(31, 22, s, 3, false); });
    triple(144, [](int s) { return VortexArrow(47, 22, s, 2, false); });
    triple(141, SmallCheck);
    // Pictures of one look in every state: the status line's panel, the
    // filter toggle and overlay, the overview's statistics button and the
    // investigation folder.
    img[3] = StatusPanel();
    const RGB maps{70, 200, 120};
    img[7] = SymbolButton(17, 17, 0, maps, Funnel);
    img[11] = SymbolButton(17, 17, 0, maps, Sheets);
    img[85] = SymbolButton(17, 17, 0, maps, Bars);
    img[140] = FolderButton(0);

    std::vector<Picture> pics;
    for (int k = 0; k < 147; ++k) {
        if (img[k].w == 0) {
            Fail("button image " + std::to_string(k) + " not drawn");
            return;
        }
        pics.push_back(ArchivePicture(img[k]));
    }
    if (!gPng.empty()) {
        // A contact sheet of all 147 on the system background colour.
        Bytes sheet(size_t(640) * 480, 15);
        int x = 4, y = 4, rowH = 0;
        for (auto& p : pics) {
            if (x + p.w > 636) x = 4, y += rowH + 4, rowH = 0;
            for (int j = 0; j < p.h && y + j < 480; ++j)
                for (int i = 0; i < p.w; ++i)
                    if (p.pixels[size_t(j) * p.w + i]) sheet[size_t(y + j) * 640 + x + i] = p.pixels[size_t(j) * p.w + i];
            x += p.w + 4;
            rowH = std::max(rowH, p.h);
        }
        Preview("vvimages", 640, 480, sheet);
    }
    SaveArchive("vvimages.rle", pics);
}

// ---------------------------------------------------------------------------
// Event Vortex: the tunnel picture and its image archive (vortex.rle)

// The five slot bars' origins and their icons' corners and sizes, bar 1 (the
// nearest) first, where the game draws them.
const int kVortexBarY[5] = {350, 274, 214, 171, 140};
const int kVortexIconX[5] = {287, 285, 296, 304, 309}, kVortexIconY[5] = {325, 254, 199, 166, 145};
const int kVortexIconSize[5] = {64, 65, 44, 30, 20};
constexpr int VORTEX_BAR_W = 281; // from x 359 to the screen's edge

void BuildVortexBackground() {
    Animation("vexflics/vor_bkgd.flc", 640, 480, 1, 66, false, [](Canvas& cv, int) {
        Backdrop(cv, {2, 4, 16}, {8, 12, 34});
        // The tunnel: rings narrowing towards its far end above the bars.
        for (int k = 0; k < 14; ++k) {
            double t = k / 13.0;
            double rx = 40 + t * t * 330, ry = 16 + t * t * 190, cy = 150 + t * 150;
            for (int s = 0; s < 720; ++s) {
                double a = s * 2 * M_PI / 720;
                cv.Blend(int(320 + std::cos(a) * rx), int(cy + std::sin(a) * ry), Mix({30, 50, 120}, {90, 140, 255}, t),
                         0.35 + 0.4 * t);
            }
        }
        for (int k = 0; k < 16; ++k) {
            double a = k * 2 * M_PI / 16;
            Line(cv, 320 + std::cos(a) * 40, 150 + std::sin(a) * 16, 320 + std::cos(a) * 380, 300 + std::sin(a) * 220,
                 {24, 36, 80}, 1);
        }
        // The status strip under the status line (95, 24, 413 x 27) and the
        // alarm strip at the top left.
        FillRect(cv, 95, 24, 413, 27, {10, 12, 24});
        Frame(cv, 94, 23, 415, 29, {50, 60, 90}, 1);
        FillRect(cv, 10, 16, 100, 15, {16, 10, 12});
        Frame(cv, 9, 15, 102, 17, {70, 40, 40}, 1);
        Text(cv, gSmall, 14, 4, "EVENT VORTEX", {120, 160, 255}, 1, LEFT);
        // The jump bar's plate at the top right.
        Bevel(cv, 522, 8, 104, 114, {60, 70, 100}, {12, 16, 34}, {8, 10, 20}, 1);
        // The controls of time: backward and forward, the three scales and
        // the locator, on one console.
        Bevel(cv, 266, 52, 160, 84, {70, 80, 120}, {14, 18, 40}, {6, 8, 18}, 2);
        Text(cv, gSmall, 372, 68, "DAY", {180, 190, 220}, 1, LEFT);
        Text(cv, gSmall, 372, 86, "WEEK", {180, 190, 220}, 1, LEFT);
        Text(cv, gSmall, 372, 104, "MONTH", {180, 190, 220}, 1, LEFT);
        Text(cv, gSmall, 283, 68, "FIND", {180, 190, 220}, 1, CENTRE);
        // The browse buttons' well under the second bar.
        FillRect(cv, 358, 303, 82, 26, {8, 10, 24});
        Frame(cv, 357, 302, 84, 28, {60, 80, 140}, 1);
        // The icons' column at the mouth of each bar.
        for (int b = 0; b < 5; ++b) {
            int s = kVortexIconSize[b];
            Frame(cv, kVortexIconX[b] - 2, kVortexIconY[b] - 2, s + 4, s + 4, {60, 80, 140}, 1);
        }
        // The six call buttons' bay, the virtual host corner and the date.
        FillRect(cv, 0, 420, 640, 60, {10, 12, 26});
        FillRect(cv, 0, 420, 640, 2, {50, 60, 90});
        const int cx[6] = {17, 179, 246, 309, 374, 438}, cw[6] = {50, 49, 42, 42, 42, 42};
        for (int i = 0; i < 6; ++i) Bevel(cv, cx[i] - 2, 428, cw[i] + 4, 48, {50, 60, 90}, {16, 20, 40}, {6, 8, 18}, 1);
        Text(cv, gSmall, 44, 410, "VIRTUAL HOST", {90, 110, 160}, 1, CENTRE);
        FillRect(cv, 548, 456, 90, 16, {8, 10, 20});
    });
}

// An arrow button: state 0 normal, 1 highlighted, 2 pressed; the arrow
// points up (backward in time), down (forward), left or right.
Canvas VortexArrow(int w, int h, int state, int dir, bool transparent) {
    Canvas cv(w, h);
    if (transparent) std::fill(cv.alpha.begin(), cv.alpha.end(), 0);
    ButtonLook L = LookFor(state, {120, 160, 255});
    Bevel(cv, 0, 0, w, h, L.light, L.face, L.shadow, 2, state == 2);
    double cx = w / 2.0 + (state == 2), cy = h / 2.0 + (state == 2), r = std::min(w, h) * 0.3;
    std::vector<Pt> p;
    if (dir == 0) p = {{cx, cy - r}, {cx + r, cy + r * 0.7}, {cx - r, cy + r * 0.7}};
    else if (dir == 1) p = {{cx, cy + r}, {cx + r, cy - r * 0.7}, {cx - r, cy - r * 0.7}};
    else if (dir == 2) p = {{cx - r, cy}, {cx + r * 0.7, cy - r}, {cx + r * 0.7, cy + r}};
    else p = {{cx + r, cy}, {cx - r * 0.7, cy - r}, {cx - r * 0.7, cy + r}};
    Poly(cv, p, L.text);
    return cv;
}

// An event icon of a kind (0 none, 1 diplomacy and society, 2 economy,
// 3 covert and other, 4 military, 5 nuclear) in the size of its bar.
Canvas VortexIcon(int kind, int size) {
    Canvas cv(size, size, {8, 10, 24});
    static const RGB accent[6] = {{40, 50, 80},  {70, 200, 120}, {240, 190, 80},
                                  {180, 120, 230}, {230, 70, 60}, {250, 230, 60}};
    static const char* const glyph[6] = {"", "D", "$", "C", "M", "N"};
    double c = size / 2.0, r = size * 0.45;
    Disc(cv, c, c, r, Scale(accent[kind], 0.35));
    Disc(cv, c, c, r * 0.8, Scale(accent[kind], kind ? 0.75 : 0.45));
    // The browsed bar's icons (the only ones of its size) stand in the red
    // circle the tracer speaks of.
    if (size == kVortexIconSize[1]) Ring(cv, c, c, c - 0.5, 2, {235, 40, 40});
    if (kind) {
        const Font& f = size >= 40 ? gLarge : gSmall;
        Text(cv, f, int(c), int(c - f.height / 2.0), glyph[kind], {255, 255, 255}, 1, CENTRE);
    }
    return cv;
}

void BuildVortexImages() {
    if (!Wanted("vortex.rle")) return;
    std::vector<Canvas> img(13);
    {
        Canvas bar(VORTEX_BAR_W, 26);
        Bevel(bar, 0, 0, VORTEX_BAR_W, 26, {90, 120, 200}, {20, 30, 70}, {8, 10, 24}, 2);
        FillRect(bar, 12, 8, 254, 13, {0, 0, 0});
        img[0] = bar;
    }
    // Previous (1, 11, 12), next (2, 5, 8), backward (3, 6, 9), forward
    // (4, 7, 10): the normal, highlighted and pressed pictures.
    const int at[4][3] = {{1, 11, 12}, {2, 5, 8}, {3, 6, 9}, {4, 7, 10}};
    const int size[4][2] = {{47, 22}, {31, 22}, {36, 34}, {37, 35}};
    const int dir[4] = {2, 3, 0, 1};
    for (int b = 0; b < 4; ++b)
        for (int s = 0; s < 3; ++s) img[at[b][s]] = VortexArrow(size[b][0], size[b][1], s, dir[b], b < 2);
    std::vector<Picture> pics;
    for (const Canvas& c : img) pics.push_back(ArchivePicture(c));
    for (int kind = 0; kind < 6; ++kind)
        for (int bar = 0; bar < 5; ++bar) pics.push_back(ArchivePicture(VortexIcon(kind, kVortexIconSize[bar])));
    SaveArchive("vortex.rle", pics);
}

void BuildVortex() {
    BuildVortexBackground();
    BuildVortexImages();
}

} // namespace

int main(int argc, char** argv) {
    if (!genrun::ParseArgs("art", argc, argv, true, {{"--png", &gPng}})) return 2;
    std::string err;
    if (!assetio::LoadPalette((gOpt.data / "palette/master.txt").string(), gPal, &err)) {
        fprintf(stderr, "art: %s\n", err.c_str());
        return 1;
    }
    if (!LoadFont((gOpt.data / "fonts/6x10-ISO8859-1.bdf").string(), gSmall) ||
        !LoadFont((gOpt.data / "fonts/10x20-ISO8859-1.bdf").string(), gLarge)) {
        fprintf(stderr, "art: cannot read the fonts under %s/fonts\n", gOpt.data.c_str());
        return 1;
    }
    BuildCube();
    BuildButtons();
    BuildOpening();
    BuildFilmEvents();
    BuildHub();
    BuildSystem();
    BuildVortex();
    BuildSectors();
    if (!gPng.empty()) WriteSheets();
    return genrun::Finish();
}
