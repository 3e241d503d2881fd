// Country figure recalculation and clamps around an action, over record
// pairs (index 0 the actor, 1 the victim), and the nuclear strike outcome.
#pragma once
#include <cstdint>

#include "shell/records.h"


double CalcPerCapitaIncome(double population, double gnp);
double CalcQualityOfLife(double perCapitaIncome, double ethic, double ambition, double policeLevel);
void RecalcCountryFigures(TCountryRecord countries[2], TCountryNumbers numbers[2]);
void ClampCountryAttributes(TCountryRecord countries[2], TCountryNumbers numbers[2], TCountryStrategy strategies[2]);

extern const int8_t NUCLEAR_OUTCOME[6][6];
int16_t NuclearStrikeOutcome(int16_t code, int16_t nuclearLevel, double ethic, double ler, int16_t regionA,
                             int16_t regionB, int16_t warheads);
