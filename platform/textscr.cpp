// The installer's text screen: cell buffer, terminal display and raw keys.
#include "platform/textscr.h"
#include "platform/bios_kbd.h"
#include "platform/mw_input.h"
#include "platform/plat.h"
#include "platform/plat_backend.h"

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <algorithm>
#include <cstring>
#include <deque>
#include <string>

#include <fcntl.h>
#include <sys/ioctl.h>
#include <sys/mman.h>
#include <termios.h>
#include <unistd.h>

uint16_t GR_TextCells[GR_TEXT_ROWS * GR_TEXT_COLS];

namespace {

int g_win[4] = {1, 1, GR_TEXT_ROWS, GR_TEXT_COLS}; // row1, col1, row2, col2
int g_row = 1, g_col = 1;                          // window-relative; row may be one past the end
int g_textColor = 7;
int g_backColor = 0;
uint16_t g_cursor = 0x0607;

// ---- terminal ----------------------------------------------------------------------

// While the screen is shown, it is drawn on g_ttyFd (the terminal standard
// output was), and standard output and a terminal standard error go to
// g_captureFd: what others print there (an audio library's complaints) would
// be painted over the boxes. A fatal end hands the captured text back.
volatile sig_atomic_t g_termActive = 0;
volatile sig_atomic_t g_termRaw = 0;
bool g_hooksInstalled = false;
struct termios g_savedTermios;
struct termios g_rawTermios;
int g_ttyFd = -1;
int g_savedErrFd = -1;
int g_captureFd = -1;
// Set by the signal handlers, acted on by the next poll.
volatile sig_atomic_t g_redrawWanted = 0;
volatile sig_atomic_t g_sizeChanged = 0;
// The handlers write a byte here too, so that a program resting in a wait
// for the terminal's keys wakes for them.
int g_wakePipe[2] = {-1, -1};
// The terminal's size: nothing is drawn beyond it.
int g_termRows = GR_TEXT_ROWS;
int g_termCols = GR_TEXT_COLS;
uint16_t g_shown[GR_TEXT_ROWS * GR_TEXT_COLS];
bool g_shownValid = false;
// A terminal smaller than the screen shows the program's words about it
// instead of a cut screen (when it gave some); shown once per size.
std::string (*g_smallText)(int cols, int rows) = nullptr;
bool g_smallShown = false;
// Keys the terminal sent that the BIOS buffer has no room for yet: a pasted
// path arrives whole.
std::deque<uint16_t> g_pendingKeys;
constexpr size_t kMaxPendingKeys = 4096;
// The start of a key's sequence whose rest has not come yet (a read ended
// inside it, or the terminal sent it in two writes), and when its last byte
// came. Only after a short wait with nothing more is a lone Escape the key.
std::string g_partial;
uint64_t g_partialSince = 0;
constexpr uint64_t kDefaultEscapeDelayUs = 250000;
// While held, an end signal only marks itself here (see GR_HoldEndSignals).
volatile sig_atomic_t g_holdEnd = 0;
volatile sig_atomic_t g_heldSignal = 0;

const uint16_t kCp437[256] = {
    0x0020, 0x263A, 0x263B, 0x2665, 0x2666, 0x2663, 0x2660, 0x2022, 0x25D8, 0x25CB, 0x25D9, 0x2642, 0x2640,
    0x266A, 0x266B, 0x263C, 0x25BA, 0x25C4, 0x2195, 0x203C, 0x00B6, 0x00A7, 0x25AC, 0x21A8, 0x2191, 0x2193,
    0x2192, 0x2190, 0x221F, 0x2194, 0x25B2, 0x25BC, 0x0020, 0x0021, 0x0022, 0x0023, 0x0024, 0x0025, 0x0026,
    0x0027, 0x0028, 0x0029, 0x002A, 0x002B, 0x002C, 0x002D, 0x002E, 0x002F, 0x0030, 0x0031, 0x0032, 0x0033,
    0x0034, 0x0035, 0x0036, 0x0037, 0x0038, 0x0039, 0x003A, 0x003B, 0x003C, 0x003D, 0x003E, 0x003F, 0x0040,
    0x0041, 0x0042, 0x0043, 0x0044, 0x0045, 0x0046, 0x0047, 0x0048, 0x0049, 0x004A, 0x004B, 0x004C, 0x004D,
    0x004E, 0x004F, 0x0050, 0x0051, 0x0052, 0x0053, 0x0054, 0x0055, 0x0056, 0x0057, 0x0058, 0x0059, 0x005A,
    0x005B, 0x005C, 0x005D, 0x005E, 0x005F, 0x0060, 0x0061, 0x0062, 0x0063, 0x0064, 0x0065, 0x0066, 0x0067,
    0x0068, 0x0069, 0x006A, 0x006B, 0x006C, 0x006D, 0x006E, 0x006F, 0x0070, 0x0071, 0x0072, 0x0073, 0x0074,
    0x0075, 0x0076, 0x0077, 0x0078, 0x0079, 0x007A, 0x007B, 0x007C, 0x007D, 0x007E, 0x2302, 0x00C7, 0x00FC,
    0x00E9, 0x00E2, 0x00E4, 0x00E0, 0x00E5, 0x00E7, 0x00EA, 0x00EB, 0x00E8, 0x00EF, 0x00EE, 0x00EC, 0x00C4,
    0x00C5, 0x00C9, 0x00E6, 0x00C6, 0x00F4, 0x00F6, 0x00F2, 0x00FB, 0x00F9, 0x00FF, 0x00D6, 0x00DC, 0x00A2,
    0x00A3, 0x00A5, 0x20A7, 0x0192, 0x00E1, 0x00ED, 0x00F3, 0x00FA, 0x00F1, 0x00D1, 0x00AA, 0x00BA, 0x00BF,
    0x2310, 0x00AC, 0x00BD, 0x00BC, 0x00A1, 0x00AB, 0x00BB, 0x2591, 0x2592, 0x2593, 0x2502, 0x2524, 0x2561,
    0x2562, 0x2556, 0x2555, 0x2563, 0x2551, 0x2557, 0x255D, 0x255C, 0x255B, 0x2510, 0x2514, 0x2534, 0x252C,
    0x251C, 0x2500, 0x253C, 0x255E, 0x255F, 0x255A, 0x2554, 0x2569, 0x2566, 0x2560, 0x2550, 0x256C, 0x2567,
    0x2568, 0x2564, 0x2565, 0x2559, 0x2558, 0x2552, 0x2553, 0x256B, 0x256A, 0x2518, 0x250C, 0x2588, 0x2584,
    0x258C, 0x2590, 0x2580, 0x03B1, 0x00DF, 0x0393, 0x03C0, 0x03A3, 0x03C3, 0x00B5, 0x03C4, 0x03A6, 0x0398,
    0x03A9, 0x03B4, 0x221E, 0x03C6, 0x03B5, 0x2229, 0x2261, 0x00B1, 0x2265, 0x2264, 0x2320, 0x2321, 0x00F7,
    0x2248, 0x00B0, 0x2219, 0x00B7, 0x221A, 0x207F, 0x00B2, 0x25A0, 0x00A0,
};

// VGA colour order (blue first) to ANSI (red first).
const int kVgaToAnsi[8] = {0, 4, 2, 6, 1, 5, 3, 7};

bool Headless()
{
    if (Plat_IsHeadless())
        return true;
    const char* e = std::getenv("VV_BACKEND");
    return e && std::strcmp(e, "headless") == 0;
}

int TtyFd() { return g_termActive && g_ttyFd >= 0 ? g_ttyFd : STDOUT_FILENO; }

// Async-signal-safe.
void WriteBytes(int fd, const char* p, size_t n)
{
    while (n > 0) {
        ssize_t w = ::write(fd, p, n);
        if (w < 0 && errno == EINTR)
            continue;
        if (w <= 0)
            return;
        p += w;
        n -= (size_t)w;
    }
}

void WriteAll(const std::string& s) { WriteBytes(TtyFd(), s.data(), s.size()); }

void AppendUtf8(std::string& s, uint16_t cp)
{
    if (cp < 0x80) {
        s += (char)cp;
    } else if (cp < 0x800) {
        s += (char)(0xC0 | (cp >> 6));
        s += (char)(0x80 | (cp & 0x3F));
    } else {
        s += (char)(0xE0 | (cp >> 12));
        s += (char)(0x80 | ((cp >> 6) & 0x3F));
        s += (char)(0x80 | (cp & 0x3F));
    }
}

void ReadTerminalSize()
{
    struct winsize ws;
    if (::ioctl(TtyFd(), TIOCGWINSZ, &ws) == 0 && ws.ws_row > 0 && ws.ws_col > 0) {
        g_termRows = ws.ws_row;
        g_termCols = ws.ws_col;
    } else {
        g_termRows = GR_TEXT_ROWS;
        g_termCols = GR_TEXT_COLS;
    }
}

// Puts the terminal back as it was found: the screen cleared with the cursor
// at its top, colours and cursor as before, the line discipline restored and
// standard output and error back on the terminal. With `replay` what was
// captured meanwhile is printed (a fatal end's message). Only
// async-signal-safe calls: the signal handlers use it too.
void RestoreTerminal(bool replay)
{
    if (!g_termActive)
        return;
    g_termActive = 0;
    static const char kReset[] = "\x1b[0m\x1b[2J\x1b[H\x1b[0 q\x1b[?25h";
    WriteBytes(g_ttyFd, kReset, sizeof kReset - 1);
    if (g_termRaw)
        ::tcsetattr(STDIN_FILENO, TCSAFLUSH, &g_savedTermios);
    g_termRaw = 0;
    ::dup2(g_ttyFd, STDOUT_FILENO);
    if (g_savedErrFd >= 0) {
        ::dup2(g_savedErrFd, STDERR_FILENO);
        ::close(g_savedErrFd);
        g_savedErrFd = -1;
    }
    ::close(g_ttyFd);
    g_ttyFd = -1;
    if (g_captureFd >= 0) {
        if (replay && ::lseek(g_captureFd, 0, SEEK_SET) == 0) {
            char buf[512];
            ssize_t n;
            while ((n = ::read(g_captureFd, buf, sizeof buf)) > 0)
                WriteBytes(STDOUT_FILENO, buf, (size_t)n);
        }
        ::close(g_captureFd);
        g_captureFd = -1;
    }
}

// An exit while the screen is up is a fatal end: its message is shown.
void RestoreAtExit() { RestoreTerminal(true); }

struct sigaction g_oldActions[NSIG];

// The action the program had before ours takes the signal over again; the
// signal, blocked while its handler runs, is delivered to it on return.
void PassOn(int sig)
{
    ::sigaction(sig, &g_oldActions[sig], nullptr);
    ::raise(sig);
}

void WakeFromSignal();

// Ctrl-C, SIGTERM, a hang-up: the terminal back, the captured output dropped.
// While the program holds them, the first is only told, and the program ends
// itself; a second one ends it at once.
void OnEndSignal(int sig)
{
    if (g_holdEnd && sig != SIGQUIT && !g_heldSignal) {
        const int saved = errno;
        g_heldSignal = sig;
        WakeFromSignal();
        errno = saved;
        return;
    }
    RestoreTerminal(false);
    PassOn(sig);
}

// A crash: the terminal back, then whatever was printed about it.
void OnCrashSignal(int sig)
{
    RestoreTerminal(true);
    PassOn(sig);
}

void InstallHandler(int sig, void (*handler)(int));

// Ctrl-Z: the terminal as the shell wants it, the cursor below the boxes,
// then stopped as usual. SIGCONT brings the screen back.
void OnSuspend(int sig)
{
    const int saved = errno;
    if (g_termActive) {
        static const char kLeave[] = "\x1b[0m\x1b[0 q\x1b[?25h\x1b[25;1H\r\n";
        WriteBytes(g_ttyFd, kLeave, sizeof kLeave - 1);
        if (g_termRaw)
            ::tcsetattr(STDIN_FILENO, TCSADRAIN, &g_savedTermios);
    }
    struct sigaction dfl {};
    dfl.sa_handler = SIG_DFL;
    sigemptyset(&dfl.sa_mask);
    ::sigaction(sig, &dfl, nullptr);
    sigset_t set;
    sigemptyset(&set);
    sigaddset(&set, sig);
    ::sigprocmask(SIG_UNBLOCK, &set, nullptr);
    ::raise(sig);
    // Continued.
    InstallHandler(sig, OnSuspend);
    errno = saved;
}

void WakeFromSignal()
{
    if (g_wakePipe[1] >= 0)
        (void)!::write(g_wakePipe[1], "w", 1);
}

void OnContinue(int)
{
    const int saved = errno;
    if (g_termActive) {
        if (g_termRaw)
            ::tcsetattr(STDIN_FILENO, TCSADRAIN, &g_rawTermios);
        g_sizeChanged = 1;
        g_redrawWanted = 1;
        WakeFromSignal();
    }
    errno = saved;
}

void OnResize(int)
{
    const int saved = errno;
    g_sizeChanged = 1;
    g_redrawWanted = 1;
    WakeFromSignal();
    errno = saved;
}

void InstallHandler(int sig, void (*handler)(int))
{
    struct sigaction act {};
    act.sa_handler = handler;
    sigemptyset(&act.sa_mask);
    act.sa_flags = SA_RESTART;
    ::sigaction(sig, &act, nullptr);
}

void InstallSignalHandlers()
{
    struct {
        int sig;
        void (*handler)(int);
    } const kHandlers[] = {{SIGINT, OnEndSignal},    {SIGTERM, OnEndSignal},   {SIGHUP, OnEndSignal},
                           {SIGQUIT, OnEndSignal},   {SIGSEGV, OnCrashSignal}, {SIGBUS, OnCrashSignal},
                           {SIGFPE, OnCrashSignal},  {SIGILL, OnCrashSignal},  {SIGABRT, OnCrashSignal},
                           {SIGTSTP, OnSuspend},     {SIGCONT, OnContinue},    {SIGWINCH, OnResize}};
    for (const auto& h : kHandlers) {
        ::sigaction(h.sig, nullptr, &g_oldActions[h.sig]);
        // A signal the program was started to ignore stays ignored.
        if (g_oldActions[h.sig].sa_handler == SIG_IGN)
            continue;
        InstallHandler(h.sig, h.handler);
    }
}

void PumpTerminal();
bool TerminalQuiet();
void DrainWakePipe();
void WantWholeRedraw();

void ActivateTerminal()
{
    if (g_termActive || Headless() || !::isatty(STDOUT_FILENO))
        return;
    if (!g_hooksInstalled) {
        g_hooksInstalled = true;
        if (::pipe2(g_wakePipe, O_CLOEXEC | O_NONBLOCK) != 0)
            g_wakePipe[0] = g_wakePipe[1] = -1;
        std::atexit(RestoreAtExit);
        InstallSignalHandlers();
    }
    std::fflush(stdout);
    std::fflush(stderr);
    g_ttyFd = ::fcntl(STDOUT_FILENO, F_DUPFD_CLOEXEC, 3);
    if (g_ttyFd < 0)
        return;
    g_captureFd = ::memfd_create("vv-screen-output", MFD_CLOEXEC);
    if (g_captureFd < 0)
        g_captureFd = ::open("/dev/null", O_WRONLY | O_CLOEXEC);
    if (g_captureFd >= 0) {
        if (::isatty(STDERR_FILENO)) {
            g_savedErrFd = ::fcntl(STDERR_FILENO, F_DUPFD_CLOEXEC, 3);
            if (g_savedErrFd >= 0)
                ::dup2(g_captureFd, STDERR_FILENO);
        }
        ::dup2(g_captureFd, STDOUT_FILENO);
    }
    if (::isatty(STDIN_FILENO) && ::tcgetattr(STDIN_FILENO, &g_savedTermios) == 0) {
        g_rawTermios = g_savedTermios;
        g_rawTermios.c_lflag &= ~(tcflag_t)(ICANON | ECHO | IEXTEN);
        g_rawTermios.c_iflag &= ~(tcflag_t)(IXON | ICRNL | INLCR);
        g_rawTermios.c_cc[VMIN] = 0;
        g_rawTermios.c_cc[VTIME] = 0;
        if (::tcsetattr(STDIN_FILENO, TCSAFLUSH, &g_rawTermios) == 0)
            g_termRaw = 1;
    }
    g_termActive = 1;
    WantWholeRedraw();
    g_sizeChanged = 0;
    g_redrawWanted = 0;
    ReadTerminalSize();
    // A program that waits for keys sleeps until the terminal or a signal
    // has something.
    Plat_AddInputHook(PumpTerminal, TerminalQuiet, g_termRaw ? STDIN_FILENO : -1);
    if (g_wakePipe[0] >= 0)
        Plat_AddInputHook(DrainWakePipe, nullptr, g_wakePipe[0]);
}

void WantWholeRedraw()
{
    g_shownValid = false;
    g_smallShown = false;
}

bool TerminalTooSmall() { return g_termRows < GR_TEXT_ROWS || g_termCols < GR_TEXT_COLS; }

// The words for a terminal too small, broken between words at its width.
void PresentSmallNotice()
{
    std::string out = "\x1b[0m\x1b[2J\x1b[?25l";
    const std::string text = g_smallText(g_termCols, g_termRows);
    std::string line;
    int row = 1;
    auto flush = [&] {
        if (row <= g_termRows && !line.empty())
            out += "\x1b[" + std::to_string(row) + ";1H" + line;
        ++row;
        line.clear();
    };
    for (size_t b = text.find_first_not_of(' '); b != std::string::npos; b = text.find_first_not_of(' ', b)) {
        const size_t e = std::min(text.find(' ', b), text.size());
        const std::string word = text.substr(b, e - b);
        b = e;
        if (!line.empty() && line.size() + 1 + word.size() > (size_t)g_termCols)
            flush();
        line += (line.empty() ? "" : " ") + word;
    }
    flush();
    out += "\x1b[" + std::to_string(std::min(row, g_termRows)) + ";1H";
    WriteAll(out);
    g_smallShown = true;
}

void Present()
{
    if (!g_termActive)
        return;
    // A resize is looked at on every draw, not only while keys are awaited.
    if (g_sizeChanged) {
        g_sizeChanged = 0;
        ReadTerminalSize();
        WantWholeRedraw();
    }
    if (g_smallText && TerminalTooSmall()) {
        if (!g_smallShown)
            PresentSmallNotice();
        g_shownValid = false; // grown again, the whole screen is drawn
        return;
    }
    g_smallShown = false;
    std::string out;
    if (!g_shownValid)
        out += "\x1b[0m\x1b[2J";
    out += "\x1b[?25l";
    int lastAttr = -1;
    int curR = -1, curC = -1;
    for (int r = 0; r < GR_TEXT_ROWS; ++r) {
        for (int c = 0; c < GR_TEXT_COLS; ++c) {
            uint16_t cell = GR_TextCells[r * GR_TEXT_COLS + c];
            if (g_shownValid && g_shown[r * GR_TEXT_COLS + c] == cell)
                continue;
            // A terminal made smaller shows what fits; written beyond its
            // edge the cells would wrap over the others.
            if (r >= g_termRows || c >= g_termCols) {
                g_shown[r * GR_TEXT_COLS + c] = cell;
                continue;
            }
            if (r != curR || c != curC)
                out += "\x1b[" + std::to_string(r + 1) + ";" + std::to_string(c + 1) + "H";
            int attr = cell >> 8;
            if (attr != lastAttr) {
                int fg = attr & 15, bg = (attr >> 4) & 7;
                out += "\x1b[0;";
                out += std::to_string(fg < 8 ? 30 + kVgaToAnsi[fg] : 90 + kVgaToAnsi[fg & 7]);
                out += ";";
                out += std::to_string(40 + kVgaToAnsi[bg]);
                if (attr & 0x80)
                    out += ";5";
                out += "m";
                lastAttr = attr;
            }
            AppendUtf8(out, kCp437[cell & 0xFF]);
            curR = r;
            curC = c + 1;
            g_shown[r * GR_TEXT_COLS + c] = cell;
        }
    }
    g_shownValid = true;
    int row = g_row > g_win[2] - g_win[0] + 1 ? g_win[2] - g_win[0] + 1 : g_row;
    int screenRow = g_win[0] + row - 1, screenCol = g_win[1] + g_col - 1;
    screenRow = screenRow > g_termRows ? g_termRows : screenRow;
    screenCol = screenCol > g_termCols ? g_termCols : screenCol;
    out += "\x1b[0m\x1b[" + std::to_string(screenRow) + ";" + std::to_string(screenCol) + "H";
    bool hidden = (g_cursor & 0x2000) || (g_cursor >> 8 & 0x1F) > (g_cursor & 0x1F);
    if (!hidden)
        out += (g_cursor >> 8 & 0x1F) >= 5 ? "\x1b[3 q\x1b[?25h" : "\x1b[1 q\x1b[?25h";
    WriteAll(out);
}

// ---- keys ---------------------------------------------------------------------------

// The physical key (scan code) and shift state that type an ASCII character
// on a US keyboard; false for none.
bool KeyForChar(unsigned char c, int* scan, int* shift)
{
    static const char kRow1[] = "1234567890-=";     // 0x02..0x0D
    static const char kRow1S[] = "!@#$%^&*()_+";
    static const char kRow2[] = "qwertyuiop[]";     // 0x10..0x1B
    static const char kRow2S[] = "QWERTYUIOP{}";
    static const char kRow3[] = "asdfghjkl;'`";     // 0x1E..0x29
    static const char kRow3S[] = "ASDFGHJKL:\"~";
    static const char kRow4[] = "\\zxcvbnm,./";     // 0x2B..0x35
    static const char kRow4S[] = "|ZXCVBNM<>?";
    struct {
        const char* plain;
        const char* shifted;
        int first;
    } rows[] = {{kRow1, kRow1S, 0x02}, {kRow2, kRow2S, 0x10}, {kRow3, kRow3S, 0x1E}, {kRow4, kRow4S, 0x2B}};
    *shift = 0;
    switch (c) {
    case ' ': *scan = 0x39; return true;
    case '\r': *scan = 0x1C; return true;
    case '\t': *scan = 0x0F; return true;
    case 8: *scan = 0x0E; return true;
    case 0x1B: *scan = 0x01; return true;
    case 0: return false;
    default: break;
    }
    for (const auto& r : rows) {
        if (const char* p = std::strchr(r.plain, c)) {
            *scan = r.first + (int)(p - r.plain);
            return true;
        }
        if (const char* p = std::strchr(r.shifted, c)) {
            *scan = r.first + (int)(p - r.shifted);
            *shift = MW_KS_LSHIFT;
            return true;
        }
    }
    return false;
}

uint16_t KeyOf(int scan, int state) { return MW_BiosKeyCode(scan, state); }

uint16_t CsiKey(int n, char final)
{
    const int G = MW_KEY_GREY;
    switch (final) {
    case 'A': return KeyOf(0x48 | G, 0);
    case 'B': return KeyOf(0x50 | G, 0);
    case 'C': return KeyOf(0x4D | G, 0);
    case 'D': return KeyOf(0x4B | G, 0);
    case 'H': return KeyOf(0x47 | G, 0);
    case 'F': return KeyOf(0x4F | G, 0);
    case 'P': return KeyOf(0x3B, 0);
    case 'Q': return KeyOf(0x3C, 0);
    case 'R': return KeyOf(0x3D, 0);
    case 'S': return KeyOf(0x3E, 0);
    case '~':
        switch (n) {
        case 1: case 7: return KeyOf(0x47 | G, 0);
        case 2: return KeyOf(0x52 | G, 0);
        case 3: return KeyOf(0x53 | G, 0);
        case 4: case 8: return KeyOf(0x4F | G, 0);
        case 5: return KeyOf(0x49 | G, 0);
        case 6: return KeyOf(0x51 | G, 0);
        case 11: case 12: case 13: case 14: case 15: return KeyOf(0x3B + n - 11, 0);
        case 17: case 18: case 19: case 20: case 21: return KeyOf(0x40 + n - 17, 0);
        case 23: return KeyOf(0x57, 0);
        case 24: return KeyOf(0x58, 0);
        default: return 0;
        }
    default: return 0;
    }
}

// How long the start of a sequence waits for its rest: ESCDELAY in
// milliseconds, as curses programs take it, else a quarter of a second.
uint64_t EscapeDelayUs()
{
    const char* e = std::getenv("ESCDELAY");
    char* end = nullptr;
    const long ms = e ? std::strtol(e, &end, 10) : -1;
    return e && *e && end && !*end && ms >= 0 ? uint64_t(ms) * 1000 : kDefaultEscapeDelayUs;
}

void QueueKey(uint16_t key)
{
    if (key && g_pendingKeys.size() < kMaxPendingKeys)
        g_pendingKeys.push_back(key);
}

// Turns the terminal's bytes into BIOS key words. A sequence the bytes end
// inside waits in g_partial for the next bytes, which complete it.
void ParseTerminalBytes(const unsigned char* bytes, size_t count)
{
    std::string data;
    data.swap(g_partial);
    data.append((const char*)bytes, count);
    const unsigned char* b = (const unsigned char*)data.data();
    const size_t n = data.size();
    size_t i = 0;
    while (i < n) {
        const size_t start = i;
        unsigned char c = b[i++];
        uint16_t key = 0;
        int scan, shift;
        if (c == 0x1B) {
            // What follows an Escape is a key's sequence, never typed text: a
            // second Escape (Escape pressed, then a key with a sequence of its
            // own) leaves this one a plain Escape, and a sequence cut short or
            // unknown gives no key.
            if (i >= n) {
                g_partial.assign((const char*)b + start, n - start);
                break;
            }
            if (b[i] == 0x1B) {
                key = KeyOf(0x01, 0);
            } else if (b[i] == '[' || b[i] == 'O') {
                ++i;
                int num = 0;
                while (i < n && b[i] >= 0x20 && b[i] <= 0x3F) {
                    if (b[i] == ';')
                        num = 0; // modifiers are not told apart
                    else if (b[i] >= '0' && b[i] <= '9' && num < 1000)
                        num = num * 10 + (b[i] - '0');
                    ++i;
                }
                if (i >= n) {
                    g_partial.assign((const char*)b + start, n - start);
                    break;
                }
                if (b[i] >= 0x40 && b[i] <= 0x7E)
                    key = CsiKey(num, (char)b[i++]);
            } else if (KeyForChar(b[i++], &scan, &shift)) {
                key = KeyOf(scan, shift | MW_KS_ALT);
            }
        } else if (c == 0x7F) {
            key = KeyOf(0x0E, 0);
        } else if (c == '\n') {
            key = KeyOf(0x1C, MW_KS_CTRL);
        } else if (c >= 1 && c <= 26 && c != 8 && c != '\t' && c != '\r') {
            if (KeyForChar((unsigned char)('a' + c - 1), &scan, &shift))
                key = KeyOf(scan, MW_KS_CTRL);
        } else if (c < 0x80) {
            key = GR_KeyWordForChar(c);
        }
        QueueKey(key);
    }
    if (!g_partial.empty())
        g_partialSince = Plat_NowMicros();
}

// The start of a sequence that waited long enough with nothing more: a lone
// Escape is the key; the start of a longer sequence gives none.
void SettlePartial()
{
    if (g_partial.empty() || Plat_NowMicros() - g_partialSince < EscapeDelayUs())
        return;
    if (g_partial.size() == 1)
        QueueKey(KeyOf(0x01, 0));
    g_partial.clear();
}

// Waiting keys into the BIOS buffer as far as it has room.
void DeliverKeys()
{
    while (!g_pendingKeys.empty() && BIOS_StoreKey(g_pendingKeys.front()) == 0)
        g_pendingKeys.pop_front();
}

// Every poll: the screen drawn anew after a resize or a resume, the keys the
// terminal sent taken in.
void PumpTerminal()
{
    if (g_termActive) {
        if (g_sizeChanged) {
            g_sizeChanged = 0;
            ReadTerminalSize();
        }
        if (g_redrawWanted) {
            g_redrawWanted = 0;
            WantWholeRedraw();
            Present();
        }
        if (g_termRaw) {
            unsigned char buf[256];
            ssize_t n;
            while ((n = ::read(STDIN_FILENO, buf, sizeof buf)) > 0)
                ParseTerminalBytes(buf, (size_t)n);
        }
    }
    SettlePartial();
    DeliverKeys();
    if (!g_termActive && g_pendingKeys.empty() && g_partial.empty())
        Plat_RemovePollHook(PumpTerminal);
}

// Nothing held back for the next poll: a rest may wait for the terminal. A
// sequence's start waiting for its rest keeps the program polling for the
// short while it may wait.
bool TerminalQuiet() { return g_pendingKeys.empty() && g_partial.empty() && !g_redrawWanted && !g_sizeChanged; }

void DrainWakePipe()
{
    char buf[64];
    while (g_wakePipe[0] >= 0 && ::read(g_wakePipe[0], buf, sizeof buf) > 0) {
    }
}

void LeaveTerminal()
{
    if (g_termActive) {
        // What others printed meanwhile goes with the capture.
        std::fflush(stdout);
        std::fflush(stderr);
    }
    RestoreTerminal(false);
    g_pendingKeys.clear();
    g_partial.clear();
    Plat_RemovePollHook(PumpTerminal);
    Plat_RemovePollHook(DrainWakePipe);
}

// ---- cells ---------------------------------------------------------------------------

uint16_t Attr()
{
    int a = (g_textColor & 15) | ((g_backColor & 7) << 4);
    if (g_textColor & 16)
        a |= 0x80;
    return (uint16_t)a;
}

int WinRows() { return g_win[2] - g_win[0] + 1; }
int WinCols() { return g_win[3] - g_win[1] + 1; }

void FillRect(int r1, int c1, int r2, int c2, uint16_t cell)
{
    for (int r = r1; r <= r2; ++r)
        for (int c = c1; c <= c2; ++c)
            GR_TextCells[(r - 1) * GR_TEXT_COLS + (c - 1)] = cell;
}

void ScrollWindow(int lines)
{
    int rows = WinRows(), cols = WinCols();
    uint16_t blank = (uint16_t)(' ' | Attr() << 8);
    if (lines == 0)
        return;
    int n = lines > 0 ? lines : -lines;
    if (n >= rows) {
        FillRect(g_win[0], g_win[1], g_win[2], g_win[3], blank);
        return;
    }
    for (int i = 0; i < rows - n; ++i) {
        int dst = lines > 0 ? i : rows - 1 - i;
        int src = lines > 0 ? i + n : rows - 1 - i - n;
        std::memmove(&GR_TextCells[(g_win[0] - 1 + dst) * GR_TEXT_COLS + g_win[1] - 1],
                     &GR_TextCells[(g_win[0] - 1 + src) * GR_TEXT_COLS + g_win[1] - 1], (size_t)cols * 2);
    }
    if (lines > 0)
        FillRect(g_win[2] - n + 1, g_win[1], g_win[2], g_win[3], blank);
    else
        FillRect(g_win[0], g_win[1], g_win[0] + n - 1, g_win[3], blank);
}

// A row past the window's end scrolls the window when something is written.
void SettleRow()
{
    if (g_row > WinRows()) {
        ScrollWindow(g_row - WinRows());
        g_row = WinRows();
    }
}

int Clamp(int v, int lo, int hi) { return v < lo ? lo : v > hi ? hi : v; }

} // namespace

int GR_SetVideoMode(int mode)
{
    if (mode == GR_DEFAULTMODE) {
        LeaveTerminal();
        return GR_TEXT_ROWS;
    }
    if (mode != GR_TEXTC80)
        return 0;
    g_win[0] = 1;
    g_win[1] = 1;
    g_win[2] = GR_TEXT_ROWS;
    g_win[3] = GR_TEXT_COLS;
    FillRect(1, 1, GR_TEXT_ROWS, GR_TEXT_COLS, (uint16_t)(' ' | 0x07 << 8));
    g_row = g_col = 1;
    ActivateTerminal();
    Present();
    return GR_TEXT_ROWS;
}

void GR_ClearScreen(int area)
{
    uint16_t blank = (uint16_t)(' ' | Attr() << 8);
    if (area == GR_WINDOW)
        FillRect(g_win[0], g_win[1], g_win[2], g_win[3], blank);
    else
        FillRect(1, 1, GR_TEXT_ROWS, GR_TEXT_COLS, blank);
    g_row = g_col = 1;
    Present();
}

void GR_SetTextWindow(int row1, int col1, int row2, int col2)
{
    row1 = Clamp(row1, 1, GR_TEXT_ROWS);
    row2 = Clamp(row2, 1, GR_TEXT_ROWS);
    col1 = Clamp(col1, 1, GR_TEXT_COLS);
    col2 = Clamp(col2, 1, GR_TEXT_COLS);
    if (row2 < row1)
        row2 = row1;
    if (col2 < col1)
        col2 = col1;
    g_win[0] = row1;
    g_win[1] = col1;
    g_win[2] = row2;
    g_win[3] = col2;
    g_row = g_col = 1;
}

void GR_GetTextWindow(int* row1, int* col1, int* row2, int* col2)
{
    *row1 = g_win[0];
    *col1 = g_win[1];
    *row2 = g_win[2];
    *col2 = g_win[3];
}

TGrTextPos GR_GetTextPosition()
{
    TGrTextPos p;
    p.row = (short)(g_row > WinRows() ? WinRows() : g_row);
    p.col = (short)g_col;
    return p;
}

TGrTextPos GR_SetTextPosition(int row, int col)
{
    TGrTextPos old = GR_GetTextPosition();
    g_row = Clamp(row, 1, WinRows());
    g_col = Clamp(col, 1, WinCols());
    Present();
    return old;
}

void GR_OutText(const char* text)
{
    if (!text)
        return;
    for (const unsigned char* p = (const unsigned char*)text; *p; ++p) {
        SettleRow();
        if (*p == '\n') {
            g_col = 1;
            ++g_row;
            continue;
        }
        GR_TextCells[(g_win[0] - 1 + g_row - 1) * GR_TEXT_COLS + g_win[1] - 1 + g_col - 1] =
            (uint16_t)(*p | Attr() << 8);
        if (++g_col > WinCols()) {
            g_col = 1;
            ++g_row;
        }
    }
    Present();
}

void GR_ScrollTextWindow(int lines)
{
    ScrollWindow(lines);
    Present();
}

int GR_SetTextColor(int color)
{
    int old = g_textColor;
    g_textColor = color & 31;
    return old;
}
int GR_GetTextColor() { return g_textColor; }

int GR_SetBackColor(int color)
{
    int old = g_backColor;
    g_backColor = color & 7;
    return old;
}
int GR_GetBackColor() { return g_backColor; }

uint16_t GR_SetCursorShape(uint16_t shape)
{
    uint16_t old = g_cursor;
    g_cursor = shape;
    Present();
    return old;
}
uint16_t GR_GetCursorShape() { return g_cursor; }

uint16_t GR_ReadCell(int row, int col)
{
    if (row < 1 || row > GR_TEXT_ROWS || col < 1 || col > GR_TEXT_COLS)
        return 0;
    return GR_TextCells[(row - 1) * GR_TEXT_COLS + col - 1];
}

void GR_ReadRowText(int row, char* out)
{
    for (int c = 1; c <= GR_TEXT_COLS; ++c) {
        char ch = (char)(GR_ReadCell(row, c) & 0xFF);
        out[c - 1] = ch ? ch : ' ';
    }
    out[GR_TEXT_COLS] = 0;
}

void GR_TerminalInput(const char* bytes, int count)
{
    if (bytes && count > 0)
        ParseTerminalBytes((const unsigned char*)bytes, (size_t)count);
    DeliverKeys();
    if (!g_pendingKeys.empty() || !g_partial.empty())
        Plat_AddPollHook(PumpTerminal);
}

void GR_RedrawScreen()
{
    WantWholeRedraw();
    Present();
}

void GR_SetSmallTerminalText(std::string (*text)(int cols, int rows)) { g_smallText = text; }

uint16_t GR_KeyWordForChar(unsigned char c)
{
    int scan, shift;
    return KeyForChar(c, &scan, &shift) ? KeyOf(scan, shift) : 0;
}

bool GR_TerminalMissing()
{
    return !Headless() && (!::isatty(STDIN_FILENO) || !::isatty(STDOUT_FILENO));
}

void GR_HoldEndSignals(bool hold) { g_holdEnd = hold ? 1 : 0; }
int GR_HeldSignal() { return g_heldSignal; }

int GR_TerminalSize(int* rows, int* cols)
{
    struct winsize ws;
    if (Headless() || !::isatty(TtyFd()) || ::ioctl(TtyFd(), TIOCGWINSZ, &ws) != 0 || ws.ws_row == 0)
        return -1;
    *rows = ws.ws_row;
    *cols = ws.ws_col;
    return 0;
}

void GR_Reset()
{
    LeaveTerminal();
    g_holdEnd = 0;
    g_heldSignal = 0;
    for (uint16_t& cell : GR_TextCells)
        cell = 0x0720;
    g_win[0] = 1;
    g_win[1] = 1;
    g_win[2] = GR_TEXT_ROWS;
    g_win[3] = GR_TEXT_COLS;
    g_row = g_col = 1;
    g_textColor = 7;
    g_backColor = 0;
    g_cursor = 0x0607;
    WantWholeRedraw();
}
