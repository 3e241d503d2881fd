// The advisors' cinematics outside the office, each played over a known
// screen in a child on the real start-up and a new world of the data set:
// the departure, the verdicts and the comments after an accusation run for
// their time and give back the screen, the palette and the master volume
// when asked to save them; unsaved, the screen is left dark for its caller;
// a comment without its script shows nothing at all.
#include <cstdio>
#include <cstring>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "advisors/ADVISOR2.h"
#include "advisors/gestures.h"
#include "engine/READFLC.h"
#include "game/world_run.h"
#include "platform/framebuf.h"
#include "platform/mw.h"
#include "platform/plat.h"

namespace {
namespace fs = std::filesystem;

struct TShown {
    std::vector<uint8_t> pixels;
    std::vector<TMwPaletteEntry> palette;
};

TShown Shown()
{
    TShown s;
    s.pixels.assign(MW_ScreenPixels, MW_ScreenPixels + MW_SCREEN_W * MW_SCREEN_H);
    s.palette.resize(256);
    MW_ReadPalette(0, 256, s.palette.data());
    return s;
}

bool Same(const TShown& a, const TShown& b)
{
    return a.pixels == b.pixels && std::memcmp(a.palette.data(), b.palette.data(), 256 * sizeof(TMwPaletteEntry)) == 0;
}

bool Dark(const TShown& s)
{
    for (const TMwPaletteEntry& e : s.palette)
        if (e.red || e.green || e.blue) return false;
    return true;
}

[[noreturn]] void RunChild(const fs::path& result)
{
    worldrun::StartGame(fs::current_path());
    worldrun::NewWorld(7, 2);
    std::ofstream r(result);
    for (int i = 0; i < MW_SCREEN_W * MW_SCREEN_H; ++i) MW_ScreenPixels[i] = uint8_t(i * 7 + i / 640);
    std::vector<TMwPaletteEntry> pal(256);
    for (int i = 0; i < 256; ++i) pal[size_t(i)] = {uint16_t(i * 256), uint16_t(65535 - i * 256), uint16_t(i * 128)};
    MW_WritePalette(0, 256, pal.data());
    SetMasterVolume(90);
    const TShown before = Shown();
    TAdvisorProfile* p = ADV_Cabinet[2];
    const std::string code = p->FileID;

    // Each case: what it played, whether it gave the screen back, how long
    // it ran on the game's clock and the master volume after it.
    auto note = [&](const std::string& name, uint64_t started, bool saved) {
        const TShown after = Shown();
        r << name << " " << (saved ? Same(before, after) : Dark(after)) << " " << (Plat_NowMicros() - started) / 1000
          << " " << DBASE_MasterVolume << "\n";
        if (!saved) { // the caller redraws
            std::memcpy(MW_ScreenPixels, before.pixels.data(), before.pixels.size());
            MW_WritePalette(0, 256, before.palette.data());
        }
    };
    uint64_t t = Plat_NowMicros();
    PlayDepartureCinematic(p, 1);
    note("departure", t, true);
    for (int guilty = 0; guilty < 2; ++guilty) {
        t = Plat_NowMicros();
        PlayVerdictCinematic(code.c_str(), 1, uint8_t(guilty));
        note("verdict" + std::to_string(guilty), t, true);
    }
    for (int kind = 0; kind < 4; ++kind) {
        t = Plat_NowMicros();
        PostAccusationCinematic(code.c_str(), 1, int16_t(kind));
        note("comment" + std::to_string(kind), t, true);
    }
    t = Plat_NowMicros();
    PostAccusationCinematic(code.c_str(), 0, 1);
    note("unsaved", t, false);
    // A code of the right form whose folder holds nothing.
    t = Plat_NowMicros();
    PostAccusationCinematic("qqq", 0, 1);
    r << "missing " << Same(before, Shown()) << " " << (Plat_NowMicros() - t) / 1000 << " " << DBASE_MasterVolume
      << "\n";
    r.close();
    std::_Exit(0);
}

} // namespace

TEST(AdvisorCinematics, TheyRunAndGiveBackWhatTheySaved)
{
    if (!worldrun::HasGameDir(VV_GAMEDIR)) GTEST_SKIP() << "no game directory built at " << VV_GAMEDIR;
    const fs::path dir = worldrun::CopyGameDir(VV_GAMEDIR, "cinematics");
    const fs::path result = fs::temp_directory_path() / ("vv_cinematics_" + std::to_string(::getpid()) + ".txt");
    fs::remove(result);
    const fs::path old = fs::current_path();
    fs::current_path(dir);
    EXPECT_EXIT(RunChild(result), ::testing::ExitedWithCode(0), "");
    fs::current_path(old);
    std::map<std::string, std::vector<long>> got;
    {
        std::ifstream in(result);
        for (std::string l; std::getline(in, l);) {
            std::istringstream s(l);
            std::string name;
            long a = 0, b = 0, c = 0;
            s >> name >> a >> b >> c;
            got[name] = {a, b, c};
        }
    }
    fs::remove(result);
    fs::remove_all(dir);
    ASSERT_EQ(got.size(), 9u);
    for (const char* name : {"departure", "verdict0", "verdict1", "comment0", "comment1", "comment2", "comment3"}) {
        SCOPED_TRACE(name);
        EXPECT_EQ(got[name][0], 1) << "screen and palette given back";
        EXPECT_GT(got[name][1], 300) << "ms of the game's clock: the film played";
        EXPECT_EQ(got[name][2], 90) << "master volume";
    }
    // The departure waits 2 s after its voice before its last fade.
    EXPECT_GT(got["departure"][1], 2000);
    EXPECT_EQ(got["unsaved"][0], 1) << "left dark";
    EXPECT_EQ(got["unsaved"][2], 90);
    EXPECT_EQ(got["missing"][0], 1) << "nothing shown";
    EXPECT_LT(got["missing"][1], 300);
    EXPECT_EQ(got["missing"][2], 90);
}
