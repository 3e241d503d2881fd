// The Economic Advisor's staff report: the economy and the quality of life of
// the country, its region and the world.
#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "advisors/reportfields.h"
#include "advisors/reportfillers.h"
#include "advisors/staffreport.h"
#include "platform/fatal.h"
#include "shell/curcountry.h"
#include "shell/gamestate.h"
#include "shell/records.h"

namespace {

// Fills the economic staff report's text. FillEconomicReport loads the phrase lines into L, writes
// the headline comparisons and the economic concern, then two blocks: the economy and the quality
// of life. Each block gives the country, region and world figures, then a table chosen by the map
// view. The member tables overwrite the rows they rank, and the free routines after the namespace
// load their own phrase lines rather than using L.
constexpr int32_t LIMIT = 5000;
constexpr int16_t SPLIT_CODE = 381;

// Holds the phrase lines only during FillEconomicReport. Line depends on it, and it is cleared at
// the end.
std::vector<std::string> L; // advice6l.fil

const std::string& Line(int n) { return PhraseLine(L, n); }
bool ValidCountry(int c) { return c >= 0 && c < NUM_COUNTRIES; }
TReportCountryRow& Row(int c) { return RPT_CountryRows[c]; }

double WorldF64(int offset)
{
    return WORLD_Record ? GetF64(WORLD_Record + offset) : 0.0;
}

void InsertName() { InsertCountryName(LIMIT, SPLIT_CODE); }

void PutStyleLetter(int16_t country)
{
    PutFieldText(country == US_COUNTRY ? "U" : country == GameState.CurrentCountry ? "Y" : "S");
}

// The share at '>': rounded at the tenth, ending at the mark.
void PutShareRight(double v)
{
    // Adding 0.05 then truncating rounds to tenths: 12.36 becomes 12.41, which is 124 tenths,
    // shown as "12.4%". A value of -3.26 gives "-3.2%". Magnitudes are capped at 32000.
    const double p = v + 0.05;
    const double a = std::fabs(p) > 32000 ? 32000 : std::fabs(p);
    const long tenths = (long)(a * 10.0);
    std::string s = std::string(p < 0 ? "-" : "").append(std::to_string(tenths / 10)).append(".");
    s += (char)('0' + tenths % 10);
    s += "%";
    PutRightText('>', s);
}

// A quality of life as a percentage; exactly 1.0 is the report's own word.
void PutQualityField(double q)
{
    // Other values are scaled to a percentage, so 0.875 shows as 87.50%. The word is cut to six
    // characters.
    if (q == 1.0)
        PutFieldText(Line(1).substr(0, 6));
    else
        PutDecimalField(q * 100.0, 2, '%');
}

struct TSpread {
    double Largest = 0, Smallest = 0, Sum = 0;
    int Count = 0;
    void Add(double v)
    {
        if (Count == 0 || v > Largest) Largest = v;
        if (Count == 0 || v < Smallest) Smallest = v;
        Sum += v;
        ++Count;
    }
    // An empty spread has a mean of 0 rather than a division by zero.
    double Mean() const { return Count ? Sum / Count : 0.0; }
};

// An out-of-range region gives null, and every caller checks for null before use.
const TReportRegionRow* RegionRow()
{
    const int16_t g = GameState.CurrentRegion;
    return g >= 0 && g < NUM_REGIONS ? &RPT_RegionRows[g] : nullptr;
}

// ---- the economy ------------------------------------------------------------------------

void EconomicConcern(const uint8_t* C, const uint8_t* N, const TReportCountryRow& r)
{
    const double q = GetF64(C + 177);
    // Derives the concern from the fraction q. With q = 0.8 it is 0.2 / 0.8 * 50 = 12.5. With q =
    // 0.25 it is 150, capped to 100. When q is 0 it is set to 100. When q is 1 or more it is 0 or
    // below and takes the "few" branch.
    double e = q == 0 ? 100.0 : (1.0 - q) / q * 50.0;
    if (e > 100.0) e = 100.0;
    // A missing marker counts as a miss in RPT_Audit instead of failing.
    size_t p = FindMarker('#');
    if (p == std::string::npos) {
        ++RPT_Audit.Missed;
    } else if (e == 100.0) {
        PutFieldText(Line(0).substr(0, 5));
    } else if (e > 0) {
        PutDecimalField(e, 2, '%');
    } else {
        RPT_Text.replace(p, std::min<size_t>(19, RPT_Text.size() - p), "few");
    }
    // The rank is 1 plus the number of the six comparison figures above e, so it runs from 1 to 7.
    // If e is 12.5 and three of them are higher, the rank is 4.
    int rank = 1;
    for (int i = 9; i <= 13; ++i)
        if (r.Value[i] > e) ++rank;
    if (GetF64(N + 16) > e) ++rank;
    p = FindMarker('#');
    if (p == std::string::npos) {
        ++RPT_Audit.Missed;
    } else if (rank == 7) {
        const size_t from = p >= 7 ? p - 7 : 0;
        RPT_Text.replace(from, std::min<size_t>(p + 2 - from, RPT_Text.size() - from), "last ");
    } else {
        PutFieldText(std::to_string(rank));
    }
}

// Lists the regions by RegionValue[1], highest first. It repeatedly picks the largest key, then
// sets that key to -1. The strict comparison gives ties to the lower index.
void RegionTableEconomy()
{
    double key[NUM_REGIONS];
    for (int g = 0; g < NUM_REGIONS; ++g) key[g] = RPT_RegionRows[g].RegionValue[1];
    for (int n = 0; n < NUM_REGIONS; ++n) {
        int best = 0;
        for (int g = 1; g < NUM_REGIONS; ++g)
            if (key[g] > key[best]) best = g;
        const TReportRegionRow& r = RPT_RegionRows[best];
        PutFieldText(FixedWidth(ReportRegionName(best), 21));
        PutMoneyAndShare(r.RegionValue[1], r.RegionValue[0], r.RegionValue[2]);
        PutShareRight(r.RegionValue[3]);
        key[best] = -1;
    }
}

// Inserts one row template per member, then writes the rows in descending Value[0] order by
// repeated selection.
void MemberTableEconomy(const TReportRegionRow& g)
{
    std::string rows;
    for (int i = 0; i < g.MemberCount; ++i) rows += Line(33);
    InsertAtMarkAlways(rows, LIMIT, SPLIT_CODE);
    for (int k = 0; k < g.MemberCount; ++k) {
        int best = 0;
        for (int i = 1; i < g.MemberCount; ++i)
            if (Row(g.Members[i]).Value[0] > Row(g.Members[best]).Value[0]) best = i;
        const int16_t m = g.Members[best];
        TReportCountryRow& r = Row(m);
        PutStyleLetter(m);
        PutCountryName(m, 19);
        PutMoneyAndShare(r.Value[0], r.Value[1], r.Figure[0]);
        PutShareRight(r.Value[7]);
        // Marks the row as used by overwriting Value[0] in RPT_CountryRows itself. After this call
        // these members no longer hold their original Value[0].
        r.Value[0] = -100;
    }
}

// Builds the country-view economy table. Each row gives this country, a regional figure, and the
// largest and smallest among the members. The GNP and military columns use the region's total
// divided by the member count.
void CountryTableEconomy(int16_t c, const TReportRegionRow* g)
{
    TSpread income, gnp, growth, social, military;
    const int n = g ? g->MemberCount : 0;
    for (int i = 0; i < n; ++i) {
        const TReportCountryRow& r = Row(g->Members[i]);
        income.Add(r.Value[0]);
        gnp.Add(r.Value[1]);
        growth.Add(r.Figure[0]);
        social.Add(r.Value[8]);
        // Negative military values are left out of the spread.
        if (r.Value[3] >= 0) military.Add(r.Value[3]);
    }
    const TReportCountryRow& r = Row(c);
    const double perMember = n ? 1.0 / n : 0.0;
    PutCountryNameTwoLines(c, 10);
    for (double v : {r.Value[0], g ? g->RegionValue[1] : 0.0, income.Largest, income.Smallest}) PutDollarsWide(v, 10);
    const double gnpFour[4] = {r.Value[1], g ? g->RegionValue[0] * perMember : 0.0, gnp.Largest, gnp.Smallest};
    PutMoneyShortFour(gnpFour, 10);
    for (double v : {(double)r.Figure[0], growth.Mean(), growth.Largest, growth.Smallest}) PutPercentField(v);
    const double socialFour[4] = {r.Value[8], social.Mean(), social.Largest, social.Smallest};
    PutMoneyShortFour(socialFour, 10);
    const double militaryFour[4] = {r.Value[3], g ? g->RegionValue[9] * perMember : 0.0, military.Largest,
                                    military.Smallest};
    PutMoneyShortFour(militaryFour, 10);
    std::string leader;
    // A zero bloc gives the phrase for no leader. Otherwise the low seven bits name a team from 1
    // to 15, whose leader is read from the world record. Bloc 0x83 gives team 3, read at offset
    // 192. Any other team gives -1.
    if (r.Bloc == 0) {
        leader = Line(31).substr(0, 12);
    } else {
        const int team = r.Bloc & 0x7F;
        const int16_t l = team >= 1 && team <= 15 && WORLD_Record ? GetI16(WORLD_Record + 188 + 2 * (team - 1)) : -1;
        leader = std::string(ReportCountryName(l)).substr(0, 18);
    }
    // The leader's name overwrites the start of an 18-space field, so the field keeps its width.
    std::string field(18, ' ');
    field.replace(0, leader.size(), leader);
    PutFieldText(field);
}

// ---- the quality of life -------------------------------------------------------------------

void RegionTableQuality()
{
    // Works like RegionTableEconomy but ranks by RegionValue[12]. The >= comparison gives ties to
    // the higher index.
    double key[NUM_REGIONS];
    for (int g = 0; g < NUM_REGIONS; ++g) key[g] = RPT_RegionRows[g].RegionValue[12];
    for (int n = 0; n < NUM_REGIONS; ++n) {
        int best = 0;
        for (int g = 1; g < NUM_REGIONS; ++g)
            if (key[g] >= key[best]) best = g;
        const TReportRegionRow& r = RPT_RegionRows[best];
        PutFieldText(FixedWidth(ReportRegionName(best), 21));
        PutQualityField(r.RegionValue[12]);
        PutDecimalField(r.RegionValue[10], 1, ' ');
        PutDecimalField(r.RegionValue[11], 1, ' ');
        PutDollarsRight(r.RegionValue[13]);
        key[best] = -1;
    }
}

void MemberTableQuality(const TReportRegionRow& g)
{
    std::string rows;
    for (int i = 0; i < g.MemberCount; ++i) rows += Line(32);
    InsertAtMarkAlways(rows, LIMIT, SPLIT_CODE);
    for (int k = 0; k < g.MemberCount; ++k) {
        int best = 0;
        for (int i = 1; i < g.MemberCount; ++i)
            if (Row(g.Members[i]).Value[2] >= Row(g.Members[best]).Value[2]) best = i;
        const int16_t m = g.Members[best];
        TReportCountryRow& r = Row(m);
        PutStyleLetter(m);
        PutCountryName(m, 19);
        PutQualityField(r.Value[2]);
        PutDecimalField(r.Figure[1], 1, ' ');
        PutDecimalField(r.Value[6], 1, ' ');
        PutDollarsRight(r.Value[4]);
        // Overwrites Value[2] in the shared row to mark it as used, so these rows keep -1 after
        // this call.
        r.Value[2] = -1;
    }
}

// Builds the country-view quality table. Each row gives this country, a regional figure, and the
// largest and smallest among the members. With no region those columns are 0.
void CountryTableQuality(int16_t c, const TReportRegionRow* g)
{
    TSpread quality, income, ethic, peace;
    const int n = g ? g->MemberCount : 0;
    for (int i = 0; i < n; ++i) {
        const TReportCountryRow& r = Row(g->Members[i]);
        quality.Add(r.Value[2]);
        income.Add(r.Value[0]);
        // Member grades are truncated to whole numbers before they enter the spread. The regional
        // figure is used as it stands.
        ethic.Add((double)(long)r.Figure[1]);
        peace.Add(r.Value[5]);
    }
    const TReportCountryRow& r = Row(c);
    PutCountryNameTwoLines(c, 10);
    for (double v : {r.Value[2], g ? g->RegionValue[12] : 0.0, quality.Largest, quality.Smallest})
        PutDecimalField(v * 100.0, 2, '%');
    for (double v : {r.Value[0], g ? g->RegionValue[1] : 0.0, income.Largest, income.Smallest}) PutDollarsWide(v, 9);
    const double regionEthic = g ? g->RegionValue[10] : 0.0;
    // Rounds each value to the nearest grade: 3.6 gives grade 4.
    for (double v : {(double)r.Figure[1], regionEthic, ethic.Largest, ethic.Smallest})
        PutGradeWord((int16_t)(long)(v + 0.5));
    for (double v : {(double)r.Figure[1], regionEthic, ethic.Largest, ethic.Smallest}) PutDecimalField(v, 1, ' ');
    const double peaceFour[4] = {r.Value[5], peace.Mean(), peace.Largest, peace.Smallest};
    // Each of the four peace values is written three times: as a word, as a note, then as a
    // number.
    for (double v : peaceFour) PutPeaceWord(v);
    for (double v : peaceFour) PutPeaceNote(v);
    for (double v : peaceFour) PutDecimalField(v, 2, ' ');
}

std::vector<std::string> PhraseLines()
{
    return LoadPhraseLines("advice6l.fil", 32, 29, 380);
}

void PutPhrase(const std::string& line)
{
    PutFieldText(FixedWidth(line, 10));
}

} // namespace

// Inserts a sentence comparing two fractions. It loads its own phrase lines, so it does not depend
// on L.
void CompareFractions(double current, double previous)
{
    std::vector<std::string> lines = LoadPhraseLines("advice6l.fil", 34, 79, 380);
    // Values below 1 are shown as percentages. Values of 1 or more show lines[0].
    auto field = [&](double v) { return v < 1.0 ? DecimalText(v * 100.0, 2, '%') : lines[0]; };
    std::string text;
    // Values that agree in their thousandths count as unchanged: 0.8234 and 0.8239 both give 823.
    if ((long)(current * 1000) == (long)(previous * 1000)) {
        text = lines[3] + field(current);
    } else {
        text = current < previous ? lines[5] : lines[4];
        text += lines[6] + field(previous) + lines[7] + field(current);
    }
    InsertAtMarkAlways(text, LIMIT, SPLIT_CODE);
}

void PutGradeWord(int16_t grade)
{
    std::vector<std::string> lines = PhraseLines();
    PutPhrase(lines[(size_t)(grade >= 1 && grade <= 6 ? 8 + (6 - grade) : 14)]);
}

void PutPeaceWord(double value)
{
    std::vector<std::string> lines = PhraseLines();
    int n = value >= 5 ? 18 : value >= 4 ? 19 : value >= 3 ? 20 : value >= 2 ? 21 : value >= 1 ? 22 : value > 0 ? 23 : 24;
    PutPhrase(lines[(size_t)n]);
}

void PutPeaceNote(double value)
{
    if (value < 1) {
        BlankFields(1);
        return;
    }
    std::vector<std::string> lines = PhraseLines();
    PutPhrase(lines[(size_t)(value >= 3 ? 25 : value >= 2 ? 26 : 27)]);
}

void FillEconomicReport()
{
    L = LoadPhraseLines("advice6l.fil", 34, 79, 380);
    const int16_t c = GameState.CurrentCountry;
    // Returns with the report unfilled if the country is invalid or either current record is
    // missing. The phrase lines are already loaded by then.
    if (!ValidCountry(c) || !CUR_CountryRec || !CUR_NumbersRec) return;
    const uint8_t* C = CUR_CountryRec;
    const uint8_t* N = CUR_NumbersRec;
    const TReportCountryRow& r = Row(c);
    const TReportCountryRow& u = Row(US_COUNTRY);
    const TReportRegionRow* g = RegionRow();

    InsertName();
    // Compares the current fraction at offset 177, which is shown later as the country's quality,
    // with the earlier one at offset 185.
    CompareFractions(GetF64(C + 177), GetF64(C + 185));
    InsertName();
    EconomicConcern(C, N, r);
    // The US report drops the text between bars. Other countries keep it and add the same
    // comparison for the US.
    if (c == US_COUNTRY) {
        RemoveBetweenBars();
    } else {
        BlankMarker('|');
        CompareFractions(u.Value[14], u.Value[15]);
        for (int i = 0; i < 3; ++i) BlankMarker('|');
    }

    PutCountryName(c, 24);
    PutStyleLetter(c);
    PutCountryName(c, 19);
    PutMoneyAndShare(GetF64(C + 120), GetF64(C + 16) * 100000.0, GetF32(N + 40));
    PutShareRight(r.Value[7]);
    PutFieldText(std::string(ReportRegionName(GameState.CurrentRegion)).substr(0, 21));
    PutMoneyAndShare(g ? g->RegionValue[1] : 0, g ? g->RegionValue[0] : 0, g ? g->RegionValue[2] : 0);
    PutShareRight(g ? g->RegionValue[3] : 0);
    // The world's per-person figure is 0 when the world population reads as 0.
    const double worldGnp = WorldF64(0) * 100000.0;
    const double population = WorldF64(8);
    PutMoneyAndShare(population != 0 ? worldGnp / population : 0, worldGnp, RPT_WorldGrowth);
    // Chooses the table the same way in both blocks. View 0 lists all regions, view 1 lists the
    // current region's members, and any other view compares the country.
    switch (GameState.MAP_ViewKind) {
    case 0: RegionTableEconomy(); break;
    case 1:
        if (g) MemberTableEconomy(*g);
        break;
    default: CountryTableEconomy(c, g); break;
    }

    PutStyleLetter(c);
    PutCountryName(c, 19);
    PutQualityField(GetF64(C + 177));
    PutDecimalField(GetF32(N + 48), 1, ' ');
    PutDecimalField(GetF64(N + 0), 1, ' ');
    PutDollarsRight(GetF64(C + 120));
    PutFieldText(std::string(ReportRegionName(GameState.CurrentRegion)).substr(0, 21));
    PutQualityField(g ? g->RegionValue[12] : 0);
    PutDecimalField(g ? g->RegionValue[10] : 0, 1, ' ');
    PutDecimalField(g ? g->RegionValue[11] : 0, 1, ' ');
    PutDollarsRight(g ? g->RegionValue[13] : 0);
    PutDecimalField(WorldF64(96) * 100.0, 2, '%');
    PutDecimalField(WorldF64(72), 1, ' ');
    PutDecimalField(WORLD_Record ? GetF32(WORLD_Record + 104) : 0.0f, 1, ' ');
    PutDollarsRight(population != 0 ? worldGnp / population : 0);
    switch (GameState.MAP_ViewKind) {
    case 0: RegionTableQuality(); break;
    case 1:
        if (g) MemberTableQuality(*g);
        break;
    default: CountryTableQuality(c, g); break;
    }
    // Clearing L ends the window in which Line can be used.
    L.clear();
}
