// Fuzzing harness: the Event Vortex's files on a plain world. The input's
// first byte chooses the file, the rest is the file: 0 the history file
// (event.run) as the vortex lists it beside a few queued events, browses the
// second slot, labels each event and follows its chain of causes (a second
// byte picks the view, the scale and the week shown); 1 vortex.rle as the
// vortex takes its buttons and, behind them, its icons, and draws them.
#include "fuzz/fuzz_common.h"
#include "fuzz/fuzz_plainworld.h"

#include "sectors/VORTEX1.h"
#include "sectors/hubcalls.h"
#include "shell/datastore.h"
#include "shell/gamestate.h"
#include "sim/QSTUFF.h"

namespace {
std::vector<uint8_t> g_archive; // the data set's vortex.rle, from the seeds

void Prepare()
{
    fuzz::MakePlainWorld();
    fuzz::ForEachSeed([](const uint8_t* data, size_t size) {
        if (size > 1 && (data[0] & 1) == 1 && g_archive.empty()) g_archive.assign(data + 1, data + size);
    });
    fuzz::WriteInput("vortex.rle", g_archive.data(), g_archive.size());
    fuzz::Run([] { LoadVortexIcons(); });
}

// Queued events of the shown countries over the first weeks, some the
// children of history records, so that the list merges both.
void QueueEvents()
{
    const int16_t count = 6;
    for (int16_t i = 0; i < count; ++i) {
        TQueueRec& q = QSTUFF_Queue[i];
        q = TQueueRec{};
        q.timevalue = uint32_t(GAME_EPOCH) + uint32_t(i) * 2 * 86400 + 3600;
        q.EventType = int16_t(i % 2 ? ET_COUNTRY_ACTION : ET_PLAYER_ACTION);
        q.eventcode = int16_t(i * 4);
        q.ActingCountry = int16_t(5 + i % 2);
        q.VictimCountry = int16_t(6 - i % 2);
        q.RecordStatus = RS_PENDING;
        q.Parent = i - 1;
        q.VVCaseId = -1;
    }
    QSTUFF_QueueCount = count;
    for (int i = count; i < QUEUE_MAX; ++i) QSTUFF_Queue[i].timevalue = 0xFFFFFFFFu;
}

void ListHistory(uint32_t pick)
{
    GameState.CurrentCountry = 5;
    GameState.CurrentRegion = 0;
    VORTEX_ShowCountry = uint8_t(pick & 1);
    VORTEX_ShowDecoys = 1;
    VORTEX_TimeScale = int32_t(pick >> 1 & 3) % 3;
    VORTEX_OriginTime = uint32_t(GAME_EPOCH) + (pick >> 3) * 7 * 86400 - 86400;
    QueueEvents();
    PlotEvents();
    // Each slot counts what its time nodes hold.
    for (int i = 0; i < VORTEX_SLOTS; ++i) {
        const TVortexSlot& s = VORTEX_Slots[i];
        int32_t n = 0;
        if (s.FirstTimeNode)
            for (TVortexTimeNode* t = s.FirstTimeNode;; t = t->Next) {
                n += t->EventCount;
                if (t == s.LastTimeNode || !t->Next) break;
            }
        if (n != s.EventCount) std::abort();
    }
    char label[128];
    THistoryRec chain[VORTEX_CHAIN_MAX];
    for (TVortexTimeNode* t = VORTEX_FirstTimeNode; t; t = t->Next)
        for (TVortexEventNode* e = t->FirstEvent; e; e = e->Next) {
            EventLabel(label, int(sizeof label), e->Record, e->Pending);
            const int32_t found = ReadEventChain(e->Pending, e->Record, VORTEX_CHAIN_MAX, chain);
            if (found < 0 || found > VORTEX_CHAIN_MAX) std::abort();
            for (int32_t i = 0; i < found; ++i) EventLabel(label, int(sizeof label), &chain[i], 0);
        }
    // Browsing the second slot comes round to its first event.
    const TVortexSlot& browsed = VORTEX_Slots[1];
    const TVortexEventNode* first = browsed.CurEvent;
    for (int32_t i = 0; i < browsed.EventCount; ++i) VortexScreen_NEXTEVENT(nullptr);
    if (browsed.CurEvent != first) std::abort();
    for (int32_t i = 0; i < browsed.EventCount; ++i) VortexScreen_PREVEVENT(nullptr);
    if (browsed.CurEvent != first) std::abort();
    FreeTimeNodes(VORTEX_FirstTimeNode);
    VORTEX_FirstTimeNode = VORTEX_LastTimeNode = VORTEX_BuildNode = nullptr;
    std::memset(VORTEX_Slots, 0, sizeof VORTEX_Slots);
}

void ShowIcons()
{
    LoadVortexButtons();
    LoadVortexIcons();
    for (int bar = 1; bar <= VORTEX_SLOTS; ++bar) {
        DrawSlotBar(bar);
        for (int kind = 0; kind <= 5; ++kind) DrawVortexIcon(kind, bar);
    }
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    fuzz::StartSound();
    static bool ready = false;
    if (!ready) {
        Prepare();
        ready = true;
    }
    fuzz::TInput in{data, size};
    const int kind = int(in.Take(1) & 1);
    if (kind == 0) {
        const uint32_t pick = in.Take(1);
        fuzz::WriteInput(DATA_FileNames[EVENT_FILE], in.Data, in.Size);
        fuzz::Run([&] { ListHistory(pick); });
        fuzz::WriteInput(DATA_FileNames[EVENT_FILE], nullptr, 0);
    } else {
        fuzz::WriteInput("vortex.rle", in.Data, in.Size);
        // An archive without its buttons or icons ends the game, as written.
        fuzz::Run(ShowIcons, {"VORTEX1:LOADVORTEXBUTTONS", "VORTEX1:LOADVORTEXICONS"});
        FreeVortexButtons();
        FreeVortexIcons();
        fuzz::WriteInput("vortex.rle", g_archive.data(), g_archive.size());
        fuzz::Run([] { LoadVortexIcons(); });
    }
    return 0;
}
