// The command box's text tables: the action list, the explanations and the aid
// reactions with their offset indexes, the ally gambit's question fragments
// and the end-of-year warning, checked against the lengths the game reads.
//
// actiontexts <source dir> <output dir>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace {
int g_errors = 0;

std::vector<std::string> Lines(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        std::fprintf(stderr, "actiontexts: cannot read %s\n", path.c_str());
        ++g_errors;
        return {};
    }
    std::vector<std::string> out;
    std::string line;
    while (std::getline(in, line)) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        out.push_back(line);
    }
    return out;
}

// count lines exactly (or at least, when atLeast), each within maxLen and
// free of control characters.
void Check(const std::string& name, const std::vector<std::string>& lines, size_t count, bool atLeast, size_t maxLen)
{
    if (atLeast ? lines.size() < count : lines.size() != count) {
        std::fprintf(stderr, "actiontexts: %s has %zu lines, wants %s%zu\n", name.c_str(), lines.size(),
                     atLeast ? "at least " : "", count);
        ++g_errors;
    }
    for (size_t i = 0; i < lines.size(); ++i) {
        if (lines[i].size() > maxLen) {
            std::fprintf(stderr, "actiontexts: %s line %zu is %zu characters, at most %zu\n", name.c_str(), i + 1,
                         lines[i].size(), maxLen);
            ++g_errors;
        }
        for (unsigned char c : lines[i])
            if (c < 32) {
                std::fprintf(stderr, "actiontexts: %s line %zu holds a control character\n", name.c_str(), i + 1);
                ++g_errors;
                break;
            }
    }
}

bool Write(const std::string& path, const std::string& bytes)
{
    std::ofstream out(path, std::ios::binary);
    out << bytes;
    if (!out) {
        std::fprintf(stderr, "actiontexts: cannot write %s\n", path.c_str());
        ++g_errors;
        return false;
    }
    return true;
}

std::string Join(const std::vector<std::string>& lines)
{
    std::string s;
    for (const std::string& l : lines) s += l + "\n";
    return s;
}

// The lines as a text file and the file of their byte offsets (32-bit little-endian).
void WriteIndexed(const std::string& out, const std::string& stem, const std::vector<std::string>& lines)
{
    std::string text, index;
    for (const std::string& l : lines) {
        uint32_t at = uint32_t(text.size());
        for (int k = 0; k < 4; ++k) index.push_back(char((at >> (8 * k)) & 0xFF));
        text += l + "\n";
    }
    Write(out + "/" + stem + ".fil", text);
    Write(out + "/" + stem + ".idx", index);
}
} // namespace

int main(int argc, char** argv)
{
    if (argc != 3) {
        std::fprintf(stderr, "usage: actiontexts <source dir> <output dir>\n");
        return 2;
    }
    const std::string src = argv[1], out = argv[2];
    std::vector<std::string> list = Lines(src + "/actlst.fil"), advice = Lines(src + "/actadv.txt"),
                             gambit = Lines(src + "/gambit.txt"), eoy = Lines(src + "/EOYWARN.TXT"),
                             react = Lines(src + "/aidreact.txt");
    Check("actlst.fil", list, 24, false, 47);
    Check("actadv.txt", advice, 24, false, 398);
    Check("gambit.txt", gambit, 7, false, 255);
    Check("EOYWARN.TXT", eoy, 2, false, 1999);
    Check("aidreact.txt", react, 20, true, 1019);
    if (g_errors) return 1;
    Write(out + "/actlst.fil", Join(list));
    Write(out + "/gambit.txt", Join(gambit));
    Write(out + "/EOYWARN.TXT", Join(eoy));
    WriteIndexed(out, "actadv", advice);
    WriteIndexed(out, "aidreact", react);
    return g_errors ? 1 : 0;
}
