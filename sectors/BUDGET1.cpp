// The U.S. budget: the economic projection, the monthly adjustment and the budget screen.
#include "sectors/BUDGET1.h"

#include <cmath>
#include <cstdio>
#include <cstring>

#include "engine/VEXILGUI.h"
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
constexpr double FOREIGN_BASELINE = 18600000000.0;
// The reason code of a popularity change the economy made.
constexpr int16_t REASON_ECONOMY = -27;
// RemoveAdvisor's reason "resigned" and its flag that shows the text.
constexpr int16_t REMOVE_RESIGNED = 2;
constexpr int16_t REMOVE_SHOW_TEXT = 1;

double& Proj(int i) { return BUDGET_Projection[i]; }
double& Month(int i) { return BUDGET_MonthlyFigures[i]; }

double WholeThousandths(double v) { return double(int16_t(std::trunc(v * 1000.0 + 0.5))) / 1000.0; }
} // namespace

void ProjectBudgetEconomy()
{
    double* L = BudgetLevers;
    double* E = EnactedBudget;
    const double spending = L[LEVER_DEFENSE] + L[LEVER_SOCIAL] + L[LEVER_INVESTMENT] + L[LEVER_FOREIGN];
    L[LEVER_TARIFF] = WholeThousandths(L[LEVER_TARIFF]);
    E[LEVER_TARIFF] = WholeThousandths(E[LEVER_TARIFF]);
    const double interest = E[ENACTED_DEBT] * -0.115;
    const double gnpBase = BUDGET_ProjectionBase[BUDGET_BASE_GNP];
    const double growthNow = BUDGET_ProjectionBase[BUDGET_BASE_GROWTH];
    const double popularityNow = BUDGET_ProjectionBase[BUDGET_BASE_POPULARITY];

    for (int pass = 0; pass < 6; ++pass) {
        const double deficitBefore = Proj(BUDGET_PROJ_DEFICIT);
        const double personalBefore = Proj(BUDGET_PROJ_INCOME_PERSONAL);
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

        const double D = deficitBefore / 10000000000000.0 + 0.0302;
        const double deficitTerm = D < 0 ? D * 1.3 : D / 5;

        double G = 0;
        G += -dP * (dP > 0 ? 0.3 : 0.2);
        G += -dC * (dC > 0 ? 0.2 : 0.1);
        G += -dS * (dS > 0 ? 0.2 : 0.5);
        G += -dT * (dT > 0 ? 0.3 : 0.7);
        G += -(U - 1) * (U > 1 ? 0.06 : 0.1);
        G += V > 1 ? std::fmin((V - 1) * 0.011, 0.02) : (V - 1) * 0.005;
        G += -(W - 1) * (W > 1 ? 0.0005 : 0.001);
        G += deficitTerm;
        G += growthNow;

        double Q = -dP * 0.2 + dT * 0.7;
        Q += V > 1 ? std::fmin((V - 1) * 0.015, 0.05) : (V - 1) * 0.025;
        Q += Month(BUDGET_CORPORATE_BASE);

        double R = -dP * 0.2 + dC * 0.05 - dT * (tariffUp ? 0.5 : 2.0);
        R += Month(BUDGET_TARIFF_BASE);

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
            P += dT * 20.0;
        }
        P += (U - 1) * (U > 1 ? 0.9 : 5.0);
        P += (V - 1) * (V > 1 ? 0.01 : 0.005);
        P += -(W - 1) * 0.05;
        P += deficitBefore / 10000000000000.0 + 0.03;
        P += popularityNow;

        const double Y = (1 + G) * gnpBase;
        const double personalBase = Y * 0.833;
        const double salesBase = personalBase - personalBefore;
        const double personal = L[LEVER_PERSONAL] * personalBase;
        const double corporate = L[LEVER_CORPORATE] * Y * Q;
        const double sales = L[LEVER_SALES] * salesBase;
        const double tariff = L[LEVER_TARIFF] * Y * R;
        const double income = personal + corporate + sales + tariff;

        Proj(BUDGET_PROJ_GROWTH) = G;
        Proj(BUDGET_PROJ_POPULARITY) = P;
        Proj(BUDGET_PROJ_CORPORATE_FACTOR) = Q;
        Proj(BUDGET_PROJ_TARIFF_FACTOR) = R;
        Proj(BUDGET_PROJ_INCOME_PERSONAL) = personal;
        Proj(BUDGET_PROJ_INCOME_CORPORATE) = corporate;
        Proj(BUDGET_PROJ_INCOME_SALES) = sales;
        Proj(BUDGET_PROJ_INCOME_TARIFF) = tariff;
        Proj(BUDGET_PROJ_INCOME) = income;
        Proj(BUDGET_PROJ_SPENDING) = spending;
        Proj(BUDGET_PROJ_DEFICIT) = income - spending;
    }
}

void MonthlyAdjustments()
{
    SetCursorShape(CURSOR_BUSY);
    uint8_t nb[NUMBERS_REC_BYTES];
    if (!ReadDataRecord(NUMBERS_FILE, nb, US_COUNTRY)) ExitProgram(315);
    TCountryNumbers us;
    DecodeCountryNumbers(nb, &us);

    double& drift = Month(BUDGET_GROWTH_DRIFT);
    if (drift > 0.01) drift = 0.01;
    if (drift < -0.01) drift = -0.01;
    us.GNPGrowth = float(us.GNPGrowth + drift);
    EncodeCountryNumbers(&us, nb);
    if (WriteDataRecord(NUMBERS_FILE, nb, US_COUNTRY) != DATA_OK) OopsExit("BUDGET1:MONTHLYADJUSTMENTS(0)");

    // The Economic Advisor may resign over a stalling economy.
    const int n = int(std::trunc((CUR_USSummary ? CUR_USSummary->LER : 0.0) * 100 + 40));
    if (RandomRange(1, 100) > n && us.GNPGrowth < 0.01f && VRELL_State.CabPos != POST_ECONOMIC)
        CallHook(SIM_Port.RemoveAdvisor, int16_t(POST_ECONOMIC), int16_t(-1), REMOVE_RESIGNED, REMOVE_SHOW_TEXT);

    auto keep = [](double& v) {
        if (v < 0.05) v = 0.05;
        if (v > 0.15) v = 0.15;
    };
    Month(BUDGET_CORPORATE_BASE) += Month(BUDGET_CORPORATE_BASE_DRIFT);
    keep(Month(BUDGET_CORPORATE_BASE));
    Month(BUDGET_TARIFF_BASE) += Month(BUDGET_TARIFF_BASE_DRIFT);
    keep(Month(BUDGET_TARIFF_BASE));

    double& debt = EnactedBudget[ENACTED_DEBT];
    debt += (Proj(BUDGET_PROJ_INCOME) - Proj(BUDGET_PROJ_SPENDING)) / 12;
    if (debt > 0) debt = 0;

    if (GameState.Popularity > 45.0f) {
        double x = us.GNPGrowth;
        if (x < -0.2) x = -0.2;
        if (x > 0.1) x = 0.1;
        const double slump = x < 0.03 ? (x - 0.03) * 50 : 0.0;
        const double popularity = GameState.Popularity <= 0 ? 0.00000001 : double(GameState.Popularity);
        const int16_t change =
            int16_t(std::trunc((Month(BUDGET_POPULARITY_DRIFT) + slump) * 100 / popularity + 0.5));
        if (change != 0) {
            const int32_t now = int32_t(uint32_t(GAME_EPOCH) + uint32_t(GameState.GameSeconds));
            PushPendingPopularity(TPendingPopularity{now, -1, -1, 1.0, -1, change, REASON_ECONOMY, -1});
            QueueVoiceMessage(nullptr, VOICE_POPULARITY, VOICE_CLOCK_ONLY, 0, -1, -1);
        }
    }
    if (GameState.Popularity < 0) GameState.Popularity = 0;
    if (GameState.Popularity > 100) GameState.Popularity = 100;

    if (GameState.CurrentCountry == US_COUNTRY && CUR_NumbersRec) {
        TCountryNumbers cur;
        DecodeCountryNumbers(CUR_NumbersRec, &cur);
        cur.GNPGrowth = us.GNPGrowth;
        EncodeCountryNumbers(&cur, CUR_NumbersRec);
    }
    SetCursorShape(0);
}
