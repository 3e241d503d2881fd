// The crisis action options on a pending event.
#include "sim/CRISIS.h"
#include "sim/simport.h"

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <string>

#include "shell/cabinet.h"
#include "sim/assess.h"
#include "engine/TEXTBOX.h"
#include "engine/VEXILGUI.h"
#include "platform/mw.h"
#include "platform/fatal.h"
#include "engine/INTRFAC5.h"
#include "shell/curcountry.h"
#include "shell/datastore.h"
#include "shell/gamestate.h"
#include "shell/playerhistory.h"
#include "sim/GENACTON.h"
#include "sim/QSTUFF.h"
#include "sim/RELATION.h"
#include "sim/simworld.h"
#include "shell/vrellstate.h"
#include "platform/crand.h"

// Set to 5 while a crisis option window is up, and reset to 0 by DoCrisis when a cancelled event
// with no VV case finishes its details.
int32_t VORTEX_DetailsMode = 0;
// DoCrisis raises this before finishing the event details, and lowers it again when there is no
// EventDetails_CLOSE hook to run.
uint8_t VORTEX_ReplotNeeded = 0;
// Index into QSTUFF_Queue of the event being acted on; -1 means none, and SelectedEvent rejects
// any value outside the queue.
int16_t VORTEX_SelectedEvent = -1;
TVortexCrisisWindows VORTEX_CrisisWindows = {};
// When nonzero, the Stop Order success chance Q is drawn on screen as a percentage each time it is
// computed.
uint8_t DEV_ShowStopChance = 0;

// These carry the player's choice from ShowCrisisOption to DoCrisis, so DoCrisis must follow a
// ShowCrisisOption call for the same event.
int16_t CRISIS_Acting = 0, CRISIS_Victim = 0, CRISIS_Code = 0;
// Set only when ShowCrisisOption receives code 666. On success, ResolveCrisisOption then takes the
// VV path, marking the case stopped and advancing the plot, rather than aborting the queue entry.
uint8_t CRISIS_NukeUS = 0;
int8_t CRISIS_Button = 0, CRISIS_Option = 0;

// Indexed by CRISIS_Option (0..11). Entry 0 is empty and is what an out-of-range button shows.
const char* const CrisisNames[12] = {"",
                                     "U.S. Protest",
                                     "File U.S. Protest with United Nations",
                                     "Threaten U.S. Economic Blockade",
                                     "Issue U.S. Military Threat",
                                     "Issue U.S. Nuclear Threat",
                                     "Stop/Cancel Action",
                                     "Deny Presidential Authorization",
                                     "Classify/Restrict Press",
                                     "Back Channel Warn Target Country",
                                     "Pull Out U.S. Operatives",
                                     "Leak Event Information to Press"};
// Parallel to CrisisNames, and wrapped to 372 pixels in the option window.
const char* const CrisisDescriptions[12] = {
    "",
    "U.S. will officially issue a protest in an effort to force the country taking the action to cancel the operation. "
    "U.S. prestige is on the line and will be judged.",
    "U.S. will attempt to mobilize the United Nations in a joint protest statement against the Acting Country. Could "
    "potentially backfire and damage the Presidency should the U.N. refuse.",
    "U.S. officials will threaten to initiate an economic blockade against the Acting Country. This type of threat may "
    "take the form of a trail balloon, which, if unsuccessful, can negatively impact Presidential ratings.",
    "U.S. officials will issue the threat of military action against the Acting Country. It will be a statement with "
    "potential serious repercussions with possible widespread impact on Presidential ratings.",
    "U.S. officials will issue the threat of nuclear action against the Acting Country in an attempt to force "
    "cancellation of the selected event. Nuclear assault constitutes an action so provocative and devastating that "
    "should the threat be perceived as serious and become known, the threat alone will dramatically impact the "
    "Presidency.",
    "Immediately issue a \"President Stop Order\" that terminates the action.",
    "Denial of President's personal authorization of this action will be issued in hopes it may mitigate political and "
    "popularity damage.",
    "The President's administrative staff will restrict related information access in an attempt to delay or prevent "
    "the press from obtaining knowledge of this event. Could backfire if press becomes aware of internal effort to "
    "cover up or suppress documents.",
    "CIA operatives will warn the Target Country through secret back channels of the highest security available. The "
    "Target Country may use this counterintelligence data to take defensive measures of its own.",
    "U.S. operatives and other intelligence gathering assets will be recalled. No guarantees exist that special forces "
    "will be reached in time to cancel the action. Withdrawal will damage U.S. effectiveness in intelligence gathering "
    "and covert ops.",
    "A senior U.S. official will leak limited details of the event to key press sources, compromising the outcome of "
    "the action. Potential risk of popularity damage and your leadership effectiveness rating."};
const int16_t CrisisClasses[12] = {0, 1, 2, 3, 5, 30, 0, 0, 0, 0, 0, 0};
// Maps a button index on the foreign-action window to an option number. Button 0 gives 11 (Leak),
// button 1 gives 9 (Back Channel), and buttons 2..6 give options 1..5.
const int8_t CrisisForeignButtons[7] = {11, 9, 1, 2, 3, 4, 5};
// Maps own-action buttons 0..4 to options 6..10, so button 0 is the Stop Order.
const int8_t CrisisOwnButtons[5] = {6, 7, 8, 9, 10};
// The permanent members of the Security Council by our numbering.
const int16_t UN_VetoPowers[5] = {31, 53, 129, 161, 162};
// The same five countries in another order, summed into the U.N. support total S.
const int16_t UN_InfluencePowers[5] = {129, 162, 53, 161, 31};

// Shown instead of the description when the button's bit is already set in the event's
// CrisisResponses.
static const char* const UsedUnsuccessfully =
    "This Crisis Action Option has been used unsuccessfully with regard to this Event.";
static const char* const UsedBefore = "This Crisis Action Option has been used with regard to this Event.";

// Returns null for -1 or any index past the current queue length, so every caller must check for
// null.
static TQueueRec* SelectedEvent()
{
    int16_t i = VORTEX_SelectedEvent;
    if (i < 0 || i >= QSTUFF_QueueCount) return nullptr;
    return &QSTUFF_Queue[i];
}

// A null button is ignored, so windows built without some buttons still work.
static void ButtonState(TPushButton* b, int state)
{
    if (b) SetControlState(&b->Head, state);
}

// The option window sized for n lines and an extra height, both buttons
// hidden, opened with the pointer hidden; null when it was never made.
static TWindow* OpenOptionWindow(int height)
{
    // The width is fixed at 400; only the height varies with the number of text lines.
    TVortexCrisisWindows& cw = VORTEX_CrisisWindows;
    // If the option window was never created, nothing is drawn. Callers still free their lines and
    // call ShowCursor, which balances the HideCursor below.
    if (!cw.Option) return nullptr;
    ResizeControl(&cw.Option->Head, 400, height);
    ButtonState(cw.DoButton, CS_HIDDEN);
    ButtonState(cw.CancelButton, CS_HIDDEN);
    OpenWindow(cw.Option);
    // The pointer stays hidden while text is drawn; every caller calls ShowCursor afterwards.
    HideCursor();
    MW_TextAlign(MW_ALIGN_LEFT, MW_ALIGN_TOP);
    return cw.Option;
}

static void DrawLines(TWindow* w, char** lines, int32_t n, int top)
{
    for (int32_t i = 0; i < n; ++i)
        if (lines[i]) WindowText(w, 14, top + 10 * i, lines[i], 20);
}

// The Crisis Action Options window of the acting country's kind, again.
static void ReopenOptions()
{
    TVortexCrisisWindows& cw = VORTEX_CrisisWindows;
    // The U.S. acting selects the five own buttons; any other country selects the seven foreign
    // ones. These counts match the sizes of CrisisOwnButtons and CrisisForeignButtons.
    bool own = CRISIS_Acting == US_COUNTRY;
    TPushButton* const* buttons = own ? cw.OwnButtons : cw.ForeignButtons;
    int count = own ? 5 : 7;
    // The option list's buttons and exit are set hidden before its window is opened again over the
    // closed option window.
    for (int i = 0; i < count; ++i) ButtonState(buttons[i], CS_HIDDEN);
    ButtonState(own ? cw.OwnExit : cw.ForeignExit, CS_HIDDEN);
    if (cw.Option) CloseWindow(cw.Option);
    TWindow* w = own ? cw.Own : cw.Foreign;
    if (w) OpenWindow(w);
}

// Records the choice in the CRISIS_ globals and opens the option window. If this button was
// already used on the event, it shows a notice, waits for a key or click, and closes at once.
// Otherwise it shows the description with Cancel and Do buttons, and DoCrisis or CloseCrisisOption
// later ends it.
void ShowCrisisOption(int16_t acting, int16_t victim, int16_t code, int8_t button)
{
    VORTEX_DetailsMode = 5;
    CRISIS_Acting = acting;
    CRISIS_Victim = victim;
    CRISIS_NukeUS = 0;
    CRISIS_Code = code;
    // Code 666 is rewritten to ACT_NUCLEAR_STRIKE and flagged through CRISIS_NukeUS.
    if (code == 666) {
        CRISIS_Code = ACT_NUCLEAR_STRIKE;
        CRISIS_NukeUS = 1;
    }
    CRISIS_Button = button;
    TQueueRec* e = SelectedEvent();
    bool own = acting == US_COUNTRY;
    char* lines[10];
    // Each button owns one bit of the 16-bit CrisisResponses, set by DoCrisis; for example, button
    // 3 tests mask 8. Buttons outside 0..15 skip the check.
    if (e && button >= 0 && button < 16 && (e->CrisisResponses & (1u << button))) {
        // Own-window button 0 (Stop) and foreign buttons 2 and up (protests and threats) get the
        // "unsuccessful" notice; all others get the plain "used" notice.
        bool unsuccessful = own ? button == 0 : button >= 2;
        // Wraps the text to 372 pixels, at most 10 lines, and the lines must be freed after use.
        int32_t n = FormatTextBox(unsuccessful ? UsedUnsuccessfully : UsedBefore, lines, 10, 372);
        // The height is 10 pixels per line plus 28 of margin; two lines give 48.
        if (TWindow* w = OpenOptionWindow(n * 10 + 28)) DrawLines(w, lines, n, 14);
        FreeTextBoxLines(lines, 10);
        ShowCursor();
        WaitKeyOrClick(0);
        CloseCrisisOption();
        return;
    }
    // An out-of-range button maps to option 0. That shows empty text, and ResolveCrisisOption
    // answers it with the "Please select" message.
    if (own) CRISIS_Option = (button >= 0 && button < 5) ? CrisisOwnButtons[button] : 0;
    else CRISIS_Option = (button >= 0 && button < 7) ? CrisisForeignButtons[button] : 0;
    int32_t n = FormatTextBox(CrisisDescriptions[CRISIS_Option], lines, 10, 372);
    // Options 7 and 8 (Deny Authorization, Restrict Press) add a "(Damage Control Measure)"
    // subtitle. This pushes the rule and the text down 10 pixels.
    int off = (CRISIS_Option == 7 || CRISIS_Option == 8) ? 10 : 0;
    TVortexCrisisWindows& cw = VORTEX_CrisisWindows;
    // The height holds the title, rule, text and button row. Four lines for option 7 give 40 + 86
    // + 10 = 136.
    if (TWindow* w = OpenOptionWindow(n * 10 + 86 + off)) {
        // The button row sits 40 pixels above the window's bottom edge, with Cancel at x 14 and Do
        // at x 81.
        int x = w->Head.X, y = w->Head.Y, by = y + w->Head.H - 40;
        if (cw.CancelButton) {
            MoveControl(&cw.CancelButton->Head, x + 14, by);
            DrawControl(&cw.CancelButton->Head, CS_NORMAL);
        }
        if (cw.DoButton) {
            MoveControl(&cw.DoButton->Head, x + 81, by);
            DrawControl(&cw.DoButton->Head, CS_NORMAL);
        }
        WindowText(w, 14, 14, CrisisNames[CRISIS_Option], 253);
        if (off) WindowText(w, 14, 24, "(Damage Control Measure)", 253);
        // The rule runs from x 14 to 7/8 of the inner width; a 400-pixel window gives an end x of
        // 325.
        WindowLine(w, 14, 24 + off, (w->Head.W - 28) * 7 / 8, 24 + off, 4);
        DrawLines(w, lines, n, 36 + off);
        // The mouse is confined inside the window, and the pointer starts on Cancel so that the
        // default click does not run the option.
        MW_SetMouseLimits(x + 4, y + 4, x + w->Head.W - 5, y + w->Head.H - 5);
        if (cw.CancelButton)
            MoveMouseTo(cw.CancelButton->Head.X + cw.CancelButton->Head.W / 2,
                        cw.CancelButton->Head.Y + cw.CancelButton->Head.H / 2);
    }
    FreeTextBoxLines(lines, 10);
    ShowCursor();
}

void CloseCrisisOption()
{
    // The option window is closed before ReopenOptions brings back the list it came from.
    if (VORTEX_CrisisWindows.Option) CloseWindow(VORTEX_CrisisWindows.Option);
    ReopenOptions();
}

// Runs the chosen option through ResolveCrisisOption and shows its message, adding both countries'
// LER for foreign protests and threats. Then it either returns to the option list or, if the
// action was cancelled, finishes the event details.
void DoCrisis()
{
    if (VORTEX_CrisisWindows.Option) CloseWindow(VORTEX_CrisisWindows.Option);
    TQueueRec* e = SelectedEvent();
    // The entry is found again by its content once the option has run.
    TQueueRec before{};
    // VVCaseId -1 marks "no VV case". It also stays -1 when there is no selected event, so that
    // case takes the first branch at the end.
    before.VVCaseId = -1;
    if (e) {
        // The button is marked used before resolving, so reopening it shows the "used" notice
        // whatever the outcome.
        e->CrisisResponses = (uint16_t)(e->CrisisResponses | (1u << CRISIS_Button));
        // The copy is taken after the mark, while the index still points at this entry.
        before = *e;
    }
    uint8_t cancelled = 0;
    // The returned text is a heap buffer owned by the caller, freed just after formatting.
    char* text = ResolveCrisisOption(GameState.NextEventId, US_COUNTRY, CRISIS_Acting, CRISIS_Victim, CRISIS_Code,
                                     CRISIS_Option, &cancelled);
    // The LER lines appear only for foreign actions and buttons 2 and up, the options that change
    // the U.S. LER.
    bool showLER = CRISIS_Acting != US_COUNTRY && CRISIS_Button >= 2;
    char* lines[10];
    int32_t n = FormatTextBox(text, lines, 10, 372);
    std::free(text);
    // Thirty extra pixels hold the two right-aligned LER lines.
    if (TWindow* w = OpenOptionWindow(n * 10 + 28 + (showLER ? 30 : 0))) {
        DrawLines(w, lines, n, 14);
        if (showLER) {
            uint8_t ub[COUNTRY_REC_BYTES], ab[COUNTRY_REC_BYTES];
            // A failed read ends the program through OopsExit, each with its own tag.
            if (!ReadDataRecord(COUNTRY_FILE, ub, US_COUNTRY)) OopsExit("CRISIS:DOCRISIS(0)");
            // The acting country is range-checked before it is used as a record index.
            if (CRISIS_Acting < 0 || CRISIS_Acting >= NUM_COUNTRIES || !ReadDataRecord(COUNTRY_FILE, ab, CRISIS_Acting))
                OopsExit("CRISIS:DOCRISIS(1)");
            TCountryRecord u, a;
            DecodeCountryRecord(ub, &u);
            DecodeCountryRecord(ab, &a);
            MW_TextAlign(MW_ALIGN_RIGHT, MW_ALIGN_TOP);
            // LER is held as a fraction and shown as a rounded percent, so 0.734 prints as "U.S.
            // LER: 73%".
            WindowText(w, 386, n * 10 + 24, Fmt("U.S. LER: %.0f%%", u.LER * 100.0).c_str(), 20);
            WindowText(w, 386, n * 10 + 34,
                       Fmt("%s LER: %.0f%%", CountryName(CRISIS_Acting), a.LER * 100.0).c_str(), 20);
            // Left alignment is restored because the other drawing code assumes it.
            MW_TextAlign(MW_ALIGN_LEFT, MW_ALIGN_TOP);
        }
    }
    FreeTextBoxLines(lines, 10);
    ShowCursor();
    WaitKeyOrClick(0);
    // An action that is still going returns the player to the option list for another try.
    if (!cancelled) {
        ReopenOptions();
        return;
    }
    if (VORTEX_CrisisWindows.Option) CloseWindow(VORTEX_CrisisWindows.Option);
    // An event with no VV case finishes its details, either through the hook or by flushing the
    // held follow-up records into the queue. An event with a VV case reopens the event details.
    if (before.VVCaseId == -1) {
        VORTEX_ReplotNeeded = 1;
        VORTEX_DetailsMode = 0;
        if (SIM_Port.FinishEventDetails) {
            SIM_Port.FinishEventDetails();
        } else { // no details window: the held records go straight to the queue
            FlushQRecList();
            FreeQRecList();
        }
        // Without a close hook, the replot request raised above is withdrawn.
        if (SIM_Port.EventDetails_CLOSE) SIM_Port.EventDetails_CLOSE();
        else VORTEX_ReplotNeeded = 0;
    } else {
        // Tracer message 3 is requested only while the player's PLAYER_TRACER_MSG3 flag is clear.
        if (!(INIT_Player.Flags & PLAYER_TRACER_MSG3)) CallHook(SIM_Port.ShowTracerMessage, int16_t(3));
        CallHook(SIM_Port.EventDetails);
    }
}

// The selected entry as it now stands in the queue (found by its content).
static TQueueRec* FindSelected(const TQueueRec& was)
{
    // Fast path: the entry still at the selected index matches on time, type, code and both
    // countries. Otherwise it is searched for by those fields plus Parent.
    TQueueRec* e = SelectedEvent();
    if (e && e->timevalue == was.timevalue && e->EventType == was.EventType && e->eventcode == was.eventcode &&
        e->ActingCountry == was.ActingCountry && e->VictimCountry == was.VictimCountry)
        return e;
    int16_t i = FindQueueEntry(was.timevalue, was.EventType, was.eventcode, was.ActingCountry,
                               was.VictimCountry, was.Parent);
    return i >= 0 ? &QSTUFF_Queue[i] : nullptr;
}

// Clamps v into [lo, hi]. Because the first test is negated, a NaN fails it and becomes lo.
template <typename T> static void Range(T& v, T lo, T hi)
{
    if (!(v >= lo)) v = lo;
    if (v > hi) v = hi;
}

// Decodes the responder's and acting country's records, computes a success threshold T for the
// option, and rolls R from 1 to 100 against it. It adjusts LER, peace, ambition and ethic, queues
// any follow-up events, and writes everything back. It returns a 1024-byte calloc buffer with the
// message, which the caller frees, and sets *cancelled when the action is stopped.
char* ResolveCrisisOption(int32_t parentEventId, int16_t responder, int16_t acting, int16_t victim, int16_t code,
                          int16_t option, uint8_t* cancelled)
{
    *cancelled = 0;
    // calloc zeroes the buffer, and the final strncpy copies at most 1023 bytes, so the text
    // always ends in a terminator.
    char* out = (char*)std::calloc(1, 1024);
    if (!out) ExitProgram(585);
    uint8_t* cs = GetDataFile(COUNTRY_FILE);
    if (!cs) ExitProgram(586);
    uint8_t* ns = GetDataFile(NUMBERS_FILE);
    if (!ns) ExitProgram(587);
    TCountryRecord us, a;
    TCountryNumbers usn, an;
    // Records are read straight from the file images by index. responder and acting are not
    // range-checked here.
    DecodeCountryRecord(cs + responder * COUNTRY_REC_BYTES, &us);
    DecodeCountryRecord(cs + acting * COUNTRY_REC_BYTES, &a);
    DecodeCountryNumbers(ns + responder * NUMBERS_REC_BYTES, &usn);
    DecodeCountryNumbers(ns + acting * NUMBERS_REC_BYTES, &an);
    TWorldRecord w;
    GetWorldRecord(&w);
    // Clamps the values the options change. It runs once before any formula and again after each
    // option's updates, so T always uses in-range values.
    auto keep = [&]() {
        Range(w.WorldPeaceLevel, 1.0f, 6.0f);
        Range(an.Ethic, 1.0f, 6.0f);
        Range(an.Ambition, 1.0f, 6.0f);
        Range(a.PeaceLevel, 1.0, 6.0);
        Range(usn.Ambition, 1.0f, 6.0f);
        Range(usn.Ethic, 1.0f, 6.0f);
        Range(us.LER, 0.0, 1.0);
    };
    keep();
    // TS stays 4 when the responder is not a major power. The blockade factor (1 - (4 - TS) *
    // 0.25) is then 1, while TS 2 would give 0.5.
    int TS = 4;
    // A negative slot means the responder is not a major power, which makes the blockade fail
    // outright with result 7.
    int16_t slot = MajorPowerSlot(responder);
    if (slot >= 0) {
        uint8_t mb[MORENUMS_REC_BYTES];
        if (!ReadDataRecord(MORENUMS_FILE, mb, acting)) ExitProgram(589);
        TCountryMoreNums m;
        DecodeCountryMoreNums(mb, &m);
        TS = m.TradeStatus[slot];
    }
    // A is 2.0 when both countries share a team (including both unaligned), 0.5 when only the
    // acting country is unaligned, and 0.25 when they are on different teams.
    int ta = a.Bloc & TEAM_MASK, tu = us.Bloc & TEAM_MASK;
    double A = ta == tu ? 2.0 : ta == 0 ? 0.5 : 0.25;
    double W;
    // W scales the peace effects. A team member uses its team leader's military influence / 15;
    // for example, influence 30 gives W = 2. An unaligned country uses its own influence / 20.
    if (ta != 0) {
        int16_t leader = TeamLeaderOfTeam(ta);
        double mi = a.MilitaryInfluence;
        if (leader >= 0 && leader != acting) {
            TCountryRecord lc;
            DecodeCountryRecord(cs + leader * COUNTRY_REC_BYTES, &lc);
            mi = lc.MilitaryInfluence;
        }
        W = mi / 15.0;
    } else {
        W = a.MilitaryInfluence / 20.0;
    }
    // The relation is judged on the records as the files hold them now.
    EncodeCountryRecord(&us, cs + responder * COUNTRY_REC_BYTES);
    EncodeCountryRecord(&a, cs + acting * COUNTRY_REC_BYTES);
    int rel = RelationLevel(responder, acting);
    // works(T) succeeds when R <= T, so T of 100 or more always succeeds and T below 1 never does.
    // A T of 18.99 succeeds on R 1..18, an 18% chance.
    int16_t R = RandomRange(1, 100);
    int result = 12;
    auto works = [&](double T) { return R <= (float)T; };
    // Template for queued follow-ups: pending, parented to the given event id, probability 1, no
    // VV case, and the first three WhoKnew bytes set to 0xFF.
    TQueueRec held{};
    held.RecordStatus = RS_PENDING;
    held.Parent = parentEventId;
    held.Probability = 1.0;
    held.VVCaseId = -1;
    std::memset(held.WhoKnew, 0xFF, 3);
    // Each held record is scheduled the given number of hours after the current game time. It
    // stores the acting country's ambition and ethic as they stand when hold is called, after the
    // option's changes.
    auto hold = [&](int16_t type, int16_t c, int16_t actor, int16_t vic, int32_t hours, int16_t amount) {
        TQueueRec q = held;
        q.timevalue = QueueTimeAfter(GAME_EPOCH + GameState.GameSeconds, int64_t(hours) * 3600);
        q.EventType = type;
        q.eventcode = c;
        q.ActingCountry = actor;
        q.VictimCountry = vic;
        q.HoldAmount = amount;
        q.oldambition = an.Ambition;
        q.oldethic = an.Ethic;
        AddToQRecList(&q);
    };
    // The acting country can strike back only with nuclear level above 4, or exactly 4 when it
    // shares the U.S. region. A d8 roll against ambition 4 strikes half the time; a d100 roll
    // strikes 4% of the time.
    auto retaliate = [&](bool dice8) {
        int16_t ra = CountryRegion(acting), ru = CountryRegion(US_COUNTRY);
        bool can = a.NuclearWeaponsLevel > 4 || (a.NuclearWeaponsLevel == 4 && ra == ru);
        if (!can) return;
        int16_t d = dice8 ? RandomRange(1, 8) : RandomRange(1, 100);
        if (d <= an.Ambition) {
            int16_t h = RandomRange(1, 2);
            int16_t amount = RandomRangeOrHi(1, (int16_t)(an.Warheads / 3));
            hold(ET_COUNTRY_ACTION, ACT_NUCLEAR_STRIKE, acting, US_COUNTRY, h, amount);
        }
    };
    TQueueRec* sel = SelectedEvent();
    // A copy of the selected entry, so it can be found again after the queue changes.
    TQueueRec selCopy = sel ? *sel : TQueueRec{};

    switch (option) {
    case CO_US_PROTEST: {
        // Example: influence 10, enemy military 9, rel 3, A 2, ambition 2 gives (12/2.01 + 20) / 2
        // + 6 ≈ 18.99.
        double T = (us.TotalInfluence / (1 + a.MilitaryInfluence) * 2 * rel * A / (an.Ambition + 0.01) +
                    us.TotalInfluence * A) / 2 + 2 * rel;
        if (works(T)) {
            result = 0;
            // Success costs 5% of LER when the acting country is an ally (A = 2) and gains 1%
            // otherwise. Failure always costs 5%.
            if (A < 2) us.LER *= 1.01;
            else us.LER *= 0.95;
        } else {
            result = 1;
            us.LER *= 0.95;
        }
        Range(us.LER, 0.0, 1.0);
        break;
    }
    case CO_UN_PROTEST: {
        bool vetoed = false;
        // A veto hits when a permanent member is the acting country or, if that country is on a
        // team, a member other than the responder on its team. Each hit costs 2% of LER, so two
        // hits leave 0.98² ≈ 0.96.
        for (int16_t v : UN_VetoPowers) {
            bool hit = v == acting;
            if (!hit && ta != 0 && v != responder) {
                TCountryRecord vc;
                DecodeCountryRecord(cs + v * COUNTRY_REC_BYTES, &vc);
                hit = (vc.Bloc & TEAM_MASK) == ta;
            }
            if (hit) {
                vetoed = true;
                us.LER *= 0.98;
            }
        }
        if (vetoed) {
            result = 2;
            break;
        }
        double S = 0;
        // S sums the five powers' influence, using the in-memory values for the responder and the
        // acting country.
        for (int16_t c : UN_InfluencePowers) {
            TCountryRecord cc;
            DecodeCountryRecord(cs + c * COUNTRY_REC_BYTES, &cc);
            S += c == responder ? us.TotalInfluence : c == acting ? a.TotalInfluence : cc.TotalInfluence;
        }
        double T = (S - a.TotalInfluence) / (1 + a.TotalInfluence) / (2 * an.Ambition + 0.01) /
                       (2 * an.Ambition + 0.01) * an.Ethic * an.Ethic +
                   S / 10;
        if (works(T)) {
            result = 3;
            us.LER *= 1.02;
            w.WorldPeaceLevel = (float)(w.WorldPeaceLevel + 0.1 * W);
            a.PeaceLevel -= 0.3 * W;
        } else {
            result = 4;
            us.LER *= 0.98;
            w.WorldPeaceLevel = (float)(w.WorldPeaceLevel - 0.1 * W);
            a.PeaceLevel += 0.3 * W;
        }
        keep();
        // Protesting an ally at the U.N. queues that ally's condemnation of the U.S. 2 to 4 hours
        // later, whatever the outcome.
        if (ta == tu) {
            int16_t h = RandomRange(2, 4);
            hold(ET_COUNTRY_ACTION, ACT_CONDEMNATION, acting, US_COUNTRY, h, 0);
        }
        break;
    }
    case CO_ECONOMIC_BLOCKADE:
        if (slot < 0) {
            result = 7;
            us.LER *= 0.98;
            w.WorldPeaceLevel = (float)(w.WorldPeaceLevel - 0.5 * W);
            a.PeaceLevel -= W;
        } else {
            double T = us.EconomicInfluence / (1 + a.EconomicInfluence) * (1 - (4 - TS) * 0.25) / (an.Ambition + 0.1) *
                           (A + 0.05) * 0.5 * (9 - an.Ethic) / 3 +
                       rel;
            // The acting country's ambition rises 4.5% after T is computed, on success or failure.
            an.Ambition *= 1.045f;
            if (works(T)) {
                result = 5;
                us.LER *= 1.1;
                w.WorldPeaceLevel = (float)(w.WorldPeaceLevel - 0.25 * W);
                a.PeaceLevel -= 0.5 * W;
            } else {
                result = 6;
                us.LER *= 0.98;
                w.WorldPeaceLevel = (float)(w.WorldPeaceLevel - 0.5 * W);
                a.PeaceLevel -= W;
            }
        }
        keep();
        break;
    case CO_MILITARY_THREAT: {
        // Issuing a threat raises U.S. ambition by 1% and, above 2.7, cuts U.S. ethic by 5% before
        // T is computed.
        usn.Ambition *= 1.01f;
        if (usn.Ethic > 2.7f) usn.Ethic *= 0.95f;
        double T = us.MilitaryInfluence / (1 + a.MilitaryInfluence) * rel * A / (an.Ambition * an.Ambition + 0.01) + 3 +
                   (7 - usn.Ethic) * 0.25 * a.MilitaryInfluence / 1.5;
        if (works(T)) {
            result = 8;
            us.LER *= 1.03;
            an.Ambition *= 0.96f;
            w.WorldPeaceLevel = (float)(w.WorldPeaceLevel - W);
            a.PeaceLevel -= 3 * W;
        } else {
            result = 9;
            us.LER *= 0.97;
            an.Ambition *= 1.04f;
            w.WorldPeaceLevel = (float)(w.WorldPeaceLevel - 0.5 * W);
            a.PeaceLevel -= 1.5 * W;
        }
        keep();
        // The military threat rolls a d100 for retaliation, so only ambition/100 of threats
        // provoke a strike.
        retaliate(false);
        break;
    }
    case CO_NUCLEAR_THREAT: {
        usn.Ambition *= 1.02f;
        // U.S. ethic above 1.5 drops by a quarter, which raises the (7 - ethic) multiplier on T.
        if (usn.Ethic > 1.5f) usn.Ethic *= 0.75f;
        double T = (usn.Ambition / (1 + an.Ambition) * us.NuclearInfluence + 50 - a.NuclearInfluence * 0.02 + 2 * rel) *
                   (7 - usn.Ethic) / 3;
        // The acting country's ambition rises by 1 after T is computed; keep() then caps it at 6.
        an.Ambition += 1;
        if (works(T)) {
            result = 10;
            us.LER *= 1.1;
            w.WorldPeaceLevel -= 0.5f;
            a.PeaceLevel -= 1;
            us.PeaceLevel -= 1;
        } else {
            result = 11;
            us.LER *= 0.9;
            w.WorldPeaceLevel -= 1;
            a.PeaceLevel -= 2;
            us.PeaceLevel -= 1;
        }
        keep();
        // The U.S. peace level is not covered by keep(), so it is clamped here.
        Range(us.PeaceLevel, 1.0, 6.0);
        // In VRELL phase 3 with FinalPhase set, a threatened nuke recipient gains a warhead and
        // nuclear level up to 4. This runs before retaliate, so the new level can enable a strike.
        if (VRELL_State.Active && VRELL_State.Phase == 3 && VRELL_State.FinalPhase &&
            (acting == VRELL_State.NukeRecipients[0] || acting == VRELL_State.NukeRecipients[1])) {
            if (a.NuclearWeaponsLevel < 4) a.NuclearWeaponsLevel++;
            an.Warheads++;
        }
        retaliate(true);
        break;
    }
    case CO_STOP_ACTION:
        if (sel && sel->VVCaseId != -1) {
            double d = ((double)sel->timevalue - GAME_EPOCH - GameState.GameSeconds) / 86400.0;
            double V5 = VRELL_Values[3][5], V6 = VRELL_Values[3][6], V7 = VRELL_Values[3][7], V8 = VRELL_Values[3][8];
            // d is the number of days until the event. U is 50 beyond 15 days and (2 - d) * 10 at
            // 2 days or less, so d = 1 gives 10. Between those it is V5 * (d - 2) / 10.
            double U = d > 15 ? 50 : d <= 2 ? (2 - d) * 10 : V5 * (d - 2) / 10;
            // Each earlier attempt lowers Q by V8, counting at most 14 attempts.
            int n = VRELL_State.StopAttempts < 14 ? VRELL_State.StopAttempts : 14;
            double Pw = CallHook(SIM_Port.VrellAdvisorCurrentPower);
            // The LER comes from the current U.S. summary when there is one, otherwise from the
            // decoded record.
            double L = CUR_USSummary ? CUR_USSummary->LER : us.LER;
            double Q = V6 - (VRELL_State.Phase - 1) * V7 - (Pw - (L * 100 + GameState.Popularity) / 2) + 15 - V8 * n + U;
            if (DEV_ShowStopChance) {
                MW_TextAlign(MW_ALIGN_LEFT, MW_ALIGN_TOP);
                DrawText(10, 200, Fmt("%.2lf%%", Q).c_str(), 255);
            }
            int16_t r = RandomRange(1, 100);
            // Succeeds when the roll is at or below the truncated Q. A Q of 37.8 succeeds on rolls
            // 1..37.
            if (r <= TruncChecked(Q)) {
                TVVEvent* c = CallHook(SIM_Port.FindVVEvent, sel->VVCaseId);
                if (c) c->Stopped = 1;
                CallHook(SIM_Port.ApplyAdviceOutcome, 1, sel->VictimCountry, sel->eventcode);
                CallHook(SIM_Port.AdvanceVrellPlot, sel, 1);
                *cancelled = 1;
            }
            // The attempt is counted whether or not it succeeded.
            VRELL_State.StopAttempts++;
        } else {
            *cancelled = 1;
            if (sel) sel->RecordStatus = RS_ABORTED;
            CallHook(SIM_Port.ApplyAdviceOutcome, 1, victim, code);
        }
        result = 20;
        break;
    // These four options only report a message here; their CrisisClasses weight is 0, so they
    // queue no popularity hit.
    case CO_DENY_AUTHORIZATION: result = 21; break;
    case CO_RESTRICT_PRESS: result = 22; break;
    case CO_BACK_CHANNEL_WARNING: result = 23; break;
    case CO_LEAK_TO_PRESS: result = 25; break;
    case CO_PULL_OUT_OPERATIVES: {
        // Queues a U.S. espionage action against the victim 1 to 23 hours later. It has no parent
        // and carries the U.S. ambition and ethic.
        TQueueRec q = held;
        int16_t h = RandomRange(1, 23);
        q.timevalue = QueueTimeAfter(GAME_EPOCH + GameState.GameSeconds, int64_t(h) * 3600);
        q.EventType = ET_PLAYER_ACTION;
        q.eventcode = ACT_ESPIONAGE;
        q.ActingCountry = US_COUNTRY;
        q.VictimCountry = victim;
        q.HoldAmount = 0;
        q.Parent = -1;
        q.oldambition = usn.Ambition;
        q.oldethic = usn.Ethic;
        AddToQRecList(&q);
        result = 24;
        break;
    }
    default: result = 12; break;
    }

    // Results 0, 3, 5, 8 and 10 are the successful protests and threats. They cancel the action
    // through the VV case and plot, or else by aborting the entry found again by content.
    if (result == 0 || result == 3 || result == 5 || result == 8 || result == 10) {
        *cancelled = 1;
        if (CRISIS_NukeUS || selCopy.VVCaseId != -1) {
            TVVEvent* c = selCopy.VVCaseId != -1 ? CallHook(SIM_Port.FindVVEvent, selCopy.VVCaseId) : nullptr;
            if (c) c->Stopped = 1;
            TQueueRec* e = sel ? FindSelected(selCopy) : nullptr;
            if (e) CallHook(SIM_Port.AdvanceVrellPlot, e, 1);
        } else if (sel) {
            TQueueRec* e = FindSelected(selCopy);
            if (e) e->RecordStatus = RS_ABORTED;
        }
    }

    int K = option >= 1 && option <= 11 ? CrisisClasses[option] : 0;
    if (responder == US_COUNTRY && K != 0) {
        // x is halved until it lies within ±10, so 37 becomes 18.5 and then 9.25. A hit is queued
        // only when its sign matches the outcome, negative on success and positive on failure. Its
        // code is the truncated -x.
        double x = ((K / (8 - us.PeaceLevel) * 20 * rel - 5 * (8 - a.PeaceLevel)) / a.PeaceLevel - a.PeaceLevel) / 10;
        while (x > 10 || x < -10) x *= 0.5;
        if ((x < 0 && *cancelled) || (x > 0 && !*cancelled)) {
            int16_t h = RandomRange(2, 4);
            hold(ET_POPULARITY_HIT, (int16_t)TruncChecked(-x), -28, acting, h, 0);
        }
    }

    // Code 667 takes the nuclear-aid phrase; codes outside 0..27 leave the phrase empty.
    const char* P = code == 667 ? ActionPhrases[ACT_NUCLEAR_AID]
                                : (code >= 0 && code < 28 ? ActionPhrases[code] : "");
    const char* rn = CountryName(responder);
    const char* an_ = CountryName(acting);
    const char* vn = CountryName(victim);
    std::string text;
    switch (result) {
    case 0: case 3: case 5: case 8: case 10: text = Fmt("%-s has prevented %-s from %-s %-s.", rn, an_, P, vn); break;
    case 1: text = Fmt("%-s has ignored the protests of %-s, and is still planning on %-s %-s.", an_, rn, P, vn); break;
    case 2:
        text = Fmt("The U.N. has vetoed the request by %-s to enact sanctions against %-s.  These sanctions would have "
                   "prevented %-s from %-s %-s.",
                   rn, an_, an_, P, vn);
        break;
    case 4:
        text = Fmt("At the request of %-s, the U.N. has enacted sanctions against %-s.  In response, %-s stated that it "
                   "will not affect their %-s %-s.",
                   rn, an_, an_, P, vn);
        break;
    case 6: text = Fmt("The proposed trade cuts by %-s did not prevent %-s from %-s %-s.", rn, an_, P, vn); break;
    case 7: text = Fmt("%-s spurns the feeble economic threats of %-s and is still %-s %-s.", an_, rn, P, vn); break;
    case 9: text = Fmt("%-s vows to defeat %-s if war begins.  They are still %-s %-s.", an_, rn, P, vn); break;
    case 11: text = Fmt("The nuclear threats by %-s have not prevented %-s from %-s %-s.", rn, an_, P, vn); break;
    case 12: text = "Please select one of the actions listed."; break;
    case 20:
        // The Stop Order message depends on whether the roll, or the no-VV path, cancelled the
        // action.
        text = *cancelled ? "By Presidential Order, Action Canceled."
                          : "'Presidential Stop Order' was intercepted. The action continues on its original timetable.";
        break;
    case 21: text = "Denial of President's personal authorization of this action has been issued."; break;
    case 22: text = "An administration staff Press Restriction has been issued for all related information requests."; break;
    case 23: text = "The Target Country has acknowledged reception of U.S. counter intelligence data."; break;
    case 24: text = "All U.S. Operatives and other intelligence gathering assets will be withdrawn."; break;
    case 25: text = "Event Information has been leaked to key press sources."; break;
    default: break;
    }
    std::strncpy(out, text.c_str(), 1023);
    // The changed records and the world record are written back into the file images before both
    // files are released.
    EncodeCountryRecord(&us, cs + responder * COUNTRY_REC_BYTES);
    EncodeCountryRecord(&a, cs + acting * COUNTRY_REC_BYTES);
    EncodeCountryNumbers(&usn, ns + responder * NUMBERS_REC_BYTES);
    EncodeCountryNumbers(&an, ns + acting * NUMBERS_REC_BYTES);
    PutWorldRecord(&w);
    ReleaseDataFile(COUNTRY_FILE, 1);
    ReleaseDataFile(NUMBERS_FILE, 1);
    return out;
}
