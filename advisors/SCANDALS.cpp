// Scandals, attempts on the President, leadership hits, covert discipline
// and the traitor's removal.
#include "advisors/SCANDALS.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "advisors/ADVISOR2.h"
#include "advisors/advport.h"
#include "advisors/gestures.h"
#include "advisors/standing.h"
#include "engine/INIT.h"
#include "engine/READFLC.h"
#include "engine/VEXILGUI.h"
#include "engine/rleimage.h"
#include "engine/timers.h"
#include "platform/crand.h"
#include "platform/dos.h"
#include "platform/fatal.h"
#include "platform/mw.h"
#include "shell/ACTCINE.h"
#include "shell/curcountry.h"
#include "shell/datastore.h"
#include "shell/gamestate.h"
#include "shell/msgbox.h"
#include "shell/records.h"
#include "shell/screenmedia.h"
#include "shell/vrellstate.h"
#include "sim/QSTUFF.h"
#include "sim/simport.h"
#include "sim/simworld.h"

// Each flag is set back to 1 by PickUnshown once the count reaches zero, and the count starts at
// 0, so the first pick fills every flag before drawing.
uint8_t ADV_AdvisorScandalUnshown[ADV_ADVISOR_SCANDALS];
int16_t ADV_AdvisorScandalCount = 0;
uint8_t ADV_PresidentScandalUnshown[ADV_PRESIDENT_SCANDALS];
int16_t ADV_PresidentScandalCount = 0;
uint8_t ADV_TraitorRemovalPending = 0;

const TPresidentScandalKind PRESIDENT_SCANDAL_TABLE[8] = {
    {0, 0, 0, 0}, {4, 0, 3, 15}, {1, 0, 2, 18}, {2, 0, 2, 15}, {4, 0, 3, 17}, {4, 0, 3, 16}, {3, 0, 2, 17}, {1, 0, 1, 18},
};

// The queue's clock is GAME_EPOCH plus the elapsed game seconds, truncated to 32 bits; queued
// events are timed against it.
static uint32_t Now() { return uint32_t(GAME_EPOCH + GameState.GameSeconds); }

// Returns the first cabinet profile with this ID that is not a held post, so a held post never
// matches. It does not check the advisor's condition; callers test Condition themselves.
TAdvisorProfile* AdvisorWithId(int16_t id)
{
    for (TAdvisorProfile* p : ADV_Cabinet)
        if (!IsHeldPost(p) && p->ID == id) return p;
    return nullptr;
}

// VRELL_State.CabPos picks the post. A negative or too large position means there is no traitor.
// The profile is returned whatever its condition.
TAdvisorProfile* TraitorProfile()
{
    const int8_t pos = VRELL_State.CabPos;
    return pos >= 0 && pos < CABINET_POSTS ? ADV_Cabinet[pos] : nullptr;
}

bool ReadScandalLine(const char* file, int n, std::string* out)
{
    FILE* f = Dos_fopen(file, "rt");
    if (!f) return false;
    char buf[752];
    out->clear();
    for (int i = 1; i <= n && std::fgets(buf, 750, f); i++)
        if (i == n) *out = buf;
    std::fclose(f);
    while (!out->empty() && (out->back() == '\n' || out->back() == '\r')) out->pop_back();
    return true;
}

// The r-th text not yet shown, from 1; all texts again once every one was.
static int PickUnshown(uint8_t* unshown, int16_t* count, int total)
{
    // The count starts at zero and falls to zero once every text has been shown; either way all
    // texts become unshown again.
    if (*count <= 0) {
        std::memset(unshown, 1, size_t(total));
        *count = int16_t(total);
    }
    // The pick r runs from 1 to the count and selects the r-th text still flagged. With flags
    // {0,1,1,0,1} and r = 2, index 1 takes r to 1 and index 2 takes it to 0, so text 3 is returned
    // and its flag cleared.
    int16_t r = RandomRange(1, *count);
    for (int i = 0; i < total; i++) {
        if (!unshown[i]) continue;
        if (--r == 0) {
            unshown[i] = 0;
            (*count)--;
            return i + 1;
        }
    }
    // This is reached only when the count is larger than the number of flags still set.
    return 1;
}

// The President's popularity and the U.S. LER fall; the LER is written to
// the U.S. record.
static void HitThePresident(double popularity, double lerPercent)
{
    // The whole U.S. record is read first so that writing it back keeps its other fields. A failed
    // read ends the program.
    uint8_t rec[COUNTRY_REC_BYTES];
    if (!ReadDataRecord(COUNTRY_FILE, rec, US_COUNTRY)) OopsExit("ADVISOR2:ADVISORSCANDAL(3)");
    // Popularity stays within 0..100: a popularity of 3 hit by 5 becomes 0.
    GameState.Popularity = float(std::clamp(GameState.Popularity - popularity, 0.0, 100.0));
    // The LER changes only when there is a U.S. summary. A percent of 5 lowers it by 0.05, not
    // below 0, and the record's copy at byte 169 is made to match. Without a summary the record is
    // written back unchanged.
    if (CUR_USSummary) {
        CUR_USSummary->LER -= lerPercent / 100.0;
        if (CUR_USSummary->LER < 0.0) CUR_USSummary->LER = 0.0;
        PutF64(rec + 169, CUR_USSummary->LER);
    }
    WriteDataRecord(COUNTRY_FILE, rec, US_COUNTRY);
}

void AdvisorScandal(const char* file, int16_t id, int16_t severity)
{
    // Only an in-office advisor in the cabinet can have a scandal; for anyone else nothing happens
    // and no text is used up.
    TAdvisorProfile* p = AdvisorWithId(id);
    if (!p || p->Condition != ADVCOND_IN_OFFICE) return;
    const int n = PickUnshown(ADV_AdvisorScandalUnshown, &ADV_AdvisorScandalCount, ADV_ADVISOR_SCANDALS);
    std::string line;
    // A scandal file that does not open ends the program.
    if (!ReadScandalLine(file, n, &line)) OopsExit("SCANDALS:ADVISORSCANDAL(1)");
    std::string text;
    // The placeholders #F, #L and #T become the first name, last name and title. For any other
    // letter, both the '#' and that letter are dropped, and so is a '#' at the end. For example,
    // "#T #L quits" becomes "<title> <last name> quits".
    for (size_t i = 0; i < line.size(); i++) {
        if (line[i] != '#') {
            text += line[i];
            continue;
        }
        const char which = i + 1 < line.size() ? line[i + 1] : 0;
        const char* name = which == 'F' ? p->FirstName : which == 'L' ? p->LastName : which == 'T' ? p->Title : nullptr;
        if (name) text += name;
        if (which) i++;
    }
    int16_t hit;
    // Severity -1 gives a hit of 5..14. Otherwise the hit runs from half the severity to the
    // severity itself: 10 gives 5..10.
    if (severity == -1) {
        hit = RandomRange(0, 9);
        hit += 5;
    } else {
        hit = RandomRange(int16_t(severity / 2), severity);
    }
    SetAdvisorStanding(p, STANDING_POPULARITY, p->Popularity - hit, 1);
    SetAdvisorStanding(p, STANDING_LEADERSHIP, p->Leadership - hit, 1);
    // The President's share is half the hit minus 0..3. A hit of 9 gives 4 minus 0..3, so 1..4. A
    // hit of 5 gives 2 minus 0..3, which is positive only on draws 0 and 1. A share of zero or
    // less leaves the President untouched.
    int16_t k = RandomRange(0, 3);
    k = int16_t(hit / 2 - k);
    if (k > 0) HitThePresident(k, k);
    TranscriptLine("advisor scandal: " + text);
    ShowMessageBox(text.c_str(), float(GameState.MessageSeconds), 20, 5);
}

void PresidentScandal(const char* file, int16_t id, int16_t kind, int16_t severity)
{
    // Kinds without a row of their own are taken as the common kind 0.
    if (kind < 0 || (kind > 7 && kind != 10)) kind = 0;
    int16_t hit;
    int line;
    // Kind 0: severity -1 gives a hit of 2..10, otherwise half the severity up to the severity.
    // The text is the next one not yet shown.
    if (kind == 0) {
        if (severity == -1) {
            hit = RandomRange(0, 8);
            hit += 2;
        } else {
            hit = RandomRange(int16_t(severity / 2), severity);
        }
        line = PickUnshown(ADV_PresidentScandalUnshown, &ADV_PresidentScandalCount, ADV_PRESIDENT_SCANDALS);
    } else if (kind == 10) {
        hit = RandomRange(0, 8);
        hit += 2;
        static const int lines[6] = {1, 7, 14, 15, 16, 18};
        line = lines[RandomRange(0, 5)];
    } else {
        const TPresidentScandalKind& row = PRESIDENT_SCANDAL_TABLE[kind];
        hit = int16_t(row.Base + RandomRange(row.Low, row.High));
        line = row.Line;
    }
    std::string text;
    // A missing file ends the program. A line past the file's end shows an empty text.
    if (!ReadScandalLine(file, line, &text)) OopsExit("SCANDALS:PRESIDENTSCANDAL(1)");
    // The same number lowers popularity by points and the LER by percent: a hit of 6 takes 6
    // points and 0.06.
    HitThePresident(hit, hit);
    TranscriptLine("president scandal: " + text);
    // The box is closed and freed at the end of this function, after the sample or the wait.
    TWindow* box = ShowMessageBox(text.c_str(), -11.0f, 20, 5);
    int cut = 0;
    const TAdvisorProfile* traitor = TraitorProfile();
    // Only while the traitor game is active, and only when this scandal's advisor is the traitor,
    // does a randomly chosen cabinet member play the sample <AdvisorsDir><code>\<code>vvc<4 or
    // 5><a or b>.cmp. For code XYZ with n 5 and letter 0, that is XYZ\XYZvvc5a.cmp.
    if (VRELL_State.Active && traitor && id == traitor->ID) {
        const TAdvisorProfile* who = ADV_Cabinet[RandomRange(0, 5)];
        int16_t n = RandomRange(4, 5);
        int16_t letter = RandomRange(0, 1);
        // An unsafe file code plays no sample, and the message then waits the usual time.
        if (AdvisorCodeIsSafe(who->FileID)) {
            char path[160];
            std::snprintf(path, sizeof path, "%s%s\\%svvc%d%c.cmp", GameConfig.AdvisorsDir, who->FileID, who->FileID, n,
                          char('a' + letter));
            cut = PlaySampleAndWait(1, path, 0, SF_FREESAMPLE | SF_FREEDATA, 1);
        }
    }
    // When the sample call returns nonzero, the message wait is skipped.
    if (!cut) WaitSeconds(GameState.MessageSeconds);
    if (box) {
        CloseWindow(box);
        FreeWindow(box);
    }
}

void QueueAssassinationAttempt(int32_t parent, float chance, int16_t id, int16_t days)
{
    TQueueRec q{};
    // The attempt falls due the given number of whole days after the queue's clock. The advisor ID
    // is carried in ActingCountry, and the chance in Probability.
    q.timevalue = QueueTimeAfter(Now(), int64_t(days) * 86400);
    q.EventType = ET_VV_ACTION;
    q.eventcode = 4;
    q.ActingCountry = id;
    q.VictimCountry = -1;
    q.RecordStatus = RS_PENDING;
    q.oldambition = 1.0f;
    q.oldethic = 6.0f;
    q.HoldAmount = 0;
    std::memset(q.WhoKnew, 0xFF, 3);
    q.Parent = parent;
    q.Probability = chance;
    q.VVCaseId = -1;
    AddQueueEntry(&q);
    // AssassinationMinDays keeps the shortest delay queued so far; AttemptAssassination reuses it
    // when it queues a failed attempt again.
    if (days < AssassinationMinDays) AssassinationMinDays = days;
}

void AttemptAssassination(double chance, int16_t id)
{
    const TAdvisorProfile* traitor = TraitorProfile();
    // NO_ADVISOR_ID skips the traitor test. Any other ID acts only when it is the traitor's and
    // the traitor is still in office; otherwise the attempt lapses and is not queued again.
    if (id != NO_ADVISOR_ID) {
        if (!traitor || id != traitor->ID || traitor->Condition != ADVCOND_IN_OFFICE) return;
    }
    // The draw runs 0..99 against the chance truncated to a percent. A chance of 0.5 succeeds on
    // draws 0..49, and a chance of 1.0 always succeeds.
    int16_t draw = RandomRange(0, 99);
    if (draw < int(std::trunc(chance * 100.0))) {
        GAME_EndReason = 2666;
        CallHook(SIM_Port.AssassinatePlayer, uint8_t(0));
        return;
    }
    // A failed attempt queues itself again with the same chance.
    QueueAssassinationAttempt(-1, float(chance), id, int16_t(AssassinationMinDays));
}

static void QueueHit(int16_t type, int32_t parent, int16_t caseId, float probability, int16_t acting, int16_t victim,
                     int16_t code, int16_t minDays, int16_t maxDays, int16_t minHours, int16_t maxHours)
{
    TQueueRec q{};
    // The delay is a whole number of days in [minDays, maxDays] plus hours in [minHours,
    // maxHours]. For example, 2..3 days and 0..12 hours fall between 48 and 84 hours after the
    // queue's clock.
    int16_t days = RandomRange(minDays, maxDays);
    int16_t hours = RandomRange(minHours, maxHours);
    q.timevalue = QueueTimeAfter(Now(), int64_t(days) * 86400 + int64_t(hours) * 3600);
    q.EventType = type;
    q.eventcode = code;
    q.ActingCountry = acting;
    q.VictimCountry = victim;
    q.RecordStatus = RS_PENDING;
    q.oldambition = 1.0f;
    q.oldethic = 6.0f;
    q.HoldAmount = 0;
    std::memset(q.WhoKnew, 0xFF, 3);
    q.Parent = parent;
    q.Probability = probability;
    q.VVCaseId = caseId;
    AddQueueEntry(&q);
}

void QueueConsequenceEvent(int32_t parent, int16_t caseId, float probability, int16_t acting, int16_t victim,
                           int16_t code, int16_t minDays, int16_t maxDays, int16_t minHours, int16_t maxHours)
{
    // Consequence events and leadership hits share one record and differ only in EventType.
    QueueHit(ET_POPULARITY_HIT, parent, caseId, probability, acting, victim, code, minDays, maxDays, minHours, maxHours);
}

void QueueLeadershipHit(int32_t parent, int16_t caseId, float probability, int16_t acting, int16_t victim,
                        int16_t code, int16_t minDays, int16_t maxDays, int16_t minHours, int16_t maxHours)
{
    QueueHit(ET_LEADERSHIP_HIT, parent, caseId, probability, acting, victim, code, minDays, maxDays, minHours, maxHours);
}

void ShowTracerWindow(const char* line1, const char* line2, const char* line3)
{
    // The transcript line is written even when the window cannot be made.
    TranscriptLine(std::string("tracer: ") + line1 + " " + line2 + " " + line3);
    TWindow* w = NewWindow(0, 0, 460, 80, 0, nullptr, nullptr);
    if (!w) return;
    SetWindowFlags(w, WIN_CENTRE);
    SetWindowColours(w, 3);
    OpenWindow(w);
    HideCursor();
    MW_TextAlign(MW_ALIGN_LEFT, MW_ALIGN_TOP);
    WindowText(w, 14, 14, "Tracer Data - Encrypted Link (Your Eyes Only):", 4);
    // The rule under the heading spans 7/8 of the width inside the 14-pixel margins. With W 460
    // that is 432 * 7 / 8 = 378, so the rule runs from x 14 to x 392.
    WindowLine(w, 14, 24, 14 + (w->Head.W - 28) * 7 / 8, 24, 4);
    WindowText(w, 14, 36, line1, 20);
    WindowText(w, 14, 46, line2, 20);
    WindowText(w, 14, 56, line3, 20);
    ShowCursor();
    // The window is faded in from SavedPalette, so callers save the palette first. It fades out
    // again after the wait, leaving the screen dark.
    FadePaletteIn(SavedPalette, FadeSteps);
    WaitSeconds(GameState.MessageSeconds);
    FadePaletteOut(FadeSteps);
    CloseWindow(w);
    FreeWindow(w);
}

static void ClearScreen()
{
    HideCursor();
    MW_BackColor(0);
    MW_EraseRect(0, 0, MW_SCREEN_W, MW_SCREEN_H);
    ShowCursor();
}

static void DisciplineHistory(int16_t traitorId, int16_t victimId)
{
    THistoryRec h{};
    // Unlike the queue, the history is stamped with the elapsed game seconds, without GAME_EPOCH.
    h.Time = GameState.GameSeconds;
    h.EventType = ET_ADVISOR_ASSASSINATION;
    h.EventCode = 0;
    // With no traitor, CausedBy is -1.
    h.CausedBy = traitorId;
    h.HappenedTo = victimId;
    h.ResultCode = 1;
    h.TextIndices[0] = -1;
    h.EventId = -1;
    std::memset(h.WhoKnew, 0xFF, 3);
    h.Parent = -1;
    h.Probability = 1.0;
    h.VVCaseId = -1;
    AddHistory(&h);
}

void CovertDisciplineResult(int16_t id)
{
    TAdvisorProfile* p = AdvisorWithId(id);
    // Only an in-office cabinet advisor can be disciplined; otherwise nothing at all happens.
    if (!p || p->Condition != ADVCOND_IN_OFFICE) return;
    const TAdvisorProfile* traitor = TraitorProfile();
    const bool isTraitor = traitor == p;
    const int16_t traitorId = traitor ? traitor->ID : -1;
    bool success = true;
    // Disciplining the traitor succeeds on draws 1..50 of 1..100, an even chance. Disciplining
    // anyone else always succeeds.
    if (isTraitor) {
        int16_t draw = RandomRange(1, 100);
        success = draw <= 50;
    }
    char last[120], text[200];
    FormatAdvisorName(p, last, 4);
    const bool warRoom = GameState.InWarRoom != 0;
    if (success) {
        SavePalette();
        // Outside the war room the screen is not saved, because the maps sector is opened at the
        // end instead.
        if (warRoom) SaveScreenRect(nullptr, 0, 0, 639, 479);
        StopSoundStream(1.0f, 20);
        AssassinationCinematic(0);
        RemoveAdvisor(p->CabPos, ADVCOND_KILLED, REMOVE_CINEMATIC | REMOVE_NO_SCREEN);
        FadePaletteOut(FadeSteps);
        ClearScreen();
        std::snprintf(text, sizeof text, "Covert discipline of %s has succeeded.", last);
        ShowTracerWindow(text, "Trace removal has begun and all necessary means are",
                         "being used to prevent media awareness.");
        if (warRoom) {
            RestoreScreenRect(nullptr, 0, 0, 639, 479);
            RestartSoundStream();
            ShowCursor();
            FadePaletteIn(SavedPalette, FadeSteps);
        }
        // In the war room, only ADV_TraitorRemovalPending is set. RemoveTraitor, whenever it runs
        // with the flag set, opens the maps sector and clears the flag.
        if (isTraitor) {
            if (warRoom) ADV_TraitorRemovalPending = 1;
            else RemoveTraitor();
        } else {
            // After an innocent is disciplined, kind-10 scandals about the victim fall due in 2, 3
            // and 4 days, and the traitor's attempt at 50% in 2 days. With no traitor the ID is
            // -1, so that attempt lapses when it falls due.
            InnocentsDisciplined++;
            for (int16_t d = 2; d <= 4; d++) QueuePresidentScandal(int8_t(p->ID), 10, 0, d, d);
            QueueAssassinationAttempt(-1, 0.5f, traitorId, 2);
        }
        DisciplineHistory(traitorId, id);
        if (!warRoom) {
            ShowCursor();
            CallHook(ADV_Port.OpenMapsSector);
        }
        return;
    }
    // Only a traitor's discipline can fail. Here the screen is saved and restored whether or not
    // the war room is open.
    SavePalette();
    SaveScreenRect(nullptr, 0, 0, 639, 479);
    AssassinationCinematic(0);
    ClearScreen();
    std::snprintf(text, sizeof text, "Covert discipline attempt of %s has failed.", last);
    ShowTracerWindow(text, "Target is aware of source. Situation now escalated and",
                     "dangerous. Recommend appropriate security precautions.");
    // The first in-office member other than the traitor speaks the accusation. When there is none,
    // the traitor speaks; when there is no traitor either, no one does.
    const TAdvisorProfile* speaker = nullptr;
    for (const TAdvisorProfile* q : ADV_Cabinet)
        if (q != traitor && q->Condition == ADVCOND_IN_OFFICE) {
            speaker = q;
            break;
        }
    if (!speaker) speaker = traitor;
    if (speaker) PostAccusationCinematic(speaker->FileID, 0, 1);
    // A failed attempt brings the traitor's attempt sooner, in 1 day, and still counts as an
    // innocent disciplined, with the same three scandals.
    QueueAssassinationAttempt(-1, 0.5f, traitorId, 1);
    InnocentsDisciplined++;
    for (int16_t d = 2; d <= 4; d++) QueuePresidentScandal(int8_t(p->ID), 10, 0, d, d);
    RestoreScreenRect(nullptr, 0, 0, 639, 479);
    ShowCursor();
    FadePaletteIn(SavedPalette, FadeSteps);
    RestartSoundStream();
}

void RemoveTraitor()
{
    TAdvisorProfile* t = TraitorProfile();
    if (!t) return;
    // The ID and post are kept because t may be freed just below; the ID is still needed for the
    // scandal at the end.
    const int16_t tId = t->ID;
    const int16_t slot = t->CabPos;
    // From phase 3 on, or when the pool has no one to fill the post, the traitor leaves as
    // resigned and the profile stays in its post. Otherwise a new character takes the post, and
    // the old profile is dropped from the screen and freed.
    if (VRELL_State.Phase >= 3) {
        RemoveAdvisor(slot, ADVCOND_RESIGNED, REMOVE_NO_SCREEN | REMOVE_NO_BUTTON);
    } else if (ReplaceAdvisor(slot)) {
        ForgetAdvisorOnScreen(t);
        FreeAdvisor(t);
    } else {
        // No character of the post's gender is left in the pool: the post
        // stays with its traitor, out of office.
        RemoveAdvisor(slot, ADVCOND_RESIGNED, REMOVE_NO_SCREEN | REMOVE_NO_BUTTON);
    }
    switch (VRELL_State.Phase) {
    case 1:
    case 2:
        // Phases 1 and 2 choose the next traitor's post at random, and it may be the post just
        // refilled.
        VRELL_State.CabPos = int8_t(RandomRange(0, 5));
        VRELL_State.AssassinationDone = 1;
        if (VRELL_State.Phase == 2) VRELL_State.CoupDone = 1;
        VRELL_CancelWholeGame = 1;
        VRELL_State.Number++;
        if (VRELL_State.Phase == 1) CallHook(ADV_Port.InitPhase2);
        else CallHook(ADV_Port.InitPhase3);
        break;
    case 3:
        VRELL_State.AssassinationDone = 1;
        VRELL_State.CoupDone = 1;
        break;
    default: break;
    }
    // The phase moves on by one. Reaching 4 ends the traitor game; any other phase has a random
    // in-office advisor accuse. When no one is in office, a certain attempt falls due in a day
    // under NO_ADVISOR_ID, which skips the traitor test.
    VRELL_State.Phase++;
    CallHook(ADV_Port.EnterVrellPhase, uint8_t(0));
    if (VRELL_State.Phase == 4) {
        CallHook(ADV_Port.EndVrellGame);
    } else {
        std::vector<const TAdvisorProfile*> inOffice;
        for (const TAdvisorProfile* q : ADV_Cabinet)
            if (q->Condition == ADVCOND_IN_OFFICE) inOffice.push_back(q);
        if (!inOffice.empty()) {
            int16_t k = RandomRange(0, int16_t(inOffice.size() - 1));
            PostAccusationCinematic(inOffice[size_t(k)]->FileID, 0, 2);
        } else {
            QueueAssassinationAttempt(-1, 1.0f, NO_ADVISOR_ID, 1);
        }
    }
    // There is a 50% chance of a kind-10 scandal about the removed traitor in 1..2 days.
    int16_t draw = RandomRange(0, 99);
    if (draw < 50) QueuePresidentScandal(int8_t(tId), 10, 0, 1, 2);
    // The U.S. Ethic and the U.S. numbers record's value at byte 48 are both cut to three
    // quarters: 4.0 becomes 3.0. A numbers record that cannot be read is skipped without ending
    // the program.
    if (CUR_USSummary) CUR_USSummary->Ethic *= 0.75f;
    uint8_t numbers[NUMBERS_REC_BYTES];
    if (ReadDataRecord(NUMBERS_FILE, numbers, US_COUNTRY)) {
        PutF32(numbers + 48, GetF32(numbers + 48) * 0.75f);
        WriteDataRecord(NUMBERS_FILE, numbers, US_COUNTRY);
    }
    if (ADV_TraitorRemovalPending) {
        CallHook(ADV_Port.OpenMapsSector);
        ADV_TraitorRemovalPending = 0;
    }
}
