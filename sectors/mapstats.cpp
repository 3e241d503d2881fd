// The statistics pages of the country overview, their city sounds and
// change marks, and the Country Locator.
#include "sectors/mapstats.h"

#include <cmath>
#include <cstdio>
#include <cstring>

#include "engine/INTRFAC5.h"
#include "engine/READFLC.h"
#include "engine/VEXILGUI.h"
#include "engine/lowlevel.h"
#include "engine/sosui.h"
#include "platform/crand.h"
#include "platform/fatal.h"
#include "platform/mw.h"
#include "sectors/CFILL.h"
#include "sectors/LEGENDS1.h"
#include "sectors/MAPVIEW1.h"
#include "sectors/VORTEX1.h"
#include "sectors/WARROOM.h"
#include "sectors/actquote.h"
#include "sectors/hubcalls.h"
#include "sectors/mapdata.h"
#include "sectors/sectorbar.h"
#include "sectors/sectorservices.h"
#include "sectors/overview.h"
#include "sectors/sectorport.h"
#include "shell/crosshair.h"
#include "shell/curcountry.h"
#include "shell/datastore.h"
#include "shell/gamestate.h"
#include "shell/records.h"
#include "shell/sectorscreens.h"
#include "shell/status.h"
#include "sim/COMBAT.h"
#include "sim/GENACTON.h"
#include "sim/RELATION.h"
#include "sim/simworld.h"

// ---- city sounds ---------------------------------------------------------------------

const char* const CITY_CLIP_NAMES[CITY_CLIP_COUNT] = {
    "qgnp1",   "qgnp2",   "qgnp3",   "qgnp4",   "qgnp5",   "qgnp6",   "qgnp7",   "qgnp8",   "qgnp9",   "qgnp10",
    "qgnp11",  "qgnp12",  "qmil1",   "qmil2",   "qmil3",   "qmil4",   "qmil5",   "qmil6",   "qmil7",   "qmil8",
    "qmil9",   "qmil10",  "qmil11",  "qmil12",  "qmil13",  "qmil14",  "qmil15",  "qmil16",  "qmil17",  "qmil18",
    "qmil19",  "qmil20",  "qmil21",  "qmil22",  "qmil23",  "qmil24",  "qpol1",   "qpol2",   "qpol3",   "qpol4",
    "qpol5",   "qpol6",   "qpol7",   "qpol8",   "qpol9",   "qpol10",  "qpol11",  "qqual1",  "qqual2",  "qqual3",
    "qqual4",  "qqual5",  "qqual6",  "qqual7",  "qqual8",  "qqual9",  "qqual10", "qqual11", "qqual12", "qqual13",
    "qqual14", "qqual15", "qqual16", "qqual17", "qqual18", "qqual19", "qqual20", "qqual21", "qqual22", "qqual23",
    "qqual24", "qqual25", "qqual26", "qqual27", "qqual28", "qqual29", "qqual30", "qqual31", "qqual32", "qqual33",
    "qqual34", "qqual35", "qwind",   "qbaby1",  "qbaby2",  "qbaby3",  "qbaby4"};

namespace {
// Indices of the clips: qgnp n, qmil n, qpol n, qqual n, qwind, qbaby n.
constexpr uint8_t G(int n) { return uint8_t(n - 1); }
// Each maker turns a clip's number within its family into its index in CITY_CLIP_NAMES, counting
// from the family's first slot: M(3) is 11 + 3 = 14, which is "qmil3", and P(1) is 36, the slot
// right after qmil24.
constexpr uint8_t M(int n) { return uint8_t(11 + n); }
constexpr uint8_t P(int n) { return uint8_t(35 + n); }
constexpr uint8_t Q(int n) { return uint8_t(46 + n); }
// W is the single wind clip at 82, and B(n) follows it, so B(4) = 86 is the last of the 87 names.
constexpr uint8_t W = 82;
constexpr uint8_t B(int n) { return uint8_t(82 + n); }
} // namespace

// One table per statistics page, in page order 0..3. Within a table, the level from StatsPageGroup
// picks a group, and PlayCityAmbience draws one index from it. Group 0 holds the wind clip, and
// the front table adds the baby clips to it. The military table has 6 groups and the others have
// 10, so a level past the end plays the last group.
const std::vector<std::vector<uint8_t>> CITY_CLIP_GROUPS[4] = {
    { // rear: GNP level
        {W},
        {G(1), G(4), Q(4), Q(28), Q(34), W},
        {G(4), G(8), Q(22), Q(28), Q(34)},
        {G(1), G(2), G(4), G(6), G(8)},
        {G(1), G(4), G(7), G(8)},
        {G(1), G(2), G(6), G(8)},
        {G(3), G(4), G(5), G(6), G(11)},
        {G(1), G(2), G(3), G(5), G(7), G(8), G(9), G(12)},
        {G(2), G(3), G(4), G(5), G(6), G(8), G(10), G(11)},
        {G(1), G(3), G(5), G(7), G(9), G(10), G(11), G(12), M(3), P(7)},
    },
    { // right: military level
        {W},
        {G(1), G(4), M(1), M(7), M(8), M(9), M(11), M(17), Q(21), Q(22), Q(28)},
        {G(1), M(1), M(5), M(10), M(12), M(16), M(17), M(18), M(22)},
        {M(2), M(4), M(10), M(13), M(16), M(17), M(21), M(22), P(5)},
        {M(2), M(14), M(16), M(18), M(19), M(22), P(5)},
        {M(2), M(3), M(6), M(16), M(18), M(19), M(23), M(24)},
    },
    { // front: per capita level
        {W, B(1), B(2), B(3), B(4)},
        {B(2), B(3), Q(6), Q(7), Q(10), Q(15), Q(18), Q(20)},
        {B(4), Q(5), Q(6), Q(7), Q(8), Q(10), Q(11), Q(14), Q(15), Q(16), Q(17), Q(18), Q(19), Q(20), Q(21)},
        {Q(5), Q(6), Q(7), Q(8), Q(10), Q(11), Q(14), Q(17), Q(19), Q(21), Q(34)},
        {P(8), Q(4), Q(5), Q(8), Q(10), Q(14), Q(21), Q(27), Q(28), Q(34)},
        {P(8), Q(1), Q(4), Q(9), Q(13), Q(27), Q(28), Q(34), Q(35)},
        {M(5), Q(1), Q(3), Q(4), Q(9), Q(12), Q(13), Q(16), Q(27), Q(31), Q(32), Q(35)},
        {M(5), Q(1), Q(2), Q(3), Q(4), Q(9), Q(12), Q(13), Q(15), Q(22), Q(25), Q(27), Q(29), Q(30), Q(31), Q(32)},
        {M(5), P(7), Q(2), Q(3), Q(12), Q(22), Q(23), Q(25), Q(26), Q(29), Q(30), Q(32)},
        {G(6), G(8), P(7), Q(2), Q(12), Q(16), Q(22), Q(23), Q(24), Q(26), Q(29), Q(30), Q(33)},
    },
    { // left: influence level
        {W},
        {P(6), P(8), Q(4)},
        {P(5), P(6), P(8), P(9)},
        {P(1), P(3), P(5), P(8), Q(10)},
        {P(1), P(8), P(9), M(20)},
        {P(1), P(5), P(6), P(8), M(20)},
        {P(3), P(7), P(10)},
        {P(3), P(4), P(7), P(10), P(11)},
        {P(2), P(3), P(4), P(7), P(10), P(11)},
        {P(1), P(2), P(4), P(7), P(10), P(11), G(3)},
    },
};

// Set to 1 by PlayCityAmbience only once a clip has loaded, and never cleared there. ShowStatsPage
// zeroes it before asking for a clip, when a clip ends and on the way out.
uint8_t MAP_CityClipPlaying = 0;

// Any sample on the handle is stopped and the handle cleared first, so a failed load leaves an
// empty handle rather than the old sample.
void PlayCityAmbience(TSampleHandle* handle, int list, int group, int index)
{
    TracePrint(400, 465, "#CS1 ", 0);
    if (IsSampleHandleSet(handle)) StopSample(handle, 0);
    ClearSampleHandle(handle);
    // A list outside 0..3 returns with the handle already cleared and nothing played.
    if (list < 0 || list > 3) return;
    const auto& groups = CITY_CLIP_GROUPS[list];
    // A level past the last group plays the last group.
    const auto& clips = groups[size_t(group < 0 ? 0 : group >= int(groups.size()) ? int(groups.size()) - 1 : group)];
    // Index -1, or any index out of range, takes a random member. For a group of 5 clips,
    // RandomRange is asked for a value between 0 and 4.
    if (index < 0 || index >= int(clips.size())) index = RandomRange(0, int16_t(clips.size() - 1));
    char path[200];
    // The path is the data directory, then city\, the clip's name and .cmp; snprintf cuts anything
    // past the 200 bytes.
    std::snprintf(path, sizeof path, "%scity\\%s.cmp", GameConfig.DataDir, CITY_CLIP_NAMES[clips[size_t(index)]]);
    // The flag is raised only when LoadSample reports 0 and the handle ends up set; on failure the
    // flag keeps the value it had.
    if (LoadSample(handle, 1, path, 0, 1, 0) == 0 && IsSampleHandleSet(handle)) MAP_CityClipPlaying = 1;
    TracePrint(400, 465, "#CS2 ", 0);
}

// ---- change marks ----------------------------------------------------------------------

std::string ChangeMarkText(double before, double after, double base)
{
    // Equal values give no mark at all, whatever the base.
    if (before == after) return "";
    // Base -1 measures the change against the old value itself. Before 2.0 and after 2.03 give p =
    // 0.03 / 2.0 * 100 = 1.5, shown as "(+1.50%)".
    if (base == -1) base = before;
    // A change from (or against) nothing has no percentage: its direction shows.
    if (base == -2 || base == 0) return after > before ? "(+)" : "(-)";
    // Fixed bases scale differently. With base 100, a figure going from 40 to 45 reads "(+5.00%)";
    // with base 1.0, a fraction going from 0.020 to 0.025 reads "(+0.50%)".
    const double p = (after - before) / base * 100;
    char text[40];
    if (p < 0) {
        // A change smaller than 0.01 percent is named in words instead of showing as 0.00.
        if (-p >= 0.01) std::snprintf(text, sizeof text, "(%.2lf%%)", p);
        else std::snprintf(text, sizeof text, "(Small Decrease)");
    } else {
        if (p >= 0.01) std::snprintf(text, sizeof text, "(+%.2lf%%)", p);
        else std::snprintf(text, sizeof text, "(Small Increase)");
    }
    return text;
}

// Follows ChangeMarkText's rules. The returned width counts the mark and one blank after it, even
// when nothing is drawn because x is -1 or no window exists.
int16_t ChangeMarkReal(double before, double after, double base, int16_t x, int16_t y)
{
    const std::string mark = ChangeMarkText(before, after, base);
    if (mark.empty()) return 0;
    if (x != -1 && MAP_StatsWindow) WindowText(MAP_StatsWindow, x, y, mark.c_str(), 1);
    return int16_t(mark.size() + 1);
}

// Integer figures are widened to double, so the same bases apply: before 100, after 150 and base
// -1 give "(+50.00%)".
int16_t ChangeMarkInt(int32_t before, int32_t after, int32_t base, int16_t x, int16_t y)
{
    return ChangeMarkReal(double(before), double(after), double(base), x, y);
}

// Counts how many of the ascending bounds the value reaches. 7.5 passes 0.1, 1 and 5, so the level
// is 3, "Moderate"; 40 or more gives 5, "Vital"; anything below 0.1 gives 0, "None".
int16_t StrategicLevelName(double value, char* text)
{
    static const char* const kNames[6] = {"None", "Minimal", "Low", "Moderate", "High", "Vital"};
    static const double kBounds[5] = {0.1, 1, 5, 10, 40};
    int16_t level = 0;
    while (level < 5 && value >= kBounds[level]) ++level;
    // text must hold at least nine bytes, the length of "Moderate" with its terminator.
    if (text) std::strcpy(text, kNames[level]);
    return level;
}

// ---- the pages ---------------------------------------------------------------------------

namespace {

// Window geometry for one page, in the order rear, right, front, left. It holds the corner the
// window moves to, a base width to which 8 pixels per character of the widest row are added, the
// height, the x of the value column, and the x from which a mark is placed after its value.
struct TPageLayout {
    int X, Y, WidthBase, Height, ValueColumn, MarkColumn;
};
const TPageLayout kLayouts[4] = {
    {145, 255, 306, 68, 262, 270},
    {0, 289, 266, 158, 222, 230},
    {65, 65, 306, 128, 262, 270},
    {160, 235, 266, 168, 222, 230},
};

// Formats one double through a printf format; anything past 79 characters is cut.
std::string Fmt(const char* format, double v)
{
    char text[80];
    std::snprintf(text, sizeof text, format, v);
    return text;
}

// The std::string is built in the return statement, while the local buffer still exists; Scaled
// and Whole work the same way.
std::string Dollars(double v)
{
    char text[40];
    return FormatScaledDollars(v, text);
}

std::string Scaled(double v)
{
    char text[40];
    return FormatScaledNumber(v, text);
}

std::string Whole(int32_t v)
{
    char text[40];
    return FormatNumber(v, text);
}

// Whole percentages get a fixed fraction, so 87 becomes "87.00%" and matches the two-decimal
// figures of the other rows.
std::string Percent(int v)
{
    char text[20];
    std::snprintf(text, sizeof text, "%d.00%%", v);
    return text;
}

// Decodes the raw country record and names its team leader. A leader outside the country range,
// such as a negative one, shows "None".
std::string LeaderName(const uint8_t* countryRec)
{
    TCountryRecord r;
    DecodeCountryRecord(countryRec, &r);
    const int16_t leader = TeamLeaderOf(&r);
    return leader >= 0 && leader < NUM_COUNTRIES ? CountryName(leader) : "None";
}

// Scales a total influence to a 0..9 step against the top power's, rounding half up: 30 against 60
// gives 4.5 + 0.5 = 5. With no positive top the step is 0, and a value above the top can pass 9.
int16_t RelativeInfluence(double ti, double top) { return top > 0 ? int16_t(std::trunc(ti / top * 9 + 0.5)) : 0; }

} // namespace

// Reads CITY_Levels, so BuildCity must already have run for the country on show. page & 3 keeps
// the index inside the four-entry table.
int StatsPageGroup(int page)
{
    static const int kLevel[4] = {CITY_GNP, CITY_MILITARY, CITY_PER_CAPITA, CITY_INFLUENCE};
    int group = CITY_Levels[kLevel[page & 3]];
    const uint8_t fallout = CITY_Levels[CITY_FALLOUT];
    // A fallout class (0..2) caps the group, and 255 means no fallout. A GNP level of 8 with
    // fallout class 1 plays group 1.
    if (fallout != 255 && fallout < group) group = fallout;
    return group;
}

// Every row carries its value. Marks are kept only in the summary's after view, where they compare
// the kept records (kc, kn, ks) with the current ones.
std::vector<TStatsRow> StatsPageRows(int page)
{
    const int16_t cur = GameState.CurrentCountry;
    const bool before = SUM_Active && SUM_ShowBefore;
    const bool marks = SUM_Active && !SUM_ShowBefore;
    // Slot 0 of the kept records is used for the US and slot 1 for any other country, the same
    // choice BuildCity and ChangedQuadrants make.
    const int k = cur == US_COUNTRY ? 0 : 1;
    const uint8_t* c = before ? SUM_CountryRecs[k] : CUR_CountryRec;
    const uint8_t* n = before ? SUM_NumbersRecs[k] : CUR_NumbersRec;
    const uint8_t* s = before ? SUM_StrategyRecs[k] : CUR_StrategyRec;
    const uint8_t* kc = SUM_CountryRecs[k];
    const uint8_t* kn = SUM_NumbersRecs[k];
    const uint8_t* ks = SUM_StrategyRecs[k];
    std::vector<uint8_t> cia;
    // Only the rear and front pages show literacy, so only they need the CIA data; a failed read
    // ends the program.
    if ((page == 0 || page == 2) && !ReadCiaData(&cia)) OopsExit("ERROR -- Cannot read CIADATA file.");
    const int literacy = CiaLiteracy(cia, cur);

    std::vector<TStatsRow> rows;
    // Outside the after view the mark argument is still computed but then dropped.
    auto row = [&](const char* label, std::string value, std::string mark = "") {
        rows.push_back({label, std::move(value), marks ? std::move(mark) : std::string(), ""});
    };
    auto realMark = [&](double b, double a, double base) { return ChangeMarkText(b, a, base); };
    // Figures are read at byte offsets in the raw records: f64 for 8-byte doubles, f32 for 4-byte
    // floats widened to double. ChangedQuadrants compares the same offsets, so a moved field has
    // to change in both places.
    auto f64 = [](const uint8_t* r, int at) { return GetF64(r + at); };
    auto f32 = [](const uint8_t* r, int at) { return double(GetF32(r + at)); };
    auto peaceName = [](const uint8_t* r) { return std::string(LevelName(PEACE_WAR_NAMES, LevelOf(GetF64(r + 145), 6))); };
    auto ethicName = [](const uint8_t* r) { return std::string(LevelName(ETHIC_NAMES, LevelOf(GetF32(r + 48), 6))); };
    auto ambitionName = [](const uint8_t* r) { return Trimmed(LevelName(AMBITION_NAMES, LevelOf(GetF32(r + 53), 6))); };
    auto policeName = [](const uint8_t* r) { return std::string(PoliceName(LevelOf(GetF64(r + 0), 4))); };
    char strategic[16];

    switch (page) {
    case 0:
        // The GNP is shown multiplied by 100000, but its mark uses the raw figures; with base -1
        // the ratio comes out the same.
        row(" Gross National Product (GNP):", Dollars(f64(c, 16) * 100000), realMark(f64(kc, 16), f64(c, 16), -1));
        row("Gross National Product Growth:", Fmt("%.2f%%", f32(n, 40) * 100), realMark(f32(kn, 40), f32(n, 40), 1.0));
        row("      Economic Threat Anxiety:", Fmt("%.2lf%%", f64(s, 24)), realMark(f64(ks, 24), f64(s, 24), 100));
        row("                Literacy Rate:", Percent(literacy));
        break;
    case 1: {
        const int16_t relation = RelationLevel(US_COUNTRY, cur);
        StrategicLevelName(f32(c, 198), strategic);
        row("       Military Spending:", Dollars(f64(c, 112)), realMark(f64(kc, 112), f64(c, 112), -1));
        // Manpower is stored in 4 unsigned bytes and shown through int32_t, both as the value and
        // in its mark.
        row("                Manpower:", Whole(int32_t(GetU32(n + 44))),
            realMark(double(int32_t(GetU32(kn + 44))), double(int32_t(GetU32(n + 44))), -1));
        // Peace level, strategic importance, nuclear level and, on this page, the CIM are named
        // levels: base -2 marks only the direction of a change.
        row("             Peace Level:", peaceName(c), realMark(f64(kc, 145), f64(c, 145), -2));
        row("    Strategic Importance:", strategic, realMark(f32(kc, 198), f32(c, 198), -2));
        row("   Nuclear Weapons Level:", LevelName(NUCLEAR_NAMES, GetI16(c + 193)),
            realMark(GetI16(kc + 193), GetI16(c + 193), -2));
        row("        Nuclear Spending:", Dollars(f64(c, 96)), realMark(f64(kc, 96), f64(c, 96), -1));
        row(" Military Threat Anxiety:", Fmt("%.2lf%%", f64(s, 8)), realMark(f64(ks, 8), f64(s, 8), 100));
        row("            Ethic Rating:", ethicName(n), realMark(f32(kn, 48), f32(n, 48), 6));
        row("         Ambition Rating:", ambitionName(n), realMark(f32(kn, 53), f32(n, 53), 6));
        // Ideology is one byte. When it changed, the mark is the old ideology's name in brackets
        // rather than a percentage.
        row("                Ideology:", IdeologyName(char(n[52])),
            kn[52] != n[52] ? std::string("[").append(IdeologyName(char(kn[52]))).append("]") : "");
        row("                     CIM:", RelationName(relation), realMark(SUM_RelationBefore, relation, -2));
        row("                Alliance:", LeaderName(c));
        row("  Nuclear Threat Anxiety:", Fmt("%.2lf%%", f64(s, 0)), realMark(f64(ks, 0), f64(s, 0), 100));
        break;
    }
    case 2:
        row("              Quality of Life:", Fmt("%.2f%%", f64(c, 177) * 100), realMark(f64(kc, 177), f64(c, 177), 1.0));
        row("                 Police Level:", policeName(n), realMark(f64(kn, 0), f64(n, 0), -2));
        row("                    Net Peace:", peaceName(c), realMark(f64(kc, 145), f64(c, 145), -2));
        row("                   Population:", Scaled(f64(n, 24)), realMark(f64(kn, 24), f64(n, 24), -1));
        row("       Population Growth Rate:", Fmt("%.2f%%", f32(n, 36) * 100), realMark(f32(kn, 36), f32(n, 36), -1));
        row("                Social Outcry:", Fmt("%.2lf%%", f64(n, 16)), realMark(f64(kn, 16), f64(n, 16), 100));
        row("            Per Capita Income:", Dollars(f64(c, 120)), realMark(f64(kc, 120), f64(c, 120), -1));
        row("                     Literacy:", Percent(literacy));
        row("        Social Threat Anxiety:", Fmt("%.2lf%%", f64(s, 32)), realMark(f64(ks, 32), f64(s, 32), 100));
        row("Gross National Product Growth:", Fmt("%.2f%%", f32(n, 40) * 100), realMark(f32(kn, 40), f32(n, 40), 1.0));
        break;
    default: {
        // The before view compares with the top influence kept when the summary began. Otherwise,
        // offset 158 of the world record names the top country, whose total influence at offset 32
        // is read now; a bad index or read ends the program.
        const double top = before ? SUM_TopInfluence : [] {
            const int16_t t = WORLD_Record ? GetI16(WORLD_Record + 158) : int16_t(-1);
            uint8_t rec[COUNTRY_REC_BYTES];
            if (t < 0 || t >= NUM_COUNTRIES || !ReadDataRecord(COUNTRY_FILE, rec, t)) OopsExit("MAPVIEW1:BUILDCITY(0)");
            return GetF64(rec + 32);
        }();
        const int16_t relation = RelationLevel(US_COUNTRY, cur);
        // Storing the relation here feeds the CIM test in ChangedQuadrants against
        // SUM_RelationBefore.
        SUM_RelationAfter = relation;
        const bool us = cur == US_COUNTRY;
        // Popularity exists only for the US; other countries show "NA" and no mark.
        row("              Popularity:", us ? Fmt("%.0f%%", std::trunc(GameState.Popularity)) : "NA",
            us ? realMark(SUM_Popularity, GameState.Popularity, 100) : "");
        row("                     LER:", Fmt("%.0f%%", std::trunc(f64(c, 169) * 100)), realMark(f64(kc, 169), f64(c, 169), 1.0));
        row("            Ethic Rating:", ethicName(n), realMark(f32(kn, 48), f32(n, 48), 6));
        row("         Ambition Rating:", ambitionName(n), realMark(f32(kn, 53), f32(n, 53), 6));
        // The TI mark compares 0..9 steps rather than raw influence, each step taken against its
        // own top power, with base 9: step 5 to step 6 reads "(+11.11%)".
        row("    Total Influence (TI):", Fmt("%.2f%%", f64(c, 32)),
            realMark(RelativeInfluence(f64(kc, 32), SUM_TopInfluence), RelativeInfluence(f64(c, 32), top), 9.0));
        row(" Military Influence (MI):", Fmt("%.2f%%", f64(c, 56)), realMark(f64(kc, 56), f64(c, 56), 100));
        row(" Economic Influence (EI):", Fmt("%.2f%%", f64(c, 88)), realMark(f64(kc, 88), f64(c, 88), 100));
        row("  Nuclear Influence (NI):", Fmt("%.2f%%", f64(c, 68)), realMark(f64(kc, 68), f64(c, 68), 100));
        row("       Military Spending:", Dollars(f64(c, 112)), realMark(f64(kc, 112), f64(c, 112), -1));
        row("                Ideology:", Trimmed(IdeologyName(char(n[52]))), kn[52] != n[52] ? "[Changed]" : "");
        // On this page the CIM uses base 7 and so gets a percentage, where page 1 only shows a
        // direction.
        row("                     CIM:", Trimmed(RelationName(relation)), realMark(SUM_RelationBefore, relation, 7));
        row("                Alliance:", LeaderName(c));
        row("            Police Level:", policeName(n), realMark(f64(kn, 0), f64(n, 0), -2));
        row("Political Threat Anxiety:", Fmt("%.2lf%%", f64(s, 16)), realMark(f64(ks, 16), f64(s, 16), 100));
        // The influence row is measured with the level against the first power.
        char measured[40];
        std::snprintf(measured, sizeof measured, "%.2f%%/%d", f64(c, 32), RelativeInfluence(f64(c, 32), top));
        // rows[4] is the Total Influence row, the fifth one pushed above; inserting a row ahead of
        // it would move the measured text onto another row.
        rows[4].Measured = measured;
        break;
    }
    }
    return rows;
}

namespace {

// Builds the rows, then sizes and fills the window. It then loops, playing city clips, until a
// mouse button or key is pressed, and fades the sound and closes the window on the way out.
void ShowStatsPage(int page)
{
    // Outside the summary the before view is switched off, so StatsPageRows reads the current
    // records.
    if (!SUM_Active) SUM_ShowBefore = 0;
    std::vector<TStatsRow> rows = StatsPageRows(page);
    size_t widest = 0;
    for (const TStatsRow& r : rows) {
        // Each row's width in characters is its Measured text when set, else its value, plus the
        // mark and one blank. A 10-character value with an 8-character mark counts 19, making the
        // window 19 * 8 + WidthBase pixels wide.
        const size_t mark = r.Mark.empty() ? 0 : r.Mark.size() + 1;
        widest = std::max(widest, (r.Measured.empty() ? r.Value.size() : r.Measured.size()) + mark);
    }
    const TPageLayout& l = kLayouts[page];
    // Without a window nothing is drawn and no sound plays.
    if (!MAP_StatsWindow) return;
    MoveWindow(MAP_StatsWindow, l.X, l.Y);
    ResizeControl(&MAP_StatsWindow->Head, int(widest) * 8 + l.WidthBase, l.Height);
    OpenWindow(MAP_StatsWindow);
    MW_TextAlign(MW_ALIGN_LEFT, MW_ALIGN_TOP);
    HideCursor();
    for (size_t i = 0; i < rows.size(); ++i) {
        // Rows are 10 pixels apart, starting at y 14; label, value and mark use colours 20, 255
        // and 1.
        const int y = 14 + 10 * int(i);
        WindowText(MAP_StatsWindow, 14, y, rows[i].Label.c_str(), 20);
        WindowText(MAP_StatsWindow, l.ValueColumn, y, rows[i].Value.c_str(), 255);
        if (rows[i].Mark.empty()) continue;
        // Page 3's ideology mark goes to a fixed spot. y 104 = 14 + 10 * 9 is the ideology row,
        // the tenth on that page.
        if (page == 3 && rows[i].Mark == "[Changed]")
            WindowText(MAP_StatsWindow, 300, 104, rows[i].Mark.c_str(), 1);
        else
            WindowText(MAP_StatsWindow, int(rows[i].Value.size()) * 8 + l.MarkColumn, y, rows[i].Mark.c_str(), 1);
    }
    ShowCursor();
    FlushEvents(-1);
    TSampleHandle clip;
    ClearSampleHandle(&clip);
    // The flag is zeroed so the loop starts a clip on its first pass.
    MAP_CityClipPlaying = 0;
    bool soundsFail = false;
    const int group = StatsPageGroup(page);
    for (;;) {
        TMwEvent ev;
        if (GetEvent(0, &ev) && (ev.Type & (MW_EVENT_BUTTON_DOWN | MW_EVENT_KEY_DOWN))) break;
        // A finished clip lowers the flag, and the same pass then starts another random clip of
        // the same group.
        if (MAP_CityClipPlaying && IsSampleDone(&clip)) MAP_CityClipPlaying = 0;
        // A clip that cannot be had is not asked for again on this page.
        if (!MAP_CityClipPlaying && !soundsFail && DBASE_SoundOn) {
            PlayCityAmbience(&clip, page, group, -1);
            // soundsFail is taken from the flag, which PlayCityAmbience raises only on a
            // successful load.
            soundsFail = !MAP_CityClipPlaying;
        }
        RunIdleTasks();
    }
    FlushEvents(-1);
    if (IsSampleHandleSet(&clip)) {
        // A clip that is still playing is faded before it is stopped; the handle is only touched
        // when it was set.
        if (MAP_CityClipPlaying) FadeSample(&clip, 1000, 10);
        StopSample(&clip, 0);
        ClearSampleHandle(&clip);
        MAP_CityClipPlaying = 0;
    }
    CloseWindow(MAP_StatsWindow);
}

} // namespace

// One click handler per quadrant of the overview picture, mapping to pages 0..3 in layout order.
void StatsPage_REAR(TControl*) { ShowStatsPage(0); }
void StatsPage_RIGHT(TControl*) { ShowStatsPage(1); }
void StatsPage_FRONT(TControl*) { ShowStatsPage(2); }
void StatsPage_LEFT(TControl*) { ShowStatsPage(3); }

// ---- the Country Locator -------------------------------------------------------------------

const int16_t LOCATOR_FIRST_COUNTRY[26] = {0,   9,   25,  40,  43,  50,  55,  66,  69,  77,  80,  86,  94,
                                           108, 117, 118, 127, 128, 131, 149, 158, 165, 168, 170, 170, 171};

namespace {
// The first member of a region's list in REGIONS.DAT, -1 none.
int16_t FirstCountryOfRegion(int16_t region)
{
    // Region membership is decoded afresh from the world's raw region data on every call.
    std::vector<TRegionBlock> blocks;
    if (!WORLD_RegionMembers ||
        !DecodeRegionMembers(WORLD_RegionMembers, size_t(WORLD_RegionMembersBytes), NUM_REGIONS, &blocks))
        return -1;
    // -1 also comes back for a region outside the decoded blocks, one with no members, or a first
    // member outside the country range.
    if (region < 0 || size_t(region) >= blocks.size() || blocks[size_t(region)].Members.empty()) return -1;
    const int16_t c = blocks[size_t(region)].Members[0].Country;
    return c >= 0 && c < NUM_COUNTRIES ? c : -1;
}

// The high byte holds the key's scan code. The grey cursor keys differ only by 0xE0 in the low
// byte, and LocatorStep accepts both forms.
constexpr int32_t KEY_UP = 0x4800, KEY_UP_GREY = 0x48E0, KEY_PAGE_UP = 0x4900, KEY_PAGE_UP_GREY = 0x49E0;
constexpr int32_t KEY_DOWN = 0x5000, KEY_DOWN_GREY = 0x50E0, KEY_PAGE_DOWN = 0x5100, KEY_PAGE_DOWN_GREY = 0x51E0;

// Only seven letters jump to a region; any other letter leaves the position where it is.
int16_t RegionByLetter(int letter, int16_t position)
{
    switch (letter) {
    case 'A': return 0;
    case 'E': return 4;
    case 'F': return 7;
    case 'I': return 11;
    case 'M': return 6;
    case 'O': return 16;
    case 'S': return 12;
    default: return position;
    }
}

const char* LocatorName(int16_t position, bool regions)
{
    return regions ? RegionName(position) : CountryName(position);
}

// The name is centred, so the old one is first overwritten with 32 blanks; otherwise a shorter new
// name would leave the ends of the old one visible.
void DrawLocatorName(TWindow* w, int16_t position, bool regions)
{
    MW_TextAlign(MW_ALIGN_CENTER, MW_ALIGN_TOP);
    WindowText(w, 150, 14, "                                ", 255);
    WindowText(w, 150, 14, LocatorName(position, regions), 255);
}

// The map views and the war room: the old selection comes off, the chosen
// country is selected and lit.
void LocateOnMap(int16_t country)
{
    // The crosshair comes off before any painting and is redrawn at its stored position at the
    // end.
    const bool cross = GameState.CrosshairDrawn != 0;
    if (cross) RemoveCrosshair();
    HideCursor();
    const int16_t old = GameState.CurrentCountry;
    // Under an overlay no area is saved: the old country takes its overlay colour back.
    const bool overlay = MAP_FilterShown || (GameState.ScreenCode == 601 && WAR_FilterOn);
    // With no overlay and no saved area, the old country is left as it was drawn.
    if (old != -1) {
        if (overlay) PaintCountry(old, MAP_CountryColour[old]);
        else if (MAP_SelectedArea) RestoreCountryArea(old, MAP_SelectedArea);
    }
    ReleaseHighlightAreas();
    GameState.HoverCountry = GameState.PointerCountry = -1;
    // The region is noted before SelectCountry, and the test below compares
    // GameState.CurrentRegion with it afterwards.
    const int16_t oldRegion = GameState.CurrentRegion;
    SelectCountry(country);
    // The war room's regional view, like the maps', follows the country to its region.
    const bool warRoom = GameState.ScreenCode == 601;
    const bool regional = GameState.ScreenCode == SCREEN_REGION_VIEW || (warRoom && WAR_RegionalView);
    // When a regional view has to move to another region, the whole map is drawn again, so the
    // country is neither saved nor painted here.
    if (regional && GameState.CurrentRegion != oldRegion) {
        if (warRoom) WarRoomRegionalView(nullptr); // its filter comes back over the new map
        else LoadMap(GameState.CurrentRegion, 1);
    } else {
        // The area under the country is saved before it is painted in the select colour, so the
        // next change of selection can put it back; under an overlay, the overlay colour is
        // repainted instead.
        if (!overlay) MAP_SelectedArea = SaveCountryArea(country);
        PaintCountry(country, GameState.SelectColour);
    }
    ShowCursor();
    FormatCountryTitle(country);
    ShowStatusText(1, MAP_CountryTitle, 1);
    // The war room's figures follow the new country only when its filter is off.
    if (GameState.ScreenCode == 601 && !WAR_FilterOn) RefreshWarFigures();
    if (cross) DrawMapCrosshair(GameState.CrosshairX, GameState.CrosshairY, 2);
}
} // namespace

// Enter gives -1 and Escape -2. Arrows move one place and page keys move ten, held to 0 and the
// last index: PAGE UP from 7 gives 0, and from 25 gives 15. A letter jumps to
// LOCATOR_FIRST_COUNTRY in country mode, or to RegionByLetter in region mode.
int16_t LocatorStep(int16_t position, int32_t key, bool regions)
{
    const int16_t last = regions ? NUM_REGIONS - 1 : NUM_COUNTRIES - 1;
    if (key == KEY_ENTER) return -1;
    if (key == KEY_ESC) return -2;
    if (key == KEY_UP || key == KEY_UP_GREY) return position > 0 ? int16_t(position - 1) : position;
    if (key == KEY_PAGE_UP || key == KEY_PAGE_UP_GREY) return int16_t(position >= 10 ? position - 10 : 0);
    if (key == KEY_DOWN || key == KEY_DOWN_GREY) return position < last ? int16_t(position + 1) : position;
    if (key == KEY_PAGE_DOWN || key == KEY_PAGE_DOWN_GREY) return int16_t(position + 10 <= last ? position + 10 : last);
    // Other keys are read by their low byte and folded to upper case by subtracting 32, so 'b'
    // (98) becomes 'B' (66).
    int letter = key & 0xFF;
    if (letter >= 'a' && letter <= 'z') letter -= 32;
    // Any key that is not a letter leaves the position unchanged, which the caller treats as no
    // move.
    if (letter < 'A' || letter > 'Z') return position;
    return regions ? RegionByLetter(letter, position) : LOCATOR_FIRST_COUNTRY[letter - 'A'];
}

// Runs only on the vortex outside its details, the world and region maps, screen 601, the overview
// outside a summary, and screens 301 and 701. On all of them it needs VORTEX_LocatorWindow.
void CountryLocator()
{
    const int32_t screen = GameState.ScreenCode;
    const bool vortex = screen == 100 && !VORTEX_InDetails;
    const bool maps = screen == SCREEN_WORLD_VIEW || screen == SCREEN_REGION_VIEW || screen == 601;
    const bool overview = screen == SCREEN_COUNTRY_VIEW && !SUM_Active;
    if (!vortex && !maps && !overview && screen != 301 && screen != 701) return;
    TWindow* w = VORTEX_LocatorWindow;
    if (!w) return;
    // Regions are walked only on the vortex while it shows regions; every other screen walks
    // countries.
    const bool regions = vortex && !VORTEX_ShowCountry;
    int16_t position = regions ? GameState.CurrentRegion : GameState.CurrentCountry;
    const int16_t last = regions ? NUM_REGIONS - 1 : NUM_COUNTRIES - 1;
    // A current position of -1, or one past the end, starts the walk at 0.
    if (position < 0 || position > last) position = 0;

    // The advisor animation is paused for the dialog and resumed once the window closes, whether
    // or not a choice was made.
    CallHook(SECTOR_Port.PauseAdvisorAnimation, int16_t(0));
    OpenWindow(w);
    DrawLocatorName(w, position, regions);
    MW_TextAlign(MW_ALIGN_LEFT, MW_ALIGN_TOP);
    const char* one = regions ? "Region" : "Country";
    const char* ten = regions ? "Regions" : "Countries";
    char line[60];
    WindowText(w, 14, 34, "UP ARROW     Move Backward", 255);
    // line is formatted once for the two single-step help lines and again for the two ten-step
    // ones.
    std::snprintf(line, sizeof line, "             1 %s", one);
    WindowText(w, 14, 44, line, 255);
    WindowText(w, 14, 64, "DOWN ARROW   Move Forward", 255);
    WindowText(w, 14, 74, line, 255);
    WindowText(w, 14, 94, "PAGE UP      Move Backward", 255);
    std::snprintf(line, sizeof line, "             10 %s", ten);
    WindowText(w, 14, 104, line, 255);
    WindowText(w, 14, 124, "PAGE DOWN    Move Forward", 255);
    WindowText(w, 14, 134, line, 255);
    WindowText(w, 14, 154, "ENTER        Go to Above Country", 255);
    WindowText(w, 14, 174, "ESC          Abort", 255);

    int16_t result;
    for (;;) {
        const int32_t key = WaitKeyOrClick(0);
        if (key == -1) continue; // a press is no key
        result = LocatorStep(position, key, regions);
        if (result < 0) break;
        // The name is redrawn only when the position actually moved, so repeated keys at an end
        // change nothing on screen.
        if (result != position) {
            position = result;
            DrawLocatorName(w, position, regions);
        }
    }
    CloseWindow(w);
    CallHook(SECTOR_Port.PauseAdvisorAnimation, int16_t(1));
    // Escape leaves the current selection untouched.
    if (result == -2) return;

    if (vortex) {
        // A region stands for its first country.
        SelectCountry(regions ? FirstCountryOfRegion(position) : position);
        // When regions are walked, the status line shows the region's name instead of a country
        // title.
        if (regions) {
            ShowStatusText(1, RegionName(position), 1);
        } else {
            FormatCountryTitle(position);
            ShowStatusText(1, MAP_CountryTitle, 1);
        }
        PlotEvents();
    } else if (maps) {
        LocateOnMap(position);
    } else if (overview) {
        // The overview is reached here only outside a summary, so BuildCity(0) draws the current
        // figures of the newly selected country.
        SUM_Country = position;
        SelectCountry(position);
        BuildCity(0);
        FormatCountryTitle(position);
        ShowStatusText(1, MAP_CountryTitle, 1);
    } else if (screen == 301) {
        SelectCountry(position);
        // Screen 301 redraws its hard data panel and loads the chosen country's factbook pane.
        DrawHardDataPanel();
        LoadFactbookPane(position);
    } else {
        SelectCountry(position);
        FormatCountryTitle(position);
        // The remaining screen, 701, passes the new country on through the sector port's
        // AdvisorsLocate hook.
        CallHook(SECTOR_Port.AdvisorsLocate);
    }
}
