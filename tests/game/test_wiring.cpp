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
