// The end of wars by hand: surrender, the victor's garrison, the return to
// autonomy, a new government and the U.S. giving up its war.
#include "war_fixture.h"

#include <filesystem>
#include <fstream>

#include "sim/RELATION.h"

namespace {
constexpr int16_t ATT = 10, THEATRE = 11, ALLY = 12;

class WarEnd : public War {
protected:
    void SetUp() override
    {
        War::SetUp();
        SIM_TranscriptOn = 1;
    }
    // SurrenderWar on the war files and the resident tables, as the day's
    // battles call it.
    void Surrender(int16_t losingSide, int16_t theatre)
    {
        TAreaList area;
        ReadNeighbours(theatre, &area);
        std::vector<TConflictRec> c = LoadConflictFile();
        std::vector<TTroopRec> t = LoadTroopFile();
        uint8_t* countries = GetDataFile(COUNTRY_FILE);
        uint8_t* numbers = GetDataFile(NUMBERS_FILE);
        ASSERT_NE(countries, nullptr);
        ASSERT_NE(numbers, nullptr);
        SurrenderWar(losingSide, theatre, area, &c, &t, countries, numbers);
        ReleaseDataFile(COUNTRY_FILE, 1);
        ReleaseDataFile(NUMBERS_FILE, 1);
        SaveConflictFile(c);
        SaveTroopFile(t);
    }
    static TTroopRec Record(int16_t owner, int16_t location, uint32_t strength, uint32_t buildTo)
    {
        TTroopRec r = Troops(owner, location, strength);
        r.BuildTo = buildTo;
        return r;
    }
    void SetTeam(int c, uint8_t bloc)
    {
        TCountryRecord r = Country(c);
        r.Bloc = bloc;
        SetCountry(c, r);
    }
    void SetPeace(int c, double peace)
    {
        TCountryRecord r = Country(c);
        r.PeaceLevel = peace;
        SetCountry(c, r);
    }
    bool Said(const std::string& words) const { return SIM_Transcript.find(words) != std::string::npos; }
};
} // namespace

// Attackers give up in the war room: the report names both sides, the
// losers' troops surrender, a victor abroad sets its garrison, every
// participant's LER and peace level move, and home armies are cleared.
TEST_F(WarEnd, AnAttackerSurrendersInTheWarRoom)
{
    // Ally 12 (team 1) stands 30,000 strong in the theatre, level 100; 10 and
    // 11 (no team) are hostile to it: S = 500,000 + 400,000. The theatre's
    // quality 1e7 / 1e6 = 10 against the ally's 1: G = 900,000 / 3 x 10 / 100
    // = 30,000; with its level of 10,000 elsewhere the ally is over-committed
    // (40,000 > 0.3 x 100,000) and mobilises: manpower 102,000, the garrison
    // rises by at most 0.02 x 102,000 = 2,040 from 100: 2,140.
    SaveConflictFile({Conflict(THEATRE, ALLY, SIDE_DEFENDING), Conflict(THEATRE, ATT, SIDE_ATTACKING),
                      Conflict(THEATRE, THEATRE, SIDE_DEFENDING), Conflict(THEATRE, US_COUNTRY, SIDE_OBSERVING)});
    SaveTroopFile({Record(ALLY, THEATRE, 30000, 100), Record(ALLY, 40, 0, 10000), Troops(ATT, ATT, 500000),
                   Troops(THEATRE, THEATRE, 400000), Troops(US_COUNTRY, ALLY, 1000)});
    Army a;
    a.manpower = 1000000;
    a.ler = 0.5;
    SetArmy(ATT, a);
    Army t;
    t.manpower = 1000000;
    t.spending = 1.0e7;
    t.ler = 0.5;
    SetArmy(THEATRE, t);
    Army al;
    al.ler = 0.5;
    SetArmy(ALLY, al);
    SetTeam(ALLY, 1);
    SetPeace(US_COUNTRY, 5.5);
    GameState.Popularity = 50;
    GameState.InWarRoom = 1;
    WAR_ReportText = &report;
    WAR_State = 2;
    Surrender(SIDE_ATTACKING, THEATRE);

    EXPECT_EQ(report, "@mR*  --  S U R R E N D E R !  --  *\n"
                      "Country10 has surrendered!  Country11 has successfully defended itself!@mS\n"
                      "@mYCountry12 has set the size of its occupation force in Country11 at 2140 soldiers.\n"
                      "@mYCountry10 troops in Country10 have surrendered.\n");
    EXPECT_EQ(WAR_State, 0);
    for (const TConflictRec& r : LoadConflictFile()) EXPECT_EQ(r.Status, RECORD_ENDED);
    TTroopRec g = TroopsOf(ALLY, THEATRE);
    EXPECT_EQ(g.BuildTo, 2140u);
    EXPECT_EQ(g.Strength, 30000u);
    EXPECT_EQ(Numbers(ALLY).Manpower, 102000u);
    // Home armies of both sides are cleared; the observer's troops stay.
    int cleared = 0;
    for (const TTroopRec& r : LoadTroopFile()) cleared += r.Owner == -1 && r.Location == -1 && r.Strength == 0;
    EXPECT_EQ(cleared, 2);
    EXPECT_EQ(TroopsOf(US_COUNTRY, ALLY).Strength, 1000u);
    // LER: the loser - 0.1, each winner + 0.1, the observer unchanged.
    EXPECT_NEAR(Country(ATT).LER, 0.4, 1e-12);
    EXPECT_NEAR(Country(THEATRE).LER, 0.6, 1e-12);
    EXPECT_NEAR(Country(ALLY).LER, 0.6, 1e-12);
    EXPECT_NEAR(Country(US_COUNTRY).LER, 0.5, 1e-12);
    // Peace: the theatre 2.5, a home army 3.0, troops abroad x 1.2
    // (5.5 x 1.2 = 6.6 becomes 5.9); the world moves by influence 2 / 100 x
    // (new - old): 0.02 x (3.6 - 3) + 0 + 0.02 x (2.5 - 3) + 0.02 x (5.9 - 5.5) = 0.010.
    EXPECT_NEAR(Country(ALLY).PeaceLevel, 3.6, 1e-12);
    EXPECT_NEAR(Country(ATT).PeaceLevel, 3.0, 1e-12);
    EXPECT_NEAR(Country(THEATRE).PeaceLevel, 2.5, 1e-12);
    EXPECT_NEAR(Country(US_COUNTRY).PeaceLevel, 5.9, 1e-12);
    EXPECT_NEAR(GetWorld().WorldPeaceLevel, 3.010, 1e-5);
    EXPECT_EQ(GameState.Popularity, 50.0f);
}

// The world's peace level the surrender leaves below 1 is raised to 1.
TEST_F(WarEnd, ASurrenderLeavesTheWorldsPeaceAtLeastOne)
{
    SaveConflictFile({Conflict(THEATRE, ATT, SIDE_ATTACKING), Conflict(THEATRE, THEATRE, SIDE_DEFENDING)});
    SaveTroopFile({Troops(ATT, ATT, 500000), Troops(THEATRE, THEATRE, 400000)});
    TCountryRecord t = Country(THEATRE);
    t.TotalInfluence = 100;
    t.PeaceLevel = 5.0;
    SetCountry(THEATRE, t);
    SetPeace(ATT, 3.0);
    TWorldRecord w = GetWorld();
    w.WorldPeaceLevel = 1.05f;
    PutWorldRecord(&w);
    Surrender(SIDE_ATTACKING, THEATRE);
    // The theatre: 1.05 - 100 / 100 x 5 + 100 / 100 x 2.5 = -1.45; the
    // attacker's home army keeps 3.0. Raised to 1.
    EXPECT_NEAR(Country(THEATRE).PeaceLevel, 2.5, 1e-12);
    EXPECT_EQ(GetWorld().WorldPeaceLevel, 1.0f);
}

// A winning U.S. gains 10 popularity points for each of its records in the
// area (at most 100) and sets no garrison; outside the war room the
// surrender is a message.
TEST_F(WarEnd, AWinningUSGainsTenPointsARecord)
{
    for (float start : {75.0f, 95.0f}) {
        SCOPED_TRACE(start);
        SIM_Transcript.clear();
        SaveConflictFile({Conflict(THEATRE, US_COUNTRY, SIDE_ATTACKING), Conflict(THEATRE, THEATRE, SIDE_DEFENDING)});
        SaveTroopFile({Troops(US_COUNTRY, ATT, 20000), Troops(US_COUNTRY, ALLY, 10000), Troops(THEATRE, THEATRE, 5000)});
        GameState.Popularity = start;
        Surrender(SIDE_DEFENDING, THEATRE);
        EXPECT_EQ(GameState.Popularity, start == 75.0f ? 95.0f : 100.0f);
        EXPECT_TRUE(Said("message: S U R R E N D E R !   --  Country11 has lost!  Country162 has successfully "
                         "taken possession of Country11!"))
            << SIM_Transcript;
        EXPECT_EQ(TroopsOf(US_COUNTRY, ATT).BuildTo, 20000u);
        EXPECT_EQ(TroopsOf(US_COUNTRY, ATT).Location, ATT);
    }
    // Two U.S. records abroad: LER + 0.1 each, peace 3 x 1.2 x 1.2.
    EXPECT_NEAR(Country(US_COUNTRY).LER, 0.5 + 0.4, 1e-12); // two surrenders, two records each
    EXPECT_NEAR(Country(US_COUNTRY).PeaceLevel, 5.9, 1e-12); // 3 x 1.2^4 = 6.2 -> 5.9
}

// The sentence names "The invading country" for a side without a strongest
// participant, and "itself" when the theatre defended itself.
TEST_F(WarEnd, TheSurrenderSentenceNamesWhoWonAndLost)
{
    struct Case {
        const char* what;
        uint8_t losing;
        uint32_t attackers, defenders, ally;
        const char* sentence;
    };
    const Case cases[] = {
        {"attackers without troops", SIDE_ATTACKING, 0, 5000, 0,
         "The invading country has surrendered!  Country11 has successfully defended itself!"},
        {"defenders without troops", SIDE_ATTACKING, 5000, 0, 0,
         "Country10 has surrendered!  Country11 has successfully defended itself!"},
        {"an ally the strongest defender", SIDE_ATTACKING, 5000, 1000, 3000,
         "Country10 has surrendered!  Country12 has successfully defended Country11!"},
        {"the defenders lost without troops", SIDE_DEFENDING, 5000, 0, 0,
         "Country11 has lost!  Country10 has successfully taken possession of Country11!"},
        {"the ally the strongest loser", SIDE_DEFENDING, 5000, 1000, 3000,
         "Country12 has lost!  Country10 has successfully taken possession of Country11!"},
        {"no attacking troops", SIDE_DEFENDING, 0, 5000, 0,
         "Country11 has lost!  The invading country has successfully taken possession of Country11!"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SIM_Transcript.clear();
        SaveConflictFile({Conflict(THEATRE, ATT, SIDE_ATTACKING), Conflict(THEATRE, THEATRE, SIDE_DEFENDING),
                          Conflict(THEATRE, ALLY, SIDE_DEFENDING)});
        SaveTroopFile({Troops(ATT, ATT, c.attackers), Troops(THEATRE, THEATRE, c.defenders),
                       Troops(ALLY, THEATRE, c.ally)});
        Surrender(c.losing, THEATRE);
        EXPECT_TRUE(Said(std::string("message: S U R R E N D E R !   --  ") + c.sentence)) << SIM_Transcript;
    }
}

// The victor's garrison in the theatre: hostile strength in the area over
// 3, times the theatre's quality over the victor's, over 100; nothing when
// the victor's deployments stay within 30% of its manpower, else the
// victor mobilises 2% (at most to 30% of its population) and the garrison
// rises by at most what that brings.
TEST_F(WarEnd, TheVictorsGarrison)
{
    struct Case {
        const char* what;
        uint32_t manpower, levelBefore;
        double population;
        uint8_t attackerTeam;
        uint32_t theatreManpower;
        bool record;
        uint32_t result, levelAfter, manpowerAfter;
    };
    // Victor 12 (team 1): 100,000 men, spending 100,000, a home level of
    // 10,000; hostile: 10's 500,000 and 11's 400,000 (10's 999,999 outside the
    // area do not count); the theatre's quality 1e7 / 1e6 = 10.
    const Case cases[] = {
        // G = 900,000 / 3 x 10 / 100 = 30,000; 40,000 > 30,000: manpower 102,000;
        // 29,900 over the level exceeds 0.02 x 102,000 = 2,040: 100 + 2,040.
        {"over-committed", 100000, 100, 1.0e9, 0, 1000000, true, 2140, 2140, 102000},
        // 10 in the victor's team: G = 400,000 / 3 x 10 / 100 = 13,333; 23,333 <= 30,000.
        {"not over-committed", 100000, 100, 1.0e9, 1, 1000000, true, 0, 13333, 100000},
        // 0.3 x 335,000 = 100,500 < 102,000: manpower 100,500, the rise of 500
        // is below 29,900: 100 + 500.
        {"population bound", 100000, 100, 335000, 0, 1000000, true, 600, 600, 100500},
        // 0.3 x 350,000 = 105,000 is not below 102,000: the 2% stands, 100 + 2,040.
        {"within the population bound", 100000, 100, 350000, 0, 1000000, true, 2140, 2140, 102000},
        // 0.3 x 340,000 = 102,000 exactly: not above it, so the 2% stands too.
        {"the population bound just met", 100000, 100, 340000, 0, 1000000, true, 2140, 2140, 102000},
        // The garrison 1,000 above the level, within 2,040: G itself.
        {"a small rise", 100000, 29000, 1.0e9, 0, 1000000, true, 30000, 30000, 102000},
        {"a theatre without manpower", 100000, 100, 1.0e9, 0, 0, true, 0, 0, 100000},
        {"no record in the theatre", 100000, 100, 1.0e9, 0, 1000000, false, 0, 0, 100000},
        {"a victor without manpower", 0, 100, 1.0e9, 0, 1000000, true, 0, 100, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Army v;
        v.manpower = c.manpower;
        v.population = c.population;
        SetArmy(ALLY, v);
        SetTeam(ALLY, 1);
        SetTeam(ATT, c.attackerTeam);
        Army t;
        t.manpower = c.theatreManpower;
        t.spending = 1.0e7;
        SetArmy(THEATRE, t);
        std::vector<TTroopRec> troops = {Record(ALLY, ALLY, 10000, 10000), Troops(ATT, ATT, 500000),
                                         Troops(THEATRE, THEATRE, 400000), Troops(ATT, 40, 999999)};
        if (c.record) troops.insert(troops.begin(), Record(ALLY, THEATRE, 30000, c.levelBefore));
        TAreaList area;
        ReadNeighbours(THEATRE, &area);
        uint8_t* countries = GetDataFile(COUNTRY_FILE);
        uint8_t* numbers = GetDataFile(NUMBERS_FILE);
        EXPECT_EQ(OccupationForceSize(ALLY, THEATRE, 1, area, &troops, countries, numbers), c.result);
        ReleaseDataFile(COUNTRY_FILE, 1);
        ReleaseDataFile(NUMBERS_FILE, 1);
        if (c.record) {
            EXPECT_EQ(troops[0].BuildTo, c.levelAfter);
        }
        EXPECT_EQ(Numbers(ALLY).Manpower, c.manpowerAfter);
    }
}

// A fallen theatre frees the countries it held (their scenario records
// back) before it passes to its conqueror; a theatre held by another is
// given back its autonomy; the winner's team grows and the others shrink.
TEST_F(WarEnd, AFallenTheatrePassesToItsConquerorAfterFreeingItsHoldings)
{
    std::filesystem::copy_file("numbers.fil", "numbers.0");
    std::filesystem::copy_file("country.run", "country.0");
    // 11 holds 12 (GNP 500, spending 1,000, 5 million people).
    TCountryRecord t = Country(THEATRE), h = Country(ALLY), w = Country(ATT);
    t.GNP = 1500;
    t.MilitarySpending = 3000;
    h.GNP = 500;
    h.MilitarySpending = 1000;
    w.MilitarySpending = 5000;
    SetCountry(THEATRE, t);
    SetCountry(ALLY, h);
    SetCountry(ATT, w);
    TCountryNumbers nt = Numbers(THEATRE), nh = Numbers(ALLY), nw = Numbers(ATT);
    nt.Population = 2.0e7;
    nh.Population = 5.0e6;
    nh.Owner = THEATRE;
    nh.Ethic = 6;
    nh.Ideology = 'H';
    nw.Ambition = 5;
    nw.Ethic = 2;
    nw.Ideology = 'A';
    SetNumbers(THEATRE, nt);
    SetNumbers(ALLY, nh);
    SetNumbers(ATT, nw);
    GameState.InWarRoom = 1;
    WAR_ReportText = &report;
    uint8_t* countries = GetDataFile(COUNTRY_FILE);
    uint8_t* numbers = GetDataFile(NUMBERS_FILE);
    EXPECT_EQ(ReturnToAutonomy(THEATRE, ATT, countries, numbers), 0);
    EXPECT_EQ(ReturnToAutonomy(-1, ATT, countries, numbers), -1);
    ReleaseDataFile(COUNTRY_FILE, 1);
    ReleaseDataFile(NUMBERS_FILE, 1);

    // 12 as the scenario has it (Socialism, ethic 3), its own again.
    EXPECT_EQ(Numbers(ALLY).Owner, ALLY);
    EXPECT_EQ(Numbers(ALLY).Ideology, 'C');
    EXPECT_EQ(Country(ALLY).GNP, 1000.0);
    EXPECT_EQ(report, "@mYCountry12 has been returned to autonomy by Country11. Their new government is based on "
                      "Socialism.  This new government has been rated by our state department as a level 3 ethic.\n");
    // 11 without 12: GNP 1,000, spending 2,000, 15 million; all of it to 10.
    EXPECT_EQ(Country(ATT).GNP, 2000.0);           // 1,000 + 1,000
    EXPECT_EQ(Country(ATT).MilitarySpending, 7000.0); // 5,000 + 2,000
    EXPECT_EQ(Numbers(ATT).Population, 2.5e7);     // 1e7 + 1.5e7
    EXPECT_EQ(Numbers(THEATRE).Owner, ATT);
    EXPECT_EQ(Numbers(THEATRE).Ambition, 5.0f);
    EXPECT_EQ(Numbers(THEATRE).Ethic, 2.0f);
    EXPECT_EQ(Numbers(THEATRE).Ideology, 'A');
    EXPECT_EQ(Numbers(THEATRE).Manpower, 0u);

    // 11, now held by 10 (GNP 2,000, spending 7,000), is given back by the
    // war room's victory of 12: 10 loses 11's GNP 1,000 and spending 2,000,
    // and 11 has the scenario's records again.
    report.clear();
    countries = GetDataFile(COUNTRY_FILE);
    numbers = GetDataFile(NUMBERS_FILE);
    EXPECT_EQ(ReturnToAutonomy(THEATRE, ALLY, countries, numbers), 0);
    ReleaseDataFile(COUNTRY_FILE, 1);
    ReleaseDataFile(NUMBERS_FILE, 1);
    EXPECT_EQ(Country(ATT).GNP, 1000.0);
    EXPECT_EQ(Country(ATT).MilitarySpending, 5000.0);
    EXPECT_EQ(Numbers(THEATRE).Owner, THEATRE);
    EXPECT_EQ(Numbers(THEATRE).Ideology, 'C');
    EXPECT_TRUE(report.empty());
}

// A scenario record whose ethic is out of any range the game keeps (a
// damaged numbers.0) is reported at the nearest level of the ethic's 0..6:
// 1e30 as level 6, not a conversion out of range.
TEST_F(WarEnd, AFreedCountrysEthicIsReportedWithinItsRange)
{
    std::filesystem::copy_file("numbers.fil", "numbers.0");
    std::filesystem::copy_file("country.run", "country.0");
    {
        std::fstream f("numbers.0", std::ios::in | std::ios::out | std::ios::binary);
        uint8_t b[NUMBERS_REC_BYTES];
        f.seekg(std::streamoff(ALLY) * NUMBERS_REC_BYTES);
        f.read(reinterpret_cast<char*>(b), sizeof b);
        TCountryNumbers n;
        DecodeCountryNumbers(b, &n);
        n.Ethic = 1.0e30f;
        EncodeCountryNumbers(&n, b);
        f.seekp(std::streamoff(ALLY) * NUMBERS_REC_BYTES);
        f.write(reinterpret_cast<const char*>(b), sizeof b);
    }
    TCountryNumbers nh = Numbers(ALLY);
    nh.Owner = THEATRE;
    SetNumbers(ALLY, nh);
    GameState.InWarRoom = 1;
    WAR_ReportText = &report;
    uint8_t* countries = GetDataFile(COUNTRY_FILE);
    uint8_t* numbers = GetDataFile(NUMBERS_FILE);
    EXPECT_EQ(ReturnToAutonomy(THEATRE, ATT, countries, numbers), 0);
    ReleaseDataFile(COUNTRY_FILE, 1);
    ReleaseDataFile(NUMBERS_FILE, 1);
    EXPECT_NE(report.find("rated by our state department as a level 6 ethic."), std::string::npos) << report;
}

// A team's growth after a victory: members x (1 + a)(1 + b), other teams
// x (1 - a)(1 - b), countries without a team unchanged.
TEST_F(WarEnd, AVictoryMovesEveryTeamsGrowth)
{
    // 10 (team 2, with 20) takes 11 (strategic weight 2, base 10): a = 2 / 20
    // = 0.1, b = (10 / (2 x 2 + 1) - 1) / 100 = 0.01.
    TCountryRecord t = Country(THEATRE);
    t.StrategicWeight = 2;
    t.StrategicBase = 10;
    SetCountry(THEATRE, t);
    SetTeam(ATT, 2);
    SetTeam(20, 2);
    SetTeam(30, 3);
    uint8_t* countries = GetDataFile(COUNTRY_FILE);
    uint8_t* numbers = GetDataFile(NUMBERS_FILE);
    ReturnToAutonomy(THEATRE, ATT, countries, numbers);
    ReleaseDataFile(COUNTRY_FILE, 1);
    ReleaseDataFile(NUMBERS_FILE, 1);
    EXPECT_NEAR(Numbers(20).GNPGrowth, 0.02 * 1.1 * 1.01, 1e-8);  // 0.022220
    EXPECT_NEAR(Numbers(30).GNPGrowth, 0.02 * 0.9 * 0.99, 1e-8);  // 0.017820
    EXPECT_NEAR(Numbers(40).GNPGrowth, 0.02, 1e-8);
}

// A new government: the reference's letter G stays G; otherwise letters are
// drawn from 0..11, G refused, and E, F and M refused outside region 11; a
// friendly government draws until the letter is friendly to the
// reference's; the ethic is drawn over the letter's range until it is at
// most the world's ethic factor + 1 (3 + 1 here).
TEST_F(WarEnd, AnInstalledGovernmentIsDrawn)
{
    struct Case {
        const char* what;
        char reference;
        int16_t country, friendly;
        std::vector<TDraw> draws;
        char letter;
        float ethic;
    };
    const Case cases[] = {
        {"the reference is G", 'G', 5, 0, {{2, 4, 3}}, 'G', 3},
        // 4 is E, 6 is G: refused; 1 is B (range 1..2).
        {"region 0", 'A', 5, 0, {{0, 11, 4}, {0, 11, 6}, {0, 11, 1}, {1, 2, 2}}, 'B', 2},
        // 11 is M and 5 is F: refused; 2 is C (range 3..5).
        {"region 0 refuses M and F", 'A', 5, 0, {{0, 11, 11}, {0, 11, 5}, {0, 11, 2}, {3, 5, 3}}, 'C', 3},
        // In region 11, E stands (range 3..6): 6 and 5 are above 4.
        {"region 11", 'A', 115, 0, {{0, 11, 4}, {3, 6, 6}, {3, 6, 5}, {3, 6, 3}}, 'E', 3},
        // Friendly to A: A, G or J; B (1) is not, J (8) is (range 1..3).
        {"friendly", 'A', 5, 1, {{0, 11, 1}, {0, 11, 8}, {1, 3, 2}}, 'J', 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TCountryNumbers r = Numbers(ATT);
        r.Ideology = c.reference;
        SetNumbers(ATT, r);
        Crt_Srand(SeedFor(c.draws));
        uint8_t* numbers = GetDataFile(NUMBERS_FILE);
        DrawInstalledGovernment(c.friendly, numbers, ATT, c.country);
        ReleaseDataFile(NUMBERS_FILE, 1);
        EXPECT_EQ(Numbers(c.country).Ideology, c.letter);
        EXPECT_EQ(Numbers(c.country).Ethic, c.ethic);
    }
}

// The U.S. gives up its war in the selected theatre: when it fights there
// every active participant gains 0.1 LER and 1 ambition (1..6); the U.S.
// then loses 0.1 LER and the theatre is held by nobody.
TEST_F(WarEnd, TheUSSurrendersItsWar)
{
    struct Case {
        const char* what;
        int16_t usSide;
        double usLer;
        double usLerAfter, allyLerAfter;
        float allyAmbitionAfter;
    };
    const Case cases[] = {
        {"the U.S. attacking", SIDE_ATTACKING, 0.5, 0.5, 0.6, 6},  // 0.5 + 0.1 - 0.1; ally ambition 5 + 1
        {"the U.S. looking on", SIDE_OBSERVING, 0.5, 0.4, 0.5, 5}, // nobody else moves
        {"an LER floor", SIDE_OBSERVING, 0.05, 0.0, 0.5, 5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SaveConflictFile({Conflict(THEATRE, US_COUNTRY, (uint8_t)c.usSide), Conflict(THEATRE, ATT, SIDE_ATTACKING),
                          Conflict(THEATRE, THEATRE, SIDE_DEFENDING), Conflict(THEATRE, ALLY, SIDE_DEFENDING)});
        SaveTroopFile({Troops(US_COUNTRY, THEATRE, 9000), Troops(ATT, ATT, 5000), Troops(THEATRE, THEATRE, 8000),
                       Troops(ALLY, ALLY, 100)});
        TCountryRecord u = Country(US_COUNTRY), al = Country(ALLY);
        u.LER = c.usLer;
        al.LER = 0.5;
        SetCountry(US_COUNTRY, u);
        SetCountry(ALLY, al);
        TCountryNumbers n = Numbers(ALLY);
        n.Ambition = 5;
        SetNumbers(ALLY, n);
        GameState.CurrentCountry = THEATRE;
        SurrenderToOpponent();
        EXPECT_NEAR(Country(US_COUNTRY).LER, c.usLerAfter, 1e-12);
        EXPECT_NEAR(Country(ALLY).LER, c.allyLerAfter, 1e-12);
        EXPECT_EQ(Numbers(ALLY).Ambition, c.allyAmbitionAfter);
        EXPECT_EQ(Numbers(THEATRE).Owner, -1);
    }
}

// When the U.S. gives up a war it fights (here its 9,000 men are the
// strongest attacker), every participant of an active record, observers
// included, gains 0.1 LER (at most 1) and 1 ambition (within 1..6); a
// record already ended gains nothing. The U.S. gains with them and then
// loses its 0.1 LER again.
TEST_F(WarEnd, TheUSSurrenderRaisesEveryParticipantsAmbition)
{
    SaveConflictFile({Conflict(THEATRE, US_COUNTRY, SIDE_ATTACKING), Conflict(THEATRE, ATT, SIDE_ATTACKING),
                      Conflict(THEATRE, THEATRE, SIDE_DEFENDING), Conflict(THEATRE, ALLY, SIDE_DEFENDING),
                      Conflict(THEATRE, 20, SIDE_OBSERVING), Conflict(THEATRE, 21, SIDE_ATTACKING, RECORD_ENDED)});
    SaveTroopFile({Troops(US_COUNTRY, THEATRE, 9000), Troops(ATT, ATT, 5000), Troops(THEATRE, THEATRE, 8000),
                   Troops(ALLY, ALLY, 100)});
    const struct {
        int16_t country;
        float ambition;
        double ler;
        float ambitionAfter;
        double lerAfter;
    } cases[] = {
        {US_COUNTRY, 3, 0.5, 4, 0.5}, // 3 + 1; 0.5 + 0.1 - 0.1
        {ATT, 2, 0.95, 3, 1.0},       // 2 + 1; 1.05 held at 1
        {THEATRE, 5.5f, 0.3, 6, 0.4}, // 6.5 held at 6; 0.3 + 0.1
        {ALLY, 0, 0.5, 1, 0.6},       // 0 + 1; 0.5 + 0.1
        {20, 2, 0.4, 3, 0.5},         // an observer: 2 + 1; 0.4 + 0.1
        {21, 2, 0.5, 2, 0.5},         // ended: unchanged
    };
    for (const auto& c : cases) {
        TCountryNumbers n = Numbers(c.country);
        n.Ambition = c.ambition;
        SetNumbers(c.country, n);
        TCountryRecord r = Country(c.country);
        r.LER = c.ler;
        SetCountry(c.country, r);
    }
    GameState.CurrentCountry = THEATRE;
    SurrenderToOpponent();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.country);
        EXPECT_EQ(Numbers(c.country).Ambition, c.ambitionAfter);
        EXPECT_NEAR(Country(c.country).LER, c.lerAfter, 1e-12);
    }
}
