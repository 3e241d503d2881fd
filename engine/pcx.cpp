// PCX writer (developer screen capture) and readers.
#include "engine/pcx.h"

#include "engine/lowlevel.h"
#include "platform/dos.h"

#include <cstdio>
#include <cstring>
#include <vector>

namespace {

// Stores v low byte first, as the little-endian header needs, so 640 is written as 0x80, 0x02.
void PutWord(uint8_t* p, int v)
{
    p[0] = (uint8_t)(v & 0xFF);
    p[1] = (uint8_t)((v >> 8) & 0xFF);
}

// Joins two bytes low byte first into a signed value, so 0xFF, 0xFF reads as -1 and negative
// coordinates keep their sign.
int16_t GetWord(const uint8_t* p) { return (int16_t)(p[0] | p[1] << 8); }

// One plane line: runs of equal bytes up to 63; a run of 2 or more, or a
// single byte of 0xC0 and above, as 0xC0 + count and the value.
void EncodeLine(const uint8_t* line, int count, std::vector<uint8_t>* out)
{
    int i = 0;
    while (i < count) {
        uint8_t v = line[i];
        int run = 1;
        while (i + run < count && run < 63 && line[i + run] == v)
            ++run;
        // A lone byte of 0xC0 or above cannot be written as itself, because the reader takes any
        // such byte as a count. So 0xD0 becomes 0xC1, 0xD0, and 5, 5, 5 becomes 0xC3, 0x05. The
        // cap of 63 keeps 0xC0 + run within one byte (0xFF).
        if (run > 1 || v >= 0xC0) {
            out->push_back((uint8_t)(0xC0 + run));
            out->push_back(v);
        } else {
            out->push_back(v);
        }
        i += run;
    }
}

// Reads each field at its file offset instead of copying the struct, so the host's struct layout
// does not matter. Only manufacturer and encoding are checked here; bits and planes are left to
// the callers.
bool ParseHeader(const uint8_t* raw, TPcxHeader* h)
{
    h->Manufacturer = raw[0];
    h->Version = raw[1];
    h->Encoding = raw[2];
    h->BitsPerPixel = raw[3];
    h->XMin = GetWord(raw + 4);
    h->YMin = GetWord(raw + 6);
    h->XMax = GetWord(raw + 8);
    h->YMax = GetWord(raw + 10);
    h->HRes = GetWord(raw + 12);
    h->VRes = GetWord(raw + 14);
    std::memcpy(h->Palette16, raw + 16, 48);
    h->Reserved = raw[64];
    h->Planes = raw[65];
    h->BytesPerLine = GetWord(raw + 66);
    h->PaletteInfo = GetWord(raw + 68);
    std::memcpy(h->Filler, raw + 70, 58);
    return h->Manufacturer == 10 && h->Encoding == 1;
}

} // namespace

int WritePcxScreen(const char* file, const TMwRect* rect, const TMwPaletteEntry* palette)
{
    TMwRect r;
    if (rect) {
        r = *rect;
    } else {
        const TMwBitmap* bm = MW_GetPort()->Bitmap;
        r = {0, 0, bm->Width, bm->Height};
    }
    // An empty or inverted rectangle creates no file and returns 0.
    if (r.Right <= r.Left || r.Bottom <= r.Top)
        return 0;

    // One row as a kit image tells the layout.
    TMwRect row = {r.Left, r.Top, r.Right, (int16_t)(r.Top + 1)};
    int32_t rowSize = MW_ImageSize(&row);
    // buf holds one row as a kit image, header then pixels, and is reused for every row below.
    uint8_t* buf = rowSize > 0 ? (uint8_t*)GraphicsAlloc((size_t)rowSize + 2) : nullptr;
    if (!buf)
        return 0;
    MW_GetImage(&row, buf);
    TMwImageHeader ih;
    std::memcpy(&ih, buf, sizeof ih);
    // Bits, planes and bytes per line come from the kit's own row layout, so the file matches
    // whatever format the port's bitmap uses.
    const int bits = ih.Bits, planes = ih.Planes, bytesPerLine = ih.RowBytes;

    uint8_t hdr[PCX_HEADER_BYTES] = {};
    hdr[0] = 10;
    hdr[1] = 5;
    hdr[2] = 1;
    hdr[3] = (uint8_t)bits;
    PutWord(hdr + 4, r.Left);
    PutWord(hdr + 6, r.Top);
    // PCX stores the last column and row, so a right edge of 640 is written as 639.
    PutWord(hdr + 8, r.Right - 1);
    PutWord(hdr + 10, r.Bottom - 1);
    PutWord(hdr + 12, MW_SCREEN_W);
    PutWord(hdr + 14, MW_SCREEN_H);
    for (int i = 0; i < 16; ++i) {
        // Kit intensities are 16-bit, and dividing by 256 gives the 8-bit component (65280 ->
        // 255). Only the first 16 entries fit in the header.
        hdr[16 + i * 3] = (uint8_t)(palette[i].red / 256);
        hdr[16 + i * 3 + 1] = (uint8_t)(palette[i].green / 256);
        hdr[16 + i * 3 + 2] = (uint8_t)(palette[i].blue / 256);
    }
    hdr[64] = 0;
    hdr[65] = (uint8_t)planes;
    PutWord(hdr + 66, bytesPerLine);

    FILE* f = Dos_fopen(file, "w+b");
    if (!f) {
        GraphicsFree(buf);
        return 0;
    }
    if (std::fwrite(hdr, 1, sizeof hdr, f) != sizeof hdr) {
        std::fclose(f);
        GraphicsFree(buf);
        return 0;
    }
    std::vector<uint8_t> out;
    // For pixels under 8 bits, (Align * bits) % 8 is the bit offset of the rectangle's first pixel
    // within its byte. With 4-bit pixels and Align 1 it is 4, and every byte is moved left 4 bits
    // and takes the top 4 bits of the next byte.
    const int shift = (bits < 8) ? (ih.Align * bits) % 8 : 0;
    for (int y = r.Top; y < r.Bottom; ++y) {
        row.Top = (int16_t)y;
        row.Bottom = (int16_t)(y + 1);
        MW_GetImage(&row, buf);
        uint8_t* data = buf + sizeof(TMwImageHeader);
        const int lineBytes = bytesPerLine * planes;
        if (shift) {
            // Pixels of fewer than 8 bits start at the top bit.
            for (int i = 0; i < lineBytes; ++i) {
                // The last byte of the line takes zeros in place of a following byte.
                uint8_t next = i + 1 < lineBytes ? data[i + 1] : 0;
                data[i] = (uint8_t)(data[i] << shift | next >> (8 - shift));
            }
        }
        out.clear();
        // Each plane's line is encoded on its own, planes one after another, and one row is
        // written per pass, so out only ever holds one row.
        for (int p = 0; p < planes; ++p)
            EncodeLine(data + p * bytesPerLine, bytesPerLine, &out);
        if (std::fwrite(out.data(), 1, out.size(), f) != out.size()) {
            std::fclose(f);
            GraphicsFree(buf);
            return 0;
        }
    }
    GraphicsFree(buf);

    // A 256-colour display: the full palette follows its mark.
    uint8_t tail[1 + 768];
    tail[0] = PCX_PALETTE_MARK;
    for (int i = 0; i < 256; ++i) {
        tail[1 + i * 3] = (uint8_t)(palette[i].red / 256);
        tail[1 + i * 3 + 1] = (uint8_t)(palette[i].green / 256);
        tail[1 + i * 3 + 2] = (uint8_t)(palette[i].blue / 256);
    }
    if (std::fwrite(tail, 1, sizeof tail, f) != sizeof tail) {
        std::fclose(f);
        return 0;
    }
    // A failing close counts as failure, since buffered bytes may not have reached the file.
    if (std::fclose(f) != 0)
        return 0;
    return 1;
}

int SaveScreenPcx(const TMwRect* rect, const char* file)
{
    TMwPaletteEntry palette[256];
    // Reads the kit's whole palette first; note that the argument order differs from
    // WritePcxScreen.
    MW_ReadPalette(0, 256, palette);
    return WritePcxScreen(file, rect, palette);
}

int ReadPcxHeader(const char* file, TPcxHeader* header, TMwPaletteEntry* palette, int* colours)
{
    FILE* f = Dos_fopen(file, "rb");
    if (!f)
        return 0;
    uint8_t raw[PCX_HEADER_BYTES];
    TPcxHeader h;
    if (std::fread(raw, 1, sizeof raw, f) != sizeof raw || !ParseHeader(raw, &h)) {
        std::fclose(f);
        return 0;
    }
    // The header's 16 colours go in first and stay if no 256-colour tail is found.
    for (int i = 0; i < 16; ++i) {
        palette[i].red = (uint16_t)(h.Palette16[i * 3] * 256);
        palette[i].green = (uint16_t)(h.Palette16[i * 3 + 1] * 256);
        palette[i].blue = (uint16_t)(h.Palette16[i * 3 + 2] * 256);
    }
    int n = 16;
    uint8_t tail[1 + 768];
    // Seeks 769 bytes before the end. Requiring that point to be at or past byte 128 keeps the
    // tail out of the header, so a file shorter than 897 bytes keeps the 16 colours.
    if (std::fseek(f, -(long)sizeof tail, SEEK_END) == 0 && std::ftell(f) >= PCX_HEADER_BYTES &&
        std::fread(tail, 1, sizeof tail, f) == sizeof tail && tail[0] == PCX_PALETTE_MARK) {
        for (int i = 0; i < 256; ++i) {
            palette[i].red = (uint16_t)(tail[1 + i * 3] * 256);
            palette[i].green = (uint16_t)(tail[1 + i * 3 + 1] * 256);
            palette[i].blue = (uint16_t)(tail[1 + i * 3 + 2] * 256);
        }
        n = 256;
    }
    std::fclose(f);
    *header = h;
    if (colours)
        *colours = n;
    return 1;
}

void* ReadPcxImage(const char* file)
{
    FILE* f = Dos_fopen(file, "rb");
    if (!f)
        return nullptr;
    uint8_t raw[PCX_HEADER_BYTES];
    TPcxHeader h;
    // Only 8-bit, single-plane files are accepted, matching the image header built below.
    if (std::fread(raw, 1, sizeof raw, f) != sizeof raw || !ParseHeader(raw, &h) || h.BitsPerPixel != 8 ||
        h.Planes != 1) {
        std::fclose(f);
        return nullptr;
    }
    // XMax and YMax are inclusive, so XMin 0 and XMax 319 give a width of 320.
    const int width = h.XMax - h.XMin + 1;
    const int height = h.YMax - h.YMin + 1;
    // Each encoded line is BytesPerLine bytes long and must cover the width; any padding beyond it
    // is decoded and then dropped.
    if (width <= 0 || height <= 0 || h.BytesPerLine < width) {
        std::fclose(f);
        return nullptr;
    }
    const int32_t size = MW_ImageSize(0, 0, width, height);
    uint8_t* image = size > 0 ? (uint8_t*)GraphicsAlloc((size_t)size) : nullptr;
    std::vector<uint8_t> line((size_t)h.BytesPerLine);
    if (!image) {
        std::fclose(f);
        return nullptr;
    }
    TMwImageHeader ih{};
    ih.Width = (int16_t)width;
    ih.Height = (int16_t)height;
    // Rows are stored packed, width bytes each, as the copy at the end of each line assumes.
    ih.RowBytes = (int16_t)width;
    ih.Bits = 8;
    ih.Planes = 1;
    std::memcpy(image, &ih, sizeof ih);
    uint8_t* pixels = image + sizeof ih;

    // Runs may carry over from one line into the next.
    int runLeft = 0;
    uint8_t runValue = 0;
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < h.BytesPerLine; ++x) {
            if (runLeft == 0) {
                int c = std::fgetc(f);
                if (c == EOF) {
                    std::fclose(f);
                    GraphicsFree(image);
                    return nullptr;
                }
                // A byte of 0xC0 or above holds a count in its low six bits, followed by the
                // value, so 0xC5, 0x07 gives five bytes of 7.
                if (c >= 0xC0) {
                    int v = std::fgetc(f);
                    if (v == EOF) {
                        std::fclose(f);
                        GraphicsFree(image);
                        return nullptr;
                    }
                    runLeft = c - 0xC0;
                    runValue = (uint8_t)v;
                } else {
                    runLeft = 1;
                    runValue = (uint8_t)c;
                }
                // The pair is consumed without producing a byte, and --x makes the loop fill the
                // same column again.
                if (runLeft == 0) { // 0xC0: an empty run
                    --x;
                    continue;
                }
            }
            line[(size_t)x] = runValue;
            --runLeft;
        }
        // Only the first width bytes of each decoded line are kept.
        std::memcpy(pixels + (size_t)y * (size_t)width, line.data(), (size_t)width);
    }
    std::fclose(f);
    return image;
}
