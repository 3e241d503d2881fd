// A game at rest rests: on the hub and on the world map, with no input, the
// main loop lets virtual time pass to its next service's time instead of
// making a pass every millisecond, and the game goes exactly as it goes
// polling (a poll hook of the test's own keeps it polling): the clock steps
// once a second, the screen ends the same, at the same time. So it does with
// its music, in the game as a player installs it: the loop wakes where a
// half of the music's stream has played out, and the music sounds the same
// to the frame, also when it is read from the CD (the Minimum install). On
// the Event Vortex its greeting, its music and the random sounds of its
// ambience sound at their own times as they do polling.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "game/ENTRANC1.h"
#include "game/e2e_fixture.h"
#include "engine/sosui.h"
#include "engine/stream.h"
#include "platform/framebuf.h"
#include "platform/headless.h"
#include "platform/plat.h"
#include "platform/sos.h"
#include "engine/cdrom.h"
#include "shell/screenmedia.h"
#include "sectors/VORTEX1.h"
#include "tests/hang_guard.h"
#include "world_run.h"

namespace {
namespace fs = std::filesystem;

fs::path GameDir() { return fs::read_symlink("/proc/self/exe").parent_path().parent_path() / "gamedir"; }

void Watching() {}

constexpr int IDLE_SECONDS = 20;

// The child: a new world on the screen, the main loop for the idle seconds.
std::map<std::string, std::string> IdleRun(bool onMap, bool watched)
{
    int code = -1;
    const auto lines = worldrun::LinesOfChild(
        GameDir(), onMap ? "rest_map" : "rest_hub",
        [onMap, watched](const fs::path& dir, const fs::path& result) {
            if (!std::freopen("/dev/null", "w", stdout)) std::_Exit(2);
            worldrun::StartGame(dir);
            worldrun::NewWorld(19930101);
            GameState.ClockSpeed = 1;
            JumpToEntrance();
            if (onMap) MapsJumpPoint_CLICK(nullptr);
            if (watched) Plat_AddPollHook(Watching);
            char script[64];
            std::snprintf(script, sizeof script, "wait %d\nquit\n", IDLE_SECONDS * 1000);
            if (Headless_SetScript(script) != 0) std::_Exit(3);
            const uint64_t t0 = Plat_NowMicros();
            const uint32_t presents0 = Headless_PresentCount();
            const int32_t seconds0 = GameState.GameSeconds;
            RunMainLoop();
            uint64_t screen = 1469598103934665603ull;
            worldrun::Mix(screen, MW_ScreenPixels, sizeof MW_ScreenPixels);
            FILE* f = std::fopen(result.c_str(), "w");
            if (!f) std::_Exit(4);
            std::fprintf(f, "us %llu clock %u hours %d screen %llu code %d presents %u\n",
                         (unsigned long long)(Plat_NowMicros() - t0), SOSClock,
                         (int)((GameState.GameSeconds - seconds0) / 3600), (unsigned long long)screen,
                         (int)GameState.ScreenCode, Headless_PresentCount() - presents0);
            std::fclose(f);
        },
        &code);
    EXPECT_EQ(code, 0);
    return lines.empty() ? std::map<std::string, std::string>{} : worldrun::Fields(lines[0]);
}

TEST(GameAtRest, RestsOnTheHubAndTheMapAsItWouldGoPolling)
{
    if (!worldrun::HasGameDir(GameDir())) GTEST_SKIP() << "no game directory built";
    for (bool onMap : {false, true}) {
        SCOPED_TRACE(onMap ? "world map" : "hub");
        const auto polled = IdleRun(onMap, true);
        const auto rested = IdleRun(onMap, false);
        ASSERT_FALSE(polled.empty());
        ASSERT_FALSE(rested.empty());
        EXPECT_EQ(rested.at("code"), onMap ? "201" : "200");
        for (const char* key : {"us", "clock", "hours", "screen", "code"}) EXPECT_EQ(rested.at(key), polled.at(key)) << key;
        // On the map the clock runs at a game hour a real second (its first
        // step a second after the screen opened); before a door it stands.
        if (onMap) {
            EXPECT_GE(std::stoi(rested.at("hours")), IDLE_SECONDS - 1);
        }
        // Polling, every millisecond is a pass (each shows the frame twice);
        // resting, a pass comes when a service acts: the hover test every
        // quarter second, the clock every second, the door's film frames.
        EXPECT_GT(std::stoi(polled.at("presents")), IDLE_SECONDS * 1900);
        EXPECT_LT(std::stoi(rested.at("presents")), IDLE_SECONDS * 100);
    }
}

// The child on a copy of the installed game: started as a player starts it
// (music and sounds on), a new world, the hub, the world map or the Event
// Vortex for the idle seconds with the mix captured from before the screen's
// music starts.
// REST_CD_CHANGE: the hub, its music read from a slow drive, then other
// music asked for while the hub's is still being read; REST_CD_AFTER: the
// same long after the hub's music was read whole.
enum TRestScreen { REST_HUB, REST_MAP, REST_VORTEX, REST_CD_CHANGE, REST_CD_AFTER };
const char* const REST_SCREEN_NAMES[] = {"hub", "world map", "Event Vortex", "music asked for while other music is read",
                                         "music asked for after the last was read"};

std::map<std::string, std::string> MusicRun(const fs::path& install, TRestScreen where, bool watched,
                                            int seconds = IDLE_SECONDS)
{
    const fs::path root = fs::temp_directory_path() / ("vv_rest_music_" + std::to_string(::getpid()));
    fs::remove_all(root);
    fs::create_directories(root);
    e2e::CopyInstalledDrive(install, root / "hd");
    const fs::path dir = root / "hd" / "VV";
    const fs::path out = root / "report.txt";
    std::fflush(nullptr);
    const pid_t pid = ::fork();
    if (pid == 0) {
        if (!e2e::EnterInstalledGame(dir, root / "files.log")) std::_Exit(120);
        if (!std::freopen((root / "child.log").c_str(), "w", stdout)) std::_Exit(121);
        char a0[] = "vv", a1[] = "/s";
        char* argv[] = {a0, a1, nullptr};
        Plat_Shutdown();
        Plat_SelectBackend(PLAT_BACKEND_HEADLESS);
        if (Plat_Init() != 0) std::_Exit(122);
        StartUp(2, argv);
        worldrun::AfterStartUp() = GameState;
        worldrun::NewWorld(19930101);
        GameState.ClockSpeed = 1;
        SOS_MixCaptureStart();
        JumpToEntrance();
        if (where == REST_MAP) MapsJumpPoint_CLICK(nullptr);
        if (where == REST_VORTEX) VortexJumpPoint_CLICK(nullptr);
        if (watched) Plat_AddPollHook(Watching);
        int firstState = -1, firstBytes = -1;
        if (where == REST_CD_CHANGE || where == REST_CD_AFTER) {
            // A drive that reads the stream's buffer in half a second: the
            // CD is served every 476 ms (the buffer's time less 24). Two
            // seconds in, the hub's music still being read, the Event
            // Vortex's music is asked for: the hub's request is dropped and
            // the new one waits for the CD's next service time. Or twenty
            // seconds in, the hub's music read long since, its stream
            // stopped: the CD's service time has long come, and the first
            // pass reads the new request's first block.
            const bool after = where == REST_CD_AFTER;
            GameConfig.StreamBufferMs = 500;
            if (Headless_SetScript(after ? "wait 20000\nkey Ctrl+Q\n" : "wait 2000\nkey Ctrl+Q\n") != 0)
                std::_Exit(123);
            RunMainLoop();
            GameState.QuitRequested = 0;
            if ((CD_CurRequest != nullptr) == after) std::_Exit(126);
            if (after) StopSoundStream(0, 0);
            StartScreenMusic("vorscre.cmp");
            if (after) {
                if (Headless_SetScript("wait 1\nkey Ctrl+Q\n") != 0) std::_Exit(123);
                RunMainLoop();
                GameState.QuitRequested = 0;
                if (MUSIC_Request) firstState = MUSIC_Request->State, firstBytes = MUSIC_Request->BytesDone;
            }
        }
        char script[64];
        std::snprintf(script, sizeof script, "wait %d\nquit\n", seconds * 1000);
        if (Headless_SetScript(script) != 0) std::_Exit(123);
        hangguard::Arm(300, 125);
        const uint64_t t0 = Plat_NowMicros();
        const uint32_t presents0 = Headless_PresentCount();
        RunMainLoop();
        uint64_t screen = 1469598103934665603ull;
        worldrun::Mix(screen, MW_ScreenPixels, sizeof MW_ScreenPixels);
        const int16_t* heard = nullptr;
        const size_t frames = SOS_MixCaptured(&heard);
        uint64_t sound = 1469598103934665603ull;
        worldrun::Mix(sound, heard, frames * sizeof *heard);
        uint64_t loud = 0;
        for (size_t i = 0; i < frames; ++i) loud += uint64_t(heard[i] < 0 ? -heard[i] : heard[i]);
        FILE* f = std::fopen(out.c_str(), "w");
        if (!f) std::_Exit(124);
        std::fprintf(f, "us %llu clock %u screen %llu code %d presents %u sound %llu frames %zu loudness %llu playing %d "
                     "ambience %u first %d:%d block %d\n",
                     (unsigned long long)(Plat_NowMicros() - t0), SOSClock, (unsigned long long)screen,
                     (int)GameState.ScreenCode, Headless_PresentCount() - presents0, (unsigned long long)sound, frames,
                     (unsigned long long)(frames ? loud / frames : 0), (int)SOSUI_Stream.Playing,
                     (unsigned)VORTEX_NextSoundTime, firstState, firstBytes, (int)GameConfig.StreamBufferBytes);
        std::fclose(f);
        std::fflush(nullptr);
        std::_Exit(0);
    }
    int st = 0;
    ::waitpid(pid, &st, 0);
    EXPECT_TRUE(WIFEXITED(st) && WEXITSTATUS(st) == 0) << "the child ended with " << st;
    const std::string line = e2e::FirstLine(out);
    if (!::testing::Test::HasFailure()) fs::remove_all(root);
    else std::printf("kept %s\n", root.c_str());
    return worldrun::Fields(line);
}

TEST(GameAtRest, RestsWithItsMusicOnTheHubAndTheMapAsItWouldGoPolling)
{
    std::string why;
    const fs::path install = e2e::SharedInstall(e2e::InstallSize::Recommended, &why);
    ASSERT_FALSE(install.empty()) << why;
    for (TRestScreen where : {REST_HUB, REST_MAP}) {
        const bool onMap = where == REST_MAP;
        SCOPED_TRACE(REST_SCREEN_NAMES[where]);
        const auto polled = MusicRun(install, where, true);
        const auto rested = MusicRun(install, where, false);
        ASSERT_FALSE(polled.empty());
        ASSERT_FALSE(rested.empty());
        EXPECT_EQ(rested.at("code"), onMap ? "201" : "200");
        // The music plays on to the end, and is heard (a mean level well
        // above silence) the same, frame for frame.
        EXPECT_EQ(rested.at("playing"), "1");
        EXPECT_GT(std::stoi(rested.at("loudness")), 100);
        for (const char* key : {"us", "clock", "screen", "code", "sound", "frames"})
            EXPECT_EQ(rested.at(key), polled.at(key)) << key;
        // Polling, a pass every millisecond; resting, the passes of the
        // silent screen (the hover test, the clock, the door's film frames)
        // and a few for the music: its fade-in's 20 steps of 50 ms, and a
        // half's end (every 2.3 s) and its refill.
        EXPECT_GT(std::stoi(polled.at("presents")), IDLE_SECONDS * 1900);
        EXPECT_LT(std::stoi(rested.at("presents")), IDLE_SECONDS * 100);
    }
}

// On the Minimum install the hub's music is read from the CD while the
// loop rests: each of the CD's transfers is serviced at its time, so it
// sounds as it does polling.
TEST(GameAtRestWithInput, ItsMusicFromTheCDSoundsAsItWouldPolling)
{
    std::string why;
    const fs::path install = e2e::SharedInstall(e2e::InstallSize::Minimum, &why);
    ASSERT_FALSE(install.empty()) << why;
    const auto polled = MusicRun(install, REST_HUB, true, 10);
    const auto rested = MusicRun(install, REST_HUB, false, 10);
    ASSERT_FALSE(polled.empty());
    ASSERT_FALSE(rested.empty());
    EXPECT_EQ(rested.at("code"), "200");
    EXPECT_GT(std::stoi(rested.at("loudness")), 100);
    for (const char* key : {"us", "clock", "code", "sound", "frames"}) EXPECT_EQ(rested.at(key), polled.at(key)) << key;
}

// On the Event Vortex the loop rests between its services too: the
// greeting queued as the screen opens, its music, and its ambience, a random
// sound every 5 to 8 seconds, each at its own time. Polling or resting, the
// same sounds are heard to the frame and the next sound is drawn at the same
// time.
TEST(GameAtRest, RestsOnTheEventVortexAsItWouldGoPolling)
{
    std::string why;
    const fs::path install = e2e::SharedInstall(e2e::InstallSize::Recommended, &why);
    ASSERT_FALSE(install.empty()) << why;
    const auto polled = MusicRun(install, REST_VORTEX, true);
    const auto rested = MusicRun(install, REST_VORTEX, false);
    ASSERT_FALSE(polled.empty());
    ASSERT_FALSE(rested.empty());
    EXPECT_EQ(rested.at("code"), "100");
    EXPECT_EQ(rested.at("playing"), "1");
    EXPECT_GT(std::stoi(rested.at("loudness")), 100);
    for (const char* key : {"us", "clock", "screen", "code", "sound", "frames", "ambience"})
        EXPECT_EQ(rested.at(key), polled.at(key)) << key;
    // In 20 seconds at least two of the ambience's sounds came (one every 5
    // to 8 seconds): the next is drawn from the last one's time, within 8
    // seconds of the end.
    const uint32_t end = uint32_t(std::stoul(rested.at("clock")));
    const uint32_t next = uint32_t(std::stoul(rested.at("ambience")));
    EXPECT_GT(next, end);
    EXPECT_LE(next - end, 8000u);
    // Polling, a pass every millisecond; resting, far fewer.
    EXPECT_GT(std::stoi(polled.at("presents")), IDLE_SECONDS * 1900);
    EXPECT_LT(std::stoi(rested.at("presents")), IDLE_SECONDS * 1000);
}

// From a slow drive the CD is served at its own times while the loop rests:
// music asked for while other music is being read, or after it was read,
// starts at the same frame as it does polling.
TEST(GameAtRestWithInput, MusicAskedForFromASlowCDSoundsAsItWouldPolling)
{
    std::string why;
    const fs::path install = e2e::SharedInstall(e2e::InstallSize::Minimum, &why);
    ASSERT_FALSE(install.empty()) << why;
    for (TRestScreen where : {REST_CD_CHANGE, REST_CD_AFTER}) {
        SCOPED_TRACE(REST_SCREEN_NAMES[where]);
        const auto polled = MusicRun(install, where, true, 15);
        const auto rested = MusicRun(install, where, false, 15);
        ASSERT_FALSE(polled.empty());
        ASSERT_FALSE(rested.empty());
        EXPECT_EQ(rested.at("playing"), "1");
        EXPECT_GT(std::stoi(rested.at("loudness")), 100);
        for (const char* key : {"us", "clock", "code", "sound", "frames", "first"})
            EXPECT_EQ(rested.at(key), polled.at(key)) << key;
    }
}

// Asked for long after the last transfer, the CD's service time has come:
// the first pass takes the request (state 2, being read) and reads its
// first block, the stream buffer's bytes of the installer's settings.
TEST(GameAtRestWithInput, MusicAskedForFromASlowCDIsReadAtOnceAfterAQuietTime)
{
    std::string why;
    const fs::path install = e2e::SharedInstall(e2e::InstallSize::Minimum, &why);
    ASSERT_FALSE(install.empty()) << why;
    const auto rested = MusicRun(install, REST_CD_AFTER, false, 1);
    ASSERT_FALSE(rested.empty());
    EXPECT_EQ(rested.at("first"), "2:" + rested.at("block"));
}

} // namespace
