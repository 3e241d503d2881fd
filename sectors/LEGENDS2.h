// The thematic colouring modes whose classes follow the data: bounds from the
// largest value in the world, fixed percentages, the conquered territories
// and the troops abroad of the selected country.
#pragma once
#include <cstdint>
#include <string>

// b1 > b2 > ... > b6: class 0 at or above b1, class k at or above b(k+1),
// class 6 below b6.
int BoundClass(double v, const double bounds[6]);
// The bounds of each mode from its largest value m.
void PopulationBounds(double m, double out[6]);
void GrowthBounds(double m, double out[6]);     // population and GNP growth
void AidHungerBounds(double m, double out[6]);
void StrategicBounds(double m, double out[6]);
// The troop bounds from the largest host total, each cut to its leading digit.
void TroopBounds(int64_t m, int64_t out[6]);
int NuclearSpendingClass(double dollars);
int TroopClass(int64_t hostTotal, const int64_t bounds[6]);

// Caption texts: a percentage (whole when wholeNumbers, else one decimal), a
// strategic value with one decimal right-aligned to three whole digits, a
// population or aid-hunger bound with its unit (long words for rows 0 and 6).
std::string GrowthCaptionValue(double c, bool wholeNumbers);
std::string StrategicCaptionValue(double v);
std::string PopulationCaptionValue(double v, bool longUnit);
std::string AidHungerCaptionValue(double v, bool longUnit);

void LegendPopulation();
void LegendPopulationGrowth();
void LegendGNPGrowth();
void LegendAidHunger();
void LegendStrategicValue();
void LegendLiteracy();
void LegendLER();
void LegendNuclearSpending();
// recolour: always repaint (ShowMapMode asks); otherwise only when the
// selected country changed since the last time.
void LegendConquered(bool recolour = true);
void LegendTroopDeployment();
