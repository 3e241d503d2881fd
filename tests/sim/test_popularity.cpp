// Elections, the popularity watch, popularity changes and threshold warnings.
#include "sim_fixture.h"

#include "shell/cabinet.h"
#include "sim/ELECTION.h"
#include "sim/POPWARN.h"
#include "sim/simport.h"

#include <cstdlib>
#include <string>

namespace {
class Popularity : public SimWorld {
protected:
    void SetUp() override
    {
        SimWorld::SetUp();
        for (const char* f : {"popdsc01.txt", "wrndsc01.txt"})
            std::filesystem::copy_file(std::filesystem::path(VV_GAMEDIR) / f, dir / f);
        for (TAdvisorProfile* a : ADV_Cabinet) a->Condition = ADVCOND_IN_OFFICE;
        GameState.MessageSeconds = 1;
        SIM_Transcript.clear();
        SIM_TranscriptOn = 1;
    }
    void TearDown() override
    {
        SIM_TranscriptOn = 0;
        SimWorld::TearDown();
    }
    void SetLER(double ler)
    {
        TCountryRecord us = Country(US_COUNTRY);
        us.LER = ler;
        SetCountry(US_COUNTRY, us);
    }
};
} // namespace

TEST_F(Popularity, DaysToElectionFromTheFirstDay)
{
    GameState.GameSeconds = 0; // Friday 1 January 1993
    // Tuesday 5 November 1996, 08:00 UTC, counted in whole days from one day
    // before now.
    EXPECT_EQ(DaysToElection(), 1404);
    GameState.GameSeconds = 1403 * 86400;
    EXPECT_EQ(DaysToElection(), 1);
    GameState.GameSeconds = 1404 * 86400; // the day itself
    EXPECT_EQ(DaysToElection(), 0);
    GameState.GameSeconds = 1405 * 86400; // the day after: the election of 2000
    EXPECT_GT(DaysToElection(), 1400);
}

TEST_F(Popularity, DaysToElectionLateEarlyAndInAnotherZone)
{
    struct Case {
        int32_t days;    // game days since 1 January 1993
        const char* tz;  // nullptr: the default zone
        int16_t expected;
    };
    const Case cases[] = {
        // 1 January 2040 (47 years, 11 leap days): the election of Tuesday
        // 6 November 2040, 310 days and 18 hours from 31 December 2039, 14:00.
        {17166, nullptr, 310},
        // Back to the first day, as a loaded early world is: 5 November 1996.
        {0, nullptr, 1404},
        // Ten hours west of Greenwich, 1 November 1996 08:00 UTC is still 31
        // October: the Tuesday found is 5 November there, 6 November in UTC.
        {0, "HST10", 1405},
        {0, nullptr, 1404},
    };
    const char* saved = std::getenv("TZ");
    const std::string keep = saved ? saved : "";
    for (const Case& c : cases) {
        if (c.tz) setenv("TZ", c.tz, 1);
        else unsetenv("TZ");
        GameState.GameSeconds = c.days * 86400;
        EXPECT_EQ(DaysToElection(), c.expected) << c.days << " " << (c.tz ? c.tz : "default");
    }
    if (saved) setenv("TZ", keep.c_str(), 1);
    else unsetenv("TZ");
}

TEST_F(Popularity, ElectionWonAndLost)
{
    GameState.GameSeconds = 1404 * 86400;
    ASSERT_EQ(DaysToElection(), 0);
    struct Case {
        float popularity;
        const char* outcome;
    } cases[] = {{50.0f, "election: re-elected"}, {75.0f, "election: re-elected"}};
    // A lost election ends the presidency in its cinematic, which needs the
    // game's media; the fixture stays with the presidencies that go on.
    for (const Case& c : cases) {
        SIM_Transcript.clear();
        GameState.Popularity = c.popularity;
        CheckElectionDay(1);
        EXPECT_NE(SIM_Transcript.find(c.outcome), std::string::npos) << c.popularity;
    }
    // Switched off, or not the day: nothing.
    SIM_Transcript.clear();
    GameState.ElectionsOn = 0;
    CheckElectionDay(1);
    GameState.ElectionsOn = 1;
    CheckElectionDay(0);
    EXPECT_EQ(SIM_Transcript.find("election"), std::string::npos);
}

TEST_F(Popularity, AGainIsScaledByTheRoomLeft)
{
    GameState.Popularity = 80.0f;
    SetLER(0.8);
    ShowPopularityChange(GAME_EPOCH, -1, -1, 1.0, -1, 10, 1, 50);
    EXPECT_NEAR(GameState.Popularity, 81.6f, 1e-4);
    EXPECT_EQ(HistoryRecordCount(), 1);
    THistoryRec h{};
    ASSERT_TRUE(ReadHistory(&h, 0));
    EXPECT_EQ(h.EventType, ET_POPULARITY_HIT);
    EXPECT_EQ(h.Damage, 2);
    EXPECT_EQ(SIM_Transcript.find("message:"), std::string::npos); // one clip, no message box
}

TEST_F(Popularity, ChangesThatAreDropped)
{
    // Trade action 8: limit 5 between LER x 100 and popularity.
    GameState.Popularity = 50.0f;
    SetLER(0.3);
    ShowPopularityChange(GAME_EPOCH, -1, -1, 1.0, -1, -20, 8, 50);
    EXPECT_FLOAT_EQ(GameState.Popularity, 50.0f);
    // The Chief of Staff out of office: the change is lost.
    SetLER(0.5);
    ADV_Cabinet[0]->Condition = 1;
    ShowPopularityChange(GAME_EPOCH, -1, -1, 1.0, -1, -20, 8, 50);
    EXPECT_FLOAT_EQ(GameState.Popularity, 50.0f);
    EXPECT_EQ(HistoryRecordCount(), 0);
}

TEST_F(Popularity, ALargeFallIsExplained)
{
    GameState.Popularity = 50.0f;
    SetLER(0.5);
    ShowPopularityChange(GAME_EPOCH, -1, -1, 1.0, -1, -20, 21, 50);
    EXPECT_FLOAT_EQ(GameState.Popularity, 40.0f);
    size_t at = SIM_Transcript.find("message: \"");
    ASSERT_NE(at, std::string::npos);
    EXPECT_NE(SIM_Transcript.find("from 50% to 40%.", at), std::string::npos);
    EXPECT_NE(SIM_Transcript.find("Country50.", at), std::string::npos);
    EXPECT_NE(SIM_Transcript.find("clip: cos1\n"), std::string::npos);
    EXPECT_NE(SIM_Transcript.find("clip: cos40\n"), std::string::npos); // reason 21 + 19
}

TEST_F(Popularity, WarningsAndTheirSilence)
{
    TCountryNumbers n = Numbers(30);
    n.Ambition = 3.0f;
    n.Ethic = 3.0f;
    SetNumbers(30, n);
    ShowThresholdWarning(2, 30, 40, 3.0f, 3.0f);
    size_t at = SIM_Transcript.find("warning: \"");
    ASSERT_NE(at, std::string::npos);
    EXPECT_NE(SIM_Transcript.find("Country30.", at), std::string::npos);
    EXPECT_NE(SIM_Transcript.find("Country40.\"", at), std::string::npos);
    // The warned country lowered its ambition by more than 5%: nothing.
    SIM_Transcript.clear();
    ShowThresholdWarning(2, 30, 40, 3.5f, 3.0f);
    EXPECT_EQ(SIM_Transcript.find("warning:"), std::string::npos);
}

TEST_F(Popularity, AtTwentyOrMoreTheWatchDoesNothing)
{
    for (float p : {20.0f, 25.0f, 90.0f}) {
        GameState.Popularity = p;
        WatchPopularity();
        EXPECT_FLOAT_EQ(GameState.Popularity, p);
    }
    EXPECT_EQ(SIM_Transcript.find("presidency:"), std::string::npos);
}

TEST_F(Popularity, TheUncalledElectionRoutines)
{
    // The end-of-game data file by line, with or without line ends.
    FILE* f = std::fopen("eogdat.fil", "wb");
    ASSERT_NE(f, nullptr);
    std::fputs("first\r\nsecond\nlast", f);
    std::fclose(f);
    char line[16];
    struct Case {
        int n;
        int ok;
        const char* text;
    } cases[] = {{0, 1, "first"}, {1, 1, "second"}, {2, 1, "last"}, {3, 0, ""}};
    for (const Case& c : cases) {
        EXPECT_EQ(ReadEogLine(c.n, line, sizeof line), c.ok) << c.n;
        EXPECT_STREQ(line, c.text) << c.n;
    }
    EXPECT_EQ(ReadEogLine(0, line, 4), 1);
    EXPECT_STREQ(line, "fir");
    std::remove("eogdat.fil");
    EXPECT_EQ(ReadEogLine(0, line, sizeof line), 0);

    // The date under the status area: drawn there and nowhere else.
    std::memset(MW_ScreenPixels, 0, sizeof MW_ScreenPixels);
    GameState.GameSeconds = 0;
    DrawElectionDate();
    int inside = 0, outside = 0;
    for (int y = 0; y < MW_SCREEN_H; ++y)
        for (int x = 0; x < MW_SCREEN_W; ++x)
            if (MW_ScreenPixels[y * MW_SCREEN_W + x]) (y >= 46 && y < 58 && x >= 107 && x < 497 ? inside : outside)++;
    EXPECT_GT(inside, 0);
    EXPECT_EQ(outside, 0);

    // The earlier check holds the election on its day like the calendar's.
    GameState.GameSeconds = 1404 * 86400;
    GameState.ElectionsOn = 1;
    GameState.Popularity = 60.0f;
    SIM_Transcript.clear();
    CheckElectionDayEarlier();
    EXPECT_NE(SIM_Transcript.find("election: re-elected"), std::string::npos);
}
