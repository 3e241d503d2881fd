// The traitor's taunt media as the vrellmedia tool makes them: every taunt
// clip the game can play for every character of the pool, and the 22 taunt
// pictures of each, read back through the game's own FLC reader and sound
// loader.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include "engine/READFLC.h"
#include "engine/sosui.h"
#include "platform/dos.h"
#include "platform/mw.h"
#include "platform/plat.h"
#include "platform/sos.h"
#include "tools/assetio.h"
#include "tools/cmpfile.h"
#include "tools/flcfile.h"

namespace fs = std::filesystem;

namespace {

const char* const kCodes[10] = {"orv", "ixm", "dwy", "ogw", "vos", "ewb", "elk", "saq", "yzo", "hux"};
const char* const kPrefixes[10] = {"or", "i", "d", "o", "v", "ew", "e", "s", "y", "h"};

// Every clip number the game asks for: the eight taunt categories, the
// advisors' comments after a traitor event (3, 7, 8, 9, 13, 21), the nuclear
// transfer (21) and the last words before the strike on Washington (26, 27).
// Byte strings compared as text: sets of them tell copies apart.
std::string AsText(const assetio::Bytes& b) { return std::string(b.begin(), b.end()); }

std::set<int> ClipsAsked()
{
    const std::vector<std::vector<int>> categories = {
        {2, 3, 7, 10, 15, 16, 18, 19, 20, 22, 23, 26, 27, 28}, {3, 7, 8, 10, 12, 13, 20, 24, 25}, {3, 6, 7, 10, 14},
        {9, 16}, {1, 7, 8, 17, 19, 24}, {2, 5, 11, 28}, {4}, {21}};
    std::set<int> n = {3, 7, 8, 9, 13, 21, 26, 27};
    for (const auto& c : categories) n.insert(c.begin(), c.end());
    return n;
}

std::string ClipRel(int who, int n)
{
    return std::string("advisors/") + kCodes[who] + "/" + kCodes[who] + "vvt" + std::to_string(n) + ".cmp";
}
std::string CaseClipRel(int who, const char* name)
{
    return std::string("advisors/") + kCodes[who] + "/" + kCodes[who] + "vvc" + name + ".cmp";
}
std::string PictureRel(int who, int n) { return std::string("vvadvis/") + kPrefixes[who] + std::to_string(n) + ".flc"; }
std::string Dos(std::string s)
{
    for (char& c : s)
        if (c == '/') c = '\\';
    return s;
}

fs::path Exe() { return fs::read_symlink("/proc/self/exe"); }
fs::path Bin(const char* tool) { return Exe().parent_path() / tool; }
fs::path Data() { return fs::path(VV_SOURCE_DIR) / "data"; }
int RunTool(const std::string& cmd) { return std::system((cmd + " >/dev/null 2>&1").c_str()); }
bool EspeakInstalled() { return std::system("command -v espeak-ng >/dev/null 2>&1") == 0; }

// build/<config>, when the game directory and the CD were built beside the
// test binary.
std::string BuildDir()
{
    fs::path p = Exe().parent_path().parent_path();
    if (fs::exists(p / "gamedir") && fs::exists(p / "cd")) return p.string();
    return "";
}

assetio::Palette Master()
{
    assetio::Palette pal;
    EXPECT_TRUE(assetio::LoadPalette((Data() / "palette/master.txt").string(), pal));
    return pal;
}

int Peak(const std::vector<int16_t>& pcm)
{
    int p = 0;
    for (int16_t s : pcm) p = std::max(p, std::abs(int(s)));
    return p;
}

fs::path TempDir(const char* what)
{
    fs::path d = fs::temp_directory_path() / (std::string("vvvrell-") + what + "-" + std::to_string(getpid()));
    fs::remove_all(d);
    fs::create_directories(d);
    return d;
}

// The authored lines are exactly the clips the game asks for.
TEST(VrellMedia, TauntLinesCoverEveryClipAsked)
{
    std::ifstream in(Data() / "traitor/taunts.txt");
    ASSERT_TRUE(in);
    std::set<int> have;
    for (std::string l; std::getline(in, l);) {
        if (l.empty() || l[0] == '#') continue;
        size_t tab = l.find('\t');
        ASSERT_NE(tab, std::string::npos) << l;
        EXPECT_TRUE(have.insert(std::stoi(l.substr(0, tab))).second) << l;
        EXPECT_GT(l.size() - tab, 10u) << l;
    }
    EXPECT_EQ(have, ClipsAsked());
}

// A subset made without a speech engine: exactly the named files, the
// pictures single 640 x 480 frames with the master palette, the clips a
// second of silence; a name that matches nothing fails.
TEST(VrellMedia, ToolMakesTheNamedFilesWithoutASpeechEngine)
{
    fs::path out = TempDir("subset");
    const std::vector<std::string> names = {"or0.flc",      "o0.flc",      "ew21.flc",     "e7.flc",
                                            "orvvvt26.cmp", "huxvvt1.cmp", "ixmvvc3b.cmp"};
    std::string cmd = "env PATH=/nonexistent '" + Bin("vrellmedia").string() + "' '" + Data().string() + "' '" +
                      out.string() + "'";
    for (const auto& n : names) cmd += " --only " + n;
    ASSERT_EQ(RunTool(cmd), 0);
    std::set<std::string> made;
    for (auto& e : fs::recursive_directory_iterator(out))
        if (e.is_regular_file()) made.insert(fs::relative(e.path(), out).string());
    EXPECT_EQ(made, (std::set<std::string>{PictureRel(0, 0), PictureRel(3, 0), PictureRel(5, 21), PictureRel(6, 7),
                                           ClipRel(0, 26), ClipRel(9, 1), CaseClipRel(1, "3b")}));
    assetio::Palette master = Master();
    std::set<std::string> frames;
    for (const auto& rel : made) {
        assetio::Bytes b;
        ASSERT_TRUE(assetio::ReadWholeFile((out / rel).string(), b)) << rel;
        if (rel.find(".flc") != std::string::npos) {
            flcfile::Flc flc;
            std::string err;
            ASSERT_TRUE(flcfile::ReadFlc(b, flc, &err)) << rel << ": " << err;
            EXPECT_EQ(flc.frameCount, 1) << rel;
            EXPECT_EQ(flc.width, 640) << rel;
            EXPECT_EQ(flc.height, 480) << rel;
            EXPECT_TRUE(flc.hasPalette) << rel;
            EXPECT_EQ(flc.palettes[0], master) << rel;
            EXPECT_EQ(flc.frames[1], flc.frames[0]) << rel << ": the ring frame leads back to the picture";
            frames.insert(AsText(flc.frames[0]));
        } else {
            std::vector<int16_t> pcm = cmpfile::Decode(b);
            EXPECT_EQ(pcm.size(), size_t(cmpfile::CMP_RATE)) << rel;
            EXPECT_EQ(Peak(pcm), 0) << rel;
        }
    }
    // "or" and "o" are different characters' pictures.
    EXPECT_EQ(frames.size(), 4u);
    EXPECT_NE(RunTool("'" + Bin("vrellmedia").string() + "' '" + Data().string() + "' '" + out.string() +
                  "' --only or22.flc --only orvvvt29.cmp"),
              0);
    fs::remove_all(out);
}

// The tool refuses a line table that misses a clip the game asks for, holds
// one it never asks for, or repeats a number.
TEST(VrellMedia, ToolRefusesAnIncompleteLineTable)
{
    fs::path data = TempDir("data");
    fs::create_directories(data / "traitor");
    fs::create_directory_symlink(Data() / "palette", data / "palette");
    fs::create_directory_symlink(Data() / "fonts", data / "fonts");
    fs::copy_file(Data() / "traitor/captions.txt", data / "traitor/captions.txt");
    fs::copy_file(Data() / "traitor/caseclips.txt", data / "traitor/caseclips.txt");
    fs::copy_file(Data() / "traitor/tracerlines.txt", data / "traitor/tracerlines.txt");
    std::vector<std::string> lines;
    {
        std::ifstream in(Data() / "traitor/taunts.txt");
        for (std::string l; std::getline(in, l);) lines.push_back(l);
    }
    auto runWith = [&](const std::function<void(std::vector<std::string>&)>& edit) {
        std::vector<std::string> l = lines;
        edit(l);
        std::ofstream o(data / "traitor/taunts.txt");
        for (const auto& s : l) o << s << "\n";
        o.close();
        return RunTool("env PATH=/nonexistent '" + Bin("vrellmedia").string() + "' '" + data.string() + "' '" +
                   (data / "out").string() + "' --only orvvvt1.cmp");
    };
    EXPECT_EQ(runWith([](auto&) {}), 0);
    EXPECT_NE(runWith([](auto& l) { std::erase_if(l, [](const std::string& s) { return s.rfind("27\t", 0) == 0; }); }), 0);
    EXPECT_NE(runWith([](auto& l) { l.push_back("29\tOne more."); }), 0);
    EXPECT_NE(runWith([](auto& l) { l.push_back("4\tAgain."); }), 0);
    EXPECT_NE(runWith([](auto& l) { l.push_back("five\tNo number."); }), 0);
    // The case clips: each of 1a, 1b, 2a, 2b, 3a and 3b once, and no other.
    runWith([](auto&) {});
    std::vector<std::string> cases;
    {
        std::ifstream in(Data() / "traitor/caseclips.txt");
        for (std::string l; std::getline(in, l);) cases.push_back(l);
    }
    auto runWithCases = [&](const std::function<void(std::vector<std::string>&)>& edit) {
        std::vector<std::string> l = cases;
        edit(l);
        std::ofstream o(data / "traitor/caseclips.txt");
        for (const auto& s : l) o << s << "\n";
        o.close();
        return RunTool("env PATH=/nonexistent '" + Bin("vrellmedia").string() + "' '" + data.string() + "' '" +
                       (data / "out").string() + "' --only orvvvc2a.cmp");
    };
    EXPECT_EQ(runWithCases([](auto&) {}), 0);
    EXPECT_NE(runWithCases([](auto& l) { std::erase_if(l, [](const std::string& s) { return s.rfind("3b\t", 0) == 0; }); }), 0);
    EXPECT_NE(runWithCases([](auto& l) { l.push_back("4a\tOne more."); }), 0);
    EXPECT_NE(runWithCases([](auto& l) { l.push_back("2a\tAgain."); }), 0);
    // The tracer's lines: every clip the introduction and the tracer play,
    // once, and no other.
    runWithCases([](auto&) {});
    std::vector<std::string> tracer;
    {
        std::ifstream in(Data() / "traitor/tracerlines.txt");
        for (std::string l; std::getline(in, l);) tracer.push_back(l);
    }
    auto runWithTracer = [&](const std::function<void(std::vector<std::string>&)>& edit) {
        std::vector<std::string> l = tracer;
        edit(l);
        std::ofstream o(data / "traitor/tracerlines.txt");
        for (const auto& s : l) o << s << "\n";
        o.close();
        return RunTool("env PATH=/nonexistent '" + Bin("vrellmedia").string() + "' '" + data.string() + "' '" +
                       (data / "out").string() + "' --only trancl1.cmp");
    };
    EXPECT_EQ(runWithTracer([](auto&) {}), 0);
    EXPECT_NE(runWithTracer([](auto& l) {
                  std::erase_if(l, [](const std::string& s) { return s.rfind("tracer/traver7.cmp\t", 0) == 0; });
              }),
              0);
    EXPECT_NE(runWithTracer([](auto& l) { l.push_back("tracer/traver8.cmp\tOne more."); }), 0);
    EXPECT_NE(runWithTracer([](auto& l) { l.push_back("intro/vv_01.cmp\tAgain."); }), 0);
    fs::remove_all(data);
}

// The built game directory and CD, read by the game's own loaders.
class StagedTaunts : public ::testing::Test {
protected:
    void SetUp() override
    {
        build_ = BuildDir();
        if (build_.empty()) GTEST_SKIP() << "no built game directory beside the test binary";
        char buf[4096];
        ASSERT_NE(getcwd(buf, sizeof buf), nullptr);
        savedCwd_ = buf;
        Plat_Shutdown();
        Plat_SelectBackend(PLAT_BACKEND_HEADLESS);
        ASSERT_EQ(Plat_Init(), 0);
        ASSERT_EQ(InitSound(SOS_DETECTED_DRIVER_ID, 0x220, 5, 5, 22050, 0, 102400, 10240), 0);
        InitMedia();
    }
    void TearDown() override
    {
        if (build_.empty()) return;
        ShutdownMedia();
        ShutdownSound();
        Plat_Shutdown();
        Dos_ResetDrives();
        (void)!chdir(savedCwd_.c_str());
    }
    // The game's paths are relative to the current directory of drive C.
    void EnterDir(const std::string& dir)
    {
        ASSERT_EQ(chdir(dir.c_str()), 0);
        Dos_ResetDrives();
        ASSERT_EQ(Dos_MapDrive('C', dir.c_str()), 0);
    }
    std::string build_, savedCwd_;
};

TEST_F(StagedTaunts, EveryPictureOpensAsOneFrameWithThePalette)
{
    EnterDir(build_ + "/cd");
    assetio::Palette master = Master();
    std::set<std::string> seen; // the screens' bytes
    const uint8_t savedWrite = FLC_WritePalette, savedKeep = FLC_KeepPalette;
    // As the taunt shows a picture: its palette kept for the fade, not written.
    FLC_WritePalette = 0;
    FLC_KeepPalette = 1;
    for (int who = 0; who < 10; ++who)
        for (int n = 0; n < 22; ++n) {
            std::string rel = PictureRel(who, n);
            SCOPED_TRACE(rel);
            std::memset(FLC_PaletteCopy, 0, sizeof FLC_PaletteCopy);
            TFlic* flic = OpenFlic(Dos(rel).c_str(), FLC_PRELOAD, 0, 0.0f);
            ASSERT_NE(flic, nullptr);
            EXPECT_EQ(flic->Header.Frames, 1);
            EXPECT_EQ(flic->Header.Width, 640);
            EXPECT_EQ(flic->Header.Height, 480);
            ASSERT_NE(flic->Frames[0].Header, nullptr);
            EXPECT_EQ(DecodeFrame(flic, flic->Frames[0].Header, flic->Frames[0].Data), 0);
            CloseFlic(flic);
            EXPECT_EQ(std::memcmp(FLC_PaletteCopy, master.data(), 768), 0);
            std::vector<uint8_t> screen(MW_ScreenPixels, MW_ScreenPixels + 640 * 480);
            int lit = 0;
            for (uint8_t px : screen) lit += px != 0;
            EXPECT_GT(lit, 640 * 480 / 20) << "a picture, not a black page";
            EXPECT_TRUE(seen.insert(AsText(screen)).second) << "the same picture as another";
            // Also in the game directory, as every generator's output is.
            EXPECT_TRUE(fs::exists(build_ + "/gamedir/" + rel));
        }
    FLC_WritePalette = savedWrite;
    FLC_KeepPalette = savedKeep;
}

TEST_F(StagedTaunts, EveryClipLoadsThroughTheGameDecoder)
{
    EnterDir(build_ + "/gamedir");
    const bool voices = EspeakInstalled();
    for (int who = 0; who < 10; ++who) {
        std::set<std::string> byNumber;
        for (int n : ClipsAsked()) {
            std::string rel = ClipRel(who, n);
            SCOPED_TRACE(rel);
            int32_t bytes = 0;
            uint8_t* pcm = LoadAdpcmFile(Dos(rel).c_str(), 16, &bytes);
            ASSERT_NE(pcm, nullptr);
            EXPECT_GE(bytes, 2 * cmpfile::CMP_RATE / 2) << "at least half a second";
            int peak = 0;
            for (int32_t i = 0; i + 1 < bytes; i += 2) peak = std::max(peak, std::abs(assetio::Get16s(pcm + i)));
            FreeSampleBuffer(pcm, 1);
            assetio::Bytes raw;
            ASSERT_TRUE(assetio::ReadWholeFile(rel, raw));
            EXPECT_TRUE(byNumber.insert(AsText(raw)).second || !voices) << "each number says something else";
            if (voices) {
                EXPECT_GT(peak, 20000) << "speech at a common level";
            }
            EXPECT_TRUE(fs::exists(build_ + "/cd/" + rel));
        }
    }
    // The case clips the event details play: one of four per character.
    for (int who = 0; who < 10; ++who)
        for (const char* name : {"2a", "2b", "3a", "3b"}) {
            std::string rel = CaseClipRel(who, name);
            SCOPED_TRACE(rel);
            int32_t bytes = 0;
            uint8_t* pcm = LoadAdpcmFile(Dos(rel).c_str(), 16, &bytes);
            ASSERT_NE(pcm, nullptr);
            EXPECT_GE(bytes, 2 * cmpfile::CMP_RATE / 2) << "at least half a second";
            FreeSampleBuffer(pcm, 1);
            EXPECT_TRUE(fs::exists(build_ + "/cd/" + rel));
        }
    // Each character has a voice of his or her own.
    if (voices) {
        std::set<std::string> byCharacter;
        for (int who = 0; who < 10; ++who) {
            assetio::Bytes raw;
            ASSERT_TRUE(assetio::ReadWholeFile(ClipRel(who, 26), raw));
            EXPECT_TRUE(byCharacter.insert(AsText(raw)).second) << kCodes[who];
        }
    }
}

// The introduction's films open through the game's reader from the CD's
// intro folder (IntroDir "intro\"), each long enough for every frame the
// introduction plays to: vv_intro.flc to frames 10, 170 and 252, then on to
// its end; vv_intr2.flc to 10, 80, 228, 335 and 370, then on to its end; the
// alarm strip vv_alarc.flc is one frame.
TEST_F(StagedTaunts, IntroductionFilmsHoldEveryFrameTheIntroductionWaitsOn)
{
    EnterDir(build_ + "/cd");
    struct Case {
        const char* rel;
        int lastWaitedOn;
    };
    const Case cases[] = {{"intro/vv_intro.flc", 252}, {"intro/vv_intr2.flc", 370}, {"intro/vv_alarc.flc", 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.rel);
        TFlic* flic = OpenFlic(Dos(c.rel).c_str(), FLC_PRELOAD, 0, 0.0f);
        ASSERT_NE(flic, nullptr);
        if (c.lastWaitedOn > 0) {
            // Past the last frame waited on, so that "on to its end" still plays.
            EXPECT_GT(flic->Header.Frames, c.lastWaitedOn);
            EXPECT_EQ(flic->Header.Width, 640);
            EXPECT_EQ(flic->Header.Height, 480);
        } else {
            EXPECT_EQ(flic->Header.Frames, 1);
            EXPECT_LE(10 + flic->Header.Width, 640);
        }
        CloseFlic(flic);
        EXPECT_TRUE(fs::exists(build_ + "/gamedir/" + c.rel));
    }
}

// Every voice of the introduction and the tracer, under the folders the game
// reads them from (intro\, sysvoice\, tracer\), in the game directory and on
// the CD, loads through the game's decoder.
TEST_F(StagedTaunts, IntroductionAndTracerVoicesLoad)
{
    EnterDir(build_ + "/gamedir");
    std::vector<std::string> rels = {"sysvoice/systrac1.cmp", "sysvoice/syslead1.cmp", "sysvoice/syswarn1.cmp"};
    for (int k = 1; k <= 8; ++k) rels.push_back("intro/vv_0" + std::to_string(k) + ".cmp");
    for (int k = 1; k <= 11; ++k) rels.push_back("tracer/trancl" + std::to_string(k) + ".cmp");
    for (int k = 1; k <= 7; ++k) rels.push_back("tracer/traver" + std::to_string(k) + ".cmp");
    for (int k = 1; k <= 6; ++k) rels.push_back("tracer/trafcl" + std::to_string(k) + ".cmp");
    ASSERT_EQ(rels.size(), 35u);
    for (const auto& rel : rels) {
        SCOPED_TRACE(rel);
        int32_t bytes = 0;
        uint8_t* pcm = LoadAdpcmFile(Dos(rel).c_str(), 16, &bytes);
        ASSERT_NE(pcm, nullptr);
        EXPECT_GE(bytes, 2 * cmpfile::CMP_RATE / 2) << "at least half a second";
        FreeSampleBuffer(pcm, 1);
        EXPECT_TRUE(fs::exists(build_ + "/cd/" + rel));
    }
}

} // namespace
