// The built game headless: the war room's door, the room on the world map
// with the selected country's readouts, the troop window opened and an order
// given from it, the war report read and closed, and the way out.
#include "game/e2e_fixture.h"

using namespace e2e;

TEST_F(EndToEnd, TheWarRoomOpensAndTakesATroopOrder)
{
    std::string script = std::string("wait 20000\n") + kLoginAndNewWorld + R"(
# pan right four times, from the maps door to the war room's, and enter
click 610 300
wait 8000
click 610 300
wait 8000
click 610 300
wait 8000
click 610 300
wait 8000
click 320 290
wait 30000
shot warroom.png
)" + kChooseBrazil + R"(
# Brazil selected on the map, then Adjust U.S. Troop Level: the troop
# window, two clicks on its upper arrow and the commit
shot selected.png
click 219 394
wait 3000
shot troops.png
click 374 238
wait 300
click 374 238
wait 300
click 230 286
wait 5000
shot ordered.png
# a click takes the answer away; then the war report of Brazil ("Troops
# in Brazil") and its exit button, 39 pixels above the window's bottom
click 579 322
wait 2000
click 579 322
wait 2000
shot report.png
click 137 270
wait 2000
shot reportclosed.png
# out through the exit
click 600 440
wait 8000
shot out.png
quit
)";
    int rc = game_->ExecGame(script, {"/s"}, 300);
    ASSERT_NE(rc, -1) << "the game did not end within its time";
    for (const char* s : {"warroom", "selected", "troops", "ordered", "report", "reportclosed", "out"})
        EXPECT_TRUE(std::filesystem::exists(shots_ / (std::string(s) + ".png"))) << s;
    // The room on the world map with the U.S. readouts, the troop window for
    // the country chosen there, the answer to the order over the map, and the
    // war report in its own colours.
    for (const char* s : {"warroom", "troops", "ordered", "report"})
        EXPECT_EQ(CompareShot(shots_ / (std::string(s) + ".png"), std::string("e2e_") + s), "");
}
