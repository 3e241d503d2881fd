// The shared number formats and the random draw.
#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>
#include <vector>

#include <gtest/gtest.h>

#include "platform/crand.h"
#include "shell/curcountry.h"
#include "shell/records.h"
#include "platform/dos.h"
#include "shell/datastore.h"
#include "shell/gamestate.h"
#include "sim/QSTUFF.h"
#include "shell/INTRFAC5.h"

namespace {

// Each routine writes its text into the caller's buffer; the short forms show a negative value as
// 0, while the long and scaled forms put the minus sign after the dollar sign.
TEST(Intrfac5, NumberFormatsTable)
{
    // Forty bytes hold the longest expected text, "$2,147,483,647T", with room to spare.
    char buf[40];
    struct ShortCase {
        int16_t v;
        const char* dollars;
        const char* number;
    };
    const ShortCase shorts[] = {
        {12345, "$12,345", "12,345"}, {1000, "$1,000", "1,000"}, {999, "$999", "999"},
        {1, "$1", "1"},               {0, "$0", "0"},           {-5, "$0", "0"},
        {10000, "$10,000", "10,000"}, {32767, "$32,767", "32,767"},
    };
    for (const ShortCase& c : shorts) {
        EXPECT_STREQ(FormatShortDollars(c.v, buf), c.dollars) << c.v;
        EXPECT_STREQ(FormatShortNumber(c.v, buf), c.number) << c.v;
    }
    struct LongCase {
        int32_t v;
        const char* dollars;
        const char* number;
    };
    const LongCase longs[] = {
        {1234567, "$1,234,567", "1,234,567"},
        {-1234, "$-1,234", "-1,234"},
        {0, "$0", "0"},
        {7, "$7", "7"},
        {1000000, "$1,000,000", "1,000,000"},
        {2147483647, "$2,147,483,647", "2,147,483,647"},
        {-1000000000, "$-1,000,000,000", "-1,000,000,000"},
        {100200300, "$100,200,300", "100,200,300"},
    };
    for (const LongCase& c : longs) {
        EXPECT_STREQ(FormatDollars(c.v, buf), c.dollars) << c.v;
        EXPECT_STREQ(FormatNumber(c.v, buf), c.number) << c.v;
    }
    struct ScaledCase {
        double v;
        const char* dollars;
        const char* number;
    };
    // Values above 1e6 are shown with a suffix and larger magnitudes take larger ones, so 2.5e6
    // becomes 2,500K and 3.7e9 becomes 3,700M; a value too large for the count is held at
    // 2,147,483,647 with the last suffix.
    const ScaledCase scaled[] = {
        {2.5e6, "$2,500K", "2,500K"},
        {3.7e9, "$3,700M", "3,700M"},
        {999999.0, "$999,999", "999,999"},
        {1e6, "$1,000,000", "1,000,000"}, // the K step starts above 1e6
        {-2.5e6, "$-2,500K", "-2,500K"},
        {5e12 + 1, "$5,000B", "5,000B"},
        {2e15, "$2,000T", "2,000T"},
        {1234.9, "$1,234", "1,234"},      // cut towards zero
        {-1234.9, "$-1,234", "-1,234"},
        {1e30, "$2,147,483,647T", "2,147,483,647T"}, // held at the edge, not undefined
    };
    for (const ScaledCase& c : scaled) {
        EXPECT_STREQ(FormatScaledDollars(c.v, buf), c.dollars) << c.v;
        EXPECT_STREQ(FormatScaledNumber(c.v, buf), c.number) << c.v;
    }
    // Each routine hands back the caller's buffer.
    EXPECT_EQ(FormatNumber(5, buf), buf);
    EXPECT_EQ(FormatScaledDollars(5.0, buf), buf);
}

TEST(Intrfac5, RandomRangeFollowsTheGenerator)
{
    struct Range {
        int16_t lo, hi;
    };
    // The ranges include a negative lower end and the full 0..32767 span, where n is 32768 and the
    // divisor rounds to 1.
    const Range ranges[] = {{0, 2}, {1, 7}, {-4, 4}, {0, 32767}, {1, 120}, {0, 4}};
    for (const Range& r : ranges) {
        // Reseeding after recording 2000 raw draws makes RandomRange consume the same sequence, so
        // every result can be predicted from raw.
        Crt_Srand(1234);
        std::vector<int> raw;
        for (int i = 0; i < 2000; ++i) raw.push_back(Crt_Rand());
        Crt_Srand(1234);
        int n = r.hi - r.lo + 1;
        // The divisor is the generator's top value over the range size, rounded; for 1..7, 32767 /
        // 7 + 0.5 is 4681.5, so d is 4681.
        int d = static_cast<int>(32767.0 / n + 0.5);
        std::vector<int> seen(static_cast<size_t>(n), 0);
        for (int i = 0; i < 2000; ++i) {
            int16_t v = RandomRange(r.lo, r.hi);
            int want = r.lo + raw[static_cast<size_t>(i)] / d;
            // A rounded divisor can let the quotient reach n, so the expected value is held at hi.
            if (want > r.hi) want = r.hi;
            ASSERT_EQ(v, want) << r.lo << ".." << r.hi << " draw " << i;
            ++seen[static_cast<size_t>(v - r.lo)];
        }
        // Coverage is checked only for small ranges, where 2000 draws should reach every value.
        if (n <= 7) {
            for (int k = 0; k < n; ++k) EXPECT_GT(seen[static_cast<size_t>(k)], 0) << r.lo + k;
        }
    }
    // 0..2 divides by 10922: the generator's 32767 would give 3 and is held at 2.
    EXPECT_EQ(static_cast<int>(32767.0 / 3 + 0.5), 10922);

    // A range of one value takes no draw.
    Crt_Srand(99);
    EXPECT_EQ(RandomRange(5, 5), 5);
    // Reseeding and drawing again gives the same value only if RandomRange(5, 5) consumed nothing.
    int next = Crt_Rand();
    Crt_Srand(99);
    EXPECT_EQ(Crt_Rand(), next);

    // An empty range answers its upper end without a draw.
    Crt_Srand(99);
    // Both empty ranges leave the generator untouched, so the next draw still matches next.
    EXPECT_EQ(RandomRange(7, 3), 3);
    EXPECT_EQ(RandomRange(0, -1), -1);
    EXPECT_EQ(Crt_Rand(), next);
}

TEST(Intrfac5, CountryLookups)
{
    // The world record's major powers at offset 158.
    std::vector<uint8_t> world(WORLD_REC_BYTES, 0);
    // MajorPowerSlot answers the index of a country in this list, or -1 when it is absent.
    const int16_t powers[NUM_MAJOR_POWERS] = {162, 130, 40, 7, 99, 3, 12, 55, 60, 61, 62, 63, 64, 65, 66};
    // Each entry is a 16-bit value, two bytes apart, starting at byte 158 of the record.
    for (int i = 0; i < NUM_MAJOR_POWERS; ++i) PutI16(world.data() + 158 + 2 * i, powers[i]);
    // The global is swapped for the test record and restored afterwards so that later tests see
    // the real one.
    uint8_t* savedWorld = WORLD_Record;
    WORLD_Record = world.data();
    EXPECT_EQ(MajorPowerSlot(162), 0);
    EXPECT_EQ(MajorPowerSlot(7), 3);
    EXPECT_EQ(MajorPowerSlot(66), 14);
    EXPECT_EQ(MajorPowerSlot(100), -1);
    WORLD_Record = savedWorld;

    // REGIONS.DAT: country 5 is listed in region 0 only as an associate, and
    // as a core member in region 2; an empty block is followed at once by the next.
    std::vector<TRegionBlock> blocks(NUM_REGIONS);
    for (auto& b : blocks) b.Head[0] = 0x40;
    blocks[0].Members = {{4, 'C'}, {5, 'A'}};
    blocks[1].Members = {};
    blocks[2].Members = {{9, 'C'}, {5, 'C'}};
    blocks[3].Members = {{5, 'C'}, {8, 'X'}};
    std::vector<uint8_t> bytes = EncodeRegionMembers(blocks);
    uint8_t* savedMembers = WORLD_RegionMembers;
    int32_t savedBytes = WORLD_RegionMembersBytes;
    WORLD_RegionMembers = bytes.data();
    WORLD_RegionMembersBytes = static_cast<int32_t>(bytes.size());
    struct Case {
        int16_t country;
        int16_t region;
    };
    // Country 4 is a core member of region 0; 5 passes over its associate entry and resolves to
    // region 2, its first core listing; 8 appears only with 'X' and 170 nowhere, so both answer
    // -1.
    const Case cases[] = {{4, 0}, {5, 2}, {9, 2}, {8, -1}, {170, -1}};
    for (const Case& c : cases) EXPECT_EQ(CountryRegion(c.country), c.region) << c.country;
    // A file cut short is read only as far as it goes.
    WORLD_RegionMembersBytes = 9;
    EXPECT_EQ(CountryRegion(5), -1);
    WORLD_RegionMembers = savedMembers;
    WORLD_RegionMembersBytes = savedBytes;
}

TEST(Intrfac5, WeeklyPopularityChangeIsQueued)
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
    // Only the U.S. slots hold data, so every other country reads back as zeros.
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
    // This mirrors RandomRange(1, 7): the divisor is 4681 and the result is held at 7.
    int swing = std::min(1 + r1 / 4681, 7);
    // The same rule for 1..120 gives 32767 / 120 + 0.5, which truncates to a divisor of 273.
    int hours = std::min(1 + r2 / 273, 120);
    // The queued change is the target plus the swing offset, less the current popularity of 20,
    // truncated toward zero; a swing of 4 gives 6.5 - 0, which becomes 6.
    int change = static_cast<int>(26.5 + swing - 4 - 20.0);
    // Reseeding makes UpdatePopularity draw the same r1 and r2, in the same order, as computed
    // above.
    Crt_Srand(4242);
    UpdatePopularity(77);

    ASSERT_EQ(QSTUFF_QueueCount, 1);
    const TQueueRec& q = QSTUFF_Queue[0];
    EXPECT_EQ(q.EventType, ET_POPULARITY_HIT);
    EXPECT_EQ(q.eventcode, change);
    EXPECT_EQ(q.ActingCountry, -1);
    EXPECT_EQ(q.VictimCountry, US_COUNTRY);
    // The entry falls due at the epoch plus the current game seconds plus the drawn delay in
    // hours.
    EXPECT_EQ(q.timevalue, static_cast<uint32_t>(GAME_EPOCH + 86400 + hours * 3600));
    EXPECT_FLOAT_EQ(q.oldambition, 3.0f);
    EXPECT_FLOAT_EQ(q.oldethic, 4.0f);
    EXPECT_EQ(q.Parent, 77);
    EXPECT_EQ(q.VVCaseId, -1);
    EXPECT_FLOAT_EQ(GameState.Popularity, 20.0f) << "the popularity moves only when the entry is carried out";

    CUR_USSummary = savedSummary;
    QSTUFF_QueueCount = 0;
    ResetDataStore();
    // The old working directory is restored before the temporary one is removed, so the removal
    // never deletes the current directory.
    std::filesystem::current_path(old);
    Dos_ResetDrives();
    std::filesystem::remove_all(dir);
}

} // namespace
