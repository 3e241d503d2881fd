// A whole evening of play: each sector entered from its door, used and left
// again twenty times in one run of the installed game, with a pan to a
// neighbouring door and back in every round (past the advisors' door and its
// sound wherever it is a neighbour); after every round each pool's count is
// where it was after the first (game/pool_rounds.h).
#include "game/pool_rounds.h"
#include "game/queued_order.h"

using namespace e2e;

namespace {
// From a sector's door: a pan left and one right, back at the door.
const char* const kPanAndBack = "click 30 300\nwait 8000\nclick 610 300\nwait 8000\n";
// From a door: n pans by the screen's edge that the click is on.
std::string Pans(const char* click, int n)
{
    std::string s;
    for (int i = 0; i < n; ++i) s += std::string(click) + "\nwait 8000\n";
    return s;
}
// From the maps door: n pans right.
std::string PansRight(int n) { return Pans("click 610 300", n); }
std::string PansLeft(int n) { return Pans("click 30 300", n); }
} // namespace

// From the maps door: the view left last (the regional one after the first
// round), the world view, the regional view, out to the door.
TEST_F(LongSession, TheMapsSectorWithAViewChange)
{
    PlayRounds("", std::string(R"(click 320 290
wait 8000
click 594 165
wait 4000
click 605 212
wait 4000
click 590 440
wait 8000
)") + kPanAndBack,
               600);
}

// From the maps door: the filter panel opened on the world view (the map
// and legend and the panel's place saved), a colouring mode, the panel
// closed again, out.
TEST_F(LongSession, TheMapsFilterPanelWithAMode)
{
    PlayRounds("", std::string(R"(click 320 290
wait 8000
click 158 438
wait 2000
click 238 459
wait 1500
click 158 438
wait 2000
click 590 440
wait 8000
)") + kPanAndBack,
               600);
}

// Up from the maps door: the details of an event of the browsed week and
// its OK; out by the jump bar's maps point and the maps' exit.
TEST_F(LongSession, TheEventVortexWithADetailsWindow)
{
    QueueOurOrder(dir_);
    PlayRounds("", std::string(R"(click 320 40
wait 8000
click 420 315
wait 500
click 310 280
wait 1500
click 100 305
wait 1500
click 573 22
wait 8000
click 590 440
wait 8000
)") + kPanAndBack,
               600);
}

// The factbook: its next section, out.
TEST_F(LongSession, TheFactbookWithItsNextSection)
{
    PlayRounds(PansRight(1), std::string(R"(click 320 290
wait 12000
click 617 330
wait 1500
click 610 454
wait 8000
)") + kPanAndBack,
               600);
}

// The budget: defense a billion up, out with the change enacted.
TEST_F(LongSession, TheBudgetWithALeverEnacted)
{
    PlayRounds(PansRight(2), std::string(R"(click 320 290
wait 12000
click 230 304
wait 1500
click 610 454
wait 3000
click 211 252
wait 8000
)") + kPanAndBack,
               600);
}

// The system sector: a save into slot 1 under a description, the load of
// it, back to the menu and out.
TEST_F(LongSession, TheSystemSectorWithASaveAndALoad)
{
    PlayRounds(PansRight(3), std::string(R"(click 320 290
wait 8000
click 164 194
wait 3000
click 164 89
wait 2000
click 200 274
wait 500
key Backspace Backspace Backspace Backspace Backspace Backspace Backspace Backspace Backspace
type Evening
key Enter
wait 500
click 142 306
wait 6000
click 611 454
wait 2000
click 164 154
wait 3000
click 164 89
wait 2000
click 209 306
wait 8000
click 611 454
wait 2000
click 611 454
wait 8000
)") + kPanAndBack,
               600);
}

// The war room: Brazil chosen, two more U.S. troops ordered there, the
// answers taken away (each neighbour's offer to host them is declined: the
// clicks go where its Cancel stands, which is Brazil itself once the offers
// are done; clicks on a blank spot of the room take the messages after
// them), out; the pan passes the advisors' door.
TEST_F(LongSession, TheWarRoomWithAnOrder)
{
    PlayRounds("click 30 300\nwait 8000\nclick 30 300\nwait 8000\n", std::string(R"(click 320 290
wait 30000
)") + kChooseBrazil + R"(click 219 394
wait 3000
click 374 238
wait 300
click 374 238
wait 300
click 230 286
wait 5000
click 162 269
wait 1500
click 162 269
wait 1500
click 162 269
wait 1500
click 162 269
wait 1500
click 100 420
wait 1500
click 100 420
wait 1500
click 600 440
wait 8000
)" + "click 610 300\nwait 8000\nclick 30 300\nwait 8000\n",
               900);
}

// The war room: Brazil lit under the pointer, the Peace/War Filter put on
// (the area under its legend saved, its prompt taken by Enter), the United
// States chosen under the filter, the filter off, out.
TEST_F(LongSession, TheWarRoomChoosingUnderAFilter)
{
    PlayRounds("click 30 300\nwait 8000\nclick 30 300\nwait 8000\n", R"(click 320 290
wait 30000
move 175 250
wait 1000
click 554 279
wait 2000
key Enter
wait 2000
move 110 150
wait 1000
press
wait 100
release
wait 3000
click 554 279
wait 3000
click 600 440
wait 8000
)",
               900);
}

// The advisors' office: the staff report opened and closed, the advisor's
// opinion, out.
TEST_F(LongSession, TheAdvisorsOfficeWithAnOpinionAndAStaffReport)
{
    PlayRounds("click 30 300\nwait 8000\n", std::string(R"(click 320 290
wait 15000
click 420 216
wait 3000
click 589 149
wait 2000
key F2
wait 6000
click 611 454
wait 10000
)") + kPanAndBack,
               600);
}

namespace {
// The start menu's Gambit, begun at level two (the switch /p2): its alarm is
// up from the start, so the maps carry the investigation folder. Level
// one's end is played first, before the hub.
std::string GambitAtLevelTwo()
{
    std::string login = kLoginAndNewWorld;
    login.replace(login.find("move 164 194"), 12, "move 164 114");
    return login + "wait 40000\n";
}
} // namespace

// The Gambit's investigation folder on the maps, opened and left by its
// tracer menu's exit (the folder puts the pointer on it), out; the pan
// passes the advisors' door.
TEST_F(LongSession, TheGambitsInvestigationFolder)
{
    PlayRounds("", std::string(R"(click 320 290
wait 8000
click 598 289
wait 3000
press
wait 100
release
wait 2000
click 590 440
wait 8000
)") + kPanAndBack,
               600, GambitAtLevelTwo(), {"/s", "/p2"});
}

namespace {
// From the system door: the world saved into slot 1 as "Gambit", out.
const char* const kSaveAsGambit = R"(click 320 290
wait 8000
click 164 194
wait 3000
click 164 89
wait 2000
click 200 274
wait 500
key Backspace Backspace Backspace Backspace Backspace Backspace Backspace Backspace Backspace
type Gambit
key Enter
wait 500
click 142 306
wait 6000
click 611 454
wait 2000
click 611 454
wait 8000
)";
// From the system door: slot 1 loaded, out.
const char* const kLoadSlotOne = R"(click 320 290
wait 8000
click 164 154
wait 3000
click 164 89
wait 2000
click 209 306
wait 8000
click 611 454
wait 2000
click 611 454
wait 8000
)";
} // namespace

// The Gambit's intrusion. An advisor's computer opens only once a game day,
// and a run of the clock brings world events that take scripted clicks; so
// the world is saved before the first intrusion and loaded again at the start
// of every round, which gives the mark of the last intrusion back as well.
// Each round: the load in the system sector, out and over to the advisors'
// door, the office, a click beside the waiting advisor into his computer's
// room and its exit at once, out of the office and back to the system door.
TEST_F(LongSession, TheGambitsIntrusion)
{
    PlayRounds(PansRight(3) + kSaveAsGambit, std::string(kLoadSlotOne) + R"(click 30 300
wait 8000
click 30 300
wait 8000
click 30 300
wait 8000
click 30 300
wait 8000
click 320 290
wait 15000
click 560 420
wait 10000
click 600 457
wait 10000
click 611 454
wait 10000
click 610 300
wait 8000
click 610 300
wait 8000
click 610 300
wait 8000
click 610 300
wait 8000
)",
               900, GambitAtLevelTwo(), {"/s", "/p2"});
}

namespace {
// An alert answered by a click on the empty spot below the map, and the
// clock stopped at once.
const char* const kAnswerAndStopTheClock = "click 300 400\nwait 300\nkey c\nwait 500\nkey 0\nwait 6000\n";
// From the maps door, in a Gambit at level two: the maps, the clock at an
// hour a second until the first clue drop of the traitor's case has come
// (within the first game day), its T.R.A.C.E. alert answered with a click on
// the empty spot below the map, the tracer's remark on the run's first alert
// and the two windows of his first message closed the same way, the clock
// stopped once the message has given the game back; out to the maps door.
// The message's sound has ended by its last click, whose own click sound
// takes the voice it had: the message takes that for its sound still
// playing and fades it out over a second before it returns, so the keys
// wait for that.
const std::string kPastTheFirstClue = std::string(R"(click 320 290
wait 8000
key c
wait 500
key 1
wait 40000
click 300 400
wait 3000
click 300 400
wait 3000
click 300 400
wait 3000
click 300 400
wait 1300
key c
wait 500
key 0
wait 6000
click 590 440
wait 8000
)");

struct TRect {
    int X0, Y0, X1, Y1;
};

// Round N's shot NAME_N.png of the run.
std::vector<uint8_t> RoundShot(const fs::path& shots, const std::string& name, int round)
{
    int w = 0, h = 0;
    std::vector<uint8_t> pixels = ReadPng(shots / (name + "_" + std::to_string(round) + ".png"), &w, &h);
    return w == 640 && h == 480 ? pixels : std::vector<uint8_t>{};
}

// In every round the window stood in the shot `over` (more than a third of
// its rectangle differs from the shot `before`), and in the shot `after`
// the rectangle `clear`, around it, is as it was before.
void ExpectEachRoundsWindow(const fs::path& shots, int rounds, const std::string& before, const std::string& over,
                            const std::string& after, TRect window, TRect clear)
{
    for (int n = 1; n <= rounds; ++n) {
        const auto was = RoundShot(shots, before, n), shown = RoundShot(shots, over, n),
                   left = RoundShot(shots, after, n);
        ASSERT_FALSE(was.empty() || shown.empty() || left.empty()) << "round " << n;
        const TRect& w = window;
        EXPECT_GT(Differ(was, shown, 640, w.X0, w.Y0, w.X1, w.Y1), (w.X1 - w.X0) * (w.Y1 - w.Y0) / 3) << "round " << n;
        EXPECT_EQ(Differ(was, left, 640, clear.X0, clear.Y0, clear.X1, clear.Y1), 0) << "round " << n;
    }
}
} // namespace

// The Gambit's surveillance report, its first clue in: the investigation
// folder's tracer menu (no target found yet: the report is its only item),
// the report of the case, the report's next and previous case (the only one
// again), its exit back to the menu, and the menu's exit (the menu puts the pointer on
// it), out; the pan passes the advisors' door. Each round the report stood
// over the maps and its exits left them as they were.
TEST_F(LongSession, TheGambitsSurveillanceReport)
{
    PlayRounds(kPastTheFirstClue, std::string(R"(click 320 290
wait 8000
move 598 289
wait 500
shot maps_{round}.png
click 598 289
wait 3000
click 183 233
wait 3000
shot report_{round}.png
click 343 355
wait 2000
click 304 355
wait 2000
click 162 353
wait 2000
press
wait 100
release
wait 2000
shot closed_{round}.png
click 590 440
wait 8000
)") + kPanAndBack,
               600, GambitAtLevelTwo(), {"/s", "/p2"});
    // The report's window, 400 x 280 at (120, 100); the menu stood under it.
    ExpectEachRoundsWindow(shots_, kRounds, "maps", "report", "closed", {120, 100, 520, 380}, {100, 80, 540, 400});
}

// The Gambit's clue drops and their T.R.A.C.E. alerts, which come only as
// the game clock runs. The world is saved once the first clue is in (so
// that no round gets the first alert's remark or the tracer's first
// message, both once a run or once a player; what they take is counted
// before and after them at the maps door) and loaded again every round:
// each round the maps, the clock at an hour a second until the case's
// second drop has come (about twenty game hours; the alert holds the clock
// until it is answered), the alert answered and the clock stopped at once,
// out, over to the system door. Each round the alert stood over the maps
// and its answer left them as they were.
TEST_F(LongSession, TheGambitsClueDropAlerts)
{
    // The maps once in and out before the first count: the call buttons
    // keep what they saved under themselves from their first screen on.
    PlayRounds("click 320 290\nwait 8000\nclick 590 440\nwait 8000\npools before_clue.txt\n" + kPastTheFirstClue +
                   "pools after_clue.txt\n" + PansRight(3) + kSaveAsGambit,
               kLoadSlotOne + PansLeft(3) + R"(click 320 290
wait 8000
move 300 400
wait 500
shot maps_{round}.png
key c
wait 500
key 1
wait 50000
shot alert_{round}.png
)" + kAnswerAndStopTheClock + "shot answered_{round}.png\nclick 590 440\nwait 8000\n" + PansRight(3),
               900, GambitAtLevelTwo(), {"/s", "/p2"});
    const auto before = PoolCounts(shots_ / "before_clue.txt");
    EXPECT_FALSE(before.empty());
    EXPECT_EQ(PoolCounts(shots_ / "after_clue.txt"), before);
    // The alert's window, 480 wide and centred, at least 120 high.
    ExpectEachRoundsWindow(shots_, kRounds, "maps", "alert", "answered", {80, 180, 560, 300}, {60, 60, 580, 400});
}
