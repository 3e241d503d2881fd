// Diplomatic and social actions (codes 0..7) and statements of condemnation.
#include "sim/simwork.h"
#include "sim/ACTIONS.h"

#include <cmath>
#include <cstdio>
#include <cstring>
#include <vector>

#include "shell/cabinet.h"
#include "shell/ACTCINE.h"
#include "engine/TEXTBOX.h"
#include "engine/VEXILGUI.h"
#include "shell/msgbox.h"
#include "engine/timers.h"
#include "platform/dos.h"
#include "platform/fatal.h"
#include "engine/INIT.h"
#include "engine/INTRFAC5.h"
#include "shell/gamestate.h"
#include "shell/budget.h"
#include "sim/simport.h"
#include "sim/QSTUFF.h"
#include "sim/RECALC.h"
#include "sim/simworld.h"
#include "platform/crand.h"

// ---- statements ---------------------------------------------------------------------

// condemn2.txt holds, for each parent code 0..25 and class 0..2, its set of
// statements one per line, sets in that order; these are the set sizes.
static const int8_t CONDEMN2_SETS[26][3] = {
    {1, 1, 1}, {1, 1, 1}, {1, 1, 1}, {1, 1, 1}, {1, 1, 1}, {1, 1, 1}, {3, 3, 3}, {1, 1, 1}, {1, 1, 1},
    {1, 1, 1}, {1, 1, 1}, {1, 1, 1}, {2, 2, 2}, {1, 1, 1}, {2, 2, 2}, {2, 2, 2}, {2, 2, 2}, {1, 1, 1},
    {1, 1, 1}, {1, 1, 1}, {1, 1, 1}, {0, 0, 0}, {1, 1, 0}, {1, 1, 1}, {2, 2, 1}, {0, 0, 0}};

// Reads the whole file as lines, dropping carriage returns. Empty lines are kept, so an index
// counts file lines. A last line without a newline is kept only if it is not empty. If the file
// will not open, the marker goes to OopsExit.
static std::vector<std::string> ReadLines(const char* name, const char* marker)
{
    FILE* f = Dos_fopen(name, "r");
    if (!f) OopsExit(marker);
    std::vector<std::string> lines;
    std::string cur;
    int ch;
    while ((ch = std::fgetc(f)) != EOF) {
        if (ch == '\n') {
            lines.push_back(cur);
            cur.clear();
        } else if (ch != '\r') {
            // Characters past the first 449 of a line are discarded up to the newline, not carried
            // into the next line.
            if (cur.size() < 449) cur.push_back((char)ch);
        }
    }
    if (!cur.empty()) lines.push_back(cur);
    std::fclose(f);
    return lines;
}

// "#T" is the target's nationality adjective; any other "#x" goes.
static std::string ResolveTargetMarks(const std::string& text, int16_t target)
{
    std::string out;
    for (size_t i = 0; i < text.size(); ++i) {
        // Every '#' also swallows the character after it, so any other "#x" vanishes and a '#' at
        // the very end is dropped.
        if (text[i] == '#') {
            if (i + 1 < text.size() && text[i + 1] == 'T') out += CountryAdjective(target);
            ++i;
        } else {
            out.push_back(text[i]);
        }
    }
    return out;
}

std::string PickCondemnation(int16_t target, int16_t relation, int16_t parentCode)
{
    std::string text;
    // Codes outside 0..25, including -1, fall back to the general statements of condemn1.txt.
    if (parentCode < 0 || parentCode > 25) parentCode = -1;
    if (parentCode == -1) {
        std::vector<std::string> lines = ReadLines("condemn1.txt", "ACTIONS:ISSUECONDEMN(1)");
        int first;
        // condemn1.txt is read as blocks of four lines: block 0 for relation 6 and above, then one
        // block per relation from 1 up, with lower relations using the relation-1 block. Relation
        // 3 gives first = 4 + 2 * 4 = 12.
        if (relation >= 6) first = 0;
        else {
            int r = relation < 1 ? 1 : relation;
            first = 4 + (r - 1) * 4;
        }
        int16_t pick = RandomRange(0, 3);
        // A pick past the file's end leaves the text empty, so nothing is shown.
        if ((size_t)(first + pick) < lines.size()) text = lines[first + pick];
    } else {
        // Class 0 is for relation 6 and up, 1 for 3..5 and 2 below that. Code 22 uses only classes
        // 0 and 1, split at relation 4.
        int cls = relation >= 6 ? 0 : relation >= 3 ? 1 : 2;
        if (parentCode == 22) cls = relation <= 4 ? 1 : 0;
        int count = CONDEMN2_SETS[parentCode][cls];
        // An empty set returns before the file is read, and nothing is shown.
        if (count == 0) return std::string();
        std::vector<std::string> lines = ReadLines("condemn2.txt", "ACTIONS:ISSUECONDEMN(1)");
        // The set's first line is the sum of all sets of lower codes plus the earlier classes of
        // this code. For code 7, class 1: six codes of 3 lines each give 18, code 6 adds 9 and
        // class 0 of code 7 adds 1, so start = 28.
        int start = 0;
        for (int c = 0; c < parentCode; ++c)
            for (int k = 0; k < 3; ++k) start += CONDEMN2_SETS[c][k];
        for (int k = 0; k < cls; ++k) start += CONDEMN2_SETS[parentCode][k];
        int16_t pick = RandomRange(0, (int16_t)(count - 1));
        if ((size_t)(start + pick) < lines.size()) text = lines[start + pick];
    }
    return ResolveTargetMarks(text, target);
}

// Reads the file again on each call and takes one line by direct index; an index outside the file
// gives an empty string.
std::string CondemnationStatement(int16_t target, uint8_t aboutParent, int16_t index)
{
    std::vector<std::string> lines =
        ReadLines(aboutParent ? "condemn2.txt" : "condemn1.txt", "ACTIONS:ISSUECONDEMN(1)");
    if (index < 0 || (size_t)index >= lines.size()) return std::string();
    return ResolveTargetMarks(lines[index], target);
}

void IssueCondemnation(int16_t speaker, int16_t target, int16_t relation, int16_t parentCode)
{
    // Codes 21 and 25 have only empty sets in CONDEMN2_SETS, so they return before any file is
    // read.
    if (parentCode == 21 || parentCode == 25) return;
    ShowCondemnation(speaker, target, PickCondemnation(target, relation, parentCode));
}

void ShowCondemnation(int16_t speaker, int16_t target, const std::string& text)
{
    // An empty statement is neither written to the transcript nor shown.
    if (text.empty()) return;
    TranscriptLine("statement: " + text);
    char* lines[25];
    // Wraps the text into at most 25 lines of width 512. The window gets 10 pixels per line plus
    // 70 for the heading and margins, so 3 lines make a 100-pixel window with body lines starting
    // at y + 56.
    int32_t n = FormatTextBox(text.c_str(), lines, 25, 512);
    TWindow* w = NewWindow(0, 0, 540, (int16_t)(n * 10 + 70), 0, nullptr, nullptr);
    // If no window is made nothing is drawn, but the wrapped lines are still freed below.
    if (w) {
        SetWindowFlags(w, WIN_CENTRE);
        OpenWindow(w);
        HideCursor();
        MW_TextAlign(MW_ALIGN_LEFT, MW_ALIGN_TOP);
        int16_t x = w->Head.X, y = w->Head.Y;
        DrawText((int16_t)(x + 14), (int16_t)(y + 14), "Statement of Condemnation", 4);
        DrawLine((int16_t)(x + 14), (int16_t)(y + 24), (int16_t)(x + 526), (int16_t)(y + 24), 4);
        MW_TextAlign(MW_ALIGN_CENTER, MW_ALIGN_TOP);
        std::string head = Fmt("From: %s    To: %s", CountryName(speaker), CountryName(target));
        DrawText((int16_t)(x + 270), (int16_t)(y + 36), head.c_str(), 26);
        MW_TextAlign(MW_ALIGN_LEFT, MW_ALIGN_TOP);
        for (int32_t i = 0; i < n; ++i)
            if (lines[i]) DrawText((int16_t)(x + 14), (int16_t)(y + 56 + 10 * i), lines[i], 20);
        ShowCursor();
        // Holds the window for the player's message time before closing it.
        WaitSeconds(GameState.MessageSeconds);
        CloseWindow(w);
        FreeWindow(w);
    }
    FreeTextBoxLines(lines, 25);
}

// ---- the executor -----------------------------------------------------------------------

static int32_t HitByH(int16_t h, int32_t h1, int32_t h4, int32_t h5, int32_t h2)
{
    // Picks the hit for factor values 1, 4 and 5, with any other value taking h2; for example,
    // HitByH(5, 4, 1, 0, 2) gives 0.
    return h == 1 ? h1 : h == 4 ? h4 : h == 5 ? h5 : h2;
}

static bool AskUS(TActFrame*, const std::string& q)
{
    // The cursor is reset for the question and set back to busy after the answer.
    SetCursorShape(0);
    uint8_t yes = AskYesNo(q.c_str());
    SetCursorShape(CURSOR_BUSY);
    return yes != 0;
}

int16_t ExecuteDiplomaticEvent(uint32_t time, int32_t parent, int32_t eventId, double probability, uint8_t* whoKnew,
                               int16_t caseId, int16_t acting, int16_t victim, int16_t code, int16_t hold,
                               uint16_t crisis, uint8_t report)
{
    // One static frame is reused by every call and holds both countries' records while the action
    // runs.
    static TActFrame frame;
    TActFrame* f = &frame;
    // When FrameBegin fails the call returns 0 at once and nothing below runs.
    if (!FrameBegin(f, time, parent, eventId, probability, whoKnew, caseId, acting, victim, code, hold, crisis,
                    report, 0, 7))
        return 0;
    FramePrepare(f, {208, 212, 212, 212});
    TCountryRecord &CA = f->C[0], &CV = f->C[1];
    TCountryNumbers &NA = f->N[0], &NV = f->N[1];
    TWorldRecord w;
    GetWorldRecord(&w);
    const bool usActs = acting == US_COUNTRY, usVictim = victim == US_COUNTRY;
    const int16_t rel = f->Rel, H = f->Factor, W = f->Weight;
    const double X_cat = f->Anxiety;
    double A = 0.0;
    // Sums every aid kind held in A[1] for slot Slot[0]; a negative slot leaves A at 0.
    if (f->Slot[0] >= 0)
        for (int k = 0; k < AID_KINDS; ++k) A += f->A[1].Aid[k][f->Slot[0]];
    // Lv reduces to A * 40 * Anxiety / GNP * Weight: A 1, Anxiety 50, GNP 100 and Weight 2 give
    // 40. Gp is Weight times the influence gap times (3 - Anxiety / 100), divided by 10000: Weight
    // 2, gap 20 and Anxiety 50 give 0.01.
    double Lv = A * 1000000.0 * X_cat / (CV.GNP * 0.25 * 100000.0) * W;
    double Gp = W * (CA.TotalInfluence - CV.TotalInfluence) * (1.0 - X_cat / 100.0 + 2.0) / 100.0 / 100.0;
    double P = w.WorldPeaceLevel;
    int32_t hit = 0;
    int16_t result = 0;
    std::string text;
    const char* actorName = CountryName(acting);
    const char* victimName = CountryName(victim);
    int bloc = -1; // bloc offer chance divisor

    // Turns the chance X into a result by a 1..100 draw, succeeding strictly below X or, with
    // lessEqual, up to X. For a US victim the player's answer replaces the chance: yes makes it
    // 101 and no makes it 0. The draw is still made, but it cannot change the outcome.
    auto roll = [&](double X, bool lessEqual, const std::string& question) {
        int32_t x = TruncChecked(X);
        if (usVictim) x = AskUS(f, question) ? 101 : 0;
        int16_t r = RandomRange(1, 100);
        return lessEqual ? r <= x : r < x;
    };
    // A country's bloc number is its Bloc bits under TEAM_MASK; 0 means no bloc.
    auto blocNo = [](const TCountryRecord& c) { return c.Bloc & TEAM_MASK; };

    switch (code) {
    case ACT_SOCIAL_REFORM: {
        // The chance is the larger of the aid-driven figure and influence + 5, capped at LER *
        // 100.
        double X = std::max(H * Lv / 20.0 + 5.0, CA.TotalInfluence + 5.0);
        if (X > CA.LER * 100.0) X = CA.LER * 100.0;
        bool ok = roll(X, false, Fmt("%s would like us to adopt a new social reform package.  Shall we increase our "
                                     "social spending?", actorName));
        if (ok) {
            result = 1;
            // The gain is floored at 1%, so an accepted reform always moves the victim's figures.
            // Aid received is then capped at GNP * 100000 * 0.1, and social share at 0.1.
            if (Gp < 0.01) Gp = 0.01;
            f->M[1].HumanitarianAidReceived *= 1.0 + Gp;
            f->M[1].SocialProgramShare = (float)(f->M[1].SocialProgramShare * (1.0 + Gp));
            if (f->M[1].HumanitarianAidReceived > CV.GNP * 100000.0 * 0.1)
                f->M[1].HumanitarianAidReceived = CV.GNP * 100000.0 * 0.1;
            if (f->M[1].SocialProgramShare > 0.1f) f->M[1].SocialProgramShare = 0.1f;
            NV.SocialOutcry *= 1.0 - Gp;
            NV.Ambition = (float)(NV.Ambition * (1.0 - Gp / 10.0));
            NV.PoliceLevel *= 1.0 - Gp / 10.0;
            NV.Ethic = (float)(NV.Ethic * (1.0 + Gp / 10.0));
            if (CA.LER < 0.6) CA.LER *= 1.01;
            CV.PeaceLevel *= 1.02;
            NA.Ethic += (6.0f - NA.Ethic) * 0.01f;
            text = Fmt("%s has adopted the social reform program that %s proposed.", victimName, Who(acting, "you"));
            hit = HitByH(H, 4, 1, 0, 2);
        } else {
            text = Fmt("The social reforms that %s proposed to %s were rejected.", Who(acting, "you"), victimName);
            CA.LER *= 0.99;
            hit = HitByH(H, 0, 0, -2, -1);
        }
        break;
    }
    case ACT_HUMAN_RIGHTS: {
        // If the victim's ethic already matches or passes the actor's, a foreign victim refuses
        // outright, while the US player is asked instead; no roll is made in either case.
        if (NV.Ethic >= NA.Ethic) {
            if (!usVictim) {
                text = Fmt("Considering the lower ethic of %s, %s feels %s is in no position to comment on the internal "
                           "affairs of %s.",
                           actorName, victimName, actorName, victimName);
                result = 0;
            } else if (AskUS(f, Fmt("%s has requested that we improve our human rights practices.  Shall we follow "
                                    "their suggestion?",
                                    actorName))) {
                result = 1;
                text = "We are taking steps to improve human rights in our country.";
                if (NV.Ethic < NA.Ethic) NV.Ethic += (float)(P / 20.0);
                NV.Ambition = (float)(NV.Ambition * (1.0 - P / 10.0));
                NV.PoliceLevel *= 1.0 - P / 20.0;
                NA.Ethic += (6.0f - NA.Ethic) * 0.02f;
                CA.LER *= 1.02;
                CV.PeaceLevel *= 1.01;
            } else {
                result = 0;
                text = Fmt("We have not improved our human rights practices, as %s requested.", actorName);
                CA.LER *= 0.98;
            }
            break;
        }
        // Without aid the ratio is fixed at 10, so X is Weight * 100 or influence + 5, whichever
        // is larger. X is capped at LER * 75 rather than LER * 100.
        double q = A == 0.0 ? 10.0 : A / (CV.GNP * 0.25 / 10.0);
        double X = std::max(W / 10.0 * q * 100.0, CA.TotalInfluence + 5.0);
        if (A == 0.0) X = std::max(W / 10.0 * 10.0 * 100.0, CA.TotalInfluence + 5.0);
        if (X > CA.LER * 75.0) X = CA.LER * 75.0;
        bool ok = roll(X, true, Fmt("%s has requested that we improve our human rights practices.  Shall we follow "
                                    "their suggestion?",
                                    actorName));
        if (ok) {
            result = 1;
            // The victim's ethic rises by P / 20 but no higher than the actor's, before the later
            // P / 100 scaling.
            NV.Ethic += (float)(P / 20.0);
            if (NV.Ethic > NA.Ethic) NV.Ethic = NA.Ethic;
            NV.SocialOutcry += (NV.PoliceLevel - 2.0) * 0.5 * NV.SocialOutcry;
            NV.Ambition = (float)(NV.Ambition * (1.0 - P / 100.0));
            NV.PoliceLevel *= 1.0 - P / 100.0;
            NV.Ethic = (float)(NV.Ethic * (1.0 + P / 100.0));
            NA.Ethic += (6.0f - NA.Ethic) * 0.02f;
            CA.LER *= 1.02;
            CV.PeaceLevel *= 1.02;
            text = Fmt("Thanks to %s, %s has taken steps to improve human rights in their country.", Who(acting, "you"),
                       victimName);
            hit = HitByH(H, 4, 1, 0, 2);
        } else {
            text = Fmt("%s has failed to improve human rights in %s.", Who(acting, "Our ambassador"), victimName);
            NV.SocialOutcry *= 1.01;
            CA.LER *= 0.99;
            hit = HitByH(H, 1, -1, -2, 0);
        }
        break;
    }
    case ACT_DIPLOMATIC_ENVOY: {
        NA.Ethic *= 1.01f;
        NA.Ambition *= 0.99f;
        // Low ambition, good relations, low military anxiety, world peace and local peace raise
        // the chance, scaled by a quarter of the actor's ethic. It is floored at influence + 10
        // and capped at LER * 100.
        double X = (NV.Ambition * -5.0 + rel * 5 + (10.0 - f->S[1].MilitaryThreatAnxiety / 5.0) + P * 4.0 +
                    10.0 * (CV.PeaceLevel - 1.0)) *
                   NA.Ethic * 0.25;
        if (X < CA.TotalInfluence + 10.0) X = CA.TotalInfluence + 10.0;
        if (X > CA.LER * 100.0) X = CA.LER * 100.0;
        bool ok = roll(X, false, Fmt("%s has sent a peace delegation to our country offering more peaceful relations.  "
                                     "Shall we accept?",
                                     actorName));
        if (ok) {
            result = 1;
            text = Fmt("The diplomatic envoy that %s dispatched to %s has succeeded.", Who(acting, "you"),
                       Who(victim, "our nation"));
            if (CV.PeaceLevel > 1.5) {
                if (CV.PeaceLevel < NA.Ethic) CV.PeaceLevel *= 1.05;
                if (f->S[1].MilitaryThreatAnxiety > 90.0 - NA.Ethic * 7.0) f->S[1].MilitaryThreatAnxiety *= 0.95;
            }
            if (NV.Ethic < NA.Ethic) NV.Ethic *= 1.03f;
            if (NV.Ambition > NA.Ambition) NV.Ambition *= 0.97f;
            // Only this case writes the world record. World peace becomes P scaled up by the
            // victim's influence and clamped to 1..6; for example, P 3 with influence 50 gives
            // 4.5.
            double p = P * (1.0 + CV.TotalInfluence / 100.0);
            if (p < 1.0) p = 1.0;
            if (p > 6.0) p = 6.0;
            w.WorldPeaceLevel = (float)p;
            PutWorldRecord(&w);
            NA.Ethic *= 1.01f;
            CA.LER *= 1.01;
            // Popularity is compared against the updated world peace level, not the earlier P.
            if (usActs && GameState.Popularity < w.WorldPeaceLevel * 15.0) hit = 2;
        } else {
            text = Fmt("The ambassador from %s has failed to improve the peace in %s.", Who(acting, "our nation"),
                       Who(victim, "our nation"));
            CA.LER *= 0.995;
            if (usActs && GameState.Popularity < w.WorldPeaceLevel * 8.0) hit = 1;
        }
        // US goodwill gains 10 whether or not the envoy succeeded.
        if (usActs) GameState.USGoodwill = TruncI16(double(GameState.USGoodwill) + 10);
        break;
    }
    case ACT_CULTURAL_EXCHANGE: {
        NA.Ethic *= 1.01f;
        NA.Ambition *= 0.995f;
        // Same bloc gives +30 (two unaligned countries count as the same), a victim in another
        // bloc -30, and an unaligned victim of a bloc member +10. The chance is capped at 100, not
        // by LER.
        int B = blocNo(CA) == blocNo(CV) ? 30 : blocNo(CV) != 0 ? -30 : 10;
        double X = NV.Ambition * -5.0 + rel * 10 + B * 0.5 + (CV.PeaceLevel - 1.0) * 10.0;
        if (X < CA.TotalInfluence + 10.0) X = CA.TotalInfluence + 10.0;
        if (X > 100.0) X = 100.0;
        bool ok = roll(X, false, Fmt("%s is proposing a cultural exchange program with our nation.  Shall we accept?",
                                     actorName));
        if (ok) {
            result = 1;
            text = Fmt("The cultural exchange program that %s suggested to %s has been accepted.", Who(acting, "you"),
                       Who(victim, "our nation"));
            if (NA.Ethic < NV.Ethic) NA.Ethic *= 1.02f;
            if (NV.Ethic < NA.Ethic) NV.Ethic *= 1.02f;
            if (NV.Ambition > NA.Ambition) NV.Ambition *= 0.99f;
            if (NV.PoliceLevel > NA.PoliceLevel) NV.PoliceLevel *= 0.99;
            CV.PeaceLevel *= 1.002;
            if (usActs && GameState.Popularity < 50.0f) hit = 1;
            if (usActs) GameState.USGoodwill = TruncI16(double(GameState.USGoodwill) + 5);
        } else {
            text = Fmt("The cultural exchange that %s suggested to %s has been rejected.", Who(acting, "you"),
                       Who(victim, "our nation"));
            CA.LER *= 0.995;
        }
        break;
    }
    case ACT_DIPLOMATIC_PRESENCE: {
        NA.Ethic *= 1.01f;
        double X;
        // A victim at peace level 1 or below gets a flat 5% chance. Otherwise the envoy-style
        // formula is scaled by 1.5 and floored at rel * 10.
        if (CV.PeaceLevel <= 1.0) X = 5.0;
        else {
            X = (NV.Ambition * -5.0 + rel * 5 + (10.0 - f->S[1].PoliticalThreatAnxiety / 5.0) + P * 4.0 +
                 10.0 * (CV.PeaceLevel - 1.0)) *
                NA.Ethic * 0.25 * 1.5;
            if (X < rel * 10.0) X = rel * 10.0;
            if (X > CA.LER * 100.0) X = CA.LER * 100.0;
        }
        bool ok = roll(X, false, Fmt("%s is trying to improve diplomatic presence in our country.  Should we do it?",
                                     actorName));
        std::string adj = usActs ? std::string("our") : CountryAdjective(acting);
        if (ok) {
            result = 1;
            text = Fmt("%s has accepted the suggestions for improving %s diplomatic presence.",
                       Who(victim, "Your ambassador"), adj.c_str());
            // Sets the bloc offer divisor, so success here may draw an unaligned victim into the
            // actor's bloc below.
            bloc = 5;
            NA.Ambition *= 0.99f;
            if (NA.Ethic < NV.Ethic) NA.Ethic *= 1.01f;
            if (NV.Ethic < NA.Ethic) NV.Ethic *= 1.01f;
            if (NV.Ambition > NA.Ambition) NV.Ambition *= 0.99f;
            CA.PeaceLevel *= 1.005;
            CV.PeaceLevel *= 1.01;
            if (usActs) GameState.USGoodwill = TruncI16(double(GameState.USGoodwill) + 5);
        } else {
            text = Fmt("%s has rejected the suggestions for improving %s diplomatic presence.",
                       Who(victim, "Your ambassador"), adj.c_str());
            CA.LER *= 0.995;
        }
        break;
    }
    case ACT_ECONOMIC_TIES: {
        NA.Ethic *= 1.001f;
        int B5 = blocNo(CA) == blocNo(CV) ? 20 : blocNo(CV) != 0 ? -30 : 10;
        double X = (7.0 - NV.Ambition) * 10.0 + rel * 30 - 90 + B5 + (CV.PeaceLevel - 1.0) * 10.0;
        if (X < CA.EconomicInfluence + 10.0) X = CA.EconomicInfluence + 10.0;
        if (X > CA.LER * 100.0) X = CA.LER * 100.0;
        bool ok = roll(X, false, Fmt("%s is trying to strengthen its economic ties with our country.  Should we do it?",
                                     actorName));
        if (ok) {
            result = 1;
            text = Fmt("%s has announced an agreement to strengthen economic ties with %s.",
                       Who(victim, "The Press Secretary"), Who(acting, "our nation"));
            bloc = 10;
            // Both influences are read before either GNP changes. Each side below 3.5% growth
            // gains a factor of 1.0005 plus the partner's influence over 10000, applied to growth
            // and GNP; influence 50 gives 1.0055.
            double ea = CA.EconomicInfluence, ev = CV.EconomicInfluence;
            if (NA.GNPGrowth < 0.035f) {
                double k = 1.0005 + ev / 10000.0;
                NA.GNPGrowth = (float)(NA.GNPGrowth * k);
                CA.GNP *= k;
            }
            if (NV.GNPGrowth < 0.035f) {
                double k = 1.0005 + ea / 10000.0;
                NV.GNPGrowth = (float)(NV.GNPGrowth * k);
                CV.GNP *= k;
            }
            if (NV.Ethic < NA.Ethic) NV.Ethic *= 1.01f;
            if (NV.Ambition > NA.Ambition) NV.Ambition *= 0.99f;
            CV.PeaceLevel *= 1.01;
            CA.PeaceLevel *= 1.002;
        } else {
            text = Fmt("%s has rejected the proposal to strengthen economic ties with %s.",
                       Who(victim, "The U.S. Trade Representative"), Who(acting, "our nation"));
            CA.LER *= 0.995;
            if (NV.Ambition < 3.1f) NV.Ambition *= 1.001f;
        }
        break;
    }
    case ACT_CONDEMNATION: {
        // No question is asked here, even for a US victim. The chance is 70 plus the LER gap in
        // points: both at 0.5 give 70, so draws 1..69 succeed. The text stays empty because the
        // statement is shown through IssueCondemnation.
        double X = CA.LER * 100.0 + 70.0 - CV.LER * 100.0;
        int16_t r = RandomRange(1, 100);
        if (r < TruncChecked(X)) {
            result = 1;
            double d = std::fabs(CA.TotalInfluence - CV.TotalInfluence);
            if (CV.LER > 0.3) CV.LER *= 1.0 - d / 1000.0;
            if (usActs) {
                // Condemning a friend (relation above 4) costs 2. Otherwise, below 50% popularity,
                // the hit follows the victim's ambition; ambition 4 gives 1.
                if (rel > 4) hit = -2;
                else if (GameState.Popularity < 50.0f) hit = TruncChecked((NV.Ambition - 2.0) * 0.5);
            }
        } else {
            double d = std::fabs(CV.TotalInfluence - CA.TotalInfluence);
            if (NV.Ambition < 3.1f) NV.Ambition *= 1.01f;
            if (CA.LER > 0.3) CA.LER *= 1.0 - d / 1000.0;
        }
        break;
    }
    case ACT_INVESTMENT: {
        // A foreign victim growing more than 1.34 times faster than the actor refuses without a
        // roll.
        if (!usVictim && NV.GNPGrowth > NA.GNPGrowth * 1.34) {
            text = Fmt("%s feels that %s should focus on %s economic growth.  They also called the work force of %s "
                       "`lazy.'",
                       victimName, Who(acting, "we"), usActs ? "our own" : "its own", actorName);
            CA.LER *= 0.995;
            result = 0;
            break;
        }
        // Without aid Lv counts as 1, so X is Weight / 4 unless that falls below the floor of half
        // the economic influence + 10.
        double lv = Lv == 0.0 ? 1.0 : Lv;
        double X = W * lv * 0.25;
        if (X < CA.EconomicInfluence * 0.5 + 10.0) X = CA.EconomicInfluence * 0.5 + 10.0;
        if (X > CA.LER * 100.0) X = CA.LER * 100.0;
        bool ok = roll(X, true, Fmt("%s is asking us to increase investment spending in our nation.  Should we do it?",
                                    actorName));
        if (ok) {
            result = 1;
            // For a US victim, the enacted investment lever rises by 1%. Otherwise the victim's
            // growth rises by 1%, and the actor's by at most 1%, both only below 3.5%.
            if (usVictim) EnactedBudget[LEVER_INVESTMENT] *= 1.01;
            else {
                if (NV.GNPGrowth < 0.035f) NV.GNPGrowth *= 1.01f;
                if (NA.GNPGrowth < 0.035f)
                    NA.GNPGrowth = (float)(NA.GNPGrowth * std::min(1.01, 1.0 + CV.GNP / (CA.GNP + 10.0) / 100.0));
            }
            text = Fmt("%s has increased their level of investment, thanks to %s.", victimName, Who(acting, "you"));
            CV.PeaceLevel *= 1.01;
            CA.LER += 0.01;
            hit = HitByH(H, -2, 2, 0, 1);
        } else {
            text = Fmt("%s has ignored the request for increased investment that %s made.", victimName,
                       Who(acting, "you"));
            CA.LER *= 0.99;
            hit = H == 1 ? -3 : H == 4 ? -2 : -1;
        }
        break;
    }
    }

    // A leader offers its bloc to a country without one.
    if (result == 1 && bloc > 0) {
        int t = blocNo(CA);
        if (t != 0 && TeamLeaderOfTeam(t) == acting && H != 1 && rel > 3 && blocNo(CV) == 0) {
            int16_t d = RandomRange(1, 100);
            if (d <= TruncChecked(CA.TotalInfluence / bloc)) {
                CV.Bloc = (uint8_t)t;
                text = Fmt("%s has temporarily agreed to cooperate with %s.", Who(victim, "Our nation"),
                           Who(acting, "us"));
            }
        }
    }

    // The animation plays whatever the result, but only for a reported or case-linked event.
    if (code == ACT_HUMAN_RIGHTS && GameState.AnimationsOn && (report || caseId != -1)) HumanRights(1);

    // The figures are clamped, recomputed, written back, then applied to the world figures and
    // history, in this order, before any report.
    ClampCountryAttributes(f->C, f->N, f->S);
    RecalcCountryFigures(f->C, f->N);
    FrameWriteBack(f, 207, 208, 212, 212);
    FrameWorldFigures(f, PEACE_INCREMENTAL);
    FrameHistory(f, result, 0, 218);
    // A US victim always gets the report. A condemnation shows a statement chosen by the parent
    // event's code; with no parent or an unreadable record the code is -1, and condemn1.txt is
    // used.
    if (report || usVictim) {
        if (code == ACT_CONDEMNATION) {
            THistoryRec h;
            int16_t e = -1;
            if (parent != -1 && ReadHistory(&h, parent)) e = h.EventCode;
            SetCursorShape(0);
            IssueCondemnation(acting, victim, rel, e);
            SetCursorShape(CURSOR_BUSY);
        } else {
            FrameReport(f, Fmt("\"%s  %s\"", text.c_str(), MSG_SummaryNote), usActs ? MSG_USColour : MSG_ForeignColour);
        }
    }
    FrameReload(f);
    // A hit is queued only for US actions, delayed by RandomRange(1, 3) times an hour.
    if (usActs && hit != 0) FrameQueueHit(f, hit, (uint32_t)RandomRange(1, 3) * 3600u);
    FrameAftermath(f, result);
    // A US condemnation of a friendly country outside any case may cost the State post when a
    // 1..100 draw exceeds LER * 100 + 20. LER 0.6 gives 80, so draws 81..100 count. The palette
    // fades in only if RemoveCabinetPost returns true.
    if (usActs && code == ACT_CONDEMNATION && rel > 4 && caseId == -1) {
        TCountryRecord us = CA;
        int16_t d = RandomRange(1, 100);
        if (TruncChecked(us.LER * 100.0 + 20.0) < d && RemoveCabinetPost(POST_STATE, 2, 5))
            FadePaletteIn(SavedPalette, FadeSteps);
    }
    SetCursorShape(0);
    // Returns 1 for an accepted or successful action and 0 otherwise, after resetting the cursor.
    return result;
}
