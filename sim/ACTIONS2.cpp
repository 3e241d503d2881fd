// Economic actions (codes 8..13): trade measures, arms to rebels, espionage.
#include <cmath>

#include "shell/cabinet.h"
#include "sim/simport.h"
#include "shell/ACTCINE.h"
#include "engine/VEXILGUI.h"
#include "engine/INIT.h"
#include "engine/INTRFAC5.h"
#include "shell/gamestate.h"
#include "sim/ACTIONS.h"
#include "sim/QSTUFF.h"
#include "sim/RECALC.h"
#include "sim/simworld.h"
#include "shell/vrellstate.h"
#include "platform/crand.h"

// Indexed by the new trade status, 1..4; codes 8..11 map to statuses 4..1 below, so index 0 is
// never used. Status 4 is also the assumed old status when the actor has no slot.
static const char* const TradeVerbs[5] = {"", "blocked trade with", "restricted trade with", "regulated trade with",
                                          "granted Most-Favored Nation status to"};

// The traitor phase's exposure and hit values.
static int VrellPhaseValue(bool hitValue)
{
    // Each pair is a row and column into VRELL_Values, one row per traitor phase 1..3. The
    // exposure table and the hit table differ only in the column.
    static const int exposure[3][2] = {{0, 4}, {1, 11}, {2, 16}};
    static const int hits[3][2] = {{0, 5}, {1, 12}, {2, 17}};
    int p = VRELL_State.Phase;
    // Any phase outside 1..3 gives 0, so outside the traitor's phases neither the exposure odds
    // nor the hits are changed.
    if (p < 1 || p > 3) return 0;
    const int* e = hitValue ? hits[p - 1] : exposure[p - 1];
    return VRELL_Values[e[0]][e[1]];
}

static bool Exposed(int16_t caseId, double usLER)
{
    // T is the percentage that stays hidden. For example, LER 0.6 gives 60; with caseId -1 it
    // becomes 85, so a roll of 86..100 (15%) exposes the action.
    double T = usLER * 100.0;
    if (caseId == -1) T += 25.0;
    else T -= VrellPhaseValue(false);
    // The cap at 90 leaves rolls 91..100 exposing in every case. A T below 1, from a large phase
    // value, exposes on every roll.
    if (T > 90.0) T = 90.0;
    int16_t r = RandomRange(1, 100);
    return r > T;
}

int16_t ExecuteEconomicEvent(uint32_t time, int32_t parent, int32_t eventId, double probability, uint8_t* whoKnew,
                             int16_t caseId, int16_t acting, int16_t victim, int16_t code, int16_t hold,
                             uint16_t crisis, uint8_t report)
{
    // Every call reuses this one static frame. A nested call would overwrite the frame of the call
    // already in progress.
    static TActFrame frame;
    TActFrame* f = &frame;
    if (!FrameBegin(f, time, parent, eventId, probability, whoKnew, caseId, acting, victim, code, hold, crisis,
                    report, 8, 13))
        return 0;
    // Every code except arms to rebels needs the actor to hold a major-power slot. Without one,
    // the call gives the event id back and fails before any record is read.
    if (code != ACT_ARMS_TO_REBELS && MajorPowerSlot(acting) == -1) {
        QSTUFF_GiveBackEventId = 1;
        return 0;
    }
    // These are the exit codes for failed reads: assets 209, more-numbers 210, and 212 for both
    // strategy records.
    FramePrepare(f, {209, 210, 212, 212});
    TCountryRecord &CA = f->C[0], &CV = f->C[1];
    TCountryNumbers &NA = f->N[0], &NV = f->N[1];
    const bool usActs = acting == US_COUNTRY, usVictim = victim == US_COUNTRY;
    const int16_t H = f->Factor;
    // Per-major-power slots; a negative value means no entry, so each array access below is
    // guarded by sa >= 0 or sv >= 0.
    const int16_t sa = f->Slot[0], sv = f->Slot[1];
    // g scales the odds of the arms sale and h scales the popularity hit. Crisis bits lower them
    // in steps of 0.1 or 0.2.
    double g = 1.0, h = 1.0;
    int16_t result = 1;
    std::string text;
    TWorldRecord w;
    GetWorldRecord(&w);
    // The U.S. LER is taken from whichever working copy holds the U.S., otherwise from the
    // summary. It is 0 when there is no summary.
    double usLER = usActs ? CA.LER : usVictim ? CV.LER : (CUR_USSummary ? CUR_USSummary->LER : 0.0);

    if (code >= 8 && code <= 11) {
        // Trade codes map down: code 8 gives status 4 and code 11 gives status 1. For example,
        // code 10 gives 2.
        int newStatus = 4 - (code - 8);
        // This is the victim's recorded status toward the actor's slot. Going from 4 to 2 makes d
        // = -2 on the next lines.
        int old = sa >= 0 ? f->M[1].TradeStatus[sa] : 4;
        if (code == ACT_BLOCK_TRADE) {
            // One roll in four cuts the victim's ambition by 20%; the other three raise it by 5%.
            int16_t d = RandomRange(1, 4);
            NV.Ambition *= d == 1 ? 0.8f : 1.05f;
        }
        int d = newStatus - old;
        if (d == 0) {
            text = Fmt("%s has expressed confusion regarding their supposedly `new' trade status with %s, since it did "
                       "not change.",
                       Who(victim, "The Department of Commerce"), Who(acting, "you"));
        } else {
            // Each side's factor comes from the other side's economic influence and strategic
            // base. For example, with d = -2, influence 30 and base 2: 1 - 2 * 0.1 * 2 = 0.6, so
            // the actor's GNP falls by 40%.
            double ka = 1.0 + d * (CV.EconomicInfluence / 300.0) * (CV.StrategicBase * 0.5 + 1.0);
            double kv = 1.0 + d * (CA.EconomicInfluence / 300.0) * (CA.StrategicBase * 0.5 + 1.0);
            CA.GNP *= ka;
            // Growth is scaled only while it is below 3.5%, so faster growers keep their rate.
            if (NA.GNPGrowth < 0.035f) NA.GNPGrowth = (float)(NA.GNPGrowth * ka);
            CV.GNP *= kv;
            if (NV.GNPGrowth < 0.035f) NV.GNPGrowth = (float)(NV.GNPGrowth * kv);
            double ta = CA.TotalInfluence / 300.0, tv = CV.TotalInfluence / 300.0;
            // At relation 2 or lower, a worsening raises the actor's LER and lowers the victim's,
            // and an improvement does the reverse. Above 4, a worsening lowers both and an
            // improvement raises both. Levels 3 and 4 leave LER unchanged.
            if (f->Rel <= 2) {
                CA.LER *= d < 0 ? 1.0 + tv : 1.0 - tv;
                CV.LER *= d < 0 ? 1.0 - ta : 1.0 + ta;
            } else if (f->Rel > 4) {
                CA.LER *= d < 0 ? 1.0 - tv : 1.0 + tv;
                CV.LER *= d < 0 ? 1.0 - ta : 1.0 + ta;
            }
            text = Fmt("%s has %s %s.", Who(acting, "Our nation"), TradeVerbs[newStatus], Who(victim, "our country"));
            if (sv >= 0) {
                // The actor's own record moves down only one step per action, never below 1, while
                // an improvement jumps straight to the new status. The victim's record always
                // takes the new status.
                if (d < 0) {
                    if (f->M[0].TradeStatus[sv] > 1) f->M[0].TradeStatus[sv]--;
                } else {
                    f->M[0].TradeStatus[sv] = (uint8_t)newStatus;
                }
            }
            if (sa >= 0) f->M[1].TradeStatus[sa] = (uint8_t)newStatus;
            if (usActs || usVictim) {
                // The hit is chosen by Factor and its sign flips between a worsening and an
                // improvement. For example, H = 5 gives -6 on a cut and 2 on an improvement. It
                // falls due 1 to 3 hours later.
                int32_t hit = d < 0 ? (H == 1 ? 3 : H == 4 ? -3 : H == 5 ? -6 : 2)
                                    : (H == 1 ? -3 : H == 4 ? 1 : H == 5 ? 2 : -2);
                FrameQueueHit(f, hit, (uint32_t)RandomRange(1, 3) * 3600u);
            }
        }
    } else if (code == ACT_ARMS_TO_REBELS) {
        // Military influence below 1 is raised to 1, so the ratio below cannot blow up on a tiny
        // divisor.
        double MIv = CV.MilitaryInfluence < 1.0 ? 1.0 : CV.MilitaryInfluence;
        double Y;
        // A zero peace or police level would divide by zero, so the chance is simply 100.
        // Otherwise the base ratio is raised to two floors and then capped at LER * 100. The cap
        // comes last and wins: floors of 40 with LER 0.3 give 30.
        if (CV.PeaceLevel != 0.0 && NV.PoliceLevel != 0.0) {
            Y = CA.MilitaryInfluence / MIv * NV.SocialOutcry * (1.0 - CV.LER) / NV.PoliceLevel / CV.PeaceLevel;
            Y = std::max(Y, CA.MilitaryInfluence - MIv * 0.5 * NA.Ethic);
            Y = std::max(Y, NV.SocialOutcry / 10.0 - 2.0);
            Y = std::min(Y, CA.LER * 100.0);
        } else {
            Y = 100.0;
        }
        // For a case, the probability passed in is a lower bound on the chance.
        if (caseId != -1 && Y < probability) Y = probability;
        if (usActs) {
            if (crisis & 8) g -= 0.1;
            if (crisis & 2) h -= 0.1;
            if (crisis & 4) {
                // The scandal chance is 20 minus the gap between presidential and traitor power.
                // It is only queued when the traitor holds a cabinet position.
                double s = 20.0 - (CallHook(SIM_Port.PresidentCurrentPower) - CallHook(SIM_Port.VrellPower));
                int16_t r = RandomRange(1, 100);
                if (r <= s && VRELL_State.CabPos >= 0)
                    QueuePresidentScandal((int8_t)ADV_Cabinet[VRELL_State.CabPos]->ID, 0, 10, 1, 2);
                h -= 0.1;
            }
            if (crisis & 16) g -= 0.2;
        } else {
            if (crisis & 2) g -= 0.1;
            if (crisis & 1) g -= 0.1;
        }
        // For example, with crisis bits 8 and 16 set, g = 0.7 and a chance of 50 becomes 35.
        Y = g * Y;
        int16_t r = RandomRange(1, 100);
        // All LER and outcry shifts scale with how far world peace is below 7. With peace 3, q =
        // 4: a success raises outcry by 4%, cuts the victim's LER by 4%, and, outside a case,
        // raises the actor's LER by 2%.
        double q = 7.0 - w.WorldPeaceLevel;
        const char* who = usActs ? "The CIA" : CountryName(acting);
        const char* vic = Who(victim, "our country");
        // A truncated Y of 100 or more always succeeds, and a Y below 1 never does.
        if (r <= TruncChecked(Y)) {
            result = 1;
            NV.SocialOutcry *= 1.0 + q / 100.0;
            CV.LER *= 1.0 - q / 100.0;
            if (caseId == -1) CA.LER *= 1.0 + q / 200.0;
            text = Fmt("%s sold a large number of weapons to rebel forces in %s.", who, vic);
        } else {
            result = 0;
            CV.LER *= 1.0 + q / 300.0;
            CA.LER *= 1.0 - q / 300.0;
            text = Fmt("%s failed in an attempt to sell weapons to rebels in %s.", who, vic);
        }
        // The actor's ethic drops by 5% whether the sale succeeds or fails.
        NA.Ethic *= 0.95f;
        if (usActs && Exposed(caseId, usLER)) {
            text += "  The U.S. press has reported your involvement in this affair.";
            double TIv = CV.TotalInfluence;
            // For example, H = 5 with victim influence 2 gives -30, and H = 1 with influence 1
            // gives -1.
            double hit = H == 1 ? 2.0 - TIv * 3.0 : H == 4 ? TIv * -5.0 : H == 5 ? (TIv + 1.0) * -10.0
                                                                               : NV.Ambition - TIv * 3.0;
            int32_t k = TruncChecked(hit);
            if (caseId != -1) k += VrellPhaseValue(true);
            FrameQueueHit(f, TruncChecked(k * h), (uint32_t)RandomRange(1, 3) * 3600u);
            // When the U.S. leads the victim's team, the exposed sale drops the victim out of its
            // bloc.
            if (f->Leader[1] == US_COUNTRY) CV.Bloc = 0;
        }
    } else {
        if (usActs) {
            if (crisis & 2) h -= 0.1;
            if (crisis & 4) h -= 0.1;
        }
        // The new spending arrives in hold. Without an actor slot, the old spending counts as 0
        // and nothing is stored.
        int32_t oldSpent = sa >= 0 ? f->A[1].EspionageSpent[sa] : 0;
        int32_t newSpent = hold;
        if (sa >= 0) f->A[1].EspionageSpent[sa] = hold;
        if (newSpent != 0) {
            // This is an integer division. Going from 10 to 30 gives 20/30 = 0, leaving the budget
            // as it is. Going from 30 to 10 gives -2, which scales it by 1/3. Going from 0 to 10
            // gives 1, which scales it by 4/3.
            int32_t k = (newSpent - oldSpent) / newSpent;
            // A deep cut would turn the budget negative: it stops at nothing.
            f->S[1].IntelligenceBudget = AtLeastChecked(f->S[1].IntelligenceBudget * (1.0 + k / 3.0), 0.0);
        }
        char money[64];
        // Spending is kept in millions, hence the factor of 1e6 for the printed amount.
        FormatScaledDollars(((double)newSpent - oldSpent) * 1000000.0, money);
        const char* dir = oldSpent < newSpent ? "increased" : "decreased";
        if (usActs) text = Fmt("We have %s our intelligence budget in %s by %s.", dir, CountryName(victim), money);
        else
            text = Fmt("%s has %s their intelligence budget in %s by %s.", CountryName(acting), dir,
                       CountryName(victim), money);
        if (usActs && Exposed(caseId, usLER)) {
            text += "  The media have discovered the changes.";
            // The hit depends on Factor and the victim's ambition; H = 4 always gives -1.
            int32_t k = H == 1 ? TruncChecked(NV.Ambition - 1.0) : H == 4 ? -1 : H == 5 ? TruncChecked(NV.Ambition - 5.0)
                                                                                       : TruncChecked(NV.Ambition - 2.0);
            if (caseId != -1) k += VrellPhaseValue(true);
            FrameQueueHit(f, TruncChecked(k * h), (uint32_t)RandomRange(1, 3) * 3600u);
        }
        // The espionage animation plays for a reported action or a case, and only when animations
        // are on.
        if ((report || caseId != -1) && GameState.AnimationsOn) Espionage(1);
    }

    // Clamping comes before the recalculation, so the written records stay within limits and their
    // derived figures match the clamped values.
    ClampCountryAttributes(f->C, f->N, f->S);
    RecalcCountryFigures(f->C, f->N);
    FrameWriteBack(f, 213, 214, 212, 212);
    FrameWorldFigures(f, PEACE_INCREMENTAL);
    // Only espionage records a damage figure in the history, namely the new spending.
    FrameHistory(f, result, code == ACT_ESPIONAGE ? hold : 0, 218);
    // A report is shown when requested, and always when the U.S. is the victim. Map sound 0 is
    // used when the U.S. is involved, 1 otherwise.
    if (report || usVictim) {
        CallHook(SIM_Port.PlayMapSound, usActs || usVictim ? 0 : 1);
        // Espionage reports leave out the summary note.
        std::string msg = code == ACT_ESPIONAGE ? Fmt("\"%s\"", text.c_str())
                                                : Fmt("\"%s  %s\"", text.c_str(), MSG_SummaryNote);
        FrameReport(f, msg, usActs ? 20 : MSG_ForeignColour);
    }
    FrameReload(f);
    FrameAftermath(f, result);
    // After a U.S. trade block against a partner above relation 4, outside a case, the State and
    // Economic posts each roll separately. A post is at risk when the roll exceeds LER * 100: LER
    // 0.7 gives 30% each. The palette is faded back in only if someone was removed.
    if (usActs && code == ACT_BLOCK_TRADE && f->Rel > 4 && caseId == -1) {
        bool removed = false;
        int16_t d = RandomRange(1, 100);
        if (TruncChecked(CA.LER * 100.0) < d && RemoveCabinetPost(POST_STATE, 2, 1)) removed = true;
        int16_t d2 = RandomRange(1, 100);
        if (TruncChecked(CA.LER * 100.0) < d2 && RemoveCabinetPost(POST_ECONOMIC, 2, 1)) removed = true;
        if (removed) FadePaletteIn(SavedPalette, FadeSteps);
    }
    SetCursorShape(0);
    return result;
}
