// Country figures recalculated and clamped around an action.
#include "sim/RECALC.h"

#include <cmath>

#include "shell/gamestate.h"
#include "sim/savedworld.h"
#include "sim/CALCS.h"
#include "sim/simworld.h"
#include "sim/simwork.h"

// A population that is not positive, including NaN, gives 0. For example, GNP 5 and population
// 250000 give 2.
double CalcPerCapitaIncome(double population, double gnp)
{
    if (!(population > 0.0)) return 0.0;
    return gnp * 100000.0 / population;
}

// Each 3737 term is skipped when its divisor is zero, but the sum is still divided by three. The
// result is added to income, scaled, and clamped to 0..1, and a zero scale counts as 1.
double CalcQualityOfLife(double perCapitaIncome, double ethic, double ambition, double policeLevel)
{
    double s = 0.0;
    if (ethic != 7.0) s += 3737.0 / (7.0 - ethic);
    if (ambition != 0.0) s += 3737.0 / ambition;
    if (policeLevel != 0.0) s += 3737.0 / policeLevel;
    double scale = QualityOfLifeScale != 0.0 ? QualityOfLifeScale : 1.0;
    double q = (perCapitaIncome + s / 3.0) / scale;
    if (!(q > 0.0)) q = 0.0;
    if (q > 1.0) q = 1.0;
    return q;
}

// Recomputes only the victim's (index 1) strength, influences and importance, but both countries'
// income and quality of life. The world record is read once and written back at the end, so its
// totals change exactly once.
void RecalcCountryFigures(TCountryRecord c[2], TCountryNumbers n[2])
{
    TWorldRecord w;
    GetWorldRecord(&w);
    TCountryRecord& v = c[1];
    double old = v.MilitaryStrength;
    v.MilitaryStrength = (double)n[1].Manpower * v.MilitaryEfficiency;
    // Adjusts the world total by the change alone, so it stays the sum without rescanning every
    // country.
    w.WorldMilitaryStrength += v.MilitaryStrength - old;
    if (w.WorldMilitaryStrength != 0.0) {
        // Share of the world total, capped at 100, which also raises the world maximum when
        // exceeded.
        v.MilitaryInfluence = v.MilitaryStrength * 100.0 / w.WorldMilitaryStrength;
        if (v.MilitaryInfluence > 100.0) v.MilitaryInfluence = 100.0;
        if (v.MilitaryInfluence > w.MaxMilitaryInfluence) w.MaxMilitaryInfluence = v.MilitaryInfluence;
    }
    if (w.WorldGNP != 0.0) {
        v.EconomicInfluence = v.GNP * 100.0 / w.WorldGNP;
        if (v.EconomicInfluence > 100.0) v.EconomicInfluence = 100.0;
    }
    v.PrevTotalInfluence = v.TotalInfluence;
    // The clamped peace level is written back to the world record. Rounding half up then picks a
    // weight row in 1..6, so 3.5 becomes row 4.
    if (!(w.WorldPeaceLevel >= 1.0f)) w.WorldPeaceLevel = 1.0f;
    if (w.WorldPeaceLevel > 6.0f) w.WorldPeaceLevel = 6.0f;
    int row = (int)std::trunc(w.WorldPeaceLevel + 0.5);
    v.TotalInfluence = WorldInfluenceWeights[row][0] * v.MilitaryInfluence +
                       WorldInfluenceWeights[row][1] * v.EconomicInfluence;
    if (v.TotalInfluence > 100.0) v.TotalInfluence = 100.0;
    // For example, total influence 20, base 1 and bonus 2 give 3*100 - 100 + 10 = 210.
    v.StrategicImportance =
        (float)((v.TotalInfluence / 10.0 + 1.0) * v.StrategicBase * 100.0 - 100.0 + v.StrategicBonus * 5.0);
    for (int i = 0; i < 2; ++i) {
        c[i].PerCapitaIncome = CalcPerCapitaIncome(n[i].Population, c[i].GNP);
        c[i].QualityOfLife = CalcQualityOfLife(c[i].PerCapitaIncome, n[i].Ethic, n[i].Ambition, n[i].PoliceLevel);
    }
    PutWorldRecord(&w);
}

// Clamps in place. The bounds must have v's exact type, which is why float fields are passed float
// literals.
template <typename T> static void Range(T& v, T lo, T hi)
{
    if (!(v >= lo)) v = lo; // NaN goes to the floor
    if (v > hi) v = hi;
}

void ClampCountryAttributes(TCountryRecord c[2], TCountryNumbers n[2], TCountryStrategy s[2])
{
    for (int i = 0; i < 2; ++i) {
        Range(c[i].LER, 0.0, 1.0);
        Range(c[i].TotalInfluence, 0.0, 100.0);
        Range(c[i].EconomicInfluence, 0.0, 100.0);
        Range(c[i].NuclearInfluence, 0.0, 100.0);
        Range(c[i].MilitaryInfluence, 0.0, 100.0);
        c[i].GNP = AtLeastChecked(c[i].GNP, 0.0);
        Range(c[i].PeaceLevel, 1.0, 6.0);
        Range(s[i].NuclearThreatAnxiety, 0.0, 100.0);
        Range(s[i].MilitaryThreatAnxiety, 0.0, 100.0);
        Range(s[i].PoliticalThreatAnxiety, 0.0, 100.0);
        Range(s[i].EconomicThreatAnxiety, 0.0, 100.0);
        Range(s[i].SocialThreatAnxiety, 0.0, 100.0);
        Range(n[i].PoliceLevel, 1.0, 4.0);
        Range(n[i].SocialOutcry, 0.0, 100.0);
        // Manpower may not exceed half the population, truncated to a whole count.
        if (n[i].Manpower > n[i].Population * 0.5) n[i].Manpower = TruncU32(n[i].Population * 0.5);
        Range(n[i].PopulationGrowth, -100.0f, 100.0f);
        Range(n[i].GNPGrowth, -0.1f, 0.1f);
        n[i].Population = AtLeastChecked(n[i].Population, 0.0);
        // Limits ideology to the letters 'A'..'M'.
        if (n[i].Ideology > 'M') n[i].Ideology = 'M';
        if (n[i].Ideology < 'A') n[i].Ideology = 'A';
        Range(n[i].Ethic, 1.0f, 6.0f);
        Range(n[i].Ambition, 1.0f, 6.0f);
    }
    // Popularity is kept in 0..99, and NaN becomes 0.
    if (!(GameState.Popularity >= 0.0f)) GameState.Popularity = 0.0f;
    if (GameState.Popularity > 99.0f) GameState.Popularity = 99.0f;
}

// Outcome table, with rows chosen by the rounded ethic and columns by the scaled draw.
const int8_t NUCLEAR_OUTCOME[6][6] = {{0, 2, 2, 1, 2, 1}, {1, 2, 0, 2, 1, 2}, {2, 2, 1, 2, 1, 1},
                                      {1, 1, 1, 0, 2, 2}, {2, 1, 2, 1, 0, 1}, {2, 1, 0, 1, 1, 0}};

// Returns -1 unless code is 24 above nuclear level 4, or the nuclear level is exactly 4 with both
// regions equal. The draw is taken before this test, so the random sequence advances even when -1
// is returned.
int16_t NuclearStrikeOutcome(int16_t code, int16_t nuclearLevel, double ethic, double ler, int16_t regionA,
                             int16_t regionB, int16_t warheads)
{
    // Ethic is rounded half up, minus one, and clamped to 0..5, so ethic 3.6 gives row 3.
    int row = TruncChecked(ethic + 0.5, INT32_MIN) - 1;
    if (row < 0) row = 0;
    if (row > 5) row = 5;
    // warheads/20 is integer division. For example, 45 warheads and LER 0.8 give a lower bound of
    // 2.
    int low = TruncChecked(warheads / 20 + ler / 10.0);
    if (low > 32767) low = 32767;
    int16_t draw = RandomRangeOrHi((int16_t)low, 100);
    // For example, a draw of 70 with LER 0.8 gives m = 56, which falls in column 3.
    int m = TruncChecked(draw * ler);
    int col = m > 80 ? 5 : m > 60 ? 4 : m > 40 ? 3 : m > 30 ? 2 : m > 6 ? 1 : 0;
    if ((code == 24 && nuclearLevel > 4) || (nuclearLevel == 4 && regionA == regionB)) return NUCLEAR_OUTCOME[row][col];
    return -1;
}
