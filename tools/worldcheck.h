// The ranges the game keeps the world's figures in, checked on whole record
// sets: the prepared starting world (world --check, at build time) and a
// world in play (the long runs of the simulation).
#pragma once
#include <cmath>
#include <cstdarg>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <functional>
#include <limits>
#include <string>
#include <vector>

#include "shell/records.h"

namespace worldcheck {

constexpr int COUNTRIES = 174;
constexpr int REGIONS = 17;
constexpr int US = 162;

// One world's records, whole.
struct TWorldFigures {
  std::vector<TCountryRecord> C = std::vector<TCountryRecord>(COUNTRIES);
  std::vector<TCountryNumbers> N = std::vector<TCountryNumbers>(COUNTRIES);
  std::vector<TCountryMoreNums> M = std::vector<TCountryMoreNums>(COUNTRIES);
  std::vector<TCountryStrategy> S = std::vector<TCountryStrategy>(COUNTRIES);
  std::vector<TCountryAssets> A = std::vector<TCountryAssets>(COUNTRIES);
  std::vector<TRegionRecord> R = std::vector<TRegionRecord>(REGIONS);
  TWorldRecord W{};
};

using TFail = std::function<void(const std::string&)>;

inline std::string Text(const char* fmt, ...) __attribute__((format(printf, 1, 2)));
inline std::string Text(const char* fmt, ...) {
  char b[256];
  va_list ap;
  va_start(ap, fmt);
  std::vsnprintf(b, sizeof b, fmt, ap);
  va_end(ap);
  return b;
}

inline void Range(const TFail& fail, double v, double lo, double hi, int index, const char* field) {
  if (!(v >= lo && v <= hi)) fail(Text("%d: %s = %g outside %g..%g", index, field, v, lo, hi));
}

// Every float field of a record is a number (no NaN, no infinity).
inline void CheckFinite(const TFail& fail, const TRecordLayout& l, const uint8_t* rec, int index) {
  for (int k = 0; k < l.FieldCount; k++) {
    const TRecordField& f = l.Fields[k];
    for (int e = 0; e < f.Count && (f.Type == FT_F64 || f.Type == FT_F32); e++) {
      double v = f.Type == FT_F64 ? GetF64(rec + f.Offset + 8 * e) : GetF32(rec + f.Offset + 4 * e);
      if (!std::isfinite(v)) fail(Text("%s %d: %s is not a number", l.Name, index, f.Name));
    }
  }
}

template <class R>
void CheckFiniteRecord(const TFail& fail, const TRecordLayout& l, void (*enc)(const R*, uint8_t*), const R& r,
                       int index) {
  std::vector<uint8_t> b(l.Bytes);
  enc(&r, b.data());
  CheckFinite(fail, l, b.data(), index);
}

static_assert(sizeof(TCountryStrategy) == 20 * sizeof(double), "the strategy record is twenty doubles");

inline bool IsCountryOrNone(int c) { return c >= -1 && c < COUNTRIES; }

constexpr double UNBOUNDED = std::numeric_limits<double>::max();

// The world against the ranges its figures are kept in. `starting` holds the
// prepared world of 1 January 1993 to what the year end and the tables give
// (no country held by another, military strength at least 1, threat
// anxieties within 0..100, populations as authored); a world in play may go
// where play takes it within the game's own bounds: an occupied country, no
// army at all after an action (strength 0), an in-year economic anxiety
// above 100 (the single-country pass does not cap it), populations beyond
// two billion.
inline void CheckWorldFigures(const TWorldFigures& w, bool starting, const TFail& fail) {
  for (int i = 0; i < COUNTRIES; i++) {
    const TCountryRecord& r = w.C[i];
    const TCountryNumbers& n = w.N[i];
    const TCountryStrategy& s = w.S[i];
    CheckFiniteRecord(fail, COUNTRY_RECORD_LAYOUT, EncodeCountryRecord, r, i);
    CheckFiniteRecord(fail, NUMBERS_RECORD_LAYOUT, EncodeCountryNumbers, n, i);
    CheckFiniteRecord(fail, MORENUMS_RECORD_LAYOUT, EncodeCountryMoreNums, w.M[i], i);
    CheckFiniteRecord(fail, STRATEGY_RECORD_LAYOUT, EncodeCountryStrategy, s, i);
    Range(fail, r.LER, 0, 1, i, "LER");
    Range(fail, r.QualityOfLife, 0, 1, i, "QualityOfLife");
    Range(fail, r.PrevQualityOfLife, 0, 1, i, "PrevQualityOfLife");
    Range(fail, r.TotalInfluence, 0, 100, i, "TotalInfluence");
    Range(fail, r.MilitaryInfluence, 0, 100, i, "MilitaryInfluence");
    Range(fail, r.EconomicInfluence, 0, 100, i, "EconomicInfluence");
    Range(fail, r.NuclearInfluence, 0, 100, i, "NuclearInfluence");
    Range(fail, r.RegionalInfluence, 0, 100, i, "RegionalInfluence");
    Range(fail, r.GNP, 0, 1e12, i, "GNP");
    Range(fail, r.PerCapitaIncome, 0, 1e6, i, "PerCapitaIncome");
    Range(fail, r.MilitarySpending, 0, 1e13, i, "MilitarySpending");
    Range(fail, r.NuclearSpending, 0, 1e13, i, "NuclearSpending");
    Range(fail, r.PeaceLevel, 1, 6, i, "PeaceLevel");
    Range(fail, r.DefenseShare, 0, 100, i, "DefenseShare");
    Range(fail, r.MilitaryStrength, starting ? 1 : 0, 1e15, i, "MilitaryStrength");
    Range(fail, r.NuclearWeaponsLevel, 0, 6, i, "NuclearWeaponsLevel");
    // The ideology pass gives 1..8 and moves some by -2 .. +3.
    Range(fail, r.IdeologyStanding, -1, 11, i, "IdeologyStanding");
    Range(fail, r.Bloc & 0x7F, 0, 20, i, "Bloc team");
    // The monthly upkeep takes the police level from the ethic and lets it
    // fall to 0 (only the year end's clamp holds it to 1..4).
    Range(fail, n.PoliceLevel, 0, 4, i, "PoliceLevel");
    Range(fail, n.SocialOutcry, 0, 100, i, "SocialOutcry");
    Range(fail, n.Population, starting ? 1 : 0, starting ? 2e9 : UNBOUNDED, i, "Population");
    Range(fail, n.PopulationGrowth, -100, 100, i, "PopulationGrowth");
    Range(fail, n.GNPGrowth, -100, 100, i, "GNPGrowth");
    Range(fail, n.Ethic, 1, 6, i, "Ethic");
    Range(fail, n.Ambition, 0, 6, i, "Ambition");
    // The year end keeps the army within 30 % of the people, an action's
    // clamp within half of them.
    Range(fail, n.Manpower, 0, std::trunc(n.Population * (starting ? 0.3 : 0.5)), i, "Manpower");
    Range(fail, n.Warheads, 0, 32767, i, "Warheads");
    if (!n.Ideology || !std::strchr("ABCDEFGHJKLM", n.Ideology)) fail(Text("%d: ideology letter %d", i, n.Ideology));
    if (starting) Range(fail, n.Owner, i, i, i, "Owner");
    else Range(fail, n.Owner, 0, COUNTRIES - 1, i, "Owner");
    const double* an = &s.NuclearThreatAnxiety;
    for (int k = 0; k < 5; k++)
      Range(fail, an[k], 0, (k == 3 && !starting) ? UNBOUNDED : 100, i, STRATEGY_RECORD_LAYOUT.Fields[k].Name);
    // The budgets and needs: the strategy record's doubles after the anxieties.
    // In play the U.S. espionage budget may be below 0: the year end takes
    // the U.S. intelligence aid from the defense line, which can exceed what
    // the rest of the budget leaves (the espionage pass then spends nothing).
    for (int k = 5; k < STRATEGY_RECORD_LAYOUT.FieldCount; k++) {
      const double* field = &s.NuclearThreatAnxiety + k;
      double lo = (!starting && i == US && field == &s.EspionageBudget) ? -1e14 : 0;
      Range(fail, *field, lo, 1e14, i, STRATEGY_RECORD_LAYOUT.Fields[k].Name);
    }
    for (uint8_t t : w.M[i].TradeStatus) Range(fail, t, 1, 4, i, "TradeStatus");
    for (const auto& kind : w.A[i].Aid)
      for (int16_t v : kind) Range(fail, v, 0, 32767, i, "aid entry");
    int team = r.Bloc & 0x7F;
    if (team > 0 && team <= NUM_MAJOR_POWERS && w.W.TeamLeaders[team - 1] < 0)
      fail(Text("%d: team %d has no leader", i, team));
  }
  for (int g = 0; g < REGIONS; g++) {
    const TRegionRecord& R = w.R[g];
    CheckFiniteRecord(fail, REGION_RECORD_LAYOUT, EncodeRegionRecord, R, g);
    Range(fail, R.RegionPeaceLevel, 1, 6, g, "RegionPeaceLevel");
    Range(fail, R.RegionQualityOfLife, 0, 1, g, "RegionQualityOfLife");
    if (!(R.GNPTotal > 0 && R.PopulationTotal > 0)) fail(Text("region %d: no economy or population summed", g));
    for (int16_t c : R.RegionalDominantGroup)
      if (!IsCountryOrNone(c)) fail(Text("region %d: dominant group lists %d", g, c));
    for (int16_t c : R.MaxCountries)
      if (!IsCountryOrNone(c)) fail(Text("region %d: a maximum names %d", g, c));
  }
  const TWorldRecord& W = w.W;
  CheckFiniteRecord(fail, WORLD_RECORD_LAYOUT, EncodeWorldRecord, W, 0);
  Range(fail, W.WorldPeaceLevel, 1, 6, 0, "WorldPeaceLevel");
  Range(fail, W.WorldQualityOfLife, 0, 1, 0, "WorldQualityOfLife");
  Range(fail, W.MeanNuclearWeaponsLevel, 0, 6, 0, "MeanNuclearWeaponsLevel");
  bool usPower = false;
  for (int k = 0; k < NUM_MAJOR_POWERS; k++) {
    int p = W.MajorPowers[k];
    if (p == US) usPower = true;
    if (p < 0 || p >= COUNTRIES) fail(Text("major power slot %d holds %d", k, p));
    for (int j = 0; j < k; j++)
      if (W.MajorPowers[j] == p) fail(Text("country %d is a major power twice", p));
    if (!IsCountryOrNone(W.DominantMilitaryGroup[k])) fail(Text("dominant military group lists %d", W.DominantMilitaryGroup[k]));
    int leader = W.TeamLeaders[k];
    // In play a leader whose government falls in a coup leaves its team at
    // once and stays its leader until the year end forms the teams again.
    if (!IsCountryOrNone(leader)) fail(Text("team %d: leader %d", k + 1, leader));
    else if (starting && leader >= 0 && (w.C[leader].Bloc & 0x7F) != k + 1)
      fail(Text("team %d: its leader is not a member", k + 1));
  }
  if (!usPower) fail("the United States must be a major power");
  for (int16_t c : {W.HostileMilitaryLeader, W.HostileNuclearLeader, W.HostileEconomicLeader, W.HostileIntelligenceLeader})
    if (!IsCountryOrNone(c)) fail(Text("a hostile leader is %d", c));
  for (int16_t c : W.TerroristWatchList)
    if (!IsCountryOrNone(c)) fail(Text("the terrorist watch list holds %d", c));
}

}  // namespace worldcheck
