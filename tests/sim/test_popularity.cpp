// Elections, the popularity watch, popularity changes and threshold warnings.
#include "sim_fixture.h"

#include "engine/sosui.h"
#include "shell/cabinet.h"
#include "shell/status.h"
#include "sim/ELECTION.h"
#include "sim/POPWARN.h"
#include "sim/simport.h"
#include "sim/simwork.h"
#include "platform/framebuf.h"
#include "platform/mw.h"
#include "platform/plat.h"
#include "tests/scoped_zone.h"

#include <algorithm>
#include <cstdlib>
#include <set>
#include <fstream>
#include <sstream>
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
// The first seed after which the generator's next draws satisfy the test.
template <typename F>
uint32_t SeedWhere(F draws)
{
    for (uint32_t seed = 1; seed < 1000000; ++seed) {
        Crt_Srand(seed);
        if (draws()) return seed;
    }
    ADD_FAILURE() << "no seed";
    return 1;
}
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
    for (const Case& c : cases) {
        testzone::SetZone(c.tz);
        GameState.GameSeconds = c.days * 86400;
        EXPECT_EQ(DaysToElection(), c.expected) << c.days << " " << (c.tz ? c.tz : "default");
    }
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

TEST_F(Popularity, BetweenFortyAndFiftyTheDrawDecides)
{
    // Re-elected when the draw is at most (p - 40) x 10.
    GameState.GameSeconds = 1404 * 86400;
    GameState.ElectionsOn = 1;
    const struct {
        float popularity;
        int16_t draw;
        bool won;
    } cases[] = {
        {45.0f, 50, true},  // 50 <= 5 x 10
        {45.0f, 51, false}, // 51 > 50
        {45.0f, 30, true},
        {42.0f, 21, false}, // 21 > 2 x 10
        {42.0f, 20, true},
    };
    // The cinematic that follows, as the port is asked for it.
    static std::string shown;
    const TSimPort kept = SIM_Port;
    SIM_Port.ReElectedCinematic = [](uint8_t back) { shown = "re-elected " + std::to_string(back); };
    SIM_Port.LostElectionCinematic = [](uint8_t back) { shown = "lost " + std::to_string(back); };
    for (const auto& c : cases) {
        SIM_Transcript.clear();
        shown.clear();
        GameState.Popularity = c.popularity;
        Crt_Srand(SeedWhere([&] { return RandomRange(1, 100) == c.draw; }));
        CheckElectionDay(1);
        EXPECT_NE(SIM_Transcript.find(c.won ? "election: re-elected" : "election: lost"), std::string::npos)
            << c.popularity << " draw " << c.draw;
        EXPECT_EQ(shown, c.won ? "re-elected 1" : "lost 0");
    }
    SIM_Port = kept;
}

TEST_F(Popularity, OnlyFortyUpToFiftyTakesADraw)
{
    // At 50 and more the presidency goes on and below 40 it ends, both without
    // a draw; from 40 on the draw of 1..100 is taken, and at exactly 40 it
    // must be at most (40 - 40) x 10 = 0, so it is lost all the same. The
    // draw shows in the generator's next figures.
    GameState.GameSeconds = 1404 * 86400;
    GameState.ElectionsOn = 1;
    const struct {
        float popularity;
        bool draws;
        bool won;
    } cases[] = {
        {50.0f, false, true},  // p >= 50
        {40.0f, true, false},  // draw 1..100 <= 0 never
        {39.9f, false, false}, // p < 40
    };
    static std::string shown;
    const TSimPort kept = SIM_Port;
    SIM_Port.ReElectedCinematic = [](uint8_t) { shown = "re-elected"; };
    SIM_Port.LostElectionCinematic = [](uint8_t) { shown = "lost"; };
    const uint32_t seed = 4321;
    Crt_Srand(seed);
    const int16_t untouched = RandomRange(1, 30000);
    Crt_Srand(seed);
    (void)RandomRange(1, 100);
    const int16_t afterDraw = RandomRange(1, 30000);
    ASSERT_NE(untouched, afterDraw);
    for (const auto& c : cases) {
        shown.clear();
        GameState.Popularity = c.popularity;
        Crt_Srand(seed);
        CheckElectionDay(1);
        EXPECT_EQ(shown, c.won ? "re-elected" : "lost") << c.popularity;
        EXPECT_EQ(RandomRange(1, 30000), c.draws ? afterDraw : untouched) << c.popularity;
    }
    SIM_Port = kept;
}

TEST_F(Popularity, TheElectionOf2092EndsTheProgram)
{
    GameState.ElectionsOn = 1;
    GameState.Popularity = 60.0f;
    // Election days in the last years: 2088 goes on, 2092 ends it.
    auto electionDay = [](int fromDay) {
        for (int d = fromDay; d < fromDay + 400; ++d) {
            GameState.GameSeconds = (uint32_t)d * 86400;
            if (DaysToElection() == 0) return d;
        }
        return -1;
    };
    const int d2088 = electionDay(34900); // 1 January 1993 + 34900 days: 21 July 2088
    ASSERT_GT(d2088, 0);
    EXPECT_EQ(GameDateText().substr(20, 4), "2088");
    SIM_Transcript.clear();
    CheckElectionDay(1);
    EXPECT_NE(SIM_Transcript.find("election: re-elected"), std::string::npos);
    const int d2092 = electionDay(d2088 + 1300);
    ASSERT_GT(d2092, 0);
    EXPECT_EQ(GameDateText().substr(20, 4), "2092");
    EXPECT_EXIT(CheckElectionDay(1), ::testing::ExitedWithCode(12345 & 0xFF), "");
}

TEST_F(Popularity, BelowTwentyTheDailyDrawMayEndThePresidency)
{
    // At 19: the presidency is in danger when the first draw is below
    // 100 - 38 = 62; then x = ethic x 15 + 19 + 5 = 39 at ethic 1 against
    // a draw of 1..50: removal from office up to 39, assassination above.
    CUR_USSummary->Ethic = 1.0f;
    const struct {
        float popularity;
        int16_t first, second;
        const char* outcome;
    } cases[] = {
        {19.0f, 61, 39, "presidency: removed from office"},
        {19.0f, 62, 1, nullptr},
        {19.0f, 61, 40, "presidency: assassinated"},
        {19.0f, 20, 35, "presidency: removed from office"},
        {19.5f, 60, 1, "presidency: removed from office"}, // 60 < 100 - 39
        {19.5f, 61, 1, nullptr},
    };
    for (const auto& c : cases) {
        SIM_Transcript.clear();
        GAME_EndReason = 0;
        GameState.Popularity = c.popularity;
        Crt_Srand(SeedWhere([&] { return RandomRange(1, 100) == c.first && RandomRange(1, 50) == c.second; }));
        WatchPopularity();
        const std::string why = std::to_string(c.popularity) + " draws " + std::to_string(c.first) + ", " +
                                std::to_string(c.second);
        if (c.outcome) {
            EXPECT_NE(SIM_Transcript.find(c.outcome), std::string::npos) << why;
        } else {
            EXPECT_EQ(SIM_Transcript.find("presidency:"), std::string::npos) << why;
        }
        EXPECT_EQ(GAME_EndReason, c.outcome && std::string(c.outcome) == "presidency: assassinated" ? 162 : 0) << why;
    }
}

TEST_F(Popularity, TheDebugLogResetsALowPopularityTo34)
{
    GameState.DebugLogsOn = 1;
    GameState.Popularity = 10.0f;
    Crt_Srand(SeedWhere([] { return RandomRange(1, 100) == 32; })); // 32 >= 100 - 68: nothing ends
    WatchPopularity();
    GameState.DebugLogsOn = 0;
    EXPECT_FLOAT_EQ(GameState.Popularity, 34.0f);
    EXPECT_EQ(SIM_Transcript.find("presidency:"), std::string::npos);
    std::ifstream in("popdebug.out");
    std::stringstream log;
    log << in.rdbuf();
    EXPECT_EQ(log.str().rfind("Popularity has just fallen below 15% to 10.0%.  Current date & time = ", 0), 0u)
        << log.str();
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

TEST_F(Popularity, EachActionsLimitHoldsAtItsEdge)
{
    // A change for an action applies while the U.S. LER x 100 and the old
    // popularity part by at most the action's limit (the gap truncated), and
    // is dropped one point beyond. Every LER below is a binary fraction, so
    // LER x 100 is exact: 0.125 -> 12.5, 0.25 -> 25, 0.5 -> 50, 0.75 -> 75.
    // Even codes put the popularity below LER x 100, odd codes above it. A
    // fall of 20 % that applies leaves 0.8 of the old popularity.
    // LER 0..1 and popularity 0..99 never part by more than 100, so the
    // limits of 100 (21, 24, 25) never drop a change; their edge shows only
    // with an LER outside its range.
    const struct {
        int16_t reason;
        double ler;
        float applies, dropped; // popularity at the limit, one point beyond
    } cases[] = {
        {0, 0.5, 35, 34},       // limit 15: 50 - 35 = 15, 50 - 34 = 16
        {1, 0.5, 70, 71},       // 20: 50 - 70 = -20, 50 - 71 = -21
        {2, 0.25, 15, 14},      // 10: 25 - 15 = 10, 25 - 14 = 11
        {3, 0.25, 35, 36},      // 10: 25 - 35 = -10, -11
        {4, 0.75, 65, 64},      // 10: 75 - 65 = 10, 11
        {5, 0.75, 85, 86},      // 10: 75 - 85 = -10, -11
        {6, 1.0, 90, 89},       // 10: 100 - 90 = 10, 11
        {7, 0.0, 10, 11},       // 10: 0 - 10 = -10, -11
        {8, 0.5, 45, 44},       // 5: 50 - 45 = 5, 6
        {9, 0.5, 55, 56},       // 5: 50 - 55 = -5, -6
        {10, 0.125, 7.5f, 6.5f}, // 5: 12.5 - 7.5 = 5, 12.5 - 6.5 = 6
        {11, 0.125, 17.5f, 18.5f}, // 5: 12.5 - 17.5 = -5, -6
        {12, 1.0, 40, 39},      // 60: 100 - 40 = 60, 61
        {13, 0.0, 40, 41},      // 40: 0 - 40 = -40, -41
        {14, 1.0, 30, 29},      // 70: 100 - 30 = 70, 71
        {15, 0.0, 80, 81},      // 80: 0 - 80 = -80, -81
        {16, 1.0, 10, 9},       // 90: 100 - 10 = 90, 91
        {17, 0.25, 45, 46},     // 20: 25 - 45 = -20, -21
        {18, 0.5, 40, 39},      // 10: 50 - 40 = 10, 11
        {19, 0.5, 90, 91},      // 40: 50 - 90 = -40, -41
        {20, 1.0, 20, 19},      // 80: 100 - 20 = 80, 81
        {21, 1.5, 50, 49},      // 100: 150 - 50 = 100, 101
        {22, 0.75, 60, 59},     // 15: 75 - 60 = 15, 16
        {23, 0.25, 70, 71},     // 45: 25 - 70 = -45, -46
        {24, 1.5, 50, 49},      // 100: 150 - 50 = 100, 101
        {25, -0.5, 50, 51},     // 100: -50 - 50 = -100, -101
    };
    ASSERT_EQ(std::size(cases), 26u);
    for (const auto& c : cases) {
        SCOPED_TRACE("reason " + std::to_string(c.reason));
        SetLER(c.ler);
        GameState.Popularity = c.applies;
        ShowPopularityChange(GAME_EPOCH, -1, -1, 1.0, -1, -20, c.reason, 50);
        EXPECT_NEAR(GameState.Popularity, c.applies * 0.8f, 1e-4) << "at the limit";
        GameState.Popularity = c.dropped;
        ShowPopularityChange(GAME_EPOCH, -1, -1, 1.0, -1, -20, c.reason, 50);
        EXPECT_FLOAT_EQ(GameState.Popularity, c.dropped) << "one point beyond";
    }
    // The gap is truncated before the test: 12.5 - 7 = 5.5 counts as 5 for
    // action 8 (limit 5) and applies; 50 - 55.5 = -5.5 counts as -5.
    SetLER(0.125);
    GameState.Popularity = 7.0f;
    ShowPopularityChange(GAME_EPOCH, -1, -1, 1.0, -1, -20, 8, 50);
    EXPECT_NEAR(GameState.Popularity, 5.6f, 1e-4); // 7 x 0.8
    SetLER(0.5);
    GameState.Popularity = 55.5f;
    ShowPopularityChange(GAME_EPOCH, -1, -1, 1.0, -1, -20, 8, 50);
    EXPECT_NEAR(GameState.Popularity, 44.4f, 1e-4); // 55.5 x 0.8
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

namespace {
// The clips a presentation started, in order.
std::vector<int> Clips()
{
    std::vector<int> out;
    for (size_t at = SIM_Transcript.find("clip: cos"); at != std::string::npos;
         at = SIM_Transcript.find("clip: cos", at + 1))
        out.push_back(std::atoi(SIM_Transcript.c_str() + at + 9));
    return out;
}
std::string Message()
{
    const size_t at = SIM_Transcript.find("message: ");
    if (at == std::string::npos) return "";
    return SIM_Transcript.substr(at + 9, SIM_Transcript.find('\n', at) - at - 9);
}
} // namespace

TEST_F(Popularity, PresentationsWorkedOutByHand)
{
    std::vector<std::string> L;
    ASSERT_TRUE(ReadPopularityTexts(&L));
    // L[0..2] openings, L[3..7] fall and L[8..12] rise phrases by size,
    // L[13..17] closing remarks by level, L[18..42] and L[43..67] the actions
    // (against others, against the U.S.). Size = min(4, |trunc(h / 3 + 0.5)|)
    // with h the scaled hit; level 0 below 10, 1 below 20, 2 below 30, 3
    // below 50, else 4.
    const std::string q = "\"";
    auto fall = [&](int size, const char* from, const char* to) {
        return q + L[0] + " " + L[3 + size] + " from " + from + "% to " + to + "%.  ";
    };
    auto rise = [&](int size, const char* from, const char* to) {
        return q + L[1] + " " + L[8 + size] + " from " + from + "% to " + to + "%!  ";
    };
    const struct {
        float before;
        double ler;
        int16_t hit, reason, victim;
        uint8_t warRoom;
        float after;
        std::vector<std::vector<int>> clips; // each clip: the numbers it may be
        std::string message;
    } cases[] = {
        // 50 x 0.92 = 46, delta trunc(-4 + 0.5) = -3: in the war room the whole
        // presentation, size |trunc(-8 / 3 + 0.5)| = 2, level 3; no second clip
        // at -3, no third at |3|, the fourth 30 + 19.
        {50, 0.5, -8, 30, 50, 1, 46, {{1}, {49}},
         fall(2, "50", "46") + "It appears that the public is losing confidence in your abilities.  " + L[16] + q},
        // The same outside the war room: the status line only.
        {50, 0.5, -8, 30, 50, 0, 46, {}, ""},
        // +20 scaled by (100 - 50) / 100 = 10: 55, delta 5; size trunc(3.83) = 3;
        // the second clip 9..10.
        {50, 0.5, 20, 30, 50, 0, 55, {{2}, {9, 10}, {49}},
         rise(3, "50", "55") + "Americans apparently feel that their lives are improving.  " + L[17] + q},
        // A crisis: 40 x 0.7 = 28, delta trunc(-11.5) = -11; size 4; level 2;
        // second 6..8, third by 28 (above 0, at most 30) 14..16, fourth -28 + 19.
        {40, 0.4, -30, -28, 50, 0, 28, {{1}, {6, 7, 8}, {14, 15, 16}, {-9}},
         fall(4, "40", "28") + "That crisis hurt your popularity.  " + L[15] + q},
        // The budget: +40 scaled by 0.4 = 16: 60 x 1.16 = 69.6, delta 10; size
        // trunc(5.83) capped at 4; second 11..13, third (above 50) 18, fourth -8.
        {60, 0.6, 40, -27, 50, 0, 69.6f, {{2}, {11, 12, 13}, {18}, {-8}},
         rise(4, "60", "70") + "Americans must like your handling of the budget.  " + L[17] + q},
        // Action 3 (limit 10, LER 0.5 against 50): 44, delta trunc(-5.5) = -5;
        // size |trunc(-3.5)| = 3; level 3; second 4..5; fourth 22.
        {50, 0.5, -12, 3, 50, 0, 44, {{1}, {4, 5}, {22}}, fall(3, "50", "44") + L[21] + " Country50.  " + L[16] + q},
        // The same against the U.S.: its own action line.
        {50, 0.5, -12, 3, US_COUNTRY, 0, 44, {{1}, {4, 5}, {22}},
         fall(3, "50", "44") + L[46] + " Country162.  " + L[16] + q},
        // Troops: +20 scaled by 0.6 = 12: 44.8, delta trunc(5.3) = 5; size
        // trunc(4.5) = 4; level 3.
        {40, 0.4, 20, 25, 50, 0, 44.8f, {{2}, {9, 10}, {44}},
         rise(4, "40", "45") + "Citizens are pleased with your troop deployment in  Country50.  " + L[16] + q},
        // The advisors' reasons read as a fall whatever the change, and have no
        // fourth clip.
        {50, 0.5, 20, 50, 50, 0, 55, {{2}, {9, 10}},
         q + L[0] + " " + L[6] + " from 50% to 55%.  It appears that the ouster of your advisor caused substantial "
                                 "concern among the populace." + q},
        {50, 0.5, -12, 51, 50, 0, 44, {{1}, {4, 5}},
         fall(3, "50", "44") + "It appears that the trial, and subsequent resignation, of your advisor caused "
                               "substantial concern among the populace." + q},
        {50, 0.5, -12, 52, 50, 0, 44, {{1}, {4, 5}},
         fall(3, "50", "44") + "It appears that the trial, and resulting failed accusation of your advisor, caused "
                               "substantial concern among the populace." + q},
        // 40 x 0.75 = 30 exactly, delta trunc(-9.5) = -9: 30 is at most 30, so
        // the third clip is 14..16; level 3 (30 is not below 30).
        {40, 0.4, -25, 30, 50, 0, 30, {{1}, {6, 7, 8}, {14, 15, 16}, {49}},
         fall(4, "40", "30") + "It appears that the public is losing confidence in your abilities.  " + L[16] + q},
        // 20 x 0.6 = 12, delta trunc(-7.5) = -7: level 1.
        {20, 0.2, -40, 30, 50, 0, 12, {{1}, {6, 7, 8}, {14, 15, 16}, {49}},
         fall(4, "20", "12") + "It appears that the public is losing confidence in your abilities.  " + L[14] + q},
        // Action 8 (limit 5) with LER 0.45 against 50: a gap of exactly 5 is kept.
        {50, 0.45, -8, 8, 50, 0, 46, {}, ""},
        // +24 scaled by 0.5 = 12: 56, delta trunc(6.5) = 6 (not above 6): the
        // second clip 9..10; |6| > 5: the third by 56 (above 50) 18.
        {50, 0.5, 24, 30, 50, 0, 56, {{2}, {9, 10}, {18}, {49}},
         rise(4, "50", "56") + "Americans apparently feel that their lives are improving.  " + L[17] + q},
        // 50 x 0.9 = 45, delta trunc(-4.5) = -4: in the war room, and -4 is in
        // -6..-4: the second clip 4..5; size |trunc(-10 / 3 + 0.5)| = 2.
        {50, 0.5, -10, 30, 50, 1, 45, {{1}, {4, 5}, {49}},
         fall(2, "50", "45") + "It appears that the public is losing confidence in your abilities.  " + L[16] + q},
        // A fall over a troop deployment (limit 100: never dropped): 40 x 0.75
        // = 30, delta -9; fourth clip 25 + 19.
        {40, 0.9, -25, 25, 50, 0, 30, {{1}, {6, 7, 8}, {14, 15, 16}, {44}},
         fall(4, "40", "30") + "Citizens are concerned about your troop deployment in  Country50.  " + L[16] + q},
        // A hit of -80 is kept whole: 50 x 0.2 = 10, delta trunc(-39.5) = -39;
        // level 1 (10 is not below 10).
        {50, 0.5, -80, 30, 50, 0, 10, {{1}, {6, 7, 8}, {14, 15, 16}, {49}},
         fall(4, "50", "10") + "It appears that the public is losing confidence in your abilities.  " + L[14] + q},
        // -150 is held at -100: 50 x 0 = 0, delta -49; level 0; at 0 the third
        // clip is 14..15.
        {50, 0.5, -150, 30, 50, 0, 0, {{1}, {6, 7, 8}, {14, 15}, {49}},
         fall(4, "50", "0") + "It appears that the public is losing confidence in your abilities.  " + L[13] + q},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE("from " + std::to_string(c.before) + " hit " + std::to_string(c.hit) + " reason " +
                     std::to_string(c.reason));
        SIM_Transcript.clear();
        GameState.Popularity = c.before;
        GameState.InWarRoom = c.warRoom;
        SetLER(c.ler);
        ShowPopularityChange(GAME_EPOCH + 3600, 7, -1, 0.5, 3, c.hit, c.reason, c.victim);
        GameState.InWarRoom = 0;
        EXPECT_NEAR(GameState.Popularity, c.after, 1e-4);
        const std::vector<int> clips = Clips();
        ASSERT_EQ(clips.size(), c.clips.size()) << SIM_Transcript;
        for (size_t k = 0; k < clips.size(); ++k)
            EXPECT_NE(std::find(c.clips[k].begin(), c.clips[k].end(), clips[k]), c.clips[k].end())
                << "clip " << k << ": cos" << clips[k];
        EXPECT_EQ(Message(), c.message);
    }
}

TEST_F(Popularity, AFallOfFourToSixPlaysClipFourOrFiveUnderEveryDraw)
{
    // Action 3 against 50 with LER 0.5: 50 - 12 x 0.5 = 44, delta -5; the
    // second clip is drawn from 4..5 and both come up over the seeds.
    std::set<int> seen;
    for (uint32_t seed = 1; seed <= 40; ++seed) {
        SIM_Transcript.clear();
        GameState.Popularity = 50.0f;
        SetLER(0.5);
        Crt_Srand(seed);
        ShowPopularityChange(GAME_EPOCH + 3600, 7, -1, 0.5, 3, -12, 3, 50);
        const std::vector<int> clips = Clips();
        ASSERT_EQ(clips.size(), 3u) << SIM_Transcript;
        EXPECT_TRUE(clips[1] == 4 || clips[1] == 5) << "seed " << seed << ": cos" << clips[1];
        seen.insert(clips[1]);
    }
    EXPECT_EQ(seen, (std::set<int>{4, 5}));
}

TEST_F(Popularity, EachSecondClipRangeComesUpWholeOverTheDraws)
{
    // The second clip by delta: above 6 one of 11..13, 5..6 one of 9..10,
    // -7 or less one of 6..8. Every number of the range comes up over the
    // seeds, and nothing else.
    const struct {
        float before;
        int16_t hit;
        std::set<int> range;
        const char* why;
    } cases[] = {
        {60, 40, {11, 12, 13}, "+40 x 0.4 = 16: 60 x 1.16 = 69.6, delta 10"},
        {50, 20, {9, 10}, "+20 x 0.5 = 10: 55, delta 5"},
        {40, -25, {6, 7, 8}, "40 x 0.75 = 30, delta trunc(-9.5) = -9"},
    };
    for (const auto& c : cases) {
        std::set<int> seen;
        for (uint32_t seed = 1; seed <= 40; ++seed) {
            SIM_Transcript.clear();
            GameState.Popularity = c.before;
            SetLER(c.before / 100.0);
            Crt_Srand(seed);
            ShowPopularityChange(GAME_EPOCH + 3600, 7, -1, 0.5, 3, c.hit, 30, 50);
            const std::vector<int> clips = Clips();
            ASSERT_GE(clips.size(), 2u) << c.why << SIM_Transcript;
            seen.insert(clips[1]);
        }
        EXPECT_EQ(seen, c.range) << c.why;
    }
}

TEST_F(Popularity, AChangeIsRecordedAndShownOnTheStatusLine)
{
    GameState.Popularity = 50.0f;
    SetLER(0.5);
    StatusExpiry = 0;
    StatusPriority = 0;
    ShowPopularityChange(GAME_EPOCH + 3600, 7, -1, 0.5, 3, -8, 30, 50);
    // Held three seconds at priority 1 (a change of 3 outside the war room
    // waits for nothing after it).
    EXPECT_STREQ(StatusText, "Negative move in Popularity to 46%");
    EXPECT_EQ(StatusPriority, 1);
    EXPECT_EQ(StatusExpiry - SOSClock, 3000u);
    ASSERT_EQ(HistoryRecordCount(), 1);
    THistoryRec h{};
    ASSERT_TRUE(ReadHistory(&h, 0));
    EXPECT_EQ(h.Time, 3600u);
    EXPECT_EQ(h.EventType, ET_POPULARITY_HIT);
    EXPECT_EQ(h.EventCode, 0);
    EXPECT_EQ(h.CausedBy, 30);
    EXPECT_EQ(h.HappenedTo, 50);
    EXPECT_EQ(h.ResultCode, 1);
    EXPECT_EQ(h.Damage, -3); // trunc(46 - 50 + 0.5)
    EXPECT_EQ(h.Parent, 7);
    EXPECT_EQ(h.Probability, 0.5);
    EXPECT_EQ(h.VVCaseId, 3);
    EXPECT_NE(SIM_Transcript.find("status: Negative move in Popularity to 46%\n"), std::string::npos);
    SIM_Transcript.clear();
    ShowPopularityChange(GAME_EPOCH + 3600, 7, -1, 0.5, 3, 20, 30, 50);
    EXPECT_NE(SIM_Transcript.find("status: Positive move in Popularity to 51%\n"), std::string::npos); // 46 x 1.108
}

TEST_F(Popularity, NinetyNineIsTheCeiling)
{
    SetLER(0.99);
    // 99.5 is first lowered to 99: 99 x 0.99 = 98.01.
    GameState.Popularity = 99.5f;
    ShowPopularityChange(GAME_EPOCH, -1, -1, 1.0, -1, -1, 30, 50);
    EXPECT_NEAR(GameState.Popularity, 98.01f, 1e-4);
    // At 99 a gain does nothing.
    GameState.Popularity = 99.5f;
    ShowPopularityChange(GAME_EPOCH, -1, -1, 1.0, -1, 10, 30, 50);
    EXPECT_FLOAT_EQ(GameState.Popularity, 99.0f);
    EXPECT_EQ(HistoryRecordCount(), 0) << "neither change moves a whole point";
}

TEST_F(Popularity, TheDebugLogBoostsALowPopularityBeforeAFall)
{
    GameState.DebugLogsOn = 1;
    GameState.Popularity = 15.0f;
    SetLER(0.5);
    ShowPopularityChange(GAME_EPOCH, -1, -1, 1.0, -1, -10, 30, 50);
    GameState.DebugLogsOn = 0;
    EXPECT_NEAR(GameState.Popularity, 45.0f, 1e-4); // set to 50, then 50 x 0.9
    std::ifstream in("popdebug.out");
    std::stringstream log;
    log << in.rdbuf();
    EXPECT_EQ(log.str().rfind("-10% pop hit, reason=30, victim=Country50, date&time=", 0), 0u) << log.str();
}

TEST_F(Popularity, ASmallChangePlaysOneClipByTheNewLevel)
{
    // |delta| below 3: above 50, cos18 when a draw of 0..99 is below 50; above
    // 30, cos17 when the old popularity was above 50 or the draw is below 75;
    // at most 30, cos14 or 15 always (14..16 at 0).
    SetLER(0.5);
    const struct {
        float before;
        int16_t hit;
        int16_t draw; // the first draw of 0..99
        float after;
        int clip; // 0: none
    } cases[] = {
        {80, 10, 49, 81.6f, 18},   // 10 x 20 / 100 = 2: 80 x 1.02
        {80, 10, 50, 81.6f, 0},
        {50, -2, 74, 49, 17},      // 50 x 0.98, delta trunc(-0.5) = 0
        {50, -2, 75, 49, 0},       // old 50 is not above 50
        {51, -2, 99, 49.98f, 17},  // old 51 above 50: always
        {51.020409f, -2, 99, 50, 17}, // x 0.98 = 50.0000005, 50 as a float: not above 50
        {31.25f, -4, 99, 30, -1},  // 31.25 x 0.96 = 30: cos14 or 15
    };
    for (const auto& c : cases) {
        SIM_Transcript.clear();
        GameState.Popularity = c.before;
        Crt_Srand(SeedWhere([&] { return RandomRange(0, 99) == c.draw; }));
        ShowPopularityChange(GAME_EPOCH, -1, -1, 1.0, -1, c.hit, 30, 50);
        const std::string why = std::to_string(c.before) + " draw " + std::to_string(c.draw);
        EXPECT_NEAR(GameState.Popularity, c.after, 1e-4) << why;
        const std::vector<int> clips = Clips();
        if (c.clip == 0) {
            EXPECT_TRUE(clips.empty()) << why;
        } else {
            ASSERT_EQ(clips.size(), 1u) << why;
            if (c.clip > 0) EXPECT_EQ(clips[0], c.clip) << why;
            else EXPECT_TRUE(clips[0] == 14 || clips[0] == 15) << why << ": cos" << clips[0];
        }
        EXPECT_EQ(Message(), "") << why;
    }
}

TEST_F(Popularity, TheLowClipsReachSixteenOnlyAboveZeroInTheLargePresentation)
{
    // Small changes: 14..15 above 0, 14..16 at 0; the large presentation's
    // third clip the other way round.
    SetLER(0.3);
    std::set<int> small, smallAtZero, large, largeAtZero;
    for (uint32_t seed = 1; seed <= 30; ++seed) {
        Crt_Srand(seed);
        SIM_Transcript.clear();
        GameState.Popularity = 20.0f;
        ShowPopularityChange(GAME_EPOCH, -1, -1, 1.0, -1, -2, 30, 50); // 19.6
        for (int k : Clips()) small.insert(k);
        SIM_Transcript.clear();
        GameState.Popularity = 1.0f;
        ShowPopularityChange(GAME_EPOCH, -1, -1, 1.0, -1, -100, 30, 50); // 0, delta -1
        for (int k : Clips()) smallAtZero.insert(k);
        SIM_Transcript.clear();
        GameState.Popularity = 20.0f;
        ShowPopularityChange(GAME_EPOCH, -1, -1, 1.0, -1, -50, 30, 50); // 10, delta -10
        std::vector<int> c = Clips();
        ASSERT_EQ(c.size(), 4u);
        large.insert(c[2]);
        SIM_Transcript.clear();
        GameState.Popularity = 10.0f;
        ShowPopularityChange(GAME_EPOCH, -1, -1, 1.0, -1, -100, 30, 50); // 0, delta -10
        c = Clips();
        ASSERT_EQ(c.size(), 4u);
        largeAtZero.insert(c[2]);
    }
    EXPECT_EQ(small, (std::set<int>{14, 15}));
    EXPECT_EQ(smallAtZero, (std::set<int>{14, 15, 16}));
    EXPECT_EQ(large, (std::set<int>{14, 15, 16}));
    EXPECT_EQ(largeAtZero, (std::set<int>{14, 15}));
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

TEST_F(Popularity, AWarningIsSilencedOnlyByClearlyBetterWays)
{
    // Silent when the ambition fell or the ethic rose, and one of the two
    // moved by more than 5 % of its old value (an old value of 0 counts as
    // 100 % only for a fall).
    const struct {
        float oldAmbition, oldEthic, ambition, ethic;
        bool shown;
        const char* why;
    } cases[] = {
        {3.0f, 3.0f, 2.8f, 3.0f, false, "ambition 3 to 2.8: 6.7 % less"},
        {3.0f, 3.0f, 3.0f, 3.2f, false, "ethic 3 to 3.2: 6.7 % more"},
        {3.0f, 3.0f, 2.9f, 3.1f, true, "3.3 % less ambition, 3.3 % more ethic: not clearly"},
        {3.0f, 3.0f, 4.0f, 2.0f, true, "more ambitious and less ethical"},
        {0.0f, 3.0f, 3.0f, 3.1f, true, "from an ambition of 0 a rise counts nothing; ethic 3.3 % more"},
    };
    for (const auto& c : cases) {
        TCountryNumbers n = Numbers(30);
        n.Ambition = c.ambition;
        n.Ethic = c.ethic;
        SetNumbers(30, n);
        SIM_Transcript.clear();
        ShowThresholdWarning(1, 30, 40, c.oldAmbition, c.oldEthic);
        EXPECT_EQ(SIM_Transcript.find("warning: \"") != std::string::npos, c.shown) << c.why;
    }
}

TEST_F(Popularity, AWarningsLinesByItsLevel)
{
    std::vector<std::string> W;
    {
        std::ifstream in("wrndsc01.txt");
        std::string line;
        while (W.size() < 24 && std::getline(in, line)) {
            while (!line.empty() && (line.back() == '\r' || line.back() == '\n')) line.pop_back();
            W.push_back(line.substr(0, 116));
        }
    }
    ASSERT_EQ(W.size(), 24u);
    TCountryNumbers n = Numbers(30);
    n.Ambition = 3.0f, n.Ethic = 3.0f;
    SetNumbers(30, n);
    const struct {
        int16_t level;
        int16_t lo[3], hi[3]; // the three draws' ranges
        int16_t line[3];      // the lines drawn
    } cases[] = {
        {1, {0, 4, 8}, {1, 5, 9}, {1, 5, 9}},
        {2, {2, 6, 10}, {3, 7, 11}, {3, 7, 11}},
        {3, {12, 16, 20}, {13, 17, 21}, {13, 16, 21}},
        {4, {14, 18, 22}, {15, 19, 23}, {14, 19, 23}},
        {0, {0, 0, 0}, {0, 0, 0}, {0, 4, 8}}, // no draws
    };
    for (const auto& c : cases) {
        SIM_Transcript.clear();
        Crt_Srand(SeedWhere([&] {
            for (int k = 0; k < 3; ++k)
                if (c.hi[k] > 0 && RandomRange(c.lo[k], c.hi[k]) != c.line[k]) return false;
            return true;
        }));
        ShowThresholdWarning(c.level, 30, 40, 3.0f, 3.0f);
        const std::string text = "\"" + W[(size_t)c.line[0]] + " Country30.  " + W[(size_t)c.line[1]] + "  " +
                                 W[(size_t)c.line[2]] + " Country40.\"";
        EXPECT_NE(SIM_Transcript.find("warning: " + text + "\n"), std::string::npos) << "level " << c.level;
    }
    SIM_Transcript.clear();
    ShowThresholdWarning(5, 30, 40, 3.0f, 3.0f);
    EXPECT_EQ(SIM_Transcript.find("warning:"), std::string::npos) << "no level 5";
}

namespace {
// Pixels of each colour on the screen, counted once while a warning's box is
// open (the poll hook runs during the box's wait).
int WarningPixelsOf[256];
bool WarningFrameRead = false;
void ReadWarningFrame()
{
    if (WarningFrameRead) return;
    WarningFrameRead = true;
    for (int y = 0; y < MW_SCREEN_H; ++y)
        for (int x = 0; x < MW_SCREEN_W; ++x) {
            const int p = MW_GetPixel(x, y);
            if (p >= 0) ++WarningPixelsOf[p];
        }
}
} // namespace

TEST_F(Popularity, AWarningToTheUSIsWrittenInThePlainTextColour)
{
    // The U.S. is warned in colour 20 (light grey), any other country in the
    // foreign message colour, set to 4 here so that the two differ.
    TCountryNumbers n = Numbers(30);
    n.Ambition = 3.0f, n.Ethic = 3.0f;
    SetNumbers(30, n);
    n = Numbers(US_COUNTRY);
    n.Ambition = 3.0f, n.Ethic = 3.0f;
    SetNumbers(US_COUNTRY, n);
    const int16_t foreign = MSG_ForeignColour;
    MSG_ForeignColour = 4;
    const struct {
        int16_t warned;
        int colour, other;
    } cases[] = {
        {US_COUNTRY, 20, 4},
        {30, 4, 20},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.warned);
        std::fill(std::begin(WarningPixelsOf), std::end(WarningPixelsOf), 0);
        int before[256] = {};
        for (int y = 0; y < MW_SCREEN_H; ++y)
            for (int x = 0; x < MW_SCREEN_W; ++x)
                if (const int p = MW_GetPixel(x, y); p >= 0) ++before[p];
        WarningFrameRead = false;
        Plat_AddPollHook(ReadWarningFrame);
        ShowThresholdWarning(1, c.warned, 40, 3.0f, 3.0f);
        Plat_RemovePollHook(ReadWarningFrame);
        ASSERT_TRUE(WarningFrameRead);
        EXPECT_GT(WarningPixelsOf[c.colour] - before[c.colour], 100) << "the text's colour";
        EXPECT_LE(WarningPixelsOf[c.other] - before[c.other], 0) << "no text in the other colour";
        EXPECT_LE(WarningPixelsOf[21] - before[21], 0) << "nor in the dark grey next to it";
    }
    MSG_ForeignColour = foreign;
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
