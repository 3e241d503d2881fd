// Byte codecs of the world data records (country.run, numbers.fil,
// morenums.fil, strategy.run, asset.run, region.run, world.run) and of the
// region member list REGIONS.DAT.
//
// The files are packed little-endian with float64 fields at odd offsets, so
// every field is read and written at its own offset; nothing relies on the
// layout of a C++ struct. Encoding writes only the named fields over the
// caller's buffer: bytes without a name are carried through unchanged.
#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>

enum {
  COUNTRY_REC_BYTES = 202,
  NUMBERS_REC_BYTES = 61,
  MORENUMS_REC_BYTES = 31,
  STRATEGY_REC_BYTES = 160,
  ASSET_REC_BYTES = 180,
  REGION_REC_BYTES = 210,
  WORLD_REC_BYTES = 306,
  NUM_MAJOR_POWERS = 15,
  REGION_BLOCK_HEAD = 0x40,
  REGION_MEMBERS_MAX = 30,
};

struct TCountryRecord {
  double NuclearStrength, MilitaryStrength, GNP, RegionalInfluence, TotalInfluence,
      PrevTotalInfluence, RegionalMilitaryShare, MilitaryInfluence;
  float MilitaryInfluenceGrowth;
  double NuclearInfluence;
  float NuclearInfluenceGrowth;
  double RegionalEconomicShare, EconomicInfluence, NuclearSpending, MilitaryEfficiency,
      MilitarySpending, PerCapitaIncome, StrategicWeight, StrategicBase;
  uint8_t StrategicBonus;
  double PeaceLevel;
  float DefenseShare, DefenseTarget, PrevDefenseTarget, OlderDefenseTarget;
  double LER, QualityOfLife, PrevQualityOfLife;
  int16_t NuclearWeaponsLevel, IdeologyStanding;
  uint8_t Bloc;
  float StrategicImportance;
};

struct TCountryNumbers {
  double PoliceLevel, IncomeGap, SocialOutcry, Population;
  uint32_t StaffReportFigure;
  float PopulationGrowth, GNPGrowth;
  uint32_t Manpower;
  float Ethic;
  char Ideology;
  float Ambition;
  int16_t Owner, Warheads;
};

struct TCountryMoreNums {
  float SocialProgramShare;
  double HumanitarianAidReceived;
  float AuxFigure;
  uint8_t TradeStatus[NUM_MAJOR_POWERS];
};

struct TCountryStrategy {
  double NuclearThreatAnxiety, MilitaryThreatAnxiety, PoliticalThreatAnxiety,
      EconomicThreatAnxiety, SocialThreatAnxiety, GovernmentBudget, StabilityBudget,
      IntelligenceAidBudget, AmbitionBudget, IntelligenceBudget, EspionageBudget,
      MilitaryAidBudget, EconomicAidBudget, HumanitarianAidBudget, NuclearAidBudget,
      HumanitarianAidNeed, EconomicAidNeed, IntelligenceAidNeed, MilitaryAidNeed,
      NuclearAidNeed;
};

// Aid kinds of TCountryAssets.Aid.
enum { AID_HUMANITARIAN, AID_ECONOMIC, AID_INTELLIGENCE, AID_MILITARY, AID_NUCLEAR, AID_KINDS };

struct TCountryAssets {
  int16_t Aid[AID_KINDS][NUM_MAJOR_POWERS];  // millions of dollars, by major-power slot
  int16_t EspionageSpent[NUM_MAJOR_POWERS];
};

struct TRegionRecord {
  double GNPTotal, PopulationTotal, ManpowerTotal, MilitaryStrengthTotal, GNPShareBase,
      MilitaryInfluenceTotal, EconomicInfluenceTotal;
  uint8_t Unnamed56[8];
  double MaxPerCapitaIncome, TotalInfluenceTotal, MeanEthic, MeanPoliceLevel,
      RegionQualityOfLife;
  int16_t RegionalDominantGroup[NUM_MAJOR_POWERS];
  double MaxNuclearInfluence, MaxNuclearSpending, MaxMilitaryInfluence, MaxMilitarySpending,
      MaxIntelligence, MaxGovernmentBudget, MaxGNPGrowth, MaxGNP;
  int16_t MaxCountries[4];  // countries of the maxima at 134, 142, 150, 158
  float RegionPeaceLevel;
};

struct TWorldRecord {
  double WorldGNP, WorldPopulation, WorldManpower, WorldNuclearStrength,
      WorldMilitaryStrength, WorldMilitarySpending, MaxIncomeOfEconomies, MaxPerCapitaIncome,
      DominantMilitaryTotal, WorldEthicFactor, LeadIdeologyEthic, SecondIdeologyEthic,
      WorldQualityOfLife;
  float MeanPoliceLevel;
  char IdeologyRanking[12];
  double LastMajorPowerInfluence;
  int16_t DominantMilitaryGroup[NUM_MAJOR_POWERS];
  int16_t MajorPowers[NUM_MAJOR_POWERS];
  int16_t TeamLeaders[NUM_MAJOR_POWERS];
  int16_t MeanNuclearWeaponsLevel;
  double MaxNuclearInfluence, MaxNuclearSpending, MaxMilitaryInfluence, MaxMilitarySpending,
      MaxIntelligence, MaxGovernmentBudget, MaxGNPGrowth, MaxGNP;
  int16_t HostileMilitaryLeader, HostileNuclearLeader, HostileEconomicLeader,
      HostileIntelligenceLeader;
  int16_t TerroristWatchList[5];
  float WorldPeaceLevel;
};

// Decode: fill every field from the record bytes. Encode: write every named
// field into dst (which holds the record's previous bytes, or zeros).
void DecodeCountryRecord(const uint8_t* src, TCountryRecord* out);
void EncodeCountryRecord(const TCountryRecord* in, uint8_t* dst);
void DecodeCountryNumbers(const uint8_t* src, TCountryNumbers* out);
void EncodeCountryNumbers(const TCountryNumbers* in, uint8_t* dst);
void DecodeCountryMoreNums(const uint8_t* src, TCountryMoreNums* out);
void EncodeCountryMoreNums(const TCountryMoreNums* in, uint8_t* dst);
void DecodeCountryStrategy(const uint8_t* src, TCountryStrategy* out);
void EncodeCountryStrategy(const TCountryStrategy* in, uint8_t* dst);
void DecodeCountryAssets(const uint8_t* src, TCountryAssets* out);
void EncodeCountryAssets(const TCountryAssets* in, uint8_t* dst);
void DecodeRegionRecord(const uint8_t* src, TRegionRecord* out);
void EncodeRegionRecord(const TRegionRecord* in, uint8_t* dst);
void DecodeWorldRecord(const uint8_t* src, TWorldRecord* out);
void EncodeWorldRecord(const TWorldRecord* in, uint8_t* dst);

// Little-endian field access at any offset.
double GetF64(const uint8_t* p);
float GetF32(const uint8_t* p);
int16_t GetI16(const uint8_t* p);
uint16_t GetU16(const uint8_t* p);
int32_t GetI32(const uint8_t* p);
uint32_t GetU32(const uint8_t* p);
void PutF64(uint8_t* p, double v);
void PutF32(uint8_t* p, float v);
void PutI16(uint8_t* p, int16_t v);
void PutU16(uint8_t* p, uint16_t v);
void PutI32(uint8_t* p, int32_t v);
void PutU32(uint8_t* p, uint32_t v);

// Field tables: the documented layout of each record, for the dump tool and
// for checking the codecs. A field of count n is an array of n elements.
enum TFieldType : uint8_t { FT_F64, FT_F32, FT_I16, FT_U16, FT_I32, FT_U32, FT_U8, FT_I8, FT_CHAR, FT_BYTES };

struct TRecordField {
  const char* Name;
  uint16_t Offset;
  TFieldType Type;
  uint16_t Count;
};

struct TRecordLayout {
  const char* Name;
  uint16_t Bytes;
  const TRecordField* Fields;
  int FieldCount;
};

int FieldTypeBytes(TFieldType t);

extern const TRecordLayout COUNTRY_RECORD_LAYOUT;
extern const TRecordLayout NUMBERS_RECORD_LAYOUT;
extern const TRecordLayout MORENUMS_RECORD_LAYOUT;
extern const TRecordLayout STRATEGY_RECORD_LAYOUT;
extern const TRecordLayout ASSET_RECORD_LAYOUT;
extern const TRecordLayout REGION_RECORD_LAYOUT;
extern const TRecordLayout WORLD_RECORD_LAYOUT;

// REGIONS.DAT: 17 blocks of {3 header bytes starting with 0x40, int16 count,
// count x {int16 country, char kind}}, one after the other.
struct TRegionMember {
  int16_t Country;
  char Kind;  // 'C' core member
};
struct TRegionBlock {
  uint8_t Head[3];
  std::vector<TRegionMember> Members;
};

// The whole file, region 0 first.
using TRegionMembers = std::vector<TRegionBlock>;

std::vector<uint8_t> EncodeRegionMembers(const TRegionMembers& blocks);
// Reads the blocks back to back, as the year-end anxiety pass does. Returns
// false when the bytes end inside a block.
bool DecodeRegionMembers(const uint8_t* data, size_t size, int regions,
                         TRegionMembers* out);
