// The built game in a window on a machine without a sound device: it says
// once, in its own words, that it plays without sound, and nothing of the
// sound library's own search for a card reaches the terminal.
#include <string>

#include "game/e2e_fixture.h"
#include "game/game_run.h"

using namespace e2e;

namespace {
size_t Count(const std::string& text, const std::string& what)
{
    size_t n = 0;
    for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
    return n;
}
} // namespace

TEST_F(EndToEnd, WithoutASoundDeviceTheGameSaysSoOnceAndTheLibraryKeepsQuiet)
{
    if (fs::exists("/dev/snd")) GTEST_SKIP() << "this machine has a sound device";
    // The notice is due once sound has started, and start-up loads the game's
    // font right after that: from then on a notice not printed is one missing
    // (the game then plays on until it is stopped; a window takes no script).
    const fs::path out = root_ / "out.txt";
    const int rc = gamerun::Exec(
        gamerun::BuildDir() / "bin" / "vv", dir_,
        // A window (SDL's dummy video driver) and the ALSA driver, which
        // searches for a card and prints each failure unless told not to.
        {{"VV_FILE_LOG", FileLog().string()},
         {"VV_BACKEND", "sdl"},
         {"SDL_VIDEODRIVER", "dummy"},
         {"SDL_AUDIODRIVER", "alsa"}},
        {"/s"}, out, 60,
        [&] { return gamerun::ReadText(FileLog()).find("\\vv08.fnt\n") != std::string::npos; });
    const std::string printed = gamerun::ReadText(out), errors = gamerun::ReadText(out.string() + ".err");
    EXPECT_EQ(rc, gamerun::EXEC_STOPPED) << "the game ended: " << printed << errors;
    const std::string notice = "No sound device could be opened: VexilVrell plays without sound.\n";
    EXPECT_EQ(Count(printed, notice), 1u) << printed;
    EXPECT_EQ(errors.find("ALSA lib"), std::string::npos) << errors;
}
