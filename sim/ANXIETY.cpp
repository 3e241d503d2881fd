// Threat anxieties and aid needs: the year-end pass over all countries and
// the recomputation of one country after an action.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>

#include "platform/dos.h"
#include "platform/mw.h"
#include "platform/fatal.h"
#include "sim/CALCS.h"
#include "sim/COMBAT.h"
#include "sim/RELATION.h"
#include "sim/simwork.h"

namespace {
// Indexed by team number minus 1. Leader stays -1 for a team with no members.
struct TTeamSums {
    int16_t Leader[NUM_MAJOR_POWERS];
    int32_t Warheads[NUM_MAJOR_POWERS]; // wide sums; a negative own sum counts as 0
};

// Each team with at least one member takes its leader from the world record, and its warheads are
// summed over all of its members.
void BuildTeamSums(const uint8_t* countries, const uint8_t* numbers, const TWorldRecord& w, TTeamSums* t)
{
    for (int k = 0; k < NUM_MAJOR_POWERS; ++k) {
        t->Leader[k] = -1;
        t->Warheads[k] = 0;
    }
    for (int i = 0; i < NUM_COUNTRIES; ++i) {
        TCountryRecord c = CountryAt(countries, i);
        if (c.Bloc == 0) continue;
        int k = TeamOf(c.Bloc) - 1;
        if (k < 0 || k >= NUM_MAJOR_POWERS) continue; // teams without a leader entry are left out
        if (t->Leader[k] == -1) t->Leader[k] = w.TeamLeaders[k];
        t->Warheads[k] += NumbersAt(numbers, i).Warheads;
    }
}

// This is true only when i is the recorded leader of its own team. others sums the warheads of
// every other team that has a leader, skipping any team also led by i.
bool LeadsTeam(int i, const TCountryRecord& c, const TTeamSums& t, int32_t* own, int32_t* others)
{
    if (c.Bloc == 0) return false;
    int k = TeamOf(c.Bloc) - 1;
    if (k < 0 || k >= NUM_MAJOR_POWERS || t.Leader[k] != i) return false;
    *own = t.Warheads[k];
    *others = 0;
    for (int q = 0; q < NUM_MAJOR_POWERS; ++q)
        if (q != k && t.Leader[q] != -1 && t.Leader[q] != i) *others += t.Warheads[q];
    return true;
}

// F is the world-peace factor. For example, p = 4 gives 1.0, p = 1 gives 1.75 and p = 7 gives
// about 0.89.
double F(double p) { return (4.0 / p + 3.0) * 0.25; }
double Cl(double v) { return Clamp(v, 0, 100); }

// A failed neighbour lookup ends the program with code 9, and the message names the calling pass.
// With no neighbours the answer is false.
bool NeighbourNuclear(int16_t country, const uint8_t* countries, bool yearEnd)
{
    TNeighbourList n;
    const int found = NeighbourListOf(country, &n);
    if (found < 0) {
        std::fprintf(stderr, yearEnd ? "ERROR: Threat_Anxiety_Calcs: Could not open contig.fil\n"
                                     : "ERROR: Calc_Threat_Anxieties: Could not open contig.fil\n");
        ExitProgram(9);
    }
    if (found == 0) return false;
    for (int i = 0; i < n.Count && i < NEIGHBOURS_MAX; ++i)
        if (ValidCountry(n.Countries[i]) && CountryAt(countries, n.Countries[i]).NuclearWeaponsLevel >= 2) return true;
    return false;
}

// The five anxieties. regionMil: the region's military total; the regional
// maxima of the economic one come in incomeMax and growthMax.
void Anxieties(int16_t i, const TCountryRecord& c, const TCountryNumbers& n, TCountryStrategy* s, const TTeamSums& teams,
               const uint8_t* countries, const TWorldRecord& w, double regionMil, double incomeMax, double growthMax,
               bool yearEnd)
{
    double WP = w.WorldPeaceLevel, A = n.Ambition, N = c.NuclearWeaponsLevel, P = c.PeaceLevel, MI = c.MilitaryInfluence;
    double wp = WP == 0 ? 0.00001 : WP;
    int32_t own = 0, others = 0;
    bool leads = LeadsTeam(i, c, teams, &own, &others);
    double nta;
    // The year-end pass weighs rivals' warheads against the leader's own, while the per-action
    // pass does the reverse. With own 100 and others 300, year-end gives about 222.8, clamped to
    // 100, and the action pass gives about 24.9. The +1 avoids a zero divisor.
    if (leads) {
        if (yearEnd) nta = others / (double)(std::max(0, own) + 1) * 75.0;
        else nta = own / (double)(std::max(0, others) + 1) * 75.0;
    } else if (c.Bloc != 0) {
        nta = A * (7 - WP) * (7 - N) * (7 - P) * F(wp);
    } else {
        // An unaligned country gets 2/7 of the member formula. A neighbour with nuclear level 2 or
        // more triples it.
        nta = (7 - P) * (7 - WP) * 2.0 * A * (7 - N) / 7.0 * F(wp);
        if (NeighbourNuclear(i, countries, yearEnd)) nta *= 3.0;
    }
    s->NuclearThreatAnxiety = Cl(Finite(nta, 100));
    double mta;
    if (leads) {
        mta = SafeDiv(100 - MI, 7 - A, 100) * (7 - P) + MI / 5.0;
    } else {
        // Country 129 counts one third of its military influence, as in the regional totals built
        // in Threat_Anxiety_Calcs.
        double m = i == 129 ? MI / 3 : MI;
        double R = std::max(regionMil, 0.0001);
        double Pp = std::max(P, 0.0001);
        // This is the country's share of its region's military, in percent, scaled by peace and
        // ambition. For example, 20 of 80, peace 2 and ambition 3 give (100 - 25) / 2 * 1.3 =
        // 48.75.
        double t = (100 - m / R * 100) / Pp * (A + 10.0) / 10.0;
        // 1.75 is F(1), used in place of a zero peace level.
        mta = WP == 0 ? t * 1.75 : t * F(WP);
    }
    s->MilitaryThreatAnxiety = Cl(Finite(mta, 100));
    double L = std::max(c.LER, 0.0001), ww = std::max(WP, 0.0001);
    s->PoliticalThreatAnxiety = Cl(Finite(A * (0.5 / L) * (0.5 * (n.PoliceLevel + 1)) * (7 - P) * 2.25 * F(ww), 100));
    // wR is the regional weight, 1 - 0.175 * influence but at least 0.2. Influence 2 gives 0.65,
    // and influence 5 or more gives 0.2, so strong economies compare mostly with world maxima.
    double wR = c.EconomicInfluence >= 5.0 ? 0.2 : std::max(0.2, 1 - 0.175 * c.EconomicInfluence);
    double wW = 1 - wR;
    double incomeRef = wW * w.MaxPerCapitaIncome + wR * incomeMax;
    double growthRef = wW * w.MaxGNPGrowth + wR * growthMax;
    double a = incomeRef == 0 ? 0 : 1 - c.PerCapitaIncome / incomeRef;
    double b = growthRef == 0 ? 0 : 1 - n.GNPGrowth / growthRef;
    // At year end each shortfall is floored at 0 and the total is capped at 100. The per-action
    // path floors only the total, so a surplus in one term offsets the other and the result is not
    // capped.
    if (yearEnd) {
        a = std::max(0.0, a);
        b = std::max(0.0, b);
        s->EconomicThreatAnxiety = Cl(Finite((a + b) * 0.5 * 100));
    } else {
        s->EconomicThreatAnxiety = std::max(0.0, Finite((a + b) * 0.5 * 100));
    }
    double g = n.GNPGrowth;
    // Growth above 0.5% divides by growth relative to 3%. For example, population growth 0.023,
    // police 2, ambition 3 and growth 0.03 give 60.
    double sta = g > 0.005 ? n.PopulationGrowth / 0.023 * n.PoliceLevel * 10.0 * A * (0.03 / g)
                           : n.PopulationGrowth / 0.023 * n.PoliceLevel * A * 6.0;
    s->SocialThreatAnxiety = Cl(Finite(sta));
}
} // namespace

void Threat_Anxiety_Calcs()
{
    MW_TextAlign(2, 0);
    // Strategy is the only file this pass changes, and the only one released with 1.
    uint8_t* countries = TakeDataFile(COUNTRY_FILE, 414);
    uint8_t* numbers = TakeDataFile(NUMBERS_FILE, 415);
    uint8_t* strategy = TakeDataFile(STRATEGY_FILE, 417);
    TWorldRecord w = GetWorld();
    TTeamSums teams;
    BuildTeamSums(countries, numbers, w, &teams);
    std::vector<TRegionRecord> regions(NUM_REGIONS);
    for (int r = 0; r < NUM_REGIONS; ++r) {
        uint8_t rb[REGION_REC_BYTES];
        if (!ReadDataRecord(REGION_FILE, rb, r)) ExitProgram(DATA_Status == DATA_NO_MEMORY ? 419 : 420);
        DecodeRegionRecord(rb, &regions[r]);
    }
    // The regional military totals, each country's core region (0 unless it is a 'C' member) and
    // up to four region slots are gathered here. 255 marks an empty slot, and regions past the
    // fourth are dropped.
    std::vector<std::vector<TRegionMember>> members = ReadRegionsFromDisk(421);
    double regionMil[NUM_REGIONS] = {};
    int16_t core[NUM_COUNTRIES] = {};
    uint8_t slots[NUM_COUNTRIES][4];
    std::memset(slots, 255, sizeof slots);
    for (int r = 0; r < NUM_REGIONS; ++r)
        for (const TRegionMember& m : members[r]) {
            if (!ValidCountry(m.Country)) continue;
            double mi = CountryAt(countries, m.Country).MilitaryInfluence;
            regionMil[r] += m.Country == 129 ? mi / 3 : mi;
            if (m.Kind == 'C') core[m.Country] = (int16_t)r;
            for (int k = 0; k < 4; ++k)
                if (slots[m.Country][k] == 255) {
                    slots[m.Country][k] = (uint8_t)r;
                    break;
                }
        }
    // v is total influence divided by the rank (1..12) of the country's ideology, and 0 when the
    // ideology is unranked. T is their sum.
    double v[NUM_COUNTRIES], T = 0;
    for (int i = 0; i < NUM_COUNTRIES; ++i) {
        char l = NumbersAt(numbers, i).Ideology;
        int k = 0;
        for (int q = 0; q < 12; ++q)
            if (w.IdeologyRanking[q] == l) {
                k = q + 1;
                break;
            }
        v[i] = k ? CountryAt(countries, i).TotalInfluence / k : 0;
        T += v[i];
    }
    for (int i = 0; i < NUM_COUNTRIES; ++i) {
        TCountryRecord c = CountryAt(countries, i);
        TCountryNumbers n = NumbersAt(numbers, i);
        TCountryStrategy s = StrategyAt(strategy, i);
        double mNS = 0, mMS = 0, mGB = 0, mPCI = 0, mGG = 0;
        for (int k = 0; k < 4; ++k) {
            if (slots[i][k] == 255) continue;
            const TRegionRecord& g = regions[slots[i][k]];
            mNS = std::max(mNS, g.MaxNuclearSpending);
            mMS = std::max(mMS, g.MaxMilitarySpending);
            mGB = std::max(mGB, g.MaxGovernmentBudget);
            mPCI = std::max(mPCI, g.MaxPerCapitaIncome);
            mGG = std::max(mGG, g.MaxGNPGrowth);
        }
        // The floor changes only the local copy and feeds the nuclear weights below; the country
        // file is not written back.
        if (c.NuclearInfluence <= 0) c.NuclearInfluence = 0.0000000001;
        Anxieties((int16_t)i, c, n, &s, teams, countries, w, regionMil[core[i]], mPCI, mGG, true);
        double A = n.Ambition, P = c.PeaceLevel;
        auto weights = [](double x, double* wR, double* wW) {
            *wR = x >= 5.0 ? 0.2 : std::max(0.2, 1 - 0.175 * x);
            *wW = 1 - *wR;
        };
        double wR, wW;
        weights(c.NuclearInfluence, &wR, &wW);
        double ref = wW * w.MaxNuclearSpending + wR * mNS;
        // Each need measures the gap between the weighted reference and the country's own figure,
        // scaled by the matching anxiety from the call above. It is 0 when the country is already
        // at or past the reference.
        s.NuclearAidNeed = (ref >= c.NuclearSpending && A != 1.0)
                               ? Finite((ref - c.NuclearSpending) * 100 / (7 - A) * s.NuclearThreatAnxiety / 100)
                               : 0;
        weights(c.MilitaryInfluence, &wR, &wW);
        ref = wW * w.MaxMilitarySpending + wR * mMS;
        s.MilitaryAidNeed = ref >= c.MilitarySpending
                                ? Finite(((ref - c.MilitarySpending) / P / (7 - A) + A * 100 * (7 - P)) *
                                         s.MilitaryThreatAnxiety / 100)
                                : 0;
        weights(c.TotalInfluence, &wR, &wW);
        ref = wW * w.MaxGovernmentBudget + wR * mGB;
        s.IntelligenceAidNeed =
            ref >= s.GovernmentBudget ? Finite((ref - s.GovernmentBudget) / (7 - A) * s.PoliticalThreatAnxiety / 100) : 0;
        weights(c.EconomicInfluence, &wR, &wW);
        ref = wW * w.MaxPerCapitaIncome + wR * mPCI;
        double X = std::max(w.MaxPerCapitaIncome, 21000.0);
        // Economic aid is needed only below half of the world's top income, with 21000 as the
        // least top. It is capped at world GNP * 100000.
        s.EconomicAidNeed = (X * 0.5 > c.PerCapitaIncome && ref >= c.PerCapitaIncome)
                                ? std::min(Finite((ref - c.PerCapitaIncome) * n.Population * s.EconomicThreatAnxiety / 100),
                                           w.WorldGNP * 100000)
                                : 0;
        // sh is the country's percentage of the summed ideology-weighted influence. When T is 0 it
        // falls back to v * 100.
        double sh = T == 0 ? v[i] * 100 : v[i] * 100 / T;
        weights(sh, &wR, &wW);
        ref = wR * mPCI + wW * 3000.0;
        s.HumanitarianAidNeed =
            ref >= c.PerCapitaIncome ? Finite((ref - c.PerCapitaIncome) * n.Population * s.SocialThreatAnxiety / 100) : 0;
        PutStrategyAt(strategy, i, s);
    }
    // The hostile leaders and the watch list are rebuilt from scratch on every pass.
    w.HostileMilitaryLeader = w.HostileNuclearLeader = w.HostileEconomicLeader = w.HostileIntelligenceLeader = -1;
    for (int k = 0; k < 5; ++k) w.TerroristWatchList[k] = -1;
    double bMI = 0, bNI = 0, bEI = 0, bIB = 0;
    for (int i = 0; i < NUM_COUNTRIES; ++i) {
        if (i == US_COUNTRY) continue;
        TCountryRecord c = CountryAt(countries, i);
        TCountryNumbers n = NumbersAt(numbers, i);
        // The working copies, as the pass above left them.
        if (c.NuclearInfluence <= 0) c.NuclearInfluence = 0.0000000001;
        // The budget is floored at 1 against a starting best of 0, so the first country below
        // relation 4 always becomes the intelligence leader.
        double ib = std::max(1.0, StrategyAt(strategy, i).IntelligenceBudget);
        if (RelationLevel(US_COUNTRY, (int16_t)i) < 4) {
            if (c.MilitaryInfluence > bMI) {
                bMI = c.MilitaryInfluence;
                w.HostileMilitaryLeader = (int16_t)i;
            }
            // Only countries at nuclear level 2 or higher can lead on nuclear terms.
            if (c.NuclearInfluence > bNI && c.NuclearWeaponsLevel >= 2) {
                bNI = c.NuclearInfluence;
                w.HostileNuclearLeader = (int16_t)i;
            }
            if (c.EconomicInfluence > bEI) {
                bEI = c.EconomicInfluence;
                w.HostileEconomicLeader = (int16_t)i;
            }
            if (ib > bIB) {
                bIB = ib;
                w.HostileIntelligenceLeader = (int16_t)i;
            }
        }
        // The watch list stays sorted by total influence, highest first. A new entry goes before
        // the first smaller one, shifting the rest down and dropping the fifth. Ties go after
        // earlier entries, and a full list ignores a smaller country.
        if (n.Ambition > 4.5f && (int)n.Ethic < 2 && c.TotalInfluence < 3.0) {
            for (int k = 0; k < 5; ++k) {
                int16_t o = w.TerroristWatchList[k];
                if (o == -1) {
                    w.TerroristWatchList[k] = (int16_t)i;
                    break;
                }
                if (CountryAt(countries, o).TotalInfluence < c.TotalInfluence) {
                    for (int q = 4; q > k; --q) w.TerroristWatchList[q] = w.TerroristWatchList[q - 1];
                    w.TerroristWatchList[k] = (int16_t)i;
                    break;
                }
            }
        }
    }
    PutWorldRecord(&w);
    ReleaseDataFile(STRATEGY_FILE, 1);
    ReleaseDataFile(COUNTRY_FILE, 0);
    ReleaseDataFile(NUMBERS_FILE, 0);
}

void Calc_Threat_Anxieties(int16_t country, int16_t region)
{
    // An invalid country or region returns without doing anything.
    if (!ValidCountry(country) || region < 0 || region >= NUM_REGIONS) return;
    MW_TextAlign(2, 0);
    uint8_t* countries = TakeDataFile(COUNTRY_FILE, 414);
    uint8_t* numbers = TakeDataFile(NUMBERS_FILE, 414);
    TWorldRecord w = GetWorld();
    TTeamSums teams;
    BuildTeamSums(countries, numbers, w, &teams);
    uint8_t rb[REGION_REC_BYTES], sb[STRATEGY_REC_BYTES];
    if (!ReadDataRecord(REGION_FILE, rb, region)) ExitProgram(424);
    TRegionRecord g;
    DecodeRegionRecord(rb, &g);
    TCountryRecord c = CountryAt(countries, country);
    TCountryNumbers n = NumbersAt(numbers, country);
    if (!ReadDataRecord(STRATEGY_FILE, sb, country)) ExitProgram(428);
    TCountryStrategy s;
    DecodeCountryStrategy(sb, &s);
    // Only the given region's totals and maxima are used, in per-action mode.
    Anxieties(country, c, n, &s, teams, countries, w, g.MilitaryInfluenceTotal, g.MaxPerCapitaIncome, g.MaxGNPGrowth,
              false);
    ReleaseDataFile(COUNTRY_FILE, 0);
    ReleaseDataFile(NUMBERS_FILE, 0);
    // Only the strategy record is written; the country and numbers files are released unchanged.
    EncodeCountryStrategy(&s, sb);
    WriteDataRecord(STRATEGY_FILE, sb, country);
}
