// The clues of the traitor's cases: drops handled, statistics, factbook and dossier lines, the T.R.A.C.E. alerts.
#include "traitor/clues.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "advisors/ADVISOR2.h"
#include "engine/INTRFAC5.h"
#include "engine/TEXTBOX.h"
#include "engine/VEXILGUI.h"
#include "engine/gameconfig.h"
#include "engine/timers.h"
#include "platform/crand.h"
#include "platform/dos.h"
#include "platform/fatal.h"
#include "platform/mw.h"
#include "shell/cabinet.h"
#include "shell/datastore.h"
#include "shell/gamestate.h"
#include "shell/playerhistory.h"
#include "shell/records.h"
#include "sectors/FACTBOOK.h"
#include "shell/status.h"
#include "sim/QSTUFF.h"
#include "sim/RELATION.h"
#include "sim/simport.h"
#include "sim/simworld.h"
#include "traitor/VRELL.h"
#include "traitor/countrystats.h"
#include "traitor/tracer.h"
#include "traitor/vrellcases.h"
#include "traitor/vrellmedia.h"
#include "traitor/vrellport.h"

int16_t VRELL_CaseCountOfFirst = 0;
uint8_t VRELL_FirstCountryAlert = 1;
uint8_t VRELL_FirstSuspectAlert = 1;

void ResetClueRun()
{
    VRELL_CaseCountOfFirst = 0;
    VRELL_FirstCountryAlert = VRELL_FirstSuspectAlert = 1;
}

// ---- the statistics --------------------------------------------------------------------------

int16_t PickAClue(TVVEvent* c, int16_t country, char* out, int32_t* remaining)
{
    // Both outputs are cleared first, so every -1 return leaves an empty line and zero remaining.
    if (out) out[0] = 0;
    if (remaining) *remaining = 0;
    // The range check comes before ReadClueRecords, which would end the program on a bad country.
    if (!c || country < 0 || country >= NUM_COUNTRIES) return -1;
    TClueRecords r;
    ReadClueRecords(country, &r);
    int32_t weights[VRELL_STATISTICS];
    int32_t left = 0;
    for (int i = 0; i < VRELL_STATISTICS; i++) {
        // Each statistic weighs 10 unless it is STAT_NEVER_PICKED or its bit is already set in
        // UsedStats.
        weights[i] = (i == STAT_NEVER_PICKED || (c->UsedStats >> i & 1u)) ? 0 : 10;
        left += weights[i];
    }
    // Every statistic of the case already revealed: nothing more to show.
    if (left <= 0) return -1;
    // This is a weighted pick: pick falls in 1..left, and the loop subtracts weights until pick
    // fits. For example, with weights 0, 10, 10 and pick 15, pick becomes 5 at index 2, which is
    // chosen.
    int32_t pick = RandomRange(1, int16_t(left));
    int i = 0;
    while (i < VRELL_STATISTICS - 1 && pick > weights[i]) pick -= weights[i++];
    while (weights[i] == 0 && i < VRELL_STATISTICS - 1) i++;
    // What remains is 10 times the number of statistics still unrevealed; HandleClueDrop compares
    // it with DoubleClueWeight.
    left -= weights[i];
    c->UsedStats |= 1u << i;
    if (out) FormatStatisticLine(i, r, out, STAT_LINE_BYTES);
    if (remaining) *remaining = left;
    return int16_t(i);
}

// ---- the factbook and the dossier ------------------------------------------------------------

char* PickFactbookLine(TVVEvent* c, int16_t country)
{
    // The 512-byte zeroed buffer goes to the caller. Every failing path frees it and returns null.
    char* text = static_cast<char*>(std::calloc(512, 1));
    if (!text || !c) {
        std::free(text);
        return nullptr;
    }
    // The pick is uniform over unused headings. For example, with four headings of which 0 and 2
    // are used, count is 2, and j = 1 selects heading 3.
    int count = 0;
    for (int k = 0; k < FACTBOOK_HEADINGS; k++)
        if (!(c->UsedFactbook >> k & 1u)) count++;
    if (count == 0) {
        std::free(text);
        return nullptr;
    }
    int j = RandomRange(0, int16_t(count - 1));
    int heading = 0;
    for (int k = 0; k < FACTBOOK_HEADINGS; k++) {
        if (c->UsedFactbook >> k & 1u) continue;
        if (j-- == 0) {
            heading = k;
            break;
        }
    }
    // The heading is marked used before the entry loads, so a heading whose section cannot be read
    // is not offered again.
    c->UsedFactbook |= 1u << heading;
    char* entry = country >= 0 && country < NUM_COUNTRIES ? LoadFactbookEntry(country) : nullptr;
    char* section = entry ? GetFactbookSection(entry, int16_t(heading)) : nullptr;
    std::free(entry);
    if (!section) {
        std::free(text);
        return nullptr;
    }
    // The heading and its section are joined by one space and truncated to 511 characters.
    std::snprintf(text, 512, "%s %s", FACTBOOK_Headings[heading], section);
    std::free(section);
    return text;
}

int16_t PickSuspectClue(TVVEvent* c, int16_t row, char* out, int32_t* remaining)
{
    if (remaining) *remaining = 0;
    if (out) out[0] = 0;
    if (!c || row < 0 || row > 2) return -1;
    TVVSuspect& s = c->Suspects[row];
    const TAdvisorProfile* a = CabinetProfile(s.Advisor);
    // A missing profile gives an empty dossier, and so -1.
    int n = a ? a->DossierClues.Count : 0;
    if (n > ADV_DOSSIER_CLUES) n = ADV_DOSSIER_CLUES;
    int count = 0;
    // UsedClues is a bitmask: clue k is bit k % 8 of byte k / 8. The pick is uniform over clear
    // bits, as in PickFactbookLine.
    for (int k = 0; k < n; k++)
        if (!(s.UsedClues[k / 8] >> (k % 8) & 1)) count++;
    if (count == 0) return -1;
    int j = RandomRange(0, int16_t(count - 1));
    int pick = 0;
    for (int k = 0; k < n; k++) {
        if (s.UsedClues[k / 8] >> (k % 8) & 1) continue;
        if (j-- == 0) {
            pick = k;
            break;
        }
    }
    if (out) PullDossierClue(a, int16_t(pick), out);
    // The last clue is recorded as kind 0 with its index. remaining is never set beyond its
    // cleared 0.
    VRELL_State.LastClueKind = 0;
    VRELL_State.LastClueIndex = uint8_t(pick);
    s.UsedClues[pick / 8] |= uint8_t(1u << (pick % 8));
    return 1;
}

// ---- the alerts ------------------------------------------------------------------------------

// The window's frame: the tracer speaks first, then the title, the rule, the
// centred line and the case id.
static TWindow* OpenAlert(const TVVEvent* c, int height, const char* centred, TSampleHandle* voice)
{
    // The voice starts before the window exists. When NewWindow fails, FinishAlert still stops the
    // voice.
    PlayTracerVoice(voice);
    TWindow* w = NewWindow(0, 0, 480, height, 0, nullptr, nullptr);
    if (!w) return nullptr;
    SetWindowFlags(w, WIN_CENTRE);
    SetWindowColours(w, 3);
    OpenWindow(w);
    HideCursor();
    MW_TextAlign(MW_ALIGN_LEFT, MW_ALIGN_TOP);
    WindowText(w, 14, 14, "T.R.A.C.E. Alert - Internal Executive Branch Unit", GameState.ScreenCode == 203 ? 4 : 249);
    WindowLine(w, 14, 24, 7 * (480 - 28) / 8, 24, 4);
    MW_TextAlign(MW_ALIGN_CENTER, MW_ALIGN_TOP);
    WindowText(w, 240, 36, centred, 20);
    MW_TextAlign(MW_ALIGN_LEFT, MW_ALIGN_TOP);
    char id[16];
    // The case id is padded to four digits, and is 0 when no case is given.
    std::snprintf(id, sizeof id, "%04d", c ? int(c->CaseId) : 0);
    WindowText(w, 14, 56, "Case ID:", 4);
    WindowText(w, 86, 56, id, 20);
    WindowText(w, 14, 76, "Latest Information Found:", 4);
    return w;
}

// Waits for the player, then, in level one mostly and for the run's first
// alert of its kind always, the tracer's remark with the window kept up.
static void FinishAlert(TWindow* w, TSampleHandle* voice, bool country)
{
    // This shows the cursor that OpenAlert hid.
    ShowCursor();
    WaitKeyOrClick(0);
    StopSample(voice, 0);
    uint8_t& first = country ? VRELL_FirstCountryAlert : VRELL_FirstSuspectAlert;
    const bool isFirst = first != 0;
    // The remark comes on 80 in 100 alerts in phase 1, and always for the run's first alert of its
    // kind, which also clears that flag. The first country remark uses clip 5 or 6 and later ones
    // 3 to 6; suspect remarks use clip 1 or 2.
    const bool remark = (VRELL_State.Phase == 1 && RandomRange(1, 100) <= 80) || isFirst;
    if (remark) {
        int16_t n;
        if (country) n = isFirst ? RandomRange(5, 6) : RandomRange(3, 6);
        else n = RandomRange(1, 2);
        first = 0;
        char name[24];
        std::snprintf(name, sizeof name, "trafcl%d.cmp", n);
        TranscriptLine(std::string("tracer: ") + name);
        TSampleHandle clip;
        ClearSampleHandle(&clip);
        LoadSample(&clip, 1, InDir(GameConfig.TracerDir, name).c_str(), 0, 1, SF_FREESAMPLE | SF_FREEDATA);
        WaitSeconds(float(GameState.MessageSeconds));
        StopSample(&clip, 0);
    }
    // The window is closed only after the remark, so it stays up while the tracer speaks.
    if (w) {
        CloseWindow(w);
        FreeWindow(w);
    }
}

void ShowCountryClueAlert(const TVVEvent* c, const char* line, const char* factbook)
{
    TranscriptLine(std::string("clue: country: ") + (line ? line : "") + (factbook ? std::string(" | ") + factbook : ""));
    char* lines[25] = {};
    // The factbook text wraps to at most 25 lines of width 402, and the window grows 10 per line.
    // For example, three lines give a height of 170; without a factbook the height is 120.
    int32_t n = factbook ? FormatTextBox(factbook, lines, 25, 402) : 0;
    TSampleHandle voice;
    TWindow* w = OpenAlert(c, factbook ? 140 + 10 * n : 120, "Next Potential Target Country", &voice);
    if (w) {
        WindowText(w, 14, 86, "     Nimbra Network Filter Data:", 4);
        WindowText(w, 54, 96, line ? line : "", 20);
        if (factbook) {
            WindowText(w, 14, 116, "     Sampled Data Fragment (Global Net):", 4);
            for (int32_t i = 0; i < n; i++) WindowText(w, 54, 126 + 10 * i, lines[i], 20);
        }
    }
    // The lines are freed whether or not the window opened.
    FreeTextBoxLines(lines, 25);
    FinishAlert(w, &voice, true);
}

void ShowSuspectClueAlert(const TVVEvent* c, const char* line, int16_t marker, int16_t country)
{
    const char* text = line;
    // A null line without the marker falls through to "Fragmented Data...".
    if (!text && marker == CLUE_DATA_RETRIEVAL_FAILED)
        text = "Data retrieval attempts are proving unsuccessful on investigation subject. Try another suspect at "
               "this event.";
    TranscriptLine(std::string("clue: suspect: ") + (text ? text : "Fragmented Data..."));
    char* lines[25] = {};
    int32_t n = text ? FormatTextBox(text, lines, 25, 402) : 0;
    char name[64] = "";
    // The window's centred line is the country's name, or empty when the country is out of range.
    if (country >= 0 && country < NUM_COUNTRIES) std::snprintf(name, sizeof name, "%s", CountryName(country));
    TSampleHandle voice;
    TWindow* w = OpenAlert(c, text ? 110 + 10 * n : 120, name, &voice);
    if (w) {
        WindowText(w, 14, 86, "     Sampled Data Fragment (Personnel Surveillance):", 4);
        if (text)
            for (int32_t i = 0; i < n; i++) WindowText(w, 54, 96 + 10 * i, lines[i], 20);
        else WindowText(w, 54, 96, "Fragmented Data...", 20);
    }
    FreeTextBoxLines(lines, 25);
    FinishAlert(w, &voice, false);
}

// ---- the drop --------------------------------------------------------------------------------

void HandleClueDrop(int16_t kind, int32_t caseId, int32_t, int16_t victim, uint8_t hold)
{
    // A drop of a case that was closed since has nothing to tell.
    TVVEvent* c = FindVVEvent(int16_t(caseId));
    if (!c) return;
    if (kind == CLUE_COUNTRY && c->TargetFound) return;
    int16_t target = -1;
    // A happened case reads its target from history, and a pending one from its queue entry. A
    // target of -1 makes both picks yield nothing, though PickFactbookLine still marks a heading.
    if (c->Status == VVEVENT_HAPPENED) {
        THistoryRec h;
        if (ReadHistory(&h, c->EventRef)) target = h.HappenedTo;
    } else {
        const int16_t q = FindQueueEntryOfVVEvent(int16_t(c->CaseId));
        if (q >= 0) target = QSTUFF_Queue[q].VictimCountry;
    }
    if (kind == CLUE_COUNTRY) {
        char line[320] = "";
        int32_t remaining = 0;
        PickAClue(c, target, line, &remaining);
        char* factbook = PickFactbookLine(c, target);
        // A happened case whose remaining weight is below DoubleClueWeight gets a second statistic
        // appended. For example, with a threshold of 30 and two statistics left (20), a second one
        // is added. strncat stays within line.
        if (c->Status == VVEVENT_HAPPENED && remaining < VRELL_State.DoubleClueWeight) {
            char second[160] = "";
            if (PickAClue(c, target, second, &remaining) >= 0)
                std::strncat(line, second, sizeof line - std::strlen(line) - 1);
        }
        ShowCountryClueAlert(c, line, factbook);
        std::free(factbook);
        // The alarm's extra drop can come after the last planned one.
        if (c->DropsLeft > 0) c->DropsLeft--;
        // With hold set, this drop schedules the next country drop, or clears NextDropTime once no
        // drops are left.
        if (hold) {
            if (c->DropsLeft > 0) ScheduleClueDrop(int16_t(c->CaseId), CLUE_COUNTRY);
            else c->NextDropTime = 0;
        }
    } else if (kind == CLUE_SUSPECT && c->CurSuspect <= 2 && (victim < 0 || victim == c->CurSuspect)) {
        // A drop queued for another row belongs to an investigation that
        // was stopped: it would give this row a second chain of clues.
        TVVSuspect& s = c->Suspects[c->CurSuspect];
        if (s.CluesLeft > 0) {
            char line[VRELL_CLUE_BYTES];
            int32_t remaining = 0;
            // An exhausted dossier shows the failure text, ends the row's clues and leaves the
            // case with no current suspect.
            if (PickSuspectClue(c, c->CurSuspect, line, &remaining) == -1) {
                ShowSuspectClueAlert(c, nullptr, CLUE_DATA_RETRIEVAL_FAILED, target);
                c->NextDropTime = 0;
                s.CluesLeft = 0;
                c->CurSuspect = VVEVENT_NO_SUSPECT;
            } else {
                ShowSuspectClueAlert(c, line, 0, target);
                s.CluesLeft--;
                c->NextDropTime = 0;
                ScheduleClueDrop(int16_t(c->CaseId), CLUE_SUSPECT);
            }
        } else if (s.CluesLeft == 0) {
            if (VRELL_State.ClueBudget < 100) {
                VRELL_State.LastClueKind = 2;
                VRELL_State.LastClueIndex = 255;
                s.State = SUSPECT_CONFIRMED;
                char name[96] = "", line[128];
                FormatAdvisorName(CabinetProfile(s.Advisor), name, 7);
                std::snprintf(line, sizeof line, "It was %s.", name);
                ShowSuspectClueAlert(c, line, 0, target);
            }
            s.CluesLeft = -1;
            c->CurSuspect = VVEVENT_NO_SUSPECT;
            c->NextDropTime = 0;
        }
    }
    // For case 0, the first drop shows tracer message 1 and the second queues message 2, each
    // unless the player flag is set. Message 2 comes after a half or a third of ClueInterval; for
    // example, 600 gives 300 or 200.
    if (c->CaseId == 0) {
        VRELL_CaseCountOfFirst++;
        if (VRELL_CaseCountOfFirst == 1 && !(INIT_Player.Flags & PLAYER_TRACER_MSG1)) ShowTracerMessage(1);
        else if (VRELL_CaseCountOfFirst == 2 && !(INIT_Player.Flags & PLAYER_TRACER_MSG2))
            QueueTracerMessage(2, int32_t(c->ClueInterval / uint32_t(RandomRange(2, 3))));
    }
}
