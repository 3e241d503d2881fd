// The installer and the game together, as a new player meets them: the
// built installer run headless from the CD directory with the key script the
// play command uses, then the game started from the directory it made,
// finding the CD through the drive file alone; and vv.cfg as the installer
// writes it, read by the game's own reader.
#include "game/e2e_fixture.h"

#include <cstdio>
#include <set>

#include "shell/config.h"

using namespace e2e;

namespace {

// Runs a program in dir with the environment changes; its exit status, -1
// when it had to be killed.
int RunIn(const fs::path& exe, const fs::path& dir, const std::vector<std::pair<std::string, std::string>>& env,
          const std::vector<const char*>& args, const fs::path& log, int limitSeconds)
{
    pid_t pid = ::fork();
    if (pid == 0) {
        if (::chdir(dir.c_str()) != 0) std::_Exit(120);
        ::unsetenv("VV_DRIVE_C");
        ::unsetenv("VV_DRIVE_D");
        ::unsetenv("TZ");
        ::setenv("VV_BACKEND", "headless", 1);
        ::setenv("SDL_AUDIODRIVER", "dummy", 1);
        for (const auto& [k, v] : env) ::setenv(k.c_str(), v.c_str(), 1);
        if (!std::freopen(log.c_str(), "w", stdout) || !std::freopen((log.string() + ".err").c_str(), "w", stderr))
            std::_Exit(121);
        std::vector<char*> argv;
        argv.push_back(const_cast<char*>(exe.c_str()));
        for (const char* a : args) argv.push_back(const_cast<char*>(a));
        argv.push_back(nullptr);
        ::execv(exe.c_str(), argv.data());
        std::_Exit(122);
    }
    if (pid < 0) return -2;
    // Only a hung program is killed: a loaded machine may take five times as long.
    auto end = std::chrono::steady_clock::now() + std::chrono::seconds(5 * limitSeconds);
    int status = 0;
    while (::waitpid(pid, &status, WNOHANG) == 0) {
        if (std::chrono::steady_clock::now() > end) {
            ::kill(pid, SIGKILL);
            ::waitpid(pid, &status, 0);
            return -1;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return WIFEXITED(status) ? WEXITSTATUS(status) : -3;
}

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

class InstalledGame : public ::testing::Test {
protected:
    fs::path root_;
    void SetUp() override
    {
        if (!fs::exists(BuildDir() / "bin" / "install") || !fs::exists(BuildDir() / "bin" / "vv") ||
            !fs::exists(BuildDir() / "cd" / "vv.cd"))
            GTEST_SKIP() << "the installer, the game or the CD is not built";
        root_ = fs::temp_directory_path() / ("vv_installed_" + std::to_string(::getpid()));
        fs::remove_all(root_);
        fs::create_directories(root_ / "hd");
        fs::create_directories(root_ / "shots");
    }
    void TearDown() override
    {
        if (!HasFailure() && !root_.empty() && !std::getenv("VV_KEEP_E2E")) fs::remove_all(root_);
    }
};

TEST_F(InstalledGame, InstallsFromTheCdAndTheGameStartsFromThere)
{
    // The installer, started on the CD as the play command starts it.
    const fs::path hd = root_ / "hd";
    int rc = RunIn(BuildDir() / "bin" / "install", BuildDir() / "cd",
                   {{"VV_SCRIPT", (fs::path(VV_SOURCE_DIR) / "scripts/install-script.txt").string()},
                    {"VV_DRIVE_C", hd.string()}},
                   {}, root_ / "install.log", 120);
    ASSERT_EQ(rc, 0) << ReadText(root_ / "install.log") << ReadText(root_ / "install.log.err");
    const std::string out = ReadText(root_ / "install.log");
    EXPECT_NE(out.find("Type \"VV\" to play."), std::string::npos) << out;
    const fs::path game = hd / "VV";
    EXPECT_EQ(ReadText(hd / "vv.inf"), "C:\\VV\n");

    // vv.cfg as the game reads it: the detected card, the CD's paths, the
    // game's own cache directory.
    int matched = 0;
    TGameConfig c = ReadConfig(game / "vv.cfg", &matched);
    EXPECT_EQ(matched, 18);
    EXPECT_EQ(c.InstallSize, 1);
    EXPECT_EQ(c.SoundCardId, 0xE017);
    EXPECT_EQ(c.SoundPort, 0x220);
    EXPECT_EQ(c.SoundTimerValue, 45);
    EXPECT_STREQ(c.DataDir, "D:\\");
    EXPECT_STREQ(c.TempDir, "C:\\VV\\temp\\");
    EXPECT_STREQ(c.SysVoiceDir, "C:\\VV\\sysvoice\\");
    EXPECT_STREQ(c.FlicsDir, "D:\\vexflics\\");
    EXPECT_GT(c.CdRate, 0);

    // Every file of the built game directory is there for the installed
    // game: in its own directory or on the CD its settings point at.
    std::vector<std::string> missing;
    const fs::path built = BuildDir() / "gamedir";
    for (const auto& e : fs::recursive_directory_iterator(built)) {
        if (!e.is_regular_file()) continue;
        const fs::path rel = fs::relative(e.path(), built);
        if (rel == "vv.cfg") continue;
        if (!fs::exists(game / rel) && !fs::exists(BuildDir() / "cd" / rel)) missing.push_back(rel.string());
    }
    EXPECT_TRUE(missing.empty()) << missing.size() << " files missing, the first " << missing.front();

    // The game, with no drive mapping but the installer's drive file.
    const std::string script = std::string("wait 20000\n") + kLoginAndNewWorld + "quit\n";
    std::ofstream(root_ / "game.txt") << script;
    rc = RunIn(BuildDir() / "bin" / "vv", game,
               {{"VV_SCRIPT", (root_ / "game.txt").string()}, {"VV_SHOT_DIR", (root_ / "shots").string()}}, {"/s"},
               root_ / "game.log", 240);
    ASSERT_NE(rc, -1) << "the game did not end within its time";
    EXPECT_EQ(rc, 0) << ReadText(root_ / "game.log.err");
    EXPECT_FALSE(fs::exists(game / "OOPS.txt")) << ReadText(game / "OOPS.txt");
    EXPECT_FALSE(fs::exists(game / "ERRLOG.OUT")) << ReadText(game / "ERRLOG.OUT");
    EXPECT_EQ(fs::file_size(game / "PREZLOG.FIL"), 51u);
    // Its pictures are those of the game run from the built directory.
    for (const char* s : {"start", "hub"})
        EXPECT_EQ(CompareShot(root_ / "shots" / (std::string(s) + ".png"), std::string("e2e_") + s), "");
    // The CD cache lives in the installed directory's temp.
    EXPECT_TRUE(fs::exists(game / "temp" / ".vvcdcache"));
}
