// A game file that cannot be opened, met by the installed game as a player
// meets it: the world map's picture missing when the maps door is entered.
// The end names the file and the system's error, and it waits in the window
// for the player twice, as the DOS game did on its screen: its message over
// the screen, then the console's lines on the text screen.
#include "game/e2e_fixture.h"
#include "game/game_run.h"
#include "platform/console.h"
#include "platform/framebuf.h"

#include <sstream>

using namespace e2e;

TEST_F(EndToEnd, AMissingMapPictureEndsNamingItInTheWindow)
{
    // The maps from a folder of the game directory that lacks the world's
    // picture (the CD is shared by every run and stays whole).
    const fs::path maps = dir_ / "mymaps";
    fs::create_directories(maps);
    for (const auto& e : fs::directory_iterator(gamerun::BuildDir() / "cd" / "vexmaps"))
        if (e.path().filename() != "wo.flc") fs::copy_file(e.path(), maps / e.path().filename());
    std::string cfg = gamerun::ReadText(dir_ / "vv.cfg");
    const size_t at = cfg.find("D:\\vexmaps\\");
    ASSERT_NE(at, std::string::npos);
    cfg.replace(at, 11, "C:\\VV\\mymaps\\");
    std::ofstream(dir_ / "vv.cfg", std::ios::binary | std::ios::trunc) << cfg;

    const std::string script = std::string("wait 20000\n") + kLoginAndNewWorld + R"(
click 320 290
wait 20000
shot error.png
key Space
wait 2000
shot text.png
key Space
wait 5000
quit
)";
    const int rc = game_->ExecGame(script, {"/s"}, 240);
    ASSERT_NE(rc, -1) << "the game did not end within its time";
    EXPECT_EQ(rc, 1);

    // The log: code 1's message and, after it, the file and its error.
    const std::string cause = "C:\\VV\\mymaps\\wo.flc: No such file or directory";
    const std::string log = gamerun::ReadText(dir_ / "ERRLOG.OUT");
    ASSERT_GT(log.size(), 24u);
    EXPECT_EQ(log.substr(24), ": Error 1: A file of the game could not be read or written. (" + cause + ")\n\r");

    // The message over the screen, in white: " PROGRAM ERROR " (baseline 22),
    // the message (175), the cause (190), " press a key to exit " (300).
    int w = 0, h = 0;
    const std::vector<uint8_t> screen = ReadPng(shots_ / "error.png", &w, &h);
    ASSERT_EQ(screen.size(), size_t(640 * 480 * 4)) << "a shot while the message waits";
    auto white = [&](int y1, int y2) {
        int n = 0;
        for (int y = y1; y <= y2; ++y)
            for (int x = 0; x < 640; ++x) {
                const uint8_t* p = &screen[(size_t(y) * 640 + x) * 4];
                n += p[0] == 255 && p[1] == 255 && p[2] == 255;
            }
        return n;
    };
    for (int baseline : {22, 175, 190, 300}) EXPECT_GT(white(baseline - 8, baseline + 1), 40) << baseline;

    // Then the text screen holds what the console printed, from "- ERROR -"
    // on, as this process draws it.
    const std::string out = gamerun::ReadText(dir_ / "game.log");
    const size_t from = out.find("\n- ERROR -\n");
    ASSERT_NE(from, std::string::npos) << out;
    const std::string text = out.substr(from);
    // Before it, the line printed as the picture failed names the file and
    // its error: it was missing, and memory never ran out.
    const std::string before = out.substr(0, from);
    EXPECT_EQ(before.find("No RAM"), std::string::npos) << before;
    EXPECT_NE(before.find("Cannot open FLIC: " + cause + "\n"), std::string::npos) << before;
    EXPECT_NE(text.find("\n" + cause + "\n"), std::string::npos) << text;
    EXPECT_NE(text.find("Press A Key..."), std::string::npos);
    const std::vector<uint8_t> shot = ReadPng(shots_ / "text.png", &w, &h);
    ASSERT_EQ(shot.size(), size_t(640 * 480 * 4)) << "a shot while the text waits";
    Con_Show();
    Con_Write(text.c_str());
    EXPECT_EQ(Con_Row(1), "- ERROR -");
    int differ = 0;
    for (int i = 0; i < 640 * 480; ++i) differ += (shot[size_t(i) * 4] == 0xAA) != (MW_ScreenPixels[i] == 7);
    EXPECT_EQ(differ, 0);
    Con_Reset();

    // The picture was taken away here: its misses are the test's own.
    gamerun::ForgetInFileLog(FileLog(), "mymaps\\wo.flc");
}
