// The game at rest: the share of a CPU core the game takes while it waits
// for the player, with no input: on the hub (its door's animation running),
// on the world map (the clock at its first speed) and in the login box
// waiting for a name, each with its music as a player has it and silent
// (the switch /m). The game runs on the SDL backend with SDL's dummy audio
// driver (a thread that takes the mix at the sound's pace, as a card's does),
// in a child process per screen, for a fixed number of seconds from the
// screen's entry; the child reports the CPU time it used (all its threads)
// over the wall time. Each screen is measured with SDL's dummy video driver
// (no window, but real time and real sleeps) and in a real window: SDL's
// X11 driver on an Xvfb server the benchmark starts on a free display and
// stops after (skipped when Xvfb is not installed), where every present
// costs what a window system makes it cost. Beside them, the silent hub and
// map with a poll hook that watches every step, so the main loop polls as it
// did before it could rest: the figure a rest saves. The game directory:
// $VV_GAMEDIR, else build/<config>/gamedir; the CD: $VV_DRIVE_D, else
// build/<config>/cd.
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <thread>

#include <benchmark/benchmark.h>

#include "engine/VEXILGUI.h"
#include "engine/stream.h"
#include "game/ENTRANC1.h"
#include "game/login.h"
#include "game/opening.h"
#include "platform/plat.h"
#include "platform/sos.h"
#include "bench/bench_child.h"
#include "tests/game/world_setup.h"
#include "tests/platform/xvfb_server.h"

namespace {
namespace fs = std::filesystem;

// The whole run from the screen's entry, and its last SETTLED_SECONDS on
// their own: by then the screen's greeting (a voice clip on the world map)
// and the music's fade-in have ended.
constexpr int IDLE_SECONDS = 20;
constexpr int SETTLED_SECONDS = 10;

fs::path BuildDir() { return fs::read_symlink("/proc/self/exe").parent_path().parent_path(); }

using benchchild::GameDir;

double CpuSeconds()
{
    rusage u{};
    ::getrusage(RUSAGE_SELF, &u);
    return (double)u.ru_utime.tv_sec + (double)u.ru_utime.tv_usec * 1e-6 + (double)u.ru_stime.tv_sec +
           (double)u.ru_stime.tv_usec * 1e-6;
}

struct TIdle {
    double Cpu = 0, Wall = 0;
    double SettledCpu = 0, SettledWall = 0;
    int32_t Screen = 0;
    int32_t Music = 0; // the music stream played at the end
};

enum TScreenKind : int { IDLE_HUB = 0, IDLE_WORLD_MAP = 1, IDLE_LOGIN = 2 };
enum TVideo : int { VIDEO_DUMMY = 0, VIDEO_XVFB = 1 };

// The run ends after the idle seconds: a timer event of the sound kit's
// service counts them, as the game's own clock is counted, from the first
// second the screen is up, and the child reports from there and ends (the
// login box's wait would not end by itself).
int g_kind = IDLE_HUB;
int g_fd = -1;
bool g_started = false;
int g_secondsLeft = 0;
double g_startCpu = 0, g_settledCpu = 0;
std::chrono::steady_clock::time_point g_startWall, g_settledWall;

bool ScreenUp() { return g_kind != IDLE_LOGIN || (LOGIN_Window && TestWindowFlags(LOGIN_Window, WIN_RUNNING)); }

void CountSecond()
{
    if (!g_started) {
        if (!ScreenUp()) return;
        g_started = true;
        g_startCpu = CpuSeconds();
        g_startWall = std::chrono::steady_clock::now();
        return;
    }
    if (--g_secondsLeft == SETTLED_SECONDS) {
        g_settledCpu = CpuSeconds();
        g_settledWall = std::chrono::steady_clock::now();
    }
    if (g_secondsLeft > 0) return;
    const double cpu = CpuSeconds();
    const auto wall = std::chrono::steady_clock::now();
    TIdle r;
    r.Wall = std::chrono::duration<double>(wall - g_startWall).count();
    r.Cpu = cpu - g_startCpu;
    r.SettledWall = std::chrono::duration<double>(wall - g_settledWall).count();
    r.SettledCpu = cpu - g_settledCpu;
    r.Screen = GameState.ScreenCode;
    r.Music = SOSUI_Stream.Playing;
    ssize_t n = ::write(g_fd, &r, sizeof r);
    std::_Exit(n == (ssize_t)sizeof r ? 0 : 3);
}

void Watching() {}

[[noreturn]] void Child(const fs::path& dir, int kind, bool polling, bool music, const std::string& display, int fd)
{
    if (!std::freopen("/dev/null", "w", stdout)) std::_Exit(2);
    fs::current_path(dir);
    Dos_ResetDrives();
    ::setenv("VV_BACKEND", "sdl", 1);
    if (display.empty()) {
        ::setenv("SDL_VIDEODRIVER", "dummy", 1);
    } else {
        ::setenv("SDL_VIDEODRIVER", "x11", 1);
        ::setenv("DISPLAY", display.c_str(), 1);
    }
    ::setenv("SDL_AUDIODRIVER", "dummy", 1);
    if (!std::getenv("VV_DRIVE_D")) ::setenv("VV_DRIVE_D", (BuildDir() / "cd").c_str(), 1);
    ::unsetenv("TZ");
    ::unsetenv("FIRSTCALCS");
    char arg0[] = "vv", arg1[] = "/s", arg2[] = "/m";
    char* argv[] = {arg0, arg1, arg2, nullptr};
    StartUp(music ? 2 : 3, argv);
    g_kind = kind;
    g_fd = fd;
    g_secondsLeft = IDLE_SECONDS;
    HSOS timer = -1;
    if (kind == IDLE_LOGIN) {
        if (SOS_TimerRegisterEvent(1, CountSecond, &timer) != SOS_NO_ERROR) std::_Exit(4);
        if (polling) Plat_AddPollHook(Watching);
        PlayOpeningSequence(); // the login box waits for a name until the count ends the child
        std::_Exit(5);
    }
    worldsetup::AfterStartUp() = GameState;
    worldsetup::NewWorld(19930101);
    GameState.ClockSpeed = 1;
    GameState.MessageSeconds = 5;
    JumpToEntrance();
    if (kind == IDLE_WORLD_MAP) MapsJumpPoint_CLICK(nullptr);
    GameState.QuitRequested = 0;
    if (polling) Plat_AddPollHook(Watching);
    if (SOS_TimerRegisterEvent(1, CountSecond, &timer) != SOS_NO_ERROR) std::_Exit(4);
    RunMainLoop();
    std::_Exit(6);
}

void BM_IdleCpu(benchmark::State& state)
{
    if (!worldsetup::HasGameDir(GameDir())) {
        state.SkipWithError("no game directory built (set VV_GAMEDIR)");
        for (auto _ : state) {
        }
        return;
    }
    const int kind = (int)state.range(0);
    const bool polling = state.range(1) != 0;
    const bool xvfb = state.range(2) == VIDEO_XVFB;
    const bool music = state.range(3) != 0;
    state.SetLabel(std::string(kind == IDLE_HUB ? "hub" : kind == IDLE_WORLD_MAP ? "world map" : "login box") +
                   (music ? ", music" : ", silent") + (polling ? ", polling" : ", resting") +
                   (xvfb ? ", Xvfb window" : ", dummy video"));
    TXvfb server;
    if (xvfb && !server.Start()) {
        state.SkipWithError("no Xvfb server could be started (apt-get install xvfb)");
        for (auto _ : state) {
        }
        return;
    }
    for (auto _ : state) {
        const fs::path dir = worldsetup::CopyGameDir(GameDir(), "bench_idle");
        int fd[2];
        if (::pipe(fd) != 0) {
            state.SkipWithError("no pipe");
            return;
        }
        std::fflush(nullptr);
        pid_t pid = ::fork();
        if (pid == 0) {
            ::close(fd[0]);
            Child(dir, kind, polling, music, server.Display(), fd[1]);
        }
        ::close(fd[1]);
        TIdle r;
        ssize_t n = ::read(fd[0], &r, sizeof r);
        ::close(fd[0]);
        int status = 0;
        ::waitpid(pid, &status, 0);
        fs::remove_all(dir);
        if (n != (ssize_t)sizeof r || !WIFEXITED(status) || WEXITSTATUS(status) != 0) {
            state.SkipWithError("the idle run failed");
            return;
        }
        state.SetIterationTime(r.Cpu);
        state.counters["cpu_share"] = r.Wall > 0 ? r.Cpu / r.Wall : 0;
        state.counters["wall_s"] = r.Wall;
        state.counters["settled_cpu_share"] = r.SettledWall > 0 ? r.SettledCpu / r.SettledWall : 0;
        state.counters["screen"] = r.Screen;
        state.counters["music"] = r.Music;
    }
}
// Arguments: the screen, polling, the video, the music.
BENCHMARK(BM_IdleCpu)
    ->Args({IDLE_HUB, 0, VIDEO_DUMMY, 1})
    ->Args({IDLE_WORLD_MAP, 0, VIDEO_DUMMY, 1})
    ->Args({IDLE_LOGIN, 0, VIDEO_DUMMY, 1})
    ->Args({IDLE_HUB, 0, VIDEO_DUMMY, 0})
    ->Args({IDLE_WORLD_MAP, 0, VIDEO_DUMMY, 0})
    ->Args({IDLE_HUB, 1, VIDEO_DUMMY, 0})
    ->Args({IDLE_WORLD_MAP, 1, VIDEO_DUMMY, 0})
    ->Args({IDLE_HUB, 0, VIDEO_XVFB, 1})
    ->Args({IDLE_WORLD_MAP, 0, VIDEO_XVFB, 1})
    ->Args({IDLE_LOGIN, 0, VIDEO_XVFB, 1})
    ->Args({IDLE_HUB, 0, VIDEO_XVFB, 0})
    ->Args({IDLE_WORLD_MAP, 0, VIDEO_XVFB, 0})
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1);
} // namespace
