// Saved worlds: a save and a load give back every file byte for byte, a
// failed save keeps the previous one, a broken slot is refused untouched.
#include "sim/sim_world_fixture.h"
#include "shell/budget.h"

#include "sim/savedworld.h"

namespace {
const char* const WORKING[] = {"country.run", "numbers.fil", "morenums.fil", "strategy.run",
                               "asset.run",   "region.run",  "world.run",    "event.run"};

class SavedWorld : public SimShellTest {
protected:
    void SetUp() override
    {
        SimShellTest::SetUp();
        MakeResident();
        SelectCountry(US_COUNTRY);
    }
    std::vector<std::string> SlotFiles(const char* ext)
    {
        std::vector<std::string> v;
        for (const char* w : WORKING) v.push_back(std::string(w).substr(0, std::string(w).find('.') + 1) + ext);
        for (const char* s : {"misc.", "misc2.", "fallflag.", "advisors.", "vrell.", "queue."}) v.push_back(s + std::string(ext));
        return v;
    }
    void ChangeWorld(double gnp)
    {
        TCountryRecord c;
        DecodeCountryRecord(DATA_Buffers[COUNTRY_FILE] + 5 * COUNTRY_REC_BYTES, &c);
        c.GNP = gnp;
        EncodeCountryRecord(&c, DATA_Buffers[COUNTRY_FILE] + 5 * COUNTRY_REC_BYTES);
        GameState.GameSeconds += 86400;
        GameState.Popularity = (float)(gnp / 100);
        WORLD_Fallout[7] = (int16_t)gnp;
        BudgetLevers[LEVER_TARIFF] = gnp;
        EnactedBudget[ENACTED_DEBT] = -gnp;
        BudgetReference[LEVER_FOREIGN] = gnp / 3;
    }
};
} // namespace

TEST_F(SavedWorld, SlotNamesAndBadSlots)
{
    EXPECT_EQ(SaveAGame(10), -1);
    EXPECT_EQ(SaveAGame(-1), -1);
    EXPECT_EQ(LoadAGame(42), -1);
    EXPECT_EQ(SaveAGame(3), 0);
    for (const std::string& f : SlotFiles("3")) EXPECT_TRUE(Exists(f)) << f;
    EXPECT_EQ(SaveAGame(AUTOSAVE_SLOT), 0);
    for (const char* f : {"misc.sav", "queue.sav", "country.sav"}) EXPECT_TRUE(Exists(f)) << f;
    EXPECT_EQ(ReadBytes("misc.3").size(), (size_t)MISC_FILE_BYTES);
    EXPECT_EQ(ReadBytes("fallflag.3").size(), (size_t)FALLFLAG_FILE_BYTES);
    // No temporary file is left behind.
    for (auto& e : std::filesystem::directory_iterator(dir_))
        EXPECT_EQ(e.path().filename().string().find('~'), std::string::npos) << e.path();
}

TEST_F(SavedWorld, SaveThenLoadGivesBackEveryFile)
{
    ChangeWorld(4242);
    std::snprintf(GameState.WeekdayText, 4, "Tue");
    std::snprintf(GameState.MonthText, 4, "Mar");
    GameState.NextEventId = 77;
    PresidencyStart.LER = 0.25f;
    ASSERT_EQ(SaveAGame(3), 0);
    // The world moves on; the resident copies change.
    ChangeWorld(9999);
    GameState.NextEventId = 5;
    std::snprintf(GameState.MonthText, 4, "Apr");
    ASSERT_EQ(LoadAGame(3), 0);
    EXPECT_STREQ(GameState.MonthText, "Mar");
    EXPECT_EQ(GameState.NextEventId, 77);
    EXPECT_EQ(WORLD_Fallout[7], 4242);
    EXPECT_EQ(BudgetLevers[LEVER_TARIFF], 4242);
    EXPECT_EQ(GameState.CurrentCountry, US_COUNTRY);
    TCountryRecord c;
    DecodeCountryRecord(DATA_Buffers[COUNTRY_FILE] + 5 * COUNTRY_REC_BYTES, &c);
    EXPECT_EQ(c.GNP, 4242);
    // Saving the loaded world again reproduces the slot byte for byte.
    ASSERT_EQ(SaveAGame(4), 0);
    std::vector<std::string> a = SlotFiles("3"), b = SlotFiles("4");
    for (size_t i = 0; i < a.size(); ++i) {
        SCOPED_TRACE(a[i]);
        EXPECT_EQ(ReadBytes(a[i]), ReadBytes(b[i]));
    }
}

TEST_F(SavedWorld, SaveFailingHalfWayKeepsThePreviousSave)
{
    ChangeWorld(1111);
    ASSERT_EQ(SaveAGame(2), 0);
    std::vector<std::vector<uint8_t>> before;
    for (const std::string& f : SlotFiles("2")) before.push_back(ReadBytes(f));
    // The list names a file that is gone: the copy fails after others were written.
    WriteText("filelist.xfr", "country.run\nnumbers.fil\nmorenums.fil\nmissing.fil\nasset.run\n");
    ChangeWorld(2222);
    EXPECT_EQ(SaveAGame(2), 2);
    std::vector<std::string> files = SlotFiles("2");
    for (size_t i = 0; i < files.size(); ++i) EXPECT_EQ(ReadBytes(files[i]), before[i]) << files[i];
    for (auto& e : std::filesystem::directory_iterator(dir_))
        EXPECT_EQ(e.path().filename().string().find('~'), std::string::npos) << e.path();
}

TEST_F(SavedWorld, BrokenSlotsAreRefusedAndTheWorldStays)
{
    ASSERT_EQ(SaveAGame(6), 0);
    ChangeWorld(3333);
    FlushDataFile(COUNTRY_FILE);
    const std::vector<uint8_t> working = ReadBytes("country.run");
    const int32_t seconds = GameState.GameSeconds;
    const std::vector<uint8_t> misc = ReadBytes("misc.6");

    struct Break {
        const char* what;
        void (*apply)();
    };
    const Break breaks[] = {
        {"short misc", [] { WriteBytes("misc.6", std::vector<uint8_t>(100, 0)); }},
        {"weekday without its end", [] {
             std::vector<uint8_t> m = ReadBytes("misc.6");
             std::memset(&m[18], 'A', 4);
             WriteBytes("misc.6", m);
         }},
        {"short fallflag", [] { WriteBytes("fallflag.6", std::vector<uint8_t>(10, 0)); }},
        {"short misc2", [] { WriteBytes("misc2.6", std::vector<uint8_t>(20, 0)); }},
        {"queue of a partial entry", [] { WriteBytes("queue.6", std::vector<uint8_t>(44, 0)); }},
        {"queue too long", [] { WriteBytes("queue.6", std::vector<uint8_t>(43 * 1001, 0)); }},
        {"truncated country file", [] { WriteBytes("country.6", std::vector<uint8_t>(500, 0)); }},
        {"missing file", [] { std::remove("numbers.6"); }},
    };
    for (const Break& b : breaks) {
        SCOPED_TRACE(b.what);
        ASSERT_EQ(SaveAGame(6), 0);
        WriteBytes("misc.6", misc);
        b.apply();
        EXPECT_EQ(LoadAGame(6), 4);
        EXPECT_EQ(ReadBytes("country.run"), working);
        EXPECT_EQ(GameState.GameSeconds, seconds);
        EXPECT_EQ(DATA_Resident[COUNTRY_FILE], 1);
    }
}

TEST_F(SavedWorld, MissingQueueIsFatal)
{
    ASSERT_EQ(SaveAGame(5), 0);
    std::remove("queue.5");
    EXPECT_EXIT(LoadAGame(5), ::testing::ExitedWithCode(1), "");
    EXPECT_NE(std::string((char*)ReadBytes("OOPS.txt").data(), ReadBytes("OOPS.txt").size()).find(
                  "CLOSEUP:LOADAGAME(0)"),
              std::string::npos);
}

TEST_F(SavedWorld, LoadWithoutMisc2KeepsTheCurrentValues)
{
    GameState.NextEventId = 12;
    ASSERT_EQ(SaveAGame(7), 0);
    std::remove("misc2.7");
    GameState.NextEventId = 99;
    ASSERT_EQ(LoadAGame(7), 0);
    EXPECT_EQ(GameState.NextEventId, 99);
}

TEST_F(SavedWorld, ListLinesWithoutADotArePassedOver)
{
    WriteText("filelist.xfr", "country.run\nREADME\nnumbers.fil\n");
    ASSERT_EQ(SaveAGame(8), 0);
    EXPECT_TRUE(Exists("country.8"));
    EXPECT_FALSE(Exists("README8"));
    std::remove("filelist.xfr");
    EXPECT_EQ(SaveAGame(8), 1);
    EXPECT_EQ(LoadAGame(8), 4); // SaveSlotExists needs the list
}

TEST_F(SavedWorld, ScenarioInstallsIntoSlotZero)
{
    // A scenario: every filelist file as .S1, misc and fallflag, and its queue.
    for (const char* w : WORKING) {
        std::string stem = std::string(w).substr(0, std::string(w).find('.') + 1);
        WriteBytes(stem + "S1", ReadBytes(w));
    }
    WriteBytes("misc.S1", std::vector<uint8_t>(MISC_FILE_BYTES, 0));
    WriteBytes("fallflag.S1", std::vector<uint8_t>(FALLFLAG_FILE_BYTES, 0));
    WriteBytes("queue.s1", {});
    // The last line has no line end: it is not copied.
    WriteText("scenlist.xfr", "country.run\nmisc.\nfallflag.\nnumbers.fil");
    EXPECT_EQ(LoadAScenario(10), -1);
    EXPECT_EQ(LoadAScenario(2), 4);
    ASSERT_EQ(LoadAScenario(1), 0);
    EXPECT_EQ(ReadBytes("country.0"), ReadBytes("country.S1"));
    EXPECT_TRUE(Exists("misc.0"));
    EXPECT_FALSE(Exists("numbers.0"));
}

TEST_F(SavedWorld, CopyGameFileInPieces)
{
    std::vector<uint8_t> big(65536);
    for (size_t i = 0; i < big.size(); ++i) big[i] = (uint8_t)(i * 13);
    WriteBytes("big.bin", big);
    EXPECT_EQ(CopyGameFile("big.bin", "copy.bin"), 0);
    EXPECT_EQ(ReadBytes("copy.bin"), big);
    WriteBytes("empty.bin", {});
    EXPECT_EQ(CopyGameFile("empty.bin", "copy2.bin"), 0);
    EXPECT_TRUE(Exists("copy2.bin"));
    EXPECT_TRUE(ReadBytes("copy2.bin").empty());
    EXPECT_EQ(CopyGameFile("nothere.bin", "copy3.bin"), 1);
}

TEST_F(SavedWorld, SaveGameBytesCountsTheListAndSlotZero)
{
    EXPECT_EQ(SaveGameBytes(), -1); // no misc.0 yet
    ASSERT_EQ(SaveAGame(0), 0);
    int32_t list = 35148 + 10614 + 5394 + 27840 + 31320 + 3570 + 306 + 3;
    EXPECT_EQ(SaveGameBytes(), list + MISC_FILE_BYTES + FALLFLAG_FILE_BYTES);
}
