// The world data store over real files in a scratch directory.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>
#include <unistd.h>

#include "platform/dos.h"
#include "platform/mw.h"
#include "shell/datastore.h"
#include "shell_fixture.h"

namespace fs = std::filesystem;

namespace {
// Runs the world data store against real files. Each test gets its own scratch directory and makes
// it current, and the drive table and the store are reset both before and after, so no residency
// or buffer carries from one test to the next. The tests check the per-file record and whole-file
// sizes, record reads and writes in resident copies and directly on disk, and the residency
// statuses after sequences of make, flush, drop, get and release. They also check how missing,
// empty and large files are reported. Files are filled with Pattern so a record's offset can be
// checked by its content.
class DataStoreTest : public ::testing::Test {
protected:
    fs::path dir, oldCwd;
    void SetUp() override
    {
        oldCwd = fs::current_path();
        // The process id and the test name in the directory name keep parallel runs and separate
        // tests from sharing files.
        dir = fs::temp_directory_path() / ("vv_datastore_" + std::to_string(getpid()) + "_" +
                                           ::testing::UnitTest::GetInstance()->current_test_info()->name());
        // Clearing first removes anything left by a run that ended before TearDown.
        fs::remove_all(dir);
        fs::create_directories(dir);
        fs::current_path(dir);
        Dos_ResetDrives();
        ResetDataStore();
    }
    void TearDown() override
    {
        // The store is reset while the scratch directory is still current, before the old
        // directory comes back.
        ResetDataStore();
        fs::current_path(oldCwd);
        Dos_ResetDrives();
        fs::remove_all(dir);
    }
    // A file whose byte i is (i * 7 + seed) & 0xFF.
    static std::vector<uint8_t> Pattern(size_t n, int seed)
    {
        std::vector<uint8_t> v(n);
        // The cast keeps only the low byte: with seed 1, byte 3 is 22, and byte 40 with seed 0 is
        // 280 & 0xFF = 24.
        for (size_t i = 0; i < n; ++i)
            v[i] = (uint8_t)(i * 7 + seed);
        return v;
    }
    static void WriteFile(const char* name, const std::vector<uint8_t>& bytes)
    {
        FILE* f = std::fopen(name, "wb");
        // An ASSERT in a void helper returns only from WriteFile; the calling test goes on.
        ASSERT_NE(f, nullptr);
        // An empty vector still creates the file, which empty.fil relies on.
        if (!bytes.empty())
            std::fwrite(bytes.data(), 1, bytes.size(), f);
        std::fclose(f);
    }
    static std::vector<uint8_t> ReadFile(const char* name)
    {
        std::vector<uint8_t> v;
        FILE* f = std::fopen(name, "rb");
        // A missing file reads as an empty vector, so tests can compare contents without a
        // separate check.
        if (!f)
            return v;
        int c;
        while ((c = std::fgetc(f)) != EOF)
            v.push_back((uint8_t)c);
        std::fclose(f);
        return v;
    }
};
} // namespace

TEST(DataStoreTables, SizesAndNames)
{
    struct Row { int id; int32_t rec, whole; const char* name; };
    // Whole sizes are records times count: 202 x 174 = 35148 for the country file, 210 x 17 = 3570
    // for the region file, and one 306-byte record for world.run. Files with no fixed size report
    // 0.
    const Row rows[] = {
        {COUNTRY_FILE, 202, 35148, "country.run"},   {NUMBERS_FILE, 61, 10614, "numbers.fil"},
        {MORENUMS_FILE, 31, 5394, "morenums.fil"},   {STRATEGY_FILE, 160, 27840, "strategy.run"},
        {ASSET_FILE, 180, 31320, "asset.run"},       {REGION_FILE, 210, 3570, "region.run"},
        {WORLD_FILE, 306, 306, "world.run"},         {QUEUE_FILE, 43, 0, "queue.run"},
        {EVENT_FILE, 61, 0, "event.run"},            {CONFLICT_FILE, 14, 0, "conflict.fil"},
        {TROOPS_FILE, 25, 0, "troops.fil"},          {CONTIG_FILE, 0, 0, "contig.fil"},
        {DAMAGE_FILE, 0, 0, "damage.fil"},           {REGIONS_FILE, 0, 0, "regions.dat"},
    };
    for (const Row& r : rows) {
        EXPECT_EQ(DataRecordBytes(r.id), r.rec) << r.name;
        EXPECT_EQ(DataFileBytes(r.id), r.whole) << r.name;
        EXPECT_STREQ(DATA_FileNames[r.id], r.name);
    }
    // Ids outside the table, here -1 and 14, give a record size of 0.
    EXPECT_EQ(DataRecordBytes(-1), 0);
    EXPECT_EQ(DataRecordBytes(14), 0);
    EXPECT_STREQ(GAME_DataFileNames[GDF_MORENUMS], "MORENUMS.FIL");
    EXPECT_EQ(std::strlen(GAME_DataFileNames[GDF_BLANK]), 50u);
}

TEST_F(DataStoreTest, ResidentReadCopiesFromRecordOffset)
{
    auto bytes = Pattern(35148, 3);
    WriteFile("COUNTRY.RUN", bytes); // found case-insensitively
    ASSERT_EQ(MakeDataFileResident(COUNTRY_FILE), DATA_OK);
    // Record 162 begins at 162 x 202 = 32724. A null buffer makes the store allocate one, which
    // the caller frees with std::free.
    uint8_t* rec = ReadDataRecord(COUNTRY_FILE, nullptr, 162);
    ASSERT_NE(rec, nullptr);
    EXPECT_EQ(0, std::memcmp(rec, bytes.data() + 32724, 202));
    std::free(rec);
    // A second make on a resident file reports DATA_ALREADY_RESIDENT rather than reloading.
    EXPECT_EQ(MakeDataFileResident(COUNTRY_FILE), DATA_ALREADY_RESIDENT);
}

TEST_F(DataStoreTest, ResidentWritesReachDiskOnlyOnFlushOrDrop)
{
    auto bytes = Pattern(10614, 1);
    WriteFile("numbers.fil", bytes);
    ASSERT_EQ(MakeDataFileResident(NUMBERS_FILE), DATA_OK);
    std::vector<uint8_t> rec(61, 0xAB);
    ASSERT_EQ(WriteDataRecord(NUMBERS_FILE, rec.data(), 5), DATA_OK);
    EXPECT_EQ(ReadFile("numbers.fil"), bytes) << "disk unchanged before the flush";

    uint8_t back[61];
    // Given a caller's buffer, the read returns that same pointer, filled from the resident copy.
    ASSERT_EQ(ReadDataRecord(NUMBERS_FILE, back, 5), back);
    EXPECT_EQ(0, std::memcmp(back, rec.data(), 61));

    ASSERT_EQ(FlushDataFile(NUMBERS_FILE), DATA_OK);
    auto disk = ReadFile("numbers.fil");
    ASSERT_EQ(disk.size(), 10614u);
    // Record 5 lies at 5 x 61 = 305 in the flushed file.
    EXPECT_EQ(0, std::memcmp(disk.data() + 5 * 61, rec.data(), 61));
    EXPECT_EQ(DATA_Resident[NUMBERS_FILE], 1) << "a flush keeps the copy";

    rec.assign(61, 0x11);
    WriteDataRecord(NUMBERS_FILE, rec.data(), 0);
    ASSERT_EQ(DropDataFile(NUMBERS_FILE, 0), DATA_OK);
    // Record 0 was changed after the flush, so byte 0 on disk still holds the flushed value.
    EXPECT_EQ(ReadFile("numbers.fil")[0], disk[0]) << "drop without write-back loses the change";
    EXPECT_EQ(DATA_Buffers[NUMBERS_FILE], nullptr);
}

// The last record of a resident file lies wholly inside the copy: country
// 173 of the country file ends at byte 35148, region 16 of the region file
// at 3570. Both read and write there, and one record further is refused.
TEST_F(DataStoreTest, TheLastRecordOfAResidentFileIsReadAndWritten)
{
    // The last records end exactly at the file size: 173 x 202 + 202 = 35148, and 16 x 210 + 210 =
    // 3570.
    const struct {
        int id;
        const char* file;
        size_t bytes, record;
        int last;
    } cases[] = {{COUNTRY_FILE, "country.run", 35148, 202, 173}, {REGION_FILE, "region.run", 3570, 210, 16}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        const auto bytes = Pattern(c.bytes, 6);
        WriteFile(c.file, bytes);
        ASSERT_EQ(MakeDataFileResident(c.id), DATA_OK);
        std::vector<uint8_t> rec(c.record);
        ASSERT_NE(ReadDataRecord(c.id, rec.data(), c.last), nullptr);
        EXPECT_EQ(0, std::memcmp(rec.data(), bytes.data() + c.last * c.record, c.record));
        std::vector<uint8_t> mine(c.record, 0x5A);
        EXPECT_EQ(WriteDataRecord(c.id, mine.data(), c.last), DATA_OK);
        EXPECT_EQ(0, std::memcmp(DATA_Buffers[c.id] + c.last * c.record, mine.data(), c.record));
        // One record past the last is refused with DATA_OPEN_FAILED, and the copy is not written.
        EXPECT_EQ(WriteDataRecord(c.id, mine.data(), c.last + 1), DATA_OPEN_FAILED);
    }
}

// The residency state machine as sequences of operations and their statuses.
TEST_F(DataStoreTest, ResidencyStateMachine)
{
    WriteFile("morenums.fil", Pattern(5394, 9));
    enum Op { MAKE, FLUSH, DROP, DROP_WB, GET, RELEASE, RELEASE_WB };
    struct Step { Op op; int status; int residentAfter; bool bufferAfter; };
    struct Case { const char* name; std::vector<Step> steps; };
    const Case cases[] = {
        {"flush not resident", {{FLUSH, DATA_NOT_RESIDENT, 0, false}}},
        {"drop not resident", {{DROP, DATA_NOT_RESIDENT, 0, false}}},
        {"make make drop", {{MAKE, DATA_OK, 1, true}, {MAKE, DATA_ALREADY_RESIDENT, 1, true}, {DROP, DATA_OK, 0, false}}},
        {"get release", {{GET, DATA_OK, 0, true}, {RELEASE, DATA_OK, 0, false}}},
        {"resident get is the copy", {{MAKE, DATA_OK, 1, true}, {GET, DATA_OK, 1, true}, {RELEASE_WB, DATA_OK, 1, true}, {DROP_WB, DATA_OK, 0, false}}},
        {"release never taken", {{RELEASE_WB, DATA_OK, 0, false}}},
    };
    for (const Case& c : cases) {
        // Each case starts from a reset store, so its first step sees a file that is not resident.
        ResetDataStore();
        for (size_t i = 0; i < c.steps.size(); ++i) {
            const Step& s = c.steps[i];
            int st = -1;
            switch (s.op) {
            case MAKE: st = MakeDataFileResident(MORENUMS_FILE); break;
            case FLUSH: st = FlushDataFile(MORENUMS_FILE); break;
            case DROP: st = DropDataFile(MORENUMS_FILE, 0); break;
            case DROP_WB: st = DropDataFile(MORENUMS_FILE, 1); break;
            // GetDataFile returns a buffer, not a status, so the status is taken from DATA_Status;
            // a null buffer is recorded as -1.
            case GET: st = GetDataFile(MORENUMS_FILE) ? DATA_Status : -1; break;
            case RELEASE: st = ReleaseDataFile(MORENUMS_FILE, 0); break;
            case RELEASE_WB: st = ReleaseDataFile(MORENUMS_FILE, 1); break;
            }
            EXPECT_EQ(st, s.status) << c.name << " step " << i;
            // Both the returned status and the global DATA_Status must match after each step.
            EXPECT_EQ(DATA_Status, s.status) << c.name << " step " << i;
            EXPECT_EQ(DATA_Resident[MORENUMS_FILE], s.residentAfter) << c.name << " step " << i;
            EXPECT_EQ(DATA_Buffers[MORENUMS_FILE] != nullptr, s.bufferAfter) << c.name << " step " << i;
        }
    }
}

TEST_F(DataStoreTest, ReleaseOfNeverTakenFileLeavesItIntact)
{
    auto bytes = Pattern(306, 4);
    WriteFile("world.run", bytes);
    // Releasing with write-back a file that was never taken returns DATA_OK and leaves the disk
    // bytes as they were.
    EXPECT_EQ(ReleaseDataFile(WORLD_FILE, 1), DATA_OK);
    EXPECT_EQ(ReadFile("world.run"), bytes);
}

TEST_F(DataStoreTest, TemporaryCopyWriteBackRewritesTheFile)
{
    WriteFile("asset.run", Pattern(31320, 2));
    uint8_t* copy = GetDataFile(ASSET_FILE);
    ASSERT_NE(copy, nullptr);
    // This is the first byte of record 3; the release with write-back must carry it into the file.
    copy[180 * 3] = 0x5A;
    ASSERT_EQ(ReleaseDataFile(ASSET_FILE, 1), DATA_OK);
    auto disk = ReadFile("asset.run");
    ASSERT_EQ(disk.size(), 31320u);
    EXPECT_EQ(disk[180 * 3], 0x5A);
}

TEST_F(DataStoreTest, NonResidentRecordsByFile)
{
    WriteFile("strategy.run", Pattern(27840, 5));
    std::vector<uint8_t> rec(160);
    for (int i = 0; i < 160; ++i)
        rec[i] = (uint8_t)(255 - i);
    // A non-resident write goes straight to disk at 173 x 160 = 27680, and the file keeps its
    // length.
    ASSERT_EQ(WriteDataRecord(STRATEGY_FILE, rec.data(), 173), DATA_OK);
    uint8_t* back = ReadDataRecord(STRATEGY_FILE, nullptr, 173);
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(0, std::memcmp(back, rec.data(), 160));
    std::free(back);
    EXPECT_EQ(ReadFile("strategy.run").size(), 27840u);

    // Past the end of the file: a store-allocated buffer reads as zeros.
    uint8_t* past = ReadDataRecord(STRATEGY_FILE, nullptr, 400);
    ASSERT_NE(past, nullptr);
    for (int i = 0; i < 160; ++i)
        ASSERT_EQ(past[i], 0);
    std::free(past);

    // A null record on write still returns DATA_OK.
    EXPECT_EQ(WriteDataRecord(STRATEGY_FILE, nullptr, 0), DATA_OK);
}

TEST_F(DataStoreTest, MissingFilesReportOpenFailed)
{
    // region.run was never created in this directory, so each access fails to open it.
    EXPECT_EQ(ReadDataRecord(REGION_FILE, nullptr, 0), nullptr);
    EXPECT_EQ(DATA_Status, DATA_OPEN_FAILED);
    uint8_t rec[210] = {};
    EXPECT_EQ(WriteDataRecord(REGION_FILE, rec, 0), DATA_OPEN_FAILED);
    EXPECT_FALSE(fs::exists("region.run")) << "an update never creates the file";
    EXPECT_EQ(MakeDataFileResident(REGION_FILE), DATA_OPEN_FAILED);
    EXPECT_EQ(GetDataFile(REGION_FILE), nullptr);
    EXPECT_EQ(DATA_Status, DATA_OPEN_FAILED);
}

TEST_F(DataStoreTest, LoadDataFileLimitsAndFailures)
{
    WriteFile("big.fil", Pattern(70000, 1));
    // A 70000-byte file still loads; byte 65534 holds (65534 x 7 + 1) & 0xFF = 243.
    uint8_t* b = LoadDataFile("big.fil");
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(b[65534], (uint8_t)(65534 * 7 + 1));
    std::free(b);
    WriteFile("empty.fil", {});
    // An empty file gives a null pointer, the same as a missing one.
    EXPECT_EQ(LoadDataFile("empty.fil"), nullptr);
    EXPECT_EQ(LoadDataFile("missing.fil"), nullptr);
}

// A file that does not open is told on the screen: the message on the line
// at y 155, the file's name under it at y 165, both in colour 20.
using DataStoreScreen = ShellWorldTest;
TEST_F(DataStoreScreen, LoadDataFileTellsAMissingFileOnTwoLines)
{
    // The screen is cleared to colour 0 and text is centred, so any pixel in colour 20 can only
    // come from the message.
    MW_BackColor(0);
    MW_EraseRect(0, 0, 640, 480);
    MW_TextAlign(MW_ALIGN_CENTER, MW_ALIGN_TOP);
    EXPECT_EQ(LoadDataFile("missing.fil"), nullptr);
    // Counts the pixels of colour 20 in rows top up to, but not including, bottom, across the full
    // 640 width.
    auto inked = [](int top, int bottom) {
        int n = 0;
        for (int y = top; y < bottom; ++y)
            for (int x = 0; x < 640; ++x) n += MW_GetPixel(x, y) == 20;
        return n;
    };
    EXPECT_GT(inked(155, 165), 0) << "the message";
    EXPECT_GT(inked(165, 175), 0) << "the name";
    // Nothing is drawn above the message line.
    EXPECT_EQ(inked(0, 155), 0);
}
