// The traitor's nuclear attack on the United States, played in a child on
// the real start-up and a new Gambit world: the presidency ends with the
// attacking country + 500 and the game-over screen, even when the second
// film of the scene cannot be opened.
#include <filesystem>

#include <gtest/gtest.h>

#include "game/game_run.h"
#include "game/world_setup.h"
#include "traitor/vrellplot.h"
#include "traitor/vrellport.h"

namespace {
namespace fs = std::filesystem;

class NuclearAttackOnTheUS : public gamerun::GameDirTest {};

// A new Gambit world whose sector hand-over and game-over screen are
// noted, each where it comes in the report.
void StartGambit()
{
    worldsetup::StartGame(fs::current_path());
    worldsetup::NewWorld(7, 3);
    VRELL_Port.LeaveSector = [](int16_t, uint8_t) { gamerun::Row("leave"); };
    VRELL_Port.ShowGameOver = [] { gamerun::Row("game over").Set("reason", GAME_EndReason); };
}

void NoteEnd(const char* row)
{
    gamerun::Row(row).Set("reason", GAME_EndReason).Set("pumping", !GameState.PumpInterrupted);
}

} // namespace

// Both films there: the developer's viewer (save flag 1) plays the scene
// and gives the game back; the queue's call (flag 0) ends the presidency
// with the attacking country + 500.
TEST_F(NuclearAttackOnTheUS, TheViewerGivesTheGameBackAndTheQueuesCallEndsIt)
{
    const gamerun::TReport rep = game_.Run([] {
        StartGambit();
        gamerun::Row("films")
            .Set("first", fs::exists("cinema/cinpnuk3.flc"))
            .Set("second", fs::exists("cinema/us_nuke.flc"));
        NukeUnitedStates(-1, 0, 1.0, 0, -1, 37, 1);
        NoteEnd("viewer");
        NukeUnitedStates(-1, 0, 1.0, 0, -1, 37, 0);
        NoteEnd("end");
    });
    EXPECT_EQ(rep.Names(), R"("films", "viewer", "leave", "game over", "end")");
    EXPECT_ROW(rep, "films", "first=1|second=1");
    EXPECT_ROW(rep, "viewer", "reason=0|pumping=1");
    EXPECT_ROW(rep, "game over", "reason=537");
    EXPECT_ROW(rep, "end", "reason=537|pumping=0");
}

TEST_F(NuclearAttackOnTheUS, WithoutItsSecondFilmTheSceneStillEndsThePresidency)
{
    const gamerun::TReport rep = game_.Run([] {
        StartGambit();
        fs::remove("cinema/us_nuke.flc");
        gamerun::Row("films").Set("first", fs::exists("cinema/cinpnuk3.flc"));
        NukeUnitedStates(-1, 0, 1.0, 0, -1, 25, 0);
        NoteEnd("end");
    });
    EXPECT_EQ(rep.Names(), R"("films", "leave", "game over", "end")");
    EXPECT_ROW(rep, "films", "first=1");
    EXPECT_ROW(rep, "game over", "reason=525");
    EXPECT_ROW(rep, "end", "reason=525|pumping=0");
}
