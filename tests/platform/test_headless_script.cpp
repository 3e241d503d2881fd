// The headless input script: parsing, and playback on the virtual clock.
#include "platform/headless.h"
#include "platform/mw_input.h"
#include "platform/plat.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {
// Each test starts a fresh headless backend with the mouse started and the event queue open, so
// scripted events have somewhere to go; TearDown clears both variables so that a later Plat_Init
// reads no script file.
class Script : public ::testing::Test {
protected:
    void SetUp() override
    {
        Plat_Shutdown();
        Plat_SelectBackend(PLAT_BACKEND_HEADLESS);
        ASSERT_EQ(Plat_Init(), 0);
        ASSERT_EQ(MW_InitMouse(0x31), 0);
        MW_OpenEventQueue();
    }
    void TearDown() override
    {
        Plat_Shutdown();
        unsetenv("VV_SCRIPT");
        unsetenv("VV_SHOT_DIR");
    }

    // Move virtual time on to ms after t0 (an empty poll may have gone past
    // it already: it costs a millisecond).
    void StepTo(uint64_t t0, uint64_t ms)
    {
        uint64_t target = t0 + ms * 1000;
        // The guard keeps the unsigned difference from wrapping into a huge step when time has
        // already passed the target.
        if (Plat_NowMicros() < target)
            Plat_AdvanceMicros(target - Plat_NowMicros());
    }

    // Events queued by now, as short texts.
    std::vector<std::string> Queued()
    {
        std::vector<std::string> out;
        TMwEvent e;
        // The empty poll that ends this loop costs a millisecond, which is why StepTo cannot
        // assume the clock still stands at its last target.
        while (MW_NextEvent(0, &e) == 1) {
            char buf[40];
            if (e.Type == MW_EVENT_KEY_DOWN)
                std::snprintf(buf, sizeof buf, "key %04X", e.Scan << 8 | e.Char);
            else
                std::snprintf(buf, sizeof buf, "%s %d %d %d",
                              e.Type == MW_EVENT_MOUSE_MOVED   ? "move"
                              : e.Type == MW_EVENT_BUTTON_DOWN ? "down"
                                                               : "up",
                              e.X, e.Y, e.Buttons);
            out.push_back(buf);
        }
        return out;
    }
};

TEST_F(Script, FaultsAreReportedWithTheirLineAndNothingRuns)
{
    struct Bad {
        const char* text;
        const char* error;
    };
    const Bad cases[] = {
        {"jump 1 2\n", "line 1: unknown command 'jump'"},
        {"move 1\n", "line 1: move needs x 0..639 and y 0..479"},
        {"move 640 0\n", "line 1: move needs x 0..639 and y 0..479"},
        {"click 1 2 up\n", "line 1: unknown button 'up'"},
        {"# fine\n\nkey F13\n", "line 3: unknown key 'F13'"},
        {"key\n", "line 1: key needs a key name"},
        {"wait -5\n", "line 1: wait needs a number of milliseconds"},
        {"wait 10ms\n", "line 1: wait needs a number of milliseconds"},
        {"wait 100\nat 50\n", "line 2: at goes back in time"},
        {"shot\n", "line 1: shot needs one file name"},
        {"quit now\n", "line 1: quit takes nothing"},
        {"type caf\xe9\n", "line 1: cannot type '\xe9'"},
        {"press twice\n", "line 1: press takes left, right or middle"},
    };
    for (const Bad& b : cases) {
        EXPECT_EQ(Headless_SetScript(b.text), -1) << b.text;
        EXPECT_EQ(Headless_ScriptError(), b.error) << b.text;
    }
    // The first line is valid but the second is not, so the whole script is dropped and not even
    // the key is queued.
    ASSERT_EQ(Headless_SetScript("key a\njump\n"), -1);
    Headless_StepMillis(5);
    EXPECT_TRUE(Queued().empty()) << "a script that does not parse runs nothing";
    EXPECT_EQ(Headless_LoadScript("/nonexistent/dir/x.txt"), -1);
    EXPECT_EQ(Headless_ScriptError(), "cannot open /nonexistent/dir/x.txt");
}

// Commands before the first wait fall due at once, wait adds to the script's clock and at sets it
// from the start: move at 0, click and keys at 100, typing at 150, press and release at 400. A
// click gives a move, a down and an up; right is button 2, and a bare press is the left button 1.
TEST_F(Script, CommandsFallDueOnTheVirtualClock)
{
    ASSERT_EQ(Headless_SetScript("# a short session\n"
                                 "move 10 20   # comment\n"
                                 "wait 100\n"
                                 "click 30 40 right\n"
                                 "key F10 Alt+K\n"
                                 "wait 50\n"
                                 "type a #B\n"
                                 "at 400\n"
                                 "press\n"
                                 "release left\n"),
              0);
    EXPECT_FALSE(Headless_ScriptFinished());
    const uint64_t t0 = Plat_NowMicros();
    Plat_Poll();
    EXPECT_EQ(Queued(), (std::vector<std::string>{"move 10 20 0"}));
    StepTo(t0, 99);
    EXPECT_TRUE(Queued().empty());
    StepTo(t0, 100);
    EXPECT_EQ(Queued(), (std::vector<std::string>{"move 30 40 0", "down 30 40 2", "up 30 40 0", "key 4400",
                                                  "key 2500"}));
    StepTo(t0, 150);
    // After type, the '#' is typed as 0423 rather than starting a comment, as it does after move.
    EXPECT_EQ(Queued(), (std::vector<std::string>{"key 1E61", "key 3920", "key 0423", "key 3042"}));
    StepTo(t0, 399);
    EXPECT_FALSE(Headless_ScriptFinished());
    EXPECT_TRUE(Queued().empty());
    StepTo(t0, 400);
    EXPECT_EQ(Queued(), (std::vector<std::string>{"down 30 40 1", "up 30 40 0"}));
    EXPECT_TRUE(Headless_ScriptFinished());
}

TEST_F(Script, AnIdlingGameReachesTheScriptsTimes)
{
    // The game's loop polls an empty queue: each empty poll is a millisecond.
    ASSERT_EQ(Headless_SetScript("wait 20\nkey Esc\n"), 0);
    uint64_t t0 = Plat_NowMicros();
    TMwEvent e;
    int polls = 0;
    // Twenty empty polls move the clock 20 ms to the end of the wait; the twenty-first poll finds
    // Esc.
    while (MW_NextEvent(0, &e) == 0)
        ++polls;
    EXPECT_EQ(e.Scan << 8 | e.Char, 0x011B);
    EXPECT_EQ(Plat_NowMicros() - t0, 20000u);
    EXPECT_EQ(polls, 20);
}

TEST_F(Script, ShotsAndQuitFromAFileNamedByTheEnvironment)
{
    namespace fs = std::filesystem;
    fs::path dir = fs::temp_directory_path() / ("vv_script_test_" + std::to_string(getpid()));
    fs::create_directories(dir);
    fs::path script = dir / "run.txt";
    // CRLF line ends are accepted, and the relative shot name lands in the directory named by
    // VV_SHOT_DIR.
    std::ofstream(script) << "wait 10\r\nshot first.png\r\nwait 10\r\nshot " << (dir / "second.png").string()
                          << "\r\nquit\r\n";
    setenv("VV_SCRIPT", script.c_str(), 1);
    setenv("VV_SHOT_DIR", dir.c_str(), 1);
    // The fixture's Plat_Init ran before the variables were set, so the backend is restarted to
    // read them.
    Plat_Shutdown();
    ASSERT_EQ(Plat_Init(), 0);
    // A lambda turned into a plain function pointer cannot capture, so the count is static and
    // reset here.
    static int quits = 0;
    quits = 0;
    Plat_SetQuitHandler([] { ++quits; });
    // 15 ms passes the first shot at 10 but not the second shot or the quit at 20.
    Headless_StepMillis(15);
    EXPECT_EQ(Headless_ScriptShotCount(), 1);
    EXPECT_TRUE(fs::exists(dir / "first.png"));
    EXPECT_FALSE(Plat_QuitRequested());
    Headless_StepMillis(5);
    EXPECT_EQ(Headless_ScriptShotCount(), 2);
    EXPECT_TRUE(fs::exists(dir / "second.png"));
    EXPECT_TRUE(Plat_QuitRequested());
    EXPECT_EQ(quits, 1);
    EXPECT_TRUE(Headless_ScriptFinished());
    fs::remove_all(dir);
}

// A script file that does not parse makes Plat_Init fail with -1 rather than start without it.
TEST_F(Script, ABrokenScriptStopsTheBackendFromStarting)
{
    namespace fs = std::filesystem;
    fs::path script = fs::temp_directory_path() / ("vv_bad_script_" + std::to_string(getpid()) + ".txt");
    std::ofstream(script) << "fly 1\n";
    setenv("VV_SCRIPT", script.c_str(), 1);
    Plat_Shutdown();
    EXPECT_EQ(Plat_Init(), -1);
    fs::remove(script);
}
} // namespace
