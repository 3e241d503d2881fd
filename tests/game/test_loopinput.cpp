// The main loop rests between the player's moves as it does alone: on the
// world map, a pointer that rests on a country, a press that selects it, the
// command box on the left edge and back, the Event Vortex host corner and
// back, then a rest of three seconds. Run once resting and once kept polling
// (a poll hook of the test's own keeps it polling), the game goes the same
// at every step: what is lit, selected and open, the crosshair, the clock,
// the screen and the time, and when the clock and the hover test are due.
// Each step ends with Ctrl+Q, which ends the loop
// there; the next step's loop goes on from the same state. Then a window
// closed while the game starts, and a press on the command box over a lit
// country.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "engine/sosui.h"
#include "advisors/ADVISOR1.h"
#include "advisors/advcalls.h"
#include "advisors/gestures.h"
#include "game/ENTRANC1.h"
#include "game/NIMBRA.h"
#include "game/login.h"
#include "game/e2e_fixture.h"
#include "game/player_run.h"
#include "game/script_run.h"
#include "engine/VEXILGUI.h"
#include "platform/framebuf.h"
#include "platform/headless.h"
#include "platform/plat.h"
#include "sectors/CFILL.h"
#include "sectors/sectorbar.h"
#include "sectors/sectorservices.h"
#include "shell/gamestate.h"
#include "shell/voicequeue.h"
#include "world_run.h"

namespace {
namespace fs = std::filesystem;

fs::path GameDir() { return fs::read_symlink("/proc/self/exe").parent_path().parent_path() / "gamedir"; }

void Watching() {}

constexpr int16_t US = 162, GERMANY = 58, FRANCE = 53;

std::vector<std::map<std::string, std::string>> Steps(bool watched)
{
    int code = -1;
    const auto lines = worldrun::LinesOfChild(
        GameDir(), watched ? "restinput_polled" : "restinput_rested",
        [watched](const fs::path& dir, const fs::path& result) {
            if (!std::freopen("/dev/null", "w", stdout)) std::_Exit(2);
            worldrun::StartGame(dir);
            worldrun::NewWorld(19930101);
            GameState.ClockSpeed = 1;
            JumpToEntrance();
            MapsJumpPoint_CLICK(nullptr);
            int gx = 0, gy = 0, fx = 0, fy = 0;
            if (!scriptrun::LongestRunMiddle(GERMANY, &gx, &gy) || !scriptrun::LongestRunMiddle(FRANCE, &fx, &fy)) std::_Exit(3);
            // A point of the host corner with no control over it (the
            // advisors' call buttons stand in part of it).
            int hx = -1, hy = -1;
            for (int y = 470; y >= 407 && hx < 0; --y)
                for (int x = 2; x < 88 && hx < 0; ++x)
                    if (FindZoneAt(GUI_ScreenStack, x, y) == VORTEX_VirtualHostCorner && !FindControlAt(GUI_ScreenStack, x, y))
                        hx = x, hy = y;
            if (hx < 0) std::_Exit(6);
            if (watched) Plat_AddPollHook(Watching);
            const std::string de = std::to_string(gx) + " " + std::to_string(gy) + "\n";
            const std::string corner = std::to_string(hx) + " " + std::to_string(hy) + "\n";
            const std::string fr = std::to_string(fx) + " " + std::to_string(fy) + "\n";
            const std::vector<std::string> steps = {
                "wait 10\nmove " + de + "wait 240\n",                 // resting on the country, not yet a quarter second
                "wait 30\n",                                          // past the quarter second
                "press\nwait 50\nrelease\nwait 300\n",                // the press selects it
                "move 2 200\nwait 1500\n",                            // the left edge: the command box, past a clock step
                "move " + fr + "wait 5\n",                            // back on the map, off the box's widened zone
                "move " + corner + "wait 300\n",                      // the host corner
                "move " + fr + "wait 300\n",                          // back on the map, France lit
                "wait 3000\n",                                        // three seconds of rest
                "wait 20\n",                                          // six popularity notices queued
            };
            FILE* f = std::fopen(result.c_str(), "w");
            if (!f) std::_Exit(4);
            const uint64_t t0 = Plat_NowMicros();
            const int32_t seconds0 = GameState.GameSeconds;
            for (const std::string& s : steps) {
                // The notices a month's end queues: no change of popularity
                // waits, so they show nothing; one is taken a pass.
                if (&s == &steps.back())
                    for (int i = 0; i < 6; ++i) QueueVoiceMessage(nullptr, VOICE_POPULARITY, 0, 0, 0, 0);
                if (Headless_SetScript((s + "key Ctrl+Q\n").c_str()) != 0) std::_Exit(5);
                RunMainLoop();
                GameState.QuitRequested = 0;
                uint64_t screen = 1469598103934665603ull;
                worldrun::Mix(screen, MW_ScreenPixels, sizeof MW_ScreenPixels);
                std::fprintf(f,
                             "us %llu clock %u hours %d hover %d pointer %d current %d active %d drawn %d cx %d cy %d "
                             "box %d host %d running %d screen %llu px %d py %d fx %d fy %d queue %d clockdue %u hoverdue %u busy %d\n",
                             (unsigned long long)(Plat_NowMicros() - t0), SOSClock,
                             (int)((GameState.GameSeconds - seconds0) / 3600), GameState.HoverCountry,
                             GameState.PointerCountry, GameState.CurrentCountry, GameState.CrosshairActive,
                             GameState.CrosshairDrawn, GameState.CrosshairX, GameState.CrosshairY,
                             AIDBOX_AidWindowShown, VirtualHostOpen, GameState.ClockIsRunning,
                             (unsigned long long)screen, GameState.PointerX, GameState.PointerY, fx, fy, (int)VOICE_QueueCount, (unsigned)TIMER_Slots[TIMER_CLOCK_SLOT],
                             (unsigned)TIMER_Slots[0] /* the hover timer */, (int)MainLoopWake().Busy);
            }
            std::fclose(f);
        },
        &code);
    EXPECT_EQ(code, 0);
    std::vector<std::map<std::string, std::string>> out;
    for (const std::string& l : lines) out.push_back(worldrun::Fields(l));
    return out;
}

TEST(GameAtRestWithInput, GoesStepByStepAsItWouldGoPolling)
{
    if (!worldrun::HasGameDir(GameDir())) GTEST_SKIP() << "no game directory built";
    const auto polled = Steps(true);
    const auto rested = Steps(false);
    ASSERT_EQ(polled.size(), 9u);
    ASSERT_EQ(rested.size(), 9u);
    for (size_t i = 0; i < rested.size(); ++i) {
        SCOPED_TRACE("step " + std::to_string(i + 1));
        for (const auto& [key, value] : polled[i]) EXPECT_EQ(rested[i].at(key), value) << key;
    }
    const auto& r = rested;
    const std::string us = std::to_string(US), de = std::to_string(GERMANY), fr = std::to_string(FRANCE);
    // A country is lit only after the pointer rested on it a quarter second.
    EXPECT_EQ(r[0].at("hover"), "-1");
    EXPECT_EQ(r[0].at("current"), us); // the player's own country at the start
    EXPECT_EQ(r[1].at("hover"), de);
    EXPECT_EQ(r[1].at("pointer"), de);
    // The press on the lit country selects it; the hover marks go.
    EXPECT_EQ(r[2].at("current"), de);
    EXPECT_EQ(r[2].at("hover"), "-1");
    EXPECT_EQ(r[2].at("pointer"), "-1");
    // The left edge opens the command box, stops the clock and puts the
    // cursor back in place of the crosshair.
    EXPECT_EQ(r[3].at("box"), "1");
    EXPECT_EQ(r[3].at("running"), "0");
    EXPECT_EQ(r[3].at("active"), "0");
    EXPECT_EQ(r[3].at("drawn"), "0");
    // Back on the map the box closes and gives the clock back, whose step
    // came due while the box was open: it steps at once; with no move after,
    // the crosshair comes on and is drawn where the pointer is.
    EXPECT_EQ(std::stoi(r[4].at("hours")), std::stoi(r[3].at("hours")) + 1);
    EXPECT_EQ(r[4].at("box"), "0");
    EXPECT_EQ(r[4].at("running"), "1");
    EXPECT_EQ(r[4].at("active"), "1");
    EXPECT_EQ(r[4].at("drawn"), "1");
    EXPECT_EQ(r[4].at("cx"), r[4].at("fx"));
    EXPECT_EQ(r[4].at("cy"), r[4].at("fy"));
    // The host corner opens the host panel, off the map: no crosshair.
    EXPECT_EQ(r[5].at("host"), "1");
    EXPECT_EQ(r[5].at("active"), "0");
    // Back on the map the panel closes and France is lit after its rest.
    EXPECT_EQ(r[6].at("host"), "0");
    EXPECT_EQ(r[6].at("hover"), fr);
    EXPECT_EQ(r[6].at("current"), de);
    EXPECT_EQ(r[6].at("drawn"), "1");
    // The clock runs a game hour a real second while nothing else happens:
    // three more hours in the last three seconds.
    EXPECT_EQ(std::stoi(r[7].at("hours")) - std::stoi(r[6].at("hours")), 3);
    // The voice queue takes one notice a pass, a pass a millisecond: the
    // six are gone within the twenty milliseconds.
    EXPECT_EQ(r[8].at("queue"), "0");
}

} // namespace

// A window closed while the game starts, before its opening: the game ends
// as its own exit ends it, with exit status 0 and no error report.
using e2e::EndToEnd;

TEST_F(EndToEnd, AWindowClosedWhileTheGameStartsEndsItAsItsExitDoes)
{
    const int rc = e2e::RunGame(dir_, Script("quit\n"), shots_, "/s", 60);
    ASSERT_NE(rc, -1) << "the game did not end within its time";
    ExpectCleanEnd(rc);
}

namespace {

// The name the login takes: set only when the login accepts one.
void NameNeverTaken()
{
    if (LOGIN_Name[0]) std::_Exit(7);
}

// The installed game as the player starts it ("/s"), its window closed while
// the login's name entry waits for the name: "Ad" typed, the close, then "a"
// and Enter.
[[noreturn]] void CloseAtLoginChild(const fs::path&)
{
    if (Headless_SetScript("wait 20000\ntype Ad\nwait 100\nquit\nwait 100\ntype a\nkey Enter\nwait 3000\n") != 0)
        std::_Exit(123);
    Plat_AddPollHook(NameNeverTaken);
    char a0[] = "vv", a1[] = "/s";
    char* argv[] = {a0, a1, nullptr};
    GameMain(2, argv);
    std::_Exit(8); // the game's main never returns
}

class WindowClose : public playerrun::PlayerTest {};

} // namespace

// Closed from a wait of its own (the login's name entry), the game ends
// there as its exit ends it, with status 0: the rest of the name and the
// Enter typed after it never log the player in (7 would say they did).
TEST_F(WindowClose, AtTheLoginItEndsTheGameThere)
{
    int status = -1;
    playerrun::LinesOfChild(*this, root_ / "close.txt", CloseAtLoginChild, &status);
    EXPECT_EQ(status, 0);
}

namespace {

// A new world's map, started in the child: the main loop then plays each
// script to its end (a Ctrl+Q after it hands the child back).
void StartOnTheMap(const fs::path& dir)
{
    if (!std::freopen("/dev/null", "w", stdout)) std::_Exit(2);
    worldrun::StartGame(dir);
    worldrun::NewWorld(19930101);
    JumpToEntrance();
    MapsJumpPoint_CLICK(nullptr);
}

void PlayOnTheMap(const std::string& s)
{
    if (Headless_SetScript((s + "key Ctrl+Q\n").c_str()) != 0) std::_Exit(5);
    RunMainLoop();
    GameState.QuitRequested = 0;
}

// A country lit at the map's west end, then the left edge: the command box
// slides over it, and the country stays the one under the pointer. A press
// on an empty point of the box over that country is a press on the box, not
// on the map: nothing is selected.
void BoxPressChild(const fs::path& dir, const fs::path& result)
{
    StartOnTheMap(dir);
    const auto play = PlayOnTheMap;
    const int16_t current = GameState.CurrentCountry;
    play("move 2 200\nwait 500\n");
    // Inside the open box: a point of a country other than the selected one,
    // with no control of the box over it, off the edge zone's first 5 pixels.
    int x0 = -1, y0 = -1;
    int16_t c = -1;
    for (int y = MapRect.Top + 2; y < 398 && x0 < 0; ++y)
        for (int x = 12; x < 94 && x0 < 0; ++x) {
            const int16_t k = CountryAtPoint(int16_t(x), int16_t(y));
            if (k < 0 || k == current || FindControlAt(GUI_ScreenStack, x, y)) continue;
            bool inland = true;
            for (int d = -2; d <= 2 && inland; ++d)
                inland = CountryAtPoint(int16_t(x + d), int16_t(y)) == k && CountryAtPoint(int16_t(x), int16_t(y + d)) == k;
            if (inland) x0 = x, y0 = y, c = k;
        }
    if (x0 < 0) std::_Exit(6);
    const std::string at = std::to_string(x0) + " " + std::to_string(y0) + "\n";
    play("move 300 200\nwait 300\nmove " + at + "wait 400\n");
    const int16_t lit = GameState.HoverCountry;
    play("move 2 " + std::to_string(y0) + "\nwait 500\nmove " + at + "wait 50\npress\nwait 50\nrelease\nwait 300\n");
    FILE* f = std::fopen(result.c_str(), "w");
    if (!f) std::_Exit(4);
    std::fprintf(f, "country %d lit %d box %d pointer %d before %d current %d\n", c, lit, AIDBOX_AidWindowShown,
                 GameState.PointerCountry, current, GameState.CurrentCountry);
    std::fclose(f);
}

} // namespace

TEST(MainLoopPress, APressOnTheCommandBoxOverALitCountrySelectsNothing)
{
    if (!worldrun::HasGameDir(GameDir())) GTEST_SKIP() << "no game directory built";
    int code = -1;
    const auto lines = worldrun::LinesOfChild(GameDir(), "boxpress", BoxPressChild, &code);
    EXPECT_EQ(code, 0);
    ASSERT_EQ(lines.size(), 1u);
    auto f = worldrun::Fields(lines[0]);
    EXPECT_EQ(f["lit"], f["country"]) << lines[0];
    EXPECT_EQ(f["box"], "1") << lines[0];
    EXPECT_EQ(f["pointer"], f["country"]) << lines[0];
    // The player's own country, selected when the world began, stays so.
    EXPECT_EQ(f["before"], std::to_string(US)) << lines[0];
    EXPECT_EQ(f["current"], f["before"]) << lines[0];
}

namespace {

// The map's pixels, as a hash.
uint64_t MapPixels()
{
    uint64_t h = 1469598103934665603ull;
    for (int y = MapRect.Top; y < MapRect.Bottom; ++y)
        for (int x = MapRect.Left; x < MapRect.Right; ++x) h = (h ^ MW_ScreenPixels[y * MW_SCREEN_W + x]) * 1099511628211ull;
    return h;
}

// The command box open on the left edge, then the pointer straight onto a
// point of the sea right of it (no country lights there): the box closes and
// the crosshair comes on; then off the map, the crosshair goes. Its line
// runs across the whole map, through where the box stood.
void BoxCrosshairChild(const fs::path& dir, const fs::path& result)
{
    StartOnTheMap(dir);
    const auto play = PlayOnTheMap;
    // Off the map: a point below it with neither the map nor the edge under it.
    int qx = -1, qy = -1;
    for (int y = MapRect.Bottom + 2; y < 470 && qx < 0; ++y)
        for (int x = 200; x < 500 && qx < 0; ++x) {
            THotSpot* z = FindZoneAt(GUI_ScreenStack, x, y);
            if ((!z || (z != MAP_MapZone && z != MAP_EdgeZone)) && !FindControlAt(GUI_ScreenStack, x, y)) qx = x, qy = y;
        }
    // The sea, well right of the box (96 wide) and within its rows.
    int px = -1, py = -1;
    for (int y = 150; y < 380 && px < 0; y += 3)
        for (int x = 150; x < 400 && px < 0; x += 3) {
            bool sea = FindZoneAt(GUI_ScreenStack, x, y) == MAP_MapZone;
            for (int d = -4; d <= 4 && sea; ++d)
                sea = CountryAtPoint(int16_t(x + d), int16_t(y)) == -1 && CountryAtPoint(int16_t(x), int16_t(y + d)) == -1;
            if (sea) px = x, py = y;
        }
    if (qx < 0 || px < 0) std::_Exit(6);
    const auto at = [](int x, int y) { return std::to_string(x) + " " + std::to_string(y) + "\n"; };
    play("move " + at(qx, qy) + "wait 300\n");
    const uint64_t before = MapPixels();
    play("move " + at(2, py) + "wait 500\n");
    const int open = AIDBOX_AidWindowShown;
    play("move " + at(px, py) + "wait 300\n");
    const int box = AIDBOX_AidWindowShown, on = GameState.CrosshairActive;
    play("move " + at(qx, qy) + "wait 300\n");
    FILE* f = std::fopen(result.c_str(), "w");
    if (!f) std::_Exit(4);
    std::fprintf(f, "open %d box %d on %d off %d same %d\n", open, box, on, GameState.CrosshairActive,
                 MapPixels() == before ? 1 : 0);
    std::fclose(f);
}

} // namespace

TEST(MainLoopPress, TheBoxClosedUnderTheCrosshairsLineLeavesTheMapAsItWas)
{
    if (!worldrun::HasGameDir(GameDir())) GTEST_SKIP() << "no game directory built";
    int code = -1;
    const auto lines = worldrun::LinesOfChild(GameDir(), "boxcrosshair", BoxCrosshairChild, &code);
    EXPECT_EQ(code, 0);
    ASSERT_EQ(lines.size(), 1u);
    // The box opened on the edge and closed on the sea, the crosshair on
    // there and gone off the map; the map shows what it showed before the
    // box opened, with no trace of the crosshair's line.
    EXPECT_EQ(lines[0], "open 1 box 0 on 1 off 0 same 1");
}
