// cmpenc: encodes a PCM WAV file (8 or 16 bits, any channels, mixed down to
// mono) as a .cmp sound: headerless 4-bit IMA ADPCM, the first sample of a
// byte in its low nibble. The game plays .cmp at 22050 Hz; other rates are
// resampled (linear) to it.
//   cmpenc IN.wav OUT.cmp
#include <cstdio>

#include "tools/cmpfile.h"

int main(int argc, char** argv) {
    if (argc != 3) {
        fprintf(stderr, "usage: cmpenc IN.wav OUT.cmp\n");
        return 2;
    }
    std::vector<int16_t> pcm;
    int rate = 0;
    std::string err;
    if (!assetio::ReadWav(argv[1], pcm, rate, &err)) {
        fprintf(stderr, "cmpenc: %s\n", err.c_str());
        return 1;
    }
    if (rate <= 0) {
        fprintf(stderr, "cmpenc: %s: no sample rate\n", argv[1]);
        return 1;
    }
    if (!assetio::WriteWholeFile(argv[2], cmpfile::Encode(cmpfile::Resample(pcm, rate)))) {
        fprintf(stderr, "cmpenc: cannot write %s\n", argv[2]);
        return 1;
    }
    return 0;
}
