// The traitor's nuclear attack on the United States, played in a child on
// the real start-up and a new Gambit world: the presidency ends with the
// attacking country + 500 and the game-over screen, even when the second
// film of the scene cannot be opened.
#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "game/world_run.h"
#include "traitor/vrellplot.h"
#include "traitor/vrellport.h"

namespace {
namespace fs = std::filesystem;

std::ofstream* g_result = nullptr;

[[noreturn]] void RunChild(const fs::path& dir, const fs::path& result)
{
    worldrun::StartGame(dir);
    worldrun::NewWorld(7, 3);
    std::ofstream r(result);
    g_result = &r;
    VRELL_Port.LeaveSector = [](int16_t, uint8_t) { *g_result << "leave\n"; };
    VRELL_Port.ShowGameOver = [] { *g_result << "game over " << GAME_EndReason << "\n"; };
    fs::remove(dir / "cinema" / "us_nuke.flc");
    r << "film " << fs::exists(dir / "cinema" / "cinpnuk3.flc") << "\n";
    NukeUnitedStates(-1, 0, 1.0, 0, -1, 25, 0);
    r << "end " << GAME_EndReason << " pumping " << int(!GameState.PumpInterrupted) << "\n";
    r.close();
    std::_Exit(0);
}

// Both films there: the developer's viewer (save flag 1) plays the scene
// and gives the game back; the queue's call (flag 0) ends the presidency
// with the attacking country + 500.
[[noreturn]] void RunWholeScene(const fs::path& dir, const fs::path& result)
{
    worldrun::StartGame(dir);
    worldrun::NewWorld(7, 3);
    std::ofstream r(result);
    g_result = &r;
    VRELL_Port.LeaveSector = [](int16_t, uint8_t) { *g_result << "leave\n"; };
    VRELL_Port.ShowGameOver = [] { *g_result << "game over " << GAME_EndReason << "\n"; };
    r << "films " << fs::exists(dir / "cinema" / "cinpnuk3.flc") << " " << fs::exists(dir / "cinema" / "us_nuke.flc")
      << "\n";
    NukeUnitedStates(-1, 0, 1.0, 0, -1, 37, 1);
    r << "viewer " << GAME_EndReason << " pumping " << int(!GameState.PumpInterrupted) << "\n";
    NukeUnitedStates(-1, 0, 1.0, 0, -1, 37, 0);
    r << "end " << GAME_EndReason << " pumping " << int(!GameState.PumpInterrupted) << "\n";
    r.close();
    std::_Exit(0);
}

} // namespace

TEST(NuclearAttackOnTheUS, TheViewerGivesTheGameBackAndTheQueuesCallEndsIt)
{
    if (!worldrun::HasGameDir(VV_GAMEDIR)) GTEST_SKIP() << "no game directory built at " << VV_GAMEDIR;
    int status = -1;
    const std::vector<std::string> lines = worldrun::LinesOfChild(VV_GAMEDIR, "nukeusall", RunWholeScene, &status);
    ASSERT_EQ(status, 0) << "the child ended early";
    EXPECT_EQ(lines, (std::vector<std::string>{"films 1 1", "viewer 0 pumping 1", "leave", "game over 537",
                                               "end 537 pumping 0"}));
}

TEST(NuclearAttackOnTheUS, WithoutItsSecondFilmTheSceneStillEndsThePresidency)
{
    if (!worldrun::HasGameDir(VV_GAMEDIR)) GTEST_SKIP() << "no game directory built at " << VV_GAMEDIR;
    int status = -1;
    const std::vector<std::string> lines = worldrun::LinesOfChild(VV_GAMEDIR, "nukeus", RunChild, &status);
    ASSERT_EQ(status, 0) << "the child ended early";
    EXPECT_EQ(lines, (std::vector<std::string>{"film 1", "leave", "game over 525", "end 525 pumping 0"}));
}
