// The one routine that turns a moment into a date text, in six fixed styles.
#pragma once
#include <cstdint>

// The styles, by the example of the game's first moment (725896800):
using TDateStyle = uint8_t;
enum : TDateStyle {
    DATE_NUMERIC = 0,   // "01/01/93"
    DATE_LONG = 1,      // "January 1, 1993"
    DATE_LONG_HOUR = 2, // "January 1, 1993... 14:00"
    DATE_WEEKDAY = 3,   // "Fri Jan 1 93"
    DATE_SHORT = 4,     // "Jan 1 93"
    DATE_WEEKDAY_FULL = 5, // "Fri Jan 1 1993"
};
// The longest text (style 2 in September) is 27 characters.
constexpr int DATE_TEXT_BYTES = 28;

// Writes the text of the style for a time in seconds since 1970, broken down
// in UTC, into the buffer (at least DATE_TEXT_BYTES) and returns the buffer.
// A style above 5 writes nothing: the buffer keeps what it held.
// The time is taken whole: the game's clock runs past January 2038.
char* FormatGameDate(char* buffer, int64_t time, int style);
