// The game flow's own rules: the voice queue, the player history, the
// player's orders, the status line's priorities and the new world's opening
// figures. The game-over texts are tested with their menu in
// test_gameover.cpp.
#include "sim/sim_world_fixture.h"

#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>
#include <vector>
#include "engine/sosui.h"
#include "sim/savedworld.h"
#include "platform/fatal.h"
#include "game/hotkeys.h"
#include "game/login.h"
#include "game/opening.h"
#include "sim/orders.h"
#include "platform/mw.h"
#include "shell/sectorscreens.h"
#include "game/startmenu.h"
#include "shell/status.h"
#include "shell/voicequeue.h"
#include "shell/clock.h"
#include "sim/QSTUFF.h"

namespace {

class Flow : public SimShellTest {
protected:
    void SetUp() override
    {
        SimShellTest::SetUp();
        ASSERT_EQ(InitSound(SOS_DETECTED_DRIVER_ID, 0x220, 5, 5, 22050, 0, 102400, 10240), 0);
        OpenSOSClock();
        PurgeVoiceQueue(255);
        VOICE_Idle = 0;
        QSTUFF_QueueCount = 0;
    }
    void TearDown() override
    {
        PurgeVoiceQueue(255);
        CloseSOSClock();
        ShutdownSound();
        SimShellTest::TearDown();
    }
};

int32_t Queue(const char* text, uint8_t flags, uint8_t priority, int32_t arg)
{
    return QueueVoiceMessage(text, VOICE_CLIP, flags, priority, arg, -1);
}

} // namespace

TEST_F(Flow, VoicePriorityEntriesGoFirstInTheirOwnOrder)
{
    EXPECT_EQ(Queue("a", 0, 0, 1), 0);
    EXPECT_EQ(Queue("b", 0, 1, 2), 0);
    EXPECT_EQ(Queue("c", 0, 1, 3), 1);
    EXPECT_EQ(Queue("d", 0, 1, 4), 2); // third, ahead of every ordinary entry
    EXPECT_EQ(Queue(nullptr, 0, 0, 5), 4);
    const int32_t order[] = {2, 3, 4, 1, 5};
    ASSERT_EQ(VOICE_QueueCount, 5);
    for (int i = 0; i < 5; i++) EXPECT_EQ(VOICE_Queue[i].Arg, order[i]) << i;
    EXPECT_EQ(VOICE_Queue[4].Text, nullptr);
}

TEST_F(Flow, VoicePriorityOtherThanOneIsAppended)
{
    // Only priority 1 goes to the front; an entry of priority 2 queues at the
    // end like an ordinary one, and a later priority-1 entry passes it.
    EXPECT_EQ(Queue("e", 0, 2, 6), 0); // empty queue: first
    EXPECT_EQ(Queue("b", 0, 1, 2), 0); // ahead of the priority-2 entry
    EXPECT_EQ(Queue("a", 0, 0, 1), 2);
    EXPECT_EQ(Queue("f", 0, 2, 7), 3); // behind the ordinary entry queued before it
    const int32_t order[] = {2, 6, 1, 7};
    ASSERT_EQ(VOICE_QueueCount, 4);
    for (int i = 0; i < 4; i++) EXPECT_EQ(VOICE_Queue[i].Arg, order[i]) << i;
}

TEST_F(Flow, VoiceQueueHoldsThirty)
{
    for (int i = 0; i < VOICE_QUEUE_MAX; i++) ASSERT_GE(Queue("x", 0, 0, i), 0);
    EXPECT_EQ(Queue("y", 0, 1, 99), -1);
    EXPECT_EQ(VOICE_QueueCount, VOICE_QUEUE_MAX);
}

TEST_F(Flow, ClockOnlyEntriesWaitForTheClock)
{
    GameState.ClockOn = 1;
    GameState.ClockIsRunning = 0;
    Queue(nullptr, VOICE_CLOCK_ONLY, 0, 1);
    Queue(nullptr, VOICE_CLOCK_ONLY, 0, 2);
    EXPECT_EQ(ServiceVoiceQueue(), 1);
    EXPECT_EQ(VOICE_Idle, 1);
    EXPECT_EQ(VOICE_QueueCount, 2);
    Queue(nullptr, 0, 0, 3); // an entry that may run clears the idle flag
    EXPECT_EQ(VOICE_Idle, 0);
    EXPECT_EQ(ServiceVoiceQueue(), 0);
    EXPECT_EQ(VOICE_Current.Arg, 3);
    EXPECT_EQ(VOICE_QueueCount, 2);
    GameState.ClockIsRunning = 1;
    EXPECT_EQ(ServiceVoiceQueue(), 0);
    EXPECT_EQ(VOICE_Current.Arg, 1);
}

TEST_F(Flow, PurgeByFlagsKeepsTheRestInOrder)
{
    PurgeVoiceQueue(255); // empty: nothing happens
    Queue("a", 0x80, 0, 1);
    Queue("b", 0, 0, 2);
    Queue("c", 0x80, 0, 3);
    Queue("d", 1, 0, 4);
    PurgeVoiceQueue(0x80);
    ASSERT_EQ(VOICE_QueueCount, 2);
    EXPECT_EQ(VOICE_Queue[0].Arg, 2);
    EXPECT_EQ(VOICE_Queue[1].Arg, 4);
}

TEST_F(Flow, VoiceQueueSavesAndLoads)
{
    Queue("sysvoice\\sysin9.cmp", 0, 1, -1);
    QueueVoiceMessage(nullptr, VOICE_POPULARITY, VOICE_CLOCK_ONLY, 1, -1, -1);
    QueueVoiceMessage(nullptr, VOICE_TRACER, 0, 0, 3, 77);
    FILE* f = std::fopen("vq.bin", "w+b");
    SaveVoiceQueue(f);
    PurgeVoiceQueue(255);
    VOICE_Idle = 1;
    std::rewind(f);
    EXPECT_TRUE(LoadVoiceQueue(f));
    std::fclose(f);
    ASSERT_EQ(VOICE_QueueCount, 3);
    EXPECT_STREQ(VOICE_Queue[0].Text, "sysvoice\\sysin9.cmp");
    EXPECT_EQ(VOICE_Queue[1].Text, nullptr);
    EXPECT_EQ(VOICE_Queue[1].Kind, VOICE_POPULARITY);
    EXPECT_EQ(VOICE_Queue[1].Flags, VOICE_CLOCK_ONLY);
    EXPECT_EQ(VOICE_Queue[2].Arg, 3);
    EXPECT_EQ(VOICE_Queue[2].Arg2, 77);
    EXPECT_EQ(VOICE_Idle, 0);
    EXPECT_EQ(ReadBytes("vq.bin").size(), size_t(4 + 3 * 18 + 19));
}

// The saved form, byte by byte: count; per entry the text's length and
// bytes, Kind, Flags, Priority, Arg and Arg2, little-endian. Read back, a
// clock-only entry of priority 1 keeps both: a priority-1 entry queued
// after the load goes behind it, an ordinary one after that.
TEST_F(Flow, VoiceQueueSavedBytesKeepFlagsAndPriorityApart)
{
    Queue("ab", VOICE_CLOCK_ONLY, 1, 5); // clip (-1), flags 0x80, priority 1, arg 5, arg2 -1
    FILE* f = std::fopen("vq.bin", "w+b");
    SaveVoiceQueue(f);
    const std::vector<uint8_t> want = {
        1, 0, 0, 0,             // one entry
        2, 0, 0, 0, 'a', 'b',   // its text
        0xFF, 0xFF, 0xFF, 0xFF, // VOICE_CLIP
        0x80,                   // flags
        1,                      // priority
        5, 0, 0, 0,             // Arg
        0xFF, 0xFF, 0xFF, 0xFF, // Arg2
    };
    std::fflush(f);
    EXPECT_EQ(ReadBytes("vq.bin"), want);
    PurgeVoiceQueue(255);
    std::rewind(f);
    ASSERT_TRUE(LoadVoiceQueue(f));
    std::fclose(f);
    ASSERT_EQ(VOICE_QueueCount, 1);
    EXPECT_EQ(VOICE_Queue[0].Flags, VOICE_CLOCK_ONLY);
    EXPECT_EQ(VOICE_Queue[0].Priority, 1);
    EXPECT_EQ(Queue("c", 0, 1, 6), 1); // behind the loaded priority-1 entry
    EXPECT_EQ(Queue("d", 0, 0, 7), 2);
}

TEST_F(Flow, BrokenVoiceQueueIsDropped)
{
    struct Case {
        const char* what;
        std::vector<uint8_t> bytes;
    };
    const std::vector<Case> cases = {
        {"count above thirty", {31, 0, 0, 0}},
        {"negative count", {0xFF, 0xFF, 0xFF, 0xFF}},
        {"huge text", {1, 0, 0, 0, 0xFF, 0xFF, 0xFF, 0x7F}},
        {"truncated entry", {1, 0, 0, 0, 0, 0, 0, 0, 0xFF}},
        {"path leaving the game", {1, 0, 0, 0, 8, 0, 0, 0, '.', '.', '/', 'e', 't', 'c', '/', 'x', 0xFF, 0xFF,
                                   0xFF, 0xFF, 0, 0, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF}},
    };
    for (const Case& c : cases) {
        Queue("kept", 0, 0, 1);
        WriteBytes("bad.bin", c.bytes);
        FILE* f = std::fopen("bad.bin", "rb");
        EXPECT_FALSE(LoadVoiceQueue(f)) << c.what;
        std::fclose(f);
        EXPECT_EQ(VOICE_QueueCount, 0) << c.what;
    }
}

TEST_F(Flow, LoginOfANewAndAKnownPlayer)
{
    TPlayerHistory p{};
    std::strcpy(p.Name, "Ada");
    EXPECT_FALSE(GetPlayerHistory(&p)); // no file: a first run
    EXPECT_EQ(AddPlayerHistory(&p), 0);
    EXPECT_EQ(ReadBytes("PREZLOG.FIL").size(), size_t(PLAYER_RECORD_BYTES));
    p.Flags = PLAYER_LEVEL2_OPEN | PLAYER_TRACER_MSG3;
    EXPECT_EQ(UpdatePlayerHistory(&p), 1);
    TPlayerHistory q{};
    std::strcpy(q.Name, "Ada");
    q.Flags = 0xFF;
    EXPECT_TRUE(GetPlayerHistory(&q));
    EXPECT_EQ(q.Flags, PLAYER_LEVEL2_OPEN | PLAYER_TRACER_MSG3);
    TPlayerHistory other{};
    std::strcpy(other.Name, "ada"); // names are compared exactly
    EXPECT_FALSE(GetPlayerHistory(&other));
    AddPlayerHistory(&other);
    EXPECT_EQ(ReadBytes("PREZLOG.FIL").size(), size_t(2 * PLAYER_RECORD_BYTES));
    // Trailing bytes of a torn append are ignored on lookup.
    std::vector<uint8_t> bytes = ReadBytes("PREZLOG.FIL");
    bytes.resize(bytes.size() + 20, 0x41);
    WriteBytes("PREZLOG.FIL", bytes);
    EXPECT_TRUE(GetPlayerHistory(&other));
    // A new player after them is written at a record's place, so the
    // flags set in play are written back to the same record.
    TPlayerHistory third{};
    std::strcpy(third.Name, "Lin");
    EXPECT_FALSE(GetPlayerHistory(&third));
    EXPECT_EQ(AddPlayerHistory(&third), 0);
    EXPECT_EQ(ReadBytes("PREZLOG.FIL").size(), size_t(3 * PLAYER_RECORD_BYTES));
    third.Flags = PLAYER_LEVEL3_OPEN;
    EXPECT_EQ(UpdatePlayerHistory(&third), 1);
    TPlayerHistory back{};
    std::strcpy(back.Name, "Lin");
    EXPECT_TRUE(GetPlayerHistory(&back));
    EXPECT_EQ(back.Flags, PLAYER_LEVEL3_OPEN);
}

TEST_F(Flow, ATornHistoryFileIsRecreated)
{
    WriteBytes("PREZLOG.FIL", std::vector<uint8_t>(30, 'Z'));
    TPlayerHistory p{};
    std::strcpy(p.Name, "Grace");
    EXPECT_FALSE(GetPlayerHistory(&p));
    AddPlayerHistory(&p);
    std::vector<uint8_t> bytes = ReadBytes("PREZLOG.FIL");
    ASSERT_EQ(bytes.size(), size_t(PLAYER_RECORD_BYTES));
    EXPECT_EQ(std::memcmp(bytes.data(), "Grace", 6), 0);
}

TEST_F(Flow, OrderDelaysByActionCode)
{
    struct Row {
        int16_t code, dayLo, dayHi, hourLo, hourHi;
    };
    const Row rows[] = {{0, 1, 3, 1, 3},   {1, 1, 3, 1, 23}, {7, 1, 3, 1, 23},  {12, 1, 3, 1, 23},
                        {16, 1, 3, 1, 23}, {20, 1, 3, 1, 23}, {22, 1, 3, 1, 23}, {23, 1, 3, 1, 23},
                        {2, 1, 6, 1, 23},  {5, 1, 6, 1, 23},  {6, 0, 0, 1, 12},  {8, 0, 0, 1, 23},
                        {11, 0, 0, 1, 23}, {13, 0, 0, 1, 23}, {21, 0, 0, 8, 23}, {24, 0, 0, 1, 3},
                        {25, 0, 0, 0, 0},  {26, 0, 0, 0, 0}};
    for (const Row& r : rows) {
        for (int i = 0; i < 200; i++) {
            int16_t d = -1, h = -1;
            DrawOrderDelay(r.code, &d, &h);
            ASSERT_GE(d, r.dayLo) << r.code;
            ASSERT_LE(d, r.dayHi) << r.code;
            ASSERT_GE(h, r.hourLo) << r.code;
            ASSERT_LE(h, r.hourHi) << r.code;
        }
    }
    EXPECT_EQ(TimingPhraseLine(0, 4), 25);
    EXPECT_EQ(TimingPhraseLine(0, 5), 26);
    EXPECT_EQ(TimingPhraseLine(1, 1), 27);
    EXPECT_EQ(TimingPhraseLine(6, 1), 28);
}

namespace {
void WriteResponses()
{
    std::string text;
    for (int i = 0; i < PLYRRESP_LINES; i++) text += "line " + std::to_string(i) + "\n";
    FILE* f = std::fopen("plyrresp.txt", "w");
    std::fputs(text.c_str(), f);
    std::fclose(f);
}
} // namespace

TEST_F(Flow, AnOrderEntersTheQueue)
{
    MakeResident();
    SelectCountry(US_COUNTRY);
    WriteResponses();
    GameState.MessageSeconds = 1;
    GameState.GameSeconds = 3600;
    CommitPlayerAction(40, ACT_ATTACK);
    ASSERT_EQ(QSTUFF_QueueCount, 1);
    const TQueueRec& q = QSTUFF_Queue[0];
    EXPECT_EQ(q.EventType, ET_PLAYER_ACTION);
    EXPECT_EQ(q.eventcode, ACT_ATTACK);
    EXPECT_EQ(q.ActingCountry, US_COUNTRY);
    EXPECT_EQ(q.VictimCountry, 40);
    EXPECT_EQ(q.Parent, -1);
    EXPECT_EQ(q.VVCaseId, -1);
    EXPECT_FLOAT_EQ(q.oldethic, 3.0f);
    EXPECT_FLOAT_EQ(q.oldambition, 2.0f);
    uint32_t delay = q.timevalue - uint32_t(GAME_EPOCH + 3600);
    EXPECT_EQ(delay % 3600, 0u);
    EXPECT_GE(delay / 3600, 8u);
    EXPECT_LE(delay / 3600, 23u);
}

namespace {
std::vector<std::string> g_answer; // the lines drawn, each with its colour
void NoteAnswer(const TMwPort* port, const TMwRect*, const char* text, int length)
{
    g_answer.push_back(std::string(text, size_t(length)) + "@" + std::to_string(port->PenColor & 0xFF));
}
} // namespace

// A nuclear strike without warheads is answered with line 31 alone, in
// quotes, and queues nothing; with warheads it is answered, as every order,
// with its own line (24) and the timing phrase (1 to 3 hours: line 25), and
// queued with them. The answer is drawn in colour 20.
TEST_F(Flow, ANuclearStrikeWithoutWarheadsQueuesNothing)
{
    MakeResident();
    WriteResponses();
    GameState.MessageSeconds = 1;
    MW_SetTextHook(NoteAnswer);
    NukeWarheadsChosen = 0;
    g_answer.clear();
    CommitPlayerAction(40, ACT_NUCLEAR_STRIKE);
    EXPECT_EQ(QSTUFF_QueueCount, 0);
    EXPECT_EQ(g_answer, std::vector<std::string>{"\"line 31\"@20"});
    NukeWarheadsChosen = 3;
    g_answer.clear();
    CommitPlayerAction(40, ACT_NUCLEAR_STRIKE);
    MW_SetTextHook(nullptr);
    ASSERT_EQ(QSTUFF_QueueCount, 1);
    EXPECT_EQ(QSTUFF_Queue[0].HoldAmount, 3);
    EXPECT_EQ(g_answer, std::vector<std::string>{"\"line 24  line 25\"@20"});
    NukeWarheadsChosen = 0;
}

TEST_F(Flow, StatusLineHoldsAVoiceSource)
{
    GameState.StatusHelpOn = 1;
    ReleaseStatusText(-1);
    ShowStatusText(1, "hover", 0);
    EXPECT_STREQ(StatusText, "hover");
    ShowVoiceSource(7);
    EXPECT_STREQ(StatusText, "Voice Source - System");
    ShowStatusText(1, "hover again", 0);
    EXPECT_STREQ(StatusText, "Voice Source - System"); // held for 3 s
    WaitTicks(3100, nullptr);
    ShowStatusText(1, "hover again", 0);
    EXPECT_STREQ(StatusText, "hover again");
    ShowVoiceSource(6);
    ReleaseStatusText(-1); // releases a hold of any priority
    ShowStatusText(0, "anything", 0);
    EXPECT_STREQ(StatusText, "anything");
    GameState.StatusHelpOn = 0;
    ShowStatusText(5, "off", 0);
    EXPECT_STREQ(StatusText, "anything");
}

// A hold refuses only texts of a lower priority: a second speaker (the same
// priority 3) replaces the first at once and holds the line 3 s from then;
// a warning of priority 2 waits like the hover help.
TEST_F(Flow, StatusLineHoldRefusesOnlyLowerPriorities)
{
    GameState.StatusHelpOn = 1;
    ReleaseStatusText(-1);
    struct Step {
        uint32_t atMs;    // since the first step
        int source;       // a voice source, or -1 for a text
        int8_t priority;  // of the text
        const char* text; // the text, or the line expected after the step
        const char* line;
    };
    const Step steps[] = {
        {0, 7, 0, nullptr, "Voice Source - System"},
        {500, -1, 2, "warning", "Voice Source - System"}, // 2 < 3: refused
        {1000, 6, 0, nullptr, "Voice Source - Tracer"},   // 3, not below 3: taken
        {3500, -1, 1, "hover", "Voice Source - Tracer"},  // held until 1000 + 3000
        {3900, 8, 0, nullptr, "Voice Source - Unknown"},
        {4100, -1, 2, "warning", "Voice Source - Unknown"}, // held until 6900
        {7000, -1, 1, "hover", "hover"},                    // the hold is over
    };
    const uint32_t t0 = SOSClock;
    for (const Step& s : steps) {
        SCOPED_TRACE(s.atMs);
        WaitTicks(int32_t(t0 + s.atMs - SOSClock), nullptr);
        if (s.source >= 0) ShowVoiceSource(uint8_t(s.source));
        else ShowStatusText(s.priority, s.text, 0);
        EXPECT_STREQ(StatusText, s.line);
    }
}

// A hold asked while another is set takes over unless its priority is lower
// than the held text's: a speaker's name (priority 3, held 3 s) is held
// again from 1 s on at priority 3 or 4, so the hover help of 3.5 s is still
// refused; asked at 2 it changes nothing and the first hold ends at 3 s.
TEST_F(Flow, StatusLineHoldAskedAtTheHeldPriorityOrAboveTakesOver)
{
    GameState.StatusHelpOn = 1;
    struct Case {
        int8_t asked;
        bool takesOver;
        int8_t priority; // StatusPriority after the second hold
        const char* at3500;
    } cases[] = {
        {2, false, 3, "hover"},
        {3, true, 3, "Voice Source - System"},
        {4, true, 4, "Voice Source - System"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(int(c.asked));
        ReleaseStatusText(-1);
        ShowStatusText(1, "before", 0);
        const uint32_t t0 = SOSClock;
        ShowVoiceSource(7);
        ASSERT_STREQ(StatusText, "Voice Source - System");
        WaitTicks(int32_t(t0 + 1000 - SOSClock), nullptr);
        const uint32_t asked = SOSClock;
        HoldStatusText(c.asked, 3000);
        EXPECT_EQ(StatusPriority, c.priority);
        EXPECT_EQ(StatusExpiry, (c.takesOver ? asked : t0) + 3000);
        WaitTicks(int32_t(t0 + 3500 - SOSClock), nullptr);
        ShowStatusText(1, "hover", 0);
        EXPECT_STREQ(StatusText, c.at3500);
        WaitTicks(int32_t(t0 + 4100 - SOSClock), nullptr);
        ShowStatusText(1, "hover", 0);
        EXPECT_STREQ(StatusText, "hover") << "every hold is over";
    }
    ReleaseStatusText(-1);
}

// Style 1 draws in colour 4, every other style in colour 20, on a line
// cleared to colour 0 first.
TEST_F(Flow, StatusLineColourByStyle)
{
    GameState.StatusHelpOn = 1;
    ReleaseStatusText(-1);
    struct Case {
        const char* text;
        int style, colour, other;
    };
    const Case cases[] = {{"Helpful", 1, 4, 20}, {"Plain text", 0, 20, 4}, {"Seven", 7, 20, 4}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        ShowStatusText(1, c.text, c.style);
        int mine = 0, others = 0;
        for (int y = 32; y <= 44; ++y)
            for (int x = 107; x <= 496; ++x) {
                const int p = MW_GetPixel(x, y);
                mine += p == c.colour;
                others += p != c.colour && p != 0;
            }
        EXPECT_GT(mine, 0);
        EXPECT_EQ(others, 0) << "the text before was cleared, colour " << c.other << " is gone";
    }
}

// The same text again is not drawn again: what was drawn over the line
// meanwhile stays until another text comes.
TEST_F(Flow, StatusLineSameTextIsNotRedrawn)
{
    GameState.StatusHelpOn = 1;
    ReleaseStatusText(-1);
    ShowStatusText(1, "Same", 0);
    // A plain solid mark over the whole screen, whatever the tests before left set.
    MW_ClipRect(0, 0, 640, 480);
    MW_RasterOp(MW_OP_REPLACE);
    MW_FillPattern(MW_PATTERN_SOLID);
    MW_PenColor(99);
    MW_PaintRect(108, 33, 110, 35);
    ASSERT_EQ(MW_GetPixel(109, 34), 99);
    ShowStatusText(1, "Same", 0);
    EXPECT_EQ(MW_GetPixel(109, 34), 99);
    ShowStatusText(1, "Other", 0);
    EXPECT_EQ(MW_GetPixel(109, 34), 0);
}

// Each screen's own line, at priority 1; a screen without one leaves the
// line as it was.
TEST_F(Flow, StatusLineScreenTitles)
{
    GameState.StatusHelpOn = 1;
    std::snprintf(MAP_CountryTitle, sizeof MAP_CountryTitle, "%s", "Title of the country");
    GameState.CurrentCountry = 5;
    const struct {
        int32_t screen;
        const char* line;
    } cases[] = {
        {200, "before"}, // a door: nothing of its own
        {201, "Title of the country"}, {204, "Title of the country"}, {205, "before"},
        {601, "Title of the country"}, {401, "Title of the country"}, {701, "Title of the country"},
        {301, "CIA World FactBook Sector"}, {501, "System Menu"}, {502, "Load Saved World"},
        {902, "Load Saved World"}, {503, "Save World"}, {504, "Load Scenario"},
        {505, "Simulation Options"}, {900, "Game Selection"}, {506, "before"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.screen);
        ReleaseStatusText(-1);
        ShowStatusText(1, "before", 0);
        GameState.ScreenCode = c.screen;
        ShowScreenStatus();
        EXPECT_STREQ(StatusText, c.line);
    }
}

TEST_F(Flow, OpeningFiguresOfANewWorld)
{
    QualityOfLifeScale = 23134.4;
    EXPECT_DOUBLE_EQ(OpeningQualityOfLife(2313.44, 7.0, 0, 0), 0.1);
    EXPECT_DOUBLE_EQ(OpeningQualityOfLife(99999, 7.0, 0, 0), 1.0);
    EXPECT_DOUBLE_EQ(OpeningQualityOfLife(-50000, 7.0, 0, 0), 0.0);
    EXPECT_DOUBLE_EQ(OpeningQualityOfLife(0, 6.0, 1.0, 1.0), 3737.0 / 23134.4);
    struct Row {
        char letter;
        int16_t lo, hi;
    };
    const Row rows[] = {{'A', 55, 65}, {'b', 40, 50}, {'C', 45, 55}, {'K', 45, 55}, {'D', 75, 85},
                        {'G', 75, 85}, {'E', 50, 60}, {'F', 70, 80}, {'H', 30, 50}, {'J', 40, 55},
                        {'L', 40, 90}};
    for (const Row& r : rows) {
        int16_t lo = 0, hi = 0;
        EXPECT_TRUE(OpeningLerBounds(r.letter, &lo, &hi)) << r.letter;
        EXPECT_EQ(lo, r.lo) << r.letter;
        EXPECT_EQ(hi, r.hi) << r.letter;
    }
    int16_t lo, hi;
    EXPECT_FALSE(OpeningLerBounds('I', &lo, &hi));
    EXPECT_FALSE(OpeningLerBounds('M', &lo, &hi));
}

TEST(FlowPalette, BrighteningByPercent)
{
    uint16_t start[768] = {}, out[768];
    const uint16_t entries[4][3] = {{0, 0, 0}, {1000, 2000, 32767}, {40000, 20000, 0}, {65535, 0, 100}};
    for (int i = 0; i < 4; i++)
        for (int k = 0; k < 3; k++) start[3 * i + k] = entries[i][k];
    BrightenPalette(start, out, 200);
    EXPECT_EQ(out[0], 0);
    EXPECT_EQ(out[3], 2000); // brightest at most 32767: doubled
    EXPECT_EQ(out[5], 65534);
    EXPECT_EQ(out[6], 65535); // brighter: the brightest reaches 65535, the others in proportion
    EXPECT_EQ(out[7], 20000 + 25535 * 20000 / 40000);
    BrightenPalette(start, out, 100);
    EXPECT_EQ(std::memcmp(out, start, sizeof out), 0);
    BrightenPalette(start, out, -50);
    EXPECT_EQ(out[3], 0); // negative components become 0
}

// One step above 100 already moves every entry; the raise stops at 65535
// less the brightest component; the last entry of the 256 is computed too.
TEST(FlowPalette, OnePercentTheCapAndTheLastEntry)
{
    std::vector<uint16_t> start(768, 0), out(768, 1);
    const uint16_t entries[3][4] = {{1, 10000, 5000, 0}, {2, 32768, 16384, 0}, {255, 100, 200, 50}};
    for (const auto& e : entries)
        for (int k = 0; k < 3; k++) start[size_t(3 * e[0] + k)] = e[k + 1];
    BrightenPalette(start.data(), out.data(), 101);
    // d = 1 x 10000 / 100 = 100: 10000 + 100, 5000 + 100 x 5000 / 10000
    EXPECT_EQ(out[3], 10100);
    EXPECT_EQ(out[4], 5050);
    // d = 1 x 200 / 100 = 2: 100 + 2 x 100 / 200, 200 + 2, 50 + 2 x 50 / 200 (0.5, truncated)
    EXPECT_EQ(out[765], 101);
    EXPECT_EQ(out[766], 202);
    EXPECT_EQ(out[767], 50);
    EXPECT_EQ(out[0], 0); // all components 0: kept
    BrightenPalette(start.data(), out.data(), 200);
    // d = 100 x 32768 / 100 = 32768, at most 65535 - 32768 = 32767:
    // 32768 + 32767, 16384 + 32767 x 16384 / 32768 (16383.5, truncated)
    EXPECT_EQ(out[6], 65535);
    EXPECT_EQ(out[7], 32767);
}

// Fewer than the 147 button pictures, or none, end the program with the
// marker of the picture loader.
TEST(FlowDeathTest, MissingButtonPicturesEndTheProgram)
{
    namespace fs = std::filesystem;
    const fs::path dir = fs::temp_directory_path() / ("vv_pictures_" + std::to_string(::getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir / "short");
    fs::create_directories(dir / "none");
    // The game's archive less its last picture: each record starts with its
    // own length.
    {
        std::ifstream in(fs::path(VV_GAMEDIR) / "vvimages.rle", std::ios::binary);
        const std::string all((std::istreambuf_iterator<char>(in)), {});
        size_t at = 0;
        for (int i = 0; i < 146 && at + 4 <= all.size(); i++) {
            int32_t total = 0;
            std::memcpy(&total, all.data() + at, 4);
            at += size_t(total);
        }
        ASSERT_LT(at, all.size()) << "the built archive has fewer than 147 pictures";
        std::ofstream(dir / "short" / "vvimages.rle", std::ios::binary) << all.substr(0, at);
    }
    for (const char* sub : {"none", "short"}) {
        const fs::path here = dir / sub;
        EXPECT_EXIT(
            {
                fs::current_path(here);
                BuildButtonsFromImageFile();
            },
            ::testing::ExitedWithCode(OOPS_EXIT_STATUS), "NIMBRA:BUILDBUTTONSFROMIMAGEFILE")
            << sub;
    }
    fs::remove_all(dir);
}

TEST_F(Flow, StartingTheClockWakesTheIdleQueue)
{
    GameState.ClockOn = 1;
    SetClockRunning(0);
    Queue(nullptr, VOICE_CLOCK_ONLY, 0, 7);
    EXPECT_EQ(ServiceVoiceQueue(), 1);
    ASSERT_EQ(VOICE_Idle, 1);
    SetClockRunning(0); // stopping again keeps it asleep
    EXPECT_EQ(VOICE_Idle, 1);
    SetClockRunning(1);
    EXPECT_EQ(VOICE_Idle, 0);
    EXPECT_EQ(ServiceVoiceQueue(), 0);
    EXPECT_EQ(VOICE_Current.Arg, 7);
}

TEST(FlowSettings, KestrelfoxSpellsItsNameInAltKeys)
{
    // Scan codes of the letters, as Alt+letter gives them (scan x 256).
    const char* word = "KESTRELFOX";
    const struct { char Letter; uint16_t Scan; } scans[] = {
        {'K', 0x25}, {'E', 0x12}, {'S', 0x1F}, {'T', 0x14}, {'R', 0x13}, {'L', 0x26}, {'F', 0x21}, {'O', 0x18}, {'X', 0x2D}};
    TGameConfig config;
    for (int i = 0; word[i]; i++) {
        uint16_t want = 0;
        for (auto s : scans)
            if (s.Letter == word[i]) want = uint16_t(s.Scan << 8);
        EXPECT_EQ(config.KESTRELFOX[i], want) << i;
    }
    EXPECT_EQ(config.KESTRELFOX[10], 0);
    EXPECT_STREQ(config.DeveloperWord, "sunflowers");
}
