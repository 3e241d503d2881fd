// Byte codecs of the world data records; see records.h.
#include "shell/records.h"

#include <cstring>

// Reads eight bytes as a little-endian double. The loop builds the integer from p[7] down to p[0]
// and then copies its bits into a double, so the host's byte order does not matter.
double GetF64(const uint8_t* p) {
  uint64_t u = 0;
  for (int i = 7; i >= 0; i--) u = (u << 8) | p[i];
  double v;
  std::memcpy(&v, &u, 8);
  return v;
}
// Same for a 32-bit float: the bits come from GetU32 and are then copied into a float.
float GetF32(const uint8_t* p) {
  uint32_t u = GetU32(p);
  float v;
  std::memcpy(&v, &u, 4);
  return v;
}
// Little-endian 16 bits: {0x34, 0x12} gives 0x1234. GetI16 reinterprets the value, so {0xFF, 0xFF}
// gives -1.
uint16_t GetU16(const uint8_t* p) { return uint16_t(p[0] | (p[1] << 8)); }
int16_t GetI16(const uint8_t* p) { return int16_t(GetU16(p)); }
// Each byte is widened to uint32_t before the shift, so p[3] << 24 never shifts into the sign bit
// of an int.
uint32_t GetU32(const uint8_t* p) {
  return uint32_t(p[0]) | (uint32_t(p[1]) << 8) | (uint32_t(p[2]) << 16) | (uint32_t(p[3]) << 24);
}
int32_t GetI32(const uint8_t* p) { return int32_t(GetU32(p)); }

// Writes the double's bits lowest byte first, the inverse of GetF64, so a round trip keeps every
// bit.
void PutF64(uint8_t* p, double v) {
  uint64_t u;
  std::memcpy(&u, &v, 8);
  for (int i = 0; i < 8; i++) p[i] = uint8_t(u >> (8 * i));
}
void PutF32(uint8_t* p, float v) {
  uint32_t u;
  std::memcpy(&u, &v, 4);
  PutU32(p, u);
}
void PutU16(uint8_t* p, uint16_t v) {
  p[0] = uint8_t(v);
  p[1] = uint8_t(v >> 8);
}
void PutI16(uint8_t* p, int16_t v) { PutU16(p, uint16_t(v)); }
void PutU32(uint8_t* p, uint32_t v) {
  for (int i = 0; i < 4; i++) p[i] = uint8_t(v >> (8 * i));
}
void PutI32(uint8_t* p, int32_t v) { PutU32(p, uint32_t(v)); }

namespace {

// One list of offsets per record serves both directions.
struct Reader {
  // Start of the source record. Every offset is counted from it and nothing checks bounds, so the
  // buffer must hold the whole record.
  const uint8_t* b;
  void f64(int o, double& v) { v = GetF64(b + o); }
  void f32(int o, float& v) { v = GetF32(b + o); }
  void i16(int o, int16_t& v) { v = GetI16(b + o); }
  void u32(int o, uint32_t& v) { v = GetU32(b + o); }
  void u8(int o, uint8_t& v) { v = b[o]; }
  void ch(int o, char& v) { v = char(b[o]); }
  void bytes(int o, uint8_t* v, int n) { std::memcpy(v, b + o, size_t(n)); }
  // Arrays are packed: element i of a 16-bit array sits at o + 2i, and element i of a double array
  // at o + 8i.
  void i16s(int o, int16_t* v, int n) {
    for (int i = 0; i < n; i++) v[i] = GetI16(b + o + 2 * i);
  }
  void f64s(int o, double* v, int n) {
    for (int i = 0; i < n; i++) v[i] = GetF64(b + o + 8 * i);
  }
};

// Mirrors Reader with the same method names but takes const references, so one visitor body can
// encode a const record.
struct Writer {
  uint8_t* b;
  void f64(int o, const double& v) { PutF64(b + o, v); }
  void f32(int o, const float& v) { PutF32(b + o, v); }
  void i16(int o, const int16_t& v) { PutI16(b + o, v); }
  void u32(int o, const uint32_t& v) { PutU32(b + o, v); }
  void u8(int o, const uint8_t& v) { b[o] = v; }
  void ch(int o, const char& v) { b[o] = uint8_t(v); }
  void bytes(int o, const uint8_t* v, int n) { std::memcpy(b + o, v, size_t(n)); }
  void i16s(int o, const int16_t* v, int n) {
    for (int i = 0; i < n; i++) PutI16(b + o + 2 * i, v[i]);
  }
  void f64s(int o, const double* v, int n) {
    for (int i = 0; i < n; i++) PutF64(b + o + 8 * i, v[i]);
  }
};

// Country record offsets. Fields are packed with no padding, so PeaceLevel starts at 145, right
// after the one byte of StrategicBonus at 144, and the last field ends at byte 202. Each offset
// must match kCountryFields below.
template <class R, class V>
void VisitCountry(R& r, V& v) {
  v.f64(0, r.NuclearStrength);
  v.f64(8, r.MilitaryStrength);
  v.f64(16, r.GNP);
  v.f64(24, r.RegionalInfluence);
  v.f64(32, r.TotalInfluence);
  v.f64(40, r.PrevTotalInfluence);
  v.f64(48, r.RegionalMilitaryShare);
  v.f64(56, r.MilitaryInfluence);
  v.f32(64, r.MilitaryInfluenceGrowth);
  v.f64(68, r.NuclearInfluence);
  v.f32(76, r.NuclearInfluenceGrowth);
  v.f64(80, r.RegionalEconomicShare);
  v.f64(88, r.EconomicInfluence);
  v.f64(96, r.NuclearSpending);
  v.f64(104, r.MilitaryEfficiency);
  v.f64(112, r.MilitarySpending);
  v.f64(120, r.PerCapitaIncome);
  v.f64(128, r.StrategicWeight);
  v.f64(136, r.StrategicBase);
  v.u8(144, r.StrategicBonus);
  v.f64(145, r.PeaceLevel);
  v.f32(153, r.DefenseShare);
  v.f32(157, r.DefenseTarget);
  v.f32(161, r.PrevDefenseTarget);
  v.f32(165, r.OlderDefenseTarget);
  v.f64(169, r.LER);
  v.f64(177, r.QualityOfLife);
  v.f64(185, r.PrevQualityOfLife);
  v.i16(193, r.NuclearWeaponsLevel);
  v.i16(195, r.IdeologyStanding);
  v.u8(197, r.Bloc);
  v.f32(198, r.StrategicImportance);
}

// Ideology is a single char at 52, so Ambition starts unaligned at 53. The record ends at byte 61.
template <class R, class V>
void VisitNumbers(R& r, V& v) {
  v.f64(0, r.PoliceLevel);
  v.f64(8, r.IncomeGap);
  v.f64(16, r.SocialOutcry);
  v.f64(24, r.Population);
  v.u32(32, r.StaffReportFigure);
  v.f32(36, r.PopulationGrowth);
  v.f32(40, r.GNPGrowth);
  v.u32(44, r.Manpower);
  v.f32(48, r.Ethic);
  v.ch(52, r.Ideology);
  v.f32(53, r.Ambition);
  v.i16(57, r.Owner);
  v.i16(59, r.Warheads);
}

template <class R, class V>
void VisitMoreNums(R& r, V& v) {
  v.f32(0, r.SocialProgramShare);
  v.f64(4, r.HumanitarianAidReceived);
  v.f32(12, r.AuxFigure);
  // TradeStatus is NUM_MAJOR_POWERS raw bytes starting at 16, copied without any conversion.
  v.bytes(16, r.TradeStatus, NUM_MAJOR_POWERS);
}

// Twenty doubles at 8-byte steps from 0 to 152, ending at byte 160.
template <class R, class V>
void VisitStrategy(R& r, V& v) {
  v.f64(0, r.NuclearThreatAnxiety);
  v.f64(8, r.MilitaryThreatAnxiety);
  v.f64(16, r.PoliticalThreatAnxiety);
  v.f64(24, r.EconomicThreatAnxiety);
  v.f64(32, r.SocialThreatAnxiety);
  v.f64(40, r.GovernmentBudget);
  v.f64(48, r.StabilityBudget);
  v.f64(56, r.IntelligenceAidBudget);
  v.f64(64, r.AmbitionBudget);
  v.f64(72, r.IntelligenceBudget);
  v.f64(80, r.EspionageBudget);
  v.f64(88, r.MilitaryAidBudget);
  v.f64(96, r.EconomicAidBudget);
  v.f64(104, r.HumanitarianAidBudget);
  v.f64(112, r.NuclearAidBudget);
  v.f64(120, r.HumanitarianAidNeed);
  v.f64(128, r.EconomicAidNeed);
  v.f64(136, r.IntelligenceAidNeed);
  v.f64(144, r.MilitaryAidNeed);
  v.f64(152, r.NuclearAidNeed);
}

template <class R, class V>
void VisitAssets(R& r, V& v) {
  // One 16-bit array per aid kind at a fixed 30-byte stride, then EspionageSpent at 150. The
  // stride fits NUM_MAJOR_POWERS 16-bit values only when that constant is 15, and it meets 150
  // only when AID_KINDS is 5.
  for (int k = 0; k < AID_KINDS; k++) v.i16s(30 * k, r.Aid[k], NUM_MAJOR_POWERS);
  v.i16s(150, r.EspionageSpent, NUM_MAJOR_POWERS);
}

template <class R, class V>
void VisitRegion(R& r, V& v) {
  v.f64(0, r.GNPTotal);
  v.f64(8, r.PopulationTotal);
  v.f64(16, r.ManpowerTotal);
  v.f64(24, r.MilitaryStrengthTotal);
  v.f64(32, r.GNPShareBase);
  v.f64(40, r.MilitaryInfluenceTotal);
  v.f64(48, r.EconomicInfluenceTotal);
  // Eight bytes copied as they stand, with no value decoded from them.
  v.bytes(56, r.Unnamed56, 8);
  v.f64(64, r.MaxPerCapitaIncome);
  v.f64(72, r.TotalInfluenceTotal);
  v.f64(80, r.MeanEthic);
  v.f64(88, r.MeanPoliceLevel);
  v.f64(96, r.RegionQualityOfLife);
  v.i16s(104, r.RegionalDominantGroup, NUM_MAJOR_POWERS);
  // The 30 bytes of RegionalDominantGroup end at 134, where the doubles resume.
  v.f64(134, r.MaxNuclearInfluence);
  v.f64(142, r.MaxNuclearSpending);
  v.f64(150, r.MaxMilitaryInfluence);
  v.f64(158, r.MaxMilitarySpending);
  v.f64(166, r.MaxIntelligence);
  v.f64(174, r.MaxGovernmentBudget);
  v.f64(182, r.MaxGNPGrowth);
  v.f64(190, r.MaxGNP);
  // MaxCountries is four 16-bit values, from 198 to 205. The record then ends at byte 210.
  v.i16s(198, r.MaxCountries, 4);
  v.f32(206, r.RegionPeaceLevel);
}

template <class R, class V>
void VisitWorld(R& r, V& v) {
  v.f64(0, r.WorldGNP);
  v.f64(8, r.WorldPopulation);
  v.f64(16, r.WorldManpower);
  v.f64(24, r.WorldNuclearStrength);
  v.f64(32, r.WorldMilitaryStrength);
  v.f64(40, r.WorldMilitarySpending);
  v.f64(48, r.MaxIncomeOfEconomies);
  v.f64(56, r.MaxPerCapitaIncome);
  v.f64(64, r.DominantMilitaryTotal);
  v.f64(72, r.WorldEthicFactor);
  v.f64(80, r.LeadIdeologyEthic);
  v.f64(88, r.SecondIdeologyEthic);
  v.f64(96, r.WorldQualityOfLife);
  v.f32(104, r.MeanPoliceLevel);
  // IdeologyRanking is twelve single chars, from 108 to 119.
  for (int i = 0; i < 12; i++) v.ch(108 + i, r.IdeologyRanking[i]);
  v.f64(120, r.LastMajorPowerInfluence);
  v.i16s(128, r.DominantMilitaryGroup, NUM_MAJOR_POWERS);
  v.i16s(158, r.MajorPowers, NUM_MAJOR_POWERS);
  v.i16s(188, r.TeamLeaders, NUM_MAJOR_POWERS);
  v.i16(218, r.MeanNuclearWeaponsLevel);
  v.f64(220, r.MaxNuclearInfluence);
  v.f64(228, r.MaxNuclearSpending);
  v.f64(236, r.MaxMilitaryInfluence);
  v.f64(244, r.MaxMilitarySpending);
  v.f64(252, r.MaxIntelligence);
  v.f64(260, r.MaxGovernmentBudget);
  v.f64(268, r.MaxGNPGrowth);
  v.f64(276, r.MaxGNP);
  v.i16(284, r.HostileMilitaryLeader);
  v.i16(286, r.HostileNuclearLeader);
  v.i16(288, r.HostileEconomicLeader);
  v.i16(290, r.HostileIntelligenceLeader);
  // Five 16-bit entries, from 292 to 301. WorldPeaceLevel then ends the record at byte 306.
  v.i16s(292, r.TerroristWatchList, 5);
  v.f32(302, r.WorldPeaceLevel);
}

}  // namespace

// Generates DecodeX and EncodeX for a record. Decode runs the visitor with a Reader into a mutable
// record, and Encode runs it with a Writer over a const one; because the template deduces a const
// record there, only Writer's const-reference methods fit.
#define VV_CODEC(Rec, Visit)                                  \
  void Decode##Rec(const uint8_t* src, T##Rec* out) {        \
    Reader r{src};                                            \
    Visit(*out, r);                                           \
  }                                                           \
  void Encode##Rec(const T##Rec* in, uint8_t* dst) {         \
    Writer w{dst};                                            \
    Visit(*in, w);                                            \
  }

// Seven record kinds, each getting a Decode and an Encode function.
VV_CODEC(CountryRecord, VisitCountry)
VV_CODEC(CountryNumbers, VisitNumbers)
VV_CODEC(CountryMoreNums, VisitMoreNums)
VV_CODEC(CountryStrategy, VisitStrategy)
VV_CODEC(CountryAssets, VisitAssets)
VV_CODEC(RegionRecord, VisitRegion)
VV_CODEC(WorldRecord, VisitWorld)

int FieldTypeBytes(TFieldType t) {
  // Size of one element. Every kind not listed, such as a byte, char or raw bytes, counts 1, so an
  // FT_BYTES field with a count of 8 spans 8 bytes.
  switch (t) {
    case FT_F64: return 8;
    case FT_F32: case FT_I32: case FT_U32: return 4;
    case FT_I16: case FT_U16: return 2;
    default: return 1;
  }
}

namespace {

// The field tables repeat the visitors' offsets as data, giving each field's name, type and
// element count. Nothing here ties them to the visitors, so a moved field must be changed in both
// places.
const TRecordField kCountryFields[] = {
    {"NuclearStrength", 0, FT_F64, 1},        {"MilitaryStrength", 8, FT_F64, 1},
    {"GNP", 16, FT_F64, 1},                   {"RegionalInfluence", 24, FT_F64, 1},
    {"TotalInfluence", 32, FT_F64, 1},        {"PrevTotalInfluence", 40, FT_F64, 1},
    {"RegionalMilitaryShare", 48, FT_F64, 1}, {"MilitaryInfluence", 56, FT_F64, 1},
    {"MilitaryInfluenceGrowth", 64, FT_F32, 1}, {"NuclearInfluence", 68, FT_F64, 1},
    {"NuclearInfluenceGrowth", 76, FT_F32, 1}, {"RegionalEconomicShare", 80, FT_F64, 1},
    {"EconomicInfluence", 88, FT_F64, 1},     {"NuclearSpending", 96, FT_F64, 1},
    {"MilitaryEfficiency", 104, FT_F64, 1},   {"MilitarySpending", 112, FT_F64, 1},
    {"PerCapitaIncome", 120, FT_F64, 1},      {"StrategicWeight", 128, FT_F64, 1},
    {"StrategicBase", 136, FT_F64, 1},        {"StrategicBonus", 144, FT_U8, 1},
    {"PeaceLevel", 145, FT_F64, 1},           {"DefenseShare", 153, FT_F32, 1},
    {"DefenseTarget", 157, FT_F32, 1},        {"PrevDefenseTarget", 161, FT_F32, 1},
    {"OlderDefenseTarget", 165, FT_F32, 1},   {"LER", 169, FT_F64, 1},
    {"QualityOfLife", 177, FT_F64, 1},        {"PrevQualityOfLife", 185, FT_F64, 1},
    {"NuclearWeaponsLevel", 193, FT_I16, 1},  {"IdeologyStanding", 195, FT_I16, 1},
    {"Bloc", 197, FT_U8, 1},                  {"StrategicImportance", 198, FT_F32, 1},
};

const TRecordField kNumbersFields[] = {
    {"PoliceLevel", 0, FT_F64, 1},       {"IncomeGap", 8, FT_F64, 1},
    {"SocialOutcry", 16, FT_F64, 1},     {"Population", 24, FT_F64, 1},
    {"StaffReportFigure", 32, FT_U32, 1}, {"PopulationGrowth", 36, FT_F32, 1},
    {"GNPGrowth", 40, FT_F32, 1},        {"Manpower", 44, FT_U32, 1},
    {"Ethic", 48, FT_F32, 1},            {"Ideology", 52, FT_CHAR, 1},
    {"Ambition", 53, FT_F32, 1},         {"Owner", 57, FT_I16, 1},
    {"Warheads", 59, FT_I16, 1},
};

const TRecordField kMoreNumsFields[] = {
    {"SocialProgramShare", 0, FT_F32, 1},
    {"HumanitarianAidReceived", 4, FT_F64, 1},
    {"AuxFigure", 12, FT_F32, 1},
    {"TradeStatus", 16, FT_U8, NUM_MAJOR_POWERS},
};

const TRecordField kStrategyFields[] = {
    {"NuclearThreatAnxiety", 0, FT_F64, 1},    {"MilitaryThreatAnxiety", 8, FT_F64, 1},
    {"PoliticalThreatAnxiety", 16, FT_F64, 1}, {"EconomicThreatAnxiety", 24, FT_F64, 1},
    {"SocialThreatAnxiety", 32, FT_F64, 1},    {"GovernmentBudget", 40, FT_F64, 1},
    {"StabilityBudget", 48, FT_F64, 1},        {"IntelligenceAidBudget", 56, FT_F64, 1},
    {"AmbitionBudget", 64, FT_F64, 1},         {"IntelligenceBudget", 72, FT_F64, 1},
    {"EspionageBudget", 80, FT_F64, 1},        {"MilitaryAidBudget", 88, FT_F64, 1},
    {"EconomicAidBudget", 96, FT_F64, 1},      {"HumanitarianAidBudget", 104, FT_F64, 1},
    {"NuclearAidBudget", 112, FT_F64, 1},      {"HumanitarianAidNeed", 120, FT_F64, 1},
    {"EconomicAidNeed", 128, FT_F64, 1},       {"IntelligenceAidNeed", 136, FT_F64, 1},
    {"MilitaryAidNeed", 144, FT_F64, 1},       {"NuclearAidNeed", 152, FT_F64, 1},
};

// Named per aid kind here, while the visitor writes one Aid array for each index k.
const TRecordField kAssetFields[] = {
    {"HumanitarianAid", 0, FT_I16, NUM_MAJOR_POWERS},
    {"EconomicAid", 30, FT_I16, NUM_MAJOR_POWERS},
    {"IntelligenceAid", 60, FT_I16, NUM_MAJOR_POWERS},
    {"MilitaryAid", 90, FT_I16, NUM_MAJOR_POWERS},
    {"NuclearAid", 120, FT_I16, NUM_MAJOR_POWERS},
    {"EspionageSpent", 150, FT_I16, NUM_MAJOR_POWERS},
};

const TRecordField kRegionFields[] = {
    {"GNPTotal", 0, FT_F64, 1},               {"PopulationTotal", 8, FT_F64, 1},
    {"ManpowerTotal", 16, FT_F64, 1},         {"MilitaryStrengthTotal", 24, FT_F64, 1},
    {"GNPShareBase", 32, FT_F64, 1},          {"MilitaryInfluenceTotal", 40, FT_F64, 1},
    {"EconomicInfluenceTotal", 48, FT_F64, 1}, {"Unnamed56", 56, FT_BYTES, 8},
    {"MaxPerCapitaIncome", 64, FT_F64, 1},    {"TotalInfluenceTotal", 72, FT_F64, 1},
    {"MeanEthic", 80, FT_F64, 1},             {"MeanPoliceLevel", 88, FT_F64, 1},
    {"RegionQualityOfLife", 96, FT_F64, 1},   {"RegionalDominantGroup", 104, FT_I16, NUM_MAJOR_POWERS},
    {"MaxNuclearInfluence", 134, FT_F64, 1},  {"MaxNuclearSpending", 142, FT_F64, 1},
    {"MaxMilitaryInfluence", 150, FT_F64, 1}, {"MaxMilitarySpending", 158, FT_F64, 1},
    {"MaxIntelligence", 166, FT_F64, 1},      {"MaxGovernmentBudget", 174, FT_F64, 1},
    {"MaxGNPGrowth", 182, FT_F64, 1},         {"MaxGNP", 190, FT_F64, 1},
    {"MaxCountries", 198, FT_I16, 4},         {"RegionPeaceLevel", 206, FT_F32, 1},
};

const TRecordField kWorldFields[] = {
    {"WorldGNP", 0, FT_F64, 1},                 {"WorldPopulation", 8, FT_F64, 1},
    {"WorldManpower", 16, FT_F64, 1},           {"WorldNuclearStrength", 24, FT_F64, 1},
    {"WorldMilitaryStrength", 32, FT_F64, 1},   {"WorldMilitarySpending", 40, FT_F64, 1},
    {"MaxIncomeOfEconomies", 48, FT_F64, 1},    {"MaxPerCapitaIncome", 56, FT_F64, 1},
    {"DominantMilitaryTotal", 64, FT_F64, 1},   {"WorldEthicFactor", 72, FT_F64, 1},
    {"LeadIdeologyEthic", 80, FT_F64, 1},       {"SecondIdeologyEthic", 88, FT_F64, 1},
    {"WorldQualityOfLife", 96, FT_F64, 1},      {"MeanPoliceLevel", 104, FT_F32, 1},
    {"IdeologyRanking", 108, FT_CHAR, 12},      {"LastMajorPowerInfluence", 120, FT_F64, 1},
    {"DominantMilitaryGroup", 128, FT_I16, NUM_MAJOR_POWERS},
    {"MajorPowers", 158, FT_I16, NUM_MAJOR_POWERS},
    {"TeamLeaders", 188, FT_I16, NUM_MAJOR_POWERS},
    {"MeanNuclearWeaponsLevel", 218, FT_I16, 1}, {"MaxNuclearInfluence", 220, FT_F64, 1},
    {"MaxNuclearSpending", 228, FT_F64, 1},     {"MaxMilitaryInfluence", 236, FT_F64, 1},
    {"MaxMilitarySpending", 244, FT_F64, 1},    {"MaxIntelligence", 252, FT_F64, 1},
    {"MaxGovernmentBudget", 260, FT_F64, 1},    {"MaxGNPGrowth", 268, FT_F64, 1},
    {"MaxGNP", 276, FT_F64, 1},                 {"HostileMilitaryLeader", 284, FT_I16, 1},
    {"HostileNuclearLeader", 286, FT_I16, 1},   {"HostileEconomicLeader", 288, FT_I16, 1},
    {"HostileIntelligenceLeader", 290, FT_I16, 1}, {"TerroristWatchList", 292, FT_I16, 5},
    {"WorldPeaceLevel", 302, FT_F32, 1},
};

// Expands to the array and its element count, the last two members of a TRecordLayout;
// kNumbersFields, for example, gives 13.
#define VV_LAYOUT(arr) arr, int(sizeof(arr) / sizeof(arr[0]))

}  // namespace

// Each layout pairs a type name and its record size with its field table.
const TRecordLayout COUNTRY_RECORD_LAYOUT = {"TCountryRecord", COUNTRY_REC_BYTES, VV_LAYOUT(kCountryFields)};
const TRecordLayout NUMBERS_RECORD_LAYOUT = {"TCountryNumbers", NUMBERS_REC_BYTES, VV_LAYOUT(kNumbersFields)};
const TRecordLayout MORENUMS_RECORD_LAYOUT = {"TCountryMoreNums", MORENUMS_REC_BYTES, VV_LAYOUT(kMoreNumsFields)};
const TRecordLayout STRATEGY_RECORD_LAYOUT = {"TCountryStrategy", STRATEGY_REC_BYTES, VV_LAYOUT(kStrategyFields)};
const TRecordLayout ASSET_RECORD_LAYOUT = {"TCountryAssets", ASSET_REC_BYTES, VV_LAYOUT(kAssetFields)};
const TRecordLayout REGION_RECORD_LAYOUT = {"TRegionRecord", REGION_REC_BYTES, VV_LAYOUT(kRegionFields)};
const TRecordLayout WORLD_RECORD_LAYOUT = {"TWorldRecord", WORLD_REC_BYTES, VV_LAYOUT(kWorldFields)};

// Each region block is 5 bytes of head and count, then 3 bytes per member: a 16-bit country and
// one kind byte. A block with 2 members takes 11 bytes.
std::vector<uint8_t> EncodeRegionMembers(const TRegionMembers& blocks) {
  std::vector<uint8_t> out;
  for (const TRegionBlock& b : blocks) {
    // Grows out by the block's full size first and then fills the new bytes through p.
    size_t at = out.size();
    out.resize(at + 5 + 3 * b.Members.size());
    uint8_t* p = out.data() + at;
    std::memcpy(p, b.Head, 3);
    // The first of the three head bytes is overwritten whatever b.Head held; the other two are
    // kept.
    p[0] = REGION_BLOCK_HEAD;  // the scanning reader looks for this byte
    PutI16(p + 3, int16_t(b.Members.size()));
    p += 5;
    for (const TRegionMember& m : b.Members) {
      PutI16(p, m.Country);
      p[2] = uint8_t(m.Kind);
      p += 3;
    }
  }
  return out;
}

// Reads exactly regions blocks in the layout that EncodeRegionMembers writes. It returns false as
// soon as a head or member list would run past size, or a count is negative, leaving the blocks
// already read in out. Bytes after the last block are ignored, and the head byte is not checked.
bool DecodeRegionMembers(const uint8_t* data, size_t size, int regions,
                         TRegionMembers* out) {
  out->clear();
  size_t at = 0;
  for (int r = 0; r < regions; r++) {
    if (at + 5 > size) return false;
    TRegionBlock b;
    std::memcpy(b.Head, data + at, 3);
    int n = GetI16(data + at + 3);
    at += 5;
    // Checked before any member is read, so a count of 1000 in a 20-byte buffer stops here instead
    // of reading past the end.
    if (n < 0 || at + 3 * size_t(n) > size) return false;
    for (int i = 0; i < n; i++, at += 3)
      b.Members.push_back({GetI16(data + at), char(data[at + 2])});
    out->push_back(b);
  }
  return true;
}
