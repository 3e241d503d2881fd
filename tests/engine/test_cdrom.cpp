// The CD transfer cache: the queue's order and limits, the chunked transfer
// into memory, through the decoder and into the cache directory, and the
// cache's own bookkeeping, which never touches a file it did not write.
#include "media_fixture.h"

#include "engine/cdrom.h"

using namespace media_test;
namespace fs = std::filesystem;

namespace {

int g_done = 0;
void CountDone(TCDRequest*) { g_done++; }

class CdCache : public MediaTest {
protected:
    void SetUp() override
    {
        MediaTest::SetUp();
        cd_ = MakeTempDir();
        // Every request below names "d:\\music\\", so drive D has to be mapped before anything is
        // queued.
        ASSERT_EQ(Dos_MapDrive('D', cd_.c_str()), 0);
        fs::create_directories(cd_ + "/music");
        // This is set before InitCDCache, so the default cache directory lands inside the test
        // directory; the default-directory test checks dir_/xdg/vexilvrell/cdcache/.
        setenv("XDG_CACHE_HOME", (dir_ + "/xdg").c_str(), 1);
        // With 1000-byte chunks, a 2500-byte file takes three calls: 1000, 1000 and then 500
        // bytes.
        CD_TransferSize = 1000;
        ASSERT_EQ(InitCDCache("temp\\"), 1);
        g_done = 0;
    }
    void TearDown() override
    {
        // Frees whatever a failing test left: first the queued requests, front first, then the
        // current one. Each free has to take the request out of CD_Queue, or this loop would never
        // end.
        while (CD_QueueCount)
            FreeCDRequest(CD_Queue[0], 1, 0);
        if (CD_CurRequest)
            FreeCDRequest(CD_CurRequest, 1, 0);
        // Puts back the chunk size of 10240, so later tests see the usual chunks.
        CD_TransferSize = 10240;
        unsetenv("XDG_CACHE_HOME");
        std::error_code ec;
        fs::remove_all(cd_, ec);
        MediaTest::TearDown();
    }
    // Each byte depends on both its index and the file size (i * 31 + n). Files of different sizes
    // therefore differ, and a chunk copied to the wrong place shows up. The bytes are returned so
    // the test can compare them.
    std::vector<uint8_t> CdFile(const std::string& name, size_t n)
    {
        std::vector<uint8_t> b(n);
        for (size_t i = 0; i < n; i++)
            b[i] = uint8_t(i * 31 + n);
        WriteFile(cd_ + "/music/" + name, b);
        return b;
    }
    // Keeps servicing while a transfer is busy or requests wait, up to limit calls. It returns the
    // number of calls, which tests compare with the expected chunk count.
    int ServiceUntilIdle(int limit = 1000)
    {
        int calls = 0;
        while ((CD_Busy || CD_QueueCount) && calls < limit) {
            ServiceCDRequests();
            calls++;
        }
        return calls;
    }
    std::string cd_;
};

} // namespace

TEST_F(CdCache, QueueKeepsPriorityThenArrivalOrderAndItsLimits)
{
    CdFile("a.cmp", 10);
    // Queued in this order, higher priorities come first and equal ones keep their arrival order.
    // This gives q2, q4, q5, q1, q3, which is indices 1, 3, 4, 0, 2.
    const int8_t prio[] = {-128, 5, -128, 5, 0};
    const char* names[] = {"q1", "q2", "q3", "q4", "q5"};
    TCDRequest* r[5];
    for (int i = 0; i < 5; i++)
        r[i] = QueueCDRequest("d:\\music\\", names[i], i, -1, CDF_TOMEMORY | CDF_ALLOCBUFFER, prio[i], nullptr, nullptr);
    const int order[] = {1, 3, 4, 0, 2};
    ASSERT_EQ(CD_QueueCount, 5);
    for (int i = 0; i < 5; i++)
        EXPECT_EQ(CD_Queue[i], r[order[i]]) << i;
    // The queue holds ten requests. Five more fit here, the eleventh is refused with
    // CDE_QUEUEFULL, and a null name is refused with CDE_NONAME.
    for (int i = 5; i < 10; i++)
        ASSERT_NE(QueueCDRequest(nullptr, "x", 0, -1, CDF_TOMEMORY, 0, nullptr, nullptr), nullptr);
    EXPECT_EQ(QueueCDRequest(nullptr, "x", 0, -1, CDF_TOMEMORY, 0, nullptr, nullptr), nullptr);
    EXPECT_EQ(CD_Error, CDE_QUEUEFULL);
    EXPECT_EQ(QueueCDRequest(nullptr, nullptr, 0, -1, 0, 0, nullptr, nullptr), nullptr);
    EXPECT_EQ(CD_Error, CDE_NONAME);
    // A cached copy must be a plain file name.
    FreeCDRequest(CD_Queue[9], 1, 0);
    // One slot was freed just before, so this refusal comes from the parent-directory name and not
    // from a full queue.
    EXPECT_EQ(QueueCDRequest("d:\\music\\", "..\\vv.cfg", 0, -1, CDF_TOCACHE, 0, nullptr, nullptr), nullptr);
    EXPECT_EQ(CD_Error, CDE_NONAME);
}

TEST_F(CdCache, ExclusiveRequestIsRefusedWhileATransferRuns)
{
    CdFile("big.cmp", 5000);
    TCDRequest* r = QueueCDRequest("d:\\music\\", "big.cmp", 0, -1, CDF_TOMEMORY | CDF_ALLOCBUFFER, -128, nullptr, nullptr);
    // The first call starts the transfer. A 5000-byte file at 1000 bytes a call is still
    // CDR_TRANSFERRING when the exclusive request arrives.
    ServiceCDRequests();
    ASSERT_EQ(CD_CurRequest, r);
    EXPECT_EQ(r->State, CDR_TRANSFERRING);
    EXPECT_EQ(QueueCDRequest("d:\\music\\", "big.cmp", 0, -1, CDF_EXCLUSIVE | CDF_TOMEMORY, 0, nullptr, nullptr), nullptr);
    EXPECT_EQ(CD_Error, CDE_BUSY);
    ServiceUntilIdle();
    FreeCDRequest(r, 1, 0);
}

TEST_F(CdCache, FileOfWholeChunksCompletesOnTheCallThatFindsItsEnd)
{
    struct Case {
        size_t size;
        int calls;
    };
    // 2000 bytes take two full chunks plus a third call that finds the end. 2500 bytes also take
    // three calls (1000, 1000, 500). 999 bytes and 0 bytes finish on the first call, because the
    // first read comes back short.
    const Case cases[] = {{2000, 3}, {2500, 3}, {999, 1}, {0, 1}};
    for (const Case& c : cases) {
        std::vector<uint8_t> data = CdFile("f.cmp", c.size);
        g_done = 0;
        // UserValue 7 is checked after completion to come back unchanged. CountDone has to run
        // exactly once per file.
        TCDRequest* r = QueueCDRequest("d:\\music\\", "f.cmp", 7, -1, CDF_TOMEMORY | CDF_ALLOCBUFFER, -128, nullptr, CountDone);
        int calls = ServiceUntilIdle();
        EXPECT_EQ(calls, c.calls) << c.size;
        EXPECT_EQ(g_done, 1) << c.size;
        EXPECT_EQ(r->State, CDR_DONE);
        EXPECT_EQ(r->BytesDone, int32_t(c.size));
        EXPECT_EQ(r->UserValue, 7);
        EXPECT_EQ(std::vector<uint8_t>(r->Memory, r->Memory + r->BytesDone), data);
        FreeCDRequest(r, 1, 0);
    }
}

TEST_F(CdCache, TransferStopsAtTheSizeFixedAtItsStart)
{
    std::vector<uint8_t> data = CdFile("long.cmp", 3500);
    // The buffer holds the 1200 bytes asked for; a longer file must not overrun it.
    uint8_t buffer[1200];
    // The size of 1200 is fixed when the request is queued. The transfer stops there even though
    // the file holds 3500 bytes, so the local buffer is never overrun.
    TCDRequest* r = QueueCDRequest("d:\\music\\", "long.cmp", 0, 1200, CDF_TOMEMORY, 0, buffer, CountDone);
    ServiceUntilIdle();
    EXPECT_EQ(r->State, CDR_DONE);
    EXPECT_EQ(r->BytesDone, 1200);
    EXPECT_EQ(std::vector<uint8_t>(buffer, buffer + 1200), Slice(data, 0, 1200));
    // The buffer is a local array rather than one the request allocated. Tests here pass 0 as the
    // second argument in that case.
    FreeCDRequest(r, 0, 0);
}

TEST_F(CdCache, DecodingTransferMatchesTheCodec)
{
    std::vector<uint8_t> cmp = EncodeCmp(Tone(5001));
    WriteFile(cd_ + "/music/v.cmp", cmp);
    // With CDF_DECODE, Memory holds the decoded PCM and BytesDecoded counts it, so it is compared
    // with DecodeCmp of the source.
    TCDRequest* r = QueueCDRequest("d:\\music\\", "v.cmp", 0, -1, CDF_DECODE | CDF_ALLOCBUFFER, 0, nullptr, nullptr);
    ServiceUntilIdle();
    ASSERT_EQ(r->State, CDR_DONE);
    EXPECT_EQ(std::vector<uint8_t>(r->Memory, r->Memory + r->BytesDecoded), DecodeCmp(cmp));
    FreeCDRequest(r, 1, 0);
}

TEST_F(CdCache, MissingSourceFailsAndTheNextRequestStartsOnTheNextCall)
{
    CdFile("ok.cmp", 100);
    TCDRequest* bad = QueueCDRequest("d:\\music\\", "none.cmp", 0, -1, CDF_TOMEMORY | CDF_ALLOCBUFFER, 0, nullptr, CountDone);
    TCDRequest* good = QueueCDRequest("d:\\music\\", "ok.cmp", 0, -1, CDF_TOMEMORY | CDF_ALLOCBUFFER, 0, nullptr, CountDone);
    // A single call fails the missing file with CDE_OPEN and clears CD_CurRequest. It does not
    // start the good request in that same call, so it is still queued.
    ServiceCDRequests();
    EXPECT_EQ(bad->State, CDR_FAILED);
    EXPECT_EQ(CD_Error, CDE_OPEN);
    EXPECT_EQ(CD_CurRequest, nullptr);
    EXPECT_EQ(CD_QueueCount, 1);
    ServiceUntilIdle();
    EXPECT_EQ(good->State, CDR_DONE);
    EXPECT_EQ(g_done, 1);
    FreeCDRequest(bad, 1, 0);
    FreeCDRequest(good, 1, 0);
}

TEST_F(CdCache, FreeingTheCurrentRequestLetsTheNextOneStart)
{
    CdFile("a.cmp", 5000);
    CdFile("b.cmp", 10);
    TCDRequest* a = QueueCDRequest("d:\\music\\", "a.cmp", 0, -1, CDF_TOCACHE, 0, nullptr, CountDone);
    TCDRequest* b = QueueCDRequest("d:\\music\\", "b.cmp", 0, -1, CDF_TOCACHE, 0, nullptr, CountDone);
    // The first call starts a.cmp. At 5000 bytes it is still running when it is freed with a third
    // argument of 1, which removes its partial copy and clears CD_Busy. The next call starts
    // b.cmp, and at 10 bytes finishes it.
    ServiceCDRequests();
    ASSERT_EQ(CD_CurRequest, a);
    FreeCDRequest(a, 0, 1);
    EXPECT_FALSE(fs::exists(CD_CacheDir + "a.cmp")) << "its partial copy goes";
    EXPECT_EQ(CD_Busy, 0);
    ServiceCDRequests();
    EXPECT_EQ(b->State, CDR_DONE);
    EXPECT_EQ(ReadFile(CD_CacheDir + "b.cmp").size(), 10u);
    FreeCDRequest(b, 0, 0);
}

TEST_F(CdCache, CacheDirectoryIsTheGamesOwnOrTheDefault)
{
    EXPECT_EQ(CD_CacheDir, fs::canonical(dir_).string() + "/temp/");
    // Refused: an empty name, roots, the current directory itself, escapes upward, a host path,
    // the CD drive, a missing directory, and a path that climbs out and back in. Each call still
    // returns 1 and falls back to DefaultCDCacheDir.
    const char* refused[] = {"", "\\", "/", "c:\\", ".\\", ".", "..\\", "temp\\..\\..\\", "/tmp/",
                             "d:\\music\\", "c:\\missing\\", "c:\\temp\\..\\temp\\"};
    for (const char* dir : refused) {
        ASSERT_EQ(InitCDCache(dir), 1);
        EXPECT_EQ(CD_CacheDir, DefaultCDCacheDir()) << "'" << dir << "'";
    }
    // With its drive, as the installer writes it: taken when it leads below
    // the game's directory (here the root of C), never above or beside it.
    ASSERT_EQ(InitCDCache("C:\\TEMP\\"), 1);
    EXPECT_EQ(CD_CacheDir, fs::canonical(dir_).string() + "/temp/");
    fs::create_directories(dir_ + "/vv/temp");
    ASSERT_EQ(Dos_chdir("C:\\VV"), 0);
    ASSERT_EQ(InitCDCache("C:\\VV\\temp\\"), 1);
    EXPECT_EQ(CD_CacheDir, fs::canonical(dir_).string() + "/vv/temp/");
    for (const char* dir : {"C:\\temp\\", "C:\\VV\\", "\\VV\\"}) {
        ASSERT_EQ(InitCDCache(dir), 1);
        EXPECT_EQ(CD_CacheDir, DefaultCDCacheDir()) << "'" << dir << "' from C:\\VV";
    }
    ASSERT_EQ(Dos_chdir("C:\\"), 0);
    // The default comes from the XDG_CACHE_HOME set in SetUp. A null argument selects this default
    // and creates the directory.
    EXPECT_EQ(DefaultCDCacheDir(), dir_ + "/xdg/vexilvrell/cdcache/");
    ASSERT_EQ(InitCDCache(nullptr), 1);
    EXPECT_EQ(CD_CacheDir, DefaultCDCacheDir());
    EXPECT_TRUE(fs::is_directory(CD_CacheDir));
}

TEST_F(CdCache, EmptyingAndPurgingTouchOnlyTheCachesOwnFiles)
{
    // Somebody else's files in the same directory.
    WriteFile(CD_CacheDir + "vv.cfg", {1, 2, 3});
    WriteFile(CD_CacheDir + "notes.txt", {4});
    CdFile("one.cmp", 3000);
    CdFile("two.cmp", 1500);
    // Each file is transferred and its request freed before the next one. One.cmp (3000 bytes)
    // therefore enters the cache before two.cmp (1500 bytes).
    for (const char* n : {"one.cmp", "two.cmp"}) {
        TCDRequest* r = QueueCDRequest("d:\\music\\", n, 0, -1, CDF_TOCACHE, -128, nullptr, nullptr);
        ServiceUntilIdle();
        ASSERT_EQ(r->State, CDR_DONE);
        FreeCDRequest(r, 0, 0);
    }
    ASSERT_TRUE(fs::exists(CD_CacheDir + "one.cmp"));

    // Fewer bytes than the first file: that one file goes.
    EXPECT_EQ(PurgeCache(100), 1);
    EXPECT_FALSE(fs::exists(CD_CacheDir + "one.cmp"));
    EXPECT_TRUE(fs::exists(CD_CacheDir + "two.cmp"));
    // More than the cache holds: everything of ours goes, and it says so.
    EXPECT_EQ(PurgeCache(1000000), 0);
    EXPECT_FALSE(fs::exists(CD_CacheDir + "two.cmp"));
    EXPECT_TRUE(fs::exists(CD_CacheDir + "vv.cfg"));

    // A new run empties what the last run left, and only that.
    CdFile("three.cmp", 10);
    TCDRequest* r = QueueCDRequest("d:\\music\\", "three.cmp", 0, -1, CDF_TOCACHE, -128, nullptr, nullptr);
    ServiceUntilIdle();
    FreeCDRequest(r, 0, 0);
    // A second InitCDCache acts as a new run. DeleteCachedFile returns 1 both for a file the cache
    // did not write and for null. After all three calls, three.cmp is gone while both foreign
    // files stay.
    ASSERT_EQ(InitCDCache("temp\\"), 1);
    EXPECT_EQ(DeleteCachedFile("vv.cfg"), 1);
    EXPECT_EQ(DeleteCachedFile(nullptr), 1);
    EXPECT_FALSE(fs::exists(CD_CacheDir + "three.cmp"));
    EXPECT_TRUE(fs::exists(CD_CacheDir + "vv.cfg"));
    EXPECT_TRUE(fs::exists(CD_CacheDir + "notes.txt"));
}

TEST_F(CdCache, CompletedCacheTransferStartsTheMusic)
{
    std::vector<uint8_t> cmp = EncodeCmp(Tone(100000));
    WriteFile(cd_ + "/music/theme.cmp", cmp);
    // CDCacheDone starts the cached file streaming, set to loop and fading in (direction 1). The
    // cached copy must match the source byte for byte.
    TCDRequest* r = QueueCDRequest("d:\\music\\", "theme.cmp", 0, -1, CDF_TOCACHE, -128, nullptr, CDCacheDone);
    ServiceUntilIdle();
    EXPECT_EQ(r->State, CDR_DONE);
    EXPECT_EQ(SOSUI_Stream.Playing, 1);
    EXPECT_EQ(SOSUI_StreamLoop, 1);
    EXPECT_EQ(SOSUI_Stream.FadeDirection, 1);
    EXPECT_EQ(ReadFile(CD_CacheDir + "theme.cmp"), cmp);

    // Memory transfer: the new music replaces the playing one.
    TCDRequest* m = QueueCDRequest("d:\\music\\", "theme.cmp", 0, -1, CDF_TOMEMORY | CDF_ALLOCBUFFER, -128, nullptr, CDMemoryDone);
    ServiceUntilIdle();
    EXPECT_EQ(SOSUI_Stream.FromMemory, 1);
    EXPECT_EQ(SOSUI_Stream.Playing, 1);
    // The stream plays straight from the request's memory (FromMemory), so it is stopped and
    // closed before that memory is freed.
    StopStream();
    CloseStream();
    FreeCDRequest(m, 1, 0);
    FreeCDRequest(r, 0, 1);
}
