// The run-time library's time and calendar, our own, independent of the host's
// zone files: the time of day, breaking a time down in UTC or local time and
// back, the 24-character date texts, and the time zone rule of TZ.
//
// Local time follows the environment variable TZ as a POSIX rule
//     std offset [dst [offset] [,start[/time],end[/time]]]
// (names of three or more letters or <quoted>; offsets [+|-]hh[:mm[:ss]], west
// of Greenwich positive; dates Jn (1..365, February 29 never counted), n
// (0..365) or Mm.w.d (week 5 = the last); times default to 02:00:00). A rule
// with a daylight name but no dates uses the US dates of 1993: first Sunday
// in April to last Sunday in October, 2:00. Without TZ, or with a TZ that is
// not such a rule (a zone file name, say), local time is US Eastern,
// "EST5EDT,M4.1.0/2,M10.5.0/2": so the game's first moment, 1 January 1993
// 14:00 UTC, is Friday 09:00 local time.
//
// Time of day: under SDL the host's real clock. Headless it is
// RT_HEADLESS_EPOCH plus the virtual time of the platform clock, so runs are
// repeatable.
#pragma once
#include <cstdint>

using RtTime = int64_t; // seconds since 1 January 1970 00:00 UTC

// 1 January 1993 14:00 UTC, the moment a new world starts.
constexpr RtTime RT_HEADLESS_EPOCH = 725896800;

// The broken-down time, as the run-time library keeps it.
struct TRtTm {
    int tm_sec;   // 0..59
    int tm_min;   // 0..59
    int tm_hour;  // 0..23
    int tm_mday;  // 1..31
    int tm_mon;   // 0..11
    int tm_year;  // years since 1900
    int tm_wday;  // 0..6, 0 = Sunday
    int tm_yday;  // 0..365
    int tm_isdst; // 1 daylight saving, 0 standard, -1 unknown (mktime)
};

// The time of day; stored through t when it is not null.
RtTime Rt_Time(RtTime* t);
// Headless: the wall time at virtual time 0 (tests may move it).
void Rt_SetHeadlessEpoch(RtTime epoch);

// The run-time clock: hundredths of a second since the platform started.
constexpr int32_t RT_CLOCKS_PER_SEC = 100;
int32_t Rt_Clock();

// Break-downs into the caller's record (always succeed for any 64-bit time
// whose year fits an int).
void Rt_GmTimeR(RtTime t, TRtTm* out);
void Rt_LocalTimeR(RtTime t, TRtTm* out);
// The run-time's forms: a pointer to one static record, overwritten by the
// next call of either.
TRtTm* Rt_GmTime(const RtTime* t);
TRtTm* Rt_LocalTime(const RtTime* t);

// Local broken-down time back to seconds. Fields out of range are normalised
// (and written back with wday and yday). tm_isdst > 0 says the time is
// daylight time, 0 standard time, < 0 work it out; a local time that does not
// exist (the hour skipped in spring) is read with the offset before the change.
RtTime Rt_MkTime(TRtTm* tm);

// "Fri Jan  1 09:00:00 1993\n": 24 characters, a line end and a zero, in a
// static buffer. The day of the month has a leading blank below 10.
char* Rt_AscTime(const TRtTm* tm);
char* Rt_CTime(const RtTime* t); // Rt_AscTime of the local time
// The same 24 characters (no line end) into a caller's buffer of 25 bytes.
void Rt_FormatDate24(const TRtTm* tm, char out[25]);

// ---- the zone rule ---------------------------------------------------------------
enum : int {
    RT_RULE_JULIAN1 = 0, // Jn: day 1..365, February 29 never counted
    RT_RULE_JULIAN0 = 1, // n: day 0..365
    RT_RULE_MONTH = 2,   // Mm.w.d
};
struct TRtDstDate {
    int kind;
    int day;   // Jn / n
    int month; // Mm.w.d: 1..12
    int week;  // 1..5, 5 = the last
    int wday;  // 0..6
    int32_t secs; // local time of the change, seconds after midnight
};
struct TRtZone {
    char stdName[16];
    char dstName[16];
    int32_t stdOffset; // seconds to add to local standard time to get UTC
    int32_t dstOffset;
    bool hasDst;
    TRtDstDate start, end;
};

// Parses a POSIX TZ text. true when valid; out is untouched otherwise.
bool Rt_ParseTz(const char* tz, TRtZone* out);
// The zone in use, read from TZ again whenever TZ changed.
const TRtZone* Rt_CurrentZone();
// Whether the UTC moment t falls in daylight time under the zone.
bool Rt_IsDst(const TRtZone* zone, RtTime t);
// The names of the zone in use (standard, daylight), as the run-time's tzname.
const char* Rt_TzName(int isDst);
