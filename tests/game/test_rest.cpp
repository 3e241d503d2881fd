// A game at rest rests: on the hub and on the world map, with no input, the
// main loop lets virtual time pass to its next service's time instead of
// making a pass every millisecond, and the game goes exactly as it goes
// polling (a poll hook of the test's own keeps it polling): the clock steps
// once a second, the screen ends the same, at the same time.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "game/ENTRANC1.h"
#include "engine/sosui.h"
#include "platform/framebuf.h"
#include "platform/headless.h"
#include "platform/plat.h"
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
} // namespace
