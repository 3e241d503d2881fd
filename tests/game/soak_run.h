// Long runs of the world from the data set's starting world, headless: one
// seed per child process, each in a game folder of its own, every record
// checked each game month against the ranges the game keeps its figures in
// (tools/worldcheck.h), the queue watched for entries left behind, and the
// figures of each game year a row "year" of the child's report. Shared by the
// soak tests and the long run.
#pragma once
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "game/game_run.h"
#include "game/world_setup.h"
#include "shell/budget.h"
#include "sim/COMBAT.h"
#include "sim/simwork.h"
#include "tools/worldcheck.h"

namespace soak {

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

// The year's row of the report.
inline void WriteYear(const TYear& y)
{
    using worldsetup::Exact;
    gamerun::Row("year")
        .Set("year", y.Year)
        .Set("peace", Exact(y.WorldPeace))
        .Set("capMonths", y.PeaceAtCapMonths)
        .Set("actions", y.Actions)
        .Set("hostile", y.Hostile)
        .Set("attacks", y.Attacks)
        .Set("begun", y.WarsBegun)
        .Set("wars", y.Wars)
        .Set("shrinking", y.Shrinking)
        .Set("maxIncome", Exact(y.MaxIncome))
        .Set("maxAidNeed", Exact(y.MaxAidNeed))
        .Set("maxAnxiety", Exact(y.MaxEconomicAnxiety))
        .Set("maxPopulation", Exact(y.MaxPopulation))
        .Set("minGnpShare", Exact(y.MinGnpShare))
        .Set("meanPeace", Exact(y.MeanPeace))
        .Set("meanEthic", Exact(y.MeanEthic))
        .Set("meanAmbition", Exact(y.MeanAmbition))
        .Set("lowPeace", y.LowPeace)
        .Set("lowEthic", y.LowEthic)
        .Set("faults", y.Faults)
        .Set("firstFault", y.FirstFault)
        .Set("late", y.LateEntries)
        .Set("date", y.DateText)
        .Set("usGnp", Exact(y.UsGnp))
        .Set("usGrowth", Exact(y.UsGrowth))
        .Set("usGrowthStep", Exact(y.UsGrowthStep))
        .Set("usCorporateStep", Exact(y.UsCorporateStep))
        .Set("usDeficit", Exact(y.UsDeficit))
        .Set("usDebt", Exact(y.UsDebt))
        .Set("usInfluence", Exact(y.UsInfluence))
        .Set("popularity", Exact(y.Popularity));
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
// President stays in office however the world goes), then the years; a row
// per year as the year ends. A presidency cut short (an assassination, a
// fall from office) is a row of its own and the world goes on.
inline void RunYears(uint32_t seed, int years)
{
    worldsetup::StartGame(std::filesystem::current_path());
    worldsetup::NewWorld(seed);
    GameState.ElectionsOn = 0;
    std::vector<double> startGnp(NUM_COUNTRIES), yearGnp(NUM_COUNTRIES);
    {
        worldcheck::TWorldFigures w = ReadWorld();
        for (int i = 0; i < NUM_COUNTRIES; ++i) startGnp[i] = yearGnp[i] = w.C[i].GNP;
    }
    std::set<int> theatres = worldsetup::ActiveTheatres();
    int history = HistoryRecordCount();
    std::string month = GameState.MonthText, year = GameState.YearText;
    TYear y;
    y.Year = std::atoi(GameState.YearText);
    for (int done = 0; done < years;) {
        worldsetup::RunDays(1);
        if (GAME_EndReason != 0) {
            gamerun::Row("presidency ended").Set("reason", GAME_EndReason).Set("date", GameDateText());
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
        std::set<int> now = worldsetup::ActiveTheatres();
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
        WriteYear(y);
        ++done;
        y = TYear{};
        y.Year = std::atoi(GameState.YearText);
    }
}

// One seed's run: its game folder (kept when the test fails) and its report.
struct TRun {
    uint32_t Seed = 0;
    std::unique_ptr<gamerun::TGame> Game;
    gamerun::TReport Report;
};

// Runs the seeds side by side, at most `parallel` children at a time, each
// in a copy of the game directory of its own.
inline std::vector<TRun> RunSeeds(const std::vector<uint32_t>& seeds, int years, size_t parallel)
{
    std::vector<TRun> runs(seeds.size());
    std::vector<gamerun::TGame::TChild> children(seeds.size());
    size_t started = 0;
    for (size_t k = 0; k < seeds.size(); ++k) {
        for (; started < seeds.size() && started < k + parallel; ++started) {
            const uint32_t seed = seeds[started];
            runs[started].Seed = seed;
            runs[started].Game =
                std::make_unique<gamerun::TGame>(gamerun::TGame::GameDir, "seed" + std::to_string(seed));
            children[started] = runs[started].Game->Start([seed, years] { RunYears(seed, years); });
        }
        runs[k].Report = runs[k].Game->Wait(children[k]);
    }
    return runs;
}

// The figures of a run, one line per year, for the test's log.
inline void Print(const TRun& r)
{
    const gamerun::TReport& rep = r.Report;
    const size_t years = rep.All("year").size();
    std::printf("seed %u: %zu years%s\n", r.Seed, years, rep.Status == 0 ? "" : " (the run failed)");
    std::printf("  year peace cap acts hostile attacks begun wars | mean-peace mean-ethic mean-ambition low-peace "
                "low-ethic | shrinking max-income max-aid-need max-econ-anxiety max-pop min-gnp-share | faults "
                "late\n");
    for (size_t n = 0; n < years; ++n) {
        auto f = [&](const char* key) { return rep.Number("year", key, int(n)); };
        std::printf("  %.0f %.2f %.0f %.0f %.0f %.0f %.0f %.0f | %.2f %.2f %.2f %.0f %.0f | %.0f %.0f %.3g %.1f %.3g "
                    "%.3f | %.0f %.0f %s\n",
                    f("year"), f("peace"), f("capMonths"), f("actions"), f("hostile"), f("attacks"), f("begun"),
                    f("wars"), f("meanPeace"), f("meanEthic"), f("meanAmbition"), f("lowPeace"), f("lowEthic"),
                    f("shrinking"), f("maxIncome"), f("maxAidNeed"), f("maxAnxiety"), f("maxPopulation"),
                    f("minGnpShare"), f("faults"), f("late"),
                    f("faults") != 0 ? rep("year", "firstFault", int(n)).c_str() : "");
    }
    std::printf("  year | U.S. gnp growth growth-step corporate-step deficit($bn) debt($bn) influence popularity\n");
    for (size_t n = 0; n < years; ++n) {
        auto f = [&](const char* key) { return rep.Number("year", key, int(n)); };
        std::printf("  %.0f | %.4g %.4f %.6f %.6f %.1f %.1f %.2f %.1f\n", f("year"), f("usGnp"), f("usGrowth"),
                    f("usGrowthStep"), f("usCorporateStep"), f("usDeficit") / 1e9, f("usDebt") / 1e9,
                    f("usInfluence"), f("popularity"));
    }
    for (const gamerun::TReportRow* e : rep.All("presidency ended"))
        std::printf("  presidency ended (%s) on %s\n", e->Find("reason")->Value.c_str(),
                    e->Find("date")->Value.c_str());
}
} // namespace soak
