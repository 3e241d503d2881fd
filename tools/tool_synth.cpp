// synth: the game's music, sound effects and voice clips as .cmp files.
//   synth DATA_DIR OUT_DIR [--only NAME]... [--wav PREVIEW_DIR]
// Music pieces come from DATA_DIR/screens/music.txt, voice lines from
// DATA_DIR/screens/voices.txt (spoken by espeak-ng when it is installed; a
// silent clip of the same name otherwise, so that the data set always
// builds); the effects are made here. Every loop is rendered so that its end
// runs into its start without a click. OUT_DIR gets the game directory's
// layout (music/, intro/, outro/, vexsound/, sysvoice/, city/).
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
#include <fstream>
#include <functional>
#include <set>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "tools/assetio.h"
#include "tools/genrun.h"
#include "tools/cmpfile.h"
#include "tools/speech.h"
#include "tools/parallel.h"

extern char** environ;

namespace fs = std::filesystem;

namespace {

// All rendering uses the CMP sample rate, so every time in seconds here converts to samples by
// multiplying by RATE.
constexpr int RATE = cmpfile::CMP_RATE;

using genrun::gOpt;
using genrun::Wanted;
// Empty means no WAV previews are written.
fs::path gWav; // --wav: listening copies

// Scales the mix to the given peak and writes it.
void Write(const std::string& rel, std::vector<float> mix, double peak) {
    // The floor of 1e-9 keeps an all-zero mix from dividing by zero; silence stays zero.
    float m = 1e-9f;
    for (float v : mix) m = std::max(m, std::fabs(v));
    std::vector<int16_t> pcm(mix.size());
    // Scales so the loudest sample lands at peak times full scale. With peak 0.7 it becomes
    // lround(0.7*32767) = 22937.
    for (size_t i = 0; i < mix.size(); ++i) pcm[i] = int16_t(std::lround(mix[i] / m * peak * 32767));
    fs::path p = gOpt.out / rel;
    fs::create_directories(p.parent_path());
    if (!assetio::WriteWholeFile(p.string(), cmpfile::Encode(pcm))) genrun::Fail("cannot write " + p.string());
    if (!gWav.empty()) {
        fs::create_directories(gWav);
        // Previews go into one flat directory named by file stem, so clips with equal stems in
        // different folders share a preview name.
        assetio::WriteWav16((gWav / (fs::path(rel).stem().string() + ".wav")).string(), pcm.data(), pcm.size(), RATE);
    }
    ++gOpt.written;
}

// ---------------------------------------------------------------------------
// Voices and sources

thread_local uint32_t gSeed = 1;
double Noise() {
    // Linear congruential step. Bits 8..23 give 0..65535, which maps to [-1, 1) after dividing by
    // 32768 and subtracting 1.
    gSeed = gSeed * 1664525u + 1013904223u;
    return ((gSeed >> 8) & 0xFFFF) / 32768.0 - 1.0;
}

// Equal temperament with MIDI 69 at 440 Hz, so 57 gives 220 Hz and 81 gives 880 Hz.
double Freq(int midi) { return 440.0 * std::pow(2.0, (midi - 69) / 12.0); }

// Adds a note into a loop buffer: the part past the end wraps to the start.
struct Loop {
    std::vector<float> buf;
    bool wrap = true;
    // Samples past the end are added at index modulo the length when wrap is set, e.g. at 130 in a
    // 100-sample buffer lands at 30. Without wrap they are dropped.
    void Add(size_t at, float v) {
        if (at < buf.size())
            buf[at] += v;
        else if (wrap && !buf.empty())
            buf[at % buf.size()] += v;
    }
};

enum Wave { SINE, TRI, SQUARE, SAW, BELL, PAD };

// One note: waveform, attack and decay/release in seconds.
void Note(Loop& L, double t0, double dur, int midi, double amp, Wave w, double att = 0.01, double rel = 0.1) {
    double f = Freq(midi);
    size_t s0 = size_t(t0 * RATE);
    // The note spans its held duration plus the release tail.
    size_t n = size_t((dur + rel) * RATE);
    double ph = 0, ph2 = 0, ph3 = 0, lp = 0;
    for (size_t i = 0; i < n; ++i) {
        double t = double(i) / RATE;
        // Linear rise over att seconds, hold until dur, then a linear fall reaching zero at
        // dur+rel.
        double env = t < att ? t / att : t < dur ? 1.0 : std::max(0.0, 1.0 - (t - dur) / rel);
        double v = 0;
        ph += f / RATE;
        // The two detuned phases, about 0.6% above and below, only feed PAD's three-saw chorus.
        ph2 += f * 1.0059 / RATE;
        ph3 += f * 0.9941 / RATE;
        auto saw = [](double p) { return 2 * (p - std::floor(p)) - 1; };
        switch (w) {
        case SINE: v = std::sin(2 * M_PI * ph); break;
        case TRI: v = 2 * std::fabs(saw(ph)) - 1; break;
        case SQUARE: v = saw(ph) < 0 ? -0.6 : 0.6; break;
        case SAW: v = saw(ph) * 0.7; break;
        case BELL:
            // Bell partials at 2.76x and 5.4x the pitch, with their own exponential decay on top
            // of the envelope.
            v = (std::sin(2 * M_PI * ph) + 0.5 * std::sin(2 * M_PI * ph * 2.76) + 0.25 * std::sin(2 * M_PI * ph * 5.4)) *
                std::exp(-t * 3.0);
            break;
        case PAD: v = (saw(ph) + saw(ph2) + saw(ph3)) / 3; break;
        }
        if (w == PAD || w == SAW || w == SQUARE) { // soften with a one-pole low-pass
            // One-pole low-pass. PAD uses the smaller coefficient, 0.08, so it sounds darker than
            // SAW and SQUARE at 0.25.
            lp += (v - lp) * (w == PAD ? 0.08 : 0.25);
            v = lp;
        }
        L.Add(s0 + i, float(v * env * amp));
    }
}

void Kick(Loop& L, double t0, double amp) {
    size_t s0 = size_t(t0 * RATE);
    double ph = 0;
    // The kick lasts RATE/5 samples (0.2 s), and its pitch glides from 160 Hz down toward 50 Hz.
    for (int i = 0; i < RATE / 5; ++i) {
        double t = double(i) / RATE;
        ph += (50 + 110 * std::exp(-t * 30)) / RATE;
        L.Add(s0 + i, float(std::sin(2 * M_PI * ph) * std::exp(-t * 14) * amp));
    }
}
void Hat(Loop& L, double t0, double amp, double len = 0.04) {
    size_t s0 = size_t(t0 * RATE);
    double prev = 0;
    for (int i = 0; i < int(len * RATE); ++i) {
        double n = Noise(), v = n - prev; // crude high-pass
        prev = n;
        // The decay reaches e^-4 of the start level at the end of len.
        L.Add(s0 + i, float(v * std::exp(-double(i) / RATE / len * 4) * amp * 0.5));
    }
}
void Snare(Loop& L, double t0, double amp) {
    size_t s0 = size_t(t0 * RATE);
    // The snare lasts 1/6 s: noise plus a 190 Hz tone, decaying fast.
    for (int i = 0; i < RATE / 6; ++i) {
        double t = double(i) / RATE;
        L.Add(s0 + i, float((Noise() * 0.7 + 0.3 * std::sin(2 * M_PI * 190 * t)) * std::exp(-t * 22) * amp));
    }
}

// ---------------------------------------------------------------------------
// Music

struct Piece {
    std::string file;
    // These defaults never reach a piece read from music.txt, because LoadPieces rejects any line
    // lacking one of the seven fields.
    double seconds = 20;
    int tempo = 90;
    int root = 57; // MIDI note of the key
    std::string scale = "minor";
    std::string style = "ambient";
    uint32_t seed = 1;
};

std::vector<int> ScaleSteps(const std::string& s) {
    if (s == "major") return {0, 2, 4, 5, 7, 9, 11};
    if (s == "dorian") return {0, 2, 3, 5, 7, 9, 10};
    if (s == "phrygian") return {0, 1, 3, 5, 7, 8, 10};
    // Any other name, "minor" included, gives the natural minor steps.
    return {0, 2, 3, 5, 7, 8, 10};
}

int Degree(const Piece& p, int d, int octave = 0) {
    auto st = ScaleSteps(p.scale);
    // Floor division keeps k in 0..6 for negative degrees. With root 57 minor, d=-1 gives o=-1,
    // k=6, so 57+10-12 = 55; d=9 gives o=1, k=2, so 57+3+12 = 72.
    int o = (d >= 0 ? d / 7 : (d - 6) / 7);
    int k = d - 7 * o;
    return p.root + st[k] + 12 * (o + octave);
}

void Compose(const Piece& p) {
    if (!Wanted(p.file)) return;
    // Reseeding per piece makes its random choices depend only on its seed, not on which thread
    // composes it or when.
    gSeed = p.seed * 2654435761u + 7;
    const double beat = 60.0 / p.tempo, bar = 4 * beat;
    // The bar count is rounded to the nearest whole bar, at least 2, then up to even. At tempo 90
    // a bar is 2.667 s, so 20 s gives 7.5 bars, which rounds to 8 and stays 8; 7 would become 8.
    int bars = std::max(2, int(std::lround(p.seconds / bar)));
    bars = (bars + 1) / 2 * 2;
    Loop L;
    // The buffer holds exactly the bars, and Loop wraps, so notes ringing past the end fold onto
    // the start and the loop joins seamlessly.
    L.buf.assign(size_t(bars * bar * RATE), 0.0f);
    // Chord roots by style: a fixed progression of scale degrees.
    std::vector<int> prog;
    if (p.style == "march")
        prog = {0, 3, 4, 0, 5, 3, 4, 4};
    else if (p.style == "tension")
        prog = {0, 0, 1, 0, 5, 5, 1, 4};
    else if (p.style == "tech")
        prog = {0, 5, 3, 4};
    else if (p.style == "theme")
        prog = {0, 5, 2, 4, 0, 3, 4, 4};
    else
        prog = {0, 3, 5, 4};
    // A melody line: a random walk on the scale, seeded per piece, repeated
    // every four bars so that it is recognisable.
    std::vector<int> motif;
    // The motif starts on degree 4 and moves by a rounded noise step of -2..2 each note, clamped
    // to degrees 0..9.
    int d = 4;
    for (int k = 0; k < 8; ++k) {
        d += int(std::lround(Noise() * 2.2));
        d = std::clamp(d, 0, 9);
        motif.push_back(d);
    }
    for (int b = 0; b < bars; ++b) {
        double t = b * bar;
        // Progressions cycle, so a 4-chord progression plays twice in 8 bars.
        int c = prog[b % prog.size()];
        bool pad = p.style != "march";
        // Every style except march gets a sustained triad on degrees c, c+2 and c+4.
        if (pad)
            for (int k : {0, 2, 4}) Note(L, t, bar, Degree(p, c + k, 0), 0.16, PAD, 0.4, 0.6);
        // Bass.
        if (p.style == "ambient") {
            // Bass sits two octaves below the chord in all styles.
            Note(L, t, bar * 0.9, Degree(p, c, -2), 0.35, SINE, 0.2, 0.4);
        } else if (p.style == "tension") {
            for (int k = 0; k < 8; ++k) Note(L, t + k * beat / 2, beat * 0.3, Degree(p, c, -2), 0.3, TRI, 0.005, 0.05);
        } else {
            for (int k = 0; k < 4; ++k)
                Note(L, t + k * beat, beat * 0.6, Degree(p, c + (k == 2 ? 4 : 0), -2), 0.35, TRI, 0.005, 0.08);
        }
        // Upper voice.
        if (p.style == "ambient") {
            for (int k = 0; k < 4; ++k)
                if (Noise() > -0.3) Note(L, t + k * beat, beat, Degree(p, c + motif[(b * 4 + k) % 8] % 5, 1), 0.18, BELL, 0.002, 0.8);
        } else if (p.style == "tech") {
            for (int k = 0; k < 16; ++k)
                Note(L, t + k * beat / 4, beat / 5, Degree(p, c + (k % 4) * 2, 1), 0.1, SQUARE, 0.002, 0.03);
        } else if (p.style == "march" || p.style == "theme") {
            for (int k = 0; k < 8; k += 2) {
                // Bar b reads four motif notes starting at (b%4)*2: bar 0 uses 0..3, bar 1 uses
                // 2..5 and bar 3 uses 6, 7, 0, 1. The tune therefore repeats every four bars.
                int m = motif[((b % 4) * 2 + k / 2) % 8];
                Note(L, t + k * beat / 2, beat * 0.9, Degree(p, m, 1), 0.2, p.style == "march" ? SAW : SQUARE, 0.02, 0.12);
            }
        } else { // tension: sparse high stabs
            // Only odd bars get a stab, on beat 4, a seventh above the chord root.
            if (b % 2 == 1) Note(L, t + 3 * beat, beat, Degree(p, c + 6, 1), 0.12, BELL, 0.002, 0.6);
        }
        // Drums.
        if (p.style == "march") {
            for (int k = 0; k < 4; ++k) Kick(L, t + k * beat, k % 2 ? 0.25 : 0.45);
            for (int k = 0; k < 8; ++k) Snare(L, t + k * beat / 2, (k % 4 == 3) ? 0.35 : 0.14);
        } else if (p.style == "tech" || p.style == "theme") {
            for (int k = 0; k < 4; ++k) Kick(L, t + k * beat, 0.4);
            for (int k = 0; k < 8; ++k) Hat(L, t + k * beat / 2, k % 2 ? 0.25 : 0.12);
            if (p.style == "theme") Snare(L, t + 3 * beat, 0.25);
        } else if (p.style == "tension") {
            Kick(L, t, 0.35);
            for (int k = 0; k < 4; ++k) Hat(L, t + k * beat + beat / 2, 0.12);
        }
    }
    Write(p.file, L.buf, 0.7);
}

// Returns false on a missing file or on the first malformed line. Main reports both cases as an
// unreadable music.txt.
bool LoadPieces(std::vector<Piece>& out) {
    std::ifstream in(gOpt.data / "screens/music.txt");
    if (!in) return false;
    std::string line;
    while (std::getline(in, line)) {
        if (line.empty() || line[0] == '#') continue;
        std::istringstream ls(line);
        Piece p;
        // Fields are whitespace-separated, so file names cannot contain spaces.
        if (!(ls >> p.file >> p.seconds >> p.tempo >> p.root >> p.scale >> p.style >> p.seed)) {
            fprintf(stderr, "synth: music.txt: bad line: %s\n", line.c_str());
            return false;
        }
        out.push_back(p);
    }
    return true;
}

// ---------------------------------------------------------------------------
// Effects

std::vector<float> Buffer(double seconds) { return std::vector<float>(size_t(seconds * RATE), 0.0f); }

// Effects run on the calling thread, one after another.
void Effects() {
    auto fx = [](const std::string& rel, double seconds, const std::function<void(Loop&)>& make, double peak = 0.8,
                 bool wrap = false) {
        if (!Wanted(rel)) return;
        Loop L;
        L.buf = Buffer(seconds);
        // Effects do not wrap by default: sound running past the buffer is dropped, so each buffer
        // length caps its clip.
        L.wrap = wrap;
        // The noise seed comes from the clip's path, so each effect's randomness depends only on
        // its name for a given standard library.
        gSeed = uint32_t(std::hash<std::string>()(rel));
        make(L);
        Write(rel, L.buf, peak);
    };
    // The button click.
    fx("vexsound/mouse1.cmp", 0.05, [](Loop& L) {
        for (int i = 0; i < int(0.05 * RATE); ++i) {
            double t = double(i) / RATE;
            L.Add(i, float((std::sin(2 * M_PI * 2200 * t) * 0.6 + Noise() * 0.4) * std::exp(-t * 120)));
        }
    }, 0.5);
    // The logo's sting: a swelling chord with a bell on top.
    fx("vexsound/acclite.cmp", 2.4, [](Loop& L) {
        for (int m : {45, 52, 57, 61, 64}) Note(L, 0.0, 1.6, m, 0.2, PAD, 0.5, 0.7);
        Note(L, 0.45, 1.5, 76, 0.3, BELL, 0.002, 0.5);
        Kick(L, 0.45, 0.5);
    });
    // Data chatter of the entry cinematic.
    fx("vexsound/vordata1.cmp", 2.0, [](Loop& L) {
        // (Noise()+1)*8 lies in [0, 16), so the chatter notes fall in MIDI 80..95.
        for (int k = 0; k < 28; ++k) Note(L, k * 0.065, 0.04, 80 + int((Noise() + 1) * 8), 0.25, SQUARE, 0.002, 0.01);
    }, 0.6);
    // The Event Vortex's ambient sounds: three more data chatters and the
    // radio's sweep through static.
    for (int v = 2; v <= 4; ++v)
        fx("vexsound/vordata" + std::to_string(v) + ".cmp", 1.2 + 0.4 * v, [v](Loop& L) {
            // For v = 2, 3 and 4 the buffers are 2.0, 2.4 and 2.8 s long with 22, 28 and 34 notes.
            // v=3 alone uses TRI.
            int notes = 10 + 6 * v;
            for (int k = 0; k < notes; ++k)
                Note(L, k * (0.05 + 0.01 * v), 0.035, 70 + v * 3 + int((Noise() + 1) * 9), 0.22, v == 3 ? TRI : SQUARE,
                     0.002, 0.01);
        }, 0.5);
    fx("vexsound/vorradio.cmp", 2.5, [](Loop& L) {
        double lp = 0;
        for (int i = 0; i < int(2.5 * RATE); ++i) {
            double t = double(i) / RATE;
            lp += (Noise() - lp) * 0.3;
            // The sin(πt/2.5) factor fades the sweep in and out to zero at both ends of the 2.5 s
            // clip.
            double sweep = std::sin(2 * M_PI * (300 + 500 * t) * t) * 0.25 * std::sin(M_PI * t / 2.5);
            L.Add(i, float(lp * 0.3 + sweep));
        }
    }, 0.5);
    fx("vexsound/m_ctous.cmp", 0.3, [](Loop& L) {
        Note(L, 0, 0.08, 76, 0.5, SINE, 0.002, 0.05);
        Note(L, 0.1, 0.1, 83, 0.5, SINE, 0.002, 0.08);
    }, 0.6);
    fx("vexsound/m_ctoc.cmp", 0.25, [](Loop& L) { Note(L, 0, 0.1, 79, 0.5, SINE, 0.002, 0.1); }, 0.6);
    fx("music/iconadv.cmp", 0.6, [](Loop& L) {
        Note(L, 0, 0.3, 84, 0.4, BELL, 0.002, 0.3);
        Note(L, 0.08, 0.3, 91, 0.3, BELL, 0.002, 0.2);
    }, 0.6);
    // Whoosh of the terminal entry: filtered noise rising and falling.
    auto whoosh = [](Loop& L, double len) {
        double lp = 0;
        for (int i = 0; i < int(len * RATE); ++i) {
            double t = double(i) / RATE, x = t / len;
            // The filter cutoff and the level both peak mid-clip, so the noise brightens and
            // swells, then recedes.
            double cut = 0.02 + 0.25 * std::sin(M_PI * x);
            lp += (Noise() - lp) * cut;
            L.Add(i, float(lp * std::sin(M_PI * x)));
        }
    };
    fx("vexsound/po_rentr.cmp", 2.0, [&](Loop& L) { whoosh(L, 2.0); });
    fx("outro/paneldr.cmp", 1.0, [&](Loop& L) {
        whoosh(L, 0.8);
        Kick(L, 0.8, 0.6);
    });
    auto shot = [](Loop& L, double at, double len, double body) {
        for (int i = 0; i < int(len * RATE); ++i) {
            double t = double(i) / RATE;
            // Noise plus a 70 Hz body, decaying by e^-6 over len seconds.
            L.Add(size_t(at * RATE) + i, float((Noise() + body * std::sin(2 * M_PI * 70 * t)) * std::exp(-t * 6 / len)));
        }
    };
    fx("vexsound/asgun1.cmp", 0.6, [&](Loop& L) { shot(L, 0, 0.5, 0.5); });
    fx("vexsound/asgun3.cmp", 0.9, [&](Loop& L) {
        shot(L, 0, 0.25, 0.4);
        shot(L, 0.3, 0.25, 0.4);
        shot(L, 0.6, 0.25, 0.4);
    });
    fx("vexsound/asbazo.cmp", 0.95, [&](Loop& L) { shot(L, 0, 0.9, 1.0); });
    // Night-time city under the start menu: traffic hush, a far horn now and
    // then; loops.
    fx("city/qbaby4.cmp", 12.0, [](Loop& L) {
        double lp = 0, lp2 = 0;
        for (size_t i = 0; i < L.buf.size(); ++i) {
            lp += (Noise() - lp) * 0.02;
            lp2 += (lp - lp2) * 0.05;
            double t = double(i) / RATE;
            L.buf[i] += float(lp2 * (0.8 + 0.2 * std::sin(2 * M_PI * t / 12.0)) * 4);
        }
        Note(L, 3.0, 0.5, 50, 0.06, SAW, 0.05, 0.3);
        Note(L, 8.2, 0.4, 53, 0.05, SAW, 0.05, 0.3);
    }, 0.35, true);
}

// ---------------------------------------------------------------------------
// Voices

// Speaks the text into a WAV file with espeak-ng; false when it is missing
// or fails. Run without a shell: the text is one argument.
bool Speak(const std::string& text, const std::string& wav) {
    // espeak-ng options: US English voice, speed 150, pitch 40.
    return speech::SpeakToWav({"-v", "en-us", "-s", "150", "-p", "40"}, text, wav);
}

void Voices(bool& anySilent) {
    std::ifstream in(gOpt.data / "screens/voices.txt");
    if (!in) {
        fprintf(stderr, "synth: cannot read screens/voices.txt\n");
        gOpt.failed = true;
        return;
    }
    struct Line {
        std::string rel, text;
    };
    std::vector<Line> lines;
    std::string line;
    while (std::getline(in, line)) {
        if (line.empty() || line[0] == '#') continue;
        // Lines read "path|text". Lines without a bar are skipped silently, trailing spaces are
        // trimmed from the path, and the text is kept unchanged.
        size_t bar = line.find('|');
        if (bar == std::string::npos) continue;
        std::string rel = line.substr(0, bar);
        while (!rel.empty() && rel.back() == ' ') rel.pop_back();
        if (Wanted(rel)) lines.push_back({rel, line.substr(bar + 1)});
    }
    // The temporary directory is named by process id, so concurrent runs do not collide.
    fs::path tmp = fs::temp_directory_path() / ("vvsynth-" + std::to_string(getpid()));
    fs::create_directories(tmp);
    std::atomic<size_t> next{0};
    std::atomic<bool> silent{false};
    auto worker = [&] {
        // Threads share one atomic counter, so each line is taken by exactly one worker. Naming
        // the temporary WAV by that index keeps workers from overwriting each other's files.
        for (size_t i; (i = next++) < lines.size();) {
            std::string wav = (tmp / (std::to_string(i) + ".wav")).string();
            std::vector<int16_t> pcm;
            int rate = 0;
            std::vector<float> mix;
            if (Speak(lines[i].text, wav) && assetio::ReadWav(wav, pcm, rate) && rate > 0 && !pcm.empty()) {
                // Speech comes at espeak's own rate and is resampled to RATE before mixing.
                pcm = cmpfile::Resample(pcm, rate);
                // A little room before and after the words.
                mix.assign(size_t(0.1 * RATE), 0.0f);
                for (int16_t s : pcm) mix.push_back(s / 32768.0f);
                mix.resize(mix.size() + size_t(0.2 * RATE), 0.0f);
                Write(lines[i].rel, mix, 0.9);
            } else {
                // Speech is not available here: a silent clip of one second.
                silent = true;
                // RATE zero samples give the one-second silent clip. It is encoded directly rather
                // than scaled through Write.
                std::vector<int16_t> zero(RATE, 0);
                fs::path p = gOpt.out / lines[i].rel;
                fs::create_directories(p.parent_path());
                if (!assetio::WriteWholeFile(p.string(), cmpfile::Encode(zero))) gOpt.failed = true;
                ++gOpt.written;
            }
            std::error_code ec;
            fs::remove(wav, ec);
        }
    };
    parallel::RunOnAllCores(worker);
    std::error_code ec;
    fs::remove_all(tmp, ec);
    // True when any line fell back to silence.
    anySilent = silent;
}

} // namespace

int main(int argc, char** argv) {
    // --wav is an extra option filled into gWav; empty means no previews.
    if (!genrun::ParseArgs("synth", argc, argv, true, {{"--wav", &gWav}})) return 2;
    std::vector<Piece> pieces;
    if (!LoadPieces(pieces)) {
        fprintf(stderr, "synth: cannot read screens/music.txt\n");
        return 1;
    }
    std::atomic<size_t> next{0};
    auto worker = [&] {
        // Each call pulls piece indexes from the shared counter until none remain, so each piece
        // is composed once however many workers run.
        for (size_t i; (i = next++) < pieces.size();) Compose(pieces[i]);
    };
    parallel::RunOnAllCores(worker);
    // Effects and voices start only after the music run returns.
    Effects();
    bool silent = false;
    Voices(silent);
    if (silent) fprintf(stderr, "synth: espeak-ng is not available: voice clips are silent\n");
    return genrun::Finish();
}
