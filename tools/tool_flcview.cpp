// flcview: dumps the frames of an FLC animation to indexed PNG files, checking
// on the way that it holds only what the game can read.
//   flcview [--palette FILE] IN.flc OUTPREFIX     (writes OUTPREFIX000.png ...)
//   flcview --info IN.flc
// A file without a palette of its own is shown with --palette (or grey).
#include <cstdio>
#include <cstring>

#include "tools/assetio.h"
#include "tools/flcfile.h"

int main(int argc, char** argv) {
    std::string palettePath, in, prefix;
    bool info = false;
    for (int i = 1; i < argc; ++i) {
        if (!strcmp(argv[i], "--palette") && i + 1 < argc)
            palettePath = argv[++i];
        else if (!strcmp(argv[i], "--info"))
            info = true;
        else if (in.empty())
            in = argv[i];
        else
            prefix = argv[i];
    }
    if (in.empty() || (!info && prefix.empty())) {
        fprintf(stderr, "usage: flcview [--palette FILE] IN.flc OUTPREFIX | flcview --info IN.flc\n");
        return 2;
    }
    assetio::Bytes file;
    if (!assetio::ReadWholeFile(in, file)) {
        fprintf(stderr, "flcview: cannot read %s\n", in.c_str());
        return 1;
    }
    flcfile::Flc flc;
    std::string err;
    if (!flcfile::ReadFlc(file, flc, &err)) {
        fprintf(stderr, "flcview: %s: %s\n", in.c_str(), err.c_str());
        return 1;
    }
    printf("%s: %dx%d, %d frames + ring frame, %d ms per frame, %s palette, chunks:", in.c_str(), flc.width,
           flc.height, flc.frameCount, flc.speed, flc.hasPalette ? "own" : "no");
    for (int t : flc.chunkTypes) printf(" %d", t);
    printf("\n");
    if (flc.frames.back() != flc.frames.front() && flc.frameCount > 0)
        printf("warning: the ring frame does not lead back to the first frame\n");
    if (info) return 0;
    assetio::Palette fallback(768);
    for (int i = 0; i < 256; ++i) fallback[3 * i] = fallback[3 * i + 1] = fallback[3 * i + 2] = uint8_t(i);
    if (!palettePath.empty() && !assetio::LoadPalette(palettePath, fallback, &err)) {
        fprintf(stderr, "flcview: %s\n", err.c_str());
        return 1;
    }
    for (int f = 0; f < flc.frameCount; ++f) {
        char name[32];
        snprintf(name, sizeof name, "%03d.png", f);
        const assetio::Palette& pal = flc.hasPalette ? flc.palettes[f] : fallback;
        if (!assetio::WritePng8(prefix + name, flc.width, flc.height, flc.frames[f].data(), pal)) {
            fprintf(stderr, "flcview: cannot write %s%s\n", prefix.c_str(), name);
            return 1;
        }
    }
    return 0;
}
