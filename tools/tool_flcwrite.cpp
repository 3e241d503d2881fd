// flcwrite: builds an FLC animation from indexed PNG frames (all of one size),
// the pixels taken as palette indices. The first frame is stored whole, later
// ones as changes, then the ring frame back to the first.
//   flcwrite [--palette master.txt|master.pal|none] [--speed MS] OUT.flc FRAME.png...
// Without --palette the first PNG's own palette is stored; "none" stores none,
// so the animation leaves the screen's palette alone.
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "tools/assetio.h"
#include "tools/flcfile.h"

int main(int argc, char** argv) {
    std::string palettePath, out;
    int speed = 70;
    std::vector<std::string> inputs;
    for (int i = 1; i < argc; ++i) {
        if (!strcmp(argv[i], "--palette") && i + 1 < argc)
            palettePath = argv[++i];
        else if (!strcmp(argv[i], "--speed") && i + 1 < argc)
            speed = atoi(argv[++i]);
        else if (out.empty())
            out = argv[i];
        else
            inputs.push_back(argv[i]);
    }
    if (out.empty() || inputs.empty()) {
        fprintf(stderr, "usage: flcwrite [--palette FILE|none] [--speed MS] OUT.flc FRAME.png...\n");
        return 2;
    }
    if (inputs.size() > 999) {
        fprintf(stderr, "flcwrite: at most 999 frames\n");
        return 1;
    }
    std::vector<assetio::Bytes> frames;
    assetio::Palette pal, firstPal;
    int w = 0, h = 0;
    std::string err;
    for (size_t i = 0; i < inputs.size(); ++i) {
        int fw, fh;
        assetio::Bytes px;
        if (!assetio::ReadPng8(inputs[i], fw, fh, px, i == 0 ? &firstPal : nullptr, &err)) {
            fprintf(stderr, "flcwrite: %s\n", err.c_str());
            return 1;
        }
        if (i == 0) {
            w = fw;
            h = fh;
            if (w < 1 || h < 1 || w > 640 || h > 480) {
                fprintf(stderr, "flcwrite: %s is %dx%d; the screen is 640x480\n", inputs[i].c_str(), w, h);
                return 1;
            }
        } else if (fw != w || fh != h) {
            fprintf(stderr, "flcwrite: %s is %dx%d, the first frame %dx%d\n", inputs[i].c_str(), fw, fh, w, h);
            return 1;
        }
        frames.push_back(std::move(px));
    }
    const assetio::Palette* use = &firstPal;
    if (palettePath == "none") {
        use = nullptr;
    } else if (!palettePath.empty()) {
        if (!assetio::LoadPalette(palettePath, pal, &err)) {
            fprintf(stderr, "flcwrite: %s\n", err.c_str());
            return 1;
        }
        use = &pal;
    }
    assetio::Bytes file = flcfile::WriteFlc(w, h, frames, use, speed);
    if (!assetio::WriteWholeFile(out, file)) {
        fprintf(stderr, "flcwrite: cannot write %s\n", out.c_str());
        return 1;
    }
    return 0;
}
