// Relations and ideology judgements of two countries.
#include "sim/RELATION.h"

#include <cmath>
#include <cstring>

#include "platform/fatal.h"
#include "shell/datastore.h"
#include "shell/records.h"
#include "sim/simworld.h"
#include "platform/crand.h"

// Twelve letters from A to M, skipping I. They follow the order of IdeologyNames and of the rows
// in both affinity tables.
const char IdeologyLetters[13] = "ABCDEFGHJKLM";
const char IdeologyNames[12][24] = {"Capitalism",         "Communism",
                                    "Socialism",          "Facism",
                                    "Democratic Islam",   "Fundamental Islam",
                                    "Zionism",            "Imperialism",
                                    "Developing Capitalism", "Democratic Nationalism",
                                    "Centralized Nationalism", "Centralized Islam"};
const char* const RelationNames[7] = {"Enmity",      "Rivalry",    "Competition",        "Indifference",
                                      "Cooperation", "Friendship", "Harmony of interest"};
// Rows are zero-padded strings; a blank row befriends nothing.
const char HostileIdeologies[12][10] = {"BDF",  "CAHJDEFM", "HB", "BGFA", "HFB", "EHADB",
                                        "DMKL", "KLBCJEF",  "BH", "HG",   "HG",  "GB"};
const char FriendlyIdeologies[12][4] = {"AGJ", " ", "C", "D", "E", "F", "A", " ", "A", "K", " ", "M"};

// Returns the table row for a letter, or -1 for any letter not in IdeologyLetters.
int IdeologyIndex(char letter)
{
    for (int i = 0; i < 12; ++i)
        if (IdeologyLetters[i] == letter) return i;
    return -1;
}

// Stops at width as well as at a NUL, since a row that fills its width has no terminator.
static bool RowHas(const char* row, int width, char x)
{
    for (int i = 0; i < width && row[i]; ++i)
        if (row[i] == x) return true;
    return false;
}

// The row comes from y and is searched for x, so swapping the arguments can change the answer. An
// unknown y uses row 0, and hostile wins when x is in both rows. For example, x 'A' and y 'B'
// search "CAHJDEFM" and return hostile.
int16_t IdeologyAffinity(char x, char y)
{
    int row = IdeologyIndex(y);
    if (row < 0) row = 0;
    if (RowHas(HostileIdeologies[row], 10, x)) return AFF_HOSTILE;
    if (RowHas(FriendlyIdeologies[row], 4, x)) return AFF_FRIENDLY;
    return AFF_NEUTRAL;
}

static bool Pair(int16_t a, int16_t b, int16_t x, int16_t y) { return (a == x && b == y) || (a == y && b == x); }

int16_t RelationLevel(int16_t a, int16_t b)
{
    uint8_t ca[COUNTRY_REC_BYTES], cb[COUNTRY_REC_BYTES], na[NUMBERS_REC_BYTES], nb[NUMBERS_REC_BYTES];
    // Any of the four records missing ends the program with code 104.
    if (!ReadDataRecord(COUNTRY_FILE, ca, a) || !ReadDataRecord(COUNTRY_FILE, cb, b) ||
        !ReadDataRecord(NUMBERS_FILE, na, a) || !ReadDataRecord(NUMBERS_FILE, nb, b))
        ExitProgram(104);
    TCountryRecord rc[2];
    TCountryNumbers rn[2];
    DecodeCountryRecord(ca, &rc[0]);
    DecodeCountryRecord(cb, &rc[1]);
    DecodeCountryNumbers(na, &rn[0]);
    DecodeCountryNumbers(nb, &rn[1]);

    // The country with the greater total influence counts as stronger. On a tie, b counts as
    // stronger.
    int si = rc[0].TotalInfluence > rc[1].TotalInfluence ? 0 : 1;
    int wi = 1 - si;
    int16_t sc = si == 0 ? a : b, wc = si == 0 ? b : a;
    const TCountryRecord &S = rc[si], &W = rc[wi];
    const TCountryNumbers &SN = rn[si], &WN = rn[wi];

    int distance = std::abs(S.IdeologyStanding - W.IdeologyStanding);
    bool sameTeam = (S.Bloc & TEAM_MASK) == (W.Bloc & TEAM_MASK);
    TWorldRecord world;
    GetWorldRecord(&world);
    auto dominant = [&](int16_t c) {
        // Scans the dominant group until a -1 entry or NUM_MAJOR_POWERS entries.
        for (int i = 0; i < NUM_MAJOR_POWERS && world.DominantMilitaryGroup[i] != -1; ++i)
            if (world.DominantMilitaryGroup[i] == c) return true;
        return false;
    };
    bool sDom = dominant(sc), wDom = dominant(wc);

    int base;
    double sti = S.TotalInfluence, wti = W.TotalInfluence;
    // Picks the base by tiers of the stronger side's total influence (50, 5, 1), then by the
    // weaker side's influence and team.
    if (sti >= 50.0) {
        base = (int)std::trunc(1.0 + SN.Ethic);
    } else if (sti >= 5.0 && (wti >= 5.0 || W.MilitaryInfluence >= 5.0)) {
        base = (sDom && wDom) ? 9 : sDom ? 5 : wDom ? 2 : 4;
    } else if (sti >= 5.0) {
        if (sameTeam)
            base = (W.EconomicInfluence >= 4.4 || wti >= 4.0 || W.RegionalInfluence > 10.0) ? 6 : 5;
        else if (W.Bloc != 0)
            base = W.RegionalInfluence >= 15.0 ? 5 : 6;
        else
            base = W.RegionalInfluence >= 5.0 ? 6 : 7;
    } else if (sti >= 1.0) {
        if (S.Bloc != 0) {
            if (wti >= 1.0) base = sameTeam ? 6 : 7;
            else base = sameTeam ? 5 : 7;
        } else {
            if (wti >= 1.0) base = W.Bloc == 0 ? 7 : 6;
            else base = W.Bloc == 0 ? 5 : 6;
        }
    } else {
        if (sameTeam) base = (int)std::trunc(WN.Ethic + 3.0 + SN.Ethic);
        else if (S.RegionalInfluence < 5.0) base = 4;
        else {
            // For example, ethics 3 and 4 give a half of 3, so base is 3..6 depending on the draw.
            int half = (int)std::trunc((WN.Ethic + SN.Ethic) * 0.5);
            int16_t r = RandomRange(0, 3);
            base = half + r;
        }
    }

    // For example, base 6 with a standing distance of 2 gives 4, and a shared ideology raises it
    // to 5.
    int level = base - distance;
    if (SN.Ideology == WN.Ideology) level += 1;
    // Pair matches the two countries in either order.
    if (Pair(a, b, 162, 75)) level += 1;
    if (SN.Ideology == 'H' || WN.Ideology == 'H') level -= 1;
    // Truncation halves toward zero, so 5 becomes 2.
    if ((wc == 75 && SN.Ideology == 'L') || (sc == 75 && WN.Ideology == 'K')) level = (int)std::trunc(level * 0.5);
    if (Pair(a, b, 70, 118)) level -= 2;
    if (Pair(a, b, 167, 31)) level -= 3;
    if (Pair(a, b, 70, 31)) level -= 3;
    if (Pair(a, b, 60, 156)) level -= 3;
    // Clamped to 1..7 before the affinity limits below.
    if (level < 1) level = 1;
    if (level > 7) level = 7;

    // Counts as moderate only when both countries have ethic above 2 and ambition below 5.
    bool moderate = WN.Ethic > 2.0f && WN.Ambition < 5.0f && SN.Ethic > 2.0f && SN.Ambition < 5.0f;
    // Friendly ideologies raise levels under 4 to 4, or to 3 if not moderate. Hostile ones cap the
    // level at 3. Neutral ones keep it in 2..5, with a floor of 3 when moderate.
    switch (IdeologyAffinity(SN.Ideology, WN.Ideology)) {
    case AFF_FRIENDLY:
        if (level < 4) level = moderate ? 4 : 3;
        break;
    case AFF_HOSTILE:
        if (level >= 4) level = 3;
        break;
    default:
        if (level > 5) level = 5;
        else if (level < 3) level = moderate ? 3 : 2;
        break;
    }
    return (int16_t)level;
}
