// The presidency's and the traitor game's terminal scenes as the player
// follows them on the world map of a Gambit: each scene played with the
// return-to-game flag over the map with its music and background animation,
// its course recorded poll by poll (the files it opens, the sounds it starts
// and cuts short, the panels' texts with their place and colour, the fades,
// the pointer, the music, the master volume, the status help and the
// background animation), then what it leaves: the end reason, the music
// asked for, the pointer's place, the screen and palette given back, the
// last panel's lines. The expected course is built from the scenes' steps:
// the terminal entry, the panels, the still panels, the clips, the entrance
// and the closing, each as the player sees and hears it.
#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/READFLC.h"
#include "engine/gameconfig.h"
#include "game/player_run.h"
#include "game/prescinema.h"
#include "shell/datastore.h"
#include "shell/gamestate.h"
#include "shell/records.h"
#include "shell/screenmedia.h"
#include "sim/simworld.h"
#include "platform/crand.h"
#include "platform/dos.h"
#include "platform/fatal.h"
#include <cstring>
#include "tests/scene_trace.h"
#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/lsan_interface.h>
#endif

namespace fs = std::filesystem;
using namespace playerrun;

namespace {

int32_t DecodedLength(const std::string& path)
{
    TSampleHandle h;
    ClearSampleHandle(&h);
    LoadSample(&h, 1, path.c_str(), 0, 0, 0);
    if (!IsSampleHandleSet(&h)) return -1;
    const TActiveSample* a = DBASE_ActiveSamples[h.Index];
    const int32_t n = a && a->DataSlot < DBASE_DATA_SLOTS && DBASE_SampleData[a->DataSlot] ? DBASE_SampleData[a->DataSlot]->Length : -1;
    StopSample(&h, SF_FREESAMPLE | SF_FREEDATA);
    return n;
}

// A clip's playing time in seconds: 16-bit mono bytes at its own rate, or
// the driver's.
double ClipSeconds(const std::string& path)
{
    TSampleHandle h;
    ClearSampleHandle(&h);
    LoadSample(&h, 1, path.c_str(), 0, 0, 0);
    if (!IsSampleHandleSet(&h)) return -1;
    const TActiveSample* a = DBASE_ActiveSamples[h.Index];
    const double rate = a && a->Start && a->Start->rate ? a->Start->rate : SOSUI_SampleRate;
    const double secs = a && a->Start ? a->Start->length / 2.0 / rate : -1;
    StopSample(&h, SF_FREESAMPLE | SF_FREEDATA);
    return secs;
}

void NameSounds()
{
    auto& s = scenetrace::R().Sounds;
    auto add = [&](const char* dir, const std::string& name) {
        const int32_t n = DecodedLength(std::string(dir) + name);
        if (n < 0) return;
        s[n] = s.count(n) ? s[n] + "/" + name : name;
    };
    for (int i = 1; i <= 28; ++i) add(GameConfig.OutroDir, "mp" + std::to_string(i) + ".cmp");
    for (const char* n : {"panelmu1.cmp", "panelmu2.cmp", "paneldr.cmp"}) add(GameConfig.OutroDir, n);
    for (const char* n : {"po_rentr.cmp", "vordata1.cmp", "asgun1.cmp", "asgun3.cmp"}) add(GameConfig.SoundDir, n);
    add(GameConfig.SysVoiceDir, "sysexit1.cmp");
    add(GameConfig.IntroDir, "sysopen7.cmp");
}

// The course as the player follows it: files opened, sounds started and
// cut short, the panels' texts, fades, the pointer, music, master volume,
// the status help and the background animation; pauses and the screen's
// own pixels left out.
std::vector<std::string> Course()
{
    std::vector<std::string> out;
    for (std::string l : scenetrace::Trace()) {
        if (l.rfind("wait ", 0) == 0 || l.rfind("screen ", 0) == 0 || l.rfind("back ", 0) == 0) continue;
        if (l.rfind("text ", 0) == 0 && l.find(" c253 ") == std::string::npos) continue;
        if (l.rfind("fade-", 0) == 0) {
            // Only the long fades' steps are counted: the map's palette
            // may leave a standard fade's first step unseen.
            const size_t sp = l.find(' ');
            const std::string steps = l.substr(sp + 1, l.find(' ', sp + 1) - sp - 1);
            if (steps != "64") l = l.substr(0, sp) + l.substr(sp + 1 + steps.size());
        }
        // Sounds of one length are told apart by the file last opened.
        const bool start = l.rfind("start ", 0) == 0;
        if ((start || l.rfind("stop ", 0) == 0) && l.find('/') != std::string::npos) {
            const size_t from = start ? 6 : 5;
            const std::string names = l.substr(from, l.find(' ', from) - from);
            std::string best;
            size_t at = 0;
            for (size_t a = 0, b; a <= names.size(); a = b + 1) {
                b = names.find('/', a);
                if (b == std::string::npos) b = names.size();
                const std::string n = names.substr(a, b - a);
                for (size_t i = out.size(); i-- > 0;)
                    if (out[i].size() > n.size() && out[i].rfind("open ", 0) == 0 &&
                        out[i].compare(out[i].size() - n.size() - 1, n.size() + 1, "/" + n) == 0) {
                        if (i >= at) at = i, best = n;
                        break;
                    }
            }
            l = l.substr(0, from) + best + l.substr(std::min(l.size(), from + names.size()));
        }
        // The stream looks its file up before it plays it.
        if (!out.empty() && l == out.back() && l.rfind("open ", 0) == 0) continue;
        out.push_back(l);
    }
    return out;
}

// The frames of an animation as it draws them on the screen (its palette
// held back), the screen put back after.
std::vector<std::vector<uint8_t>> FlicFrames(const std::string& path, int* width, int* height)
{
    std::vector<std::vector<uint8_t>> frames;
    std::vector<uint8_t> screen(MW_ScreenPixels, MW_ScreenPixels + MW_SCREEN_W * MW_SCREEN_H);
    FLC_WritePalette = 0;
    if (TFlic* f = OpenFlic(path.c_str(), FLC_PRELOAD, 0, 0.0f)) {
        *width = f->Header.Width;
        *height = f->Header.Height;
        for (int k = 0; k < f->Header.Frames; ++k) {
            StepFlic(f);
            frames.emplace_back(MW_ScreenPixels, MW_ScreenPixels + MW_SCREEN_W * MW_SCREEN_H);
        }
        CloseFlic(f);
    }
    FLC_WritePalette = 1;
    std::memcpy(MW_ScreenPixels, screen.data(), screen.size());
    return frames;
}

// The screen a given time after the first event that starts with After.
struct TSnapshot {
    std::string After;
    uint64_t DelayUs = 0;
    std::vector<uint8_t> Pixels;
};
TSnapshot g_snapshot;
void TakeSnapshot()
{
    if (g_snapshot.After.empty() || !g_snapshot.Pixels.empty()) return;
    for (const scenetrace::TEvent& e : scenetrace::R().Events)
        if (e.Text.rfind(g_snapshot.After, 0) == 0) {
            if (Plat_NowMicros() >= e.Start + g_snapshot.DelayUs)
                g_snapshot.Pixels.assign(MW_ScreenPixels, MW_ScreenPixels + MW_SCREEN_W * MW_SCREEN_H);
            return;
        }
}

// The first frame the snapshot shows within the animation's rectangle,
// the panels' lines (colour 253) left out; "-" for none.
std::string FrameShown(const std::vector<std::vector<uint8_t>>& frames, int width, int height)
{
    if (g_snapshot.Pixels.empty()) return "-";
    for (size_t k = 0; k < frames.size(); ++k) {
        bool same = true;
        for (int y = 0; y < height && y < MW_SCREEN_H && same; ++y)
            for (int x = 0; x < width && x < MW_SCREEN_W && same; ++x) {
                const uint8_t p = g_snapshot.Pixels[size_t(y) * MW_SCREEN_W + x];
                same = p == 253 || p == frames[k][size_t(y) * MW_SCREEN_W + x];
            }
        if (same) return std::to_string(k);
    }
    return "-";
}

// Seconds, to a tenth, from the end of the last voice clip started before
// the entrance's fade of 64 steps to that fade, or "-".
std::string AfterLastVoice()
{
    const std::vector<scenetrace::TEvent>& ev = scenetrace::R().Events;
    size_t fade = 0;
    while (fade < ev.size() && ev[fade].Text.rfind("fade-out 64", 0) != 0) ++fade;
    if (fade == ev.size()) return "-";
    for (size_t i = fade; i-- > 0;) {
        const std::string& t = ev[i].Text;
        if (t.rfind("start mp", 0) != 0) continue;
        // Clips of one length share a name; any of them has that length.
        const std::string name = t.substr(6, std::min(t.find(' ', 6), t.find('/', 6)) - 6);
        char out[16];
        std::snprintf(out, sizeof out, "%.1f",
                      double(ev[fade].Start - ev[i].Start) / 1e6 - ClipSeconds(std::string(GameConfig.OutroDir) + name));
        return out;
    }
    return "-";
}

// Seconds, to a hundredth, from the end of "sysexit1.cmp" (its start and
// its length) to the start of the entry's sound, or "-".
std::string EntryLag()
{
    const std::vector<scenetrace::TEvent>& ev = scenetrace::R().Events;
    uint64_t warning = 0;
    for (const scenetrace::TEvent& e : ev) {
        if (e.Text.rfind("start sysexit1.cmp", 0) == 0 && !warning) warning = e.Start;
        if (e.Text.rfind("start po_rentr.cmp", 0) == 0 && warning) {
            char out[16];
            std::snprintf(out, sizeof out, "%.2f",
                          double(e.Start - warning) / 1e6 -
                              ClipSeconds(std::string(GameConfig.SysVoiceDir) + "sysexit1.cmp"));
            return out;
        }
    }
    return "-";
}

// Seconds, to a tenth, from the last event starting with `from` before
// the first one starting with `to` (from the end of a fade), or "-".
std::string Gap(const std::string& from, const std::string& to, const char* format = "%.1f")
{
    const std::vector<scenetrace::TEvent>& ev = scenetrace::R().Events;
    for (size_t j = 0; j < ev.size(); ++j) {
        if (ev[j].Text.rfind(to, 0) != 0) continue;
        for (size_t i = j; i-- > 0;)
            if (ev[i].Text.rfind(from, 0) == 0) {
                char out[16];
                std::snprintf(out, sizeof out, format, double(ev[j].Start - ev[i].End) / 1e6);
                return out;
            }
        return "-";
    }
    return "-";
}

void SetFigures()
{
    // 2.015 years of 364 days in office (733.46 days): 4 January 1995.
    GameState.GameSeconds = 63370944;
    GameState.Popularity = 47.9f;
    uint8_t b[COUNTRY_REC_BYTES];
    ReadDataRecord(COUNTRY_FILE, b, US_COUNTRY);
    TCountryRecord c;
    DecodeCountryRecord(b, &c);
    c.LER = 0.637;
    EncodeCountryRecord(&c, b);
    WriteDataRecord(COUNTRY_FILE, b, US_COUNTRY);
    uint8_t nb[NUMBERS_REC_BYTES];
    ReadDataRecord(NUMBERS_FILE, nb, US_COUNTRY);
    TCountryNumbers n;
    DecodeCountryNumbers(nb, &n);
    n.Ethic = 4.5f;
    EncodeCountryNumbers(&n, nb);
    WriteDataRecord(NUMBERS_FILE, nb, US_COUNTRY);
}

struct TRow {
    const char* Name;
    void (*Play)(uint8_t);
    int Scene = 0;              // the assassination's scene: 1 or 2
    const char* SkipAfter = ""; // the player presses Esc 0.5 s after this
    std::vector<std::string> Course;
    std::string After;
    std::string Panel;
    // Pauses in seconds: from the closing's fade-out to the status help
    // given back (500 ticks, 0.52 s, unless set); from the last panel's
    // voice, or the gun, to the entrance's or the closing's fade of 64
    // steps, and for the assassination from the entry's sound to the gun,
    // within a quarter of a second (unchecked when not given).
    std::string Pauses = "0.5";
    // The master volume the player left set before the scene.
    int32_t Master = 0x7FFF;
    // Seconds from the end of the last clip to the entrance's fade, within
    // a quarter of a second (unchecked when not given).
    const char* AfterClip = "";
    // A sound of the sound folder playing in a loop as the scene begins.
    const char* Playing = "";
    // The frame of the panel StillFlic on the screen StillUs after the
    // event StillAfter, and the frame expected (unchecked when not given).
    const char* StillAfter = "";
    const char* StillFlic = "";
    uint64_t StillUs = 0;
    int StillFrame = -1;
    // Files the scene cannot find, of one folder, apart by spaces:
    // "vexsound/..." of the sound folder, "outro/..." of the outro folder,
    // "sysvoice/..." of the system voices, "intro/..." of the intro's.
    const char* Missing = "";
    // How long after SkipAfter the key comes, in microseconds.
    uint64_t SkipDelayUs = 500000;
};

using Lines = std::vector<std::string>;
Lines operator+(Lines a, const Lines& b)
{
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

// ---- the scenes' steps as the player follows them ---------------------------

// The opening: the status help off, the background animation paused, the
// screen faded out with the sound.
const Lines kOpening = {"help 0", "background paused", "fade-out sound"};

// The terminal entry up to the first panel: the warning frame shown at once
// with "sysexit1.cmp"; the entry sound and the panel music (0x3FFF, looping)
// and the door sound loaded. The pointer and the music are seen gone at the
// first poll, while "sysexit1.cmp" plays; the master volume is back from the
// fade.
Lines EntryUntilWarning(const char* music)
{
    return {"open sysvoice/sysexit1.cmp", "open vexflics/warning.flc", "open vexsound/po_rentr.cmp",
            std::string("open outro/") + music, "open outro/paneldr.cmp", "palette", "master 32767",
            "start sysexit1.cmp vol 32767", "pointer off", "music off"};
}
Lines Entry(const char* music)
{
    return EntryUntilWarning(music) + Lines{"open outro/po_rentr.flc", "start po_rentr.cmp vol 32767", "fade-out",
                                            "open outro/panel1.flc",
                                            "start " + std::string(music) + " vol 16383 loop -1",
                                            "start paneldr.cmp vol 32767", "fade-in"};
}

Lines Texts(const Lines& lines, const std::vector<int>& ys, int x = 508)
{
    Lines out;
    for (size_t i = 0; i < lines.size(); ++i)
        out.push_back("text " + std::to_string(x) + "," + std::to_string(ys[i]) + " centre/top c253 clear " + lines[i]);
    return out;
}
std::string Mp(int n) { return "mp" + std::to_string(n) + ".cmp"; }
// A panel: its flic and voice opened; the voice starts at frame 10 of a
// scene's first panel, after the lines are drawn at frame 0, else at frame 0.
Lines Panel(const char* flic, int mp, bool first, const Lines& texts)
{
    Lines out = {std::string("open outro/") + flic, "open outro/" + Mp(mp)};
    if (first) return out + texts + Lines{"start " + Mp(mp) + " vol 32767"};
    return out + Lines{"start " + Mp(mp) + " vol 32767"} + texts;
}
Lines Clip(int mp) { return {"open outro/" + Mp(mp), "start " + Mp(mp) + " vol 32767"}; }
Lines StillPanel(const Lines& texts, int mp) { return Lines{"open outro/panel_h.flc"} + texts + Clip(mp); }
// The entrance: the panel music stopped after a fade of 64 steps,
// "vordata1.cmp" at 0x3FFF and "sysopen7.cmp" at 0x5FFF; "sysopen7.cmp"
// started after the fade-in and cut when the flic ends.
Lines Entrance(const char* music)
{
    return {"fade-out 64",         "open vexsound/vordata1.cmp",
            "open intro/sysopen7.cmp", "open vexflics/vv_enter.flc",
            "stop " + std::string(music), "fade-in",
            "start sysopen7.cmp vol 24575", "start vordata1.cmp vol 16383",
            "stop sysopen7.cmp"};
}
// The closing: a fade with the sound (no music plays), the master volume
// back, what still plays stopped, the pointer shown, the outro's music for
// the removal and the lost election, the help back, the screen faded in,
// the pointer moved to (320, 240) for the traitor's scenes (the map hides
// it there: its crosshair stands for it), the animation resumed.
Lines Closing(const Lines& stopped, bool outro, bool movesMouse, const char* fade = "fade-out sound")
{
    Lines out = {fade, "master 32767"};
    out = out + stopped + Lines{"pointer on"};
    if (outro) out = out + Lines{"open outro/outro.cmp", "music on"};
    out = out + Lines{"help 1", "fade-in"};
    if (movesMouse) out.push_back("pointer off");
    out.push_back("background playing");
    return out;
}

// The figures set in the world: 2.015 years of 364 days in office from 1
// January 1993 end on 4 January 1995; 2.015 years as "%.2f" round up, terms
// 2.015 x 0.25 = 0.50375;
// LER 0.637 x 100 truncated; popularity 47.9 truncated; ethic 4.5 / 6 x 100.
const Lines kYears = {"Years in Office", "2.02", "Number of Terms", "0.50"};
const Lines kLer = {"1995", "Leadership", "Effectiveness", "Rating", "63%"};
const Lines kPopularity = {"1995", "Current Popularity", "47%"};

const std::string kMap = " music 2 music\\ rmapicon.cmp";          // the world view's music, as before
const std::string kOutro = " music 2 D:\\outro\\ outro.cmp";        // type 2, the outro folder
const std::string kBack = " screen restored palette restored";

std::vector<TRow> Rows()
{
    const Lines level = {"Operation VexilVrell", "Level One:", "TERMINATED"};
    const Lines two = {"Operation VexilVrell", "Level Two", "Access Code:", "KORVA"};
    const Lines three = {"Operation VexilVrell", "Level Three", "Access Code:", "TELMISH"};
    const Lines end3 = {"Operation VexilVrell", "Level Three:", "TERMINATED"};
    const Lines l2end = {"Operation VexilVrell", "Level Two:", "TERMINATED"};
    const std::vector<int> y3 = {70, 90, 100}, y4 = {70, 90, 100, 110}, y5 = {70, 80, 90, 100, 120},
                           yp = {70, 80, 100}, yy = {70, 90, 110, 130}, yn = {70, 90, 100, 120, 130};
    std::vector<TRow> rows;
    rows.push_back({"re-elected", ReElectedCinematic, 0, "",
                    kOpening + Entry("panelmu2.cmp") + Panel("panel_c.flc", 1, true, Texts({"Election 1995"}, {70})) +
                        Clip(2) + Panel("panel_up.flc", 4, false, Texts(kYears, yy)) + StillPanel(Texts(kLer, y5), 5) +
                        Panel("panel_no.flc", 6, false, Texts(kPopularity, yp)) +
                        Panel("panel_c.flc", 7, false, Texts({"Congratulations."}, {70}, 512)) + Clip(10) +
                        Entrance("panelmu2.cmp") + Closing({}, false, false),
                    "reason 7" + kMap + " mouse 530,380" + kBack, "Congratulations.||||"});
    rows.push_back({"lost", LostElectionCinematic, 0, "",
                    kOpening + Entry("panelmu1.cmp") + Panel("panel_c.flc", 1, true, Texts({"Election 1995"}, {70})) +
                        Clip(3) + Panel("panel_up.flc", 4, false, Texts(kYears, yy)) + StillPanel(Texts(kLer, y5), 5) +
                        Panel("panel_no.flc", 8, false, Texts(kPopularity, yp)) + Clip(9) +
                        Panel("panel_c.flc", 10, false,
                              Texts({"Prepare for escort", "off the premises.", "Security Detail", "notified."},
                                    {70, 80, 100, 110})) +
                        Closing({"stop panelmu1.cmp"}, true, false),
                    "reason 2001" + kOutro + " mouse 530,380" + kBack,
                    "Prepare for escort|off the premises.|Security Detail|notified.|"});
    rows.push_back({"removed", RemovedFromOfficeCinematic, 0, "",
                    kOpening + Entry("panelmu1.cmp") +
                        Panel("panel_c.flc", 11, true,
                              Texts({"NimbraNetwork", "Isolated Presidential", "Node", "Status:", "Temporary Lockdown"},
                                    yn)) +
                        StillPanel(Texts(kYears, yy), 12) + Panel("panel_up.flc", 13, false, Texts(kLer, y5)) +
                        StillPanel(Texts(kPopularity, yp), 14) +
                        Panel("panel_no.flc", 9, false, Texts({"1995", "Ethic Rating", "75%"}, yp, 512)) +
                        Panel("panel_c.flc", 15, false, Texts({"Security Detail", "has arrived."}, {70, 80}, 512)) +
                        Clip(10) + Closing({"stop panelmu1.cmp"}, true, false),
                    "reason 2000" + kOutro + " mouse 530,380" + kBack, "Security Detail|has arrived.|||"});
    rows.push_back({"tracer", TracerIntro, 0, "",
                    kOpening + Entry("panelmu1.cmp") +
                        Panel("panel_c.flc", 16, true,
                              Texts({"NimbraNetwork", "Isolated Presidential", "Node", "Status:", "Internal Alert"}, yn)) +
                        Panel("panel_up.flc", 17, false,
                              Texts({"T.R.A.C.E.", "Terrorist", "Recon and Capture", "Echelon"}, y4)) +
                        Panel("panel_no.flc", 18, false, Texts({"Code Name:", "Tracer"}, {70, 90})) +
                        Panel("panel_c.flc", 19, false, Texts({"Operation:", "VexilVrell"}, {70, 90}, 512)) + Clip(20) +
                        Entrance("panelmu1.cmp") + Closing({}, false, true),
                    "reason 7" + kMap + " mouse 320,240" + kBack, "Operation:|VexilVrell|||"});
    rows.push_back({"level one", LevelOneDoneCinematic, 0, "",
                    kOpening + Entry("panelmu1.cmp") + Panel("panel_c.flc", 21, true, Texts(level, y3)) +
                        Panel("panel_up.flc", 22, false, Texts(two, y4)) +
                        Panel("panel_no.flc", 23, false, Texts(two, y4)) + Entrance("panelmu1.cmp") +
                        Closing({}, false, true),
                    "reason 7" + kMap + " mouse 320,240" + kBack, "Operation VexilVrell|Level Two|Access Code:|KORVA|"});
    rows.push_back({"level two", LevelTwoDoneCinematic, 0, "",
                    kOpening + Entry("panelmu1.cmp") + Panel("panel_c.flc", 24, true, Texts(l2end, y3)) +
                        Panel("panel_up.flc", 25, false, Texts(three, y4)) + Entrance("panelmu1.cmp") +
                        Closing({}, false, true),
                    "reason 7" + kMap + " mouse 320,240" + kBack,
                    "Operation VexilVrell|Level Three|Access Code:|TELMISH|"});
    rows.push_back({"level three", LevelThreeDoneCinematic, 0, "",
                    kOpening + Entry("panelmu1.cmp") + Panel("panel_c.flc", 26, true, Texts(end3, y3)) +
                        Panel("panel_up.flc", 27, false, Texts(end3, y3)) +
                        Panel("panel_no.flc", 28, false, Texts(end3, y3)) + Entrance("panelmu1.cmp") +
                        Closing({}, false, true),
                    "reason 7" + kMap + " mouse 320,240" + kBack, "Operation VexilVrell|Level Three:|TERMINATED||"});
    // The last panel's voice starts at its frame 0: frames 1 to 10 at 80
    // ticks (SOSClock, about 960 a second: 83 ms), the extra wait, frames 11
    // to 15, the flic closed (its voice already over), then the wait of 2.0
    // s (2000 ticks): with 1.0 s extra 0.83 + 1.04 + 0.42 + 2.08 = 4.38 s
    // to the entrance's fade, with 3.0 s 6.46 s.
    // The re-election's and the tracer's last clip (mp10, mp20) played to
    // its end, then the wait of 2.0 s (2000 ticks, 2.08 s) to the entrance.
    rows[0].AfterClip = rows[3].AfterClip = "2.1";
    // A later panel opened shows its frame 0; frames 1 to 10 follow (0.83
    // s), then its extra wait on frame 10: level one's third panel (1.0 s,
    // 1000 ticks: frame 10 from 0.83 to 1.87 s), level two's second (3.0 s:
    // to 3.96 s).
    rows[4].StillAfter = "open outro/panel_no.flc";
    rows[4].StillFlic = "panel_no.flc";
    rows[4].StillUs = 1300000;
    rows[4].StillFrame = 10;
    rows[5].StillAfter = "open outro/panel_up.flc";
    rows[5].StillFlic = "panel_up.flc";
    rows[5].StillUs = 2000000;
    rows[5].StillFrame = 10;
    rows[4].Pauses = "0.5 4.4";
    rows[5].Pauses = "0.5 6.5";
    rows[6].Pauses = "0.5 4.4";
    // The outro given back to the game: a fade of 64 steps with the sound,
    // the master volume back, the outro's music (the map's still played: no
    // gap), the screen the scene before saved put back.
    rows.push_back({"outro", OutroCinematic, 0, "", {"fade-out 64 sound", "master 32767", "open outro/outro.cmp", "fade-in"},
                    "reason -1" + kOutro + " mouse 530,380 screen as saved palette restored", "||||"});
    // The assassination: scene 1 is "ass1.flc" with "asgun1.cmp", scene 2
    // "ass3.flc" with "asgun3.cmp"; the warning with "sysexit1.cmp", the
    // entry flic with "po_rentr.cmp", the scene flic with its gun; closed
    // with a fade of 64 steps; the reason left as the caller set it.
    for (int scene : {1, 2}) {
        const std::string n = scene == 1 ? "1" : "3";
        // From the gun's frame (23 or 19) to the last of 40 frames at 83 ms,
        // then 1.0 s (1.04 s): 1.33 + 1.04 = 2.4 s or 1.67 + 1.04 = 2.7 s to
        // the closing's fade; the closing waits 1500 ticks (1.56 s). From
        // the entry's sound at its frame 0 to the gun: the entry flic to
        // frame 38 or 62 at 60 ticks (62.5 ms), the scene to the gun's frame
        // at 80 ticks: 2.38 + 1.92 = 4.3 s or 3.88 + 1.58 = 5.5 s.
        rows.push_back({scene == 1 ? "assassination 1" : "assassination 2", AssassinatePlayer, scene, "",
                        kOpening + Lines{"open sysvoice/sysexit1.cmp", "open vexsound/po_rentr.cmp",
                                         "open vexsound/asgun" + n + ".cmp", "open vexflics/warning.flc",
                                         "open outro/po_rentr.flc", "open vexflics/ass" + n + ".flc", "palette",
                                         "master 32767", "start sysexit1.cmp vol 32767", "pointer off", "music off",
                                         "start po_rentr.cmp vol 32767", "start asgun" + n + ".cmp vol 32767"} +
                            Closing({}, false, false, "fade-out 64 sound"),
                        "reason 7" + kMap + " mouse 530,380" + kBack, "||||", scene == 1 ? "1.6 2.4 4.3" : "1.6 2.7 5.5"});
    }
    // A key anywhere skips to the closing: during "sysexit1.cmp" (nothing of
    // the entry flic or the panels follows), during the entry flic, during
    // the first panel (its voice, due at frame 10, never starts), during a
    // clip; the panel music is cut at the closing.
    rows.push_back({"re-elected, skipped at the warning", ReElectedCinematic, 0, "start sysexit1.cmp",
                    kOpening + EntryUntilWarning("panelmu2.cmp") + Lines{"key"} +
                        Closing({"stop sysexit1.cmp"}, false, false),
                    "reason 7" + kMap + " mouse 530,380" + kBack, "||||"});
    rows.push_back({"lost, skipped in the entry flic", LostElectionCinematic, 0, "start po_rentr.cmp",
                    kOpening + EntryUntilWarning("panelmu1.cmp") +
                        Lines{"open outro/po_rentr.flc", "start po_rentr.cmp vol 32767", "key", "stop po_rentr.cmp"} +
                        Closing({}, true, false),
                    "reason 2001" + kOutro + " mouse 530,380" + kBack, "||||"});
    rows.push_back({"tracer, skipped in the first panel", TracerIntro, 0, "open outro/mp16.cmp",
                    kOpening + Entry("panelmu1.cmp") + Lines{"open outro/panel_c.flc", "open outro/mp16.cmp"} +
                        Texts({"NimbraNetwork", "Isolated Presidential", "Node", "Status:", "Internal Alert"}, yn) +
                        Lines{"key"} + Closing({"stop panelmu1.cmp"}, false, true),
                    "reason 7" + kMap + " mouse 320,240" + kBack,
                    "NimbraNetwork|Isolated Presidential|Node|Status:|Internal Alert"});
    rows.push_back({"re-elected, skipped in a clip", ReElectedCinematic, 0, "start mp2.cmp",
                    kOpening + Entry("panelmu2.cmp") + Panel("panel_c.flc", 1, true, Texts({"Election 1995"}, {70})) +
                        Clip(2) + Lines{"key", "stop mp2.cmp"} + Closing({"stop panelmu2.cmp"}, false, false),
                    "reason 7" + kMap + " mouse 530,380" + kBack, "Election 1995||||"});
    // A key while a later panel plays to its frame 10, its voice under way:
    // the voice cut at once, the panel's extra wait and the rest of the
    // scene left out.
    rows.push_back({"level one, skipped in the second panel", LevelOneDoneCinematic, 0, "start mp22.cmp",
                    kOpening + Entry("panelmu1.cmp") + Panel("panel_c.flc", 21, true, Texts(level, y3)) +
                        Panel("panel_up.flc", 22, false, Texts(two, y4)) + Lines{"key", "stop mp22.cmp"} +
                        Closing({"stop panelmu1.cmp"}, false, true),
                    "reason 7" + kMap + " mouse 320,240" + kBack, "Operation VexilVrell|Level Two|Access Code:|KORVA|"});
    // A key in the entrance 1.5 s after "sysopen7.cmp", "vordata1.cmp"
    // started at its frame 15 (15 x 75 ticks, 1.17 s) playing too: the flic
    // stops there and both are cut before the closing.
    rows.push_back({"level two, skipped in the entrance", LevelTwoDoneCinematic, 0, "start sysopen7.cmp",
                    kOpening + Entry("panelmu1.cmp") + Panel("panel_c.flc", 24, true, Texts(l2end, y3)) +
                        Panel("panel_up.flc", 25, false, Texts(three, y4)) +
                        Lines{"fade-out 64", "open vexsound/vordata1.cmp", "open intro/sysopen7.cmp",
                              "open vexflics/vv_enter.flc", "stop panelmu1.cmp", "fade-in",
                              "start sysopen7.cmp vol 24575", "start vordata1.cmp vol 16383", "key",
                              "stop vordata1.cmp", "stop sysopen7.cmp"} +
                        Closing({}, false, true),
                    "reason 7" + kMap + " mouse 320,240" + kBack,
                    "Operation VexilVrell|Level Three|Access Code:|TELMISH|"});
    rows.back().SkipDelayUs = 1500000;
    // A key after the first panel's flic has ended (its voice, due at frame
    // 10, outlasts the 5 frames left): the wait for the voice is cut.
    rows.push_back({"re-elected, skipped in the first voice", ReElectedCinematic, 0, "start mp1.cmp",
                    kOpening + Entry("panelmu2.cmp") + Panel("panel_c.flc", 1, true, Texts({"Election 1995"}, {70})) +
                        Lines{"key", "stop mp1.cmp"} + Closing({"stop panelmu2.cmp"}, false, false),
                    "reason 7" + kMap + " mouse 530,380" + kBack, "Election 1995||||"});
    // A key during "panel1.flc": the door's sound cut with the flic, the
    // panel music at the closing.
    rows.push_back({"tracer, skipped at the door", TracerIntro, 0, "start paneldr.cmp",
                    kOpening + Entry("panelmu1.cmp") + Lines{"key", "stop paneldr.cmp"} +
                        Closing({"stop panelmu1.cmp"}, false, true),
                    "reason 7" + kMap + " mouse 320,240" + kBack, "||||"});
    // A sound of the game's still playing (looping) when the scene begins is
    // stopped with the scene's own at the closing.
    {
        TRow row{"level two over a looping sound", LevelTwoDoneCinematic, 0, "",
                 kOpening + Entry("panelmu1.cmp") + Panel("panel_c.flc", 24, true, Texts(l2end, y3)) +
                     Panel("panel_up.flc", 25, false, Texts(three, y4)) + Entrance("panelmu1.cmp") +
                     Closing({"stop asgun1.cmp"}, false, true),
                 "reason 7" + kMap + " mouse 320,240" + kBack,
                 "Operation VexilVrell|Level Three|Access Code:|TELMISH|", "0.5 6.5"};
        row.Playing = "asgun1.cmp";
        rows.push_back(row);
        // Without its entry sound the scene goes on silent there, and leaves
        // the game's sound alone.
        const Lines looping = row.Course;
        const std::pair<const char*, const char*> missingFiles[] = {
            {"vexsound/po_rentr.cmp", "level two over a looping sound, without its entry sound"},
            {"outro/paneldr.cmp", "level two over a looping sound, without its door sound"},
            {"outro/mp25.cmp", "level two over a looping sound, without its second voice"}};
        for (const auto& [missing, title] : missingFiles) {
            const std::string file = missing;
            const std::string name = file.substr(file.find('/') + 1);
            row.Name = title;
            row.Missing = missing;
            row.Course = looping;
            for (std::string& l : row.Course) {
                if (l == "open " + file) l = "missing " + file;
            }
            row.Course.erase(std::find(row.Course.begin(), row.Course.end(), "start " + name + " vol 32767"));
            // Without the second voice the first is the last before the
            // entrance: its pause is not the one worked out above.
            row.Pauses = name == "mp25.cmp" ? "0.5" : "0.5 6.5";
            rows.push_back(row);
        }
        // Without its panel music: nothing loops under the panels and
        // nothing is stopped at the entrance; the game's sound plays on to
        // the closing.
        row.Name = "level two over a looping sound, without its panel music";
        row.Missing = "outro/panelmu1.cmp";
        row.Course = looping;
        for (std::string& l : row.Course) {
            if (l == "open outro/panelmu1.cmp") l = "missing outro/panelmu1.cmp";
        }
        for (const char* gone : {"start panelmu1.cmp vol 16383 loop -1", "stop panelmu1.cmp"})
            row.Course.erase(std::find(row.Course.begin(), row.Course.end(), gone));
        row.Pauses = "0.5 6.5";
        rows.push_back(row);
        // Without its warning voice the entry flic follows the warning at
        // once (opened before the first look, which finds the warning's
        // palette), and a key 0.5 s after the terminal is up cuts it there:
        // the game's sound is not waited on and plays on to the closing.
        row = TRow{"level two over a looping sound, without its warning voice, skipped in the entry flic",
                   LevelTwoDoneCinematic, 0, "pointer off",
                   kOpening + Lines{"missing sysvoice/sysexit1.cmp", "open vexflics/warning.flc",
                                    "open vexsound/po_rentr.cmp", "open outro/panelmu1.cmp", "open outro/paneldr.cmp",
                                    "open outro/po_rentr.flc", "palette", "master 32767", "pointer off", "music off",
                                    "start po_rentr.cmp vol 32767", "key", "stop po_rentr.cmp"} +
                       Closing({"stop asgun1.cmp"}, false, true),
                   "reason 7" + kMap + " mouse 320,240" + kBack, "||||"};
        row.Playing = "asgun1.cmp";
        row.Missing = "sysvoice/sysexit1.cmp";
        rows.push_back(row);
    }
    // Without a sound of the entrance its flic plays on silent there.
    for (const char* missing : {"vexsound/vordata1.cmp", "intro/sysopen7.cmp"}) {
        const std::string file = missing, name = file.substr(file.find('/') + 1);
        TRow row = rows[5];
        row.Name = name == "vordata1.cmp" ? "level two without the entrance's data voice"
                                          : "level two without the entrance's opening sound";
        row.Missing = missing;
        for (std::string& l : row.Course) {
            if (l == "open " + file) l = "missing " + file;
        }
        row.Course.erase(std::remove_if(row.Course.begin(), row.Course.end(),
                                        [&](const std::string& l) {
                                            return l.rfind("start " + name + " ", 0) == 0 || l == "stop " + name;
                                        }),
                         row.Course.end());
        rows.push_back(row);
    }
    // Without the entry flic and the door's flic the panels follow the
    // warning at once: the panel music and the door's sound, started by the
    // door's flic, are never heard, and the entrance has no music to stop.
    // Nothing fades in after the warning: the screen stays dark until the
    // first panel's frame puts its palette at once.
    {
        TRow row = rows[5];
        row.Name = "level two without its entry and door flics";
        row.Missing = "outro/po_rentr.flc outro/panel1.flc";
        for (std::string& l : row.Course) {
            if (l == "open outro/po_rentr.flc" || l == "open outro/panel1.flc") l = "missing" + l.substr(4);
        }
        for (const char* gone : {"start po_rentr.cmp vol 32767", "start panelmu1.cmp vol 16383 loop -1",
                                 "start paneldr.cmp vol 32767", "stop panelmu1.cmp"})
            row.Course.erase(std::find(row.Course.begin(), row.Course.end(), gone));
        row.Course.erase(std::find(row.Course.begin(), row.Course.end(), "missing outro/panel1.flc") + 1);
        row.Course.insert(std::find(row.Course.begin(), row.Course.end(), "open outro/mp24.cmp") + 1, "palette");
        row.StillAfter = row.StillFlic = "";
        rows.push_back(row);
    }
    // A panel that does not open ends the scene there: the closing follows
    // the panel before it, the entrance is left out.
    {
        TRow row{"level two without its second panel", LevelTwoDoneCinematic, 0, "",
                 kOpening + Entry("panelmu1.cmp") + Panel("panel_c.flc", 24, true, Texts(l2end, y3)) +
                     Lines{"missing outro/panel_up.flc"} + Closing({"stop panelmu1.cmp"}, false, true),
                 "reason 7" + kMap + " mouse 320,240" + kBack, "Operation VexilVrell|Level Two:|TERMINATED||"};
        row.Missing = "outro/panel_up.flc";
        rows.push_back(row);
    }
    // The player's volume at half (0x4000): the terminal at that volume, the
    // entrance at full volume (0x7FFF), the half given back at the closing.
    {
        Lines course = kOpening + Entry("panelmu1.cmp") + Panel("panel_c.flc", 24, true, Texts(l2end, y3)) +
                       Panel("panel_up.flc", 25, false, Texts(three, y4)) + Entrance("panelmu1.cmp") +
                       Closing({}, false, true);
        for (std::string& l : course)
            if (l == "master 32767") l = "master 16384";
        for (size_t k = 0; k < course.size(); ++k)
            if (course[k] == "open vexflics/vv_enter.flc") course.insert(course.begin() + long(k) + 1, "master 32767");
        rows.push_back({"level two at half volume", LevelTwoDoneCinematic, 0, "", course,
                        "reason 7" + kMap + " mouse 320,240" + kBack,
                        "Operation VexilVrell|Level Three|Access Code:|TELMISH|", "0.5 6.5", 0x4000});
    }
    // A key in the scene's flic, after the gun at its frame 23: the flic
    // stops there and the second's wait after it is left out, the closing's
    // fade 0.5 s after the gun.
    rows.push_back({"assassination, skipped after the gun", AssassinatePlayer, 1, "start asgun1.cmp",
                    kOpening + Lines{"open sysvoice/sysexit1.cmp", "open vexsound/po_rentr.cmp",
                                     "open vexsound/asgun1.cmp", "open vexflics/warning.flc", "open outro/po_rentr.flc",
                                     "open vexflics/ass1.flc", "palette", "master 32767",
                                     "start sysexit1.cmp vol 32767", "pointer off", "music off",
                                     "start po_rentr.cmp vol 32767", "start asgun1.cmp vol 32767", "key",
                                     "stop asgun1.cmp"} +
                        Closing({}, false, false, "fade-out 64 sound"),
                    "reason 7" + kMap + " mouse 530,380" + kBack, "||||", "1.6 0.5"});
    // Without its gun's sound the scene plays on silent there.
    {
        TRow row = rows[8];
        row.Name = "assassination 1 without its gun";
        row.Missing = "vexsound/asgun1.cmp";
        row.Pauses = "1.6";
        for (std::string& l : row.Course) {
            if (l == "open vexsound/asgun1.cmp") l = "missing vexsound/asgun1.cmp";
        }
        row.Course.erase(std::find(row.Course.begin(), row.Course.end(), "start asgun1.cmp vol 32767"));
        rows.push_back(row);
    }
    rows.push_back({"assassination, skipped at the warning", AssassinatePlayer, 1, "start sysexit1.cmp",
                    kOpening + Lines{"open sysvoice/sysexit1.cmp", "open vexsound/po_rentr.cmp",
                                     "open vexsound/asgun1.cmp", "open vexflics/warning.flc", "open outro/po_rentr.flc",
                                     "open vexflics/ass1.flc", "palette", "master 32767",
                                     "start sysexit1.cmp vol 32767", "pointer off", "music off", "key"} +
                        Closing({"stop sysexit1.cmp"}, false, false, "fade-out 64 sound"),
                    "reason 7" + kMap + " mouse 530,380" + kBack, "||||", "1.6"});
    return rows;
}

void Child(const fs::path& result)
{
    StartAsPlayer(3);
    scriptrun::RunScript("click 320 290\nwait 9000\n");
    GameState.ClockOn = 0; // no world event waits for a click meant for the scenes
    NameSounds();
    SetFigures();
    std::ofstream r(result);
    static uint8_t screen[MW_SCREEN_W * MW_SCREEN_H], saved[MW_SCREEN_W * MW_SCREEN_H];
    for (const TRow& row : Rows()) {
        // The world view as the player left it: its music, the sound at full
        // volume, the status help on, the pointer away from the middle.
        SetMasterVolume(row.Master);
        StartScreenMusic("rmapicon.cmp");
        scriptrun::RunScript("move 530 380\nwait 3000\n");
        std::memcpy(saved, screen, sizeof saved);
        std::memcpy(screen, MW_ScreenPixels, sizeof screen);
        TMwPaletteEntry palette[256];
        std::memcpy(palette, MW_Palette, sizeof palette);
        GameState.StatusHelpOn = 1;
        GAME_EndReason = 7;
        MW_BackColor(15); // a pane's colour left by the screen before
        MW_TextAlign(MW_ALIGN_LEFT, MW_ALIGN_BASELINE); // and its text's alignment
        std::memset(CIN_LastPanelLines, 0, sizeof CIN_LastPanelLines);
        if (row.Scene)
            for (uint32_t seed = 1;; ++seed) {
                Crt_Srand(seed);
                if (RandomRange(1, 2) == row.Scene) {
                    Crt_Srand(seed);
                    break;
                }
            }
        // The folder copied into the game's own directory without the
        // missing file, and named in the configuration for this scene.
        const std::string missing = row.Missing;
        std::vector<std::string> gone;
        for (size_t a = 0, b; a < missing.size(); a = b + 1) {
            b = std::min(missing.find(' ', a), missing.size());
            const std::string file = missing.substr(a, b - a);
            gone.push_back(file.substr(file.find('/') + 1));
        }
        char* const folder = missing.rfind("outro/", 0) == 0      ? GameConfig.OutroDir
                             : missing.rfind("sysvoice/", 0) == 0 ? GameConfig.SysVoiceDir
                             : missing.rfind("intro/", 0) == 0    ? GameConfig.IntroDir
                                                                  : GameConfig.SoundDir;
        char kept[sizeof GameConfig.SoundDir];
        static_assert(sizeof GameConfig.SoundDir == sizeof GameConfig.OutroDir &&
                      sizeof GameConfig.SoundDir == sizeof GameConfig.SysVoiceDir &&
                      sizeof GameConfig.SoundDir == sizeof GameConfig.IntroDir);
        std::memcpy(kept, folder, sizeof kept);
        if (!missing.empty()) {
            char host[600], dos[sizeof kept];
            Dos_ResolvePath(kept, host, sizeof host, DOS_RESOLVE_EXISTING);
            const fs::path copy = fs::current_path() / "cut" / missing.substr(0, missing.find('/'));
            fs::remove_all(copy);
            fs::create_directories(copy);
            for (const auto& e : fs::directory_iterator(host))
                if (std::find(gone.begin(), gone.end(), e.path().filename().string()) == gone.end())
                    fs::copy_file(e.path(), copy / e.path().filename());
            Dos_HostToDosPath(copy.c_str(), dos, sizeof dos - 1);
            std::strcat(dos, "\\");
            std::memcpy(folder, dos, sizeof dos);
        }
        if (*row.Playing) {
            // The game's sound is the first the sound table numbers after its
            // numbers have come round (they wrap after 20480 sounds), in its
            // first place: a sound of the scene's that does not load must not
            // reach it through a handle left blank.
            TSampleHandle h;
            ClearSampleHandle(&h);
            LoadSample(&h, 1, (std::string(GameConfig.SoundDir) + row.Playing).c_str(), 0, 0, 0);
            const uint8_t slot = IsSampleHandleSet(&h) ? DBASE_ActiveSamples[h.Index]->DataSlot : 0;
            for (int n = 0; IsSampleHandleSet(&h) && !(h.Serial == 0 && h.Index == 0) && n < 2 * DBASE_SERIAL_WRAP; ++n) {
                StopSample(&h, SF_FREESAMPLE);
                LoadSample(&h, 2, nullptr, slot, 0, 0);
            }
            // Not there, it does not play: its stop at the closing is missed.
            if (h.Serial == 0 && h.Index == 0) {
                SetSampleLoop(&h, -1);
                StartSample(&h);
            }
        }
        int panelW = 0, panelH = 0;
        const std::vector<std::vector<uint8_t>> panel =
            *row.StillFlic ? FlicFrames(std::string(GameConfig.OutroDir) + row.StillFlic, &panelW, &panelH)
                           : std::vector<std::vector<uint8_t>>{};
        scenetrace::R().HelpFlag = &GameState.StatusHelpOn;
        scenetrace::R().SkipAfter = row.SkipAfter;
        scenetrace::R().SkipDelayUs = row.SkipDelayUs;
        scenetrace::Begin((fs::path(result).parent_path() / "opens.log").string());
        g_snapshot = TSnapshot{row.StillAfter, row.StillUs, {}};
        Plat_AddPollHook(TakeSnapshot);
        row.Play(1);
        Plat_RemovePollHook(TakeSnapshot);
        scenetrace::End();
        std::memcpy(folder, kept, sizeof kept);
        int mx = 0, my = 0, mb = 0;
        MW_ReadMouse(&mx, &my, &mb);
        r << "== " << row.Name << "\n";
        for (const std::string& l : Course()) r << l << "\n";
        const bool outro = row.Play == OutroCinematic;
        r << "after|reason " << GAME_EndReason << " music " << int(MUSIC_LastType) << " " << MUSIC_LastDir << " "
          << MUSIC_LastFile << " mouse " << mx << "," << my << " screen "
          << (std::memcmp(outro ? saved : screen, MW_ScreenPixels, sizeof screen) == 0 ? (outro ? "as saved" : "restored")
                                                                                       : "changed")
          << " palette " << (std::memcmp(palette, MW_Palette, sizeof palette) == 0 ? "restored" : "changed") << "\n";
        r << "pauses|" << Gap("fade-out", "help 1") << " "
          << Gap(row.Scene ? "start asgun" : "start mp", "fade-out 64") << " "
          << (row.Scene ? Gap("start po_rentr", "start asgun") : "-") << "\n";
        r << "voice|" << Gap("text ", "start mp", "%.2f") << " " << AfterLastVoice() << " " << EntryLag() << "\n";
        r << "panel|";
        for (int i = 0; i < 5; ++i) r << CIN_LastPanelLines[i] << (i < 4 ? "|" : "");
        r << "\n";
        r << "drawing|" << (MW_GetPort()->FillPattern == MW_PATTERN_SOLID ? "solid" : "clear") << " back "
          << MW_GetBackColor() << "\n";
        r << "still|" << FrameShown(panel, panelW, panelH) << "\n";
        r.flush();
    }
    // Whatever the scenes took from the heap was given back (the sanitizer
    // build counts blocks nothing points to; without it none can be told).
#if defined(__SANITIZE_ADDRESS__)
    r << "leaked|" << __lsan_do_recoverable_leak_check() << "\n";
#else
    r << "leaked|0\n";
#endif
}

class SceneTerminal : public PlayerTest {};

} // namespace

// Each scene's course and what it gives back, row by row.
TEST_F(SceneTerminal, EachSceneRunsItsStepsAndGivesTheGameBack)
{
    int status = -1;
    const Lines lines = LinesOfChild(*this, root_ / "trace.txt", Child, &status);
    ASSERT_EQ(status, 0) << "the child ended early";
    size_t i = 0;
    for (const TRow& row : Rows()) {
        SCOPED_TRACE(row.Name);
        ASSERT_LT(i, lines.size());
        ASSERT_EQ(lines[i], std::string("== ") + row.Name);
        Lines course;
        for (++i; i < lines.size() && lines[i].rfind("after|", 0) != 0; ++i) course.push_back(lines[i]);
        EXPECT_EQ(course, row.Course);
        ASSERT_LT(i + 3, lines.size());
        EXPECT_EQ(lines[i], "after|" + row.After);
        if (row.Play != OutroCinematic) {
            double want[2] = {}, got[2] = {};
            char closing[16] = "", seen[16] = "";
            std::sscanf(lines[i + 1].c_str(), "pauses|%15s %lf %lf", closing, &got[0], &got[1]);
            const int n = std::sscanf(row.Pauses.c_str(), "%15s %lf %lf", seen, &want[0], &want[1]);
            EXPECT_STREQ(closing, seen) << lines[i + 1];
            for (int k = 0; k + 1 < n; ++k) {
                EXPECT_NEAR(got[k], want[k], 0.25) << lines[i + 1];
            }
        }
        // A scene's first panel: its voice at frame 10; the lines drawn at
        // frame 0, frame 1 follows at once and frame 10 nine steps of 80
        // ticks later (0.75 s).
        if (std::string(row.SkipAfter).empty() && !row.Scene && row.Play != OutroCinematic) {
            EXPECT_NEAR(std::atof(lines[i + 2].c_str() + 6), 0.75, 0.04) << lines[i + 2];
        }
        // The entry's sound at frame 0 of "po_rentr.flc": it starts as
        // "sysexit1.cmp" ends and the flic begins (frame 1 would be 60 ticks,
        // 63 ms, later).
        if (std::string(row.SkipAfter).empty() && !*row.Missing && row.Play != OutroCinematic) {
            char voice[16] = "", after[16] = "";
            double lag = -1;
            ASSERT_EQ(std::sscanf(lines[i + 2].c_str(), "voice|%15s %15s %lf", voice, after, &lag), 3) << lines[i + 2];
            EXPECT_NEAR(lag, 0.0, 0.03) << lines[i + 2];
        }
        if (*row.AfterClip) {
            const size_t sp = lines[i + 2].find(' ');
            ASSERT_NE(sp, std::string::npos) << lines[i + 2];
            EXPECT_NEAR(std::atof(lines[i + 2].c_str() + sp + 1), std::atof(row.AfterClip), 0.25) << lines[i + 2];
        }
        EXPECT_EQ(lines[i + 3], "panel|" + row.Panel);
        // The opening erases the screen in black (colour 0, over the pane's
        // 15 the screen before left); the panels' lines are drawn with fill
        // pattern 16 and the pattern set back to 0 (solid) for the game's own
        // texts. The outro only fades.
        ASSERT_LT(i + 4, lines.size());
        EXPECT_EQ(lines[i + 4], row.Play == OutroCinematic ? "drawing|solid back 15" : "drawing|solid back 0");
        ASSERT_LT(i + 5, lines.size());
        if (*row.StillAfter) {
            EXPECT_EQ(lines[i + 5], "still|" + std::to_string(row.StillFrame));
        }
        i += 6;
    }
    ASSERT_LT(i, lines.size());
    EXPECT_EQ(lines[i], "leaked|0");
}

namespace {

// ---- too little memory -------------------------------------------

// The marker an end of the program gives, written where the parent reads
// it, and the child ended there.
fs::path g_markerFile;
void RecordEnd(int status, const char* marker)
{
    std::ofstream(g_markerFile) << "end " << status << " " << (marker ? marker : "") << "\n";
    std::fflush(nullptr);
    std::_Exit(0);
}

struct TBroken {
    const char* Name;
    uint32_t FreeBytes;   // the largest free block
    void (*Play)(uint8_t);
    int Scene;            // the assassination's scene
    std::string Result;
    // An animation of the flics folder ("vexflics/...") or the outro folder
    // ("outro/...") cut to fewer frames in its header.
    const char* Short = "";
    int Frames = 0;
};

const std::vector<TBroken>& Broken()
{
    static const std::vector<TBroken> rows = {
        // The assassination needs 512000 bytes free: one byte less ends the
        // program, exactly that much plays the scene to its closing.
        {"one byte short of the assassination's memory", 511999, AssassinatePlayer, 1,
         "end " + std::to_string(OOPS_EXIT_STATUS) + " CINEMA:ASSASSPLAYER(0)"},
        {"the assassination's memory", 512000, AssassinatePlayer, 1, "played reason 7"},
        // A sound due at a frame the animation does not have cannot be
        // added (an animation of n frames takes events at 0 to n): the
        // first panel's voice at frame 10 of "panel_c.flc", the entrance's
        // "vordata1.cmp" at 15 of "vv_enter.flc", the gun of scene 1 at 23
        // of "ass1.flc". One frame short, the program ends with the scene's
        // marker; with the frame there, the scene plays on.
        {"a first panel without its voice's frame", 0, LevelTwoDoneCinematic, 0,
         "end " + std::to_string(OOPS_EXIT_STATUS) + " CINEMA:SABOTAGE(0)", "outro/panel_c.flc", 9},
        {"an entrance without its sound's frame", 0, LevelTwoDoneCinematic, 0,
         "end " + std::to_string(OOPS_EXIT_STATUS) + " CINEMA:TRACERINTRO(1)", "vexflics/vv_enter.flc", 14},
        {"an entrance with its sound's frame", 0, LevelTwoDoneCinematic, 0, "played reason 7",
         "vexflics/vv_enter.flc", 15},
        {"a scene without its gun's frame", 0, AssassinatePlayer, 1,
         "end " + std::to_string(OOPS_EXIT_STATUS) + " CINEMA:ASSASSINATEPLAYER(0)", "vexflics/ass1.flc", 22},
    };
    return rows;
}

const TBroken* g_broken = nullptr;

void BrokenChild(const fs::path& result)
{
    StartAsPlayer(3);
    scriptrun::RunScript("click 320 290\nwait 9000\n");
    GameState.ClockOn = 0;
    g_markerFile = result;
    if (*g_broken->Short) {
        // The folder copied into the game's own directory, the animation's
        // frame count (a 16-bit word at byte 6) cut, and the folder named in
        // the configuration.
        const std::string shortName = g_broken->Short;
        const bool outro = shortName.rfind("outro/", 0) == 0;
        char* dir = outro ? GameConfig.OutroDir : GameConfig.FlicsDir;
        char host[600];
        ASSERT_EQ(Dos_ResolvePath(dir, host, sizeof host, DOS_RESOLVE_EXISTING), 0);
        const fs::path copy = fs::current_path() / (outro ? "outro_cut" : "flics_cut");
        fs::create_directories(copy);
        for (const auto& e : fs::directory_iterator(host))
            if (outro || e.path().filename() == "warning.flc" || e.path().filename() == fs::path(shortName).filename())
                fs::copy_file(e.path(), copy / e.path().filename(), fs::copy_options::overwrite_existing);
        std::fstream f(copy / fs::path(shortName).filename(), std::ios::in | std::ios::out | std::ios::binary);
        f.seekp(6);
        const char frames[2] = {char(g_broken->Frames & 0xFF), char(g_broken->Frames >> 8)};
        f.write(frames, 2);
        f.close();
        char dos[80];
        ASSERT_EQ(Dos_HostToDosPath(copy.c_str(), dos, sizeof dos - 1), 0);
        std::strcat(dos, "\\");
        std::memcpy(dir, dos, sizeof dos);
    }
    SetEndHook(RecordEnd);
    Dpmi_SimulateLargestFreeBlock(g_broken->FreeBytes);
    if (g_broken->Scene)
        for (uint32_t seed = 1;; ++seed) {
            Crt_Srand(seed);
            if (RandomRange(1, 2) == g_broken->Scene) {
                Crt_Srand(seed);
                break;
            }
        }
    GAME_EndReason = 7;
    g_broken->Play(1);
    SetEndHook(nullptr);
    Dpmi_SimulateLargestFreeBlock(0);
    std::ofstream(result) << "played reason " << GAME_EndReason << "\n";
}

} // namespace

// Too little memory for the assassination's scene ends the program with
// its marker.
TEST_F(SceneTerminal, TheAssassinationNeedsItsMemory)
{
    for (const TBroken& b : Broken()) {
        SCOPED_TRACE(b.Name);
        g_broken = &b;
        int status = -1;
        const Lines lines = LinesOfChild(*this, root_ / "end.txt", BrokenChild, &status);
        EXPECT_EQ(status, 0);
        ASSERT_EQ(lines.size(), 1u);
        EXPECT_EQ(lines[0], b.Result);
    }
}
