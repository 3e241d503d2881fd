// The built game headless: a country chosen on the world map, the command
// box at the map's left edge, the aid budget window and an action's
// explanation following the pointer, an aid package sent and an action
// committed; the clock then runs until the action is carried out.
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
# resting on the humanitarian spin shows its aid budget window; moving on
# the spin keeps it; moving off the five spins closes it
move 61 75
wait 500
shot budget_on.png
move 62 88
wait 500
shot budget_kept.png
move 30 160
wait 500
shot budget_off.png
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
# resting on the first action explains it; off the list it goes
move 125 98
wait 500
shot advice_on.png
move 300 240
wait 500
shot advice_off.png
click 125 98
wait 1000
click 214 345
wait 10000
shot committed.png
key Enter
wait 1500
shot answered.png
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
    int rc = game_->ExecGame(script, {"/s"}, 300);
    ASSERT_NE(rc, -1) << "the game did not end within its time";
    for (const char* s : {"aidbox", "aidsent", "actions", "committed", "later", "carried"})
        EXPECT_TRUE(std::filesystem::exists(shots_ / (std::string(s) + ".png"))) << s;
    // The aid package's answer, the actions dialog of the category, the
    // order's answer, the question when it falls due a day later, and what
    // follows once it is carried out.
    for (const char* s : {"aidsent", "actions", "committed", "later", "carried"})
        EXPECT_EQ(CompareShot(shots_ / (std::string(s) + ".png"), std::string("e2e_box_") + s), "");
    // The main loop's pointer steps: the aid budget window (99, 145) to
    // (300, 369) shows on a spin, stays while the pointer moves on it and
    // goes, the screen put back, once it leaves the spins; the explanation
    // (106, 265) to (510, 326) of the actions dialog likewise on the list.
    auto area = [&](const char* shot, int x1, int y1, int x2, int y2) {
        int w = 0, h = 0;
        std::vector<uint8_t> p = ReadPng(shots_ / (std::string(shot) + ".png"), &w, &h);
        std::vector<uint8_t> out;
        for (int y = y1; y <= y2 && !p.empty(); ++y)
            out.insert(out.end(), p.begin() + (size_t(y) * w + x1) * 4, p.begin() + (size_t(y) * w + x2 + 1) * 4);
        return out;
    };
    auto budget = [&](const char* shot) { return area(shot, 99, 145, 300, 369); };
    auto advice = [&](const char* shot) { return area(shot, 106, 265, 510, 326); };
    ASSERT_FALSE(budget("aidbox").empty());
    EXPECT_NE(budget("budget_on"), budget("aidbox"));
    EXPECT_EQ(budget("budget_kept"), budget("budget_on"));
    EXPECT_EQ(budget("budget_off"), budget("aidbox"));
    EXPECT_NE(advice("advice_on"), advice("actions"));
    EXPECT_EQ(advice("advice_off"), advice("actions"));
    // The answer to the order covered Brazil; once it is closed the chosen
    // country shows its highlight again, as it did beside the aid window.
    auto brazil = [&](const char* shot) { return area(shot, 180, 240, 180, 240); };
    ASSERT_EQ(brazil("aidbox").size(), 4u);
    EXPECT_EQ(brazil("answered"), brazil("aidbox"));
    EXPECT_NE(brazil("committed"), brazil("aidbox"));
}

// The aid window opened and closed on Brazil's overview: the picture is
// built again from Brazil's present figures, which aid leaves as they were,
// so the city stands as it stood before (no empty village of the figures
// kept before an executive action, of which there was none).
TEST_F(EndToEnd, TheOverviewsCityStandsAfterTheAidWindowCloses)
{
    std::string script = std::string("wait 20000\n") + kLoginAndNewWorld + kBrazilOnTheWorldView + R"(
# the country overview of Brazil
click 595 247
wait 6000
move 620 460
wait 1000
shot city_before.png
# the left edge opens the aid window: humanitarian aid one up; off the box
# it closes
move 2 200
wait 1500
move 40 100
wait 500
click 61 72
wait 500
move 620 460
wait 3000
shot city_after.png
quit
)";
    int rc = game_->ExecGame(script, {"/s"}, 300);
    ASSERT_NE(rc, -1) << "the game did not end within its time";
    ExpectCleanEnd(rc);
    int w = 0, h = 0, w2 = 0, h2 = 0;
    const std::vector<uint8_t> before = ReadPng(shots_ / "city_before.png", &w, &h);
    const std::vector<uint8_t> after = ReadPng(shots_ / "city_after.png", &w2, &h2);
    ASSERT_FALSE(before.empty());
    ASSERT_EQ(before.size(), after.size());
    // the picture's 640 x 321 pixels from 0, 80
    EXPECT_EQ(Differ(before, after, w, 0, 80, 640, 401), 0);
}
