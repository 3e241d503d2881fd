// Number and money formats, cursor-safe drawing, rectangle helpers and the game font.
#include "engine/INTRFAC5.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "platform/dos.h"
#include "engine/VEXILGUI.h"
#include "engine/lowlevel.h"
#include "platform/mw.h"
#include "platform/pools.h"

// ---- number formats ----------------------------------------------------------------

// Digits from the highest power down, leading zeros skipped, a comma after
// the digit of each thousand.
static char* PutDigits(char* out, uint32_t v, uint32_t top)
{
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
    MW_PutImage(buffer, r->Left, r->Top);
}

// A screen that keeps what it saved after it has closed shows here.
static TPoolCount g_screenAreaPool = {"saved screen areas", 0, false};

void* NewScreenArea(int32_t bytes)
{
    if (bytes < 0) return nullptr;
    void* area = std::malloc(size_t(bytes));
    if (area) PoolTake(g_screenAreaPool);
    return area;
}

void FreeScreenArea(void* area)
{
    if (area) PoolGive(g_screenAreaPool);
    FreeMemory(area);
}

void* SaveScreenArea(const TRect16* r)
{
    void* area = NewScreenArea(RectImageBytes(r));
    if (area) SaveRectImage(r, area);
    return area;
}

void SetPlaneLayout(int32_t layout, void* bitmap)
{
    // The kit rebuilds the layout only when it changes.
    static int32_t last = -1;
    if (layout == last) return;
    last = layout;
    MW_SetPlaneLayout(static_cast<TMwBitmap*>(bitmap), layout);
}


// ---- the game font ------------------------------------------------------------------

void* GAME_FontBlock = nullptr;

void* LoadGameFont(const char* path)
{
    uint8_t* block = (uint8_t*)std::calloc(1, GAME_FONT_MAX);
    if (!block) return nullptr;
    size_t got = 0;
    if (FILE* f = Dos_fopen(path, "rb")) {
        got = std::fread(block, 1, GAME_FONT_MAX, f);
        std::fclose(f);
    }
    // A block the kit does not take as a font is dropped like an empty read;
    // the font must lie whole inside what was read, or drawing would read
    // past the block.
    if (got == 0 || MW_CheckFont(block, got) != 0 || MW_SetFont(block) != 0) {
        std::free(block);
        return nullptr;
    }
    std::free(GAME_FontBlock);
    GAME_FontBlock = block;
    return block;
}
