// What a game day and a game year cost, headless, from the data set's
// starting world with nobody at the controls (elections off, so the
// presidency lasts): the CPU time of a game day over the first year, of the
// monthly autosave and of a timed message wait, and the CPU time of the last
// game years of a long run against its first years, so that work growing
// with the game's age shows as a ratio above 1. Each measurement runs in a
// child process (the game starts up once per process) and reports through a
// pipe. The game directory: $VV_GAMEDIR, else build/<config>/gamedir.
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>

#include "engine/timers.h"
#include "sim/QSTUFF.h"
#include "bench/bench_child.h"
#include "tests/game/world_setup.h"

namespace {
namespace fs = std::filesystem;

constexpr uint32_t SEED = 19930101;

using benchchild::GameDir;

double CpuSeconds()
{
    timespec t{};
    ::clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return (double)t.tv_sec + (double)t.tv_nsec * 1e-9;
}

// Runs body in a child started up on a scratch copy of the game directory
// with a new world; the child hands back up to 64 figures.
struct TFigures {
    int Count = 0;
    double V[64] = {};
};

// The child also makes a new world and turns elections off.
template <typename Body>
bool InChild(const char* tag, Body body, TFigures* out)
{
    return benchchild::InChild(
        tag,
        [&] {
            worldsetup::NewWorld(SEED);
            GameState.ElectionsOn = 0;
            return body();
        },
        out);
}

bool Ready(benchmark::State& state)
{
    if (worldsetup::HasGameDir(GameDir())) return true;
    state.SkipWithError("no game directory built (set VV_GAMEDIR)");
    for (auto _ : state) {
    }
    return false;
}

// The first game year, day by day: what one game day costs with its share
// of the weekly, monthly and yearly rules, the action quotes and the
// autosaves.
void BM_GameDay(benchmark::State& state)
{
    if (!Ready(state)) return;
    for (auto _ : state) {
        TFigures r;
        bool ok = InChild(
            "bench_day",
            [] {
                TFigures f;
                const double t0 = CpuSeconds();
                const int days = worldsetup::RunDays(365);
                f.V[0] = (CpuSeconds() - t0) / (days > 0 ? days : 1);
                f.V[1] = days;
                f.Count = 2;
                return f;
            },
            &r);
        if (!ok) {
            state.SkipWithError("the headless run failed");
            return;
        }
        state.SetIterationTime(r.V[0]);
        state.counters["game_days"] = r.V[1];
        state.counters["days_per_cpu_second"] = r.V[0] > 0 ? 1.0 / r.V[0] : 0;
    }
}
BENCHMARK(BM_GameDay)->UseManualTime()->Unit(benchmark::kMicrosecond)->Iterations(1);

// One monthly autosave of a world a few months old, its history as it is
// (argument 0) or grown to the given number of records, about what 48 game
// years leave (20,000): the history is the one file of a slot that grows.
void BM_Autosave(benchmark::State& state)
{
    if (!Ready(state)) return;
    const int records = (int)state.range(0);
    for (auto _ : state) {
        TFigures r;
        bool ok = InChild(
            "bench_autosave",
            [records] {
                worldsetup::RunDays(120);
                TFigures f;
                const int32_t have = HistoryRecordCount();
                if (records > have) {
                    // Copies of the records there are (zeros without any):
                    // a save copies the bytes whatever they say.
                    std::vector<uint8_t> rec((size_t)HISTORY_REC_BYTES, 0);
                    if (FILE* in = Dos_fopen(DATA_FileNames[EVENT_FILE], "rb")) {
                        if (std::fread(rec.data(), 1, rec.size(), in) != rec.size()) rec.assign(rec.size(), 0);
                        std::fclose(in);
                    }
                    FILE* out = Dos_fopen(DATA_FileNames[EVENT_FILE], "ab");
                    if (!out) {
                        f.V[1] = 1;
                        f.Count = 2;
                        return f;
                    }
                    for (int32_t i = have; i < records; ++i) std::fwrite(rec.data(), 1, rec.size(), out);
                    std::fclose(out);
                }
                constexpr int n = 20;
                const double t0 = CpuSeconds();
                int failed = 0;
                for (int i = 0; i < n; ++i) failed += SaveAGame(AUTOSAVE_SLOT) != 0;
                f.V[0] = (CpuSeconds() - t0) / n;
                f.V[1] = failed;
                f.V[2] = HistoryRecordCount();
                f.Count = 3;
                return f;
            },
            &r);
        if (!ok || r.V[1] != 0) {
            state.SkipWithError("the autosave failed");
            return;
        }
        state.SetIterationTime(r.V[0]);
        state.counters["history_records"] = r.V[2];
    }
}
BENCHMARK(BM_Autosave)->Arg(0)->Arg(20000)->UseManualTime()->Unit(benchmark::kMicrosecond)->Iterations(1);

// A five-second timed wait with nothing to skip it, as a message box does.
void BM_TimedWait(benchmark::State& state)
{
    if (!Ready(state)) return;
    for (auto _ : state) {
        TFigures r;
        bool ok = InChild(
            "bench_wait",
            [] {
                constexpr int n = 20;
                const double t0 = CpuSeconds();
                for (int i = 0; i < n; ++i) WaitSeconds(5.0f);
                TFigures f;
                f.V[0] = (CpuSeconds() - t0) / n;
                f.Count = 1;
                return f;
            },
            &r);
        if (!ok) {
            state.SkipWithError("the headless run failed");
            return;
        }
        state.SetIterationTime(r.V[0]);
    }
}
BENCHMARK(BM_TimedWait)->UseManualTime()->Unit(benchmark::kMicrosecond)->Iterations(1);

// A run of state.range(0) game years: the CPU time of the last five years
// against the first five, and the straight line fitted through every
// year's time, its end over its start. Each ratio is what growth with the
// game's age costs, near 1 when a late year does the work of an early one;
// the fitted one is the steadier on a busy machine, where one year's time
// varies by a tenth or more.
void BM_LateYearAgainstEarly(benchmark::State& state)
{
    if (!Ready(state)) return;
    const int years = (int)state.range(0);
    for (auto _ : state) {
        TFigures r;
        bool ok = InChild(
            "bench_years",
            [years] {
                TFigures f;
                std::string year = GameState.YearText;
                double t0 = CpuSeconds();
                int done = 0;
                while (done < years && done < 60) {
                    worldsetup::RunDays(1);
                    GAME_EndReason = 0; // a presidency cut short: the world goes on
                    if (year == GameState.YearText) continue;
                    year = GameState.YearText;
                    const double t = CpuSeconds();
                    f.V[done++] = t - t0;
                    t0 = t;
                }
                f.Count = done;
                f.V[63] = (double)HistoryRecordCount();
                return f;
            },
            &r);
        constexpr int SPAN = 5;
        if (!ok || r.Count < 2 * SPAN) {
            state.SkipWithError("the headless run failed");
            return;
        }
        const int n = r.Count;
        double early = 0, late = 0;
        for (int i = 0; i < SPAN; ++i) {
            early += r.V[i] / SPAN;
            late += r.V[n - 1 - i] / SPAN;
        }
        // Least squares through (year, time).
        double sx = 0, sy = 0, sxx = 0, sxy = 0;
        for (int i = 0; i < n; ++i) {
            sx += i;
            sy += r.V[i];
            sxx += (double)i * i;
            sxy += i * r.V[i];
        }
        const double slope = (n * sxy - sx * sy) / (n * sxx - sx * sx);
        const double start = (sy - slope * sx) / n, end = start + slope * (n - 1);
        state.SetIterationTime(late);
        state.counters["early_year_s"] = early;
        state.counters["late_year_s"] = late;
        state.counters["late_over_early"] = early > 0 ? late / early : 0;
        state.counters["fitted_late_over_early"] = start > 0 ? end / start : 0;
        state.counters["history_records"] = r.V[63];
    }
}
BENCHMARK(BM_LateYearAgainstEarly)->Arg(48)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(1);
} // namespace
