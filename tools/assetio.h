// Small file helpers shared by the asset tools and their tests: whole-file
// reads and writes, little-endian fields, the master palette, 8-bit PNG and
// 16-bit WAV files. Header-only so that tests can use them without a library.
#pragma once
#include <png.h>

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace assetio {

using Bytes = std::vector<uint8_t>;

// Reads in 64 KiB blocks, appending each to out; out is cleared only once the file opens, so a
// failed open leaves it as it was.
inline bool ReadWholeFile(const std::string& path, Bytes& out) {
    FILE* f = fopen(path.c_str(), "rb");
    if (!f) return false;
    out.clear();
    uint8_t buf[65536];
    size_t n;
    while ((n = fread(buf, 1, sizeof buf, f)) > 0) out.insert(out.end(), buf, buf + n);
    fclose(f);
    return true;
}

// An empty vector skips fwrite and still leaves an empty file; the result needs both a complete
// write and a successful fclose, since buffered bytes may only fail on close.
inline bool WriteWholeFile(const std::string& path, const Bytes& data) {
    FILE* f = fopen(path.c_str(), "wb");
    if (!f) return false;
    bool ok = data.empty() || fwrite(data.data(), 1, data.size(), f) == data.size();
    return fclose(f) == 0 && ok;
}

// The Put helpers append little-endian and keep only the low bytes of v: Put16(b, -1) appends FF
// FF, and Put32(b, 0x12345678) appends 78 56 34 12.
inline void Put8(Bytes& b, int v) { b.push_back(uint8_t(v)); }
inline void Put16(Bytes& b, int v) {
    b.push_back(uint8_t(v));
    b.push_back(uint8_t(v >> 8));
}
inline void Put32(Bytes& b, int64_t v) {
    for (int i = 0; i < 4; ++i) b.push_back(uint8_t(v >> (8 * i)));
}
// Set16 and Set32 overwrite bytes already present, for counts and sizes known only after the body
// is written; b must already hold at + 2 or at + 4 bytes.
inline void Set16(Bytes& b, size_t at, int v) {
    b[at] = uint8_t(v);
    b[at + 1] = uint8_t(v >> 8);
}
inline void Set32(Bytes& b, size_t at, int64_t v) {
    for (int i = 0; i < 4; ++i) b[at + i] = uint8_t(v >> (8 * i));
}
// Get16s sign-extends and Get16u does not: bytes FE FF read as -2 and as 65534.
inline int Get16s(const uint8_t* p) { return int16_t(uint16_t(p[0] | (p[1] << 8))); }
inline int Get16u(const uint8_t* p) { return p[0] | (p[1] << 8); }
// Built unsigned, then cast, so FF FF FF FF reads as -1; callers that need a size cast back
// through uint32_t.
inline int32_t Get32(const uint8_t* p) {
    return int32_t(uint32_t(p[0]) | (uint32_t(p[1]) << 8) | (uint32_t(p[2]) << 16) | (uint32_t(p[3]) << 24));
}

// 768 bytes: red, green, blue (0..255) of 256 entries.
using Palette = std::vector<uint8_t>;

// Reads the palette source (lines "index red green blue [role]", '#' comments)
// or a 768-byte binary palette. Returns false on any malformed entry.
inline bool LoadPalette(const std::string& path, Palette& pal, std::string* error = nullptr) {
    Bytes raw;
    if (!ReadWholeFile(path, raw)) {
        if (error) *error = "cannot read " + path;
        return false;
    }
    // Zeroed before either branch, so after a failure the palette is left zero or only partly
    // filled.
    pal.assign(768, 0);
    // The ".pal" ending alone selects the binary form, which must be exactly 768 bytes; any other
    // name is parsed as text.
    if (path.size() > 4 && path.compare(path.size() - 4, 4, ".pal") == 0) {
        if (raw.size() != 768) {
            if (error) *error = path + ": a binary palette is 768 bytes";
            return false;
        }
        pal = raw;
        return true;
    }
    std::istringstream in(std::string(raw.begin(), raw.end()));
    std::string line;
    // A repeated index fails at once, and the check after the loop fails on any index never given.
    std::vector<bool> seen(256, false);
    while (std::getline(in, line)) {
        size_t s = line.find_first_not_of(" \t\r");
        if (s == std::string::npos || line[s] == '#') continue;
        // Only the first four numbers are read, so a role word after blue is ignored: "7 255 0 0
        // alert" sets pal[21..23] to 255, 0, 0.
        std::istringstream ls(line);
        int i, r, g, b;
        if (!(ls >> i >> r >> g >> b) || i < 0 || i > 255 || r < 0 || r > 255 || g < 0 || g > 255 ||
            b < 0 || b > 255 || seen[i]) {
            if (error) *error = path + ": bad line: " + line;
            return false;
        }
        seen[i] = true;
        pal[3 * i] = uint8_t(r);
        pal[3 * i + 1] = uint8_t(g);
        pal[3 * i + 2] = uint8_t(b);
    }
    for (int i = 0; i < 256; ++i)
        if (!seen[i]) {
            if (error) *error = path + ": entry " + std::to_string(i) + " missing";
            return false;
        }
    return true;
}

// An 8-bit indexed PNG with the given palette (768 bytes).
inline bool WritePng8(const std::string& path, int w, int h, const uint8_t* pixels, const Palette& pal) {
    FILE* f = fopen(path.c_str(), "wb");
    if (!f) return false;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    // libpng reports errors by longjmp back to this setjmp, which frees the structures and closes
    // the file. pixels must hold w * h indices in rows of w, and pal all 768 bytes, as all 256
    // colours go into the PLTE.
    if (!png || !info || setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        fclose(f);
        return false;
    }
    png_init_io(png, f);
    png_set_IHDR(png, info, w, h, 8, PNG_COLOR_TYPE_PALETTE, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
                 PNG_FILTER_TYPE_DEFAULT);
    png_color colours[256];
    for (int i = 0; i < 256; ++i) colours[i] = {pal[3 * i], pal[3 * i + 1], pal[3 * i + 2]};
    png_set_PLTE(png, info, colours, 256);
    png_write_info(png, info);
    for (int y = 0; y < h; ++y) png_write_row(png, const_cast<uint8_t*>(pixels + size_t(y) * w));
    png_write_end(png, info);
    png_destroy_write_struct(&png, &info);
    return fclose(f) == 0;
}

// Reads an 8-bit indexed PNG: the indices as they stand, and its palette
// (missing entries black). Other PNG kinds are refused: the tools work on
// palette indices, never on colours.
inline bool ReadPng8(const std::string& path, int& w, int& h, Bytes& pixels, Palette* pal = nullptr,
                     std::string* error = nullptr) {
    FILE* f = fopen(path.c_str(), "rb");
    if (!f) {
        if (error) *error = "cannot open " + path;
        return false;
    }
    png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    // Any libpng error during the later reads jumps back here and is reported as an unreadable
    // PNG.
    if (!png || !info || setjmp(png_jmpbuf(png))) {
        png_destroy_read_struct(&png, &info, nullptr);
        fclose(f);
        if (error) *error = path + ": not a readable PNG";
        return false;
    }
    png_init_io(png, f);
    png_read_info(png, info);
    if (png_get_color_type(png, info) != PNG_COLOR_TYPE_PALETTE) {
        png_destroy_read_struct(&png, &info, nullptr);
        fclose(f);
        if (error) *error = path + ": not an indexed (palette) PNG";
        return false;
    }
    // Indices of 1, 2 or 4 bits are unpacked to one byte each, so pixels always ends up w * h
    // bytes.
    if (png_get_bit_depth(png, info) < 8) png_set_packing(png);
    png_read_update_info(png, info);
    w = int(png_get_image_width(png, info));
    h = int(png_get_image_height(png, info));
    pixels.assign(size_t(w) * h, 0);
    std::vector<png_bytep> rows(h);
    for (int y = 0; y < h; ++y) rows[y] = pixels.data() + size_t(y) * w;
    png_read_image(png, rows.data());
    if (pal) {
        // A PLTE shorter than 256 leaves the rest black, entries past 256 are dropped, and no PLTE
        // gives an all-black palette.
        pal->assign(768, 0);
        png_colorp colours;
        int n = 0;
        if (png_get_PLTE(png, info, &colours, &n))
            for (int i = 0; i < n && i < 256; ++i) {
                (*pal)[3 * i] = colours[i].red;
                (*pal)[3 * i + 1] = colours[i].green;
                (*pal)[3 * i + 2] = colours[i].blue;
            }
    }
    png_destroy_read_struct(&png, &info, nullptr);
    fclose(f);
    return true;
}

// Mono 16-bit PCM WAV.
inline bool WriteWav16(const std::string& path, const int16_t* samples, size_t count, int rate) {
    Bytes b;
    auto tag = [&](const char* t) { b.insert(b.end(), t, t + 4); };
    tag("RIFF");
    // The 44-byte header: the RIFF size counts the 36 header bytes after it plus the data, so 1000
    // samples give 2036 here and a data size of 2000.
    Put32(b, 36 + int64_t(count) * 2);
    tag("WAVE");
    tag("fmt ");
    Put32(b, 16);
    Put16(b, 1);
    Put16(b, 1);
    Put32(b, rate);
    Put32(b, rate * 2);
    Put16(b, 2);
    Put16(b, 16);
    tag("data");
    Put32(b, int64_t(count) * 2);
    for (size_t i = 0; i < count; ++i) Put16(b, samples[i]);
    return WriteWholeFile(path, b);
}

// Reads a PCM WAV of 8 or 16 bits, mixing channels down to mono 16-bit.
inline bool ReadWav(const std::string& path, std::vector<int16_t>& out, int& rate, std::string* error = nullptr) {
    Bytes b;
    auto fail = [&](const std::string& m) {
        if (error) *error = path + ": " + m;
        return false;
    };
    if (!ReadWholeFile(path, b)) return fail("cannot read");
    if (b.size() < 12 || memcmp(b.data(), "RIFF", 4) != 0 || memcmp(b.data() + 8, "WAVE", 4) != 0)
        return fail("not a RIFF WAVE file");
    int channels = 0, bits = 0, format = 0;
    size_t pos = 12;
    // Each chunk is an id and a length, then its body; a length past the end of the file is cut to
    // what remains, so a truncated data chunk still yields its whole frames.
    while (pos + 8 <= b.size()) {
        size_t len = uint32_t(Get32(&b[pos + 4]));
        size_t body = pos + 8;
        if (body + len > b.size()) len = b.size() - body;
        // format, channels and bits stay 0 until a fmt chunk is seen, so a data chunk before fmt
        // fails the PCM check below.
        if (memcmp(&b[pos], "fmt ", 4) == 0 && len >= 16) {
            format = Get16u(&b[body]);
            channels = Get16u(&b[body + 2]);
            rate = Get32(&b[body + 4]);
            bits = Get16u(&b[body + 14]);
        } else if (memcmp(&b[pos], "data", 4) == 0) {
            if (format != 1 || channels < 1 || (bits != 8 && bits != 16)) return fail("only 8- or 16-bit PCM");
            // A frame is one sample of every channel, so 16-bit stereo frames are 4 bytes; a
            // partial frame at the end is dropped by the division.
            size_t frame = size_t(channels) * (bits / 8);
            size_t n = len / frame;
            out.assign(n, 0);
            for (size_t i = 0; i < n; ++i) {
                int sum = 0;
                for (int c = 0; c < channels; ++c) {
                    const uint8_t* p = &b[body + i * frame + c * (bits / 8)];
                    // 8-bit samples are unsigned around 128 and scaled by 256 (byte 0 gives
                    // -32768, 255 gives 32512); channels are averaged, dividing toward zero.
                    sum += bits == 16 ? Get16s(p) : (int(p[0]) - 128) * 256;
                }
                out[i] = int16_t(sum / channels);
            }
            return true;
        }
        // Chunk bodies are padded to even sizes, so an odd length skips one more byte.
        pos = body + len + (len & 1);
    }
    return fail("no data chunk");
}

} // namespace assetio
