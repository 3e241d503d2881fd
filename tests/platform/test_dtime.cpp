// The run-time calendar: the default US Eastern rule on the 1993 change days,
// POSIX TZ texts, break-downs, mktime and the 24-character date text.
#include "platform/dtime.h"
#include "platform/plat.h"
#include "tests/scoped_zone.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

namespace {

using testzone::ScopedZone;

std::string Local24(RtTime t)
{
    TRtTm tm;
    Rt_LocalTimeR(t, &tm);
    char buf[25];
    Rt_FormatDate24(&tm, buf);
    return buf;
}

} // namespace

TEST(DTime, GameEpochIsFridayNineInTheMorningEastern)
{
    ScopedZone tz(nullptr);
    RtTime t = RT_HEADLESS_EPOCH;
    EXPECT_STREQ(Rt_CTime(&t), "Fri Jan  1 09:00:00 1993\n");
    EXPECT_STREQ(Rt_TzName(0), "EST");
    EXPECT_STREQ(Rt_TzName(1), "EDT");
}

TEST(DTime, DefaultRuleOnThe1993ChangeDays)
{
    struct Case {
        RtTime utc;
        const char* text;
        int isdst;
    } cases[] = {
        {733906799, "Sun Apr  4 01:59:59 1993", 0}, // last second of standard time
        {733906800, "Sun Apr  4 03:00:00 1993", 1}, // 2:00 EST becomes 3:00 EDT
        {752047199, "Sun Oct 31 01:59:59 1993", 1}, // last second of daylight time
        {752047200, "Sun Oct 31 01:00:00 1993", 0}, // 2:00 EDT becomes 1:00 EST
        {725950799, "Fri Jan  1 23:59:59 1993", 0}, // the game's first local midnight
        {725950800, "Sat Jan  2 00:00:00 1993", 0},
    };
    // Without TZ, and with the rule the tests and ctest give as the game's own.
    for (const char* zone : {static_cast<const char*>(nullptr), testzone::kGameZone}) {
        SCOPED_TRACE(zone ? zone : "TZ unset");
        ScopedZone tz(zone);
        for (const Case& c : cases) {
            TRtTm tm;
            Rt_LocalTimeR(c.utc, &tm);
            EXPECT_EQ(Local24(c.utc), c.text) << c.utc;
            EXPECT_EQ(tm.tm_isdst, c.isdst) << c.utc;
        }
        // The first Sunday in April 1993 was the 4th, the last in October the
        // 31st: a week earlier and later nothing changes.
        EXPECT_EQ(Local24(733906800 - 7 * 86400), "Sun Mar 28 02:00:00 1993");
        EXPECT_EQ(Local24(752047200 + 7 * 86400), "Sun Nov  7 01:00:00 1993");
    }
}

TEST(DTime, ZoneTextsThatAreNotRulesFallBackToEastern)
{
    for (const char* bad : {"Europe/Berlin", ":America/New_York", "EST", "E5", "EST5EDT,M4.1.0",
                            "EST5EDT,M13.1.0,M10.5.0", "EST5EDT,M4.6.0,M10.5.0", "EST25", "EST5EDT,J0,J300"}) {
        TRtZone z;
        EXPECT_FALSE(Rt_ParseTz(bad, &z)) << bad;
        ScopedZone tz(bad);
        EXPECT_EQ(Local24(RT_HEADLESS_EPOCH), "Fri Jan  1 09:00:00 1993") << bad;
    }
}

TEST(DTime, PosixZoneTexts)
{
    struct Case {
        const char* tz;
        RtTime utc;
        const char* text;
        int isdst;
    } cases[] = {
        {"UTC0", RT_HEADLESS_EPOCH, "Fri Jan  1 14:00:00 1993", 0},
        {"JST-9", RT_HEADLESS_EPOCH, "Fri Jan  1 23:00:00 1993", 0},
        {"<+0330>-3:30", RT_HEADLESS_EPOCH, "Fri Jan  1 17:30:00 1993", 0},
        {"PST8PDT", 733906800 + 3 * 3600, "Sun Apr  4 03:00:00 1993", 1}, // dates default to 1993's
        {"PST8PDT", 733906800 + 3 * 3600 - 1, "Sun Apr  4 01:59:59 1993", 0},
        // European rule: last Sunday of March 01:00 UTC (local 02:00 -> 03:00).
        {"CET-1CEST,M3.5.0,M10.5.0/3", 733280399, "Sun Mar 28 01:59:59 1993", 0},
        {"CET-1CEST,M3.5.0,M10.5.0/3", 733280400, "Sun Mar 28 03:00:00 1993", 1},
        // Southern hemisphere: daylight time across the new year.
        {"AEST-10AEDT,M10.1.0,M4.1.0/3", RT_HEADLESS_EPOCH, "Sat Jan  2 01:00:00 1993", 1},
        {"AEST-10AEDT,M10.1.0,M4.1.0/3", 740000000, "Mon Jun 14 05:33:20 1993", 0},
        // An explicit daylight offset of two hours.
        {"XST3XDT1,M1.1.0/0,M12.5.0/0", 740000000, "Sun Jun 13 18:33:20 1993", 1},
    };
    for (const Case& c : cases) {
        ScopedZone tz(c.tz);
        TRtTm tm;
        Rt_LocalTimeR(c.utc, &tm);
        EXPECT_EQ(Local24(c.utc), c.text) << c.tz;
        EXPECT_EQ(tm.tm_isdst, c.isdst) << c.tz;
    }
}

TEST(DTime, JulianDateForms)
{
    // Jn never counts February 29: J60 is March 1 in every year. n counts it:
    // day 59 is March 1 in 1993 but February 29 in 1996.
    TRtZone j, n;
    ASSERT_TRUE(Rt_ParseTz("AAA5BBB,J60/0,J300/0", &j));
    ASSERT_TRUE(Rt_ParseTz("AAA5BBB,59/0,300/0", &n));
    EXPECT_EQ(j.start.kind, RT_RULE_JULIAN1);
    EXPECT_EQ(n.start.kind, RT_RULE_JULIAN0);
    const RtTime mar1_1996 = 825656400; // 1996-03-01 05:00 UTC = local midnight
    const RtTime feb29_1996 = mar1_1996 - 86400;
    const RtTime mar1_1993 = 730962000;
    EXPECT_FALSE(Rt_IsDst(&j, mar1_1996 - 1));
    EXPECT_TRUE(Rt_IsDst(&j, mar1_1996));
    EXPECT_FALSE(Rt_IsDst(&n, feb29_1996 - 1));
    EXPECT_TRUE(Rt_IsDst(&n, feb29_1996));
    EXPECT_FALSE(Rt_IsDst(&j, mar1_1993 - 1));
    EXPECT_TRUE(Rt_IsDst(&j, mar1_1993));
    EXPECT_TRUE(Rt_IsDst(&n, mar1_1993));
    EXPECT_FALSE(Rt_IsDst(&n, mar1_1993 - 1));
}

TEST(DTime, GmTimeBreakDown)
{
    TRtTm tm;
    Rt_GmTimeR(951825600, &tm); // 2000-02-29 12:00
    EXPECT_EQ(tm.tm_year, 100);
    EXPECT_EQ(tm.tm_mon, 1);
    EXPECT_EQ(tm.tm_mday, 29);
    EXPECT_EQ(tm.tm_wday, 2);
    EXPECT_EQ(tm.tm_yday, 59);
    EXPECT_EQ(tm.tm_isdst, 0);
    Rt_GmTimeR(-1, &tm);
    EXPECT_EQ(tm.tm_year, 69);
    EXPECT_EQ(tm.tm_mon, 11);
    EXPECT_EQ(tm.tm_mday, 31);
    EXPECT_EQ(tm.tm_hour, 23);
    EXPECT_EQ(tm.tm_sec, 59);
    EXPECT_EQ(tm.tm_wday, 3);
    RtTime t = RT_HEADLESS_EPOCH;
    EXPECT_STREQ(Rt_AscTime(Rt_GmTime(&t)), "Fri Jan  1 14:00:00 1993\n");
}

TEST(DTime, MkTimeRoundTripsAndNormalises)
{
    ScopedZone tz(nullptr);
    TRtTm tm{0, 0, 9, 1, 0, 93, 0, 0, -1};
    EXPECT_EQ(Rt_MkTime(&tm), RT_HEADLESS_EPOCH);
    EXPECT_EQ(tm.tm_wday, 5);
    EXPECT_EQ(tm.tm_isdst, 0);

    TRtTm over{0, 0, 0, 32, 0, 93, 0, 0, -1}; // January 32 = February 1
    Rt_MkTime(&over);
    EXPECT_EQ(over.tm_mon, 1);
    EXPECT_EQ(over.tm_mday, 1);
    EXPECT_EQ(over.tm_yday, 31);

    TRtTm gap{0, 30, 2, 4, 3, 93, 0, 0, -1}; // 2:30 on April 4 never happens
    RtTime g = Rt_MkTime(&gap);
    EXPECT_EQ(g, 733906800 + 1800);
    EXPECT_EQ(gap.tm_hour, 3);
    EXPECT_EQ(gap.tm_isdst, 1);

    TRtTm summer{0, 0, 12, 1, 6, 93, 0, 0, -1};
    RtTime s = Rt_MkTime(&summer);
    EXPECT_EQ(Local24(s), "Thu Jul  1 12:00:00 1993");
    TRtTm forcedStd{0, 0, 12, 1, 6, 93, 0, 0, 0}; // read as standard time
    EXPECT_EQ(Rt_MkTime(&forcedStd), s + 3600);
}

TEST(DTime, HeadlessWallTimeFollowsVirtualTime)
{
    Plat_SelectBackend(PLAT_BACKEND_HEADLESS);
    ASSERT_EQ(Plat_Init(), 0);
    RtTime a = Rt_Time(nullptr);
    int32_t c0 = Rt_Clock();
    Plat_AdvanceMicros(2500000);
    RtTime b;
    Rt_Time(&b);
    EXPECT_EQ(b - a, 2); // whole seconds of virtual time
    EXPECT_EQ(Rt_Clock() - c0, 250);
    Rt_SetHeadlessEpoch(1000);
    EXPECT_EQ(Rt_Time(nullptr), 1000 + (RtTime)(Plat_NowMicros() / 1000000));
    Rt_SetHeadlessEpoch(RT_HEADLESS_EPOCH);
    Plat_Shutdown();
}
