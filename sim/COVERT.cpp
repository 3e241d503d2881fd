// Covert and diplomatic-pressure actions (codes 14..20).
#include <cmath>
#include <cstring>

#include "shell/cabinet.h"
#include "sim/simport.h"
#include "sim/assess.h"
#include "shell/ACTCINE.h"
#include "engine/READFLC.h"
#include "engine/VEXILGUI.h"
#include "shell/msgbox.h"
#include "engine/INIT.h"
#include "shell/gamestate.h"
#include "sim/ACTIONS.h"
#include "sim/CALCS.h"
#include "sim/QSTUFF.h"
#include "sim/RECALC.h"
#include "sim/RELATION.h"
#include "sim/UPKEEP.h"
#include "sim/simworld.h"
#include "shell/vrellstate.h"
#include "platform/crand.h"

// Carries out one covert or pressure action of codes 14 to 20 between an acting and a victim
// country and returns its outcome. ExecuteCovertEvent loads both countries into a frame, branches
// on the code to roll success and change the copies, and then clamps, recalculates, writes back,
// logs and reports through the Frame calls in a fixed order. When the United States acts, hits are
// queued through FrameQueueHit, and cabinet posts may be removed. VrellPhaseValue adds
// phase-dependent values from VRELL_Values to the scripted cases.
static const uint32_t HOUR = 3600u, DAY = 86400u;
// Wraps RandomRange as unsigned so the result can be multiplied by HOUR or DAY to make queue
// delays.
static uint32_t R(int16_t a, int16_t b) { return (uint32_t)RandomRange(a, b); }

// Returns 0 unless VRELL_State.Phase is 1 to 3; otherwise it reads one VRELL_Values cell whose row
// and column come from the chosen table's row for that phase.
static int VrellPhaseValue(bool hitValue)
{
    static const int exposure[3][2] = {{0, 4}, {1, 11}, {2, 16}};
    static const int hits[3][2] = {{0, 5}, {1, 12}, {2, 17}};
    int p = VRELL_State.Phase;
    if (p < 1 || p > 3) return 0;
    const int* e = hitValue ? hits[p - 1] : exposure[p - 1];
    return VRELL_Values[e[0]][e[1]];
}

// Returns 1 on success and 0 on failure, or when FrameBegin refuses the call. It returns -10 for a
// successful coup against the United States and -20 for a successful assassination there, and both
// of these leave before the write-back below.
int16_t ExecuteCovertEvent(uint32_t time, int32_t parent, int32_t eventId, double probability, uint8_t* whoKnew,
                           int16_t caseId, int16_t acting, int16_t victim, int16_t code, int16_t hold, uint16_t crisis,
                           uint8_t report)
{
    // The frame is static, so every call reuses the same storage; FrameBegin is given the accepted
    // code range 14 to 20.
    static TActFrame frame;
    TActFrame* f = &frame;
    if (!FrameBegin(f, time, parent, eventId, probability, whoKnew, caseId, acting, victim, code, hold, crisis,
                    report, 14, 20))
        return 0;
    FramePrepare(f, {209, 210, 212, 212});
    TCountryRecord &CA = f->C[0], &CV = f->C[1];
    TCountryNumbers &NA = f->N[0], &NV = f->N[1];
    const bool usActs = acting == US_COUNTRY, usVictim = victim == US_COUNTRY;
    TWorldRecord w;
    GetWorldRecord(&w);
    const double P = w.WorldPeaceLevel;
    const int16_t k = f->Factor, wgt = f->Weight;
    const double A = f->Anxiety;
    double G = 0.0;
    // G sums every aid kind in the victim's aid record at the actor's slot; it stays 0 when the
    // actor has no slot.
    if (f->Slot[0] >= 0)
        for (int i = 0; i < AID_KINDS; ++i) G += f->A[1].Aid[i][f->Slot[0]];
    const double AidLeverage = G * 1000000.0 * A / (CV.GNP * 0.25 * 100000.0) * wgt;
    // Example: an influence gap of 10, Anxiety 100 and weight 50 give 10*2*50/10000 = 0.1, which
    // later scales ambition and police changes by 1%.
    const double InfluenceEdge = (CA.TotalInfluence - CV.TotalInfluence) * (3.0 - A / 100.0) * wgt / 100.0 / 100.0;
    int16_t success = 0;
    std::string& news = f->News;
    bool askUS = false, yes = false;
    auto ask = [&](const std::string& q) {
        SetCursorShape(0);
        yes = AskYesNo(q.c_str()) != 0;
        SetCursorShape(CURSOR_BUSY);
        askUS = true;
    };

    if (code >= 14 && code <= 16) {
        // D grows with the code: 14 gives 2, 15 gives 4 (9/2 truncated) and 16 gives 8.
        int D = (code - 12) * (code - 12) / 2;
        int16_t S0 = RandomRange(1, 100);
        double F = f->S[1].IntelligenceBudget / 10.0 * CV.LER * NV.PoliceLevel * D;
        // Guards the division that makes E; with no spending E stays 0, while any spending against
        // a zero defence gives a huge E.
        if (F == 0.0) F = 1.0e-13;
        // An actor without a major-power slot has no espionage spending in the target.
        double spent = f->Slot[0] >= 0 ? f->A[1].EspionageSpent[f->Slot[0]] : 0.0;
        double E = spent * 500000.0 * CA.LER / F * 50.0;
        NA.Ethic = (float)(NA.Ethic * (1.0 - D / 100.0));
        double Z = CA.MilitaryInfluence / (1.0 + CV.MilitaryInfluence) + E * 10.0 / ((100.0 - wgt) / 2.5) -
                   CV.MilitaryInfluence + NV.SocialOutcry / (NV.PoliceLevel + 10.0) - 2.0;
        // The negated test also turns a NaN into 1. The cap that follows is 100/D+D: 52 for
        // sabotage, 29 for a coup and 20.5 for an assassination.
        if (!(Z >= 1.0)) Z = 1.0;
        if (Z > 100.0 / D + D) Z = 100.0 / D + D;
        CA.PeaceLevel *= 0.99;
        CV.PeaceLevel *= 0.99;
        // A scripted case (caseId not -1) never rolls below its given probability.
        if (caseId != -1 && Z < probability * 100.0) Z = probability * 100.0;
        double M = 1.0, Hm = 1.0;
        // The crisis bits are read differently by side: a US actor uses bits 1 to 4, where bits 1
        // and 2 cut Hm (the later hit scale) and bits 3 and 4 cut M, while a foreign actor uses
        // bits 0 and 1 against M.
        if (usActs) {
            if (crisis & (1 << 1)) Hm -= 0.1;
            if (crisis & (1 << 2)) {
                if (VRELL_State.CabPos >= 0) {
                    // The scandal chance in percent is 20 minus the president's power lead over
                    // Vrell; a lead of 20 or more means no scandal.
                    double T = 20.0 - (CallHook(SIM_Port.PresidentCurrentPower) - CallHook(SIM_Port.VrellPower));
                    int16_t r = RandomRange(1, 100);
                    if (r <= T) QueuePresidentScandal((int8_t)ADV_Cabinet[VRELL_State.CabPos]->ID, 0, 10, 1, 2);
                }
                Hm -= 0.1;
            }
            if (crisis & (1 << 3)) M -= 0.1;
            if (crisis & (1 << 4)) M -= 0.2;
        } else {
            if (crisis & 1) M -= 0.1;
            if (crisis & 2) M -= 0.1;
        }
        // S0 runs from 1 to 100, so trunc(Z*M) is the success chance in percent.
        bool ok = S0 <= TruncChecked(Z * M);
        if (ok) {
            success = 1;
            f->S[1].IntelligenceBudget *= 1.01;
            NA.Ambition = (float)(NA.Ambition * (1.0 + InfluenceEdge / 10.0));
            if (caseId == -1) CA.LER *= 1.0 + D * 0.025;
            if (code == ACT_SABOTAGE) {
                NV.SocialOutcry *= 1.05;
                NV.GNPGrowth *= 0.97f;
                if (CV.GNP * 0.1 >= 5000.0) CV.GNP -= 5000.0;
                else CV.GNP *= 0.95;
                CV.PeaceLevel *= 0.99;
                NV.Ambition = (float)(NV.Ambition * (1.0 + InfluenceEdge / 10.0));
                NV.PoliceLevel *= 1.0 + InfluenceEdge / 10.0;
                news = Fmt("The sabotage operation that %s ordered in %s was successful.", Who(acting, "you"),
                           Who(victim, "our nation"));
            } else if (code == ACT_COUP) {
                if (usVictim) {
                    SetCursorShape(0);
                    CallHook(SIM_Port.RemovedFromOfficeCinematic, 0);
                    return -10;
                }
                CV.PeaceLevel *= 0.95;
                char oldLetter = f->OldN[1].Ideology;
                int16_t d = RandomRange(1, 100);
                // With an actor LER of 0.6, there is a 40% chance of one unconstrained draw;
                // otherwise up to 6 draws are made, stopping at the first government friendly to
                // the actor's ideology.
                if (d > TruncChecked(CA.LER * 100.0)) DrawNewGovernment(1, &NV, f->Region[1]);
                else {
                    int tries = TruncChecked(CA.LER * 10.0);
                    if (tries < 1) tries = 1;
                    for (int i = 0; i < tries; ++i) {
                        DrawNewGovernment(0, &NV, f->Region[1]);
                        if (IdeologyAffinity(NV.Ideology, NA.Ideology) == AFF_FRIENDLY) break;
                    }
                }
                int16_t oldLeader = f->Leader[1];
                // A victim in a team whose old leader is not the United States loses its bloc, its
                // outcry is set to 100, and an envoy action is queued from victim to actor within
                // 0 to 2 days plus 0 to 23 hours.
                if ((CV.Bloc & TEAM_MASK) != 0 && oldLeader != US_COUNTRY) {
                    CV.Bloc = 0;
                    NV.SocialOutcry = 100.0;
                    uint32_t dd = R(0, 2) * DAY;
                    FrameQueue(f, ET_COUNTRY_ACTION, ACT_DIPLOMATIC_ENVOY, victim, acting, dd + R(0, 23) * HOUR);
                    // The old leader's answer is left out: as stated its entries carry an
                    // ambition of 0.0, which the queue refuses.
                }
                // The order matters: the bloc is cleared for an unfriendly ideology change first,
                // and then the next line may rejoin the actor's team if the ideologies now match.
                if (NV.Ideology != oldLetter && IdeologyAffinity(NV.Ideology, oldLetter) != AFF_FRIENDLY) CV.Bloc = 0;
                if (NV.Ideology == NA.Ideology) CV.Bloc = (uint8_t)(CA.Bloc & TEAM_MASK);
                news = Fmt("The coup d'etat that %s ordered in %s was successful.", Who(acting, "you"),
                           CountryName(victim));
            } else {
                // GAME_EndReason records the acting country before the assassination hook runs.
                if (usVictim) {
                    SetCursorShape(0);
                    GAME_EndReason = acting;
                    CallHook(SIM_Port.AssassinatePlayer, 0);
                    return -20;
                }
                if (caseId == -1) CV.LER *= 0.67;
                CV.PeaceLevel *= 0.8;
                CA.PeaceLevel *= 0.99;
                int16_t d = RandomRange(1, 100);
                // With chance equal to the actor's LER, the victim's ethic and ideology standing
                // move halfway toward the actor's. Otherwise the ethic is raised to at least its
                // region's peace level minus 1, and only for a valid region index.
                if (d <= TruncChecked(CA.LER * 100.0)) {
                    NV.Ethic = (NA.Ethic + NV.Ethic) / 2.0f;
                    CV.IdeologyStanding = (int16_t)((CA.IdeologyStanding + CV.IdeologyStanding) / 2);
                } else if (f->Region[1] >= 0 && f->Region[1] < NUM_REGIONS &&
                           NV.Ethic < RegionPeaceLevels[f->Region[1]] - 1) {
                    NV.Ethic = (float)(RegionPeaceLevels[f->Region[1]] - 1);
                }
                news = Fmt("The leader of %s is dead.", CountryName(victim));
            }
        } else {
            // On failure, fr is D/100; for example, an assassination makes fr 0.08, so an
            // unscripted actor's LER falls by 8% and the victim's rises by 8%.
            double fr = D / 100.0;
            if (caseId == -1) CA.LER *= 1.0 - fr;
            NA.Ethic = (float)(NA.Ethic * (1.0 - fr));
            CV.LER *= 1.0 + fr;
            static const char* const failed[3] = {"The sabotage attempt that %s ordered in %s has failed.",
                                                  "The coup d'etat attempt that %s sponsored in %s has failed.",
                                                  "The assassination attempt that %s ordered in %s has failed."};
            // The index is 0 to 2, because this branch only runs for codes 14 to 16.
            news = Fmt(failed[code - 14], Who(acting, "you"), Who(victim, "our nation"));
        }
        if ((report || caseId != -1) && GameState.AnimationsOn) {
            if (code == ACT_SABOTAGE) Sabotage(1);
            else if (code == ACT_COUP) CoupCinematic(1);
            else AssassinationCinematic(1);
        }
        if (usActs) {
            // X is the percent chance of staying hidden; the cap at 90 keeps at least a 10% chance
            // of exposure. For example, an unscripted actor with LER 0.5 gets X = 75, so a roll of
            // 76 to 100, 25% of rolls, exposes the affair.
            double X = CA.LER * 100.0;
            if (caseId == -1) X += 25.0;
            else X -= VrellPhaseValue(false);
            if (X > 90.0) X = 90.0;
            int16_t r = RandomRange(1, 100);
            if (r > X) {
                CA.PeaceLevel *= 0.99;
                NA.SocialOutcry *= 1.0 + D / 100.0;
                news += "  The U.S. press has reported your involvement in this affair.";
                double TI = CV.TotalInfluence, L = f->Rel;
                double hit = 0, floor = -30;
                if (code == 14) {
                    // The hit depends on the code, on success and on k and L from the frame. The
                    // floor is -20 for sabotage, -30 for a coup and -15 times k otherwise.
                    hit = k == 1 ? 3 - TI * 3 : k == 4 ? TI * -5 : k == 5 ? TI * -10 : 1 - (L - 4) * 3;
                    floor = -20;
                } else if (code == 15) {
                    if (success) hit = k == 1 ? 5 + TI : k == 4 ? (1 + TI) * -8 : k == 5 ? (1 + TI) * -15 : (L - 4) * -5 + TI;
                    else hit = k == 1 ? -1 - TI * 0.5 : k == 4 ? TI * -6 : k == 5 ? TI * -10 : (L - 4) * -2 + TI;
                    floor = -30;
                } else {
                    if (success)
                        hit = k == 1 ? (1 + TI) * (P - 2) * -1 : k == 4 ? (1 + TI) * -10 : k == 5 ? (1 + TI) * -20
                                                                                      : (L - 4) * -5 + TI;
                    else
                        hit = k == 1 ? (1 + TI) * (P - 2) * -0.5 : k == 4 ? TI * -8 : k == 5 ? TI * -15
                                                                                     : (L - 4) * -2 + TI;
                    floor = -15.0 * k;
                }
                // The hit is truncated and floored, the scripted phase value is added, and then it
                // is scaled by Hm. For example, -40 floors to -30, and Hm 0.8 then makes it -24.
                int32_t h = TruncChecked(hit);
                if (h < floor) h = (int32_t)floor;
                if (caseId != -1) h += VrellPhaseValue(true);
                h = TruncChecked(h * Hm);
                // The same hit is queued three times: within 1 to 3 hours, again after 3 to 10
                // days, and again after 15 to 20 days.
                FrameQueueHit(f, h, R(1, 3) * HOUR);
                { uint32_t a = R(1, 3) * HOUR; FrameQueueHit(f, h, a + R(3, 10) * DAY); }
                { uint32_t a = R(1, 3) * HOUR; FrameQueueHit(f, h, a + R(15, 20) * DAY); }
                if (f->Leader[1] == US_COUNTRY) CV.Bloc = 0;
            }
        }
    } else if (code == ACT_NEGOTIATE_PEACE) {
        // The news chosen below treats 0 as not at war, 1 as rejected and 2 as accepted; any other
        // result leaves the news empty and the action unsuccessful.
        int16_t r = CallHook(SIM_Port.ResolveSurrenderDemand, acting, victim);
        const char* v = Who(victim, "Our negotiator");
        const char* a = Who(acting, "you");
        if (r == 0)
            news = Fmt("\"%s was confused by the peace offer that %s made: `Since we are not at war, why should we "
                       "negotiate peace?'\"",
                       v, a);
        else if (r == 1) news = Fmt("\"%s has issued a statement rejecting the peace agreement proposed by %s.\"", v, a);
        else if (r == 2) {
            news = Fmt("\"%s has accepted the peace settlement that %s proposed.\"", v, a);
            success = 1;
        }
        if (usActs) {
            double TI = CV.TotalInfluence;
            if (success) {
                int32_t h = k == 1 ? TruncChecked(TI + 10) : k == 4 ? TruncChecked((6 - P) * 2)
                            : k == 5 ? TruncChecked((6 - P) * 4) : TruncChecked(TI + 5);
                // A success hit is queued only when it is non-zero; a failure hit is queued even
                // when it is 0.
                if (h != 0) FrameQueueHit(f, h, R(1, 3) * HOUR, 17);
            } else {
                int32_t h = (k == 1 || k == 2) ? 0 : k == 4 ? TruncChecked((6 - P) / 3) : TruncChecked((6 - P) * 0.5);
                FrameQueueHit(f, h, R(1, 3) * HOUR, 17);
            }
        }
    } else if (code == ACT_DISCOURAGE_MILITARY) {
        // The victim refuses outright when its defence share is below the actor's, unless the
        // victim is the United States.
        if (CV.DefenseShare < CA.DefenseShare && !usVictim) {
            news = Fmt("%s is unwilling to decrease their military spending, since their defense rate is lower than that "
                       "of %s.",
                       CountryName(victim), Who(acting, "our country"));
        } else {
            int16_t S0 = RandomRange(1, 100);
            double X = InfluenceEdge * 100.0;
            // The chance is floored at 10% and then capped at the actor's LER in percent, so an
            // LER below 0.1 still pulls it under 10.
            if (!(X >= 10.0)) X = 10.0;
            if (X > CA.LER * 100.0) X = CA.LER * 100.0;
            if (usVictim) {
                ask(Fmt("%s is asking us to decrease military spending in our nation.  Should we do it?", CountryName(acting)));
                // 101 always beats a roll of 1 to 100 and 0 never does, so the player's answer
                // decides the outcome.
                X = yes ? 101 : 0;
            }
            if (S0 <= TruncChecked(X)) {
                f->S[1].MilitaryThreatAnxiety *= 0.9;
                // Spending is cut by (7 - ambition)%; for example, an ambition of 4 gives a 3%
                // cut.
                CV.MilitarySpending *= 1.0 - (7.0 - NV.Ambition) / 100.0;
                CA.LER *= 1.02;
                NV.Ambition = (float)(NV.Ambition * (1.0 - InfluenceEdge / 10.0));
                NV.PoliceLevel *= 1.0 - InfluenceEdge / 10.0;
                news = Fmt("Thanks to %s, %s has decreased their military spending.", Who(acting, "you"),
                           Who(victim, "our nation"));
                success = 1;
                CV.PeaceLevel *= 1.1;
                CA.PeaceLevel *= 1.01;
                if (usActs) FrameQueueHit(f, k == 1 ? 4 : k == 4 ? 1 : k == 5 ? 0 : 2, R(1, 3) * HOUR, 18);
            } else {
                CV.LER *= 1.02;
                CA.LER *= 0.99;
                news = Fmt("The request that %s made for %s to decrease their military spending has been ignored.",
                           Who(acting, "you"), Who(victim, "our nation"));
                int32_t h = (k == 1 || k == 2) ? 1 : 0;
                if (usActs && h != 0) FrameQueueHit(f, h, R(1, 3) * HOUR, 18);
            }
        }
    } else if (code == ACT_ENCOURAGE_MILITARY) {
        if (CV.DefenseShare > CA.DefenseShare && !usVictim) {
            news = Fmt("%s may be willing to increase their military spending, if %s raises their spending first.",
                       CountryName(victim), Who(acting, "your country"));
        } else {
            int16_t S0 = RandomRange(1, 100);
            // A second roll of 1 to 36 must exceed trunc(Q). For example, a peace level of 3 gives
            // Q = 9, or 8.1 (truncated to 8) between teammates, so 28 of the 36 rolls pass. For a
            // US victim, 0 or 37 makes the answer final.
            double Q = CV.PeaceLevel * CV.PeaceLevel;
            double X = AidLeverage * 1.5;
            if ((CA.Bloc & TEAM_MASK) == (CV.Bloc & TEAM_MASK)) {
                Q *= 0.9;
                X += 10.0;
            }
            if (!(X >= 10.0)) X = 10.0;
            if (X > CA.LER * 100.0) X = CA.LER * 100.0;
            if (usVictim) {
                ask(Fmt("%s is asking us to increase military spending in our nation.  Should we do it?", CountryName(acting)));
                X = yes ? 101 : 0;
                Q = yes ? 0 : 37;
            }
            bool ok = S0 <= TruncChecked(X);
            if (ok) {
                int16_t r2 = RandomRange(1, 36);
                ok = r2 > TruncChecked(Q);
            }
            if (ok) {
                CV.MilitarySpending *= 1.0 + NV.Ambition / 100.0;
                // Military spending is capped at a third of GNP scaled by 100000.
                if (CV.MilitarySpending > CV.GNP * 100000.0 / 3.0) CV.MilitarySpending = CV.GNP * 100000.0 / 3.0;
                CA.LER *= 1.01;
                CV.PeaceLevel *= 0.95;
                CA.PeaceLevel *= 0.995;
                NV.Ambition = (float)(NV.Ambition * (1.0 + InfluenceEdge / 10.0));
                NV.PoliceLevel *= 1.0 + InfluenceEdge / 10.0;
                news = Fmt("Thanks to %s, %s has increased their military spending.", Who(acting, "you"),
                           Who(victim, "our nation"));
                success = 1;
                if (usActs) FrameQueueHit(f, k == 1 ? -10 : k == 4 ? 1 : k == 5 ? 2 : -2, R(1, 3) * HOUR, 19);
            } else {
                CV.LER *= 1.01;
                CA.LER *= 0.99;
                news = Fmt("The request that %s made for %s to increase their military spending has been ignored.",
                           Who(acting, "you"), Who(victim, "our nation"));
                if (usActs) FrameQueueHit(f, k == 1 ? -5 : (k == 4 || k == 5) ? 0 : -1, R(1, 3) * HOUR, 19);
            }
        }
    } else {
        // The world peace level is scaled down by the victim's influence, clamped to 1 to 6 and
        // stored. P keeps the value read earlier, so the hits below still use the old level.
        double p = P * (1.0 - CV.TotalInfluence / 50.0);
        if (!(p >= 1.0)) p = 1.0;
        if (p > 6.0) p = 6.0;
        w.WorldPeaceLevel = (float)p;
        PutWorldRecord(&w);
        // A victim with zero LER or efficiency gives Z = 100. Here success needs r strictly below
        // trunc(Z), which differs from the other branches' at-or-below test.
        double Z = (CV.LER == 0.0 || CV.MilitaryEfficiency == 0.0)
                       ? 100.0
                       : (CA.LER * CA.MilitaryEfficiency) / (CV.LER * CV.MilitaryEfficiency) * 50.0;
        if (Z > CA.LER * 200.0) Z = CA.LER * 200.0;
        int16_t r = RandomRange(1, 100);
        int32_t hit;
        double TI = CV.TotalInfluence;
        if (r < TruncChecked(Z)) {
            success = 1;
            CA.LER *= 1.0 + (1.0 + TI) / 100.0;
            NA.Ethic *= 0.9f;
            // Example: an actor influence of 20 gives s = 0.1, which cuts the victim's influence
            // by 10%, nuclear spending by 2e8, military spending by 2e7, manpower by 500,
            // population by 100 and GNP by 2420.
            double s = CA.MilitaryInfluence / 200.0;
            CV.MilitaryInfluence *= 1.0 - s;
            int16_t d = RandomRange(1, 8);
            if (d > TruncChecked(NV.Ambition)) {
                NV.Ambition *= 0.95f;
                CV.LER *= 0.9;
            }
            CV.MilitaryInfluence = AtLeastChecked(CV.MilitaryInfluence, 0.0);
            CV.NuclearSpending = AtLeastChecked(CV.NuclearSpending - s * 2000000000.0, 0.0);
            CV.MilitarySpending = AtLeastChecked(CV.MilitarySpending - s * 200000000.0, 0.0);
            // A small army goes to nothing, not around the clock.
            NV.Manpower = (uint32_t)TruncChecked((double)NV.Manpower - s * 5000.0, 0);
            NV.Population = AtLeastChecked(NV.Population - s * 1000.0, 0.0);
            CV.GNP = AtLeastChecked(CV.GNP - (s * 2000000000.0 + s * 200000000.0) * 1.1 / 100000.0, 0.0);
            // Efficiency is set to 0 once no manpower remains, rather than being taken from the
            // ratio.
            CV.MilitaryEfficiency =
                NV.Manpower != 0 ? EconomicRatioRoot(CV.MilitarySpending, NV.Manpower, w.WorldMilitarySpending,
                                                     w.WorldManpower)
                                 : 0.0;
            // Only nuclear levels 1 and 2 can drop, by one step, with chance equal to the actor's
            // LER.
            if (CV.NuclearWeaponsLevel == 1 || CV.NuclearWeaponsLevel == 2) {
                int16_t d2 = RandomRange(1, 100);
                if (d2 <= TruncChecked(CA.LER * 100.0)) CV.NuclearWeaponsLevel--;
            }
            CV.PeaceLevel *= 0.9;
            CA.PeaceLevel *= 0.99;
            news = Fmt("%s is extremely upset by the military strike that %s made against them.",
                       Who(victim, "The general public"), Who(acting, "we"));
            // std::max bounds the loss at -20 for k == 4 and at -80 otherwise.
            hit = (k == 1 || k == 2) ? TruncChecked((NV.Ambition - P) * 4.0)
                  : k == 4 ? std::max(TruncChecked((1 + TI) * -3.0), -20) : std::max(TruncChecked((1 + TI) * -10.0), -80);
        } else {
            NA.Ambition *= 1.05f;
            NV.PoliceLevel *= 1.01;
            CA.LER *= 0.95;
            NA.Ethic *= 0.95f;
            CV.LER *= 1.1;
            news = Fmt("The surgical strike attempt that %s attempted on a target in %s was a failure.", Who(acting, "we"),
                       Who(victim, "our nation"));
            hit = (k == 1 || k == 2) ? TruncChecked(P * -2.0)
                  : k == 4 ? std::max(TruncChecked(TI * -20.0), -20) : std::max(TruncChecked(TI * -32.0), -50);
        }
        if (usActs) {
            FrameQueueHit(f, hit, R(1, 3) * HOUR, 20);
            uint32_t a = R(5, 8) * HOUR;
            // The second hit follows 5 to 8 hours plus 3 to 10 days after the action.
            FrameQueueHit(f, hit, a + R(3, 10) * DAY, 20);
        }
        // A victim led by the actor leaves its bloc after a strike.
        if (f->Leader[1] == acting) CV.Bloc = 0;
        if ((report || caseId != -1) && GameState.AnimationsOn) SurgStrike(1);
    }
    (void)askUS;

    // The figures are clamped and recalculated before FrameWriteBack, so the stored records hold
    // the adjusted values. The world figures, history, report, reload and aftermath then follow in
    // that order.
    ClampCountryAttributes(f->C, f->N, f->S);
    RecalcCountryFigures(f->C, f->N);
    FrameWriteBack(f, 213, 214, 0, 0);
    FrameWorldFigures(f, code == ACT_SURGICAL_STRIKE ? PEACE_SURGICAL : PEACE_INCREMENTAL);
    FrameHistory(f, success, 0, 218);
    if (report || usVictim) {
        // The sound argument is 0 when the United States is either party and 1 otherwise.
        CallHook(SIM_Port.PlayMapSound, usActs || usVictim ? 0 : 1);
        FrameReport(f, Fmt("\"%s  %s\"", news.c_str(), MSG_SummaryNote), usActs ? MSG_USColour : MSG_ForeignColour);
    }
    FrameReload(f);
    FrameAftermath(f, success);
    // The animation's playing flag is saved before any cabinet removal, so it can be restored once
    // the palette fades back in.
    uint8_t wasPlaying = CurFlic ? CurFlic->IsPlaying : 0;
    bool removed = false;
    // An unscripted US action with Rel of 5 or more risks the state post with chance 1 minus LER.
    // An assassination also risks the CIA post on its own roll.
    if (usActs && caseId == -1 && f->Rel >= 5 && (code == 14 || code == 15 || code == 16 || code == 20)) {
        int16_t d = RandomRange(1, 100);
        if (d > TruncChecked(CA.LER * 100.0) && RemoveCabinetPost(POST_STATE, 2, 5)) removed = true;
        if (code == 16) {
            int16_t d2 = RandomRange(1, 100);
            if (d2 > TruncChecked(CA.LER * 100.0) && RemoveCabinetPost(POST_CIA, 2, 5)) removed = true;
        }
    }
    if (code == ACT_ASSASSINATE_LEADER && usVictim && !success) {
        int16_t d = RandomRange(1, 100);
        bool any = false;
        for (int16_t p = 1; p <= 5; ++p) any = any || PostInOffice(p);
        // d < 15 gives a 14% chance; the loop ends because at least one of posts 1 to 5 was found
        // in office.
        if (d < 15 && any) {
            int16_t p;
            do {
                p = RandomRange(1, 5);
            } while (!PostInOffice(p));
            if (RemoveCabinetPost(p, 1, 5)) removed = true;
        }
    }
    if (removed) {
        FadePaletteIn(SavedPalette, FadeSteps);
        if (CurFlic) CurFlic->IsPlaying = wasPlaying;
    }
    SetCursorShape(0);
    return success;
}
