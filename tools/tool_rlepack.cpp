// rlepack: writes a run-length image archive from indexed PNG pictures, each
// captured with the engine's capture routine, and prints every image's offset
// (the game finds images by byte offset).
//   rlepack [--transparent N|none] [--append] [--index OUT.tsv] OUT.rle IMAGE.png...
// Default transparent colour: 0. --index writes "offset<TAB>file" lines.
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "tools/rlearchive.h"

int main(int argc, char** argv) {
    int transparent = 0;
    bool append = false;
    std::string out, index;
    std::vector<std::string> inputs;
    for (int i = 1; i < argc; ++i) {
        if (!strcmp(argv[i], "--transparent") && i + 1 < argc) {
            ++i;
            transparent = !strcmp(argv[i], "none") ? -1 : atoi(argv[i]);
        } else if (!strcmp(argv[i], "--append")) {
            append = true;
        } else if (!strcmp(argv[i], "--index") && i + 1 < argc) {
            index = argv[++i];
        } else if (out.empty()) {
            out = argv[i];
        } else {
            inputs.push_back(argv[i]);
        }
    }
    if (out.empty() || inputs.empty() || transparent < -1 || transparent > 255) {
        fprintf(stderr, "usage: rlepack [--transparent N|none] [--append] [--index OUT.tsv] OUT.rle IMAGE.png...\n");
        return 2;
    }
    std::vector<rlearchive::Picture> pics;
    std::string err;
    for (const std::string& in : inputs) {
        rlearchive::Picture p;
        if (!assetio::ReadPng8(in, p.w, p.h, p.pixels, nullptr, &err)) {
            fprintf(stderr, "rlepack: %s\n", err.c_str());
            return 1;
        }
        pics.push_back(std::move(p));
    }
    std::vector<int32_t> offsets;
    if (!rlearchive::WriteArchive(out, pics, transparent, append, offsets, &err)) {
        fprintf(stderr, "rlepack: %s\n", err.c_str());
        return 1;
    }
    std::string lines;
    for (size_t i = 0; i < inputs.size(); ++i) lines += std::to_string(offsets[i]) + "\t" + inputs[i] + "\n";
    fputs(lines.c_str(), stdout);
    if (!index.empty() && !assetio::WriteWholeFile(index, assetio::Bytes(lines.begin(), lines.end()))) {
        fprintf(stderr, "rlepack: cannot write %s\n", index.c_str());
        return 1;
    }
    return 0;
}
