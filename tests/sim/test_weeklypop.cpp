// The weekly popularity change, queued to be presented later.
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>
#include <vector>

#include <gtest/gtest.h>

#include "platform/crand.h"
#include "platform/dos.h"
#include "shell/curcountry.h"
#include "shell/datastore.h"
#include "shell/gamestate.h"
#include "shell/records.h"
#include "sim/POPWARN.h"
#include "sim/QSTUFF.h"

namespace {

TEST(WeeklyPopularity, WeeklyPopularityChangeIsQueued)
{
    // The U.S. records in a world of zeros.
    auto dir = std::filesystem::temp_directory_path() / ("vv_pop_" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    auto old = std::filesystem::current_path();
    std::filesystem::current_path(dir);
    Dos_ResetDrives();
    ResetDataStore();
    std::vector<uint8_t> strategy(static_cast<size_t>(NUM_COUNTRIES) * STRATEGY_REC_BYTES, 0);
    std::vector<uint8_t> numbers(static_cast<size_t>(NUM_COUNTRIES) * NUMBERS_REC_BYTES, 0);
    TCountryStrategy us{};
    us.NuclearThreatAnxiety = 12.0;
    EncodeCountryStrategy(&us, strategy.data() + US_COUNTRY * STRATEGY_REC_BYTES);
    TCountryNumbers usn{};
    usn.SocialOutcry = 30.0;
    usn.Ambition = 3.0f;
    usn.Ethic = 4.0f;
    usn.Owner = US_COUNTRY;
    EncodeCountryNumbers(&usn, numbers.data() + US_COUNTRY * NUMBERS_REC_BYTES);
    std::ofstream(dir / "strategy.run", std::ios::binary).write(reinterpret_cast<const char*>(strategy.data()), strategy.size());
    std::ofstream(dir / "numbers.fil", std::ios::binary).write(reinterpret_cast<const char*>(numbers.data()), numbers.size());

    TUSSummary summary{};
    summary.QualityOfLife = 0.9;
    summary.LER = 0.8;
    TUSSummary* savedSummary = CUR_USSummary;
    CUR_USSummary = &summary;
    GameState = TGameState{};
    GameState.Popularity = 20.0f;
    GameState.GameSeconds = 86400;
    QSTUFF_QueueCount = 0;

    // Base 100 - (5 x 12 + 30) / 6 = 85; target ((90 + 80 + 85) / 3) x 0.1
    // + 20 x 0.9 = 26.5; then a swing of 1..7 less 4, drawn first, and the
    // delay of 1..120 hours, drawn second.
    Crt_Srand(4242);
    int r1 = Crt_Rand();
    int r2 = Crt_Rand();
    int swing = std::min(1 + r1 / 4681, 7);
    int hours = std::min(1 + r2 / 273, 120);
    int change = static_cast<int>(26.5 + swing - 4 - 20.0);
    Crt_Srand(4242);
    UpdatePopularity(77);

    ASSERT_EQ(QSTUFF_QueueCount, 1);
    const TQueueRec& q = QSTUFF_Queue[0];
    EXPECT_EQ(q.EventType, ET_POPULARITY_HIT);
    EXPECT_EQ(q.eventcode, change);
    EXPECT_EQ(q.ActingCountry, -1);
    EXPECT_EQ(q.VictimCountry, US_COUNTRY);
    EXPECT_EQ(q.timevalue, static_cast<uint32_t>(GAME_EPOCH + 86400 + hours * 3600));
    EXPECT_FLOAT_EQ(q.oldambition, 3.0f);
    EXPECT_FLOAT_EQ(q.oldethic, 4.0f);
    EXPECT_EQ(q.Parent, 77);
    EXPECT_EQ(q.VVCaseId, -1);
    EXPECT_FLOAT_EQ(GameState.Popularity, 20.0f) << "the popularity moves only when the entry is carried out";

    CUR_USSummary = savedSummary;
    QSTUFF_QueueCount = 0;
    ResetDataStore();
    std::filesystem::current_path(old);
    Dos_ResetDrives();
    std::filesystem::remove_all(dir);
}

} // namespace
