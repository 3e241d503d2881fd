// The three files of a map, made from one label raster so that what is
// painted, what is clicked and what is seen agree, and independent readers of
// them for checks. The map lies at screen x 11..511, y 64..334 (501 x 271).
//
// Label raster: one byte per pixel, 0..173 a country, MAPLABEL_OTHER land that
// belongs to no country of the game, MAPLABEL_SEA sea.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "tools/assetio.h"

namespace mapfiles {

using assetio::Bytes;

constexpr int MAP_W = 501;
constexpr int MAP_H = 271;
constexpr int MAP_X0 = 11;
constexpr int MAP_Y0 = 64;
constexpr int NUM_COUNTRIES = 174;
constexpr uint8_t MAPLABEL_OTHER = 254;
constexpr uint8_t MAPLABEL_SEA = 255;
constexpr int LOC_MAX_BODY = 32767;

// Colours of the unpainted picture (indices of the master palette).
constexpr uint8_t PIC_SEA = 40;
constexpr uint8_t PIC_LAND = 41;
constexpr uint8_t PIC_OTHER_LAND = 42;
constexpr uint8_t PIC_BORDER = 44;

using Labels = std::vector<uint8_t>; // MAP_W * MAP_H

inline bool IsCountry(uint8_t l) { return l < NUM_COUNTRIES; }

// A one-pixel border: a country pixel whose right or lower neighbour is other
// land (another country or land outside the game). Coasts are not borders.
inline bool IsBorder(const Labels& lab, int x, int y) {
    uint8_t c = lab[size_t(y) * MAP_W + x];
    if (!IsCountry(c)) return false;
    if (x + 1 < MAP_W) {
        uint8_t r = lab[size_t(y) * MAP_W + x + 1];
        if (r != c && r != MAPLABEL_SEA) return true;
    }
    if (y + 1 < MAP_H) {
        uint8_t d = lab[size_t(y + 1) * MAP_W + x];
        if (d != c && d != MAPLABEL_SEA) return true;
    }
    return false;
}

// The hit test reads only the low byte of a run's x to find the end of a row,
// so no run may start at screen x 255 or 511. Where a country would begin
// there, that pixel takes the label of its left neighbour; applied to the
// raster before anything is made from it, so all three files still agree.
inline void FixRowEndTrap(Labels& lab) {
    for (int sx : {255, 511}) {
        int x = sx - MAP_X0;
        if (x <= 0 || x >= MAP_W) continue;
        for (int y = 0; y < MAP_H; ++y) {
            uint8_t& p = lab[size_t(y) * MAP_W + x];
            uint8_t left = lab[size_t(y) * MAP_W + x - 1];
            if (IsCountry(p) && p != left) p = left;
        }
    }
}

inline Bytes MakePicture(const Labels& lab) {
    Bytes px(size_t(MAP_W) * MAP_H);
    for (int y = 0; y < MAP_H; ++y)
        for (int x = 0; x < MAP_W; ++x) {
            uint8_t l = lab[size_t(y) * MAP_W + x];
            px[size_t(y) * MAP_W + x] = l == MAPLABEL_SEA     ? PIC_SEA
                                        : l == MAPLABEL_OTHER ? PIC_OTHER_LAND
                                        : IsBorder(lab, x, y) ? PIC_BORDER
                                                              : PIC_LAND;
        }
    return px;
}

namespace detail {
inline void PutSplit(Bytes& s, uint8_t op, int n) {
    while (n > 255) {
        s.push_back(op);
        s.push_back(255);
        n -= 255;
    }
    if (n > 0) {
        s.push_back(op);
        s.push_back(uint8_t(n));
    }
}
} // namespace detail

// The fill file: every country's pixels less its borders, as a stream from
// (11, 64). Countries without fill pixels get offset -1.
inline Bytes MakeFillFile(const Labels& lab) {
    Bytes head, body;
    for (int c = 0; c < NUM_COUNTRIES; ++c) {
        Bytes stream;
        int count = 0, cy = 0, cx = 0; // position relative to (11, 64)
        for (int y = 0; y < MAP_H; ++y) {
            int x = 0;
            while (x < MAP_W) {
                if (lab[size_t(y) * MAP_W + x] != c || IsBorder(lab, x, y)) {
                    ++x;
                    continue;
                }
                int end = x;
                while (end < MAP_W && lab[size_t(y) * MAP_W + end] == c && !IsBorder(lab, end, y)) ++end;
                if (y != cy) {
                    detail::PutSplit(stream, 2, y - cy);
                    cy = y;
                    cx = 0;
                }
                detail::PutSplit(stream, 1, x - cx);
                detail::PutSplit(stream, 3, end - x);
                count += end - x;
                cx = end;
                x = end;
            }
        }
        if (count == 0) {
            assetio::Put32(head, -1);
            continue;
        }
        stream.push_back(0);
        assetio::Put32(head, int64_t(body.size()));
        assetio::Put32(body, 0);
        assetio::Put32(body, count);
        body.insert(body.end(), stream.begin(), stream.end());
    }
    head.insert(head.end(), body.begin(), body.end());
    return head;
}

// The row file: per row, runs of one country (borders included) in
// increasing x, at most 255 long, ended by 0xFF. Fails when a run would start
// at x 255 or 511 (FixRowEndTrap was not applied) or the body passes 32767.
inline bool MakeRowFile(const Labels& lab, Bytes& out, std::string* error = nullptr) {
    Bytes head, body;
    for (int y = 0; y < MAP_H; ++y) {
        Bytes row;
        int x = 0;
        while (x < MAP_W) {
            uint8_t c = lab[size_t(y) * MAP_W + x];
            if (!IsCountry(c)) {
                ++x;
                continue;
            }
            int end = x;
            while (end < MAP_W && lab[size_t(y) * MAP_W + end] == c) ++end;
            while (x < end) {
                int n = end - x > 255 ? 255 : end - x;
                // A split must not leave the next piece starting at 255 or 511.
                if (x + n < end && ((MAP_X0 + x + n) & 0xFF) == 0xFF) --n;
                if (((MAP_X0 + x) & 0xFF) == 0xFF) {
                    if (error) *error = "a run starts at x " + std::to_string(MAP_X0 + x);
                    return false;
                }
                assetio::Put16(row, MAP_X0 + x);
                row.push_back(uint8_t(n));
                row.push_back(c);
                x += n;
            }
        }
        if (row.empty()) {
            assetio::Put16(head, -1);
            continue;
        }
        row.push_back(0xFF);
        assetio::Put16(head, int(body.size()));
        body.insert(body.end(), row.begin(), row.end());
        if (body.size() > size_t(LOC_MAX_BODY)) {
            if (error) *error = "row file body over 32767 bytes";
            return false;
        }
    }
    assetio::Put16(head, int(body.size()));
    head.insert(head.end(), body.begin(), body.end());
    out = std::move(head);
    return true;
}

// ---- independent readers, for checks -------------------------------------

struct FillRecord {
    int32_t pixelCount = 0;
    int32_t runTotal = 0;
    std::vector<std::pair<int, int>> pixels; // screen x, y of every run pixel, in stream order
};

// Walks every fill stream as the game does. Fails on a stream that runs off
// the body, a run that leaves the map rectangle, or a pixel count that is not
// the run total.
inline bool ReadFillFile(const Bytes& f, std::vector<FillRecord>& out, std::vector<int32_t>& offsets,
                         std::string* error = nullptr) {
    auto fail = [&](const std::string& m) {
        if (error) *error = m;
        return false;
    };
    if (f.size() < 696) return fail("fill file shorter than its offsets");
    out.assign(NUM_COUNTRIES, FillRecord{});
    offsets.assign(NUM_COUNTRIES, -1);
    const size_t bodyLen = f.size() - 696;
    const uint8_t* body = f.data() + 696;
    for (int c = 0; c < NUM_COUNTRIES; ++c) {
        int32_t off = assetio::Get32(&f[4 * c]);
        offsets[c] = off;
        if (off == -1) continue;
        if (off < 0 || size_t(off) + 8 > bodyLen) return fail("country " + std::to_string(c) + ": bad offset");
        FillRecord& r = out[c];
        r.pixelCount = assetio::Get32(body + off + 4);
        size_t p = size_t(off) + 8;
        int x = MAP_X0, y = MAP_Y0;
        for (;;) {
            if (p >= bodyLen) return fail("country " + std::to_string(c) + ": stream runs off the file");
            uint8_t op = body[p++];
            if (op == 0) break;
            if (op > 3) continue;
            if (p >= bodyLen) return fail("country " + std::to_string(c) + ": stream runs off the file");
            int n = body[p++];
            if (op == 1) {
                x += n;
            } else if (op == 2) {
                y += n;
                x = MAP_X0;
            } else {
                if (y < MAP_Y0 || y >= MAP_Y0 + MAP_H || x < MAP_X0 || x + n > MAP_X0 + MAP_W)
                    return fail("country " + std::to_string(c) + ": run leaves the map at " + std::to_string(x) + "," +
                                std::to_string(y));
                for (int i = 0; i < n; ++i) r.pixels.push_back({x + i, y});
                r.runTotal += n;
                x += n;
            }
        }
        if (r.pixelCount != r.runTotal)
            return fail("country " + std::to_string(c) + ": pixel count " + std::to_string(r.pixelCount) +
                        " but runs hold " + std::to_string(r.runTotal));
    }
    return true;
}

struct RowFile {
    std::vector<int> rowOffsets; // 271, -1 none
    Bytes body;
};

// Checks the layout: offsets within the body, runs in increasing x without
// overlap inside the map, no run starting at x & 0xFF == 0xFF, each row ended.
inline bool ReadRowFile(const Bytes& f, RowFile& out, std::string* error = nullptr) {
    auto fail = [&](const std::string& m) {
        if (error) *error = m;
        return false;
    };
    if (f.size() < 544) return fail("row file shorter than its header");
    int len = assetio::Get16s(&f[542]);
    if (len < 0 || f.size() < size_t(544 + len)) return fail("bad body length");
    out.body.assign(f.begin() + 544, f.begin() + 544 + len);
    out.rowOffsets.assign(MAP_H, -1);
    for (int i = 0; i < MAP_H; ++i) {
        int off = assetio::Get16s(&f[2 * i]);
        out.rowOffsets[i] = off;
        if (off == -1) continue;
        if (off < 0 || off >= len) return fail("row " + std::to_string(i) + ": bad offset");
        int p = off, lastEnd = MAP_X0;
        for (;;) {
            if (p >= len) return fail("row " + std::to_string(i) + ": not ended");
            if (out.body[p] == 0xFF) break;
            if (p + 4 > len) return fail("row " + std::to_string(i) + ": short run");
            int x = assetio::Get16s(&out.body[p]);
            int n = out.body[p + 2];
            int c = out.body[p + 3];
            if (n == 0 || x < lastEnd || x + n > MAP_X0 + MAP_W || c >= NUM_COUNTRIES)
                return fail("row " + std::to_string(i) + ": bad run at " + std::to_string(x));
            lastEnd = x + n;
            p += 4;
        }
    }
    return true;
}

// The game's hit test, step by step: the first run whose last pixel is at or
// right of x decides; the end byte is found by the low byte of x alone.
inline int CountryAtPoint(const RowFile& rf, int x, int y) {
    if (y < MAP_Y0 || y > MAP_Y0 + MAP_H - 1 || x < MAP_X0 || x > MAP_X0 + MAP_W - 1) return -1;
    int off = rf.rowOffsets[y - MAP_Y0];
    if (off < 0) return -1;
    const uint8_t* p = rf.body.data() + off;
    for (;;) {
        if (p[0] == 0xFF) return -1;
        int16_t rx = int16_t(uint16_t(p[0] | (p[1] << 8)));
        int16_t last = int16_t(rx + p[2] - 1);
        if (last >= x) return x >= rx ? p[3] : -1;
        p += 4;
    }
}

} // namespace mapfiles
