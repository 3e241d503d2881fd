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
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <initializer_list>
#include <set>
#include <sstream>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include <sys/types.h>

#include <gtest/gtest.h>

#include "tests/seed_search.h"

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

// The build's folder (the one that holds bin/).
fs::path BuildDir();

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
std::string Escape(const std::string& s);
std::string Unescape(const std::string& s);
// The splitting of a line at its unescaped bars.
std::vector<std::string> SplitBars(const std::string& line);
// "key=value|key=value" as fields (the first '=' of each part divides it).
TFields ParseFields(const std::string& text);

// Where the child's rows go: set by the runner in the child.
std::string& ReportPath();
bool& InChild();

// A row as the report's line.
std::string RowLine(const std::string& row, const TFields& fields);
// Appends one row to the report at once (a child may end in the game's own
// exit, which runs no destructor of the test's).
void Write(const std::string& row, const TFields& fields);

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
    const TField* Find(const std::string& key) const;
    std::string Text() const;
};

// What a child wrote and how it ended.
struct TReport {
    std::vector<TReportRow> Rows;
    int Status = -1;       // the child's exit status; -1 when it did not exit
    int Signal = 0;        // the signal that ended it, if one did
    std::string LogTail;   // the end of its output

    // The nth row of that name, null when there is none.
    const TReportRow* Find(const std::string& name, int nth = 0) const;
    std::vector<const TReportRow*> All(const std::string& name) const;
    bool Has(const std::string& name) const { return Find(name) != nullptr; }
    // A field's value; a text that says what is missing when the row or the
    // field is not there (so that any comparison with it fails saying so).
    std::string operator()(const std::string& row, const std::string& key, int nth = 0) const;
    // A numeric field; NaN when missing or not a number.
    double Number(const std::string& row, const std::string& key, int nth = 0) const;
    std::string Names() const;
};

TReport ReadReport(const fs::path& path);

// The row holds each field asked for with its value; the failure names
// every field that differs or is missing, and the row as it stands.
::testing::AssertionResult RowIs(const TReport& rep, const std::string& row, const TFields& want, int nth = 0);
::testing::AssertionResult RowIs(const TReport& rep, const std::string& row, const std::string& want, int nth = 0);
::testing::AssertionResult RowIs(const TReport& rep, const std::string& row, std::initializer_list<TField> want,
                                 int nth = 0);

#define EXPECT_ROW(report, ...) EXPECT_TRUE(::gamerun::RowIs(report, __VA_ARGS__))
#define ASSERT_ROW(report, ...) ASSERT_TRUE(::gamerun::RowIs(report, __VA_ARGS__))

// Rows named in order, each with its expected fields ("key=value|...").
void ExpectRows(const TReport& rep, const std::vector<std::pair<std::string, std::string>>& rows,
                const std::string& always = "");

// A table of rows, each with a Name and its expected fields in Expect
// ("key=value|..."): every row is in the report, in the table's order, with
// its fields (and the fields `always` names).
template <class Table>
void ExpectTable(const TReport& rep, const Table& table, const std::string& always = "")
{
    std::vector<std::pair<std::string, std::string>> rows;
    for (const auto& t : table) rows.emplace_back(std::string(t.Name), std::string(t.Expect));
    ExpectRows(rep, rows, always);
}

// ---- seeds -----------------------------------------------------------------------------

// A seed search (tests/seed_search.h) in a test or in a child: when no seed
// gives what it seeks, in a child it writes the row "no seed" and ends with
// CHILD_NO_SEED, in a test it fails the test and gives 0.
[[noreturn]] void EndWithoutSeed(const std::string& what, uint32_t tries);
template <class P> uint32_t SeedWhere(const std::string& what, P pred, uint32_t tries = 100000)
{
    if (!InChild()) return seedsearch::SeedWhere(what, pred, tries);
    const uint32_t seed = seedsearch::FirstSeed(pred, tries);
    if (!seed) EndWithoutSeed(what, tries);
    return seed;
}

// ---- the installed game --------------------------------------------------------------

enum class TInstallSize { Recommended, Minimum };

std::string ReadText(const fs::path& p);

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
int Exec(const fs::path& exe, const fs::path& dir, const std::vector<std::pair<std::string, std::string>>& env,
         const std::vector<std::string>& args, const fs::path& log, int limitSeconds,
         const std::function<bool()>& stop = {});

// The key script of an install: the play command's (Recommended) or its
// twin that picks the Minimum size.
fs::path InstallScript(TInstallSize size);

// A file's name, size and time of change as one line; "" when it is not there.
std::string FileStamp(const fs::path& p);

// What the shared install is made from: the installer, the key script and
// every file of the CD (names, sizes and times). A new build changes it.
std::string InstallKey(TInstallSize size);

// The build's CD installed headless with the real installer into a scratch
// drive C: "<place>/hd" holds vv.inf and the game directory VV, and
// "<place>/install.log" what the installer printed. Made once per build and
// size and shared by every test process (under a lock); "" when the
// installation failed, with the reason in *why.
fs::path SharedInstall(TInstallSize size, std::string* why);

// The drive file of an installed game directory maps the drive to a folder
// (the line of a drive it has).
void SetDrive(const fs::path& gameDir, char letter, const fs::path& to);

// A copy of an installed drive C at "to": the game directory's drive file
// names the copy as drive C and keeps the installer's CD.
void CopyInstalledDrive(const fs::path& install, const fs::path& to);

// Every lower-case relative path of the built CD.
const std::set<std::string>& CdFiles();

// From the game's list of opened files (the platform's VV_FILE_LOG), every
// file the game sought and did not find that is not its own: a file of the
// game's data (one the CD has) missing from the game directory C:\VV, any
// file missing on the CD, and any missing in the data folders of C:\VV
// (sysvoice, music, advisors ...: a file nobody made). The game's own files
// are those of the game directory's root that the CD has not (saves, their
// manifests and descriptions, the player history, logs), those of temp\ and
// captures\, and whatever the game writes itself.
std::vector<std::string> LayoutMisses(const fs::path& fileLog);

// The list of opened files without the lines that name a file the test
// took away itself: its misses are the test's own, not the layout's.
void ForgetInFileLog(const fs::path& fileLog, const std::string& file);

// Every distinct file the game read, as its list names them.
std::set<std::string> FilesRead(const fs::path& fileLog);

// A run of the built game in dir that ended as the player's own exit does:
// status 0, no marker of a fatal error, no error log.
void ExpectCleanEnd(const fs::path& dir, int rc);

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

    explicit TGame(TPlace place = Installed, const std::string& tag = "");
    TGame(const TGame&) = delete;
    TGame& operator=(const TGame&) = delete;
    ~TGame();

    // The folder as it was made: the installation, or the game directory.
    void Reset();

    // A child started and not yet reaped.
    struct TChild {
        pid_t Pid = -1;
        fs::path Report, Log;
        TRunOptions Options;
    };

    // Runs body in a child in the game directory (see the header); the rows
    // it wrote and how it ended. A status other than the one asked for
    // fails the test, naming the last row and the end of the child's output.
    TReport Run(const std::function<void()>& body, const TRunOptions& o = {});

    // Run in two halves, for children that run side by side (each in a
    // folder of its own).
    TChild Start(const std::function<void()>& body, const TRunOptions& o = {});
    TReport Wait(TChild& c);

    // The built program (bin/vv unless another is named) in the game
    // directory with the input script, its screenshots into Shots, its output
    // in game.log (and game.log.err) there; its exit status, -1 when it had
    // to be killed.
    int ExecGame(const std::string& script, const std::vector<std::string>& switches = {}, int limitSeconds = 300,
                 const std::vector<std::pair<std::string, std::string>>& env = {});

    // The shared installation the folder was copied from ("" for GameDir).
    const fs::path& Install() const { return install_; }

    bool Ready = false;
    std::string Why;
    fs::path Root, Dir, FileLog, Shots;

private:
    // The child's side of a run: the game directory as the current one and
    // its drives as the player has them, the test zone, the headless
    // backend started anew, its output in log.
    void Enter(const fs::path& report, const fs::path& log, const TRunOptions& o) const;

    TPlace place_;
    fs::path install_;
    int runs_ = 0;
};

// ---- one costly run shared by several tests ---------------------------------------------

// What a shared run was made from: the test program and the game's files
// (the installation's sources, or the build's game directory). A new build
// of either makes the run anew.
std::string SharedRunKey(TGame::TPlace place);

// The report of body's run in a game folder, made once per build for all
// the tests that ask for it by name (each test of a suite checks its own
// rows of one run): the first test process to ask runs it, under a lock,
// and keeps the report and the folder in the build's "shared_runs/<name>"
// until the next build; the others, and the same process again, read it.
// A status other than 0 fails every test that asks.
const TReport& SharedRun(const std::string& name, TGame::TPlace place, const std::function<void()>& body);

// A test on a game folder of its own (game_), made before the test and
// removed after it unless it failed.
class InstalledGameTest : public ::testing::Test {
protected:
    TGame game_{TGame::Installed};
    void SetUp() override { ASSERT_TRUE(game_.Ready) << game_.Why; }
};
class GameDirTest : public ::testing::Test {
protected:
    TGame game_{TGame::GameDir};
    void SetUp() override { ASSERT_TRUE(game_.Ready) << game_.Why; }
};

} // namespace gamerun
