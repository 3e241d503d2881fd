// Ten game years from the data set's starting world, headless, with a fixed
// seed: the world lives on its own (countries act, the elections are held),
// every figure stays in range, wars begin and end, the same seed gives the
// same world, and every staff report of that world reads to its end.
#include <cinttypes>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <map>
#include <set>
#include <string>

#include <gtest/gtest.h>

#include "sim/COMBAT.h"
#include "game/report_check.h"
#include "game/world_run.h"

namespace {
namespace fs = std::filesystem;

// Computer countries seldom go to war from this world: the peaceful major
// powers act most weeks, and an attack needs a hostile pick from a country
// at low peace and poor relations (docs/quirks.md). Of the seeds 1 to 9,
// only 8 sees a war within ten years, begun and ended by the world itself
// (the quotes of foreign actions, the cabinet's draws at the new world, the
// budget's monthly step and the suspects drawn for every queued action take
// from the random generator too).
constexpr uint32_t SEED = 8;
constexpr int YEARS = 10;

struct Outcome {
    int days = 0;
    int warsBegun = 0, warsEnded = 0, elections = 0, outOfRange = 0, attacks = 0, history = 0;
    uint64_t hash = 0;
    std::string firstBadFigure;
};

// The theatres with an active conflict record now.
std::set<int> ActiveTheatres()
{
    std::set<int> out;
    FILE* f = Dos_fopen(GAME_DataFileNames[GDF_CONFLICT], "rb");
    if (!f) return out;
    uint8_t b[CONFLICT_REC_BYTES];
    while (std::fread(b, 1, sizeof b, f) == sizeof b) {
        TConflictRec r;
        DecodeConflictRec(b, &r);
        if (r.Status == CONFLICT_ACTIVE) out.insert(r.Theatre);
    }
    std::fclose(f);
    return out;
}

// Counts the figures outside the ranges the game keeps them in.
int CheckFigures(std::string& first)
{
    int bad = 0;
    auto flag = [&](bool ok, int c, const char* what) {
        if (ok) return;
        if (first.empty()) first = std::string(what) + " of country " + std::to_string(c);
        ++bad;
    };
    for (int c = 0; c < NUM_COUNTRIES; ++c) {
        uint8_t cb[COUNTRY_REC_BYTES], nb[NUMBERS_REC_BYTES];
        if (!ReadDataRecord(COUNTRY_FILE, cb, c) || !ReadDataRecord(NUMBERS_FILE, nb, c)) {
            flag(false, c, "a readable record");
            continue;
        }
        TCountryRecord cr;
        TCountryNumbers nr;
        DecodeCountryRecord(cb, &cr);
        DecodeCountryNumbers(nb, &nr);
        flag(std::isfinite(cr.GNP) && cr.GNP >= 0.0, c, "GNP");
        flag(cr.LER >= 0.0 && cr.LER <= 1.0, c, "LER");
        flag(cr.PeaceLevel >= 1.0 && cr.PeaceLevel <= 6.0, c, "PeaceLevel");
        flag(std::isfinite(cr.TotalInfluence) && cr.TotalInfluence >= 0.0, c, "TotalInfluence");
        flag(std::isfinite(cr.MilitaryStrength) && cr.MilitaryStrength >= 0.0, c, "MilitaryStrength");
        flag(nr.Ethic >= 1.0f && nr.Ethic <= 6.0f, c, "Ethic");
        flag(nr.Ambition >= 0.0f && nr.Ambition <= 6.0f, c, "Ambition");
        flag(nr.PoliceLevel >= 1.0 && nr.PoliceLevel <= 4.0, c, "PoliceLevel");
        flag(std::isfinite(nr.Population) && nr.Population > 0.0, c, "Population");
        flag(nr.Owner >= 0 && nr.Owner < NUM_COUNTRIES, c, "Owner");
        flag(nr.Warheads >= 0, c, "Warheads");
    }
    return bad;
}

// The child: start-up, a new world, ten years in weekly steps watching the
// wars; the outcome goes to the result file.
[[noreturn]] void RunTenYears(const fs::path& dir, const fs::path& result)
{
    worldrun::StartGame(dir);
    worldrun::NewWorld(SEED);
    Outcome o;
    std::set<int> seen, before;
    for (int week = 0; week < YEARS * 365 / 7 + 1; ++week) {
        int d = worldrun::RunDays(7);
        o.days += d;
        std::set<int> now = ActiveTheatres();
        for (int t : now)
            if (!before.count(t)) ++o.warsBegun;
        for (int t : before)
            if (!now.count(t)) ++o.warsEnded;
        before = now;
        if (d < 7) break; // the presidency ended
    }
    for (size_t at = 0; (at = SIM_Transcript.find("election:", at)) != std::string::npos; ++at) ++o.elections;
    o.outOfRange = CheckFigures(o.firstBadFigure);
    o.history = HistoryRecordCount();
    for (int i = 0, n = o.history; i < n; ++i) {
        THistoryRec h;
        if (ReadHistory(&h, i) && h.EventCode == ACT_ATTACK) ++o.attacks;
    }
    o.hash = worldrun::HashWorld();
    FILE* f = std::fopen(result.c_str(), "w");
    if (!f) std::_Exit(3);
    std::fprintf(f, "%d %d %d %d %d %016" PRIx64 " %d %d %d %s\n", o.days, o.warsBegun, o.warsEnded, o.elections,
                 o.outOfRange, o.hash, (int)GAME_EndReason, o.attacks, o.history,
                 o.firstBadFigure.empty() ? "-" : o.firstBadFigure.c_str());
    // The staff reports of the world ten years on (after the hash: the
    // reports draw numbers of their own).
    std::fprintf(f, "%s\n", reportcheck::StaffReportProblems().c_str());
    std::fclose(f);
    std::_Exit(0);
}

std::string RunChild(const char* tag)
{
    const fs::path dir = worldrun::CopyGameDir(VV_GAMEDIR, tag);
    const fs::path result = fs::temp_directory_path() / (std::string("vv_tenyears_") + tag + "_" +
                                                         std::to_string(::getpid()) + ".txt");
    fs::remove(result);
    const fs::path old = fs::current_path();
    EXPECT_EXIT(RunTenYears(dir, result), ::testing::ExitedWithCode(0), "");
    fs::current_path(old);
    Dos_ResetDrives();
    std::ifstream in(result);
    std::string line, reports;
    std::getline(in, line);
    std::getline(in, reports);
    if (!reports.empty()) line += "\nreports: " + reports;
    fs::remove(result);
    fs::remove_all(dir);
    return line;
}
} // namespace

TEST(TenYears, TheWorldLivesOnItsOwnAndStaysInRange)
{
    if (!worldrun::HasGameDir(VV_GAMEDIR)) GTEST_SKIP() << "no game directory built at " << VV_GAMEDIR;
    const std::string first = RunChild("a");
    ASSERT_FALSE(first.empty()) << "the run wrote no result";
    int days = 0, begun = 0, ended = 0, elections = 0, bad = 0, endReason = 0, attacks = 0, history = 0;
    char hash[32] = {}, figure[128] = {};
    ASSERT_EQ(std::sscanf(first.c_str(), "%d %d %d %d %d %31s %d %d %d %127[^\n]", &days, &begun, &ended, &elections,
                          &bad, hash, &endReason, &attacks, &history, figure),
              10)
        << first;
    // Ten years, unless the presidency ended first (which takes an election
    // or a fall from office, both the world's own doing).
    if (endReason == 0) {
        EXPECT_GE(days, YEARS * 365);
    }
    EXPECT_GT(days, 1404) << "the run must reach the first election day";
    EXPECT_GE(elections, 1);
    EXPECT_GT(history, 10 * YEARS) << "the countries hardly acted";
    std::printf("ten years: %d days, %d wars begun, %d ended, %d attacks, %d elections\n", days, begun, ended,
                attacks, elections);
    EXPECT_EQ(bad, 0) << "first figure out of range: " << figure;
    EXPECT_EQ(first.find("\nreports: "), std::string::npos) << first;
    // The attacks chosen weeks ahead come due and start wars, which are
    // fought out until they end.
    EXPECT_GE(attacks, 1) << "no computer country attacked";
    EXPECT_GE(begun, 1) << "no war began";
    EXPECT_GE(ended, 1) << "no war ended";

    // The same seed gives the same world.
    const std::string second = RunChild("b");
    EXPECT_EQ(first, second);
}
