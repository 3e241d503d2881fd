// The impact of a proposed U.S. action on the presidency.
#include "sim/IMPACT.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "sim/assess.h"
#include "platform/fatal.h"
#include "shell/curcountry.h"
#include "shell/datastore.h"
#include "shell/gamestate.h"
#include "sim/RELATION.h"
#include "sim/simworld.h"
#include "platform/crand.h"

const int8_t ImpactTable[53][4] = {
    {1, 2, 4, 5},   {4, 2, 1, 0},   {4, 2, 1, 0},     {0, 0, 0, 0},   {0, 0, 0, 0},    {0, 0, 0, 0},
    {0, 0, 0, 0},   {0, 0, 0, 0},   {-2, 1, 2, 0},    {0, 0, 0, 0},   {0, 0, 0, 0},    {0, 0, 0, 0},
    {0, 0, 0, 0},   {0, 0, 0, 0},   {0, 0, 0, 0},     {0, 0, 0, 0},   {0, 0, 0, 0},    {0, 0, 0, 0},
    {0, 0, 0, 0},   {4, 2, 1, 0},   {-10, -2, 1, 2},  {0, 0, 0, 0},   {0, 0, 0, 0},    {0, 0, 0, 0},
    {0, 0, 0, 0},   {0, 0, 0, 0},   {0, 0, 0, 0},     {0, -1, 0, -2}, {1, 0, -1, -2},  {0, 0, 0, 0},
    {0, 0, 0, 0},   {0, 0, 0, 0},   {0, 0, 0, 0},     {0, 0, 0, 0},   {-3, -1, -2, -1}, {0, 0, 0, 0},
    {0, 0, 0, 0},   {0, 0, 0, 0},   {0, 0, 0, 0},     {0, 0, 0, 0},   {0, 0, 0, 0},    {0, 0, 0, 0},
    {0, 0, 0, 0},   {0, 0, 0, 0},   {0, 0, 0, 0},     {1, 1, 0, 0},   {-5, -1, 0, 0},  {0, 0, 0, 0},
    {0, 0, 0, 0},   {0, 0, 0, 0},   {0, 0, 0, 0},     {0, 0, 0, 0},   {0, 0, 0, 0}};

// Forecasts how a U.S. action `code` against the country now selected in the shell would affect
// the presidency. It reads the U.S. records, runs AssessAction, rolls once for success and, per
// code, works out proposed new values and a score S. It fills `detail` when one is given and maps
// S to a rating from 1 to 5.
int16_t ImpactOnPres(const void*, int16_t code, TImpactDetail* detail)
{
    uint8_t nb[NUMBERS_REC_BYTES], cb[COUNTRY_REC_BYTES];
    // Both U.S. records are required. A failed read ends the program through OopsExit, with a tag
    // naming which read failed.
    if (!ReadDataRecord(NUMBERS_FILE, nb, US_COUNTRY)) OopsExit("IMPACT:IMPACTONPRES(0)");
    if (!ReadDataRecord(COUNTRY_FILE, cb, US_COUNTRY)) OopsExit("IMPACT:IMPACTONPRES(1)");
    TCountryNumbers un;
    TCountryRecord uc;
    DecodeCountryNumbers(nb, &un);
    DecodeCountryRecord(cb, &uc);
    int16_t target = GameState.CurrentCountry;
    TActionAssessment as;
    AssessAction(code, US_COUNTRY, target, &as);
    // Each call draws a fresh roll. With SuccessPercent 70, rolls 1..70 count as success and
    // 71..100 as failure, so repeated forecasts of the same action can differ.
    int16_t R = RandomRange(1, 100);
    bool ok = R <= as.SuccessPercent;

    // The target records are zero-initialised. When no current-country record is loaded, every
    // target figure reads as 0, for example TIc 0 and Ideology 0.
    TCountryRecord tc{};
    TCountryNumbers tn{};
    TCountryMoreNums tm{};
    if (CUR_CountryRec) DecodeCountryRecord(CUR_CountryRec, &tc);
    if (CUR_NumbersRec) DecodeCountryNumbers(CUR_NumbersRec, &tn);
    if (CUR_MoreNumsRec) DecodeCountryMoreNums(CUR_MoreNumsRec, &tm);
    // LER, total influence, ethic and ideology for the U.S. come from the cached U.S. summary when
    // it exists, otherwise from the records just read. Ambition, peace level and GNP growth always
    // come from the records.
    double L = CUR_USSummary ? CUR_USSummary->LER : uc.LER;
    double TIu = CUR_USSummary ? CUR_USSummary->TotalInfluence : uc.TotalInfluence;
    double Eu = CUR_USSummary ? CUR_USSummary->Ethic : un.Ethic;
    char Iu = CUR_USSummary ? CUR_USSummary->Ideology : un.Ideology;
    double Au = un.Ambition, Pu = uc.PeaceLevel, Gu = un.GNPGrowth;
    double W = GetWorldPeace();
    double Pop = GameState.Popularity;
    double TIc = tc.TotalInfluence, MIc = tc.MilitaryInfluence, Ac = tn.Ambition, Gc = tn.GNPGrowth, Ec = tn.Ethic;
    int rel = as.RelActingTarget;
    double IE = as.Forecast[FORECAST_INFLUENCE_EDGE];
    int e;
    // Column choice: the same ideology gives 3; otherwise a hostile affinity gives 0, a neutral
    // one gives 1 and any other affinity value gives 2.
    if (Iu == tn.Ideology) e = 3;
    else {
        int16_t aff = IdeologyAffinity(Iu, tn.Ideology);
        e = aff == AFF_HOSTILE ? 0 : aff == AFF_NEUTRAL ? 1 : 2;
    }
    // t(row) reads the table entry in column e, so one row can score differently for each ideology
    // relation.
    auto t = [&](int row) { return (int32_t)ImpactTable[row][e]; };
    int32_t S = 0;
    // -1 marks a value the chosen code leaves unset. detail receives it unchanged, so callers must
    // treat -1 as "no change".
    double nE = -1, nA = -1, nL = -1, nP = -1, nW = -1;
    int32_t nTS = -1, secrecy = -1;
    int16_t slot = MajorPowerSlot(US_COUNTRY);
    // Trade status the target holds in the U.S. major-power slot. It is 4 when MajorPowerSlot
    // returns a negative slot.
    int32_t oldTS = slot >= 0 ? tm.TradeStatus[slot] : 4;

    // Code 13 and codes above 24 reach the default branch. They keep S at 0 and every proposal at
    // -1.
    switch (code) {
    case 0:
        if (ok) {
            // LER rises by 1% only while below 0.6, for example 0.5 becomes 0.505. A value of 0.6
            // or more is left unset.
            if (L < 0.6) nL = L * 1.01;
            // Ethic moves 1% of the way toward 6: Eu 2 gives 2.04.
            nE = Eu + (6 - Eu) * 0.01;
            S = t(1);
        } else S = t(27);
        break;
    case 1:
        if (ok) {
            nE = Eu + (6 - Eu) * 0.02;
            nL = L * 1.02;
            S = t(2);
        } else {
            nL = L * 0.99;
            S = t(28);
        }
        break;
    case 2:
        nE = Eu * 1.01;
        nA = Au * 0.99;
        if (ok) {
            // Example: TIc 20 and W 3 give 1.2 * 3 = 3.6, clamped to 1..6. The score of 2 then
            // needs popularity below 3.6 * 15 = 54.
            nW = std::clamp((TIc / 100.0 + 1.0) * W, 1.0, 6.0);
            nL = L * 1.01;
            if (Pop < nW * 15) S = 2;
        } else {
            nL = L * 0.995;
            // The failed envoy's test reads the present world peace level.
            if (Pop < W * 8) S = 1;
        }
        break;
    case 3:
        nE = Eu * 1.01;
        nA = Au * 0.995;
        if (ok) {
            // The extra 2% applies only while the raised ethic still trails the target's ethic.
            if (nE < Ec) nE *= 1.02;
            if (Pop < 50) S = 1;
        } else nL = L * 0.995;
        break;
    case 4:
        nE = Eu * 1.01;
        if (ok) {
            nA = Au * 0.99;
            if (nE < Ec) nE *= 1.01;
            nP = Pu * 1.005;
        } else nL = L * 0.995;
        break;
    case 5:
        nE = Eu * 1.001;
        if (ok) nP = Pu * 1.002;
        else nL = L * 0.995;
        break;
    case 6:
        if (ok) {
            // A relation above 4 scores -2 whatever the popularity. Otherwise, popularity under 50
            // gives (Ac - 2) / 2 truncated, for example Ac 5 gives 1.
            if (rel > 4) S = -2;
            else if (Pop < 50) S = TruncChecked((Ac - 2) * 0.5);
        } else {
            // d is the truncated influence gap. With L above 0.3, LER falls by d/1000, so a gap of
            // 40 gives L * 0.96.
            int32_t d = std::abs(TruncChecked(TIc - TIu));
            if (L > 0.3) nL = L * (1 - d / 1000.0);
        }
        break;
    case 7:
        // When the target's growth exceeds 1.34 times the U.S. growth, only the LER cut applies
        // and the roll is ignored. With Gu 3 the threshold is 4.02.
        if (Gc > Gu * 1.34) nL = L * 0.995;
        else if (ok) S = t(8);
        else {
            nL = L * 0.99;
            S = t(34);
        }
        break;
    case 8: case 9: case 10: case 11: {
        // Codes 8, 9, 10 and 11 request trade status 4, 3, 2 and 1 respectively.
        int32_t nw = 4 - (code - 8);
        // Requesting the status already held changes nothing: nTS echoes oldTS and S stays 0.
        if (nw == oldTS) nTS = oldTS;
        else {
            nTS = nw;
            // Target influence scales the LER change. TIc 30 gives f 0.1, so raising the status
            // with rel <= 2 cuts LER by 10%. A relation of 3 or 4 leaves LER unset.
            double f = TIc / 300.0;
            bool raised = nw > oldTS;
            if (rel <= 2) nL = raised ? L * (1 - f) : L * (1 + f);
            else if (rel >= 5) nL = raised ? L * (1 + f) : L * (1 - f);
            // Scores by column e. A hostile target (e 0) gives -3 when the status is raised and +3
            // when it is lowered.
            static const int32_t up[4] = {-3, -2, 1, 2}, down[4] = {3, 2, -3, -6};
            S = raised ? up[e] : down[e];
        }
        break;
    }
    case 12:
        nE = Eu * 0.95;
        // Example with W 3: success gives L * (1 + 4/200) = L * 1.02, failure gives L * (1 -
        // 4/300).
        nL = ok ? L * (1 + (7 - W) / 200.0) : L * (1 - (7 - W) / 300.0);
        break;
    case 14: case 15: case 16: {
        // k is 2, 4 or 8 for codes 14, 15 and 16, and ethic loses k percent.
        int k = code == 14 ? 2 : code == 15 ? 4 : 8;
        nE = Eu * (1 - k / 100.0);
        nP = Pu * 0.99;
        // Example: L 0.5 gives 50 + 25 = 75; the result is capped at 90.
        secrecy = std::min(TruncChecked(L * 100) + 25, 90);
        if (ok) {
            // On success, ambition grows by a tenth of the influence-edge forecast.
            nA = Au * (1 + IE / 10);
            nL = L * (1 + 0.025 * k);
            if (code == 16) nP *= 0.99;
        } else {
            nL = L * (1 - k / 100.0);
            // Failure applies the k-percent ethic cut a second time: with k 4 the result is Eu *
            // 0.96 * 0.96.
            nE *= 1 - k / 100.0;
        }
        break;
    }
    case 17:
        if (ok) {
            // Example on success: a hostile target with TIc 12 scores 22; a same-ideology target
            // with W 3 scores 12.
            S = e == 0 ? TruncChecked(10 + TIc) : e == 1 ? TruncChecked(5 + TIc) : e == 2 ? TruncChecked((6 - W) * 2)
                                                                                           : TruncChecked((6 - W) * 4);
        } else {
            // Failure scores 0 for columns 0 and 1.
            S = e <= 1 ? 0 : e == 2 ? TruncChecked((6 - W) / 3) : TruncChecked((6 - W) * 0.5);
        }
        break;
    case 18:
        if (ok) {
            nL = L * 1.02;
            nP = Pu * 1.01;
            S = t(19);
        } else {
            nL = L * 0.99;
            S = t(45);
        }
        break;
    case 19:
        if (ok) {
            nL = L * 1.01;
            nP = Pu * 0.995;
            S = t(20);
        } else {
            nL = L * 0.99;
            S = t(46);
        }
        break;
    case 20: {
        // Example: W 3 and TIc 10 give 3 * 0.8 = 2.4, clamped to 1..6.
        nW = std::clamp(W * (1 - TIc * 2 / 100.0), 1.0, 6.0);
        double s = 1 + TIc;
        if (ok) {
            nL = L * (s / 100 + 1);
            nE = Eu * 0.9;
            nP = Pu * 0.99;
            // Example: column 3 with TIc 10 gives s 11, so -110, floored at -80.
            S = e <= 1 ? TruncChecked((Ac - W) * 4) : e == 2 ? std::max(TruncChecked(-3 * s), -20)
                                                              : std::max(TruncChecked(-10 * s), -80);
        } else {
            nA = Au * 1.05;
            nL = L * 0.95;
            nE = Eu * 0.95;
            S = e <= 1 ? TruncChecked(-2 * W) : e == 2 ? std::max(TruncChecked(-20 * TIc), -20)
                                                        : std::max(TruncChecked(-32 * TIc), -50);
        }
        break;
    }
    case 21:
        // Example for column 0 on success: W 4 and MIc 20 give -(3 * 30) / 3 = -30.
        if (ok)
            S = e == 0 ? TruncChecked(-(W - 1) * (MIc + 10) / 3) : e == 1 ? TruncChecked((Ac - W) * 6)
                : e == 2 ? std::max(TruncChecked(-(TIc + 5) * W), -30) : std::max(TruncChecked(-(TIc + 10) * W), -40);
        else
            S = e == 0 ? TruncChecked(-4 * (W - 2)) : e == 1 ? TruncChecked(-W)
                : e == 2 ? std::max(TruncChecked(-(TIc + 4) * W * 0.5), -20) : std::max(TruncChecked(-(TIc + 4) * W), -40);
        break;
    case 22:
        if (ok) {
            // The 5% LER rise needs W * 0.15 above LER, so with W 4 LER must be below 0.6.
            if (W * 0.15 > L) nL = L * 1.05;
            nP = Pu * 1.05;
            nE = Eu * 1.05;
            S = TruncChecked(Eu);
        } else {
            if (L > 0.4) nL = L * 0.995;
            nP = Pu * 1.01;
            nE = Eu * 1.01;
            // Failure scores from the raised ethic: Eu 4 gives nE 4.04, then 1.01, truncated to 1.
            S = TruncChecked(nE * 0.25);
        }
        break;
    case 23:
        if (ok) {
            if (L < 0.4) nL = L * (1.1 - 4 * W);
            // Example: Eu 1 scores 1, and Eu 5 scores -3.
            S = TruncChecked(2 - Eu);
        } else {
            if (L > 0.4) nL = L * 0.99;
            S = TruncChecked(-(Eu * 0.5 + 1));
        }
        // This ethic decay applies after either outcome, but only when Eu is above 2.
        if (Eu > 2) nE = Eu * 0.95;
        break;
    case 24:
        // Ambition rises by W - 1, capped at 6. Ethic falls by the same amount.
        nA = std::min(W - 1 + Au, 6.0);
        nE = Eu - (W - 1);
        nL = L * 0.9;
        nP = 1.0;
        // In column 3 the row-0 entry is 5, so W 3 scores -15.
        S = TruncChecked(-W * t(0));
        break;
    default: break;
    }
    if (detail) {
        detail->OldEthic = (float)Eu;
        detail->OldAmbition = (float)Au;
        detail->OldLER = L;
        detail->OldPeaceLevel = Pu;
        detail->OldWorldPeace = (float)W;
        detail->OldTradeStatus = oldTS;
        detail->NewEthic = (float)nE;
        detail->NewAmbition = (float)nA;
        detail->NewLER = nL;
        detail->NewPeaceLevel = nP;
        detail->NewWorldPeace = (float)nW;
        // NewTradeStatus is -1 for every code outside 8..11.
        detail->NewTradeStatus = (code >= 8 && code <= 11) ? nTS : -1;
        detail->Score = S;
        detail->SecrecyChance = secrecy;
        detail->Succeeded = ok ? 1 : 0;
    }
    // A zero success chance rates 3 whatever S is.
    if (as.SuccessPercent == 0) return 3;
    // Bands: S of -5 or less rates 1, -4..-2 rates 2, -1..1 rates 3, 2..4 rates 4, and 5 or more
    // rates 5.
    if (S <= -5) return 1;
    if (S <= -2) return 2;
    if (S <= 1) return 3;
    if (S <= 4) return 4;
    return 5;
}
