// Run-length images with transparency, image archives (.rle), pixmaps and
// the screen-save file. Images are drawn straight into the screen frame.
#pragma once
#include <cstdint>

// Byte for byte as in an .rle archive: total size (with this header), save
// size (pixels covered by fill and literal runs), then the opcode stream.
struct TRleImage {
    int32_t TotalSize;
    int32_t SaveSize;
    uint8_t Stream[1];
};

enum : uint8_t {
    RLE_END = 0,
    RLE_SKIP = 1,     // n: transparent pixels
    RLE_DOWN = 2,     // n: rows down, back to the left edge
    RLE_FILL = 3,     // n, colour
    RLE_LITERAL = 4,  // n, n pixel bytes
    RLE_SKIPCAP = 5,  // n: transparent pixels, as the capture writes them
};

// A plain block of pixels; also the layout of "scrnsave.gui".
struct TPixmap {
    int32_t TotalSize; // Width * Height + 8
    int16_t Width;
    int16_t Height;
    uint8_t Pixels[1];
};

constexpr int32_t RLE_HEADER_BYTES = 8;
// No image of ours comes near this; a larger size field is a broken file.
constexpr int32_t RLE_MAX_IMAGE_BYTES = 4 * 640 * 480;

TRleImage* CaptureRleImage(int x1, int y1, int x2, int y2, int transparent);
// An opaque image of a block of pixels, rows rowBytes apart; null without memory.
TRleImage* RleImageOfPixels(const uint8_t* pixels, int w, int h, int rowBytes);
void DrawRleImage(const TRleImage* image, int x, int y);
uint8_t* SaveUnderImage(const TRleImage* image, int x, int y);
void RestoreUnderImage(const TRleImage* image, int x, int y, const uint8_t* saved);
void FreeImage(TRleImage* image);
// Checks that a stream stays inside its block and ends; used on everything read from a file.
bool RleImageIsSound(const TRleImage* image);

// The one open archive.
int OpenImageArchive(const char* name, const char* mode, int32_t offset);
int32_t AppendArchiveImage(const TRleImage* image);
TRleImage* ReadArchiveImage(int32_t offset);
void CloseImageArchive();
int LoadImageFile(const char* name, TRleImage** images, int32_t offset, int count, int32_t blockSize);

// Block variants: each record preceded by an int32 length.
int32_t AppendArchiveBlock(const void* block, int32_t length);
void* ReadArchiveBlock(int32_t offset, int32_t* length);

TPixmap* NewPixmap(int w, int h);
void FillPixmapRect(TPixmap* pixmap, int x1, int y1, int x2, int y2, uint8_t colour);
void DrawRleIntoPixmap(TPixmap* pixmap, const TRleImage* image, int x, int y);
void GrabPixmap(TPixmap* pixmap, int x, int y);
void PutPixmap(const TPixmap* pixmap, int x, int y);
void FreePixmap(TPixmap* pixmap);

int SaveScreenRect(const char* name, int x1, int y1, int x2, int y2);
int RestoreScreenRect(const char* name, int x1, int y1, int x2, int y2);
int LoadPcxPixmap(TPixmap* pixmap, const char* name, uint8_t* palette);

// An off-screen bitmap of w x h in the screen's format with a port of its
// own, made current (clip = its own rectangle); null without memory.
struct TMwPort;
struct TMwRegion;
struct TMwBitmap;
TMwPort* NewOffscreenPort(int deviceType, int w, int h);
// A region of the screen pixels in x1..x2-1, y1..y2-1 that differ from the colour.
TMwRegion* RegionOfColour(int x1, int y1, int x2, int y2, int colour);
// Copies the bitmap's rectangle to (x, y) of the screen, only inside the region.
void CopyBitsThroughRegion(const TMwBitmap* src, int x1, int y1, int x2, int y2, int x, int y,
                           const TMwRegion* region);
