// Unrest stages: occupied countries, suppression, falls and the U.S. messages.
#include "sim_fixture.h"

#include "engine/sosui.h"
#include "shell/sectorscreens.h"

#include "sim/UNREST.h"
#include "sim/simport.h"
#include "sim/RELATION.h"
#include "platform/crand.h"

#include <string>
#include <vector>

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
    void Set(int16_t c, char ideology, double ler, float ethic, double police, uint8_t bloc = 0, double ti = 2)
    {
        TCountryNumbers n = Numbers(c);
        n.Ideology = ideology, n.Ethic = ethic, n.PoliceLevel = police;
        SetNumbers(c, n);
        TCountryRecord r = Country(c);
        r.LER = ler, r.Bloc = bloc, r.TotalInfluence = ti;
        SetCountry(c, r);
    }
    void LastMajorPower(double ti)
    {
        TWorldRecord w;
        GetWorldRecord(&w);
        w.LastMajorPowerInfluence = ti;
        PutWorldRecord(&w);
    }
    THistoryRec Last()
    {
        THistoryRec h{};
        EXPECT_TRUE(ReadHistory(&h, HistoryRecordCount() - 1));
        return h;
    }
};

// The first seed after which the generator's next draws satisfy the test.
template <typename F>
uint32_t SeedWhere(F draws)
{
    for (uint32_t seed = 1; seed < 3000000; ++seed) {
        Crt_Srand(seed);
        if (draws()) return seed;
    }
    ADD_FAILURE() << "no seed";
    return 1;
}
} // namespace

// An owner other than the country itself, 21 or the 174 that is no
// country, ends the event before anything is read or written: no history,
// no event id, the owner as it was.
TEST_F(Unrest, AnOccupiedCountryHasNoUnrest)
{
    for (int16_t owner : {int16_t(21), int16_t(NUM_COUNTRIES)}) {
        SCOPED_TRACE(owner);
        TCountryNumbers n = Numbers(20);
        n.Owner = owner;
        n.PoliceLevel = 5;
        SetNumbers(20, n);
        int32_t id = GameState.NextEventId;
        ExecuteUnrestEvent(GAME_EPOCH, -1, 1.0, -1, 20, 9);
        EXPECT_EQ(HistoryRecordCount(), 0);
        EXPECT_EQ(GameState.NextEventId, id);
        EXPECT_EQ(Numbers(20).Owner, owner);
        EXPECT_EQ(Numbers(20).PoliceLevel, 5.0) << "not clamped";
    }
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

TEST_F(Unrest, TheGovernmentSuppressesWhenTheDrawReachesItsStrength)
{
    // L = (ethic + 1) x 0.5 x (police x 2) x stage x (budget / 100 + 1) x
    // (LER + 0.5); a draw of 1..100 at L or above suppresses. Stage 5 of
    // country 20 (in the U.S. team, none, so shown): ethic 1, police 1, no
    // budget, LER 0.5 give 1 x 2 x 5 x 1 x 1 = 10.
    const struct {
        float ethic;
        double police, budget;
        int16_t draw;
        bool suppressed;
        const char* why;
    } cases[] = {
        {1, 1, 0, 10, true, "10 at L 10"},
        {1, 1, 0, 9, false, "9 below 10"},
        {2, 1, 0, 15, true, "ethic 2: 1.5 x 2 x 5 = 15"},
        {1, 2, 0, 20, true, "police 2: 1 x 4 x 5 = 20"},
        {1, 1, 100, 15, false, "a budget of 100: 10 x 2 = 20"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.why);
        Set(20, 'B', 0.5, c.ethic, c.police);
        SetBudget(20, c.budget);
        SIM_Transcript.clear();
        Crt_Srand(SeedWhere([&] { return RandomRange(1, 100) == c.draw; }));
        ExecuteUnrestEvent(GAME_EPOCH, -1, 1.0, -1, 20, 5);
        EXPECT_EQ(Last().ResultCode, c.suppressed ? UNREST_SUPPRESSED : UNREST_DEVELOPED);
        EXPECT_NEAR(Country(20).LER, c.suppressed ? 0.5 : 0.485, 1e-9);
        EXPECT_NE(SIM_Transcript.find(c.suppressed ? "message: \"The massive riots taking place in Country20 were brought "
                                                     "under control by government forces.\"\n"
                                                   : "message: \"We have been tracking several riots taking place in "
                                                     "Country20.\"\n"),
                  std::string::npos);
    }
}

TEST_F(Unrest, WhoSeesTheUnrest)
{
    // Stages above 4 of a country as influential as the fifteenth major power
    // (5 here) or in the U.S. team (team 1, masked); the U.S. hears the map
    // sound of slot 0, the others slot 1.
    static std::vector<int16_t> sounds;
    const TSimPort kept = SIM_Port;
    SIM_Port.PlayMapSound = [](int16_t slot) { sounds.push_back(slot); };
    LastMajorPower(5);
    Set(US_COUNTRY, 'A', 0.5, 3, 2, 1);
    const struct {
        int16_t country;
        uint8_t bloc;
        double ti;
        int16_t stage;
        int sound; // -1: not shown
        const char* why;
    } cases[] = {
        {US_COUNTRY, 1, 2, 4, -1, "the U.S. at stage 4: never shown"},
        {US_COUNTRY, 1, 2, 5, 0, "the U.S. at stage 5"},
        {20, 2, 5, 5, 1, "influence 5, as the fifteenth major power's"},
        {21, 129, 2, 5, 1, "team 129 is the U.S. team 1 once masked"},
        {22, 2, 4.9, 5, -1, "another team, influence 4.9"},
        {20, 2, 5, 4, -1, "stage 4"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.why);
        if (c.country != US_COUNTRY) Set(c.country, 'B', 0.5, 3, 2, c.bloc, c.ti);
        SetBudget(c.country, 0);
        sounds.clear();
        SIM_Transcript.clear();
        ExecuteUnrestEvent(GAME_EPOCH, -1, 1.0, -1, c.country, c.stage);
        EXPECT_EQ(SIM_Transcript.find("message: ") != std::string::npos, c.sound >= 0);
        EXPECT_EQ(sounds, c.sound >= 0 ? std::vector<int16_t>{(int16_t)c.sound} : std::vector<int16_t>{});
    }
    SIM_Port = kept;
}

TEST_F(Unrest, EachStagesOutcomeWorkedOutByHand)
{
    // A budget of a million makes every stage develop; the draws listed
    // follow the first one.
    const struct {
        int16_t country;
        int16_t stage;
        char ideology;
        double ler;
        std::vector<int16_t> draws; // of 1..100, or of 1..10 for stage 6 of A, C, E and G
        double lerAfter;
        int16_t result;             // -1: the presidency ends instead
        const char* outcome;        // the presidency's end, or nullptr
        const char* why;
        float ethic = 3;
    } cases[] = {
        {20, 4, 'B', 0.2, {79}, 0.196, UNREST_GOVERNMENT_FELL, nullptr, "stage 4: 79 >= 0.196 x 400 = 78.4: a fall"},
        {20, 4, 'B', 0.2, {78}, 0.196, UNREST_DEVELOPED, nullptr, "78 below 78.4"},
        {20, 5, 'B', 0.1, {30}, 0.097, UNREST_GOVERNMENT_FELL, nullptr, "stage 5: 30 >= 0.097 x 300 = 29.1"},
        {20, 5, 'B', 0.1, {29}, 0.097, UNREST_DEVELOPED, nullptr, "29 below 29.1"},
        {US_COUNTRY, 5, 'A', 0.0, {100}, 0.0, UNREST_DEVELOPED, nullptr, "no fall at stage 5 for the U.S."},
        {US_COUNTRY, 6, 'A', 0.2, {59, 70}, 0.194, -1, "presidency: assassinated",
         "stage 6 of the U.S.: 59 >= 3 x 19.6 = 58.8, then 70 within 69.4..90"},
        {US_COUNTRY, 6, 'A', 0.2, {59, 90}, 0.194, -1, "presidency: assassinated", "90 within 69.4..90"},
        {US_COUNTRY, 6, 'A', 0.2, {59, 91}, 0.194, UNREST_DEVELOPED, nullptr, "91 above 90"},
        {US_COUNTRY, 6, 'A', 0.2, {59, 69}, 0.194, UNREST_DEVELOPED, nullptr, "69 below 69.4"},
        {US_COUNTRY, 6, 'A', 0.2, {58}, 0.194, UNREST_DEVELOPED, nullptr, "58 below 58.8"},
        {US_COUNTRY, 6, 'A', 0.2, {40, 70}, 0.194, -1, "presidency: assassinated", "ethic 2: 40 >= 2 x 19.6 = 39.2", 2},
        {US_COUNTRY, 6, 'A', 0.2, {39, 70}, 0.194, UNREST_DEVELOPED, nullptr,
         "ethic 2: 39 below 39.2, and no second draw taken", 2},
        {US_COUNTRY, 6, 'A', 0.0, {59, 50}, 0.0, -1, "presidency: assassinated",
         "LER 0: the second draw may be as low as (0 + 0.5) x 100 = 50"},
        {US_COUNTRY, 6, 'A', 0.0, {59, 49}, 0.0, UNREST_DEVELOPED, nullptr, "49 below 50"},
        {20, 6, 'A', 0.5, {6}, 0.485, UNREST_GOVERNMENT_FELL, nullptr, "stage 6 of an A: 6 of 1..10, a new government"},
        {20, 6, 'A', 0.5, {5}, 0.485, UNREST_DEVELOPED, nullptr, "5 of 1..10"},
        {20, 6, 'G', 0.5, {10}, 0.485, UNREST_DEVELOPED, nullptr, "a G keeps its government"},
        {20, 6, 'E', 0.5, {6}, 0.485, UNREST_GOVERNMENT_FELL, nullptr, "an E as an A: 6 of 1..10"},
        {20, 6, 'E', 0.0, {5}, 0.0, UNREST_DEVELOPED, nullptr, "an E: 5 of 1..10 keeps it, even at LER 0"},
        {20, 6, 'C', 0.0, {5}, 0.0, UNREST_DEVELOPED, nullptr, "a C: 5 of 1..10 keeps it, even at LER 0"},
        {20, 6, 'B', 0.5, {49}, 0.485, UNREST_GOVERNMENT_FELL, nullptr, "stage 6 of a B: 49 >= 48.5"},
        {20, 6, 'B', 0.5, {48}, 0.485, UNREST_DEVELOPED, nullptr, "48 below 48.5"},
        {20, 7, 'B', 0.5, {50}, 0.485, UNREST_DEVELOPED, nullptr, "stage 7: 50 >= 50 cuts the LER by 3 %"},
        {20, 7, 'B', 0.5, {49}, 0.5, UNREST_DEVELOPED, nullptr, "49 below 50 leaves it"},
        {US_COUNTRY, 8, 'A', 0.5, {96}, 0.45, -1, "presidency: removed from office",
         "stage 8 of the U.S.: 96 above (0.45 + 0.5) x 100"},
        {US_COUNTRY, 8, 'A', 0.5, {95}, 0.45, UNREST_DEVELOPED, nullptr, "95 is not above 95"},
        {20, 8, 'E', 0.5, {96}, 0.45, UNREST_GOVERNMENT_FELL, nullptr, "stage 8 of an E: 96 above 95"},
        {20, 8, 'A', 0.5, {90}, 0.45, UNREST_DEVELOPED, nullptr, "90 is not above 95"},
        {20, 8, 'B', 0.5, {100}, 0.45, UNREST_DEVELOPED, nullptr, "a B: nothing more at stage 8"},
        {20, 9, 'B', 0.2, {71}, 0.2, UNREST_GOVERNMENT_FELL, nullptr, "stage 9: 71 above 70"},
        {20, 9, 'B', 0.2, {70}, 0.2, UNREST_DEVELOPED, nullptr, "70 is not above 70"},
        {US_COUNTRY, 9, 'A', 0.2, {71}, 0.2, -1, "presidency: removed from office", "stage 9 of the U.S."},
        {US_COUNTRY, 10, 'A', 0.2, {71}, 0.2, -1, "presidency: assassinated", "stage 10 of the U.S."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.why);
        Set(c.country, c.ideology, c.ler, c.ethic, 2);
        SetBudget(c.country, 1e6);
        SIM_Transcript.clear();
        GAME_EndReason = 0;
        const int32_t records = HistoryRecordCount();
        const bool tenths = c.stage == 6 && c.country != US_COUNTRY && std::string("ACEG").find(c.ideology) != std::string::npos;
        Crt_Srand(SeedWhere([&] {
            RandomRange(1, 100);
            for (int16_t d : c.draws)
                if (RandomRange(1, tenths ? 10 : 100) != d) return false;
            return true;
        }));
        ExecuteUnrestEvent(GAME_EPOCH, -1, 1.0, -1, c.country, c.stage);
        EXPECT_NEAR(Country(c.country).LER, c.lerAfter, 1e-9);
        if (c.result < 0) {
            EXPECT_NE(SIM_Transcript.find(c.outcome), std::string::npos);
            EXPECT_EQ(HistoryRecordCount(), records) << "no record when the presidency ends";
            EXPECT_EQ(GAME_EndReason, std::string(c.outcome) == "presidency: assassinated" ? 162 : 0);
        } else {
            EXPECT_EQ(SIM_Transcript.find("presidency:"), std::string::npos);
            EXPECT_EQ(Last().ResultCode, c.result);
        }
    }
}

TEST_F(Unrest, AFallenGovernmentLeavesItsTeamUnlessItsNewLetterIsFriendly)
{
    // Stage 9 at LER 0 falls on a draw above 50; the new letter is drawn.
    // Same letter or a friendly one (A befriends J) keeps team 3; any other
    // leaves it. A B befriends nothing, not even B.
    int kept = 0, left = 0, same = 0;
    for (char old : {'A', 'B'})
        for (uint32_t seed = 1; seed <= 60; ++seed) {
            Set(20, old, 0.0, 3, 2, 3);
            SetBudget(20, 1e6);
            Crt_Srand(seed);
            ExecuteUnrestEvent(GAME_EPOCH, -1, 1.0, -1, 20, 9);
            if (Last().ResultCode != UNREST_GOVERNMENT_FELL) continue;
            const char now = Numbers(20).Ideology;
            const bool keeps = now == old || IdeologyAffinity(now, old) == AFF_FRIENDLY;
            EXPECT_EQ(Country(20).Bloc, keeps ? 3 : 0) << old << " to " << now;
            (keeps ? kept : left)++;
            same += now == old;
        }
    EXPECT_GT(kept, 0);
    EXPECT_GT(left, 0);
    EXPECT_GT(same, 0);
    // A new government of stage 6 (mode 1) never leaves the team.
    for (uint32_t seed = 1; seed <= 30; ++seed) {
        Set(20, 'A', 0.5, 3, 2, 3);
        SetBudget(20, 1e6);
        Crt_Srand(seed);
        ExecuteUnrestEvent(GAME_EPOCH, -1, 1.0, -1, 20, 6);
        EXPECT_EQ(Country(20).Bloc, 3) << "now " << Numbers(20).Ideology;
    }
}

TEST_F(Unrest, TheRecordOfAnUnrestEvent)
{
    // Stage 1 of weak forces (L = 1): suppressed; then the two text indices
    // are drawn, 0..9 and 0..8.
    Set(20, 'B', 0.0, 1, 1);
    SetBudget(20, 0);
    GameState.NextEventId = 41;
    Crt_Srand(SeedWhere([] { RandomRange(1, 100); return RandomRange(0, 9) == 9 && RandomRange(0, 8) == 8; }));
    ExecuteUnrestEvent(GAME_EPOCH + 7200, 99, 0.25, 6, 20, 1);
    THistoryRec h = Last();
    EXPECT_EQ(h.Time, 7200u);
    EXPECT_EQ(h.EventCode, 1);
    EXPECT_EQ(h.CausedBy, 20);
    EXPECT_EQ(h.HappenedTo, 20);
    EXPECT_EQ(h.EventType, ET_SOCIAL_ACTION);
    EXPECT_EQ(h.TextIndices[0], 9);
    EXPECT_EQ(h.TextIndices[1], 8);
    EXPECT_EQ(h.EventId, 41);
    EXPECT_EQ(GameState.NextEventId, 42);
    EXPECT_EQ(h.Parent, -1);
    EXPECT_EQ(h.Probability, 0.25);
    EXPECT_EQ(h.VVCaseId, 6);
}

TEST_F(Unrest, TheFiguresAreKeptInRangeAndTheCurrentCountryReloaded)
{
    TCountryNumbers n = Numbers(20);
    n.Ambition = 0.5f;
    n.PoliceLevel = 5;
    SetNumbers(20, n);
    SetBudget(20, 1e6);
    GameState.CurrentCountry = 20;
    LoadCurrentCountry(20);
    ExecuteUnrestEvent(GAME_EPOCH, -1, 1.0, -1, 20, 2);
    EXPECT_EQ(Numbers(20).Ambition, 1.0f);
    EXPECT_EQ(Numbers(20).PoliceLevel, 4.0);
    TCountryRecord shown;
    DecodeCountryRecord(CUR_CountryRec, &shown);
    EXPECT_NEAR(shown.LER, 0.5 * 0.99, 1e-9) << "the selected country shows the new LER";
}

TEST_F(Unrest, TwoCountriesFlashedOnTheMap)
{
    // The first in 50, 0, 50, the second in 2, 0, 2, a tenth of a second
    // each and a second after the last; then the current country in the
    // select colour, the one under the pointer in the hover colour, any other
    // from its saved area (or its filter colour when the filter is shown).
    static std::vector<std::string> calls;
    const TSimPort kept = SIM_Port;
    SIM_Port.IsMapScreen = [] { return (int16_t)1; };
    SIM_Port.PaintCountry = [](int16_t c, int16_t colour) {
        calls.push_back("paint " + std::to_string(c) + " " + std::to_string(colour));
        return (int16_t)0;
    };
    SIM_Port.SaveCountryArea = [](int16_t c) -> void* {
        calls.push_back("save " + std::to_string(c));
        return nullptr;
    };
    SIM_Port.RestoreCountryArea = [](int16_t c, void*) {
        calls.push_back("restore " + std::to_string(c));
        return (int16_t)0;
    };
    GameState.SelectColour = 254;
    GameState.HoverColour = 253;
    const struct {
        int16_t first, second, current, pointer;
        uint8_t filter;
        std::vector<std::string> calls;
    } cases[] = {
        {5, 6, 5, 6, 0,
         {"save 5", "save 6", "paint 5 50", "paint 5 0", "paint 5 50", "paint 6 2", "paint 6 0", "paint 6 2",
          "paint 5 254", "paint 6 253"}},
        {5, 6, -1, -1, 1,
         {"paint 5 50", "paint 5 0", "paint 5 50", "paint 6 2", "paint 6 0", "paint 6 2", "paint 5 31", "paint 6 32"}},
        {7, 7, -1, -1, 0,
         {"save 7", "save 7", "paint 7 50", "paint 7 0", "paint 7 50", "paint 7 2", "paint 7 0", "paint 7 2"}},
    };
    MAP_CountryColour[5] = 31;
    MAP_CountryColour[6] = 32;
    for (const auto& c : cases) {
        calls.clear();
        GameState.CurrentCountry = c.current;
        GameState.PointerCountry = c.pointer;
        MAP_FilterShown = c.filter;
        const uint32_t before = SOSClock;
        FlashTwoCountries(c.first, c.second, -1);
        EXPECT_EQ(calls, c.calls);
        EXPECT_NEAR((double)(SOSClock - before), 1500.0, 50.0) << "five tenths and a second";
    }
    MAP_FilterShown = 0;
    GameState.PointerCountry = -1;
    SIM_Port = kept;
}
