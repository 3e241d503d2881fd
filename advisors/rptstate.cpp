// The Secretary of State's staff report: anxieties, foreign aid and the aid
// ranking of the U.S.'s bloc, strategic importance and influence.
#include <algorithm>
#include <string>
#include <vector>

#include "advisors/reportfields.h"
#include "advisors/reportfillers.h"
#include "advisors/staffreport.h"
#include "platform/fatal.h"
#include "shell/curcountry.h"
#include "shell/gamestate.h"
#include "shell/records.h"
#include "sim/RELATION.h"

namespace {

// Fills the Secretary of State's report template: FillStateReport loads advice2l.fil into L and
// then writes anxieties, aid figures, the bloc aid ranking, a summary of the country, its region
// and the world, and a section chosen by the map view, all in the template's mark order. Text goes
// in through Insert and InsertName, which use LIMIT and SPLIT_CODE, and through Put field writers.
// The public routines format money, tenths and counts into fixed-width texts. Values come from
// RPT_CountryRows, RPT_RegionRows, RPT_USSnapshot and the current country's record.
constexpr int32_t LIMIT = 4000;
constexpr int16_t SPLIT_CODE = 361;

// Filled by FillStateReport and cleared at its end; an early return leaves it loaded.
std::vector<std::string> L; // advice2l.fil

const std::string& Line(int n) { return PhraseLine(L, n); }
TReportCountryRow& Row(int c) { return RPT_CountryRows[c]; }
void Insert(const std::string& text) { InsertAtMark(text, LIMIT, SPLIT_CODE); }
void InsertName() { InsertCountryName(LIMIT, SPLIT_CODE); }

// A percentage; from 100 on the report's own word takes the place of the
// field's five characters and the text closes up behind it.
void PutHundredRule(double v)
{
    if (v >= 100.0) {
        size_t p = FindMarker('#');
        if (p == std::string::npos) {
            ++RPT_Audit.Missed;
            return;
        }
        // Replaces up to five characters starting at the mark, fewer if the text ends sooner, so
        // the text behind it closes up.
        RPT_Text.replace(p, std::min<size_t>(5, RPT_Text.size() - p), Line(28));
    } else {
        PutTenthsField(v, 2, '%');
    }
}

// The U.S. aid budget line an aid kind is measured against.
double BudgetLine(int k)
{
    // Aid kinds 0 to 4; any other value falls to the nuclear budget.
    switch (k) {
    case 0: return RPT_USSnapshot.HumanitarianAidBudget;
    case 1: return RPT_USSnapshot.EconomicAidBudget;
    case 2: return RPT_USSnapshot.IntelligenceAidBudget;
    case 3: return RPT_USSnapshot.MilitaryAidBudget;
    default: return RPT_USSnapshot.NuclearAidBudget;
    }
}

// The largest of the five anxieties (the first in order on ties), leaving
// one out.
int LargestAnxiety(const TReportCountryRow& r, int except)
{
    int best = -1;
    for (int i = 0; i < 5; ++i) {
        if (i == except) continue;
        // Strict comparison keeps the first anxiety on ties, and an except of -1 leaves none out:
        // values 20, 50, 50, 10, 5 give 1 first and then 2.
        if (best < 0 || r.Value[9 + i] > r.Value[9 + best]) best = i;
    }
    return best;
}

void AidFigures(int16_t c, double d)
{
    // For the U.S., the fourth '|' is found; if at least 4000 characters follow it, four bars are
    // blanked, otherwise the text between the bars is removed.
    if (c == US_COUNTRY) {
        size_t first = RPT_Text.find('|');
        size_t p = first;
        for (int i = 0; i < 3 && p != std::string::npos; ++i) p = RPT_Text.find('|', p + 1);
        if (p != std::string::npos && RPT_Text.size() - p - 1 >= 4000) {
            for (int i = 0; i < 4; ++i) BlankMarker('|');
        } else {
            RemoveBetweenBars();
        }
        return;
    }
    BlankMarker('|');
    const TReportCountryRow& r = Row(c);
    for (int k = 0; k < 5; ++k) {
        PutMoneyField(r.Value[4 + k], 10);
        // The suggested amount is the budget line divided by d, times the country's Value[0]: 1000
        // / 200 * 10 gives 50. It is zero when d is not positive or the current aid is zero.
        const double s = d > 0 && r.Value[4 + k] > 0 ? BudgetLine(k) / d * r.Value[0] : 0.0;
        PutMoneyField(s, 10);
    }
    for (int i = 0; i < 3; ++i) BlankMarker('|');
}

void AidRanking(double d)
{
    const TReportCountryRow& u = Row(US_COUNTRY);
    int16_t best[5], second[5];
    std::fill(best, best + 5, (int16_t)-1);
    std::fill(second, second + 5, (int16_t)-1);
    auto key = [](int16_t c, int k) {
        const TReportCountryRow& r = Row(c);
        return r.Value[15] > 0 ? r.Value[4 + k] / r.Value[15] : 0.0;
    };
    for (int16_t c = 0; c < NUM_COUNTRIES; ++c) {
        const TReportCountryRow& r = Row(c);
        // Only countries in the U.S.'s bloc, with Mark ' ' and Value[1] of at least 0.01, take
        // part; NaN fails the test.
        if (r.Bloc != u.Bloc || r.Mark != ' ' || !(r.Value[1] >= 0.01)) continue;
        for (int k = 0; k < 5; ++k) {
            const double v = key(c, k);
            if (best[k] < 0) {
                best[k] = c;
            } else if (v > key(best[k], k)) {
                second[k] = best[k];
                best[k] = c;
            } else if (second[k] < 0 || v == key(best[k], k) || v > key(second[k], k)) {
                second[k] = c;
            }
        }
    }
    for (int k = 0; k < 5; ++k)
        for (int16_t c : {best[k], second[k]}) {
            if (c < 0) {
                // An empty rank slot blanks three fields.
                PutAidRankLine(-1, 0, 0);
                continue;
            }
            const double v = Row(c).Value[4 + k];
            const double s = v == 0 || !(d > 0) ? 0.0 : BudgetLine(k) / d * Row(c).Value[0];
            PutAidRankLine(c, v, s);
        }
}

void RegionLine(int g)
{
    const TReportRegionRow& r = RPT_RegionRows[g];
    PutFieldText(std::string(ReportRegionName(g)).substr(0, 21));
    PutTenthsField(r.RegionValue[13], 3, ' ');
    PutTenthsField(r.RegionValue[3], 2, '%');
    PutCountFields(r.RegionWhole[0], r.RegionWhole[1], r.RegionWhole[2]);
}

void PutStyleLetter(int16_t m)
{
    PutFieldText(m == US_COUNTRY ? "U" : m == GameState.CurrentCountry ? "Y" : "S");
}

void MemberLines(const TReportRegionRow& g)
{
    std::string rows;
    for (int i = 0; i < g.MemberCount; ++i) rows += Line(29);
    Insert(rows);
    // Sorted in descending Value[0] order; stable_sort keeps the region's order for ties.
    std::vector<int16_t> order(g.Members, g.Members + g.MemberCount);
    std::stable_sort(order.begin(), order.end(),
                     [](int16_t a, int16_t b) { return Row(a).Value[0] > Row(b).Value[0]; });
    for (int16_t m : order) {
        const TReportCountryRow& r = Row(m);
        PutStyleLetter(m);
        PutCountryName(m, 20);
        PutTenthsField(r.Value[0], 3, ' ');
        PutTenthsField(r.Value[1], 2, '%');
        PutCountFields(r.Whole[1], RPT_Tally[m], r.Whole[0]);
    }
}

struct TSpread {
    double Largest = 0, Smallest = 0, Sum = 0;
    int Count = 0;
    void Add(double v)
    {
        // The first value sets both Largest and Smallest, whatever its sign.
        if (Count == 0 || v > Largest) Largest = v;
        if (Count == 0 || v < Smallest) Smallest = v;
        Sum += v;
        ++Count;
    }
    // An empty spread has a mean of zero.
    double Mean() const { return Count ? Sum / Count : 0.0; }
};

void CountryPart(int16_t c, const TReportRegionRow* g)
{
    TSpread strategic, aid[5];
    // With no region, every spread stays at zero.
    for (int i = 0; g && i < g->MemberCount; ++i) {
        const TReportCountryRow& r = Row(g->Members[i]);
        strategic.Add(r.Value[0]);
        for (int k = 0; k < 5; ++k) aid[k].Add(r.Value[4 + k]);
    }
    const TReportCountryRow& r = Row(c);
    PutCountryNameTwoLines(c, 11);
    PutTenthsField(CUR_CountryRec ? GetF32(CUR_CountryRec + 198) : 0.0f, 3, ' ');
    PutTenthsField(strategic.Mean(), 3, ' ');
    PutTenthsField(strategic.Largest, 3, ' ');
    PutTenthsField(strategic.Smallest, 3, ' ');
    PutCountryNameTwoLines(c, 11);
    for (int k = 0; k < 5; ++k) {
        const double four[4] = {r.Value[4 + k], aid[k].Mean(), aid[k].Largest, aid[k].Smallest};
        PutMoneyColumns(four, 10);
    }
    const int16_t level = RelationLevel(US_COUNTRY, c);
    std::string relation = level == 0 ? std::string("0 ") : std::to_string(level);
    relation += Line(11);
    if (level >= 1 && level <= 7) relation += Line(11 + level);
    PutFieldText(relation);
    size_t p = FindMarker('#');
    if (p == std::string::npos) {
        ++RPT_Audit.Missed;
    } else {
        // Blanks 17 characters at the mark, then writes a leader name cut to 18 characters.
        WriteOver(p, std::string(17, ' '));
        std::string leader;
        if (r.Bloc != 0) {
            const int team = r.Bloc & 0x7F;
            // Teams 1 to 15 read the world-record slot at 186 + 2 * team; any other team, or no
            // record, passes -1 to ReportCountryName.
            const int16_t l = team >= 1 && team <= 15 && WORLD_Record ? GetI16(WORLD_Record + 186 + 2 * team) : -1;
            leader = std::string(ReportCountryName(l)).substr(0, 18);
        } else {
            leader = "Non-Aligned";
        }
        WriteOver(p, leader);
    }
    for (int i = 0; i < 5; ++i) {
        const double v = r.Value[9 + i];
        // Exactly 100 prints "100%"; every other value goes through the tenths field.
        if (v == 100.0)
            PutFieldText("100%");
        else
            PutTenthsField(v, 2, '%');
    }
}

} // namespace

// ---- the module's field routines --------------------------------------------------------

std::string TenthsText(double value, int style, char suffix)
{
    // Style 2 values from 100 up give "100%" instead of a decimal text.
    if (style == 2 && value >= 100.0) return "100%";
    return DecimalText(value, style, suffix);
}

void PutTenthsField(double value, int style, char suffix)
{
    PutFieldText(TenthsText(value, style, suffix));
}

void PutCountFields(int16_t a, int16_t b, int16_t c)
{
    // Values under 10, negatives included, get a leading space: 7 becomes " 7" and 12 stays "12".
    for (int16_t v : {a, b, c}) PutFieldText(std::string(v < 10 ? " " : "").append(std::to_string(v)));
}

std::string MoneyFieldText(double amount)
{
    // Amounts over 15 digits give "       Tri"; other bodies are padded on the left to 8
    // characters plus two spaces, or to 6 characters when a suffix follows.
    if (amount == 0) return "      $0  ";
    TMoneyText t = MoneyText(amount, MONEY_TENTHS);
    if (t.Digits > 15) return "       Tri";
    if (t.Suffix.empty()) {
        std::string b = t.Body;
        return std::string(b.size() < 8 ? 8 - b.size() : 0, ' ') + b + "  ";
    }
    std::string b = t.Body;
    return std::string(b.size() < 6 ? 6 - b.size() : 0, ' ') + b + t.Suffix;
}

std::string MoneyColumnText(double amount, bool wideTrillions)
{
    if (amount == 0) return "$0";
    TMoneyText t = MoneyText(amount, MONEY_TENTHS);
    if (t.Digits > 15) return t.Body;
    // With wideTrillions, a 14-digit amount gets a space before its suffix.
    return t.Body + (wideTrillions && t.Digits == 14 ? " " : "") + t.Suffix;
}

void PutMoneyField(double amount, int width)
{
    (void)width;
    // The width argument is ignored; MoneyFieldText fixes the layout.
    PutFieldText(MoneyFieldText(amount));
}

void PutMoneyColumns(const double amounts[4], int width)
{
    (void)width;
    for (int i = 0; i < 4; ++i) PutFieldText(MoneyColumnText(amounts[i], true));
}

void PutAidRankLine(int16_t country, double current, double suggested)
{
    if (country < 0) {
        BlankFields(3);
        return;
    }
    PutCountryName(country, 19);
    PutMoneyField(current, 10);
    // A negative suggestion is shown as zero.
    PutMoneyField(suggested < 0 ? 0 : suggested, 10);
}

// ---- the filler -----------------------------------------------------------------------------

void FillStateReport()
{
    L = LoadPhraseLines("advice2l.fil", 30, 79, 360);
    const int16_t c = GameState.CurrentCountry;
    // Returns after loading L, without writing any field.
    if (c < 0 || c >= NUM_COUNTRIES) return;
    const bool us = c == US_COUNTRY;
    const TReportCountryRow& r = Row(c);
    const TReportCountryRow& u = Row(US_COUNTRY);
    auto mean = [](const TReportCountryRow& row) {
        return (row.Value[9] + row.Value[10] + row.Value[11] + row.Value[12] + row.Value[13]) / 5.0;
    };

    {
        // The text is written only when the mark was split, but the insertion is always ended.
        TInsertion ins = SplitAtInsertMark(LIMIT, SPLIT_CODE);
        if (ins.Split) {
            if (us) {
                RPT_Text += Line(19);
            } else {
                RPT_Text += Line(20);
                RPT_Text += Line(21);
                InsertName();
            }
        }
        EndInsertion(&ins);
    }
    // The mean of the five anxieties; the U.S. mean is written as a comparison only for other
    // countries.
    PutHundredRule(mean(r));
    if (!us) PutHundredRule(mean(u));
    if (us) Insert(Line(22));
    else InsertName();
    const int first = LargestAnxiety(r, -1);
    Insert(Line(first));
    PutHundredRule(r.Value[9 + first]);
    const int second = LargestAnxiety(r, first);
    Insert(Line(second));
    PutHundredRule(r.Value[9 + second]);
    if (us) Insert(Line(23));
    else InsertName();
    PutHundredRule(r.Value[14]);
    Insert(Line(us ? 24 : 25));
    InsertName();

    // d is the world strategic value less the U.S.'s own Value[0]; it divides every aid
    // suggestion.
    const double d = RPT_WorldStrategicValue - u.Value[0];
    AidFigures(c, d);
    AidRanking(d);

    BlankFields(1);
    PutCountryName(c, 19);
    PutFieldText(us ? "U" : "Y");
    PutCountryName(c, 18);
    const uint8_t* C = CUR_CountryRec;
    PutTenthsField(C ? GetF32(C + 198) : 0.0f, 3, ' ');
    const double influence = C ? GetF64(C + 32) : 0.0;
    if (influence >= 100.0)
        PutFieldText(" 100%");
    else
        PutTenthsField(influence, 2, '%');
    PutCountFields(C ? (int16_t)GetF64(C + 128) : 0, RPT_Tally[c], C ? C[144] : 0);

    const int16_t region = GameState.CurrentRegion;
    const TReportRegionRow* g = region >= 0 && region < NUM_REGIONS ? &RPT_RegionRows[region] : nullptr;
    // With no region, six blank fields keep the later fields in place.
    if (g) RegionLine(region);
    else BlankFields(6);
    PutTenthsField(RPT_WorldStrategicValue, 3, ' ');
    PutFieldText(Line(5));
    PutCountFields(RPT_WorldCounts[0], RPT_WorldCounts[1], RPT_WorldCounts[2]);

    switch (GameState.MAP_ViewKind) {
    case 0: {
        std::vector<int> order(NUM_REGIONS);
        for (int i = 0; i < NUM_REGIONS; ++i) order[(size_t)i] = i;
        // Regions in descending RegionValue[13] order; ties keep their index order.
        std::stable_sort(order.begin(), order.end(), [](int a, int b) {
            return RPT_RegionRows[a].RegionValue[13] > RPT_RegionRows[b].RegionValue[13];
        });
        for (int x : order) RegionLine(x);
        break;
    }
    case 1:
        if (g) MemberLines(*g);
        break;
    default: CountryPart(c, g); break;
    }
    CutAtFirstField(false);
    L.clear();
}
