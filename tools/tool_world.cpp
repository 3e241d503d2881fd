// world: builds the starting world (scenario 0) and the name and member tables
// from the authored tables of data/world.
//
//   world <data/world directory> <output directory>
//   world --check <data/world directory> <directory of the prepared world>
//
// Writes cnames.txt, rnames.txt, REGIONS.DAT, CONTIG.FIL, the scenario files
// <stem>.S0 of every file of filelist.xfr, misc.S0, misc2.S0, fallflag.S0,
// queue.s0, filelist.xfr and scenlist.xfr. The scenario files hold the
// figures the tables give; every figure the year end computes is left to the
// game's own data-preparation run (the firstcalcs tool), which gets here only
// what it reads before computing it. The tables are checked against the rules
// the game relies on, and --check holds every field of the prepared world to
// the ranges the game keeps it in; any violation fails the build.
#include <algorithm>
#include <cmath>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "shell/records.h"
#include "sim/simrecords.h"
#include "tools/worldcheck.h"

namespace {

const int NUM_COUNTRIES = 174;
const int NUM_REGIONS = 17;
const int US = 162;
const double QOL_SCALE = 23134.4;  // the new world's Quality of Life divisor
// A new world draws the LER of every ideology but M; the monarchies of
// ideology M keep this one.
const double OPENING_LER = 0.6;
const char IDEOLOGY_LETTERS[] = "ABCDEFGHJKLM";

// The U.S. budget lines of a new world (dollars, tax rates as fractions).
const double US_PERSONAL_TAX = 0.155, US_CORPORATE_TAX = 0.55, US_SALES_TAX = 0.01,
             US_TARIFF = 0.04, US_DEFENSE = 301.6e9, US_SOCIAL = 763.2e9,
             US_INVESTMENT = 287.5e9, US_FOREIGN = 18.6e9, US_DEBT = -1.5e12;
// The shares of the corporate and tariff tax bases; their monthly drifts and
// the popularity and growth drifts start at 0 and are set by the year end.
const double US_CORPORATE_BASE = 0.107, US_TARIFF_BASE = 0.084;

int g_errors = 0;

void Fail(const char* fmt, ...) __attribute__((format(printf, 1, 2)));
void Fail(const char* fmt, ...) {
  va_list ap;
  va_start(ap, fmt);
  std::fprintf(stderr, "world: ");
  std::vfprintf(stderr, fmt, ap);
  std::fprintf(stderr, "\n");
  va_end(ap);
  g_errors++;
}

void Check(bool ok, const std::string& what) {
  if (!ok) Fail("%s", what.c_str());
}

void Range(double v, double lo, double hi, int country, const char* field) {
  if (!(v >= lo && v <= hi))
    Fail("country %d: %s = %g outside %g..%g", country, field, v, lo, hi);
}

// The numbers-record figures the tables give, as authored and as prepared.
void CheckTableNumbers(const TCountryNumbers& n, int i) {
  Range(n.Population, 1, 2e9, i, "Population");
  Range(n.PopulationGrowth, -100, 100, i, "PopulationGrowth");
  Range(n.GNPGrowth, -100, 100, i, "GNPGrowth");
  Range(n.Ethic, 1, 6, i, "Ethic");
  Range(n.Ambition, 0, 6, i, "Ambition");
  Range(n.Manpower, 0, std::trunc(n.Population * 0.3), i, "Manpower");
  Range(n.Warheads, 0, 32767, i, "Warheads");
  if (!std::strchr(IDEOLOGY_LETTERS, n.Ideology) || !n.Ideology) Fail("country %d: ideology letter", i);
}

using Table = std::vector<std::map<std::string, std::string>>;

Table ReadTsv(const std::string& path) {
  std::ifstream in(path);
  Table t;
  if (!in) {
    Fail("cannot read %s", path.c_str());
    return t;
  }
  std::string line;
  std::vector<std::string> head;
  while (std::getline(in, line)) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    std::vector<std::string> cols;
    std::stringstream ss(line);
    std::string c;
    while (std::getline(ss, c, '\t')) cols.push_back(c);
    if (line.size() && line.back() == '\t') cols.push_back("");
    if (head.empty()) {
      head = cols;
      continue;
    }
    if (line.empty()) continue;
    std::map<std::string, std::string> row;
    for (size_t i = 0; i < head.size(); i++) row[head[i]] = i < cols.size() ? cols[i] : "";
    t.push_back(row);
  }
  return t;
}

std::vector<int> IntList(const std::string& s) {
  std::vector<int> v;
  std::stringstream ss(s);
  std::string c;
  while (std::getline(ss, c, ','))
    if (!c.empty()) v.push_back(std::atoi(c.c_str()));
  return v;
}

double Num(const std::map<std::string, std::string>& row, const char* col) {
  auto it = row.find(col);
  if (it == row.end() || it->second.empty()) {
    Fail("missing column %s", col);
    return 0;
  }
  return std::atof(it->second.c_str());
}

struct Country {
  std::string Name, Article, Adjective;
  double GnpGrowthPct = 0, PopGrowthPct = 0;
  std::string GrowthException;  // the source of a rate outside the usual bounds
  int Core = -1;
  std::vector<int> Others, Neighbours;
  TCountryRecord C{};
  TCountryNumbers N{};
  TCountryMoreNums M{};
  TCountryStrategy S{};
  TCountryAssets A{};
};

struct Region {
  std::string Name;
  float Peace = 3;
  TRegionRecord R{};
};

std::vector<Country> g_c;
std::vector<Region> g_r;
TWorldRecord g_w{};

void LoadTables(const std::string& dir) {
  Table ct = ReadTsv(dir + "/countries.tsv");
  Table ft = ReadTsv(dir + "/figures.tsv");
  Table rt = ReadTsv(dir + "/regions.tsv");
  Table wt = ReadTsv(dir + "/world.tsv");
  Check(int(ct.size()) == NUM_COUNTRIES, "countries.tsv must have 174 rows");
  Check(int(ft.size()) == NUM_COUNTRIES, "figures.tsv must have 174 rows");
  Check(int(rt.size()) == NUM_REGIONS, "regions.tsv must have 17 rows");
  Check(wt.size() == 1, "world.tsv must have one row");
  if (g_errors) return;
  g_w.WorldPeaceLevel = float(Num(wt[0], "peace_level"));
  g_c.resize(NUM_COUNTRIES);
  g_r.resize(NUM_REGIONS);
  for (int i = 0; i < NUM_REGIONS; i++) {
    Check(int(Num(rt[i], "number")) == i, "regions.tsv out of order");
    g_r[i].Name = rt[i]["name"];
    g_r[i].Peace = float(Num(rt[i], "peace_level"));
  }
  for (int i = 0; i < NUM_COUNTRIES; i++) {
    Country& c = g_c[i];
    Check(int(Num(ct[i], "number")) == i, "countries.tsv out of order at " + std::to_string(i));
    Check(int(Num(ft[i], "number")) == i && ft[i]["name"] == ct[i]["name"],
          "figures.tsv row " + std::to_string(i) + " does not match countries.tsv");
    c.Name = ct[i]["name"];
    c.Article = ct[i]["article"].empty() ? "" : ct[i]["article"] + " ";
    c.Adjective = ct[i]["adjective"];
    c.Core = int(Num(ct[i], "core_region"));
    c.Others = IntList(ct[i]["other_regions"]);
    c.Neighbours = IntList(ct[i]["neighbours"]);
    auto& f = ft[i];
    TCountryNumbers& n = c.N;
    n.Population = Num(f, "population_m") * 1e6;
    n.PoliceLevel = Num(f, "police_level");
    c.PopGrowthPct = Num(f, "pop_growth_pct");
    c.GnpGrowthPct = Num(f, "gnp_growth_pct");
    c.GrowthException = f["growth_exception"];
    n.PopulationGrowth = float(c.PopGrowthPct / 100.0);
    n.GNPGrowth = float(c.GnpGrowthPct / 100.0);
    n.Manpower = uint32_t(std::llround(Num(f, "manpower_k") * 1000.0));
    n.Ethic = float(Num(f, "ethic"));
    n.Ideology = f["ideology"].empty() ? '?' : f["ideology"][0];
    n.Ambition = float(Num(f, "ambition"));
    n.Owner = int16_t(i);
    n.Warheads = int16_t(Num(f, "warheads"));
    TCountryRecord& r = c.C;
    r.GNP = Num(f, "gnp_busd") * 1e4;  // units of 100,000 dollars
    r.DefenseShare = float(Num(f, "defense_share_pct"));
    r.DefenseTarget = r.PrevDefenseTarget = r.OlderDefenseTarget = r.DefenseShare;
    r.PeaceLevel = Num(f, "peace_level");
    r.NuclearWeaponsLevel = int16_t(Num(f, "nuclear_level"));
    r.StrategicWeight = Num(f, "strategic_weight");
    // No country has a strategic multiplier or bonus of its own.
    r.StrategicBase = 1.0;
    r.StrategicBonus = 0;
    n.StaffReportFigure = uint32_t(r.GNP);
  }
}

// What the preparation run reads before it computes it: the defence share as
// the history of the defence targets, the per-capita income of the opening
// Quality of Life, the opening LER of the ideologies a new world does not
// draw, and "none" in every country list (the U.S. first among the major
// powers, as the look-ups before the first ranking expect).
void SetRunInputs() {
  for (int i = 0; i < NUM_COUNTRIES; i++) {
    TCountryRecord& r = g_c[i].C;
    r.DefenseTarget = r.PrevDefenseTarget = r.OlderDefenseTarget = r.DefenseShare;
    r.PerCapitaIncome = g_c[i].N.Population > 0 ? r.GNP * 100000.0 / g_c[i].N.Population : 0;
    r.LER = OPENING_LER;
  }
  for (Region& g : g_r) {
    g.R.RegionPeaceLevel = g.Peace;
    std::fill(std::begin(g.R.RegionalDominantGroup), std::end(g.R.RegionalDominantGroup), int16_t(-1));
    std::fill(std::begin(g.R.MaxCountries), std::end(g.R.MaxCountries), int16_t(-1));
  }
  for (int16_t* list : {g_w.DominantMilitaryGroup, g_w.MajorPowers, g_w.TeamLeaders})
    std::fill(list, list + NUM_MAJOR_POWERS, int16_t(-1));
  std::fill(std::begin(g_w.TerroristWatchList), std::end(g_w.TerroristWatchList), int16_t(-1));
  g_w.MajorPowers[0] = US;
  g_w.HostileMilitaryLeader = g_w.HostileNuclearLeader = g_w.HostileEconomicLeader = g_w.HostileIntelligenceLeader = -1;
}

// The yearly growth rates are rates a country sustained over 1993-2000: the
// game holds a falling rate for ever and damps a rising one only slowly, so a
// single year's shock would run the country away over a long game. A rate
// beyond what any country kept up then needs its source in growth_exception.
const double POP_GROWTH_LO = -3, POP_GROWTH_HI = 5, GNP_GROWTH_LO = -15, GNP_GROWTH_HI = 15;

void CheckGrowthRates() {
  for (int i = 0; i < NUM_COUNTRIES; i++) {
    const Country& c = g_c[i];
    bool popOut = !(c.PopGrowthPct >= POP_GROWTH_LO && c.PopGrowthPct <= POP_GROWTH_HI);
    bool gnpOut = !(c.GnpGrowthPct >= GNP_GROWTH_LO && c.GnpGrowthPct <= GNP_GROWTH_HI);
    if ((popOut || gnpOut) && c.GrowthException.empty()) {
      if (popOut)
        Fail("country %d: population growth %g%% a year outside %g..%g%% without a recorded source", i,
             c.PopGrowthPct, POP_GROWTH_LO, POP_GROWTH_HI);
      if (gnpOut)
        Fail("country %d: GNP growth %g%% a year outside %g..%g%% without a recorded source", i, c.GnpGrowthPct,
             GNP_GROWTH_LO, GNP_GROWTH_HI);
    }
    if (!popOut && !gnpOut && !c.GrowthException.empty())
      Fail("country %d: growth_exception given for rates within the bounds", i);
  }
}

// Range checks: the limits the game holds every figure to.
void Validate() {
  CheckGrowthRates();
  // Numbering fixed by the game's tables.
  static const struct { char L; int First; } locator[] = {
      {'A', 0}, {'B', 9}, {'C', 25}, {'D', 40}, {'E', 43}, {'F', 50}, {'G', 55}, {'H', 66},
      {'I', 69}, {'J', 77}, {'K', 80}, {'L', 86}, {'M', 94}, {'N', 108}, {'O', 117},
      {'P', 118}, {'Q', 127}, {'R', 128}, {'S', 131}, {'T', 149}, {'U', 158}, {'V', 165},
      {'W', 168}, {'Y', 170}, {'Z', 171}};
  for (auto& l : locator) {
    int first = -1;
    for (int i = 0; i < NUM_COUNTRIES && first < 0; i++)
      if (g_c[i].Name[0] == l.L) first = i;
    if (first != l.First) Fail("letter %c starts at %d, the locator jumps to %d", l.L, first, l.First);
  }
  for (int i = 1; i < NUM_COUNTRIES; i++)
    if (!(g_c[i - 1].Name < g_c[i].Name)) Fail("names not in alphabetical order at %d", i);
  static const int articles[] = {28, 42, 50, 99, 110, 123, 160, 161, 162};
  for (int i = 0; i < NUM_COUNTRIES; i++) {
    bool listed = std::find(std::begin(articles), std::end(articles), i) != std::end(articles);
    if (listed != (g_c[i].Article == "The ")) Fail("country %d: article disagrees with the game's list", i);
    if (g_c[i].Name.size() > 75 || g_c[i].Name.empty()) Fail("country %d: name length", i);
  }
  static const struct { int N; const char* Name; } fixed[] = {
      {31, "China"}, {53, "France"}, {60, "Greece"}, {70, "India"}, {73, "Iraq"},
      {75, "Israel"}, {118, "Pakistan"}, {129, "Russia"}, {131, "Saudi Arabia"},
      {156, "Turkey"}, {161, "United Kingdom"}, {162, "United States"}, {167, "Vietnam"}};
  for (auto& f : fixed)
    if (g_c[f.N].Name != f.Name) Fail("country %d must be %s", f.N, f.Name);
  // Regions and neighbours.
  std::vector<int> members(NUM_REGIONS);
  for (int i = 0; i < NUM_COUNTRIES; i++) {
    Country& c = g_c[i];
    if (c.Core < 0 || c.Core >= NUM_REGIONS) Fail("country %d: core region %d", i, c.Core);
    else members[c.Core]++;
    for (int g : c.Others) {
      if (g < 0 || g >= NUM_REGIONS || g == c.Core) Fail("country %d: other region %d", i, g);
      else members[g]++;
    }
    if (c.Neighbours.size() > NEIGHBOURS_MAX) Fail("country %d: more than 20 neighbours", i);
    std::vector<int> seen;
    for (int j : c.Neighbours) {
      if (j < 0 || j >= NUM_COUNTRIES || j == i) { Fail("country %d: bad neighbour %d", i, j); continue; }
      if (std::find(seen.begin(), seen.end(), j) != seen.end()) Fail("country %d: neighbour %d twice", i, j);
      seen.push_back(j);
      auto& back = g_c[j].Neighbours;
      if (std::find(back.begin(), back.end(), i) == back.end()) Fail("neighbours %d and %d not mutual", i, j);
    }
  }
  for (int g = 0; g < NUM_REGIONS; g++)
    if (members[g] > REGION_MEMBERS_MAX || members[g] == 0) Fail("region %d has %d members", g, members[g]);
  // The figures the tables give.
  for (int i = 0; i < NUM_COUNTRIES; i++) {
    const TCountryRecord& r = g_c[i].C;
    const TCountryNumbers& n = g_c[i].N;
    Range(r.GNP, 0, 1e12, i, "GNP");
    Range(r.PeaceLevel, 1, 6, i, "PeaceLevel");
    Range(r.DefenseShare, 0, 100, i, "DefenseShare");
    Range(r.NuclearWeaponsLevel, 0, 6, i, "NuclearWeaponsLevel");
    Range(r.StrategicWeight, 1, 10, i, "StrategicWeight");
    Range(n.PoliceLevel, 1, 4, i, "PoliceLevel");
    CheckTableNumbers(n, i);
    if ((r.NuclearWeaponsLevel >= 4) != (n.Warheads > 0)) Fail("country %d: warheads and nuclear level disagree", i);
  }
  for (int g = 0; g < NUM_REGIONS; g++) Range(g_r[g].Peace, 1, 6, g, "region peace level");
  Range(g_w.WorldPeaceLevel, 1, 6, 0, "WorldPeaceLevel");
}

void FailText(const std::string& what) { Fail("%s", what.c_str()); }

std::vector<uint8_t> ReadBytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) Fail("cannot read %s", path.c_str());
  return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), {});
}

// Reads the scenario files of a prepared world into the records.
template <class R, void (*Dec)(const uint8_t*, R*)>
void DecodeAll(const std::string& path, const TRecordLayout& l, int count, R* (*at)(int)) {
  std::vector<uint8_t> b = ReadBytes(path);
  if (b.size() != size_t(l.Bytes) * size_t(count)) {
    Fail("%s: %zu bytes, not %d records of %d", path.c_str(), b.size(), count, l.Bytes);
    return;
  }
  for (int i = 0; i < count; i++) {
    worldcheck::CheckFinite(FailText, l, &b[size_t(i) * l.Bytes], i);
    Dec(&b[size_t(i) * l.Bytes], at(i));
  }
}

void LoadPrepared(const std::string& dir) {
  DecodeAll<TCountryRecord, DecodeCountryRecord>(dir + "/country.S0", COUNTRY_RECORD_LAYOUT, NUM_COUNTRIES,
                                                 [](int i) { return &g_c[i].C; });
  DecodeAll<TCountryNumbers, DecodeCountryNumbers>(dir + "/numbers.S0", NUMBERS_RECORD_LAYOUT, NUM_COUNTRIES,
                                                   [](int i) { return &g_c[i].N; });
  DecodeAll<TCountryMoreNums, DecodeCountryMoreNums>(dir + "/morenums.S0", MORENUMS_RECORD_LAYOUT, NUM_COUNTRIES,
                                                     [](int i) { return &g_c[i].M; });
  DecodeAll<TCountryStrategy, DecodeCountryStrategy>(dir + "/strategy.S0", STRATEGY_RECORD_LAYOUT, NUM_COUNTRIES,
                                                     [](int i) { return &g_c[i].S; });
  DecodeAll<TCountryAssets, DecodeCountryAssets>(dir + "/asset.S0", ASSET_RECORD_LAYOUT, NUM_COUNTRIES,
                                                 [](int i) { return &g_c[i].A; });
  DecodeAll<TRegionRecord, DecodeRegionRecord>(dir + "/region.S0", REGION_RECORD_LAYOUT, NUM_REGIONS,
                                               [](int i) { return &g_r[i].R; });
  DecodeAll<TWorldRecord, DecodeWorldRecord>(dir + "/world.S0", WORLD_RECORD_LAYOUT, 1,
                                             [](int) { return &g_w; });
}

// The prepared world against the ranges the game keeps every figure in.
void ValidatePrepared() {
  worldcheck::TWorldFigures w;
  for (int i = 0; i < NUM_COUNTRIES; i++) {
    w.C[i] = g_c[i].C;
    w.N[i] = g_c[i].N;
    w.M[i] = g_c[i].M;
    w.S[i] = g_c[i].S;
    w.A[i] = g_c[i].A;
  }
  for (int g = 0; g < NUM_REGIONS; g++) w.R[g] = g_r[g].R;
  w.W = g_w;
  worldcheck::CheckWorldFigures(w, true, FailText);
}

std::string g_out;

void WriteBytes(const std::string& name, const std::vector<uint8_t>& b) {
  FILE* f = std::fopen((g_out + "/" + name).c_str(), "wb");
  if (!f || (b.size() && std::fwrite(b.data(), 1, b.size(), f) != b.size())) Fail("cannot write %s", name.c_str());
  if (f) std::fclose(f);
}

void WriteText(const std::string& name, const std::string& text) {
  WriteBytes(name, std::vector<uint8_t>(text.begin(), text.end()));
}

template <class R, void (*Enc)(const R*, uint8_t*)>
std::vector<uint8_t> EncodeAll(int bytes, const std::vector<const R*>& recs) {
  std::vector<uint8_t> out(size_t(bytes) * recs.size());
  for (size_t i = 0; i < recs.size(); i++) Enc(recs[i], out.data() + i * size_t(bytes));
  return out;
}

void WriteWorld() {
  std::string names, rnames;
  for (Country& c : g_c) names += c.Name + "\n";
  for (Region& r : g_r) rnames += r.Name + "\n";
  WriteText("cnames.txt", names);
  WriteText("rnames.txt", rnames);

  std::vector<TRegionBlock> blocks(NUM_REGIONS);
  for (int g = 0; g < NUM_REGIONS; g++) {
    blocks[g].Head[0] = REGION_BLOCK_HEAD;
    blocks[g].Head[1] = blocks[g].Head[2] = 0;
    for (int i = 0; i < NUM_COUNTRIES; i++) {
      if (g_c[i].Core == g) blocks[g].Members.push_back({int16_t(i), 'C'});
      for (int o : g_c[i].Others)
        if (o == g) blocks[g].Members.push_back({int16_t(i), 'A'});
    }
  }
  WriteBytes("REGIONS.DAT", EncodeRegionMembers(blocks));

  std::vector<uint8_t> contig(size_t(NUM_COUNTRIES) * NEIGHBOUR_LIST_BYTES);
  for (int i = 0; i < NUM_COUNTRIES; i++) {
    TNeighbourList l{};
    l.Count = int16_t(g_c[i].Neighbours.size());
    for (size_t k = 0; k < g_c[i].Neighbours.size() && k < NEIGHBOURS_MAX; k++)
      l.Countries[k] = int16_t(g_c[i].Neighbours[k]);
    EncodeNeighbourList(&l, contig.data() + size_t(i) * NEIGHBOUR_LIST_BYTES);
  }
  WriteBytes("CONTIG.FIL", contig);

  std::vector<const TCountryRecord*> cr;
  std::vector<const TCountryNumbers*> nr;
  std::vector<const TCountryMoreNums*> mr;
  std::vector<const TCountryStrategy*> sr;
  std::vector<const TCountryAssets*> ar;
  std::vector<const TRegionRecord*> rr;
  for (Country& c : g_c) cr.push_back(&c.C), nr.push_back(&c.N), mr.push_back(&c.M), sr.push_back(&c.S), ar.push_back(&c.A);
  for (Region& r : g_r) rr.push_back(&r.R);
  WriteBytes("country.S0", EncodeAll<TCountryRecord, EncodeCountryRecord>(COUNTRY_REC_BYTES, cr));
  WriteBytes("numbers.S0", EncodeAll<TCountryNumbers, EncodeCountryNumbers>(NUMBERS_REC_BYTES, nr));
  WriteBytes("morenums.S0", EncodeAll<TCountryMoreNums, EncodeCountryMoreNums>(MORENUMS_REC_BYTES, mr));
  WriteBytes("strategy.S0", EncodeAll<TCountryStrategy, EncodeCountryStrategy>(STRATEGY_REC_BYTES, sr));
  WriteBytes("asset.S0", EncodeAll<TCountryAssets, EncodeCountryAssets>(ASSET_REC_BYTES, ar));
  WriteBytes("region.S0", EncodeAll<TRegionRecord, EncodeRegionRecord>(REGION_REC_BYTES, rr));
  WriteBytes("world.S0", EncodeAll<TWorldRecord, EncodeWorldRecord>(WORLD_REC_BYTES, {&g_w}));
  // No history, no wars under way, no war damage, an empty event queue.
  WriteBytes("event.S0", {});
  WriteBytes("conflict.S0", {});
  WriteBytes("troops.S0", {});
  WriteBytes("damage.S0", std::vector<uint8_t>(WAR_DAMAGE_BYTES, 0));
  WriteBytes("queue.s0", {});
  WriteBytes("fallflag.S0", std::vector<uint8_t>(NUM_COUNTRIES * 2, 0));

  // misc: clock, calendar and the U.S. budget.
  std::vector<uint8_t> misc(409, 0);
  PutI32(&misc[0], 0);
  PutF32(&misc[4], 50.0f);
  PutF64(&misc[8], QOL_SCALE);
  PutI16(&misc[16], 0);
  std::memcpy(&misc[18], "Fri", 4);
  std::memcpy(&misc[22], "Jan", 4);
  std::memcpy(&misc[26], "1993", 5);
  double b[45] = {};
  const TCountryRecord& us = g_c[US].C;
  b[0] = us.GNP * 100000.0;
  b[1] = g_c[US].N.GNPGrowth;
  b[2] = 0.5;
  const double levers[8] = {US_PERSONAL_TAX, US_CORPORATE_TAX, US_SALES_TAX, US_TARIFF,
                            US_DEFENSE, US_SOCIAL, US_FOREIGN, US_INVESTMENT};
  for (int i = 0; i < 8; i++) b[3 + i] = levers[i];
  b[11] = US_CORPORATE_TAX;
  b[13] = US_DEBT;
  b[14] = US_DEFENSE;
  b[15] = US_SOCIAL;
  b[16] = US_INVESTMENT;
  b[17] = US_FOREIGN;
  b[18] = US_PERSONAL_TAX;
  b[20] = US_SALES_TAX;
  b[24] = US_TARIFF;
  const double opening[8] = {US_PERSONAL_TAX, US_CORPORATE_TAX, US_SALES_TAX, US_TARIFF,
                             US_DEFENSE, US_SOCIAL, US_INVESTMENT, US_FOREIGN};
  for (int i = 0; i < 8; i++) b[27 + i] = opening[i];
  b[37] = US_CORPORATE_BASE;
  b[38] = US_TARIFF_BASE;
  b[42] = g_c[US].N.GNPGrowth;
  for (int i = 0; i < 45; i++) PutF64(&misc[49 + 8 * i], b[i]);
  WriteBytes("misc.S0", misc);

  // misc2: presidency at the start (the firstcalcs tool puts in the figures
  // the preparation derives), nothing pending, empty voice queue.
  std::vector<uint8_t> misc2(74, 0);
  PutI32(&misc2[0], 0);
  PutF32(&misc2[4], g_c[US].N.Ethic);
  PutF32(&misc2[8], g_c[US].N.Ambition);
  PutF32(&misc2[12], 50.0f);
  PutF32(&misc2[16], float(us.LER));
  PutF32(&misc2[36], g_w.WorldPeaceLevel);
  PutI32(&misc2[42], 0);    // time
  PutI32(&misc2[46], -1);   // parent
  PutI32(&misc2[50], -1);   // event id
  PutF64(&misc2[54], 1.0);  // probability
  PutI16(&misc2[62], -1);   // case id
  PutI16(&misc2[64], 0);    // hit
  PutI16(&misc2[66], 0);    // reason
  PutI16(&misc2[68], -1);   // country
  PutI32(&misc2[70], 0);    // voice queue count
  WriteBytes("misc2.S0", misc2);

  static const char* files[] = {"country.run", "numbers.fil", "morenums.fil", "strategy.run",
                                "asset.run",   "region.run",  "world.run",    "event.run",
                                "conflict.fil", "troops.fil", "damage.fil"};
  std::string filelist, scenlist;
  for (const char* f : files) filelist += std::string(f) + "\n";
  scenlist = filelist + "misc.\nmisc2.\nfallflag.\nqueue.\n";
  WriteText("filelist.xfr", filelist);
  WriteText("scenlist.xfr", scenlist);
}

}  // namespace

int main(int argc, char** argv) {
  bool check = argc == 4 && std::strcmp(argv[1], "--check") == 0;
  if (argc != 3 && !check) {
    std::fprintf(stderr, "usage: world <data/world directory> <output directory>\n"
                         "       world --check <data/world directory> <directory of the prepared world>\n");
    return 2;
  }
  std::string dir = argv[check ? 2 : 1];
  g_out = argv[check ? 3 : 2];
  LoadTables(dir);
  if (g_errors) return 1;
  Validate();
  if (check) {
    if (g_errors) return 1;
    LoadPrepared(g_out);
    if (!g_errors) ValidatePrepared();
    if (g_errors) std::fprintf(stderr, "world: the prepared world in %s breaks %d rule(s)\n", g_out.c_str(), g_errors);
    return g_errors ? 1 : 0;
  }
  if (g_errors) {
    std::fprintf(stderr, "world: %d error(s); nothing written\n", g_errors);
    return 1;
  }
  SetRunInputs();
  std::error_code ec;
  std::filesystem::create_directories(g_out, ec);
  WriteWorld();
  return g_errors ? 1 : 0;
}
