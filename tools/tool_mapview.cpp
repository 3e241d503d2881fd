// mapview: shows a map as the game would: the picture of NAME.flc, and with
// --paint every country of NAME.rle painted in a colour of the class ramp by
// its number, or with --loc every pixel coloured by the country that NAME.loc
// answers there (sea and outside land black), to compare the two.
//   mapview [--paint|--loc] [--palette FILE] MAPDIR/NAME OUT.png
#include <cstdio>
#include <cstring>

#include "tools/assetio.h"
#include "tools/flcfile.h"
#include "tools/mapfiles.h"

using namespace mapfiles;

// Run from the source tree unless told where the palette is.
#ifndef VV_SOURCE_PALETTE
#define VV_SOURCE_PALETTE "data/palette/master.pal"
#endif

int main(int argc, char** argv) {
    std::string mode, palettePath = VV_SOURCE_PALETTE, base, out;
    for (int i = 1; i < argc; ++i) {
        if (!strcmp(argv[i], "--paint") || !strcmp(argv[i], "--loc"))
            mode = argv[i];
        else if (!strcmp(argv[i], "--palette") && i + 1 < argc)
            palettePath = argv[++i];
        else if (base.empty())
            base = argv[i];
        else
            out = argv[i];
    }
    if (base.empty() || out.empty()) {
        fprintf(stderr, "usage: mapview [--paint|--loc] [--palette FILE] MAPDIR/NAME OUT.png\n");
        return 2;
    }
    assetio::Palette pal;
    std::string err;
    if (!assetio::LoadPalette(palettePath, pal, &err)) {
        fprintf(stderr, "mapview: %s\n", err.c_str());
        return 1;
    }
    assetio::Bytes flcBytes, rleBytes, locBytes;
    flcfile::Flc flc;
    if (!assetio::ReadWholeFile(base + ".flc", flcBytes) || !flcfile::ReadFlc(flcBytes, flc, &err)) {
        fprintf(stderr, "mapview: %s.flc: %s\n", base.c_str(), err.empty() ? "cannot read" : err.c_str());
        return 1;
    }
    assetio::Bytes px = flc.frames[0];
    const int w = flc.width;
    static const uint8_t ramp[] = {2, 52, 47, 79, 25, 33, 21, 147, 229, 240};
    if (mode == "--paint") {
        std::vector<FillRecord> recs;
        std::vector<int32_t> offsets;
        if (!assetio::ReadWholeFile(base + ".rle", rleBytes) || !ReadFillFile(rleBytes, recs, offsets, &err)) {
            fprintf(stderr, "mapview: %s.rle: %s\n", base.c_str(), err.empty() ? "cannot read" : err.c_str());
            return 1;
        }
        for (int c = 0; c < NUM_COUNTRIES; ++c)
            for (auto [x, y] : recs[c].pixels) px[size_t(y - MAP_Y0) * w + (x - MAP_X0)] = ramp[c % 10];
    } else if (mode == "--loc") {
        RowFile rf;
        if (!assetio::ReadWholeFile(base + ".loc", locBytes) || !ReadRowFile(locBytes, rf, &err)) {
            fprintf(stderr, "mapview: %s.loc: %s\n", base.c_str(), err.empty() ? "cannot read" : err.c_str());
            return 1;
        }
        for (int y = 0; y < flc.height; ++y)
            for (int x = 0; x < w; ++x) {
                int c = CountryAtPoint(rf, x + MAP_X0, y + MAP_Y0);
                px[size_t(y) * w + x] = c < 0 ? 0 : ramp[c % 10];
            }
    }
    if (!assetio::WritePng8(out, w, flc.height, px.data(), pal)) {
        fprintf(stderr, "mapview: cannot write %s\n", out.c_str());
        return 1;
    }
    return 0;
}
