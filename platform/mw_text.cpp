// The graphics kit's bitmap fonts and text drawing (the font file format is
// described in mw.h and docs/font-format.md).
#include <algorithm>
#include <cstring>

#include "platform/mw.h"
#include "platform/mw_internal.h"

using namespace mwi;

namespace {

// This is what MW_GetFont reports. Drawing reads the current port's Font instead, which MW_SetFont
// sets to the same value.
const uint8_t* g_font = nullptr; // null: the built-in font
TMwTextHook g_textHook = nullptr;
// Bumped by every MW_SetFont so that View parses again even when a new font block sits at the
// address of a freed one.
unsigned g_fontSerial = 0;        // a freed block's address may come back

struct FontView {
    const uint8_t* base = nullptr;
    unsigned serial = ~0u;
    int first = 0, last = -1, height = 0, ascent = 0, fallback = 0;
    const uint8_t* widths = nullptr;
    // Indexed by character code, not from first; only the entries first..last are filled.
    uint32_t offset[256] = {}; // glyph offsets from base, first..last
};

// Little-endian 16-bit value.
uint16_t Read16(const uint8_t* p) { return static_cast<uint16_t>(p[0] | (p[1] << 8)); }

// Reads the header and the glyph table; false when the block is not a font
// of at most maxBytes bytes.
bool ParseFont(const uint8_t* f, size_t maxBytes, FontView* v)
{
    if (!f || maxBytes < MW_FONT_HEADER_BYTES || std::memcmp(f, "VVF1", 4) != 0)
        return false;
    // Header bytes 4 to 8 are the first and last codes, height, ascent and fallback code; bytes 10
    // and 11 hold the total size. Widths follow at MW_FONT_HEADER_BYTES, one per code, then each
    // glyph's rows.
    int first = f[4], last = f[5], height = f[6], ascent = f[7], fallback = f[8];
    size_t total = Read16(f + 10);
    if (last < first || height < 1 || height > 32 || ascent < 1 || ascent > height || fallback < first ||
        fallback > last || total > maxBytes)
        return false;
    size_t n = static_cast<size_t>(last - first + 1);
    size_t pos = MW_FONT_HEADER_BYTES + n;
    // The width table itself must lie inside the declared size.
    if (pos > total)
        return false;
    const uint8_t* widths = f + MW_FONT_HEADER_BYTES;
    for (size_t i = 0; i < n; ++i) {
        if (widths[i] > 32)
            return false;
        if (v)
            v->offset[first + i] = static_cast<uint32_t>(pos);
        // Each row takes whole bytes: a glyph 10 wide and 16 high takes 2 x 16 = 32 bytes.
        pos += static_cast<size_t>((widths[i] + 7) / 8) * static_cast<size_t>(height);
    }
    // The glyph data must end exactly at the declared size; any bytes short or left over reject
    // the font.
    if (pos != total)
        return false;
    if (v) {
        v->base = f;
        v->first = first;
        v->last = last;
        v->height = height;
        v->ascent = ascent;
        v->fallback = fallback;
        v->widths = widths;
    }
    return true;
}

// The parsed form of the current port's font, redone when the font changes.
const FontView& View()
{
    static FontView view;
    const uint8_t* f = Port()->Font ? Port()->Font : MW_BuiltinFont;
    // Parses again only when the port's font pointer or the serial changes. A font that fails to
    // parse is replaced by the built-in one, so drawing always has a usable view.
    if (view.base != f || view.serial != g_fontSerial) {
        if (!ParseFont(f, 65535, &view))
            ParseFont(MW_BuiltinFont, MW_BuiltinFontSize, &view);
        view.serial = g_fontSerial;
    }
    return view;
}

int Glyph(const FontView& v, int c)
{
    // Masking maps negative char values onto 128..255; any code outside first..last draws the
    // fallback glyph, which ParseFont has checked lies in range.
    c &= 0xFF;
    return (c < v.first || c > v.last) ? v.fallback : c;
}

int Width(const FontView& v, const char* text, int length)
{
    int w = 0;
    for (int i = 0; i < length; ++i)
        w += v.widths[Glyph(v, static_cast<uint8_t>(text[i])) - v.first];
    return w;
}

} // namespace

int MW_CheckFont(const void* font, size_t maxBytes)
{
    return ParseFont(static_cast<const uint8_t*>(font), maxBytes, nullptr) ? 0 : -1;
}

int MW_SetFont(const void* font)
{
    // Null is accepted and means the built-in font.
    if (font && MW_CheckFont(font, 65535) != 0)
        return -1;
    g_font = static_cast<const uint8_t*>(font);
    ++g_fontSerial;
    // Only the current port gets the new font; other ports keep theirs.
    Port()->Font = g_font;
    return 0;
}

const void* MW_GetFont() { return g_font; }

void MW_GetFontInfo(TMwFontInfo* info)
{
    if (!info)
        return;
    const FontView& v = View();
    info->Height = v.height;
    info->Ascent = v.ascent;
    info->FirstChar = v.first;
    info->LastChar = v.last;
    int m = 0;
    for (int c = v.first; c <= v.last; ++c)
        m = std::max<int>(m, v.widths[c - v.first]);
    info->MaxWidth = m;
}

int MW_FontHeight() { return View().height; }
int MW_FontAscent() { return View().ascent; }

int MW_CharWidth(int c)
{
    const FontView& v = View();
    return v.widths[Glyph(v, c) - v.first];
}

int MW_StringWidth(const char* text, int length)
{
    if (!text || length <= 0)
        return 0;
    return Width(View(), text, length);
}

int MW_StringWidth(const char* text) { return text ? MW_StringWidth(text, static_cast<int>(std::strlen(text))) : 0; }

void MW_DrawString(const char* text, int length)
{
    if (!text || length <= 0)
        return;
    TMwPort* p = Port();
    const FontView& v = View();
    int total = Width(v, text, length);
    int x = p->PenPos.X, y = p->PenPos.Y;
    switch (p->AlignH) {
    // Integer halving: a string 25 pixels wide starts 12 pixels left of the pen.
    case MW_ALIGN_CENTER: x -= total / 2; break;
    case MW_ALIGN_RIGHT: x -= total; break;
    default: break;
    }
    switch (p->AlignV) {
    // By default the pen's y is the baseline, so the cell's top lies ascent rows above it. With
    // bottom alignment the cell's last row lands on the pen: for a height of 16, y moves up 15.
    case MW_ALIGN_BOTTOM: y -= v.height - 1; break;
    case MW_ALIGN_MIDDLE: y -= v.height / 2; break;
    case MW_ALIGN_TOP: break;
    default: y -= v.ascent; break; // baseline
    }
    if (g_textHook) {
        // The hook receives the whole string's cell rectangle before any pixel is drawn, with its
        // coordinates truncated to int16.
        const TMwRect cells{static_cast<int16_t>(x), static_cast<int16_t>(y), static_cast<int16_t>(x + total),
                            static_cast<int16_t>(y + v.height)};
        g_textHook(p, &cells, text, length);
    }
    uint8_t pen = Colour(p->PenColor), back = Colour(p->BackColor);
    // Any fill pattern other than clear paints the glyph's off pixels in the back colour, filling
    // the whole cell.
    bool opaque = p->FillPattern != MW_PATTERN_CLEAR;
    for (int i = 0; i < length; ++i) {
        int g = Glyph(v, static_cast<uint8_t>(text[i]));
        int w = v.widths[g - v.first];
        int rowBytes = (w + 7) / 8;
        const uint8_t* bits = v.base + v.offset[g];
        for (int r = 0; r < v.height; ++r) {
            const uint8_t* row = bits + r * rowBytes;
            for (int c = 0; c < w; ++c) {
                // Bits are read most significant first: column 0 is bit 7 of the row's first byte,
                // and column 9 is bit 6 of the second byte.
                bool on = (row[c >> 3] >> (7 - (c & 7))) & 1;
                if (on)
                    Plot(p, x + c, y + r, pen);
                else if (opaque)
                    Plot(p, x + c, y + r, back);
            }
        }
        x += w;
    }
    // The pen always advances by the full string width, whatever the alignment was.
    MW_MoveRel(total, 0);
}

void MW_SetTextHook(TMwTextHook hook) { g_textHook = hook; }

void MW_DrawString(const char* text) { MW_DrawString(text, text ? static_cast<int>(std::strlen(text)) : 0); }

void MW_DrawChar(int c)
{
    // Only the low byte of c is drawn; Glyph then maps it into the font's range.
    char ch = static_cast<char>(c);
    MW_DrawString(&ch, 1);
}
