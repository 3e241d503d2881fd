// Unrest stages: occupied countries, suppression, falls and the U.S. messages.
#include "sim_fixture.h"

#include "sim/UNREST.h"
#include "sim/simport.h"

namespace {
class Unrest : public SimWorld {
protected:
    void SetUp() override
    {
        SimWorld::SetUp();
        SIM_Transcript.clear();
        SIM_TranscriptOn = 1;
        GameState.MessageSeconds = 1;
    }
    void TearDown() override
    {
        SIM_TranscriptOn = 0;
        SimWorld::TearDown();
    }
    void SetBudget(int c, double budget)
    {
        TCountryStrategy s = Strategy(c);
        s.IntelligenceBudget = budget;
        SetStrategy(c, s);
    }
};
} // namespace

TEST_F(Unrest, AnOccupiedCountryHasNoUnrest)
{
    TCountryNumbers n = Numbers(20);
    n.Owner = 21;
    SetNumbers(20, n);
    int32_t id = GameState.NextEventId;
    ExecuteUnrestEvent(GAME_EPOCH, -1, 1.0, -1, 20, 9);
    EXPECT_EQ(HistoryRecordCount(), 0);
    EXPECT_EQ(GameState.NextEventId, id);
}

TEST_F(Unrest, WeakForcesAlwaysSuppressTheFirstStage)
{
    // L = (1 + 1) x 0.5 x 2 x 1 x 1 x 0.5 = 1: every draw of 1..100 is at least 1.
    TCountryNumbers n = Numbers(20);
    n.Ethic = 1.0f;
    n.PoliceLevel = 1.0;
    SetNumbers(20, n);
    TCountryRecord c = Country(20);
    c.LER = 0.0;
    SetCountry(20, c);
    SetBudget(20, 0.0);
    for (int i = 0; i < 10; ++i) ExecuteUnrestEvent(GAME_EPOCH, -1, 1.0, -1, 20, 1);
    ASSERT_EQ(HistoryRecordCount(), 10);
    for (int i = 0; i < 10; ++i) {
        THistoryRec h{};
        ASSERT_TRUE(ReadHistory(&h, i));
        EXPECT_EQ(h.ResultCode, UNREST_SUPPRESSED);
        EXPECT_EQ(h.EventType, ET_SOCIAL_ACTION);
        EXPECT_EQ(h.EventCode, 1);
        EXPECT_EQ(h.Parent, -1);
    }
    EXPECT_EQ(SIM_Transcript.find("message:"), std::string::npos); // stages 1..4 are never shown
}

TEST_F(Unrest, ABudgetInDollarsMakesUnrestDevelop)
{
    SetBudget(20, 1.0e6);
    double ler = Country(20).LER;
    ExecuteUnrestEvent(GAME_EPOCH, -1, 1.0, -1, 20, 2);
    THistoryRec h{};
    ASSERT_TRUE(ReadHistory(&h, 0));
    EXPECT_EQ(h.ResultCode, UNREST_DEVELOPED);
    EXPECT_NEAR(Country(20).LER, ler * 0.99, 1e-9);
}

TEST_F(Unrest, EachStageCutsTheLERByItsOwnFactor)
{
    // L = (9 + 1) x 0.5 x (4 x 2) x stage x (1000 / 100 + 1) x (0.5 + 0.5)
    // = 440 x stage (the police level is kept to 1..4):
    // every draw of 1..100 lies below it, so the unrest develops. With LER
    // 0.5 no fall can come: stage 4 falls on a draw >= 0.49 x 400, stage 5 on
    // one >= 0.485 x 300, and stage 8 changes only ideologies A, C and E.
    const struct {
        int16_t stage;
        double factor;
    } cases[] = {{1, 0.996}, {2, 0.99}, {3, 0.99}, {4, 0.98}, {5, 0.97}, {8, 0.9}};
    for (const auto& c : cases) {
        TCountryNumbers n = Numbers(20);
        n.Ethic = 9.0f;
        n.PoliceLevel = 4.0;
        n.Ideology = 'B';
        SetNumbers(20, n);
        TCountryRecord r = Country(20);
        r.LER = 0.5;
        SetCountry(20, r);
        SetBudget(20, 1000.0);
        ExecuteUnrestEvent(GAME_EPOCH, -1, 1.0, -1, 20, c.stage);
        EXPECT_NEAR(Country(20).LER, 0.5 * c.factor, 1e-6) << "stage " << c.stage;
        EXPECT_EQ(Numbers(20).Ideology, 'B') << "stage " << c.stage << ": no fall";
    }
}

TEST_F(Unrest, TheUSAlwaysSeesItsRiots)
{
    SetBudget(US_COUNTRY, 0.0);
    ExecuteUnrestEvent(GAME_EPOCH, -1, 1.0, -1, US_COUNTRY, 5);
    EXPECT_NE(SIM_Transcript.find("message: \""), std::string::npos);
    EXPECT_NE(SIM_Transcript.find("Country162"), std::string::npos);
}

TEST_F(Unrest, AFallenGovernmentOfAnUnfriendlyIdeologyLeavesItsTeam)
{
    SetBudget(30, 1.0e6);
    TCountryRecord c = Country(30);
    c.LER = 0.0; // stage 9: any draw above 50 topples it
    c.Bloc = 3;
    SetCountry(30, c);
    int fell = 0;
    for (int i = 0; i < 20 && !fell; ++i) {
        ExecuteUnrestEvent(GAME_EPOCH, -1, 1.0, -1, 30, 9);
        THistoryRec h{};
        ASSERT_TRUE(ReadHistory(&h, i));
        fell = h.ResultCode == UNREST_GOVERNMENT_FELL;
    }
    ASSERT_TRUE(fell);
    TCountryNumbers n = Numbers(30);
    EXPECT_GE(n.Ideology, 'A');
    EXPECT_LE(n.Ideology, 'M');
    EXPECT_GE(n.Ethic, 1.0f);
    EXPECT_LE(n.Ethic, 6.0f);
}

TEST_F(Unrest, FlashingOffTheMapOnlyWaits)
{
    FlashTwoCountries(20, 20, -1);
    FlashTwoCountries(-1, 20, -1);
    SUCCEED();
}
