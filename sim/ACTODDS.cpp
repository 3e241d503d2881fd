// The estimated success of an action between two countries.
#include "sim/ACTODDS.h"

#include <algorithm>
#include <cmath>

#include "platform/fatal.h"
#include "shell/datastore.h"
#include "shell/gamestate.h"
#include "shell/records.h"
#include "sim/savedworld.h"
#include "sim/CALCS.h"
#include "sim/RELATION.h"
#include "sim/simworld.h"

// Nuclear spending as a share of GNP, with GNP scaled by 100000 to the same units. A zero GNP
// gives 0.
static double Share(const TCountryRecord& c) { return c.GNP == 0.0 ? 0.0 : c.NuclearSpending / (c.GNP * 100000.0); }

int16_t EstimateActionSuccess(int16_t acting, int16_t target, int16_t code, uint8_t estimate, double* figures)
{
    int16_t who[2] = {acting, target};
    TCountryRecord c[2];
    TCountryNumbers n[2];
    TCountryStrategy s[2];
    TCountryAssets a[2];
    TCountryMoreNums m[2];
    for (int i = 0; i < 2; ++i) {
        uint8_t nb[NUMBERS_REC_BYTES], cb[COUNTRY_REC_BYTES], ab[ASSET_REC_BYTES], mb[MORENUMS_REC_BYTES];
        // Any failed read ends the program, with a separate code for each file.
        if (!ReadDataRecord(NUMBERS_FILE, nb, who[i])) ExitProgram(164);
        if (!ReadDataRecord(COUNTRY_FILE, cb, who[i])) ExitProgram(228);
        if (!ReadDataRecord(ASSET_FILE, ab, who[i])) ExitProgram(229);
        if (!ReadDataRecord(MORENUMS_FILE, mb, who[i])) ExitProgram(230);
        DecodeCountryNumbers(nb, &n[i]);
        DecodeCountryRecord(cb, &c[i]);
        DecodeCountryAssets(ab, &a[i]);
        DecodeCountryMoreNums(mb, &m[i]);
    }
    for (int i = 0; i < 2; ++i) {
        // Per capita income is recomputed for both countries. The global QualityOfLifeScale only
        // ever rises here, and never past QOL_SCALE_MAX.
        c[i].PerCapitaIncome = n[i].Population > 0.0 ? c[i].GNP * 100000.0 / n[i].Population : 0.0;
        double Q = c[i].PerCapitaIncome /
                   ((7.0 - n[i].Ethic) * 0.33 + (7.0 - c[i].PeaceLevel) * 0.34 + n[i].PoliceLevel * 0.33);
        if (Q > QualityOfLifeScale) QualityOfLifeScale = std::min(Q, QOL_SCALE_MAX);
    }
    // The anxieties are recomputed and written back before the strategy records are read on the
    // next lines, so s holds the fresh values.
    for (int i = 0; i < 2; ++i) Calc_Threat_Anxieties(who[i], CountryRegion(who[i]));
    for (int i = 0; i < 2; ++i) {
        uint8_t sb[STRATEGY_REC_BYTES];
        if (!ReadDataRecord(STRATEGY_FILE, sb, who[i])) ExitProgram(232);
        DecodeCountryStrategy(sb, &s[i]);
    }
    const TCountryRecord &ca = c[0], &ct = c[1];
    const TCountryNumbers &na = n[0], &nt = n[1];
    int16_t rel = RelationLevel(acting, target);
    double A = CategoryAnxiety(s[1], code);
    int16_t slot = MajorPowerSlot(acting);
    double G = 0.0;
    // G is the aid the target receives through the actor's slot. It is 0 when the actor holds no
    // major-power slot.
    if (slot >= 0)
        for (int k = 0; k < AID_KINDS; ++k) G += a[1].Aid[k][slot];
    int TS = slot >= 0 ? m[1].TradeStatus[slot] : 4;
    int16_t g, w;
    IdeologyPair(na.Ideology, nt.Ideology, &g, &w);
    double tGNP = ct.GNP == 0.0 ? 1.0e-5 : ct.GNP;
    // For example, aid 2, anxiety 50, target GNP 10 and w 1 give 2e6 * 50 / (10 * 0.25 * 1e5) =
    // 400.
    double AidLeverage = G * 1000000.0 * A / (tGNP * 0.25 * 100000.0) * w;
    double InfluenceEdge = (ca.TotalInfluence - ct.TotalInfluence) * (3.0 - A / 100.0) * w / 100.0 / 100.0;
    // The figures are filled before the estimate and code checks, so a call with estimate 0 still
    // returns them.
    if (figures) {
        figures[0] = AidLeverage;
        figures[1] = InfluenceEdge;
        figures[2] = G;
        figures[3] = A;
    }
    if (!estimate || code < 0 || code > 24) return 0;
    bool sameTeam = (ca.Bloc & TEAM_MASK) == (ct.Bloc & TEAM_MASK);
    double E = 0.0;
    // !(E >= x) is also true for a NaN, so floorTo replaces a NaN with x.
    auto floorTo = [&](double x) { if (!(E >= x)) E = x; };
    auto capAt = [&](double x) { if (E > x) E = x; };
    // Cases that return early skip both the floor and the cap.
    switch (code) {
    case 0:
        E = g * AidLeverage / 20.0 + 5.0;
        floorTo(ca.TotalInfluence + 5.0);
        capAt(ca.LER * 100.0);
        break;
    case 1:
        if (nt.Ethic >= na.Ethic) return 0;
        E = G == 0.0 ? 10.0 : G / (tGNP * 0.25 / 10.0) * 100.0;
        E = E * w / 10.0;
        floorTo(ca.TotalInfluence + 5.0);
        capAt(ca.LER * 75.0);
        break;
    case 2:
        E = (-5.0 * nt.Ambition + 5 * rel + (10.0 - s[1].MilitaryThreatAnxiety / 5.0) +
             4.0 * GetWorldPeace() + 10.0 * (ct.PeaceLevel - 1.0)) *
            na.Ethic * 0.25;
        floorTo(ca.TotalInfluence + 10.0);
        capAt(ca.LER * 100.0);
        break;
    case 3: {
        // T is 30 for the same team, 10 for an unaligned target and -30 for a rival team.
        int T = sameTeam ? 30 : ct.Bloc == 0 ? 10 : -30;
        E = -5.0 * nt.Ambition + 10 * rel + 0.5 * T + 10.0 * (ct.PeaceLevel - 1.0);
        floorTo(ca.TotalInfluence + 10.0);
        capAt(100.0);
        break;
    }
    case 4:
        if (ct.PeaceLevel <= 1.0) return 5;
        E = (-5.0 * nt.Ambition + 5 * rel + (10.0 - s[1].PoliticalThreatAnxiety / 5.0) + 4.0 * GetWorldPeace() +
             10.0 * (ct.PeaceLevel - 1.0)) *
            na.Ethic * 0.25 * 1.5;
        floorTo(10.0 * rel);
        capAt(ca.LER * 100.0);
        break;
    case 5: {
        int T = sameTeam ? 20 : ct.Bloc == 0 ? 10 : -30;
        E = 10.0 * (7.0 - nt.Ambition) + 30.0 * (rel - 3) + T + 10.0 * (ct.PeaceLevel - 1.0);
        floorTo(ca.EconomicInfluence + 10.0);
        capAt(ca.LER * 100.0);
        break;
    }
    // Code 6 has no floor or cap. For example, LER 0.5 against 0.8 gives 40.
    case 6: E = ca.LER * 100.0 + 70.0 - ct.LER * 100.0; break;
    case 7:
        if (nt.GNPGrowth > na.GNPGrowth * 1.34 && target != US_COUNTRY) return 0;
        E = w * (AidLeverage == 0.0 ? 1.0 : AidLeverage) * 0.25;
        floorTo(ca.EconomicInfluence * 0.5 + 10.0);
        capAt(ca.LER * 100.0);
        break;
    // Trade codes return the current trade status, which is 4 without a slot.
    case 8: case 9: case 10: case 11: return (int16_t)TS;
    case 12: {
        // A police level of 0 would divide by 0: 100, as the sale itself decides.
        if (ct.PeaceLevel == 0.0 || nt.PoliceLevel == 0.0) return 100;
        double mm = ct.MilitaryInfluence < 1.0 ? 1.0 : ct.MilitaryInfluence;
        E = ca.MilitaryInfluence / mm * nt.SocialOutcry * (1.0 - ct.LER) / nt.PoliceLevel / ct.PeaceLevel;
        floorTo(ca.MilitaryInfluence - 0.5 * ct.MilitaryInfluence * na.Ethic);
        floorTo(nt.SocialOutcry / 10.0 - 2.0);
        capAt(ca.LER * 100.0);
        break;
    }
    case 13: case 21: case 24: return 100;
    case 14: case 15: case 16: {
        // D is 2, 4 and 8 for codes 14, 15 and 16, so the caps below are 52, 29 and 20.5.
        int D = (code - 12) * (code - 12) / 2;
        double F = s[1].IntelligenceBudget / 10.0 * ct.LER * nt.PoliceLevel * D;
        // A zero F is replaced by a tiny value, so S stays finite.
        if (F == 0.0) F = 1.0e-13;
        double spent = slot >= 0 ? a[1].EspionageSpent[slot] : 0.0;
        double S = spent * 500000.0 * ca.LER / F * 50.0;
        E = ca.MilitaryInfluence / (1.0 + ct.MilitaryInfluence) + S * 10.0 / ((100.0 - w) / 2.5) -
            ct.MilitaryInfluence + nt.SocialOutcry / (nt.PoliceLevel + 10.0) - 2.0;
        floorTo(1.0);
        capAt(100.0 / D + D);
        break;
    }
    case 17: return -1;
    case 18:
        if (ct.DefenseShare < ca.DefenseShare && target != US_COUNTRY) return 0;
        E = InfluenceEdge * 100.0;
        floorTo(10.0);
        capAt(ca.LER * 100.0);
        break;
    case 19: {
        if (ct.DefenseShare > ca.DefenseShare && target != US_COUNTRY) return 0;
        double P = ct.PeaceLevel * ct.PeaceLevel;
        E = AidLeverage * 1.5;
        if (sameTeam) {
            P *= 0.9;
            E += 10.0;
        }
        floorTo(10.0);
        capAt(ca.LER * 100.0);
        // The scale is applied after the floor and cap. Peace 3 gives P = 9 (8.1 on the same
        // team), a factor of about 0.75, so the result can end below the floor of 10. Peace 6
        // gives 0.
        E = (36.0 - P) / 36.0 * E;
        break;
    }
    case 20:
        E = (ct.LER == 0.0 || ct.MilitaryEfficiency == 0.0)
                ? 100.0
                : ca.LER * ca.MilitaryEfficiency / (ct.LER * ct.MilitaryEfficiency) * 50.0;
        // Code 20 has a cap of LER * 200 but no floor.
        capAt(ca.LER * 200.0);
        break;
    case 22:
        if (Share(ct) < Share(ca)) return 0;
        E = 90.0 - (100.0 - s[1].NuclearThreatAnxiety) / (7.0 - nt.Ambition);
        break;
    case 23:
        if (Share(ct) > Share(ca)) return 0;
        E = 120.0 - A;
        break;
    }
    // E is truncated to an integer through TruncChecked.
    return (int16_t)TruncChecked(E, -32768);
}
