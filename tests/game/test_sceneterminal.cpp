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
    rows[4].Pauses = "0.5 4.4";
    rows[5].Pauses = "0.5 6.5";
    rows[6].Pauses = "0.5 4.4";
    // The outro given back to the game: a fade of 64 steps with the sound,
    // the outro's music (the map's still played: no gap), the screen the scene
    // before saved put back.
    rows.push_back({"outro", OutroCinematic, 0, "", {"fade-out 64 sound", "open outro/outro.cmp", "fade-in"},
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
        SetMasterVolume(0x7FFF);
        StartScreenMusic("rmapicon.cmp");
        scriptrun::RunScript("move 530 380\nwait 3000\n");
        std::memcpy(saved, screen, sizeof saved);
        std::memcpy(screen, MW_ScreenPixels, sizeof screen);
        TMwPaletteEntry palette[256];
        std::memcpy(palette, MW_Palette, sizeof palette);
        GameState.StatusHelpOn = 1;
        GAME_EndReason = 7;
        std::memset(CIN_LastPanelLines, 0, sizeof CIN_LastPanelLines);
        if (row.Scene)
            for (uint32_t seed = 1;; ++seed) {
                Crt_Srand(seed);
                if (RandomRange(1, 2) == row.Scene) {
                    Crt_Srand(seed);
                    break;
                }
            }
        scenetrace::R().HelpFlag = &GameState.StatusHelpOn;
        scenetrace::R().SkipAfter = row.SkipAfter;
        scenetrace::R().SkipDelayUs = 500000;
        scenetrace::Begin((fs::path(result).parent_path() / "opens.log").string());
        row.Play(1);
        scenetrace::End();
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
        r << "voice|" << Gap("text ", "start mp", "%.2f") << "\n";
        r << "panel|";
        for (int i = 0; i < 5; ++i) r << CIN_LastPanelLines[i] << (i < 4 ? "|" : "");
        r << "\n";
        r.flush();
    }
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
        EXPECT_EQ(lines[i + 3], "panel|" + row.Panel);
        i += 4;
    }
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
};

const std::vector<TBroken>& Broken()
{
    static const std::vector<TBroken> rows = {
        // The assassination needs 512000 bytes free: one byte less ends the
        // program, exactly that much plays the scene to its closing.
        {"one byte short of the assassination's memory", 511999, AssassinatePlayer, 1,
         "end " + std::to_string(OOPS_EXIT_STATUS) + " CINEMA:ASSASSPLAYER(0)"},
        {"the assassination's memory", 512000, AssassinatePlayer, 1, "played reason 7"},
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
