// The map's colouring modes: the dispatcher, the legend layout under the
// map shared by every mode, the colour ramp of the seven classes, the money
// captions and the legend routines of the statistics with fixed classes.
#pragma once
#include <cstdint>
#include <string>

// The colouring modes (the filter panel's pages give page base + button).
using TMapMode = int16_t;
enum : TMapMode {
    MODE_NONE = 0,
    MODE_QUALITY_OF_LIFE = 1,
    MODE_POLICE_STATE = 2,
    MODE_AID_HUNGER = 3,
    MODE_REGIONAL_POWERS = -3,
    MODE_POPULATION = 4,
    MODE_POPULATION_GROWTH = 5,
    MODE_LITERACY = 6,
    MODE_GNP = 7,
    MODE_PER_CAPITA_INCOME = 8,
    MODE_GNP_GROWTH = 9,
    MODE_TRADE_STATUS = 10,
    MODE_CONQUERED = 11,
    MODE_WORLD_POWERS = 12,
    MODE_TEAMS = 13,
    MODE_IDEOLOGIES = 14,
    MODE_AMBITION = 15,
    MODE_ETHICS = 16,
    MODE_LER = 17,
    MODE_PEACE_WAR = 18,
    MODE_STRATEGIC_VALUE = 19,
    MODE_MILITARY_SPENDING = 20,
    MODE_NUCLEAR_TECH = 21,
    MODE_NUCLEAR_SPENDING = 22,
    MODE_TROOP_DEPLOYMENT = 23,
    MODE_SOCIAL_THREAT = 24,
    MODE_ECONOMIC_THREAT = 25,
    MODE_POLITICAL_THREAT = 26,
    MODE_MILITARY_THREAT = 27,
    MODE_NUCLEAR_THREAT = 28,
    MODE_SOCIAL_OUTCRY = 29,
    MODE_TRAITOR_TARGETS = 50,
};

// Class k is colour k of the ramp, highest class first; class 6 is also the
// colour of a country without a value.
constexpr int LEGEND_CLASSES = 7;
extern const int16_t MAP_ClassColours[LEGEND_CLASSES];
// n x 100 / 7 for n = 6 down to 1.
extern const double LEGEND_CLASS_BOUNDS[6];

// The legend's colours and places.
constexpr int16_t LEGEND_TITLE_COLOUR = 113;
constexpr int16_t LEGEND_CAPTION_COLOUR = 50;
constexpr int16_t LEGEND_SWATCH_FRAME = 12;

// Recolours the map by the mode and draws its legend (callers hide the pointer).
void ShowMapMode(TMapMode mode);
// The legend's title at (60, 342).
void DrawLegendTitle(const char* title);
// Row k (0..6) of the shared layout: a swatch of the colour and the caption.
// raised: the swatch one pixel higher (the population and troop legends).
void DrawLegendRow(int row, int16_t colour, const char* caption, bool raised = false);
// A swatch of 15 x 10 framed in colour 12, and a caption, at any place.
void DrawLegendSwatch(int x, int y, int16_t colour);
void DrawLegendCaption(int x, int y, const char* caption);
// A word-wrapped note in place of a legend.
void DrawLegendNote(const char* text, int16_t colour);
// Paints a country in class k and records its colour.
void PaintCountryClass(int16_t country, int cls);
// Erases the legend area below the map.
void EraseLegendArea();

// A dollar amount for a caption: "$0", "$" and the rounded amount below
// 1000, digit groups up to six digits, D.D/DD/DDD with " Mil", " Bil" or
// " Tri" (withUnit) from seven to fifteen digits, 12 blanks from sixteen on.
std::string FormatLegendMoney(double amount, bool withUnit);

// The class of a value of each mode with fixed classes, 0..6.
int QualityOfLifeClass(double v);
int PoliceStateClass(double v);
int16_t WorldPowerColour(double totalInfluence);
int AmbitionClass(float v);
// 6 - (v + 0.5 truncated), held to 0..6 (a level outside 0..6 is not ranked
// beyond the ends of the ramp).
int LevelClass(double v);
int NuclearTechClass(int16_t level);
int MilitarySpendingClass(double dollars);
int ThreatAnxietyClass(double v, bool singlePrecision);
int TradeStatusClass(uint8_t status);
int TeamOf(uint8_t bloc);

// The legend routines of the fixed-class modes.
void LegendQualityOfLife();
void LegendPoliceState();
void LegendWorldPowers();
void LegendAmbition();
void LegendEthics();
void LegendPeaceWar();
void LegendNuclearTech();
void LegendMilitarySpending();
void LegendThreatAnxiety(TMapMode mode);
void LegendSocialOutcry();
void LegendTeams();
void LegendIdeologies();
void LegendRegionalPowers();
// recolour: always repaint (ShowMapMode asks); otherwise only when the
// selected country changed since the last time.
void LegendTradeStatus(int16_t slot, bool recolour = true);
void LegendGNP();
void LegendPerCapitaIncome();
// The per capita legend's bound k (0..5) below the base t0.
double PerCapitaBound(int32_t t0, int k);

// The caption of an ideology byte from ideolgyl.fil (line byte - 51), empty
// for a byte outside the file's lines.
std::string IdeologyCaption(const std::string* lines, int count, uint8_t ideology);
