// The calendar step on a stepped game clock: which rules run on which
// steps and in which order, across a week, a month end, the daylight-saving
// days and the year end.
#include "tests/seed_search.h"
#include "sim/sim_world_fixture.h"
#include "tests/loadable_figures.h"
#include "tests/scoped_zone.h"

#include <algorithm>
#include <cstdlib>
#include <random>
#include <set>

#include "engine/sosui.h"
#include "engine/timers.h"
#include "platform/crand.h"
#include "platform/dos.h"
#include "platform/dtime.h"
#include "platform/headless.h"
#include "platform/mw_input.h"
#include "shell/clock.h"
#include "sim/calendar.h"
#include "sim/savedworld.h"
#include "sim/simwork.h"

namespace {
class Calendar : public SimShellTest {
protected:
    void SetUp() override
    {
        SimShellTest::SetUp();
        MakeResident();
        // The real weekly rules read the neighbour lists: none here.
        WriteBytes("contig.fil", std::vector<uint8_t>(NUM_COUNTRIES * 42, 0));
        // Computer countries act and react over the weeks stepped here: an
        // empty reaction table keeps the reactions plain.
        WriteBytes("appact.fil", std::vector<uint8_t>(780, 0));
        // ... and speak the data set's own texts.
        for (const char* sub : {"data/sim", "data/sim2", "data/text"})
            for (const auto& e : std::filesystem::directory_iterator(std::string(VV_SOURCE_DIR) + "/" + sub))
                if (e.path().extension() == ".txt")
                    std::filesystem::copy_file(e.path(), e.path().filename(),
                                               std::filesystem::copy_options::overwrite_existing);
        // A world whose figures a load takes (the autosave refuses any
        // other): Friday 1 January 1993, 09:00 local time.
        SetLoadableFigures();
        GameState.GameSeconds = 0;
        std::snprintf(GameState.WeekdayText, 4, "Fri");
        GameState.ClockOn = 1;
        GameState.ClockIsRunning = 1;
        // The real rules wait on the game's tick counter.
        ASSERT_EQ(InitSound(SOS_DETECTED_DRIVER_ID, 0x220, 5, 5, 22050, 0, 102400, 10240), 0);
        OpenSOSClock();
        // The calendar names each rule it calls; the rules themselves stay quiet.
        CALENDAR_TraceHook = RecordServiceCall;
        ServiceCalls().clear();
    }
    void TearDown() override
    {
        CALENDAR_TraceHook = nullptr;
        CloseSOSClock();
        ShutdownSound();
        SimShellTest::TearDown();
    }
    // Steps of one game hour until the game time reaches 'hours' hours;
    // returns the calls made.
    std::vector<std::string> StepHours(int hours)
    {
        ServiceCalls().clear();
        for (int i = 0; i < hours; ++i) {
            GameState.GameSeconds += 3600;
            CalendarStep();
            GameState.PumpInterrupted = 0;
        }
        return ServiceCalls();
    }
    static int Count(const std::vector<std::string>& v, const char* name)
    {
        return (int)std::count(v.begin(), v.end(), std::string(name));
    }
    static int Index(const std::vector<std::string>& v, const char* name)
    {
        auto it = std::find(v.begin(), v.end(), std::string(name));
        return it == v.end() ? -1 : (int)(it - v.begin());
    }
    std::string Now()
    {
        char t[25];
        GameDateText((int64_t)GAME_EPOCH + GameState.GameSeconds, t);
        return t;
    }
};
} // namespace

TEST_F(Calendar, GameTimeZeroIsFridayMorningEastern)
{
    EXPECT_EQ(Now(), "Fri Jan  1 09:00:00 1993");
    // The host's zone plays no part: another TZ gives another local day only when asked for.
    testzone::SetZone("UTC0");
    EXPECT_EQ(Now(), "Fri Jan  1 14:00:00 1993");
}

TEST_F(Calendar, AWeekOfDays)
{
    // Fri 09:00 -> Sat 00:00 is 15 hours: the first new day is a Saturday.
    std::vector<std::string> calls = StepHours(14);
    EXPECT_EQ(Count(calls, "CheckElectionDay"), 0);
    calls = StepHours(1);
    EXPECT_STREQ(GameState.WeekdayText, "Sat");
    // The daily rules in their order.
    std::vector<std::string> daily = {"DrawGameDate", "CheckElectionDay", "CountOverdueAgenda"};
    ASSERT_GE(calls.size(), 8u);
    EXPECT_EQ(std::vector<std::string>(calls.begin(), calls.begin() + 3), daily);
    EXPECT_EQ(Count(calls, "CountOverdueAgenda"), 6);
    EXPECT_LT(Index(calls, "CountOverdueAgenda"), Index(calls, "WatchPopularity"));

    // Sun, then Mon: the weekly rules run on the Sunday-to-Monday step only, before the daily ones.
    calls = StepHours(24);
    EXPECT_STREQ(GameState.WeekdayText, "Sun");
    EXPECT_EQ(Count(calls, "BuildUpTroops"), 0);
    calls = StepHours(24);
    EXPECT_STREQ(GameState.WeekdayText, "Mon");
    EXPECT_EQ(Count(calls, "BuildUpTroops"), 1);
    EXPECT_LT(Index(calls, "BuildUpTroops"), Index(calls, "UpdateAdvisorConcerns"));
    EXPECT_LT(Index(calls, "UpdateAdvisorConcerns"), Index(calls, "SetupDecoyEvents"));
    EXPECT_LT(Index(calls, "SetupDecoyEvents"), Index(calls, "DrawGameDate"));

    calls = StepHours(24); // Tuesday: a computer country acts
    EXPECT_EQ(Count(calls, "GenerateCountryAction"), 1);
    calls = StepHours(24); // Wednesday
    EXPECT_EQ(Count(calls, "CompactTroopsFile"), 1);
    calls = StepHours(24); // Thursday
    EXPECT_EQ(Count(calls, "RunWarDay"), 1);
    calls = StepHours(24); // Friday
    EXPECT_EQ(Count(calls, "UpdatePopularity"), 1);
    EXPECT_EQ(Count(calls, "GenerateCountryAction"), 0);
}

TEST_F(Calendar, PumpEveryFourthStepAndAtEveryStepInTheWarRoom)
{
    GameState.PumpStepCount = 0;
    std::vector<std::string> calls = StepHours(8);
    EXPECT_EQ(Count(calls, "PumpEventQueue"), 2);
    GameState.InWarRoom = 1;
    calls = StepHours(3);
    EXPECT_EQ(Count(calls, "PumpEventQueue"), 3);
    // With the clock option off no step pumps, nor draws the date.
    GameState.InWarRoom = 0;
    GameState.ClockOn = 0;
    calls = StepHours(30);
    EXPECT_EQ(Count(calls, "PumpEventQueue"), 0);
    EXPECT_EQ(Count(calls, "DrawGameDate"), 0);
}

TEST_F(Calendar, MonthEndRunsTheMonthlyRulesAndTheAutosave)
{
    // The installed scenario's slot 0 tells how much room a save needs.
    ASSERT_EQ(SaveAGame(0), 0);
    // To Sun 31 Jan 23:00 local, then over midnight.
    GameState.GameSeconds = (30 * 24 + 14) * 3600;
    std::snprintf(GameState.WeekdayText, 4, "Sun");
    EXPECT_EQ(Now().substr(0, 10), "Sun Jan 31");
    std::vector<std::string> calls = StepHours(1);
    EXPECT_STREQ(GameState.MonthText, "Feb");
    int purge = Index(calls, "PurgeQueue");
    ASSERT_GE(purge, 0);
    EXPECT_LT(Index(calls, "DrawGameDate"), purge); // the day comes before the month
    std::vector<std::string> monthly(calls.begin() + purge, calls.begin() + purge + 6);
    EXPECT_EQ(monthly, (std::vector<std::string>{"PurgeQueue", "MonthlyAdjustments", "ClampCountryRecords",
                                                 "MonthlyCountryUpdate", "PostSocialActs", "ReviveAdvisors"}));
    EXPECT_GE(GameState.ScandalCountdown, 1);
    EXPECT_LE(GameState.ScandalCountdown, 27);
    EXPECT_TRUE(Exists("misc.sav"));
    EXPECT_TRUE(Exists("country.sav"));
    // The disaster day is padded as the date text pads its day.
    ASSERT_EQ(std::strlen(GameState.DisasterDayText), 2u);
}

TEST_F(Calendar, DaylightSavingDaysKeepOneDayPerLocalDay)
{
    // From 1 April to 1 November 1993 by steps of one hour: every local day is
    // seen exactly once, also on the two days whose length is 23 and 25 hours.
    GameState.GameSeconds = (31 + 28 + 31) * 24 * 3600 - 9 * 3600; // Thu 1 Apr 00:00 local
    EXPECT_EQ(Now(), "Thu Apr  1 00:00:00 1993");
    std::snprintf(GameState.WeekdayText, 4, "Thu");
    std::snprintf(GameState.MonthText, 4, "Apr");
    int days = 0;
    std::string lastDay = Now().substr(0, 10);
    bool sawDaylight = false, sawStandardAgain = false;
    for (int h = 0; h < 214 * 24 + 1; ++h) {
        ServiceCalls().clear();
        GameState.GameSeconds += 3600;
        CalendarStep();
        std::string day = Now().substr(0, 10);
        bool newDay = Count(ServiceCalls(), "DrawGameDate") == 1;
        EXPECT_EQ(newDay, day.substr(0, 3) != lastDay.substr(0, 3)) << Now();
        if (newDay) ++days;
        lastDay = day;
        TRtTm tm;
        Rt_LocalTimeR((int64_t)GAME_EPOCH + GameState.GameSeconds, &tm);
        if (tm.tm_isdst == 1) sawDaylight = true;
        if (sawDaylight && tm.tm_isdst == 0) sawStandardAgain = true;
    }
    EXPECT_TRUE(sawDaylight);
    EXPECT_TRUE(sawStandardAgain);
    EXPECT_EQ(days, 214); // 1 April .. 1 November
}

TEST_F(Calendar, YearEndAsksFirstAndRunsTheYearEndCalculations)
{
    GameState.GameSeconds = (364 * 24 + 14) * 3600; // Fri 31 Dec 1993 23:00 local
    std::snprintf(GameState.WeekdayText, 4, "Fri");
    std::snprintf(GameState.MonthText, 4, "Dec");
    EXPECT_EQ(Now().substr(0, 10), "Fri Dec 31");
    std::vector<std::string> calls = StepHours(1);
    EXPECT_STREQ(GameState.YearText, "1994");
    EXPECT_STREQ(GameState.MonthText, "Jan");
    EXPECT_EQ(Index(calls, "EndOfYearWarning"), 0);
    EXPECT_EQ(calls.back(), "EndOfYearCalcs");
    EXPECT_LT(Index(calls, "PurgeQueue"), Index(calls, "EndOfYearCalcs"));
    // The next step in the same year asks nothing.
    calls = StepHours(1);
    EXPECT_EQ(Count(calls, "EndOfYearWarning"), 0);
}

TEST_F(Calendar, InterruptedPumpEndsTheStep)
{
    GameState.PumpStepCount = 3;
    GameState.PumpInterrupted = 1;
    ServiceCalls().clear();
    GameState.GameSeconds += 15 * 3600; // a new day
    CalendarStep();
    EXPECT_EQ(Count(ServiceCalls(), "DrawGameDate"), 0);
    EXPECT_STREQ(GameState.WeekdayText, "Fri");
}

TEST_F(Calendar, ScandalSparesTheTraitorsPost)
{
    // LER 0 and base 50: a draw above 50 makes a scandal; every post but 3 is out of office.
    std::memset(CUR_USSummary, 0, sizeof *CUR_USSummary);
    for (TAdvisorProfile* a : ADV_Cabinet) a->Condition = 1;
    ADV_Cabinet[3]->Condition = ADVCOND_IN_OFFICE;
    int removed = 0;
    for (int traitorPost : {-1, 3}) {
        VRELL_State.CabPos = (int8_t)traitorPost;
        removed = 0;
        for (int i = 0; i < 40; ++i) {
            GameState.ScandalCountdown = 1;
            GameState.GameSeconds += 24 * 3600;
            ServiceCalls().clear();
            CalendarStep();
            removed += Count(ServiceCalls(), "RemoveAdvisor");
        }
        if (traitorPost == -1) EXPECT_GT(removed, 0);
        else EXPECT_EQ(removed, 0);
    }
}

TEST_F(Calendar, ScandalComesOnlyOnADrawAboveTheThreshold)
{
    // Saturday's countdown runs out: threshold = trunc(100 x LER + 50); a
    // draw of 1..100 above it makes a scandal, a draw equal to it does not.
    // Then a post of 1..5 is drawn; the traitor's post is spared. Every post
    // is in office.
    struct Row { float ler; int draw, post, traitor; bool scandal; };
    const Row rows[] = {
        {0.0f, 50, 0, -1, false},   // 0 + 50 = 50: 50 is not above 50
        {0.0f, 51, 0, -1, true},    // 51 > 50
        {0.25f, 75, 0, -1, false},  // 25 + 50 = 75: not above
        {0.25f, 76, 0, -1, true},   // 76 > 75
        {-0.25f, 25, 0, -1, false}, // -25 + 50 = 25: not above
        {-0.25f, 26, 0, -1, true},  // 26 > 25
        {0.0f, 100, 5, 5, false},   // post 5 drawn: the traitor's
        {0.0f, 100, 5, 3, true},    // post 5 drawn, the traitor sits at 3
        {0.0f, 100, 1, 5, true},
    };
    for (const Row& r : rows) {
        std::memset(CUR_USSummary, 0, sizeof *CUR_USSummary);
        CUR_USSummary->LER = r.ler;
        for (TAdvisorProfile* a : ADV_Cabinet) a->Condition = ADVCOND_IN_OFFICE;
        VRELL_State.CabPos = (int8_t)r.traitor;
        // A seed whose first 1..100 draw is the row's (and whose next 1..5
        // draw is its post): the scandal test's draws are the first of a
        // Saturday outside the war room.
        seedsearch::SeedWhere("a scandal draw of " + std::to_string(r.draw) + " for post " + std::to_string(r.post), [&] {
            const int draw = RandomRange(1, 100);
            const int post = RandomRange(1, 5);
            return draw == r.draw && (r.post == 0 || post == r.post);
        });
        GameState.ScandalCountdown = 1;
        std::snprintf(GameState.WeekdayText, 4, "Fri");
        GameState.GameSeconds = 24 * 3600; // Saturday 09:00
        ServiceCalls().clear();
        CalendarStep();
        EXPECT_EQ(Count(ServiceCalls(), "RemoveAdvisor"), r.scandal ? 1 : 0)
            << "LER " << r.ler << " draw " << r.draw << " post " << r.post;
    }
}

TEST_F(Calendar, ClockTickAddsTheSpeedOncePerSecond)
{
    for (int speed : {0, 1, 2}) {
        GameState.ClockSpeed = (int16_t)speed;
        int64_t start = GameState.GameSeconds;
        SetTimer(2, 0.0f);
        for (int ms = 0; ms < 3000; ms += 10) {
            Plat_AdvanceMicros(10000);
            Plat_Poll();
            ClockTick();
        }
        int64_t passed = GameState.GameSeconds - start;
        EXPECT_GE(passed, 3 * 3600 * speed) << speed;
        EXPECT_LE(passed, 4 * 3600 * speed) << speed;
    }
}

TEST_F(Calendar, DaysGoOnPastJanuary2038)
{
    // Mon 18 Jan 2038, 09:00 Eastern; the 32-bit signed seconds since 1970 run
    // out at 22:14:08 that evening (19 Jan, 03:14:08 UTC).
    GameState.GameSeconds = 1421539200;
    std::snprintf(GameState.WeekdayText, 4, "Mon");
    std::snprintf(GameState.MonthText, 4, "Jan");
    std::snprintf(GameState.YearText, 5, "2038");
    ASSERT_EQ(Now(), "Mon Jan 18 09:00:00 2038");
    std::vector<std::string> calls = StepHours(14);
    EXPECT_EQ(Now(), "Mon Jan 18 23:00:00 2038");
    EXPECT_EQ(Count(calls, "DrawGameDate"), 0);
    calls = StepHours(1);
    EXPECT_EQ(Now(), "Tue Jan 19 00:00:00 2038");
    EXPECT_EQ(Count(calls, "DrawGameDate"), 1);
    EXPECT_EQ(Count(calls, "GenerateCountryAction"), 1); // Tuesday: a computer country plans ahead
    EXPECT_STREQ(GameState.WeekdayText, "Tue");
    // The simulation's own date text agrees with the calendar's.
    EXPECT_EQ(GameDateText(), Now());
    calls = StepHours(24);
    EXPECT_EQ(Now(), "Wed Jan 20 00:00:00 2038");
    EXPECT_STREQ(GameState.WeekdayText, "Wed");
    EXPECT_EQ(Count(calls, "CompactTroopsFile"), 1);
    EXPECT_STREQ(GameState.YearText, "2038");
    EXPECT_EQ(GameDateText(), Now());

    // 2040: Wed 4 Jul, 08:00 daylight time.
    GameState.GameSeconds = 1499119200;
    std::snprintf(GameState.WeekdayText, 4, "Wed");
    std::snprintf(GameState.MonthText, 4, "Jul");
    std::snprintf(GameState.YearText, 5, "2040");
    calls = StepHours(16);
    EXPECT_EQ(Now(), "Thu Jul  5 00:00:00 2040");
    EXPECT_EQ(GameDateText(), Now());
    EXPECT_EQ(Count(calls, "RunWarDay"), 1);
}

// The war room's own days: its battles run every day also with the clock
// option off, and a new year there asks no year-end question (the yearly
// calculations still run).
TEST_F(Calendar, TheWarRoomRunsItsDaysAndAsksNoYearEndQuestion)
{
    const struct {
        const char* what;
        int64_t start; // game seconds
        const char* weekday;
        const char* month;
        uint8_t clockOn;
        int warDays, yearQuestions, yearCalcs;
    } rows[] = {
        // Fri 1 Jan 1993 23:00 + 1 h = Sat: one war day, no question.
        {"clock off, a new day", 14 * 3600, "Fri", "Jan", 0, 1, 0, 0},
        // Fri 31 Dec 1993 23:00 + 1 h = Sat 1 Jan 1994: a day and a year.
        {"clock on, a new year", (364 * 24 + 14) * 3600, "Fri", "Dec", 1, 1, 0, 1},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.what);
        GameState.GameSeconds = r.start;
        std::snprintf(GameState.WeekdayText, 4, "%s", r.weekday);
        std::snprintf(GameState.MonthText, 4, "%s", r.month);
        std::snprintf(GameState.YearText, 5, "%s", Now().substr(20, 4).c_str());
        GameState.ClockOn = r.clockOn;
        GameState.InWarRoom = 1;
        const std::vector<std::string> calls = StepHours(1);
        GameState.InWarRoom = 0;
        EXPECT_EQ(Count(calls, "RunWarDay"), r.warDays);
        EXPECT_EQ(Count(calls, "EndOfYearWarning"), r.yearQuestions);
        EXPECT_EQ(Count(calls, "EndOfYearCalcs"), r.yearCalcs);
    }
}

// Friday's second scandal test: with popularity below 20 (and outside the war
// room) the scandal test runs again with base 40. LER 0, so the threshold is
// trunc(100 x 0 + 40) = 40 and a draw of 1..100 above it makes a scandal.
// The day's draws in order: the popularity watch's 1..100 (below 20, one
// of 61 or more lets the president stay), the popularity update's 1..7
// and 1..120, then the scandal test's 1..100 and its post 1..5.
// The update comes first: its swing of 1..7 gives now = target + swing - 4
// with target = (100 x QoL + 100 x LER + base) / 3 x 0.1 + 0.9 x popularity,
// base = 100 - (5 x 0 + 0) / 6 = 100 here; a change of trunc(now - popularity)
// points worth less than one point of popularity is taken at once.
TEST_F(Calendar, FridayBelowTwentyPopularityRunsTheScandalTestWithBaseForty)
{
    const struct {
        float popularity;
        int swing; // 0: any
        int draw;
        bool scandal;
    } rows[] = {
        {19.5f, 0, 41, true},  // 41 > 0 + 40
        {19.5f, 0, 40, false}, // 40 is not above 40
        // target = 100 / 3 x 0.1 + 18 = 21.33; now = 21.33 + 2 - 4 = 19.33,
        // change trunc(-0.67) = 0: 20 x 1.00 stays 20, not below 20
        {20.0f, 2, 100, false},
        // now = 21.33 + 1 - 4 = 18.33, change trunc(-1.67) = -1: 20 x 0.01 =
        // 0.2 < 1, taken at once: 20 x 0.99 = 19.8, below 20; 41 > 40
        {20.0f, 1, 41, true},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(testing::Message() << "popularity " << r.popularity << " swing " << r.swing << " draw " << r.draw);
        std::memset(CUR_USSummary, 0, sizeof *CUR_USSummary);
        for (TAdvisorProfile* a : ADV_Cabinet) a->Condition = ADVCOND_IN_OFFICE;
        VRELL_State.CabPos = -1;
        GameState.Popularity = r.popularity;
        GameState.DebugLogsOn = 0;
        GameState.PumpStepCount = 0;
        GameState.ScandalCountdown = 5; // the daily countdown does not run out
        seedsearch::SeedWhere("the watch's swing " + std::to_string(r.swing) + " and draw " + std::to_string(r.draw), [&] {
            // the watch draws only below 20
            if (r.popularity < 20.0f && RandomRange(1, 100) < 61) return false;
            if (RandomRange(1, 7) != r.swing && r.swing != 0) return false;
            RandomRange(1, 120);
            return RandomRange(1, 100) == r.draw;
        });
        // Thu 7 Jan 1993 -> Fri 8 Jan, 09:00.
        GameState.GameSeconds = 7 * 24 * 3600;
        std::snprintf(GameState.WeekdayText, 4, "Thu");
        std::snprintf(GameState.MonthText, 4, "Jan");
        std::snprintf(GameState.YearText, 5, "1993");
        ASSERT_EQ(Now().substr(0, 10), "Fri Jan  8");
        ServiceCalls().clear();
        CalendarStep();
        EXPECT_EQ(Count(ServiceCalls(), "UpdatePopularity"), 1);
        EXPECT_EQ(Count(ServiceCalls(), "RemoveAdvisor"), r.scandal ? 1 : 0);
    }
}

// The scandal test counts the posts 1..5 only: with the Chief of Staff the
// one advisor in office it draws nothing at all (were it to draw, no post of
// 1..5 could be found for the scandal). LER 1, so a draw could never pass
// trunc(100 + 50) = 150 either way; Saturday's only draws are the test's.
TEST_F(Calendar, ScandalTestWithOnlyTheChiefOfStaffInOfficeDrawsNothing)
{
    std::memset(CUR_USSummary, 0, sizeof *CUR_USSummary);
    CUR_USSummary->LER = 1.0;
    for (TAdvisorProfile* a : ADV_Cabinet) a->Condition = 1;
    ADV_Cabinet[0]->Condition = ADVCOND_IN_OFFICE;
    VRELL_State.CabPos = -1;
    GameState.Popularity = 50.0f;
    Crt_Srand(7);
    const int first = RandomRange(1, 1000);
    Crt_Srand(7);
    GameState.ScandalCountdown = 1;
    std::snprintf(GameState.WeekdayText, 4, "Fri");
    GameState.GameSeconds = 24 * 3600; // Saturday 09:00
    ServiceCalls().clear();
    CalendarStep();
    EXPECT_STREQ(GameState.WeekdayText, "Sat");
    EXPECT_EQ(Count(ServiceCalls(), "RemoveAdvisor"), 0);
    EXPECT_EQ(RandomRange(1, 1000), first) << "the day drew a number";
}

// The daily disk check warns (the clock option off, a box waiting for a key)
// when the free bytes are fewer than a saved world's bytes + 500000.
TEST_F(Calendar, LowDiskWarningKeepsAMarginOfHalfAMillionBytes)
{
    // The installed scenario's slot 0 tells how much room a save needs.
    ASSERT_EQ(SaveAGame(0), 0);
    const int64_t need = SaveGameBytes();
    ASSERT_GT(need, 0);
    GameState.Popularity = 50.0f;
    GameState.MessageSeconds = 1;
    const struct {
        int64_t free;
        bool warned;
    } rows[] = {
        {need + 500000 - 1, true}, // one byte short of the margin
        {need + 500000, false},    // the margin exactly
        {need, true},              // room for the save but none to spare
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(testing::Message() << "free " << r.free << " need " << need);
        GameState.ClockOn = 1;
        GameState.ScandalCountdown = 5;
        std::snprintf(GameState.WeekdayText, 4, "Fri");
        GameState.GameSeconds = 24 * 3600; // Saturday 09:00
        Dos_SimulateDiskFree(Dos_CurrentDrive(), r.free);
        // The warning's box waits for a key: the queue open, a key scripted.
        MW_OpenEventQueue();
        ASSERT_EQ(Headless_SetScript("wait 100\nkey Enter\n"), 0);
        CalendarStep();
        MW_CloseEventQueue();
        Dos_SimulateDiskFree(Dos_CurrentDrive(), -1);
        EXPECT_EQ(GameState.ClockOn, r.warned ? 0 : 1);
        EXPECT_STREQ(GameState.WeekdayText, "Sat");
    }
    ASSERT_EQ(Headless_SetScript(""), 0);
}

// Each new month sets the days to the next scandal test to 1..27: over a
// sweep of seeds no month draws outside that, and 27, the top, is drawn
// (a top missed in 200 draws of 1..27 has odds of (26/27)^200, about 0.05%).
// The seeds come from another generator: consecutive seeds of the game's own
// give draws in a lattice, which may miss a value at a given draw.
// The scandal countdown is drawn from 1..27 and, with disasters on, the
// disaster day from 1..28.
TEST_F(Calendar, EachNewMonthSetsTheScandalCountdownToOneToTwentySeven)
{
    ASSERT_EQ(SaveAGame(0), 0); // the autosave's room is counted from slot 0
    GameState.DisastersOn = 1;
    int low = 99, high = 0, firstDay = 99, lastDay = 0;
    std::mt19937 seeds(1);
    for (int n = 0; n < 200; ++n) {
        Crt_Srand(seeds());
        // Sun 31 Jan 1993 23:00 local, then over midnight.
        GameState.GameSeconds = (30 * 24 + 14) * 3600;
        std::snprintf(GameState.WeekdayText, 4, "Sun");
        std::snprintf(GameState.MonthText, 4, "Jan");
        GameState.ScandalCountdown = 20; // the day's countdown does not run out
        StepHours(1);
        ASSERT_STREQ(GameState.MonthText, "Feb");
        low = std::min<int>(low, GameState.ScandalCountdown);
        high = std::max<int>(high, GameState.ScandalCountdown);
        const int day = std::atoi(GameState.DisasterDayText);
        firstDay = std::min(firstDay, day);
        lastDay = std::max(lastDay, day);
    }
    EXPECT_EQ(low, 1);
    EXPECT_EQ(high, 27);
    EXPECT_EQ(firstDay, 1);
    EXPECT_EQ(lastDay, 28);
}

// The disaster day passes when the date's day of the month is the same,
// both figures: day 12 stands through the 10th and 11th, and is gone on
// the 12th; day 5, padded as the date pads it, goes on the 5th.
TEST_F(Calendar, TheDisasterDayPassesOnItsOwnDayOnly)
{
    ASSERT_EQ(SaveAGame(0), 0); // the autosave's room is counted from slot 0
    std::snprintf(GameState.DisasterDayText, sizeof GameState.DisasterDayText, " 5");
    StepHours(3 * 24); // Fri 1 January 09:00 to Mon 4 January 09:00
    EXPECT_STREQ(GameState.DisasterDayText, " 5");
    StepHours(24);
    EXPECT_EQ(Now().substr(0, 10), "Tue Jan  5");
    EXPECT_STREQ(GameState.DisasterDayText, "   ");
    std::snprintf(GameState.DisasterDayText, sizeof GameState.DisasterDayText, "12");
    StepHours(6 * 24);
    EXPECT_EQ(Now().substr(0, 10), "Mon Jan 11");
    EXPECT_STREQ(GameState.DisasterDayText, "12");
    StepHours(24);
    EXPECT_STREQ(GameState.DisasterDayText, "   ");
}

// The computer country of a war-room Monday is any of the fifteen major
// powers but the U.S., the last slot's among them.
TEST_F(Calendar, AComputerCountryIsDrawnFromEveryMajorPowerSlot)
{
    TWorldRecord w;
    GetWorldRecord(&w);
    for (int i = 0; i < NUM_MAJOR_POWERS; ++i) w.MajorPowers[i] = int16_t(i == 7 ? US_COUNTRY : 100 + i);
    PutWorldRecord(&w);
    std::set<int16_t> drawn;
    Crt_Srand(5);
    for (int n = 0; n < 500; ++n) drawn.insert(RandomMajorPower());
    std::set<int16_t> powers;
    for (int i = 0; i < NUM_MAJOR_POWERS; ++i)
        if (i != 7) powers.insert(int16_t(100 + i));
    EXPECT_EQ(drawn, powers);
}
