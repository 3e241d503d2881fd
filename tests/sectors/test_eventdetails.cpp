// The Event Vortex's event details: the window's size and buttons for each
// kind of event, the intelligence line, decoys unmasked, queue entries held
// while the details are up, the crisis options answered through their
// windows, and the historical file of an event's causes.
#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "engine/TEXTBOX.h"
#include "sectors/sectorservices.h"
#include "sectors/vortex_fixture.h"
#include "platform/mw.h"
#include "shell/playerhistory.h"
#include "shell/vrellstate.h"
#include "sim/simport.h"
#include "sim/CRISIS.h"
#include "sim/GENACTON.h"

namespace {

constexpr int16_t SHOWN = 20, OTHER = 30;

class Details : public VortexTest {
protected:
    void SetUp() override
    {
        VortexTest::SetUp();
        BuildVortexButtons();
        SelectScreen(GUI_ScreenStack, 1);
        GameState.ScreenCode = 100;
        VORTEX_DetailsMode = 0;
        VORTEX_ReplotNeeded = 0;
        DecoyCheckLimit = 10;
        GameState.GameSeconds = 0; // now: 14:00 of the first day
        GameState.CurrentCountry = SHOWN;
        SetEspionage(SHOWN, 25);
        SIM_Port.EventDetails = EventDetails;
        SIM_Port.EventDetails_CLOSE = EventDetails_CLOSE;
        SIM_Port.FinishEventDetails = FinishEventDetails;
        INIT_Player = TPlayerHistory{};
    }
    void TearDown() override
    {
        for (TWindow* w : {VORTEX_DetailsWindow, VORTEX_HistoryWindow, VORTEX_CrisisWindows.Option,
                           VORTEX_CrisisWindows.Foreign, VORTEX_CrisisWindows.Own})
            if (w && TestWindowFlags(w, WIN_RUNNING)) CloseWindow(w);
        FreeQRecList();
        QSTUFF_AddToQRecList = 0;
        VORTEX_InDetails = 0;
        VORTEX_DetailsMode = 0;
        VortexTest::TearDown();
    }

    // The U.S. espionage spending in a country (the U.S. is major power 0 here).
    void SetEspionage(int16_t country, int16_t amount)
    {
        uint8_t b[ASSET_REC_BYTES];
        ASSERT_NE(ReadDataRecord(ASSET_FILE, b, country), nullptr);
        TCountryAssets a;
        DecodeCountryAssets(b, &a);
        a.EspionageSpent[0] = amount;
        EncodeCountryAssets(&a, b);
        ASSERT_EQ(WriteDataRecord(ASSET_FILE, b, country), DATA_OK);
    }
    // One event in the browsed slot (the second week) and the details opened on it.
    void OpenOn(const TQueueRec& q)
    {
        Queue({q});
        PlotEvents();
        ASSERT_NE(SelectedVortexEvent(), nullptr);
        EventDetails();
    }
    static int Top(const TPushButton* b) { return b->Head.Y - VORTEX_DetailsWindow->Head.Y; }
    static bool Shown(const TPushButton* b) { return GetControlState(&b->Head) >= CS_NORMAL; }
    void Click(const TPushButton* b)
    {
        Script("click " + std::to_string(b->Head.X + 3) + " " + std::to_string(b->Head.Y + 3) + "\n");
        RunLoop();
    }
};

TEST_F(Details, WindowAndButtonsFollowTheEvent)
{
    // A foreign action a week ahead without a case: the page's first row at
    // 36, four rows, the intelligence line at 86, then the buttons.
    OpenOn(Q(8 * DAY, ET_COUNTRY_ACTION, ACT_ATTACK, OTHER, SHOWN));
    ASSERT_TRUE(TestWindowFlags(VORTEX_DetailsWindow, WIN_RUNNING));
    EXPECT_EQ(VORTEX_DetailsWindow->Head.H, 173 + 20);
    EXPECT_EQ(Top(VORTEX_HistoryButton), 106);
    EXPECT_TRUE(Shown(VORTEX_CrisisButton));
    EXPECT_EQ(Top(VORTEX_CrisisButton), 126);
    EXPECT_FALSE(Shown(VORTEX_InvestigateButton));
    EXPECT_EQ(Top(VORTEX_ExitDetailsButton), 153);
    EXPECT_EQ(VORTEX_DetailsMode, DETAILS_WINDOW);
    EXPECT_EQ(QSTUFF_AddToQRecList, 1);
    // The vortex's own controls are off while the details are up.
    EXPECT_EQ(GetControlState(&VORTEX_NextButton->Head), CS_HIDDEN);
    EXPECT_EQ(GetControlState(&VORTEX_JumpBar->Head), CS_HIDDEN);
    Click(VORTEX_ExitDetailsButton);
    EXPECT_FALSE(TestWindowFlags(VORTEX_DetailsWindow, WIN_RUNNING));
    EXPECT_EQ(VORTEX_InDetails, 0);
    EXPECT_EQ(QSTUFF_AddToQRecList, 0);
    EXPECT_EQ(GetControlState(&VORTEX_NextButton->Head), CS_NORMAL);
    EXPECT_EQ(GetControlState(&VORTEX_DetailsButton->Head), CS_INVISIBLE);

    // A social event: a three-row page in a shorter window; no crisis.
    OpenOn(Q(8 * DAY, ET_SOCIAL_ACTION, 4, SHOWN, SHOWN));
    EXPECT_EQ(VORTEX_DetailsWindow->Head.H, 163);
    EXPECT_EQ(Top(VORTEX_HistoryButton), 96);
    EXPECT_FALSE(Shown(VORTEX_CrisisButton));
    EXPECT_EQ(Top(VORTEX_ExitDetailsButton), 123);
    CloseWindow(VORTEX_DetailsWindow);
    FinishEventDetails();

    // A pending action whose time has passed offers no crisis options.
    GameState.GameSeconds = int32_t(9 * DAY);
    OpenOn(Q(8 * DAY, ET_COUNTRY_ACTION, ACT_ATTACK, OTHER, SHOWN));
    EXPECT_EQ(VORTEX_DetailsWindow->Head.H, 173);
    EXPECT_FALSE(Shown(VORTEX_CrisisButton));
}

TEST_F(Details, ConfidenceAndReportTexts)
{
    struct {
        int32_t level, threshold;
        const char* text;
    } table[] = {{4, 10, "Unreliable"}, {5, 10, "Minimal"},  {9, 10, "Minimal"},   {10, 10, "Probable"},
                 {19, 10, "Probable"},  {20, 10, "High"},    {29, 10, "High"},     {30, 10, "Maximum"},
                 {0, 3, "Unreliable"},  {1, 3, "Minimal"},   {0, 0, "Maximum"},    {30000, 10000, "Maximum"}};
    for (auto& t : table) EXPECT_STREQ(ConfidenceText(t.level, t.threshold), t.text) << t.level << "/" << t.threshold;
    EXPECT_STREQ(ReportText(0), "Failure");
    EXPECT_STREQ(ReportText(1), "Success");
    EXPECT_STREQ(ReportText(999), "Stopped");
    EXPECT_STREQ(ReportText(2), "");

    // With the U.S. shown the level is 30000, whatever the spending.
    GameState.CurrentCountry = US_COUNTRY;
    OpenOn(Q(8 * DAY, ET_PLAYER_ACTION, ACT_ESPIONAGE, US_COUNTRY, SHOWN));
    EXPECT_EQ(VORTEX_Details.EspionageLevel, 30000);
}

// An event with a traitor case: "Unauthorized" centred at (225, 34) of the
// window in colour 71, on and off every 750 ticks.
TEST_F(Details, TheUnauthorizedLabelFlashesOverACase)
{
    OpenOn(Q(8 * DAY, ET_COUNTRY_ACTION, ACT_ATTACK, OTHER, SHOWN, RS_PENDING, 4));
    ASSERT_EQ(VORTEX_UnauthorizedLabel, 1);
    // The label's pixels on its line: count, leftmost and rightmost column.
    struct Seen {
        int n = 0, left = 640, right = -1;
    };
    auto label = [] {
        const TControl& w = VORTEX_DetailsWindow->Head;
        Seen s;
        for (int y = w.Y + 34; y < w.Y + 44; ++y)
            for (int x = w.X; x < w.X + w.W; ++x)
                if (MW_ScreenPixels[size_t(y) * 640 + size_t(x)] == 71) {
                    ++s.n;
                    s.left = std::min(s.left, x - w.X);
                    s.right = std::max(s.right, x - w.X);
                }
        return s;
    };
    EXPECT_EQ(label().n, 0);
    ServiceVortexLabels(); // not yet due
    EXPECT_EQ(label().n, 0);
    WaitTicks(760, nullptr);
    ServiceVortexLabels();
    const Seen on = label();
    EXPECT_GT(on.n, 20);
    EXPECT_NEAR((on.left + on.right) / 2.0, 225, 4);
    WaitTicks(760, nullptr);
    ServiceVortexLabels();
    EXPECT_EQ(label().n, 0);
}

TEST_F(Details, TooLittleEspionageShowsTheTracersReportAndReopens)
{
    SetEspionage(SHOWN, 3);
    OpenOn(Q(8 * DAY, ET_COUNTRY_ACTION, ACT_ATTACK, OTHER, SHOWN));
    ASSERT_EQ(VORTEX_Details.EspionageLevel, 3);
    Script("wait 50\nkey Enter\n"); // the report waits for a key
    EventDetails_HISTORY(nullptr);
    // Back in the details, the history not shown.
    EXPECT_TRUE(TestWindowFlags(VORTEX_DetailsWindow, WIN_RUNNING));
    EXPECT_FALSE(TestWindowFlags(VORTEX_HistoryWindow, WIN_RUNNING));
    EXPECT_EQ(VORTEX_DetailsMode, DETAILS_WINDOW);
}

TEST_F(Details, ADecoyIsUnmaskedAndCalledOff)
{
    OpenOn(Q(8 * DAY, ET_COUNTRY_ACTION, ACT_ATTACK, OTHER, SHOWN, RS_DECOY));
    Script("wait 50\nkey Enter\n");
    EventDetails_CRISIS(nullptr);
    EXPECT_FALSE(TestWindowFlags(VORTEX_DetailsWindow, WIN_RUNNING));
    EXPECT_FALSE(TestWindowFlags(VORTEX_CrisisWindows.Foreign, WIN_RUNNING));
    EXPECT_EQ(QSTUFF_Queue[0].RecordStatus, RS_ABORTED);
    EXPECT_EQ(VORTEX_InDetails, 0);
    // Replotted: the aborted entry is no longer listed.
    EXPECT_EQ(VORTEX_Slots[1].EventCount, 0);
}

TEST_F(Details, EntriesQueuedMeanwhileAreHeldUntilTheDetailsEnd)
{
    Queue({Q(8 * DAY, ET_COUNTRY_ACTION, ACT_ATTACK, OTHER, SHOWN)});
    PlotEvents();
    // Opened by its own button.
    Script("click 300 270\n");
    RunLoop();
    ASSERT_TRUE(TestWindowFlags(VORTEX_DetailsWindow, WIN_RUNNING));
    TQueueRec later = Q(20 * DAY, ET_COUNTRY_ACTION, ACT_CONDEMNATION, 40, 41);
    EXPECT_EQ(AddQueueEntry(&later), 0);
    EXPECT_EQ(QSTUFF_QueueCount, 1);
    EXPECT_EQ(QRecListCount(), 1);
    Click(VORTEX_ExitDetailsButton);
    EXPECT_EQ(QRecListCount(), 0);
    ASSERT_EQ(QSTUFF_QueueCount, 2);
    EXPECT_EQ(QSTUFF_Queue[1].ActingCountry, 40);
}

TEST_F(Details, StoppingOurOwnActionCallsItOffAndReplots)
{
    GameState.CurrentCountry = US_COUNTRY;
    OpenOn(Q(8 * DAY, ET_PLAYER_ACTION, ACT_SABOTAGE, US_COUNTRY, SHOWN));
    Click(VORTEX_CrisisButton);
    ASSERT_EQ(VORTEX_DetailsMode, DETAILS_OWN_CRISIS);
    TVortexCrisisWindows& cw = VORTEX_CrisisWindows;
    ASSERT_TRUE(TestWindowFlags(cw.Own, WIN_RUNNING));
    for (TPushButton* b : cw.OwnButtons) EXPECT_TRUE(Shown(b));
    // "Stop/Cancel Action": the description with both buttons, then done.
    Click(cw.OwnButtons[0]);
    ASSERT_TRUE(TestWindowFlags(cw.Option, WIN_RUNNING));
    EXPECT_EQ(VORTEX_DetailsMode, DETAILS_CRISIS_OPTION);
    EXPECT_TRUE(Shown(cw.DoButton));
    EXPECT_TRUE(Shown(cw.CancelButton));
    EXPECT_EQ(cw.DoButton->Head.X - cw.Option->Head.X, 81);
    EXPECT_EQ(cw.CancelButton->Head.X - cw.Option->Head.X, 14);
    EXPECT_EQ(cw.Option->Head.Y + cw.Option->Head.H - 40, cw.DoButton->Head.Y);
    Script("click " + std::to_string(cw.DoButton->Head.X + 3) + " " + std::to_string(cw.DoButton->Head.Y + 3) +
           "\nwait 50\nkey Enter\n");
    RunLoop();
    EXPECT_EQ(QSTUFF_Queue[0].RecordStatus, RS_ABORTED);
    EXPECT_EQ(QSTUFF_Queue[0].CrisisResponses, 1u);
    EXPECT_FALSE(TestWindowFlags(cw.Option, WIN_RUNNING));
    EXPECT_FALSE(TestWindowFlags(cw.Own, WIN_RUNNING));
    EXPECT_EQ(VORTEX_InDetails, 0);
    EXPECT_EQ(VORTEX_ReplotNeeded, 0);
    EXPECT_EQ(VORTEX_Slots[1].EventCount, 0); // replotted without it
    EXPECT_EQ(GetControlState(&VORTEX_NextButton->Head), CS_NORMAL);
}

TEST_F(Details, PullingOutOurOperativesQueuesTheOrderWhenTheDetailsEnd)
{
    GameState.CurrentCountry = US_COUNTRY;
    OpenOn(Q(8 * DAY, ET_PLAYER_ACTION, ACT_SABOTAGE, US_COUNTRY, SHOWN));
    TVortexCrisisWindows& cw = VORTEX_CrisisWindows;
    Click(VORTEX_CrisisButton);
    Click(cw.OwnButtons[4]);
    ASSERT_EQ(CRISIS_Option, CO_PULL_OUT_OPERATIVES);
    Script("click " + std::to_string(cw.DoButton->Head.X + 3) + " " + std::to_string(cw.DoButton->Head.Y + 3) +
           "\nwait 50\nkey Enter\n");
    RunLoop();
    // Held while the details are up; the sabotage itself goes on.
    EXPECT_EQ(QRecListCount(), 1);
    EXPECT_EQ(QSTUFF_QueueCount, 1);
    EXPECT_EQ(QSTUFF_Queue[0].RecordStatus, RS_PENDING);
    EXPECT_EQ(QSTUFF_Queue[0].CrisisResponses, 1u << 4);
    // The virtual host corner is off while the options are up and on again
    // once the details close, though the options' window has no closing step.
    EXPECT_EQ(GetControlState(&VORTEX_VirtualHostCorner->Head), CS_HIDDEN);
    Click(cw.OwnExit);
    Click(VORTEX_ExitDetailsButton);
    EXPECT_EQ(GetControlState(&VORTEX_VirtualHostCorner->Head), CS_INVISIBLE);
    ASSERT_EQ(QSTUFF_QueueCount, 2);
    const TQueueRec* order = nullptr;
    for (int i = 0; i < 2; ++i)
        if (QSTUFF_Queue[i].eventcode == ACT_ESPIONAGE) order = &QSTUFF_Queue[i];
    ASSERT_NE(order, nullptr);
    EXPECT_EQ(order->EventType, ET_PLAYER_ACTION);
    EXPECT_EQ(order->ActingCountry, US_COUNTRY);
    EXPECT_EQ(order->VictimCountry, SHOWN);
    EXPECT_EQ(order->HoldAmount, 0);
    uint32_t now = uint32_t(GAME_EPOCH);
    EXPECT_GE(order->timevalue, now + 3600);
    EXPECT_LE(order->timevalue, now + 23 * 3600);
}

TEST_F(Details, AForeignOptionThatChangesNothingReturnsToTheOptionsAndIsUsedOnce)
{
    OpenOn(Q(8 * DAY, ET_COUNTRY_ACTION, ACT_ATTACK, OTHER, SHOWN));
    Click(VORTEX_CrisisButton);
    TVortexCrisisWindows& cw = VORTEX_CrisisWindows;
    ASSERT_TRUE(TestWindowFlags(cw.Foreign, WIN_RUNNING));
    // "Leak Event Information to Press" is option 11 of the first button.
    Click(cw.ForeignButtons[0]);
    EXPECT_EQ(CRISIS_Option, CO_LEAK_TO_PRESS);
    Script("click " + std::to_string(cw.DoButton->Head.X + 3) + " " + std::to_string(cw.DoButton->Head.Y + 3) +
           "\nwait 50\nkey Enter\n");
    RunLoop();
    EXPECT_EQ(QSTUFF_Queue[0].RecordStatus, RS_PENDING);
    EXPECT_EQ(QSTUFF_Queue[0].CrisisResponses, 1u);
    EXPECT_TRUE(TestWindowFlags(cw.Foreign, WIN_RUNNING)); // back to the options
    // The same button again only shows the note, then the options again.
    Script("click " + std::to_string(cw.ForeignButtons[0]->Head.X + 3) + " " +
           std::to_string(cw.ForeignButtons[0]->Head.Y + 3) + "\nwait 50\nkey Enter\n");
    RunLoop();
    EXPECT_FALSE(TestWindowFlags(cw.Option, WIN_RUNNING));
    EXPECT_TRUE(TestWindowFlags(cw.Foreign, WIN_RUNNING));
    // "Cancel Crisis Action" of another option returns as well.
    Click(cw.ForeignButtons[1]);
    ASSERT_TRUE(TestWindowFlags(cw.Option, WIN_RUNNING));
    Click(cw.CancelButton);
    EXPECT_TRUE(TestWindowFlags(cw.Foreign, WIN_RUNNING));
    EXPECT_EQ(QSTUFF_Queue[0].CrisisResponses, 1u);
    // Out of the options: the details again.
    Click(cw.ForeignExit);
    EXPECT_TRUE(TestWindowFlags(VORTEX_DetailsWindow, WIN_RUNNING));
}

// Each button of the two option windows opens its own option: the window is
// 400 x (n x 10 + 86) for a description of n lines, 10 more for the two
// damage-control measures (7 and 8) with their sub-heading. The outcome of
// an option that only answers ("Warn Target Country", result 23) is n x 10
// + 28 high: the LER lines are for the protests and threats alone.
TEST_F(Details, EachOptionButtonOpensItsOwnOption)
{
    auto lines = [](const char* text) {
        char* l[10];
        int32_t n = FormatTextBox(text, l, 10, 372);
        FreeTextBoxLines(l, 10);
        return n;
    };
    TVortexCrisisWindows& cw = VORTEX_CrisisWindows;
    struct {
        bool own;
        int button;
        int16_t option;
        int extra; // the sub-heading's 10 for options 7 and 8
    } table[] = {
        {true, 0, CO_STOP_ACTION, 0},          {true, 1, CO_DENY_AUTHORIZATION, 10},
        {true, 2, CO_RESTRICT_PRESS, 10},      {true, 3, CO_BACK_CHANNEL_WARNING, 0},
        {true, 4, CO_PULL_OUT_OPERATIVES, 0},  {false, 0, CO_LEAK_TO_PRESS, 0},
        {false, 1, CO_BACK_CHANNEL_WARNING, 0}, {false, 2, CO_US_PROTEST, 0},
        {false, 3, CO_UN_PROTEST, 0},          {false, 4, CO_ECONOMIC_BLOCKADE, 0},
        {false, 5, CO_MILITARY_THREAT, 0},     {false, 6, CO_NUCLEAR_THREAT, 0},
    };
    for (const auto& t : table) {
        SCOPED_TRACE(testing::Message() << (t.own ? "own " : "foreign ") << t.button);
        GameState.CurrentCountry = t.own ? US_COUNTRY : SHOWN;
        OpenOn(Q(8 * DAY, t.own ? ET_PLAYER_ACTION : ET_COUNTRY_ACTION, ACT_SABOTAGE, t.own ? US_COUNTRY : OTHER,
                 SHOWN));
        Click(VORTEX_CrisisButton);
        Click(t.own ? cw.OwnButtons[t.button] : cw.ForeignButtons[t.button]);
        EXPECT_EQ(CRISIS_Option, t.option);
        ASSERT_TRUE(TestWindowFlags(cw.Option, WIN_RUNNING));
        EXPECT_EQ(cw.Option->Head.W, 400);
        EXPECT_EQ(cw.Option->Head.H, lines(CrisisDescriptions[t.option]) * 10 + 86 + t.extra);
        EXPECT_EQ(cw.DoButton->Head.Y, cw.Option->Head.Y + cw.Option->Head.H - 40);
        Click(cw.CancelButton);
        Click(t.own ? cw.OwnExit : cw.ForeignExit);
        Click(VORTEX_ExitDetailsButton);
        ASSERT_EQ(VORTEX_InDetails, 0);
    }
    // "Warn Target Country" of a foreign action, done: no LER lines.
    OpenOn(Q(8 * DAY, ET_COUNTRY_ACTION, ACT_SABOTAGE, OTHER, SHOWN));
    Click(VORTEX_CrisisButton);
    Click(cw.ForeignButtons[1]);
    Script("click " + std::to_string(cw.DoButton->Head.X + 3) + " " + std::to_string(cw.DoButton->Head.Y + 3) +
           "\nwait 50\nkey Enter\n");
    RunLoop();
    EXPECT_TRUE(TestWindowFlags(cw.Foreign, WIN_RUNNING));
    EXPECT_EQ(cw.Option->Head.H,
              lines("The Target Country has acknowledged reception of U.S. counter intelligence data.") * 10 + 28);
}

// A button whose option was already used for the event shows a note in its
// place, worded by how such an option goes: "used unsuccessfully" for the
// own window's first button and the foreign window's buttons 2..6, plain
// "used" for the own window's buttons 1..4 and the foreign window's 0 and 1.
// The note is read off the screen while it waits (the click that ends the
// wait runs the click hook first) and compared with the expected note drawn
// by the same window routines into the same window.
namespace usednote {
std::vector<int> WindowPixels(const TWindow* w)
{
    std::vector<int> px;
    for (int y = 0; y < w->Head.H; ++y)
        for (int x = 0; x < w->Head.W; ++x) px.push_back(MW_GetPixel(w->Head.X + x, w->Head.Y + y));
    return px;
}
std::vector<int> shown;
void Capture()
{
    TWindow* w = VORTEX_CrisisWindows.Option;
    if (w && TestWindowFlags(w, WIN_RUNNING) && shown.empty()) shown = WindowPixels(w);
}
} // namespace usednote

TEST_F(Details, AUsedOptionsNoteSaysHowItWent)
{
    const char* unsuccessful = "This Crisis Action Option has been used unsuccessfully with regard to this Event.";
    const char* used = "This Crisis Action Option has been used with regard to this Event.";
    // The note as it should stand: the option window sized for its lines,
    // each line in colour 20 from (14, 14), 10 apart.
    auto expected = [](const char* text) {
        TWindow* w = VORTEX_CrisisWindows.Option;
        char* l[10];
        int32_t n = FormatTextBox(text, l, 10, 372);
        ResizeControl(&w->Head, 400, n * 10 + 28);
        OpenWindow(w);
        MW_TextAlign(MW_ALIGN_LEFT, MW_ALIGN_TOP);
        for (int32_t i = 0; i < n; ++i) WindowText(w, 14, 14 + 10 * i, l[i], 20);
        FreeTextBoxLines(l, 10);
        std::vector<int> px = usednote::WindowPixels(w);
        CloseWindow(w);
        return px;
    };
    TVortexCrisisWindows& cw = VORTEX_CrisisWindows;
    struct {
        bool own;
        int button;
        bool unsuccessful;
    } table[] = {
        {true, 0, true},   {true, 1, false},  {true, 2, false},  {true, 3, false},
        {true, 4, false},  {false, 0, false}, {false, 1, false}, {false, 2, true},
        {false, 3, true},  {false, 4, true},  {false, 5, true},  {false, 6, true},
    };
    SetClickHook(usednote::Capture);
    for (const auto& t : table) {
        SCOPED_TRACE(testing::Message() << (t.own ? "own " : "foreign ") << t.button);
        GameState.CurrentCountry = t.own ? US_COUNTRY : SHOWN;
        TQueueRec q = Q(8 * DAY, t.own ? ET_PLAYER_ACTION : ET_COUNTRY_ACTION, ACT_SABOTAGE,
                        t.own ? US_COUNTRY : OTHER, SHOWN);
        q.CrisisResponses = 1u << t.button;
        OpenOn(q);
        Click(VORTEX_CrisisButton);
        usednote::shown.clear();
        const TPushButton* b = t.own ? cw.OwnButtons[t.button] : cw.ForeignButtons[t.button];
        // The note waits for a click anywhere; the click hook reads it first.
        Script("click " + std::to_string(b->Head.X + 3) + " " + std::to_string(b->Head.Y + 3) +
               "\nwait 50\nclick 5 5\n");
        RunLoop();
        ASSERT_FALSE(usednote::shown.empty());
        EXPECT_FALSE(TestWindowFlags(cw.Option, WIN_RUNNING));
        ASSERT_TRUE(TestWindowFlags(t.own ? cw.Own : cw.Foreign, WIN_RUNNING)); // back to the options
        std::vector<int> want = expected(t.unsuccessful ? unsuccessful : used);
        EXPECT_EQ(usednote::shown.size(), want.size());
        EXPECT_TRUE(usednote::shown == want) << "the other note is shown";
        Click(t.own ? cw.OwnExit : cw.ForeignExit);
        Click(VORTEX_ExitDetailsButton);
        ASSERT_EQ(VORTEX_InDetails, 0);
    }
    SetClickHook(nullptr);
    // The two notes are told apart on the screen at all.
    EXPECT_NE(expected(unsuccessful), expected(used));
}

TEST_F(Details, TraitorActionsReachTheCrisisCodeAsTheirOwnCodes)
{
    struct {
        int16_t code;
        int16_t crisisCode;
        uint8_t nukeUS;
    } table[] = {{0, 667, 0}, {1, ACT_NUCLEAR_STRIKE, 1}};
    for (auto& t : table) {
        OpenOn(Q(8 * DAY, ET_VV_ACTION, t.code, OTHER, SHOWN));
        ASSERT_TRUE(Shown(VORTEX_CrisisButton)) << t.code;
        Click(VORTEX_CrisisButton);
        Click(VORTEX_CrisisWindows.ForeignButtons[2]);
        EXPECT_EQ(CRISIS_Code, t.crisisCode);
        EXPECT_EQ(CRISIS_NukeUS, t.nukeUS);
        Click(VORTEX_CrisisWindows.CancelButton);
        Click(VORTEX_CrisisWindows.ForeignExit);
        Click(VORTEX_ExitDetailsButton);
    }
}

TEST_F(Details, HistoricalFileFollowsTheChainOfCauses)
{
    // Nine generations of causes: ids 1..9, each caused by the one before;
    // the event itself was caused by 9.
    std::vector<uint8_t> bytes;
    for (int32_t id = 1; id <= 9; ++id) {
        THistoryRec h{};
        h.Time = int32_t(id * 3600);
        h.EventType = ET_COUNTRY_ACTION;
        h.EventCode = ACT_CONDEMNATION;
        h.EventId = id;
        h.Parent = id == 1 ? -1 : id - 1;
        h.VVCaseId = -1;
        bytes.resize(bytes.size() + HISTORY_REC_BYTES);
        EncodeHistoryRec(&h, &bytes[bytes.size() - HISTORY_REC_BYTES]);
    }
    WriteBytes(DATA_FileNames[EVENT_FILE], bytes);
    TQueueRec q = Q(8 * DAY, ET_COUNTRY_ACTION, ACT_ATTACK, OTHER, SHOWN);
    q.Parent = 9;
    THistoryRec chain[VORTEX_CHAIN_MAX];
    ASSERT_EQ(ReadEventChain(1, &q, VORTEX_CHAIN_MAX, chain), 7);
    for (int i = 0; i < 7; ++i) EXPECT_EQ(chain[i].EventId, 9 - i); // newest first
    q.Parent = 2;
    EXPECT_EQ(ReadEventChain(1, &q, VORTEX_CHAIN_MAX, chain), 2); // 2, then 1, whose cause is none
    q.Parent = -1;
    EXPECT_EQ(ReadEventChain(1, &q, VORTEX_CHAIN_MAX, chain), 0);
    q.Parent = 9;
    q.EventType = ET_SOCIAL_ACTION; // only actions have causes
    EXPECT_EQ(ReadEventChain(1, &q, VORTEX_CHAIN_MAX, chain), 0);

    // Through the window: sized for the chain, its exit below the rows.
    q = Q(8 * DAY, ET_COUNTRY_ACTION, ACT_ATTACK, OTHER, SHOWN);
    q.Parent = 3;
    OpenOn(q);
    Click(VORTEX_HistoryButton);
    ASSERT_TRUE(TestWindowFlags(VORTEX_HistoryWindow, WIN_RUNNING));
    EXPECT_EQ(VORTEX_Details.ChainCount, 3);
    EXPECT_EQ(VORTEX_HistoryWindow->Head.W, 620);
    EXPECT_EQ(VORTEX_HistoryWindow->Head.H, 3 * 30 + 140);
    EXPECT_EQ(VORTEX_HistoryExit->Head.Y - VORTEX_HistoryWindow->Head.Y, 3 * 30 + 100);
    Click(VORTEX_HistoryExit);
    EXPECT_FALSE(TestWindowFlags(VORTEX_HistoryWindow, WIN_RUNNING));
    EXPECT_TRUE(TestWindowFlags(VORTEX_DetailsWindow, WIN_RUNNING));
}

TEST_F(Details, EventLabels)
{
    struct {
        int16_t type, code;
        const char* text;
    } table[] = {{0, 1, "Earthquake"},
                 {1, ACT_COUP, "Coup d'Etat"},
                 {3, 5, "Several riots taking place."},
                 {3, 10, "A civil war is starting."},
                 {4, -7, "Popularity Hit -7%"},
                 {5, 2, "The WORLD suffers from Nuclear Effects!"},
                 {6, 3, "Warning - Level 3"},
                 {7, 0, "Warn Target Country"},
                 {8, 4, "Assassinate President"},
                 {9, 0, "Investigating Clue: ADVISOR"},
                 {9, 1, "Non-Investigating Clue: COUNTRY"},
                 {9, 2, "Investigating Clue: REVEAL NAME"},
                 {11, 0, "Assassinate Advisor"},
                 {11, 1, ""},
                 {12, 0, ""},
                 {1, 99, ""}}; // a code outside the names
    char b[128];
    for (auto& t : table) {
        TQueueRec q = Q(DAY, t.type, t.code, 1, 2);
        EXPECT_STREQ(EventLabel(b, sizeof b, &q, 1), t.text) << t.type << "/" << t.code;
    }
    // A history record's popularity hit is its damage.
    THistoryRec h{};
    h.EventType = ET_POPULARITY_HIT;
    h.EventCode = 1;
    h.Damage = -12;
    EXPECT_STREQ(EventLabel(b, sizeof b, &h, 0), "Popularity Hit -12%");
}

} // namespace

namespace {

// The details opened on one record put alone into the browsed slot, past
// the listing rules, so that every kind of page can be reached.
class DetailsPages : public Details {
protected:
    void OpenOnRecord(uint8_t pending, int16_t type, int16_t code, int16_t caseId = -1)
    {
        FreeTimeNodes(VORTEX_FirstTimeNode);
        VORTEX_FirstTimeNode = VORTEX_LastTimeNode = VORTEX_BuildNode = nullptr;
        if (pending) {
            TQueueRec q = Q(8 * DAY, type, code, OTHER, SHOWN, RS_PENDING, caseId);
            AddToEventListBack(&q, 1, -1);
        } else {
            THistoryRec h{};
            h.Time = int32_t(int64_t(DAY0) + 8 * DAY - GAME_EPOCH);
            h.EventType = type;
            h.EventCode = code;
            h.CausedBy = OTHER;
            h.HappenedTo = SHOWN;
            h.Parent = -1;
            h.VVCaseId = caseId;
            AddToEventListFront(&h, 0, -1);
        }
        FillVortexSlots();
        VORTEX_Slots[1].Position = 1;
        ASSERT_NE(SelectedVortexEvent(), nullptr);
        EventDetails();
    }
};

TEST_F(DetailsPages, EachKindOfPagePlacesTheLinesBelowIt)
{
    // The event lies in the past: no crisis options. Without a case the
    // first row is at 36, rows 10 apart; a three-row page leaves the
    // intelligence line at 76, a four-row one at 86; the buttons follow 20
    // below it, the exit 7 further down.
    GameState.GameSeconds = int32_t(20 * DAY);
    struct {
        uint8_t pending;
        int16_t type, code;
        int height, historyTop;
    } table[] = {
        {1, ET_NATURAL_DISASTER, 1, 163, 96},     {1, ET_COUNTRY_ACTION, ACT_ATTACK, 173, 106},
        {0, ET_PLAYER_ACTION, ACT_SABOTAGE, 173, 106}, {1, ET_SOCIAL_ACTION, 4, 163, 96},
        {1, ET_POPULARITY_HIT, -5, 163, 96},       {0, ET_THREAT, 3, 173, 106},
        {1, ET_VV_ACTION, 3, 173, 106},            {1, ET_CLUE_DROP, 0, 173, 96},
        // A president's scandal has two rows, a cabinet member's three.
        {0, ET_SCANDAL, 0, 163, 76},               {0, ET_SCANDAL, 1, 163, 86},
        {0, ET_ADVISOR_ASSASSINATION, 0, 163, 96},
    };
    for (auto& t : table) {
        OpenOnRecord(t.pending, t.type, t.code);
        SCOPED_TRACE(testing::Message() << "type " << t.type << " code " << t.code);
        ASSERT_TRUE(TestWindowFlags(VORTEX_DetailsWindow, WIN_RUNNING));
        EXPECT_EQ(VORTEX_DetailsWindow->Head.H, t.height);
        EXPECT_EQ(Top(VORTEX_HistoryButton), t.historyTop);
        EXPECT_FALSE(Shown(VORTEX_CrisisButton));
        EXPECT_FALSE(Shown(VORTEX_InvestigateButton));
        EXPECT_EQ(Top(VORTEX_ExitDetailsButton), t.historyTop + 27);
        EXPECT_EQ(VORTEX_Details.Pending, t.pending);
        Click(VORTEX_ExitDetailsButton);
        ASSERT_FALSE(TestWindowFlags(VORTEX_DetailsWindow, WIN_RUNNING));
    }
    // With a case the page starts 20 lower and the window is 40 higher; a
    // case no longer open offers no investigation.
    OpenOnRecord(0, ET_COUNTRY_ACTION, ACT_ATTACK, 7);
    EXPECT_EQ(VORTEX_HasCase, 1);
    EXPECT_EQ(VORTEX_CaseInactive, 1);
    EXPECT_EQ(VORTEX_DetailsWindow->Head.H, 173 + 40);
    EXPECT_EQ(Top(VORTEX_HistoryButton), 126);
    EXPECT_FALSE(Shown(VORTEX_InvestigateButton));
    EXPECT_EQ(Top(VORTEX_ExitDetailsButton), 153);
}

// The pixels of a strip of a window: from (x, y) to 14 short of its right
// edge, one row of text high.
std::vector<int> Strip(const TWindow* w, int x, int y)
{
    std::vector<int> px;
    for (int j = y; j < y + 10; ++j)
        for (int i = x; i < w->Head.W - 14; ++i) px.push_back(MW_GetPixel(w->Head.X + i, w->Head.Y + j));
    return px;
}
// The same strip with only the given text written at (x, y), as the pages
// write their values: left-aligned, top row, on the window's background.
std::vector<int> Written(TWindow* w, int x, int y, const char* text, int colour)
{
    MW_PenColor(uint8_t(w->BackColour));
    MW_PaintRect(w->Head.X + x, w->Head.Y + y, w->Head.X + w->Head.W - 14, w->Head.Y + y + 10);
    MW_TextAlign(MW_ALIGN_LEFT, MW_ALIGN_TOP);
    WindowText(w, x, y, text, colour);
    return Strip(w, x, y);
}

// The social page writes the unrest stage's text as its event (the value
// at (75, 36), colour 20): stage 5 is "Several riots taking place.". The
// strip read off the page equals the text written alone in its place, and
// differs from the text of stage 4.
TEST_F(DetailsPages, TheUnrestPageNamesTheStage)
{
    struct {
        int16_t stage;
        const char *text, *other;
    } table[] = {{5, "Several riots taking place.", "Large demonstrations have been reported."},
                 {4, "Large demonstrations have been reported.", "Several riots taking place."}};
    for (auto& t : table) {
        SCOPED_TRACE(t.stage);
        OpenOnRecord(1, ET_SOCIAL_ACTION, t.stage);
        ASSERT_TRUE(TestWindowFlags(VORTEX_DetailsWindow, WIN_RUNNING));
        const std::vector<int> shown = Strip(VORTEX_DetailsWindow, 75, 36);
        EXPECT_TRUE(shown == Written(VORTEX_DetailsWindow, 75, 36, t.text, 20));
        EXPECT_FALSE(shown == Written(VORTEX_DetailsWindow, 75, 36, t.other, 20));
        CloseWindow(VORTEX_DetailsWindow);
        FinishEventDetails();
    }
}

// A clue drop's page and its historical file name the same kind of clue,
// the kind the traitor's clue handler gives the code: 0 the suspect clue,
// "Investigating" on the page (value at (75, 36), colour 255) and
// "Investigating Clue: ADVISOR" as the file's label of the event (at (44,
// 80), colour 5); 1 the country clue, "Non-Investigating" and
// "Non-Investigating Clue: COUNTRY".
TEST_F(DetailsPages, AClueDropsPageAndFileNameTheSameKind)
{
    struct {
        int16_t code;
        const char *page, *label, *other;
    } table[] = {{0, "Investigating", "Investigating Clue: ADVISOR", "Non-Investigating Clue: COUNTRY"},
                 {1, "Non-Investigating", "Non-Investigating Clue: COUNTRY", "Investigating Clue: ADVISOR"}};
    for (auto& t : table) {
        SCOPED_TRACE(t.code);
        OpenOnRecord(1, ET_CLUE_DROP, t.code);
        ASSERT_TRUE(TestWindowFlags(VORTEX_DetailsWindow, WIN_RUNNING));
        EXPECT_TRUE(Strip(VORTEX_DetailsWindow, 75, 36) == Written(VORTEX_DetailsWindow, 75, 36, t.page, 255));
        Click(VORTEX_HistoryButton);
        ASSERT_TRUE(TestWindowFlags(VORTEX_HistoryWindow, WIN_RUNNING));
        const std::vector<int> label = Strip(VORTEX_HistoryWindow, 44, 80);
        EXPECT_TRUE(label == Written(VORTEX_HistoryWindow, 44, 80, t.label, 5));
        EXPECT_FALSE(label == Written(VORTEX_HistoryWindow, 44, 80, t.other, 5));
        Click(VORTEX_HistoryExit);
        ASSERT_TRUE(TestWindowFlags(VORTEX_DetailsWindow, WIN_RUNNING));
        Click(VORTEX_ExitDetailsButton);
        ASSERT_EQ(VORTEX_InDetails, 0);
    }
}

std::vector<int16_t>& TracerCalls()
{
    static std::vector<int16_t> calls;
    return calls;
}
TVVEvent g_case;

// Any colour-255 pixel where the stop chance is written.
bool StopChanceShown()
{
    for (int y = 200; y < 210; ++y)
        for (int x = 10; x < 70; ++x)
            if (MW_GetPixel(x, y) == 255) return true;
    return false;
}

TEST_F(Details, StoppingATraitorLinkedOrderReopensTheDetailsWithTheTracersWordOnce)
{
    int8_t values[4][23];
    std::memcpy(values, VRELL_Values, sizeof values);
    int32_t attempts = VRELL_State.StopAttempts;
    SIM_Port.FindVVEvent = [](int16_t id) { return id == 5 ? &g_case : nullptr; };
    SIM_Port.ShowTracerMessage = [](int16_t n) { TracerCalls().push_back(n); };
    VRELL_State.Active = 1;
    VRELL_State.Phase = 1;
    struct {
        bool seen;       // the player has read tracer message 3
        uint8_t chance;  // the developer's stop-chance readout
        std::vector<int16_t> calls;
    } table[] = {{false, 1, {3}}, {true, 0, {}}};
    for (auto& t : table) {
        SCOPED_TRACE(t.seen);
        TracerCalls().clear();
        g_case = TVVEvent{};
        g_case.CaseId = 5;
        g_case.TargetFound = 1;
        g_case.CurSuspect = VVEVENT_NO_SUSPECT;
        INIT_Player.Flags = t.seen ? PLAYER_TRACER_MSG3 : 0;
        DEV_ShowStopChance = t.chance;
        VRELL_State.StopAttempts = 0;
        // A stop chance far above 100: the popularity term alone is 500.
        GameState.Popularity = 1000.0f;
        MW_PenColor(0);
        MW_PaintRect(0, 190, 100, 220);
        OpenOn(Q(8 * DAY, ET_PLAYER_ACTION, ACT_SABOTAGE, US_COUNTRY, SHOWN, RS_PENDING, 5));
        ASSERT_EQ(VORTEX_HasCase, 1);
        ASSERT_TRUE(Shown(VORTEX_CrisisButton));
        Click(VORTEX_CrisisButton);
        TVortexCrisisWindows& cw = VORTEX_CrisisWindows;
        Click(cw.OwnButtons[0]); // "Stop/Cancel Action"
        ASSERT_EQ(CRISIS_Option, CO_STOP_ACTION);
        Script("click " + std::to_string(cw.DoButton->Head.X + 3) + " " + std::to_string(cw.DoButton->Head.Y + 3) +
               "\nwait 50\nkey Enter\n");
        RunLoop();
        EXPECT_EQ(g_case.Stopped, 1);
        EXPECT_EQ(VRELL_State.StopAttempts, 1);
        EXPECT_EQ(TracerCalls(), t.calls);
        EXPECT_EQ(StopChanceShown(), t.chance == 1);
        // The details again, stopped: nothing more to answer; the entry
        // itself stays for the traitor's plot to settle.
        EXPECT_TRUE(TestWindowFlags(VORTEX_DetailsWindow, WIN_RUNNING));
        EXPECT_FALSE(TestWindowFlags(cw.Option, WIN_RUNNING));
        EXPECT_EQ(VORTEX_CaseStopped, 1);
        EXPECT_FALSE(Shown(VORTEX_CrisisButton));
        EXPECT_EQ(QSTUFF_Queue[0].RecordStatus, RS_PENDING);
        Click(VORTEX_ExitDetailsButton);
        ASSERT_EQ(VORTEX_InDetails, 0);
    }
    std::memcpy(VRELL_Values, values, sizeof values);
    VRELL_State.StopAttempts = attempts;
    DEV_ShowStopChance = 0;
}

} // namespace
