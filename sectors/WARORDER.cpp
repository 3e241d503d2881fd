// The war room's orders and the settlements of surrender demands and occupations.
#include "sectors/WARORDER.h"

#include <cmath>
#include <string>

#include "engine/VEXILGUI.h"
#include "platform/crand.h"
#include "shell/curcountry.h"
#include "shell/datastore.h"
#include "shell/gamestate.h"
#include "shell/msgbox.h"
#include "sim/COMBAT.h"
#include "sim/RELATION.h"
#include "sim/simport.h"
#include "sim/simwork.h"
#include "sim/simworld.h"

// Carries out the war room's orders that need no battle, works out how a surrender demand ends,
// and hands an occupied country on when a war is settled. SideTotals adds up both sides of a
// theatre from the active conflict records and gives each side a morale. DemandSurrender and
// ResolveSurrenderDemand roll against that morale. ReturnOccupiedCountry and SettleOccupation move
// GNP, military spending and, in the first, population between country records and draw a new
// government. Each order that takes the numbers and country files gives them back with
// ReleaseDataFile, and the conflict and troop lists it loaded are saved once it is done.
// WAR_WarHere is set only by GetUSWarState.
uint8_t WAR_WarHere = 0;
const char* const WAR_IdeologyNames[12] = {"capitalism",
                                           "communism",
                                           "socialism",
                                           "facism",
                                           "democratic islam",
                                           "fundamental islam",
                                           "zionism",
                                           "imperialism",
                                           "developing capitalism",
                                           "democratic nationalism",
                                           "centralized nationalism",
                                           "centralized islam"};

namespace {
// Shows nothing outside the war room. Inside it, the text goes to the transcript with a "message:
// " prefix and then to a message box that stays up for GameState.MessageSeconds.
void WarRoomMessage(const std::string& text)
{
    if (!GameState.InWarRoom) return;
    TranscriptLine("message: " + text);
    ShowMessageBox(text.c_str(), float(GameState.MessageSeconds), 20, 0);
}

// Both sides of a theatre: the strongest attacker and each side's totals, with
// the morale M and the average ambition A.
struct TSides {
    // Attackers and Defenders are filled by AddForceTotals. MAttackers and MDefenders are their
    // morales. StrongestAttacker stays -1 when no attacker was counted. War is set by any active
    // conflict in the theatre, whatever its side.
    TForceTotals Attackers{}, Defenders{};
    double MAttackers = 0, MDefenders = 0;
    int16_t StrongestAttacker = -1;
    bool War = false;
};

// Worked example: with DeadTotal equal to Strength and an AmbitionAverage of 5, the result is 100
// - 300 + 25 = -175. zeroWithoutParticipants also gives 0 to a side with no counted participants.
double Morale(const TForceTotals& t, bool zeroWithoutParticipants)
{
    if (t.Strength == 0 || (zeroWithoutParticipants && t.Count == 0)) return 0;
    return 100 - 100 * (t.DeadTotal / t.Strength) * 3 + t.AmbitionAverage * t.AmbitionAverage;
}

TSides SideTotals(int16_t theatre, const TAreaList& area, const std::vector<TConflictRec>& conflicts,
                  const std::vector<TTroopRec>& troops, const uint8_t* numbers, const uint8_t* countries,
                  bool zeroWithoutParticipants)
{
    TSides s;
    double strongest = 0;
    // A record whose Side is neither attacking nor defending still marks the war but adds to
    // neither side.
    for (const TConflictRec& r : conflicts) {
        if (r.Status != CONFLICT_ACTIVE || r.Theatre != theatre || !ValidCountry(r.Participant)) continue;
        s.War = true;
        if (r.Side == SIDE_ATTACKING) {
            const double strength = SumTroopsInTheatre(r.Participant, area, troops);
            // The first attacker is always taken. A later one replaces it only with strictly more
            // troops in the theatre, so on a tie the earlier record wins.
            if (s.StrongestAttacker == -1 || strength > strongest) {
                s.StrongestAttacker = r.Participant;
                strongest = strength;
            }
            AddForceTotals(&s.Attackers, area, r.Participant, troops, numbers, countries);
        } else if (r.Side == SIDE_DEFENDING) {
            AddForceTotals(&s.Defenders, area, r.Participant, troops, numbers, countries);
        }
    }
    // The morales are taken before the division below, so Morale sees AmbitionAverage as
    // AddForceTotals left it. The callers then read the divided average.
    s.MAttackers = Morale(s.Attackers, zeroWithoutParticipants);
    s.MDefenders = Morale(s.Defenders, zeroWithoutParticipants);
    for (TForceTotals* t : {&s.Attackers, &s.Defenders})
        if (t->Count > 0) t->AmbitionAverage /= t->Count;
    return s;
}
} // namespace

int16_t GetUSWarState(int16_t country)
{
    // Reset on every call, so a country without an active war clears the flag left by the previous
    // one.
    WAR_WarHere = 0;
    int16_t state = 0;
    for (const TConflictRec& r : LoadConflictFile()) {
        if (r.Status != CONFLICT_ACTIVE || r.Theatre != country) continue;
        WAR_WarHere = 1;
        if (r.Participant == US_COUNTRY) state = 1;
    }
    return state;
}

void ReturnOccupiedCountry()
{
    SetCursorShape(CURSOR_BUSY);
    // Both files are held until the two ReleaseDataFile calls below. Every path between the take
    // and the release therefore reaches them.
    uint8_t* numbers = TakeDataFile(NUMBERS_FILE, 653);
    uint8_t* countries = TakeDataFile(COUNTRY_FILE, 654);
    const int16_t S = GameState.CurrentCountry;
    if (ValidCountry(S)) {
        TCountryNumbers ns = NumbersAt(numbers, S);
        if (ns.Owner == US_COUNTRY) {
            // The country gets itself back as owner. The U.S. record then loses exactly the GNP,
            // military spending and population the country brings.
            ns.Owner = S;
            PutNumbersAt(numbers, S, ns);
            const TCountryRecord cs = CountryAt(countries, S);
            TCountryRecord cu = CountryAt(countries, US_COUNTRY);
            TCountryNumbers nu = NumbersAt(numbers, US_COUNTRY);
            cu.GNP -= cs.GNP;
            cu.MilitarySpending -= cs.MilitarySpending;
            nu.Population -= ns.Population;
            PutCountryAt(countries, US_COUNTRY, cu);
            PutNumbersAt(numbers, US_COUNTRY, nu);
            DrawInstalledGovernment(1, numbers, US_COUNTRY, S);
            // Read again because DrawInstalledGovernment writes the country's numbers, and the
            // message reports the new ideology and ethic.
            ns = NumbersAt(numbers, S);
            const int idx = IdeologyIndex(ns.Ideology);
            WarRoomMessage(Fmt("%-s has been returned to autonomy. Their new government is based on %-s.  This new "
                               "government has been rated by the state department as a level %d ethic.",
                               CountryName(S), WAR_IdeologyNames[idx >= 0 && idx < 12 ? idx : 0], int(ns.Ethic)));
        } else {
            WarRoomMessage(Fmt("%-s says that you do not own them and that you have no right to make this type of "
                               "gesture.",
                               CountryName(S)));
        }
    }
    ReleaseDataFile(NUMBERS_FILE, 1);
    ReleaseDataFile(COUNTRY_FILE, 1);
    // The current region and country are loaded again only after both files have been released.
    if (ValidCountry(S)) {
        LoadCurrentRegion(S);
        LoadCurrentCountry(S);
    }
    SetCursorShape(0);
}

void DemandSurrender()
{
    const int16_t T = GameState.CurrentCountry;
    // An invalid selection returns before the busy cursor is set or any file is taken.
    if (!ValidCountry(T)) return;
    SetCursorShape(CURSOR_BUSY);
    uint8_t* numbers = TakeDataFile(NUMBERS_FILE, 656);
    uint8_t* countries = TakeDataFile(COUNTRY_FILE, 657);
    std::vector<TConflictRec> conflicts = LoadConflictFile();
    std::vector<TTroopRec> troops = LoadTroopFile();
    TWarDamage damage;
    LoadDamageFile(damage);
    TAreaList area;
    ReadNeighbours(T, &area);
    TSides s = SideTotals(T, area, conflicts, troops, numbers, countries, false);
    bool ended = false;
    if (!s.War) {
        WarRoomMessage(Fmt("%-s issued a statement saying that they are not amused by your confusing demand for their "
                           "surrender.",
                           CountryName(T)));
    } else {
        if (T != US_COUNTRY) {
            const double M = s.MDefenders, A = s.Defenders.AmbitionAverage;
            // The defenders give up when they have no home troops, or on a roll above M - (7 - A)
            // * 2. Worked example: M 79 and A 3 give 79 - 8 = 71, so a roll of 72 or more ends the
            // war. Only a failed roll goes on to the strength and morale test below.
            ended = s.Defenders.HomeTroops == 0 || RandomRange(10, 110) > M - (7 - A) * 2;
            if (!ended) ended = s.Defenders.Strength < 1 || M < 1;
            if (ended) {
                ReturnToAutonomy(T, s.StrongestAttacker, countries, numbers);
                SurrenderWar(SIDE_DEFENDING, T, area, &conflicts, &troops, countries, numbers);
                damage[T] = 0;
            }
        }
        // This also covers a selected U.S., where no roll is made and the demand is always
        // refused.
        if (!ended) {
            WarRoomMessage("\"Your opponent has issued a statement strongly rejecting your `cowardly attempt at ending "
                           "the war early.'  They view this move as a sign that we are weakening.\"");
            TCountryRecord cu = CountryAt(countries, US_COUNTRY);
            // LER falls by 0.03 per refusal and never goes below 0. For example, 0.02 becomes 0,
            // not -0.01.
            cu.LER = cu.LER - 0.03 < 0 ? 0 : cu.LER - 0.03;
            PutCountryAt(countries, US_COUNTRY, cu);
            if (CUR_USSummary) CUR_USSummary->LER = cu.LER;
        }
    }
    ReleaseDataFile(NUMBERS_FILE, 1);
    ReleaseDataFile(COUNTRY_FILE, 1);
    SaveConflictFile(conflicts);
    SaveTroopFile(troops);
    SaveDamageFile(damage);
    // The conflict file is compacted only after a war ended, and only after the lists have been
    // saved.
    if (ended) CompactConflictFile();
    SetCursorShape(0);
}

int16_t ResolveSurrenderDemand(int16_t T, int16_t D)
{
    if (!ValidCountry(T)) return 0;
    uint8_t* numbers = TakeDataFile(NUMBERS_FILE, 685);
    uint8_t* countries = TakeDataFile(COUNTRY_FILE, 686);
    std::vector<TConflictRec> conflicts = LoadConflictFile();
    std::vector<TTroopRec> troops = LoadTroopFile();
    TAreaList area;
    ReadNeighbours(T, &area);
    // Unlike DemandSurrender, a side with no counted participants has morale 0 here. That makes
    // its roll above 2 all but certain.
    TSides s = SideTotals(T, area, conflicts, troops, numbers, countries, true);
    int16_t result = 2;
    if (!s.War) {
        result = 0;
        WarRoomMessage(Fmt("%-s issued a statement calling the leader of %-s a fool.  They stated they are not amused "
                           "by the demand for their surrender.",
                           CountryName(T), ValidCountry(D) ? CountryName(D) : ""));
    } else {
        bool ended = false;
        if (T != US_COUNTRY) {
            // The attackers are asked first; only while the war goes on are the defenders.
            if (s.Attackers.HomeTroops == 0 || RandomRange(10, 110) > s.MAttackers + 2) {
                SurrenderWar(SIDE_ATTACKING, T, area, &conflicts, &troops, countries, numbers);
                ended = true;
            } else if (s.Defenders.HomeTroops == 0 || RandomRange(10, 110) > s.MDefenders + 2) {
                ReturnToAutonomy(T, s.StrongestAttacker, countries, numbers);
                SurrenderWar(SIDE_DEFENDING, T, area, &conflicts, &troops, countries, numbers);
                ended = true;
            }
        }
        if (!ended) {
            result = 1;
            WarRoomMessage(Fmt("\"%-s has issued a statement strongly rejecting the 'cowardly attempt at ending the war "
                               "early' proposed by %-s.\"",
                               CountryName(T), ValidCountry(D) ? CountryName(D) : ""));
        }
    }
    ReleaseDataFile(NUMBERS_FILE, 1);
    ReleaseDataFile(COUNTRY_FILE, 1);
    SaveConflictFile(conflicts);
    SaveTroopFile(troops);
    return result;
}

void SettleOccupation(int16_t X, int16_t T, std::vector<TTroopRec>*, std::vector<TConflictRec>* conflicts,
                      uint8_t* numbers, uint8_t* countries, int16_t V, int16_t I)
{
    // Nothing is done, not even the cursor change, without a conflict list and valid participant
    // and theatre.
    if (!conflicts || !ValidCountry(X) || !ValidCountry(T)) return;
    SetCursorShape(CURSOR_BUSY);
    for (TConflictRec& r : *conflicts) {
        if (r.Theatre != T || r.Participant != X) continue;
        // Each of the participant's records in the theatre ends, whoever owns the theatre.
        r.Status = RECORD_ENDED;
        TCountryNumbers nt = NumbersAt(numbers, T);
        // Only an owner passes the theatre on. A second record of the same participant finds the
        // owner already changed and only ends.
        if (nt.Owner != X) continue;
        const TCountryRecord ct = CountryAt(countries, T);
        int16_t installer;
        if (r.Side == SIDE_ATTACKING || !ValidCountry(V)) {
            nt.Owner = T;
            installer = I;
        } else {
            nt.Owner = V;
            TCountryRecord cv = CountryAt(countries, V);
            cv.GNP += ct.GNP;
            cv.MilitarySpending += ct.MilitarySpending;
            PutCountryAt(countries, V, cv);
            installer = V;
        }
        PutNumbersAt(numbers, T, nt);
        // An invalid installer leaves the theatre's government as it was.
        if (ValidCountry(installer)) DrawInstalledGovernment(1, numbers, installer, T);
        TCountryRecord cx = CountryAt(countries, X);
        cx.GNP -= ct.GNP;
        cx.MilitarySpending -= ct.MilitarySpending;
        PutCountryAt(countries, X, cx);
    }
    SetCursorShape(0);
}
