// The traitor's cases and their suspects, and the clue drops queued for them.
#include "traitor/vrellcases.h"

#include <cstdlib>
#include <cstring>

#include "platform/crand.h"
#include "platform/fatal.h"
#include "shell/cabinet.h"
#include "sim/QSTUFF.h"
#include "traitor/VRELL.h"

// The rows after those already filled take distinct posts: for the k-th of
// them the j-th free post, j drawn from the k posts fewer.
static void FillOtherSuspects(uint8_t out[3], bool filled[3])
{
    // Marks the posts of rows already filled. k counts those rows, so the draw below shrinks as
    // posts are taken.
    bool used[CABINET_POSTS] = {};
    int k = 0;
    for (int i = 0; i < 3; i++)
        if (filled[i]) {
            used[out[i]] = true;
            k++;
        }
    for (int i = 0; i < 3; i++) {
        if (filled[i]) continue;
        // The draw gives 6 − k choices. For example, with one row filled, j is 0 to 4, and the
        // scan takes the j-th post still unused.
        int16_t j = RandomRange(0, int16_t(5 - k));
        for (int slot = 0; slot < CABINET_POSTS; slot++) {
            if (used[slot]) continue;
            if (j-- == 0) {
                out[i] = uint8_t(slot);
                used[slot] = true;
                break;
            }
        }
        filled[i] = true;
        k++;
    }
}

// For the traitor's case, the traitor's post goes into a random row, and that row is the answer; a
// post outside the cabinet falls back to 0. Otherwise row 0 takes a post chosen by event code, for
// example 12 gives POST_CIA, and the answer is -1. The other rows always get distinct remaining
// posts.
int16_t PickSuspects(uint8_t traitor, int16_t code, uint8_t out[3])
{
    bool filled[3] = {};
    int16_t answer = -1;
    if (traitor) {
        int16_t row = RandomRange(0, 2);
        int8_t slot = VRELL_State.CabPos;
        out[row] = uint8_t(slot >= 0 && slot < CABINET_POSTS ? slot : 0);
        filled[row] = true;
        answer = row;
    } else {
        if (code >= 0 && code <= 6) out[0] = POST_STATE;
        else if (code >= 7 && code <= 10) out[0] = POST_ECONOMIC;
        else if (code >= 11 && code <= 15) out[0] = POST_CIA;
        else if (code >= 16 && code <= 24) out[0] = POST_DEFENSE;
        else out[0] = uint8_t(RandomRange(0, 5));
        filled[0] = true;
    }
    FillOtherSuspects(out, filled);
    return answer;
}

// Appends to the doubly linked case list. An empty list makes the new case its head as well.
void AppendVVEvent(TVVEvent* e)
{
    e->Prev = VRELL_CaseListTail;
    e->Next = nullptr;
    if (VRELL_CaseListTail) VRELL_CaseListTail->Next = e;
    else VRELL_CaseListHead = e;
    VRELL_CaseListTail = e;
}

// The low byte of the entry's VVCaseId is read as the drop count. The time to the event is split
// into drops + 1 intervals; for example, 1000 ahead with 3 drops gives 250, and the first drop
// falls one interval from now. The suspects go both into out and into the case. The entry's
// VVCaseId is then replaced by the new case id, so this must run only once per entry.
void BuildEventClueList(TQueueRec* entry, int16_t queueIndex, uint8_t out[3])
{
    auto* e = static_cast<TVVEvent*>(std::calloc(1, sizeof(TVVEvent)));
    if (!e) OopsExit("VRELL:BUILDEVENTCLUELIST");
    const uint32_t now = VrellNow();
    const uint8_t drops = uint8_t(entry->VVCaseId & 0xFF);
    e->Status = VVEVENT_PENDING;
    e->CaseId = uint16_t(VRELL_State.NextCaseId);
    e->EventTime = entry->timevalue;
    e->ClueInterval = (e->EventTime - now) / (uint32_t(drops) + 1u);
    e->EventRef = queueIndex;
    PickSuspects(1, entry->eventcode, out);
    for (int i = 0; i < 3; i++) {
        TVVSuspect& s = e->Suspects[i];
        s.Advisor = out[i];
        // Suspect rows above 2 minus the phase start unknown. Phase 1 hides row 2, phase 2 hides
        // rows 1 and 2, and phase 3 hides all three.
        s.State = i > 2 - VRELL_State.Phase ? SUSPECT_UNKNOWN : SUSPECT_KNOWN;
        s.CluesLeft = int8_t(VRELL_State.ClueBudget);
        std::memset(s.ClueWeights, 255, sizeof s.ClueWeights);
        const TAdvisorProfile* a = CabinetProfile(s.Advisor);
        int n = a ? a->NumRoomClues : 0;
        // Ten room clues at most: the weights hold one more entry.
        if (n > int(sizeof s.ClueWeights) - 1) n = int(sizeof s.ClueWeights) - 1;
        if (n > 0) {
            std::memset(s.ClueWeights, 0, size_t(n));
            s.ClueWeights[n] = 40;
        }
    }
    e->UsedStats = 1u << STAT_NEVER_PICKED;
    e->UsedFactbook = 0;
    e->Drops = e->DropsLeft = drops;
    e->NextDropTime = drops > 0 ? QueueTimeAfter(now, e->ClueInterval) : 0;
    e->CurSuspect = VVEVENT_NO_SUSPECT;
    entry->VVCaseId = int16_t(e->CaseId);
    AppendVVEvent(e);
    VRELL_State.NextCaseId++;
}

// A linear search comparing ids as 16-bit unsigned values.
TVVEvent* FindVVEvent(int16_t caseId)
{
    for (TVVEvent* e = VRELL_CaseListHead; e; e = e->Next)
        if (e->CaseId == uint16_t(caseId)) return e;
    return nullptr;
}

// 255 stands for a case that is not in the list.
uint8_t GetVVEventStatus(int16_t caseId)
{
    const TVVEvent* e = FindVVEvent(caseId);
    return e ? e->Status : 255;
}

// The first queue entry tied to the case, pending or not.
int16_t FindQueueEntryOfVVEvent(int16_t caseId)
{
    for (int i = 0; i < QSTUFF_QueueCount; i++)
        if (QSTUFF_Queue[i].VVCaseId == caseId) return int16_t(i);
    return -1;
}

// The reference is updated whenever the case exists. A status of -1 keeps the current status.
// Closing a case unlinks and frees it, so any pointer to it is invalid afterwards, and it is
// counted in ClosedCases.
void UpdateVVEvent(int16_t caseId, int32_t reference, int16_t status)
{
    TVVEvent* e = FindVVEvent(caseId);
    // A case that is gone has nothing left to update (the queue may still
    // name one that the traitor game closed).
    if (!e) return;
    e->EventRef = reference;
    if (status == -1) return;
    e->Status = uint8_t(status);
    if (status != VVEVENT_CLOSED) return;
    if (e->Prev) e->Prev->Next = e->Next;
    else VRELL_CaseListHead = e->Next;
    if (e->Next) e->Next->Prev = e->Prev;
    else VRELL_CaseListTail = e->Prev;
    std::free(e);
    VRELL_State.ClosedCases++;
}

// The case id travels in Parent with ActingCountry 0; these two fields are what CancelClueDrop
// matches on. VVCaseId is -1, so the alarm never takes a drop as its deadline.
static void QueueDropAt(int16_t caseId, int16_t kind, uint32_t time, int16_t victim, int16_t hold)
{
    TQueueRec q{};
    q.timevalue = time;
    q.EventType = ET_CLUE_DROP;
    q.eventcode = kind;
    q.ActingCountry = 0;
    q.VictimCountry = victim;
    q.RecordStatus = RS_PENDING;
    q.oldambition = 1.0f;
    q.oldethic = 6.0f;
    q.HoldAmount = hold;
    std::memset(q.WhoKnew, 0xFF, 3);
    q.Parent = caseId;
    q.Probability = 1.0;
    q.VVCaseId = -1;
    AddQueueEntry(&q);
}

// Country drops name no victim. Other drops carry the case's current suspect, read as a signed
// byte.
void QueueClueDrop(int16_t caseId, int16_t kind, int32_t seconds)
{
    int16_t victim = -1;
    if (kind != CLUE_COUNTRY)
        if (const TVVEvent* e = FindVVEvent(caseId)) victim = int8_t(e->CurSuspect);
    QueueDropAt(caseId, kind, QueueTimeAfter(VrellNow(), seconds), victim, 0);
}

// A country drop lands at NextDropTime, shifted by up to 4 × interval / drops in either direction;
// for example, interval 250 with 3 drops gives up to ±333. The next drop is one interval after the
// jittered time. A suspect drop is queued half an interval from now, and only while no drop time
// is set.
void ScheduleClueDrop(int16_t caseId, int16_t kind)
{
    TVVEvent* e = FindVVEvent(caseId);
    if (!e) return;
    if (kind == CLUE_COUNTRY) {
        if (e->DropsLeft == 0 || e->Drops == 0) return;
        const int16_t r = RandomRange(1, 100);
        // The jitter's bound is a 16-bit figure: a long interval is held at
        // its top instead of wrapping into a reversed range.
        uint32_t bound = 4u * e->ClueInterval / e->Drops;
        if (bound > 32767u) bound = 32767u;
        const int16_t j = RandomRange(0, int16_t(bound));
        const int64_t jitter = r <= 50 ? j : -j;
        const uint32_t t = QueueTimeAfter(e->NextDropTime, jitter);
        QueueDropAt(caseId, CLUE_COUNTRY, t, -1, 1);
        e->NextDropTime = QueueTimeAfter(t, e->ClueInterval);
    } else if (kind == CLUE_SUSPECT) {
        if (e->NextDropTime != 0) return;
        const uint32_t t = QueueTimeAfter(VrellNow(), e->ClueInterval / 2);
        e->NextDropTime = t;
        QueueDropAt(caseId, CLUE_SUSPECT, t, int8_t(e->CurSuspect), 1);
    }
}

// Aborts only the case's pending suspect drops. Clearing NextDropTime lets ScheduleClueDrop queue
// a suspect drop again.
void CancelClueDrop(TVVEvent* c)
{
    if (!c) return;
    for (int i = 0; i < QSTUFF_QueueCount; i++) {
        TQueueRec& q = QSTUFF_Queue[i];
        if (q.EventType == ET_CLUE_DROP && q.eventcode == CLUE_SUSPECT && q.ActingCountry == 0 &&
            q.Parent == int16_t(c->CaseId) && q.RecordStatus == RS_PENDING)
            q.RecordStatus = RS_ABORTED;
    }
    c->NextDropTime = 0;
}

// NextCaseId grows by one after each case is built, so this is the id of the newest case.
int16_t NewestVrellCase() { return int16_t(VRELL_State.NextCaseId - 1); }
