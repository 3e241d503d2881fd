// Calendar arithmetic, the POSIX zone rule and the run-time's date texts.
#include "platform/dtime.h"
#include "platform/plat.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <string>

namespace {

// Rt_Time reads this on every call, so a new value set through Rt_SetHeadlessEpoch shifts every
// later headless time at once.
RtTime g_headlessEpoch = RT_HEADLESS_EPOCH;

// Days since 1970-01-01 of a proleptic Gregorian date (month 1..12).
int64_t DaysFromCivil(int64_t y, int m, int d)
{
    // Counts years from March, so February and any leap day fall at the end of the counted year.
    // Example: 2000-03-01 gives era 5, yoe 0, doy 0, and the result is 5 * 146097 - 719468 =
    // 11017.
    y -= m <= 2;
    // Floor division, so that a year before 0 lands in the previous 400-year era of 146097 days.
    const int64_t era = (y >= 0 ? y : y - 399) / 400;
    const int64_t yoe = y - era * 400;
    // Day of the year counted from 1 March: March gives 0 and January gives (153 * 10 + 2) / 5 =
    // 306.
    const int64_t doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    const int64_t doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    // 719468 is the count of days from 0000-03-01 to 1970-01-01, which makes day 0 fall on
    // 1970-01-01.
    return era * 146097 + doe - 719468;
}

// The inverse of DaysFromCivil, using the same March-based years and 400-year eras.
void CivilFromDays(int64_t z, int64_t* y, int* m, int* d)
{
    z += 719468;
    const int64_t era = (z >= 0 ? z : z - 146096) / 146097;
    const int64_t doe = z - era * 146097;
    // Takes out the leap days inside the era before dividing by 365, so the last day of a leap
    // year stays in that year.
    const int64_t yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const int64_t doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    // Month counted from March: 0 is March and 10 is January, which is why *y gains one for
    // January and February.
    const int64_t mp = (5 * doy + 2) / 153;
    *d = (int)(doy - (153 * mp + 2) / 5 + 1);
    *m = (int)(mp < 10 ? mp + 3 : mp - 9);
    *y = yoe + era * 400 + (*m <= 2);
}

bool IsLeap(int64_t y) { return (y % 4 == 0 && y % 100 != 0) || y % 400 == 0; }

// m must be 1..12 because it indexes kDays directly.
int DaysInMonth(int64_t y, int m) // m 1..12
{
    static const int kDays[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    return m == 2 && IsLeap(y) ? 29 : kDays[m - 1];
}

// C++ division truncates toward zero, so one is taken off when the signs differ and there is a
// remainder. Example: FloorDiv(-1, 86400) is -1, not 0.
int64_t FloorDiv(int64_t a, int64_t b) { return a / b - ((a % b != 0) && ((a < 0) != (b < 0))); }

void BreakDown(RtTime t, TRtTm* out)
{
    // A time before 1970 still gives a non-negative secs. Example: t = -1 gives days -1 and secs
    // 86399, which is 1969-12-31 23:59:59.
    int64_t days = FloorDiv(t, 86400);
    int64_t secs = t - days * 86400;
    int64_t y;
    int m, d;
    CivilFromDays(days, &y, &m, &d);
    out->tm_sec = (int)(secs % 60);
    out->tm_min = (int)(secs / 60 % 60);
    out->tm_hour = (int)(secs / 3600);
    out->tm_mday = d;
    out->tm_mon = m - 1;
    out->tm_year = (int)(y - 1900);
    // The added 11 is Thursday's 4 plus 7, which keeps a negative remainder non-negative. Example:
    // days -1 gives 3, a Wednesday.
    out->tm_wday = (int)((days % 7 + 11) % 7); // 1970-01-01 was a Thursday
    out->tm_yday = (int)(days - DaysFromCivil(y, 1, 1));
    // Rt_LocalTimeR replaces this with the real flag.
    out->tm_isdst = 0;
}

// ---- the zone rule ----------------------------------------------------------------

const char* const kDefaultTz = "EST5EDT,M4.1.0/2,M10.5.0/2";

// Quoted names may hold digits and signs, while bare names take only letters. Lengths 3..15 fit
// the zone's 16-byte name fields with the zero. On failure p may already have moved.
bool ParseName(const char*& p, char* out)
{
    std::string n;
    if (*p == '<') {
        ++p;
        while (*p && *p != '>') {
            char c = *p;
            if (!((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '+' || c == '-'))
                return false;
            n += c;
            ++p;
        }
        if (*p != '>')
            return false;
        ++p;
    } else {
        while ((*p >= 'A' && *p <= 'Z') || (*p >= 'a' && *p <= 'z'))
            n += *p++;
    }
    if (n.size() < 3 || n.size() > 15)
        return false;
    std::memcpy(out, n.c_str(), n.size() + 1);
    return true;
}

// Reads at most maxDigits digits and leaves the rest for the caller. Example: "1234" with
// maxDigits 3 gives 123 with p on '4'. It fails only when no digit comes first.
bool ParseNumber(const char*& p, int maxDigits, int* v)
{
    if (*p < '0' || *p > '9')
        return false;
    int n = 0, digits = 0;
    while (*p >= '0' && *p <= '9' && digits < maxDigits) {
        n = n * 10 + (*p - '0');
        ++p;
        ++digits;
    }
    *v = n;
    return true;
}

// [+|-]hh[:mm[:ss]] with hours up to maxHours; seconds returned.
bool ParseHms(const char*& p, int maxHours, int32_t* out)
{
    // The sign applies to the whole value, so "-1:30" gives -5400.
    int sign = 1;
    if (*p == '+' || *p == '-') {
        sign = *p == '-' ? -1 : 1;
        ++p;
    }
    int h, m = 0, s = 0;
    // Callers pass 24 for zone offsets and 167 for change times.
    if (!ParseNumber(p, 3, &h) || h > maxHours)
        return false;
    if (*p == ':') {
        ++p;
        if (!ParseNumber(p, 2, &m) || m > 59)
            return false;
        if (*p == ':') {
            ++p;
            if (!ParseNumber(p, 2, &s) || s > 59)
                return false;
        }
    }
    *out = sign * (h * 3600 + m * 60 + s);
    return true;
}

bool ParseDate(const char*& p, TRtDstDate* d)
{
    // Used when the date has no "/time" part.
    d->secs = 7200;
    d->day = d->month = d->week = d->wday = 0;
    if (*p == 'J') {
        ++p;
        d->kind = RT_RULE_JULIAN1;
        if (!ParseNumber(p, 3, &d->day) || d->day < 1 || d->day > 365)
            return false;
    } else if (*p == 'M') {
        ++p;
        d->kind = RT_RULE_MONTH;
        // Each *p++ both checks for the '.' separator and steps past it.
        if (!ParseNumber(p, 2, &d->month) || d->month < 1 || d->month > 12 || *p++ != '.')
            return false;
        if (!ParseNumber(p, 1, &d->week) || d->week < 1 || d->week > 5 || *p++ != '.')
            return false;
        if (!ParseNumber(p, 1, &d->wday) || d->wday > 6)
            return false;
    } else {
        d->kind = RT_RULE_JULIAN0;
        if (!ParseNumber(p, 3, &d->day) || d->day > 365)
            return false;
    }
    if (*p == '/') {
        ++p;
        if (!ParseHms(p, 167, &d->secs))
            return false;
    }
    return true;
}

// Days since 1970 of the local midnight that starts the rule's day in year y.
int64_t RuleDay(const TRtDstDate& d, int64_t y)
{
    int64_t jan1 = DaysFromCivil(y, 1, 1);
    switch (d.kind) {
    // J60 is 1 March in every year. In a leap year one day is added to step over 29 February.
    // Example: J60 in 2024 is jan1 + 60.
    case RT_RULE_JULIAN1: return jan1 + d.day - 1 + (IsLeap(y) && d.day >= 60 ? 1 : 0);
    // Counts from 0 and includes 29 February.
    case RT_RULE_JULIAN0: return jan1 + d.day;
    default: {
        int64_t first = DaysFromCivil(y, d.month, 1);
        int wdayFirst = (int)((first % 7 + 11) % 7);
        // First matching weekday, then whole weeks on. Example: M10.5.0 in 1993, where 1 October
        // is a Friday (5): 1 + 2 + 28 = 31, Sunday 31 October.
        int mday = 1 + (d.wday - wdayFirst + 7) % 7 + (d.week - 1) * 7;
        // Week 5 can run past the month's end, and stepping back a week gives the last such
        // weekday.
        while (mday > DaysInMonth(y, d.month))
            mday -= 7;
        return first + mday - 1;
    }
    }
}

// The cached TZ text and whether TZ was set at all, so that an empty TZ and an unset TZ are told
// apart.
std::string g_tzText;
bool g_tzRead = false;
bool g_tzSet = false;
TRtZone g_zone;

// Shared by Rt_GmTime and Rt_LocalTime.
TRtTm g_tmStatic;
// Holds the 24 characters, the line end and the zero.
char g_ascBuf[32];

const char* const kWday[7] = {"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};
const char* const kMon[12] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun", "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};

} // namespace

bool Rt_ParseTz(const char* tz, TRtZone* out)
{
    if (!tz)
        return false;
    // Built locally, so *out is written only when the whole text parses.
    TRtZone z{};
    const char* p = tz;
    if (!ParseName(p, z.stdName) || !ParseHms(p, 24, &z.stdOffset))
        return false;
    if (*p == 0) {
        z.hasDst = false;
        z.dstOffset = z.stdOffset;
        *out = z;
        return true;
    }
    if (!ParseName(p, z.dstName))
        return false;
    z.hasDst = true;
    // Offsets are west-positive, so daylight time one hour ahead subtracts 3600. EST5EDT gives
    // 18000 and 14400.
    z.dstOffset = z.stdOffset - 3600;
    if (*p && *p != ',' && !ParseHms(p, 24, &z.dstOffset))
        return false;
    if (*p == 0) {
        // No dates given: the US dates of 1993.
        z.start = {RT_RULE_MONTH, 0, 4, 1, 0, 7200};
        z.end = {RT_RULE_MONTH, 0, 10, 5, 0, 7200};
    } else {
        if (*p++ != ',' || !ParseDate(p, &z.start) || *p++ != ',' || !ParseDate(p, &z.end) || *p != 0)
            return false;
    }
    *out = z;
    return true;
}

const TRtZone* Rt_CurrentZone()
{
    const char* tz = std::getenv("TZ");
    bool set = tz != nullptr;
    // Parses again only when TZ appeared, vanished or changed its text.
    if (!g_tzRead || set != g_tzSet || (set && g_tzText != tz)) {
        g_tzRead = true;
        g_tzSet = set;
        g_tzText = set ? tz : "";
        // A TZ that does not parse falls back to the default rule.
        if (!set || !Rt_ParseTz(tz, &g_zone))
            Rt_ParseTz(kDefaultTz, &g_zone);
    }
    return &g_zone;
}

bool Rt_IsDst(const TRtZone* z, RtTime t)
{
    if (!z->hasDst)
        return false;
    int64_t y;
    int m, d;
    // The year is chosen by the standard-time local date.
    CivilFromDays(FloorDiv(t - z->stdOffset, 86400), &y, &m, &d);
    // The change to daylight time happens at a standard-time clock reading,
    // the change back at a daylight-time one.
    RtTime start = RuleDay(z->start, y) * 86400 + z->start.secs + z->stdOffset;
    RtTime end = RuleDay(z->end, y) * 86400 + z->end.secs + z->dstOffset;
    if (start < end)
        return t >= start && t < end;
    // When start comes after end, as in a southern rule, daylight time lies outside the span [end,
    // start).
    return !(t >= end && t < start);
}

const char* Rt_TzName(int isDst)
{
    const TRtZone* z = Rt_CurrentZone();
    // Any isDst of 0 or less gives the standard name.
    return isDst > 0 && z->hasDst ? z->dstName : z->stdName;
}

// ---- time of day --------------------------------------------------------------------

RtTime Rt_Time(RtTime* t)
{
    RtTime now;
    if (Plat_IsHeadless())
        now = g_headlessEpoch + (RtTime)(Plat_NowMicros() / 1000000u);
    else
        now = (RtTime)::time(nullptr);
    if (t)
        *t = now;
    return now;
}

void Rt_SetHeadlessEpoch(RtTime epoch) { g_headlessEpoch = epoch; }

// Dividing microseconds by 10000 gives hundredths; the cast to int32_t keeps only the low 32 bits.
int32_t Rt_Clock() { return (int32_t)(Plat_NowMicros() / 10000u); }

// ---- break-downs ----------------------------------------------------------------------

void Rt_GmTimeR(RtTime t, TRtTm* out) { BreakDown(t, out); }

void Rt_LocalTimeR(RtTime t, TRtTm* out)
{
    const TRtZone* z = Rt_CurrentZone();
    bool dst = Rt_IsDst(z, t);
    // Offsets are UTC minus local, so local time is t minus the offset.
    BreakDown(t - (dst ? z->dstOffset : z->stdOffset), out);
    out->tm_isdst = dst ? 1 : 0;
}

TRtTm* Rt_GmTime(const RtTime* t)
{
    Rt_GmTimeR(*t, &g_tmStatic);
    return &g_tmStatic;
}

TRtTm* Rt_LocalTime(const RtTime* t)
{
    Rt_LocalTimeR(*t, &g_tmStatic);
    return &g_tmStatic;
}

RtTime Rt_MkTime(TRtTm* tm)
{
    int64_t year = (int64_t)tm->tm_year + 1900;
    int64_t mon = tm->tm_mon;
    // Month carry. Example: tm_mon 13 gives the next year with mon 1, and tm_mon -1 gives the
    // previous year with mon 11.
    year += FloorDiv(mon, 12);
    mon -= FloorDiv(mon, 12) * 12;
    // Other out-of-range fields carry through this linear sum. Example: tm_mday 0 is the last day
    // of the month before.
    int64_t local = (DaysFromCivil(year, (int)mon + 1, 1) + (int64_t)tm->tm_mday - 1) * 86400 +
                    (int64_t)tm->tm_hour * 3600 + (int64_t)tm->tm_min * 60 + tm->tm_sec;
    const TRtZone* z = Rt_CurrentZone();
    RtTime t;
    if (!z->hasDst || tm->tm_isdst == 0) {
        t = local + z->stdOffset;
    } else if (tm->tm_isdst > 0) {
        t = local + z->dstOffset;
    } else {
        // Daylight reading first (the earlier of a repeated hour); a reading
        // in the skipped hour falls back to standard time.
        RtTime d = local + z->dstOffset;
        t = Rt_IsDst(z, d) ? d : local + z->stdOffset;
    }
    // Writes back the normalised fields, wday, yday and the flag in force.
    Rt_LocalTimeR(t, tm);
    return t;
}

// ---- texts ---------------------------------------------------------------------------------

void Rt_FormatDate24(const TRtTm* tm, char out[25])
{
    char buf[64];
    // Reduced into range so that odd fields cannot index past the name tables.
    int w = ((tm->tm_wday % 7) + 7) % 7;
    int m = ((tm->tm_mon % 12) + 12) % 12;
    std::snprintf(buf, sizeof buf, "%.3s %.3s%3d %.2d:%.2d:%.2d %d", kWday[w], kMon[m], tm->tm_mday, tm->tm_hour,
                  tm->tm_min, tm->tm_sec, tm->tm_year + 1900);
    // Only the first 24 characters are kept, so a year of more than four digits is cut short.
    std::memcpy(out, buf, 24);
    out[24] = 0;
}

char* Rt_AscTime(const TRtTm* tm)
{
    Rt_FormatDate24(tm, g_ascBuf);
    // The line end goes at index 24, after the 24 characters.
    g_ascBuf[24] = '\n';
    g_ascBuf[25] = 0;
    return g_ascBuf;
}

char* Rt_CTime(const RtTime* t)
{
    TRtTm tm;
    Rt_LocalTimeR(*t, &tm);
    return Rt_AscTime(&tm);
}
