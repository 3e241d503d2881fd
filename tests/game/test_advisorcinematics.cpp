// The advisors' cinematics outside the office, each played over a known
// screen in a child on the real start-up and a new world of the data set:
// the departure, the verdicts and the comments after an accusation run for
// their time and give back the screen, the palette and the master volume
// when asked to save them; unsaved, the screen is left dark for its caller;
// a comment without its script shows nothing at all.
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "advisors/ADVISOR2.h"
#include "advisors/gestures.h"
#include "engine/READFLC.h"
#include "game/game_run.h"
#include "game/world_setup.h"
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

// Each case's row: whether the screen and palette are as before it
// ("back") or all black ("dark"), how long it ran on the game's clock and
// the master volume after it.
void Child()
{
    worldsetup::StartGame(fs::current_path());
    worldsetup::NewWorld(7, 2);
    for (int i = 0; i < MW_SCREEN_W * MW_SCREEN_H; ++i) MW_ScreenPixels[i] = uint8_t(i * 7 + i / 640);
    std::vector<TMwPaletteEntry> pal(256);
    for (int i = 0; i < 256; ++i) pal[size_t(i)] = {uint16_t(i * 256), uint16_t(65535 - i * 256), uint16_t(i * 128)};
    MW_WritePalette(0, 256, pal.data());
    SetMasterVolume(90);
    const TShown before = Shown();
    TAdvisorProfile* p = ADV_Cabinet[2];
    const std::string code = p->FileID;

    auto note = [&](const std::string& name, uint64_t started, bool saved) {
        const TShown after = Shown();
        gamerun::Row(name)
            .Set("back", Same(before, after))
            .Set("dark", Dark(after))
            .Set("ms", (Plat_NowMicros() - started) / 1000)
            .Set("master", DBASE_MasterVolume);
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
    note("missing", t, true);
}

class AdvisorCinematics : public gamerun::GameDirTest {};

} // namespace

TEST_F(AdvisorCinematics, TheyRunAndGiveBackWhatTheySaved)
{
    const gamerun::TReport rep = game_.Run(Child);
    // Each film played (over 300 ms of the game's clock) and gave back the
    // screen, the palette and the master volume.
    for (const char* name : {"departure", "verdict0", "verdict1", "comment0", "comment1", "comment2", "comment3"}) {
        EXPECT_ROW(rep, name, "back=1|master=90");
        EXPECT_GT(rep.Number(name, "ms"), 300) << name << ": " << rep(name, "ms") << " ms";
    }
    // The departure waits 2 s after its voice before its last fade.
    EXPECT_GT(rep.Number("departure", "ms"), 2000) << rep("departure", "ms") << " ms";
    EXPECT_ROW(rep, "unsaved", "dark=1|master=90");
    // Nothing shown, at once.
    EXPECT_ROW(rep, "missing", "back=1|master=90");
    EXPECT_LT(rep.Number("missing", "ms"), 300) << rep("missing", "ms") << " ms";
}
