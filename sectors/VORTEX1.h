// The Event Vortex: the list of pending and past events of the shown country
// or region cut into five time slots, the screen with its media and the
// decoy report, and the event details pages with their crisis options and
// historical file.
#pragma once
#include <cstdint>

#include "sim/simrecords.h"

struct TControl;
struct TWindow;
struct TPushButton;
struct TRadioGroup;
struct TRleImage;
struct TVVEvent;

// ---- the event list and its slots ----------------------------------------------------

struct TVortexEventNode;
// One node per distinct event time, earliest first.
struct TVortexTimeNode {
    uint32_t Time; // seconds since 1970
    int32_t EventCount;
    TVortexEventNode* FirstEvent;
    TVortexEventNode* LastEvent;
    TVortexTimeNode* Prev;
    TVortexTimeNode* Next;
};
// One event of a time node, with its own copy of the record.
struct TVortexEventNode {
    int32_t Number;     // place within its time node, from 0
    int32_t QueueIndex; // in QSTUFF_Queue when pending; -1 for history
    uint8_t Pending;    // 1: Record is a TQueueRec, 0: a THistoryRec
    void* Record;
    TVortexEventNode* Prev;
    TVortexEventNode* Next;
};
inline const TQueueRec* QueueCopy(const TVortexEventNode* e)
{
    return e && e->Pending ? static_cast<const TQueueRec*>(e->Record) : nullptr;
}
inline const THistoryRec* HistoryCopy(const TVortexEventNode* e)
{
    return e && !e->Pending ? static_cast<const THistoryRec*>(e->Record) : nullptr;
}
// One time slot: the events with StartTime - 1 < time <= EndTime.
struct TVortexSlot {
    int32_t EventCount;
    int32_t Position; // 1-based place of the browsed event (slot 1 only)
    TVortexTimeNode* CurTimeNode;
    TVortexEventNode* CurEvent;
    TVortexTimeNode* FirstTimeNode;
    TVortexTimeNode* LastTimeNode;
    uint32_t StartTime, EndTime;
};

constexpr int VORTEX_SLOTS = 5;
extern TVortexTimeNode* VORTEX_FirstTimeNode;
extern TVortexTimeNode* VORTEX_LastTimeNode;
extern TVortexTimeNode* VORTEX_BuildNode;
// Slots 0..4, bar i + 1 each (slot 0 the bottom bar); the sixth is scratch.
extern TVortexSlot VORTEX_Slots[VORTEX_SLOTS + 1];
extern uint32_t VORTEX_OriginTime;
extern int32_t VORTEX_TimeScale; // 0 day, 1 week, 2 four weeks
extern const int32_t VORTEX_SLOT_PERIODS[3];
extern uint8_t VORTEX_ShowCountry; // 1 the current country, 0 its region
// VORTEX_ShowDecoys: sectors/hubcalls.h.

// The selected vortex event: the browsed event of slot 1, or null.
TVortexEventNode* SelectedVortexEvent();

void PlotEvents();
void AddToEventListBack(const void* record, uint8_t pending, int32_t queueIndex);
void AddToEventListFront(const void* record, uint8_t pending, int32_t queueIndex);
void AddEventNode(TVortexTimeNode* node, const void* record, uint8_t pending, int32_t queueIndex,
                  uint8_t atBack);
void FillVortexSlots();
uint32_t VortexSlotTime(uint32_t origin, int32_t scale, int32_t n);
void FreeTimeNodes(TVortexTimeNode* first);
void FreeEventNodes(TVortexEventNode* first);
// The members of a region (0..16) into out (room for 174); their count.
// Entries naming no country are left out.
int32_t GetRegionCountries(int16_t region, int32_t* out);
int16_t IsInCountryList(const int32_t* list, int32_t count, int32_t country);
// The caption of slot i as PlotEvents writes it.
void SlotCaption(int slot, char* out, int size);

void VortexScreen_DAY(TControl* c);
void VortexScreen_WEEK(TControl* c);
void VortexScreen_MONTH(TControl* c);
void VortexScreen_FORWARD(TControl* c);
void VortexScreen_BACKWARD(TControl* c);
void VortexScreen_NEXTEVENT(TControl* c);
void VortexScreen_PREVEVENT(TControl* c);
void VortexScreen_LOCATOR(TControl* c);

void DrawSlotBar(int bar);
void DrawSlotCaption(int bar, const char* text);
void DrawSlotIcons();
void DrawEventIcon(const TVortexEventNode* e, int bar);
void DrawVortexIcon(int kind, int bar);
// The icon kind of an event (1..5).
int EventIconKind(const TVortexEventNode* e);

// The queue entry an event node was copied from, found again by its content
// (the index of the copy may be stale); -1 when it is no longer queued.
int16_t LiveQueueIndex(const TVortexEventNode* e);

// After the screen stack that held them was freed: the Event Vortex's
// screen, its controls and the shared ones are forgotten, so that the
// builder makes them anew.
void ForgetVortexScreen();

// ---- the screen ------------------------------------------------------------------------

// The screen's controls (made by BuildVortexButtons).
extern TRadioGroup* VORTEX_TimeScaleGroup;
extern TPushButton* VORTEX_DayButton;
extern TPushButton* VORTEX_WeekButton;
extern TPushButton* VORTEX_MonthButton;
extern TPushButton* VORTEX_ForwardButton;
extern TPushButton* VORTEX_BackwardButton;
extern TPushButton* VORTEX_LocatorButton;
extern TPushButton* VORTEX_NextButton;
extern TPushButton* VORTEX_PrevButton;
extern TPushButton* VORTEX_DetailsButton;

// Media while the vortex is open.
extern const char* const VORTEX_SoundNames[5];
extern uint8_t VORTEX_SoundSlots[5];
extern uint32_t VORTEX_NextSoundTime;
extern int16_t VORTEX_SoundDelayMin, VORTEX_SoundDelayMax;
extern TRleImage* VORTEX_Buttons[13];
extern TRleImage* VORTEX_Icons[30];
// Where the icons begin in vortex.rle: after the 13 button images.
int32_t VortexIconOffset();

void VortexScreenOpen(uint32_t time, int16_t country, int16_t region);
void VortexScreen_CLOSE();
void LoadVortexSounds();
void FreeVortexSounds();
void LoadVortexButtons();
void FreeVortexButtons();
void LoadVortexIcons();
void FreeVortexIcons();
void DecoyReport(int16_t success);
// The main loop's ambient sounds while the vortex is on show.
void ServiceVortexAmbience();

// ---- the event details ------------------------------------------------------------------

// The copy of the selected event the details work from.
struct TVortexDetails {
    uint8_t Pending;
    int32_t HistoryId;
    uint32_t Time;
    int32_t EventType, EventCode;
    int32_t Acting, Victim;
    int16_t Amount;
    uint8_t WhoKnew[3];
    int32_t CaseId;
    int32_t Parent;
    int16_t EspionageLevel;
    int32_t Line;
    int32_t ChainCount;
};
extern TVortexDetails VORTEX_Details;
// VORTEX_DetailsMode (the window of the details on show, 0..5) and
// VORTEX_ReplotNeeded: sim/CRISIS.h.
enum : int32_t {
    DETAILS_WINDOW = 0,
    DETAILS_INVESTIGATION = 1,
    DETAILS_FOREIGN_CRISIS = 2,
    DETAILS_OWN_CRISIS = 3,
    DETAILS_HISTORY = 4,
    DETAILS_CRISIS_OPTION = 5,
};
extern uint8_t VORTEX_InDetails;
extern TVVEvent* VORTEX_CurrentCase;
extern uint8_t VORTEX_HasCase;
extern uint8_t VORTEX_CaseInactive;
extern uint8_t VORTEX_CaseStopped;
extern uint8_t VORTEX_InvestigatingAtOpen;
extern uint8_t VORTEX_UnauthorizedLabel;
extern uint8_t VORTEX_InvestigationLabel;
extern uint8_t VORTEX_PageDrawn;
constexpr uint32_t VORTEX_LabelInterval = 750;
// The chain of the historical file: at most 7 ancestors.
constexpr int VORTEX_CHAIN_MAX = 7;
extern THistoryRec VORTEX_Chain[VORTEX_CHAIN_MAX];

// The details' windows and their buttons (made by BuildVortexButtons).
extern TWindow* VORTEX_DetailsWindow;
extern TPushButton* VORTEX_HistoryButton;
extern TPushButton* VORTEX_CrisisButton;
extern TPushButton* VORTEX_InvestigateButton;
extern TPushButton* VORTEX_ExitDetailsButton;
// The crisis windows: VORTEX_CrisisWindows (sim/CRISIS.h).
extern TWindow* VORTEX_HistoryWindow;
extern TPushButton* VORTEX_HistoryExit;

void EventDetails();
void EventDetails_CLOSE();
void FinishEventDetails();
void EventDetails_HISTORY(TControl* c);
void EventDetails_CRISIS(TControl* c);
void EventDetails_INVESTIGATE(TControl* c);
void EventDetails_EXIT(TControl* c);
void CrisisOptions_DRAW();
void CrisisOptions_CLOSE(TWindow* w);
void CrisisOptions_PICK(TControl* c);
void CrisisOptions_EXIT(TControl* c);
void OwnCrisisOptions_DRAW();
void OwnCrisisOptions_PICK(TControl* c);
void OwnCrisisOptions_EXIT(TControl* c);
void HistoricalFile_DRAW();
void HistoricalFile_AFTERCLOSE();
void DrawDisasterPage();
void DrawActionPage();
void DrawSocialPage();
void DrawPopularityPage();
void DrawThreatPage();
void DrawTraitorActionPage();
void DrawClueDropPage();
void DrawScandalPage();
void DrawDisciplinePage();
int32_t ReadEventChain(uint8_t pending, const void* record, int32_t n, THistoryRec* out);
char* EventLabel(char* buffer, int size, const void* record, uint8_t pending);
// The confidence the intelligence line shows for a level against the threshold.
const char* ConfidenceText(int32_t level, int32_t threshold);
// The report value of a history record's result code.
const char* ReportText(int32_t resultCode);
// The main loop's flashing labels while the details are up.
void ServiceVortexLabels();
