// The game's own start-up, headless, in a scratch game directory: what the
// data-preparation tool and the simulation's whole-world tests share. The
// start-up and the game's globals are once per process, so callers run it in
// a child process of their own.
#pragma once
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/dos.h"
#include "game/NIMBRA.h"

namespace headless {
namespace fs = std::filesystem;

// The configuration names the sound card the headless kit answers as (line 3
// of vv.cfg), whatever the installed one says.
inline void UseHeadlessSoundCard(const fs::path& dir)
{
    std::ifstream in(dir / "vv.cfg");
    std::string text, line;
    for (int n = 1; std::getline(in, line); ++n) text += (n == 3 ? std::string("e017 0 0 0 5 5 220") : line) + "\n";
    in.close();
    std::ofstream(dir / "vv.cfg") << text;
}

// The game's start-up in dir, headless, with the given command-line switches
// (by default without sound or music: "/x /m"); dir becomes the current
// directory. FIRSTCALCS is cleared: the caller sets it for the new world it
// means to prepare.
inline void StartGame(const fs::path& dir, std::vector<std::string> switches = {"/x", "/m"})
{
    fs::current_path(dir);
    Dos_ResetDrives();
    ::setenv("VV_BACKEND", "headless", 1);
    ::setenv("SDL_VIDEODRIVER", "dummy", 1);
    ::setenv("SDL_AUDIODRIVER", "dummy", 1);
    ::unsetenv("TZ");
    ::unsetenv("FIRSTCALCS");
    switches.insert(switches.begin(), "vv");
    std::vector<char*> argv;
    for (std::string& a : switches) argv.push_back(a.data());
    argv.push_back(nullptr);
    StartUp(int(switches.size()), argv.data());
}

} // namespace headless
