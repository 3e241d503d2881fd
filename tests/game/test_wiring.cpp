// The game's wiring: once the game has started and a world is in play,
// every routine the lower layers call back through their ports is the
// game's own. A port left empty turns its feature off without a word (the
// lower layers skip an empty hook), so each is checked here by its place.
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include <cstring>

#include "advisors/advport.h"
#include "platform/mw.h"
#include "shell/curcountry.h"
#include "shell/vrellstate.h"
#include "sim/CRISIS.h"
#include "sim/QSTUFF.h"
#include "traitor/VRELL.h"
#include "traitor/vrellplot.h"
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
    int status = -1;
    const std::vector<std::string> lines = worldrun::LinesOfChild(VV_GAMEDIR, "gainfactor", GainChild, &status);
    ASSERT_EQ(status, 0);
    EXPECT_EQ(lines, (std::vector<std::string>{"mode 3 popularity 52.5", "mode 2 popularity 52.5"}));
}

namespace {

// A seed of the traitor's plan as his own queue holds it, carried out by the
// simulation's executor in a Gambit at level one.
[[noreturn]] void SeedChild(const fs::path& dir, const fs::path& result)
{
    worldrun::StartGame(dir);
    std::ofstream r(result);
    worldrun::NewWorld(11, 3);
    VRELL_UseClick = 0; // the traitor's delays in whole days
    TVrellState& s = VRELL_State;
    const int16_t country = s.AssassinationList[1];
    r << "state " << int(s.AssassinationState[1]) << "\n";
    QueueSeedEspionage(0, country, LIST_ASSASSINATION, 5);
    auto find = [&](int16_t type, int16_t code) {
        for (int i = 0; i < QSTUFF_QueueCount; ++i) {
            const TQueueRec& q = QSTUFF_Queue[i];
            if (q.RecordStatus == RS_PENDING && q.EventType == type && q.eventcode == code && q.VictimCountry == country)
                return i;
        }
        return -1;
    };
    const int seed = find(ET_VV_ACTION, VVC_SEED_ESPIONAGE);
    r << "seed queued " << (seed >= 0) << " state " << int(s.AssassinationState[1]) << "\n";
    const uint32_t now = VrellNow();
    const int16_t counted = s.EventsThisPhase;
    ExecuteQueueEntry(int16_t(seed));
    const int esp = find(ET_PLAYER_ACTION, ACT_ESPIONAGE);
    if (esp >= 0) {
        const TQueueRec& q = QSTUFF_Queue[esp];
        r << "espionage by " << q.ActingCountry << " parent " << q.Parent << " days "
          << (double(q.timevalue) - double(now)) / 86400.0 << "\n";
    } else {
        r << "no espionage\n";
    }
    r << "state " << int(s.AssassinationState[1]) << " counted " << s.EventsThisPhase - counted << "\n";
    r.close();
    std::_Exit(0);
}

} // namespace

// The traitor's seed for the second country of his assassination list,
// carried out by the simulation's executor, reaches the traitor game: the
// country goes from idle (0) through seeded (1) to scheduled (2), the U.S.
// (162) espionage against it is queued for the assassination list (parent
// -1) the seed's five days on, and the phase counts one more event.
TEST(WiringInPlay, ASeedOfTheTraitorsPhaseQueuesItsEspionage)
{
    if (!worldrun::HasGameDir(VV_GAMEDIR)) GTEST_SKIP() << "no game directory built at " << VV_GAMEDIR;
    int status = -1;
    const std::vector<std::string> lines = worldrun::LinesOfChild(VV_GAMEDIR, "seed", SeedChild, &status);
    ASSERT_EQ(status, 0);
    EXPECT_EQ(lines, (std::vector<std::string>{"state 0", "seed queued 1 state 1", "espionage by 162 parent -1 days 5",
                                               "state 2 counted 1"}));
}

namespace {

// The texts drawn, one a line.
std::string g_drawn;
void NoteDrawn(const TMwPort*, const TMwRect*, const char* text, int length)
{
    g_drawn += std::string(text, size_t(length)) + "\n";
}

// A stop order against the traitor's espionage of the first country of his
// assassination list in a Gambit at level one, 20 days ahead, in a world
// whose traitor game holds no seated traitor (place -1, which a saved world
// may hold); the chance shown by the developer switch.
[[noreturn]] void StopChild(const fs::path& dir, const fs::path& result)
{
    worldrun::StartGame(dir);
    std::ofstream r(result);
    worldrun::NewWorld(11, 3);
    ScheduleVrellEspionage(VRELL_State.AssassinationList[0], LIST_ASSASSINATION, 20);
    int at = -1;
    for (int i = 0; i < QSTUFF_QueueCount && at < 0; ++i) {
        const TQueueRec& q = QSTUFF_Queue[i];
        if (q.RecordStatus == RS_PENDING && q.VVCaseId != -1 && q.EventType == ET_PLAYER_ACTION) at = i;
    }
    r << "traitor's action " << (at >= 0) << "\n";
    if (at >= 0) {
        TQueueRec& q = QSTUFF_Queue[at];
        q.timevalue = uint32_t(GAME_EPOCH) + GameState.GameSeconds + 20 * 86400;
        VRELL_State.CabPos = -1;
        const int8_t v[4] = {10, 40, 5, 2};
        std::memcpy(&VRELL_Values[3][5], v, 4);
        VRELL_State.StopAttempts = 0;
        CUR_USSummary->LER = 0.5;
        GameState.Popularity = 60.0f;
        VORTEX_SelectedEvent = int16_t(at);
        DEV_ShowStopChance = 1;
        MW_SetTextHook(NoteDrawn);
        uint8_t cancelled = 0;
        std::free(ResolveCrisisOption(77, US_COUNTRY, q.ActingCountry, q.VictimCountry, q.eventcode, CO_STOP_ACTION,
                                      &cancelled));
        MW_SetTextHook(nullptr);
        r << g_drawn;
    }
    r.close();
    std::_Exit(0);
}

} // namespace

// The stop order's chance Q = V6 - (phase - 1) x V7 - (the traitor's power -
// (U.S. LER x 100 + popularity) / 2) + 15 - V8 x n + U with no traitor
// seated: his power counts 0. V5..V8 = 10, 40, 5, 2, phase 1, LER 0.5,
// popularity 60, no earlier attempt, 20 days ahead (U = 50):
// Q = 40 - 0 - (0 - 55) + 15 - 0 + 50 = 160.
TEST(WiringInPlay, WithNoTraitorInTheCabinetHisPowerCountsNothingInAStopOrder)
{
    if (!worldrun::HasGameDir(VV_GAMEDIR)) GTEST_SKIP() << "no game directory built at " << VV_GAMEDIR;
    int status = -1;
    const std::vector<std::string> lines = worldrun::LinesOfChild(VV_GAMEDIR, "stopchance", StopChild, &status);
    ASSERT_EQ(status, 0);
    EXPECT_EQ(lines, (std::vector<std::string>{"traitor's action 1", "160.00%"}));
}
