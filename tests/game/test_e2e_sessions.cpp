// A whole evening of play: each sector entered from its door, used and left
// again twenty times in one run of the installed game, with a pan to the
// neighbouring door and back (past the advisors' door and its sound) in
// every round; after every round each pool's count is where it was after
// the first (game/pool_rounds.h).
#include "game/pool_rounds.h"

using namespace e2e;

// From the maps door: the view left last (the regional one after the first
// round), the world view, the regional view, out to the door; the pan left
// to the advisors' door and back.
TEST_F(LongSession, TheMapsSectorWithAViewChangeTwentyTimes)
{
    PlayRounds("", R"(click 320 290
wait 8000
click 594 165
wait 4000
click 605 212
wait 4000
click 590 440
wait 8000
click 30 300
wait 8000
click 610 300
wait 8000)",
               600);
}
