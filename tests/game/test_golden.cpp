// Golden master: a game year and five days (across the first year end) from
// the data set's starting world with a fixed seed. The hash of the world files, the queue and the transcript must
// come out the same on two runs in one process, and equal the pinned value.
// VV_UPDATE_GOLDEN=1 rewrites the pinned value in this file.
#include <cinttypes>
#include <cstdio>
#include <fstream>
#include <regex>
#include <sstream>
#include <string>

#include <gtest/gtest.h>

#include "game/world_run.h"

namespace {
namespace fs = std::filesystem;

constexpr uint32_t GOLDEN_SEED = 19930101;
constexpr int GOLDEN_DAYS = 370;
// The hash of the run above; VV_UPDATE_GOLDEN=1 rewrites it.
constexpr uint64_t GOLDEN_HASH = 0x933cdc50bfd5218eull;

// The child: start-up, then the same run twice; the two hashes and the days
// run go to the result file.
[[noreturn]] void RunTwice(const fs::path& dir, const fs::path& result)
{
    worldrun::StartGame(dir);
    uint64_t h[2];
    int days[2];
    for (int run = 0; run < 2; ++run) {
        worldrun::NewWorld(GOLDEN_SEED);
        const char* dd = std::getenv("VV_GOLDEN_DEBUG_DAYS");
        days[run] = worldrun::RunDays(dd ? std::atoi(dd) : GOLDEN_DAYS);
        std::string detail;
        h[run] = worldrun::HashWorld(&detail);
        if (const char* d = std::getenv("VV_GOLDEN_DETAIL"))
            std::ofstream(std::string(d) + std::to_string(run)) << detail << SIM_Transcript;
    }
    FILE* f = std::fopen(result.c_str(), "w");
    if (!f) std::_Exit(3);
    std::fprintf(f, "%016" PRIx64 " %016" PRIx64 " %d %d %s %s %d\n", h[0], h[1], days[0], days[1], GameState.MonthText,
                 GameState.YearText, HistoryRecordCount());
    std::fwrite(SIM_Transcript.data(), 1, SIM_Transcript.size(), f);
    std::fclose(f);
    std::fflush(stdout);
    std::_Exit(0);
}

void RewritePinnedHash(uint64_t h)
{
    const fs::path self = fs::path(VV_TEST_DIR) / "test_golden.cpp";
    std::ifstream in(self);
    std::stringstream text;
    text << in.rdbuf();
    char value[40];
    std::snprintf(value, sizeof value, "0x%016" PRIx64 "ull", h);
    std::string out = std::regex_replace(text.str(), std::regex("GOLDEN_HASH = 0x[0-9a-fA-F]+ull"),
                                         std::string("GOLDEN_HASH = ") + value, std::regex_constants::format_first_only);
    std::ofstream(self) << out;
}
} // namespace

TEST(Golden, AYearFromTheStartingWorldHashesTheSame)
{
    const fs::path gamedir = VV_GAMEDIR;
    if (!worldrun::HasGameDir(gamedir)) GTEST_SKIP() << "no game directory built at " << gamedir;
    const fs::path dir = worldrun::CopyGameDir(gamedir, "golden");
    const fs::path result = fs::temp_directory_path() / ("vv_golden_" + std::to_string(::getpid()) + ".txt");
    fs::remove(result);
    const fs::path old = fs::current_path();
    EXPECT_EXIT(RunTwice(dir, result), ::testing::ExitedWithCode(0), "");
    fs::current_path(old);
    Dos_ResetDrives();

    std::ifstream in(result);
    std::string h0, h1, month, year;
    int d0 = 0, d1 = 0, history = 0;
    in >> h0 >> h1 >> d0 >> d1 >> month >> year >> history;
    ASSERT_FALSE(h0.empty()) << "the run wrote no result";
    EXPECT_EQ(d0, GOLDEN_DAYS);
    EXPECT_EQ(d1, GOLDEN_DAYS);
    EXPECT_EQ(h0, h1) << "the same seed gave two different worlds";
    // The year has turned and the world acted on its own.
    EXPECT_EQ(month + " " + year, "Jan 1994");
    EXPECT_GT(history, 0);
    EXPECT_FALSE(fs::exists(dir / "OOPS.txt"));
    const uint64_t got = std::stoull(h0, nullptr, 16);
    const char* update = std::getenv("VV_UPDATE_GOLDEN");
    if (update && std::string(update) == "1") {
        RewritePinnedHash(got);
        std::printf("golden hash rewritten: %s\n", h0.c_str());
    } else {
        EXPECT_EQ(got, GOLDEN_HASH) << "the run changed; VV_UPDATE_GOLDEN=1 pins the new value " << h0;
    }
    fs::remove(result);
    fs::remove_all(dir);
}
