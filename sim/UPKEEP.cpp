// Monthly upkeep, social acts and new governments.
#include "sim/UPKEEP.h"

#include <cmath>
#include <cstring>
#include <vector>

#include "engine/VEXILGUI.h"
#include "engine/timers.h"
#include "platform/mw.h"
#include "platform/fatal.h"
#include "engine/INTRFAC5.h"
#include "shell/datastore.h"
#include "shell/gamestate.h"
#include "sim/QSTUFF.h"
#include "sim/RELATION.h"
#include "sim/simworld.h"
#include "platform/crand.h"

// Rows are police levels 1 to 4 (PostSocialActs reads row p-1) and columns are unrest stages 1 to
// 10. Each entry is the percent chance that the stage becomes a candidate. For example, police
// level 2 at stage 3 reads 90, so the threshold is 10 and a roll of 1..100 passes 90 times in 100.
const int16_t UnrestStageChances[4][10] = {{100, 90, 30, 12, 6, 3, 2, 1, 1, 1},
                                           {100, 100, 90, 36, 18, 9, 6, 3, 2, 1},
                                           {100, 100, 100, 100, 63, 27, 18, 9, 6, 3},
                                           {17, 14, 8, 4, 3, 18, 12, 6, 4, 2}};
// Indexed by IdeologyIndex of a new government's letter. Each pair is the inclusive low and high
// ethic that DrawNewGovernment draws from; index 0 draws 4, 5 or 6.
const int16_t GovernmentEthicRanges[12][2] = {{4, 6}, {1, 2}, {3, 5}, {1, 1}, {3, 6}, {2, 3},
                                              {2, 4}, {1, 3}, {1, 3}, {2, 4}, {1, 2}, {1, 2}};

// Clamps in place. The first test is written as !(v >= lo) so that a NaN fails it and becomes lo,
// then passes the upper test unchanged.
template <typename T> static void Range(T& v, T lo, T hi)
{
    if (!(v >= lo)) v = lo;
    if (v > hi) v = hi;
}

// Pulls each figure back into its allowed interval before the monthly passes use it. An Owner
// outside 0..NUM_COUNTRIES-1 falls back to the country itself. The second ideology test compares
// as signed char, so a byte above 127 that the first test let through becomes 'A'.
static void MonthlyRanges(TCountryRecord& c, TCountryNumbers& n, int16_t self)
{
    Range(c.LER, 0.0, 1.0);
    Range(c.TotalInfluence, 0.0, 100.0);
    Range(c.EconomicInfluence, 0.0, 100.0);
    Range(c.NuclearInfluence, 0.0, 100.0);
    Range(c.MilitaryInfluence, 0.0, 100.0);
    c.GNP = AtLeastChecked(c.GNP, 0.0);
    Range(c.PeaceLevel, 1.0, 6.0);
    Range(n.PoliceLevel, 1.0, 4.0);
    Range(n.SocialOutcry, 0.0, 100.0);
    Range(n.PopulationGrowth, -100.0f, 100.0f);
    Range(n.GNPGrowth, -100.0f, 100.0f);
    if (n.Owner < 0 || n.Owner >= NUM_COUNTRIES) n.Owner = self;
    n.Population = AtLeastChecked(n.Population, 0.0);
    if (n.Ideology > 'M') n.Ideology = 'M';
    if ((signed char)n.Ideology < 'A') n.Ideology = 'A';
    Range(n.Ethic, 1.0f, 6.0f);
    Range(n.Ambition, 1.0f, 6.0f);
}

void ClampCountryRecords()
{
    SetCursorShape(CURSOR_BUSY);
    uint8_t* nums = GetDataFile(NUMBERS_FILE);
    // The country file is only asked for once the numbers file is open; either one missing ends
    // with the same exit code.
    uint8_t* cs = nums ? GetDataFile(COUNTRY_FILE) : nullptr;
    if (!nums || !cs) ExitProgram(179);
    for (int16_t i = 0; i < NUM_COUNTRIES; ++i) {
        TCountryRecord c;
        TCountryNumbers n;
        DecodeCountryRecord(cs + i * COUNTRY_REC_BYTES, &c);
        DecodeCountryNumbers(nums + i * NUMBERS_REC_BYTES, &n);
        MonthlyRanges(c, n, i);
        // Nudges a low LER upward at random. It applies only while LER is under 0.5, and o must
        // fall below LER*100. With LER 0.3, o of 1..29 passes, a 29% chance, and LER rises by
        // t/100, which is 0.01 to 0.08.
        int16_t o = RandomRange(1, 100);
        int16_t t = RandomRange(1, 8);
        if (o < c.LER * 100.0 && c.LER < 0.5) c.LER += t / 100.0;
        Range(c.LER, 0.0, 1.0);
        EncodeCountryRecord(&c, cs + i * COUNTRY_REC_BYTES);
        EncodeCountryNumbers(&n, nums + i * NUMBERS_REC_BYTES);
    }
    // Both files were rewritten and are released with 1; MonthlyCountryUpdate releases its
    // read-only region file with 0.
    ReleaseDataFile(COUNTRY_FILE, 1);
    ReleaseDataFile(NUMBERS_FILE, 1);
    SetCursorShape(0);
}

void MonthlyCountryUpdate()
{
    SetCursorShape(CURSOR_BUSY);
    uint8_t* nums = GetDataFile(NUMBERS_FILE);
    if (!nums) ExitProgram(114);
    uint8_t* cs = GetDataFile(COUNTRY_FILE);
    if (!cs) ExitProgram(115);
    uint8_t* rs = GetDataFile(REGION_FILE);
    if (!rs) ExitProgram(115);
    TWorldRecord w;
    GetWorldRecord(&w);
    for (int16_t i = 0; i < NUM_COUNTRIES; ++i) {
        TCountryRecord c;
        TCountryNumbers n;
        DecodeCountryRecord(cs + i * COUNTRY_REC_BYTES, &c);
        DecodeCountryNumbers(nums + i * NUMBERS_REC_BYTES, &n);
        MonthlyRanges(c, n, i);
        // q weights the region's top income and p weights the world's. q falls by 0.2 per point of
        // economic influence but not below 0.2. With influence 2, q = 0.6 and p = 0.4. With
        // influence 0, the target is the region's maximum alone. Any influence of 4 or more gives
        // 0.2 and 0.8.
        double q = 1.0 - 0.2 * c.EconomicInfluence;
        if (q < 0.2) q = 0.2;
        double p = 1.0 - q;
        int16_t r = CountryRegion(i);
        // A country outside the regions has only the world's term.
        double regionMax = 0.0;
        if (r >= 0 && r < NUM_REGIONS) {
            TRegionRecord rr;
            DecodeRegionRecord(rs + r * REGION_REC_BYTES, &rr);
            regionMax = rr.MaxPerCapitaIncome;
        } else {
            q = 0.0;
            p = 1.0;
        }
        double target = q * regionMax + p * w.MaxIncomeOfEconomies;
        // The gap is positive when the country earns below its blended target.
        n.IncomeGap = target - c.PerCapitaIncome;
        // Replaces the 1..4 value MonthlyRanges left with a figure from the ethic, which is 0 when
        // the world factor is 0. With ethic 2 and factor 3, (5 - 1.8) * 3 / 3 = 3.2. An ethic of 6
        // gives a negative result that is raised to 0, so here the range is 0..4.
        n.PoliceLevel = w.WorldEthicFactor == 0.0 ? 0.0 : (5.0 - 0.9 * n.Ethic) * 3.0 / w.WorldEthicFactor;
        if (!(n.PoliceLevel >= 0.0)) n.PoliceLevel = 0.0;
        if (n.PoliceLevel > 4.0) n.PoliceLevel = 4.0;
        // a is 1 at or below that income and shrinks in proportion above it. The tiny addend keeps
        // a zero income from dividing by zero.
        double a = 3704.0 / (c.PerCapitaIncome + 0.000001);
        if (a > 1.0) a = 1.0;
        double g = n.GNPGrowth;
        // Flooring growth at 0.003 caps b at 0.03 / 0.005 = 6. Then outcry = police * 25 * a * 36,
        // so even police level 1 with a = 1 gives 900, cut to 100. Growth of 0.028 gives b = 1 and
        // outcry = 25 * police * a.
        if (g < 0.003) g = 0.003;
        double b = 0.03 / (g + 0.002);
        n.SocialOutcry = n.PoliceLevel * 25.0 * a * b * b;
        if (!(n.SocialOutcry >= 0.0)) n.SocialOutcry = 0.0;
        if (n.SocialOutcry > 100.0) n.SocialOutcry = 100.0;
        EncodeCountryRecord(&c, cs + i * COUNTRY_REC_BYTES);
        EncodeCountryNumbers(&n, nums + i * NUMBERS_REC_BYTES);
    }
    ReleaseDataFile(COUNTRY_FILE, 1);
    ReleaseDataFile(NUMBERS_FILE, 1);
    ReleaseDataFile(REGION_FILE, 0);
    SetCursorShape(0);
}

void PostSocialActs()
{
    SetCursorShape(CURSOR_BUSY);
    uint8_t* nums = GetDataFile(NUMBERS_FILE);
    if (!nums) ExitProgram(117);
    int count = 0;
    for (int16_t i = 0; i < NUM_COUNTRIES; ++i) {
        TCountryNumbers n;
        DecodeCountryNumbers(nums + i * NUMBERS_REC_BYTES, &n);
        int16_t a = RandomRange(0, 60);
        int16_t b = RandomRange(1, 2);
        // A country needs outcry above 40 to have any chance. With outcry 70, a must be 0..29 (30
        // of 61 values) and b must be 2 (half), so about 25%.
        if (!(a + 40 < n.SocialOutcry && b == 2)) continue;
        int stages[10], found = 0;
        for (int k = 1; k <= 10; ++k) {
            // A threshold of 100 can never be beaten by a 1..100 roll. A police level below 1,
            // which MonthlyCountryUpdate can produce, therefore yields no stage and no event.
            int threshold = 100;
            // Police levels round to rows 1..4; 4.5 and above count as row 4.
            if (n.PoliceLevel >= 1.0 && n.PoliceLevel <= 5.0) {
                // Rounds half up: 2.4 gives row 2 and 2.5 gives row 3.
                int p = (int)std::trunc(n.PoliceLevel + 0.5);
                if (p > 4) p = 4;
                threshold = 100 - UnrestStageChances[p - 1][k - 1];
            }
            int16_t r = RandomRange(1, 100);
            if (r > threshold) stages[found++] = k;
        }
        if (found == 0) continue;
        // Each passing stage is equally likely to be the one queued.
        int16_t pick = RandomRange(0, (int16_t)(found - 1));
        int16_t days = RandomRange(0, 28);
        int16_t hours = RandomRange(1, 23);
        TQueueRec q{};
        // The delay is 0..28 days plus 1..23 hours after the current game time. The days are
        // widened to 64 bits before multiplying.
        q.timevalue = QueueTimeAfter(GAME_EPOCH + GameState.GameSeconds, int64_t(days) * 86400 + hours * 3600);
        q.EventType = ET_SOCIAL_ACTION;
        q.eventcode = (int16_t)stages[pick];
        // A social act names the country as both actor and victim.
        q.ActingCountry = q.VictimCountry = i;
        q.RecordStatus = RS_PENDING;
        q.oldambition = n.Ambition;
        q.oldethic = n.Ethic;
        std::memset(q.WhoKnew, 0xFF, 3);
        q.Parent = -1;
        q.Probability = 1.0;
        q.VVCaseId = -1;
        AddQueueEntry(&q);
        ++count;
    }
    // In debug mode the count is drawn right-aligned, followed by a five-second pause.
    if (GameState.DebugLogsOn) {
        MW_TextAlign(MW_ALIGN_RIGHT, MW_ALIGN_TOP);
        DrawText(638, 348, Fmt("Soc Acts=%d", count).c_str(), 255);
        WaitSeconds(5.0f);
    }
    // Sorted once after all adds rather than per entry.
    SortQueue();
    SetCursorShape(0);
    // Only read, so it is released with 0.
    ReleaseDataFile(NUMBERS_FILE, 0);
}

// Keeps 'G' when the old government was 'G'. Otherwise it redraws until a letter is not 'G' or
// 'D', is not 'E', 'F' or 'M' outside region 11, and, while avoidHostile is set, is not hostile to
// the old letter. The first non-hostile draw clears avoidHostile even if that letter is then
// rejected, so later redraws may be hostile.
void DrawNewGovernment(uint8_t avoidHostile, TCountryNumbers* numbers, int16_t region)
{
    char old = numbers->Ideology;
    char c = 'G';
    if (old != 'G') {
        for (;;) {
            int16_t k = RandomRange(0, 11);
            c = IdeologyLetters[k];
            if (c == 'G') continue;
            if (region != 11 && (c == 'E' || c == 'F' || c == 'M')) continue;
            if (avoidHostile) {
                if (IdeologyAffinity(c, old) != AFF_HOSTILE) avoidHostile = 0;
                else continue;
            }
            if (c == 'D') continue;
            break;
        }
    }
    numbers->Ideology = c;
    int idx = IdeologyIndex(c);
    int lo = GovernmentEthicRanges[idx][0], hi = GovernmentEthicRanges[idx][1];
    TWorldRecord w;
    GetWorldRecord(&w);
    // When even the lowest value is above the limit the draw cannot end: take the lowest.
    int16_t v;
    // With a world factor of 2.5 the limit is 3.5. The range 4..6 then gives 4 directly, while
    // 3..5 redraws until it gets 3.
    if (lo > w.WorldEthicFactor + 1.0) v = (int16_t)lo;
    else {
        do {
            v = RandomRange((int16_t)lo, (int16_t)hi);
        } while (v > w.WorldEthicFactor + 1.0);
    }
    numbers->Ethic = (float)v;
}
