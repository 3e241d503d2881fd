// The play command's installation step (scripts/install-game.sh) as a
// player meets it over several runs: the first installs, the second with the
// same build leaves the game alone, and one after a new build updates the
// game's own files and keeps the player's: a world saved in between keeps its
// slot and its description.
#include "game/e2e_fixture.h"
#include "game/game_run.h"

#include <sys/stat.h>

using namespace e2e;

namespace {

// From the hub, right to the system door, a save into slot 1 described as
// "First term", and out.
const char* const kSaveFirstTerm = R"(
click 610 300
wait 8000
click 610 300
wait 8000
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
type First term
key Enter
wait 500
click 142 306
wait 6000
click 611 454
wait 2000
quit
)";

int64_t ModifiedNanos(const fs::path& p)
{
    struct stat st {};
    if (::stat(p.c_str(), &st) != 0) return -1;
    return int64_t(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec;
}

} // namespace

TEST(PlayCommand, InstallsOnceAndANewBuildKeepsThePlayersFiles)
{
    const fs::path build = gamerun::BuildDir();
    if (!fs::exists(build / "bin" / "vv") || !fs::exists(build / "bin" / "install") ||
        !fs::exists(build / "cd" / "vv.cd"))
        GTEST_SKIP() << "the game, its installer or its CD is not built";
    const fs::path root = fs::temp_directory_path() / ("vv_play_" + std::to_string(::getpid()));
    fs::remove_all(root);
    const fs::path drive = root / "c", game = drive / "VV", log = root / "install.log";
    fs::create_directories(drive);
    const fs::path step = fs::path(VV_SOURCE_DIR) / "scripts" / "install-game.sh";
    auto installStep = [&] { return gamerun::Exec("/bin/bash", root, {}, {step, build, drive}, log, 120); };

    // The first run installs.
    ASSERT_EQ(installStep(), 0) << gamerun::ReadText(log) << gamerun::ReadText(log.string() + ".err");
    ASSERT_TRUE(fs::exists(game / "vv.cfg"));
    ASSERT_TRUE(fs::exists(game / "drives.cfg"));

    // The player saves a world.
    std::ofstream(root / "save.txt") << std::string("wait 20000\n") + kLoginAndNewWorld + kSaveFirstTerm;
    fs::create_directories(root / "shots");
    const int rc = gamerun::Exec(build / "bin" / "vv", game,
                                 {{"VV_SCRIPT", (root / "save.txt").string()},
                                  {"VV_SHOT_DIR", (root / "shots").string()},
                                  {"VV_FILE_LOG", (root / "files.log").string()}},
                                 {"/s"}, game / "game.log", 300);
    ASSERT_EQ(rc, 0) << gamerun::ReadText(game / "game.log.err");
    ASSERT_EQ(FirstLine(game / "savegame.txt"), "First term");
    ASSERT_TRUE(fs::exists(game / "misc.1"));
    EXPECT_TRUE(gamerun::LayoutMisses(root / "files.log").empty());

    // The second run with the same build leaves the game alone.
    const int64_t names = ModifiedNanos(game / "cnames.txt"), config = ModifiedNanos(game / "vv.cfg");
    ASSERT_EQ(installStep(), 0) << gamerun::ReadText(log);
    EXPECT_EQ(gamerun::ReadText(log), "");
    EXPECT_EQ(ModifiedNanos(game / "cnames.txt"), names);
    EXPECT_EQ(ModifiedNanos(game / "vv.cfg"), config);
    EXPECT_EQ(FirstLine(game / "savegame.txt"), "First term");

    // A new build (the installed build's mark no longer matches): the game's
    // own files come back as the CD has them, the player's stay as they are.
    std::ofstream(drive / ".vv-build", std::ios::trunc) << "an older build\n";
    fs::remove(game / "cnames.txt");
    std::ofstream(game / "errmsgs.txt", std::ios::trunc) << "damaged\n";
    fs::create_directories(game / "captures");
    std::ofstream(game / "captures" / "hub.pcx") << "a capture";
    std::ofstream(game / "anlys00.prt") << "a printout";
    std::map<std::string, std::string> players;
    for (const char* f : {"savegame.txt", "PREZLOG.FIL", "vv.cfg", "drives.cfg", "misc.1", "queue.1", "country.1",
                          "captures/hub.pcx", "anlys00.prt"})
        players[f] = gamerun::ReadText(game / f);
    ASSERT_EQ(installStep(), 0) << gamerun::ReadText(log);
    EXPECT_NE(gamerun::ReadText(log).find("updated"), std::string::npos) << gamerun::ReadText(log);
    for (const auto& [f, text] : players) EXPECT_EQ(gamerun::ReadText(game / f), text) << f;
    EXPECT_EQ(FirstLine(game / "savegame.txt"), "First term");
    EXPECT_EQ(gamerun::ReadText(game / "cnames.txt"), gamerun::ReadText(build / "cd" / "cnames.txt"));
    EXPECT_EQ(gamerun::ReadText(game / "errmsgs.txt"), gamerun::ReadText(build / "cd" / "errmsgs.txt"));
    // Nothing of the scratch installation is left behind on drive C.
    for (const auto& e : fs::directory_iterator(drive))
        EXPECT_EQ(e.path().filename().string().rfind(".vv-update", 0), std::string::npos) << e.path();

    // Kept as the runner keeps its folders.
    const char* keep = std::getenv("VV_KEEP_RUNS");
    if (::testing::Test::HasFailure() || (keep && std::string(keep) == "1")) std::printf("kept %s\n", root.c_str());
    else fs::remove_all(root);
}
