// The National Security Advisor's staff report: the assessment, the figure
// sheet and the influence rankings, three fillers on one template.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "advisors/reportfields.h"
#include "advisors/reportfillers.h"
#include "advisors/staffreport.h"
#include "engine/INTRFAC5.h"
#include "platform/fatal.h"
#include "shell/curcountry.h"
#include "shell/gamestate.h"
#include "shell/records.h"
#include "sim/RELATION.h"

namespace {

// Fills three staff-report templates: FillSecurityReport writes a relation assessment with bloc,
// region and leader lists, FillSecurityFigures writes a sheet of numeric fields, and
// FillInfluenceReport writes a world, regional or country view chosen by GameState.MAP_ViewKind.
// Each filler loads phrase lines from advice1l.fil into the shared vector L and builds text from
// those lines, the report rows in RPT_CountryRows and RPT_RegionRows, WORLD_Record and the current
// country's records. The text goes into RPT_Text at successive marks through insertions and field
// writers, so the order of calls must follow the order of marks in the template. Line reads only
// from L, so the helpers give useful text only while a filler has loaded it.
constexpr int16_t ADVICE1_MISSING = 355;
constexpr int16_t IDEOLOGY_MISSING = 356;

// Each filler reloads this table on entry and clears it when it runs to its end; an early return
// leaves it loaded.
std::vector<std::string> L; // advice1l.fil, as the running filler reads it

const std::string& Line(int n) { return PhraseLine(L, n); }
bool ValidCountry(int c) { return c >= 0 && c < NUM_COUNTRIES; }
const TReportCountryRow& Row(int c) { return RPT_CountryRows[c]; }

int16_t WorldShort(int offset)
{
    // Reads a signed 16-bit value at a byte offset in the world record; with no record it gives
    // -1, which callers treat like an empty slot.
    return WORLD_Record ? GetI16(WORLD_Record + offset) : (int16_t)-1;
}

// The first two fillers take their marks with the larger limit; their
// failure text is drawn before the program ends.
void SecurityInsert(const std::string& text)
{
    InsertAtMarkAlways(text, 5000, 358);
}

const TReportRegionRow* CurrentRegionRow()
{
    const int16_t g = GameState.CurrentRegion;
    // Gives null for an out-of-range region index such as -1, so every caller checks the pointer
    // before using it.
    return g >= 0 && g < NUM_REGIONS ? &RPT_RegionRows[g] : nullptr;
}

bool InRegionList(const TReportRegionRow* r, int16_t c)
{
    if (!r) return false;
    // The list holds at most 15 entries and ends early at the first -1; a null row counts as not
    // listed.
    for (int i = 0; i < 15 && r->RegionList[i] != -1; ++i)
        if (r->RegionList[i] == c) return true;
    return false;
}

// The leader of a bloc byte's team, -1 when it names none.
int16_t TeamLeader(uint8_t bloc)
{
    // Masks off the top bit, so 0x83 and 0x03 both give team 3, whose leader is read at offset 192
    // (186 + 2 * 3).
    const int team = bloc & 0x7F;
    if (team < 1 || team > 15) return -1;
    const int16_t leader = WorldShort(186 + 2 * team);
    return ValidCountry(leader) ? leader : (int16_t)-1;
}

std::string JoinList(const std::vector<int>& lines)
{
    std::string s;
    for (size_t i = 0; i < lines.size(); ++i) {
        if (i > 0) s += lines[i] == 29 ? ", and " : ", ";
        s += Line(lines[i]);
    }
    return s;
}

// Appends the entry line with its category and writes the name at its '#'.
void AppendLeader(std::string* text, int category, int16_t country)
{
    // Pending text is flushed ahead of the entry and then emptied, so anything gathered earlier
    // keeps its place before the new line.
    RPT_Text += *text;
    text->clear();
    RPT_Text += Line(74);
    RPT_Text += Line(category);
    PutFieldText(ReportCountryName(country));
}

// A name over a run of blanks at the '#'.
std::string BlankedName(const std::string& name, size_t blanks, size_t maxChars)
{
    // Cuts to maxChars first, then pads with spaces: "Chad" with 19 blanks becomes "Chad" plus 15
    // spaces.
    std::string s = name.substr(0, maxChars);
    if (s.size() < blanks) s.resize(blanks, ' ');
    return s;
}

std::string PadRightTo(const std::string& s, size_t n)
{
    // The spaces go on the left, so the text ends at column n: "$12" with n = 6 becomes "   $12";
    // longer text is returned unchanged.
    return s.size() >= n ? s : std::string(n - s.size(), ' ') + s;
}

// ---- the assessment ----------------------------------------------------------------

void Assessment(int16_t c)
{
    const TReportCountryRow& r = Row(c);
    const TReportCountryRow& u = Row(US_COUNTRY);
    // Relation levels from 4 up take the threat branch; lower levels take the strength branch.
    const int16_t relation = RelationLevel(US_COUNTRY, c);
    // These two inserts fill the first two marks; the relation text then goes at the third.
    SecurityInsert(Line(62) + Line(63) + Line(64) + Line(43));
    SecurityInsert(ReportCountryName(c));
    // The relation's line, with the paragraph that follows it, at the third mark.
    TInsertion ins = SplitAtInsertMark(5000, 358);
    // Without a third mark nothing more of the assessment is written.
    if (!ins.Found) return;
    std::string t = Line(relation - 1);
    if (relation >= 4) {
        t += Line(25) + Line(26);
        double m = 0;
        // m is the largest of the six threat values, capped at 50, and every value at or above m
        // is listed. With values 70, 60 and 30 the cap makes m = 50, so both 70 and 60 are listed;
        // without a value over 50 only the largest (and any equal to it) is listed.
        for (int i : {8, 9, 7, 6, 5, 12}) m = std::max(m, r.Value[i]);
        if (m > 50) m = 50;
        std::vector<int> threats;
        // Pairs of value index and phrase line, in the order the threats are written.
        const int order[6][2] = {{8, 14}, {9, 17}, {7, 27}, {6, 15}, {5, 28}, {12, 29}};
        for (const auto& o : order)
            if (r.Value[o[0]] >= m) threats.push_back(o[1]);
        t += JoinList(threats);
        t += Line(30) + Line(31) + Line(32) + Line(33);
    } else {
        t += Line(7) + Line(8);
        const double f = 0.1;
        // The country counts as weak only when each of Value[1], Value[14] and Value[13] is at
        // most a tenth of the U.S. value and Figure[1] is at most 4.5. With a U.S. Value[1] of
        // 200, the country needs 20 or less.
        const bool weak = u.Value[1] * f >= r.Value[1] && u.Value[14] * f >= r.Value[14] && r.Figure[1] <= 4.5f &&
                          u.Value[13] * f >= r.Value[13];
        if (weak) {
            t += Line(9) + Line(10) + Line(11);
        } else {
            t += Line(12) + Line(13);
            std::vector<int> strengths;
            // These tests mirror the weak tests with strict greater-than, so they name the values
            // on which the country failed to count as weak.
            if (r.Value[1] > u.Value[1] / 10) strengths.push_back(14);
            if (r.Value[14] > u.Value[14] / 10) strengths.push_back(15);
            if (r.Figure[1] > 4.5f) strengths.push_back(16);
            if (r.Value[13] > u.Value[13] / 10) strengths.push_back(17);
            t += JoinList(strengths);
            t += Line(18);
        }
        t += Line(19) + Line(20) + Line(21) + Line(22);
        bool said = false;
        if (r.Value[12] >= 50) {
            t += Line(23);
            said = true;
        }
        std::vector<int> second;
        if (r.Value[14] > u.Value[14] / 10) second.push_back(15);
        if (r.Value[1] > u.Value[1] / 10) second.push_back(14);
        // This test uses >= where the strength list uses >, so a figure of exactly 4.5 appears
        // here but not among the strengths; this list also puts 15 before 14.
        if (r.Figure[1] >= 4.5f) second.push_back(16);
        if (r.Value[13] > u.Value[13] / 10) second.push_back(17);
        if (!second.empty()) said = true;
        t += JoinList(second);
        if (!said) t += Line(61);
        t += Line(24);
    }
    RPT_Text += t;
    EndInsertion(&ins);
}

void RegionMembersSection(int16_t c)
{
    (void)c;
    // The country argument is unused; the members come from the current region's row, and with no
    // region every slot stays -1.
    const TReportRegionRow* g = CurrentRegionRow();
    int16_t military = -1, nuclear = -1, economic = -1;
    int16_t ambitious[5] = {-1, -1, -1, -1, -1};
    if (g) {
        for (int i = 0; i < g->MemberCount; ++i) {
            const int16_t m = g->Members[i];
            const TReportCountryRow& r = Row(m);
            const int16_t relation = RelationLevel(US_COUNTRY, m);
            // Only members with a relation below 4 compete for the three top places. Strict
            // comparisons keep the first member on ties, and a value of zero or less is never
            // chosen.
            if (relation < 4) {
                if (r.Value[1] > 0 && (military < 0 || r.Value[1] > Row(military).Value[1])) military = m;
                if (r.Value[13] > 0 && (nuclear < 0 || r.Value[13] > Row(nuclear).Value[13])) nuclear = m;
                if (r.Value[14] > 0 && (economic < 0 || r.Value[14] > Row(economic).Value[14])) economic = m;
            }
            // Keeps up to five members with Figure[1] over 4.5, in descending Value[3] order. A
            // new member is placed at the first slot it beats, later slots shift down and the
            // fifth drops off; with values 9, 4 and then 6, the list becomes 9, 6, 4.
            if (r.Figure[1] > 4.5f) {
                for (int k = 0; k < 5; ++k)
                    if (ambitious[k] < 0 || r.Value[3] > Row(ambitious[k]).Value[3]) {
                        for (int j = 4; j > k; --j) ambitious[j] = ambitious[j - 1];
                        ambitious[k] = m;
                        break;
                    }
            }
        }
    }
    TInsertion ins = SplitAtInsertMark(5000, 358);
    if (!ins.Found) return;
    std::string pending;
    bool any = false;
    const int16_t hostile[3] = {military, nuclear, economic};
    // The phrase categories match the order military, nuclear, economic.
    const int category[3] = {14, 17, 15};
    for (int i = 0; i < 3; ++i)
        if (hostile[i] >= 0) {
            AppendLeader(&pending, category[i], hostile[i]);
            any = true;
        }
    for (int16_t a : ambitious)
        if (a >= 0) {
            AppendLeader(&pending, 16, a);
            any = true;
        }
    // Written only when none of the eight slots held a country.
    if (!any) RPT_Text += "@mS        none";
    EndInsertion(&ins);
}

} // namespace

// ---- the fillers --------------------------------------------------------------------------

void FillSecurityReport()
{
    // Loaded before the country check, so an invalid country returns with L still loaded and no
    // mark filled.
    L = LoadPhraseLines("advice1l.fil", 75, 70, ADVICE1_MISSING);
    const int16_t c = GameState.CurrentCountry;
    if (!ValidCountry(c)) return;
    // The U.S. gets no assessment; its mark is blanked instead.
    if (c == US_COUNTRY)
        BlankMarker('&');
    else
        Assessment(c);

    SecurityInsert(ReportCountryName(c));
    const TReportCountryRow& r = Row(c);
    // Bloc 0 and a bloc whose team has no valid leader both take Line(34).
    if (r.Bloc == 0) {
        SecurityInsert(Line(34));
    } else {
        const int16_t leader = TeamLeader(r.Bloc);
        if (leader == c)
            SecurityInsert(Line(35) + Line(36));
        else if (leader >= 0)
            SecurityInsert(Line(37) + ReportCountryName(leader));
        else
            SecurityInsert(Line(34));
    }

    SecurityInsert(ReportCountryName(c));
    const TReportRegionRow* g = CurrentRegionRow();
    // A country that is itself in the region's list has this mark blanked rather than given
    // Line(38).
    if (InRegionList(g, c))
        BlankMarker('&');
    else
        SecurityInsert(Line(38));

    std::string powers;
    // No region, or a list whose first entry is -1, selects the alternate pair of lines.
    if (!g || g->RegionList[0] == -1) {
        powers = Line(39) + Line(40);
    } else {
        powers = Line(41) + Line(42);
        for (int i = 0; i < 15 && g->RegionList[i] != -1; ++i)
            powers += Line(43) + "         " + ReportCountryName(g->RegionList[i]);
    }
    SecurityInsert(powers);

    {
        TInsertion ins = SplitAtInsertMark(5000, 358);
        if (ins.Found) {
            std::string pending;
            bool any = false;
            // World-record offsets paired with the category lines written beside each leader; an
            // invalid country in a slot is skipped.
            const int slots[4][2] = {{284, 14}, {286, 17}, {288, 15}, {290, 27}};
            for (const auto& s : slots) {
                const int16_t leader = WorldShort(s[0]);
                if (ValidCountry(leader)) {
                    AppendLeader(&pending, s[1], leader);
                    any = true;
                }
            }
            // Up to five further slots from offset 292, two bytes apart; the scan stops at the
            // first -1, while other invalid values are skipped and the scan goes on.
            for (int i = 0; i < 5; ++i) {
                const int16_t w = WorldShort(292 + 2 * i);
                if (w == -1) break;
                if (ValidCountry(w)) {
                    AppendLeader(&pending, 16, w);
                    any = true;
                }
            }
            if (!any) RPT_Text += "@mS       none";
            EndInsertion(&ins);
        }
    }

    SecurityInsert(ReportRegionName(GameState.CurrentRegion));
    // This section takes the last mark, so it must stay the final step before L is cleared.
    RegionMembersSection(c);
    L.clear();
}

void PutMoneyRight(double amount, int width)
{
    // Loads its own copy of the phrase lines on each call, separate from L, so it works without a
    // filler having loaded L.
    std::vector<std::string> lines = LoadPhraseLines("advice1l.fil", 74, 119, 365);
    // Width 9 selects MONEY_SHOWN; any other width selects MONEY_TENTHS.
    TMoneyText t = MoneyText(amount, width == 9 ? MONEY_SHOWN : MONEY_TENTHS);
    std::string s = t.Body;
    if (t.Digits >= 13 && t.Digits <= 15) s += lines[71];
    else if (t.Digits >= 10 && t.Digits <= 15) s += lines[72];
    else if (t.Digits >= 7 && t.Digits <= 15) s += lines[73];
    PutRightText('<', s);
}

namespace {

// The percentage rule of the figure sheet: rounded at the tenth, and from
// 100 on the sheet's own word.
void PutSheetPercent(double v)
{
    // Adding 0.05 first means every value from 99.95 on takes the word in place of a number.
    v += 0.05;
    if (v >= 100.0)
        PutRightText('<', Line(44).substr(0, 6));
    else
        PutDecimalRight(v, 2, '%');
}

std::string GroupedOrOverflow(double value, size_t maxDigits, const char* tooLong)
{
    const uint64_t v = RoundWhole(value);
    // Counts the digits of the rounded value: with maxDigits 14, a value of 10^14 has 15 digits
    // and gives the overflow text.
    if (std::to_string(v).size() > maxDigits) return tooLong;
    return GroupDigits(v);
}

} // namespace

void FillSecurityFigures()
{
    L = LoadPhraseLines("advice1l.fil", 74, 70, ADVICE1_MISSING);
    std::vector<std::string> ideology = LoadPhraseLines("ideolgyl.fil", 27, 24, IDEOLOGY_MISSING);
    const int16_t c = GameState.CurrentCountry;
    // Returns before writing any field when the country or either record is missing, leaving the
    // sheet's marks as they were.
    if (!ValidCountry(c) || !CUR_CountryRec || !CUR_NumbersRec) return;
    const uint8_t* C = CUR_CountryRec;
    const uint8_t* N = CUR_NumbersRec;
    const TReportCountryRow& r = Row(c);
    const std::string name = ReportCountryName(c);

    // The fields below are written in the order of the sheet's marks; moving one shifts every
    // later value.
    PutFieldText(BlankedName(name, 19, 19));
    SecurityInsert(name);
    for (int i = 5; i <= 9; ++i) PutSheetPercent(r.Value[i]);
    PutSheetPercent(GetF64(C + 169) * 100.0);
    PutMoneyRight(GetF64(C + 16) * 100000.0, 11);
    PutRightText('<', PercentText(GetF32(N + 40)));
    {
        const double income = GetF64(C + 120);
        // Zero or negative income shows "$0"; ten or more digits show the overflow text; the
        // result is padded on the left to 12 characters.
        const uint64_t v = income > 0 ? (uint64_t)income : 0;
        std::string s = v == 0 ? std::string("$0")
                               : std::to_string(v).size() >= 10 ? std::string("Numeric overflow") : std::string("$").append(GroupDigits(v));
        PutRightText('<', PadRightTo(s, 12));
    }
    PutSheetPercent(GetF64(C + 177) * 100.0);
    PutRightText('<', PadRightTo(GroupedOrOverflow(GetF64(N + 24), 14, "Numeric overflow"), 13));
    PutRightText('<', std::to_string(RoundWhole(r.Figure[0])) + "%");
    PutSheetPercent(GetF64(N + 16));
    PutMoneyRight(r.Value[10], 10);
    const double military = GetF64(C + 56);
    // Values from 100 up use style 3; the field written near the end uses style 3 only for exactly
    // 100.
    PutDecimalRight(military, military >= 100.0 ? 3 : 2, '%');
    PutMoneyRight(GetF64(C + 112), 10);
    {
        const uint64_t v = RoundWhole((double)GetU32(N + 44));
        // More than seven digits leaves nine blanks instead of a number.
        std::string s = std::to_string(v).size() > 7 ? std::string(9, ' ') : PadRightTo(GroupDigits(v), 9);
        PutRightText('<', s);
    }
    PutDecimalRight(GetF64(C + 68), 2, '%');
    PutMoneyRight(GetF64(C + 96), 10);
    // Scaling by 16.66667 maps 0 to 6 onto 0 to 100: a figure of 4.5 becomes 75.0, and 6 becomes
    // just over 100, which takes the word.
    PutSheetPercent(r.Figure[1] * 16.66667);
    PutSheetPercent(GetF32(N + 48) * 16.66667);
    // A zero byte means no letter; a blank field and a blanked mark take its place.
    const char letter = (char)N[52];
    if (letter == 0) {
        BlankFields(1);
        BlankMarker('<');
    } else {
        PutFieldText(std::string(1, letter));
        const int k = letter - 'A';
        PutRightText('<', k >= 0 && k <= 12 ? ideology[(size_t)k] : std::string(" "));
    }
    PutFieldText(c == US_COUNTRY ? "U" : "Y");
    PutFieldText(FixedWidth(name, 24));
    PutDecimalField(military, military == 100.0 ? 3 : 2, '%');
    const double total = GetF64(C + 32);
    PutDecimalField(total, total == 100.0 ? 3 : 2, '%');
    const TReportRegionRow* g = CurrentRegionRow();
    PutFieldText(std::string(ReportRegionName(GameState.CurrentRegion)).substr(0, 21));
    PutDecimalField(g ? g->RegionValue[8] : 0.0, 2, '%');
    PutDecimalField(g ? g->RegionValue[3] : 0.0, 2, '%');
    // Each of the next two '#' marks is overwritten from one position before it with the first six
    // characters of Line(44); a missing mark is counted in RPT_Audit.Missed and the loop goes on.
    for (int i = 0; i < 2; ++i) {
        size_t p = FindMarker('#');
        if (p == std::string::npos) {
            ++RPT_Audit.Missed;
            continue;
        }
        WriteOver(p > 0 ? p - 1 : p, Line(44).substr(0, 6));
    }
    L.clear();
}

int OrdinalLine(int rank)
{
    const int h = rank % 100;
    if (h >= 11 && h <= 13) return 70;
    switch (rank % 10) {
    case 1: return 67;
    case 2: return 68;
    case 3: return 69;
    default: return 70;
    }
}

std::string InfluenceShareText(double value, double largest)
{
    // Values at or below 1e-10, and NaN, give a zero text, with a leading space when the largest
    // value is 10 or more.
    if (!(value > 1e-10)) return largest >= 10 ? " 0.0000%" : "0.0000%";
    const double whole = std::floor(value);
    std::string s = std::to_string((long long)whole);
    // Digits are written until four significant ones are shown, and zeros after the point only
    // count once a nonzero digit has been seen: 0.0123456 gives "0.01234%", and 12.345 gives
    // "12.34%".
    int significant = whole >= 1 ? (int)s.size() : 0;
    s += '.';
    double frac = value - whole;
    for (int i = 0; i < 12 && significant < 4; ++i) {
        frac *= 10;
        int d = (int)frac;
        // The clamp keeps floating-point error from producing a digit above 9.
        if (d > 9) d = 9;
        frac -= d;
        s += (char)('0' + d);
        if (significant > 0 || d != 0) ++significant;
    }
    return s + "%";
}

namespace {

void InfluenceInsert(const std::string& text)
{
    InsertAtMarkAlways(text, 4000, 375);
}

char StyleLetter(int16_t country, char selected)
{
    // The U.S. test comes first, so a current country that is the U.S. still gets 'U'.
    return country == US_COUNTRY ? 'U' : country == GameState.CurrentCountry ? selected : 'S';
}

std::string PaddedName(int16_t country, size_t width)
{
    std::string s = ReportCountryName(country);
    if (s.size() < width) s.resize(width, ' ');
    return s;
}

void WorldView()
{
    const int16_t c = GameState.CurrentCountry;
    double key[NUM_REGIONS];
    // A selection sort in descending RegionValue[8] order: each pass takes the largest remaining
    // key, with ties going to the lower index, and sets it to -1.
    for (int g = 0; g < NUM_REGIONS; ++g) key[g] = RPT_RegionRows[g].RegionValue[8];
    for (int n = 0; n < NUM_REGIONS; ++n) {
        int best = 0;
        for (int g = 1; g < NUM_REGIONS; ++g)
            if (key[g] > key[best]) best = g;
        PutFieldText(FixedWidth(ReportRegionName(best), 21));
        PutDecimalField(RPT_RegionRows[best].RegionValue[8], 2, '%');
        PutDecimalField(RPT_RegionRows[best].RegionValue[3], 2, '%');
        key[best] = -1;
    }
    CutAtFirstField(true);
    RPT_Text += Line(76);
    RPT_Text += Line(77);
    bool listed = false;
    char buf[160];
    for (int i = 0; i < NUM_MAJOR_POWERS; ++i) {
        const int16_t p = WorldShort(158 + 2 * i);
        if (!ValidCountry(p)) continue;
        // If the current country is not among the major powers, it is added after them on its own
        // line, styled 'R'.
        if (p == c) listed = true;
        std::snprintf(buf, sizeof buf, "@m%c      %s %7.4f%%", StyleLetter(p, 'R'), PaddedName(p, 22).c_str(),
                      Row(p).Value[3]);
        RPT_Text += buf;
    }
    if (!listed && ValidCountry(c)) {
        RPT_Text += Line(77);
        std::snprintf(buf, sizeof buf, "@mR      %s %7.4f%%", PaddedName(c, 22).c_str(), Row(c).Value[3]);
        RPT_Text += buf;
    }
    RPT_Text += Line(64) + Line(45) + Line(46);
    // Both lists read two-byte world-record slots and stop at the first -1.
    for (int i = 0; i < 15; ++i) {
        const int16_t d = WorldShort(128 + 2 * i);
        if (d == -1) break;
        if (ValidCountry(d)) RPT_Text += Line(43) + ReportCountryName(d);
    }
    for (int i = 0; i < 15; ++i) {
        const int16_t leader = WorldShort(188 + 2 * i);
        if (leader == -1) break;
        if (!ValidCountry(leader)) continue;
        // A separator goes before every group except the one in slot 0.
        if (i > 0) RPT_Text += Line(64);
        RPT_Text += Line(65) + ReportCountryName(leader) + Line(47) + Line(48);
        for (int m = 0; m < NUM_COUNTRIES; ++m)
            if (m != leader && Row(m).Bloc == Row(leader).Bloc)
                RPT_Text += Line(m == US_COUNTRY ? 49 : 43) + ReportCountryName(m);
    }
}

void RegionalView(const std::vector<std::string>& ideology)
{
    const int16_t g = GameState.CurrentRegion;
    // The region name is inserted before the range check, so even an invalid region uses that
    // mark.
    InfluenceInsert(ReportRegionName(g));
    if (g < 0 || g >= NUM_REGIONS) return;
    TReportRegionRow& region = RPT_RegionRows[g];
    const int n = region.MemberCount;
    std::string rows;
    // One template row per member is inserted before any of them is filled.
    for (int i = 0; i < n; ++i) rows += Line(43) + Line(78);
    InfluenceInsert(rows);
    double military = 0, total = 0;
    for (int i = 0; i < n; ++i) {
        military += Row(region.Members[i]).Value[1];
        total += Row(region.Members[i]).Value[3];
    }
    for (int i = 0; i < n; ++i) {
        TReportCountryRow& r = RPT_CountryRows[region.Members[i]];
        // Overwrites each member's Value[0] and Value[4] with its share of the region total:
        // Value[1] values of 30 and 10 give 75 and 25.
        r.Value[0] = military != 0 ? r.Value[1] * 100 / military : 0;
        r.Value[4] = total != 0 ? r.Value[3] * 100 / total : 0;
    }
    for (int k = 0; k < n; ++k) {
        // A selection sort by Value[0]: each chosen member's Value[0] is set to -1, so it is never
        // chosen again and is left at -1 in RPT_CountryRows after the call.
        int best = -1;
        for (int i = 0; i < n; ++i)
            if (best < 0 || Row(region.Members[i]).Value[0] > Row(region.Members[best]).Value[0]) best = i;
        const int16_t m = region.Members[best];
        TReportCountryRow& r = RPT_CountryRows[m];
        if (m == US_COUNTRY) {
            // For the U.S., the character before the next '#' becomes 'U'.
            size_t p = FindMarker('#');
            if (p != std::string::npos && p > 0) RPT_Text[p - 1] = 'U';
        }
        PutFieldText(BlankedName(ReportCountryName(m), 18, 19));
        const int letter = r.Mark - 'A';
        PutFieldText(r.Mark && letter >= 0 && letter <= 12 ? ideology[(size_t)(14 + letter)] : std::string(" "));
        PutDecimalField(r.Value[0], 2, '%');
        PutDecimalField(r.Value[4], 2, '%');
        r.Value[0] = -1;
    }
    CutAtFirstField(true);
    RPT_Text += Line(53) + Line(54);
    // After this loop, rest holds the members that are not in the region list.
    std::vector<int16_t> rest(region.Members, region.Members + n);
    for (int i = 0; i < 15 && region.RegionList[i] != -1; ++i) {
        const int16_t p = region.RegionList[i];
        if (!ValidCountry(p)) continue;
        RPT_Text += Line(p == US_COUNTRY ? 49 : 43) + ReportCountryName(p);
        rest.erase(std::remove(rest.begin(), rest.end(), p), rest.end());
    }
    RPT_Text += Line(55) + Line(56);
    for (int16_t m : rest) RPT_Text += Line(43) + ReportCountryName(m);
}

void CountryView()
{
    const int16_t c = GameState.CurrentCountry;
    if (!ValidCountry(c)) return;
    const double own = Row(c).Value[3];
    // The rank is 1 plus the number of countries with a strictly larger Value[3], so tied
    // countries share a rank; largest and smallest keep the first index on ties.
    int rank = 1;
    int16_t largest = 0, smallest = 0;
    for (int16_t m = 0; m < NUM_COUNTRIES; ++m) {
        if (Row(m).Value[3] > own) ++rank;
        if (Row(m).Value[3] > Row(largest).Value[3]) largest = m;
        if (Row(m).Value[3] < Row(smallest).Value[3]) smallest = m;
    }
    const double top = Row(largest).Value[3];
    std::string sentence;
    // For the largest or smallest country the sentence stays empty, but InfluenceInsert is still
    // called with it.
    if (c != largest && c != smallest) {
        std::string opening = Line(66);
        // For the U.S., the third character of the opening line is set to 'U'.
        if (c == US_COUNTRY && opening.size() > 2) opening[2] = 'U';
        sentence = opening + ReportCountryName(c) + Line(58) + std::to_string(rank) + Line(OrdinalLine(rank)) +
                   Line(59) + InfluenceShareText(own, top);
    }
    InfluenceInsert(sentence);
    PutFieldText(std::string(1, StyleLetter(largest, 'Y')));
    PutFieldText(ReportCountryName(largest) + Line(57) + InfluenceShareText(top, top));
    PutFieldText(std::string(1, StyleLetter(smallest, 'Y')));
    PutFieldText(ReportCountryName(smallest) + Line(60) + InfluenceShareText(Row(smallest).Value[3], top));
    CutAtFirstField(true);
}

} // namespace

void FillInfluenceReport()
{
    L = LoadPhraseLines("advice1l.fil", 79, 71, ADVICE1_MISSING);
    std::vector<std::string> ideology = LoadPhraseLines("ideolgyl.fil", 27, 24, IDEOLOGY_MISSING);
    // View kind 0 gives the world view, 1 the regional view, and any other value the country view.
    switch (GameState.MAP_ViewKind) {
    case 0: WorldView(); break;
    case 1: RegionalView(ideology); break;
    default: CountryView(); break;
    }
    RPT_Text += Line(43);
    RPT_Text += Line(43);
    L.clear();
}
