// The media the simulation and the presidency cinematics ask for, as the
// built game directory and CD hold them: every name read from the code, with
// the directory the code puts in front of it, and the Chief of Staff's
// popularity clips of every character in the pool, as the simmedia tool
// speaks them.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "sim/POPWARN.h"
#include "tools/assetio.h"
#include "tools/cmpfile.h"
#include "tools/flcfile.h"

namespace fs = std::filesystem;

namespace {

const char* const kPoolCodes[10] = {"orv", "ixm", "dwy", "ogw", "vos", "ewb", "elk", "saq", "yzo", "hux"};

// The clip numbers of the popularity report: the openings of a fall and a
// rise, the second clips by the size of the change, the level clips and the
// clips of reasons 0..25 (reason + 19). Number 3 is never asked for; the
// crisis and the budget (-9, -8) have none.
std::vector<int> CosNumbers()
{
    std::vector<int> n = {1, 2};
    for (int i = 4; i <= 44; ++i) n.push_back(i);
    return n;
}

fs::path Exe() { return fs::read_symlink("/proc/self/exe"); }
fs::path Bin(const char* tool) { return Exe().parent_path() / tool; }

// build/<config>, when the game directory and the CD were built beside the
// test binary.
std::string BuildDir()
{
    fs::path p = Exe().parent_path().parent_path();
    if (fs::exists(p / "gamedir") && fs::exists(p / "cd")) return p.string();
    return "";
}

std::string ReadText(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

std::vector<std::string> Lines(const std::string& text)
{
    std::vector<std::string> out;
    std::stringstream ss(text);
    for (std::string l; std::getline(ss, l);) out.push_back(l);
    return out;
}

// GameConfig's directory fields as the built vv.cfg names them.
const std::map<std::string, std::string> kDirs = {
    {"IntroDir", "intro"},       {"OutroDir", "outro"}, {"FlicsDir", "vexflics"},  {"SoundDir", "vexsound"},
    {"AdvisorsDir", "advisors"}, {"CinemaDir", "cinema"}, {"SysVoiceDir", "sysvoice"},
};

struct Named {
    std::set<std::string> paths;      // relative to the game directory, with '/'
    std::set<std::string> unresolved; // names whose directory the scan did not find
    bool cosPattern = false, aa1Pattern = false;
};

// Every media name one source file asks for. A quoted name takes the
// GameConfig directory of its own line; a name stored in a variable or
// passed to a helper takes the directory the variable or the helper's
// parameter is used with; "mp%d.cmp" counts the cinematics' 28 panel clips.
void Scan(const std::string& file, const std::string& text, Named& out)
{
    std::vector<std::string> lines = Lines(text);
    std::regex quoted(R"re("(?:%s)?([A-Za-z0-9_]+(?:%d)?\.(?:flc|cmp|cin))")re");
    std::regex dirOfLine(R"re(GameConfig\.(\w+Dir))re");
    std::regex assigned(R"re((?:\b(\w+) = |snprintf\((\w+),))re");
    std::regex helperCall(R"re(\b(\w+)\(s, "[A-Za-z0-9_]+\.(?:flc|cmp)")re");
    std::regex perAdvisor(R"re("(?:%s)?(?:advisors\\\\)?%s\\\\%s(\w+?)(%d)?\.cmp")re");
    for (std::sregex_iterator it(text.begin(), text.end(), perAdvisor), end; it != end; ++it) {
        std::string clip = (*it)[1];
        if (clip == "cos" && (*it)[2].matched) out.cosPattern = true;
        else if (clip == "aa1") out.aa1Pattern = true;
        else out.unresolved.insert(it->str());
    }
    auto dirUsedWith = [&](const std::string& var, size_t from) -> std::string {
        std::regex use("GameConfig\\.(\\w+Dir), " + var + "\\b");
        for (size_t k = from; k < lines.size(); ++k) {
            std::smatch m;
            if (std::regex_search(lines[k], m, use)) return m[1];
        }
        return "";
    };
    for (size_t i = 0; i < lines.size(); ++i) {
        const std::string& l = lines[i];
        std::vector<std::string> names;
        for (std::sregex_iterator it(l.begin(), l.end(), quoted), end; it != end; ++it) names.push_back((*it)[1]);
        if (names.empty()) continue;
        std::smatch m;
        std::string dir;
        if (std::regex_search(l, m, dirOfLine)) {
            dir = m[1];
        } else if (std::regex_search(l, m, assigned)) {
            dir = dirUsedWith(m[1].matched ? m[1].str() : m[2].str(), i + 1);
        } else if (std::regex_search(l, m, helperCall)) {
            // The helper's first name parameter and where it is used.
            std::smatch d;
            std::regex def("\\b" + m[1].str() + "\\(TScene& s, const char\\* (\\w+)");
            for (size_t k = 0; k < lines.size() && dir.empty(); ++k)
                if (std::regex_search(lines[k], d, def)) dir = dirUsedWith(d[1], k);
        }
        for (const auto& n : names) {
            if (!kDirs.count(dir)) {
                out.unresolved.insert(file + ": " + n);
                continue;
            }
            std::string base = kDirs.at(dir) + "/";
            if (n == "mp%d.cmp") {
                for (int k = 1; k <= 28; ++k) out.paths.insert(base + "mp" + std::to_string(k) + ".cmp");
            } else if (n.find('%') != std::string::npos) {
                out.unresolved.insert(file + ": " + n);
            } else {
                out.paths.insert(base + n);
            }
        }
    }
}

Named AllNamed()
{
    Named named;
    std::string src = VV_SOURCE_DIR;
    std::vector<std::string> files = {src + "/game/prescinema.cpp"};
    for (auto& e : fs::directory_iterator(src + "/sim"))
        if (e.path().extension() == ".cpp") files.push_back(e.path().string());
    for (const auto& f : files) {
        std::string text = ReadText(f);
        EXPECT_FALSE(text.empty()) << f;
        Scan(f, text, named);
    }
    // The two map sounds the executors play are loaded by the sector doors.
    std::string doors;
    for (const auto& l : Lines(ReadText(src + "/game/ENTRANC1.cpp")))
        if (l.find("m_cto") != std::string::npos) doors += l + "\n";
    EXPECT_FALSE(doors.empty());
    Scan("game/ENTRANC1.cpp", doors, named);
    if (named.cosPattern)
        for (const char* c : kPoolCodes)
            for (int n : CosNumbers())
                named.paths.insert(std::string("advisors/") + c + "/" + c + "cos" + std::to_string(n) + ".cmp");
    if (named.aa1Pattern)
        for (const char* c : kPoolCodes) named.paths.insert(std::string("advisors/") + c + "/" + c + "aa1.cmp");
    return named;
}

int Peak(const std::vector<int16_t>& pcm)
{
    int p = 0;
    for (int16_t s : pcm) p = std::max(p, std::abs(int(s)));
    return p;
}

bool EspeakInstalled() { return std::system("command -v espeak-ng >/dev/null 2>&1") == 0; }

std::string Slash(std::string s)
{
    for (char& c : s)
        if (c == '\\') c = '/';
    return s;
}

TEST(SimMedia, TheScanFindsEveryKindOfName)
{
    Named named = AllNamed();
    EXPECT_TRUE(named.unresolved.empty()) << *named.unresolved.begin();
    EXPECT_TRUE(named.cosPattern);
    EXPECT_TRUE(named.aa1Pattern);
    for (const char* p : {"vexsound/m_ctous.cmp", "vexsound/m_ctoc.cmp", "sysvoice/syswarn1.cmp", "outro/panel_c.flc",
                          "vexflics/ass3.flc", "vexsound/asgun1.cmp", "outro/mp28.cmp", "intro/sysopen7.cmp",
                          "outro/panelmu2.cmp", "advisors/hux/huxcos44.cmp", "advisors/ixm/ixmcos1.cmp"})
        EXPECT_TRUE(named.paths.count(p)) << p;
    EXPECT_FALSE(named.paths.count("advisors/orv/orvcos3.cmp"));
}

TEST(SimMedia, EveryNamedMediaFileIsBuiltAndReadable)
{
    std::string build = BuildDir();
    if (build.empty()) GTEST_SKIP() << "no built game directory beside the test binary";
    Named named = AllNamed();
    ASSERT_GE(named.paths.size(), 10u * 43u + 40u);
    bool voices = EspeakInstalled();
    for (const char* root : {"gamedir", "cd"})
        for (const auto& p : named.paths) {
            std::string full = build + "/" + root + "/" + p;
            assetio::Bytes data;
            if (!assetio::ReadWholeFile(full, data) || data.empty()) {
                ADD_FAILURE() << "missing or empty: " << full;
                continue;
            }
            if (p.size() > 4 && p.compare(p.size() - 4, 4, ".flc") == 0) {
                flcfile::Flc flc;
                std::string err;
                EXPECT_TRUE(flcfile::ReadFlc(data, flc, &err)) << full << ": " << err;
                EXPECT_GE(flc.frameCount, 1) << full;
            } else {
                std::vector<int16_t> pcm = cmpfile::Decode(data);
                EXPECT_GE(pcm.size(), size_t(cmpfile::CMP_RATE / 20)) << full;
                // The popularity clips are speech at a common level.
                if (voices && p.find("cos") != std::string::npos) {
                    EXPECT_GT(Peak(pcm), 20000) << full;
                    EXPECT_GE(pcm.size(), size_t(cmpfile::CMP_RATE)) << full;
                }
            }
        }
}

// The simulation's own path of a popularity clip names a built file.
TEST(SimMedia, ChiefOfStaffClipPathNamesABuiltFile)
{
    std::string build = BuildDir();
    if (build.empty()) GTEST_SKIP() << "no built game directory beside the test binary";
    for (const char* c : kPoolCodes)
        for (int n : {1, 2, 14, 18, 19, 44}) {
            std::string rel = Slash(ChiefOfStaffClipPath(c, n));
            ASSERT_FALSE(rel.empty());
            EXPECT_TRUE(fs::exists(build + "/gamedir/" + rel)) << rel;
        }
}

// Each character speaks with a voice of his or her own, and each clip says
// something else.
TEST(SimMedia, ClipsDifferByCharacterAndByNumber)
{
    std::string build = BuildDir();
    if (build.empty()) GTEST_SKIP() << "no built game directory beside the test binary";
    if (!EspeakInstalled()) GTEST_SKIP() << "espeak-ng is not installed: the clips are silent";
    auto clip = [&](const std::string& c, int n) {
        assetio::Bytes b;
        assetio::ReadWholeFile(build + "/gamedir/advisors/" + c + "/" + c + "cos" + std::to_string(n) + ".cmp", b);
        return b;
    };
    std::set<std::string> seen; // the clips' bytes
    auto text = [](const assetio::Bytes& b) { return std::string(b.begin(), b.end()); };
    for (const char* c : kPoolCodes) EXPECT_TRUE(seen.insert(text(clip(c, 18))).second) << c;
    seen.clear();
    for (int n : CosNumbers()) EXPECT_TRUE(seen.insert(text(clip("vos", n))).second) << n;
}

// Without espeak-ng every clip is still made, as a second of silence, and the
// run succeeds; --only limits the run to the named clips.
TEST(SimMedia, WithoutASpeechEngineTheClipsAreSilent)
{
    fs::path out = fs::temp_directory_path() / ("vvsimmedia-" + std::to_string(getpid()));
    fs::remove_all(out);
    std::string cmd = "env PATH=/nonexistent '" + Bin("simmedia").string() + "' '" + out.string() +
                      "' --only saqcos7.cmp --only elkcos30.cmp >/dev/null 2>&1";
    ASSERT_EQ(std::system(cmd.c_str()), 0);
    std::vector<fs::path> made;
    for (auto& e : fs::recursive_directory_iterator(out))
        if (e.is_regular_file()) made.push_back(fs::relative(e.path(), out));
    ASSERT_EQ(made.size(), 2u);
    for (const char* rel : {"advisors/saq/saqcos7.cmp", "advisors/elk/elkcos30.cmp"}) {
        assetio::Bytes b;
        ASSERT_TRUE(assetio::ReadWholeFile((out / rel).string(), b)) << rel;
        std::vector<int16_t> pcm = cmpfile::Decode(b);
        EXPECT_EQ(pcm.size(), size_t(cmpfile::CMP_RATE)) << rel;
        EXPECT_EQ(Peak(pcm), 0) << rel;
    }
    std::string bad = "'" + Bin("simmedia").string() + "' '" + out.string() + "' --only nosuch.cmp >/dev/null 2>&1";
    EXPECT_NE(std::system(bad.c_str()), 0);
    fs::remove_all(out);
}

} // namespace
