// Transitional: the old runner of world runs in a child, on the set-ups of
// world_setup.h. New tests use gamerun::TGame (tests/README.md).
#pragma once
#include <cstdlib>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

#include <gtest/gtest.h>

#include "game/world_setup.h"

namespace worldrun {
using namespace worldsetup;
namespace fs = std::filesystem;

// Runs child(dir, result) in a child process in dir, which stays as the
// child left it (a second child started there sees what the first one
// wrote); gives the lines the child wrote into result and, in *exitCode,
// its exit status (-1 when it did not exit).
template <typename F>
std::vector<std::string> LinesOfChildIn(const fs::path& dir, const std::string& tag, F child, int* exitCode)
{
    const fs::path result = fs::temp_directory_path() / ("vv_" + tag + "_" + std::to_string(::getpid()) + ".txt");
    fs::remove(result);
    std::fflush(nullptr);
    const pid_t pid = ::fork();
    if (pid == 0) {
        child(dir, result);
        std::_Exit(0);
    }
    int st = 0;
    ::waitpid(pid, &st, 0);
    *exitCode = WIFEXITED(st) ? WEXITSTATUS(st) : -1;
    std::vector<std::string> lines;
    {
        std::ifstream in(result);
        for (std::string l; std::getline(in, l);) lines.push_back(l);
    }
    fs::remove(result);
    return lines;
}

// Runs child(dir, result) in a child process on a scratch copy of the game
// directory (the start-up and the game's globals are once per process);
// gives the lines the child wrote into result and, in *exitCode, its exit
// status (-1 when it did not exit).
template <typename F>
std::vector<std::string> LinesOfChild(const fs::path& gamedir, const std::string& tag, F child, int* exitCode)
{
    const fs::path dir = CopyGameDir(gamedir, tag);
    std::vector<std::string> lines = LinesOfChildIn(dir, tag, child, exitCode);
    fs::remove_all(dir);
    return lines;
}

// LinesOfChild with the child's exit checked.
template <typename F>
std::vector<std::string> LinesOfGameDirChild(const fs::path& gamedir, const std::string& tag, F child)
{
    int status = -1;
    std::vector<std::string> lines = LinesOfChild(gamedir, tag, child, &status);
    EXPECT_EQ(status, 0) << tag;
    return lines;
}

// A child's line of "key value" pairs.
inline std::map<std::string, std::string> Fields(const std::string& line)
{
    std::map<std::string, std::string> m;
    std::istringstream in(line);
    std::string k, v;
    while (in >> k >> v) m[k] = v;
    return m;
}

} // namespace worldrun
