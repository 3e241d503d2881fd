// The traitor game's state: vrell.txt, the reset, the saved traitor block, the start and end of a game, the power figures, the debug window.
#include "traitor/VRELL.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <string>

#include "advisors/advcalls.h"
#include "engine/VEXILGUI.h"
#include "platform/crand.h"
#include "platform/dos.h"
#include "platform/fatal.h"
#include "shell/cabinet.h"
#include "shell/curcountry.h"
#include "shell/gamestate.h"
#include "shell/records.h"
#include "sim/QSTUFF.h"
#include "traitor/accuse.h"
#include "traitor/tracer.h"
#include "traitor/vrellcases.h"
#include "traitor/vrellplot.h"

uint8_t VRELL_IntroPending = 0;
uint8_t VRELL_UseClick = 1;
int16_t VRELL_DebugPage = 0;
TWindow* VRELL_DebugDialog = nullptr;
char VRELL_DebugLines[16][48];

// ---- the parameter file ------------------------------------------------------------

void LoadVrellValues()
{
    // The parameter table comes from vrell.txt in the current folder; if the file is missing, the
    // game stops at once through OopsExit.
    FILE* f = Dos_fopen("vrell.txt", "rt");
    if (!f) OopsExit("VRELL:LOADVRELLVALUES(0)");
    for (int row = 0; row < VRELL_VALUE_ROWS; row++)
        for (int i = 0; i < VRELL_VALUES_PER_ROW; i++) {
            int v = 0;
            // A short file leaves the rest of the table as it was.
            if (std::fscanf(f, i < VRELL_VALUES_PER_ROW - 1 ? "%d, " : "%d\n", &v) != 1) {
                std::fclose(f);
                return;
            }
            // The value is narrowed to int8_t, so only values from -128 to 127 keep their number.
            VRELL_Values[row][i] = int8_t(v);
        }
    std::fclose(f);
}

// ---- the reset and the open cases ----------------------------------------------------

void FreeVVEventList(TVVEvent* first)
{
    // Cutting the link from the predecessor turns the freed run into the end of the list. The part
    // before first stays linked, and the tail moves back to first's predecessor.
    if (first && first->Prev) first->Prev->Next = nullptr;
    while (first) {
        TVVEvent* next = first->Next;
        if (first == VRELL_CaseListHead) VRELL_CaseListHead = nullptr;
        if (first == VRELL_CaseListTail) VRELL_CaseListTail = first->Prev;
        std::free(first);
        first = next;
    }
}

// The reset frees every open case, clears the state and both display flags. DecodeVrellBlock calls
// it first, and again whenever a block fails its checks.
void ResetVrellState()
{
    FreeVVEventList(VRELL_CaseListHead);
    VRELL_CaseListHead = VRELL_CaseListTail = nullptr;
    // Every field, not only those a new world sets: a world without a traitor
    // game must not keep the alarm, the lists or the investigation of the
    // world played before it.
    ClearVrellState();
    VRELL_AlarmShown = 0;
    VRELL_IntroPending = 0;
}

// ---- the saved block ------------------------------------------------------------------

namespace {
// The writer moves its cursor by each field's size. It has no bound, so the caller must give a
// buffer of VRELL_BLOCK_HEAD_BYTES or VVEVENT_BYTES.
struct TBlockWriter {
    uint8_t* p;
    void U8(uint8_t v) { *p++ = v; }
    void I16(int16_t v) { PutI16(p, v), p += 2; }
    void I32(int32_t v) { PutI32(p, v), p += 4; }
    void U32(uint32_t v) { PutU32(p, v), p += 4; }
    void Bytes(const void* b, int n) { std::memcpy(p, b, size_t(n)), p += n; }
};
// The reader is the mirror of TBlockWriter. Its Get functions pair with the writer's Put
// functions, so multi-byte fields come back in the order they were written.
struct TBlockReader {
    const uint8_t* p;
    uint8_t U8() { return *p++; }
    int16_t I16() { int16_t v = GetI16(p); p += 2; return v; }
    int32_t I32() { int32_t v = GetI32(p); p += 4; return v; }
    uint32_t U32() { uint32_t v = GetU32(p); p += 4; return v; }
    void Bytes(void* b, int n) { std::memcpy(b, p, size_t(n)), p += n; }
};

// Writes n entries of an int16_t list, each as two bytes.
template <class W, class T>
void List16(W& w, T* list, int n)
{
    for (int i = 0; i < n; i++) w.I16(list[i]);
}
} // namespace

// Offsets 1..1100 of the block, the version byte excluded.
static void WriteHead(TBlockWriter& w)
{
    // The order here defines the file layout, and ReadHead must read the fields in exactly this
    // order. Adding or moving a field here without the same change there shifts every later field.
    const TVrellState& s = VRELL_State;
    w.U8(s.Active);
    w.U8(uint8_t(s.CabPos));
    w.I16(s.Phase);
    w.U32(s.PhaseStart);
    w.I16(s.Number);
    w.U8(s.CoupDone);
    w.U8(s.AssassinationDone);
    w.U8(s.FinalPhase);
    w.I32(s.DoubleClueWeight);
    w.U8(s.AlarmRaised);
    w.I32(s.NukeStep);
    w.I32(s.AlarmMode);
    w.U32(s.AlarmDeadline);
    w.U32(s.AlarmStart);
    w.U32(s.AlarmMidpoint);
    w.I32(s.Reserved1);
    w.U8(s.AlarmFlag);
    List16(w, s.Reserved2, 2);
    List16(w, s.AssassinationList, VRELL_LIST_MAX);
    w.Bytes(s.AssassinationState, VRELL_LIST_MAX);
    w.I16(s.AssassinationRegion);
    w.I16(s.NumCountries_AssassinationRegion);
    w.I16(s.AssassinationCountry);
    w.I16(s.Reserved3);
    List16(w, s.CoupList, VRELL_LIST_MAX);
    w.Bytes(s.CoupState, VRELL_LIST_MAX);
    w.I16(s.CoupRegion);
    w.I16(s.NumCountries_CoupRegion);
    w.I16(s.CoupCountry);
    List16(w, s.NuclearList, VRELL_LIST_MAX);
    w.Bytes(s.NuclearState, VRELL_LIST_MAX);
    w.I16(s.NuclearRegion);
    w.I16(s.NumCountries_NuclearRegion);
    w.I16(s.NuclearCountry);
    List16(w, s.NukeRecipients, VRELL_RECIPIENTS_MAX);
    w.I16(s.NumNukeRecipients);
    w.I16(s.FinalTargetIndex);
    List16(w, s.FinalTargets, 5);
    w.I16(s.NumAidRecipients);
    List16(w, s.AidRecipients, VRELL_LIST_MAX);
    w.Bytes(s.RoomClueMarks, 10);
    w.U8(s.Reserved4);
    w.I32(s.EventsThisPhase);
    w.I32(s.EventLimit);
    for (int i = 0; i < 3; i++) w.I32(s.SeedLead[i]);
    w.U8(s.LastClueKind);
    w.U8(s.LastClueIndex);
    w.U8(s.ClueBudget);
    // Only the first three rows of VRELL_Values go into the block, stored as raw bytes.
    for (int row = 0; row < 3; row++) w.Bytes(VRELL_Values[row], VRELL_VALUES_PER_ROW);
    w.I32(s.DropsPerEvent);
    w.I32(s.StopAttempts);
    w.I32(s.NextCaseId);
    w.I32(s.ClosedCases);
}

// The parameter rows go into the caller's array, not VRELL_Values. DecodeVrellBlock copies them
// into the live table only after every check passes.
static void ReadHead(TBlockReader& r, int8_t values[3][VRELL_VALUES_PER_ROW])
{
    TVrellState& s = VRELL_State;
    s.Active = r.U8();
    s.CabPos = int8_t(r.U8());
    s.Phase = r.I16();
    s.PhaseStart = r.U32();
    s.Number = r.I16();
    s.CoupDone = r.U8();
    s.AssassinationDone = r.U8();
    s.FinalPhase = r.U8();
    s.DoubleClueWeight = r.I32();
    s.AlarmRaised = r.U8();
    s.NukeStep = r.I32();
    s.AlarmMode = r.I32();
    s.AlarmDeadline = r.U32();
    s.AlarmStart = r.U32();
    s.AlarmMidpoint = r.U32();
    s.Reserved1 = r.I32();
    s.AlarmFlag = r.U8();
    for (auto& v : s.Reserved2) v = r.I16();
    for (auto& v : s.AssassinationList) v = r.I16();
    r.Bytes(s.AssassinationState, VRELL_LIST_MAX);
    s.AssassinationRegion = r.I16();
    s.NumCountries_AssassinationRegion = r.I16();
    s.AssassinationCountry = r.I16();
    s.Reserved3 = r.I16();
    for (auto& v : s.CoupList) v = r.I16();
    r.Bytes(s.CoupState, VRELL_LIST_MAX);
    s.CoupRegion = r.I16();
    s.NumCountries_CoupRegion = r.I16();
    s.CoupCountry = r.I16();
    for (auto& v : s.NuclearList) v = r.I16();
    r.Bytes(s.NuclearState, VRELL_LIST_MAX);
    s.NuclearRegion = r.I16();
    s.NumCountries_NuclearRegion = r.I16();
    s.NuclearCountry = r.I16();
    for (auto& v : s.NukeRecipients) v = r.I16();
    s.NumNukeRecipients = r.I16();
    s.FinalTargetIndex = r.I16();
    for (auto& v : s.FinalTargets) v = r.I16();
    s.NumAidRecipients = r.I16();
    for (auto& v : s.AidRecipients) v = r.I16();
    r.Bytes(s.RoomClueMarks, 10);
    s.Reserved4 = r.U8();
    s.EventsThisPhase = r.I32();
    s.EventLimit = r.I32();
    for (auto& v : s.SeedLead) v = r.I32();
    s.LastClueKind = r.U8();
    s.LastClueIndex = r.U8();
    s.ClueBudget = r.U8();
    for (int row = 0; row < 3; row++) r.Bytes(values[row], VRELL_VALUES_PER_ROW);
    s.DropsPerEvent = r.I32();
    s.StopAttempts = r.I32();
    s.NextCaseId = r.I32();
    s.ClosedCases = r.I32();
}

void EncodeVrellBlock(uint8_t* head)
{
    // Byte 0 is the block's version, always 0; DecodeVrellBlock refuses any other value.
    head[0] = 0;
    TBlockWriter w{head + 1};
    WriteHead(w);
}

// Writes one open case as a fixed record of VVEVENT_BYTES. CaseId is narrowed to 16 bits, and
// CluesLeft is stored as a byte whose sign DecodeVVEvent restores through int8_t.
void EncodeVVEvent(const TVVEvent* e, uint8_t* out)
{
    TBlockWriter w{out};
    w.U8(e->Status);
    w.I16(int16_t(e->CaseId));
    w.U32(e->EventTime);
    w.U32(e->ClueInterval);
    w.U8(e->TargetFound);
    w.U8(e->Stopped);
    w.I32(e->EventRef);
    for (const TVVSuspect& s : e->Suspects) {
        w.U8(s.Advisor);
        w.U8(s.State);
        w.U8(uint8_t(s.CluesLeft));
        w.Bytes(s.ClueWeights, 11);
        w.Bytes(s.UsedClues, 16);
    }
    w.I32(int32_t(e->UsedStats));
    w.I32(int32_t(e->UsedFactbook));
    w.U8(e->Drops);
    w.U8(e->DropsLeft);
    w.U32(e->NextDropTime);
    w.U8(e->CurSuspect);
    // The two links mean nothing in a file.
    w.I32(0);
    w.I32(0);
}

void DecodeVVEvent(const uint8_t* in, TVVEvent* e)
{
    TBlockReader r{in};
    e->Status = r.U8();
    e->CaseId = uint16_t(r.I16());
    e->EventTime = r.U32();
    e->ClueInterval = r.U32();
    e->TargetFound = r.U8();
    e->Stopped = r.U8();
    e->EventRef = r.I32();
    for (TVVSuspect& s : e->Suspects) {
        s.Advisor = r.U8();
        s.State = r.U8();
        s.CluesLeft = int8_t(r.U8());
        r.Bytes(s.ClueWeights, 11);
        r.Bytes(s.UsedClues, 16);
    }
    e->UsedStats = uint32_t(r.I32());
    e->UsedFactbook = uint32_t(r.I32());
    e->Drops = r.U8();
    e->DropsLeft = r.U8();
    e->NextDropTime = r.U32();
    e->CurSuspect = r.U8();
    // Linking is left to AppendVVEvent, because the saved link fields are zero.
    e->Prev = e->Next = nullptr;
}

// A country index is valid, or -1 stands for none.
static bool CountryOrNone(int16_t c) { return c >= -1 && c < NUM_COUNTRIES; }

// Checks one target list: the count must be 0..VRELL_LIST_MAX, the current country valid or -1,
// and the region -1..NUM_REGIONS-1. Only the first count entries are checked: each must name a
// country and have a state no higher than TARGET_CANCELLED.
static bool ListIsSound(const int16_t* list, const uint8_t* state, int16_t count, int16_t current, int16_t region)
{
    if (count < 0 || count > VRELL_LIST_MAX) return false;
    if (!CountryOrNone(current) || region < -1 || region >= NUM_REGIONS) return false;
    for (int i = 0; i < count; i++)
        if (list[i] < 0 || list[i] >= NUM_COUNTRIES || state[i] > TARGET_CANCELLED) return false;
    return true;
}

// A time of the traitor game: from the game's start to the queue's last
// time (where its delays are held); 0 where a field may be unset. Checked
// before any arithmetic is done on it.
static bool GameTime(uint32_t t) { return t >= uint32_t(GAME_EPOCH) && t <= QUEUE_LAST_TIME; }
// 0 is allowed for a time that is not yet set.
static bool GameTimeOrNone(uint32_t t) { return t == 0 || GameTime(t); }

// The fields a saved block gives that the game uses as indexes, counts or
// times.
static bool HeadIsSound()
{
    // PhaseStart must be a real game time, because a running game always has one.
    const TVrellState& s = VRELL_State;
    if (!GameTime(s.PhaseStart)) return false;
    if (!GameTimeOrNone(s.AlarmDeadline) || !GameTimeOrNone(s.AlarmStart) || !GameTimeOrNone(s.AlarmMidpoint))
        return false;
    if (s.CabPos < -1 || s.CabPos >= CABINET_POSTS) return false;
    // Phase 4 is accepted from a file, although StartVrellGame only starts phases 1 to 3.
    if (s.Phase < 1 || s.Phase > 4) return false;
    if (s.AlarmMode < ALARM_RUNNING || s.AlarmMode > ALARM_FULL) return false;
    if (!ListIsSound(s.AssassinationList, s.AssassinationState, s.NumCountries_AssassinationRegion,
                     s.AssassinationCountry, s.AssassinationRegion) ||
        !ListIsSound(s.CoupList, s.CoupState, s.NumCountries_CoupRegion, s.CoupCountry, s.CoupRegion) ||
        !ListIsSound(s.NuclearList, s.NuclearState, s.NumCountries_NuclearRegion, s.NuclearCountry, s.NuclearRegion))
        return false;
    if (s.NumNukeRecipients < 0 || s.NumNukeRecipients > VRELL_RECIPIENTS_MAX) return false;
    for (int i = 0; i < s.NumNukeRecipients; i++)
        if (s.NukeRecipients[i] < 0 || s.NukeRecipients[i] >= NUM_COUNTRIES) return false;
    if (s.NumAidRecipients < 0 || s.NumAidRecipients > VRELL_LIST_MAX) return false;
    // NextCaseId must not be below ClosedCases, so the open count derived from them in
    // DecodeVrellBlock is never negative.
    if (s.ClosedCases < 0 || s.NextCaseId < s.ClosedCases) return false;
    return true;
}

// A case may only reach the next game through this check. Its times must be 0 or game times, and
// its clue interval may span at most the queue's range. DropsLeft may not exceed Drops.
static bool CaseIsSound(const TVVEvent& e)
{
    if (e.Status > VVEVENT_HAPPENED) return false;
    if (!GameTimeOrNone(e.EventTime) || !GameTimeOrNone(e.NextDropTime) ||
        e.ClueInterval > QUEUE_LAST_TIME - uint32_t(GAME_EPOCH))
        return false;
    if (e.CurSuspect > 2 && e.CurSuspect != VVEVENT_NO_SUSPECT) return false;
    if (e.DropsLeft > e.Drops) return false;
    for (const TVVSuspect& s : e.Suspects) {
        if (s.Advisor >= CABINET_POSTS) return false;
        // A suspect's state is either a cabinet slot or one of the three suspect marks.
        if (s.State >= CABINET_POSTS && s.State != SUSPECT_UNKNOWN && s.State != SUSPECT_KNOWN &&
            s.State != SUSPECT_CONFIRMED)
            return false;
    }
    return true;
}

bool DecodeVrellBlock(const uint8_t* bytes, long length)
{
    ResetVrellState();
    // A block of a single zero byte is read as "no game". An empty block fails.
    if (length < 2) return length >= 1 && bytes[0] == 0;
    if (bytes[0] != 0) return false;
    // An Active byte of 0 is how SaveVexilVrell writes "no game", so the reset state stands.
    if (bytes[1] == 0) return true;
    // A short head keeps the reset values of what it lacks.
    uint8_t head[VRELL_BLOCK_HEAD_BYTES];
    // The head buffer is first filled with the reset state's encoding, so any field past a short
    // file's end decodes to its reset value.
    EncodeVrellBlock(head);
    std::memcpy(head, bytes, size_t(length < VRELL_BLOCK_HEAD_BYTES ? length : VRELL_BLOCK_HEAD_BYTES));
    int8_t values[3][VRELL_VALUES_PER_ROW];
    std::memcpy(values, VRELL_Values, sizeof values);
    TBlockReader r{head + 1};
    ReadHead(r, values);
    // The number of open cases is derived, not stored. Only whole records after the head count as
    // room. For example, a block of head + 2×VVEVENT_BYTES + 10 has room for 2 cases, so a head
    // whose NextCaseId exceeds ClosedCases by 3 is refused.
    const int64_t open = int64_t(VRELL_State.NextCaseId) - VRELL_State.ClosedCases;
    const int64_t room = length > VRELL_BLOCK_HEAD_BYTES ? (length - VRELL_BLOCK_HEAD_BYTES) / VVEVENT_BYTES : 0;
    if (!HeadIsSound() || open > room) {
        ResetVrellState();
        return false;
    }
    for (int64_t i = 0; i < open; i++) {
        TVVEvent* e = static_cast<TVVEvent*>(std::calloc(1, sizeof(TVVEvent)));
        if (!e) OopsExit("VRELL:READVEXILVRELL(1)");
        DecodeVVEvent(bytes + VRELL_BLOCK_HEAD_BYTES + i * VVEVENT_BYTES, e);
        // Each case is appended before it is checked, so a failing case is freed by the reset
        // along with the ones before it.
        AppendVVEvent(e);
        if (!CaseIsSound(*e)) {
            ResetVrellState();
            return false;
        }
    }
    // The parameter rows are committed only now, after the head and every case have passed.
    std::memcpy(VRELL_Values, values, sizeof values);
    return true;
}

void SaveVexilVrell(FILE* f)
{
    uint8_t head[VRELL_BLOCK_HEAD_BYTES];
    EncodeVrellBlock(head);
    // An inactive game writes just 2 bytes: the version byte and Active = 0. An active one writes
    // the full head followed by one record per case, in list order.
    std::fwrite(head, 1, VRELL_State.Active ? VRELL_BLOCK_HEAD_BYTES : 2, f);
    if (!VRELL_State.Active) return;
    uint8_t rec[VVEVENT_BYTES];
    for (const TVVEvent* e = VRELL_CaseListHead; e; e = e->Next) {
        EncodeVVEvent(e, rec);
        std::fwrite(rec, 1, sizeof rec, f);
    }
}

// Reads from the current position to end of file, in 4096-byte chunks.
static std::string ReadWhole(FILE* f)
{
    std::string bytes;
    char buf[4096];
    size_t n;
    while ((n = std::fread(buf, 1, sizeof buf, f)) > 0) bytes.append(buf, n);
    return bytes;
}

void LoadVexilVrell(FILE* f)
{
    const std::string bytes = ReadWhole(f);
    // A block that fails is fatal here. By then DecodeVrellBlock has already reset the state.
    if (!DecodeVrellBlock(reinterpret_cast<const uint8_t*>(bytes.data()), long(bytes.size())))
        OopsExit("VRELL:LOADVEXILVRELL(0)");
}

// Tests whether a saved block would load, without disturbing the game in play. It returns
// DecodeVrellBlock's result.
bool SavedVrellReads(FILE* f)
{
    const std::string bytes = ReadWhole(f);
    // The block is decoded in place of the game in play, which is put back
    // whole after.
    const TVrellState state = VRELL_State;
    int8_t values[VRELL_VALUE_ROWS][VRELL_VALUES_PER_ROW];
    std::memcpy(values, VRELL_Values, sizeof values);
    TVVEvent* const head = VRELL_CaseListHead;
    TVVEvent* const tail = VRELL_CaseListTail;
    const uint8_t alarmShown = VRELL_AlarmShown, introPending = VRELL_IntroPending;
    // The live list is detached before decoding, so the reset inside DecodeVrellBlock cannot free
    // it.
    VRELL_CaseListHead = VRELL_CaseListTail = nullptr;
    const bool reads = DecodeVrellBlock(reinterpret_cast<const uint8_t*>(bytes.data()), long(bytes.size()));
    // This frees the trial list the decode built, before the saved globals are put back.
    ResetVrellState();
    VRELL_State = state;
    std::memcpy(VRELL_Values, values, sizeof values);
    VRELL_CaseListHead = head;
    VRELL_CaseListTail = tail;
    VRELL_AlarmShown = alarmShown;
    VRELL_IntroPending = introPending;
    return reads;
}

// ---- the powers ------------------------------------------------------------------------

TAdvisorProfile* CabinetProfile(int slot)
{
    // Returns null for a slot outside the cabinet.
    if (slot < 0 || slot >= CABINET_POSTS) return nullptr;
    return ADV_Cabinet[slot];
}

double PresidentCurrentPower()
{
    // With no US summary, LER counts as 0, giving no presidential power. Example: LER 0.6 and
    // popularity 45 give 0.6 × 100 × 45 / 30 = 90.
    const double ler = CUR_USSummary ? CUR_USSummary->LER : 0.0;
    return ler * 100.0 * GameState.Popularity / 30.0;
}

double VrellPower()
{
    const TAdvisorProfile* t = TraitorProfile();
    // With no traitor profile, the influence counts as 0, so the power is 0.
    return VRELL_State.Phase * (t ? t->Influence : 0.0);
}

int32_t VrellClick()
{
    // A traitor of no influence would divide by zero, a President of no
    // standing would make every delay 0: the traitor's power counts at least
    // 1, and a traitor day lasts at least a second.
    double power = VrellPower();
    // The negated test also catches NaN.
    if (!(power >= 1.0)) power = 1.0;
    const float ratio = float(PresidentCurrentPower() / power);
    // Worked example: phase 2 with influence 50 gives power 100. A presidential power of 100 then
    // gives a ratio of 1 and a click of 86400 seconds. A presidential power of 50 gives a click of
    // 43200.
    double click = std::trunc(86400.0 * double(ratio));
    if (!(click >= 1.0)) click = 1.0;
    // The cap keeps the value inside int32_t.
    if (click > 2.0e9) click = 2.0e9;
    return int32_t(click);
}

// The current game time is the epoch plus elapsed game seconds, cut to 32 bits.
uint32_t VrellNow() { return uint32_t(int64_t(GAME_EPOCH) + GameState.GameSeconds); }

uint32_t VrellDelayTime(int32_t days)
{
    // With VRELL_UseClick set, a traitor day lasts VrellClick seconds; otherwise it is a calendar
    // day. The product is formed in 64 bits before QueueTimeAfter adds it to now.
    const int64_t unit = VRELL_UseClick ? VrellClick() : 86400;
    return QueueTimeAfter(VrellNow(), int64_t(days) * unit);
}

// ---- a traitor game ------------------------------------------------------------------------

TAdvisorProfile* RandomInOfficeAdvisor(int exceptSlot)
{
    // Collects the in-office slots other than exceptSlot. RandomRange is given 0..n-1, the indexes
    // into that collection.
    int inOffice[CABINET_POSTS];
    int n = 0;
    for (int i = 0; i < CABINET_POSTS; i++)
        if (i != exceptSlot && CabinetProfile(i)->Condition == ADVCOND_IN_OFFICE) inOffice[n++] = i;
    if (n == 0) return nullptr;
    const int16_t k = RandomRange(0, int16_t(n - 1));
    return CabinetProfile(inOffice[k]);
}


void StartVrellGame()
{
    TVrellState& s = VRELL_State;
    // A preset outside the three levels starts the first.
    if (s.Phase < 1 || s.Phase > 3) s.Phase = 1;
    // A seat outside the cabinet is replaced by a random one, from RandomRange(0, 5).
    if (s.CabPos < 0 || s.CabPos >= CABINET_POSTS) s.CabPos = int8_t(RandomRange(0, 5));
    switch (s.Phase) {
    case 1: InitPhase1(); break;
    case 2:
        // Starting past phase 1 marks the earlier phases' acts as already done before that phase's
        // setup runs.
        s.AssassinationDone = 1;
        InitPhase2();
        break;
    default:
        s.AssassinationDone = 1;
        s.CoupDone = 1;
        InitPhase3();
        break;
    }
    if (s.Phase == 1) {
        TQueueRec q{};
        // The first alarm comes after VRELL_Values[0][19] real days, with a negative value counted
        // as 0. The click does not apply here.
        q.timevalue = QueueTimeAfter(VrellNow(), int64_t(VRELL_Values[0][19] > 0 ? VRELL_Values[0][19] : 0) * 86400);
        q.EventType = ET_VV_TIMER;
        q.eventcode = VVT_ALARM;
        q.ActingCountry = -1;
        q.VictimCountry = -1;
        q.RecordStatus = RS_PENDING;
        q.oldambition = 1.0f;
        q.oldethic = 6.0f;
        q.HoldAmount = 0;
        std::memset(q.WhoKnew, 0xFF, 3);
        q.Parent = -1;
        q.Probability = 1.0;
        q.VVCaseId = -1;
        AddQueueEntry(&q);
        // Phase 1 returns here with the alarm not yet raised; the queued ET_VV_TIMER entry raises
        // it later.
        if (!GameState.SkipIntros) VRELL_IntroPending = 1;
        return;
    }
    // Phases 2 and 3 begin with the alarm already raised and post an accusation cinematic for a
    // random advisor in office, if there is one.
    s.AlarmRaised = 1;
    EnterVrellPhase(0);
    if (TAdvisorProfile* a = RandomInOfficeAdvisor(-1)) PostAccusationCinematic(a->FileID, 0, 0);
}

void EndVrellGame()
{
    // The fields go back to the no-game values. The case list itself is left to CancelVrellEvents,
    // which is called after VRELL_CancelWholeGame has been set.
    TVrellState& s = VRELL_State;
    s.Active = 0;
    s.CabPos = -1;
    s.Phase = 1;
    s.PhaseStart = GAME_EPOCH;
    s.Number = 1;
    s.CoupDone = s.AssassinationDone = s.FinalPhase = 0;
    s.DoubleClueWeight = 180;
    VRELL_DebugPage = 0;
    s.AlarmRaised = 0;
    VRELL_AlarmShown = 0;
    s.AlarmDeadline = s.AlarmStart = s.AlarmMidpoint = 0;
    s.AlarmMode = ALARM_RUNNING;
    s.AlarmFlag = 0;
    s.NextCaseId = s.ClosedCases = 0;
    s.DropsPerEvent = 0;
    VRELL_CancelWholeGame = 1;
    CancelVrellEvents();
    VRELL_IntroPending = 0;
}

// ---- the debug window -------------------------------------------------------------------------

static TPushButton* g_debugExit = nullptr;
// These are the first five controls of the screen under the dialog, with their states, disabled
// while it is open and put back on close.
static TControl* g_debugDisabled[5];
static uint8_t g_debugStates[5];
static int g_debugMouseX = 0, g_debugMouseY = 0;

void BuildVrellDebugDialog()
{
    // The dialog is built once and reused on every later call.
    if (VRELL_DebugDialog) return;
    VRELL_DebugDialog = NewWindow(50, 100, 540, 350, 1, nullptr, VrellDebugDialog_CLOSE);
    if (!VRELL_DebugDialog) return;
    SetWindowOpenCallback(VRELL_DebugDialog, VrellDebugDialog_OPEN);
    g_debugExit = NewPushButton(CS_NORMAL, 20, 310, 60, 30, nullptr, nullptr, VrellDebugDialog_EXIT);
    if (g_debugExit) {
        SetControlText(&g_debugExit->Head, "Exit This Dialog", 301, 40);
        SetButtonLabel(g_debugExit, "EXIT");
        AddToWindow(VRELL_DebugDialog, &g_debugExit->Head);
    }
}

static int g_debugLine = 0;

static void DebugRow(int y, const char* label, const char* value)
{
    // The label is drawn right-aligned against x 160 and the value starts at 165.
    MW_TextAlign(MW_ALIGN_RIGHT, MW_ALIGN_TOP);
    WindowText(VRELL_DebugDialog, 160, y, label, 20);
    MW_TextAlign(MW_ALIGN_LEFT, MW_ALIGN_TOP);
    WindowText(VRELL_DebugDialog, 165, y, value, 255);
    // Only the first 16 rows since the dialog last opened are also kept as text.
    if (g_debugLine >= 16) return;
    // The record keeps what fits of the row.
    std::string line = std::string(label) + ' ' + value;
    // Rows longer than 47 characters are cut, leaving room for the terminator.
    line.resize(std::min(line.size(), sizeof VRELL_DebugLines[0] - 1));
    std::memcpy(VRELL_DebugLines[g_debugLine++], line.c_str(), line.size() + 1);
}

// Formats a country with its 1-based position in the list, or 0 when it is absent. Example:
// country 12, third in a list of 5, gives "12 (3/5)".
static const char* ListPosition(char* out, size_t size, int16_t country, const int16_t* list, int16_t count)
{
    int pos = 0;
    for (int i = 0; i < count && i < VRELL_LIST_MAX; i++)
        if (list[i] == country) {
            pos = i + 1;
            break;
        }
    std::snprintf(out, size, "%d (%d/%d)", country, pos, count);
    return out;
}

void VrellDebugDialog_OPEN(TWindow*)
{
    const TVrellState& s = VRELL_State;
    int buttons = 0;
    MW_ReadMouse(&g_debugMouseX, &g_debugMouseY, &buttons);
    TScreen* screen = GUI_ScreenStack ? GetStackScreen(GUI_ScreenStack, GUI_ScreenStack->Current) : nullptr;
    for (int i = 0; i < 5; i++) {
        g_debugDisabled[i] = screen && i < screen->ControlCount ? screen->Controls[i] : nullptr;
        // The dialog's own control is never disabled, or it could not be used.
        if (g_debugDisabled[i] == &VRELL_DebugDialog->Head) g_debugDisabled[i] = nullptr;
        g_debugStates[i] = g_debugDisabled[i] ? g_debugDisabled[i]->State : 0;
        if (g_debugDisabled[i]) SetControlState(g_debugDisabled[i], CS_INERT);
    }
    HideCursor();
    g_debugLine = 0;
    char v[48];
    int y = 14;
    std::snprintf(v, sizeof v, "%d", int(s.NextCaseId));
    DebugRow(y, "# VVEvents:", v), y += 10;
    std::snprintf(v, sizeof v, "%d", s.Phase);
    DebugRow(y, "VexilVrell Phase:", v), y += 10;
    std::snprintf(v, sizeof v, "%d", s.Number);
    DebugRow(y, "VexilVrell Number:", v), y += 10;
    std::snprintf(v, sizeof v, "%d", s.CabPos);
    DebugRow(y, "VexilVrell Cab. Pos.:", v), y += 10;
    std::snprintf(v, sizeof v, "%.2f", VrellClick() / 86400.0);
    DebugRow(y, "VexilVrell Click:", v), y += 10;
    // A negative EventLimit means the phase has no limit.
    if (s.EventLimit < 0) std::snprintf(v, sizeof v, "NO LIMIT");
    else std::snprintf(v, sizeof v, "%d/%d", int(s.EventsThisPhase), int(s.EventLimit));
    DebugRow(y, "# Events This Phase:", v), y += 10;
    std::snprintf(v, sizeof v, "%d", CountImplications(nullptr));
    DebugRow(y, "# Implications:", v);
    std::snprintf(v, sizeof v, "%d", s.AssassinationRegion);
    DebugRow(124, "Assass. Region:", v);
    DebugRow(134, "Assass. Country:",
             ListPosition(v, sizeof v, s.AssassinationCountry, s.AssassinationList, s.NumCountries_AssassinationRegion));
    std::snprintf(v, sizeof v, "%d", s.CoupRegion);
    DebugRow(154, "Coup Region:", v);
    DebugRow(164, "Coup Country:", ListPosition(v, sizeof v, s.CoupCountry, s.CoupList, s.NumCountries_CoupRegion));
    std::snprintf(v, sizeof v, "%d", s.NuclearRegion);
    DebugRow(184, "Nuclear Region:", v);
    DebugRow(194, "Nuclear Country:",
             ListPosition(v, sizeof v, s.NuclearCountry, s.NuclearList, s.NumCountries_NuclearRegion));
    ShowCursor();
    const TControl& w = VRELL_DebugDialog->Head;
    // The mouse is held 4 pixels inside the dialog's edges until CLOSE frees the whole screen
    // again.
    MW_SetMouseLimits(w.X + 4, w.Y + 4, w.X + w.W - 5, w.Y + w.H - 5);
    if (g_debugExit) MoveMouseToControl(&g_debugExit->Head);
}

void VrellDebugDialog_CLOSE(TWindow*)
{
    for (int i = 0; i < 5; i++)
        if (g_debugDisabled[i]) SetControlState(g_debugDisabled[i], g_debugStates[i]);
    MW_SetMouseLimits(0, 0, MW_SCREEN_W - 1, MW_SCREEN_H - 1);
    // The mouse goes back to where it was when the dialog opened.
    MoveMouseTo(g_debugMouseX, g_debugMouseY);
}

void VrellDebugDialog_EXIT(TControl*)
{
    // The exit button toggles WIN_RUNNING on the dialog window.
    if (VRELL_DebugDialog) ToggleWindowFlags(VRELL_DebugDialog, WIN_RUNNING);
}
