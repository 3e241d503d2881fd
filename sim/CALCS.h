// Year-end calculations the executors call after every action.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "shell/records.h"

void RankMajorPowers();
double EconomicRatioRoot(double b, double c, double d, double e);
void Calc_Threat_Anxieties(int16_t country, int16_t region);

// {military weight, economic weight} by trunc(WorldPeaceLevel + 0.5).
extern const double WorldInfluenceWeights[7][2];
// {military weight, economic weight} by trunc(RegionPeaceLevel + 0.5).
extern const double RegionalInfluenceWeights[7][2];
extern const float DefenseTargetTable[7][7];

// eoycalc.txt's notice lines, each at most 75 characters; false when the
// file does not open.
constexpr int YEAR_END_TEXT_LINES = 17;
bool ReadYearEndTexts(std::vector<std::string>* lines);
// The year end and its passes, in the order EndOfYearCalcs runs them.
void EndOfYearCalcs();
void ShiftBudgetHistory();
void ClampAndTotalIdeologies();
int PassThrough(int x);
double MilitarySpendingFromGNP(double gnp, float defenseShare);
void WorldEconomyTotals();
void CountryEconomyPass();
void RegionCalcs();
void GrowthCalcs();
void AidCalcs();
void EspionageCalcs();
void ResetTradeStatus();
void SmoothCountryValues();
void YearEndStrategyPass();
void RunTeamTables();
void BuildTeamTables();
void TeamCalcs();
void GiveAid(double pools[5], double share, TCountryStrategy* recipient, TCountryAssets* assets, int16_t slot,
             int16_t recipientStanding, int16_t giverStanding, double giverAmbition, int16_t giverNuclearLevel,
             int16_t recipientNuclearLevel);
double AidAmount(double pool, double need, double share);
void Threat_Anxiety_Calcs();

// Set by TeamCalcs in a data-preparation run: the U.S. aid is spread once
// like a computer power's.
extern uint8_t USAidFirstRun;

// The clamps every year-end pass applies to a country's two main records;
// lowLetterOnly: a letter below 'A' becomes 'A' but one above 'M' stays.
void ClampCountryFigures(int16_t country, TCountryRecord* c, TCountryNumbers* n, bool lowLetterOnly = false);

// REGIONS.DAT read from disk region after region as the year-end passes do;
// ExitProgram(code) when it does not open.
std::vector<std::vector<TRegionMember>> ReadRegionsFromDisk(int16_t code);
