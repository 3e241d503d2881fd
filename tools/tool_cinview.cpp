// cinview: lists a cinematic script (.cin) in its text form, one command a
// line, after loading it with the engine's loader.
//   cinview IN.cin
#include <cstdio>

#include "tools/cinwrite.h"

int main(int argc, char** argv) {
    if (argc != 2) {
        fprintf(stderr, "usage: cinview IN.cin\n");
        return 2;
    }
    TCinScript* s = LoadCinScript(argv[1]);
    if (!s) {
        fprintf(stderr, "cinview: %s does not load\n", argv[1]);
        return 1;
    }
    assetio::Bytes b(s->Bytes, s->Bytes + CinScriptLength(s));
    FreeCinScript(s);
    std::vector<cinfile::Command> cmds;
    std::string err;
    if (!cinfile::Decode(b, cmds, &err)) {
        fprintf(stderr, "cinview: %s: %s\n", argv[1], err.c_str());
        return 1;
    }
    fputs(cinfile::ToText(cmds).c_str(), stdout);
    return 0;
}
