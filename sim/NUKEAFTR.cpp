// The nuclear aftermath and the major powers' response.
#include "sim/NUKEAFTR.h"
#include "sim/simport.h"

#include <cmath>
#include <cstring>
#include <vector>

#include "engine/VEXILGUI.h"
#include "platform/fatal.h"
#include "shell/curcountry.h"
#include "shell/datastore.h"
#include "sim/COMBAT.h"
#include "sim/QSTUFF.h"
#include "sim/simwork.h"
#include "platform/crand.h"

// F1 scales military, spending, LER, manpower, growth and ethic. F2 scales GNP. F3 scales ambition
// and social outcry. F4 scales police level.
struct TDamageFactors {
    double F1, F2, F3, F4;
};
// The region set cuts F1 and F2 deeper than the world set, and its F3 raises ambition and outcry
// more.
static const TDamageFactors REGION_FACTORS = {0.8, 0.75, 1.3, 1.3};
static const TDamageFactors WORLD_FACTORS = {0.9, 0.85, 1.1, 1.2};

// Quality of Life as the year end works it out.
static double QualityOfLifeOf(const TCountryRecord& c, const TCountryNumbers& n)
{
    double q = 0;
    if (n.Ethic != 7) q += 3737 / (7 - n.Ethic);
    if (n.Ambition != 0) q += 3737 / n.Ambition;
    if (n.PoliceLevel != 0) q += 3737 / n.PoliceLevel;
    q = q / 3 + c.PerCapitaIncome;
    double v = SafeDiv(q, QualityOfLifeScale);
    return v > 1.0 ? 1.0 : v;
}

// Scales one country's copy in place, clamps it, then recomputes per-capita income and finally
// quality of life, which reads the clamped values.
static void DamageCountry(TCountryRecord* c, TCountryNumbers* n, const TDamageFactors& f)
{
    c->NuclearInfluence *= f.F1;
    c->MilitaryInfluence *= f.F1;
    c->NuclearSpending *= f.F1;
    c->MilitaryEfficiency *= f.F1;
    c->MilitarySpending *= f.F1;
    c->LER *= f.F1;
    c->GNP *= f.F2;
    // Peace level and population fall by fixed amounts whatever the factors.
    c->PeaceLevel *= 0.5;
    n->Population *= 0.95;
    n->Manpower = TruncU32(n->Manpower * f.F1);
    n->GNPGrowth = (float)(n->GNPGrowth * f.F1);
    n->Ambition = (float)(n->Ambition * f.F3);
    n->Ethic = (float)(n->Ethic * f.F1);
    n->PoliceLevel *= f.F4;
    n->SocialOutcry = n->SocialOutcry * f.F3;
    if (n->SocialOutcry > 100) n->SocialOutcry = 100;
    n->Ambition = (float)Clamp(n->Ambition, 0.0, 6.0);
    n->Ethic = (float)Clamp(n->Ethic, 1.0, 6.0);
    // A population of 0 or less gives a per-capita income of 0.
    c->PerCapitaIncome = n->Population <= 0 ? 0.0 : Finite(c->GNP * 100000.0 / n->Population);
    // After a strike the peace level may fall to 0 and the police rise to 5.
    n->Ethic = (float)Clamp(n->Ethic, 0.0, 6.0);
    c->PeaceLevel = Clamp(c->PeaceLevel, 0.0, 6.0);
    n->PoliceLevel = Clamp(n->PoliceLevel, 0.0, 5.0);
    c->QualityOfLife = QualityOfLifeOf(*c, *n);
}

// Invalid countries and a missing fallout table are ignored.
static void RaiseFallout(int16_t country, int16_t by)
{
    if (WORLD_Fallout && ValidCountry(country)) WORLD_Fallout[country] = TruncI16(double(WORLD_Fallout[country]) + by); // held at the top of 16 bits
}

static void RedrawAfterStrike()
{
    if (GameState.ScreenCode == 201 || GameState.ScreenCode == 202) {
        CallHook(SIM_Port.RedrawMap);
    } else if (GameState.ScreenCode == 203) {
        HideCursor();
        CallHook(SIM_Port.BuildCity, 0);
        ShowCursor();
    }
}

// Decodes the whole region table on each call. It returns an empty list for missing data or an
// out-of-range region, and drops invalid members.
static std::vector<int16_t> RegionMemberList(int16_t region)
{
    std::vector<int16_t> out;
    std::vector<TRegionBlock> blocks;
    if (!WORLD_RegionMembers) return out;
    DecodeRegionMembers(WORLD_RegionMembers, (size_t)WORLD_RegionMembersBytes, NUM_REGIONS, &blocks);
    if (region < 0 || region >= (int)blocks.size()) return out;
    for (const TRegionMember& m : blocks[(size_t)region].Members)
        if (ValidCountry(m.Country)) out.push_back(m.Country);
    return out;
}

// Damages the struck country's region members, except the struck country, plus its neighbours. A
// country in both lists appears twice in hit and is damaged twice.
void RegionRadiationDamage(int16_t region, int16_t striker, int16_t struck)
{
    if (region < 0 || region >= NUM_REGIONS || !ValidCountry(striker) || !ValidCountry(struck)) return;
    SetCursorShape(7);
    uint8_t* numbers = TakeDataFile(NUMBERS_FILE, 29);
    uint8_t* countries = TakeDataFile(COUNTRY_FILE, 30);
    // The striker's team is read before any damage, so later bloc changes don't affect it.
    int strikerTeam = TeamOf(CountryAt(countries, striker).Bloc);
    std::vector<int16_t> hit;
    for (int16_t m : RegionMemberList(region))
        if (m != struck) hit.push_back(m);
    TAreaList area;
    ReadNeighbours(struck, &area);
    for (int i = 0; i < area.Count; ++i)
        if (area.Countries[i] != struck && ValidCountry(area.Countries[i])) hit.push_back(area.Countries[i]);
    for (int16_t m : hit) {
        TCountryRecord c = CountryAt(countries, m);
        TCountryNumbers n = NumbersAt(numbers, m);
        DamageCountry(&c, &n, REGION_FACTORS);
        RaiseFallout(m, 4);
        // Allies of the striker, meaning the same team but not the striker itself, lose their
        // bloc.
        if (TeamOf(c.Bloc) == strikerTeam && m != striker) c.Bloc = 0;
        PutCountryAt(countries, m, c);
        PutNumbersAt(numbers, m, n);
    }
    // Numbers and countries are released before the strategy file is taken.
    ReleaseDataFile(NUMBERS_FILE, 1);
    ReleaseDataFile(COUNTRY_FILE, 1);
    uint8_t* strategy = TakeDataFile(STRATEGY_FILE, 30);
    for (int16_t m : hit) {
        TCountryStrategy s = StrategyAt(strategy, m);
        // Aid needs grow. Nuclear and military anxiety are pinned at 100; the other anxieties grow
        // by 30%, capped at 100.
        s.HumanitarianAidNeed *= 1.9;
        s.EconomicAidNeed *= 1.8;
        s.IntelligenceAidNeed *= 1.3;
        s.MilitaryAidNeed *= 1.4;
        s.NuclearAidNeed *= 1.5;
        s.NuclearThreatAnxiety = 100;
        s.MilitaryThreatAnxiety = 100;
        s.EconomicThreatAnxiety = std::min(100.0, s.EconomicThreatAnxiety * 1.3);
        s.SocialThreatAnxiety = std::min(100.0, s.SocialThreatAnxiety * 1.3);
        s.PoliticalThreatAnxiety = std::min(100.0, s.PoliticalThreatAnxiety * 1.3);
        PutStrategyAt(strategy, m, s);
    }
    ReleaseDataFile(STRATEGY_FILE, 1);
    RedrawAfterStrike();
    SetCursorShape(0);
}

// Damages every country with the world factors and rebuilds the world totals from the damaged
// records.
void WorldRadiationDamage(int16_t striker, int16_t struck)
{
    if (!ValidCountry(striker) || !ValidCountry(struck)) return;
    SetCursorShape(7);
    uint8_t* numbers = TakeDataFile(NUMBERS_FILE, 45);
    uint8_t* countries = TakeDataFile(COUNTRY_FILE, 46);
    TWorldRecord w = GetWorld();
    // Totals are zeroed so the loop sums them afresh.
    w.WorldGNP = w.WorldPopulation = w.WorldManpower = w.WorldMilitarySpending = 0;
    w.WorldQualityOfLife = w.WorldEthicFactor = 0;
    w.WorldPeaceLevel = 0;
    w.MeanNuclearWeaponsLevel = 0;
    w.MaxPerCapitaIncome = 0;
    int strikerTeam = TeamOf(CountryAt(countries, striker).Bloc);
    double peace = 0;
    int32_t levels = 0;
    for (int16_t i = 0; i < NUM_COUNTRIES; ++i) {
        TCountryRecord c = CountryAt(countries, i);
        TCountryNumbers n = NumbersAt(numbers, i);
        DamageCountry(&c, &n, WORLD_FACTORS);
        if (TeamOf(c.Bloc) == strikerTeam && i != striker) c.Bloc = 0;
        // A level above 4 with no warheads drops to 4.
        if (n.Warheads == 0 && c.NuclearWeaponsLevel > 4) c.NuclearWeaponsLevel = 4;
        if (c.PerCapitaIncome > w.MaxPerCapitaIncome) w.MaxPerCapitaIncome = c.PerCapitaIncome;
        w.WorldGNP += c.GNP;
        w.WorldPopulation += n.Population;
        w.WorldManpower += n.Manpower;
        w.WorldMilitarySpending += c.MilitarySpending;
        w.WorldQualityOfLife += c.QualityOfLife;
        // Summed and never divided: the next year end sets it again.
        w.WorldEthicFactor += n.Ethic;
        // Influence-weighted peace: influence 20 with peace 3 adds 0.6.
        peace += c.TotalInfluence / 100.0 * c.PeaceLevel;
        levels += c.NuclearWeaponsLevel;
        RaiseFallout(i, 2);
        PutCountryAt(countries, i, c);
        PutNumbersAt(numbers, i, n);
    }
    // Both averages divide by 174. The level mean uses integer division, so 500 gives 2.
    w.WorldQualityOfLife /= 174.0;
    w.MeanNuclearWeaponsLevel = (int16_t)(levels / 174);
    w.WorldPeaceLevel = (float)peace;
    ReleaseDataFile(COUNTRY_FILE, 1);
    ReleaseDataFile(NUMBERS_FILE, 1);
    uint8_t* strategy = TakeDataFile(STRATEGY_FILE, 47);
    for (int i = 0; i < NUM_COUNTRIES; ++i) {
        TCountryStrategy s = StrategyAt(strategy, i);
        s.HumanitarianAidNeed *= 1.2;
        s.EconomicAidNeed *= 1.2;
        s.IntelligenceAidNeed *= 1.1;
        s.MilitaryAidNeed *= 1.1;
        s.NuclearAidNeed *= 1.1;
        s.NuclearThreatAnxiety = 100;
        s.MilitaryThreatAnxiety = 100;
        s.EconomicThreatAnxiety = std::min(100.0, s.EconomicThreatAnxiety * 1.3);
        s.SocialThreatAnxiety = std::min(100.0, s.SocialThreatAnxiety * 1.3);
        s.PoliticalThreatAnxiety = std::min(100.0, s.PoliticalThreatAnxiety * 1.3);
        PutStrategyAt(strategy, i, s);
    }
    ReleaseDataFile(STRATEGY_FILE, 1);
    // World peace is floored at 1 only after the whole sum is built.
    if (w.WorldPeaceLevel < 1.0f) w.WorldPeaceLevel = 1.0f;
    PutWorldRecord(&w);
    // The current country is reloaded so the shell shows its damaged figures.
    LoadCurrentCountry(GameState.CurrentCountry);
    RedrawAfterStrike();
    SetCursorShape(0);
}

// One response of a major power: an action against the striker after a delay.
static void QueueResponse(int32_t parent, int16_t power, int16_t striker, const TCountryNumbers& pn, int16_t code,
                          int32_t delaySeconds, int16_t hold)
{
    TQueueRec q{};
    q.timevalue = QueueTimeAfter(NowTime(), delaySeconds);
    q.EventType = ET_COUNTRY_ACTION;
    q.eventcode = code;
    q.ActingCountry = power;
    q.VictimCountry = striker;
    q.RecordStatus = RS_PENDING;
    q.oldambition = pn.Ambition;
    q.oldethic = pn.Ethic;
    q.HoldAmount = hold;
    std::memset(q.WhoKnew, 255, 3);
    q.Parent = parent;
    q.Probability = 1.0;
    q.VVCaseId = -1;
    AddQueueEntry(&q);
}

// Example: d 3 and h 5 give 259200 + 18000 = 277200 seconds.
static int32_t DaysHours(int16_t dlo, int16_t dhi, int16_t hlo, int16_t hhi)
{
    int16_t d = RandomRange(dlo, dhi);
    int16_t h = RandomRange(hlo, hhi);
    return d * 86400 + h * 3600;
}

// For each valid major power other than the U.S., the struck and the striker, one that passes an
// influence roll queues responses against the striker. Powers on the struck country's team respond
// more harshly.
void WtaNukeRetal(int32_t parent, int16_t striker, int16_t struck)
{
    if (!ValidCountry(striker) || !ValidCountry(struck)) return;
    SetCursorShape(7);
    uint8_t* numbers = TakeDataFile(NUMBERS_FILE, 43);
    uint8_t* countries = TakeDataFile(COUNTRY_FILE, 44);
    uint8_t mb[MORENUMS_REC_BYTES];
    if (!ReadDataRecord(MORENUMS_FILE, mb, striker)) OopsExit("QSTUFF2:WTANUKERETAL(0)");
    TWorldRecord w = GetWorld();
    const TCountryNumbers sn = NumbersAt(numbers, striker);
    const TCountryRecord sc = CountryAt(countries, striker);
    const int struckTeam = TeamOf(CountryAt(countries, struck).Bloc);
    const double SA = sn.Ambition, SE = sn.Ethic, SMI = sc.MilitaryInfluence, WP = w.WorldPeaceLevel;
    for (int slot = 0; slot < NUM_MAJOR_POWERS; ++slot) {
        int16_t P = w.MajorPowers[slot];
        if (!ValidCountry(P)) continue;
        TCountryRecord pc = CountryAt(countries, P);
        TCountryNumbers pn = NumbersAt(numbers, P);
        int16_t d = RandomRange(1, 100);
        // The roll passes when d100 is at most influence * 15: influence 4 gives 60%, and 6.67 or
        // more always passes.
        if (!(d <= pc.TotalInfluence * 15.0) || P == US_COUNTRY || P == struck || P == striker) continue;
        const double PA = pn.Ambition, PE = pn.Ethic;
        const double PA4 = PA * PA * PA * PA;
        if (TeamOf(pc.Bloc) == struckTeam) {
            if (pc.NuclearWeaponsLevel >= 5 && pn.Warheads > 0) {
                int16_t r = RandomRange(1, 5);
                // r in 1..5 must be below ambition: ambition 3 passes on 1 or 2, which is 40%.
                if (r < PA) {
                    double v = (7 - SE) * (7 - WP) * PA * (SA + 3.0) * 0.25 * SMI / 25.0 * SMI * (7 - PE) * 0.5 * PA *
                               0.5 * (7 - PE);
                    // A striker without military weight gives an empty range, which answers
                    // its top: trunc(v) warheads.
                    int16_t draw = RandomRange(TruncI16(7 - PE), TruncI16(v));
                    // The strike size is capped at two thirds of the power's warheads.
                    int16_t cap = TruncI16(pn.Warheads * 0.66);
                    QueueResponse(parent, P, striker, pn, ACT_NUCLEAR_STRIKE, 3600, draw < cap ? draw : cap);
                } else {
                    int16_t hours = RandomRange(2, 8);
                    int16_t e = RandomRange(3, 6);
                    int16_t code;
                    // An e in 3..6 above the power's ethic gives condemnation or envoy at even
                    // odds. Otherwise it gives assassination 1 time in 3 and a coup 2 times in 3.
                    if (e > PE) {
                        int16_t c = RandomRange(1, 2);
                        code = c == 2 ? ACT_CONDEMNATION : ACT_DIPLOMATIC_ENVOY;
                    } else {
                        int16_t c = RandomRange(1, 3);
                        code = c == 2 ? ACT_ASSASSINATE_LEADER : ACT_COUP;
                    }
                    QueueResponse(parent, P, striker, pn, code, hours * 3600, 0);
                }
            }
            // Every same-team power also queues one of six responses. PA 3, PE 4 and WP 2 give a
            // top of 16 + 2 + 8 + 12 = 38, so only assassination (1..14) or coup (15..38) can
            // follow.
            int16_t n = RandomRange(1, TruncI16((7 - PA) * PE + WP + WP * WP * WP + PE * 3.0));
            if (n < 15) {
                QueueResponse(parent, P, striker, pn, ACT_ASSASSINATE_LEADER, DaysHours(1, 20, 1, 30), 0);
            } else if (n < 40) {
                // The hold is ambition to the fourth power, truncated: PA 3 gives 81.
                QueueResponse(parent, P, striker, pn, ACT_COUP, DaysHours(9, 14, 1, 23), TruncI16(PA4));
            } else if (n < 60) {
                QueueResponse(parent, P, striker, pn, ACT_ARMS_TO_REBELS, DaysHours(3, 8, 1, 23), TruncI16(PA4));
            } else if (n < 70) {
                QueueResponse(parent, P, striker, pn, ACT_DIPLOMATIC_ENVOY, DaysHours(1, 2, 1, 23), 0);
            } else if (n < 80) {
                int16_t h = RandomRange(4, 12);
                QueueResponse(parent, P, striker, pn, ACT_CONDEMNATION, h * 3600, 0);
            } else {
                QueueResponse(parent, P, striker, pn, ACT_BLOCK_TRADE, 3600, 0);
            }
        } else {
            // Bands: 1..19 condemnation, 20..39 coup, 40..59 espionage, 60..89 envoy, 90..99 trade
            // block; a roll of 100 queues nothing.
            int16_t n = RandomRange(1, 100);
            if (n < 20) {
                int16_t h = RandomRange(1, 8);
                QueueResponse(parent, P, striker, pn, ACT_CONDEMNATION, h * 3600, 0);
            } else if (n < 40) {
                QueueResponse(parent, P, striker, pn, ACT_COUP, DaysHours(9, 14, 1, 23), 0);
            } else if (n < 60) {
                QueueResponse(parent, P, striker, pn, ACT_ESPIONAGE, DaysHours(3, 8, 1, 23), TruncI16(PA4));
            } else if (n < 90) {
                QueueResponse(parent, P, striker, pn, ACT_DIPLOMATIC_ENVOY, DaysHours(1, 3, 1, 23), 0);
            } else if (n < 100) {
                QueueResponse(parent, P, striker, pn, ACT_BLOCK_TRADE, 3600, 0);
            }
        }
    }
    ReleaseDataFile(NUMBERS_FILE, 0);
    ReleaseDataFile(COUNTRY_FILE, 0);
    SetCursorShape(0);
}
