// The tracer: the tutorial messages shown once per player through the queue
// and the voice queue, and the alarm bar's window and fill.
#include "traitor_fixture.h"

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
