// The traitor's plot: phases, target lists, the scheduled actions and the final nuclear sequence.
#include "traitor/vrellplot.h"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "advisors/advcalls.h"
#include "engine/INIT.h"
#include "engine/READFLC.h"
#include "engine/TEXTBOX.h"
#include "engine/VEXILGUI.h"
#include "engine/gameconfig.h"
#include "engine/timers.h"
#include "platform/crand.h"
#include "platform/dos.h"
#include "platform/fatal.h"
#include "sectors/MAPVIEW1.h"
#include "shell/cabinet.h"
#include "shell/curcountry.h"
#include "shell/datastore.h"
#include "shell/gamestate.h"
#include "shell/msgbox.h"
#include "shell/playerhistory.h"
#include "shell/records.h"
#include "shell/screenmedia.h"
#include "sim/QSTUFF.h"
#include "sim/simport.h"
#include "sim/simworld.h"
#include "traitor/VRELL.h"
#include "traitor/tracer.h"
#include "traitor/vrellcases.h"
#include "traitor/vrellmedia.h"
#include "traitor/vrellport.h"

namespace {

// Runs the traitor's plot over the world event queue in three phases. Each phase start ranks
// regions by a summed country-file value, picks one at random and builds a target list from its
// countries; phase 3 also picks nuclear-aid recipients. Queued traitor actions carry a case, and
// when the executor reports one finished or stopped, AdvanceVrellPlot queues the chain's next
// action, moves the list on and starts the next phase when the last target's chain ends. Phase 3
// instead steps AdvanceNukeSequence toward the strike on the United States. All of it reads and
// writes VRELL_State, whose three parallel list field sets TListRef views as one.
struct TListRef {
    int16_t* List;
    uint8_t* State;
    int16_t* Count;
    int16_t* Current;
    int16_t* Region;
};

// Any list code other than the assassination and coup lists gets the nuclear list's fields.
TListRef Ref(int16_t list)
{
    TVrellState& s = VRELL_State;
    if (list == LIST_ASSASSINATION)
        return {s.AssassinationList, s.AssassinationState, &s.NumCountries_AssassinationRegion,
                &s.AssassinationCountry, &s.AssassinationRegion};
    if (list == LIST_COUP)
        return {s.CoupList, s.CoupState, &s.NumCountries_CoupRegion, &s.CoupCountry, &s.CoupRegion};
    return {s.NuclearList, s.NuclearState, &s.NumCountries_NuclearRegion, &s.NuclearCountry, &s.NuclearRegion};
}

// The list named by an entry's Parent: -1 the assassination list, else the coup list.
int16_t ListOfParent(int32_t parent) { return parent == -1 ? LIST_ASSASSINATION : LIST_COUP; }

// The Parent value that seed and espionage entries store: -1 for the assassination list and -2 for
// every other list.
int16_t ParentOfList(int16_t list) { return list == LIST_ASSASSINATION ? -1 : -2; }

// Answers null when the country is not among the list's first Count entries; every caller then
// skips its step.
uint8_t* StateOf(int16_t list, int16_t country)
{
    TListRef r = Ref(list);
    const int p = ListPosition(r.List, *r.Count, country);
    return p < 0 ? nullptr : &r.State[p];
}

// Row is the phase index (0 to 2 for phases 1 to 3, 3 for the nuclear steps) and i is the column.
int8_t Value(int row, int i) { return VRELL_Values[row][i]; }

// Counts one traitor action queued in the current phase; CommonPhaseStart resets the count.
void Count() { VRELL_State.EventsThisPhase++; }

} // namespace

// The search is linear and capped at VRELL_LIST_MAX even when count is larger. It answers -1 when
// the country is absent, and the first position when the country is listed twice.
int ListPosition(const int16_t* list, int16_t count, int16_t country)
{
    for (int i = 0; i < count && i < VRELL_LIST_MAX; i++)
        if (list[i] == country) return i;
    return -1;
}

// ---- regions and lists -----------------------------------------------------------

int16_t RegionCountries(int16_t region, int16_t* out, int max)
{
    // The region table is decoded afresh on every call. An absent or undecodable table, or a
    // region out of range, gives zero countries. Members outside 0..NUM_COUNTRIES-1 are skipped,
    // and at most max countries are written.
    std::vector<TRegionBlock> blocks;
    if (!WORLD_RegionMembers ||
        !DecodeRegionMembers(WORLD_RegionMembers, size_t(WORLD_RegionMembersBytes), NUM_REGIONS, &blocks))
        return 0;
    if (region < 0 || region >= int16_t(blocks.size())) return 0;
    int16_t n = 0;
    for (const TRegionMember& m : blocks[size_t(region)].Members)
        if (n < max && m.Country >= 0 && m.Country < NUM_COUNTRIES) out[n++] = m.Country;
    return n;
}

// Never returns null: a missing country file ends the program with the marker text. Each caller
// must pair the call with ReleaseDataFile.
static const uint8_t* TakeCountryFile(const char* marker)
{
    const uint8_t* file = GetDataFile(COUNTRY_FILE);
    if (!file) OopsExit(marker);
    return file;
}

// Reads a double from country c's fixed-size record at the given byte offset within it.
static double CountryDouble(const uint8_t* file, int16_t c, int offset)
{
    return GetF64(file + size_t(c) * COUNTRY_REC_BYTES + offset);
}

// Smallest summed Total Influence first; equal sums keep region order.
static void Rank(const uint8_t* countries, int16_t order[NUM_REGIONS])
{
    // Each region's sum is taken over the double at offset 32 of its members' records. The order
    // starts as the identity, so the stable sort keeps index order for ties. Example: sums {5, 2,
    // 5} give the order {1, 0, 2}.
    double sums[NUM_REGIONS] = {};
    for (int16_t r = 0; r < NUM_REGIONS; r++) {
        int16_t members[VRELL_LIST_MAX];
        const int16_t n = RegionCountries(r, members, VRELL_LIST_MAX);
        for (int i = 0; i < n; i++) sums[r] += CountryDouble(countries, members[i], 32);
        order[r] = r;
    }
    std::stable_sort(order, order + NUM_REGIONS, [&](int16_t a, int16_t b) { return sums[a] < sums[b]; });
}

// Loads the country file, runs Rank over it and releases the file again.
void RankRegions(int16_t order[NUM_REGIONS])
{
    const uint8_t* file = TakeCountryFile("ADVISOR2(2): Can't load COUNTRY_FILE.");
    Rank(file, order);
    ReleaseDataFile(COUNTRY_FILE, 0);
}

// The region's countries sorted by LER, smallest first; the first is the target.
static void BuildList(const uint8_t* countries, int16_t list, int16_t region)
{
    TListRef r = Ref(list);
    int16_t members[VRELL_LIST_MAX];
    int16_t n = RegionCountries(region, members, VRELL_LIST_MAX);
    // The United States is never a target of its own traitor's strikes.
    if (list != LIST_ASSASSINATION && list != LIST_COUP)
        n = int16_t(std::remove(members, members + n, int16_t(US_COUNTRY)) - members);
    // Example: members {7, 3, 9} with offset-169 values {4.0, 1.5, 4.0} sort to {3, 7, 9}, and 3
    // becomes Current.
    std::stable_sort(members, members + n, [&](int16_t a, int16_t b) {
        return CountryDouble(countries, a, 169) < CountryDouble(countries, b, 169);
    });
    // Unused slots are set to -1 and every slot's state is reset to idle, so nothing left over
    // from an earlier list survives a rebuild.
    for (int i = 0; i < VRELL_LIST_MAX; i++) {
        r.List[i] = i < n ? members[i] : -1;
        r.State[i] = TARGET_IDLE;
    }
    *r.Count = n;
    *r.Region = region;
    *r.Current = n > 0 ? members[0] : -1;
}

// Resets what every phase starts with and reads the phase's tunings from its row, where row is the
// phase minus one.
static void CommonPhaseStart(int row)
{
    TVrellState& s = VRELL_State;
    s.PhaseStart = VrellNow();
    VRELL_CancelWholeGame = 0;
    s.EventsThisPhase = 0;
    s.AlarmMode = ALARM_RUNNING;
    std::memset(s.RoomClueMarks, 0, sizeof s.RoomClueMarks);
    std::memset(VRELL_TauntUsed, 0, sizeof VRELL_TauntUsed);
    // Column indices per row; for example, row 1 reads its drop count from column 10, its limit
    // from column 13 and its budget from column 16.
    static const int drops[3] = {3, 10, 15}, limits[3] = {6, 13, 18}, budgets[3] = {8, 16, 22};
    // A drop count is a byte of the case.
    int d = Value(row, drops[row]);
    // A negative tuning gives no drops.
    s.DropsPerEvent = d < 0 ? 0 : d;
    s.EventLimit = Value(row, limits[row]);
    // Row 0 sets one seed lead, row 1 two and row 2 three; the rest stay 0. AdvanceList takes 0 as
    // "schedule espionage directly, no seed".
    s.SeedLead[0] = s.SeedLead[1] = s.SeedLead[2] = 0;
    if (row == 0) s.SeedLead[0] = Value(0, 7);
    if (row == 1) s.SeedLead[0] = Value(1, 14), s.SeedLead[1] = Value(1, 15);
    if (row == 2) s.SeedLead[0] = Value(2, 19), s.SeedLead[1] = Value(2, 20), s.SeedLead[2] = Value(2, 21);
    s.ClueBudget = uint8_t(Value(row, budgets[row]));
}

void InitPhase1()
{
    // The country file stays loaded across Rank and BuildList and is released at the end.
    const uint8_t* file = TakeCountryFile("ADVISOR2(2): Can't load COUNTRY_FILE.");
    CommonPhaseStart(0);
    int16_t order[NUM_REGIONS];
    Rank(file, order);
    int16_t region;
    // The region is drawn from the ten smallest-ranked regions, and region 0 is redrawn, so region
    // 0 is never the assassination region.
    do {
        region = order[RandomRange(0, 9)];
    } while (region == 0);
    BuildList(file, LIST_ASSASSINATION, region);
    ReleaseDataFile(COUNTRY_FILE, 0);
}

void InitPhase2()
{
    const uint8_t* file = TakeCountryFile("ADVISOR2(2): Can't load COUNTRY_FILE.");
    // The cancel runs before CommonPhaseStart because it reads the old PhaseStart to find the
    // ending phase's history.
    CancelVrellEvents();
    CommonPhaseStart(1);
    int16_t order[NUM_REGIONS];
    Rank(file, order);
    TVrellState& s = VRELL_State;
    int16_t coup;
    do {
        // The coup region comes from the middle ranks 4 to 12 and is never region 0 or the current
        // assassination region.
        coup = order[RandomRange(4, 12)];
    } while (coup == 0 || coup == s.AssassinationRegion);
    BuildList(file, LIST_COUP, coup);
    // While the assassination is still open, a new assassination list is built from the seven
    // largest-ranked regions, avoiding region 0 and the coup region.
    if (!s.AssassinationDone) {
        int16_t a;
        do {
            a = order[NUM_REGIONS - 1 - RandomRange(0, 6)];
        } while (a == 0 || a == coup);
        BuildList(file, LIST_ASSASSINATION, a);
    }
    ReleaseDataFile(COUNTRY_FILE, 0);
}

void InitPhase3()
{
    // The needed records are copied into vectors, and each file is released before the next one is
    // loaded.
    const uint8_t* file = GetDataFile(COUNTRY_FILE);
    if (!file) OopsExit("VRELL:INITPHASE3(0)");
    std::vector<uint8_t> countries(file, file + size_t(NUM_COUNTRIES) * COUNTRY_REC_BYTES);
    ReleaseDataFile(COUNTRY_FILE, 0);
    const uint8_t* numbers = GetDataFile(NUMBERS_FILE);
    if (!numbers) OopsExit("VRELL:INITPHASE3(1)");
    std::vector<uint8_t> nums(numbers, numbers + size_t(NUM_COUNTRIES) * NUMBERS_REC_BYTES);
    ReleaseDataFile(NUMBERS_FILE, 0);
    // As in phase 2, the cancel runs before CommonPhaseStart resets PhaseStart.
    CancelVrellEvents();
    CommonPhaseStart(2);
    int16_t order[NUM_REGIONS];
    Rank(countries.data(), order);
    std::reverse(order, order + NUM_REGIONS); // largest first
    int16_t region;
    // When region 11 is among the three largest, one of those three is drawn. Otherwise one of
    // four outcomes is drawn, the fourth being region 11 itself. Example: r = 3 gives region 11,
    // and r = 1 gives the second largest.
    if (order[0] == 11 || order[1] == 11 || order[2] == 11) {
        region = order[RandomRange(0, 2)];
    } else {
        const int16_t r = RandomRange(0, 3);
        region = r == 3 ? 11 : order[r];
    }
    BuildList(countries.data(), 0, region);
    TVrellState& s = VRELL_State;
    int16_t n = 0;
    // A recipient needs ethic at most 2, ambition at least 4 and level at most 5.
    for (int16_t c = 0; c < NUM_COUNTRIES; c++) {
        const uint8_t* nb = &nums[size_t(c) * NUMBERS_REC_BYTES];
        const float ethic = GetF32(nb + 48), ambition = GetF32(nb + 53);
        const int16_t level = GetI16(&countries[size_t(c) * COUNTRY_REC_BYTES + 193]);
        if (ethic <= 2.0f && ambition >= 4.0f && level <= 5) s.NukeRecipients[n++] = c;
    }
    for (int i = n; i < VRELL_RECIPIENTS_MAX; i++) s.NukeRecipients[i] = -1;
    s.NumNukeRecipients = n;
    // Shuffles the recipients by swapping each slot with one at or after it, so the nuclear steps'
    // rec[0] and rec[1] are random picks.
    for (int16_t i = 0; i < n; i++) {
        const int16_t j = RandomRange(i, int16_t(n - 1));
        std::swap(s.NukeRecipients[i], s.NukeRecipients[j]);
    }
}

// ---- queueing the traitor's actions ------------------------------------------------------

// Queues one traitor action with its case; answers whether it was queued.
static bool QueueTraitorAction(uint32_t time, int16_t type, int16_t code, int16_t acting, int16_t victim,
                               int32_t parent, int16_t hold, bool withAlarm)
{
    // Every traitor action is queued pending, with probability 1, WhoKnew bytes of 0xFF and fixed
    // ambition and ethic values.
    TQueueRec q{};
    q.timevalue = time;
    q.EventType = type;
    q.eventcode = code;
    q.ActingCountry = acting;
    q.VictimCountry = victim;
    q.RecordStatus = RS_PENDING;
    q.oldambition = 1.0f;
    q.oldethic = 6.0f;
    q.HoldAmount = hold;
    std::memset(q.WhoKnew, 0xFF, 3);
    q.Parent = parent;
    q.Probability = 1.0;
    // As BuildEventClueList expects, VVCaseId carries the country-clue drop count, clamped to 255,
    // and takes back the new case's id.
    q.VVCaseId = int16_t(VRELL_State.DropsPerEvent > 255 ? 255 : VRELL_State.DropsPerEvent);
    // This is sampled before AddQueueEntry and tells whether entries are being collected into the
    // side list.
    const bool collecting = QSTUFF_AddToQRecList != 0;
    // A non-zero result means nothing was queued, so there is no alarm and no clue drop.
    if (AddQueueEntry(&q) != 0) return false;
    if (!withAlarm) return true;
    // With withAlarm, the alarm is set for the action's time and a country clue is scheduled for
    // the newest case, the one just made.
    SetVrellAlarm(time);
    // The side list's flush schedules the drops of what it holds.
    if (!collecting) ScheduleClueDrop(NewestVrellCase(), CLUE_COUNTRY);
    return true;
}

// Marks the country seeded and queues a placeholder carrying the phase as acting country, the
// list's Parent and holdDays as hold. HandleSeedEspionage takes these back when the seed fires. A
// seed sets no alarm and drops no clue.
void QueueSeedEspionage(int32_t leadDays, int16_t country, int16_t list, int16_t holdDays)
{
    uint8_t* st = StateOf(list, country);
    // A country not in the list queues nothing.
    if (!st) return;
    *st = TARGET_SEEDED;
    QueueTraitorAction(VrellDelayTime(leadDays), ET_VV_ACTION, VVC_SEED_ESPIONAGE, VRELL_State.Phase, country,
                       ParentOfList(list), holdDays, false);
}

void ScheduleVrellEspionage(int16_t country, int16_t list, int32_t days)
{
    uint8_t* st = StateOf(list, country);
    if (!st) return;
    *st = TARGET_SCHEDULED;
    uint8_t sb[STRATEGY_REC_BYTES];
    if (!ReadDataRecord(STRATEGY_FILE, sb, US_COUNTRY)) OopsExit("VRELL:INITPHASE1(2)");
    // The budget is the US strategy double at offset 56 in millions, truncated and clamped to at
    // most 30000. A NaN, or a value at or below -30000, becomes 0.
    double level = std::trunc(GetF64(sb + 56) / 1000000.0);
    if (level > 30000) level = 30000;
    if (!(level > -30000)) level = 0;
    uint8_t ab[ASSET_REC_BYTES];
    if (!ReadDataRecord(ASSET_FILE, ab, country)) OopsExit("VRELL:INITPHASE1(1)");
    // Example: a level of 250 spends 200 on an assassination target and 250 on a target of any
    // other list.
    const int16_t cap = list == LIST_ASSASSINATION ? 200 : 300;
    const int16_t amount = int16_t(level < cap ? level : cap);
    // The spend is written into the target's asset record only when the US has a major-power slot;
    // the queued action carries the amount either way.
    const int16_t slot = MajorPowerSlot(US_COUNTRY);
    if (slot >= 0) {
        TCountryAssets a;
        DecodeCountryAssets(ab, &a);
        a.EspionageSpent[slot] = amount;
        EncodeCountryAssets(&a, ab);
        WriteDataRecord(ASSET_FILE, ab, country);
    }
    QueueTraitorAction(VrellDelayTime(days), ET_PLAYER_ACTION, ACT_ESPIONAGE, US_COUNTRY, country, ParentOfList(list),
                       amount, true);
}

// US player actions with Parent -1 and no hold; each one sets the alarm and schedules a country
// clue.
static void QueueUSAction(int16_t code, int16_t country, int32_t days)
{
    QueueTraitorAction(VrellDelayTime(days), ET_PLAYER_ACTION, code, US_COUNTRY, country, -1, 0, true);
}

void QueueVrellAssassination(int16_t country, int32_t days) { QueueUSAction(ACT_ASSASSINATE_LEADER, country, days); }
void QueueVrellArmsToRebels(int16_t country, int32_t days) { QueueUSAction(ACT_ARMS_TO_REBELS, country, days); }
void QueueVrellSabotage(int16_t country, int32_t days) { QueueUSAction(ACT_SABOTAGE, country, days); }
void QueueVrellCoup(int16_t country, int32_t days) { QueueUSAction(ACT_COUP, country, days); }

void QueueVrellNuclearStrike(int16_t attacker, int16_t victim, int32_t days)
{
    const TAdvisorProfile* t = TraitorProfile();
    const double ler = CUR_USSummary ? CUR_USSummary->LER : 0.0;
    // Chance k in percent: traitor power minus half of (popularity plus US LER) plus tuning
    // (2,16), truncated. Example: power 60, popularity 40, LER 20 and tuning 10 give k = 60 - 30 +
    // 10 = 40, so r of 40 or less queues the attacker's own strike. A missing profile counts as
    // power 0, and a missing summary as LER 0.
    const double k = std::trunc((t ? t->CurrentPower : 0.0) - (GameState.Popularity + ler) * 0.5 + Value(2, 16));
    const int16_t r = RandomRange(1, 100);
    if (r <= k)
        QueueTraitorAction(VrellDelayTime(days), ET_COUNTRY_ACTION, ACT_NUCLEAR_STRIKE, attacker, victim, -1, 1, true);
    else
        QueueTraitorAction(VrellDelayTime(days), ET_PLAYER_ACTION, ACT_NUCLEAR_STRIKE, US_COUNTRY, victim, -1, 1, true);
}

void QueueNukeAid(int16_t country, int32_t days)
{
    // The recipient gets aid as a traitor action with the US acting.
    QueueTraitorAction(VrellDelayTime(days), ET_VV_ACTION, VVC_NUKE_AID, US_COUNTRY, country, -1, 0, true);
}

void QueueNukeUnitedStates(int16_t country, int32_t days)
{
    // The recipient strikes the United States.
    QueueTraitorAction(VrellDelayTime(days), ET_VV_ACTION, VVC_NUKE_US, country, US_COUNTRY, -1, 0, true);
}

// ---- the executor's calls ---------------------------------------------------------------

// The map views show the folder at once, the war room only the bar.
static void AlarmScreenRefresh()
{
    // Only screen codes 201 to 203 and 601 redraw anything here.
    const int32_t code = GameState.ScreenCode;
    if (code >= 201 && code <= 203) {
        DrawVrellAlarm(1, 1, VrellAlarmColour());
        if (MAP_FolderButton) DrawControl(&MAP_FolderButton->Head, CS_NORMAL);
    } else if (code == 601) {
        DrawVrellAlarm(1, 1, VrellAlarmColour());
    }
}

static void RestartScreenMusic()
{
    // Only the map screens and the war room restart their music; any other screen starts none.
    switch (GameState.ScreenCode) {
    case 201:
    case 202: StartScreenMusic("rmapicon.cmp"); break;
    case 203: StartScreenMusic("cview1.cmp"); break;
    case 601: StartScreenMusic("waroom.cmp"); break;
    default: break;
    }
}

void TriggerVrellAlarm()
{
    TVrellState& s = VRELL_State;
    // The phase's opening actions are queued before the tracer intro plays. Phase 1 also queues a
    // country clue for case 0 in 10800 seconds, that is three hours.
    switch (s.Phase) {
    case 1:
        ScheduleVrellEspionage(s.AssassinationCountry, LIST_ASSASSINATION, Value(0, 0));
        Count();
        QueueClueDrop(0, CLUE_COUNTRY, 10800);
        break;
    case 2:
        ScheduleVrellEspionage(s.CoupCountry, LIST_COUP, Value(1, 3));
        Count();
        if (!s.AssassinationDone) {
            ScheduleVrellEspionage(s.AssassinationCountry, LIST_ASSASSINATION, Value(1, 0));
            Count();
        }
        break;
    case 3:
        AdvanceNukeSequence(1);
        Count();
        break;
    default: break;
    }
    // The screen is saved before the intro hook draws over it and restored after it, then faded in
    // from the saved palette. The background flic is held still meanwhile.
    HideCursor();
    TSavedScreen saved;
    SaveWholeScreen(&saved);
    const uint8_t flic = PauseBackgroundFlic();
    CallHook(VRELL_Port.TracerIntro, uint8_t(1));
    s.AlarmRaised = 1;
    VRELL_AlarmShown = 1;
    RestoreWholeScreen(&saved);
    AlarmScreenRefresh();
    ShowCursor();
    FadePaletteIn(saved.Palette, FadeSteps);
    // On the map views the pointer is moved onto the folder button.
    if (!GameState.InWarRoom && MAP_FolderButton) MoveMouseToControl(&MAP_FolderButton->Head);
    ResumeBackgroundFlic(flic);
    RestartScreenMusic();
}

void EnterVrellPhase(uint8_t saveScreen)
{
    // Queues the opening actions of the current Phase, shows its cinematic and sets the player
    // flag that opens the next level; phase 4 only shows the level-three cinematic.
    TVrellState& s = VRELL_State;
    TSavedScreen saved;
    if (saveScreen) SaveWholeScreen(&saved);
    const uint8_t flic = PauseBackgroundFlic();
    switch (s.Phase) {
    case 2:
        ScheduleVrellEspionage(s.CoupCountry, LIST_COUP, Value(1, 3));
        Count();
        if (!s.AssassinationDone) {
            ScheduleVrellEspionage(s.AssassinationCountry, LIST_ASSASSINATION, Value(1, 0));
            Count();
        }
        CallHook(VRELL_Port.LevelOneDoneCinematic, uint8_t(1));
        SetPlayerFlag(PLAYER_LEVEL2_OPEN);
        break;
    case 3:
        AdvanceNukeSequence(1);
        Count();
        CallHook(VRELL_Port.LevelTwoDoneCinematic, uint8_t(1));
        SetPlayerFlag(PLAYER_LEVEL3_OPEN);
        break;
    case 4: CallHook(VRELL_Port.LevelThreeDoneCinematic, uint8_t(1)); break;
    default: break;
    }
    VRELL_AlarmShown = 1;
    if (saveScreen) {
        RestoreWholeScreen(&saved);
        FadePaletteIn(saved.Palette, FadeSteps);
        ResumeBackgroundFlic(flic);
    }
    ShowCursor();
}

void HandleSeedEspionage(int16_t phase, int16_t country, int32_t listCode, int16_t days)
{
    // A seed of an earlier phase dies.
    if (phase != VRELL_State.Phase) return;
    // listCode is the seed entry's Parent: -1 picks the assassination list and any other value the
    // coup list.
    ScheduleVrellEspionage(country, listCode == -1 ? LIST_ASSASSINATION : LIST_COUP, days);
    Count();
}

bool CancelSeedEspionage(int16_t country, int16_t list)
{
    // After SortQueue, only the first matching pending seed in queue order is aborted, and its
    // case is closed with it.
    SortQueue();
    const int32_t parent = ParentOfList(list);
    for (int i = 0; i < QSTUFF_QueueCount; i++) {
        TQueueRec& q = QSTUFF_Queue[i];
        if (q.RecordStatus == RS_PENDING && q.VVCaseId != -1 && q.EventType == ET_VV_ACTION &&
            q.eventcode == VVC_SEED_ESPIONAGE && q.Parent == parent && q.VictimCountry == country) {
            UpdateVVEvent(q.VVCaseId, -1, VVEVENT_CLOSED);
            q.RecordStatus = RS_ABORTED;
            return true;
        }
    }
    return false;
}

int16_t GetVrellTargetState(TQueueRec* e)
{
    // Answers the victim's state in the list the entry belongs to, or idle when the victim is not
    // listed. Nuclear actions answer 0 and any other code answers 4.
    auto stateIn = [&](int16_t list) -> int16_t {
        const uint8_t* st = StateOf(list, e->VictimCountry);
        return st ? int16_t(*st) : int16_t(TARGET_IDLE);
    };
    if (e->EventType == ET_VV_ACTION) {
        switch (e->eventcode) {
        case VVC_NUKE_AID:
        case VVC_NUKE_US:
        case VVC_NUKE_LEVEL: return 0;
        case VVC_SEED_ESPIONAGE: return stateIn(ListOfParent(e->Parent));
        default: return 4;
        }
    }
    switch (e->eventcode) {
    case ACT_ARMS_TO_REBELS:
    case ACT_SABOTAGE:
    case ACT_COUP: return stateIn(LIST_COUP);
    case ACT_ESPIONAGE: return stateIn(ListOfParent(e->Parent));
    case ACT_ASSASSINATE_LEADER: return stateIn(LIST_ASSASSINATION);
    case ACT_NUCLEAR_STRIKE: return 0;
    default: return 4;
    }
}

void RecordStoppedVrellEvent(TQueueRec* e)
{
    // A stopped action goes into history with result code 999, no event id and no parent, but
    // keeps its case id.
    THistoryRec h{};
    h.Time = int32_t(int64_t(e->timevalue) - GAME_EPOCH);
    h.EventType = e->EventType;
    h.EventCode = e->eventcode;
    h.CausedBy = e->ActingCountry;
    h.HappenedTo = e->VictimCountry;
    h.ResultCode = 999;
    h.EventId = -1;
    std::memcpy(h.WhoKnew, e->WhoKnew, 3);
    h.Parent = -1;
    h.Probability = 1.0;
    h.VVCaseId = e->VVCaseId;
    AddHistory(&h);
}

// Moves a list on past position p: the next country's chain is started when
// it is idle, and it becomes the target unless a later one already is.
// Answers whether the phase is over (a stopped action against the last
// country of a list that ends the phase).
static bool AdvanceList(int16_t list, int p, bool stopped, bool afterStoppedChain, int32_t seedLead, int32_t delay,
                        bool endsPhase)
{
    TListRef r = Ref(list);
    if (p < 0) return false;
    // At the last position there is nothing left to start, and the phase ends only for a stopped
    // action on a list that ends phases. Example: with count 3 and p 2, a stopped coup espionage
    // ends phase 2, but a stopped phase-2 assassination does not.
    if (p >= *r.Count - 1) return endsPhase && stopped;
    const int16_t n = r.List[p + 1];
    uint8_t& st = r.State[p + 1];
    const bool closed = list == LIST_ASSASSINATION ? VRELL_State.AssassinationDone : VRELL_State.CoupDone;
    // After a stopped chain, a seed already queued for the next country is cancelled, so espionage
    // is scheduled for it at once below.
    if (afterStoppedChain && st == TARGET_SEEDED) {
        CancelSeedEspionage(n, list);
        st = TARGET_IDLE;
    }
    // Nothing starts on a list whose goal flag (AssassinationDone or CoupDone) is set. After a
    // success with seeds on, the next country is seeded seedLead days ahead; otherwise its
    // espionage is scheduled after delay days.
    if (!closed && st == TARGET_IDLE) {
        if (seedLead > 0 && !stopped) {
            QueueSeedEspionage(seedLead, n, list, int16_t(delay));
        } else {
            ScheduleVrellEspionage(n, list, delay);
            Count();
        }
    }
    // A stop reported for an earlier country must not bring the target back.
    if (ListPosition(r.List, *r.Count, *r.Current) < p + 1) *r.Current = n;
    return false;
}

static void Cancel(int16_t list, int16_t country)
{
    if (uint8_t* st = StateOf(list, country)) *st = TARGET_CANCELLED;
}

// False for an empty list or an unlisted country.
static bool IsLast(int16_t list, int16_t country)
{
    TListRef r = Ref(list);
    return *r.Count > 0 && ListPosition(r.List, *r.Count, country) == *r.Count - 1;
}

static void AdvancePhase1(const TQueueRec& e, bool stopped)
{
    // Only country and player actions move the list; each country's chain is espionage, then
    // assassination.
    if (e.EventType != ET_COUNTRY_ACTION && e.EventType != ET_PLAYER_ACTION) return;
    const int16_t v = e.VictimCountry;
    TListRef r = Ref(LIST_ASSASSINATION);
    const int p = ListPosition(r.List, *r.Count, v);
    if (p < 0) return;
    bool over = false;
    // A successful espionage queues the assassination and starts the next country at once, so
    // several countries' chains can run together.
    if (e.eventcode == ACT_ESPIONAGE) {
        if (!stopped) {
            QueueVrellAssassination(v, Value(0, 1));
            Count();
        }
        over = AdvanceList(LIST_ASSASSINATION, p, stopped, false, VRELL_State.SeedLead[0], Value(0, 2), true);
    } else if (e.eventcode == ACT_ASSASSINATE_LEADER) {
        if (stopped) {
            over = AdvanceList(LIST_ASSASSINATION, p, true, true, VRELL_State.SeedLead[0], Value(0, 2), true);
        } else {
            r.State[p] = TARGET_DONE;
            over = p == *r.Count - 1;
        }
    } else {
        return;
    }
    // A stop always marks its country cancelled, including a stopped espionage whose assassination
    // was never queued.
    if (stopped) r.State[p] = TARGET_CANCELLED;
    // Phase 2 starts right away, and InitPhase2 cancels phase 1's remaining entries.
    if (over) {
        VRELL_State.Phase = 2;
        InitPhase2();
    }
}

static void AdvancePhase2(const TQueueRec& e, bool stopped)
{
    if (e.EventType != ET_COUNTRY_ACTION && e.EventType != ET_PLAYER_ACTION) return;
    const int16_t v = e.VictimCountry;
    const TVrellState& s = VRELL_State;
    // Espionage with Parent -1, and every assassination, belongs to the assassination list.
    // Everything else, including espionage with another Parent, belongs to the coup list.
    const bool assassination = (e.eventcode == ACT_ESPIONAGE && e.Parent == -1) || e.eventcode == ACT_ASSASSINATE_LEADER;
    const int16_t list = assassination ? LIST_ASSASSINATION : LIST_COUP;
    TListRef r = Ref(list);
    const int p = ListPosition(r.List, *r.Count, v);
    // An action against a country of no list of this phase has nothing to move on.
    if (p < 0) return;
    // The assassination list never ends phase 2; only the coup list can, using seed lead 1 and
    // delay (1,7).
    auto advanceAssassination = [&](bool byStop, bool afterChain) {
        AdvanceList(LIST_ASSASSINATION, p, byStop, afterChain, s.SeedLead[0], Value(1, 2), false);
    };
    auto advanceCoup = [&](bool byStop, bool afterChain) {
        return AdvanceList(LIST_COUP, p, byStop, afterChain, s.SeedLead[1], Value(1, 7), true);
    };
    bool over = false;
    switch (e.eventcode) {
    case ACT_ESPIONAGE:
        if (assassination) {
            if (!stopped) {
                QueueVrellAssassination(v, Value(1, 1));
                Count();
            }
            advanceAssassination(stopped, false);
        } else {
            if (!stopped) {
                // Example: with Value(1,4) = 30, d of 1 to 30 queues arms to rebels (which later
                // queues sabotage), and 31 to 100 queues sabotage at once.
                const int16_t d = RandomRange(1, 100);
                if (d <= Value(1, 4)) QueueVrellArmsToRebels(v, Value(1, 5));
                else QueueVrellSabotage(v, Value(1, 6));
                Count();
            }
            over = advanceCoup(stopped, false);
        }
        break;
    // A successful middle step only queues the next step, since the list already moved on at the
    // espionage. A stopped one moves the list with seeds cancelled.
    case ACT_ARMS_TO_REBELS:
        if (!stopped) {
            QueueVrellSabotage(v, Value(1, 8));
            Count();
        } else {
            over = advanceCoup(true, true);
        }
        break;
    case ACT_SABOTAGE:
        if (!stopped) {
            QueueVrellCoup(v, Value(1, 9));
            Count();
        } else {
            over = advanceCoup(true, true);
        }
        break;
    // A finished coup ends the phase only on the list's last country.
    case ACT_COUP:
        if (!stopped) {
            r.State[p] = TARGET_DONE;
            over = IsLast(LIST_COUP, v);
        } else {
            over = advanceCoup(true, true);
        }
        break;
    case ACT_ASSASSINATE_LEADER:
        if (!stopped) r.State[p] = TARGET_DONE;
        else advanceAssassination(true, true);
        break;
    default: return;
    }
    if (stopped) Cancel(list, v);
    // Phase 3 starts at once, and InitPhase3 cancels what is left of phase 2.
    if (over) {
        VRELL_State.Phase = 3;
        InitPhase3();
    }
}

void AdvanceVrellPlot(TQueueRec* e, uint8_t stopped)
{
    // In phase 3 every report, whatever its action, moves the nuclear sequence one step and skips
    // the alarm recompute.
    if (!VRELL_State.Active || !e) return;
    switch (VRELL_State.Phase) {
    case 1: AdvancePhase1(*e, stopped != 0); break;
    case 2: AdvancePhase2(*e, stopped != 0); break;
    case 3: AdvanceNukeSequence(-1); return;
    default: return;
    }
    RecomputeVrellAlarm();
}

// ---- the final nuclear sequence ------------------------------------------------------------

static void AddWarhead(int16_t country)
{
    // Adds one to the int16 at offset 59 of the country's numbers record. An out-of-range country
    // or a failed read changes nothing.
    uint8_t nb[NUMBERS_REC_BYTES];
    if (country < 0 || country >= NUM_COUNTRIES || !ReadDataRecord(NUMBERS_FILE, nb, country)) return;
    PutI16(nb + 59, int16_t(GetI16(nb + 59) + 1));
    WriteDataRecord(NUMBERS_FILE, nb, country);
}

// What a step needs: recipients of the aid and targets of the strikes. A
// world that offers fewer skips the step instead of reading past the lists.
static bool StepCanRun(int32_t step)
{
    const TVrellState& s = VRELL_State;
    // Example: with one recipient and a nuclear list of one, steps 1, 2 and 5 run, and steps 3 and
    // 4 are skipped.
    switch (step) {
    case 1: return s.NumNukeRecipients >= 1;
    case 2: return s.NumNukeRecipients >= 1 && s.NumCountries_NuclearRegion >= 1;
    case 3: return s.NumNukeRecipients >= 2;
    case 4: return s.NumNukeRecipients >= 2 && s.NumCountries_NuclearRegion >= 2;
    case 5: return s.NumNukeRecipients >= 1;
    default: return true;
    }
}

void AdvanceNukeSequence(int32_t step)
{
    TVrellState& s = VRELL_State;
    // Step -1 moves on from the current step, and any other value sets it. Steps that cannot run
    // are skipped upward, and step 6 has no check. Example: with one recipient and an empty
    // nuclear list, step 1 queues aid, and the next report skips steps 2 to 4 and runs step 5.
    s.NukeStep = step == -1 ? s.NukeStep + 1 : step;
    while (s.NukeStep >= 1 && s.NukeStep <= 5 && !StepCanRun(s.NukeStep)) s.NukeStep++;
    VRELL_UseClick = 0;
    const int16_t* rec = s.NukeRecipients;
    switch (s.NukeStep) {
    // Each recipient gets aid, then a warhead and a strike on its nuclear target. Step 5 arms one
    // of the first two recipients against the US, and step 6 only switches the alarm mode.
    case 1: QueueNukeAid(rec[0], Value(3, 0)); break;
    case 2:
        AddWarhead(rec[0]);
        QueueVrellNuclearStrike(rec[0], s.NuclearList[0], Value(3, 1));
        break;
    case 3: QueueNukeAid(rec[1], Value(3, 2)); break;
    case 4:
        AddWarhead(rec[1]);
        QueueVrellNuclearStrike(rec[1], s.NuclearList[1], Value(3, 3));
        break;
    case 5: {
        // With a single recipient, only recipient 0 can strike.
        const int16_t r = s.NumNukeRecipients >= 2 ? RandomRange(0, 1) : 0;
        AddWarhead(rec[r]);
        QueueNukeUnitedStates(rec[r], Value(3, 4));
        break;
    }
    case 6:
        s.AlarmMode = VRELL_Step6AlarmMode;
        DrawVrellAlarm(1, 1, VrellAlarmColour());
        break;
    default: break;
    }
    VRELL_UseClick = 1;
}

void NukeAid(uint32_t time, int32_t parent, int32_t eventId, double probability, uint8_t* whoKnew, int16_t caseId,
             int16_t country)
{
    // Carries out a queued nuclear aid: a notice window shown if there is one, the recipient's
    // records updated, a history record added, then advisor clips.
    char text[400];
    std::snprintf(text, sizeof text,
                  "An unauthorized transfer of U.S. funds and Nuclear technology to %s operatives has been detected. "
                  "The CIA file shows political volatility and strong terrorist factions.",
                  CountryName(country));
    TranscriptLine(std::string("nuclear aid: ") + text);
    if (TWindow* w = VORTEX_NoticeWindow) {
        char* lines[25] = {};
        // The text is wrapped to width 372 in a 400-wide window whose height is 10 per line plus
        // 70; for example, 4 lines give 110. Afterwards the window goes back to 540 by 120.
        const int32_t n = FormatTextBox(text, lines, 25, 372);
        ResizeControl(&w->Head, 400, 10 * n + 70);
        SetWindowColours(w, 3);
        OpenWindow(w);
        HideCursor();
        MW_TextAlign(MW_ALIGN_LEFT, MW_ALIGN_TOP);
        WindowText(w, 14, 14, "*** Terrorist Alert - Nuclear Devices ***", 4);
        WindowLine(w, 14, 24, 14 + (w->Head.W - 28) * 7 / 8, 24, 4);
        MW_TextAlign(MW_ALIGN_CENTER, MW_ALIGN_TOP);
        WindowText(w, w->Head.W / 2, 36, "Unauthorized Technology Transfer Detected", 26);
        MW_TextAlign(MW_ALIGN_LEFT, MW_ALIGN_TOP);
        for (int32_t i = 0; i < n; i++) WindowText(w, 14, 56 + 10 * i, lines[i], 20);
        ShowCursor();
        FreeTextBoxLines(lines, 25);
        WaitSeconds(GameState.MessageSeconds);
        CloseWindow(w);
        SetWindowColours(w, 0);
        ResizeControl(&w->Head, 540, 120);
    }
    uint8_t cb[COUNTRY_REC_BYTES], nb[NUMBERS_REC_BYTES];
    // A failed read of either record ends the program.
    if (!ReadDataRecord(COUNTRY_FILE, cb, country) || !ReadDataRecord(NUMBERS_FILE, nb, country))
        OopsExit("VRELL:NUKEAID(2)");
    // The double at offset 96 grows by 500,000,000, the level rises by one but never past 4, and
    // the numbers-record int16 at offset 59 rises by one.
    PutF64(cb + 96, GetF64(cb + 96) + 500000000.0);
    const int16_t level = GetI16(cb + 193);
    if (level < 4) PutI16(cb + 193, int16_t(level + 1));
    PutI16(nb + 59, int16_t(GetI16(nb + 59) + 1));
    WriteDataRecord(COUNTRY_FILE, cb, country);
    WriteDataRecord(NUMBERS_FILE, nb, country);
    THistoryRec h{};
    h.Time = int32_t(int64_t(time) - GAME_EPOCH);
    h.EventType = ET_VV_ACTION;
    h.EventCode = VVC_NUKE_AID;
    h.CausedBy = US_COUNTRY;
    h.HappenedTo = country;
    h.ResultCode = 1;
    h.EventId = eventId;
    if (whoKnew) std::memcpy(h.WhoKnew, whoKnew, 3);
    h.Parent = parent;
    h.Probability = probability;
    h.VVCaseId = caseId;
    AddHistory(&h);
    // A pool advisor plays the aid clip, and cutting it short skips the cabinet clip. Otherwise a
    // random cabinet member's clip ending in hs5a, hs5b or hs5c follows.
    if (ADV_PoolCount > 0) {
        const int16_t who = RandomRange(0, int16_t(ADV_PoolCount - 1));
        if (PlayClipToEnd(AdvisorClip(ADV_Pool[who].FileCode, "vvt21.cmp"), 1)) return;
    }
    const TAdvisorProfile* a = CabinetProfile(RandomRange(0, 5));
    const int16_t letter = RandomRange(0, 2);
    if (a && a->FileID[0]) {
        const char tail[] = {'h', 's', '5', char('a' + letter), '.', 'c', 'm', 'p', 0};
        PlayClipToEnd(AdvisorClip(a->FileID, tail), 1);
    }
}

void NukeLevelIncrease(uint32_t, int32_t, int32_t, double, uint8_t*, int16_t, int16_t) {}

void NukeUnitedStates(int32_t, int32_t, double, int32_t, int16_t, int16_t acting, uint8_t saveScreen)
{
    // The scene that ends the game: a warning voice, the accusation cinematic, two nuclear films,
    // then the traitor's death film with a taunt and a death sound.
    HideCursor();
    TSavedScreen saved;
    if (saveScreen) SaveWholeScreen(&saved);
    const uint8_t flic = PauseBackgroundFlic();
    StopSoundStream(1.0f, 10);
    // The master volume is noted, so it can be set back after the warning voice and again at the
    // end.
    const int32_t master = DBASE_MasterVolume;
    PlayClipToEnd(InDir(GameConfig.SysVoiceDir, "syswarn1.cmp"), 0);
    GameConfig.FadeSound = 1;
    FadePaletteOut(32);
    SetMasterVolume(master);
    ClearWholeScreen();
    const TAdvisorProfile* t = TraitorProfile();
    const char* code = t ? t->FileID : nullptr;
    // Without the traitor's file code, a random pool advisor's code is used, or the empty code
    // when the pool is empty.
    if (!code || !code[0]) code = ADV_PoolCount > 0 ? ADV_Pool[RandomRange(0, int16_t(ADV_PoolCount - 1))].FileCode : "";
    PostAccusationCinematic(code, 0, 3);
    ClearWholeScreen();

    const TFlicStreamSetting& fs = GameConfig.FlicSettings[4];
    TSampleHandle s1, s2, s3;
    ClearSampleHandle(&s1);
    ClearSampleHandle(&s2);
    ClearSampleHandle(&s3);
    std::string path = InDir(GameConfig.CinemaDir, "cinpnuk3.flc");
    // Buffer size and option come from the fifth flic setting, with the option scaled by 0.25; for
    // example, option 4 gives 1.0.
    TFlic* f = OpenFlic(path.c_str(), FLC_STREAM, fs.BufferBytes, float(fs.Option) * 0.25f);
    if (!f) OopsExit("VRELL:NUKEUNITEDSTATES(0)");
    LoadSample(&s1, 1, InDir(GameConfig.CinemaDir, "nukeus1.cmp").c_str(), 0, 0, SF_FREESAMPLE | SF_FREEDATA);
    // A sample that failed to load is simply not attached, but attaching a loaded one must succeed
    // or the program ends.
    if (IsSampleHandleSet(&s1) && !AddFrameEvent(f, 0, FLCEV_STARTSAMPLE, nullptr, 255, s1.Index))
        OopsExit("VRELL:NUKEUNITEDSTATES(1)");
    CentreFlic(f, 640, 480);
    ShowCursor();
    HideCursor();
    FLC_WritePalette = 1;
    PlayFlic(f, -1, 1);
    CloseFlic(f);
    // Without its second film the scene still ends the presidency.
    path = InDir(GameConfig.CinemaDir, "us_nuke.flc");
    if (TFlic* g = OpenFlic(path.c_str(), FLC_STREAM, fs.BufferBytes, float(fs.Option) * 0.25f)) {
        LoadSample(&s2, 1, InDir(GameConfig.CinemaDir, "nukeus2.cmp").c_str(), 0, 0, SF_FREESAMPLE | SF_FREEDATA);
        LoadSample(&s3, 1, InDir(GameConfig.CinemaDir, "nukeus3.cmp").c_str(), 0, 0, SF_FREESAMPLE | SF_FREEDATA);
        if (IsSampleHandleSet(&s2) && !AddFrameEvent(g, 0, FLCEV_STARTSAMPLE, nullptr, 255, s2.Index))
            OopsExit("VRELL:NUKEUNITEDSTATES(2)");
        // The third sample starts at frame 33 of the second film.
        if (IsSampleHandleSet(&s3) && !AddFrameEvent(g, 33, FLCEV_STARTSAMPLE, nullptr, 255, s3.Index))
            OopsExit("VRELL:NUKEUNITEDSTATES(3)");
        CentreFlic(g, 640, 480);
        PlayFlic(g, -1, 1);
        CloseFlic(g);
    }
    StopSample(&s1, 0);
    StopSample(&s2, 0);
    StopSample(&s3, 0);
    FadePaletteOut(64);

    // The death film lives in the advisor's own folder as <code>_deat.flc, and a missing one ends
    // the program.
    const std::string death = std::string(GameConfig.AdvisorsDir) + code + "\\" + code + "_deat.flc";
    TFlic* d = OpenFlic(death.c_str(), FLC_STREAM, fs.BufferBytes, float(fs.Option) * 0.25f);
    if (!d) OopsExit("VRELL:NUKEUNITEDSTATES(4)");
    TSampleHandle dsound;
    ClearSampleHandle(&dsound);
    LoadSample(&dsound, 1, InDir(GameConfig.SoundDir, "vvdeath.cmp").c_str(), 0, 0, SF_FREESAMPLE | SF_FREEDATA);
    RewindFlic(d);
    ShowFrameFadeIn(d, FadeSteps);
    char tail[16];
    // The taunt clip is vvt26 or vvt27, drawn at random.
    std::snprintf(tail, sizeof tail, "vvt%d.cmp", RandomRange(26, 27));
    PlayClipToEnd(AdvisorClip(code, tail), 0);
    StartSample(&dsound);
    WaitSeconds(3.0f);
    // The first frame is faded in and the taunt played to its end. Then the death sound starts,
    // three seconds pass, and the film plays, with one more second after the sound ends.
    PlayFlic(d, -1, 0);
    CloseFlic(d);
    WaitSample(&dsound, 0);
    StopSample(&dsound, 0);
    WaitSeconds(1.0f);
    GameConfig.FadeSound = 1;
    FadePaletteOut(64);
    FreeAllSamples(DBASE_FIRST_AUTO_SLOT);
    SetMasterVolume(master);
    // With saveScreen the saved screen, stream and flic are brought back and play goes on.
    if (saveScreen) {
        RestoreWholeScreen(&saved);
        RestartSoundStream();
        FadePaletteIn(saved.Palette, FadeSteps);
        ResumeBackgroundFlic(flic);
        ShowCursor();
        return;
    }
    ShowCursor();
    // Without saveScreen the presidency ends: the pump is interrupted, the end reason is the
    // acting country plus 500 (country 12 gives 512), and the game-over hooks run.
    GameState.PumpInterrupted = 1;
    GAME_EndReason = int16_t(acting + 500);
    CallHook(VRELL_Port.LeaveSector, FadeSteps, uint8_t(0));
    CallHook(VRELL_Port.ShowGameOver);
}

// ---- cancelling the traitor's events -------------------------------------------------------

void CloseOrphanedCases()
{
    // next is read first because closing a case through UpdateVVEvent unlinks and frees it.
    for (TVVEvent* e = VRELL_CaseListHead; e;) {
        TVVEvent* next = e->Next;
        if (e->Status == VVEVENT_PENDING) {
            const int16_t i = FindQueueEntryOfVVEvent(int16_t(e->CaseId));
            // A pending case is closed when it has no queue entry, or its entry was aborted or
            // removed.
            if (i < 0 || QSTUFF_Queue[i].RecordStatus == RS_ABORTED || QSTUFF_Queue[i].timevalue == QUEUE_REMOVED)
                UpdateVVEvent(int16_t(e->CaseId), -1, VVEVENT_CLOSED);
        }
        e = next;
    }
}

void CancelVrellEvents()
{
    // A whole-game cancel reaches back to time 0; otherwise only history since the phase start
    // counts, measured like history times from GAME_EPOCH.
    const int64_t start = VRELL_CancelWholeGame ? 0 : int64_t(VRELL_State.PhaseStart) - GAME_EPOCH;
    std::vector<int32_t> ids; // descending
    errno = 0;
    FILE* f = Dos_fopen(DATA_FileNames[EVENT_FILE], "rb");
    // A missing event file (ENOENT) just means no history; any other open failure ends the
    // program.
    if (!f && errno != ENOENT) {
        std::printf("ERROR -- Cannot read EVENT_FILE.\n");
        ExitProgram(34);
    }
    if (f) {
        std::fseek(f, 0, SEEK_END);
        const long records = std::ftell(f) / HISTORY_REC_BYTES;
        uint8_t b[HISTORY_REC_BYTES];
        // Records are read from the newest back, stopping at the first one older than start.
        // Indices of records with a case are collected in descending order, the order the binary
        // search with greater<> needs.
        for (long n = records - 1; n >= 0; n--) {
            std::fseek(f, n * HISTORY_REC_BYTES, SEEK_SET);
            if (std::fread(b, 1, sizeof b, f) != sizeof b) break;
            THistoryRec h;
            DecodeHistoryRec(b, &h);
            if (int64_t(h.Time) < start) break;
            if (h.VVCaseId != -1) ids.push_back(int32_t(n));
        }
        std::fclose(f);
    }
    for (int i = 0; i < QSTUFF_QueueCount; i++) {
        TQueueRec& q = QSTUFF_Queue[i];
        // An entry is aborted if it has a case, is a clue drop, or its Parent is the index of a
        // collected history record. Example: ids {41, 37} abort an entry whose Parent is 37.
        const bool parentCollected =
            q.Parent != -1 && std::binary_search(ids.begin(), ids.end(), q.Parent, std::greater<int32_t>());
        if (q.VVCaseId != -1 || q.EventType == ET_CLUE_DROP || parentCollected) q.RecordStatus = RS_ABORTED;
    }
    PurgeQueue();
    ClearVrellAlarmBar();
    VRELL_State.AlarmDeadline = 0;
    // A whole-game cancel frees every case and restarts case ids at 0.
    if (VRELL_CancelWholeGame) {
        FreeVVEventList(VRELL_CaseListHead);
        VRELL_CaseListHead = VRELL_CaseListTail = nullptr;
        VRELL_State.NextCaseId = VRELL_State.ClosedCases = 0;
    } else {
        // Their queue entries are gone: a case left pending would point at
        // some other entry.
        CloseOrphanedCases();
    }
}
