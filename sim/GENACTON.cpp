// Computer countries' actions, action scenarios and decoy events.
#include "sim/GENACTON.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "sim/assess.h"
#include "platform/fatal.h"
#include "shell/curcountry.h"
#include "shell/datastore.h"
#include "sim/savedworld.h"
#include "sim/COMBAT.h"
#include "sim/QSTUFF.h"
#include "sim/RELATION.h"
#include "sim/simport.h"
#include "sim/simwork.h"
#include "platform/crand.h"

// ---- tables --------------------------------------------------------------------

const uint8_t ACTION_ClassThresholds[6][5] = {
    {15, 50, 75, 95, 100}, {10, 45, 70, 90, 100}, {5, 35, 65, 80, 100},
    {2, 25, 60, 75, 100},  {0, 15, 35, 70, 100},  {0, 10, 30, 70, 100},
};

// Indexed by the peace row (1..6) and the relation level (1..7), both less one; the value is a
// 1-based column into a choice row's Weights. For example, peace 3 and relation 5 read the third
// row's fifth entry, 4, so each row's Weights[3] is used.
const uint8_t ACTION_PeaceColumns[6][7] = {
    {1, 1, 2, 3, 4, 4, 5}, {1, 2, 2, 3, 4, 4, 5}, {1, 2, 3, 3, 4, 5, 5},
    {2, 3, 4, 4, 4, 5, 6}, {3, 4, 4, 5, 5, 6, 6}, {3, 4, 5, 5, 6, 6, 6},
};

// Both are below -1, so the row's action value marks a trade row; TradeAction turns it into a real
// code from the victim's trade status toward the actor.
enum { TRADE_DOWN = -2, TRADE_UP = -3 };

// Each row holds an action value and six weights, one per column. CLASS_ROWS groups the rows into
// classes. A draw of 1..100 has each row's weight taken off in turn, and the first row that brings
// it below 1 wins. Example: class 0, column 1 has weights 3, 7, 10, 10, 55, 15, 0. A draw of 15
// goes 12, 5, -5, so row 2 is chosen.
const TChoiceRow ACTION_ChoiceRows[28] = {
    {24, {3, 0, 0, 0, 0, 0}},       {21, {7, 4, 2, 0, 0, 0}},       {25, {10, 5, 0, 0, 0, 0}},
    {21, {10, 8, 0, 0, 0, 0}},      {20, {55, 48, 43, 0, 0, 0}},    {TRADE_DOWN, {15, 15, 0, 0, 0, 0}},
    {2, {0, 20, 55, 100, 100, 100}}, {16, {10, 5, 2, 0, 0, 0}},     {20, {15, 10, 3, 0, 0, 0}},
    {14, {25, 20, 15, 0, 0, 0}},    {15, {20, 10, 5, 0, 0, 0}},     {12, {30, 30, 25, 0, 0, 0}},
    {6, {0, 15, 25, 60, 50, 35}},   {2, {0, 10, 25, 40, 50, 65}},   {7, {0, 0, 1, 10, 20, 30}},
    {12, {30, 25, 15, 0, 0, 0}},    {4, {5, 10, 15, 35, 40, 50}},   {6, {25, 30, 35, 30, 25, 15}},
    {13, {40, 35, 34, 25, 15, 5}},  {22, {64, 64, 50, 20, 10, 0}},  {18, {31, 21, 20, 10, 0, 0}},
    {4, {5, 10, 20, 50, 60, 60}},   {3, {0, 5, 10, 20, 30, 40}},    {TRADE_UP, {0, 0, 0, 5, 10, 15}},
    {5, {0, 5, 10, 35, 50, 60}},    {4, {5, 10, 25, 35, 30, 20}},   {0, {10, 15, 20, 20, 10, 5}},
    {1, {85, 70, 45, 5, 0, 0}},
};

// First and last choice row of each action class.
static const int CLASS_ROWS[5][2] = {{0, 6}, {7, 13}, {14, 18}, {19, 22}, {23, 27}};

// One row per cabinet post (CabPos 0..5), and one column per action code of a scenario's Kind.
// SuggestUSAction accepts a scenario when the weight is at least a draw of 1..5, so 5 always
// accepts and 0 never does.
const uint8_t ACTION_AdvisorWeights[6][26] = {
    {5, 5, 5, 5, 5, 5, 5, 5, 5, 5, 5, 5, 1, 3, 0, 0, 0, 5, 4, 5, 4, 3, 5, 5, 0, 5},
    {1, 1, 5, 0, 5, 5, 5, 0, 5, 5, 5, 5, 5, 5, 5, 5, 5, 5, 5, 5, 5, 5, 5, 5, 5, 5},
    {5, 5, 5, 5, 5, 5, 5, 5, 5, 5, 5, 5, 3, 5, 3, 3, 1, 5, 5, 5, 5, 5, 5, 5, 5, 5},
    {3, 2, 5, 0, 5, 5, 5, 3, 5, 5, 5, 5, 5, 5, 5, 5, 5, 5, 5, 5, 5, 5, 5, 5, 5, 5},
    {0, 3, 3, 0, 5, 0, 5, 0, 3, 3, 5, 5, 5, 5, 5, 5, 5, 2, 5, 5, 5, 5, 5, 5, 5, 5},
    {4, 4, 5, 5, 5, 5, 5, 5, 5, 5, 5, 5, 2, 3, 1, 3, 0, 5, 3, 4, 1, 3, 3, 3, 1, 3},
};

// Principled choices: relation below 5, and 5 or more.
static const int PRINCIPLED_LOW[7] = {26, 27, 6, 22, 16, 24, 12};
// These hold ACTION_ChoiceRows indices, not action codes. The low list is drawn from uniformly
// with 1..7 and the high list with 1..4.
static const int PRINCIPLED_HIGH[4] = {22, 16, 24, 14};

// Redraw loops that could never end on a degenerate world give up after this.
constexpr int REDRAW_LIMIT = 1000;

// ---- records -------------------------------------------------------------------

static TCountryRecord ReadCountry(int16_t c, int16_t code)
{
    uint8_t b[COUNTRY_REC_BYTES];
    // A failed read ends the program with the caller's code, so callers never see a half-read
    // record.
    if (!ReadDataRecord(COUNTRY_FILE, b, c)) ExitProgram(code);
    TCountryRecord r;
    DecodeCountryRecord(b, &r);
    return r;
}

static TCountryNumbers ReadNumbers(int16_t c, int16_t code)
{
    uint8_t b[NUMBERS_REC_BYTES];
    // Same pattern as ReadCountry, for the numbers file.
    if (!ReadDataRecord(NUMBERS_FILE, b, c)) ExitProgram(code);
    TCountryNumbers r;
    DecodeCountryNumbers(b, &r);
    return r;
}

static TCountryMoreNums ReadMoreNums(int16_t c, int16_t code)
{
    uint8_t b[MORENUMS_REC_BYTES];
    // Same pattern again, for the more-numbers file.
    if (!ReadDataRecord(MORENUMS_FILE, b, c)) ExitProgram(code);
    TCountryMoreNums r;
    DecodeCountryMoreNums(b, &r);
    return r;
}

int16_t TeamLeaderOf(const TCountryRecord* country)
{
    // The team comes from the TEAM_BITS of the bloc field.
    return TeamLeaderOfTeam(country->Bloc & TEAM_BITS);
}

// floor(v + 0.5) rounds halves up: 2.5 gives 3 and 2.49 gives 2. LimitRow keeps a result within
// the six table rows.
static int RoundHalfUp(double v) { return (int)std::floor(v + 0.5); }
static int LimitRow(int v) { return v < 1 ? 1 : (v > 6 ? 6 : v); }

// Regions by their peace level, lowest first; ties keep region order.
static std::vector<int> RankedRegions()
{
    std::vector<int> r(NUM_REGIONS);
    for (int i = 0; i < NUM_REGIONS; ++i) r[i] = i;
    // Ascending peace, so the least peaceful region comes first; stable sorting keeps region index
    // order among equal levels.
    std::stable_sort(r.begin(), r.end(), [](int a, int b) { return RegionPeaceLevels[a] < RegionPeaceLevels[b]; });
    return r;
}

static std::vector<int16_t> RegionMembers(int region)
{
    std::vector<int16_t> out;
    std::vector<TRegionBlock> blocks;
    // No member data or a region out of range gives an empty list.
    if (!WORLD_RegionMembers || region < 0 || region >= NUM_REGIONS) return out;
    if (!DecodeRegionMembers(WORLD_RegionMembers, (size_t)WORLD_RegionMembersBytes, NUM_REGIONS, &blocks) &&
        (int)blocks.size() <= region)
        return out;
    // A decoded block list that does not reach this region gives no members.
    if ((int)blocks.size() <= region) return out;
    for (const TRegionMember& m : blocks[(size_t)region].Members)
        if (ValidCountry(m.Country)) out.push_back(m.Country);
    return out;
}

// Countries ranked by a key, largest first; ties keep the given order.
static void RankByKey(std::vector<int16_t>* list, const std::vector<double>& key)
{
    // The indices are sorted by a descending key and the list is rebuilt from them. key must have
    // one entry per list entry.
    std::vector<size_t> idx(list->size());
    for (size_t i = 0; i < idx.size(); ++i) idx[i] = i;
    std::stable_sort(idx.begin(), idx.end(), [&](size_t a, size_t b) { return key[a] > key[b]; });
    std::vector<int16_t> out;
    for (size_t i : idx) out.push_back((*list)[i]);
    *list = out;
}

// ---- the choice (steps 4 to 8) -----------------------------------------------

struct TChoice {
    // -1 marks a value that was never chosen; Code -1 means the actor plans nothing.
    int16_t Actor = -1, Victim = -1, Code = -1;
    float Ethic = 0, Ambition = 0; // the actor's, limited to 1..6
    float ScenarioEthic = 0;        // E of an advisor's scenario
    // Passed to GENACTON_TraceHook by GenerateCountryAction.
    TChoiceTrace Trace;
};

// Called once per pass of GenerateCountryAction, with the choice's trace or with a trace that
// carries only the pass number when the pass was skipped. When null, nothing is called.
void (*GENACTON_TraceHook)(const TChoiceTrace& choice) = nullptr;

static int16_t TradeAction(int row, int16_t actor, int16_t victim)
{
    // Only major powers have a trade slot. Others get -1, which ChooseAction treats as no action.
    int16_t slot = MajorPowerSlot(actor);
    if (slot < 0 || slot >= NUM_MAJOR_POWERS) return -1;
    uint8_t status = ReadMoreNums(victim, 159).TradeStatus[slot];
    // Mapping by status: a down row gives 4→9, 3→10 and anything else 11; an up row gives 1→10,
    // 2→9 and anything else 8.
    if (ACTION_ChoiceRows[row].Action == TRADE_DOWN) return status == 4 ? 9 : (status == 3 ? 10 : 11);
    return status == 1 ? 10 : (status == 2 ? 9 : 8);
}

// The actor chosen (its owner when it is held), the victim (chosen unless
// given) and the action; Code -1 when the actor plans nothing.
static TChoice ChooseAction(int16_t actor, int16_t victim, const TScenarioAdvisor* adv)
{
    TChoice ch;
    if (!ValidCountry(actor)) return ch;
    TCountryNumbers an = ReadNumbers(actor, 155);
    // When the actor's numbers name a different valid owner that is not the U.S., that owner acts
    // instead and its numbers replace the actor's. An owner of -1, the actor itself, or the U.S.
    // leave the actor in place.
    if (an.Owner != actor && an.Owner != -1 && an.Owner != US_COUNTRY && ValidCountry(an.Owner)) {
        actor = an.Owner;
        an = ReadNumbers(actor, 155);
    }
    TCountryRecord ac = ReadCountry(actor, 154);
    float ethic = (float)Clamp(an.Ethic, 1.0, 6.0);
    double peace = Clamp(ac.PeaceLevel, 1.0, 6.0);
    double E = ethic;
    if (adv) {
        // With an advisor, E blends the advisor's Ethic with the actor's ethic scaled by
        // StartEthic over the presidency's starting ethic, weighted by Influence percent. Example:
        // Influence 40, advisor Ethic 5, scaled ethic 3 gives 0.4·5 + 0.6·3 = 3.8.
        double e1 = SafeDiv(adv->StartEthic, PresidencyStart.Ethic) * ethic;
        E = Clamp(adv->Influence / 100.0 * adv->Ethic + (100.0 - adv->Influence) / 100.0 * e1, 1.0, 6.0);
    }
    ch.Actor = actor;
    ch.Ethic = ethic;
    ch.Ambition = (float)Clamp(an.Ambition, 1.0, 6.0);
    ch.ScenarioEthic = (float)E;
    int16_t draw = RandomRange(1, 7);
    // A draw of 1..7 below E makes the choice principled. E 3.8 allows draws 1 to 3, a 3-in-7
    // chance; E 1 never does; E 6 allows 1 to 5.
    bool principled = draw < E;
    ch.Trace.Actor = actor;
    ch.Trace.Principled = principled ? 1 : 0;

    // The victim is searched for only when the caller gave none.
    if (victim == -1) {
        // Region of interest.
        int region = CountryRegion(actor);
        // The region starts as the actor's own. A team leader with total influence of 5 or more,
        // or a principled actor with 2.3 or more, walks the regions from the least peaceful and
        // takes each with a (7 − peace)·5 percent chance. That is 30% at peace 1 and 5% at peace
        // 6. If none is taken, the own region stays.
        if ((ac.TotalInfluence >= 5.0 && TeamLeaderOf(&ac) == actor) || (ac.TotalInfluence >= 2.3 && principled)) {
            for (int r : RankedRegions()) {
                int16_t d = RandomRange(1, 100);
                if (d <= (7.0 - RegionPeaceLevels[r]) * 5.0) {
                    region = r;
                    break;
                }
            }
        }
        // Candidates ranked by strategic importance.
        std::vector<int16_t> cand;
        int16_t half = RandomRange(1, 2);
        // A coin picks neighbours half the time. A principled actor with influence of 2.3 or more
        // always uses the region's members.
        if (half == 1 && !(principled && ac.TotalInfluence >= 2.3)) {
            TAreaList area;
            ReadNeighbours(actor, &area);
            for (int i = 0; i < area.Count; ++i) cand.push_back(area.Countries[i]);
        } else {
            cand = RegionMembers(region);
        }
        // The cut happens before ranking, so it keeps the first 35 in neighbour or member order.
        if (cand.size() > 35) cand.resize(35);
        std::vector<double> key;
        for (int16_t c : cand) key.push_back(ValidCountry(c) ? ReadCountry(c, 154).StrategicImportance : 0.0);
        RankByKey(&cand, key);
        for (int16_t c : cand) {
            if (c == actor || !ValidCountry(c)) continue;
            double k = ReadCountry(c, 154).StrategicImportance;
            int16_t d = RandomRange(1, 100);
            // Each candidate is taken with a chance of importance + 10 percent; importance 20
            // allows draws 1 to 29.
            if (!(d < k + 10.0)) continue;
            // Importance of 50 or more also needs a second coin, which halves the chance.
            if (k >= 50.0) {
                int16_t coin = RandomRange(1, 2);
                if (coin != 2) continue;
            }
            victim = c;
            break;
        }
        // Fallback: up to five uniform picks among the candidates, taking the first with total
        // influence of at least 0.01.
        if (victim == -1 && !cand.empty()) {
            for (int t = 0; t < 5; ++t) {
                int16_t i = RandomRange(0, (int16_t)(cand.size() - 1));
                int16_t c = cand[(size_t)i];
                if (ValidCountry(c) && ReadCountry(c, 154).TotalInfluence >= 0.01) {
                    victim = c;
                    break;
                }
            }
        }
    }
    ch.Victim = victim;
    // The trace records a victim only when there is a real target; otherwise Code stays -1.
    if (victim == actor || !ValidCountry(victim)) return ch;
    ch.Trace.Victim = victim;

    // The action.
    int16_t L = RelationLevel(actor, victim);
    ch.Trace.Relation = L;
    int row;
    if (principled) {
        if (L < 5) {
            int16_t d = RandomRange(1, 7);
            row = PRINCIPLED_LOW[d - 1];
            // A hawkish advisor (4 or more) turns a draw of 4 into row 26 instead of the fourth
            // low entry.
            if (adv && L <= 4 && d == 4 && adv->Hawkishness >= 4.0f) row = 26;
        } else {
            int16_t d = RandomRange(1, 4);
            row = PRINCIPLED_HIGH[d - 1];
        }
    } else {
        // The class comes from the threshold row round(E), limited to 1..6: the first threshold at
        // or above a 1..100 draw. With E 3.8, row 4 is {2, 25, 60, 75, 100}, so a draw of 40 gives
        // class 2. The final 100 caps the class at 4.
        int erow = LimitRow(RoundHalfUp(E));
        int16_t d = RandomRange(1, 100);
        int cls = 4;
        for (int k = 0; k < 5; ++k)
            if (ACTION_ClassThresholds[erow - 1][k] >= d) {
                cls = k;
                break;
            }
        int prow;
        if (adv) {
            double H = adv->Hawkishness, dd = 0;
            // At relation exactly 4 there is no shift. Below 4 the shift is (3 − H), and above 4
            // it is (4 − H). The factor is 1.33 when H lies on the far side of 3.5 and 0.5
            // otherwise. Example: peace 3, relation 2, H 5 gives dd −2.66, and 3 − 2.66 + 0.5 =
            // 0.84, which is clamped to row 1.
            if (L < 4) dd = H > 3.5 ? (3.0 - H) * 1.33 : (3.0 - H) * 0.5;
            else if (L > 4) dd = H < 3.5 ? (4.0 - H) * 1.33 : (4.0 - H) * 0.5;
            prow = (int)Clamp(peace + dd + 0.5, 1.0, 6.0);
        } else {
            prow = LimitRow(RoundHalfUp(peace));
        }
        // The relation level is limited to 1..7 to pick the column.
        int lcol = L < 1 ? 1 : (L > 7 ? 7 : L);
        int col = ACTION_PeaceColumns[prow - 1][lcol - 1];
        int x = RandomRange(1, 100);
        // If the draw outlasts the column's weight sum, the class's last row is chosen.
        row = CLASS_ROWS[cls][1];
        for (int r = CLASS_ROWS[cls][0]; r <= CLASS_ROWS[cls][1]; ++r) {
            x -= ACTION_ChoiceRows[r].Weights[col - 1];
            if (x < 1) {
                row = r;
                break;
            }
        }
        ch.Trace.Class = (int8_t)cls;
        ch.Trace.Column = (int8_t)col;
    }
    ch.Trace.Row = (int8_t)row;
    // RowAction keeps the table value before any trade substitution.
    ch.Trace.RowAction = ACTION_ChoiceRows[row].Action;
    int16_t code = ACTION_ChoiceRows[row].Action;
    // A trade row whose actor has no trade slot ends with no action.
    if (code < 0) code = TradeAction(row, actor, victim);
    if (code < 0) return ch;
    TCountryRecord vc = ReadCountry(victim, 154);
    // A nuclear strike needs a NuclearWeaponsLevel of at least 4; otherwise it becomes
    // ACT_ASSASSINATE_LEADER.
    if (code == ACT_NUCLEAR_STRIKE && ac.NuclearWeaponsLevel < 4) code = ACT_ASSASSINATE_LEADER;
    bool armed = code == ACT_SURGICAL_STRIKE || code == ACT_ATTACK || code == ACT_DEPLOY_TROOPS;
    // An armed action by an actor weaker in military influence than the victim becomes arms to
    // rebels.
    if (armed && ac.MilitaryInfluence < vc.MilitaryInfluence) code = ACT_ARMS_TO_REBELS;
    // Recomputed because the line above may have changed the code to an unarmed one.
    armed = code == ACT_SURGICAL_STRIKE || code == ACT_ATTACK || code == ACT_DEPLOY_TROOPS;
    // If the action is still armed, a team member with military influence under 2.3 striking a
    // country that is not its neighbour turns to sabotage.
    if (armed && ac.MilitaryInfluence < 2.3 && TeamOf(ac.Bloc) != 0 && !IsNeighbour(actor, victim))
        code = ACT_SABOTAGE;
    ch.Code = code;
    ch.Trace.Code = code;
    return ch;
}

// ---- the plan: preparatory steps and the main action ---------------------------

// Where the plan's entries go: the queue, or a scenario.
struct TPlanSink {
    // AddScenarioStep copies the entry into the scenario; otherwise AddQueueEntry receives it.
    TActionScenario* Scenario; // null: the queue
};

static void Emit(const TPlanSink& sink, TQueueRec* q)
{
    if (sink.Scenario) AddScenarioStep(sink.Scenario, q);
    else AddQueueEntry(q);
}

static TQueueRec PlanEntry(const TChoice& ch, int16_t type, int16_t code, int16_t hold)
{
    // Fills the fields every plan entry shares: pending status, the actor's limited ambition and
    // ethic, WhoKnew bytes of 255, no parent, probability 1, and no VV case. timevalue is left for
    // the caller.
    TQueueRec q{};
    q.EventType = type;
    q.eventcode = code;
    q.ActingCountry = ch.Actor;
    q.VictimCountry = ch.Victim;
    q.RecordStatus = RS_PENDING;
    q.oldambition = ch.Ambition;
    q.oldethic = ch.Ethic;
    q.HoldAmount = hold;
    std::memset(q.WhoKnew, 255, 3);
    q.Parent = -1;
    q.Probability = 1.0;
    q.VVCaseId = -1;
    return q;
}

static uint32_t DaysHoursFromNow(int16_t lo, int16_t hi, bool hours)
{
    // Example: days 15..25 drawing 20, plus 5 hours, gives 20·86400 + 5·3600 = 1,746,000 seconds
    // after NowTime.
    int16_t d = RandomRange(lo, hi);
    int64_t delay = (int64_t)d * 86400;
    if (hours) {
        int16_t h = RandomRange(0, 23);
        delay += (int64_t)h * 3600;
    }
    return QueueTimeAfter(NowTime(), delay);
}

struct TPrepStep {
    // A step is taken when a 1..100 draw is below Chance, so 50 means 49 draws in 100.
    int8_t Chance;  // percent
    int8_t Kind;    // 0 action, 1 espionage, 2 warning
    int8_t Code;    // action code or warning level
    int8_t Lo, Hi;  // days
};

// Steps are drawn independently and in order. Lo and Hi count days from now, not from the main
// action.
static const TPrepStep PREP_SABOTAGE[] = {{50, 1, 13, 0, 2}, {40, 0, 12, 0, 4}, {80, 0, 6, 3, 6}, {40, 2, 1, 7, 14}};
static const TPrepStep PREP_COUP[] = {{20, 0, 12, 0, 4}, {30, 1, 13, 0, 2}, {35, 0, 6, 0, 6}, {40, 2, 1, 7, 9},
                                      {50, 0, 12, 10, 14}};
static const TPrepStep PREP_ASSASSINATE[] = {{20, 0, 12, 0, 4}, {30, 1, 13, 0, 2}, {80, 0, 6, 0, 6}, {30, 2, 1, 7, 9},
                                             {60, 0, 4, 10, 14}};
static const TPrepStep PREP_SURGICAL[] = {{40, 1, 13, 0, 2}, {30, 2, 1, 7, 14}, {50, 0, 6, 15, 25}, {70, 2, 2, 26, 30},
                                          {80, 0, 6, 35, 42}};
static const TPrepStep PREP_ATTACK[] = {{40, 2, 1, 0, 6}, {50, 1, 13, 0, 2}, {50, 0, 13, 5, 15}, {50, 0, 6, 5, 15},
                                        {50, 1, 13, 0, 2}, {50, 2, 2, 26, 30}};

// Queues (or adds to the scenario) the preparatory steps and the main action.
static void PlanAction(const TChoice& ch, const TPlanSink& sink)
{
    int16_t slot = MajorPowerSlot(ch.Actor);
    bool hasSlot = slot >= 0 && slot < NUM_MAJOR_POWERS;
    int16_t espHold = 0;
    // The hold is 1.2 times the actor's espionage spending in the victim's asset record,
    // truncated; spending of 50 gives 60. It is 0 for a non-major actor or a failed read.
    if (hasSlot) {
        uint8_t b[ASSET_REC_BYTES];
        if (ReadDataRecord(ASSET_FILE, b, ch.Victim)) {
            TCountryAssets a;
            DecodeCountryAssets(b, &a);
            espHold = TruncI16(a.EspionageSpent[slot] * 1.2);
        }
    }
    auto emitStep = [&](int8_t kind, int8_t code, int16_t lo, int16_t hi) {
        // Kind 2 is queued as ET_WARNING with Code as its level. Kinds 0 and 1 become country
        // actions with their own code. Every step carries the espionage hold.
        TQueueRec q = kind == 2 ? PlanEntry(ch, ET_WARNING, code, espHold)
                                : PlanEntry(ch, ET_COUNTRY_ACTION, code, espHold);
        q.timevalue = DaysHoursFromNow(lo, hi, true);
        Emit(sink, &q);
    };
    auto runSteps = [&](const TPrepStep* steps, size_t n) {
        for (size_t i = 0; i < n; ++i) {
            int16_t d = RandomRange(1, 100);
            if (!(d < steps[i].Chance)) continue;
            // Espionage steps need the actor's major-power slot and are skipped without it.
            if (steps[i].Kind == 1 && !hasSlot) continue;
            emitStep(steps[i].Kind, steps[i].Code, steps[i].Lo, steps[i].Hi);
        }
    };
    // The preparatory steps are emitted before the main action, so in a scenario they come first
    // in step order.
    TQueueRec main = PlanEntry(ch, ET_COUNTRY_ACTION, ch.Code, espHold);
    switch (ch.Code) {
    case ACT_SABOTAGE:
        runSteps(PREP_SABOTAGE, std::size(PREP_SABOTAGE));
        main.timevalue = DaysHoursFromNow(15, 25, true);
        break;
    case ACT_COUP:
        runSteps(PREP_COUP, std::size(PREP_COUP));
        main.timevalue = DaysHoursFromNow(15, 25, true);
        break;
    case ACT_ASSASSINATE_LEADER:
        runSteps(PREP_ASSASSINATE, std::size(PREP_ASSASSINATE));
        main.timevalue = DaysHoursFromNow(15, 25, true);
        break;
    case ACT_SURGICAL_STRIKE:
        runSteps(PREP_SURGICAL, std::size(PREP_SURGICAL));
        main.timevalue = DaysHoursFromNow(55, 62, true);
        break;
    case ACT_ATTACK:
        runSteps(PREP_ATTACK, std::size(PREP_ATTACK));
        main.timevalue = DaysHoursFromNow(68, 77, true);
        break;
    case ACT_NUCLEAR_STRIKE: {
        // The single draw r serves the first two steps. Below 50, both espionage (if the actor has
        // a slot) and a level-3 warning follow; from 50 to 59, only the warning does.
        int16_t r = RandomRange(1, 100);
        if (r < 50 && hasSlot) emitStep(1, 13, 0, 2);
        if (r < 60) emitStep(2, 3, 0, 6);
        int16_t d = RandomRange(1, 100);
        if (d < 70) emitStep(2, 4, 14, 20);
        d = RandomRange(1, 100);
        if (d < 80 && hasSlot) emitStep(1, 13, 10, 25);
        d = RandomRange(1, 100);
        if (d < 90) emitStep(0, 22, 35, 42);
        main.timevalue = DaysHoursFromNow(52, 66, true);
        // Fewer than 10 warheads: a reversed range gives its high end, the actor's
        // own count, without a draw.
        main.HoldAmount = RandomRange(10, ReadNumbers(ch.Actor, 155).Warheads);
        break;
    }
    case ACT_ESPIONAGE:
        // An espionage action without a slot emits nothing at all.
        if (!hasSlot) return;
        main.timevalue = DaysHoursFromNow(0, 6, false);
        break;
    default:
        // Other actions carry no hold.
        main.HoldAmount = 0;
        main.timevalue = DaysHoursFromNow(0, 6, false);
        break;
    }
    Emit(sink, &main);
}

// ---- the weekly choice ---------------------------------------------------------

static int16_t RandomOtherMajorPower(const TWorldRecord& w)
{
    // The drawn entry is not checked for validity here; GenerateCountryAction checks it.
    for (int t = 0; t < REDRAW_LIMIT; ++t) {
        int16_t s = RandomRange(0, 14);
        int16_t c = w.MajorPowers[s];
        if (c != US_COUNTRY) return c;
    }
    return -1;
}

static int16_t PassZeroActor(const TWorldRecord& w)
{
    // Major powers are tried in slot order. Each acts with a chance of Ambition·2 + 10 percent, so
    // ambition 5 gives 20%. The first hit wins, which favours earlier slots.
    for (int s = 0; s < NUM_MAJOR_POWERS; ++s) {
        int16_t p = w.MajorPowers[s];
        if (p == US_COUNTRY || !ValidCountry(p)) continue;
        int16_t d = RandomRange(1, 100);
        if (d <= ReadNumbers(p, 155).Ambition * 2.0 + 10.0) return p;
    }
    return RandomOtherMajorPower(w);
}

static int16_t PassOneActor()
{
    std::vector<int> ranked = RankedRegions();
    int region = -1;
    for (int r : ranked) {
        int16_t d = RandomRange(1, 6);
        // A region qualifies when a 1..6 die beats peace + 2. At peace 1 that is 4 to 6, half the
        // time; at peace 4 or more it never happens. A qualifying region is then taken 10 times in
        // 25.
        if (!(d > RegionPeaceLevels[r] + 2.0)) continue;
        int16_t e = RandomRange(1, 25);
        if (e <= 10) {
            region = r;
            break;
        }
    }
    if (region < 0) {
        // Fallback: one of the four least peaceful regions by rank.
        int16_t i = RandomRange(0, 3);
        region = ranked[(size_t)i];
    }
    std::vector<int16_t> members = RegionMembers(region);
    if (members.empty()) return -1;
    std::vector<double> key;
    // Members are ranked by total influence. Each is taken with an (influence + 10) in 50 chance
    // if it is neither its team's leader nor the U.S.; influence 5 gives 30%.
    for (int16_t c : members) key.push_back(ReadCountry(c, 154).TotalInfluence);
    RankByKey(&members, key);
    for (int16_t c : members) {
        TCountryRecord cr = ReadCountry(c, 154);
        int16_t d = RandomRange(1, 50);
        if (d <= cr.TotalInfluence + 10.0 && TeamLeaderOf(&cr) != c && c != US_COUNTRY) return c;
    }
    // Fallback among the top four ranked, skipping only the U.S., so a team leader may be picked
    // here.
    int n = std::min<int>(4, (int)members.size());
    for (int t = 0; t < REDRAW_LIMIT; ++t) {
        int16_t i = RandomRange(0, (int16_t)(n - 1));
        if (members[(size_t)i] != US_COUNTRY) return members[(size_t)i];
    }
    return -1;
}

static int16_t PassTwoActor(const TWorldRecord& w)
{
    int n = 0;
    while (n < NUM_MAJOR_POWERS && w.TeamLeaders[n] != -1) ++n;
    if (n == 0 || (n == 1 && w.TeamLeaders[0] == US_COUNTRY)) return -1;
    for (int t = 0; t < REDRAW_LIMIT; ++t) {
        int16_t i = RandomRange(0, (int16_t)(n - 1));
        int16_t c = w.TeamLeaders[i];
        if (c != US_COUNTRY && c != -1) return c;
    }
    return -1;
}

int16_t GenerateCountryAction(int16_t country, int16_t* victim)
{
    // The country argument is only checked against the U.S.; the actors come from the passes. Pass
    // 0 always runs. Passes 1 and 2 run only when a 1..6 die is at least the world peace.
    if (victim) *victim = -1;
    if (country == US_COUNTRY) return -1;
    int16_t last = -1, lastVictim = -1;
    TWorldRecord w = GetWorld();
    for (int pass = 0; pass < 3; ++pass) {
        TChoiceTrace skipped;
        skipped.Pass = (int16_t)pass;
        int16_t actor;
        if (pass == 0) {
            actor = PassZeroActor(w);
        } else {
            int16_t d = RandomRange(1, 6);
            if (!(d >= GetWorldPeace())) {
                if (GENACTON_TraceHook) GENACTON_TraceHook(skipped);
                continue;
            }
            actor = pass == 1 ? PassOneActor() : PassTwoActor(w);
        }
        if (!ValidCountry(actor)) {
            if (GENACTON_TraceHook) GENACTON_TraceHook(skipped);
            continue;
        }
        TChoice ch = ChooseAction(actor, -1, nullptr);
        ch.Trace.Pass = (int16_t)pass;
        if (GENACTON_TraceHook) GENACTON_TraceHook(ch.Trace);
        // Reset at each pass that chooses, so the result is the last choosing pass's code, or -1
        // if that pass planned nothing. Example: pass 0 queues an action and pass 2 chooses but
        // fails, giving -1 with pass 2's victim.
        last = -1;
        lastVictim = ch.Victim;
        if (ch.Code < 0 || !ValidCountry(ch.Victim) || ch.Victim == ch.Actor) continue;
        PlanAction(ch, TPlanSink{nullptr});
        // Each pass can queue a main action plus its steps; the queue is sorted after each.
        SortQueue();
        last = ch.Code;
    }
    if (victim) *victim = lastVictim;
    return last;
}

void GenerateCountryAction(int16_t country)
{
    int16_t victim;
    GenerateCountryAction(country, &victim);
}

// ---- scenarios -----------------------------------------------------------------

TActionScenario* NewScenario(int64_t baseTime, float ethic, float ambition, uint8_t kind)
{
    // calloc zeroes StepCount and the steps. The caller releases the scenario with FreeScenario.
    TActionScenario* s = (TActionScenario*)std::calloc(1, sizeof(TActionScenario));
    if (!s) return nullptr;
    s->BaseTime = baseTime;
    s->OldEthic = ethic;
    s->OldAmbition = ambition;
    s->Kind = kind;
    return s;
}

void AddScenarioStep(TActionScenario* s, const TQueueRec* rec)
{
    // Steps past SCENARIO_STEPS_MAX are dropped without notice.
    if (!s || !rec || s->StepCount >= SCENARIO_STEPS_MAX) return;
    TScenarioStep& st = s->Steps[s->StepCount++];
    st.Status = (uint8_t)rec->RecordStatus;
    // The offset is relative to BaseTime, computed in 32 bits, so QueueScenario can rebuild each
    // time from the same base.
    st.Offset = (int32_t)(rec->timevalue - (uint32_t)s->BaseTime);
    st.EventType = rec->EventType;
    st.EventCode = rec->eventcode;
    st.ActingCountry = rec->ActingCountry;
    st.VictimCountry = rec->VictimCountry;
    st.HoldAmount = rec->HoldAmount;
}

int16_t QueueScenario(const TActionScenario* s)
{
    // Returns what the last AddQueueEntry gave, or -1 when there are no steps.
    int16_t result = -1;
    if (!s) return result;
    for (int i = 0; i < s->StepCount; ++i) {
        const TScenarioStep& st = s->Steps[i];
        TQueueRec q{};
        q.timevalue = QueueTimeAfter(s->BaseTime, st.Offset);
        q.EventType = st.EventType;
        q.eventcode = st.EventCode;
        q.ActingCountry = st.ActingCountry;
        q.VictimCountry = st.VictimCountry;
        q.RecordStatus = st.Status;
        q.oldambition = s->OldAmbition;
        q.oldethic = s->OldEthic;
        q.HoldAmount = st.HoldAmount;
        std::memset(q.WhoKnew, 255, 3);
        q.Parent = -1;
        q.Probability = 1.0;
        q.VVCaseId = -1;
        result = AddQueueEntry(&q);
    }
    return result;
}

void FreeScenario(TActionScenario* s) { std::free(s); }

TActionScenario* BuildScenario(const TScenarioAdvisor* advisor, int16_t actor, int16_t* victim)
{
    // victim is in/out: -1 lets ChooseAction search. The victim is written back even when no
    // scenario is built.
    int16_t v = victim ? *victim : -1;
    TChoice ch = ChooseAction(actor, v, advisor);
    if (victim) *victim = ch.Victim;
    if (ch.Code < 0 || !ValidCountry(ch.Victim) || ch.Victim == ch.Actor) return nullptr;
    // The advisor's own ethic and ambition go on the scenario when there is one; otherwise the
    // chosen E and the actor's ambition do. Kind holds the action code.
    float ethic = advisor ? advisor->Ethic : ch.ScenarioEthic;
    float ambition = advisor ? advisor->Ambition : ch.Ambition;
    TActionScenario* s = NewScenario(NowTime(), ethic, ambition, (uint8_t)ch.Code);
    if (!s) return nullptr;
    PlanAction(ch, TPlanSink{s});
    return s;
}

// ---- decoys --------------------------------------------------------------------

uint8_t DECOY_Count[NUM_COUNTRIES];
// A fresh run (a loaded world) starts with the new world's limit: with 0 it
// would never see decoys again.
int32_t DECOY_Limit = 6;

void SetupDecoyEvents(int16_t rounds, int32_t offset, int16_t minDays, int16_t maxDays, int16_t minHours,
                      int16_t maxHours)
{
    // The numbers file must be available, or the program ends; it is released at the end.
    if (!GetDataFile(NUMBERS_FILE)) OopsExit("QSTUFF:SETUPDECOYEVENTS(0)");
    for (int round = 0; round < rounds; ++round)
        for (int16_t c = 0; c < NUM_COUNTRIES; ++c) {
            if (DECOY_Count[c] >= DECOY_Limit) continue;
            if (!(ReadNumbers(c, 155).Ambition > 0)) continue;
            int16_t victim = -1;
            TActionScenario* s = BuildScenario(nullptr, c, &victim);
            // All steps of one scenario are shifted by the same offset plus random days and hours,
            // so their spacing is kept. Each one becomes a decoy.
            if (s && ValidCountry(victim) && DECOY_Count[victim] < DECOY_Limit) {
                int16_t e = RandomRange(minDays, maxDays);
                int16_t h = RandomRange(minHours, maxHours);
                for (int i = 0; i < s->StepCount && i < SCENARIO_STEPS_MAX; ++i) {
                    s->Steps[i].Status = RS_DECOY;
                    s->Steps[i].Offset += offset + e * 86400 + h * 3600;
                }
                QueueScenario(s);
                // The count goes to the country that was asked, which may differ from the acting
                // owner.
                ++DECOY_Count[c];
                ++DECOY_Count[victim];
            }
            FreeScenario(s);
        }
    ReleaseDataFile(NUMBERS_FILE, 0);
}

void SetupInitialDecoys(int16_t rounds, int16_t limit)
{
    DECOY_Limit = limit;
    std::memset(DECOY_Count, 0, sizeof DECOY_Count);
    // Sorting on insert is off during the burst and one sort follows, instead of a sort per entry.
    QSTUFF_SortOnInsert = 0;
    for (int16_t c = 0; c < NUM_COUNTRIES; ++c) {
        if (c == US_COUNTRY) continue;
        for (int round = 0; round < rounds; ++round) {
            // A country stops early once it reaches the limit or has no ambition.
            if (DECOY_Count[c] >= DECOY_Limit) break;
            if (!(ReadNumbers(c, 155).Ambition > 0)) break;
            TChoice ch = ChooseAction(c, -1, nullptr);
            bool held = ch.Actor != c; // its owner acts once, then the next country goes on
            if (ch.Code < 0 || !ValidCountry(ch.Victim) || ch.Victim == ch.Actor) {
                if (held) break;
                continue;
            }
            int16_t slot = MajorPowerSlot(ch.Actor);
            int16_t hold = 0;
            if (slot >= 0 && slot < NUM_MAJOR_POWERS) {
                uint8_t b[ASSET_REC_BYTES];
                if (ReadDataRecord(ASSET_FILE, b, ch.Victim)) {
                    TCountryAssets a;
                    DecodeCountryAssets(b, &a);
                    hold = TruncI16(a.EspionageSpent[slot] * 1.2);
                }
            }
            // Only the main action is queued, with no preparatory steps. Espionage falls to the
            // default branch and carries a hold of 0 here.
            TQueueRec q = PlanEntry(ch, ET_COUNTRY_ACTION, ch.Code, hold);
            q.RecordStatus = RS_DECOY;
            switch (ch.Code) {
            case ACT_SABOTAGE:
            case ACT_COUP:
            case ACT_ASSASSINATE_LEADER: q.timevalue = DaysHoursFromNow(15, 25, true); break;
            case ACT_SURGICAL_STRIKE: q.timevalue = DaysHoursFromNow(55, 62, true); break;
            case ACT_ATTACK: q.timevalue = DaysHoursFromNow(68, 77, true); break;
            case ACT_NUCLEAR_STRIKE:
                q.timevalue = DaysHoursFromNow(52, 66, true);
                q.HoldAmount = RandomRange(10, ReadNumbers(ch.Actor, 155).Warheads);
                break;
            default:
                q.timevalue = DaysHoursFromNow(0, 6, false);
                q.HoldAmount = 0;
                break;
            }
            AddQueueEntry(&q);
            ++DECOY_Count[ch.Actor];
            ++DECOY_Count[ch.Victim];
            if (held) break;
        }
    }
    QSTUFF_SortOnInsert = 1;
    SortQueue();
}

// ---- the QRec list -------------------------------------------------------------

TQRecNode* QSTUFF_QRecList = nullptr;

TQRecNode* AddToQRecList(TQRecNode* head, const TQueueRec* rec)
{
    if (!rec) return head;
    // Both the node and a copy of the record are owned by the list until FreeQRecList.
    TQRecNode* n = (TQRecNode*)std::malloc(sizeof(TQRecNode));
    TQueueRec* copy = (TQueueRec*)std::malloc(sizeof(TQueueRec));
    if (!n || !copy) { // the entry is lost; the list held so far stays
        std::free(n);
        std::free(copy);
        return head;
    }
    *copy = *rec;
    n->Rec = copy;
    // Prepending means the head is the newest entry.
    n->Next = head;
    return n;
}

static bool WantsClueDrop(const TQueueRec& r)
{
    if (r.EventType == ET_PLAYER_ACTION)
        return (r.eventcode >= 12 && r.eventcode <= 16) || r.eventcode == ACT_NUCLEAR_STRIKE;
    if (r.EventType == ET_COUNTRY_ACTION) return r.eventcode == ACT_NUCLEAR_STRIKE;
    if (r.EventType == ET_VV_ACTION) return r.eventcode == 0 || r.eventcode == 1;
    return false;
}

void FlushQRecList(TQRecNode* head)
{
    // Entering them must not divert them back onto the list.
    uint8_t hold = QSTUFF_AddToQRecList;
    // The saved flag is restored after the loop.
    QSTUFF_AddToQRecList = 0;
    // Entries are entered newest first, from the head. The list itself is not freed here.
    for (TQRecNode* n = head; n; n = n->Next) {
        TQueueRec r = *n->Rec;
        AddQueueEntry(&r);
        if (n->Rec->VVCaseId != -1 && WantsClueDrop(*n->Rec) && SIM_Port.ScheduleClueDrop) {
            // A clue drop needs a VV case on the entry and a schedule hook. The newest case from
            // the port is used when one is given, and otherwise the entry's own case.
            int16_t newest = SIM_Port.NewestVrellCase ? SIM_Port.NewestVrellCase() : n->Rec->VVCaseId;
            SIM_Port.ScheduleClueDrop(newest, 1);
        }
    }
    QSTUFF_AddToQRecList = hold;
}

void FreeQRecList(TQRecNode* head)
{
    while (head) {
        TQRecNode* next = head->Next;
        std::free(head->Rec);
        std::free(head);
        head = next;
    }
}

void AddToQRecList(const TQueueRec* rec) { QSTUFF_QRecList = AddToQRecList(QSTUFF_QRecList, rec); }
void FlushQRecList() { FlushQRecList(QSTUFF_QRecList); }
void FreeQRecList()
{
    FreeQRecList(QSTUFF_QRecList);
    // Resetting the head lets later additions start a new list.
    QSTUFF_QRecList = nullptr;
}

int QRecListCount()
{
    int n = 0;
    for (TQRecNode* p = QSTUFF_QRecList; p; p = p->Next) ++n;
    return n;
}

const TQueueRec* QRecListEntry(int i)
{
    if (i < 0) return nullptr;
    // Index 0 is the most recently added entry; an index past the end gives null.
    for (TQRecNode* p = QSTUFF_QRecList; p; p = p->Next, --i)
        if (i == 0) return p->Rec;
    return nullptr;
}

// ---- the advisors' judgements --------------------------------------------------

int16_t AidWarStakes(int16_t country, int16_t* stakes)
{
    // An invalid country gives 0 and stakes 0.
    if (stakes) *stakes = 0;
    if (!ValidCountry(country)) return 0;
    std::vector<TConflictRec> conflicts = LoadConflictFile();
    uint8_t sides[NUM_COUNTRIES];
    // The U.S. sides in a war on the country's soil: bit 0 attacking, bit 1
    // defending.
    MarkConflictSides(US_COUNTRY, sides, conflicts);
    // Taken before the second marking overwrites sides.
    const int16_t usSides = sides[country];
    // The theatres the country attacks are looked at too; their relation
    // levels are worked out and then left unused.
    MarkConflictSides(country, sides, conflicts);
    for (int t = 0; t < NUM_COUNTRIES; ++t) {
        if (!(sides[t] & 1)) continue;
        TCountryRecord tc = ReadCountry((int16_t)t, 660);
        if (TeamLeaderOf(&tc) != US_COUNTRY) (void)RelationLevel(US_COUNTRY, (int16_t)t);
    }
    if (stakes) *stakes = usSides;
    return usSides;
}

void ForAidAdvice(int16_t country, int16_t category, int16_t force, int16_t* advice, int16_t* aidCountry)
{
    int16_t a = -1;
    // aidCountry defaults to the country itself.
    if (aidCountry) *aidCountry = country;
    if (!ValidCountry(country)) {
        if (advice) *advice = -1;
        return;
    }
    int16_t L = RelationLevel(US_COUNTRY, country);
    // Advice is open when the U.S. relation level is below 4, or when forced.
    bool open = L < 4 || force;
    int16_t slot = MajorPowerSlot(US_COUNTRY);
    auto aidFromUS = [&](int kind) {
        // With no U.S. slot, aid counts as 0. A failed read of the country's assets ends the
        // program.
        if (slot < 0 || slot >= NUM_MAJOR_POWERS) return 0;
        uint8_t b[ASSET_REC_BYTES];
        if (!ReadDataRecord(ASSET_FILE, b, country)) ExitProgram(602);
        TCountryAssets as;
        DecodeCountryAssets(b, &as);
        return (int)as.Aid[kind][slot];
    };
    switch (category) {
    case 0:
    case 4:
    case 5:
    case 6:
    case 1: {
        int kind = category == 1 ? AID_NUCLEAR : AID_MILITARY; // aid block 4 or 3
        int16_t given = category == 1 ? 30 : 29;
        // Open with U.S. aid of the kind gives 30 (nuclear) or 29. Open without that aid gives 4,
        // or -1 when forced. Not open gives 4.
        if (open) a = aidFromUS(kind) > 0 ? given : (force ? -1 : 4);
        else a = 4;
        break;
    }
    case 2:
        if (open && aidFromUS(AID_ECONOMIC) > 0) a = 27;
        else if (!open)
            a = ReadCountry(US_COUNTRY, 602).EconomicInfluence > ReadCountry(country, 602).EconomicInfluence ? 32 : 4;
        else a = 4; // open, but no economic aid from the U.S.
        break;
    case 3: {
        uint8_t b[STRATEGY_REC_BYTES];
        if (!ReadDataRecord(STRATEGY_FILE, b, country)) ExitProgram(602);
        TCountryStrategy s;
        DecodeCountryStrategy(b, &s);
        struct {
            double v;
            int16_t code;
            int kind;
        } an[5] = {{s.NuclearThreatAnxiety, 35, 0},
                   {s.MilitaryThreatAnxiety, 34, 1},
                   {s.SocialThreatAnxiety, 32, 2},
                   {s.EconomicThreatAnxiety, 32, 3},
                   {s.PoliticalThreatAnxiety, 26, 4}};
        // Sorted descending and stable, so ties keep the listed order, nuclear first. The advice
        // is the code of the highest anxiety.
        std::stable_sort(std::begin(an), std::end(an), [](const auto& x, const auto& y) { return x.v > y.v; });
        a = an[0].code;
        if (open) {
            auto value = [&](const TCountryStrategy& t) {
                switch (an[0].kind) {
                case 0: return t.NuclearThreatAnxiety;
                case 1: return t.MilitaryThreatAnxiety;
                case 2: return t.SocialThreatAnxiety;
                case 3: return t.EconomicThreatAnxiety;
                default: return t.PoliticalThreatAnxiety;
                }
            };
            int16_t best = -1, second = -1;
            double bv = -1, sv = -1;
            for (int16_t m : RegionMembers(GameState.CurrentRegion)) {
                if (!ReadDataRecord(STRATEGY_FILE, b, m)) ExitProgram(602);
                TCountryStrategy t;
                DecodeCountryStrategy(b, &t);
                double v = value(t);
                // The best and second-best region members by that anxiety. Strictly greater
                // comparisons let earlier members win ties.
                if (v > bv) {
                    second = best;
                    sv = bv;
                    best = m;
                    bv = v;
                } else if (v > sv) {
                    second = m;
                    sv = v;
                }
            }
            // When the country itself is the best, the second is suggested instead. With no
            // candidate, the advice becomes 4 unless forced.
            int16_t pick = best == country ? second : best;
            if (pick == -1) {
                if (!force) a = 4;
            } else if (aidCountry) {
                *aidCountry = pick;
            }
        }
        break;
    }
    case 7: a = (!open || force) ? 34 : 4; break;
    case 8:
    case 9: a = 13; break;
    case 10: a = (!open || force) ? 32 : 4; break;
    default: a = -1; break;
    }
    if (advice) *advice = a;
}

TActionScenario* SuggestUSAction(const TScenarioAdvisor* advisor, int16_t country, int16_t level,
                                 TActionAssessment* assessment)
{
    if (!advisor || !ValidCountry(country)) return nullptr;
    // A CabPos outside 0..5 uses the first row. The weights are copied so they can be zeroed for
    // this call only.
    int post = advisor->CabPos >= 0 && advisor->CabPos < 6 ? advisor->CabPos : 0;
    uint8_t w[26];
    std::memcpy(w, ACTION_AdvisorWeights[post], sizeof w);

    std::vector<TConflictRec> conflicts = LoadConflictFile();
    std::vector<TTroopRec> troops = LoadTroopFile();
    uint8_t sides[NUM_COUNTRIES];
    MarkConflictSides(US_COUNTRY, sides, conflicts);
    // Any U.S. side in a war on the country's soil counts.
    bool usFights = sides[country] != 0;
    MarkConflictSides(country, sides, conflicts);
    int attacks = 0;
    for (int t = 0; t < NUM_COUNTRIES; ++t) {
        if (!(sides[t] & 1)) continue;
        int16_t L = RelationLevel(US_COUNTRY, (int16_t)t);
        // Counts the theatres the country attacks whose U.S. relation level is above 3.
        if (L > 3) ++attacks;
    }
    if (!conflicts.empty()) {
        // Worked out as the war room does; the choice does not use them.
        TForceTotals att{}, def{};
        double usDead = 0;
        ComputeTheatreForces(country, &att, &def, &usDead, conflicts, troops);
        EstimateBattleOdds(&att, &def);
    }
    TCountryRecord cr = ReadCountry(country, 660);
    // When the U.S. is involved, or the country attacks outside a U.S.-led team, the listed codes
    // are barred. The two trade codes also depend on the trade status with the U.S. Otherwise
    // codes 20 and 24 are barred.
    if (usFights || (attacks > 0 && TeamLeaderOf(&cr) != US_COUNTRY)) {
        for (int c : {2, 3, 4, 5, 7, 8, 19, 23}) w[c] = 0;
        int16_t slot = MajorPowerSlot(US_COUNTRY);
        uint8_t status = (slot >= 0 && slot < NUM_MAJOR_POWERS) ? ReadMoreNums(country, 660).TradeStatus[slot] : 0;
        if (status < 3) w[9] = 0;
        if (status < 2) w[10] = 0;
    } else {
        w[20] = 0;
        w[24] = 0;
    }
    // Code 6 is always barred.
    w[6] = 0;
    int16_t L = RelationLevel(US_COUNTRY, country);
    // Code 22 needs a relation level of 4 or less and a country with both nuclear weapons and
    // nuclear spending.
    if (L > 4 || cr.NuclearWeaponsLevel <= 0 || cr.NuclearSpending <= 0) w[22] = 0;
    if (level > 1) w[3] = 0;

    for (int t = 0; t < 3; ++t) {
        // The victim is fixed, so ChooseAction does not search for one.
        int16_t victim = country;
        TActionScenario* s = BuildScenario(advisor, US_COUNTRY, &victim);
        if (!s) continue;
        int16_t d = RandomRange(1, 5);
        // Kind below 26 keeps the index inside the weights. An accepted scenario goes to the
        // caller to free; a rejected one is freed here.
        if (s->Kind < 26 && w[s->Kind] >= d) {
            if (assessment) AssessAction(s->Kind, US_COUNTRY, country, assessment);
            return s;
        }
        FreeScenario(s);
    }
    // After three tries that were rejected or unbuilt, there is no suggestion.
    return nullptr;
}
