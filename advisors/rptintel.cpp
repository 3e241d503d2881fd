// The Director of CIA's staff report: ambition, the coming actions seen in
// the event queue, and the threat anxieties of the country, region and world.
#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "advisors/reportfields.h"
#include "advisors/reportfillers.h"
#include "advisors/staffreport.h"
#include "platform/crand.h"
#include "platform/dtime.h"
#include "platform/fatal.h"
#include "shell/curcountry.h"
#include "shell/gamestate.h"
#include "shell/records.h"
#include "sim/QSTUFF.h"

namespace {

constexpr int32_t LIMIT = 4000;
constexpr int16_t SPLIT_CODE = 375;
constexpr int64_t DAY = 86400;
constexpr size_t ACTIVITY_ROOM = 20000;

std::vector<std::string> L; // advice5l.fil

const std::string& Line(int n) { return PhraseLine(L, n); }
bool ValidCountry(int c) { return c >= 0 && c < NUM_COUNTRIES; }
TReportCountryRow& Row(int c) { return RPT_CountryRows[c]; }
void Insert(const std::string& text) { InsertAtMark(text, LIMIT, SPLIT_CODE); }
void InsertName() { InsertCountryName(LIMIT, SPLIT_CODE); }

double MeanAnxiety(const double v[5])
{
    return (v[0] + v[1] + v[2] + v[3] + v[4]) / 5.0;
}

bool InCurrentRegion(int16_t c)
{
    const int16_t g = GameState.CurrentRegion;
    if (g < 0 || g >= NUM_REGIONS) return false;
    const TReportRegionRow& r = RPT_RegionRows[g];
    for (int i = 0; i < r.MemberCount; ++i)
        if (r.Members[i] == c) return true;
    return false;
}

int VerbLine(int code)
{
    switch (code) {
    case ACT_DIPLOMATIC_ENVOY: return 15;
    case ACT_SABOTAGE: return 16;
    case ACT_COUP: return 17;
    case ACT_ASSASSINATE_LEADER: return 18;
    case ACT_NEGOTIATE_PEACE: return 19;
    case ACT_ARMS_TO_REBELS: return 20;
    case ACT_SURGICAL_STRIKE: return 22;
    case ACT_ATTACK: return 23;
    default: return -1;
    }
}

// The window of notice in days, drawn where it is random; -1 none.
int WindowDays(const TQueueRec& q)
{
    if (q.EventType == ET_WARNING) {
        int16_t d = RandomRange(45, 90);
        return d;
    }
    switch (q.eventcode) {
    case ACT_DIPLOMATIC_ENVOY: return 30;
    case ACT_ARMS_TO_REBELS: return 15;
    case ACT_SABOTAGE: return 30;
    case ACT_COUP: {
        int16_t d = RandomRange(1, 30);
        return d;
    }
    case ACT_ASSASSINATE_LEADER: return 30;
    case ACT_NEGOTIATE_PEACE: return 120;
    case ACT_SURGICAL_STRIKE: {
        int16_t d = RandomRange(1, 7);
        return d;
    }
    case ACT_ATTACK: {
        int16_t d = RandomRange(3, 30);
        return d;
    }
    default: return -1;
    }
}

// "Jan  5, 1993" in local time.
std::string ActivityDate(uint32_t t)
{
    TRtTm tm;
    Rt_LocalTimeR((RtTime)t, &tm);
    static const char* const kMonths[12] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                            "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
    char buf[32];
    std::snprintf(buf, sizeof buf, "%s %2d, %4d", kMonths[tm.tm_mon % 12], tm.tm_mday, tm.tm_year + 1900);
    return buf;
}

// Builds the full sentence for a queue item whose actor's first whole figure passed the threshold
// in Activity. It takes the record by reference because it writes the clamped values back into the
// queue.
std::string DetailedItem(TQueueRec& q)
{
    // What the report shows is clamped in the queue itself.
    if (q.oldambition < 0) q.oldambition = -1.0f;
    if (q.oldambition > 6.0f) q.oldambition = 6.0f;
    if (q.oldethic < 0) q.oldethic = -1.0f;
    if (q.oldethic > 6.0f) q.oldethic = 6.0f;
    const std::string date = ActivityDate(q.timevalue);
    const char* acting = ReportCountryName(q.ActingCountry);
    char buf[1024];
    std::string item;
    if (q.EventType == ET_WARNING) {
        int16_t k = RandomRange(0, 2);
        std::snprintf(buf, sizeof buf, "Warning...%s, on %s, will %s be ", acting, date.c_str(), Line(40 + k).c_str());
        item = buf;
        std::snprintf(buf, sizeof buf, "performing %s buildup.", Line(25 + q.eventcode).c_str());
        return item + buf;
    }
    // Other actions draw one of five lines, 34 to 38, which are placed before the actor's name.
    int16_t k = RandomRange(0, 4);
    std::snprintf(buf, sizeof buf, "On %s, %s %s will ", date.c_str(), Line(34 + k).c_str(), acting);
    item = buf;
    const std::string verb = Line(VerbLine(q.eventcode));
    const char* victim = ReportCountryName(q.VictimCountry);
    // Envoys take only the verb and the victim. Peace negotiation is averted by raising ambition
    // or lowering ethic, and every other action by the reverse. Ambition prints to one decimal and
    // ethic to two.
    if (q.eventcode == ACT_DIPLOMATIC_ENVOY)
        std::snprintf(buf, sizeof buf, "%s %s.", verb.c_str(), victim);
    else if (q.eventcode == ACT_NEGOTIATE_PEACE)
        std::snprintf(buf, sizeof buf,
                      "%s %s unless the original %s ambition of %.1f is raised, and/or their ethic of %.2f decreases.",
                      verb.c_str(), victim, acting, q.oldambition, q.oldethic);
    else
        std::snprintf(buf, sizeof buf,
                      "%s %s unless the original %s ambition of %.1f is lowered, and/or their ethic of %.2f increases.",
                      verb.c_str(), victim, acting, q.oldambition, q.oldethic);
    return item + buf;
}

// Splits the report text at the insert mark, appends the qualifying queue items, then closes the
// insertion. When no split happens, it closes at once and adds nothing.
void Activity(int64_t now)
{
    TInsertion ins = SplitAtInsertMark(LIMIT, SPLIT_CODE);
    if (!ins.Split) {
        EndInsertion(&ins);
        return;
    }
    std::string collected;
    // Marks actors that already received the vague "suspicious activity" line, so each country
    // gets that line at most once per report.
    bool named[NUM_COUNTRIES] = {};
    int count = 0;
    const int16_t view = GameState.MAP_ViewKind;
    // Reads no more than QUEUE_MAX records even when the queue count is larger.
    for (int i = 0; i < QSTUFF_QueueCount && i < QUEUE_MAX; ++i) {
        TQueueRec& q = QSTUFF_Queue[i];
        // Warnings need codes 1 to 4 and a valid actor. Country actions need codes 0 to 24 and a
        // valid actor and victim.
        const bool warning = q.EventType == ET_WARNING && q.eventcode >= 1 && q.eventcode <= 4 &&
                             ValidCountry(q.ActingCountry);
        const bool action = q.EventType == ET_COUNTRY_ACTION && q.eventcode >= 0 && q.eventcode <= 24 &&
                            ValidCountry(q.ActingCountry) && ValidCountry(q.VictimCountry);
        if (!warning && !action) continue;
        const int window = WindowDays(q);
        // Only pending items strictly in the future count, and only when they are due within the
        // window. With a 30-day window, an item 31 days ahead is skipped.
        if (!((int64_t)q.timevalue > now) || q.RecordStatus != RS_PENDING) continue;
        if (window < 0 || now + window * DAY < (int64_t)q.timevalue) continue;
        // View 1 keeps only actors in the current region and view 2 only the current country; any
        // other view keeps every actor.
        if (view == 1 && !InCurrentRegion(q.ActingCountry)) continue;
        if (view == 2 && q.ActingCountry != GameState.CurrentCountry) continue;

        std::string item = Line(14);
        const TReportCountryRow& actor = Row(q.ActingCountry);
        // Warnings use a fixed threshold of 100. Actions use (1 + Value[5]) * 100 rounded to the
        // nearest integer, so a Value[5] of 0.25 gives 125.
        const int threshold = warning ? 100 : (int)((1.0 + actor.Value[5]) * 100.0 + 0.5);
        // Above the threshold the full detail is shown. Otherwise only the actor's first item
        // yields the vague line, and its later ones are dropped without counting.
        if (actor.Whole[0] > threshold) {
            item += DetailedItem(q);
            ++count;
        } else if (!named[q.ActingCountry]) {
            named[q.ActingCountry] = true;
            item += "There is suspicious activity in ";
            item += ReportCountryName(q.ActingCountry);
            item += Line(12);
            ++count;
        } else {
            continue;
        }
        // Stops at the first item that would push the text past the room, without trying shorter
        // items later in the queue.
        if (collected.size() + item.size() > ACTIVITY_ROOM) break;
        collected += item;
    }
    RPT_Text += count == 0 ? Line(30) : collected;
    EndInsertion(&ins);
}

// Row letter: US_COUNTRY takes precedence and gets U, the current country gets Y, and any other
// member gets S.
void PutStyleLetter(int16_t m)
{
    PutFieldText(m == US_COUNTRY ? "U" : m == GameState.CurrentCountry ? "Y" : "S");
}

// One anxiety row: the mean of the five values first, then the five values themselves.
void AnxietyLine(const double v[5])
{
    PutDecimalField(MeanAnxiety(v), 2, '%');
    PutAnxietyFields(v, 2, '%');
}

// Keeps a running largest, smallest and sum. The first value sets both extremes, so all-negative
// inputs still work, and an empty spread reports 0 for everything.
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
    double Mean() const { return Count ? Sum / Count : 0.0; }
};

// Country view in five groups, each headed by the country's name. Each group's columns compare the
// country with a mean or region figure and with the region members' largest and smallest values.
void CountryPart(int16_t c, const TReportRegionRow* g)
{
    // With no region, n is 0, every spread stays at zero, and region() and per() both give 0.
    const int n = g ? g->MemberCount : 0;
    // s[k] for k from 0 to 15 gathers Value[k] over the region's members. growth and manpower
    // gather Figure[0] and Manpower.
    TSpread s[17], growth, manpower;
    for (int i = 0; i < n; ++i) {
        const TReportCountryRow& r = Row(g->Members[i]);
        for (int k = 0; k < 16; ++k) s[k].Add(r.Value[k]);
        growth.Add(r.Figure[0]);
        manpower.Add((double)r.Manpower);
    }
    auto region = [&](int i) { return g ? g->RegionValue[i] : 0.0; };
    // Divides a region total by the member count to get a per-member mean; a total of 90 over 6
    // members gives 15.
    auto per = [n](double v) { return n ? v / n : 0.0; };
    const TReportCountryRow& r = Row(c);
    // Raw current records read at fixed byte offsets. When either pointer is null, the columns
    // that use it print 0.
    const uint8_t* C = CUR_CountryRec;
    const uint8_t* N = CUR_NumbersRec;
    // Four columns for Value[k]: the country's value, the mean it is given, then the region's
    // largest and smallest.
    auto columns = [&](int k, double mean) {
        const double four[4] = {r.Value[k], mean, s[k].Largest, s[k].Smallest};
        PutDecimalColumns(four, 2, '%');
    };
    // Same four-column layout for money, but the mean comes from the member spread rather than a
    // region figure.
    auto money = [&](int k) {
        const double four[4] = {r.Value[k], s[k].Mean(), s[k].Largest, s[k].Smallest};
        PutIntelMoneyColumns(four, 10);
    };

    PutCountryNameTwoLines(c, 10);
    // The leading column of each group pairs Value[0..4] with region values 14 to 18. These are
    // the same five values the filler prints as the region's anxiety line.
    columns(0, region(14));
    // The country value is taken from its own record, not its row. The mean is a region total
    // divided by the member count, while the extremes come from the member spread of Value[5].
    const double influence[4] = {C ? GetF64(C + 32) : 0.0, per(region(3)), s[5].Largest, s[5].Smallest};
    PutDecimalColumns(influence, 2, '%');
    money(6);

    PutCountryNameTwoLines(c, 10);
    columns(1, region(15));
    money(7);
    // Growth prints as a rounded percent and Value[8] as small dollars.
    for (double v : {(double)r.Figure[0], growth.Mean(), growth.Largest, growth.Smallest}) PutRoundPercent(v);
    for (double v : {r.Value[8], region(1), s[8].Largest, s[8].Smallest}) PutSmallDollars(v);
    money(9);

    PutCountryNameTwoLines(c, 10);
    columns(2, region(16));
    money(10);
    money(11);

    PutCountryNameTwoLines(c, 10);
    columns(3, region(17));
    const double military[4] = {C ? GetF64(C + 112) : 0.0, per(region(9)), s[12].Largest, s[12].Smallest};
    PutIntelMoneyColumns(military, 10);
    // Manpower reads a 32-bit count from the numbers record. Its mean is a region total divided by
    // the member count, and its extremes are the members' Manpower.
    for (double v : {N ? (double)GetU32(N + 44) : 0.0, per(region(6)), manpower.Largest, manpower.Smallest})
        PutCountField(v);
    money(13);

    PutCountryNameTwoLines(c, 10);
    columns(4, region(18));
    // The nuclear mean is taken from the member spread, unlike the military and influence means
    // above.
    const double nuclear[4] = {C ? GetF64(C + 96) : 0.0, s[14].Mean(), s[14].Largest, s[14].Smallest};
    PutIntelMoneyColumns(nuclear, 10);
    money(15);
}

} // namespace

// ---- the module's field routines --------------------------------------------------------

void PutAnxietyFields(const double values[5], int style, char unit)
{
    // An exact 100 is written as the literal text "100%" rather than passed through the style
    // formatting.
    for (int i = 0; i < 5; ++i) {
        if (values[i] == 100.0)
            PutFieldText("100%");
        else
            PutDecimalField(values[i], style, unit);
    }
}

void PutDecimalColumns(const double values[4], int style, char unit)
{
    for (int i = 0; i < 4; ++i) PutDecimalField(values[i], style, unit);
}

// Takes a fraction, not a percent: 0.237 gives 23.7 + 0.5 = 24.2, which prints "24%". The cast
// truncates toward zero, so -0.237 gives -23.2 and prints "-23%".
std::string RoundPercentText(double fraction)
{
    if (fraction == 0) return "0%";
    const double v = fraction * 100.0 + 0.5;
    return std::to_string((long long)v) + "%";
}

void PutRoundPercent(double fraction)
{
    PutFieldText(RoundPercentText(fraction));
}

void PutCountField(double value)
{
    PutFieldText(CountColumnText(value));
}

// Amounts that round to more than five digits print as six spaces. For example, 123456 is blanked,
// while 12345 prints as "$" followed by the grouped digits.
std::string SmallDollarsText(double amount)
{
    const uint64_t v = RoundWhole(amount);
    const std::string d = std::to_string(v);
    if (d.size() > 5) return std::string(6, ' ');
    return std::string("$").append(GroupDigits(v));
}

void PutSmallDollars(double amount)
{
    PutFieldText(SmallDollarsText(amount));
}

void PutIntelMoney(double amount, int width)
{
    (void)width;
    PutFieldText(MoneyColumnText(amount, false));
}

void PutIntelMoneyColumns(const double amounts[4], int width)
{
    for (int i = 0; i < 4; ++i) PutIntelMoney(amounts[i], width);
}

// ---- the filler -----------------------------------------------------------------------------

void FillIntelligenceReport()
{
    // Loads the phrase lines every Line call below depends on; they are cleared again at the end
    // of the filler.
    L = LoadPhraseLines("advice5l.fil", 44, 149, 365);
    const int16_t c = GameState.CurrentCountry;
    // An invalid current country leaves the report text unchanged.
    if (!ValidCountry(c)) return;
    const int64_t now = ReportNow();
    const TReportCountryRow& r = Row(c);
    const double a = r.Figure[1];

    InsertName();
    PutDecimalField(a, 2, ' ');
    Insert(Line(a > 5.0 ? 0 : a > 4.0 ? 1 : a > 3.0 ? 2 : a > 2.0 ? 3 : a > 1.0 ? 4 : a > 0 ? 5 : 6));
    if (c == US_COUNTRY) {
        Insert("\"");
    } else {
        Insert(Line(9) + Line(10) + Line(11));
        Insert(a >= 5.0 ? Line(7) : a >= 4.0 ? std::string(" ") : Line(8));
        InsertName();
    }
    // Activity splits at the insert mark left by the insertions above, so it must run after them.
    Activity(now);

    PutCountryName(c, 19);
    PutFieldText(c == US_COUNTRY ? "U" : "Y");
    PutCountryName(c, 19);
    AnxietyLine(r.Value);
    const int16_t region = GameState.CurrentRegion;
    // g is null when the current region index is out of range. The region's anxiety line then
    // prints zeros.
    const TReportRegionRow* g = region >= 0 && region < NUM_REGIONS ? &RPT_RegionRows[region] : nullptr;
    // Cuts the region name to its first 21 characters.
    PutFieldText(std::string(ReportRegionName(region)).substr(0, 21));
    const double none[5] = {0, 0, 0, 0, 0};
    AnxietyLine(g ? g->RegionValue + 14 : none);
    AnxietyLine(RPT_WorldMeans);

    // View 0 lists every region by descending mean anxiety; the stable sort keeps index order
    // among ties.
    switch (GameState.MAP_ViewKind) {
    case 0: {
        std::vector<int> order(NUM_REGIONS);
        for (int i = 0; i < NUM_REGIONS; ++i) order[(size_t)i] = i;
        std::stable_sort(order.begin(), order.end(), [](int x, int y) {
            return MeanAnxiety(RPT_RegionRows[x].RegionValue + 14) > MeanAnxiety(RPT_RegionRows[y].RegionValue + 14);
        });
        for (int x : order) {
            PutFieldText(FixedWidth(ReportRegionName(x), 21));
            AnxietyLine(RPT_RegionRows[x].RegionValue + 14);
        }
        break;
    }
    case 1:
        if (g) {
            std::string rows;
            for (int i = 0; i < g->MemberCount; ++i) rows += Line(31);
            Insert(rows);
            std::vector<int16_t> order(g->Members, g->Members + g->MemberCount);
            std::stable_sort(order.begin(), order.end(),
                             [](int16_t x, int16_t y) { return MeanAnxiety(Row(x).Value) > MeanAnxiety(Row(y).Value); });
            for (int16_t m : order) {
                PutStyleLetter(m);
                PutCountryName(m, 19);
                AnxietyLine(Row(m).Value);
            }
        }
        break;
    // Any other view prints the country comparison against its region.
    default: CountryPart(c, g); break;
    }
    CutAtFirstField(false);
    L.clear();
}
