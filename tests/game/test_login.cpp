// The login, which Enter accepts as its line says (an empty name and Esc do
// not). Run in a child on the real start-up, the keys from a script.
#include <cstring>
#include <fstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/VEXILGUI.h"
#include "game/login.h"
#include "game/world_run.h"
#include "platform/headless.h"
#include "platform/plat.h"
#include "shell/playerhistory.h"
#include "shell/vrellstate.h"
#include "tests/hang_guard.h"
#include "traitor/tracer.h"
#include "traitor/vrellplot.h"

namespace {
namespace fs = std::filesystem;

void Keys(const char* script)
{
    if (Headless_SetScript(script) != 0) std::_Exit(3);
}

// The login window, opened as the opening opens it (it holds the game until
// a login is accepted); its keys and clicks from the script. The player's
// name, and whether the login came within 6 seconds (the window fades in
// first, and takes no clicks meanwhile).
std::string LoginRun(const char* script)
{
    std::memset(INIT_Player.Name, 0, sizeof INIT_Player.Name);
    Keys(script);
    const uint64_t t0 = Plat_NowMicros();
    OpenWindow(LOGIN_Window);
    const bool quick = Plat_NowMicros() - t0 < 6000000;
    return std::string(INIT_Player.Name) + (quick ? " at once" : " later");
}

[[noreturn]] void LoginChild(const fs::path& dir, const fs::path& result)
{
    worldrun::StartGame(dir);
    std::ofstream r(result);
    // Enter after the name typed as the window opens.
    r << LoginRun("wait 50\ntype Bea\nkey Enter\nwait 8000\nclick 200 264\nwait 50\ntype Bea\nkey Enter\nwait 100\nclick 143 297\n") << "\n";
    // An empty Enter leaves the window up; a click into the box, a name and
    // Enter take it.
    r << LoginRun("wait 50\nkey Enter\nwait 3000\nclick 200 264\nwait 50\ntype Cy\nkey Enter\nwait 5000\n"
                  "click 200 264\nwait 50\ntype Cy\nkey Enter\nwait 100\nclick 143 297\n")
      << "\n";
    // Esc after a name keeps the box's (empty) text: no login until the
    // name is typed again and accepted, seven seconds on.
    r << LoginRun("wait 50\ntype Di\nkey Esc\nwait 7000\nclick 200 264\nwait 50\ntype Di\nkey Enter\n") << "\n";
    r.close();
    std::_Exit(0);
}

// Keys enough for every window of a tracer message or a level's cinematic.
const char kDismiss[] = "wait 500\nkey Enter\nwait 500\nkey Enter\nwait 500\nkey Enter\nwait 500\nkey Enter\n";

std::string Flags() { return std::to_string(int(INIT_Player.Flags)); }

// Ada logs in and plays the Gambit: tracer messages 1 and 3 are shown, and
// the traitor is convicted twice, each time moving the plot on a phase as
// the conviction does, which opens levels two and three.
[[noreturn]] void FirstRunChild(const fs::path& dir, const fs::path& result)
{
    worldrun::StartGame(dir);
    std::ofstream r(result);
    r << "login " << LoginRun("wait 50\ntype Ada\nkey Enter\n") << " " << Flags() << "\n";
    worldrun::NewWorld(7, MODE_GAMBIT);
    hangguard::Arm(300, 125);
    Keys(kDismiss);
    r << "tracer1 " << ShowTracerMessage(1) << " " << Flags() << "\n";
    Keys(kDismiss);
    r << "tracer3 " << ShowTracerMessage(3) << " " << Flags() << "\n";
    InitPhase2();
    VRELL_State.Phase = 2;
    Keys(kDismiss);
    EnterVrellPhase(0);
    r << "phase2 " << Flags() << "\n";
    InitPhase3();
    VRELL_State.Phase = 3;
    Keys(kDismiss);
    EnterVrellPhase(0);
    r << "phase3 " << Flags() << "\n";
    r.close();
    std::_Exit(0);
}

// The game started again: Ada logs in; the messages she has seen are not
// shown again, one she has not is.
[[noreturn]] void SecondRunChild(const fs::path& dir, const fs::path& result)
{
    worldrun::StartGame(dir);
    std::ofstream r(result);
    r << "login " << LoginRun("wait 50\ntype Ada\nkey Enter\n") << " " << Flags() << "\n";
    worldrun::NewWorld(7, MODE_GAMBIT);
    hangguard::Arm(300, 125);
    Keys(kDismiss);
    r << "tracer1 " << ShowTracerMessage(1) << "\n";
    Keys(kDismiss);
    r << "tracer3 " << ShowTracerMessage(3) << "\n";
    Keys(kDismiss);
    r << "tracer2 " << ShowTracerMessage(2) << " " << Flags() << "\n";
    r.close();
    std::_Exit(0);
}

std::vector<uint8_t> FileBytes(const fs::path& p)
{
    std::ifstream in(p, std::ios::binary);
    return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

} // namespace

// The flags set in play are written into the player's own record of
// PREZLOG.FIL at once, and a later start-up logs the player in with them.
// Bea's record comes first, so Ada's is the second of the file.
TEST(Login, FlagsSetInPlayStayAfterARestart)
{
    if (!worldrun::HasGameDir(VV_GAMEDIR)) GTEST_SKIP() << "no game directory built at " << VV_GAMEDIR;
    const fs::path dir = worldrun::CopyGameDir(VV_GAMEDIR, "history");
    // Bea: tracer message 4 seen (32).
    std::vector<uint8_t> bea(PLAYER_RECORD_BYTES, 0);
    std::memcpy(bea.data(), "Bea", 3);
    bea[50] = 32;
    std::ofstream(dir / "PREZLOG.FIL", std::ios::binary).write(reinterpret_cast<const char*>(bea.data()), bea.size());

    int status = -1;
    std::vector<std::string> lines = worldrun::LinesOfChildIn(dir, "history1", FirstRunChild, &status);
    ASSERT_EQ(status, 0);
    EXPECT_EQ(lines, (std::vector<std::string>{
                         "login Ada at once 0", // a new player, added with no flags
                         "tracer1 1 4",         // message 1: bit 2
                         "tracer3 1 20",        // message 3: bit 4, 4 + 16
                         "phase2 21",           // level two: bit 0, 20 + 1
                         "phase3 23",           // level three: bit 1, 21 + 2
                     }));
    // Two records of 51 bytes: Bea's as it was, then Ada's, her name and
    // NULs to byte 50, then her flags 1 + 2 + 4 + 16 = 23.
    std::vector<uint8_t> ada(PLAYER_RECORD_BYTES, 0);
    std::memcpy(ada.data(), "Ada", 3);
    ada[50] = 23;
    std::vector<uint8_t> both = bea;
    both.insert(both.end(), ada.begin(), ada.end());
    EXPECT_EQ(FileBytes(dir / "PREZLOG.FIL"), both);

    lines = worldrun::LinesOfChildIn(dir, "history2", SecondRunChild, &status);
    ASSERT_EQ(status, 0);
    EXPECT_EQ(lines, (std::vector<std::string>{
                         "login Ada at once 23", // her record, found again
                         "tracer1 0",            // seen: not shown again
                         "tracer3 0",
                         "tracer2 1 31", // not seen: shown, bit 3, 23 + 8
                     }));
    ada[50] = 31;
    both = bea;
    both.insert(both.end(), ada.begin(), ada.end());
    EXPECT_EQ(FileBytes(dir / "PREZLOG.FIL"), both);
    fs::remove_all(dir);
}

TEST(Login, EnterAcceptsTheLoginAndOnlyANamedOne)
{
    if (!worldrun::HasGameDir(VV_GAMEDIR)) GTEST_SKIP() << "no game directory built at " << VV_GAMEDIR;
    int status = -1;
    const std::vector<std::string> lines = worldrun::LinesOfChild(VV_GAMEDIR, "login", LoginChild, &status);
    ASSERT_EQ(status, 0);
    ASSERT_EQ(lines.size(), 3u);
    // Enter accepts at once: the click on "Accept Login" eight seconds on is
    // not what ended the window.
    EXPECT_EQ(lines[0], "Bea at once");
    EXPECT_EQ(lines[1], "Cy at once");
    EXPECT_EQ(lines[2], "Di later");
}
