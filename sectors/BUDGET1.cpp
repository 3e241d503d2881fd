// The U.S. budget: the economic projection, the monthly adjustment and the budget screen.
#include "sectors/BUDGET1.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <vector>

#include "engine/INIT.h"
#include "engine/INTRFAC5.h"
#include "engine/READFLC.h"
#include "engine/VEXILGUI.h"
#include "engine/gameconfig.h"
#include "platform/mw.h"
#include "sectors/hubcalls.h"
#include "sectors/sectorbar.h"
#include "shell/clock.h"
#include "shell/msgbox.h"
#include "shell/screenmedia.h"
#include "shell/sectorscreens.h"
#include "platform/crand.h"
#include "platform/fatal.h"
#include "shell/cabinet.h"
#include "shell/curcountry.h"
#include "shell/datastore.h"
#include "shell/gamestate.h"
#include "shell/records.h"
#include "shell/voicequeue.h"
#include "shell/vrellstate.h"
#include "sim/QSTUFF.h"
#include "sim/simport.h"

namespace {
// The investment line at which the interest on the opening debt is paid for.
constexpr double INVESTMENT_BASELINE = 172500000000.0;
// The foreign line taken as neutral: W is the lever over this, so foreign spending of 18.6 billion
// gives W = 1 and adds no growth or popularity term.
constexpr double FOREIGN_BASELINE = 18600000000.0;
// The reason code of a popularity change the economy made.
constexpr int16_t REASON_ECONOMY = -27;
// RemoveAdvisor's reason "resigned" and its flag that shows the text.
constexpr int16_t REMOVE_RESIGNED = 2;
constexpr int16_t REMOVE_SHOW_TEXT = 1;

// Rounds to thousandths through int16_t so that a tariff stepped by 0.001 lands on exact
// thousandths: 0.0734 gives trunc(73.9) = 73, so 0.073; 0.0736 gives 74, so 0.074.
double WholeThousandths(double v) { return double(int16_t(std::trunc(v * 1000.0 + 0.5))) / 1000.0; }
} // namespace

void ProjectBudgetEconomy()
{
    // L holds the levers being edited and E the enacted budget; every pass compares the two.
    double* L = BudgetLevers;
    double* E = EnactedBudget;
    // Spending is summed once from the levers; the passes never change it.
    const double spending = L[LEVER_DEFENSE] + L[LEVER_SOCIAL] + L[LEVER_INVESTMENT] + L[LEVER_FOREIGN];
    L[LEVER_TARIFF] = WholeThousandths(L[LEVER_TARIFF]);
    E[LEVER_TARIFF] = WholeThousandths(E[LEVER_TARIFF]);
    // Every figure is held within what an economy can have as it is worked
    // out: the formula's singular lines (an enacted investment near 172.5
    // billion, an enacted social line near 0) and a deep debt's interest
    // would otherwise run it to growth of thousands of percent and beyond.
    HoldBudgetFigures();
    // Interest is 11.5% of the enacted debt with its sign turned. MonthlyAdjustments holds the
    // debt at zero or below, so interest is zero or positive and is taken off the investment lever
    // in V.
    const double interest = E[ENACTED_DEBT] * -0.115;
    const double gnpBase = BUDGET_Inputs[BUDGET_BASE_GNP];
    const double growthNow = BUDGET_Inputs[BUDGET_BASE_GROWTH];
    const double popularityNow = BUDGET_Inputs[BUDGET_BASE_POPULARITY];

    // Six passes let income and deficit settle: each pass reads the previous pass's deficit and
    // personal income, which feed the next pass's growth, popularity and sales base.
    for (int pass = 0; pass < 6; ++pass) {
        const double deficitBefore = BUDGET_Income.Deficit;
        const double personalBefore = BUDGET_Income.Personal;
        // U, V and W compare the social, investment and foreign levers with the enacted line or a
        // baseline, 1 meaning unchanged. A zero enacted social line, or enacted investment exactly
        // at the baseline, gives 0 instead of a division by zero.
        const double U = E[LEVER_SOCIAL] == 0 ? 0.0 : L[LEVER_SOCIAL] / E[LEVER_SOCIAL];
        const double V = E[LEVER_INVESTMENT] == INVESTMENT_BASELINE
                             ? 0.0
                             : (L[LEVER_INVESTMENT] - interest) / (E[LEVER_INVESTMENT] - INVESTMENT_BASELINE);
        const double W = L[LEVER_FOREIGN] / FOREIGN_BASELINE;
        const double dP = L[LEVER_PERSONAL] - E[LEVER_PERSONAL];
        const double dC = L[LEVER_CORPORATE] - E[LEVER_CORPORATE];
        const double dS = L[LEVER_SALES] - E[LEVER_SALES];
        const double dT = L[LEVER_TARIFF] - E[LEVER_TARIFF];
        const bool tariffUp = L[LEVER_TARIFF] > E[LEVER_TARIFF];

        // D is the deficit in units of 10^13 dollars plus 0.0302; negative D is scaled by 1.3,
        // positive by 1/5. Example: a deficit of -10^12 gives D = -0.0698 and a term of -0.09074;
        // a zero deficit gives 0.00604.
        const double D = deficitBefore / 10000000000000.0 + 0.0302;
        const double deficitTerm = D < 0 ? D * 1.3 : D / 5;

        // Each lever change has its own slope for rises and cuts: raising personal tax by 0.01
        // takes 0.003 off growth, cutting it by 0.01 adds 0.002.
        double G = 0;
        G += -dP * (dP > 0 ? 0.3 : 0.2);
        G += -dC * (dC > 0 ? 0.2 : 0.1);
        G += -dS * (dS > 0 ? 0.2 : 0.5);
        G += -dT * (dT > 0 ? 0.3 : 0.7);
        G += -(U - 1) * (U > 1 ? 0.06 : 0.1);
        // Investment above its neutral ratio adds at most 0.02 growth; a shortfall counts at 0.005
        // with no floor.
        G += V > 1 ? std::fmin((V - 1) * 0.011, 0.02) : (V - 1) * 0.005;
        G += -(W - 1) * (W > 1 ? 0.0005 : 0.001);
        G += deficitTerm;
        G += growthNow;
        G = HoldWithin(G, BUDGET_PROJ_GROWTH_MIN, BUDGET_PROJ_GROWTH_MAX);

        // Q and R scale the corporate and tariff bases. They start from CorporateTaxBase and
        // TariffTaxBase, which MonthlyAdjustments keeps within 0.05..0.15, and move with the lever
        // changes.
        double Q = -dP * 0.2 + dT * 0.7;
        Q += V > 1 ? std::fmin((V - 1) * 0.015, 0.05) : (V - 1) * 0.025;
        Q += CorporateTaxBase;
        Q = HoldWithin(Q, -BUDGET_FACTOR_MAX, BUDGET_FACTOR_MAX);

        double R = -dP * 0.2 + dC * 0.05 - dT * (tariffUp ? 0.5 : 2.0);
        R += TariffTaxBase;
        R = HoldWithin(R, -BUDGET_FACTOR_MAX, BUDGET_FACTOR_MAX);

        // Popularity reacts more strongly than growth: a sales tax raise of 0.01 costs 0.08 and a
        // cut of 0.01 gains 0.05.
        double P = 0;
        P += -dP * (dP > 0 ? 4.0 : 2.0);
        P += dC * 0.2;
        P += -dS * (dS > 0 ? 8.0 : 5.0);
        if (tariffUp) {
            // The growth test is against 3.0, not 0.03: the term applies at
            // any growth a year can have.
            const double A = G < 3.0 ? (G - 0.03) * 13.0 + (0.2 - L[LEVER_TARIFF]) : 0.0;
            P += (dT - deficitTerm) * 0.6 + A * 0.1;
        } else {
            // A tariff cut makes dT negative, so this term costs popularity: a cut of 0.01 takes
            // 0.2 off.
            P += dT * 20.0;
        }
        P += (U - 1) * (U > 1 ? 0.9 : 5.0);
        P += (V - 1) * (V > 1 ? 0.01 : 0.005);
        P += -(W - 1) * 0.05;
        // Unlike growth's deficit term, this one uses 0.03 and is not scaled by sign.
        P += deficitBefore / 10000000000000.0 + 0.03;
        // P is a fraction: the base is GameState.Popularity / 100, taken when the screen opens.
        P += popularityNow;
        P = HoldWithin(P, -BUDGET_PROJ_POPULARITY_MAX, BUDGET_PROJ_POPULARITY_MAX);

        // Projected GNP Y is the opening GNP grown by G. Personal tax falls on 83.3% of it, and
        // sales tax on that base less the previous pass's personal take. Example: GNP 10^13 and G
        // 0.02 give Y = 1.02×10^13 and a personal base of 8.4966×10^12.
        const double Y = (1 + G) * gnpBase;
        const double personalBase = Y * 0.833;
        const double salesBase = personalBase - personalBefore;
        const double personal = L[LEVER_PERSONAL] * personalBase;
        const double corporate = L[LEVER_CORPORATE] * Y * Q;
        const double sales = L[LEVER_SALES] * salesBase;
        const double tariff = L[LEVER_TARIFF] * Y * R;
        const double income = personal + corporate + sales + tariff;

        // Each pass overwrites every projected figure, and HoldBudgetFigures holds them before the
        // next pass reads them; BudgetRedraw shows the last pass's figures.
        BUDGET_ProjGrowth = G;
        BUDGET_ProjPopularity = P;
        BUDGET_CorporateFactor = Q;
        BUDGET_TariffFactor = R;
        BUDGET_Income.Personal = personal;
        BUDGET_Income.Corporate = corporate;
        BUDGET_Income.Sales = sales;
        BUDGET_Income.Tariff = tariff;
        BUDGET_Income.Total = income;
        BUDGET_Income.Spending = spending;
        BUDGET_Income.Deficit = income - spending;
        HoldBudgetFigures();
    }
}

void MonthlyAdjustments()
{
    SetCursorShape(CURSOR_BUSY);
    uint8_t nb[NUMBERS_REC_BYTES];
    if (!ReadDataRecord(NUMBERS_FILE, nb, US_COUNTRY)) ExitProgram(315);
    TCountryNumbers us;
    DecodeCountryNumbers(nb, &us);

    // The drift is held within ±0.01 and, being a reference, stored back. It is then added to the
    // U.S. growth, and the numbers record is written at once; a failed write ends the program.
    double& drift = MonthlyGrowthDrift;
    if (drift > 0.01) drift = 0.01;
    if (drift < -0.01) drift = -0.01;
    us.GNPGrowth = float(us.GNPGrowth + drift);
    EncodeCountryNumbers(&us, nb);
    if (WriteDataRecord(NUMBERS_FILE, nb, US_COUNTRY) != DATA_OK) OopsExit("BUDGET1:MONTHLYADJUSTMENTS(0)");

    // The Economic Advisor may resign over a stalling economy.
    const int n = int(std::trunc((CUR_USSummary ? CUR_USSummary->LER : 0.0) * 100 + 40));
    if (RandomRange(1, 100) > n && us.GNPGrowth < 0.01f && VRELL_State.CabPos != POST_ECONOMIC)
        CallHook(SIM_Port.RemoveAdvisor, int16_t(POST_ECONOMIC), int16_t(-1), REMOVE_RESIGNED, REMOVE_SHOW_TEXT);

    // keep holds each tax base within 0.05..0.15 after its monthly drift is added.
    auto keep = [](double& v) {
        if (v < 0.05) v = 0.05;
        if (v > 0.15) v = 0.15;
    };
    CorporateTaxBase += CorporateBaseDrift;
    keep(CorporateTaxBase);
    TariffTaxBase += TariffBaseDrift;
    keep(TariffTaxBase);

    double& debt = EnactedBudget[ENACTED_DEBT];
    // A twelfth of the projected yearly balance is added to the enacted debt, which is then held
    // between -BUDGET_DEBT_MAX and 0, so a surplus never makes it positive.
    debt += (BUDGET_Income.Total - BUDGET_Income.Spending) / 12;
    if (debt > 0) debt = 0;
    if (debt < -BUDGET_DEBT_MAX) debt = -BUDGET_DEBT_MAX;

    // Only above 45% popularity. Growth is held to -0.2..0.1 and growth under 0.03 adds a slump.
    // Example: growth 0.01 gives slump -1.0; with no drift and popularity 50, trunc(-2 + 0.5)
    // gives a change of -1, since truncation rounds toward zero.
    if (GameState.Popularity > 45.0f) {
        double x = us.GNPGrowth;
        if (x < -0.2) x = -0.2;
        if (x > 0.1) x = 0.1;
        const double slump = x < 0.03 ? (x - 0.03) * 50 : 0.0;
        const double popularity = GameState.Popularity <= 0 ? 0.00000001 : double(GameState.Popularity);
        const int16_t change =
            int16_t(std::trunc((MonthlyPopularityDrift + slump) * 100 / popularity + 0.5));
        if (change != 0) {
            // The change is queued with the game time in epoch seconds under the economy reason,
            // along with a popularity voice cue, rather than applied to GameState.Popularity here.
            const uint32_t now = uint32_t(GAME_EPOCH) + uint32_t(GameState.GameSeconds);
            PushPendingPopularity(TPendingPopularity{now, -1, -1, 1.0, -1, change, REASON_ECONOMY, -1});
            QueueVoiceMessage(nullptr, VOICE_POPULARITY, VOICE_CLOCK_ONLY, 0, -1, -1);
        }
    }
    if (GameState.Popularity < 0) GameState.Popularity = 0;
    if (GameState.Popularity > 100) GameState.Popularity = 100;

    // When the U.S. is the current country, its loaded numbers record gets the same growth, so the
    // copy in memory matches the file just written.
    if (GameState.CurrentCountry == US_COUNTRY && CUR_NumbersRec) {
        TCountryNumbers cur;
        DecodeCountryNumbers(CUR_NumbersRec, &cur);
        cur.GNPGrowth = us.GNPGrowth;
        EncodeCountryNumbers(&cur, CUR_NumbersRec);
    }
    SetCursorShape(0);
}

// ---- the budget screen -------------------------------------------------------------

const int BUDGET_LeverSlot[BUDGET_LEVER_COUNT] = {LEVER_PERSONAL, LEVER_CORPORATE, LEVER_SALES,      LEVER_TARIFF,
                                                  LEVER_DEFENSE,  LEVER_SOCIAL,    LEVER_INVESTMENT, LEVER_FOREIGN};
// The pies' colours also colour the matching lever figures; their values are filled by
// BudgetRedraw.
TPieEntry BUDGET_IncomePie[4] = {{0, 18}, {0, 5}, {0, 45}, {0, 95}};
TPieEntry BUDGET_SpendingPie[4] = {{0, 18}, {0, 5}, {0, 45}, {0, 95}};
// Filled by BuildBudgetButtons in lever order. BudgetLever_RESET finds its lever by matching the
// pressed control against these buttons.
TSpinArrows* BUDGET_LeverSpins[BUDGET_LEVER_COUNT] = {};
TPushButton* BUDGET_ResetButtons[BUDGET_LEVER_COUNT] = {};

namespace {
constexpr int SCREEN_INDEX = 4; // the budget's place on the screen stack
constexpr double TAX_MAX = BUDGET_TAX_MAX, SPENDING_MAX = BUDGET_SPENDING_MAX, BILLION = 1000000000.0;
// The lower spending rows stand up to 18 pixels higher than first laid out,
// so that the foreign row ends above the advisor call buttons (y 430).
const int LEVER_Y[BUDGET_LEVER_COUNT] = {107, 140, 175, 214, 299, 334, 366, 398};
const char* const LEVER_NAMES[BUDGET_LEVER_COUNT] = {"Personal Income Tax", "Corporate Tax",      "Sales Tax",
                                                     "Tariff",              "Defense Spending",   "Social Spending",
                                                     "Investment Spending", "Foreign Spending"};
const char* const RESET_TEXTS[BUDGET_LEVER_COUNT] = {
    "Reset Personal Tax",     "Reset Corporate Tax",   "Reset Sales Tax",           "Reset Tariff",
    "Reset Defense Spending", "Reset Social Spending", "Reset Investment Spending", "Reset Foreign Spending"};
} // namespace

// The figures' places, their background saved at opening and put back before
// each redraw: the eight lever values, the totals, the growth and popularity panel.
const TRect16 BUDGET_ChartAreas[10] = {{174, 114, 214, 125}, {174, 146, 214, 157}, {174, 182, 214, 193}, {174, 220, 214, 231},
                           {174, 306, 214, 317}, {174, 341, 214, 352}, {174, 372, 214, 383}, {174, 405, 214, 416},
                                      {430, 126, 574, 211}, {430, 317, 610, 397}};

namespace {
// Saved backgrounds of BUDGET_ChartAreas, taken in BudgetScreenOpen and freed in
// BudgetScreen_CLOSE; PutBack skips null entries.
void* g_areas[10] = {};

// Levers below BL_DEFENSE are tax rates, stepped by 0.001 and capped at TAX_MAX; the rest are
// dollar amounts stepped by a billion.
bool IsTax(int lever) { return lever < BL_DEFENSE; }

void PutBack(int i)
{
    if (g_areas[i]) RestoreRectImage(&BUDGET_ChartAreas[i], g_areas[i]);
}

void Label(int x, int y, const char* text, int colour, int h, int v)
{
    MW_SetTextAlign(h, v);
    MW_PenColor(colour);
    MW_MoveTo(x, y);
    MW_DrawString(text);
}

// One callback per lever, so spin arrows that take a plain callback still tell which lever
// changed.
template <TBudgetLever L> void LeverChange() { BudgetLever_CHANGE(L); }
const TCallback LEVER_CHANGE[BUDGET_LEVER_COUNT] = {
    LeverChange<BL_PERSONAL_TAX>, LeverChange<BL_CORPORATE_TAX>, LeverChange<BL_SALES_TAX>, LeverChange<BL_TARIFF>,
    LeverChange<BL_DEFENSE>,      LeverChange<BL_SOCIAL>,        LeverChange<BL_INVESTMENT>, LeverChange<BL_FOREIGN>};
} // namespace

void ClampBudgetLever(TBudgetLever lever)
{
    // Out-of-range levers are ignored. The !(v >= 0) test turns a NaN into 0 along with negatives.
    if (lever < 0 || lever >= BUDGET_LEVER_COUNT) return;
    double& v = BudgetLevers[BUDGET_LeverSlot[lever]];
    const double top = IsTax(lever) ? TAX_MAX : SPENDING_MAX;
    if (v > top) v = top;
    if (!(v >= 0)) v = 0;
}

bool BudgetLeverChanged(TBudgetLever lever)
{
    const int slot = BUDGET_LeverSlot[lever];
    // Steps of 0.001 and 10^9 do not add up exactly in binary; compare in the
    // lever's own unit so that up and down again is no change.
    const double unit = IsTax(lever) ? 1000.0 : 1.0;
    // Example: a tax of 0.05 raised and lowered by 0.001 may differ from 0.05 in its last bits,
    // but both sides round to 50 thousandths.
    return std::llround(BudgetLevers[slot] * unit) != std::llround(BUDGET_OpeningCopy[slot] * unit);
}

void BudgetLever_CHANGE(TBudgetLever lever)
{
    ClampBudgetLever(lever);
    BudgetRedraw();
}

void BudgetLever_RESET(TControl* c)
{
    // Restores the lever whose reset button was pressed to its value at opening; a control that
    // matches no button does nothing.
    for (int i = 0; i < BUDGET_LEVER_COUNT; ++i)
        if (BUDGET_ResetButtons[i] && c == &BUDGET_ResetButtons[i]->Head) {
            BudgetLevers[BUDGET_LeverSlot[i]] = BUDGET_OpeningCopy[BUDGET_LeverSlot[i]];
            BudgetRedraw();
        }
}

void BuildBudgetButtons()
{
    TScreen* s = NewSectorScreen(SCREEN_INDEX);
    // Any failed allocation stops the build before BUDGET_Screen is set, so a partly built screen
    // is never stored.
    if (!s) return;
    for (int i = 0; i < BUDGET_LEVER_COUNT; ++i) {
        const int slot = BUDGET_LeverSlot[i];
        // Both arrows share the lever's change callback, which clamps and redraws; holding an
        // arrow repeats the step.
        TSpinArrows* a = NewSpinArrows(CS_NORMAL, 221, LEVER_Y[i], 29, 28, nullptr, nullptr, nullptr,
                                       &BudgetLevers[slot], IsTax(i) ? 0.001 : BILLION, LEVER_CHANGE[i],
                                       LEVER_CHANGE[i]);
        if (!a) return;
        a->AutoRepeat = 1;
        char text[64];
        std::snprintf(text, sizeof text, "%s - Increase $", LEVER_NAMES[i]);
        SetControlText(&a->Head, text, 301, 40);
        std::snprintf(text, sizeof text, "%s - Decrease $", LEVER_NAMES[i]);
        SetControlSelectedText(&a->Head, text);
        AddScreenControl(s, &a->Head);
        BUDGET_LeverSpins[i] = a;
        TPushButton* r = NewPushButton(CS_NORMAL, 0, LEVER_Y[i], 42, 32, nullptr, nullptr, BudgetLever_RESET);
        if (!r) return;
        SetControlText(&r->Head, RESET_TEXTS[i], 301, 40);
        AddScreenControl(s, &r->Head);
        BUDGET_ResetButtons[i] = r;
    }
    BUDGET_Screen = s;
}

void BudgetScreenOpen()
{
    SetCursorShape(0);
    SetCursorColours(2, 23);
    GameState.ScreenCode = 401;
    SelectScreen(GUI_ScreenStack, SCREEN_INDEX);
    SelectJumpBarButton(JUMP_BUDGET);
    // The title's year comes from the game clock, game seconds past GAME_EPOCH, read in UTC.
    std::time_t t = std::time_t(int64_t(GAME_EPOCH) + GameState.GameSeconds);
    std::tm tmv{};
    gmtime_r(&t, &tmv);
    std::snprintf(MAP_CountryTitle, sizeof MAP_CountryTitle, "%d U. S. Budget", tmv.tm_year + 1900);

    CloseBackgroundFlic();
    HideCursor();
    // The background flic draws with the palette kept and not written, so the fade at the end
    // brings in FLC_PaletteCopy.
    FLC_WritePalette = 0;
    FLC_KeepPalette = 1;
    char path[200];
    std::snprintf(path, sizeof path, "%sbudget_b.flc", GameConfig.FlicsDir);
    if (TFlic* f = OpenFlic(path, FLC_PRELOAD, 0, 0.0f)) {
        StepFlic(f);
        CloseFlic(f);
    }
    // Backgrounds are saved after the flic and before the controls are drawn, so PutBack restores
    // the clean backdrop; a failed save ends the program.
    for (int i = 0; i < 10; ++i) {
        FreeScreenArea(g_areas[i]);
        g_areas[i] = SaveScreenArea(&BUDGET_ChartAreas[i]);
        if (!g_areas[i]) OopsExit("BUDGET!!");
    }
    DrawScreen(BUDGET_Screen);
    if (VORTEX_JumpBar && VORTEX_JumpBar->Head.X > JUMP_BUDGET)
        MoveMouseToControl(&VORTEX_JumpBar->Members[JUMP_BUDGET]->Head);
    RefreshHover(GUI_ScreenStack);
    // The game clock stops while the screen is open; BudgetScreen_CLOSE restarts it.
    SetClockRunning(0);
    GameState.FlicFollowsClock = 0;
    // No screen starts the status line's ticker, so there is none for
    // ResetStatusTicker to stop here.

    uint8_t cb[COUNTRY_REC_BYTES], nb[NUMBERS_REC_BYTES];
    if (!ReadDataRecord(COUNTRY_FILE, cb, US_COUNTRY)) ExitProgram(311);
    if (!ReadDataRecord(NUMBERS_FILE, nb, US_COUNTRY)) ExitProgram(312);
    TCountryRecord c;
    TCountryNumbers n;
    DecodeCountryRecord(cb, &c);
    DecodeCountryNumbers(nb, &n);
    // GNP is the record's figure times 100000, and popularity is taken as a fraction. Levers and
    // opening copy both start from the enacted budget, so nothing counts as changed until a lever
    // moves.
    BUDGET_Inputs[BUDGET_BASE_GNP] = c.GNP * 100000.0;
    BUDGET_Inputs[BUDGET_BASE_GROWTH] = n.GNPGrowth;
    BUDGET_Inputs[BUDGET_BASE_POPULARITY] = GameState.Popularity / 100.0;
    for (int i = 0; i < LEVER_COUNT; ++i) BudgetLevers[i] = BUDGET_OpeningCopy[i] = EnactedBudget[i];

    SelectCountry(US_COUNTRY);
    GameState.PointerCountry = GameState.HoverCountry = -1;
    BudgetRedraw();
    GameState.LegendMode = 0;
    std::memset(MAP_CountryColour, 0, sizeof MAP_CountryColour);

    MW_PenColor(0);
    // A black box framed in colour 67 sits behind the 48 by 40 exit icon at (588,430), with a
    // 2-pixel margin.
    MW_PaintRect(586, 428, 588 + 48 + 2, 430 + 40 + 2);
    MW_PenColor(67);
    MW_FrameRect(586, 428, 588 + 48 + 2, 430 + 40 + 2);
    ShowCursor();
    StartExitIcon("bud_exit.flc", 588, 430);
    FLC_KeepPalette = 0;
    FLC_WritePalette = 1;
    FadePaletteIn(FLC_PaletteCopy, FadeSteps);
    std::snprintf(path, sizeof path, "%ssysin6.cmp", GameConfig.SysVoiceDir);
    QueueVoiceMessage(path, VOICE_CLIP, 0, 1, -1, -1);
    StartScreenMusic("ibudscr.cmp");
}

void BudgetScreen_CLOSE()
{
    SetClockRunning(1);
    GameState.FlicFollowsClock = 1;
    bool changed = false;
    // The enacted budget is replaced only when some lever differs in its own unit and the player
    // answers yes; otherwise the edits are dropped. The clock restarts either way.
    for (int i = 0; i < BUDGET_LEVER_COUNT; ++i) changed = changed || BudgetLeverChanged(TBudgetLever(i));
    if (changed && AskYesNo("Budget changes have been noted and will be implemented at the end of the year."))
        for (int i = 0; i < LEVER_COUNT; ++i) EnactedBudget[i] = BudgetLevers[i];
    CloseBackgroundFlic();
    // The backgrounds are freed and nulled, so a later PutBack does nothing and the next opening
    // saves them anew.
    for (void*& a : g_areas) {
        FreeScreenArea(a);
        a = nullptr;
    }
}

// Negative takes are spread over the positive ones in proportion: 60, 40, -10 and 0 give pos 100
// and neg -10, so 54, 36, 0 and 0. Negatives show as 0, and with no positive value every slice is
// 0.
void FoldIncomePie(const double v[4], TPieEntry pie[4])
{
    double pos = 0, neg = 0;
    for (int i = 0; i < 4; ++i) (v[i] > 0 ? pos : neg) += v[i];
    for (int i = 0; i < 4; ++i) pie[i].Value = (v[i] < 0 || pos == 0) ? 0 : v[i] + v[i] / pos * neg;
}

void BudgetPanelFigures(double figures[4])
{
    // Projected popularity adds a year of the monthly drift, which counts in points, hence
    // ×12/100, and is held to 0..0.999. Projected growth likewise adds twelve months of
    // MonthlyGrowthDrift. All four figures come out in percent.
    double popularity = BUDGET_ProjPopularity + MonthlyPopularityDrift * 12 / 100;
    if (popularity < 0) popularity = 0;
    if (popularity > 0.999) popularity = 0.999;
    figures[0] = BUDGET_Inputs[BUDGET_BASE_GROWTH] * 100;
    figures[1] = (MonthlyGrowthDrift * 12 + BUDGET_ProjGrowth) * 100;
    figures[2] = BUDGET_Inputs[BUDGET_BASE_POPULARITY] * 100;
    figures[3] = popularity * 100;
}

void BudgetRedraw()
{
    TMwPortState saved;
    MW_SavePortState(&saved);
    HideCursor();
    ProjectBudgetEconomy();
    char number[32], text[48];

    PutBack(8);
    MW_FillPattern(MW_PATTERN_CLEAR);
    Label(506, 130, "INCOME", 21, MW_ALIGN_CENTER, MW_ALIGN_TOP);
    Label(506, 165, "SPENDING", 21, MW_ALIGN_CENTER, MW_ALIGN_TOP);
    Label(506, 240, "$ in Billions", 4, MW_ALIGN_CENTER, MW_ALIGN_TOP);
    // Totals show in whole billions, truncated toward zero and held to the int32 range by whole;
    // the balance is drawn in colour 4 when negative.
    const double income = std::trunc(BUDGET_Income.Total / BILLION);
    const double spending = std::trunc(BUDGET_Income.Spending / BILLION);
    auto whole = [](double v) { return int32_t(v > 2147483647.0 ? 2147483647.0 : v < -2147483647.0 ? -2147483647.0 : v); };
    std::snprintf(text, sizeof text, "$ %s", FormatNumber(whole(income), number));
    Label(506, 140, text, 43, MW_ALIGN_CENTER, MW_ALIGN_TOP);
    std::snprintf(text, sizeof text, "$ %s", FormatNumber(whole(spending), number));
    Label(506, 175, text, 43, MW_ALIGN_CENTER, MW_ALIGN_TOP);
    MW_PenColor(20);
    MW_Line(450, 190, 556, 190);
    std::snprintf(text, sizeof text, "$ %s", FormatNumber(whole(income - spending), number));
    Label(506, 200, text, income - spending < 0 ? 4 : 0, MW_ALIGN_CENTER, MW_ALIGN_TOP);

    static const int taxY[4] = {124, 156, 192, 230}, spendY[4] = {316, 351, 382, 415};
    static const int spendSlot[4] = {LEVER_DEFENSE, LEVER_SOCIAL, LEVER_INVESTMENT, LEVER_FOREIGN};
    // The eight lever backgrounds are put back first. Taxes print as percent with one decimal,
    // spending as whole billions.
    for (int i = 0; i < 8; ++i) PutBack(i);
    for (int i = 0; i < 4; ++i) {
        std::snprintf(text, sizeof text, "%.1f", BudgetLevers[i] * 100);
        Label(174, taxY[i], text, BUDGET_IncomePie[i].Colour, MW_ALIGN_LEFT, MW_ALIGN_BOTTOM);
        FormatNumber(whole(std::trunc(BudgetLevers[spendSlot[i]] / BILLION)), number);
        Label(174, spendY[i], number, BUDGET_SpendingPie[i].Colour, MW_ALIGN_LEFT, MW_ALIGN_BOTTOM);
    }

    const double taxes[4] = {BUDGET_Income.Personal, BUDGET_Income.Corporate,
                             BUDGET_Income.Sales, BUDGET_Income.Tariff};
    double billions[4];
    for (int i = 0; i < 4; ++i) {
        billions[i] = taxes[i] / BILLION;
        BUDGET_SpendingPie[i].Value = BudgetLevers[spendSlot[i]] / BILLION;
    }
    // Both pies take billions: spending straight from the levers, income through FoldIncomePie.
    FoldIncomePie(billions, BUDGET_IncomePie);

    PutBack(9);
    Label(441, 304, "GNP Growth", 21, MW_ALIGN_LEFT, MW_ALIGN_TOP);
    Label(441, 356, "Popularity", 21, MW_ALIGN_LEFT, MW_ALIGN_TOP);
    for (int y : {324, 376}) Label(455, y, "Current......", 21, MW_ALIGN_LEFT, MW_ALIGN_TOP);
    for (int y : {334, 386}) Label(455, y, "Projected....", 21, MW_ALIGN_LEFT, MW_ALIGN_TOP);
    double figures[4];
    BudgetPanelFigures(figures);
    static const int figureY[4] = {324, 334, 376, 386};
    for (int i = 0; i < 4; ++i) {
        std::snprintf(text, sizeof text, "%.1f%%", figures[i]);
        Label(607, figureY[i], text, 43, MW_ALIGN_RIGHT, MW_ALIGN_TOP);
    }
    DrawPieChart(76, 350, 176, 4, BUDGET_IncomePie);
    DrawPieChart(76, 350, 363, 4, BUDGET_SpendingPie);
    MW_FillPattern(MW_PATTERN_SOLID);
    ShowCursor();
    MW_RestorePortState(&saved);
}

void DrawPieChart(int16_t r, int16_t cx, int16_t cy, int16_t n, TPieEntry* e)
{
    if (n <= 0 || !e) return;
    TMwPortState saved;
    MW_SavePortState(&saved);
    HideCursor();
    const TMwRect box{int16_t(cx - r), int16_t(cy - r), int16_t(cx + r + 1), int16_t(cy + r + 1)};
    double total = 0;
    int largest = 0;
    for (int i = 0; i < n; ++i) {
        // Negative values are zeroed in the caller's array. The largest is the first entry with
        // the greatest value.
        if (e[i].Value < 0) e[i].Value = 0;
        total += e[i].Value;
        if (e[i].Value > e[largest].Value) largest = i;
    }
    MW_FillPattern(MW_PATTERN_CLEAR);
    if (total == 0) {
        MW_PenColor(e[0].Colour);
        MW_PaintOval(&box);
        MW_PenColor(102);
        MW_FrameOval(&box);
        MW_BackColor(0);
        MW_EraseRect(cx - 34, cy - 5, cx + 35, cy + 6);
        Label(cx, cy, "ALL ZERO", 52, MW_ALIGN_CENTER, MW_ALIGN_MIDDLE);
    } else {
        std::vector<int> arc(static_cast<size_t>(n)), start(static_cast<size_t>(n));
        // Angles are in tenths of a degree; each slice's share of 3600 is truncated, so a small
        // gap can remain. The largest slice is centred on 1800 and the others follow it backwards,
        // wrapping below 0. Example: values 3 and 1 give arcs 2700 and 900, starting at 450 and
        // 3150.
        for (int i = 0; i < n; ++i) arc[size_t(i)] = int(std::trunc(e[i].Value * 3600 / total));
        start[size_t(largest)] = 1800 - arc[size_t(largest)] / 2;
        int before = start[size_t(largest)];
        for (int i = 0; i < n; ++i) {
            if (i == largest) continue;
            int s = before - arc[size_t(i)];
            if (s < 0) s += 3600;
            start[size_t(i)] = s;
            before = s;
        }
        for (int i = 0; i < n; ++i) {
            MW_PenColor(e[i].Colour);
            MW_PaintPie(&box, start[size_t(i)], arc[size_t(i)]);
            MW_PenColor(102);
            MW_FramePie(&box, start[size_t(i)], arc[size_t(i)]);
        }
        for (int i = 0; i < n; ++i) {
            // Each label sits on its slice's middle angle, at 30% of r plus 15% per index so
            // neighbouring labels stagger; dividing by 572.9578 turns tenths of a degree into
            // radians. Values of 10000 or more print as !BIG!.
            const double m = std::trunc(0.5 + arc[size_t(i)] * 0.5 + start[size_t(i)]);
            const double d = r * (0.3 + 0.15 * i);
            char text[24];
            if (e[i].Value >= 10000) std::snprintf(text, sizeof text, "!BIG!");
            else FormatNumber(int32_t(std::trunc(e[i].Value)), text);
            Label(cx + int(std::trunc(d * std::cos(m / 572.9578))), cy - int(std::trunc(std::sin(m / 572.9578) * d)),
                  text, 52, MW_ALIGN_CENTER, MW_ALIGN_MIDDLE);
        }
    }
    ShowCursor();
    MW_RestorePortState(&saved);
}
