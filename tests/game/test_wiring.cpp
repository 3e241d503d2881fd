// The game's wiring: once the game has started and a world is in play,
// every routine the lower layers call back through their ports is the
// game's own. A port left empty turns its feature off without a word (the
// lower layers skip an empty hook), so each is checked here by its place.
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "advisors/advport.h"
#include "game/player_run.h"
#include "game/world_run.h"
#include "shell/gamestate.h"
#include "sim/POPWARN.h"
#include "sectors/sectorport.h"
#include "shell/shellport.h"
#include "sim/simport.h"
#include "traitor/vrellport.h"

namespace fs = std::filesystem;

namespace {

// The places of a port's empty hooks (every member is a routine's address).
template <class Port>
std::string EmptyHooks(const Port& port)
{
    using THook = void (*)();
    static_assert(sizeof(Port) % sizeof(THook) == 0);
    THook hooks[sizeof(Port) / sizeof(THook)];
    std::memcpy(hooks, &port, sizeof hooks);
    std::string out;
    for (size_t i = 0; i < sizeof hooks / sizeof hooks[0]; ++i)
        if (!hooks[i]) out += " " + std::to_string(i);
    return out.empty() ? " none" : out;
}

class Wiring : public playerrun::PlayerTest {};

TEST_F(Wiring, EveryPortIsTheGamesOwnOnceAWorldIsInPlay)
{
    int status = -1;
    const std::vector<std::string> lines = playerrun::LinesOfChild(*this, root_ / "ports.txt", [](const fs::path& r) {
        playerrun::StartAsPlayer(3); // a Gambit: every layer in play
        std::ofstream o(r);
        o << "shell" << EmptyHooks(SHELL_Port) << "\n"
          << "sim" << EmptyHooks(SIM_Port) << "\n"
          << "sectors" << EmptyHooks(SECTOR_Port) << "\n"
          << "advisors" << EmptyHooks(ADV_Port) << "\n"
          << "traitor" << EmptyHooks(VRELL_Port) << "\n";
    }, &status);
    EXPECT_EQ(status, 0);
    const std::vector<std::string> want = {"shell none", "sim none", "sectors none", "advisors none", "traitor none"};
    EXPECT_EQ(lines, want);
}

} // namespace

namespace {

// A popularity gain of 10 at 50% in a Gambit and in Cabinet Wars.
[[noreturn]] void GainChild(const fs::path& dir, const fs::path& result)
{
    worldrun::StartGame(dir);
    std::ofstream r(result);
    for (uint8_t mode : {uint8_t(3), uint8_t(2)}) {
        worldrun::NewWorld(11, mode);
        GameState.Popularity = 50.0f;
        ShowPopularityChange(uint32_t(GAME_EPOCH) + GameState.GameSeconds, -1, 0, 1.0, -1, 10, -1, -1);
        r << "mode " << int(mode) << " popularity " << GameState.Popularity << "\n";
    }
    r.close();
    std::_Exit(0);
}

} // namespace

// The traitor game's popularity factor (the first row's 23rd value of
// vrell.txt, 1 in the data set) reaches the simulation's gain: 10 at 50%
// becomes 10 x 1 x (100 - 50) / 100 = 5, 50 x 1.05 = 52.5, in a Gambit as
// without the traitor game.
TEST(WiringInPlay, TheTraitorGamesPopularityFactorReachesAGain)
{
    if (!worldrun::HasGameDir(VV_GAMEDIR)) GTEST_SKIP() << "no game directory built at " << VV_GAMEDIR;
    const fs::path dir = worldrun::CopyGameDir(VV_GAMEDIR, "gainfactor");
    int status = -1;
    const std::vector<std::string> lines = worldrun::LinesOfChildIn(dir, "gainfactor", GainChild, &status);
    fs::remove_all(dir);
    ASSERT_EQ(status, 0);
    EXPECT_EQ(lines, (std::vector<std::string>{"mode 3 popularity 52.5", "mode 2 popularity 52.5"}));
}
