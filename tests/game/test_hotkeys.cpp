// The hot keys: the table of keys in the installed game, each opening its
// tool (the developers' only with the developer switch), the animation
// tests, the statement test; and the Country Locator's two keys on each
// screen.
#include <algorithm>
#include <array>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "advisors/gestures.h"
#include "engine/gui_fixture.h"
#include "engine/READFLC.h"
#include "engine/gameconfig.h"
#include "game/debugmenu.h"
#include "game/game_play.h"
#include "game/game_run.h"
#include "game/hotkeys.h"
#include "platform/headless.h"
#include "platform/mw.h"
#include "platform/mw_input.h"
#include "platform/pools.h"
#include "sectors/VORTEX1.h"
#include "sectors/overview.h"
#include "sectors/sectorbar.h"
#include "shell/curcountry.h"
#include "shell/cabinet.h"
#include "shell/gamestate.h"
#include "sim/simport.h"
#include "sim/simworld.h"

namespace fs = std::filesystem;

// ---- the hot keys in the installed game -------------------------------------------------

namespace {

class HotKeys : public gamerun::InstalledGameTest {};
using gameplay::Idle;
using gameplay::RunScript;

// What a row's keys made the game draw: the texts that name a tool, with
// their places and colours, once each; the statements' headers counted.
struct TRowWatch {
    struct TDrawn {
        std::string Text;
        int X, Y, Colour;
        bool operator==(const TDrawn&) const = default;
    };
    std::vector<TDrawn> Drawn;
    std::map<std::string, int> Heads; // "From: ..." lines of the statements
    int WindowsAtStart = 0, WindowsMost = 0;
    // The animation tests: each animation opened, as it played.
    struct TPlay {
        std::string Name;
        int Mode = -1, Preload = -1, Ring = -1, Whole = -1, LastFrame = -1, Frames = -1;
        int MostLevel = -99; // the pointer's highest level while it played
    };
    std::vector<TPlay> Plays;
    const TFlic* Playing = nullptr;
    // The door's animation under the palette viewer: its frame at two moments.
    uint64_t From = 0;
    int FrameEarly = -1, FrameLate = -1;
    uint64_t NextNudge = 0;
    int Nudges = 0;
} g_row;

const char* const kToolTexts[] = {"FLC Test 1",       "FLC Test 2",          "Enter FLC file to play:",
                                  "Gesture Script #:", "Left Click for Info", "VexilVrell Debug Menu",
                                  "# VVEvents:",      "Current Simulation Speed: "};

void NoteToolText(const TMwPort* port, const TMwRect* cells, const char* text, int length)
{
    const std::string t(text, size_t(length));
    if (t.rfind("From: ", 0) == 0) {
        ++g_row.Heads[t];
        return;
    }
    for (const char* k : kToolTexts)
        if (t.rfind(k, 0) == 0) {
            const TRowWatch::TDrawn d{t, cells->Left, cells->Top, int(port->PenColor & 0xFF)};
            if (std::find(g_row.Drawn.begin(), g_row.Drawn.end(), d) == g_row.Drawn.end()) g_row.Drawn.push_back(d);
        }
}

void WatchRow()
{
    g_row.WindowsMost = std::max(g_row.WindowsMost, int(PoolInUse("windows")));
    if (DEV_TestFlic) {
        if (g_row.Playing != DEV_TestFlic) {
            g_row.Playing = DEV_TestFlic;
            TRowWatch::TPlay p;
            p.Name = DEV_TestFlic->Name ? DEV_TestFlic->Name : "";
            p.Mode = DEV_TestFlic->Mode;
            p.Preload = DEV_TestFlic->PreloadTime;
            p.Ring = DEV_TestFlic->RingSize;
            p.Whole = DEV_TestFlic->WholeFile;
            p.Frames = DEV_TestFlic->Header.Frames;
            g_row.Plays.push_back(p);
        }
        TRowWatch::TPlay& p = g_row.Plays.back();
        p.LastFrame = std::max(p.LastFrame, int(DEV_TestFlic->CurFrame));
        p.MostLevel = std::max(p.MostLevel, MW_CursorLevel());
    } else {
        g_row.Playing = nullptr;
    }
    const uint64_t t = Plat_NowMicros() - g_row.From;
    if (CurFlic && g_row.FrameEarly < 0 && t >= 500000) g_row.FrameEarly = CurFlic->CurFrame;
    if (CurFlic && g_row.FrameLate < 0 && t >= 2500000) g_row.FrameLate = CurFlic->CurFrame;
    // A tool still open long after its row (opened by a key that should not
    // have opened it) is closed as a player would, so that the rows after
    // it still run: Esc, a right press, each tool's own close button.
    if (t >= 200000000 && Plat_NowMicros() >= g_row.NextNudge) {
        g_row.NextNudge = Plat_NowMicros() + 200000;
        static const int closers[][3] = {{585, 235, MW_BUTTON_LEFT}, {115, 245, MW_BUTTON_LEFT},
                                         {53, 447, MW_BUTTON_LEFT},  {100, 425, MW_BUTTON_LEFT},
                                         {320, 2, MW_BUTTON_RIGHT}};
        const int n = g_row.Nudges++ % 6;
        if (n == 5) Headless_KeyByName("Esc");
        else Headless_Click(closers[n][0], closers[n][1], closers[n][2]);
    }
}

// The flags the developer switch sets, as a game started without it and
// with it has them.
void NoDeveloperSwitch()
{
    GameState.DevFlicTests = GameState.DevScreenCapture = GameState.DevPaletteViewer = GameState.DevDebugMenu = 0;
}
void DeveloperSwitch()
{
    GameState.DevFlicTests = GameState.DevScreenCapture = GameState.DevPaletteViewer = GameState.DevDebugMenu = 1;
}
// The Chief of Staff the last advisor consulted, as after a visit to the
// office.
void ChiefOfStaffConsulted() { ADV_CurrentAdvisor = ADV_Cabinet[0]; }
// Statements shown a second each, noted as they are shown.
void StatementsASecond()
{
    GameState.MessageSeconds = 1;
    SIM_Transcript.clear();
    SIM_TranscriptOn = 1;
}

struct TKeyRow {
    const char* Name;
    std::string Input;
    // "name=value" fields joined by '|': tool, the first text drawn that
    // names a tool; drawn, all of them, with their places (drawn at) and
    // colours; played, the animations the tests played, the first of them
    // with its load mode, preload, ring, whole, last frame of frames and
    // the pointer while it played.
    std::string Expect;
    void (*Before)() = nullptr;
};

// The entry dialog at (10, 350): its text entry at (14, 54), 272 x 20, and
// "Accept Entry" at (14, 84), 58 x 26, inside it.
std::string FlcTest(const char* key, const char* file)
{
    return std::string("key ") + key + "\nwait 500\nclick 143 414\nwait 200\ntype " + file +
           "\nkey Enter\nwait 200\nclick 53 447\n" + Idle(3000);
}

std::vector<TKeyRow> KeyRows()
{
    // Six frames of 150 ms, played whole, streamed (load mode 2) with the
    // buffer of vv.cfg's fourth animation line (12288000 bytes, more than
    // the file: the ring holds the whole file, 2068 and 2350 bytes) and a
    // preload of 1.5 s, as typed: no directory before it.
    // (The names as the report writes a field's backslash.)
    const std::string orvFile = gamerun::Escape("advisors\\orv_rupt.flc");
    const std::string huxFile = gamerun::Escape("advisors\\hux_rupt.flc");
    const std::string play = "|mode=2|preload=1500|whole=1|last frame=5|frames=6";
    const std::string orv = "played=" + orvFile + "|ring=2068" + play;
    const std::string hux = "played=" + huxFile + "|ring=2350" + play;
    return {
        // Without the developer switch the tools' keys do nothing.
        {"no switch: g, F5, F6, Shift+F5, Shift+F6, F10, F11, F12, Alt+V",
         "key g\nwait 300\nkey F5\nwait 300\nkey F6\nwait 300\nkey Shift+F5\nwait 300\nkey Shift+F6\nwait 300\n"
         "key F10\nwait 300\nkey F11\nwait 300\nkey F12\nwait 300\nkey Alt+V\n" +
             Idle(500),
         "drawn=|windows=0|played=|screen=200", NoDeveloperSwitch},
        // With it: no file typed yet, the replays open nothing.
        {"switch: Shift+F5, Shift+F6 before any test", "key Shift+F5\nwait 300\nkey Shift+F6\n" + Idle(500),
         "drawn=|played=|screen=200", DeveloperSwitch},
        // The entry dialog: its title at (14, 14) in colour 20, its prompt
        // at (14, 44) in 255 (inside the window at 10, 350: 25, 365 and 25,
        // 395 on the screen); the file played with the pointer hidden, the
        // handle cleared after, the name kept, the entry emptied.
        {"F5: a file typed and accepted", FlcTest("F5", "advisors\\orv_rupt.flc"),
         "drawn=FLC Test 1;Enter FLC file to play:|drawn at=25,365;25,395|drawn colours=20;255|" + orv +
             "|pointer=hidden|open=0|name1=" + orvFile + "|name2=|entry="},
        {"F6: another file typed and accepted", FlcTest("F6", "advisors\\hux_rupt.flc"),
         "drawn=FLC Test 2;Enter FLC file to play:|drawn at=25,365;25,395|drawn colours=20;255|" + hux +
             "|pointer=hidden|open=0|name1=" + orvFile + "|name2=" + huxFile + "|entry="},
        // The replays: each its own test's file, the pointer left shown.
        {"Shift+F5: test 1's file again", "key Shift+F5\n" + Idle(3000), "drawn=|" + orv + "|pointer=shown|open=0"},
        {"Shift+F6: test 2's file again", "key Shift+F6\n" + Idle(3000), "drawn=|" + hux + "|pointer=shown|open=0"},
        // Shift+c is the clock key too: the question, 1 for an hour.
        {"C: the clock speed dialog, then 1", "key C\nwait 800\nkey 1\n" + Idle(7000),
         "speed=1|tool=Current Simulation Speed: 1 Hour per Second"},
        // The capture dialog: its name entry at (110, 200 + 10), its button
        // at (110, 240); the next press ends it and writes the file.
        {"F10: the capture dialog, a name typed", "key F10\nwait 300\nclick 112 212\nwait 100\ntype hotkey\n"
         "key Enter\nwait 100\nclick 112 242\nwait 300\nclick 320 240\n" + Idle(500),
         "capture=1|windows=1|screen=200"},
        // The palette viewer: the door's animation runs on under it; a right
        // press ends it.
        {"F11: the palette viewer, a right press", "key F11\nwait 3000\nclick 320 240 right\n" + Idle(500),
         "tool=Left Click for Info|windows=1|runs=1|screen=200"},
        {"F12: the debug menu, Esc", "key F12\nwait 500\nkey Esc\n" + Idle(500),
         "tool=VexilVrell Debug Menu|screen=200"},
        // The advisor test dialog (500 x 150 at 100, 100), closed by its
        // CANCEL at (480, 130) inside.
        {"g: the advisor test dialog, CANCEL", "key g\nwait 500\nclick 585 235\n" + Idle(500),
         "tool=Gesture Script #:|screen=200", ChiefOfStaffConsulted},
        // The traitor's debug window (540 x 350 at 50, 100), closed by its
        // exit at (20, 310) inside.
        {"Alt+V: the traitor's debug window, its exit", "key Alt+V\nwait 500\nclick 100 425\n" + Idle(500),
         "tool=# VVEvents:|screen=200"},
        // Every statement of condemnation: condemn1.txt's 24, then the 91
        // of condemn2.txt, each from country 37 to the U.S. (162).
        {"B: the statement test", "key B\n" + Idle(130000), "statements=all|heads=115|otherheads=0|screen=200",
         StatementsASecond},
    };
}

// The statements the test shows, from the game's data: each line with "#T"
// as the target's adjective (other marks dropped).
std::vector<std::string> AllStatements()
{
    std::vector<std::string> out;
    for (const char* name : {"condemn1.txt", "condemn2.txt"}) {
        std::ifstream in(name);
        for (std::string line; std::getline(in, line);) {
            if (!line.empty() && line.back() == '\r') line.pop_back();
            std::string text;
            for (size_t i = 0; i < line.size(); ++i) {
                if (line[i] != '#') text += line[i];
                else if (++i < line.size() && line[i] == 'T') text += CountryAdjective(US_COUNTRY);
            }
            if (!text.empty()) out.push_back(text);
        }
    }
    return out;
}

std::string Joined(const std::vector<std::string>& v)
{
    std::string out;
    for (const std::string& s : v) out += (out.empty() ? "" : ";") + s;
    return out;
}

void HotKeysChild()
{
    // The developer switch is the developer's word after the slash.
    gameplay::StartAsPlayer(1, {"/s", std::string("/") + TGameConfig{}.DeveloperWord});
    MW_SetTextHook(NoteToolText);
    Plat_AddPollHook(WatchRow);
    gamerun::Row("start")
        .Set("screen", GameState.ScreenCode)
        .Set("flic tests", GameState.DevFlicTests)
        .Set("screen capture", GameState.DevScreenCapture)
        .Set("palette viewer", GameState.DevPaletteViewer)
        .Set("debug menu", GameState.DevDebugMenu);
    for (const TKeyRow& row : KeyRows()) {
        g_row = TRowWatch{};
        g_row.WindowsAtStart = g_row.WindowsMost = int(PoolInUse("windows"));
        g_row.From = Plat_NowMicros();
        RunScript(row.Input, row.Before);
        std::string statements = "none";
        if (SIM_TranscriptOn) {
            std::vector<std::string> shown;
            std::istringstream in(SIM_Transcript);
            for (std::string line; std::getline(in, line);)
                if (line.rfind("statement: ", 0) == 0) shown.push_back(line.substr(11));
            statements = shown == AllStatements() ? "all" : std::to_string(shown.size()) + " of them";
            SIM_TranscriptOn = 0;
            GameState.MessageSeconds = 32767;
        }
        // Each statement's header: "From: %s    To: %s", the speaker's and the target's names.
        const std::string head = std::string("From: ") + CountryName(37) + "    To: " + CountryName(US_COUNTRY);
        int heads = 0, otherHeads = 0;
        for (const auto& [h, n] : g_row.Heads) (h == head ? heads : otherHeads) += n;
        std::vector<std::string> drawn, at, colours, played;
        for (const TRowWatch::TDrawn& d : g_row.Drawn) {
            drawn.push_back(d.Text);
            at.push_back(std::to_string(d.X) + "," + std::to_string(d.Y));
            colours.push_back(std::to_string(d.Colour));
        }
        for (const TRowWatch::TPlay& p : g_row.Plays) played.push_back(p.Name);
        gamerun::Row r(row.Name);
        r.Set("screen", GameState.ScreenCode)
            .Set("tool", drawn.empty() ? "" : drawn[0])
            .Set("drawn", Joined(drawn))
            .Set("drawn at", Joined(at))
            .Set("drawn colours", Joined(colours))
            .Set("windows", g_row.WindowsMost - g_row.WindowsAtStart)
            .Set("played", Joined(played))
            .Set("open", DEV_TestFlic != nullptr)
            .Set("name1", DEV_FlicTestName[0])
            .Set("name2", DEV_FlicTestName[1])
            .Set("entry", DEV_EntryText)
            .Set("speed", GameState.ClockSpeed)
            .Set("capture", fs::exists("captures/hotkey.pcx"))
            .Set("runs", g_row.FrameEarly >= 0 && g_row.FrameLate != g_row.FrameEarly)
            .Set("statements", statements)
            .Set("heads", heads)
            .Set("otherheads", otherHeads)
            .Set("nudges", g_row.Nudges);
        if (!g_row.Plays.empty()) {
            const TRowWatch::TPlay& p = g_row.Plays[0];
            r.Set("mode", p.Mode)
                .Set("preload", p.Preload)
                .Set("ring", p.Ring)
                .Set("whole", p.Whole)
                .Set("last frame", p.LastFrame)
                .Set("frames", p.Frames)
                .Set("pointer", p.MostLevel < 0 ? "hidden" : "shown");
        }
        GameState.ClockOn = 0;
    }
    MW_SetTextHook(nullptr);
}

} // namespace

// The hot key table in the installed game, started with the developer
// switch: each key on the hub and what it opens, with and without the
// flags the switch sets; no tool stays open after its row (none had to be
// closed for the rows after it).
TEST_F(HotKeys, EachKeyOpensItsToolAndTheDevelopersOnlyWithTheSwitch)
{
    const gamerun::TReport rep = game_.Run(HotKeysChild);
    EXPECT_ROW(rep, "start", "screen=200|flic tests=1|screen capture=1|palette viewer=1|debug menu=1");
    gamerun::ExpectTable(rep, KeyRows(), "nudges=0");
    EXPECT_TRUE(fs::exists(game_.Dir / "captures" / "hotkey.pcx"));
}

// ---- "/" and "?": the Country Locator ------------------------------------------------------

namespace {

std::vector<std::string> g_locatorTexts; // what was drawn while the locator's window was open
void NoteLocatorText(const TMwPort*, const TMwRect*, const char* text, int length)
{
    if (VORTEX_LocatorWindow && VORTEX_LocatorWindow->OpenCount > 0) g_locatorTexts.emplace_back(text, size_t(length));
}

// The hot-key handler on a headless screen, with the locator's window as
// the sector bar makes it (300 x 200 at 170, 165, closed).
class HotKeysLocator : public GuiTest {
protected:
    void SetUp() override
    {
        GuiTest::SetUp();
        GameState = TGameState{};
        savedWindow_ = VORTEX_LocatorWindow;
        VORTEX_LocatorWindow = NewWindow(170, 165, 300, 200, 0, nullptr, nullptr);
        ASSERT_NE(VORTEX_LocatorWindow, nullptr);
        SetControlState(&VORTEX_LocatorWindow->Head, CS_HIDDEN);
        savedCountry_ = WORLD_CountryNames[kCountry];
        savedRegion_ = WORLD_RegionNames[kRegion];
        WORLD_CountryNames[kCountry] = const_cast<char*>("Borduria");
        WORLD_RegionNames[kRegion] = const_cast<char*>("Region Three");
        savedFlags_ = {VORTEX_ShowCountry, VORTEX_InDetails, SUM_Active};
        MW_SetTextHook(NoteLocatorText);
    }
    void TearDown() override
    {
        MW_SetTextHook(nullptr);
        WORLD_CountryNames[kCountry] = savedCountry_;
        WORLD_RegionNames[kRegion] = savedRegion_;
        FreeWindow(VORTEX_LocatorWindow);
        VORTEX_LocatorWindow = savedWindow_;
        VORTEX_ShowCountry = savedFlags_[0];
        VORTEX_InDetails = savedFlags_[1];
        SUM_Active = savedFlags_[2];
        GameState = TGameState{};
        GuiTest::TearDown();
    }
    static constexpr int16_t kCountry = 5, kRegion = 3;
    TWindow* savedWindow_ = nullptr;
    char* savedCountry_ = nullptr;
    char* savedRegion_ = nullptr;
    std::array<uint8_t, 3> savedFlags_{};
};

// "/" (0x352F) and "?" (0x353F, Shift and /) both open the Country Locator
// through the hot-key handler, on each screen where it works: the Event
// Vortex (its regions when it lists a region, nothing while its event
// details show), the world and regional views, the war room, the country
// overview (not in the action summary), the factbook and the advisors'
// office. Elsewhere the keys do nothing. Esc leaves it as it was.
TEST_F(HotKeysLocator, SlashAndQuestionMarkOpenTheLocatorOnItsScreens)
{
    struct Case {
        const char* name;
        int32_t screen;
        uint8_t showCountry, inDetails, summary;
        const char* unit; // "Country" or "Region"; null: no locator
    } cases[] = {
        {"Event Vortex, a country", 100, 1, 0, 0, "Country"},
        {"Event Vortex, a region", 100, 0, 0, 0, "Region"},
        {"Event Vortex, event details", 100, 1, 1, 0, nullptr},
        {"world view", 201, 1, 0, 0, "Country"},
        {"regional view", 202, 1, 0, 0, "Country"},
        {"country overview", 203, 1, 0, 0, "Country"},
        {"country overview, action summary", 203, 1, 0, 1, nullptr},
        {"factbook", 301, 1, 0, 0, "Country"},
        {"war room", 601, 1, 0, 0, "Country"},
        {"advisors' office", 701, 1, 0, 0, "Country"},
        {"hub", 200, 1, 0, 0, nullptr},
        {"budget", 401, 1, 0, 0, nullptr},
        {"system menu", 501, 1, 0, 0, nullptr},
    };
    for (const Case& c : cases)
        for (const int32_t key : {0x352F, 0x353F}) {
            SCOPED_TRACE(std::string(c.name) + (key == 0x352F ? ", /" : ", ?"));
            GameState.ScreenCode = c.screen;
            GameState.CurrentCountry = kCountry;
            GameState.CurrentRegion = kRegion;
            VORTEX_ShowCountry = c.showCountry;
            VORTEX_InDetails = c.inDetails;
            SUM_Active = c.summary;
            g_locatorTexts.clear();
            Script("wait 50\nkey Esc\n");
            HandleHotKey(key);
            RunLoop(); // the Esc is taken here when no locator took it
            if (!c.unit) {
                EXPECT_TRUE(g_locatorTexts.empty()) << g_locatorTexts.front();
                continue;
            }
            ASSERT_FALSE(g_locatorTexts.empty()) << "no locator drawn";
            // The name at the top, then the keys' lines for one entry and ten.
            const std::string name = c.showCountry ? "Borduria" : "Region Three";
            const std::string ten = c.showCountry ? "Countries" : "Regions";
            EXPECT_NE(std::find(g_locatorTexts.begin(), g_locatorTexts.end(), name), g_locatorTexts.end());
            auto drawn = [](const std::string& text) {
                return std::count(g_locatorTexts.begin(), g_locatorTexts.end(), text);
            };
            EXPECT_EQ(drawn(std::string("             1 ") + c.unit), 2);
            EXPECT_EQ(drawn("             10 " + ten), 2);
            EXPECT_EQ(g_locatorTexts.back(), "ESC          Abort");
            EXPECT_EQ(VORTEX_LocatorWindow->OpenCount, 0) << "closed by Esc";
            EXPECT_EQ(GameState.CurrentCountry, kCountry);
            EXPECT_EQ(GameState.CurrentRegion, kRegion);
        }
}

} // namespace
