// World and country economy, influence and region calculations of the year end.
#include <algorithm>
#include <cmath>
#include <cstdio>

#include "platform/dos.h"
#include "platform/fatal.h"
#include "shell/curcountry.h"
#include "sim/CALCS.h"
#include "shell/budget.h"
#include "sim/simwork.h"
#include "platform/crand.h"

// Each row's two weights add up to 1, so a country's total influence is a weighted mean of its
// military and economic influence, and calmer rows lean on the economy; for example, a world peace
// level of 3.6 gives trunc(4.1) = 4, so both weights are 0.5.
const double WorldInfluenceWeights[7][2] = {{1.0, 0.0}, {1.0, 0.0}, {0.7, 0.3}, {0.6, 0.4},
                                            {0.5, 0.5}, {0.3, 0.7}, {0.1, 0.9}};
// Row 0 weights both shares by zero, so a region whose stored peace level is below 0.5 gives every
// member a regional influence of 0; the other rows add up to 1.
const double RegionalInfluenceWeights[7][2] = {{0.0, 0.0}, {1.0, 0.0}, {1.0, 0.0}, {1.0, 0.0},
                                               {0.9, 0.1}, {0.6, 0.4}, {0.3, 0.7}};

// GNP is scaled by 100000 here and in the per-capita income below, and the defense share is a
// percentage; for example, GNP 50 at a share of 4 gives 50 * 100000 * 0.04 = 200000.
double MilitarySpendingFromGNP(double gnp, float defenseShare) { return gnp * 100000.0 * (defenseShare / 100.0); }

// Returns sqrt(10 * (b/c) / (d/e)), the root of ten times a country's spending per man over the
// world's; a country at the world average gets sqrt(10), about 3.16, and b=200, c=10, d=1000,
// e=100 gives sqrt(20), about 4.47.
double EconomicRatioRoot(double b, double c, double d, double e)
{
    if (c == 0 || e <= 0) return 0.0;
    double f = d / e;
    double g = f <= 0 ? 0.0 : (b / c) / f * 10.0;
    // A zero, negative, infinite or NaN ratio yields 0 rather than a root.
    return g > 0 && std::isfinite(g) ? std::sqrt(g) : 0.0;
}

void ClampCountryFigures(int16_t country, TCountryRecord* c, TCountryNumbers* n, bool lowLetterOnly)
{
    c->LER = Clamp(c->LER, 0, 1);
    c->TotalInfluence = Clamp(c->TotalInfluence, 0, 100);
    c->EconomicInfluence = Clamp(c->EconomicInfluence, 0, 100);
    c->NuclearInfluence = Clamp(c->NuclearInfluence, 0, 100);
    c->MilitaryInfluence = Clamp(c->MilitaryInfluence, 0, 100);
    // Written as !(GNP >= 0) so that a NaN GNP is zeroed too, which a plain < 0 test would let
    // through.
    if (!(c->GNP >= 0)) c->GNP = 0;
    c->PeaceLevel = Clamp(c->PeaceLevel, 1, 6);
    n->PoliceLevel = Clamp(n->PoliceLevel, 1, 4);
    n->SocialOutcry = Clamp(n->SocialOutcry, 0, 100);
    n->PopulationGrowth = (float)Clamp(n->PopulationGrowth, -100, 100);
    n->GNPGrowth = (float)Clamp(n->GNPGrowth, -100, 100);
    // 174 is no country: an owner outside the countries is the country itself.
    if (!ValidCountry(n->Owner)) n->Owner = country;
    if (!(n->Population >= 0)) n->Population = 0;
    n->Ambition = (float)Clamp(n->Ambition, 0, 6);
    n->Ethic = (float)Clamp(n->Ethic, 1, 6);
    if (n->Ideology < 'A') n->Ideology = 'A';
    if (!lowLetterOnly && n->Ideology > 'M') n->Ideology = 'M';
}

// Each region record starts at a 0x40 byte followed by four header bytes, and the member count is
// the int16 in header bytes 3 and 4; each member is 3 bytes, an int16 country and a kind letter. A
// missing marker or a short read stops the scan, and the regions not yet read stay empty.
std::vector<std::vector<TRegionMember>> ReadRegionsFromDisk(int16_t code)
{
    std::vector<std::vector<TRegionMember>> regions(NUM_REGIONS);
    FILE* f = Dos_fopen(GAME_DataFileNames[GDF_REGIONS], "rb");
    if (!f) ExitProgram(code);
    for (int r = 0; r < NUM_REGIONS; ++r) {
        int ch;
        while ((ch = std::fgetc(f)) != EOF && ch != 0x40) {}
        if (ch == EOF) break;
        uint8_t head[5];
        head[0] = 0x40;
        // head[0] is filled in by hand so that head holds the whole 5-byte header and GetI16(head
        // + 3) lines up with the count.
        if (std::fread(head + 1, 1, 4, f) != 4) break;
        int count = GetI16(head + 3);
        for (int m = 0; m < count; ++m) {
            uint8_t e[3];
            if (std::fread(e, 1, 3, f) != 3) break;
            // Members past REGION_MEMBERS_MAX are still read, so the file stays aligned on the
            // next record, but they are dropped.
            if ((int)regions[r].size() < REGION_MEMBERS_MAX) regions[r].push_back(TRegionMember{GetI16(e), (char)e[2]});
        }
    }
    std::fclose(f);
    return regions;
}

// Two loops are needed because the second one calls EconomicRatioRoot against the world spending
// and manpower totals, which are only complete after the first loop.
void WorldEconomyTotals()
{
    uint8_t* numbers = TakeDataFile(NUMBERS_FILE, 111);
    uint8_t* countries = TakeDataFile(COUNTRY_FILE, 112);
    TWorldRecord w = GetWorld();
    w.WorldGNP = w.WorldPopulation = w.WorldManpower = w.WorldNuclearStrength = w.WorldMilitaryStrength = 0;
    w.WorldMilitarySpending = w.MaxIncomeOfEconomies = w.MaxPerCapitaIncome = w.DominantMilitaryTotal = 0;
    w.LeadIdeologyEthic = w.SecondIdeologyEthic = w.WorldQualityOfLife = 0;
    w.MeanPoliceLevel = 0;
    w.LastMajorPowerInfluence = 0;
    w.MaxNuclearInfluence = w.MaxNuclearSpending = w.MaxMilitaryInfluence = w.MaxMilitarySpending = 0;
    w.MaxIntelligence = w.MaxGovernmentBudget = w.MaxGNPGrowth = w.MaxGNP = 0;
    w.HostileMilitaryLeader = w.HostileNuclearLeader = w.HostileEconomicLeader = w.HostileIntelligenceLeader = 0;
    w.WorldEthicFactor = 3.0;
    w.MeanNuclearWeaponsLevel = 1;
    double levels = 0;
    for (int i = 0; i < NUM_COUNTRIES; ++i) {
        TCountryRecord c = CountryAt(countries, i);
        TCountryNumbers n = NumbersAt(numbers, i);
        // Negative GNP, defense share and population are zeroed and written back by the
        // PutCountryAt and PutNumbersAt calls at the end of the loop.
        if (c.GNP < 0) c.GNP = 0;
        if (c.DefenseShare < 0) c.DefenseShare = 0;
        if (n.Population < 0) n.Population = 0;
        w.WorldGNP += c.GNP;
        w.WorldPopulation += n.Population;
        w.WorldManpower += n.Manpower;
        w.MaxGNP = std::max(w.MaxGNP, c.GNP);
        w.MaxGNPGrowth = std::max(w.MaxGNPGrowth, (double)n.GNPGrowth);
        w.MaxPerCapitaIncome = std::max(w.MaxPerCapitaIncome, c.PerCapitaIncome);
        // Only the world spending total and maximum take the U.S. figure from the enacted defense
        // lever; the second loop uses the GNP share for every country, and CountryEconomyPass
        // later sets the U.S. spending from the lever.
        double ms = i == US_COUNTRY ? EnactedBudget[LEVER_DEFENSE]
                                                                : MilitarySpendingFromGNP(c.GNP, c.DefenseShare);
        w.WorldMilitarySpending += ms;
        w.MaxMilitarySpending = std::max(w.MaxMilitarySpending, ms);
        levels += c.NuclearWeaponsLevel;
        PutCountryAt(countries, i, c);
        PutNumbersAt(numbers, i, n);
    }
    // The average is rounded half up; for example, level totals of 400 give 400/174 + 0.5 = 2.80,
    // which truncates to 2.
    w.MeanNuclearWeaponsLevel = TruncI16(levels / 174.0 + 0.5);
    double police = 0;
    int policeCount = 0;
    for (int i = 0; i < NUM_COUNTRIES; ++i) {
        TCountryRecord c = CountryAt(countries, i);
        TCountryNumbers n = NumbersAt(numbers, i);
        c.MilitarySpending = MilitarySpendingFromGNP(c.GNP, c.DefenseShare);
        c.MilitaryEfficiency = EconomicRatioRoot(c.MilitarySpending, n.Manpower, w.WorldMilitarySpending, w.WorldManpower);
        // The floor of 1 keeps every country's strength positive in the world and regional sums.
        c.MilitaryStrength = std::max(1.0, n.Manpower * c.MilitaryEfficiency);
        // A defense share under 1.5 % combined with any nuclear level stops nuclear spending;
        // otherwise, ambition 3, spending 1e9 and level 2 give 3 * 1e9 * 0.0027 * 3 = 2.43e7.
        if (c.DefenseShare < 1.5f && c.NuclearWeaponsLevel > 0) c.NuclearSpending = 0;
        else c.NuclearSpending = n.Ambition * c.MilitarySpending * 0.0027 * (c.NuclearWeaponsLevel + 1);
        w.MaxNuclearSpending = std::max(w.MaxNuclearSpending, c.NuclearSpending);
        // Nuclear strength is military strength scaled by the nuclear part of military spending.
        c.NuclearStrength = c.MilitarySpending == 0 ? 0.0 : c.NuclearSpending / c.MilitarySpending * c.MilitaryStrength;
        w.WorldMilitaryStrength += c.MilitaryStrength;
        w.WorldNuclearStrength += c.NuclearStrength;
        // A police level of 0 is left out of the mean instead of pulling it down.
        if (n.PoliceLevel != 0) {
            police += n.PoliceLevel;
            ++policeCount;
        }
        PutCountryAt(countries, i, c);
    }
    w.MeanPoliceLevel = (float)SafeDiv(police, policeCount);
    // The passes after this read the world record; the country table is
    // resident, so the spending worked out here stands.
    PutWorldRecord(&w);
    ReleaseDataFile(NUMBERS_FILE, 0);
    ReleaseDataFile(COUNTRY_FILE, 0);
}

// The fewest members whose shares make a majority below 65: the search as the
// game does it, over shares sorted largest first.
static void DominantGroup(const std::vector<double>& share, const std::vector<int16_t>& who,
                          const std::vector<int16_t>* standing, int16_t out[NUM_MAJOR_POWERS], int outMax)
{
    for (int i = 0; i < outMax; ++i) out[i] = -1;
    int n = (int)share.size();
    if (n == 0) return;
    // A single power holding over half of the total forms the group on its own.
    if (share[0] > 50) {
        out[0] = who[0];
        return;
    }
    double sum = 0;
    int m = 0;
    while (m < n && sum < 50) sum += share[m++];
    if (sum < 50) return;
    std::vector<int> idx(m + 1, 0);
    // The slots start on the m smallest shares; each slot then steps down toward larger ones. For
    // example, shares 48, 30, 10, 8 and 4 give m = 2 and end with the group of the 48 and the 4
    // members, totalling 52.
    for (int k = 0; k < m; ++k) idx[k] = n - m + k;
    sum = 0;
    int p = 0;
    double best = 65.0;
    auto acceptable = [&] {
        // With standings given, every pair of chosen members must lie within 2 of each other.
        if (!standing) return true;
        for (int a = 0; a < m; ++a)
            for (int b = 0; b < m; ++b)
                if (std::abs((*standing)[idx[a]] - (*standing)[idx[b]]) > 2) return false;
        return true;
    };
    int guard = 0;
    // The guard caps both loops at 100000 steps together.
    while (p < m && sum != 50 && ++guard < 100000) {
        while (sum < 50 && p < idx[p] && ++guard < 100000) {
            sum = 0;
            for (int k = 0; k < m; ++k) sum += share[idx[k]];
            if (sum > 50 && sum < 65 && sum < best && acceptable()) {
                for (int k = 0; k < m && k < outMax; ++k) out[k] = who[idx[k]];
                best = sum;
            }
            idx[p] -= 1;
        }
        if (sum > 50 && sum < 65) {
            idx[p] += 1;
            // Bounded: the index never passes the last collected power.
            if (idx[p] < n) sum -= share[idx[p]];
        }
        p += 1;
    }
}

static void SortByShare(std::vector<double>& share, std::vector<int16_t>& who, std::vector<int16_t>* extra)
{
    int n = (int)share.size();
    // The sort is descending and moves who and extra in step; because it swaps only on a strict
    // less-than, equal shares keep their order.
    for (int pass = 0; pass < n; ++pass)
        for (int k = 0; k + 1 < n; ++k)
            if (share[k] < share[k + 1]) {
                std::swap(share[k], share[k + 1]);
                std::swap(who[k], who[k + 1]);
                if (extra) std::swap((*extra)[k], (*extra)[k + 1]);
            }
}

void CountryEconomyPass()
{
    // On a first-calcs run the world peace level is read but not recomputed.
    bool first = FirstCalcsOn();
    uint8_t* strategy = TakeDataFile(STRATEGY_FILE, 84);
    uint8_t* numbers = TakeDataFile(NUMBERS_FILE, 100);
    uint8_t* countries = TakeDataFile(COUNTRY_FILE, 101);
    TWorldRecord w = GetWorld();
    std::vector<int16_t> powers;
    std::vector<double> powerInf;
    double peace = 0;
    // The row comes from the peace level stored before this pass, so the level recomputed below
    // only takes effect next year.
    int wrow = (int)Clamp(std::trunc(w.WorldPeaceLevel + 0.5), 0, 6);
    for (int j = 0; j < NUM_COUNTRIES; ++j) {
        TCountryRecord c = CountryAt(countries, j);
        TCountryNumbers n = NumbersAt(numbers, j);
        ClampCountryFigures(j, &c, &n);
        if (c.DefenseShare < 0) c.DefenseShare = 0;
        c.MilitarySpending = j == US_COUNTRY ? EnactedBudget[LEVER_DEFENSE]
                                                                         : MilitarySpendingFromGNP(c.GNP, c.DefenseShare);
        c.MilitaryEfficiency = EconomicRatioRoot(c.MilitarySpending, n.Manpower, w.WorldMilitarySpending, w.WorldManpower);
        c.MilitaryStrength = std::max(1.0, n.Manpower * c.MilitaryEfficiency);
        c.PerCapitaIncome = n.Population <= 0 ? 0.0 : c.GNP * 100000.0 / n.Population;
        w.MaxPerCapitaIncome = std::max(w.MaxPerCapitaIncome, c.PerCapitaIncome);
        double newMI = SafeDiv(c.MilitaryStrength * 100, w.WorldMilitaryStrength);
        // When there is no previous influence, old equals new and growth is 0; otherwise an old
        // value of 10 and a new value of 12 give 0.2.
        double old = c.MilitaryInfluence == 0 ? newMI : c.MilitaryInfluence;
        c.MilitaryInfluence = newMI;
        c.MilitaryInfluenceGrowth = (float)(old == 0 ? 0.0 : (newMI - old) / old);
        w.MaxMilitaryInfluence = std::max(w.MaxMilitaryInfluence, c.MilitaryInfluence);
        c.EconomicInfluence = SafeDiv(c.GNP * 100, w.WorldGNP);
        c.PrevTotalInfluence = c.TotalInfluence;
        // For example, row 4 with a military influence of 10 and an economic influence of 6 gives
        // a total of 8.
        c.TotalInfluence = WorldInfluenceWeights[wrow][0] * c.MilitaryInfluence +
                           WorldInfluenceWeights[wrow][1] * c.EconomicInfluence;
        if (j == US_COUNTRY && CUR_USSummary) {
            CUR_USSummary->TotalInfluence = c.TotalInfluence;
            CUR_USSummary->MilitaryInfluence = c.MilitaryInfluence;
            CUR_USSummary->EconomicInfluence = c.EconomicInfluence;
        }
        // Each country adds its peace level weighted by its share of total influence.
        peace += c.TotalInfluence / 100 * c.PeaceLevel;
        // For example, a total influence of 20, a base of 1.0 and a bonus of 2 give 3 * 100 - 100
        // + 10 = 210.
        c.StrategicImportance = (float)((c.TotalInfluence / 10 + 1) * c.StrategicBase * 100 - 100 + c.StrategicBonus * 5);
        double nta = StrategyAt(strategy, j).NuclearThreatAnxiety;
        // The rolls here use the nuclear spending from WorldEconomyTotals, because this pass
        // recomputes it only further down; at 5e9 the second roll succeeds half the time.
        if (w.WorldPeaceLevel < 4.5f) {
            int16_t r = RandomRange(1, 100);
            if (r < nta && n.Ambition != 1.0f) {
                int16_t r2 = RandomRange(1, 100);
                if (r2 <= c.NuclearSpending / 1e8) c.NuclearWeaponsLevel = (int16_t)std::min(6, c.NuclearWeaponsLevel + 1);
            }
        } else {
            int16_t r = RandomRange(1, 100);
            // Warheads are cut to (anxiety + 50) % only when the second roll exceeds spending /
            // 1e7, so spending of 1e9 or more never cuts them.
            if (r > nta * 3.0 && n.Ambition < 2.0f) {
                int16_t r2 = RandomRange(1, 100);
                if (r2 > c.NuclearSpending / 1e7) n.Warheads = TruncI16(Clamp(n.Warheads * (nta + 50) / 100.0, 0, 32767));
                if ((n.Warheads < 100 && c.NuclearWeaponsLevel == 6) || (n.Warheads == 0 && c.NuclearWeaponsLevel > 4))
                    c.NuclearWeaponsLevel -= 1;
                if (c.NuclearWeaponsLevel < 1) c.NuclearWeaponsLevel = 1;
            }
        }
        // The three tests are separate, so one year can add warheads more than once; for example,
        // spending of 2e10 with 1000 warheads adds 200.
        if (c.NuclearWeaponsLevel >= 4) {
            if (c.NuclearSpending >= 1e10 && n.Warheads < 5000) n.Warheads = TruncI16(c.NuclearSpending / 1e8 + n.Warheads);
            if (c.NuclearSpending >= 1e9 && (7.0 - w.WorldPeaceLevel) * 100 > n.Warheads)
                n.Warheads = TruncI16(c.NuclearSpending / 2e7 + n.Warheads);
            if (n.Warheads < 100) n.Warheads = TruncI16(c.NuclearSpending / 2e7 + n.Warheads);
        }
        // Manpower follows the ratio of the defense share to the previous target; for example, a
        // share of 6 against a target of 4 multiplies manpower by 1.5.
        if (c.PrevDefenseTarget != 0)
            n.Manpower = TruncU32((1.0 + ((double)c.DefenseShare - c.PrevDefenseTarget) / c.PrevDefenseTarget) * n.Manpower);
        // Compared as reals: 30 % of a large population is beyond any army.
        if (n.Manpower > n.Population * 0.3) n.Manpower = TruncU32(n.Population * 0.3);
        if (c.DefenseShare < 1.5f && c.NuclearWeaponsLevel > 0) c.NuclearSpending = 0;
        else c.NuclearSpending = n.Ambition * c.MilitarySpending * 0.0027 * (c.NuclearWeaponsLevel + 1) * nta / 50;
        c.NuclearStrength = c.MilitarySpending == 0 ? 0.0 : c.NuclearSpending / c.MilitarySpending * c.MilitaryStrength;
        // The divisor is the world nuclear strength from WorldEconomyTotals, which was built
        // without the anxiety factor.
        double newNI = SafeDiv(c.NuclearStrength * 100, w.WorldNuclearStrength);
        double oldNI = c.NuclearInfluence == 0 ? newNI : c.NuclearInfluence;
        c.NuclearInfluence = newNI;
        c.NuclearInfluenceGrowth = (float)(oldNI == 0 ? 0.0 : (newNI - oldNI) / oldNI);
        w.MaxNuclearInfluence = std::max(w.MaxNuclearInfluence, c.NuclearInfluence);
        // Major powers are taken in country order, and once NUM_MAJOR_POWERS are listed, later
        // countries are skipped even when they are larger.
        if (c.MilitaryInfluence >= 5.0 && powers.size() < NUM_MAJOR_POWERS) {
            powers.push_back((int16_t)j);
            powerInf.push_back(c.MilitaryInfluence);
            w.DominantMilitaryTotal += c.MilitaryInfluence;
        }
        if (c.EconomicInfluence >= 1) w.MaxIncomeOfEconomies = std::max(w.MaxIncomeOfEconomies, c.PerCapitaIncome);
        // These are zeroed here so that countries in no region end the year at 0; RegionCalcs
        // fills them in.
        c.RegionalInfluence = c.RegionalMilitaryShare = c.RegionalEconomicShare = 0;
        PutCountryAt(countries, j, c);
        PutNumbersAt(numbers, j, n);
    }
    if (!first) w.WorldPeaceLevel = (float)Clamp(peace, 1, 6);
    ReleaseDataFile(COUNTRY_FILE, 1);
    ReleaseDataFile(NUMBERS_FILE, 1);
    ReleaseDataFile(STRATEGY_FILE, 0);
    std::vector<double> share;
    // Each share is taken of the major powers' combined influence, so the shares add up to 100 and
    // DominantGroup's 50 and 65 bounds apply within that group.
    for (double v : powerInf) share.push_back(SafeDiv(v * 100, w.DominantMilitaryTotal));
    SortByShare(share, powers, nullptr);
    DominantGroup(share, powers, nullptr, w.DominantMilitaryGroup, NUM_MAJOR_POWERS);
    PutWorldRecord(&w);
}

void RegionCalcs()
{
    bool first = FirstCalcsOn();
    uint8_t* numbers = TakeDataFile(NUMBERS_FILE, 108);
    uint8_t* countries = TakeDataFile(COUNTRY_FILE, 109);
    // A missing REGIONS.DAT ends the program with code 110.
    std::vector<std::vector<TRegionMember>> regions = ReadRegionsFromDisk(110);
    for (int r = 0; r < NUM_REGIONS; ++r) {
        uint8_t rb[REGION_REC_BYTES];
        if (!ReadDataRecord(REGION_FILE, rb, r)) OopsExit("CALCS02:REGIONCALCS(0)");
        TRegionRecord g;
        DecodeRegionRecord(rb, &g);
        // GNPShareBase collects the same GNP sum as GNPTotal and serves as the divisor for
        // regional economic shares.
        g.GNPTotal = g.PopulationTotal = g.ManpowerTotal = g.MilitaryStrengthTotal = g.GNPShareBase = 0;
        g.MilitaryInfluenceTotal = g.EconomicInfluenceTotal = g.MaxPerCapitaIncome = g.TotalInfluenceTotal = 0;
        g.MeanEthic = g.MeanPoliceLevel = g.RegionQualityOfLife = 0;
        g.MaxNuclearInfluence = g.MaxNuclearSpending = g.MaxMilitaryInfluence = g.MaxMilitarySpending = 0;
        g.MaxGNPGrowth = g.MaxGNP = 0;
        for (int k = 0; k < NUM_MAJOR_POWERS; ++k) g.RegionalDominantGroup[k] = -1;
        for (int k = 0; k < 4; ++k) g.MaxCountries[k] = -1;
        double ethic = 0, police = 0, qol = 0, qolPop = 0;
        int ethicN = 0, policeN = 0;
        for (const TRegionMember& m : regions[r]) {
            // Invalid member ids are skipped in both member loops.
            if (!ValidCountry(m.Country)) continue;
            TCountryRecord c = CountryAt(countries, m.Country);
            TCountryNumbers n = NumbersAt(numbers, m.Country);
            g.GNPTotal += c.GNP;
            g.GNPShareBase += c.GNP;
            g.PopulationTotal += n.Population;
            g.ManpowerTotal += n.Manpower;
            g.MilitaryStrengthTotal += c.MilitaryStrength;
            g.MilitaryInfluenceTotal += c.MilitaryInfluence;
            g.EconomicInfluenceTotal += c.EconomicInfluence;
            g.TotalInfluenceTotal += c.TotalInfluence;
            // A zero ethic, a nonpositive police level and a zero quality of life are left out of
            // their means; the quality of life mean is weighted by population.
            if (n.Ethic != 0) {
                ethic += n.Ethic;
                ++ethicN;
            }
            if (n.PoliceLevel > 0) {
                police += n.PoliceLevel;
                ++policeN;
            }
            if (c.QualityOfLife != 0) {
                qol += n.Population * c.QualityOfLife;
                qolPop += n.Population;
            }
        }
        g.MeanEthic = SafeDiv(ethic, ethicN);
        g.MeanPoliceLevel = SafeDiv(police, policeN);
        g.RegionQualityOfLife = SafeDiv(qol, qolPop);
        int row = (int)Clamp(std::trunc(g.RegionPeaceLevel + 0.5), 0, 6);
        double peace = 0;
        std::vector<double> inf;
        std::vector<int16_t> who, standing;
        for (const TRegionMember& m : regions[r]) {
            if (!ValidCountry(m.Country)) continue;
            TCountryRecord c = CountryAt(countries, m.Country);
            TCountryNumbers n = NumbersAt(numbers, m.Country);
            c.RegionalMilitaryShare = SafeDiv(c.MilitaryStrength * 100, g.MilitaryStrengthTotal);
            c.RegionalEconomicShare = SafeDiv(c.GNP * 100, g.GNPShareBase);
            double influence = RegionalInfluenceWeights[row][1] * c.RegionalEconomicShare +
                               RegionalInfluenceWeights[row][0] * c.RegionalMilitaryShare;
            // Only 'C' members get their regional influence set and add to the region's peace; the
            // test below reads the stored regional influence, which for other members comes from
            // an earlier region or from the zeroing in CountryEconomyPass.
            if (m.Kind == 'C') {
                c.RegionalInfluence = influence;
                peace += c.RegionalInfluence / 100 * c.PeaceLevel;
            }
            if (c.RegionalInfluence >= 5.0 && who.size() < 30) {
                who.push_back(m.Country);
                inf.push_back(influence);
                standing.push_back(c.IdeologyStanding);
            }
            // The four MaxCountries slots hold the leaders in nuclear influence, nuclear spending,
            // military influence and military spending; a strict > gives ties to the first member,
            // and a slot stays -1 when no member is above 0.
            if (c.NuclearInfluence > g.MaxNuclearInfluence) {
                g.MaxNuclearInfluence = c.NuclearInfluence;
                g.MaxCountries[0] = m.Country;
            }
            if (c.NuclearSpending > g.MaxNuclearSpending) {
                g.MaxNuclearSpending = c.NuclearSpending;
                g.MaxCountries[1] = m.Country;
            }
            if (c.MilitaryInfluence > g.MaxMilitaryInfluence) {
                g.MaxMilitaryInfluence = c.MilitaryInfluence;
                g.MaxCountries[2] = m.Country;
            }
            if (c.MilitarySpending > g.MaxMilitarySpending) {
                g.MaxMilitarySpending = c.MilitarySpending;
                g.MaxCountries[3] = m.Country;
            }
            if (c.PerCapitaIncome > g.MaxPerCapitaIncome) g.MaxPerCapitaIncome = c.PerCapitaIncome;
            if (n.GNPGrowth > g.MaxGNPGrowth) g.MaxGNPGrowth = n.GNPGrowth;
            if (c.GNP > g.MaxGNP) g.MaxGNP = c.GNP;
            PutCountryAt(countries, m.Country, c);
        }
        if (!first) {
            g.RegionPeaceLevel = (float)peace;
            // The global table gets the rounded value before clamping, while the record is
            // clamped; for example, a peace of 0.3 stores 0 in the table and 1 in the record.
            RegionPeaceLevels[r] = (int16_t)std::trunc(Finite(peace) + 0.5);
            g.RegionPeaceLevel = (float)Clamp(g.RegionPeaceLevel, 1, 6);
        }
        // The influences themselves (not shares of their sum), largest first.
        SortByShare(inf, who, &standing);
        DominantGroup(inf, who, &standing, g.RegionalDominantGroup, NUM_MAJOR_POWERS);
        // Each region's record is written back before the next region is read.
        EncodeRegionRecord(&g, rb);
        WriteDataRecord(REGION_FILE, rb, r);
    }
    ReleaseDataFile(COUNTRY_FILE, 1);
    ReleaseDataFile(NUMBERS_FILE, 0);
}
