// The staff reports on the data set's world, at its start and ten game
// years on (seed 7, the world that sees a war): every report in every view,
// for the U.S. and for other countries, takes exactly the marks its template
// and phrase lines hold and reads to its end.
#include <cctype>
#include <cstdio>
#include <fstream>
#include <string>

#include <gtest/gtest.h>

#include "advisors/advservices.h"
#include "advisors/reportfields.h"
#include "advisors/staffreport.h"
#include "game/world_run.h"

namespace {
namespace fs = std::filesystem;

constexpr uint32_t SEED = 7;

// The countries the reports are built for: the U.S., the first of the list,
// a major power and a country of a crowded region.
const int16_t kSubjects[] = {US_COUNTRY, 0, 55, 122};

// Where the text holds "nan" or "inf" as a word of its own, as a formatted
// figure that is no number shows.
size_t NotANumber(const std::string& text)
{
    for (const char* word : {"nan", "inf"})
        for (size_t p = 0; (p = text.find(word, p)) != std::string::npos; ++p) {
            const bool before = p == 0 || !std::isalpha((unsigned char)text[p - 1]);
            const bool after = p + 3 >= text.size() || !std::isalpha((unsigned char)text[p + 3]);
            if (before && after) return p;
        }
    return std::string::npos;
}

// Builds every report; a line of problems per report that went wrong.
std::string BuildAll(const char* when)
{
    std::string problems;
    for (int16_t kind = 0; kind < REPORT_KINDS; ++kind)
        for (int16_t view = 0; view < 3; ++view)
            for (int16_t c : kSubjects) {
                SelectWriteBack = 1;
                SelectCountry(c);
                GameState.MAP_ViewKind = view;
                BuildStaffReport(kind);
                const std::string text = ADV_ReportBuffer;
                const std::string what = std::string(when) + " kind " + std::to_string(kind) + " view " +
                                         std::to_string(view) + " country " + std::to_string(c);
                if (RPT_Audit.Missed || RPT_Audit.Leftover)
                    problems += what + ": " + std::to_string(RPT_Audit.Missed) + " missing, " +
                                std::to_string(RPT_Audit.Leftover) + " unused\n";
                if (text.size() < 200) problems += what + ": only " + std::to_string(text.size()) + " characters\n";
                const size_t at = NotANumber(text);
                if (at != std::string::npos)
                    problems += what + ": a figure that is no number: " + text.substr(at > 60 ? at - 60 : 0, 80) + "\n";
            }
    return problems;
}

[[noreturn]] void RunAndReport(const fs::path& dir, const fs::path& result)
{
    worldrun::StartGame(dir);
    // The news report's action names (by code) come with the action box's
    // list; the run brings its own.
    {
        std::ofstream out(dir / "ActLst.fil");
        for (int code = 0; code < 22; ++code) out << "act " << code << "\n";
    }
    worldrun::NewWorld(SEED);
    std::string problems = BuildAll("start");
    for (int week = 0; week < 10 * 365 / 7 + 1 && GAME_EndReason == 0; ++week) worldrun::RunDays(7);
    problems += BuildAll("ten years on");
    std::ofstream(result) << problems << "done\n";
    std::_Exit(0);
}

} // namespace

TEST(ReportsOnTheWorld, EveryReportReadsToItsEndAtTheStartAndTenYearsOn)
{
    if (!worldrun::HasGameDir(VV_GAMEDIR)) GTEST_SKIP() << "no game directory built at " << VV_GAMEDIR;
    const fs::path dir = worldrun::CopyGameDir(VV_GAMEDIR, "reports");
    const fs::path result = fs::temp_directory_path() / ("vv_reports_" + std::to_string(::getpid()) + ".txt");
    fs::remove(result);
    const fs::path old = fs::current_path();
    EXPECT_EXIT(RunAndReport(dir, result), ::testing::ExitedWithCode(0), "");
    fs::current_path(old);
    Dos_ResetDrives();
    std::ifstream in(result);
    std::string all((std::istreambuf_iterator<char>(in)), {});
    fs::remove(result);
    fs::remove_all(dir);
    EXPECT_EQ(all, "done\n");
}
