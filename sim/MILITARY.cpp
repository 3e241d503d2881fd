// Military and nuclear actions (codes 21..24).
#include <cmath>
#include <cstring>

#include "shell/cabinet.h"
#include "sim/simwork.h"
#include "sim/simport.h"
#include "shell/ACTCINE.h"
#include "engine/READFLC.h"
#include "engine/VEXILGUI.h"
#include "shell/msgbox.h"
#include "platform/mw_input.h"
#include "platform/fatal.h"
#include "engine/INIT.h"
#include "shell/datastore.h"
#include "shell/gamestate.h"
#include "sim/ACTIONS.h"
#include "sim/COMBAT.h"
#include "sim/QSTUFF.h"
#include "sim/RECALC.h"
#include "sim/simworld.h"
#include "platform/crand.h"

// Seconds in an hour and in a day. Queued delays are random counts of these.
static const uint32_t HOUR = 3600u, DAY = 86400u;

// Share of economic output spent on nuclear programmes, with zero GNP giving 0. Spending 200000
// against GNP 10 gives 200000 / 1000000 = 0.2, printed as 20.00% below.
static double NuclearShare(const TCountryRecord& c)
{
    return c.GNP == 0.0 ? 0.0 : c.NuclearSpending / (c.GNP * 100000.0);
}

// A negative hit of an attack is halved unless both sides share a leader.
static int32_t HalveUnlessSameLeader(const TActFrame* f, int32_t hit)
{
    // Integer halving rounds toward zero: -7 becomes -3. Positive hits are untouched, and a
    // Leader[0] of -1 never counts as shared.
    if (hit < 0 && !(f->Leader[0] != -1 && f->Leader[0] == f->Leader[1])) hit /= 2;
    return hit;
}

// Unsigned wrapper over RandomRange, used to build delays in seconds.
static uint32_t R(int16_t a, int16_t b) { return (uint32_t)RandomRange(a, b); }

// Carries out one queued action with code 21..24 between acting and victim. Order: FrameBegin (0
// aborts), FramePrepare, per-code edits, clamp and recalc, write-back, world figures, history,
// report, reload, reactions, nuclear clean-up, then cabinet removals. Returns 1 on success, else
// 0.
int16_t ExecuteMilitaryEvent(uint32_t time, int32_t parent, int32_t eventId, double probability, uint8_t* whoKnew,
                             int16_t caseId, int16_t acting, int16_t victim, int16_t code, int16_t hold,
                             uint16_t crisis, uint8_t report)
{
    // One static frame is shared by every call, so a nested call would share it too.
    static TActFrame frame;
    TActFrame* f = &frame;
    if (!FrameBegin(f, time, parent, eventId, probability, whoKnew, caseId, acting, victim, code, hold, crisis,
                    report, 21, 24))
        return 0;
    FramePrepare(f, {209, 210, 208, 212});
    // Index 0 of the frame arrays is the actor and 1 the victim. Edits go to these copies until
    // FrameWriteBack.
    TCountryRecord &CA = f->C[0], &CV = f->C[1];
    TCountryNumbers &NA = f->N[0], &NV = f->N[1];
    const bool usActs = acting == US_COUNTRY, usVictim = victim == US_COUNTRY;
    TWorldRecord w;
    GetWorldRecord(&w);
    const double P = w.WorldPeaceLevel;
    int16_t factor = f->Factor;
    int16_t success = 0;
    bool nuclear = false, nukeOnUS = false;
    double killedFraction = 0.0;

    if (code == ACT_ATTACK) {
        // A StartWar result of 1 means an invasion and 0 means exercises. Any other result leaves
        // only the common clamp and reporting steps.
        int16_t war = StartWar(parent, 1.0, nullptr, acting, victim);
        if (war == 1) {
            f->News = Fmt("%s has just invaded %s.", Who(acting, "Our country"), Who(victim, "our country"));
            success = 1;
            if (usActs) {
                // Example: factor 4, TotalInfluence 10 and P 3 give -(15 * 3) = -45, floored at
                // -30.
                double hit = factor == 1 ? -((CV.MilitaryInfluence + 10.0) * (P - 1.0)) / 3.0
                             : factor == 4 ? std::max(-(CV.TotalInfluence + 5.0) * P, -30.0)
                             : factor == 5 ? std::max(-(CV.TotalInfluence + 10.0) * P, -40.0)
                                           : (NV.Ambition - P) * 6.0;
                int32_t k = HalveUnlessSameLeader(f, TruncChecked(hit));
                // The same hit k is queued three times: within 1..3 hours, after 3..10 days plus
                // 5..8 hours, and after 15..20 days plus 5..8 hours.
                FrameQueueHit(f, k, R(1, 3) * HOUR, 21);
                uint32_t h2 = R(5, 8) * HOUR;
                FrameQueueHit(f, k, h2 + R(3, 10) * DAY, 21);
                uint32_t h3 = R(5, 8) * HOUR;
                FrameQueueHit(f, k, h3 + R(15, 20) * DAY, 21);
            }
        } else if (war == 0) {
            f->News = Fmt("%s conducted military exercises near %s.", Who(acting, "Our forces"), Who(victim, "our country"));
            if (usActs) {
                // Example: factor 1 with P 4 gives (4 - 2) * -4 = -8.
                double hit = factor == 1 ? (P - 2.0) * -4.0
                             : factor == 4 ? std::max(-(CV.TotalInfluence + 4.0) * P * 0.5, -20.0)
                             : factor == 5 ? std::max(-(CV.TotalInfluence + 4.0) * P, -40.0)
                                           : -P;
                FrameQueueHit(f, HalveUnlessSameLeader(f, TruncChecked(hit)), R(1, 3) * HOUR, 21);
            }
        }
    } else if (code == ACT_DISCOURAGE_NUCLEAR) {
        double V = NuclearShare(CV), A = NuclearShare(CA);
        int16_t d0 = RandomRange(1, 100);
        // The victim considers a cut only if its share is at least the actor's or it is the U.S.
        // Its nuclear level must not be below its ambition, and a d100 must roll 10 or more.
        bool willing = (V >= A || usVictim) && !(CV.NuclearWeaponsLevel < NV.Ambition) && d0 >= 10;
        if (!willing) {
            f->News = Fmt("%s is unwilling to cut their nuclear spending, despite the efforts of %s.", CountryName(victim),
                          Who(acting, "our ambassador"));
        } else {
            int32_t D = RandomRange(1, 100);
            // A U.S. victim is asked instead of rolling. Yes forces D to 0, which passes any
            // threshold of 0 or more. No uses the combined nuclear influence minus anxiety plus 1.
            if (usVictim) {
                SetCursorShape(0);
                bool yes = AskYesNo(Fmt("%s is asking us to decrease nuclear spending in our nation.  Should we do it?",
                                        CountryName(acting)).c_str()) != 0;
                SetCursorShape(CURSOR_BUSY);
                D = yes ? 0 : TruncChecked(CV.NuclearInfluence + CA.NuclearInfluence - f->Anxiety + 1.0);
            }
            // Example: anxiety 40 and ambition 4 give 60/3 + 10 = 30, so D of 30 or less succeeds.
            int32_t T = TruncChecked((100.0 - f->S[1].NuclearThreatAnxiety) / (7.0 - NV.Ambition) + 10.0);
            if (D <= T) {
                NV.Ambition *= 0.98f;
                CV.NuclearSpending *= 0.95;
                CA.NuclearSpending *= 0.95;
                NV.Warheads = (int16_t)TruncChecked(NV.Warheads * 0.95);
                NA.Warheads = (int16_t)TruncChecked(NA.Warheads * 0.95);
                // Each LER boost applies only while that LER is below 15% of world peace.
                if (P * 0.15 > CA.LER) CA.LER *= 1.05;
                if (P * 0.15 > CV.LER) CV.LER *= 1.03;
                CA.PeaceLevel *= 1.05;
                CV.PeaceLevel *= 1.05;
                NA.Ethic *= 1.05f;
                NV.Ethic *= 1.05f;
                f->News = Fmt("Thanks to %s, %s has decreased its nuclear spending.", Who(acting, "you"),
                              Who(victim, "our government"));
                success = 1;
                // A U.S. actor's hit is its updated ethic truncated: 3 * 1.05 = 3.15 gives 3.
                if (usActs) FrameQueueHit(f, TruncChecked(NA.Ethic), R(1, 3) * HOUR, 22);
            } else {
                CV.LER *= 1.02;
                if (CA.LER > 0.4) CA.LER *= 0.995;
                CA.PeaceLevel *= 1.01;
                NA.Ethic *= 1.01f;
                f->News = Fmt("The request that %s made for %s to decrease their nuclear spending has been ignored.",
                              Who(acting, "you"), Who(victim, "our government"));
                if (usActs) FrameQueueHit(f, TruncChecked(NA.Ethic * 0.25), R(1, 3) * HOUR, 22);
            }
        }
    } else if (code == ACT_ENCOURAGE_NUCLEAR) {
        double V = NuclearShare(CV), A = NuclearShare(CA);
        // A victim already outspending the actor refuses outright, unless it is the U.S., which is
        // asked.
        if (V > A && !usVictim) {
            f->News = Fmt("%s points out that they are already spending %.2f%% of economic output on their nuclear "
                          "program, versus %.2f%% in %s.  %s is unwilling to consider an increase until %s takes the "
                          "lead by spending more on its own program.",
                          CountryName(victim), V * 100.0, A * 100.0, Who(acting, "your country"), CountryName(victim),
                          Who(acting, "your country"));
        } else {
            int32_t D = RandomRange(1, 100);
            if (usVictim) {
                SetCursorShape(0);
                bool yes = AskYesNo(Fmt("%s is asking us to increase nuclear spending in our nation.  Should we do it?",
                                        CountryName(acting)).c_str()) != 0;
                SetCursorShape(CURSOR_BUSY);
                D = yes ? 0 : TruncChecked(CV.NuclearInfluence + CA.NuclearInfluence - f->Anxiety + 1.0);
            }
            // Success needs D strictly below anxiety minus 20. With anxiety 50, D must be 29 or
            // less.
            int32_t T = TruncChecked(f->Anxiety - 20.0);
            if (D < T) {
                NV.Ambition *= 1.02f;
                // Spending grows by half the share gap: shares 0.1 and 0.3 give a factor of 1.1.
                CV.NuclearSpending *= std::fabs(A - V) * 0.5 + 1.0;
                // As stated: a low-LER actor's LER is multiplied by (1.1 - 4P), which the clamp ends at 0.
                if (CA.LER < 0.4) CA.LER *= 1.1 - P * 4.0;
                f->News = Fmt("Thanks to %s, %s has increased their nuclear spending.", Who(acting, "you"),
                              Who(victim, "our nation"));
                success = 1;
                // Example: an actor ethic of 1.5 gives a hit of 0.5, truncated to 0.
                if (usActs) FrameQueueHit(f, TruncChecked(2.0 - NA.Ethic), R(1, 3) * HOUR, 23);
            } else {
                CV.LER *= 1.02;
                if (CA.LER > 0.4) CA.LER *= 0.99;
                f->News = Fmt("The request that %s made for %s to increase their nuclear spending has been ignored.",
                              Who(acting, "you"), Who(victim, "our government"));
                if (usActs) FrameQueueHit(f, TruncChecked(-(NA.Ethic * 0.5 + 1.0)), R(1, 3) * HOUR, 23);
            }
        }
        // After any encourage attempt, even a refusal, an actor ethic above 2 decays by 5%.
        if (NA.Ethic > 2.0f) NA.Ethic *= 0.95f;
    } else {
        // Any other code is handled as a nuclear strike, and it always counts as a success.
        success = 1;
        nuclear = true;
        // W is the number of warheads fired: hold capped by the actor's stock and floored at 0.
        int32_t W = hold < NA.Warheads ? hold : NA.Warheads;
        if (W < 0) W = 0;
        int32_t retal = 0;
        if (usVictim) {
            nukeOnUS = true;
            // If W exceeds 90% of the U.S. stock, only 10% of the stock survives. Stock 100 with W
            // 95 leaves 10; otherwise W is subtracted.
            if (W > TruncChecked(NV.Warheads * 0.9)) NV.Warheads = (int16_t)TruncChecked(NV.Warheads * 0.1);
            else NV.Warheads = (int16_t)(NV.Warheads - W);
            TSampleHandle s;
            std::string clip = Fmt("%ssyswarn1.cmp", GameConfig.SysVoiceDir);
            // The warning clip is played to its end only when LoadSample returns 0.
            if (LoadSample(&s, 1, clip.c_str(), 0, 1, SF_FREESAMPLE | SF_FREEDATA) == 0) {
                FlushEvents(10);
                WaitSample(&s, 1);
                StopSample(&s, 0);
            }
            MW_SetEventMask(15);
        } else {
            int16_t outcome = NuclearStrikeOutcome(24, CV.NuclearWeaponsLevel, NV.Ethic, CV.LER, f->Region[0],
                                                   f->Region[1], (int16_t)W);
            // Country 75 never gets outcome 0; it is raised to outcome 1.
            if (victim == 75 && outcome == 0) outcome = 1;
            // q queues an action by the victim against the actor, with an optional hold amount.
            auto q = [&](int16_t c, uint32_t secs, int16_t h = 0) {
                FrameQueue(f, ET_COUNTRY_ACTION, c, victim, acting, secs, h);
            };
            if (outcome == -1) {
                q(6, R(1, 2) * HOUR);
                q(14, R(3, 4) * DAY);
                { uint32_t d = R(5, 16) * DAY; q(16, d + R(1, 23) * HOUR); }
                { uint32_t d = R(100, 130) * DAY; q(16, d + R(1, 23) * HOUR); }
                { uint32_t d = R(25, 40) * DAY; q(14, d + R(1, 23) * HOUR); }
                { uint32_t d = R(60, 90) * DAY; q(16, d + R(1, 23) * HOUR); }
                f->News = Fmt("Nations around the world are condemning the nuclear strike that %s made against %s.  They "
                              "are particularly upset anyone would attack a country that has no global nuclear strike "
                              "capability.",
                              Who(acting, "we"), CountryName(victim));
            } else if (outcome == 0) {
                q(16, R(10, 20) * HOUR);
                q(15, R(1, 2) * DAY);
                q(16, R(15, 20) * DAY);
                { uint32_t d = R(5, 10) * DAY; q(15, d + R(1, 23) * HOUR); }
                { uint32_t d = R(45, 60) * DAY; q(16, d + R(1, 23) * HOUR); }
                { uint32_t d = R(150, 300) * DAY; q(16, d + R(1, 23) * HOUR); }
                f->News = Fmt("%s is asking the nations of the world to unite against %s.  %s claims to be avoiding "
                              "further violence in the interest of world peace.",
                              CountryName(victim), Who(acting, "our country"), CountryName(victim));
            } else if (outcome == 1) {
                q(6, R(1, 2) * HOUR);
                { uint32_t d = R(3, 4) * DAY; q(14, d + R(1, 24) * HOUR); }
                { uint32_t d = R(5, 10) * DAY; q(16, d + R(1, 24) * HOUR); }
                { uint32_t d = R(25, 40) * DAY; q(15, d + R(1, 24) * HOUR); }
                { uint32_t d = R(7, 14) * DAY; q(20, d + R(1, 24) * HOUR); }
                // Outcome 1 queues a code-24 retaliation one hour later of up to W warheads,
                // limited by the victim's stock.
                retal = std::min<int32_t>(W, NV.Warheads);
                q(24, HOUR, (int16_t)retal);
                f->News = Fmt("The nuclear strike that %s made against %s has crippled the nation.  A major city has "
                              "vaporized.  Requests are pouring in for emergency aid.",
                              Who(acting, "we"), CountryName(victim));
            } else if (outcome == 2) {
                { uint32_t d = R(5, 10) * DAY; q(16, d + R(1, 24) * HOUR); }
                { uint32_t d = R(25, 40) * DAY; q(15, d + R(1, 24) * HOUR); }
                { uint32_t d = R(100, 150) * DAY; q(16, d + R(1, 24) * HOUR); }
                { uint32_t d = R(160, 350) * DAY; q(16, d + R(1, 24) * HOUR); }
                // Outcome 2 allows up to three times W in retaliation.
                retal = std::min<int32_t>(3 * W, NV.Warheads);
                q(24, HOUR, (int16_t)retal);
                f->News = Fmt("%s has suffered massive losses but can still retaliate against %s with great force.  "
                              "I'm afraid.",
                              CountryName(victim), Who(acting, "us"));
            }
            // The terrorist note is added only for strikes run from a case (caseId not -1) when
            // the actor's nuclear level is below 4.
            if (outcome >= -1 && outcome <= 2 && caseId != -1 && CA.NuclearWeaponsLevel < 4)
                f->News += Fmt(" While a Terrorist group has claimed responsibility, it is believed they were backed by "
                               "%s.",
                               CountryName(acting));
            // The victim loses W warheads but keeps at least its queued retaliation: stock 20, W
            // 15 and retal 15 leave 15.
            int32_t left = NV.Warheads - W;
            if (left < retal) left = retal;
            NV.Warheads = (int16_t)left;
        }
        NA.Warheads = (int16_t)(NA.Warheads - W);
        // The level drops one step when W is at least three times a level of 1..4, for example
        // level 3 with W 9.
        if (W >= 3 * CV.NuclearWeaponsLevel && CV.NuclearWeaponsLevel >= 1 && CV.NuclearWeaponsLevel <= 4)
            CV.NuclearWeaponsLevel--;
        NA.Ambition = (float)std::min(NA.Ambition + P - 1.0, 6.0);
        NA.Ethic = (float)(NA.Ethic - (P - 1.0));
        // Casualties are 3% of population plus 1.5 million per warhead, capped at 80%. 50 million
        // with W 10 loses 16.5 million.
        double cas = std::min(NV.Population * 0.03 + W * 1500000.0, NV.Population * 0.8);
        NV.Population = AtLeastChecked(NV.Population - cas, 0.0);
        double M = NV.Manpower;
        // Mdiv avoids division by zero. Zero manpower gives S of 0 and killedFraction of 1.
        double Mdiv = M == 0.0 ? 1.0 : M;
        // Example: manpower 1,000,000 and W 10 lose 600,000, so S is 0.4.
        double killed = std::min(W * 60000.0, M * 0.9);
        NV.Manpower = (uint32_t)TruncChecked(M - killed, 0);
        double S = NV.Manpower / Mdiv;
        killedFraction = 1.0 - S;
        // snapGNP is the victim's GNP before the action. World GNP is adjusted by the victim's
        // change only.
        double snapGNP = f->OldC[1].GNP;
        TWorldRecord w2;
        GetWorldRecord(&w2);
        w2.WorldGNP -= CV.GNP;
        // The loss is 65 times per-capita income per warhead, floored at 5% of the pre-action GNP.
        CV.GNP -= W * 6500000.0 * CV.PerCapitaIncome / 100000.0;
        if (CV.GNP < 0.05 * snapGNP) CV.GNP = 0.05 * snapGNP;
        w2.WorldGNP += CV.GNP;
        PutWorldRecord(&w2);
        NV.GNPGrowth = (float)(NV.GNPGrowth * 0.5 * S);
        CV.NuclearInfluence *= S;
        CV.MilitaryInfluence *= S;
        // Spending falls in proportion to GNP; a pre-action GNP of 0 zeroes it.
        double scale = snapGNP == 0.0 ? 0.0 : CV.GNP / snapGNP;
        CV.NuclearSpending *= scale;
        CV.MilitarySpending *= scale;
        f->S[1].IntelligenceBudget *= scale;
        CA.LER *= 0.9;
        CV.LER *= 0.5;
        CV.MilitaryEfficiency *= S;
        CA.PeaceLevel = 1.0;
        CV.PeaceLevel = 1.0;
        // This can be a second drop, after the warhead-count drop above.
        if (CV.NuclearWeaponsLevel <= 3 && CV.NuclearWeaponsLevel > 0) CV.NuclearWeaponsLevel--;
        if (WORLD_Fallout) WORLD_Fallout[victim] = TruncI16(double(WORLD_Fallout[victim]) + 50); // held at the top of 16 bits
        if (GameState.ScreenCode == 201 || GameState.ScreenCode == 202) CallHook(SIM_Port.RedrawMap);
        else if (GameState.ScreenCode == 203) {
            HideCursor();
            CallHook(SIM_Port.BuildCity, 0);
            ShowCursor();
        }
        // Effect 0 is queued in 4..18 hours and effect 1 in one hour. Effect 2 needs W above 8 and
        // a d20 below W: W 12 gives 55%.
        FrameQueue(f, ET_NUCLEAR_EFFECT, 0, acting, victim, R(4, 18) * HOUR);
        FrameQueue(f, ET_NUCLEAR_EFFECT, 1, acting, victim, HOUR);
        if (W > 8) {
            int16_t d = RandomRange(1, 20);
            if (d < W) {
                uint32_t dd = R(7, 14) * DAY;
                FrameQueue(f, ET_NUCLEAR_EFFECT, 2, acting, victim, dd + R(1, 23) * HOUR);
            }
        }
        // While no aftermath years are running, factor is at least 2.
        if (NuclearAftermathYears == 0 && factor < 2) factor = 2;
        if (usActs || usVictim) {
            // A U.S. victim takes a third of each hit. P 3, factor 2 and a U.S. actor give -36,
            // -24, -18, -12 and -6 over about a month.
            int q = usActs ? 1 : 3;
            FrameQueueHit(f, TruncChecked(P * -6 * factor / q), HOUR, 24);
            FrameQueueHit(f, TruncChecked(P * -4 * factor / q), R(2, 6) * DAY, 24);
            FrameQueueHit(f, TruncChecked(P * -3 * factor / q), R(8, 14) * DAY, 24);
            FrameQueueHit(f, TruncChecked(P * -2 * factor / q), R(16, 21) * DAY, 24);
            FrameQueueHit(f, TruncChecked(P * -1 * factor / q), R(25, 34) * DAY, 24);
        }
        if ((report || caseId != -1) && GameState.AnimationsOn)
            NuclearStrikeCinematic(1, victim, f->OldN[1].Population - NV.Population);
        if (usActs) GameState.USGoodwill = 0;
    }

    // Values are clamped and recomputed before write-back so the stored records stay in range.
    ClampCountryAttributes(f->C, f->N, f->S);
    RecalcCountryFigures(f->C, f->N);
    FrameWriteBack(f, 213, 214, 214, 215);
    FrameWorldFigures(f, nuclear ? PEACE_SET_ONE : PEACE_INCREMENTAL);
    FrameHistory(f, success, 0, 0);
    if (report || usVictim) {
        CallHook(SIM_Port.PlayMapSound, usActs || usVictim ? 0 : 1);
        // A strike on the U.S. shows only the summary note, without the news line.
        std::string msg = nukeOnUS ? Fmt("\"%s\"", MSG_SummaryNote) : Fmt("\"%s  %s\"", f->News.c_str(), MSG_SummaryNote);
        FrameReport(f, msg, usActs ? MSG_USColour : MSG_ForeignColour);
    }
    FrameReload(f);
    // Successes and U.S. actions always react. Other failures react with ambition * 5 + 33 odds:
    // ambition 4 gives d100 < 53, which is 52%.
    if (!usVictim && code != ACT_NUCLEAR_STRIKE) {
        bool reacts = success == 1 || usActs;
        if (!reacts) {
            int16_t d = RandomRange(1, 100);
            reacts = d < TruncChecked(NV.Ambition * 5.0 + 33.0);
        }
        FrameReactions(f, reacts);
    }
    if (nuclear) {
        uint8_t* st = GetDataFile(STRATEGY_FILE);
        if (!st) ExitProgram(219);
        // After a strike, every country's first two strategy values (offsets 0 and 8) are set to
        // 100.
        for (int i = 0; i < NUM_COUNTRIES; ++i) {
            PutF64(st + i * STRATEGY_REC_BYTES + 0, 100.0);
            PutF64(st + i * STRATEGY_REC_BYTES + 8, 100.0);
        }
        ReleaseDataFile(STRATEGY_FILE, 1);
        KillTroopsNear(victim, killedFraction);
    }
    if (QSTUFF_SnapshotTaken) CallHook(SIM_Port.OfferActionSummary, (int16_t)QSTUFF_SnapshotCountry, QSTUFF_USIsVictim, success, code);
    SavePalette();
    // The palette and flic state are kept so they can be restored if a cabinet post is removed.
    uint8_t wasPlaying = CurFlic ? CurFlic->IsPlaying : 0;
    bool removed = false;
    if (nukeOnUS) {
        // Index 0 is never read. Because the test is d < odds, posts 1..5 fall with 4%, 24%, 34%,
        // 24% and 34% chance.
        static const int16_t odds[6] = {0, 5, 25, 35, 25, 35};
        bool killed = false;
        for (int16_t p = 1; p <= 5; ++p) {
            int16_t d = RandomRange(1, 100);
            if (d < odds[p] && RemoveCabinetPost(p, 1, 7)) killed = removed = true;
        }
        bool any = false;
        for (int16_t p = 1; p <= 5; ++p) any = any || PostInOffice(p);
        // If no post fell by chance but one is filled, a random filled post is removed. The loop
        // ends because at least one post is in office.
        if (!killed && any) {
            int16_t p;
            do {
                p = RandomRange(1, 5);
            } while (!PostInOffice(p));
            if (RemoveCabinetPost(p, 1, 7)) removed = true;
        }
    } else if (usActs && caseId == -1 && f->Rel >= 5 && (code == 21 || code == 24)) {
        int16_t d = RandomRange(1, 100);
        if (d > TruncChecked(CA.LER * 100.0) && RemoveCabinetPost(POST_STATE, 2, 7)) removed = true;
        if (RemoveCabinetPost(POST_DEFENSE, 2, 7)) removed = true;
    }
    // An uncased U.S. strike starts six aftermath years. While these run, the factor floor above
    // no longer applies.
    if (usActs && nuclear && caseId == -1 && NuclearAftermathYears == 0) NuclearAftermathYears = 6;
    if (removed) {
        FadePaletteIn(SavedPalette, FadeSteps);
        if (CurFlic) CurFlic->IsPlaying = wasPlaying;
    }
    SetCursorShape(0);
    return success;
}
