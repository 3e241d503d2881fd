// The game's date texts.
#include "sectors/gamedate.h"

#include <cstdio>

#include "platform/dtime.h"

// Indexed by tm_mon, which counts from 0 (0 is January), so no offset is needed here.
static const char* const kMonthNames[12] = {"January", "February", "March",     "April",   "May",      "June",
                                            "July",    "August",   "September", "October", "November", "December"};
// Indexed by tm_wday, which counts from Sunday as 0.
static const char* const kWeekdayNames[7] = {"Sunday",   "Monday", "Tuesday", "Wednesday",
                                             "Thursday", "Friday", "Saturday"};

char* FormatGameDate(char* buffer, int64_t time, int style)
{
    // The style is an int, so negative values are rejected too; in either case the buffer is
    // returned as it stood.
    if (style < DATE_NUMERIC || style > DATE_WEEKDAY_FULL) return buffer;
    TRtTm t{};
    Rt_GmTimeR(RtTime(time), &t);
    const char* month = kMonthNames[t.tm_mon];
    const char* weekday = kWeekdayNames[t.tm_wday];
    // "%02d" only pads and never cuts, so years from 2000 on print three digits (2005 gives 105).
    const int shortYear = t.tm_year;       // 93 for 1993, 100 for 2000
    const int fullYear = t.tm_year + 1900;
    switch (style) {
    case DATE_NUMERIC:
        // tm_mon counts from 0, hence the +1: the first moment prints "01/01/93".
        std::snprintf(buffer, DATE_TEXT_BYTES, "%02d/%02d/%02d", t.tm_mon + 1, t.tm_mday, shortYear);
        break;
    case DATE_LONG: std::snprintf(buffer, DATE_TEXT_BYTES, "%s %d, %d", month, t.tm_mday, fullYear); break;
    case DATE_LONG_HOUR:
        std::snprintf(buffer, DATE_TEXT_BYTES, "%s %d, %d... %d:00", month, t.tm_mday, fullYear, t.tm_hour);
        break;
    case DATE_WEEKDAY:
        // "%.3s" keeps only the first three letters of each name: "Friday" gives "Fri" and
        // "January" gives "Jan".
        std::snprintf(buffer, DATE_TEXT_BYTES, "%.3s %.3s %d %d", weekday, month, t.tm_mday, shortYear);
        break;
    case DATE_SHORT: std::snprintf(buffer, DATE_TEXT_BYTES, "%.3s %d %d", month, t.tm_mday, shortYear); break;
    case DATE_WEEKDAY_FULL:
        std::snprintf(buffer, DATE_TEXT_BYTES, "%.3s %.3s %d %d", weekday, month, t.tm_mday, fullYear);
        break;
    }
    return buffer;
}
