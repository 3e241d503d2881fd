// The world event queue and the event history.
#include "sim/QSTUFF.h"
#include "sim/simport.h"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstring>
#include <deque>
#include <unistd.h>

#include "engine/VEXILGUI.h"
#include "platform/dos.h"
#include "platform/fatal.h"
#include "shell/curcountry.h"
#include "shell/datastore.h"
#include "shell/gamestate.h"
#include "sim/GENACTON.h"
#include "sim/calendar.h"
#include "platform/crand.h"

const char* const EventTypeNames[8] = {"Natural Disaster", "Country Actions", "Player Actions", "Social Actions",
                                       "Popularity Hit",   "Nuclear Effect",  "Warning",        "Threat"};
const char* const DisasterNames[5] = {"Drought", "Earthquake", "Flooding", "Plane Crash", "Chemical Plant Explosion"};
// Index 0 is empty, so unrest stage n from 1 to 10 reads entry n. Social action codes are checked
// against the same 1 to 10.
const char* const UnrestStageTexts[11] = {
    "",
    "Citizens meet privately to discuss poor government.",
    "The government is being criticized by the press.",
    "There have been scattered demonstrations.",
    "Large demonstrations have been reported.",
    "Several riots taking place.",
    "An assassination attempt took place.",
    "Several instances of organized social violence.",
    "Several insurgency attempts.",
    "There has been a coup attempt.",
    "A civil war is starting.",
};
// Entries 0 to 2 match the codes that nuclear effect entries must have in QueueEntryPasses.
const char* const NuclearEffectTexts[3] = {"Region suffers nuclear side-effects.",
                                           "A Nuclear Retaliation is in order...",
                                           "The WORLD suffers from Nuclear Effects!"};
const char* const CrisisOptionNames[12] = {"Leak Event Information to Press",
                                           "Warn Target Country",
                                           "U.S. Protest",
                                           "File U.S. Protest with the United Nations",
                                           "Threaten U.S. Economic Blockade",
                                           "Issue U.S. Military Threat",
                                           "Issue U.S. Nuclear Threat",
                                           "Stop/Cancel Action",
                                           "Deny Presidential Authorization",
                                           "Classify/Restrict Press Access",
                                           "Warn Target Country",
                                           "Pull Out U.S. Operatives"};
const char* const VVActionNames[5] = {"Nuclear Aid of $500M", "Nuke United States", "Seed Espionage",
                                      "Increase Nuke Level", "Assassinate President"};
// By clue kind: 0 the suspect clue, 1 the country clue.
const char* const ClueNames[3] = {"Investigating Clue: ADVISOR", "Non-Investigating Clue: COUNTRY",
                                  "Investigating Clue: REVEAL NAME"};
const char* const RecordStateNames[3] = {"Pending", "Occurred", "Aborted"};
// There is one name for each action code from 0 to 25, the range that country and player actions
// take.
const char* const ActionNames[26] = {"Encourage Social Reform",
                                     "Promote Human Rights Reform",
                                     "Dispatch Diplomatic Envoy",
                                     "Initiate Cultural Exchange",
                                     "Improve Diplomatic Presence",
                                     "Strengthen Economic Ties",
                                     "Issue Statement of Condemnation",
                                     "Encourage Investment",
                                     "Give Most-Favored-Nation Status",
                                     "Regulate Trade",
                                     "Restrict Trade",
                                     "Block Trade",
                                     "Supply Arms To Rebels",
                                     "Commit Espionage",
                                     "Sabotage Economic Assets",
                                     "Coup d'Etat",
                                     "Assassinate Leader",
                                     "Negotiate Peace Settlement",
                                     "Discourage Military Spending",
                                     "Encourage Military Spending",
                                     "Perform Surgical Strike",
                                     "Attack",
                                     "Discourage Nuclear Spending",
                                     "Encourage Nuclear Spending",
                                     "Execute Nuclear Strike",
                                     "Deploy Troops"};
// Entries 0 to 25 follow ActionNames; 26 and 27 lie past the action codes.
const char* const ActionPhrases[28] = {"trying to encourage social reform in",
                                       "promoting human rights reform in",
                                       "dispatching a diplomatic envoy to",
                                       "initiating cultural exchange programs with",
                                       "enhancing diplomatic presence in",
                                       "strengthening their economic ties with",
                                       "issuing a statement strongly condemning",
                                       "encouraging investment in",
                                       "granting Most Favored Nation status to",
                                       "regulating trade with",
                                       "restricting trade with",
                                       "cancelling all trade with",
                                       "selling arms to rebels in",
                                       "changing espionage spending levels in",
                                       "trying to sabotage the economic assets of",
                                       "trying to assist a coup d'etat in",
                                       "attempting to assassinate the leader of",
                                       "attempting to negotiate peace with",
                                       "discouraging military spending in",
                                       "encouraging military spending in",
                                       "attempting a surgical strike on",
                                       "invading",
                                       "discouraging nuclear spending in",
                                       "encouraging nuclear spending in",
                                       "executing a nuclear strike against",
                                       "attempting to deploy troops in",
                                       "providing nuclear aid to",
                                       "executing a nuclear strike against"};

// When nonzero, every AddQueueEntry resorts the queue, even when it refuses the entry.
uint8_t QSTUFF_SortOnInsert = 1;
// When nonzero, AddQueueEntry hands every entry to AddToQRecList and leaves the queue untouched.
uint8_t QSTUFF_AddToQRecList = 0;

// ---- validation --------------------------------------------------------------------

static bool Countries(const TQueueRec* r)
{
    // Both countries must lie in 0 to NUM_COUNTRIES − 1.
    return r->ActingCountry >= 0 && r->ActingCountry < NUM_COUNTRIES && r->VictimCountry >= 0 &&
           r->VictimCountry < NUM_COUNTRIES;
}
static bool Victim(const TQueueRec* r) { return r->VictimCountry >= 0 && r->VictimCountry < NUM_COUNTRIES; }
static bool Figures(const TQueueRec* r)
{
    // Ambition and ethic must be 1 to 6, and the time must not be before GAME_EPOCH.
    return r->oldambition >= 1.0f && r->oldambition <= 6.0f && r->oldethic >= 1.0f && r->oldethic <= 6.0f &&
           r->timevalue >= (uint32_t)GAME_EPOCH;
}
static bool State(const TQueueRec* r) { return r->RecordStatus >= 0 && r->RecordStatus <= 3; }

// Rule set 0 checks a new entry, including its status and, for actions, a code of 0 to 25. Rule
// set 1, used by PurgeQueue, skips the status check. Rule set 2 also rejects country actions and
// warnings whose actor is their own victim. The record may be changed in place.
bool QueueEntryPasses(TQueueRec* r, int rules)
{
    bool st = rules == 0 ? State(r) : true;
    int16_t c = r->eventcode;
    switch (r->EventType) {
    case ET_COUNTRY_ACTION:
        if (rules == 0) return Countries(r) && c >= 0 && c <= 25 && st && Figures(r);
        if (rules == 2 && r->ActingCountry == r->VictimCountry) return false;
        return Countries(r) && c >= 0 && Figures(r);
    case ET_PLAYER_ACTION:
        if (rules == 0) return Countries(r) && c >= 0 && c <= 25 && st && Figures(r);
        return Countries(r) && c >= 0 && Figures(r);
    case ET_SOCIAL_ACTION: return Countries(r) && c >= 1 && c <= 10 && st && Figures(r);
    case ET_POPULARITY_HIT:
    case ET_LEADERSHIP_HIT:
        if (!Victim(r)) return false;
        // An out-of-range popularity or leadership code is clamped in place and passes without the
        // other checks, so 150 becomes 100.
        if (c < -100 || c > 100) {
            r->eventcode = c < -100 ? -100 : 100;
            return true;
        }
        return st && Figures(r);
    case ET_NUCLEAR_EFFECT: return Countries(r) && c >= 0 && c <= 2 && st && Figures(r);
    case ET_WARNING:
        if (rules == 2 && r->ActingCountry == r->VictimCountry) return false;
        return Countries(r) && c >= 1 && c <= 4 && st && Figures(r);
    case ET_THREAT:
    case ET_VV_ACTION:
    case ET_CLUE_DROP:
    case ET_SCANDAL:
    case ET_ADVISOR_INTERRUPT:
    // These kinds are never rejected.
    case ET_VV_TIMER: return true;
    // An assassination always passes as a new entry; afterwards only code 0 passes.
    case ET_ADVISOR_ASSASSINATION: return rules == 0 ? true : c == 0;
    // Unknown types fail, so PurgeQueue removes them.
    default: return false;
    }
}

// ---- the queue -----------------------------------------------------------------------

int16_t SortQueue()
{
    int n = QSTUFF_QueueCount;
    if (n > QUEUE_MAX) n = QUEUE_MAX;
    if (n < 0) n = 0;
    // A count that reached QUEUE_MAX is cut to QUEUE_KEEP_MAX, so any entries past that point are
    // dropped.
    if (n >= QUEUE_MAX) n = QUEUE_KEEP_MAX;
    // Bubble passes keep equal times in the order they were queued.
    for (int pass = 0; pass < n; ++pass) {
        bool swapped = false;
        for (int i = 0; i + 1 < n; ++i) {
            if (QSTUFF_Queue[i].timevalue > QSTUFF_Queue[i + 1].timevalue) {
                TQueueRec t = QSTUFF_Queue[i];
                QSTUFF_Queue[i] = QSTUFF_Queue[i + 1];
                QSTUFF_Queue[i + 1] = t;
                swapped = true;
            }
        }
        if (!swapped) break;
    }
    // The count ends at the first removed entry, which drops that entry and every one after it.
    for (int i = 0; i < n; ++i)
        if (QSTUFF_Queue[i].timevalue == QUEUE_REMOVED) {
            n = i;
            break;
        }
    // What lies beyond the count is no entry: an empty queue's head reads as removed.
    for (int i = n; i < QUEUE_MAX; ++i) QSTUFF_Queue[i].timevalue = QUEUE_REMOVED;
    QSTUFF_QueueCount = (int16_t)n;
    // Sorting moves entries, so each pending entry of a Vrell case reports its new index through
    // UpdateVVEvent.
    for (int i = 0; i < n; ++i)
        if (QSTUFF_Queue[i].RecordStatus == RS_PENDING && QSTUFF_Queue[i].VVCaseId != -1)
            CallHook(SIM_Port.UpdateVVEvent, QSTUFF_Queue[i].VVCaseId, i, -1);
    return QSTUFF_QueueCount;
}

// Without the traitor game's suspects: the post the action belongs to
// first, no others.
static void PostOfAction(int16_t code, uint8_t out[3])
{
    // Codes 0 to 6 go to State, 7 to 10 to Economic, 11 to 15 to the CIA and 16 to 24 to Defense.
    // Any other code, 25 included, goes to a random post from 0 to 5.
    if (code >= 0 && code <= 6) out[0] = POST_STATE;
    else if (code >= 7 && code <= 10) out[0] = POST_ECONOMIC;
    else if (code >= 11 && code <= 15) out[0] = POST_CIA;
    else if (code >= 16 && code <= 24) out[0] = POST_DEFENSE;
    else out[0] = (uint8_t)RandomRange(0, 5);
    out[1] = 0xFF;
    out[2] = 0xFF;
}

double LiveUSLer()
{
    // The summary in memory is preferred; otherwise the stored record is read, and 0 is returned
    // when it can't be.
    if (CUR_USSummary) return CUR_USSummary->LER;
    uint8_t b[COUNTRY_REC_BYTES];
    if (!ReadDataRecord(COUNTRY_FILE, b, US_COUNTRY)) return 0.0;
    TCountryRecord c;
    DecodeCountryRecord(b, &c);
    return c.LER;
}

void WriteUSLer(double ler)
{
    // LER is written to up to three places: the summary, the stored record and the buffer of the
    // country on show.
    if (CUR_USSummary) CUR_USSummary->LER = ler;
    uint8_t b[COUNTRY_REC_BYTES];
    if (ReadDataRecord(COUNTRY_FILE, b, US_COUNTRY)) {
        TCountryRecord c;
        DecodeCountryRecord(b, &c);
        c.LER = ler;
        EncodeCountryRecord(&c, b);
        WriteDataRecord(COUNTRY_FILE, b, US_COUNTRY);
    }
    // The U.S. on show keeps its buffer in step, as a selection would read it.
    if (GameState.CurrentCountry == US_COUNTRY && CUR_CountryRec) {
        TCountryRecord c;
        DecodeCountryRecord(CUR_CountryRec, &c);
        c.LER = ler;
        EncodeCountryRecord(&c, CUR_CountryRec);
    }
}

uint32_t QueueTimeAfter(int64_t time, int64_t delay)
{
    // The sum is done in 64 bits, so it cannot wrap. A result past QUEUE_LAST_TIME gives
    // QUEUE_LAST_TIME, and a negative one gives 0.
    const int64_t t = time + delay;
    if (t > int64_t(QUEUE_LAST_TIME)) return QUEUE_LAST_TIME;
    return t < 0 ? 0u : uint32_t(t);
}

// Returns 0 when the entry is queued or handed to AddToQRecList. Returns −1 when the queue is
// full, when the entry fails validation, or when it was applied at once.
int16_t AddQueueEntry(TQueueRec* rec)
{
    if (QSTUFF_AddToQRecList) {
        AddToQRecList(rec);
        return 0;
    }
    // A full queue refuses the entry before anything is made for it and keeps
    // every entry it holds.
    if (QSTUFF_QueueCount >= QUEUE_KEEP_MAX) {
        if (QSTUFF_SortOnInsert) SortQueue();
        return -1;
    }
    // The entry's crisis responses start at zero.
    rec->CrisisResponses = 0;
    // A time worked out past the queue's 32-bit times wrapped to before the
    // game began: it is kept at the last time instead, after the clock's top.
    if (rec->timevalue < (uint32_t)GAME_EPOCH) rec->timevalue = QUEUE_LAST_TIME;
    // Even an entry that fails validation can still be applied directly below.
    bool ok = QueueEntryPasses(rec, 0);
    bool applied = false;
    if (rec->EventType == ET_POPULARITY_HIT) {
        // eventcode is a percentage of current popularity. At 50, code 1 moves it by 0.5, which is
        // under one point, so it is applied now and never queued; code 3 moves it by 1.5 and goes
        // into the queue.
        double factor = (rec->eventcode + 100) / 100.0;
        double pop = GameState.Popularity;
        double change = std::fabs(pop - pop * factor);
        if (change < 1.0) {
            pop *= factor;
            if (pop > 100.0) pop = 100.0;
            if (!(pop >= 0.0)) pop = 0.0;
            GameState.Popularity = (float)pop;
            applied = true;
        }
    } else if (rec->EventType == ET_LEADERSHIP_HIT) {
        uint8_t b[COUNTRY_REC_BYTES];
        // This record is read only to confirm it exists before LiveUSLer.
        if (ReadDataRecord(COUNTRY_FILE, b, US_COUNTRY)) {
            double L = LiveUSLer();
            double factor = (rec->eventcode + 100) / 100.0;
            // The tolerance for LER is 0.01: LER 0.5 with code 1 moves by 0.005, so it is written
            // at once.
            if (std::fabs(L - L * factor) < 0.01) {
                L *= factor;
                if (!(L >= 0.0)) L = 0.0;
                if (L > 1.0) L = 1.0;
                WriteUSLer(L);
                applied = true;
            }
        }
    }
    int16_t result = -1;
    if (ok && !applied) {
        int16_t t = rec->EventType;
        // Only action entries get their WhoKnew filled in. Entries without a case use the suspect
        // hook or PostOfAction; entries with a case use the clue list hook, or 0xFF in all three
        // bytes when no hook is set.
        if (t == ET_COUNTRY_ACTION || t == ET_PLAYER_ACTION || t == ET_VV_ACTION) {
            if (rec->VVCaseId == -1) {
                if (SIM_Port.PickSuspects) SIM_Port.PickSuspects(0, rec->eventcode, rec->WhoKnew);
                else PostOfAction(rec->eventcode, rec->WhoKnew);
            } else if (SIM_Port.BuildEventClueList) {
                // QSTUFF_QueueCount is the slot this entry is about to take.
                SIM_Port.BuildEventClueList(rec, QSTUFF_QueueCount, rec->WhoKnew);
            } else {
                rec->WhoKnew[0] = rec->WhoKnew[1] = rec->WhoKnew[2] = 0xFF;
            }
        }
        // The entry goes at the end; the SortQueue below restores time order when
        // QSTUFF_SortOnInsert is set.
        QSTUFF_Queue[QSTUFF_QueueCount++] = *rec;
        if (rec->VVCaseId != -1) CallHook(SIM_Port.RecomputeVrellAlarm);
        result = 0;
    }
    if (QSTUFF_SortOnInsert) SortQueue();
    return result;
}

// Only pending and decoy entries that pass rule set 1 are kept. All others get the removed time,
// and SortQueue then drops them.
void PurgeQueue()
{
    SetCursorShape(CURSOR_BUSY);
    for (int i = 0; i < QSTUFF_QueueCount; ++i) {
        TQueueRec* r = &QSTUFF_Queue[i];
        if (r->RecordStatus != RS_PENDING && r->RecordStatus != RS_DECOY) r->timevalue = QUEUE_REMOVED;
        else if (!QueueEntryPasses(r, 1)) r->timevalue = QUEUE_REMOVED;
    }
    SortQueue();
    SetCursorShape(0);
}

// −99 makes any field a wildcard, and a time of 0 matches any time too. The result is the first
// matching index, or −1.
int16_t FindQueueEntry(int64_t time, int16_t type, int16_t code, int16_t acting, int16_t victim, int32_t parent)
{
    for (int i = 0; i < QSTUFF_QueueCount; ++i) {
        const TQueueRec& r = QSTUFF_Queue[i];
        if (time != 0 && time != -99 && r.timevalue != (uint32_t)time) continue;
        if (type != -99 && r.EventType != type) continue;
        if (code != -99 && r.eventcode != code) continue;
        if (acting != -99 && r.ActingCountry != acting) continue;
        if (victim != -99 && r.VictimCountry != victim) continue;
        if (parent != -99 && r.Parent != parent) continue;
        return (int16_t)i;
    }
    return -1;
}

// Sorting first means only live entries up to the count are written. The file holds bare records
// with no count, and LoadQueue works the count out from the file's length.
void SaveQueue(FILE* f)
{
    SortQueue();
    uint8_t b[QUEUE_REC_BYTES];
    for (int i = 0; i < QSTUFF_QueueCount; ++i) {
        EncodeQueueRec(&QSTUFF_Queue[i], b);
        std::fwrite(b, 1, sizeof b, f);
    }
}

void LoadQueue(FILE* f)
{
    // The whole file is measured and read from its start, wherever f was positioned. When the
    // length can't be found, no entries are read.
    long start = std::ftell(f);
    long length = 0;
    if (start >= 0 && std::fseek(f, 0, SEEK_END) == 0) {
        length = std::ftell(f);
        std::fseek(f, 0, SEEK_SET);
    }
    // At most the queue's room; a partial trailing record is no entry.
    long records = length / QUEUE_REC_BYTES;
    // A length of two and a half records gives 2 entries, and records beyond QUEUE_KEEP_MAX are
    // ignored.
    if (records > QUEUE_KEEP_MAX) records = QUEUE_KEEP_MAX;
    int n = 0;
    uint8_t b[QUEUE_REC_BYTES];
    while (n < records && std::fread(b, 1, sizeof b, f) == sizeof b) DecodeQueueRec(b, &QSTUFF_Queue[n++]);
    // A short read ends the load, and the count is the number of records actually decoded.
    QSTUFF_QueueCount = (int16_t)n;
    SortQueue();
}

// ---- pending popularity changes --------------------------------------------------------

static std::deque<TPendingPopularity> g_pending;

// Pending changes form a first-in, first-out list. After a push, QSTUFF_PendingPopularity shows
// the oldest change, not the one just added.
void PushPendingPopularity(const TPendingPopularity& p)
{
    g_pending.push_back(p);
    QSTUFF_PendingPopularity = g_pending.front();
}

bool TakePendingPopularity()
{
    if (g_pending.empty()) return false;
    // The front is copied out before it is removed, and ShowPendingPopularityChange reads that
    // copy.
    QSTUFF_PendingPopularity = g_pending.front();
    g_pending.pop_front();
    return true;
}

int PendingPopularityCount() { return (int)g_pending.size(); }
void ClearPendingPopularity() { g_pending.clear(); }

// ---- the history ---------------------------------------------------------------------

static long FileLength(const char* name)
{
    // Returns −1 when the file can't be opened.
    FILE* f = Dos_fopen(name, "rb");
    if (!f) return -1;
    std::fseek(f, 0, SEEK_END);
    long n = std::ftell(f);
    std::fclose(f);
    return n;
}

int32_t HistoryRecordCount()
{
    long n = FileLength(DATA_FileNames[EVENT_FILE]);
    // Only whole records count, and a missing file counts as 0.
    return n < 0 ? 0 : (int32_t)(n / HISTORY_REC_BYTES);
}

// With a nonzero openErr, failures exit with that code. Otherwise OopsExit receives a marker
// naming the failed step.
int32_t AddHistory(THistoryRec* rec, int16_t openErr)
{
    auto fail = [openErr](const char* marker) {
        if (openErr) ExitProgram(openErr);
        OopsExit(marker);
    };
    const char* name = DATA_FileNames[EVENT_FILE];
    // One open: the length is read from the open file.
    FILE* f = Dos_fopen(name, "r+b");
    // A missing file is not an error, since it is created below; any other open failure is.
    if (!f && errno != ENOENT) fail("QSTUFF:ADDHISTORY(2)");
    long len = -1;
    if (f && std::fseek(f, 0, SEEK_END) == 0) len = std::ftell(f);
    long whole = len < 0 ? 0 : len / HISTORY_REC_BYTES;
    // A file with no whole record is recreated empty.
    if (!f || len < HISTORY_REC_BYTES) {
        if (f) std::fclose(f);
        f = Dos_fopen(name, "wb");
        if (!f) fail(len < 0 ? "QSTUFF:ADDHISTORY(0)" : "QSTUFF:ADDHISTORY(1)");
        whole = 0;
    } else if (len % HISTORY_REC_BYTES != 0) {
        // A partial record at the end is cut so that record n stays at n x 61.
        if (ftruncate(fileno(f), (off_t)whole * HISTORY_REC_BYTES) != 0) fail("QSTUFF:ADDHISTORY(2)");
        // After the cut, the write position returns to the end so the record is appended.
        std::fseek(f, 0, SEEK_END);
    }
    if (rec->EventId == -1) {
        // Ids are record numbers: a counter that drifted from the file follows it.
        if (GameState.NextEventId != whole) GameState.NextEventId = (int32_t)whole;
        // Example: a file of 10 records plus 3 bytes is cut to 10, and the new entry becomes
        // record 10 with id 10, leaving the next id at 11.
        rec->EventId = GameState.NextEventId++;
    }
    // An entry belonging to a Vrell case tells UpdateVVEvent the id it was given.
    if (rec->VVCaseId != -1) CallHook(SIM_Port.UpdateVVEvent, rec->VVCaseId, rec->EventId, 1);
    uint8_t b[HISTORY_REC_BYTES];
    EncodeHistoryRec(rec, b);
    std::fwrite(b, 1, sizeof b, f);
    std::fclose(f);
    // The growth reported is the net change in file size, counting any cut: from 10 records plus 3
    // bytes it is one record less 3 bytes.
    NoteSavedFileGrowth((whole + 1) * HISTORY_REC_BYTES - std::max(len, 0L));
    return rec->EventId;
}

bool ReadHistory(THistoryRec* buffer, int32_t n)
{
    // The buffer is always filled. When the record can't be read (a negative n or a position past
    // the end), it is left zeroed with −1 ids and false is returned.
    std::memset(buffer, 0, sizeof *buffer);
    buffer->EventId = -1;
    buffer->Parent = -1;
    buffer->VVCaseId = -1;
    FILE* f = Dos_fopen(DATA_FileNames[EVENT_FILE], "rb");
    // A missing event file is fatal here.
    if (!f) OopsExit("QSTUFF:ADDHISTORY(0)");
    bool ok = false;
    uint8_t b[HISTORY_REC_BYTES];
    if (n >= 0 && std::fseek(f, (long)n * HISTORY_REC_BYTES, SEEK_SET) == 0 && std::fread(b, 1, sizeof b, f) == sizeof b) {
        DecodeHistoryRec(b, buffer);
        ok = true;
    }
    std::fclose(f);
    return ok;
}

// Builds the record without writing it. Time is stored relative to GAME_EPOCH, the type follows
// whether the actor is the U.S., and a null whoKnew gives 0xFF in all three bytes.
THistoryRec ActionHistoryRec(uint32_t timevalue, int16_t code, int16_t actor, int16_t victim, int16_t result,
                             int32_t eventId, const uint8_t* whoKnew, int32_t parent, double probability,
                             int16_t caseId)
{
    THistoryRec h{};
    h.Time = (uint32_t)(timevalue - (uint32_t)GAME_EPOCH);
    h.EventCode = code;
    h.CausedBy = actor;
    h.HappenedTo = victim;
    h.ResultCode = result;
    h.EventType = actor == US_COUNTRY ? ET_PLAYER_ACTION : ET_COUNTRY_ACTION;
    h.TextIndices[0] = code;
    h.EventId = eventId;
    if (whoKnew) std::memcpy(h.WhoKnew, whoKnew, 3);
    else std::memset(h.WhoKnew, 0xFF, 3);
    h.Parent = parent;
    h.Probability = probability;
    h.VVCaseId = caseId;
    return h;
}

// ---- the queue's storage -----------------------------------------------------------------

namespace {
// Marks every slot removed, so the queue reads as empty before anything is loaded.
struct TEmptyQueue {
    TEmptyQueue()
    {
        for (TQueueRec& q : QSTUFF_Queue) q.timevalue = QUEUE_REMOVED;
    }
};
} // namespace
TQueueRec QSTUFF_Queue[QUEUE_MAX];
int16_t QSTUFF_QueueCount = 0;
TPendingPopularity QSTUFF_PendingPopularity = {0, -1, -1, 1.0, -1, 0, 0, -1};
// Defined after QSTUFF_Queue in this file, so its constructor runs after the array has been
// initialised.
static TEmptyQueue g_emptyQueue;
