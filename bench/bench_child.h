// What the game benchmarks share: the game directory they run on, and a
// measurement run in a child process (the game starts up once per process)
// that reports a plain result through a pipe.
#pragma once

#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>

#include "tests/game/world_setup.h"

namespace benchchild {

// $VV_GAMEDIR, else build/<config>/gamedir beside bin/.
inline std::filesystem::path GameDir()
{
    if (const char* d = std::getenv("VV_GAMEDIR")) return d;
    return std::filesystem::read_symlink("/proc/self/exe").parent_path().parent_path() / "gamedir";
}

// Runs body in a child started up on a scratch copy of the game directory;
// body returns the result (trivially copyable) handed back in *out.
template <typename Result, typename Body>
bool InChild(const char* tag, Body body, Result* out)
{
    const std::filesystem::path dir = worldsetup::CopyGameDir(GameDir(), tag);
    int fd[2];
    if (::pipe(fd) != 0) return false;
    std::fflush(nullptr);
    pid_t pid = ::fork();
    if (pid == 0) {
        ::close(fd[0]);
        // The game's own messages would mix with the benchmark's table.
        if (!std::freopen("/dev/null", "w", stdout)) std::_Exit(2);
        worldsetup::StartGame(dir);
        Result r = body();
        ssize_t n = ::write(fd[1], &r, sizeof r);
        std::_Exit(n == (ssize_t)sizeof r ? 0 : 3);
    }
    ::close(fd[1]);
    Result r;
    ssize_t n = ::read(fd[0], &r, sizeof r);
    ::close(fd[0]);
    int status = 0;
    ::waitpid(pid, &status, 0);
    std::filesystem::remove_all(dir);
    if (n != (ssize_t)sizeof r || !WIFEXITED(status) || WEXITSTATUS(status) != 0) return false;
    *out = r;
    return true;
}

} // namespace benchchild
