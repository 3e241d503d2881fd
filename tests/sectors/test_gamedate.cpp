// The date texts of every style, worked out by hand from the calendar.
#include <gtest/gtest.h>

#include <cstring>

#include "sectors/gamedate.h"

namespace {

struct DateCase {
    int64_t time;
    int style;
    const char* text;
};

// 725896800 is the game's first moment, Friday 1 January 1993 14:00 UTC.
const DateCase kCases[] = {
    {725896800, DATE_NUMERIC, "01/01/93"},
    {725896800, DATE_LONG, "January 1, 1993"},
    {725896800, DATE_LONG_HOUR, "January 1, 1993... 14:00"},
    {725896800, DATE_WEEKDAY, "Fri Jan 1 93"},
    {725896800, DATE_SHORT, "Jan 1 93"},
    {725896800, DATE_WEEKDAY_FULL, "Fri Jan 1 1993"},
    // 2 January 1993 09:00: the hour is not padded.
    {725965200, DATE_LONG_HOUR, "January 2, 1993... 9:00"},
    // 2 January 1993 03:00 UTC is still the 1st in US Eastern time: the
    // texts are UTC.
    {725943600, DATE_WEEKDAY, "Sat Jan 2 93"},
    // Sunday 2 January 2000 00:00: the short year is 100.
    {946771200, DATE_SHORT, "Jan 2 100"},
    {946771200, DATE_NUMERIC, "01/02/100"},
    {946771200, DATE_WEEKDAY, "Sun Jan 2 100"},
    {946771200, DATE_WEEKDAY_FULL, "Sun Jan 2 2000"},
    // Thursday 30 September 1993 23:00: the longest text, 27 characters.
    {749430000, DATE_LONG_HOUR, "September 30, 1993... 23:00"},
    {749430000, DATE_NUMERIC, "09/30/93"},
    {749430000, DATE_WEEKDAY, "Thu Sep 30 93"},
    // Wednesday 4 July 2040 12:00, past the signed 32-bit seconds (19
    // January 2038): the short year is 140.
    {2225016000, DATE_WEEKDAY_FULL, "Wed Jul 4 2040"},
    {2225016000, DATE_SHORT, "Jul 4 140"},
    // The last second of the queue's unsigned 32-bit times: Sunday 7
    // February 2106, 06:28:15.
    {4294967295, DATE_LONG_HOUR, "February 7, 2106... 6:00"},
    // The clock's top, Sunday 7 February 2106 06:28:13: the sector screens'
    // date line gives the year less 1900, 206, as it gives 100 in 2000; the
    // virtual host's panel and the profile give 2106.
    {4294967293, DATE_SHORT, "Feb 7 206"},
    {4294967293, DATE_WEEKDAY_FULL, "Sun Feb 7 2106"},
};

TEST(FormatGameDate, EveryStyleAsTheCalendarGivesIt)
{
    for (const DateCase& c : kCases) {
        SCOPED_TRACE(testing::Message() << c.time << " style " << c.style);
        char buf[DATE_TEXT_BYTES];
        std::memset(buf, '#', sizeof buf);
        EXPECT_EQ(FormatGameDate(buf, c.time, c.style), buf);
        EXPECT_STREQ(buf, c.text);
    }
    char longest[DATE_TEXT_BYTES];
    EXPECT_EQ(std::strlen(FormatGameDate(longest, 749430000, DATE_LONG_HOUR)), size_t(DATE_TEXT_BYTES - 1));
}

TEST(FormatGameDate, AStyleAboveFiveLeavesTheBufferAsItWas)
{
    for (int style : {6, 7, 255, -1}) {
        char buf[DATE_TEXT_BYTES] = "kept";
        EXPECT_EQ(FormatGameDate(buf, 725896800, style), buf);
        EXPECT_STREQ(buf, "kept") << style;
    }
}

} // namespace
