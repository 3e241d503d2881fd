// The maps sector played through the built game: the maps door of a new
// world opens the world view; a click on a country selects it; the regional
// view shows its region; the filter panel paints every colouring mode with
// its legend; the country overview composes its picture and opens a
// statistics page; the exit goes back to the hub; the Country Locator
// chooses a country of another region; and with the clock running on the map
// the date moves.
#include <array>
#include <sstream>

#include "game/e2e_fixture.h"
#include "game/game_run.h"

using namespace e2e;

namespace {

// The palette's colour of an index (data/palette/master.txt).
std::array<uint8_t, 3> PaletteColour(int index)
{
    std::ifstream in(fs::path(VV_SOURCE_DIR) / "data" / "palette" / "master.txt");
    std::string line;
    while (std::getline(in, line)) {
        if (line.empty() || line[0] == '#') continue;
        std::istringstream s(line);
        int i, r, g, b;
        if (s >> i >> r >> g >> b && i == index) return {uint8_t(r), uint8_t(g), uint8_t(b)};
    }
    return {0, 0, 0};
}

// The middle of a country's longest painted run on a map (its fill file).
bool CountryPoint(const fs::path& rle, int country, int* px, int* py)
{
    const std::string bytes = gamerun::ReadText(rle);
    if (bytes.size() < 696) return false;
    auto i32 = [&](size_t at) {
        return int32_t(uint8_t(bytes[at]) | uint8_t(bytes[at + 1]) << 8 | uint8_t(bytes[at + 2]) << 16 |
                       uint32_t(uint8_t(bytes[at + 3])) << 24);
    };
    const int32_t off = i32(size_t(country) * 4);
    if (off < 0) return false;
    size_t p = 696 + size_t(off) + 8;
    int x = 11, y = 64, best = 0;
    while (p < bytes.size() && bytes[p] != 0) {
        const uint8_t code = uint8_t(bytes[p++]);
        if (code > 3) continue;
        const int n = uint8_t(bytes[p++]);
        if (code == 1) x += n;
        else if (code == 2) y += n, x = 11;
        else {
            if (n > best) best = n, *px = x + n / 2, *py = y;
            x += n;
        }
    }
    return best > 0;
}

struct Shot {
    std::vector<uint8_t> px;
    int w = 0, h = 0;
    std::array<uint8_t, 3> At(int x, int y) const
    {
        const size_t i = (size_t(y) * size_t(w) + size_t(x)) * 4;
        return {px[i], px[i + 1], px[i + 2]};
    }
    int Differing(const Shot& o, int x1, int y1, int x2, int y2) const
    {
        int n = 0;
        for (int y = y1; y < y2; ++y)
            for (int x = x1; x < x2; ++x) n += At(x, y) != o.At(x, y);
        return n;
    }
    int Lit(int x1, int y1, int x2, int y2) const
    {
        int n = 0;
        for (int y = y1; y < y2; ++y)
            for (int x = x1; x < x2; ++x) {
                auto c = At(x, y);
                n += c[0] + c[1] + c[2] > 0;
            }
        return n;
    }
};

Shot Load(const fs::path& p)
{
    Shot s;
    s.px = ReadPng(p, &s.w, &s.h);
    return s;
}

} // namespace

TEST_F(EndToEnd, TheMapsSectorShowsTheWorldItsRegionsModesAndOverview)
{
    // France (53): a point of it on the world map.
    int fx = 0, fy = 0;
    ASSERT_TRUE(CountryPoint(gamerun::BuildDir() / "cd" / "vexmaps" / "wo.rle", 53, &fx, &fy));
    std::ostringstream script;
    // The clock is stopped first (the clock speed dialog, 0), so that no
    // world event's message takes a click meant for the map; it runs again
    // (1) at the end, where the date must move.
    script << "wait 20000\n" << kLoginAndNewWorld << R"(
key c
wait 500
key 0
wait 8000
# the maps door opens the world view, the U.S. selected
click 320 290
wait 8000
shot world.png
)" << "move " << fx << " " << fy << "\nwait 1000\npress\nwait 100\nrelease\nwait 1500\nshot selected.png\n"
           << R"(
# the regional view of France's region
click 605 212
wait 4000
shot region.png
# the filter panel: every page and every mode
click 158 438
wait 2000
)";
    static const int kPageX[5] = {216, 261, 306, 351, 396};
    static const int kModeX[6] = {193, 238, 283, 328, 373, 418};
    for (int p = 0; p < 5; ++p) {
        script << "click " << kPageX[p] << " 424\nwait 1500\n";
        for (int m = 0; m < 6; ++m) {
            if (p == 1 && m == 5) continue; // the Economics page has five modes
            script << "click " << kModeX[m] << " 459\nwait 1500\nshot mode_" << p << m << ".png\n";
        }
    }
    script << R"(
# the panel closes
click 158 438
wait 2000
# the country overview and its rear quadrant's statistics
click 595 247
wait 6000
shot overview.png
click 300 200
wait 2000
shot rear.png
click 300 200
wait 1500
# the exit goes back to the maps door; the door opens the view left last
click 590 440
wait 8000
shot back.png
click 320 290
wait 8000
click 594 165
wait 8000
# the regional view of France's region; the Locator takes Japan (J, then one
# down) and loads its region's map
click 605 212
wait 4000
shot region_eu.png
key /
wait 500
key j
wait 200
key Down
wait 200
key Enter
wait 4000
shot located.png
# the clock runs again: the days go by on the map
key c
wait 500
key 1
wait 8000
shot date1.png
wait 30000
shot date2.png
quit
)";
    const int rc = game_->ExecGame(script.str(), {"/s"}, 300);
    ASSERT_NE(rc, -1) << "the game did not end within its time";
    ExpectCleanEnd(rc);

    const auto select = PaletteColour(254);
    // The world view with the U.S. selected, then France.
    const Shot world = Load(shots_ / "world.png"), selected = Load(shots_ / "selected.png");
    ASSERT_FALSE(world.px.empty());
    ASSERT_FALSE(selected.px.empty());
    EXPECT_NE(world.At(fx, fy), select);
    EXPECT_EQ(selected.At(fx, fy), select);
    // The regional view is another picture of the map.
    const Shot region = Load(shots_ / "region.png");
    EXPECT_GT(region.Differing(selected, 11, 64, 512, 335), 10000);

    // Every mode paints the map anew and draws a legend below it.
    Shot previous = region;
    int modes = 0;
    for (int p = 0; p < 5; ++p)
        for (int m = 0; m < 6; ++m) {
            if (p == 1 && m == 5) continue;
            const Shot s = Load(shots_ / ("mode_" + std::to_string(p) + std::to_string(m) + ".png"));
            ASSERT_FALSE(s.px.empty()) << p << m;
            EXPECT_GT(s.Lit(11, 339, 512, 399), 100) << "legend of page " << p << " mode " << m;
            EXPECT_GT(s.Differing(previous, 11, 64, 512, 399), 0) << "page " << p << " mode " << m;
            previous = s;
            ++modes;
        }
    EXPECT_EQ(modes, 29);
    // The date at the bottom right moved on.
    const Shot d1 = Load(shots_ / "date1.png"), d2 = Load(shots_ / "date2.png");
    EXPECT_GT(d2.Differing(d1, 560, 465, 640, 476), 0);
    // The overview's picture and a statistics page.
    const Shot overview = Load(shots_ / "overview.png"), rear = Load(shots_ / "rear.png");
    EXPECT_GT(overview.Lit(0, 127, 562, 437), 20000);
    EXPECT_GT(rear.Differing(overview, 145, 255, 500, 323), 1000);
    for (const char* s : {"world", "mode_00", "overview", "rear"})
        EXPECT_EQ(CompareShot(shots_ / (std::string(s) + ".png"), std::string("e2e_maps_") + s), "");
    // The Locator's country is selected on its own region's map.
    int jx = 0, jy = 0;
    ASSERT_TRUE(CountryPoint(gamerun::BuildDir() / "cd" / "vexmaps" / "as_ne.rle", 78, &jx, &jy));
    const Shot europe = Load(shots_ / "region_eu.png"), located = Load(shots_ / "located.png");
    ASSERT_FALSE(located.px.empty());
    EXPECT_NE(europe.At(jx, jy), select);
    EXPECT_EQ(located.At(jx, jy), select);
    EXPECT_GT(located.Differing(europe, 11, 64, 512, 335), 10000);
    // Back at the hub.
    EXPECT_GT(Load(shots_ / "back.png").Differing(overview, 0, 0, 640, 480), 100000);
}

// A quick click: the pointer rests on Brazil (lit as hovered), then moves onto
// Argentina and presses at once, with no rest there: Argentina is selected,
// not the country hovered before.
TEST_F(EndToEnd, AQuickClickSelectsTheCountryUnderThePointer)
{
    int bx = 0, by = 0, ax = 0, ay = 0;
    ASSERT_TRUE(CountryPoint(gamerun::BuildDir() / "cd" / "vexmaps" / "wo.rle", 19, &bx, &by)); // Brazil
    ASSERT_TRUE(CountryPoint(gamerun::BuildDir() / "cd" / "vexmaps" / "wo.rle", 4, &ax, &ay));  // Argentina
    std::ostringstream s;
    s << "wait 20000\n" << kLoginAndNewWorld << "key c\nwait 500\nkey 0\nwait 8000\nclick 320 290\nwait 8000\n"
      << "move " << bx << " " << by << "\nwait 1000\nmove " << ax << " " << ay << "\npress\nwait 100\nrelease\n"
      << "wait 2000\nmove 600 400\nwait 1000\nshot quick.png\nquit\n";
    int rc = game_->ExecGame(s.str(), {"/s"}, 300);
    ASSERT_NE(rc, -1) << "the game did not end within its time";
    ExpectCleanEnd(rc);
    const Shot shot = Load(shots_ / "quick.png");
    ASSERT_FALSE(shot.px.empty());
    const auto select = PaletteColour(254);
    EXPECT_EQ(shot.At(ax, ay), select) << "Argentina is selected";
    EXPECT_NE(shot.At(bx, by), select) << "Brazil is not";
}

// The built game, the way a player first lost the pointer: world map, a
// country, OVERVIEW, WORLD, the country, OVERVIEW again. At each rest the
// pointer is moved one pixel and shot again at the same moment: the two
// frames differ only where the arrow stands.
TEST_F(EndToEnd, ThePointerStaysDrawnBackAndForthBetweenTheOverviewAndTheWorld)
{
    int fx = 0, fy = 0;
    ASSERT_TRUE(CountryPoint(gamerun::BuildDir() / "cd" / "vexmaps" / "wo.rle", 53, &fx, &fy)); // France
    const std::string france = "move " + std::to_string(fx) + " " + std::to_string(fy) +
                               "\nwait 1000\npress\nwait 100\nrelease\nwait 1500\n";
    auto rest = [](const std::string& name) {
        return "move 530 380\nwait 800\nshot " + name + "_a.png\nmove 531 381\nshot " + name + "_b.png\n";
    };
    std::ostringstream s;
    s << "wait 20000\n" << kLoginAndNewWorld << "key c\nwait 500\nkey 0\nwait 8000\nclick 320 290\nwait 8000\n"
      << france << "click 595 247\nwait 5000\n" << rest("overview") << "click 594 165\nwait 5000\n" << rest("world")
      << france << rest("again") << "click 595 247\nwait 5000\n" << rest("overview2") << "quit\n";
    const int rc = game_->ExecGame(s.str(), {"/s"}, 300);
    ASSERT_NE(rc, -1) << "the game did not end within its time";
    ExpectCleanEnd(rc);
    for (const char* name : {"overview", "world", "again", "overview2"}) {
        const Shot a = Load(shots_ / (std::string(name) + "_a.png")), b = Load(shots_ / (std::string(name) + "_b.png"));
        ASSERT_FALSE(a.px.empty() || b.px.empty()) << name;
        // The arrow at (530, 380) and at (531, 381), within 32 pixels of them.
        EXPECT_GT(a.Differing(b, 498, 348, 564, 414), 10) << name;
        EXPECT_EQ(a.Differing(b, 0, 0, 640, 480), a.Differing(b, 498, 348, 564, 414)) << name;
    }
}
