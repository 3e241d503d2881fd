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

} // namespace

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
