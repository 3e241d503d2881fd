// The built game in a window on a machine without a sound device: it says
// once, in its own words, that it plays without sound, and nothing of the
// sound library's own search for a card reaches the terminal.
#include <chrono>
#include <csignal>
#include <thread>

#include "game/e2e_fixture.h"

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
    const fs::path out = root_ / "out.txt", err = root_ / "err.txt";
    std::fflush(nullptr);
    const pid_t pid = ::fork();
    if (pid == 0) {
        if (::chdir(dir_.c_str()) != 0) std::_Exit(120);
        ::unsetenv("VV_DRIVE_C");
        ::unsetenv("VV_DRIVE_D");
        // A window (SDL's dummy video driver) and the ALSA driver, which
        // searches for a card and prints each failure unless told not to.
        ::setenv("VV_BACKEND", "sdl", 1);
        ::setenv("SDL_VIDEODRIVER", "dummy", 1);
        ::setenv("SDL_AUDIODRIVER", "alsa", 1);
        if (!std::freopen(out.c_str(), "w", stdout) || !std::freopen(err.c_str(), "w", stderr)) std::_Exit(121);
        const std::string exe = (BuildDir() / "bin" / "vv").string();
        ::execl(exe.c_str(), exe.c_str(), "/s", (char*)nullptr);
        std::_Exit(122);
    }
    ASSERT_GT(pid, 0);
    // The notice is due once sound has started, and start-up loads the game's
    // font right after that: from then on a notice not printed is one missing
    // (the game then plays on until it is stopped; a window takes no script).
    const std::string notice = "No sound device could be opened: VexilVrell plays without sound.\n";
    int status = 0;
    bool ended = false;
    while (ReadText(FileLog()).find("\\vv08.fnt\n") == std::string::npos) {
        if (::waitpid(pid, &status, WNOHANG) == pid) {
            ended = true;
            break;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    if (!ended) {
        ::kill(pid, SIGKILL);
        ::waitpid(pid, &status, 0);
    }
    EXPECT_FALSE(ended) << "the game ended: " << ReadText(out) << ReadText(err);
    EXPECT_EQ(Count(ReadText(out), notice), 1u) << ReadText(out);
    EXPECT_EQ(ReadText(err).find("ALSA lib"), std::string::npos) << ReadText(err);
}
