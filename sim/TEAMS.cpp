// Team formation and the major powers' aid distribution of the year end.
#include <algorithm>
#include <cmath>
#include <cstring>
#include "shell/curcountry.h"
#include "sim/CALCS.h"
#include "sim/RELATION.h"
#include "sim/simwork.h"
#include "platform/crand.h"

// Set when the first calculations are on, and cleared after the U.S. slot's full distribution in
// TeamCalcs. While it is clear, the U.S. slot only rescales its existing aid.
uint8_t USAidFirstRun = 0;

namespace {
// Candidate team leader: a country, its total influence, the low byte of its ideology standing,
// its ideology letter, and whether it is in the dominant military group.
struct TLeaderEntry {
    uint8_t Country;
    double TotalInfluence;
    uint8_t Standing;
    char Ideology;
    uint8_t Dominant;
};
// At most 20 teams. Further qualifying countries get no entry.
constexpr int LEADER_ENTRIES = 20;
} // namespace

void RunTeamTables() { BuildTeamTables(); }

// Gives every country a Bloc. Strong countries lead teams ranked by influence, weak ones join a
// fitting team at random, and the rest get 0. Also stores the 15th largest total influence and the
// leaders of the first teams in the world record.
void BuildTeamTables()
{
    uint8_t* numbers = TakeDataFile(NUMBERS_FILE, 410);
    uint8_t* countries = TakeDataFile(COUNTRY_FILE, 411);
    TWorldRecord w = GetWorld();
    // True when the country is listed in the world's dominant military group.
    auto dominant = [&](int c) {
        // Country 0 is a country: the list ends at its first -1.
        for (int k = 0; k < NUM_MAJOR_POWERS && w.DominantMilitaryGroup[k] >= 0; ++k)
            if (w.DominantMilitaryGroup[k] == c) return true;
        return false;
    };
    uint8_t team[NUM_COUNTRIES] = {};
    TLeaderEntry e[LEADER_ENTRIES];
    for (TLeaderEntry& x : e) x = TLeaderEntry{255, 0, 0, 'X', 0};
    int count = 0;
    for (int i = 0; i < NUM_COUNTRIES; ++i) {
        TCountryRecord c = CountryAt(countries, i);
        // Only countries with at least 5 military and 5 total influence can lead.
        if (c.MilitaryInfluence < 5.0 || c.TotalInfluence < 5.0) continue;
        char ideo = NumbersAt(numbers, i).Ideology;
        uint8_t standing = (uint8_t)(c.IdeologyStanding & 0xFF);
        bool taken = false;
        // An entry with the same ideology and standing but less influence is taken over. If the
        // matching entry is stronger, the country still gets an entry of its own, so one ideology
        // and standing pair can hold several entries.
        for (int k = 0; k < count; ++k)
            if (e[k].Ideology == ideo && e[k].Standing == standing && e[k].TotalInfluence < c.TotalInfluence) {
                e[k].Country = (uint8_t)i;
                e[k].TotalInfluence = c.TotalInfluence;
                e[k].Dominant = dominant(i);
                taken = true;
                break;
            }
        if (!taken && count < LEADER_ENTRIES)
            e[count++] = TLeaderEntry{(uint8_t)i, c.TotalInfluence, standing, ideo, (uint8_t)dominant(i)};
    }
    // Sorts by descending influence so that team 1 has the strongest leader.
    for (int a = 0; a < count; ++a)
        for (int b = a + 1; b < count; ++b)
            if (e[b].TotalInfluence > e[a].TotalInfluence) std::swap(e[a], e[b]);
    // Bloc holds rank+1 in the low bits, plus 128 when the leader is dominant: a dominant second
    // entry gives 130.
    for (int k = 0; k < count; ++k) team[e[k].Country] = (uint8_t)((k + 1) | (e[k].Dominant ? 128 : 0));
    for (int i = 0; i < NUM_COUNTRIES; ++i) {
        if (team[i] != 0) continue;
        TCountryRecord c = CountryAt(countries, i);
        char ideo = NumbersAt(numbers, i).Ideology;
        // Countries of ideology K or L never join a team.
        if (ideo == 'K' || ideo == 'L') continue;
        // Only countries under 5 in both influences join. A country with either influence at 5 or
        // more that leads no team keeps Bloc 0.
        if (!(c.MilitaryInfluence < 5.0 && c.TotalInfluence < 5.0)) continue;
        int cand[LEADER_ENTRIES];
        int nc = 0;
        double sum = 0;
        uint8_t standing = (uint8_t)(c.IdeologyStanding & 0xFF);
        // A team fits when its leader's standing is within 1 of this country's and the leader's
        // ideology is the same, or IdeologyAffinity of this country's ideology and the leader's is
        // friendly.
        for (int k = 0; k < count; ++k)
            if (std::abs((int)e[k].Standing - (int)standing) <= 1 &&
                (e[k].Ideology == ideo || IdeologyAffinity(ideo, e[k].Ideology) == AFF_FRIENDLY)) {
                cand[nc++] = k;
                sum += e[k].TotalInfluence;
            }
        int pick = -1;
        if (nc == 1) {
            pick = cand[0];
        } else if (nc > 1) {
            // Draw weighted by influence. Leaders with 30 and 10 influence give bounds of 75 and
            // 100, so draws 1..74 pick the first leader and 75..99 the second.
            int16_t r = RandomRange(1, 100);
            double run = 0;
            for (int q = 0; q < nc; ++q) {
                run += e[cand[q]].TotalInfluence;
                if (r < run * 100 / sum) {
                    pick = cand[q];
                    break;
                }
            }
        }
        if (pick >= 0) team[i] = (uint8_t)((pick + 1) | (e[pick].Dominant ? 128 : 0));
    }
    // Every country's Bloc is rewritten, so a country that fits no team is set to 0.
    for (int i = 0; i < NUM_COUNTRIES; ++i) {
        TCountryRecord c = CountryAt(countries, i);
        c.Bloc = team[i];
        PutCountryAt(countries, i, c);
    }
    double work[NUM_COUNTRIES];
    for (int i = 0; i < NUM_COUNTRIES; ++i) work[i] = CountryAt(countries, i).TotalInfluence;
    // Country records were changed and are released with 1; numbers were only read.
    ReleaseDataFile(COUNTRY_FILE, 1);
    ReleaseDataFile(NUMBERS_FILE, 0);
    double kept = 0;
    // Fifteen rounds of taking the largest remaining influence and zeroing it leave kept at the
    // 15th largest. With fewer than 15 positive values, the last rounds find none and kept ends at
    // 0.
    for (int round = 0; round < 15; ++round) {
        int best = -1;
        kept = 0;
        for (int i = 0; i < NUM_COUNTRIES; ++i)
            if (work[i] > kept) {
                kept = work[i];
                best = i;
            }
        if (best >= 0) work[best] = 0;
    }
    w.LastMajorPowerInfluence = kept;
    // Teams above 15 have no leader entry in the world record.
    for (int k = 0; k < NUM_MAJOR_POWERS; ++k)
        w.TeamLeaders[k] = (k < count && e[k].Country < NUM_COUNTRIES) ? e[k].Country : -1;
    SaveWorld(w);
}

// Amounts are in dollars, and a pool at or below 1,000,000 gives nothing. When pool*share is above
// a million, it is given whole if it is below the need, and otherwise less the need. A smaller
// share becomes exactly 1,000,000 only for needs above a million. For example, pool 10,000,000
// with share 0.2 and need 5,000,000 gives 2,000,000.
double AidAmount(double pool, double need, double share)
{
    if (pool <= 1000000) return 0;
    double x = pool * share;
    if (x > 1000000) return x < need ? x : x - need;
    return need > 1000000 ? 1000000 : 0;
}

// Gives one recipient its share of each of the giver's five pools. Each grant lowers the
// recipient's need and the pool, and is added, in millions, to the recipient's aid entry for the
// giver's slot. The share applies to what is left in a pool, so later recipients in a loop draw
// from smaller pools.
void GiveAid(double pools[5], double share, TCountryStrategy* r, TCountryAssets* a, int16_t slot, int16_t rs, int16_t gs,
             double giverAmbition, int16_t gn, int16_t rn)
{
    TWorldRecord w = GetWorld();
    // Needs of 0 or less are skipped. The new entry is truncated to an int16 count of millions.
    auto give = [&](double& need, int pool, int kind) {
        if (need <= 0) return;
        double amount = AidAmount(pools[pool], need, share);
        need -= amount;
        pools[pool] -= amount;
        a->Aid[kind][slot] = TruncI16(a->Aid[kind][slot] + amount / 1000000);
    };
    // Pools in the budget order military, economic, humanitarian, nuclear, intelligence.
    if (gs - rs < 2) give(r->MilitaryAidNeed, 0, AID_MILITARY);
    give(r->EconomicAidNeed, 1, AID_ECONOMIC);
    give(r->HumanitarianAidNeed, 2, AID_HUMANITARIAN);
    // Nuclear aid also needs a giver at weapons level 5 or more and above the recipient, ambition
    // of 4 or more or a world peace level of 2 or less, and a giver standing of 5 or more.
    if (gs - rs < 2 && gn >= 5 && rn < gn && (giverAmbition >= 4.0 || w.WorldPeaceLevel <= 2.0f) && gs >= 5)
        give(r->NuclearAidNeed, 3, AID_NUCLEAR);
    give(r->IntelligenceAidNeed, 4, AID_INTELLIGENCE);
}

// For each major power with total influence of 2.5 or more, splits its aid budgets among poorer,
// populated, self-owned, non-hostile countries. The grants go into their aid entries for that
// power's slot. Weaker powers have their slot cleared for every country. The U.S. slot holds back
// 10% of each budget and, when not on a first run, only rescales last year's grants.
void TeamCalcs()
{
    uint8_t* assets = TakeDataFile(ASSET_FILE, 250);
    uint8_t* numbers = TakeDataFile(NUMBERS_FILE, 251);
    uint8_t* countries = TakeDataFile(COUNTRY_FILE, 252);
    uint8_t* strategy = TakeDataFile(STRATEGY_FILE, 253);
    TWorldRecord w = GetWorld();
    int16_t usSlot = MajorPowerSlot(US_COUNTRY);
    if (FirstCalcsOn()) USAidFirstRun = 1;
    static const int kinds[5] = {AID_MILITARY, AID_ECONOMIC, AID_HUMANITARIAN, AID_NUCLEAR, AID_INTELLIGENCE};
    for (int s = 0; s < NUM_MAJOR_POWERS; ++s) {
        int16_t P = w.MajorPowers[s];
        if (!ValidCountry(P)) continue;
        TCountryRecord cp = CountryAt(countries, P);
        TCountryNumbers np = NumbersAt(numbers, P);
        if (cp.TotalInfluence < 2.5) {
            for (int i = 0; i < NUM_COUNTRIES; ++i) {
                TCountryAssets a = AssetsAt(assets, i);
                for (int k = 0; k < AID_KINDS; ++k) a.Aid[k][s] = 0;
                PutAssetsAt(assets, i, a);
            }
            continue;
        }
        TCountryStrategy ps = StrategyAt(strategy, P);
        double* budgets[5] = {&ps.MilitaryAidBudget, &ps.EconomicAidBudget, &ps.HumanitarianAidBudget,
                              &ps.NuclearAidBudget, &ps.IntelligenceAidBudget};
        double keep[5] = {};
        // The U.S. holds back 10%: a budget of 100 leaves 90 to give and 10 kept.
        if (s == usSlot)
            for (int k = 0; k < 5; ++k) {
                keep[k] = *budgets[k] * 0.1;
                *budgets[k] *= 0.9;
            }
        if (s != usSlot || USAidFirstRun) {
            int mark[NUM_COUNTRIES] = {};
            double sumA = 0, sumB = 0;
            for (int j = 0; j < NUM_COUNTRIES; ++j) {
                if (j == P) continue;
                TCountryAssets a = AssetsAt(assets, j);
                // The slot's old aid is cleared for every other country before the recipient
                // tests, so a country that no longer qualifies loses it.
                for (int k = 0; k < AID_KINDS; ++k) a.Aid[k][s] = 0;
                PutAssetsAt(assets, j, a);
                TCountryRecord cj = CountryAt(countries, j);
                TCountryNumbers nj = NumbersAt(numbers, j);
                if (!(nj.Population > 0 && nj.Owner == j && IdeologyAffinity(np.Ideology, nj.Ideology) != AFF_HOSTILE))
                    continue;
                // Recipients must have less than half the giver's per capita income.
                if (!(cp.PerCapitaIncome * 0.5 > cj.PerCapitaIncome)) continue;
                // Teammates end with mark 2 and enter both passes. Bloc 0 countries off the
                // giver's team end with mark 1 and share only the second pass.
                bool sameTeam = TeamOf(cj.Bloc) == TeamOf(cp.Bloc);
                if (sameTeam) {
                    mark[j]++;
                    sumA += cj.StrategicImportance;
                }
                if (cj.Bloc == 0 || sameTeam) {
                    mark[j]++;
                    sumB += cj.StrategicImportance;
                }
            }
            double poolA[5], poolB[5];
            for (int k = 0; k < 5; ++k) {
                // 75% of each budget goes to teammates weighted by strategic importance. The other
                // 25% goes to teammates and unaligned countries together.
                poolA[k] = *budgets[k] * 0.75;
                poolB[k] = *budgets[k] - poolA[k];
            }
            for (int pass = 0; pass < 2; ++pass) {
                double sum = pass == 0 ? sumA : sumB;
                // A pass with no weight is skipped, and its pool stays unspent.
                if (!(sum > 0)) continue;
                for (int j = 0; j < NUM_COUNTRIES; ++j) {
                    if (j == P || (pass == 0 ? mark[j] != 2 : mark[j] < 1)) continue;
                    TCountryRecord cj = CountryAt(countries, j);
                    TCountryStrategy sj = StrategyAt(strategy, j);
                    TCountryAssets a = AssetsAt(assets, j);
                    GiveAid(pass == 0 ? poolA : poolB, cj.StrategicImportance / sum, &sj, &a, (int16_t)s,
                            cj.IdeologyStanding, cp.IdeologyStanding, np.Ambition, cp.NuclearWeaponsLevel,
                            cj.NuclearWeaponsLevel);
                    PutStrategyAt(strategy, j, sj);
                    PutAssetsAt(assets, j, a);
                }
            }
            // Whatever was not granted returns to the budgets.
            for (int k = 0; k < 5; ++k) *budgets[k] = poolA[k] + poolB[k];
            if (s == usSlot) {
                if (CUR_USSummary) {
                    double* totals = &CUR_USSummary->MilitaryAidTotal;
                    // Totals become ten times the kept tenth, which is the full budget before the
                    // hold-back: a keep of 10 gives 100.
                    for (int k = 0; k < 5; ++k) totals[k] = keep[k] * 10;
                }
                // The kept tenth is added back, and the result is copied to the summary's U.S.
                // budgets.
                for (int k = 0; k < 5; ++k) *budgets[k] += keep[k];
                if (CUR_USSummary) {
                    double* b = &CUR_USSummary->MilitaryAidBudget;
                    for (int k = 0; k < 5; ++k) b[k] = *budgets[k];
                }
                USAidFirstRun = 0;
            }
        } else {
            // The summary's five totals are read as consecutive doubles starting at
            // MilitaryAidTotal, in the order of kinds.
            double* totals = CUR_USSummary ? &CUR_USSummary->MilitaryAidTotal : nullptr;
            for (int j = 0; j < NUM_COUNTRIES; ++j) {
                if (j == P) continue;
                TCountryRecord cj = CountryAt(countries, j);
                if (!(TeamOf(cj.Bloc) == TeamOf(cp.Bloc) || cj.Bloc == 0)) continue;
                TCountryAssets a = AssetsAt(assets, j);
                for (int k = 0; k < 5; ++k) {
                    int16_t& entry = a.Aid[kinds[k]][s];
                    if (entry == 0 || !totals || !(totals[k] > 0)) continue;
                    // Scales each grant by budget/total: an entry of 20 with a total of
                    // 200,000,000 and a budget of 100,000,000 becomes 10. Zero entries and missing
                    // or non-positive totals are left alone.
                    entry = TruncI16(entry * 1000000.0 / totals[k] * *budgets[k] / 1000000.0);
                }
                PutAssetsAt(assets, j, a);
            }
            if (totals)
                for (int k = 0; k < 5; ++k) totals[k] = keep[k] * 10;
            // On this path only the kept tenth stays in the power's budgets.
            for (int k = 0; k < 5; ++k) *budgets[k] = keep[k];
            if (CUR_USSummary) {
                double* b = &CUR_USSummary->MilitaryAidBudget;
                for (int k = 0; k < 5; ++k) b[k] = *budgets[k];
            }
        }
        PutStrategyAt(strategy, P, ps);
    }
    // Assets and strategy records were changed; countries and numbers were only read.
    ReleaseDataFile(ASSET_FILE, 1);
    ReleaseDataFile(STRATEGY_FILE, 1);
    ReleaseDataFile(COUNTRY_FILE, 0);
    ReleaseDataFile(NUMBERS_FILE, 0);
}
