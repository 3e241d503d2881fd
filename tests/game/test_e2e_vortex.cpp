// The built game through the Event Vortex: up from the hub, the coming
// weeks of the U.S. browsed by slot and time scale, an order of ours opened
// in the details, its historical file, and answered with a crisis option whose outcome is queued,
// the virtual host panel, the clock-speed dialog, and out by the jump bar.
#include "game/e2e_fixture.h"

#include "engine/TEXTBOX.h"
#include "shell/gamestate.h"
#include "sim/CRISIS.h"
#include "sim/QSTUFF.h"
#include "game/queued_order.h"

using namespace e2e;

TEST_F(EndToEnd, TheVortexBrowsesTheWeeksAndAnswersAnOrderWithACrisisOption)
{
    QueueOurOrder(dir_);
    std::string script = std::string("wait 20000\n") + kLoginAndNewWorld + R"(
# up to the Event Vortex
click 320 40
wait 8000
shot vortex.png
# the day scale, a day forward and back, then the weeks again
click 358 73
wait 1000
click 318 110
wait 1000
shot vortexday.png
click 318 72
wait 1000
# four weeks a slot, then the weeks again
click 358 109
wait 1000
shot vortexmonth.png
click 358 91
wait 1000
# the next and the previous event of the browsed slot
click 420 315
wait 500
click 380 315
wait 500
# the details of the browsed event: our own order
click 310 280
wait 1500
shot details.png
# its historical file: an order of ours has no causes, it stands alone
click 92 257
wait 1500
shot history.png
click 50 283
wait 1500
# its Crisis Action Options, "Pull Out U.S. Operatives", done
click 92 277
wait 1500
shot crisis.png
click 118 271
wait 1500
shot option.png
click %DOX% %DOY%
wait 1500
shot outcome.png
key Enter
wait 1500
# out of the options and the details
click 130 300
wait 1500
click 100 305
wait 1500
# replotted: the withdrawal order is among the first week's events now
click 358 91
wait 1000
shot after.png
# the virtual host panel while the pointer rests on its corner
move 8 460
wait 1500
shot host.png
move 320 200
wait 1000
# the clock-speed dialog
key c
wait 1000
shot clock.png
key 1
wait 7000
# out through the jump bar's system point
click 570 100
wait 8000
shot system.png
quit
)";
    // Where the windows stand: the details (500 x 193) and the U.S.-action
    // options (450 x 186) centred, the option window sized by its text.
    char* lines[10];
    int32_t n = FormatTextBox(CrisisDescriptions[CO_PULL_OUT_OPERATIVES], lines, 10, 372);
    FreeTextBoxLines(lines, 10);
    int h = n * 10 + 86, y = (480 - h) / 2;
    script.replace(script.find("%DOX% %DOY%"), 11, std::to_string(120 + 81 + 5) + " " + std::to_string(y + h - 40 + 5));
    int rc = game_->ExecGame(script, {"/s"}, 300);
    ASSERT_NE(rc, -1) << "the game did not end within its time";
    ExpectCleanEnd(rc);
    for (const char* s : {"vortex", "vortexday", "vortexmonth", "details", "history", "crisis", "option", "outcome", "after", "host", "clock",
                          "system"}) {
        EXPECT_TRUE(fs::exists(shots_ / (std::string(s) + ".png"))) << s;
        EXPECT_EQ(CompareShot(shots_ / (std::string(s) + ".png"), std::string("e2e_vortex_") + s), "");
    }
}
