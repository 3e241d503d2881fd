// palette: turns the palette source (index red green blue role) into the
// 768-byte binary palette and, on request, a PNG of the 16 x 16 entries.
//   palette master.txt master.pal [swatch.png]
#include <cstdio>

#include "tools/assetio.h"

int main(int argc, char** argv) {
    if (argc < 3) {
        fprintf(stderr, "usage: palette SOURCE.txt OUT.pal [SWATCH.png]\n");
        return 2;
    }
    assetio::Palette pal;
    std::string err;
    if (!assetio::LoadPalette(argv[1], pal, &err)) {
        fprintf(stderr, "palette: %s\n", err.c_str());
        return 1;
    }
    if (!assetio::WriteWholeFile(argv[2], pal)) {
        fprintf(stderr, "palette: cannot write %s\n", argv[2]);
        return 1;
    }
    if (argc > 3) {
        // 16 x 16 cells of 12 pixels, index = row * 16 + column.
        const int cell = 12, side = 16 * cell;
        assetio::Bytes px(size_t(side) * side);
        for (int y = 0; y < side; ++y)
            for (int x = 0; x < side; ++x) px[size_t(y) * side + x] = uint8_t((y / cell) * 16 + x / cell);
        if (!assetio::WritePng8(argv[3], side, side, px.data(), pal)) {
            fprintf(stderr, "palette: cannot write %s\n", argv[3]);
            return 1;
        }
    }
    return 0;
}
