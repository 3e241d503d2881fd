// What each advisor watches from his post: up to 25 concerns (a country,
// what worries him, how urgent, how much of his attention), rebuilt every
// week; the interrupts and the office draw on them.
#pragma once
#include <cstdint>

#include "advisors/ADVISOR2.h"
#include "shell/cabinet.h"

struct TTroopRec;

// Rebuilds all six lists: NSA, State, Defense, CIA, Economic, then the
// Chief of Staff from the top concern of each of the other five.
void UpdateAdvisorConcerns();
void SecurityAdvisorConcerns(TAdvisorConcern* list);
void StateConcerns(TAdvisorConcern* list);
void DefenseConcerns(TAdvisorConcern* list);
void CIA_WatchForTerrorists(TAdvisorConcern* list);
void EconomicConcerns(TAdvisorConcern* list);
void ChiefOfStaffConcerns(TAdvisorConcern* list, float hawkishness);
// 0..4; the callers take its integer part.
float AdvisorConcernUrgency(int16_t slot, float score, int16_t spread);
// 174 rows of one country.run figure: column 0 Total Influence, 1 Military,
// 2 Nuclear, 3 Economic Influence, 4 strategic value, 5 the per capita
// income; the listed countries get EXCLUDED_KEY.
void BuildCountryKeys(const uint8_t* countries, TCountryKey* rows, const int16_t* excluded, int excludedCount,
                      int column);
// The troop build-up's notice of a grown troop level: nothing is done.
void OnTroopIncrease(const TTroopRec* rec);
// The entry an advisor raises: weighted among those never raised (all
// alike when their weights add up to 0); n entries are in use.
int PickConcern(TAdvisorProfile* profile, int n);
// The number of entries before the one that ends the list.
int ConcernCount(const TAdvisorProfile* profile);
