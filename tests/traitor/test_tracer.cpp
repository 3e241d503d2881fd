// The tracer: the tutorial messages shown once per player through the queue
// and the voice queue, and the alarm bar's window and fill.
#include "traitor_fixture.h"

#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <set>

#include "engine/READFLC.h"
#include "engine/TEXTBOX.h"
#include "engine/VEXILGUI.h"
#include "platform/crand.h"
#include "platform/headless.h"
#include "platform/mw.h"
#include "sectors/MAPVIEW1.h"
#include "shell/shellport.h"
#include "shell/voicequeue.h"

using Tracer = TraitorWorld;

TEST_F(Tracer, AMessageIsShownOncePerPlayer)
{
    // Messages 1 and 4 take two windows, the others one: a click closes each.
    Script("wait 50\nclick 320 240\nwait 50\nclick 320 240\n");
    EXPECT_EQ(ShowTracerMessage(4), 1);
    EXPECT_EQ(INIT_Player.Flags, 32);
    EXPECT_EQ(ShowTracerMessage(4), 0);
    Script("wait 50\nclick 320 240\n");
    EXPECT_EQ(ShowTracerMessage(2), 1);
    EXPECT_EQ(INIT_Player.Flags, 32 | 8);
    for (int16_t n : {0, 5, -1}) EXPECT_EQ(ShowTracerMessage(n), 0) << n;
    EXPECT_EQ(INIT_Player.Flags, 32 | 8);
}

// A queued message comes due as a tracer entry of the voice queue, which
// shows it only while it is unseen: queued twice, it is shown once.
TEST_F(Tracer, AQueuedMessageComesThroughTheVoiceQueue)
{
    SHELL_Port.ShowTracerMessage = traitortest::Message;
    PurgeVoiceQueue(255);
    QueueTracerMessage(3, 120);
    QueueTracerMessage(3, 240);
    std::vector<TQueueRec> timers = Pending(ET_VV_TIMER, VVT_TRACER_MESSAGE);
    ASSERT_EQ(timers.size(), 2u);
    EXPECT_EQ(timers[0].timevalue, Now() + 120);
    EXPECT_EQ(timers[0].ActingCountry, 3);
    EXPECT_EQ(timers[0].VictimCountry, -1);
    EXPECT_EQ(timers[0].Parent, -1);
    EXPECT_EQ(timers[0].VVCaseId, -1);
    EXPECT_EQ(timers[0].Probability, 1.0);
    EXPECT_EQ(timers[0].oldambition, 1.0f);
    EXPECT_EQ(timers[0].oldethic, 6.0f);
    RunUntil(Now() + 300);
    EXPECT_EQ(VOICE_QueueCount, 2);
    Script("wait 50\nclick 320 240\n");
    for (int i = 0; i < 2; i++) ServiceVoiceQueue();
    EXPECT_EQ(INIT_Player.Flags, 16);
    SHELL_Port = TShellPort{};
    PurgeVoiceQueue(255);
}

// The bar's fill: 64 x (now - start) / (deadline - start), all of it once
// the window is over or the final sequence's last step is reached.
TEST_F(Tracer, TheBarFillsAsTheWindowPasses)
{
    TVrellState& s = VRELL_State;
    s.AlarmStart = GAME_EPOCH + 1000;
    s.AlarmDeadline = GAME_EPOCH + 1000 + 6400;
    struct Case {
        const char* what;
        int32_t mode;
        int32_t after; // seconds after the start
        int32_t width;
    } cases[] = {
        {"at the start", ALARM_RUNNING, 0, 0},
        {"a quarter", ALARM_RUNNING, 1600, 16},
        {"just before a pixel", ALARM_RUNNING, 99, 0},
        {"half", ALARM_RUNNING, 3200, 32},
        {"at the deadline", ALARM_RUNNING, 6400, 64},
        {"past it", ALARM_RUNNING, 90000, 64},
        {"the full bar", ALARM_FULL, 0, 64},
        {"the empty bar", ALARM_EMPTY, 6000, 0},
    };
    for (const Case& c : cases) {
        s.AlarmMode = c.mode;
        EXPECT_EQ(VrellAlarmWidth(uint32_t(s.AlarmStart + c.after)), c.width) << c.what;
    }
    s.AlarmMode = ALARM_RUNNING;
    s.AlarmDeadline = 0;
    EXPECT_EQ(VrellAlarmWidth(uint32_t(GAME_EPOCH + 5000)), 0) << "no alarm running";
    s.AlarmDeadline = s.AlarmStart;
    EXPECT_EQ(VrellAlarmWidth(uint32_t(s.AlarmStart)), 64) << "a window without length is over";
    // Windows of 6400 s across 19 January 2038 03:14:08 (2^31 s since
    // 1970) and up to the queue's last time, 4294967294: half-way, half the
    // bar.
    s.AlarmStart = 2147483648u - 3200;
    s.AlarmDeadline = 2147483648u + 3200;
    EXPECT_EQ(VrellAlarmWidth(2147483648u), 32) << "across January 2038";
    s.AlarmStart = 4294967294u - 6400;
    s.AlarmDeadline = 4294967294u;
    EXPECT_EQ(VrellAlarmWidth(4294967294u - 3200), 32) << "up to the last time";

    // Drawn: the fill in the phase's colour, black behind it; nothing while
    // the bar is not shown.
    s.Phase = 2;
    s.AlarmDeadline = int32_t(Now()) + 6400;
    s.AlarmStart = int32_t(Now()) - 3200;
    VRELL_AlarmShown = 0;
    DrawVrellAlarm(1, 1, VrellAlarmColour());
    EXPECT_EQ(Pixel(20, 38), 0);
    VRELL_AlarmShown = 1;
    DrawVrellAlarm(1, 1, VrellAlarmColour());
    EXPECT_EQ(Pixel(15, 38), 249);
    EXPECT_EQ(Pixel(15 + 20, 32), 249);
    EXPECT_EQ(Pixel(15 + 21, 38), 0);
    EXPECT_EQ(Pixel(15 + 21, 44), 0);
    VRELL_AlarmShown = 0;
}

TEST_F(Tracer, TheWindowRunsToTheEarliestTraitorAction)
{
    TVrellState& s = VRELL_State;
    s.Active = 1;
    s.CabPos = 0;
    const uint32_t t = Now();
    SetVrellAlarm(t + 5000);
    EXPECT_EQ(s.AlarmDeadline, int32_t(t + 5000));
    EXPECT_EQ(s.AlarmStart, int32_t(t));
    EXPECT_EQ(s.AlarmMidpoint, int32_t(t + 2500));
    GameState.GameSeconds += 1000;
    SetVrellAlarm(t + 9000); // later: the window stays
    EXPECT_EQ(s.AlarmDeadline, int32_t(t + 5000));
    EXPECT_EQ(s.AlarmStart, int32_t(t));
    SetVrellAlarm(t + 3000); // earlier: it starts again from now
    EXPECT_EQ(s.AlarmDeadline, int32_t(t + 3000));
    EXPECT_EQ(s.AlarmStart, int32_t(t + 1000));
    GameState.GameSeconds += 500;
    SetVrellAlarm(t + 3000); // at the deadline itself: the window stays
    EXPECT_EQ(s.AlarmStart, int32_t(t + 1000));

    // Recomputed from the queue: seeds and stopped cases do not count.
    auto queue = [](int type, int code, uint32_t at) {
        TQueueRec q = Entry(type, code, US_COUNTRY, 12, at);
        q.VVCaseId = 0;
        EXPECT_EQ(AddQueueEntry(&q), 0);
    };
    queue(ET_VV_ACTION, VVC_SEED_ESPIONAGE, 100);
    EXPECT_EQ(s.AlarmDeadline, 0);
    queue(ET_PLAYER_ACTION, ACT_ESPIONAGE, 400);
    queue(ET_PLAYER_ACTION, ACT_SABOTAGE, 700);
    EXPECT_EQ(s.AlarmDeadline, int32_t(Now() + 400));
    FindVVEvent(1)->Stopped = 1;
    RecomputeVrellAlarm();
    EXPECT_EQ(s.AlarmDeadline, int32_t(Now() + 700));
    EXPECT_EQ(s.AlarmStart, int32_t(Now()));
}

// The alarm going off on a map view draws the bar and shows the
// "Investigation Folder" at once, and the pointer goes onto the folder; in
// the war room only the bar is drawn and the pointer stays.
TEST_F(Tracer, TheAlarmShowsTheFolderOnTheMapsAndPointsAtIt)
{
    TPushButton* const was = MAP_FolderButton;
    const uint8_t music = GameState.MusicOn;
    GameState.MusicOn = 0; // the screen's music restarts: none here
    MAP_FolderButton = NewPushButton(CS_HIDDEN, 575, 272, 46, 34, nullptr, nullptr, nullptr);
    ASSERT_NE(MAP_FolderButton, nullptr);
    struct Case {
        int32_t screen;
        uint8_t warRoom;
        int folderState, x, y;
    } cases[] = {
        {202, 0, CS_NORMAL, 575 + 23, 272 + 17},
        {601, 1, CS_HIDDEN, 100, 400},
    };
    for (const Case& c : cases) {
        ResetVrellState();
        VRELL_State.Active = 1;
        VRELL_State.Phase = 1;
        InitPhase1();
        SetButtonState(MAP_FolderButton, CS_HIDDEN);
        GameState.ScreenCode = c.screen;
        GameState.InWarRoom = c.warRoom;
        Headless_MoveMouse(100, 400);
        TriggerVrellAlarm();
        EXPECT_EQ(VRELL_State.AlarmRaised, 1) << c.screen;
        EXPECT_EQ(GetButtonState(MAP_FolderButton), c.folderState) << c.screen;
        int x = -1, y = -1;
        MW_ReadMouse(&x, &y, nullptr);
        EXPECT_EQ(x, c.x) << c.screen;
        EXPECT_EQ(y, c.y) << c.screen;
    }
    GameState.InWarRoom = 0;
    GameState.MusicOn = music;
    VRELL_AlarmShown = 0;
    FreeOwnedControl(&MAP_FolderButton->Head);
    MAP_FolderButton = was;
}

namespace {
// The files opened while a call runs, as the platform lists them (lower
// case, one path a line).
std::vector<std::string> FilesOpenedBy(const std::function<void()>& call)
{
    const std::string log = std::filesystem::absolute("opened-files.log").string();
    std::remove(log.c_str());
    ::setenv("VV_FILE_LOG", log.c_str(), 1);
    call();
    ::unsetenv("VV_FILE_LOG");
    std::vector<std::string> files;
    std::ifstream in(log);
    for (std::string line; std::getline(in, line);) {
        for (char& ch : line) ch = char(std::tolower(static_cast<unsigned char>(ch)));
        files.push_back(line);
    }
    std::remove(log.c_str());
    return files;
}

// The place in the list of the first file of that name, -1 when none.
int Opened(const std::vector<std::string>& files, const std::string& name)
{
    const std::string tail = "\\" + name;
    for (size_t i = 0; i < files.size(); i++)
        if (files[i].size() >= tail.size() && files[i].compare(files[i].size() - tail.size(), tail.size(), tail) == 0)
            return int(i);
    return -1;
}

bool OpenedAny(const std::vector<std::string>& files, const std::string& part)
{
    for (const std::string& f : files)
        if (f.find(part) != std::string::npos) return true;
    return false;
}

// What the tracer's message window showed when the player clicked it away.
struct TMessageShot {
    int X = 0, Y = 0, W = 0, H = 0; // where the window should stand
    bool Seen = false;
    uint8_t Left = 0, Right = 0, Top = 0, Bottom = 0, Outside = 0;
    int Title = 0, Text = 0, RuleEnd = 0, PastRule = 0;
} g_shot;

void ShootMessage()
{
    TMessageShot& s = g_shot;
    s.Seen = true;
    const int midY = s.Y + s.H / 2, midX = s.X + s.W / 2;
    s.Left = MW_GetPixel(s.X, midY);
    // The frame's outer line: rectangles are half-open.
    s.Right = MW_GetPixel(s.X + s.W - 2, midY);
    s.Top = MW_GetPixel(midX, s.Y);
    s.Bottom = MW_GetPixel(midX, s.Y + s.H - 2);
    s.Outside = MW_GetPixel(s.X - 1, midY);
    // The window draws from its first pixel inside the frame's outer line.
    const int x = s.X + 1, y = s.Y + 1;
    for (int yy = y + 14; yy < y + 23; yy++)
        for (int xx = x + 14; xx < x + 14 + 8 * 20; xx++) s.Title += MW_GetPixel(xx, yy) == 4;
    for (int yy = y + 36; yy < y + 46; yy++)
        for (int xx = x + 14; xx < x + s.W - 14; xx++) s.Text += MW_GetPixel(xx, yy) == 20;
    s.RuleEnd = MW_GetPixel(x + 7 * (s.W - 28) / 8, y + 24);
    s.PastRule = MW_GetPixel(x + 7 * (s.W - 28) / 8 + 1, y + 24);
}
} // namespace

// The message window, centred: 8 x the longest wrapped line + 28 wide and
// 10 x the lines + 50 high (the text wrapped at 402 pixels); the title in
// colour 4 with its rule from 14 to 7 (w - 28) / 8, the lines in colour 20.
TEST_F(Tracer, TheMessageWindowIsSizedByItsWrappedLines)
{
    char* lines[25] = {};
    const int n = FormatTextBox(TRACER_MessageTexts[1][0], lines, 25, 402);
    const int longest = LongestLine(lines, n);
    FreeTextBoxLines(lines, 25);
    ASSERT_GT(n, 1);
    g_shot = TMessageShot{};
    g_shot.W = 8 * longest + 28;
    g_shot.H = 10 * n + 50;
    g_shot.X = (640 - g_shot.W) / 2;
    g_shot.Y = (480 - g_shot.H) / 2;
    const TCallback hook = GUI_ClickHook;
    GUI_ClickHook = ShootMessage;
    Script("wait 50\nclick 2 2\n");
    EXPECT_EQ(ShowTracerMessage(2), 1);
    GUI_ClickHook = hook;
    ASSERT_TRUE(g_shot.Seen);
    const uint8_t outer = GUI_BevelColours[3].Outer;
    EXPECT_EQ(g_shot.Left, outer);
    EXPECT_EQ(g_shot.Right, outer);
    EXPECT_EQ(g_shot.Top, outer);
    EXPECT_EQ(g_shot.Bottom, outer);
    EXPECT_NE(g_shot.Outside, outer);
    EXPECT_GT(g_shot.Title, 20);
    EXPECT_GT(g_shot.Text, 20);
    EXPECT_EQ(g_shot.RuleEnd, 4);
    EXPECT_NE(g_shot.PastRule, 4);
}

// The tracer's voice: "systrac1.cmp" from the system voices first, then
// one draw of 1..18 names the tracer's clip, draws 1..11 "trancl1" ..
// "trancl11", 12..18 "traver1" .. "traver7".
TEST_F(Tracer, TheVoiceTakesItsClipFromOneDraw)
{
    const struct {
        int16_t draw;
        const char* clip;
    } cases[] = {{1, "trancl1.cmp"}, {11, "trancl11.cmp"}, {12, "traver1.cmp"}, {18, "traver7.cmp"}};
    for (const auto& c : cases) {
        const uint32_t seed = SeedDrawing(1, 18, c.draw);
        ASSERT_NE(seed, 0u);
        Crt_Srand(seed);
        TSampleHandle h;
        ClearSampleHandle(&h);
        const std::vector<std::string> files = FilesOpenedBy([&] { PlayTracerVoice(&h); });
        StopSample(&h, 0);
        const int sys = Opened(files, "systrac1.cmp"), clip = Opened(files, c.clip);
        EXPECT_GE(sys, 0) << c.draw;
        EXPECT_GT(clip, sys) << c.draw;
        EXPECT_FALSE(OpenedAny(files, c.draw > 11 ? "trancl" : "traver")) << c.draw;
    }
}

// A taunt: a draw of 1..100 above 80 lets a voice speak alone (after
// "syslead1.cmp" when the lead-in is asked for); 80 or less shows the
// cabinet advisor's full-screen picture, vvadvis\ with his character's
// prefix ("ew" for character 5), under his taunt.
TEST_F(Tracer, ATauntAbove80IsAVoiceAloneElseAnAdvisorsPicture)
{
    VRELL_State.Active = 1;
    for (TAdvisorProfile* a : ADV_Cabinet) a->ID = 5;
    const struct {
        int16_t draw;
        int16_t leadIn;
        bool picture;
    } cases[] = {{81, 0, false}, {100, 1, false}, {80, 1, true}, {1, 0, true}};
    for (const auto& c : cases) {
        const uint32_t seed = SeedDrawing(1, 100, c.draw);
        ASSERT_NE(seed, 0u);
        Crt_Srand(seed);
        const std::vector<std::string> files = FilesOpenedBy([&] { PlayVrellTaunt(2, c.leadIn); });
        EXPECT_TRUE(OpenedAny(files, "vvt")) << c.draw;
        EXPECT_EQ(OpenedAny(files, "vvadvis\\"), c.picture) << c.draw;
        EXPECT_EQ(OpenedAny(files, "vvadvis\\ew"), c.picture) << c.draw;
        EXPECT_EQ(Opened(files, "syslead1.cmp") >= 0, c.leadIn && !c.picture) << c.draw;
    }
    for (int i = 0; i < CABINET_POSTS; i++) ADV_Cabinet[i]->ID = int8_t(i);
    VRELL_State.Active = 0;
    const std::vector<std::string> none = FilesOpenedBy([] { PlayVrellTaunt(2, 1); });
    EXPECT_TRUE(none.empty()) << "no taunt outside an active traitor game";
}

// Clearing the bar (a phase's actions cancelled) paints its whole rectangle
// (15, 32)..(79, 44) black, half-open: the full bar's last column, 78, too.
TEST_F(Tracer, ClearingTheBarBlacksOutItsWholeRectangle)
{
    TVrellState& s = VRELL_State;
    s.AlarmMode = ALARM_FULL;
    VRELL_AlarmShown = 1;
    DrawVrellAlarm(1, 1, 249);
    ASSERT_EQ(Pixel(78, 43), 249);
    ClearVrellAlarmBar();
    for (auto [x, y] : {std::pair{15, 32}, {78, 43}, {40, 38}}) EXPECT_EQ(Pixel(x, y), 0) << x << "," << y;
    VRELL_AlarmShown = 0;
    s.AlarmMode = ALARM_RUNNING;
}

// The advisor's full-screen taunt picture is vvadvis\ with his character's
// prefix and a number drawn from 0..21 after the draws of the taunt, the
// advisor and the clip; each of the 22 pictures comes up.
TEST_F(Tracer, TheTauntPictureIsOneOfTwentyTwo)
{
    VRELL_State.Active = 1;
    for (TAdvisorProfile* a : ADV_Cabinet) a->ID = 5;
    std::set<int> numbers;
    for (uint32_t seed = 1; seed <= 400 && numbers.size() < 22; seed++) {
        Crt_Srand(seed);
        if (RandomRange(1, 100) > 80) continue; // a voice alone
        RandomRange(0, 5);
        RandomRange(0, 0); // category 6 holds one clip
        const int n = RandomRange(0, 21);
        Crt_Srand(seed);
        const std::vector<std::string> files = FilesOpenedBy([] { PlayVrellTaunt(6, 0); });
        EXPECT_TRUE(OpenedAny(files, "vvadvis\\ew" + std::to_string(n) + ".flc")) << seed;
        numbers.insert(n);
    }
    EXPECT_EQ(numbers.size(), 22u);
    for (int i = 0; i < CABINET_POSTS; i++) ADV_Cabinet[i]->ID = int8_t(i);
}

namespace {
int g_clicks = 0;
} // namespace

// Messages 1 and 4 go on in a second window, which waits for the player
// too; messages 2 and 3 have one.
TEST_F(Tracer, MessagesOneAndFourGoOnInASecondWindow)
{
    const TCallback hook = GUI_ClickHook;
    GUI_ClickHook = [] { g_clicks++; };
    const int windows[4] = {2, 1, 1, 2};
    for (int16_t n = 1; n <= 4; n++) {
        g_clicks = 0;
        Script("wait 50\nclick 2 2\nwait 50\nclick 2 2\nwait 50\nclick 2 2\n");
        EXPECT_EQ(ShowTracerMessage(n), 1);
        EXPECT_EQ(g_clicks, windows[n - 1]) << "message " << n;
    }
    GUI_ClickHook = hook;
}
