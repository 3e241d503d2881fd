// The data-preparation run (FIRSTCALCS) on the data set's starting world,
// headless: a new world, its first year end with the two extra passes, and
// the data written back to disk, with every derived figure in range.
#include <cmath>
#include <cstdio>
#include <fstream>

#include <gtest/gtest.h>

#include "sim/CALCS.h"
#include "sim/world_run.h"

namespace {
namespace fs = std::filesystem;

// Reads the file as back-to-back records of `bytes` bytes each and decodes each one into a Rec.
// The loop stops at the first read that cannot fill a whole record, so a trailing partial record
// is dropped. A file that does not open gives an empty vector, which the size check below reports
// as exit 10.
template <typename Rec, typename Decode>
std::vector<Rec> ReadAll(const char* name, size_t bytes, Decode decode)
{
    std::vector<Rec> out;
    std::ifstream in(name, std::ios::binary);
    std::vector<uint8_t> b(bytes);
    while (in.read((char*)b.data(), (std::streamsize)bytes)) {
        Rec r;
        decode(b.data(), &r);
        out.push_back(r);
    }
    return out;
}

// The child: start-up, then the new world with FIRSTCALCS set; the checks
// run on the files it wrote back. Exit 0 when all hold, else the number of
// the failed check.
[[noreturn]] void PrepareAndCheck(const fs::path& dir)
{
    worldrun::StartGame(dir);
    ::setenv("FIRSTCALCS", "1", 1);
    GameState.GameMode = 1;
    StartNewWorld();
    ::unsetenv("FIRSTCALCS");
    // These names are relative, so they resolve against whatever working directory the start-up
    // left.
    auto countries = ReadAll<TCountryRecord>("country.run", COUNTRY_REC_BYTES, DecodeCountryRecord);
    auto numbers = ReadAll<TCountryNumbers>("numbers.fil", NUMBERS_REC_BYTES, DecodeCountryNumbers);
    auto strategy = ReadAll<TCountryStrategy>("strategy.run", STRATEGY_REC_BYTES, DecodeCountryStrategy);
    auto more = ReadAll<TCountryMoreNums>("morenums.fil", MORENUMS_REC_BYTES, DecodeCountryMoreNums);
    auto world = ReadAll<TWorldRecord>("world.run", WORLD_REC_BYTES, DecodeWorldRecord);
    // Every per-country file must hold exactly NUM_COUNTRIES records and world.run exactly one.
    // Checking this before the loop keeps the indexing below in bounds.
    if (countries.size() != NUM_COUNTRIES || numbers.size() != NUM_COUNTRIES || strategy.size() != NUM_COUNTRIES ||
        more.size() != NUM_COUNTRIES || world.size() != 1)
        std::_Exit(10);
    int teams = 0;
    for (int i = 0; i < NUM_COUNTRIES; ++i) {
        const TCountryRecord& c = countries[(size_t)i];
        // The negated form `!(v >= 0 && v <= 100)` also rejects NaN, since every comparison with
        // NaN is false.
        for (double v : {c.TotalInfluence, c.MilitaryInfluence, c.EconomicInfluence, c.NuclearInfluence})
            if (!(v >= 0 && v <= 100)) std::_Exit(11);
        if (!(c.QualityOfLife >= 0 && c.QualityOfLife <= 1)) std::_Exit(12);
        if (!std::isfinite(c.StrategicImportance) || !std::isfinite(c.DefenseShare)) std::_Exit(13);
        const TCountryStrategy& s = strategy[(size_t)i];
        for (double v : {s.GovernmentBudget, s.IntelligenceBudget, s.EspionageBudget, s.MilitaryAidBudget,
                         s.EconomicAidBudget, s.HumanitarianAidBudget, s.NuclearAidBudget, s.HumanitarianAidNeed,
                         s.EconomicAidNeed, s.IntelligenceAidNeed, s.MilitaryAidNeed, s.NuclearAidNeed})
            if (!std::isfinite(v)) std::_Exit(14);
        for (double v : {s.NuclearThreatAnxiety, s.MilitaryThreatAnxiety, s.PoliticalThreatAnxiety,
                         s.EconomicThreatAnxiety, s.SocialThreatAnxiety})
            if (!(v >= 0 && v <= 100)) std::_Exit(15);
        for (uint8_t t : more[(size_t)i].TradeStatus)
            if (t < 1 || t > 4) std::_Exit(16);
        // A nonzero Bloc counts the country as a team member; check 18 needs at least one and a
        // first team leader that is not negative.
        if (c.Bloc != 0) ++teams;
    }
    const TWorldRecord& w = world[0];
    bool us = false;
    for (int16_t p : w.MajorPowers) us = us || p == US_COUNTRY;
    if (!us) std::_Exit(17);
    if (teams == 0 || w.TeamLeaders[0] < 0) std::_Exit(18);
    if (!(w.WorldPeaceLevel >= 1 && w.WorldPeaceLevel <= 6)) std::_Exit(19);
    // std::_Exit skips stdio flushing and destructors, so pending output is flushed by hand first.
    std::fflush(stdout);
    std::_Exit(0);
}
} // namespace

TEST(FirstCalcs, PreparesTheStartingWorldHeadless)
{
    const fs::path gamedir = VV_GAMEDIR;
    if (!worldrun::HasGameDir(gamedir)) GTEST_SKIP() << "no game directory built at " << gamedir;
    const fs::path dir = worldrun::CopyGameDir(gamedir, "firstcalcs");
    const fs::path old = fs::current_path();
    // PrepareAndCheck runs in a death-test child. Its exit code is 0 only when every check holds;
    // any other code is the number of the first failed check.
    EXPECT_EXIT(PrepareAndCheck(dir), ::testing::ExitedWithCode(0), "");
    // The working directory is restored after the child has run, before the copy is inspected and
    // removed.
    fs::current_path(old);
    Dos_ResetDrives();
    EXPECT_FALSE(fs::exists(dir / "OOPS.txt"));
    fs::remove_all(dir);
}
