// actart: the films and sounds of the action cinematics (the covert
// operations and the nuclear strike), the warning voice of a strike on the
// U.S. and the Chief of Staff's confirmation clips, in the master palette and
// the game's sound format.
//   actart DATA_DIR OUT_DIR [--only NAME]...
// DATA_DIR holds palette/ and fonts/; OUT_DIR gets cinema/, sysvoice/ and
// advisors/<code>/. Voices are spoken by espeak-ng when it is installed and
// are silent clips of the same name otherwise. --only limits the run to the
// named files (e.g. cinsab.flc, syswarn1.cmp).
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <functional>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "tools/assetio.h"
#include "tools/genrun.h"
#include "tools/cmpfile.h"
#include "tools/speech.h"
#include "tools/flcfile.h"
#include "tools/fontfile.h"
#include "tools/paint.h"
#include "tools/parallel.h"

extern char** environ;

namespace fs = std::filesystem;
using assetio::Bytes;

namespace {

using genrun::gOpt;
using genrun::Save;
using genrun::Wanted;

// ---------------------------------------------------------------------------
// Pictures (canvas, shapes and text: tools/paint.h)

using namespace paint;

// Head and shoulders of a standing figure with its feet at (cx, by).
void Figure(Canvas& cv, double cx, double by, double s, RGB c, double a = 1.0)
{
    // The torso is a trapezoid rising 30*s from the feet, and the head is a disc of radius 5*s
    // centred 35*s up, so the figure stands 40*s tall; e.g. s=3 gives 120 pixels.
    Poly(cv, {{cx - 9 * s, by}, {cx - 8 * s, by - 26 * s}, {cx - 5 * s, by - 30 * s}, {cx + 5 * s, by - 30 * s},
              {cx + 8 * s, by - 26 * s}, {cx + 9 * s, by}},
         c, a);
    Disc(cv, cx, by - 35 * s, 5 * s, c, a);
}

// An explosion of age t (0 just lit .. 1 spent) and size r.
void Blast(Canvas& cv, double cx, double cy, double r, double t)
{
    // Ages outside 0..1 draw nothing, so callers can pass (frame - start) / duration on every
    // frame without checking whether the blast has begun or ended.
    if (t < 0 || t > 1) return;
    // k eases from 0 to 1 over the first third of the blast along a quarter sine wave; e.g. at
    // t=1/6 it is sin(pi/4), about 0.71. It then holds at 1 while the core shrinks with (1 - t).
    double k = std::sin(std::min(1.0, t * 3) * M_PI / 2);
    Glow(cv, cx, cy, r * (0.6 + k), {255, 200, 90}, 1.0 - t * 0.7);
    Disc(cv, cx, cy, r * 0.5 * k * (1 - t), {255, 250, 210});
    // Ten smoke puffs are spaced 0.63 radians apart, about one full turn, and turn slowly with t;
    // their vertical offset is squashed to 0.7.
    for (int i = 0; i < 10; ++i) {
        double ang = i * 0.63 + t, d = r * (0.3 + k * 0.9);
        Disc(cv, cx + std::cos(ang) * d, cy + std::sin(ang) * d * 0.7, r * 0.22 * (1 - t * 0.5), {80 + 60 * (1 - t), 60, 50},
             0.6 * (1 - t));
    }
}

const RGB kBlack{0, 0, 0};

// Frames are drawn independently: each worker takes the next index from the atomic counter, draws
// into its own canvas and stores the quantized frame at that index, so the film's order does not
// depend on which thread finishes first. Draw callbacks must therefore depend only on the frame
// number and must be callable from several threads at once. Files not selected by --only are
// skipped before any drawing.
void Film(const std::string& name, int w, int h, int frames, int speed, const std::function<void(Canvas&, int)>& draw)
{
    std::string rel = "cinema/" + name;
    if (!Wanted(rel)) return;
    std::vector<Bytes> out{size_t(frames)};
    std::atomic<int> next{0};
    auto worker = [&] {
        for (int i; (i = next++) < frames;) {
            Canvas cv(w, h);
            draw(cv, i);
            out[size_t(i)] = Quantize(cv);
        }
    };
    parallel::RunOnAllCores(worker);
    Save(rel, flcfile::WriteFlc(w, h, out, &gPal, speed));
}

// A night city skyline along the bottom of the canvas.
void Skyline(Canvas& cv, uint32_t seed, RGB c, double lit)
{
    // Buildings are laid out left to right, 20..59 pixels wide and drawn 2 pixels narrower to
    // leave gaps, with heights of 30 plus up to 30% of the canvas. Since every choice comes from
    // Rand01 of the seed, each independently drawn frame shows the same skyline.
    for (int x = 0, i = 0; x < cv.w; ++i) {
        int bw = 20 + int(Rand01(seed + i) * 40), bh = 30 + int(Rand01(seed + 100 + i) * cv.h * 0.3);
        Rect(cv, x, cv.h - bh, bw - 2, bh, c);
        for (int wy = cv.h - bh + 6; wy < cv.h - 6; wy += 9)
            for (int wx = x + 4; wx < x + bw - 6; wx += 7)
                if (Rand01(seed * 7 + wx * 31 + wy) < lit) Rect(cv, wx, wy, 3, 4, {230, 200, 110});
        x += bw;
    }
}

void BuildFilms()
{
    // Human rights: a candle vigil in a square, the banner rising.
    Film("cinhr.flc", 640, 480, 50, 80, [](Canvas& cv, int f) {
        VGrad(cv, {10, 14, 40}, {40, 30, 60});
        Skyline(cv, 3, {20, 20, 34}, 0.15);
        Rect(cv, 0, 400, 640, 80, {30, 26, 36});
        for (int i = 0; i < 40; ++i) {
            double x = 16 + i * 16 + Rand01(i) * 8, by = 420 + Rand01(i + 50) * 50;
            Figure(cv, x, by, 1.1 + Rand01(i + 9) * 0.3, {12, 10, 18});
            // Each candle flickers between 0.4 and 1.0 of its glow radius, with its own phase
            // offset of i*1.7.
            double fl = 0.7 + 0.3 * std::sin(f * 0.9 + i * 1.7);
            Glow(cv, x + 6, by - 30, 10 * fl, {255, 190, 80}, 0.8);
            Disc(cv, x + 6, by - 30, 1.6, {255, 240, 180});
        }
        // The banner rises 40 pixels over the first 30 frames and then holds.
        double rise = std::min(1.0, f / 30.0);
        Rect(cv, 150, 120 - rise * 40, 340, 60, {220, 220, 210}, 0.9);
        Text(cv, 320, 132 - int(rise * 40), "HUMAN RIGHTS NOW", {150, 20, 20}, 2);
    });
    // Assassination: a dagger in a corridor, a rifle sight on a podium, a
    // poisoned goblet (the last is shown as one still).
    Film("cinasdag.flc", 640, 480, 36, 80, [](Canvas& cv, int f) {
        VGrad(cv, {20, 16, 14}, {50, 40, 30});
        Poly(cv, {{0, 0}, {250, 150}, {250, 380}, {0, 480}}, {30, 24, 20});
        Poly(cv, {{640, 0}, {390, 150}, {390, 380}, {640, 480}}, {30, 24, 20});
        Rect(cv, 250, 150, 140, 230, {70, 60, 46});
        Figure(cv, 320, 380, 3.0, {10, 8, 8});
        double t = f / 35.0;
        // Over the 36 frames the blade moves from x=520 to x=320 along an arc that peaks 60 pixels
        // higher halfway through.
        double bx = 520 - t * 200, by = 300 - std::sin(t * M_PI) * 60;
        Line(cv, bx, by, bx + 60, by - 20, {210, 215, 225}, 5);
        Rect(cv, bx + 58, by - 30, 16, 22, {60, 40, 30});
        // The red wash starts at frame 25 and grows by 1/14 per frame until it is capped at 0.6,
        // which it first reaches at frame 33 (9/14 is about 0.64).
        if (f > 24) Rect(cv, 0, 0, 640, 480, {160, 0, 0}, std::min(0.6, (f - 24) / 14.0));
    });
    Film("cinasgun.flc", 640, 480, 36, 80, [](Canvas& cv, int f) {
        VGrad(cv, {90, 120, 170}, {170, 180, 190});
        Rect(cv, 200, 300, 240, 180, {120, 110, 100});
        Rect(cv, 280, 250, 80, 50, {90, 70, 60});
        Figure(cv, 320, 300, 2.2, {30, 30, 40});
        double t = std::min(1.0, f / 24.0);
        // The sight slides from (120,120) to (320,225) over frames 0..24 and stays there; every
        // pixel farther than 150 from its centre is painted black, which leaves a round view.
        double cx = 120 + (320 - 120) * t, cy = 120 + (225 - 120) * t;
        for (int y = 0; y < 480; ++y)
            for (int x = 0; x < 640; ++x)
                if (std::hypot(x - cx, y - cy) > 150) cv.Blend(x, y, kBlack);
        Line(cv, cx - 150, cy, cx + 150, cy, kBlack, 2);
        Line(cv, cx, cy - 150, cx, cy + 150, kBlack, 2);
        // A white flash covers frames 26 to 28, followed by a red tint from frame 29 on.
        if (f >= 26 && f <= 28) Rect(cv, 0, 0, 640, 480, {255, 255, 255}, 0.8);
        if (f > 28) Rect(cv, 0, 0, 640, 480, {120, 0, 0}, 0.5);
    });
    Film("cinaspoi.flc", 640, 480, 8, 100, [](Canvas& cv, int f) {
        VGrad(cv, {30, 20, 20}, {70, 40, 30});
        Rect(cv, 0, 320, 640, 160, {90, 50, 30});
        for (int i = 0; i < 5; ++i) Disc(cv, 80 + i * 120, 380, 34, {220, 220, 210});
        Poly(cv, {{290, 220}, {350, 220}, {335, 290}, {305, 290}}, {200, 170, 60});
        Rect(cv, 316, 290, 8, 50, {200, 170, 60});
        Rect(cv, 295, 340, 50, 8, {200, 170, 60});
        // Six fume puffs stack upward 18 pixels apart, each swaying with sin(f + k); the film has
        // only 8 frames.
        for (int k = 0; k < 6; ++k) Glow(cv, 320 + std::sin(f + k) * 12, 200 - k * 18, 20, {80, 220, 90}, 0.35);
    });
    // Coup: armour rolls up to the palace, the flag comes down and another
    // goes up.
    Film("cincoup.flc", 640, 480, 60, 80, [](Canvas& cv, int f) {
        VGrad(cv, {120, 90, 80}, {200, 150, 110});
        Rect(cv, 0, 380, 640, 100, {90, 80, 70});
        Rect(cv, 160, 200, 320, 180, {170, 160, 150});
        Poly(cv, {{150, 200}, {320, 130}, {490, 200}}, {140, 130, 120});
        for (int i = 0; i < 6; ++i) Rect(cv, 180 + i * 52, 230, 14, 150, {200, 195, 185});
        double pole = 60;
        Rect(cv, 318, 130 - pole, 4, pole, {60, 60, 60});
        // The blue flag drops 2 pixels per frame, from 70 down to 128 at frame 29. From frame 30
        // the red flag starts at 130 and climbs back to 72 by frame 59.
        double flagY = f < 30 ? 130 - pole + f * 2.0 : 130 - pole + (60 - f) * 2.0;
        RGB flag = f < 30 ? RGB{40, 80, 200} : RGB{200, 30, 30};
        Rect(cv, 322, flagY, 40, 24, flag);
        for (int k = 0; k < 3; ++k) {
            // The three tanks advance 6 pixels per frame, 160 pixels apart; a muzzle flash shows
            // whenever (f + 7k) is a multiple of 15.
            double x = -120 + f * 6.0 - k * 160;
            Rect(cv, x, 400, 110, 36, {70, 80, 50});
            Rect(cv, x + 30, 380, 50, 24, {60, 70, 44});
            Line(cv, x + 70, 390, x + 130, 386, {50, 56, 36}, 5);
            for (int wh = 0; wh < 5; ++wh) Disc(cv, x + 12 + wh * 22, 440, 9, {30, 30, 30});
            if ((f + k * 7) % 15 == 0) Glow(cv, x + 134, 386, 24, {255, 220, 120}, 0.9);
        }
    });
    // Espionage: a camera viewfinder over papers, then a listening dish.
    Film("cinesp1.flc", 400, 300, 40, 80, [](Canvas& cv, int f) {
        VGrad(cv, {60, 50, 40}, {90, 75, 55});
        for (int i = 0; i < 4; ++i) {
            double x = 30 + i * 90, y = 40 + (i % 2) * 60;
            Rect(cv, x, y, 80, 110, {225, 220, 200});
            for (int l = 0; l < 9; ++l) Rect(cv, x + 8, y + 12 + l * 10, 60 - (l * 13) % 30, 2, {60, 60, 70});
            Rect(cv, x + 12, y + 4, 50, 6, {170, 20, 20});
        }
        // The viewfinder moves 7 pixels per frame while bobbing; everything outside its 180x130
        // box is darkened by 0.8, and a white flash marks frames 9, 19, 29 and 39.
        double cx = 60 + f * 7.0, cy = 110 + std::sin(f * 0.3) * 40;
        for (int y = 0; y < 300; ++y)
            for (int x = 0; x < 400; ++x)
                if (std::fabs(x - cx) > 90 || std::fabs(y - cy) > 65) cv.Blend(x, y, kBlack, 0.8);
        Line(cv, cx - 90, cy - 65, cx - 70, cy - 65, {240, 240, 240}, 2);
        Line(cv, cx + 70, cy + 65, cx + 90, cy + 65, {240, 240, 240}, 2);
        if (f % 10 == 9) Rect(cv, 0, 0, 400, 300, {255, 255, 255}, 0.7);
        Text(cv, 200, 270, "CLASSIFIED", {200, 40, 40}, 1);
    });
    Film("cinesp2.flc", 400, 300, 40, 80, [](Canvas& cv, int f) {
        VGrad(cv, {8, 12, 30}, {20, 30, 60});
        for (int i = 0; i < 60; ++i) cv.Blend(int(Rand01(i) * 400), int(Rand01(i + 99) * 150), {220, 230, 255});
        Rect(cv, 0, 240, 400, 60, {20, 26, 20});
        double ang = -0.8 + std::sin(f * 0.15) * 0.4;
        Disc(cv, 200, 190, 56, {190, 195, 200});
        Disc(cv, 200 + std::cos(ang) * 10, 186, 44, {120, 125, 135});
        Line(cv, 200, 190, 200 + std::cos(ang) * 70, 190 - 70 + std::sin(ang) * 20, {220, 220, 220}, 3);
        Rect(cv, 194, 230, 12, 30, {150, 150, 150});
        for (int k = 0; k < 5; ++k) {
            // Five wave rings, 30 pixels apart, grow 6 pixels per frame and wrap at 150; each
            // fades as its radius approaches 150.
            double r = std::fmod(f * 6.0 + k * 30, 150);
            for (int s = 0; s < 60; ++s) {
                double a = -M_PI / 2 + (s - 30) * 0.02;
                cv.Blend(int(270 + std::cos(a) * r), int(120 + std::sin(a) * r * 0.6), {90, 255, 140}, 1 - r / 150);
            }
        }
    });
    // Sabotage: a refinery at night, blasts on frames 10, 64 and 92.
    Film("cinsab.flc", 640, 480, 110, 70, [](Canvas& cv, int f) {
        VGrad(cv, {10, 10, 24}, {40, 30, 40});
        Rect(cv, 0, 400, 640, 80, {26, 24, 26});
        for (int i = 0; i < 4; ++i) {
            Rect(cv, 60 + i * 150, 250, 90, 150, {70, 70, 76});
            Rect(cv, 90 + i * 150, 150, 16, 100, {80, 80, 86});
            Disc(cv, 105 + i * 150, 250, 45, {90, 90, 96});
        }
        for (int x = 0; x < 640; x += 40) Line(cv, x, 330, x + 40, 330, {100, 100, 100}, 3);
        const int at[3] = {10, 64, 92};
        const double px[3] = {105, 405, 255}, size[3] = {60, 90, 140};
        for (int k = 0; k < 3; ++k) {
            // Each blast lasts 24 frames from its start (t runs 0..1), and its orange glow stays
            // on for the rest of the film.
            double t = (f - at[k]) / 24.0;
            Blast(cv, px[k], 280, size[k], t);
            if (f >= at[k]) Glow(cv, px[k], 200, 100, {255, 120, 40}, 0.25);
        }
    });
    // Surgical strike: a jet crosses the sky, four hits from frame 59.
    Film("cinsurgs.flc", 400, 300, 80, 70, [](Canvas& cv, int f) {
        VGrad(cv, {40, 60, 100}, {120, 130, 140});
        Rect(cv, 0, 230, 400, 70, {70, 80, 60});
        Rect(cv, 150, 190, 100, 40, {110, 100, 90});
        Rect(cv, 170, 170, 20, 20, {100, 90, 80});
        // The jet crosses 8 pixels per frame from x=-60. The four hits last 12 frames each, so the
        // blast at frame 70 is still at t=0.75 in the last frame, 79.
        double jx = -60 + f * 8.0, jy = 70 + f * 0.2;
        Poly(cv, {{jx, jy}, {jx + 50, jy - 4}, {jx + 60, jy}, {jx + 50, jy + 4}}, {50, 56, 64});
        Poly(cv, {{jx + 20, jy}, {jx + 36, jy - 16}, {jx + 42, jy}}, {50, 56, 64});
        Poly(cv, {{jx + 20, jy}, {jx + 36, jy + 16}, {jx + 42, jy}}, {50, 56, 64});
        for (int k = 0; k < 3; ++k) cv.Blend(int(jx - 8 - k * 6), int(jy), {220, 220, 220}, 0.5);
        const int hits[4] = {59, 64, 68, 70};
        for (int k = 0; k < 4; ++k) Blast(cv, 160 + k * 26, 205, 36, (f - hits[k]) / 12.0);
    });
    // The nuclear strike: launch, flight over the globe, the cloud.
    Film("cinpnuk1.flc", 400, 300, 40, 80, [](Canvas& cv, int f) {
        VGrad(cv, {30, 40, 70}, {90, 90, 110});
        Rect(cv, 0, 250, 400, 50, {60, 64, 56});
        Rect(cv, 170, 230, 60, 24, {80, 80, 80});
        // The rocket sits until frame 19 and then climbs quadratically; e.g. at frame 29 it is 90
        // pixels higher, at y=110. The red alert flashes on frames 3..18 when f%4 is 0 or 1.
        double y = f < 19 ? 200 : 200 - (f - 19) * (f - 19) * 0.9;
        Poly(cv, {{192, y}, {200, y - 26}, {208, y}}, {200, 200, 210});
        Rect(cv, 192, y, 16, 60, {220, 220, 225});
        if (f >= 19) {
            Glow(cv, 200, y + 70, 40, {255, 200, 100}, 0.9);
            for (int k = 0; k < 12; ++k) Glow(cv, 200 + (Rand01(k) - 0.5) * 80, 250 - k * 2, 30, {200, 200, 200}, 0.4);
        }
        if (f >= 3 && f < 19 && f % 4 < 2) Rect(cv, 0, 0, 400, 300, {200, 0, 0}, 0.25);
    });
    Film("cinpnuk2.flc", 400, 300, 30, 80, [](Canvas& cv, int f) {
        Rect(cv, 0, 0, 400, 300, {4, 6, 16});
        for (int i = 0; i < 80; ++i) cv.Blend(int(Rand01(i + 7) * 400), int(Rand01(i + 77) * 300), {210, 220, 255});
        Disc(cv, 200, 320, 220, {30, 70, 140});
        Glow(cv, 200, 320, 240, {90, 150, 255}, 0.3);
        double t = f / 29.0;
        double x = 40 + t * 320, y = 130 - std::sin(t * M_PI) * 90;
        // Because frames are independent, the trail is redrawn each frame by sampling the arc at
        // steps of 0.02 up to the current t.
        for (double s = 0; s < t; s += 0.02)
            Disc(cv, 40 + s * 320, 130 - std::sin(s * M_PI) * 90, 1.5, {255, 120, 80}, 0.8);
        Glow(cv, x, y, 12, {255, 220, 160}, 1.0);
    });
    Film("cinpnuk3.flc", 400, 300, 60, 80, [](Canvas& cv, int f) {
        VGrad(cv, {120, 90, 70}, {200, 140, 80});
        Rect(cv, 0, 250, 400, 50, {60, 50, 40});
        // The column and cap grow over the first 40 frames and then hold; the white flash fades
        // from 1.0 at frame 0 to 0.4 at frame 3.
        double g = std::min(1.0, f / 40.0);
        Rect(cv, 190 - g * 6, 250 - g * 140, 20 + g * 12, g * 140, {150, 110, 90});
        Disc(cv, 200, 250 - g * 150, 20 + g * 60, {170, 120, 90});
        Glow(cv, 200, 250 - g * 150, 30 + g * 80, {255, 170, 90}, 0.5);
        Disc(cv, 200, 250, 40 + g * 100, {140, 100, 80}, 0.8);
        if (f < 4) Rect(cv, 0, 0, 400, 300, {255, 255, 255}, 1.0 - f * 0.2);
    });
    Film("us_nuke.flc", 400, 300, 60, 80, [](Canvas& cv, int f) {
        VGrad(cv, {20, 24, 50}, {60, 50, 70});
        Skyline(cv, 11, {24, 24, 34}, 0.3);
        // The Capitol dome.
        Rect(cv, 150, 230, 100, 70, {190, 190, 185});
        Disc(cv, 200, 230, 34, {200, 200, 195});
        Rect(cv, 196, 186, 8, 16, {200, 200, 195});
        // The growing flash covers frames 30..32. From frame 33 the white wash fades from 0.9 and
        // is gone at frame 51, when t reaches 0.9.
        if (f >= 30 && f < 33) Glow(cv, 300, 80, 60 + (f - 30) * 30, {255, 255, 240}, 0.9);
        if (f >= 33) {
            double t = std::min(1.0, (f - 33) / 20.0);
            Rect(cv, 0, 0, 400, 300, {255, 255, 255}, std::max(0.0, 0.9 - t));
            Glow(cv, 300, 120, 200, {255, 140, 60}, 0.6 * (1 - t * 0.5));
        }
    });
}

// ---------------------------------------------------------------------------
// Sounds

constexpr int RATE = cmpfile::CMP_RATE;
// BuildSounds reseeds this from a hash of each file name, so a clip's noise does not depend on
// which clips were built before it; std::hash values are implementation-defined, though, so the
// noise may differ between standard libraries.
thread_local uint32_t gSeed = 1;
double Noise()
{
    // Linear congruential step; bits 8..23 are mapped to [-1,1).
    gSeed = gSeed * 1664525u + 1013904223u;
    return ((gSeed >> 8) & 0xFFFF) / 32768.0 - 1.0;
}

void WriteSound(const std::string& rel, const std::vector<float>& mix, double peak)
{
    float m = 1e-9f;
    for (float v : mix) m = std::max(m, std::fabs(v));
    std::vector<int16_t> pcm(mix.size());
    for (size_t i = 0; i < mix.size(); ++i) pcm[i] = int16_t(std::lround(mix[i] / m * peak * 32767));
    Save(rel, cmpfile::Encode(pcm));
}

// A mono float buffer of seconds times RATE samples. Add sums into it, so overlapping sounds mix,
// and it drops samples past the end, so a sound may overrun the clip.
struct Track {
    std::vector<float> buf;
    explicit Track(double seconds) : buf(size_t(seconds * RATE), 0.0f) {}
    void Add(double t, float v)
    {
        size_t i = size_t(t * RATE);
        if (i < buf.size()) buf[i] += v;
    }
};

// A low rumbling blast at t0: a noise burst through a falling low-pass.
void Boom(Track& m, double t0, double len, double amp, double bright = 0.15)
{
    double lp = 0;
    for (int i = 0; i < int(len * RATE); ++i) {
        double t = double(i) / RATE;
        // One-pole low-pass on noise whose coefficient falls from bright + 0.01 toward 0.01 as
        // exp(-3t), so the rumble darkens as it goes.
        lp += (Noise() - lp) * (bright * std::exp(-t * 3) + 0.01);
        // The body is a sine gliding from 85 Hz down to 45 Hz.
        double body = std::sin(2 * M_PI * (45 + 40 * std::exp(-t * 8)) * t);
        // The envelope exp(-3t/len) brings a blast of any length down to about 5% at its end.
        m.Add(t0 + t, float((lp * 3 + body * 0.6) * std::exp(-t * 3.0 / len) * amp));
    }
}
void Shot(Track& m, double t0, double amp)
{
    for (int i = 0; i < RATE / 4; ++i) {
        double t = double(i) / RATE;
        // A quarter-second noise crack with a 90 Hz thump; the exp(-24t) decay leaves about 0.25%
        // by the end.
        m.Add(t0 + t, float((Noise() + 0.5 * std::sin(2 * M_PI * 90 * t)) * std::exp(-t * 24) * amp));
    }
}
void Tone(Track& m, double t0, double len, double f0, double f1, double amp)
{
    double ph = 0;
    for (int i = 0; i < int(len * RATE); ++i) {
        double t = double(i) / RATE, x = t / len;
        // The phase is accumulated while the frequency glides linearly from f0 to f1, so the glide
        // has no clicks; the envelope ramps in and out over 20 ms.
        ph += (f0 + (f1 - f0) * x) / RATE;
        double env = std::min({1.0, t * 50, (len - t) * 50});
        m.Add(t0 + t, float(std::sin(2 * M_PI * ph) * env * amp));
    }
}
// A wailing siren.
void Siren(Track& m, double t0, double len, double amp)
{
    double ph = 0;
    for (int i = 0; i < int(len * RATE); ++i) {
        double t = double(i) / RATE;
        // The pitch swings between 300 and 900 Hz with a 1.6 s period, and the envelope ramps over
        // 0.25 s at each end.
        double f = 600 + 300 * std::sin(2 * M_PI * t / 1.6);
        ph += f / RATE;
        double env = std::min({1.0, t * 4, (len - t) * 4});
        m.Add(t0 + t, float((std::sin(2 * M_PI * ph) + 0.3 * std::sin(4 * M_PI * ph)) * env * amp));
    }
}
// Band-limited noise held at a level: crowds, engines, wind.
void Hush(Track& m, double t0, double len, double cut, double amp, double wobble = 0)
{
    double lp = 0, lp2 = 0;
    for (int i = 0; i < int(len * RATE); ++i) {
        double t = double(i) / RATE;
        // Two cascaded one-pole low-passes share the same coefficient, so a larger cut gives
        // brighter noise. The level fades in and out over 0.5 s, and wobble sways it at 0.7 Hz.
        lp += (Noise() - lp) * cut;
        lp2 += (lp - lp2) * cut;
        double env = std::min({1.0, t * 2, (len - t) * 2}) * (1 + wobble * std::sin(2 * M_PI * t * 0.7));
        m.Add(t0 + t, float(lp2 * env * amp));
    }
}

void BuildSounds()
{
    // Each clip is skipped unless wanted, reseeded from its path, drawn into a fresh track and
    // normalised to peak, which defaults to 0.8.
    auto fx = [](const std::string& name, double seconds, const std::function<void(Track&)>& make, double peak = 0.8) {
        std::string rel = "cinema/" + name;
        if (!Wanted(rel)) return;
        gSeed = uint32_t(std::hash<std::string>()(rel));
        Track m(seconds);
        make(m);
        WriteSound(rel, m.buf, peak);
    };
    fx("cinhr.cmp", 6.0, [](Track& m) {
        Hush(m, 0, 6.0, 0.08, 1.0, 0.4);
        for (int k = 0; k < 6; ++k) Tone(m, 0.5 + k, 0.6, 220, 196, 0.12);
    }, 0.6);
    fx("cinasldr.cmp", 3.0, [](Track& m) {
        Shot(m, 0.8, 1.0);
        Hush(m, 1.0, 2.0, 0.12, 0.8);
    });
    fx("cincoup.cmp", 6.0, [](Track& m) {
        Hush(m, 0, 6.0, 0.02, 2.0, 0.2);
        for (int k = 0; k < 4; ++k) Shot(m, 1.2 + k * 1.1, 0.6);
        Boom(m, 4.5, 1.4, 0.8);
    });
    fx("cinesp1.cmp", 3.5, [](Track& m) {
        for (int k = 0; k < 4; ++k) {
            Shot(m, 0.6 + k * 0.8, 0.3);
            Tone(m, 0.65 + k * 0.8, 0.05, 2400, 2400, 0.2);
        }
    }, 0.6);
    fx("cinesp2.cmp", 3.5, [](Track& m) {
        for (int k = 0; k < 40; ++k) Tone(m, k * 0.08, 0.05, 900 + (k * 37) % 700, 900 + (k * 53) % 700, 0.3);
        Hush(m, 0, 3.5, 0.3, 0.2);
    }, 0.6);
    fx("cinsab1.cmp", 2.0, [](Track& m) { Boom(m, 0, 1.8, 0.7, 0.3); });
    fx("cinsab2.cmp", 2.5, [](Track& m) { Boom(m, 0, 2.3, 0.9, 0.25); });
    fx("cinsab3.cmp", 3.5, [](Track& m) {
        Boom(m, 0, 3.2, 1.0, 0.2);
        Boom(m, 0.4, 2.0, 0.5, 0.35);
    });
    fx("cinsurg2.cmp", 5.0, [](Track& m) { Hush(m, 0, 5.0, 0.25, 1.0, 0.6); }, 0.6);
    fx("cinsurgs.cmp", 1.2, [](Track& m) { Boom(m, 0, 1.1, 1.0, 0.4); });
    fx("cinpren.cmp", 3.0, [](Track& m) { Siren(m, 0, 3.0, 0.6); }, 0.6);
    fx("cinpren2.cmp", 4.0, [](Track& m) {
        Hush(m, 0, 4.0, 0.15, 1.0);
        Boom(m, 0, 1.5, 0.5, 0.4);
    });
    fx("nukeus1.cmp", 6.0, [](Track& m) {
        Boom(m, 0.2, 5.5, 1.0, 0.08);
        Hush(m, 1.0, 5.0, 0.01, 1.5);
    });
    fx("nukeus2.cmp", 3.0, [](Track& m) { Siren(m, 0, 3.0, 0.7); }, 0.6);
    fx("nukeus3.cmp", 5.0, [](Track& m) {
        Boom(m, 0, 4.8, 1.0, 0.1);
        Hush(m, 0.5, 4.5, 0.01, 1.2);
    });
}

// ---------------------------------------------------------------------------
// Voices

bool Speak(const std::string& voice, const std::string& text, const std::string& wav)
{
    // Voice name plus a speaking speed of 150, passed as espeak-ng options.
    return speech::SpeakToWav({"-v", voice, "-s", "150"}, text, wav);
}

struct Voice {
    std::string rel, voice, text;
};

// The ten characters who can sit in the cabinet, by file code and gender.
const struct {
    const char* code;
    char gender;
    const char* line;
} kAdvisors[10] = {
    {"orv", 'F', "Mister President, the operation is ready. Shall we proceed?"},
    {"ixm", 'M', "Everything is in place, sir. Do we go ahead?"},
    {"dwy", 'F', "Our people are ready, Mister President. Your decision."},
    {"ogw", 'M', "The order is ready to be carried out, sir. Do you confirm?"},
    {"vos", 'M', "Sir, we are standing by for your go-ahead."},
    {"ewb", 'M', "Mister President, it is time. Do we proceed?"},
    {"elk", 'M', "All set, sir. Shall I give the order?"},
    {"saq", 'F', "The operation is ready, sir. Please confirm."},
    {"yzo", 'M', "We are ready to move, Mister President. Go or no go?"},
    {"hux", 'F', "Sir, this is your last chance to call it off. Do we proceed?"},
};

// Only the clips selected by --only are spoken. Workers share them out through an atomic index,
// and each writes a temporary WAV named by its index, so threads never collide. A spoken clip is
// resampled to RATE and padded with 0.1 s of silence before and 0.2 s after; if speaking or
// reading fails, one second of silence is saved under the same name and silent is set.
void BuildVoices(bool& silent)
{
    std::vector<Voice> lines;
    lines.push_back({"sysvoice/syswarn1.cmp", "en-us",
                     "Warning. Nuclear detonation on United States soil. Emergency protocols in effect."});
    for (const auto& a : kAdvisors)
        lines.push_back({std::string("advisors/") + a.code + "/" + a.code + "aa1.cmp", a.gender == 'F' ? "en-us+f3" : "en-us+m3",
                         a.line});
    std::vector<Voice> todo;
    for (auto& l : lines)
        if (Wanted(l.rel)) todo.push_back(l);
    // The process id in the directory name keeps concurrent runs from sharing temporary files.
    fs::path tmp = fs::temp_directory_path() / ("vvactart-" + std::to_string(getpid()));
    fs::create_directories(tmp);
    std::atomic<size_t> next{0};
    std::atomic<bool> anySilent{false};
    auto worker = [&] {
        for (size_t i; (i = next++) < todo.size();) {
            std::string wav = (tmp / (std::to_string(i) + ".wav")).string();
            std::vector<int16_t> pcm;
            int rate = 0;
            if (Speak(todo[i].voice, todo[i].text, wav) && assetio::ReadWav(wav, pcm, rate) && rate > 0 && !pcm.empty()) {
                pcm = cmpfile::Resample(pcm, rate);
                std::vector<float> mix(size_t(0.1 * RATE), 0.0f);
                for (int16_t s : pcm) mix.push_back(s / 32768.0f);
                mix.resize(mix.size() + size_t(0.2 * RATE), 0.0f);
                WriteSound(todo[i].rel, mix, 0.9);
            } else {
                // Set from several workers, hence atomic; main uses it to print one notice.
                anySilent = true;
                Save(todo[i].rel, cmpfile::Encode(std::vector<int16_t>(RATE, 0)));
            }
            std::error_code ec;
            fs::remove(wav, ec);
        }
    };
    parallel::RunOnAllCores(worker);
    std::error_code ec;
    // The error_code overloads let cleanup failures pass without throwing.
    fs::remove_all(tmp, ec);
    silent = anySilent;
}

} // namespace

int main(int argc, char** argv)
{
    // Exit code 2 means bad arguments and 1 means a missing palette or font.
    if (!genrun::ParseArgs("actart", argc, argv, true)) return 2;
    std::string err;
    if (!assetio::LoadPalette((gOpt.data / "palette/master.txt").string(), gPal, &err)) {
        fprintf(stderr, "actart: %s\n", err.c_str());
        return 1;
    }
    Bytes raw;
    if (!assetio::ReadWholeFile((gOpt.data / "fonts/10x20-ISO8859-1.bdf").string(), raw) ||
        !fontfile::ParseBdf(std::string(raw.begin(), raw.end()), gFont)) {
        fprintf(stderr, "actart: cannot read fonts/10x20-ISO8859-1.bdf\n");
        return 1;
    }
    // The order matters: the cube needs the loaded palette, and the films need both the cube and
    // the font.
    BuildCube();
    BuildFilms();
    BuildSounds();
    bool silent = false;
    BuildVoices(silent);
    if (silent) fprintf(stderr, "actart: espeak-ng is not available: voice clips are silent\n");
    return genrun::Finish();
}
