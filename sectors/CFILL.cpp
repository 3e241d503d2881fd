// The loaded map's country fills and rows: loading and checking the two
// files, painting, saving and restoring a country, and the hit test.
#include "sectors/CFILL.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "engine/INTRFAC5.h"
#include "engine/lowlevel.h"
#include "platform/dos.h"
#include "platform/fatal.h"
#include "platform/mw.h"

int32_t MAP_FillOffsets[NUM_COUNTRIES];
uint8_t* MAP_CountryFillData = nullptr;
uint8_t* MAP_RowRuns = nullptr;
uint8_t* MAP_RowTable[MAP_ROWS] = {};

namespace {

// Set once MAP_FillOffsets holds either -1s or a loaded header. The array starts zeroed, and a
// zero offset is not -1, so without this flag every country would seem to have a record at the
// body's start.
bool g_offsetsCleared = false;

// The map rectangle's pixel count: 271 rows of 501 columns give 135771. A record claiming more
// pixels than this is refused.
constexpr int32_t MAP_AREA_PIXELS = MAP_ROWS * (MAP_RIGHT - MAP_LEFT + 1);

// Bytes are assembled little-endian by hand. GetI16 sign-extends, so a stored 0xFFFF reads as -1,
// the row header's "no country" mark.
int32_t GetI32(const uint8_t* p) { return int32_t(uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24); }
int16_t GetI16(const uint8_t* p) { return int16_t(uint16_t(p[0] | p[1] << 8)); }

// The headers as stored, whatever the host's byte order.
TMapFillFile ReadFillHeader(const uint8_t* p)
{
    TMapFillFile h;
    for (int c = 0; c < NUM_COUNTRIES; ++c) h.Offsets[c] = GetI32(p + 4 * c);
    return h;
}

TMapRowFile ReadRowHeader(const uint8_t* p)
{
    TMapRowFile h;
    for (int row = 0; row < MAP_ROWS; ++row) h.RowOffsets[row] = GetI16(p + 2 * row);
    // BodyLength follows the 271 row offsets, which makes the 544-byte header (271 × 2 + 2).
    h.BodyLength = GetI16(p + 2 * MAP_ROWS);
    return h;
}

void ClearOffsets()
{
    for (int32_t& o : MAP_FillOffsets) o = -1;
    g_offsetsCleared = true;
}

// Until a fill file has been loaded no country is on the map.
void EnsureOffsets()
{
    if (!g_offsetsCleared) ClearOffsets();
}

// Reads a whole file; false when it cannot be opened or read.
bool ReadWholeFile(const char* path, std::vector<uint8_t>& out)
{
    // The size comes from seeking to the end. A failing ftell returns -1, and the check below
    // turns that into false.
    FILE* f = Dos_fopen(path, "rb");
    if (!f) return false;
    std::fseek(f, 0, SEEK_END);
    long n = std::ftell(f);
    std::fseek(f, 0, SEEK_SET);
    bool ok = n >= 0;
    if (ok) {
        out.resize(size_t(n));
        ok = std::fread(out.data(), 1, out.size(), f) == out.size();
    }
    std::fclose(f);
    return ok;
}

// A fill record keeps inside the body, its stream ends, every run stays in
// the map rectangle and its pixel count holds every run but no more than the
// rectangle has (the saved area is that big).
bool FillRecordIsSound(const uint8_t* body, int32_t bytes, int32_t offset)
{
    // The record needs 8 bytes for its two int32 fields before the stream starts.
    if (offset < 0 || offset > bytes - 8) return false;
    const int32_t pixelCount = GetI32(body + offset + 4);
    int64_t sum = 0;
    int32_t x = MAP_LEFT, y = MAP_FIRST_ROW;
    for (int32_t p = offset + 8; p < bytes;) {
        const uint8_t code = body[p++];
        if (code == FILL_END) return pixelCount >= 0 && sum <= pixelCount && pixelCount <= MAP_AREA_PIXELS;
        // Codes above FILL_RUN take no count byte and are stepped over, as WalkFill does.
        if (code > FILL_RUN) continue;
        if (p >= bytes) return false;
        const int32_t n = body[p++];
        if (code == FILL_SKIP) {
            x += n;
        } else if (code == FILL_NEXT_ROW) {
            y += n;
            x = MAP_LEFT;
        } else {
            // Only runs are checked against the rectangle. For example, at x 500 a run of 12 ends
            // on 511 and passes, while a run of 13 ends on 512 and fails.
            if (n > 0 && (y > MAP_LAST_ROW || x + n - 1 > MAP_RIGHT)) return false;
            sum += n;
            x += n;
        }
    }
    return false; // ran off the body without its end code
}

// Every row's run list lies in the body, runs go left to right without
// overlapping inside the map rectangle, name a country of the game, and end
// with the end byte. A run starting at x 255 or 511 would read as the end.
bool RowListIsSound(const uint8_t* body, int32_t bytes, int32_t offset)
{
    if (offset < 0 || offset >= bytes) return false;
    // Each run must start at or after nextFree. For example, a run at x 20 of length 5 sets
    // nextFree to 25, so an overlapping run at 24 is refused.
    int32_t nextFree = MAP_LEFT;
    for (int32_t p = offset;;) {
        if (p >= bytes) return false;
        if (body[p] == 0xFF) return true;
        if (p > bytes - 4) return false;
        const int32_t x = GetI16(body + p);
        const int32_t len = body[p + 2];
        const int32_t country = body[p + 3];
        if (x < nextFree || len == 0 || x + len - 1 > MAP_RIGHT || country >= NUM_COUNTRIES) return false;
        nextFree = x + len;
        p += 4;
    }
}

// No bounds are checked here: this relies on every loaded record having passed FillRecordIsSound.
// It returns true when the end code is reached and false when the country has no record. The
// callback sees only runs of positive length.
template <typename RunFn> bool WalkFill(int16_t country, RunFn run)
{
    EnsureOffsets();
    if (country < 0 || country >= NUM_COUNTRIES || !MAP_CountryFillData) return false;
    const int32_t offset = MAP_FillOffsets[country];
    if (offset == -1) return false;
    const uint8_t* p = MAP_CountryFillData + offset + 8;
    int32_t x = MAP_LEFT, y = MAP_FIRST_ROW;
    for (;;) {
        const uint8_t code = *p++;
        if (code == FILL_END) return true;
        if (code > FILL_RUN) continue;
        const int32_t n = *p++;
        if (code == FILL_SKIP) x += n;
        else if (code == FILL_NEXT_ROW) y += n, x = MAP_LEFT;
        else {
            if (n > 0) run(x, y, n);
            x += n;
        }
    }
}

} // namespace

// Every record is checked before any global changes, so a refused file leaves the data already
// loaded in place.
int16_t LoadMapFillFile(const char* path)
{
    std::vector<uint8_t> file;
    if (!ReadWholeFile(path, file)) return 0;
    // The body length must fit an int32, because offsets and sizes are handled as int32.
    if (file.size() < size_t(FILL_HEADER_BYTES) || file.size() - FILL_HEADER_BYTES > size_t(INT32_MAX)) return 0;
    const int32_t bytes = int32_t(file.size() - FILL_HEADER_BYTES);
    const uint8_t* body = file.data() + FILL_HEADER_BYTES;
    const TMapFillFile head = ReadFillHeader(file.data());
    for (int32_t offset : head.Offsets)
        if (offset != -1 && !FillRecordIsSound(body, bytes, offset)) return 0;
    // An empty body still gets one byte, so a null result can only mean no memory. With no body
    // bytes every offset must be -1, since any other offset fails the 8-byte check.
    uint8_t* block = static_cast<uint8_t*>(std::malloc(size_t(bytes > 0 ? bytes : 1)));
    if (!block) OopsExit("CFILL:LOADMAPFILLFILE(0)");
    std::memcpy(block, body, size_t(bytes));
    std::memcpy(MAP_FillOffsets, head.Offsets, sizeof head.Offsets);
    // This keeps EnsureOffsets from wiping the offsets just copied in.
    g_offsetsCleared = true;
    MAP_CountryFillData = block;
    return 1;
}

void FreeMapFillFile()
{
    FreeMemory(MAP_CountryFillData);
    MAP_CountryFillData = nullptr;
    // Every country reads as absent again, so painting and saving do nothing until the next load.
    ClearOffsets();
}

int16_t LoadMapRowFile(const char* path)
{
    std::vector<uint8_t> file;
    if (!ReadWholeFile(path, file) || file.size() < size_t(ROW_HEADER_BYTES)) return 0;
    const TMapRowFile head = ReadRowHeader(file.data());
    const int32_t bytes = head.BodyLength;
    // Bytes past BodyLength are ignored. A stored length of 0x8000 or more reads as negative and
    // is refused.
    if (bytes < 0 || file.size() < size_t(ROW_HEADER_BYTES) + size_t(bytes)) return 0;
    const uint8_t* body = file.data() + ROW_HEADER_BYTES;
    for (int16_t offset : head.RowOffsets)
        if (offset != -1 && !RowListIsSound(body, bytes, offset)) return 0;
    uint8_t* block = static_cast<uint8_t*>(std::malloc(size_t(bytes > 0 ? bytes : 1)));
    // Unlike the fill loader, running out of memory here only reports failure.
    if (!block) return 0;
    std::memcpy(block, body, size_t(bytes));
    MAP_RowRuns = block;
    for (int row = 0; row < MAP_ROWS; ++row)
        MAP_RowTable[row] = head.RowOffsets[row] == -1 ? nullptr : block + head.RowOffsets[row];
    return 1;
}

void FreeMapRowFile()
{
    FreeMemory(MAP_RowRuns);
    MAP_RowRuns = nullptr;
    for (uint8_t*& row : MAP_RowTable) row = nullptr;
}

void FillScreenRun(int16_t x, int16_t y, int16_t length, int16_t colour)
{
    // Only the colour's low byte is passed, and length and colour change places for MW_FillRun.
    MW_FillRun(x, y, colour & 0xFF, length);
}

int16_t PaintCountry(int16_t country, int16_t colour)
{
    return WalkFill(country, [&](int32_t x, int32_t y, int32_t n) {
        FillScreenRun(int16_t(x), int16_t(y), int16_t(n), colour);
    }) ? 1 : 0;
}

void* SaveCountryArea(int16_t country)
{
    EnsureOffsets();
    if (country < 0 || country >= NUM_COUNTRIES || !MAP_CountryFillData || MAP_FillOffsets[country] == -1)
        return nullptr;
    // The pixel count was checked at load to hold every run, so the block sized by it cannot be
    // overrun in the walk below.
    const int32_t count = GetI32(MAP_CountryFillData + MAP_FillOffsets[country] + 4);
    if (count <= 0) return nullptr;
    uint8_t* block = static_cast<uint8_t*>(NewScreenArea(count));
    if (!block) return nullptr;
    uint8_t* at = block;
    // Runs are copied in stream order, the same order RestoreCountryArea reads them back. The
    // block therefore only fits the same country on the same loaded map.
    WalkFill(country, [&](int32_t x, int32_t y, int32_t n) {
        MW_GetRun(x, y, at, n);
        at += n;
    });
    return block;
}

int16_t RestoreCountryArea(int16_t country, void* block)
{
    if (!block) return 0;
    const uint8_t* at = static_cast<const uint8_t*>(block);
    return WalkFill(country, [&](int32_t x, int32_t y, int32_t n) {
        MW_PutRun(x, y, at, n);
        at += n;
    }) ? 1 : 0;
}

// Runs are sorted and do not overlap, so the first run ending at or after x decides. For example,
// with runs 20–24 (country 5) and 30–39 (country 7), x 27 reaches the second run and falls before
// its start, giving -1.
int16_t CountryAtPoint(int16_t x, int16_t y)
{
    if (y < MAP_FIRST_ROW || y > MAP_LAST_ROW || x < MAP_LEFT || x > MAP_RIGHT) return -1;
    const uint8_t* run = MAP_RowTable[y - MAP_FIRST_ROW];
    if (!run) return -1;
    for (; run[0] != 0xFF; run += 4) {
        const int16_t first = GetI16(run);
        const int16_t last = int16_t(first + run[2] - 1);
        if (last >= x) return x >= first ? run[3] : -1;
    }
    return -1;
}
