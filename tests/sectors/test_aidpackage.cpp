// The foreign aid package kind by kind, the reaction cases, and the aid
// editing routines (the sorted list stored back, Undo).
#include <vector>

#include "sectors/AIDBOX.h"
#include "sectors/AIDPKG.h"
#include "sectors/AIDWIN.h"
#include "sim/RELATION.h"
#include "sim/simport.h"
#include "sector_world.h"

namespace {
constexpr int16_t TARGET = 5;
constexpr double M = 1000000.0;

class AidPackage : public SectorWorld {
protected:
    void SetUp() override
    {
        SectorWorld::SetUp();
        GameState.MessageSeconds = 5;
        QualityOfLifeScale = 23134.4;
        TCountryStrategy s = Strategy(US_COUNTRY);
        s.HumanitarianAidBudget = s.EconomicAidBudget = s.IntelligenceAidBudget = 1000 * M;
        s.MilitaryAidBudget = s.NuclearAidBudget = 1000 * M;
        SetStrategy(US_COUNTRY, s);
        SetUSLER(0.3);
        outcomes.clear();
        SIM_Port.ApplyAdviceOutcome = [](int16_t outcome, int16_t country, int16_t code) {
            outcomes.push_back({outcome, country, code});
        };
        SelectCountry(US_COUNTRY);
    }
    // Leaves the target and the U.S. unselected, so that no write-back of
    // their working records covers what a test writes.
    void Park()
    {
        if (GameState.CurrentCountry != 3) SelectCountry(3);
    }
    void SetUSLER(double ler)
    {
        Park();
        TCountryRecord c = Country(US_COUNTRY);
        c.LER = ler;
        SetCountry(US_COUNTRY, c);
    }
    void SetNeed(int kind, double dollars)
    {
        Park();
        TCountryStrategy s = Strategy(TARGET);
        double* needs[] = {&s.HumanitarianAidNeed, &s.EconomicAidNeed, &s.IntelligenceAidNeed, &s.MilitaryAidNeed,
                           &s.NuclearAidNeed};
        *needs[kind] = dollars;
        SetStrategy(TARGET, s);
    }
    void SetStored(int kind, int16_t amount)
    {
        Park();
        TCountryAssets a = Assets(TARGET);
        a.Aid[kind][0] = amount;
        SetAssets(TARGET, a);
    }
    // Selects the target and asks for the amount (the working record).
    void Ask(int kind, int16_t amount)
    {
        SelectCountry(TARGET);
        TCountryAssets a;
        DecodeCountryAssets(CUR_AssetBackup, &a);
        a.Aid[kind][0] = amount;
        EncodeCountryAssets(&a, CUR_AssetBackup);
    }
    struct Outcome {
        int16_t Outcome, Country, Code;
    };
    static inline std::vector<Outcome> outcomes;
};

TEST_F(AidPackage, EachKindIsAcceptedOrRefusedByItsOwnCondition)
{
    // An ideology the U.S. letter stands against.
    char hostileLetter = 0;
    for (char l : std::string("ABCDEFGHJKLM"))
        if (IdeologyAffinity(Numbers(US_COUNTRY).Ideology, l) == AFF_HOSTILE) hostileLetter = l;
    ASSERT_NE(hostileLetter, 0);
    struct Case {
        const char* what;
        int kind;
        int16_t stored, asked;
        double need;
        bool hostile;
        float ambition;
        int16_t sent;      // the stored amount afterwards
        double needAfter;  // the target's need afterwards
    };
    const Case cases[] = {
        {"humanitarian within the need", AID_HUMANITARIAN, 0, 10, 20 * M, false, 3, 10, 10 * M},
        {"humanitarian above the need: old + need", AID_HUMANITARIAN, 0, 30, 20 * M, false, 3, 20, 0},
        {"humanitarian without need", AID_HUMANITARIAN, 0, 10, 0, false, 3, 0, 0},
        {"economic within the need", AID_ECONOMIC, 5, 15, 50 * M, false, 3, 15, 40 * M},
        {"intelligence to a hostile ideology", AID_INTELLIGENCE, 0, 10, 50 * M, true, 3, 0, 50 * M},
        {"intelligence to a neutral one", AID_INTELLIGENCE, 0, 10, 50 * M, false, 3, 10, 40 * M},
        {"military to a hostile ideology", AID_MILITARY, 0, 10, 50 * M, true, 3, 0, 50 * M},
        {"nuclear to an unambitious country", AID_NUCLEAR, 0, 10, 50 * M, false, 1, 0, 50 * M},
        {"nuclear to an ambitious one", AID_NUCLEAR, 0, 10, 50 * M, false, 2, 10, 40 * M},
        {"lowering is always done", AID_MILITARY, 50, 20, 0, true, 3, 20, 30 * M},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Park();
        TCountryNumbers n = Numbers(TARGET);
        n.Ideology = c.hostile ? hostileLetter : Numbers(US_COUNTRY).Ideology;
        n.Ambition = c.ambition;
        SetNumbers(TARGET, n);
        SetNeed(c.kind, c.need);
        SetStored(c.kind, c.stored);
        outcomes.clear();
        const double line = CUR_USBudget[AID_BUDGET_LINE[c.kind]];
        Ask(c.kind, c.asked);
        EvaluateAidPackage();
        EXPECT_EQ(Assets(TARGET).Aid[c.kind][0], c.sent);
        const TCountryStrategy s = Strategy(TARGET);
        const double needs[] = {s.HumanitarianAidNeed, s.EconomicAidNeed, s.IntelligenceAidNeed, s.MilitaryAidNeed,
                                s.NuclearAidNeed};
        EXPECT_NEAR(needs[c.kind], c.needAfter, 1.0);
        // The money moved out of (or back into) the U.S. line is what the need lost.
        EXPECT_NEAR(CUR_USBudget[AID_BUDGET_LINE[c.kind]], line - (c.need - c.needAfter), 1.0);
        // The working record equals the stored one again.
        TCountryAssets work;
        DecodeCountryAssets(CUR_AssetBackup, &work);
        EXPECT_EQ(work.Aid[c.kind][0], c.sent);
        const bool refused = c.sent == c.stored && c.asked != c.stored;
        ASSERT_EQ(outcomes.size(), refused ? 1u : 0u);
        if (refused) {
            EXPECT_EQ(outcomes[0].Outcome, 3);
            EXPECT_EQ(outcomes[0].Code, 26 + c.kind);
        }
        SetStored(c.kind, 0);
        SelectCountry(US_COUNTRY);
    }
}

TEST_F(AidPackage, ConsequencesForTheTargetsRecords)
{
    SetNeed(AID_HUMANITARIAN, 100 * M);
    SetNeed(AID_ECONOMIC, 100 * M);
    const double received = More(TARGET).HumanitarianAidReceived;
    // GNP 1000 (hundred-thousands of dollars): 10 million more is 100 more,
    // and the growth rate gains the tenth that is.
    const float growth = Numbers(TARGET).GNPGrowth;
    SelectCountry(TARGET);
    TCountryAssets a;
    DecodeCountryAssets(CUR_AssetBackup, &a);
    a.Aid[AID_HUMANITARIAN][0] = 7;
    a.Aid[AID_ECONOMIC][0] = 10;
    EncodeCountryAssets(&a, CUR_AssetBackup);
    EvaluateAidPackage();
    EXPECT_NEAR(More(TARGET).HumanitarianAidReceived, received + 7 * M, 1.0);
    EXPECT_NEAR(Country(TARGET).GNP, 1100.0, 1e-9);
    EXPECT_NEAR(Numbers(TARGET).GNPGrowth, growth + 0.1f, 1e-6);
    // Per capita income from the new GNP: 1100 x 100000 / 10 million.
    EXPECT_NEAR(Country(TARGET).PerCapitaIncome, 11.0, 1e-9);
}

TEST_F(AidPackage, TheUSLERMovesOnlyOutsideItsMiddleBand)
{
    struct Case {
        double ler;
        double need; // 0: the raise is refused
        double after;
    };
    // Below 0.25 a done humanitarian row multiplies it by 1.01; above 0.4 a
    // refused one by 0.99; in between nothing.
    for (Case c : {Case{0.2, 50 * M, 0.2 * 1.01}, Case{0.3, 50 * M, 0.3}, Case{0.3, 0, 0.3}, Case{0.5, 0, 0.5 * 0.99},
                   Case{0.5, 50 * M, 0.5}}) {
        SCOPED_TRACE(testing::Message() << c.ler << " " << c.need);
        SetUSLER(c.ler);
        SetNeed(AID_HUMANITARIAN, c.need);
        SetStored(AID_HUMANITARIAN, 0);
        Ask(AID_HUMANITARIAN, 10);
        EvaluateAidPackage();
        EXPECT_NEAR(Country(US_COUNTRY).LER, c.after, 1e-12);
        EXPECT_NEAR(CUR_USSummary->LER, c.after, 1e-12);
    }
}

// The U.S. ethic moves with each changed row before its answer, by the kind,
// the direction and the ethic itself; then it is written with the records.
TEST_F(AidPackage, TheUSEthicMovesByKindAndDirection)
{
    struct Case {
        int kind;
        int16_t stored, asked;
        float ethic, after;
    };
    const Case cases[] = {
        {AID_HUMANITARIAN, 0, 10, 3.0f, 3.03f},  {AID_HUMANITARIAN, 10, 5, 3.0f, 2.97f},
        {AID_ECONOMIC, 0, 10, 3.0f, 3.015f},     {AID_ECONOMIC, 10, 5, 3.0f, 2.985f},
        {AID_INTELLIGENCE, 0, 10, 5.5f, 5.445f}, {AID_INTELLIGENCE, 0, 10, 5.0f, 5.0f},
        {AID_INTELLIGENCE, 10, 5, 5.5f, 5.5f},   {AID_MILITARY, 0, 10, 4.5f, 4.4775f},
        {AID_MILITARY, 0, 10, 4.0f, 4.0f},       {AID_MILITARY, 10, 5, 2.5f, 2.5125f},
        {AID_MILITARY, 10, 5, 3.0f, 3.0f},       {AID_NUCLEAR, 0, 10, 3.0f, 2.94f},
        {AID_NUCLEAR, 0, 10, 2.0f, 2.0f},        {AID_NUCLEAR, 10, 5, 1.5f, 1.515f},
        {AID_NUCLEAR, 10, 5, 2.0f, 2.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "kind " << c.kind << " " << c.stored << " -> " << c.asked << " ethic "
                                        << c.ethic);
        Park();
        TCountryNumbers us = Numbers(US_COUNTRY);
        us.Ethic = c.ethic;
        SetNumbers(US_COUNTRY, us);
        SetNeed(c.kind, 50 * M);
        SetStored(c.kind, c.stored);
        Ask(c.kind, c.asked);
        EvaluateAidPackage();
        EXPECT_NEAR(Numbers(US_COUNTRY).Ethic, c.after, 1e-5);
        SetStored(c.kind, 0);
    }
}

// Outside humanitarian aid a done row raises a low U.S. LER by half a
// percent and a refused one lowers a high LER by half a percent.
TEST_F(AidPackage, OtherKindsMoveTheLERByHalfAPercent)
{
    struct Case {
        double ler, need, after;
    };
    for (Case c : {Case{0.2, 50 * M, 0.2 * 1.005}, Case{0.5, 0, 0.5 * 0.995}}) {
        SCOPED_TRACE(c.ler);
        SetUSLER(c.ler);
        SetNeed(AID_ECONOMIC, c.need);
        SetStored(AID_ECONOMIC, 0);
        Ask(AID_ECONOMIC, 10);
        EvaluateAidPackage();
        EXPECT_NEAR(Country(US_COUNTRY).LER, c.after, 1e-12);
    }
}

// Quality of life = ((3737 / (7 - ethic) + 3737 / ambition + 3737 / police)
// / 3 + per capita income) / the scale, at most 1; a police level of 0 drops
// its term. The target's per capita income is first taken anew from its GNP.
TEST_F(AidPackage, QualityOfLifeIsTakenAnewForBothCountries)
{
    auto set = [&](int16_t country, float ethic, float ambition, double police, double perCapita) {
        Park();
        TCountryNumbers n = Numbers(country);
        n.Ethic = ethic;
        n.Ambition = ambition;
        n.PoliceLevel = police;
        SetNumbers(country, n);
        TCountryRecord r = Country(country);
        r.PerCapitaIncome = perCapita;
        SetCountry(country, r);
    };
    // U.S.: 3737/4 + 3737/2 + 3737/4 = 3737, a third of it plus 1000.
    set(US_COUNTRY, 3, 2, 4, 1000);
    // Target: no police term; 3737/2 + 3737/4 = 2802.75, a third plus the
    // per capita income of GNP 1000 x 100000 over 10 million people, 10.
    set(TARGET, 5, 4, 0, 777);
    SelectCountry(TARGET);
    EvaluateAidPackage();
    EXPECT_NEAR(Country(US_COUNTRY).QualityOfLife, (3737.0 / 3 + 1000) / 23134.4, 1e-12);
    EXPECT_NEAR(Country(TARGET).PerCapitaIncome, 10.0, 1e-12);
    EXPECT_NEAR(Country(TARGET).QualityOfLife, (2802.75 / 3 + 10) / 23134.4, 1e-12);
    EXPECT_NEAR(CUR_USSummary->QualityOfLife, (3737.0 / 3 + 1000) / 23134.4, 1e-12);
    // A small scale: at most 1.
    QualityOfLifeScale = 100;
    SelectCountry(TARGET);
    EvaluateAidPackage();
    EXPECT_EQ(Country(US_COUNTRY).QualityOfLife, 1.0);
}

TEST(AidReaction, CasesByBeforeRequestedAfterAndNeeds)
{
    struct Case {
        int32_t B, R, A;
        double needs, basic;
        bool hostile;
        int16_t reaction;
    };
    const Case cases[] = {
        {0, 10, 10, 0, 0, false, 0},   // more aid, no need left
        {0, 10, 10, 30, 0, true, 0},   // hostile, all sent, no basic needs
        {10, 20, 10, 30, 0, false, 1}, // every change refused
        {10, 5, 10, 30, 0, false, 1},
        {0, 10, 0, 30, 0, false, 1},   // the first offer refused
        {0, 0, 0, 30, 0, false, 2},    // no aid at all
        {0, 10, 10, 30, 0, false, 3},  // more aid, needs left
        {0, 10, 10, 30, 5, true, 3},
        {10, 10, 10, 30, 0, false, 4}, // nothing changed
        {0, 20, 10, 30, 0, true, 5},   // part refused
        {20, 10, 10, 30, 0, false, 6}, // aid cut
        {20, 0, 0, 30, 0, false, 2},   // cut to nothing
    };
    for (const Case& c : cases)
        EXPECT_EQ(AidReactionCase(c.B, c.R, c.A, c.needs, c.basic, c.hostile), c.reaction)
            << c.B << " " << c.R << " " << c.A;
    // Each case's lines lie inside the twenty reactions, in case order.
    for (int k = 0; k < 7; ++k) {
        EXPECT_LE(AID_ReactionLines[k][0], AID_ReactionLines[k][1]);
        if (k) {
            EXPECT_EQ(AID_ReactionLines[k][0], AID_ReactionLines[k - 1][1] + 1);
        }
    }
    EXPECT_EQ(AID_ReactionLines[6][1], 19);
}

TEST_F(AidPackage, TheSortedListGoesBackToEachPowersSlotAndUndoRestoresAll)
{
    // The world's major powers: slot 0 the U.S., slot i country 100 + i.
    int16_t amounts[15], countries[15];
    for (int i = 0; i < 15; ++i) {
        amounts[i] = int16_t(i == 3 ? 40 : i == 7 ? 40 : i);
        countries[i] = int16_t(i == 0 ? US_COUNTRY : 100 + i);
    }
    SortAidList(amounts, countries);
    EXPECT_EQ(countries[0], 103) << "equal amounts keep their order";
    EXPECT_EQ(countries[1], 107);
    EXPECT_EQ(countries[14], US_COUNTRY);
    int16_t block[15] = {};
    countries[5] = 3; // not a major power: changes nothing
    StoreAidList(block, countries, amounts);
    EXPECT_EQ(block[3], 40);
    EXPECT_EQ(block[7], 40);
    EXPECT_EQ(block[0], 0);

    SelectCountry(TARGET);
    TCountryAssets a;
    DecodeCountryAssets(CUR_AssetBackup, &a);
    a.Aid[AID_MILITARY][0] = 99;
    EncodeCountryAssets(&a, CUR_AssetBackup);
    CUR_USBudget[0] = 1.0;
    UndoAidChanges();
    DecodeCountryAssets(CUR_AssetBackup, &a);
    EXPECT_EQ(a.Aid[AID_MILITARY][0], 0);
    EXPECT_EQ(CUR_USBudget[0], 1000 * M);
    EXPECT_EQ(CUR_USSummary->MilitaryAidBudget, 1000 * M);
}

// Undo gives each kind its own budget line back, as the U.S. strategy record
// holds them (humanitarian at +104, economic +96, intelligence +56,
// military +88, nuclear +112): lines 2, 1, 4, 0 and 3 of the working budget,
// and the summary's figures of the same names.
TEST_F(AidPackage, UndoGivesEachKindItsOwnBudgetLineBack)
{
    TCountryStrategy s = Strategy(US_COUNTRY);
    s.HumanitarianAidBudget = 1 * M;
    s.EconomicAidBudget = 2 * M;
    s.IntelligenceAidBudget = 3 * M;
    s.MilitaryAidBudget = 4 * M;
    s.NuclearAidBudget = 5 * M;
    Park();
    SetStrategy(US_COUNTRY, s);
    SelectCountry(TARGET);
    std::fill(CUR_USBudget, CUR_USBudget + 5, 0.0);
    UndoAidChanges();
    const double lines[5] = {4 * M, 2 * M, 1 * M, 5 * M, 3 * M};
    for (int i = 0; i < 5; ++i) EXPECT_EQ(CUR_USBudget[i], lines[i]) << i;
    EXPECT_EQ(CUR_USSummary->HumanitarianAidBudget, 1 * M);
    EXPECT_EQ(CUR_USSummary->EconomicAidBudget, 2 * M);
    EXPECT_EQ(CUR_USSummary->IntelligenceAidBudget, 3 * M);
    EXPECT_EQ(CUR_USSummary->MilitaryAidBudget, 4 * M);
    EXPECT_EQ(CUR_USSummary->NuclearAidBudget, 5 * M);
}
} // namespace
