// Run-length images, image archives and pixmaps.
#include "engine/rleimage.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "engine/VEXILGUI.h"
#include "engine/lowlevel.h"
#include "platform/framebuf.h"
#include "platform/fatal.h"
#include "platform/pools.h"
#include "engine/INTRFAC5.h"

// ---- screen access -----------------------------------------------------
// Everything here writes the frame directly; pixels off the screen are
// dropped (reads give 0) so a misplaced image cannot run over memory.

static inline bool OnScreen(int x, int y)
{
    return x >= 0 && y >= 0 && x < MW_SCREEN_W && y < MW_SCREEN_H;
}
static inline uint8_t ScreenGet(int x, int y)
{
    // Row-major index: pixel (3, 2) is byte 2 * MW_SCREEN_W + 3.
    return OnScreen(x, y) ? MW_ScreenPixels[y * MW_SCREEN_W + x] : 0;
}
static inline void ScreenPut(int x, int y, uint8_t c)
{
    if (OnScreen(x, y)) MW_ScreenPixels[y * MW_SCREEN_W + x] = c;
}

// ---- capture -----------------------------------------------------------

namespace {
// Builds an image stream of opcode and count byte pairs. Down and Skip split counts over 255,
// since each count is one byte.
struct StreamWriter {
    std::vector<uint8_t> bytes;
    void Op(uint8_t op, uint8_t n) { bytes.push_back(op); bytes.push_back(n); }
    // A row count of 256 or more goes out as several steps of 255.
    void Down(int p)
    {
        // A p of 600 gives steps of 255, 255 and 90. A p of 0 still writes a step of 0, which only
        // returns x to the left edge.
        while (p >= 256) { Op(RLE_DOWN, 255); p -= 255; }
        Op(RLE_DOWN, static_cast<uint8_t>(p));
    }
    void Skip(int n)
    {
        // Unlike Down, a skip of 0 writes nothing; 300 gives 255 and 45.
        while (n > 255) { Op(RLE_SKIPCAP, 255); n -= 255; }
        if (n > 0) Op(RLE_SKIPCAP, static_cast<uint8_t>(n));
    }
};
} // namespace

// Images made at run time or read from archives, and pixmaps (saved
// window backgrounds and pictures), until freed.
static TPoolCount g_imagePool = {"images", 0, false};
// Each pool is counted up by PoolTake when a block is made and down by PoolGive when it is freed.
static TPoolCount g_pixmapPool = {"pixmaps", 0, false};

// Lays out a record: TotalSize counts the header bytes plus the stream, and the stream is copied
// in after the header fields. The image stays counted in g_imagePool until FreeImage.
static TRleImage* PackImage(const std::vector<uint8_t>& stream, int32_t saveSize)
{
    int32_t total = RLE_HEADER_BYTES + static_cast<int32_t>(stream.size());
    auto* img = static_cast<TRleImage*>(std::malloc(static_cast<size_t>(total) + 1));
    if (!img) return nullptr;
    img->TotalSize = total;
    img->SaveSize = saveSize;
    std::memcpy(img->Stream, stream.data(), stream.size());
    PoolTake(g_imagePool);
    return img;
}

// An opaque image: literal runs of up to 255, one row step per row.
template <typename Get>
static TRleImage* OpaqueImage(int w, int h, Get get)
{
    StreamWriter s;
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w;) {
            // A count byte holds at most 255, so a 640-pixel row is written as literal runs of
            // 255, 255 and 130.
            int n = w - x > 255 ? 255 : w - x;
            s.bytes.push_back(RLE_LITERAL);
            s.bytes.push_back(static_cast<uint8_t>(n));
            for (int k = 0; k < n; ++k) s.bytes.push_back(get(x + k, y));
            x += n;
        }
        // Each row ends with a one-row step, which also returns x to the left edge, so the next
        // row starts at column 0.
        s.Op(RLE_DOWN, 1);
    }
    s.bytes.push_back(RLE_END);
    int32_t total = RLE_HEADER_BYTES + static_cast<int32_t>(s.bytes.size());
    // SaveSize here is the stream's length, opcodes included, so it exceeds the pixel count;
    // SavedBytes limits it to the pixels actually covered.
    return PackImage(s.bytes, total - RLE_HEADER_BYTES);
}

// The rectangle excludes x2 and y2. A negative transparent captures every pixel; otherwise pixels
// equal to it become skips and only the others are stored.
TRleImage* CaptureRleImage(int x1, int y1, int x2, int y2, int transparent)
{
    int w = x2 - x1, h = y2 - y1;
    if (w <= 0 || h <= 0) return nullptr;
    StreamWriter s;
    if (transparent < 0) return OpaqueImage(w, h, [&](int x, int y) { return ScreenGet(x1 + x, y1 + y); });

    const uint8_t t = static_cast<uint8_t>(transparent);
    // p is the number of rows to step down before the next opaque pixel. It is 0 at the start,
    // then the number of rows passed since the last row that had one.
    int p = 0;
    int32_t saveSize = 0;
    for (int y = y1; y < y2; ++y) {
        bool rowOpaque = false;
        int skip = 0;
        long litCount = -1; // index of the open literal run's count byte
        for (int x = x1; x < x2; ++x) {
            uint8_t px = ScreenGet(x, y);
            // A transparent pixel adds to the pending skip and closes the literal run, so the next
            // opaque pixel opens a new run after the skip.
            if (px == t) {
                ++skip;
                litCount = -1;
                continue;
            }
            // Before the row's first opaque pixel, the walker is stepped down p rows, which puts x
            // back at the left edge. No step is written only at the very first pixel of the
            // rectangle, where p is 0 and x is at x1.
            if (!rowOpaque) {
                if (x == x1) {
                    if (p != 0) s.Down(p);
                } else {
                    s.Down(p);
                }
                rowOpaque = true;
            }
            // Pending transparent pixels become a skip from the current x, which lies either at
            // the left edge or just after the last literal.
            if (skip > 0) {
                s.Skip(skip);
                skip = 0;
                litCount = -1;
            }
            // The open run grows in place until its count byte reaches 255; the 256th pixel then
            // opens a new run.
            if (litCount >= 0 && s.bytes[static_cast<size_t>(litCount)] < 255) {
                s.bytes[static_cast<size_t>(litCount)]++;
                s.bytes.push_back(px);
            } else {
                s.bytes.push_back(RLE_LITERAL);
                // litCount is the index where the count byte goes, just after the opcode.
                litCount = static_cast<long>(s.bytes.size());
                s.bytes.push_back(1);
                s.bytes.push_back(px);
            }
            // saveSize counts opaque pixels only, which is the number of bytes SaveUnderImage will
            // need.
            ++saveSize;
        }
        // A trailing skip costs nothing: the next row step returns to the edge.
        p = rowOpaque ? 1 : p + 1;
    }
    // A wholly transparent rectangle yields no image and allocates nothing.
    if (s.bytes.empty()) return nullptr;
    s.bytes.push_back(RLE_END);
    return PackImage(s.bytes, saveSize);
}

// ---- walking a stream --------------------------------------------------

bool RleImageIsSound(const TRleImage* image)
{
    // Accepts an image only if its size lies in range and a walk of its stream reaches RLE_END
    // with every count and value inside the stream. Any unknown opcode rejects it.
    if (!image || image->TotalSize <= RLE_HEADER_BYTES || image->TotalSize > RLE_MAX_IMAGE_BYTES)
        return false;
    const uint8_t* s = image->Stream;
    long len = image->TotalSize - RLE_HEADER_BYTES;
    long i = 0;
    while (i < len) {
        uint8_t op = s[i++];
        if (op == RLE_END) return true;
        if (i >= len) return false;
        uint8_t n = s[i++];
        // A fill carries its count and then one colour byte.
        if (op == RLE_FILL) {
            if (i >= len) return false;
            ++i;
        } else if (op == RLE_LITERAL) {
            // A literal's n colour bytes must all lie inside the stream.
            if (i + n > len) return false;
            i += n;
        } else if (op != RLE_SKIP && op != RLE_DOWN && op != RLE_SKIPCAP) {
            return false;
        }
    }
    // Running off the end without reaching RLE_END fails.
    return false;
}

// Calls pixel(x, y, colour-or--1-for-saved-order) for every covered pixel;
// run-level walk shared by drawing, saving and restoring.
template <typename Fill, typename Lit>
static void WalkImage(const TRleImage* image, int x0, int y0, Fill fill, Lit lit)
{
    // The walk ends quietly at RLE_END, an unknown opcode or a cut-short run, so even an unchecked
    // image is read only within TotalSize. fill gets a run of n pixels in one colour; lit gets n
    // colours taken from the stream.
    const uint8_t* s = image->Stream;
    long len = image->TotalSize - RLE_HEADER_BYTES;
    long i = 0;
    int x = x0, y = y0;
    while (i < len) {
        uint8_t op = s[i++];
        if (op == RLE_END || i >= len) return;
        uint8_t n = s[i++];
        switch (op) {
        case RLE_SKIP:
        case RLE_SKIPCAP:
            // Both skip opcodes move x right without touching any pixels.
            x += n;
            break;
        case RLE_DOWN:
            // A row step moves down n rows and back to the left edge x0.
            y += n;
            x = x0;
            break;
        case RLE_FILL:
            if (i >= len) return;
            fill(x, y, n, s[i++]);
            x += n;
            break;
        case RLE_LITERAL:
            if (i + n > len) return;
            lit(x, y, n, s + i);
            i += n;
            x += n;
            break;
        default:
            return;
        }
    }
}

// Reads w by h pixels, with rowBytes between row starts, into an opaque image; rowBytes is used as
// given.
TRleImage* RleImageOfPixels(const uint8_t* pixels, int w, int h, int rowBytes)
{
    if (!pixels || w <= 0 || h <= 0) return nullptr;
    return OpaqueImage(w, h, [&](int x, int y) { return pixels[y * rowBytes + x]; });
}

// Only pixels the runs cover are written; skipped pixels keep what the screen had.
void DrawRleImage(const TRleImage* image, int x, int y)
{
    if (!image) return;
    WalkImage(
        image, x, y,
        [](int px, int py, int n, uint8_t c) {
            for (int k = 0; k < n; ++k) ScreenPut(px + k, py, c);
        },
        [](int px, int py, int n, const uint8_t* src) {
            for (int k = 0; k < n; ++k) ScreenPut(px + k, py, src[k]);
        });
}

// The bytes saved under an image: its SaveSize, but never more than the
// pixels its runs cover (the field comes from the file).
static size_t SavedBytes(const TRleImage* image)
{
    // Counts covered pixels by walking at origin 0, 0 with callbacks that only add up n. A
    // SaveSize of 1000 with 600 pixels covered gives 600; a negative SaveSize gives 0.
    size_t covered = 0;
    WalkImage(
        image, 0, 0, [&](int, int, int n, uint8_t) { covered += static_cast<size_t>(n); },
        [&](int, int, int n, const uint8_t*) { covered += static_cast<size_t>(n); });
    size_t claimed = image->SaveSize > 0 ? static_cast<size_t>(image->SaveSize) : 0;
    return claimed < covered ? claimed : covered;
}

uint8_t* SaveUnderImage(const TRleImage* image, int x, int y)
{
    if (!image) return nullptr;
    size_t size = SavedBytes(image);
    // The buffer receives the screen bytes in the order the runs cover them, plus one spare byte.
    auto* buf = static_cast<uint8_t*>(NewScreenArea(int32_t(size + 1)));
    if (!buf) return nullptr;
    size_t at = 0;
    auto take = [&](int px, int py, int n) {
        // Copying stops once size bytes are taken, so a short SaveSize leaves later pixels
        // unsaved; off-screen pixels are saved as 0.
        for (int k = 0; k < n && at < size; ++k) buf[at++] = ScreenGet(px + k, py);
    };
    WalkImage(
        image, x, y, [&](int px, int py, int n, uint8_t) { take(px, py, n); },
        [&](int px, int py, int n, const uint8_t*) { take(px, py, n); });
    return buf;
}

// Puts bytes back in the same walk order as SaveUnderImage, so the image and position must match
// the ones used to save. Off-screen pixels are dropped.
void RestoreUnderImage(const TRleImage* image, int x, int y, const uint8_t* saved)
{
    if (!image || !saved) return;
    size_t size = SavedBytes(image);
    size_t at = 0;
    auto put = [&](int px, int py, int n) {
        for (int k = 0; k < n && at < size; ++k) ScreenPut(px + k, py, saved[at++]);
    };
    WalkImage(
        image, x, y, [&](int px, int py, int n, uint8_t) { put(px, py, n); },
        [&](int px, int py, int n, const uint8_t*) { put(px, py, n); });
}

void FreeImage(TRleImage* image)
{
    // Only a real image is counted out of the pool; FreeMemory accepts null.
    if (image) PoolGive(g_imagePool);
    FreeMemory(image);
}

// ---- archives ----------------------------------------------------------

static FILE* ArchiveFile = nullptr;
// ArchiveOpen guards every archive call. ArchiveWriteOffset counts bytes appended since opening
// and starts at 0 wherever the file was placed, so the offsets it returns count from that point.
static uint8_t ArchiveOpen = 0;
static int32_t ArchiveWriteOffset = 0;

int OpenImageArchive(const char* name, const char* mode, int32_t offset)
{
    // Only one archive is open at a time; opening another closes the first.
    if (ArchiveFile) CloseImageArchive();
    ArchiveFile = name ? std::fopen(name, mode) : nullptr;
    if (!ArchiveFile) return -1;
    // A negative offset leaves the file where fopen put it.
    if (offset >= 0) std::fseek(ArchiveFile, offset, SEEK_SET);
    ArchiveOpen = 1;
    ArchiveWriteOffset = 0;
    return 0;
}

int32_t AppendArchiveImage(const TRleImage* image)
{
    if (!ArchiveOpen || !image) return -1;
    // Returns where the record starts, relative to the opening point, and writes the whole record,
    // header included.
    int32_t at = ArchiveWriteOffset;
    std::fwrite(image, 1, static_cast<size_t>(image->TotalSize), ArchiveFile);
    ArchiveWriteOffset += image->TotalSize;
    return at;
}

// Reads one record at the file's position; checks the size fields first.
static TRleImage* ReadImageRecord(FILE* f)
{
    // A record starts with TotalSize and SaveSize as two 32-bit values in host byte order.
    int32_t head[2];
    if (std::fread(head, 1, sizeof head, f) != sizeof head) return nullptr;
    // The size is checked before allocating, so a damaged field cannot ask for more than
    // RLE_MAX_IMAGE_BYTES.
    if (head[0] <= RLE_HEADER_BYTES || head[0] > RLE_MAX_IMAGE_BYTES) return nullptr;
    auto* img = static_cast<TRleImage*>(std::malloc(static_cast<size_t>(head[0]) + 1));
    if (!img) return nullptr;
    img->TotalSize = head[0];
    img->SaveSize = head[1];
    size_t rest = static_cast<size_t>(head[0] - RLE_HEADER_BYTES);
    // A short read, or a stream that does not walk cleanly, frees the block; only a good record is
    // counted in the pool.
    if (std::fread(img->Stream, 1, rest, f) != rest || !RleImageIsSound(img)) {
        std::free(img);
        return nullptr;
    }
    PoolTake(g_imagePool);
    return img;
}

TRleImage* ReadArchiveImage(int32_t offset)
{
    if (!ArchiveOpen) return nullptr;
    // An offset of -1 reads at the current position, so repeated calls read records in turn.
    if (offset != -1) std::fseek(ArchiveFile, offset, SEEK_SET);
    return ReadImageRecord(ArchiveFile);
}

void CloseImageArchive()
{
    ArchiveOpen = 0;
    if (ArchiveFile) std::fclose(ArchiveFile);
    ArchiveFile = nullptr;
}

// A block is its 32-bit length followed by its bytes, and the write offset advances by both, so
// 100 bytes move it by 104.
int32_t AppendArchiveBlock(const void* block, int32_t length)
{
    if (!ArchiveOpen || !block || length < 0) return -1;
    int32_t at = ArchiveWriteOffset;
    std::fwrite(&length, 1, sizeof length, ArchiveFile);
    std::fwrite(block, 1, static_cast<size_t>(length), ArchiveFile);
    ArchiveWriteOffset += length + static_cast<int32_t>(sizeof length);
    return at;
}

void* ReadArchiveBlock(int32_t offset, int32_t* length)
{
    if (!ArchiveOpen) return nullptr;
    if (offset != -1) std::fseek(ArchiveFile, offset, SEEK_SET);
    int32_t len = 0;
    if (std::fread(&len, 1, sizeof len, ArchiveFile) != sizeof len) return nullptr;
    // A length below 0 or above 500000 draws "oops" at (10, 10) and returns null.
    if (len < 0 || len > 500000) {
        DrawText(10, 10, "oops", 255);
        return nullptr;
    }
    // The spare byte keeps a zero length from asking for zero bytes.
    void* block = std::malloc(static_cast<size_t>(len) + 1);
    if (!block) return nullptr;
    if (std::fread(block, 1, static_cast<size_t>(len), ArchiveFile) != static_cast<size_t>(len)) {
        std::free(block);
        return nullptr;
    }
    // length is optional.
    if (length) *length = len;
    return block;
}

// Returns the number of images read into images, which must hold count entries, or -1 if the file
// does not open. A null name ends the program through OopsExit.
int LoadImageFile(const char* name, TRleImage** images, int32_t offset, int count, int32_t blockSize)
{
    if (!name) OopsExit("VEXILGUI:ImageFileName != NULL");
    FILE* f = std::fopen(name, "rb");
    if (!f) return -1;
    std::fseek(f, offset, SEEK_SET);
    int loaded = 0;
    // Without a block size, records are read from the file one by one.
    if (blockSize <= 0) {
        for (; loaded < count; ++loaded) {
            TRleImage* img = ReadImageRecord(f);
            if (!img) break;
            images[loaded] = img;
        }
    } else {
        // With a block size, blockSize bytes are read at once and split into records. A short file
        // leaves got below blockSize, and only got bytes are used. Running out of memory for the
        // block returns 0.
        auto* block = static_cast<uint8_t*>(std::malloc(static_cast<size_t>(blockSize)));
        if (!block) {
            std::fclose(f);
            return 0;
        }
        size_t got = std::fread(block, 1, static_cast<size_t>(blockSize), f);
        size_t at = 0;
        // Each record must lie wholly inside what was read.
        for (; loaded < count; ++loaded) {
            // Loading stops at the first record that is cut short, out of range or unsound; images
            // loaded before it stay loaded.
            if (at + RLE_HEADER_BYTES > got) break;
            int32_t total;
            std::memcpy(&total, block + at, sizeof total);
            if (total <= RLE_HEADER_BYTES || total > RLE_MAX_IMAGE_BYTES ||
                at + static_cast<size_t>(total) > got)
                break;
            auto* img = static_cast<TRleImage*>(std::malloc(static_cast<size_t>(total) + 1));
            if (!img) break;
            std::memcpy(img, block + at, static_cast<size_t>(total));
            if (!RleImageIsSound(img)) {
                std::free(img);
                break;
            }
            images[loaded] = img;
            PoolTake(g_imagePool);
            at += static_cast<size_t>(total);
        }
        std::free(block);
    }
    std::fclose(f);
    return loaded;
}

// ---- pixmaps -----------------------------------------------------------

TPixmap* NewPixmap(int w, int h)
{
    // Width and Height are 16-bit, hence the 32767 limit.
    if (w <= 0 || h <= 0 || w > 32767 || h > 32767) return nullptr;
    // Eight header bytes precede the pixels (TotalSize, Width, Height, as RestoreScreenRect reads
    // them), so 320 by 200 gives 64008.
    size_t bytes = static_cast<size_t>(w) * static_cast<size_t>(h) + 8;
    // calloc zeroes the pixels; the spare byte is not counted in TotalSize.
    auto* p = static_cast<TPixmap*>(std::calloc(1, bytes + 1));
    if (!p) return nullptr;
    p->TotalSize = static_cast<int32_t>(bytes);
    p->Width = static_cast<int16_t>(w);
    p->Height = static_cast<int16_t>(h);
    PoolTake(g_pixmapPool);
    return p;
}

static inline bool InPixmap(const TPixmap* p, int x, int y)
{
    return x >= 0 && y >= 0 && x < p->Width && y < p->Height;
}

// x2 and y2 are excluded. Pixels outside the pixmap are skipped one by one, so any rectangle is
// allowed.
void FillPixmapRect(TPixmap* pixmap, int x1, int y1, int x2, int y2, uint8_t colour)
{
    if (!pixmap) return;
    for (int y = y1; y < y2; ++y)
        for (int x = x1; x < x2; ++x)
            if (InPixmap(pixmap, x, y)) pixmap->Pixels[y * pixmap->Width + x] = colour;
}

// Draws like DrawRleImage, but into the pixmap, with the pixmap's bounds in place of the screen's.
void DrawRleIntoPixmap(TPixmap* pixmap, const TRleImage* image, int x, int y)
{
    if (!pixmap || !image) return;
    auto put = [pixmap](int px, int py, uint8_t c) {
        if (InPixmap(pixmap, px, py)) pixmap->Pixels[py * pixmap->Width + px] = c;
    };
    WalkImage(
        image, x, y,
        [&](int px, int py, int n, uint8_t c) {
            for (int k = 0; k < n; ++k) put(px + k, py, c);
        },
        [&](int px, int py, int n, const uint8_t* src) {
            for (int k = 0; k < n; ++k) put(px + k, py, src[k]);
        });
}

// Copies Width by Height screen pixels starting at (x, y); off-screen pixels read as 0.
void GrabPixmap(TPixmap* pixmap, int x, int y)
{
    if (!pixmap) return;
    for (int r = 0; r < pixmap->Height; ++r)
        for (int c = 0; c < pixmap->Width; ++c)
            pixmap->Pixels[r * pixmap->Width + c] = ScreenGet(x + c, y + r);
}

// Off-screen pixels are dropped.
void PutPixmap(const TPixmap* pixmap, int x, int y)
{
    if (!pixmap) return;
    for (int r = 0; r < pixmap->Height; ++r)
        for (int c = 0; c < pixmap->Width; ++c) ScreenPut(x + c, y + r, pixmap->Pixels[r * pixmap->Width + c]);
}

void FreePixmap(TPixmap* pixmap)
{
    if (pixmap) PoolGive(g_pixmapPool);
    FreeMemory(pixmap);
}

// ---- screen-save file ----------------------------------------------------

static const char* ScreenSaveName(const char* name)
{
    return name ? name : "scrnsave.gui";
}

// The corners are inclusive, so (0, 0) to (319, 199) gives 320 by 200. The file holds the pixmap
// as it is in memory, header and pixels, TotalSize bytes in all.
int SaveScreenRect(const char* name, int x1, int y1, int x2, int y2)
{
    TPixmap* p = NewPixmap(x2 - x1 + 1, y2 - y1 + 1);
    if (!p) return 0;
    GrabPixmap(p, x1, y1);
    FILE* f = std::fopen(ScreenSaveName(name), "wb");
    int ok = 0;
    if (f) {
        ok = std::fwrite(p, 1, static_cast<size_t>(p->TotalSize), f) == static_cast<size_t>(p->TotalSize);
        std::fclose(f);
    }
    FreePixmap(p);
    return ok;
}

int RestoreScreenRect(const char* name, int x1, int y1, int x2, int y2)
{
    // The file is opened before the pixmap is made, so a missing file allocates nothing.
    FILE* f = std::fopen(ScreenSaveName(name), "rb");
    if (!f) return 0;
    TPixmap* p = NewPixmap(x2 - x1 + 1, y2 - y1 + 1);
    if (!p) {
        std::fclose(f);
        return 0;
    }
    // The file's pixmap must fit the rectangle it is put back into.
    int32_t total;
    int16_t w, h;
    int ok = 0;
    // The stored pixmap may be smaller than the rectangle but not larger, and its total must equal
    // w * h + 8; 100 by 50 needs 5008.
    if (std::fread(&total, 1, 4, f) == 4 && std::fread(&w, 1, 2, f) == 2 && std::fread(&h, 1, 2, f) == 2 &&
        w > 0 && h > 0 && w <= p->Width && h <= p->Height && total == w * h + 8) {
        // p takes the file's size, so PutPixmap uses the stored row width.
        p->Width = w;
        p->Height = h;
        p->TotalSize = total;
        size_t n = static_cast<size_t>(w) * static_cast<size_t>(h);
        if (std::fread(p->Pixels, 1, n, f) == n) {
            // The cursor is hidden while the pixels are written and shown again afterwards.
            HideCursor();
            PutPixmap(p, x1, y1);
            ShowCursor();
            ok = 1;
        }
    }
    std::fclose(f);
    FreePixmap(p);
    return ok;
}

// Reads XMin, YMin, XMax and YMax at header offsets 4 to 11, then decodes the run-length data
// straight into the pixmap's pixels in order, ignoring bit depth, planes and BytesPerLine. Returns
// 1 whenever the file opens and its header reads, even if the data stops early.
int LoadPcxPixmap(TPixmap* pixmap, const char* name, uint8_t* palette)
{
    FILE* f = name ? std::fopen(name, "rb") : nullptr;
    if (!f) return 0;
    uint8_t hdr[128];
    if (std::fread(hdr, 1, sizeof hdr, f) != sizeof hdr) {
        std::fclose(f);
        return 0;
    }
    auto word = [&](int at) { return static_cast<int>(hdr[at] | (hdr[at + 1] << 8)); };
    // 0 to 319 by 0 to 199 gives 64000 pixels. n is cut to the pixmap's area, and a null pixmap
    // makes it 0, so nothing is decoded.
    long n = static_cast<long>(word(8) - word(4) + 1) * static_cast<long>(word(10) - word(6) + 1);
    long room = pixmap ? static_cast<long>(pixmap->Width) * pixmap->Height : 0;
    if (n > room) n = room;
    long at = 0;
    while (at < n) {
        int b = std::fgetc(f);
        if (b == EOF) break;
        int count = 1, value = b;
        // As in ReadPcxImage, a byte of 0xC0 or above is a count; 0xC0 itself consumes its value
        // byte and writes nothing.
        if (b >= 0xC0) {
            count = b - 0xC0;
            value = std::fgetc(f);
            if (value == EOF) break;
        }
        // A run never goes past the pixmap's end.
        for (int k = 0; k < count && at < n; ++k) pixmap->Pixels[at++] = static_cast<uint8_t>(value);
    }
    // The palette is taken as the file's last 768 bytes of 8-bit components, with no check of the
    // mark byte; a short read zeroes it.
    if (palette && std::fseek(f, -768, SEEK_END) == 0) {
        if (std::fread(palette, 1, 768, f) != 768) std::memset(palette, 0, 768);
    }
    std::fclose(f);
    return 1;
}

// ---- kit ports and regions ---------------------------------------------------------

TMwPort* NewOffscreenPort(int deviceType, int w, int h)
{
    // Makes a w by h bitmap in the current pixel format and a port on it. If either allocation or
    // the bitmap setup fails, both are freed and null is returned.
    auto* port = static_cast<TMwPort*>(std::calloc(1, sizeof(TMwPort)));
    auto* bm = static_cast<TMwBitmap*>(std::calloc(1, sizeof(TMwBitmap)));
    if (!port || !bm) {
        std::free(port);
        std::free(bm);
        return nullptr;
    }
    // The screen's pixel format, the new size.
    const TMwBitmap* current = MW_GetPort() && MW_GetPort()->Bitmap ? MW_GetPort()->Bitmap : MW_ScreenBitmap();
    bm->Bits = current ? current->Bits : 8;
    bm->Planes = current ? current->Planes : 1;
    bm->Width = static_cast<int16_t>(w);
    bm->Height = static_cast<int16_t>(h);
    // A nonzero result from MW_InitBitmap counts as failure, and the current port is left
    // unchanged.
    if (MW_InitBitmap(bm) != 0) {
        std::free(port);
        std::free(bm);
        return nullptr;
    }
    bm->DeviceType = static_cast<int16_t>(deviceType);
    MW_InitPort(port, bm);
    // On success the new port becomes current, clipped to its whole size; the earlier port is not
    // restored here.
    MW_SetPort(port);
    MW_ClipRect(0, 0, w, h);
    return port;
}

// Collects, row by row, each horizontal run of pixels that differ from colour as a one-row
// rectangle. With colour 0, a row reading 0 5 5 0 7 from x1 gives [x1+1, x1+3) and [x1+4, x1+5).
// Off-screen pixels read as 0. A failed add frees the region and returns null.
TMwRegion* RegionOfColour(int x1, int y1, int x2, int y2, int colour)
{
    TMwRegion* rgn = MW_NewRegion();
    if (!rgn) return nullptr;
    for (int y = y1; y < y2; ++y) {
        int x = x1;
        while (x < x2) {
            while (x < x2 && ScreenGet(x, y) == colour) ++x;
            int start = x;
            while (x < x2 && ScreenGet(x, y) != colour) ++x;
            if (x > start) {
                TMwRect r{static_cast<int16_t>(start), static_cast<int16_t>(y), static_cast<int16_t>(x),
                          static_cast<int16_t>(y + 1)};
                if (MW_AddRegionRect(rgn, &r) != 0) {
                    MW_FreeRegion(rgn);
                    return nullptr;
                }
            }
        }
    }
    return rgn;
}

void CopyBitsThroughRegion(const TMwBitmap* src, int x1, int y1, int x2, int y2, int x, int y,
                           const TMwRegion* region)
{
    TMwRect r{static_cast<int16_t>(x1), static_cast<int16_t>(y1), static_cast<int16_t>(x2), static_cast<int16_t>(y2)};
    // Copies the given rectangle of src to the screen bitmap at (x, y), with region passed on to
    // MW_CopyBits.
    MW_CopyBits(src, MW_ScreenBitmap(), &r, x, y, region);
}
