// The foreign aid package's evaluation, kind by kind, with its result table and reaction.
#include "sectors/AIDPKG.h"

#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "engine/INTRFAC5.h"
#include "engine/TEXTBOX.h"
#include "engine/VEXILGUI.h"
#include "engine/sosui.h"
#include "engine/timers.h"
#include "platform/crand.h"
#include "platform/dos.h"
#include "platform/fatal.h"
#include "platform/mw.h"
#include "sectors/AIDBOX.h"
#include "sectors/phrasefile.h"
#include "sectors/sectorservices.h"
#include "shell/curcountry.h"
#include "shell/datastore.h"
#include "shell/gamestate.h"
#include "shell/records.h"
#include "sim/CALCS.h"
#include "sim/ELECTION.h"
#include "sim/RELATION.h"
#include "sim/simport.h"
#include "sim/simworld.h"

// For each reaction case that AidReactionCase returns (0 to 6), the pair gives the bounds that
// RandomRange picks a reaction index from. That index selects an entry of the offset table read
// from aidreact.idx.
const int16_t AID_ReactionLines[7][2] = {{0, 3}, {4, 6}, {7, 8}, {9, 11}, {12, 13}, {14, 17}, {18, 19}};

namespace {
// Dollars in one aid unit. The Aid tables count whole units, while needs, budget lines and sent
// amounts are in dollars.
constexpr double UNIT = 1000000.0;
// The longest reaction line that ReadLineAt may return.
constexpr int REACTION_MAX = 1019;
// The outcome code reported through ApplyAdviceOutcome for each kind the target refused.
constexpr int16_t OUTCOME_FAILED = 3;
// The timer slot that ShowTransmitting sets and polls.
constexpr int16_t TRANSMIT_TIMER = 4;
// The advice code of a refused raise, by kind.
const int16_t REFUSED_ADVICE[AID_KINDS] = {26, 27, 28, 29, 30};

// The five decoded records of one country. ReadSide fills them together, the evaluation changes
// them in place, and WriteSide stores them back.
struct TPackageSide {
    TCountryRecord C;
    TCountryNumbers N;
    TCountryAssets A;
    TCountryMoreNums M;
    TCountryStrategy S;
};

// Any failed read ends the program with code 306, before anything is decoded.
void ReadSide(int16_t country, TPackageSide* s)
{
    uint8_t cb[COUNTRY_REC_BYTES], nb[NUMBERS_REC_BYTES], ab[ASSET_REC_BYTES], mb[MORENUMS_REC_BYTES],
        sb[STRATEGY_REC_BYTES];
    if (!ReadDataRecord(NUMBERS_FILE, nb, country) || !ReadDataRecord(COUNTRY_FILE, cb, country) ||
        !ReadDataRecord(STRATEGY_FILE, sb, country) || !ReadDataRecord(ASSET_FILE, ab, country) ||
        !ReadDataRecord(MORENUMS_FILE, mb, country))
        ExitProgram(306);
    DecodeCountryRecord(cb, &s->C);
    DecodeCountryNumbers(nb, &s->N);
    DecodeCountryAssets(ab, &s->A);
    DecodeCountryMoreNums(mb, &s->M);
    DecodeCountryStrategy(sb, &s->S);
}

// Writes the five records over their stored bytes (unnamed bytes kept).
void WriteSide(int16_t country, const TPackageSide& s)
{
    // One buffer is reused for each file. Each record is read first and then encoded over the
    // stored bytes, so bytes the encoder does not name keep their stored values.
    uint8_t b[COUNTRY_REC_BYTES];
    // Each file has its own exit code (213 to 217), used both when the read fails and when the
    // write fails.
    auto put = [&](int file, int16_t code, auto encode, const auto& rec) {
        if (!ReadDataRecord(file, b, country)) ExitProgram(code);
        encode(&rec, b);
        if (WriteDataRecord(file, b, country) != DATA_OK) ExitProgram(code);
    };
    put(ASSET_FILE, 216, EncodeCountryAssets, s.A);
    put(STRATEGY_FILE, 215, EncodeCountryStrategy, s.S);
    put(MORENUMS_FILE, 217, EncodeCountryMoreNums, s.M);
    put(COUNTRY_FILE, 214, EncodeCountryRecord, s.C);
    put(NUMBERS_FILE, 213, EncodeCountryNumbers, s.N);
}

// Returns a reference, so the caller can subtract a sent amount from the target's need in place.
// Any kind past military selects the nuclear need.
double& Need(TCountryStrategy& s, int k)
{
    switch (k) {
    case AID_HUMANITARIAN: return s.HumanitarianAidNeed;
    case AID_ECONOMIC: return s.EconomicAidNeed;
    case AID_INTELLIGENCE: return s.IntelligenceAidNeed;
    case AID_MILITARY: return s.MilitaryAidNeed;
    default: return s.NuclearAidNeed;
    }
}

// Works like Need, but on the aid budget lines; the evaluation charges the U.S. side through it.
double& BudgetLine(TCountryStrategy& s, int k)
{
    switch (k) {
    case AID_HUMANITARIAN: return s.HumanitarianAidBudget;
    case AID_ECONOMIC: return s.EconomicAidBudget;
    case AID_INTELLIGENCE: return s.IntelligenceAidBudget;
    case AID_MILITARY: return s.MilitaryAidBudget;
    default: return s.NuclearAidBudget;
    }
}

// Sets the horizontal alignment first, so x is the left or right edge of the text, with y on the
// baseline.
void Text(int x, int y, const char* text, int colour, int align)
{
    MW_SetTextAlign(align, MW_ALIGN_BASELINE);
    DrawText(int16_t(x), int16_t(y), text, int16_t(colour));
}

// The test !(v >= lo) is also true for NaN, so a NaN field is set to the lower bound.
void ClampSide(TPackageSide& s)
{
    auto keep = [](auto& v, double lo, double hi) {
        if (!(v >= lo)) v = decltype(v + 0)(lo);
        if (v > hi) v = decltype(v + 0)(hi);
    };
    // LER is kept in [0, 1], and Ambition and Ethic in [1, 6]. QualityOfLife divides by 7 - Ethic
    // and by Ambition, so clamping first keeps both divisors positive.
    keep(s.C.LER, 0.0, 1.0);
    keep(s.N.Ambition, 1.0, 6.0);
    keep(s.N.Ethic, 1.0, 6.0);
}

// Averages three terms over 3, even when a zero divisor drops one of them. Example: Ethic 5,
// Ambition 2, PoliceLevel 0 give (1868.5 + 1868.5) / 3 = 1245.7. The per capita income is then
// added, the sum is divided by QualityOfLifeScale, and the result is capped at 1.
double QualityOfLife(const TPackageSide& s)
{
    double q = 0;
    if (s.N.Ethic != 7.0f) q += 3737.0 / (7 - s.N.Ethic);
    if (s.N.Ambition != 0) q += 3737.0 / s.N.Ambition;
    if (s.N.PoliceLevel != 0) q += 3737.0 / s.N.PoliceLevel;
    q /= 3;
    q += s.C.PerCapitaIncome;
    q /= QualityOfLifeScale;
    return q > 1.0 ? 1.0 : q;
}

// The consequence of a sent amount D (dollars) for the target.
void Consequence(int k, double D, TPackageSide& t, TWorldRecord& w)
{
    switch (k) {
    case AID_HUMANITARIAN: t.M.HumanitarianAidReceived += D; break;
    case AID_ECONOMIC: {
        const double old = t.C.GNP;
        // GNP counts units of 100,000 dollars, so 5,000,000 dollars adds 50. The relative change
        // is added to GNPGrowth; a zero old GNP leaves the growth as it is.
        t.C.GNP += D / 100000.0;
        if (old != 0) t.N.GNPGrowth = float(t.N.GNPGrowth + (t.C.GNP - old) / old);
        break;
    }
    case AID_INTELLIGENCE: t.S.IntelligenceBudget += D; break;
    case AID_MILITARY: {
        t.C.MilitarySpending += D;
        // Efficiency is zero when the target has no manpower or the world manpower is not positive
        // (NaN included).
        if (t.N.Manpower == 0 || !(w.WorldManpower > 0))
            t.C.MilitaryEfficiency = 0;
        else
            t.C.MilitaryEfficiency =
                EconomicRatioRoot(t.C.MilitarySpending, t.N.Manpower, w.WorldMilitarySpending, w.WorldManpower);
        const double before = t.C.MilitaryStrength;
        // Strength is capped at 1.0. The world total moves only by this country's change.
        t.C.MilitaryStrength = std::fmin(t.N.Manpower * t.C.MilitaryEfficiency, 1.0);
        w.WorldMilitaryStrength += t.C.MilitaryStrength - before;
        if (w.WorldMilitaryStrength != 0) {
            // Influence is a percentage of world strength, and the world maximum is raised when it
            // is exceeded.
            t.C.MilitaryInfluence = t.C.MilitaryStrength * 100 / w.WorldMilitaryStrength;
            if (t.C.MilitaryInfluence > w.MaxMilitaryInfluence) w.MaxMilitaryInfluence = t.C.MilitaryInfluence;
        }
        break;
    }
    default: {
        t.C.NuclearSpending += D;
        const double before = t.C.NuclearStrength;
        // Nuclear strength is the nuclear share of military spending times military strength.
        // Example: 20 of 100 spent, with strength 0.5, gives 0.1.
        t.C.NuclearStrength =
            t.C.MilitarySpending == 0 ? 0 : t.C.NuclearSpending / t.C.MilitarySpending * t.C.MilitaryStrength;
        w.WorldNuclearStrength += t.C.NuclearStrength - before;
        if (w.WorldNuclearStrength != 0) {
            t.C.NuclearInfluence = t.C.NuclearStrength * 100 / w.WorldNuclearStrength;
            if (t.C.NuclearInfluence > w.MaxNuclearInfluence) w.MaxNuclearInfluence = t.C.NuclearInfluence;
        }
        break;
    }
    }
}

// The ethic of the U.S. moves with the change it asked for (step 3 of a row).
void MoveEthic(int k, bool raised, float& ethic)
{
    // Humanitarian and economic aid move the ethic either way, for example 5.0 becomes 5.05 on a
    // humanitarian raise. Intelligence lowers it only on a raise above 5. Military and nuclear
    // each act only outside their band.
    switch (k) {
    case AID_HUMANITARIAN: ethic = float(ethic * (raised ? 1.01 : 0.99)); break;
    case AID_ECONOMIC: ethic = float(ethic * (raised ? 1.005 : 0.995)); break;
    case AID_INTELLIGENCE:
        if (raised && ethic > 5.0f) ethic = float(ethic * 0.99);
        break;
    case AID_MILITARY:
        if (raised && ethic > 4.0f) ethic = float(ethic * 0.995);
        if (!raised && ethic < 3.0f) ethic = float(ethic * 1.005);
        break;
    default:
        if (raised && ethic > 2.0f) ethic = float(ethic * 0.98);
        if (!raised && ethic < 2.0f) ethic = float(ethic * 1.01);
        break;
    }
}
} // namespace

// B is the total in force before, R the total requested and A the total after. Example: B 10, R
// 15, A 10 gives case 1. B, R and A all 10 give case 4. A cut to a nonzero total gives 6. Totals
// that are all zero, or a cut to zero, give 2.
int16_t AidReactionCase(int32_t B, int32_t R, int32_t A, double needs, double basicNeeds, bool hostile)
{
    if (A > B) {
        if (needs == 0) return 0;
        if (!hostile) return 3;
        if (A == R) return basicNeeds == 0 ? 0 : 3;
        return 5;
    }
    // A refused offer is refused also where nothing was given before.
    if (A == B && A != R) return 1;
    if (A == B && A != 0) return 4;
    if (A < B && A != 0) return 6;
    return 2;
}

// Redraws the spinner character 112 pixels right of the label about every 100 SOSClock ticks. It
// waits in steps of 8 ticks, running the idle tasks, so it returns soon after the timer expires.
void ShowTransmitting(float seconds, int16_t x, int16_t y)
{
    static const char spinner[4] = {'|', '/', '-', '\\'};
    TMwPortState saved;
    MW_SavePortState(&saved);
    MW_SetTextAlign(MW_ALIGN_LEFT, MW_ALIGN_BASELINE);
    MW_FillPattern(MW_PATTERN_SOLID);
    MW_BackColor(0);
    DrawText(x, y, "Transmitting...", 20);
    SetTimer(TRANSMIT_TIMER, seconds);
    for (int i = 0; !TimerExpired(TRANSMIT_TIMER); ++i) {
        char c[2] = {spinner[i % 4], 0};
        DrawText(int16_t(x + 112), y, c, 20);
        const uint32_t start = SOSClock;
        while (SOSClock - start < 100 && !TimerExpired(TRANSMIT_TIMER)) WaitTicks(8, RunIdleTasks);
    }
    // Blanks the label so the caller can draw the row's result in its place.
    DrawText(x, y, "               ", 20);
    MW_RestorePortState(&saved);
}

void EvaluateAidPackage()
{
    const int16_t target = GameState.CurrentCountry;
    const int16_t slot = MajorPowerSlot(US_COUNTRY);
    // Returns with nothing drawn when the target is out of range, is the U.S. itself, or the U.S.
    // has no major-power slot.
    if (target < 0 || target >= NUM_COUNTRIES || target == US_COUNTRY || slot < 0 || slot >= NUM_MAJOR_POWERS) return;
    std::vector<int32_t> reactions;
    // The offsets are read before any drawing, so a missing index stops the program (code 302)
    // with the screen untouched.
    if (!ReadOffsetTable("aidreact.idx", &reactions)) ExitProgram(302);
    Calc_Threat_Anxieties(target, GameState.CurrentRegion);
    TPackageSide us, t;
    ReadSide(US_COUNTRY, &us);
    ReadSide(target, &t);
    TCountryAssets requested;
    // CUR_AssetBackup holds the amounts set on the aid spins, and t.A holds the amounts in force.
    // Each row compares the U.S. column of the two.
    DecodeCountryAssets(CUR_AssetBackup, &requested);
    TWorldRecord w;
    DecodeWorldRecord(WORLD_Record, &w);
    int32_t before = 0, asked = 0;
    for (int k = 0; k < AID_KINDS; ++k) {
        before += t.A.Aid[k][slot];
        asked += requested.Aid[k][slot];
    }
    // Hostility refuses raises of intelligence, military and nuclear aid, and also selects the
    // reaction case.
    const bool hostile = IdeologyAffinity(us.N.Ideology, t.N.Ideology) == AFF_HOSTILE;

    // Six pixels taller than first drawn, so that the last row clears the
    // frame.
    TWindow* win = NewWindow(14, 138, 528, 124, 0, nullptr, nullptr);
    // Drawing goes ahead when no window could be made.
    if (win) OpenWindow(win);
    TMwPortState saved;
    MW_SavePortState(&saved);
    HideCursor();
    MW_FillPattern(MW_PATTERN_CLEAR);
    char line[128], money[24];
    Text(25, 178, "FOREIGN AID PACKAGE -                             ($ millions)", 4, MW_ALIGN_LEFT);
    std::snprintf(line, sizeof line, "%-28s", CountryName(target));
    Text(200, 178, line, 20, MW_ALIGN_LEFT);
    Text(25, 190, "Aid Category", 51, MW_ALIGN_LEFT);
    Text(262, 190, "Result", 51, MW_ALIGN_LEFT);
    Text(238, 190, "Aid Sent", 51, MW_ALIGN_RIGHT);
    // The amount in each result (what the U.S. gives after the row) has a
    // heading of its own, over the ten places it is right-aligned in.
    Text(262 + 8 * 20, 190, "In Force", 51, MW_ALIGN_RIGHT);
    Text(526, 190, "Still Needed", 51, MW_ALIGN_RIGHT);
    DrawLine(25, 193, 526, 193, 4);
    for (int y : {205, 217, 229, 241}) DrawLine(25, int16_t(y), 526, int16_t(y), 22);
    ShowCursor();

    bool rejected[AID_KINDS] = {};
    static const char* const labels[AID_KINDS] = {"Humanitarian", "Economic", "Intelligence", "Military", "Nuclear"};
    for (int k = 0; k < AID_KINDS; ++k) {
        // Row baselines are 202, 214, 226, 238 and 250, between the separators drawn at 205 to
        // 241.
        const int y = 202 + 12 * k;
        const int16_t old = t.A.Aid[k][slot], want = requested.Aid[k][slot];
        std::snprintf(line, sizeof line, "No Change %10s", FormatShortDollars(old, money));
        int colour = 28;
        if (want != old) {
            const bool raised = want > old;
            // The U.S. ethic moves as soon as a change is asked, whether or not the target accepts
            // it.
            MoveEthic(k, raised, us.N.Ethic);
            double& need = Need(t.S, k);
            // A cut is always accepted. A raise needs a positive need, and a nuclear raise also
            // needs Ambition above 1.
            bool accepted = !raised || need > 0;
            if (raised && (k == AID_INTELLIGENCE || k == AID_MILITARY || k == AID_NUCLEAR)) accepted = accepted && !hostile;
            if (raised && k == AID_NUCLEAR) accepted = accepted && t.N.Ambition > 1.0f;
            if (accepted) {
                // A raise is capped at the need. Example: old 5, wanted 12, need 3,000,000 gives
                // sent 8,000,000, D 3,000,000 and an amount of 8. A cut gives a negative D, which
                // adds back to the need and refunds the budget line.
                const double sent = (want - old) * UNIT > need ? old * UNIT + need : want * UNIT;
                const double D = sent - old * UNIT;
                need -= D;
                BudgetLine(us.S, k) -= D;
                Consequence(k, D, t, w);
                // Truncation drops any part of a unit, so a need that is not whole millions leaves
                // the stored amount below sent / UNIT.
                const int16_t amount = int16_t(std::trunc(sent / UNIT));
                t.A.Aid[k][slot] = amount;
                // The backup is updated as well, so the spins and the Aid Sent column show the
                // settled amount.
                requested.Aid[k][slot] = amount;
                std::snprintf(line, sizeof line, "Done      %10s", FormatShortDollars(amount, money));
                colour = 4;
                // Acceptance raises the U.S. LER only while it is below 0.25. A refusal lowers it
                // only while it is above 0.4.
                if (us.C.LER < 0.25) us.C.LER *= k == AID_HUMANITARIAN ? 1.01 : 1.005;
            } else {
                rejected[k] = true;
                std::snprintf(line, sizeof line, "Rejected  %10s", FormatShortDollars(old, money));
                if (us.C.LER > 0.4) us.C.LER *= k == AID_HUMANITARIAN ? 0.99 : 0.995;
            }
        }
        HideCursor();
        MW_FillPattern(MW_PATTERN_CLEAR);
        Text(25, y, labels[k], colour, MW_ALIGN_LEFT);
        Text(238, y, FormatShortDollars(requested.Aid[k][slot], money), colour, MW_ALIGN_RIGHT);
        ShowCursor();
        // Each row waits one second of transmitting before its result appears.
        ShowTransmitting(1.0f, 262, int16_t(y));
        HideCursor();
        MW_FillPattern(MW_PATTERN_CLEAR);
        Text(262, y, line, colour, MW_ALIGN_LEFT);
        ShowCursor();
        TranscriptLine(std::string("aid: ") + labels[k] + " " + line);
    }

    int32_t after = 0;
    for (int k = 0; k < AID_KINDS; ++k) {
        // Refusals are reported only after every row has been shown, one advice call per refused
        // kind.
        if (rejected[k]) CallHook(SIM_Port.ApplyAdviceOutcome, OUTCOME_FAILED, target, REFUSED_ADVICE[k]);
        CUR_USBudget[AID_BUDGET_LINE[k]] = BudgetLine(us.S, k);
        after += t.A.Aid[k][slot];
    }
    EncodeCountryAssets(&t.A, CUR_AssetBackup);
    ClampSide(us);
    ClampSide(t);
    // Per capita income turns GNP back into dollars. A population that is not positive gives 0.
    t.C.PerCapitaIncome = t.N.Population > 0 ? t.C.GNP * 100000.0 / t.N.Population : 0;
    us.C.QualityOfLife = QualityOfLife(us);
    t.C.QualityOfLife = QualityOfLife(t);
    WriteSide(US_COUNTRY, us);
    WriteSide(target, t);
    EncodeWorldRecord(&w, WORLD_Record);
    // The U.S. summary, when there is one, is given the new values so that other views read them
    // without a reload.
    if (CUR_USSummary) {
        CUR_USSummary->LER = us.C.LER;
        CUR_USSummary->Ethic = us.N.Ethic;
        CUR_USSummary->Ideology = us.N.Ideology;
        CUR_USSummary->TotalInfluence = us.C.TotalInfluence;
        CUR_USSummary->MilitaryInfluence = us.C.MilitaryInfluence;
        CUR_USSummary->EconomicInfluence = us.C.EconomicInfluence;
        CUR_USSummary->QualityOfLife = us.C.QualityOfLife;
        CUR_USSummary->MilitaryAidBudget = us.S.MilitaryAidBudget;
        CUR_USSummary->EconomicAidBudget = us.S.EconomicAidBudget;
        CUR_USSummary->HumanitarianAidBudget = us.S.HumanitarianAidBudget;
        CUR_USSummary->NuclearAidBudget = us.S.NuclearAidBudget;
        CUR_USSummary->IntelligenceAidBudget = us.S.IntelligenceAidBudget;
    }

    double needs = 0;
    for (int k = 0; k < AID_KINDS; ++k) needs += Need(t.S, k);
    // Needs are summed after the package. Humanitarian and economic needs count as the basic
    // needs.
    const int16_t rc = AidReactionCase(before, asked, after, needs, t.S.HumanitarianAidNeed + t.S.EconomicAidNeed,
                                       hostile);
    const int16_t pick = RandomRange(AID_ReactionLines[rc][0], AID_ReactionLines[rc][1]);
    std::FILE* f = Dos_fopen("aidreact.fil", "rb");
    if (!f) ExitProgram(310);
    // An index too short for the case leaves the reaction unsaid.
    std::string reaction = size_t(pick) < reactions.size() ? ReadLineAt(f, reactions[size_t(pick)], REACTION_MAX) : "";
    std::fclose(f);
    TranscriptLine("aid reaction " + std::to_string(rc) + ": " + reaction);
    DrawTextBox(reaction.c_str(), 22, 150, 533, 170, 20);
    HideCursor();
    MW_FillPattern(MW_PATTERN_CLEAR);
    for (int k = 0; k < AID_KINDS; ++k) {
        const double n = std::trunc(Need(t.S, k) / UNIT);
        // The value is clamped into the int32_t range before the conversion.
        FormatDollars(int32_t(n > 2147483647.0 ? 2147483647.0 : n < -2147483647.0 ? -2147483647.0 : n), money);
        Text(526, 202 + 12 * k, money, 20, MW_ALIGN_RIGHT);
    }
    ShowCursor();
    MW_RestorePortState(&saved);

    // Threats are recalculated and the region and country are reloaded after the records are
    // written, so the sector shows the changed values.
    Calc_Threat_Anxieties(target, GameState.CurrentRegion);
    LoadCurrentRegion(target);
    LoadCurrentCountry(target);
    // The table and the reaction stay on screen for the player's message time before the window
    // closes.
    WaitSeconds(float(GameState.MessageSeconds));
    if (win) {
        CloseWindow(win);
        FreeWindow(win);
    }
    FormatCountryTitle(target);
    CheckElectionDay();
    GameState.OverviewStale = 1;
}
