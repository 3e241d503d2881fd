// The runner's and the report's code (see game_run.h), built once.
#include "game/game_run.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <chrono>
#include <cmath>
#include <csignal>
#include <cstring>
#include <fstream>
#include <map>
#include <thread>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include "platform/crand.h"
#include "platform/dos.h"
#include "platform/plat.h"
#include "tests/hang_guard.h"
#include "tests/scoped_zone.h"
#include "tools/headless_game.h"

namespace gamerun {

fs::path BuildDir()
{
    // The running binary's folder's parent: for a test binary in <build>/tests the result is
    // <build>.
    return fs::read_symlink("/proc/self/exe").parent_path().parent_path();
}

std::string Escape(const std::string& s)
{
    std::string out;
    for (char c : s) {
        // The backslash is escaped first, so every escape is unambiguous. A bar becomes \p so bars
        // stay field separators, and line breaks are escaped so each row stays on one line: "a|b"
        // becomes "a\pb".
        if (c == '\\') out += "\\\\";
        else if (c == '|') out += "\\p";
        else if (c == '\n') out += "\\n";
        else if (c == '\r') out += "\\r";
        else out += c;
    }
    return out;
}
std::string Unescape(const std::string& s)
{
    std::string out;
    for (size_t i = 0; i < s.size(); ++i) {
        // A lone backslash at the end is kept as is; any escaped character other than p, n or r
        // stands for itself, so "\\" yields one backslash.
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
std::vector<std::string> SplitBars(const std::string& line)
{
    std::vector<std::string> parts(1);
    for (size_t i = 0; i < line.size(); ++i) {
        // Escape pairs are copied whole and still escaped, so an escaped bar never splits;
        // unescaping is left to the caller. An empty line yields one empty part, and "a||b" yields
        // three parts.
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
TFields ParseFields(const std::string& text)
{
    TFields out;
    if (text.empty()) return out;
    for (const std::string& part : SplitBars(text)) {
        // Empty parts, as from a doubled bar, are skipped; a part with no '=' becomes a key with
        // an empty value, since substr(0, npos) takes the whole part.
        if (part.empty()) continue;
        const size_t eq = part.find('=');
        out.emplace_back(Unescape(part.substr(0, eq)), eq == std::string::npos ? "" : Unescape(part.substr(eq + 1)));
    }
    return out;
}

std::string& ReportPath()
{
    // ReportPath and InChild are shared process state that Enter sets in the child; while the path
    // is empty, Write sends rows to stderr.
    static std::string path;
    return path;
}
bool& InChild()
{
    static bool in = false;
    return in;
}

std::string RowLine(const std::string& row, const TFields& fields)
{
    // A row is one line, its escaped name followed by "|key=value" for each field in order, which
    // ReadReport reads back.
    std::string line = Escape(row);
    for (const TField& f : fields) line += "|" + Escape(f.Key) + "=" + Escape(f.Value);
    return line + "\n";
}

void Write(const std::string& row, const TFields& fields)
{
    const std::string line = RowLine(row, fields);
    const std::string& path = ReportPath();
    if (path.empty()) {
        std::fputs(line.c_str(), stderr);
        return;
    }
    // The file is opened in append mode and closed for each row, so every written row is on disk
    // even if the child later ends with _Exit. A failed open drops the row without notice.
    if (FILE* f = std::fopen(path.c_str(), "a")) {
        std::fputs(line.c_str(), f);
        std::fclose(f);
    }
}

const TField* TReportRow::Find(const std::string& key) const
{
    for (const TField& f : Fields)
        if (f.Key == key) return &f;
    return nullptr;
}
std::string TReportRow::Text() const
{
    std::string t = Name;
    // The fields are joined unescaped, so this text is for messages only and is not read back.
    for (const TField& f : Fields) t += "|" + f.Key + "=" + f.Value;
    return t;
}

const TReportRow* TReport::Find(const std::string& name, int nth) const
{
    // nth counts matching rows from 0; because of the &&, nth is decremented only on rows with
    // that name.
    for (const TReportRow& r : Rows)
        if (r.Name == name && nth-- == 0) return &r;
    return nullptr;
}
std::vector<const TReportRow*> TReport::All(const std::string& name) const
{
    std::vector<const TReportRow*> out;
    for (const TReportRow& r : Rows)
        if (r.Name == name) out.push_back(&r);
    return out;
}
std::string TReport::operator()(const std::string& row, const std::string& key, int nth) const
{
    const TReportRow* r = Find(row, nth);
    // Instead of a value, a missing row or field returns readable text, so a failing comparison
    // shows why.
    if (!r) return "(no row \"" + row + "\" in the report: " + Names() + ")";
    const TField* f = r->Find(key);
    if (!f) return "(no field \"" + key + "\" in row " + r->Text() + ")";
    return f->Value;
}
double TReport::Number(const std::string& row, const std::string& key, int nth) const
{
    const std::string v = (*this)(row, key, nth);
    char* end = nullptr;
    const double d = std::strtod(v.c_str(), &end);
    // The result is NaN unless the whole value parses as a number: "12" gives 12, while "12abc",
    // "" and the "(no row ...)" text give NaN.
    return end && end != v.c_str() && *end == 0 ? d : std::nan("");
}
std::string TReport::Names() const
{
    std::string n;
    for (const TReportRow& r : Rows) n += (n.empty() ? "" : ", ") + ("\"" + r.Name + "\"");
    return n.empty() ? "none" : n;
}

TReport ReadReport(const fs::path& path)
{
    TReport rep;
    std::ifstream in(path);
    for (std::string line; std::getline(in, line);) {
        if (line.empty()) continue;
        const std::vector<std::string> parts = SplitBars(line);
        TReportRow row;
        row.Name = Unescape(parts[0]);
        // parts[0] is still escaped, so its size is the offset of the first unescaped bar: for
        // "hub|x=1" the bar is at 3 and the fields are read from "x=1".
        const size_t bar = parts[0].size(); // the raw first part: the bar after it, if any
        row.Fields = ParseFields(bar < line.size() ? line.substr(bar + 1) : "");
        rep.Rows.push_back(std::move(row));
    }
    return rep;
}

namespace {
// Each field asked for that the row lacks or holds with another value, a
// line each; "" when the row holds them all.
std::string Mismatches(const TReportRow& r, const TFields& want)
{
    std::string wrong;
    for (const TField& w : want) {
        // Find returns the first field with the key, so a key repeated in a row is compared only
        // on its first value.
        const TField* f = r.Find(w.Key);
        if (!f) wrong += "\n  field \"" + w.Key + "\" missing (expected \"" + w.Value + "\")";
        else if (f->Value != w.Value)
            wrong += "\n  field \"" + w.Key + "\" is \"" + f->Value + "\", expected \"" + w.Value + "\"";
    }
    return wrong;
}
} // namespace

::testing::AssertionResult RowIs(const TReport& rep, const std::string& row, const TFields& want, int nth)
{
    const TReportRow* r = rep.Find(row, nth);
    // The row index is named in the message only when nth is not 0.
    if (!r)
        return ::testing::AssertionFailure()
               << "no row \"" << row << "\"" << (nth ? " (#" + std::to_string(nth) + ")" : "")
               << " in the report; its rows: " << rep.Names();
    const std::string wrong = Mismatches(*r, want);
    if (wrong.empty()) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "row \"" << row << "\":" << wrong << "\n  the row: " << r->Text();
}
::testing::AssertionResult RowIs(const TReport& rep, const std::string& row, const std::string& want, int nth)
{
    return RowIs(rep, row, ParseFields(want), nth);
}
::testing::AssertionResult RowIs(const TReport& rep, const std::string& row, std::initializer_list<TField> want,
                                        int nth)
{
    return RowIs(rep, row, TFields(want), nth);
}

void ExpectRows(const TReport& rep, const std::vector<std::pair<std::string, std::string>>& rows,
                const std::string& always)
{
    const TFields more = ParseFields(always);
    size_t at = 0;
    for (const auto& [name, expect] : rows) {
        // Rows must appear in the given order: each search starts after the previous match. A
        // missing row is reported and leaves at unchanged, so the next expected row is sought from
        // the same place.
        size_t i = at;
        while (i < rep.Rows.size() && rep.Rows[i].Name != name) ++i;
        if (i == rep.Rows.size()) {
            ADD_FAILURE() << "no row \"" << name << "\" after the rows before it; the report's rows: " << rep.Names();
            continue;
        }
        at = i + 1;
        TFields want = ParseFields(expect);
        // The fields from always are checked on every listed row, along with its own fields.
        want.insert(want.end(), more.begin(), more.end());
        const TReportRow& r = rep.Rows[i];
        const std::string wrong = Mismatches(r, want);
        if (!wrong.empty()) ADD_FAILURE() << "row \"" << name << "\":" << wrong << "\n  the row: " << r.Text();
    }
}

void EndWithoutSeed(const std::string& what, uint32_t tries)
{
    Write("no seed", {{"for", what}, {"tried", seedsearch::Tried(tries)}});
    // Everything is flushed before _Exit, which would otherwise drop buffered output; the parent
    // sees CHILD_NO_SEED.
    std::fflush(nullptr);
    std::_Exit(CHILD_NO_SEED);
}

std::string ReadText(const fs::path& p)
{
    std::ifstream in(p, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

int Exec(const fs::path& exe, const fs::path& dir, const std::vector<std::pair<std::string, std::string>>& env,
                const std::vector<std::string>& args, const fs::path& log, int limitSeconds,
                const std::function<bool()>& stop)
{
    // Buffers are flushed before fork so that output still pending is not written by both
    // processes.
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
        // stdout goes to log and stderr to log plus ".err"; codes 121 (redirect) and 122 (execv
        // returned) tell these failures apart.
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
    // The wall-clock limit is five times limitSeconds but never less than the test timeout: 120
    // gives 600 s unless kTestTimeoutSeconds is larger. The child is polled every 20 ms.
    const int limit = std::max(5 * limitSeconds, int(hangguard::kTestTimeoutSeconds));
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(limit);
    int status = 0;
    for (;;) {
        const pid_t w = ::waitpid(pid, &status, WNOHANG);
        if (w == pid) break;
        // waitpid returns 0 while the child runs; EINTR only retries.
        if (w < 0 && errno != EINTR) return -3;
        const bool stopped = stop && stop();
        if (stopped || std::chrono::steady_clock::now() > end) {
            ::kill(pid, SIGKILL);
            ::waitpid(pid, &status, 0);
            // A stop request gives EXEC_STOPPED and a timeout gives -1; the killed child is reaped
            // first, so no zombie is left.
            return stopped ? EXEC_STOPPED : -1;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    // -2 means fork failed; -3 means waiting failed or the child did not exit normally, for
    // instance when killed by a signal.
    return WIFEXITED(status) ? WEXITSTATUS(status) : -3;
}

fs::path InstallScript(TInstallSize size)
{
    return size == TInstallSize::Recommended ? fs::path(VV_SOURCE_DIR) / "scripts/install-script.txt"
                                             : fs::path(VV_TEST_DIR) / "install-minimum.txt";
}

std::string FileStamp(const fs::path& p)
{
    struct stat st {};
    if (::stat(p.c_str(), &st) != 0) return "";
    // Size plus mtime to the nanosecond marks a file's state; a file that cannot be stat'ed adds
    // nothing, which also changes the key.
    return p.string() + " " + std::to_string(st.st_size) + " " + std::to_string(st.st_mtim.tv_sec) + "." +
           std::to_string(st.st_mtim.tv_nsec) + "\n";
}

std::string InstallKey(TInstallSize size)
{
    std::string key;
    auto add = [&](const fs::path& p) { key += FileStamp(p); };
    add(BuildDir() / "bin" / "install");
    add(InstallScript(size));
    // The set sorts the paths, so the key does not depend on the order of directory iteration.
    std::set<fs::path> files;
    for (const auto& e : fs::recursive_directory_iterator(BuildDir() / "cd"))
        if (e.is_regular_file()) files.insert(e.path());
    for (const fs::path& f : files) add(f);
    return key;
}

fs::path SharedInstall(TInstallSize size, std::string* why)
{
    const fs::path base = BuildDir() / "e2e_install";
    const fs::path place = base / (size == TInstallSize::Recommended ? "recommended" : "minimum");
    fs::create_directories(base);
    // An exclusive flock on one file in base serialises every process that makes or reads either
    // installation, as both share the work folder.
    const int lock = ::open((base / "lock").c_str(), O_RDWR | O_CREAT, 0644);
    if (lock < 0 || ::flock(lock, LOCK_EX) != 0) {
        *why = "the install lock cannot be taken";
        if (lock >= 0) ::close(lock);
        return {};
    }
    const std::string key = InstallKey(size);
    fs::path result;
    // The stored key matches only if the installer, its script and every CD file are unchanged
    // since the install was made.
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
            // The install is built in work and renamed only after "made" is written, so place
            // exists only when complete. On failure place stays removed, *why is set and an empty
            // path is returned.
            fs::rename(work, place);
            result = place;
        }
    }
    ::flock(lock, LOCK_UN);
    ::close(lock);
    return result;
}

void SetDrive(const fs::path& gameDir, char letter, const fs::path& to)
{
    const fs::path drives = gameDir / "drives.cfg";
    const std::string key = std::string(1, letter) + "=";
    std::ifstream in(drives);
    std::string text, line;
    while (std::getline(in, line)) text += (line.rfind(key, 0) == 0 ? key + to.string() : line) + "\n";
    in.close();
    std::ofstream(drives, std::ios::trunc) << text;
}

void CopyInstalledDrive(const fs::path& install, const fs::path& to)
{
    fs::remove_all(to);
    fs::copy(install / "hd", to, fs::copy_options::recursive);
    // The drive C entry points to the copy's canonical absolute path, so the game finds its own
    // drive there.
    SetDrive(to / "VV", 'C', fs::canonical(to));
}

const std::set<std::string>& CdFiles()
{
    // The list is made once per process: every CD file's path, relative to the CD and lower-cased.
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

std::vector<std::string> LayoutMisses(const fs::path& fileLog)
{
    auto lower = [](std::string s) {
        // Backslashes become slashes too, so DOS paths from the log compare with the CD list's
        // relative paths.
        for (char& c : s) c = char(c == '\\' ? '/' : std::tolower((unsigned char)c));
        return s;
    };
    std::vector<std::string> sought;
    std::set<std::string> written;
    std::ifstream in(fileLog);
    std::string line;
    while (std::getline(in, line)) {
        // "r missing " is 10 characters long, so what remains is the path that was sought.
        if (line.rfind("r missing ", 0) == 0) sought.push_back(line.substr(10));
        // The path is taken after the space that follows the second field: "w 3 C:\VV\SAVE.DAT"
        // records "c:/vv/save.dat".
        if (line.rfind("w ", 0) == 0 || line.rfind("a ", 0) == 0)
            written.insert(lower(line.substr(line.find(' ', 2) + 1)));
    }
    std::vector<std::string> misses;
    std::set<std::string> seen;
    for (const std::string& path : sought) {
        const std::string l = lower(path);
        // A path the run wrote itself, or one already counted in any spelling, is not a miss.
        if (written.count(l) || !seen.insert(l).second) continue;
        if (l.rfind("c:/vv/", 0) == 0) {
            const std::string rel = l.substr(6);
            // Under C:\VV, temp/ and captures/, and files at the top that are not on the CD,
            // belong to the game's own use; top-level CD files and other subfolders must be
            // installed.
            const bool own = rel.rfind("temp/", 0) == 0 || rel.rfind("captures/", 0) == 0 ||
                             (rel.find('/') == std::string::npos && !CdFiles().count(rel));
            if (own) continue;
        }
        misses.push_back(path);
    }
    return misses;
}

void ForgetInFileLog(const fs::path& fileLog, const std::string& file)
{
    std::string kept, line;
    std::istringstream lines(ReadText(fileLog));
    // Every line that contains the text anywhere is dropped, not only lines that name exactly that
    // file.
    while (std::getline(lines, line))
        if (line.find(file) == std::string::npos) kept += line + "\n";
    std::ofstream(fileLog, std::ios::trunc) << kept;
}

void ExpectCleanEnd(const fs::path& dir, int rc)
{
    EXPECT_EQ(rc, 0) << ReadText(dir / "game.log.err");
    EXPECT_FALSE(fs::exists(dir / "OOPS.txt")) << ReadText(dir / "OOPS.txt");
    EXPECT_FALSE(fs::exists(dir / "ERRLOG.OUT")) << ReadText(dir / "ERRLOG.OUT");
}

std::set<std::string> FilesRead(const fs::path& fileLog)
{
    std::set<std::string> out;
    std::ifstream in(fileLog);
    std::string line;
    while (std::getline(in, line))
        if (line.rfind("r ok ", 0) == 0) out.insert(line.substr(5));
    return out;
}

// ---- a game folder and the runs in it -----------------------------------------------

TGame::TGame(TPlace place, const std::string& tag) : place_(place)
{
    const ::testing::TestInfo* t = ::testing::UnitTest::GetInstance()->current_test_info();
    // The folder name comes from the running test and the tag, with each character other than a
    // letter, digit, '.' or '_' replaced: "Suite.Test" with tag "a b" gives
    // "vv_Suite.Test_a_b_<pid>". The pid keeps parallel processes apart.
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
            // Returning early leaves Ready false and Why set, which SetUp and Wait report.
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
    // Reset fills the folder before Ready is set, so runs start only on a complete copy.
    Reset();
    Ready = true;
}
TGame::~TGame()
{
    if (place_ != GameDir && Ready) {
        // The layout check runs when the folder is dropped, so it covers the files logged by every
        // run made in it.
        const std::vector<std::string> misses = LayoutMisses(FileLog);
        std::string list;
        for (const std::string& m : misses) list += "\n  " + m;
        EXPECT_TRUE(misses.empty()) << "files the installed game could not open:" << list;
    }
    const char* keep = std::getenv("VV_KEEP_RUNS");
    // A failed test, or VV_KEEP_RUNS=1, keeps the folder and prints its path.
    if (::testing::Test::HasFailure() || (keep && std::string(keep) == "1"))
        std::printf("kept %s\n", Root.c_str());
    else
        fs::remove_all(Root);
}

void TGame::Reset()
{
    if (place_ == GameDir) {
        // A game-folder copy is made afresh from VV_GAMEDIR, with the headless sound card
        // configured each time.
        fs::remove_all(Dir);
        fs::copy(fs::path(VV_GAMEDIR), Dir, fs::copy_options::recursive);
        headless::UseHeadlessSoundCard(Dir);
    } else {
        CopyInstalledDrive(install_, Root / "hd");
    }
    fs::create_directories(Shots);
}


TReport TGame::Run(const std::function<void()>& body, const TRunOptions& o)
{
    TChild c = Start(body, o);
    return Wait(c);
}

TGame::TChild TGame::Start(const std::function<void()>& body, const TRunOptions& o)
{
    TChild c;
    c.Options = o;
    if (!Ready) return c;
    // runs_ numbers each child's report and log; the old report is removed so stale rows are never
    // read.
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
        // The child ends with _Exit(0) after body, so it never returns into the parent's test
        // code; a body that ends early chooses its own status.
        std::_Exit(0);
    }
    return c;
}
TReport TGame::Wait(TChild& c)
{
    TReport rep;
    if (c.Pid <= 0) {
        // This is reached when the game is not Ready or fork failed.
        ADD_FAILURE() << "the child could not be started: " << (Ready ? "fork failed" : Why);
        return rep;
    }
    int st = 0;
    pid_t w;
    // waitpid is retried while interrupted by a signal.
    while ((w = ::waitpid(c.Pid, &st, 0)) < 0 && errno == EINTR) {
    }
    // Pid is cleared so the child is not waited for twice.
    c.Pid = -1;
    rep = ReadReport(c.Report);
    // Status is -1 unless the child exited normally, and Signal is 0 unless a signal ended it.
    rep.Status = w > 0 && WIFEXITED(st) ? WEXITSTATUS(st) : -1;
    rep.Signal = w > 0 && WIFSIGNALED(st) ? WTERMSIG(st) : 0;
    const std::string out = ReadText(c.Log);
    // Only the last 3000 bytes of the child's output are kept for messages.
    rep.LogTail = out.size() > 3000 ? out.substr(out.size() - 3000) : out;
    // CHILD_ANY_STATUS leaves judging the status to the caller.
    if (c.Options.Status != CHILD_ANY_STATUS) {
        EXPECT_EQ(rep.Status, c.Options.Status)
            << "the child ended with status " << rep.Status << (rep.Signal ? " by signal " : "")
            << (rep.Signal ? std::to_string(rep.Signal) : "") << " after the row "
            << (rep.Rows.empty() ? std::string("(none)") : rep.Rows.back().Text()) << "\n--- its output:\n"
            << rep.LogTail;
    }
    return rep;
}

int TGame::ExecGame(const std::string& script, const std::vector<std::string>& switches, int limitSeconds,
                    const std::vector<std::pair<std::string, std::string>>& env)
{
    const fs::path s = Root / "script.txt";
    // The script file is the same for every call and is overwritten each time.
    std::ofstream(s) << script;
    std::vector<std::pair<std::string, std::string>> all = {
        {"VV_SCRIPT", s.string()},
        {"VV_SHOT_DIR", Shots.string()},
        {"VV_FILE_LOG", place_ == GameDir ? std::string() : FileLog.string()}};
    if (place_ == GameDir) all.emplace_back("VV_DRIVE_D", (BuildDir() / "cd").string());
    // The caller's pairs come last, so they override the defaults above.
    all.insert(all.end(), env.begin(), env.end());
    return Exec(BuildDir() / "bin" / "vv", Dir, all, switches, Dir / "game.log", limitSeconds);
}

void TGame::Enter(const fs::path& report, const fs::path& log, const TRunOptions& o) const
{
    InChild() = true;
    ReportPath() = report.string();
    // The change to Dir comes first; the environment set after it is what Dos_ResetDrives reads
    // next.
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
    // The drives are reset after the drive variables change, so the DOS layer picks up the new
    // setting.
    Dos_ResetDrives();
    if (!std::freopen(log.c_str(), "w", stdout)) std::_Exit(CHILD_NO_ENTRY);
    // The platform layer inherited from the parent is shut down and brought up again on the
    // headless backend.
    Plat_Shutdown();
    Plat_SelectBackend(PLAT_BACKEND_HEADLESS);
    if (Plat_Init() != 0) std::_Exit(CHILD_NO_ENTRY);
    // ctest's own timeout, for a child that stops the virtual clock.
    ::alarm(hangguard::kTestTimeoutSeconds);
}

std::string SharedRunKey(TGame::TPlace place)
{
    std::string key;
    auto add = [&](const fs::path& p) { key += FileStamp(p); };
    // The test binary's own stamp is part of the key, so rebuilding the tests makes every shared
    // run again.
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

const TReport& SharedRun(const std::string& name, TGame::TPlace place, const std::function<void()>& body)
{
    // Reports are cached per process in this map and across processes in shared_runs, under a lock
    // per name; if the lock file cannot be opened, the run goes ahead unlocked.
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
            // Status is read back from its file, while Signal is not stored, so a reused report
            // always has Signal 0.
            std::ifstream(keep / "status") >> rep.Status;
            rep.LogTail = ReadText(keep / "tail.log");
        } else {
            fs::remove_all(keep);
            {
                TGame game(place, "shared_" + name);
                // Any status is accepted here; the status is checked below, once per call.
                rep = game.Run(body, {CHILD_ANY_STATUS, {}});
                if (game.Ready && place != TGame::GameDir) {
                    std::string list;
                    for (const std::string& m : LayoutMisses(game.FileLog)) list += (list.empty() ? "" : ", ") + m;
                    // Layout misses become a row, so a reused report still carries them.
                    if (!list.empty()) rep.Rows.push_back({"layout misses", {{"files", list}}});
                }
                if (game.Ready) {
                    // The folder moves into the build (a copy where it cannot).
                    fs::create_directories(keep);
                    std::error_code moved;
                    fs::rename(game.Root, keep / "run", moved);
                    // When the rename fails, for instance across file systems, the folder is
                    // copied instead.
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
            // A failed run is made again by the next process that asks.
            if (rep.Status == 0) std::ofstream(keep / "made") << key;
        }
        if (lock >= 0) {
            ::flock(lock, LOCK_UN);
            ::close(lock);
        }
        found = made.emplace(name, std::move(rep)).first;
    }
    const TReport& rep = found->second;
    // These checks run on every call, cached or not, so each test that uses the shared run reports
    // its failure.
    EXPECT_FALSE(rep.Has("layout misses")) << "files the installed game could not open: "
                                           << rep("layout misses", "files");
    EXPECT_EQ(rep.Status, 0) << "the shared run \"" << name << "\" ended with status " << rep.Status
                             << (rep.Signal ? " by signal " + std::to_string(rep.Signal) : std::string())
                             << " after the row "
                             << (rep.Rows.empty() ? std::string("(none)") : rep.Rows.back().Text())
                             << "; its folder: " << (BuildDir() / "shared_runs" / name).string()
                             << "\n--- its output:\n"
                             << rep.LogTail;
    return rep;
}

} // namespace gamerun
