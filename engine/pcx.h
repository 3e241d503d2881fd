// PCX pictures: the screen capture writer and the header and image readers.
#pragma once
#include <cstdint>

#include "platform/mw.h"

// The 128-byte file header (little-endian on disk).
struct TPcxHeader {
    uint8_t Manufacturer; // 10
    uint8_t Version;      // 5
    uint8_t Encoding;     // 1: run-length
    uint8_t BitsPerPixel; // per plane
    int16_t XMin, YMin, XMax, YMax; // XMax, YMax are the last column and row
    int16_t HRes, VRes;
    uint8_t Palette16[48]; // 16 x red, green, blue, 8 bits each
    uint8_t Reserved;
    uint8_t Planes;
    int16_t BytesPerLine; // per plane
    int16_t PaletteInfo;
    uint8_t Filler[58];
};
static_assert(sizeof(TPcxHeader) == 128, "PCX header");

constexpr int PCX_HEADER_BYTES = 128;
constexpr uint8_t PCX_PALETTE_MARK = 12; // the byte before the 256-colour palette

// Writes the rectangle of the current port (null: the whole port) as a
// version 5 run-length PCX with the 256-entry palette (kit intensities)
// appended. 1 written, 0 when there is no memory for a row, the file cannot
// be created or a write fails. file is a DOS path.
int WritePcxScreen(const char* file, const TMwRect* rect, const TMwPaletteEntry* palette);
// The same with the kit's current palette.
int SaveScreenPcx(const TMwRect* rect, const char* file);

// Reads the header of a PCX file; requires manufacturer 10 and encoding 1.
// palette (256 entries, kit intensities) gets the 16 header colours and, when
// the byte 769 bytes before the end of the file is 12, the 256 colours after
// it; *colours says which (16 or 256). 1, or 0 when the file does not open or
// is not such a PCX.
int ReadPcxHeader(const char* file, TPcxHeader* header, TMwPaletteEntry* palette, int* colours);

// Decodes a PCX whose bits per pixel and planes match the display (8 bits, one
// plane) into a graphics-kit image (TMwImageHeader and rows) taken from
// GraphicsAlloc; release it with GraphicsFree. Null when the file does not
// open, is not such a PCX, is cut short or memory runs out.
void* ReadPcxImage(const char* file);
