// fontview: draws every character of a font file in a 16-column grid, then a
// sample line, into a PNG (white on the palette's black).
//   fontview IN.fnt OUT.png [SAMPLE TEXT]
#include <cstdio>

#include "platform/mw.h"
#include "tools/fontfile.h"

// Loads a font that MW_CheckFont accepts, takes its first character, last character and height
// from header bytes 4 to 6 and each character's width from byte 12 on. It paints every glyph white
// into a grid of cells, each the widest glyph plus 2 wide and the height plus 2 tall, with a row
// for the sample text below. The grey palette gives index 255 as white.
int main(int argc, char** argv) {
    if (argc < 3) {
        fprintf(stderr, "usage: fontview IN.fnt OUT.png [SAMPLE TEXT]\n");
        return 2;
    }
    assetio::Bytes font;
    if (!assetio::ReadWholeFile(argv[1], font) || MW_CheckFont(font.data(), font.size()) != 0) {
        fprintf(stderr, "fontview: %s is not a font file\n", argv[1]);
        return 1;
    }
    const int first = font[4], last = font[5], height = font[6];
    int maxW = 1;
    for (int c = first; c <= last; ++c) maxW = std::max<int>(maxW, font[12 + c - first]);
    const std::string sample = argc > 3 ? argv[3] : "The President of the United States, 1 January 1993.";
    // With characters 32..255, rows is 223 / 16 + 1 = 14.
    const int cellW = maxW + 2, cellH = height + 2, rows = (last - first) / 16 + 1;
    int sampleW = 0;
    for (unsigned char ch : sample) {
        int w, h;
        std::vector<uint8_t> px;
        if (fontfile::GlyphPixels(font, ch, w, h, px)) sampleW += w;
    }
    // The sample is measured first so the image is wide enough for it; the extra cellH + 4 below
    // the grid holds the sample line.
    const int W = std::max(16 * cellW, sampleW + 4), H = rows * cellH + cellH + 4;
    std::vector<uint8_t> img(size_t(W) * H, 0);
    auto put = [&](int c, int x0, int y0) {
        int w, h;
        std::vector<uint8_t> px;
        if (!fontfile::GlyphPixels(font, c, w, h, px)) return 0;
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x)
                if (px[size_t(y) * w + x] && x0 + x < W && y0 + y < H) img[size_t(y0 + y) * W + x0 + x] = 255;
        return w;
    };
    for (int c = first; c <= last; ++c) put(c, ((c - first) % 16) * cellW + 1, ((c - first) / 16) * cellH + 1);
    int x = 2;
    // put returns 0 for a character with no glyph, so that character takes no room in the sample.
    for (unsigned char ch : sample) x += put(ch, x, rows * cellH + 3);
    assetio::Palette pal(768, 0);
    for (int i = 0; i < 768; ++i) pal[i] = uint8_t(i / 3);
    if (!assetio::WritePng8(argv[2], W, H, img.data(), pal)) {
        fprintf(stderr, "fontview: cannot write %s\n", argv[2]);
        return 1;
    }
    return 0;
}
