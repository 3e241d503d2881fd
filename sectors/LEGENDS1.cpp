// The colouring modes' dispatcher, the shared legend layout, the money
// captions and the legends of the statistics with fixed classes.
#include "sectors/LEGENDS1.h"

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <vector>

#include "engine/INTRFAC5.h"
#include "engine/READFLC.h"
#include "engine/TEXTBOX.h"
#include "engine/VEXILGUI.h"
#include "platform/dos.h"
#include "platform/fatal.h"
#include "platform/mw.h"
#include "sectors/CFILL.h"
#include "sectors/LEGENDS2.h"
#include "sectors/MAPVIEW1.h"
#include "sectors/actquote.h"
#include "sectors/mapdata.h"
#include "shell/curcountry.h"
#include "shell/datastore.h"
#include "shell/gamestate.h"
#include "shell/records.h"
#include "shell/sectorscreens.h"
#include "sim/simworld.h"

// Colour for each legend class, index 0 to 6; class 6 is the last row of most legends ("Unknown",
// "Other", "Not in Region" and the like) and is also where PaintCountryClass clamps any class
// above 6.
const int16_t MAP_ClassColours[LEGEND_CLASSES] = {2, 52, 47, 79, 25, 33, 21};
// Six falling bounds, in steps of 100/7 (85.71, 71.43, 57.14, 42.86, 28.57, 14.29), which
// ThreatAnxietyClass tests in order; kAnxietyCaptions prints them to one decimal.
const double LEGEND_CLASS_BOUNDS[6] = {600.0 / 7, 500.0 / 7, 400.0 / 7, 300.0 / 7, 200.0 / 7, 100.0 / 7};

namespace {

// LegendTradeStatus repaints the map only when this differs from the current country or a recolour
// is asked for; starting at -1 makes the first call repaint.
int16_t g_tradeCountry = -1; // the country the trade status was drawn for last

// Reads the double at byte offset `at` of country c's record.
double CountryF64(const TLegendFile& f, int c, int at) { return GetF64(f.Record(c) + at); }

// The legend's captions: row 0 "Above " and the top bound 48 pixels to the
// right, rows 1..5 "lower - upper", row 6 "Below " and the lowest bound.
std::string CompleteUnit(std::string text)
{
    // Spells out a short unit at the end of a money caption: "$1.3 Mil" becomes "$1.3 Million",
    // "$2 Tri" becomes "$2 Trillion"; any other text is returned unchanged.
    const size_t n = text.size();
    if (n >= 4 && (text.compare(n - 4, 4, " Mil") == 0 || text.compare(n - 4, 4, " Bil") == 0)) return text + "lion";
    if (n >= 4 && text.compare(n - 4, 4, " Tri") == 0) return text + "llion";
    return text;
}

// Rows 0..2 fill the left column at y 355, 365, 375; rows 3..6 fill the right column at y 355,
// 365, 375, 385, so the right column holds four rows.
int RowCaptionX(int row) { return row < 3 ? 60 : 320; }
int RowCaptionY(int row) { return row < 3 ? 355 + 10 * row : 325 + 10 * row; }

// Draws only text, the word and then the value 48 pixels to its right; the caller draws the row's
// swatch itself.
void DrawAboveBelow(int row, const char* word, const std::string& value)
{
    DrawLegendCaption(RowCaptionX(row), RowCaptionY(row), word);
    DrawLegendCaption(RowCaptionX(row) + 48, RowCaptionY(row), value.c_str());
}

} // namespace

// ---- layout ---------------------------------------------------------------------------

void EraseLegendArea()
{
    // Clears the strip from 5 to 64 pixels below the map, which holds the title, every legend row
    // and the note box.
    HideCursor();
    MW_BackColor(0);
    MW_EraseRect(MapRect.Left, MapRect.Bottom + 5, MapRect.Right, MapRect.Bottom + 64);
    ShowCursor();
}

void DrawLegendTitle(const char* title)
{
    MW_TextAlign(MW_ALIGN_LEFT, MW_ALIGN_TOP);
    // Aligns text itself, so it does not depend on the alignment ShowMapMode sets around the
    // legends.
    DrawText(60, 342, title, LEGEND_TITLE_COLOUR);
}

void DrawLegendSwatch(int x, int y, int16_t colour)
{
    HideCursor();
    MW_PenColor(colour);
    // 15 x 10: the kit's rectangles leave out their right and bottom edges.
    MW_PaintRect(x, y, x + 15, y + 10);
    MW_PenColor(LEGEND_SWATCH_FRAME);
    MW_FrameRect(x, y, x + 15, y + 10);
    ShowCursor();
}

void DrawLegendCaption(int x, int y, const char* caption)
{
    MW_TextAlign(MW_ALIGN_LEFT, MW_ALIGN_TOP);
    DrawText(int16_t(x), int16_t(y), caption, LEGEND_CAPTION_COLOUR);
}

void DrawLegendRow(int row, int16_t colour, const char* caption, bool raised)
{
    // The swatch sits 20 pixels left of its caption and 2 pixels higher; `raised` lifts it one
    // more pixel.
    const int swatchX = row < 3 ? 40 : 300;
    const int swatchY = (row < 3 ? 353 + 10 * row : 323 + 10 * row) - (raised ? 1 : 0);
    DrawLegendSwatch(swatchX, swatchY, colour);
    DrawLegendCaption(RowCaptionX(row), RowCaptionY(row), caption);
}

// The note box is inset 25 pixels from both sides of the map and lies inside the erased legend
// strip.
void DrawLegendNote(const char* text, int16_t colour)
{
    DrawTextBox(text, int16_t(MapRect.Left + 25), int16_t(MapRect.Bottom + 15), int16_t(MapRect.Right - 25),
                int16_t(MapRect.Bottom + 49), colour);
}

void PaintCountryClass(int16_t country, int cls)
{
    // Out-of-range classes are clamped to 0..6 so the colour table is never indexed outside its
    // bounds.
    if (cls < 0) cls = 0;
    if (cls >= LEGEND_CLASSES) cls = LEGEND_CLASSES - 1;
    const int16_t colour = MAP_ClassColours[cls];
    PaintCountry(country, colour);
    // The painted colour is remembered per country; LegendTradeStatus reads it to find which
    // countries still need clearing.
    MAP_CountryColour[country] = uint8_t(colour);
}

// ---- money captions ----------------------------------------------------------------------

std::string FormatLegendMoney(double amount, bool withUnit)
{
    // Amounts under 1000 are rounded to whole dollars with no comma, so 999.6 gives "$1000".
    if (amount == 0) return "$0";
    if (amount < 1000) return std::string("$").append(std::to_string(int64_t(std::floor(amount + 0.5))));
    // Amounts from 10^18 up, and NaN, give twelve blanks.
    if (!(amount < 1e18)) return std::string(12, ' ');
    // Here the amount is truncated, not rounded; rounding below happens only for the unit forms of
    // 7 to 15 digits.
    int64_t whole = int64_t(amount);
    auto digitsOf = [](int64_t v) { return int(std::to_string(v).size()); };
    int n = digitsOf(whole);
    // Example: 1,250,000 has 7 digits and shows two ("1.3"), so unit is 10^4; 125 % 10 is 5, so
    // 50,000 is added, giving 1,300,000 and "$1.3 Mil".
    if (n >= 7 && n <= 15) {
        // Round half up at the first digit the text leaves out.
        const int shown = (n - 7) % 3 == 2 ? 3 : 2; // D.D and DD show two, DDD three
        int64_t unit = 1;
        for (int i = 0; i < n - shown - 1; ++i) unit *= 10;
        if ((whole / unit) % 10 >= 5) whole += 5 * unit;
        // Rounding can carry into one more digit: 99,600,000 becomes 100,100,000, so n goes from 8
        // to 9 and the text becomes "$100 Mil" rather than "$10 Mil".
        n = digitsOf(whole);
    }
    // Covers a carry out of 15 digits too, such as 999,600,000,000,000.
    if (n >= 16) return std::string(12, ' ');
    const std::string d = std::to_string(whole);
    // Up to six digits get one comma: 12345 gives "$12,345".
    if (n <= 6) {
        std::string text = n <= 3 ? d : d.substr(0, size_t(n - 3)) + "," + d.substr(size_t(n - 3));
        return "$" + text;
    }
    static const char* const kUnits[3] = {" Mil", " Bil", " Tri"};
    // group picks Mil for 7..9 digits, Bil for 10..12, Tri for 13..15; form 0 shows "D.D", forms 1
    // and 2 show the first two or three digits.
    const int group = (n - 7) / 3, form = (n - 7) % 3;
    std::string text = form == 0 ? d.substr(0, 1) + "." + d.substr(1, 1) : d.substr(0, size_t(form + 1));
    return "$" + text + (withUnit ? kUnits[group] : "");
}

// ---- classes -----------------------------------------------------------------------------

int QualityOfLifeClass(double v)
{
    // Values are fractions: 0.32 first reaches 0.3, giving class 2; anything below 0.05 gives
    // class 6.
    static const double kBounds[6] = {0.8, 0.5, 0.3, 0.15, 0.1, 0.05};
    for (int k = 0; k < 6; ++k)
        if (v >= kBounds[k]) return k;
    return 6;
}

int PoliceStateClass(double v)
{
    // Zero counts as unknown; other values fall in bands around 1, 2 and 3, so 2.0 gives class 1
    // and anything from 3.5 up gives class 3.
    if (v == 0) return 6;
    if (v < 1.5) return 0;
    if (v < 2.5) return 1;
    if (v < 3.5) return 2;
    return 3;
}

int16_t WorldPowerColour(double ti)
{
    // Returns a colour, not a class; LegendWorldPowers draws its rows with the same four colours.
    if (ti >= 5) return 255;
    if (ti >= 3) return 229;
    if (ti < 1) return 17;
    return 147;
}

int AmbitionClass(float v)
{
    // The tests are strict: 5.0 is not above 5 but is above 4, giving class 1; 4.2 also gives
    // class 1; any value in (0, 1] gives 5 and zero or below gives 6.
    for (int k = 0; k < 5; ++k)
        if (v > float(5 - k)) return k;
    return v > 0 ? 5 : 6;
}

int LevelClass(double v)
{
    // NaN is the only value unequal to itself, so a missing figure gives class 6.
    if (!(v == v)) return 6;
    // Rounds half up, then reverses the scale: 3.5 becomes level 4, class 2; level 6 or more
    // clamps to class 0, level 0 or less to class 6.
    const double l = std::trunc(v + 0.5);
    const double cls = 6 - l;
    return cls < 0 ? 0 : cls > 6 ? 6 : int(cls);
}

// Level 6 gives class 0 and level 1 class 5; any level outside 1..6 gives class 6.
int NuclearTechClass(int16_t level) { return level >= 1 && level <= 6 ? 6 - level : 6; }

int MilitarySpendingClass(double dollars)
{
    static const int kByDivisions[6] = {6, 4, 3, 2, 1, 0};
    int d = 0;
    // Counts how many divisions by ten, at most five, bring the sum to 10 million or less.
    // Example: 2.5e9 takes three steps (2.5e8, 2.5e7, 2.5e6), so kByDivisions[3] gives class 2,
    // "$1 Bil - $10 Bil"; exactly 1e8 takes one step and gives class 4.
    while (d < 5 && dollars > 10000000.0) {
        dollars /= 10;
        ++d;
    }
    return kByDivisions[d];
}

int ThreatAnxietyClass(double v, bool singlePrecision)
{
    for (int k = 0; k < 6; ++k) {
        // In single precision a value just under a bound can round onto it and so fall in the
        // higher class.
        const bool above = singlePrecision ? float(v) >= float(LEGEND_CLASS_BOUNDS[k]) : v >= LEGEND_CLASS_BOUNDS[k];
        if (above) return k;
    }
    return 6;
}

// Status 4 gives class 0 ("Most-Favored") and status 1 class 3 ("Blocked"); any other status gives
// class 6 ("Unknown").
int TradeStatusClass(uint8_t status) { return status >= 1 && status <= 4 ? 4 - status : 6; }

// Values above 128 have 128 taken off, so 131 and 3 are both team 3.
int TeamOf(uint8_t bloc) { return bloc > 128 ? bloc - 128 : bloc; }

// ---- the dispatcher ---------------------------------------------------------------------

void ShowMapMode(TMapMode mode)
{
    SetCursorShape(CURSOR_BUSY);
    MW_TextAlign(MW_ALIGN_RIGHT, MW_ALIGN_BASELINE);
    // The map picture is set back to frame 0 and stepped once before any legend repaints
    // countries.
    if (MAP_PictureFlic) {
        SetFlicFrame(MAP_PictureFlic, 0);
        StepFlic(MAP_PictureFlic);
    }
    // Modes without a case fall to default and are left with an empty legend area.
    EraseLegendArea();
    switch (mode) {
    case MODE_QUALITY_OF_LIFE: LegendQualityOfLife(); break;
    case MODE_POLICE_STATE: LegendPoliceState(); break;
    case MODE_AID_HUNGER: LegendAidHunger(); break;
    case MODE_REGIONAL_POWERS: LegendRegionalPowers(); break;
    case MODE_POPULATION: LegendPopulation(); break;
    case MODE_POPULATION_GROWTH: LegendPopulationGrowth(); break;
    case MODE_LITERACY: LegendLiteracy(); break;
    case MODE_GNP: LegendGNP(); break;
    case MODE_PER_CAPITA_INCOME: LegendPerCapitaIncome(); break;
    case MODE_GNP_GROWTH: LegendGNPGrowth(); break;
    // The trade legend is keyed to the current country's major-power slot; a slot outside
    // 0..NUM_MAJOR_POWERS-1 makes it show the "not a major trading power" note.
    case MODE_TRADE_STATUS: LegendTradeStatus(MajorPowerSlot(GameState.CurrentCountry)); break;
    case MODE_CONQUERED: LegendConquered(); break;
    case MODE_WORLD_POWERS: LegendWorldPowers(); break;
    case MODE_TEAMS: LegendTeams(); break;
    case MODE_IDEOLOGIES: LegendIdeologies(); break;
    case MODE_AMBITION: LegendAmbition(); break;
    case MODE_ETHICS: LegendEthics(); break;
    case MODE_LER: LegendLER(); break;
    case MODE_PEACE_WAR: LegendPeaceWar(); break;
    case MODE_STRATEGIC_VALUE: LegendStrategicValue(); break;
    case MODE_MILITARY_SPENDING: LegendMilitarySpending(); break;
    case MODE_NUCLEAR_TECH: LegendNuclearTech(); break;
    case MODE_NUCLEAR_SPENDING: LegendNuclearSpending(); break;
    case MODE_TROOP_DEPLOYMENT: LegendTroopDeployment(); break;
    case MODE_SOCIAL_THREAT:
    case MODE_ECONOMIC_THREAT:
    case MODE_POLITICAL_THREAT:
    case MODE_MILITARY_THREAT:
    case MODE_NUCLEAR_THREAT: LegendThreatAnxiety(mode); break;
    case MODE_SOCIAL_OUTCRY: LegendSocialOutcry(); break;
    default: break;
    }
    MW_TextAlign(MW_ALIGN_CENTER, MW_ALIGN_BASELINE);
    // The mode is stored only after its legend has been drawn.
    GameState.LegendMode = mode;
    SetCursorShape(0);
}

// ---- the legends ---------------------------------------------------------------------------

void LegendQualityOfLife()
{
    {
        // The braces confine the file object to the painting loop. The figure is the double at
        // byte 177 of each COUNTRY_FILE record.
        TLegendFile country(COUNTRY_FILE, 393);
        for (int16_t c = 0; c < NUM_COUNTRIES; ++c) PaintCountryClass(c, QualityOfLifeClass(CountryF64(country, c, 177)));
    }
    static const char* const kCaptions[7] = {"Above 80%", "50% - 80%", "30% - 50%", "15% - 30%",
                                            "10% - 15%", " 5% - 10%", " 0% -  5%"};
    DrawLegendTitle("Quality of Life");
    for (int k = 0; k < 7; ++k) DrawLegendRow(k, MAP_ClassColours[k], kCaptions[k]);
}

void LegendPoliceState()
{
    {
        TLegendFile numbers(NUMBERS_FILE, 399);
        for (int16_t c = 0; c < NUM_COUNTRIES; ++c) PaintCountryClass(c, PoliceStateClass(CountryF64(numbers, c, 0)));
    }
    DrawLegendTitle("Police State");
    // Classes 0..3 take POLICE_NAMES entries 1..4; unknown countries, class 6, are listed in row
    // 4.
    for (int k = 0; k < 4; ++k) DrawLegendRow(k, MAP_ClassColours[k], POLICE_NAMES[k + 1]);
    DrawLegendRow(4, MAP_ClassColours[6], "Unknown");
}

void LegendWorldPowers()
{
    {
        // Colours come straight from WorldPowerColour, so the class clamp is bypassed, but
        // MAP_CountryColour is still kept up to date.
        TLegendFile country(COUNTRY_FILE, 389);
        for (int16_t c = 0; c < NUM_COUNTRIES; ++c) {
            const int16_t colour = WorldPowerColour(CountryF64(country, c, 32));
            PaintCountry(c, colour);
            MAP_CountryColour[c] = uint8_t(colour);
        }
    }
    DrawLegendTitle("World Powers");
    DrawLegendRow(0, 255, "Great Power");
    DrawLegendRow(1, 229, "Major Power");
    DrawLegendRow(2, 147, "Minor Power");
    DrawLegendRow(3, 17, "Not Ranked");
}

void LegendAmbition()
{
    {
        TLegendFile numbers(NUMBERS_FILE, 397);
        // The ambition figure is a single-precision float at byte 53 of the NUMBERS_FILE record.
        for (int16_t c = 0; c < NUM_COUNTRIES; ++c) PaintCountryClass(c, AmbitionClass(GetF32(numbers.Record(c) + 53)));
    }
    DrawLegendTitle("Ambition Levels");
    for (int k = 0; k < 7; ++k) DrawLegendRow(k, MAP_ClassColours[k], AMBITION_NAMES[k]);
}

void LegendEthics()
{
    {
        TLegendFile numbers(NUMBERS_FILE, 395);
        // Ethics reads a float at byte 48 and goes through the same rounding as the peace/war
        // level.
        for (int16_t c = 0; c < NUM_COUNTRIES; ++c) PaintCountryClass(c, LevelClass(GetF32(numbers.Record(c) + 48)));
    }
    DrawLegendTitle("Ethical Behavior");
    for (int k = 0; k < 7; ++k) DrawLegendRow(k, MAP_ClassColours[k], ETHIC_NAMES[k]);
}

void LegendPeaceWar()
{
    {
        TLegendFile country(COUNTRY_FILE, 394);
        for (int16_t c = 0; c < NUM_COUNTRIES; ++c) PaintCountryClass(c, LevelClass(CountryF64(country, c, 145)));
    }
    DrawLegendTitle("Peace/War Levels");
    for (int k = 0; k < 7; ++k) DrawLegendRow(k, MAP_ClassColours[k], PEACE_WAR_NAMES[k]);
}

void LegendNuclearTech()
{
    {
        TLegendFile country(COUNTRY_FILE, 396);
        for (int16_t c = 0; c < NUM_COUNTRIES; ++c) PaintCountryClass(c, NuclearTechClass(GetI16(country.Record(c) + 193)));
    }
    DrawLegendTitle("Nuclear Tech (Weapons/Energy)");
    for (int k = 0; k < 7; ++k) DrawLegendRow(k, MAP_ClassColours[k], NUCLEAR_NAMES[k]);
}

void LegendMilitarySpending()
{
    {
        // The spending figure is the double at byte 112 of the COUNTRY_FILE record.
        TLegendFile country(COUNTRY_FILE, 399);
        for (int16_t c = 0; c < NUM_COUNTRIES; ++c)
            PaintCountryClass(c, MilitarySpendingClass(CountryF64(country, c, 112)));
    }
    static const char* const kCaptions[6] = {"$100+ Billion",      "$10 Bil - $100 Bil", "$1 Bil - $10 Bil",
                                            "$100 Mil - $1 Bil",  "$10 Mil - $100 Mil", "Below $10 Million"};
    DrawLegendTitle("Military Spending ($ US)");
    for (int k = 0; k < 5; ++k) DrawLegendRow(k, MAP_ClassColours[k], kCaptions[k]);
    // No country can reach class 5, because kByDivisions never yields it; the lowest row therefore
    // uses the class 6 colour.
    DrawLegendRow(5, MAP_ClassColours[6], kCaptions[5]);
}

static const char* const kAnxietyCaptions[7] = {"Above  85.7%",  "71.4% - 85.7%", "57.1% - 71.4%",
                                                "42.9% - 57.1%", "28.6% - 42.9%", "14.3% - 28.6%",
                                                "   0% - 14.3%"};

void LegendThreatAnxiety(TMapMode mode)
{
    // Both the range check and the offset arithmetic rely on the five threat modes being
    // consecutive, social first and nuclear last.
    if (mode < MODE_SOCIAL_THREAT || mode > MODE_NUCLEAR_THREAT) return;
    // Social 32, economic 24, political 16, military 8, nuclear 0.
    const int at = 8 * (MODE_NUCLEAR_THREAT - mode);
    {
        // The five anxieties are consecutive doubles 8 bytes apart in each STRATEGY_FILE record.
        TLegendFile strategy(STRATEGY_FILE, 385);
        for (int16_t c = 0; c < NUM_COUNTRIES; ++c)
            PaintCountryClass(c, ThreatAnxietyClass(GetF64(strategy.Record(c) + at), true));
    }
    static const char* const kTitles[5] = {"Social Threat Anxiety", "Economic Threat Anxiety",
                                           "Political Threat Anxiety", "Military Threat Anxiety",
                                           "Nuclear Threat Anxiety"};
    DrawLegendTitle(kTitles[mode - MODE_SOCIAL_THREAT]);
    for (int k = 0; k < 7; ++k) DrawLegendRow(k, MAP_ClassColours[k], kAnxietyCaptions[k]);
}

void LegendSocialOutcry()
{
    {
        TLegendFile numbers(NUMBERS_FILE, 386);
        for (int16_t c = 0; c < NUM_COUNTRIES; ++c)
            PaintCountryClass(c, ThreatAnxietyClass(CountryF64(numbers, c, 16), false));
    }
    DrawLegendTitle("Internal Social Outcry");
    for (int k = 0; k < 7; ++k) DrawLegendRow(k, MAP_ClassColours[k], kAnxietyCaptions[k]);
}

void LegendTeams()
{
    {
        TLegendFile country(COUNTRY_FILE, 387);
        for (int16_t c = 0; c < NUM_COUNTRIES; ++c) {
            const int team = TeamOf(country.Record(c)[197]);
            // Teams 1..5 become classes 0..4; every other value, after TeamOf, shows as class 6.
            PaintCountryClass(c, team >= 1 && team <= 5 ? team - 1 : 6);
        }
    }
    DrawLegendTitle("Team Alliances");
    for (int k = 0; k < 7; ++k) {
        // Team leaders are int16 country numbers at byte 188 of the world record. The first
        // missing or invalid one ends the list with a "Non-Aligned" row, so seven valid leaders
        // leave no such row and a null world record gives only that row.
        const int16_t leader = WORLD_Record ? GetI16(WORLD_Record + 188 + 2 * k) : int16_t(-1);
        if (leader < 0 || leader >= NUM_COUNTRIES) {
            DrawLegendRow(k, MAP_ClassColours[6], "Non-Aligned");
            break;
        }
        DrawLegendRow(k, MAP_ClassColours[k], CountryName(leader));
    }
}

std::string IdeologyCaption(const std::string* lines, int count, uint8_t ideology)
{
    const int line = int(ideology) - 51;
    return line >= 0 && line < count ? lines[line] : std::string();
}

void LegendIdeologies()
{
    uint8_t leading[6] = {};
    // The six leading ideology codes are bytes 108..113 of the world record; without the record
    // all six are 0.
    for (int k = 0; k < 6; ++k) leading[k] = WORLD_Record ? WORLD_Record[108 + k] : 0;
    {
        TLegendFile numbers(NUMBERS_FILE, 388);
        for (int16_t c = 0; c < NUM_COUNTRIES; ++c) {
            const uint8_t ideology = numbers.Record(c)[52];
            int cls = 6;
            // The first matching slot wins, so a code listed twice only ever paints the earlier
            // class.
            for (int k = 0; k < 6; ++k)
                if (ideology == leading[k]) {
                    cls = k;
                    break;
                }
            PaintCountryClass(c, cls);
        }
    }
    std::vector<std::string> lines;
    // The caption file must be readable, or the program exits with code 405.
    if (!ReadTextLines("ideolgyl.fil", 27, 24, &lines)) ExitProgram(405);
    DrawLegendTitle("Leading Ideologies");
    for (int k = 0; k < 3; ++k)
        DrawLegendRow(k, MAP_ClassColours[k], IdeologyCaption(lines.data(), 27, leading[k]).c_str());
    for (int k = 0; k < 3; ++k) {
        // These positions equal DrawLegendRow rows 3..5, drawn by hand because the right column is
        // filled separately.
        DrawLegendSwatch(300, 353 + 10 * k, MAP_ClassColours[3 + k]);
        DrawLegendCaption(320, 355 + 10 * k, IdeologyCaption(lines.data(), 27, leading[3 + k]).c_str());
    }
    DrawLegendSwatch(300, 383, MAP_ClassColours[6]);
    DrawLegendCaption(320, 385, "Other");
}

void LegendRegionalPowers()
{
    std::vector<int16_t> members;
    {
        TLegendFile country(COUNTRY_FILE, 392);
        FILE* f = Dos_fopen("regions.dat", "rb");
        // The region file is read whole in 4096-byte chunks; a missing file ends the program.
        if (!f) ExitProgram(390);
        std::vector<uint8_t> bytes;
        uint8_t buf[4096];
        size_t n;
        while ((n = std::fread(buf, 1, sizeof buf, f)) > 0) bytes.insert(bytes.end(), buf, buf + n);
        std::fclose(f);
        TRegionMembers blocks;
        DecodeRegionMembers(bytes.data(), bytes.size(), NUM_REGIONS, &blocks);
        const int16_t region = GameState.CurrentRegion;
        if (region >= 0 && size_t(region) < blocks.size())
            for (const TRegionMember& m : blocks[size_t(region)].Members)
                if (m.Country >= 0 && m.Country < NUM_COUNTRIES) members.push_back(m.Country);
        double sum = 0;
        for (int16_t m : members) sum += CountryF64(country, m, 32);
        // Every country is first painted "Not in Region", then the region's members are repainted
        // by share.
        for (int16_t c = 0; c < NUM_COUNTRIES; ++c) PaintCountryClass(c, 6);
        for (int16_t m : members) {
            const double share = sum > 0 ? CountryF64(country, m, 32) * 100 / sum : 0;
            // Share is the member's world-power figure (byte 32) as a percent of the region's
            // total. Example: a total of 200 and a figure of 30 give 15%, class 2; a zero or
            // negative share, or a zero total, gives class 6.
            const int cls = share >= 50 ? 0 : share >= 20 ? 1 : share >= 15 ? 2 : share >= 10 ? 3 : share >= 5 ? 4
                            : share <= 0 ? 6 : 5;
            PaintCountryClass(m, cls);
        }
    }
    static const char* const kCaptions[7] = {"Hegemon 50+%", "20% - 50%", "15% - 20%",    "10% - 15%",
                                            " 5% - 10%",    " 0% -  5%", "Not in Region"};
    DrawLegendTitle("Regional Powers");
    for (int k = 0; k < 7; ++k) DrawLegendRow(k, MAP_ClassColours[k], kCaptions[k]);
}

void LegendTradeStatus(int16_t slot, bool recolour)
{
    const int16_t cur = GameState.CurrentCountry;
    // Whether or not the map is repainted, the legend text below is always redrawn.
    const bool repaint = recolour || cur != g_tradeCountry;
    // The current country is remembered even when it is invalid, so a later valid country still
    // repaints.
    g_tradeCountry = cur;
    // Without a selected country there is no partner to show.
    if (cur < 0 || cur >= NUM_COUNTRIES) return;
    char article[5];
    CountryArticle(cur, article);
    if (slot < 0 || slot >= NUM_MAJOR_POWERS) {
        if (repaint) {
            PaintCountry(cur, 254);
            for (int16_t c = 0; c < NUM_COUNTRIES; ++c)
                if (c != cur && MAP_CountryColour[c] != 0) {
                    PaintCountry(c, 0);
                    MAP_CountryColour[c] = 0;
                }
        }
        char note[160];
        if (article[0])
            std::snprintf(note, sizeof note, "%s%s %s %s", article, CountryName(cur), "is not a major", "trading power.");
        else
            std::snprintf(note, sizeof note, "%s %s %s", CountryName(cur), "is not a major", "trading power.");
        DrawLegendNote(note, LEGEND_TITLE_COLOUR);
        return;
    }
    if (repaint) {
        TLegendFile more(MORENUMS_FILE, 406);
        PaintCountry(cur, 254);
        for (int16_t c = 0; c < NUM_COUNTRIES; ++c)
            if (c != cur) PaintCountryClass(c, TradeStatusClass(more.Record(c)[16 + slot]));
    }
    char title[120];
    std::snprintf(title, sizeof title, "%s %s", "Trade Status with", CountryName(cur));
    DrawLegendTitle(title);
    // The captions are padded with blanks to one width.
    static const char* const kCaptions[4] = {"Most-Favored", "Regulated   ", "Restricted  ", "Blocked     "};
    for (int k = 0; k < 4; ++k) DrawLegendRow(k, MAP_ClassColours[k], kCaptions[k]);
    DrawLegendRow(4, MAP_ClassColours[6], "Unknown     ");
}

void LegendGNP()
{
    int64_t b[7] = {};
    {
        TLegendFile country(COUNTRY_FILE, 400);
        double top = 0;
        // Bounds come from the largest GNP; since top starts at 0, negative figures never set it.
        for (int16_t c = 0; c < NUM_COUNTRIES; ++c) top = std::max(top, CountryF64(country, c, 16));
        b[1] = int64_t(top) / 2;
        // b[1] is half the top and each later bound a quarter of the one before, in integer
        // division: a top of 6,000,000 gives 3,000,000, 750,000, 187,500, 46,875, 11,718, 2,929.
        // b[0] stays unused.
        for (int k = 1; k < 6; ++k) b[k + 1] = b[k] / 4;
        for (int16_t c = 0; c < NUM_COUNTRIES; ++c) {
            const double gnp = CountryF64(country, c, 16);
            if (gnp == 0) continue; // unpainted: keeps its colour
            int cls = 6;
            for (int k = 0; k < 6; ++k)
                if (gnp >= double(b[k + 1])) {
                    cls = k;
                    break;
                }
            PaintCountryClass(c, cls);
        }
    }
    DrawLegendTitle("GNP - Gross National Product ($ US)");
    // The captions show each bound multiplied by 100,000.
    auto a = [&](int k) { return double(b[k]) * 100000.0; };
    DrawLegendSwatch(40, 353, MAP_ClassColours[0]);
    // Row 0 and row 6 draw their swatches at the same places as DrawLegendRow rows 0 and 6.
    DrawAboveBelow(0, "Above ", CompleteUnit(FormatLegendMoney(a(1), true)));
    for (int k = 1; k <= 5; ++k) {
        const std::string caption = FormatLegendMoney(a(k + 1), false) + " - " + FormatLegendMoney(a(k), true);
        DrawLegendRow(k, MAP_ClassColours[k], caption.c_str());
    }
    DrawLegendSwatch(300, 383, MAP_ClassColours[6]);
    DrawAboveBelow(6, "Below ", CompleteUnit(FormatLegendMoney(a(6), true)));
}

// t0 / 2^k, in real division: 50000 / 32 is 1562.5.
double PerCapitaBound(int32_t t0, int k) { return t0 / double(1 << k); }

void LegendPerCapitaIncome()
{
    // Without a world record the base is 0, every bound is 0 and any country with non-negative
    // income gets class 0.
    double base = WORLD_Record ? GetF64(WORLD_Record + 56) / 10000 : 0;
    // The base is kept in 16 bits: a figure beyond them is held to them.
    base = std::trunc(base);
    // Example: 123,456 becomes 12.3456, truncates to 12 and gives t0 = 120,000; the bounds are
    // then 120,000, 60,000, 30,000, 15,000, 7,500, 3,750.
    const int32_t t0 = int32_t(base < -32768 ? -32768 : base > 32767 ? 32767 : base) * 10000;
    {
        TLegendFile country(COUNTRY_FILE, 401);
        for (int16_t c = 0; c < NUM_COUNTRIES; ++c) {
            const double income = CountryF64(country, c, 120);
            int cls = 6;
            for (int k = 0; k < 6; ++k)
                if (income >= PerCapitaBound(t0, k)) {
                    cls = k;
                    break;
                }
            PaintCountryClass(c, cls);
        }
    }
    DrawLegendTitle("Per Capita Income - Ave. Yearly Income Per Person ($ US)");
    DrawLegendSwatch(40, 353, MAP_ClassColours[0]);
    DrawAboveBelow(0, "Above ", FormatLegendMoney(t0, true));
    for (int k = 1; k <= 5; ++k) {
        const std::string caption =
            FormatLegendMoney(PerCapitaBound(t0, k), false) + " - " + FormatLegendMoney(PerCapitaBound(t0, k - 1), true);
        DrawLegendRow(k, MAP_ClassColours[k], caption.c_str());
    }
    DrawLegendSwatch(300, 383, MAP_ClassColours[6]);
    // Only the lowest bound's caption carries " per year".
    DrawAboveBelow(6, "Below ", FormatLegendMoney(PerCapitaBound(t0, 5), true) + " per year");
}
