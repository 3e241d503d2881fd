// The Event Vortex's event details: the page of the selected event, the
// intelligence line, the unmasking of decoys, the Crisis Action Options
// windows, the historical file of the event's causes, and the end of the
// details, when the queue entries held meanwhile enter the queue.
#include "sectors/VORTEX1.h"

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "engine/INTRFAC5.h"
#include "engine/READFLC.h"
#include "engine/VEXILGUI.h"
#include "engine/gameconfig.h"
#include "engine/timers.h"
#include "platform/crand.h"
#include "platform/dos.h"
#include "platform/fatal.h"
#include "platform/mw.h"
#include "sectors/hubcalls.h"
#include "sectors/sectorbar.h"
#include "sectors/sectorport.h"
#include "shell/cabinet.h"
#include "shell/curcountry.h"
#include "shell/datastore.h"
#include "shell/gamestate.h"
#include "shell/playerhistory.h"
#include "shell/records.h"
#include "shell/vrellstate.h"
#include "sim/CRISIS.h"
#include "sim/GENACTON.h"
#include "sim/QSTUFF.h"
#include "sim/simport.h"
#include "sim/simworld.h"

// Shows the page of the event selected in the vortex and steers the player through the windows it
// leads to. EventDetails copies the selected queue or history record into VORTEX_Details and keeps
// a snapshot, settles the investigation case, sizes and opens the details window, then draws the
// page for the event's type, the intelligence line and the buttons. It sets QSTUFF_AddToQRecList
// so queue entries are held until FinishEventDetails flushes them. The crisis, history and
// investigate buttons each run the decoy tests first and then set VORTEX_DetailsMode, which the
// exit and close handlers read to decide what to close and whether details reopen. While details
// are open, ServiceVortexLabels flashes the case labels on SOSClock.
TVortexDetails VORTEX_Details = {};
// Set to 1 by EventDetails and cleared only by FinishEventDetails; label flashing and wake
// requests run only while it is set.
uint8_t VORTEX_InDetails = 0;
// Found through FindVVEvent from the event's CaseId; null when the event has no case (CaseId -1)
// or the lookup finds none.
TVVEvent* VORTEX_CurrentCase = nullptr;
uint8_t VORTEX_HasCase = 0;
// Set when the vrell phase is not active, the event predates the phase start, or no case was
// found; the case is then shown as "Case Closed".
uint8_t VORTEX_CaseInactive = 0;
uint8_t VORTEX_CaseStopped = 0;
// Whether a suspect was chosen when details were opened from the details button;
// FinishEventDetails compares it with the state at leaving.
uint8_t VORTEX_InvestigatingAtOpen = 0;
uint8_t VORTEX_UnauthorizedLabel = 0;
uint8_t VORTEX_InvestigationLabel = 0;
uint8_t VORTEX_PageDrawn = 0;
// Ancestors of the shown event, filled by ReadEventChain for the historical file;
// VORTEX_Details.ChainCount says how many are valid.
THistoryRec VORTEX_Chain[VORTEX_CHAIN_MAX];

TWindow* VORTEX_DetailsWindow = nullptr;
TPushButton* VORTEX_HistoryButton = nullptr;
TPushButton* VORTEX_CrisisButton = nullptr;
TPushButton* VORTEX_InvestigateButton = nullptr;
TPushButton* VORTEX_ExitDetailsButton = nullptr;
TWindow* VORTEX_HistoryWindow = nullptr;
TPushButton* VORTEX_HistoryExit = nullptr;

namespace {

// The record copy the details were opened on (a snapshot of the selected
// event, which a replot replaces).
TQueueRec g_queueCopy;
// Snapshot used when the selected event is not pending, so it holds a history record.
THistoryRec g_historyCopy;
// SOSClock time of the next label toggle.
uint32_t g_nextFlash = 0;
uint8_t g_labelsShown = 0;

// The snapshot that matches Pending; ReadEventChain and EventLabel cast it by the same flag, so
// the record and the flag must be passed together.
const void* DetailsRecord() { return VORTEX_Details.Pending ? (const void*)&g_queueCopy : (const void*)&g_historyCopy; }

// Names by code, "" for a code outside the table.
const char* Name(const char* const* table, int count, int32_t code)
{
    // Bounds check against the table size, e.g. ActionName(26) gives "" because the action table
    // holds codes 0..25.
    return code >= 0 && code < count ? table[code] : "";
}
const char* ActionName(int32_t code) { return Name(ActionNames, 26, code); }
const char* DisasterName(int32_t code) { return Name(DisasterNames, 5, code); }
// Stages 1..10 index the table directly, so entry 0 is never read and stage 0 or 11 gives "".
const char* UnrestText(int32_t stage) { return stage >= 1 && stage <= 10 ? UnrestStageTexts[stage] : ""; }
// Threat codes are offset by one: code 0 reads CrisisOptionNames[1] and code 10 reads [11].
const char* ThreatName(int32_t code) { return code >= 0 && code <= 10 ? CrisisOptionNames[code + 1] : ""; }
const char* TraitorActionName(int32_t code) { return Name(VVActionNames, 5, code); }
const char* Country(int32_t c) { return c >= 0 && c < NUM_COUNTRIES ? CountryName(int16_t(c)) : ""; }

// Game time on the same absolute scale as VORTEX_Details.Time; CopySelectedEvent adds GAME_EPOCH
// to history times so that both compare.
uint32_t Now() { return uint32_t(GAME_EPOCH + GameState.GameSeconds); }

// Answerable events are country and player actions, plus traitor actions with code 0 or 1, the two
// codes CrisisOptions_PICK remaps.
bool Answerable()
{
    const TVortexDetails& d = VORTEX_Details;
    return d.EventType == ET_COUNTRY_ACTION || d.EventType == ET_PLAYER_ACTION ||
           (d.EventType == ET_VV_ACTION && (d.EventCode == 0 || d.EventCode == 1));
}

// The event must also still lie in the future and its case must not be stopped. EventDetails calls
// this both for the extra 20 pixels of height and for placing the crisis button, so the two always
// agree.
bool OffersCrisisOptions() { return Answerable() && VORTEX_Details.Time > Now() && !VORTEX_CaseStopped; }

bool CaseActive() { return VORTEX_HasCase && VORTEX_CurrentCase && !VORTEX_CaseInactive; }

bool SuspectChosen()
{
    return VORTEX_CurrentCase && VORTEX_CurrentCase->CurSuspect != VVEVENT_NO_SUSPECT;
}

// Null controls are skipped, so a button that was never built is simply ignored.
void SetState(void* c, int state)
{
    if (c) SetControlState(static_cast<TControl*>(c), state);
}

// The vortex's own controls, the jump bar and the call buttons.
void VortexControlsState(int state)
{
    for (void* c : {(void*)VORTEX_NextButton, (void*)VORTEX_PrevButton, (void*)VORTEX_ForwardButton,
                    (void*)VORTEX_BackwardButton, (void*)VORTEX_TimeScaleGroup, (void*)VORTEX_JumpBar,
                    (void*)VORTEX_LocatorButton, (void*)MAP_CallButtonGroup})
        SetState(c, state);
    // The details button only goes hidden or invisible here; no call here makes it normal.
    SetState(VORTEX_DetailsButton, state == CS_HIDDEN ? CS_HIDDEN : CS_INVISIBLE);
}

void ConfineMouseTo(const TWindow* w)
{
    // The limits are inclusive, hence -1: a window at X 70 that is 500 wide confines x to 70..569.
    MW_SetMouseLimits(w->Head.X, w->Head.Y, w->Head.X + w->Head.W - 1, w->Head.Y + w->Head.H - 1);
}

// A queue record is tried first and sets HistoryId to -1. A history record gets GAME_EPOCH added
// to its relative time, and only the low 16 bits of its Damage go into Amount. If neither copy
// exists, only Pending changes and the other fields keep the previous event's values.
void CopySelectedEvent(const TVortexEventNode* e)
{
    TVortexDetails& d = VORTEX_Details;
    d.Pending = e->Pending;
    if (const TQueueRec* q = QueueCopy(e)) {
        g_queueCopy = *q;
        d.HistoryId = -1;
        d.Time = q->timevalue;
        d.EventType = q->EventType;
        d.EventCode = q->eventcode;
        d.Acting = q->ActingCountry;
        d.Victim = q->VictimCountry;
        d.Amount = q->HoldAmount;
        std::memcpy(d.WhoKnew, q->WhoKnew, 3);
        d.CaseId = q->VVCaseId;
        d.Parent = q->Parent;
    } else if (const THistoryRec* h = HistoryCopy(e)) {
        g_historyCopy = *h;
        d.HistoryId = h->EventId;
        d.Time = uint32_t(h->Time + GAME_EPOCH);
        d.EventType = h->EventType;
        d.EventCode = h->EventCode;
        d.Acting = h->CausedBy;
        d.Victim = h->HappenedTo;
        d.Amount = int16_t(h->Damage & 0xFFFF);
        std::memcpy(d.WhoKnew, h->WhoKnew, 3);
        d.CaseId = h->VVCaseId;
        d.Parent = h->Parent;
    }
}

// The U.S. espionage spending in the shown country; without a shown
// country, or with the U.S. outside the major powers, there is none.
int16_t USEspionageLevel()
{
    // Without a valid shown country there is no spending to read, so the level is 0.
    int16_t c = GameState.CurrentCountry;
    if (c < 0 || c >= NUM_COUNTRIES) return 0;
    uint8_t buffer[ASSET_REC_BYTES];
    // A missing asset record for a valid country ends the program.
    if (!ReadDataRecord(ASSET_FILE, buffer, c)) OopsExit("VORTEX1:EVENTDETAILS(0)");
    // The slot is checked before decoding so that EspionageSpent is never indexed out of range.
    int16_t slot = MajorPowerSlot(US_COUNTRY);
    if (slot < 0 || slot >= NUM_MAJOR_POWERS) return 0;
    TCountryAssets a;
    DecodeCountryAssets(buffer, &a);
    return a.EspionageSpent[slot];
}

void PlayCaseClip()
{
    // Picks a random cabinet post; an advisor whose file code is empty gets no clip. The path is
    // AdvisorsDir, code, a backslash, code again, then "vvc", a random 2 or 3, a random 'a' or 'b'
    // and ".cmp".
    int post = RandomRange(0, CABINET_POSTS - 1);
    const char* code = AdvisorFileCode(int16_t(post));
    if (!code || !code[0]) return;
    char path[200];
    std::snprintf(path, sizeof path, "%s%s\\%svvc%d%c.cmp", GameConfig.AdvisorsDir, code, code,
                  int(RandomRange(2, 3)), RandomRange(0, 1) ? 'b' : 'a');
    PlaySampleAndWait(1, path, 0, SF_FREESAMPLE | SF_FREEDATA, 0);
}

void SettleCase()
{
    TVortexDetails& d = VORTEX_Details;
    // Every flag is reset first, so no state from the previous event survives a reopen.
    VORTEX_CaseInactive = 0;
    VORTEX_CaseStopped = 0;
    VORTEX_CurrentCase = nullptr;
    // An event with no case clears the case and its "Unauthorized" label, so the page starts at y
    // 36 instead of 56.
    if (d.CaseId == -1) {
        VORTEX_HasCase = 0;
        VORTEX_UnauthorizedLabel = 0;
        return;
    }
    VORTEX_CurrentCase = CallHook(SIM_Port.FindVVEvent, int16_t(d.CaseId));
    VORTEX_HasCase = 1;
    VORTEX_UnauthorizedLabel = 1;
    uint32_t phaseStart = CallHook(SECTOR_Port.VrellPhaseStart);
    // A vrell phase that is not running, an event older than the phase start or a case that was
    // not found all mark the case inactive. The event is still drawn with the case layout.
    if (!VRELL_State.Active || d.Time < phaseStart || !VORTEX_CurrentCase) {
        // A case no longer open counts as inactive.
        VORTEX_CaseInactive = 1;
        return;
    }
    TVVEvent* c = VORTEX_CurrentCase;
    VORTEX_CaseStopped = c->Stopped;
    // The mode read here is the one left by the previous step, because EventDetails resets it to
    // DETAILS_WINDOW only after this call. TargetFound is set, so the tracer flag and clip happen
    // only once for each case.
    if (VORTEX_DetailsMode == DETAILS_WINDOW && !c->TargetFound) {
        c->NextDropTime = 0;
        c->TargetFound = 1;
        SetPlayerFlag(PLAYER_TRACER_MSG2);
        PlayCaseClip();
    }
}

// The rows of a page: labels right-aligned at x 70, values at x 75.
struct TPage {
    TWindow* W;
    int Y;
    void Row(const char* label, const char* value, int colour = 20)
    {
        MW_TextAlign(MW_ALIGN_RIGHT, MW_ALIGN_TOP);
        WindowText(W, 70, Y, label, 5);
        MW_TextAlign(MW_ALIGN_LEFT, MW_ALIGN_TOP);
        WindowText(W, 75, Y, value, colour);
        Y += 10;
    }
    void Date()
    {
        char date[32] = "";
        FormatGameDate(date, VORTEX_Details.Time, 3);
        Row("Date:", date);
    }
};

// Draws the title and rule; the rule reaches x 435 instead of 383 when the investigation label is
// shown. Rows start at 56 with a case, which keeps clear the labels at y 34 and 44, and at 36
// without one.
TPage PageHead()
{
    TWindow* w = VORTEX_DetailsWindow;
    MW_TextAlign(MW_ALIGN_LEFT, MW_ALIGN_TOP);
    WindowText(w, 14, 14, "Event Details", 253);
    WindowLine(w, 14, 24, VORTEX_InvestigationLabel ? 435 : 383, 24, 4);
    VORTEX_PageDrawn = 1;
    return TPage{w, VORTEX_HasCase ? 56 : 36};
}

// Sets where the intelligence line goes; e.g. a case plus three rows plus extra 10 gives 56+30+10
// = 96.
void EndPage(const TPage& p, int extra) { VORTEX_Details.Line = p.Y + extra; }

// An unknown event type draws no page. Line then stays at the start of the rows, so the
// intelligence line still has a place.
void DrawPage()
{
    switch (VORTEX_Details.EventType) {
    case ET_NATURAL_DISASTER: DrawDisasterPage(); break;
    case ET_COUNTRY_ACTION:
    case ET_PLAYER_ACTION: DrawActionPage(); break;
    case ET_SOCIAL_ACTION: DrawSocialPage(); break;
    case ET_POPULARITY_HIT: DrawPopularityPage(); break;
    case ET_THREAT: DrawThreatPage(); break;
    case ET_VV_ACTION: DrawTraitorActionPage(); break;
    case ET_CLUE_DROP: DrawClueDropPage(); break;
    case ET_SCANDAL: DrawScandalPage(); break;
    case ET_ADVISOR_ASSASSINATION: DrawDisciplinePage(); break;
    default: VORTEX_Details.Line = VORTEX_HasCase ? 56 : 36; break;
    }
}

void DrawIntelligenceLine()
{
    TWindow* w = VORTEX_DetailsWindow;
    const TVortexDetails& d = VORTEX_Details;
    const char* value;
    // Precedence: a stopped case, then a closed case, then pending confidence, then the history
    // report. A case status therefore hides the confidence or the result.
    if (VORTEX_HasCase && VORTEX_CaseStopped) value = "Stopped";
    else if (VORTEX_HasCase && VORTEX_CaseInactive) value = "Case Closed";
    else if (d.Pending) value = ConfidenceText(d.EspionageLevel, DecoyCheckLimit);
    else value = ReportText(g_historyCopy.ResultCode);
    MW_TextAlign(MW_ALIGN_RIGHT, MW_ALIGN_TOP);
    WindowText(w, 265, d.Line, d.Pending ? "Intelligence Confidence: " : "Intelligence Report:", 5);
    MW_TextAlign(MW_ALIGN_LEFT, MW_ALIGN_TOP);
    WindowText(w, 270, d.Line, value, 71);
    VORTEX_Details.Line += 20;
}

// Places the button at the current line in screen coordinates and writes its text to the right at
// x 34. Line then moves down 20 pixels for the next button.
void PlaceButton(TPushButton* b)
{
    TWindow* w = VORTEX_DetailsWindow;
    MoveControl(&b->Head, w->Head.X + 14, w->Head.Y + VORTEX_Details.Line);
    DrawControl(&b->Head, CS_NORMAL);
    MW_TextAlign(MW_ALIGN_LEFT, MW_ALIGN_TOP);
    WindowText(w, 34, VORTEX_Details.Line + 4, GetControlText(&b->Head), 5);
    VORTEX_Details.Line += 20;
}

// The three buttons first test what the player may see, in this order.
bool DecoyTestsPass()
{
    if (VORTEX_Details.EspionageLevel < DecoyCheckLimit) {
        CloseWindow(VORTEX_DetailsWindow);
        DecoyReport(0);
        EventDetails();
        return false;
    }
    if (VORTEX_Details.Pending) {
        VORTEX_SelectedEvent = LiveQueueIndex(SelectedVortexEvent());
        if (VORTEX_SelectedEvent >= 0 && QSTUFF_Queue[VORTEX_SelectedEvent].RecordStatus == RS_DECOY) {
            // The index is kept locally, so the entry that gets aborted is the one just tested
            // even if VORTEX_SelectedEvent changes during the calls in between.
            int16_t live = VORTEX_SelectedEvent;
            CloseWindow(VORTEX_DetailsWindow);
            FinishEventDetails();
            DecoyReport(1);
            QSTUFF_Queue[live].RecordStatus = RS_ABORTED;
            PlotEvents();
            return false;
        }
    }
    return true;
}

// The option buttons and exit are hidden before the details close; DrawCrisisOptions draws them
// normal again in the crisis window.
void OpenCrisisWindow(TWindow* w, TPushButton* const* buttons, int count, TPushButton* exit)
{
    for (int i = 0; i < count; ++i) SetState(buttons[i], CS_HIDDEN);
    SetState(exit, CS_HIDDEN);
    CloseWindow(VORTEX_DetailsWindow);
    if (w) OpenWindow(w);
}

void DrawCrisisOptions(TWindow* w, const char* const* names, TPushButton* const* buttons, int count,
                       TPushButton* exit)
{
    if (!w) return;
    MW_BackColor(0);
    HideCursor();
    // The case labels are turned off so the flashing does not draw into the crisis window;
    // HistoricalFile_AFTERCLOSE and EventDetails set them again.
    VORTEX_UnauthorizedLabel = VORTEX_InvestigationLabel = 0;
    SetState(VORTEX_VirtualHostCorner, CS_HIDDEN);
    MW_TextAlign(MW_ALIGN_LEFT, MW_ALIGN_TOP);
    WindowText(w, 14, 14, "Crisis Action Options", 253);
    // The rule spans 7/8 of the inner width, e.g. a window 400 wide gives (400-28)*7/8 = 325.
    WindowLine(w, 14, 24, (w->Head.W - 28) * 7 / 8, 24, 4);
    for (int i = 0; i < count; ++i) {
        // Option i is labelled at y 40+20i, next to its button.
        WindowText(w, 34, 40 + 20 * i, names[i], 5);
        if (buttons[i]) DrawControl(&buttons[i]->Head, CS_NORMAL);
    }
    if (exit) DrawControl(&exit->Head, CS_NORMAL);
    ConfineMouseTo(w);
    if (exit) MoveMouseToControl(&exit->Head);
    ShowCursor();
}

// Gives the position of the pressed button in the array, or -1 when none of them was pressed.
int PressedIndex(TPushButton* const* buttons, int count)
{
    for (int i = 0; i < count; ++i)
        if (buttons[i] && GUI_PressedControl == &buttons[i]->Head) return i;
    return -1;
}

// A position of -1 does nothing, so a press that matches no option leaves the window open.
// Otherwise the live queue index is looked up again before the option is shown with the event's
// countries and code.
void PickOption(TWindow* w, int position, int32_t code)
{
    if (position < 0) return;
    if (w) CloseWindow(w);
    VORTEX_SelectedEvent = LiveQueueIndex(SelectedVortexEvent());
    ShowCrisisOption(int16_t(VORTEX_Details.Acting), int16_t(VORTEX_Details.Victim), int16_t(code),
                     int8_t(position));
}

void LabelsOff()
{
    VORTEX_UnauthorizedLabel = 0;
    VORTEX_InvestigationLabel = 0;
}

// "Investigation" over " In Progress " at the right, "Unauthorized" in the
// middle, or blanks over them.
void DrawLabels(bool shown)
{
    TWindow* w = VORTEX_DetailsWindow;
    if (!w || !TestWindowFlags(w, WIN_RUNNING)) return;
    TMwPortState saved;
    MW_SavePortState(&saved);
    MW_FillPattern(MW_PATTERN_SOLID);
    MW_BackColor(w->BackColour);
    if (VORTEX_UnauthorizedLabel) {
        MW_TextAlign(MW_ALIGN_CENTER, MW_ALIGN_TOP);
        WindowText(w, 225, 34, shown ? "Unauthorized" : "            ", 71);
    }
    if (VORTEX_InvestigationLabel) {
        MW_TextAlign(MW_ALIGN_RIGHT, MW_ALIGN_TOP);
        WindowText(w, 436, 34, shown ? "Investigation" : "             ", 71);
        WindowText(w, 436, 44, shown ? " In Progress " : "             ", 71);
    }
    MW_RestorePortState(&saved);
}

} // namespace

// Bands relative to the threshold. With threshold 100: below 50 gives Unreliable, below 100
// Minimal, below 200 Probable, below 300 High, otherwise Maximum. The U.S. level of 30000 gives
// Maximum for any threshold up to 10000.
const char* ConfidenceText(int32_t level, int32_t threshold)
{
    if (level < threshold / 2) return "Unreliable";
    if (level < threshold) return "Minimal";
    if (level < 2 * threshold) return "Probable";
    if (level < 3 * threshold) return "High";
    return "Maximum";
}

// 999 marks a stopped event; any code other than 0, 1 or 999 shows nothing.
const char* ReportText(int32_t resultCode)
{
    switch (resultCode) {
    case 0: return "Failure";
    case 1: return "Success";
    case 999: return "Stopped";
    default: return "";
    }
}

// ---- opening --------------------------------------------------------------------------------

void EventDetails()
{
    // The crisis and history exits and the first decoy test call this again, so everything is
    // recomputed from the selected event each time.
    TVortexEventNode* e = SelectedVortexEvent();
    TWindow* w = VORTEX_DetailsWindow;
    if (!e || !w) return;
    VORTEX_InDetails = 1;
    // The U.S. spending is read before the record is copied; when the U.S. itself is shown, 30000
    // replaces it.
    int16_t level = USEspionageLevel();
    for (TPushButton* b : {VORTEX_HistoryButton, VORTEX_CrisisButton, VORTEX_InvestigateButton,
                           VORTEX_ExitDetailsButton})
        SetState(b, CS_HIDDEN);
    CopySelectedEvent(e);
    VORTEX_Details.EspionageLevel = GameState.CurrentCountry == US_COUNTRY ? 30000 : level;
    VORTEX_SelectedEvent = LiveQueueIndex(e);
    SettleCase();

    // Only a real press of the details button takes this path, not a reopen from a sub-window.
    // Held entries are dropped, and the suspect state at opening is recorded once, as the baseline
    // FinishEventDetails compares with.
    if (VORTEX_DetailsButton && GUI_PressedControl == &VORTEX_DetailsButton->Head) {
        // Entries held by an earlier switch of the developer's are not carried over.
        FreeQRecList();
        if (CaseActive()) VORTEX_InvestigatingAtOpen = SuspectChosen() ? 1 : 0;
    }

    const int32_t type = VORTEX_Details.EventType;
    // Base height is 163 for one-country pages and 173 otherwise. A future country action with a
    // case gets 173+20+40 = 233.
    int height = (type == ET_NATURAL_DISASTER || type == ET_SOCIAL_ACTION || type == ET_POPULARITY_HIT ||
                  type == ET_SCANDAL || type == ET_ADVISOR_ASSASSINATION)
                     ? 163
                     : 173;
    if (OffersCrisisOptions()) height += 20;
    if (VORTEX_HasCase) height += 40;
    ResizeControl(&w->Head, 500, height);
    OpenWindow(w);

    VortexControlsState(CS_HIDDEN);
    ConfineMouseTo(w);
    MW_PenColor(255);

    if (VORTEX_HasCase) {
        VORTEX_InvestigationLabel = CaseActive() && SuspectChosen() ? 1 : 0;
        // The labels start hidden and first show one interval later.
        g_nextFlash = SOSClock + VORTEX_LabelInterval;
        g_labelsShown = 0;
    } else {
        VORTEX_UnauthorizedLabel = 0;
        VORTEX_InvestigationLabel = 0;
    }

    HideCursor();
    DrawPage();
    DrawIntelligenceLine();
    if (VORTEX_HistoryButton) PlaceButton(VORTEX_HistoryButton);
    if (VORTEX_CrisisButton && OffersCrisisOptions()) PlaceButton(VORTEX_CrisisButton);
    if (VORTEX_InvestigateButton && CaseActive()) PlaceButton(VORTEX_InvestigateButton);
    // A 7-pixel gap sets the exit button apart from the others.
    VORTEX_Details.Line += 7;
    if (VORTEX_ExitDetailsButton) {
        MoveControl(&VORTEX_ExitDetailsButton->Head, w->Head.X + 14, w->Head.Y + VORTEX_Details.Line);
        DrawControl(&VORTEX_ExitDetailsButton->Head, CS_NORMAL);
    }
    TPushButton* to = nullptr;
    // The mouse goes back to the button of the window just left, e.g. the history button after
    // closing the historical file.
    switch (VORTEX_DetailsMode) {
    case DETAILS_WINDOW: to = VORTEX_ExitDetailsButton; break;
    case DETAILS_INVESTIGATION: to = VORTEX_InvestigateButton; break;
    case DETAILS_FOREIGN_CRISIS:
    case DETAILS_OWN_CRISIS: to = VORTEX_CrisisButton; break;
    case DETAILS_HISTORY: to = VORTEX_HistoryButton; break;
    default: break;
    }
    // A button whose state is below CS_NORMAL is not targeted, which leaves out a crisis or
    // investigate button that was not placed this time.
    if (to && GetControlState(&to->Head) >= CS_NORMAL) MoveMouseToControl(&to->Head);
    ShowCursor();
    // Resets the mode so that a later exit or close treats the details window as the one open.
    VORTEX_DetailsMode = DETAILS_WINDOW;
    // From here on, new queue entries are held in the QRec list until FinishEventDetails flushes
    // them.
    QSTUFF_AddToQRecList = 1;
}

// ---- pages ----------------------------------------------------------------------------------

// The pages of one country and of two: the event's name, the country or
// the two, the date.
static void OneCountryPage(const char* event, const char* label, int32_t country)
{
    TPage p = PageHead();
    p.Row("Event:", event);
    p.Row(label, Country(country));
    p.Date();
    EndPage(p, 10);
}

static void TwoCountryPage(const char* event, const char* by, int32_t acting, const char* to, int32_t victim)
{
    TPage p = PageHead();
    p.Row("Event:", event);
    p.Row(by, Country(acting));
    p.Row(to, Country(victim));
    p.Date();
    EndPage(p, 10);
}

void DrawDisasterPage()
{
    OneCountryPage(DisasterName(VORTEX_Details.EventCode), "Country:", VORTEX_Details.Acting);
}

void DrawActionPage()
{
    TwoCountryPage(ActionName(VORTEX_Details.EventCode), "By:", VORTEX_Details.Acting, "Target:",
                   VORTEX_Details.Victim);
}

void DrawSocialPage()
{
    OneCountryPage(UnrestText(VORTEX_Details.EventCode), "Country:", VORTEX_Details.Acting);
}

void DrawPopularityPage()
{
    char text[40];
    std::snprintf(text, sizeof text, "Popularity Hit of %d", int(VORTEX_Details.EventCode));
    // The popularity page lists the Victim country under "By:".
    OneCountryPage(text, "By:", VORTEX_Details.Victim);
}

void DrawThreatPage()
{
    TwoCountryPage(ThreatName(VORTEX_Details.EventCode), "By:", VORTEX_Details.Acting, "To:", VORTEX_Details.Victim);
}

void DrawTraitorActionPage()
{
    TwoCountryPage(TraitorActionName(VORTEX_Details.EventCode), "By:", VORTEX_Details.Acting, "To:",
                   VORTEX_Details.Victim);
}

void DrawClueDropPage()
{
    TPage p = PageHead();
    char id[16];
    std::snprintf(id, sizeof id, "%d", int(VORTEX_Details.CaseId));
    // Code 0 is an investigating clue drop; any other code shows as non-investigating. The rows
    // use colour 255 instead of the default 20.
    p.Row("Event:", VORTEX_Details.EventCode == 0 ? "Investigating" : "Non-Investigating", 255);
    p.Row("Event ID:", id, 255);
    p.Date();
    EndPage(p, 10);
}

void DrawScandalPage()
{
    TPage p = PageHead();
    // Code 1 is a cabinet scandal and shows the advisor ID from Victim as an extra row. Extra 0 is
    // passed, so the line after it sits no lower than the other pages.
    if (VORTEX_Details.EventCode == 1) {
        char id[16];
        std::snprintf(id, sizeof id, "%d", int(VORTEX_Details.Victim));
        p.Row("Event:", "Scandal--Cabinet Member");
        p.Row("Advisor ID:", id);
    } else {
        p.Row("Event:", "Scandal--President");
    }
    p.Date();
    EndPage(p, 0);
}

void DrawDisciplinePage()
{
    TPage p = PageHead();
    char id[16];
    std::snprintf(id, sizeof id, "%d", int(VORTEX_Details.Victim));
    p.Row("Event:", "Covert Discipline");
    p.Row("Advisor ID:", id);
    p.Date();
    EndPage(p, 10);
}

// ---- the three buttons ------------------------------------------------------------------------

void EventDetails_CRISIS(TControl*)
{
    if (!DecoyTestsPass()) return;
    TVortexCrisisWindows& cw = VORTEX_CrisisWindows;
    // A U.S. action opens the own window with 5 options; any other actor opens the foreign window
    // with 7.
    if (VORTEX_Details.Acting == US_COUNTRY) {
        VORTEX_DetailsMode = DETAILS_OWN_CRISIS;
        OpenCrisisWindow(cw.Own, cw.OwnButtons, 5, cw.OwnExit);
    } else {
        VORTEX_DetailsMode = DETAILS_FOREIGN_CRISIS;
        OpenCrisisWindow(cw.Foreign, cw.ForeignButtons, 7, cw.ForeignExit);
    }
}

void EventDetails_HISTORY(TControl*)
{
    if (!DecoyTestsPass()) return;
    VORTEX_DetailsMode = DETAILS_HISTORY;
    CloseWindow(VORTEX_DetailsWindow);
    // The chain is read from the snapshot, not the live entry. The window is 30 pixels taller for
    // each link plus 140, e.g. three links make it 230.
    VORTEX_Details.ChainCount =
        ReadEventChain(VORTEX_Details.Pending, DetailsRecord(), VORTEX_CHAIN_MAX, VORTEX_Chain);
    if (!VORTEX_HistoryWindow) return;
    ResizeControl(&VORTEX_HistoryWindow->Head, 620, VORTEX_Details.ChainCount * 30 + 140);
    SetState(VORTEX_HistoryExit, CS_HIDDEN);
    OpenWindow(VORTEX_HistoryWindow);
}

void EventDetails_INVESTIGATE(TControl*)
{
    if (!DecoyTestsPass()) return;
    VORTEX_DetailsMode = DETAILS_INVESTIGATION;
    CloseWindow(VORTEX_DetailsWindow);
    // Hands the current case to investigation mode; the mode set above brings the mouse back to
    // the investigate button on return.
    CallHook(SECTOR_Port.OpenInvestigationMode, VORTEX_CurrentCase, int16_t(1));
}

// ---- the crisis windows ---------------------------------------------------------------------

void CrisisOptions_DRAW()
{
    TVortexCrisisWindows& cw = VORTEX_CrisisWindows;
    DrawCrisisOptions(cw.Foreign, CrisisOptionNames, cw.ForeignButtons, 7, cw.ForeignExit);
    int32_t acting = VORTEX_Details.Acting;
    uint8_t numbers[NUMBERS_REC_BYTES], country[COUNTRY_REC_BYTES];
    // An actor outside the country range or a missing numbers record ends the program with 583; a
    // missing country record for the actor or the U.S. ends it with 584.
    if (acting < 0 || acting >= NUM_COUNTRIES || !ReadDataRecord(NUMBERS_FILE, numbers, acting)) ExitProgram(583);
    if (!ReadDataRecord(COUNTRY_FILE, country, acting) || !ReadDataRecord(COUNTRY_FILE, country, US_COUNTRY))
        ExitProgram(584);
}

// Restores the corner control that DrawCrisisOptions hid.
void CrisisOptions_CLOSE(TWindow*) { SetState(VORTEX_VirtualHostCorner, CS_INVISIBLE); }

void OwnCrisisOptions_DRAW()
{
    TVortexCrisisWindows& cw = VORTEX_CrisisWindows;
    // The own window's names start at index 7, after the seven foreign option names.
    DrawCrisisOptions(cw.Own, CrisisOptionNames + 7, cw.OwnButtons, 5, cw.OwnExit);
}

void CrisisOptions_PICK(TControl*)
{
    TVortexCrisisWindows& cw = VORTEX_CrisisWindows;
    int32_t code = VORTEX_Details.EventCode;
    // Traitor action codes 0 and 1 are passed on as 667 and 666; every other code is passed
    // unchanged.
    if (VORTEX_Details.EventType == ET_VV_ACTION) code = code == 0 ? 667 : code == 1 ? 666 : code;
    PickOption(cw.Foreign, PressedIndex(cw.ForeignButtons, 7), code);
}

void OwnCrisisOptions_PICK(TControl*)
{
    TVortexCrisisWindows& cw = VORTEX_CrisisWindows;
    PickOption(cw.Own, PressedIndex(cw.OwnButtons, 5), VORTEX_Details.EventCode);
}

void CrisisOptions_EXIT(TControl*)
{
    if (VORTEX_CrisisWindows.Foreign) CloseWindow(VORTEX_CrisisWindows.Foreign);
    // Reopens the details. The crisis mode is still set, so the mouse returns to the crisis
    // button.
    EventDetails();
}

void OwnCrisisOptions_EXIT(TControl*)
{
    if (VORTEX_CrisisWindows.Own) CloseWindow(VORTEX_CrisisWindows.Own);
    EventDetails();
}

// ---- the historical file --------------------------------------------------------------------

int32_t ReadEventChain(uint8_t pending, const void* record, int32_t n, THistoryRec* out)
{
    // Follows Parent links backwards from the given record and stores up to n ancestors in out.
    // Only country and player actions that have a parent are followed. A missing file gives 0; any
    // other open failure prints a message and ends the program with 34.
    if (!record || n <= 0) return 0;
    int32_t type, sought;
    if (pending) {
        const TQueueRec* q = static_cast<const TQueueRec*>(record);
        type = q->EventType, sought = q->Parent;
    } else {
        const THistoryRec* h = static_cast<const THistoryRec*>(record);
        type = h->EventType, sought = h->Parent;
    }
    if ((type != ET_COUNTRY_ACTION && type != ET_PLAYER_ACTION) || sought == -1) return 0;
    SetCursorShape(CURSOR_BUSY);
    errno = 0;
    FILE* f = Dos_fopen(DATA_FileNames[EVENT_FILE], "rb");
    if (!f) {
        SetCursorShape(0);
        if (errno == ENOENT || errno == ENOTDIR) return 0;
        std::printf("ERROR -- Cannot read EVENT_FILE.\n");
        std::fflush(stdout);
        ExitProgram(34);
    }
    std::fseek(f, 0, SEEK_END);
    // A trailing partial record is dropped by the integer division.
    long count = std::ftell(f) / HISTORY_REC_BYTES;
    int32_t found = 0;
    uint8_t buffer[HISTORY_REC_BYTES];
    // One pass from the last record toward the first. Each match's Parent becomes the next id
    // sought, so an ancestor is found only if it lies before its child in the file. The walk stops
    // at parent -1, at n links, or at a failed seek or read.
    for (long i = count - 1; i >= 0 && sought != -1 && found < n; --i) {
        if (std::fseek(f, i * HISTORY_REC_BYTES, SEEK_SET) != 0 ||
            std::fread(buffer, 1, HISTORY_REC_BYTES, f) != size_t(HISTORY_REC_BYTES))
            break;
        THistoryRec h;
        DecodeHistoryRec(buffer, &h);
        if (h.EventId != sought) continue;
        out[found++] = h;
        sought = h.Parent;
    }
    std::fclose(f);
    SetCursorShape(0);
    return found;
}

char* EventLabel(char* buffer, int size, const void* record, uint8_t pending)
{
    int32_t type, code;
    if (pending) {
        const TQueueRec* q = static_cast<const TQueueRec*>(record);
        type = q->EventType, code = q->eventcode;
    } else {
        const THistoryRec* h = static_cast<const THistoryRec*>(record);
        type = h->EventType, code = h->EventCode;
    }
    const char* text = "";
    switch (type) {
    case ET_NATURAL_DISASTER: text = DisasterName(code); break;
    case ET_COUNTRY_ACTION:
    case ET_PLAYER_ACTION: text = ActionName(code); break;
    case ET_SOCIAL_ACTION: text = UnrestText(code); break;
    case ET_POPULARITY_HIT: {
        // A past popularity hit shows its full Damage as a percentage, while a pending one shows
        // its event code.
        int32_t hit = pending ? code : static_cast<const THistoryRec*>(record)->Damage;
        std::snprintf(buffer, size_t(size), "Popularity Hit %d%%", int(hit));
        return buffer;
    }
    case ET_NUCLEAR_EFFECT: text = Name(NuclearEffectTexts, 3, code); break;
    case ET_WARNING: std::snprintf(buffer, size_t(size), "Warning - Level %d", int(code)); return buffer;
    case ET_THREAT: text = ThreatName(code); break;
    case ET_VV_ACTION: text = TraitorActionName(code); break;
    case ET_CLUE_DROP: text = Name(ClueNames, 3, code); break;
    case ET_ADVISOR_ASSASSINATION: text = code == 0 ? "Assassinate Advisor" : ""; break;
    default: break;
    }
    std::snprintf(buffer, size_t(size), "%s", text);
    return buffer;
}

void HistoricalFile_DRAW()
{
    TWindow* w = VORTEX_HistoryWindow;
    if (!w) return;
    MW_BackColor(0);
    HideCursor();
    LabelsOff();
    SetState(VORTEX_VirtualHostCorner, CS_HIDDEN);
    MW_TextAlign(MW_ALIGN_LEFT, MW_ALIGN_TOP);
    WindowText(w, 14, 14, "Historical File", 253);
    WindowLine(w, 14, 24, 486, 24, 4);
    MW_TextAlign(MW_ALIGN_CENTER, MW_ALIGN_TOP);
    WindowText(w, 270, 36, "Sequence Leading to Investigation Event", 5);
    MW_TextAlign(MW_ALIGN_LEFT, MW_ALIGN_TOP);
    WindowText(w, 44, 56, "Date", 253);
    WindowText(w, 154, 56, "Acting Country", 253);
    WindowText(w, 354, 56, "Victim Country", 253);
    WindowLine(w, 44, 66, 467, 66, 4);
    char date[32], label[128];
    // Each entry takes two lines: date and countries at y, and the event label 10 pixels below.
    auto row = [&](int y, uint32_t time, int32_t acting, int32_t victim, const void* record, uint8_t pending) {
        date[0] = 0;
        FormatGameDate(date, time, 4);
        WindowText(w, 44, y, date, 20);
        WindowText(w, 154, y, Country(acting), 20);
        WindowText(w, 354, y, Country(victim), 20);
        WindowText(w, 44, y + 10, EventLabel(label, sizeof label, record, pending), 5);
    };
    const TVortexDetails& d = VORTEX_Details;
    // The shown event is the first row at y 70; its ancestors follow at 100+30i.
    row(70, d.Time, d.Acting, d.Victim, DetailsRecord(), d.Pending);
    for (int32_t i = 0; i < d.ChainCount && i < VORTEX_CHAIN_MAX; ++i) {
        const THistoryRec& h = VORTEX_Chain[i];
        row(100 + 30 * i, uint32_t(h.Time + GAME_EPOCH), h.CausedBy, h.HappenedTo, &h, 0);
    }
    if (VORTEX_HistoryExit) {
        // The exit sits at ChainCount*30+100, just below the last row, which the window's +140
        // height leaves room for.
        MoveControl(&VORTEX_HistoryExit->Head, w->Head.X + 14, w->Head.Y + d.ChainCount * 30 + 100);
        DrawControl(&VORTEX_HistoryExit->Head, CS_NORMAL);
        ConfineMouseTo(w);
        MoveMouseToControl(&VORTEX_HistoryExit->Head);
    }
    ShowCursor();
}

void HistoricalFile_AFTERCLOSE()
{
    SetState(VORTEX_VirtualHostCorner, CS_INVISIBLE);
    // The labels come back after the historical file: "Unauthorized" for any case, and
    // "Investigation" only if a suspect is chosen now.
    if (VORTEX_HasCase) {
        VORTEX_UnauthorizedLabel = 1;
        if (SuspectChosen()) VORTEX_InvestigationLabel = 1;
    }
}

// ---- leaving --------------------------------------------------------------------------------

void EventDetails_EXIT(TControl*)
{
    // In the details window itself, exit closes and finishes the details. In a crisis window it
    // closes that window and redraws the crisis button. In the historical file it closes the file
    // and reopens the details.
    switch (VORTEX_DetailsMode) {
    case DETAILS_WINDOW:
        CloseWindow(VORTEX_DetailsWindow);
        FinishEventDetails();
        break;
    case DETAILS_FOREIGN_CRISIS:
    case DETAILS_OWN_CRISIS: {
        TWindow* w = VORTEX_DetailsMode == DETAILS_OWN_CRISIS ? VORTEX_CrisisWindows.Own : VORTEX_CrisisWindows.Foreign;
        if (w) CloseWindow(w);
        if (VORTEX_CrisisButton) DrawControl(&VORTEX_CrisisButton->Head, CS_NORMAL);
        break;
    }
    case DETAILS_HISTORY:
        if (VORTEX_HistoryWindow) CloseWindow(VORTEX_HistoryWindow);
        EventDetails();
        break;
    default: break;
    }
}

void EventDetails_CLOSE()
{
    // Only when the details themselves end, not when a sub-window replaces them, are the mouse
    // freed, pending replots done and the vortex controls restored. The labels go off in every
    // case.
    if (VORTEX_DetailsMode == DETAILS_WINDOW) {
        MW_SetMouseLimits(0, 0, MW_SCREEN_W - 1, MW_SCREEN_H - 1);
        if (VORTEX_DetailsButton) MoveMouseToControl(&VORTEX_DetailsButton->Head);
        MW_BackColor(0);
        if (VORTEX_ReplotNeeded) {
            VORTEX_ReplotNeeded = 0;
            PlotEvents();
        }
        VortexControlsState(CS_NORMAL);
        SetState(VORTEX_VirtualHostCorner, CS_INVISIBLE);
    }
    LabelsOff();
}

void FinishEventDetails()
{
    // Holding stops first, so the entries flushed are exactly those gathered since EventDetails.
    QSTUFF_AddToQRecList = 0;
    if (QSTUFF_QRecList) {
        FlushQRecList();
        FreeQRecList();
    }
    // A suspect newly chosen while details were open schedules a clue drop; a suspect dropped
    // cancels it; no change does nothing.
    if (VORTEX_HasCase && VORTEX_CurrentCase && !VORTEX_CaseInactive) {
        int16_t id = int16_t(VORTEX_Details.CaseId);
        bool now = SuspectChosen();
        if (!VORTEX_InvestigatingAtOpen && now) CallHook(SIM_Port.ScheduleClueDrop, id, int16_t(0));
        else if (VORTEX_InvestigatingAtOpen && !now) CallHook(SECTOR_Port.CancelClueDrop, id);
    }
    VORTEX_InDetails = 0;
}

void VortexLabelsWake(TWake& wake)
{
    // A wake is asked for the next toggle only while details are open and some label is on.
    if (VORTEX_InDetails && (VORTEX_UnauthorizedLabel || VORTEX_InvestigationLabel)) wake.At(g_nextFlash);
}

void ServiceVortexLabels()
{
    if (!VORTEX_InDetails || (!VORTEX_UnauthorizedLabel && !VORTEX_InvestigationLabel)) return;
    // The signed difference copes with SOSClock wrapping: with clock 5 and next 0xFFFFFFF0 it is
    // 21, so the toggle happens.
    if (int32_t(SOSClock - g_nextFlash) < 0) return;
    g_labelsShown = !g_labelsShown;
    DrawLabels(g_labelsShown != 0);
    // The next toggle is counted from now, so a late call gives one toggle and no burst to catch
    // up.
    g_nextFlash = SOSClock + VORTEX_LabelInterval;
}
