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
#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/READFLC.h"
#include "engine/gameconfig.h"
#include "game/game_play.h"
#include "game/game_run.h"
#include "game/prescinema.h"
#include "platform/crand.h"
#include "platform/dos.h"
#include "platform/fatal.h"
#include "shell/datastore.h"
#include "shell/gamestate.h"
#include "shell/records.h"
#include "shell/screenmedia.h"
#include "sim/simworld.h"
#include "tests/scene_trace.h"
#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/lsan_interface.h>
#endif

namespace fs = std::filesystem;

namespace {

// The scenes' sounds by name in the course.
void NameSounds()
{
    auto add = [](const char* dir, const std::string& name) { scenetrace::NameSound(std::string(dir) + name, name); };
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
        const double clip = scenetrace::ClipSeconds(std::string(GameConfig.OutroDir) + name);
        std::snprintf(out, sizeof out, "%.1f", double(ev[fade].Start - ev[i].Start) / 1e6 - clip);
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
                              scenetrace::ClipSeconds(std::string(GameConfig.SysVoiceDir) + "sysexit1.cmp"));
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

using Lines = std::vector<std::string>;

// Pauses in seconds: from the closing's fade-out to the status help given
// back, as the child writes it to a tenth (500 ticks, 0.52 s: "0.5", unless
// set); from the last panel's voice, or the gun, to the entrance's or the
// closing's fade of 64 steps, and for the assassination from the entry's
// sound to the gun, within a quarter of a second (unchecked when not given).
struct TPauses {
    const char* Closing = "0.5";
    double ToFade = NAN, ToGun = NAN;
};

struct TRow {
    const char* Name;
    void (*Play)(uint8_t);
    int Scene = 0;              // the assassination's scene: 1 or 2
    const char* SkipAfter = ""; // the player presses Esc 0.5 s after this
    Lines Course;
    std::string After;          // the fields of what the scene gives back
    Lines Panel;                // the last panel's lines
    TPauses Pauses = {};
    // The master volume the player left set before the scene.
    int32_t Master = 0x7FFF;
    // Seconds from the end of the last clip to the entrance's fade, within
    // a quarter of a second (unchecked when not given).
    double AfterClip = NAN;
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

// The music asked for after the scene: the world view's, as before, or the
// outro's (type 2, the outro folder).
const std::string kMap = "|music=2|music dir=" + gamerun::Escape("music\\") + "|music file=rmapicon.cmp";
const std::string kOutro = "|music=2|music dir=" + gamerun::Escape("D:\\outro\\") + "|music file=outro.cmp";
const std::string kBack = "|screen=restored|palette=restored";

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
                    "reason=7" + kMap + "|mouse=530,380" + kBack, Lines{"Congratulations."}});
    rows.push_back({"lost", LostElectionCinematic, 0, "",
                    kOpening + Entry("panelmu1.cmp") + Panel("panel_c.flc", 1, true, Texts({"Election 1995"}, {70})) +
                        Clip(3) + Panel("panel_up.flc", 4, false, Texts(kYears, yy)) + StillPanel(Texts(kLer, y5), 5) +
                        Panel("panel_no.flc", 8, false, Texts(kPopularity, yp)) + Clip(9) +
                        Panel("panel_c.flc", 10, false,
                              Texts({"Prepare for escort", "off the premises.", "Security Detail", "notified."},
                                    {70, 80, 100, 110})) +
                        Closing({"stop panelmu1.cmp"}, true, false),
                    "reason=2001" + kOutro + "|mouse=530,380" + kBack,
                    Lines{"Prepare for escort", "off the premises.", "Security Detail", "notified."}});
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
                    "reason=2000" + kOutro + "|mouse=530,380" + kBack, Lines{"Security Detail", "has arrived."}});
    rows.push_back({"tracer", TracerIntro, 0, "",
                    kOpening + Entry("panelmu1.cmp") +
                        Panel("panel_c.flc", 16, true,
                              Texts({"NimbraNetwork", "Isolated Presidential", "Node", "Status:", "Internal Alert"}, yn)) +
                        Panel("panel_up.flc", 17, false,
                              Texts({"T.R.A.C.E.", "Terrorist", "Recon and Capture", "Echelon"}, y4)) +
                        Panel("panel_no.flc", 18, false, Texts({"Code Name:", "Tracer"}, {70, 90})) +
                        Panel("panel_c.flc", 19, false, Texts({"Operation:", "VexilVrell"}, {70, 90}, 512)) + Clip(20) +
                        Entrance("panelmu1.cmp") + Closing({}, false, true),
                    "reason=7" + kMap + "|mouse=320,240" + kBack, Lines{"Operation:", "VexilVrell"}});
    rows.push_back({"level one", LevelOneDoneCinematic, 0, "",
                    kOpening + Entry("panelmu1.cmp") + Panel("panel_c.flc", 21, true, Texts(level, y3)) +
                        Panel("panel_up.flc", 22, false, Texts(two, y4)) +
                        Panel("panel_no.flc", 23, false, Texts(two, y4)) + Entrance("panelmu1.cmp") +
                        Closing({}, false, true),
                    "reason=7" + kMap + "|mouse=320,240" + kBack, two});
    rows.push_back({"level two", LevelTwoDoneCinematic, 0, "",
                    kOpening + Entry("panelmu1.cmp") + Panel("panel_c.flc", 24, true, Texts(l2end, y3)) +
                        Panel("panel_up.flc", 25, false, Texts(three, y4)) + Entrance("panelmu1.cmp") +
                        Closing({}, false, true),
                    "reason=7" + kMap + "|mouse=320,240" + kBack,
                    three});
    rows.push_back({"level three", LevelThreeDoneCinematic, 0, "",
                    kOpening + Entry("panelmu1.cmp") + Panel("panel_c.flc", 26, true, Texts(end3, y3)) +
                        Panel("panel_up.flc", 27, false, Texts(end3, y3)) +
                        Panel("panel_no.flc", 28, false, Texts(end3, y3)) + Entrance("panelmu1.cmp") +
                        Closing({}, false, true),
                    "reason=7" + kMap + "|mouse=320,240" + kBack, end3});
    // The last panel's voice starts at its frame 0: frames 1 to 10 at 80
    // ticks (SOSClock, about 960 a second: 83 ms), the extra wait, frames 11
    // to 15, the flic closed (its voice already over), then the wait of 2.0
    // s (2000 ticks): with 1.0 s extra 0.83 + 1.04 + 0.42 + 2.08 = 4.38 s
    // to the entrance's fade, with 3.0 s 6.46 s.
    // The re-election's and the tracer's last clip (mp10, mp20) played to
    // its end, then the wait of 2.0 s (2000 ticks, 2.08 s) to the entrance.
    rows[0].AfterClip = rows[3].AfterClip = 2.1;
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
    rows[4].Pauses = TPauses{"0.5", 4.4};
    rows[5].Pauses = TPauses{"0.5", 6.5};
    rows[6].Pauses = TPauses{"0.5", 4.4};
    // The outro given back to the game: a fade of 64 steps with the sound,
    // the master volume back, the outro's music (the map's still played: no
    // gap), the screen the scene before saved put back.
    rows.push_back({"outro", OutroCinematic, 0, "", {"fade-out 64 sound", "master 32767", "open outro/outro.cmp", "fade-in"},
                    "reason=-1" + kOutro + "|mouse=530,380|screen=as saved|palette=restored", Lines{}});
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
                        "reason=7" + kMap + "|mouse=530,380" + kBack, Lines{},
                        scene == 1 ? TPauses{"1.6", 2.4, 4.3} : TPauses{"1.6", 2.7, 5.5}});
    }
    // A key anywhere skips to the closing: during "sysexit1.cmp" (nothing of
    // the entry flic or the panels follows), during the entry flic, during
    // the first panel (its voice, due at frame 10, never starts), during a
    // clip; the panel music is cut at the closing.
    rows.push_back({"re-elected, skipped at the warning", ReElectedCinematic, 0, "start sysexit1.cmp",
                    kOpening + EntryUntilWarning("panelmu2.cmp") + Lines{"key"} +
                        Closing({"stop sysexit1.cmp"}, false, false),
                    "reason=7" + kMap + "|mouse=530,380" + kBack, Lines{}});
    rows.push_back({"lost, skipped in the entry flic", LostElectionCinematic, 0, "start po_rentr.cmp",
                    kOpening + EntryUntilWarning("panelmu1.cmp") +
                        Lines{"open outro/po_rentr.flc", "start po_rentr.cmp vol 32767", "key", "stop po_rentr.cmp"} +
                        Closing({}, true, false),
                    "reason=2001" + kOutro + "|mouse=530,380" + kBack, Lines{}});
    rows.push_back({"tracer, skipped in the first panel", TracerIntro, 0, "open outro/mp16.cmp",
                    kOpening + Entry("panelmu1.cmp") + Lines{"open outro/panel_c.flc", "open outro/mp16.cmp"} +
                        Texts({"NimbraNetwork", "Isolated Presidential", "Node", "Status:", "Internal Alert"}, yn) +
                        Lines{"key"} + Closing({"stop panelmu1.cmp"}, false, true),
                    "reason=7" + kMap + "|mouse=320,240" + kBack,
                    Lines{"NimbraNetwork", "Isolated Presidential", "Node", "Status:", "Internal Alert"}});
    rows.push_back({"re-elected, skipped in a clip", ReElectedCinematic, 0, "start mp2.cmp",
                    kOpening + Entry("panelmu2.cmp") + Panel("panel_c.flc", 1, true, Texts({"Election 1995"}, {70})) +
                        Clip(2) + Lines{"key", "stop mp2.cmp"} + Closing({"stop panelmu2.cmp"}, false, false),
                    "reason=7" + kMap + "|mouse=530,380" + kBack, Lines{"Election 1995"}});
    // A key while a later panel plays to its frame 10, its voice under way:
    // the voice cut at once, the panel's extra wait and the rest of the
    // scene left out.
    rows.push_back({"level one, skipped in the second panel", LevelOneDoneCinematic, 0, "start mp22.cmp",
                    kOpening + Entry("panelmu1.cmp") + Panel("panel_c.flc", 21, true, Texts(level, y3)) +
                        Panel("panel_up.flc", 22, false, Texts(two, y4)) + Lines{"key", "stop mp22.cmp"} +
                        Closing({"stop panelmu1.cmp"}, false, true),
                    "reason=7" + kMap + "|mouse=320,240" + kBack, two});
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
                    "reason=7" + kMap + "|mouse=320,240" + kBack,
                    three});
    rows.back().SkipDelayUs = 1500000;
    // A key after the first panel's flic has ended (its voice, due at frame
    // 10, outlasts the 5 frames left): the wait for the voice is cut.
    rows.push_back({"re-elected, skipped in the first voice", ReElectedCinematic, 0, "start mp1.cmp",
                    kOpening + Entry("panelmu2.cmp") + Panel("panel_c.flc", 1, true, Texts({"Election 1995"}, {70})) +
                        Lines{"key", "stop mp1.cmp"} + Closing({"stop panelmu2.cmp"}, false, false),
                    "reason=7" + kMap + "|mouse=530,380" + kBack, Lines{"Election 1995"}});
    // A key during "panel1.flc": the door's sound cut with the flic, the
    // panel music at the closing.
    rows.push_back({"tracer, skipped at the door", TracerIntro, 0, "start paneldr.cmp",
                    kOpening + Entry("panelmu1.cmp") + Lines{"key", "stop paneldr.cmp"} +
                        Closing({"stop panelmu1.cmp"}, false, true),
                    "reason=7" + kMap + "|mouse=320,240" + kBack, Lines{}});
    // A sound of the game's still playing (looping) when the scene begins is
    // stopped with the scene's own at the closing.
    {
        TRow row{"level two over a looping sound", LevelTwoDoneCinematic, 0, "",
                 kOpening + Entry("panelmu1.cmp") + Panel("panel_c.flc", 24, true, Texts(l2end, y3)) +
                     Panel("panel_up.flc", 25, false, Texts(three, y4)) + Entrance("panelmu1.cmp") +
                     Closing({"stop asgun1.cmp"}, false, true),
                 "reason=7" + kMap + "|mouse=320,240" + kBack,
                 three, TPauses{"0.5", 6.5}};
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
            row.Pauses = name == "mp25.cmp" ? TPauses{"0.5"} : TPauses{"0.5", 6.5};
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
        row.Pauses = TPauses{"0.5", 6.5};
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
                   "reason=7" + kMap + "|mouse=320,240" + kBack, Lines{}};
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
                 "reason=7" + kMap + "|mouse=320,240" + kBack, l2end};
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
                        "reason=7" + kMap + "|mouse=320,240" + kBack,
                        three, TPauses{"0.5", 6.5}, 0x4000});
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
                    "reason=7" + kMap + "|mouse=530,380" + kBack, Lines{}, TPauses{"1.6", 0.5}});
    // Without its gun's sound the scene plays on silent there.
    {
        TRow row = rows[8];
        row.Name = "assassination 1 without its gun";
        row.Missing = "vexsound/asgun1.cmp";
        row.Pauses = TPauses{"1.6"};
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
                    "reason=7" + kMap + "|mouse=530,380" + kBack, Lines{}, TPauses{"1.6"}});
    return rows;
}

// The assassination's scene drawn (1 or 2) with the generator left seeded.
void SeedScene(int scene)
{
    gamerun::SeedWhere("the assassination's scene " + std::to_string(scene),
                       [scene] { return RandomRange(1, 2) == scene; }, 100);
}

// Each scene played over the world view of a Gambit; rows named as the
// table's: "<name>: course" (its steps, one a line) and "<name>", what it
// leaves.
void Child(const fs::path& root)
{
    gameplay::StartAsPlayer(3);
    gameplay::RunScript(gameplay::QuickClick(320, 290) + gameplay::Wait(9000));
    GameState.ClockOn = 0; // no world event waits for a click meant for the scenes
    NameSounds();
    SetFigures();
    static uint8_t screen[MW_SCREEN_W * MW_SCREEN_H], saved[MW_SCREEN_W * MW_SCREEN_H];
    for (const TRow& row : Rows()) {
        // The world view as the player left it: its music, the sound at full
        // volume, the status help on, the pointer away from the middle.
        SetMasterVolume(row.Master);
        StartScreenMusic("rmapicon.cmp");
        gameplay::RunScript(gameplay::Move(530, 380) + gameplay::Wait(3000));
        std::memcpy(saved, screen, sizeof saved);
        std::memcpy(screen, MW_ScreenPixels, sizeof screen);
        TMwPaletteEntry palette[256];
        std::memcpy(palette, MW_Palette, sizeof palette);
        GameState.StatusHelpOn = 1;
        GAME_EndReason = 7;
        MW_BackColor(15); // a pane's colour left by the screen before
        MW_TextAlign(MW_ALIGN_LEFT, MW_ALIGN_BASELINE); // and its text's alignment
        std::memset(CIN_LastPanelLines, 0, sizeof CIN_LastPanelLines);
        if (row.Scene) SeedScene(row.Scene);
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
        scenetrace::Begin((root / "opens.log").string());
        g_snapshot = TSnapshot{row.StillAfter, row.StillUs, {}};
        Plat_AddPollHook(TakeSnapshot);
        row.Play(1);
        Plat_RemovePollHook(TakeSnapshot);
        scenetrace::End();
        std::memcpy(folder, kept, sizeof kept);
        std::string course;
        for (const std::string& l : Course()) course += l + "\n";
        const bool outro = row.Play == OutroCinematic;
        const bool same = std::memcmp(outro ? saved : screen, MW_ScreenPixels, sizeof screen) == 0;
        gamerun::Row(std::string(row.Name) + ": course").Set("steps", course);
        gamerun::Row r(row.Name);
        r.Set("reason", GAME_EndReason)
            .Set("music", MUSIC_LastType)
            .Set("music dir", MUSIC_LastDir)
            .Set("music file", MUSIC_LastFile)
            .Set("mouse", gameplay::PointerText())
            .Set("screen", same ? (outro ? "as saved" : "restored") : "changed")
            .Set("palette", std::memcmp(palette, MW_Palette, sizeof palette) == 0 ? "restored" : "changed")
            .Set("closing", Gap("fade-out", "help 1"))
            .Set("to fade", Gap(row.Scene ? "start asgun" : "start mp", "fade-out 64"))
            .Set("to gun", row.Scene ? Gap("start po_rentr", "start asgun") : "-")
            .Set("first voice", Gap("text ", "start mp", "%.2f"))
            .Set("after clip", AfterLastVoice())
            .Set("entry lag", EntryLag());
        for (int i = 0; i < 5; ++i) r.Set("line" + std::to_string(i + 1), CIN_LastPanelLines[i]);
        r.Set("fill", MW_GetPort()->FillPattern == MW_PATTERN_SOLID ? "solid" : "clear")
            .Set("back", MW_GetBackColor())
            .Set("still", FrameShown(panel, panelW, panelH));
    }
    // Whatever the scenes took from the heap was given back (the sanitizer
    // build counts blocks nothing points to; without it none can be told).
#if defined(__SANITIZE_ADDRESS__)
    gamerun::Row("heap").Set("leaked", __lsan_do_recoverable_leak_check());
#else
    gamerun::Row("heap").Set("leaked", 0);
#endif
}

class SceneTerminal : public gamerun::InstalledGameTest {};

// The row's course is the one expected, step by step; a failure names the
// first step that differs.
void ExpectCourse(const gamerun::TReport& rep, const std::string& row, const Lines& want)
{
    Lines got;
    std::istringstream in(rep(row + ": course", "steps"));
    for (std::string l; std::getline(in, l);) got.push_back(l);
    if (got == want) return;
    size_t k = 0;
    while (k < got.size() && k < want.size() && got[k] == want[k]) ++k;
    auto list = [](const Lines& lines) {
        std::string out;
        for (const std::string& l : lines) out += "\n    " + l;
        return out;
    };
    ADD_FAILURE() << "row \"" << row << ": course\": field \"steps\": step " << k << " is \""
                  << (k < got.size() ? got[k] : "(none)") << "\", expected \""
                  << (k < want.size() ? want[k] : "(none)") << "\"\n  the course:" << list(got)
                  << "\n  expected:" << list(want);
}

// A field of the row within tol of want.
void ExpectNear(const gamerun::TReport& rep, const std::string& row, const std::string& key, double want, double tol)
{
    EXPECT_NEAR(rep.Number(row, key), want, tol) << "row \"" << row << "\": field \"" << key << "\" is \""
                                                 << rep(row, key) << "\"";
}

} // namespace

// Each scene's course and what it gives back, row by row.
TEST_F(SceneTerminal, EachSceneRunsItsStepsAndGivesTheGameBack)
{
    const gamerun::TReport rep = game_.Run([this] { Child(game_.Root); });
    for (const TRow& row : Rows()) {
        const bool outro = row.Play == OutroCinematic, skipped = *row.SkipAfter != 0;
        ExpectCourse(rep, row.Name, row.Course);
        EXPECT_ROW(rep, row.Name, row.After);
        if (!outro) {
            EXPECT_ROW(rep, row.Name, {{"closing", row.Pauses.Closing}});
            if (!std::isnan(row.Pauses.ToFade)) ExpectNear(rep, row.Name, "to fade", row.Pauses.ToFade, 0.25);
            if (!std::isnan(row.Pauses.ToGun)) ExpectNear(rep, row.Name, "to gun", row.Pauses.ToGun, 0.25);
        }
        // A scene's first panel: its voice at frame 10; the lines drawn at
        // frame 0, frame 1 follows at once and frame 10 nine steps of 80
        // ticks later (0.75 s).
        if (!skipped && !row.Scene && !outro) ExpectNear(rep, row.Name, "first voice", 0.75, 0.04);
        // The entry's sound at frame 0 of "po_rentr.flc": it starts as
        // "sysexit1.cmp" ends and the flic begins (frame 1 would be 60 ticks,
        // 63 ms, later).
        if (!skipped && !*row.Missing && !outro) ExpectNear(rep, row.Name, "entry lag", 0.0, 0.03);
        if (!std::isnan(row.AfterClip)) ExpectNear(rep, row.Name, "after clip", row.AfterClip, 0.25);
        gamerun::TFields lines;
        for (size_t i = 0; i < 5; ++i)
            lines.emplace_back("line" + std::to_string(i + 1), i < row.Panel.size() ? row.Panel[i] : "");
        EXPECT_ROW(rep, row.Name, lines);
        // The opening erases the screen in black (colour 0, over the pane's
        // 15 the screen before left); the panels' lines are drawn with fill
        // pattern 16 and the pattern set back to 0 (solid) for the game's own
        // texts. The outro only fades.
        EXPECT_ROW(rep, row.Name, outro ? "fill=solid|back=15" : "fill=solid|back=0");
        if (*row.StillAfter) {
            EXPECT_ROW(rep, row.Name, {{"still", row.StillFrame}});
        }
    }
    EXPECT_ROW(rep, "heap", "leaked=0");
}

namespace {

// ---- a scene the game cannot play -------------------------------------------

// The end of the program a scene asks for: its status and marker, and the
// child ended there.
void RecordEnd(int status, const char* marker)
{
    gamerun::Row("end").Set("status", status).Set("marker", marker ? marker : "");
    std::fflush(nullptr);
    std::_Exit(0);
}

struct TBroken {
    const char* Name;
    uint32_t FreeBytes;   // the largest free block
    void (*Play)(uint8_t);
    int Scene;            // the assassination's scene
    // The one row the child writes: "end" with the program's end, or
    // "played" with the end reason the scene left.
    const char* Row;
    std::string Expect;
    // An animation of the flics folder ("vexflics/...") or the outro folder
    // ("outro/...") cut to fewer frames in its header.
    const char* Short = "";
    int Frames = 0;
};

const std::string kOops = "status=" + std::to_string(OOPS_EXIT_STATUS) + "|marker=";

// The Gambit's world view, the animation cut when the row asks, the free
// memory as the row gives it, and the scene played.
void BrokenChild(const TBroken& broken)
{
    gameplay::StartAsPlayer(3);
    gameplay::RunScript(gameplay::QuickClick(320, 290) + gameplay::Wait(9000));
    GameState.ClockOn = 0;
    if (*broken.Short) {
        // The folder copied into the game's own directory, the animation's
        // frame count (a 16-bit word at byte 6) cut, and the folder named in
        // the configuration.
        const std::string shortName = broken.Short;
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
        const char frames[2] = {char(broken.Frames & 0xFF), char(broken.Frames >> 8)};
        f.write(frames, 2);
        f.close();
        char dos[80];
        ASSERT_EQ(Dos_HostToDosPath(copy.c_str(), dos, sizeof dos - 1), 0);
        std::strcat(dos, "\\");
        std::memcpy(dir, dos, sizeof dos);
    }
    SetEndHook(RecordEnd);
    Dpmi_SimulateLargestFreeBlock(broken.FreeBytes);
    if (broken.Scene) SeedScene(broken.Scene);
    GAME_EndReason = 7;
    broken.Play(1);
    SetEndHook(nullptr);
    Dpmi_SimulateLargestFreeBlock(0);
    gamerun::Row("played").Set("reason", GAME_EndReason);
}

// Each row in a child of its own, one after another in the test's folder.
void ExpectEnds(gamerun::TGame& game, const std::vector<TBroken>& rows)
{
    for (const TBroken& b : rows) {
        SCOPED_TRACE(b.Name);
        const gamerun::TReport rep = game.Run([&b] { BrokenChild(b); });
        EXPECT_EQ(rep.Rows.size(), 1u) << "rows: " << rep.Names();
        EXPECT_ROW(rep, b.Row, b.Expect) << "the child wrote " << (rep.Rows.empty() ? "nothing" : rep.Rows[0].Text());
    }
}

} // namespace

// Too little memory for the assassination's scene ends the program with
// its marker: it needs 512000 bytes free; one byte less ends the program,
// exactly that much plays the scene to its closing.
TEST_F(SceneTerminal, TheAssassinationNeedsItsMemory)
{
    ExpectEnds(game_, {
        {"one byte short of the assassination's memory", 511999, AssassinatePlayer, 1, "end",
         kOops + "CINEMA:ASSASSPLAYER(0)"},
        {"the assassination's memory", 512000, AssassinatePlayer, 1, "played", "reason=7"},
    });
}

// A sound due at a frame the animation does not have cannot be added (an
// animation of n frames takes events at 0 to n): the first panel's voice at
// frame 10 of "panel_c.flc", the entrance's "vordata1.cmp" at 15 of
// "vv_enter.flc", the gun of scene 1 at 23 of "ass1.flc". One frame short,
// the program ends with the scene's marker; with the frame there, the scene
// plays on.
TEST_F(SceneTerminal, ASoundDueAtAFrameTheFilmLacksEndsTheProgram)
{
    ExpectEnds(game_, {
        {"a first panel without its voice's frame", 0, LevelTwoDoneCinematic, 0, "end",
         kOops + "CINEMA:SABOTAGE(0)", "outro/panel_c.flc", 9},
        {"an entrance without its sound's frame", 0, LevelTwoDoneCinematic, 0, "end",
         kOops + "CINEMA:TRACERINTRO(1)", "vexflics/vv_enter.flc", 14},
        {"an entrance with its sound's frame", 0, LevelTwoDoneCinematic, 0, "played", "reason=7",
         "vexflics/vv_enter.flc", 15},
        {"a scene without its gun's frame", 0, AssassinatePlayer, 1, "end",
         kOops + "CINEMA:ASSASSINATEPLAYER(0)", "vexflics/ass1.flc", 22},
    });
}
