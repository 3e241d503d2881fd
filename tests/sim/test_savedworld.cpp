// Saved worlds: a save and a load give back every file byte for byte, a
// failed save keeps the previous one, a broken slot is refused untouched.
#include "sim/sim_world_fixture.h"
#include "shell/budget.h"

#include "sim/savedworld.h"
#include "sim/simservices.h"
#include "sim/simwork.h"
#include "sim/calendar.h"
#include "engine/timers.h"
#include "tests/loadable_figures.h"
#include "tests/scoped_zone.h"

#include <cstring>
#include <limits>
#include <string>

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
        SetLoadableFigures();
        GameState.NextEventId = 0;
    }
    std::vector<std::string> SlotFiles(const char* ext)
    {
        std::vector<std::string> v;
        for (const char* w : WORKING) v.push_back(std::string(w).substr(0, std::string(w).find('.') + 1) + ext);
        for (const char* s : {"misc.", "misc2.", "fallflag.", "advisors.", "vrell.", "queue."}) v.push_back(s + std::string(ext));
        return v;
    }
    static std::string ReadText(const std::string& name)
    {
        std::vector<uint8_t> b = ReadBytes(name);
        return std::string(b.begin(), b.end());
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
        BudgetLevers[LEVER_DEFENSE] = gnp;
        EnactedBudget[ENACTED_DEBT] = -gnp;
        BUDGET_OpeningCopy[LEVER_FOREIGN] = gnp / 3;
    }
};
// CRC-32 (the polynomial of zip and PNG) worked out a bit at a time.
uint32_t BitwiseCrc32(const std::vector<uint8_t>& bytes)
{
    uint32_t crc = 0xFFFFFFFFu;
    for (uint8_t b : bytes) {
        crc ^= b;
        for (int k = 0; k < 8; ++k) crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1)));
    }
    return ~crc;
}

} // namespace

// misc.x field by field: each figure set to its own value (each within its
// range, so that the save writes it), the saved bytes read at the offsets
// its layout gives.
TEST_F(SavedWorld, MiscFileHoldsEachFieldAtItsOffset)
{
    GameState.GameSeconds = 0x01020304;
    GameState.Popularity = 61.5f;
    QualityOfLifeScale = 23134.4;
    GameState.USGoodwill = 12;
    std::strcpy(GameState.WeekdayText, "Tue");
    std::strcpy(GameState.MonthText, "Mar");
    std::strcpy(GameState.YearText, "1998");
    std::strcpy(GameState.DisasterDayText, "07");
    // A tax lever k of a group g reads 0.g0 + k/100, a spending lever k
    // g00 + k billion.
    auto lever = [](int group, int k) { return k <= LEVER_TARIFF ? group / 10.0 + k / 100.0 : (group * 100 + k) * 1e9; };
    BUDGET_Inputs[0] = 100e9;
    BUDGET_Inputs[1] = 0.101;
    BUDGET_Inputs[2] = 0.102;
    for (int i = 0; i < LEVER_COUNT; ++i) {
        BudgetLevers[i] = lever(2, i);
        EnactedBudget[i] = lever(3, i);
        BUDGET_OpeningCopy[i] = lever(4, i);
    }
    EnactedBudget[ENACTED_DEBT] = -399e9;
    BUDGET_Income.Deficit = 501e9; // figure 23, the third of three projection figures
    BUDGET_Income.Total = 502e9;   // figure 25, the projected total income
    BUDGET_ProjGrowth = 0.503;     // figure 42, the projected GNP growth
    ASSERT_EQ(SaveAGame(4), 0);
    const std::vector<uint8_t> m = ReadBytes("misc.4");
    ASSERT_EQ(m.size(), 409u);
    auto i32 = [&](size_t at) { int32_t v; std::memcpy(&v, &m[at], 4); return v; };
    auto i16 = [&](size_t at) { int16_t v; std::memcpy(&v, &m[at], 2); return v; };
    auto f32 = [&](size_t at) { float v; std::memcpy(&v, &m[at], 4); return v; };
    auto f64 = [&](size_t at) { double v; std::memcpy(&v, &m[at], 8); return v; };
    auto text = [&](size_t at) { return std::string(reinterpret_cast<const char*>(&m[at])); };
    EXPECT_EQ(i32(0), 0x01020304);
    EXPECT_EQ(f32(4), 61.5f);
    EXPECT_EQ(f64(8), 23134.4);
    EXPECT_EQ(i16(16), 12);
    EXPECT_EQ(text(18), "Tue");
    EXPECT_EQ(text(22), "Mar");
    EXPECT_EQ(text(26), "1998");
    EXPECT_EQ(text(31), "07");
    for (size_t at = 35; at < 49; at += 2) EXPECT_EQ(i16(at), 0) << at;
    const struct {
        size_t at;
        double value;
        const char* what;
    } figures[] = {
        {49, 100e9, "first base figure"},
        {65, 0.102, "third base figure"},
        {73, lever(2, LEVER_PERSONAL), "lever: personal tax"},
        {73 + 7 * 8, lever(2, LEVER_INVESTMENT), "lever: investment"},
        {137, lever(3, LEVER_CORPORATE), "enacted corporate tax"},
        {153, -399e9, "enacted national debt"},
        {161, lever(3, LEVER_DEFENSE), "enacted defense"},
        {169, lever(3, LEVER_SOCIAL), "enacted social"},
        {177, lever(3, LEVER_INVESTMENT), "enacted investment"},
        {185, lever(3, LEVER_FOREIGN), "enacted foreign"},
        {193, lever(3, LEVER_PERSONAL), "enacted personal tax"},
        {209, lever(3, LEVER_SALES), "enacted sales tax"},
        {241, lever(3, LEVER_TARIFF), "enacted tariff"},
        {265, lever(4, LEVER_PERSONAL), "reference: personal tax"},
        {265 + 8, lever(4, LEVER_CORPORATE), "reference: corporate"},
        {265 + 32, lever(4, LEVER_DEFENSE), "reference: defense"},
        {265 + 48, lever(4, LEVER_INVESTMENT), "reference: investment"},
        {265 + 56, lever(4, LEVER_FOREIGN), "reference: foreign"},
        {49 + 23 * 8, 501e9, "projected deficit"},
        {49 + 25 * 8, 502e9, "projected total income"},
        {49 + 42 * 8, 0.503, "projected GNP growth"},
    };
    for (const auto& f : figures) EXPECT_EQ(f64(f.at), f.value) << f.what << " at " << f.at;
}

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
    EXPECT_EQ(BudgetLevers[LEVER_DEFENSE], 4242);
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

TEST_F(SavedWorld, GameTimesPast2038SaveAndLoad)
{
    // 18, 19 and 20 January 2038 (the signed 32-bit seconds since 1970 run
    // out on the 19th at 03:14:08 UTC), 2040 and 2080: the files keep
    // unsigned 32-bit fields, good until 2106.
    const struct {
        int64_t Seconds;
        const char* Date;
    } days[] = {{1421488800, "Mon Jan 18 00:00:00 2038"}, {1421575200, "Tue Jan 19 00:00:00 2038"},
                {1421661600, "Wed Jan 20 00:00:00 2038"}, {1499119200, "Wed Jul  4 12:00:00 2040"},
                {2745396000, "Mon Jan  1 00:00:00 2080"}};
    testzone::SetZone("UTC0");
    for (const auto& d : days) {
        SCOPED_TRACE(d.Date);
        GameState.GameSeconds = d.Seconds;
        EXPECT_EQ(GameDateText(), d.Date);
        QSTUFF_QueueCount = 0;
        SortQueue();
        TQueueRec q{};
        q.timevalue = (uint32_t)(GAME_EPOCH + d.Seconds + 86400);
        q.EventType = ET_THREAT;
        q.Parent = -1;
        q.VVCaseId = -1;
        q.Probability = 1.0;
        ASSERT_EQ(AddQueueEntry(&q), 0);
        QSTUFF_PendingPopularity.Time = (uint32_t)(GAME_EPOCH + d.Seconds);
        ASSERT_EQ(SaveAGame(3), 0);
        GameState.GameSeconds = 0;
        QSTUFF_QueueCount = 0;
        SortQueue();
        QSTUFF_PendingPopularity.Time = 0;
        ASSERT_EQ(LoadAGame(3), 0);
        EXPECT_EQ(GameState.GameSeconds, d.Seconds);
        EXPECT_EQ(GameDateText(), d.Date);
        ASSERT_EQ(QSTUFF_QueueCount, 1);
        EXPECT_EQ(QSTUFF_Queue[0].timevalue, (uint32_t)(GAME_EPOCH + d.Seconds + 86400));
        EXPECT_EQ(QSTUFF_PendingPopularity.Time, (uint32_t)(GAME_EPOCH + d.Seconds));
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
    const int64_t seconds = GameState.GameSeconds;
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

TEST_F(SavedWorld, EveryFileIsRequired)
{
    // A slot without its queue or misc2 would continue a mix of the saved
    // world and the one in play: it is refused, and the world stays. So is
    // one without its manifest, which nothing would then prove whole.
    for (const char* gone : {"queue.5", "misc2.5", "advisors.5", "vrell.5", "manifest.5"}) {
        SCOPED_TRACE(gone);
        GameState.NextEventId = 12;
        ASSERT_EQ(SaveAGame(5), 0);
        std::remove(gone);
        GameState.NextEventId = 99;
        EXPECT_EQ(LoadAGame(5), 4);
        EXPECT_EQ(GameState.NextEventId, 99);
    }
    EXPECT_FALSE(Exists("OOPS.txt"));
}

// The description names the world and is no part of it: without it, or
// damaged, the world loads, the slot reads as unnamed by a damaged
// description, and the slot's next save gives it its name again.
TEST_F(SavedWorld, ADamagedOrMissingDescriptionLeavesTheWorldLoadable)
{
    for (bool missing : {false, true}) {
        SCOPED_TRACE(missing ? "missing" : "damaged");
        GameState.NextEventId = 41;
        ASSERT_EQ(SaveAGame(6, "Second term"), 0);
        if (missing) std::remove("descript.6");
        else WriteBytes("descript.6", {'S', 'e', 'c', 'o', 'n', 'd', ' ', 't', 'e', 'a', 'm', '\n'});
        std::string name = "unchanged";
        EXPECT_EQ(SlotDescription(6, &name), SLOT_NAME_DAMAGED);
        EXPECT_EQ(name, "unchanged");
        GameState.NextEventId = 2;
        ASSERT_EQ(LoadAGame(6), 0);
        EXPECT_EQ(GameState.NextEventId, 41);
        ASSERT_EQ(SaveAGame(6, "Third term"), 0);
        EXPECT_EQ(SlotDescription(6, &name), SLOT_NAMED);
        EXPECT_EQ(name, "Third term");
    }
}

TEST_F(SavedWorld, SlotSavedWithoutManifestLoadsCheckedBySize)
{
    GameState.NextEventId = 31;
    ASSERT_EQ(SaveAGame(7), 0);
    // A slot saved before manifests had neither a manifest nor a description.
    std::remove("manifest.7");
    std::remove("descript.7");
    // advisors and vrell were not required before; misc2 and the queue are.
    std::remove("advisors.7");
    GameState.NextEventId = 2;
    ASSERT_EQ(LoadAGame(7), 0);
    EXPECT_EQ(GameState.NextEventId, 31);
    // A data file of the wrong size is still refused.
    WriteBytes("region.7", std::vector<uint8_t>(10, 0));
    EXPECT_EQ(LoadAGame(7), 4);
}

TEST_F(SavedWorld, ManifestRecordsEveryFileOfTheSlot)
{
    ASSERT_EQ(SaveAGame(2, "First term"), 0);
    std::string m((const char*)ReadBytes("manifest.2").data(), ReadBytes("manifest.2").size());
    // One line per file: name, size, CRC-32 of its bytes (here the empty
    // cabinet file, whose CRC-32 is 0, the description "First term" and its
    // line end, whose CRC-32 is FCD0C020, and misc.2 with its fixed size);
    // the description first, as it takes its place first.
    EXPECT_EQ(m.rfind("VVSLOT 2\ndescript.2 11 FCD0C020\n", 0), 0u);
    EXPECT_EQ(ReadText("descript.2"), "First term\n");
    EXPECT_NE(m.find("\nadvisors.2 0 00000000\n"), std::string::npos);
    EXPECT_NE(m.find("\nmisc.2 409 "), std::string::npos);
    EXPECT_NE(m.find("\ncountry.2 35148 "), std::string::npos);
    // The end line carries the CRC-32 of everything before it.
    EXPECT_EQ(m.substr(m.size() - 13, 4), "END ");
    int lines = 0;
    for (char c : m) lines += c == '\n';
    EXPECT_EQ(lines, 2 + 1 + 8 + 6);
    EXPECT_FALSE(Exists("commit.2"));
    std::string described;
    ASSERT_TRUE(SlotDescription(2, &described));
    EXPECT_EQ(described, "First term");
}

// A history longer than two pieces of a copy: the manifest records its size
// and the CRC-32 of all its bytes (worked out here bit by bit), and a load
// gives it back whole.
TEST_F(SavedWorld, LongHistoryIsCopiedInPiecesAndRecordedWhole)
{
    std::vector<uint8_t> history(150001);
    for (size_t i = 0; i < history.size(); ++i) history[i] = uint8_t(i * 7 % 251);
    WriteBytes("event.run", history);
    const uint32_t crc = BitwiseCrc32(history);
    ASSERT_EQ(SaveAGame(5), 0);
    char line[64];
    std::snprintf(line, sizeof line, "\nevent.5 150001 %08X\n", crc);
    EXPECT_NE(ReadText("manifest.5").find(line), std::string::npos) << line;
    EXPECT_EQ(ReadBytes("event.5"), history);
    WriteBytes("event.run", {1, 2, 3});
    ASSERT_EQ(LoadAGame(5), 0);
    EXPECT_EQ(ReadBytes("event.run"), history);
    // No temporary file of the slot is left.
    for (const std::string& f : SlotFiles("5")) EXPECT_FALSE(Exists(f + "~")) << f;
}

// Short histories: the checksum's eight-byte steps and the bytes left over
// after them (none to seven), against the CRC-32 worked out bit by bit.
TEST_F(SavedWorld, ShortHistoriesRecordTheirChecksumBitByBit)
{
    for (size_t n : {0u, 1u, 7u, 8u, 9u, 15u, 16u, 23u}) {
        std::vector<uint8_t> history(n);
        for (size_t i = 0; i < n; ++i) history[i] = uint8_t(0xA5 ^ (i * 37));
        WriteBytes("event.run", history);
        const uint32_t crc = BitwiseCrc32(history);
        ASSERT_EQ(SaveAGame(6), 0) << n;
        char line[64];
        std::snprintf(line, sizeof line, "\nevent.6 %zu %08X\n", n, crc);
        EXPECT_NE(ReadText("manifest.6").find(line), std::string::npos) << line;
    }
}

TEST_F(SavedWorld, StoppedSaveIsFinishedOrForgotten)
{
    ChangeWorld(100);
    ASSERT_EQ(SaveAGame(4), 0);
    const std::vector<uint8_t> oldCountry = ReadBytes("country.4");
    // A save stopped before its commit record: only its temporary files.
    WriteBytes("country.4~", std::vector<uint8_t>(35148, 7));
    WriteBytes("commit.4~", {1, 2});
    SettleSavedWorlds();
    EXPECT_FALSE(Exists("country.4~"));
    EXPECT_FALSE(Exists("commit.4~"));
    EXPECT_EQ(ReadBytes("country.4"), oldCountry);
    // A save stopped after it, half of its files in their places (the
    // rename of misc.4 fails, also when tried again): the rest take theirs.
    ChangeWorld(200);
    Dos_SetStepHook([](int step, const char* path) {
        return step == DOS_STEP_RENAME && strcasecmp(path, "misc.4") == 0 ? 1 : 0;
    });
    EXPECT_EQ(SaveAGame(4), SAVE_PENDING);
    Dos_SetStepHook(nullptr);
    ASSERT_TRUE(Exists("commit.4"));
    const std::string commit = ReadText("commit.4");
    EXPECT_TRUE(Exists("misc.4~"));
    EXPECT_NE(ReadBytes("country.4"), oldCountry);
    SettleSavedWorlds();
    EXPECT_FALSE(Exists("commit.4"));
    for (auto& e : std::filesystem::directory_iterator(dir_))
        EXPECT_EQ(e.path().filename().string().find('~'), std::string::npos) << e.path();
    EXPECT_EQ(ReadText("manifest.4"), commit);
    ChangeWorld(300);
    ASSERT_EQ(LoadAGame(4), 0);
    EXPECT_EQ(WORLD_Fallout[7], 200);
}

TEST_F(SavedWorld, ManifestsThatAreNotWholeAreRefused)
{
    ASSERT_EQ(SaveAGame(1), 0);
    const std::string good = ReadText("manifest.1");
    const std::string cases[] = {
        "",                                             // empty
        good.substr(0, good.size() - 4),                // cut before its end line
        "VVSLOT 3\n" + good.substr(9),                  // another kind
        good.substr(0, good.size() - 2) + (good[good.size() - 2] == '0' ? "1\n" : "0\n"), // its check wrong
        good + "misc.1 409 00000000\n",                 // a line after the end
        "VVSLOT 1\n../country.run 1 00000000\nEND\n",  // a name outside the slot
        "VVSLOT 1\ncountry.2 1 00000000\nEND\n",       // another slot's file
        "VVSLOT 1\nmisc.1 -5 00000000\nEND\n",         // a size no file has
    };
    for (const std::string& m : cases) {
        SCOPED_TRACE(m);
        WriteText("manifest.1", m);
        EXPECT_EQ(LoadAGame(1), 4);
    }
    WriteText("manifest.1", good);
    EXPECT_EQ(LoadAGame(1), 0);
    // A manifest of the first kind (no check of its own) still proves its slot.
    const size_t end = good.rfind("END ");
    WriteText("manifest.1", "VVSLOT 1\n" + good.substr(9, end - 9) + "END\n");
    EXPECT_EQ(LoadAGame(1), 0);
}

TEST_F(SavedWorld, FailedStepsOfASaveKeepTheOldSlot)
{
    ChangeWorld(500);
    ASSERT_EQ(SaveAGame(3), 0);
    std::vector<std::vector<uint8_t>> before;
    for (const std::string& f : SlotFiles("3")) before.push_back(ReadBytes(f));
    // Each failing step before the commit record is in place, one at a time.
    static int s_fail, s_seen;
    for (s_fail = 1;; ++s_fail) {
        s_seen = 0;
        // (WORLD.RUN that does not open is the fatal error 182.)
        Dos_SetStepHook([](int, const char* path) {
            return ++s_seen == s_fail && strcasecmp(path, "WORLD.RUN") != 0 ? 1 : 0;
        });
        ChangeWorld(600 + s_fail);
        int16_t r = SaveAGame(3);
        Dos_SetStepHook(nullptr);
        if (s_seen < s_fail) {
            EXPECT_EQ(r, 0);
            break;
        }
        SCOPED_TRACE(s_fail);
        // 0 only where the step did not fail (WORLD.RUN) or its failure does
        // not touch the slot.
        EXPECT_TRUE(r == 2 || r == 0) << r;
        SettleSavedWorlds();
        for (auto& e : std::filesystem::directory_iterator(dir_))
            EXPECT_EQ(e.path().filename().string().find('~'), std::string::npos) << e.path();
        ASSERT_EQ(LoadAGame(3), 0);
        const bool old = WORLD_Fallout[7] == 500;
        if (!old) {
            EXPECT_EQ(WORLD_Fallout[7], 600 + s_fail);
        } else {
            EXPECT_EQ(r, 2);
        }
        std::vector<std::string> files = SlotFiles("3");
        if (old) {
            for (size_t i = 0; i < files.size(); ++i) EXPECT_EQ(ReadBytes(files[i]), before[i]) << files[i];
        } else { // the new world was committed: back to the old one for the next step
            ChangeWorld(500);
            ASSERT_EQ(SaveAGame(3), 0);
            before.clear();
            for (const std::string& f : files) before.push_back(ReadBytes(f));
        }
    }
    EXPECT_GT(s_fail, 40);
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

namespace {
int g_renames = 0, g_failRename = 0;
int FailOneRename(int step, const char*)
{
    return step == DOS_STEP_RENAME && ++g_renames == g_failRename ? 1 : 0;
}
} // namespace

// A load whose k-th rename of a working file fails, for every k: the load
// says it failed (2), every working file holds its bytes of before, the
// resident copies and the clock are the world in play's, and nothing
// temporary is left; the slot then loads whole.
TEST_F(SavedWorld, AFailedRenameInALoadPutsBackTheWorkingFilesAndKeepsTheWorld)
{
    ChangeWorld(700);
    ASSERT_EQ(SaveAGame(3), 0);
    ChangeWorld(800);
    // Every working file differs from the slot's copy of it.
    for (int id = COUNTRY_FILE; id <= REGION_FILE; ++id) {
        DATA_Buffers[id][DataFileBytes(id) - 1] ^= 0x5A;
        ASSERT_EQ(FlushDataFile(id), DATA_OK);
    }
    std::vector<uint8_t> world = ReadBytes("world.run");
    world.back() ^= 0x5A;
    WriteBytes("world.run", world);
    WriteBytes("event.run", {9, 8, 7});
    const int64_t seconds = GameState.GameSeconds;
    const std::vector<uint8_t> resident(DATA_Buffers[COUNTRY_FILE],
                                        DATA_Buffers[COUNTRY_FILE] + DataFileBytes(COUNTRY_FILE));
    std::vector<std::vector<uint8_t>> working;
    for (const char* w : WORKING) {
        working.push_back(ReadBytes(w));
        ASSERT_NE(working.back(), ReadBytes(std::string(w).substr(0, std::string(w).find('.') + 1) + "3")) << w;
    }
    for (g_failRename = 1;; ++g_failRename) {
        g_renames = 0;
        Dos_SetStepHook(FailOneRename);
        const int16_t r = LoadAGame(3);
        Dos_SetStepHook(nullptr);
        if (g_renames < g_failRename) { // every rename passed
            ASSERT_EQ(r, 0);
            break;
        }
        SCOPED_TRACE(g_failRename);
        EXPECT_EQ(r, 2);
        for (size_t i = 0; i < working.size(); ++i) EXPECT_EQ(ReadBytes(WORKING[i]), working[i]) << WORKING[i];
        EXPECT_EQ(GameState.GameSeconds, seconds);
        ASSERT_EQ(DATA_Resident[COUNTRY_FILE], 1);
        EXPECT_EQ(std::vector<uint8_t>(DATA_Buffers[COUNTRY_FILE], DATA_Buffers[COUNTRY_FILE] + resident.size()),
                  resident);
        for (auto& e : std::filesystem::directory_iterator(dir_))
            EXPECT_EQ(e.path().filename().string().find('~'), std::string::npos) << e.path();
        EXPECT_FALSE(Exists("OOPS.txt"));
    }
    // One rename per working file, each failed in turn.
    EXPECT_EQ(g_failRename, (int)(sizeof WORKING / sizeof WORKING[0]) + 1);
    EXPECT_EQ(WORLD_Fallout[7], 700);
    EXPECT_EQ(ReadBytes("event.run"), ReadBytes("event.3"));
}

namespace {
bool g_commitRenamed = false;
// The directory's sync right after the commit record's rename fails.
int FailSyncAfterCommit(int step, const char* path)
{
    if (step == DOS_STEP_RENAME) {
        g_commitRenamed = strcasecmp(path, "commit.3") == 0;
        return 0;
    }
    if (step == DOS_STEP_SYNC && g_commitRenamed) {
        g_commitRenamed = false;
        return 1;
    }
    return 0;
}
} // namespace

// Once the commit record has taken its place the save has happened: a sync
// of the directory that fails after the rename does not make it a failure.
TEST_F(SavedWorld, ASyncFailingAfterTheCommitRecordsRenameIsASave)
{
    ChangeWorld(100);
    ASSERT_EQ(SaveAGame(3), 0);
    ChangeWorld(200);
    g_commitRenamed = false;
    Dos_SetStepHook(FailSyncAfterCommit);
    EXPECT_EQ(SaveAGame(3), 0);
    Dos_SetStepHook(nullptr);
    EXPECT_FALSE(Exists("commit.3"));
    ChangeWorld(300);
    SettleSavedWorlds();
    ASSERT_EQ(LoadAGame(3), 0);
    EXPECT_EQ(WORLD_Fallout[7], 200);
}

// A commit still waiting (the rename of misc.3 keeps failing) and a second
// save into the slot that cannot finish it: the second save is refused and
// the waiting commit kept, so that once the renames pass the slot is the
// world of the first save, whole. (Dropping it left the new files already in
// place beside the old misc, advisors, manifest and queue.)
TEST_F(SavedWorld, ASaveIntoASlotWhoseCommitWaitsFinishesItOrIsRefused)
{
    ChangeWorld(100);
    ASSERT_EQ(SaveAGame(3), 0);
    ChangeWorld(200);
    Dos_SetStepHook([](int step, const char* path) {
        return step == DOS_STEP_RENAME && strcasecmp(path, "misc.3") == 0 ? 1 : 0;
    });
    ASSERT_EQ(SaveAGame(3), SAVE_PENDING);
    ChangeWorld(300);
    // The second save's own files cannot be written either.
    Dos_SetStepHook([](int step, const char* path) {
        return (step == DOS_STEP_RENAME && strcasecmp(path, "misc.3") == 0) ||
                       (step == DOS_STEP_OPEN_WRITE && strcasecmp(path, "queue.3~") == 0)
                   ? 1
                   : 0;
    });
    EXPECT_EQ(SaveAGame(3), 2);
    Dos_SetStepHook(nullptr);
    EXPECT_TRUE(Exists("commit.3"));
    std::string name;
    SettleSavedWorlds();
    ChangeWorld(400);
    ASSERT_EQ(LoadAGame(3), 0);
    EXPECT_EQ(WORLD_Fallout[7], 200);
    // Once the renames pass again, a save finishes nothing left and saves.
    ChangeWorld(500);
    ASSERT_EQ(SaveAGame(3), 0);
    ASSERT_EQ(LoadAGame(3), 0);
    EXPECT_EQ(WORLD_Fallout[7], 500);
}

// A save stopped while its files take their places, its commit record then
// lost: the new set's own manifest proves it whole, the old set is no
// longer whole, and the slot is finished as the new world rather than left
// a mix of the two.
TEST_F(SavedWorld, ANewSetProvenByItsManifestIsFinishedWithoutItsCommitRecord)
{
    ChangeWorld(100);
    ASSERT_EQ(SaveAGame(3), 0);
    ChangeWorld(200);
    Dos_SetStepHook([](int step, const char* path) {
        return step == DOS_STEP_RENAME && strcasecmp(path, "misc.3") == 0 ? 1 : 0;
    });
    ASSERT_EQ(SaveAGame(3), SAVE_PENDING);
    Dos_SetStepHook(nullptr);
    ASSERT_TRUE(Exists("manifest.3~"));
    ASSERT_EQ(std::remove("commit.3"), 0);
    SettleSavedWorlds();
    for (auto& e : std::filesystem::directory_iterator(dir_))
        EXPECT_EQ(e.path().filename().string().find('~'), std::string::npos) << e.path();
    ChangeWorld(300);
    ASSERT_EQ(LoadAGame(3), 0);
    EXPECT_EQ(WORLD_Fallout[7], 200);
    // A save stopped just before its record took its place (another world
    // whole under the temporary names, with its manifest; nothing of the old
    // set replaced) still leaves the old world: its temporary files go.
    ChangeWorld(600);
    ASSERT_EQ(SaveAGame(4), 0);
    std::string text;
    for (char c : ReadText("manifest.4")) text += c;
    text = text.substr(0, text.rfind("END "));
    for (size_t at; (at = text.find(".4 ")) != std::string::npos;) text.replace(at, 3, ".3 ");
    char end[16];
    std::snprintf(end, sizeof end, "END %08X\n", BitwiseCrc32(std::vector<uint8_t>(text.begin(), text.end())));
    WriteText("manifest.3~", text + end);
    for (const std::string& f : SlotFiles("4")) WriteBytes(f.substr(0, f.size() - 1) + "3~", ReadBytes(f));
    WriteBytes("descript.3~", ReadBytes("descript.4"));
    SettleSavedWorlds();
    for (auto& e : std::filesystem::directory_iterator(dir_))
        EXPECT_EQ(e.path().filename().string().find('~'), std::string::npos) << e.path();
    ASSERT_EQ(LoadAGame(3), 0);
    EXPECT_EQ(WORLD_Fallout[7], 200);
}

namespace {
template <class T> void PutAt(std::vector<uint8_t>& b, size_t at, T v) { std::memcpy(&b[at], &v, sizeof v); }
} // namespace

// Figures of misc.x and misc2.x at and past the edges of the ranges the
// game keeps them in, each written into a saved slot (one saved before
// manifests, checked by its sizes alone): a figure within its range loads,
// one past it is refused (4) with the world in play kept. A popularity
// beyond 32,767 overflowed the weekly update's 16-bit change, a tariff
// beyond 32.767 the whole thousandths of the budget's projection. The
// figures the economy works out (the projection's inputs and results, the
// drifts, the national debt) load held within their ranges when finite: an
// earlier build could save them beyond.
TEST_F(SavedWorld, SavedFiguresOutOfTheirRangesAreRefused)
{
    const float nanF = std::numeric_limits<float>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    constexpr double kKept = 12345.0; // a held figure's row: the value it loads as
    // misc.x: the budget figures from offset 49, eight bytes each, in their
    // stored order: 0-2 the projection's inputs, 3-10 the levers (personal,
    // corporate, sales, tariff, defense, social, foreign, investment), 11
    // the enacted corporate tax, 13 the national debt, 14 enacted defense,
    // 24 the enacted tariff, 27-34 the opening copy (personal first), 37 and
    // 38 the corporate and tariff tax bases; the projection's results: 12
    // popularity, 19 and 22 the corporate and tariff factors, 21 spending,
    // 23 the deficit, 25 total income, 26 personal income, 40, 41 and 44 the
    // corporate, sales and tariff income, 42 growth; the monthly figures: 35
    // the popularity drift (points), 36 the growth drift, 39 and 43 the tax
    // bases' drifts.
    auto fig = [](int i) { return size_t(49 + 8 * i); };
    const struct {
        const char* what;
        char file; // 'm' misc.x, '2' misc2.x, 'f' fallflag.x
        size_t at;
        char type; // 'u' uint32, 'f' float32, 'd' float64, 'i' int32, 's' int16
        double value;
        bool loads;
        double held = kKept; // what a held figure loads as
        const double* in = nullptr; // where the load puts a held figure
    } cases[] = {
        {"popularity at 100", 'm', 4, 'f', 100.0, true},
        {"popularity above 100", 'm', 4, 'f', 100.5, false},
        {"popularity that overflowed the weekly change", 'm', 4, 'f', 33000.0, false},
        {"popularity below 0", 'm', 4, 'f', -0.5, false},
        {"popularity not a number", 'm', 4, 'f', nanF, false},
        // The clock's top, two seconds short of the 32-bit times.
        {"clock at its top", 'm', 0, 'u', 4294967293.0 - 725896800.0, true},
        {"clock past it", 'm', 0, 'u', 4294967294.0 - 725896800.0, false},
        {"clock at the last second of the 32-bit times", 'm', 0, 'u', 4294967295.0 - 725896800.0, false},
        // The quality-of-life scale, a divisor: from the new world's 23134.4
        // (it only rises) to 1e24.
        {"quality-of-life scale of 0", 'm', 8, 'd', 0.0, true, 23134.4, &QualityOfLifeScale},
        {"quality-of-life scale at the new world's 23134.4", 'm', 8, 'd', 23134.4, true, 23134.4, &QualityOfLifeScale},
        {"quality-of-life scale at 1e24", 'm', 8, 'd', 1.0e24, true, 1.0e24, &QualityOfLifeScale},
        {"quality-of-life scale above it", 'm', 8, 'd', 1.0e30, true, 1.0e24, &QualityOfLifeScale},
        {"quality-of-life scale infinite", 'm', 8, 'd', inf, false},
        // Goodwill: raised by aid to at most 32767, set back to 0.
        {"goodwill of 0", 'm', 16, 's', 0, true},
        {"goodwill at 32767", 'm', 16, 's', 32767, true},
        {"goodwill below 0", 'm', 16, 's', -1, false},
        {"goodwill of -32768", 'm', 16, 's', -32768, false},
        {"tariff lever at 0.999", 'm', fig(6), 'd', 0.999, true},
        {"tariff lever at 1", 'm', fig(6), 'd', 1.0, false},
        {"tariff lever that overflowed the whole thousandths", 'm', fig(6), 'd', 32.768, false},
        {"enacted tariff above 0.999", 'm', fig(24), 'd', 1.5, false},
        {"personal tax below 0", 'm', fig(3), 'd', -0.001, false},
        {"opening personal tax above 0.999", 'm', fig(27), 'd', 1.0, false},
        {"defense spending of 0", 'm', fig(7), 'd', 0.0, true},
        {"defense spending below 0", 'm', fig(7), 'd', -1.0, false},
        {"enacted defense infinite", 'm', fig(14), 'd', inf, false},
        {"corporate tax base at 0.05", 'm', fig(37), 'd', 0.05, true},
        {"corporate tax base below 0.05", 'm', fig(37), 'd', 0.049, false},
        {"tariff tax base above 0.15", 'm', fig(38), 'd', 0.151, false},
        // The spending levers' limit, 99,999 billion.
        {"defense spending at 99,999 billion", 'm', fig(7), 'd', 99999.0e9, true},
        {"defense spending above it", 'm', fig(7), 'd', 100000.0e9, false},
        {"enacted social above it", 'm', fig(15), 'd', 1.0e15, false},
        {"opening investment above it", 'm', fig(33), 'd', 1.0e15, false},
        // Worked-out figures: at each edge they load as they are, past it
        // held at the edge, never a figure that is no number.
        {"national debt of 0", 'm', fig(13), 'd', 0.0, true, 0.0, &EnactedBudget[ENACTED_DEBT]},
        {"a national debt above 0", 'm', fig(13), 'd', 1.0, true, 0.0, &EnactedBudget[ENACTED_DEBT]},
        {"national debt at -1e29", 'm', fig(13), 'd', -1.0e29, true, -1.0e29, &EnactedBudget[ENACTED_DEBT]},
        {"national debt below -1e29", 'm', fig(13), 'd', -1.0e30, true, -1.0e29, &EnactedBudget[ENACTED_DEBT]},
        {"national debt not a number", 'm', fig(13), 'd', double(nanF), false},
        {"GNP base at 1e24", 'm', fig(0), 'd', 1.0e24, true, 1.0e24, &BUDGET_Inputs[BUDGET_BASE_GNP]},
        {"GNP base above 1e24", 'm', fig(0), 'd', 1.0e31, true, 1.0e24, &BUDGET_Inputs[BUDGET_BASE_GNP]},
        {"GNP base below 0", 'm', fig(0), 'd', -1.0, true, 0.0, &BUDGET_Inputs[BUDGET_BASE_GNP]},
        {"current growth below -100", 'm', fig(1), 'd', -150.0, true, -100.0, &BUDGET_Inputs[BUDGET_BASE_GROWTH]},
        {"popularity input above 1", 'm', fig(2), 'd', 1.01, true, 1.0, &BUDGET_Inputs[BUDGET_BASE_POPULARITY]},
        {"projected spending at four levers' limit", 'm', fig(21), 'd', 4 * 99999.0e9, true, 4 * 99999.0e9,
         &BUDGET_Income.Spending},
        {"projected spending above it", 'm', fig(21), 'd', 4.1e14, true, 4 * 99999.0e9, &BUDGET_Income.Spending},
        {"projected spending below 0", 'm', fig(21), 'd', -1.0, true, 0.0, &BUDGET_Income.Spending},
        // The year end's limits of the monthly figures: 10000 points of
        // popularity, 1 for a rate.
        {"popularity drift at 10000", 'm', fig(35), 'd', 10000.0, true, 10000.0, &MonthlyPopularityDrift},
        {"popularity drift at -10000", 'm', fig(35), 'd', -10000.0, true, -10000.0, &MonthlyPopularityDrift},
        {"popularity drift of 20000 (its change overflowed 16 bits)", 'm', fig(35), 'd', 20000.0, true, 10000.0,
         &MonthlyPopularityDrift},
        {"popularity drift below -10000", 'm', fig(35), 'd', -10000.5, true, -10000.0, &MonthlyPopularityDrift},
        {"a monthly figure not a number", 'm', fig(35), 'd', double(nanF), false},
        {"growth drift at 1", 'm', fig(36), 'd', 1.0, true, 1.0, &MonthlyGrowthDrift},
        {"growth drift above 1", 'm', fig(36), 'd', 1.5, true, 1.0, &MonthlyGrowthDrift},
        {"corporate base drift below -1", 'm', fig(39), 'd', -1.01, true, -1.0, &CorporateBaseDrift},
        {"tariff base drift above 1", 'm', fig(43), 'd', 2.0, true, 1.0, &TariffBaseDrift},
        // The projection: growth -1..3, popularity within 1201, the factors
        // within 3, the dollars within 1e26.
        {"projected growth at -1", 'm', fig(42), 'd', -1.0, true, -1.0, &BUDGET_ProjGrowth},
        {"projected growth at 3", 'm', fig(42), 'd', 3.0, true, 3.0, &BUDGET_ProjGrowth},
        {"projected growth of 722.6 (72,260 %)", 'm', fig(42), 'd', 722.6, true, 3.0, &BUDGET_ProjGrowth},
        {"projected growth below -1", 'm', fig(42), 'd', -1.5, true, -1.0, &BUDGET_ProjGrowth},
        {"projected popularity at 1201", 'm', fig(12), 'd', 1201.0, true, 1201.0, &BUDGET_ProjPopularity},
        {"projected popularity at 1e20", 'm', fig(12), 'd', 1.0e20, true, 1201.0, &BUDGET_ProjPopularity},
        {"projected popularity below -1201", 'm', fig(12), 'd', -1.0e21, true, -1201.0, &BUDGET_ProjPopularity},
        {"corporate factor at -3", 'm', fig(19), 'd', -3.0, true, -3.0, &BUDGET_CorporateFactor},
        {"corporate factor below -3", 'm', fig(19), 'd', -1.0e21, true, -3.0, &BUDGET_CorporateFactor},
        {"tariff factor above 3", 'm', fig(22), 'd', 3.5, true, 3.0, &BUDGET_TariffFactor},
        {"deficit at -1e26", 'm', fig(23), 'd', -1.0e26, true, -1.0e26, &BUDGET_Income.Deficit},
        {"deficit below -1e26", 'm', fig(23), 'd', -1.0e31, true, -1.0e26, &BUDGET_Income.Deficit},
        {"deficit infinite", 'm', fig(23), 'd', -inf, false},
        {"total income above 1e26", 'm', fig(25), 'd', 1.0e30, true, 1.0e26, &BUDGET_Income.Total},
        {"personal income at 1e26", 'm', fig(26), 'd', 1.0e26, true, 1.0e26, &BUDGET_Income.Personal},
        {"personal income above 1e26", 'm', fig(26), 'd', 1.0e31, true, 1.0e26, &BUDGET_Income.Personal},
        {"corporate income below -1e26", 'm', fig(40), 'd', -1.0e31, true, -1.0e26, &BUDGET_Income.Corporate},
        {"sales income above 1e26", 'm', fig(41), 'd', 1.0e31, true, 1.0e26, &BUDGET_Income.Sales},
        {"tariff income above 1e26", 'm', fig(44), 'd', 1.0e31, true, 1.0e26, &BUDGET_Income.Tariff},
        // Fallout: raised by strikes, lowered to 0 at most.
        {"fallout of 32767", 'f', 2 * 7, 's', 32767, true},
        {"fallout below 0", 'f', 2 * 7, 's', -1, false},
        {"next event id below 0", '2', 0, 'i', -1, false},
        {"starting ethic of 1", '2', 4, 'f', 1.0, true},
        {"starting ethic below 1", '2', 4, 'f', 0.5, false},
        {"starting ambition above 6", '2', 8, 'f', 6.5, false},
        {"starting popularity above 100", '2', 12, 'f', 101.0, false},
        {"starting LER above 1", '2', 16, 'f', 1.5, false},
        {"starting world quality of life below 0", '2', 28, 'd', -0.1, false},
        {"starting world peace level above 6", '2', 36, 'f', 7.0, false},
        {"decoy check limit at 30000", '2', 40, 's', 30000, true},
        {"decoy check limit above 30000", '2', 40, 's', 30001, false},
        {"decoy check limit below 0", '2', 40, 's', -1, false},
    };
    ChangeWorld(300);
    ASSERT_EQ(SaveAGame(6), 0);
    std::remove("manifest.6");
    std::remove("descript.6");
    const std::vector<uint8_t> misc = ReadBytes("misc.6"), misc2 = ReadBytes("misc2.6"), fall = ReadBytes("fallflag.6");
    ChangeWorld(900);
    FlushDataFile(COUNTRY_FILE);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<uint8_t> b = c.file == '2' ? misc2 : c.file == 'f' ? fall : misc;
        switch (c.type) {
        case 'u': PutAt(b, c.at, uint32_t(c.value)); break;
        case 'f': PutAt(b, c.at, float(c.value)); break;
        case 'd': PutAt(b, c.at, c.value); break;
        case 'i': PutAt(b, c.at, int32_t(c.value)); break;
        default: PutAt(b, c.at, int16_t(c.value)); break;
        }
        WriteBytes("misc.6", c.file == 'm' ? b : misc);
        WriteBytes("misc2.6", c.file == '2' ? b : misc2);
        WriteBytes("fallflag.6", c.file == 'f' ? b : fall);
        // A clock at its last second leaves every queued entry behind it.
        WriteBytes("queue.6", {});
        const std::vector<uint8_t> working = ReadBytes("country.run");
        ChangeWorld(900);
        const int64_t seconds = GameState.GameSeconds;
        const int16_t r = LoadAGame(6);
        EXPECT_EQ(r, c.loads ? 0 : 4);
        if (!c.loads) {
            EXPECT_EQ(GameState.GameSeconds, seconds);
            EXPECT_EQ(WORLD_Fallout[7], 900);
            EXPECT_EQ(ReadBytes("country.run"), working);
        } else if (c.held != kKept) {
            // The load itself holds the figure, before any save holds it
            // again; the world in play saves it so.
            ASSERT_NE(c.in, nullptr);
            EXPECT_EQ(*c.in, c.held) << "as loaded";
            ASSERT_EQ(SaveAGame(7), 0);
            const std::vector<uint8_t> again = ReadBytes("misc.7");
            double v;
            std::memcpy(&v, &again[c.at], sizeof v);
            EXPECT_EQ(v, c.held);
            EXPECT_EQ(LoadAGame(7), 0);
        }
    }
}

// A world at the clock's top, 7 February 2106 06:28:13, two seconds short of
// the queue's 32-bit times: a day's tick keeps the clock there, an entry
// queued two days ahead (whose time wraps past the 32-bit times) is kept at
// the queue's last time but one and never falls due, and the world saves a
// slot that loads.
TEST_F(SavedWorld, AWorldAtTheClocksTopStaysThereAndSavesASlotThatLoads)
{
    constexpr int64_t kTop = 4294967293LL - GAME_EPOCH;
    testzone::SetZone("UTC0");
    GameState.GameSeconds = kTop - 3600;
    // The day's texts as the calendar left them: the tick starts no new day.
    const std::string today = GameDateText();
    std::snprintf(GameState.WeekdayText, 4, "%s", today.substr(0, 3).c_str());
    std::snprintf(GameState.MonthText, 4, "%s", today.substr(4, 3).c_str());
    std::snprintf(GameState.YearText, 5, "%s", today.substr(20, 4).c_str());
    GameState.ClockOn = 1;
    GameState.ClockIsRunning = 1;
    GameState.ClockSpeed = 24;
    for (int tick = 0; tick < 2; ++tick) {
        SetTimer(TIMER_CLOCK_SLOT, 0.0f);
        ClockTick();
        EXPECT_EQ(GameState.GameSeconds, kTop) << "tick " << tick;
    }
    EXPECT_EQ(GameDateText(), "Sun Feb  7 06:28:13 2106");
    QSTUFF_QueueCount = 0;
    SortQueue();
    TQueueRec q{};
    q.timevalue = uint32_t(GAME_EPOCH + GameState.GameSeconds + 2 * 86400); // wraps to 1970
    q.EventType = ET_THREAT;
    q.Parent = -1;
    q.VVCaseId = -1;
    q.Probability = 1.0;
    ASSERT_EQ(AddQueueEntry(&q), 0);
    ASSERT_EQ(QSTUFF_QueueCount, 1);
    EXPECT_EQ(QSTUFF_Queue[0].timevalue, 0xFFFFFFFEu);
    PumpEventQueue();
    EXPECT_EQ(QSTUFF_Queue[0].RecordStatus, RS_PENDING) << "the kept entry never falls due";
    ASSERT_EQ(SaveAGame(3), 0);
    GameState.GameSeconds = 0;
    ASSERT_EQ(LoadAGame(3), 0);
    EXPECT_EQ(GameState.GameSeconds, kTop);
    ASSERT_EQ(QSTUFF_QueueCount, 1);
    EXPECT_EQ(QSTUFF_Queue[0].timevalue, 0xFFFFFFFEu);
}

// The queue's times against the saved clock: every entry on the queue's
// scale; a pending (or decoy) entry a year overdue at most, while an entry
// already carried out may be as old as the world. A clock far past the
// queue would run every entry at once on the first day.
TEST_F(SavedWorld, QueueTimesFarBehindTheClockAreRefused)
{
    const uint32_t day = 86400;
    const uint32_t now = (uint32_t)GAME_EPOCH + 3000u * day;
    const struct {
        const char* what;
        uint32_t time;
        int16_t status;
        bool loads;
    } cases[] = {
        {"a pending entry due tomorrow", now + day, RS_PENDING, true},
        {"a pending entry 366 days overdue", now - 366 * day, RS_PENDING, true},
        {"a pending entry 367 days overdue", now - 367 * day, RS_PENDING, false},
        {"a decoy 367 days overdue", now - 367 * day, RS_DECOY, false},
        {"an entry carried out 2000 days ago", now - 2000 * day, RS_OCCURRED, true},
        {"an entry before the game's first second", (uint32_t)GAME_EPOCH - 1, RS_OCCURRED, false},
        {"the removed mark", 0xFFFFFFFFu, RS_PENDING, false},
    };
    GameState.GameSeconds = now - (uint32_t)GAME_EPOCH;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        QSTUFF_QueueCount = 0;
        for (TQueueRec& q : QSTUFF_Queue) q.timevalue = QUEUE_REMOVED;
        TQueueRec q{};
        q.timevalue = c.time;
        q.EventType = ET_THREAT;
        q.RecordStatus = c.status;
        q.Parent = -1;
        q.VVCaseId = -1;
        QSTUFF_Queue[0] = q;
        QSTUFF_QueueCount = 1;
        uint8_t b[QUEUE_REC_BYTES];
        EncodeQueueRec(&q, b);
        GameState.GameSeconds = now - (uint32_t)GAME_EPOCH;
        // Saved with an empty queue: a save refuses an entry its load would.
        QSTUFF_QueueCount = 0;
        ASSERT_EQ(SaveAGame(5), 0);
        std::remove("manifest.5");
        std::remove("descript.5");
        // Written as it stands (a save sorts the removed mark away).
        WriteBytes("queue.5", std::vector<uint8_t>(b, b + QUEUE_REC_BYTES));
        GameState.GameSeconds = 17;
        EXPECT_EQ(LoadAGame(5), c.loads ? 0 : 4);
        EXPECT_EQ(GameState.GameSeconds, c.loads ? int64_t(now - (uint32_t)GAME_EPOCH) : 17);
    }
}

// misc2.x field by field, then back in: NextEventId at 0 (int32), the
// presidency's starting figures at 4..39 (four float32, two float64, one
// float32), DecoyCheckLimit at 40 (int16). Each value is its own, so a
// field written or read at another's place shows.
TEST_F(SavedWorld, Misc2FileHoldsEachFieldAtItsOffsetAndLoadsBack)
{
    GameState.NextEventId = 0x00010203; // 66051
    const TPresidencyStart saved{4.5f, 1.25f, 62.5f, 0.75f, 0.375, 0.625, 2.5f};
    PresidencyStart = saved;
    DecoyCheckLimit = 17;
    ASSERT_EQ(SaveAGame(4), 0);
    const std::vector<uint8_t> m = ReadBytes("misc2.4");
    ASSERT_GE(m.size(), 70u);
    auto i32 = [&](size_t at) { int32_t v; std::memcpy(&v, &m[at], 4); return v; };
    auto i16 = [&](size_t at) { int16_t v; std::memcpy(&v, &m[at], 2); return v; };
    auto f32 = [&](size_t at) { float v; std::memcpy(&v, &m[at], 4); return v; };
    auto f64 = [&](size_t at) { double v; std::memcpy(&v, &m[at], 8); return v; };
    EXPECT_EQ(i32(0), 66051);
    EXPECT_EQ(f32(4), 4.5f);    // Ethic
    EXPECT_EQ(f32(8), 1.25f);   // Ambition
    EXPECT_EQ(f32(12), 62.5f);  // Popularity
    EXPECT_EQ(f32(16), 0.75f);  // LER
    EXPECT_EQ(f64(20), 0.375);  // QualityOfLife
    EXPECT_EQ(f64(28), 0.625);  // WorldQualityOfLife
    EXPECT_EQ(f32(36), 2.5f);   // WorldPeaceLevel
    EXPECT_EQ(i16(40), 17);     // DecoyCheckLimit

    // The world moves on; the load gives every figure back.
    GameState.NextEventId = 5;
    PresidencyStart = TPresidencyStart{2.0f, 3.0f, 40.0f, 0.5f, 0.5, 0.5, 5.0f};
    DecoyCheckLimit = 3;
    ASSERT_EQ(LoadAGame(4), 0);
    EXPECT_EQ(GameState.NextEventId, 66051);
    EXPECT_EQ(PresidencyStart.Ethic, 4.5f);
    EXPECT_EQ(PresidencyStart.Ambition, 1.25f);
    EXPECT_EQ(PresidencyStart.Popularity, 62.5f);
    EXPECT_EQ(PresidencyStart.LER, 0.75f);
    EXPECT_EQ(PresidencyStart.QualityOfLife, 0.375);
    EXPECT_EQ(PresidencyStart.WorldQualityOfLife, 0.625);
    EXPECT_EQ(PresidencyStart.WorldPeaceLevel, 2.5f);
    EXPECT_EQ(DecoyCheckLimit, 17);
}

// Slots are the digits 0-9 and the autosave (99); a scenario is 0-9. Slot
// 9 is saved as misc.9 and country.9 and loads; its neighbours are refused.
TEST_F(SavedWorld, SlotsZeroToNineAndTheAutosaveOnly)
{
    const struct {
        int16_t slot;
        int16_t save; // SaveAGame: 0 saved, -1 bad slot
        const char* misc;
    } cases[] = {
        {0, 0, "misc.0"}, {9, 0, "misc.9"}, {99, 0, "misc.sav"},
        {-1, -1, nullptr}, {10, -1, nullptr}, {98, -1, nullptr}, {100, -1, nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.slot);
        GameState.NextEventId = 100 + c.slot;
        EXPECT_EQ(SaveAGame(c.slot), c.save);
        GameState.NextEventId = 1;
        if (c.save == 0) {
            EXPECT_TRUE(Exists(c.misc));
            EXPECT_EQ(LoadAGame(c.slot), 0);
            EXPECT_EQ(GameState.NextEventId, 100 + c.slot);
        } else {
            EXPECT_EQ(LoadAGame(c.slot), -1);
            EXPECT_EQ(GameState.NextEventId, 1);
        }
    }
    EXPECT_TRUE(Exists("country.9"));
    // No scenario 9 is there (4), but 9 is a scenario number; 10 is not (-1).
    EXPECT_EQ(LoadAScenario(9), 4);
    EXPECT_EQ(LoadAScenario(10), -1);
    EXPECT_EQ(LoadAScenario(-1), -1);
}

// A slot is there only when every listed file, misc and fallflag open.
TEST_F(SavedWorld, ASlotMissingAListedFileMiscOrFalloutIsNotThere)
{
    for (const char* gone : {"", "country.3", "misc.3", "fallflag.3"}) {
        SCOPED_TRACE(gone);
        ASSERT_EQ(SaveAGame(3), 0);
        if (*gone) std::remove(gone);
        EXPECT_EQ(SaveSlotExists("3"), *gone ? 0 : 1);
    }
    // A listed name without a '.' has no saved copy: it is looked for as it
    // stands.
    WriteText("filelist.xfr", "country.run\nNOTES\n");
    ASSERT_EQ(SaveAGame(3), 0);
    EXPECT_EQ(SaveSlotExists("3"), 0);
    WriteText("NOTES", "kept beside the working files\n");
    EXPECT_EQ(SaveSlotExists("3"), 1);
}

// The load makes the U.S. current without writing the country current in
// the old world back: that record is the old world's, and written back it
// would overwrite the loaded world's copy of that country.
TEST_F(SavedWorld, TheOldWorldsCurrentCountryIsNotWrittenIntoTheLoadedOne)
{
    ChangeWorld(4242); // country 5's GNP in the resident copy
    ASSERT_EQ(SaveAGame(3), 0);
    SelectCountry(5);
    TCountryRecord c;
    DecodeCountryRecord(CUR_CountryRec, &c);
    ASSERT_EQ(c.GNP, 4242);
    c.GNP = 777; // the old world's current record, changed in memory only
    EncodeCountryRecord(&c, CUR_CountryRec);
    ASSERT_EQ(LoadAGame(3), 0);
    EXPECT_EQ(GameState.CurrentCountry, US_COUNTRY);
    DecodeCountryRecord(DATA_Buffers[COUNTRY_FILE] + 5 * COUNTRY_REC_BYTES, &c);
    EXPECT_EQ(c.GNP, 4242);
}

// A save needs the saved world's size free on the current drive: a size
// equal to the free space fits, one byte more does not; a drive that cannot
// be asked (0 free) and a size that cannot be told (-1, read unsigned as
// 4294967295) refuse.
TEST_F(SavedWorld, ASaveFitsWhenItsSizeIsNoMoreThanTheFreeSpace)
{
    const char drive = Dos_CurrentDrive();
    struct Unsimulate {
        char d;
        ~Unsimulate() { Dos_SimulateDiskFree(d, -1); }
    } unsimulate{drive};
    ASSERT_EQ(SaveAGame(0), 0);
    const int64_t need = SaveGameBytes();
    ASSERT_GT(need, 0);
    const struct {
        int64_t free;
        bool fits;
    } cases[] = {{need, true}, {need + 1, true}, {need - 1, false}, {0, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.free - need);
        Dos_SimulateDiskFree(drive, c.free);
        EXPECT_EQ(SaveSpaceAvailable(), c.fits);
    }
    std::remove("misc.0");
    Dos_SimulateDiskFree(drive, 0xFFFFFFFFll);
    EXPECT_EQ(SaveGameBytes(), -1);
    EXPECT_FALSE(SaveSpaceAvailable());
}

// A load resets the traitor game before it reads vrell.x: a slot without
// one (saved before it was required) starts no traitor game of the world
// that was in play.
TEST_F(SavedWorld, ASlotWithoutItsTraitorFileLeavesNoTraitorGameOfTheWorldInPlay)
{
    ASSERT_EQ(SaveAGame(7), 0);
    // Saved before manifests: no manifest, no description, no vrell.x.
    for (const char* gone : {"manifest.7", "descript.7", "vrell.7"}) std::remove(gone);
    VRELL_State.Active = 1;
    VRELL_State.CabPos = 2;
    VRELL_State.Phase = 3;
    ASSERT_EQ(LoadAGame(7), 0);
    EXPECT_EQ(VRELL_State.Active, 0);
    EXPECT_EQ(VRELL_State.CabPos, -1);
}
