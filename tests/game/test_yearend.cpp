// The year end in the game as it is wired: started by the real start-up, the
// year's passes draw their progress in the shared notice window, and the
// budget the player enacted during the year takes effect.
#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <png.h>

#include "game/game_play.h"
#include "game/game_run.h"
#include "game/world_setup.h"
#include "platform/headless.h"
#include "platform/mw.h"
#include "shell/budget.h"
#include "shell/msgbox.h"
#include "shell/screenmedia.h"

namespace {
namespace fs = std::filesystem;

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

// The notice's last line in a shot: the pixels of its colour on the line's
// band of the window (540 x 120, centred: 50..589 x 180..299) and their
// leftmost and rightmost, and those elsewhere in the window.
void WriteLine(const fs::path& shot, const TMwPaletteEntry& colour)
{
    int w = 0, h = 0;
    const std::vector<uint8_t> px = ReadRgb(shot, &w, &h);
    int inside = 0, outside = 0, left = 640, right = 0;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const uint8_t* p = &px[(size_t)(y * w + x) * 3];
            if (p[0] != colour.red >> 8 || p[1] != colour.green >> 8 || p[2] != colour.blue >> 8) continue;
            if (x >= 50 && x < 590 && y >= 200 && y <= 222) {
                ++inside;
                left = std::min(left, x);
                right = std::max(right, x);
            } else if (x >= 50 && x < 590 && y >= 180 && y < 300) {
                ++outside; // inside the window, off the line
            }
        }
    gamerun::Row("shot")
        .Set("width", w)
        .Set("height", h)
        .Set("onLine", inside)
        .Set("offLine", outside)
        .Set("left", left)
        .Set("right", right);
}

// The child: start-up, a new world, the player's new budget (defense cut to
// 90 per cent, foreign aid to 80), days up to the last of the year, then the
// day that ends it with a screenshot taken during the notice's wait.
void RunYearEnd()
{
    worldsetup::StartGame(fs::current_path());
    worldsetup::NewWorld(4711);
    EnactedBudget[LEVER_DEFENSE] *= 0.9;
    EnactedBudget[LEVER_FOREIGN] *= 0.8;
    worldsetup::RunDays(364);
    // The clock runs on the sector screens, none of which is built yet: no
    // screen's animation plays beside the notice.
    CloseBackgroundFlic();
    const int before = std::atoi(GameState.YearText);
    // The passes take no time; the notice then waits MessageSeconds (5).
    const fs::path shot = fs::current_path() / "yearend.png";
    gameplay::LoadScript(gameplay::Wait(2500) + "shot " + shot.string() + "\n");
    worldsetup::RunDays(1);
    gamerun::Row("year").Set("before", before).Set("after", std::atoi(GameState.YearText));
    TCountryRecord us;
    uint8_t b[COUNTRY_REC_BYTES];
    const bool read = ReadDataRecord(COUNTRY_FILE, b, US_COUNTRY);
    if (read) DecodeCountryRecord(b, &us);
    gamerun::Row("budget")
        .Set("defense", worldsetup::Exact(EnactedBudget[LEVER_DEFENSE]))
        .Set("defenseLever", worldsetup::Exact(BudgetLevers[LEVER_DEFENSE]))
        .Set("defenseReference", worldsetup::Exact(BUDGET_OpeningCopy[LEVER_DEFENSE]))
        .Set("foreign", worldsetup::Exact(EnactedBudget[LEVER_FOREIGN]))
        .Set("usMilitarySpending", read ? worldsetup::Exact(us.MilitarySpending) : "unread");
    size_t lines = 0;
    for (size_t at = 0; (at = SIM_Transcript.find("year end: ", at)) != std::string::npos; ++at) ++lines;
    gamerun::Row("notice")
        .Set("lines", lines)
        .Set("open", VORTEX_NoticeWindow && TestWindowFlags(VORTEX_NoticeWindow, WIN_RUNNING))
        .Set("shots", Headless_ScriptShotCount());
    // The notice's text is colour 254.
    TMwPaletteEntry text;
    MW_ReadPalette(254, 1, &text);
    WriteLine(shot, text);
}

// The year's end in one run for the tests that read it.
const gamerun::TReport& YearEnd()
{
    return gamerun::SharedRun("yearend", gamerun::TGame::GameDir, RunYearEnd);
}

} // namespace

// The new world's defense line is 301.6 billion, foreign aid 18.6 billion;
// the lines enacted during the year are in force for the new year, and the
// levers and the reference start from them.
TEST(YearEndInPlay, TheEnactedBudgetTakesEffect)
{
    const gamerun::TReport& rep = YearEnd();
    ASSERT_ROW(rep, "year", "before=1993") << "the run wrote no result";
    EXPECT_ROW(rep, "year", "after=1994");
    EXPECT_DOUBLE_EQ(rep.Number("budget", "defense"), 301.6e9 * 0.9);
    const double enacted = rep.Number("budget", "defense");
    EXPECT_DOUBLE_EQ(rep.Number("budget", "defenseLever"), enacted);
    EXPECT_DOUBLE_EQ(rep.Number("budget", "defenseReference"), enacted);
    EXPECT_DOUBLE_EQ(rep.Number("budget", "foreign"), 18.6e9 * 0.8);
    // The economy and strategy passes take the enacted defense line as the
    // U.S. military spending.
    EXPECT_DOUBLE_EQ(rep.Number("budget", "usMilitarySpending"), enacted);
}

// Every progress line went through the notice, which closed at the end.
// During the wait the window shows the last line centred on x 320 with its
// baseline at y 220, in colour 254; nothing of that colour is drawn
// elsewhere in the window.
TEST(YearEndInPlay, TheNoticeShowsTheYearsProgress)
{
    const gamerun::TReport& rep = YearEnd();
    ASSERT_ROW(rep, "year", "before=1993") << "the run wrote no result";
    EXPECT_GT(rep.Number("notice", "lines"), 0);
    EXPECT_ROW(rep, "notice", "open=0");
    ASSERT_ROW(rep, "notice", "shots=1");
    ASSERT_ROW(rep, "shot", "width=640|height=480");
    EXPECT_GT(rep.Number("shot", "onLine"), 20) << "no line drawn in the notice";
    EXPECT_ROW(rep, "shot", "offLine=0");
    EXPECT_NEAR((rep.Number("shot", "left") + rep.Number("shot", "right")) / 2.0, 320.0, 8.0)
        << "the line is centred on the window";
}
