// The built game, started headless from a copy of its game directory with an
// input script, as a player would run it: credits, login, a new world, the
// hub, the system sector's options, a save and a load, and the way out
// through the system menu and the game-over menu. Its screenshots of the
// finished screens are compared with the golden pictures.
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

#include <gtest/gtest.h>
#include <png.h>

namespace fs = std::filesystem;

namespace {
fs::path BuildDir()
{
    return fs::read_symlink("/proc/self/exe").parent_path().parent_path();
}

// Runs vv in dir with the script; the exit status, or -1 when it had to be
// killed after the time limit.
int RunGame(const fs::path& dir, const fs::path& script, const fs::path& shots, const char* sw, int limitSeconds)
{
    const std::string exe = (BuildDir() / "bin" / "vv").string();
    pid_t pid = ::fork();
    if (pid == 0) {
        if (::chdir(dir.c_str()) != 0) std::_Exit(120);
        ::setenv("VV_BACKEND", "headless", 1);
        ::setenv("VV_SCRIPT", script.c_str(), 1);
        ::setenv("VV_SHOT_DIR", shots.c_str(), 1);
        ::setenv("VV_DRIVE_D", (BuildDir() / "cd").c_str(), 1);
        ::setenv("SDL_AUDIODRIVER", "dummy", 1);
        ::unsetenv("TZ");
        if (!std::freopen("game.log", "w", stdout) || !std::freopen("game.err", "w", stderr)) std::_Exit(121);
        if (sw)
            ::execl(exe.c_str(), "vv", sw, static_cast<char*>(nullptr));
        else
            ::execl(exe.c_str(), "vv", static_cast<char*>(nullptr));
        std::_Exit(122);
    }
    if (pid < 0) return -2;
    auto end = std::chrono::steady_clock::now() + std::chrono::seconds(limitSeconds);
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

std::string ReadText(const fs::path& p)
{
    std::ifstream in(p, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

std::string FirstLine(const fs::path& p)
{
    std::ifstream in(p);
    std::string line;
    std::getline(in, line);
    return line;
}

// RGBA pixels of a PNG file; empty when it cannot be read.
std::vector<uint8_t> ReadPng(const fs::path& p, int* w, int* h)
{
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_file(&image, p.c_str())) return {};
    image.format = PNG_FORMAT_RGBA;
    std::vector<uint8_t> pixels(PNG_IMAGE_SIZE(image));
    if (!png_image_finish_read(&image, nullptr, pixels.data(), 0, nullptr)) return {};
    *w = int(image.width);
    *h = int(image.height);
    return pixels;
}

// "" when the shot matches the golden picture of that name (VV_UPDATE_GOLDEN=1
// makes the shot the golden picture).
std::string CompareShot(const fs::path& shot, const std::string& name)
{
    fs::path golden = fs::path(VV_TEST_DIR) / "golden" / (name + ".png");
    const char* upd = std::getenv("VV_UPDATE_GOLDEN");
    if (upd && std::string(upd) == "1") {
        fs::create_directories(golden.parent_path());
        fs::copy_file(shot, golden, fs::copy_options::overwrite_existing);
        return "";
    }
    int gw = 0, gh = 0, sw = 0, sh = 0;
    std::vector<uint8_t> want = ReadPng(golden, &gw, &gh), got = ReadPng(shot, &sw, &sh);
    if (want.empty()) return "missing golden picture " + golden.string() + " (run with VV_UPDATE_GOLDEN=1)";
    if (got.empty()) return "no screenshot " + shot.string();
    if (gw != sw || gh != sh) return name + ": size differs";
    int differ = 0, firstX = -1, firstY = -1;
    for (int i = 0; i < gw * gh; ++i)
        if (std::memcmp(&want[i * 4], &got[i * 4], 3) != 0) {
            if (differ++ == 0) firstX = i % gw, firstY = i / gw;
        }
    if (differ == 0) return "";
    return name + ": " + std::to_string(differ) + " pixels differ, the first at (" + std::to_string(firstX) + ", " +
           std::to_string(firstY) + "); see " + shot.string();
}

class EndToEnd : public ::testing::Test {
protected:
    fs::path dir_, shots_;
    void SetUp() override
    {
        if (!fs::exists(BuildDir() / "bin" / "vv") || !fs::exists(BuildDir() / "gamedir" / "vvimages.rle"))
            GTEST_SKIP() << "the game or its game directory is not built";
        fs::path root = fs::temp_directory_path() /
                        ("vv_e2e_" + std::to_string(::getpid()) + "_" +
                         ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(root);
        dir_ = root / "game";
        shots_ = root / "shots";
        fs::create_directories(shots_);
        fs::copy(BuildDir() / "gamedir", dir_, fs::copy_options::recursive);
    }
    void TearDown() override
    {
        if (!HasFailure() && !dir_.empty() && !std::getenv("VV_KEEP_E2E")) fs::remove_all(dir_.parent_path());
    }
    fs::path Script(const std::string& text)
    {
        fs::path p = dir_.parent_path() / "script.txt";
        std::ofstream(p) << text;
        return p;
    }
    void ExpectCleanEnd(int rc)
    {
        EXPECT_EQ(rc, 0) << ReadText(dir_ / "game.err");
        EXPECT_FALSE(fs::exists(dir_ / "OOPS.txt")) << ReadText(dir_ / "OOPS.txt");
        EXPECT_FALSE(fs::exists(dir_ / "ERRLOG.OUT")) << ReadText(dir_ / "ERRLOG.OUT");
    }
};

// Login as "Ada" and the start menu's Presidential Simulator.
const char* const kLoginAndNewWorld = R"(
type Ada
key Enter
wait 500
click 143 297
wait 3000
shot start.png
move 164 194
wait 100
press
wait 100
release
wait 20000
shot hub.png
)";
} // namespace

TEST_F(EndToEnd, PlaysSavesLoadsAndLeavesThroughItsMenus)
{
    std::string script = std::string("wait 20000\n") + kLoginAndNewWorld + R"(
# the maps door: a sector without a screen keeps its door shut
click 320 290
wait 3000
shot shutdoor.png
# pan right three times to the system door and enter
click 610 300
wait 8000
shot pan.png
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
    int rc = RunGame(dir_, Script(script), shots_, "/s", 240);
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
    // The shut door still shows the hub, not a faded-out black screen.
    int w = 0, h = 0;
    std::vector<uint8_t> door = ReadPng(shots_ / "shutdoor.png", &w, &h);
    ASSERT_FALSE(door.empty());
    int lit = 0;
    for (int i = 0; i < w * h; ++i)
        lit += door[size_t(i) * 4] + door[size_t(i) * 4 + 1] + door[size_t(i) * 4 + 2] > 60;
    EXPECT_GT(lit, w * h / 4);
}

TEST_F(EndToEnd, KnownPlayerIsNotAddedTwiceAndStartMenuExitEnds)
{
    // A first run makes the player, the second logs in as the same name and
    // leaves through the start menu's own Exit button.
    std::string first = std::string("wait 20000\n") + kLoginAndNewWorld + "quit\n";
    ASSERT_EQ(RunGame(dir_, Script(first), shots_, "/s", 240), 0);
    ASSERT_EQ(fs::file_size(dir_ / "PREZLOG.FIL"), 51u);
    const char* second = R"(
wait 20000
type Ada
key Enter
wait 500
click 143 297
wait 3000
click 164 274
wait 10000
quit
)";
    int rc = RunGame(dir_, Script(second), shots_, "/s", 240);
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
wait 500
click 143 297
wait 3000
shot start.png
quit
)";
    int rc = RunGame(dir_, Script(script), shots_, nullptr, 240);
    ASSERT_NE(rc, -1);
    ExpectCleanEnd(rc);
    EXPECT_EQ(fs::file_size(dir_ / "PREZLOG.FIL"), 51u);
    EXPECT_EQ(CompareShot(shots_ / "start.png", "e2e_start"), "");
}
