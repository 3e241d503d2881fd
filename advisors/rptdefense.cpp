// The Secretary of Defense's staff report: military standing, the ten
// strongest, the region's figures, the conflicts and the troop deployments.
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
#include "sim/COMBAT.h"

namespace {

// Fills the defense staff report's text. FillDefenseReport loads the phrase lines into L, then
// writes fields and inserts text in a fixed order: the headline comparison with the US, the region
// ranks, the top ten, the country, region and world figures, a table chosen by the map view, the
// conflict list and the troop list. The helpers reach L through Line, so they work only while
// FillDefenseReport holds it, and it clears L at the end. Figures come from RPT_CountryRows and
// RPT_RegionRows, and some are read by byte offset from the current country's records and the
// world record.
constexpr int32_t LIMIT = 4000;
constexpr int16_t SPLIT_CODE = 366;

// Loaded at the start of FillDefenseReport and cleared at its end. Line, and so every helper that
// uses it, depends on that window.
std::vector<std::string> L; // advice3l.fil

const std::string& Line(int n) { return PhraseLine(L, n); }
bool ValidCountry(int c) { return c >= 0 && c < NUM_COUNTRIES; }
const TReportCountryRow& Row(int c) { return RPT_CountryRows[c]; }
// Every insertion in this report uses the same limit and split code, so text added here and by
// InsertName is handled alike.
void Insert(const std::string& text) { InsertAtMark(text, LIMIT, SPLIT_CODE); }
void InsertName() { InsertCountryName(LIMIT, SPLIT_CODE); }

// Zero manpower gives 0 rather than a division by zero. For example, Value[2] = 1,000,000 over 50
// soldiers gives 20,000.
double SpendingPerSoldier(const TReportCountryRow& r)
{
    return r.Manpower ? r.Value[2] / (double)r.Manpower : 0.0;
}

// The US check comes first, so the US always gets 'U', even when it is the current country.
// Callers pass 'Y' for the report's own country in the tables and 'R' in the troop list.
void PutStyleLetter(int16_t m, char selected)
{
    PutFieldText(std::string(1, m == US_COUNTRY ? 'U' : m == GameState.CurrentCountry ? selected : 'S'));
}

// With no world record loaded, every world figure reads as 0.
double WorldF64(int offset)
{
    return WORLD_Record ? GetF64(WORLD_Record + offset) : 0.0;
}

// Writes five fields (name, two shares and two amounts). A blank line elsewhere must match that
// count. The region name is cut to 21 characters.
void RegionLine(int g)
{
    const TReportRegionRow& r = RPT_RegionRows[g];
    PutFieldText(std::string(ReportRegionName(g)).substr(0, 21));
    PutDecimalField(r.RegionValue[8], 2, '%');
    PutDefenseMoneyField(r.RegionValue[9], 10);
    PutDecimalField(r.RegionValue[4], 2, '%');
    PutDefenseMoneyField(r.RegionValue[5], 10);
}

// Gives a percentage, or 0 when the whole is zero. For example, 25 of 200 gives 12.5.
double Share(double part, double whole)
{
    return whole != 0 ? part / whole * 100.0 : 0.0;
}

// Inserts one row template per member in a single call, then writes each member's fields in
// descending order of Value[0].
void MemberLines(const TReportRegionRow& g)
{
    std::string rows;
    for (int i = 0; i < g.MemberCount; ++i) rows += Line(2) + Line(52);
    Insert(rows);
    std::vector<int16_t> order(g.Members, g.Members + g.MemberCount);
    // The stable sort keeps members with equal ratings in their order in Members.
    std::stable_sort(order.begin(), order.end(),
                     [](int16_t a, int16_t b) { return Row(a).Value[0] > Row(b).Value[0]; });
    for (int16_t m : order) {
        const TReportCountryRow& r = Row(m);
        PutStyleLetter(m, 'Y');
        PutCountryName(m, 20);
        PutDecimalField(Share(r.Value[0], g.RegionValue[8]), 2, '%');
        PutDefenseMoneyField(r.Value[2], 10);
        // The nuclear share is measured against the region's nuclear total.
        PutDecimalField(Share(r.Value[4], g.RegionValue[4]), 2, '%');
        PutDefenseMoneyField(r.Value[5], 10);
    }
}

// Tracks the largest, smallest, sum and count of the values added. The first Add sets both
// extremes, so negative values are handled. An empty spread reports 0 for everything.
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
};

// Builds the country-view table. Each row gives four columns: this country, the regional average,
// and the largest and smallest among the region's members. With no region (g null), n is 0 and the
// last three columns are all 0.
void CountryPart(int16_t c, const TReportRegionRow* g)
{
    const uint8_t* C = CUR_CountryRec;
    const uint8_t* N = CUR_NumbersRec;
    TSpread rating, spending, manpower, perSoldier, nuclear, nuclearSpending, militaryAid, nuclearAid, level;
    const int n = g ? g->MemberCount : 0;
    for (int i = 0; i < n; ++i) {
        const TReportCountryRow& r = Row(g->Members[i]);
        rating.Add(r.Value[0]);
        spending.Add(r.Value[2]);
        manpower.Add((double)r.Manpower);
        perSoldier.Add(SpendingPerSoldier(r));
        nuclear.Add(r.Value[4]);
        nuclearSpending.Add(r.Value[5]);
        militaryAid.Add(r.Value[7]);
        nuclearAid.Add(r.Value[8]);
        level.Add(r.Whole[0]);
    }
    // Divides by the member count, or gives 0 when there are no members. Regional totals and
    // spread sums are turned into averages this way.
    auto per = [n](double v) { return n ? v / n : 0.0; };
    auto region = [&](int i) { return g ? g->RegionValue[i] : 0.0; };
    const TReportCountryRow& r = Row(c);
    // The country's own spending and manpower come from the current records, not from its report
    // row. A missing record reads as 0.
    const double ownSpending = C ? GetF64(C + 112) : 0.0;
    const uint32_t ownManpower = N ? GetU32(N + 44) : 0;

    PutCountryNameTwoLines(c, 10);
    for (double v : {r.Value[0], per(region(8)), rating.Largest, rating.Smallest}) PutDecimalField(v, 3, '%');
    const double spend[4] = {ownSpending, per(region(9)), spending.Largest, spending.Smallest};
    PutDefenseMoneyColumns(spend, 9);
    const double men[4] = {(double)ownManpower, per(region(6)), manpower.Largest, manpower.Smallest};
    PutCountColumns(men);
    // The region's spending per soldier is its spending over its manpower.
    const double sps[4] = {ownManpower ? ownSpending / ownManpower : 0.0, region(6) != 0 ? region(9) / region(6) : 0.0,
                           perSoldier.Largest, perSoldier.Smallest};
    PutDefenseMoneyColumns(sps, 9);
    const double mil[4] = {r.Value[7], per(militaryAid.Sum), militaryAid.Largest, militaryAid.Smallest};
    PutDefenseMoneyColumns(mil, 9);
    PutCountryNameTwoLines(c, 10);
    for (double v : {r.Value[4], per(region(4)), nuclear.Largest, nuclear.Smallest}) PutDecimalField(v, 3, '%');
    const double nspend[4] = {C ? GetF64(C + 96) : 0.0, per(region(5)), nuclearSpending.Largest,
                              nuclearSpending.Smallest};
    PutDefenseMoneyColumns(nspend, 9);
    // The average level uses integer division. For example, members at levels 3, 4 and 6 sum to
    // 13, and 13 / 3 gives level 4.
    const int16_t levels[4] = {C ? GetI16(C + 193) : (int16_t)0, (int16_t)(n ? (long)level.Sum / n : 0),
                               (int16_t)level.Largest, (int16_t)level.Smallest};
    // Each of the four levels is written three times: as a name, as a word, then as a number.
    for (int16_t v : levels) PutNuclearLevelName(v);
    for (int16_t v : levels) PutNuclearLevelWord(v);
    for (int16_t v : levels) PutLevelNumber(v);
    const double naid[4] = {r.Value[8], per(nuclearAid.Sum), nuclearAid.Largest, nuclearAid.Smallest};
    PutDefenseMoneyColumns(naid, 9);
}

// Lists the active conflicts that have already started, with their participants grouped by
// theatre. If there are none, it writes a message instead.
void ConflictList(int64_t now)
{
    std::vector<TConflictRec> recs = LoadConflictFile();
    int count = 0;
    size_t i = 0;
    while (i < recs.size()) {
        const TConflictRec& r = recs[i];
        // Skips records that are not active or whose start date lies after the report's date.
        if (r.Status != CONFLICT_ACTIVE || (int64_t)r.StartDate > now) {
            ++i;
            continue;
        }
        // The table header is added only once, just before the first conflict that qualifies.
        if (count == 0) RPT_Text += Line(8) + Line(9) + Line(10) + Line(11);
        ++count;
        char title[160];
        std::snprintf(title, sizeof title, "@mY\"%s\"  Conflict started on %s,", ReportCountryName(r.Theatre),
                      LocalDateText(r.StartDate, false).c_str());
        RPT_Text += title;
        RPT_Text += Line(49);
        // Lists every record that directly follows with the same theatre, including this one, then
        // resumes after the group. Participants are therefore grouped only when their records are
        // adjacent. Lines longer than 159 characters are cut by snprintf.
        size_t j = i;
        for (; j < recs.size() && recs[j].Theatre == r.Theatre; ++j) {
            char line[160];
            std::snprintf(line, sizeof line, "@mS                  %s is %s", ReportCountryName(recs[j].Participant),
                          Line(recs[j].Side == SIDE_ATTACKING ? 50 : 51).c_str());
            RPT_Text += line;
        }
        i = j;
    }
    // With no conflict, the world map view gets a general message. Other views get a message that
    // names the current region.
    if (count == 0) {
        if (GameState.MAP_ViewKind == 0)
            RPT_Text += Line(8) + Line(16) + Line(17);
        else
            RPT_Text += Line(8) + Line(21) + ReportRegionName(GameState.CurrentRegion) + " " + Line(22);
    } else {
        // Closes the table with a rule and the conflict count, for example "(3)".
        RPT_Text += Line(7) + std::string(8, ' ') + std::string(47, '-') + "(" + std::to_string(count) + ")";
    }
}

// Compares the country with NUM_MAJOR_POWERS 16-bit entries in the world record. With no world
// record it always returns false.
bool IsMajorPower(int16_t c)
{
    for (int i = 0; i < NUM_MAJOR_POWERS; ++i)
        if (WORLD_Record && GetI16(WORLD_Record + 158 + 2 * i) == c) return true;
    return false;
}

// Lists the deployments owned by major powers, grouped by owner. Each row shows the location, the
// strength, and the build-to and dead figures only when they apply.
void TroopList()
{
    std::vector<TTroopRec> recs = LoadTroopFile();
    std::vector<const TTroopRec*> list;
    // A deleted deployment is no deployment.
    for (const TTroopRec& r : recs)
        if (r.Status != RECORD_ENDED && IsMajorPower(r.Owner)) list.push_back(&r);
    // With no qualifying deployment, the section, headers included, is left out entirely.
    if (list.empty()) return;
    RPT_Text += Line(41) + Line(42) + Line(43) + Line(44) + Line(45);
    // Already ascending lists are left alone. Otherwise an exchange sort orders them by owner,
    // which may reorder the records of the same owner.
    bool ascending = true;
    for (size_t i = 1; i < list.size(); ++i)
        if (list[i]->Owner < list[i - 1]->Owner) ascending = false;
    if (!ascending)
        for (size_t i = 0; i < list.size(); ++i)
            for (size_t j = i + 1; j < list.size(); ++j)
                if (list[j]->Owner < list[i]->Owner) std::swap(list[i], list[j]);
    for (size_t i = 0; i < list.size(); ++i) {
        const TTroopRec& r = *list[i];
        // Each new owner after the first gets a separator and the column headers again. The
        // owner's name is written only on the first row of its group.
        const bool newOwner = i == 0 || r.Owner != list[i - 1]->Owner;
        if (i > 0 && newOwner) RPT_Text += Line(47) + Line(43) + Line(44) + Line(45);
        RPT_Text += Line(46);
        PutStyleLetter(r.Owner, 'R');
        if (newOwner) PutCountryName(r.Owner, 19);
        else BlankFields(1);
        PutCountryName(r.Location, 19);
        PutThousandsField(r.Strength);
        // The target strength shows only when it exceeds the current strength. The dead figure
        // shows only when it is positive.
        if (r.BuildTo > r.Strength) PutThousandsField(r.BuildTo);
        else BlankFields(1);
        if (r.Dead > 0) PutThousandsField(r.Dead);
        else BlankFields(1);
    }
}

std::string PadLeft(const std::string& s, size_t n)
{
    return s.size() >= n ? s : std::string(n - s.size(), ' ') + s;
}

void PutLevelLine(int first, int16_t level, bool word)
{
    std::vector<std::string> lines = LoadPhraseLines("advice3l.fil", 52, 119, 365);
    int n = -1;
    if (!word) {
        if (level >= 0 && level <= 6) n = first + (6 - level);
    } else {
        // The word table has no entry for level 4, so level 4 would blank here.
        // PutNuclearLevelWord catches it first.
        static const int16_t kLevels[6] = {6, 5, 3, 2, 1, 0};
        for (int i = 0; i < 6; ++i)
            if (kLevels[i] == level) n = first + i;
    }
    if (n < 0) {
        BlankFields(1);
        return;
    }
    PutFieldText(FixedWidth(lines[(size_t)n], 9));
}

} // namespace

// ---- the module's field routines --------------------------------------------------------

std::string ThousandsText(double amount)
{
    // Amounts under 1000 show as "  ." followed by the whole amount, with negatives shown as 0:
    // 250 gives "  .250". Larger amounts are rounded to thousands: 12,600 gives 13, padded on the
    // left to six characters.
    if (amount < 1000) return "  ." + std::to_string((long long)(amount > 0 ? amount : 0));
    const uint64_t k = (uint64_t)(amount / 1000.0 + 0.5);
    const std::string d = std::to_string(k);
    // A rounded value of more than five digits does not fit, so the field is left as six spaces.
    if (d.size() > 5) return std::string(6, ' ');
    return PadLeft(GroupDigits(k), 6);
}

std::string DefenseMoneyColumnText(double amount)
{
    // Zero always shows as "  $0" and never goes through MoneyText.
    if (amount == 0) return "  $0";
    TMoneyText t = MoneyText(amount, MONEY_SHOWN);
    return t.Body + t.Suffix;
}

std::string InsertMoneyTextOf(double amount)
{
    if (amount == 0) return "  $0";
    TMoneyText t = MoneyText(amount, MONEY_TENTHS_CUT);
    return t.Body + t.Suffix;
}

std::string CountText(uint32_t count)
{
    const std::string d = std::to_string(count);
    // Counts of more than eight digits become 21 spaces instead of digits.
    if (d.size() > 8) return std::string(21, ' ');
    return GroupDigits(count);
}

std::string CountColumnText(double value)
{
    const uint64_t v = RoundWhole(value);
    // Rounded values of more than seven digits become 19 spaces.
    if (std::to_string(v).size() > 7) return std::string(19, ' ');
    return GroupDigits(v);
}

void PutThousandsField(double amount)
{
    PutFieldText(ThousandsText(amount));
}

void PutRankField(int16_t n)
{
    // Pads single digits with a space so ranks line up: 7 gives " 7", 12 gives "12".
    PutFieldText(std::string(n < 10 ? " " : "").append(std::to_string(n)));
}

void PutLevelNumber(int16_t level)
{
    // Zero and negative levels both print as "0".
    PutFieldText(level > 0 ? std::to_string(level) : std::string("0"));
}

void PutDefenseMoneyField(double amount, int width)
{
    (void)width;
    PutFieldText(amount == 0 ? std::string("  $0") : MoneyFieldText(amount));
}

void InsertMoneyText(double amount)
{
    Insert(InsertMoneyTextOf(amount));
}

void InsertCountText(uint32_t count)
{
    Insert(CountText(count));
}

void PutCountColumns(const double values[4])
{
    for (int i = 0; i < 4; ++i) PutFieldText(CountColumnText(values[i]));
}

void PutDefenseMoneyColumns(const double amounts[4], int width)
{
    (void)width;
    for (int i = 0; i < 4; ++i) PutFieldText(DefenseMoneyColumnText(amounts[i]));
}

void PutNuclearLevelName(int16_t level)
{
    PutLevelLine(23, level, false);
}

void PutNuclearLevelWord(int16_t level)
{
    // Level 4 has no word, so it gets a blank field.
    if (level == 4) {
        LoadPhraseLines("advice3l.fil", 52, 119, 365);
        BlankFields(1);
        return;
    }
    PutLevelLine(30, level, true);
}

// ---- the filler -----------------------------------------------------------------------------

void FillDefenseReport()
{
    // All the Line lookups in this report depend on this load. It happens even if the function
    // then returns early.
    L = LoadPhraseLines("advice3l.fil", 53, 119, 365);
    const int16_t c = GameState.CurrentCountry;
    // An invalid current country leaves the report unfilled.
    if (!ValidCountry(c)) return;
    const int64_t now = ReportNow();
    const bool us = c == US_COUNTRY;
    const TReportCountryRow& r = Row(c);
    const TReportCountryRow& u = Row(US_COUNTRY);
    const int16_t region = GameState.CurrentRegion;
    const TReportRegionRow* g = region >= 0 && region < NUM_REGIONS ? &RPT_RegionRows[region] : nullptr;
    const int n = g ? g->MemberCount : 0;

    // The US gets its own opening. Any other country gets the version that compares it with the
    // US.
    Insert(us ? Line(36) + Line(37) : Line(38) + Line(39) + Line(40));
    InsertName();
    PutDecimalField(r.Value[0], 2, '%');
    if (us) {
        InsertCountText(r.Manpower);
        InsertMoneyText(SpendingPerSoldier(r));
    } else {
        PutDecimalField(u.Value[0], 2, '%');
        InsertCountText(r.Manpower);
        InsertCountText(u.Manpower);
        const double mine = SpendingPerSoldier(r), theirs = SpendingPerSoldier(u);
        // The phrase, then the larger and smaller per-soldier amounts. If the US spends 5,000 per
        // soldier and this country 2,000, Line(1) is inserted, then 5,000, then 2,000. Equal
        // amounts also take Line(1).
        Insert(Line(theirs >= mine ? 1 : 0));
        InsertMoneyText(theirs >= mine ? theirs : mine);
        InsertMoneyText(theirs >= mine ? mine : theirs);
    }
    Insert(ReportRegionName(region));
    InsertName();

    // Each rank starts at the member count and drops by one for every other member strictly below
    // this country, so ties share the lower rank. With 5 members and 3 rated lower, r1 is 2.
    int16_t r1 = (int16_t)n, r2 = (int16_t)n, r3 = (int16_t)n;
    for (int i = 0; i < n; ++i) {
        const int16_t m = g->Members[i];
        if (m == c) continue;
        if (Row(m).Value[0] < r.Value[0]) --r1;
        if (Row(m).Value[2] < r.Value[2]) --r2;
        if (Row(m).Manpower < r.Manpower) --r3;
    }
    PutRankField(r1);
    PutRankField((int16_t)n);
    PutRankField(r2);
    PutRankField(r3);
    InsertName();

    bool inTopTen = false;
    for (int16_t t : RPT_TopTen)
        if (t == c) inTopTen = true;
    // A country outside the top ten gets Line(3) before the list.
    Insert(inTopTen ? std::string(" ") : " " + Line(3));
    for (int16_t t : RPT_TopTen) {
        // An invalid entry gets three blank fields, matching the letter, name and rating written
        // for a valid one.
        if (!ValidCountry(t)) {
            BlankFields(3);
            continue;
        }
        PutStyleLetter(t, 'Y');
        PutCountryName(t, 22);
        PutDecimalField(Row(t).Value[0], 2, '%');
    }

    const uint8_t* C = CUR_CountryRec;
    PutCountryName(c, 22);
    PutFieldText(us ? "U" : "Y");
    PutCountryName(c, 18);
    PutDecimalField(C ? GetF64(C + 56) : 0.0, 2, '%');
    PutDefenseMoneyField(C ? GetF64(C + 112) : 0.0, 10);
    PutDecimalField(Share(C ? GetF64(C + 0) : 0.0, WorldF64(24)), 2, '%');
    PutDefenseMoneyField(C ? GetF64(C + 96) : 0.0, 10);
    // Five blank fields stand in for RegionLine's five when the region index is out of range.
    if (g) RegionLine(region);
    else BlankFields(5);
    PutFieldText(FixedWidth(Line(4), 6));
    PutDefenseMoneyField(WorldF64(40), 10);
    PutFieldText(FixedWidth(Line(4), 6));
    PutDefenseMoneyField(RPT_WorldNuclearSpending, 10);

    // View 0 lists all regions by Value[8], highest first, with ties kept in index order. View 1
    // lists the current region's members. Any other view gives the country comparison table.
    switch (GameState.MAP_ViewKind) {
    case 0: {
        std::vector<int> order(NUM_REGIONS);
        for (int i = 0; i < NUM_REGIONS; ++i) order[(size_t)i] = i;
        std::stable_sort(order.begin(), order.end(), [](int a, int b) {
            return RPT_RegionRows[a].RegionValue[8] > RPT_RegionRows[b].RegionValue[8];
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
    ConflictList(now);
    TroopList();
    CutAtFirstField(false);
    RPT_Text += Line(7);
    RPT_Text += Line(7);
    // Clearing L ends the window in which Line and the helpers can be used.
    L.clear();
}
