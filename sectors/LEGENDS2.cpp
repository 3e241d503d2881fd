// The thematic colouring modes: population, growth, aid hunger, strategic
// value, literacy, LER, nuclear spending, conquered territories and troops
// abroad.
#include "sectors/LEGENDS2.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <vector>

#include "platform/fatal.h"
#include "sectors/CFILL.h"
#include "sectors/LEGENDS1.h"
#include "sectors/actquote.h"
#include "sectors/mapdata.h"
#include "shell/datastore.h"
#include "shell/gamestate.h"
#include "shell/records.h"
#include "shell/sectorscreens.h"
#include "sim/COMBAT.h"
#include "sim/simworld.h"

namespace {

// Compared with the selected country in LegendConquered. Starting at -1 means the first call for a
// real country repaints even when recolour is false.
int16_t g_conqueredCountry = -1; // the country the holdings were drawn for last

// Counts the decimal digits of the magnitude, so 0 gives 1, and both 12345 and -12345 give 5.
int DigitsOf(int64_t v)
{
    int n = 1;
    for (v = v < 0 ? -v : v; v >= 10; v /= 10) ++n;
    return n;
}

// Puts a single comma before the last three digits: 12345 reads "12,345" and 999 stays "999".
std::string Grouped(int64_t v)
{
    std::string d = std::to_string(v);
    return d.size() > 3 ? d.substr(0, d.size() - 3) + "," + d.substr(d.size() - 3) : d;
}

// Leading digits with a unit: population as D.D, DD, DDD; aid hunger as D,
// DD, DDD.
std::string LeadWithUnit(int64_t v, bool decimal, bool longUnit)
{
    static const char* const kShort[3] = {" Mil", " Bil", " Tri"};
    static const char* const kLong[3] = {" Million", " Billion", " Trillion"};
    const int n = DigitsOf(v);
    const std::string d = std::to_string(v);
    // group picks the unit and lead the number of digits shown. 12,345,678 has 8 digits, so group
    // is 0 and lead is 2, giving "12 Mil"; 1,234,567 with decimal gives "1.2 Mil". Callers keep
    // the digit count between 7 and 15, the range the three units cover.
    const int group = (n - 7) / 3, lead = (n - 7) % 3 + 1;
    std::string text = lead == 1 && decimal ? d.substr(0, 1) + "." + d.substr(1, 1) : d.substr(0, size_t(lead));
    return text + (longUnit ? kLong[group] : kShort[group]);
}

// The amounts added to a bound of n whole digits before it is written.
int64_t PopulationAdd(int n)
{
    // From seven digits on, the amount is half a unit of the last place written, so the truncation
    // in LeadWithUnit rounds: 1,260,000 plus 50,000 reads "1.3 Mil". Digit counts not listed add
    // nothing.
    switch (n) {
    case 4: return 50;
    case 5: case 6: return 500;
    case 7: return 50000;
    case 8: case 9: return 500000;
    case 10: return 50000000;
    case 11: case 12: return 500000000;
    case 13: return 50000000000LL;
    case 14: case 15: return 500000000000LL;
    default: return 0;
    }
}

int64_t AidHungerAdd(int n)
{
    switch (n) {
    case 4: case 5: case 6: return 500;
    case 7: case 8: case 9: return 500000;
    case 10: case 11: case 12: return 500000000;
    case 13: case 14: case 15: return 25000000000LL;
    default: return 0;
    }
}

std::string BoundText(double v, bool longUnit, bool population)
{
    // The negated test also sends NaN and infinity to the blank caption, as it does negative
    // values and values of 1e15 or more.
    if (!(v < 1e15) || v < 0) return std::string(12, ' ');
    int64_t whole = int64_t(v);
    // The addition can carry into a new digit: 9,990,000 plus 50,000 is 10,040,000, which has
    // eight digits. The count is therefore taken again before the layout is chosen.
    whole += population ? PopulationAdd(DigitsOf(whole)) : AidHungerAdd(DigitsOf(whole));
    const int n = DigitsOf(whole);
    if (n >= 16) return std::string(12, ' ');
    // Up to six digits go through Grouped. From seven on, LeadWithUnit writes the leading digits
    // with a unit, and population adds a decimal when there is a single leading digit. Only aid
    // hunger gets the dollar sign.
    std::string text = n <= 6 ? Grouped(whole) : LeadWithUnit(whole, population, longUnit);
    return population ? text : "$" + text;
}

// Rows 1..5 of a two-bound legend, each bound right-aligned with leading blanks.
void DrawRangeRows(const std::string lower[6], const std::string upper[6], bool raised)
{
    // The widths come from rows 1..5 only, so index 0 of both arrays is never read. Padding each
    // bound to the widest keeps the " - " of the five rows in one column.
    size_t wl = 0, wu = 0;
    for (int k = 1; k <= 5; ++k) wl = std::max(wl, lower[k].size()), wu = std::max(wu, upper[k].size());
    for (int k = 1; k <= 5; ++k) {
        const std::string text =
            std::string(wl - lower[k].size(), ' ') + lower[k] + " - " + std::string(wu - upper[k].size(), ' ') + upper[k];
        DrawLegendRow(k, MAP_ClassColours[k], text.c_str(), raised);
    }
}

void DrawEnds(const std::string& top, const std::string& bottom, bool raised)
{
    // These are the two end rows: class 0 at the upper left with the top bound, and class 6 at the
    // lower right with the bottom bound. raised moves only the swatches up a pixel, not the
    // captions.
    DrawLegendSwatch(40, 353 - (raised ? 1 : 0), MAP_ClassColours[0]);
    DrawLegendCaption(60, 355, "Above ");
    DrawLegendCaption(108, 355, top.c_str());
    DrawLegendSwatch(300, 383 - (raised ? 1 : 0), MAP_ClassColours[6]);
    DrawLegendCaption(320, 385, "Below ");
    DrawLegendCaption(368, 385, bottom.c_str());
}

// A mode of bounds from the largest value: paint by class, keep the bounds.
template <typename ValueFn> void PaintByBounds(const double bounds[6], ValueFn value)
{
    for (int16_t c = 0; c < NUM_COUNTRIES; ++c) PaintCountryClass(c, BoundClass(value(c), bounds));
}

std::string TitleOf(const char* a, const char* b)
{
    return std::string(a) + " " + b;
}

std::string Articled(int16_t country, const char* format4, const char* format5, const char* a, const char* b,
                     const char* c)
{
    char article[5];
    // A non-empty article selects the five-field format, with the article ahead of the name.
    // snprintf cuts the text to fit the 200-byte buffer.
    CountryArticle(country, article);
    char text[200];
    if (article[0])
        std::snprintf(text, sizeof text, format5, article, CountryName(country), a, b, c);
    else
        std::snprintf(text, sizeof text, format4, CountryName(country), a, b, c);
    return text;
}

} // namespace

// ---- classes and bounds -----------------------------------------------------------------

int BoundClass(double v, const double bounds[6])
{
    // The bounds must descend, and the first one the value reaches gives its class. With {8, 4, 2,
    // 1, 0.5, 0.25}, a value of 3 is class 2, while a value below 0.25, or NaN, falls to class 6.
    for (int k = 0; k < 6; ++k)
        if (v >= bounds[k]) return k;
    return 6;
}

void PopulationBounds(double m, double out[6])
{
    // Each bound is 0.43 of the one above. m = 1,000,000,000 gives 990,000,000, then 425,700,000,
    // then 183,051,000 and so on, so the largest country sits just inside class 0.
    out[0] = 0.99 * m;
    for (int k = 1; k < 6; ++k) out[k] = 0.43 * out[k - 1];
}

void GrowthBounds(double m, double out[6])
{
    // A negative m is clamped to zero, which makes all six bounds 0 and puts every non-negative
    // value in class 0. m = 0.04 gives 0.02, 0.01, 0.005, 0.0025, 0.00125, 0.000625.
    if (m < 0) m = 0;
    out[0] = m / 2;
    for (int k = 1; k < 6; ++k) out[k] = out[k - 1] / 2;
}

void AidHungerBounds(double m, double out[6])
{
    // After the first half, each bound is a quarter of the one above: m = 8,000,000 gives
    // 4,000,000, 1,000,000, 250,000, 62,500, 15,625 and 3,906.25.
    out[0] = m / 2;
    for (int k = 1; k < 6; ++k) out[k] = out[k - 1] / 4;
}

void StrategicBounds(double m, double out[6])
{
    if (m < 0) m = 0;
    // The divisor grows with m: m = 300 gives 92.3, m = 200 gives 66.7 and m = 100 gives 40, and
    // each is then halved for the next bound.
    out[0] = m >= 250 ? m / 3.25 : m >= 180 ? m / 3.0 : m / 2.5;
    for (int k = 1; k < 6; ++k) out[k] = out[k - 1] / 2;
}

void TroopBounds(int64_t m, int64_t out[6])
{
    // Each bound is cut down to its leading digit and then halved for the next. m = 12,345 gives b
    // = 8,230; p rises to 10,000, falls back to 1,000, and b becomes 8,000; the later bounds are
    // 4,000, 2,000, 1,000 and 500. When b is 10 or less, p ends at 1 and b stays as it is.
    int64_t b = int64_t(double(m) / 1.5);
    for (int k = 0; k < 5; ++k) {
        int64_t p = 10;
        while (p < b) p *= 10;
        p /= 10;
        if (p > 0) b = p * (b / p);
        out[k] = b;
        b /= 2;
    }
    // The last bound is 0, and TroopClass never reads it.
    out[5] = 0;
}

int NuclearSpendingClass(double dollars)
{
    if (dollars == 0) return 6;
    // Each division by ten above $1,000,000 moves the amount one class up, at most five times.
    // $50,000,000 takes two divisions and lands in class 3. Any amount of $1,000,000 or less,
    // negative ones included, is class 6, and class 5 is never returned.
    static const int kByDivisions[6] = {6, 4, 3, 2, 1, 0};
    int d = 0;
    while (d < 5 && dollars > 1000000.0) {
        dollars /= 10;
        ++d;
    }
    return kByDivisions[d];
}

int TroopClass(int64_t total, const int64_t bounds[6])
{
    // A host total of zero takes the no-value colour. A positive total below bounds[4] is class 5,
    // and a negative total is class 6.
    if (total == 0) return 6;
    for (int k = 0; k < 5; ++k)
        if (total >= bounds[k]) return k;
    return total >= 1 ? 5 : 6;
}

// ---- captions ------------------------------------------------------------------------------

std::string GrowthCaptionValue(double c, bool wholeNumbers)
{
    if (wholeNumbers) return std::to_string(int64_t(std::trunc(c)));
    int64_t whole = int64_t(std::trunc(c));
    // The tenths are rounded by adding 0.5 before truncating.
    int digit = int(std::trunc((c - double(whole)) * 10 + 0.5));
    if (digit >= 10) ++whole, digit -= 10; // 2.96 reads 3.0, not 2.10
    return std::to_string(whole) + "." + std::to_string(digit);
}

std::string StrategicCaptionValue(double v)
{
    int64_t whole = int64_t(std::trunc(v));
    const double fraction = v - double(whole);
    // The tenths are truncated and are rounded only when truncation gives 0: 3.47 reads 3.4, but
    // 3.06 reads 3.1.
    int digit = int(std::trunc(fraction * 10));
    if (digit == 0) digit = int(std::trunc(fraction * 10 + 0.5));
    return std::to_string(whole) + "." + std::to_string(digit);
}

std::string PopulationCaptionValue(double v, bool longUnit) { return BoundText(v, longUnit, true); }
std::string AidHungerCaptionValue(double v, bool longUnit) { return BoundText(v, longUnit, false); }

// ---- the legends --------------------------------------------------------------------------

// A mode of bounds from the largest float64 of a file, captioned as counts
// of people or dollars.
static void CountLegend(int fileId, int at, void (*boundsOf)(double, double[6]),
                        std::string (*caption)(double, bool), const std::string& title, bool raised)
{
    double b[6];
    {
        TLegendFile file(fileId, 385);
        double m = 0;
        // m starts at 0, so negative values never lower it and the bounds never come from a
        // negative largest value.
        for (int16_t c = 0; c < NUM_COUNTRIES; ++c) m = std::max(m, GetF64(file.Record(c) + at));
        boundsOf(m, b);
        PaintByBounds(b, [&](int16_t c) { return GetF64(file.Record(c) + at); });
    }
    DrawLegendTitle(title.c_str());
    std::string lower[6], upper[6];
    // Row k runs from bound k up to bound k-1. These rows use the short units; only the two end
    // captions get the long ones.
    for (int k = 1; k <= 5; ++k) lower[k] = caption(b[k], false), upper[k] = caption(b[k - 1], false);
    DrawRangeRows(lower, upper, raised);
    DrawEnds(caption(b[0], true), caption(b[5], true), raised);
}

void LegendPopulation() { CountLegend(NUMBERS_FILE, 24, PopulationBounds, PopulationCaptionValue, "Population", true); }

static void GrowthLegend(int at, const std::string& title)
{
    double b[6], m = 0;
    {
        TLegendFile numbers(NUMBERS_FILE, 385);
        for (int16_t c = 0; c < NUM_COUNTRIES; ++c) m = std::max(m, double(GetF32(numbers.Record(c) + at)));
        GrowthBounds(m, b);
        PaintByBounds(b, [&](int16_t c) { return double(GetF32(numbers.Record(c) + at)); });
    }
    DrawLegendTitle(title.c_str());
    // The captions are the bounds in percent: 50 m, then halved.
    double cap[6];
    // b[0] is m / 2, so 50 m is b[0] in percent. A largest growth of 0.04 gives 2% for the top
    // bound, then 1%, 0.5% and so on.
    cap[0] = 50 * m;
    for (int k = 1; k < 6; ++k) cap[k] = cap[k - 1] / 2;
    // The captions drop the decimal only when the top bound reaches 100%.
    const bool whole = cap[0] >= 100;
    for (int k = 1; k <= 5; ++k) {
        const std::string text =
            GrowthCaptionValue(cap[k], whole) + "% - " + GrowthCaptionValue(cap[k - 1], whole) + "%";
        DrawLegendRow(k, MAP_ClassColours[k], text.c_str());
    }
    DrawEnds(GrowthCaptionValue(cap[0], whole) + "%", GrowthCaptionValue(cap[5], whole) + "%", false);
}

void LegendPopulationGrowth() { GrowthLegend(36, TitleOf("Population", "Growth Rate ")); }
void LegendGNPGrowth() { GrowthLegend(40, "GNP Growth Rate"); }

void LegendAidHunger()
{
    CountLegend(STRATEGY_FILE, 120, AidHungerBounds, AidHungerCaptionValue, TitleOf("Social/Human Aid", "Hunger ($ US)"),
                false);
}

void LegendStrategicValue()
{
    double b[6];
    {
        TLegendFile country(COUNTRY_FILE, 401);
        double m = 0;
        for (int16_t c = 0; c < NUM_COUNTRIES; ++c) m = std::max(m, double(GetF32(country.Record(c) + 198)));
        StrategicBounds(m, b);
        PaintByBounds(b, [&](int16_t c) { return double(GetF32(country.Record(c) + 198)); });
    }
    DrawLegendTitle(TitleOf("Strategic", " Value  ").c_str());
    // The lower bounds read 0.05 higher; each figure stands in three places.
    auto padded = [](double v) {
        const std::string text = StrategicCaptionValue(v);
        // Two blanks go before a value below 10 and one before a value below 100, so all figures
        // take three whole places.
        return std::string(v < 10 ? 2 : v < 100 ? 1 : 0, ' ') + text;
    };
    for (int k = 1; k <= 5; ++k) {
        const std::string text = padded(b[k] + 0.05) + " - " + padded(b[k - 1]);
        DrawLegendRow(k, MAP_ClassColours[k], text.c_str());
    }
    DrawEnds(StrategicCaptionValue(b[0]), StrategicCaptionValue(b[5] + 0.05), false);
}

static void FixedLegend(const double bounds[6], const char* title, const char* const captions[7],
                        double (*value)(int16_t, const void*), const void* data)
{
    // Each country's value comes through the callback together with the opaque data pointer. This
    // lets the literacy and LER legends share this loop while reading different sources.
    for (int16_t c = 0; c < NUM_COUNTRIES; ++c) PaintCountryClass(c, BoundClass(value(c, data), bounds));
    DrawLegendTitle(title);
    for (int k = 0; k < 7; ++k) DrawLegendRow(k, MAP_ClassColours[k], captions[k]);
}

void LegendLiteracy()
{
    std::vector<uint8_t> cia;
    // Without the data, the program ends with code 393.
    if (!ReadCiaData(&cia)) ExitProgram(393);
    static const double kBounds[6] = {0.95, 0.9, 0.82, 0.72, 0.6, 0.4};
    static const char* const kCaptions[7] = {"Above 95%", "90% - 95%", "82% - 90%", "72% - 82%",
                                            "60% - 72%", "40% - 60%", "Below 40%"};
    FixedLegend(kBounds, "Literacy Rate", kCaptions,
                [](int16_t c, const void* d) {
                    // The literacy figure is divided by 100 so that it compares with the
                    // fractional bounds.
                    return CiaLiteracy(*static_cast<const std::vector<uint8_t>*>(d), c) / 100.0;
                },
                &cia);
}

void LegendLER()
{
    TLegendFile country(COUNTRY_FILE, 393);
    static const double kBounds[6] = {0.75, 0.6, 0.525, 0.475, 0.4, 0.25};
    static const char* const kCaptions[7] = {"Above  75%",    "60.0% - 75%",   "52.5% - 60%", "47.5% - 52.5%",
                                            "40.0% - 47.5%", "25.0% - 40%",   "Below  25%"};
    FixedLegend(kBounds, "LER - Leadership Effectiveness Rating", kCaptions,
                [](int16_t c, const void* d) {
                    // The float64 at offset 169 of the country record is compared directly with
                    // fractions such as 0.75.
                    return GetF64(static_cast<const TLegendFile*>(d)->Record(c) + 169);
                },
                &country);
}

void LegendNuclearSpending()
{
    {
        TLegendFile country(COUNTRY_FILE, 399);
        for (int16_t c = 0; c < NUM_COUNTRIES; ++c)
            PaintCountryClass(c, NuclearSpendingClass(GetF64(country.Record(c) + 96)));
    }
    static const char* const kCaptions[6] = {"$10+ Billion",       "$1 Bil - $10 Bil", "$100 Mil - $1 Bil",
                                            "$10 Mil - $100 Mil", "$1 Mil - $10 Mil", "Below $1 Million"};
    DrawLegendTitle(TitleOf("Nuclear", "Spending ($ US)").c_str());
    // Rows 0 to 4 match classes 0 to 4. Row 5 shows class 6's colour, because NuclearSpendingClass
    // never yields class 5.
    for (int k = 0; k < 5; ++k) DrawLegendRow(k, MAP_ClassColours[k], kCaptions[k]);
    DrawLegendRow(5, MAP_ClassColours[6], kCaptions[5]);
}

void LegendConquered(bool recolour)
{
    const int16_t cur = GameState.CurrentCountry;
    const bool repaint = recolour || cur != g_conqueredCountry;
    // The stored country is updated before the range check. After a call with no selection, the
    // next call for a real country therefore repaints.
    g_conqueredCountry = cur;
    // Without a selected country there are no holdings to show.
    if (cur < 0 || cur >= NUM_COUNTRIES) return;
    int holdings = 0;
    {
        TLegendFile numbers(NUMBERS_FILE, 385);
        // The selected country is painted in colour 254 and each country it holds in class 0. The
        // recorded colour of every other country is set to 0 without painting it.
        if (repaint) PaintCountry(cur, 254);
        for (int16_t c = 0; c < NUM_COUNTRIES; ++c) {
            // A country counts as held when the int16 at offset 57 of its record equals the
            // selected country. Holdings are counted even when nothing is repainted, so the note
            // is drawn on each call for a valid country.
            if (c == cur || GetI16(numbers.Record(c) + 57) != cur) {
                if (c != cur && repaint) MAP_CountryColour[c] = 0;
                continue;
            }
            if (repaint) PaintCountryClass(c, 0);
            ++holdings;
        }
    }
    if (holdings > 0) {
        const std::string note = std::string(CountryName(cur)) + " has following";
        DrawLegendNote(note.c_str(), LEGEND_TITLE_COLOUR);
        DrawLegendSwatch(40, 353, MAP_ClassColours[0]);
        DrawLegendCaption(60, 355, "Land Holdings");
    } else {
        const std::string note = Articled(cur, "%s %s %s %s.", "%s%s %s %s %s.", "has no", "Conquered", "Territories");
        DrawLegendNote(note.c_str(), LEGEND_TITLE_COLOUR);
    }
}

void LegendTroopDeployment()
{
    const int16_t cur = GameState.CurrentCountry;
    if (cur < 0 || cur >= NUM_COUNTRIES) return;
    const std::vector<TTroopRec> troops = LoadTroopFile();
    const int64_t now = int64_t(GAME_EPOCH) + GameState.GameSeconds;
    int64_t hosts[NUM_COUNTRIES] = {};
    int64_t sum = 0, top = 0;
    for (const TTroopRec& t : troops) {
        // A troop record counts only when all of these hold: its status byte, read as signed, is
        // not negative; it has started by the current game time; the selected country owns it; and
        // it is stationed outside that country. Records whose location lies outside the country
        // table are dropped as well.
        if (int8_t(t.Status) < 0 || t.StartDate > now || t.Owner != cur || t.Location == cur) continue;
        if (t.Location < 0 || t.Location >= NUM_COUNTRIES) continue;
        hosts[t.Location] += t.Strength;
        sum += t.Strength;
    }
    for (int64_t h : hosts) top = std::max(top, h);
    int64_t b[6];
    TroopBounds(top, b);
    // Countries hosting no troops fall into class 6 through TroopClass's zero case.
    for (int16_t c = 0; c < NUM_COUNTRIES; ++c) PaintCountryClass(c, TroopClass(hosts[c], b));
    if (sum == 0) {
        const std::string note =
            Articled(cur, "%s %s %s %s", "%s%s %s %s %s", "has no troops", "outside its", "borders.");
        DrawLegendNote(note.c_str(), LEGEND_TITLE_COLOUR);
        return;
    }
    const std::string title = std::string(CountryName(cur)) + " Troop Deployment";
    DrawLegendNote(title.c_str(), LEGEND_TITLE_COLOUR);
    DrawLegendSwatch(40, 352, MAP_ClassColours[0]);
    DrawLegendCaption(60, 355, "Above ");
    DrawLegendCaption(108, 355, Grouped(b[0]).c_str());
    for (int k = 1; k <= 4; ++k) {
        const std::string text = Grouped(b[k]) + " - " + Grouped(b[k - 1]);
        DrawLegendRow(k, MAP_ClassColours[k], text.c_str(), true);
    }
    // Row 5 covers each positive total below bounds[4], so its caption starts at 0.
    DrawLegendRow(5, MAP_ClassColours[5], ("0 - " + Grouped(b[4])).c_str(), true);
    DrawLegendRow(6, MAP_ClassColours[6], "No Troops Deployed   ", true);
}
