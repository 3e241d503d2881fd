// Ten game years from the data set's starting world, headless, with a fixed
// seed: the world lives on its own (countries act, the elections are held),
// every figure stays in range, wars begin and end, the same seed gives the
// same world, and every staff report of that world reads to its end.
#include <cmath>
#include <cstdio>
#include <set>
#include <string>

#include <gtest/gtest.h>

#include "sim/COMBAT.h"
#include "game/report_check.h"
#include "game/game_run.h"
#include "game/world_setup.h"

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
// wars; what came of them, then the staff reports of the world ten years on
// (after the hash: the reports draw numbers of their own).
void RunTenYears()
{
    worldsetup::StartGame(fs::current_path());
    worldsetup::NewWorld(SEED);
    int days = 0, begun = 0, ended = 0, elections = 0, attacks = 0;
    std::set<int> before;
    for (int week = 0; week < YEARS * 365 / 7 + 1; ++week) {
        const int d = worldsetup::RunDays(7);
        days += d;
        const std::set<int> now = worldsetup::ActiveTheatres();
        for (int t : now)
            if (!before.count(t)) ++begun;
        for (int t : before)
            if (!now.count(t)) ++ended;
        before = now;
        if (d < 7) break; // the presidency ended
    }
    for (size_t at = 0; (at = SIM_Transcript.find("election:", at)) != std::string::npos; ++at) ++elections;
    std::string firstBad;
    const int bad = CheckFigures(firstBad);
    const int history = HistoryRecordCount();
    for (int i = 0; i < history; ++i) {
        THistoryRec h;
        if (ReadHistory(&h, i) && h.EventCode == ACT_ATTACK) ++attacks;
    }
    gamerun::Row("ten years")
        .Set("days", days)
        .Set("begun", begun)
        .Set("ended", ended)
        .Set("elections", elections)
        .Set("outOfRange", bad)
        .Set("firstOutOfRange", firstBad)
        .Set("hash", worldsetup::HashWorld())
        .Set("endReason", GAME_EndReason)
        .Set("attacks", attacks)
        .Set("history", history);
    gamerun::Row("reports").Set("problems", reportcheck::StaffReportProblems());
}

// The ten years of the seed, run once for the tests that read them.
const gamerun::TReport& Decade()
{
    return gamerun::SharedRun("tenyears", gamerun::TGame::GameDir, RunTenYears);
}
} // namespace

// Ten years, unless the presidency ended first (which takes an election or a
// fall from office, both the world's own doing); the elections are held and
// the countries act.
TEST(TenYears, TheWorldLivesOnItsOwn)
{
    const gamerun::TReport& rep = Decade();
    ASSERT_TRUE(rep.Has("ten years")) << "the run wrote no result";
    const double days = rep.Number("ten years", "days");
    if (rep("ten years", "endReason") == "0") {
        EXPECT_GE(days, YEARS * 365);
    }
    EXPECT_GT(days, 1404) << "the run must reach the first election day";
    EXPECT_GE(rep.Number("ten years", "elections"), 1);
    EXPECT_GT(rep.Number("ten years", "history"), 10 * YEARS) << "the countries hardly acted";
    std::printf("ten years: %s days, %s wars begun, %s ended, %s attacks, %s elections\n",
                rep("ten years", "days").c_str(), rep("ten years", "begun").c_str(),
                rep("ten years", "ended").c_str(), rep("ten years", "attacks").c_str(),
                rep("ten years", "elections").c_str());
}

// A failure shows the row, which names the first figure out of range.
TEST(TenYears, EveryFigureStaysInRange)
{
    EXPECT_ROW(Decade(), "ten years", "outOfRange=0");
}

// The attacks chosen weeks ahead come due and start wars, which are fought
// out until they end.
TEST(TenYears, WarsBeginAndEnd)
{
    const gamerun::TReport& rep = Decade();
    EXPECT_GE(rep.Number("ten years", "attacks"), 1) << "no computer country attacked";
    EXPECT_GE(rep.Number("ten years", "begun"), 1) << "no war began";
    EXPECT_GE(rep.Number("ten years", "ended"), 1) << "no war ended";
}

TEST(TenYears, EveryStaffReportReadsToItsEnd)
{
    EXPECT_ROW(Decade(), "reports", "problems=");
}

// Every field of a second run's rows as the first's.
TEST(TenYears, TheSameSeedGivesTheSameWorld)
{
    const gamerun::TReport& first = Decade();
    ASSERT_TRUE(first.Has("ten years")) << "the run wrote no result";
    gamerun::TGame game(gamerun::TGame::GameDir);
    ASSERT_TRUE(game.Ready) << game.Why;
    const gamerun::TReport second = game.Run(RunTenYears);
    for (const gamerun::TReportRow& row : first.Rows) EXPECT_ROW(second, row.Name, row.Fields);
}
