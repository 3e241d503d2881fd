// The end-to-end runs' fixture: the built game as a player installs it and
// plays it, on a game folder of the runner's (game_run.h): each test plays
// the built vv on a copy of the shared installation with an input script,
// its end checked, every file it opened checked against the installed
// layout, and its screenshots compared with golden pictures
// (tests/game/golden). Each screen's run is a test file of its own
// (test_e2e*.cpp) on this fixture.
#pragma once
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <png.h>

#include "game/game_run.h"

namespace fs = std::filesystem;

namespace e2e {
using gamerun::BuildDir;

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

// Pixels of the rectangle (x0, y0)..(x1, y1), right and bottom edges left
// out, that differ between two RGBA shots w pixels wide.
inline int Differ(const std::vector<uint8_t>& a, const std::vector<uint8_t>& b, int w, int x0, int y0, int x1, int y1)
{
    int n = 0;
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x) n += std::memcmp(&a[size_t(y * w + x) * 4], &b[size_t(y * w + x) * 4], 3) != 0;
    return n;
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

// ---- the installed game ------------------------------------------------------

using InstallSize = gamerun::TInstallSize;

class EndToEnd : public ::testing::Test {
protected:
    // root_ holds the drive C (hd), the shots, the scripts and the file
    // list; dir_ is the installed game directory C:\VV.
    InstallSize size_ = InstallSize::Recommended;
    std::unique_ptr<gamerun::TGame> game_;
    fs::path root_, dir_, shots_, install_;
    void SetUp() override
    {
        if (!fs::exists(BuildDir() / "bin" / "vv"))
            GTEST_SKIP() << "the game is not built";
        game_ = std::make_unique<gamerun::TGame>(size_ == InstallSize::Recommended ? gamerun::TGame::Installed
                                                                                   : gamerun::TGame::InstalledMinimum);
        ASSERT_TRUE(game_->Ready) << game_->Why;
        root_ = game_->Root;
        dir_ = game_->Dir;
        shots_ = game_->Shots;
        install_ = game_->Install();
    }
    void TearDown() override { game_.reset(); }
    // Drive C as the installation left it.
    void FreshInstall() { game_->Reset(); }
    fs::path FileLog() const { return game_->FileLog; }
    void ExpectCleanEnd(int rc) { gamerun::ExpectCleanEnd(dir_, rc); }
};

// The same runs on the Minimum installation: the tracer, the system voices
// and most music stay on the CD.
class EndToEndMinimum : public EndToEnd {
protected:
    void SetUp() override
    {
        size_ = InstallSize::Minimum;
        EndToEnd::SetUp();
    }
};

// Login as "Ada" (Enter accepts it) and the start menu's Presidential
// Simulator.
inline const char* const kLoginAndNewWorld = R"(
type Ada
key Enter
wait 3500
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
