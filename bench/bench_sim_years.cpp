// The simulation over game years from the data set's starting world,
// headless: game days per second over ten years, and the cost of one year
// end. Each measurement runs in a child process (the game starts up once per
// process); the child reports its wall time through a pipe.
// The game directory: $VV_GAMEDIR, else build/<config>/gamedir beside bin/.
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <sys/wait.h>
#include <unistd.h>

#include <benchmark/benchmark.h>

#include "sim/CALCS.h"
#include "tests/game/world_run.h"

namespace {
namespace fs = std::filesystem;

fs::path GameDir()
{
    if (const char* d = std::getenv("VV_GAMEDIR")) return d;
    return fs::read_symlink("/proc/self/exe").parent_path().parent_path() / "gamedir";
}

struct TChildResult {
    double Seconds = 0;   // wall time of the measured part
    double Days = 0;      // game days run
    double YearEnds = 0;  // year ends run
};

// Runs body in a child started up on a scratch copy of the game directory.
template <typename Body>
bool InChild(const char* tag, Body body, TChildResult* out)
{
    const fs::path dir = worldrun::CopyGameDir(GameDir(), tag);
    int fd[2];
    if (::pipe(fd) != 0) return false;
    std::fflush(stdout);
    pid_t pid = ::fork();
    if (pid == 0) {
        ::close(fd[0]);
        // The game's own messages would mix with the benchmark's table.
        if (!std::freopen("/dev/null", "w", stdout)) std::_Exit(2);
        worldrun::StartGame(dir);
        TChildResult r = body();
        ssize_t n = ::write(fd[1], &r, sizeof r);
        std::_Exit(n == (ssize_t)sizeof r ? 0 : 3);
    }
    ::close(fd[1]);
    TChildResult r;
    ssize_t n = ::read(fd[0], &r, sizeof r);
    ::close(fd[0]);
    int status = 0;
    ::waitpid(pid, &status, 0);
    fs::remove_all(dir);
    if (n != (ssize_t)sizeof r || !WIFEXITED(status) || WEXITSTATUS(status) != 0) return false;
    *out = r;
    return true;
}

double Since(std::chrono::steady_clock::time_point t0)
{
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
}

void BM_SimTenYears(benchmark::State& state)
{
    if (!worldrun::HasGameDir(GameDir())) {
        state.SkipWithError("no game directory built (set VV_GAMEDIR)");
        return;
    }
    double days = 0, seconds = 0;
    for (auto _ : state) {
        TChildResult r;
        bool ok = InChild(
            "bench_years",
            [] {
                worldrun::NewWorld(19930101);
                auto t0 = std::chrono::steady_clock::now();
                TChildResult c;
                c.Days = worldrun::RunDays(3652);
                c.Seconds = Since(t0);
                return c;
            },
            &r);
        if (!ok) {
            state.SkipWithError("the headless run failed");
            return;
        }
        state.SetIterationTime(r.Seconds);
        days += r.Days;
        seconds += r.Seconds;
    }
    state.counters["game_days"] = benchmark::Counter(days / (double)state.iterations());
    state.counters["days_per_second"] = benchmark::Counter(seconds > 0 ? days / seconds : 0);
}
BENCHMARK(BM_SimTenYears)->UseManualTime()->Unit(benchmark::kSecond)->Iterations(1);

void BM_OneYearEnd(benchmark::State& state)
{
    if (!worldrun::HasGameDir(GameDir())) {
        state.SkipWithError("no game directory built (set VV_GAMEDIR)");
        return;
    }
    for (auto _ : state) {
        TChildResult r;
        bool ok = InChild(
            "bench_yearend",
            [] {
                worldrun::NewWorld(19930101);
                // A few months in, so the queue and the wars are not empty.
                worldrun::RunDays(120);
                const int n = 20;
                auto t0 = std::chrono::steady_clock::now();
                for (int i = 0; i < n; ++i) EndOfYearCalcs();
                TChildResult c;
                c.Seconds = Since(t0) / n;
                c.YearEnds = n;
                return c;
            },
            &r);
        if (!ok) {
            state.SkipWithError("the headless run failed");
            return;
        }
        state.SetIterationTime(r.Seconds);
    }
}
BENCHMARK(BM_OneYearEnd)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);
} // namespace
