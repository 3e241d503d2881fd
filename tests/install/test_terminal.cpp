// The built installer in a pseudo-terminal, as a player runs it from a
// shell: the screen it draws read back by a small terminal of the test's
// own, the line discipline looked at, and the terminal resized, suspended,
// continued, interrupted and ended while it runs.
#include "program_fixture.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <grp.h>
#include <sys/resource.h>
#include <termios.h>

using namespace program_test;

namespace {

// The part of a terminal the installer's output needs: cursor moves, the
// whole screen cleared, colours and cursor looks ignored, text with deferred
// wrap at the right edge and scrolling at the bottom.
class Terminal {
public:
    Terminal(int rows, int cols) { Resize(rows, cols); }

    // A new size; the terminal forgets what it showed (as one that reflows
    // may), so only a full redraw brings the screen back.
    void Resize(int rows, int cols)
    {
        rows_ = rows;
        cols_ = cols;
        Clear();
        row_ = col_ = 0;
    }
    void Clear() { grid_.assign((size_t)rows_, std::string((size_t)cols_, ' ')); }

    void Feed(const char* p, size_t n)
    {
        for (size_t i = 0; i < n; ++i)
            Byte((unsigned char)p[i]);
    }

    // A row's text, rows counted from 1.
    std::string Row(int r) const { return r >= 1 && r <= rows_ ? grid_[(size_t)r - 1] : std::string(); }
    bool Shows(int r, const std::string& text) const { return Row(r).find(text) != std::string::npos; }
    bool Blank() const
    {
        for (const std::string& r : grid_)
            if (r.find_first_not_of(' ') != std::string::npos)
                return false;
        return true;
    }
    int CursorRow() const { return row_ + 1; }
    bool CursorVisible() const { return cursorVisible_; }
    // Text that ran past the right edge: the screen was drawn wider than the
    // terminal.
    int Wraps() const { return wraps_; }
    std::string Text() const
    {
        std::string s;
        for (const std::string& r : grid_)
            s += r + "\n";
        return s;
    }

private:
    void Byte(unsigned char b)
    {
        if (state_ == ESC) {
            state_ = b == '[' ? CSI : PLAIN;
            seq_.clear();
            return;
        }
        if (state_ == CSI) {
            if (b >= 0x40 && b <= 0x7E) {
                state_ = PLAIN;
                Csi((char)b);
            } else {
                seq_ += (char)b;
            }
            return;
        }
        if (utf8Left_ > 0) {
            if (--utf8Left_ == 0)
                Put('#');
            return;
        }
        if (b == 0x1B) {
            state_ = ESC;
        } else if (b == '\r') {
            col_ = 0;
            wrapPending_ = false;
        } else if (b == '\n') {
            LineFeed();
        } else if (b >= 0xC0) {
            utf8Left_ = b >= 0xF0 ? 3 : b >= 0xE0 ? 2 : 1;
        } else if (b >= 0x20 && b < 0x7F) {
            Put((char)b);
        }
    }
    void LineFeed()
    {
        wrapPending_ = false;
        if (++row_ >= rows_) {
            grid_.erase(grid_.begin());
            grid_.push_back(std::string((size_t)cols_, ' '));
            row_ = rows_ - 1;
        }
    }
    void Put(char c)
    {
        if (wrapPending_) {
            ++wraps_;
            col_ = 0;
            LineFeed();
        }
        grid_[(size_t)row_][(size_t)col_] = c;
        if (col_ == cols_ - 1)
            wrapPending_ = true;
        else
            ++col_;
    }
    void Csi(char final)
    {
        std::vector<int> n;
        int v = -1;
        for (char c : seq_) {
            if (c >= '0' && c <= '9')
                v = (v < 0 ? 0 : v * 10) + (c - '0');
            else if (c == ';') {
                n.push_back(v);
                v = -1;
            }
        }
        n.push_back(v);
        auto arg = [&](size_t i, int def) { return i < n.size() && n[i] > 0 ? n[i] : def; };
        wrapPending_ = false;
        switch (final) {
        case 'H':
        case 'f':
            row_ = std::min(arg(0, 1), rows_) - 1;
            col_ = std::min(arg(1, 1), cols_) - 1;
            break;
        case 'J':
            if (arg(0, 0) == 2)
                Clear();
            break;
        case 'h':
        case 'l':
            if (seq_ == "?25")
                cursorVisible_ = final == 'h';
            break;
        default: // colours, the cursor's shape
            break;
        }
    }

    enum { PLAIN, ESC, CSI } state_ = PLAIN;
    std::string seq_;
    int utf8Left_ = 0;
    int rows_ = 0, cols_ = 0, row_ = 0, col_ = 0;
    bool wrapPending_ = false;
    bool cursorVisible_ = true;
    int wraps_ = 0;
    std::vector<std::string> grid_;
};

bool Raw(const termios& t) { return !(t.c_lflag & ICANON) && !(t.c_lflag & ECHO); }

// As long as ctest lets a test run.
constexpr std::chrono::seconds kHangGuard(1500);

class InTerminal : public ProgramTest {
protected:
    void TearDown() override
    {
        if (shell_ > 0) {
            if (prog_ > 0)
                ::kill(prog_, SIGKILL);
            ::waitpid(shell_, nullptr, 0);
        }
        if (master_ >= 0)
            ::close(master_);
        if (slave_ >= 0)
            ::close(slave_);
        ProgramTest::TearDown();
    }

    // The installer started in the CD's folder in a terminal of that size,
    // by a stand-in shell that makes it the terminal's foreground job, as a
    // shell does (so that Ctrl-Z stops it).
    // asUser: a user id the installer runs as (0: as the test).
    void Launch(int rows, int cols, const Env& extra = {}, uid_t asUser = 0)
    {
        master_ = ::posix_openpt(O_RDWR | O_NOCTTY);
        ASSERT_GE(master_, 0);
        ASSERT_EQ(::grantpt(master_), 0);
        ASSERT_EQ(::unlockpt(master_), 0);
        const std::string slaveName = ::ptsname(master_);
        slave_ = ::open(slaveName.c_str(), O_RDWR | O_NOCTTY);
        ASSERT_GE(slave_, 0);
        ASSERT_EQ(::tcgetattr(slave_, &start_), 0);
        ASSERT_FALSE(Raw(start_));
        SetSize(rows, cols);

        Env env = {{"VV_DRIVE_C", Hd().string()}, {"HOME", Home().string()}, {"TERM", "xterm"},
                   // An audio library that complains on standard error.
                   {"SDL_AUDIODRIVER", "alsa"}};
        env.insert(env.end(), extra.begin(), extra.end());
        const std::vector<std::string> envText = RunEnvironment(env);
        std::vector<char*> envp;
        for (const std::string& e : envText)
            envp.push_back(const_cast<char*>(e.c_str()));
        envp.push_back(nullptr);
        const std::string exe = InstallerProgram().string(), dir = Cd().string();
        char* argv[] = {const_cast<char*>(exe.c_str()), nullptr};
        int pidPipe[2], goPipe[2];
        ASSERT_EQ(::pipe(pidPipe), 0);
        ASSERT_EQ(::pipe(goPipe), 0);
        shell_ = ::fork();
        if (shell_ == 0) {
            ::setsid();
            int tty = ::open(slaveName.c_str(), O_RDWR);
            if (tty < 0 || ::ioctl(tty, TIOCSCTTY, 0) != 0)
                ::_exit(120);
            pid_t job = ::fork();
            if (job == 0) {
                ::setpgid(0, 0);
                // The crash of the last case leaves no core behind.
                struct rlimit noCore {0, 0};
                ::setrlimit(RLIMIT_CORE, &noCore);
                char go;
                if (::read(goPipe[0], &go, 1) != 1)
                    ::_exit(121);
                ::dup2(tty, 0);
                ::dup2(tty, 1);
                ::dup2(tty, 2);
                if (::chdir(dir.c_str()) != 0)
                    ::_exit(122);
                if (asUser && (::setgroups(0, nullptr) != 0 || ::setgid(asUser) != 0 || ::setuid(asUser) != 0))
                    ::_exit(124);
                ::execve(argv[0], argv, envp.data());
                ::_exit(123);
            }
            ::setpgid(job, job);
            ::tcsetpgrp(tty, job);
            (void)!::write(pidPipe[1], &job, sizeof job);
            (void)!::write(goPipe[1], "g", 1);
            // Waits as a shell does; its status tells how the job ended.
            int st = 0;
            while (::waitpid(job, &st, 0) < 0 && errno == EINTR) {
            }
            ::_exit(WIFEXITED(st) ? WEXITSTATUS(st) : 128 + WTERMSIG(st));
        }
        ASSERT_GT(shell_, 0);
        ASSERT_EQ(::read(pidPipe[0], &prog_, sizeof prog_), (ssize_t)sizeof prog_);
        for (int fd : {pidPipe[0], pidPipe[1], goPipe[0], goPipe[1]})
            ::close(fd);
        ASSERT_TRUE(WaitFor([&] { return term_.Shows(2, "VexilVrell Setup and Install") && term_.Shows(23, "Press"); }))
            << term_.Text();
    }

    void SetSize(int rows, int cols)
    {
        // What the program was still writing for the old size is read at the
        // old size first; read after the change it would wrap.
        if (prog_ > 0)
            Settle();
        struct winsize ws {};
        ws.ws_row = (unsigned short)rows;
        ws.ws_col = (unsigned short)cols;
        ASSERT_EQ(::ioctl(master_, TIOCSWINSZ, &ws), 0);
        term_.Resize(rows, cols);
    }

    void Send(const std::string& bytes) { ASSERT_EQ(::write(master_, bytes.data(), bytes.size()), (ssize_t)bytes.size()); }

    // Reads what the program writes until the condition holds; false after
    // as long as ctest gives the test (a program that hangs, never a measure
    // of speed: a slow machine only waits longer).
    template <class Cond>
    bool WaitFor(Cond cond)
    {
        const auto end = std::chrono::steady_clock::now() + kHangGuard;
        for (;;) {
            Pump(20);
            if (cond())
                return true;
            if (std::chrono::steady_clock::now() > end)
                return false;
        }
    }
    // Reads until the program has written nothing for a while: it sleeps in
    // its menus, so a quiet spell means the screen is finished.
    void Settle()
    {
        const auto end = std::chrono::steady_clock::now() + kHangGuard;
        size_t seen = all_.size();
        auto quietSince = std::chrono::steady_clock::now();
        while (std::chrono::steady_clock::now() < end) {
            Pump(20);
            const auto now = std::chrono::steady_clock::now();
            if (all_.size() != seen) {
                seen = all_.size();
                quietSince = now;
            } else if (now - quietSince > std::chrono::milliseconds(300)) {
                return;
            }
        }
    }
    void Pump(int ms)
    {
        struct pollfd p {master_, POLLIN, 0};
        if (::poll(&p, 1, ms) <= 0)
            return;
        char buf[65536];
        ssize_t n = ::read(master_, buf, sizeof buf);
        if (n > 0) {
            term_.Feed(buf, (size_t)n);
            all_.append(buf, (size_t)n);
        }
    }

    char JobState() const
    {
        std::string stat = Slurp("/proc/" + std::to_string(prog_) + "/stat");
        size_t paren = stat.rfind(')');
        return paren == std::string::npos || paren + 2 >= stat.size() ? '?' : stat[paren + 2];
    }
    termios Modes() const
    {
        termios t{};
        ::tcgetattr(slave_, &t);
        return t;
    }

    // Waits for the job's end: its exit status, 128 + the signal that ended it.
    int Ended()
    {
        int st = -1;
        const auto end = std::chrono::steady_clock::now() + kHangGuard;
        while (::waitpid(shell_, &st, WNOHANG) == 0) {
            Pump(20);
            if (std::chrono::steady_clock::now() > end) {
                ::kill(prog_, SIGKILL);
                ::waitpid(shell_, nullptr, 0);
                shell_ = 0;
                return -1;
            }
        }
        shell_ = 0;
        for (int i = 0; i < 5; ++i)
            Pump(10);
        return WIFEXITED(st) ? WEXITSTATUS(st) : -1;
    }

    int master_ = -1, slave_ = -1;
    pid_t shell_ = 0, prog_ = 0;
    termios start_{};
    Terminal term_{25, 80};
    std::string all_;
};

} // namespace

TEST_F(InTerminal, ResizeSuspendResumeAndAPastedPathLeaveAWorkingScreen)
{
    Launch(30, 100);
    EXPECT_TRUE(Raw(Modes()));

    // Resized: the whole screen comes back; in a smaller terminal only what
    // fits, nothing running past the edge.
    SetSize(28, 90);
    EXPECT_TRUE(WaitFor([&] { return term_.Shows(2, "VexilVrell Setup and Install") && term_.Shows(23, "Press"); }))
        << term_.Text();
    // Made too small: told so in the start's words, broken between words.
    SetSize(20, 60);
    EXPECT_TRUE(WaitFor([&] {
        return term_.Row(1).rfind("The installer needs a terminal of at least 80 x 25 ", 0) == 0 &&
               term_.Row(2).rfind("characters (this one is 60 x 20). ", 0) == 0;
    })) << term_.Text();
    SetSize(30, 100);
    EXPECT_TRUE(WaitFor([&] { return term_.Shows(2, "VexilVrell Setup and Install") && term_.Shows(23, "Press"); }))
        << term_.Text();
    EXPECT_EQ(term_.Wraps(), 0);

    // Ctrl-Z: stopped with the terminal as the shell had it and the cursor
    // below the boxes; continued, raw again and drawn anew.
    ::kill(prog_, SIGTSTP);
    ASSERT_TRUE(WaitFor([&] { return JobState() == 'T'; }));
    EXPECT_FALSE(Raw(Modes()));
    EXPECT_TRUE(WaitFor([&] { return term_.CursorRow() > 25 && term_.CursorVisible(); })) << term_.CursorRow();
    term_.Clear();
    ::kill(prog_, SIGCONT);
    EXPECT_TRUE(WaitFor([&] { return term_.Shows(2, "VexilVrell Setup and Install") && term_.Shows(23, "Press"); }))
        << term_.Text();
    EXPECT_TRUE(Raw(Modes()));

    // The keys work again: a path pasted in one piece, longer than the key
    // buffer and than the field, is taken up to the field's 35 characters.
    Send("\r");
    ASSERT_TRUE(WaitFor([&] { return term_.Shows(11, "Source (CD-ROM) Drive:"); })) << term_.Text();
    Send("\x1b[B\r");
    ASSERT_TRUE(WaitFor([&] { return term_.Shows(23, "Enter new destination directory path:"); })) << term_.Text();
    Send("C:\\ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789\r");
    EXPECT_TRUE(WaitFor([&] { return term_.Shows(12, "Destination Path: C:\\ABCDEFGHIJKLMNOPQRSTUVWXYZ012345 "); }))
        << term_.Text();

    // The sound set-up's detection: the audio library's complaints never
    // reach the terminal.
    Send("\x1b[B\x1b[B\x1b[B\r"); // back to the main menu
    ASSERT_TRUE(WaitFor([&] { return term_.Shows(11, "Install & setup VexilVrell."); })) << term_.Text();
    Send("\x1b[B\r\r");
    ASSERT_TRUE(WaitFor([&] { return term_.Shows(4, "Sound Blaster 16 16-bit"); })) << term_.Text();
    Send("\r\x1b[B\x1b[B\r"); // and the sound test
    ASSERT_TRUE(WaitFor([&] { return term_.Shows(13, "Sound test."); })) << term_.Text();
    Pump(1000);
    EXPECT_EQ(all_.find("ALSA"), std::string::npos);
    EXPECT_TRUE(WaitFor([&] { return term_.Shows(2, "VexilVrell Setup and Install"); })) << term_.Text();
    EXPECT_EQ(term_.Wraps(), 0);
}

TEST_F(InTerminal, EveryEndLeavesTheTerminalAsItWas)
{
    // The screen cleared, the cursor shown at its top, the terminal's modes
    // as before, and the last words (if any) below.
    struct Case {
        const char* how;
        std::string keys; // sent to the terminal; empty: the signal is sent
        int status;
        std::string words;
        std::string next = ""; // the row below the words' first
    };
    const Case cases[] = {
        {"Exit without saving changes.", "\x1b[B\x1b[B\r", 0, "You must install VexilVrell before you can play."},
        {"a failed installation", "\r\x1b[B\rC:\\NONE\\VV\r\x1b[B\x1b[B\r", 1,
         "INSTALLATION FAILED: the directory C:\\NONE\\VV cannot be created: a folder of its", "path is not there."},
        // Longer than the terminal is wide: broken between words.
        {"a failed installation with a long path",
         "\r\x1b[B\rC:\\NONE\\ABCDEFGHIJKLMNOPQRSTUVWXYZ\r\x1b[B\x1b[B\r", 1,
         "INSTALLATION FAILED: the directory C:\\NONE\\ABCDEFGHIJKLMNOPQRSTUVWXYZ cannot be ",
         "created: a folder of its path is not there."},
        {"Ctrl-C", "\x03", 128 + SIGINT, ""},
        {"SIGTERM", "", 128 + SIGTERM, ""},
        {"a crash", "", 128 + SIGABRT, ""},
    };
    for (const Case& c : cases) {
        all_.clear();
        term_ = Terminal(25, 80);
        Launch(25, 80);
        if (c.keys.empty())
            ::kill(prog_, c.status - 128);
        else
            Send(c.keys);
        EXPECT_EQ(Ended(), c.status) << c.how;
        EXPECT_TRUE(WaitFor([&] {
            return term_.CursorVisible() && (c.words.empty() ? term_.Blank() && term_.CursorRow() == 1
                                                             : term_.Row(1).rfind(c.words, 0) == 0);
        })) << c.how << "\n" << term_.Text();
        const termios now = Modes();
        EXPECT_EQ(now.c_lflag, start_.c_lflag) << c.how;
        EXPECT_EQ(now.c_iflag, start_.c_iflag) << c.how;
        EXPECT_EQ(now.c_oflag, start_.c_oflag) << c.how;
        if (c.words.empty()) {
            EXPECT_TRUE(term_.Blank()) << c.how << "\n" << term_.Text();
            EXPECT_EQ(term_.CursorRow(), 1) << c.how;
        } else {
            EXPECT_EQ(term_.Row(1).substr(0, c.words.size()), c.words) << c.how << "\n" << term_.Text();
            if (!c.next.empty()) {
                EXPECT_EQ(term_.Row(2).substr(0, c.next.size()), c.next) << c.how << "\n" << term_.Text();
            }
            EXPECT_EQ(term_.Wraps(), 0) << c.how << "\n" << term_.Text();
            EXPECT_FALSE(term_.Shows(2, "VexilVrell Setup and Install")) << c.how << "\n" << term_.Text();
            EXPECT_FALSE(term_.Shows(23, "Press")) << c.how;
        }
        ::close(master_);
        ::close(slave_);
        master_ = slave_ = -1;
        prog_ = 0;
    }
}

TEST_F(InTerminal, BytesAfterAnEscapeAreNeverTypedText)
{
    // Each sent in one write between an X and a Y typed into the
    // destination: the path reads XY. (Escape leaves the path editor: see
    // below.)
    struct Case {
        const char* how;
        std::string bytes;
    };
    const Case cases[] = {
        {"a sequence cut short by another", "\x1b[1\x1bOB"},
        {"Ctrl and Right", "\x1b[1;5C"},
        {"an unknown sequence", "\x1b[200~"},
        {"Alt and a letter", "\x1bq"},
    };
    Launch(25, 80);
    Send("\r\x1b[B"); // the install menu's "Destination Path"
    ASSERT_TRUE(WaitFor([&] { return term_.Shows(12, "Destination Path: C:\\VV"); })) << term_.Text();
    for (const Case& c : cases) {
        Send("\r");
        ASSERT_TRUE(WaitFor([&] { return term_.Shows(23, "Enter new destination directory path:"); }))
            << c.how << "\n" << term_.Text();
        Send("X" + c.bytes + "Y\r");
        EXPECT_TRUE(WaitFor([&] { return term_.Shows(23, "Press [ENTER]") && term_.Shows(12, "Destination Path: X"); }))
            << c.how << "\n" << term_.Text();
        // The menu is drawn again row by row after the path is taken.
        EXPECT_TRUE(WaitFor([&] { return term_.Row(12).substr(12, 21) == "Destination Path: XY "; }))
            << c.how << "\n" << term_.Text();
    }
}

TEST_F(InTerminal, WaitingInAMenuTheInstallerSleeps)
{
    // Over a stretch of waiting for a key the program is woken a few times
    // at most: the menus used to poll every millisecond (about 450 wakes a
    // second).
    Launch(25, 80);
    ASSERT_TRUE(WaitFor([&] { return term_.Shows(18, "VEXILVRELL CD found") && JobState() == 'S'; }))
        << term_.Text();
    auto wakes = [&] {
        const std::string status = Slurp("/proc/" + std::to_string(prog_) + "/status");
        long n = 0;
        for (const char* field : {"voluntary_ctxt_switches:", "nonvoluntary_ctxt_switches:"}) {
            const size_t at = status.find(field);
            if (at != std::string::npos)
                n += std::strtol(status.c_str() + at + std::strlen(field), nullptr, 10);
        }
        return n;
    };
    Pump(300);
    const long before = wakes();
    for (int i = 0; i < 10; ++i)
        Pump(100);
    EXPECT_LT(wakes() - before, 10);
    // It still answers a key at once.
    Send("\x1b[B");
    EXPECT_TRUE(WaitFor([&] { return term_.Shows(12, "Setup sound."); })) << term_.Text();
}

TEST_F(InTerminal, EscapeLeavesThePathEditorWithTheOldPath)
{
    // The editor used to have no way out but typing a path. A lone Escape is
    // taken as the key once nothing follows it for a moment; one followed by
    // another Escape at once: Escape then Up leaves the editor and moves the
    // highlight (it used to type "A").
    Launch(25, 80);
    Send("\r\x1b[B\r");
    ASSERT_TRUE(WaitFor([&] { return term_.Shows(23, "Enter new destination directory path:"); })) << term_.Text();
    Send("ABC");
    ASSERT_TRUE(WaitFor([&] { return term_.Shows(23, "path: ABC"); })) << term_.Text();
    Send("\x1b");
    // The help line is drawn before the destination's line: each is waited for.
    EXPECT_TRUE(WaitFor([&] {
        return term_.Shows(23, "Press [ENTER]") && term_.Row(12).substr(12, 25) == "Destination Path: C:\\VV  ";
    })) << term_.Text();

    // Again, then Escape, Alt and a letter, Escape and Up in one write: the
    // highlight is on the source drive, whose Enter opens the drive menu.
    Send("\r");
    ASSERT_TRUE(WaitFor([&] { return term_.Shows(23, "Enter new destination directory path:"); })) << term_.Text();
    Send("Q\x1b\x1bq\x1b\x1b[A\r");
    EXPECT_TRUE(WaitFor([&] { return term_.Row(11).substr(20, 2) == "C:" && term_.Shows(17, "Return"); }))
        << term_.Text();
    Send("\x1b[A\r"); // "Return to the previous menu."
    EXPECT_TRUE(WaitFor([&] { return term_.Row(12).substr(12, 25) == "Destination Path: C:\\VV  "; }))
        << term_.Text();
}

TEST_F(InTerminal, AKeySequenceSplitAcrossReadsIsPutTogether)
{
    // Left sent as Escape, then, once the program has read it, "[D": a
    // sequence split over two reads (a slow link), then ninety Lefts in one
    // write, more than one read of the terminal takes. Left types nothing in
    // the path; each used to type "D" where the split fell. ESCDELAY (as
    // curses programs read it) keeps the lone Escape waiting for its rest as
    // long as this test may take.
    Launch(25, 80, {{"ESCDELAY", "1500000"}});
    Send("\r\x1b[B\r");
    ASSERT_TRUE(WaitFor([&] { return term_.Shows(23, "Enter new destination directory path:"); })) << term_.Text();
    Send("X\x1b");
    ASSERT_TRUE(WaitFor([&] {
        int waiting = -1;
        return term_.Shows(23, "path: X") && ::ioctl(slave_, FIONREAD, &waiting) == 0 && waiting == 0;
    })) << term_.Text();
    Send("[DY");
    ASSERT_TRUE(WaitFor([&] { return term_.Shows(23, "path: XY"); })) << term_.Text();
    std::string burst;
    for (int i = 0; i < 90; ++i)
        burst += "\x1b[D";
    Send(burst + "Z\r");
    EXPECT_TRUE(WaitFor([&] { return term_.Shows(23, "Press [ENTER]"); })) << term_.Text();
    EXPECT_TRUE(WaitFor([&] { return term_.Row(12).substr(12, 22) == "Destination Path: XYZ "; })) << term_.Text();
}

TEST_F(InTerminal, WithoutATerminalItSaysSoOnStandardErrorAndEnds)
{
    // Its output piped (install | tee log), or its input from /dev/null: it
    // used to print the banner and wait for ever (with /dev/null at about
    // 700 wakes a second). It says why on standard error, ends with status
    // 1, and leaves the terminal as it was.
    struct Case {
        const char* how;
        bool inputTerminal, outputTerminal;
    };
    const Case cases[] = {{"output piped", true, false}, {"input from /dev/null", false, true}};
    for (const Case& c : cases) {
        if (master_ >= 0)
            ::close(master_);
        if (slave_ >= 0)
            ::close(slave_);
        master_ = ::posix_openpt(O_RDWR | O_NOCTTY);
        ASSERT_GE(master_, 0);
        ASSERT_EQ(::grantpt(master_), 0);
        ASSERT_EQ(::unlockpt(master_), 0);
        const std::string slaveName = ::ptsname(master_);
        slave_ = ::open(slaveName.c_str(), O_RDWR | O_NOCTTY);
        ASSERT_GE(slave_, 0);
        SetSize(25, 80);
        const termios before = Modes();
        int outPipe[2], errPipe[2];
        ASSERT_EQ(::pipe(outPipe), 0);
        ASSERT_EQ(::pipe(errPipe), 0);
        const std::vector<std::string> envText =
            RunEnvironment({{"VV_DRIVE_C", Hd().string()}, {"HOME", Home().string()}, {"TERM", "xterm"}});
        std::vector<char*> envp;
        for (const std::string& e : envText)
            envp.push_back(const_cast<char*>(e.c_str()));
        envp.push_back(nullptr);
        const std::string exe = InstallerProgram().string(), dir = Cd().string();
        char* argv[] = {const_cast<char*>(exe.c_str()), nullptr};
        const pid_t pid = ::fork();
        if (pid == 0) {
            ::setsid();
            int tty = ::open(slaveName.c_str(), O_RDWR);
            int null = ::open("/dev/null", O_RDONLY);
            if (tty < 0 || null < 0 || ::ioctl(tty, TIOCSCTTY, 0) != 0 || ::chdir(dir.c_str()) != 0)
                ::_exit(120);
            ::dup2(c.inputTerminal ? tty : null, 0);
            ::dup2(c.outputTerminal ? tty : outPipe[1], 1);
            ::dup2(errPipe[1], 2);
            ::execve(argv[0], argv, envp.data());
            ::_exit(121);
        }
        ASSERT_GT(pid, 0);
        ::close(outPipe[1]);
        ::close(errPipe[1]);
        struct {
            int status = -1;
            std::string out, err; // where not the terminal
        } r;
        // Everything it writes is taken in, so that it never waits on a full pipe.
        const auto end = std::chrono::steady_clock::now() + kHangGuard;
        for (bool outOpen = true, errOpen = true; outOpen || errOpen;) {
            struct pollfd p[3] = {{outPipe[0], POLLIN, 0}, {errPipe[0], POLLIN, 0}, {master_, POLLIN, 0}};
            ::poll(p, 3, 20);
            char buf[4096];
            for (int k = 0; k < 3; ++k)
                if (p[k].revents & (POLLIN | POLLHUP)) {
                    const ssize_t n = ::read(p[k].fd, buf, sizeof buf);
                    if (k == 2) {
                        if (n > 0)
                            term_.Feed(buf, (size_t)n);
                    } else if (n > 0) {
                        (k == 0 ? r.out : r.err).append(buf, (size_t)n);
                    } else {
                        (k == 0 ? outOpen : errOpen) = false;
                        p[k].fd = -1;
                    }
                }
            if (std::chrono::steady_clock::now() > end) {
                ::kill(pid, SIGKILL);
                break;
            }
        }
        int st = 0;
        ::waitpid(pid, &st, 0);
        ::close(outPipe[0]);
        ::close(errPipe[0]);
        r.status = WIFEXITED(st) ? WEXITSTATUS(st) : 128 + WTERMSIG(st);
        EXPECT_EQ(r.status, 1) << c.how << "\n" << r.out << r.err;
        std::string said = r.err;
        std::replace(said.begin(), said.end(), '\n', ' ');
        EXPECT_EQ(said, "The installer needs a terminal: start it from one, with neither its input nor its output sent "
                        "to a file or a pipe. ")
            << c.how;
        if (c.outputTerminal) {
            EXPECT_TRUE(WaitFor([&] { return term_.Text().find("INSTALL v1.0") != std::string::npos; })) << c.how;
        }
        const std::string shown = c.outputTerminal ? term_.Text() : r.out;
        EXPECT_NE(shown.find("INSTALL v1.0"), std::string::npos) << c.how << "\n" << shown;
        EXPECT_EQ(shown.find("VexilVrell Setup and Install"), std::string::npos) << c.how << "\n" << shown;
        const termios after = Modes();
        EXPECT_EQ(after.c_lflag, before.c_lflag) << c.how;
        EXPECT_EQ(after.c_iflag, before.c_iflag) << c.how;
    }
}

TEST_F(InTerminal, ATooSmallTerminalIsToldSoBetweenWords)
{
    // 60 columns: the refusal is broken between words where the terminal
    // used to break it inside one.
    const fs::path exe = InstallerProgram();
    master_ = ::posix_openpt(O_RDWR | O_NOCTTY);
    ASSERT_GE(master_, 0);
    ASSERT_EQ(::grantpt(master_), 0);
    ASSERT_EQ(::unlockpt(master_), 0);
    const std::string slaveName = ::ptsname(master_);
    slave_ = ::open(slaveName.c_str(), O_RDWR | O_NOCTTY);
    ASSERT_GE(slave_, 0);
    SetSize(24, 60);
    const std::vector<std::string> envText = RunEnvironment({{"VV_DRIVE_C", Hd().string()}, {"HOME", Home().string()}});
    std::vector<char*> envp;
    for (const std::string& e : envText)
        envp.push_back(const_cast<char*>(e.c_str()));
    envp.push_back(nullptr);
    const std::string exeText = exe.string(), dir = Cd().string();
    char* argv[] = {const_cast<char*>(exeText.c_str()), nullptr};
    shell_ = ::fork();
    if (shell_ == 0) {
        ::setsid();
        int tty = ::open(slaveName.c_str(), O_RDWR);
        if (tty < 0 || ::ioctl(tty, TIOCSCTTY, 0) != 0 || ::chdir(dir.c_str()) != 0)
            ::_exit(120);
        for (int fd = 0; fd < 3; ++fd)
            ::dup2(tty, fd);
        ::execve(argv[0], argv, envp.data());
        ::_exit(121);
    }
    ASSERT_GT(shell_, 0);
    prog_ = shell_;
    EXPECT_EQ(Ended(), 1) << term_.Text();
    // "... at least 80 x 25" is 50 characters; " characters" would make 61.
    const std::string words = "The installer needs a terminal of at least 80 x 25" + std::string(10, ' ') +
                              "\ncharacters (this one is 60 x 24).";
    EXPECT_TRUE(WaitFor([&] { return term_.Text().find(words) != std::string::npos; })) << term_.Text();
    const std::string text = term_.Text();
    EXPECT_EQ(term_.Wraps(), 0) << text;
}

TEST_F(InTerminal, CtrlCDuringTheCopySaysWhatWasLeftAndWhere)
{
    // The copy of a large file of the CD's root goes into a pipe the test
    // reads (its "~" name in the destination), so that Ctrl-C comes while
    // that copy is under way. The half-written copy goes, the installer's
    // record stays, and the last words say what was copied and where; it
    // used to leave the "~" file and print nothing. The run ends by the
    // signal, as Ctrl-C ends a program.
    Put(Cd() / "big.dat", std::string(4 << 20, 'b'));
    fs::create_directories(Hd() / "GAME");
    const fs::path pipePath = Hd() / "GAME" / "big.dat~";
    ASSERT_EQ(::mkfifo(pipePath.c_str(), 0644), 0);
    const int copy = ::open(pipePath.c_str(), O_RDONLY | O_NONBLOCK);
    ASSERT_GE(copy, 0);
    Launch(25, 80);
    Send("\r\x1b[B\r");
    ASSERT_TRUE(WaitFor([&] { return term_.Shows(23, "Enter new destination directory path:"); })) << term_.Text();
    Send("C:\\GAME\r\x1b[B\x1b[B\r");
    size_t got = 0;
    char buf[65536];
    ASSERT_TRUE(WaitFor([&] {
        const ssize_t n = ::read(copy, buf, sizeof buf);
        got += n > 0 ? (size_t)n : 0;
        return got > 0;
    })) << term_.Text();
    Send("\x03");
    // The rest of the block under way, then the end of the pipe.
    EXPECT_TRUE(WaitFor([&] { return ::read(copy, buf, sizeof buf) == 0; }));
    ::close(copy);
    EXPECT_EQ(Ended(), 128 + SIGINT) << term_.Text();
    EXPECT_TRUE(WaitFor([&] {
        return term_.CursorVisible() &&
               all_.find("You must install VexilVrell before you can play.") != std::string::npos;
    })) << term_.Text();
    EXPECT_EQ(Modes().c_lflag, start_.c_lflag);
    EXPECT_EQ(Modes().c_iflag, start_.c_iflag);

    std::string words;
    for (int r = 1; r <= 25; ++r) {
        std::string row = term_.Row(r);
        row.erase(row.find_last_not_of(' ') + 1);
        if (!row.empty())
            words += (words.empty() ? "" : " ") + row;
    }
    EXPECT_NE(words.find("INSTALLATION INTERRUPTED: "), std::string::npos) << term_.Text();
    EXPECT_NE(words.find(" copied into C:\\GAME before it stopped; install again to finish it."), std::string::npos)
        << term_.Text();
    // The folder on a line of its own, whole (the terminal may fold it).
    EXPECT_NE(all_.find("\r\nC:\\GAME is " + fs::canonical(Hd() / "GAME").string() + "\r\n"), std::string::npos)
        << term_.Text();
    EXPECT_NE(words.find("You must install VexilVrell before you can play."), std::string::npos) << term_.Text();
    for (const auto& e : fs::recursive_directory_iterator(Hd()))
        EXPECT_NE(e.path().filename().string().back(), '~') << e.path();
    EXPECT_FALSE(fs::exists(Hd() / "GAME/big.dat"));
    EXPECT_EQ(Slurp(Hd() / "GAME" / INSTALL_RECORD_NAME), "C:\\GAME\n");
}

TEST_F(InTerminal, ASecondCtrlCEndsAStuckCopyAtOnce)
{
    // The copy blocks on its destination (a pipe nobody reads any more): the
    // first Ctrl-C waits for the block under way, the second ends the
    // installer at once with the terminal as it was.
    Put(Cd() / "big.dat", std::string(4 << 20, 'b'));
    fs::create_directories(Hd() / "GAME");
    const fs::path pipePath = Hd() / "GAME" / "big.dat~";
    ASSERT_EQ(::mkfifo(pipePath.c_str(), 0644), 0);
    const int copy = ::open(pipePath.c_str(), O_RDONLY | O_NONBLOCK);
    ASSERT_GE(copy, 0);
    Launch(25, 80);
    Send("\r\x1b[B\r");
    ASSERT_TRUE(WaitFor([&] { return term_.Shows(23, "Enter new destination directory path:"); })) << term_.Text();
    Send("C:\\GAME\r\x1b[B\x1b[B\r");
    char buf[4096];
    ASSERT_TRUE(WaitFor([&] { return ::read(copy, buf, sizeof buf) > 0; })) << term_.Text();
    Send("\x03");
    Pump(200);
    // Blocked in the copy again, not ended (on a busy machine it may not have
    // run since the signal: it is waited for).
    EXPECT_TRUE(WaitFor([&] { return JobState() == 'S'; })) << "still in the copy";
    Send("\x03");
    EXPECT_EQ(Ended(), 128 + SIGINT) << term_.Text();
    ::close(copy);
    EXPECT_TRUE(WaitFor([&] { return term_.Blank() && term_.CursorVisible(); })) << term_.Text();
    EXPECT_EQ(Modes().c_lflag, start_.c_lflag);
}

namespace {
// From the main menu: "Setup sound.", its automatic detection (a key for its
// message) and back; "Exit and save changes.".
const std::string kAutoDetect = Keys({"Down", "Enter", "Enter", "Enter", "Down", "Down", "Down", "Enter"});
const std::string kSave = Keys({"Down", "Down", "Down", "Enter"});
} // namespace

TEST_F(InTerminal, ACopyCutShortStillNeedsInstallingUntilInstalledAgain)
{
    // Ctrl-C in the copy into C:\VV, then the sound set up and saved: the
    // folder has vv.cfg but not the game's files. It used to count as
    // installed: the title named the folder, every exit printed Type "VV" to
    // play. with the start command, and the game stopped at once.
    Put(Cd() / "big.dat", std::string(4 << 20, 'b'));
    fs::create_directories(Hd() / "VV");
    const fs::path pipePath = Hd() / "VV" / "big.dat~";
    ASSERT_EQ(::mkfifo(pipePath.c_str(), 0644), 0);
    const int copy = ::open(pipePath.c_str(), O_RDONLY | O_NONBLOCK);
    ASSERT_GE(copy, 0);
    Launch(25, 80);
    Send("\r\x1b[B\x1b[B\x1b[B\r"); // "Install VexilVrell now."
    char buf[65536];
    ASSERT_TRUE(WaitFor([&] { return ::read(copy, buf, sizeof buf) > 0; })) << term_.Text();
    Send("\x03");
    EXPECT_TRUE(WaitFor([&] { return ::read(copy, buf, sizeof buf) == 0; }));
    ::close(copy);
    ASSERT_EQ(Ended(), 128 + SIGINT) << term_.Text();

    const Env env = {{"VV_DRIVE_C", Hd().string()}};
    Result saved = RunHeadless(InstallerProgram(), Cd(), env, kAutoDetect + kSave);
    EXPECT_EQ(saved.status, 0) << saved.out;
    ASSERT_TRUE(fs::exists(Hd() / "VV/vv.cfg")) << saved.out;
    auto plays = [](const std::string& out) { return out.find("Type \"VV\" to play.") != std::string::npos; };
    std::string said = saved.out;
    std::replace(said.begin(), said.end(), '\n', ' ');
    EXPECT_NE(said.find("The installation in C:\\VV is not finished: start the installer again and choose "
                        "\"Install VexilVrell now.\" to finish it."),
              std::string::npos)
        << saved.out;
    EXPECT_FALSE(plays(saved.out)) << saved.out;
    EXPECT_EQ(saved.out.find("cd '"), std::string::npos) << saved.out;
    EXPECT_EQ(saved.out.find("The game is in"), std::string::npos) << saved.out;

    // Started again: the title says so; installing (no "again?" asked)
    // finishes it, and the save then names the way to play.
    const fs::path shot = Root() / "again.txt";
    Result again = RunHeadless(InstallerProgram(), Cd(), env,
                               "wait 200\nshot " + shot.string() + "\n" +
                                   Keys({"Enter", "Down", "Down", "Down", "Enter", "Down", "Enter"}) + kSave);
    EXPECT_EQ(again.status, 0) << again.out;
    const std::string screen = Slurp(shot);
    EXPECT_NE(screen.find(" VexilVrell Directory: C:\\VV - Needs to be installed. "), std::string::npos) << screen;
    EXPECT_TRUE(plays(again.out)) << again.out;
    EXPECT_EQ(Slurp(Hd() / "VV" / INSTALL_RECORD_NAME), "C:\\VV\nfinished\n");
}

TEST_F(InTerminal, AFailedWriteSaysTheSystemsReason)
{
    // A destination the installer may not write in. The tests run as root,
    // whom a folder's mode does not stop: the installer then runs as nobody.
    // It used to be asked "(is the disk full?)" whatever the error was.
    const uid_t nobody = ::geteuid() == 0 ? 65534 : 0;
    if (nobody) {
        // Nobody must reach the program and the scratch place.
        const pid_t pid = ::fork();
        if (pid == 0)
            ::_exit(::setgid(nobody) == 0 && ::setuid(nobody) == 0 &&
                            ::access(InstallerProgram().c_str(), X_OK) == 0 &&
                            ::access((Cd() / "sc.txt").c_str(), R_OK) == 0 && ::access(Hd().c_str(), X_OK) == 0
                        ? 0
                        : 1);
        int st = 1;
        ::waitpid(pid, &st, 0);
        if (!WIFEXITED(st) || WEXITSTATUS(st) != 0)
            GTEST_SKIP() << "the user nobody cannot reach the installer here";
    }
    fs::create_directories(Hd() / "RO");
    fs::permissions(Hd() / "RO", fs::perms::owner_read | fs::perms::owner_exec | fs::perms::group_read |
                                     fs::perms::group_exec | fs::perms::others_read | fs::perms::others_exec);
    Launch(25, 80, {}, nobody);
    Send("\r\x1b[B\r");
    ASSERT_TRUE(WaitFor([&] { return term_.Shows(23, "Enter new destination directory path:"); })) << term_.Text();
    Send("C:\\RO\r\x1b[B\x1b[B\r");
    EXPECT_EQ(Ended(), 1) << term_.Text();
    // The record is the first file written.
    EXPECT_TRUE(WaitFor([&] {
        return term_.Row(1).rfind("INSTALLATION FAILED: C:\\RO\\vv.inf cannot be written: no permission to write ",
                                  0) == 0 &&
               term_.Row(2).rfind("there. ", 0) == 0;
    })) << term_.Text();
    EXPECT_TRUE(fs::is_empty(Hd() / "RO"));
}

TEST_F(InTerminal, ATerminalMadeTooSmallIsToldAndGetsTheWholeScreenBack)
{
    // Made smaller than 80 x 25 in the path editor, the screen used to be
    // cut without a word, the prompt and what was typed out of sight.
    Launch(25, 80);
    Send("\r\x1b[B\r");
    ASSERT_TRUE(WaitFor([&] { return term_.Shows(23, "Enter new destination directory path:"); })) << term_.Text();
    SetSize(24, 100);
    // The start's words: 85 characters, one line at 100 columns.
    EXPECT_TRUE(WaitFor([&] {
        return term_.Row(1) == "The installer needs a terminal of at least 80 x 25 characters (this one is 100 x 24)." +
                                   std::string(15, ' ');
    })) << term_.Text();
    Send("AB");
    // Grown again (the test's terminal forgets what it showed): the whole
    // screen, with what was typed meanwhile.
    SetSize(25, 80);
    EXPECT_TRUE(WaitFor([&] {
        return term_.Shows(2, "VexilVrell Setup and Install") && term_.Shows(3, "VexilVrell Directory:") &&
               term_.Shows(11, "Source (CD-ROM) Drive:") && term_.Shows(12, "Destination Path: C:\\VV") &&
               term_.Shows(14, "Install VexilVrell now.") && term_.Shows(23, "path: AB");
    })) << term_.Text();
    EXPECT_EQ(term_.Wraps(), 0) << term_.Text();
    Send("\r");
    EXPECT_TRUE(WaitFor([&] { return term_.Row(12).substr(12, 21) == "Destination Path: AB "; })) << term_.Text();
}
