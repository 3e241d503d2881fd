// The year end in the game as it is wired: started by the real start-up, the
// year's passes draw their progress in the shared notice window, and the
// budget the player enacted during the year takes effect.
#include <cinttypes>
#include <cstdio>
#include <fstream>
#include <string>

#include <algorithm>
#include <iterator>

#include <gtest/gtest.h>
#include <png.h>

#include "game/world_run.h"
#include "platform/headless.h"
#include "platform/mw.h"
#include "shell/budget.h"
#include "shell/msgbox.h"
#include "shell/screenmedia.h"

namespace {
namespace fs = std::filesystem;

struct TOutcome {
    int beforeYear = 0, afterYear = 0;
    double enacted = 0, levers = 0, reference = 0, foreign = 0, usMilitarySpending = 0, usIntelligenceBudget = 0;
    int noticeOpenAfter = 0, shots = 0;
};

// The child: start-up, a new world, the player's new budget (defense cut to
// 90 per cent, foreign aid to 80), days up to the last of the year, then the
// day that ends it with a screenshot taken during the notice's wait.
[[noreturn]] void RunYearEnd(const fs::path& dir, const fs::path& result, const fs::path& shot)
{
    worldrun::StartGame(dir);
    worldrun::NewWorld(4711);
    EnactedBudget[LEVER_DEFENSE] *= 0.9;
    EnactedBudget[LEVER_FOREIGN] *= 0.8;
    TOutcome o;
    worldrun::RunDays(364);
    // The clock runs on the sector screens, none of which is built yet: no
    // screen's animation plays beside the notice.
    CloseBackgroundFlic();
    o.beforeYear = std::atoi(GameState.YearText);
    // The passes take no time; the notice then waits MessageSeconds (5).
    std::string script = "wait 2500\nshot " + shot.string() + "\n";
    if (Headless_SetScript(script.c_str()) != 0) std::_Exit(4);
    worldrun::RunDays(1);
    o.afterYear = std::atoi(GameState.YearText);
    o.shots = Headless_ScriptShotCount();
    o.noticeOpenAfter = VORTEX_NoticeWindow && TestWindowFlags(VORTEX_NoticeWindow, WIN_RUNNING) ? 1 : 0;
    o.enacted = EnactedBudget[LEVER_DEFENSE];
    o.levers = BudgetLevers[LEVER_DEFENSE];
    o.reference = BUDGET_OpeningCopy[LEVER_DEFENSE];
    o.foreign = EnactedBudget[LEVER_FOREIGN];
    TCountryRecord us;
    TCountryStrategy st;
    uint8_t b[COUNTRY_REC_BYTES > STRATEGY_REC_BYTES ? COUNTRY_REC_BYTES : STRATEGY_REC_BYTES];
    if (!ReadDataRecord(COUNTRY_FILE, b, US_COUNTRY)) std::_Exit(5);
    DecodeCountryRecord(b, &us);
    if (!ReadDataRecord(STRATEGY_FILE, b, US_COUNTRY)) std::_Exit(6);
    DecodeCountryStrategy(b, &st);
    o.usMilitarySpending = us.MilitarySpending;
    o.usIntelligenceBudget = st.IntelligenceAidBudget;
    // The notice's text colour as the shot shows it.
    TMwPaletteEntry text;
    MW_ReadPalette(254, 1, &text);
    FILE* f = std::fopen(result.c_str(), "w");
    if (!f) std::_Exit(3);
    std::fprintf(f, "%d %d %.17g %.17g %.17g %.17g %.17g %.17g %d %d %d %d %d\n", o.beforeYear, o.afterYear, o.enacted,
                 o.levers, o.reference, o.foreign, o.usMilitarySpending, o.usIntelligenceBudget, o.noticeOpenAfter,
                 o.shots, text.red >> 8, text.green >> 8, text.blue >> 8);
    std::fprintf(f, "%s", SIM_Transcript.c_str());
    std::fclose(f);
    std::_Exit(0);
}

std::vector<uint8_t> ReadRgb(const fs::path& p, int* w, int* h)
{
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_file(&image, p.c_str())) return {};
    image.format = PNG_FORMAT_RGB;
    std::vector<uint8_t> pixels(PNG_IMAGE_SIZE(image));
    if (!png_image_finish_read(&image, nullptr, pixels.data(), 0, nullptr)) return {};
    *w = (int)image.width;
    *h = (int)image.height;
    return pixels;
}

} // namespace

TEST(YearEndInPlay, TheNoticeShowsAndTheEnactedBudgetTakesEffect)
{
    if (!worldrun::HasGameDir(VV_GAMEDIR)) GTEST_SKIP() << "no game directory built at " << VV_GAMEDIR;
    const fs::path dir = worldrun::CopyGameDir(VV_GAMEDIR, "yearend");
    const std::string tag = std::to_string(::getpid());
    const fs::path result = fs::temp_directory_path() / ("vv_yearend_" + tag + ".txt");
    const fs::path shot = fs::temp_directory_path() / ("vv_yearend_" + tag + ".png");
    fs::remove(result);
    fs::remove(shot);
    const fs::path old = fs::current_path();
    EXPECT_EXIT(RunYearEnd(dir, result, shot), ::testing::ExitedWithCode(0), "");
    fs::current_path(old);
    Dos_ResetDrives();

    std::ifstream in(result);
    TOutcome o;
    int r = 0, g = 0, b = 0;
    in >> o.beforeYear >> o.afterYear >> o.enacted >> o.levers >> o.reference >> o.foreign >> o.usMilitarySpending >>
        o.usIntelligenceBudget >> o.noticeOpenAfter >> o.shots >> r >> g >> b;
    std::string transcript((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    ASSERT_EQ(o.beforeYear, 1993) << "the run wrote no result";
    EXPECT_EQ(o.afterYear, 1994);

    // The new world's defense line is 301.6 billion, foreign aid 18.6 billion;
    // the lines enacted during the year are in force for the new year, and
    // the levers and the reference start from them.
    EXPECT_DOUBLE_EQ(o.enacted, 301.6e9 * 0.9);
    EXPECT_DOUBLE_EQ(o.levers, o.enacted);
    EXPECT_DOUBLE_EQ(o.reference, o.enacted);
    EXPECT_DOUBLE_EQ(o.foreign, 18.6e9 * 0.8);
    // The economy and strategy passes take the enacted defense line as the
    // U.S. military spending.
    EXPECT_DOUBLE_EQ(o.usMilitarySpending, o.enacted);

    // Every progress line went through the notice, which closed at the end.
    EXPECT_NE(transcript.find("year end: "), std::string::npos);
    EXPECT_EQ(o.noticeOpenAfter, 0);
    // During the wait the window (540 x 120, centred: 50..589 x 180..299)
    // shows the last line centred on x 320 with its baseline at y 220, in
    // colour 254; nothing of that colour is drawn outside the window.
    ASSERT_EQ(o.shots, 1);
    int w = 0, h = 0;
    std::vector<uint8_t> px = ReadRgb(shot, &w, &h);
    ASSERT_EQ(w, 640);
    ASSERT_EQ(h, 480);
    int inside = 0, outside = 0, left = 640, right = 0;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const uint8_t* p = &px[(size_t)(y * w + x) * 3];
            if (p[0] != r || p[1] != g || p[2] != b) continue;
            if (x >= 50 && x < 590 && y >= 200 && y <= 222) {
                ++inside;
                left = std::min(left, x);
                right = std::max(right, x);
            } else if (x >= 50 && x < 590 && y >= 180 && y < 300) {
                ++outside; // inside the window, off the line
            }
        }
    EXPECT_GT(inside, 20) << "no line drawn in the notice";
    EXPECT_EQ(outside, 0);
    EXPECT_NEAR((left + right) / 2.0, 320.0, 8.0) << "the line is centred on the window";

    fs::remove(result);
    if (!std::getenv("VV_KEEP_SHOT")) fs::remove(shot);
    fs::remove_all(dir);
}
