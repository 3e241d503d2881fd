// Working helpers of the war, computer-country and year-end code.
#include "sim/simwork.h"

#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>

#include "platform/dtime.h"
#include "platform/fatal.h"
#include "shell/curcountry.h"

// The table comes back from GetDataFile as it is; a null result ends the program with the caller's
// code, so a caller never receives null.
uint8_t* TakeDataFile(int id, int16_t code)
{
    uint8_t* t = GetDataFile(id);
    if (!t) ExitProgram(code);
    return t;
}

// The record is zeroed before the read, and GetWorldRecord also zeroes it when no resident record
// exists. Changes to the copy reach the store only through SaveWorld.
TWorldRecord GetWorld()
{
    TWorldRecord w{};
    GetWorldRecord(&w);
    return w;
}

void SaveWorld(const TWorldRecord& w)
{
    PutWorldRecord(&w);
    // The record is encoded into the resident buffer first, then record 0 of WORLD_FILE is written
    // from that buffer. With no resident buffer, nothing is stored or written.
    if (WORLD_Record) WriteDataRecord(WORLD_FILE, WORLD_Record, 0);
}

// NaN gives 0; otherwise the value is truncated toward zero and then held at T's range. For
// example, for int16_t 40000.7 gives 32767 and -3.9 gives -3; for uint32_t -5.0 gives 0.
template <typename T>
static T Saturate(double v)
{
    if (std::isnan(v)) return 0;
    v = std::trunc(v);
    // The bounds are compared as doubles before the cast, because casting an out-of-range double
    // to an integer type is undefined.
    if (v <= (double)std::numeric_limits<T>::min()) return std::numeric_limits<T>::min();
    if (v >= (double)std::numeric_limits<T>::max()) return std::numeric_limits<T>::max();
    return (T)v;
}

int32_t TruncI32(double v) { return Saturate<int32_t>(v); }
uint32_t TruncU32(double v) { return Saturate<uint32_t>(v); }
int16_t TruncI16(double v) { return Saturate<int16_t>(v); }

bool FirstCalcsOn()
{
    static bool logged = false;
    // The environment is read on every call, so setting or clearing the variable takes effect at
    // once; only the first positive check prints the note.
    bool on = std::getenv("FIRSTCALCS") != nullptr;
    if (on && !logged) {
        std::fprintf(stderr, "FIRSTCALCS is set: data-preparation year end\n");
        logged = true;
    }
    return on;
}

std::string GameDateText()
{
    RtTime t = (RtTime)NowTime();
    TRtTm tm;
    Rt_LocalTimeR(t, &tm);
    // The date text is 24 characters plus its terminator; strnlen caps the copy at 24 even if no
    // terminator was written.
    char out[25];
    Rt_FormatDate24(&tm, out);
    return std::string(out, strnlen(out, 24));
}
