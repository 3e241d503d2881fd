// The end-to-end runs' fixture: the built game started headless from a copy
// of its game directory with an input script, its end checked, and its
// screenshots compared with golden pictures (tests/game/golden). Each screen's
// run is a test file of its own (test_e2e*.cpp) on this fixture.
#pragma once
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

namespace e2e {
inline fs::path BuildDir()
{
    return fs::read_symlink("/proc/self/exe").parent_path().parent_path();
}

// Runs vv in dir with the script; the exit status, or -1 when it had to be
// killed after the time limit.
inline int RunGame(const fs::path& dir, const fs::path& script, const fs::path& shots, const char* sw, int limitSeconds)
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
    // The limit only catches a hung game: on a loaded machine a run takes
    // several times what it takes alone, so it is given five times the time.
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

inline std::string ReadText(const fs::path& p)
{
    std::ifstream in(p, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

inline std::string FirstLine(const fs::path& p)
{
    std::ifstream in(p);
    std::string line;
    std::getline(in, line);
    return line;
}

// RGBA pixels of a PNG file; empty when it cannot be read.
inline std::vector<uint8_t> ReadPng(const fs::path& p, int* w, int* h)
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
inline std::string CompareShot(const fs::path& shot, const std::string& name)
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
inline const char* const kLoginAndNewWorld = R"(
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

// Brazil chosen on the map on show.
inline const std::string kChooseBrazil = "move 175 250\nwait 1000\npress\nwait 100\nrelease\nwait 3000\n";
// From the hub at the maps door: the clock stopped, the world view, Brazil
// chosen.
inline const std::string kBrazilOnTheWorldView =
    "key c\nwait 500\nkey 0\nwait 8000\nclick 320 290\nwait 8000\n" + kChooseBrazil;

} // namespace e2e
