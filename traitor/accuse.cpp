// The accusation: implications, the chance of a conviction and the public accusation.
#include "traitor/accuse.h"

#include <cstdio>
#include <cstring>
#include <string>

#include "advisors/ADVISOR2.h"
#include "advisors/SCANDALS.h"
#include "advisors/gestures.h"
#include "advisors/standing.h"
#include "engine/INIT.h"
#include "engine/VEXILGUI.h"
#include "engine/gameconfig.h"
#include "engine/timers.h"
#include "platform/crand.h"
#include "platform/mw.h"
#include "shell/cabinet.h"
#include "shell/datastore.h"
#include "shell/gamestate.h"
#include "shell/records.h"
#include "shell/screenmedia.h"
#include "shell/vrellstate.h"
#include "sim/QSTUFF.h"
#include "sim/simport.h"
#include "traitor/VRELL.h"
#include "traitor/vrellmedia.h"
#include "traitor/vrellplot.h"
#include "traitor/vrellport.h"

// Each found-target case counts at most once: the loop stops at the first row that is the
// traitor's and either known or confirmed, or holds the traitor's own slot as its state. A row
// that is both known and named this way counts as known, not by name. For example, one case with
// the traitor's row KNOWN and another with it named gives 2, with named 1.
int16_t CountImplications(int16_t* named)
{
    int16_t n = 0, byName = 0;
    const int8_t traitor = VRELL_State.CabPos;
    for (const TVVEvent* e = VRELL_CaseListHead; e; e = e->Next) {
        if (!e->TargetFound) continue;
        for (const TVVSuspect& s : e->Suspects) {
            const bool known = s.Advisor == uint8_t(traitor) && (s.State == SUSPECT_KNOWN || s.State == SUSPECT_CONFIRMED);
            // The traitor's own row, named with his slot.
            const bool namedRight = s.Advisor == uint8_t(traitor) && s.State == uint8_t(traitor);
            if (known || namedRight) {
                n++;
                if (namedRight && !known) byName++;
                break;
            }
        }
    }
    // named is optional; a null pointer just skips the by-name count.
    if (named) *named = byName;
    return n;
}

// The U.S. LER from its country record (0 when the record cannot be read).
static double USLer()
{
    uint8_t rec[COUNTRY_REC_BYTES];
    if (!ReadDataRecord(COUNTRY_FILE, rec, US_COUNTRY)) return 0.0;
    TCountryRecord us;
    DecodeCountryRecord(rec, &us);
    return us.LER;
}

// The result blends a standing term S and an evidence term E, with W per cent going to S. For
// example, V 30, W 40, phase 1, LER 0.5, popularity 60, an advisor of power 50 and rank 1: S = 30
// + (50+60)/2 - (50+25) = 10. With a breach, two probes and one implication, E = 10 + 2.5 + 0 =
// 12.5. The chance is 4 + 7.5 = 11.5, which truncates to 11.
int16_t ConvictionChance(TAdvisorProfile* a, int16_t probes, int16_t implications, int16_t firewall, int16_t* named)
{
    if (!a) return 0;
    // A negative count means it is counted here: the set RoomProbes among the first NumRoomClues
    // entries, capped at ADV_ROOM_PROBES.
    if (probes < 0) {
        probes = 0;
        for (int k = 0; k < a->NumRoomClues && k < ADV_ROOM_PROBES; k++)
            if (a->RoomProbes[k]) probes++;
    }
    if (implications < 0) implications = CountImplications(named);
    if (firewall < 0) firewall = a->FirewallBreached ? 1 : 0;
    // V and W are read from the values loaded from vrell.txt.
    const float V = float(VRELL_Values[0][21]);
    const float W = float(VRELL_Values[0][20]);
    const double ler = USLer();
    const int phase = VRELL_State.Phase;
    // Rank 1 adds 25 to the advisor's power, which makes him harder to convict. Other ranks up to
    // 3 add nothing, and ranks above 3 take 25 off.
    const float rankBonus = a->CabinetRank == 1 ? 25.0f : a->CabinetRank <= 3 ? 0.0f : -25.0f;
    // S is V less 10 for each phase past the first, plus the mean of the U.S. LER as a percentage
    // and the President's popularity, less the advisor's adjusted power.
    const float S = V - 10.0f * float(phase - 1) + (float(ler) * 100.0f + GameState.Popularity) / 2.0f -
                    (a->CurrentPower + rankBonus);
    float E = 0.0f;
    const int n = implications, r = probes;
    // In phases 1 and 2 the evidence is the breach, the probes and the implications; from phase 3
    // only implications count. Each count indexes its table clamped to the last entry, and a count
    // of zero gives a negative share.
    if (phase <= 2) {
        E = float(firewall ? 1 : 0) * V / 3.0f;
        if (phase <= 1) {
            static const float kProbes1[6] = {-1.0f / 6, 0.0f, 1.0f / 12, 1.0f / 6, 1.0f / 3, 2.0f / 3};
            E += V * kProbes1[r < 5 ? r : 5];
        } else {
            static const float kProbes2[6] = {-1.0f / 3, 0.0f, 1.0f / 3, 2.0f / 3, 5.0f / 6, 55.0f / 60};
            E += V * kProbes2[r < 5 ? r : 5];
        }
        static const float kImplied[6] = {-1.0f / 3, 0.0f, 1.0f / 6, 1.0f / 3, 2.0f / 3, 5.0f / 6};
        E += V * kImplied[n < 5 ? n : 5];
    } else {
        static const float kImplied3[7] = {0.0f, 1.0f / 2, 1.0f, 5.0f / 4, 17.0f / 12, 3.0f / 2, 19.0f / 12};
        E = V * kImplied3[n < 6 ? n : 6];
    }
    // The conversion to int16_t truncates toward zero.
    return int16_t(W * S / 100.0f + (100.0f - W) * E / 100.0f);
}

// ---- the accusation ------------------------------------------------------------------------

// A random advisor in office plays the scene after the accusation; with
// nobody left the President's life is taken for certain two days later.
static void AfterAccusation()
{
    if (TAdvisorProfile* o = RandomInOfficeAdvisor(-1)) PostAccusationCinematic(o->FileID, 0, 0);
    else QueueAssassinationAttempt(-1, 1.0f, NO_ADVISOR_ID, 2);
}

// The new traitor's post: the one drawn, or, when its advisor has left
// office for good, the next post held by an advisor in office (a traitor out
// of office never acts, and the game would stall).
static int8_t DrawNewTraitor()
{
    // The search starts at the drawn post and wraps modulo CABINET_POSTS. For example, a drawn 4
    // whose advisor has left office is followed by post 5.
    const int16_t drawn = RandomRange(0, 5);
    for (int k = 0; k < CABINET_POSTS; k++) {
        const int slot = (drawn + k) % CABINET_POSTS;
        const TAdvisorProfile* p = CabinetProfile(slot);
        if (p && p->Condition == ADVCOND_IN_OFFICE) return int8_t(slot);
    }
    // When no post has an advisor in office, the drawn post is kept anyway.
    return int8_t(drawn);
}

// The window fades in from SavedPalette, which AccuseAdvisor saved on entry. It stays up for
// MessageSeconds while the speaker's clip plays, then the clip is stopped before the fade-out and
// the window is freed.
static void AssessmentWindow(const TAdvisorProfile* speaker)
{
    ClearWholeScreen();
    TWindow* w = NewWindow(0, 0, 476, 100, 0, nullptr, nullptr);
    if (!w) return;
    SetWindowFlags(w, WIN_CENTRE);
    SetWindowColours(w, 0);
    OpenWindow(w);
    MW_TextAlign(MW_ALIGN_LEFT, MW_ALIGN_TOP);
    WindowText(w, 14, 14, "Impact on the Presidency Assessment:", 4);
    // The rule runs 7/8 of the inner width: 7 × (476 − 28) / 8 = 392.
    WindowLine(w, 14, 24, 7 * (476 - 28) / 8, 24, 4);
    static const char* const lines[5] = {"This unsuccessful accusation will have a strong negative",
                                         "impact. It is likely the accused will speed up any",
                                         "damaging events that have been planned for the future.",
                                         "Also, there is potential for some problems with media",
                                         "leaks and false scandals. Be prepared."};
    for (int i = 0; i < 5; i++) WindowText(w, 14, 36 + 10 * i, lines[i], 20);
    TranscriptLine("accusation: impact on the presidency assessment");
    char tail[16];
    // One of the speaker's two clips is chosen at random, with the tail ending in c or b.
    std::snprintf(tail, sizeof tail, "hs5%c.cmp", RandomRange(0, 1) ? 'c' : 'b');
    TSampleHandle voice;
    ClearSampleHandle(&voice);
    LoadSample(&voice, 1, AdvisorClip(speaker->FileID, tail).c_str(), 0, 1, SF_FREESAMPLE | SF_FREEDATA);
    FadePaletteIn(SavedPalette, FadeSteps);
    WaitSeconds(float(GameState.MessageSeconds));
    StopSample(&voice, 0);
    FadePaletteOut(FadeSteps);
    CloseWindow(w);
    FreeWindow(w);
}

// There are three outcomes: an innocent advisor, the traitor convicted, or the traitor not
// convicted. Each writes a history record whose id the queued hits carry.
void AccuseAdvisor(TAdvisorProfile* A, int16_t probes, int16_t implications, int16_t firewall)
{
    if (!A) return;
    SavePalette();
    const TAdvisorProfile* traitor = TraitorProfile();
    THistoryRec h{};
    h.Time = uint32_t(GameState.GameSeconds);
    h.EventType = ACCUSATION_EVENT_TYPE;
    h.EventCode = ACCUSATION_EVENT_CODE;
    // CausedBy names the traitor even when an innocent advisor is accused, and is -1 when no
    // traitor profile exists.
    h.CausedBy = traitor ? traitor->ID : -1;
    h.HappenedTo = A->ID;
    for (int16_t& t : h.TextIndices) t = -1;
    h.EventId = -1;
    std::memset(h.WhoKnew, 0xFF, 3);
    h.Parent = -1;
    h.Probability = 1.0;
    h.VVCaseId = -1;
    const double L = USLer();
    // The ID, post and file code are copied up front because the conviction path may free A before
    // aId is used in the hits. The snprintf keeps at most three characters of FileID.
    const int16_t aId = A->ID;
    const int16_t slot = A->CabPos;
    char code[4];
    std::snprintf(code, sizeof code, "%s", A->FileID);

    // VRELL_State.CabPos is the traitor's post, so any other post means the accused is innocent.
    if (slot != VRELL_State.CabPos) {
        TranscriptLine(std::string("accusation: ") + code + " innocent");
        // Popularity and leadership are read before RemoveAdvisor, since both hits are computed
        // from them afterwards.
        const float pop = A->Popularity, lead = A->Leadership;
        PlayVerdictCinematic(code, 0, 0);
        RemoveAdvisor(slot, ADVCOND_RESIGNED, REMOVE_NO_SCREEN | REMOVE_NO_BUTTON);
        WaitSeconds(1.0f);
        h.ResultCode = 0;
        const int32_t id = AddHistory(&h);
        // The hit is -1.2 × popularity, and a value below -100 becomes -90. For example,
        // popularity 50 gives -60, and 90 gives -108, which becomes -90.
        float hit = -1.2f * pop;
        if (hit < -100.0f) hit = -90.0f;
        QueueConsequenceEvent(id, -1, 1.0f, REASON_ACCUSATION, aId, int16_t(hit), 0, 0, 1, 1);
        // For example, leadership 60 with an LER of 0.5 gives -45 - 0.2 × (60 − 50) = -47.
        const double lhit = -0.75 * lead - 0.2 * (lead - L * 100.0);
        QueueLeadershipHit(id, -1, 1.0f, REASON_ACCUSATION, aId, int16_t(lhit), 1, 1, 0, 0);
        AfterAccusation();
    } else {
        const int16_t k = ConvictionChance(A, probes, implications, firewall, nullptr);
        // A draw r at or below k convicts, so a chance of 0 or less never convicts and 100 or more
        // always does. d is the margin of the draw.
        const int16_t r = RandomRange(1, 100);
        if (r <= k) {
            const int16_t d = int16_t(k - r);
            TranscriptLine(std::string("accusation: ") + code + " convicted");
            h.ResultCode = 1;
            const int32_t id = AddHistory(&h);
            PlayVerdictCinematic(code, 0, 1);
            const int16_t phase = VRELL_State.Phase;
            if (phase <= 2) {
                if (ReplaceAdvisor(slot)) {
                    ForgetAdvisorOnScreen(A);
                    FreeAdvisor(A);
                } else {
                    // No character of the post's gender is left in the pool:
                    // the post stays with its traitor, out of office.
                    RemoveAdvisor(slot, ADVCOND_RESIGNED, REMOVE_NO_SCREEN | REMOVE_NO_BUTTON);
                }
                // Both pointers are cleared because the profile may just have been freed.
                A = nullptr;
                ADV_CurrentAdvisor = nullptr;
                VRELL_State.CabPos = DrawNewTraitor();
                VRELL_State.AssassinationDone = 1;
                if (phase == 2) VRELL_State.CoupDone = 1;
                VRELL_CancelWholeGame = 1;
                VRELL_State.Number++;
                if (phase == 1) InitPhase2();
                else InitPhase3();
                // k is above 0 here: r is at least 1 and at most k.
                QueueConsequenceEvent(id, -1, 1.0f, REASON_CONVICTION, aId, int16_t(15.0f * d / k - 10.0f), 1, 3, 0, 0);
                QueueLeadershipHit(id, -1, 1.0f, REASON_ACCUSATION, aId, int16_t(12.0f * d / k - 2.0f), 1, 3, 0, 0);
            } else {
                RemoveAdvisor(slot, ADVCOND_RESIGNED, REMOVE_NO_SCREEN | REMOVE_NO_BUTTON);
                VRELL_State.AssassinationDone = 1;
                VRELL_State.CoupDone = 1;
            }
            // A conviction in phase 3 brings the phase to 4, which ends the traitor game;
            // otherwise the after-scene plays.
            VRELL_State.Phase++;
            EnterVrellPhase(0);
            if (VRELL_State.Phase == 4) EndVrellGame();
            else AfterAccusation();
        } else {
            const int16_t d = int16_t(r - k);
            TranscriptLine(std::string("accusation: ") + code + " not convicted");
            h.ResultCode = 0;
            const int32_t id = AddHistory(&h);
            // r is at most 100 and above k here, so 100 - k is positive.
            QueueLeadershipHit(id, -1, 1.0f, REASON_ACCUSATION, aId, int16_t(-5.0f - 35.0f * d / float(100 - k)), 1, 3, 0, 0);
            for (int s = 0; s < CABINET_POSTS; s++) {
                if (s == slot) continue;
                TAdvisorProfile* o = CabinetProfile(s);
                if (!o) continue;
                const float p = o->Popularity;
                // Every other advisor's popularity shrinks by p/1000 of itself; for example, 80
                // becomes 80 × 0.92 = 73.6.
                SetAdvisorStanding(o, STANDING_POPULARITY, p * (1.0f - p / 1000.0f), 1);
            }
            QueuePresidentScandal(int8_t(aId), 0, 0, 1, 1);
            FadePaletteOut(FadeSteps);
            PostAccusationCinematic(code, 0, 0);
            // The assessment is spoken only by another advisor still in office; it is skipped when
            // there is none.
            if (const TAdvisorProfile* o = RandomInOfficeAdvisor(slot)) AssessmentWindow(o);
        }
    }
    // Every outcome for a non-null advisor ends with the jump to the maps sector.
    CallHook(VRELL_Port.MapsJumpPoint_CLICK, static_cast<TControl*>(nullptr));
}
