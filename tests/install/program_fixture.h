// The built installer run as a program of its own: a scratch place with a
// small CD (sc.txt, the marker and a few files) and a hard disk, the program
// started in a folder with an environment of the test's choosing, and its
// output, status and files looked at afterwards.
#pragma once
#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include <fcntl.h>
#include <sys/mount.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include "install/INSTALL.h"
#include "platform/dos.h"

namespace program_test {

namespace fs = std::filesystem;
using Env = std::vector<std::pair<std::string, std::string>>;

inline std::string Slurp(const fs::path& p)
{
    std::ifstream in(p, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

inline void Put(const fs::path& p, const std::string& text)
{
    fs::create_directories(p.parent_path());
    std::ofstream(p, std::ios::binary) << text;
}

// The built installer, beside this test program.
inline fs::path InstallerProgram() { return fs::read_symlink("/proc/self/exe").parent_path() / "install"; }

// The environment a run starts from: this process's, without the drive
// variables, the backend or a script, with the changes added.
inline std::vector<std::string> RunEnvironment(const Env& changes)
{
    std::map<std::string, std::string> env;
    for (char** e = environ; *e; ++e) {
        std::string kv = *e;
        size_t eq = kv.find('=');
        if (eq != std::string::npos)
            env[kv.substr(0, eq)] = kv.substr(eq + 1);
    }
    for (auto it = env.begin(); it != env.end();)
        if (it->first.rfind("VV_", 0) == 0)
            it = env.erase(it);
        else
            ++it;
    env["SDL_AUDIODRIVER"] = "dummy";
    for (const auto& [k, v] : changes)
        env[k] = v;
    std::vector<std::string> out;
    for (const auto& [k, v] : env)
        out.push_back(k + "=" + v);
    return out;
}

// A scratch place: "cd" the CD (its root holding sc.txt and the marker),
// "hd" the hard disk, "home" a home directory that nothing should touch.
class ProgramTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (!fs::exists(InstallerProgram()))
            GTEST_SKIP() << "the installer is not built";
        // Beside the build, so that the program can be linked in as a copy.
        root_ = InstallerProgram().parent_path().parent_path() / "tmp" /
                ("vv_program_" + std::to_string(::getpid()) + "_" +
                 ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(root_);
        fs::create_directories(root_ / "hd");
        fs::create_directories(root_ / "home");
        MakeCd();
    }
    void MakeCd()
    {
        std::string rates;
        for (int k = 0; k < INSTALL_CARD_COUNT; ++k)
            rates += std::to_string(100 + k) + "\n";
        Put(Cd() / "sc.txt", rates);
        Put(Cd() / INSTALL_CD_MARKER, "VexilVrell CD\n");
        Put(Cd() / "country.s0", "the world\n");
        Put(Cd() / "hotspots/h1.txt", "a hot spot\n");
        Put(Cd() / "advisors/dwy/prof_dwy.txt", "a profile\n");
        Put(Cd() / "intro/intro16.flc", std::string(4000, 'i'));
    }
    void TearDown() override
    {
        for (const fs::path& m : mounts_)
            ::umount2(m.c_str(), MNT_DETACH);
        if (!HasFailure() && !root_.empty())
            fs::remove_all(root_);
    }

public:
    fs::path Root() const { return root_; }
    fs::path Cd() const { return root_ / "cd"; }
    fs::path Hd() const { return root_ / "hd"; }
    fs::path Home() const { return root_ / "home"; }

    // A file system of its own of that size ("32m") on the folder, where the
    // machine lets the test mount one; false where it does not.
    bool MountSmallDisk(const fs::path& dir, const std::string& size)
    {
        fs::create_directories(dir);
        if (::mount("tmpfs", dir.c_str(), "tmpfs", 0, ("size=" + size).c_str()) != 0)
            return false;
        mounts_.push_back(dir);
        return true;
    }
    // Fills the file system that holds the folder until no byte more fits.
    static void FillDisk(const fs::path& dir)
    {
        int fd = ::open((dir / "filler").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        const std::string block(65536, 'f');
        while (fd >= 0 && ::write(fd, block.data(), block.size()) > 0) {
        }
        const std::string byte(1, 'f');
        while (fd >= 0 && ::write(fd, byte.data(), 1) > 0) {
        }
        if (fd >= 0)
            ::close(fd);
    }

    // The installer as a copy of its own in root/bin: beside it no data
    // set's CD (programDir/../cd is the scratch CD).
    fs::path OwnCopy()
    {
        fs::path exe = root_ / "bin" / "install";
        fs::create_directories(exe.parent_path());
        std::error_code ec;
        fs::create_hard_link(InstallerProgram(), exe, ec);
        if (ec)
            fs::copy_file(InstallerProgram(), exe, fs::copy_options::overwrite_existing);
        return exe;
    }

protected:
    struct Result {
        int status = -1; // the exit status; 128 + the signal; -1 hung
        std::string out;
    };

    // Runs the installer headless in dir with the key script (the headless
    // input script's commands); its standard output and error together.
    // fileLimit: no file the program writes may grow past that many bytes
    // (0: no limit), as on a disk that is full.
    Result RunHeadless(const fs::path& exe, const fs::path& dir, Env env, const std::string& script,
                       rlim_t fileLimit = 0)
    {
        const fs::path scriptFile = root_ / ("script" + std::to_string(++runs_) + ".txt");
        Put(scriptFile, script + "\nwait 600000\nquit\n");
        env.push_back({"VV_BACKEND", "headless"});
        env.push_back({"VV_SCRIPT", scriptFile.string()});
        env.push_back({"HOME", Home().string()});
        const std::vector<std::string> envText = RunEnvironment(env);
        std::vector<char*> envp;
        for (const std::string& e : envText)
            envp.push_back(const_cast<char*>(e.c_str()));
        envp.push_back(nullptr);
        const fs::path log = root_ / ("run" + std::to_string(runs_) + ".log");
        const std::string exeText = exe.string(), dirText = dir.string(), logText = log.string();
        char* argv[] = {const_cast<char*>(exeText.c_str()), nullptr};
        pid_t pid = ::fork();
        if (pid == 0) {
            int fd = ::open(logText.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
            if (fd < 0 || ::chdir(dirText.c_str()) != 0)
                ::_exit(120);
            ::dup2(fd, 1);
            ::dup2(fd, 2);
            if (fileLimit) {
                // A write past the limit fails (EFBIG) instead of ending the program.
                ::signal(SIGXFSZ, SIG_IGN);
                struct rlimit lim {fileLimit, fileLimit};
                ::setrlimit(RLIMIT_FSIZE, &lim);
            }
            ::execve(argv[0], argv, envp.data());
            ::_exit(121);
        }
        Result r;
        if (pid < 0)
            return r;
        // Only a hung program is killed (the script's own end quits it after
        // ten minutes of its virtual time): the guard is as long as ctest
        // lets a test run, so that a slow machine only waits longer.
        const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(1500);
        int st = 0;
        while (::waitpid(pid, &st, WNOHANG) == 0) {
            if (std::chrono::steady_clock::now() > end) {
                ::kill(pid, SIGKILL);
                ::waitpid(pid, &st, 0);
                r.out = Slurp(log);
                return r;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        r.status = WIFEXITED(st) ? WEXITSTATUS(st) : 128 + WTERMSIG(st);
        r.out = Slurp(log);
        return r;
    }

    // Every file below a folder with its bytes and time of change.
    static std::map<std::string, std::pair<std::string, int64_t>> Snapshot(const fs::path& dir)
    {
        std::map<std::string, std::pair<std::string, int64_t>> out;
        for (const auto& e : fs::recursive_directory_iterator(dir))
            if (e.is_regular_file()) {
                struct stat st;
                ::stat(e.path().c_str(), &st);
                out[fs::relative(e.path(), dir).string()] = {Slurp(e.path()),
                                                             int64_t(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec};
            }
        return out;
    }

    fs::path root_;
    int runs_ = 0;
    std::vector<fs::path> mounts_;
};

// Script lines for the installer's menus.
inline std::string Keys(std::initializer_list<const char*> keys)
{
    std::string s;
    for (const char* k : keys)
        s += std::string("wait 200\nkey ") + k + "\n";
    return s;
}
inline std::string TypeLine(const std::string& text) { return "wait 200\ntype " + text + "\n"; }

} // namespace program_test
