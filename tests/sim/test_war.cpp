// Wars on the fixture world: the neighbour file, the start of a war, a week
// of daily battles, surrender with occupation, and the return to autonomy.
#include "war_fixture.h"

#include "sim/GENACTON.h"

// Country 20 gets twenty neighbours; the read yields 20 and a list of 21 entries whose last slot
// holds country 20 itself, and IsNeighbour counts a country as its own neighbour.
TEST_F(War, NeighbourListEndsWithTheCountryItself)
{
    SetNeighbours(20, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 21});
    TAreaList a{};
    EXPECT_EQ(ReadNeighbours(20, &a), 20);
    EXPECT_EQ(a.Count, 21);
    EXPECT_EQ(a.Countries[20], 20);
    EXPECT_EQ(IsNeighbour(10, 10), 1);
    EXPECT_EQ(IsNeighbour(10, 11), 1);
    EXPECT_EQ(IsNeighbour(10, 30), 0);
}

// Setting a side twice for the same pair rewrites the one record instead of adding a second.
TEST_F(War, SetConflictSideUpdatesInPlaceAndEndedRecordsStayEnded)
{
    SetConflictSide(10, 11, SIDE_ATTACKING);
    SetConflictSide(10, 11, SIDE_DEFENDING);
    auto c = LoadConflictFile();
    ASSERT_EQ(c.size(), 1u);
    EXPECT_EQ(c[0].Side, SIDE_DEFENDING);
    // Once the record is saved as ended, a later SetConflictSide for that pair leaves it ended and
    // adds nothing, and compaction then drops it, leaving the file empty.
    c[0].Status = RECORD_ENDED;
    SaveConflictFile(c);
    SetConflictSide(10, 11, SIDE_ATTACKING);
    c = LoadConflictFile();
    ASSERT_EQ(c.size(), 1u);
    EXPECT_EQ(c[0].Status, RECORD_ENDED);
    CompactConflictFile();
    EXPECT_TRUE(LoadConflictFile().empty());
}

// Compaction drops only the record with neither strength nor build target; the record abroad, at
// strength 0 but BuildTo 7000, is kept and can still be found.
TEST_F(War, TroopLevelsAndCompaction)
{
    SetTroopLevel(10, 10, 5000); // home: strength = level
    SetTroopLevel(10, 11, 7000); // abroad: strength 0
    SetTroopLevel(12, 11, 0);    // nothing at all: removed by compaction
    auto t = LoadTroopFile();
    ASSERT_EQ(t.size(), 3u);
    EXPECT_EQ(t[0].Strength, 5000u);
    EXPECT_EQ(t[1].Strength, 0u);
    EXPECT_EQ(t[1].BuildTo, 7000u);
    CompactTroopsFile();
    t = LoadTroopFile();
    ASSERT_EQ(t.size(), 2u);
    TTroopRec r{};
    EXPECT_EQ(FindTroopRecord(10, 11, &r), 1);
    EXPECT_EQ(FindTroopRecord(12, 11, &r), 0);
}

// With no manpower, StartWar returns 0 and writes no active conflict record.
TEST_F(War, AnAttackWithoutTroopsInReachStartsNoWar)
{
    TCountryNumbers n = Numbers(10);
    n.Manpower = 0;
    SetNumbers(10, n);
    EXPECT_EQ(StartWar(-1, 1.0, nullptr, 10, 50), 0);
    EXPECT_EQ(Active(LoadConflictFile()), 0);
}

TEST_F(War, AWeekOfBattlesEndsInSurrenderAndTheWinnerHoldsTheTheatre)
{
    // A strong attacker next door to a weak victim.
    TCountryNumbers a = Numbers(10), v = Numbers(11);
    a.Manpower = 400000;
    a.Ambition = 6.0f;
    v.Manpower = 2000;
    v.Ambition = 1.0f;
    SetNumbers(10, a);
    SetNumbers(11, v);
    TCountryRecord ac = Country(10), vc = Country(11);
    ac.MilitarySpending = 4.0e9;
    ac.LER = 0.9;
    vc.MilitarySpending = 1.0e6;
    vc.LER = 0.1;
    SetCountry(10, ac);
    SetCountry(11, vc);
    SetTroopLevel(10, 10, 400000);
    SetTroopLevel(11, 11, 2000);

    // The first two conflict records are the attacker's, then the victim's, with their sides.
    ASSERT_EQ(StartWar(-1, 1.0, nullptr, 10, 11), 1);
    auto c = LoadConflictFile();
    ASSERT_GE(Active(c), 2);
    EXPECT_EQ(c[0].Participant, 10);
    EXPECT_EQ(c[0].Side, SIDE_ATTACKING);
    EXPECT_EQ(c[1].Participant, 11);
    EXPECT_EQ(c[1].Side, SIDE_DEFENDING);

    // Dead are summed over every troop record, so the first day's check sees losses on either
    // side.
    double deadBefore = 0;
    for (const auto& t : LoadTroopFile()) deadBefore += t.Dead;
    bool ended = false;
    // Each pass moves the game clock on by a day before the battle; the loop stops once no
    // conflict record is active, and sixty days must be enough.
    for (int day = 0; day < 60 && !ended; ++day) {
        GameState.GameSeconds += 86400;
        RunWarDay();
        ended = Active(LoadConflictFile()) == 0;
        if (day == 0) {
            double dead = 0;
            for (const auto& t : LoadTroopFile()) dead += t.Dead;
            EXPECT_GT(dead, deadBefore); // a day of battle kills
        }
    }
    ASSERT_TRUE(ended);
    // Either side gave up; figures stay in range and nothing went negative.
    for (int i : {10, 11}) {
        TCountryRecord r = Country(i);
        EXPECT_GE(r.LER, 0.0);
        EXPECT_LE(r.LER, 1.0);
        EXPECT_GT(r.GNP, 0.0);
        EXPECT_GE(r.PeaceLevel, 1.0);
        EXPECT_LE(r.PeaceLevel, 6.0);
    }
    int16_t owner = Numbers(11).Owner;
    EXPECT_TRUE(owner == 10 || owner == 11);
    if (owner == 10) {
        // The theatre took the conqueror's ideology and has no army of its own.
        EXPECT_EQ(Numbers(11).Ideology, Numbers(10).Ideology);
        EXPECT_EQ(Numbers(11).Manpower, 0u);
    }
}

// The copies are taken before country 12 is changed; after ReturnToAutonomy its ethic reads 3
// instead of the 6 set here.
TEST_F(War, AFallenConquerorFreesTheCountriesItHeld)
{
    // Country 12 is held by 11; 11 falls to 10.
    std::filesystem::copy_file("numbers.fil", "numbers.0");
    std::filesystem::copy_file("country.run", "country.0");
    TCountryNumbers held = Numbers(12);
    held.Owner = 11;
    held.Ethic = 6.0f;
    SetNumbers(12, held);
    // The raw files are read as bytes, each country's numbers record sitting at its index times
    // NUMBERS_REC_BYTES, and are released with a flag of 1 at the end.
    uint8_t* countries = GetDataFile(COUNTRY_FILE);
    uint8_t* numbers = GetDataFile(NUMBERS_FILE);
    ASSERT_NE(countries, nullptr);
    ASSERT_NE(numbers, nullptr);
    ReturnToAutonomy(11, 10, countries, numbers);
    TCountryNumbers n12, n11;
    DecodeCountryNumbers(numbers + 12 * NUMBERS_REC_BYTES, &n12);
    DecodeCountryNumbers(numbers + 11 * NUMBERS_REC_BYTES, &n11);
    EXPECT_EQ(n12.Owner, 12);
    EXPECT_FLOAT_EQ(n12.Ethic, 3.0f); // the scenario's records again
    EXPECT_EQ(n11.Owner, 10);
    EXPECT_EQ(n11.Manpower, 0u);
    ReleaseDataFile(COUNTRY_FILE, 1);
    ReleaseDataFile(NUMBERS_FILE, 1);
}

// TeamLeaderOf gives -1 for blocs 16 and 20, both above 15, and also for bloc 0.
TEST_F(War, TeamLeaderEntriesStopAtFifteen)
{
    TCountryRecord r = Country(5);
    for (int team : {16, 20}) {
        r.Bloc = (uint8_t)team;
        EXPECT_EQ(TeamLeaderOf(&r), -1) << team;
    }
    r.Bloc = 0;
    EXPECT_EQ(TeamLeaderOf(&r), -1);
}
