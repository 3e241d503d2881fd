// rleview: dumps every image of a run-length image archive to an indexed PNG
// (transparent pixels in the background colour), or a pixmap file such as
// "scrnsave.gui" to one PNG.
//   rleview [--palette FILE] [--background N] IN.rle OUTPREFIX   (OUTPREFIX<offset>.png)
//   rleview --pixmap [--palette FILE] IN.gui OUT.png
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "tools/rlearchive.h"

#ifndef VV_SOURCE_PALETTE
// Default palette path, which a build can override by defining VV_SOURCE_PALETTE and a run can
// override with --palette.
#define VV_SOURCE_PALETTE "data/palette/master.pal"
#endif

int main(int argc, char** argv) {
    std::string palettePath = VV_SOURCE_PALETTE, in, out;
    bool pixmap = false;
    int background = 0;
    // The first non-option argument becomes the input and every later one overwrites the output,
    // so the last wins. The --background value is masked to a byte, e.g. 300 becomes 44.
    for (int i = 1; i < argc; ++i) {
        if (!strcmp(argv[i], "--palette") && i + 1 < argc)
            palettePath = argv[++i];
        else if (!strcmp(argv[i], "--background") && i + 1 < argc)
            background = atoi(argv[++i]) & 0xFF;
        else if (!strcmp(argv[i], "--pixmap"))
            pixmap = true;
        else if (in.empty())
            in = argv[i];
        else
            out = argv[i];
    }
    if (in.empty() || out.empty()) {
        fprintf(stderr, "usage: rleview [--palette FILE] [--background N] IN.rle OUTPREFIX | "
                        "rleview --pixmap [--palette FILE] IN.gui OUT.png\n");
        return 2;
    }
    assetio::Palette pal;
    std::string err;
    if (!assetio::LoadPalette(palettePath, pal, &err)) {
        fprintf(stderr, "rleview: %s\n", err.c_str());
        return 1;
    }
    if (pixmap) {
        rlearchive::Picture p;
        if (!rlearchive::ReadPixmapFile(in, p)) {
            fprintf(stderr, "rleview: %s is not a pixmap file\n", in.c_str());
            return 1;
        }
        printf("%s: %dx%d\n", in.c_str(), p.w, p.h);
        // A zero-width or zero-height pixmap is reported but writes no PNG, and still exits 0.
        if (p.w && p.h && !assetio::WritePng8(out, p.w, p.h, p.pixels.data(), pal)) {
            fprintf(stderr, "rleview: cannot write %s\n", out.c_str());
            return 1;
        }
        return 0;
    }
    std::vector<TRleImage*> images;
    std::vector<int32_t> offsets;
    // Images decoded before a failure are still returned, so they are dumped and freed before the
    // error is reported.
    bool ok = rlearchive::ReadArchive(in, images, offsets);
    for (size_t i = 0; i < images.size(); ++i) {
        rlearchive::Picture p = rlearchive::Render(images[i], uint8_t(background));
        printf("%8d: %dx%d, %d bytes, saves %d\n", offsets[i], p.w, p.h, images[i]->TotalSize, images[i]->SaveSize);
        // A failed PNG write only clears ok, so the loop still reaches FreeImage for every image.
        if (p.w && p.h && !assetio::WritePng8(out + std::to_string(offsets[i]) + ".png", p.w, p.h, p.pixels.data(), pal))
            ok = false;
        FreeImage(images[i]);
    }
    if (!ok) {
        // The message names the offset of the last image that was read; with no images it prints
        // 0.
        fprintf(stderr, "rleview: %s: broken image after offset %d\n", in.c_str(),
                offsets.empty() ? 0 : offsets.back());
        return 1;
    }
    return 0;
}
