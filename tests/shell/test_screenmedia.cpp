// The screens' music and animations: where each stream type is looked for,
// whether it is played from its file or a copy in memory, a transfer queued
// through the cache when it is not there, the stops that name their fault,
// the remembered request; the exit icon's pace on the map views; and a
// background animation that cannot be opened, whose marker says what kept it
// shut, memory only when memory ran out.
#include "engine/media_fixture.h"

#include <filesystem>
#include <fstream>
#include <string>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include "engine/READFLC.h"
#include "engine/cdrom.h"
#include "engine/gameconfig.h"
#include "engine/stream.h"
#include "platform/dos.h"
#include "platform/fatal.h"
#include "platform/mw.h"
#include "platform/pools.h"
#include "shell/gamestate.h"
#include "shell/screenmedia.h"

using namespace media_test;

namespace {

struct TMarkedEnd {
    int status;
    std::string marker;
};
[[noreturn]] void ThrowMarkedEnd(int status, const char* marker) { throw TMarkedEnd{status, marker ? marker : ""}; }

TEST(ScreenMedia, ABackgroundAnimationThatDoesNotOpenEndsNamingItsOwnFault)
{
    // In a folder of its own, named as the game names its files.
    const std::filesystem::path old = std::filesystem::current_path();
    const std::filesystem::path dir = std::filesystem::temp_directory_path() / ("vv_screenmedia_" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    std::filesystem::current_path(dir);
    const std::string file = "notaflic.flc";
    struct Case {
        int bytes; // the size of the file, a text and no animation; -1 for no file
        const char* marker;
    };
    const Case cases[] = {
        {-1, "OOPS ==> ENTRANC1(StartFlic): Cannot open FLIC\n"},
        {200, "OOPS ==> ENTRANC1(StartFlic): Cannot open FLIC\n"},
    };
    SetEndHook(ThrowMarkedEnd);
    for (const Case& c : cases) {
        std::filesystem::remove(file);
        if (c.bytes >= 0) std::ofstream(file, std::ios::binary) << std::string(size_t(c.bytes), 'x');
        TMarkedEnd end{0, ""};
        try {
            StartFlic(0, 0, file.c_str(), 0, FLC_PRELOAD, 0, 0.0f, nullptr);
        } catch (const TMarkedEnd& e) {
            end = e;
        }
        EXPECT_EQ(end.status, OOPS_EXIT_STATUS) << c.bytes;
        EXPECT_EQ(end.marker, c.marker) << c.bytes;
    }
    SetEndHook(nullptr);
    std::filesystem::current_path(old);
    std::filesystem::remove_all(dir);
}


// The player's terminal is told the file and what kept it shut after the
// marker ("marker: cause").
TEST(ScreenMediaDeathTest, TheTerminalIsToldTheFileAndWhatKeptItShut)
{
    const std::filesystem::path dir = std::filesystem::temp_directory_path() / ("vv_screenmedia_d" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    EXPECT_EXIT(
        {
            std::filesystem::current_path(dir);
            StartFlic(0, 0, "gone.flc", 0, FLC_PRELOAD, 0, 0.0f, nullptr);
        },
        testing::ExitedWithCode(OOPS_EXIT_STATUS), "OOPS ==> ENTRANC1\\(StartFlic\\): Cannot open FLIC: gone\\.flc: [^\n]+\n");
    std::filesystem::remove_all(dir);
}

// The music of the screens on the headless machine: a cache directory of its
// own, "music\\" beside it, the music switched on, nothing asked for yet.
class ScreenMusic : public MediaTest {
protected:
    void SetUp() override
    {
        MediaTest::SetUp();
        ASSERT_EQ(InitCDCache("temp\\"), 1);
        std::filesystem::create_directories(Path("music"));
        GameState = TGameState{};
        GameConfig = TGameConfig{};
        MUSIC_LastFadeSteps = -999;
        CurFlic = nullptr;
        SetEndHook(ThrowMarkedEnd);
    }
    void TearDown() override
    {
        SetEndHook(nullptr);
        StopSoundStream(0, 0);
        CloseBackgroundFlic();
        MUSIC_LastFadeSteps = -999;
        MediaTest::TearDown();
    }
    // A tune of the given length in samples, as a .cmp file; its size.
    size_t Tune(const std::string& path, size_t samples = 22050)
    {
        const std::vector<uint8_t> bytes = EncodeCmp(Tone(samples));
        WriteFile(path, bytes);
        return bytes.size();
    }
    // A stream closed: no file, no halves.
    static bool StreamHoldsNothing()
    {
        return SOSUI_Stream.File == nullptr && SOSUI_Stream.Half[0].data == nullptr &&
               SOSUI_Stream.Half[1].data == nullptr;
    }
    // The marker a start ends with, empty when it goes on.
    static std::string StartEnds(uint8_t type, const char* dir, const char* file)
    {
        try {
            StartSoundStream(type, dir, file, 1.0f, 20);
        } catch (const TMarkedEnd& e) {
            return e.marker;
        }
        return "";
    }
};

// Types 0 and 1 look in the cache first, 2 and 3 in the given directory;
// 1 and 3 are read whole into memory and played from there, 0 and 2 are
// streamed from their file. Each fades in over a second in 20 steps to the
// music's volume 0x3FFF and loops.
TEST_F(ScreenMusic, EachTypePlaysFromWhereItLooksFirst)
{
    struct Case {
        uint8_t type;
        bool inCache; // the file where the type looks first
        bool memory;
    };
    const Case cases[] = {{0, true, false}, {1, true, true}, {2, false, false}, {3, false, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(int(c.type));
        const std::string name = "tune" + std::to_string(c.type) + ".cmp";
        const size_t bytes = Tune(c.inCache ? CD_CacheDir + name : Path("music/" + name));
        ASSERT_EQ(StartEnds(c.type, "music\\", name.c_str()), "");
        EXPECT_TRUE(SOSUI_Stream.Playing);
        EXPECT_EQ(SOSUI_StreamLoop, 1);
        EXPECT_EQ(MUSIC_Request, nullptr) << "found at once: no transfer";
        EXPECT_EQ(MUSIC_FromMemory, c.memory);
        EXPECT_EQ(SOSUI_Stream.FromMemory, c.memory);
        EXPECT_EQ(SOSUI_Stream.File != nullptr, !c.memory);
        if (c.memory) {
            ASSERT_NE(MUSIC_Image, nullptr);
            EXPECT_EQ(MUSIC_ImageBytes, int32_t(bytes));
            EXPECT_EQ(SOSUI_Stream.Image, MUSIC_Image);
            EXPECT_EQ(SOSUI_Stream.ImageLength, int32_t(bytes));
            EXPECT_EQ(std::vector<uint8_t>(MUSIC_Image, MUSIC_Image + bytes),
                      ReadFile(c.inCache ? CD_CacheDir + name : Path("music/" + name)));
        } else {
            EXPECT_EQ(MUSIC_Image, nullptr);
            EXPECT_EQ(MUSIC_ImageBytes, 0);
        }
        EXPECT_EQ(SOSUI_Stream.FadeDirection, 1);
        EXPECT_EQ(SOSUI_Stream.FadeSteps, 20);
        EXPECT_EQ(SOSUI_Stream.FadeVolume, 0x3FFF);
        EXPECT_EQ(SOSUI_Stream.FadeDelay, 50) << "a second in 20 steps";
        // The music is 16-bit and the kit plays each half at the record's volume.
        EXPECT_EQ(SOSUI_Stream.Bits, 16);
        EXPECT_EQ(SOSUI_Stream.Half[0].flags, SOS_SF_16BIT | SOS_SF_VOLUME);
        EXPECT_EQ(SOSUI_Stream.Half[1].flags, SOS_SF_16BIT | SOS_SF_VOLUME);
        // Stopped: nothing plays, the stream lets go of its file and halves,
        // the memory copy is given back, the request is still remembered
        // for a restart.
        StopSoundStream(0, 0);
        EXPECT_FALSE(SOSUI_Stream.Playing);
        EXPECT_TRUE(StreamHoldsNothing());
        EXPECT_EQ(MUSIC_Image, nullptr);
        EXPECT_EQ(MUSIC_ImageBytes, 0);
        EXPECT_EQ(MUSIC_LastType, c.type);
        EXPECT_STREQ(MUSIC_LastFile, name.c_str());
        RestartSoundStream();
        EXPECT_TRUE(SOSUI_Stream.Playing);
        EXPECT_EQ(MUSIC_FromMemory, c.memory);
        StopSoundStream(0, 0);
    }
}

// Not in the cache, types 0 and 1 fetch the file from the given directory
// through the cache and the music waits for it: silent until the whole file
// is read, then playing from its copy in the cache (type 0) or in memory
// (type 1). Its transfer gives way to every other: one asked for after it is
// read first. A new start drops the one still pending.
TEST_F(ScreenMusic, MusicNotAtHandIsFetchedThroughTheCache)
{
    auto serviceUntil = [](auto done) {
        for (int i = 0; i < 100000 && !done() && (CD_Busy || CD_QueueCount || CD_CurRequest); i++)
            ServiceCDRequests();
    };
    // The piece playing, told by its length (each is of its own length).
    auto playing = [] {
        struct stat st {};
        if (SOSUI_Stream.FromMemory) return size_t(SOSUI_Stream.ImageLength);
        return SOSUI_Stream.File && ::fstat(fileno(SOSUI_Stream.File), &st) == 0 ? size_t(st.st_size) : size_t(0);
    };
    Tune(Path("music/far.cmp"), 33075);
    Tune(Path("music/other.cmp"), 44100);
    const size_t near = Tune(CD_CacheDir + "near.cmp");
    const std::vector<uint8_t> far = ReadFile(Path("music/far.cmp"));
    for (const uint8_t type : {0, 1}) {
        SCOPED_TRACE(int(type));
        std::filesystem::remove(CD_CacheDir + "far.cmp");
        std::filesystem::remove(CD_CacheDir + "other.cmp");
        ASSERT_EQ(StartEnds(type, "music\\", "far.cmp"), "");
        EXPECT_FALSE(SOSUI_Stream.Playing) << "the music waits for its file";
        // Another transfer asked for after it goes first.
        TCDRequest* other = QueueCDRequest("music\\", "other.cmp", 0, -1, CDF_TOCACHE, -127, nullptr, nullptr);
        ASSERT_NE(other, nullptr);
        serviceUntil([&] { return other->State == CDR_DONE; });
        EXPECT_EQ(other->State, CDR_DONE);
        EXPECT_FALSE(SOSUI_Stream.Playing) << "the music's file read before the other";
        serviceUntil([] { return false; });
        FreeCDRequest(other, 0, 0);
        // The whole file read: the music plays, from the cache's copy or from
        // memory.
        EXPECT_TRUE(SOSUI_Stream.Playing);
        EXPECT_EQ(SOSUI_Stream.FromMemory, type == 1);
        if (type == 1) {
            ASSERT_NE(SOSUI_Stream.Image, nullptr);
            EXPECT_EQ(std::vector<uint8_t>(SOSUI_Stream.Image, SOSUI_Stream.Image + SOSUI_Stream.ImageLength), far);
            EXPECT_FALSE(std::filesystem::exists(CD_CacheDir + "far.cmp")) << "a memory copy leaves no file";
        } else {
            EXPECT_EQ(ReadFile(CD_CacheDir + "far.cmp"), far);
            EXPECT_NE(SOSUI_Stream.File, nullptr);
        }
        StopSoundStream(0, 0);

        // Another piece asked for while the file is still to come: the
        // pending transfer goes, the new piece plays on and the first never
        // comes.
        std::filesystem::remove(CD_CacheDir + "far.cmp");
        ASSERT_EQ(StartEnds(type, "music\\", "far.cmp"), "");
        ASSERT_EQ(StartEnds(0, "music\\", "near.cmp"), "");
        serviceUntil([] { return false; });
        EXPECT_TRUE(SOSUI_Stream.Playing);
        EXPECT_EQ(playing(), near) << "the dropped piece came after all";
        StopSoundStream(0, 0);
    }
}

// Short of room on the disk (under the file's length + 1,024,000 bytes
// free), the cache is purged for that much first: the transfer is queued
// when the purge freed enough, and the game stops when it could not.
TEST_F(ScreenMusic, ACacheShortOfRoomIsPurgedFirst)
{
    // 1,100,000 bytes of the cache's own: more than a small file's need.
    std::vector<uint8_t> big(1100000);
    for (size_t i = 0; i < big.size(); i++) big[i] = uint8_t(i * 31);
    WriteFile(Path("music/big.cmp"), big);
    TCDRequest* r = QueueCDRequest("music\\", "big.cmp", 0, -1, CDF_TOCACHE, -128, nullptr, nullptr);
    ASSERT_NE(r, nullptr);
    for (int i = 0; i < 100000 && (CD_Busy || CD_QueueCount); i++) ServiceCDRequests();
    ASSERT_EQ(r->State, CDR_DONE);
    FreeCDRequest(r, 0, 0);
    ASSERT_TRUE(std::filesystem::exists(CD_CacheDir + "big.cmp"));
    const size_t far = Tune(Path("music/far.cmp"));
    Tune(Path("music/far2.cmp"));

    // Exactly the file's length + 1,024,000 free is room enough: nothing purged.
    Dos_SimulateDiskFree('C', int64_t(far) + 1024000);
    EXPECT_EQ(StartEnds(0, "music\\", "far.cmp"), "");
    EXPECT_NE(MUSIC_Request, nullptr);
    EXPECT_TRUE(std::filesystem::exists(CD_CacheDir + "big.cmp")) << "purged with room enough";
    StopSoundStream(0, 0);

    Dos_SimulateDiskFree('C', 1000);
    EXPECT_EQ(StartEnds(0, "music\\", "far.cmp"), "");
    EXPECT_NE(MUSIC_Request, nullptr);
    EXPECT_FALSE(std::filesystem::exists(CD_CacheDir + "big.cmp")) << "purged for the room";
    // Nothing of the cache's own is left to purge.
    EXPECT_EQ(StartEnds(0, "music\\", "far2.cmp"), "ENTRANC1:STARTSOUNDSTREAM(2)");
    Dos_SimulateDiskFree('C', -1);
}

// A transfer refused (the queue of ten is full) stops the game.
TEST_F(ScreenMusic, ARefusedTransferStopsTheGame)
{
    Tune(Path("music/far.cmp"));
    std::vector<TCDRequest*> held;
    while (TCDRequest* r = QueueCDRequest("music\\", "far.cmp", 0, -1, CDF_TOCACHE, -128, nullptr, nullptr)) {
        held.push_back(r);
        if (held.size() > 20) break;
    }
    EXPECT_EQ(held.size(), size_t(CD_QUEUE_MAX));
    EXPECT_EQ(StartEnds(0, "music\\", "far.cmp"), "ENTRANC1:STARTSOUNDSTREAM(3)");
    for (TCDRequest* r : held) FreeCDRequest(r, 1, 1);
}

// The stops, each with its own marker: a type-2 file that is not there; a
// file neither where it is looked for first nor in its directory.
TEST_F(ScreenMusic, MusicThatCannotBeFoundStopsTheGameNamingWhere)
{
    struct Case {
        uint8_t type;
        const char* marker;
    };
    const Case cases[] = {
        {2, "ENTRANC1:STARTSOUNDSTREAM(0)"},
        {0, "ENTRANC1:STARTSOUNDSTREAM(1)"},
        {1, "ENTRANC1:STARTSOUNDSTREAM(1)"},
        {3, "ENTRANC1:STARTSOUNDSTREAM(1)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(int(c.type));
        EXPECT_EQ(StartEnds(c.type, "music\\", "none.cmp"), c.marker);
        EXPECT_EQ(MUSIC_Request, nullptr);
    }
}

// ---- too little memory ------------------------------------------------

// The memory the process holds now and 128 KB more, while it lives: a block
// of a few hundred kilobytes is refused.
class TMemoryLimit {
public:
    TMemoryLimit()
    {
        getrlimit(RLIMIT_AS, &kept_);
        long pages = 0;
        std::ifstream("/proc/self/statm") >> pages;
        rlimit tight = kept_;
        tight.rlim_cur = rlim_t(pages) * rlim_t(sysconf(_SC_PAGESIZE)) + (rlim_t(128) << 10);
        setrlimit(RLIMIT_AS, &tight);
    }
    ~TMemoryLimit() { setrlimit(RLIMIT_AS, &kept_); }

private:
    rlimit kept_{};
};

// Each case runs in a child started afresh, told (for the sanitizer build)
// to give back no block when memory runs out rather than end the program.
class ScreenMusicDeathTest : public ScreenMusic {
protected:
    void SetUp() override
    {
        ScreenMusic::SetUp();
        keptStyle_ = GTEST_FLAG_GET(death_test_style);
        GTEST_FLAG_SET(death_test_style, "threadsafe");
        const char* options = std::getenv("ASAN_OPTIONS");
        hadOptions_ = options != nullptr;
        keptOptions_ = options ? options : "";
        setenv("ASAN_OPTIONS", (keptOptions_ + (hadOptions_ ? ":" : "") + "allocator_may_return_null=1").c_str(), 1);
    }
    void TearDown() override
    {
        if (hadOptions_) setenv("ASAN_OPTIONS", keptOptions_.c_str(), 1);
        else unsetenv("ASAN_OPTIONS");
        GTEST_FLAG_SET(death_test_style, keptStyle_);
        ScreenMusic::TearDown();
    }
    // In the child: the marker the start ends with under the limit, told on
    // the terminal; the child's folder removed.
    template <typename F> [[noreturn]] void TellEnd(F start)
    {
        std::string marker;
        {
            TMemoryLimit limit;
            try {
                start();
            } catch (const TMarkedEnd& e) {
                marker = e.marker;
            }
        }
        std::error_code ec;
        std::filesystem::remove_all(dir_, ec);
        std::fprintf(stderr, "end %s|\n", marker.c_str());
        std::fflush(stderr);
        std::_Exit(0);
    }

private:
    std::string keptStyle_, keptOptions_;
    bool hadOptions_ = false;
};

// Music played from memory that finds no room for its copy stops the game
// with the marker of that step. A background animation streamed through a
// ring that finds no room for it, nor for the 200 KB ring it falls back on,
// stops it with the marker that blames memory. Both files are 1 MB, their
// bytes past the animation's frames holes never read.
TEST_F(ScreenMusicDeathTest, TooLittleMemoryStopsTheGameNamingIt)
{
    const std::string music = Path("music/big.cmp");
    WriteFile(music, {1, 2, 3, 4});
    std::filesystem::resize_file(music, 1 << 20);
    std::vector<flcfile::Bytes> frames(2, flcfile::Bytes(16 * 12, 40));
    std::vector<uint8_t> flic = flcfile::WriteFlc(16, 12, frames, nullptr, 70);
    const int32_t size = 1 << 20; // the header's size: the whole file
    std::memcpy(flic.data(), &size, sizeof size);
    WriteFile(Path("big.flc"), flic);
    std::filesystem::resize_file(Path("big.flc"), size_t(size));
    EXPECT_EXIT(TellEnd([] { StartSoundStream(3, "music\\", "big.cmp", 1.0f, 20); }), testing::ExitedWithCode(0),
                "end ENTRANC1:STARTSOUNDSTREAM\\(4\\)\\|");
    EXPECT_EXIT(TellEnd([] { StartFlic(0, 0, "big.flc", 0, FLC_STREAM, 1 << 20, 0.0f, nullptr); }),
                testing::ExitedWithCode(0), "end OOPS ==> ENTRANC1\\(StartFlic\\): No RAM for FLIC\n\\|");
}

// With the music off a start stops what plays and only remembers the
// request; turned on again nothing plays until the restart. Before any
// start a restart does nothing.
TEST_F(ScreenMusic, MusicOffStopsThePieceAndRemembersTheNext)
{
    Tune(Path("music/a.cmp"));
    Tune(Path("music/b.cmp"));
    RestartSoundStream();
    EXPECT_FALSE(SOSUI_Stream.Playing);
    EXPECT_EQ(MUSIC_LastFadeSteps, -999);

    ASSERT_EQ(StartEnds(2, "music\\", "a.cmp"), "");
    ASSERT_TRUE(SOSUI_Stream.Playing);
    GameState.MusicOn = 0;
    ASSERT_EQ(StartEnds(3, "music\\", "b.cmp"), "");
    EXPECT_FALSE(SOSUI_Stream.Playing);
    EXPECT_TRUE(StreamHoldsNothing());
    EXPECT_EQ(MUSIC_Image, nullptr);
    EXPECT_EQ(MUSIC_LastType, 3);
    EXPECT_STREQ(MUSIC_LastFile, "b.cmp");
    GameState.MusicOn = 1;
    EXPECT_FALSE(SOSUI_Stream.Playing);
    RestartSoundStream();
    EXPECT_TRUE(SOSUI_Stream.Playing);
    EXPECT_EQ(MUSIC_ImageBytes, int32_t(ReadFile(Path("music/b.cmp")).size()));
}

// A background animation replaces the one before, stands where it is put,
// loops for ever from its first frame (shown at once, preloaded or
// streamed) with its start at the clock's tick; finished, it plays to its
// last frame and is gone.
TEST_F(ScreenMusic, ABackgroundAnimationLoopsFromItsFirstFrameWhereItIsPut)
{
    std::filesystem::create_directories(Path("vexflics"));
    std::filesystem::create_directories(Path("anim"));
    std::vector<flcfile::Bytes> frames;
    for (int k = 0; k < 5; k++) frames.push_back(flcfile::Bytes(16 * 12, uint8_t(40 + k)));
    const flcfile::Palette pal = RampPalette();
    WriteFile(Path("vexflics/back.flc"), flcfile::WriteFlc(16, 12, frames, &pal, 70));
    WriteFile(Path("anim/back.flc"), flcfile::WriteFlc(16, 12, frames, &pal, 70));
    struct Case {
        uint8_t fromFlicsDir;
        const char* name;
        int mode;
        int x, y;
    };
    const Case cases[] = {{1, "back.flc", FLC_PRELOAD, 100, 50}, {0, "anim\\back.flc", FLC_STREAM, 300, 200}};
    const int32_t inUse = PoolInUse("animations");
    SOSClock += 4321; // a start is stamped with the tick it happens at (the clock only goes on)
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SOSClock += 1000;
        MW_BackColor(0);
        MW_EraseRect(0, 0, MW_SCREEN_W, MW_SCREEN_H);
        StartFlic(c.x, c.y, c.name, c.fromFlicsDir, c.mode, 65536, 0.5f, nullptr);
        // the one before is freed, so its address may come back: the place and mode tell them apart
        ASSERT_NE(CurFlic, nullptr);
        EXPECT_EQ(CurFlic->Mode, c.mode);
        EXPECT_EQ(CurFlic->IsPlaying, 1);
        EXPECT_EQ(CurFlic->X, c.x);
        EXPECT_EQ(CurFlic->Y, c.y);
        EXPECT_EQ(CurFlic->LoopCount, -1);
        EXPECT_EQ(CurFlic->StartTick, SOSClock);
        EXPECT_EQ(MW_ScreenPixels[(c.y + 5) * MW_SCREEN_W + c.x + 5], 40) << "its first frame shown";
        EXPECT_EQ(PoolInUse("animations"), inUse + 1) << "the one before is closed";
        // Streamed, its half second is read ahead first; the clock standing
        // still meanwhile, that is the whole small file.
        if (c.mode == FLC_STREAM) {
            EXPECT_EQ(CurFlic->CurFrameToLoad, -1);
        }
        EXPECT_EQ(MW_ScreenPixels[(c.y + 5) * MW_SCREEN_W + c.x - 1], 0) << "nothing beside it";
    }
    FinishBackgroundFlic();
    EXPECT_EQ(CurFlic, nullptr);
    EXPECT_EQ(MW_ScreenPixels[205 * MW_SCREEN_W + 305], 44) << "ended on its last frame";
}

// The exit icon loops; on the map views (201-203) its pace follows the
// clock: standing still at speed 0, trunc(1000 / 2.0) = 500 ticks a frame at
// speed 1, trunc(1000 / 6.0) = 166 at speed 2; 100 elsewhere. Paused it
// stands; resumed it plays again unless a map view stands with the clock.
TEST_F(ScreenMusic, TheExitIconKeepsThePaceOfItsScreen)
{
    std::filesystem::create_directories(Path("vexflics"));
    std::vector<flcfile::Bytes> frames;
    for (int k = 0; k < 4; k++) frames.push_back(flcfile::Bytes(16 * 12, uint8_t(20 + k)));
    const flcfile::Palette pal = RampPalette();
    WriteFile(Path("vexflics/exit.flc"), flcfile::WriteFlc(16, 12, frames, &pal, 70));
    struct Case {
        int32_t screen;
        int16_t speed;
        int32_t delay;
        bool playing;
    };
    const Case cases[] = {
        {201, 0, 0, false}, {202, 1, 500, true}, {203, 2, 166, true}, {201, 2, 166, true},
        {200, 0, 100, true}, {204, 1, 100, true}, {700, 0, 100, true},
    };
    const int32_t inUse = PoolInUse("animations");
    SOSClock += 9876;
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.screen) + " speed " + std::to_string(c.speed));
        SOSClock += 100;
        GameState.ScreenCode = c.screen;
        GameState.ClockSpeed = c.speed;
        StartExitIcon("exit.flc", 587, 434);
        ASSERT_NE(CurFlic, nullptr);
        EXPECT_EQ(CurFlic->Header.Speed, c.delay);
        EXPECT_EQ(CurFlic->IsPlaying, c.playing);
        EXPECT_EQ(CurFlic->LoopCount, -1) << "it loops for ever";
        EXPECT_EQ(CurFlic->StartTick, SOSClock);
        EXPECT_EQ(MW_ScreenPixels[440 * MW_SCREEN_W + 590], 20) << "its first frame shown";
        EXPECT_EQ(PoolInUse("animations"), inUse + 1) << "the icon before is closed";
        PauseExitIcon();
        EXPECT_EQ(CurFlic->IsPlaying, 0);
        ResumeExitIcon();
        EXPECT_EQ(CurFlic->IsPlaying, c.playing);
    }
    CloseBackgroundFlic();
    EXPECT_EQ(CurFlic, nullptr);
    PauseExitIcon(); // nothing to pause or resume
    ResumeExitIcon();
    try {
        StartExitIcon("none.flc", 0, 0);
        ADD_FAILURE() << "a missing icon goes on";
    } catch (const TMarkedEnd& e) {
        EXPECT_EQ(e.marker, "MAPVIEW1:STARTEXITICON(0)");
    }
}

} // namespace
