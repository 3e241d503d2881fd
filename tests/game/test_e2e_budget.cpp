// The built game headless: a new world, the budget door, a lever moved and
// the change enacted on leaving, then a save whose misc file carries the
// enacted line, and the way out.
#include <cstring>

#include "game/e2e_fixture.h"
#include "game/game_run.h"

using namespace e2e;

namespace {
double F64At(const std::string& bytes, size_t at)
{
    double v = 0;
    if (bytes.size() >= at + 8) std::memcpy(&v, bytes.data() + at, 8);
    return v;
}
} // namespace

TEST_F(EndToEnd, TheBudgetIsChangedAndEnacted)
{
    std::string script = std::string("wait 20000\n") + kLoginAndNewWorld + R"(
# pan right twice, from the maps door to the budget door, and enter
click 610 300
wait 8000
click 610 300
wait 8000
click 320 290
wait 12000
shot budget.png
# defense spending one billion up, twice
click 230 304
wait 1500
click 230 304
wait 1500
shot budget_changed.png
# leave through the exit: the changes are to be enacted
click 610 454
wait 3000
shot budget_enact.png
click 211 252
wait 8000
# pan right to the system door, save into slot 1
click 610 300
wait 8000
click 320 290
wait 8000
click 164 194
wait 3000
click 164 89
wait 2000
click 200 274
wait 500
key Backspace Backspace Backspace Backspace Backspace Backspace Backspace Backspace Backspace
type Budget enacted
key Enter
wait 500
click 142 306
wait 6000
click 611 454
wait 2000
click 164 314
wait 60000
click 139 414
wait 10000
quit
)";
    int rc = game_->ExecGame(script, {"/s"}, 300);
    ASSERT_NE(rc, -1) << "the game did not end within its time";
    ExpectCleanEnd(rc);
    // misc.1: the enacted defense line (figure 14 of the 45 from byte 49).
    const std::string misc = gamerun::ReadText(dir_ / "misc.1");
    ASSERT_EQ(misc.size(), 409u);
    EXPECT_NEAR(F64At(misc, 49 + 8 * 14), 303.6e9, 1.0);
    for (const char* shot : {"budget", "budget_changed"})
        EXPECT_EQ(CompareShot(shots_ / (std::string(shot) + ".png"), std::string("e2e_") + shot), "");
}
