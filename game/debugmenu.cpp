// The developer menu, its browsers and launchers, and the entry dialog.
#include "game/debugmenu.h"
#include "sim/CRISIS.h"
#include "platform/dos.h"

#include <cstdarg>
#include <cstdio>
#include <vector>
#include <cstdlib>
#include <cstring>

#include "advisors/advcalls.h"
#include "shell/ACTCINE.h"
#include "engine/READFLC.h"
#include "engine/VEXILGUI.h"
#include "engine/lowlevel.h"
#include "game/prescinema.h"
#include "engine/rleimage.h"
#include "sectors/gamedate.h"
#include "sectors/hubcalls.h"
#include "sectors/sectorbar.h"
#include "platform/fatal.h"
#include "engine/INIT.h"
#include "shell/gamestate.h"
#include "game/opening.h"
#include "shell/screenmedia.h"
#include "shell/voicequeue.h"
#include "sim/GENACTON.h"
#include "sim/QSTUFF.h"
#include "sim/simworld.h"
#include "traitor/vrellcalls.h"
#include "platform/crand.h"

// The entry dialog's text buffer. It is cleared each time the dialog is shown and drawn, so the
// accept callback reads only what was typed this time.
char DEV_EntryText[64];
// Flipped by keys F and G on the Switches page.
uint8_t DEV_ShowPixel = 0;
uint8_t DEV_ShowFreeMemory = 0;
TWindow* DEV_EntryWindow = nullptr;
TPushButton* DEV_EntryAccept = nullptr;
// The text box, title, prompt and accept callback of the single entry dialog. ShowEntryDialog sets
// them, and the dialog's draw and accept handlers use them.
static TTextEntry* g_entry = nullptr;
static char g_title[64], g_prompt[64];
static void (*g_accept)() = nullptr;

// Takes a note and does nothing with it.
void DebugNote(const char*) {}

// Draws the dialog each time it opens. It keeps the mouse inside the window, draws the title, rule
// and prompt, empties the text, shows the entry that ShowEntryDialog hid, and puts the mouse on
// it.
static void EntryDraw()
{
    TWindow* w = DEV_EntryWindow;
    MW_SetMouseLimits(w->Head.X, w->Head.Y, w->Head.X + w->Head.W - 1, w->Head.Y + w->Head.H - 1);
    MW_TextAlign(MW_ALIGN_LEFT, MW_ALIGN_TOP);
    WindowText(w, 14, 14, g_title, 20);
    WindowLine(w, 14, 24, 262, 24, 4);
    WindowText(w, 14, 44, g_prompt, 255);
    DEV_EntryText[0] = 0;
    SetControlState(&g_entry->Head, CS_NORMAL);
    DrawControl(&g_entry->Head, CS_NORMAL);
    MoveMouseToControl(&g_entry->Head);
}

// Frees the mouse and closes the window before calling the callback. The callback therefore runs
// with the dialog gone while DEV_EntryText still holds the entry.
static void EntryAccept(TControl*)
{
    MW_SetMouseLimits(0, 0, 639, 479);
    CloseWindow(DEV_EntryWindow);
    if (g_accept)
        g_accept();
}

// Built at start-up with the other screens, so that its button gets its
// picture from the archive.
void BuildEntryDialog()
{
    // Builds the dialog once; later calls return at once, so ShowEntryDialog can call this every
    // time.
    if (DEV_EntryWindow) return;
    DEV_EntryWindow = NewWindow(0, 0, 300, 124, 1, EntryDraw, nullptr);
    g_entry = NewTextEntry(CS_NORMAL, 14, 54, 272, 20, nullptr, nullptr, nullptr, DEV_EntryText);
    DEV_EntryAccept = NewPushButton(CS_NORMAL, 14, 84, 58, 26, nullptr, nullptr, EntryAccept);
    SetControlText(&DEV_EntryAccept->Head, "Accept Entry", 301, 40);
    AddToWindow(DEV_EntryWindow, &g_entry->Head);
    AddToWindow(DEV_EntryWindow, &DEV_EntryAccept->Head);
}

// Reuses the single dialog: it moves it, copies the title and prompt (cut to 63 characters),
// stores the callback and opens the window. A second call before acceptance replaces the first
// callback.
void ShowEntryDialog(int x, int y, const char* title, const char* prompt, void (*accept)())
{
    BuildEntryDialog();
    MoveWindow(DEV_EntryWindow, x, y);
    std::snprintf(g_title, sizeof g_title, "%s", title);
    std::snprintf(g_prompt, sizeof g_prompt, "%s", prompt);
    g_accept = accept;
    DEV_EntryText[0] = 0;
    // The entry stays hidden until EntryDraw shows and draws it inside the opened window.
    SetControlState(&g_entry->Head, CS_HIDDEN);
    OpenWindow(DEV_EntryWindow);
}

// ---- the developer window -----------------------------------------------------------

static TWindow* g_win = nullptr;
// Counts the rows written since the last Page; row n is placed at y 30 + 10n.
static int g_line = 0;

// Clears the developer window, centres the title at its top and resets the row count, so the next
// Line starts at y 30.
static void Page(const char* title)
{
    ClearWindow(g_win, 0, 4);
    MW_TextAlign(MW_ALIGN_CENTER, MW_ALIGN_TOP);
    WindowText(g_win, g_win->Head.W / 2, 10, title, 20);
    MW_TextAlign(MW_ALIGN_LEFT, MW_ALIGN_TOP);
    g_line = 0;
}

static void Line(const char* format, ...) __attribute__((format(printf, 1, 2)));
// Formats into 120 bytes, so longer text is cut to 119 characters, and writes it on the next row.
static void Line(const char* format, ...)
{
    char text[120];
    va_list ap;
    va_start(ap, format);
    std::vsnprintf(text, sizeof text, format, ap);
    va_end(ap);
    WindowText(g_win, 14, 30 + 10 * g_line++, text, 255);
}

// Waits for a key or click and returns its code. Callers test it only with IsLeft and IsRight or
// by its low byte.
static int Key() { return WaitKeyOrClick(0); }
// Each direction is accepted under either of two key codes.
static bool IsLeft(int k) { return k == 0x4B00 || k == 0x4BE0; }
static bool IsRight(int k) { return k == 0x4D00 || k == 0x4DE0; }

// Pages over n records with Left and Right, wrapping; a key that `more`
// takes (it answers true) stays on the record; any other key returns.
static void Browse(int n, void (*show)(int i, int n), bool (*more)(int key, int i) = nullptr)
{
    if (n <= 0)
        return; // nothing to page over
    int i = 0;
    for (;;) {
        show(i, n);
        int k = Key();
        // Paging wraps: with 5 records, Left from the first gives (0 + 4) % 5 = 4, the last
        // record, and Right from the last gives 0.
        if (IsLeft(k)) i = (i + n - 1) % n;
        else if (IsRight(k)) i = (i + 1) % n;
        else if (!more || !more(k, i)) return;
    }
}

// Takes the key's low byte and maps a to z onto A to Z; other values pass through unchanged.
static int Upper(int key)
{
    int c = key & 0xFF;
    return c >= 'a' && c <= 'z' ? c - 32 : c;
}

// The developer's date style ("January 1, 1993... 14:00").
static const char* DateText(int64_t t, char* out) { return FormatGameDate(out, t, DATE_LONG_HOUR); }

// The entry's code as its type names it; a plain number where it has no name.
static const char* QueueCodeText(const TQueueRec& q, char* out, size_t size)
{
    // Only the formatted cases write into out. A named case returns a pointer into its name table,
    // so callers must use the return value rather than out.
    const int c = q.eventcode;
    const char* name = nullptr;
    switch (q.EventType) {
    // The name tables are indexed only inside the ranges checked here (5, 26, 5 and 3 entries);
    // any other code falls through and is printed as a number.
    case ET_NATURAL_DISASTER: name = c >= 0 && c < 5 ? DisasterNames[c] : nullptr; break;
    case ET_COUNTRY_ACTION:
    case ET_PLAYER_ACTION: name = c >= 0 && c < 26 ? ActionNames[c] : nullptr; break;
    case ET_POPULARITY_HIT: std::snprintf(out, size, "Popularity Hit %d%%", c); return out;
    case ET_WARNING: std::snprintf(out, size, "Warning - Level %d", c); return out;
    case ET_LEADERSHIP_HIT: std::snprintf(out, size, "Leadership Hit %d%%", c); return out;
    case ET_ADVISOR_INTERRUPT:
        // An advisor interrupt is described only for code 0, as the country in ActingCountry.
        if (c != 0) return "Unknown Advisor Event";
        std::snprintf(out, size, "Advisor Interrupt: %d", q.ActingCountry);
        return out;
    case ET_VV_ACTION: name = c >= 0 && c < 5 ? VVActionNames[c] : nullptr; break;
    case ET_CLUE_DROP: name = c >= 0 && c < 3 ? ClueNames[c] : nullptr; break;
    default: break;
    }
    if (name) return name;
    std::snprintf(out, size, "%d", c);
    return out;
}

// Shows queue record i of n for Browse, one field per row.
static void ShowQueueEntry(int i, int n)
{
    const TQueueRec& q = QSTUFF_Queue[i];
    char date[40];
    char code[80];
    Page("World Events Queue");
    Line("%d of %d", i + 1, n);
    Line("Event ID: %d", i); // entries are known by their place in the queue
    Line("Time: %s", DateText(q.timevalue, date));
    Line("Event Type: %d", q.EventType);
    Line("Event Code: %s", QueueCodeText(q, code, sizeof code));
    // An entry without an acting country (every popularity hit) names none.
    Line("Acting: %s", q.ActingCountry >= 0 && q.ActingCountry < NUM_COUNTRIES ? CountryName(q.ActingCountry) : "None");
    Line("Victim: %s", q.VictimCountry >= 0 && q.VictimCountry < NUM_COUNTRIES ? CountryName(q.VictimCountry) : "None");
    // A decoy is shown as pending, as the event lists show it.
    const int16_t status = q.RecordStatus == RS_DECOY ? int16_t(RS_PENDING) : q.RecordStatus;
    Line("Status: %s", status >= 0 && status < 3 ? RecordStateNames[status] : "?");
    Line("Old Ambition: %.2f", q.oldambition);
    Line("Old Ethic: %.2f", q.oldethic);
    Line("Hold Amount: %d", q.HoldAmount);
    Line("Who Knew: %d %d %d", q.WhoKnew[0], q.WhoKnew[1], q.WhoKnew[2]);
    Line("Parent: %d", q.Parent);
    Line("Probability: %.2f", q.Probability);
    if (q.VVCaseId >= 0) Line("VV Event: %d", q.VVCaseId);
    else Line("VV Event: Not a VexilVrell Event");
    Line("CrisisResponses: %u", q.CrisisResponses);
}

// The bytes of the file last read by ReadWhole; ShowHistory and ShowTroop decode records directly
// from it.
static std::vector<uint8_t> g_file;

static void ShowHistory(int i, int n)
{
    THistoryRec h;
    // Records are 61 bytes apart, so record i starts at byte 61 * i.
    DecodeHistoryRec(g_file.data() + i * 61, &h);
    char date[40];
    Page("History File");
    Line("%d of %d", i + 1, n);
    Line("Event ID: %d", h.EventId);
    // History times are stored relative to GAME_EPOCH and are shifted before formatting.
    Line("Time: %s", DateText(int64_t(GAME_EPOCH) + h.Time, date));
    Line("Event Type: %d", h.EventType);
    Line("Event Code: %d", h.EventCode);
    Line("Who Knew: %d %d %d", h.WhoKnew[0], h.WhoKnew[1], h.WhoKnew[2]);
    Line("Parent: %d", h.Parent);
    Line("Probability: %.2f", h.Probability);
    Line("VV Event: %d", h.VVCaseId);
    Line("Caused By: %d", h.CausedBy);
    Line("Happened To: %d", h.HappenedTo);
    Line("Result Code: %d", h.ResultCode);
    Line("Damage: %d", h.Damage);
    Line("Casualties: %d", h.Casualties);
    Line("Growth Damage: %.2f", h.GrowthDamage);
    Line("Text Indices: %d/%d/%d/%d/%d", h.TextIndices[0], h.TextIndices[1], h.TextIndices[2], h.TextIndices[3],
         h.TextIndices[4]);
    Line("HowBad: %.2f", h.HowBad);
}

static void ShowTroop(int i, int n)
{
    TTroopRec t;
    // Troop records are TROOP_REC_BYTES apart, and a troop's ID is its place in the file.
    DecodeTroopRec(g_file.data() + i * TROOP_REC_BYTES, &t);
    Page("Troops");
    Line("%d of %d", i + 1, n);
    Line("Troop ID: %d", i);
    Line("Owner: %d", t.Owner);
    Line("Location: %d", t.Location);
    Line("Strength: %u", t.Strength);
    Line("Build To: %u", t.BuildTo);
    Line("Dead: %u", t.Dead);
    Line("Start Date: %d", t.StartDate);
    Line("Last Calc Date: %d", t.LastCalcDate);
    Line("Status: %d", t.Status);
}

// Empties g_file first, so a file that does not open leaves nothing to browse; otherwise every
// byte is read.
static bool ReadWhole(const char* name)
{
    g_file.clear();
    FILE* f = Dos_fopen(name, "rb");
    if (!f) return false;
    int c;
    while ((c = std::fgetc(f)) != EOF) g_file.push_back(uint8_t(c));
    std::fclose(f);
    return true;
}

// ---- the advisors ----------------------------------------------------------------

static const char* const kAdviceStates[4] = {"Pending", "Expired", "Answered", "Answered Late"};

// States 0 to 3 and urgencies 0 to 4 have names; any other value prints "?".
static const char* AdviceState(uint8_t state) { return state < 4 ? kAdviceStates[state] : "?"; }
static const char* Urgency(uint8_t u) { return u < 5 ? ADV_InterruptUrgencyNames[u] : "?"; }
static const char* NameOf(int country)
{
    return country >= 0 && country < NUM_COUNTRIES ? CountryName(int16_t(country)) : "None";
}
// A time of 0 means no time and prints "None".
static const char* TimeText(uint32_t t, char* out) { return t ? DateText(t, out) : "None"; }

// The advisor whose concerns are browsed, plus copies of its agenda and recommendation lists as
// vectors. AdvisorKeys fills them before browsing, because Browse passes only an index.
static TAdvisorProfile* g_profile = nullptr;
static std::vector<const TAgendaItem*> g_agenda;
static std::vector<const TRecommendation*> g_advice;

static void ShowConcern(int i, int n)
{
    // g_profile must already be set. The concern's country is printed both as a number and as a
    // name.
    const TAdvisorConcern& c = g_profile->Concerns[i];
    Page("Advisor Concerns");
    Line("%d of %d", i + 1, n);
    Line("Type: %d", c.Kind);
    Line("Num Times: %d", c.TimesRaised);
    Line("Urgency: %s", Urgency(c.Urgency));
    Line("HotSpot ID: %d", c.Country);
    Line("Country ID: %s", NameOf(c.Country));
    Line("Weight: %d", c.Weight);
}

static void ShowAgendaItem(int i, int n)
{
    // Shows agenda entry i in list order, taken from g_agenda.
    const TAgendaItem& a = *g_agenda[size_t(i)];
    char date[40];
    Page("Advisor Interrupts");
    Line("Interrupt: %d of %d", i + 1, n);
    Line("Type: %d", a.Kind);
    Line("State: %s", AdviceState(a.State));
    Line("Response Time: %s", TimeText(a.DueTime, date));
    Line("Num Times: %d", a.TimesRaised);
    Line("Subject ID: %d", a.Country);
    Line("Subject Value: %d, %d", int(a.Value1), int(a.Value2));
    Line("Urgency: %s", Urgency(a.Urgency));
    Line("Ego: %4.2f", a.Ego);
    Line("Influence: %4.2f", a.Influence);
    Line("Leadership: %4.2f", a.Leadership);
    Line("Popularity: %4.2f", a.Popularity);
}

static const char* ActionName(int code) { return code >= 0 && code < 26 ? ActionNames[code] : "?"; }

static void ShowSuggestion(int i, int n)
{
    const TRecommendation& r = *g_advice[size_t(i)];
    // One date buffer serves both times; each is formatted just before its own row is written.
    char date[40];
    Page("Advisor Suggestions");
    Line("Suggestion: %d of %d", i + 1, n);
    Line("Action ID: %d (%s)", r.ActionCode, ActionName(r.ActionCode));
    Line("State: %s", AdviceState(r.State));
    Line("Suggestion Time: %s", TimeText(r.GivenTime, date));
    Line("Response Time: %s", TimeText(r.Deadline, date));
    Line("Num Times: %d of %d", r.TimesReraised, r.Limit);
    // (A) while the advice stands, (C) once it expired or was taken.
    Line("Subject ID: %s %s", NameOf(r.Country), r.State == REC_OPEN ? "(A)" : "(C)");
    Line("Ego: %4.2f", r.Ego);
    Line("Ambition: %4.2f", r.Ambition);
    Line("Influence: %4.2f", r.Influence);
    Line("Leadership: %4.2f", r.Leadership);
    Line("Popularity: %4.2f", r.Popularity);
}

static void ShowAdvisor(int i, int n)
{
    // Shows the advisor at cabinet post i; a cabinet position outside the post range prints
    // "None".
    const TAdvisorProfile& p = *ADV_Cabinet[i];
    char name[100], date[40];
    Page("Advisor Profile");
    Line("%d of %d", i + 1, n);
    Line("Name: %s", FormatAdvisorName(ADV_Cabinet[i], name, 7));
    Line("Gender: %s", p.Gender == 'F' ? "Female" : "Male");
    Line("Cabinet Position: %s", p.CabPos >= 0 && p.CabPos < CABINET_POSTS ? ADV_PostTitles[p.CabPos] : "None");
    // Now and as the profile was loaded.
    Line("Ethic: %4.2f (%4.2f)", p.Ethic, p.StartEthic);
    Line("Ambition: %4.2f (%4.2f)", p.Ambition, p.StartAmbition);
    Line("Hawkishness: %4.2f", p.Hawkishness);
    Line("Ego: %4.2f", p.Ego);
    Line("Influence: %4.2f (%4.2f)", p.Influence, p.Review[0]);
    Line("Leadership: %4.2f (%4.2f)", p.Leadership, p.Review[3]);
    Line("Popularity: %4.2f (%4.2f)", p.Popularity, p.Review[6]);
    Line("Power: %4.2f", p.CurrentPower);
    Line("Rank: %d", p.CabinetRank);
    Line("Mood: %d of %d", p.Mood, p.MoodMax);
    Line("Condition: %d", p.Condition);
    // The agenda holds the newest interrupt first.
    Line("Last Interrupt: %s", p.Agenda ? TimeText(p.Agenda->RaisedTime, date) : "None");
}

static bool AdvisorKeys(int key, int i)
{
    g_profile = ADV_Cabinet[i];
    switch (Upper(key)) {
    case 'H': {
        int n = 0;
        while (n < ADV_CONCERNS && g_profile->Concerns[n].Country != CONCERN_END) n++;
        Browse(n, ShowConcern);
        return true;
    }
    case 'I':
        g_agenda.clear();
        // The linked lists are copied into vectors so that Browse can count the entries and reach
        // entry i by index.
        for (const TAgendaItem* a = g_profile->Agenda; a; a = a->Next) g_agenda.push_back(a);
        Browse(int(g_agenda.size()), ShowAgendaItem);
        return true;
    case 'S':
        g_advice.clear();
        for (const TRecommendation* r = g_profile->Recommendations; r; r = r->Next) g_advice.push_back(r);
        Browse(int(g_advice.size()), ShowSuggestion);
        return true;
    case 'G': return true; // redraw
    default: return false;
    }
}

// Action suggestions: one page for each advisor and country he advised on,
// countries in order, then posts.
struct TAdvicePage {
    // Post indexes ADV_Cabinet.
    int Country, Post;
};
static std::vector<TAdvicePage> g_advicePages;

// Lists up to 36 of the advisor's recommendations on the page's country, each with its state; a
// missing name prints as empty.
static void ShowAdvicePage(int i, int n)
{
    const TAdvicePage& pg = g_advicePages[size_t(i)];
    const TAdvisorProfile& p = *ADV_Cabinet[pg.Post];
    Page("Action Suggestions");
    Line("%d of %d", i + 1, n);
    Line("Country: %s", NameOf(pg.Country));
    Line("Advisor: %s, %s", p.LastName ? p.LastName : "", p.FirstName ? p.FirstName : "");
    int shown = 0;
    for (const TRecommendation* r = p.Recommendations; r && shown < 36; r = r->Next)
        if (r->Country == pg.Country) {
            Line("  %-40s %s", ActionName(r->ActionCode), AdviceState(r->State));
            shown++;
        }
}

// Builds one page for each country and post where the post's advisor holds at least one
// recommendation on that country. The break stops at the first match, so each pair appears only
// once.
static void ActionSuggestions()
{
    g_advicePages.clear();
    for (int c = 0; c < NUM_COUNTRIES; c++)
        for (int post = 0; post < CABINET_POSTS; post++)
            for (const TRecommendation* r = ADV_Cabinet[post]->Recommendations; r; r = r->Next)
                if (r->Country == c) {
                    g_advicePages.push_back({c, post});
                    break;
                }
    Browse(int(g_advicePages.size()), ShowAdvicePage);
}

// ---- the traitor's cases -----------------------------------------------------------

static std::vector<const TVVEvent*> g_cases;

static void ShowCase(int i, int n)
{
    const TVVEvent& e = *g_cases[size_t(i)];
    char date[40];
    Page("VexilVrell Events");
    Line("%d of %d", i + 1, n);
    Line("Event ID: %04d", e.CaseId);
    Line("Time: %s", DateText(e.EventTime, date));
    // Any status other than pending or happened prints "Closed".
    Line("State: %s", e.Status == VVEVENT_PENDING ? "Pending" : e.Status == VVEVENT_HAPPENED ? "Happened" : "Closed");
    Line("Time Between Clues: %u", unsigned(e.ClueInterval));
    Line("Is Found/Stopped: %s/%s", e.TargetFound ? "True" : "False", e.Stopped ? "True" : "False");
    Line("Advisors: %d %d %d", e.Suspects[0].Advisor, e.Suspects[1].Advisor, e.Suspects[2].Advisor);
    Line("Num Clues: %d", e.Drops);
    Line("Num Clues Left: %d", e.DropsLeft);
    Line("Next Clue Time: %s", TimeText(e.NextDropTime, date));
    if (e.CurSuspect == VVEVENT_NO_SUSPECT) Line("Under Investigation: None");
    else Line("Under Investigation: %d", e.CurSuspect);
}

// F shows only the cases whose target was found, F again all of them.
static void TraitorCases()
{
    // Each F rebuilds g_cases with the filter flipped and starts again at the first case. An empty
    // list returns, so pressing F when no case was found leaves the page.
    bool foundOnly = false;
    for (;;) {
        g_cases.clear();
        for (const TVVEvent* e = VRELL_CaseListHead; e; e = e->Next)
            if (!foundOnly || e->TargetFound) g_cases.push_back(e);
        const int n = int(g_cases.size());
        if (n == 0) return;
        int i = 0;
        for (;;) {
            ShowCase(i, n);
            int k = Key();
            if (IsLeft(k)) i = (i + n - 1) % n;
            else if (IsRight(k)) i = (i + 1) % n;
            else if (Upper(k) == 'F') break;
            else return;
        }
        foundOnly = !foundOnly;
    }
}

// A switch row: its printf format with one %s for On or Off, and the byte it flips.
struct TSwitch {
    const char* Format;
    uint8_t* Byte;
};

static void Switches()
{
    // Letters A to O map in order onto the 15 entries, so key k selects table[k - 'A'].
    const TSwitch table[15] = {
        {"A) Display Decoys %s", &VORTEX_ShowDecoys},
        {"B) Advisor Is Active %s", &ADV_Active},
        {"C) VexilVrell Is Active %s", &VRELL_State.Active},
        {"D) Display Sound File %s", &FLC_ShowSoundName},
        {"E) Display Debug Messages %s", &GUI_DebugTrace},
        {"F) Display Cursor Coordinates %s", &DEV_ShowPixel},
        {"G) Display Free Memory %s", &DEV_ShowFreeMemory},
        {"H) Use Intrusion Time Limit %s", &GameState.IntrusionTimeLimit},
        {"I) Display FLC Free Memory %s", &FLC_ShowFreeMemory},
        {"J) Enable Advisor Nervous Gestures %s", &ADV_NervousGestures},
        {"K) Sound Fill in Intrude PreLoad %s", &INTRUDE_SoundFill},
        {"L) Display VV Event Stop Chance %s", &DEV_ShowStopChance},
        {"M) Add to QRec List %s", &QSTUFF_AddToQRecList},
        {"N) Toggle NewGame VoiceClear %s", &VOICE_ClearOnNewWorld},
        {"O) Page Locking Enabled %s", &SOSUI_PageLocking},
    };
    for (;;) {
        Page("Switches");
        for (const TSwitch& s : table) {
            char text[80];
            // The row is formatted first and then passed through "%s", so a '%' in the result is
            // not read as a format again.
            std::snprintf(text, sizeof text, s.Format, *s.Byte ? "On" : "Off");
            Line("%s", text);
        }
        int k = Key() & 0xFF;
        // Lowercase a to o are shifted to uppercase; any key outside A to O leaves the page.
        if (k >= 'a' && k <= 'o') k -= 32;
        if (k < 'A' || k > 'O')
            return;
        TSwitch s = table[k - 'A'];
        // Turning M off first flushes and frees the QRec list. The byte then flips to 0 or 1,
        // whatever nonzero value it held before.
        if (k == 'M' && *s.Byte) {
            FlushQRecList();
            FreeQRecList();
        }
        *s.Byte = !*s.Byte;
    }
}

// Shows the voice queue's state and its current entry, then waits for one key before returning.
static void VoicePage()
{
    Page("Voice Queue");
    Line("Num Voices In Queue: %d", VOICE_QueueCount);
    Line("Voice Playing: %s", VOICE_Sounding ? "Yes" : "No");
    Line("Voice Queue Frozen: %s", VOICE_Idle ? "Yes" : "No");
    Line("File Name: %s", VOICE_Current.Text ? VOICE_Current.Text : "");
    Line("Type: %d", VOICE_Current.Flags);
    Line("Priority: %d", VOICE_Current.Priority);
    Line("Param 1: %d", VOICE_Current.Arg);
    Line("Param 2: %d", VOICE_Current.Arg2);
    Key();
}

// Plays film on a black screen, saving the screen and palette first and restoring both afterwards.
// The screen is stored in ScrnSave.dat, the same file PlayTaunt uses.
static void SavedScreenFilm(void (*film)())
{
    SavePalette();
    SaveScreenRect("ScrnSave.dat", 0, 0, 639, 479);
    MW_BackColor(0);
    MW_EraseRect(0, 0, 640, 480);
    film();
    MW_EraseRect(0, 0, 640, 480);
    RestorePalette();
    RestoreScreenRect("ScrnSave.dat", 0, 0, 639, 479);
}

// The pool's characters, in pool order.
static const char* const kNames[10] = {"1) Orv", "2) Ixm", "3) Dwy", "4) Ogw", "5) Vos",
                                       "6) Ewb", "7) Elk", "8) Saq", "9) Yzolde", "0) Huxtane"};

// Lists the pool, then maps digits 1 to 9 to indices 0 to 8 and 0 to index 9; any other key
// returns -1.
static int PickAdvisor()
{
    Page("Advisors");
    for (const char* n : kNames) Line("%s", n);
    int k = Key() & 0xFF;
    if (k < '0' || k > '9') return -1;
    return k == '0' ? 9 : k - '1';
}

// Shows taunt picture `flic` of pool character `advisor` over the saved
// screen while a taunt clip of a random category is spoken, as the traitor
// taunts; a clip or picture that is missing is left out.
static void PlayTaunt(int advisor, int flic)
{
    // The running flic is paused and its playing flag restored at the end, as in
    // PlayOutroSequence.
    const uint8_t playing = CurFlic ? CurFlic->IsPlaying : 0;
    if (CurFlic) CurFlic->IsPlaying = 0;
    HideCursor();
    SaveScreenRect("ScrnSave.dat", 0, 0, 639, 479);
    SavePalette();
    const int16_t clip = ChooseTauntClip(RandomRange(0, 7));
    const char* code = ADV_Pool[advisor].FileCode;
    char path[400];
    TSampleHandle voice;
    ClearSampleHandle(&voice);
    // The clip's path is built from the advisors folder, the advisor's file code as a subfolder,
    // and the file code followed by "vvt" and the clip number.
    std::snprintf(path, sizeof path, "%s%s\\%svvt%d.cmp", GameConfig.AdvisorsDir, code, code, clip);
    // A failed load clears the handle, so no voice is played.
    if (LoadSample(&voice, 1, path, 0, 0, SF_FREESAMPLE | SF_FREEDATA) != 0) ClearSampleHandle(&voice);
    std::snprintf(path, sizeof path, "%svvadvis\\%s%d.flc", GameConfig.DataDir, VRELL_TauntFlicPrefixes[advisor],
                  flic);
    // Draws one frame of the picture with palette writes off, then fades it in from the flic's
    // palette. It returns false when the picture does not open, and then nothing is faded and the
    // screen is not restored.
    const bool shown = [&] {
        TFlic* f = OpenFlic(path, FLC_PRELOAD, 0, 0.0f);
        if (!f) return false;
        FadePaletteOut(FadeSteps);
        FLC_WritePalette = 0;
        FLC_KeepPalette = 1;
        StepFlic(f);
        CloseFlic(f);
        FLC_KeepPalette = 0;
        FLC_WritePalette = 1;
        FadePaletteIn(FLC_PaletteCopy, FadeSteps);
        return true;
    }();
    // The clip plays to its end before the picture is taken down.
    if (IsSampleHandleSet(&voice)) {
        StartSample(&voice);
        WaitSample(&voice, 1);
        StopSample(&voice, 0);
        ClearSampleHandle(&voice);
    }
    if (shown) {
        FadePaletteOut(FadeSteps);
        RestoreScreenRect("ScrnSave.dat", 0, 0, 639, 479);
        FadePaletteIn(SavedPalette, FadeSteps);
    }
    if (CurFlic) CurFlic->IsPlaying = playing;
    RestorePalette();
    ShowCursor();
}

// Page 6: an advisor by digit, then a taunt picture by letter.
static void TauntLauncher()
{
    for (;;) {
        int a = PickAdvisor();
        if (a < 0) return;
        // kNames[a] + 3 skips the "n) " prefix, so choosing 9 gives the title "Yzolde".
        Page(kNames[a] + 3);
        MW_TextAlign(MW_ALIGN_CENTER, MW_ALIGN_TOP);
        WindowText(g_win, g_win->Head.W / 2, g_win->Head.H / 2, "Select 'A' thru 'V'.", 255);
        MW_TextAlign(MW_ALIGN_LEFT, MW_ALIGN_TOP);
        int k = Upper(Key());
        // A letter outside A to V goes back to choosing an advisor; a non-digit at that choice
        // leaves the launcher.
        if (k < 'A' || k > 'V') continue;
        // Letters A to V become picture numbers 0 to 21.
        PlayTaunt(a, k - 'A');
        return;
    }
}

// Menu of cinematics. Choices 4 and 5 are listed but ignored, and any key outside 1 to 9 returns.
// Every choice except 1 stops the sound stream first.
static void CinematicLauncher()
{
    for (;;) {
        Page("Cinematics");
        for (const char* t : {"1) Action", "2) Intro", "3) Outro", "4) Entrance/Transition", "5) Advisor Room",
                              "6) VexilVrell Taunt", "7) Accusation (Guilty)", "8) Accusation (Innocent)",
                              "9) Post Accusation"})
            Line("%s", t);
        int k = Key() & 0xFF;
        if (k == '4' || k == '5') continue;
        if (k < '1' || k > '9') return;
        if (k != '1') StopSoundStream(1.0f, 20);
        if (k == '2') {
            Page("Intro");
            Line("1) Game Intro");
            Line("2) VexilVrell Intro");
            int c = Key() & 0xFF;
            if (c == '1') SavedScreenFilm(PlayIntroFilm);
            else if (c == '2') SavedScreenFilm(PlayVrellIntro);
        } else if (k == '3') {
            Page("Outro");
            for (const char* t : {"1) Assassinate Player", "2) Impeach Player", "3) Re-Election", "4) Lose Election",
                                  "5) Game Exit", "6) Tracer Intro", "7) VV Level 1 Done", "8) VV Level 2 Done",
                                  "9) VV Level 3 Done"})
                Line("%s", t);
            switch (Key() & 0xFF) {
            // GAME_EndReason is set before the assassination cinematic runs.
            case '1': GAME_EndReason = 162; AssassinatePlayer(1); break;
            case '2': RemovedFromOfficeCinematic(1); break;
            case '3': ReElectedCinematic(1); break;
            case '4': LostElectionCinematic(1); break;
            // The game-exit outro leaves the launcher instead of returning to its menu.
            case '5': OutroCinematic(0); return;
            case '6': TracerIntro(1); break;
            case '7': LevelOneDoneCinematic(1); break;
            case '8': LevelTwoDoneCinematic(1); break;
            case '9': LevelThreeDoneCinematic(1); break;
            default: break;
            }
        } else if (k == '6') {
            TauntLauncher();
        } else if (k >= '7') {
            // Choices 7 to 9 first pick an advisor from the pool. The post-accusation film gets 2
            // as its last argument for the first pool member and 1 for all others.
            int a = PickAdvisor();
            if (a < 0) continue;
            const char* code = ADV_Pool[a].FileCode;
            if (k == '7') PlayVerdictCinematic(code, 1, 1);
            else if (k == '8') PlayVerdictCinematic(code, 1, 0);
            else PostAccusationCinematic(code, 1, a == 0 ? 2 : 1);
        } else if (k == '1') {
            Page("Action");
            for (const char* t : {"1) Nuke (Non-US)", "2) Nuke (US)", "3) Human Rights", "4) Assassinate Leader",
                                  "5) Coup", "6) Espionage", "7) Sabotage", "8) Surgical Strike", "9) VV Nuke US"})
                Line("%s", t);
            switch (Key() & 0xFF) {
            case '1': NuclearStrikeCinematic(1, 129, 1000000.0); break;
            case '2': NuclearStrikeCinematic(1, US_COUNTRY, 1000000.0); break;
            case '3': HumanRights(1); break;
            case '4': AssassinationCinematic(1); break;
            case '5': CoupCinematic(1); break;
            case '6': Espionage(1); break;
            case '7': Sabotage(1); break;
            case '8': SurgStrike(1); break;
            case '9': NukeUnitedStates(-1, 0, 1.0, 0, 0, 100, 1); break;
            default: break;
            }
        }
    }
}

// Runs the developer menu in its own 600 by 440 window with advisor animation paused. If the
// window cannot be made, animation resumes and nothing is shown. Any key outside A to K closes and
// frees the window and resumes animation.
void DebugMenu(int16_t)
{
    PauseAdvisorAnimation(0);
    g_win = NewWindow(20, 20, 600, 440, 0, nullptr, nullptr);
    if (!g_win) {
        PauseAdvisorAnimation(1);
        return;
    }
    OpenWindow(g_win);
    for (;;) {
        Page("VexilVrell Debug Menu");
        Line("RAM: %u", uint32_t(LargestFreeBlock()));
        for (const char* t : {"A) View World Events Queue", "B) View Advisor Profile", "C) View History File",
                              "D) View VexilVrell Events", "E) View Action Suggestions", "F) View Cinematics",
                              "G) Set Switches", "H) Free Sounds", "I) Voice Queue", "J) Memory Diagnostic",
                              "K) View Troops"})
            Line("%s", t);
        int k = Key() & 0xFF;
        if (k >= 'a' && k <= 'k') k -= 32;
        if (k < 'A' || k > 'K') break;
        switch (k) {
        case 'A': Browse(QSTUFF_QueueCount, ShowQueueEntry); break;
        case 'B': Browse(CABINET_POSTS, ShowAdvisor, AdvisorKeys); break;
        case 'C':
            // The history browser counts only whole 61-byte records, and a file that does not open
            // is skipped.
            if (ReadWhole("EVENT.RUN")) Browse(int(g_file.size() / 61), ShowHistory);
            break;
        case 'D': TraitorCases(); break;
        case 'E': ActionSuggestions(); break;
        case 'F': CinematicLauncher(); break;
        case 'G': Switches(); break;
        case 'H': FreeAllSamples(DBASE_FIRST_AUTO_SLOT); break;
        case 'I': VoicePage(); break;
        case 'K':
            // A missing TROOPS.FIL ends the program with code 99.
            if (!ReadWhole("TROOPS.FIL")) ExitProgram(99);
            Browse(int(g_file.size() / TROOP_REC_BYTES), ShowTroop);
            break;
        default: break; // J does nothing
        }
    }
    CloseWindow(g_win);
    FreeWindow(g_win);
    g_win = nullptr;
    PauseAdvisorAnimation(1);
}
