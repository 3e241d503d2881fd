// The year end: its driver with the progress notice, the new year's U.S.
// budget, the ranking of the major powers and the ideology pass.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>

#include "engine/VEXILGUI.h"
#include "engine/timers.h"
#include "platform/dos.h"
#include "platform/fatal.h"
#include "shell/curcountry.h"
#include "sim/CALCS.h"
#include "sim/QSTUFF.h"
#include "sim/RELATION.h"
#include "sim/UPKEEP.h"
#include "shell/budget.h"
#include "shell/msgbox.h"
#include "sim/simport.h"
#include "sim/simwork.h"

int PassThrough(int x) { return x; }

// The year end's progress in the shared notice window, when the screens made
// one (the headless data tools run without): one centred line at a time,
// each in place of the one before.
static bool g_noticeFresh = false;

static void OpenNotice()
{
    if (!VORTEX_NoticeWindow) return;
    OpenWindow(VORTEX_NoticeWindow);
    g_noticeFresh = true;
}

// n counts from 1, and a number outside the loaded lines does nothing. The transcript gets the
// line before any window test, so runs without a window still log it. The previous line's area is
// cleared unless OpenNotice has just opened the window.
static void NoticeLine(const std::vector<std::string>& lines, int n)
{
    if (n < 1 || n > (int)lines.size()) return;
    TranscriptLine("year end: " + lines[(size_t)n - 1]);
    TWindow* w = VORTEX_NoticeWindow;
    if (!w || !TestWindowFlags(w, WIN_RUNNING)) return;
    HideCursor();
    if (!g_noticeFresh) ClearWindow(w, -1, 4);
    g_noticeFresh = false;
    // Centred: the passes between two lines may leave the pen aligned otherwise.
    MW_TextAlign(MW_ALIGN_CENTER, MW_ALIGN_BASELINE);
    WindowText(w, 270, 40, lines[(size_t)n - 1].c_str(), 254);
    ShowCursor();
}

// Always yields exactly YEAR_END_TEXT_LINES entries. Lines past end of file become empty. fgets
// takes at most 75 characters, so the rest of a longer line becomes the next entry. The only false
// result is a file that cannot be opened.
bool ReadYearEndTexts(std::vector<std::string>* lines)
{
    FILE* f = Dos_fopen("eoycalc.txt", "rt");
    if (!f) return false;
    lines->clear();
    char buf[80];
    for (int i = 0; i < YEAR_END_TEXT_LINES; ++i) {
        if (!std::fgets(buf, 76, f)) buf[0] = 0;
        buf[std::strcspn(buf, "\r\n")] = 0;
        lines->emplace_back(buf);
    }
    std::fclose(f);
    return true;
}

// Runs the year's passes in a fixed order, showing a notice line before each one. FirstCalcsOn is
// read once at the start and gates both the trade reset and the monthly update.
void EndOfYearCalcs()
{
    bool first = FirstCalcsOn();
    std::vector<std::string> lines;
    if (!ReadYearEndTexts(&lines)) ExitProgram(80);
    // Counts down one per year and stops at zero.
    if (NuclearAftermathYears > 0) --NuclearAftermathYears;
    SetCursorShape(7);
    OpenNotice();
    NoticeLine(lines, 1);
    NoticeLine(lines, 2);
    ShiftBudgetHistory();
    GrowthCalcs();
    NoticeLine(lines, 3);
    WorldEconomyTotals();
    NoticeLine(lines, 4);
    CountryEconomyPass();
    RankMajorPowers();
    NoticeLine(lines, 5);
    SmoothCountryValues();
    NoticeLine(lines, 6);
    ClampAndTotalIdeologies();
    NoticeLine(lines, 7);
    RegionCalcs();
    NoticeLine(lines, 8);
    RunTeamTables();
    // Only when first calcs are on is trade status reset.
    if (first) {
        NoticeLine(lines, 9);
        ResetTradeStatus();
    }
    NoticeLine(lines, 10);
    YearEndStrategyPass();
    NoticeLine(lines, 11);
    TeamCalcs();
    NoticeLine(lines, 12);
    EspionageCalcs();
    NoticeLine(lines, 13);
    AidCalcs();
    NoticeLine(lines, 14);
    Threat_Anxiety_Calcs();
    if (first) {
        NoticeLine(lines, 15);
        MonthlyCountryUpdate();
    }
    NoticeLine(lines, 16);
    PurgeQueue();
    // Each country's fallout counter drops by one per year, stopping at zero.
    if (WORLD_Fallout)
        for (int i = 0; i < NUM_COUNTRIES; ++i)
            if (WORLD_Fallout[i] > 0) --WORLD_Fallout[i];
    // The U.S. record is read into the current-country buffer and its summary figures are copied
    // out. LoadCurrentCountry then refills that buffer, so the copy must come first. A failed read
    // exits only when the buffer exists.
    if (CUR_CountryRec && ReadDataRecord(COUNTRY_FILE, CUR_CountryRec, US_COUNTRY)) {
        TCountryRecord us;
        DecodeCountryRecord(CUR_CountryRec, &us);
        if (CUR_USSummary) {
            CUR_USSummary->TotalInfluence = us.TotalInfluence;
            CUR_USSummary->MilitaryInfluence = us.MilitaryInfluence;
            CUR_USSummary->EconomicInfluence = us.EconomicInfluence;
            CUR_USSummary->QualityOfLife = us.QualityOfLife;
        }
        if (CUR_USBudget)
            for (int k = 1; k <= 4; ++k) CUR_USBudget[k] = 0;
    } else if (CUR_CountryRec) {
        ExitProgram(137);
    }
    LoadCurrentCountry(GameState.CurrentCountry);
    NoticeLine(lines, 17);
    // Waits only while the notice window is running; Esc cuts the wait short.
    if (VORTEX_NoticeWindow && TestWindowFlags(VORTEX_NoticeWindow, WIN_RUNNING)) {
        WaitSecondsOrEsc(GameState.MessageSeconds);
        CloseWindow(VORTEX_NoticeWindow);
    }
    if (GameState.ScreenCode == 201 || GameState.ScreenCode == 202) {
        CallHook(SIM_Port.RedrawMap);
    } else if (GameState.ScreenCode == 203 && SIM_Port.BuildCity) {
        HideCursor();
        SIM_Port.BuildCity(0);
        ShowCursor();
    }
    SetCursorShape(0);
}

// The three eight-entry arrays rotate: levers take the enacted figures and enacted takes the
// reference copy. Each ratio below is therefore this year's enacted figure over the reference. At
// the end all three hold the carried levers.
void ShiftBudgetHistory()
{
    double* enacted = EnactedBudget;
    double* levers = BudgetLevers;
    double* reference = BUDGET_OpeningCopy;
    for (int i = 0; i < 8; ++i) levers[i] = enacted[i];
    for (int i = 0; i < 8; ++i) enacted[i] = reference[i];
    uint8_t cb[COUNTRY_REC_BYTES], nb[NUMBERS_REC_BYTES];
    if (!ReadDataRecord(COUNTRY_FILE, cb, US_COUNTRY)) ExitProgram(311);
    if (!ReadDataRecord(NUMBERS_FILE, nb, US_COUNTRY)) ExitProgram(312);
    TCountryRecord us;
    TCountryNumbers un;
    DecodeCountryRecord(cb, &us);
    DecodeCountryNumbers(nb, &un);
    // The base inputs for the projection hook: GNP scaled by 100000, growth, and popularity as a
    // fraction.
    BUDGET_Inputs[BUDGET_BASE_GNP] = us.GNP * 100000.0;
    BUDGET_Inputs[BUDGET_BASE_GROWTH] = un.GNPGrowth;
    BUDGET_Inputs[BUDGET_BASE_POPULARITY] = GameState.Popularity / 100.0;
    // Taken before the call so that the drifts below are only set when a projection actually ran.
    const bool projected = SIM_Port.ProjectBudgetEconomy != nullptr;
    CallHook(SIM_Port.ProjectBudgetEconomy);
    // A zero reference gives 100, which is no cut. Example: reference 200 and enacted 150 give
    // 0.75.
    double defenseRatio = enacted[4] == 0 ? 100.0 : levers[4] / enacted[4];
    double foreignRatio = enacted[6] == 0 ? 100.0 : levers[6] / enacted[6];
    // When both ratios are exactly 1, neither the assets nor the strategy file is touched.
    if (!(defenseRatio == 1.0 && foreignRatio == 1.0)) {
        uint8_t* assets = TakeDataFile(ASSET_FILE, 313);
        int16_t slot = MajorPowerSlot(US_COUNTRY);
        // Aid is only cut through the U.S. column when the U.S. holds a major-power slot; the
        // strategy budgets below are scaled either way.
        if (slot >= 0 && slot < NUM_MAJOR_POWERS)
            for (int i = 0; i < NUM_COUNTRIES; ++i) {
                if (i == US_COUNTRY) continue;
                TCountryAssets a = AssetsAt(assets, i);
                // Only a ratio below 1 cuts existing aid, and each amount is truncated. With 0.75,
                // aid of 41 becomes 30.
                if (defenseRatio < 1) {
                    for (int k : {AID_MILITARY, AID_INTELLIGENCE, AID_NUCLEAR})
                        a.Aid[k][slot] = TruncI16(a.Aid[k][slot] * defenseRatio);
                }
                if (foreignRatio < 1) {
                    for (int k : {AID_HUMANITARIAN, AID_ECONOMIC}) a.Aid[k][slot] = TruncI16(a.Aid[k][slot] * foreignRatio);
                }
                PutAssetsAt(assets, i, a);
            }
        ReleaseDataFile(ASSET_FILE, 1);
        uint8_t* strategy = TakeDataFile(STRATEGY_FILE, 314);
        TCountryStrategy s = StrategyAt(strategy, US_COUNTRY);
        // Aid budgets scale by enacted over reference, both up and down. A zero reference splits
        // the figure in fixed shares: 23, 72 and 5 percent, and 34 and 66 percent below.
        if (enacted[4] != 0) {
            s.IntelligenceAidBudget = s.IntelligenceAidBudget / enacted[4] * levers[4];
            s.MilitaryAidBudget = s.MilitaryAidBudget / enacted[4] * levers[4];
            s.NuclearAidBudget = s.NuclearAidBudget / enacted[4] * levers[4];
        } else {
            s.IntelligenceAidBudget = 0.23 * levers[4];
            s.MilitaryAidBudget = 0.72 * levers[4];
            s.NuclearAidBudget = 0.05 * levers[4];
        }
        if (enacted[6] != 0) {
            s.HumanitarianAidBudget = s.HumanitarianAidBudget / enacted[6] * levers[6];
            s.EconomicAidBudget = s.EconomicAidBudget / enacted[6] * levers[6];
        } else {
            s.HumanitarianAidBudget = 0.34 * levers[6];
            s.EconomicAidBudget = 0.66 * levers[6];
        }
        PutStrategyAt(strategy, US_COUNTRY, s);
        ReleaseDataFile(STRATEGY_FILE, 1);
    }
    // Each month's step is a twelfth of this year's projected change, so that
    // the twelve steps carry the figure to the projection. The step is set,
    // not added to last year's: added, every year's change came back in every
    // later year and the figures ran away (docs/quirks.md).
    if (projected) {
        const double* base = BUDGET_Inputs;
        // Each within the limit the saved world holds it to (shell/budget.h);
        // a projection run away with extreme levers gives no drift at all.
        auto limited = [](double v, double top) { return std::isnan(v) ? 0.0 : std::clamp(v, -top, top); };
        // Example: projected growth 0.05 against a base of 0.02 gives 0.0025 per month, before the
        // limit.
        MonthlyGrowthDrift = limited((BUDGET_ProjGrowth - base[BUDGET_BASE_GROWTH]) / 12, BUDGET_RATE_DRIFT_MAX);
        // The times-100 returns the fraction to GameState.Popularity's units. From 50, base 0.5
        // and projection 0.56 give 0.5 per month.
        MonthlyPopularityDrift = limited((BUDGET_ProjPopularity - base[BUDGET_BASE_POPULARITY]) / 12 * 100,
                                         BUDGET_POPULARITY_DRIFT_MAX);
        CorporateBaseDrift = limited((BUDGET_CorporateFactor - CorporateTaxBase) / 12, BUDGET_RATE_DRIFT_MAX);
        TariffBaseDrift = limited((BUDGET_TariffFactor - TariffTaxBase) / 12, BUDGET_RATE_DRIFT_MAX);
    }
    for (int i = 0; i < 8; ++i) reference[i] = enacted[i] = levers[i];
}

// Fills each slot with the highest remaining influence. Because of >=, a tie goes to the higher
// country index. The chosen country's work value is zeroed for the later slots.
void RankMajorPowers()
{
    uint8_t* countries = TakeDataFile(COUNTRY_FILE, 254);
    uint8_t* assets = TakeDataFile(ASSET_FILE, 254);
    uint8_t* more = TakeDataFile(MORENUMS_FILE, 254);
    TWorldRecord w = GetWorld();
    int16_t old[NUM_MAJOR_POWERS];
    std::memcpy(old, w.MajorPowers, sizeof old);
    double work[NUM_COUNTRIES];
    for (int i = 0; i < NUM_COUNTRIES; ++i) work[i] = CountryAt(countries, i).TotalInfluence;
    bool usIn = false;
    for (int s = 0; s < NUM_MAJOR_POWERS; ++s) {
        int best = 0;
        double bv = 0;
        for (int i = 0; i < NUM_COUNTRIES; ++i)
            if (work[i] >= bv) {
                bv = work[i];
                best = i;
            }
        w.MajorPowers[s] = (int16_t)best;
        work[best] = 0;
        if (best == US_COUNTRY) usIn = true;
    }
    // An unranked U.S. takes slot 14, displacing whoever was placed there.
    if (!usIn) w.MajorPowers[14] = US_COUNTRY;
    w.LastMajorPowerInfluence = CountryAt(countries, w.MajorPowers[14]).TotalInfluence;
    int newOf[NUM_MAJOR_POWERS];
    // newOf maps each new slot to the old slot that held the same country, or -1 for a newcomer.
    // If country 9 moved from old slot 1 to new slot 0, newOf[0] is 1.
    for (int s = 0; s < NUM_MAJOR_POWERS; ++s) {
        newOf[s] = -1;
        for (int t = 0; t < NUM_MAJOR_POWERS; ++t)
            if (old[t] == w.MajorPowers[s]) newOf[s] = t; // new slot s came from old slot t
    }
    for (int i = 0; i < NUM_COUNTRIES; ++i) {
        // na starts zeroed. A newcomer's aid and espionage columns, and any asset field not copied
        // here, are written back as zero.
        TCountryAssets a = AssetsAt(assets, i), na{};
        TCountryMoreNums m = MoreNumsAt(more, i);
        uint8_t status[NUM_MAJOR_POWERS];
        TCountryRecord ci = CountryAt(countries, i);
        for (int s = 0; s < NUM_MAJOR_POWERS; ++s) {
            int t = newOf[s];
            if (t >= 0) {
                // Aid, espionage and trade status move with their power to its new slot.
                for (int k = 0; k < AID_KINDS; ++k) na.Aid[k][s] = a.Aid[k][t];
                na.EspionageSpent[s] = a.EspionageSpent[t];
                status[s] = m.TradeStatus[t];
            } else {
                TCountryRecord cp = CountryAt(countries, w.MajorPowers[s]);
                // A newcomer's trade status comes from blocs: 4 on the same team, 2 when both are
                // in blocs of different teams, 3 otherwise.
                if (TeamOf(ci.Bloc) == TeamOf(cp.Bloc)) status[s] = 4;
                else if (ci.Bloc != 0 && cp.Bloc != 0) status[s] = 2;
                else status[s] = 3;
                if (w.MajorPowers[s] == US_COUNTRY && t < 0) {
                    // The U.S. slot keeps zeros; its trade status is set like any new one.
                }
            }
        }
        std::memcpy(m.TradeStatus, status, sizeof status);
        PutAssetsAt(assets, i, na);
        PutMoreNumsAt(more, i, m);
    }
    PutWorldRecord(&w);
    ReleaseDataFile(ASSET_FILE, 1);
    ReleaseDataFile(MORENUMS_FILE, 1);
    // Only read here, so the country file is released with 0.
    ReleaseDataFile(COUNTRY_FILE, 0);
}

// Clamps every country's figures while summing influence per ideology. It then sorts the ideology
// letters by those sums and gives each country a standing from its ideology's rank. Last it
// recomputes quality of life and the world's average.
void ClampAndTotalIdeologies()
{
    uint8_t* countries = TakeDataFile(COUNTRY_FILE, 105);
    uint8_t* numbers = TakeDataFile(NUMBERS_FILE, 106);
    TWorldRecord w = GetWorld();
    double sums[12] = {};
    char order[12];
    std::memcpy(order, IdeologyLetters, 12);
    for (int i = 0; i < NUM_COUNTRIES; ++i) {
        TCountryRecord c = CountryAt(countries, i);
        TCountryNumbers n = NumbersAt(numbers, i);
        ClampCountryFigures((int16_t)i, &c, &n);
        int idx = IdeologyIndex(n.Ideology);
        if (idx >= 0 && idx < 12) sums[idx] += c.TotalInfluence;
        PutCountryAt(countries, i, c);
        PutNumbersAt(numbers, i, n);
    }
    // A bubble sort of at most 12 passes, in descending order, that stops early once nothing
    // moves. The strict < keeps equal sums in IdeologyLetters order.
    for (int pass = 0; pass < 12; ++pass) {
        bool swapped = false;
        for (int k = 0; k + 1 < 12; ++k)
            if (sums[k] < sums[k + 1]) {
                std::swap(sums[k], sums[k + 1]);
                std::swap(order[k], order[k + 1]);
                swapped = true;
            }
        if (!swapped) break;
    }
    std::memcpy(w.IdeologyRanking, order, 12);
    w.WorldQualityOfLife = 0;
    char lead = order[0];
    double bestLead = 0, bestSecond = 0;
    // The lead and second ethics come from the most influential country of each ideology; the
    // strict > keeps the first of equals. If no such country has influence above 0, the world
    // record keeps its previous ethic.
    for (int i = 0; i < NUM_COUNTRIES; ++i) {
        TCountryRecord c = CountryAt(countries, i);
        TCountryNumbers n = NumbersAt(numbers, i);
        int r = -1;
        for (int k = 0; k < 12; ++k)
            if (order[k] == n.Ideology) r = k;
        if (r >= 0) {
            int16_t aff = IdeologyAffinity(n.Ideology, lead);
            if (r == 0) {
                c.IdeologyStanding = 1;
                if (c.TotalInfluence > bestLead) {
                    bestLead = c.TotalInfluence;
                    w.LeadIdeologyEthic = n.Ethic;
                }
            } else if (r == 1) {
                c.IdeologyStanding = aff == AFF_FRIENDLY ? 2 : 5;
                if (c.TotalInfluence > bestSecond) {
                    bestSecond = c.TotalInfluence;
                    w.SecondIdeologyEthic = n.Ethic;
                }
            } else if (r == 2) {
                c.IdeologyStanding = aff == AFF_FRIENDLY ? 2 : 3;
            } else {
                // Rank 0 gives standing 1. Rank 1 gives 2 or 5, and rank 2 gives 2 or 3, by
                // friendliness to the lead. Lower ranks give 1 if friendly, 8 if hostile, 4
                // otherwise. Example: 'E' at rank 3, hostile, ends at 8 - 2 = 6 before the later
                // adjustments.
                c.IdeologyStanding = aff == AFF_FRIENDLY ? 1 : (aff == AFF_HOSTILE ? 8 : 4);
            }
            if (n.Ideology == 'E') c.IdeologyStanding -= 2;
            if (n.Ideology == 'H') c.IdeologyStanding -= 2;
            if (i == 131) c.IdeologyStanding -= 1;
            if (i == 53) c.IdeologyStanding += 2;
            if (n.Ethic < 2.0f && n.Ambition >= 5.0f) c.IdeologyStanding += 1;
        }
        PutCountryAt(countries, i, c);
    }
    for (int i = 0; i < NUM_COUNTRIES; ++i) {
        TCountryRecord c = CountryAt(countries, i);
        TCountryNumbers n = NumbersAt(numbers, i);
        c.PrevQualityOfLife = c.QualityOfLife;
        double q = 0;
        // Each term is skipped when its divisor is zero, yet the sum is still divided by 3. Ethic
        // 4, ambition 3 and police 2 give (1245.67 + 1245.67 + 1868.5) / 3 = 1453.28, plus
        // per-capita income, then scaled and capped at 1.
        if (n.Ethic != 7) q += 3737.0 / (7.0 - n.Ethic);
        if (n.Ambition != 0) q += 3737.0 / n.Ambition;
        if (n.PoliceLevel != 0) q += 3737.0 / n.PoliceLevel;
        q = q / 3 + c.PerCapitaIncome;
        c.QualityOfLife = std::min(1.0, SafeDiv(q, QualityOfLifeScale));
        if (i == US_COUNTRY && CUR_USSummary) CUR_USSummary->QualityOfLife = c.QualityOfLife;
        // A population-weighted sum, divided by world population after the loop.
        w.WorldQualityOfLife += c.QualityOfLife * n.Population;
        PutCountryAt(countries, i, c);
    }
    w.WorldQualityOfLife = SafeDiv(w.WorldQualityOfLife, w.WorldPopulation);
    PutWorldRecord(&w);
    ReleaseDataFile(COUNTRY_FILE, 1);
    ReleaseDataFile(NUMBERS_FILE, 0);
}
