// vrellmedia: the traitor's taunts. Every character of the advisor pool
// speaks every taunt clip, advisors/<code>/<code>vvt<N>.cmp, in the
// character's own voice (the lines are DATA_DIR/traitor/taunts.txt), and
// the six case clips, advisors/<code>/<code>vvc<N><L>.cmp (N 1 to 3, L a or
// b; the lines are DATA_DIR/traitor/caseclips.txt), and has
// 22 full-screen taunt pictures, vvadvis/<prefix><n>.flc (n = 0..21), each a
// single 640 x 480 frame with the master palette and a line of
// DATA_DIR/traitor/captions.txt.
//   vrellmedia DATA_DIR OUT_DIR [--only NAME]...
// DATA_DIR also holds palette/ and fonts/. Voices are spoken by espeak-ng
// when it is installed and are silent clips of the same name otherwise.
// It also makes the traitor game's introduction, intro/vv_intro.flc,
// intro/vv_intr2.flc (long enough for every frame the introduction waits
// on), intro/vv_alarc.flc (the lit alarm strip) and its voices
// intro/vv_01..08.cmp, and the tracer's voices under sysvoice/ and tracer/
// (the lines are DATA_DIR/traitor/tracerlines.txt).
// --only limits the run to the named files (e.g. orvvvt26.cmp, h21.flc).
#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "tools/advisorlooks.h"
#include "tools/advisorvoices.h"
#include "tools/assetio.h"
#include "tools/genrun.h"
#include "tools/flcfile.h"
#include "tools/fontfile.h"
#include "tools/paint.h"
#include "tools/parallel.h"

namespace fs = std::filesystem;
using assetio::Bytes;
using namespace paint;

namespace {

using genrun::gOpt;
using genrun::Save;
using genrun::Wanted;

// The clips of the eight taunt categories; the traitor's last words before
// the strike on Washington are 26 or 27.
const std::vector<int> kCategories[8] = {
    {2, 3, 7, 10, 15, 16, 18, 19, 20, 22, 23, 26, 27, 28},
    {3, 7, 8, 10, 12, 13, 20, 24, 25},
    {3, 6, 7, 10, 14},
    {9, 16},
    {1, 7, 8, 17, 19, 24},
    {2, 5, 11, 28},
    {4},
    {21},
};

std::set<int> ClipsPlayed()
{
    std::set<int> n = {26, 27};
    for (const auto& c : kCategories) n.insert(c.begin(), c.end());
    return n;
}

constexpr int PICTURES = 22;
const char* const kPrefixes[10] = {"or", "i", "d", "o", "v", "ew", "e", "s", "y", "h"};

// Lines "number<TAB>text" ('#' starts a comment line), numbers unique.
bool ReadNumbered(const std::string& rel, std::map<int, std::string>& out)
{
    std::ifstream in(gOpt.data / rel);
    if (!in) {
        fprintf(stderr, "vrellmedia: cannot read %s\n", rel.c_str());
        return false;
    }
    int lineNo = 0;
    for (std::string line; std::getline(in, line);) {
        ++lineNo;
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (line.empty() || line[0] == '#') continue;
        size_t tab = line.find('\t');
        char* end = nullptr;
        long n = strtol(line.c_str(), &end, 10);
        if (tab == std::string::npos || end != line.c_str() + tab || tab == 0 || n < 0 || n > 255 ||
            tab + 1 >= line.size() || !out.emplace(int(n), line.substr(tab + 1)).second) {
            fprintf(stderr, "vrellmedia: %s:%d: want a new number, a tab and a line\n", rel.c_str(), lineNo);
            return false;
        }
    }
    return true;
}

// The case clips' lines: "1a", "1b", "2a", "2b", "3a" and "3b", each once, a tab and a
// line ('#' starts a comment line).
const char* const kCaseClips[6] = {"1a", "1b", "2a", "2b", "3a", "3b"};
bool ReadCaseClips(std::map<std::string, std::string>& out)
{
    const char* rel = "traitor/caseclips.txt";
    std::ifstream in(gOpt.data / rel);
    if (!in) {
        fprintf(stderr, "vrellmedia: cannot read %s\n", rel);
        return false;
    }
    int lineNo = 0;
    for (std::string line; std::getline(in, line);) {
        ++lineNo;
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (line.empty() || line[0] == '#') continue;
        size_t tab = line.find('\t');
        std::string name = line.substr(0, tab);
        bool known = std::find(std::begin(kCaseClips), std::end(kCaseClips), name) != std::end(kCaseClips);
        if (tab == std::string::npos || !known || tab + 1 >= line.size() ||
            !out.emplace(name, line.substr(tab + 1)).second) {
            fprintf(stderr, "vrellmedia: %s:%d: want one of 1a, 1b, 2a, 2b, 3a, 3b, a tab and a line\n", rel, lineNo);
            return false;
        }
    }
    if (out.size() != 6) {
        fprintf(stderr, "vrellmedia: %s must hold the clips 1a, 1b, 2a, 2b, 3a and 3b\n", rel);
        return false;
    }
    return true;
}

// ---------------------------------------------------------------------------
// Pictures

using namespace advisorlooks;

// The face and clothes over the dark shape: collar and tie, glowing eyes
// under lowered brows, a thin grin.
void Features(Canvas& cv, const Pose& p, const Look& look)
{
    double s = p.s, hx = HeadX(p) + p.turn * 14 * s, y = p.cy;
    RGB bright = Mix(look.hue, kWhite, 0.55);
    // Collar and tie.
    Poly(cv, {{p.cx - 34 * s, p.cy + 108 * s}, {p.cx + 34 * s, p.cy + 108 * s}, {p.cx, p.cy + 190 * s}}, {70, 70, 76});
    Poly(cv, {{p.cx - 9 * s, p.cy + 112 * s}, {p.cx + 9 * s, p.cy + 112 * s}, {p.cx + 12 * s, p.cy + 200 * s},
              {p.cx, p.cy + 215 * s}, {p.cx - 12 * s, p.cy + 200 * s}},
         Scale(look.hue, 0.45));
    Line(cv, p.cx - 34 * s, p.cy + 108 * s, p.cx - 70 * s, p.cy + 260 * s, Scale(look.hue, 0.3), 3 * s);
    Line(cv, p.cx + 34 * s, p.cy + 108 * s, p.cx + 70 * s, p.cy + 260 * s, Scale(look.hue, 0.3), 3 * s);
    if (look.beard) Ellipse(cv, hx, y + 44 * s, 40 * s, 30 * s, Scale(look.hue, 0.08));
    // The eyes: the far one smaller when the head is turned.
    for (int side : {-1, 1}) {
        double k = p.turn == 0 ? 1.0 : side == p.turn ? 1.0 : 0.7;
        double ex = hx + side * 22 * s * (p.turn ? 0.85 : 1.0), ey = y - 6 * s;
        Glow(cv, ex, ey, 22 * s * k, look.hue, 0.7);
        Poly(cv, {{ex - 13 * s * k, ey}, {ex, ey - 4 * s * k}, {ex + 13 * s * k, ey}, {ex, ey + 3 * s * k}}, bright);
        Disc(cv, ex, ey, 2.2 * s * k, kWhite);
        // A brow lowered towards the nose.
        Line(cv, ex - side * 4 * s, ey - 10 * s, ex + side * 18 * s, ey - 20 * s, kBlack, 5 * s * k);
        if (look.glasses) {
            RGB rim = Mix(look.hue, kWhite, 0.3);
            double w = 18 * s * k, h = 11 * s * k;
            Line(cv, ex - w, ey - h, ex + w, ey - h, rim, 2 * s);
            Line(cv, ex - w, ey + h, ex + w, ey + h, rim, 2 * s);
            Line(cv, ex - w, ey - h, ex - w, ey + h, rim, 2 * s);
            Line(cv, ex + w, ey - h, ex + w, ey + h, rim, 2 * s);
            Line(cv, ex - w * 0.6, ey + h * 0.6, ex - w * 0.1, ey - h * 0.6, kWhite, 1.5 * s, 0.6);
        }
    }
    // The grin, higher on the side the face turns to.
    RGB mouth = Mix(look.hue, kWhite, 0.25);
    double mx = hx + p.turn * 4 * s, my = y + 34 * s;
    Line(cv, mx - 26 * s, my - 8 * s, mx - 10 * s, my + 2 * s, mouth, 2.5 * s);
    Line(cv, mx - 10 * s, my + 2 * s, mx + 12 * s, my + 1 * s, mouth, 2.5 * s);
    Line(cv, mx + 12 * s, my + 1 * s, mx + 28 * s, my - 12 * s, mouth, 2.5 * s);
}

void Background(Canvas& cv, int kind, const Look& look, const Pose& p, uint32_t seed)
{
    switch (kind) {
    case 0: { // an office at night, the light through the blinds
        VGrad(cv, Scale(look.hue, 0.12), {4, 4, 6});
        RGB light = Mix(look.hue, kWhite, 0.35);
        for (int i = 0; i < 11; ++i) {
            double y = -40 + i * 38;
            Poly(cv, {{0, y}, {640, y + 160}, {640, y + 178}, {0, y + 18}}, light, 0.16);
        }
        Rect(cv, 96, 0, 14, 480, {6, 6, 8});
        Rect(cv, 530, 0, 14, 480, {6, 6, 8});
        break;
    }
    case 1: { // a wall of monitors, every one of them watching
        Rect(cv, 0, 0, 640, 480, {8, 9, 12});
        for (int r = 0; r < 4; ++r)
            for (int c = 0; c < 6; ++c) {
                double x = 14 + c * 104, y = 36 + r * 100;
                uint32_t k = seed * 97 + r * 6 + c;
                Rect(cv, x, y, 96, 88, {28, 30, 36});
                bool off = Rand01(k) < 0.2;
                Rect(cv, x + 5, y + 5, 86, 78, off ? RGB{6, 7, 9} : Scale(look.hue, 0.22));
                if (off) continue;
                if (Rand01(k + 7) < 0.35) { // an eye
                    Ellipse(cv, x + 48, y + 44, 30, 14, Scale(look.hue, 0.7));
                    Disc(cv, x + 48, y + 44, 9, {8, 8, 10});
                } else {
                    for (int b = 0; b < 5; ++b)
                        Rect(cv, x + 12, y + 14 + b * 13, 20 + Rand01(k * 13 + b) * 58, 6, Scale(look.hue, 0.6));
                }
            }
        break;
    }
    case 2: { // the cabinet room after hours
        Rect(cv, 0, 0, 640, 390, {60, 44, 30});
        for (int x = 40; x < 640; x += 90) Rect(cv, x, 0, 4, 390, {30, 30, 30});
        Glow(cv, 560, 40, 180, look.hue, 0.35);
        Line(cv, 586, 40, 586, 330, {150, 120, 50}, 4);
        for (int i = 0; i < 7; ++i) Rect(cv, 470, 60 + i * 14, 112, 14, i % 2 ? RGB{90, 90, 92} : RGB{110, 24, 24});
        Rect(cv, 470, 60, 48, 56, {22, 30, 80});
        Poly(cv, {{0, 390}, {640, 390}, {640, 480}, {0, 480}}, {46, 28, 16});
        Rect(cv, 0, 390, 640, 4, Scale(look.hue, 0.5));
        break;
    }
    default: { // a target on the President's own screen
        Rect(cv, 0, 0, 640, 480, {3, 4, 6});
        RGB grid = Scale(look.hue, 0.35);
        for (int x = 0; x < 640; x += 40) Rect(cv, x, 0, 1, 480, grid, 0.5);
        for (int y = 0; y < 480; y += 40) Rect(cv, 0, y, 640, 1, grid, 0.5);
        for (double r : {150.0, 230.0, 320.0}) Ring(cv, p.cx, p.cy + 20, r, Scale(look.hue, 0.7), 2);
        Rect(cv, 0, p.cy + 19, 640, 2, Scale(look.hue, 0.6));
        Rect(cv, p.cx - 1, 0, 2, 480, Scale(look.hue, 0.6));
        break;
    }
    }
}

std::map<int, std::string> gCaptions;

Bytes DrawPicture(int who, int n)
{
    const Look& look = kLooks[who];
    const int kind = n % 4, framing = (n / 4) % 3;
    const bool backLit = n >= 12;
    const int side = (n / 2) % 2 ? -1 : 1;
    Pose p;
    switch (framing) {
    case 0: p = {320, 205, 1.2, 0}; break;
    case 1: p = {320 - side * 130.0, 215, 1.1, side}; break;
    default: p = {320 - side * 40.0, 250, 2.1, 0}; break;
    }
    Canvas cv(640, 480);
    Background(cv, kind, look, p, uint32_t(who * 100 + n));
    RGB rim = Mix(look.hue, kWhite, 0.35);
    if (backLit) {
        Glow(cv, p.cx, p.cy + 20 * p.s, 230 * p.s, look.hue, 0.55);
        for (int d : {-1, 1}) Silhouette(cv, {p.cx + d * 4 * p.s, p.cy - 3 * p.s, p.s, p.turn}, look.hair, rim);
    } else {
        Silhouette(cv, {p.cx - side * 5 * p.s, p.cy - 4 * p.s, p.s, p.turn}, look.hair, rim);
    }
    // Lit from below, the face shows its chin and cheeks; against the light
    // it stays a shadow.
    Body(cv, p, kBlack);
    Head(cv, p, kBlack, backLit ? kBlack : Scale(look.hue, 0.5));
    Hair(cv, p, look.hair, Scale(look.hue, 0.05));
    Features(cv, p, look);

    // The words: a caption band below (above for a close-up) and the
    // intercepted-signal mark on the other side.
    const bool captionTop = framing == 2;
    const int band = captionTop ? 0 : 400;
    Rect(cv, 0, band, 640, 80, kBlack, 0.7);
    Rect(cv, 0, captionTop ? 78 : 400, 640, 2, look.hue);
    std::string caption = gCaptions[n];
    Text(cv, 323, band + 23, caption, kBlack, 2);
    Text(cv, 320, band + 20, caption, Mix(look.hue, kWhite, 0.6), 2);
    int mark = captionTop ? 448 : 12;
    Rect(cv, 0, mark - 6, 640, 32, kBlack, 0.7);
    Disc(cv, 24, mark + 10, 6, {230, 30, 30});
    std::string signal = "INTERCEPTED SIGNAL " + std::to_string(1000 + who * 97 + n * 13);
    Text(cv, 40 + TextWidth(signal, 1) / 2, mark, signal, Mix(look.hue, kWhite, 0.4));
    return Quantize(cv);
}

void BuildPictures()
{
    struct Job {
        int who, n;
        std::string rel;
    };
    std::vector<Job> todo;
    for (int who = 0; who < 10; ++who)
        for (int n = 0; n < PICTURES; ++n) {
            std::string rel = std::string("vvadvis/") + kPrefixes[who] + std::to_string(n) + ".flc";
            if (Wanted(rel)) todo.push_back({who, n, rel});
        }
    std::atomic<size_t> next{0};
    auto worker = [&] {
        for (size_t i; (i = next++) < todo.size();) {
            Bytes frame = DrawPicture(todo[i].who, todo[i].n);
            Save(todo[i].rel, flcfile::WriteFlc(640, 480, {frame}, &gPal));
        }
    };
    parallel::RunOnAllCores(worker);
}

// ---------------------------------------------------------------------------
// Voices

bool BuildClips(const std::map<int, std::string>& lines, const std::map<std::string, std::string>& caseLines)
{
    std::vector<advisorvoices::Clip> todo;
    for (const auto& c : advisorvoices::kPool) {
        for (const auto& [n, text] : lines) {
            std::string rel = std::string("advisors/") + c.code + "/" + c.code + "vvt" + std::to_string(n) + ".cmp";
            if (Wanted(rel)) todo.push_back({&c, rel, text});
        }
        for (const auto& [name, text] : caseLines) {
            std::string rel = std::string("advisors/") + c.code + "/" + c.code + "vvc" + name + ".cmp";
            if (Wanted(rel)) todo.push_back({&c, rel, text});
        }
    }
    return advisorvoices::SpeakClips(todo, "vvvrellmedia", Save);
}

// ---------------------------------------------------------------------------
// The introduction and the tracer

// Every file of the introduction and the tracer that the game plays.
std::set<std::string> TracerClipsPlayed()
{
    std::set<std::string> n = {"sysvoice/systrac1.cmp", "sysvoice/syslead1.cmp", "sysvoice/syswarn1.cmp"};
    for (int k = 1; k <= 8; ++k) n.insert("intro/vv_0" + std::to_string(k) + ".cmp");
    for (int k = 1; k <= 11; ++k) n.insert("tracer/trancl" + std::to_string(k) + ".cmp");
    for (int k = 1; k <= 7; ++k) n.insert("tracer/traver" + std::to_string(k) + ".cmp");
    for (int k = 1; k <= 6; ++k) n.insert("tracer/trafcl" + std::to_string(k) + ".cmp");
    return n;
}

// Lines "file<TAB>text" ('#' starts a comment line), files unique.
bool ReadTracerLines(std::map<std::string, std::string>& out)
{
    const char* rel = "traitor/tracerlines.txt";
    std::ifstream in(gOpt.data / rel);
    if (!in) {
        fprintf(stderr, "vrellmedia: cannot read %s\n", rel);
        return false;
    }
    int lineNo = 0;
    for (std::string line; std::getline(in, line);) {
        ++lineNo;
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (line.empty() || line[0] == '#') continue;
        size_t tab = line.find('\t');
        if (tab == std::string::npos || tab == 0 || tab + 1 >= line.size() ||
            !out.emplace(line.substr(0, tab), line.substr(tab + 1)).second) {
            fprintf(stderr, "vrellmedia: %s:%d: want a new file name, a tab and a line\n", rel, lineNo);
            return false;
        }
    }
    std::set<std::string> have;
    for (const auto& l : out) have.insert(l.first);
    if (have != TracerClipsPlayed()) {
        fprintf(stderr, "vrellmedia: %s must hold exactly the clips", rel);
        for (const auto& n : TracerClipsPlayed()) fprintf(stderr, " %s", n.c_str());
        fprintf(stderr, "\n");
        return false;
    }
    return true;
}

// The tracer speaks in a voice of his own, the system voice in another.
const advisorvoices::Character kTracer = {"trc", 'M', "en-us+m3", 42, 150, "Mister President"};
const advisorvoices::Character kSystem = {"sys", 'F', "en-us+f3", 60, 165, "Mister President"};

bool BuildTracerClips(const std::map<std::string, std::string>& lines)
{
    std::vector<advisorvoices::Clip> todo;
    for (const auto& [rel, text] : lines)
        if (Wanted(rel)) todo.push_back({rel.rfind("sysvoice/", 0) == 0 ? &kSystem : &kTracer, rel, text});
    return advisorvoices::SpeakClips(todo, "vvvrelltracer", Save);
}

// The frame counts of the two introduction films: the first is played to
// frames 10, 170 and 252 and then to its end, the second to 10, 80, 228,
// 335 and 370 and then to its end.
constexpr int INTRO_FRAMES = 280, INTRO2_FRAMES = 400;

uint8_t Nearest(RGB c)
{
    auto q = [](double v) { return std::clamp(int(v * (CUBE - 1) / 255.0 + 0.5), 0, CUBE - 1); };
    return gCube[(q(c.r) * CUBE + q(c.g)) * CUBE + q(c.b)];
}

// A still screen of the secure link with its title lines; each frame moves
// a scan line down it and fills a progress strip, so that the film changes
// little from frame to frame and stays small.
Bytes IntroFilm(const std::vector<std::string>& lines, RGB hue, int frames)
{
    Canvas cv(640, 480);
    VGrad(cv, Scale(hue, 0.15), {2, 2, 4});
    RGB grid = Scale(hue, 0.3);
    for (int x = 0; x < 640; x += 40) Rect(cv, x, 0, 1, 480, grid, 0.4);
    for (int y = 0; y < 480; y += 40) Rect(cv, 0, y, 640, 1, grid, 0.4);
    Ring(cv, 320, 240, 170, Scale(hue, 0.6), 2);
    Ring(cv, 320, 240, 120, Scale(hue, 0.5), 2);
    int y = 240 - int(lines.size()) * 24;
    for (const auto& l : lines) {
        Text(cv, 322, y + 2, l, kBlack, 2);
        Text(cv, 320, y, l, Mix(hue, kWhite, 0.6), 2);
        y += 48;
    }
    Rect(cv, 120, 430, 400, 12, Scale(hue, 0.25));
    const Bytes base = Quantize(cv);
    const uint8_t scan = Nearest(Mix(hue, kWhite, 0.3)), fill = Nearest(Mix(hue, kWhite, 0.5));
    std::vector<Bytes> all;
    all.reserve(size_t(frames));
    for (int i = 0; i < frames; ++i) {
        Bytes f = base;
        int sy = (i * 3) % 480;
        std::fill(f.begin() + size_t(sy) * 640, f.begin() + size_t(sy + 1) * 640, scan);
        int w = 2 + 396 * i / std::max(1, frames - 1);
        for (int r = 432; r < 440; ++r) std::fill(f.begin() + size_t(r) * 640 + 122, f.begin() + size_t(r) * 640 + 122 + w, fill);
        all.push_back(std::move(f));
    }
    return flcfile::WriteFlc(640, 480, all, &gPal);
}

// The lit alarm strip: a single small frame shown at (10, 20).
Bytes AlarmStrip()
{
    Canvas cv(160, 12);
    Rect(cv, 0, 0, 160, 12, {40, 0, 0});
    Rect(cv, 1, 1, 158, 10, {220, 30, 30});
    Rect(cv, 1, 1, 158, 3, {255, 120, 110});
    return flcfile::WriteFlc(160, 12, {Quantize(cv)}, &gPal);
}

void BuildIntroFilms()
{
    const RGB green{40, 200, 90}, red{210, 40, 40};
    if (Wanted("intro/vv_intro.flc"))
        Save("intro/vv_intro.flc",
             IntroFilm({"T.R.A.C.E.", "INTERNAL EXECUTIVE BRANCH UNIT", "SECURE LINK"}, green, INTRO_FRAMES));
    if (Wanted("intro/vv_intr2.flc"))
        Save("intro/vv_intr2.flc",
             IntroFilm({"CODE NAME: VEXILVRELL", "A TRAITOR IN THE CABINET", "ALARM ARMED"}, red, INTRO2_FRAMES));
    if (Wanted("intro/vv_alarc.flc")) Save("intro/vv_alarc.flc", AlarmStrip());
}

} // namespace

int main(int argc, char** argv)
{
    if (!genrun::ParseArgs("vrellmedia", argc, argv, true)) return 2;

    // Every clip the game plays has a line and every line is played; every
    // picture has its caption.
    std::map<int, std::string> lines;
    std::map<std::string, std::string> caseLines, tracerLines;
    if (!ReadTracerLines(tracerLines) || !ReadNumbered("traitor/taunts.txt", lines) || !ReadNumbered("traitor/captions.txt", gCaptions) ||
        !ReadCaseClips(caseLines))
        return 1;
    std::set<int> played = ClipsPlayed(), have;
    for (const auto& l : lines) have.insert(l.first);
    if (have != played) {
        fprintf(stderr, "vrellmedia: traitor/taunts.txt must hold exactly the clips");
        for (int n : played) fprintf(stderr, " %d", n);
        fprintf(stderr, "\n");
        return 1;
    }
    std::set<int> pictures;
    for (const auto& c : gCaptions) pictures.insert(c.first);
    if (pictures.size() != PICTURES || *pictures.begin() != 0 || *pictures.rbegin() != PICTURES - 1) {
        fprintf(stderr, "vrellmedia: traitor/captions.txt must hold the pictures 0..%d\n", PICTURES - 1);
        return 1;
    }
    for (auto& c : gCaptions) {
        for (char& ch : c.second) ch = char(toupper(static_cast<unsigned char>(ch)));
        if (c.second.size() > 30) {
            fprintf(stderr, "vrellmedia: caption %d is longer than 30 characters\n", c.first);
            return 1;
        }
    }

    std::string err;
    if (!assetio::LoadPalette((gOpt.data / "palette/master.txt").string(), gPal, &err)) {
        fprintf(stderr, "vrellmedia: %s\n", err.c_str());
        return 1;
    }
    Bytes raw;
    if (!assetio::ReadWholeFile((gOpt.data / "fonts/10x20-ISO8859-1.bdf").string(), raw) ||
        !fontfile::ParseBdf(std::string(raw.begin(), raw.end()), gFont)) {
        fprintf(stderr, "vrellmedia: cannot read fonts/10x20-ISO8859-1.bdf\n");
        return 1;
    }
    BuildCube();
    BuildPictures();
    BuildIntroFilms();
    if (!BuildTracerClips(tracerLines) | !BuildClips(lines, caseLines)) fprintf(stderr, "vrellmedia: espeak-ng is not available: voice clips are silent\n");
    return genrun::Finish();
}
