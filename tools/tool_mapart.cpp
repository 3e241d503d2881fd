// Generator of the maps sector's media: the exit icons of the map views and
// the country overview, the 61 pieces of the country overview's city picture
// ("Quads.rle") with their piece index for the game's code, the city sounds
// of the statistics pages (city\*.cmp), and CIADATA.FIL's fields the maps
// read (literacy and the factbook's estimates).
//
// usage: mapart DATA_DIR OUT_DIR [--index FILE] [--only NAME]...
//   --index FILE  where the piece index of Quads.rle is written (a C++
//                 initializer list of {offset, x, y}, one piece a line)
#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "tools/cmpfile.h"
#include "tools/flcfile.h"
#include "tools/genrun.h"
#include "tools/paint.h"
#include "tools/parallel.h"
#include "tools/rlearchive.h"

namespace {

using namespace paint;
using genrun::Fail;
using genrun::gOpt;
using genrun::Save;
using genrun::Wanted;
namespace fs = std::filesystem;

// Filled by the --index option through ParseArgs in main; when it stays empty, BuildQuads writes
// the archive but skips the piece index.
fs::path gIndexPath;

// ---- pictures with a see-through background -----------------------------------------

// Pixels left at the key colour stay transparent in the archive.
const RGB KEY = {255, 0, 255};

// Every pixel starts at the key colour, so any part of the canvas that no drawing call touches
// ends up transparent after ToPicture.
Canvas Keyed(int w, int h)
{
    Canvas c(w, h);
    for (RGB& p : c.px) p = KEY;
    return c;
}

// Only an exact match on all three channels counts, so a pixel that was blended even slightly away
// from the key colour stays opaque.
bool IsKey(const RGB& p) { return p.r == KEY.r && p.g == KEY.g && p.b == KEY.b; }

// Indices with 0 for the key colour; opaque black takes the darkest grey.
rlearchive::Picture ToPicture(const Canvas& c)
{
    rlearchive::Picture p;
    p.w = c.w;
    p.h = c.h;
    // Quantize converts every pixel, key pixels included. The loop below then overwrites them,
    // walking p.pixels and c.px with the same index, so Quantize must return one index per canvas
    // pixel in canvas order.
    p.pixels = Quantize(c);
    for (size_t i = 0; i < p.pixels.size(); ++i) {
        if (IsKey(c.px[i])) p.pixels[i] = 0;
        else if (p.pixels[i] == 0) p.pixels[i] = 232;
    }
    return p;
}

// ---- the exit icons -----------------------------------------------------------------

// A 30 x 32 doorway with an arrow stepping through it, looping.
void ExitIcon(const std::string& rel, RGB frame, RGB arrow)
{
    // Returns before drawing anything when --only leaves this file out.
    if (!Wanted(rel)) return;
    std::vector<Bytes> frames;
    // The arrow moves 1.5 px to the right in each of the eight frames. Frame 0 starts at x 3;
    // frame 7 starts at 13.5, with its tip at 13.5 + 12 = 25.5, just inside the door's right post
    // at x 26.
    for (int f = 0; f < 8; ++f) {
        Canvas cv(30, 32);
        Rect(cv, 0, 0, 30, 32, {10, 12, 24});
        Rect(cv, 1, 1, 28, 30, Mix(frame, {0, 0, 0}, 0.6));
        // The dark doorway covers x 15..26 and y 5..25; the three lines after it frame its top and
        // both sides.
        Rect(cv, 15, 5, 11, 20, {6, 6, 10});
        Line(cv, 15, 5, 26, 5, frame, 1);
        Line(cv, 15, 5, 15, 25, frame, 1);
        Line(cv, 26, 5, 26, 25, frame, 1);
        const double ax = 3 + f * 1.5;
        Poly(cv, {{ax, 13}, {ax + 7, 13}, {ax + 7, 10}, {ax + 12, 15}, {ax + 7, 20}, {ax + 7, 17}, {ax, 17}}, arrow);
        Text(cv, 15, 23, "EXIT", {255, 255, 255});
        // Each frame is stored as palette indices, so main must load gPal before this runs.
        frames.push_back(Quantize(cv));
    }
    Save(rel, flcfile::WriteFlc(30, 32, frames, &gPal, 120));
}

// ---- the city picture ---------------------------------------------------------------

struct Piece {
    Canvas cv;
    int x, y;
};

// Scales each channel by f, so a value below 1 darkens the colour.
RGB Shade(RGB c, double f) { return {c.r * f, c.g * f, c.b * f}; }

// Draws a block with a 2 px darker right edge and a grid of windows, 6 px apart vertically and 5
// px apart horizontally. seed goes up by one for each window, so each window gets its own draw,
// and lit is the chance that a window is lit.
void Building(Canvas& cv, double x, double ground, double w, double h, RGB body, uint32_t seed, double lit)
{
    Rect(cv, x, ground - h, w, h, body);
    Rect(cv, x + w - 2, ground - h, 2, h, Shade(body, 0.6));
    for (double wy = ground - h + 4; wy < ground - 4; wy += 6)
        for (double wx = x + 3; wx < x + w - 4; wx += 5)
            if (Rand01(seed++ * 7919u) < lit) Rect(cv, wx, wy, 2, 3, {250, 220, 120});
}

// GNP level 0..9: the skyline behind the city, from shacks to towers.
Canvas GnpPiece(int level)
{
    // The ground is the bottom row, 139. All randomness comes from seeds built from the level and
    // the building number, so every run draws the same skyline.
    Canvas cv = Keyed(360, 140);
    const double ground = 139;
    // Level 0 has 3 buildings and level 9 has 21. Their centres are spread evenly across 340 px.
    const int n = 3 + level * 2;
    for (int i = 0; i < n; ++i) {
        const double r = Rand01(1000u + uint32_t(level * 37 + i));
        const double w = 14 + r * 18;
        const double x = 8 + (340.0 - w) * (i + 0.5) / n;
        // The height grows with the level. At level 9 it is 10 + 114 × (0.5..1), which is 67 to
        // 124 px in a 140 px tall canvas.
        const double h = 10 + (15 + level * 11) * (0.5 + 0.5 * Rand01(2000u + uint32_t(level * 41 + i)));
        const RGB body = Mix({70, 70, 84}, {120, 140, 170}, level / 9.0 * r + 0.1);
        Building(cv, x, ground, w, h, body, uint32_t(level * 100 + i), 0.15 + level * 0.06);
        // From level 7 on, every third building gets a red mast 10 px tall.
        if (level >= 7 && i % 3 == 0) Line(cv, x + w / 2, ground - h, x + w / 2, ground - h - 10, {200, 60, 60}, 1);
    }
    Rect(cv, 0, ground - 3, 360, 4, {60, 60, 66});
    return cv;
}

// Military level 0..5: the base at the right, from a tent to missiles.
Canvas MilitaryPiece(int level)
{
    // Levels 0–1 are 70 px tall and the rest are 84 px tall. BuildQuads places them at y 203 and
    // 189, so both end at 273 and share one ground line.
    const int h = level < 2 ? 70 : 84;
    Canvas cv = Keyed(170, h);
    const double ground = h - 1;
    Rect(cv, 0, ground - 6, 170, 7, {70, 80, 50});
    Poly(cv, {{10, ground - 6}, {26, ground - 22}, {42, ground - 6}}, {110, 120, 70});
    // Draws one tank per level, 22 px apart, so the fifth tank at level 5 starts at x 138.
    for (int i = 0; i < level; ++i) {
        const double x = 50 + i * 22;
        Rect(cv, x, ground - 14, 18, 8, {90, 100, 60});
        Disc(cv, x + 9, ground - 16, 4, {80, 90, 55});
        Line(cv, x + 9, ground - 16, x + 20, ground - 19, {60, 66, 40}, 2);
    }
    // Level 2 adds the bunker, level 4 adds the radar dish and level 5 adds three missiles.
    if (level >= 2) {
        Poly(cv, {{60, ground - 6}, {60, ground - 30}, {80, ground - 42}, {100, ground - 30}, {100, ground - 6}},
             {100, 104, 96});
        Rect(cv, 72, ground - 22, 16, 16, {40, 40, 44});
    }
    if (level >= 4) {
        Line(cv, 140, ground - 6, 140, ground - 40, {160, 160, 170}, 2);
        Disc(cv, 140, ground - 44, 7, {180, 190, 200});
    }
    if (level >= 5)
        for (int i = 0; i < 3; ++i) {
            const double x = 112 + i * 9;
            Rect(cv, x, ground - 60, 5, 54, {210, 210, 215});
            Poly(cv, {{x, ground - 60}, {x + 2.5, ground - 68}, {x + 5, ground - 60}}, {220, 60, 50});
        }
    return cv;
}

// Nuclear tech 1..6: the plant or the missile at the far right, taller with the level.
Canvas NuclearPiece(int level, int top)
{
    // The height is 290 − top, so every level ends at y 290 in the city picture. For example, top
    // 214 gives 76 px and top 137 gives 153 px.
    const int h = 290 - top;
    Canvas cv = Keyed(70, h);
    const double ground = h - 1;
    // Only levels 1, 2 and 3 get their own drawings; levels 4 to 6 all share the rocket in the
    // last branch.
    if (level == 1) {
        Poly(cv, {{8, ground}, {14, ground - 40}, {30, ground - 40}, {36, ground}}, {170, 170, 176});
        Disc(cv, 52, ground - 14, 14, {190, 190, 200});
        Rect(cv, 38, ground - 14, 28, 14, {190, 190, 200});
    } else if (level == 2) {
        Rect(cv, 20, ground - 30, 30, 30, {110, 112, 120});
        Rect(cv, 28, ground - 50, 14, 20, {140, 140, 150});
    } else if (level == 3) {
        Disc(cv, 35, ground - h * 0.7, 22, {240, 160, 60});
        Rect(cv, 29, ground - h * 0.7, 12, h * 0.7, {220, 130, 50});
        Disc(cv, 35, ground - h * 0.7, 12, {255, 230, 150});
    } else {
        // top2 works out to ground − h + 10 = 9, so the nose always starts at row 9 and the rocket
        // grows with the canvas height.
        const double top2 = ground - (h - 10);
        Rect(cv, 28, top2 + 10, 14, ground - top2 - 10, {220, 220, 226});
        Poly(cv, {{28, top2 + 10}, {35, top2}, {42, top2 + 10}}, {220, 60, 50});
        Poly(cv, {{28, ground - 12}, {20, ground}, {28, ground}}, {160, 160, 170});
        Poly(cv, {{42, ground - 12}, {50, ground}, {42, ground}}, {160, 160, 170});
        for (double y = top2 + 20; y < ground - 10; y += 18) Rect(cv, 28, y, 14, 2, {90, 90, 100});
    }
    return cv;
}

// Per capita level 0..9: the streets in front, from huts to lit avenues.
Canvas PerCapitaPiece(int level)
{
    // The street is a 20 px band along the bottom, 300 px wide. The houses stand on top of it.
    Canvas cv = Keyed(360, 150);
    const double ground = 149;
    Rect(cv, 0, ground - 20, 300, 21, Mix({90, 70, 50}, {80, 86, 96}, level / 9.0));
    for (int i = 0; i < 6 + level; ++i) {
        // The house count is 6 + level, spread over 280 px. At level 9 that is 15 houses 18.7 px
        // apart, each 29.5 px wide, so neighbours overlap.
        const double x = 4 + i * (280.0 / (6 + level));
        const double w = 16 + level * 1.5, h = 10 + level * 4 + 6 * Rand01(3000u + uint32_t(level * 13 + i));
        const RGB wall = Mix({130, 100, 70}, {220, 210, 190}, level / 9.0);
        const RGB roof = Mix({110, 80, 50}, {170, 60, 50}, level / 9.0);
        Rect(cv, x, ground - 20 - h, w, h, wall);
        Poly(cv, {{x - 2, ground - 20 - h}, {x + w / 2, ground - 28 - h}, {x + w + 2, ground - 20 - h}}, roof);
        // Houses get a lit window from level 3, and the canvas gets one car per level and, from
        // level 6, five trees.
        if (level >= 3) Rect(cv, x + w / 3, ground - 20 - h / 2, 4, 5, {250, 220, 120});
    }
    for (int i = 0; i < level; ++i) {
        const double x = 20 + i * 28;
        Rect(cv, x, ground - 8, 14, 5, Mix({200, 40, 40}, {40, 90, 200}, Rand01(4000u + uint32_t(i))));
        Disc(cv, x + 3, ground - 3, 2, {20, 20, 20});
        Disc(cv, x + 11, ground - 3, 2, {20, 20, 20});
    }
    if (level >= 6)
        for (int i = 0; i < 5; ++i) Disc(cv, 30 + i * 55, ground - 40 - level * 3, 6, {60, 140, 60});
    return cv;
}

// Manpower: one squad each, piece 0 up to the level.
Canvas ManpowerPiece(int i)
{
    // Draws three soldiers 8 px apart. Their uniform colour shifts with i/11, so each of the
    // twelve pieces looks a little different.
    Canvas cv = Keyed(26, 20);
    for (int k = 0; k < 3; ++k) {
        const double x = 4 + k * 8;
        Disc(cv, x, 4, 2.5, {200, 170, 140});
        Rect(cv, x - 2.5, 7, 5, 8, Mix({70, 90, 50}, {90, 80, 60}, i / 11.0));
        Line(cv, x - 1.5, 15, x - 1.5, 19, {40, 40, 30}, 1.5);
        Line(cv, x + 1.5, 15, x + 1.5, 19, {40, 40, 30}, 1.5);
    }
    return cv;
}

// Influence level 0..9: the seat of government at the left.
Canvas InfluencePiece(int level, int top)
{
    // Like NuclearPiece, the height 290 − top ends the piece at y 290. BuildQuads passes top = 198
    // − 2·level, giving heights from 92 to 110 px.
    const int h = 290 - top;
    Canvas cv = Keyed(200, h);
    const double ground = h - 1;
    // The building widens by 10 px per level, from 70 to 160, and the canvas is 200 px wide.
    const double w = 70 + level * 10, x = 10;
    const RGB stone = Mix({150, 140, 120}, {235, 232, 220}, level / 9.0);
    Rect(cv, x, ground - 30, w, 30, stone);
    for (double cx = x + 6; cx < x + w - 4; cx += 10) Rect(cv, cx, ground - 28, 3, 26, Shade(stone, 0.8));
    Poly(cv, {{x - 4, ground - 30}, {x + w / 2, ground - 44}, {x + w + 4, ground - 30}}, Shade(stone, 0.9));
    if (level >= 3) Disc(cv, x + w / 2, ground - 46 - level, 10 + level, stone);
    // The number of flags is level/2, rounded down, so level 9 gets four. They alternate blue and
    // red from the left.
    for (int f = 0; f < level / 2; ++f) {
        const double fx = x + 8 + f * 18;
        Line(cv, fx, ground - 30, fx, ground - 56, {200, 200, 200}, 1);
        Rect(cv, fx, ground - 56, 10, 6, f % 2 ? RGB{200, 40, 40} : RGB{40, 60, 180});
    }
    return cv;
}

// Fallout class 0..2: a stipple of poisoned air over the city.
Canvas FalloutPiece(int cls)
{
    Canvas cv = Keyed(330, 160);
    // The dot spacing is 7, 5 or 3 px for classes 0, 1 and 2. Every other row is shifted by half a
    // step, which staggers the grid, and the position-and-class hash keeps about 70% of the dots.
    const int step = 7 - cls * 2;
    for (int y = 0; y < 160; y += step)
        for (int x = (y / step) % 2 * step / 2; x < 330; x += step)
            if (Rand01(uint32_t(x * 977 + y * 131 + cls)) < 0.7) cv.Blend(x, y, {150, 200, 40});
    return cv;
}

// The change marker of a quadrant: its outline, framed in yellow.
Canvas OverlayPiece(const std::vector<Pt>& outline)
{
    // The size comes from the largest coordinates plus 4, which leaves 2 px of margin on every
    // side for the 3 px line. The outline points are taken to be non-negative.
    double w = 0, h = 0;
    for (const Pt& p : outline) w = std::max(w, p.x), h = std::max(h, p.y);
    Canvas cv = Keyed(int(w) + 4, int(h) + 4);
    for (size_t i = 0; i < outline.size(); ++i) {
        // The modulo joins the last point back to the first, which closes the outline.
        const Pt a = outline[i], b = outline[(i + 1) % outline.size()];
        Line(cv, a.x + 2, a.y + 2, b.x + 2, b.y + 2, {255, 230, 40}, 3);
    }
    return cv;
}

void BuildQuads()
{
    if (!Wanted("Quads.rle")) return;
    // A piece's position in this list is its number in the archive and in the index. The game code
    // reads pieces by that number, so the push order must not change.
    std::vector<Piece> pieces;
    // The quadrants' outlines at the markers' places (rear, right, front, left).
    pieces.push_back({OverlayPiece({{108, 25}, {216, 54}, {100, 93}, {0, 50}}), 179, 149});
    pieces.push_back({OverlayPiece({{0, 0}, {127, 0}, {127, 93}, {13, 93}}), 408, 202});
    pieces.push_back({OverlayPiece({{177, 0}, {369, 22}, {198, 104}, {8, 0}}), 59, 274});
    pieces.push_back({OverlayPiece({{177, 0}, {236, 16}, {67, 64}, {14, 35}}), 0, 207});
    // The pieces add up as 4 overlays, 10 GNP, 6 military, 6 nuclear, 10 per capita, 12 manpower,
    // 10 influence and 3 fallout, which is 61.
    for (int l = 0; l < 10; ++l) pieces.push_back({GnpPiece(l), 170, 80});
    for (int l = 0; l < 6; ++l) pieces.push_back({MilitaryPiece(l), 272, l < 2 ? 203 : 189});
    static const int kNuclearTop[6] = {214, 199, 184, 168, 152, 137};
    for (int l = 1; l <= 6; ++l) pieces.push_back({NuclearPiece(l, kNuclearTop[l - 1]), 450, kNuclearTop[l - 1]});
    for (int l = 0; l < 10; ++l) pieces.push_back({PerCapitaPiece(l), 68, 220});
    static const int kManpower[12][2] = {{281, 211}, {281, 209}, {292, 213}, {303, 216}, {314, 220}, {325, 223},
                                         {336, 227}, {347, 230}, {358, 234}, {369, 238}, {386, 243}, {399, 248}};
    for (int i = 0; i < 12; ++i) pieces.push_back({ManpowerPiece(i), kManpower[i][0], kManpower[i][1]});
    for (int l = 0; l < 10; ++l) {
        const int top = 198 - l * 2;
        pieces.push_back({InfluencePiece(l, top), 14, top});
    }
    pieces.push_back({FalloutPiece(0), 231, 210});
    pieces.push_back({FalloutPiece(1), 231, 210});
    pieces.push_back({FalloutPiece(2), 231, 206});
    if (pieces.size() != 61) {
        Fail("Quads.rle: " + std::to_string(pieces.size()) + " pieces, not 61");
        return;
    }
    std::vector<rlearchive::Picture> pics;
    for (const Piece& p : pieces) pics.push_back(ToPicture(p.cv));
    std::error_code ec;
    // The error code is not checked here; if the folder cannot be made, WriteArchive fails and
    // reports it.
    fs::create_directories(gOpt.out, ec);
    std::vector<int32_t> offsets;
    std::string err;
    // On success, offsets holds each picture's position in the archive, in the same order as pics,
    // and the index is built from it.
    if (!rlearchive::WriteArchive((gOpt.out / "Quads.rle").string(), pics, 0, false, offsets, &err)) {
        Fail("Quads.rle: " + err);
        return;
    }
    ++gOpt.written;
    if (gIndexPath.empty()) return;
    std::ostringstream index;
    index << "// The piece index of Quads.rle, written by mapart: {offset, x, y}.\n";
    // Each line pairs the archive offset of a piece with the place it was pushed with.
    for (size_t i = 0; i < pieces.size(); ++i)
        index << "{" << offsets[i] << ", " << pieces[i].x << ", " << pieces[i].y << "},\n";
    const std::string text = index.str();
    // Written only when it changed, so that the game is not rebuilt for nothing.
    Bytes old;
    if (assetio::ReadWholeFile(gIndexPath.string(), old) && std::string(old.begin(), old.end()) == text) return;
    fs::create_directories(gIndexPath.parent_path(), ec);
    if (!assetio::WriteWholeFile(gIndexPath.string(), Bytes(text.begin(), text.end())))
        Fail("cannot write " + gIndexPath.string());
}

// ---- the city sounds ---------------------------------------------------------------

constexpr int RATE = cmpfile::CMP_RATE;

// A 32-bit linear congruential generator that wraps modulo 2^32. Next keeps the top 24 bits and
// maps them to [−1, 1): 0 gives −1 and 2^24 − 1 gives just under 1.
struct Noise {
    uint32_t state;
    double Next()
    {
        state = state * 1664525u + 1013904223u;
        return (state >> 8) / double(1 << 24) * 2 - 1;
    }
};

// A clip of the family (qgnp traffic and machines, qmil drums and engines,
// qpol crowds and a gavel, qqual birds and water, qwind, qbaby soft cries),
// varied by its number.
std::vector<int16_t> CityClip(const std::string& family, int n)
{
    const double seconds = 2.0;
    // Each clip is two seconds of samples at the CMP rate.
    std::vector<double> s(size_t(seconds * RATE));
    // The seed uses only n and the family name's length. For the same n, qgnp and qmil therefore
    // start from the same noise, and they differ only in their added layers.
    Noise rnd{uint32_t(n * 2654435761u + family.size())};
    double lp = 0, lp2 = 0;
    // The value is the smoothing factor of the two low-pass stages below. A smaller value gives a
    // duller noise: wind is the darkest and crowds the brightest.
    const double cut = family == "qwind" ? 0.01 : family == "qpol" ? 0.08 : 0.03;
    for (size_t i = 0; i < s.size(); ++i) {
        const double t = double(i) / RATE;
        lp += (rnd.Next() - lp) * cut;
        lp2 += (lp - lp2) * cut;
        // For wind, the gain swells between 0.6 and 1.0 of 6 over a 1.7 s period. Every other
        // family uses a fixed gain of 2.5.
        double v = lp2 * (family == "qwind" ? 6 * (0.6 + 0.4 * std::sin(2 * M_PI * t / 1.7)) : 2.5);
        // Traffic adds a hum at 60 + 7n Hz whose loudness pulses once per second.
        if (family == "qgnp") v += 0.15 * std::sin(2 * M_PI * (60 + n * 7) * t) * (0.5 + 0.5 * std::sin(2 * M_PI * t));
        if (family == "qmil") {
            // The drum rate is 1.5, 2, 2.5 or 3 beats per second, chosen by n % 4. Each hit decays
            // with exp(−30 × fraction of the beat), not with seconds.
            const double beat = std::fmod(t * (1.5 + n % 4 * 0.5), 1.0);
            v += 0.5 * std::exp(-beat * 30) * std::sin(2 * M_PI * 70 * t);
        }
        // Every third crowd clip gets a noise knock every 0.7 s. Each knock draws from rnd as
        // well, which shifts the rest of that clip's noise.
        if (family == "qpol" && n % 3 == 0) {
            const double knock = std::fmod(t, 0.7);
            v += 0.6 * std::exp(-knock * 60) * rnd.Next();
        }
        if (family == "qqual") {
            // Birds chirp one to five times per second, chosen by n % 5. Each chirp is a rising
            // sweep that fills the first 12% of its cycle.
            const double chirp = std::fmod(t * (1 + n % 5), 1.0);
            if (chirp < 0.12) v += 0.25 * std::sin(2 * M_PI * (2500 + 1500 * chirp / 0.12 + n * 40) * t);
        }
        if (family == "qbaby") {
            const double cry = std::fmod(t, 1.0);
            if (cry < 0.6) v += 0.2 * std::sin(2 * M_PI * (420 + 80 * std::sin(2 * M_PI * 3 * t) + n * 30) * t);
        }
        // A short fade at both ends, so that clips follow each other without clicks.
        const double edge = std::min({1.0, t / 0.05, (seconds - t) / 0.05});
        s[i] = v * edge;
    }
    std::vector<int16_t> pcm(s.size());
    // Samples are scaled by 9000 and clamped to ±32000, so loud peaks flatten instead of wrapping
    // around.
    for (size_t i = 0; i < s.size(); ++i) pcm[i] = int16_t(std::clamp(s[i] * 9000, -32000.0, 32000.0));
    return pcm;
}

void BuildCitySounds()
{
    struct Family {
        const char* name;
        int count;
    };
    // qbaby4 is the start menu's night city, made with the screens' music.
    static const Family kFamilies[] = {{"qgnp", 12}, {"qmil", 24}, {"qpol", 11}, {"qqual", 35}, {"qwind", 0}, {"qbaby", 3}};
    // Each entry holds an output path together with its family and number. A count of 0 makes one
    // unnumbered file, city/qwind.cmp with n 0; the other families are numbered from 1. That gives
    // 86 clips in all.
    std::vector<std::pair<std::string, std::pair<std::string, int>>> todo;
    for (const Family& f : kFamilies) {
        if (f.count == 0) todo.push_back({"city/" + std::string(f.name) + ".cmp", {f.name, 0}});
        for (int i = 1; i <= f.count; ++i)
            todo.push_back({"city/" + std::string(f.name) + std::to_string(i) + ".cmp", {f.name, i}});
    }
    // The shared counter hands out each index exactly once, so workers never encode the same clip
    // twice.
    std::atomic<size_t> next{0};
    auto worker = [&] {
        for (size_t i; (i = next++) < todo.size();)
            if (Wanted(todo[i].first))
                Save(todo[i].first, cmpfile::Encode(CityClip(todo[i].second.first, todo[i].second.second)));
    };
    parallel::RunOnAllCores(worker, 4);
}

// ---- CIADATA.FIL ------------------------------------------------------------------

std::vector<std::map<std::string, std::string>> ReadTable(const fs::path& path)
{
    // The first line supplies the column names. Each later non-empty line becomes a map from
    // column name to cell: cells beyond the header are dropped, and missing cells are simply
    // absent. A file that cannot be read gives no rows.
    std::ifstream in(path);
    std::string line;
    std::vector<std::string> head;
    std::vector<std::map<std::string, std::string>> rows;
    if (!std::getline(in, line)) return rows;
    std::stringstream hs(line);
    for (std::string cell; std::getline(hs, cell, '\t');) head.push_back(cell);
    while (std::getline(in, line)) {
        if (line.empty()) continue;
        std::map<std::string, std::string> row;
        std::stringstream ss(line);
        std::string cell;
        for (size_t k = 0; std::getline(ss, cell, '\t') && k < head.size(); ++k) row[head[k]] = cell;
        rows.push_back(row);
    }
    return rows;
}

void BuildCiaData()
{
    if (!Wanted("CIADATA.FIL")) return;
    const auto figures = ReadTable(gOpt.data / "world/figures.tsv");
    const auto literacy = ReadTable(gOpt.data / "world/literacy.tsv");
    // Both tables must hold exactly 174 rows. A literacy row's country number is checked against
    // its position, but figures rows are taken by position alone.
    if (figures.size() != 174 || literacy.size() != 174) {
        Fail("CIADATA.FIL: world/figures.tsv and world/literacy.tsv must hold the 174 countries");
        return;
    }
    // The file holds 174 records of 85 bytes each. Any byte not set below stays zero.
    Bytes file(174 * 85, 0);
    // memcpy writes the values at unaligned offsets in the host's byte order.
    auto putF32 = [&](size_t at, float v) { std::memcpy(&file[at], &v, 4); };
    auto putF64 = [&](size_t at, double v) { std::memcpy(&file[at], &v, 8); };
    for (size_t c = 0; c < 174; ++c) {
        const int pct = std::stoi(literacy[c].at("literacy_pct"));
        if (std::stoi(literacy[c].at("number")) != int(c) || pct < 0 || pct > 100) {
            Fail("CIADATA.FIL: world/literacy.tsv row " + std::to_string(c) + " is not country " + std::to_string(c) +
                 " with a percentage");
            return;
        }
        // For example, country 2 starts at byte 170 and its literacy goes to byte 188. The fields
        // at 64 (4 bytes), 73 (8 bytes) and 81 (4 bytes) fill the record up to byte 85.
        const size_t at = c * 85;
        file[at + 18] = uint8_t(pct);
        // The estimates are the figures of the starting world, as the
        // factbook's analysts knew them.
        putF32(at + 64, std::stof(figures[c].at("ethic")));
        putF64(at + 73, std::stod(figures[c].at("police_level")));
        putF32(at + 81, std::stof(figures[c].at("ambition")));
    }
    Save("CIADATA.FIL", file);
}

} // namespace

int main(int argc, char** argv)
{
    // Bad arguments exit with 2, and a missing palette or font exits with 1, before any file is
    // built.
    if (!genrun::ParseArgs("mapart", argc, argv, true, {{"--index", &gIndexPath}})) return 2;
    std::string err;
    // The palette and the font must be loaded before any builder runs, because the builders
    // quantize against gPal and draw text.
    if (!assetio::LoadPalette((gOpt.data / "palette/master.txt").string(), gPal, &err)) {
        std::fprintf(stderr, "mapart: %s\n", err.c_str());
        return 1;
    }
    Bytes raw;
    if (!assetio::ReadWholeFile((gOpt.data / "fonts/6x10-ISO8859-1.bdf").string(), raw) ||
        !fontfile::ParseBdf(std::string(raw.begin(), raw.end()), gFont)) {
        std::fprintf(stderr, "mapart: cannot read fonts/6x10-ISO8859-1.bdf\n");
        return 1;
    }
    BuildCube();
    ExitIcon("vexflics/map_exit.flc", {70, 200, 120}, {250, 220, 40});
    ExitIcon("vexflics/map_exi3.flc", {240, 190, 80}, {120, 235, 255});
    BuildQuads();
    BuildCiaData();
    // The sounds are built last and spread over several threads, while every builder before them
    // runs on this thread.
    BuildCitySounds();
    return genrun::Finish();
}
