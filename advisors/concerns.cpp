// The advisors' weekly concerns, by post.
#include "advisors/concerns.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "platform/crand.h"
#include "platform/fatal.h"
#include "shell/curcountry.h"
#include "shell/datastore.h"
#include "shell/gamestate.h"
#include "shell/records.h"
#include "sim/COMBAT.h"
#include "sim/RELATION.h"

namespace {

// The figures a rule reads at a byte offset of country.run's records.
constexpr int F_TOTAL_INFLUENCE = 32, F_MILITARY_INFLUENCE = 56, F_NUCLEAR_INFLUENCE = 68,
              F_ECONOMIC_INFLUENCE = 88, F_MILITARY_SPENDING = 112, F_PER_CAPITA = 120, F_DEFENSE_RATE = 153,
              F_STRATEGIC_VALUE = 198;

// Both readers index country.run by record: country c starts at c * COUNTRY_REC_BYTES, and the
// offset picks the figure inside it, so CountryF64(file, 3, F_PER_CAPITA) reads the double at 3 *
// COUNTRY_REC_BYTES + 120.
double CountryF64(const uint8_t* file, int c, int offset) { return GetF64(file + c * COUNTRY_REC_BYTES + offset); }
float CountryF32(const uint8_t* file, int c, int offset) { return GetF32(file + c * COUNTRY_REC_BYTES + offset); }

// Without a world record the level is 3.0, so the security factors (7 - peace) and peace come out
// as 4 and 3.
float WorldPeaceLevel() { return WORLD_Record ? GetF32(WORLD_Record + 302) : 3.0f; }

// Every entry is emptied whole, so nothing of an earlier week lingers.
void ClearList(TAdvisorConcern* list)
{
    // A Country of CONCERN_END marks the end of a list; ConcernCount and ChiefOfStaffConcerns stop
    // at the first such entry.
    for (int i = 0; i < ADV_CONCERNS; i++) list[i] = TAdvisorConcern{CONCERN_END, 255, 255, 0, 0};
}

// Uncapped form of the base b in AdvisorConcernUrgency: ambition 3, ego 5, rank 4 gives 2 + 2 - 1
// = 3. Callers pass it as x, so urgency of these posts depends on the advisor, not the country.
float PostScore(int slot)
{
    const TAdvisorProfile* p = ADV_Cabinet[slot];
    return (p->Ambition + p->Ego) * 0.25f + p->CabinetRank * 0.5f - 1.0f;
}

// Percent share of sum, rounded and clamped to 0..255: key 30 of sum 120 gives 25. A negative key
// gives 0. A sum that is zero, negative or NaN also gives 0.
uint8_t Weight(double key, double sum)
{
    if (!(sum > 0.0)) return 0;
    double w = std::trunc(key / sum * 100.0 + 0.5);
    return uint8_t(std::clamp(w, 0.0, 255.0));
}

// Narrows x to float and truncates the 0..4 urgency to a byte, so 2.6 is stored as 2.
uint8_t Urgency(int slot, double x, int16_t spread) { return uint8_t(AdvisorConcernUrgency(int16_t(slot), float(x), spread)); }

// Callers take the front rows as the largest keys (top five, top twenty) and the back rows as the
// smallest.
void SortDown(std::vector<TCountryKey>& rows) { SortCountryKeys(rows.data(), int(rows.size()), 1); }

// Exits with the marker when the file cannot be loaded; every caller pairs this with
// ReleaseDataFile(COUNTRY_FILE, 0).
const uint8_t* GetCountries(const char* marker)
{
    const uint8_t* file = GetDataFile(COUNTRY_FILE);
    if (!file) OopsExit(marker);
    return file;
}

} // namespace

// Counts entries up to the first CONCERN_END, or all ADV_CONCERNS when none is found.
int ConcernCount(const TAdvisorProfile* p)
{
    int n = 0;
    while (n < ADV_CONCERNS && p->Concerns[n].Country != CONCERN_END) n++;
    return n;
}

// Weighted draw among the first n concerns not yet raised. With weights 10 and 30, w is 40; r = 25
// skips entry 0 (r becomes 15) and returns entry 1. n must be at least 1.
int PickConcern(TAdvisorProfile* p, int n)
{
    int w = 0;
    for (int i = 0; i < n; i++)
        if (p->Concerns[i].TimesRaised == 0) w += p->Concerns[i].Weight;
    // All concerns raised, or all unraised weights zero: any of the n is picked uniformly.
    if (w == 0) return RandomRange(0, int16_t(n - 1));
    int r = RandomRange(1, int16_t(w));
    int last = 0;
    for (int i = 0; i < n; i++) {
        const TAdvisorConcern& c = p->Concerns[i];
        if (c.TimesRaised != 0) continue;
        last = i;
        if (c.Weight >= r) return i;
        r -= c.Weight;
    }
    // Reached only if r outran the weights; the last unraised index is returned.
    return last;
}

// Blends x with the advisor's base b by a random fraction f. For mood 5 of 10, u = 5. With spread
// 20, f is drawn from 5..20 percent. Then x = 2, b = 3, f = 0.1 gives 1.8 + 0.3 + 0.5 = 2.6. The
// result is clamped to 0..4, and an out-of-range slot uses slot 0.
float AdvisorConcernUrgency(int16_t slot, float x, int16_t spread)
{
    const TAdvisorProfile* p = ADV_Cabinet[slot < 0 || slot >= CABINET_POSTS ? 0 : slot];
    const float ratio = p->MoodMax > 0 ? float(p->Mood) / float(p->MoodMax) : 1.0f;
    const int u = int(std::trunc((1.0f - ratio) * 10.0f + 0.5f));
    // When the mood term reaches the spread, the draw starts at half the spread instead.
    const int low = u < spread ? u : spread / 2;
    const float f = RandomRange(int16_t(low), spread) / 100.0f;
    float b = (p->Ambition + p->Ego) * 0.25f + p->CabinetRank * 0.5f - 1.0f;
    if (b > 4.0f) b = 4.0f;
    const float result = x * (1.0f - f) + b * f + 0.5f;
    if (!(result > 0.0f)) return 0.0f;
    return result > 4.0f ? 4.0f : result;
}

// rows must hold NUM_COUNTRIES entries. Column 0..5 (clamped) picks the figure; column 4,
// strategic value, is stored as float, the others as double.
void BuildCountryKeys(const uint8_t* countries, TCountryKey* rows, const int16_t* excluded, int excludedCount,
                      int column)
{
    static const int offsets[6] = {F_TOTAL_INFLUENCE, F_MILITARY_INFLUENCE, F_NUCLEAR_INFLUENCE,
                                   F_ECONOMIC_INFLUENCE, F_STRATEGIC_VALUE, F_PER_CAPITA};
    column = std::clamp(column, 0, 5);
    for (int c = 0; c < NUM_COUNTRIES; c++) {
        double key = column == 4 ? double(CountryF32(countries, c, offsets[4])) : CountryF64(countries, c, offsets[column]);
        for (int i = 0; i < excludedCount; i++)
            if (excluded[i] == c) key = EXCLUDED_KEY;
        rows[c] = TCountryKey{c, key};
    }
}

// Fifteen entries: the top five of each of three lists, stored at k * 5 + i. Kind is
// CONCERN_MILITARY_INFLUENCE + k. All fifteen weights share one sum.
void SecurityAdvisorConcerns(TAdvisorConcern* list)
{
    ClearList(list);
    const uint8_t* file = GetCountries("ADVISOR2(2): Can't load COUNTRY_FILE.");
    const double peace = WorldPeaceLevel();
    std::vector<TCountryKey> lists[3];
    for (int c = 0; c < NUM_COUNTRIES; c++) {
        // The U.S. keeps a row with EXCLUDED_KEY so each list stays NUM_COUNTRIES long.
        if (c == US_COUNTRY) {
            for (auto& l : lists) l.push_back({c, EXCLUDED_KEY});
            continue;
        }
        // d grows as relations worsen. At peace 3 and relation level 2, d is 6, so military
        // influence 10 scores 10 * 4 * 6 = 240. Economic influence scales with peace instead of 7
        // - peace.
        const double d = 8 - RelationLevel(US_COUNTRY, int16_t(c));
        lists[0].push_back({c, CountryF64(file, c, F_MILITARY_INFLUENCE) * (7.0 - peace) * d});
        lists[1].push_back({c, CountryF64(file, c, F_NUCLEAR_INFLUENCE) * (7.0 - peace) * d});
        lists[2].push_back({c, CountryF64(file, c, F_ECONOMIC_INFLUENCE) * peace * d});
    }
    ReleaseDataFile(COUNTRY_FILE, 0);
    double sum = 0;
    for (auto& l : lists) {
        SortDown(l);
        for (int i = 0; i < 5; i++) sum += l[size_t(i)].Key;
    }
    const float s = PostScore(POST_NSA);
    for (int k = 0; k < 3; k++)
        for (int i = 0; i < 5; i++) {
            const TCountryKey& row = lists[k][size_t(i)];
            TAdvisorConcern& e = list[k * 5 + i];
            e.Country = uint8_t(row.Country);
            e.Kind = uint8_t(CONCERN_MILITARY_INFLUENCE + k);
            e.Weight = Weight(row.Key, sum);
            e.Urgency = Urgency(POST_NSA, s, 100);
            e.TimesRaised = 0;
        }
}

void StateConcerns(TAdvisorConcern* list)
{
    ClearList(list);
    const uint8_t* file = GetCountries("ADVISOR2(0): Can't load COUNTRY_FILE.");
    std::vector<TCountryKey> rows;
    for (int c = 0; c < NUM_COUNTRIES; c++)
        if (c != US_COUNTRY) rows.push_back({c, double(CountryF32(file, c, F_STRATEGIC_VALUE))});
    ReleaseDataFile(COUNTRY_FILE, 0);
    SortDown(rows);
    rows.resize(20);
    const uint8_t* strategy = GetDataFile(STRATEGY_FILE);
    if (!strategy) OopsExit("ADVISOR2(1): Can't load STRATEGY_FILE.");
    double T = 0, A = 0, anxiety[20];
    for (int i = 0; i < 20; i++) {
        T += rows[size_t(i)].Key;
        const uint8_t* r = strategy + rows[size_t(i)].Country * STRATEGY_REC_BYTES;
        anxiety[i] = 0;
        for (int k = 0; k < 5; k++) anxiety[i] += GetF64(r + 8 * k);
        A += anxiety[i];
    }
    ReleaseDataFile(STRATEGY_FILE, 0);
    for (int i = 0; i < 20; i++)
        rows[size_t(i)].Key = ((T > 0 ? rows[size_t(i)].Key / T : 0.0) + (A > 0 ? 3.0 * anxiety[i] / A : 0.0)) * 0.25;
    SortDown(rows);
    double sum = 0;
    for (const TCountryKey& r : rows) sum += r.Key;
    const float s = PostScore(POST_STATE);
    for (int i = 0; i < 20; i++) {
        TAdvisorConcern& e = list[i];
        e.Country = uint8_t(rows[size_t(i)].Country);
        e.Kind = CONCERN_HIGH_ANXIETY;
        e.Urgency = Urgency(POST_STATE, s, 100);
        e.Weight = Weight(rows[size_t(i)].Key, sum);
        e.TimesRaised = 0;
    }
}

// A war under way: an active conflict record of an attacker in another
// country's theatre, picked at random; the concern names the theatre.
static void AddWarConcern(TAdvisorConcern* list, const uint8_t* file)
{
    // Conflict rows are filtered to status 1, attacking side, and a theatre that is another
    // country. Both indices must be in range so they can index country records.
    std::vector<TConflictRec> conflicts = LoadConflictFile();
    std::vector<const TConflictRec*> wars;
    for (const TConflictRec& r : conflicts)
        if (r.Status == 1 && r.Theatre != r.Participant && r.Side == SIDE_ATTACKING && r.Theatre >= 0 &&
            r.Theatre < NUM_COUNTRIES && r.Participant >= 0 && r.Participant < NUM_COUNTRIES)
            wars.push_back(&r);
    if (wars.empty()) return;
    const TConflictRec* w = wars[size_t(RandomRange(0, int16_t(wars.size() - 1)))];
    // x compares the two countries' military influence with a tenth of the U.S. figure. U.S. 100
    // against 20 + 10 gives 30 / 10 + 1 = 4.
    const double us = CountryF64(file, US_COUNTRY, F_MILITARY_INFLUENCE) / 10.0;
    const double x = us > 0 ? (CountryF64(file, w->Participant, F_MILITARY_INFLUENCE) +
                               CountryF64(file, w->Theatre, F_MILITARY_INFLUENCE)) / us + 1.0
                            : 4.0;
    // Appends after the last entry. On a full list it overwrites the final slot, since the scan
    // stops at ADV_CONCERNS - 1. The weight is 0.
    int at = 0;
    while (at < ADV_CONCERNS - 1 && list[at].Country != CONCERN_END) at++;
    list[at] = TAdvisorConcern{uint8_t(w->Theatre), CONCERN_IN_WAR, Urgency(POST_DEFENSE, x, 20), 0, 0};
}

// Only one list is used, in this priority order. First come countries whose defense rate beats the
// U.S. rate and whose spending tops 1e9. Next come defense rates above 9 - peace. Last come
// countries out-spending the U.S. The count is fixed at 20, 20 or 22, so rows past the qualifying
// ones are taken too.
void DefenseConcerns(TAdvisorConcern* list)
{
    ClearList(list);
    const uint8_t* file = GetCountries("ADVISOR2(3): Can't load COUNTRY_FILE.");
    const double Du = CountryF32(file, US_COUNTRY, F_DEFENSE_RATE);
    const double Mu = CountryF64(file, US_COUNTRY, F_MILITARY_SPENDING);
    const double peace = WorldPeaceLevel();
    std::vector<TCountryKey> spending, rate, military;
    int c1 = 0, c2 = 0, c3 = 0;
    for (int c = 0; c < NUM_COUNTRIES; c++) {
        if (c == US_COUNTRY) {
            for (auto* l : {&spending, &rate, &military}) l->push_back({c, EXCLUDED_KEY});
            continue;
        }
        const double dr = CountryF32(file, c, F_DEFENSE_RATE), ms = CountryF64(file, c, F_MILITARY_SPENDING);
        double k1 = dr - Du;
        if (k1 > 0 && ms > 1000000000.0) c1++;
        else k1 = EXCLUDED_KEY;
        spending.push_back({c, k1});
        const double k2 = dr - (9.0 - peace);
        if (k2 > 0) c2++;
        rate.push_back({c, k2});
        const double k3 = ms - Mu;
        if (k3 > 0) c3++;
        military.push_back({c, k3});
    }
    SortDown(spending);
    SortDown(rate);
    SortDown(military);
    const std::vector<TCountryKey>* use = nullptr;
    int kind = 0, count = 0;
    if (c1 > 0) use = &spending, kind = CONCERN_DEFENSE_SPENDING, count = 20;
    else if (c2 > 0) use = &rate, kind = CONCERN_DEFENSE_RATE, count = 20;
    else if (c3 > 0) use = &military, kind = CONCERN_MILITARY_SPENDING, count = 22;
    // With no qualifying list, use is null and only the war concern can be added.
    for (int i = 0; use && i < count; i++) {
        const int c = (*use)[size_t(i)].Country;
        // Military Spending is in dollars: its urgency always reaches the top.
        const double x = kind == CONCERN_MILITARY_SPENDING ? CountryF64(file, c, F_MILITARY_SPENDING)
                         : Du != 0.0                       ? CountryF32(file, c, F_DEFENSE_RATE) / Du
                                                           : 4.0;
        list[i] = TAdvisorConcern{uint8_t(c), uint8_t(kind), Urgency(POST_DEFENSE, x, 20), 0, 0};
    }
    // Called before the release because it reads the country records.
    AddWarConcern(list, file);
    ReleaseDataFile(COUNTRY_FILE, 0);
}

void CIA_WatchForTerrorists(TAdvisorConcern* list)
{
    ClearList(list);
    const uint8_t* numbers = GetDataFile(NUMBERS_FILE);
    if (!numbers) OopsExit("ADVISOR2(4): Can't load NUMBERS_FILE.");
    int16_t watch[5];
    // Five watched countries from the world record; -1 fills them when there is none.
    for (int i = 0; i < 5; i++) watch[i] = WORLD_Record ? GetI16(WORLD_Record + 292 + 2 * i) : -1;
    std::vector<TCountryKey> rows;
    int n = 0;
    for (int c = 0; c < NUM_COUNTRIES; c++) {
        const uint8_t* r = numbers + c * NUMBERS_REC_BYTES;
        const float ethic = GetF32(r + 48), ambition = GetF32(r + 53);
        bool counts = ethic <= 2.0f && ambition >= 4.0f && c != US_COUNTRY;
        for (int16_t w : watch)
            if (w == c) counts = false;
        if (counts) n++;
        // Ambition 5 with ethic 1 scores 15, with ethic 2 it scores 7. Countries already watched,
        // the U.S. and non-qualifying ones get EXCLUDED_KEY. n counts the qualifying ones, which
        // sort to the front.
        rows.push_back({c, counts ? double(ambition) + (ethic <= 1.0f ? 10.0 : 2.0) : EXCLUDED_KEY});
    }
    ReleaseDataFile(NUMBERS_FILE, 0);
    SortDown(rows);
    double sum = 0;
    for (int i = 0; i < n; i++) sum += rows[size_t(i)].Key;
    const uint8_t* file = GetCountries("ADVISOR2:CIA_WATCHFORTERRORISTS(0)");
    const double usMil = CountryF64(file, US_COUNTRY, F_MILITARY_INFLUENCE);
    int at = 0;
    for (int i = 0; i < n && at < ADV_CONCERNS; i++, at++) {
        const int c = rows[size_t(i)].Country;
        // Military influence as a share of the U.S. figure, times 25, plus half the gap between 7
        // and the relation level.
        const double x = (usMil > 0 ? 25.0 * CountryF64(file, c, F_MILITARY_INFLUENCE) / usMil : 0.0) +
                         (7 - RelationLevel(US_COUNTRY, int16_t(c))) * 0.5;
        list[at] = TAdvisorConcern{uint8_t(c), CONCERN_POTENTIAL_TERRORISM, Urgency(POST_CIA, x, 10),
                                   Weight(rows[size_t(i)].Key, sum), 0};
    }
    ReleaseDataFile(COUNTRY_FILE, 0);
    // Watched countries are appended as CONCERN_TERRORISM with weight 0 while room remains;
    // out-of-range entries are skipped.
    for (int16_t w : watch) {
        if (w < 0 || w >= NUM_COUNTRIES || at >= ADV_CONCERNS) continue;
        list[at++] = TAdvisorConcern{uint8_t(w), CONCERN_TERRORISM, Urgency(POST_CIA, 2.0, 10), 0, 0};
    }
}

void EconomicConcerns(TAdvisorConcern* list)
{
    ClearList(list);
    const uint8_t* file = GetCountries("ADVISOR2(5): Can't load COUNTRY_FILE.");
    std::vector<TCountryKey> byInfluence, byIncome;
    for (int c = 0; c < NUM_COUNTRIES; c++) {
        if (c == US_COUNTRY) continue;
        byInfluence.push_back({c, CountryF64(file, c, F_TOTAL_INFLUENCE)});
        byIncome.push_back({c, CountryF64(file, c, F_PER_CAPITA)});
    }
    SortDown(byInfluence);
    // Twenty most influential countries, re-keyed by per-capita income and sorted again.
    std::vector<TCountryKey> chosen(byInfluence.begin(), byInfluence.begin() + 20);
    for (TCountryKey& r : chosen) r.Key = CountryF64(file, r.Country, F_PER_CAPITA);
    SortDown(chosen);
    // The two poorest countries of the world follow the twenty.
    SortDown(byIncome);
    chosen.push_back(byIncome[byIncome.size() - 1]);
    chosen.push_back(byIncome[byIncome.size() - 2]);
    // Weights grow with m - income, so the richest country of the 22 gets weight 0.
    double m = 0;
    for (const TCountryKey& r : chosen) m = std::max(m, r.Key);
    double sum = 0;
    for (const TCountryKey& r : chosen) sum += m - r.Key;
    const TAdvisorProfile* ea = ADV_Cabinet[POST_ECONOMIC];
    const double g = (7.0 - ea->Ethic) / 6.0 * 0.7;
    const double us = CountryF64(file, US_COUNTRY, F_PER_CAPITA);
    for (int i = 0; i < 22; i++) {
        const double figure = chosen[size_t(i)].Key;
        // y is income relative to a thirty-second of the U.S. figure. U.S. 32000 against 500 gives
        // y = 2. Ethic 4 gives g = 0.35, so x = 2 * 0.65 + 0.5 = 1.8.
        const double y = figure > 0 ? us * 0.03125 / figure : 4.0;
        double x = y - y * g + 0.5;
        if (x > 4.0) x = 4.0;
        list[i] = TAdvisorConcern{uint8_t(chosen[size_t(i)].Country), CONCERN_ECONOMIC_STABILITY,
                                  Urgency(POST_ECONOMIC, x, 40), Weight(m - figure, sum), 0};
    }
    ReleaseDataFile(COUNTRY_FILE, 0);
}

// Entry k - 1 copies country, kind and urgency of post k's highest-weight concern, the earliest on
// ties. An advisor with no concerns leaves the entry empty.
void ChiefOfStaffConcerns(TAdvisorConcern* list, float h)
{
    ClearList(list);
    for (int k = 1; k < CABINET_POSTS; k++) {
        const TAdvisorConcern* other = ADV_Cabinet[k]->Concerns;
        int best = -1;
        for (int i = 0; i < ADV_CONCERNS && other[i].Country != CONCERN_END; i++)
            if (best < 0 || other[i].Weight > other[best].Weight) best = i;
        if (best >= 0) {
            list[k - 1].Country = other[best].Country;
            list[k - 1].Kind = other[best].Kind;
            list[k - 1].Urgency = other[best].Urgency;
        }
    }
    // Hawkishness h = 1 gives below = 0.5. The factors 1, 1.5, 0.7, 0.5, 1.5 make raw 20, 30, 14,
    // 10, 30 with sum 104, so the weights are 19, 29, 13, 10, 29.
    const float below = h < 3.5f ? (3.5f - h) / 5.0f : 0.0f, above = h > 3.5f ? (h - 3.5f) / 5.0f : 0.0f;
    const float factor[5] = {1.0f, 1.0f + below, 1.2f + above - below, 1.0f + above - below, 1.0f + below};
    int raw[5], sum = 0;
    for (int k = 0; k < 5; k++) sum += raw[k] = int(std::trunc(20.0f * factor[k]));
    // The first five entries get weights even when they stayed empty.
    for (int k = 0; k < 5; k++) {
        list[k].TimesRaised = 0;
        list[k].Weight = sum > 0 ? uint8_t(std::trunc(double(raw[k]) / sum * 100.0 + 0.5)) : 0;
    }
}

// The Chief of Staff runs last because it reads the lists just rebuilt for slots 1 onward.
void UpdateAdvisorConcerns()
{
    SecurityAdvisorConcerns(ADV_Cabinet[POST_NSA]->Concerns);
    StateConcerns(ADV_Cabinet[POST_STATE]->Concerns);
    DefenseConcerns(ADV_Cabinet[POST_DEFENSE]->Concerns);
    CIA_WatchForTerrorists(ADV_Cabinet[POST_CIA]->Concerns);
    EconomicConcerns(ADV_Cabinet[POST_ECONOMIC]->Concerns);
    ChiefOfStaffConcerns(ADV_Cabinet[POST_CHIEF_OF_STAFF]->Concerns, ADV_Cabinet[POST_CHIEF_OF_STAFF]->Hawkishness);
}

void OnTroopIncrease(const TTroopRec*) {}
