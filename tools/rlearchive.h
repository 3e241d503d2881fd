// Run-length image archives (.rle of button and sprite images) and pixmaps,
// made and read with the engine's own routines: an image is put on the screen
// and captured as the game's developer capture does, then appended to the
// archive. Header-only so that the tests use the tools' own code.
#pragma once
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "engine/rleimage.h"
#include "platform/framebuf.h"
#include "tools/assetio.h"

namespace rlearchive {

using assetio::Bytes;

struct Picture {
    int w = 0, h = 0;
    Bytes pixels;
};

// Captures each picture (drawn at the screen's top-left; at most 640 x 480)
// with the given transparent colour (-1: none) and writes the archive, new or
// appended. Offsets are those of the images in the file. The screen is
// restored afterwards. False when a picture does not fit, is all
// transparent, or the file cannot be written.
inline bool WriteArchive(const std::string& path, const std::vector<Picture>& pics, int transparent, bool append,
                         std::vector<int32_t>& offsets, std::string* error = nullptr) {
    auto fail = [&](const std::string& m) {
        if (error) *error = m;
        return false;
    };
    int32_t base = 0;
    if (append) {
        Bytes old;
        if (assetio::ReadWholeFile(path, old)) base = int32_t(old.size());
    }
    if (OpenImageArchive(path.c_str(), append ? "ab" : "wb", -1) != 0) return fail("cannot open " + path);
    std::vector<uint8_t> saved(MW_ScreenPixels, MW_ScreenPixels + sizeof MW_ScreenPixels);
    bool ok = true;
    offsets.clear();
    for (size_t i = 0; i < pics.size() && ok; ++i) {
        const Picture& p = pics[i];
        if (p.w < 1 || p.h < 1 || p.w > MW_SCREEN_W || p.h > MW_SCREEN_H) {
            ok = fail("picture " + std::to_string(i) + " does not fit the screen");
            break;
        }
        for (int y = 0; y < p.h; ++y) memcpy(MW_ScreenPixels + size_t(y) * MW_SCREEN_W, &p.pixels[size_t(y) * p.w], p.w);
        TRleImage* img = CaptureRleImage(0, 0, p.w, p.h, transparent);
        if (!img) {
            ok = fail("picture " + std::to_string(i) + " is empty (all transparent) or memory ran out");
            break;
        }
        offsets.push_back(base + AppendArchiveImage(img));
        FreeImage(img);
    }
    CloseImageArchive();
    memcpy(MW_ScreenPixels, saved.data(), saved.size());
    return ok;
}

// Width and height an image covers, walking its opcodes.
inline void ImageExtent(const TRleImage* img, int& w, int& h) {
    const uint8_t* p = img->Stream;
    const uint8_t* end = reinterpret_cast<const uint8_t*>(img) + img->TotalSize;
    int x = 0, y = 0;
    w = 0;
    h = 0;
    while (p < end && *p != RLE_END) {
        uint8_t op = *p++;
        int n = p < end ? *p++ : 0;
        switch (op) {
        case RLE_SKIP:
        case RLE_SKIPCAP: x += n; break;
        case RLE_DOWN: y += n, x = 0; break;
        case RLE_FILL: ++p, x += n; break;
        case RLE_LITERAL: p += n, x += n; break;
        default: break;
        }
        if (op == RLE_FILL || op == RLE_LITERAL) {
            w = std::max(w, x);
            h = std::max(h, y + 1);
        }
    }
}

// The image drawn over a background colour by the engine's pixmap walker.
inline Picture Render(const TRleImage* img, uint8_t background) {
    Picture pic;
    ImageExtent(img, pic.w, pic.h);
    if (pic.w == 0 || pic.h == 0) return pic;
    TPixmap* pm = NewPixmap(pic.w, pic.h);
    if (!pm) return Picture{};
    FillPixmapRect(pm, 0, 0, pic.w, pic.h, background);
    DrawRleIntoPixmap(pm, img, 0, 0);
    pic.pixels.assign(pm->Pixels, pm->Pixels + size_t(pic.w) * pic.h);
    FreePixmap(pm);
    return pic;
}

// Every image of an archive, in file order, with its offset.
inline bool ReadArchive(const std::string& path, std::vector<TRleImage*>& images, std::vector<int32_t>& offsets) {
    Bytes raw;
    if (!assetio::ReadWholeFile(path, raw)) return false;
    if (OpenImageArchive(path.c_str(), "rb", 0) != 0) return false;
    int32_t at = 0;
    bool ok = true;
    while (size_t(at) < raw.size()) {
        TRleImage* img = ReadArchiveImage(at);
        if (!img) {
            ok = false;
            break;
        }
        images.push_back(img);
        offsets.push_back(at);
        at += img->TotalSize;
    }
    CloseImageArchive();
    return ok;
}

// A pixmap file ("scrnsave.gui"): total size, width, height, pixels.
inline bool ReadPixmapFile(const std::string& path, Picture& pic) {
    Bytes raw;
    if (!assetio::ReadWholeFile(path, raw) || raw.size() < 8) return false;
    pic.w = assetio::Get16s(&raw[4]);
    pic.h = assetio::Get16s(&raw[6]);
    if (pic.w < 0 || pic.h < 0 || raw.size() < 8 + size_t(pic.w) * pic.h ||
        assetio::Get32(&raw[0]) != pic.w * pic.h + 8)
        return false;
    pic.pixels.assign(raw.begin() + 8, raw.begin() + 8 + size_t(pic.w) * pic.h);
    return true;
}

} // namespace rlearchive
