// A country clue of the traitor's case dropped through the event queue of a
// saved Gambit world: the plot's first case made by the clock, the world
// saved with its country drop to come and loaded as the load page loads
// it, the clock run on; the queue's executor carries the drop out under its
// busy cursor, the T.R.A.C.E. alert takes the player's click, and the game
// goes on. Played in a child on the real start-up (sound effects off, as
// the switch /x leaves them), which an alarm ends should the alert never
// take the click.
#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <unistd.h>

#include "engine/VEXILGUI.h"
#include "game/SYSTEM1.h"
#include "game/world_run.h"
#include "platform/headless.h"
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

void RunChild(const fs::path& dir, const fs::path& result)
{
    // The clues' factbook lines are read from the CD.
    ::setenv("VV_DRIVE_D", (fs::read_symlink("/proc/self/exe").parent_path().parent_path() / "cd").c_str(), 1);
    worldrun::StartGame(dir);
    worldrun::NewWorld(31, MODE_GAMBIT);
    std::ofstream r(result);
    auto end = [&](int status) {
        r.close();
        std::_Exit(status);
    };
    // A click every tenth of a second for every window that waits.
    std::string clicks;
    for (int i = 0; i < 5000; ++i) clicks += "wait 100\nclick 320 240\n";
    if (Headless_SetScript(clicks.c_str()) != 0) end(4);
    hangguard::Arm(300, 7); // a run that hangs ends here

    // The plot's first actions come with their cases and country drops; the
    // world is saved with a drop to come and loaded as the load page loads it.
    for (int d = 0; d < 30 && !CaseWithADrop(); ++d) worldrun::RunDays(1);
    if (!CaseWithADrop()) end(5);
    if (SaveAGame(4) != 0) end(2);
    if (LoadWorldFromSlot(4) != 0) end(3);
    const TVVEvent* c = CaseWithADrop();
    if (!c) end(6);
    const int16_t id = int16_t(c->CaseId);
    const uint32_t due = NextDrop(id);
    const int dropsLeft = c->DropsLeft;
    r << "loaded with a drop\n";

    // The clock runs on past the drop and four days beyond (a day a tick;
    // the queue is pumped every fourth tick).
    SIM_Transcript.clear();
    SIM_TranscriptOn = 1;
    for (int d = 0; d < 60 && Now() <= due; ++d) worldrun::RunDays(1);
    const bool passed = Now() > due;
    worldrun::RunDays(4);
    c = FindVVEvent(id);
    r << "passed " << passed << " alert " << (SIM_Transcript.find("clue: country: ") != std::string::npos) << "\n";
    r << "drop taken " << (c && c->DropsLeft < dropsLeft && NextDrop(id) != due) << "\n";
    r << "cursor " << int(GUI_CursorShape) << "\n";
    end(0);
}

} // namespace

TEST(GambitClue, ACountryClueDroppedByTheQueueOfASavedWorldTakesTheClickAndTheGameGoesOn)
{
    if (!worldrun::HasGameDir(VV_GAMEDIR)) GTEST_SKIP() << "no game directory built at " << VV_GAMEDIR;
    int status = -1;
    const std::vector<std::string> lines = worldrun::LinesOfChild(VV_GAMEDIR, "gambitclue", RunChild, &status);
    ASSERT_EQ(status, 0) << "the child ended early (or was stopped waiting)";
    EXPECT_EQ(lines, (std::vector<std::string>{"loaded with a drop", "passed 1 alert 1", "drop taken 1", "cursor 0"}));
}
