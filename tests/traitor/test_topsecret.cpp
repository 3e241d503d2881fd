// The office's Top Secret mode on the headless screen: the menu entered and
// left by clicks, its entries by the traitor game and its alarm, the
// advisor's picture put back, the music's source, the leak and the covert
// discipline queued by "Do It" at the times their panels promise, a second
// discipline refused, and "Cancel" queuing nothing.
#include <set>
#include <stdexcept>
#include <string>

#include "advisors/office_sweep.h"
#include "advisors/shown_text.h"
#include "advisors/ADVISOR1.h"
#include "advisors/ADVISOR2.h"
#include "advisors/advport.h"
#include "advisors/gestures.h"
#include "platform/fatal.h"
#include "sectors/VORTEX1.h"
#include "sectors/sectorbar.h"
#include "shell/cabinet.h"
#include "shell/clock.h"
#include "shell/msgbox.h"
#include "shell/screenmedia.h"
#include "shell/sectorscreens.h"
#include "shell/vrellstate.h"
#include "sim/orders.h"
#include "sim/sim_fixture.h"
#include "traitor/VRELL.h"
#include "traitor/topsecret.h"

namespace {
struct TEnd {
    std::string marker;
};
void ThrowEnd(int, const char* marker) { throw TEnd{marker ? marker : ""}; }
char kTitle[] = "Dr.", kFirst[] = "Vera", kLast[] = "Kessler";
} // namespace

class TopSecret : public SimWorld {
protected:
    TAdvisorProfile adv{};

    void SetUp() override
    {
        SimWorld::SetUp();
        CreateAdvisorScreenObjects();
        ASSERT_NE(ADV_Screen, nullptr);
        SelectScreen(GUI_ScreenStack, ADV_ScreenIndex);
        adv.ID = 3;
        adv.CabPos = 1;
        std::snprintf(adv.FileID, sizeof adv.FileID, "ixm");
        adv.Title = kTitle;
        adv.FirstName = kFirst;
        adv.LastName = kLast;
        adv.Condition = ADVCOND_IN_OFFICE;
        adv.FadeX = 240;
        adv.FadeY = 150;
        ADV_PictureWidth = 160;
        ADV_PictureHeight = 220;
        ADV_Cabinet[1] = &adv;
        ADV_CurrentAdvisor = &adv;
        ADV_Active = 1;
        ADV_InterruptAccepted = 0;
        GameState.ADV_ConsultMode = CONSULT_GENERAL;
        GameState.MusicOn = 0; // the source is what counts, not the sound
        GameState.GameSeconds = 40 * 86400 + 7 * 3600;
        SetAdvisorMenu(CONSULT_GENERAL);
        OpenWindow(ADV_MenuWindow);
        ADV_Port = TAdvisorPort{};
        ADV_Port.EnterTopSecretMode = EnterTopSecretMode;
        ADV_Port.BackOnline = BackOnline;
        ADV_Port.LeakScandalToMedia = LeakScandalToMedia;
        ADV_Port.CovertDiscipline = CovertDiscipline;
        ADV_Port.DoTopSecretAction = DoTopSecretAction;
        SetClockRunning(1);
    }
    void TearDown() override
    {
        SetEndHook(nullptr);
        ADV_Port = TAdvisorPort{};
        ADV_CurrentAdvisor = nullptr;
        HoldCabinetPosts(); // the posts as a fresh process has them
        ADV_Active = 0;
        ADV_MenuMode = CONSULT_GENERAL;
        ResetVrellState();
        SweepOfficeScreen();
        SimWorld::TearDown();
    }

    static void ClickOn(const TPushButton* b, const char* then = "")
    {
        ASSERT_NE(b, nullptr);
        const std::string s = "click " + std::to_string(b->Head.X + b->Head.W / 2) + " " +
                              std::to_string(b->Head.Y + b->Head.H / 2) + "\nwait 50\n" + then;
        ASSERT_EQ(Headless_SetScript(s.c_str()), 0) << Headless_ScriptError();
    }
    void Click(const TPushButton* b)
    {
        ClickOn(b);
        RunLoop();
    }
    static bool Shown(const TPushButton* b) { return b && GetControlState(&b->Head) != CS_HIDDEN; }
    static bool PanelOpen() { return ADV_HotSpotWindow && ADV_HotSpotWindow->OpenCount > 0; }

    static int Entries() { return QSTUFF_QueueCount; }
    static uint32_t Now() { return uint32_t(GAME_EPOCH + GameState.GameSeconds); }
};

TEST_F(TopSecret, TheMenuTurnsAgainstTheAdvisorAndBackOnlineGivesHimBack)
{
    // The advisor's picture as the office drew it.
    for (int y = 0; y < ADV_PictureHeight; y++)
        for (int x = 0; x < ADV_PictureWidth; x++) MW_ScreenPixels[(150 + y) * MW_SCREEN_W + 240 + x] = uint8_t(77 + (x + y) % 3);
    Click(ADV_MenuButtons[5]);
    EXPECT_EQ(ADV_MenuMode, CONSULT_TOPSECRET);
    EXPECT_EQ(ADV_NervousGestures, 0);
    EXPECT_TRUE(TopSecretPictureHeld());
    // Without a traitor game: the leak, the discipline and the way back.
    EXPECT_STREQ(ADV_MenuLabels[0], "Leak Scandal to Media");
    EXPECT_STREQ(ADV_MenuLabels[1], "Covert Discipline");
    EXPECT_STREQ(ADV_MenuLabels[5], "Back On-line");
    EXPECT_FALSE(Shown(ADV_MenuButtons[3]));
    EXPECT_STREQ(MUSIC_LastFile, "accroom.cmp");

    // Whatever covered the picture meanwhile is gone once he is back.
    for (int y = 0; y < ADV_PictureHeight; y++)
        for (int x = 0; x < ADV_PictureWidth; x++) MW_ScreenPixels[(150 + y) * MW_SCREEN_W + 240 + x] = 5;
    Click(ADV_MenuButtons[5]);
    EXPECT_EQ(ADV_MenuMode, CONSULT_GENERAL);
    EXPECT_EQ(ADV_NervousGestures, 1);
    EXPECT_FALSE(TopSecretPictureHeld());
    EXPECT_TRUE(Shown(ADV_MenuButtons[3]));
    EXPECT_STREQ(ADV_MenuLabels[0], "Hot Spots");
    int wrong = 0;
    for (int y = 0; y < ADV_PictureHeight; y++)
        for (int x = 0; x < ADV_PictureWidth; x++)
            wrong += Pixel(240 + x, 150 + y) != uint8_t(77 + (x + y) % 3);
    EXPECT_EQ(wrong, 0);
    EXPECT_STREQ(MUSIC_LastFile, "thme_ixm.cmp");
}

namespace {
// The traitor game (Active), its alarm gone off in this world (AlarmRaised,
// saved with it) and the alarm bar drawn in this run (VRELL_AlarmShown).
struct TAlarmCase {
    uint8_t active, raised, shown;
    bool full; // the Top Secret menu with the evidence and the accusation
};
// Only the game and its alarm count, not the bar: the introduction draws
// the bar on the first day, days before the alarm, and a world loaded after
// the alarm has not drawn it until a sector screen opens.
const TAlarmCase kAlarmCases[] = {
    {0, 0, 0, false}, {0, 0, 1, false}, {0, 1, 0, false}, {0, 1, 1, false},
    {1, 0, 0, false}, {1, 0, 1, false}, {1, 1, 0, true},  {1, 1, 1, true},
};
void SetAlarm(const TAlarmCase& c)
{
    VRELL_State.Active = c.active;
    VRELL_State.AlarmRaised = c.raised;
    VRELL_AlarmShown = c.shown;
}
std::string Named(const TAlarmCase& c)
{
    return "active " + std::to_string(c.active) + " raised " + std::to_string(c.raised) + " shown " +
           std::to_string(c.shown);
}
} // namespace

// The Top Secret menu by the traitor game and its alarm: with the game
// active and its alarm gone off "View Evidence", "Leak Scandal to Media",
// "Public Accusation", a hidden button, "Covert Discipline" and "Back
// On-line"; otherwise "Leak Scandal to Media", "Covert Discipline", three
// hidden buttons and "Back On-line". Each entry shown is drawn: labels 0..4
// at x 35 and y 12, 34, 56, 78, 100 in colour 4, label 5 at y 132 in colour
// 50; a hidden entry leaves its row blank.
TEST_F(TopSecret, TheFullMenuComesOnlyWithTheTraitorGamesAlarmGoneOff)
{
    static const char* const full[ADV_MENU_BUTTONS] = {"View Evidence",     "Leak Scandal to Media",
                                                       "Public Accusation", nullptr,
                                                       "Covert Discipline", "Back On-line"};
    static const char* const shorter[ADV_MENU_BUTTONS] = {"Leak Scandal to Media", "Covert Discipline", nullptr,
                                                          nullptr,                 nullptr,             "Back On-line"};
    static const int ys[ADV_MENU_BUTTONS] = {12, 34, 56, 78, 100, 132};
    TWindow* w = ADV_MenuWindow;
    for (const TAlarmCase& c : kAlarmCases) {
        SetAlarm(c);
        Click(ADV_MenuButtons[5]); // "Top Secret"
        ASSERT_EQ(ADV_MenuMode, CONSULT_TOPSECRET) << Named(c);
        const char* const* want = c.full ? full : shorter;
        MW_FillPattern(MW_PATTERN_CLEAR); // as the menu writes its labels
        for (int i = 0; i < ADV_MENU_BUTTONS; i++) {
            if (!want[i]) {
                EXPECT_FALSE(Shown(ADV_MenuButtons[i])) << Named(c) << " button " << i;
                int inked = 0;
                for (int y = ys[i]; y < ys[i] + 10; y++)
                    for (int x = 35; x < 35 + 8 * 21; x++)
                        inked += Pixel(w->Head.X + 1 + x, w->Head.Y + 1 + y) != w->BackColour;
                EXPECT_EQ(inked, 0) << Named(c) << " button " << i;
                continue;
            }
            EXPECT_TRUE(Shown(ADV_MenuButtons[i])) << Named(c) << " button " << i;
            EXPECT_STREQ(ADV_MenuLabels[i], want[i]) << Named(c) << " button " << i;
            EXPECT_TRUE(WindowShows(w, 35, ys[i], want[i], i == 5 ? 50 : 4)) << Named(c) << ": " << want[i];
        }
        MW_FillPattern(MW_PATTERN_SOLID);
        Click(ADV_MenuButtons[5]); // "Back On-line"
        ASSERT_EQ(ADV_MenuMode, CONSULT_GENERAL) << Named(c);
    }
}

// The covert discipline draws its own entry again when it is chosen and
// when its "Do It" has queued the attempt: button 4 of the full menu, button
// 1 of the short one, by the same rule as the menu. The other of the two
// keeps a mark put on it before, and a hidden button 4 stays hidden.
TEST_F(TopSecret, TheDisciplineDrawsAgainTheEntryItWasChosenBy)
{
    constexpr uint8_t kMark = 77;
    ASSERT_NE(GUI_FillColour, kMark);
    ASSERT_NE(GUI_FrameColour, kMark);
    auto centre = [](const TPushButton* b) { return Pixel(b->Head.X + b->Head.W / 2, b->Head.Y + b->Head.H / 2); };
    for (const TAlarmCase& c : kAlarmCases) {
        SetAlarm(c);
        QSTUFF_QueueCount = 0;
        Click(ADV_MenuButtons[5]);
        ASSERT_EQ(ADV_MenuMode, CONSULT_TOPSECRET) << Named(c);
        TPushButton* entry = ADV_MenuButtons[c.full ? 4 : 1];
        TPushButton* other = ADV_MenuButtons[c.full ? 1 : 4];
        for (const TPushButton* b : {entry, other}) {
            MW_PenColor(kMark);
            MW_PaintRect(b->Head.X, b->Head.Y, b->Head.X + b->Head.W - 1, b->Head.Y + b->Head.H - 1);
        }
        CovertDiscipline();
        ASSERT_TRUE(PanelOpen()) << Named(c);
        ASSERT_EQ(ADV_DoItAction, 1);
        Click(ADV_HotSpotDoIt);
        EXPECT_FALSE(PanelOpen()) << Named(c);
        ASSERT_EQ(Entries(), 1) << Named(c);
        EXPECT_EQ(QSTUFF_Queue[0].EventType, ET_ADVISOR_ASSASSINATION);
        EXPECT_NE(centre(entry), kMark) << Named(c);
        EXPECT_EQ(centre(other), kMark) << Named(c);
        EXPECT_TRUE(Shown(ADV_MenuButtons[1])) << Named(c);
        EXPECT_EQ(Shown(ADV_MenuButtons[4]), c.full) << Named(c);
        Click(ADV_MenuButtons[5]); // "Back On-line"
        ASSERT_EQ(ADV_MenuMode, CONSULT_GENERAL) << Named(c);
    }
}

// The Top Secret music comes from the installed music only when the install
// carries music, as the sector screens' does: a Minimum install (size 0) has
// no copy of it.
TEST_F(TopSecret, TheMusicIsTakenFromTheInstallOnlyWhenItCarriesMusic)
{
    std::snprintf(GameConfig.DataDir, sizeof GameConfig.DataDir, "D:\\");
    const struct {
        int32_t size;
        uint8_t type;
        const char* dir;
    } cases[] = {{-1, 0, "D:\\music\\"}, {0, 0, "D:\\music\\"}, {1, 2, "music\\"}, {2, 2, "music\\"}};
    for (const auto& c : cases) {
        GameConfig.InstallSize = c.size;
        EnterTopSecretMode();
        EXPECT_EQ(MUSIC_LastType, c.type) << c.size;
        EXPECT_STREQ(MUSIC_LastDir, c.dir) << c.size;
        EXPECT_STREQ(MUSIC_LastFile, "accroom.cmp");
        BackOnline();
    }
}

TEST_F(TopSecret, BackOnlineWithNobodyOnScreenIsFatal)
{
    SetEndHook(ThrowEnd);
    ADV_CurrentAdvisor = nullptr;
    try {
        BackOnline();
        FAIL() << "it returned";
    } catch (const TEnd& e) {
        EXPECT_EQ(e.marker, "BACKONLINE(0)");
    }
}

// The panel window's size, and "Cancel" at x 14 and "Do It" at x 81 on
// the row given.
static void PanelAt(int w, int h, int buttonsY)
{
    const TWindow* win = ADV_HotSpotWindow;
    EXPECT_EQ(win->Head.W, w);
    EXPECT_EQ(win->Head.H, h);
    EXPECT_EQ(ADV_HotSpotCancel->Head.X - win->Head.X, 14);
    EXPECT_EQ(ADV_HotSpotCancel->Head.Y - win->Head.Y, buttonsY);
    EXPECT_EQ(ADV_HotSpotDoIt->Head.X - win->Head.X, 81);
    EXPECT_EQ(ADV_HotSpotDoIt->Head.Y - win->Head.Y, buttonsY);
}

// "Do It" on the leak queues the advisor's scandal 3..7 whole days from
// the moment of the click; the panel closes and the clock runs again.
TEST_F(TopSecret, TheLeakQueuesTheAdvisorsScandalThreeToSevenDaysAhead)
{
    EnterTopSecretMode();
    std::set<uint32_t> days;
    for (uint32_t seed = 1; seed <= 60; seed++) {
        Crt_Srand(seed);
        QSTUFF_QueueCount = 0;
        Click(ADV_MenuButtons[0]);
        ASSERT_TRUE(PanelOpen());
        EXPECT_EQ(ADV_DoItAction, 0);
        EXPECT_EQ(GameState.ClockIsRunning, 0);
        if (seed == 1) PanelAt(400, 116, 76);
        const uint32_t clicked = Now();
        Click(ADV_HotSpotDoIt);
        ASSERT_EQ(Entries(), 1);
        const TQueueRec& q = QSTUFF_Queue[0];
        EXPECT_EQ(q.EventType, ET_SCANDAL);
        EXPECT_EQ(q.eventcode, 1);
        EXPECT_EQ(q.ActingCountry, -1);
        EXPECT_EQ(q.VictimCountry, 3);
        EXPECT_EQ(q.RecordStatus, RS_PENDING);
        EXPECT_EQ(q.HoldAmount, -1); // the scandal's severity drawn when it breaks
        EXPECT_EQ(q.VVCaseId, -1);
        EXPECT_EQ(q.Probability, 1.0);
        EXPECT_EQ((q.timevalue - clicked) % 86400u, 0u);
        days.insert((q.timevalue - clicked) / 86400u);
        EXPECT_FALSE(PanelOpen());
        EXPECT_EQ(GameState.ClockIsRunning, 1);
        EXPECT_EQ(ADV_MenuMode, CONSULT_TOPSECRET);
        EXPECT_TRUE(Shown(ADV_MenuButtons[0]));
    }
    EXPECT_EQ(days, (std::set<uint32_t>{3, 4, 5, 6, 7}));
}

// The covert discipline's attempt falls 2..4 days plus 0..24 hours after
// "Do It"; while it is pending a second one against him is refused.
TEST_F(TopSecret, TheDisciplineIsQueuedTwoToFiveDaysAheadAndOnlyOnce)
{
    EnterTopSecretMode();
    uint32_t least = ~0u, most = 0;
    for (uint32_t seed = 1; seed <= 60; seed++) {
        Crt_Srand(seed);
        QSTUFF_QueueCount = 0;
        Click(ADV_MenuButtons[1]);
        ASSERT_TRUE(PanelOpen());
        EXPECT_EQ(ADV_DoItAction, 1);
        if (seed == 1) PanelAt(460, 186, 146);
        const uint32_t clicked = Now();
        // The draws in their order: the days, then the hours.
        Crt_Srand(seed * 7919u);
        const int16_t d = RandomRange(2, 4);
        const int16_t h = RandomRange(0, 24);
        Crt_Srand(seed * 7919u);
        Click(ADV_HotSpotDoIt);
        ASSERT_EQ(Entries(), 1);
        const TQueueRec& q = QSTUFF_Queue[0];
        EXPECT_EQ(q.EventType, ET_ADVISOR_ASSASSINATION);
        EXPECT_EQ(q.eventcode, 0);
        EXPECT_EQ(q.VictimCountry, 3);
        EXPECT_EQ(q.HoldAmount, 0);
        const uint32_t delay = q.timevalue - clicked;
        EXPECT_EQ(delay, uint32_t(d) * 86400u + uint32_t(h) * 3600u) << seed;
        least = std::min(least, delay);
        most = std::max(most, delay);
        EXPECT_EQ(IsDisciplineScheduled(&adv), 1);
    }
    EXPECT_GE(least, 2u * 86400u);
    EXPECT_LT(least, 3u * 86400u);
    EXPECT_GT(most, 4u * 86400u); // only the hours take it past four days
    EXPECT_LE(most, 5u * 86400u);

    // A second order while the first is pending: no panel, nothing queued.
    const uint8_t running = GameState.ClockIsRunning;
    Click(ADV_MenuButtons[1]);
    EXPECT_FALSE(PanelOpen());
    EXPECT_EQ(Entries(), 1);
    EXPECT_EQ(GameState.ClockIsRunning, running);
    EXPECT_EQ(ADV_GesturePauseCount, 0); // the animation runs again
}

TEST_F(TopSecret, CancelQueuesNothingAndGivesTheClockBack)
{
    EnterTopSecretMode();
    for (TPushButton* entry : {ADV_MenuButtons[0], ADV_MenuButtons[1]}) {
        QSTUFF_QueueCount = 0;
        Click(entry);
        ASSERT_TRUE(PanelOpen());
        EXPECT_EQ(GameState.ClockIsRunning, 0);
        Click(ADV_HotSpotCancel);
        EXPECT_FALSE(PanelOpen());
        EXPECT_EQ(Entries(), 0);
        EXPECT_EQ(GameState.ClockIsRunning, 1);
        EXPECT_EQ(ADV_MenuMode, CONSULT_TOPSECRET);
        EXPECT_EQ(ADV_GesturePauseCount, 0);
    }
}

// Only a pending attempt of a covert discipline on that advisor counts.
TEST_F(TopSecret, OnlyAPendingDisciplineOfThatAdvisorCountsAsScheduled)
{
    const struct {
        int16_t type, code, victim, status;
        uint8_t want;
    } cases[] = {
        {ET_ADVISOR_ASSASSINATION, 0, 3, RS_PENDING, 1},  {ET_ADVISOR_ASSASSINATION, 0, 4, RS_PENDING, 0},
        {ET_ADVISOR_ASSASSINATION, 0, 3, RS_OCCURRED, 0}, {ET_ADVISOR_ASSASSINATION, 0, 3, RS_ABORTED, 0},
        {ET_ADVISOR_ASSASSINATION, 1, 3, RS_PENDING, 0},  {ET_SCANDAL, 1, 3, RS_PENDING, 0},
    };
    for (const auto& c : cases) {
        QSTUFF_QueueCount = 1;
        QSTUFF_Queue[0] = TQueueRec{};
        QSTUFF_Queue[0].EventType = c.type;
        QSTUFF_Queue[0].eventcode = c.code;
        QSTUFF_Queue[0].VictimCountry = c.victim;
        QSTUFF_Queue[0].RecordStatus = c.status;
        EXPECT_EQ(IsDisciplineScheduled(&adv), c.want) << c.type << " " << c.code << " " << c.victim << " " << c.status;
    }
    QSTUFF_QueueCount = 0;
    EXPECT_EQ(IsDisciplineScheduled(&adv), 0);
}

// "Do It" on the advisor's recommended action: only an order the President
// may give here is committed; a nuclear strike takes the advisor's
// Hawkishness cubed, truncated, as its warheads (6.0 gives 216, 2.5 gives 15).
TEST_F(TopSecret, DoItOnARecommendationCommitsOnlyWhatMayBeOrderedHere)
{
    std::filesystem::copy_file(std::filesystem::path(VV_GAMEDIR) / "plyrresp.txt", dir / "plyrresp.txt");
    GameState.CurrentCountry = 40;
    SelectCountry(40);
    const struct {
        int32_t suggestion;
        float hawkishness;
        int entries;
        int16_t warheads;
    } cases[] = {{-1, 6.0f, 0, 0},       {21, 6.0f, 0, 0},     {26, 6.0f, 0, 0}, {24, 6.0f, 1, 216},
                 {24, 2.5f, 1, 15},      {ACT_ESPIONAGE, 6.0f, 1, -1}};
    for (const auto& c : cases) {
        QSTUFF_QueueCount = 0;
        NukeWarheadsChosen = 0;
        adv.Hawkishness = c.hawkishness;
        ADV_Suggestion = c.suggestion;
        ADV_SuggestionGiven = 1;
        ADV_SuggestionCommitted = 0;
        AdvisorScreen_DORECOMMENDED();
        ASSERT_TRUE(PanelOpen()) << c.suggestion;
        ASSERT_EQ(ADV_DoItAction, 2);
        ExecuteRecommendedAction(&ADV_HotSpotDoIt->Head);
        EXPECT_FALSE(PanelOpen());
        EXPECT_EQ(ADV_SuggestionCommitted, 1);
        ASSERT_EQ(Entries(), c.entries) << c.suggestion;
        if (c.entries == 0) continue;
        const TQueueRec& q = QSTUFF_Queue[0];
        EXPECT_EQ(q.EventType, ET_PLAYER_ACTION);
        EXPECT_EQ(q.eventcode, c.suggestion);
        EXPECT_EQ(q.ActingCountry, US_COUNTRY);
        EXPECT_EQ(q.VictimCountry, 40);
        if (c.warheads >= 0) {
            EXPECT_EQ(q.HoldAmount, c.warheads) << c.hawkishness;
        }
    }
}

// While the leak's or the discipline's panel is up the office offers
// nothing else: menu buttons 0, 1, 2, 4 and 5 ("Back On-line" among them),
// the picture button and the Virtual Host corner are hidden; "Cancel" gives
// them back.
TEST_F(TopSecret, APanelHidesTheRestOfTheOffice)
{
    EnterTopSecretMode();
    for (int entry : {0, 1}) {
        Click(ADV_MenuButtons[entry]);
        ASSERT_TRUE(PanelOpen());
        for (int i : {0, 1, 2, 4, 5}) EXPECT_FALSE(Shown(ADV_MenuButtons[i])) << entry << " button " << i;
        EXPECT_FALSE(Shown(ADV_PictureButton)) << entry;
        Click(ADV_HotSpotCancel);
        EXPECT_FALSE(PanelOpen());
        EXPECT_TRUE(Shown(ADV_MenuButtons[5])) << entry;
    }
}

// The panels' words, each line at x 14 in colour 5 under a rule at y 24
// from 14 to 14 + (width - 28) x 7 / 8: 339 on the leak's 400 pixels, 392
// on the discipline's 460. The leak's "againt" is the game's own.
TEST_F(TopSecret, ThePanelsSayWhatTheOrderWillDo)
{
    EnterTopSecretMode();
    struct Line {
        int y;
        const char* text;
    };
    const struct {
        int entry, ruleEnd;
        std::vector<Line> lines;
    } cases[] = {
        {0, 339,
         {{14, "Leak Scandal To Media"},
          {36, "A disinformation campaign will be formulated"},
          {46, "and enacted againt Kessler. The scandal"},
          {56, "cannot be stopped once it is set in motion."}}},
        {1, 392,
         {{14, "Covert Discipline of Kessler"},
          {36, "An assassination attempt of Kessler will be"},
          {46, "executed with extreme prejudice. Once the operatives"},
          {56, "have gone \"deep cover\", the operation cannot"},
          {66, "be stopped."},
          {86, "All precautions will be taken to provide the Office"},
          {96, "of the President \"plausible denial\", but caution"},
          {106, "should be used, as there is a possibility that a"},
          {116, "Presidential connection may be discovered by the"},
          {126, "media."}}},
    };
    for (const auto& c : cases) {
        Click(ADV_MenuButtons[c.entry]);
        ASSERT_TRUE(PanelOpen());
        TWindow* w = ADV_HotSpotWindow;
        for (const Line& l : c.lines) EXPECT_TRUE(WindowShows(w, 14, l.y, l.text, 5)) << c.entry << ": " << l.text;
        auto at = [w](int x, int y) { return Pixel(w->Head.X + 1 + x, w->Head.Y + 1 + y); };
        EXPECT_NE(at(13, 24), 5) << c.entry;
        EXPECT_EQ(at(14, 24), 5) << c.entry;
        EXPECT_EQ(at(c.ruleEnd, 24), 5) << c.entry;
        EXPECT_NE(at(c.ruleEnd + 1, 24), 5) << c.entry;
        Click(ADV_HotSpotCancel);
    }
}

// What "Do It" set in motion stands five seconds in a window of 400 x 58 in
// the middle of the screen on colour set 5, its three lines at x 14 and y
// 14, 24 and 34 in colour 5: a second into the wait the screen holds that
// window as it is drawn afresh here.
TEST_F(TopSecret, DoItConfirmsWhatItSetInMotionForFiveSeconds)
{
    EnterTopSecretMode();
    const struct {
        int entry;
        const char* lines[3];
    } cases[] = {
        {0, {"The disinformation campaign has been", "enacted against Kessler. Public", "reaction should appear shortly."}},
        {1, {"The operatives are now \"deep cover\" and", "will attempt to discipline Kessler", "with extreme prejudice."}},
    };
    for (const auto& c : cases) {
        QSTUFF_QueueCount = 0;
        Click(ADV_MenuButtons[c.entry]);
        ASSERT_TRUE(PanelOpen());
        TWaitShot::Start();
        const uint32_t clicked = SOSClock;
        ExecuteRecommendedAction(&ADV_HotSpotDoIt->Head);
        const uint32_t waited = SOSClock - clicked;
        EXPECT_EQ(Entries(), 1) << c.entry;
        EXPECT_GE(waited, 5000u) << c.entry;
        EXPECT_LT(waited, 5100u) << c.entry;
        ASSERT_FALSE(TWaitShot::Now().Screen.empty()) << c.entry;
        TWindow* want = NewWindow(0, 0, 400, 58, 0, nullptr, nullptr);
        ASSERT_NE(want, nullptr);
        SetWindowFlags(want, WIN_CENTRE);
        SetWindowColours(want, 5);
        OpenWindow(want);
        MW_TextAlign(MW_ALIGN_LEFT, MW_ALIGN_TOP);
        for (int i = 0; i < 3; i++) WindowText(want, 14, 14 + 10 * i, c.lines[i], 5);
        EXPECT_EQ(TWaitShot::Differ(want), 0) << c.entry << ": " << c.lines[1];
        CloseWindow(want);
        FreeWindow(want);
        TWaitShot::Stop();
    }
}

// A second discipline while one is pending is refused in a message box in
// colour 4 on bevel set 5.
TEST_F(TopSecret, ASecondDisciplineIsRefusedInWords)
{
    EnterTopSecretMode();
    QSTUFF_QueueCount = 1;
    QSTUFF_Queue[0] = Entry(ET_ADVISOR_ASSASSINATION, 0, -1, 3, 86400);
    TWaitShot::Start();
    CovertDiscipline();
    EXPECT_FALSE(PanelOpen());
    ASSERT_FALSE(TWaitShot::Now().Screen.empty());
    TWindow* want = ShowMessageBox("Covert Discipline has already been scheduled for this advisor.", -11.0f, 4, 5);
    ASSERT_NE(want, nullptr);
    EXPECT_EQ(TWaitShot::Differ(want), 0);
    CloseWindow(want);
    FreeWindow(want);
    TWaitShot::Stop();
}
