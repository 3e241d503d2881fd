// Aid, growth and espionage passes of the year end.
#include <algorithm>
#include <cmath>

#include "platform/fatal.h"
#include "sim/CALCS.h"
#include "sim/simwork.h"
#include "platform/crand.h"

// A growth above 5 % is damped toward it; a large one drops to 10..19 %.
static float DampGrowth(float g, bool floorIt)
{
    // Growth at or below 2.5 %, negative growth included, passes through this block unchanged.
    // Growth between 2.5 % and 5 % shrinks by 3 %; for example 0.04 becomes 0.0388. The bands are
    // tested from the top down, so each value falls into exactly one of them.
    if (g > 0.05f) {
        if (g > 0.2f) {
            // Worked example: r = 7 gives 0.2 - 0.07 = 0.13. Any growth above 20 % is thrown away
            // and replaced by this draw, however large it was.
            int16_t r = RandomRange(1, 10);
            g = (float)(0.2 - r / 100.0);
        } else {
            // Moderate growth loses 56 %: 0.15 becomes 0.066, and 0.1 becomes 0.044. The next line
            // lifts the second case back to 0.05.
            g = (float)(g * 0.44);
        }
        // Damping can push a value that started above 5 % below it. Any growth under about 0.1136
        // does so after the 0.44 factor, and this line holds it at exactly 5 %.
        if (g < 0.05f) g = 0.05f;
    } else if (g > 0.025f) {
        g = (float)(g * 0.97);
    }
    // The floor applies only when asked for, so a falling value can go below -15 % when floorIt is
    // false.
    if (floorIt && g < -0.15f) g = -0.15f;
    return g;
}

// GNP grows on a base that leaves out this year's economic aid. Population grows by its own damped
// rate. Both damped rates are written back to the numbers record, so the damping compounds from
// one year end to the next. The asset file is only read, and it is released with 0.
void GrowthCalcs()
{
    uint8_t* assets = TakeDataFile(ASSET_FILE, 151);
    uint8_t* numbers = TakeDataFile(NUMBERS_FILE, 152);
    uint8_t* countries = TakeDataFile(COUNTRY_FILE, 153);
    for (int i = 0; i < NUM_COUNTRIES; ++i) {
        TCountryRecord c = CountryAt(countries, i);
        TCountryNumbers n = NumbersAt(numbers, i);
        // Clamping runs before any growth figure is read, so the damping below works on clamped
        // values.
        ClampCountryFigures((int16_t)i, &c, &n, true);
        TCountryAssets a = AssetsAt(assets, i);
        double aid = 0;
        // Aid is stored per major power in millions. Multiplied by 1,000,000 it is in currency
        // units, the same units as GNP × 100,000.
        for (int s = 0; s < NUM_MAJOR_POWERS; ++s) aid += a.Aid[AID_ECONOMIC][s];
        aid *= 1000000.0;
        // Example: GNP 50 and aid 2 give 5,000,000 - 2,000,000 = 3,000,000.
        double base = c.GNP * 100000.0 - aid;
        // When aid equals or exceeds the whole GNP, the full GNP is used instead, so the base is
        // never zero or negative.
        if (base <= 0) base = c.GNP * 100000.0;
        n.GNPGrowth = DampGrowth(n.GNPGrowth, true);
        // Continuing the example: 1.05 × 3,000,000 / 100,000 = 31.5. The aid taken out here is not
        // added back in this function. Negative results are held at 0.
        c.GNP = std::max(0.0, ((double)n.GNPGrowth + 1.0) * base / 100000.0);
        n.PopulationGrowth = DampGrowth(n.PopulationGrowth, false);
        // The new population is rounded to the nearest whole person.
        n.Population = std::floor(((double)n.PopulationGrowth + 1.0) * n.Population + 0.5);
        PutCountryAt(countries, i, c);
        PutNumbersAt(numbers, i, n);
    }
    ReleaseDataFile(COUNTRY_FILE, 1);
    ReleaseDataFile(NUMBERS_FILE, 1);
    ReleaseDataFile(ASSET_FILE, 0);
}

// The work runs in two phases. The first holds the asset and numbers files and builds the aid
// totals and populations into local arrays. It releases both files before the second phase takes
// the strategy, extra-numbers and country files, so only three files are held at any time.
void AidCalcs()
{
    uint8_t* assets = TakeDataFile(ASSET_FILE, 146);
    uint8_t* numbers = TakeDataFile(NUMBERS_FILE, 147);
    int32_t totals[NUM_COUNTRIES][AID_KINDS];
    double population[NUM_COUNTRIES];
    for (int i = 0; i < NUM_COUNTRIES; ++i) {
        TCountryAssets a = AssetsAt(assets, i);
        for (int k = 0; k < AID_KINDS; ++k) {
            totals[i][k] = 0;
            for (int s = 0; s < NUM_MAJOR_POWERS; ++s) totals[i][k] += a.Aid[k][s];
        }
        population[i] = NumbersAt(numbers, i).Population;
    }
    ReleaseDataFile(ASSET_FILE, 0);
    ReleaseDataFile(NUMBERS_FILE, 0);
    uint8_t* strategy = TakeDataFile(STRATEGY_FILE, 148);
    uint8_t* more = TakeDataFile(MORENUMS_FILE, 149);
    uint8_t* countries = TakeDataFile(COUNTRY_FILE, 150);
    for (int i = 0; i < NUM_COUNTRIES; ++i) {
        TCountryRecord c = CountryAt(countries, i);
        TCountryStrategy s = StrategyAt(strategy, i);
        TCountryMoreNums m = MoreNumsAt(more, i);
        // Aid totals are in millions, so each aid kind is scaled by 1,000,000 here, except
        // economic aid on the next line.
        m.HumanitarianAidReceived += totals[i][AID_HUMANITARIAN] * 1000000.0;
        // Economic aid in millions becomes GNP units of 100,000 by multiplying by 10. An aid total
        // of 3 adds 30 to GNP.
        c.GNP += totals[i][AID_ECONOMIC] * 10.0;
        // Income per head is the GNP in currency units plus humanitarian aid, divided by the
        // population. A population of 0 gives 0 and avoids the division.
        c.PerCapitaIncome = population[i] == 0
                                ? 0.0
                                : (c.GNP * 100000 + totals[i][AID_HUMANITARIAN] * 1000000.0) / population[i];
        s.IntelligenceBudget += totals[i][AID_INTELLIGENCE] * 1000000.0;
        c.MilitarySpending += totals[i][AID_MILITARY] * 1000000.0;
        c.NuclearSpending += totals[i][AID_NUCLEAR] * 1000000.0;
        // Each year end brings all five anxieties back into the range 0..100.
        s.NuclearThreatAnxiety = Clamp(s.NuclearThreatAnxiety, 0, 100);
        s.MilitaryThreatAnxiety = Clamp(s.MilitaryThreatAnxiety, 0, 100);
        s.PoliticalThreatAnxiety = Clamp(s.PoliticalThreatAnxiety, 0, 100);
        s.EconomicThreatAnxiety = Clamp(s.EconomicThreatAnxiety, 0, 100);
        s.SocialThreatAnxiety = Clamp(s.SocialThreatAnxiety, 0, 100);
        PutCountryAt(countries, i, c);
        PutStrategyAt(strategy, i, s);
        PutMoreNumsAt(more, i, m);
    }
    ReleaseDataFile(COUNTRY_FILE, 1);
    ReleaseDataFile(STRATEGY_FILE, 1);
    ReleaseDataFile(MORENUMS_FILE, 1);
}

// There are two branches. The U.S. slot, once it has a record of past spending, rescales its last
// allocations to the new budget. Every other power spreads its budget by strategic importance.
// Each spend is stored per country in millions and taken off the power's budget. A second pass
// then sets each region's largest government budget and net intelligence.
void EspionageCalcs()
{
    // On the first calculations U.S. past spending is zeroed below, so the U.S. takes the general
    // branch, like any other power.
    bool first = FirstCalcsOn();
    uint8_t* countries = TakeDataFile(COUNTRY_FILE, 140);
    uint8_t* strategy = TakeDataFile(STRATEGY_FILE, 141);
    uint8_t* assets = TakeDataFile(ASSET_FILE, 142);
    TWorldRecord w = GetWorld();
    int16_t usSlot = MajorPowerSlot(US_COUNTRY);
    // Team sums for every team number: teams run up to 20, and a power in a
    // team spends its half on the members of every other team, so all of
    // them make up the rivals' sum it is spread by.
    double teamSum[128] = {};
    double worldSum = 0, usSpent = 0;
    for (int i = 0; i < NUM_COUNTRIES; ++i) {
        TCountryRecord c = CountryAt(countries, i);
        teamSum[TeamOf(c.Bloc)] += c.StrategicImportance;
        worldSum += c.StrategicImportance;
        if (usSlot >= 0 && usSlot < NUM_MAJOR_POWERS) usSpent += AssetsAt(assets, i).EspionageSpent[usSlot];
    }
    // EspionageSpent is kept in millions, so the sum is scaled to currency units so that it can be
    // compared with the budget.
    usSpent *= 1000000.0;
    if (first) usSpent = 0;
    for (int s = 0; s < NUM_MAJOR_POWERS; ++s) {
        int16_t P = w.MajorPowers[s];
        if (!ValidCountry(P)) continue;
        TCountryStrategy ps = StrategyAt(strategy, P);
        double B = ps.EspionageBudget;
        if (B <= 0) continue;
        TCountryRecord cp = CountryAt(countries, P);
        if (s == usSlot && usSpent != 0) {
            // Example: a budget of 6,000,000 against 3,000,000 spent last year gives a ratio of 2,
            // and every allocation doubles. The loop stops early if the budget reaches exactly 0.
            double ratio = B / usSpent;
            for (int i = 0; i < NUM_COUNTRIES && ps.EspionageBudget != 0; ++i) {
                TCountryAssets a = AssetsAt(assets, i);
                a.EspionageSpent[s] = TruncI16(a.EspionageSpent[s] * ratio);
                ps.EspionageBudget -= a.EspionageSpent[s] * 1000000.0;
                PutAssetsAt(assets, i, a);
            }
        } else {
            // A power in team 0 spreads its whole budget once, over the world. A team member first
            // spreads half over rival teams, then the same half over the world, so the two spreads
            // together add up to B.
            double share = B;
            int teamP = TeamOf(cp.Bloc);
            if (teamP != 0) {
                share = B * 0.5;
                double rivals = 0;
                // Starting at 1 leaves team 0 out of the rival sum.
                for (int t = 1; t < 128; ++t)
                    if (t != teamP) rivals += teamSum[t];
                for (int i = 0; i < NUM_COUNTRIES && rivals != 0; ++i) {
                    TCountryRecord ci = CountryAt(countries, i);
                    // Unaligned countries and teammates get no share in the rival pass.
                    if (ci.Bloc == 0 || TeamOf(ci.Bloc) == teamP) continue;
                    TCountryAssets a = AssetsAt(assets, i);
                    // Example: share 5,000,000, rivals 50 and importance 5 give 500,000, which is
                    // 0.5 million and truncates to 0. The budget still loses the full 500,000.
                    a.EspionageSpent[s] = TruncI16(ci.StrategicImportance * share / rivals / 1000000.0);
                    ps.EspionageBudget -= ci.StrategicImportance * share / rivals;
                    PutAssetsAt(assets, i, a);
                }
            }
            // k is budget per unit of strategic importance over every country but the spender.
            // SafeDiv handles a zero denominator.
            double k = SafeDiv(share, worldSum - cp.StrategicImportance);
            for (int i = 0; i < NUM_COUNTRIES; ++i) {
                if (i == P) continue;
                TCountryRecord ci = CountryAt(countries, i);
                TCountryAssets a = AssetsAt(assets, i);
                // This pass adds to the stored figure. For rivals, that figure was just replaced
                // in the pass above. For everyone else, it is last year's figure.
                a.EspionageSpent[s] = TruncI16(a.EspionageSpent[s] + std::trunc(ci.StrategicImportance * k / 1000000.0));
                ps.EspionageBudget -= ci.StrategicImportance * k;
                PutAssetsAt(assets, i, a);
            }
        }
        // The budget can run below zero through the truncated spends, and it is floored at 0 here.
        ps.EspionageBudget = std::max(0.0, Finite(ps.EspionageBudget));
        PutStrategyAt(strategy, P, ps);
    }
    ReleaseDataFile(COUNTRY_FILE, 0);
    std::vector<std::vector<TRegionMember>> regions = ReadRegionsFromDisk(144);
    // The world keeps its figure: the economy totals start it from 0 each
    // year end, before this pass.
    for (int r = 0; r < NUM_REGIONS; ++r) {
        uint8_t rb[REGION_REC_BYTES];
        if (!ReadDataRecord(REGION_FILE, rb, r)) OopsExit("CALCS03:ESPIONAGECALCS(0)");
        TRegionRecord g;
        DecodeRegionRecord(rb, &g);
        // Both regional maxima restart at 0 and are rebuilt only from valid members.
        g.MaxIntelligence = g.MaxGovernmentBudget = 0;
        for (const TRegionMember& m : regions[r]) {
            if (!ValidCountry(m.Country)) continue;
            TCountryStrategy ms = StrategyAt(strategy, m.Country);
            g.MaxGovernmentBudget = std::max(g.MaxGovernmentBudget, ms.GovernmentBudget);
            TCountryAssets a = AssetsAt(assets, m.Country);
            double against = 0;
            for (int s = 0; s < NUM_MAJOR_POWERS; ++s) against += a.EspionageSpent[s];
            // Net intelligence is the country's budget less what all powers spend against it,
            // converted from millions. It is never below 1.
            double net = std::max(1.0, ms.IntelligenceBudget - against * 1000000.0);
            g.MaxIntelligence = std::max(g.MaxIntelligence, net);
            // The world figure can only rise here.
            w.MaxIntelligence = std::max(w.MaxIntelligence, net);
        }
        EncodeRegionRecord(&g, rb);
        WriteDataRecord(REGION_FILE, rb, r);
    }
    PutWorldRecord(&w);
    ReleaseDataFile(ASSET_FILE, 1);
    ReleaseDataFile(STRATEGY_FILE, 1);
}

// A country and a power with the same team get 4. Otherwise the result is 2 when both are in blocs
// and 3 when either has bloc 0. Slots holding no valid power keep their old status.
void ResetTradeStatus()
{
    uint8_t* countries = TakeDataFile(COUNTRY_FILE, 138);
    uint8_t* more = TakeDataFile(MORENUMS_FILE, 139);
    TWorldRecord w = GetWorld();
    for (int i = 0; i < NUM_COUNTRIES; ++i) {
        TCountryRecord ci = CountryAt(countries, i);
        TCountryMoreNums m = MoreNumsAt(more, i);
        for (int s = 0; s < NUM_MAJOR_POWERS; ++s) {
            int16_t P = w.MajorPowers[s];
            if (!ValidCountry(P)) continue;
            TCountryRecord cp = CountryAt(countries, P);
            // The team test comes first, so the bloc-0 test matters only when the teams differ.
            m.TradeStatus[s] = TeamOf(cp.Bloc) == TeamOf(ci.Bloc) ? 4 : (cp.Bloc != 0 && ci.Bloc != 0 ? 2 : 3);
        }
        PutMoreNumsAt(more, i, m);
    }
    ReleaseDataFile(MORENUMS_FILE, 1);
    ReleaseDataFile(COUNTRY_FILE, 0);
}
