// BDF bitmap fonts to the platform's font file ("VVF1", platform/mw.h), and
// back to pixels for viewing. Header-only so that the tests can convert the
// committed sources again and compare.
#pragma once
#include <cstdint>
#include <cstdlib>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "tools/assetio.h"

namespace fontfile {

using assetio::Bytes;

struct BdfGlyph {
    int advance = 0;
    int bbw = 0, bbh = 0, bbx = 0, bby = 0;
    std::vector<uint32_t> rows; // top row first, leftmost pixel in bit 31
};

struct BdfFont {
    int ascent = 0, descent = 0;
    std::map<int, BdfGlyph> glyphs; // by encoding
};

inline bool ParseBdf(const std::string& text, BdfFont& font, std::string* error = nullptr) {
    std::istringstream in(text);
    std::string line;
    BdfGlyph g;
    int encoding = -1;
    bool inBitmap = false;
    while (std::getline(in, line)) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        std::istringstream ls(line);
        std::string key;
        ls >> key;
        if (inBitmap) {
            if (key == "ENDCHAR") {
                inBitmap = false;
                if (encoding >= 0) font.glyphs[encoding] = g;
                continue;
            }
            uint32_t v = uint32_t(strtoul(key.c_str(), nullptr, 16));
            v <<= 32 - 4 * int(key.size());
            g.rows.push_back(v);
        } else if (key == "FONT_ASCENT") {
            ls >> font.ascent;
        } else if (key == "FONT_DESCENT") {
            ls >> font.descent;
        } else if (key == "STARTCHAR") {
            g = BdfGlyph{};
            encoding = -1;
        } else if (key == "ENCODING") {
            ls >> encoding;
        } else if (key == "DWIDTH") {
            ls >> g.advance;
        } else if (key == "BBX") {
            ls >> g.bbw >> g.bbh >> g.bbx >> g.bby;
        } else if (key == "BITMAP") {
            inBitmap = true;
        }
    }
    if (font.ascent <= 0 || font.descent < 0 || font.glyphs.empty()) {
        if (error) *error = "not a BDF font with FONT_ASCENT, FONT_DESCENT and glyphs";
        return false;
    }
    return true;
}

// Characters first..last; a code the BDF lacks gets the default character's
// glyph. Each glyph is a cell of its advance by the font's height, the BDF
// bitmap placed by its box relative to the baseline. A cell width above 0
// gives every character that advance, the glyph centred in it (the game's
// text code lays text out in fixed 8-pixel cells).
inline bool MakeFont(const BdfFont& bdf, int first, int last, int defaultChar, Bytes& out,
                     std::string* error = nullptr, int cell = 0) {
    auto fail = [&](const std::string& m) {
        if (error) *error = m;
        return false;
    };
    const int height = bdf.ascent + bdf.descent;
    if (height < 1 || height > 32) return fail("font height must be 1..32");
    if (first > last || first < 0 || last > 255 || defaultChar < first || defaultChar > last)
        return fail("bad character range or default character");
    auto find = [&](int c) -> const BdfGlyph* {
        auto it = bdf.glyphs.find(c);
        if (it != bdf.glyphs.end()) return &it->second;
        it = bdf.glyphs.find(defaultChar);
        return it != bdf.glyphs.end() ? &it->second : nullptr;
    };
    out.assign(12, 0);
    out[0] = 'V', out[1] = 'V', out[2] = 'F', out[3] = '1';
    out[4] = uint8_t(first);
    out[5] = uint8_t(last);
    out[6] = uint8_t(height);
    out[7] = uint8_t(bdf.ascent);
    out[8] = uint8_t(defaultChar);
    out[9] = 0;
    for (int c = first; c <= last; ++c) {
        const BdfGlyph* g = find(c);
        if (!g) return fail("no glyph for " + std::to_string(c) + " nor a default character");
        if (g->advance < 0 || g->advance > 32) return fail("advance over 32 at " + std::to_string(c));
        if (cell > 32 || (cell > 0 && cell < g->advance)) return fail("cell narrower than a glyph or over 32");
        out.push_back(uint8_t(cell > 0 ? cell : g->advance));
    }
    for (int c = first; c <= last; ++c) {
        const BdfGlyph* g = find(c);
        const int w = cell > 0 ? cell : g->advance, bytes = (w + 7) / 8;
        const int shift = cell > 0 ? (cell - g->advance) / 2 : 0;
        // BDF rows run from the top of the box, which lies bby + bbh above the baseline.
        const int top = bdf.ascent - (g->bby + g->bbh);
        for (int y = 0; y < height; ++y) {
            uint32_t row = 0;
            int r = y - top;
            if (r >= 0 && r < int(g->rows.size())) {
                uint32_t bits = g->rows[r];
                for (int x = 0; x < w; ++x) {
                    int bx = x - shift - g->bbx;
                    if (bx >= 0 && bx < g->bbw && (bits & (0x80000000u >> bx))) row |= 0x80000000u >> x;
                }
            }
            for (int b = 0; b < bytes; ++b) out.push_back(uint8_t(row >> (24 - 8 * b)));
        }
    }
    if (out.size() > 65535) return fail("font over 65535 bytes");
    assetio::Set16(out, 10, int(out.size()));
    return true;
}

// Pixels of one character of a VVF1 font (1 = ink), its advance by the height;
// false when the font is malformed.
inline bool GlyphPixels(const Bytes& font, int c, int& width, int& height, std::vector<uint8_t>& px) {
    if (font.size() < 12 || font[0] != 'V' || font[1] != 'V' || font[2] != 'F' || font[3] != '1') return false;
    int first = font[4], last = font[5];
    height = font[6];
    if (c < first || c > last) c = font[8];
    if (c < first || c > last) return false;
    size_t pos = 12 + size_t(last - first + 1);
    for (int k = first; k < c; ++k) pos += size_t((font[12 + k - first] + 7) / 8) * height;
    width = font[12 + c - first];
    const int bytes = (width + 7) / 8;
    if (pos + size_t(bytes) * height > font.size()) return false;
    px.assign(size_t(width) * height, 0);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            px[size_t(y) * width + x] = (font[pos + size_t(y) * bytes + x / 8] >> (7 - x % 8)) & 1;
    return true;
}

} // namespace fontfile
