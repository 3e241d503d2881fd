// The staff report driver: template, work tables, fillers and printout.
#include "advisors/staffreport.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "advisors/advservices.h"
#include "advisors/reportfields.h"
#include "advisors/reportfillers.h"
#include "engine/INTRFAC5.h"
#include "engine/mediapath.h"
#include "platform/dos.h"
#include "platform/fatal.h"
#include "platform/mw.h"
#include "shell/curcountry.h"
#include "shell/datastore.h"
#include "shell/records.h"

// Null between builds. BuildStaffReport fills it with zeroed rows before the first filler runs, so
// any slot a pass does not write reads as zero for the kind's filler.
TReportCountryRow* RPT_CountryRows = nullptr;
TReportRegionRow* RPT_RegionRows = nullptr;
// FillFromCountries writes these on every build. Slot 0 is the running whole-number sum of the
// country field at offset 128, slot 1 is the sum of RPT_Tally, and slot 2 is the sum of the byte
// at offset 144. Each is narrowed to int16_t at the end.
int16_t RPT_WorldCounts[3] = {};
// The sum of the float at offset 198 over all countries, reset at the start of every country pass
// whatever the kind.
double RPT_WorldStrategicValue = 0;
// Reset on every country pass, but summed only in a defense build, and only from values above
// 1e-10.
double RPT_WorldNuclearSpending = 0;
// Written only by CIA builds. FillFromStrategies sums five strategy fields into it, and
// BuildStaffReport divides each sum by 174 after the asset pass.
double RPT_WorldMeans[5] = {};
// Written only by economic builds: the Value[1]-weighted sum of Figure[0], divided by the world
// record's scaled figure.
double RPT_WorldGrowth = 0;
// Stays all -1 until a defense build ranks the countries.
int16_t RPT_TopTen[10] = {-1, -1, -1, -1, -1, -1, -1, -1, -1, -1};
// Only SetStateTally, in a state build, writes it. FillFromCountries adds it into
// RPT_WorldCounts[1] for every kind, so other kinds see zeros or the last state build's values.
uint8_t RPT_Tally[NUM_COUNTRIES] = {};
// Filled only by a state build, from the U.S. strategy record and the U.S. country row.
TUSSnapshot RPT_USSnapshot = {};
TStaffReportResult ADV_ReportResult = {};

static const char* const ADVICEL_FILE = "advicel.fil";
constexpr int ADVICEL_LINES = 28;
constexpr int ADVICEL_CHARS = 73;

// Post numbers below 4 pass through unchanged and higher ones move up one. For example, post 3
// gives kind 3 and post 5 gives kind 6.
int16_t ReportKindOfPost(int16_t post)
{
    return post >= 4 ? (int16_t)(post + 1) : post;
}

// Any view other than 1 or 2, including 0, gives 'w'.
static char ViewLetter(int16_t view)
{
    return view == 1 ? 'r' : view == 2 ? 'c' : 'w';
}

// The message is drawn at (320, 140) in colour 255, using whatever text alignment is in force, and
// then the program exits. Callers therefore need no path after a failure.
[[noreturn]] static void FailWith(const std::string& message, int16_t code)
{
    DrawText(320, 140, message.c_str(), 255);
    ExitProgram(code);
}

// ---- the template ---------------------------------------------------------------------

std::string ReportTemplateName(const std::string& pattern, int16_t kind, int16_t view)
{
    // Padding to eight characters lets positions 6 and 7 be overwritten even for a short pattern.
    // With the pattern "report__.txt", kind 3 in view 2 gives "report3c.txt", and kind 0 gives
    // "report0.txt" because the chief of staff's name keeps only seven characters and has no view
    // letter. The kind digit assumes a kind from 0 to 9.
    std::string name = pattern;
    if (name.size() < 8) name.resize(8, ' ');
    name[6] = (char)('0' + kind);
    if (kind == REPORT_CHIEF_OF_STAFF) return name.substr(0, 7) + ".txt";
    name[7] = ViewLetter(view);
    return name;
}

static void LoadTemplate(const std::vector<std::string>& lines, int16_t kind)
{
    // Cleared first, so a news build starts from empty text with no template file.
    RPT_Text.clear();
    if (kind == REPORT_NEWS) return;
    const std::string name = ReportTemplateName(lines[0], kind, GameState.MAP_ViewKind);
    // A name that MediaRelativeIsSafe rejects is handled exactly like a file that cannot be
    // opened: the program ends with the second phrase line.
    FILE* f = MediaRelativeIsSafe(name.c_str()) ? Dos_fopen(name.c_str(), "rb") : nullptr;
    if (!f) FailWith(lines[1], 99);
    // At most REPORT_TEMPLATE_BYTES (5000) bytes are read. Any longer template is cut there
    // without notice.
    char block[REPORT_TEMPLATE_BYTES];
    size_t n = std::fread(block, 1, sizeof block, f);
    std::fclose(f);
    RPT_Text.assign(block, n);
    // A zero byte ends the text, as it ends the template's string.
    size_t z = RPT_Text.find('\0');
    if (z != std::string::npos) RPT_Text.resize(z);
}

// ---- the work tables ----------------------------------------------------------------------

static const uint8_t* TakeWhole(int id, const std::string& message)
{
    // The caller owns the view returned and must hand it back with ReleaseDataFile. With an empty
    // message the program exits without drawing anything.
    const uint8_t* data = GetDataFile(id);
    if (!data) {
        if (message.empty()) ExitProgram(99);
        FailWith(message, 99);
    }
    return data;
}

static double Positive(double v)
{
    return v > 1e-10 ? v : 0.0;
}

// Copies, for each country, only the record fields the kind's filler reads, into fixed Value,
// Whole, Figure and Bloc slots of its row. It also gathers the world totals on every pass,
// whatever the kind. Later passes and AddMembers read these rows, so this pass must run first.
static void FillFromCountries(int16_t kind, int16_t view, const std::string& message)
{
    const uint8_t* file = TakeWhole(COUNTRY_FILE, message);
    RPT_WorldNuclearSpending = 0;
    RPT_WorldStrategicValue = 0;
    std::fill(std::begin(RPT_WorldCounts), std::end(RPT_WorldCounts), (int16_t)0);
    int32_t strategic = 0;
    int32_t tally = 0, bonus = 0;
    for (int c = 0; c < NUM_COUNTRIES; ++c) {
        const uint8_t* C = file + (size_t)c * COUNTRY_REC_BYTES;
        TReportCountryRow& r = RPT_CountryRows[c];
        switch (kind) {
        case REPORT_CHIEF_OF_STAFF:
            r.Value[0] = GetF64(C + 32);
            r.Value[1] = GetF64(C + 120);
            r.Value[3] = GetF64(C + 145);
            r.Bloc = C[197];
            break;
        case REPORT_NATIONAL_SECURITY:
            r.Value[0] = 0;
            r.Value[1] = GetF64(C + 56);
            r.Value[2] = GetF64(C + 8);
            r.Value[3] = GetF64(C + 32);
            r.Value[4] = 0;
            r.Value[13] = GetF64(C + 68);
            r.Value[14] = GetF64(C + 88);
            r.Bloc = C[197];
            break;
        case REPORT_STATE:
            r.Value[0] = GetF32(C + 198);
            r.Value[1] = GetF64(C + 32);
            // The double at offset 128 is truncated toward zero into a 16-bit whole.
            r.Whole[1] = (int16_t)GetF64(C + 128);
            r.Whole[0] = C[144];
            r.Bloc = C[197];
            // The same 100000 scale is applied to this field in the economic case, and to the
            // world record's figure in FillFromNumbers.
            r.Value[15] = GetF64(C + 16) * 100000.0;
            break;
        case REPORT_DEFENSE:
            r.Value[0] = GetF64(C + 56);
            r.Value[2] = Positive(GetF64(C + 112));
            r.Value[4] = GetF64(C + 68);
            // When the value is not above 1e-10, Value[5] keeps its zero from the allocation and
            // nothing is added to the world total.
            if (GetF64(C + 96) > 1e-10) {
                r.Value[5] = GetF64(C + 96);
                RPT_WorldNuclearSpending += GetF64(C + 96);
            }
            r.Whole[0] = GetI16(C + 193);
            r.Value[6] = GetF64(C + 145);
            break;
        case REPORT_NEWS:
            r.Value[0] = GetF64(C + 32);
            r.Bloc = C[197];
            break;
        case REPORT_CIA:
            r.Value[5] = GetF64(C + 32);
            // Only view 2 needs these extra fields. In other views they stay zero.
            if (view == 2) {
                r.Value[8] = GetF64(C + 120);
                r.Value[12] = Positive(GetF64(C + 112));
                r.Value[14] = Positive(GetF64(C + 96));
            }
            break;
        case REPORT_ECONOMIC:
            r.Value[0] = GetF64(C + 120);
            r.Value[1] = GetF64(C + 16) * 100000.0;
            r.Value[2] = GetF64(C + 177);
            r.Value[4] = GetF64(C + 120);
            r.Value[5] = GetF64(C + 145);
            // The row records its own country number.
            r.Whole[0] = (int16_t)c;
            r.Value[7] = GetF64(C + 88);
            r.Value[14] = GetF64(C + 177);
            r.Value[15] = GetF64(C + 185);
            if (view == 2) {
                r.Value[3] = Positive(GetF64(C + 112));
                r.Bloc = C[197];
            }
            break;
        default: break;
        }
        // The running sum is cut to a whole number after every addition.
        strategic = (int32_t)((double)strategic + GetF64(C + 128));
        tally += RPT_Tally[c];
        bonus += C[144];
        RPT_WorldStrategicValue += GetF32(C + 198);
    }
    RPT_WorldCounts[0] = (int16_t)strategic;
    RPT_WorldCounts[1] = (int16_t)tally;
    RPT_WorldCounts[2] = (int16_t)bonus;
    // The ranking reads the ratings straight from the mapped records, so it must run before the
    // release below. It needs at least ten countries.
    if (kind == REPORT_DEFENSE) {
        // The ten of the highest military rating, largest first; equal
        // ratings keep the lower country number first.
        std::vector<int16_t> order(NUM_COUNTRIES);
        for (int c = 0; c < NUM_COUNTRIES; ++c) order[(size_t)c] = (int16_t)c;
        std::stable_sort(order.begin(), order.end(), [file](int16_t a, int16_t b) {
            return GetF64(file + (size_t)a * COUNTRY_REC_BYTES + 56) > GetF64(file + (size_t)b * COUNTRY_REC_BYTES + 56);
        });
        for (int i = 0; i < 10; ++i) RPT_TopTen[i] = order[(size_t)i];
    }
    // After this release, the `file` pointer must not be read again.
    ReleaseDataFile(COUNTRY_FILE, 0);
}

// Set from the U.S. strategy record's field at offset 80 on every strategy pass, and read only by
// the CIA asset pass. FillFromStrategies must therefore run before FillFromAssets.
static double USEspionageBudget = 0;

static void FillFromStrategies(int16_t kind, int16_t view, const std::string& message)
{
    const uint8_t* file = TakeWhole(STRATEGY_FILE, message);
    // Only a CIA build resets and refills the means. Other kinds leave them as they were.
    if (kind == REPORT_CIA) std::fill(std::begin(RPT_WorldMeans), std::end(RPT_WorldMeans), 0.0);
    for (int c = 0; c < NUM_COUNTRIES; ++c) {
        const uint8_t* S = file + (size_t)c * STRATEGY_REC_BYTES;
        TReportCountryRow& r = RPT_CountryRows[c];
        switch (kind) {
        case REPORT_NATIONAL_SECURITY:
            // The five fields are taken in reverse. With i = 0 the offset is 32, and with i = 4 it
            // is 0, so Value[5] holds offset 32 and Value[9] holds offset 0. The state and
            // economic cases use the same reversed order.
            for (int i = 0; i < 5; ++i) r.Value[5 + i] = GetF64(S + 32 - 8 * i);
            r.Value[10] = GetF64(S + 72);
            break;
        case REPORT_STATE:
            // These five fields are taken in forward order, from offsets 120 through 152.
            for (int i = 0; i < 5; ++i) r.Value[4 + i] = GetF64(S + 120 + 8 * i);
            for (int i = 0; i < 5; ++i) r.Value[9 + i] = GetF64(S + 32 - 8 * i);
            break;
        case REPORT_CIA:
            for (int i = 0; i < 5; ++i) {
                r.Value[i] = GetF64(S + 32 - 8 * i);
                RPT_WorldMeans[i] += r.Value[i];
            }
            if (view == 2) r.Value[10] = Positive(GetF64(S + 40));
            break;
        case REPORT_ECONOMIC:
            for (int i = 0; i < 5; ++i) r.Value[9 + i] = GetF64(S + 32 - 8 * i);
            break;
        default: break;
        }
    }
    const uint8_t* us = file + (size_t)US_COUNTRY * STRATEGY_REC_BYTES;
    USEspionageBudget = GetF64(us + 80);
    if (kind == REPORT_STATE) {
        RPT_USSnapshot.Country = US_COUNTRY;
        // Bloc and TotalInfluence come from the U.S. row that the state case of FillFromCountries
        // filled (offsets 197 and 32), so that pass must come first.
        RPT_USSnapshot.Bloc = RPT_CountryRows[US_COUNTRY].Bloc;
        RPT_USSnapshot.TotalInfluence = RPT_CountryRows[US_COUNTRY].Value[1];
        RPT_USSnapshot.MilitaryAidBudget = GetF64(us + 88);
        RPT_USSnapshot.EconomicAidBudget = GetF64(us + 96);
        RPT_USSnapshot.HumanitarianAidBudget = GetF64(us + 104);
        RPT_USSnapshot.NuclearAidBudget = GetF64(us + 112);
        RPT_USSnapshot.IntelligenceAidBudget = GetF64(us + 56);
    }
    ReleaseDataFile(STRATEGY_FILE, 0);
}

static void FillFromNumbers(int16_t kind, int16_t view, const std::string& message)
{
    const uint8_t* file = TakeWhole(NUMBERS_FILE, message);
    double weighted = 0;
    for (int c = 0; c < NUM_COUNTRIES; ++c) {
        const uint8_t* N = file + (size_t)c * NUMBERS_REC_BYTES;
        TReportCountryRow& r = RPT_CountryRows[c];
        switch (kind) {
        case REPORT_CHIEF_OF_STAFF:
            r.Value[2] = GetF64(N + 24);
            r.Figure[0] = GetF32(N + 48);
            r.Figure[1] = GetF32(N + 53);
            r.Whole[1] = GetI16(N + 57);
            r.Mark = N[52];
            break;
        case REPORT_NATIONAL_SECURITY:
            r.Mark = N[52];
            r.Figure[1] = GetF32(N + 53);
            r.Value[12] = GetF64(N + 16);
            break;
        case REPORT_STATE:
            r.Value[14] = GetF64(N + 16);
            // ' ' when the 16-bit value at offset 57 equals the country's own number, 'Y' for any
            // other value.
            r.Mark = GetI16(N + 57) == c ? ' ' : 'Y';
            break;
        case REPORT_DEFENSE:
            r.Manpower = GetU32(N + 44);
            break;
        case REPORT_NEWS:
            r.Mark = N[52];
            break;
        case REPORT_CIA:
            if (view == 2) {
                // The unsigned 32-bit count is scaled by 100000 as a double, so it cannot wrap.
                r.Value[7] = (double)GetU32(N + 32) * 100000.0;
                r.Figure[0] = GetF32(N + 40);
                r.Manpower = GetU32(N + 44);
            }
            r.Figure[1] = GetF32(N + 53);
            break;
        case REPORT_ECONOMIC:
            r.Figure[0] = GetF32(N + 40);
            r.Figure[1] = GetF32(N + 48);
            r.Value[6] = GetF64(N + 0);
            // Value[1] was set by the economic case of FillFromCountries in this build. Countries
            // at or below zero add nothing. For example, Value[1] of 200 and 300 with Figure[0] of
            // 2 and 4 give 1600; against a world figure of 500 the growth is 3.2.
            if (r.Value[1] > 0) weighted += r.Value[1] * r.Figure[0];
            break;
        default: break;
        }
    }
    if (kind == REPORT_ECONOMIC) {
        // With no world record, or a zero figure, the growth is zero rather than a division by
        // zero.
        const double world = WORLD_Record ? GetF64(WORLD_Record + 0) * 100000.0 : 0.0;
        RPT_WorldGrowth = world != 0 ? weighted / world : 0.0;
    }
    ReleaseDataFile(NUMBERS_FILE, 0);
}

static void FillFromRegions(int16_t kind, int16_t view)
{
    // Unlike the other passes, a missing region file ends the program without drawing a message.
    const uint8_t* file = GetDataFile(REGION_FILE);
    if (!file) ExitProgram(99);
    for (int g = 0; g < NUM_REGIONS; ++g) {
        const uint8_t* R = file + (size_t)g * REGION_REC_BYTES;
        TReportRegionRow& r = RPT_RegionRows[g];
        // Every region's member slots are reset to -1 for every kind before AddMembers fills them.
        std::fill(std::begin(r.Members), std::end(r.Members), (int16_t)-1);
        const double gnp = GetF64(R + 0) * 100000.0;
        const double population = GetF64(R + 8);
        // A region with zero population gets a per-capita value of zero.
        const double perCapita = population != 0 ? gnp / population : 0.0;
        switch (kind) {
        case REPORT_NATIONAL_SECURITY:
            r.RegionValue[7] = GetF64(R + 24);
            r.RegionValue[8] = GetF64(R + 40);
            for (int i = 0; i < 15; ++i) r.RegionList[i] = GetI16(R + 104 + 2 * i);
            break;
        case REPORT_STATE:
            // These are the sums AddMembers adds into for a state build, so they start at zero
            // here.
            r.RegionWhole[0] = r.RegionWhole[1] = r.RegionWhole[2] = 0;
            r.RegionValue[3] = 0;
            r.RegionValue[13] = 0;
            break;
        case REPORT_DEFENSE:
            r.RegionValue[8] = r.RegionValue[9] = r.RegionValue[4] = r.RegionValue[5] = 0;
            r.RegionValue[6] = GetF64(R + 16);
            break;
        case REPORT_CIA:
            for (int i = 14; i <= 18; ++i) r.RegionValue[i] = 0;
            if (view == 2) {
                r.RegionValue[3] = 0;
                r.RegionValue[0] = gnp;
                r.RegionValue[1] = perCapita;
                r.RegionValue[9] = 0;
                r.RegionValue[6] = GetF64(R + 16);
            }
            break;
        case REPORT_ECONOMIC:
            r.RegionValue[1] = perCapita;
            r.RegionValue[0] = gnp;
            r.RegionValue[2] = 0;
            r.RegionValue[9] = 0;
            r.RegionValue[10] = GetF64(R + 80);
            r.RegionValue[11] = GetF64(R + 88);
            r.RegionValue[12] = GetF64(R + 96);
            r.RegionValue[13] = perCapita;
            r.RegionValue[3] = 0;
            break;
        default: break;
        }
    }
    ReleaseDataFile(REGION_FILE, 0);
}

// Decodes the region membership blob and lists each region's members into its row, adding the
// kind's country values into region sums. With no blob, or fewer decoded blocks than regions, the
// remaining regions keep a member count of zero and all slots at -1. The country rows must already
// be filled.
static void AddMembers(int16_t kind, int16_t view)
{
    std::vector<TRegionBlock> blocks;
    if (WORLD_RegionMembers)
        DecodeRegionMembers(WORLD_RegionMembers, (size_t)WORLD_RegionMembersBytes, NUM_REGIONS, &blocks);
    for (size_t g = 0; g < blocks.size() && g < (size_t)NUM_REGIONS; ++g) {
        TReportRegionRow& r = RPT_RegionRows[g];
        int16_t n = 0;
        for (const TRegionMember& m : blocks[g].Members) {
            // A member beyond the table or outside the world is not taken.
            if (n >= REPORT_REGION_MEMBERS || m.Country < 0 || m.Country >= NUM_COUNTRIES) continue;
            r.Members[n++] = m.Country;
            TReportCountryRow& c = RPT_CountryRows[m.Country];
            switch (kind) {
            case REPORT_CHIEF_OF_STAFF:
                // A country marked 'C' in several regions ends with the last such region's number.
                if (m.Kind == 'C') c.Whole[0] = (int16_t)g;
                break;
            case REPORT_NATIONAL_SECURITY:
                r.RegionValue[3] += c.Value[3];
                break;
            case REPORT_STATE:
                r.RegionValue[3] += c.Value[1];
                r.RegionValue[13] += c.Value[0];
                // These region sums are 16-bit and are narrowed after each addition.
                r.RegionWhole[0] = (int16_t)(r.RegionWhole[0] + c.Whole[1]);
                r.RegionWhole[1] = (int16_t)(r.RegionWhole[1] + RPT_Tally[m.Country]);
                r.RegionWhole[2] = (int16_t)(r.RegionWhole[2] + c.Whole[0]);
                break;
            case REPORT_DEFENSE:
                r.RegionValue[8] += c.Value[0];
                r.RegionValue[9] += c.Value[2];
                r.RegionValue[4] += c.Value[4];
                r.RegionValue[5] += c.Value[5];
                break;
            case REPORT_CIA:
                if (view == 2) {
                    r.RegionValue[3] += c.Value[5];
                    r.RegionValue[9] += c.Value[12];
                }
                r.RegionValue[2] += c.Figure[1];
                for (int i = 0; i < 5; ++i) r.RegionValue[14 + i] += c.Value[i];
                break;
            case REPORT_ECONOMIC:
                r.RegionValue[3] += c.Value[7];
                if (view == 2) r.RegionValue[9] += c.Value[3];
                r.RegionValue[2] += c.Figure[0];
                break;
            default: break;
            }
        }
        r.MemberCount = n;
        // CIA slots 14 to 18 and economic slot 2 become averages over the members taken. A region
        // with no members keeps its zero sums, so nothing is divided by zero.
        if (n > 0 && kind == REPORT_CIA)
            for (int i = 14; i <= 18; ++i) r.RegionValue[i] /= n;
        if (n > 0 && kind == REPORT_ECONOMIC) r.RegionValue[2] /= n;
    }
}

static void FillFromMoreNums(int16_t kind, int16_t view, const std::string& message)
{
    const uint8_t* file = TakeWhole(MORENUMS_FILE, message);
    for (int c = 0; c < NUM_COUNTRIES; ++c) {
        const uint8_t* M = file + (size_t)c * MORENUMS_REC_BYTES;
        TReportCountryRow& r = RPT_CountryRows[c];
        if (kind == REPORT_NATIONAL_SECURITY) {
            r.Value[11] = GetF64(M + 4);
            r.Figure[0] = GetF32(M + 0);
        } else if (kind == REPORT_ECONOMIC && view == 2) {
            const float f = GetF32(M + 12);
            // Value[1] is the scaled figure that FillFromCountries set for an economic build. For
            // example, f = 0.25 with Value[1] = 800 gives 200; a float at or below zero gives 0.
            r.Value[8] = f > 0 ? f * r.Value[1] : 0.0;
        }
    }
    ReleaseDataFile(MORENUMS_FILE, 0);
}

// Sums fifteen consecutive 16-bit entries starting at entry `first` (byte offset 2 × first) and
// scales the total by 1000000. The callers use blocks starting at 0, 15, 30, 45 and 60.
static double AidSum(const uint8_t* A, int first)
{
    double s = 0;
    for (int i = first; i < first + 15; ++i) s += GetI16(A + 2 * i);
    return s * 1000000.0;
}

static void FillFromAssets(int16_t kind, int16_t view, const std::string& message)
{
    const uint8_t* file = TakeWhole(ASSET_FILE, message);
    const int16_t region = GameState.CurrentRegion;
    // When the current region is out of range, no region's members get aid sums.
    const TReportRegionRow* members =
        region >= 0 && region < NUM_REGIONS ? &RPT_RegionRows[region] : nullptr;
    if (kind == REPORT_CIA) {
        // Each non-U.S. row takes entry 75 + slot of its asset record, or 0 when MajorPowerSlot
        // gives a negative slot.
        const int16_t slot = MajorPowerSlot(US_COUNTRY);
        for (int c = 0; c < NUM_COUNTRIES; ++c) {
            const uint8_t* A = file + (size_t)c * ASSET_REC_BYTES;
            if (c == US_COUNTRY) {
                // The U.S. row instead takes its own budget in millions, clamped to the 16-bit
                // range and then truncated. For example, 2.5e9 gives 2500.
                double e = USEspionageBudget / 1000000.0;
                RPT_CountryRows[c].Whole[0] = (int16_t)std::clamp(e, -32768.0, 32767.0);
            } else {
                RPT_CountryRows[c].Whole[0] = slot >= 0 ? GetI16(A + 2 * (75 + slot)) : 0;
            }
        }
    }
    // Only the current region's members, and only in view 2, get the aid sums. Every other row
    // keeps zero in those slots.
    if (view == 2 && members) {
        for (int i = 0; i < members->MemberCount; ++i) {
            const int16_t c = members->Members[i];
            const uint8_t* A = file + (size_t)c * ASSET_REC_BYTES;
            TReportCountryRow& r = RPT_CountryRows[c];
            if (kind == REPORT_DEFENSE) {
                r.Value[7] = AidSum(A, 45);
                r.Value[8] = AidSum(A, 60);
            } else if (kind == REPORT_CIA) {
                r.Value[6] = AidSum(A, 0);
                r.Value[9] = AidSum(A, 15);
                r.Value[11] = AidSum(A, 30);
                r.Value[13] = AidSum(A, 45);
                r.Value[15] = AidSum(A, 60);
            }
        }
    }
    ReleaseDataFile(ASSET_FILE, 0);
}

static void SetStateTally()
{
    // Each pair is a country number and the value stored for it. The country numbers must stay
    // below NUM_COUNTRIES.
    static const int16_t kTally[][2] = {{6, 2},   {19, 1},  {31, 2},  {37, 4},  {52, 1},  {55, 3},
                                        {70, 1},  {71, 1},  {111, 1}, {123, 1}, {129, 22}, {140, 53},
                                        {162, 1}, {171, 5}, {172, 1}, {173, 1}};
    // The whole table is cleared first, so only the listed countries are nonzero.
    std::fill(std::begin(RPT_Tally), std::end(RPT_Tally), (uint8_t)0);
    for (const auto& t : kTally) RPT_Tally[t[0]] = (uint8_t)t[1];
}

// ---- the printout -------------------------------------------------------------------------

void PrintoutName(int16_t kind, int16_t view, char out[16])
{
    // A kind outside 0 to 9 is written as '0'.
    const char digit = (char)('0' + (kind >= 0 && kind <= 9 ? kind : 0));
    // For example, kind 0 gives "OutBuf0.prt", and kind 5 in view 1 gives "OutBuf5r.prt".
    if (kind == REPORT_CHIEF_OF_STAFF)
        std::snprintf(out, 16, "OutBuf%c.prt", digit);
    else
        std::snprintf(out, 16, "OutBuf%c%c.prt", digit, ViewLetter(view));
}

// The printout goes into the current directory whenever ADVISOR_PRINTOUTS is
// set, whatever its value.
static void WritePrintout(int16_t kind)
{
    if (!Dos_GetEnv("ADVISOR_PRINTOUTS")) return;
    std::string text;
    // The copy keeps RPT_Text itself unchanged for the display buffer. If the copy cannot be
    // allocated, the program exits with 351.
    try {
        text = RPT_Text;
    } catch (const std::bad_alloc&) {
        ExitProgram(351);
    }
    // Each '@' and the two characters after it become two spaces and a newline, so "ab@xyc"
    // becomes "ab  \nc". When fewer than two characters follow, spaces are added first. The search
    // resumes at the replaced position, which now holds a space, and an '@' among the two consumed
    // characters is swallowed.
    for (size_t p = text.find('@'); p != std::string::npos; p = text.find('@', p)) {
        if (text.size() < p + 3) text.resize(p + 3, ' ');
        text.replace(p, 3, "  \n");
    }
    char name[16];
    PrintoutName(kind, GameState.MAP_ViewKind, name);
    // Binary mode writes each newline as the single byte placed above.
    FILE* f = Dos_fopen(name, "wb");
    if (!f) ExitProgram(99);
    std::fwrite(text.data(), 1, text.size(), f);
    std::fclose(f);
}

// ---- the build ------------------------------------------------------------------------------

void BuildStaffReport(int16_t kind)
{
    // For an out-of-range kind, nothing is loaded or changed, including ADV_ReportBuffer.
    if (kind < 0 || kind >= REPORT_KINDS) return;
    std::vector<std::string> lines = LoadPhraseLines(ADVICEL_FILE, ADVICEL_LINES, ADVICEL_CHARS, 350);
    const int16_t view = GameState.MAP_ViewKind;
    // The audit is reset before the template loads, so the count added below covers only this
    // build.
    ResetMarkerAudit();
    LoadTemplate(lines, kind);
    // The tally must be set before FillFromCountries, which sums it into the world counts.
    if (kind == REPORT_STATE) SetStateTally();
    // Until this call the caller's alignment holds. Under GenerateStaffReport that is right
    // alignment, and it applies to a FailWith message drawn while the template loads.
    MW_TextAlign(MW_ALIGN_CENTER, MW_ALIGN_BASELINE);

    // The rows are zeroed here because each pass writes only its kind's slots, and fillers and
    // region sums read the rest as zero.
    RPT_CountryRows = (TReportCountryRow*)std::calloc(NUM_COUNTRIES, sizeof(TReportCountryRow));
    if (!RPT_CountryRows) FailWith(lines[2], 99);
    FillFromCountries(kind, view, lines[3]);
    FillFromStrategies(kind, view, lines[9]);
    FillFromNumbers(kind, view, lines[9]);
    RPT_RegionRows = (TReportRegionRow*)std::calloc(NUM_REGIONS, sizeof(TReportRegionRow));
    if (!RPT_RegionRows) FailWith(lines[4], 99);
    FillFromRegions(kind, view);
    AddMembers(kind, view);
    // These conditions match the only branches inside FillFromMoreNums that write anything.
    if (kind == REPORT_NATIONAL_SECURITY || (kind == REPORT_ECONOMIC && view == 2))
        FillFromMoreNums(kind, view, lines[10]);
    // The asset pass reads the current region's members and USEspionageBudget, so it must follow
    // AddMembers and the strategy pass.
    if (kind == REPORT_CIA || (kind == REPORT_DEFENSE && view == 2)) FillFromAssets(kind, view, lines[11]);
    if (kind == REPORT_CIA)
        for (double& m : RPT_WorldMeans) m /= 174.0;

    switch (kind) {
    case REPORT_CHIEF_OF_STAFF: FillChiefOfStaffReport(); break;
    case REPORT_NATIONAL_SECURITY:
        FillSecurityReport();
        FillSecurityFigures();
        FillInfluenceReport();
        break;
    case REPORT_STATE: FillStateReport(); break;
    case REPORT_DEFENSE: FillDefenseReport(); break;
    case REPORT_NEWS: FillNewsReport(); break;
    case REPORT_CIA: FillIntelligenceReport(); break;
    case REPORT_ECONOMIC: FillEconomicReport(); break;
    default: break;
    }
    // Markers still present after the filler has run are added to the audit.
    RPT_Audit.Leftover += CountMarkers(RPT_Text);

    // The pointers are nulled together with the free, so between builds the tables read as absent.
    std::free(RPT_CountryRows);
    RPT_CountryRows = nullptr;
    std::free(RPT_RegionRows);
    RPT_RegionRows = nullptr;

    // The printout takes the full text, before it is cut to the display buffer.
    WritePrintout(kind);

    // The report shown is cut to the buffer the game keeps for it.
    if (!ADV_ReportBuffer) {
        // The buffer is allocated on the first build and reused by every later one.
        ADV_ReportBuffer = (char*)std::malloc(ADV_REPORT_BYTES);
        if (!ADV_ReportBuffer) ExitProgram(188);
    }
    // At most ADV_REPORT_BYTES − 1 characters are kept, so the terminating zero always fits.
    const size_t n = std::min(RPT_Text.size(), (size_t)ADV_REPORT_BYTES - 1);
    std::memcpy(ADV_ReportBuffer, RPT_Text.data(), n);
    ADV_ReportBuffer[n] = 0;
}

void GenerateStaffReport(int16_t kind)
{
    MW_TextAlign(MW_ALIGN_RIGHT, MW_ALIGN_BASELINE);
    BuildStaffReport(kind);
    ADV_ReportResult.Start = ADV_ReportBuffer;
    // strlen stops at the first zero, so Length is the copied text's length. End points one past
    // its last character.
    ADV_ReportResult.Length = (int32_t)std::strlen(ADV_ReportBuffer);
    ADV_ReportResult.End = ADV_ReportBuffer + ADV_ReportResult.Length;
    ADV_ReportResult.FirstLine = ADV_ReportBuffer;
    ADV_ReportResult.Top = ADV_ReportBuffer;
    MW_TextAlign(MW_ALIGN_CENTER, MW_ALIGN_BASELINE);
}

void ClearStaffReportResult()
{
    // Only the length is cleared. The pointers still point into ADV_ReportBuffer.
    ADV_ReportResult.Length = 0;
}
