// Speaks a text into a WAV file with espeak-ng, for the voice clips of the
// data set. Run without a shell: the text is one argument, never parsed.
#pragma once
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <string>
#include <vector>

extern char** environ;

namespace speech {

// options: extra espeak-ng arguments (voice, pitch, speed). False when
// espeak-ng is missing or fails.
inline bool SpeakToWav(const std::vector<std::string>& options, const std::string& text, const std::string& wav)
{
    std::vector<std::string> args = {"espeak-ng"};
    args.insert(args.end(), options.begin(), options.end());
    args.push_back("-w");
    args.push_back(wav);
    args.push_back(text);
    std::vector<char*> argv;
    for (auto& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t fa;
    posix_spawn_file_actions_init(&fa);
    posix_spawn_file_actions_addopen(&fa, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&fa, 2, "/dev/null", O_WRONLY, 0);
    pid_t pid;
    int rc = posix_spawnp(&pid, "espeak-ng", &fa, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&fa);
    if (rc != 0) return false;
    int status = 0;
    if (waitpid(pid, &status, 0) < 0) return false;
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

} // namespace speech
