// The built game, started headless from a copy of its game directory with an
// input script, as a player would run it: credits, login, a new world, the
// hub, the system sector's options, a save and a load, and the way out
// through the system menu and the game-over menu. Its screenshots of the
// finished screens are compared with the golden pictures.
#include "game/e2e_fixture.h"

using namespace e2e;

TEST_F(EndToEnd, PlaysSavesLoadsAndLeavesThroughItsMenus)
{
    std::string script = std::string("wait 20000\n") + kLoginAndNewWorld + R"(
# pan right three times to the system door and enter; on the way, the
# factbook: the selected country's entry, a section further down, and out
click 610 300
wait 8000
shot pan.png
click 320 290
wait 12000
shot factbook.png
click 617 330
wait 1500
shot factbook_next.png
click 610 454
wait 8000
click 610 300
wait 8000
click 610 300
wait 8000
click 320 290
wait 8000
shot system.png
# simulation options: the clock off and on again, then back to the menu
click 164 274
wait 2000
click 164 194
wait 1000
shot clockoff.png
click 164 194
wait 1000
click 611 454
wait 2000
# save into slot 1 under a description of our own
click 164 194
wait 3000
click 164 89
wait 2000
click 200 274
wait 500
key Backspace Backspace Backspace Backspace Backspace Backspace Backspace Backspace Backspace
type First term
key Enter
wait 500
click 142 306
wait 6000
click 611 454
wait 2000
# load it back
click 164 154
wait 3000
click 164 89
wait 2000
click 209 306
wait 1500
shot loadresult.png
wait 6500
click 611 454
wait 2000
# out through the system menu's exit, the outro and the game-over menu
click 164 314
wait 60000
shot gameover.png
click 139 414
wait 10000
# the game should have ended by now; this only ends a stuck run
quit
)";
    int rc = game_->ExecGame(script, {"/s"}, 240);
    ASSERT_NE(rc, -1) << "the game did not end within its time";
    ExpectCleanEnd(rc);

    // The player's history holds the new player.
    EXPECT_EQ(fs::file_size(dir_ / "PREZLOG.FIL"), 51u);
    // The slot's description and its files.
    EXPECT_EQ(FirstLine(dir_ / "savegame.txt"), "First term");
    for (const char* f : {"misc.1", "misc2.1", "fallflag.1", "queue.1", "country.1", "numbers.1"})
        EXPECT_TRUE(fs::exists(dir_ / f)) << f;
    // Every picture was taken, and the finished screens look as they should.
    for (const char* s : {"start", "hub", "pan", "system", "clockoff", "loadresult", "gameover"})
        EXPECT_TRUE(fs::exists(shots_ / (std::string(s) + ".png"))) << s;
    for (const char* s : {"start", "hub", "system", "clockoff", "loadresult", "gameover"})
        EXPECT_EQ(CompareShot(shots_ / (std::string(s) + ".png"), std::string("e2e_") + s), "");
    // The factbook: its screen as pinned; a click on the track below the
    // thumb moves the pane to the next section and leaves the panel alone.
    EXPECT_EQ(CompareShot(shots_ / "factbook.png", "e2e_factbook"), "");
    int w = 0, h = 0, w2 = 0, h2 = 0;
    std::vector<uint8_t> page = ReadPng(shots_ / "factbook.png", &w, &h);
    std::vector<uint8_t> next = ReadPng(shots_ / "factbook_next.png", &w2, &h2);
    ASSERT_FALSE(page.empty());
    ASSERT_EQ(page.size(), next.size());
    auto differing = [&](int x1, int y1, int x2, int y2) {
        int n = 0;
        for (int y = y1; y < y2; ++y)
            for (int x = x1; x < x2; ++x)
                for (int k = 0; k < 3; ++k) n += page[(size_t(y) * w + x) * 4 + k] != next[(size_t(y) * w + x) * 4 + k];
        return n;
    };
    EXPECT_GT(differing(20, 211, 600, 390), 1000);
    EXPECT_EQ(differing(13, 66, 512, 188), 0);
    // Below the pane (framed down to y 394) and above the call buttons (y
    // 430), left of the exit icon (x 576), the screen draws nothing: only the
    // background's plain backdrop shows, each row in its one tone and the
    // grid's, with no bay or lamp of another screen's layout.
    for (int y = 396; y < 430; ++y) {
        std::set<uint32_t> tones;
        for (int x = 0; x < 576; ++x) {
            const uint8_t* p = &page[(size_t(y) * w + x) * 4];
            tones.insert(uint32_t(p[0]) << 16 | uint32_t(p[1]) << 8 | p[2]);
        }
        EXPECT_LE(tones.size(), 2u) << "row " << y;
    }
}

TEST_F(EndToEnd, KnownPlayerIsNotAddedTwiceAndStartMenuExitEnds)
{
    // A first run makes the player, the second logs in as the same name and
    // leaves through the start menu's own Exit button.
    std::string first = std::string("wait 20000\n") + kLoginAndNewWorld + "quit\n";
    ASSERT_EQ(game_->ExecGame(first, {"/s"}, 240), 0);
    ASSERT_EQ(fs::file_size(dir_ / "PREZLOG.FIL"), 51u);
    const char* second = R"(
wait 20000
type Ada
key Enter
wait 500
move 143 297
wait 3000
click 164 274
wait 10000
quit
)";
    int rc = game_->ExecGame(second, {"/s"}, 240);
    ASSERT_NE(rc, -1);
    ExpectCleanEnd(rc);
    EXPECT_EQ(fs::file_size(dir_ / "PREZLOG.FIL"), 51u);
}

TEST_F(EndToEnd, OpeningPlaysToItsEndWithoutTheSkipSwitch)
{
    // Without /s the intro film plays before the login; the login window is
    // then up and takes a name.
    const char* script = R"(
wait 20000
shot early.png
wait 220000
shot login.png
type Bea
key Enter
wait 3500
shot start.png
quit
)";
    int rc = game_->ExecGame(script, {}, 240);
    ASSERT_NE(rc, -1);
    ExpectCleanEnd(rc);
    EXPECT_EQ(fs::file_size(dir_ / "PREZLOG.FIL"), 51u);
    EXPECT_EQ(CompareShot(shots_ / "start.png", "e2e_start"), "");
}

// Enter accepts the login as its line says; the save page's text box of a
// free slot empties when clicked; "Load New World" from the game-over menu
// and the hub's door into the maps light only the maps' jump point.
TEST_F(EndToEnd, EnterLogsInTheSaveBoxEmptiesAndLoadNewWorldLightsOneJumpPoint)
{
    const char* script = R"(
wait 20000
type Ada
key Enter
wait 3000
shot entered.png
move 164 194
wait 100
press
wait 100
release
wait 20000
click 320 290
wait 15000
shot maps.png
# the system sector by its jump point, its save page, slot 1's text box
click 574 106
wait 8000
click 164 194
wait 3000
click 164 89
wait 2000
shot slot.png
click 200 274
wait 500
shot box.png
type Second term
key Enter
wait 500
click 142 306
wait 6000
click 611 454
wait 2000
# out through the system menu's exit to the game-over menu, Load New World,
# the Presidential Simulator, and the hub's door into the maps
click 164 314
wait 60000
click 139 334
wait 2000
click 78 266
wait 25000
click 320 290
wait 15000
shot again.png
quit
)";
    int rc = game_->ExecGame(script, {"/s"}, 300);
    ASSERT_NE(rc, -1) << "the game did not end within its time";
    ExpectCleanEnd(rc);
    // Enter alone made the player and brought the start menu.
    EXPECT_EQ(fs::file_size(dir_ / "PREZLOG.FIL"), 51u);
    EXPECT_EQ(CompareShot(shots_ / "entered.png", "e2e_login_enter"), "");
    // The box read "< empty >" and, clicked, holds only the edit cursor; the
    // typed description is the slot's.
    EXPECT_EQ(FirstLine(dir_ / "savegame.txt"), "Second term");
    EXPECT_EQ(CompareShot(shots_ / "box.png", "e2e_save_box"), "");
    int w = 0, h = 0;
    std::vector<uint8_t> slot = ReadPng(shots_ / "slot.png", &w, &h);
    std::vector<uint8_t> box = ReadPng(shots_ / "box.png", &w, &h);
    std::vector<uint8_t> maps = ReadPng(shots_ / "maps.png", &w, &h);
    std::vector<uint8_t> again = ReadPng(shots_ / "again.png", &w, &h);
    for (const auto* shot : {&slot, &box, &maps, &again}) ASSERT_EQ(shot->size(), size_t(640 * 480 * 4));
    // The box's inside (114,264, 272 x 20) lost its "< empty >".
    EXPECT_GT(Differ(slot, box, w, 116, 266, 384, 282), 20);
    // The jump bar after the new world is the one of the first visit: the
    // maps' point lit, the system's not.
    EXPECT_EQ(Differ(maps, again, w, 520, 10, 625, 122), 0);
    EXPECT_EQ(CompareShot(shots_ / "again.png", "e2e_newworld_maps"), "");
}
