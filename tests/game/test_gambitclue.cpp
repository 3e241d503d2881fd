// A country clue of the traitor's case dropped through the event queue of a
// saved Gambit world: the plot's first case made by the clock, the world
// saved with its country drop to come and loaded as the load page loads
// it, the clock run on; the queue's executor carries the drop out under its
// busy cursor, the T.R.A.C.E. alert takes the player's click, and the game
// goes on. Played in a child on the real start-up (sound effects off, as
// the switch /x leaves them), which the hang guard ends should the alert
// never take the click.
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include <gtest/gtest.h>

#include "engine/VEXILGUI.h"
#include "game/SYSTEM1.h"
#include "game/game_play.h"
#include "game/game_run.h"
#include "game/world_setup.h"
#include "shell/vrellstate.h"
#include "traitor/clues.h"
#include "traitor/vrellcases.h"
#include "tests/hang_guard.h"

namespace {
namespace fs = std::filesystem;

// The time of the earliest pending country drop of a case, 0 for none.
uint32_t NextDrop(int16_t caseId)
{
    uint32_t t = 0;
    for (int i = 0; i < QSTUFF_QueueCount; ++i) {
        const TQueueRec& q = QSTUFF_Queue[i];
        if (q.RecordStatus == RS_PENDING && q.EventType == ET_CLUE_DROP && q.eventcode == CLUE_COUNTRY &&
            q.Parent == caseId && (t == 0 || q.timevalue < t))
            t = q.timevalue;
    }
    return t;
}

// The first case of the traitor's plot with a country drop to come.
const TVVEvent* CaseWithADrop()
{
    for (const TVVEvent* c = VRELL_CaseListHead; c; c = c->Next)
        if (!c->TargetFound && NextDrop(int16_t(c->CaseId)) != 0) return c;
    return nullptr;
}

uint32_t Now() { return uint32_t(GAME_EPOCH + GameState.GameSeconds); }

// The child stops where its set-up fails, saying where.
[[noreturn]] void Stop(const char* at)
{
    gamerun::Row("stopped").Set("at", at);
    std::fflush(nullptr);
    std::_Exit(1);
}

// The clues' factbook lines are read from the CD (drive D of the game folder).
void Child()
{
    worldsetup::StartGame(fs::current_path());
    worldsetup::NewWorld(31, MODE_GAMBIT);
    // A click every tenth of a second for every window that waits.
    std::string clicks;
    for (int i = 0; i < 5000; ++i) clicks += gameplay::Wait(100) + gameplay::QuickClick(320, 240);
    gameplay::LoadScript(clicks);
    hangguard::Arm(300, gamerun::CHILD_HUNG);

    // The plot's first actions come with their cases and country drops; the
    // world is saved with a drop to come and loaded as the load page loads it.
    for (int d = 0; d < 30 && !CaseWithADrop(); ++d) worldsetup::RunDays(1);
    if (!CaseWithADrop()) Stop("no case with a country drop in 30 days");
    if (SaveAGame(4) != 0) Stop("the save");
    if (LoadWorldFromSlot(4) != 0) Stop("the load");
    const TVVEvent* c = CaseWithADrop();
    if (!c) Stop("no case with a country drop after the load");
    const int16_t id = int16_t(c->CaseId);
    const uint32_t due = NextDrop(id);
    const int dropsLeft = c->DropsLeft;

    // The clock runs on past the drop and four days beyond (a day a tick;
    // the queue is pumped every fourth tick).
    SIM_Transcript.clear();
    SIM_TranscriptOn = 1;
    for (int d = 0; d < 60 && Now() <= due; ++d) worldsetup::RunDays(1);
    const bool passed = Now() > due;
    worldsetup::RunDays(4);
    c = FindVVEvent(id);
    gamerun::Row("after the drop")
        .Set("passed", passed)
        .Set("alert", SIM_Transcript.find("clue: country: ") != std::string::npos)
        .Set("taken", c && c->DropsLeft < dropsLeft && NextDrop(id) != due)
        .Set("cursor", GUI_CursorShape);
}

class GambitClue : public gamerun::GameDirTest {};

} // namespace

TEST_F(GambitClue, ACountryClueDroppedByTheQueueOfASavedWorldTakesTheClickAndTheGameGoesOn)
{
    const gamerun::TReport rep = game_.Run(Child);
    // The drop's time passed, the alert was shown and its click taken, the
    // drop carried out, and the busy cursor gone (shape 0).
    EXPECT_ROW(rep, "after the drop", "passed=1|alert=1|taken=1|cursor=0");
}
