// cmpview: decodes a .cmp sound to a 16-bit mono WAV at 22050 Hz, as the
// game decodes it.
//   cmpview IN.cmp OUT.wav
#include <cstdio>

#include "tools/cmpfile.h"

int main(int argc, char** argv) {
    if (argc != 3) {
        fprintf(stderr, "usage: cmpview IN.cmp OUT.wav\n");
        return 2;
    }
    assetio::Bytes codes;
    if (!assetio::ReadWholeFile(argv[1], codes)) {
        fprintf(stderr, "cmpview: cannot read %s\n", argv[1]);
        return 1;
    }
    std::vector<int16_t> pcm = cmpfile::Decode(codes);
    if (!assetio::WriteWav16(argv[2], pcm.data(), pcm.size(), cmpfile::CMP_RATE)) {
        fprintf(stderr, "cmpview: cannot write %s\n", argv[2]);
        return 1;
    }
    printf("%s: %zu samples, %.2f s\n", argv[1], pcm.size(), pcm.size() / double(cmpfile::CMP_RATE));
    return 0;
}
