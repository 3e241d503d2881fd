// The built game run headless into the advisors' office: a new world, the pan
// left from the hub to the advisors' door, the office with its cabinet, the
// staff report window, an opinion on F2, the hot spot advice window, the
// recommendation of an advisor, and the way back to the hub and out; an
// action chosen in the command box put to its advisor and the box again;
// in Cabinet Wars, weeks on the map with advisors asking for the President
// and one of them answered.
#include <array>

#include "game/e2e_fixture.h"
#include "game/game_run.h"

using namespace e2e;

TEST_F(EndToEnd, AdvisorsOfficeOpensAndEveryButtonAnswers)
{
    std::string script = std::string("wait 20000\n") + kLoginAndNewWorld + R"(
# pan left to the advisors' door and enter
click 30 300
wait 8000
click 320 290
wait 15000
shot office.png
# the staff report window, then closed again
click 420 216
wait 3000
shot staffreport.png
click 589 149
wait 2000
move 100 100
wait 500
shot reportclosed.png
# the current advisor's opinion of the world
key F2
wait 6000
# hot spot advice: its window opens with the pointer on Cancel
click 420 194
wait 3000
shot hotspots.png
press
wait 100
release
wait 2000
# the recommendation, its speech cut short
click 420 238
wait 3000
key Space
wait 3000
shot recommend.png
# back to the hub
click 611 454
wait 10000
shot back.png
quit
)";
    // Staff reports printed into the game's directory.
    int rc = game_->ExecGame(script, {"/s"}, 300, {{"ADVISOR_PRINTOUTS", "1"}});
    ASSERT_NE(rc, -1) << "the game did not end within its time";
    ExpectCleanEnd(rc);

    // The Chief of Staff's report as printed: its marks' '@' turned into
    // line ends.
    const std::string printed = gamerun::ReadText(dir_ / "OutBuf0.prt");
    EXPECT_GT(printed.size(), 200u);
    EXPECT_EQ(printed.find('@'), std::string::npos);

    for (const char* s : {"office", "staffreport", "hotspots", "recommend", "back"})
        EXPECT_TRUE(fs::exists(shots_ / (std::string(s) + ".png"))) << s;
    for (const char* s : {"office", "staffreport", "hotspots", "recommend"})
        EXPECT_EQ(CompareShot(shots_ / (std::string(s) + ".png"), std::string("e2e_adv_") + s), "");

    // The office is not the hub: most of its pixels differ from the hub's.
    int w = 0, h = 0, w2 = 0, h2 = 0;
    std::vector<uint8_t> hub = ReadPng(shots_ / "hub.png", &w, &h);
    std::vector<uint8_t> office = ReadPng(shots_ / "office.png", &w2, &h2);
    ASSERT_FALSE(hub.empty());
    ASSERT_EQ(hub.size(), office.size());
    int differ = 0;
    for (int i = 0; i < w * h; ++i) differ += std::memcmp(&hub[size_t(i) * 4], &office[size_t(i) * 4], 3) != 0;
    EXPECT_GT(differ, w * h / 3);
    // Closing the staff report leaves no trace of its label: the strip it
    // was written in looks as it did before the report was opened.
    std::vector<uint8_t> closed = ReadPng(shots_ / "reportclosed.png", &w, &h);
    ASSERT_EQ(closed.size(), office.size());
    int stale = 0;
    for (int y = 130; y < 168; ++y)
        for (int x = 330; x < 630; ++x)
            stale += std::memcmp(&closed[size_t(y * w + x) * 4], &office[size_t(y * w + x) * 4], 3) != 0;
    EXPECT_EQ(stale, 0);
    // Leaving the office brings the hub back at the advisors' door, lit.
    std::vector<uint8_t> back = ReadPng(shots_ / "back.png", &w, &h);
    ASSERT_FALSE(back.empty());
    int lit = 0;
    for (int i = 0; i < w * h; ++i)
        lit += back[size_t(i) * 4] + back[size_t(i) * 4 + 1] + back[size_t(i) * 4 + 2] > 60;
    EXPECT_GT(lit, w * h / 4);
}

// In Cabinet Wars the advisor waits in his office to be clicked: no menu,
// the pointer over him takes the office's own shape; a click greets him
// and brings the menu with the status and Top Secret entries the
// Presidential Simulator hides; his status card opens and closes.
TEST_F(EndToEnd, CabinetWarsAdvisorWaitsToBeClickedAndShowsHisStatus)
{
    std::string login = kLoginAndNewWorld;
    login.replace(login.find("move 164 194"), 12, "move 164 154"); // the start menu's Cabinet Wars
    std::string script = std::string("wait 20000\n") + login + R"(
click 30 300
wait 8000
click 320 290
wait 15000
# the pointer over the waiting advisor's desk, then away
move 250 360
wait 500
shot waiting.png
move 20 120
wait 500
shot away.png
# a click on him: the greeting and the menu
click 310 260
wait 12000
move 20 120
wait 500
shot greeted.png
move 250 360
wait 500
shot greetedover.png
# Current Advisor Status, closed by a key
click 420 282
wait 2000
shot status.png
key Space
wait 2000
move 20 120
wait 500
shot statusclosed.png
# the host's corner straight from the status entry, lit under the pointer,
# then from a place off every control
move 420 282
wait 500
move 8 460
wait 1500
shot hostfrommenu.png
move 20 120
wait 1500
move 8 460
wait 1500
shot hostplain.png
move 20 120
wait 1500
click 611 454
wait 10000
quit
)";
    int rc = game_->ExecGame(script, {"/s"}, 300);
    ASSERT_NE(rc, -1) << "the game did not end within its time";
    ExpectCleanEnd(rc);

    int w = 0, h = 0;
    std::vector<uint8_t> waiting = ReadPng(shots_ / "waiting.png", &w, &h);
    std::vector<uint8_t> away = ReadPng(shots_ / "away.png", &w, &h);
    std::vector<uint8_t> greeted = ReadPng(shots_ / "greeted.png", &w, &h);
    std::vector<uint8_t> over = ReadPng(shots_ / "greetedover.png", &w, &h);
    std::vector<uint8_t> status = ReadPng(shots_ / "status.png", &w, &h);
    std::vector<uint8_t> closed = ReadPng(shots_ / "statusclosed.png", &w, &h);
    for (const auto* shot : {&waiting, &away, &greeted, &over, &status, &closed})
        ASSERT_EQ(shot->size(), size_t(640 * 480 * 4));

    // Before the greeting the menu window (402,176, 230 x 155) is not up;
    // after it, it is.
    EXPECT_EQ(Differ(waiting, away, w, 402, 176, 632, 331), 0);
    EXPECT_GT(Differ(away, greeted, w, 402, 176, 632, 331), 230 * 155 / 20);
    // Over the waiting advisor the pointer is the office's cursor, once he
    // has greeted the plain pointer: the desk under it looks the same with
    // the pointer away, so what differs there is the cursor's shape.
    EXPECT_EQ(Differ(away, greeted, w, 200, 335, 300, 400), 0);
    EXPECT_GT(Differ(waiting, over, w, 200, 335, 300, 400), 20);
    EXPECT_EQ(CompareShot(shots_ / "greeted.png", "e2e_adv_wars_greeted"), "");
    // While he waits he sits at his desk, as the status line's "Click on the
    // Advisor" says: his picture (his walk-in clip's place, 230,150, 160 x
    // 220) is the one he greets from but for his mouth, where an empty
    // chair would differ over most of it.
    EXPECT_LT(Differ(away, greeted, w, 230, 150, 390, 370), 160 * 220 / 50);
    EXPECT_EQ(CompareShot(shots_ / "away.png", "e2e_adv_wars_waiting"), "");
    // The status card (254 x 241, centred) opens over the office and,
    // closed, leaves no trace (checked left of the advisor, who may gesture
    // meanwhile).
    EXPECT_GT(Differ(closed, status, w, 100, 100, 354, 341), 254 * 241 / 10);
    EXPECT_EQ(CompareShot(shots_ / "status.png", "e2e_adv_wars_status"), "");
    EXPECT_EQ(Differ(closed, greeted, w, 100, 100, 230, 341), 0);
    // The host's panel (500 x 200, centred: 70,140) is the same whichever
    // way the pointer came: the status entry lit under it (its check box
    // at 412,274) is put out before the panel, not drawn through it.
    std::vector<uint8_t> fromMenu = ReadPng(shots_ / "hostfrommenu.png", &w, &h);
    std::vector<uint8_t> plain = ReadPng(shots_ / "hostplain.png", &w, &h);
    ASSERT_EQ(fromMenu.size(), size_t(640 * 480 * 4));
    ASSERT_EQ(plain.size(), size_t(640 * 480 * 4));
    EXPECT_GT(Differ(fromMenu, closed, w, 70, 140, 570, 340), 500 * 200 / 4) << "the panel is up";
    EXPECT_EQ(Differ(fromMenu, plain, w, 70, 140, 570, 340), 0);
}

// Brazil chosen on the world map, the first social action in the command
// box, "Get Advice": the Secretary of State's office on that action, his
// confidential opinion at once, the staff situation analysis (printed), and
// out of the office back to the map with the command box open again.
TEST_F(EndToEnd, AnActionChosenInTheCommandBoxIsPutToItsAdvisor)
{
    std::string script = std::string("wait 20000\n") + kLoginAndNewWorld + kBrazilOnTheWorldView + R"(
move 2 200
wait 1500
move 40 100
wait 500
click 36 81
wait 2000
click 125 98
wait 1000
# Get Advice from Advisors
click 284 345
wait 25000
shot opinion.png
# Staff Situation Analysis, read and clicked away
click 420 216
wait 4000
shot analysis.png
key Space
wait 2000
# out of the office: the map and the box
click 611 454
wait 12000
shot backtobox.png
# the actions dialog's Exit
click 144 345
wait 2000
quit
)";
    int rc = game_->ExecGame(script, {"/s"}, 300, {{"ADVISOR_PRINTOUTS", "1"}});
    ASSERT_NE(rc, -1) << "the game did not end within its time";
    ExpectCleanEnd(rc);
    for (const char* s : {"opinion", "analysis", "backtobox"})
        EXPECT_EQ(CompareShot(shots_ / (std::string(s) + ".png"), std::string("e2e_adv_box_") + s), "");
    // The analysis was of action 0 on Brazil: its printout is named by the
    // action's number and opens with its name.
    const std::string printed = gamerun::ReadText(dir_ / "anlys00.prt");
    EXPECT_EQ(printed.rfind("Encourage Social Reform", 0), 0u) << printed;
}

namespace {
// The six call buttons' boxes at the foot of the sector screens.
constexpr int kCallX[6] = {17, 179, 246, 309, 374, 438};
constexpr int kCallW[6] = {50, 49, 42, 42, 42, 42};

// Three shots 200 ms apart: a lit phase of a blinking call button lasts
// 300 ticks (about 312 ms) and a dark one 100 (about 104 ms), so a button
// that blinks looks different in at least two of the three. Between them a
// key takes away a statement that waits for one.
std::string Triple(int i, bool last)
{
    char s[140];
    std::snprintf(s, sizeof s, "shot t%02da.png\nwait 200\nshot t%02db.png\nwait 200\nshot t%02dc.png\n%s", i, i, i,
                  last ? "" : "wait 1800\nkey Space\nwait 1800\n");
    return s;
}
} // namespace

// Cabinet Wars on the world view with the clock at two hours a second: over
// the weeks that pass the advisors ask for the President, their call buttons
// blink. A first run watches the buttons; the same run again (the game's
// course follows its input alone) answers the last request it saw while the
// map was free: the click on the blinking button brings the advisor's
// interrupt window, "Let's Talk" his office.
TEST_F(EndToEnd, CabinetWarsAdvisorsInterruptOnTheMapAndOneIsAnswered)
{
    std::string login = kLoginAndNewWorld;
    login.replace(login.find("move 164 194"), 12, "move 164 154"); // the start menu's Cabinet Wars
    const std::string prefix = std::string("wait 20000\n") + login + R"(
click 320 290
wait 10000
shot base.png
key c
wait 500
key 2
wait 6000
)";
    constexpr int kTriples = 90; // six minutes: about two game weeks with the pauses
    std::string watch = prefix;
    for (int i = 0; i < kTriples; ++i) watch += Triple(i, false);
    watch += "quit\n";
    int rc = game_->ExecGame(watch, {"/s"}, 600);
    ASSERT_NE(rc, -1) << "the game did not end within its time";
    ExpectCleanEnd(rc);

    int w = 0, h = 0;
    const std::vector<uint8_t> base = ReadPng(shots_ / "base.png", &w, &h);
    ASSERT_EQ(base.size(), size_t(640 * 480 * 4));
    auto shot = [&](int i, char k) {
        char name[20];
        std::snprintf(name, sizeof name, "t%02d%c.png", i, k);
        int sw = 0, sh = 0;
        return ReadPng(shots_ / name, &sw, &sh);
    };
    // A slot blinks in a triple when its box differs between two of the
    // shots; the map is free when no message window crosses row 200.
    std::vector<std::array<bool, 6>> blinking(kTriples);
    std::vector<bool> free(kTriples);
    int requests = 0;
    for (int i = 0; i < kTriples; ++i) {
        const std::vector<uint8_t> a = shot(i, 'a'), b = shot(i, 'b'), c = shot(i, 'c');
        ASSERT_EQ(a.size(), base.size()) << i;
        ASSERT_EQ(b.size(), base.size()) << i;
        ASSERT_EQ(c.size(), base.size()) << i;
        for (int s = 0; s < 6; ++s) {
            const int x0 = kCallX[s], x1 = kCallX[s] + kCallW[s];
            blinking[size_t(i)][size_t(s)] =
                Differ(a, b, w, x0, 430, x1, 474) + Differ(b, c, w, x0, 430, x1, 474) > 100;
            requests += blinking[size_t(i)][size_t(s)];
        }
        free[size_t(i)] = Differ(base, a, w, 60, 200, 580, 201) < 200 && Differ(base, c, w, 60, 200, 580, 201) < 200;
    }
    EXPECT_GT(requests, 3) << "advisors asking for the President over two weeks";
    // The last request seen on a free map that still blinks four seconds on.
    int pick = -1, slot = -1;
    for (int i = kTriples - 2; i >= 0 && pick < 0; --i)
        for (int s = 0; s < 6 && pick < 0; ++s)
            if (blinking[size_t(i)][size_t(s)] && blinking[size_t(i + 1)][size_t(s)] && free[size_t(i)] &&
                free[size_t(i + 1)])
                pick = i, slot = s;
    ASSERT_GE(pick, 0) << "no call button blinked on a free map";

    // Again, and the blinking button clicked: the window comes up with the
    // pointer on "Let's Talk", which a press takes.
    std::string answer = prefix;
    for (int i = 0; i <= pick; ++i) answer += Triple(i, i == pick);
    char click[80];
    std::snprintf(click, sizeof click, "wait 50\nclick %d 452\nwait 4000\nshot window.png\n", kCallX[slot] + kCallW[slot] / 2);
    answer += std::string(click) + R"(press
wait 100
release
wait 15000
shot office.png
quit
)";
    const fs::path first = root_ / "watch";
    fs::rename(shots_, first);
    fs::create_directories(shots_);
    FreshInstall();
    rc = game_->ExecGame(answer, {"/s"}, 600);
    ASSERT_NE(rc, -1) << "the game did not end within its time";
    ExpectCleanEnd(rc);
    // The run went as the first up to the click.
    int pw = 0, ph = 0;
    std::vector<uint8_t> seen = ReadPng(first / ("t" + std::string(pick < 10 ? "0" : "") + std::to_string(pick) + "c.png"), &pw, &ph);
    std::vector<uint8_t> again = shot(pick, 'c');
    ASSERT_EQ(seen.size(), again.size());
    EXPECT_EQ(Differ(seen, again, w, 0, 0, 640, 480), 0);
    // The interrupt window (140, 260, up to 400 wide) stands over the map.
    const std::vector<uint8_t> window = ReadPng(shots_ / "window.png", &w, &h);
    ASSERT_EQ(window.size(), base.size());
    EXPECT_GT(Differ(again, window, w, 160, 270, 440, 320), 280 * 50 / 3);
    // "Let's Talk": the office, not the map.
    const std::vector<uint8_t> office = ReadPng(shots_ / "office.png", &w, &h);
    ASSERT_EQ(office.size(), base.size());
    EXPECT_GT(Differ(base, office, w, 0, 0, 640, 480), 640 * 480 / 3);
}
