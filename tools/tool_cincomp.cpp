// cincomp: writes a cinematic script (.cin) from its text form (see
// tools/cinfile.h), with the engine's script builder and writer.
//   cincomp IN.txt OUT.cin
#include <cstdio>

#include "tools/cinwrite.h"

int main(int argc, char** argv) {
    if (argc != 3) {
        fprintf(stderr, "usage: cincomp IN.txt OUT.cin\n");
        return 2;
    }
    assetio::Bytes src;
    if (!assetio::ReadWholeFile(argv[1], src)) {
        fprintf(stderr, "cincomp: cannot read %s\n", argv[1]);
        return 1;
    }
    std::string err;
    TCinScript* s = cinfile::BuildScript(std::string(src.begin(), src.end()), &err);
    if (!s) {
        fprintf(stderr, "cincomp: %s: %s\n", argv[1], err.c_str());
        return 1;
    }
    int rc = SaveCinScript(s, argv[2]);
    FreeCinScript(s);
    if (rc != 0) {
        fprintf(stderr, "cincomp: cannot write %s\n", argv[2]);
        return 1;
    }
    return 0;
}
