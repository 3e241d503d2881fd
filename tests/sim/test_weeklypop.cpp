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
#include "seeded_draws.h"

namespace {

// The U.S. records in a world of zeros, in a scratch directory; the U.S.
// summary the change reads is the fixture's own.
class WeeklyPopularity : public ::testing::Test {
protected:
    std::filesystem::path dir_, old_;
    TUSSummary summary_{};
    TUSSummary* savedSummary_ = nullptr;

    void SetUp() override
    {
        dir_ = std::filesystem::temp_directory_path() / ("vv_pop_" + std::to_string(::getpid()));
        std::filesystem::create_directories(dir_);
        old_ = std::filesystem::current_path();
        std::filesystem::current_path(dir_);
        Dos_ResetDrives();
        ResetDataStore();
        savedSummary_ = CUR_USSummary;
        CUR_USSummary = &summary_;
        GameState = TGameState{};
        QSTUFF_QueueCount = 0;
    }
    void TearDown() override
    {
        CUR_USSummary = savedSummary_;
        QSTUFF_QueueCount = 0;
        ResetDataStore();
        std::filesystem::current_path(old_);
        Dos_ResetDrives();
        std::filesystem::remove_all(dir_);
    }

    // Writes the U.S. strategy and numbers records; every other country zero.
    void SetUS(double nuclearThreat, double socialOutcry, float ambition, float ethic)
    {
        ResetDataStore();
        std::vector<uint8_t> strategy(static_cast<size_t>(NUM_COUNTRIES) * STRATEGY_REC_BYTES, 0);
        std::vector<uint8_t> numbers(static_cast<size_t>(NUM_COUNTRIES) * NUMBERS_REC_BYTES, 0);
        TCountryStrategy us{};
        us.NuclearThreatAnxiety = nuclearThreat;
        EncodeCountryStrategy(&us, strategy.data() + US_COUNTRY * STRATEGY_REC_BYTES);
        TCountryNumbers usn{};
        usn.SocialOutcry = socialOutcry;
        usn.Ambition = ambition;
        usn.Ethic = ethic;
        usn.Owner = US_COUNTRY;
        EncodeCountryNumbers(&usn, numbers.data() + US_COUNTRY * NUMBERS_REC_BYTES);
        std::ofstream(dir_ / "strategy.run", std::ios::binary)
            .write(reinterpret_cast<const char*>(strategy.data()), strategy.size());
        std::ofstream(dir_ / "numbers.fil", std::ios::binary)
            .write(reinterpret_cast<const char*>(numbers.data()), numbers.size());
    }
};

TEST_F(WeeklyPopularity, WeeklyPopularityChangeIsQueued)
{
    SetUS(12.0, 30.0, 3.0f, 4.0f);
    summary_.QualityOfLife = 0.9;
    summary_.LER = 0.8;
    GameState.Popularity = 20.0f;
    GameState.GameSeconds = 86400;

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
}

// The nuclear threat anxiety weighs five times the social outcry in the
// base: the first pairs differ only in the threat. The change is the whole
// part of the new popularity, kept within 0..100, less the old; a change of
// under a point (popularity x change / 100) is applied at once rather than
// queued, as every popularity hit is.
TEST_F(WeeklyPopularity, TheNuclearThreatWeighsFiveTimesAndTheNewValueStaysWithinNoughtAndAHundred)
{
    struct Case {
        const char* what;
        double nuclear, outcry, qol, ler;
        float popularity;
        int16_t swing; // 1..7, less 4
        bool queued;
        int16_t change; // as queued
        float after;    // the popularity once the call is done
    };
    const Case cases[] = {
        // Base 100 - 70 / 6 = 88.33; target (50 + 50 + 88.33) / 3 x 0.1
        // + 50 x 0.9 = 6.28 + 45 = 51.28; swing +3: 54.28 - 50 = 4.28, 4
        // (2 points: queued).
        {"no nuclear threat, rising", 0, 70, 0.5, 0.5, 50.0f, 7, true, 4, 50.0f},
        // Base 100 - (5 x 100 + 70) / 6 = 5; target 105 / 30 + 45 = 48.5;
        // swing +3: 1.5, 1, half a point: 50 x 1.01 = 50.5 at once. The
        // threat counted four times: base 21.67, 2.06, 2 queued; six times:
        // base -11.67, 0.94, 0.
        {"nuclear threat, rising less", 100, 70, 0.5, 0.5, 50.0f, 7, false, 1, 50.5f},
        // As the first, swing -3: -1.72, -1: 50 x 0.99 = 49.5 at once.
        {"no nuclear threat, falling", 0, 70, 0.5, 0.5, 50.0f, 1, false, -1, 49.5f},
        // As the second, swing -3: -4.5, -4 queued (four times: -3.94, -3;
        // six times: -5.06, -5).
        {"nuclear threat, falling more", 100, 70, 0.5, 0.5, 50.0f, 1, true, -4, 50.0f},
        // Base 100 - (5 x 40 + 100) / 6 = 50; target 50 / 30 + 2 x 0.9 =
        // 3.47; swing -3: 0.47, above 0: 0.47 - 2 = -1.53, -1:
        // 2 x 0.99 = 1.98.
        {"lesser threat, just above nought", 40, 100, 0, 0, 2.0f, 1, false, -1, 1.98f},
        // Base 100 - (5 x 100 + 100) / 6 = 0; target 0 + 1.8 = 1.8; swing
        // -3: -1.2, kept at 0: 0 - 2 = -2: 2 x 0.98 = 1.96 (-3 had it not
        // been kept, 1.94).
        {"full threat, below nought", 100, 100, 0, 0, 2.0f, 1, false, -2, 1.96f},
        // Base 100 - 5 x 60 / 6 = 50; target (100 + 100 + 50) / 30 + 98 x
        // 0.9 = 8.33 + 88.2 = 96.53; swing +3: 99.53, under 100: 1.53, 1:
        // 98 x 1.01 = 98.98 at once.
        {"threat, just under a hundred", 60, 0, 1, 1, 98.0f, 7, false, 1, 98.98f},
        // Base 100; target 300 / 30 + 88.2 = 98.2; swing +3: 101.2, kept at
        // 100: 100 - 98 = 2, 1.96 points: queued (3 had it not been kept).
        {"no threat, above a hundred", 0, 0, 1, 1, 98.0f, 7, true, 2, 98.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SetUS(c.nuclear, c.outcry, 3.0f, 4.0f); // an ambition and ethic the queue takes
        summary_.QualityOfLife = c.qol;
        summary_.LER = c.ler;
        GameState.Popularity = c.popularity;
        QSTUFF_QueueCount = 0;
        Crt_Srand(SeedForDraws({{1, 7, c.swing}, {1, 120, 1}}));
        UpdatePopularity(-1);
        ASSERT_EQ(QSTUFF_QueueCount, c.queued ? 1 : 0);
        if (c.queued) {
            EXPECT_EQ(QSTUFF_Queue[0].eventcode, c.change);
        }
        EXPECT_FLOAT_EQ(GameState.Popularity, c.after);
    }
}

} // namespace
