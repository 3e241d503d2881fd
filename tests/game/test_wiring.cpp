// The game's wiring: once the game has started and a world is in play,
// every routine the lower layers call back through their ports is the
// game's own, and what one layer hands another reaches it. A port left
// empty turns its feature off without a word (the lower layers skip an
// empty hook), so each is checked here by its place.
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "advisors/advport.h"
#include "game/game_play.h"
#include "game/game_run.h"
#include "game/world_setup.h"
#include "platform/mw.h"
#include "sectors/sectorport.h"
#include "shell/curcountry.h"
#include "shell/gamestate.h"
#include "shell/shellport.h"
#include "shell/vrellstate.h"
#include "sim/CRISIS.h"
#include "sim/POPWARN.h"
#include "sim/QSTUFF.h"
#include "sim/simport.h"
#include "traitor/VRELL.h"
#include "traitor/vrellplot.h"
#include "traitor/vrellport.h"

namespace {
namespace fs = std::filesystem;

// The places of a port's empty hooks (every member is a routine's
// address), "none" when there is none.
template <class Port>
std::string EmptyHooks(const Port& port)
{
    using THook = void (*)();
    static_assert(sizeof(Port) % sizeof(THook) == 0);
    THook hooks[sizeof(Port) / sizeof(THook)];
    std::memcpy(hooks, &port, sizeof hooks);
    std::string out;
    for (size_t i = 0; i < sizeof hooks / sizeof hooks[0]; ++i)
        if (!hooks[i]) out += (out.empty() ? "" : ",") + std::to_string(i);
    return out.empty() ? "none" : out;
}

// Each test plays in a game folder of its own (kept when it fails): the
// installed game, or a copy of the build's game directory for a world run.
class Wiring : public ::testing::Test {
protected:
    std::unique_ptr<gamerun::TGame> game_;
    gamerun::TReport Run(gamerun::TGame::TPlace place, const std::function<void()>& body)
    {
        game_ = std::make_unique<gamerun::TGame>(place);
        return game_->Run(body);
    }
};

} // namespace

TEST_F(Wiring, EveryPortIsTheGamesOwnOnceAWorldIsInPlay)
{
    const gamerun::TReport rep = Run(gamerun::TGame::Installed, [] {
        gameplay::StartAsPlayer(3); // a Gambit: every layer in play
        gamerun::Row("empty hooks")
            .Set("shell", EmptyHooks(SHELL_Port))
            .Set("sim", EmptyHooks(SIM_Port))
            .Set("sectors", EmptyHooks(SECTOR_Port))
            .Set("advisors", EmptyHooks(ADV_Port))
            .Set("traitor", EmptyHooks(VRELL_Port));
    });
    EXPECT_ROW(rep, "empty hooks", "shell=none|sim=none|sectors=none|advisors=none|traitor=none");
}

// The traitor game's popularity factor (the first row's 23rd value of
// vrell.txt, 1 in the data set) reaches the simulation's gain: 10 at 50%
// becomes 10 x 1 x (100 - 50) / 100 = 5, 50 x 1.05 = 52.5, in a Gambit as
// without the traitor game.
TEST_F(Wiring, TheTraitorGamesPopularityFactorReachesAGain)
{
    const gamerun::TReport rep = Run(gamerun::TGame::GameDir, [] {
        worldsetup::StartGame(fs::current_path());
        for (uint8_t mode : {uint8_t(3), uint8_t(2)}) {
            worldsetup::NewWorld(11, mode);
            GameState.Popularity = 50.0f;
            ShowPopularityChange(uint32_t(GAME_EPOCH) + GameState.GameSeconds, -1, 0, 1.0, -1, 10, -1, -1);
            gamerun::Row(mode == 3 ? "Gambit" : "Cabinet Wars").Set("popularity", GameState.Popularity);
        }
    });
    EXPECT_ROW(rep, "Gambit", "popularity=52.5");
    EXPECT_ROW(rep, "Cabinet Wars", "popularity=52.5");
}

// The traitor's seed for the second country of his assassination list,
// carried out by the simulation's executor (as his own queue holds it, in a
// Gambit at level one), reaches the traitor game: the country goes from
// idle (0) through seeded (1) to scheduled (2), the U.S. (162) espionage
// against it is queued for the assassination list (parent -1) the seed's
// five days on, and the phase counts one more event.
TEST_F(Wiring, ASeedOfTheTraitorsPhaseQueuesItsEspionage)
{
    const gamerun::TReport rep = Run(gamerun::TGame::GameDir, [] {
        worldsetup::StartGame(fs::current_path());
        worldsetup::NewWorld(11, 3);
        VRELL_UseClick = 0; // the traitor's delays in whole days
        TVrellState& s = VRELL_State;
        const int16_t country = s.AssassinationList[1];
        gamerun::Row("before").Set("state", s.AssassinationState[1]);
        QueueSeedEspionage(0, country, LIST_ASSASSINATION, 5);
        auto find = [&](int16_t type, int16_t code) {
            for (int i = 0; i < QSTUFF_QueueCount; ++i) {
                const TQueueRec& q = QSTUFF_Queue[i];
                if (q.RecordStatus == RS_PENDING && q.EventType == type && q.eventcode == code &&
                    q.VictimCountry == country)
                    return i;
            }
            return -1;
        };
        const int seed = find(ET_VV_ACTION, VVC_SEED_ESPIONAGE);
        gamerun::Row("seeded").Set("queued", seed >= 0).Set("state", s.AssassinationState[1]);
        const uint32_t now = VrellNow();
        const int16_t counted = s.EventsThisPhase;
        ExecuteQueueEntry(int16_t(seed));
        const int esp = find(ET_PLAYER_ACTION, ACT_ESPIONAGE);
        if (esp >= 0) {
            const TQueueRec& q = QSTUFF_Queue[esp];
            gamerun::Row("espionage")
                .Set("by", q.ActingCountry)
                .Set("parent", q.Parent)
                .Set("days", (double(q.timevalue) - double(now)) / 86400.0);
        }
        gamerun::Row("carried out").Set("state", s.AssassinationState[1]).Set("counted", s.EventsThisPhase - counted);
    });
    EXPECT_ROW(rep, "before", "state=0");
    EXPECT_ROW(rep, "seeded", "queued=1|state=1");
    EXPECT_ROW(rep, "espionage", "by=162|parent=-1|days=5");
    EXPECT_ROW(rep, "carried out", "state=2|counted=1");
}

namespace {

// The texts drawn.
std::vector<std::string> g_drawn;
void NoteDrawn(const TMwPort*, const TMwRect*, const char* text, int length)
{
    g_drawn.emplace_back(text, size_t(length));
}

} // namespace

// The stop order's chance Q = V6 - (phase - 1) x V7 - (the traitor's power -
// (U.S. LER x 100 + popularity) / 2) + 15 - V8 x n + U with no traitor
// seated: his power counts 0. A stop order against the traitor's espionage
// of the first country of his assassination list in a Gambit at level one,
// 20 days ahead, in a world whose traitor game holds no seated traitor
// (place -1, which a saved world may hold); the chance shown by the
// developer switch. V5..V8 = 10, 40, 5, 2, phase 1, LER 0.5, popularity 60,
// no earlier attempt, 20 days ahead (U = 50):
// Q = 40 - 0 - (0 - 55) + 15 - 0 + 50 = 160.
TEST_F(Wiring, WithNoTraitorInTheCabinetHisPowerCountsNothingInAStopOrder)
{
    const gamerun::TReport rep = Run(gamerun::TGame::GameDir, [] {
        worldsetup::StartGame(fs::current_path());
        worldsetup::NewWorld(11, 3);
        ScheduleVrellEspionage(VRELL_State.AssassinationList[0], LIST_ASSASSINATION, 20);
        int at = -1;
        for (int i = 0; i < QSTUFF_QueueCount && at < 0; ++i) {
            const TQueueRec& q = QSTUFF_Queue[i];
            if (q.RecordStatus == RS_PENDING && q.VVCaseId != -1 && q.EventType == ET_PLAYER_ACTION) at = i;
        }
        gamerun::Row("traitor's action").Set("queued", at >= 0);
        if (at < 0) return;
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
        gamerun::Row("stop order").Set("texts", g_drawn.size()).Set("chance", g_drawn.empty() ? "" : g_drawn[0]);
    });
    EXPECT_ROW(rep, "traitor's action", "queued=1");
    // The chance is the one text drawn.
    EXPECT_ROW(rep, "stop order", "texts=1|chance=160.00%");
}
