// The window closed while the installed game runs: the game ends where it
// stands as its own exit ends it, with status 0 and no error report.
#include <cstdlib>
#include <filesystem>
#include <string>

#include <gtest/gtest.h>

#include "game/NIMBRA.h"
#include "game/game_play.h"
#include "game/game_run.h"
#include "game/login.h"
#include "platform/plat.h"

namespace fs = std::filesystem;

namespace {

// The name the login takes: set only when the login accepts one. A name
// taken ends the child at once, naming it.
void NameNeverTaken()
{
    if (!LOGIN_Name[0]) return;
    gamerun::Row("name taken").Set("name", LOGIN_Name);
    std::_Exit(7);
}

// The game as the player starts it ("/s"), its window closed while the
// login's name entry waits for the name: "Ad" typed, the close, then "a"
// and Enter.
[[noreturn]] void CloseAtLoginChild()
{
    using namespace gameplay;
    LoadScript(Wait(20000) + Type("Ad") + Wait(100) + "quit\n" + Wait(100) + Type("a") + Key("Enter") + Wait(3000));
    Plat_AddPollHook(NameNeverTaken);
    char a0[] = "vv", a1[] = "/s";
    char* argv[] = {a0, a1, nullptr};
    GameMain(2, argv);
}

class WindowClose : public gamerun::InstalledGameTest {};

} // namespace

// Closed while the game starts, before its opening.
TEST_F(WindowClose, WhileTheGameStartsItEndsItAsItsExitDoes)
{
    const int rc = game_.ExecGame("quit\n", {"/s"}, 60);
    ASSERT_NE(rc, -1) << "the game did not end within its time";
    gamerun::ExpectCleanEnd(game_.Dir, rc);
}

// Closed from a wait of its own (the login's name entry), the game ends
// there as its exit ends it, with status 0: the rest of the name and the
// Enter typed after it never log the player in.
TEST_F(WindowClose, AtTheLoginItEndsTheGameThere)
{
    const gamerun::TReport rep = game_.Run(CloseAtLoginChild);
    EXPECT_FALSE(rep.Has("name taken")) << "the login took the name " << rep("name taken", "name");
}
