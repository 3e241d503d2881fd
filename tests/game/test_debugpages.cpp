// The developer's debug menu in the installed game, started with the
// developer switch and opened with F12 as the developer opens it: every page
// read off the screen (its title, its lines, their places and colours, each
// character matched against the game's own font), for records whose values
// the test chooses: the world event queue, the history file, the troops, the
// advisors and their lists, the action suggestions, the traitor's cases, the
// voice queue, the switches and the cinematic launcher's pages.
#include <algorithm>
#include <array>
#include <cctype>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "advisors/ADVISOR2.h"
#include "advisors/gestures.h"
#include "engine/READFLC.h"
#include "engine/VEXILGUI.h"
#include "engine/lowlevel.h"
#include "engine/sosui.h"
#include "engine/stream.h"
#include "game/debugmenu.h"
#include "game/hotkeys.h"
#include "game/player_run.h"
#include "platform/dos.h"
#include "platform/framebuf.h"
#include "platform/headless.h"
#include "platform/mw.h"
#include "sectors/hubcalls.h"
#include "sectors/sectorbar.h"
#include "shell/cabinet.h"
#include "shell/gamestate.h"
#include "shell/voicequeue.h"
#include "shell/vrellstate.h"
#include "sim/CRISIS.h"
#include "sim/GENACTON.h"
#include "sim/QSTUFF.h"
#include "sim/simworld.h"
#include "traitor/INTRUDE.h"

namespace fs = std::filesystem;
using namespace playerrun;

namespace {

// ---- the top window read off the screen ----------------------------------------------

// The current font's glyphs by their pixels (8 x 10 cells, leftmost pixel in
// the top bit): what a cell of ink reads as.
using TCell = std::array<uint8_t, 10>;
std::map<TCell, char> g_glyphs[11]; // by the rows compared: the whole cell, or its top rows

void LearnFont()
{
    const auto* f = static_cast<const uint8_t*>(MW_GetFont());
    if (!f) return;
    const int first = f[4], last = f[5], height = f[6];
    const uint8_t* glyph = f + MW_FONT_HEADER_BYTES + (last - first + 1);
    for (int c = first; c <= last; ++c, glyph += height)
        for (int rows = 8; rows <= 10; ++rows) {
            TCell cell{};
            for (int r = 0; r < height && r < rows; ++r) cell[size_t(r)] = glyph[r];
            g_glyphs[rows].emplace(cell, char(c)); // the lowest code of a shape
        }
}

// What a cell of ink no glyph has reads as.
constexpr char kUnread = '~';

// One 8 x 10 cell at (x, y) of the screen: its character (kUnread for ink no
// glyph has) and the colour of its ink (-1 none, -2 mixed).
char ReadCell(int x, int y, uint8_t ground, int* colour, int rows = 10)
{
    TCell cell{};
    for (int r = 0; r < rows; ++r)
        for (int c = 0; c < 8; ++c) {
            const int p = MW_GetPixel(x + c, y + r);
            if (p == ground || p < 0) continue;
            cell[size_t(r)] |= uint8_t(0x80 >> c);
            *colour = *colour == -1 || *colour == p ? p : -2;
        }
    const auto it = g_glyphs[rows].find(cell);
    return it == g_glyphs[rows].end() ? kUnread : it->second;
}

struct TRow {
    std::string Text;
    int Colour = -1;
    int Centre = -1; // for a text not on the lines' grid: its middle
};

// A text row of window w at y of its inside: read cell by cell from x 14
// (the lines' left edge); when that does not read, as a text placed
// anywhere (a centred one), by the cells that hold its ink. Rows: of each
// cell, those compared (the top ones, where a control's frame lies under
// the text's last row).
TRow ReadRow(const TWindow* w, int y, bool grid, int rows = 10)
{
    const int x0 = w->Head.X + 4, x1 = w->Head.X + w->Head.W - 4, sy = w->Head.Y + 1 + y;
    TRow row;
    if (grid) {
        for (int x = w->Head.X + 1 + 14; x + 8 <= x1; x += 8)
            row.Text += ReadCell(x, sy, uint8_t(w->BackColour), &row.Colour, rows);
        while (!row.Text.empty() && row.Text.back() == ' ') row.Text.pop_back();
        bool inkLeft = false;
        for (int r = 0; r < rows; ++r)
            for (int x = x0; x < w->Head.X + 1 + 14; ++x) inkLeft |= MW_GetPixel(x, sy + r) != w->BackColour;
        if (!inkLeft && row.Text.find(kUnread) == std::string::npos) return row;
    }
    int left = -1, right = -1;
    for (int x = x0; x < x1; ++x)
        for (int r = 0; r < rows; ++r)
            if (MW_GetPixel(x, sy + r) != w->BackColour) {
                if (left < 0) left = x;
                right = x;
            }
    row = TRow{};
    if (left < 0) return row;
    for (int s = left; s > left - 8; --s) {
        TRow r;
        for (int x = s; x <= right; x += 8) r.Text += ReadCell(x, sy, uint8_t(w->BackColour), &r.Colour, rows);
        r.Centre = s + 4 * int(r.Text.size()) - (w->Head.X + 1);
        if (r.Text.find(kUnread) == std::string::npos) return r;
        if (s == left) row = r;
    }
    return row;
}

// The developer window's page: the title row at y 10 and the rows from y 30
// ten pixels apart.
struct TPageRead {
    TRow Title;
    std::vector<TRow> Rows;
};

TWindow* TopWindow()
{
    TWindow* open[32];
    const int n = GetOpenWindows(open, 32);
    return n > 0 ? open[n - 1] : nullptr;
}

TPageRead ReadPage(const TWindow* w)
{
    TPageRead p;
    HideCursor(); // the pointer is drawn into the screen
    p.Title = ReadRow(w, 10, false);
    for (int y = 30; y + 10 <= w->Head.H - 4; y += 10) p.Rows.push_back(ReadRow(w, y, true));
    ShowCursor();
    while (!p.Rows.empty() && p.Rows.back().Text.empty()) p.Rows.pop_back();
    return p;
}

void WritePage(std::ostream& out, const std::string& label, const TPageRead& p)
{
    out << "page|" << label << "\n";
    out << "title|" << p.Title.Colour << "|" << p.Title.Centre << "|" << p.Title.Text << "\n";
    for (size_t i = 0; i < p.Rows.size(); ++i)
        out << "row|" << p.Rows[i].Colour << "|" << p.Rows[i].Centre << "|" << p.Rows[i].Text << "\n";
    out << "end\n";
}

// ---- the keys, each given once the page before it stands ----------------------------

// A step: the page standing is read (when labelled) and noted, then the
// key is given. Menu steps wait for the menu to wait for a key under a
// page of the developer window that has stood still for a third of a
// second; Closed steps for the window to be gone for a second.
struct TStep {
    std::string Key;                                 // a key by name, "click" (a press outside the window), "" for none
    std::string Read;                                // the label the page is written under
    std::function<void(std::ostream&)> Do = nullptr; // noted or changed before the key
    bool Closed = false;
};

struct TRunner {
    std::vector<TStep> Steps;
    size_t Next = 0;
    std::ostream* Out = nullptr;
    uint64_t LastCheck = 0, StableSince = 0, KeyAt = 0;
    uint64_t Hash = 0;
} g_runner;

uint64_t WindowHash(const TWindow* w)
{
    uint64_t h = 1469598103934665603ull;
    for (int y = w->Head.Y; y < w->Head.Y + w->Head.H; ++y)
        for (int x = w->Head.X; x < w->Head.X + w->Head.W; ++x) h = (h ^ uint8_t(MW_GetPixel(x, y))) * 1099511628211ull;
    TMwPaletteEntry pal[256];
    MW_ReadPalette(0, 256, pal);
    const auto* b = reinterpret_cast<const uint8_t*>(pal);
    for (size_t i = 0; i < sizeof pal; ++i) h = (h ^ b[i]) * 1099511628211ull;
    return h;
}

bool Ready(const TStep& s, uint64_t now)
{
    TRunner& r = g_runner;
    TWindow* w = TopWindow();
    if (s.Closed) return !w && now - r.KeyAt >= 1000000;
    // The menu's pages wait for a key or a press, with the event mask of
    // that wait.
    if (!w || MW_GetEventMask() != (MW_EVENT_KEY_DOWN | MW_EVENT_BUTTON_DOWN)) {
        r.StableSince = 0;
        return false;
    }
    if (now - r.LastCheck < 50000) return false;
    r.LastCheck = now;
    HideCursor();
    const TRow title = ReadRow(w, 10, false);
    const uint64_t h = WindowHash(w);
    ShowCursor();
    if (title.Text.empty() || title.Text.find(kUnread) != std::string::npos || title.Colour != 20) {
        r.StableSince = 0;
        return false;
    }
    if (h != r.Hash || r.StableSince == 0) {
        r.Hash = h;
        r.StableSince = now;
        return false;
    }
    return now - r.StableSince >= 300000;
}

void StepHook()
{
    TRunner& r = g_runner;
    if (r.Next >= r.Steps.size()) return;
    const uint64_t now = Plat_NowMicros();
    const TStep& s = r.Steps[r.Next];
    if (!Ready(s, now)) return;
    if (!s.Read.empty()) {
        if (TWindow* w = TopWindow())
            WritePage(*r.Out, s.Read, ReadPage(w));
        else
            *r.Out << "page|" << s.Read << "\nnone\nend\n";
    }
    if (s.Do) s.Do(*r.Out);
    r.Out->flush();
    if (s.Key == "click")
        Headless_Click(630, 470);
    else if (!s.Key.empty())
        Headless_KeyByName(s.Key.c_str());
    r.KeyAt = now;
    r.StableSince = 0;
    r.Hash = 0;
    ++r.Next;
}

// Runs the steps on the game's own loop; the game goes on a second after
// the last key.
void Run(std::ostream& out, std::vector<TStep> steps, uint64_t limitMs = 600000)
{
    g_runner = TRunner{};
    g_runner.Steps = std::move(steps);
    g_runner.Out = &out;
    g_runner.KeyAt = Plat_NowMicros();
    Plat_AddPollHook(StepHook);
    const bool done = RunUntil([] { return g_runner.Next >= g_runner.Steps.size(); }, limitMs);
    if (!done) out << "stuck|" << g_runner.Next << "\n";
    RunFor(1000);
    Plat_RemovePollHook(StepHook);
    out.flush();
}

// The child's start: a new world of the mode, the game started with the
// developer switch; the world's clock stands and the pointer rests outside
// the developer window.
void StartAsDeveloper(int mode)
{
    StartAsPlayer(mode, {"/s", "/sunflowers"});
    GameState.ClockOn = 0;
    Headless_MoveMouse(634, 474);
    RunFor(500);
    LearnFont();
}

// ---- the pages as the parent reads them back ----------------------------------------

struct TShown {
    std::string Title;
    int TitleColour = -1, TitleCentre = -1;
    std::vector<std::string> Lines; // a text off the lines' grid as "@centre text"
    std::vector<int> Colours;
    bool None = false; // no window stood
};

struct TChildRun {
    std::map<std::string, TShown> Pages;
    std::map<std::string, std::string> Notes; // "note|name|value"
    std::vector<std::string> Other;
};

TChildRun Parse(const std::vector<std::string>& lines)
{
    TChildRun run;
    TShown* page = nullptr;
    for (const std::string& l : lines) {
        std::vector<std::string> f;
        std::stringstream in(l);
        for (std::string part; std::getline(in, part, '|');) f.push_back(part);
        if (l.rfind("page|", 0) == 0) {
            page = &run.Pages[l.substr(5)];
            *page = TShown{};
        } else if (page && l == "none") {
            page->None = true;
        } else if (page && f.size() >= 3 && (f[0] == "title" || f[0] == "row")) {
            const size_t cut = f[0].size() + f[1].size() + f[2].size() + 3;
            const std::string text = cut <= l.size() ? l.substr(cut) : "";
            const int colour = std::stoi(f[1]), centre = std::stoi(f[2]);
            if (f[0] == "title") {
                page->Title = text, page->TitleColour = colour, page->TitleCentre = centre;
            } else {
                page->Lines.push_back(centre >= 0 ? "@" + std::to_string(centre) + " " + text : text);
                page->Colours.push_back(colour);
            }
        } else if (l == "end") {
            page = nullptr;
        } else if (l.rfind("note|", 0) == 0) {
            const size_t bar = l.find('|', 5);
            run.Notes[l.substr(5, bar - 5)] = bar == std::string::npos ? "" : l.substr(bar + 1);
        } else {
            run.Other.push_back(l);
        }
    }
    return run;
}

class DebugPages : public PlayerTest {
protected:
    TChildRun RunChild(void (*child)(const fs::path&), int* status = nullptr)
    {
        int st = -1;
        const std::vector<std::string> lines = LinesOfChild(*this, root_ / "pages.txt", child, &st);
        if (status)
            *status = st;
        else
            EXPECT_EQ(st, 0) << "the child ended early";
        TChildRun run = Parse(lines);
        for (const std::string& o : run.Other) ADD_FAILURE() << "the child: " << o;
        return run;
    }

    // A page as the menu lays it out: the title centred at the top (x 300 of
    // the 600-wide window) in colour 20, the lines in colour 255.
    static void ExpectPage(const TChildRun& run, const std::string& label, const std::string& title,
                           const std::vector<std::string>& lines)
    {
        SCOPED_TRACE(label);
        const auto it = run.Pages.find(label);
        ASSERT_NE(it, run.Pages.end()) << "the page was not read";
        const TShown& p = it->second;
        ASSERT_FALSE(p.None) << "no window stood";
        EXPECT_EQ(p.Title, title);
        EXPECT_EQ(p.TitleColour, 20);
        EXPECT_EQ(p.TitleCentre, 300);
        EXPECT_EQ(p.Lines, lines);
        for (size_t i = 0; i < p.Colours.size() && i < p.Lines.size(); ++i)
            EXPECT_EQ(p.Colours[i], p.Lines[i].empty() ? -1 : 255) << "line " << i;
    }
};

// ---- the menu -------------------------------------------------------------------------

const std::vector<std::string> kMenuChoices = {"A) View World Events Queue",
                                               "B) View Advisor Profile",
                                               "C) View History File",
                                               "D) View VexilVrell Events",
                                               "E) View Action Suggestions",
                                               "F) View Cinematics",
                                               "G) Set Switches",
                                               "H) Free Sounds",
                                               "I) Voice Queue",
                                               "J) Memory Diagnostic",
                                               "K) View Troops"};

// ---- the records the pages show ---------------------------------------------------------

constexpr uint32_t T0 = uint32_t(GAME_EPOCH); // the game's first moment, 1 January 1993 14:00 UTC

// Writes bytes little-endian at an offset of a record.
struct TBytes {
    std::vector<uint8_t> B;
    explicit TBytes(size_t n) : B(n) {}
    template <class V> TBytes& At(size_t at, V v)
    {
        uint8_t raw[sizeof v];
        std::memcpy(raw, &v, sizeof v);
        for (size_t i = 0; i < sizeof v; ++i) B[at + i] = raw[i];
        return *this;
    }
};

void WriteFile(const char* name, const std::vector<uint8_t>& bytes)
{
    FILE* f = Dos_fopen(name, "wb");
    if (!f) std::_Exit(3);
    if (!bytes.empty()) std::fwrite(bytes.data(), 1, bytes.size(), f);
    std::fclose(f);
}

std::vector<uint8_t> ReadFile(const char* name)
{
    std::vector<uint8_t> out;
    if (FILE* f = Dos_fopen(name, "rb")) {
        for (int c; (c = std::fgetc(f)) != EOF;) out.push_back(uint8_t(c));
        std::fclose(f);
    }
    return out;
}

// The queue's entries and the lines each page shows after "n of 17" and
// "Event ID: n" (an entry is known by its place). Dates in the developer's
// style, "January 2, 1993... 0:00" with the hour unpadded; the entry's code
// named as its type names it, a plain number where the type or the code has
// no name; the countries 0 Afghanistan, 162 United States, 173 Zimbabwe,
// "None" outside 0..173.
struct TQueueRow {
    uint32_t Time;
    int16_t Type, Code, Acting, Victim, Status;
    float Ambition, Ethic;
    int16_t Hold;
    uint8_t WhoKnew[3];
    int32_t Parent;
    double Probability;
    int16_t Case;
    uint16_t Crisis;
    std::vector<std::string> Lines;
};

const std::vector<std::string> kPlainTail = {"Old Ambition: 2.00",
                                             "Old Ethic: 3.00",
                                             "Hold Amount: 0",
                                             "Who Knew: 255 255 255",
                                             "Parent: -1",
                                             "Probability: 1.00",
                                             "VV Event: Not a VexilVrell Event",
                                             "CrisisResponses: 0"};

std::vector<std::string> Join(std::vector<std::string> a, const std::vector<std::string>& b)
{
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

const std::vector<TQueueRow>& QueueRows()
{
    const uint8_t none[3] = {255, 255, 255};
    auto plain = [&](uint32_t time, int16_t type, int16_t code, int16_t acting, int16_t victim, int16_t status,
                     std::vector<std::string> head) {
        TQueueRow r{time,   type, code, acting, victim,
                    status, 2.0f, 3.0f, 0,      {},
                    -1,     1.0,  -1,   0,      Join(std::move(head), kPlainTail)};
        std::memcpy(r.WhoKnew, none, 3);
        return r;
    };
    static const std::vector<TQueueRow> rows = [&] {
        std::vector<TQueueRow> v;
        v.push_back({T0 + 36000,
                     ET_NATURAL_DISASTER,
                     0,
                     0,
                     173,
                     RS_PENDING,
                     1.25f,
                     5.5f,
                     0,
                     {0, 1, 2},
                     -1,
                     1.0,
                     0,
                     0,
                     {"Time: January 2, 1993... 0:00", "Event Type: 0", "Event Code: Drought", "Acting: Afghanistan",
                      "Victim: Zimbabwe", "Status: Pending", "Old Ambition: 1.25", "Old Ethic: 5.50", "Hold Amount: 0",
                      "Who Knew: 0 1 2", "Parent: -1", "Probability: 1.00", "VV Event: 0", "CrisisResponses: 0"}});
        v.push_back({T0 + 86400 * 2,
                     ET_NATURAL_DISASTER,
                     4,
                     174,
                     -1,
                     RS_OCCURRED,
                     6.0f,
                     1.0f,
                     250,
                     {255, 255, 255},
                     12,
                     0.35,
                     -1,
                     5,
                     {"Time: January 3, 1993... 14:00", "Event Type: 0", "Event Code: Chemical Plant Explosion",
                      "Acting: None", "Victim: None", "Status: Occurred", "Old Ambition: 6.00", "Old Ethic: 1.00",
                      "Hold Amount: 250", "Who Knew: 255 255 255", "Parent: 12", "Probability: 0.35",
                      "VV Event: Not a VexilVrell Event", "CrisisResponses: 5"}});
        v.push_back({T0 + 86400 * 3,
                     ET_NATURAL_DISASTER,
                     5,
                     162,
                     174,
                     RS_ABORTED,
                     2.0f,
                     3.0f,
                     -3,
                     {4, 255, 5},
                     0,
                     0.5,
                     1,
                     1024,
                     {"Time: January 4, 1993... 14:00", "Event Type: 0", "Event Code: 5", "Acting: United States",
                      "Victim: None", "Status: Aborted", "Old Ambition: 2.00", "Old Ethic: 3.00", "Hold Amount: -3",
                      "Who Knew: 4 255 5", "Parent: 0", "Probability: 0.50", "VV Event: 1", "CrisisResponses: 1024"}});
        // A decoy is shown as pending, as the event lists show it.
        v.push_back(plain(T0 + 86400 * 4, ET_NATURAL_DISASTER, -1, -1, 0, RS_DECOY,
                          {"Time: January 5, 1993... 14:00", "Event Type: 0", "Event Code: -1", "Acting: None",
                           "Victim: Afghanistan", "Status: Pending"}));
        // A state that has no name (a saved world edited past the range
        // loads as it is).
        v.push_back(plain(T0 + 86400 * 5, ET_PLAYER_ACTION, 0, 162, 173, 4,
                          {"Time: January 6, 1993... 14:00", "Event Type: 2", "Event Code: Encourage Social Reform",
                           "Acting: United States", "Victim: Zimbabwe", "Status: ?"}));
        v.push_back(plain(T0 + 86400 * 6, ET_PLAYER_ACTION, 25, 162, 0, RS_PENDING,
                          {"Time: January 7, 1993... 14:00", "Event Type: 2", "Event Code: Deploy Troops",
                           "Acting: United States", "Victim: Afghanistan", "Status: Pending"}));
        v.push_back(plain(T0 + 86400 * 7, ET_PLAYER_ACTION, 26, 162, 0, RS_PENDING,
                          {"Time: January 8, 1993... 14:00", "Event Type: 2", "Event Code: 26", "Acting: United States",
                           "Victim: Afghanistan", "Status: Pending"}));
        v.push_back(plain(T0 + 86400 * 8, ET_COUNTRY_ACTION, -1, 173, 0, RS_PENDING,
                          {"Time: January 9, 1993... 14:00", "Event Type: 1", "Event Code: -1", "Acting: Zimbabwe",
                           "Victim: Afghanistan", "Status: Pending"}));
        v.push_back(plain(T0 + 86400 * 9, ET_VV_ACTION, 0, 173, 162, RS_PENDING,
                          {"Time: January 10, 1993... 14:00", "Event Type: 8", "Event Code: Nuclear Aid of $500M",
                           "Acting: Zimbabwe", "Victim: United States", "Status: Pending"}));
        v.push_back(plain(T0 + 86400 * 10, ET_VV_ACTION, 4, 173, 162, RS_PENDING,
                          {"Time: January 11, 1993... 14:00", "Event Type: 8", "Event Code: Assassinate President",
                           "Acting: Zimbabwe", "Victim: United States", "Status: Pending"}));
        v.push_back(plain(T0 + 86400 * 11, ET_VV_ACTION, 5, 173, 162, RS_PENDING,
                          {"Time: January 12, 1993... 14:00", "Event Type: 8", "Event Code: 5", "Acting: Zimbabwe",
                           "Victim: United States", "Status: Pending"}));
        // The clue kinds as the traitor's clue handler takes the codes.
        v.push_back(
            plain(T0 + 86400 * 12, ET_CLUE_DROP, 0, -1, 173, RS_PENDING,
                  {"Time: January 13, 1993... 14:00", "Event Type: 9", "Event Code: Investigating Clue: ADVISOR",
                   "Acting: None", "Victim: Zimbabwe", "Status: Pending"}));
        v.push_back(
            plain(T0 + 86400 * 13, ET_CLUE_DROP, 2, -1, 173, RS_PENDING,
                  {"Time: January 14, 1993... 14:00", "Event Type: 9", "Event Code: Investigating Clue: REVEAL NAME",
                   "Acting: None", "Victim: Zimbabwe", "Status: Pending"}));
        v.push_back(plain(T0 + 86400 * 14, ET_CLUE_DROP, 3, -1, 173, RS_PENDING,
                          {"Time: January 15, 1993... 14:00", "Event Type: 9", "Event Code: 3", "Acting: None",
                           "Victim: Zimbabwe", "Status: Pending"}));
        v.push_back(plain(T0 + 86400 * 15, ET_LEADERSHIP_HIT, -7, 162, 162, RS_PENDING,
                          {"Time: January 16, 1993... 14:00", "Event Type: 13", "Event Code: Leadership Hit -7%",
                           "Acting: United States", "Victim: United States", "Status: Pending"}));
        v.push_back(plain(T0 + 86400 * 16, ET_ADVISOR_INTERRUPT, 1, 0, -1, RS_PENDING,
                          {"Time: January 17, 1993... 14:00", "Event Type: 12", "Event Code: Unknown Advisor Event",
                           "Acting: Afghanistan", "Victim: None", "Status: Pending"}));
        // Unrest stages have no names here; 272 days on, five hours earlier:
        // 30 September, 9:00.
        v.push_back(plain(T0 + 86400 * 272 - 5 * 3600, ET_SOCIAL_ACTION, 4, 173, 173, RS_PENDING,
                          {"Time: September 30, 1993... 9:00", "Event Type: 3", "Event Code: 4", "Acting: Zimbabwe",
                           "Victim: Zimbabwe", "Status: Pending"}));
        return v;
    }();
    return rows;
}

// The history file: three 61-byte records as the history writes them
// (time in game seconds at 0, code 4, caused by 6, happened to 8, result
// 10, type 12, damage 14, casualties 18, growth damage 22 (float), text
// indices 26 (five int16), how bad 36 (float), id 40, who knew 44, parent
// 47, probability 51 (double), case 59), and one stray byte after them,
// no record.
std::vector<uint8_t> HistoryFile()
{
    struct R {
        int32_t Time;
        int16_t Code, CausedBy, HappenedTo, Result, Type;
        int32_t Damage, Casualties;
        float Growth;
        int16_t Text[5];
        float HowBad;
        int32_t Id;
        uint8_t WhoKnew[3];
        int32_t Parent;
        double Probability;
        int16_t Case;
    } const recs[3] = {
        {0, 3, 162, 0, 999, 1, 123456, 5, 0.25f, {1, 2, 3, 4, 5}, 2.5f, 0, {0, 3, 255}, -1, 0.75, -1},
        {2703600, -2, 5, 173, 0, 9, -1, 1000000, -1.5f, {10, -1, 0, 32767, -32768}, 0.0f, 1, {5, 4, 3}, 0, 1.0, 7},
        {378637200, 0, -1, -1, 1, 12, 0, 0, 0.0f, {0, 0, 0, 0, 0}, 0.5f, 2, {255, 255, 255}, 1, 0.5, 3},
    };
    std::vector<uint8_t> file;
    for (const R& r : recs) {
        TBytes b(61);
        b.At(0, r.Time).At(4, r.Code).At(6, r.CausedBy).At(8, r.HappenedTo).At(10, r.Result).At(12, r.Type);
        b.At(14, r.Damage).At(18, r.Casualties).At(22, r.Growth);
        for (int i = 0; i < 5; ++i) b.At(26 + 2 * size_t(i), r.Text[i]);
        b.At(36, r.HowBad).At(40, r.Id);
        for (int i = 0; i < 3; ++i) b.At(44 + size_t(i), r.WhoKnew[i]);
        b.At(47, r.Parent).At(51, r.Probability).At(59, r.Case);
        file.insert(file.end(), b.B.begin(), b.B.end());
    }
    file.push_back(0x5A);
    return file;
}

// Their pages: the time is the game's first moment plus the record's; 2703600
// s is 31 days and 7 hours on, 378637200 s reaches 31 December 2004, 23:00.
const std::vector<std::vector<std::string>> kHistoryPages = {
    {"1 of 3", "Event ID: 0", "Time: January 1, 1993... 14:00", "Event Type: 1", "Event Code: 3", "Who Knew: 0 3 255",
     "Parent: -1", "Probability: 0.75", "VV Event: -1", "Caused By: 162", "Happened To: 0", "Result Code: 999",
     "Damage: 123456", "Casualties: 5", "Growth Damage: 0.25", "Text Indices: 1/2/3/4/5", "HowBad: 2.50"},
    {"2 of 3", "Event ID: 1", "Time: February 1, 1993... 21:00", "Event Type: 9", "Event Code: -2", "Who Knew: 5 4 3",
     "Parent: 0", "Probability: 1.00", "VV Event: 7", "Caused By: 5", "Happened To: 173", "Result Code: 0",
     "Damage: -1", "Casualties: 1000000", "Growth Damage: -1.50", "Text Indices: 10/-1/0/32767/-32768", "HowBad: 0.00"},
    {"3 of 3", "Event ID: 2", "Time: December 31, 2004... 23:00", "Event Type: 12", "Event Code: 0",
     "Who Knew: 255 255 255", "Parent: 1", "Probability: 0.50", "VV Event: 3", "Caused By: -1", "Happened To: -1",
     "Result Code: 1", "Damage: 0", "Casualties: 0", "Growth Damage: 0.00", "Text Indices: 0/0/0/0/0", "HowBad: 0.50"},
};

// The troop file: two 25-byte records (status 0, owner 1, location 3,
// strength 5, build-to 9, dead 13, start date 17, last calculation 21) and
// three stray bytes.
std::vector<uint8_t> TroopFile()
{
    std::vector<uint8_t> file;
    TBytes a(25), b(25);
    a.At(0, uint8_t(0)).At(1, int16_t(162)).At(3, int16_t(162)).At(5, uint32_t(4000000000u));
    a.At(9, uint32_t(5000)).At(13, uint32_t(12)).At(17, int32_t(T0)).At(21, int32_t(T0 + 3600));
    b.At(0, uint8_t(255)).At(1, int16_t(0)).At(3, int16_t(173)).At(5, uint32_t(0));
    b.At(9, uint32_t(1)).At(13, uint32_t(0)).At(17, int32_t(-1)).At(21, int32_t(0));
    file.insert(file.end(), a.B.begin(), a.B.end());
    file.insert(file.end(), b.B.begin(), b.B.end());
    file.insert(file.end(), {7, 7, 7});
    return file;
}

const std::vector<std::vector<std::string>> kTroopPages = {
    {"1 of 2", "Troop ID: 0", "Owner: 162", "Location: 162", "Strength: 4000000000", "Build To: 5000", "Dead: 12",
     "Start Date: 725896800", "Last Calc Date: 725900400", "Status: 0"},
    {"2 of 2", "Troop ID: 1", "Owner: 0", "Location: 173", "Strength: 0", "Build To: 1", "Dead: 0", "Start Date: -1",
     "Last Calc Date: 0", "Status: 255"},
};

// ---- the queue, the history, the troops, the voice queue and the menu's keys ----------

struct TSaved {
    std::vector<TQueueRec> Queue;
    std::vector<uint8_t> History, Troops;
    TVoiceQueueEntry Current{};
    int32_t VoiceCount = 0;
    uint8_t Sounding = 0, Idle = 0;
} g_saved;

void PutQueue(std::ostream&)
{
    g_saved.Queue.assign(QSTUFF_Queue, QSTUFF_Queue + QSTUFF_QueueCount);
    const std::vector<TQueueRow>& rows = QueueRows();
    for (size_t i = 0; i < rows.size(); ++i) {
        const TQueueRow& r = rows[i];
        TQueueRec q{};
        q.timevalue = r.Time;
        q.EventType = r.Type, q.eventcode = r.Code, q.ActingCountry = r.Acting, q.VictimCountry = r.Victim;
        q.RecordStatus = r.Status, q.oldambition = r.Ambition, q.oldethic = r.Ethic, q.HoldAmount = r.Hold;
        std::memcpy(q.WhoKnew, r.WhoKnew, 3);
        q.Parent = r.Parent, q.Probability = r.Probability, q.VVCaseId = r.Case, q.CrisisResponses = r.Crisis;
        QSTUFF_Queue[i] = q;
    }
    QSTUFF_QueueCount = int16_t(rows.size());
    g_saved.History = ReadFile("EVENT.RUN");
    g_saved.Troops = ReadFile("TROOPS.FIL");
    WriteFile("EVENT.RUN", HistoryFile());
    WriteFile("TROOPS.FIL", TroopFile());
}

void PutVoice(std::ostream&)
{
    static char clip[] = "sysvoice\\sysin5.cmp";
    g_saved.Current = VOICE_Current, g_saved.VoiceCount = VOICE_QueueCount;
    g_saved.Sounding = VOICE_Sounding, g_saved.Idle = VOICE_Idle;
    VOICE_Current = TVoiceQueueEntry{clip, 4, 2, 3, -1, 7};
    VOICE_QueueCount = 3, VOICE_Sounding = 1, VOICE_Idle = 1;
}

void EmptyVoice(std::ostream&)
{
    VOICE_Current = TVoiceQueueEntry{};
    VOICE_QueueCount = 0, VOICE_Sounding = 0, VOICE_Idle = 0;
}

void PutBack(std::ostream&)
{
    VOICE_Current = g_saved.Current, VOICE_QueueCount = g_saved.VoiceCount;
    VOICE_Sounding = g_saved.Sounding, VOICE_Idle = g_saved.Idle;
    std::copy(g_saved.Queue.begin(), g_saved.Queue.end(), QSTUFF_Queue);
    QSTUFF_QueueCount = int16_t(g_saved.Queue.size());
    WriteFile("EVENT.RUN", g_saved.History);
    WriteFile("TROOPS.FIL", g_saved.Troops);
}

// The advisor's animation: paused while the menu stands, resumed after.
void NoteGestures(const char* when, std::ostream& o)
{
    o << "note|gestures " << when << "|" << int(ADV_GesturePauseCount) << " " << int(ADV_GesturesOn) << "\n";
}

// The screen outside the window and the palette: a hash of each, to be the
// same after the menu as before it.
uint64_t Outside()
{
    HideCursor();
    uint64_t h = 1469598103934665603ull;
    for (int y = 0; y < MW_SCREEN_H; ++y)
        for (int x = 0; x < MW_SCREEN_W; ++x)
            if (x < 20 || x > 620 || y < 20 || y > 460) h = (h ^ uint8_t(MW_GetPixel(x, y))) * 1099511628211ull;
    ShowCursor();
    TMwPaletteEntry pal[256];
    MW_ReadPalette(0, 256, pal);
    const auto* b = reinterpret_cast<const uint8_t*>(pal);
    for (size_t i = 0; i < sizeof pal; ++i) h = (h ^ b[i]) * 1099511628211ull;
    return h;
}

// The screen's animations held still, so that the screen can be compared.
void HoldAnimations()
{
    if (CurFlic) CurFlic->IsPlaying = 0;
    for (int i = 0; i < GUI_IdleFlicCount; ++i)
        if (GUI_IdleFlics[i]) GUI_IdleFlics[i]->IsPlaying = 0;
}

// The whole screen (the pointer left out) and the palette.
uint64_t Whole()
{
    HideCursor();
    uint64_t h = 1469598103934665603ull;
    for (int y = 0; y < MW_SCREEN_H; ++y)
        for (int x = 0; x < MW_SCREEN_W; ++x) h = (h ^ uint8_t(MW_GetPixel(x, y))) * 1099511628211ull;
    ShowCursor();
    TMwPaletteEntry pal[256];
    MW_ReadPalette(0, 256, pal);
    const auto* b = reinterpret_cast<const uint8_t*>(pal);
    for (size_t i = 0; i < sizeof pal; ++i) h = (h ^ b[i]) * 1099511628211ull;
    return h;
}

[[noreturn]] void ViewersChild(const fs::path& result)
{
    StartAsDeveloper(2);
    std::ofstream r(result);
    static uint64_t before = 0;
    std::vector<TStep> steps;
    auto add = [&](std::string key, std::string read, std::function<void(std::ostream&)> f = nullptr) {
        steps.push_back({std::move(key), std::move(read), std::move(f)});
    };
    steps.push_back({"F12", "",
                     [](std::ostream& o) {
                         PutQueue(o);
                         HoldAnimations();
                         NoteGestures("before", o);
                         before = Whole();
                     },
                     true});
    // A capital letter opens its choice as the small one does.
    add("A", "menu", [](std::ostream& o) {
        o << "note|ram|" << LargestFreeBlock() << "\n";
        NoteGestures("during", o);
    });
    // Right and Left, the grey keys and the keypad's, page through the
    // entries and wrap.
    const size_t n = QueueRows().size();
    for (size_t i = 0; i < n; ++i) add(i % 2 ? "Right" : "KP6", "queue " + std::to_string(i));
    add("KP4", "queue wrapped right");
    add("Left", "queue wrapped left");
    add("Esc", "queue back");
    add("c", "menu after queue");
    add("Right", "history 0");
    add("KP6", "history 1");
    add("Right", "history 2");
    add("KP4", "history wrapped right");
    add("Esc", "history wrapped left");
    // The file is read afresh each time.
    add("C", "menu after history");
    add("Esc", "history again");
    add("k", "menu after history again");
    add("KP6", "troops 0");
    add("Left", "troops 1");
    add("Esc", "troops back");
    add("K", "menu after troops");
    add("Esc", "troops again");
    add("J", "menu after troops again");
    add("i", "menu after J", PutVoice);
    add("x", "voice", EmptyVoice);
    add("i", "menu after voice");
    add("Esc", "voice empty");
    // Any key past K closes the menu.
    add("L", "menu after voice empty", PutBack);
    steps.push_back({"F12", "",
                     [](std::ostream& o) {
                         NoteGestures("after", o);
                         o << "note|screen after|" << (Whole() == before ? "same" : "changed") << "\n";
                     },
                     true});
    // So does a press.
    add("click", "menu again");
    steps.push_back({"", "", [](std::ostream& o) { NoteGestures("after click", o); }, true});
    Run(r, steps);
    r.close();
    std::_Exit(0);
}

// ---- the advisors, the action suggestions and the traitor's cases -----------------------

// A row of the action suggestions: the action's name padded to 40, its state.
std::string AdviceRow(const char* action, const char* state)
{
    char row[80];
    std::snprintf(row, sizeof row, "  %-40s %s", action, state);
    return row;
}

struct TAdvisorsFixture {
    TAdvisorProfile Saved[CABINET_POSTS];
    TVVEvent* Head = nullptr;
    TVVEvent* Tail = nullptr;
    TAgendaItem QuillItem{}, ColeNewer{}, ColeOlder{};
    TRecommendation QuillAfghan[37]{}, QuillZimbabwe{}, ColeAfghan{}, ColeUs{}, ColeNowhere{},
        EyreZimbabwe{};
    TVVEvent Cases[3]{};
} g_adv;

// The states of a suggestion of the Afghan list, by its place: the four
// states in turn; its action, the actions in turn from the first.
const char* const kAdviceStates[4] = {"Pending", "Expired", "Answered", "Answered Late"};

void PutAdvisors(std::ostream&)
{
    static char dr[] = "Dr.", ada[] = "Ada", quill[] = "Quill", ben[] = "Ben", cole[] = "Cole", dora[] = "Dora",
                eyre[] = "Eyre";
    TAdvisorsFixture& f = g_adv;
    for (int i = 0; i < CABINET_POSTS; ++i) {
        f.Saved[i] = *ADV_Cabinet[i];
        ADV_Cabinet[i]->Recommendations = nullptr;
        ADV_Cabinet[i]->Agenda = nullptr;
    }
    TAdvisorProfile& q = *ADV_Cabinet[0];
    q.Title = dr, q.FirstName = ada, q.LastName = quill, q.Gender = 'F';
    q.Ethic = 4.5f, q.StartEthic = 4.0f, q.Ambition = 3.25f, q.StartAmbition = 3.0f, q.Hawkishness = 2.0f;
    q.Ego = 1.5f, q.Influence = 55.0f, q.Leadership = 40.0f, q.Popularity = 30.5f;
    q.Review[0] = 50.0f, q.Review[3] = 35.0f, q.Review[6] = 25.25f, q.CurrentPower = 45.75f;
    q.CabinetRank = 2, q.Mood = 20, q.MoodMax = 40, q.Condition = 0;
    f.QuillItem =
        TAgendaItem{CONCERN_HIGH_ANXIETY, AGENDA_OPEN, T0 + 86400, T0 + 90000, 1, 0, 0, 0, 0, 0, 0, 0, 0, nullptr};
    q.Agenda = &f.QuillItem;
    // Every one of the 25 concerns held: the first on Afghanistan, the
    // second on a country past the 174 and the last on Zimbabwe with an
    // urgency no name is given for (a saved world edited past the ranges
    // loads as it is).
    q.Concerns[0] = TAdvisorConcern{0, CONCERN_HIGH_ANXIETY, 4, 60, 1};
    q.Concerns[1] = TAdvisorConcern{174, CONCERN_HIGH_ANXIETY, 0, 2, 0};
    for (int i = 2; i < ADV_CONCERNS - 1; ++i) q.Concerns[i] = TAdvisorConcern{162, 0, 0, 1, 0};
    q.Concerns[ADV_CONCERNS - 1] = TAdvisorConcern{173, CONCERN_DEFENSE_RATE, 5, 4, 0};
    // 37 suggestions on Afghanistan: the page shows 36.
    for (int i = 0; i < 37; ++i) {
        f.QuillAfghan[i] = TRecommendation{uint8_t(i % 4), 0, uint8_t(i % 26), 0, 1, T0, T0 + 1, 0, 0, 0, 0, 0, 0,
                                           i < 36 ? &f.QuillAfghan[i + 1] : &f.QuillZimbabwe};
    }
    f.QuillZimbabwe = TRecommendation{REC_TAKEN, 173, 24, 0, 1, T0, T0 + 1, 0, 0, 0, 0, 0, 0, nullptr};
    q.Recommendations = &f.QuillAfghan[0];

    TAdvisorProfile& c = *ADV_Cabinet[1];
    c.Title = nullptr, c.FirstName = ben, c.LastName = cole, c.Gender = 'M';
    c.Ethic = 1.0f, c.StartEthic = 6.0f, c.Ambition = 6.0f, c.StartAmbition = 1.0f, c.Hawkishness = 5.5f;
    c.Ego = 0.25f, c.Influence = 100.0f, c.Leadership = 0.0f, c.Popularity = 99.5f;
    c.Review[0] = 0.0f, c.Review[3] = 100.0f, c.Review[6] = 0.5f, c.CurrentPower = 12.0f;
    c.CabinetRank = 6, c.Mood = -3, c.MoodMax = 5, c.Condition = 2;
    c.Concerns[0].Country = CONCERN_END;
    f.ColeOlder = TAgendaItem{0, 4, T0, T0 + 86400 * 272 - 5 * 3600, 0, -1, 0, 0, 5, 0, 0, 0, 0, nullptr};
    f.ColeNewer =
        TAgendaItem{7, AGENDA_DISCUSSED, T0 + 7200, 0, 3, 0, -8, 2000000, 2, 0.5f, 10.25f, 20.5f, 30.75f, &f.ColeOlder};
    c.Agenda = &f.ColeNewer;
    // Advice on a country past the 174: named "None", and never listed
    // among the action suggestions.
    f.ColeNowhere = TRecommendation{REC_EXPIRED, 174, 1, 0, 2, T0 + 3600, T0 + 7200, 2, 0, 0, 0, 0, 0, nullptr};
    f.ColeUs = TRecommendation{REC_TAKEN_LATE, 162, 25, 0, 0, T0, 0, 0, 0, 0, 0, 0, 0, &f.ColeNowhere};
    f.ColeAfghan =
        TRecommendation{REC_OPEN, 0, 26, 0, 4, 0, T0 + 432000, 1, 1.5f, 3.25f, 55.0f, 40.0f, 30.5f, &f.ColeUs};
    c.Recommendations = &f.ColeAfghan;

    TAdvisorProfile& e = *ADV_Cabinet[5];
    e.Title = nullptr, e.FirstName = dora, e.LastName = eyre, e.Gender = 'F';
    e.Ethic = e.StartEthic = 2.0f, e.Ambition = e.StartAmbition = 2.0f, e.Hawkishness = 0.0f, e.Ego = 0.0f;
    e.Influence = e.Leadership = e.Popularity = 0.0f, e.Review[0] = e.Review[3] = e.Review[6] = 0.0f;
    e.CurrentPower = 0.0f, e.CabinetRank = 1, e.Mood = 0, e.MoodMax = 0, e.Condition = 0;
    f.EyreZimbabwe = TRecommendation{REC_EXPIRED, 173, 9, 0, 1, T0, T0 + 1, 0, 0, 0, 0, 0, 0, nullptr};
    e.Recommendations = &f.EyreZimbabwe;

    // The traitor's open cases: pending, happened (its target found and
    // the event stopped) and closed.
    f.Head = VRELL_CaseListHead, f.Tail = VRELL_CaseListTail;
    const struct {
        uint8_t Status;
        uint16_t Id;
        uint32_t Time, Interval;
        uint8_t Found, Stopped, A, B, C, Drops, Left;
        uint32_t Next;
        uint8_t Suspect;
    } cases[3] = {{VVEVENT_PENDING, 3, T0 + 86400, 28800, 0, 0, 1, 2, 3, 2, 2, 0, VVEVENT_NO_SUSPECT},
                  {VVEVENT_HAPPENED, 12, T0 + 2 * 86400, 3600, 1, 1, 0, 4, 5, 3, 0, T0 + 3600, 2},
                  {VVEVENT_CLOSED, 4321, T0 + 86400 * 272 - 5 * 3600, 0, 1, 0, 9, 9, 9, 0, 0, 0, 0}};
    for (int i = 0; i < 3; ++i) {
        TVVEvent& v = f.Cases[i];
        v = TVVEvent{};
        v.Status = cases[i].Status, v.CaseId = cases[i].Id, v.EventTime = cases[i].Time;
        v.ClueInterval = cases[i].Interval, v.TargetFound = cases[i].Found, v.Stopped = cases[i].Stopped;
        v.Suspects[0].Advisor = cases[i].A, v.Suspects[1].Advisor = cases[i].B, v.Suspects[2].Advisor = cases[i].C;
        v.Drops = cases[i].Drops, v.DropsLeft = cases[i].Left, v.NextDropTime = cases[i].Next;
        v.CurSuspect = cases[i].Suspect;
        v.Prev = i > 0 ? &f.Cases[i - 1] : nullptr;
        v.Next = i < 2 ? &f.Cases[i + 1] : nullptr;
    }
    VRELL_CaseListHead = &f.Cases[0], VRELL_CaseListTail = &f.Cases[2];
}

void PutAdvisorsBack(std::ostream&)
{
    for (int i = 0; i < CABINET_POSTS; ++i) *ADV_Cabinet[i] = g_adv.Saved[i];
    VRELL_CaseListHead = g_adv.Head, VRELL_CaseListTail = g_adv.Tail;
}

[[noreturn]] void AdvisorsChild(const fs::path& result)
{
    StartAsDeveloper(2);
    std::ofstream r(result);
    std::vector<TStep> steps;
    auto add = [&](std::string key, std::string read, std::function<void(std::ostream&)> f = nullptr) {
        steps.push_back({std::move(key), std::move(read), std::move(f)});
    };
    steps.push_back({"F12", "", PutAdvisors, true});
    add("b", "");
    add("H", "profile 0");
    add("KP4", "concern 0");
    add("Right", "concern 24");
    add("Right", "concern 0 again");
    add("Esc", "concern 1");
    add("KP6", "profile 0 again");
    // Without concerns H stays on the profile.
    add("h", "profile 1");
    add("i", "profile 1 after h");
    add("KP6", "agenda 0");
    add("Esc", "agenda 1");
    // Each list is taken afresh when it opens.
    add("I", "profile 1 after agenda");
    add("Esc", "agenda again");
    add("s", "profile 1 after agenda again");
    add("Right", "suggestion 0");
    add("Right", "suggestion 1");
    add("Esc", "suggestion 2");
    add("S", "profile 1 after suggestions");
    add("Esc", "suggestions again");
    add("g", "profile 1 after suggestions again");
    add("Left", "profile 1 redrawn");
    add("KP4", "profile 0 back");
    add("Esc", "profile 5");
    add("e", "menu after profiles");
    for (int i = 0; i < 5; ++i) add(i % 2 ? "KP6" : "Right", "advice " + std::to_string(i));
    add("Esc", "advice wrapped");
    add("E", "menu after advice");
    add("Esc", "advice again");
    add("d", "menu after advice again");
    add("F", "case 0");
    add("Right", "found 0");
    add("F", "found wrapped");
    add("Left", "case 0 again");
    add("Esc", "case 2");
    add("Esc", "menu after cases", PutAdvisorsBack);
    steps.push_back({"", "", nullptr, true});
    Run(r, steps);
    r.close();
    std::_Exit(0);
}

// ---- the switches ---------------------------------------------------------------------

struct TSwitchByte {
    char Key;
    const char* Line; // with %s for On or Off
    uint8_t* Byte;
};

std::vector<TSwitchByte> Switches()
{
    return {{'A', "A) Display Decoys %s", &VORTEX_ShowDecoys},
            {'B', "B) Advisor Is Active %s", &ADV_Active},
            {'C', "C) VexilVrell Is Active %s", &VRELL_State.Active},
            {'D', "D) Display Sound File %s", &FLC_ShowSoundName},
            {'E', "E) Display Debug Messages %s", &GUI_DebugTrace},
            {'F', "F) Display Cursor Coordinates %s", &DEV_ShowPixel},
            {'G', "G) Display Free Memory %s", &DEV_ShowFreeMemory},
            {'H', "H) Use Intrusion Time Limit %s", &GameState.IntrusionTimeLimit},
            {'I', "I) Display FLC Free Memory %s", &FLC_ShowFreeMemory},
            {'J', "J) Enable Advisor Nervous Gestures %s", &ADV_NervousGestures},
            {'K', "K) Sound Fill in Intrude PreLoad %s", &INTRUDE_SoundFill},
            {'L', "L) Display VV Event Stop Chance %s", &DEV_ShowStopChance},
            {'M', "M) Add to QRec List %s", &QSTUFF_AddToQRecList},
            {'N', "N) Toggle NewGame VoiceClear %s", &VOICE_ClearOnNewWorld},
            {'O', "O) Page Locking Enabled %s", &SOSUI_PageLocking}};
}

void NoteBytes(const std::string& when, std::ostream& o)
{
    o << "note|bytes " << when << "|";
    for (const TSwitchByte& s : Switches()) o << int(*s.Byte);
    o << "\n";
}

void NoteLists(const std::string& when, std::ostream& o)
{
    o << "note|lists " << when << "|" << QRecListCount() << " " << QSTUFF_QueueCount << "\n";
}

// Two entries held on the QRec list while M is on.
void HoldTwo(std::ostream& o)
{
    NoteLists("before", o);
    for (int i = 0; i < 2; ++i) {
        TQueueRec q{};
        q.timevalue = uint32_t(GAME_EPOCH + GameState.GameSeconds) + 86400u * uint32_t(30 + i);
        q.EventType = ET_COUNTRY_ACTION, q.eventcode = 2, q.ActingCountry = 0, q.VictimCountry = 173;
        q.RecordStatus = RS_PENDING, q.oldambition = 1.0f, q.oldethic = 1.0f;
        std::memset(q.WhoKnew, 0xFF, 3);
        q.Parent = -1, q.Probability = 1.0, q.VVCaseId = -1;
        AddQueueEntry(&q);
    }
    NoteLists("held", o);
}

[[noreturn]] void SwitchesChild(const fs::path& result)
{
    StartAsDeveloper(2);
    std::ofstream r(result);
    std::vector<TStep> steps;
    auto add = [&](std::string key, std::string read, std::function<void(std::ostream&)> f = nullptr) {
        steps.push_back({std::move(key), std::move(read), std::move(f)});
    };
    steps.push_back({"F12", "", [](std::ostream& o) { NoteBytes("start", o); }, true});
    add("g", "");
    // Each letter once, small and capital in turn; then a letter past O
    // returns to the menu.
    const std::string first = "aBcDeFgHiJkLmNo";
    add(first.substr(0, 1), "switches");
    for (size_t i = 0; i < first.size(); ++i) {
        const std::string key = i + 1 < first.size() ? first.substr(i + 1, 1) : "P";
        add(key, std::string("after ") + char(std::toupper(first[i])),
            [i](std::ostream& o) { NoteBytes(std::string(1, char('A' + i)), o); });
    }
    add("G", "menu after P");
    add("@", "switches again");
    add("Esc", "menu after @");
    steps.push_back({"F12", "", HoldTwo, true});
    add("G", "");
    // Back as they were: while M stays on, the list keeps its entries; M
    // off queues them and empties it.
    const std::string second = "AbCdEfGhIjKlMnO";
    add(second.substr(0, 1), "pass two");
    for (size_t i = 0; i < second.size(); ++i) {
        const std::string key = i + 1 < second.size() ? second.substr(i + 1, 1) : "Esc";
        add(key, std::string("back ") + char('A' + i), [i](std::ostream& o) {
            NoteBytes(std::string("back ") + char('A' + i), o);
            NoteLists(std::string(1, char('A' + i)), o);
        });
    }
    add("Esc", "menu at the end");
    steps.push_back({"", "", nullptr, true});
    Run(r, steps);
    r.close();
    std::_Exit(0);
}

// ---- the cinematic launcher -------------------------------------------------------------

// The files the game opened since the last look, from the fixture's list of
// opened files: the names of the animations, sounds and scripts (lower case,
// without their folders).
struct TOpened {
    fs::path Log;
    std::streamoff Read = 0;
} g_opened;

std::string OpenedSince()
{
    std::ifstream in(g_opened.Log);
    in.seekg(g_opened.Read);
    std::string out;
    for (std::string line; std::getline(in, line);) {
        g_opened.Read += std::streamoff(line.size() + 1);
        if (line.rfind("r ok ", 0) != 0) continue;
        std::string name = line.substr(line.find_last_of('\\') + 1);
        for (char& c : name) c = char(std::tolower((unsigned char)c));
        const std::string ext = name.size() > 4 ? name.substr(name.size() - 4) : "";
        if (ext == ".flc" || ext == ".cmp" || ext == ".cin") out += "," + name;
    }
    return out + ",";
}

// What a scene left: the files it opened, the end reason, the screen
// outside the window and the palette as before the menu, the music.
uint64_t g_outsideBefore = 0;
void NoteScene(const std::string& scene, std::ostream& o)
{
    o << "note|" << scene << "|files=" << OpenedSince() << " reason=" << GAME_EndReason
      << " outside=" << (Outside() == g_outsideBefore ? "same" : "changed") << " music=" << int(SOSUI_Stream.Playing)
      << "\n";
}
std::function<void(std::ostream&)> Scene(const std::string& name)
{
    return [name](std::ostream& o) { NoteScene(name, o); };
}

// A palette entry of the test's own, so that a palette given back can be
// told from one saved earlier; the screen as it stands then.
void MarkPalette(uint16_t red)
{
    const TMwPaletteEntry mark = {red, 0x3400, 0x5600};
    MW_WritePalette(3, 1, &mark);
    g_outsideBefore = Outside();
}

// Watched after a key: how long the music took to stop; whether the first
// poll found the screen erased, and to which colour; the palette's
// brightness in runs of steps up and down; the background animation's play
// flag at its highest; when the play list emptied after a key given into a
// voice.
struct TWatch {
    bool Armed = false;
    uint64_t From = 0, MusicStopped = 0;
    int FirstPoll = -2;                    // -1 not one colour, else the colour
    std::vector<std::pair<int, int>> Runs; // direction, steps
    long Last = -1;
    int CurFlicPlaying = -1;
    int Hidden = 0, Slots = 0; // the pointer's hide count and the sound data slots in use at the key
    bool CutVoice = false;
    uint64_t VoiceAt = 0, CutAt = 0, SilentAt = 0;
} g_watch;

int SoundSlotsInUse()
{
    int n = 0;
    for (const TSampleData* d : DBASE_SampleData) n += d != nullptr;
    return n;
}

long Brightness()
{
    TMwPaletteEntry pal[256];
    MW_ReadPalette(0, 256, pal);
    long sum = 0;
    for (const TMwPaletteEntry& e : pal) sum += (e.red >> 8) + (e.green >> 8) + (e.blue >> 8);
    return sum;
}

void Arm(bool cutVoice = false)
{
    g_watch = TWatch{};
    g_watch.Armed = true;
    g_watch.From = Plat_NowMicros();
    g_watch.Last = Brightness();
    g_watch.CutVoice = cutVoice;
    g_watch.Hidden = GUI_CursorHideCount;
    g_watch.Slots = SoundSlotsInUse();
}

void Watch()
{
    TWatch& w = g_watch;
    if (!w.Armed) return;
    const uint64_t now = Plat_NowMicros();
    if (!w.MusicStopped && !SOSUI_Stream.Playing) w.MusicStopped = now;
    if (w.FirstPoll == -2 && now > w.From) {
        const int c = MW_GetPixel(0, 0);
        w.FirstPoll = c;
        for (int y = 0; y < MW_SCREEN_H && w.FirstPoll >= 0; y += 3)
            for (int x = 0; x < MW_SCREEN_W; ++x)
                if (MW_GetPixel(x, y) != c) {
                    w.FirstPoll = -1;
                    break;
                }
    }
    const long b = Brightness();
    // The screen's animation while the taunt's clip plays.
    if (CurFlic && DBASE_PlayCount > 0) w.CurFlicPlaying = std::max(w.CurFlicPlaying, int(CurFlic->IsPlaying));
    if (b != w.Last) {
        const int d = b > w.Last ? 1 : -1;
        if (w.Runs.empty() || w.Runs.back().first != d) w.Runs.push_back({d, 0});
        ++w.Runs.back().second;
        w.Last = b;
    }
    if (w.CutVoice) {
        if (!w.VoiceAt && DBASE_PlayCount > 0) w.VoiceAt = now;
        if (w.VoiceAt && !w.CutAt && now >= w.VoiceAt + 300000) {
            w.CutAt = now;
            Headless_KeyByName("Space");
        }
        if (w.CutAt && !w.SilentAt && DBASE_PlayCount == 0) w.SilentAt = now;
    }
}

// The runs as "+3-2": a fade up of three steps, then down in two.
std::string Runs()
{
    std::string out;
    for (const auto& [d, n] : g_watch.Runs) out += (d > 0 ? "+" : "-") + std::to_string(n);
    return out.empty() ? "none" : out;
}

// The films, the intro and outro pages and the presidency's scenes.
[[noreturn]] void FilmsChild(const fs::path& result)
{
    StartAsDeveloper(2);
    g_opened.Log = result.parent_path() / "files.log";
    std::ofstream r(result);
    std::vector<TStep> steps;
    auto add = [&](std::string key, std::string read, std::function<void(std::ostream&)> f = nullptr) {
        steps.push_back({std::move(key), std::move(read), std::move(f)});
    };
    steps.push_back({"F12", "",
                     [](std::ostream& o) {
                         HoldAnimations();
                         g_outsideBefore = Outside();
                         OpenedSince();
                         o << "note|music before|" << int(SOSUI_Stream.Playing) << "\n";
                     },
                     true});
    add("f", "");
    // 4 and 5 only redraw the page; the music plays on.
    add("4", "launcher");
    add("5", "launcher after 4", Scene("4"));
    add("2", "launcher after 5", [](std::ostream& o) {
        NoteScene("5", o);
        Arm();
    });
    // A key the intro page does not list goes back to the launcher.
    add("3", "intro",
        [](std::ostream& o) { o << "note|fade|" << (g_watch.MusicStopped - g_watch.From) / 1000 << "\n"; });
    add("2", "launcher after intro 3");
    add("1", "intro again", [](std::ostream&) { MarkPalette(0x1200); });
    add("2", "launcher after game intro", Scene("game intro"));
    add("2", "intro third", [](std::ostream&) {
        MarkPalette(0x2200);
        Arm();
    });
    add("3", "launcher after vv intro", [](std::ostream& o) {
        NoteScene("vv intro", o);
        o << "note|vv intro first poll|" << g_watch.FirstPoll << "\n";
    });
    const std::vector<std::pair<std::string, std::string>> outros = {
        {"1", "assassinate"}, {"2", "impeach"}, {"3", "re-election"}, {"4", "lose election"},
        {"6", "tracer"},      {"7", "level 1"}, {"8", "level 2"},     {"9", "level 3"}};
    for (size_t i = 0; i < outros.size(); ++i) {
        add(outros[i].first, i == 0 ? "outro" : "");
        add("3", "", Scene(outros[i].second));
    }
    add("x", "outro again");
    add("Esc", "launcher at the end");
    add("Esc", "menu at the end");
    steps.push_back({"", "", nullptr, true});
    Plat_AddPollHook(Watch);
    Run(r, steps, 1800000);
    r.close();
    std::_Exit(0);
}

void NoteTaunt(const std::string& name, std::ostream& o)
{
    NoteScene(name, o);
    o << "note|" << name << " taunt|runs=" << Runs() << " animation=" << g_watch.CurFlicPlaying
      << " slots=" << (SoundSlotsInUse() == g_watch.Slots ? "as before" : "changed")
      << " pointer=" << (GUI_CursorHideCount == g_watch.Hidden ? "as before" : "changed")
      << " palette flags=" << int(FLC_WritePalette) << int(FLC_KeepPalette) << "\n";
    if (g_watch.CutVoice)
        o << "note|" << name << " cut|"
          << (g_watch.SilentAt && g_watch.CutAt ? (g_watch.SilentAt - g_watch.CutAt) / 1000 : 99999) << "\n";
    g_watch.Armed = false;
}

// The action films, the taunts and the accusations.
[[noreturn]] void ScenesChild(const fs::path& result)
{
    StartAsDeveloper(2);
    g_opened.Log = result.parent_path() / "files.log";
    std::ofstream r(result);
    std::vector<TStep> steps;
    auto add = [&](std::string key, std::string read, std::function<void(std::ostream&)> f = nullptr) {
        steps.push_back({std::move(key), std::move(read), std::move(f)});
    };
    steps.push_back({"F12", "",
                     [](std::ostream&) {
                         HoldAnimations();
                         g_outsideBefore = Outside();
                         OpenedSince();
                     },
                     true});
    add("f", "");
    const char* actions[] = {"nuke",      "nuke us",  "human rights",    "assassinate leader", "coup",
                             "espionage", "sabotage", "surgical strike", "vv nuke us"};
    add("1", "launcher");
    for (int k = 1; k <= 9; ++k) {
        add(std::to_string(k), k == 1 ? "action" : "");
        add("1", "", Scene(actions[k - 1]));
    }
    add("x", "action again");
    // The taunts: a digit picks the advisor, a letter A to V the picture.
    add("6", "launcher after action x");
    add("1", "advisors");
    add("W", "orv");
    add("0", "advisors after W");
    add("a", "huxtane", [](std::ostream&) {
        MarkPalette(0x4200);
        Arm();
    });
    add("6", "launcher after huxtane a", [](std::ostream& o) { NoteTaunt("huxtane a", o); });
    // Without its picture the clip alone is spoken; a key cuts it short.
    add("0", "");
    // (The pictures' folder is a bare one of the player's drive for the
    // while: the CD is shared with every other test.)
    static char dataDir[sizeof GameConfig.DataDir];
    add("b", "", [](std::ostream&) {
        std::filesystem::create_directories(std::filesystem::current_path().parent_path() / "bare" / "vvadvis");
        std::memcpy(dataDir, GameConfig.DataDir, sizeof dataDir);
        std::snprintf(GameConfig.DataDir, sizeof GameConfig.DataDir, "C:\\bare\\");
        MarkPalette(0x5200);
        Arm(true);
    });
    add("6", "launcher after huxtane b", [](std::ostream& o) {
        NoteTaunt("huxtane b", o);
        std::memcpy(GameConfig.DataDir, dataDir, sizeof dataDir);
    });
    // The screen's animation stands still while the taunt shows and runs
    // again after it.
    add("9", "");
    add("V", "yzolde", [](std::ostream&) {
        if (CurFlic) CurFlic->IsPlaying = 1;
        Arm();
    });
    add("6", "launcher after yzolde V", [](std::ostream& o) {
        NoteTaunt("yzolde V", o);
        o << "note|animation after|" << (CurFlic ? int(CurFlic->IsPlaying) : -1) << "\n";
        HoldAnimations();
        RunFor(0);
    });
    add("Esc", "advisors again", [](std::ostream&) { g_outsideBefore = Outside(); });
    // The accusations by the advisor picked.
    add("7", "launcher after advisors Esc");
    // A key past the digits leaves the list for the launcher, nothing played.
    add("x", "advisors for 7", [](std::ostream&) { OpenedSince(); });
    add("7", "launcher after advisors x",
        [](std::ostream& o) { o << "note|files after advisors x|" << OpenedSince() << "\n"; });
    add("1", "advisors for 7 after x");
    add("8", "launcher after orv 7", Scene("orv 7"));
    add("0", "");
    add("9", "launcher after huxtane 8", Scene("huxtane 8"));
    add("1", "");
    add("9", "launcher after orv 9", Scene("orv 9"));
    add("0", "");
    add("7", "launcher after huxtane 9", Scene("huxtane 9"));
    add("Esc", "advisors for 7 again");
    add("Esc", "launcher at the end");
    add("Esc", "menu at the end");
    steps.push_back({"", "", nullptr, true});
    Plat_AddPollHook(Watch);
    Run(r, steps, 1800000);
    r.close();
    std::_Exit(0);
}

// The outro's "5) Game Exit": the game ends on the game-over screen, the
// end reason that of a player who quit.
[[noreturn]] void GameExitChild(const fs::path& result)
{
    StartAsDeveloper(2);
    std::ofstream r(result);
    Run(r, {{"F12", "", [](std::ostream&) { HoldAnimations(); }, true},
            {"f", ""},
            {"3", "launcher"},
            {"5", "outro"},
            {"Esc", "menu after the exit",
             [](std::ostream& o) { o << "note|exit|" << GameState.ScreenCode << " " << GAME_EndReason << "\n"; }},
            {"", "", [](std::ostream& o) { o << "note|after|" << GameState.ScreenCode << "\n"; }, true}});
    r.close();
    std::_Exit(0);
}

// The history file missing or empty: the menu at once. The troop file
// missing: the game ends.
[[noreturn]] void MissingFilesChild(const fs::path& result)
{
    StartAsDeveloper(2);
    std::ofstream r(result);
    Run(r, {{"F12", "", [](std::ostream&) { Dos_remove("EVENT.RUN"); }, true},
            {"c", ""},
            {"C", "menu after no history", [](std::ostream&) { WriteFile("EVENT.RUN", {}); }},
            {"k", "menu after an empty history", [](std::ostream& o) {
                 Dos_remove("TROOPS.FIL");
                 o.flush();
             }}});
    r << "still running\n";
    r.close();
    std::_Exit(0);
}

// Without the developer switch F12 and F5 open nothing.
[[noreturn]] void NoSwitchChild(const fs::path& result)
{
    StartAsPlayer(2);
    GameState.ClockOn = 0;
    std::ofstream r(result);
    for (const char* key : {"F12", "F5", "F6"}) {
        scriptrun::RunScript(std::string("key ") + key + "\nwait 1000\ntype\n");
        r << "note|" << key << "|" << (TopWindow() ? "window" : "none") << "\n";
    }
    r.close();
    std::_Exit(0);
}

// ---- the developer's entry dialog --------------------------------------------------------

// The dialog as it stands a while after it opened, and the pointer: its
// place, its texts, its line, its controls (offsets from the window's
// corner), the entry's text, where the pointer is and where it is held to.
struct TEntryWatch {
    std::ofstream* Out = nullptr;
    int Opened = 0, Films = 0;
    uint64_t OpenSince = 0;
    bool Noted = false, FilmNoted = false;
} g_entry;

std::string Mouse()
{
    int x = 0, y = 0, b = 0;
    MW_ReadMouse(&x, &y, &b);
    return std::to_string(x) + "," + std::to_string(y);
}

void WatchEntry()
{
    TEntryWatch& e = g_entry;
    TWindow* w = DEV_EntryWindow;
    const bool open = w && TestWindowFlags(w, WIN_RUNNING);
    const uint64_t now = Plat_NowMicros();
    if (!open) {
        e.OpenSince = 0;
        e.Noted = false;
    } else if (!e.OpenSince) {
        e.OpenSince = now;
        ++e.Opened;
    } else if (!e.Noted && now - e.OpenSince >= 500000) {
        e.Noted = true;
        std::ostream& o = *e.Out;
        const std::string n = std::to_string(e.Opened);
        HideCursor();
        // The entry's frame lies under the prompt's last row.
        const TRow title = ReadRow(w, 14, true), prompt = ReadRow(w, 44, true, 9);
        int line = 0;
        for (int x = 10; x <= 266; ++x) {
            const int p = MW_GetPixel(w->Head.X + 1 + x, w->Head.Y + 1 + 24);
            line += (p == 4) != (x >= 14 && x <= 262);
        }
        ShowCursor();
        o << "note|dialog " << n << "|" << w->Head.X << "," << w->Head.Y << " " << w->Head.W << "x" << w->Head.H
          << "\n";
        o << "note|title " << n << "|" << title.Colour << " " << title.Text << "\n";
        o << "note|prompt " << n << "|" << prompt.Colour << " " << prompt.Text << "\n";
        o << "note|line " << n << "|" << (line == 0 ? "14..262 in colour 4" : std::to_string(line) + " pixels off")
          << "\n";
        std::string controls;
        for (const TControl* c : w->Controls->Members)
            if (c)
                controls += (c->Kind == CTL_ENTRY ? " entry " : " button ") + std::to_string(c->X - w->Head.X) + "," +
                            std::to_string(c->Y - w->Head.Y) + " " + std::to_string(c->W) + "x" + std::to_string(c->H) +
                            (c->State == CS_HIDDEN ? " hidden" : "");
        o << "note|controls " << n << "|" << controls << "\n";
        o << "note|text " << n << "|[" << DEV_EntryText << "]\n";
        o << "note|pointer " << n << "|" << Mouse() << "\n";
        Headless_MoveMouse(0, 0);
        o << "note|held " << n << "|" << Mouse() << "\n";
        o.flush();
    }
    // While the film of the name typed plays, the pointer is free again.
    if (DEV_TestFlic && !e.FilmNoted) {
        e.FilmNoted = true;
        ++e.Films;
        Headless_MoveMouse(0, 0);
        *e.Out << "note|film pointer " << e.Films << "|" << Mouse() << " dialog " << (open ? "open" : "closed")
               << "\n";
    }
    if (!DEV_TestFlic) e.FilmNoted = false;
}

[[noreturn]] void EntryChild(const fs::path& result)
{
    StartAsDeveloper(2);
    g_opened.Log = result.parent_path() / "files.log";
    std::ofstream r(result);
    g_entry.Out = &r;
    Plat_AddPollHook(WatchEntry);
    OpenedSince();
    // The pointer rests on the door first (its help leaves the text centred
    // on a baseline); the dialog at (10, 350): its entry's middle at 160,
    // 414, its button's at 53, 447.
    auto enter = [](const char* key, const char* name) {
        return std::string("move 320 290\nwait 1500\nkey ") + key + "\nwait 1500\nclick 160 414\nwait 300\ntype " +
               name + "\nkey Enter\nwait 300\nclick 53 447\nwait 3000\ntype\n";
    };
    scriptrun::RunScript(enter("F5", "d:\\vvadvis\\h0.flc"));
    r << "note|files 1|" << OpenedSince() << "\n";
    scriptrun::RunScript(enter("F6", "d:\\vvadvis\\y21.flc"));
    r << "note|files 2|" << OpenedSince() << "\n";
    // Each test replays its own file.
    scriptrun::RunScript("key Shift+F6\nwait 3000\ntype\n");
    r << "note|files 3|" << OpenedSince() << "\n";
    scriptrun::RunScript("key Shift+F5\nwait 3000\ntype\n");
    r << "note|files 4|" << OpenedSince() << "\n";
    r << "note|names|" << DEV_FlicTestName[0] << " " << DEV_FlicTestName[1] << "\n";
    r.close();
    std::_Exit(0);
}

} // namespace

TEST_F(DebugPages, TheQueueHistoryTroopAndVoicePagesShowEachField)
{
    const TChildRun run = RunChild(ViewersChild);
    // The menu: the largest free block, then the eleven choices.
    std::vector<std::string> menu = {"RAM: " + run.Notes.at("ram")};
    menu.insert(menu.end(), kMenuChoices.begin(), kMenuChoices.end());
    const char* const title = "VexilVrell Debug Menu";
    ExpectPage(run, "menu", title, menu);
    for (const char* again :
         {"menu after queue", "menu after history", "menu after history again", "menu after troops",
          "menu after troops again", "menu after J", "menu after voice", "menu after voice empty", "menu again"})
        ExpectPage(run, again, title, menu);

    const std::vector<TQueueRow>& rows = QueueRows();
    const int n = int(rows.size());
    auto queue = [&](int i) {
        return Join({std::to_string(i + 1) + " of " + std::to_string(n), "Event ID: " + std::to_string(i)},
                    rows[size_t(i)].Lines);
    };
    for (int i = 0; i < n; ++i) ExpectPage(run, "queue " + std::to_string(i), "World Events Queue", queue(i));
    ExpectPage(run, "queue wrapped right", "World Events Queue", queue(0));
    ExpectPage(run, "queue wrapped left", "World Events Queue", queue(n - 1));
    ExpectPage(run, "queue back", "World Events Queue", queue(n - 2));

    for (int i = 0; i < 3; ++i)
        ExpectPage(run, "history " + std::to_string(i), "History File", kHistoryPages[size_t(i)]);
    ExpectPage(run, "history wrapped right", "History File", kHistoryPages[0]);
    ExpectPage(run, "history wrapped left", "History File", kHistoryPages[2]);
    ExpectPage(run, "history again", "History File", kHistoryPages[0]);

    ExpectPage(run, "troops 0", "Troops", kTroopPages[0]);
    ExpectPage(run, "troops 1", "Troops", kTroopPages[1]);
    ExpectPage(run, "troops back", "Troops", kTroopPages[0]);
    ExpectPage(run, "troops again", "Troops", kTroopPages[0]);

    ExpectPage(run, "voice", "Voice Queue",
               {"Num Voices In Queue: 3", "Voice Playing: Yes", "Voice Queue Frozen: Yes",
                "File Name: sysvoice\\sysin5.cmp", "Type: 2", "Priority: 3", "Param 1: -1", "Param 2: 7"});
    // No clip: the file name is empty (the line ends after its label).
    ExpectPage(run, "voice empty", "Voice Queue",
               {"Num Voices In Queue: 0", "Voice Playing: No", "Voice Queue Frozen: No", "File Name:", "Type: 0",
                "Priority: 0", "Param 1: 0", "Param 2: 0"});

    // The advisor's animation pauses (one pause more) while the menu stands
    // and runs again after it; the screen is given back as it was.
    EXPECT_EQ(run.Notes.at("gestures before"), "0 1");
    EXPECT_EQ(run.Notes.at("gestures during"), "-1 0");
    EXPECT_EQ(run.Notes.at("gestures after"), "0 1");
    EXPECT_EQ(run.Notes.at("gestures after click"), "0 1");
    EXPECT_EQ(run.Notes.at("screen after"), "same");
}

TEST_F(DebugPages, TheAdvisorPagesShowEachAdvisorAndHisLists)
{
    const TChildRun run = RunChild(AdvisorsChild);
    const std::vector<std::string> quill = {"1 of 6",
                                            "Name: Dr. Ada Quill",
                                            "Gender: Female",
                                            "Cabinet Position: White House Chief of Staff",
                                            "Ethic: 4.50 (4.00)",
                                            "Ambition: 3.25 (3.00)",
                                            "Hawkishness: 2.00",
                                            "Ego: 1.50",
                                            "Influence: 55.00 (50.00)",
                                            "Leadership: 40.00 (35.00)",
                                            "Popularity: 30.50 (25.25)",
                                            "Power: 45.75",
                                            "Rank: 2",
                                            "Mood: 20 of 40",
                                            "Condition: 0",
                                            "Last Interrupt: January 2, 1993... 14:00"};
    const std::vector<std::string> cole = {"2 of 6",
                                           "Name: Ben Cole",
                                           "Gender: Male",
                                           "Cabinet Position: National Security Advisor",
                                           "Ethic: 1.00 (6.00)",
                                           "Ambition: 6.00 (1.00)",
                                           "Hawkishness: 5.50",
                                           "Ego: 0.25",
                                           "Influence: 100.00 (0.00)",
                                           "Leadership: 0.00 (100.00)",
                                           "Popularity: 99.50 (0.50)",
                                           "Power: 12.00",
                                           "Rank: 6",
                                           "Mood: -3 of 5",
                                           "Condition: 2",
                                           "Last Interrupt: January 1, 1993... 16:00"};
    const std::vector<std::string> eyre = {"6 of 6",
                                           "Name: Dora Eyre",
                                           "Gender: Female",
                                           "Cabinet Position: Economic Advisor",
                                           "Ethic: 2.00 (2.00)",
                                           "Ambition: 2.00 (2.00)",
                                           "Hawkishness: 0.00",
                                           "Ego: 0.00",
                                           "Influence: 0.00 (0.00)",
                                           "Leadership: 0.00 (0.00)",
                                           "Popularity: 0.00 (0.00)",
                                           "Power: 0.00",
                                           "Rank: 1",
                                           "Mood: 0 of 0",
                                           "Condition: 0",
                                           "Last Interrupt: None"};
    const char* const profile = "Advisor Profile";
    ExpectPage(run, "profile 0", profile, quill);
    ExpectPage(run, "profile 0 again", profile, quill);
    ExpectPage(run, "profile 0 back", profile, quill);
    for (const char* c : {"profile 1", "profile 1 after h", "profile 1 after agenda", "profile 1 after agenda again",
                          "profile 1 after suggestions", "profile 1 after suggestions again", "profile 1 redrawn"})
        ExpectPage(run, c, profile, cole);
    ExpectPage(run, "profile 5", profile, eyre);

    // All 25 concerns held: Left from the first shows the last.
    const std::vector<std::string> first = {
        "1 of 25",   "Type: 3", "Num Times: 1", "Urgency: Maximum Urgency", "HotSpot ID: 0", "Country ID: Afghanistan",
        "Weight: 60"};
    ExpectPage(run, "concern 0", "Advisor Concerns", first);
    // An urgency no name is given for (a saved world edited past the range).
    ExpectPage(
        run, "concern 24", "Advisor Concerns",
        {"25 of 25", "Type: 5", "Num Times: 0", "Urgency: ?", "HotSpot ID: 173", "Country ID: Zimbabwe", "Weight: 4"});
    ExpectPage(run, "concern 0 again", "Advisor Concerns", first);
    ExpectPage(
        run, "concern 1", "Advisor Concerns",
        {"2 of 25", "Type: 3", "Num Times: 0", "Urgency: No Urgency", "HotSpot ID: 174", "Country ID: None", "Weight: 2"});

    const std::vector<std::string> newer = {"Interrupt: 1 of 2",          "Type: 7",           "State: Answered",
                                            "Response Time: None",        "Num Times: 3",      "Subject ID: 0",
                                            "Subject Value: -8, 2000000", "Urgency: Urgent",   "Ego: 0.50",
                                            "Influence: 10.25",           "Leadership: 20.50", "Popularity: 30.75"};
    ExpectPage(run, "agenda 0", "Advisor Interrupts", newer);
    ExpectPage(run, "agenda 1", "Advisor Interrupts",
               {"Interrupt: 2 of 2", "Type: 0", "State: ?", "Response Time: September 30, 1993... 9:00", "Num Times: 0",
                "Subject ID: -1", "Subject Value: 0, 0", "Urgency: ?", "Ego: 0.00", "Influence: 0.00",
                "Leadership: 0.00", "Popularity: 0.00"});
    ExpectPage(run, "agenda again", "Advisor Interrupts", newer);

    // Advice on Afghanistan still standing: (A); an action code past the
    // 26 names: "?".
    const std::vector<std::string> afghan = {"Suggestion: 1 of 3",
                                             "Action ID: 26 (?)",
                                             "State: Pending",
                                             "Suggestion Time: None",
                                             "Response Time: January 6, 1993... 14:00",
                                             "Num Times: 1 of 4",
                                             "Subject ID: Afghanistan (A)",
                                             "Ego: 1.50",
                                             "Ambition: 3.25",
                                             "Influence: 55.00",
                                             "Leadership: 40.00",
                                             "Popularity: 30.50"};
    ExpectPage(run, "suggestion 0", "Advisor Suggestions", afghan);
    ExpectPage(run, "suggestion 1", "Advisor Suggestions",
               {"Suggestion: 2 of 3", "Action ID: 25 (Deploy Troops)", "State: Answered Late",
                "Suggestion Time: January 1, 1993... 14:00", "Response Time: None", "Num Times: 0 of 0",
                "Subject ID: United States (C)", "Ego: 0.00", "Ambition: 0.00", "Influence: 0.00", "Leadership: 0.00",
                "Popularity: 0.00"});
    ExpectPage(run, "suggestion 2", "Advisor Suggestions",
               {"Suggestion: 3 of 3", "Action ID: 1 (Promote Human Rights Reform)", "State: Expired",
                "Suggestion Time: January 1, 1993... 15:00", "Response Time: January 1, 1993... 16:00",
                "Num Times: 2 of 2", "Subject ID: None (C)", "Ego: 0.00", "Ambition: 0.00", "Influence: 0.00",
                "Leadership: 0.00", "Popularity: 0.00"});
    ExpectPage(run, "suggestions again", "Advisor Suggestions", afghan);

    // The action suggestions by country, then post: Quill's first 36 of her
    // 37 on Afghanistan (the states and the actions in turn).
    std::vector<std::string> quillAfghan = {"1 of 5", "Country: Afghanistan", "Advisor: Quill, Ada"};
    for (int i = 0; i < 36; ++i) quillAfghan.push_back(AdviceRow(ActionNames[i % 26], kAdviceStates[i % 4]));
    const char* const advice = "Action Suggestions";
    ExpectPage(run, "advice 0", advice, quillAfghan);
    ExpectPage(run, "advice 1", advice,
               {"2 of 5", "Country: Afghanistan", "Advisor: Cole, Ben", AdviceRow("?", "Pending")});
    ExpectPage(run, "advice 2", advice,
               {"3 of 5", "Country: United States", "Advisor: Cole, Ben", AdviceRow("Deploy Troops", "Answered Late")});
    ExpectPage(run, "advice 3", advice,
               {"4 of 5", "Country: Zimbabwe", "Advisor: Quill, Ada", AdviceRow("Execute Nuclear Strike", "Answered")});
    ExpectPage(run, "advice 4", advice,
               {"5 of 5", "Country: Zimbabwe", "Advisor: Eyre, Dora", AdviceRow("Regulate Trade", "Expired")});
    ExpectPage(run, "advice wrapped", advice, quillAfghan);
    ExpectPage(run, "advice again", advice, quillAfghan);

    // The cases: F keeps those whose target was found, F again all.
    const char* const cases = "VexilVrell Events";
    const std::vector<std::string> pending = {"1 of 3",
                                              "Event ID: 0003",
                                              "Time: January 2, 1993... 14:00",
                                              "State: Pending",
                                              "Time Between Clues: 28800",
                                              "Is Found/Stopped: False/False",
                                              "Advisors: 1 2 3",
                                              "Num Clues: 2",
                                              "Num Clues Left: 2",
                                              "Next Clue Time: None",
                                              "Under Investigation: None"};
    const std::vector<std::string> happened = {"1 of 2",
                                               "Event ID: 0012",
                                               "Time: January 3, 1993... 14:00",
                                               "State: Happened",
                                               "Time Between Clues: 3600",
                                               "Is Found/Stopped: True/True",
                                               "Advisors: 0 4 5",
                                               "Num Clues: 3",
                                               "Num Clues Left: 0",
                                               "Next Clue Time: January 1, 1993... 15:00",
                                               "Under Investigation: 2"};
    const std::vector<std::string> closed = {"2 of 2",
                                             "Event ID: 4321",
                                             "Time: September 30, 1993... 9:00",
                                             "State: Closed",
                                             "Time Between Clues: 0",
                                             "Is Found/Stopped: True/False",
                                             "Advisors: 9 9 9",
                                             "Num Clues: 0",
                                             "Num Clues Left: 0",
                                             "Next Clue Time: None",
                                             "Under Investigation: 0"};
    ExpectPage(run, "case 0", cases, pending);
    ExpectPage(run, "found 0", cases, happened);
    ExpectPage(run, "found wrapped", cases, closed);
    ExpectPage(run, "case 0 again", cases, pending);
    std::vector<std::string> last = closed;
    last[0] = "3 of 3";
    ExpectPage(run, "case 2", cases, last);
}

TEST_F(DebugPages, EachSwitchLetterTogglesItsLine)
{
    const TChildRun run = RunChild(SwitchesChild);
    const std::vector<TSwitchByte> table = Switches();
    auto page = [&](const std::string& bytes) {
        std::vector<std::string> lines;
        for (size_t i = 0; i < table.size(); ++i) {
            char line[80];
            std::snprintf(line, sizeof line, table[i].Line, bytes[i] == '1' ? "On" : "Off");
            lines.push_back(line);
        }
        return lines;
    };
    // A new Cabinet Wars world: decoys shown, advisors acting, no traitor
    // game, the intrusion's time limit and page locking on, the voice queue
    // cleared at a new world; the developer's displays, the QRec list and
    // the nervous gestures and sound fill off.
    const std::string start = "110000010000011";
    EXPECT_EQ(run.Notes.at("bytes start"), start);
    ExpectPage(run, "switches", "Switches", page(start));
    // Each letter, small or capital, toggles its own line and byte.
    std::string bytes = start;
    for (size_t i = 0; i < table.size(); ++i) {
        bytes[i] = bytes[i] == '1' ? '0' : '1';
        const std::string key(1, table[i].Key);
        EXPECT_EQ(run.Notes.at("bytes " + key), bytes) << key;
        ExpectPage(run, "after " + key, "Switches", page(bytes));
    }
    std::vector<std::string> menu = {run.Pages.count("menu after P") ? run.Pages.at("menu after P").Lines.at(0) : ""};
    menu.insert(menu.end(), kMenuChoices.begin(), kMenuChoices.end());
    ExpectPage(run, "menu after P", "VexilVrell Debug Menu", menu);
    ExpectPage(run, "switches again", "Switches", page(bytes));
    ExpectPage(run, "menu after @", "VexilVrell Debug Menu", menu);
    // M on: the world's two new entries wait on the QRec list.
    const std::string queued = run.Notes.at("lists before");
    const int count = std::stoi(queued.substr(queued.find(' ') + 1));
    EXPECT_EQ(queued.substr(0, queued.find(' ')), "0");
    EXPECT_EQ(run.Notes.at("lists held"), "2 " + std::to_string(count));
    ExpectPage(run, "pass two", "Switches", page(bytes));
    for (size_t i = 0; i < table.size(); ++i) {
        bytes[i] = bytes[i] == '1' ? '0' : '1';
        const std::string key(1, table[i].Key);
        EXPECT_EQ(run.Notes.at("bytes back " + key), bytes) << key;
        ExpectPage(run, std::string("back ") + key, "Switches", page(bytes));
        // Until M goes off the list holds them; then they are queued.
        EXPECT_EQ(run.Notes.at("lists " + key),
                  i < 12 ? "2 " + std::to_string(count) : "0 " + std::to_string(count + 2))
            << key;
    }
    EXPECT_EQ(bytes, start);
}
namespace {

const std::vector<std::string> kLauncher = {"1) Action",
                                            "2) Intro",
                                            "3) Outro",
                                            "4) Entrance/Transition",
                                            "5) Advisor Room",
                                            "6) VexilVrell Taunt",
                                            "7) Accusation (Guilty)",
                                            "8) Accusation (Innocent)",
                                            "9) Post Accusation"};
const std::vector<std::string> kOutro = {"1) Assassinate Player", "2) Impeach Player",  "3) Re-Election",
                                         "4) Lose Election",      "5) Game Exit",       "6) Tracer Intro",
                                         "7) VV Level 1 Done",    "8) VV Level 2 Done", "9) VV Level 3 Done"};
const std::vector<std::string> kAction = {
    "1) Nuke (Non-US)", "2) Nuke (US)", "3) Human Rights",    "4) Assassinate Leader", "5) Coup",
    "6) Espionage",     "7) Sabotage",  "8) Surgical Strike", "9) VV Nuke US"};
const std::vector<std::string> kAdvisors = {"1) Orv", "2) Ixm", "3) Dwy", "4) Ogw",    "5) Vos",
                                            "6) Ewb", "7) Elk", "8) Saq", "9) Yzolde", "0) Huxtane"};

// The page of an advisor picked for a taunt: his name as the title, the
// prompt centred in the window (x 300, y 220: the twentieth row).
std::vector<std::string> Prompt()
{
    std::vector<std::string> lines(19, "");
    lines.push_back("@300 Select 'A' thru 'V'.");
    return lines;
}

// A scene's note, "files=,a,b, reason=.. outside=.. music=..", by field.
struct TSceneNote {
    std::string Files;
    std::string Reason, Outside, Music;
    bool Opened(const std::string& name) const { return Files.find("," + name + ",") != std::string::npos; }
};
TSceneNote SceneNote(const TChildRun& run, const std::string& scene)
{
    TSceneNote n;
    const auto it = run.Notes.find(scene);
    if (it == run.Notes.end()) return n;
    std::stringstream in(it->second);
    for (std::string f; in >> f;) {
        const size_t eq = f.find('=');
        const std::string k = f.substr(0, eq), v = f.substr(eq + 1);
        if (k == "files")
            n.Files = v;
        else if (k == "reason")
            n.Reason = v;
        else if (k == "outside")
            n.Outside = v;
        else if (k == "music")
            n.Music = v;
    }
    return n;
}

} // namespace

TEST_F(DebugPages, TheLauncherPlaysTheFilmsAndThePresidencysScenes)
{
    const TChildRun run = RunChild(FilmsChild);
    const char* const launcher = "Cinematics";
    for (const char* page : {"launcher", "launcher after 4", "launcher after 5", "launcher after intro 3",
                             "launcher after game intro", "launcher after vv intro", "launcher at the end"})
        ExpectPage(run, page, launcher, kLauncher);
    for (const char* page : {"intro", "intro again", "intro third"})
        ExpectPage(run, page, "Intro", {"1) Game Intro", "2) VexilVrell Intro"});
    ExpectPage(run, "outro", "Outro", kOutro);
    ExpectPage(run, "outro again", "Outro", kOutro);

    // 4 and 5 open nothing, and the music plays on.
    EXPECT_EQ(run.Notes.at("music before"), "1");
    for (const char* k : {"4", "5"}) {
        const TSceneNote n = SceneNote(run, k);
        EXPECT_EQ(n.Files, ",") << k;
        EXPECT_EQ(n.Music, "1") << k;
        EXPECT_EQ(n.Outside, "same") << k;
    }
    // The intro page first fades the music out over a second.
    const int fade = std::stoi(run.Notes.at("fade"));
    EXPECT_GE(fade, 1000);
    EXPECT_LT(fade, 1500);

    struct Row {
        const char* Scene;
        std::vector<std::string> Opened; // one of each group of names
        const char* Reason;
        const char* Music;
    } const rows[] = {
        // The game's intro film, its first and last animations; the
        // traitor's intro film.
        {"game intro", {"intro11.flc", "intro21.flc"}, "0", "0"},
        {"vv intro", {"vv_intro.flc", "vv_intr2.flc"}, "0", "0"},
        // The player's assassination (one of two scenes) sets its end
        // reason first: 162.
        {"assassinate", {"warning.flc", "ass1.flc|ass3.flc"}, "162", "0"},
        // Removal from office: 2000, its first panel's mp11; the outro's
        // music starts even when the game goes on.
        {"impeach", {"mp11.cmp", "outro.cmp"}, "2000", "1"},
        // The re-election, its own panel music; the end reason untouched.
        {"re-election", {"panelmu2.cmp", "mp1.cmp", "mp2.cmp", "vv_enter.flc"}, "2000", "0"},
        {"lose election", {"mp1.cmp", "mp3.cmp", "outro.cmp"}, "2001", "1"},
        {"tracer", {"mp16.cmp", "mp20.cmp", "vv_enter.flc"}, "2001", "0"},
        {"level 1", {"mp21.cmp", "mp23.cmp"}, "2001", "0"},
        {"level 2", {"mp24.cmp", "mp25.cmp"}, "2001", "0"},
        {"level 3", {"mp26.cmp", "mp28.cmp"}, "2001", "0"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.Scene);
        const TSceneNote n = SceneNote(run, row.Scene);
        for (const std::string& names : row.Opened) {
            bool any = false;
            std::stringstream in(names);
            for (std::string name; std::getline(in, name, '|');) any |= n.Opened(name);
            EXPECT_TRUE(any) << names << " in " << n.Files;
        }
        EXPECT_EQ(n.Reason, row.Reason);
        // The game goes on: the screen and the palette given back as they
        // stood.
        EXPECT_EQ(n.Outside, "same");
        EXPECT_EQ(n.Music, row.Music);
    }
    EXPECT_FALSE(SceneNote(run, "game intro").Opened("vv_intro.flc"));
    EXPECT_FALSE(SceneNote(run, "vv intro").Opened("intro11.flc"));
    // The screen is erased before the traitor's film begins its fade.
    EXPECT_EQ(run.Notes.at("vv intro first poll"), "0");
}

TEST_F(DebugPages, TheLauncherPlaysTheActionFilmsTauntsAndAccusations)
{
    const TChildRun run = RunChild(ScenesChild);
    // The picture taken away for the clip alone is the test's own miss.
    {
        const std::string files = e2e::ReadText(root_ / "files.log");
        std::string kept, line;
        std::istringstream lines(files);
        while (std::getline(lines, line))
            if (line.find("vvadvis\\h1.flc") == std::string::npos) kept += line + "\n";
        std::ofstream(root_ / "files.log", std::ios::trunc) << kept;
    }
    const char* const launcher = "Cinematics";
    for (const char* page :
         {"launcher", "launcher after action x", "launcher after advisors Esc", "launcher after advisors x",
          "launcher after orv 7",
          "launcher after huxtane 8", "launcher after orv 9", "launcher after huxtane 9", "launcher after huxtane a",
          "launcher after huxtane b", "launcher after yzolde V", "launcher at the end"})
        ExpectPage(run, page, launcher, kLauncher);
    ExpectPage(run, "action", "Action", kAction);
    ExpectPage(run, "action again", "Action", kAction);
    for (const char* page :
         {"advisors", "advisors after W", "advisors again", "advisors for 7", "advisors for 7 after x",
          "advisors for 7 again"})
        ExpectPage(run, page, "Advisors", kAdvisors);
    // Only a digit picks an advisor: x (past '9') returns with no film or voice.
    EXPECT_EQ(run.Notes.at("files after advisors x"), ",");
    // A digit picks the advisor (0 the tenth); W lies past V: back to the list.
    ExpectPage(run, "orv", "Orv", Prompt());
    ExpectPage(run, "huxtane", "Huxtane", Prompt());
    ExpectPage(run, "yzolde", "Yzolde", Prompt());
    std::vector<std::string> menu = {run.Pages.count("menu at the end") ? run.Pages.at("menu at the end").Lines.at(0)
                                                                        : ""};
    menu.insert(menu.end(), kMenuChoices.begin(), kMenuChoices.end());
    ExpectPage(run, "menu at the end", "VexilVrell Debug Menu", menu);

    struct Row {
        const char* Scene;
        std::vector<std::string> Opened; // one of each group of names
        const char* Music;
    } const rows[] = {
        // The action films with the return flag: the music comes back.
        {"nuke", {"cinpnuk1.flc", "cinpnuk2.flc", "cinpnuk3.flc"}, "1"},
        {"nuke us", {"cinpnuk3.flc", "us_nuke.flc"}, "1"},
        {"human rights", {"cinhr.flc"}, "1"},
        {"assassinate leader", {"cinasdag.flc|cinasgun.flc|cinaspoi.flc"}, "1"},
        {"coup", {"cincoup.flc"}, "1"},
        {"espionage", {"cinesp1.flc", "cinesp2.flc"}, "1"},
        {"sabotage", {"cinsab.flc"}, "1"},
        {"surgical strike", {"cinsurgs.flc"}, "1"},
        // The end of the world for the viewer: screen, music and palette
        // given back.
        {"vv nuke us", {"syswarn1.cmp", "cinpnuk3.flc", "us_nuke.flc"}, "1"},
        // Taunt pictures by letter from A: Huxtane's h0, Yzolde's y21; a
        // taunt clip of the advisor.
        {"huxtane a", {"h0.flc", "huxvvt"}, "0"},
        {"huxtane b", {"huxvvt"}, "0"},
        {"yzolde V", {"y21.flc", "yzovvt"}, "0"},
        // Guilty (7) and innocent (8) by the advisor's scripts; after
        // them the post-accusation comment, kind 2 for Orv ("%s%s.cmp"
        // with vvc1a .. gvv5), kind 1 for the others ("%svvas%d.cmp").
        {"orv 7", {"orv_glt.cin"}, "0"},
        {"huxtane 8", {"hux_inn.cin"}, "0"},
        {"orv 9", {"orv_pst.cin", "orvvvc1a.cmp|orvvvc1b.cmp|orvvvc1c.cmp|orvgvv3.cmp|orvgvv4.cmp|orvgvv5.cmp"}, "0"},
        {"huxtane 9", {"hux_pst.cin", "huxvvas1.cmp|huxvvas2.cmp"}, "0"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.Scene);
        const TSceneNote n = SceneNote(run, row.Scene);
        for (const std::string& names : row.Opened) {
            bool any = false;
            std::stringstream in(names);
            for (std::string name; std::getline(in, name, '|');)
                any |= name.find('.') == std::string::npos ? n.Files.find("," + name) != std::string::npos
                                                           : n.Opened(name);
            EXPECT_TRUE(any) << names << " in " << n.Files;
        }
        // The screen and the palette as they stood (the animation that ran
        // after Yzolde's taunt aside).
        if (row.Scene != std::string("yzolde V")) {
            EXPECT_EQ(n.Outside, "same");
        }
        EXPECT_EQ(n.Music, row.Music);
        EXPECT_EQ(n.Reason, "0");
    }
    EXPECT_FALSE(SceneNote(run, "huxtane b").Opened("h1.flc"));
    EXPECT_FALSE(SceneNote(run, "huxtane 8").Opened("hux_glt.cin"));

    // A taunt with its picture: the palette fades out, in to the picture,
    // out again after the clip and in to the screen given back, each in
    // steps; the screen's animation stands still meanwhile; the clip's
    // sound is freed, the pointer shown again, the palette switches back.
    const std::string fades = "runs=-16+16-16+16";
    EXPECT_EQ(run.Notes.at("huxtane a taunt"),
              fades + " animation=0 slots=as before pointer=as before palette flags=10");
    EXPECT_EQ(run.Notes.at("yzolde V taunt"),
              fades + " animation=0 slots=as before pointer=as before palette flags=10");
    EXPECT_EQ(run.Notes.at("animation after"), "1");
    // Without the picture the palette is never touched, and a key cuts the
    // clip at once.
    EXPECT_EQ(run.Notes.at("huxtane b taunt"),
              "runs=none animation=0 slots=as before pointer=as before palette flags=10");
    EXPECT_LT(std::stoi(run.Notes.at("huxtane b cut")), 100);
}

TEST_F(DebugPages, TheGameExitEndsTheGame)
{
    const TChildRun run = RunChild(GameExitChild);
    ExpectPage(run, "outro", "Outro", kOutro);
    // The game-over screen (1000), the end reason of a player who quit.
    EXPECT_EQ(run.Notes.at("exit"), "1000 -1");
    EXPECT_EQ(run.Notes.at("after"), "1000");
}

TEST_F(DebugPages, AMissingOrEmptyHistoryShowsNothingAndAMissingTroopFileEndsTheGame)
{
    int status = -1;
    const TChildRun run = RunChild(MissingFilesChild, &status);
    for (const char* page : {"menu after no history", "menu after an empty history"}) {
        std::vector<std::string> menu = {run.Pages.count(page) ? run.Pages.at(page).Lines.at(0) : ""};
        menu.insert(menu.end(), kMenuChoices.begin(), kMenuChoices.end());
        ExpectPage(run, page, "VexilVrell Debug Menu", menu);
    }
    // The game's error 99 for the troop file it cannot read.
    EXPECT_EQ(status, 99);
}

TEST_F(DebugPages, WithoutTheDeveloperSwitchTheDeveloperKeysOpenNothing)
{
    const TChildRun run = RunChild(NoSwitchChild);
    for (const char* key : {"F12", "F5", "F6"}) EXPECT_EQ(run.Notes.at(key), "none") << key;
}

TEST_F(DebugPages, TheEntryDialogTakesAFileNameForEachAnimationTest)
{
    const TChildRun run = RunChild(EntryChild);
    for (const char* n : {"1", "2"}) {
        SCOPED_TRACE(n);
        const std::string k = std::string(" ") + n;
        // 300 x 124 at (10, 350); the title at (14, 14) in colour 20, its
        // line from 14 to 262 at y 24 in colour 4, the prompt at (14, 44);
        // the entry at (14, 54), 272 x 20, and the button at (14, 84),
        // 58 x 26; the entry emptied; the pointer on the entry's middle
        // and held to the window.
        EXPECT_EQ(run.Notes.at("dialog" + k), "10,350 300x124");
        EXPECT_EQ(run.Notes.at("title" + k), std::string("20 FLC Test ") + n);
        EXPECT_EQ(run.Notes.at("line" + k), "14..262 in colour 4");
        EXPECT_EQ(run.Notes.at("prompt" + k), "255 Enter FLC file to play:");
        EXPECT_EQ(run.Notes.at("controls" + k), " entry 14,54 272x20 button 14,84 58x26");
        EXPECT_EQ(run.Notes.at("text" + k), "[]");
        EXPECT_EQ(run.Notes.at("pointer" + k), "160,414");
        EXPECT_EQ(run.Notes.at("held" + k), "10,350");
    }
    // Accepted: the dialog closed, the pointer free while the file typed
    // plays (films 1 and 2); Shift+F5 and Shift+F6 play each test's own
    // again (films 3 and 4).
    for (const char* n : {"1", "2", "3", "4"})
        EXPECT_EQ(run.Notes.at(std::string("film pointer ") + n), "0,0 dialog closed") << "film " << n;
    EXPECT_EQ(run.Notes.at("files 1"), ",h0.flc,");
    EXPECT_EQ(run.Notes.at("files 2"), ",y21.flc,");
    EXPECT_EQ(run.Notes.at("files 3"), ",y21.flc,");
    EXPECT_EQ(run.Notes.at("files 4"), ",h0.flc,");
}
