// The end-to-end runs' fixture: the game as a player installs it. The build's
// CD is installed once by the real installer, run headless with the play
// command's key script (or its Minimum twin) into a scratch drive C, and
// shared by every test; each test plays the built game on a copy of that
// drive with an input script, its end checked, every file it opened checked
// against the installed layout, and its screenshots compared with golden
// pictures (tests/game/golden). Each screen's run is a test file of its own
// (test_e2e*.cpp) on this fixture.
#pragma once
#include <cctype>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>
#include <png.h>

#include "platform/dos.h"
#include "platform/plat.h"
#include "tests/hang_guard.h"
#include "tests/scoped_zone.h"

namespace fs = std::filesystem;

namespace e2e {
inline fs::path BuildDir()
{
    return fs::read_symlink("/proc/self/exe").parent_path().parent_path();
}

// Runs a program in dir with the environment changes, its output in log and
// log + ".err"; its exit status, -1 when it had to be killed. No drive comes
// from the environment: the drive file of dir (or the installer's own
// choice) maps them. The game's calendar keeps its own zone, not the
// machine's.
inline int RunIn(const fs::path& exe, const fs::path& dir, const std::vector<std::pair<std::string, std::string>>& env,
                 const std::vector<const char*>& args, const fs::path& log, int limitSeconds)
{
    pid_t pid = ::fork();
    if (pid == 0) {
        if (::chdir(dir.c_str()) != 0) std::_Exit(120);
        ::unsetenv("VV_DRIVE_C");
        ::unsetenv("VV_DRIVE_D");
        testzone::SetZone(testzone::kGameZone);
        ::setenv("VV_BACKEND", "headless", 1);
        ::setenv("SDL_AUDIODRIVER", "dummy", 1);
        for (const auto& [k, v] : env) ::setenv(k.c_str(), v.c_str(), 1);
        if (!std::freopen(log.c_str(), "w", stdout) || !std::freopen((log.string() + ".err").c_str(), "w", stderr))
            std::_Exit(121);
        std::vector<char*> argv;
        argv.push_back(const_cast<char*>(exe.c_str()));
        for (const char* a : args) argv.push_back(const_cast<char*>(a));
        argv.push_back(nullptr);
        ::execv(exe.c_str(), argv.data());
        std::_Exit(122);
    }
    if (pid < 0) return -2;
    // The limit only catches a hung program: on a loaded machine a run takes
    // many times what it takes alone, so it is never shorter than ctest's own
    // timeout for the test.
    const int limit = std::max(5 * limitSeconds, int(hangguard::kTestTimeoutSeconds));
    auto end = std::chrono::steady_clock::now() + std::chrono::seconds(limit);
    int status = 0;
    while (::waitpid(pid, &status, WNOHANG) == 0) {
        if (std::chrono::steady_clock::now() > end) {
            ::kill(pid, SIGKILL);
            ::waitpid(pid, &status, 0);
            return -1;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return WIFEXITED(status) ? WEXITSTATUS(status) : -3;
}

// Runs vv in dir with the script (its output in game.log and game.err
// there); the exit status, or -1 when it had to be killed after the time
// limit. The drives come from the drive file in dir, as the installer wrote
// it.
inline int RunGame(const fs::path& dir, const fs::path& script, const fs::path& shots,
                   const std::vector<const char*>& switches, int limitSeconds)
{
    return RunIn(BuildDir() / "bin" / "vv", dir, {{"VV_SCRIPT", script.string()}, {"VV_SHOT_DIR", shots.string()}},
                 switches, dir / "game.log", limitSeconds);
}
inline int RunGame(const fs::path& dir, const fs::path& script, const fs::path& shots, const char* sw, int limitSeconds)
{
    std::vector<const char*> args;
    if (sw) args.push_back(sw);
    return RunGame(dir, script, shots, args, limitSeconds);
}

inline std::string ReadText(const fs::path& p)
{
    std::ifstream in(p, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

inline std::string FirstLine(const fs::path& p)
{
    std::ifstream in(p);
    std::string line;
    std::getline(in, line);
    return line;
}

// RGBA pixels of a PNG file; empty when it cannot be read.
inline std::vector<uint8_t> ReadPng(const fs::path& p, int* w, int* h)
{
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_file(&image, p.c_str())) return {};
    image.format = PNG_FORMAT_RGBA;
    std::vector<uint8_t> pixels(PNG_IMAGE_SIZE(image));
    if (!png_image_finish_read(&image, nullptr, pixels.data(), 0, nullptr)) return {};
    *w = int(image.width);
    *h = int(image.height);
    return pixels;
}

// Pixels of the rectangle (x0, y0)..(x1, y1), right and bottom edges left
// out, that differ between two RGBA shots w pixels wide.
inline int Differ(const std::vector<uint8_t>& a, const std::vector<uint8_t>& b, int w, int x0, int y0, int x1, int y1)
{
    int n = 0;
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x) n += std::memcmp(&a[size_t(y * w + x) * 4], &b[size_t(y * w + x) * 4], 3) != 0;
    return n;
}

// "" when the shot matches the golden picture of that name (VV_UPDATE_GOLDEN=1
// makes the shot the golden picture).
inline std::string CompareShot(const fs::path& shot, const std::string& name)
{
    fs::path golden = fs::path(VV_TEST_DIR) / "golden" / (name + ".png");
    const char* upd = std::getenv("VV_UPDATE_GOLDEN");
    if (upd && std::string(upd) == "1") {
        fs::create_directories(golden.parent_path());
        fs::copy_file(shot, golden, fs::copy_options::overwrite_existing);
        return "";
    }
    int gw = 0, gh = 0, sw = 0, sh = 0;
    std::vector<uint8_t> want = ReadPng(golden, &gw, &gh), got = ReadPng(shot, &sw, &sh);
    if (want.empty()) return "missing golden picture " + golden.string() + " (run with VV_UPDATE_GOLDEN=1)";
    if (got.empty()) return "no screenshot " + shot.string();
    if (gw != sw || gh != sh) return name + ": size differs";
    int differ = 0, firstX = -1, firstY = -1;
    for (int i = 0; i < gw * gh; ++i)
        if (std::memcmp(&want[i * 4], &got[i * 4], 3) != 0) {
            if (differ++ == 0) firstX = i % gw, firstY = i / gw;
        }
    if (differ == 0) return "";
    return name + ": " + std::to_string(differ) + " pixels differ, the first at (" + std::to_string(firstX) + ", " +
           std::to_string(firstY) + "); see " + shot.string();
}

// ---- the installed game ------------------------------------------------------

// The two sizes the installer offers.
enum class InstallSize { Minimum, Recommended };

// The key script of an install: the play command's (Recommended) or its
// twin that picks the Minimum size.
inline fs::path InstallScript(InstallSize size)
{
    return size == InstallSize::Recommended ? fs::path(VV_SOURCE_DIR) / "scripts/install-script.txt"
                                            : fs::path(VV_TEST_DIR) / "install-minimum.txt";
}

// What the shared install is made from: the installer, the key script and
// every file of the CD (names, sizes and times). A new build changes it.
inline std::string InstallKey(InstallSize size)
{
    std::string key;
    auto add = [&](const fs::path& p) {
        struct stat st {};
        if (::stat(p.c_str(), &st) != 0) return;
        key += p.string() + " " + std::to_string(st.st_size) + " " + std::to_string(st.st_mtim.tv_sec) + "." +
               std::to_string(st.st_mtim.tv_nsec) + "\n";
    };
    add(BuildDir() / "bin" / "install");
    add(InstallScript(size));
    std::set<fs::path> files;
    for (const auto& e : fs::recursive_directory_iterator(BuildDir() / "cd"))
        if (e.is_regular_file()) files.insert(e.path());
    for (const fs::path& f : files) add(f);
    return key;
}

// The build's CD installed headless with the real installer into a scratch
// drive C: "<place>/hd" holds vv.inf and the game directory VV, and
// "<place>/install.log" what the installer printed. Made once per build and
// size and shared by every test process (under a lock); "" when the
// installation failed, with the reason in *why.
inline fs::path SharedInstall(InstallSize size, std::string* why)
{
    const fs::path base = BuildDir() / "e2e_install";
    const fs::path place = base / (size == InstallSize::Recommended ? "recommended" : "minimum");
    fs::create_directories(base);
    const int lock = ::open((base / "lock").c_str(), O_RDWR | O_CREAT, 0644);
    if (lock < 0 || ::flock(lock, LOCK_EX) != 0) {
        *why = "the install lock cannot be taken";
        if (lock >= 0) ::close(lock);
        return {};
    }
    const std::string key = InstallKey(size);
    fs::path result;
    if (ReadText(place / "made") == key) {
        result = place;
    } else {
        fs::remove_all(place);
        const fs::path work = base / "work";
        fs::remove_all(work);
        fs::create_directories(work / "hd");
        const int rc = RunIn(BuildDir() / "bin" / "install", BuildDir() / "cd",
                             {{"VV_SCRIPT", InstallScript(size).string()}, {"VV_DRIVE_C", (work / "hd").string()}},
                             {}, work / "install.log", 120);
        if (rc != 0 || !fs::exists(work / "hd" / "VV" / "vv.cfg") || !fs::exists(work / "hd" / "VV" / "drives.cfg")) {
            *why = "the installer ended with " + std::to_string(rc) + ":\n" + ReadText(work / "install.log") +
                   ReadText(work / "install.log.err");
        } else {
            std::ofstream(work / "made") << key;
            fs::rename(work, place);
            result = place;
        }
    }
    ::flock(lock, LOCK_UN);
    ::close(lock);
    return result;
}

// A copy of an installed drive C at "to": the game directory's drive file
// names the copy as drive C and keeps the installer's CD.
inline void CopyInstalledDrive(const fs::path& install, const fs::path& to)
{
    fs::remove_all(to);
    fs::copy(install / "hd", to, fs::copy_options::recursive);
    const fs::path drives = to / "VV" / "drives.cfg";
    std::ifstream in(drives);
    std::string text, line;
    while (std::getline(in, line))
        text += (line.rfind("C=", 0) == 0 ? "C=" + fs::canonical(to).string() : line) + "\n";
    in.close();
    std::ofstream(drives, std::ios::trunc) << text;
}

// The child's side of a run inside the test process on an installed copy:
// the host's current directory is the game directory and the drives come
// from its drive file, as when the player starts vv there; the opened files
// are listed in fileLog. The calendar keeps the game's own zone.
inline bool EnterInstalledGame(const fs::path& dir, const fs::path& fileLog)
{
    if (::chdir(dir.c_str()) != 0) return false;
    ::unsetenv("VV_DRIVE_C");
    ::unsetenv("VV_DRIVE_D");
    testzone::SetZone(testzone::kGameZone);
    ::setenv("VV_FILE_LOG", fileLog.c_str(), 1);
    Dos_ResetDrives();
    return true;
}

// Every lower-case relative path of the built CD.
inline const std::set<std::string>& CdFiles()
{
    static const std::set<std::string> files = [] {
        std::set<std::string> out;
        const fs::path cd = BuildDir() / "cd";
        for (const auto& e : fs::recursive_directory_iterator(cd))
            if (e.is_regular_file()) {
                std::string rel = fs::relative(e.path(), cd).string();
                for (char& c : rel) c = char(std::tolower((unsigned char)c));
                out.insert(rel);
            }
        return out;
    }();
    return files;
}

// From the game's list of opened files (the platform's VV_FILE_LOG), every
// file the game sought and did not find that is not its own: a file of the
// game's data (one the CD has) missing from the game directory C:\VV, any
// file missing on the CD, and any missing in the data folders of C:\VV
// (sysvoice, music, advisors ...: a file nobody made). The game's own files
// are those of the game directory's root that the CD has not (saves, their
// manifests and descriptions, the player history, logs), those of temp\ and
// captures\, and whatever the game writes itself.
inline std::vector<std::string> LayoutMisses(const fs::path& fileLog)
{
    auto lower = [](std::string s) {
        for (char& c : s) c = char(c == '\\' ? '/' : std::tolower((unsigned char)c));
        return s;
    };
    std::vector<std::string> sought;
    std::set<std::string> written;
    std::ifstream in(fileLog);
    std::string line;
    while (std::getline(in, line)) {
        if (line.rfind("r missing ", 0) == 0) sought.push_back(line.substr(10));
        if (line.rfind("w ", 0) == 0 || line.rfind("a ", 0) == 0)
            written.insert(lower(line.substr(line.find(' ', 2) + 1)));
    }
    std::vector<std::string> misses;
    std::set<std::string> seen;
    for (const std::string& path : sought) {
        const std::string l = lower(path);
        if (written.count(l) || !seen.insert(l).second) continue;
        if (l.rfind("c:/vv/", 0) == 0) {
            const std::string rel = l.substr(6);
            const bool own = rel.rfind("temp/", 0) == 0 || rel.rfind("captures/", 0) == 0 ||
                             (rel.find('/') == std::string::npos && !CdFiles().count(rel));
            if (own) continue;
        }
        misses.push_back(path);
    }
    return misses;
}

// No run of the test sought a file that the installation lacks.
inline void ExpectNoLayoutMisses(const fs::path& fileLog)
{
    const std::vector<std::string> misses = LayoutMisses(fileLog);
    std::string list;
    for (const std::string& m : misses) list += "\n  " + m;
    EXPECT_TRUE(misses.empty()) << "files the installed game could not open:" << list;
}

// Every distinct file the game read, as its list names them.
inline std::set<std::string> FilesRead(const fs::path& fileLog)
{
    std::set<std::string> out;
    std::ifstream in(fileLog);
    std::string line;
    while (std::getline(in, line))
        if (line.rfind("r ok ", 0) == 0) out.insert(line.substr(5));
    return out;
}

// A test that plays the game in a child process of its own, on a copy of the
// shared installation: root_ holds drive C (hd), the list of opened files
// and what the test writes; dir_ is the installed game directory C:\VV.
class InstalledGameTest : public ::testing::Test {
protected:
    fs::path root_, dir_;
    void SetUp() override
    {
        if (!fs::exists(BuildDir() / "bin" / "install") || !fs::exists(BuildDir() / "cd" / "vv.cd"))
            GTEST_SKIP() << "the installer or its CD is not built";
        std::string why;
        const fs::path install = SharedInstall(InstallSize::Recommended, &why);
        ASSERT_FALSE(install.empty()) << why;
        root_ = fs::temp_directory_path() / ("vv_installed_" + std::to_string(::getpid()) + "_" +
                                            ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(root_);
        fs::create_directories(root_);
        CopyInstalledDrive(install, root_ / "hd");
        dir_ = root_ / "hd" / "VV";
    }
    void TearDown() override
    {
        if (!root_.empty()) ExpectNoLayoutMisses(root_ / "files.log");
        if (!root_.empty() && !HasFailure() && !std::getenv("VV_KEEP_E2E")) fs::remove_all(root_);
        else if (!root_.empty()) std::printf("kept %s\n", root_.c_str());
    }
    // The child's side: in the installed game directory, its output in
    // child.log, the platform started anew on the headless backend; false
    // when any of it fails.
    bool EnterChild() const
    {
        if (!EnterInstalledGame(dir_, root_ / "files.log")) return false;
        if (!std::freopen((root_ / "child.log").c_str(), "w", stdout)) return false;
        Plat_Shutdown();
        Plat_SelectBackend(PLAT_BACKEND_HEADLESS);
        return Plat_Init() == 0;
    }
};

class EndToEnd : public ::testing::Test {
protected:
    // root_ holds the drive C (hd), the shots, the scripts and the file
    // list; dir_ is the installed game directory C:\VV.
    fs::path root_, dir_, shots_, install_;
    InstallSize size_ = InstallSize::Recommended;
    void SetUp() override
    {
        if (!fs::exists(BuildDir() / "bin" / "vv") || !fs::exists(BuildDir() / "bin" / "install") ||
            !fs::exists(BuildDir() / "cd" / "vv.cd"))
            GTEST_SKIP() << "the game, its installer or its CD is not built";
        std::string why;
        install_ = SharedInstall(size_, &why);
        ASSERT_FALSE(install_.empty()) << why;
        root_ = fs::temp_directory_path() /
                ("vv_e2e_" + std::to_string(::getpid()) + "_" +
                 ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(root_);
        dir_ = root_ / "hd" / "VV";
        shots_ = root_ / "shots";
        fs::create_directories(shots_);
        FreshInstall();
        ::setenv("VV_FILE_LOG", FileLog().c_str(), 1);
    }
    void TearDown() override
    {
        ::unsetenv("VV_FILE_LOG");
        if (root_.empty()) return;
        ExpectNoLayoutMisses(FileLog());
        if (!HasFailure() && !std::getenv("VV_KEEP_E2E")) fs::remove_all(root_);
    }
    // Drive C as the installation left it.
    void FreshInstall() { CopyInstalledDrive(install_, root_ / "hd"); }
    fs::path FileLog() const { return root_ / "files.log"; }
    fs::path Script(const std::string& text)
    {
        fs::path p = root_ / "script.txt";
        std::ofstream(p) << text;
        return p;
    }
    void ExpectCleanEnd(int rc)
    {
        EXPECT_EQ(rc, 0) << ReadText(dir_ / "game.log.err");
        EXPECT_FALSE(fs::exists(dir_ / "OOPS.txt")) << ReadText(dir_ / "OOPS.txt");
        EXPECT_FALSE(fs::exists(dir_ / "ERRLOG.OUT")) << ReadText(dir_ / "ERRLOG.OUT");
    }
};

// The same runs on the Minimum installation: the tracer, the system voices
// and most music stay on the CD.
class EndToEndMinimum : public EndToEnd {
protected:
    void SetUp() override
    {
        size_ = InstallSize::Minimum;
        EndToEnd::SetUp();
    }
};

// Login as "Ada" (Enter accepts it) and the start menu's Presidential
// Simulator.
inline const char* const kLoginAndNewWorld = R"(
type Ada
key Enter
wait 3500
shot start.png
move 164 194
wait 100
press
wait 100
release
wait 20000
shot hub.png
)";

// Brazil chosen on the map on show.
inline const std::string kChooseBrazil = "move 175 250\nwait 1000\npress\nwait 100\nrelease\nwait 3000\n";
// From the hub at the maps door: the clock stopped, the world view, Brazil
// chosen.
inline const std::string kBrazilOnTheWorldView =
    "key c\nwait 500\nkey 0\nwait 8000\nclick 320 290\nwait 8000\n" + kChooseBrazil;

} // namespace e2e
