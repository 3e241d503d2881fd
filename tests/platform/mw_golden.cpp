// The drawing primitives' golden pictures: text renderings of frames to compare with.
#include "mw_golden.h"

#include <cstdlib>
#include <fstream>
#include <sstream>

namespace {
// Indexed by colour, so colour 0 shows as '.', colour 9 as '9' and colour 12 as 'C'.
const char* SYMBOLS = ".123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ";
}

std::string GoldenText(const TMwBitmap& bm)
{
    std::string s = std::to_string(bm.Width) + " " + std::to_string(bm.Height) + "\n";
    for (int y = 0; y < bm.Height; ++y) {
        for (int x = 0; x < bm.Width; ++x) {
            int c = bm.Rows[y][x];
            // Colours 36 and above all become '?', so a stray high value never indexes past the 36
            // symbols.
            s += c < 36 ? SYMBOLS[c] : '?';
        }
        s += '\n';
    }
    return s;
}

std::string GoldenPath(const std::string& name) { return std::string(VV_TEST_DIR) + "/golden/" + name + ".txt"; }

std::string CompareGolden(const std::string& name, const TMwBitmap& bm)
{
    std::string got = GoldenText(bm);
    const char* upd = std::getenv("VV_UPDATE_GOLDEN");
    // Only the exact value "1" rewrites the file, and a rewrite counts as a match.
    if (upd && std::string(upd) == "1") {
        std::ofstream(GoldenPath(name), std::ios::binary) << got;
        return "";
    }
    std::ifstream in(GoldenPath(name), std::ios::binary);
    // The drawn picture is appended so a missing file can be checked before it is created.
    if (!in)
        return "missing golden file " + GoldenPath(name) + " (run with VV_UPDATE_GOLDEN=1)\n" + got;
    std::stringstream ss;
    ss << in.rdbuf();
    std::string want = ss.str();
    // Both sides are read and written in binary mode, so the match is byte for byte, line ends
    // included.
    if (want == got)
        return "";
    return "picture differs from " + GoldenPath(name) + "\nexpected:\n" + want + "got:\n" + got;
}
