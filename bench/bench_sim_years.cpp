// The simulation over game years from the data set's starting world,
// headless: game days per second over ten years, and the cost of one year
// end. Each measurement runs in a child process (the game starts up once per
// process); the child reports its wall time and its CPU time (user and
// system: the shared machine's load shows in the wall time, not in these)
// through a pipe.
// The game directory: $VV_GAMEDIR, else build/<config>/gamedir beside bin/.
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <benchmark/benchmark.h>

#include "sim/CALCS.h"
#include "bench/bench_child.h"
#include "tests/game/world_setup.h"

namespace {
namespace fs = std::filesystem;

using benchchild::GameDir;
using benchchild::InChild;

struct TChildResult {
    double Seconds = 0;   // wall time of the measured part
    double UserCpu = 0;   // CPU time of the measured part, in user mode
    double SysCpu = 0;    // and in the kernel
    double Days = 0;      // game days run
    double YearEnds = 0;  // year ends run
};


double Since(std::chrono::steady_clock::time_point t0)
{
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
}

// The process's CPU time so far: user and system seconds.
void CpuNow(double* user, double* sys)
{
    struct rusage u {};
    ::getrusage(RUSAGE_SELF, &u);
    *user = double(u.ru_utime.tv_sec) + double(u.ru_utime.tv_usec) * 1e-6;
    *sys = double(u.ru_stime.tv_sec) + double(u.ru_stime.tv_usec) * 1e-6;
}

void BM_SimTenYears(benchmark::State& state)
{
    if (!worldsetup::HasGameDir(GameDir())) {
        state.SkipWithError("no game directory built (set VV_GAMEDIR)");
        return;
    }
    double days = 0, seconds = 0, user = 0, sys = 0;
    for (auto _ : state) {
        TChildResult r;
        bool ok = InChild(
            "bench_years",
            [] {
                worldsetup::NewWorld(19930101);
                double u0, s0;
                CpuNow(&u0, &s0);
                auto t0 = std::chrono::steady_clock::now();
                TChildResult c;
                c.Days = worldsetup::RunDays(3652);
                c.Seconds = Since(t0);
                CpuNow(&c.UserCpu, &c.SysCpu);
                c.UserCpu -= u0;
                c.SysCpu -= s0;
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
        user += r.UserCpu;
        sys += r.SysCpu;
    }
    const double runs = (double)state.iterations();
    state.counters["game_days"] = benchmark::Counter(days / runs);
    state.counters["user_cpu_s"] = benchmark::Counter(user / runs);
    state.counters["sys_cpu_s"] = benchmark::Counter(sys / runs);
    state.counters["cpu_s"] = benchmark::Counter((user + sys) / runs);
    state.counters["days_per_second"] = benchmark::Counter(seconds > 0 ? days / seconds : 0);
}
BENCHMARK(BM_SimTenYears)->UseManualTime()->Unit(benchmark::kSecond)->Iterations(1);

void BM_OneYearEnd(benchmark::State& state)
{
    if (!worldsetup::HasGameDir(GameDir())) {
        state.SkipWithError("no game directory built (set VV_GAMEDIR)");
        return;
    }
    for (auto _ : state) {
        TChildResult r;
        bool ok = InChild(
            "bench_yearend",
            [] {
                worldsetup::NewWorld(19930101);
                // A few months in, so the queue and the wars are not empty.
                worldsetup::RunDays(120);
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
