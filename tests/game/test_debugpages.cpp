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
#include "game/game_play.h"
#include "game/game_run.h"
#include "game/hotkeys.h"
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
using gameplay::RunFor;
using gameplay::RunUntil;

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

// A page as a row of the report under its label: the title, its colour and
// centre; each line's text and colour, and the centre of a line read off the
// lines' grid.
void WritePage(const std::string& label, const TPageRead& p)
{
    gamerun::Row row(label);
    row.Set("window", true).Set("title", p.Title.Text).Set("title colour", p.Title.Colour);
    row.Set("title centre", p.Title.Centre).Set("lines", p.Rows.size());
    int centred = 0;
    for (size_t i = 0; i < p.Rows.size(); ++i) {
        const std::string n = std::to_string(i + 1);
        row.Set("line " + n, p.Rows[i].Text).Set("colour " + n, p.Rows[i].Colour);
        if (p.Rows[i].Centre >= 0) {
            row.Set("centre " + n, p.Rows[i].Centre);
            ++centred;
        }
    }
    row.Set("centred", centred);
}

// ---- the keys, each given once the page before it stands ----------------------------

// A step: the page standing is read (when labelled) and written, then the
// key is given. Menu steps wait for the menu to wait for a key under a
// page of the developer window that has stood still for a third of a
// second; Closed steps for the window to be gone for a second.
struct TStep {
    std::string Key;                    // a key by name, "click" (a press outside the window), "" for none
    std::string Read;                   // the label the page is written under
    std::function<void()> Do = nullptr; // noted or changed before the key
    bool Closed = false;
};

struct TRunner {
    std::vector<TStep> Steps;
    size_t Next = 0;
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
            WritePage(s.Read, ReadPage(w));
        else
            gamerun::Row(s.Read).Set("window", false);
    }
    if (s.Do) s.Do();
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
// the last key. Steps that stop coming write the row "stuck".
void Run(std::vector<TStep> steps, uint64_t limitMs = 600000)
{
    g_runner = TRunner{};
    g_runner.Steps = std::move(steps);
    g_runner.KeyAt = Plat_NowMicros();
    Plat_AddPollHook(StepHook);
    const bool done = RunUntil([] { return g_runner.Next >= g_runner.Steps.size(); }, limitMs);
    if (!done) {
        const TStep& s = g_runner.Steps[g_runner.Next];
        gamerun::Row("stuck").Set("step", g_runner.Next).Set("key", s.Key).Set("read", s.Read);
    }
    RunFor(1000);
    Plat_RemovePollHook(StepHook);
}

// A step list, built as the child's keys go.
struct TSteps : std::vector<TStep> {
    void Add(std::string key, std::string read, std::function<void()> f = nullptr)
    {
        push_back({std::move(key), std::move(read), std::move(f)});
    }
    void Closed(std::string key, std::function<void()> f = nullptr)
    {
        push_back({std::move(key), "", std::move(f), true});
    }
};

// The child's start: a new world of the mode, the game started with the
// developer switch; the world's clock stands and the pointer rests outside
// the developer window.
void StartAsDeveloper(int mode)
{
    gameplay::StartAsPlayer(mode, {"/s", "/sunflowers"});
    GameState.ClockOn = 0;
    Headless_MoveMouse(634, 474);
    RunFor(500);
    LearnFont();
}

// ---- the pages as the parent checks them ----------------------------------------------

class DebugPages : public gamerun::InstalledGameTest {
protected:
    // The child's report; the steps all given.
    gamerun::TReport RunChild(const std::function<void()>& child, int status = 0)
    {
        const gamerun::TReport rep = game_.Run(child, {status, {}});
        EXPECT_FALSE(rep.Has("stuck")) << "the steps stopped: " << rep.Find("stuck")->Text();
        return rep;
    }

    // A page as the menu lays it out: the title centred at the top (x 300 of
    // the 600-wide window) in colour 20, the lines in colour 255; a line
    // given as "@centre text" stands off the lines' grid, centred there.
    static void ExpectPage(const gamerun::TReport& rep, const std::string& label, const std::string& title,
                           const std::vector<std::string>& lines)
    {
        gamerun::TFields want = {{"window", true},
                                 {"title", title},
                                 {"title colour", 20},
                                 {"title centre", 300},
                                 {"lines", lines.size()}};
        int centred = 0;
        for (size_t i = 0; i < lines.size(); ++i) {
            const std::string n = std::to_string(i + 1);
            std::string text = lines[i];
            if (!text.empty() && text[0] == '@') {
                const size_t space = text.find(' ');
                want.emplace_back("centre " + n, text.substr(1, space - 1));
                text = text.substr(space + 1);
                ++centred;
            }
            want.emplace_back("line " + n, text);
            want.emplace_back("colour " + n, lines[i].empty() ? -1 : 255);
        }
        want.emplace_back("centred", centred);
        EXPECT_ROW(rep, label, want);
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

// The menu as a page shows it: its first line, the largest free block (its
// figure as it stands, after "RAM: "); then the choices.
std::vector<std::string> Menu(const gamerun::TReport& rep, const std::string& page)
{
    std::string ram = rep(page, "line 1");
    if (ram.rfind("RAM: ", 0) != 0) ram = "RAM: <the largest free block>";
    std::vector<std::string> menu = {ram};
    menu.insert(menu.end(), kMenuChoices.begin(), kMenuChoices.end());
    return menu;
}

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

void PutQueue()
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

void PutVoice()
{
    static char clip[] = "sysvoice\\sysin5.cmp";
    g_saved.Current = VOICE_Current, g_saved.VoiceCount = VOICE_QueueCount;
    g_saved.Sounding = VOICE_Sounding, g_saved.Idle = VOICE_Idle;
    VOICE_Current = TVoiceQueueEntry{clip, 4, 2, 3, -1, 7};
    VOICE_QueueCount = 3, VOICE_Sounding = 1, VOICE_Idle = 1;
}

void EmptyVoice()
{
    VOICE_Current = TVoiceQueueEntry{};
    VOICE_QueueCount = 0, VOICE_Sounding = 0, VOICE_Idle = 0;
}

void PutBack()
{
    VOICE_Current = g_saved.Current, VOICE_QueueCount = g_saved.VoiceCount;
    VOICE_Sounding = g_saved.Sounding, VOICE_Idle = g_saved.Idle;
    std::copy(g_saved.Queue.begin(), g_saved.Queue.end(), QSTUFF_Queue);
    QSTUFF_QueueCount = int16_t(g_saved.Queue.size());
    WriteFile("EVENT.RUN", g_saved.History);
    WriteFile("TROOPS.FIL", g_saved.Troops);
}

// The advisor's animation: paused (one pause more) while the menu stands,
// resumed after.
gamerun::TFields Gestures()
{
    return {{"paused", int(ADV_GesturePauseCount)}, {"gestures", int(ADV_GesturesOn)}};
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

void ViewersChild()
{
    StartAsDeveloper(2);
    static uint64_t before = 0;
    TSteps steps;
    steps.Closed("F12", [] {
        PutQueue();
        HoldAnimations();
        gamerun::Row("before the menu").Set(Gestures());
        before = Whole();
    });
    // A capital letter opens its choice as the small one does.
    steps.Add("A", "menu", [] { gamerun::Row("menu open").Set("ram", LargestFreeBlock()).Set(Gestures()); });
    // Right and Left, the grey keys and the keypad's, page through the
    // entries and wrap.
    const size_t n = QueueRows().size();
    for (size_t i = 0; i < n; ++i) steps.Add(i % 2 ? "Right" : "KP6", "queue " + std::to_string(i));
    steps.Add("KP4", "queue wrapped right");
    steps.Add("Left", "queue wrapped left");
    steps.Add("Esc", "queue back");
    steps.Add("c", "menu after queue");
    steps.Add("Right", "history 0");
    steps.Add("KP6", "history 1");
    steps.Add("Right", "history 2");
    steps.Add("KP4", "history wrapped right");
    steps.Add("Esc", "history wrapped left");
    // The file is read afresh each time.
    steps.Add("C", "menu after history");
    steps.Add("Esc", "history again");
    steps.Add("k", "menu after history again");
    steps.Add("KP6", "troops 0");
    steps.Add("Left", "troops 1");
    steps.Add("Esc", "troops back");
    steps.Add("K", "menu after troops");
    steps.Add("Esc", "troops again");
    steps.Add("J", "menu after troops again");
    steps.Add("i", "menu after J", PutVoice);
    steps.Add("x", "voice", EmptyVoice);
    steps.Add("i", "menu after voice");
    steps.Add("Esc", "voice empty");
    // Any key past K closes the menu.
    steps.Add("L", "menu after voice empty", PutBack);
    steps.Closed("F12", [] {
        gamerun::Row("after the menu").Set(Gestures()).Set("screen", Whole() == before ? "same" : "changed");
    });
    // So does a press.
    steps.Add("click", "menu again");
    steps.Closed("", [] { gamerun::Row("after the click").Set(Gestures()); });
    Run(steps);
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

void PutAdvisors()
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

void PutAdvisorsBack()
{
    for (int i = 0; i < CABINET_POSTS; ++i) *ADV_Cabinet[i] = g_adv.Saved[i];
    VRELL_CaseListHead = g_adv.Head, VRELL_CaseListTail = g_adv.Tail;
}

void AdvisorsChild()
{
    StartAsDeveloper(2);
    TSteps steps;
    steps.Closed("F12", PutAdvisors);
    steps.Add("b", "");
    steps.Add("H", "profile 0");
    steps.Add("KP4", "concern 0");
    steps.Add("Right", "concern 24");
    steps.Add("Right", "concern 0 again");
    steps.Add("Esc", "concern 1");
    steps.Add("KP6", "profile 0 again");
    // Without concerns H stays on the profile.
    steps.Add("h", "profile 1");
    steps.Add("i", "profile 1 after h");
    steps.Add("KP6", "agenda 0");
    steps.Add("Esc", "agenda 1");
    // Each list is taken afresh when it opens.
    steps.Add("I", "profile 1 after agenda");
    steps.Add("Esc", "agenda again");
    steps.Add("s", "profile 1 after agenda again");
    steps.Add("Right", "suggestion 0");
    steps.Add("Right", "suggestion 1");
    steps.Add("Esc", "suggestion 2");
    steps.Add("S", "profile 1 after suggestions");
    steps.Add("Esc", "suggestions again");
    steps.Add("g", "profile 1 after suggestions again");
    steps.Add("Left", "profile 1 redrawn");
    steps.Add("KP4", "profile 0 back");
    steps.Add("Esc", "profile 5");
    steps.Add("e", "menu after profiles");
    for (int i = 0; i < 5; ++i) steps.Add(i % 2 ? "KP6" : "Right", "advice " + std::to_string(i));
    steps.Add("Esc", "advice wrapped");
    steps.Add("E", "menu after advice");
    steps.Add("Esc", "advice again");
    steps.Add("d", "menu after advice again");
    steps.Add("F", "case 0");
    steps.Add("Right", "found 0");
    steps.Add("F", "found wrapped");
    steps.Add("Left", "case 0 again");
    steps.Add("Esc", "case 2");
    steps.Add("Esc", "menu after cases", PutAdvisorsBack);
    steps.Closed("");
    Run(steps);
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

// The switches' bytes, each under its letter; with the QRec list's entries
// and the queue's when asked.
void NoteSwitches(const std::string& when, bool lists = false)
{
    gamerun::Row row("switches " + when);
    for (const TSwitchByte& s : Switches()) row.Set(std::string(1, s.Key), *s.Byte);
    if (lists) row.Set("held", QRecListCount()).Set("queued", QSTUFF_QueueCount);
}

void NoteLists(const std::string& when)
{
    gamerun::Row("lists " + when).Set("held", QRecListCount()).Set("queued", QSTUFF_QueueCount);
}

// Two entries held on the QRec list while M is on.
void HoldTwo()
{
    NoteLists("before");
    for (int i = 0; i < 2; ++i) {
        TQueueRec q{};
        q.timevalue = uint32_t(GAME_EPOCH + GameState.GameSeconds) + 86400u * uint32_t(30 + i);
        q.EventType = ET_COUNTRY_ACTION, q.eventcode = 2, q.ActingCountry = 0, q.VictimCountry = 173;
        q.RecordStatus = RS_PENDING, q.oldambition = 1.0f, q.oldethic = 1.0f;
        std::memset(q.WhoKnew, 0xFF, 3);
        q.Parent = -1, q.Probability = 1.0, q.VVCaseId = -1;
        AddQueueEntry(&q);
    }
    NoteLists("held");
}

void SwitchesChild()
{
    StartAsDeveloper(2);
    TSteps steps;
    steps.Closed("F12", [] { NoteSwitches("at the start"); });
    steps.Add("g", "");
    // Each letter once, small and capital in turn; then a letter past O
    // returns to the menu.
    const std::string first = "aBcDeFgHiJkLmNo";
    steps.Add(first.substr(0, 1), "switches");
    for (size_t i = 0; i < first.size(); ++i) {
        const std::string key = i + 1 < first.size() ? first.substr(i + 1, 1) : "P";
        const std::string letter(1, char('A' + i));
        steps.Add(key, "after " + letter, [letter] { NoteSwitches("after " + letter); });
    }
    steps.Add("G", "menu after P");
    steps.Add("@", "switches again");
    steps.Add("Esc", "menu after @");
    steps.Closed("F12", HoldTwo);
    steps.Add("G", "");
    // Back as they were: while M stays on, the list keeps its entries; M
    // off queues them and empties it.
    const std::string second = "AbCdEfGhIjKlMnO";
    steps.Add(second.substr(0, 1), "pass two");
    for (size_t i = 0; i < second.size(); ++i) {
        const std::string key = i + 1 < second.size() ? second.substr(i + 1, 1) : "Esc";
        const std::string letter(1, char('A' + i));
        steps.Add(key, "back " + letter, [letter] { NoteSwitches("back " + letter, true); });
    }
    steps.Add("Esc", "menu at the end");
    steps.Closed("");
    Run(steps);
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
gamerun::TFields SceneFields()
{
    return {{"files", OpenedSince()},
            {"reason", GAME_EndReason},
            {"outside", Outside() == g_outsideBefore ? "same" : "changed"},
            {"music", int(SOSUI_Stream.Playing)}};
}
void NoteScene(const std::string& scene)
{
    gamerun::Row("scene " + scene).Set(SceneFields());
}
std::function<void()> Scene(const std::string& name)
{
    return [name] { NoteScene(name); };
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
void FilmsChild(const fs::path& fileLog)
{
    StartAsDeveloper(2);
    g_opened.Log = fileLog;
    TSteps steps;
    steps.Closed("F12", [] {
        HoldAnimations();
        g_outsideBefore = Outside();
        OpenedSince();
        gamerun::Row("before the launcher").Set("music", int(SOSUI_Stream.Playing));
    });
    steps.Add("f", "");
    // 4 and 5 only redraw the page; the music plays on.
    steps.Add("4", "launcher");
    steps.Add("5", "launcher after 4", Scene("4"));
    steps.Add("2", "launcher after 5", [] {
        NoteScene("5");
        Arm();
    });
    // A key the intro page does not list goes back to the launcher.
    steps.Add("3", "intro", [] {
        gamerun::Row("intro page").Set("music fade ms", (g_watch.MusicStopped - g_watch.From) / 1000);
    });
    steps.Add("2", "launcher after intro 3");
    steps.Add("1", "intro again", [] { MarkPalette(0x1200); });
    steps.Add("2", "launcher after game intro", Scene("game intro"));
    steps.Add("2", "intro third", [] {
        MarkPalette(0x2200);
        Arm();
    });
    // The first poll's screen: its one colour, -1 when it has more.
    steps.Add("3", "launcher after vv intro", [] {
        gamerun::Row("scene vv intro").Set(SceneFields()).Set("first poll colour", g_watch.FirstPoll);
    });
    const std::vector<std::pair<std::string, std::string>> outros = {
        {"1", "assassinate"}, {"2", "impeach"}, {"3", "re-election"}, {"4", "lose election"},
        {"6", "tracer"},      {"7", "level 1"}, {"8", "level 2"},     {"9", "level 3"}};
    for (size_t i = 0; i < outros.size(); ++i) {
        steps.Add(outros[i].first, i == 0 ? "outro" : "");
        steps.Add("3", "", Scene(outros[i].second));
    }
    steps.Add("x", "outro again");
    steps.Add("Esc", "launcher at the end");
    steps.Add("Esc", "menu at the end");
    steps.Closed("");
    Plat_AddPollHook(Watch);
    Run(steps, 1800000);
}

// What a taunt left besides its scene: the palette's fades, the screen's
// animation at its highest, the sound slots, the pointer and the film
// palette's switches; how soon the clip fell silent after a key cut it.
void NoteTaunt(const std::string& name)
{
    gamerun::Row row("scene " + name);
    row.Set(SceneFields())
        .Set("fades", Runs())
        .Set("animation", g_watch.CurFlicPlaying)
        .Set("sound slots", SoundSlotsInUse() == g_watch.Slots ? "as before" : "changed")
        .Set("pointer", GUI_CursorHideCount == g_watch.Hidden ? "as before" : "changed")
        .Set("palette writes", int(FLC_WritePalette))
        .Set("palette kept", int(FLC_KeepPalette));
    if (g_watch.CutVoice)
        row.Set("cut ms", g_watch.SilentAt && g_watch.CutAt ? (g_watch.SilentAt - g_watch.CutAt) / 1000 : 99999);
    g_watch.Armed = false;
}

// The action films, the taunts and the accusations.
void ScenesChild(const fs::path& fileLog)
{
    StartAsDeveloper(2);
    g_opened.Log = fileLog;
    TSteps steps;
    steps.Closed("F12", [] {
        HoldAnimations();
        g_outsideBefore = Outside();
        OpenedSince();
    });
    steps.Add("f", "");
    const char* actions[] = {"nuke",      "nuke us",  "human rights",    "assassinate leader", "coup",
                             "espionage", "sabotage", "surgical strike", "vv nuke us"};
    steps.Add("1", "launcher");
    for (int k = 1; k <= 9; ++k) {
        steps.Add(std::to_string(k), k == 1 ? "action" : "");
        steps.Add("1", "", Scene(actions[k - 1]));
    }
    steps.Add("x", "action again");
    // The taunts: a digit picks the advisor, a letter A to V the picture.
    steps.Add("6", "launcher after action x");
    steps.Add("1", "advisors");
    steps.Add("W", "orv");
    steps.Add("0", "advisors after W");
    steps.Add("a", "huxtane", [] {
        MarkPalette(0x4200);
        Arm();
    });
    steps.Add("6", "launcher after huxtane a", [] { NoteTaunt("huxtane a"); });
    // Without its picture the clip alone is spoken; a key cuts it short.
    steps.Add("0", "");
    // (The pictures' folder is a bare one of the player's drive for the
    // while: the CD is shared with every other test.)
    static char dataDir[sizeof GameConfig.DataDir];
    steps.Add("b", "", [] {
        std::filesystem::create_directories(std::filesystem::current_path().parent_path() / "bare" / "vvadvis");
        std::memcpy(dataDir, GameConfig.DataDir, sizeof dataDir);
        std::snprintf(GameConfig.DataDir, sizeof GameConfig.DataDir, "C:\\bare\\");
        MarkPalette(0x5200);
        Arm(true);
    });
    steps.Add("6", "launcher after huxtane b", [] {
        NoteTaunt("huxtane b");
        std::memcpy(GameConfig.DataDir, dataDir, sizeof dataDir);
    });
    // The screen's animation stands still while the taunt shows and runs
    // again after it.
    steps.Add("9", "");
    steps.Add("V", "yzolde", [] {
        if (CurFlic) CurFlic->IsPlaying = 1;
        Arm();
    });
    steps.Add("6", "launcher after yzolde V", [] {
        NoteTaunt("yzolde V");
        gamerun::Row("after the taunts").Set("animation", CurFlic ? int(CurFlic->IsPlaying) : -1);
        HoldAnimations();
        RunFor(0);
    });
    steps.Add("Esc", "advisors again", [] { g_outsideBefore = Outside(); });
    // The accusations by the advisor picked.
    steps.Add("7", "launcher after advisors Esc");
    // A key past the digits leaves the list for the launcher, nothing played.
    steps.Add("x", "advisors for 7", [] { OpenedSince(); });
    steps.Add("7", "launcher after advisors x", [] { gamerun::Row("advisors x").Set("files", OpenedSince()); });
    steps.Add("1", "advisors for 7 after x");
    steps.Add("8", "launcher after orv 7", Scene("orv 7"));
    steps.Add("0", "");
    steps.Add("9", "launcher after huxtane 8", Scene("huxtane 8"));
    steps.Add("1", "");
    steps.Add("9", "launcher after orv 9", Scene("orv 9"));
    steps.Add("0", "");
    steps.Add("7", "launcher after huxtane 9", Scene("huxtane 9"));
    steps.Add("Esc", "advisors for 7 again");
    steps.Add("Esc", "launcher at the end");
    steps.Add("Esc", "menu at the end");
    steps.Closed("");
    Plat_AddPollHook(Watch);
    Run(steps, 1800000);
}

// The outro's "5) Game Exit": the game ends on the game-over screen, the
// end reason that of a player who quit.
void GameExitChild()
{
    StartAsDeveloper(2);
    Run({{"F12", "", HoldAnimations, true},
         {"f", ""},
         {"3", "launcher"},
         {"5", "outro"},
         {"Esc", "menu after the exit",
          [] { gamerun::Row("game exit").Set("screen", GameState.ScreenCode).Set("reason", GAME_EndReason); }},
         {"", "", [] { gamerun::Row("after the exit").Set("screen", GameState.ScreenCode); }, true}});
}

// The history file missing or empty: the menu at once. The troop file
// missing: the game ends.
void MissingFilesChild()
{
    StartAsDeveloper(2);
    Run({{"F12", "", [] { Dos_remove("EVENT.RUN"); }, true},
         {"c", ""},
         {"C", "menu after no history", [] { WriteFile("EVENT.RUN", {}); }},
         {"k", "menu after an empty history", [] { Dos_remove("TROOPS.FIL"); }}});
}

// Without the developer switch F12 and F5 open nothing.
void NoSwitchChild()
{
    gameplay::StartAsPlayer(2);
    GameState.ClockOn = 0;
    for (const char* key : {"F12", "F5", "F6"}) {
        gameplay::RunScript(gameplay::Key(key) + gameplay::Idle(1000));
        gamerun::Row(key).Set("window", TopWindow() != nullptr);
    }
}

// ---- the developer's entry dialog --------------------------------------------------------

// The dialog as it stands a while after it opened, and the pointer: its
// place, its texts, its line, its controls (offsets from the window's
// corner), the entry's text, where the pointer is and where it is held to.
struct TEntryWatch {
    int Opened = 0, Films = 0;
    uint64_t OpenSince = 0;
    bool Noted = false, FilmNoted = false;
} g_entry;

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
        HideCursor();
        // The entry's frame lies under the prompt's last row.
        const TRow title = ReadRow(w, 14, true), prompt = ReadRow(w, 44, true, 9);
        // The line under the title: the pixels of 10..266 at y 24 that are
        // not in colour 4 just where 14..262 is.
        int lineOff = 0;
        for (int x = 10; x <= 266; ++x) {
            const int p = MW_GetPixel(w->Head.X + 1 + x, w->Head.Y + 1 + 24);
            lineOff += (p == 4) != (x >= 14 && x <= 262);
        }
        ShowCursor();
        gamerun::Row row("dialog " + std::to_string(e.Opened));
        row.Set("at", std::to_string(w->Head.X) + "," + std::to_string(w->Head.Y))
            .Set("size", std::to_string(w->Head.W) + "x" + std::to_string(w->Head.H))
            .Set("title", title.Text)
            .Set("title colour", title.Colour)
            .Set("prompt", prompt.Text)
            .Set("prompt colour", prompt.Colour)
            .Set("line off", lineOff);
        int n = 0;
        for (const TControl* c : w->Controls->Members) {
            if (!c) continue;
            const std::string k = "control " + std::to_string(++n);
            row.Set(k, c->Kind == CTL_ENTRY ? "entry" : "button")
                .Set(k + " at", std::to_string(c->X - w->Head.X) + "," + std::to_string(c->Y - w->Head.Y))
                .Set(k + " size", std::to_string(c->W) + "x" + std::to_string(c->H))
                .Set(k + " hidden", c->State == CS_HIDDEN);
        }
        row.Set("controls", n).Set("entry text", DEV_EntryText).Set("pointer", gameplay::PointerText());
        Headless_MoveMouse(0, 0);
        row.Set("held pointer", gameplay::PointerText());
    }
    // While the film of the name typed plays, the pointer is free again.
    if (DEV_TestFlic && !e.FilmNoted) {
        e.FilmNoted = true;
        ++e.Films;
        Headless_MoveMouse(0, 0);
        gamerun::Row("film " + std::to_string(e.Films))
            .Set("pointer", gameplay::PointerText())
            .Set("dialog", open ? "open" : "closed");
    }
    if (!DEV_TestFlic) e.FilmNoted = false;
}

void EntryChild(const fs::path& fileLog)
{
    using namespace gameplay;
    StartAsDeveloper(2);
    g_opened.Log = fileLog;
    Plat_AddPollHook(WatchEntry);
    OpenedSince();
    // The pointer rests on the door first (its help leaves the text centred
    // on a baseline); the dialog at (10, 350): its entry's middle at 160,
    // 414, its button's at 53, 447.
    auto enter = [](const char* key, const char* name) {
        return Move(320, 290) + Wait(1500) + Key(key) + Wait(1500) + QuickClick(160, 414) + Wait(300) + Type(name) +
               Key("Enter") + Wait(300) + QuickClick(53, 447) + Idle(3000);
    };
    RunScript(enter("F5", "d:\\vvadvis\\h0.flc"));
    gamerun::Row("files 1").Set("opened", OpenedSince());
    RunScript(enter("F6", "d:\\vvadvis\\y21.flc"));
    gamerun::Row("files 2").Set("opened", OpenedSince());
    // Each test replays its own file.
    RunScript(Key("Shift+F6") + Idle(3000));
    gamerun::Row("files 3").Set("opened", OpenedSince());
    RunScript(Key("Shift+F5") + Idle(3000));
    gamerun::Row("files 4").Set("opened", OpenedSince());
}

} // namespace

TEST_F(DebugPages, TheQueueHistoryTroopAndVoicePagesShowEachField)
{
    const gamerun::TReport run = RunChild(ViewersChild);
    // The menu: the largest free block, then the eleven choices.
    const std::vector<std::string> menu = Join({"RAM: " + run("menu open", "ram")}, kMenuChoices);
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
    EXPECT_ROW(run, "before the menu", "paused=0|gestures=1");
    EXPECT_ROW(run, "menu open", "paused=-1|gestures=0");
    EXPECT_ROW(run, "after the menu", "paused=0|gestures=1|screen=same");
    EXPECT_ROW(run, "after the click", "paused=0|gestures=1");
}

TEST_F(DebugPages, TheAdvisorPagesShowEachAdvisorAndHisLists)
{
    const gamerun::TReport run = RunChild(AdvisorsChild);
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
    const gamerun::TReport run = RunChild(SwitchesChild);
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
    // The bytes, each under its letter.
    auto fields = [&](const std::string& bytes) {
        gamerun::TFields f;
        for (size_t i = 0; i < table.size(); ++i) f.emplace_back(std::string(1, table[i].Key), bytes[i] == '1');
        return f;
    };
    const std::string start = "110000010000011";
    EXPECT_ROW(run, "switches at the start", fields(start));
    ExpectPage(run, "switches", "Switches", page(start));
    // Each letter, small or capital, toggles its own line and byte.
    std::string bytes = start;
    for (size_t i = 0; i < table.size(); ++i) {
        bytes[i] = bytes[i] == '1' ? '0' : '1';
        const std::string key(1, table[i].Key);
        EXPECT_ROW(run, "switches after " + key, fields(bytes));
        ExpectPage(run, "after " + key, "Switches", page(bytes));
    }
    const std::vector<std::string> menu = Menu(run, "menu after P");
    ExpectPage(run, "menu after P", "VexilVrell Debug Menu", menu);
    ExpectPage(run, "switches again", "Switches", page(bytes));
    ExpectPage(run, "menu after @", "VexilVrell Debug Menu", menu);
    // M on: the world's two new entries wait on the QRec list.
    ASSERT_ROW(run, "lists before", "held=0");
    const int count = std::stoi(run("lists before", "queued"));
    EXPECT_ROW(run, "lists held", {{"held", 2}, {"queued", count}});
    ExpectPage(run, "pass two", "Switches", page(bytes));
    for (size_t i = 0; i < table.size(); ++i) {
        bytes[i] = bytes[i] == '1' ? '0' : '1';
        const std::string key(1, table[i].Key);
        // Until M goes off the list holds them; then they are queued.
        gamerun::TFields want = fields(bytes);
        want.emplace_back("held", i < 12 ? 2 : 0);
        want.emplace_back("queued", i < 12 ? count : count + 2);
        EXPECT_ROW(run, "switches back " + key, want);
        ExpectPage(run, "back " + key, "Switches", page(bytes));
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

// Whether a row's files (",a,b,") hold the name; a name without an
// extension, any file whose name begins with it.
bool Opened(const gamerun::TReport& rep, const std::string& row, const std::string& name)
{
    const bool stem = name.find('.') == std::string::npos;
    return rep(row, "files").find("," + name + (stem ? "" : ",")) != std::string::npos;
}

// A scene played from the launcher: its row's fields, and of each group of
// names ("a.flc|b.flc") one file it opened.
struct TScene {
    std::string Name;
    std::string Expect;
    std::vector<std::string> Opened;
};

void ExpectScenes(const gamerun::TReport& rep, const std::vector<TScene>& scenes, const std::string& always)
{
    gamerun::ExpectTable(rep, scenes, always);
    for (const TScene& scene : scenes)
        for (const std::string& group : scene.Opened) {
            bool any = false;
            std::stringstream in(group);
            for (std::string name; std::getline(in, name, '|');) any |= Opened(rep, scene.Name, name);
            EXPECT_TRUE(any) << scene.Name << ": none of " << group << " in " << rep(scene.Name, "files");
        }
}

} // namespace

TEST_F(DebugPages, TheLauncherPlaysTheFilmsAndThePresidencysScenes)
{
    const gamerun::TReport run = RunChild([&] { FilmsChild(game_.FileLog); });
    const char* const launcher = "Cinematics";
    for (const char* page : {"launcher", "launcher after 4", "launcher after 5", "launcher after intro 3",
                             "launcher after game intro", "launcher after vv intro", "launcher at the end"})
        ExpectPage(run, page, launcher, kLauncher);
    for (const char* page : {"intro", "intro again", "intro third"})
        ExpectPage(run, page, "Intro", {"1) Game Intro", "2) VexilVrell Intro"});
    ExpectPage(run, "outro", "Outro", kOutro);
    ExpectPage(run, "outro again", "Outro", kOutro);

    // 4 and 5 open nothing, and the music plays on.
    EXPECT_ROW(run, "before the launcher", "music=1");
    for (const char* k : {"scene 4", "scene 5"}) EXPECT_ROW(run, k, "files=,|music=1|outside=same");
    // The intro page first fades the music out over a second.
    const double fade = run.Number("intro page", "music fade ms");
    EXPECT_GE(fade, 1000);
    EXPECT_LT(fade, 1500);

    // The game goes on after each: the screen and the palette given back
    // as they stood.
    ExpectScenes(run,
                 {
                     // The game's intro film, its first and last animations;
                     // the traitor's intro film.
                     {"scene game intro", "reason=0|music=0", {"intro11.flc", "intro21.flc"}},
                     {"scene vv intro", "reason=0|music=0", {"vv_intro.flc", "vv_intr2.flc"}},
                     // The player's assassination (one of two scenes) sets its
                     // end reason first: 162.
                     {"scene assassinate", "reason=162|music=0", {"warning.flc", "ass1.flc|ass3.flc"}},
                     // Removal from office: 2000, its first panel's mp11; the
                     // outro's music starts even when the game goes on.
                     {"scene impeach", "reason=2000|music=1", {"mp11.cmp", "outro.cmp"}},
                     // The re-election, its own panel music; the end reason
                     // untouched.
                     {"scene re-election",
                      "reason=2000|music=0",
                      {"panelmu2.cmp", "mp1.cmp", "mp2.cmp", "vv_enter.flc"}},
                     {"scene lose election", "reason=2001|music=1", {"mp1.cmp", "mp3.cmp", "outro.cmp"}},
                     {"scene tracer", "reason=2001|music=0", {"mp16.cmp", "mp20.cmp", "vv_enter.flc"}},
                     {"scene level 1", "reason=2001|music=0", {"mp21.cmp", "mp23.cmp"}},
                     {"scene level 2", "reason=2001|music=0", {"mp24.cmp", "mp25.cmp"}},
                     {"scene level 3", "reason=2001|music=0", {"mp26.cmp", "mp28.cmp"}},
                 },
                 "outside=same");
    EXPECT_FALSE(Opened(run, "scene game intro", "vv_intro.flc"));
    EXPECT_FALSE(Opened(run, "scene vv intro", "intro11.flc"));
    // The screen is erased before the traitor's film begins its fade.
    EXPECT_ROW(run, "scene vv intro", "first poll colour=0");
}

TEST_F(DebugPages, TheLauncherPlaysTheActionFilmsTauntsAndAccusations)
{
    const gamerun::TReport run = RunChild([&] { ScenesChild(game_.FileLog); });
    // The picture taken away for the clip alone is the test's own miss.
    gamerun::ForgetInFileLog(game_.FileLog, "vvadvis\\h1.flc");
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
    EXPECT_ROW(run, "advisors x", "files=,");
    // A digit picks the advisor (0 the tenth); W lies past V: back to the list.
    ExpectPage(run, "orv", "Orv", Prompt());
    ExpectPage(run, "huxtane", "Huxtane", Prompt());
    ExpectPage(run, "yzolde", "Yzolde", Prompt());
    ExpectPage(run, "menu at the end", "VexilVrell Debug Menu", Menu(run, "menu at the end"));

    // The screen and the palette as they stood after each (the animation
    // that ran after Yzolde's taunt aside).
    ExpectScenes(run,
                 {
                     // The action films with the return flag: the music comes
                     // back.
                     {"scene nuke", "music=1|outside=same", {"cinpnuk1.flc", "cinpnuk2.flc", "cinpnuk3.flc"}},
                     {"scene nuke us", "music=1|outside=same", {"cinpnuk3.flc", "us_nuke.flc"}},
                     {"scene human rights", "music=1|outside=same", {"cinhr.flc"}},
                     {"scene assassinate leader", "music=1|outside=same", {"cinasdag.flc|cinasgun.flc|cinaspoi.flc"}},
                     {"scene coup", "music=1|outside=same", {"cincoup.flc"}},
                     {"scene espionage", "music=1|outside=same", {"cinesp1.flc", "cinesp2.flc"}},
                     {"scene sabotage", "music=1|outside=same", {"cinsab.flc"}},
                     {"scene surgical strike", "music=1|outside=same", {"cinsurgs.flc"}},
                     // The end of the world for the viewer: screen, music and
                     // palette given back.
                     {"scene vv nuke us", "music=1|outside=same", {"syswarn1.cmp", "cinpnuk3.flc", "us_nuke.flc"}},
                     // Taunt pictures by letter from A: Huxtane's h0, Yzolde's
                     // y21; a taunt clip of the advisor.
                     {"scene huxtane a", "music=0|outside=same", {"h0.flc", "huxvvt"}},
                     {"scene huxtane b", "music=0|outside=same", {"huxvvt"}},
                     {"scene yzolde V", "music=0", {"y21.flc", "yzovvt"}},
                     // Guilty (7) and innocent (8) by the advisor's scripts;
                     // after them the post-accusation comment, kind 2 for Orv
                     // ("%s%s.cmp" with vvc1a .. gvv5), kind 1 for the others
                     // ("%svvas%d.cmp").
                     {"scene orv 7", "music=0|outside=same", {"orv_glt.cin"}},
                     {"scene huxtane 8", "music=0|outside=same", {"hux_inn.cin"}},
                     {"scene orv 9",
                      "music=0|outside=same",
                      {"orv_pst.cin", "orvvvc1a.cmp|orvvvc1b.cmp|orvvvc1c.cmp|orvgvv3.cmp|orvgvv4.cmp|orvgvv5.cmp"}},
                     {"scene huxtane 9", "music=0|outside=same", {"hux_pst.cin", "huxvvas1.cmp|huxvvas2.cmp"}},
                 },
                 "reason=0");
    EXPECT_FALSE(Opened(run, "scene huxtane b", "h1.flc"));
    EXPECT_FALSE(Opened(run, "scene huxtane 8", "hux_glt.cin"));

    // A taunt with its picture: the palette fades out, in to the picture,
    // out again after the clip and in to the screen given back, each in
    // steps; the screen's animation stands still meanwhile; the clip's
    // sound is freed, the pointer shown again, the film palette's switches
    // back as they were.
    const std::string after = "animation=0|sound slots=as before|pointer=as before|palette writes=1|palette kept=0";
    EXPECT_ROW(run, "scene huxtane a", "fades=-16+16-16+16|" + after);
    EXPECT_ROW(run, "scene yzolde V", "fades=-16+16-16+16|" + after);
    EXPECT_ROW(run, "after the taunts", "animation=1");
    // Without the picture the palette is never touched, and a key cuts the
    // clip at once.
    EXPECT_ROW(run, "scene huxtane b", "fades=none|" + after);
    EXPECT_LT(run.Number("scene huxtane b", "cut ms"), 100);
}

TEST_F(DebugPages, TheGameExitEndsTheGame)
{
    const gamerun::TReport run = RunChild(GameExitChild);
    ExpectPage(run, "outro", "Outro", kOutro);
    // The game-over screen (1000), the end reason of a player who quit.
    EXPECT_ROW(run, "game exit", "screen=1000|reason=-1");
    EXPECT_ROW(run, "after the exit", "screen=1000");
}

TEST_F(DebugPages, AMissingOrEmptyHistoryShowsNothingAndAMissingTroopFileEndsTheGame)
{
    // The game's error 99 for the troop file it cannot read.
    const gamerun::TReport run = RunChild(MissingFilesChild, 99);
    for (const char* page : {"menu after no history", "menu after an empty history"})
        ExpectPage(run, page, "VexilVrell Debug Menu", Menu(run, page));
}

TEST_F(DebugPages, WithoutTheDeveloperSwitchTheDeveloperKeysOpenNothing)
{
    const gamerun::TReport run = RunChild(NoSwitchChild);
    for (const char* key : {"F12", "F5", "F6"}) EXPECT_ROW(run, key, "window=0");
}

TEST_F(DebugPages, TheEntryDialogTakesAFileNameForEachAnimationTest)
{
    const gamerun::TReport run = RunChild([&] { EntryChild(game_.FileLog); });
    for (const std::string n : {"1", "2"}) {
        // 300 x 124 at (10, 350); the title at (14, 14) in colour 20, its
        // line from 14 to 262 at y 24 in colour 4, the prompt at (14, 44);
        // the entry at (14, 54), 272 x 20, and the button at (14, 84),
        // 58 x 26; the entry emptied; the pointer on the entry's middle
        // and held to the window.
        EXPECT_ROW(run, "dialog " + n,
                   {{"at", "10,350"},
                    {"size", "300x124"},
                    {"title", "FLC Test " + n},
                    {"title colour", 20},
                    {"line off", 0},
                    {"prompt", "Enter FLC file to play:"},
                    {"prompt colour", 255},
                    {"controls", 2},
                    {"control 1", "entry"},
                    {"control 1 at", "14,54"},
                    {"control 1 size", "272x20"},
                    {"control 1 hidden", 0},
                    {"control 2", "button"},
                    {"control 2 at", "14,84"},
                    {"control 2 size", "58x26"},
                    {"control 2 hidden", 0},
                    {"entry text", ""},
                    {"pointer", "160,414"},
                    {"held pointer", "10,350"}});
    }
    // Accepted: the dialog closed, the pointer free while the file typed
    // plays (films 1 and 2); Shift+F5 and Shift+F6 play each test's own
    // again (films 3 and 4).
    for (const char* film : {"film 1", "film 2", "film 3", "film 4"})
        EXPECT_ROW(run, film, "pointer=0,0|dialog=closed");
    EXPECT_ROW(run, "files 1", "opened=,h0.flc,");
    EXPECT_ROW(run, "files 2", "opened=,y21.flc,");
    EXPECT_ROW(run, "files 3", "opened=,y21.flc,");
    EXPECT_ROW(run, "files 4", "opened=,h0.flc,");
}
