// The starting world as the generator builds it, checked against the rules
// the game's code relies on.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <fstream>
#include <limits>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "shell/records.h"
#include "sim/simrecords.h"
#include "tools/worldcheck.h"

namespace fs = std::filesystem;

namespace {

// The world tool is found next to the running test binary by reading /proc/self/exe, so these
// tests need procfs and the tool built into the same directory.
fs::path ToolPath() { return fs::read_symlink("/proc/self/exe").parent_path() / "world"; }

// Creates the output directory, then runs the generator on a table directory. The paths are
// single-quoted for the shell and stderr is dropped, so a failure shows only as the non-zero
// std::system status that callers compare against zero.
int RunWorld(const fs::path& src, const fs::path& out) {
  fs::create_directories(out);
  std::string cmd = ToolPath().string() + " '" + src.string() + "' '" + out.string() + "' 2>/dev/null";
  return std::system(cmd.c_str());
}

// Reads a whole file as raw bytes. A file that cannot be opened yields an empty vector rather than
// an error, which the size checks in the tests then catch.
std::vector<uint8_t> Bytes(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), {});
}

// Returns the file's lines without their newlines. A missing file gives an empty list.
std::vector<std::string> Lines(const fs::path& p) {
  std::ifstream in(p);
  std::vector<std::string> v;
  std::string l;
  while (std::getline(in, l)) v.push_back(l);
  return v;
}

// Runs the generator once for the whole suite into a per-process temporary directory, and every
// test reads that shared output. dir_ and rc_ are static because SetUpTestSuite and
// TearDownTestSuite are static.
class World : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    dir_ = fs::temp_directory_path() / ("vv_world_" + std::to_string(getpid()));
    fs::remove_all(dir_);
    // The status is kept rather than asserted here, and SetUp checks it, so each test stops with
    // the same message when the generator failed.
    rc_ = RunWorld(fs::path(VV_SOURCE_DIR) / "data" / "world", dir_);
  }
  static void TearDownTestSuite() { fs::remove_all(dir_); }
  void SetUp() override { ASSERT_EQ(rc_, 0) << "the world generator failed"; }
  static fs::path dir_;
  static int rc_;
};
fs::path World::dir_;
// -1 stands for "not run"; any non-zero value makes SetUp fail.
int World::rc_ = -1;

TEST_F(World, FilesHaveTheirRecordSizes) {
  // Each size is a record count times a record size: 174 country records for the per-country
  // files, 17 region records of 210 bytes, single fixed blocks for world, damage, fallflag and
  // misc, and an empty queue.s0.
  const struct { const char* Name; size_t Size; } files[] = {
      {"country.S0", 174 * 202}, {"numbers.S0", 174 * 61}, {"morenums.S0", 174 * 31},
      {"strategy.S0", 174 * 160}, {"asset.S0", 174 * 180}, {"region.S0", 17 * 210},
      {"world.S0", 306},         {"damage.S0", 1392},       {"fallflag.S0", 348},
      {"misc.S0", 409},          {"CONTIG.FIL", 174 * 42},  {"queue.s0", 0}};
  for (auto& f : files) EXPECT_EQ(fs::file_size(dir_ / f.Name), f.Size) << f.Name;
  // A new world finds every file a saved world and its installation need.
  auto filelist = Lines(dir_ / "filelist.xfr");
  auto scenlist = Lines(dir_ / "scenlist.xfr");
  for (const std::string& f : filelist) {
    // Keeps the stem up to and including the first dot, so an entry "numbers.S1" leads to a check
    // for "numbers.S0". An entry without a dot gives npos + 1 = 0 and an empty stem.
    std::string stem = f.substr(0, f.find('.') + 1);
    EXPECT_TRUE(fs::exists(dir_ / (stem + "S0"))) << f;
    EXPECT_NE(std::find(scenlist.begin(), scenlist.end(), f), scenlist.end()) << f;
  }
  // These stems must appear in scenlist bare, each with its trailing dot and no suffix.
  for (const char* s : {"misc.", "misc2.", "fallflag.", "queue."})
    EXPECT_NE(std::find(scenlist.begin(), scenlist.end(), s), scenlist.end()) << s;
}

TEST_F(World, NamesFollowTheLocatorTableAndTheArticleList) {
  auto names = Lines(dir_ / "cnames.txt");
  ASSERT_EQ(names.size(), 174u);
  ASSERT_EQ(Lines(dir_ / "rnames.txt").size(), 17u);
  // The table has 25 letters; first[k] is the index of the first name that starts with letters[k],
  // and the scan stops at the first hit. Because the list must also be sorted, this fixes how many
  // names each letter has: 9 names start with A (indices 0 to 8).
  const char letters[] = "ABCDEFGHIJKLMNOPQRSTUVWYZ";
  const int first[] = {0, 9, 25, 40, 43, 50, 55, 66, 69, 77, 80, 86, 94,
                       108, 117, 118, 127, 128, 131, 149, 158, 165, 168, 170, 171};
  for (int k = 0; k < 25; k++) {
    int at = -1;
    for (int i = 0; i < 174 && at < 0; i++)
      if (names[size_t(i)][0] == letters[k]) at = i;
    EXPECT_EQ(at, first[k]) << letters[k];
  }
  for (size_t i = 0; i < names.size(); i++) EXPECT_LE(names[i].size(), 75u);
  EXPECT_TRUE(std::is_sorted(names.begin(), names.end()));
  EXPECT_EQ(names[162], "United States");
  EXPECT_EQ(names[129], "Russia");
  // The names that take "The " are exactly the game's list.
  std::set<std::string> withThe = {"Central African Republic", "Dominican Republic",
      "Federal Republic of Yugoslavia", "Marshall Islands", "Netherlands", "Philippines",
      "United Arab Emirates", "United Kingdom", "United States"};
  // These are indices into the sorted name list. 162 must be "United States", as checked above,
  // and the set comparison requires the nine listed names and no others.
  const int articles[] = {28, 42, 50, 99, 110, 123, 160, 161, 162};
  std::set<std::string> listed;
  for (int i : articles) listed.insert(names[size_t(i)]);
  EXPECT_EQ(listed, withThe);
}

TEST_F(World, RegionMembersAndNeighbours) {
  // REGIONS.DAT is decoded into 17 blocks. Each block takes 5 bytes plus 3 per member, so a block
  // of 4 members takes 17 bytes. The running offset must find the 0x40 head of each block and end
  // exactly at the file size.
  auto d = Bytes(dir_ / "REGIONS.DAT");
  std::vector<TRegionBlock> blocks;
  ASSERT_TRUE(DecodeRegionMembers(d.data(), d.size(), 17, &blocks));
  size_t used = 0;
  std::vector<int> core(174, 0);
  for (auto& b : blocks) {
    EXPECT_EQ(d[used], 0x40);  // the year-end reader scans for this head
    used += 5 + 3 * b.Members.size();
    EXPECT_LE(b.Members.size(), 30u);
    std::set<int> seen;
    for (auto& m : b.Members) {
      ASSERT_GE(m.Country, 0);
      ASSERT_LT(m.Country, 174);
      EXPECT_TRUE(seen.insert(m.Country).second);
      // Only members of kind 'C' are counted. Every country must be core to exactly one region,
      // while other kinds may repeat across regions.
      if (m.Kind == 'C') core[size_t(m.Country)]++;
    }
  }
  EXPECT_EQ(used, d.size());
  for (int i = 0; i < 174; i++) EXPECT_EQ(core[size_t(i)], 1) << "country " << i;

  auto c = Bytes(dir_ / "CONTIG.FIL");
  std::vector<TNeighbourList> nb(174);
  // CONTIG.FIL holds one 42-byte neighbour list per country, in country order.
  for (int i = 0; i < 174; i++) DecodeNeighbourList(&c[size_t(i) * 42], &nb[size_t(i)]);
  // Each list holds at most 20 distinct valid countries and never the country itself. Contiguity
  // must be symmetric: if i lists j, then j must list i.
  for (int i = 0; i < 174; i++) {
    const TNeighbourList& l = nb[size_t(i)];
    ASSERT_GE(l.Count, 0);
    ASSERT_LE(l.Count, 20);
    std::set<int> seen;
    for (int k = 0; k < l.Count; k++) {
      int j = l.Countries[k];
      ASSERT_TRUE(j >= 0 && j < 174 && j != i) << i;
      EXPECT_TRUE(seen.insert(j).second) << i << " lists " << j << " twice";
      const TNeighbourList& back = nb[size_t(j)];
      EXPECT_NE(std::find(back.Countries, back.Countries + back.Count, i), back.Countries + back.Count)
          << i << " and " << j;
    }
  }
}

// The generator writes the tables' figures and only the inputs the
// preparation run reads before computing them; the rest is the run's.
TEST_F(World, AuthoredFiguresAndRunInputs) {
  auto cr = Bytes(dir_ / "country.S0"), nr = Bytes(dir_ / "numbers.S0");
  for (int i = 0; i < 174; i++) {
    SCOPED_TRACE(i);
    TCountryRecord r;
    TCountryNumbers n;
    DecodeCountryRecord(&cr[size_t(i) * 202], &r);
    DecodeCountryNumbers(&nr[size_t(i) * 61], &n);
    EXPECT_GT(r.GNP, 0);
    EXPECT_TRUE(r.PeaceLevel >= 1 && r.PeaceLevel <= 6);
    EXPECT_TRUE(r.NuclearWeaponsLevel >= 0 && r.NuclearWeaponsLevel <= 6);
    EXPECT_TRUE(r.StrategicWeight >= 1 && r.StrategicWeight <= 10);
    EXPECT_TRUE(n.PoliceLevel >= 1 && n.PoliceLevel <= 4);
    EXPECT_TRUE(n.Ethic >= 1 && n.Ethic <= 6);
    EXPECT_TRUE(n.Ambition >= 0 && n.Ambition <= 6);
    EXPECT_NE(std::string("ABCDEFGHJKLM").find(n.Ideology), std::string::npos);
    EXPECT_EQ(n.Owner, i);
    // Manpower may not exceed 30 % of the population after truncation. For a population of
    // 1,000,001 the limit is 300,000.
    EXPECT_LE(n.Manpower, std::trunc(n.Population * 0.3));
    EXPECT_GE(n.Warheads, 0);
    // The defence share is the history of the targets; the opening Quality
    // of Life reads the income.
    EXPECT_EQ(r.DefenseTarget, r.DefenseShare);
    EXPECT_EQ(r.PrevDefenseTarget, r.DefenseShare);
    EXPECT_EQ(r.OlderDefenseTarget, r.DefenseShare);
    // Income per head is GNP * 100000 / population, equal to within a few units in the last place.
    // A GNP of 50 and a population of 5,000,000 give 1.0.
    EXPECT_DOUBLE_EQ(r.PerCapitaIncome, r.GNP * 100000.0 / n.Population);
    // Nothing the year end computes.
    EXPECT_EQ(r.TotalInfluence, 0);
    EXPECT_EQ(r.MilitaryStrength, 0);
    EXPECT_EQ(r.QualityOfLife, 0);
    EXPECT_EQ(r.Bloc, 0);
  }
  // A new world carries no strategy or asset figures at all; every byte of both files is zero.
  EXPECT_EQ(Bytes(dir_ / "strategy.S0"), std::vector<uint8_t>(174 * 160, 0));
  EXPECT_EQ(Bytes(dir_ / "asset.S0"), std::vector<uint8_t>(174 * 180, 0));
  auto rr = Bytes(dir_ / "region.S0");
  EXPECT_EQ(GetF32(&rr[10 * 210 + 206]), 1.0f);  // East Africa at war
  for (int g = 0; g < 17; g++) {
    TRegionRecord R;
    DecodeRegionRecord(&rr[size_t(g) * 210], &R);
    EXPECT_TRUE(R.RegionPeaceLevel >= 1 && R.RegionPeaceLevel <= 6);
    // -1 in the first slot means no dominant group has been ranked yet.
    EXPECT_EQ(R.RegionalDominantGroup[0], -1);
  }
  TWorldRecord w;
  DecodeWorldRecord(Bytes(dir_ / "world.S0").data(), &w);
  // The look-ups before the first ranking find the U.S. among the powers.
  EXPECT_EQ(w.MajorPowers[0], 162);
  EXPECT_EQ(w.MajorPowers[1], -1);
  EXPECT_EQ(w.TeamLeaders[0], -1);
  EXPECT_TRUE(w.WorldPeaceLevel >= 1 && w.WorldPeaceLevel <= 6);
}

// The game directory sits beside the tool's directory, one level up from it.
fs::path GameDir() { return ToolPath().parent_path().parent_path() / "gamedir"; }

// Runs the tool in --check mode, which reads the authored tables and a prepared directory. Zero
// means every figure passed.
int CheckPrepared(const fs::path& dir) {
  std::string cmd = ToolPath().string() + " --check '" + VV_SOURCE_DIR + "/data/world' '" + dir.string() + "' 2>/dev/null";
  return std::system(cmd.c_str());
}

// The prepared world of the game directory passes every range check; a
// figure out of its range or not a number fails the check.
TEST(WorldCheck, HoldsThePreparedWorldToTheGamesRanges) {
  if (!fs::exists(GameDir() / "country.S0")) GTEST_SKIP() << "no game directory built";
  EXPECT_EQ(CheckPrepared(GameDir()), 0);
  fs::path dir = fs::temp_directory_path() / ("vv_world_check_" + std::to_string(getpid()));
  // Each fault writes one double at a byte offset made of record index times record size plus a
  // field offset. For example, 70 * 202 + 32 = 14172 in country.S0.
  const struct { const char* File; size_t At; double Value; } faults[] = {
      {"country.S0", 70 * 202 + 32, 150.0},                  // India's TI
      {"country.S0", 162 * 202 + 177, std::nan("")},         // the U.S. Quality of Life
      {"strategy.S0", 31 * 160 + 8, -1.0},                   // China's military anxiety
      {"world.S0", 0, std::numeric_limits<double>::infinity()},  // world GNP
  };
  for (auto& f : faults) {
    SCOPED_TRACE(f.File);
    fs::remove_all(dir);
    fs::create_directories(dir);
    // Each fault gets a fresh copy of the seven files, so the check sees only the one value
    // planted for it.
    for (const char* name : {"country.S0", "numbers.S0", "morenums.S0", "strategy.S0", "asset.S0", "region.S0", "world.S0"})
      fs::copy_file(GameDir() / name, dir / name);
    auto b = Bytes(dir / f.File);
    // PutF64 writes 8 bytes, so each offset must start a double field of its record.
    PutF64(&b[f.At], f.Value);
    std::ofstream(dir / f.File, std::ios::binary).write((const char*)b.data(), (std::streamsize)b.size());
    EXPECT_NE(CheckPrepared(dir), 0);
  }
  // The U.S. no longer a major power.
  fs::remove_all(dir);
  fs::create_directories(dir);
  for (const char* name : {"country.S0", "numbers.S0", "morenums.S0", "strategy.S0", "asset.S0", "region.S0", "world.S0"})
    fs::copy_file(GameDir() / name, dir / name);
  auto w = Bytes(dir / "world.S0");
  // Scans 15 two-byte entries from offset 158 of world.S0 and replaces every 162 with 0. The list
  // keeps its length but no longer holds the U.S.
  for (int k = 0; k < 15; k++)
    if (GetI16(&w[158 + 2 * k]) == 162) PutI16(&w[158 + 2 * k], 0);
  std::ofstream(dir / "world.S0", std::ios::binary).write((const char*)w.data(), (std::streamsize)w.size());
  EXPECT_NE(CheckPrepared(dir), 0);
  fs::remove_all(dir);
}

// A world in play may go where play takes it within the game's own bounds,
// where the starting world may not; not a number fails both.
TEST(WorldCheck, AWorldInPlayKeepsTheGamesOwnBounds) {
  if (!fs::exists(GameDir() / "country.S0")) GTEST_SKIP() << "no game directory built";
  worldcheck::TWorldFigures prepared;
  // Decodes a file into a vector whose length is already set, so the sizes of the TWorldFigures
  // containers decide the expected record counts. The ASSERT inside the lambda only returns from
  // the lambda, and the test continues.
  auto load = [&](const char* name, size_t bytes, auto decode, auto& out) {
    auto b = Bytes(GameDir() / name);
    ASSERT_EQ(b.size(), bytes * out.size()) << name;
    for (size_t i = 0; i < out.size(); i++) decode(&b[i * bytes], &out[i]);
  };
  load("country.S0", 202, DecodeCountryRecord, prepared.C);
  load("numbers.S0", 61, DecodeCountryNumbers, prepared.N);
  load("morenums.S0", 31, DecodeCountryMoreNums, prepared.M);
  load("strategy.S0", 160, DecodeCountryStrategy, prepared.S);
  load("asset.S0", 180, DecodeCountryAssets, prepared.A);
  load("region.S0", 210, DecodeRegionRecord, prepared.R);
  DecodeWorldRecord(Bytes(GameDir() / "world.S0").data(), &prepared.W);
  // Counts the reported faults; starting chooses the stricter rules for a new world over those for
  // a world in play.
  auto faults = [](const worldcheck::TWorldFigures& w, bool starting) {
    int n = 0;
    worldcheck::CheckWorldFigures(w, starting, [&](const std::string&) { n++; });
    return n;
  };
  // Both modes must accept the unchanged prepared world, so any fault found below comes from the
  // single change of its case.
  ASSERT_EQ(faults(prepared, true), 0);
  ASSERT_EQ(faults(prepared, false), 0);
  // The team leader is taken from the prepared world for the case that moves the leader out of its
  // team, so it must exist.
  int leader = prepared.W.TeamLeaders[0];
  ASSERT_GE(leader, 0);
  const struct {
    const char* What;
    std::function<void(worldcheck::TWorldFigures&)> Change;
    bool InPlay;  // passes in play
  } cases[] = {
      {"no army after an action", [](auto& w) { w.C[5].MilitaryStrength = 0; }, true},
      {"an in-year economic anxiety of 435", [](auto& w) { w.S[5].EconomicThreatAnxiety = 435; }, true},
      {"a military anxiety of 101", [](auto& w) { w.S[5].MilitaryThreatAnxiety = 101; }, false},
      {"three billion people", [](auto& w) { w.N[70].Population = 3e9; }, true},
      {"an occupied country", [](auto& w) { w.N[5].Owner = 6; }, true},
      {"a U.S. espionage budget below 0", [](auto& w) { w.S[162].EspionageBudget = -2e9; }, true},
      {"another country's espionage budget below 0", [](auto& w) { w.S[5].EspionageBudget = -2e9; }, false},
      {"a team leader out of its team", [&](auto& w) { w.C[leader].Bloc = 0; }, true},
      {"an income per head of two million", [](auto& w) { w.C[84].PerCapitaIncome = 2e6; }, false},
      {"a population not a number", [](auto& w) { w.N[5].Population = std::nan(""); }, false},
  };
  // Every change must fail the starting check. InPlay says whether the looser in-play check
  // accepts it: three billion people fail as a start but pass in play, while a military anxiety of
  // 101 fails both.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.What);
    worldcheck::TWorldFigures w = prepared;
    c.Change(w);
    EXPECT_NE(faults(w, true), 0);
    EXPECT_EQ(faults(w, false) == 0, c.InPlay);
  }
}

// The prepared world of the game directory, figure by figure.
TEST(PreparedWorld, FiguresStayInTheirRanges) {
  const fs::path dir_ = GameDir();
  if (!fs::exists(dir_ / "country.S0")) GTEST_SKIP() << "no game directory built";
  auto cr = Bytes(dir_ / "country.S0"), nr = Bytes(dir_ / "numbers.S0"), sr = Bytes(dir_ / "strategy.S0");
  auto mr = Bytes(dir_ / "morenums.S0");
  for (int i = 0; i < 174; i++) {
    SCOPED_TRACE(i);
    TCountryRecord r;
    TCountryNumbers n;
    TCountryStrategy s;
    TCountryMoreNums m;
    DecodeCountryRecord(&cr[size_t(i) * 202], &r);
    DecodeCountryNumbers(&nr[size_t(i) * 61], &n);
    DecodeCountryStrategy(&sr[size_t(i) * 160], &s);
    DecodeCountryMoreNums(&mr[size_t(i) * 31], &m);
    EXPECT_TRUE(r.LER >= 0 && r.LER <= 1);
    EXPECT_TRUE(r.QualityOfLife >= 0 && r.QualityOfLife <= 1);
    for (double v : {r.TotalInfluence, r.MilitaryInfluence, r.EconomicInfluence, r.NuclearInfluence})
      EXPECT_TRUE(v >= 0 && v <= 100);
    EXPECT_GT(r.GNP, 0);
    EXPECT_TRUE(r.PeaceLevel >= 1 && r.PeaceLevel <= 6);
    EXPECT_GE(r.MilitaryStrength, 1.0);
    EXPECT_TRUE(r.NuclearWeaponsLevel >= 0 && r.NuclearWeaponsLevel <= 6);
    // The ideology pass gives 1..8 and moves some by -2 .. +3.
    EXPECT_TRUE(r.IdeologyStanding >= -1 && r.IdeologyStanding <= 11);
    // Only the low seven bits of Bloc are held to 20 or less; the top bit may be set.
    EXPECT_LE(r.Bloc & 0x7F, 20);
    EXPECT_GE(r.MilitarySpending, 0);
    // The monthly upkeep of the run takes the police level from the ethic.
    EXPECT_TRUE(n.PoliceLevel >= 0 && n.PoliceLevel <= 4);
    EXPECT_TRUE(n.SocialOutcry >= 0 && n.SocialOutcry <= 100);
    EXPECT_TRUE(n.Ethic >= 1 && n.Ethic <= 6);
    EXPECT_TRUE(n.Ambition >= 0 && n.Ambition <= 6);
    EXPECT_NE(std::string("ABCDEFGHJKLM").find(n.Ideology), std::string::npos);
    EXPECT_EQ(n.Owner, i);
    EXPECT_LE(n.Manpower, std::trunc(n.Population * 0.3));
    EXPECT_GE(n.Warheads, 0);
    // Reads five consecutive doubles starting at NuclearThreatAnxiety, which relies on those five
    // anxiety fields lying next to each other in TCountryStrategy.
    const double* an = &s.NuclearThreatAnxiety;
    for (int k = 0; k < 5; k++) EXPECT_TRUE(an[k] >= 0 && an[k] <= 100);
    // Each trade status entry must be between 1 and 4.
    for (uint8_t t : m.TradeStatus) EXPECT_TRUE(t >= 1 && t <= 4);
  }
  auto rr = Bytes(dir_ / "region.S0");
  for (int g = 0; g < 17; g++) {
    TRegionRecord R;
    DecodeRegionRecord(&rr[size_t(g) * 210], &R);
    EXPECT_TRUE(R.RegionPeaceLevel >= 1 && R.RegionPeaceLevel <= 6);
    EXPECT_GT(R.GNPTotal, 0);
  }
  EXPECT_EQ(GetF32(&rr[10 * 210 + 206]), 1.0f);  // East Africa at war
  TWorldRecord w;
  DecodeWorldRecord(Bytes(dir_ / "world.S0").data(), &w);
  // The U.S. may be in any slot of MajorPowers once the run has ranked the powers, but it must
  // lead the first team.
  EXPECT_NE(std::find(std::begin(w.MajorPowers), std::end(w.MajorPowers), 162), std::end(w.MajorPowers));
  EXPECT_TRUE(w.WorldPeaceLevel >= 1 && w.WorldPeaceLevel <= 6);
  EXPECT_EQ(w.TeamLeaders[0], 162);
}

TEST_F(World, MiscHoldsTheNewWorldsClockAndBudget) {
  auto m = Bytes(dir_ / "misc.S0");
  // The counter at offset 0 starts at zero, and the float at offset 4 starts at 50.
  EXPECT_EQ(GetI32(&m[0]), 0);
  EXPECT_EQ(GetF32(&m[4]), 50.0f);
  // Each date field is a NUL-terminated string at a fixed offset; STREQ reads up to the NUL.
  EXPECT_STREQ(reinterpret_cast<const char*>(&m[18]), "Fri");
  EXPECT_STREQ(reinterpret_cast<const char*>(&m[22]), "Jan");
  EXPECT_STREQ(reinterpret_cast<const char*>(&m[26]), "1993");
  // The budget figures are an array of doubles starting at byte 49, so entry 14 sits at byte 49 +
  // 112 = 161.
  EXPECT_EQ(GetF64(&m[49 + 8 * 14]), 301.6e9);   // enacted defense
  EXPECT_EQ(GetF64(&m[49 + 8 * 13]), -1.5e12);   // national debt
  EXPECT_EQ(GetF64(&m[49 + 8 * 18]), 0.155);     // enacted personal tax
  EXPECT_EQ(GetF64(&m[49 + 8 * 37]), 0.107);     // corporate tax base
  EXPECT_EQ(GetF64(&m[49 + 8 * 38]), 0.084);     // tariff tax base
  for (int i : {35, 36, 39, 43}) EXPECT_EQ(GetF64(&m[49 + 8 * i]), 0.0) << "drift " << i;
  auto m2 = Bytes(dir_ / "misc2.S0");
  // misc2.S0 is exactly 74 bytes, so its last int32 at offset 70 is the final field.
  ASSERT_EQ(m2.size(), 74u);
  EXPECT_EQ(GetI32(&m2[70]), 0);  // empty voice queue
}

// A table that breaks a rule stops the build instead of writing a world.
TEST(WorldGenerator, RefusesABrokenTable) {
  fs::path src = fs::temp_directory_path() / ("vv_world_bad_" + std::to_string(getpid()));
  fs::path out = src / "out";
  fs::remove_all(src);
  fs::create_directories(src);
  for (const char* f : {"countries.tsv", "figures.tsv", "regions.tsv", "world.tsv"})
    fs::copy_file(fs::path(VV_SOURCE_DIR) / "data" / "world" / f, src / f);
  // The unchanged copy must build first, so the later refusal comes only from the single edited
  // cell.
  ASSERT_EQ(RunWorld(src, out), 0);
  // Ethic out of its range for one country.
  std::ifstream in(src / "figures.tsv");
  std::stringstream ss;
  ss << in.rdbuf();
  in.close();
  std::string t = ss.str();
  // Searching with the leading newline matches the start of India's row and skips any other line
  // that holds the same text. at points at that newline, and the row is the text between it and
  // the next newline.
  size_t at = t.find("\n70\tIndia\t");
  ASSERT_NE(at, std::string::npos);
  size_t end = t.find('\n', at + 1);
  std::string row = t.substr(at + 1, end - at - 1);
  std::vector<std::string> cols;
  std::stringstream rs(row);
  for (std::string c; std::getline(rs, c, '\t');) cols.push_back(c);
  // The tenth column is the ethic; 7.5 lies above the range of 1 to 6 that the world tests
  // require.
  cols[9] = "7.5";  // ethic
  std::string fixed;
  for (size_t i = 0; i < cols.size(); i++) fixed += (i ? "\t" : "") + cols[i];
  // The row is replaced in place, so every other line of figures.tsv stays byte for byte the same.
  t.replace(at + 1, row.size(), fixed);
  fs::remove_all(out);
  std::ofstream(src / "figures.tsv") << t;
  EXPECT_NE(RunWorld(src, out), 0);
  // A refused table must leave no country.S0 behind, not even a partial one.
  EXPECT_FALSE(fs::exists(out / "country.S0"));
  fs::remove_all(src);
}

// A copy of the authored tables with one figures.tsv cell replaced.
class PlantedTable : public ::testing::Test {
 protected:
  // The parametrised test calls SetUp again for each case, so every case starts from freshly
  // copied authored tables.
  void SetUp() override {
    src_ = fs::temp_directory_path() / ("vv_world_plant_" + std::to_string(getpid()));
    fs::remove_all(src_);
    fs::create_directories(src_);
    for (const char* f : {"countries.tsv", "figures.tsv", "regions.tsv", "world.tsv"})
      fs::copy_file(fs::path(VV_SOURCE_DIR) / "data" / "world" / f, src_ / f);
  }
  void TearDown() override { fs::remove_all(src_); }
  void Plant(int country, const std::string& column, const std::string& value) {
    std::vector<std::string> lines = Lines(src_ / "figures.tsv");
    auto split = [](const std::string& l) {
      std::vector<std::string> cols;
      std::stringstream ss(l);
      for (std::string c; std::getline(ss, c, '\t');) cols.push_back(c);
      // getline drops an empty last field, so a trailing tab adds it back; otherwise a blank last
      // column would shift the row's width.
      if (!l.empty() && l.back() == '\t') cols.push_back("");
      return cols;
    };
    std::vector<std::string> head = split(lines[0]);
    size_t at = std::find(head.begin(), head.end(), column) - head.begin();
    ASSERT_LT(at, head.size()) << column;
    std::vector<std::string> cols = split(lines[size_t(country) + 1]);
    // Short rows are padded to the header's width, so a column past the row's end can still be
    // planted.
    cols.resize(head.size());
    cols[at] = value;
    std::string row;
    for (size_t i = 0; i < cols.size(); i++) row += (i ? "\t" : "") + cols[i];
    lines[size_t(country) + 1] = row;
    std::ofstream out(src_ / "figures.tsv");
    for (const std::string& l : lines) out << l << "\n";
  }
  // Removes the previous output first, so a failed build cannot leave an earlier world in place.
  int Build() {
    fs::remove_all(src_ / "out");
    return RunWorld(src_, src_ / "out");
  }
  fs::path src_;
};

// Growth rates are rates a country kept up over 1993-2000: a one-year shock
// such as Kuwait's population change of 1992 is refused unless its source is
// recorded, and a recorded source must stand for a rate outside the bounds.
TEST_F(PlantedTable, GrowthRatesBeyondWhatCountriesSustainedNeedASource) {
  ASSERT_EQ(Build(), 0);
  const struct {
    const char* What;
    const char* Column;
    const char* Value;
    const char* Exception;
    bool Builds;
  } cases[] = {
      {"a population falling 15 % a year", "pop_growth_pct", "-15.0", "", false},
      {"the same with its source", "pop_growth_pct", "-15.0", "a census of the year", true},
      {"a population growing 5.1 % a year", "pop_growth_pct", "5.1", "", false},
      {"the bounds themselves", "pop_growth_pct", "-3.0", "", true},
      {"an economy growing 40 % a year", "gnp_growth_pct", "40.0", "", false},
      {"an economy shrinking 15 % a year", "gnp_growth_pct", "-15.0", "", true},
      {"an economy shrinking 15.5 % a year", "gnp_growth_pct", "-15.5", "", false},
      {"a source for rates within the bounds", "gnp_growth_pct", "6.2", "a census of the year", false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.What);
    // Calling SetUp again wipes the source directory and copies the tables anew, so no case
    // inherits the previous case's planted cells.
    SetUp();
    Plant(84, c.Column, c.Value);  // Kuwait
    Plant(84, "growth_exception", c.Exception);
    // The cases mark the bounds: a population rate of -3.0 builds while 5.1 does not, a GNP rate
    // of -15.0 builds while -15.5 does not, and a source given for an in-bounds rate such as 6.2
    // is itself refused.
    EXPECT_EQ(Build() == 0, c.Builds);
  }
}

}  // namespace
