// The installer and the game together, as a new player meets them: the
// built installer run headless from the CD directory with the key script the
// play command uses, then the game started from the directory it made,
// finding the CD through the drive file alone; and vv.cfg as the installer
// writes it, read by the game's own reader.
#include "game/e2e_fixture.h"
#include "game/game_run.h"

#include <cstdio>
#include <set>

#include "shell/config.h"

using namespace e2e;

namespace {

TGameConfig ReadConfig(const fs::path& p, int* matched)
{
    TGameConfig c;
    FILE* f = std::fopen(p.c_str(), "r");
    *matched = f ? ReadConfigFile(f, &c) : -1;
    if (f) std::fclose(f);
    return c;
}

} // namespace

TEST(InstalledConfig, TheWorkedExampleReadsBackThroughTheGamesReader)
{
    int matched = 0;
    TGameConfig c = ReadConfig(fs::path(VV_SOURCE_DIR) / "tests/install/golden/vv_example.cfg", &matched);
    EXPECT_EQ(matched, 18);
    EXPECT_EQ(c.InstallSize, 1);
    EXPECT_EQ(c.CdRate, 512000);
    EXPECT_EQ(c.StreamBufferBytes, 15360);
    EXPECT_EQ(c.StreamBufferMs, 30);
    EXPECT_EQ(c.SoundCardId, 0);
    EXPECT_EQ(c.SoundReserved1, 8192);
    EXPECT_EQ(c.SoundReserved2, 102400);
    EXPECT_EQ(c.SoundPort, 0);
    EXPECT_STREQ(c.DataDir, "D:\\");
    EXPECT_STREQ(c.TempDir, "C:\\VV\\temp\\");
    EXPECT_STREQ(c.IntroDir, "D:\\intro\\");
    EXPECT_STREQ(c.OutroDir, "D:\\outro\\");
    EXPECT_STREQ(c.CinemaDir, "D:\\cinema\\");
    EXPECT_STREQ(c.SysVoiceDir, "C:\\VV\\sysvoice\\");
    EXPECT_STREQ(c.TracerDir, "C:\\VV\\tracer\\");
    EXPECT_STREQ(c.FlicsDir, "D:\\vexflics\\");
    EXPECT_STREQ(c.SoundDir, "D:\\vexsound\\");
    EXPECT_STREQ(c.MapsDir, "D:\\vexmaps\\");
    EXPECT_STREQ(c.AdvisorsDir, "D:\\advisors\\");
    for (int slot : {0, 1, 3, 4}) {
        EXPECT_EQ(c.FlicSettings[slot].LoadMode, 2) << slot;
        EXPECT_EQ(c.FlicSettings[slot].BufferBytes, 12288000) << slot;
        EXPECT_EQ(c.FlicSettings[slot].Option, 0) << slot;
    }
    EXPECT_EQ(c.FlicSettings[2].BufferBytes, 50000) << "setting 2 is not in the file";
}

// The shared installation of the end-to-end runs, as the play command makes
// it: what the installer said and wrote, and the game started from there.
TEST_F(EndToEnd, InstallsFromTheCdAndTheGameStartsFromThere)
{
    const std::string out = gamerun::ReadText(install_ / "install.log");
    EXPECT_NE(out.find("Type \"VV\" to play."), std::string::npos) << out;
    EXPECT_EQ(gamerun::ReadText(root_ / "hd" / "vv.inf"), "C:\\VV\n");

    // vv.cfg as the game reads it: the detected card, the CD's paths, the
    // game's own cache directory.
    int matched = 0;
    TGameConfig c = ReadConfig(dir_ / "vv.cfg", &matched);
    EXPECT_EQ(matched, 18);
    EXPECT_EQ(c.InstallSize, 1);
    EXPECT_EQ(c.SoundCardId, 0xE017);
    EXPECT_EQ(c.SoundPort, 0x220);
    EXPECT_EQ(c.SoundTimerValue, 45);
    EXPECT_STREQ(c.DataDir, "D:\\");
    EXPECT_STREQ(c.TempDir, "C:\\VV\\temp\\");
    EXPECT_STREQ(c.SysVoiceDir, "C:\\VV\\sysvoice\\");
    EXPECT_STREQ(c.AdvisorsDir, "D:\\advisors\\");
    EXPECT_STREQ(c.FlicsDir, "D:\\vexflics\\");
    EXPECT_GT(c.CdRate, 0);

    // The game, with no drive mapping but the installer's drive file.
    const std::string script = std::string("wait 20000\n") + kLoginAndNewWorld + "quit\n";
    int rc = game_->ExecGame(script, {"/s"}, 240);
    ASSERT_NE(rc, -1) << "the game did not end within its time";
    ExpectCleanEnd(rc);
    EXPECT_EQ(fs::file_size(dir_ / "PREZLOG.FIL"), 51u);
    // Its pictures are those of the game run from the built directory.
    for (const char* s : {"start", "hub"})
        EXPECT_EQ(CompareShot(shots_ / (std::string(s) + ".png"), std::string("e2e_") + s), "");
    // The CD cache lives in the installed directory's temp.
    EXPECT_TRUE(fs::exists(dir_ / "temp" / ".vvcdcache"));
    // The list of opened files works: the start read the world from the
    // game directory and the hub's films from the CD.
    const std::set<std::string> read = gamerun::FilesRead(FileLog());
    EXPECT_TRUE(read.count("C:\\VV\\country.S0")) << read.size() << " files read";
    int fromCd = 0;
    for (const std::string& f : read) fromCd += f.rfind("D:\\vexflics\\", 0) == 0;
    EXPECT_GT(fromCd, 0);
}

// The Minimum installation keeps the tracer, the system voices and eight of
// the music files on the CD, and its vv.cfg points there.
TEST_F(EndToEndMinimum, MinimumInstallPointsItsVoicesAtTheCd)
{
    int matched = 0;
    TGameConfig c = ReadConfig(dir_ / "vv.cfg", &matched);
    EXPECT_EQ(matched, 18);
    EXPECT_EQ(c.InstallSize, 0);
    EXPECT_STREQ(c.SysVoiceDir, "D:\\sysvoice\\");
    EXPECT_STREQ(c.TracerDir, "D:\\tracer\\");
    EXPECT_FALSE(fs::exists(dir_ / "tracer"));
    EXPECT_FALSE(fs::exists(dir_ / "music" / "ICONADV.CMP"));
    EXPECT_TRUE(fs::exists(dir_ / "music" / "rmapicon.cmp"));
}

// Every door of the hub on the Minimum installation: the advisors' office
// with a staff report and an opinion, the maps, the factbook, the budget,
// the war room, the Event Vortex and the system sector with a save; each
// screen opens, and no file is missing (the fixture's check).
TEST_F(EndToEndMinimum, EveryDoorOpensOnTheMinimumInstall)
{
    std::string script = std::string("wait 20000\n") + kLoginAndNewWorld + R"(
# left to the advisors' office: the staff report, an opinion, back
click 30 300
wait 8000
click 320 290
wait 15000
shot m_office.png
click 420 216
wait 3000
shot m_report.png
click 589 149
wait 2000
key F2
wait 6000
click 611 454
wait 10000
# right to the maps: the world view and back
click 610 300
wait 8000
click 320 290
wait 8000
shot m_maps.png
click 590 440
wait 8000
# right to the factbook and back
click 610 300
wait 8000
click 320 290
wait 12000
shot m_factbook.png
click 610 454
wait 8000
# right to the budget and back
click 610 300
wait 8000
click 320 290
wait 12000
shot m_budget.png
click 610 454
wait 8000
# right twice to the war room and back
click 610 300
wait 8000
click 610 300
wait 8000
click 320 290
wait 30000
shot m_warroom.png
click 600 440
wait 8000
# up to the Event Vortex, out by the jump bar to the system sector; a save
click 320 40
wait 8000
shot m_vortex.png
click 570 100
wait 8000
shot m_system.png
click 164 194
wait 3000
click 164 89
wait 2000
click 200 274
wait 500
key Backspace Backspace Backspace Backspace Backspace Backspace Backspace Backspace Backspace
type Small install
key Enter
wait 500
click 142 306
wait 6000
click 611 454
wait 2000
quit
)";
    int rc = game_->ExecGame(script, {"/s"}, 400);
    ASSERT_NE(rc, -1) << "the game did not end within its time";
    ExpectCleanEnd(rc);
    EXPECT_EQ(FirstLine(dir_ / "savegame.txt"), "Small install");
    int w = 0, h = 0;
    const std::vector<uint8_t> hub = ReadPng(shots_ / "hub.png", &w, &h);
    ASSERT_FALSE(hub.empty());
    for (const char* s : {"m_office", "m_report", "m_maps", "m_factbook", "m_budget", "m_warroom", "m_vortex", "m_system"}) {
        int sw = 0, sh = 0;
        const std::vector<uint8_t> shot = ReadPng(shots_ / (std::string(s) + ".png"), &sw, &sh);
        ASSERT_EQ(shot.size(), hub.size()) << s;
        int differ = 0;
        for (int i = 0; i < w * h; ++i) differ += std::memcmp(&hub[size_t(i) * 4], &shot[size_t(i) * 4], 3) != 0;
        EXPECT_GT(differ, w * h / 4) << s << " is not the hub";
    }
    // The office read its films from the CD, the door's sound too.
    const std::set<std::string> read = gamerun::FilesRead(FileLog());
    int office = 0, door = 0;
    for (const std::string& f : read) {
        office += f.find("_secr.flc") != std::string::npos && f.rfind("D:\\", 0) == 0;
        door += f == "D:\\music\\iconadv.cmp";
    }
    EXPECT_EQ(office, 1);
    EXPECT_EQ(door, 1);
}
