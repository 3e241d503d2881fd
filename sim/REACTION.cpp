// Reactions to actions.
#include "sim/REACTION.h"

#include <cmath>
#include <cstdio>
#include <cstring>
#include <vector>

#include "platform/dos.h"
#include "platform/fatal.h"
#include "shell/datastore.h"
#include "shell/gamestate.h"
#include "sim/COMBAT.h"
#include "sim/QSTUFF.h"
#include "sim/simworld.h"
#include "platform/crand.h"

// Sorts action codes into three classes: 0 for the codes listed first, 2 for the hostile list, and
// 1 for every other value, including codes outside 0..25. The class serves as a multiplier in
// PickReaction's level and threshold formulas and as the hostility test when a reaction is turned
// into 6.
int16_t ActionClass(int16_t code)
{
    switch (code) {
    case 0: case 1: case 2: case 3: case 4: case 5: case 7: case 8: case 17: return 0;
    case 6: case 11: case 14: case 15: case 16: case 20: case 21: case 24: case 25: return 2;
    default: return 1;
    }
}

// Scans the troop file record by record and sums the strength of each record with this owner and
// location. A missing file gives 0, and a trailing partial record is ignored because the loop
// stops on any short read.
static double LeaderTroopsIn(int16_t leader, int16_t location)
{
    FILE* f = Dos_fopen(DATA_FileNames[TROOPS_FILE], "rb");
    if (!f) return 0.0;
    double s = 0.0;
    uint8_t b[TROOP_REC_BYTES];
    while (std::fread(b, 1, sizeof b, f) == sizeof b) {
        TTroopRec t;
        DecodeTroopRec(b, &t);
        // Whatever the record's status, as the war code's sums count them.
        if (t.Owner == leader && t.Location == location) s += t.Strength;
    }
    std::fclose(f);
    return s;
}

// Returns a reaction code in 0..25, or -1 when the country does not react.
int16_t PickReaction(int16_t code, int16_t actor, int16_t reactor, int16_t nuclearLevel, double ethic, double ambition,
                     double militaryInfluence)
{
    if (code < 0 || code > 25) return -1;
    // Picks a row of the answer table. For example, a hostile action (class 2) with ambition 4 and
    // ethic 3 gives 8 + 1 - 3 = 6, which the cap cuts to 2, so level ends in 0..2.
    int level = TruncChecked(4.0 * ActionClass(code) + 0.25 * ambition - ethic, 0);
    if (level > 2) level = 2;
    // The table is 390 int16 values, 26 codes by 3 levels by 5 choices. A missing file or a short
    // read ends the program with code 97.
    FILE* f = Dos_fopen("appact.fil", "rb");
    if (!f) ExitProgram(97);
    uint8_t table[APPACT_VALUES * 2];
    size_t got = std::fread(table, 1, sizeof table, f);
    std::fclose(f);
    if (got != sizeof table) ExitProgram(97);
    int16_t choice = RandomRange(0, 4);
    // For example, code 6, level 2 and choice 3 read value 6*15 + 2*5 + 3 = 103, which is bytes
    // 206..207.
    int16_t r = GetI16(table + 2 * (code * 15 + level * 5 + choice));
    // Table values outside -1..25 mean no reaction, and reaction 24 survives only at nuclear level
    // 4 or higher.
    if (r < -1 || r > 25) r = -1;
    if (r == 24 && nuclearLevel < 4) r = -1;
    // With the reactor's military influence below 2.3, reactions 20, 21 and 25 are kept only when
    // the actor appears in the reactor's neighbour list.
    if (r != -1 && militaryInfluence < 2.3 && (r == 20 || r == 21 || r == 25)) {
        TAreaList l;
        ReadNeighbours(reactor, &l);
        bool near = false;
        for (int i = 0; i < l.Count; ++i)
            if (l.Countries[i] == actor) near = true;
        if (!near) r = -1;
    }
    if (r != -1) {
        // d is 1 or 2, so any ambition above 2 always takes this branch, while ambition 1.5 takes
        // it only on d = 1. Hostile reactions then become 6 and all others are dropped.
        int16_t d = RandomRange(1, 2);
        if (d < ambition) {
            r = ActionClass(r) == 2 ? 6 : -1;
        } else {
            uint8_t ab[COUNTRY_REC_BYTES], rb[COUNTRY_REC_BYTES];
            if (!ReadDataRecord(COUNTRY_FILE, ab, actor) || !ReadDataRecord(COUNTRY_FILE, rb, reactor))
                ExitProgram(164);
            TCountryRecord ac, rc;
            DecodeCountryRecord(ab, &ac);
            DecodeCountryRecord(rb, &rc);
            int16_t leader = TeamLeaderOfTeam(ac.Bloc & TEAM_MASK);
            // Applies only when the actor is on a team with a known leader, and then only if that
            // leader has troops stationed in the actor's country.
            if ((ac.Bloc & TEAM_MASK) != 0 && leader >= 0) {
                uint8_t lb[COUNTRY_REC_BYTES];
                if (!ReadDataRecord(COUNTRY_FILE, lb, leader)) ExitProgram(165);
                TCountryRecord lc;
                DecodeCountryRecord(lb, &lc);
                double S = LeaderTroopsIn(leader, actor);
                if (S > 0.0) {
                    int E = ActionClass(r);
                    int16_t draw = RandomRange(1, 100);
                    int16_t region = CountryRegion(actor);
                    // A country outside the regions counts at the middle peace level.
                    double RPL = (region >= 0 && region < NUM_REGIONS) ? RegionPeaceLevels[region] : 3.0;
                    double MIl = lc.MilitaryInfluence, MIr = rc.MilitaryInfluence, MI = militaryInfluence;
                    double T = 0.0;
                    bool dropped = false;
                    // A draw of 1..100 must exceed T to keep the reaction. Under 1000 troops T
                    // stays 0, so every draw keeps it. Over 10000 troops with zero military
                    // influence, the reaction is dropped instead of dividing by zero.
                    if (S > 10000.0) {
                        if (MI == 0.0) dropped = true;
                        else
                            T = ((MIl / MI + 1.0) * S / 120000.0 + MIl) * (E * E + 1) * 0.25 + RPL * 3.0 + RPL * 7.0 -
                                10.0 + S / 14000.0;
                    } else if (S >= 1000.0) {
                        // For example, MIl 10, MIr 4, E 2, S 6000 and RPL 3 give 6*4*0.04*0.5*30 +
                        // 40/10 = 18.4, so only draws of 19..100 keep the reaction.
                        T = (MIl - MIr) * E * E * (S / 150000.0) * 0.5 * RPL * 10.0 + MIl * MIr / 10.0;
                    }
                    // Written as a negation so that a NaN threshold also drops the reaction.
                    if (dropped || !(draw > T)) r = -1;
                }
            }
        }
    }
    // Final gates that also catch a 6 produced by the ambition branch. Reaction 6 needs a 0..8
    // draw of at least ethic, and reaction 13 needs a draw no greater than ambition.
    if (r == 6) {
        int16_t d = RandomRange(0, 8);
        if (!(d >= ethic)) r = -1;
    } else if (r == 13) {
        int16_t d = RandomRange(0, 8);
        if (!(d <= ambition)) r = -1;
    }
    return r;
}

void PostReaction(int32_t eventId, int16_t actor, int16_t reactor, int16_t code, double ethic, double ambition,
                  int16_t nuclearLevel, double militaryInfluence, int16_t onBehalfOf)
{
    int16_t r = PickReaction(code, actor, reactor, nuclearLevel, ethic, ambition, militaryInfluence);
    if (r == -1) return;
    // Reactions 8..11 and 13 are only posted for a reactor that holds a major-power slot.
    if ((r >= 8 && r <= 11) || r == 13)
        if (MajorPowerSlot(reactor) == -1) return;
    int32_t days = 0, hours = 0;
    // Delay before the reaction fires, in days and hours. Reaction 25 fires at the current time,
    // and 24 fires after one hour.
    switch (r) {
    case 0: days = RandomRange(1, 3); hours = RandomRange(1, 3); break;
    case 2: case 3: case 4: case 5: days = RandomRange(1, 6); hours = RandomRange(1, 23); break;
    case 6: hours = RandomRange(1, 12); break;
    case 8: case 9: case 10: case 11: case 13: hours = RandomRange(1, 23); break;
    case 21: hours = RandomRange(8, 23); break;
    case 24: hours = 1; break;
    case 25: break;
    default: days = RandomRange(1, 3); hours = RandomRange(1, 23); break;
    }
    TQueueRec q{};
    // For example, 2 days and 5 hours give 172800 + 18000 = 190800 seconds after the current game
    // time.
    q.timevalue = QueueTimeAfter(GAME_EPOCH + GameState.GameSeconds, int64_t(days) * 86400 + hours * 3600);
    q.EventType = ET_COUNTRY_ACTION;
    q.eventcode = r;
    q.ActingCountry = reactor;
    // A reaction 25 to code 21 is aimed at the third country it was taken on behalf of, when one
    // is given.
    q.VictimCountry = (r == 25 && code == 21 && onBehalfOf != -1) ? onBehalfOf : actor;
    q.RecordStatus = RS_PENDING;
    q.oldambition = (float)ambition;
    q.oldethic = (float)ethic;
    std::memset(q.WhoKnew, 0xFF, 3);
    q.Parent = eventId;
    q.Probability = 1.0;
    q.VVCaseId = -1;
    // For example, ambition 3 holds 81 for reaction 13 and 27 for reaction 24.
    if (r == 13) q.HoldAmount = (int16_t)TruncChecked(std::pow(ambition, 4.0));
    else if (r == 24) q.HoldAmount = (int16_t)TruncChecked(ambition * ambition * ambition);
    TQueueRec first = q;
    AddQueueEntry(&first);
    // Codes 14 and 15 also queue a reaction 6, and code 21 also queues an 11, unless the picked
    // reaction already is that code. The companion copies the first entry's time and fields, is
    // aimed at the actor, and has its hold cleared.
    if ((code == 14 || code == 15) && r != 6) {
        TQueueRec second = q;
        second.eventcode = 6;
        second.HoldAmount = 0;
        second.VictimCountry = actor;
        AddQueueEntry(&second);
    } else if (code == 21 && r != 11) {
        TQueueRec second = q;
        second.eventcode = 11;
        second.HoldAmount = 0;
        second.VictimCountry = actor;
        AddQueueEntry(&second);
    }
}
