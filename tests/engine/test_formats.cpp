// The shared number and money formats.
#include <gtest/gtest.h>

#include "engine/INTRFAC5.h"

namespace {

TEST(Formats, NumberFormatsTable)
{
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

} // namespace
