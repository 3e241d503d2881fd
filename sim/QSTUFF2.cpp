// The queue entry executor: carries out the head entry when its time comes.
#include <cmath>
#include <cstdio>
#include <cstring>

#include "shell/cabinet.h"
#include "shell/clock.h"
#include "sim/simport.h"
#include "sim/assess.h"
#include "engine/READFLC.h"
#include "engine/VEXILGUI.h"
#include "shell/msgbox.h"
#include "engine/timers.h"
#include "platform/dos.h"
#include "platform/mw.h"
#include "platform/fatal.h"
#include "engine/INTRFAC5.h"
#include "shell/curcountry.h"
#include "shell/datastore.h"
#include "shell/gamestate.h"
#include "shell/voicequeue.h"
#include "sim/ACTIONS.h"
#include "sim/COMBAT.h"
#include "sim/NUKEAFTR.h"
#include "sim/POPWARN.h"
#include "sim/QSTUFF.h"
#include "sim/RELATION.h"
#include "sim/UNREST.h"
#include "sim/simworld.h"
#include "shell/vrellstate.h"
#include "platform/crand.h"

// Set by the two action branches of ExecuteQueueEntry when they take a pre-action snapshot, and
// reset to 0 at the start of every call, so these describe only the entry last carried out.
uint8_t QSTUFF_SnapshotTaken = 0;
uint8_t QSTUFF_USIsVictim = 0;
int32_t QSTUFF_SnapshotCountry = 0;
uint8_t QSTUFF_GiveBackEventId = 0;
// Null by default; ExecuteQueueEntry calls it through its trace lambda only when set, once per
// computer action that is abandoned, stepped in on, postponed or carried out.
void (*QSTUFF_TraceHook)(const TQueueRec& entry, int16_t outcome, int16_t result) = nullptr;

// Voice messages of the executor: kind 0 popularity report, 1 advisor agenda
// item, 2 tracer message.
static void QueueVoice(int16_t kind, uint8_t flags, int16_t priority, int32_t a, int32_t b)
{
    // The priority is narrowed to uint8_t, so only values 0..255 come through unchanged.
    QueueVoiceMessage(nullptr, kind, flags, (uint8_t)priority, a, b);
}

// Routes by action code alone: codes up to 7 (negative codes included) go to the diplomatic
// executor, 8..13 to the economic, 14..20 to the covert, and everything from 21 up to the military
// one. An executor can set QSTUFF_GiveBackEventId to hand back the id the caller took; the flag is
// then cleared and NextEventId stepped back one, so the next TakeEventId issues that id again.
int16_t ExecuteActionByCode(uint32_t time, int32_t parent, int32_t eventId, double probability, uint8_t* whoKnew,
                            int16_t caseId, int16_t acting, int16_t victim, int16_t code, int16_t hold,
                            uint16_t crisis, uint8_t report)
{
    int16_t r;
    if (code <= 7)
        r = ExecuteDiplomaticEvent(time, parent, eventId, probability, whoKnew, caseId, acting, victim, code, hold,
                                   crisis, report);
    else if (code <= 13)
        r = ExecuteEconomicEvent(time, parent, eventId, probability, whoKnew, caseId, acting, victim, code, hold,
                                 crisis, report);
    else if (code <= 20)
        r = ExecuteCovertEvent(time, parent, eventId, probability, whoKnew, caseId, acting, victim, code, hold,
                               crisis, report);
    else
        r = ExecuteMilitaryEvent(time, parent, eventId, probability, whoKnew, caseId, acting, victim, code, hold,
                                 crisis, report);
    if (QSTUFF_GiveBackEventId) {
        QSTUFF_GiveBackEventId = 0;
        GameState.NextEventId--;
    }
    return r;
}

// The next event id, kept equal to the number of history records.
static int32_t TakeEventId()
{
    // Resynchronises the counter to the history length before issuing it. Example: 12 records and
    // NextEventId 15 give id 12 and leave the counter at 13.
    int32_t n = HistoryRecordCount();
    if (GameState.NextEventId != n) GameState.NextEventId = n;
    return GameState.NextEventId++;
}

// Returns 1 to abandon a queued computer action, 0 to let it run. Failing to read the numbers
// record ends the program with 37, the country records with 208.
int16_t ShouldAbortAction(int16_t acting, int16_t victim, float oldAmbition, float oldEthic, int16_t code)
{
    uint8_t nb[NUMBERS_REC_BYTES];
    if (!ReadDataRecord(NUMBERS_FILE, nb, acting)) ExitProgram(37);
    TCountryNumbers n;
    DecodeCountryNumbers(nb, &n);
    // An owner other than the actor (and not -1) makes the actor's action void.
    if (n.Owner != acting && n.Owner != -1) return 1;
    // Only the U.S. acts with a population under 1000.
    if (acting != US_COUNTRY && n.Population < 1000.0) return 1;
    if (code == ACT_NUCLEAR_STRIKE && n.Warheads == 0) return 1;
    uint8_t ab[COUNTRY_REC_BYTES], vb[COUNTRY_REC_BYTES];
    if (!ReadDataRecord(COUNTRY_FILE, ab, acting) || !ReadDataRecord(COUNTRY_FILE, vb, victim)) ExitProgram(208);
    TCountryRecord ac, vc;
    DecodeCountryRecord(ab, &ac);
    DecodeCountryRecord(vb, &vc);
    // Only the low 7 bits of Bloc are compared. Troops go to another bloc only when the victim's
    // bloc is 0 and the actor's ethic is above 2.
    if (code == ACT_DEPLOY_TROOPS) {
        int a = ac.Bloc & 0x7F, b = vc.Bloc & 0x7F;
        if (a != b && b != 0) return 1;
        if (a != b && n.Ethic <= 2.0f) return 1;
    }
    // Changes are measured from the ambition and ethic stored when the entry was queued; a
    // positive dA means ambition has fallen. With a stored value of 0, any fall counts as a full
    // change (1.0) and any rise as none.
    double dA = oldAmbition - n.Ambition, dE = oldEthic - n.Ethic;
    double rA = oldAmbition != 0.0f ? dA / oldAmbition : (dA > 0 ? 1.0 : 0.0);
    double rE = oldEthic != 0.0f ? dE / oldEthic : (dE > 0 ? 1.0 : 0.0);
    // Changes under 5% in both keep the action. Example: ambition 4.0 to 3.9 gives 0.1 / 4.0 =
    // 0.025, and with ethic steady the action stands.
    if (std::fabs(rA) < 0.05 && std::fabs(rE) < 0.05) return 0;
    switch (code) {
    // Friendly codes are dropped when the actor grew more ambitious (dA < 0) or less ethical (dE >
    // 0).
    case 0: case 1: case 7: case 8: case 17: return (dA < 0 || dE > 0) ? 1 : 0;
    // These codes are dropped on any change of 5% or more, whichever way it goes.
    case 9: case 10: case 18: case 19: case 22: case 23: return 1;
    // Hostile codes are dropped when the actor grew less ambitious or more ethical.
    case 11: case 12: case 13: case 14: case 15: case 16: case 20: case 24: return (dA > 0 || dE < 0) ? 1 : 0;
    // An attack dropped for the same reason still plans and builds up troops against the victim
    // before it is abandoned.
    case 21:
        if (dA > 0 || dE < 0) {
            PlanInvasionBuildUp(acting, victim);
            BuildUpTroops();
            return 1;
        }
        return 0;
    default: return 0;
    }
}

// Returns 1 when the attack may go ahead now: the two countries are neighbours, or the attacker
// already has enough force next to the target. Otherwise it returns 0 and, when stationing can be
// negotiated, queues a troop deployment and a fresh attack.
int16_t PrepareInvasion(int32_t parent, int16_t attacker, int16_t target)
{
    if (IsNeighbour(attacker, target)) return 1;
    int32_t needed = InvasionForceNeeded(attacker, target);
    TAreaList l;
    ReadNeighbours(target, &l);
    // Adds up the Strength of the attacker's troops with Status 0 standing in any neighbour of the
    // target. Without a troops file, present stays 0.
    double present = 0.0;
    FILE* f = Dos_fopen(DATA_FileNames[TROOPS_FILE], "rb");
    if (f) {
        uint8_t b[TROOP_REC_BYTES];
        while (std::fread(b, 1, sizeof b, f) == sizeof b) {
            TTroopRec t;
            DecodeTroopRec(b, &t);
            if (t.Status != 0 || t.Owner != attacker) continue;
            for (int i = 0; i < l.Count; ++i)
                if (l.Countries[i] == t.Location) {
                    present += t.Strength;
                    break;
                }
        }
        std::fclose(f);
    }
    // 5% of the force may be missing. Example: 1000 needed and 950 present gives 950 <= 950, so
    // the attack proceeds.
    if (0.95 * needed <= present) return 1;
    uint8_t nb[NUMBERS_REC_BYTES];
    if (!ReadDataRecord(NUMBERS_FILE, nb, attacker)) ExitProgram(37);
    TCountryNumbers n;
    DecodeCountryNumbers(nb, &n);
    // Template for both new entries. It stores the attacker's ambition and ethic as they are now,
    // so ShouldAbortAction later measures change from this moment.
    TQueueRec q{};
    q.EventType = ET_COUNTRY_ACTION;
    q.ActingCountry = attacker;
    q.VictimCountry = target;
    q.RecordStatus = RS_PENDING;
    q.oldambition = n.Ambition;
    q.oldethic = n.Ethic;
    q.Parent = parent;
    q.Probability = 1.0;
    q.VVCaseId = -1;
    std::memset(q.WhoKnew, 0xFF, 3);
    // Nothing is queued when NegotiateStationing returns -1. The current attack is postponed
    // either way.
    if (NegotiateStationing(attacker, target, 0, 1) != -1) {
        uint32_t now = (uint32_t)(GAME_EPOCH + GameState.GameSeconds);
        TQueueRec d = q;
        d.eventcode = ACT_DEPLOY_TROOPS;
        // The deployment falls RandomRange(0, 23) hours ahead, in seconds.
        d.timevalue = QueueTimeAfter(now, int64_t(RandomRange(0, 23)) * 3600);
        AddQueueEntry(&d);
        TQueueRec a = q;
        a.eventcode = ACT_ATTACK;
        // The attack is retried 1209600 seconds (14 days) after now.
        a.timevalue = QueueTimeAfter(now, 1209600);
        AddQueueEntry(&a);
    }
    return 0;
}

// Every news item goes to the transcript first, then to a message box held for
// GameState.MessageSeconds.
static void ShowNews(const std::string& text)
{
    TranscriptLine("message: " + text);
    ShowMessageBox(text.c_str(), (float)GameState.MessageSeconds, 20, 7);
}

// Flashes the striker and then the U.S. only when the map is shown, three steps 0.1 s apart for
// each. It repaints or restores both areas before the message appears.
void NuclearHitOnUS(int16_t striker)
{
    bool map = CallHook(SIM_Port.IsMapScreen) != 0;
    void* areaS = nullptr;
    void* areaU = nullptr;
    if (map) {
        CallHook(SIM_Port.PlayMapSound, 0);
        areaS = CallHook(SIM_Port.SaveCountryArea, striker);
        areaU = CallHook(SIM_Port.SaveCountryArea, US_COUNTRY);
    }
    static const int16_t flashes[2][3] = {{50, 0, 50}, {2, 0, 2}};
    int16_t who[2] = {striker, US_COUNTRY};
    for (int k = 0; k < 2; ++k)
        for (int i = 0; i < 3; ++i) {
            if (map) CallHook(SIM_Port.PaintCountry, who[k], flashes[k][i]);
            WaitSeconds(0.1f);
        }
    std::string text = Fmt("%-s %-s", CountryName(striker),
                           "has hit the U.S. mainland with a nuclear assault.  Due to the electromagnetic pulse which "
                           "accompanies a nuclear detonation,  the NimbraNetwork has switched to backup power "
                           "sources.  Staff evacuation to Mount Weather is imminent.");
    if (map) {
        void* areas[2] = {areaS, areaU};
        for (int k = 0; k < 2; ++k) {
            // The selected and hovered countries are repainted in their highlight colours; any
            // other country gets its saved pixels back.
            if (who[k] == GameState.CurrentCountry) CallHook(SIM_Port.PaintCountry, who[k], GameState.SelectColour);
            else if (who[k] == GameState.HoverCountry) CallHook(SIM_Port.PaintCountry, who[k], GameState.HoverColour);
            else if (areas[k]) CallHook(SIM_Port.RestoreCountryArea, who[k], areas[k]);
        }
    }
    // The saved areas are freed only after the message box returns.
    ShowNews(text);
    FreeScreenArea(areaS);
    FreeScreenArea(areaU);
}

// Reads up to seven lines. It stops early at end of file, leaving the rest of the array untouched,
// and still returns true. Trailing CR and LF are stripped, and each line is cut to 129 characters.
bool ReadNuclearTexts(std::string (&lines)[NUCLEAR_TEXT_LINES])
{
    FILE* f = Dos_fopen("nucdsc01.txt", "r");
    if (!f) return false;
    for (std::string& line : lines) {
        char buf[256];
        if (!std::fgets(buf, sizeof buf, f)) break;
        size_t n = std::strlen(buf);
        while (n && (buf[n - 1] == '\n' || buf[n - 1] == '\r')) buf[--n] = 0;
        if (n > 129) buf[129] = 0;
        line = buf;
    }
    std::fclose(f);
    return true;
}

// Codes outside 0..2 and country numbers outside the table are ignored silently. A missing
// nucdsc01.txt ends the program with 24.
void NuclearAftermath(int32_t parent, int16_t code, int16_t striker, int16_t struck)
{
    if (code < 0 || code > 2 || striker < 0 || striker >= NUM_COUNTRIES || struck < 0 || struck >= NUM_COUNTRIES)
        return;
    std::string lines[NUCLEAR_TEXT_LINES];
    if (!ReadNuclearTexts(lines)) ExitProgram(24);
    SetCursorShape(CURSOR_BUSY);
    int16_t Rs = CountryRegion(struck);
    std::string text;
    const char* sn = CountryName(struck);
    if (code == 0) {
        RegionRadiationDamage(Rs, striker, struck);
        if (striker == US_COUNTRY) {
            if (CountryRegion(striker) == Rs)
                text = Fmt("%-s  %-s %-s!", lines[3].c_str(), lines[4].c_str(), sn);
            else
                text = Fmt("%-s %-s %-s %-s %-s", lines[0].c_str(), sn, lines[1].c_str(), RegionName(Rs),
                           lines[2].c_str());
        } else {
            text = Fmt("%-s %-s %-s %-s %-s.", sn, lines[5].c_str(), RegionName(Rs), lines[6].c_str(),
                       CountryName(striker));
        }
    } else if (code == 1) {
        WtaNukeRetal(parent, striker, struck);
        // The overload message is shown only while NuclearAftermathYears is 6. Setting it to 5
        // keeps later code-1 entries silent.
        if (NuclearAftermathYears == 6) {
            NuclearAftermathYears = 5;
            if (striker == US_COUNTRY)
                text = Fmt("%-s  %-s %-s %-s  %-s", "NimbraNetwork is experiencing a system overload.",
                           "The frenzy of activity throughout the world as a result of your nuclear strike against",
                           sn, "is causing a system-wide slow down.", "Please stand by...");
            else
                text = Fmt("%-s  %-s %-s %-s %-s  %-s", "NimbraNetwork is experiencing a system overload.",
                           "Activity levels throughout the world have increased as a result of the nuclear strike that",
                           CountryName(striker), "made against", sn, "We are working to regain network control.");
        }
    } else {
        // Code 2 spreads radiation worldwide and always produces a message.
        WorldRadiationDamage(striker, struck);
        if (striker == US_COUNTRY)
            text = Fmt("\"The effects of the radiation are now spreading throughout the world as a result of your "
                       "nuclear strike against %-s.  Millions of people are dying each day.\"",
                       sn);
        else
            text = Fmt("\"The radiation damage is now spreading throughout the world as a result of the nuclear "
                       "strike that %-s made against %-s.\"",
                       CountryName(striker), sn);
    }
    // Code 1 with the counter not at 6 leaves the text empty, so no message box appears.
    if (!text.empty()) ShowNews(text);
    // Reloads the shown country's region and record, so the display picks up the damage applied
    // above.
    if (GameState.CurrentCountry != -1 && CUR_CountryRec) {
        LoadCurrentRegion(GameState.CurrentCountry);
        LoadCurrentCountry(GameState.CurrentCountry);
    }
}

// Appends two lines per entry to QUEUELOG.OUT; if the file does not open, the entry is simply not
// logged.
static void WriteQueueLog(int16_t index, const TQueueRec& q)
{
    FILE* f = Dos_fopen("QUEUELOG.OUT", "at");
    if (!f) return;
    // The run-time's date text of the time, in the game's local time.
    char when[25];
    GameDateText((int64_t)q.timevalue, when);
    std::fprintf(f, "WhichQueueEntry=%d, QI.when=%-s, QI.rec=%d\n\r", index, when, index);
    std::fprintf(f, "%-s EventType=%d, EventCode=%d, Acting=%d, Victim=%d, Ambition=%.4f, Ethic=%.4f, Status=%d\n\r",
                 when, q.EventType, q.eventcode, q.ActingCountry, q.VictimCountry, q.oldambition, q.oldethic,
                 q.RecordStatus);
    std::fclose(f);
}

// Ground actions are the ones a third country's ally may step in on.
static bool IsGroundAction(int16_t code)
{
    return code == ACT_SURGICAL_STRIKE || code == ACT_ATTACK || code == ACT_DEPLOY_TROOPS;
}

// Erases the debug line drawn at the lower right (only drawn when debug logs are on), then
// restores the normal cursor.
static void Finish()
{
    if (GameState.DebugLogsOn) {
        TRect16 r = {468, 340, 638, 348};
        EraseRect(&r);
        MW_TextAlign(MW_ALIGN_CENTER, MW_ALIGN_TOP);
    }
    SetCursorShape(0);
}

// Returns false only for an index outside the entries in use; every other path returns true,
// whether the entry ran or was dropped.
bool ExecuteQueueEntry(int16_t index)
{
    QSTUFF_SnapshotTaken = 0;
    QSTUFF_USIsVictim = 0;
    QSTUFF_SnapshotCountry = 0;
    // An index past the entries in use is no entry.
    if (index < 0 || index >= QUEUE_MAX || index >= QSTUFF_QueueCount) return false;
    SetCursorShape(CURSOR_BUSY);
    TQueueRec* e = &QSTUFF_Queue[index];

    // A traitor-case entry (VVCaseId not -1) needs the case to be active and not stopped, and a
    // target state other than 4. Without the hook the state counts as 4, so such entries are
    // dropped.
    bool valid = e->RecordStatus == RS_PENDING;
    if (valid && e->VVCaseId != -1) {
        if (!VRELL_State.Active) valid = false;
        else {
            TVVEvent* c = CallHook(SIM_Port.FindVVEvent, e->VVCaseId);
            if (c && c->Stopped) {
                CallHook(SIM_Port.RecordStoppedVrellEvent, e);
                valid = false;
            } else if ((SIM_Port.GetVrellTargetState ? SIM_Port.GetVrellTargetState(e) : 4) == 4) {
                valid = false;
            }
        }
    }
    if (valid) valid = QueueEntryPasses(e, 2);
    // A failed entry is marked aborted and given the time QUEUE_REMOVED before the re-sort, and
    // nothing of it is carried out.
    if (!valid) {
        e->RecordStatus = RS_ABORTED;
        e->timevalue = QUEUE_REMOVED;
        SortQueue();
        SetCursorShape(0);
        return true;
    }
    if (GameState.DebugLogsOn) {
        MW_TextAlign(MW_ALIGN_RIGHT, MW_ALIGN_TOP);
        DrawText(638, 348,
                 Fmt("ET%d EC%d AC%d VC%d", e->EventType, e->eventcode, e->ActingCountry, e->VictimCountry).c_str(),
                 255);
        WriteQueueLog(index, *e);
    }
    // The entry is marked occurred before the sort, so the sort and any queueing done during
    // execution see it as spent.
    e->RecordStatus = RS_OCCURRED;
    // Work on a copy: the queue may be re-sorted by what the entry causes, and
    // the occurred entry stays at the head until the next call removes it.
    SortQueue();
    TQueueRec q = *e;
    // Finds the entry again by its key fields rather than by index, because sorting may have moved
    // it. If it cannot be found, nothing is marked.
    auto abortHead = [&]() {
        int16_t i = FindQueueEntry(q.timevalue, q.EventType, q.eventcode, q.ActingCountry, q.VictimCountry,
                                   q.Parent);
        if (i >= 0) QSTUFF_Queue[i].RecordStatus = RS_ABORTED;
    };
    bool aborted = false;
    // An action whose actor is also its victim is never carried out.
    if ((q.EventType == ET_COUNTRY_ACTION || q.EventType == ET_PLAYER_ACTION) && q.ActingCountry == q.VictimCountry)
        aborted = true;

    auto trace = [&](int16_t outcome, int16_t result) {
        if (QSTUFF_TraceHook) QSTUFF_TraceHook(q, outcome, result);
    };
    if (q.EventType == ET_COUNTRY_ACTION && !aborted) {
        // Traitor-case actions skip the check on changed mood.
        if (q.VVCaseId == -1 && ShouldAbortAction(q.ActingCountry, q.VictimCountry, q.oldambition, q.oldethic,
                                                  q.eventcode)) {
            aborted = true;
            trace(EXEC_ABANDONED, 0);
        }
        if (!aborted && q.VictimCountry != US_COUNTRY && IsGroundAction(q.eventcode)) {
            // Normal cursor while the ally hook runs; a return of 1 means an ally stepped in and
            // the action is dropped.
            SetCursorShape(0);
            if (CallHook(SIM_Port.ResolveAllyGambit, GameState.NextEventId, q.ActingCountry, q.VictimCountry, q.eventcode) == 1) {
                aborted = true;
                trace(EXEC_ALLY_STEPPED_IN, 0);
            }
            SetCursorShape(CURSOR_BUSY);
        }
        // A postponed attack may already have queued its own deployment and retry through
        // PrepareInvasion.
        if (!aborted && q.eventcode == ACT_ATTACK && PrepareInvasion(q.Parent, q.ActingCountry, q.VictimCountry) != 1) {
            aborted = true;
            trace(EXEC_POSTPONED, 0);
        }
    }
    if (q.EventType == ET_PLAYER_ACTION && !aborted) {
        // A voice message still sounding would play under the question.
        FadeOutVoiceMessage();
        bool drop = false;
        std::string question;
        // Only the espionage question depends on money, and only when the U.S. holds a major-power
        // slot.
        int16_t slot = MajorPowerSlot(US_COUNTRY);
        if (q.eventcode == ACT_ESPIONAGE && slot >= 0) {
            uint8_t ab[ASSET_REC_BYTES];
            if (!ReadDataRecord(ASSET_FILE, ab, q.VictimCountry)) ExitProgram(37);
            TCountryAssets a;
            DecodeCountryAssets(ab, &a);
            int32_t cur = a.EspionageSpent[slot];
            // The traitor sets the spending when he plans the order: his own
            // order is never taken for one that changes nothing.
            if (q.HoldAmount == cur && q.VVCaseId == -1) drop = true;
            else {
                char money[64];
                // Amounts are in millions: a HoldAmount of 5 against 2 spent formats 3,000,000 and
                // reads "increasing".
                FormatScaledDollars(std::fabs((double)q.HoldAmount - cur) * 1000000.0, money);
                question = Fmt("\"Your operatives are now ready to start %-s espionage spending levels in %-s by %s.  Do "
                               "you still wish to do it?\"",
                               cur < q.HoldAmount ? "increasing" : "decreasing", CountryName(q.VictimCountry), money);
            }
        } else {
            // Codes outside 0..27 fall back to phrase 0.
            int16_t c = q.eventcode >= 0 && q.eventcode < 28 ? q.eventcode : 0;
            question = Fmt("\"Your operatives are now ready to start %-s %-s.  Do you still wish to do it?\"",
                           ActionPhrases[c], CountryName(q.VictimCountry));
        }
        SetCursorShape(0);
        bool yes = true;
        if (drop) yes = false;
        else if (q.VVCaseId == -1) {
            if (PostInOffice(POST_CHIEF_OF_STAFF)) {
                const char* code = AdvisorFileCode(POST_CHIEF_OF_STAFF);
                if (code && *code) {
                    // The confirm clip is loaded from the advisor's own folder when the advisor
                    // has a file code; otherwise the handle is cleared, so the question is asked
                    // without a clip.
                    std::string clip = Fmt("%s%s\\%saa1.cmp", GameConfig.AdvisorsDir, code, code);
                    LoadSample(&VORTEX_ConfirmSound, 1, clip.c_str(), 0, 0, SF_FREESAMPLE | SF_FREEDATA);
                } else {
                    ClearSampleHandle(&VORTEX_ConfirmSound);
                }
                yes = AskYesNo(question.c_str()) != 0;
                TranscriptLine("question: " + question + (yes ? " -> yes" : " -> no"));
            } else {
                ClearSampleHandle(&VORTEX_ConfirmSound);
            }
        }
        SetCursorShape(CURSOR_BUSY);
        // A confirmed ground action still faces the ally check, just as computer actions do.
        if (!yes) aborted = true;
        else if (IsGroundAction(q.eventcode) &&
                 CallHook(SIM_Port.ResolveAllyGambit, GameState.NextEventId, q.ActingCountry, q.VictimCountry, q.eventcode) == 1)
            aborted = true;
    }
    // Aborted entries still get the normal cleanup and count as handled.
    if (aborted) {
        abortHead();
        Finish();
        return true;
    }

    // Local copy of WhoKnew, because the executors take a writable pointer.
    uint8_t who[3];
    std::memcpy(who, q.WhoKnew, 3);
    switch (q.EventType) {
    case ET_COUNTRY_ACTION: {
        int16_t result = 0;
        // The case id is passed only for codes 21 and up; lower codes run with -1.
        int16_t caseId = q.eventcode >= 21 ? q.VVCaseId : -1;
        // With the U.S. as victim, the state is snapshotted against the attacker and the executor
        // is told to report (last argument 1).
        if (q.VictimCountry == US_COUNTRY) {
            CallHook(SIM_Port.PreservePreActionState, US_COUNTRY, q.ActingCountry);
            QSTUFF_SnapshotTaken = 1;
            QSTUFF_SnapshotCountry = q.ActingCountry;
            QSTUFF_USIsVictim = 1;
            if (q.eventcode == ACT_NUCLEAR_STRIKE) NuclearHitOnUS(q.ActingCountry);
            else {
                CallHook(SIM_Port.PlayMapSound, 0);
                FlashTwoCountries(q.ActingCountry, q.VictimCountry, q.eventcode);
            }
            int32_t id = TakeEventId();
            result = ExecuteActionByCode(q.timevalue, q.Parent, id, 1.0, who, caseId, q.ActingCountry,
                                         q.VictimCountry, q.eventcode, q.HoldAmount, q.CrisisResponses, 1);
            // A war day runs only when the attack actually began or joined a war (result 1).
            if (result == 1 && q.eventcode == ACT_ATTACK) RunWarDay();
        } else if (q.ActingCountry != US_COUNTRY && q.eventcode == ACT_DEPLOY_TROOPS) {
            DeployTroops(q.Parent, q.ActingCountry, q.VictimCountry);
        } else {
            int32_t id = TakeEventId();
            result = ExecuteActionByCode(q.timevalue, q.Parent, id, 1.0, who, caseId, q.ActingCountry,
                                         q.VictimCountry, q.eventcode, q.HoldAmount, q.CrisisResponses, 0);
            // Economic codes 8..11 that return 0 get no sound, flash or quote.
            if (result == 0 && q.eventcode >= 8 && q.eventcode <= 11) {
            } else if (q.eventcode == ACT_CONDEMNATION) {
                THistoryRec h;
                int16_t e2 = -1;
                if (q.Parent != -1 && ReadHistory(&h, q.Parent)) e2 = h.EventCode;
                IssueCondemnation(q.ActingCountry, q.VictimCountry, RelationLevel(q.ActingCountry, q.VictimCountry), e2);
            } else {
                // Map sound 0 when the U.S. is involved, 1 otherwise.
                CallHook(SIM_Port.PlayMapSound, q.ActingCountry == US_COUNTRY || q.VictimCountry == US_COUNTRY ? 0 : 1);
                FlashTwoCountries(q.ActingCountry, q.VictimCountry, q.eventcode);
                CallHook(SIM_Port.ShowActionQuote, q.ActingCountry, q.VictimCountry, q.eventcode, result);
            }
            if (result == 1 && q.eventcode == ACT_ATTACK) RunWarDay();
        }
        trace(EXEC_CARRIED_OUT, result);
        if (q.VVCaseId != -1) {
            CallHook(SIM_Port.PlayVrellTaunt, 3, 1);
            CallHook(SIM_Port.AdvanceVrellPlot, &q, 0);
        }
        break;
    }
    // Player orders outside a traitor case snapshot the victim and ask for a report; traitor
    // orders do neither.
    case ET_PLAYER_ACTION: {
        uint8_t report = 0;
        if (q.VVCaseId == -1) {
            CallHook(SIM_Port.PreservePreActionState, US_COUNTRY, q.VictimCountry);
            QSTUFF_SnapshotTaken = 1;
            QSTUFF_SnapshotCountry = q.VictimCountry;
            QSTUFF_USIsVictim = 0;
            report = 1;
        }
        int32_t id = TakeEventId();
        int16_t result = ExecuteActionByCode(q.timevalue, q.Parent, id, q.Probability, who, q.VVCaseId,
                                             q.ActingCountry, q.VictimCountry, q.eventcode, q.HoldAmount,
                                             q.CrisisResponses, report);
        // Results -10 and -20 end the call at once, skipping the plot, advice and war-day steps
        // below.
        if (result == -10 || result == -20) return true;
        if (q.VVCaseId != -1) {
            CallHook(SIM_Port.PlayVrellTaunt, 3, 1);
            CallHook(SIM_Port.AdvanceVrellPlot, &q, 0);
        } else {
            // Advice outcome 2 when the order succeeded (result not 0), 3 when it failed.
            CallHook(SIM_Port.ApplyAdviceOutcome, result != 0 ? 2 : 3, q.VictimCountry, q.eventcode);
        }
        if (result == 1 && q.eventcode == ACT_ATTACK) RunWarDay();
        break;
    }
    case ET_SOCIAL_ACTION:
        ExecuteUnrestEvent(q.timevalue, q.Parent, 1.0, -1, q.VictimCountry, q.eventcode);
        WaitSeconds(0.1f);
        break;
    case ET_POPULARITY_HIT: {
        // The change is only queued here; the voice message of kind 0 reports it later, through
        // TakePendingPopularity.
        TPendingPopularity p{q.timevalue, -1, -1, 1.0, -1, q.eventcode, q.ActingCountry, q.VictimCountry};
        PushPendingPopularity(p);
        QueueVoice(0, 0x80, 1, -1, -1);
        break;
    }
    case ET_NUCLEAR_EFFECT: NuclearAftermath(q.Parent, q.eventcode, q.ActingCountry, q.VictimCountry); break;
    case ET_WARNING:
        FlashTwoCountries(q.ActingCountry, q.VictimCountry, -1);
        ShowThresholdWarning(q.eventcode, q.ActingCountry, q.VictimCountry, q.oldambition, q.oldethic);
        break;
    case ET_VV_ACTION:
        switch (q.eventcode) {
        case 0:
            // Cases 0 and 3 take a new event id; case 1 passes NextEventId without taking one.
            CallHook(SIM_Port.NukeAid, q.timevalue, q.Parent, TakeEventId(), q.Probability, who, q.VVCaseId, q.VictimCountry);
            CallHook(SIM_Port.AdvanceVrellPlot, &q, 0);
            break;
        case 1:
            CallHook(SIM_Port.NukeUnitedStates, q.Parent, GameState.NextEventId, q.Probability, 0, q.VVCaseId, q.ActingCountry, 0);
            // Alarm mode 2 holds only while the plot advances, then returns to 1.
            VRELL_Step6AlarmMode = 2;
            CallHook(SIM_Port.AdvanceVrellPlot, &q, 0);
            VRELL_Step6AlarmMode = 1;
            break;
        case 2: CallHook(SIM_Port.HandleSeedEspionage, q.ActingCountry, q.VictimCountry, q.Parent, q.HoldAmount); break;
        case 3: CallHook(SIM_Port.NukeLevelIncrease, q.timevalue, q.Parent, TakeEventId(), q.Probability, who, q.VVCaseId, q.VictimCountry); break;
        case 4: CallHook(SIM_Port.AttemptAssassination, q.Probability, q.ActingCountry); break;
        default: break;
        }
        break;
    case ET_CLUE_DROP:
        if (q.eventcode >= 0 && q.eventcode <= 2)
            CallHook(SIM_Port.HandleClueDrop, q.eventcode, q.Parent, (int32_t)q.Probability, q.VictimCountry, (uint8_t)(q.HoldAmount & 0xFF));
        break;
    case ET_SCANDAL:
        // Code 1 is an advisor scandal, code 0 a President scandal, read in the field layout
        // QueuePresidentScandal writes: advisor, kind, severity.
        if (q.eventcode == 1) CallHook(SIM_Port.AdvisorScandal, "scan_adv.txt", q.VictimCountry, q.HoldAmount);
        else if (q.eventcode == 0) CallHook(SIM_Port.PresidentScandal, "scan_pre.txt", q.ActingCountry, q.VictimCountry, q.HoldAmount);
        break;
    case ET_ADVISOR_ASSASSINATION:
        if (q.eventcode == 0) CallHook(SIM_Port.CovertDisciplineResult, q.VictimCountry);
        break;
    case ET_ADVISOR_INTERRUPT:
        if (q.eventcode == 0) QueueVoice(1, 0x80, 0, q.ActingCountry, -1);
        break;
    case ET_LEADERSHIP_HIT:
        // The entry's eventcode is the percent; the current NextEventId is passed without being
        // taken.
        ApplyLeadershipHit(q.timevalue, -1, GameState.NextEventId, 1.0, -1, q.eventcode, q.ActingCountry,
                           q.VictimCountry);
        break;
    case ET_VV_TIMER:
        if (q.eventcode == 0) CallHook(SIM_Port.TriggerVrellAlarm);
        else if (q.eventcode == 1) CallHook(SIM_Port.EnterVrellPhase, 1);
        else if (q.eventcode == 2) QueueVoice(2, 0x80, 1, q.ActingCountry, -1);
        break;
    default: break;
    }
    Finish();
    return true;
}

// ---- entries of the advisors' rules --------------------------------------------------

void ApplyLeadershipHit(uint32_t, int32_t, int32_t, double, int16_t, int16_t percent, int16_t, int16_t)
{
    // The U.S. record read serves only as a check: if it fails, nothing changes.
    uint8_t b[COUNTRY_REC_BYTES];
    if (!ReadDataRecord(COUNTRY_FILE, b, US_COUNTRY)) return;
    // Example: LER 50 with percent -20 gives 50 x 0.8 = 40; with percent -150 it gives -25, which
    // is held at 0. A NaN result is held at 0 too.
    double L = LiveUSLer() * ((percent + 100) / 100.0);
    if (!(L > 0.0)) L = 0.0;
    WriteUSLer(L);
}

void QueuePresidentScandal(int8_t advisorId, int16_t kind, int16_t severity, int16_t minDays, int16_t maxDays)
{
    TQueueRec q{};
    // Days are converted to seconds: 3 days puts the scandal 259200 seconds ahead.
    int16_t days = RandomRange(minDays, maxDays);
    q.timevalue = QueueTimeAfter(GAME_EPOCH + GameState.GameSeconds, int64_t(days) * 86400);
    q.EventType = ET_SCANDAL;
    q.eventcode = 0;
    // ActingCountry carries the advisor id and VictimCountry the scandal kind; the executor's
    // ET_SCANDAL case reads them back the same way.
    q.ActingCountry = advisorId;
    q.VictimCountry = kind;
    q.RecordStatus = RS_PENDING;
    q.oldambition = 1.0f;
    q.oldethic = 6.0f;
    q.HoldAmount = severity;
    std::memset(q.WhoKnew, 0xFF, 3);
    q.Parent = -1;
    q.Probability = 1.0;
    q.VVCaseId = -1;
    AddQueueEntry(&q);
    // Sorts even when AddQueueEntry has already sorted on insert.
    SortQueue();
}
