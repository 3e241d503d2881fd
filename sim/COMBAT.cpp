// Wars and troops: war files, build-up, daily battles and the end of wars.
#include "sim/COMBAT.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include <sys/stat.h>

#include "engine/VEXILGUI.h"
#include "shell/msgbox.h"
#include "platform/dos.h"
#include "platform/fatal.h"
#include "engine/INTRFAC5.h"
#include "shell/curcountry.h"
#include "shell/datastore.h"
#include "sim/GENACTON.h"
#include "sim/QSTUFF.h"
#include "sim/REACTION.h"
#include "sim/RELATION.h"
#include "sim/simport.h"
#include "sim/simwork.h"
#include "platform/crand.h"

// These words are indexed by side value: attacking, defending, observing. RefreshWarFigures guards
// the index with Side < 3.
const char* const SideWords[3] = {"attacking", "defending", "observing"};

// The buffer is owned outside this code. WarReport and AppendWarReportLine append to it only when
// it is set.
std::string* WAR_ReportText = nullptr;
// Set from the port's U.S. war state in RefreshWarFigures, and zeroed by SurrenderWar in the war
// room.
int16_t WAR_State = 0;
// The target level DeployTroops uses for U.S. deployments. A negative value is treated as 0.
int32_t WAR_TroopLevel = 0;

// BattleOdds picks a row from 0 to 20. The columns are: kill rate of the favoured side, kill rate
// of the other side, popularity rate for the other side, popularity rate for the favoured side.
// The war room divides all four by 6.
const double WAR_Table[21][4] = {
    {0.04, 0.08, -0.25, -0.025},      {0.035, 0.05, -0.125, -0.0125},  {0.03, 0.04, 0.00025, -0.003},
    {0.025, 0.03, 0.00125, -0.004},   {0.03, 0.02, 0.0025, -0.006},    {0.035, 0.015, 0.0075, -0.0075},
    {0.04, 0.012, 0.01, -0.01},       {0.045, 0.009, -0.0125, -0.0125}, {0.05, 0.007, -0.015, -0.0225},
    {0.06, 0.004, 0.0175, -0.025},    {0.07, 0.003, 0.02, -0.05},      {0.08, 0.002, 0.0225, -0.075},
    {0.09, 0.001, 0.025, -0.1},       {0.1, 0.0009, 0.03, -0.125},     {0.11, 0.0008, -0.035, -0.175},
    {0.12, 0.0007, -0.04, -0.225},    {0.13, 0.0006, 0.045, -0.275},   {0.14, 0.0005, 0.05, -0.325},
    {0.15, 0.0004, 0.0625, -0.375},   {0.16, 0.0003, 0.065, -0.425},   {0.21, 0.0001, 0.075, -0.5},
};

// For odds Q at or below 1, the row is the count of thresholds above Q. Q = 0.5 is below 0.86,
// 0.72 and 0.58, which gives row 3. Q near 0 is below all of them and gives row 20.
const float WAR_OddsThresholds[20] = {0.86f,    0.72f,    0.58f,     0.44f,    0.30f,   0.16f,   0.02f,
                                      0.01f,    0.005f,   0.0025f,   0.0012f,  0.0006f, 0.0003f, 0.00015f,
                                      0.00008f, 0.00004f, 0.00002f,  0.00001f, 0.000005f, 0.0000025f};

// ---- small helpers -----------------------------------------------------------

void WarReport(const std::string& text)
{
    // Text is kept only while the war room is open and a buffer exists. Otherwise it is dropped
    // silently.
    if (GameState.InWarRoom && WAR_ReportText) WAR_ReportText->append(text);
}

static const char* Name(int16_t c) { return CountryName(c); }
// Lets a sentence use a pronoun when the country is the United States.
static const char* NameOr(int16_t c, const char* us) { return c == US_COUNTRY ? us : CountryName(c); }

static void WarMessage(const std::string& text, int16_t colour)
{
    // Every message goes to the transcript before the box is shown, and only the low byte of the
    // colour reaches the box.
    TranscriptLine("message: " + text);
    ShowMessageBox(text.c_str(), (float)GameState.MessageSeconds, (uint8_t)(colour & 0xFF), 0);
}

static uint8_t WarAsk(const std::string& text)
{
    uint8_t a = AskYesNo(text.c_str());
    // The answer is logged with the question, so the transcript shows each yes or no decision.
    TranscriptLine("question: " + text + (a ? " -> yes" : " -> no"));
    return a;
}

static int16_t LeaderOf(const TCountryRecord& c) { return TeamLeaderOf(&c); }

// ---- the war files -------------------------------------------------------------

// The file's bytes; false when it does not open (a missing file).
static bool ReadWhole(const char* name, std::vector<uint8_t>* bytes)
{
    // The function returns true whenever the file opens. An empty file or a short read leaves
    // bytes empty, so both decode as zero records.
    bytes->clear();
    FILE* f = Dos_fopen(name, "rb");
    if (!f) return false;
    std::fseek(f, 0, SEEK_END);
    long n = std::ftell(f);
    std::fseek(f, 0, SEEK_SET);
    if (n > 0) {
        bytes->resize((size_t)n);
        if (std::fread(bytes->data(), 1, (size_t)n, f) != (size_t)n) bytes->clear();
    }
    std::fclose(f);
    return true;
}

static std::vector<uint8_t> ReadWhole(const char* name)
{
    std::vector<uint8_t> bytes;
    ReadWhole(name, &bytes);
    return bytes;
}

// A crash while the file is written leaves the old file whole.
static void WriteWholeAtomic(const char* name, const std::vector<uint8_t>& bytes, int16_t code)
{
    // Any failure exits the program with the caller's code: 699 for conflicts, 701 for troops, 621
    // for damage. The temporary file takes the name's own path with ".tmp" added.
    std::string tmp = std::string(name) + ".tmp";
    FILE* f = Dos_fopen(tmp.c_str(), "wb");
    if (!f) ExitProgram(code);
    // An empty vector skips fwrite, so the function writes an empty file instead of failing.
    bool ok = bytes.empty() || std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
    ok = std::fflush(f) == 0 && ok;
    std::fclose(f);
    if (!ok || Dos_Replace(tmp.c_str(), name) != 0) ExitProgram(code);
}

static std::vector<TConflictRec> DecodeConflicts(const std::vector<uint8_t>& b)
{
    // Bytes beyond the last whole record are ignored. A file holding two and a half records
    // decodes as two.
    std::vector<TConflictRec> recs(b.size() / CONFLICT_REC_BYTES);
    for (size_t i = 0; i < recs.size(); ++i) DecodeConflictRec(&b[i * CONFLICT_REC_BYTES], &recs[i]);
    return recs;
}

static std::vector<uint8_t> EncodeConflicts(const std::vector<TConflictRec>& recs)
{
    std::vector<uint8_t> b(recs.size() * CONFLICT_REC_BYTES);
    for (size_t i = 0; i < recs.size(); ++i) EncodeConflictRec(&recs[i], &b[i * CONFLICT_REC_BYTES]);
    return b;
}

static std::vector<TTroopRec> DecodeTroops(const std::vector<uint8_t>& b)
{
    std::vector<TTroopRec> recs(b.size() / TROOP_REC_BYTES);
    for (size_t i = 0; i < recs.size(); ++i) DecodeTroopRec(&b[i * TROOP_REC_BYTES], &recs[i]);
    return recs;
}

static std::vector<uint8_t> EncodeTroops(const std::vector<TTroopRec>& recs)
{
    std::vector<uint8_t> b(recs.size() * TROOP_REC_BYTES);
    for (size_t i = 0; i < recs.size(); ++i) EncodeTroopRec(&recs[i], &b[i * TROOP_REC_BYTES]);
    return b;
}

static void DecodeDamage(const std::vector<uint8_t>& b, TWarDamage damage)
{
    // Every country starts at 0 damage. A short file fills only the countries whose 8 bytes are
    // fully present.
    for (int i = 0; i < NUM_COUNTRIES; ++i) damage[i] = 0.0;
    for (int i = 0; i < NUM_COUNTRIES && (size_t)(i + 1) * 8 <= b.size(); ++i) damage[i] = GetF64(&b[(size_t)i * 8]);
}

static std::vector<uint8_t> EncodeDamage(const TWarDamage damage)
{
    std::vector<uint8_t> b(WAR_DAMAGE_BYTES);
    // The output always has WAR_DAMAGE_BYTES bytes, and each value goes through Finite before it
    // is written.
    for (int i = 0; i < NUM_COUNTRIES; ++i) PutF64(&b[(size_t)i * 8], Finite(damage[i]));
    return b;
}

std::vector<TConflictRec> LoadConflictFile() { return DecodeConflicts(ReadWhole(GAME_DataFileNames[GDF_CONFLICT])); }

void SaveConflictFile(const std::vector<TConflictRec>& recs)
{
    WriteWholeAtomic(GAME_DataFileNames[GDF_CONFLICT], EncodeConflicts(recs), 699);
}

std::vector<TTroopRec> LoadTroopFile() { return DecodeTroops(ReadWhole(GAME_DataFileNames[GDF_TROOPS])); }

void SaveTroopFile(const std::vector<TTroopRec>& recs)
{
    WriteWholeAtomic(GAME_DataFileNames[GDF_TROOPS], EncodeTroops(recs), 701);
}

void LoadDamageFile(TWarDamage damage) { DecodeDamage(ReadWhole(GAME_DataFileNames[GDF_DAMAGE]), damage); }

void SaveDamageFile(const TWarDamage damage)
{
    WriteWholeAtomic(GAME_DataFileNames[GDF_DAMAGE], EncodeDamage(damage), 621);
}

namespace {
// A war file as the day's battles read it: written back only when they
// changed it (a missing one is written, so that the saves find it).
struct TWarFileRead {
    // Found is false when the file did not open. WriteIfChanged then always writes it.
    bool Found = false;
    std::vector<uint8_t> Bytes;
};

TWarFileRead ReadWarFile(int gdf)
{
    TWarFileRead r;
    r.Found = ReadWhole(GAME_DataFileNames[gdf], &r.Bytes);
    return r;
}

void WriteIfChanged(int gdf, const TWarFileRead& read, const std::vector<uint8_t>& bytes, int16_t code)
{
    // The comparison is against the re-encoded records. A file with trailing partial bytes is
    // rewritten even when no record changed.
    if (read.Found && read.Bytes == bytes) return;
    WriteWholeAtomic(GAME_DataFileNames[gdf], bytes, code);
}

// CONTIG.FIL whole, read again when the name reaches another file or the
// file was rewritten (another game directory, a copied world), and after
// the program changed the set of files (a load, a save, another directory).
struct TNeighbourTable {
    bool Loaded = false;
    // The value of Dos_FileSetChanges when the table was loaded.
    uint64_t Changes = 0;
    // The resolved host path the bytes came from.
    std::string Host;
    // The stat result at load time, which SameStamp compares.
    struct stat Stamp {};
    std::vector<uint8_t> Bytes;
};
TNeighbourTable g_neighbours;

bool SameStamp(const struct stat& a, const struct stat& b)
{
    // Device, inode, size, and modification and change times down to nanoseconds must all match.
    // Any difference forces a reload.
    return a.st_dev == b.st_dev && a.st_ino == b.st_ino && a.st_size == b.st_size &&
           a.st_mtim.tv_sec == b.st_mtim.tv_sec && a.st_mtim.tv_nsec == b.st_mtim.tv_nsec &&
           a.st_ctim.tv_sec == b.st_ctim.tv_sec && a.st_ctim.tv_nsec == b.st_ctim.tv_nsec;
}
} // namespace

// Returns -1 when the file cannot be resolved, stat'ed or opened, and the cache is cleared in each
// of those cases. Returns 0 when the country has no entry in the file, and 1 when out holds its
// list.
int NeighbourListOf(int16_t country, TNeighbourList* out)
{
    const char* name = GAME_DataFileNames[GDF_CONTIG];
    TNeighbourTable& t = g_neighbours;
    char host[1024];
    struct stat st;
    if (Dos_ResolvePath(name, host, sizeof host, DOS_RESOLVE_EXISTING) != 0 || ::stat(host, &st) != 0) {
        t = TNeighbourTable{};
        return -1;
    }
    const uint64_t changes = Dos_FileSetChanges();
    // The table is reloaded whenever any of the four checks differs. A reload starts from an empty
    // table, so a failed read leaves nothing cached.
    if (!t.Loaded || t.Changes != changes || t.Host != host || !SameStamp(t.Stamp, st)) {
        t = TNeighbourTable{};
        if (!ReadWhole(name, &t.Bytes)) return -1;
        t.Loaded = true;
        t.Changes = changes;
        t.Host = host;
        t.Stamp = st;
    }
    // Negative countries and countries past the end of the file return 0 and leave out untouched.
    if (country < 0 || (size_t)(country + 1) * NEIGHBOUR_LIST_BYTES > t.Bytes.size()) return 0;
    DecodeNeighbourList(&t.Bytes[(size_t)country * NEIGHBOUR_LIST_BYTES], out);
    return 1;
}

// The list holds the neighbours followed by the country itself. The return value is the neighbour
// count from before the country was added. A missing file is fatal (613). A count outside
// 0..NEIGHBOURS_MAX, or an invalid country, leaves the country alone in the list.
int16_t ReadNeighbours(int16_t country, TAreaList* list)
{
    std::memset(list, 0, sizeof *list);
    TNeighbourList n;
    const int found = NeighbourListOf(country, &n);
    if (found < 0) ExitProgram(613);
    if (ValidCountry(country) && found == 1) {
        list->Count = (n.Count < 0 || n.Count > NEIGHBOURS_MAX) ? 0 : n.Count;
        for (int i = 0; i < list->Count; ++i) list->Countries[i] = n.Countries[i];
    }
    int16_t before = list->Count;
    list->Countries[list->Count++] = country;
    return before;
}

// A linear search over the first Count entries.
bool InArea(const TAreaList& list, int16_t country)
{
    for (int i = 0; i < list.Count; ++i)
        if (list.Countries[i] == country) return true;
    return false;
}

// Because the area includes the country itself, IsNeighbour(c, c) is 1.
int16_t IsNeighbour(int16_t country, int16_t other)
{
    TAreaList l;
    ReadNeighbours(country, &l);
    return InArea(l, other) ? 1 : 0;
}

// Each call loads and saves the whole conflict file. The first record for the pair gets the new
// side and date. Otherwise an active record is appended, with its start and last dates both set to
// now.
void SetConflictSide(int16_t participant, int16_t theatre, int16_t side)
{
    if (!ValidCountry(participant) || !ValidCountry(theatre) || side < 0) return;
    std::vector<TConflictRec> recs = LoadConflictFile();
    const uint32_t now = (uint32_t)NowTime();
    for (TConflictRec& r : recs)
        if (r.Participant == participant && r.Theatre == theatre) {
            r.Side = (uint8_t)side;
            r.LastDate = now;
            SaveConflictFile(recs);
            return;
        }
    recs.push_back(TConflictRec{CONFLICT_ACTIVE, (uint8_t)side, theatre, participant, now, now});
    SaveConflictFile(recs);
}

// Each call loads and saves the whole troop file. An existing record gets only a new target and
// date, and its strength is left to BuildUpTroops.
void SetTroopLevel(int16_t owner, int16_t location, uint32_t level)
{
    if (!ValidCountry(owner) || !ValidCountry(location)) return;
    std::vector<TTroopRec> recs = LoadTroopFile();
    const uint32_t now = (uint32_t)NowTime();
    for (TTroopRec& r : recs)
        if (r.Owner == owner && r.Location == location) {
            r.BuildTo = level;
            r.LastCalcDate = now;
            SaveTroopFile(recs);
            return;
        }
    // A new record at home starts at full strength. One abroad starts at 0 and grows toward the
    // level in BuildUpTroops.
    recs.push_back(TTroopRec{TROOP_ACTIVE, owner, location, location == owner ? level : 0u, level, 0u, now, now});
    SaveTroopFile(recs);
}

// Returns the first matching record in any status.
int16_t FindTroopRecord(int16_t owner, int16_t location, TTroopRec* out)
{
    for (const TTroopRec& r : LoadTroopFile())
        if (r.Owner == owner && r.Location == location) {
            *out = r;
            return 1;
        }
    return 0;
}

// Bit 1 marks attacking and bit 2 defending, so a participant on both sides of one theatre gets 3.
// Ended records and observers leave 0.
void MarkConflictSides(int16_t participant, uint8_t sides[NUM_COUNTRIES], const std::vector<TConflictRec>& conflicts)
{
    std::memset(sides, 0, NUM_COUNTRIES);
    for (const TConflictRec& r : conflicts) {
        if (r.Status != CONFLICT_ACTIVE || r.Participant != participant || !ValidCountry(r.Theatre)) continue;
        if (r.Side == SIDE_ATTACKING) sides[r.Theatre] |= 1;
        else if (r.Side == SIDE_DEFENDING) sides[r.Theatre] |= 2;
    }
}

// The list includes the theatre itself, so troops at the theatre count as well.
double SumTroopsInTheatre(int16_t owner, const TAreaList& list, const std::vector<TTroopRec>& troops)
{
    double s = 0;
    for (const TTroopRec& r : troops)
        if (r.Owner == owner && InArea(list, r.Location)) s += r.Strength;
    return s;
}

double SumDeadInArea(int16_t owner, const TAreaList& list, const std::vector<TTroopRec>& troops)
{
    double s = 0;
    for (const TTroopRec& r : troops)
        if (r.Owner == owner && InArea(list, r.Location)) s += r.Dead;
    return s;
}

double SumUSDeadInArea(const TAreaList& list, const std::vector<TTroopRec>& troops)
{
    return SumDeadInArea(US_COUNTRY, list, troops);
}

double SumOwnerTroops(int16_t owner, const std::vector<TTroopRec>& troops)
{
    double s = 0;
    for (const TTroopRec& r : troops)
        if (r.Owner == owner) s += r.Strength;
    return s;
}

int16_t StrongestParticipant(int16_t theatre, int16_t side, const TAreaList& list, const std::vector<TTroopRec>& troops,
                             const std::vector<TConflictRec>& conflicts)
{
    // The test is strictly greater than, so a participant with no troops is never chosen, and -1
    // means no side has troops. On ties the earlier record wins. Record status is not checked.
    int16_t best = -1;
    double bestSum = 0.0;
    for (const TConflictRec& r : conflicts) {
        if (r.Theatre != theatre || r.Side != side) continue;
        double s = SumTroopsInTheatre(r.Participant, list, troops);
        if (s > bestSum) {
            bestSum = s;
            best = r.Participant;
        }
    }
    return best;
}

// Drops every ended record and saves the rest, with the cursor set to shape 7 while it runs.
void CompactConflictFile()
{
    SetCursorShape(7);
    std::vector<TConflictRec> recs = LoadConflictFile();
    std::vector<TConflictRec> kept;
    for (const TConflictRec& r : recs)
        if (r.Status != RECORD_ENDED) kept.push_back(r);
    SaveConflictFile(kept);
    SetCursorShape(0);
}

void CompactTroopsFile()
{
    SetCursorShape(7);
    std::vector<TTroopRec> recs = LoadTroopFile();
    std::vector<TTroopRec> kept;
    for (TTroopRec& r : recs) {
        // A record with no strength and no target is ended here and dropped with the others that
        // are not active.
        if (r.Strength == 0 && r.BuildTo == 0) r.Status = RECORD_ENDED;
        if (r.Status == TROOP_ACTIVE) kept.push_back(r);
    }
    SaveTroopFile(kept);
    SetCursorShape(0);
}

// ---- starting and joining wars --------------------------------------------------

// The peace change of a country whose army in the area takes a stand.
static void WarPeaceUpdate(TCountryRecord& n, int16_t who, int16_t victim, int16_t location, TWorldRecord& w)
{
    // The country's weight in world peace is taken out, its peace level changes, and its weight is
    // added back. Example: influence 20 at peace 4 removes 0.8. An army at home halves the level
    // to 2 and adds back 0.4.
    w.WorldPeaceLevel = (float)(w.WorldPeaceLevel - n.TotalInfluence / 100.0 * n.PeaceLevel);
    // The victim's level goes to 1.0, the lowest value the clamp allows.
    if (who == victim) n.PeaceLevel = 1.0;
    else if (location == who) n.PeaceLevel *= 0.5;
    else n.PeaceLevel *= 0.75;
    n.PeaceLevel = Clamp(n.PeaceLevel, 1.0, 6.0);
    w.WorldPeaceLevel = (float)(w.WorldPeaceLevel + n.TotalInfluence / 100.0 * n.PeaceLevel);
}

// How a third country in the area stands; shared by the armies abroad (home
// 0) and the home armies of the area (home 1).
static int16_t ThirdCountryDecision(int16_t n, int16_t a, int16_t v, int16_t location, double strength, int home,
                                    uint8_t* countries, uint8_t* numbers, int16_t standing)
{
    // Returns SIDE_ATTACKING, SIDE_DEFENDING or -1 for staying out. The cases are checked in
    // order: on the victim's team, on the attacker's team, and neither. When a teammate of both
    // sides defends against its own leader, this function writes that country's records as well.
    TCountryRecord cn = CountryAt(countries, n), ca = CountryAt(countries, a), cv = CountryAt(countries, v);
    TCountryNumbers nn = NumbersAt(numbers, n);
    int teamN = TeamOf(cn.Bloc), teamA = TeamOf(ca.Bloc), teamV = TeamOf(cv.Bloc);
    int ambition = (int)nn.Ambition;
    if (teamN == teamV) {
        if (teamA == teamV) {
            // Here both sides share the team. The country defends when its ambition is at least a
            // 1..3 draw, so ambition 3 or more always defends.
            int16_t r = RandomRange(1, 3);
            if (ambition >= r) {
                // Defending a teammate against the team's own leader breaks with it.
                if (LeaderOf(ca) == a) {
                    cn.Bloc = 0;
                    nn.Ethic = (float)std::min(6.0, nn.Ethic + 1.0);
                    PutCountryAt(countries, n, cn);
                    PutNumbersAt(numbers, n, nn);
                }
                return SIDE_DEFENDING;
            }
            return -1;
        }
        // A draw of 1..6 at or above the peace level defends. Peace 4 gives 3 chances in 6. A
        // second 1..2 draw against ambition follows, and a country leading the victim's team
        // always defends.
        int16_t r = RandomRange(1, 6);
        if (r >= (int)cn.PeaceLevel) return SIDE_DEFENDING;
        int16_t r2 = RandomRange(1, 2);
        if (ambition >= r2 || LeaderOf(cv) == n) return SIDE_DEFENDING;
        return -1;
    }
    if (teamN == teamA) {
        int16_t r = RandomRange(1, 3);
        // A teammate of the attacker joins when its ambition beats a 1..3 draw. When the attacker
        // is the United States, the player can still turn the offer down.
        if (ambition < r) return -1;
        if (a == US_COUNTRY) {
            std::string q = home ? Fmt("\"%s has offered to assist us in this conflict by sending %.0f troops from their "
                                       "country.  Should we accept their offer?\"",
                                       Name(n), strength)
                                 : Fmt("\"%s has %.0f troops stationed in %s and has offered to assist us in this "
                                       "conflict.  Should we accept their offer?\"",
                                       Name(n), strength, Name(location));
            if (!WarAsk(q)) return -1;
        }
        return SIDE_ATTACKING;
    }
    // A country outside both teams helps only an unaligned victim, and only if it leads its own
    // team.
    if (cv.Bloc != 0 || LeaderOf(cn) != n) return -1;
    int si = (int)cv.StrategicImportance;
    if (home) {
        int16_t r = RandomRange(1, 30);
        // Home armies need a 1..30 draw at or below importance + 20. Armies abroad need a 1..10
        // draw at or below importance. At importance 5 that is 25 of 30 at home and 5 of 10
        // abroad.
        return r <= si + 20 ? SIDE_DEFENDING : -1;
    }
    int16_t r = RandomRange(1, 10);
    (void)standing;
    return r <= si ? SIDE_DEFENDING : -1;
}

// Returns 1 when the attacker has troops that reach the victim's area, else 0. It then adds the
// attacker to the war, joins an active one, or starts a new war, asking each army in the area to
// take a side. Whatever the outcome, the victim and its team leader may post reactions.
int16_t StartWar(int32_t parent, double, const uint8_t*, int16_t attacker, int16_t victim)
{
    if (!ValidCountry(attacker) || !ValidCountry(victim)) return 0;
    SetCursorShape(7);
    // Captured before any reaction is posted, so the leader's reaction below has a parent from
    // before this attack.
    int32_t firstEventId = GameState.NextEventId;
    uint8_t* numbers = TakeDataFile(NUMBERS_FILE, 630);
    uint8_t* countries = TakeDataFile(COUNTRY_FILE, 631);
    TWorldRecord w = GetWorld();
    TAreaList area;
    ReadNeighbours(victim, &area);
    std::vector<TConflictRec> conflicts = LoadConflictFile();
    std::vector<TTroopRec> troops = LoadTroopFile();
    int16_t a = attacker, v = victim;
    int16_t result = 0;

    double reach = SumTroopsInTheatre(a, area, troops);
    // An attacker inside the area can also use its home manpower.
    if (InArea(area, a)) reach += NumbersAt(numbers, a).Manpower;
    if (reach <= 0) {
        WarReport(Fmt("@mS%s attempted to attack %s, but %s did not have troops stationed in a bordering country.\n\n",
                      NameOr(a, "We"), NameOr(v, "us"), NameOr(a, "we")));
    } else {
        result = 1;
        bool existing = false;
        for (const TConflictRec& r : conflicts)
            if (r.Participant == a && r.Theatre == v) existing = true;
        bool theatreActive = false;
        for (const TConflictRec& r : conflicts)
            if (r.Theatre == v && r.Status == CONFLICT_ACTIVE) theatreActive = true;
        bool endedHere = false;
        for (const TConflictRec& r : conflicts)
            if (r.Theatre == v && r.Status == RECORD_ENDED) endedHere = true;
        if (endedHere && !theatreActive) {
            // The records of an ended war here (not yet compacted) make way for
            // the new one; the new war's sides would land in them and stay ended.
            std::vector<TConflictRec> kept;
            for (const TConflictRec& r : conflicts)
                if (!(r.Theatre == v && r.Status == RECORD_ENDED)) kept.push_back(r);
            conflicts.swap(kept);
            SaveConflictFile(conflicts);
            existing = false;
        }
        // An attacker that already has a record here changes nothing.
        if (existing) {
            // already in this war
        } else if (theatreActive) {
            TCountryRecord ca = CountryAt(countries, a);
            TCountryNumbers na = NumbersAt(numbers, a);
            int16_t side = -1;
            // Every record in the theatre is considered, and the last one that gives a side
            // decides. The United States always attacks. A country with 1000 manpower or fewer
            // stays out. Others side with a teammate and against anyone else.
            for (const TConflictRec& r : conflicts) {
                if (r.Theatre != v) continue;
                int16_t s = -1;
                bool oneTeam = TeamOf(ca.Bloc) == TeamOf(CountryAt(countries, r.Participant).Bloc);
                if (a == US_COUNTRY) s = SIDE_ATTACKING;
                else if (na.Manpower <= 1000) s = -1;
                else if (r.Side == SIDE_ATTACKING) s = oneTeam ? SIDE_ATTACKING : SIDE_DEFENDING;
                else if (r.Side == SIDE_DEFENDING) s = oneTeam ? SIDE_DEFENDING : SIDE_ATTACKING;
                if (s >= 0) side = s;
            }
            if (side >= 0) SetConflictSide(a, v, side);
        } else {
            WarReport("@mR---- A WAR HAS STARTED! ----\n");
            TCountryNumbers na = NumbersAt(numbers, a), nv = NumbersAt(numbers, v);
            // A country without a valid owner is made its own owner first. The war is then
            // recorded under each country's owner, so an occupied victim is defended by whoever
            // holds it.
            if (!ValidCountry(na.Owner)) {
                na.Owner = a;
                PutNumbersAt(numbers, a, na);
            }
            if (!ValidCountry(nv.Owner)) {
                nv.Owner = v;
                PutNumbersAt(numbers, v, nv);
            }
            int16_t ha = na.Owner, hv = nv.Owner;
            SetConflictSide(ha, v, SIDE_ATTACKING);
            SetConflictSide(hv, v, SIDE_DEFENDING);
            TCountryRecord ca = CountryAt(countries, a), cv = CountryAt(countries, v);
            // Attacking a teammate halves the attacker's LER.
            if (TeamOf(ca.Bloc) == TeamOf(cv.Bloc)) {
                ca.LER *= 0.5;
                PutCountryAt(countries, a, ca);
            }
            WarReport(Fmt("@mR%s has attacked %s in %s!\n\n", Name(ha), Name(hv), Name(v)));
            WarReport("@mRSTATUS REPORT - COUNTRIES IN AREA\n");

            // The player is asked once per war. The answer, -1 meaning stay out, applies to every
            // U.S. army in the area.
            int usDecision = -2; // -2 not asked yet
            for (int li = 0; li < area.Count; ++li) {
                int16_t L = area.Countries[li];
                // The troop file is reloaded for each area country because SetConflictSide and
                // SetTroopLevel rewrite it inside this loop.
                troops = LoadTroopFile();
                for (size_t xi = 0; xi < troops.size(); ++xi) {
                    TTroopRec X = troops[xi];
                    if (X.Location != L || !ValidCountry(X.Owner)) continue;
                    int16_t N = X.Owner;
                    // By default the victim's armies defend, the attacker's attack, and everyone
                    // else stays out.
                    int16_t standing = N == v ? SIDE_DEFENDING : (N == a ? SIDE_ATTACKING : -1);
                    int16_t decided = standing;
                    if (N == US_COUNTRY && a != US_COUNTRY) {
                        if (usDecision == -2) {
                            if (WarAsk(Fmt("\"Our troops stationed in %s want to know if they should join the fighting.  "
                                           "Shall we issue the order to join the battle?\"",
                                           Name(L)))) {
                                if (WarAsk(Fmt("\"First, we need to decide which side of the conflict we are joining.\t"
                                               "Shall we issue the order to assist %s in their attack on %s?\"",
                                               Name(a), Name(v))))
                                    usDecision = SIDE_ATTACKING;
                                else if (WarAsk(Fmt("\"I assume this means we will be helping to defend %s.  Shall I "
                                                    "issue the order to engage troops from %s in combat?\"",
                                                    Name(v), Name(a))))
                                    usDecision = SIDE_DEFENDING;
                                else
                                    usDecision = -1;
                            }
                        }
                        if (usDecision != -2) decided = usDecision;
                    } else {
                        TCountryRecord cn = CountryAt(countries, N);
                        // Armies of 1000 or fewer, armies of unaligned owners, and the two main
                        // parties keep their default standing.
                        if (!(X.Strength <= 1000 || cn.Bloc == 0 || N == a || N == v))
                            decided = ThirdCountryDecision(N, a, v, L, X.Strength, 0, countries, numbers, standing);
                    }
                    TCountryRecord cn = CountryAt(countries, N);
                    // Every army in the area shifts its owner's peace level, even when the owner
                    // stays out of the war.
                    WarPeaceUpdate(cn, N, v, L, w);
                    PutCountryAt(countries, N, cn);
                    if (decided == SIDE_ATTACKING || decided == SIDE_DEFENDING) {
                        SetConflictSide(N, v, decided);
                        WarReport(Fmt("@mS%s is now %s %s with %.0f troops stationed in %s!\n", Name(N),
                                      SideWords[decided], Name(v), (double)X.Strength, Name(L)));
                    }
                }
                TCountryNumbers nl = NumbersAt(numbers, L);
                TCountryRecord cl = CountryAt(countries, L);
                // Home armies of third countries in a bloc with more than 1000 manpower may join
                // as well.
                if (nl.Manpower > 1000 && cl.Bloc != 0 && L != a && L != v) {
                    int16_t s = ThirdCountryDecision(L, a, v, L, nl.Manpower, 1, countries, numbers, -1);
                    if (s == SIDE_ATTACKING || s == SIDE_DEFENDING) {
                        SetConflictSide(L, v, s);
                        troops = LoadTroopFile();
                        // The home force is the manpower left after every troop record of the
                        // country. Manpower 50,000 with 10,000 stationed gives 40,000.
                        double level = (double)NumbersAt(numbers, L).Manpower - SumOwnerTroops(L, troops);
                        SetTroopLevel(L, L, TruncU32(std::max(0.0, level)));
                        WarReport(Fmt("@mS%s is now %s %s with %.0f troops!\n", Name(L), SideWords[s], Name(v), level));
                    }
                }
                if (L == a) {
                    troops = LoadTroopFile();
                    double level = (double)NumbersAt(numbers, a).Manpower - SumOwnerTroops(a, troops);
                    SetTroopLevel(a, a, TruncU32(std::max(0.0, level)));
                    WarReport(Fmt("@mS%s is now %s %s with %.0f troops!\n", Name(a), "attacking", Name(v), level));
                }
            }
            troops = LoadTroopFile();
            double vlevel = (double)NumbersAt(numbers, v).Manpower - SumOwnerTroops(v, troops);
            ca = CountryAt(countries, a);
            cv = CountryAt(countries, v);
            // When a team leader attacks its own teammate, the victim leaves the bloc. The
            // attacker's ethic drops to 1 and its ambition rises by 2, up to 6.
            if (TeamOf(ca.Bloc) == TeamOf(cv.Bloc) && ca.Bloc != 0 && LeaderOf(ca) == a) {
                cv.Bloc = 0;
                PutCountryAt(countries, v, cv);
                TCountryNumbers n = NumbersAt(numbers, a);
                n.Ethic = 1.0f;
                n.Ambition = (float)std::min(6.0, n.Ambition + 2.0);
                PutNumbersAt(numbers, a, n);
            }
            if (vlevel > 0) {
                SetTroopLevel(v, v, TruncU32(vlevel));
                WarReport(Fmt("@mS%s is now %s %s with %.0f troops!\n", Name(v), "defending", "itself", vlevel));
            }
        }
    }

    // The victim and its team leader answer the attack.
    if (v != US_COUNTRY) {
        TCountryNumbers nv = NumbersAt(numbers, v);
        TCountryRecord cv = CountryAt(countries, v);
        int16_t r = RandomRange(1, 100);
        // The chance is (ambition × 5 + 33) percent less one. Ambition 3 needs r < 48, which is 47
        // in 100.
        if (r < (int)(nv.Ambition * 5.0 + 33.0))
            PostReaction(parent, a, v, ACT_ATTACK, nv.Ethic, nv.Ambition, cv.NuclearWeaponsLevel, cv.MilitaryInfluence, -1);
        int16_t leader = LeaderOf(cv);
        // The leader's reaction names the victim as its last argument. The leader is skipped when
        // it is either party or the United States.
        if (ValidCountry(leader) && leader != a && leader != v && leader != US_COUNTRY)
            PostReaction(firstEventId, a, leader, ACT_ATTACK, nv.Ethic, nv.Ambition, cv.NuclearWeaponsLevel,
                         cv.MilitaryInfluence, v);
    }
    ReleaseDataFile(COUNTRY_FILE, 1);
    ReleaseDataFile(NUMBERS_FILE, 0);
    // World peace is floored at 1 after all the updates above.
    if (w.WorldPeaceLevel < 1.0f) w.WorldPeaceLevel = 1.0f;
    PutWorldRecord(&w);
    SetCursorShape(0);
    return result;
}

int16_t DefendCountry(int16_t defender, int16_t theatre)
{
    // Returns 0 only when the defender cannot reach the theatre. In every other case it returns 1,
    // but only the United States is added to the war here, taking the side of the theatre's own
    // record.
    if (!ValidCountry(defender) || !ValidCountry(theatre)) return 0;
    // The numbers as last written: the war room saves the tables before it asks.
    std::vector<uint8_t> numbersFile = [] {
        std::vector<uint8_t> b;
        FILE* f = Dos_fopen(GAME_DataFileNames[GDF_NUMBERS], "rb");
        if (!f) ExitProgram(630);
        b.resize((size_t)NUMBERS_REC_BYTES * NUM_COUNTRIES);
        size_t got = std::fread(b.data(), 1, b.size(), f);
        std::fclose(f);
        // A file shorter than a full table is fatal (630), the same as a missing file.
        if (got != b.size()) ExitProgram(630);
        return b;
    }();
    std::vector<TConflictRec> conflicts = LoadConflictFile();
    std::vector<TTroopRec> troops = LoadTroopFile();
    TAreaList area;
    ReadNeighbours(theatre, &area);
    double reach = SumTroopsInTheatre(defender, area, troops);
    if (InArea(area, defender)) reach += NumbersAt(numbersFile.data(), defender).Manpower;
    if (reach <= 0) {
        WarReport(Fmt("@mS%s attempted to defend %s, but %s did not have troops stationed in a bordering country.\n",
                      NameOr(defender, "We"), NameOr(theatre, "us"), NameOr(defender, "we")));
        return 0;
    }
    for (const TConflictRec& r : conflicts)
        if (r.Participant == defender && r.Theatre == theatre) return 1;
    for (const TConflictRec& r : conflicts)
        if (r.Theatre == theatre && r.Participant == theatre) {
            if (defender == US_COUNTRY) SetConflictSide(defender, theatre, r.Side);
            return 1;
        }
    WarReport("@mRCountry not in conflict.\n");
    return 1;
}

// ---- troops -------------------------------------------------------------------------

void BuildUpTroops()
{
    // Records of an owner at home are handled first. They pull armies home when the owner is
    // fighting at home and its home army is under target. Records abroad move their strength one
    // step toward their targets. The records are changed in place and saved once at the end.
    uint8_t* numbers = TakeDataFile(NUMBERS_FILE, 622);
    uint8_t* countries = TakeDataFile(COUNTRY_FILE, 623);
    std::vector<TConflictRec> conflicts = LoadConflictFile();
    std::vector<TTroopRec> troops = LoadTroopFile();
    for (size_t xi = 0; xi < troops.size(); ++xi) {
        TTroopRec& X = troops[xi];
        if (X.Status != TROOP_ACTIVE || !ValidCountry(X.Owner) || !ValidCountry(X.Location)) continue;
        int16_t owner = X.Owner;
        if (X.Location == owner) {
            bool warAtHome = false;
            for (const TConflictRec& c : conflicts)
                if (c.Status == CONFLICT_ACTIVE && c.Theatre == owner) warAtHome = true;
            if (!warAtHome || X.Strength >= X.BuildTo) continue;
            double S = 0;
            for (const TTroopRec& r : troops)
                if (r.Owner == owner && r.Location != owner) S += r.Strength;
            // Example: 40,000 troops abroad and a home shortfall of 10,000 give r = 0.75. Each
            // target abroad becomes 75 % of that army's strength.
            double r = S == 0 ? 0.0 : 1.0 - ((double)X.BuildTo - X.Strength) / S;
            if (r < 0) r = 0; // a home deficit beyond the armies abroad calls them all home
            for (TTroopRec& o : troops) {
                if (o.Owner != owner || o.Location == owner) continue;
                uint32_t old = o.BuildTo;
                o.BuildTo = TruncU32(o.Strength * r);
                // The port hook is told only when a target rises by more than 1000.
                if (o.BuildTo > (uint64_t)old + 1000 && SIM_Port.OnTroopIncrease) SIM_Port.OnTroopIncrease(&o);
            }
            continue;
        }
        TCountryRecord co = CountryAt(countries, owner);
        TCountryNumbers no = NumbersAt(numbers, owner);
        // The step is military spending per unit of manpower, scaled. Spending 10,000,000 with
        // manpower 100,000 gives 62 per call.
        double step = no.Manpower == 0 ? 0.0 : co.MilitarySpending / no.Manpower / 100000.0 * 62000.0;
        TAreaList area;
        ReadNeighbours(X.Location, &area);
        // A target below the owner's total in the theatre's area switches to a fast step of
        // 120,000.
        if (X.BuildTo < SumTroopsInTheatre(owner, area, troops)) step = 120000.0;
        // The war room steps seven times as often, so each of its steps is a seventh.
        if (GameState.InWarRoom) step /= 7.0;
        step = Finite(step);
        if (X.Strength < X.BuildTo) {
            X.Strength = TruncU32(std::min((double)X.BuildTo, X.Strength + step));
        } else {
            X.Strength = TruncU32(std::max((double)X.BuildTo, X.Strength - step));
            // An emptied record is ended. If its owner held the location, the location gets its
            // own ownership back.
            if (X.Strength == 0 && X.BuildTo == 0) {
                X.Status = RECORD_ENDED;
                TCountryNumbers nl = NumbersAt(numbers, X.Location);
                if (nl.Owner == owner) {
                    nl.Owner = X.Location;
                    PutNumbersAt(numbers, X.Location, nl);
                }
            }
        }
    }
    if (!troops.empty()) SaveTroopFile(troops);
    ReleaseDataFile(NUMBERS_FILE, 1);
    ReleaseDataFile(COUNTRY_FILE, 0);
}

int32_t InvasionForceNeeded(int16_t owner, int16_t location)
{
    if (!ValidCountry(owner) || !ValidCountry(location)) return 0;
    std::vector<TTroopRec> troops = LoadTroopFile();
    // An empty troop file returns 0 without taking the numbers file.
    if (troops.empty()) return 0;
    uint8_t* numbers = TakeDataFile(NUMBERS_FILE, 649);
    double F = NumbersAt(numbers, location).Manpower;
    for (const TTroopRec& r : troops)
        if (r.Location == location) F += r.Strength;
    // The force is three times everything at the location: its own manpower plus every army
    // stationed there. Example: 20,000 + 5,000 gives 75,000, and an owner with 60,000 manpower is
    // capped at 60,000.
    double res = std::trunc(F * 3.0);
    double cap = NumbersAt(numbers, owner).Manpower;
    ReleaseDataFile(NUMBERS_FILE, 0);
    return TruncI32(std::min(res, cap));
}

int32_t SumTroopStrength(int16_t owner, int16_t location)
{
    SetCursorShape(CURSOR_BUSY);
    // Every record counts, a deleted one too: the game deletes a record only
    // once its strength is 0.
    int64_t s = 0;
    for (const TTroopRec& r : LoadTroopFile())
        if (r.Owner == owner && r.Location == location) s += r.Strength;
    SetCursorShape(0);
    // The 64-bit sum is capped at INT32_MAX.
    return int32_t(std::min<int64_t>(s, INT32_MAX));
}

int16_t WillingHost(int16_t host, int16_t guest)
{
    std::vector<TConflictRec> conflicts = LoadConflictFile();
    // No conflicts at all means any host agrees.
    if (conflicts.empty()) return 1;
    for (const TConflictRec& r : conflicts)
        if (r.Participant == host && r.Theatre == host && (r.Side == SIDE_ATTACKING || r.Side == SIDE_DEFENDING))
            return 0;
    // A host refuses a guest that is attacking a country the host's relation level ranks above 3.
    for (const TConflictRec& r : conflicts)
        if (r.Participant == guest && r.Side == SIDE_ATTACKING && ValidCountry(r.Theatre) &&
            RelationLevel(host, r.Theatre) > 3)
            return 0;
    return 1;
}

int16_t HostFilter(int16_t host, int16_t guest)
{
    if (guest != US_COUNTRY) return 1;
    TWorldRecord w = GetWorld();
    // The scan of team leaders stops at the first -1 entry.
    for (int i = 0; i < NUM_MAJOR_POWERS && w.TeamLeaders[i] != -1; ++i)
        if (w.TeamLeaders[i] == host) return 0;
    TCountryNumbers nu, nh;
    uint8_t buf[NUMBERS_REC_BYTES];
    if (!ReadDataRecord(NUMBERS_FILE, buf, US_COUNTRY)) return 0;
    DecodeCountryNumbers(buf, &nu);
    if (!ReadDataRecord(NUMBERS_FILE, buf, host)) return 0;
    DecodeCountryNumbers(buf, &nh);
    if (IdeologyAffinity(nu.Ideology, nh.Ideology) == AFF_HOSTILE) return 0;
    // Kept as the game has it: a U.S. relation above Indifference refuses.
    if (RelationLevel(US_COUNTRY, host) > 4) return 0;
    if (host == 73) return 0;
    return 1;
}

// Returns 0 or 1, and any failed read is fatal. A guest with ethic 3 or less is refused by a host
// of another team. Otherwise the chance is anxiety - 0.6·h²·peace - 15h + 15·rel percent, with h =
// 8 - rel. At rel 6, anxiety 50 and peace 3 that is 102.8, so the host always accepts. At rel 2 it
// is below 0, so the host never accepts.
int16_t AcceptanceDraw(int16_t host, int16_t guest)
{
    uint8_t buf[STRATEGY_REC_BYTES];
    TCountryNumbers ng;
    TCountryRecord cg, ch;
    TCountryStrategy sh;
    uint8_t nb[NUMBERS_REC_BYTES], cb[COUNTRY_REC_BYTES];
    if (!ReadDataRecord(NUMBERS_FILE, nb, guest)) ExitProgram(637);
    DecodeCountryNumbers(nb, &ng);
    if (!ReadDataRecord(COUNTRY_FILE, cb, guest)) ExitProgram(638);
    DecodeCountryRecord(cb, &cg);
    if (!ReadDataRecord(COUNTRY_FILE, cb, host)) ExitProgram(638);
    DecodeCountryRecord(cb, &ch);
    if (!ReadDataRecord(STRATEGY_FILE, buf, host)) ExitProgram(639);
    DecodeCountryStrategy(buf, &sh);
    if (ng.Ethic <= 3.0f && TeamOf(cg.Bloc) != TeamOf(ch.Bloc)) return 0;
    int16_t rel = RelationLevel(guest, host);
    double h = 8 - rel;
    int16_t r = RandomRange(1, 100);
    return r <= sh.MilitaryThreatAnxiety - 0.6 * h * h * ch.PeaceLevel - 15 * h + 15 * rel ? 1 : 0;
}

// A refusal makes the refusing country more anxious and less peaceful.
static void RefusalEffects(int16_t c)
{
    // Each failed read or write is fatal (643 or 641).
    uint8_t sb[STRATEGY_REC_BYTES], cb[COUNTRY_REC_BYTES];
    if (!ReadDataRecord(STRATEGY_FILE, sb, c)) ExitProgram(643);
    TCountryStrategy s;
    DecodeCountryStrategy(sb, &s);
    // Anxiety grows by 5 % up to 100, and the next step cuts peace by 2 % down to 1.
    s.MilitaryThreatAnxiety = std::min(100.0, s.MilitaryThreatAnxiety * 1.05);
    EncodeCountryStrategy(&s, sb);
    if (WriteDataRecord(STRATEGY_FILE, sb, c) != DATA_OK) ExitProgram(643);
    if (!ReadDataRecord(COUNTRY_FILE, cb, c)) ExitProgram(641);
    TCountryRecord cr;
    DecodeCountryRecord(cb, &cr);
    cr.PeaceLevel = std::max(1.0, cr.PeaceLevel * 0.98);
    EncodeCountryRecord(&cr, cb);
    if (WriteDataRecord(COUNTRY_FILE, cb, c) != DATA_OK) ExitProgram(641);
}

static bool HostAccepts(int16_t host, int16_t guest)
{
    // A U.S. host means the player decides.
    if (host == US_COUNTRY)
        return WarAsk(Fmt("\"A representative from %s has requested that they be allowed to station troops in our "
                          "country.  Should we allow this?\"",
                          Name(guest))) != 0;
    // The three tests run in order, so the random draw is taken only when the first two pass.
    if (!WillingHost(host, guest)) return false;
    if (!HostFilter(host, guest)) return false;
    return AcceptanceDraw(host, guest) != 0;
}

// Returns the owner when it already lies in the target's area, the country that accepted the
// troops, or -1. With ask at 0, an owner outside the area gets -1 and no country is asked. The
// target is asked first, then each neighbour in list order. Every refusal raises that country's
// anxiety.
int16_t NegotiateStationing(int16_t owner, int16_t target, int16_t ask, int16_t report)
{
    if (!ValidCountry(owner) || !ValidCountry(target)) return -1;
    SetCursorShape(7);
    TAreaList area;
    ReadNeighbours(target, &area);
    std::string sentence;
    int16_t result = -1;
    if (InArea(area, owner)) {
        sentence = Fmt("\"%s is moving troops toward %s\"", Name(owner), Name(target));
        result = owner;
    } else {
        bool accepted = ask && HostAccepts(target, owner);
        if (accepted) {
            result = target;
            if (GameState.InWarRoom && report)
                sentence = owner == US_COUNTRY
                               ? Fmt("\"%s has agreed to allow us to deploy our troops in their country.\"", Name(target))
                               : Fmt("\"%s is allowing %s to deploy troops in their country.\"", Name(target), Name(owner));
        } else if (ask) {
            RefusalEffects(target);
            // The search stops at the first acceptance. For a U.S. owner the player can still
            // decline an offer, and a declined offer counts as a refusal.
            for (int i = 0; i < area.Count && result < 0; ++i) {
                int16_t L = area.Countries[i];
                if (L == target) continue;
                bool ok = HostAccepts(L, owner);
                if (ok && owner == US_COUNTRY)
                    ok = WarAsk(Fmt("\"We have contacted nations in the area surrounding %s regarding possible troop "
                                    "deployment, and %s is willing to accept our troops in their country.  Shall we "
                                    "accept their offer?\"",
                                    Name(target), Name(L))) != 0;
                if (ok) result = L;
                else RefusalEffects(L);
            }
            if (GameState.InWarRoom && report) {
                if (result < 0)
                    sentence = owner == US_COUNTRY
                                   ? Fmt("\"We contacted all countries in the region surrounding %s.  Unfortunately, we "
                                         "could not find a place for our troops.  As a result, military anxiety in the "
                                         "region has risen noticeably.\"",
                                         Name(target))
                                   : Fmt("\"%s contacted all of the countries that share borders with %s in an attempt "
                                         "to deploy troops to the area.  According to our sources, every country they "
                                         "contacted refused their troops.\"",
                                         Name(owner), Name(target));
                else
                    sentence = owner == US_COUNTRY
                                   ? Fmt("\"Our new troops in %s are starting to move into position along the border of "
                                         "%s.  The military anxiety of some of the countries in the area has increased "
                                         "as a result of our action.\"",
                                         Name(result), Name(target))
                                   : Fmt("\"%s contacted countries that share borders with %s in an attempt to deploy "
                                         "troops to the area.  They were eventually accepted by %s.\"",
                                         Name(owner), Name(target), Name(result));
            }
        }
    }
    SetCursorShape(0);
    // No message is shown unless a sentence was built. Outside the war room, or without report,
    // only an owner already in the area produces one.
    if (!sentence.empty()) WarMessage(sentence, owner == US_COUNTRY ? MSG_USColour : MSG_ForeignColour);
    return result;
}

// The target level is WAR_TroopLevel for the United States and the invasion force for any other
// owner. An owner with troops already there, or one that holds the target, just gets the new
// level. Otherwise a host is negotiated. The target and its team leader may react. A U.S. success
// queues a popularity event.
void DeployTroops(int32_t parent, int16_t owner, int16_t target)
{
    if (!ValidCountry(owner) || !ValidCountry(target)) return;
    double current = SumTroopStrength(owner, target);
    uint32_t level = (uint32_t)std::max(0, owner == US_COUNTRY ? WAR_TroopLevel : InvasionForceNeeded(owner, target));
    std::string sentence;
    bool success = false;
    auto levelSentence = [&] {
        return Fmt("\"%s is %s their troop levels in %s.\"", NameOr(owner, "Our country"),
                   current < level ? "increasing" : "decreasing", NameOr(target, "our country"));
    };
    uint8_t nb[NUMBERS_REC_BYTES];
    if (!ReadDataRecord(NUMBERS_FILE, nb, target)) ExitProgram(691);
    TCountryNumbers nt;
    DecodeCountryNumbers(nb, &nt);
    // Nonzero troops already at this level fall through to the ownership test and then to
    // negotiation.
    if (current != 0 && current != level) {
        SetTroopLevel(owner, target, level);
        sentence = levelSentence();
        success = true;
    } else if (nt.Owner == owner) {
        SetTroopLevel(owner, target, level);
        sentence = levelSentence();
        success = true;
    } else {
        int16_t h = NegotiateStationing(owner, target, 1, 1);
        // An owner that borders the target gets no troop record, only the message.
        if (h == owner) {
            sentence = Fmt("\"Military forces from %s are approaching %s.\"", NameOr(owner, "our country"),
                           NameOr(target, "our nation"));
            success = true;
        } else if (h >= 0 && level != 0) {
            SetTroopLevel(owner, h, level);
            sentence = Fmt("\"%s has successfully deployed troops in %s.\"", NameOr(owner, "Our country"),
                           NameOr(h, "our country"));
            success = true;
        } else {
            sentence = Fmt("\"%s failed to find a country around %s that would accept troops.\"", NameOr(owner, "We"),
                           NameOr(target, "ours"));
        }
    }
    if (target != US_COUNTRY) {
        if (!ReadDataRecord(NUMBERS_FILE, nb, target)) ExitProgram(691);
        DecodeCountryNumbers(nb, &nt);
        uint8_t cb[COUNTRY_REC_BYTES];
        if (!ReadDataRecord(COUNTRY_FILE, cb, target)) ExitProgram(691);
        TCountryRecord ct;
        DecodeCountryRecord(cb, &ct);
        bool respond = success;
        // A success always draws a reaction. A failure draws one with the chance (ambition × 5 +
        // 33) percent, the same odds StartWar uses.
        if (!success) {
            int16_t r = RandomRange(1, 100);
            respond = nt.Ambition * 5.0 + 33.0 > r;
        }
        if (respond) {
            PostReaction(parent, owner, target, ACT_DEPLOY_TROOPS, nt.Ethic, nt.Ambition, ct.NuclearWeaponsLevel,
                         ct.MilitaryInfluence, -1);
            int16_t leader = LeaderOf(ct);
            if (ValidCountry(leader) && leader != owner && leader != target && leader != US_COUNTRY)
                PostReaction(parent, owner, leader, ACT_DEPLOY_TROOPS, nt.Ethic, nt.Ambition, ct.NuclearWeaponsLevel,
                             ct.MilitaryInfluence, target);
        }
    }
    if (owner == US_COUNTRY && success) {
        uint8_t ub[NUMBERS_REC_BYTES];
        if (!ReadDataRecord(NUMBERS_FILE, ub, US_COUNTRY)) ExitProgram(691);
        TCountryNumbers nu;
        DecodeCountryNumbers(ub, &nu);
        TQueueRec q{};
        int16_t hours = RandomRange(1, 3);
        // The event fires 1 to 3 hours later. Its code is the U.S. ethic minus 3, truncated, so
        // ethic 5 gives 2.
        q.timevalue = QueueTimeAfter(NowTime(), int64_t(hours) * 3600);
        q.EventType = ET_POPULARITY_HIT;
        q.eventcode = (int16_t)std::trunc(nu.Ethic - 3.0);
        q.ActingCountry = ACT_DEPLOY_TROOPS;
        q.VictimCountry = target;
        q.RecordStatus = RS_PENDING;
        q.oldambition = nu.Ambition;
        q.oldethic = nu.Ethic;
        q.HoldAmount = 0;
        q.Parent = GameState.NextEventId;
        q.Probability = 1.0;
        q.VVCaseId = -1;
        AddQueueEntry(&q);
    }
    WarMessage(sentence, owner == US_COUNTRY ? MSG_USColour : MSG_ForeignColour);
}

// Each of the attacker's records in the target's area gets the target need / ((peace + 1) × 10). A
// need of 60,000 at peace level 2 gives 2,000. Every record, changed or not, is saved.
void PlanInvasionBuildUp(int16_t attacker, int16_t target)
{
    if (!ValidCountry(attacker) || !ValidCountry(target)) return;
    TAreaList area;
    ReadNeighbours(target, &area);
    std::vector<TTroopRec> troops = LoadTroopFile();
    uint8_t* countries = TakeDataFile(COUNTRY_FILE, 695);
    for (TTroopRec& r : troops) {
        if (r.Owner != attacker || !InArea(area, r.Location)) continue;
        double need = InvasionForceNeeded(attacker, r.Location);
        double peace = CountryAt(countries, r.Location).PeaceLevel;
        // InvasionForceNeeded takes the numbers file itself, which is why only the country file is
        // held around this loop.
        r.BuildTo = TruncU32(SafeDiv(need, (peace + 1) * 10.0));
    }
    ReleaseDataFile(COUNTRY_FILE, 0);
    SaveTroopFile(troops);
}

void KillTroopsNear(int16_t country, double fraction)
{
    if (!ValidCountry(country)) return;
    TakeDataFile(NUMBERS_FILE, 694);
    TakeDataFile(COUNTRY_FILE, 695);
    TAreaList area;
    ReadNeighbours(country, &area);
    std::vector<TTroopRec> troops = LoadTroopFile();
    // Seventy percent of the fraction is applied to every army in the area, whoever owns it.
    // Fraction 0.5 makes a 10,000 army lose 3,500 dead, leaving 6,500 with a target cut by the
    // same 35 %.
    double f = fraction * 0.7;
    for (TTroopRec& r : troops) {
        if (!InArea(area, r.Location)) continue;
        uint32_t killed = TruncU32(r.Strength * f);
        r.Dead += killed;
        r.Strength = TruncU32(r.Strength * (1 - f));
        r.BuildTo = TruncU32(r.BuildTo * (1 - f));
    }
    if (!troops.empty()) SaveTroopFile(troops);
    ReleaseDataFile(NUMBERS_FILE, 0);
    ReleaseDataFile(COUNTRY_FILE, 0);
}

// ---- war report and war-room figures --------------------------------------------------

int16_t GatherTheatreTroops(int16_t country, TWarReportRow rows[NUM_COUNTRIES])
{
    std::vector<TConflictRec> conflicts = LoadConflictFile();
    std::vector<TTroopRec> troops = LoadTroopFile();
    TAreaList area;
    ReadNeighbours(country, &area);
    // Side 255 marks a row with no side, and the report leaves such rows out of its attacker and
    // defender lists.
    for (int i = 0; i < NUM_COUNTRIES; ++i) rows[i] = TWarReportRow{0, 0, 255};
    bool theatre = false;
    // Any record for this theatre counts, ended or not. Only active ones fill rows below.
    for (const TConflictRec& r : conflicts)
        if (r.Theatre == country) theatre = true;
    if (theatre) {
        for (const TConflictRec& r : conflicts) {
            if (r.Theatre != country || r.Status != CONFLICT_ACTIVE || !ValidCountry(r.Participant)) continue;
            rows[r.Participant].Strength = TruncI32(SumTroopsInTheatre(r.Participant, area, troops));
            rows[r.Participant].Dead = TruncI32(SumDeadInArea(r.Participant, area, troops));
            rows[r.Participant].Side = r.Side;
        }
    } else {
        // Without a war, rows hold the raw armies stationed in the country, summed by owner.
        for (const TTroopRec& r : troops)
            if (r.Location == country && ValidCountry(r.Owner)) {
                rows[r.Owner].Strength += (int32_t)std::min<uint32_t>(r.Strength, INT32_MAX);
                rows[r.Owner].Dead += (int32_t)std::min<uint32_t>(r.Dead, INT32_MAX);
            }
    }
    return theatre ? 1 : 0;
}

char* BuildWarReport(int16_t country)
{
    // The result comes from malloc, and the caller must free it. An invalid country or a failed
    // read exits the program.
    if (!ValidCountry(country)) OopsExit("COMBAT:BUILDWARREPORT(0)");
    TWarReportRow rows[NUM_COUNTRIES];
    int16_t theatre = GatherTheatreTroops(country, rows);
    uint8_t nb[NUMBERS_REC_BYTES];
    if (!ReadDataRecord(NUMBERS_FILE, nb, country)) OopsExit("COMBAT:BUILDWARREPORT(0)");
    TCountryNumbers n;
    DecodeCountryNumbers(nb, &n);
    // The country's own row is replaced by its home manpower and marked defending, so in a theatre
    // listing it appears among the defenders.
    rows[country].Strength = (int32_t)std::min<uint32_t>(n.Manpower, INT32_MAX);
    rows[country].Side = SIDE_DEFENDING;
    std::string t = "@mRCURRENT TROOP LEVELS\n@mR\n";
    char a[32], b[32];
    if (!theatre) {
        for (int i = 0; i < NUM_COUNTRIES; ++i)
            if (rows[i].Strength != 0) t += Fmt("@mS%-20s    %s\n", Name(i), FormatNumber(rows[i].Strength, a));
        t += "@mS\n@mSNo conflicts here.\n";
    } else {
        t += "@mYATTACKER - In Theater Totals:\n";
        for (int i = 0; i < NUM_COUNTRIES; ++i)
            if (rows[i].Side == SIDE_ATTACKING)
                t += Fmt("@mS%-20s    %s (%s dead)\n", Name(i), FormatNumber(rows[i].Strength, a),
                         FormatNumber(rows[i].Dead, b));
        t += "@mS\n@mYDEFENDER - In Theater Totals:\n";
        for (int i = 0; i < NUM_COUNTRIES; ++i)
            if (rows[i].Side == SIDE_DEFENDING)
                t += Fmt("@mS%-20s    %s (%s dead)\n", Name(i), FormatNumber(rows[i].Strength, a),
                         FormatNumber(rows[i].Dead, b));
    }
    char* out = (char*)std::malloc(t.size() + 1);
    if (!out) OopsExit("COMBAT:BUILDWARREPORT(0)");
    std::memcpy(out, t.c_str(), t.size() + 1);
    return out;
}

void RefreshWarFigures()
{
    // Nothing happens outside the war room. Each port hook is optional.
    if (!GameState.InWarRoom) return;
    SetCursorShape(7);
    int16_t c = GameState.CurrentCountry;
    if (SIM_Port.GetUSWarState) WAR_State = SIM_Port.GetUSWarState(c);
    if (SIM_Port.ShowWarRoomActions) SIM_Port.ShowWarRoomActions(WAR_State);
    if (SIM_Port.DrawLerTechReadout) SIM_Port.DrawLerTechReadout(c);
    uint8_t* numbers = TakeDataFile(NUMBERS_FILE, 607);
    for (const TConflictRec& r : LoadConflictFile()) {
        // One line is written for each active war the current country fights away from home. It
        // names the theatre's owner as the opponent.
        if (r.Status != CONFLICT_ACTIVE || r.Participant != c || r.Theatre == c || !ValidCountry(r.Theatre)) continue;
        int16_t holder = NumbersAt(numbers, r.Theatre).Owner;
        WarReport(Fmt("@mS%s is %s %s in %s.\n\n", Name(c), r.Side < 3 ? SideWords[r.Side] : "", Name(holder),
                      Name(r.Theatre)));
    }
    ReleaseDataFile(NUMBERS_FILE, 0);
    SetCursorShape(0);
}

// Each troop record in the area adds its strength and dead, plus the participant's country-wide
// figures. Count counts records, so dividing the sums by Count gives averages per record.
void AddForceTotals(TForceTotals* t, const TAreaList& area, int16_t p, const std::vector<TTroopRec>& troops,
                    const uint8_t* numbers, const uint8_t* countries)
{
    if (!ValidCountry(p)) return;
    TCountryNumbers n = NumbersAt(numbers, p);
    TCountryRecord c = CountryAt(countries, p);
    for (const TTroopRec& r : troops) {
        if (r.Owner != p || !InArea(area, r.Location)) continue;
        t->Strength += r.Strength;
        t->Reserves += (double)n.Manpower - r.Strength;
        t->Mobilisable += n.Population * 0.03;
        t->DeadTotal += r.Dead;
        t->LERAverage += c.LER;
        t->AmbitionAverage += n.Ambition;
        t->PoliceAverage += n.PoliceLevel;
        t->HomeTroops += n.Manpower;
        t->SpendingSum += c.MilitarySpending;
        t->Count += 1;
    }
}

static double MoraleOf(const TForceTotals& t)
{
    if (t.Strength == 0) return 0.0;
    // Morale is 100 minus three times the percent of dead, plus ambition squared, clamped to
    // 0..100. Dead 1,000 against strength 10,000 at ambition 3 gives 100 - 30 + 9 = 79. With no
    // strength, morale is 0.
    return Clamp(100 - 100 * (t.DeadTotal / t.Strength) * 3 + t.AmbitionAverage * t.AmbitionAverage, 0.0, 100.0);
}

// Without a war in the theatre it compares the U.S. armies reaching the area with the country's
// own. The country's reserves are counted into its strength, and both sides get morale 100. With a
// war, active participants are summed per side. The return value is 1 for a theatre and 0
// otherwise.
int16_t ComputeTheatreForces(int16_t c, TForceTotals* at, TForceTotals* df, double* usDead,
                             const std::vector<TConflictRec>& conflicts, const std::vector<TTroopRec>& troops)
{
    *at = TForceTotals{};
    *df = TForceTotals{};
    *usDead = 0;
    if (!ValidCountry(c)) return 0;
    uint8_t* numbers = TakeDataFile(NUMBERS_FILE, 605);
    uint8_t* countries = TakeDataFile(COUNTRY_FILE, 606);
    TAreaList area;
    ReadNeighbours(c, &area);
    bool theatre = false;
    for (const TConflictRec& r : conflicts)
        if (r.Theatre == c) theatre = true;
    if (!theatre) {
        TCountryNumbers nu = NumbersAt(numbers, US_COUNTRY), nc = NumbersAt(numbers, c);
        at->Strength = SumTroopsInTheatre(US_COUNTRY, area, troops);
        at->Reserves = std::max(0.0, (double)nu.Manpower - SumOwnerTroops(US_COUNTRY, troops));
        at->Mobilisable = nu.Population * 0.03;
        at->Morale = 100;
        df->Reserves = std::max(0.0, (double)nc.Manpower - SumOwnerTroops(c, troops));
        df->Strength = SumTroopsInTheatre(c, area, troops) + df->Reserves;
        df->Mobilisable = nc.Population * 0.03;
        df->Morale = 100;
    } else {
        for (const TConflictRec& r : conflicts) {
            if (r.Theatre != c || r.Status != CONFLICT_ACTIVE) continue;
            if (r.Side == SIDE_ATTACKING) AddForceTotals(at, area, r.Participant, troops, numbers, countries);
            else if (r.Side == SIDE_DEFENDING) AddForceTotals(df, area, r.Participant, troops, numbers, countries);
        }
        for (TForceTotals* t : {at, df}) {
            if (t->Count > 0) t->AmbitionAverage /= t->Count;
            t->Morale = MoraleOf(*t);
            // Equipment lost is spending per home soldier times the dead. A side without home
            // troops counts its whole spending.
            t->EquipmentLost = t->HomeTroops > 0 ? t->SpendingSum / t->HomeTroops * t->DeadTotal : t->SpendingSum;
        }
        // Attackers carry 10 % of their dead as the dead share and defenders 20 %. ApplySideLosses
        // compares later shares with these.
        at->DeadShare = at->DeadTotal * 0.1;
        df->DeadShare = df->DeadTotal * 0.2;
    }
    *usDead = SumUSDeadInArea(area, troops);
    ReleaseDataFile(NUMBERS_FILE, 0);
    ReleaseDataFile(COUNTRY_FILE, 0);
    return theatre ? 1 : 0;
}

// Steps 6 to 10 of a day of battle: the odds Q and the row of the war table.
// attackerStronger tells which side the row favours.
static int16_t BattleOdds(TForceTotals& at, TForceTotals& df, float* qOut, bool* attackerStronger)
{
    // Quality is military spending per home soldier. A defender with zero quality is nudged to
    // 0.0001 so the ratio aq/dq stays finite.
    double dq = df.HomeTroops == 0 ? 0.001 : df.SpendingSum / df.HomeTroops;
    if (dq == 0) dq = 0.0001;
    double aq = at.HomeTroops == 0 ? 0.001 : at.SpendingSum / at.HomeTroops;
    // Each power multiplies ambition/20, LER, quality × strength and a police factor. Police level
    // 1 leaves the power unchanged, and each level above 1 removes 5 %.
    double dPower = (df.AmbitionAverage / 20) * df.LERAverage * (dq * df.Strength) * (1 - (df.PoliceAverage - 1) / 20);
    double aPower = (at.AmbitionAverage / 20) * at.LERAverage * (aq * at.Strength * 0.7) *
                    (1 - (at.PoliceAverage - 1) / 20) * (aq / dq);
    // One time in three the attacker gains 0.01 LER from the defender; otherwise it loses 0.01.
    // This happens after both powers are set, so it changes later checks and not this Q. The
    // totals are changed in place, which is why EstimateBattleOdds works on copies.
    int16_t swing = RandomRange(1, 3);
    if (swing == 1) {
        at.LERAverage += 0.01;
        df.LERAverage = std::max(0.0, df.LERAverage - 0.01);
    } else {
        at.LERAverage = std::max(0.0, at.LERAverage - 0.01);
        df.LERAverage += 0.01;
    }
    float Q = dPower == 0 ? 0.0f : (float)Finite(aPower / dPower);
    // The swing grows with Q. Q = 1.5 uses 0.2, and the next draw picks -0.2, 0 or +0.2 with equal
    // chance, giving 1.3, 1.5 or 1.7.
    double mod = Q <= 0.002f ? 0.001 : (Q <= 1.0f ? 0.14 : (Q > 2.0f ? 1.0 : 0.2));
    int16_t m = RandomRange(0, 2);
    if (m == 0) mod = -mod;
    else if (m == 1) mod = 0;
    Q = (float)(Q + mod);
    int16_t row;
    if (Q > 1.0f) {
        int16_t r = RandomRange(1, 4);
        // In one draw of four, a defender led better than the attacker and above 0.5 LER flattens
        // the odds to 1, which is row 0.
        if (r == 1 && df.LERAverage > at.LERAverage && df.LERAverage > 0.5) Q = 1.0f;
        // Q is rounded and 1 is subtracted. Q = 3.4 gives row 2, and anything from 21.5 up gives
        // row 20.
        double rr = std::floor((double)Q + 0.5) - 1;
        row = (int16_t)Clamp(rr, 0, 20);
        *attackerStronger = true;
    } else {
        row = 0;
        for (float th : WAR_OddsThresholds)
            if (Q < th) ++row;
        *attackerStronger = false;
    }
    *qOut = Q;
    return row;
}

int16_t EstimateBattleOdds(const TForceTotals* attacker, const TForceTotals* defender)
{
    TForceTotals at = *attacker, df = *defender;
    float q;
    bool strong;
    int16_t row = BattleOdds(at, df, &q, &strong);
    // A negative row means the defender is favoured. Row 0 reads the same either way.
    return strong ? row : (int16_t)-row;
}

void AppendWarReportLine(const char* text)
{
    if (WAR_ReportText) WAR_ReportText->append(Fmt("@mS%s\n", text));
}

// ---- daily battles ----------------------------------------------------------------------

// Step 11/12: the losses of one side and the updates of its totals.
static void ApplySideLosses(TForceTotals& t, const TForceTotals& before, double loss, double shareRate)
{
    // Losses come off strength and home troops, and spending shrinks in proportion to the home
    // troops lost. The dead share, capped at the side's population, replaces the earlier share,
    // and the difference moves the population together with the loss itself.
    t.Strength -= loss;
    if (t.Strength < 0) t.Strength = 0;
    t.HomeTroops = std::max(0.0, t.HomeTroops - loss);
    t.DeadTotal += loss;
    t.SpendingSum = t.HomeTroops == 0 ? 0.0 : t.SpendingSum * (1 - SafeDiv(loss, before.HomeTroops));
    t.Morale = MoraleOf(t);
    t.Mobilisable = std::max(t.PopulationSum * 0.03, t.HomeTroops);
    t.EquipmentLost = t.HomeTroops == 0 ? 0.0 : t.SpendingSum / t.HomeTroops * t.DeadTotal;
    double share = std::min(t.DeadTotal * shareRate, t.PopulationSum);
    t.PopulationSum = t.PopulationSum + (share - before.DeadShare) - loss;
    t.DeadShare = share;
}

static double DailyLoss(double strength, double rate, double factor)
{
    double u = strength * rate * factor;
    // Any loss under 50 is replaced by a 30..50 draw, so even a side with no strength inflicts
    // some loss. The caller then caps it by the opposing strength.
    if (u < 50) u = RandomRange(30, 50);
    return std::max(0.0, u);
}

static bool GivesUp(const TForceTotals& t)
{
    int16_t r = RandomRange(1, 100);
    // A side gives up on a 1..100 draw above morale + 2. Morale 79 gives 19 chances in 100. It
    // also gives up whenever its home troops, strength or morale fall below 1.
    return r > t.Morale + 2.0 || t.HomeTroops < 1 || t.Strength < 1 || t.Morale < 1;
}

// Each war file is read once into memory. Every theatre with an active record then fights one day:
// build the side totals, draw the odds, apply losses and war damage, share the losses among the
// armies, then test for surrender. Only files whose bytes changed are written back.
void RunWarDay()
{
    SetCursorShape(7);
    uint8_t* numbers = TakeDataFile(NUMBERS_FILE, 615);
    uint8_t* countries = TakeDataFile(COUNTRY_FILE, 616);
    const TWarFileRead conflictsRead = ReadWarFile(GDF_CONFLICT);
    const TWarFileRead troopsRead = ReadWarFile(GDF_TROOPS);
    const TWarFileRead damageRead = ReadWarFile(GDF_DAMAGE);
    std::vector<TConflictRec> conflicts = DecodeConflicts(conflictsRead.Bytes);
    std::vector<TTroopRec> troops = DecodeTroops(troopsRead.Bytes);
    TWarDamage damage;
    DecodeDamage(damageRead.Bytes, damage);
    const uint32_t now = (uint32_t)NowTime();
    bool popularityQueued = false;
    bool lastGaveUp = false;

    std::vector<int16_t> theatres;
    // Theatres are listed once each, in the order of their first active record.
    for (const TConflictRec& r : conflicts)
        if (r.Status == CONFLICT_ACTIVE && std::find(theatres.begin(), theatres.end(), r.Theatre) == theatres.end())
            theatres.push_back(r.Theatre);

    for (int16_t T : theatres) {
        if (!ValidCountry(T)) continue;
        TAreaList area;
        ReadNeighbours(T, &area);
        int16_t strongestAttacker = StrongestParticipant(T, SIDE_ATTACKING, area, troops, conflicts);
        // A theatre where no attacker has troops ends quietly, with no surrender and no message.
        if (strongestAttacker < 0) {
            for (TConflictRec& r : conflicts)
                if (r.Theatre == T) r.Status = RECORD_ENDED;
            continue;
        }
        TForceTotals at{}, df{};
        for (const TConflictRec& R : conflicts) {
            if (R.Theatre != T || !ValidCountry(R.Participant)) continue;
            for (int li = 0; li < area.Count; ++li)
                for (TTroopRec& X : troops) {
                    if (X.Location != area.Countries[li] || X.Owner != R.Participant) continue;
                    TCountryNumbers n = NumbersAt(numbers, X.Owner);
                    TCountryRecord c = CountryAt(countries, X.Owner);
                    // Manpower is capped at half the population and written back before any army
                    // is counted.
                    double halfPop = std::floor(n.Population / 2);
                    if (n.Manpower > halfPop) {
                        n.Manpower = TruncU32(halfPop);
                        PutNumbersAt(numbers, X.Owner, n);
                    }
                    if (X.Strength > n.Manpower) X.Strength = n.Manpower;
                    // Observers' armies are still clamped to manpower but add nothing to either
                    // side.
                    if (R.Side != SIDE_ATTACKING && R.Side != SIDE_DEFENDING) continue;
                    bool def = R.Side == SIDE_DEFENDING;
                    TForceTotals& t = def ? df : at;
                    t.Strength += X.Strength;
                    t.Reserves += (double)n.Manpower - X.Strength;
                    t.Mobilisable += n.Population * 0.03;
                    t.DeadTotal += X.Dead;
                    // Defenders start with 11 % of their dead as their share and get a bonus of
                    // 0.1 LER and 2 ambition.
                    if (def) t.DeadShare += X.Dead * 0.11;
                    t.HomeTroops += n.Manpower;
                    t.PopulationSum += n.Population;
                    t.SpendingSum += c.MilitarySpending;
                    t.LERAverage += def ? c.LER + 0.1 : c.LER;
                    t.AmbitionAverage += def ? n.Ambition + 2.0 : n.Ambition;
                    t.PoliceAverage += n.PoliceLevel;
                    t.Count += 1;
                }
        }
        for (TForceTotals* t : {&at, &df}) {
            if (t->Count > 0) {
                t->LERAverage /= t->Count;
                t->AmbitionAverage /= t->Count;
                t->PoliceAverage /= t->Count;
            }
            // After averaging, a side's strength is capped at its home troops.
            if (t->Strength > t->HomeTroops) t->Strength = t->HomeTroops;
        }
        // The copies from before the battle let each army's loss be shared out in proportion to
        // its strength.
        TForceTotals atBefore = at, dfBefore = df;
        float Q;
        bool attackerStronger;
        int16_t row = BattleOdds(at, df, &Q, &attackerStronger);
        double strongKill = WAR_Table[row][0], weakKill = WAR_Table[row][1];
        double weakPop = WAR_Table[row][2], strongPop = WAR_Table[row][3];
        if (GameState.InWarRoom) {
            strongKill /= 6.0;
            weakKill /= 6.0;
            weakPop /= 6.0;
            strongPop /= 6.0;
        }
        double atKill = attackerStronger ? strongKill : weakKill;
        double dfKill = attackerStronger ? weakKill : strongKill;
        double atPop = attackerStronger ? strongPop : weakPop;
        double dfPop = attackerStronger ? weakPop : strongPop;

        // U is the defenders' loss caused by the attackers. Strength 100,000 at kill rate 0.05 and
        // factor 0.125 gives 625.
        double U = DailyLoss(at.Strength, atKill, 0.125);
        double Ucut = std::min(U, df.Strength);
        ApplySideLosses(df, dfBefore, Ucut, 0.197);
        U = Ucut;
        // W uses the defenders' strength after their losses were applied, with a factor 1.6 times
        // larger.
        double W = DailyLoss(df.Strength, dfKill, 1.6 * 0.125);
        double Wcut = std::min(W, at.Strength);
        ApplySideLosses(at, atBefore, Wcut, 0.098);
        W = Wcut;

        TCountryRecord ct = CountryAt(countries, T);
        double rate = GameState.InWarRoom ? 0.0033 : 0.02;
        // At the normal rate, GNP 50 adds 5,000,000 × 0.02 = 100,000 damage and falls to 49.
        // Damage never exceeds the remaining GNP in currency units.
        damage[T] += ct.GNP * 100000.0 * rate;
        ct.GNP *= 1 - rate;
        if (ct.GNP <= 0) ct.GNP = 0.000000001;
        damage[T] = std::min(damage[T], ct.GNP * 100000.0);
        PutCountryAt(countries, T, ct);

        double d = df.LERAverage - at.LERAverage, d2 = at.LERAverage - df.LERAverage;
        bool qAbove = Q > 1.0f;
        int16_t r = RandomRange(1, 100);
        // Worse-led attackers below 0.5 LER can take extra dead. A gap d of 0.3 gives r < 6 (5 %)
        // when Q is above 1, else r < 15. The extra equals 5 % of the defenders' strength when Q
        // is above 1. A negative gap never passes.
        if (at.LERAverage < 0.5 && r < (qAbove ? d / 5 * 100 : d * 0.5 * 100)) {
            double extra = ((100 * d + 10) / 10) * df.Strength * (qAbove ? 0.125 : 0.075) * 0.1;
            at.DeadTotal += extra;
            W += extra;
        }
        r = RandomRange(1, 100);
        if (df.LERAverage < 0.5 && r < (qAbove ? d2 / 3 * 100 : d2 / 1.5 * 100)) {
            double extra = ((100 * d2 + 10) / 10) * at.Strength * (qAbove ? 0.125 : 0.025) * 0.1;
            df.DeadTotal += extra;
            U += extra;
        }
        WarReport(Fmt("@mRWAR IN: %s\n", Name(T)));
        WarReport("@mS\n");
        WarReport("@mYTroop Owner        Deaths        HQ\n");

        // Each army's loss is its share of its side's total by strength before the battle. An army
        // of 20,000 in a side of 80,000 with a total of 1,000 loses 250. Observers lose nothing
        // and get no scaling.
        for (TConflictRec& R : conflicts) {
            if (R.Theatre != T || !ValidCountry(R.Participant)) continue;
            bool side = R.Side == SIDE_ATTACKING || R.Side == SIDE_DEFENDING;
            bool def = R.Side == SIDE_DEFENDING;
            for (int li = 0; li < area.Count; ++li)
                for (TTroopRec& X : troops) {
                    if (X.Location != area.Countries[li] || X.Owner != R.Participant) continue;
                    TCountryNumbers n = NumbersAt(numbers, X.Owner);
                    TCountryRecord c = CountryAt(countries, X.Owner);
                    double loss = 0;
                    if (side) {
                        const TForceTotals& t = def ? df : at;
                        const TForceTotals& b = def ? dfBefore : atBefore;
                        double total = def ? U : W;
                        loss = b.Strength == 0 ? 0.0 : std::floor(X.Strength * total / b.Strength + 0.5);
                        // Population and spending are scaled by the side's ratio once per army, so
                        // a participant with several armies in the area is scaled once for each of
                        // them.
                        n.Population *= SafeDiv(t.PopulationSum, b.PopulationSum);
                        c.MilitarySpending *= SafeDiv(t.SpendingSum, b.SpendingSum);
                        // At most one U.S. popularity event is queued per day, across all
                        // theatres.
                        if (X.Owner == US_COUNTRY && !popularityQueued) {
                            popularityQueued = true;
                            TQueueRec q{};
                            q.timevalue = QueueTimeAfter(now, 3600);
                            q.EventType = ET_POPULARITY_HIT;
                            q.eventcode = TruncI16((def ? dfPop : atPop) * 100);
                            q.ActingCountry = ACT_DEPLOY_TROOPS;
                            q.VictimCountry = T;
                            q.RecordStatus = RS_PENDING;
                            q.oldambition = n.Ambition;
                            q.oldethic = n.Ethic;
                            q.HoldAmount = (int16_t)n.Ambition;
                            q.Parent = -1;
                            q.Probability = 1.0;
                            q.VVCaseId = -1;
                            AddQueueEntry(&q);
                        }
                    }
                    if (loss < X.Strength) {
                        X.Strength -= (uint32_t)loss;
                        X.Dead += (uint32_t)loss;
                    } else {
                        X.Dead += X.Strength;
                        X.Strength = 0;
                    }
                    n.Manpower = TruncU32(std::max(0.0, (double)n.Manpower - loss));
                    PutNumbersAt(numbers, X.Owner, n);
                    PutCountryAt(countries, X.Owner, c);
                    char lb[32];
                    WarReport(Fmt("@mS%-14.14s %10s %9.9s\n", Name(X.Owner), FormatNumber(TruncI32(loss), lb),
                                  Name(X.Location)));
                }
            TCountryRecord cp = CountryAt(countries, R.Participant);
            TCountryNumbers np = NumbersAt(numbers, R.Participant);
            // A nuclear strike is queued 1 to 5 hours ahead when a side with nuclear level 4 or
            // more has morale under 50 and passes two 1..6 draws: one under ambition and one over
            // peace.
            if (side && cp.NuclearWeaponsLevel >= 4 && (def ? df.Morale : at.Morale) < 50) {
                int16_t r1 = RandomRange(1, 6);
                if (r1 < np.Ambition) {
                    int16_t r2 = RandomRange(1, 6);
                    if (r2 > cp.PeaceLevel) {
                        int16_t h = RandomRange(1, 5);
                        TQueueRec q{};
                        q.timevalue = QueueTimeAfter(now, int64_t(h) * 3600);
                        q.EventType = ET_COUNTRY_ACTION;
                        q.eventcode = ACT_NUCLEAR_STRIKE;
                        q.ActingCountry = R.Participant;
                        q.VictimCountry = T;
                        q.RecordStatus = RS_PENDING;
                        q.oldambition = np.Ambition;
                        q.oldethic = np.Ethic;
                        q.HoldAmount = (int16_t)np.Ambition;
                        q.Parent = -1;
                        q.Probability = 1.0;
                        q.VVCaseId = -1;
                        AddQueueEntry(&q);
                    }
                }
            }
            // Every record in the theatre gets today's date, observers included.
            R.LastDate = now;
        }

        bool gaveUp = false;
        // The attackers are tested first. The defenders are tested only when the attackers hold
        // on.
        if (GivesUp(at)) {
            gaveUp = true;
            if (T != US_COUNTRY) {
                SurrenderWar(SIDE_ATTACKING, T, area, &conflicts, &troops, countries, numbers);
                damage[T] = 0;
            }
        } else if (GivesUp(df)) {
            gaveUp = true;
            if (T != US_COUNTRY) {
                // The defenders losing returns the theatre to its own government before its war
                // records are ended.
                ReturnToAutonomy(T, strongestAttacker, countries, numbers);
                SurrenderWar(SIDE_DEFENDING, T, area, &conflicts, &troops, countries, numbers);
                damage[T] = 0;
            }
        }
        if (gaveUp && T == US_COUNTRY) GameState.InWarRoom = 0;
        // Only the last theatre's result decides whether the conflict file is compacted.
        lastGaveUp = gaveUp;
    }

    WriteIfChanged(GDF_CONFLICT, conflictsRead, EncodeConflicts(conflicts), 699);
    WriteIfChanged(GDF_TROOPS, troopsRead, EncodeTroops(troops), 701);
    WriteIfChanged(GDF_DAMAGE, damageRead, EncodeDamage(damage), 621);
    ReleaseDataFile(NUMBERS_FILE, 1);
    ReleaseDataFile(COUNTRY_FILE, 1);
    if (GameState.CurrentCountry != -1) LoadCurrentRegion(GameState.CurrentCountry); // none selected yet
    LoadCurrentCountry(GameState.CurrentCountry);
    if (lastGaveUp) CompactConflictFile();
    SetCursorShape(0);
}

// ---- the end of wars -----------------------------------------------------------------------

uint32_t OccupationForceSize(int16_t V, int16_t T, int16_t mode, const TAreaList& area, std::vector<TTroopRec>* troops,
                             uint8_t* countries, uint8_t* numbers)
{
    // The garrison G is the hostile troops in the area, tripled for mode 0 and cut to a third
    // otherwise. It is scaled by the occupied country's spending per soldier against V's and
    // divided by 100. Ratios 50 against 100 on 30,000 hostile troops give G = 50 in mode 1.
    TCountryNumbers nv = NumbersAt(numbers, V), nt = NumbersAt(numbers, T);
    TTroopRec* rec = nullptr;
    for (TTroopRec& r : *troops)
        if (r.Owner == V && r.Location == T) {
            rec = &r;
            break;
        }
    // No manpower, or no V record at T, gives 0 with nothing changed.
    if (nv.Manpower == 0 || !rec) return 0;
    double B = rec->BuildTo;
    TCountryRecord cv = CountryAt(countries, V), ct = CountryAt(countries, T);
    double S = 0;
    for (const TTroopRec& r : *troops)
        if (InArea(area, r.Location) && r.Owner != V && ValidCountry(r.Owner) &&
            TeamOf(CountryAt(countries, r.Owner).Bloc) != TeamOf(cv.Bloc))
            S += r.Strength;
    double G = 0;
    if (cv.MilitarySpending != 0 && nv.Manpower != 0 && nt.Manpower != 0) {
        double base = mode == 0 ? S * 3.0 : S / 3.0;
        G = std::trunc(Finite(base * ((ct.MilitarySpending / nt.Manpower) / (cv.MilitarySpending / nv.Manpower)) / 100.0));
    }
    // The garrison is a 16-bit figure in the game; larger ones are held there.
    G = std::min(G, 32767.0);
    rec->BuildTo = TruncU32(G);
    double total = 0;
    for (const TTroopRec& r : *troops)
        if (r.Owner == V) total += r.BuildTo;
    // When V's targets total at most 30 % of its manpower, the function returns 0 and leaves
    // manpower as it is.
    if (total <= nv.Manpower * 0.3) return 0;
    double M = nv.Manpower;
    // Manpower grows 2 %, but never past 30 % of the population, and the target can rise by no
    // more than that growth. Manpower 100,000 becomes 102,000, which caps the rise at 2,040.
    if (M * 1.02 > 0.3 * nv.Population) {
        nv.Manpower = TruncU32(0.3 * nv.Population);
        double rise = (double)nv.Manpower - M;
        if (rise < G - B) rec->BuildTo = TruncU32(std::max(0.0, B + rise));
    } else {
        nv.Manpower = TruncU32(M * 1.02);
        double cap = 0.02 * nv.Manpower;
        if (G - B > cap) rec->BuildTo = TruncU32(B + cap);
    }
    PutNumbersAt(numbers, V, nv);
    return rec->BuildTo;
}

// The strongest troops on each side name the winner and loser in the message. Every record in the
// theatre is ended, and each army of a participant in the area changes its owner's LER and peace
// level.
void SurrenderWar(int16_t losingSide, int16_t T, const TAreaList& area, std::vector<TConflictRec>* conflicts,
                  std::vector<TTroopRec>* troops, uint8_t* countries, uint8_t* numbers)
{
    int16_t winningSide = losingSide == SIDE_ATTACKING ? SIDE_DEFENDING : SIDE_ATTACKING;
    int16_t W = StrongestParticipant(T, winningSide, area, *troops, *conflicts);
    int16_t L = StrongestParticipant(T, losingSide, area, *troops, *conflicts);
    // Attackers losing with no defending troops name the theatre itself as the winner.
    if (losingSide == SIDE_ATTACKING && W == -1) W = T;
    if (losingSide == SIDE_DEFENDING && L == -1) L = T;
    std::string sentence;
    if (losingSide == SIDE_ATTACKING)
        sentence = Fmt("%s has surrendered!  %s has successfully defended %s!",
                       L == -1 ? "The invading country" : Name(L), Name(W), W == T ? "itself" : Name(T));
    else
        sentence = Fmt("%s has lost!  %s has successfully taken possession of %s!", Name(L),
                       W == -1 ? "The invading country" : Name(W), Name(T));
    if (GameState.InWarRoom) {
        WarReport("@mR*  --  S U R R E N D E R !  --  *\n");
        WarReport(sentence);
        WarReport("@mS\n");
    } else {
        WarMessage(Fmt("S U R R E N D E R !   --  %s", sentence.c_str()),
                   L == US_COUNTRY ? MSG_USColour : MSG_ForeignColour);
    }
    TWorldRecord w = GetWorld();
    for (TConflictRec& R : *conflicts) {
        if (R.Theatre != T) continue;
        R.Status = RECORD_ENDED;
        int16_t P = R.Participant;
        if (!ValidCountry(P)) continue;
        for (int li = 0; li < area.Count; ++li) {
            int16_t loc = area.Countries[li];
            for (size_t xi = 0; xi < troops->size(); ++xi) {
                TTroopRec& X = (*troops)[xi];
                if (X.Location != loc || X.Owner != P) continue;
                TCountryRecord cp = CountryAt(countries, P);
                if (R.Side == losingSide) {
                    cp.LER = std::max(0.0, cp.LER - 0.1);
                    if (GameState.InWarRoom)
                        WarReport(Fmt("@mY%s\n", Fmt("%s troops in %s have surrendered.", Name(P), Name(loc)).c_str()));
                } else if (R.Side == winningSide) {
                    if (P == US_COUNTRY) {
                        GameState.Popularity = std::min(100.0f, GameState.Popularity + 10.0f);
                    } else {
                        // The country record is written before OccupationForceSize reads the
                        // table, and is read again after it.
                        PutCountryAt(countries, P, cp);
                        uint32_t size = OccupationForceSize(P, T, 1, area, troops, countries, numbers);
                        // The reference is taken again by index after OccupationForceSize, which
                        // received the whole vector. The army moves into the theatre with the
                        // garrison as its target.
                        TTroopRec& Y = (*troops)[xi];
                        Y.BuildTo = size;
                        Y.Location = T;
                        cp = CountryAt(countries, P);
                        if (size != 0 && Y.Strength != 0) {
                            std::string s = Fmt("%s has set the size of its occupation force in %s at %.0f soldiers.",
                                                Name(P), Name(T), (double)size);
                            if (GameState.InWarRoom) WarReport(Fmt("@mY%s\n", s.c_str()));
                            else WarMessage(s, P == US_COUNTRY ? MSG_USColour : MSG_ForeignColour);
                        }
                    }
                    cp.LER = std::min(1.0, cp.LER + 0.1);
                }
                w.WorldPeaceLevel = (float)(w.WorldPeaceLevel - cp.TotalInfluence / 100.0 * cp.PeaceLevel);
                // The theatre country goes to peace 2.5, an army at home to 3.0, and others rise
                // by 20 %. A level of 6.0 or more becomes 5.9.
                if (P == T) cp.PeaceLevel = 2.5;
                else if (loc == P) cp.PeaceLevel = 3.0;
                else cp.PeaceLevel *= 1.2;
                if (cp.PeaceLevel >= 6.0) cp.PeaceLevel = 5.9;
                cp.PeaceLevel = Clamp(cp.PeaceLevel, 1.0, 6.0);
                w.WorldPeaceLevel = (float)(w.WorldPeaceLevel + cp.TotalInfluence / 100.0 * cp.PeaceLevel);
                PutCountryAt(countries, P, cp);
                TTroopRec& Z = (*troops)[xi];
                // A record whose army sits at home is emptied and given owner and location -1.
                if (Z.Location == Z.Owner) {
                    Z.BuildTo = 0;
                    Z.Strength = 0;
                    Z.Owner = -1;
                    Z.Location = -1;
                }
            }
        }
    }
    if (GameState.InWarRoom) {
        WAR_State = 0;
        if (SIM_Port.ShowWarRoomActions) SIM_Port.ShowWarRoomActions(0);
    }
    if (w.WorldPeaceLevel < 1.0f) w.WorldPeaceLevel = 1.0f;
    PutWorldRecord(&w);
}

// The country's raw records are copied from numbers.0 and country.0 over its slots in the
// in-memory tables. Opening, seeking or reading either file can fail, and a failure exits with 258
// or 259.
void RestoreInitialRecords(int16_t country, uint8_t* numbers, uint8_t* countries)
{
    if (!ValidCountry(country)) return;
    uint8_t nb[NUMBERS_REC_BYTES], cb[COUNTRY_REC_BYTES];
    FILE* f = Dos_fopen("numbers.0", "rb");
    if (!f) ExitProgram(258);
    bool ok = std::fseek(f, (long)country * NUMBERS_REC_BYTES, SEEK_SET) == 0 && std::fread(nb, 1, sizeof nb, f) == sizeof nb;
    std::fclose(f);
    if (!ok) ExitProgram(258);
    f = Dos_fopen("country.0", "rb");
    if (!f) ExitProgram(259);
    ok = std::fseek(f, (long)country * COUNTRY_REC_BYTES, SEEK_SET) == 0 && std::fread(cb, 1, sizeof cb, f) == sizeof cb;
    std::fclose(f);
    if (!ok) ExitProgram(259);
    std::memcpy(numbers + country * NUMBERS_REC_BYTES, nb, sizeof nb);
    std::memcpy(countries + country * COUNTRY_REC_BYTES, cb, sizeof cb);
}

// If T is free, each country it holds is given back its scenario records, and its GNP, spending
// and population are taken off T. Then a valid W absorbs T. If T is held by another country, it is
// restored and freed from that holder. In both cases, a winner in a bloc shifts every bloc
// member's GNP growth.
int16_t ReturnToAutonomy(int16_t T, int16_t W, uint8_t* countries, uint8_t* numbers)
{
    if (T == -1 || !ValidCountry(T)) return -1;
    TCountryNumbers nt = NumbersAt(numbers, T);
    if (nt.Owner == T || nt.Owner == -1) {
        for (int16_t C = 0; C < NUM_COUNTRIES; ++C) {
            if (C == T || NumbersAt(numbers, C).Owner != T) continue;
            TCountryRecord ct = CountryAt(countries, T), cc = CountryAt(countries, C);
            TCountryNumbers n2 = NumbersAt(numbers, T), nc = NumbersAt(numbers, C);
            ct.GNP -= cc.GNP;
            ct.MilitarySpending -= cc.MilitarySpending;
            n2.Population -= nc.Population;
            PutCountryAt(countries, T, ct);
            PutNumbersAt(numbers, T, n2);
            RestoreInitialRecords(C, numbers, countries);
            nc = NumbersAt(numbers, C);
            nc.Owner = C;
            PutNumbersAt(numbers, C, nc);
            int idx = IdeologyIndex(nc.Ideology);
            // Indexes outside the 0..11 name table fall back to 0.
            if (idx < 0 || idx > 11) idx = 0;
            // The scenario's record is read as it stands: its level within the ethic's 0..6.
            const int level = int(Clamp(nc.Ethic, 0.0, 6.0));
            WarReport(Fmt("@mY%s has been returned to autonomy by %s. Their new government is based on %s.  This new "
                          "government has been rated by our state department as a level %d ethic.\n",
                          Name(C), Name(T), IdeologyNames[idx], level));
        }
        if (W != -1 && ValidCountry(W)) {
            TCountryRecord cw = CountryAt(countries, W), ct = CountryAt(countries, T);
            TCountryNumbers nw = NumbersAt(numbers, W), n2 = NumbersAt(numbers, T);
            cw.GNP += ct.GNP;
            cw.MilitarySpending += ct.MilitarySpending;
            nw.Population += n2.Population;
            n2.Owner = W;
            n2.Ambition = nw.Ambition;
            n2.Ethic = nw.Ethic;
            n2.Ideology = nw.Ideology;
            // The absorbed country's manpower goes to 0 and its ideology, ethic and ambition are
            // copied from W.
            n2.Manpower = 0;
            PutCountryAt(countries, W, cw);
            PutNumbersAt(numbers, W, nw);
            PutNumbersAt(numbers, T, n2);
        }
    } else if (ValidCountry(nt.Owner)) {
        int16_t O = nt.Owner;
        TCountryRecord co = CountryAt(countries, O), ct = CountryAt(countries, T);
        co.GNP -= ct.GNP;
        co.MilitarySpending -= ct.MilitarySpending;
        PutCountryAt(countries, O, co);
        RestoreInitialRecords(T, numbers, countries);
        TCountryNumbers n2 = NumbersAt(numbers, T);
        n2.Owner = T;
        PutNumbersAt(numbers, T, n2);
    }
    if (W != -1 && ValidCountry(W) && CountryAt(countries, W).Bloc != 0) {
        TCountryRecord ct = CountryAt(countries, T);
        double F = ct.StrategicWeight;
        // Example: weight 2 and base 15 give a = 0.1 and b = (3 - 1)/100 = 0.02. Members of W's
        // team multiply growth by 1.122, all others by 0.882.
        double a = F / 20, b = (SafeDiv(ct.StrategicBase, 2 * F + 1) - 1) / 100;
        int teamW = TeamOf(CountryAt(countries, W).Bloc);
        for (int i = 0; i < NUM_COUNTRIES; ++i) {
            TCountryRecord ci = CountryAt(countries, i);
            if (ci.Bloc == 0) continue;
            TCountryNumbers ni = NumbersAt(numbers, i);
            double f = TeamOf(ci.Bloc) == teamW ? (1 + a) * (1 + b) : (1 - a) * (1 - b);
            ni.GNPGrowth = (float)Finite(ni.GNPGrowth * f, ni.GNPGrowth);
            PutNumbersAt(numbers, i, ni);
        }
    }
    return 0;
}

// C gets a letter drawn from the twelve in letters, then an ethic drawn from that letter's range.
// A reference country with 'G' passes 'G' on. Outside region 11, E, F and M are never drawn. When
// friendly is set, the letter must have a friendly affinity with the reference.
void DrawInstalledGovernment(int16_t friendly, uint8_t* numbers, int16_t R, int16_t C)
{
    static const char letters[] = "ABCDEFGHJKLM";
    static const int8_t ranges[12][2] = {{4, 6}, {1, 2}, {3, 5}, {1, 1}, {3, 6}, {2, 3},
                                         {2, 4}, {1, 3}, {1, 3}, {2, 4}, {1, 2}, {1, 2}};
    if (!ValidCountry(R) || !ValidCountry(C)) return;
    char ref = NumbersAt(numbers, R).Ideology;
    char letter = 'G';
    if (ref != 'G') {
        bool region11 = CountryRegion(C) == 11;
        // Bounded: after many refusals the reference's own letter stands.
        letter = ref;
        for (int tries = 0; tries < 1000; ++tries) {
            int16_t i = RandomRange(0, 11);
            char l = letters[i];
            if (l == 'G') continue;
            if (!region11 && (l == 'E' || l == 'F' || l == 'M')) continue;
            if (friendly && IdeologyAffinity(l, ref) != AFF_FRIENDLY) continue;
            letter = l;
            break;
        }
    }
    int idx = 0;
    // The last matching entry sets the index. An unlisted reference letter keeps index 0.
    for (int i = 0; i < 12; ++i)
        if (letters[i] == letter) idx = i;
    TWorldRecord w = GetWorld();
    double bound = w.WorldEthicFactor + 1;
    int16_t e = ranges[idx][0];
    // Draws above the world ethic factor + 1 are rejected. After 1000 tries the range's lower
    // bound stands.
    for (int tries = 0; tries < 1000; ++tries) {
        int16_t v = RandomRange(ranges[idx][0], ranges[idx][1]);
        if (v <= bound) {
            e = v;
            break;
        }
    }
    TCountryNumbers nc = NumbersAt(numbers, C);
    nc.Ideology = letter;
    nc.Ethic = (float)e;
    PutNumbersAt(numbers, C, nc);
}

// Settles the war in the current country. When the United States is on either side, the port
// settles every active participant, and each valid participant gains LER and ambition. Otherwise
// it settles the United States alone. The United States then loses 0.1 LER and the theatre's owner
// is set to -1. Both war files are saved last, after the hook has changed them.
void SurrenderToOpponent()
{
    std::vector<TConflictRec> conflicts = LoadConflictFile();
    std::vector<TTroopRec> troops = LoadTroopFile();
    uint8_t* numbers = TakeDataFile(NUMBERS_FILE, 681);
    uint8_t* countries = TakeDataFile(COUNTRY_FILE, 682);
    int16_t T = GameState.CurrentCountry;
    if (!ValidCountry(T)) return;
    TAreaList area;
    ReadNeighbours(T, &area);
    int16_t A = StrongestParticipant(T, SIDE_ATTACKING, area, troops, conflicts);
    // Without a valid attacker the United States is taken as the attacker, and without a defender
    // the theatre itself defends.
    if (!ValidCountry(A)) A = US_COUNTRY;
    int16_t D = StrongestParticipant(T, SIDE_DEFENDING, area, troops, conflicts);
    if (D < 0) D = T;
    if (A == US_COUNTRY || D == US_COUNTRY) {
        std::vector<int16_t> parts;
        for (const TConflictRec& r : conflicts)
            if (r.Theatre == T && r.Status == CONFLICT_ACTIVE) parts.push_back(r.Participant);
        for (int16_t p : parts) {
            if (SIM_Port.SettleOccupation) SIM_Port.SettleOccupation(p, T, &troops, &conflicts, numbers, countries, A, D);
            if (!ValidCountry(p)) continue;
            TCountryRecord c = CountryAt(countries, p);
            TCountryNumbers n = NumbersAt(numbers, p);
            c.LER = std::min(1.0, c.LER + 0.1);
            n.Ambition = (float)Clamp(n.Ambition + 1, 1, 6);
            PutCountryAt(countries, p, c);
            PutNumbersAt(numbers, p, n);
        }
    } else if (SIM_Port.SettleOccupation) {
        SIM_Port.SettleOccupation(US_COUNTRY, T, &troops, &conflicts, numbers, countries, A, D);
    }
    TCountryRecord cu = CountryAt(countries, US_COUNTRY);
    cu.LER = Clamp(cu.LER - 0.1, 0, 1);
    PutCountryAt(countries, US_COUNTRY, cu);
    // The cached U.S. summary is kept in step with the new LER.
    if (CUR_USSummary) CUR_USSummary->LER = cu.LER;
    TCountryNumbers nt = NumbersAt(numbers, T);
    nt.Owner = -1;
    PutNumbersAt(numbers, T, nt);
    ReleaseDataFile(NUMBERS_FILE, 1);
    ReleaseDataFile(COUNTRY_FILE, 1);
    if (GameState.CurrentCountry != -1) LoadCurrentRegion(GameState.CurrentCountry); // none selected yet
    LoadCurrentCountry(GameState.CurrentCountry);
    SaveConflictFile(conflicts);
    SaveTroopFile(troops);
}
