// world: builds the starting world (scenario 0) and the name and member tables
// from the authored tables of data/world.
//
//   world <data/world directory> <output directory>
//
// Writes cnames.txt, rnames.txt, REGIONS.DAT, CONTIG.FIL, the scenario files
// <stem>.S0 of every file of filelist.xfr, misc.S0, misc2.S0, fallflag.S0,
// queue.s0, filelist.xfr and scenlist.xfr. Every field is checked against the
// ranges the game holds it to; any violation fails the build.
#include <algorithm>
#include <cmath>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "shell/records.h"
#include "sim/simrecords.h"

namespace {

const int NUM_COUNTRIES = 174;
const int NUM_REGIONS = 17;
const int US = 162;
const double QOL_SCALE = 23134.4;  // the new world's Quality of Life divisor
const char IDEOLOGY_LETTERS[] = "ABCDEFGHJKLM";

// The U.S. budget lines of a new world (dollars, tax rates as fractions).
const double US_PERSONAL_TAX = 0.155, US_CORPORATE_TAX = 0.55, US_SALES_TAX = 0.01,
             US_TARIFF = 0.04, US_DEFENSE = 301.6e9, US_SOCIAL = 763.2e9,
             US_INVESTMENT = 287.5e9, US_FOREIGN = 18.6e9, US_DEBT = -1.5e12;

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
  int Core = -1;
  std::vector<int> Others, Neighbours;
  TCountryRecord C{};
  TCountryNumbers N{};
  TCountryMoreNums M{};
  TCountryStrategy S{};
  TCountryAssets A{};
  int Team = 0;
};

struct Region {
  std::string Name;
  float Peace = 3;
  TRegionRecord R{};
};

std::vector<Country> g_c;
std::vector<Region> g_r;
TWorldRecord g_w{};

// Ideology affinity of x in the eyes of y (hostile 1, friendly 2, neutral 0).
int IdeologyAffinity(char x, char y) {
  static const char* hostile[12] = {"BDF", "CAHJDEFM", "HB", "BGFA", "HFB", "EHADB",
                                    "DMKL", "KLBCJEF", "BH", "HG", "HG", "GB"};
  static const char* friendly[12] = {"AGJ", " ", "C", "D", "E", "F", "A", " ", "A", "K", " ", "M"};
  const char* p = std::strchr(IDEOLOGY_LETTERS, y);
  int row = (p && y) ? int(p - IDEOLOGY_LETTERS) : 0;
  if (std::strchr(hostile[row], x) && x) return 1;
  if (std::strchr(friendly[row], x) && x) return 2;
  return 0;
}

void LoadTables(const std::string& dir) {
  Table ct = ReadTsv(dir + "/countries.tsv");
  Table ft = ReadTsv(dir + "/figures.tsv");
  Table rt = ReadTsv(dir + "/regions.tsv");
  Table at = ReadTsv(dir + "/aid.tsv");
  Check(int(ct.size()) == NUM_COUNTRIES, "countries.tsv must have 174 rows");
  Check(int(ft.size()) == NUM_COUNTRIES, "figures.tsv must have 174 rows");
  Check(int(rt.size()) == NUM_REGIONS, "regions.tsv must have 17 rows");
  if (g_errors) return;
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
    n.PopulationGrowth = float(Num(f, "pop_growth_pct") / 100.0);
    n.GNPGrowth = float(Num(f, "gnp_growth_pct") / 100.0);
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
    c.Team = int(Num(f, "team"));
    r.StrategicBase = 1.0;
  }
  // Aid in force on 1 January 1993: donor, recipient, kind, millions.
  static const std::map<std::string, int> kinds = {{"humanitarian", AID_HUMANITARIAN},
      {"economic", AID_ECONOMIC}, {"intelligence", AID_INTELLIGENCE},
      {"military", AID_MILITARY}, {"nuclear", AID_NUCLEAR}};
  for (auto& row : at) {
    int donor = int(Num(row, "donor")), to = int(Num(row, "recipient"));
    auto k = kinds.find(row["kind"]);
    double m = Num(row, "amount_musd");
    if (donor < 0 || donor >= NUM_COUNTRIES || to < 0 || to >= NUM_COUNTRIES || k == kinds.end() ||
        m < 0 || m > 32767) {
      Fail("aid.tsv: bad row %d -> %d", donor, to);
      continue;
    }
    // Major-power slots are known only after ranking; keep the donor for now.
    (void)m;
  }
}

double EconomicRatioRoot(double b, uint32_t c, double d, double e) {
  if (c == 0 || e <= 0) return 0;
  double f = d / e;
  double g = f <= 0 ? 0 : (b / c) / f * 10.0;
  return g > 0 ? std::sqrt(g) : 0;
}

// The year-end economy passes, as far as a starting world needs them.
void DeriveEconomy() {
  TWorldRecord& w = g_w;
  w.WorldEthicFactor = 3.0;
  double nwl = 0;
  for (int i = 0; i < NUM_COUNTRIES; i++) {
    Country& c = g_c[i];
    TCountryRecord& r = c.C;
    r.MilitarySpending = i == US ? US_DEFENSE : r.GNP * 100000.0 * (double(r.DefenseShare) / 100.0);
    w.WorldGNP += r.GNP;
    w.WorldPopulation += c.N.Population;
    w.WorldManpower += c.N.Manpower;
    w.WorldMilitarySpending += r.MilitarySpending;
    nwl += r.NuclearWeaponsLevel;
    r.PerCapitaIncome = c.N.Population > 0 ? r.GNP * 100000.0 / c.N.Population : 0;
    w.MaxPerCapitaIncome = std::max(w.MaxPerCapitaIncome, r.PerCapitaIncome);
    w.MaxGNP = std::max(w.MaxGNP, r.GNP);
    w.MaxGNPGrowth = std::max(w.MaxGNPGrowth, double(c.N.GNPGrowth));
    w.MaxMilitarySpending = std::max(w.MaxMilitarySpending, r.MilitarySpending);
  }
  w.MeanNuclearWeaponsLevel = int16_t(nwl / NUM_COUNTRIES + 0.5);
  double police = 0;
  int policeN = 0;
  for (Country& c : g_c) {
    TCountryRecord& r = c.C;
    r.MilitaryEfficiency = EconomicRatioRoot(r.MilitarySpending, c.N.Manpower,
                                             w.WorldMilitarySpending, w.WorldManpower);
    r.MilitaryStrength = std::max(1.0, c.N.Manpower * r.MilitaryEfficiency);
    if (r.DefenseShare < 1.5f && r.NuclearWeaponsLevel > 0)
      r.NuclearSpending = 0;
    else
      r.NuclearSpending = c.N.Ambition * r.MilitarySpending * 0.0027 * (r.NuclearWeaponsLevel + 1);
    w.MaxNuclearSpending = std::max(w.MaxNuclearSpending, r.NuclearSpending);
    r.NuclearStrength = r.MilitarySpending > 0 ? r.NuclearSpending / r.MilitarySpending * r.MilitaryStrength : 0;
    w.WorldMilitaryStrength += r.MilitaryStrength;
    w.WorldNuclearStrength += r.NuclearStrength;
    if (c.N.PoliceLevel != 0) police += c.N.PoliceLevel, policeN++;
  }
  w.MeanPoliceLevel = float(police / policeN);
  static const double weights[7][2] = {{1, 0}, {1, 0}, {0.7, 0.3}, {0.6, 0.4}, {0.5, 0.5}, {0.3, 0.7}, {0.1, 0.9}};
  // The world peace level is the influence-weighted mean of the countries'
  // peace levels; influence depends on it, so settle it in a few rounds.
  double wpl = 4.0;
  for (int round = 0; round < 4; round++) {
    double sum = 0;
    const double* mw = weights[int(wpl + 0.5)];
    for (Country& c : g_c) {
      TCountryRecord& r = c.C;
      r.MilitaryInfluence = r.MilitaryStrength * 100 / w.WorldMilitaryStrength;
      r.EconomicInfluence = r.GNP * 100 / w.WorldGNP;
      r.NuclearInfluence = w.WorldNuclearStrength > 0 ? r.NuclearStrength * 100 / w.WorldNuclearStrength : 0;
      r.TotalInfluence = mw[0] * r.MilitaryInfluence + mw[1] * r.EconomicInfluence;
      sum += r.TotalInfluence / 100 * r.PeaceLevel;
    }
    wpl = std::clamp(sum, 1.0, 6.0);
  }
  w.WorldPeaceLevel = float(wpl);
  for (Country& c : g_c) {
    TCountryRecord& r = c.C;
    r.PrevTotalInfluence = r.TotalInfluence;
    r.StrategicWeight = std::min(10.0, 1.0 + std::floor(r.TotalInfluence / 2.0));
    r.StrategicImportance = float((r.TotalInfluence / 10 + 1) * r.StrategicBase * 100 - 100 + r.StrategicBonus * 5);
    w.MaxMilitaryInfluence = std::max(w.MaxMilitaryInfluence, r.MilitaryInfluence);
    w.MaxNuclearInfluence = std::max(w.MaxNuclearInfluence, r.NuclearInfluence);
    if (r.EconomicInfluence >= 1) w.MaxIncomeOfEconomies = std::max(w.MaxIncomeOfEconomies, r.PerCapitaIncome);
  }
}

// Opening LER by ideology: the middle of the bounds a new world draws from.
double OpeningLER(char id) {
  switch (id) {
    case 'A': return 0.60;
    case 'B': return 0.45;
    case 'C': case 'K': return 0.50;
    case 'D': case 'G': return 0.80;
    case 'E': return 0.55;
    case 'F': return 0.75;
    case 'H': return 0.40;
    case 'J': return 0.475;
    case 'L': return 0.65;
    default: return 0.60;
  }
}

void DeriveSocial() {
  for (Country& c : g_c) {
    TCountryRecord& r = c.C;
    TCountryNumbers& n = c.N;
    r.LER = OpeningLER(n.Ideology);
    double s = 0;
    if (n.Ethic != 7.0f) s += 3737 / (7.0 - n.Ethic);
    if (n.Ambition != 0) s += 3737 / double(n.Ambition);
    if (n.PoliceLevel != 0) s += 3737 / n.PoliceLevel;
    r.QualityOfLife = std::clamp((r.PerCapitaIncome + s / 3) / QOL_SCALE, 0.0, 1.0);
    r.PrevQualityOfLife = r.QualityOfLife;
    n.SocialOutcry = std::clamp((6.0 - r.PeaceLevel) * 12.0 + (n.PoliceLevel - 1) * 5.0, 0.0, 100.0);
    n.StaffReportFigure = uint32_t(r.GNP);
    g_w.WorldQualityOfLife += r.QualityOfLife * n.Population;
  }
  g_w.WorldQualityOfLife /= g_w.WorldPopulation;
}

// Ideology ranking by summed influence and each country's distance from the
// leading ideology, as the year-end ideology pass computes them.
void DeriveIdeology() {
  double sum[12] = {};
  for (Country& c : g_c) {
    const char* p = std::strchr(IDEOLOGY_LETTERS, c.N.Ideology);
    if (p) sum[p - IDEOLOGY_LETTERS] += c.C.TotalInfluence;
  }
  int order[12];
  for (int i = 0; i < 12; i++) order[i] = i;
  std::stable_sort(order, order + 12, [&](int a, int b) { return sum[a] > sum[b]; });
  for (int i = 0; i < 12; i++) g_w.IdeologyRanking[i] = IDEOLOGY_LETTERS[order[i]];
  char lead = g_w.IdeologyRanking[0];
  for (int k = 0; k < 2; k++) {
    double best = 0;
    for (Country& c : g_c)
      if (c.N.Ideology == g_w.IdeologyRanking[k] && c.C.TotalInfluence > best) {
        best = c.C.TotalInfluence;
        (k == 0 ? g_w.LeadIdeologyEthic : g_w.SecondIdeologyEthic) = c.N.Ethic;
      }
  }
  for (int i = 0; i < NUM_COUNTRIES; i++) {
    Country& c = g_c[i];
    char l = c.N.Ideology;
    int rank = int(std::strchr(g_w.IdeologyRanking, l) - g_w.IdeologyRanking);
    int aff = IdeologyAffinity(l, lead);
    int st;
    if (rank == 0) st = 1;
    else if (rank == 1) st = aff == 2 ? 2 : 5;
    else if (rank == 2) st = aff == 2 ? 2 : 3;
    else st = aff == 2 ? 1 : aff == 1 ? 8 : 4;
    if (l == 'E') st -= 2;
    if (l == 'H') st -= 2;
    if (i == 131) st -= 1;
    if (i == 53) st += 2;
    if (c.N.Ethic < 2.0f && c.N.Ambition >= 5.0f) st += 1;
    c.C.IdeologyStanding = int16_t(std::clamp(st, 1, 9));  // the distance scale is 1..9
  }
}

void DeriveRegions() {
  static const double weights[7][2] = {{0, 0}, {1, 0}, {1, 0}, {1, 0}, {0.9, 0.1}, {0.6, 0.4}, {0.3, 0.7}};
  for (int g = 0; g < NUM_REGIONS; g++) {
    TRegionRecord& R = g_r[g].R;
    R.RegionPeaceLevel = g_r[g].Peace;
    std::fill(std::begin(R.RegionalDominantGroup), std::end(R.RegionalDominantGroup), int16_t(-1));
    std::fill(std::begin(R.MaxCountries), std::end(R.MaxCountries), int16_t(-1));
    std::vector<int> core;
    for (int i = 0; i < NUM_COUNTRIES; i++)
      if (g_c[i].Core == g) core.push_back(i);
    double qol = 0;
    for (int i : core) {
      Country& c = g_c[i];
      R.GNPTotal += c.C.GNP;
      R.GNPShareBase += c.C.GNP;
      R.PopulationTotal += c.N.Population;
      R.ManpowerTotal += c.N.Manpower;
      R.MilitaryStrengthTotal += c.C.MilitaryStrength;
      R.MilitaryInfluenceTotal += c.C.MilitaryInfluence;
      R.EconomicInfluenceTotal += c.C.EconomicInfluence;
      R.TotalInfluenceTotal += c.C.TotalInfluence;
      R.MeanEthic += c.N.Ethic;
      R.MeanPoliceLevel += c.N.PoliceLevel;
      qol += c.C.QualityOfLife * c.N.Population;
    }
    R.MeanEthic /= double(core.size());
    R.MeanPoliceLevel /= double(core.size());
    R.RegionQualityOfLife = qol / R.PopulationTotal;
    const double* mw = weights[int(R.RegionPeaceLevel + 0.5)];
    std::vector<std::pair<double, int>> strong;
    for (int i : core) {
      TCountryRecord& r = g_c[i].C;
      r.RegionalMilitaryShare = r.MilitaryStrength * 100 / R.MilitaryStrengthTotal;
      r.RegionalEconomicShare = r.GNP * 100 / R.GNPShareBase;
      r.RegionalInfluence = mw[1] * r.RegionalEconomicShare + mw[0] * r.RegionalMilitaryShare;
      if (r.RegionalInfluence >= 5.0) strong.push_back({r.RegionalInfluence, i});
      auto keep = [&](double v, double& best, int slot) {
        if (v > best) {
          best = v;
          if (slot >= 0) R.MaxCountries[slot] = int16_t(i);
        }
      };
      keep(r.NuclearInfluence, R.MaxNuclearInfluence, 0);
      keep(r.NuclearSpending, R.MaxNuclearSpending, 1);
      keep(r.MilitaryInfluence, R.MaxMilitaryInfluence, 2);
      keep(r.MilitarySpending, R.MaxMilitarySpending, 3);
      keep(r.PerCapitaIncome, R.MaxPerCapitaIncome, -1);
      keep(g_c[i].N.GNPGrowth, R.MaxGNPGrowth, -1);
      keep(r.GNP, R.MaxGNP, -1);
    }
    std::stable_sort(strong.begin(), strong.end(), [](auto& a, auto& b) { return a.first > b.first; });
    for (size_t k = 0; k < strong.size() && k < NUM_MAJOR_POWERS; k++)
      R.RegionalDominantGroup[k] = int16_t(strong[k].second);
  }
}

int MajorPowerSlot(int country) {
  for (int k = 0; k < NUM_MAJOR_POWERS; k++)
    if (g_w.MajorPowers[k] == country) return k;
  return -1;
}

void DeriveWorld() {
  TWorldRecord& w = g_w;
  std::vector<int> idx(NUM_COUNTRIES);
  for (int i = 0; i < NUM_COUNTRIES; i++) idx[i] = i;
  std::stable_sort(idx.begin(), idx.end(), [](int a, int b) { return g_c[a].C.TotalInfluence > g_c[b].C.TotalInfluence; });
  for (int k = 0; k < NUM_MAJOR_POWERS; k++) w.MajorPowers[k] = int16_t(idx[k]);
  w.LastMajorPowerInfluence = g_c[idx[NUM_MAJOR_POWERS - 1]].C.TotalInfluence;
  // Dominant military group: the fewest leading powers (MI of at least 5)
  // whose shares of the collected total make a majority.
  std::vector<int> mil;
  for (int i = 0; i < NUM_COUNTRIES; i++)
    if (g_c[i].C.MilitaryInfluence >= 5.0 && mil.size() < NUM_MAJOR_POWERS) {
      mil.push_back(i);
      w.DominantMilitaryTotal += g_c[i].C.MilitaryInfluence;
    }
  std::stable_sort(mil.begin(), mil.end(), [](int a, int b) { return g_c[a].C.MilitaryInfluence > g_c[b].C.MilitaryInfluence; });
  std::fill(std::begin(w.DominantMilitaryGroup), std::end(w.DominantMilitaryGroup), int16_t(-1));
  double share = 0;
  for (size_t k = 0; k < mil.size() && share <= 50.0; k++) {
    w.DominantMilitaryGroup[k] = int16_t(mil[k]);
    share += g_c[mil[k]].C.MilitaryInfluence * 100 / w.DominantMilitaryTotal;
  }
  // Teams of 1993: NATO and the U.S. allies, the CIS, China's, the Gulf states.
  static const int leaders[] = {US, 129, 31, 131};
  std::fill(std::begin(w.TeamLeaders), std::end(w.TeamLeaders), int16_t(-1));
  for (int t = 0; t < 4; t++) w.TeamLeaders[t] = int16_t(leaders[t]);
  for (Country& c : g_c) {
    uint8_t bloc = uint8_t(c.Team);
    if (c.Team > 0) {
      int leader = w.TeamLeaders[c.Team - 1];
      for (int16_t d : w.DominantMilitaryGroup)
        if (d == leader && d >= 0) bloc |= 0x80;
    }
    c.C.Bloc = bloc;
  }
  std::fill(std::begin(w.TerroristWatchList), std::end(w.TerroristWatchList), int16_t(-1));
  static const int watch[] = {72, 73, 91, 148, 82};  // Iran, Iraq, Libya, Syria, North Korea
  for (int k = 0; k < 5; k++) w.TerroristWatchList[k] = int16_t(watch[k]);
}

// Strategy records: threat anxieties, budgets and aid needs.
void DeriveStrategy(const std::string& dir) {
  TWorldRecord& w = g_w;
  for (int i = 0; i < NUM_COUNTRIES; i++) {
    Country& c = g_c[i];
    TCountryRecord& r = c.C;
    TCountryNumbers& n = c.N;
    TCountryStrategy& s = c.S;
    double P = r.PeaceLevel, A = n.Ambition;
    int nbNuclear = 0;
    for (int j : c.Neighbours) nbNuclear = std::max<int>(nbNuclear, g_c[j].C.NuclearWeaponsLevel);
    s.NuclearThreatAnxiety = std::clamp(nbNuclear * 10.0 + (6.0 - P) * 5.0, 0.0, 100.0);
    s.MilitaryThreatAnxiety = std::clamp((100.0 - r.RegionalMilitaryShare) * (7.0 - P) / 6.0, 0.0, 100.0);
    s.PoliticalThreatAnxiety =
        std::clamp(A * (0.5 / std::max(r.LER, 0.0001)) * (0.5 * (n.PoliceLevel + 1)) * (7.0 - P) * 2.25 / 3.0, 0.0, 100.0);
    // Economic: shortfall against the best income and growth of its regions.
    double maxInc = 0, maxGrowth = 0;
    std::vector<int> regs = c.Others;
    regs.push_back(c.Core);
    for (int g : regs) {
      maxInc = std::max(maxInc, g_r[g].R.MaxPerCapitaIncome);
      maxGrowth = std::max(maxGrowth, g_r[g].R.MaxGNPGrowth);
    }
    double a = maxInc > 0 ? std::max(0.0, 1.0 - r.PerCapitaIncome / maxInc) : 0;
    double b = maxGrowth > 0 ? std::max(0.0, 1.0 - n.GNPGrowth / maxGrowth) : 0;
    s.EconomicThreatAnxiety = std::clamp((a + b) * 0.5 * 100.0, 0.0, 100.0);
    double g = n.GNPGrowth;
    double soc = g > 0.005 ? n.PopulationGrowth / 0.023 * n.PoliceLevel * 10.0 * A * (0.03 / g)
                           : n.PopulationGrowth / 0.023 * n.PoliceLevel * A * 6.0;
    s.SocialThreatAnxiety = std::clamp(soc, 0.0, 100.0);
    // Budgets: a fifth of GNP is the government's; its lines are fixed shares.
    double gnp = r.GNP * 100000.0;
    s.GovernmentBudget = gnp * 0.2;
    s.StabilityBudget = s.GovernmentBudget * 0.10;
    s.AmbitionBudget = s.GovernmentBudget * 0.05 * (A / 6.0);
    s.IntelligenceBudget = s.GovernmentBudget * 0.01 * n.PoliceLevel;
    bool major = MajorPowerSlot(i) >= 0;
    s.IntelligenceAidBudget = major ? s.GovernmentBudget * 0.005 : 0;
    s.EspionageBudget = s.GovernmentBudget - (s.StabilityBudget + s.IntelligenceAidBudget + s.AmbitionBudget + s.IntelligenceBudget);
    double foreign = i == US ? US_FOREIGN : major ? gnp * 0.003 : 0;
    s.MilitaryAidBudget = foreign * 0.30;
    s.EconomicAidBudget = foreign * 0.40;
    s.HumanitarianAidBudget = foreign * 0.25;
    s.NuclearAidBudget = 0;
    if (i == US) s.IntelligenceAidBudget = foreign * 0.05 + s.GovernmentBudget * 0.005;
    s.HumanitarianAidNeed = r.PerCapitaIncome < 2000 ? n.Population * (2000 - r.PerCapitaIncome) * 0.01 : 0;
    s.EconomicAidNeed = r.PerCapitaIncome < 5000 ? gnp * 0.02 : 0;
    s.MilitaryAidNeed = r.MilitarySpending * 0.1 * (7.0 - P) / 6.0;
    s.IntelligenceAidNeed = s.IntelligenceBudget * 0.1;
    s.NuclearAidNeed = (r.NuclearWeaponsLevel >= 1 && r.NuclearWeaponsLevel <= 3) ? r.NuclearSpending * 0.1 : 0;
    w.MaxGovernmentBudget = std::max(w.MaxGovernmentBudget, s.GovernmentBudget);
    w.MaxIntelligence = std::max(w.MaxIntelligence, s.IntelligenceBudget);
  }
  for (int g = 0; g < NUM_REGIONS; g++)
    for (int i = 0; i < NUM_COUNTRIES; i++)
      if (g_c[i].Core == g) {
        TRegionRecord& R = g_r[g].R;
        R.MaxIntelligence = std::max(R.MaxIntelligence, g_c[i].S.IntelligenceBudget);
        R.MaxGovernmentBudget = std::max(R.MaxGovernmentBudget, g_c[i].S.GovernmentBudget);
      }
  // Countries hostile to the U.S.: ideologies the U.S. ideology is hostile to.
  auto leader = [&](auto value) {
    int best = -1;
    double bv = -1;
    for (int i = 0; i < NUM_COUNTRIES; i++)
      if (i != US && IdeologyAffinity(g_c[i].N.Ideology, g_c[US].N.Ideology) == 1 && value(i) > bv) {
        bv = value(i);
        best = i;
      }
    return int16_t(best);
  };
  w.HostileMilitaryLeader = leader([](int i) { return g_c[i].C.MilitaryInfluence; });
  w.HostileNuclearLeader = leader([](int i) { return g_c[i].C.NuclearInfluence; });
  w.HostileEconomicLeader = leader([](int i) { return g_c[i].C.EconomicInfluence; });
  w.HostileIntelligenceLeader = leader([](int i) { return g_c[i].S.IntelligenceBudget; });

  // Trade terms toward each major power and the aid in force.
  static const int usEmbargo[] = {38, 82, 73, 91, 167};  // Cuba, North Korea, Iraq, Libya, Vietnam
  for (int i = 0; i < NUM_COUNTRIES; i++) {
    Country& c = g_c[i];
    for (int k = 0; k < NUM_MAJOR_POWERS; k++) {
      int p = w.MajorPowers[k];
      uint8_t t = 3;  // Regulated
      if (p == i || (c.Team && c.Team == g_c[p].Team)) t = 4;
      else if (IdeologyAffinity(c.N.Ideology, g_c[p].N.Ideology) == 1) t = 2;
      if (p == US)
        for (int e : usEmbargo)
          if (e == i) t = 1;
      c.M.TradeStatus[k] = t;
    }
  }
  Table at = ReadTsv(dir + "/aid.tsv");
  static const std::map<std::string, int> kinds = {{"humanitarian", AID_HUMANITARIAN},
      {"economic", AID_ECONOMIC}, {"intelligence", AID_INTELLIGENCE},
      {"military", AID_MILITARY}, {"nuclear", AID_NUCLEAR}};
  for (auto& row : at) {
    int donor = int(Num(row, "donor")), to = int(Num(row, "recipient"));
    auto k = kinds.find(row["kind"]);
    int slot = MajorPowerSlot(donor);
    if (slot < 0 || k == kinds.end()) {
      Fail("aid.tsv: donor %d is not a major power of the starting world", donor);
      continue;
    }
    g_c[to].A.Aid[k->second][slot] = int16_t(Num(row, "amount_musd"));
    if (k->second == AID_HUMANITARIAN)
      g_c[to].M.HumanitarianAidReceived += Num(row, "amount_musd") * 1e6;
  }
}

// Range checks: the limits the game holds every figure to.
void Validate() {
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
  // Figures.
  for (int i = 0; i < NUM_COUNTRIES; i++) {
    const TCountryRecord& r = g_c[i].C;
    const TCountryNumbers& n = g_c[i].N;
    const TCountryStrategy& s = g_c[i].S;
    Range(r.LER, 0, 1, i, "LER");
    Range(r.QualityOfLife, 0, 1, i, "QualityOfLife");
    Range(r.TotalInfluence, 0, 100, i, "TotalInfluence");
    Range(r.MilitaryInfluence, 0, 100, i, "MilitaryInfluence");
    Range(r.EconomicInfluence, 0, 100, i, "EconomicInfluence");
    Range(r.NuclearInfluence, 0, 100, i, "NuclearInfluence");
    Range(r.GNP, 0, 1e12, i, "GNP");
    Range(r.PeaceLevel, 1, 6, i, "PeaceLevel");
    Range(r.DefenseShare, 0, 100, i, "DefenseShare");
    Range(r.MilitaryStrength, 1, 1e15, i, "MilitaryStrength");
    Range(r.NuclearWeaponsLevel, 0, 6, i, "NuclearWeaponsLevel");
    Range(r.IdeologyStanding, 1, 9, i, "IdeologyStanding");
    Range(r.Bloc & 0x7F, 0, 20, i, "Bloc team");
    Range(n.PoliceLevel, 1, 4, i, "PoliceLevel");
    Range(n.SocialOutcry, 0, 100, i, "SocialOutcry");
    Range(n.Population, 1, 2e9, i, "Population");
    Range(n.PopulationGrowth, -100, 100, i, "PopulationGrowth");
    Range(n.GNPGrowth, -100, 100, i, "GNPGrowth");
    Range(n.Ethic, 1, 6, i, "Ethic");
    Range(n.Ambition, 0, 6, i, "Ambition");
    Range(n.Manpower, 0, std::trunc(n.Population * 0.3), i, "Manpower");
    Range(n.Warheads, 0, 32767, i, "Warheads");
    if (!std::strchr(IDEOLOGY_LETTERS, n.Ideology) || !n.Ideology) Fail("country %d: ideology letter", i);
    if ((r.NuclearWeaponsLevel >= 4) != (n.Warheads > 0)) Fail("country %d: warheads and nuclear level disagree", i);
    const double* an = &s.NuclearThreatAnxiety;
    for (int k = 0; k < 5; k++) Range(an[k], 0, 100, i, "threat anxiety");
    for (uint8_t t : g_c[i].M.TradeStatus) Range(t, 1, 4, i, "TradeStatus");
    int team = g_c[i].Team;
    if (team < 0 || team > 4) Fail("country %d: team %d has no leader", i, team);
  }
  for (int g = 0; g < NUM_REGIONS; g++) Range(g_r[g].R.RegionPeaceLevel, 1, 6, g, "RegionPeaceLevel");
  Range(g_w.WorldPeaceLevel, 1, 6, 0, "WorldPeaceLevel");
  if (MajorPowerSlot(US) < 0) Fail("the United States must be a major power");
  for (int t = 0; t < 4; t++)
    if (g_c[g_w.TeamLeaders[t]].Team != t + 1) Fail("team %d: its leader is not a member", t + 1);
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
  b[42] = g_c[US].N.GNPGrowth;
  for (int i = 0; i < 45; i++) PutF64(&misc[49 + 8 * i], b[i]);
  WriteBytes("misc.S0", misc);

  // misc2: presidency at the start, nothing pending, empty voice queue.
  std::vector<uint8_t> misc2(74, 0);
  PutI32(&misc2[0], 0);
  PutF32(&misc2[4], g_c[US].N.Ethic);
  PutF32(&misc2[8], g_c[US].N.Ambition);
  PutF32(&misc2[12], 50.0f);
  PutF32(&misc2[16], float(us.LER));
  PutF64(&misc2[20], us.QualityOfLife);
  PutF64(&misc2[28], g_w.WorldQualityOfLife);
  PutF32(&misc2[36], g_w.WorldPeaceLevel);
  PutI16(&misc2[40], int16_t(std::min(30000.0, std::trunc(g_c[US].S.IntelligenceAidBudget / 1e6 / 100))));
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
  if (argc != 3) {
    std::fprintf(stderr, "usage: world <data/world directory> <output directory>\n");
    return 2;
  }
  std::string dir = argv[1];
  g_out = argv[2];
  LoadTables(dir);
  if (g_errors) return 1;
  DeriveEconomy();
  DeriveSocial();
  DeriveIdeology();
  DeriveRegions();
  DeriveWorld();
  DeriveStrategy(dir);
  Validate();
  if (g_errors) {
    std::fprintf(stderr, "world: %d error(s); nothing written\n", g_errors);
    return 1;
  }
  WriteWorld();
  return g_errors ? 1 : 0;
}
