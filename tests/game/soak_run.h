// Long runs of the world from the data set's starting world, headless: one
// seed per child process, every record checked each game month against the
// ranges the game keeps its figures in (tools/worldcheck.h), the queue
// watched for entries left behind, and the figures of each game year written
// to a result file. Shared by the soak tests and the long run.
#pragma once
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cinttypes>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "game/world_run.h"
#include "shell/budget.h"
#include "sim/COMBAT.h"
#include "sim/simwork.h"
#include "tools/worldcheck.h"

namespace soak {
namespace fs = std::filesystem;

// The figures of one game year (the world as the year ends, the counts over
// the year).
struct TYear {
    int Year = 0;
    double WorldPeace = 0;      // at the end of the year
    int PeaceAtCapMonths = 0;   // months that began with the world's peace level at 6
    int Actions = 0;            // computer countries' actions carried out
    int Hostile = 0;            // of which covert or military (codes 12..16, 20, 21, 24)
    int Attacks = 0;            // attacks carried out
    int WarsBegun = 0;          // theatres that became active
    int Wars = 0;               // theatres active at the end of the year
    int Shrinking = 0;          // economies smaller than a year before
    double MaxIncome = 0;       // largest income per head
    double MaxAidNeed = 0;      // largest humanitarian aid need
    double MaxEconomicAnxiety = 0;
    double MaxPopulation = 0;
    double MinGnpShare = 0;     // smallest GNP as a share of the country's GNP of 1993
    double MeanPeace = 0, MeanEthic = 0, MeanAmbition = 0;  // over the countries, at the end of the year
    int LowPeace = 0;           // countries at a peace level below 2.5
    int LowEthic = 0;           // countries at an ethic below 2.5
    int Faults = 0;             // figures outside their ranges, over the year's monthly checks
    int LateEntries = 0;        // entries found waiting past their day
    std::string FirstFault = "-";
    std::string DateText;       // the simulation's date text on the year's last check
    // The U.S. economy as the year ends (after the year-end calculations).
    double UsGnp = 0;           // GNP, units of 100,000 dollars
    double UsGrowth = 0;        // GNP growth for the new year
    double UsGrowthStep = 0;    // the monthly step of the growth for the new year
    double UsCorporateStep = 0; // the monthly step of the corporate tax base
    double UsDeficit = 0;       // projected income - spending, dollars (negative: a deficit)
    double UsDebt = 0;          // national debt, dollars (0 or negative)
    double UsInfluence = 0;     // total influence
    double Popularity = 0;
};

inline std::string Line(const TYear& y)
{
    char b[512];
    std::snprintf(b, sizeof b, "%d %.3f %d %d %d %d %d %d %d %.6g %.6g %.6g %.6g %.6g %d %d %.3f %.3f %.3f %d %d",
                  y.Year, y.WorldPeace, y.PeaceAtCapMonths, y.Actions, y.Hostile, y.Attacks, y.WarsBegun, y.Wars,
                  y.Shrinking, y.MaxIncome, y.MaxAidNeed, y.MaxEconomicAnxiety, y.MaxPopulation, y.MinGnpShare,
                  y.Faults, y.LateEntries, y.MeanPeace, y.MeanEthic, y.MeanAmbition, y.LowPeace, y.LowEthic);
    char u[256];
    std::snprintf(u, sizeof u, " %.9g %.9g %.9g %.9g %.9g %.9g %.9g %.9g", y.UsGnp, y.UsGrowth, y.UsGrowthStep,
                  y.UsCorporateStep, y.UsDeficit, y.UsDebt, y.UsInfluence, y.Popularity);
    std::string fault = y.FirstFault;
    std::replace(fault.begin(), fault.end(), '|', '/');
    return std::string(b) + u + "|" + fault + "|" + y.DateText;
}

inline bool Parse(const std::string& line, TYear* y)
{
    size_t a = line.find('|'), b = line.rfind('|');
    if (a == std::string::npos || b == a) return false;
    if (std::sscanf(line.c_str(), "%d %lf %d %d %d %d %d %d %d %lf %lf %lf %lf %lf %d %d %lf %lf %lf %d %d", &y->Year,
                    &y->WorldPeace, &y->PeaceAtCapMonths, &y->Actions, &y->Hostile, &y->Attacks, &y->WarsBegun,
                    &y->Wars, &y->Shrinking, &y->MaxIncome, &y->MaxAidNeed, &y->MaxEconomicAnxiety,
                    &y->MaxPopulation, &y->MinGnpShare, &y->Faults, &y->LateEntries, &y->MeanPeace, &y->MeanEthic,
                    &y->MeanAmbition, &y->LowPeace, &y->LowEthic) != 21)
        return false;
    // The U.S. figures: the eight numbers before the first bar.
    std::istringstream head(line.substr(0, a));
    std::vector<double> v;
    for (double x; head >> x;) v.push_back(x);
    if (v.size() != 29) return false;
    y->UsGnp = v[21], y->UsGrowth = v[22], y->UsGrowthStep = v[23], y->UsCorporateStep = v[24];
    y->UsDeficit = v[25], y->UsDebt = v[26], y->UsInfluence = v[27], y->Popularity = v[28];
    y->FirstFault = line.substr(a + 1, b - a - 1);
    y->DateText = line.substr(b + 1);
    return true;
}

// The world's records as the data store holds them.
inline worldcheck::TWorldFigures ReadWorld()
{
    worldcheck::TWorldFigures w;
    uint8_t b[256];
    for (int i = 0; i < NUM_COUNTRIES; ++i) {
        if (ReadDataRecord(COUNTRY_FILE, b, i)) DecodeCountryRecord(b, &w.C[i]);
        if (ReadDataRecord(NUMBERS_FILE, b, i)) DecodeCountryNumbers(b, &w.N[i]);
        if (ReadDataRecord(MORENUMS_FILE, b, i)) DecodeCountryMoreNums(b, &w.M[i]);
        if (ReadDataRecord(STRATEGY_FILE, b, i)) DecodeCountryStrategy(b, &w.S[i]);
        if (ReadDataRecord(ASSET_FILE, b, i)) DecodeCountryAssets(b, &w.A[i]);
    }
    for (int g = 0; g < NUM_REGIONS; ++g)
        if (ReadDataRecord(REGION_FILE, b, g)) DecodeRegionRecord(b, &w.R[g]);
    GetWorldRecord(&w.W);
    return w;
}

// Entries the pump should have carried out or dropped by now: the clock
// steps a day at a time and the pump runs every fourth step.
inline int LateEntries()
{
    const int64_t now = (int64_t)GAME_EPOCH + GameState.GameSeconds;
    int late = 0;
    for (int i = 0; i < QSTUFF_QueueCount; ++i) {
        const TQueueRec& q = QSTUFF_Queue[i];
        if ((q.RecordStatus == RS_PENDING || q.RecordStatus == RS_DECOY) && (int64_t)q.timevalue + 4 * 86400 < now)
            ++late;
    }
    return late;
}

// The child: start-up, a new world from the seed with the elections off (the
// President stays in office however the world goes), then the years; one
// line per year goes to the result file as the year ends. A presidency cut
// short (an assassination, a fall from office) is noted and the world goes on.
[[noreturn]] inline void RunYears(const fs::path& dir, uint32_t seed, int years, const fs::path& result)
{
    worldrun::StartGame(dir);
    worldrun::NewWorld(seed);
    GameState.ElectionsOn = 0;
    FILE* out = std::fopen(result.c_str(), "w");
    if (!out) std::_Exit(3);
    std::vector<double> startGnp(NUM_COUNTRIES), yearGnp(NUM_COUNTRIES);
    {
        worldcheck::TWorldFigures w = ReadWorld();
        for (int i = 0; i < NUM_COUNTRIES; ++i) startGnp[i] = yearGnp[i] = w.C[i].GNP;
    }
    std::set<int> theatres = worldrun::ActiveTheatres();
    int history = HistoryRecordCount();
    std::string month = GameState.MonthText, year = GameState.YearText;
    TYear y;
    y.Year = std::atoi(GameState.YearText);
    for (int done = 0; done < years;) {
        worldrun::RunDays(1);
        if (GAME_EndReason != 0) {
            std::fprintf(out, "# presidency ended (%d) on %s\n", (int)GAME_EndReason, GameDateText().c_str());
            GAME_EndReason = 0;
        }
        y.LateEntries += LateEntries();
        if (month == GameState.MonthText) continue;
        month = GameState.MonthText;
        // A new month (and maybe a new year): check every record.
        worldcheck::TWorldFigures w = ReadWorld();
        worldcheck::CheckWorldFigures(w, false, [&](const std::string& what) {
            if (y.Faults++ == 0) y.FirstFault = what + " (" + GameDateText() + ")";
        });
        for (int i = 0; i < NUM_COUNTRIES; ++i) {
            y.MaxIncome = std::max(y.MaxIncome, w.C[i].PerCapitaIncome);
            y.MaxAidNeed = std::max(y.MaxAidNeed, w.S[i].HumanitarianAidNeed);
            y.MaxEconomicAnxiety = std::max(y.MaxEconomicAnxiety, w.S[i].EconomicThreatAnxiety);
            y.MaxPopulation = std::max(y.MaxPopulation, w.N[i].Population);
        }
        if (w.W.WorldPeaceLevel >= 6.0f) ++y.PeaceAtCapMonths;
        std::set<int> now = worldrun::ActiveTheatres();
        for (int t : now)
            if (!theatres.count(t)) ++y.WarsBegun;
        theatres = now;
        const int count = HistoryRecordCount();
        for (int i = history; i < count; ++i) {
            THistoryRec h;
            if (!ReadHistory(&h, i) || h.EventType != ET_COUNTRY_ACTION) continue;
            ++y.Actions;
            const int c = h.EventCode;
            if ((c >= 12 && c <= 16) || c == 20 || c == 21 || c == 24) ++y.Hostile;
            if (c == ACT_ATTACK) ++y.Attacks;
        }
        history = count;
        if (year == GameState.YearText) continue;
        year = GameState.YearText;
        y.WorldPeace = w.W.WorldPeaceLevel;
        y.Wars = (int)now.size();
        y.MinGnpShare = 1e300;
        for (int i = 0; i < NUM_COUNTRIES; ++i) {
            if (w.C[i].GNP < yearGnp[i]) ++y.Shrinking;
            yearGnp[i] = w.C[i].GNP;
            if (startGnp[i] > 0) y.MinGnpShare = std::min(y.MinGnpShare, w.C[i].GNP / startGnp[i]);
            y.MeanPeace += w.C[i].PeaceLevel / NUM_COUNTRIES;
            y.MeanEthic += w.N[i].Ethic / NUM_COUNTRIES;
            y.MeanAmbition += w.N[i].Ambition / NUM_COUNTRIES;
            if (w.C[i].PeaceLevel < 2.5) ++y.LowPeace;
            if (w.N[i].Ethic < 2.5f) ++y.LowEthic;
        }
        y.DateText = GameDateText();
        y.UsGnp = w.C[US_COUNTRY].GNP;
        y.UsGrowth = w.N[US_COUNTRY].GNPGrowth;
        y.UsGrowthStep = MonthlyGrowthDrift;
        y.UsCorporateStep = CorporateBaseDrift;
        y.UsDeficit = BUDGET_Income.Deficit;
        y.UsDebt = EnactedBudget[ENACTED_DEBT];
        y.UsInfluence = w.C[US_COUNTRY].TotalInfluence;
        y.Popularity = GameState.Popularity;
        std::fprintf(out, "%s\n", Line(y).c_str());
        std::fflush(out);
        ++done;
        y = TYear{};
        y.Year = std::atoi(GameState.YearText);
    }
    std::fclose(out);
    std::fflush(stdout);
    std::_Exit(0);
}

struct TRun {
    uint32_t Seed = 0;
    bool Exited = false;  // the child ended normally
    std::vector<TYear> Years;
    std::vector<std::string> Notes;  // the "#" lines
};

// Runs the seeds side by side, at most `parallel` children at a time, each
// on its own copy of the game directory.
inline std::vector<TRun> RunSeeds(const std::vector<uint32_t>& seeds, int years, int parallel)
{
    std::vector<TRun> runs(seeds.size());
    std::vector<fs::path> dirs(seeds.size()), results(seeds.size());
    std::vector<pid_t> pids(seeds.size(), -1);
    size_t next = 0, running = 0, finished = 0;
    auto start = [&](size_t k) {
        const std::string tag = "soak" + std::to_string(seeds[k]);
        dirs[k] = worldrun::CopyGameDir(VV_GAMEDIR, tag);
        results[k] = fs::temp_directory_path() / ("vv_" + tag + "_" + std::to_string(::getpid()) + ".txt");
        fs::remove(results[k]);
        std::fflush(stdout);
        std::fflush(stderr);
        pid_t pid = ::fork();
        if (pid == 0) {
            // The game's own messages would bury the test's.
            if (!std::freopen("/dev/null", "w", stdout)) std::_Exit(2);
            RunYears(dirs[k], seeds[k], years, results[k]);
        }
        pids[k] = pid;
        ++running;
    };
    while (finished < seeds.size()) {
        while (next < seeds.size() && (int)running < parallel) start(next++);
        int status = 0;
        pid_t pid = ::wait(&status);
        if (pid < 0) break;
        for (size_t k = 0; k < seeds.size(); ++k) {
            if (pids[k] != pid) continue;
            --running;
            ++finished;
            runs[k].Seed = seeds[k];
            runs[k].Exited = WIFEXITED(status) && WEXITSTATUS(status) == 0;
            std::ifstream in(results[k]);
            for (std::string line; std::getline(in, line);) {
                TYear y;
                if (!line.empty() && line[0] == '#') runs[k].Notes.push_back(line);
                else if (Parse(line, &y)) runs[k].Years.push_back(y);
            }
            fs::remove(results[k]);
            fs::remove_all(dirs[k]);
        }
    }
    Dos_ResetDrives();
    return runs;
}

// The figures of a run, one line per year, for the test's log.
inline void Print(const TRun& r)
{
    std::printf("seed %u: %zu years%s\n", r.Seed, r.Years.size(), r.Exited ? "" : " (the run failed)");
    std::printf("  year peace cap acts hostile attacks begun wars | mean-peace mean-ethic mean-ambition low-peace "
                "low-ethic | shrinking max-income max-aid-need max-econ-anxiety max-pop min-gnp-share | faults "
                "late\n");
    for (const TYear& y : r.Years)
        std::printf("  %d %.2f %d %d %d %d %d %d | %.2f %.2f %.2f %d %d | %d %.0f %.3g %.1f %.3g %.3f | %d %d %s\n",
                    y.Year, y.WorldPeace, y.PeaceAtCapMonths, y.Actions, y.Hostile, y.Attacks, y.WarsBegun, y.Wars,
                    y.MeanPeace, y.MeanEthic, y.MeanAmbition, y.LowPeace, y.LowEthic, y.Shrinking, y.MaxIncome,
                    y.MaxAidNeed, y.MaxEconomicAnxiety, y.MaxPopulation, y.MinGnpShare, y.Faults, y.LateEntries,
                    y.Faults ? y.FirstFault.c_str() : "");
    std::printf("  year | U.S. gnp growth growth-step corporate-step deficit($bn) debt($bn) influence popularity\n");
    for (const TYear& y : r.Years)
        std::printf("  %d | %.4g %.4f %.6f %.6f %.1f %.1f %.2f %.1f\n", y.Year, y.UsGnp, y.UsGrowth, y.UsGrowthStep,
                    y.UsCorporateStep, y.UsDeficit / 1e9, y.UsDebt / 1e9, y.UsInfluence, y.Popularity);
    for (const std::string& n : r.Notes) std::printf("  %s\n", n.c_str());
}
} // namespace soak
