// Year-end strategy budgets and the smoothing of the defense share.
#include <algorithm>
#include <cmath>

#include "shell/curcountry.h"
#include "sim/CALCS.h"
#include "shell/budget.h"
#include "sim/simwork.h"

// Target defense share indexed [peace level][ethic]. SmoothCountryValues clamps both to 1..6 and
// rounds them, so only rows and columns 1..6 are read here.
const float DefenseTargetTable[7][7] = {
    {50, 45, 45, 40, 40, 30, 50},      {50, 41, 25, 17, 12.7f, 9.3f, 8},   {30, 20, 15, 11, 8.5f, 6.5f, 5.5f},
    {20, 13, 10, 7.7f, 6, 4.5f, 3.7f}, {15, 9.5f, 8, 5.7f, 4.3f, 3, 2.4f}, {12, 7.3f, 6, 4.3f, 3.1f, 2, 1.4f},
    {10, 6, 4.6f, 3.3f, 2.5f, 1.3f, 0.6f},
};

// Rotates each country's three-year defense target history and recomputes DefenseShare as the mean
// of the three targets. PeaceLevel, Ethic and Ambition are clamped to 1..6 along the way.
void SmoothCountryValues()
{
    uint8_t* numbers = TakeDataFile(NUMBERS_FILE, 131);
    uint8_t* countries = TakeDataFile(COUNTRY_FILE, 132);
    for (int i = 0; i < NUM_COUNTRIES; ++i) {
        TCountryRecord c = CountryAt(countries, i);
        TCountryNumbers n = NumbersAt(numbers, i);
        c.PeaceLevel = Clamp(c.PeaceLevel, 1, 6);
        n.Ethic = (float)Clamp(n.Ethic, 1, 6);
        n.Ambition = (float)Clamp(n.Ambition, 1, 6);
        // The history shifts before the new target is computed, so PrevDefenseTarget holds last
        // year's target and the halfway step below averages against it.
        c.OlderDefenseTarget = c.PrevDefenseTarget;
        c.PrevDefenseTarget = c.DefenseTarget;
        // Adding 0.5 and truncating rounds to the nearest index. PeaceLevel 2.4 and Ethic 3.6 read
        // row 2, column 4, which gives 8.5.
        float t = DefenseTargetTable[(int)std::trunc(c.PeaceLevel + 0.5)][(int)std::trunc(n.Ethic + 0.5)];
        if (c.GNP != 0) {
            // The table value replaces the current target only when military spending is above
            // 3.5% of GNP*100000 or the table value is above 8. Otherwise the current target
            // stays. A country with zero GNP gets a target of 0.
            if (!(c.MilitarySpending / (c.GNP * 100000.0) > 0.035 || t > 8.0f)) t = c.DefenseTarget;
        } else {
            t = 0;
        }
        // Moves halfway from last year's target to the new one: 10 and 6 give 8.
        c.DefenseTarget = (c.PrevDefenseTarget + t) * 0.5f;
        // When both older targets are zero, as on a first pass, they are seeded with the new
        // target so that the three-year mean does not start pulled down by zeros.
        if (c.PrevDefenseTarget + c.OlderDefenseTarget == 0.0f) c.PrevDefenseTarget = c.OlderDefenseTarget = c.DefenseTarget;
        // Three-year mean: targets of 8, 10 and 12 give 10.
        c.DefenseShare = (float)((c.DefenseTarget + c.PrevDefenseTarget + c.OlderDefenseTarget) / 3.0);
        PutCountryAt(countries, i, c);
        PutNumbersAt(numbers, i, n);
    }
    ReleaseDataFile(NUMBERS_FILE, 1);
    ReleaseDataFile(COUNTRY_FILE, 1);
}

// Sets each country's yearly strategy budgets from GNP, ethic, peace level and ambition. It also
// stores the largest government budget and the major-power influence bar in the world record.
// Military aid and nuclear spending depend on the DefenseShare already in each country record.
void YearEndStrategyPass()
{
    bool first = FirstCalcsOn();
    uint8_t* strategy = TakeDataFile(STRATEGY_FILE, 127);
    uint8_t* numbers = TakeDataFile(NUMBERS_FILE, 128);
    uint8_t* countries = TakeDataFile(COUNTRY_FILE, 129);
    TWorldRecord w = GetWorld();
    // Reset so that the maximum below covers only this year's budgets.
    w.MaxGovernmentBudget = 0;
    // The influence of the power in major-power slot 14 becomes the bar for qualified countries.
    // If that slot is not a valid country, the stored bar is kept.
    if (ValidCountry(w.MajorPowers[14])) w.LastMajorPowerInfluence = CountryAt(countries, w.MajorPowers[14]).TotalInfluence;
    for (int i = 0; i < NUM_COUNTRIES; ++i) {
        TCountryRecord c = CountryAt(countries, i);
        TCountryNumbers n = NumbersAt(numbers, i);
        TCountryStrategy s = StrategyAt(strategy, i);
        bool us = i == US_COUNTRY;
        // Countries with a per capita income of 4000 or more, or at least as influential as the
        // bar, get stability, ambition, intelligence aid and economic aid budgets.
        bool qualified = c.PerCapitaIncome >= 4000.0 || c.TotalInfluence >= w.LastMajorPowerInfluence;
        if (us) {
            // Last year's U.S. budgets are taken off the running totals before the new ones are
            // set.
            if (CUR_USSummary) {
                CUR_USSummary->HumanitarianAidTotal -= s.HumanitarianAidBudget;
                CUR_USSummary->EconomicAidTotal -= s.EconomicAidBudget;
                CUR_USSummary->IntelligenceAidTotal -= s.IntelligenceAidBudget;
                CUR_USSummary->MilitaryAidTotal -= s.MilitaryAidBudget;
                CUR_USSummary->NuclearAidTotal -= s.NuclearAidBudget;
            }
            // After the first calculations, the enacted defense budget sets U.S. military
            // spending, and 7.8% of it becomes intelligence aid: 300 enacted gives 23.4.
            if (!first) {
                c.MilitarySpending = EnactedBudget[LEVER_DEFENSE];
                s.IntelligenceAidBudget = EnactedBudget[LEVER_DEFENSE] * 0.078;
            }
        }
        // Two percent of GNP*100000, divided by the mean of ethic, peace level and inverted
        // ambition. GNP 10 gives 20000. Ethic 3, peace 3 and ambition 4 give a mean of 3, so the
        // budget is about 6666.7.
        s.GovernmentBudget = Finite(c.GNP * 100000 * 0.01 * 2.0 / ((n.Ethic + c.PeaceLevel + (7 - n.Ambition)) / 3.0));
        w.MaxGovernmentBudget = std::max(w.MaxGovernmentBudget, s.GovernmentBudget);
        // The U.S. intelligence aid comes from its budget (above), not from here.
        bool usKeeps = us && !first;
        if (qualified) {
            // Reduces to (7-PeaceLevel)^2 percent of the government budget: peace 6 gives 1%,
            // peace 1 gives 36%.
            s.StabilityBudget = (7 - c.PeaceLevel) * 3.0 * (7 - c.PeaceLevel) / 100 * (s.GovernmentBudget / 3.0);
            if (!usKeeps) s.IntelligenceAidBudget = s.GovernmentBudget * n.Ambition * 0.04;
            // Works out to (6 - (7-Ambition+PeaceLevel)/2) percent of the government budget:
            // ambition 6 and peace 1 give 5%.
            s.AmbitionBudget = (6.0 - (7 - n.Ambition + c.PeaceLevel) * 0.5) / 100 * s.GovernmentBudget;
        } else {
            s.StabilityBudget = 0;
            s.AmbitionBudget = 0;
            if (!usKeeps) s.IntelligenceAidBudget = 0;
        }
        // Shrinks as ethic times the world ethic factor grows, and reaches zero at a product of
        // 50.
        s.IntelligenceBudget = (50.0 - n.Ethic * w.WorldEthicFactor) * s.GovernmentBudget / 200.0;
        // Espionage takes whatever the other four budgets leave of the government budget.
        s.EspionageBudget =
            s.GovernmentBudget - s.StabilityBudget - s.IntelligenceAidBudget - s.AmbitionBudget - s.IntelligenceBudget;
        // Ambition 4, military spending 1000 and weapons level 0 give 4*1000*0.0027*1 = 10.8.
        if (c.DefenseShare >= 1.5f || c.NuclearWeaponsLevel < 1)
            c.NuclearSpending = n.Ambition * c.MilitarySpending * 0.0027 * (c.NuclearWeaponsLevel + 1);
        else
            c.NuclearSpending = 0;
        // Military strength scaled by the nuclear part of military spending. Zero military
        // spending gives 0 instead of dividing by it.
        c.NuclearStrength = c.MilitarySpending == 0 ? 0.0 : c.NuclearSpending / c.MilitarySpending * c.MilitaryStrength;
        // Only countries with nuclear spending and weapons level 3 or more give nuclear aid. It
        // grows with nuclear threat anxiety and with lower ambition.
        if (c.NuclearSpending == 0 || c.NuclearWeaponsLevel < 3) s.NuclearAidBudget = 0;
        else
            s.NuclearAidBudget = c.MilitarySpending * 0.01 * (s.NuclearThreatAnxiety / 100 + 1) * ((7.0 - n.Ambition) / 100 + 1);
        // 24/(ethic+0.01) percent of military spending: ethic 2 gives about 11.94%.
        s.MilitaryAidBudget = c.DefenseShare >= 1.5f ? 24.0 / (n.Ethic + 0.01) / 100 * c.MilitarySpending : 0.0;
        if (qualified) {
            // The pool is 0.084% of GNP*100000, or the enacted foreign budget for the U.S. after
            // the first calculations. Negative pools become 0. Two thirds then go to economic aid
            // and one third to humanitarian aid.
            double E = c.GNP * 100000 * 0.00084;
            if (us && !first) E = EnactedBudget[LEVER_FOREIGN];
            E = std::max(0.0, E);
            s.EconomicAidBudget = E * 2 / 3;
            s.HumanitarianAidBudget = E * 1 / 3;
        } else {
            s.EconomicAidBudget = s.HumanitarianAidBudget = 0;
        }
        if (us && CUR_USSummary) {
            CUR_USSummary->MilitaryAidBudget = s.MilitaryAidBudget;
            CUR_USSummary->EconomicAidBudget = s.EconomicAidBudget;
            CUR_USSummary->HumanitarianAidBudget = s.HumanitarianAidBudget;
            CUR_USSummary->NuclearAidBudget = s.NuclearAidBudget;
            CUR_USSummary->IntelligenceAidBudget = s.IntelligenceAidBudget;
        }
        PutCountryAt(countries, i, c);
        PutStrategyAt(strategy, i, s);
    }
    PutWorldRecord(&w);
    ReleaseDataFile(COUNTRY_FILE, 1);
    ReleaseDataFile(STRATEGY_FILE, 1);
    // Numbers were only read in this pass and are released with 0, unlike the two files that had
    // records put back.
    ReleaseDataFile(NUMBERS_FILE, 0);
}
