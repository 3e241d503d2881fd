// The screens' media as the art and synth tools make them, read back through
// the game's own readers: the button archive, the animations and their frame
// events, the credits pictures, the music loops and the voice clips.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "engine/READFLC.h"
#include "engine/rleimage.h"
#include "platform/framebuf.h"
#include "tools/assetio.h"
#include "tools/cmpfile.h"
#include "tools/flcfile.h"
#include "tools/rlearchive.h"

namespace fs = std::filesystem;

namespace {

fs::path Bin(const char* tool) { return fs::read_symlink("/proc/self/exe").parent_path() / tool; }
fs::path Data() { return fs::path(VV_SOURCE_DIR) / "data"; }

int RunTool(const std::string& cmd) { return std::system((cmd + " >/dev/null 2>&1").c_str()); }

// What the build drew and mixed with both tools (the game directory's
// screens), so the tests read exactly what ships.
const fs::path& Media() {
    static fs::path dir = fs::read_symlink("/proc/self/exe").parent_path().parent_path() / "screens";
    return dir;
}

assetio::Bytes Read(const fs::path& p) {
    assetio::Bytes b;
    assetio::ReadWholeFile(p.string(), b);
    return b;
}

flcfile::Flc Flc(const std::string& rel) {
    flcfile::Flc f;
    std::string err;
    EXPECT_TRUE(flcfile::ReadFlc(Read(Media() / rel), f, &err)) << rel << ": " << err;
    return f;
}

TEST(ArtButtons, ArchiveHolds147ImagesOfTheListedSizes) {
    std::string path = (Media() / "vvimages.rle").string();
    std::vector<TRleImage*> one(148, nullptr), block(148, nullptr);
    ASSERT_EQ(LoadImageFile(path.c_str(), one.data(), 0, 147, 0), 147);
    // Read whole as the start-up does with enough memory: the same images.
    int32_t size = int32_t(fs::file_size(path));
    ASSERT_EQ(LoadImageFile(path.c_str(), block.data(), 0, 147, size), 147);
    int32_t total = 0;
    for (int i = 0; i < 147; ++i) {
        ASSERT_EQ(one[i]->TotalSize, block[i]->TotalSize);
        EXPECT_EQ(memcmp(one[i], block[i], size_t(one[i]->TotalSize)), 0) << i;
        total += one[i]->TotalSize;
    }
    EXPECT_EQ(total, size) << "nothing after the 147th image";
    struct Want {
        int first, last, w, h;
    };
    const Want table[] = {{0, 2, 48, 40},    {4, 6, 54, 39},     {8, 10, 27, 22},   {12, 12, 21, 26},
                          {118, 118, 21, 26}, {14, 14, 21, 26},  {13, 13, 88, 28},  {15, 17, 22, 25},
                          {18, 19, 48, 47},  {133, 133, 48, 47}, {20, 20, 60, 26},  {21, 23, 22, 25},
                          {24, 26, 22, 27},  {27, 32, 58, 26},   {33, 33, 90, 120},
                          // the status panel, the filter's two switches, the statistics
                          // button and the folder: one picture each
                          {3, 3, 413, 27},   {7, 7, 17, 17},     {11, 11, 17, 17},  {85, 85, 17, 17},
                          {140, 140, 46, 34},
                          {34, 36, 57, 25},  {37, 39, 29, 28},   {40, 42, 57, 25},  {43, 45, 27, 21},
                          // the advisors' call buttons: slot 0, then slots 1..5 normal,
                          // hover and selected; the out-of-office looks
                          {46, 48, 50, 44},  {49, 49, 49, 44},   {50, 53, 42, 44},  {54, 54, 49, 44},
                          {55, 58, 42, 44},  {59, 59, 49, 44},   {60, 63, 42, 44},  {120, 120, 50, 44},
                          {121, 121, 49, 44}, {122, 125, 42, 44}, {126, 126, 35, 36}, {127, 127, 43, 40},
                          {64, 69, 29, 28},  {70, 72, 58, 26},
                          // the command box: categories, Undo and Send, the dialog's
                          // three buttons, its list lamp, the aid window's footer
                          {73, 84, 40, 30},  {86, 88, 40, 30},   {89, 94, 40, 20},  {95, 103, 60, 26},
                          {104, 106, 22, 16}, {107, 111, 29, 28}, {112, 114, 25, 24}, {115, 117, 64, 27},
                          {119, 119, 96, 102}, {128, 132, 15, 26}, {134, 136, 42, 32}, {137, 139, 31, 22},
                          {141, 143, 17, 17}, {144, 146, 47, 22}};
    for (const Want& w : table)
        for (int i = w.first; i <= w.last; ++i) {
            rlearchive::Picture p = rlearchive::Render(one[i], 0);
            if (i >= 67 && i <= 69) {
                // The round button is transparent in its corners and its
                // last column; it never reaches past its cell.
                EXPECT_LE(p.w, w.w) << "image " << i;
                EXPECT_GE(p.w, w.w - 2) << "image " << i;
            } else {
                EXPECT_EQ(p.w, w.w) << "image " << i;
            }
            EXPECT_EQ(p.h, w.h) << "image " << i;
        }
    for (int i = 0; i < 147; ++i) {
        FreeImage(one[i]);
        FreeImage(block[i]);
    }
}

TEST(ArtButtons, VortexArchiveHoldsItsButtonsThenItsIcons) {
    std::string path = (Media() / "vortex.rle").string();
    std::vector<TRleImage*> images(43, nullptr);
    ASSERT_EQ(LoadImageFile(path.c_str(), images.data(), 0, 43, 0), 43);
    // The slot bar, then previous, next, backward and forward in their
    // normal, highlighted and pressed pictures (the game's order), then six
    // icon kinds for each of the five bars, nearest first.
    const int size[13][2] = {{281, 26}, {47, 22}, {31, 22}, {36, 34}, {37, 35}, {31, 22}, {36, 34},
                             {37, 35},  {31, 22}, {36, 34}, {37, 35}, {47, 22}, {47, 22}};
    const int icon[5] = {64, 65, 44, 30, 20};
    assetio::Palette pal;
    ASSERT_TRUE(assetio::LoadPalette((Data() / "palette/master.txt").string(), pal));
    auto red = [&](int c) { return pal[3 * c] >= 180 && pal[3 * c + 1] <= 90 && pal[3 * c + 2] <= 90; };
    int32_t buttons = 0;
    for (int i = 0; i < 43; ++i) {
        rlearchive::Picture p = rlearchive::Render(images[i], 0);
        int w = i < 13 ? size[i][0] : icon[(i - 13) % 5], h = i < 13 ? size[i][1] : icon[(i - 13) % 5];
        EXPECT_EQ(p.w, w) << "image " << i;
        EXPECT_EQ(p.h, h) << "image " << i;
        if (i < 13) buttons += images[i]->TotalSize;
        // The browsed bar's icons stand in the tracer's red circle: red at
        // the top, bottom, left and right of the icon's edge, the disc's
        // colour inside it; the other bars' icons have no circle.
        if (i >= 13 && p.w == w && p.h == h) {
            const int m = w / 2, edge[4][2] = {{m, 1}, {m, h - 2}, {1, m}, {w - 2, m}};
            for (const auto& e : edge)
                EXPECT_EQ(red(p.pixels[size_t(e[1]) * w + e[0]]), (i - 13) % 5 == 1) << "image " << i;
            EXPECT_FALSE(red(p.pixels[size_t(m) * w + m / 2])) << "image " << i;
        }
    }
    // The icons begin where the buttons end; nothing follows the last icon.
    std::vector<TRleImage*> icons(30, nullptr);
    ASSERT_EQ(LoadImageFile(path.c_str(), icons.data(), buttons, 30, 0), 30);
    for (int i = 0; i < 30; ++i) EXPECT_EQ(icons[i]->TotalSize, images[13 + i]->TotalSize) << i;
    int32_t total = buttons;
    for (int i = 13; i < 43; ++i) total += images[i]->TotalSize;
    EXPECT_EQ(total, int32_t(fs::file_size(path)));
    for (TRleImage* im : images) FreeImage(im);
    for (TRleImage* im : icons) FreeImage(im);
}

TEST(ArtButtons, EveryImageIsWhatTheGamesCaptureWouldWrite) {
    std::vector<TRleImage*> images;
    std::vector<int32_t> offsets;
    ASSERT_TRUE(rlearchive::ReadArchive((Media() / "vvimages.rle").string(), images, offsets));
    ASSERT_EQ(images.size(), 147u);
    for (size_t i = 0; i < images.size(); ++i) {
        // Draw it over colour 0 (the transparent colour) and capture it again.
        rlearchive::Picture p = rlearchive::Render(images[i], 0);
        memset(MW_ScreenPixels, 0, sizeof MW_ScreenPixels);
        for (int y = 0; y < p.h; ++y) memcpy(MW_ScreenPixels + size_t(y) * MW_SCREEN_W, &p.pixels[size_t(y) * p.w], p.w);
        TRleImage* again = CaptureRleImage(0, 0, p.w, p.h, 0);
        ASSERT_NE(again, nullptr) << i;
        ASSERT_EQ(again->TotalSize, images[i]->TotalSize) << "image " << i;
        EXPECT_EQ(again->SaveSize, images[i]->SaveSize) << "image " << i;
        EXPECT_EQ(memcmp(again, images[i], size_t(again->TotalSize)), 0) << "image " << i;
        FreeImage(again);
        FreeImage(images[i]);
    }
}

TEST(ArtAnimations, SizesAndFrameCountsTheCodeNeeds) {
    struct Want {
        const char* rel;
        int w, h, minFrames;
    };
    const Want table[] = {
        {"intro/logo_m.flc", 640, 480, 1},      {"intro/intro11.flc", 640, 480, 2},
        {"intro/intro13.flc", 640, 480, 49},    {"intro/intro20.flc", 640, 480, 28},
        {"vexflics/vv_enter.flc", 640, 480, 16}, {"vexflics/map_ei2.flc", 640, 480, 8},
        {"vexflics/cia_ei2.flc", 640, 480, 8},  {"vexflics/budget_e.flc", 640, 480, 8},
        {"vexflics/system_e.flc", 640, 480, 8}, {"vexflics/war_ei.flc", 640, 480, 1},
        {"vexflics/adviro_e.flc", 640, 480, 41}, {"vexflics/sys_exit.flc", 48, 40, 8},
        {"vexflics/vv_bkgd.flc", 640, 480, 1},  {"vexflics/warning.flc", 640, 480, 1},
        {"outro/po_rentr.flc", 640, 480, 67},   {"outro/panel_c.flc", 640, 480, 12},
        {"outro/panel_up.flc", 640, 480, 12},   {"outro/panel_no.flc", 640, 480, 12},
        {"outro/panel_h.flc", 640, 480, 1},     {"vexflics/ass1.flc", 640, 480, 30},
        {"vexflics/ass3.flc", 640, 480, 30},    {"vexflics/vor_bkgd.flc", 640, 480, 1},
    };
    assetio::Palette master;
    ASSERT_TRUE(assetio::LoadPalette((Data() / "palette/master.txt").string(), master));
    for (const Want& w : table) {
        flcfile::Flc f = Flc(w.rel);
        EXPECT_EQ(f.width, w.w) << w.rel;
        EXPECT_EQ(f.height, w.h) << w.rel;
        EXPECT_GE(f.frameCount, w.minFrames) << w.rel;
        ASSERT_TRUE(f.hasPalette) << w.rel;
        EXPECT_EQ(f.palettes[0], master) << w.rel << " carries the master palette";
        // The game's reader opens it too.
        TFlic flic{};
        EXPECT_EQ(OpenFlicFile(&flic, (Media() / w.rel).c_str()), 0) << w.rel;
        CloseFlicFile(&flic);
    }
}

// Each sector's exit icon, drawn at the place its screen gives it, lies
// wholly on the 640 x 480 screen, door and all. The room each place leaves to
// the screen's right and bottom edges is worked out by hand. The icons are
// read as the game directory has them (the art, map art and advisors' tools
// make them).
TEST(ArtAnimations, EveryExitIconLiesOnTheScreenWhereItsScreenDrawsIt) {
    struct Exit {
        const char* name;
        int x, y;         // where its screen draws it
        int right, below; // pixels from there to the screen's edges
    };
    const Exit exits[] = {
        {"sys_exit.flc", 587, 434, 53, 46}, // start menu, system sector, game over
        {"map_exit.flc", 585, 430, 55, 50}, // the map views
        {"map_exi3.flc", 585, 430, 55, 50}, // the country overview
        {"bud_exit.flc", 588, 430, 52, 50}, // the budget
        {"cia_exit.flc", 576, 423, 64, 57}, // the factbook
        {"war_exit.flc", 600, 420, 40, 60}, // the war room
        {"adv_exit.flc", 585, 430, 55, 50}, // the advisors' office
    };
    const fs::path flics = Media().parent_path() / "gamedir" / "vexflics";
    for (const Exit& e : exits) {
        SCOPED_TRACE(e.name);
        flcfile::Flc f;
        std::string err;
        ASSERT_TRUE(flcfile::ReadFlc(Read(flics / e.name), f, &err)) << err;
        EXPECT_GE(f.width, 1);
        EXPECT_LE(f.width, e.right) << "runs past the right edge at x " << e.x + f.width - 1;
        EXPECT_GE(f.height, 1);
        EXPECT_LE(f.height, e.below) << "runs past the bottom edge at y " << e.y + f.height - 1;
        // The game's reader sees the same size.
        TFlic flic{};
        ASSERT_EQ(OpenFlicFile(&flic, (flics / e.name).c_str()), 0);
        EXPECT_EQ(flic.Header.Width, f.width);
        EXPECT_EQ(flic.Header.Height, f.height);
        CloseFlicFile(&flic);
    }
}

TEST(ArtAnimations, PansArriveOnTheDoorsFirstFrame) {
    const std::map<std::string, std::string> doors = {{"map", "map_ei2"}, {"cia", "cia_ei2"},  {"bud", "budget_e"},
                                                      {"sys", "system_e"}, {"war", "war_ei"}, {"ad", "adviro_e"}};
    for (const auto& [code, door] : doors) {
        flcfile::Flc bg = Flc("vexflics/" + door + ".flc");
        for (const char* end : {"_xle", "_xre"}) {
            flcfile::Flc pan = Flc("vexflics/" + code + end + ".flc");
            ASSERT_GE(pan.frameCount, 2);
            EXPECT_EQ(pan.frames[pan.frameCount - 1], bg.frames[0]) << code << end;
        }
        for (const char* leave : {"_xl", "_xr"}) {
            flcfile::Flc pan = Flc("vexflics/" + code + leave + ".flc");
            EXPECT_NE(pan.frames[0], bg.frames[0]) << code << leave << " moves at once";
        }
    }
}

TEST(ArtAnimations, FilmEventFilesLoadAndNameSoundsThatExist) {
    const char* films[] = {"intro11", "intro12", "intro13", "intro14", "intro16",
                           "intro18", "intro19", "intro20", "intro21"};
    FLC_UseEventDir = 1;
    FLC_EventDir = (Media() / "intro").string() + "/";
    bool sample4 = false;
    for (const char* film : films) {
        std::string flc = (Media() / "intro" / (std::string(film) + ".flc")).string();
        TFlic* f = OpenFlic(flc.c_str(), FLC_STREAM, 512000, 0.0f);
        ASSERT_NE(f, nullptr) << film;
        std::string snd = (Media() / "intro" / (std::string(film) + ".snd")).string();
        ASSERT_EQ(LoadFrameEvents(f, snd.c_str()), 1) << film;
        std::vector<TFrameEvent*> lists = {f->BeforeEvents, f->AfterEvents};
        for (int i = 0; i <= f->Header.Frames; ++i) lists.push_back(f->Frames[i].Events);
        int starts = 0;
        for (TFrameEvent* e : lists)
            for (; e; e = e->Next) {
                EXPECT_LE(e->Opcode, FLCEV_MASTERVOLUME) << film;
                if (e->Name) {
                    EXPECT_TRUE(fs::exists(e->Name)) << film << ": " << e->Name;
                }
                if (e->Opcode == FLCEV_STARTSAMPLE) {
                    ++starts;
                    if (std::string(film) == "intro14" && e->B == 4) sample4 = true;
                }
            }
        EXPECT_EQ(starts, 1) << film << " narrates once";
        CloseFlic(f);
    }
    FLC_UseEventDir = 0;
    FLC_EventDir.clear();
    EXPECT_TRUE(sample4) << "intro14 starts its voice as active sample 4";
}

TEST(ArtPictures, CreditsPicturesReadAsPcxWithTheMasterPalette) {
    assetio::Palette master;
    ASSERT_TRUE(assetio::LoadPalette((Data() / "palette/master.txt").string(), master));
    for (const char* name : {"credit1.pcx", "credit2.pcx"}) {
        TPixmap* pm = NewPixmap(640, 480);
        ASSERT_NE(pm, nullptr);
        uint8_t pal[768];
        ASSERT_NE(LoadPcxPixmap(pm, (Media() / name).c_str(), pal), 0) << name;
        EXPECT_EQ(memcmp(pal, master.data(), 768), 0) << name;
        int lit = 0;
        for (int i = 0; i < 640 * 480; ++i) lit += pm->Pixels[i] != 0;
        EXPECT_GT(lit, 640 * 480 / 2) << name << " is a picture, not a black page";
        FreePixmap(pm);
    }
}

std::vector<int16_t> Pcm(const std::string& rel) { return cmpfile::Decode(Read(Media() / rel)); }

TEST(ArtSound, EveryScreensMusicLoopsWithoutAClick) {
    const char* music[] = {"music/rmapicon.cmp", "music/rciaicon.cmp", "music/budget.cmp", "music/rsysicon.cmp",
                           "music/warsol.cmp",   "music/intro24.cmp",  "music/cview1.cmp", "music/ibudscr.cmp",
                           "music/waroom.cmp",   "music/vorscre.cmp",  "music/accroom.cmp", "music/ice1.cmp",
                           "advisors/orv/thme_orv.cmp", "advisors/hux/thme_hux.cmp", "outro/outro.cmp",  "outro/panelmu1.cmp",
                           "outro/panelmu2.cmp", "intro/intro2.cmp"};
    for (const char* rel : music) {
        std::vector<int16_t> s = Pcm(rel);
        ASSERT_GT(s.size(), size_t(cmpfile::CMP_RATE * 10)) << rel;
        int peak = 0, step = 0;
        for (size_t i = 1; i < s.size(); ++i) {
            peak = std::max(peak, std::abs(int(s[i])));
            step = std::max(step, std::abs(s[i] - s[i - 1]));
        }
        EXPECT_GT(peak, 8000) << rel << " is audible";
        // The jump from the last sample back to the first is no larger than
        // the steps inside the piece.
        EXPECT_LE(std::abs(s.front() - s.back()), step) << rel;
    }
    std::vector<int16_t> outro = Pcm("outro/outro.cmp");
    EXPECT_GE(outro.size(), size_t(cmpfile::CMP_RATE * 30));
    EXPECT_LE(outro.size(), size_t(cmpfile::CMP_RATE * 90));
}

TEST(ArtSound, EffectsAndVoicesExistWithSensibleLengths) {
    struct Want {
        const char* rel;
        double minS, maxS;
    };
    const Want table[] = {{"vexsound/mouse1.cmp", 0.01, 0.3}, {"vexsound/acclite.cmp", 1, 4},
                          {"vexsound/vordata1.cmp", 1, 4},   {"music/iconadv.cmp", 0.1, 1},
                          {"vexsound/m_ctous.cmp", 0.05, 1}, {"vexsound/m_ctoc.cmp", 0.05, 1},
                          {"vexsound/po_rentr.cmp", 1, 4},   {"outro/paneldr.cmp", 0.3, 2},
                          {"vexsound/asgun1.cmp", 0.1, 1},   {"vexsound/asgun3.cmp", 0.1, 1.5},
                          {"vexsound/asbazo.cmp", 0.1, 1.5}, {"city/qbaby4.cmp", 5, 20},
                          {"sysvoice/sysin1.cmp", 0.5, 5},   {"sysvoice/sysin9.cmp", 0.5, 5},
                          {"sysvoice/sysexit1.cmp", 0.5, 5}, {"intro/sysopen7.cmp", 0.5, 6},
                          {"outro/mp1.cmp", 0.5, 6},         {"outro/mp28.cmp", 0.5, 6},
                          {"vexsound/vordata2.cmp", 0.5, 4}, {"vexsound/vordata4.cmp", 0.5, 4},
                          {"vexsound/vorradio.cmp", 1, 4},   {"sysvoice/sysin5.cmp", 0.5, 5}};
    for (const Want& w : table) {
        size_t n = Pcm(w.rel).size();
        EXPECT_GE(n, size_t(w.minS * cmpfile::CMP_RATE)) << w.rel;
        EXPECT_LE(n, size_t(w.maxS * cmpfile::CMP_RATE)) << w.rel;
    }
}

TEST(ArtSound, WithoutSpeechTheVoicesAreSilentClipsAndTheBuildGoesOn) {
    fs::path d = fs::temp_directory_path() / ("vvart-nospeech-" + std::to_string(getpid()));
    fs::remove_all(d);
    fs::create_directories(d / "empty");
    // A PATH without espeak-ng.
    std::string cmd = "PATH='" + (d / "empty").string() + "' " + Bin("synth").string() + " '" + Data().string() +
                      "' '" + d.string() + "' --only sysin1.cmp --only mp7.cmp";
    EXPECT_EQ(RunTool(cmd), 0);
    for (const char* rel : {"sysvoice/sysin1.cmp", "outro/mp7.cmp"}) {
        std::vector<int16_t> s = cmpfile::Decode(Read(d / rel));
        ASSERT_FALSE(s.empty()) << rel;
        for (int16_t v : s) ASSERT_EQ(v, 0) << rel;
    }
    fs::remove_all(d);
}

TEST(ArtSound, SameSourcesGiveTheSameFiles) {
    fs::path d = fs::temp_directory_path() / ("vvart-again-" + std::to_string(getpid()));
    fs::remove_all(d);
    ASSERT_EQ(RunTool(Bin("synth").string() + " '" + Data().string() + "' '" + d.string() +
                  "' --only rmapicon.cmp --only outro.cmp --only qbaby4.cmp"),
              0);
    ASSERT_EQ(RunTool(Bin("art").string() + " '" + Data().string() + "' '" + d.string() + "' --only adviro_e.flc"), 0);
    for (const char* rel : {"music/rmapicon.cmp", "outro/outro.cmp", "city/qbaby4.cmp", "vexflics/adviro_e.flc"})
        EXPECT_EQ(Read(d / rel), Read(Media() / rel)) << rel;
    fs::remove_all(d);
}

} // namespace
