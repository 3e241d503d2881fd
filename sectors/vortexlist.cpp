// The Event Vortex's event list: the pending and past events of the shown
// country or region, their time nodes, the five time slots, browsing the
// second slot, and the slot bars, captions and icons.
#include "sectors/VORTEX1.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "engine/INTRFAC5.h"
#include "engine/VEXILGUI.h"
#include "platform/dos.h"
#include "platform/fatal.h"
#include "platform/mw.h"
#include "sectors/hubcalls.h"
#include "shell/curcountry.h"
#include "shell/datastore.h"
#include "shell/gamestate.h"
#include "shell/records.h"
#include "sim/QSTUFF.h"
#include "sim/simservices.h"

// The event list is a doubly linked chain of time nodes in ascending time, each holding its own
// chain of events; VORTEX_BuildNode is the cursor the two insert routines start from.
TVortexTimeNode* VORTEX_FirstTimeNode = nullptr;
TVortexTimeNode* VORTEX_LastTimeNode = nullptr;
TVortexTimeNode* VORTEX_BuildNode = nullptr;
// Only the first VORTEX_SLOTS entries are filled; entry 1 is the browsed slot, drawn as bar 2.
TVortexSlot VORTEX_Slots[VORTEX_SLOTS + 1];
// Slot i covers origin + i periods + 1 through origin + (i + 1) periods, in seconds.
uint32_t VORTEX_OriginTime = uint32_t(GAME_EPOCH);
// 1 picks the week period, the default scale.
int32_t VORTEX_TimeScale = 1;
// Seconds in a day, a week and 28 days, indexed by VORTEX_TimeScale.
const int32_t VORTEX_SLOT_PERIODS[3] = {86400, 604800, 2419200};
// Nonzero lists the current country's events; zero lists those of the current region's members.
uint8_t VORTEX_ShowCountry = 1;
// Nonzero also lists queue entries with decoy status.
uint8_t VORTEX_ShowDecoys = 1;

namespace {

// Where each slot bar and its icon stand, bar 1 (the nearest) first.
const int kBarX[VORTEX_SLOTS] = {359, 359, 359, 359, 359};
// Bar 1 is lowest on the screen at y 350; each farther bar stands higher, up to bar 5 at 140.
const int kBarY[VORTEX_SLOTS] = {350, 274, 214, 171, 140};
const int kIconX[VORTEX_SLOTS] = {287, 285, 296, 304, 309};
const int kIconY[VORTEX_SLOTS] = {325, 254, 199, 166, 145};

bool ValidBar(int bar) { return bar >= 1 && bar <= VORTEX_SLOTS; }

// An out-of-range scale falls back to the week period.
int32_t Period() { return VORTEX_SLOT_PERIODS[VORTEX_TimeScale >= 0 && VORTEX_TimeScale <= 2 ? VORTEX_TimeScale : 1]; }

TVortexTimeNode* NewTimeNode(uint32_t t, const char* marker)
{
    // Zeroed, so a new node starts unlinked with no events; a failed allocation goes to OopsExit
    // with the caller's marker.
    auto* n = static_cast<TVortexTimeNode*>(std::calloc(1, sizeof(TVortexTimeNode)));
    if (!n) OopsExit(marker);
    n->Time = t;
    return n;
}

void LinkAfter(TVortexTimeNode* at, TVortexTimeNode* n)
{
    // Inserting after the tail moves VORTEX_LastTimeNode to the new node.
    n->Prev = at;
    n->Next = at->Next;
    if (at->Next) at->Next->Prev = n;
    else VORTEX_LastTimeNode = n;
    at->Next = n;
}

void LinkBefore(TVortexTimeNode* at, TVortexTimeNode* n)
{
    // Inserting before the head moves VORTEX_FirstTimeNode to the new node.
    n->Next = at;
    n->Prev = at->Prev;
    if (at->Prev) at->Prev->Next = n;
    else VORTEX_FirstTimeNode = n;
    at->Prev = n;
}

uint32_t RecordTime(const void* record, uint8_t pending)
{
    // Queue records carry an absolute time; history records count from GAME_EPOCH, so a history
    // Time of 100 gives GAME_EPOCH + 100.
    if (pending) return static_cast<const TQueueRec*>(record)->timevalue;
    return uint32_t(static_cast<const THistoryRec*>(record)->Time + GAME_EPOCH);
}

// Who the list is about: the current country, or the members of the
// current region.
struct TShown {
    // True for a single country, where Members and Count go unused and Has compares with the
    // current country.
    bool Country;
    int32_t Members[NUM_COUNTRIES];
    int32_t Count;
    bool Has(int32_t c) const
    {
        return Country ? c == GameState.CurrentCountry : IsInCountryList(Members, Count, c) != 0;
    }
    bool Involves(int32_t a, int32_t b) const { return Has(a) || Has(b); }
    bool USIsShown() const { return Has(US_COUNTRY); }
};

void ShownNow(TShown* s)
{
    // The region's members are fetched only in region mode; country mode leaves Count at 0.
    s->Country = VORTEX_ShowCountry != 0;
    s->Count = s->Country ? 0 : GetRegionCountries(GameState.CurrentRegion, s->Members);
}

bool QueueEntryListed(const TQueueRec& q, const TShown& x)
{
    // Actions are listed when either side is shown, except those tied to a traitor case while the
    // U.S. is shown; traitor actions are listed only for codes 0, 1 and 3 and never while the U.S.
    // is shown.
    switch (q.EventType) {
    case ET_COUNTRY_ACTION:
    case ET_PLAYER_ACTION:
        return x.Involves(q.ActingCountry, q.VictimCountry) && !(q.VVCaseId != -1 && x.USIsShown());
    case ET_SOCIAL_ACTION: return x.Has(q.ActingCountry);
    case ET_VV_ACTION:
        return x.Involves(q.ActingCountry, q.VictimCountry) && !x.USIsShown() &&
               (q.eventcode == 0 || q.eventcode == 1 || q.eventcode == 3);
    default: return false;
    }
}

bool HistoryListed(const THistoryRec& h, const TShown& x)
{
    // Beyond the queue's rules, threats follow the action rule, every scandal is listed, and
    // advisor assassinations only while the U.S. is shown.
    switch (h.EventType) {
    case ET_COUNTRY_ACTION:
    case ET_PLAYER_ACTION:
    case ET_THREAT:
        return x.Involves(h.CausedBy, h.HappenedTo) && !(h.VVCaseId != -1 && x.USIsShown());
    case ET_SOCIAL_ACTION: return x.Has(h.CausedBy);
    case ET_VV_ACTION:
        return x.Involves(h.CausedBy, h.HappenedTo) && !x.USIsShown() &&
               (h.EventCode == 0 || h.EventCode == 1 || h.EventCode == 3);
    case ET_SCANDAL: return true;
    case ET_ADVISOR_ASSASSINATION: return x.USIsShown();
    default: return false;
    }
}

void QueuePass(uint32_t origin, uint32_t end, const TShown& x)
{
    // The scan stops at the first entry at or past the end, so it relies on the queue being sorted
    // by time; entries before the origin are skipped.
    for (int32_t i = 0; i < QSTUFF_QueueCount && i < QUEUE_MAX; ++i) {
        const TQueueRec& q = QSTUFF_Queue[i];
        if (q.timevalue >= end) break;
        if (q.timevalue < origin) continue;
        // Pending entries always pass; decoys pass only while VORTEX_ShowDecoys is set.
        if (q.RecordStatus != RS_PENDING && !(q.RecordStatus == RS_DECOY && VORTEX_ShowDecoys)) continue;
        if (QueueEntryListed(q, x)) AddToEventListBack(&q, 1, i);
    }
}

void HistoryPass(uint32_t origin, uint32_t end, const TShown& x)
{
    errno = 0;
    // A missing file or directory means no history yet and the pass adds nothing; any other open
    // failure prints an error and ends the program with code 34.
    FILE* f = Dos_fopen(DATA_FileNames[EVENT_FILE], "rb");
    if (!f) {
        if (errno == ENOENT || errno == ENOTDIR) return; // no history yet
        std::printf("ERROR -- Cannot read EVENT_FILE.\n");
        std::fflush(stdout);
        ExitProgram(34);
    }
    std::fseek(f, 0, SEEK_END);
    // Whole records only: a trailing partial record is dropped by the integer division.
    long n = std::ftell(f) / HISTORY_REC_BYTES;
    uint8_t buffer[HISTORY_REC_BYTES];
    // From the newest record back to the first older than the window.
    for (long i = n - 1; i >= 0; --i) {
        // A seek or short read ends the scan, keeping the records already added.
        if (std::fseek(f, i * HISTORY_REC_BYTES, SEEK_SET) != 0) break;
        if (std::fread(buffer, 1, HISTORY_REC_BYTES, f) != size_t(HISTORY_REC_BYTES)) break;
        THistoryRec h;
        DecodeHistoryRec(buffer, &h);
        int64_t t = int64_t(h.Time) + GAME_EPOCH;
        // The break assumes the file is in time order, so the first record older than the origin
        // ends the backward scan.
        if (t < int64_t(origin)) break;
        // Unlike the queue pass, a record exactly at the end time is kept.
        if (t > int64_t(end)) continue;
        if (HistoryListed(h, x)) AddToEventListFront(&h, 0, -1);
    }
    std::fclose(f);
}

} // namespace

// The event under the browsing cursor of slot index 1, drawn as bar 2.
TVortexEventNode* SelectedVortexEvent() { return VORTEX_Slots[1].CurEvent; }

uint32_t VortexSlotTime(uint32_t origin, int32_t scale, int32_t n)
{
    int32_t period = VORTEX_SLOT_PERIODS[scale >= 0 && scale <= 2 ? scale : 1];
    // Unsigned arithmetic: with the week scale, n = 2 gives origin + 1209600, wrapping past 2^32
    // rather than failing.
    return origin + uint32_t(n) * uint32_t(period);
}

int32_t GetRegionCountries(int16_t region, int32_t* out)
{
    // The whole member table is decoded on each call; a bad region or no table gives 0, and out
    // needs room for NUM_COUNTRIES entries.
    if (region < 0 || region >= NUM_REGIONS || !WORLD_RegionMembers) return 0;
    std::vector<TRegionBlock> blocks;
    DecodeRegionMembers(WORLD_RegionMembers, size_t(WORLD_RegionMembersBytes), NUM_REGIONS, &blocks);
    if (size_t(region) >= blocks.size()) return 0;
    int32_t n = 0;
    for (const TRegionMember& m : blocks[size_t(region)].Members)
        if (m.Country >= 0 && m.Country < NUM_COUNTRIES && n < NUM_COUNTRIES) out[n++] = m.Country;
    return n;
}

int16_t IsInCountryList(const int32_t* list, int32_t count, int32_t country)
{
    for (int32_t i = 0; i < count; ++i)
        if (list[i] == country) return 1;
    return 0;
}

void FreeEventNodes(TVortexEventNode* first)
{
    while (first) {
        TVortexEventNode* next = first->Next;
        // Each event owns its record copy, freed with the node.
        std::free(first->Record);
        std::free(first);
        first = next;
    }
}

void FreeTimeNodes(TVortexTimeNode* first)
{
    while (first) {
        TVortexTimeNode* next = first->Next;
        // The caller must reset the list's head, tail and build pointers afterwards, as PlotEvents
        // does.
        FreeEventNodes(first->FirstEvent);
        std::free(first);
        first = next;
    }
}

void AddEventNode(TVortexTimeNode* node, const void* record, uint8_t pending, int32_t queueIndex, uint8_t atBack)
{
    auto* e = static_cast<TVortexEventNode*>(std::calloc(1, sizeof(TVortexEventNode)));
    if (!e) OopsExit("VORTEX1:ADDEVENTNODE");
    // The record is copied at its kind's size, so the event keeps its own copy after the queue or
    // read buffer changes.
    size_t size = pending ? sizeof(TQueueRec) : sizeof(THistoryRec);
    e->Record = std::malloc(size);
    if (!e->Record) OopsExit(pending ? "VORTEX1:ADDEVENTNODE(0)" : "VORTEX1:ADDEVENTNODE(1)");
    std::memcpy(e->Record, record, size);
    e->Pending = pending;
    e->QueueIndex = queueIndex;
    if (!node->FirstEvent) {
        node->FirstEvent = node->LastEvent = e;
        // Number is the event's 0-based position within its time node.
        e->Number = 0;
    } else if (atBack) {
        e->Prev = node->LastEvent;
        e->Number = node->LastEvent->Number + 1;
        node->LastEvent->Next = e;
        node->LastEvent = e;
    } else {
        e->Next = node->FirstEvent;
        node->FirstEvent->Prev = e;
        node->FirstEvent = e;
        // A front insert renumbers every event of the node, since all shift by one.
        int32_t k = 0;
        for (TVortexEventNode* p = e; p; p = p->Next) p->Number = k++;
    }
    node->EventCount++;
}

// A time later than the build node's (the queue sorted, the history read
// newest first, an entry of the queue that fell due but has not run yet
// may still be older than the newest history) goes to its place in time
// order, so that the slots always see the times ascending.
void AddToEventListBack(const void* record, uint8_t pending, int32_t queueIndex)
{
    // Equal to the build node's time joins it directly; otherwise the walk goes back while the
    // time is earlier, then forward past nodes no later, e.g. nodes 10, 20, 30 with the build node
    // at 30 and t = 25: back to 20, then 25 is linked after 20.
    uint32_t t = RecordTime(record, pending);
    if (!VORTEX_FirstTimeNode) {
        // The first record starts the list and becomes its head, tail and build node.
        VORTEX_FirstTimeNode = VORTEX_LastTimeNode = VORTEX_BuildNode = NewTimeNode(t, "VORTEX1:ADDTOEVENTLISTBACK");
    } else if (t != VORTEX_BuildNode->Time) {
        TVortexTimeNode* at = VORTEX_BuildNode;
        while (at->Prev && t < at->Time) at = at->Prev;
        if (t == at->Time) {
            VORTEX_BuildNode = at;
        } else if (t < at->Time) {
            TVortexTimeNode* n = NewTimeNode(t, "VORTEX1:ADDTOEVENTLISTBACK");
            LinkBefore(at, n);
            VORTEX_BuildNode = n;
        } else {
            while (at->Next && at->Next->Time <= t) at = at->Next;
            if (at->Time != t) {
                TVortexTimeNode* n = NewTimeNode(t, "VORTEX1:ADDTOEVENTLISTBACK");
                LinkAfter(at, n);
                at = n;
            }
            VORTEX_BuildNode = at;
        }
    }
    AddEventNode(VORTEX_BuildNode, record, pending, queueIndex, 1);
}

void AddToEventListFront(const void* record, uint8_t pending, int32_t queueIndex)
{
    // With nodes 10, 20, 30 and the build node at 30, t = 20 walks back to the node at 20 and
    // joins it, and the build node moves there.
    uint32_t t = RecordTime(record, pending);
    TVortexTimeNode* node = nullptr;
    if (!VORTEX_FirstTimeNode) {
        node = VORTEX_FirstTimeNode = VORTEX_LastTimeNode = VORTEX_BuildNode =
            NewTimeNode(t, "VORTEX1:ADDTOEVENTLISTFRONT");
    } else if (t <= VORTEX_BuildNode->Time) {
        TVortexTimeNode* at = VORTEX_BuildNode;
        while (at->Prev && t <= at->Prev->Time) at = at->Prev;
        if (at->Time == t) {
            node = at;
        } else {
            node = NewTimeNode(t, "VORTEX1:ADDTOEVENTLISTFRONT");
            LinkBefore(at, node);
        }
        VORTEX_BuildNode = node;
    } else {
        // Later than where the history is being built: its own place, the
        // build node stays.
        TVortexTimeNode* at = VORTEX_BuildNode;
        while (at->Next && at->Next->Time <= t) at = at->Next;
        if (at->Time == t) {
            node = at;
        } else {
            node = NewTimeNode(t, "VORTEX1:ADDTOEVENTLISTFRONT");
            LinkAfter(at, node);
        }
    }
    AddEventNode(node, record, pending, queueIndex, 0);
}

void FillVortexSlots()
{
    // Each slot's range starts one second after its start boundary, so a time on a boundary goes
    // to the earlier slot: with the week scale, slot 0 is origin + 1 to origin + 604800 and slot 1
    // begins at origin + 604801.
    for (int i = 0; i < VORTEX_SLOTS; ++i) {
        TVortexSlot& s = VORTEX_Slots[i];
        s.EventCount = 0;
        s.StartTime = VortexSlotTime(VORTEX_OriginTime, VORTEX_TimeScale, i) + 1;
        s.EndTime = VortexSlotTime(VORTEX_OriginTime, VORTEX_TimeScale, i + 1);
        s.FirstTimeNode = s.LastTimeNode = nullptr;
        // Every slot scans from the list head; a node timed exactly at the origin lies before slot
        // 0's start and falls in no slot.
        TVortexTimeNode* n = VORTEX_FirstTimeNode;
        while (n && n->Time < s.StartTime) n = n->Next;
        if (n && n->Time <= s.EndTime) {
            s.FirstTimeNode = n;
            TVortexTimeNode* last = n;
            while (n && n->Time <= s.EndTime) {
                s.EventCount += n->EventCount;
                last = n;
                n = n->Next;
            }
            // When the walk runs off the list, the slot's last node is the list's tail.
            s.LastTimeNode = n ? last : VORTEX_LastTimeNode;
        }
        // The browsing cursor starts on the slot's first event, or null for an empty slot.
        s.CurTimeNode = s.FirstTimeNode;
        s.CurEvent = s.FirstTimeNode ? s.FirstTimeNode->FirstEvent : nullptr;
    }
}

void SlotCaption(int slot, char* out, int size)
{
    // The caption is the slot's end date, then "No Events", the browsed position as "3 of 7" for
    // slot 1, or the event count for the others.
    const TVortexSlot& s = VORTEX_Slots[slot];
    char date[32] = "";
    FormatGameDate(date, s.EndTime, 3);
    if (!s.FirstTimeNode) std::snprintf(out, size_t(size), "%s     No Events", date);
    else if (slot == 1) std::snprintf(out, size_t(size), "%s     %d of %d", date, int(s.Position), int(s.EventCount));
    else std::snprintf(out, size_t(size), "%s     %d Events", date, int(s.EventCount));
}

void PlotEvents()
{
    // The window ends VORTEX_SLOTS periods after the origin.
    uint32_t end = VortexSlotTime(VORTEX_OriginTime, VORTEX_TimeScale, VORTEX_SLOTS);
    MW_TextAlign(MW_ALIGN_LEFT, MW_ALIGN_BASELINE);
    // Each plot rebuilds the list from scratch, freeing the previous one first.
    FreeTimeNodes(VORTEX_FirstTimeNode);
    VORTEX_FirstTimeNode = VORTEX_LastTimeNode = VORTEX_BuildNode = nullptr;
    // Static, so the member array is not on the stack.
    static TShown shown;
    ShownNow(&shown);
    // With an empty queue a message is drawn instead, the busy cursor is not set, and history is
    // still read.
    if (QSTUFF_QueueCount != 0) {
        SetCursorShape(CURSOR_BUSY);
        QueuePass(VORTEX_OriginTime, end, shown);
    } else {
        DrawText(320, 400, "No Events In Queue...", 20);
    }
    // The history pass starts from the head, so its records, read newest first, walk back from the
    // earliest queued time.
    VORTEX_BuildNode = VORTEX_FirstTimeNode;
    HistoryPass(VORTEX_OriginTime, end, shown);
    FillVortexSlots();
    // Every replot puts browsing back on the first event.
    VORTEX_Slots[1].Position = 1;
    char caption[64];
    for (int i = 0; i < VORTEX_SLOTS; ++i) {
        SlotCaption(i, caption, sizeof caption);
        DrawSlotCaption(i + 1, caption);
    }
    SetCursorShape(0);
    DrawSlotIcons();
}

// ---- browsing the second slot ----------------------------------------------------------

static void DrawBrowsedSlot()
{
    // Redraws bar 2's icon and caption after the browsing cursor moves.
    TVortexSlot& s = VORTEX_Slots[1];
    DrawEventIcon(s.CurEvent, 2);
    char caption[64];
    SlotCaption(1, caption, sizeof caption);
    DrawSlotCaption(2, caption);
}

void VortexScreen_NEXTEVENT(TControl*)
{
    TVortexSlot& s = VORTEX_Slots[1];
    // An empty slot has nothing to browse.
    if (!s.CurTimeNode || !s.CurEvent) return;
    if (s.CurEvent->Next) {
        s.CurEvent = s.CurEvent->Next;
        s.Position++;
    } else if (s.CurTimeNode == s.LastTimeNode || !s.CurTimeNode->Next) {
        s.CurTimeNode = s.FirstTimeNode;
        s.CurEvent = s.CurTimeNode->FirstEvent;
        s.Position = 1;
    } else {
        s.CurTimeNode = s.CurTimeNode->Next;
        s.CurEvent = s.CurTimeNode->FirstEvent;
        s.Position++;
    }
    DrawBrowsedSlot();
}

void VortexScreen_PREVEVENT(TControl*)
{
    TVortexSlot& s = VORTEX_Slots[1];
    if (!s.CurTimeNode || !s.CurEvent) return;
    if (s.CurEvent->Prev) {
        s.CurEvent = s.CurEvent->Prev;
        s.Position--;
    } else if (s.CurTimeNode == s.FirstTimeNode || !s.CurTimeNode->Prev) {
        s.CurTimeNode = s.LastTimeNode;
        s.CurEvent = s.CurTimeNode->LastEvent;
        s.Position = s.EventCount;
    } else {
        s.CurTimeNode = s.CurTimeNode->Prev;
        s.CurEvent = s.CurTimeNode->LastEvent;
        s.Position--;
    }
    DrawBrowsedSlot();
}

// ---- the time-scale and move buttons ------------------------------------------------------

static void SetScale(int32_t scale)
{
    // The scale is stored unchecked; Period and VortexSlotTime treat an out-of-range value as a
    // week.
    VORTEX_TimeScale = scale;
    PlotEvents();
}

void VortexScreen_DAY(TControl*) { SetScale(0); }
void VortexScreen_WEEK(TControl*) { SetScale(1); }
void VortexScreen_MONTH(TControl*) { SetScale(2); }

void VortexScreen_FORWARD(TControl*)
{
    // The origin moves by one period of the current scale, so each slot takes the next one's
    // range; the unsigned value wraps rather than failing.
    VORTEX_OriginTime += uint32_t(Period());
    PlotEvents();
}

void VortexScreen_BACKWARD(TControl*)
{
    VORTEX_OriginTime -= uint32_t(Period());
    PlotEvents();
}

// ---- drawing ----------------------------------------------------------------------------

void DrawSlotBar(int bar)
{
    // The bar's caption area is painted black after its image: for bar 1, x 371 to 625 and y 358
    // to 371.
    if (!ValidBar(bar)) return;
    int x = kBarX[bar - 1], y = kBarY[bar - 1];
    HideCursor();
    if (VORTEX_Buttons[0]) DrawRleImage(VORTEX_Buttons[0], x, y);
    MW_PenColor(0);
    MW_PaintRect(x + 12, y + 8, x + 265 + 1, y + 20 + 1);
    ShowCursor();
}

void DrawSlotCaption(int bar, const char* text)
{
    // The port state is saved and restored so the text alignment, pattern and background colour
    // set here do not stick.
    if (!ValidBar(bar)) return;
    int x = kBarX[bar - 1] + 20, y = kBarY[bar - 1] + 11;
    TMwPortState saved;
    MW_SavePortState(&saved);
    // The blanks clear the old caption: text cells are painted in black.
    MW_TextAlign(MW_ALIGN_LEFT, MW_ALIGN_BASELINE);
    MW_FillPattern(MW_PATTERN_SOLID);
    MW_BackColor(0);
    // Thirty blanks overwrite the old caption before the new one; the browsed bar 2 draws its text
    // with a different value from the others.
    DrawText(int16_t(x), int16_t(y), "                              ", 255);
    DrawText(int16_t(x), int16_t(y), text, bar == 2 ? 17 : 19);
    MW_RestorePortState(&saved);
}

// Maps an event to an icon kind from 0 to 5 by type and code range: a player action with code 9
// gives 2, code 25 gives 4, codes above 25 give 3, and an event with neither record copy gives 0.
int EventIconKind(const TVortexEventNode* e)
{
    int type = 0, code = 0;
    if (const TQueueRec* q = QueueCopy(e)) type = q->EventType, code = q->eventcode;
    else if (const THistoryRec* h = HistoryCopy(e)) type = h->EventType, code = h->EventCode;
    else return 0;
    switch (type) {
    case ET_COUNTRY_ACTION:
    case ET_PLAYER_ACTION:
        if (code >= 0 && code <= 6) return 1;
        if (code >= 7 && code <= 11) return 2;
        if (code >= 12 && code <= 16) return 3;
        if (code >= 17 && code <= 21) return 4;
        if (code >= 22 && code <= 24) return 5;
        if (code == 25) return 4;
        return 3;
    case ET_SOCIAL_ACTION: return 1;
    case ET_WARNING: return 4;
    case ET_POPULARITY_HIT:
    case ET_NUCLEAR_EFFECT: return 5;
    case ET_VV_ACTION: return code == 1 ? 5 : 3;
    default: return 3;
    }
}

void DrawVortexIcon(int kind, int bar)
{
    if (!ValidBar(bar) || kind < 0 || kind > 5) return;
    // The icon table is kind-major with five per kind, so kind 2 on bar 3 takes entry 12; a
    // missing icon draws nothing.
    TRleImage* icon = VORTEX_Icons[kind * 5 + bar - 1];
    if (!icon) return;
    HideCursor();
    DrawRleImage(icon, kIconX[bar - 1], kIconY[bar - 1]);
    ShowCursor();
}

// A null event draws kind 0's icon.
void DrawEventIcon(const TVortexEventNode* e, int bar) { DrawVortexIcon(e ? EventIconKind(e) : 0, bar); }

void DrawSlotIcons()
{
    HideCursor();
    for (int bar = 1; bar <= VORTEX_SLOTS; ++bar) {
        const TVortexSlot& s = VORTEX_Slots[bar - 1];
        // Bar n shows the first event of slot n - 1, or kind 0's icon when the slot is empty.
        DrawEventIcon(s.FirstTimeNode ? s.FirstTimeNode->FirstEvent : nullptr, bar);
    }
    ShowCursor();
}

// ---- the live entry of a pending event --------------------------------------------------

static bool SameEntry(const TQueueRec& a, const TQueueRec& b)
{
    // Only these fields are compared, so two queue entries equal in all of them count as the same
    // entry.
    return a.timevalue == b.timevalue && a.EventType == b.EventType && a.eventcode == b.eventcode &&
           a.ActingCountry == b.ActingCountry && a.VictimCountry == b.VictimCountry && a.Parent == b.Parent &&
           a.VVCaseId == b.VVCaseId;
}

int16_t LiveQueueIndex(const TVortexEventNode* e)
{
    // The queue may have shifted since the list was plotted: the stored index is tried first, then
    // the first matching entry; a non-queue event or no match gives -1.
    const TQueueRec* copy = QueueCopy(e);
    if (!copy) return -1;
    int32_t n = QSTUFF_QueueCount < QUEUE_MAX ? QSTUFF_QueueCount : QUEUE_MAX;
    if (e->QueueIndex >= 0 && e->QueueIndex < n && SameEntry(QSTUFF_Queue[e->QueueIndex], *copy))
        return int16_t(e->QueueIndex);
    for (int32_t i = 0; i < n; ++i)
        if (SameEntry(QSTUFF_Queue[i], *copy)) return int16_t(i);
    return -1;
}
