// Golden master: a game year and five days (across the first year end) from
// the data set's starting world with a fixed seed. The hash of the world files, the queue and the transcript must
// come out the same on two runs in one process, and equal the pinned value.
// VV_UPDATE_GOLDEN=1 rewrites the pinned value in this file.
#include <cinttypes>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <regex>
#include <sstream>
#include <string>

#include <gtest/gtest.h>

#include "game/game_run.h"
#include "game/world_setup.h"

namespace {
namespace fs = std::filesystem;

constexpr uint32_t GOLDEN_SEED = 19930101;
constexpr int GOLDEN_DAYS = 370;
// The hash of the run above; VV_UPDATE_GOLDEN=1 rewrites it.
constexpr uint64_t GOLDEN_HASH = 0x933cdc50bfd5218eull;

std::string Hex(uint64_t h)
{
    char b[20];
    std::snprintf(b, sizeof b, "%016" PRIx64, h);
    return b;
}

// The child: start-up, then the same run twice, each its hash and the days
// run; then the date and the history the second left.
void RunTwice()
{
    worldsetup::StartGame(fs::current_path());
    for (const char* run : {"first run", "second run"}) {
        worldsetup::NewWorld(GOLDEN_SEED);
        const char* dd = std::getenv("VV_GOLDEN_DEBUG_DAYS");
        const int days = worldsetup::RunDays(dd ? std::atoi(dd) : GOLDEN_DAYS);
        std::string detail;
        const uint64_t h = worldsetup::HashWorld(&detail);
        if (const char* d = std::getenv("VV_GOLDEN_DETAIL"))
            std::ofstream(std::string(d) + (run[0] == 'f' ? "0" : "1")) << detail << SIM_Transcript;
        gamerun::Row(run).Set("hash", Hex(h)).Set("days", days);
    }
    gamerun::Row("world")
        .Set("month", GameState.MonthText)
        .Set("year", GameState.YearText)
        .Set("history", HistoryRecordCount());
}

void RewritePinnedHash(uint64_t h)
{
    const fs::path self = fs::path(VV_TEST_DIR) / "test_golden.cpp";
    std::ifstream in(self);
    std::stringstream text;
    text << in.rdbuf();
    std::string out = std::regex_replace(text.str(), std::regex("GOLDEN_HASH = 0x[0-9a-fA-F]+ull"),
                                         "GOLDEN_HASH = 0x" + Hex(h) + "ull", std::regex_constants::format_first_only);
    std::ofstream(self) << out;
}

class Golden : public gamerun::GameDirTest {};
} // namespace

TEST_F(Golden, AYearFromTheStartingWorldHashesTheSame)
{
    const gamerun::TReport rep = game_.Run(RunTwice);
    ASSERT_TRUE(rep.Has("first run")) << "the run wrote no result";
    EXPECT_ROW(rep, "first run", {{"days", GOLDEN_DAYS}});
    EXPECT_ROW(rep, "second run", {{"days", GOLDEN_DAYS}, {"hash", rep("first run", "hash")}})
        << "the same seed gave two different worlds";
    // The year has turned and the world acted on its own.
    EXPECT_ROW(rep, "world", "month=Jan|year=1994");
    EXPECT_GT(rep.Number("world", "history"), 0);
    EXPECT_FALSE(fs::exists(game_.Dir / "OOPS.txt"));
    const std::string got = rep("first run", "hash");
    const char* update = std::getenv("VV_UPDATE_GOLDEN");
    if (update && std::string(update) == "1") {
        RewritePinnedHash(std::stoull(got, nullptr, 16));
        std::printf("golden hash rewritten: %s\n", got.c_str());
    } else {
        EXPECT_ROW(rep, "first run", {{"hash", Hex(GOLDEN_HASH)}})
            << "the run changed; VV_UPDATE_GOLDEN=1 pins the new value " << got;
    }
}
