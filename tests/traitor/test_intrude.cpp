// The intrusion: the room file's checks, and intrusions driven by scripted
// clicks against the stepped clock: won at the terminal, caught by the
// countdown, a wrong password, a clue seen, a refused second try.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "advisors/ADVISOR1.h"
#include "advisors/ADVISOR2.h"
#include "advisors/advport.h"
#include "advisors/gestures.h"
#include "engine/INIT.h"
#include "engine/INTRFAC5.h"
#include "platform/crand.h"
#include "platform/framebuf.h"
#include "seed_drawing.h"
#include "sectors/screen_fixture.h"
#include "shell/cabinet.h"
#include "sim/QSTUFF.h"
#include "sim/simservices.h"
#include "tools/assetio.h"
#include "tools/flcfile.h"
#include "traitor/INTRUDE.h"

namespace {

std::vector<std::string>* g_calls = nullptr;
void LeaveHook(int16_t, uint8_t) { g_calls->push_back("leave"); }
void OfficeHook() { g_calls->push_back("office"); }

// Two rooms: the office (a door to the study, a clue, the computer) and the
// study (the way back). Hot spots at known places for the scripted clicks.
const char* const kRoom = R"(NUM SCREENS: 2
SCREEN: 0
GRAPHIC: S orv_off.flc
NUM HOTSPOTS: 3
20 60 110 300 S 1 C 4
150 330 140 60 C 0 C 6
330 90 290 310 T 0 C 5
SCREEN: 1
GRAPHIC: * NA
NUM HOTSPOTS: 1
0 410 540 30 S 0 C 3
TERMINAL SCREEN: 0
NUM CLUES: 1
CLUE FILE: desc_orv.txt
CLUE: 0
INTRO: F NA
GRAPHIC: T 0
DESC 2 3
)";

class IntrusionTest : public SectorScreenTest {
protected:
    TAdvisorProfile profile_{};
    std::vector<std::string> calls_;
    char first_[8] = "Helena", last_[8] = "Marsh";

    void SetUp() override
    {
        SectorScreenTest::SetUp();
        g_calls = &calls_;
        ADV_Port = TAdvisorPort{};
        ADV_Port.LeaveSector = LeaveHook;
        ADV_Port.OpenAdvisorsSector = OfficeHook;
        GameConfig.SoundDir[0] = 0;
        std::strcpy(GameConfig.SoundDir, "vexsound\\");
        std::strcpy(GameConfig.FlicsDir, "vexflics\\");
        std::filesystem::create_directories("advisors/orv");
        std::filesystem::create_directories("vexflics");
        // The rooms' music must be there; the voices may not be (a warning
        // without its voice is a beep and a printed line).
        std::filesystem::create_directories("vexsound");
        WriteBytes("vexsound/ice1.cmp", std::vector<uint8_t>(4000, 0x11));
        WriteText("advisors/orv/room_orv.txt", kRoom);
        WriteText("advisors/orv/desc_orv.txt", "skipped\nFILE ONE\nplain line\n    typed\n");
        WriteText("advisors/orv/clue_orv.txt", "Clues\nroom clue\nfirst other clue\n");
        std::string doss = "30\n";
        for (int i = 1; i <= 30; ++i) doss += "dossier line " + std::to_string(i) + "\n";
        WriteText("advisors/orv/doss_orv.txt", doss);
        Picture("advisors/orv/orv_off.flc", 640, 480, 1);
        Picture("vexflics/clue_bkg.flc", 640, 480, 1);
        Picture("vexflics/clue_fol.flc", 64, 64, 2);

        profile_.ID = 0;
        profile_.CabPos = 0;
        std::strcpy(profile_.FileID, "orv");
        profile_.FirstName = first_;
        profile_.LastName = last_;
        profile_.RealPasswordIndex = 2;
        for (int i = 0; i < 5; ++i) std::snprintf(profile_.Passwords[i], ADV_PASSWORD_BYTES, "word%d", i);
        ADV_CurrentAdvisor = &profile_;
        ADV_Greeted = 0;
        ADV_GreetOnOpen = 0;
        INTRUDE_Returning = 0;
        GameState.ScreenCode = 701;
        GameState.GameSeconds = 10 * 86400;
        GameState.IntrusionTimeLimit = 1;
        INTRUDE_Count = 0;
        std::memset(INTRUDE_ClueVisits, 0, sizeof INTRUDE_ClueVisits);
        FLC_AllowSkip = 0;
        BuildIntrusionHotspots();
        Crt_Srand(7);
    }
    void TearDown() override
    {
        FreeRoom();
        ADV_CurrentAdvisor = nullptr;
        INTRUDE_Advisor = nullptr;
        INTRUDE_CountdownOn = 0;
        ADV_Port = TAdvisorPort{};
        g_calls = nullptr;
        SectorScreenTest::TearDown();
    }

    static void Picture(const char* name, int w, int h, int frames)
    {
        assetio::Palette pal(768, 0);
        for (int i = 0; i < 256; ++i) pal[3 * i] = pal[3 * i + 1] = pal[3 * i + 2] = uint8_t(i);
        std::vector<assetio::Bytes> f(frames, assetio::Bytes(size_t(w) * h, 40));
        assetio::WriteWholeFile(name, flcfile::WriteFlc(w, h, f, &pal, 10));
    }

    uint32_t Now() const { return uint32_t(GAME_EPOCH + GameState.GameSeconds); }

    // The main loop's share: events to the controls, the hover, the countdown.
    bool LoopPass()
    {
        TMwEvent ev;
        const bool got = GetEvent(0, &ev) != 0;
        if (got) {
            GUI_Event = ev;
            if (ev.Type & MW_EVENT_MOUSE_MOVED) {
                TControl* c = FindControlAt(GUI_ScreenStack, ev.X, ev.Y);
                if (GameState.ScreenCode == SCREEN_INTRUSION_ROOM) {
                    const int j = RoomHotspotIndex(c);
                    if (j >= 0) RoomHotspot_HOVER(j);
                }
            }
            if (ev.Type & MW_EVENT_BUTTON_DOWN) PressControlAt(GUI_ScreenStack, ev.X, ev.Y);
        }
        if (GameState.IntrusionTimeLimit) ServiceIntrusionCountdown();
        return got;
    }
    // Runs until the office was asked for again, or the script ran out.
    void RunUntilOffice(int maxPolls = 200000)
    {
        for (int i = 0; i < maxPolls; ++i) {
            if (!calls_.empty() && calls_.back() == "office") return;
            LoopPass();
        }
    }
    void RunScript(const std::string& text)
    {
        Script(text);
        int idle = 0;
        for (int i = 0; i < 200000 && idle < 3; ++i) {
            const bool got = LoopPass();
            idle = !got && Headless_ScriptFinished() ? idle + 1 : 0;
            if (!calls_.empty() && calls_.back() == "office") return;
        }
    }

    // The colours in the cells of a line of n characters at (x, y).
    static std::set<int> CellColours(int x, int y, int n)
    {
        std::set<int> seen;
        for (int j = y; j < y + 10; ++j)
            for (int i = x; i < x + 8 * n; ++i) seen.insert(MW_GetPixel(i, j));
        return seen;
    }

    std::vector<TQueueRec> Scandals() const
    {
        std::vector<TQueueRec> out;
        for (int i = 0; i < QSTUFF_QueueCount; ++i)
            if (QSTUFF_Queue[i].EventType == ET_SCANDAL) out.push_back(QSTUFF_Queue[i]);
        return out;
    }
    // The queued scandals as (kind, severity, days ahead), soonest first.
    using Scandal = std::array<uint32_t, 3>;
    std::vector<Scandal> ScandalRows() const
    {
        std::vector<Scandal> got;
        for (const TQueueRec& q : Scandals())
            got.push_back({uint32_t(q.VictimCountry), uint32_t(q.HoldAmount), (q.timevalue - Now()) / 86400u});
        std::sort(got.begin(), got.end(), [](const Scandal& a, const Scandal& b) { return a[2] < b[2]; });
        return got;
    }
    // The graded sets of getting caught; a wrong password queues one of the last two.
    const std::vector<Scandal> kSets[4] = {
        {{1, 1, 3}},
        {{1, 1, 3}, {2, 5, 7}},
        {{3, 1, 3}, {4, 5, 7}, {2, 10, 14}},
        {{3, 1, 3}, {5, 5, 7}, {6, 10, 14}, {7, 16, 20}},
    };
};

// ---- the room file --------------------------------------------------------------------

TEST_F(IntrusionTest, RoomFileFillsTheTables)
{
    ASSERT_EQ(LoadRoom("advisors\\orv\\room_orv.txt"), 1);
    EXPECT_EQ(INTRUDE_ScreenCount, 2);
    EXPECT_EQ(INTRUDE_ClueCount, 1);
    const TRoomHotspot& t = INTRUDE_RoomScreens[0].Hotspots[2];
    EXPECT_EQ(t.X, 330);
    EXPECT_EQ(t.W, 290);
    EXPECT_EQ(t.Action, 'T');
    EXPECT_EQ(t.CursorFlag, 'C');
    EXPECT_EQ(t.CursorKind, 5);
    EXPECT_STREQ(INTRUDE_RoomScreens[0].GraphicFile, "orv_off.flc");
    EXPECT_EQ(INTRUDE_RoomScreens[1].GraphicKind, '*');
    EXPECT_EQ(INTRUDE_RoomScreens[1].GraphicFile, nullptr);
    EXPECT_STREQ(INTRUDE_ClueFile, "desc_orv.txt");
    EXPECT_EQ(INTRUDE_RoomClues[0].IntroFile, nullptr);
    EXPECT_EQ(INTRUDE_RoomClues[0].GraphicKind, 'T');
    EXPECT_EQ(INTRUDE_RoomClues[0].DescFirst, 2);
    EXPECT_EQ(INTRUDE_RoomClues[0].DescCount, 3);
    EXPECT_EQ(LoadRoom("advisors\\orv\\none.txt"), 0);
}

// A file the game did not write is refused like a missing one: counts past
// the tables, targets that are not there, names that leave the folder.
TEST_F(IntrusionTest, RoomFileOutOfBoundsIsRefused)
{
    struct Case {
        const char* from;
        const char* to;
    };
    const Case cases[] = {
        {"NUM SCREENS: 2", "NUM SCREENS: 21"},
        {"NUM SCREENS: 2", "NUM SCREENS: 0"},
        {"NUM HOTSPOTS: 3", "NUM HOTSPOTS: 11"},
        {"20 60 110 300 S 1", "20 60 110 300 S 2"},
        {"150 330 140 60 C 0", "150 330 140 60 C 1"},
        {"150 330 140 60 C 0 C 6", "150 330 140 60 C 0 C 7"},
        {"330 90 290 310 T", "330 90 320 310 T"},
        {"NUM CLUES: 1", "NUM CLUES: 11"},
        {"orv_off.flc", "..\\..\\vv.cfg"},
        {"orv_off.flc", "c:\\orv_off.flc"},
        {"orv_off.flc", "sub\\orv_off.flc"},
        {"CLUE FILE: desc_orv.txt", "CLUE FILE: ..\\doss_orv.txt"},
        {"GRAPHIC: T 0", "GRAPHIC: T x"},
        {"DESC 2 3", "DESC 2 51"},
        {"DESC 2 3", "DESC 0 3"},
        {"GRAPHIC: S orv_off.flc", "GRAPHIC: S NA"},
        {"CLUE: 0", "CLUE 0"},
    };
    for (const Case& c : cases) {
        std::string text = kRoom;
        const size_t at = text.find(c.from);
        ASSERT_NE(at, std::string::npos) << c.from;
        text.replace(at, std::strlen(c.from), c.to);
        WriteText("advisors/orv/room_orv.txt", text);
        EXPECT_EQ(LoadRoom("advisors\\orv\\room_orv.txt"), 0) << c.to;
        EXPECT_EQ(INTRUDE_RoomLoaded, 0) << c.to;
    }
}

// ---- intrusions -------------------------------------------------------------------------

// The right password opens the dossier (30 lines: two pages), the exit
// returns to the office: the firewall breach counts, nothing is queued, the
// next intrusion is a day away.
TEST_F(IntrusionTest, RightPasswordOpensTheDossierAndTheExitReturns)
{
    JumpToIntrusion();
    ASSERT_EQ(calls_, std::vector<std::string>{"leave"});
    EXPECT_EQ(GameState.ScreenCode, SCREEN_INTRUSION_ROOM);
    EXPECT_EQ(INTRUDE_CountdownOn, 1);
    EXPECT_EQ(INTRUDE_WarningsLeft, 5);
    EXPECT_EQ(INTRUDE_Count, 1);

    // The computer: its texts lie on the picture (colour 40) without a
    // background of their own, "Secured Data" at (left + 40, top + 70).
    RunScript("click 400 200\n");
    EXPECT_EQ(CellColours(370, 160, 12), (std::set<int>{14, 40}));
    // Then the third password (the real one): buttons at (left + 40, top +
    // 120 + 30 i).
    RunScript("click 380 270\n");
    EXPECT_EQ(profile_.FirewallBreached, 1);
    EXPECT_EQ(GameState.ScreenCode, SCREEN_INTRUSION_DOSSIER);
    EXPECT_EQ(INTRUDE_CountdownOn, 0);
    EXPECT_EQ(INTRUDE_DossierCount, 30);
    EXPECT_STREQ(INTRUDE_DossierLines[29], "dossier line 30");
    EXPECT_EQ(INTRUDE_DossierTop, 0);

    // Next page, then next again (nothing on the last page), previous.
    const int x = INTRUDE_DossierNext->Head.X + 5, yNext = INTRUDE_DossierNext->Head.Y + 5;
    const int yPrev = INTRUDE_DossierPrevious->Head.Y + 5;
    EXPECT_EQ(INTRUDE_DossierPrevious->Head.X, 330 + 290 / 2 - 50);
    EXPECT_EQ(yNext - 5, 400 - 38);
    RunScript("click " + std::to_string(x) + " " + std::to_string(yNext) + "\n");
    EXPECT_EQ(INTRUDE_DossierTop, 22);
    RunScript("click " + std::to_string(x) + " " + std::to_string(yNext) + "\n");
    EXPECT_EQ(INTRUDE_DossierTop, 22);
    RunScript("click " + std::to_string(x) + " " + std::to_string(yPrev) + "\n");
    EXPECT_EQ(INTRUDE_DossierTop, 0);

    RunScript("click 590 450\n");
    ASSERT_EQ(calls_.back(), "office");
    EXPECT_EQ(INTRUDE_Returning, 1);
    EXPECT_EQ(ADV_GreetOnOpen, 0);
    EXPECT_EQ(profile_.LastIntrusion, Now());
    EXPECT_EQ(INTRUDE_RoomLoaded, 0);
    EXPECT_TRUE(Scandals().empty());
}

// Left alone in the rooms the intruder hears five warnings, about 1, 10, 20,
// 25 and 30 seconds in, and is caught at the last: scandals queued, the
// advisor greets at once.
TEST_F(IntrusionTest, CountdownCatchesTheIntruderAfterThirtySeconds)
{
    JumpToIntrusion();
    // The warnings fall due at the deadlines, each set from the one before.
    const uint32_t start = INTRUDE_Deadline - 1000;
    uint32_t deadline = INTRUDE_Deadline;
    std::vector<uint32_t> warned;
    int left = INTRUDE_WarningsLeft;
    while (calls_.back() != "office" && SOSClock - start < 40000) {
        LoopPass();
        if (INTRUDE_WarningsLeft != left) {
            warned.push_back(deadline - start);
            EXPECT_GE(SOSClock, deadline);
            left = INTRUDE_WarningsLeft;
            deadline = INTRUDE_Deadline;
        }
    }
    ASSERT_EQ(calls_.back(), "office");
    ASSERT_EQ(warned.size(), 5u);
    const uint32_t due[5] = {1000, 10000, 20000, 25000, 30000};
    for (int i = 0; i < 5; ++i) {
        EXPECT_GE(warned[i], due[i]) << i;
        EXPECT_LT(warned[i], due[i] + 200) << i;
    }
    EXPECT_EQ(ADV_GreetOnOpen, 1);
    EXPECT_EQ(INTRUDE_Returning, 1);
    EXPECT_EQ(profile_.LastIntrusion, Now());
    // One of the four graded sets, each at its first day (never one already past).
    const std::vector<TQueueRec> s = Scandals();
    ASSERT_GE(s.size(), 1u);
    ASSERT_LE(s.size(), 4u);
    const uint32_t days[4][4] = {{3}, {3, 7}, {3, 7, 14}, {3, 7, 14, 20}};
    std::vector<uint32_t> got;
    for (const TQueueRec& q : s) got.push_back((q.timevalue - Now()) / 86400u);
    std::sort(got.begin(), got.end());
    for (size_t i = 0; i < s.size(); ++i) EXPECT_EQ(got[i], days[s.size() - 1][i]);
    for (const TQueueRec& q : s) EXPECT_EQ(q.ActingCountry, profile_.ID);
}

// Getting caught queues one of four graded sets of the president's scandals,
// each (kind, severity, days ahead) as listed, and every set comes up.
TEST_F(IntrusionTest, GettingCaughtQueuesOneOfTheFourGradedScandalSets)
{
    bool seen[4] = {};
    for (uint32_t seed = 1; seed <= 40 && !(seen[0] && seen[1] && seen[2] && seen[3]); ++seed) {
        QSTUFF_QueueCount = 0;
        profile_.LastIntrusion = 0;
        calls_.clear();
        JumpToIntrusion();
        ASSERT_FALSE(calls_.empty());
        Crt_Srand(seed);
        IntrusionTimeUp();
        ASSERT_EQ(calls_.back(), "office");
        const std::vector<Scandal> got = ScandalRows();
        ASSERT_GE(got.size(), 1u);
        ASSERT_LE(got.size(), 4u);
        EXPECT_EQ(got, kSets[got.size() - 1]) << seed;
        seen[got.size() - 1] = true;
    }
    for (int i = 0; i < 4; ++i) EXPECT_TRUE(seen[i]) << i;
}

// A wrong password queues one of two sets, even odds, and both come up.
TEST_F(IntrusionTest, AWrongPasswordQueuesOneOfTwoScandalSets)
{
    bool seen[2] = {};
    for (uint32_t seed = 1; seed <= 20 && !(seen[0] && seen[1]); ++seed) {
        QSTUFF_QueueCount = 0;
        profile_.LastIntrusion = 0;
        calls_.clear();
        Crt_Srand(seed);
        JumpToIntrusion();
        RunScript("click 400 200\nwait 50\nclick 380 210\n");
        ASSERT_EQ(INTRUDE_PasswordTried, 1);
        const std::vector<Scandal> got = ScandalRows();
        ASSERT_TRUE(got.size() == 3 || got.size() == 4) << got.size();
        EXPECT_EQ(got, kSets[got.size() - 1]) << seed;
        seen[got.size() - 3] = true;
        RunScript("click 590 450\n");
        ASSERT_EQ(calls_.back(), "office");
    }
    EXPECT_TRUE(seen[0] && seen[1]);
}

// A wrong password queues its scandals at once, and no second password is
// taken in the same intrusion; the countdown goes on and catches him later,
// with the scandals of getting caught on top.
TEST_F(IntrusionTest, WrongPasswordQueuesScandalsAndLocksTheTerminal)
{
    JumpToIntrusion();
    RunScript("click 400 200\nwait 50\nclick 380 210\n");
    EXPECT_EQ(INTRUDE_PasswordTried, 1);
    EXPECT_EQ(profile_.FirewallBreached, 0);
    const size_t wrong = Scandals().size();
    EXPECT_TRUE(wrong == 3 || wrong == 4) << wrong;
    for (const TQueueRec& q : Scandals()) EXPECT_GE(q.timevalue, Now() + 3 * 86400u);
    EXPECT_EQ(INTRUDE_CountdownOn, 1);

    RunScript("click 380 270\n");
    EXPECT_EQ(profile_.FirewallBreached, 0);
    EXPECT_EQ(GameState.ScreenCode, SCREEN_INTRUSION_ROOM);

    RunUntilOffice();
    ASSERT_EQ(calls_.back(), "office");
    EXPECT_GT(Scandals().size(), wrong);
}

// A clue: the probe counts when its presentation begins; its description
// types the blank-led line from its first letter at that letter's column;
// a click on it ends the intrusion.
TEST_F(IntrusionTest, ClueIsProbedShownAndEndsTheIntrusion)
{
    JumpToIntrusion();
    RunScript("click 200 350\n");
    EXPECT_EQ(profile_.RoomProbes[0], 1);
    EXPECT_EQ(GameState.ScreenCode, SCREEN_INTRUSION_CLUE);
    EXPECT_EQ(INTRUDE_CountdownOn, 0);
    EXPECT_EQ(INTRUDE_ClueVisits[0], 1);
    // "    typed" is line 2 of the description: y = 100 + 20, x = 100 + 8 x 4.
    int typedAt = -1, before = 0;
    for (int y = 120; y < 130; ++y)
        for (int x = 100; x < 180; ++x)
            if (MW_GetPixel(x, y) == 23) {
                if (x < 132) ++before;
                else if (typedAt < 0 || x < typedAt) typedAt = x;
            }
    EXPECT_EQ(before, 0);
    EXPECT_GE(typedAt, 132);
    EXPECT_LT(typedAt, 140);
    EXPECT_TRUE(calls_.back() != "office");
    // The description lies on the paper (colour 40) without a background of
    // its own: around the letters of "FILE ONE" (colour 8) the paper shows.
    EXPECT_EQ(CellColours(100, 100, 8), (std::set<int>{8, 40}));

    RunScript("click 320 20\n");
    ASSERT_EQ(calls_.back(), "office");
    EXPECT_EQ(INTRUDE_Returning, 1);
}

// The papers taken from beside the terminal: the clue's page comes without
// the terminal's five password buttons, which hide with the room's own, and
// a press where the right one stood is the page's own click, which ends the
// intrusion: no password taken, no firewall breached, no scandal queued.
TEST_F(IntrusionTest, TheCluesPageLeavesTheTerminalsPasswordsBehind)
{
    JumpToIntrusion();
    RunScript("click 400 200\n"); // the computer: its buttons at (370, 210 + 30 i)
    for (const TPushButton* b : INTRUDE_PasswordButtons) ASSERT_EQ(b->Head.State, CS_NORMAL);
    RunScript("click 200 350\n"); // the papers beside it
    ASSERT_EQ(GameState.ScreenCode, SCREEN_INTRUSION_CLUE);
    for (const TPushButton* b : INTRUDE_PasswordButtons) EXPECT_EQ(b->Head.State, CS_HIDDEN);
    // Where the buttons stood the page shows its paper (colour 40) alone.
    for (int i = 0; i < 5; ++i) {
        std::set<int> seen;
        for (int y = 210 + 30 * i; y < 238 + 30 * i; ++y)
            for (int x = 370; x < 399; ++x) seen.insert(MW_GetPixel(x, y));
        EXPECT_EQ(seen, std::set<int>{40}) << "button " << i;
    }
    RunScript("click 380 270\n");
    ASSERT_EQ(calls_.back(), "office");
    EXPECT_EQ(profile_.FirewallBreached, 0);
    EXPECT_EQ(INTRUDE_PasswordTried, 0);
    EXPECT_TRUE(Scandals().empty());
}

// A clue per intrusion, a day apart: the clue voices count the first three
// presentations of the cabinet slot and then stay silent; the intrusions of
// the run are counted.
TEST_F(IntrusionTest, ClueVisitsCountToThreePerSlot)
{
    for (int day = 0; day < 4; ++day) {
        GameState.GameSeconds += 86400;
        calls_.clear();
        JumpToIntrusion();
        ASSERT_EQ(calls_, std::vector<std::string>{"leave"}) << day;
        RunScript("click 200 350\n");
        RunScript("click 320 20\n");
        ASSERT_EQ(calls_.back(), "office") << day;
        EXPECT_EQ(INTRUDE_ClueVisits[0], std::min(day + 1, 3)) << day;
        EXPECT_EQ(profile_.LastIntrusion, Now());
    }
    EXPECT_EQ(INTRUDE_Count, 4);
    EXPECT_EQ(INTRUDE_ClueVisits[1], 0);
}

// One intrusion per advisor and game day: a try within 86,400 seconds of the
// last is refused by a voice alone; at 86,400 it goes in; never is always.
TEST_F(IntrusionTest, SecondTryWithinADayIsRefused)
{
    struct Case {
        int64_t ago;
        bool enters;
    };
    for (const Case c : {Case{86399, false}, Case{86400, true}, Case{0, false}}) {
        calls_.clear();
        profile_.LastIntrusion = uint32_t(Now() - c.ago);
        JumpToIntrusion();
        EXPECT_EQ(!calls_.empty(), c.enters) << c.ago;
        if (c.enters) RunScript("click 590 450\n");
    }
    calls_.clear();
    profile_.LastIntrusion = 0;
    JumpToIntrusion();
    EXPECT_FALSE(calls_.empty());
}

// The switch /h makes the hot spots visible: taken when the screen is
// built, it gives the room's hot spots state 3 (drawn over the picture)
// instead of 1 (live, not drawn); the exit button follows it at the start
// and in the dossier, and in a room by whether the room has a picture.
TEST_F(IntrusionTest, TheSwitchShowsTheHotSpots)
{
    for (uint8_t show : {0, 1}) {
        calls_.clear();
        GameState.GameSeconds += 86400;
        GameState.ShowRoomHotspots = show;
        BuildIntrusionHotspots();
        EXPECT_EQ(INTRUDE_ShowHotspots, show);
        const int live = show ? CS_NORMAL : CS_INVISIBLE;
        JumpToIntrusion();
        ASSERT_EQ(calls_, std::vector<std::string>{"leave"}) << int(show);
        for (int j = 0; j < 3; ++j) EXPECT_EQ(GetButtonState(INTRUDE_RoomButtons[j]), live) << int(show) << " " << j;
        EXPECT_EQ(GetButtonState(INTRUDE_RoomButtons[3]), CS_HIDDEN);
        EXPECT_EQ(GetButtonState(INTRUDE_ExitButton), CS_INVISIBLE) << "the room has a picture";
        // The door's hot spot (20, 60) is drawn over the picture only when shown.
        EXPECT_EQ(MW_GetPixel(20, 60) != 40, show == 1) << int(show);
        RunScript("click 50 200\n"); // the study: a room without a picture
        EXPECT_EQ(INTRUDE_RoomScreen, 1);
        EXPECT_EQ(GetButtonState(INTRUDE_RoomButtons[0]), live) << int(show);
        EXPECT_EQ(GetButtonState(INTRUDE_ExitButton), CS_NORMAL) << int(show);
        RunScript("click 100 420\nwait 50\nclick 400 200\nwait 50\nclick 380 270\n");
        ASSERT_EQ(GameState.ScreenCode, SCREEN_INTRUSION_DOSSIER) << int(show);
        EXPECT_EQ(GetButtonState(INTRUDE_ExitButton), live) << int(show);
        RunScript("click 590 450\n");
        ASSERT_EQ(calls_.back(), "office") << int(show);
    }
    GameState.ShowRoomHotspots = 0;
}

TEST_F(IntrusionTest, NothingOnceTheAdvisorHasGreeted)
{
    ADV_Greeted = 1;
    JumpToIntrusion();
    EXPECT_TRUE(calls_.empty());
    EXPECT_EQ(GameState.ScreenCode, 701);
}

} // namespace

// A dossier of exactly one page has no next page.
TEST_F(IntrusionTest, ADossierOfOnePageHasNoNextPage)
{
    JumpToIntrusion();
    RunScript("click 400 200\n");
    RunScript("click 380 270\n");
    ASSERT_EQ(GameState.ScreenCode, SCREEN_INTRUSION_DOSSIER);
    INTRUDE_DossierCount = INTRUDE_DOSSIER_PAGE; // the lines past it stay unread
    const int x = INTRUDE_DossierNext->Head.X + 5, y = INTRUDE_DossierNext->Head.Y + 5;
    RunScript("click " + std::to_string(x) + " " + std::to_string(y) + "\n");
    EXPECT_EQ(INTRUDE_DossierTop, 0);
    INTRUDE_DossierCount = 30;
}

// The wrong password's draw of 1..100 takes the three-scandal set up to 50,
// the four-scandal set from 51.
TEST_F(IntrusionTest, AWrongPasswordsDrawOfFiftyTakesTheSmallerSet)
{
    for (int16_t draw : {50, 51}) {
        QSTUFF_QueueCount = 0;
        profile_.LastIntrusion = 0;
        calls_.clear();
        JumpToIntrusion();
        RunScript("click 400 200\n");
        Crt_Srand(SeedDrawing(1, 100, draw));
        RunScript("wait 50\nclick 380 210\n");
        ASSERT_EQ(INTRUDE_PasswordTried, 1);
        EXPECT_EQ(ScandalRows().size(), draw <= 50 ? 3u : 4u) << draw;
        RunScript("click 590 450\n");
    }
}

// ---- the data set's terminals -------------------------------------------------------------

namespace {

// A rectangle of pixels, edges included.
struct TBox {
    int X0, Y0, X1, Y1;
};
bool Within(const TBox& a, const TBox& b) { return a.X0 >= b.X0 && a.Y0 >= b.Y0 && a.X1 <= b.X1 && a.Y1 <= b.Y1; }
bool Meet(const TBox& a, const TBox& b) { return a.X0 <= b.X1 && b.X0 <= a.X1 && a.Y0 <= b.Y1 && b.Y0 <= a.Y1; }
std::string Show(const TBox& b)
{
    return "(" + std::to_string(b.X0) + ", " + std::to_string(b.Y0) + ")-(" + std::to_string(b.X1) + ", " +
           std::to_string(b.Y1) + ")";
}
// The cells of a text of n characters at (x, y): 8 x 10 each in the game font.
TBox TextBox(int x, int y, size_t n) { return TBox{x, y, x + 8 * int(n) - 1, y + 9}; }

using TPixels = std::vector<uint8_t>;
TPixels Frame() { return TPixels(MW_ScreenPixels, MW_ScreenPixels + MW_SCREEN_W * MW_SCREEN_H); }

// The screen of the computer in the room's picture: the colours at the
// middle of the terminal's hot spot (three rows: the scan lines), and the
// rectangle of them round the middle, grown a row or a column at a time
// while the new edge is all of them. The title and the rule under it stop
// it from above, the bezel on every side.
TBox ScreenField(const TPixels& px, const TBox& terminal)
{
    const int cx = (terminal.X0 + terminal.X1) / 2, cy = (terminal.Y0 + terminal.Y1) / 2;
    std::set<uint8_t> screen;
    for (int y = cy; y < cy + 3; ++y) screen.insert(px[size_t(y) * MW_SCREEN_W + size_t(cx)]);
    auto all = [&](int x0, int y0, int x1, int y1) {
        if (x0 < terminal.X0 || y0 < terminal.Y0 || x1 > terminal.X1 || y1 > terminal.Y1) return false;
        for (int y = y0; y <= y1; ++y)
            for (int x = x0; x <= x1; ++x)
                if (!screen.count(px[size_t(y) * MW_SCREEN_W + size_t(x)])) return false;
        return true;
    };
    TBox f{cx, cy, cx, cy + 2};
    for (bool grew = true; grew;) {
        grew = false;
        if (all(f.X0 - 1, f.Y0, f.X0 - 1, f.Y1)) --f.X0, grew = true;
        if (all(f.X1 + 1, f.Y0, f.X1 + 1, f.Y1)) ++f.X1, grew = true;
        if (all(f.X0, f.Y0 - 1, f.X1, f.Y0 - 1)) --f.Y0, grew = true;
        if (all(f.X0, f.Y1 + 1, f.X1, f.Y1 + 1)) ++f.Y1, grew = true;
    }
    return f;
}

class DataSetTerminal : public IntrusionTest {
protected:
    TPixels room_;  // the room with the computer, as shown before it is clicked
    TBox terminal_{}, field_{};
    TAdvisorProfile* advisor_ = nullptr;
    TAdvisorPoolEntry pool_[ADVISOR_POOL_SIZE];

    void SetUp() override
    {
        IntrusionTest::SetUp();
        std::memcpy(pool_, ADV_Pool, sizeof pool_);
    }
    void TearDown() override
    {
        if (advisor_) FreeAdvisor(advisor_);
        advisor_ = nullptr;
        ADV_CurrentAdvisor = nullptr;
        std::memcpy(ADV_Pool, pool_, sizeof pool_);
        MW_SetFont(nullptr);
        std::free(GAME_FontBlock);
        GAME_FontBlock = nullptr;
        IntrusionTest::TearDown();
    }

    // The game font and the character's files of the game directory; his
    // profile as the cabinet loads it.
    void TakeCharacter(int id)
    {
        const std::filesystem::path game = VV_GAMEDIR;
        if (!GAME_FontBlock) {
            std::filesystem::copy_file(game / "vv08.fnt", "vv08.fnt", std::filesystem::copy_options::overwrite_existing);
            ASSERT_NE(LoadGameFont("vv08.fnt"), nullptr);
        }
        const std::string code = ADV_Pool[id].FileCode;
        std::filesystem::remove_all("advisors/" + code);
        std::filesystem::create_directories("advisors/" + code);
        for (const auto& e : std::filesystem::directory_iterator(game / "advisors" / code))
            std::filesystem::create_symlink(e.path(), "advisors/" + code + "/" + e.path().filename().string());
        for (int i = 1; i <= 10; ++i) WriteBytes("vexsound/ice" + std::to_string(i) + ".cmp", std::vector<uint8_t>(4000, 0x11));
        if (advisor_) FreeAdvisor(advisor_);
        advisor_ = LoadAdvisor(("advisors\\" + code + "\\prof_" + code + ".txt").c_str(), 0, 't');
        ASSERT_NE(advisor_, nullptr);
        ASSERT_EQ(advisor_->ID, id);
        ADV_CurrentAdvisor = advisor_;
        ADV_Greeted = 0;
        GameState.IntrusionTimeLimit = 0; // no countdown while the pages are looked at
        calls_.clear();
    }

    // Into his rooms: the picture of the computer's room and its screen.
    void Enter()
    {
        JumpToIntrusion();
        ASSERT_EQ(GameState.ScreenCode, SCREEN_INTRUSION_ROOM);
        const TRoomScreen& s = INTRUDE_RoomScreens[INTRUDE_RoomScreen];
        int t = -1;
        for (int j = 0; j < s.HotspotCount; ++j)
            if (s.Hotspots[j].Action == 'T') t = j;
        ASSERT_GE(t, 0) << "no computer in the first room";
        const TRoomHotspot& h = s.Hotspots[t];
        terminal_ = TBox{h.X, h.Y, h.X + h.W - 1, h.Y + h.H - 1};
        room_ = Frame();
        field_ = ScreenField(room_, terminal_);
    }

    // Every pixel the page changed on the room lies in one of the boxes, and
    // each box of a text with a letter in it got some of them.
    void ExpectDrawnOnlyIn(const std::vector<TBox>& boxes, const std::vector<std::string>& texts, const std::string& what)
    {
        const TPixels now = Frame();
        std::vector<int> inked(boxes.size(), 0);
        int stray = 0;
        TBox first{};
        for (int y = 0; y < MW_SCREEN_H; ++y)
            for (int x = 0; x < MW_SCREEN_W; ++x) {
                const size_t at = size_t(y) * MW_SCREEN_W + size_t(x);
                if (now[at] == room_[at]) continue;
                bool in = false;
                for (size_t k = 0; k < boxes.size(); ++k)
                    if (Within(TBox{x, y, x, y}, boxes[k])) in = true, ++inked[k];
                if (!in && stray++ == 0) first = TBox{x, y, x, y};
            }
        EXPECT_EQ(stray, 0) << what << ": drawn outside its texts, first at " << Show(first);
        for (size_t k = 0; k < texts.size(); ++k) {
            if (texts[k].find_first_not_of(' ') == std::string::npos) continue;
            EXPECT_GT(inked[k], 0) << what << ": \"" << texts[k] << "\" not drawn in " << Show(boxes[k]);
        }
    }

    // The page on show: each of its lines (left + 40, top + 28 + 10 i) and
    // the two page buttons with their words (at + 22, + 5) inside the
    // screen below its title, no line under a button, nothing drawn
    // elsewhere.
    void ExpectPage(const std::string& what)
    {
        ASSERT_EQ(GameState.ScreenCode, SCREEN_INTRUSION_DOSSIER) << what;
        std::vector<TBox> boxes;
        std::vector<std::string> texts;
        for (int i = 0; i < INTRUDE_DOSSIER_PAGE && INTRUDE_DossierTop + i < INTRUDE_DossierCount; ++i) {
            texts.push_back(INTRUDE_DossierLines[INTRUDE_DossierTop + i]);
            boxes.push_back(TextBox(terminal_.X0 + 40, terminal_.Y0 + 28 + 10 * i, texts.back().size()));
            EXPECT_TRUE(Within(boxes.back(), field_))
                << what << " line " << i << " \"" << texts.back() << "\" at " << Show(boxes.back())
                << " leaves the screen " << Show(field_);
        }
        const size_t lines = boxes.size();
        const char* const words[2] = {"Previous Dossier Page", "Next Dossier Page"};
        int k = 0;
        for (TPushButton* b : {INTRUDE_DossierPrevious, INTRUDE_DossierNext}) {
            const TBox button{b->Head.X, b->Head.Y, b->Head.X + b->Head.W - 1, b->Head.Y + b->Head.H - 1};
            const TBox label = TextBox(b->Head.X + 22, b->Head.Y + 5, std::strlen(words[k]));
            for (const TBox& part : {button, label}) {
                EXPECT_TRUE(Within(part, field_)) << what << ": " << words[k] << " at " << Show(part);
                for (size_t i = 0; i < lines; ++i)
                    EXPECT_FALSE(Meet(boxes[i], part)) << what << " line " << i << " under " << words[k];
            }
            boxes.push_back(button);
            boxes.push_back(label);
            texts.push_back("");
            texts.push_back(words[k++]);
        }
        ExpectDrawnOnlyIn(boxes, texts, what);
    }

    void Click(const TControl& c) { RunScript("click " + std::to_string(c.X + 5) + " " + std::to_string(c.Y + 5) + "\n"); }
    void Next() { Click(INTRUDE_DossierNext->Head); }
    void Previous() { Click(INTRUDE_DossierPrevious->Head); }

    // The computer, its right password and the dossier's first page.
    void BreakIn()
    {
        RunScript("click " + std::to_string((terminal_.X0 + terminal_.X1) / 2) + " " +
                  std::to_string((terminal_.Y0 + terminal_.Y1) / 2) + "\n");
        ASSERT_NE(INTRUDE_TerminalImage, nullptr) << "the computer did not open";
        // Its texts and its five passwords lie on its screen as well.
        std::vector<TBox> boxes;
        std::vector<std::string> texts;
        char name[120] = "";
        FormatAdvisorName(advisor_, name, 7);
        const int left = terminal_.X0, top = terminal_.Y0;
        const std::pair<int, std::string> lines[] = {{40, std::string("User ID: ") + name},
                                                     {50, "Security Clearance: Btiuk_8"},
                                                     {70, "Secured Data"},
                                                     {80, "Select Correct Password:"}};
        for (const auto& [y, text] : lines) {
            texts.push_back(text);
            boxes.push_back(TextBox(left + 40, top + y, text.size()));
        }
        for (TPushButton* b : INTRUDE_PasswordButtons) {
            texts.push_back("");
            boxes.push_back(TBox{b->Head.X, b->Head.Y, b->Head.X + b->Head.W - 1, b->Head.Y + b->Head.H - 1});
            texts.push_back(advisor_->Passwords[b->Values[0]]);
            boxes.push_back(TextBox(b->Head.X + 34, b->Head.Y + 10, texts.back().size()));
        }
        for (size_t k = 0; k < boxes.size(); ++k)
            EXPECT_TRUE(Within(boxes[k], field_)) << "\"" << texts[k] << "\" at " << Show(boxes[k]);
        ExpectDrawnOnlyIn(boxes, texts, "the computer");
        const TPushButton* right = INTRUDE_PasswordButtons[advisor_->RealPasswordIndex];
        RunScript("click " + std::to_string(right->Head.X + 10) + " " + std::to_string(right->Head.Y + 10) + "\n");
        ASSERT_EQ(GameState.ScreenCode, SCREEN_INTRUSION_DOSSIER);
        EXPECT_EQ(INTRUDE_DossierTop, 0);
    }

    void Leave()
    {
        RunScript("click 590 450\n");
        ASSERT_FALSE(calls_.empty());
        EXPECT_EQ(calls_.back(), "office");
    }
};

} // namespace

// Each of the ten characters of the data set: his rooms, his computer and
// his own dossier as the game directory holds them. The computer's screen
// is the room picture's dark field below the title "SECURED" and its rule;
// the terminal's texts, the dossier's lines and the page buttons all lie
// in it, no line under a button, and the page turns as the game turns it.
// The widest line of the ten dossiers, 47 characters ("    Known to be
// fond of the word "cartography"."), is 376 pixels; the computer (170, 30,
// 450 x 370) has its screen from 178 to 611 inside an 8-pixel bezel, so
// from left + 40 = 210 a line has 402 pixels (50 characters). Its title and
// rule end by top + 25, and the first line starts at top + 28.
TEST_F(DataSetTerminal, EveryCharactersDossierIsReadWholeOnHisComputer)
{
    size_t widest = 0;
    for (int id = 0; id < ADVISOR_POOL_SIZE; ++id) {
        TakeCharacter(id);
        if (HasFatalFailure()) return;
        SCOPED_TRACE(advisor_->FileID);
        Enter();
        if (HasFatalFailure()) return;
        // The screen inside the bezel, (170 + 8, 30 + 25) to (619 - 8, 399 -
        // 8), the title's rule on row 30 + 24 above it.
        EXPECT_EQ(Show(field_), Show(TBox{178, 55, 611, 391}));
        BreakIn();
        if (HasFatalFailure()) return;
        // Every page of it: fewer than 23 lines are one page, on which
        // neither button turns.
        const int pages = (INTRUDE_DossierCount + INTRUDE_DOSSIER_PAGE - 1) / INTRUDE_DOSSIER_PAGE;
        for (int page = 0; page < pages; ++page) {
            EXPECT_EQ(INTRUDE_DossierTop, page * INTRUDE_DOSSIER_PAGE);
            ExpectPage("page " + std::to_string(page + 1));
            if (page + 1 < pages) Next();
        }
        for (int i = 0; i < INTRUDE_DossierCount; ++i) widest = std::max(widest, std::strlen(INTRUDE_DossierLines[i]));
        const int last = INTRUDE_DossierTop;
        Next();
        EXPECT_EQ(INTRUDE_DossierTop, last) << "next on the last page";
        for (int page = pages - 1; page > 0; --page) Previous();
        EXPECT_EQ(INTRUDE_DossierTop, 0);
        Previous();
        EXPECT_EQ(INTRUDE_DossierTop, 0) << "previous on the first page";
        ExpectPage("the first page again");
        Leave();
    }
    EXPECT_EQ(widest, 47u);
    EXPECT_LE(170 + 40 + 8 * int(widest) - 1, 611); // 585
}

// A dossier of 45 lines as wide as the widest of the data set on each
// character's computer: three pages starting at lines 0, 22 and 44, the
// last of one line; a full page's last line (top + 28 + 210) lies above the
// page buttons even where they stand 20 higher (the character of number 2:
// bottom - 80 = 320 against 277).
TEST_F(DataSetTerminal, AFullPageFitsEveryComputerAndTurns)
{
    for (int id = 0; id < ADVISOR_POOL_SIZE; ++id) {
        TakeCharacter(id);
        if (HasFatalFailure()) return;
        SCOPED_TRACE(advisor_->FileID);
        const std::string code = advisor_->FileID;
        std::string doss = "45\n";
        for (int i = 1; i <= 45; ++i) {
            std::string line = "    Line " + std::to_string(i) + " ";
            line.resize(47, 'W');
            doss += line + "\n";
        }
        std::filesystem::remove("advisors/" + code + "/doss_" + code + ".txt");
        WriteText("advisors/" + code + "/doss_" + code + ".txt", doss);
        Enter();
        if (HasFatalFailure()) return;
        BreakIn();
        if (HasFatalFailure()) return;
        ASSERT_EQ(INTRUDE_DossierCount, 45);
        // Previous at bottom - 60 and Next at bottom - 38 (bottom 400), 20
        // higher for number 2; both at the terminal's middle less 50.
        const int lift = advisor_->ID == 2 ? 20 : 0;
        EXPECT_EQ(INTRUDE_DossierPrevious->Head.Y, 340 - lift);
        EXPECT_EQ(INTRUDE_DossierNext->Head.Y, 362 - lift);
        EXPECT_EQ(INTRUDE_DossierNext->Head.X, 170 + 450 / 2 - 50);
        for (int top : {0, 22, 44}) {
            EXPECT_EQ(INTRUDE_DossierTop, top);
            ExpectPage("page from line " + std::to_string(top));
            Next();
        }
        EXPECT_EQ(INTRUDE_DossierTop, 44) << "next on the last page";
        ExpectPage("the last page after next");
        Previous();
        EXPECT_EQ(INTRUDE_DossierTop, 22);
        ExpectPage("back to the second page");
        Previous();
        Previous();
        EXPECT_EQ(INTRUDE_DossierTop, 0) << "previous on the first page";
        ExpectPage("the first page after previous");
        Leave();
    }
}
