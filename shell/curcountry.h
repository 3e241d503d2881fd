// The current-country working set: the selected country's five records and
// its region's record in fixed buffers (the CUR_ buffers), the U.S. summary,
// and the world-wide blocks that start-up allocates beside them.
//
// The record buffers hold the records' file bytes (see shell/records.h for
// the codecs), so a buffer can be written back through the store unchanged.
#pragma once
#include <cstdint>

#include "shell/gamestate.h"
#include "shell/records.h"

extern uint8_t* CUR_AssetBackup;  // copy of CUR_AssetRec taken at every load
extern uint8_t* WORLD_Record;     // world.run's one record, kept in memory
extern uint8_t* CUR_RegionRec;
extern uint8_t* CUR_CountryRec;
extern uint8_t* CUR_NumbersRec;
extern uint8_t* CUR_MoreNumsRec;
extern uint8_t* CUR_AssetRec;
extern uint8_t* CUR_StrategyRec;

// The U.S. figures kept at hand (memory only).
struct TUSSummary {
    double LER, TotalInfluence, MilitaryInfluence, EconomicInfluence, QualityOfLife;
    double MilitaryAidBudget, EconomicAidBudget, HumanitarianAidBudget, NuclearAidBudget,
        IntelligenceAidBudget;
    double MilitaryAidTotal, EconomicAidTotal, HumanitarianAidTotal, NuclearAidTotal,
        IntelligenceAidTotal;
    float Ethic;
    char Ideology;
};
extern TUSSummary* CUR_USSummary;
extern double* CUR_USBudget; // the five budget lines of the summary, copied at load

// 0: SelectCountry leaves the previous country's records unwritten.
extern uint8_t SelectWriteBack;
// The country whose records the buffers hold (-1 none): SelectCountry writes
// them back under this number, whatever CurrentCountry was set to since.
extern int16_t CUR_LoadedCountry;

// World-wide blocks made by start-up.
extern int16_t* WORLD_Fallout;          // NUM_COUNTRIES fallout levels
extern uint8_t* WORLD_RegionMembers;    // REGIONS.DAT as read
extern int32_t WORLD_RegionMembersBytes;
extern char* WORLD_CountryNames[NUM_COUNTRIES];
extern char* WORLD_RegionNames[NUM_REGIONS];

// REGIONS.DAT read whole into WORLD_RegionMembers (start-up): 0 read, 17 the
// file does not open, 18 no memory.
int16_t ReadRegionMembers();

// Allocates the record buffers, each cleared (error 99 when one fails).
void AllocateCurrentBuffers();
void FreeCurrentBuffers();

// The country's slot among the fifteen major powers of the world record, -1
// none; the region whose core holds the country, -1 none.
int16_t MajorPowerSlot(int16_t country);
int16_t CountryRegion(int16_t country);

void SelectCountry(int16_t country);
void LoadCurrentCountry(int16_t country);
void StoreCurrentCountry(int16_t country);
void LoadCurrentRegion(int16_t country);

// One country's figures kept before an action for the executive summary.
struct TCountrySnapshot {
    double QualityOfLife;
    double NuclearThreatAnxiety, MilitaryThreatAnxiety, PoliticalThreatAnxiety,
        EconomicThreatAnxiety, SocialThreatAnxiety;
    double PerCapitaIncome, HumanitarianAidReceived, GNP, GNPGrowth, IntelligenceBudget;
    double MilitarySpending, MilitaryEfficiency, MilitaryStrength, MilitaryInfluence,
        NuclearSpending, NuclearStrength, NuclearInfluence, LER;
    double SocialOutcry;
    float SocialProgramShare, AuxFigure;
    uint32_t Manpower;
    double Population;
    int16_t IdeologyStanding;
    float Ambition, Ethic;
    char Ideology;
    uint8_t TradeStatus;
    double PoliceLevel;
    double PeaceLevel, EconomicInfluence, TotalInfluence;
    float StrategicImportance;
    int16_t NuclearWeaponsLevel;
};
struct TActionSnapshot {
    TCountrySnapshot Half[2]; // actor, then the other country
};
// Each record argument holds two records back to back, the first country's
// first. A slot outside 0..14 (a country that is not a major power) gives a
// trade status of 0.
void TakeSummarySnapshot(TActionSnapshot* snapshot, const uint8_t* countries,
                         const uint8_t* numbers, const uint8_t* strategies,
                         const uint8_t* moreNums, int16_t firstSlot, int16_t secondSlot);
