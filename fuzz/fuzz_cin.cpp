// Fuzzing harness: a compiled cinematic script (.cin) loaded and run as the
// cinema player runs one, with Escape pressed every few milliseconds so its
// waits are cut short. Scripts that play an animation to a frame, which the
// player cannot cut, are only loaded; a sample waited for unskippably ends,
// or, repeating for ever, can be cut.
#include "fuzz/fuzz_common.h"

#include <string>

#include "engine/CINEMA.h"
#include "platform/headless.h"

namespace {
bool HasUncutWaits(const uint8_t* b, size_t size)
{
    // Operand bytes after the opcode: slots, value, then a text to its NUL.
    static const int fixed[21][3] = {{0, 0, 0}, {2, 0, 1}, {2, 0, 1}, {2, 0, 1}, {1, 2, 0}, {1, 4, 0}, {1, 0, 0},
                                     {1, 1, 0}, {1, 2, 0}, {1, 1, 0}, {1, 4, 0}, {1, 0, 0}, {1, 0, 0}, {2, 0, 1},
                                     {1, 0, 0}, {1, 1, 0}, {1, 1, 0}, {1, 4, 0}, {0, 4, 0}, {1, 0, 1}, {1, 0, 0}};
    size_t pos = 4;
    while (pos < size) {
        uint8_t op = b[pos];
        if (op == CINOP_END || op > CINOP_FREEPATH) return false;
        size_t n = 1 + fixed[op][0] + fixed[op][1];
        if (pos + n > size) return false;
        if (op == CINOP_PLAYFLIC) return true;
        if (fixed[op][2]) {
            while (pos + n < size && b[pos + n]) ++n;
            ++n;
        }
        pos += n;
    }
    return false;
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    fuzz::StartSound();
    static const std::string keys = [] {
        std::string s;
        for (int i = 0; i < 400; ++i) s += "key esc\nwait 5\n";
        return s;
    }();
    fuzz::WriteInput("in.cin", data, size);
    fuzz::Run([&] {
        TCinScript* s = LoadCinScript("in.cin");
        if (!s) return;
        (void)CinScriptLength(s);
        if (!HasUncutWaits(data, size)) {
            Headless_SetScript(keys.c_str());
            RunCinScript(s, 1);
            Headless_SetScript("");
        }
        FreeCinScript(s);
        FreeCinResources();
        FreeAllSamples(0);
    });
    return 0;
}
