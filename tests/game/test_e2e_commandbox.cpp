// The built game headless: a country chosen on the world map, the command
// box at the map's left edge, an aid package sent and an action committed;
// the clock then runs until the action is carried out.
#include "game/e2e_fixture.h"

using namespace e2e;

TEST_F(EndToEnd, AnActionChosenInTheCommandBoxIsCarriedOut)
{
    // the world view, Brazil chosen
    std::string script = std::string("wait 20000\n") + kLoginAndNewWorld + kBrazilOnTheWorldView + R"(
# the left edge opens the aid window: humanitarian aid one up, sent
move 2 200
wait 1500
move 40 100
wait 500
shot aidbox.png
click 61 72
wait 500
click 69 338
wait 8000
shot aidsent.png
key Enter
wait 1500
move 2 200
wait 1500
move 40 100
wait 500
# Social Actions, the first entry, commit
click 36 81
wait 2000
shot actions.png
click 125 98
wait 1000
click 214 345
wait 10000
shot committed.png
key Enter
wait 1500
move 300 200
wait 1000
key c
wait 500
key 2
wait 120000
shot later.png
# the order falls due: carried out
click 229 259
wait 20000
shot carried.png
quit
)";
    int rc = RunGame(dir_, Script(script), shots_, "/s", 300);
    ASSERT_NE(rc, -1) << "the game did not end within its time";
    for (const char* s : {"aidbox", "aidsent", "actions", "committed", "later", "carried"})
        EXPECT_TRUE(std::filesystem::exists(shots_ / (std::string(s) + ".png"))) << s;
    // The aid package's answer, the actions dialog of the category, the
    // order's answer, the question when it falls due a day later, and what
    // follows once it is carried out.
    for (const char* s : {"aidsent", "actions", "committed", "later", "carried"})
        EXPECT_EQ(CompareShot(shots_ / (std::string(s) + ".png"), std::string("e2e_box_") + s), "");
}
