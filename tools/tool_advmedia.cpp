// advmedia: the advisors' office media. For every character of the pool:
// the room, the advisor walking in, the secretary's intercom, the computer,
// the gesture clips the gesture file names, the resignation and death films,
// the briefing picture of the cinematics, the interrupt clip and the voice
// clips (DATA_DIR/advisors/voices.txt, in the character's own voice); the
// cinematic scripts as text (cinsrc/, compiled by cincomp); the office's exit
// icon and its two sounds.
//   advmedia DATA_DIR OUT_DIR [--only NAME]...
// DATA_DIR also holds palette/ and fonts/. Voices are spoken by espeak-ng
// when it is installed and are silent clips of the same name otherwise.
#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <set>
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
#include "tools/parallel.h"

namespace fs = std::filesystem;
using assetio::Bytes;
using namespace paint;
using namespace advisorlooks;

namespace {

using genrun::gOpt;
using genrun::Save;
using genrun::Wanted;

// The ten character codes. Index i picks kLooks[i] in BuildPictures and profiles[i] in main, so
// the order here must match kLooks. BuildScripts walks the same list, while BuildVoices walks
// advisorvoices::kPool instead.
const char* const kCodes[10] = {"orv", "ixm", "dwy", "ogw", "vos", "ewb", "elk", "saq", "yzo", "hux"};

// Where the office draws each clip (the profiles give the same places).
constexpr int FIG_X = 230, FIG_Y = 150, FIG_W = 160, FIG_H = 220;
// Crop cuts the computer and secretary rectangles out of the 640×480 room without bounds checks,
// so each must stay inside it. The computer's reaches x 160, y 330.
constexpr int COM_X = 60, COM_Y = 250, COM_W = 100, COM_H = 80;
constexpr int SEC_X = 167, SEC_Y = 135, SEC_W = 40, SEC_H = 60;
// The interrupt clip is not cut from the room. It gets its own gradient and a figure shifted to
// fit 96×112.
constexpr int RUPT_W = 96, RUPT_H = 112;

// What the profile's gesture file asks for: clip numbers 40..75.
struct Profile {
    // These defaults hold when the profile file is missing or lacks HANDEDNESS: or LEGS:. An 'L'
    // hand moves the writing gesture to the left arm.
    char hand = 'R', legs = 'S';
    // Being a set, a clip named twice is built once, and clips are built in ascending order.
    std::set<int> clips;
};

// Fills out from two files. Only a missing gesture file fails; a missing profile file leaves the
// defaults.
bool ReadProfile(const std::string& code, Profile& out)
{
    std::ifstream prof(gOpt.data / "advisors" / code / ("prof_" + code + ".txt"));
    std::string word;
    // The scan goes word by word, so the keys may stand anywhere. Each value is the first
    // character of the next word.
    while (prof >> word) {
        if (word == "HANDEDNESS:") prof >> out.hand;
        if (word == "LEGS:") prof >> out.legs;
    }
    std::ifstream gest(gOpt.data / "advisors" / code / ("gest_" + code + ".txt"));
    if (!gest) return false;
    for (std::string line; std::getline(gest, line);) {
        // Lines holding a colon are skipped as headers, not gesture rows.
        if (line.find(':') != std::string::npos) continue;
        std::istringstream in(line);
        long n, v;
        // The row's first number is read and dropped; only the codes after it matter.
        if (!(in >> n)) continue;
        std::vector<long> codes;
        while (in >> v) codes.push_back(v);
        for (size_t i = 0; i < codes.size(); ++i) {
            // A negative code counts as its magnitude.
            long c = std::labs(codes[i]);
            if (c >= 40 && c <= 75) out.clips.insert(int(c));
            // 30 and 33 lie outside 40..75, so they are never clips themselves. The code after one
            // is taken as a clip with no range check, and the code after that is skipped: "30 52 7
            // 41" yields clips 52 and 41, passing over 7.
            if (c == 30 || c == 33) { // a clip number follows
                if (i + 1 < codes.size()) out.clips.insert(int(std::labs(codes[i + 1])));
                i += 2;
            } else if (c == 31 || (c >= 34 && c <= 36)) {
                ++i;
            }
        }
    }
    return true;
}

// These clips put '_' in the hand position of the name, so one file serves both hands.
const std::set<int> kTwoHanded = {41, 47, 48, 49, 50, 52, 53, 55, 58, 60, 64, 65};

std::string ClipName(const std::string& code, const Profile& p, int clip)
{
    char name[32];
    // Code "orv", clip 41, legs 'S' gives "orv41__S.flc", and clip 42 with hand 'R' gives
    // "orv42_RS.flc".
    std::snprintf(name, sizeof name, "%s%02d_%c%c.flc", code.c_str(), clip, kTwoHanded.count(clip) ? '_' : p.hand,
                  p.legs);
    return name;
}

// ---------------------------------------------------------------------------
// Pictures

const RGB kSkin{214, 170, 140}, kSuit{40, 44, 58};

// The office behind the advisor, in his colour.
Canvas Room(const Look& look)
{
    // Each later shape paints over the earlier ones, so the order of the calls below is the
    // layering.
    Canvas cv(640, 480);
    VGrad(cv, Mix(Scale(look.hue, 0.35), {60, 50, 40}, 0.6), {30, 24, 20});
    // The status line and the jump bar stay dark.
    Rect(cv, 0, 0, 640, 56, {8, 8, 12});
    Rect(cv, 518, 0, 122, 124, {8, 8, 12});
    // A window behind the desk with the city at dusk.
    Rect(cv, 246, 70, 128, 84, {20, 20, 26});
    for (int y = 0; y < 76; ++y) Rect(cv, 250, 74 + y, 120, 1, Mix({40, 60, 120}, {230, 140, 90}, y / 76.0));
    // With m = k·37 mod 23, each building's top is 120 − m and its height 34 + m, so all end at y
    // 154 and only the tops vary. For k = 1, m is 14, the top 106 and the height 48.
    for (int k = 0; k < 9; ++k) Rect(cv, 252 + k * 13, 120 - (k * 37 % 23), 10, 34 + (k * 37 % 23), {20, 22, 34});
    Rect(cv, 308, 74, 4, 76, {20, 20, 26});
    // Bookshelves on the left.
    Rect(cv, 14, 80, 150, 160, {54, 36, 22});
    // There are four shelves 38 pixels apart. Book heights of 22..31 are offset by 32 − h, so
    // every book stands on y 120 + 38s.
    for (int s = 0; s < 4; ++s) {
        Rect(cv, 18, 84 + s * 38, 142, 4, {30, 20, 12});
        for (int b = 0; b < 12; ++b) {
            double h = 22 + (b * 7 + s * 5) % 10;
            RGB c = Mix(Scale(look.hue, 0.6), {120, 90, 60}, ((b + s) % 3) / 3.0);
            Rect(cv, 22 + b * 11, 88 + s * 38 + (32 - h), 9, h, c);
        }
    }
    // The desk in front of the chair.
    Rect(cv, 196, 330, 228, 56, {70, 46, 28});
    Rect(cv, 196, 330, 228, 6, {110, 76, 46});
    Rect(cv, 206, 386, 20, 40, {50, 32, 20});
    Rect(cv, 394, 386, 20, 40, {50, 32, 20});
    // The floor, and the carpet in the advisor's colour.
    Rect(cv, 0, 420, 640, 60, {34, 26, 22});
    Rect(cv, 150, 426, 320, 4, Scale(look.hue, 0.5));
    // The computer table.
    Rect(cv, 40, 330, 140, 10, {70, 46, 28});
    return cv;
}

// The seated advisor in a clip-sized canvas (room behind him): arms by
// pose, alpha for the walk-in.
struct ArmPose {
    double left, right; // 0 down .. 1 raised
    double lean;        // forward lean, pixels
    double nod;         // head drop, pixels
    bool folded;
    double mouth;       // 0 closed .. 1 open
};

// Coordinates are the clip's own: cx = 80 + ox centres the figure in a 160-wide canvas, and ox, oy
// shift it for other canvases. alpha blends every shape over what the canvas already holds.
void Figure(Canvas& cv, const Look& look, const ArmPose& a, double alpha, double ox, double oy)
{
    // Leaning lowers the whole figure by 0.3 pixel per pixel of lean, so lean 10 drops it 3.
    const double cx = 80 + ox, top = 24 + oy + a.lean * 0.3;
    RGB suit = Mix(kSuit, Scale(look.hue, 0.4), 0.25);
    // The chair's back.
    Rect(cv, cx - 58, top + 36, 116, 150, {60, 30, 24}, alpha);
    // The body.
    Poly(cv, {{cx - 46, top + 196}, {cx - 40, top + 92}, {cx - 16, top + 78}, {cx + 16, top + 78}, {cx + 40, top + 92},
              {cx + 46, top + 196}},
         suit, alpha);
    Poly(cv, {{cx - 12, top + 78}, {cx + 12, top + 78}, {cx, top + 110}}, {235, 235, 235}, alpha);
    Poly(cv, {{cx - 4, top + 82}, {cx + 4, top + 82}, {cx + 6, top + 130}, {cx, top + 138}, {cx - 6, top + 130}},
         Scale(look.hue, 0.8), alpha);
    // The arms: from the shoulders to the hands.
    auto arm = [&](int side, double raise) {
        double sx = cx + side * 40, sy = top + 96;
        // Side −1 is the left arm. Raise 0 puts the hand at cx ± 46, top + 176, raise 1 at cx ±
        // 26, top + 80, and values between interpolate linearly.
        double hx = cx + side * (46 - 20 * raise), hy = top + 176 - 96 * raise;
        // Folded arms ignore raise and cross each hand to the other side at cx ∓ 14, top + 140.
        if (a.folded) hx = cx - side * 14, hy = top + 140;
        Line(cv, sx, sy, hx, hy, suit, 14, alpha);
        Disc(cv, hx, hy, 7, kSkin, alpha);
    };
    arm(-1, a.left);
    arm(1, a.right);
    // The head.
    const double hy = top + 46 + a.nod;
    Rect(cv, cx - 7, hy + 22, 14, 14, kSkin, alpha);
    Ellipse(cv, cx, hy, 26, 32, kSkin, alpha);
    Pose pose{cx, hy + 6, 0.5, 0};
    if (alpha >= 1.0) Hair(cv, pose, look.hair, Mix({40, 30, 24}, look.hue, 0.15));
    else Hair(cv, pose, look.hair, Mix(Mix({40, 30, 24}, look.hue, 0.15), cv.px[0], 1.0 - alpha));
    Disc(cv, cx - 9, hy - 2, 2.5, {30, 30, 40}, alpha);
    Disc(cv, cx + 9, hy - 2, 2.5, {30, 30, 40}, alpha);
    if (look.glasses) {
        Line(cv, cx - 16, hy - 6, cx - 2, hy - 6, {30, 30, 30}, 1.5, alpha);
        Line(cv, cx + 2, hy - 6, cx + 16, hy - 6, {30, 30, 30}, 1.5, alpha);
    }
    if (look.beard) Ellipse(cv, cx, hy + 20, 16, 11, {70, 50, 40}, alpha);
    // The mouth's half-height grows from 1.5 when closed to 4.5 when fully open.
    Ellipse(cv, cx, hy + 14, 7, 1.5 + 3 * a.mouth, {120, 50, 50}, alpha);
}

// A clip-sized piece of the room.
Canvas Crop(const Canvas& room, int x, int y, int w, int h)
{
    Canvas cv(w, h);
    for (int j = 0; j < h; ++j)
        for (int i = 0; i < w; ++i) cv.px[size_t(j) * w + i] = room.px[size_t(y + j) * room.w + x + i];
    return cv;
}

// The desk's top edge in front of the figure, over the clip.
void DeskEdge(Canvas& cv, const Canvas& room)
{
    // Rows 330 − FIG_Y = 180 through 219 are recopied from room rows 330..369, the desk top, so
    // the desk hides the figure's lower body. It must run after Figure.
    for (int j = 330 - FIG_Y; j < FIG_H; ++j)
        for (int i = 0; i < FIG_W; ++i) cv.px[size_t(j) * FIG_W + i] = room.px[size_t(FIG_Y + j) * 640 + FIG_X + i];
}

void SaveFlc(const std::string& rel, int w, int h, const std::vector<Canvas>& frames, int speed)
{
    std::vector<Bytes> data;
    // Every frame is quantized against gPal, so the palette must be loaded first. speed goes to
    // WriteFlc unchanged.
    for (const Canvas& c : frames) data.push_back(Quantize(c));
    Save(rel, flcfile::WriteFlc(w, h, data, &gPal, speed));
}

// Arms down, no lean, nod or open mouth, and not folded.
ArmPose Rest() { return {0, 0, 0, 0, false, 0}; }

// The frames of gesture clip n: both hands (41), the writing hand (42), a
// nod (43), a lean forward (44), folded arms (45), and a gentle sway for
// any other number.
std::vector<ArmPose> GesturePoses(int clip, char hand)
{
    std::vector<ArmPose> f;
    const bool right = hand != 'L';
    // Six frames with t = sin(πi/5), giving 0, 0.59, 0.95, 0.95, 0.59 and about 0. Each clip
    // therefore rises from rest and returns to it.
    for (int i = 0; i < 6; ++i) {
        const double t = std::sin(M_PI * i / 5.0);
        ArmPose a = Rest();
        // Odd frames open the mouth to 0.8, and even frames close it.
        a.mouth = (i % 2) * 0.8;
        switch (clip) {
        case 41: a.left = a.right = 0.7 * t; break;
        case 42: (right ? a.right : a.left) = 0.9 * t; break;
        case 43: a.nod = 4 * t; break;
        case 44: a.lean = 10 * t; a.left = a.right = 0.2 * t; break;
        // Folded only in frames 1..4, so the first and last frames match the rest pose.
        case 45: a.folded = i > 0 && i < 5; break;
        default: a.lean = 3 * t; break;
        }
        f.push_back(a);
    }
    return f;
}

// The advisor at a podium, full screen: the cinematics' picture.
Canvas Briefing(const Look& look, const std::string& caption)
{
    Canvas cv(640, 480);
    VGrad(cv, Scale(look.hue, 0.25), {6, 6, 10});
    for (int k = 0; k < 8; ++k) Glow(cv, 80 + k * 70, 60, 50, Mix(look.hue, kWhite, 0.5), 0.15);
    // The figure is drawn on pure black, which later serves as the transparent colour.
    Canvas fig(FIG_W, FIG_H);
    for (auto& p : fig.px) p = {0, 0, 0};
    Figure(fig, look, Rest(), 1.0, 0, 0);
    // The figure twice the size in the middle.
    for (int y = 0; y < 2 * FIG_H; ++y)
        for (int x = 0; x < 2 * FIG_W; ++x) {
            const RGB& p = fig.px[size_t(y / 2) * FIG_W + x / 2];
            if (p.r + p.g + p.b > 0) cv.Blend(160 + x, 20 + y, p);
        }
    Poly(cv, {{220, 330}, {420, 330}, {440, 480}, {200, 480}}, {70, 46, 28});
    Disc(cv, 320, 380, 34, Mix(look.hue, kWhite, 0.2));
    Disc(cv, 320, 380, 28, {20, 24, 60});
    // A dark band over the bottom 40 rows carries the caption.
    Rect(cv, 0, 440, 640, 40, kBlack, 0.7);
    Text(cv, 320, 448, caption, Mix(look.hue, kWhite, 0.6));
    return cv;
}

// Builds every wanted picture of one character from a single render of the room.
void BuildPictures(int who, const std::string& code, const Profile& prof)
{
    const Look& look = kLooks[who];
    const std::string dir = "advisors/" + code + "/";
    const Canvas room = Room(look);
    if (Wanted(code + "_room.flc")) SaveFlc(dir + code + "_room.flc", 640, 480, {room}, 66);
    if (Wanted(code + "_fade.flc")) {
        std::vector<Canvas> frames;
        for (int i = 0; i < 8; ++i) {
            Canvas cv = Crop(room, FIG_X, FIG_Y, FIG_W, FIG_H);
            // Eight frames with alpha 0.125, 0.25 … 1.0. The min only guards the last.
            Figure(cv, look, Rest(), std::min(1.0, (i + 1) / 8.0), 0, 0);
            // Each frame starts from a fresh crop, so no frame inherits the previous figure.
            DeskEdge(cv, room);
            frames.push_back(cv);
        }
        SaveFlc(dir + code + "_fade.flc", FIG_W, FIG_H, frames, 66);
    }
    // Only the clips the gesture file names are built, each named by ClipName.
    for (int clip : prof.clips) {
        const std::string name = ClipName(code, prof, clip);
        if (!Wanted(name)) continue;
        std::vector<Canvas> frames;
        for (const ArmPose& a : GesturePoses(clip, prof.hand)) {
            Canvas cv = Crop(room, FIG_X, FIG_Y, FIG_W, FIG_H);
            Figure(cv, look, a, 1.0, 0, 0);
            DeskEdge(cv, room);
            frames.push_back(cv);
        }
        SaveFlc(dir + name, FIG_W, FIG_H, frames, 100);
    }
    if (Wanted(code + "_secr.flc")) {
        std::vector<Canvas> frames;
        for (int i = 0; i < 2; ++i) {
            Canvas cv = Crop(room, SEC_X, SEC_Y, SEC_W, SEC_H);
            Rect(cv, 6, 20, 28, 34, {50, 50, 56});
            Rect(cv, 9, 24, 22, 6, {20, 20, 24});
            // The first lamp is lit only in the second frame, so the two frames blink.
            for (int k = 0; k < 3; ++k) Disc(cv, 12 + k * 8, 40, 3, i && k == 0 ? RGB{250, 80, 60} : RGB{90, 30, 30});
            frames.push_back(cv);
        }
        SaveFlc(dir + code + "_secr.flc", SEC_W, SEC_H, frames, 400);
    }
    if (Wanted(code + "_com.flc")) {
        std::vector<Canvas> frames;
        for (int i = 0; i < 3; ++i) {
            Canvas cv = Crop(room, COM_X, COM_Y, COM_W, COM_H);
            Rect(cv, 8, 6, 84, 60, {60, 60, 66});
            Rect(cv, 14, 12, 72, 46, {8, 20, 14});
            for (int l = 0; l < 5; ++l)
                Rect(cv, 18, 16 + l * 8, 20 + ((l * 17 + i * 11) % 44), 3, Mix(look.hue, {120, 255, 140}, 0.6));
            Rect(cv, 40, 66, 20, 8, {50, 50, 56});
            frames.push_back(cv);
        }
        SaveFlc(dir + code + "_com.flc", COM_W, COM_H, frames, 300);
    }
    // Ten frames of the same still with t from 0 to 1. Overlays using 2t reach full strength from
    // t 0.5.
    auto film = [&](const std::string& name, const std::string& caption, bool death) {
        if (!Wanted(name)) return;
        std::vector<Canvas> frames;
        const Canvas still = Briefing(look, caption);
        for (int i = 0; i < 10; ++i) {
            Canvas cv = still;
            const double t = i / 9.0;
            if (death) {
                // The whole picture darkens toward 60%, and a black band at x 560 is fully opaque
                // from frame 5, where t is 0.56.
                Rect(cv, 0, 0, 640, 480, kBlack, 0.6 * t);
                Rect(cv, 560, 0, 40, 480, kBlack, std::min(1.0, 2 * t));
            } else {
                Rect(cv, 140, 200, 360, 60, {160, 20, 20}, std::min(1.0, 2 * t));
                Text(cv, 320, 218, "RESIGNED", kWhite, 2, std::min(1.0, 2 * t));
            }
            frames.push_back(cv);
        }
        SaveFlc(dir + name, 640, 480, frames, 150);
    };
    film(code + "_acc.flc", "A CABINET RESIGNATION", false);
    film(code + "_deat.flc", "IN MEMORIAM", true);
    if (Wanted(code + "_pst.flc")) SaveFlc(dir + code + "_pst.flc", 640, 480, {Briefing(look, "CABINET STATEMENT")}, 66);
    if (Wanted(code + "_rupt.flc")) {
        std::vector<Canvas> frames;
        for (int i = 0; i < 6; ++i) {
            Canvas cv(RUPT_W, RUPT_H);
            VGrad(cv, Scale(look.hue, 0.5), {10, 10, 14});
            ArmPose a = Rest();
            a.mouth = (i % 2) ? 0.9 : 0.1;
            // ox −32 puts cx at 48, the middle of the 96-wide canvas, and oy −10 raises the
            // figure.
            Figure(cv, look, a, 1.0, -32, -10);
            frames.push_back(cv);
        }
        // Saved beside the character directories, not inside one.
        SaveFlc("advisors/" + code + "_rupt.flc", RUPT_W, RUPT_H, frames, 150);
    }
}

void BuildExitIcon()
{
    if (!Wanted("adv_exit.flc")) return;
    std::vector<Canvas> frames;
    for (int i = 0; i < 8; ++i) {
        Canvas cv(48, 40);
        Rect(cv, 0, 0, 48, 40, {10, 10, 14});
        Rect(cv, 6, 4, 20, 32, {90, 60, 36});
        Disc(cv, 22, 20, 1.5, {230, 200, 80});
        // Over the eight frames, x cycles 28, 31, 34, 37 twice, nudging the arrow away from the
        // door.
        const double x = 28 + (i % 4) * 3;
        Poly(cv, {{x, 16}, {x + 8, 20}, {x, 24}}, {180, 120, 230});
        Rect(cv, x - 6, 19, 6, 2, {180, 120, 230});
        frames.push_back(cv);
    }
    SaveFlc("vexflics/adv_exit.flc", 48, 40, frames, 100);
}

// ---------------------------------------------------------------------------
// Sounds

void SaveSound(const std::string& rel, const std::vector<float>& mix)
{
    if (!Wanted(rel)) return;
    // Normalises to the loudest sample, which maps to 26000, below the int16 limit. A sample at
    // half the peak becomes 13000. The 1e-6 floor keeps a silent mix from dividing by zero.
    float peak = 1e-6f;
    for (float v : mix) peak = std::max(peak, std::fabs(v));
    std::vector<int16_t> pcm;
    for (float v : mix) pcm.push_back(int16_t(std::lround(v / peak * 26000.0f)));
    Save(rel, cmpfile::Encode(pcm));
}

void BuildSounds()
{
    constexpr int R = cmpfile::CMP_RATE;
    // A low, slow drum for a death in the cabinet.
    std::vector<float> death(size_t(2.5 * R), 0.0f);
    // Beats start at 0, 0.7 and 1.4 s and last 0.6 s each. The last one ends at 2.0 s, inside the
    // 2.5 s buffer.
    for (int beat = 0; beat < 3; ++beat)
        for (size_t i = 0; i < size_t(0.6 * R); ++i) {
            const double t = double(i) / R;
            // A 55 Hz sine decaying by e^−5t, added so that overlapping beats would sum.
            death[size_t(beat * 0.7 * R) + i] += float(std::sin(2 * M_PI * 55 * t) * std::exp(-t * 5));
        }
    SaveSound("vexsound/vvdeath.cmp", death);
    // A sharp kick.
    std::vector<float> kick(size_t(0.5 * R), 0.0f);
    for (size_t i = 0; i < kick.size(); ++i) {
        const double t = double(i) / R;
        // The pitch falls from 120 toward 80 over the half second while decaying by e^−12t.
        kick[i] = float(std::sin(2 * M_PI * (120 - 80 * t) * t) * std::exp(-t * 12));
    }
    SaveSound("vexsound/acckik.cmp", kick);
}

// ---------------------------------------------------------------------------
// Cinematic scripts, as text for cincomp

void BuildScripts()
{
    for (const char* c : kCodes) {
        const std::string code = c;
        // Paths inside the scripts use backslashes and are relative to a path slot, not to
        // OUT_DIR.
        const std::string pst = code + "\\" + code + "_pst.flc";
        // The verdict: path slots 0 advisors, 1 system voices, 2 data, 3 sounds.
        const std::string glt = "loadsample 1 3 acckik.cmp\nloadsample 0 3 acclite.cmp\nopenflic 0 0 " + code + "\\" +
                                code + "_acc.flc\nfadeout 16\nstartsample 0 0\nstepfadein 0 16\nstartsample 1 0\n"
                                "playflic 0 -1\nwaitsample 0 1\ncloseflic 0\nwait 1000\nfadeout 32\nend\n";
        // The same opening as the verdict, but it shows the statement picture and loads no kick
        // sample.
        const std::string inn = "loadsample 0 3 acclite.cmp\nopenflic 0 0 " + pst +
                                "\nfadeout 16\nstartsample 0 0\nstepfadein 0 16\nwaitsample 0 1\ncloseflic 0\n"
                                "wait 1500\nfadeout 32\nend\n";
        // The comment: path slots 0 data, 1 advisors, 2 sounds; the voice is
        // in sample slot 0 already.
        const std::string comment = "openflic 0 1 " + pst +
                                    "\nfadeout 16\nstepfadein 0 16\nstartsample 0 0\nwaitsample 0 1\ncloseflic 0\n"
                                    "fadeout 16\nend\n";
        // Writes under cinsrc/ only the scripts that are wanted.
        auto save = [](const std::string& name, const std::string& text) {
            if (Wanted(name)) Save("cinsrc/" + name, Bytes(text.begin(), text.end()));
        };
        save(code + "_glt.txt", glt);
        save(code + "_inn.txt", inn);
        // yzo gets two statement scripts, the second starting with wait 300. Every other code gets
        // one.
        if (code == "yzo") {
            save("yzo_pst1.txt", comment);
            save("yzo_pst2.txt", "wait 300\n" + comment);
        } else {
            save(code + "_pst.txt", comment);
        }
    }
}

// ---------------------------------------------------------------------------
// Voices

// Lines "clip<TAB>text" ('#' comments); a clip for one character only
// carries its code first ("ogw:oe1").
bool ReadLines(std::vector<std::pair<std::string, std::string>>& out)
{
    std::ifstream in(gOpt.data / "advisors/voices.txt");
    if (!in) {
        std::fprintf(stderr, "advmedia: cannot read advisors/voices.txt\n");
        return false;
    }
    for (std::string line; std::getline(in, line);) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        // The CR is stripped first so CRLF files work, then blank lines and '#' lines are skipped.
        if (line.empty() || line[0] == '#') continue;
        const size_t tab = line.find('\t');
        // A line with no tab, an empty clip or empty text fails the whole read at the first such
        // line.
        if (tab == std::string::npos || tab == 0 || tab + 1 >= line.size()) {
            std::fprintf(stderr, "advmedia: advisors/voices.txt: want a clip, a tab and a line: %s\n", line.c_str());
            return false;
        }
        out.push_back({line.substr(0, tab), line.substr(tab + 1)});
    }
    return true;
}

// Every pool character gets each unprefixed line. A prefixed line goes only to the character whose
// code matches the prefix.
bool BuildVoices(const std::vector<std::pair<std::string, std::string>>& lines)
{
    std::vector<advisorvoices::Clip> todo;
    for (const auto& c : advisorvoices::kPool)
        for (const auto& [key, text] : lines) {
            std::string clip = key;
            const size_t colon = key.find(':');
            if (colon != std::string::npos) {
                if (key.substr(0, colon) != c.code) continue;
                clip = key.substr(colon + 1);
            }
            std::string spoken = text;
            // Each '@' in the text becomes the character's address.
            for (size_t at; (at = spoken.find('@')) != std::string::npos;) spoken.replace(at, 1, c.address);
            // Character "ogw" with clip "oe1" gives advisors/ogw/ogwoe1.cmp.
            const std::string rel = std::string("advisors/") + c.code + "/" + c.code + clip + ".cmp";
            if (Wanted(rel)) todo.push_back({&c, rel, spoken});
        }
    // main takes a false result to mean espeak-ng is unavailable.
    return advisorvoices::SpeakClips(todo, "vvadvmedia", Save);
}

} // namespace

int main(int argc, char** argv)
{
    // A failed ParseArgs exits with 2 before any input is read.
    if (!genrun::ParseArgs("advmedia", argc, argv, true)) return 2;
    std::vector<std::pair<std::string, std::string>> lines;
    // The voices file is read first, so a malformed line stops the run before any output.
    if (!ReadLines(lines)) return 1;
    std::string err;
    // SaveFlc and Text use the globals gPal and gFont, so both load before any picture is built.
    if (!assetio::LoadPalette((gOpt.data / "palette/master.txt").string(), gPal, &err)) {
        std::fprintf(stderr, "advmedia: %s\n", err.c_str());
        return 1;
    }
    Bytes raw;
    if (!assetio::ReadWholeFile((gOpt.data / "fonts/10x20-ISO8859-1.bdf").string(), raw) ||
        !fontfile::ParseBdf(std::string(raw.begin(), raw.end()), gFont)) {
        std::fprintf(stderr, "advmedia: cannot read fonts/10x20-ISO8859-1.bdf\n");
        return 1;
    }
    BuildCube();
    Profile profiles[10];
    // All ten profiles are read before the workers start, and the workers then only read them.
    for (int i = 0; i < 10; ++i)
        if (!ReadProfile(kCodes[i], profiles[i])) {
            std::fprintf(stderr, "advmedia: cannot read the gesture file of %s\n", kCodes[i]);
            return 1;
        }
    std::atomic<int> next{0};
    auto worker = [&] {
        // The atomic counter hands each index 0..9 to exactly one worker, so no character is built
        // twice.
        for (int i; (i = next++) < 10;) BuildPictures(i, kCodes[i], profiles[i]);
    };
    parallel::RunOnAllCores(worker, 4);
    // The remaining builders run on this thread after RunOnAllCores returns.
    BuildExitIcon();
    BuildSounds();
    BuildScripts();
    // A voice failure only warns, and the run still finishes.
    if (!BuildVoices(lines)) std::fprintf(stderr, "advmedia: espeak-ng is not available: voice clips are silent\n");
    return genrun::Finish();
}
