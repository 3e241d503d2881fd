/*
 * Shared helpers: a ranged draw from the run-time generator, integer and scaled number text with
 * thousands commas, drawing that hides the cursor around each call, inclusive-edge rectangle
 * wrappers over the kit's half-open ones, country lookups in the world data, and the weekly
 * popularity event. Every number formatter ends in PutDigits. The two scaled formatters pass
 * through the file-wide ScaledNumberText, so each call overwrites the text left by the last one.
 * UpdatePopularity reads the U.S. strategy and numbers records, makes two draws in a fixed order
 * and queues one pending popularity event.
 */
#include "shell/INTRFAC5.h"

#include <cmath>
#include <cstdio>
#include <cstring>

#include "engine/VEXILGUI.h"
#include "platform/crand.h"
#include "platform/mw.h"
#include "shell/gamestate.h"
#include "shell/curcountry.h"
#include "shell/records.h"
#include "engine/lowlevel.h"
#include "shell/CLOSEUP.h"
#include "shell/datastore.h"
#include "sim/QSTUFF.h"

// ---- random draw ---------------------------------------------------------------

int16_t RandomRange(int16_t lo, int16_t hi)
{
    // An empty range (lo above hi) would divide by zero or a negative count:
    // it answers hi without a draw, like a range of one value.
    if (lo >= hi) return hi;
    // Example: lo 1, hi 3 gives n 3 and d round(10922.33) = 10922. A draw of 21844 yields 1 + 2 =
    // 3, and any quotient past hi is held at hi.
    int n = hi - lo + 1;
    int d = static_cast<int>(32767.0 / n + 0.5);
    if (d < 1) d = 1;
    int r = Crt_Rand();
    int v = lo + r / d;
    return static_cast<int16_t>(v > hi ? hi : v);
}

// ---- number formats ----------------------------------------------------------------

// Digits from the highest power down, leading zeros skipped, a comma after
// the digit of each thousand.
static char* PutDigits(char* out, uint32_t v, uint32_t top)
{
    // top is the highest power printed, and a value must be below ten times top. Example: 12345
    // with top 10000 prints "12,345", and 1234 prints "1,234" because leading zeros are skipped. A
    // zero value still prints one "0" at p == 1.
    bool started = false;
    for (uint32_t p = top; p >= 1; p /= 10) {
        uint32_t digit = v / p;
        v %= p;
        if (digit || started || p == 1) {
            *out++ = static_cast<char>('0' + digit);
            started = true;
            if (p == 1000u || p == 1000000u || p == 1000000000u) *out++ = ',';
        }
        if (p == 1) break;
    }
    *out = 0;
    return out;
}

char* FormatShortDollars(int16_t amount, char* buffer)
{
    buffer[0] = '$';
    // Zero and negative amounts both print as "$0"; top 10000 covers the int16 range up to 32767.
    if (amount <= 0) {
        std::strcpy(buffer + 1, "0");
        return buffer;
    }
    PutDigits(buffer + 1, static_cast<uint32_t>(amount), 10000u);
    return buffer;
}

char* FormatShortNumber(int16_t value, char* buffer)
{
    if (value <= 0) {
        std::strcpy(buffer, "0");
        return buffer;
    }
    PutDigits(buffer, static_cast<uint32_t>(value), 10000u);
    return buffer;
}

static char* FormatLong(int32_t value, char* out)
{
    // The negation goes through int64 so that INT32_MIN does not overflow; top 1e9 covers every
    // uint32 magnitude, up to "4,294,967,295".
    if (value == 0) {
        std::strcpy(out, "0");
        return out;
    }
    uint32_t mag;
    if (value < 0) {
        *out++ = '-';
        mag = static_cast<uint32_t>(-static_cast<int64_t>(value));
    } else {
        mag = static_cast<uint32_t>(value);
    }
    PutDigits(out, mag, 1000000000u);
    return out;
}

char* FormatDollars(int32_t amount, char* buffer)
{
    buffer[0] = '$';
    FormatLong(amount, buffer + 1);
    return buffer;
}

char* FormatNumber(int32_t value, char* buffer)
{
    FormatLong(value, buffer);
    return buffer;
}

static char ScaledNumberText[32];

// One step below the value's size, with its suffix letter.
static char ScaleValue(double v, double* scaled)
{
    // Example: 2.5e9 is above 1e9, so it becomes 2.5e6 with suffix M. Values of 1e6 or less keep
    // their own size and get no letter.
    if (v > 1e15 || v < -1e15) {
        *scaled = v / 1e12;
        return 'T';
    }
    if (v > 1e12 || v < -1e12) {
        *scaled = v / 1e9;
        return 'B';
    }
    if (v > 1e9 || v < -1e9) {
        *scaled = v / 1e6;
        return 'M';
    }
    if (v > 1e6 || v < -1e6) {
        *scaled = v / 1e3;
        return 'K';
    }
    *scaled = v;
    return 0;
}

// A NaN fails both comparisons and becomes 2147483647; the low edge is -2147483647, not INT32_MIN.
static int32_t WholePart(double v)
{
    double t = std::trunc(v);
    if (!(t < 2147483647.0)) return 2147483647; // beyond int32 (and NaN): held at the edge
    if (!(t > -2147483647.0)) return -2147483647;
    return static_cast<int32_t>(t);
}

// "%s%c": the number, then the suffix letter when there is one.
static void AppendSuffix(char* buffer, char suffix)
{
    // Reads the text the caller just wrote into ScaledNumberText; buffer must hold that text, one
    // suffix letter and the terminator.
    size_t n = std::strlen(ScaledNumberText);
    std::memcpy(buffer, ScaledNumberText, n);
    if (suffix) buffer[n++] = suffix;
    buffer[n] = 0;
}

char* FormatScaledDollars(double value, char* buffer)
{
    double scaled;
    char suffix = ScaleValue(value, &scaled);
    FormatDollars(WholePart(scaled), ScaledNumberText);
    AppendSuffix(buffer, suffix);
    return buffer;
}

char* FormatScaledNumber(double value, char* buffer)
{
    double scaled;
    char suffix = ScaleValue(value, &scaled);
    FormatNumber(WholePart(scaled), ScaledNumberText);
    AppendSuffix(buffer, suffix);
    return buffer;
}

// ---- drawing that keeps the cursor intact -------------------------------------------

void DrawText(int16_t x, int16_t y, const char* text, int16_t colour)
{
    if (!text) return;
    HideCursor();
    MW_PenColor(colour);
    MW_MoveTo(x, y);
    MW_DrawString(text);
    ShowCursor();
}

void DrawLine(int16_t x1, int16_t y1, int16_t x2, int16_t y2, int16_t colour)
{
    HideCursor();
    MW_PenColor(colour);
    MW_MoveTo(x1, y1);
    MW_LineTo(x2, y2);
    ShowCursor();
}

// ---- rectangles: inclusive edges here, half-open in the kit ------------------------------

static TMwRect KitRect(const TRect16* r)
{
    // Right and bottom gain one to become half-open: {0,0,639,479} becomes {0,0,640,480}.
    return TMwRect{r->Left, r->Top, static_cast<int16_t>(r->Right + 1), static_cast<int16_t>(r->Bottom + 1)};
}

void ClipToRect(const TRect16* r)
{
    TMwRect k = KitRect(r);
    MW_ClipRect(&k);
}

void EraseRect(const TRect16* r)
{
    TMwRect k = KitRect(r);
    MW_EraseRect(&k);
}

void PaintRect(const TRect16* r)
{
    TMwRect k = KitRect(r);
    MW_PaintRect(&k);
}

void ScrollRect(const TRect16* r, int16_t dx, int16_t dy)
{
    TMwRect k = KitRect(r);
    MW_ScrollRect(&k, dx, dy);
}

int32_t RectImageBytes(const TRect16* r)
{
    TMwRect k = KitRect(r);
    return MW_ImageSize(&k);
}

void SaveRectImage(const TRect16* r, void* buffer)
{
    TMwRect k = KitRect(r);
    MW_GetImage(&k, buffer);
}

void RestoreRectImage(const TRect16* r, const void* buffer)
{
    // Only the top-left corner is used; the saved image carries its own size.
    MW_PutImage(buffer, r->Left, r->Top);
}

void SetPlaneLayout(int32_t layout, void* bitmap)
{
    // The kit rebuilds the layout only when it changes.
    if (layout == GameState.PlaneLayout) return;
    // The cache is updated before the kit call; a layout set straight through the kit would leave
    // this cache stale and might skip a needed rebuild.
    GameState.PlaneLayout = layout;
    MW_SetPlaneLayout(static_cast<TMwBitmap*>(bitmap), layout);
}

// ---- country look-ups -----------------------------------------------------------------

int16_t MajorPowerSlot(int16_t country)
{
    // Slot i is the int16 at byte 158 + 2i of the world record; -1 when there is no record or the
    // country is in no slot.
    if (!WORLD_Record) return -1;
    for (int i = 0; i < NUM_MAJOR_POWERS; ++i)
        if (GetI16(WORLD_Record + 158 + 2 * i) == country) return static_cast<int16_t>(i);
    return -1;
}

int16_t CountryRegion(int16_t country)
{
    // -1 for no data, a country in no region, or blocks that run past the bytes read. Only members
    // whose kind byte is 'C' match.
    if (!WORLD_RegionMembers) return -1;
    // 17 blocks back to back: 3 bytes, an int16 count, then {int16, kind}
    // per member. The walk stays inside what was read.
    const uint8_t* p = WORLD_RegionMembers;
    const uint8_t* end = WORLD_RegionMembers + WORLD_RegionMembersBytes;
    for (int region = 0; region < NUM_REGIONS; ++region) {
        if (end - p < 5) return -1;
        int n = GetI16(p + 3);
        p += 5;
        if (n < 0 || end - p < 3L * n) return -1;
        for (int k = 0; k < n; ++k, p += 3)
            if (GetI16(p) == country && p[2] == 'C') return static_cast<int16_t>(region);
    }
    return -1;
}

// ---- the weekly popularity change -------------------------------------------------------

void UpdatePopularity(int32_t parent)
{
    // OopsExit does not return, so both buffers are non-null below. They are freed only after
    // being decoded into the local structs.
    uint8_t* strategyBytes = ReadDataRecord(STRATEGY_FILE, nullptr, US_COUNTRY);
    if (!strategyBytes) OopsExit("INTRFAC5:UPDATEPOPULARITY(0)");
    uint8_t* numbersBytes = ReadDataRecord(NUMBERS_FILE, nullptr, US_COUNTRY);
    if (!numbersBytes) OopsExit("INTRFAC5:UPDATEPOPULARITY(1)");
    TCountryStrategy strategy;
    TCountryNumbers numbers;
    DecodeCountryStrategy(strategyBytes, &strategy);
    DecodeCountryNumbers(numbersBytes, &numbers);
    FreeMemory(strategyBytes);
    FreeMemory(numbersBytes);

    // Only the nuclear threat anxiety enters, five times over.
    double base = 100.0 - (5.0 * strategy.NuclearThreatAnxiety + numbers.SocialOutcry) / 6.0;
    double qol = CUR_USSummary ? CUR_USSummary->QualityOfLife : 0.0;
    double ler = CUR_USSummary ? CUR_USSummary->LER : 0.0;
    // Nine tenths of the old popularity plus a tenth of the new mix. Example: qol 0.5, LER 0.6,
    // base 81.67 and popularity 50 give 6.39 + 45 = 51.39.
    double target = ((qol * 100.0 + ler * 100.0 + base) / 3.0) * 0.1 + GameState.Popularity * 0.9;
    // The swing is drawn before the delay, and that order fixes which draw feeds which value. 1..7
    // minus 4 moves the target by -3..+3.
    int16_t swing = RandomRange(1, 7);
    double now = target + swing - 4;
    if (now < 0.0) now = 0.0;
    if (now > 100.0) now = 100.0;
    // The change is the truncated difference: 51.39 against 50 queues +1. A missing summary counts
    // its two terms as zero.
    int16_t change = static_cast<int16_t>(std::trunc(now - GameState.Popularity));

    int16_t hours = RandomRange(1, 120);
    TQueueRec rec{};
    // The event falls 1 to 120 whole hours after the current game time.
    rec.timevalue = static_cast<uint32_t>(GAME_EPOCH + GameState.GameSeconds + hours * 3600);
    rec.EventType = ET_POPULARITY_HIT;
    rec.eventcode = change;
    rec.ActingCountry = -1;
    rec.VictimCountry = US_COUNTRY;
    rec.RecordStatus = RS_PENDING;
    rec.oldambition = numbers.Ambition;
    rec.oldethic = numbers.Ethic;
    rec.HoldAmount = 0;
    rec.WhoKnew[0] = rec.WhoKnew[1] = rec.WhoKnew[2] = 0xFF;
    rec.Parent = parent;
    rec.Probability = 1.0;
    rec.VVCaseId = -1;
    rec.CrisisResponses = 0;
    AddQueueEntry(&rec);
}
