// The opening as the player meets it, and the intro film part by part: the
// installed game started in a child, what it shows and plays recorded as it
// goes. The palette on the display (every write: a fade's steps, where it
// ends, the time between fades, the master volume at each step), the sounds
// playing (their files and volumes), the frames each animation draws and
// when, the pointer, the music stream, and what the routines leave behind.
// The expected values come from the opening's own rules (credits.dat's
// sounds, volume percents and seconds, the logo's two seconds, the waits of
// 4000, 300, 1000 and 2000 ticks, each fade's steps) and from the files it
// plays (their palettes, frame counts and speeds, read here on their own).
#include <algorithm>
#include <array>
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include "engine/READFLC.h"
#include "engine/READFLC2.h"
#include "engine/VEXILGUI.h"
#include "engine/stream.h"
#include "game/NIMBRA.h"
#include "game/game_play.h"
#include "game/game_run.h"
#include "game/opening.h"
#include "platform/dos.h"
#include "platform/framebuf.h"
#include "platform/headless.h"
#include "platform/mw.h"
#include "platform/mw_input.h"
#include "platform/plat.h"
#include "platform/pools.h"
#include "sectors/sectorbar.h"
#include "shell/clock.h"
#include "shell/gamestate.h"
#include "shell/screenmedia.h"
#include "tests/hang_guard.h"

namespace fs = std::filesystem;

namespace {

using TPalette = std::array<uint8_t, 768>;

// ---- the files, read on their own --------------------------------------------------

std::vector<uint8_t> Bytes(const fs::path& p)
{
    std::ifstream in(p, std::ios::binary);
    return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}
uint32_t Le(const std::vector<uint8_t>& b, size_t at, int n)
{
    uint32_t v = 0;
    for (int i = n - 1; i >= 0; --i) v = v << 8 | (at + i < b.size() ? b[at + i] : 0);
    return v;
}

// The places of the first frame's palette bytes in an FLC file (its
// 256-colour chunks): entry and component of each.
template <class F> void FirstFramePalette(const std::vector<uint8_t>& b, F each)
{
    const size_t frame = Le(b, 80, 4);
    const int chunks = int(Le(b, frame + 6, 2));
    size_t at = frame + 16;
    for (int c = 0; c < chunks && at + 6 <= b.size(); ++c) {
        const uint32_t size = Le(b, at, 4);
        if (Le(b, at + 4, 2) == 4) {
            size_t q = at + 6;
            const int packets = int(Le(b, q, 2));
            q += 2;
            int index = 0;
            for (int k = 0; k < packets; ++k) {
                index += b[q];
                const int count = b[q + 1] ? b[q + 1] : 256;
                q += 2;
                for (int i = 0; i < count && index + i < 256; ++i)
                    for (int k3 = 0; k3 < 3; ++k3) each(3 * (index + i) + k3, q + 3 * size_t(i) + size_t(k3));
                q += 3 * size_t(count);
                index += count;
            }
        }
        at += size;
    }
}

// An FLC file's frame count, frame delay (ticks) and the palette its first
// frame sets.
struct TFlcFile {
    int Frames = 0, Speed = 0;
    TPalette Palette{};
};
TFlcFile ReadFlc(const fs::path& p)
{
    const std::vector<uint8_t> b = Bytes(p);
    TFlcFile f;
    f.Frames = int(Le(b, 6, 2));
    f.Speed = int(Le(b, 16, 4));
    FirstFramePalette(b, [&](int k, size_t at) { f.Palette[size_t(k)] = b[at]; });
    return f;
}

// A copy of an FLC file whose first frame's palette is changed by f, so that
// where the game fades to shows which file the palette came from.
template <class F> void CopyWithPalette(const fs::path& from, const fs::path& to, F f)
{
    std::vector<uint8_t> b = Bytes(from);
    FirstFramePalette(b, [&](int, size_t at) { b[at] = f(b[at]); });
    fs::create_directories(to.parent_path());
    std::ofstream(to, std::ios::binary).write(reinterpret_cast<const char*>(b.data()), std::streamsize(b.size()));
}

// A 640 x 480 PCX picture of one 8-bit plane: its pixels and its palette.
struct TPcx {
    std::vector<uint8_t> Pixels;
    TPalette Palette{};
};
TPcx ReadPcx(const fs::path& p)
{
    const std::vector<uint8_t> b = Bytes(p);
    TPcx pcx;
    const int w = int(Le(b, 8, 2)) - int(Le(b, 4, 2)) + 1, h = int(Le(b, 10, 2)) - int(Le(b, 6, 2)) + 1;
    const int line = int(Le(b, 66, 2));
    size_t at = 128;
    for (int y = 0; y < h; ++y) {
        std::vector<uint8_t> row;
        while (int(row.size()) < line && at < b.size()) {
            const uint8_t v = b[at++];
            if ((v & 0xC0) == 0xC0) row.insert(row.end(), v & 0x3F, b[at++]);
            else row.push_back(v);
        }
        row.resize(size_t(w));
        pcx.Pixels.insert(pcx.Pixels.end(), row.begin(), row.end());
    }
    std::copy(b.end() - 768, b.end(), pcx.Palette.begin());
    return pcx;
}

// ---- what the child records --------------------------------------------------------

struct TWrite {
    uint32_t At, Seq;
    int Count; // writes since the last look (a fade writes once a step)
    TPalette Rgb;
    int32_t Master, Default;
    std::string Screen; // the picture on the screen when it is one of the credits
    int Flic;           // the animation reader's palette switches: written x 10 + kept
};
struct TVoice {
    uint32_t From, To; // To 0 while it plays
    uint32_t Seq;
    std::string File;
    int32_t Volume;
    int64_t Bytes; // of its file
};
struct TFrameSeen {
    uint32_t At, Seq;
    std::string Flic;
    int Frame, Mode;
    int32_t Preload, Master;
    bool Hidden, Black;
};
struct TOpened {
    uint32_t At, Seq;
    std::string Name;
};

struct TRecord {
    uint32_t Seq = 0; // the order things were seen in
    fs::path Log;
    std::streamoff Read = 0;
    uint32_t Serial = 0;
    std::vector<TWrite> Writes;
    std::vector<TVoice> Voices;
    std::map<int32_t, size_t> Live; // serial: its voice
    std::vector<TFrameSeen> Frames;
    std::vector<TOpened> Opens;
    std::vector<std::pair<uint32_t, int>> Stream; // the music stream's changes
    std::map<int, std::pair<std::string, int64_t>> SlotFile;
    uint32_t Generation[DBASE_DATA_SLOTS] = {};
    std::vector<std::pair<std::string, int64_t>> Cmps; // .cmp files read, with their sizes
    // An input given a time after a frame of an animation was drawn.
    std::string OnFlic;
    int OnFrame = -1, DelayMs = 0, X = -1, Y = -1;
    const char* Key = nullptr;
    uint64_t Due = 0;
    uint32_t InputAt = 0;
    std::vector<std::pair<std::string, TPcx>> Pictures; // the credits pictures, to know them on the screen
} g;

std::string BaseName(std::string p)
{
    for (char& c : p) c = char(c == '\\' ? '/' : std::tolower((unsigned char)c));
    const size_t s = p.rfind('/');
    return s == std::string::npos ? p : p.substr(s + 1);
}

TPalette Shown()
{
    TPalette p;
    for (int i = 0; i < 256; ++i) {
        p[3 * i] = uint8_t(MW_Palette[i].red >> 8);
        p[3 * i + 1] = uint8_t(MW_Palette[i].green >> 8);
        p[3 * i + 2] = uint8_t(MW_Palette[i].blue >> 8);
    }
    return p;
}

bool Black(const TPalette& p)
{
    return std::all_of(p.begin(), p.end(), [](uint8_t v) { return v == 0; });
}

void ReadOpens()
{
    struct stat st {};
    if (::stat(g.Log.c_str(), &st) != 0 || st.st_size <= g.Read) return;
    std::ifstream in(g.Log);
    in.seekg(g.Read);
    for (std::string line; std::getline(in, line);) {
        g.Read += std::streamoff(line.size() + 1);
        if (line.rfind("r ok ", 0) != 0) continue;
        const std::string dos = line.substr(5), name = BaseName(dos);
        g.Opens.push_back({SOSClock, ++g.Seq, name});
        char host[1024];
        struct stat hs {};
        if (name.size() > 4 && name.substr(name.size() - 4) == ".cmp" &&
            Dos_ResolvePath(dos.c_str(), host, sizeof host, DOS_RESOLVE_EXISTING) == 0 && ::stat(host, &hs) == 0)
            g.Cmps.push_back({name, int64_t(hs.st_size)});
    }
}

void Watch()
{
    ReadOpens();
    // A sound loaded into a slot is the file read last whose decoded length
    // (four bytes a byte) it has.
    for (int i = 0; i < DBASE_DATA_SLOTS; ++i) {
        const uint32_t gen = DBASE_SampleData[i] ? DBASE_SampleData[i]->Generation : 0;
        if (gen == g.Generation[i]) continue;
        g.Generation[i] = gen;
        g.SlotFile[i] = {"?", 0};
        for (auto it = g.Cmps.rbegin(); gen && it != g.Cmps.rend(); ++it)
            if (it->second * 4 == DBASE_SampleData[i]->Length) {
                g.SlotFile[i] = *it;
                break;
            }
    }
    std::map<int32_t, size_t> live;
    for (int i = 0; i < DBASE_ACTIVE_SLOTS; ++i) {
        const TActiveSample* s = DBASE_ActiveSamples[i];
        if (!s || s->SampleHandle == NULL_SAMPLE_HANDLE || s->SampleHandle == -1 || SampleHandleDone(s->SampleHandle))
            continue;
        auto known = g.Live.find(s->Serial);
        if (known != g.Live.end()) {
            live[s->Serial] = known->second;
            continue;
        }
        const auto& file = g.SlotFile[s->DataSlot];
        g.Voices.push_back({SOSClock, 0, ++g.Seq, file.first, s->Start->volume, file.second});
        live[s->Serial] = g.Voices.size() - 1;
    }
    for (const auto& [serial, v] : g.Live)
        if (!live.count(serial)) g.Voices[v].To = SOSClock;
    g.Live = live;
    if (MW_PaletteSerial != g.Serial) {
        TWrite w{SOSClock, ++g.Seq, int(MW_PaletteSerial - g.Serial), Shown(), DBASE_MasterVolume, DBASE_DefaultVolume, "",
                 FLC_WritePalette * 10 + FLC_KeepPalette};
        g.Serial = MW_PaletteSerial;
        for (const auto& [name, pcx] : g.Pictures)
            if (w.Rgb == pcx.Palette)
                for (const auto& [other, picture] : g.Pictures)
                    if (std::equal(picture.Pixels.begin(), picture.Pixels.end(), MW_ScreenPixels)) w.Screen = other;
        g.Writes.push_back(w);
    }
    if (g.Stream.empty() || g.Stream.back().second != SOSUI_Stream.Playing)
        g.Stream.push_back({SOSClock, SOSUI_Stream.Playing});
    if (g.Due && Plat_NowMicros() >= g.Due) {
        g.Due = 0;
        g.InputAt = SOSClock;
        if (g.Key) Headless_KeyByName(g.Key);
        else Headless_Click(g.X, g.Y);
    }
}

int FrameSeen(const TFlic* flic, TFlicCover*, int)
{
    const std::string name = BaseName(flic->Name ? flic->Name : "");
    bool black = true;
    if (flic->CurFrame == 0)
        black = std::all_of(MW_ScreenPixels, MW_ScreenPixels + MW_SCREEN_W * MW_SCREEN_H, [](uint8_t v) { return v == 0; });
    g.Frames.push_back({SOSClock, ++g.Seq, name, int(flic->CurFrame), int(flic->Mode), flic->PreloadTime, DBASE_MasterVolume,
                        MW_CursorLevel() < 0, black});
    if (!g.OnFlic.empty() && name == g.OnFlic && flic->CurFrame == g.OnFrame) {
        g.OnFlic.clear();
        g.Due = Plat_NowMicros() + uint64_t(g.DelayMs) * 1000;
    }
    return 0;
}

void StartRecording(const fs::path& log)
{
    g.Log = log;
    // Writes are counted from here: the counter runs from the process's
    // start, whatever ran in it before.
    g.Serial = MW_PaletteSerial;
    ReadOpens();
    g.Opens.clear();
    Plat_AddPollHook(Watch);
    FLC_CoverHook = FrameSeen;
}

// ---- reading the record ------------------------------------------------------------

// The voices playing at a moment (begun before it), "file@volume" in the
// order they began.
std::string SoundsAt(uint32_t at)
{
    std::string out;
    for (const TVoice& v : g.Voices)
        if (v.From < at && (v.To == 0 || v.To > at)) out += (out.empty() ? "" : ",") + v.File + "@" + std::to_string(v.Volume);
    return out.empty() ? "none" : out;
}

// The palette writes from index a to b (not b) as runs: a run ends at a
// pause longer than a fade's step (16 ticks), where black gives way to a
// colour, and where the master volume starts falling or comes back (a fade
// that takes the sound with it). Each run "in" or "out" (whether it ends
// black), its steps, "s" when the sound fell with it.
struct TRun {
    size_t First, Last;
    bool Sound;
};
std::vector<TRun> Runs(size_t a, size_t b)
{
    std::vector<TRun> runs;
    auto falling = [&](size_t i) { return i + 1 < b && g.Writes[i + 1].Master < g.Writes[i].Master; };
    for (size_t i = a; i < b;) {
        TRun r{i, i, falling(i)};
        if (r.Sound) {
            while (falling(r.Last)) ++r.Last;
            if (r.Last + 1 < b && g.Writes[r.Last + 1].At - g.Writes[r.Last].At <= 16) ++r.Last;
        } else {
            while (r.Last + 1 < b && g.Writes[r.Last + 1].At - g.Writes[r.Last].At <= 16 && !falling(r.Last + 1) &&
                   !(Black(g.Writes[r.Last].Rgb) && !Black(g.Writes[r.Last + 1].Rgb)))
                ++r.Last;
        }
        runs.push_back(r);
        i = r.Last + 1;
    }
    return runs;
}
int Steps(const TRun& r)
{
    int n = 0;
    for (size_t i = r.First; i <= r.Last; ++i) n += g.Writes[i].Count;
    return n;
}
std::string RunText(const TRun& r)
{
    return std::string(Black(g.Writes[r.Last].Rgb) ? "out" : "in") + std::to_string(Steps(r)) + (r.Sound ? "s" : "");
}
std::string RunsText(size_t a, size_t b)
{
    std::string out;
    for (const TRun& r : Runs(a, b)) out += (out.empty() ? "" : ",") + RunText(r);
    return out.empty() ? "none" : out;
}
// The first palette write seen after the seq'th thing seen.
size_t WriteAfter(uint32_t seq)
{
    size_t i = 0;
    while (i < g.Writes.size() && g.Writes[i].Seq < seq) ++i;
    return i;
}

// Frame numbers as runs: "0-41,0-41".
std::string FrameRuns(const std::vector<const TFrameSeen*>& frames)
{
    std::string out;
    for (size_t i = 0; i < frames.size();) {
        size_t k = i;
        while (k + 1 < frames.size() && frames[k + 1]->Frame == frames[k]->Frame + 1) ++k;
        out += (out.empty() ? "" : ",") + std::to_string(frames[i]->Frame) + "-" + std::to_string(frames[k]->Frame);
        i = k + 1;
    }
    return out;
}

// The film's animation files still open.
int OpenFilmFiles()
{
    int n = 0;
    for (const auto& e : fs::directory_iterator("/proc/self/fd")) {
        std::error_code ec;
        const std::string to = BaseName(fs::read_symlink(e.path(), ec).string());
        n += to.rfind("intro", 0) == 0 && to.size() > 4 && to.substr(to.size() - 4) == ".flc";
    }
    return n;
}

int SoundDataHeld()
{
    int n = 0;
    for (int i = DBASE_FIRST_AUTO_SLOT; i < DBASE_DATA_SLOTS; ++i) n += DBASE_SampleData[i] != nullptr;
    return n;
}

// A line of vv.cfg replaced.
void SetConfigLine(const fs::path& cfg, int n, const std::string& text)
{
    std::ifstream in(cfg);
    std::string out, line;
    for (int i = 1; std::getline(in, line); ++i) out += (i == n ? text : line) + "\n";
    in.close();
    std::ofstream(cfg) << out;
}

// The animations' palette switches, as fields.
gamerun::TFields FlicPalette()
{
    return {{"flic palette written", FLC_WritePalette != 0}, {"flic palette kept", FLC_KeepPalette != 0}};
}

class OpeningSequence : public gamerun::InstalledGameTest {};

// A row of the report and its expected fields.
struct TRow {
    std::string Name, Expect;
};

// ---- the opening --------------------------------------------------------------------

// The opening with /s, up to the login, told as its palette runs ("fade 1",
// "fade 2", ...): each run in or out, its steps, whether the sound fell
// with it, the time since the run before it (less one step, 16 ticks), the
// master volume at its first step and half-way through, the default volume
// for new sounds, the sounds playing at its first step and, for a fade in
// to a credits picture, the picture on the screen.
void OpeningChild(const fs::path& log)
{
    g.Pictures = {{"credit1", ReadPcx("credit1.pcx")}, {"credit2", ReadPcx("credit2.pcx")}};
    const std::map<std::string, TPalette> palettes = {
        {"logo", ReadFlc("logo/logo_m.flc").Palette},
        {"credits", g.Pictures[0].second.Palette},
        {"icon", ReadFlc("icons/sys_exit.flc").Palette},
    };
    gameplay::LoadScript(gameplay::Wait(25000) + gameplay::Type("Ada") + gameplay::Key("Enter"));
    hangguard::Arm(600, gamerun::CHILD_HUNG);
    gameplay::StartUpWith({"/s"});
    StartRecording(log);
    PlayOpeningSequence();
    const std::vector<TRun> runs = Runs(0, g.Writes.size());
    for (size_t k = 0; k < runs.size(); ++k) {
        const TRun& r = runs[k];
        const TWrite& first = g.Writes[r.First];
        const TWrite& last = g.Writes[r.Last];
        std::string to = Black(last.Rgb) ? "black" : "other";
        for (const auto& [name, p] : palettes)
            if (last.Rgb == p) to = name;
        gamerun::Row row("fade " + std::to_string(k + 1));
        row.Set("way", Black(last.Rgb) ? "out" : "in").Set("steps", Steps(r)).Set("sound", r.Sound).Set("to", to);
        if (k) row.Set("after", int(first.At - g.Writes[runs[k - 1].Last].At) - 16);
        row.Set("master", first.Master);
        if (r.Sound) row.Set("half", g.Writes[r.First + (r.Last - r.First + 1) / 2].Master);
        row.Set("default", first.Default).Set("sounds", SoundsAt(first.At));
        if (!last.Screen.empty())
            row.Set("screen", last.Screen)
                .Set("flic palette written", last.Flic / 10)
                .Set("flic palette kept", last.Flic % 10);
    }
    gamerun::Row("menu")
        .Set("screen", GameState.ScreenCode)
        .Set("pointer", MW_CursorLevel() < 0 ? "hidden" : "shown")
        .Set("running", GameState.ClockIsRunning)
        .Set("calls", ADV_CallButtonsShown)
        .Set("default", DBASE_DefaultVolume)
        .Set("held", SoundDataHeld())
        .Set("music type", MUSIC_LastType)
        .Set("music", MUSIC_LastFile)
        .Set("music fade seconds", MUSIC_LastFadeSeconds)
        .Set("music fade steps", MUSIC_LastFadeSteps)
        .Set("memory", MUSIC_FromMemory)
        .Set("stream", SOSUI_Stream.Playing)
        .Set(FlicPalette())
        .Set("ambient", IsSampleHandleSet(&AmbientSample) ? "set" : "clear")
        .Set("animations", PoolInUse("animations"))
        .Set("pixmaps", PoolInUse("pixmaps"));
    // A new world stops the ambient sound and clears its handle.
    StopAmbientSample();
    gamerun::Row("stopped").Set("held", SoundDataHeld()).Set("ambient", IsSampleHandleSet(&AmbientSample) ? "set" : "clear");
}

} // namespace

// The opening: black at once; the logo fades in with its sound, stays two
// seconds and fades out with it; each credits picture fades in with its
// sound at its volume, stays its seconds and fades out with it; 4000 ticks
// after the last the login fades in to the exit icon's palette, with the
// ambient sound at 0x3FFF and "outro.cmp" streamed. Sounds stop at each
// fade's end and the master volume comes back for the next.
TEST_F(OpeningSequence, EachStepAsCreditsDatAndTheRulesGiveIt)
{
    // credits.dat: 20 palette steps for the film; the first picture with
    // the city's baby cry at 50% for 3 seconds, the second with the intro's
    // long music at 25% for 1.5 seconds.
    std::ofstream(game_.Dir / "credits.dat") << "20\ncity\\qbaby4.cmp\n50 3.0\nintro\\intro2.cmp\n25 1.5\n";
    // The logo's sound long enough to be heard past its fade: the sound
    // directory moved to a copy whose acclite.cmp is the 12-second cry.
    const fs::path cd = gamerun::BuildDir() / "cd";
    fs::copy(cd / "vexsound", game_.Dir / "longsnd", fs::copy_options::recursive);
    fs::copy_file(cd / "city" / "qbaby4.cmp", game_.Dir / "longsnd" / "acclite.cmp", fs::copy_options::overwrite_existing);
    SetConfigLine(game_.Dir / "vv.cfg", 12, "C:\\VV\\longsnd\\");
    // The game's pictures share one palette: the logo and the exit icon
    // (all the opening reads of IntroDir and FlicsDir) get their own.
    CopyWithPalette(cd / "intro" / "logo_m.flc", game_.Dir / "logo" / "logo_m.flc", [](uint8_t v) { return uint8_t(v / 2); });
    CopyWithPalette(cd / "vexflics" / "sys_exit.flc", game_.Dir / "icons" / "sys_exit.flc",
                    [](uint8_t v) { return uint8_t(v / 3); });
    SetConfigLine(game_.Dir / "vv.cfg", 6, "C:\\VV\\logo\\");
    SetConfigLine(game_.Dir / "vv.cfg", 11, "C:\\VV\\icons\\");
    const gamerun::TReport rep = game_.Run([&] { OpeningChild(game_.FileLog); });
    const std::string full = "|master=32767", plain = "|default=32767";
    const TRow want[] = {
        // Black at once: one step.
        {"fade 1", "way=out|steps=1|sound=0|to=black" + full + plain + "|sounds=none"},
        // The logo: its first frame's palette in FadeSteps (16) steps, its
        // sound (free flags 3) at the full default volume.
        {"fade 2", "way=in|steps=16|sound=0|to=logo|after=0" + full + plain + "|sounds=acclite.cmp@32767"},
        // Two seconds, then 64 steps with the sound: at step 32 the master
        // volume is (64 - 32) x 32767 / 64.
        {"fade 3", "way=out|steps=64|sound=1|to=black|after=2000" + full + "|half=16383" + plain +
                       "|sounds=acclite.cmp@32767"},
        // credit1.pcx in 32 steps, the logo's sound stopped, the master
        // back; its sound at 50 x 32767 / 100.
        // The logo's animation gave the reader its switches back: palettes
        // written again, not kept.
        {"fade 4", "way=in|steps=32|sound=0|to=credits|after=0" + full + plain +
                       "|sounds=qbaby4.cmp@16383|screen=credit1|flic palette written=1|flic palette kept=0"},
        {"fade 5", "way=out|steps=64|sound=1|to=black|after=3000" + full + "|half=16383" + plain +
                       "|sounds=qbaby4.cmp@16383"},
        // credit2.pcx, its sound at 25 x 32767 / 100, 1.5 seconds: 1500
        // ticks, passed at 1504 by the clock's steps of 8.
        {"fade 6", "way=in|steps=32|sound=0|to=credits|after=0" + full + plain +
                       "|sounds=intro2.cmp@8191|screen=credit2|flic palette written=1|flic palette kept=0"},
        {"fade 7", "way=out|steps=64|sound=1|to=black|after=1504" + full + "|half=16383" + plain +
                       "|sounds=intro2.cmp@8191"},
        // 4000 ticks on the login's window fades in (FadeSteps) to the
        // palette kept from the exit icon; the ambient sound at 0x3FFF.
        {"fade 8", "way=in|steps=16|sound=0|to=icon|after=4000" + full + plain + "|sounds=qbaby4.cmp@16383"},
        // The start menu: the clock stopped, no call buttons, the default
        // volume back, only the ambient sound held, "outro.cmp" streamed
        // from OutroDir (type 2, 1.0 s, 20 steps).
        {"menu", "screen=900|pointer=shown|running=0|calls=0|default=32767|held=1"
                 "|music type=2|music=outro.cmp|music fade seconds=1|music fade steps=20|memory=0|stream=1"
                 // The exit icon started with the animations' palettes kept
                 // and not written; after it they are written again and no
                 // longer kept.
                 "|flic palette written=1|flic palette kept=0|ambient=set"
                 // Of the animations only the exit icon is open, and no
                 // picture is held: the logo's animation and the credits'
                 // pictures were given back.
                 "|animations=1|pixmaps=0"},
        // Stopped as a new world starts: its sound given back, its handle
        // cleared.
        {"stopped", "held=0|ambient=clear"},
    };
    gamerun::ExpectTable(rep, want);
    EXPECT_FALSE(rep.Has("fade 9")) << "a palette run after the login's: " << rep.Names();
}

namespace {

// ---- the intro film ------------------------------------------------------------------

// One play of the film: where, and the input given into it.
struct TFilmRun {
    const char* Name;
    bool SystemMenu;      // played on the System Menu, else on the world map
    std::string OnFlic;   // input a time after this animation's frame ...
    int OnFrame = -1, DelayMs = 0;
    const char* Key = nullptr; // ... a key, or a click in the middle of the screen
};

std::string Ticks(int64_t t) { return std::to_string(t); }

// Expected ticks of a voice of a .cmp file: two samples a byte at 22050 a
// second, the clock 960 ticks a second.
int64_t SoundTicks(int64_t bytes) { return bytes * 2 * 960 / 22050; }

// The rows of one play of the film: one a part ("<run>: intro11.flc"), then
// "<run>: end".
void FilmRows(const TFilmRun& run, size_t w0, size_t f0, size_t o0, const TPalette& before, int levelBefore,
              int frameBefore)
{
    // The parts by their first frames, and the film's last fade: the last
    // sound fade of the run.
    std::vector<size_t> starts;
    for (size_t i = f0; i < g.Frames.size(); ++i)
        if (g.Frames[i].Flic.rfind("intro", 0) == 0 &&
            (starts.empty() || g.Frames[starts.back()].Flic != g.Frames[i].Flic))
            if (std::none_of(starts.begin(), starts.end(), [&](size_t k) { return g.Frames[k].Flic == g.Frames[i].Flic; }))
                starts.push_back(i);
    const std::vector<TRun> runs = Runs(w0, g.Writes.size());
    size_t fade = 0;
    for (size_t k = 0; k < runs.size(); ++k)
        if (runs[k].Sound) fade = k;
    const TWrite& faded = g.Writes[runs[fade].Last];
    auto openOf = [&](const std::string& name) {
        for (size_t i = o0; i < g.Opens.size(); ++i)
            if (g.Opens[i].Name == name) return i;
        return g.Opens.size();
    };
    for (size_t p = 0; p < starts.size(); ++p) {
        const TFrameSeen& first = g.Frames[starts[p]];
        const uint32_t next = p + 1 < starts.size() ? g.Frames[starts[p + 1]].Seq : faded.Seq + 1;
        std::vector<const TFrameSeen*> frames;
        for (size_t i = f0; i < g.Frames.size(); ++i)
            if (g.Frames[i].Flic == first.Flic) frames.push_back(&g.Frames[i]);
        const size_t open = openOf(first.Flic);
        const size_t nextOpen = p + 1 < starts.size() ? openOf(g.Frames[starts[p + 1]].Flic) : g.Opens.size();
        gamerun::Row s(std::string(run.Name) + ": " + first.Flic);
        s.Set("mode", first.Mode)
            .Set("pre", first.Preload)
            .Set("frames", FrameRuns(frames))
            .Set("first", open < g.Opens.size() ? Ticks(int64_t(first.At) - g.Opens[open].At) : "?")
            .Set("pair", frames.size() > 1 ? Ticks(int64_t(frames[1]->At) - first.At) : "-")
            .Set("master", first.Master)
            .Set("hidden", first.Hidden)
            .Set("black", first.Black);
        std::string files;
        for (size_t i = open + 1; i < nextOpen && i < g.Opens.size(); ++i)
            if (g.Opens[i].Seq < faded.Seq) files += (files.empty() ? "" : ",") + g.Opens[i].Name;
        s.Set("files", files);
        std::string sounds;
        const TVoice* last = nullptr;
        for (const TVoice& v : g.Voices)
            if (v.Seq > first.Seq && v.Seq < next) {
                const bool whole = v.To && std::abs(int64_t(v.To - v.From) - SoundTicks(v.Bytes)) <= 16;
                sounds += (sounds.empty() ? "" : ",") + v.File + "@" + std::to_string(v.Volume) + (whole ? "" : " cut");
                last = &v;
            }
        s.Set("sounds", sounds.empty() ? "none" : sounds);
        // The palette from the part's first frame to the next's (the last:
        // to the end of the film's fade), and the time from its last frame
        // to its first closing step (less the step).
        const size_t a = WriteAfter(first.Seq), b = WriteAfter(next);
        s.Set("palette", RunsText(a, b));
        const size_t close = WriteAfter(frames.back()->Seq);
        if (close < b) {
            const int64_t wait = int64_t(g.Writes[close].At) - 16 - frames.back()->At;
            const bool sound = last && last->To && wait > 8 && std::abs(int64_t(g.Writes[close].At) - 16 - last->To) <= 16;
            const bool input = g.InputAt && g.InputAt >= frames.back()->At && g.InputAt <= g.Writes[close].At;
            s.Set("close", sound   ? std::string("its sound's end")
                           : input ? "the input +" + Ticks(int64_t(g.Writes[close].At) - 16 - g.InputAt)
                                   : Ticks(wait));
        }
    }
    // The end: the wait after the film's last fade, what plays then, and
    // what the film leaves.
    const uint32_t back = fade + 1 < runs.size() ? g.Writes[runs[fade + 1].First].At - 16 : SOSClock;
    const uint32_t mid = faded.At + 1000;
    int others = 0;
    for (size_t i = f0; i < g.Frames.size(); ++i) others += g.Frames[i].Flic.rfind("intro", 0) != 0 && g.Frames[i].Seq < faded.Seq;
    int stream = -1;
    for (const auto& [at, playing] : g.Stream)
        if (at <= mid) stream = playing;
    gamerun::Row e(std::string(run.Name) + ": end");
    e.Set("parts", starts.size())
        .Set("wait", Ticks(int64_t(back) - faded.At))
        .Set("sounds then", SoundsAt(mid))
        .Set("stream then", stream)
        .Set("held", SoundDataHeld())
        .Set("master", DBASE_MasterVolume)
        .Set("event dir", FLC_UseEventDir)
        .Set("pointer", MW_CursorLevel() == levelBefore ? "as before" : "level " + std::to_string(MW_CursorLevel()))
        .Set("palette", Black(Shown()) ? "black" : Shown() == before ? "as before" : "other")
        .Set("screen", GameState.ScreenCode)
        .Set("files open", OpenFilmFiles())
        .Set("others drawn", others)
        .Set(FlicPalette())
        .Set("screen's animation", (CurFlic ? CurFlic->CurFrame : -1) == frameBefore ? "stood" : "moved");
    if (fade + 1 < runs.size()) e.Set("back", RunText(runs[fade + 1]));
}

void FilmChild(const fs::path& log, const std::vector<TFilmRun>& runs)
{
    gameplay::StartAsPlayer(1);
    StartRecording(log);
    for (const TFilmRun& run : runs) {
        // The System Menu by the maps' door and the jump bar.
        if (run.SystemMenu && GameState.ScreenCode != 501)
            gameplay::RunScript(gameplay::Click(320, 290, 9000) + gameplay::Click(574, 106, 8000));
        g.OnFlic = run.OnFlic;
        g.OnFrame = run.OnFrame;
        g.DelayMs = run.DelayMs;
        g.Key = run.Key;
        g.X = 320, g.Y = 240;
        g.InputAt = 0;
        Watch();
        const size_t w0 = g.Writes.size(), f0 = g.Frames.size(), o0 = g.Opens.size();
        const TPalette before = Shown();
        const int level = MW_CursorLevel();
        const int frame = CurFlic ? CurFlic->CurFrame : -1;
        // The screen last drew with some other background: the film erases
        // to black all the same (its first frames are drawn on black).
        MW_BackColor(9);
        PlayIntroFilm();
        Watch();
        FilmRows(run, w0, f0, o0, before, level, frame);
        gameplay::RunScript(gameplay::Idle(1000));
    }
}

} // namespace


namespace {

// The files a part's event file names: its sample's sound (opcode 0) and a
// stream (opcode 5), in its order.
std::string EventFiles(const fs::path& snd)
{
    std::ifstream in(snd);
    std::string out, line;
    std::getline(in, line);
    while (std::getline(in, line)) {
        std::istringstream l(line);
        int frame = 0, op = 0, slot = 0;
        std::string name;
        l >> frame >> op;
        if (op == 0) l >> slot >> name;
        if (op == 5) l >> name;
        if (!name.empty()) out += "," + name;
    }
    return out;
}

// A row of a play of the film: "<run>: <part>".
struct TWant {
    std::string Run, Part, Fields;
};

// The report holds these rows, in this order, and no others.
void ExpectRows(const gamerun::TReport& rep, const std::vector<TWant>& want)
{
    std::vector<TRow> table;
    for (const TWant& w : want) table.push_back({w.Run + ": " + w.Part, w.Fields});
    gamerun::ExpectTable(rep, table);
    EXPECT_EQ(rep.Rows.size(), want.size()) << "the report's rows: " << rep.Names();
}

} // namespace

// The intro film part by part, as the developer menu plays it on the hub and
// on the System Menu: each animation opened with its frame events, played
// as its row says, its sound at full volume, closed and faded out in 16
// steps onto an erased screen before the next, the pointer hidden and the
// screen's own animation stopped throughout; a key or a press abandons the
// rest. At the end the sound falls with the last fade (64 steps), the music
// and every sound stop, the master volume comes back, 2000 ticks pass, and
// nothing of the film is left: the event directory off, no file open, the
// pointer as it was; on the System Menu the screen is drawn again and fades
// in to its own palette.
TEST_F(OpeningSequence, TheIntroFilmPartByPart)
{
    // Twenty steps for the film's first fade in, unlike any other fade.
    std::ofstream(game_.Dir / "credits.dat") << "20\nSILENCE\n100 4.0\nSILENCE\n100 4.0\n";
    const fs::path intro = gamerun::BuildDir() / "cd" / "intro";
    // What each part plays, from its own files: its frames, its frame delay
    // passed on the clock's steps of 8, the files its events name.
    auto frames = [&](const char* part) { return ReadFlc(intro / (std::string(part) + ".flc")).Frames; };
    auto delay = [&](const char* part) { return std::to_string((ReadFlc(intro / (std::string(part) + ".flc")).Speed + 7) / 8 * 8); };
    auto files = [&](const char* part) { return std::string(part) + ".snd" + EventFiles(intro / (std::string(part) + ".snd")); };
    auto sound = [&](const char* part) {
        const std::string f = EventFiles(intro / (std::string(part) + ".snd"));
        return f.substr(f.rfind(',') + 1) + "@32767";
    };
    auto through = [&](const char* part) {
        return "frames=0-" + std::to_string(frames(part) - 1) + "|first=0|pair=" + delay(part) + "|files=" + files(part) +
               "|sounds=" + sound(part) + "|master=32767|hidden=1|black=1";
    };
    const std::string n11 = std::to_string(frames("intro11") - 1);
    // intro11: rewound, its first frame shown and faded in over credits.dat's
    // 20 steps (16 ticks each), the rest to its last frame, then through
    // once more (a streamed animation is rewound to be played through); its
    // frame 8 starts the sound both times.
    const std::string first = "frames=0-" + n11 + ",0-" + n11 + "|first=0|pair=320|files=" + files("intro11") +
                              "|sounds=" + sound("intro11") + "," + sound("intro11") +
                              "|master=32767|hidden=1|black=1|palette=in20,in1,out16|close=0";
    // intro13 to frame 48; intro14 300 ticks (passed at 304) after its
    // opening, its first frame shown and the rest played on at once, closed
    // when its sound has ended; intro20 to frame 27, then 1000 ticks, 64
    // steps with the sound, the master back for intro21.
    auto parts = [&](const std::string& run, const std::string& setting) {
        const std::string pre = "|" + setting;
        return std::vector<TWant>{
            {run, "intro11.flc", first},
            {run, "intro12.flc", through("intro12") + pre + "|palette=in1,out16|close=0"},
            {run, "intro13.flc", "frames=0-48|first=0|pair=" + delay("intro13") + "|files=" + files("intro13") + pre +
                                     "|palette=in1,out16|close=0"},
            {run, "intro14.flc", "frames=0-" + std::to_string(frames("intro14") - 1) + "|first=304|pair=0|files=" +
                                     files("intro14") + "|sounds=" + sound("intro14") + pre +
                                     "|palette=in1,out16|close=its sound's end"},
            {run, "intro16.flc", through("intro16") + pre + "|palette=in1,out16|close=0"},
            {run, "intro18.flc", through("intro18") + pre + "|palette=in1,out16|close=0"},
            {run, "intro19.flc", through("intro19") + pre + "|palette=in1,out16|close=0"},
            {run, "intro20.flc", "frames=0-27|first=0|pair=" + delay("intro20") + "|files=" + files("intro20") + pre +
                                     "|palette=in1,out64s,out16|close=1000"},
            {run, "intro21.flc", through("intro21") + pre + "|palette=in1,out16,out64s|close=0"},
        };
    };
    // After the film: 2000 ticks in silence, nothing held, the master back,
    // the animations' palettes written and not kept, as outside a draw.
    // The screen's own animation (the hub's door, the System Menu's exit
    // icon) stood where it was for the whole film, its waits included.
    const std::string end = "wait=2000|sounds then=none|stream then=0|held=0|master=32767|event dir=0|pointer=as "
                            "before|files open=0|others drawn=0|flic palette written=1|flic palette kept=0|"
                            "screen's animation=stood";
    const std::string hub = end + "|palette=black|screen=200";

    // The hub's door: vv.cfg's streaming as installed for the film (mode 2,
    // preload 0).
    const std::vector<TFilmRun> onTheHub = {
        {"hub", false, "", -1, 0, nullptr},
        // Space 80 ms after intro14's last frame, while the part waits for
        // its sound: the film's end at once.
        {"hub, a key while intro14's sound ends", false, "intro14.flc", frames("intro14") - 1, 80, "Space"},
        // Space a second into intro14's frames.
        {"hub, a key a second into intro14", false, "intro14.flc", 0, 1000, "Space"},
        // A press two seconds into intro13, on the System Menu.
        {"System Menu, a press two seconds into intro13", true, "intro13.flc", 0, 2000, nullptr},
    };
    gamerun::TReport rep = game_.Run([&] { FilmChild(game_.FileLog, onTheHub); });
    std::vector<TWant> want = parts("hub", "mode=2|pre=0");
    want.push_back({"hub", "end", "parts=9|" + hub});
    std::vector<TWant> cut = parts("hub, a key while intro14's sound ends", "mode=2|pre=0");
    cut.resize(4);
    cut[3].Fields = "frames=0-" + std::to_string(frames("intro14") - 1) + "|palette=in1,out64s|close=the input +0";
    want.insert(want.end(), cut.begin(), cut.end());
    want.push_back({cut[0].Run, "end", "parts=4|" + hub});
    cut = parts("hub, a key a second into intro14", "mode=2|pre=0");
    cut.resize(4);
    cut[3].Fields = "sounds=" + sound("intro14") + " cut|palette=in1,out64s|close=the input +0";
    want.insert(want.end(), cut.begin(), cut.end());
    want.push_back({cut[0].Run, "end", "parts=4|" + hub});
    cut = parts("System Menu, a press two seconds into intro13", "mode=2|pre=0");
    cut.resize(3);
    cut[2].Fields = "sounds=" + sound("intro13") + " cut|palette=in1,out64s|close=the input +0";
    want.insert(want.end(), cut.begin(), cut.end());
    want.push_back({cut[0].Run, "end", "parts=3|" + end + "|palette=as before|screen=501|back=in16"});
    ExpectRows(rep, want);

    // vv.cfg's intro setting (line 15) preloading, 400000 bytes, option 6
    // (a preload time of 6 x 0.25 s): every part but the first (always
    // streamed) is loaded whole. The film on the System Menu, whole.
    SetConfigLine(game_.Dir / "vv.cfg", 15, "0 400000 6");
    rep = game_.Run([&] { FilmChild(game_.FileLog, {{"System Menu", true, "", -1, 0, nullptr}}); });
    want = parts("System Menu", "mode=0|pre=1500");
    want[0].Fields += "|mode=2|pre=1500";
    want.push_back({"System Menu", "end", "parts=9|" + end + "|palette=as before|screen=501|back=in16"});
    ExpectRows(rep, want);

    // A part that cannot be opened is passed over: the intro directory with
    // an empty intro12.flc, the film on the hub plays the other eight.
    SetConfigLine(game_.Dir / "vv.cfg", 15, "2 512000 0");
    fs::copy(intro, game_.Dir / "intro2", fs::copy_options::recursive);
    std::ofstream(game_.Dir / "intro2" / "intro12.flc", std::ios::trunc).close();
    SetConfigLine(game_.Dir / "vv.cfg", 6, "C:\\VV\\intro2\\");
    rep = game_.Run([&] { FilmChild(game_.FileLog, {{"hub, intro12 unreadable", false, "", -1, 0, nullptr}}); });
    want = parts("hub, intro12 unreadable", "mode=2|pre=0");
    want.erase(want.begin() + 1);
    // The empty file is opened after intro11's own, and given up.
    const std::string own = "|files=" + files("intro11");
    want[0].Fields.replace(want[0].Fields.find(own), own.size(), own + ",intro12.flc");
    want.push_back({"hub, intro12 unreadable", "end", "parts=8|" + hub});
    ExpectRows(rep, want);
}

TEST(Opening, CreditsVolumeIsAPercentOfTheFullVolume)
{
    // percent x 32767 / 100 in whole numbers, kept to the kit's 0..0x7FFF.
    struct {
        int32_t percent, volume;
    } cases[] = {{100, 32767}, {50, 16383}, {1, 327}, {0, 0}, {200, 32767}, {100000, 32767}, {2147483647, 32767},
                 {-5, 0}};
    for (const auto& c : cases) EXPECT_EQ(CreditsVolume(c.percent), c.volume) << c.percent;
}
