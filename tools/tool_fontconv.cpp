// fontconv: converts a BDF bitmap font into the platform's font file.
//   fontconv [--first N] [--last N] [--default N] [--max-bytes N] [--cell N] IN.bdf OUT.fnt
// Defaults: characters 32..255, default character 63 ('?').
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "platform/mw.h"
#include "tools/fontfile.h"

// Reads a BDF font and builds the platform's font from it for the character range first..last,
// with def as the default character. It writes the result only if it fits within --max-bytes and
// MW_CheckFont accepts it. A usage error exits with 2, any other failure with 1, and success
// prints the range, the BDF's ascent plus descent and the byte count.
int main(int argc, char** argv) {
    int first = 32, last = 255, def = '?';
    long maxBytes = 65535;
    int cell = 0;
    std::string in, out;
    for (int i = 1; i < argc; ++i) {
        // A valued option takes the next argument only when there is one; otherwise the flag
        // itself is read as a file name. The first bare argument is the input and each later one
        // overwrites out, so the last one wins.
        if (!strcmp(argv[i], "--first") && i + 1 < argc)
            first = atoi(argv[++i]);
        else if (!strcmp(argv[i], "--last") && i + 1 < argc)
            last = atoi(argv[++i]);
        else if (!strcmp(argv[i], "--default") && i + 1 < argc)
            def = atoi(argv[++i]);
        else if (!strcmp(argv[i], "--max-bytes") && i + 1 < argc)
            maxBytes = atol(argv[++i]);
        else if (!strcmp(argv[i], "--cell") && i + 1 < argc)
            cell = atoi(argv[++i]);
        else if (in.empty())
            in = argv[i];
        else
            out = argv[i];
    }
    if (in.empty() || out.empty()) {
        fprintf(stderr, "usage: fontconv [--first N] [--last N] [--default N] [--max-bytes N] [--cell N] IN.bdf OUT.fnt\n");
        return 2;
    }
    assetio::Bytes src, fnt;
    if (!assetio::ReadWholeFile(in, src)) {
        fprintf(stderr, "fontconv: cannot read %s\n", in.c_str());
        return 1;
    }
    fontfile::BdfFont bdf;
    std::string err;
    // ParseBdf and MakeFont share err, so the first of them to fail supplies the message; cell is
    // passed to MakeFont unchanged and is 0 by default.
    if (!fontfile::ParseBdf(std::string(src.begin(), src.end()), bdf, &err) ||
        !fontfile::MakeFont(bdf, first, last, def, fnt, &err, cell)) {
        fprintf(stderr, "fontconv: %s: %s\n", in.c_str(), err.c_str());
        return 1;
    }
    // The size limit is checked before the platform check, so an oversized font is refused
    // whatever the platform would say.
    if (long(fnt.size()) > maxBytes) {
        fprintf(stderr, "fontconv: %s would be %zu bytes, over %ld\n", out.c_str(), fnt.size(), maxBytes);
        return 1;
    }
    // The platform must take it as it stands.
    if (MW_CheckFont(fnt.data(), fnt.size()) != 0) {
        fprintf(stderr, "fontconv: the platform refuses the font made from %s\n", in.c_str());
        return 1;
    }
    if (!assetio::WriteWholeFile(out, fnt)) {
        fprintf(stderr, "fontconv: cannot write %s\n", out.c_str());
        return 1;
    }
    printf("%s: characters %d..%d, height %d, %zu bytes\n", out.c_str(), first, last, bdf.ascent + bdf.descent,
           fnt.size());
    return 0;
}
