// intrudemedia: the intrusion into the advisors' computers. For every
// character it reads DATA_DIR/advisors/<code>/room_<code>.txt and paints the
// pictures and films the room file names (advisors/<code>/...): each room
// with its doors, clue objects and computer where the room's hot spots lie,
// the clues' stills (captioned with the character's room clue lines from
// clue_<code>.txt) and their short films, the garden film of the first
// character's rooms. Shared: vexflics/clue_fol.flc (the clue being filed),
// vexflics/clue_bkg.flc (the paper under a clue's description), and in
// vexsound/ the intrusion's sounds int1..int12 and int14 and the room music
// ice1..ice10.
//   intrudemedia DATA_DIR OUT_DIR [--only NAME]...
// Voices are spoken by espeak-ng when it is installed and are silent clips
// of the same name otherwise.
#include <algorithm>
#include <cmath>
#include <functional>
#include <cstdio>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "tools/advisorlooks.h"
#include "tools/advisorvoices.h"
#include "tools/assetio.h"
#include "tools/cmpfile.h"
#include "tools/flcfile.h"
#include "tools/fontfile.h"
#include "tools/genrun.h"
#include "tools/paint.h"

namespace {

using assetio::Bytes;
using genrun::gOpt;
using genrun::Save;
using genrun::Wanted;
using namespace paint;
using namespace advisorlooks;

struct Hotspot {
    int x, y, w, h;
    char action;
};
struct Screen {
    char kind;
    std::string file;
    std::vector<Hotspot> spots;
};
struct Clue {
    char introKind, graphicKind;
    std::string intro, graphic;
};
struct Room {
    std::vector<Screen> screens;
    std::vector<Clue> clues;
};

// The room file as whitespace-separated words (the game reads it the same way).
bool ReadRoom(const std::string& code, Room& room)
{
    std::ifstream in(gOpt.data / "advisors" / code / ("room_" + code + ".txt"));
    if (!in) return false;
    std::vector<std::string> w;
    for (std::string t; in >> t;) w.push_back(t);
    size_t i = 0;
    auto next = [&]() -> std::string { return i < w.size() ? w[i++] : std::string(); };
    auto expect = [&](const char* a) { return next() == a; };
    if (!expect("NUM") || !expect("SCREENS:")) return false;
    int screens = std::atoi(next().c_str());
    for (int s = 0; s < screens; ++s) {
        Screen sc;
        if (!expect("SCREEN:")) return false;
        next();
        if (!expect("GRAPHIC:")) return false;
        sc.kind = next()[0];
        sc.file = next();
        if (!expect("NUM") || !expect("HOTSPOTS:")) return false;
        int n = std::atoi(next().c_str());
        for (int j = 0; j < n; ++j) {
            Hotspot h;
            h.x = std::atoi(next().c_str());
            h.y = std::atoi(next().c_str());
            h.w = std::atoi(next().c_str());
            h.h = std::atoi(next().c_str());
            h.action = next()[0];
            next(), next(), next();
            sc.spots.push_back(h);
        }
        room.screens.push_back(sc);
    }
    if (!expect("TERMINAL") || !expect("SCREEN:")) return false;
    next();
    if (!expect("NUM") || !expect("CLUES:")) return false;
    int clues = std::atoi(next().c_str());
    if (!expect("CLUE") || !expect("FILE:")) return false;
    next();
    for (int k = 0; k < clues; ++k) {
        Clue c;
        if (!expect("CLUE:")) return false;
        next();
        if (!expect("INTRO:")) return false;
        c.introKind = next()[0];
        c.intro = next();
        if (!expect("GRAPHIC:")) return false;
        c.graphicKind = next()[0];
        c.graphic = next();
        std::string word = next();
        if (word == "DESC") next(), next();
        room.clues.push_back(c);
    }
    return true;
}

std::vector<std::string> Lines(const std::string& rel)
{
    std::ifstream in(gOpt.data / rel);
    std::vector<std::string> out;
    for (std::string l; std::getline(in, l);) {
        if (!l.empty() && l.back() == '\r') l.pop_back();
        out.push_back(l);
    }
    return out;
}

// A caption wrapped into lines of at most `width` pixels.
std::vector<std::string> Wrap(const std::string& text, int width, int scale)
{
    std::vector<std::string> out;
    std::istringstream in(text);
    std::string line;
    for (std::string word; in >> word;) {
        std::string t = line.empty() ? word : line + " " + word;
        if (TextWidth(t, scale) > width && !line.empty()) {
            out.push_back(line);
            line = word;
        } else {
            line = t;
        }
    }
    if (!line.empty()) out.push_back(line);
    return out;
}

// ---- pictures ----------------------------------------------------------------

void Door(Canvas& cv, const Hotspot& h, RGB hue)
{
    if (h.h < 60) { // a strip along the floor: the way back
        Rect(cv, h.x, h.y, h.w, h.h, Scale(hue, 0.15), 0.8);
        for (int x = h.x + 30; x < h.x + h.w - 20; x += 120)
            Poly(cv, {{double(x), double(h.y + 8)}, {double(x + 24), double(h.y + 8)}, {double(x + 12), double(h.y + h.h - 6)}},
                 Mix(hue, kWhite, 0.5));
        return;
    }
    Rect(cv, h.x, h.y, h.w, h.h, {60, 40, 24});
    Rect(cv, h.x + 8, h.y + 8, h.w - 16, h.h - 8, {96, 66, 40});
    for (int k = 0; k < 2; ++k) Rect(cv, h.x + 16, h.y + 20 + k * (h.h / 2), h.w - 32, h.h / 2 - 30, {80, 54, 32});
    Disc(cv, h.x + h.w - 20, h.y + h.h / 2 + 10, 5, {210, 180, 80});
}

// The computer is its hot spot: a bezel 8 wide round the screen. The game
// writes on the screen from 40 in and from 28 down (the dossier's lines, 10
// apart), so the title and the rule under it end by 26 down; the page
// buttons stand in the screen's lower part.
void Monitor(Canvas& cv, const Hotspot& h, RGB hue)
{
    Rect(cv, h.x, h.y, h.w, h.h, {70, 72, 80});
    Rect(cv, h.x + 8, h.y + 8, h.w - 16, h.h - 16, {6, 10, 8});
    for (int y = h.y + 28; y < h.y + h.h - 10; y += 3) Rect(cv, h.x + 10, y, h.w - 20, 1, {10, 18, 12});
    // The screen's own light, as on the office computer: legible on black.
    const RGB light = Mix(hue, {120, 255, 140}, 0.6);
    Text(cv, h.x + h.w / 2, h.y + 6, "SECURED", light);
    Rect(cv, h.x + 16, h.y + 24, h.w - 32, 1, Scale(light, 0.6));
}

// A window onto the sky over the city: a frame, panes and a skyline.
void Window(Canvas& cv, int x, int y, int w, int h, RGB hue)
{
    const RGB frame = Mix({60, 44, 30}, hue, 0.2);
    Rect(cv, x - 4, y - 4, w + 8, h + 8, frame);
    for (int j = 0; j < h; ++j) Rect(cv, x, y + j, w, 1, Mix({70, 110, 170}, {225, 175, 125}, double(j) / h));
    for (int k = 0; k < 9; ++k) {
        const double bh = h * (0.3 + 0.12 * ((k * 5) % 4));
        Rect(cv, x + 3 + k * (w / 9), y + h - bh, w / 12, bh, Mix({28, 30, 42}, hue, 0.15));
    }
    Rect(cv, x + w / 2 - 2, y, 4, h, frame);
    Rect(cv, x, y + h / 2 - 1, w, 3, frame);
}

void Item(Canvas& cv, const Hotspot& h, RGB hue, int seed)
{
    switch (seed % 4) {
    case 0: // a framed photograph
        Rect(cv, h.x, h.y, h.w, h.h, {150, 120, 60});
        Rect(cv, h.x + 6, h.y + 6, h.w - 12, h.h - 12, Mix(hue, kWhite, 0.3));
        Disc(cv, h.x + h.w / 2, h.y + h.h / 2, std::min(h.w, h.h) / 4.0, Scale(hue, 0.5));
        break;
    case 1: // papers
        for (int k = 0; k < 3; ++k) Rect(cv, h.x + 4 + k * 5, h.y + 4 + k * 4, h.w - 20, h.h - 16, {230 - k * 15.0, 226 - k * 15.0, 210 - k * 15.0});
        for (int y = h.y + 14; y < h.y + h.h - 10; y += 6) Rect(cv, h.x + 18, y, h.w - 40, 1, {90, 90, 110});
        break;
    case 2: // a bookshelf
        Rect(cv, h.x, h.y, h.w, h.h, {70, 46, 26});
        for (int r = 0; r < 4; ++r)
            for (int x = h.x + 8; x < h.x + h.w - 14; x += 14)
                Rect(cv, x, h.y + 10 + r * (h.h / 4), 11, h.h / 4 - 16,
                     Mix(hue, RGB{40.0 + (x * 7 % 120), 60, 90}, 0.5 + 0.1 * ((x / 14) % 3)));
        break;
    default: // a briefcase
        Rect(cv, h.x, h.y + h.h / 5, h.w, h.h * 4 / 5, {60, 36, 22});
        Rect(cv, h.x + h.w / 3, h.y, h.w / 3, h.h / 5 + 2, {40, 24, 14});
        Rect(cv, h.x + h.w / 2 - 8, h.y + h.h / 2, 16, 10, {210, 180, 80});
        break;
    }
}

Bytes PaintRoom(const Screen& sc, int who, int number)
{
    const Look& look = kLooks[who];
    Canvas cv(640, 480);
    VGrad(cv, Mix(Scale(look.hue, 0.35), RGB{90, 85, 80}, 0.6), Mix(Scale(look.hue, 0.2), RGB{50, 45, 40}, 0.6));
    Rect(cv, 0, 380, 640, 100, {54, 40, 30});
    Rect(cv, 0, 378, 640, 3, Scale(look.hue, 0.4));
    if (number == 2) { // the greenhouse: glass and plants
        for (int x = 0; x < 640; x += 80) Rect(cv, x, 0, 4, 380, {200, 210, 200});
        for (int k = 0; k < 14; ++k) Disc(cv, 30 + k * 45, 340 - (k % 3) * 30, 30, {40, 120 + k % 3 * 30.0, 50});
    } else { // a window and a rug; over the door where the computer fills the wall
        bool computer = false;
        for (const Hotspot& h : sc.spots) computer = computer || h.action == 'T';
        if (computer) Window(cv, 24, 12, 100, 36, look.hue);
        else Window(cv, 440, 40, 160, 40, look.hue);
        Ellipse(cv, 320, 430, 220, 30, Scale(look.hue, 0.5));
    }
    int items = 0;
    for (const Hotspot& h : sc.spots) {
        if (h.action == 'S') Door(cv, h, look.hue);
        else if (h.action == 'T') Monitor(cv, h, look.hue);
        else Item(cv, h, look.hue, number * 2 + items++);
    }
    // The way out is the game's exit picture, drawn over the room.
    return Quantize(cv);
}

// A clue's still: the object close up and the clue's line under it.
Bytes PaintStill(int who, int k, const std::string& caption, int w, int h)
{
    const Look& look = kLooks[who];
    Canvas cv(w, h);
    VGrad(cv, Scale(look.hue, 0.25), {10, 10, 14});
    Hotspot obj{w / 4, 16, w / 2, h / 2, 'C'};
    Item(cv, obj, look.hue, k);
    int y = h / 2 + 28;
    for (const std::string& line : Wrap(caption, w - 20, 1)) {
        Text(cv, w / 2, y, line, {235, 235, 235});
        y += 14;
    }
    return Quantize(cv);
}

// A film of frames: a lens closing in on the object.
std::vector<Bytes> PaintZoom(int who, int frames)
{
    const Look& look = kLooks[who];
    std::vector<Bytes> out;
    for (int f = 0; f < frames; ++f) {
        Canvas cv(640, 480);
        double r = 40 + f * 30;
        Disc(cv, 320, 240, r, Scale(look.hue, 0.4));
        Ring(cv, 320, 240, r, {200, 200, 200}, 6);
        Line(cv, 320 + r * 0.7, 240 + r * 0.7, 320 + r * 1.2, 240 + r * 1.2, {120, 90, 60}, 14);
        out.push_back(Quantize(cv));
    }
    return out;
}

std::vector<Bytes> PaintNamePlate(int who)
{
    const Look& look = kLooks[who];
    std::vector<Bytes> out;
    for (int f = 0; f < 8; ++f) {
        Canvas cv(400, 120);
        Rect(cv, 0, 0, 400, 120, {120, 90, 40});
        Rect(cv, 10, 10, 380, 100, {200, 170, 80});
        Text(cv, 200, 44, "EDMUND WHITBY", {40, 30, 10}, 2);
        Rect(cv, f * 50, 10, 24, 100, kWhite, 0.35);
        (void)look;
        out.push_back(Quantize(cv));
    }
    return out;
}

std::vector<Bytes> PaintGarden()
{
    std::vector<Bytes> out;
    for (int f = 0; f < 8; ++f) {
        Canvas cv(640, 480);
        VGrad(cv, {120, 170, 220}, {200, 220, 240});
        Rect(cv, 0, 300, 640, 180, {60, 130, 50});
        for (int k = 0; k < 9; ++k) {
            double x = 40 + k * 70 - f * 6;
            Rect(cv, x + 8, 220, 8, 90, {90, 60, 30});
            Disc(cv, x + 12, 210, 36, {40, 110 + (k % 3) * 20.0, 40});
        }
        Disc(cv, 520 - f * 4, 80, 30, {250, 230, 120});
        out.push_back(Quantize(cv));
    }
    return out;
}

std::vector<Bytes> PaintFolder()
{
    std::vector<Bytes> out;
    for (int f = 0; f < 8; ++f) {
        Canvas cv(640, 480);
        Rect(cv, 0, 0, 640, 480, {12, 12, 16});
        Rect(cv, 120, 120, 400, 260, {170, 140, 80});
        Rect(cv, 120, 104, 140, 20, {170, 140, 80});
        double lid = 260 * (1.0 - f / 7.0);
        Rect(cv, 120, 380 - lid, 400, lid, {200, 170, 100});
        Text(cv, 320, 230, "CLASSIFIED", {120, 20, 20}, 2);
        out.push_back(Quantize(cv));
    }
    return out;
}

Bytes PaintPaper()
{
    Canvas cv(640, 480);
    Rect(cv, 0, 0, 640, 480, {20, 20, 24});
    // The description's first line comes in green, its typed lines in light
    // grey and the rest in black: a paper of middle brightness reads under all three.
    Rect(cv, 60, 50, 520, 380, {110, 100, 80});
    Rect(cv, 60, 50, 520, 30, {60, 50, 36});
    Text(cv, 320, 56, "INVESTIGATION - EVIDENCE", {235, 220, 185});
    Rect(cv, 440, 400, 130, 24, {60, 50, 36});
    Text(cv, 505, 404, "CLICK TO CLOSE", {235, 220, 185});
    return Quantize(cv);
}

void SaveFlc(const std::string& rel, int w, int h, const std::vector<Bytes>& frames)
{
    if (Wanted(rel)) Save(rel, flcfile::WriteFlc(w, h, frames, &gPal));
}

// ---- sounds -------------------------------------------------------------------------

constexpr int RATE = cmpfile::CMP_RATE;

Bytes Tone(double seconds, const std::function<double(double)>& wave)
{
    std::vector<int16_t> pcm(size_t(seconds * RATE));
    for (size_t i = 0; i < pcm.size(); ++i) pcm[i] = int16_t(std::lround(std::clamp(wave(double(i) / RATE), -1.0, 1.0) * 26000));
    return cmpfile::Encode(pcm);
}

// A room's music: a pulse under a slow minor arpeggio, a loop of six seconds.
Bytes RoomMusic(int who)
{
    const double root = 110.0 * std::pow(2.0, (who % 7) / 12.0);
    const double steps[4] = {1.0, 1.189, 1.498, 1.189};
    return Tone(6.0, [&](double t) {
        const double beat = std::fmod(t, 0.375) / 0.375;
        const double bass = std::sin(2 * M_PI * root / 2 * t) * std::exp(-4 * beat) * 0.6;
        const int note = int(t / 0.75) % 4;
        const double env = std::exp(-2.5 * std::fmod(t, 0.75));
        const double arp = std::sin(2 * M_PI * root * 2 * steps[note] * t) * env * 0.35;
        return bass + arp;
    });
}

const std::map<std::string, std::string> kVoices = {
    {"int2", "Intrusion in progress. Security bypassed."},
    {"int3", "Thirty seconds left."},
    {"int4", "Twenty seconds left."},
    {"int5", "Ten seconds left."},
    {"int6", "Five seconds left."},
    {"int7", "No seconds left."},
    {"int8", "Clue filed. The file is complete."},
    {"int9", "Clue filed."},
    {"int10", "Connection closed."},
    {"int11", "Access denied. One entry a day."},
    {"int12", "Terminal access. Select the password."},
};

bool BuildSounds()
{
    if (Wanted("vexsound/int1.cmp"))
        Save("vexsound/int1.cmp", Tone(0.15, [](double t) { return std::sin(2 * M_PI * 1760 * t) * std::exp(-25 * t); }));
    if (Wanted("vexsound/int14.cmp"))
        Save("vexsound/int14.cmp", Tone(1.2, [](double t) {
                 const double f = std::fmod(t, 0.3) < 0.15 ? 880 : 660;
                 return (std::sin(2 * M_PI * f * t) > 0 ? 0.7 : -0.7);
             }));
    for (int who = 0; who < 10; ++who) {
        const std::string rel = "vexsound/ice" + std::to_string(who + 1) + ".cmp";
        if (Wanted(rel)) Save(rel, RoomMusic(who));
    }
    // The system's voice is the one of the security computer: the pool's
    // sixth voice, lower and slower.
    static const advisorvoices::Character kSystem = {"sys", 'M', "en-us", 30, 140, ""};
    std::vector<advisorvoices::Clip> todo;
    for (const auto& [name, text] : kVoices) {
        const std::string rel = "vexsound/" + name + ".cmp";
        if (Wanted(rel)) todo.push_back({&kSystem, rel, text});
    }
    return advisorvoices::SpeakClips(todo, "vvintrudemedia", Save);
}

} // namespace

int main(int argc, char** argv)
{
    if (!genrun::ParseArgs("intrudemedia", argc, argv, true)) return 2;
    std::string err;
    if (!assetio::LoadPalette((gOpt.data / "palette/master.txt").string(), gPal, &err)) {
        std::fprintf(stderr, "intrudemedia: %s\n", err.c_str());
        return 1;
    }
    Bytes raw;
    if (!assetio::ReadWholeFile((gOpt.data / "fonts/10x20-ISO8859-1.bdf").string(), raw) ||
        !fontfile::ParseBdf(std::string(raw.begin(), raw.end()), gFont)) {
        std::fprintf(stderr, "intrudemedia: cannot read fonts/10x20-ISO8859-1.bdf\n");
        return 1;
    }
    BuildCube();

    for (int who = 0; who < 10; ++who) {
        const std::string code = advisorvoices::kPool[who].code;
        Room room;
        if (!ReadRoom(code, room)) {
            std::fprintf(stderr, "intrudemedia: advisors/%s/room_%s.txt does not read\n", code.c_str(), code.c_str());
            return 1;
        }
        const std::vector<std::string> clueLines = Lines("advisors/" + code + "/clue_" + code + ".txt");
        const std::string dir = "advisors/" + code + "/";
        for (size_t s = 0; s < room.screens.size(); ++s)
            if (room.screens[s].kind == 'S') SaveFlc(dir + room.screens[s].file, 640, 480, {PaintRoom(room.screens[s], who, int(s))});
        for (size_t k = 0; k < room.clues.size(); ++k) {
            const Clue& c = room.clues[k];
            if (c.intro != "NA") SaveFlc(dir + c.intro, 640, 480, c.introKind == 'S' ? std::vector<Bytes>{PaintZoom(who, 6).back()} : PaintZoom(who, 6));
            if (c.graphic == "NA" || c.graphicKind == 'T') continue;
            if (c.graphic == "ewb_nam.flc") {
                SaveFlc(dir + c.graphic, 400, 120, PaintNamePlate(who));
                continue;
            }
            const std::string caption = k + 1 < clueLines.size() ? clueLines[k + 1] : "";
            SaveFlc(dir + c.graphic, 320, 240, {PaintStill(who, int(k), caption, 320, 240)});
        }
        if (who == 0) SaveFlc(dir + code + "_gard.flc", 640, 480, PaintGarden());
    }
    SaveFlc("vexflics/clue_fol.flc", 640, 480, PaintFolder());
    SaveFlc("vexflics/clue_bkg.flc", 640, 480, {PaintPaper()});
    if (!BuildSounds()) std::fprintf(stderr, "intrudemedia: espeak-ng is not available: voice clips are silent\n");
    return genrun::Finish();
}
