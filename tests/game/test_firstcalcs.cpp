// The prepared starting world: the scenario files of the game directory are
// the authored world of the tables with every other figure from the game's
// own data-preparation year end (FIRSTCALCS), re-run here headless on the
// generator's output; the tables' figures come through unchanged; the
// preparation gives the same bytes every time.
#include <cmath>
#include <cstdio>
#include <fstream>
#include <map>
#include <sstream>

#include <gtest/gtest.h>

#include "game/game_run.h"
#include "game/world_setup.h"
#include "tools/firstcalcs.h"

namespace {
namespace fs = std::filesystem;

using Files = std::map<std::string, std::vector<uint8_t>>;

// Reads fixed-size records until a full read fails, so a trailing partial record is dropped and a
// missing file gives an empty vector; each record's bytes go through `decode` into a
// default-constructed `Rec`.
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

// The child: start-up, then the new world with FIRSTCALCS set; the files it
// wrote back read again: how many records each holds, and for each range
// the countries outside it.
void PrepareAndCheck()
{
    // FIRSTCALCS is set only around StartNewWorld and unset right after, so nothing later in this
    // process sees it; the five files are then read back from the current directory, where the new
    // world wrote them.
    worldsetup::StartGame(fs::current_path());
    ::setenv("FIRSTCALCS", "1", 1);
    GameState.GameMode = 1;
    GameState.MessageSeconds = 5;
    StartNewWorld();
    ::unsetenv("FIRSTCALCS");
    auto countries = ReadAll<TCountryRecord>("country.run", COUNTRY_REC_BYTES, DecodeCountryRecord);
    auto numbers = ReadAll<TCountryNumbers>("numbers.fil", NUMBERS_REC_BYTES, DecodeCountryNumbers);
    auto strategy = ReadAll<TCountryStrategy>("strategy.run", STRATEGY_REC_BYTES, DecodeCountryStrategy);
    auto more = ReadAll<TCountryMoreNums>("morenums.fil", MORENUMS_REC_BYTES, DecodeCountryMoreNums);
    auto world = ReadAll<TWorldRecord>("world.run", WORLD_REC_BYTES, DecodeWorldRecord);
    // Only counts go into this row; the parent test compares each with NUM_COUNTRIES, and world
    // with 1.
    gamerun::Row("records")
        .Set("country", countries.size())
        .Set("numbers", numbers.size())
        .Set("strategy", strategy.size())
        .Set("morenums", more.size())
        .Set("world", world.size());
    // The loop below indexes all four country files by the same index and reads world[0], so any
    // wrong count stops here; the range and world rows are then never written, and the parent's
    // EXPECT_ROW on them fails.
    if (countries.size() != NUM_COUNTRIES || numbers.size() != NUM_COUNTRIES || strategy.size() != NUM_COUNTRIES ||
        more.size() != NUM_COUNTRIES || world.size() != 1)
        return;
    int influence = 0, quality = 0, weights = 0, budgets = 0, anxieties = 0, trade = 0, teams = 0;
    for (int i = 0; i < NUM_COUNTRIES; ++i) {
        const TCountryRecord& c = countries[(size_t)i];
        // One flag per group, so a country counts once per group however many of its fields are
        // out; written as !(in range), a NaN also counts as out.
        bool out = false;
        for (double v : {c.TotalInfluence, c.MilitaryInfluence, c.EconomicInfluence, c.NuclearInfluence})
            out = out || !(v >= 0 && v <= 100);
        influence += out;
        quality += !(c.QualityOfLife >= 0 && c.QualityOfLife <= 1);
        weights += !std::isfinite(c.StrategicImportance) || !std::isfinite(c.DefenseShare);
        const TCountryStrategy& s = strategy[(size_t)i];
        out = false;
        for (double v : {s.GovernmentBudget, s.IntelligenceBudget, s.EspionageBudget, s.MilitaryAidBudget,
                         s.EconomicAidBudget, s.HumanitarianAidBudget, s.NuclearAidBudget, s.HumanitarianAidNeed,
                         s.EconomicAidNeed, s.IntelligenceAidNeed, s.MilitaryAidNeed, s.NuclearAidNeed})
            out = out || !std::isfinite(v);
        budgets += out;
        out = false;
        for (double v : {s.NuclearThreatAnxiety, s.MilitaryThreatAnxiety, s.PoliticalThreatAnxiety,
                         s.EconomicThreatAnxiety, s.SocialThreatAnxiety})
            out = out || !(v >= 0 && v <= 100);
        anxieties += out;
        out = false;
        // Every trade-status entry of the country must lie in 1..4; one bad entry marks the
        // country.
        for (uint8_t t : more[(size_t)i].TradeStatus) out = out || t < 1 || t > 4;
        trade += out;
        if (c.Bloc != 0) ++teams;
    }
    gamerun::Row("countries outside their ranges")
        .Set("influence", influence)
        .Set("qualityOfLife", quality)
        .Set("weights", weights)
        .Set("budgets", budgets)
        .Set("anxieties", anxieties)
        .Set("tradeStatus", trade);
    const TWorldRecord& w = world[0];
    bool us = false;
    // True if the U.S. appears anywhere among the major powers; the prepared-file test separately
    // requires it first.
    for (int16_t p : w.MajorPowers) us = us || p == US_COUNTRY;
    gamerun::Row("world")
        .Set("usMajorPower", us)
        .Set("inTeams", teams)
        .Set("firstTeamLeader", w.TeamLeaders[0])
        .Set("peace", worldsetup::Exact(w.WorldPeaceLevel));
}

// The whole file as bytes; a missing file gives an empty vector.
std::vector<uint8_t> Bytes(const fs::path& p)
{
    std::ifstream in(p, std::ios::binary);
    return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), {});
}

// Keyed by the scenario name even when the working files are read, so a run's output and the game
// directory's files line up under the same keys.
Files ScenarioFiles(const fs::path& dir, bool working = false)
{
    Files out;
    for (const firstcalcs::TWorldFile& f : firstcalcs::WorldFiles())
        out[f.Scenario] = Bytes(dir / (working ? f.Working : f.Scenario));
    return out;
}

// One preparation run (the game's start-up, then the tool's year end) on a
// copy of the game directory holding `scenario`; the working files it wrote.
Files RunPreparation(const Files& scenario, const fs::path& authoredDir, const char* tag)
{
    // On a directory that could not be made the failure is recorded and an empty map returned; the
    // caller's at() then throws std::out_of_range, which ends that test.
    gamerun::TGame game(gamerun::TGame::GameDir, tag);
    if (!game.Ready) {
        ADD_FAILURE() << game.Why;
        return {};
    }
    // misc2.S0 is always taken from the generator's output, not from `scenario`.
    fs::copy_file(authoredDir / "misc2.S0", game.Dir / "misc2.S0", fs::copy_options::overwrite_existing);
    for (const auto& [name, bytes] : scenario)
        std::ofstream(game.Dir / name, std::ios::binary)
            .write((const char*)bytes.data(), (std::streamsize)bytes.size());
    // A fixed seed, so two preparations on the same input are comparable byte for byte.
    game.Run([] {
        worldsetup::StartGame(fs::current_path());
        firstcalcs::RunYearEnd(firstcalcs::SEED);
    });
    EXPECT_FALSE(fs::exists(game.Dir / "OOPS.txt"));
    return ScenarioFiles(game.Dir, true);
}

class FirstCalcs : public ::testing::Test {
protected:
    // Runs once for the suite: the world generator writes the authored files from data/world into
    // a per-process scratch directory; authored_ stays empty unless it exits with 0, and SetUp
    // then fails every test with the generator's error log.
    static void SetUpTestSuite()
    {
        if (!worldsetup::HasGameDir(VV_GAMEDIR)) return;
        scratch_ = fs::temp_directory_path() / ("vv_firstcalcs_test_" + std::to_string(::getpid()));
        fs::remove_all(scratch_);
        fs::create_directories(scratch_);
        const fs::path world = gamerun::BuildDir() / "bin" / "world";
        if (gamerun::Exec(world, scratch_, {}, {fs::path(VV_SOURCE_DIR) / "data" / "world", scratch_ / "authored"},
                          scratch_ / "world.log", 120) == 0)
            authored_ = ScenarioFiles(scratch_ / "authored");
    }
    static void TearDownTestSuite() { fs::remove_all(scratch_); }
    void SetUp() override
    {
        if (!worldsetup::HasGameDir(VV_GAMEDIR)) GTEST_SKIP() << "no game directory built at " << VV_GAMEDIR;
        ASSERT_FALSE(authored_.empty()) << "the world generator failed: "
                                        << gamerun::ReadText(scratch_ / "world.log.err");
    }
    static fs::path scratch_;
    static Files authored_;
};
fs::path FirstCalcs::scratch_;
Files FirstCalcs::authored_;

// Every field of every record: the authored ones as the generator wrote
// them, the others as the game's year end computed them.
TEST_F(FirstCalcs, TheBuiltScenarioIsTheGamesOwnYearEndOnTheAuthoredWorld)
{
    // Two preparations: the first on the authored world, then a second on the input LastYearInput
    // builds per file from the authored bytes and the first run's bytes; derived fields of the
    // built files must equal this second run's, authored fields the generator's.
    const Files first = RunPreparation(authored_, scratch_ / "authored", "fc1");
    Files input;
    for (const firstcalcs::TWorldFile& f : firstcalcs::WorldFiles())
        input[f.Scenario] = firstcalcs::LastYearInput(*f.Layout, authored_.at(f.Scenario), first.at(f.Scenario));
    const Files run = RunPreparation(input, scratch_ / "authored", "fc2");
    const Files built = ScenarioFiles(VV_GAMEDIR);
    int grown = 0;
    for (const firstcalcs::TWorldFile& f : firstcalcs::WorldFiles()) {
        const TRecordLayout& l = *f.Layout;
        // Both sides must hold exactly records × record size; the memcmp offsets below assume it,
        // so a short file stops the test instead of reading past its end.
        const size_t bytes = size_t(l.Bytes) * size_t(f.Records);
        ASSERT_EQ(built.at(f.Scenario).size(), bytes) << f.Scenario;
        ASSERT_EQ(run.at(f.Scenario).size(), bytes) << f.Working;
        for (int r = 0; r < f.Records; ++r)
            for (int k = 0; k < l.FieldCount; ++k) {
                const TRecordField& fd = l.Fields[k];
                // Offset of the field in the flat file: record 2 of a 100-byte layout with the
                // field at offset 8 starts at 2 × 100 + 8 = 208.
                const size_t at = size_t(r) * l.Bytes + fd.Offset, n = (size_t)firstcalcs::FieldBytes(fd);
                const bool authored = firstcalcs::IsAuthored(l, fd.Name);
                const std::vector<uint8_t>& want = authored ? authored_.at(f.Scenario) : run.at(f.Scenario);
                EXPECT_EQ(std::memcmp(&built.at(f.Scenario)[at], &want[at], n), 0)
                    << f.Scenario << " record " << r << " " << fd.Name << (authored ? " (authored)" : " (derived)");
                // Counts authored fields the second run changed; a high count shows the built
                // files did not simply copy the run's output.
                if (authored && std::memcmp(&run.at(f.Scenario)[at], &want[at], n) != 0) ++grown;
            }
    }
    // The run does change authored figures (a year's growth, the damped
    // rates, the police levels): the files keep the tables' figures.
    EXPECT_GT(grown, 174);
}

// The first line is the header; each later line becomes a map from header name to cell, missing
// trailing cells left out and extra cells ignored; an empty line gives an empty row.
std::vector<std::map<std::string, std::string>> ReadTsv(const fs::path& p)
{
    std::ifstream in(p);
    std::vector<std::map<std::string, std::string>> rows;
    std::vector<std::string> head;
    for (std::string line; std::getline(in, line);) {
        std::vector<std::string> cols;
        std::stringstream ss(line);
        for (std::string c; std::getline(ss, c, '\t');) cols.push_back(c);
        if (head.empty()) {
            head = cols;
            continue;
        }
        std::map<std::string, std::string> row;
        for (size_t i = 0; i < head.size() && i < cols.size(); ++i) row[head[i]] = cols[i];
        rows.push_back(row);
    }
    return rows;
}

// A missing column is inserted as an empty string by operator[] (hence the non-const row) and
// reads as 0.
double Num(std::map<std::string, std::string>& row, const char* col) { return std::atof(row[col].c_str()); }

// The world of 1 January 1993 keeps the tables' figures, not those of a year
// later; what the year end derives is there.
TEST_F(FirstCalcs, TheTablesFiguresComeThroughUnchanged)
{
    const fs::path src = fs::path(VV_SOURCE_DIR) / "data" / "world";
    auto figures = ReadTsv(src / "figures.tsv");
    auto regions = ReadTsv(src / "regions.tsv");
    auto world = ReadTsv(src / "world.tsv");
    // Row i of figures is used as country i below, so the table must hold one row per country in
    // country order.
    ASSERT_EQ(figures.size(), 174u);
    ASSERT_EQ(regions.size(), 17u);
    ASSERT_EQ(world.size(), 1u);
    const Files built = ScenarioFiles(VV_GAMEDIR);
    for (int i = 0; i < NUM_COUNTRIES; ++i) {
        SCOPED_TRACE(figures[(size_t)i]["name"]);
        auto& f = figures[(size_t)i];
        TCountryRecord c;
        TCountryNumbers n;
        DecodeCountryRecord(&built.at("country.S0")[size_t(i) * COUNTRY_REC_BYTES], &c);
        DecodeCountryNumbers(&built.at("numbers.S0")[size_t(i) * NUMBERS_REC_BYTES], &n);
        // Exact comparisons against the table's units: population in millions × 1e6, GNP in
        // billions × 1e4, growth percent / 100 cast to float (2.5 becomes 0.025f), manpower in
        // thousands × 1000 rounded to a whole number.
        EXPECT_EQ(n.Population, Num(f, "population_m") * 1e6);
        EXPECT_EQ(c.GNP, Num(f, "gnp_busd") * 1e4);
        EXPECT_EQ(n.GNPGrowth, float(Num(f, "gnp_growth_pct") / 100.0));
        EXPECT_EQ(n.PopulationGrowth, float(Num(f, "pop_growth_pct") / 100.0));
        EXPECT_EQ(n.Manpower, (uint32_t)std::llround(Num(f, "manpower_k") * 1000.0));
        EXPECT_EQ(n.Ideology, f["ideology"][0]);
        EXPECT_EQ(n.Ethic, float(Num(f, "ethic")));
        EXPECT_EQ(n.Ambition, float(Num(f, "ambition")));
        EXPECT_EQ(c.PeaceLevel, Num(f, "peace_level"));
        EXPECT_EQ(c.NuclearWeaponsLevel, (int16_t)Num(f, "nuclear_level"));
        EXPECT_EQ(n.Warheads, (int16_t)Num(f, "warheads"));
        EXPECT_EQ(c.StrategicWeight, Num(f, "strategic_weight"));
        // Each country record is its own owner at the start.
        EXPECT_EQ(n.Owner, i);
        // Derived: every country has its share of the world and a budget.
        EXPECT_GT(c.TotalInfluence, 0.0);
        EXPECT_GE(c.MilitaryStrength, 1.0);
        EXPECT_GT(c.QualityOfLife, 0.0);
        EXPECT_GT(c.PerCapitaIncome, 0.0);
        TCountryStrategy s;
        DecodeCountryStrategy(&built.at("strategy.S0")[size_t(i) * STRATEGY_REC_BYTES], &s);
        EXPECT_GT(s.GovernmentBudget, 0.0);
    }
    for (int r = 0; r < NUM_REGIONS; ++r) {
        TRegionRecord R;
        DecodeRegionRecord(&built.at("region.S0")[size_t(r) * REGION_REC_BYTES], &R);
        EXPECT_EQ(R.RegionPeaceLevel, float(Num(regions[(size_t)r], "peace_level"))) << r;
        EXPECT_GT(R.GNPTotal, 0.0) << r;
    }
    TWorldRecord w;
    DecodeWorldRecord(built.at("world.S0").data(), &w);
    EXPECT_EQ(w.WorldPeaceLevel, float(Num(world[0], "peace_level")));
    // The year end's rankings: the U.S. leads the major powers and a team.
    EXPECT_EQ(w.MajorPowers[0], US_COUNTRY);
    EXPECT_EQ(w.TeamLeaders[0], US_COUNTRY);
    TCountryRecord us;
    DecodeCountryRecord(&built.at("country.S0")[size_t(US_COUNTRY) * COUNTRY_REC_BYTES], &us);
    // Only the low seven bits of Bloc are compared; the top bit is ignored.
    EXPECT_EQ(us.Bloc & 0x7F, 1);
}

// The tool gives the same bytes on every run, and those are the game
// directory's.
TEST_F(FirstCalcs, ThePreparationIsReproducible)
{
    // The firstcalcs tool takes the start-up files staged beside the game directory; without the
    // picture archive there it cannot run.
    const fs::path startup = fs::path(VV_GAMEDIR).parent_path() / "world_stage" / "startup";
    ASSERT_TRUE(fs::exists(startup / "vvimages.rle")) << startup;
    // Two runs into separate directories from the same authored files, each expected to exit with
    // 0; on failure both its logs are shown.
    for (const char* out : {"a", "b"}) {
        const fs::path log = scratch_ / (std::string(out) + ".log");
        ASSERT_EQ(gamerun::Exec(gamerun::BuildDir() / "bin" / "firstcalcs", scratch_, {},
                                {scratch_ / "authored", startup, scratch_ / out}, log, 120),
                  0)
            << gamerun::ReadText(log) << gamerun::ReadText(log.string() + ".err");
    }
    const Files a = ScenarioFiles(scratch_ / "a"), b = ScenarioFiles(scratch_ / "b"), built = ScenarioFiles(VV_GAMEDIR);
    for (const auto& [name, bytes] : a) {
        // Guards against two missing files comparing equal as two empty vectors.
        EXPECT_FALSE(bytes.empty()) << name;
        EXPECT_EQ(bytes, b.at(name)) << name;
        EXPECT_EQ(bytes, built.at(name)) << name;
    }
    // misc2.S0 is checked on its own, as it is not among the world files compared above.
    EXPECT_EQ(Bytes(scratch_ / "a" / "misc2.S0"), Bytes(fs::path(VV_GAMEDIR) / "misc2.S0"));
}

class FirstCalcsAgain : public gamerun::GameDirTest {};

} // namespace

TEST_F(FirstCalcsAgain, PreparesThePreparedWorldHeadless)
{
    // PrepareAndCheck runs in the fixture's game directory; the report holds the rows it wrote,
    // checked here: every range count 0, the U.S. a major power, at least one country in a team
    // and the world peace level between 1 and 6.
    const gamerun::TReport rep = game_.Run(PrepareAndCheck);
    EXPECT_ROW(rep, "records", {{"country", NUM_COUNTRIES},
                                {"numbers", NUM_COUNTRIES},
                                {"strategy", NUM_COUNTRIES},
                                {"morenums", NUM_COUNTRIES},
                                {"world", 1}});
    EXPECT_ROW(rep, "countries outside their ranges",
               "influence=0|qualityOfLife=0|weights=0|budgets=0|anxieties=0|tradeStatus=0");
    EXPECT_ROW(rep, "world", "usMajorPower=1");
    EXPECT_GT(rep.Number("world", "inTeams"), 0);
    EXPECT_GE(rep.Number("world", "firstTeamLeader"), 0);
    EXPECT_GE(rep.Number("world", "peace"), 1);
    EXPECT_LE(rep.Number("world", "peace"), 6);
    EXPECT_FALSE(fs::exists(game_.Dir / "OOPS.txt"));
}
