// The one way a test runs the game in a child process, and the one report
// the child writes back.
//
// A test makes a game folder of its own (TGame): a copy of the shared
// installation made by the real installer from the build's CD (the game as
// a player installs it), or a copy of the build's game directory. It runs
// the game there in a child process (the start-up and the game's globals
// are once per process): Run() forks, enters the folder as the player
// would start the game there (its drives, the headless backend, the test
// zone, stdout to child.log), runs the test's body and reaps the child;
// Exec() starts a built program (vv, the installer) there instead. The
// folder is removed when the test passes and kept, and named, when it fails
// (or always with VV_KEEP_RUNS=1).
//
// The child reports in rows of named fields, one line each,
//     row name|key=value|key=value
// written with Row("name").Set("key", value); the parent reads them back
// as a TReport and checks a row's fields by name (EXPECT_ROW), so that a
// failure says which field of which row differed and what it held.
#pragma once
#include <algorithm>
#include <cctype>
#include <chrono>
#include <cmath>
#include <csignal>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <initializer_list>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <thread>
#include <type_traits>
#include <utility>
#include <vector>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include "platform/crand.h"
#include "platform/dos.h"
#include "platform/plat.h"
#include "tests/hang_guard.h"
#include "tests/scoped_zone.h"
#include "tests/seed_search.h"
#include "tools/headless_game.h"

namespace gamerun {
namespace fs = std::filesystem;

// Exit statuses of a child that the runner gives itself.
enum : int {
    CHILD_NO_ENTRY = 120,   // the folder could not be entered
    CHILD_NO_SCRIPT = 123,  // the input script was refused
    CHILD_HUNG = 125,       // the hang guard ended it
    CHILD_NO_SEED = 126,    // a seed search gave up
    CHILD_ANY_STATUS = -1000,
};

inline fs::path BuildDir()
{
    return fs::read_symlink("/proc/self/exe").parent_path().parent_path();
}

// ---- the report ----------------------------------------------------------------------

// A field's value as text: numbers as the stream writes them, truth as 1 or 0.
struct TField {
    std::string Key, Value;
    TField(std::string k, const std::string& v) : Key(std::move(k)), Value(v) {}
    TField(std::string k, const char* v) : Key(std::move(k)), Value(v ? v : "") {}
    TField(std::string k, bool v) : Key(std::move(k)), Value(v ? "1" : "0") {}
    template <class T, class = std::enable_if_t<std::is_arithmetic_v<T> || std::is_enum_v<T>>>
    TField(std::string k, T v) : Key(std::move(k))
    {
        if constexpr (std::is_enum_v<T>)
            Value = std::to_string(static_cast<long long>(v)); // a code by its number, never as truth
        else if constexpr (std::is_same_v<T, char> || std::is_same_v<T, signed char> ||
                           std::is_same_v<T, unsigned char>)
            Value = std::to_string(int(v));
        else {
            std::ostringstream s;
            s << v;
            Value = s.str();
        }
    }
};
using TFields = std::vector<TField>;

// '|', line ends and the backslash are written escaped, so any text fits a field.
inline std::string Escape(const std::string& s)
{
    std::string out;
    for (char c : s) {
        if (c == '\\') out += "\\\\";
        else if (c == '|') out += "\\p";
        else if (c == '\n') out += "\\n";
        else if (c == '\r') out += "\\r";
        else out += c;
    }
    return out;
}
inline std::string Unescape(const std::string& s)
{
    std::string out;
    for (size_t i = 0; i < s.size(); ++i) {
        if (s[i] != '\\' || i + 1 == s.size()) {
            out += s[i];
            continue;
        }
        const char c = s[++i];
        out += c == 'p' ? '|' : c == 'n' ? '\n' : c == 'r' ? '\r' : c;
    }
    return out;
}

// The splitting of a line at its unescaped bars.
inline std::vector<std::string> SplitBars(const std::string& line)
{
    std::vector<std::string> parts(1);
    for (size_t i = 0; i < line.size(); ++i) {
        if (line[i] == '\\' && i + 1 < line.size()) {
            parts.back() += line.substr(i, 2);
            ++i;
        } else if (line[i] == '|') {
            parts.emplace_back();
        } else {
            parts.back() += line[i];
        }
    }
    return parts;
}

// "key=value|key=value" as fields (the first '=' of each part divides it).
inline TFields ParseFields(const std::string& text)
{
    TFields out;
    if (text.empty()) return out;
    for (const std::string& part : SplitBars(text)) {
        if (part.empty()) continue;
        const size_t eq = part.find('=');
        out.emplace_back(Unescape(part.substr(0, eq)), eq == std::string::npos ? "" : Unescape(part.substr(eq + 1)));
    }
    return out;
}

// Where the child's rows go: set by the runner in the child.
inline std::string& ReportPath()
{
    static std::string path;
    return path;
}
inline bool& InChild()
{
    static bool in = false;
    return in;
}

// A row as the report's line.
inline std::string RowLine(const std::string& row, const TFields& fields)
{
    std::string line = Escape(row);
    for (const TField& f : fields) line += "|" + Escape(f.Key) + "=" + Escape(f.Value);
    return line + "\n";
}

// Appends one row to the report at once (a child may end in the game's own
// exit, which runs no destructor of the test's).
inline void Write(const std::string& row, const TFields& fields)
{
    const std::string line = RowLine(row, fields);
    const std::string& path = ReportPath();
    if (path.empty()) {
        std::fputs(line.c_str(), stderr);
        return;
    }
    if (FILE* f = std::fopen(path.c_str(), "a")) {
        std::fputs(line.c_str(), f);
        std::fclose(f);
    }
}

// A row built field by field, written at the end of its statement:
//     Row("saved").Set("seconds", GameState.GameSeconds).Set("files", files);
class Row {
public:
    explicit Row(std::string name) : name_(std::move(name)) {}
    Row(const Row&) = delete;
    Row& operator=(const Row&) = delete;
    ~Row() { Write(name_, fields_); }
    template <class V> Row& Set(std::string key, const V& value)
    {
        fields_.emplace_back(std::move(key), value);
        return *this;
    }
    Row& Set(const TFields& more)
    {
        fields_.insert(fields_.end(), more.begin(), more.end());
        return *this;
    }

private:
    std::string name_;
    TFields fields_;
};

struct TReportRow {
    std::string Name;
    TFields Fields;
    const TField* Find(const std::string& key) const
    {
        for (const TField& f : Fields)
            if (f.Key == key) return &f;
        return nullptr;
    }
    std::string Text() const
    {
        std::string t = Name;
        for (const TField& f : Fields) t += "|" + f.Key + "=" + f.Value;
        return t;
    }
};

// What a child wrote and how it ended.
struct TReport {
    std::vector<TReportRow> Rows;
    int Status = -1;       // the child's exit status; -1 when it did not exit
    int Signal = 0;        // the signal that ended it, if one did
    std::string LogTail;   // the end of its output

    // The nth row of that name, null when there is none.
    const TReportRow* Find(const std::string& name, int nth = 0) const
    {
        for (const TReportRow& r : Rows)
            if (r.Name == name && nth-- == 0) return &r;
        return nullptr;
    }
    std::vector<const TReportRow*> All(const std::string& name) const
    {
        std::vector<const TReportRow*> out;
        for (const TReportRow& r : Rows)
            if (r.Name == name) out.push_back(&r);
        return out;
    }
    bool Has(const std::string& name) const { return Find(name) != nullptr; }
    // A field's value; a text that says what is missing when the row or the
    // field is not there (so that any comparison with it fails saying so).
    std::string operator()(const std::string& row, const std::string& key, int nth = 0) const
    {
        const TReportRow* r = Find(row, nth);
        if (!r) return "(no row \"" + row + "\" in the report: " + Names() + ")";
        const TField* f = r->Find(key);
        if (!f) return "(no field \"" + key + "\" in row " + r->Text() + ")";
        return f->Value;
    }
    // A numeric field; NaN when missing or not a number.
    double Number(const std::string& row, const std::string& key, int nth = 0) const
    {
        const std::string v = (*this)(row, key, nth);
        char* end = nullptr;
        const double d = std::strtod(v.c_str(), &end);
        return end && end != v.c_str() && *end == 0 ? d : std::nan("");
    }
    std::string Names() const
    {
        std::string n;
        for (const TReportRow& r : Rows) n += (n.empty() ? "" : ", ") + ("\"" + r.Name + "\"");
        return n.empty() ? "none" : n;
    }
};

inline TReport ReadReport(const fs::path& path)
{
    TReport rep;
    std::ifstream in(path);
    for (std::string line; std::getline(in, line);) {
        if (line.empty()) continue;
        const std::vector<std::string> parts = SplitBars(line);
        TReportRow row;
        row.Name = Unescape(parts[0]);
        const size_t bar = parts[0].size(); // the raw first part: the bar after it, if any
        row.Fields = ParseFields(bar < line.size() ? line.substr(bar + 1) : "");
        rep.Rows.push_back(std::move(row));
    }
    return rep;
}

// The row holds each field asked for with its value; the failure names
// every field that differs or is missing, and the row as it stands.
inline ::testing::AssertionResult RowIs(const TReport& rep, const std::string& row, const TFields& want, int nth = 0)
{
    const TReportRow* r = rep.Find(row, nth);
    if (!r)
        return ::testing::AssertionFailure()
               << "no row \"" << row << "\"" << (nth ? " (#" + std::to_string(nth) + ")" : "")
               << " in the report; its rows: " << rep.Names();
    std::string wrong;
    for (const TField& w : want) {
        const TField* f = r->Find(w.Key);
        if (!f) wrong += "\n  field \"" + w.Key + "\" missing (expected \"" + w.Value + "\")";
        else if (f->Value != w.Value)
            wrong += "\n  field \"" + w.Key + "\" is \"" + f->Value + "\", expected \"" + w.Value + "\"";
    }
    if (wrong.empty()) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "row \"" << row << "\":" << wrong << "\n  the row: " << r->Text();
}
inline ::testing::AssertionResult RowIs(const TReport& rep, const std::string& row, const std::string& want, int nth = 0)
{
    return RowIs(rep, row, ParseFields(want), nth);
}
inline ::testing::AssertionResult RowIs(const TReport& rep, const std::string& row, std::initializer_list<TField> want,
                                        int nth = 0)
{
    return RowIs(rep, row, TFields(want), nth);
}

#define EXPECT_ROW(report, ...) EXPECT_TRUE(::gamerun::RowIs(report, __VA_ARGS__))
#define ASSERT_ROW(report, ...) ASSERT_TRUE(::gamerun::RowIs(report, __VA_ARGS__))

// A table of rows, each with a Name and its expected fields in Expect
// ("key=value|..."): every row is in the report, in the table's order, with
// its fields (and the fields `always` names).
template <class Table>
void ExpectTable(const TReport& rep, const Table& table, const std::string& always = "")
{
    size_t at = 0;
    for (const auto& t : table) {
        const std::string name = t.Name;
        size_t i = at;
        while (i < rep.Rows.size() && rep.Rows[i].Name != name) ++i;
        if (i == rep.Rows.size()) {
            ADD_FAILURE() << "no row \"" << name << "\" after the rows before it; the report's rows: " << rep.Names();
            continue;
        }
        at = i + 1;
        TFields want = ParseFields(std::string(t.Expect));
        const TFields more = ParseFields(always);
        want.insert(want.end(), more.begin(), more.end());
        const TReportRow& r = rep.Rows[i];
        std::string wrong;
        for (const TField& w : want) {
            const TField* f = r.Find(w.Key);
            if (!f) wrong += "\n  field \"" + w.Key + "\" missing (expected \"" + w.Value + "\")";
            else if (f->Value != w.Value)
                wrong += "\n  field \"" + w.Key + "\" is \"" + f->Value + "\", expected \"" + w.Value + "\"";
        }
        if (!wrong.empty()) ADD_FAILURE() << "row \"" << name << "\":" << wrong << "\n  the row: " << r.Text();
    }
}

// ---- seeds -----------------------------------------------------------------------------

// A seed search (tests/seed_search.h) in a test or in a child: when no seed
// gives what it seeks, in a child it writes the row "no seed" and ends with
// CHILD_NO_SEED, in a test it fails the test and gives 0.
template <class P> uint32_t SeedWhere(const std::string& what, P pred, uint32_t tries = 100000)
{
    if (!InChild()) return seedsearch::SeedWhere(what, pred, tries);
    const uint32_t seed = seedsearch::FirstSeed(pred, tries);
    if (!seed) {
        Write("no seed", {{"for", what}, {"tried", seedsearch::Tried(tries)}});
        std::fflush(nullptr);
        std::_Exit(CHILD_NO_SEED);
    }
    return seed;
}

// ---- the installed game --------------------------------------------------------------

enum class TInstallSize { Recommended, Minimum };

inline std::string ReadText(const fs::path& p)
{
    std::ifstream in(p, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// Runs a program in dir with the environment changes, its output in log and
// log + ".err"; its exit status, -1 when it had to be killed. No drive comes
// from the environment: the drive file of dir (or the program's own choice)
// maps them. The limit only catches a hung program: on a loaded machine a
// run takes many times what it takes alone, so it is never shorter than
// ctest's own timeout for the test.
// A program that runs until it is ended (a window takes no script) is
// watched with stop: asked while it runs, and once it holds the program is
// killed and Exec gives EXEC_STOPPED.
inline constexpr int EXEC_STOPPED = -4;
inline int Exec(const fs::path& exe, const fs::path& dir, const std::vector<std::pair<std::string, std::string>>& env,
                const std::vector<std::string>& args, const fs::path& log, int limitSeconds,
                const std::function<bool()>& stop = {})
{
    std::fflush(nullptr);
    const pid_t pid = ::fork();
    if (pid == 0) {
        if (::chdir(dir.c_str()) != 0) std::_Exit(CHILD_NO_ENTRY);
        ::unsetenv("VV_DRIVE_C");
        ::unsetenv("VV_DRIVE_D");
        testzone::SetZone(testzone::kGameZone);
        ::setenv("VV_BACKEND", "headless", 1);
        ::setenv("SDL_AUDIODRIVER", "dummy", 1);
        for (const auto& [k, v] : env) {
            if (v.empty()) ::unsetenv(k.c_str());
            else ::setenv(k.c_str(), v.c_str(), 1);
        }
        if (!std::freopen(log.c_str(), "w", stdout) || !std::freopen((log.string() + ".err").c_str(), "w", stderr))
            std::_Exit(121);
        std::vector<char*> argv;
        argv.push_back(const_cast<char*>(exe.c_str()));
        for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
        argv.push_back(nullptr);
        ::execv(exe.c_str(), argv.data());
        std::_Exit(122);
    }
    if (pid < 0) return -2;
    const int limit = std::max(5 * limitSeconds, int(hangguard::kTestTimeoutSeconds));
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(limit);
    int status = 0;
    while (::waitpid(pid, &status, WNOHANG) == 0) {
        const bool stopped = stop && stop();
        if (stopped || std::chrono::steady_clock::now() > end) {
            ::kill(pid, SIGKILL);
            ::waitpid(pid, &status, 0);
            return stopped ? EXEC_STOPPED : -1;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return WIFEXITED(status) ? WEXITSTATUS(status) : -3;
}

// The key script of an install: the play command's (Recommended) or its
// twin that picks the Minimum size.
inline fs::path InstallScript(TInstallSize size)
{
    return size == TInstallSize::Recommended ? fs::path(VV_SOURCE_DIR) / "scripts/install-script.txt"
                                             : fs::path(VV_TEST_DIR) / "install-minimum.txt";
}

// A file's name, size and time of change as one line; "" when it is not there.
inline std::string FileStamp(const fs::path& p)
{
    struct stat st {};
    if (::stat(p.c_str(), &st) != 0) return "";
    return p.string() + " " + std::to_string(st.st_size) + " " + std::to_string(st.st_mtim.tv_sec) + "." +
           std::to_string(st.st_mtim.tv_nsec) + "\n";
}

// What the shared install is made from: the installer, the key script and
// every file of the CD (names, sizes and times). A new build changes it.
inline std::string InstallKey(TInstallSize size)
{
    std::string key;
    auto add = [&](const fs::path& p) { key += FileStamp(p); };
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
inline fs::path SharedInstall(TInstallSize size, std::string* why)
{
    const fs::path base = BuildDir() / "e2e_install";
    const fs::path place = base / (size == TInstallSize::Recommended ? "recommended" : "minimum");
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
        const int rc = Exec(BuildDir() / "bin" / "install", BuildDir() / "cd",
                            {{"VV_SCRIPT", InstallScript(size).string()}, {"VV_DRIVE_C", (work / "hd").string()}}, {},
                            work / "install.log", 120);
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

// ---- a game folder and the runs in it -----------------------------------------------

struct TRunOptions {
    int Status = 0;  // the exit status the run must end with; CHILD_ANY_STATUS takes any
    std::vector<std::pair<std::string, std::string>> Env; // set in the child ("" unsets)
};

// A game folder of the test's own. Installed: a copy of the shared
// installation (Root/hd is drive C, Dir the game directory C:\VV, the
// drives from its drive file, the files it opens listed in FileLog and
// checked against the installed layout). GameDir: a copy of the build's
// game directory (Dir) with the sound card the headless kit answers as,
// drive C the folder itself and drive D the build's CD; no list of opened
// files unless a run asks for one (TRunOptions::Env).
class TGame {
public:
    enum TPlace { Installed, InstalledMinimum, GameDir };

    explicit TGame(TPlace place = Installed, const std::string& tag = "") : place_(place)
    {
        const ::testing::TestInfo* t = ::testing::UnitTest::GetInstance()->current_test_info();
        std::string name = (t ? std::string(t->test_suite_name()) + "." + t->name() : std::string("run")) +
                           (tag.empty() ? "" : "_" + tag);
        for (char& c : name)
            if (!std::isalnum((unsigned char)c) && c != '.' && c != '_') c = '_';
        Root = fs::temp_directory_path() / ("vv_" + name + "_" + std::to_string(::getpid()));
        fs::remove_all(Root);
        fs::create_directories(Root);
        Dir = place == GameDir ? Root / "game" : Root / "hd" / "VV";
        FileLog = Root / "files.log";
        Shots = Root / "shots";
        if (place == GameDir) {
            const fs::path built = VV_GAMEDIR;
            if (!fs::exists(built / "filelist.xfr") || !fs::exists(built / "country.S0") ||
                !fs::exists(built / "vv.cfg")) {
                Why = "no game directory built at " + built.string();
                return;
            }
        } else {
            if (!fs::exists(BuildDir() / "bin" / "install") || !fs::exists(BuildDir() / "cd" / "vv.cd")) {
                Why = "the installer or its CD is not built";
                return;
            }
            install_ = SharedInstall(place == Installed ? TInstallSize::Recommended : TInstallSize::Minimum, &Why);
            if (install_.empty()) return;
        }
        Reset();
        Ready = true;
    }
    TGame(const TGame&) = delete;
    TGame& operator=(const TGame&) = delete;
    ~TGame()
    {
        if (place_ != GameDir && Ready) {
            const std::vector<std::string> misses = LayoutMisses(FileLog);
            std::string list;
            for (const std::string& m : misses) list += "\n  " + m;
            EXPECT_TRUE(misses.empty()) << "files the installed game could not open:" << list;
        }
        const char* keep = std::getenv("VV_KEEP_RUNS");
        if (::testing::Test::HasFailure() || (keep && std::string(keep) == "1"))
            std::printf("kept %s\n", Root.c_str());
        else
            fs::remove_all(Root);
    }

    // The folder as it was made: the installation, or the game directory.
    void Reset()
    {
        if (place_ == GameDir) {
            fs::remove_all(Dir);
            fs::copy(fs::path(VV_GAMEDIR), Dir, fs::copy_options::recursive);
            headless::UseHeadlessSoundCard(Dir);
        } else {
            CopyInstalledDrive(install_, Root / "hd");
        }
        fs::create_directories(Shots);
    }

    // A child started and not yet reaped.
    struct TChild {
        pid_t Pid = -1;
        fs::path Report, Log;
        TRunOptions Options;
    };

    // Runs body in a child in the game directory (see the header); the rows
    // it wrote and how it ended. A status other than the one asked for
    // fails the test, naming the last row and the end of the child's output.
    TReport Run(const std::function<void()>& body, const TRunOptions& o = {})
    {
        TChild c = Start(body, o);
        return Wait(c);
    }

    // Run in two halves, for children that run side by side (each in a
    // folder of its own).
    TChild Start(const std::function<void()>& body, const TRunOptions& o = {})
    {
        TChild c;
        c.Options = o;
        if (!Ready) return c;
        ++runs_;
        c.Report = Root / ("report" + std::to_string(runs_) + ".txt");
        c.Log = Root / ("child" + std::to_string(runs_) + ".log");
        fs::remove(c.Report);
        std::fflush(nullptr);
        c.Pid = ::fork();
        if (c.Pid == 0) {
            Enter(c.Report, c.Log, o);
            body();
            std::fflush(nullptr);
            std::_Exit(0);
        }
        return c;
    }
    TReport Wait(TChild& c)
    {
        TReport rep;
        if (c.Pid <= 0) {
            ADD_FAILURE() << "the child could not be started: " << (Ready ? "fork failed" : Why);
            return rep;
        }
        int st = 0;
        ::waitpid(c.Pid, &st, 0);
        c.Pid = -1;
        rep = ReadReport(c.Report);
        rep.Status = WIFEXITED(st) ? WEXITSTATUS(st) : -1;
        rep.Signal = WIFSIGNALED(st) ? WTERMSIG(st) : 0;
        const std::string out = ReadText(c.Log);
        rep.LogTail = out.size() > 3000 ? out.substr(out.size() - 3000) : out;
        if (c.Options.Status != CHILD_ANY_STATUS) {
            EXPECT_EQ(rep.Status, c.Options.Status)
                << "the child ended with status " << rep.Status << (rep.Signal ? " by signal " : "")
                << (rep.Signal ? std::to_string(rep.Signal) : "") << " after the row "
                << (rep.Rows.empty() ? std::string("(none)") : rep.Rows.back().Text()) << "\n--- its output:\n"
                << rep.LogTail;
        }
        return rep;
    }

    // The built program (bin/vv unless another is named) in the game
    // directory with the input script, its screenshots into Shots, its output
    // in game.log (and game.log.err) there; its exit status, -1 when it had
    // to be killed.
    int ExecGame(const std::string& script, const std::vector<std::string>& switches = {}, int limitSeconds = 300,
                 const std::vector<std::pair<std::string, std::string>>& env = {})
    {
        const fs::path s = Root / "script.txt";
        std::ofstream(s) << script;
        std::vector<std::pair<std::string, std::string>> all = {
            {"VV_SCRIPT", s.string()},
            {"VV_SHOT_DIR", Shots.string()},
            {"VV_FILE_LOG", place_ == GameDir ? std::string() : FileLog.string()}};
        if (place_ == GameDir) all.emplace_back("VV_DRIVE_D", (BuildDir() / "cd").string());
        all.insert(all.end(), env.begin(), env.end());
        return Exec(BuildDir() / "bin" / "vv", Dir, all, switches, Dir / "game.log", limitSeconds);
    }

    // The shared installation the folder was copied from ("" for GameDir).
    const fs::path& Install() const { return install_; }

    bool Ready = false;
    std::string Why;
    fs::path Root, Dir, FileLog, Shots;

private:
    // The child's side of a run: the game directory as the current one and
    // its drives as the player has them, the test zone, the headless
    // backend started anew, its output in log.
    void Enter(const fs::path& report, const fs::path& log, const TRunOptions& o) const
    {
        InChild() = true;
        ReportPath() = report.string();
        if (::chdir(Dir.c_str()) != 0) std::_Exit(CHILD_NO_ENTRY);
        ::unsetenv("VV_DRIVE_C");
        if (place_ == GameDir) ::setenv("VV_DRIVE_D", (BuildDir() / "cd").c_str(), 1);
        else ::unsetenv("VV_DRIVE_D");
        // The list of opened files costs every open a write: kept where the
        // installed layout is checked.
        if (place_ == GameDir) ::unsetenv("VV_FILE_LOG");
        else ::setenv("VV_FILE_LOG", FileLog.c_str(), 1);
        testzone::SetZone(testzone::kGameZone);
        ::setenv("VV_BACKEND", "headless", 1);
        ::setenv("SDL_VIDEODRIVER", "dummy", 1);
        ::setenv("SDL_AUDIODRIVER", "dummy", 1);
        ::unsetenv("FIRSTCALCS");
        for (const auto& [k, v] : o.Env) {
            if (v.empty()) ::unsetenv(k.c_str());
            else ::setenv(k.c_str(), v.c_str(), 1);
        }
        Dos_ResetDrives();
        if (!std::freopen(log.c_str(), "w", stdout)) std::_Exit(CHILD_NO_ENTRY);
        Plat_Shutdown();
        Plat_SelectBackend(PLAT_BACKEND_HEADLESS);
        if (Plat_Init() != 0) std::_Exit(CHILD_NO_ENTRY);
        // ctest's own timeout, for a child that stops the virtual clock.
        ::alarm(hangguard::kTestTimeoutSeconds);
    }

    TPlace place_;
    fs::path install_;
    int runs_ = 0;
};

// ---- one costly run shared by several tests ---------------------------------------------

// What a shared run was made from: the test program and the game's files
// (the installation's sources, or the build's game directory). A new build
// of either makes the run anew.
inline std::string SharedRunKey(TGame::TPlace place)
{
    std::string key;
    auto add = [&](const fs::path& p) { key += FileStamp(p); };
    add(fs::read_symlink("/proc/self/exe"));
    if (place == TGame::GameDir) {
        std::set<fs::path> files;
        for (const auto& e : fs::recursive_directory_iterator(fs::path(VV_GAMEDIR)))
            if (e.is_regular_file()) files.insert(e.path());
        for (const fs::path& f : files) add(f);
    } else {
        key += InstallKey(place == TGame::Installed ? TInstallSize::Recommended : TInstallSize::Minimum);
    }
    return key;
}

// The report of body's run in a game folder, made once per build for all
// the tests that ask for it by name (each test of a suite checks its own
// rows of one run): the first test process to ask runs it, under a lock,
// and keeps the report and the folder in the build's "shared_runs/<name>"
// until the next build; the others, and the same process again, read it.
// A status other than 0 fails every test that asks.
inline const TReport& SharedRun(const std::string& name, TGame::TPlace place, const std::function<void()>& body)
{
    static std::map<std::string, TReport> made;
    auto found = made.find(name);
    if (found == made.end()) {
        const fs::path base = BuildDir() / "shared_runs";
        const fs::path keep = base / name;
        fs::create_directories(base);
        const int lock = ::open((base / (name + ".lock")).c_str(), O_RDWR | O_CREAT, 0644);
        if (lock >= 0) ::flock(lock, LOCK_EX);
        const std::string key = SharedRunKey(place);
        TReport rep;
        if (ReadText(keep / "made") == key) {
            rep = ReadReport(keep / "report.txt");
            std::ifstream(keep / "status") >> rep.Status;
            rep.LogTail = ReadText(keep / "tail.log");
        } else {
            fs::remove_all(keep);
            {
                TGame game(place, "shared_" + name);
                rep = game.Run(body, {CHILD_ANY_STATUS, {}});
                if (game.Ready && place != TGame::GameDir) {
                    std::string list;
                    for (const std::string& m : LayoutMisses(game.FileLog)) list += (list.empty() ? "" : ", ") + m;
                    if (!list.empty()) rep.Rows.push_back({"layout misses", {{"files", list}}});
                }
                if (game.Ready) {
                    // The folder moves into the build (a copy where it cannot).
                    fs::create_directories(keep);
                    std::error_code moved;
                    fs::rename(game.Root, keep / "run", moved);
                    if (moved) fs::copy(game.Root, keep / "run", fs::copy_options::recursive);
                }
            }
            fs::create_directories(keep);
            {
                std::ofstream out(keep / "report.txt");
                for (const TReportRow& r : rep.Rows) out << RowLine(r.Name, r.Fields);
            }
            std::ofstream(keep / "status") << rep.Status;
            std::ofstream(keep / "tail.log") << rep.LogTail;
            std::ofstream(keep / "made") << key;
        }
        if (lock >= 0) {
            ::flock(lock, LOCK_UN);
            ::close(lock);
        }
        found = made.emplace(name, std::move(rep)).first;
    }
    const TReport& rep = found->second;
    EXPECT_FALSE(rep.Has("layout misses")) << "files the installed game could not open: "
                                           << rep("layout misses", "files");
    EXPECT_EQ(rep.Status, 0) << "the shared run \"" << name << "\" ended with status " << rep.Status
                             << " after the row "
                             << (rep.Rows.empty() ? std::string("(none)") : rep.Rows.back().Text())
                             << "; its folder: " << (BuildDir() / "shared_runs" / name).string()
                             << "\n--- its output:\n"
                             << rep.LogTail;
    return rep;
}

// A test on a game folder of its own (game_), made before the test and
// removed after it unless it failed.
class InstalledGameTest : public ::testing::Test {
protected:
    TGame game_{TGame::Installed};
    void SetUp() override { ASSERT_TRUE(game_.Ready) << game_.Why; }
};
class MinimumGameTest : public ::testing::Test {
protected:
    TGame game_{TGame::InstalledMinimum};
    void SetUp() override { ASSERT_TRUE(game_.Ready) << game_.Why; }
};
class GameDirTest : public ::testing::Test {
protected:
    TGame game_{TGame::GameDir};
    void SetUp() override { ASSERT_TRUE(game_.Ready) << game_.Why; }
};

} // namespace gamerun
