// Checked conversions, names and the U.S. summary shared by the rules.
#include "sim/simworld.h"

#include <cmath>
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <vector>

#include "platform/dos.h"
#include "sim/RELATION.h"
#include "platform/crand.h"

int16_t MSG_USColour = 20;
int16_t MSG_ForeignColour = 20;
// This is a reference, not a second value: a write through either name changes the same colour.
int16_t& ForeignMessageColour = MSG_ForeignColour;
const char* const MSG_SummaryNote =
    "I have prepared an executive summary.  All changes as a result of this action will be highlighted.";

// There is one starting peace level per region, in region-number order.
int16_t RegionPeaceLevels[NUM_REGIONS] = {5, 3, 3, 4, 5, 4, 4, 3, 3, 3, 1, 2, 2, 3, 3, 3, 4};
uint8_t NuclearAftermathYears = 0;
int16_t GAME_EndReason = 0;
uint8_t TEAM_MASK = 0x7F;

// This table maps action codes 0..24 to the five categories that CategoryAnxiety reads: 0-6
// social, 7-11 economic, 12-16 political, 17-21 military and 22-24 nuclear.
const int16_t ACTION_CATEGORY[25] = {0, 0, 0, 0, 0, 0, 0, 1, 1, 1, 1, 1, 2,
                                     2, 2, 2, 2, 3, 3, 3, 3, 3, 4, 4, 4};

// For example, v = 3e10 with floor 0 gives INT32_MAX; v = -7.8 with floor 0 truncates to -7 and is
// then raised to 0; NaN gives the floor directly.
int32_t TruncChecked(double v, int32_t floor)
{
    if (std::isnan(v)) return floor;
    double t = std::trunc(v);
    int32_t r;
    // The bounds are tested on the double before any cast, so a value out of range never reaches
    // the int32_t conversion.
    if (t >= 2147483647.0) r = INT32_MAX;
    else if (t <= -2147483648.0) r = INT32_MIN;
    else r = (int32_t)t;
    return r < floor ? floor : r;
}

double AtLeastChecked(double v, double floor)
{
    if (std::isnan(v) || v < floor) return floor;
    return v;
}

void GetWorldRecord(TWorldRecord* w)
{
    if (WORLD_Record) DecodeWorldRecord(WORLD_Record, w);
    else std::memset(w, 0, sizeof *w);
}

void PutWorldRecord(const TWorldRecord* w)
{
    if (WORLD_Record) EncodeWorldRecord(w, WORLD_Record);
}

// A number out of range, or a name not yet read, gives "" instead of null, so callers can print
// the result unchecked.
const char* CountryName(int16_t c)
{
    if (c < 0 || c >= NUM_COUNTRIES || !WORLD_CountryNames[c]) return "";
    return WORLD_CountryNames[c];
}

const char* RegionName(int16_t r)
{
    if (r < 0 || r >= NUM_REGIONS || !WORLD_RegionNames[r]) return "";
    return WORLD_RegionNames[r];
}

static std::vector<std::string> g_adjectives;
// The flag is set before the file is opened, so a missing cadjs.txt is tried only once until
// ForgetCountryAdjectives clears both the flag and the cache.
static bool g_adjectivesRead = false;

void ForgetCountryAdjectives()
{
    g_adjectives.clear();
    g_adjectivesRead = false;
}

std::string CountryAdjective(int16_t c)
{
    if (!g_adjectivesRead) {
        g_adjectivesRead = true;
        FILE* f = Dos_fopen("cadjs.txt", "r");
        if (f) {
            char line[128];
            // At most NUM_COUNTRIES lines are taken, one per country in order. Trailing CR and LF
            // are stripped so files with either line ending read alike.
            while (g_adjectives.size() < (size_t)NUM_COUNTRIES && std::fgets(line, sizeof line, f)) {
                size_t n = std::strlen(line);
                while (n && (line[n - 1] == '\n' || line[n - 1] == '\r')) line[--n] = 0;
                g_adjectives.emplace_back(line);
            }
            std::fclose(f);
        }
    }
    // A country past the file's last line, or one whose line is empty, falls back to its plain
    // name.
    if (c >= 0 && (size_t)c < g_adjectives.size() && !g_adjectives[c].empty()) return g_adjectives[c];
    return CountryName(c);
}

void RefreshUSSummary(const TCountryRecord& c, const TCountryNumbers& n, const TCountryStrategy& s)
{
    // With no summary present this does nothing; otherwise it copies the fields and computes
    // nothing.
    if (!CUR_USSummary) return;
    TUSSummary* u = CUR_USSummary;
    u->LER = c.LER;
    u->TotalInfluence = c.TotalInfluence;
    u->MilitaryInfluence = c.MilitaryInfluence;
    u->EconomicInfluence = c.EconomicInfluence;
    u->QualityOfLife = c.QualityOfLife;
    u->MilitaryAidBudget = s.MilitaryAidBudget;
    u->EconomicAidBudget = s.EconomicAidBudget;
    u->HumanitarianAidBudget = s.HumanitarianAidBudget;
    u->NuclearAidBudget = s.NuclearAidBudget;
    u->IntelligenceAidBudget = s.IntelligenceAidBudget;
    u->Ethic = n.Ethic;
    u->Ideology = n.Ideology;
}

int16_t TeamLeaderOfTeam(int t)
{
    // Teams are numbered from 1, and team t reads TeamLeaders[t - 1]; a stored leader outside the
    // country range also gives -1.
    if (t < 1 || t > NUM_MAJOR_POWERS) return -1;
    TWorldRecord w;
    GetWorldRecord(&w);
    int16_t l = w.TeamLeaders[t - 1];
    return (l >= 0 && l < NUM_COUNTRIES) ? l : -1;
}

void IdeologyPair(char actor, char victim, int16_t* factor, int16_t* weight)
{
    int16_t f, w;
    if (actor == victim) {
        f = 5;
        w = 80;
    } else {
        switch (IdeologyAffinity(actor, victim)) {
        case AFF_HOSTILE: f = 1; w = 10; break;
        case AFF_FRIENDLY: f = 4; w = 40; break;
        default: f = 2; w = 20; break;
        }
    }
    // Either output pointer may be null, so a caller can ask for the factor or the weight alone.
    if (factor) *factor = f;
    if (weight) *weight = w;
}

double CategoryAnxiety(const TCountryStrategy& s, int16_t code)
{
    // A code outside 0..24 gives 0.0 without indexing the table; category 4 is handled by the
    // default branch, which returns nuclear anxiety.
    if (code < 0 || code > 24) return 0.0;
    switch (ACTION_CATEGORY[code]) {
    case 0: return s.SocialThreatAnxiety;
    case 1: return s.EconomicThreatAnxiety;
    case 2: return s.PoliticalThreatAnxiety;
    case 3: return s.MilitaryThreatAnxiety;
    default: return s.NuclearThreatAnxiety;
    }
}

std::string Fmt(const char* format, ...)
{
    va_list ap;
    va_start(ap, format);
    va_list ap2;
    // The first vsnprintf consumes ap, so the second pass needs its own copy, taken before the
    // first pass.
    va_copy(ap2, ap);
    int n = std::vsnprintf(nullptr, 0, format, ap);
    va_end(ap);
    // A negative length from a format error yields an empty string. Passing n + 1 lets vsnprintf
    // put its terminator on the string's own closing null.
    std::string s(n > 0 ? (size_t)n : 0, '\0');
    if (n > 0) std::vsnprintf(s.data(), (size_t)n + 1, format, ap2);
    va_end(ap2);
    return s;
}

int16_t RandomRangeOrHi(int16_t lo, int16_t hi)
{
    // An empty or reversed range returns hi without a draw, so the random sequence does not
    // advance.
    if (lo >= hi) return hi;
    return RandomRange(lo, hi);
}

double GetWorldPeace()
{
    TWorldRecord w;
    // With no resident record, the level read is 0.
    GetWorldRecord(&w);
    return w.WorldPeaceLevel;
}
