// The world simulation on the data set's starting world: game days a second
// of the headless game (the queue pump with the daily, weekly and monthly
// rules, through the real clock tick), and the cost of one ExecuteQueueEntry
// for each family of actions. The game starts once per process, so one child
// process runs every measurement and hands the figures back; the benchmarks
// report them as manual times. Skipped when build/<config>/gamedir is absent.
#include <benchmark/benchmark.h>

#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "shell/records.h"
#include "sim/QSTUFF.h"
#include "sim/simservices.h"
#include "tests/game/world_setup.h"

namespace {
namespace fs = std::filesystem;

constexpr uint32_t SEED = 19930101;
constexpr int DAYS = 120;
constexpr int EXEC_ROUNDS = 40;

// The families by a code each: diplomatic, economic, covert, military and
// the attack with its war start.
struct TFamily {
    const char* name;
    int16_t code;
};
const TFamily kFamilies[] = {{"diplomatic", ACT_CULTURAL_EXCHANGE}, {"economic", ACT_REGULATE_TRADE},
                             {"covert", ACT_SABOTAGE},              {"military", ACT_DISCOURAGE_NUCLEAR},
                             {"attack", ACT_ATTACK}};

fs::path GameDir()
{
    fs::path exe = fs::read_symlink("/proc/self/exe");
    return exe.parent_path().parent_path() / "gamedir";
}

TCountryNumbers Numbers(int c)
{
    uint8_t b[NUMBERS_REC_BYTES];
    TCountryNumbers n{};
    if (ReadDataRecord(NUMBERS_FILE, b, c)) DecodeCountryNumbers(b, &n);
    return n;
}

// Seconds of one ExecuteQueueEntry on a country action of the code, the
// queue put back as it was before each round.
double ExecuteCost(int16_t code)
{
    static TQueueRec saved[QUEUE_MAX];
    const int savedCount = QSTUFF_QueueCount;
    std::memcpy(saved, QSTUFF_Queue, sizeof saved);
    // Two large countries that are neither the U.S. nor neighbours of it.
    const int16_t acting = 129, victim = 31;
    double total = 0;
    for (int round = 0; round < EXEC_ROUNDS; ++round) {
        std::memcpy(QSTUFF_Queue, saved, sizeof saved);
        QSTUFF_QueueCount = savedCount;
        TCountryNumbers n = Numbers(acting);
        TQueueRec q{};
        q.timevalue = GAME_EPOCH + uint32_t(GameState.GameSeconds);
        q.EventType = ET_COUNTRY_ACTION;
        q.eventcode = code;
        q.ActingCountry = acting;
        q.VictimCountry = victim;
        q.RecordStatus = RS_PENDING;
        q.oldambition = n.Ambition;
        q.oldethic = n.Ethic;
        q.HoldAmount = 1;
        q.WhoKnew[0] = q.WhoKnew[1] = q.WhoKnew[2] = 255;
        q.Parent = -1;
        q.Probability = 1.0;
        q.VVCaseId = -1;
        std::memmove(&QSTUFF_Queue[1], &QSTUFF_Queue[0], sizeof(TQueueRec) * size_t(QSTUFF_QueueCount));
        QSTUFF_Queue[0] = q;
        ++QSTUFF_QueueCount;
        auto t0 = std::chrono::steady_clock::now();
        ExecuteQueueEntry(0);
        total += std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    }
    std::memcpy(QSTUFF_Queue, saved, sizeof saved);
    QSTUFF_QueueCount = savedCount;
    return total / EXEC_ROUNDS;
}

// The child: start-up, the days, then the executor costs; one "name seconds
// count" line each into the result file.
[[noreturn]] void Child(const fs::path& dir, const fs::path& result)
{
    worldsetup::StartGame(dir);
    worldsetup::NewWorld(SEED);
    auto t0 = std::chrono::steady_clock::now();
    int days = worldsetup::RunDays(DAYS);
    double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    FILE* f = std::fopen(result.c_str(), "w");
    if (!f) std::_Exit(3);
    std::fprintf(f, "days %.9f %d\n", seconds, days);
    worldsetup::NewWorld(SEED);
    for (const TFamily& fam : kFamilies) std::fprintf(f, "%s %.9f %d\n", fam.name, ExecuteCost(fam.code), EXEC_ROUNDS);
    std::fclose(f);
    std::_Exit(0);
}

struct TFigure {
    double seconds = 0;
    int count = 0;
};

// The figures of the one child run; empty with the reason when it could not run.
const std::map<std::string, TFigure>& Figures(std::string* why)
{
    static std::map<std::string, TFigure> figures;
    static std::string reason;
    static bool ran = false;
    if (!ran) {
        ran = true;
        const fs::path gamedir = GameDir();
        if (!worldsetup::HasGameDir(gamedir)) {
            reason = "no game directory built at " + gamedir.string();
        } else {
            const fs::path dir = worldsetup::CopyGameDir(gamedir, "bench");
            const fs::path result = fs::temp_directory_path() / ("vv_bench_sim_" + std::to_string(::getpid()) + ".txt");
            fs::remove(result);
            std::fflush(nullptr);
            pid_t pid = fork();
            if (pid == 0) Child(dir, result);
            int status = 0;
            if (pid < 0 || waitpid(pid, &status, 0) < 0 || !WIFEXITED(status) || WEXITSTATUS(status) != 0) {
                reason = "the simulation run failed";
            } else if (FILE* f = std::fopen(result.c_str(), "r")) {
                char name[32];
                double s;
                int n;
                while (std::fscanf(f, "%31s %lf %d", name, &s, &n) == 3) figures[name] = {s, n};
                std::fclose(f);
            }
            fs::remove(result);
            std::error_code ec;
            fs::remove_all(dir, ec);
            if (figures.empty() && reason.empty()) reason = "the simulation run wrote no figures";
        }
    }
    *why = reason;
    return figures;
}

void BM_SimGameDays(benchmark::State& state)
{
    std::string why;
    const auto& fig = Figures(&why);
    auto it = fig.find("days");
    if (it == fig.end()) {
        state.SkipWithError(why.c_str());
        for (auto _ : state) {
        }
        return;
    }
    for (auto _ : state) state.SetIterationTime(it->second.seconds);
    state.counters["game_days"] = it->second.count;
    state.counters["days_per_second"] = it->second.count / it->second.seconds;
}
BENCHMARK(BM_SimGameDays)->UseManualTime()->Iterations(1)->Unit(benchmark::kMillisecond);

void BM_ExecuteQueueEntry(benchmark::State& state)
{
    const TFamily& fam = kFamilies[state.range(0)];
    state.SetLabel(fam.name);
    std::string why;
    const auto& fig = Figures(&why);
    auto it = fig.find(fam.name);
    if (it == fig.end()) {
        state.SkipWithError(why.c_str());
        for (auto _ : state) {
        }
        return;
    }
    for (auto _ : state) state.SetIterationTime(it->second.seconds);
    state.counters["rounds"] = it->second.count;
}
BENCHMARK(BM_ExecuteQueueEntry)
    ->DenseRange(0, int(sizeof kFamilies / sizeof kFamilies[0]) - 1)
    ->UseManualTime()
    ->Iterations(1)
    ->Unit(benchmark::kMicrosecond);

} // namespace
