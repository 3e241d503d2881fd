// The war room's orders and the war module's settlements on a fixture war:
// country 20 attacks country 7; the U.S. fights in country 9.
#include <algorithm>
#include <cstring>
#include <vector>

#include "tests/seed_search.h"
#include "platform/crand.h"
#include "platform/mw.h"
#include "platform/plat.h"
#include "sectors/WARORDER.h"
#include "sectors/WARROOM.h"
#include "sim/COMBAT.h"
#include "sim/simport.h"
#include "sim/simwork.h"
#include "sim/simworld.h"
#include "sector_world.h"

namespace {
constexpr int16_t THEATRE = 7, ATTACKER = 20, US_THEATRE = 9;

class WarOrders : public SectorWorld {
protected:
    void SetUp() override
    {
        SectorWorld::SetUp();
        GameState.MessageSeconds = 5; // messages close by themselves
        GameState.InWarRoom = 1;
        SIM_TranscriptOn = 1;
        SIM_Transcript.clear();
        WAR_State = 0;
        SIM_Port.SettleOccupation = SettleOccupation;
    }
    void TearDown() override
    {
        SIM_TranscriptOn = 0;
        GameState.InWarRoom = 0;
        WAR_State = 0;
        SectorWorld::TearDown();
    }
    static TConflictRec Conflict(int16_t theatre, int16_t participant, uint8_t side, uint8_t status = CONFLICT_ACTIVE)
    {
        return TConflictRec{status, side, theatre, participant, GAME_EPOCH, GAME_EPOCH};
    }
    static TTroopRec Troops(int16_t owner, int16_t location, uint32_t strength, uint32_t dead = 0,
                            uint8_t status = TROOP_ACTIVE)
    {
        return TTroopRec{status, owner, location, strength, strength, dead, GAME_EPOCH, GAME_EPOCH};
    }
    // The fixture war: the attacker's 50,000 in the theatre against the
    // defender's own 80,000, each side with its ambition.
    void War(float attackerAmbition, float defenderAmbition, uint32_t attackerManpower = 100000,
             bool defenderTroops = true)
    {
        SaveConflictFile({Conflict(THEATRE, ATTACKER, SIDE_ATTACKING), Conflict(THEATRE, THEATRE, SIDE_DEFENDING)});
        std::vector<TTroopRec> t = {Troops(ATTACKER, THEATRE, 50000)};
        if (defenderTroops) t.push_back(Troops(THEATRE, THEATRE, 80000));
        SaveTroopFile(t);
        TCountryNumbers a = Numbers(ATTACKER), d = Numbers(THEATRE);
        a.Ambition = attackerAmbition;
        a.Manpower = attackerManpower;
        d.Ambition = defenderAmbition;
        SetNumbers(ATTACKER, a);
        SetNumbers(THEATRE, d);
    }
    int Said(const char* words) const { return SIM_Transcript.find(words) != std::string::npos; }
    // A seed whose first draw in lo..hi (or the one after nth others) is the value.
    static unsigned SeedDrawing(int16_t lo, int16_t hi, int16_t value, int nth = 0)
    {
        return seedsearch::SeedWhere("a draw of " + std::to_string(value) + " in " + std::to_string(lo) + ".." +
                                         std::to_string(hi) + " after " + std::to_string(nth) + " others",
                                     [=] {
                                         for (int i = 0; i < nth; ++i) RandomRange(lo, hi);
                                         return RandomRange(lo, hi) == value;
                                     });
    }
    // The defenders alone in the theatre: 80,000 of their own with the dead
    // given, of this ambition, their country's manpower 100,000.
    void DefendersOnly(float ambition, uint32_t dead)
    {
        SaveConflictFile({Conflict(THEATRE, ATTACKER, SIDE_ATTACKING), Conflict(THEATRE, THEATRE, SIDE_DEFENDING)});
        SaveTroopFile({Troops(ATTACKER, THEATRE, 50000), Troops(THEATRE, THEATRE, 80000, dead)});
        TCountryNumbers d = Numbers(THEATRE);
        d.Ambition = ambition;
        d.Manpower = 100000;
        d.Owner = THEATRE;
        SetNumbers(THEATRE, d);
    }
};

// The colours on the screen while the first frame of a message shows.
int StatementPixels[256];
bool StatementRead = false;
void ReadStatement()
{
    if (StatementRead) return;
    StatementRead = true;
    for (int y = 0; y < MW_SCREEN_H; ++y)
        for (int x = 0; x < MW_SCREEN_W; ++x)
            if (const int p = MW_GetPixel(x, y); p >= 0) ++StatementPixels[p];
}

TEST_F(WarOrders, TheUSWarStateAndTheWarHereFlag)
{
    SaveConflictFile({Conflict(THEATRE, ATTACKER, SIDE_ATTACKING), Conflict(THEATRE, THEATRE, SIDE_DEFENDING),
                      Conflict(US_THEATRE, US_COUNTRY, SIDE_ATTACKING), Conflict(11, US_COUNTRY, SIDE_DEFENDING, 255)});
    struct Case {
        int16_t country, state;
        uint8_t warHere;
    };
    for (Case c : {Case{THEATRE, 0, 1}, Case{US_THEATRE, 1, 1}, Case{11, 0, 0}, Case{12, 0, 0}}) {
        EXPECT_EQ(GetUSWarState(c.country), c.state) << c.country;
        EXPECT_EQ(WAR_WarHere, c.warHere) << c.country;
    }
}

// The owner's records at the location are summed whatever their status (a
// deleted one too), under the busy cursor, which goes back to the normal one.
TEST_F(WarOrders, TroopStrengthCountsEveryRecordOfTheOwnerThere)
{
    SaveTroopFile({Troops(US_COUNTRY, THEATRE, 1000), Troops(US_COUNTRY, THEATRE, 500),
                   Troops(US_COUNTRY, THEATRE, 7000, 0, 255), Troops(US_COUNTRY, 8, 300), Troops(ATTACKER, THEATRE, 40)});
    SetCursorShape(3);
    EXPECT_EQ(SumTroopStrength(US_COUNTRY, THEATRE), 8500);
    EXPECT_EQ(GUI_CursorShape, 0);
    EXPECT_EQ(SumTroopStrength(US_COUNTRY, 9), 0);
}

// The war room's demand: the defenders give up when a draw of 10..110
// exceeds M - (7 - A) x 2, with M = 100 - 100 x (dead / strength) x 3 + A^2
// for one defending record of their 80,000, of ambition A; a side without
// troops of its own gives up without a draw; on U.S. soil the U.S. never
// gives up and no draw is made. A surrender hands the country to the
// attacker, clears its war damage and compacts the ended war out of the
// file; a refusal is told and costs 0.03 of the U.S. LER, never below 0.
TEST_F(WarOrders, TheWarRoomsDemandDrawsAgainstTheDefendersMorale)
{
    struct Case {
        const char* what;
        int16_t theatre;
        float ambition;
        uint32_t dead;
        bool defenderTroops;
        int16_t draw;
        int draws; // the draws of 10..110 the demand takes
        double ler; // the U.S. LER before
        bool surrender;
    };
    const Case cases[] = {
        {"M 104, threshold 104 - 5 x 2 = 94: 94 is not above it", THEATRE, 2, 0, true, 94, 1, 0.5, false},
        {"95 is above 94", THEATRE, 2, 0, true, 95, 1, 0.5, true},
        {"M 125, threshold 121: no draw reaches it", THEATRE, 5, 0, true, 110, 1, 0.5, false},
        {"M 136, threshold 134: none at ambition 6 either", THEATRE, 6, 0, true, 110, 1, 0.5, false},
        {"a refusal at LER 0.02 leaves 0", THEATRE, 6, 0, true, 110, 1, 0.02, false},
        {"a tenth dead: M 104 - 30 = 74, threshold 64", THEATRE, 2, 8000, true, 64, 1, 0.5, false},
        {"65 is above 64", THEATRE, 2, 8000, true, 65, 1, 0.5, true},
        {"M 100, threshold 100 - 7 x 2 = 86", THEATRE, 0, 0, true, 86, 1, 0.5, false},
        {"87 is above 86", THEATRE, 0, 0, true, 87, 1, 0.5, true},
        {"no troops of their own: they give up undrawn", THEATRE, 2, 0, false, 10, 0, 0.5, true},
        {"no troops of their own at ambition 6", THEATRE, 6, 0, false, 110, 0, 0.5, true},
        {"U.S. soil: 95 would end it, but no draw is made", US_COUNTRY, 2, 0, true, 95, 0, 0.5, false},
        {"U.S. soil without troops: the U.S. holds on", US_COUNTRY, 2, 0, false, 110, 0, 0.5, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const int16_t T = c.theatre;
        SelectCountry(T);
        SaveConflictFile({Conflict(T, ATTACKER, SIDE_ATTACKING), Conflict(T, T, SIDE_DEFENDING)});
        std::vector<TTroopRec> t = {Troops(ATTACKER, T, 50000)};
        if (c.defenderTroops) t.push_back(Troops(T, T, 80000, c.dead));
        SaveTroopFile(t);
        TCountryNumbers d = Numbers(T);
        d.Ambition = c.ambition;
        d.Manpower = 100000;
        d.Owner = T;
        SetNumbers(T, d);
        TCountryRecord us = Country(US_COUNTRY);
        us.LER = c.ler;
        SetCountry(US_COUNTRY, us);
        CUR_USSummary->LER = c.ler;
        TWarDamage damage = {};
        damage[T] = 42;
        SaveDamageFile(damage);
        SIM_Transcript.clear();

        const unsigned seed = SeedDrawing(10, 110, c.draw);
        Crt_Srand(seed);
        int16_t draws[2];
        for (int16_t& v : draws) v = RandomRange(10, 110);
        Crt_Srand(seed);
        DemandSurrender();
        EXPECT_EQ(RandomRange(10, 110), draws[c.draws]) << "the demand's draws";

        EXPECT_EQ(Numbers(T).Owner, c.surrender ? ATTACKER : T);
        const int16_t state = GetUSWarState(T);
        if (T != US_COUNTRY) {
            EXPECT_EQ(state, 0);
        }
        EXPECT_EQ(WAR_WarHere, c.surrender ? 0 : 1);
        const double ler = c.surrender ? c.ler : std::max(0.0, c.ler - 0.03);
        EXPECT_NEAR(Country(US_COUNTRY).LER, ler, 1e-12);
        EXPECT_NEAR(CUR_USSummary->LER, ler, 1e-12) << "the budget's LER follows";
        EXPECT_EQ(Said("message: \"Your opponent has issued a statement strongly rejecting your `cowardly attempt at "
                       "ending the war early.'  They view this move as a sign that we are weakening.\""),
                  !c.surrender)
            << SIM_Transcript;
        LoadDamageFile(damage);
        EXPECT_EQ(damage[T], c.surrender ? 0.0 : 42.0);
        bool theatreListed = false;
        for (const TConflictRec& r : LoadConflictFile()) theatreListed |= r.Theatre == T;
        EXPECT_EQ(theatreListed, !c.surrender) << "the ended war is compacted out";
    }
}

// The five orders as their buttons give them, each confirmed first. The
// attack order: its button is erased (to colour 0) and hidden after the
// question whatever the answer; on yes the suspects are picked for an attack
// (code 21, without the traitor), the attack takes an event id and starts
// the war, and a day passes for the day's report.
TEST_F(WarOrders, TheAttackOrderStartsTheWarAndShowsTheNextDay)
{
    static int picked[2];
    SIM_Port.PickSuspects = [](uint8_t withTraitor, int16_t code, uint8_t*) {
        picked[0] = withTraitor;
        picked[1] = code;
    };
    SelectCountry(THEATRE);
    TPushButton* b = NewPushButton(CS_NORMAL, 400, 300, 80, 20, nullptr, nullptr, nullptr);
    ASSERT_NE(b, nullptr);
    // The plain button drawn in a colour of its own, so that its erasing shows.
    const int fill = GUI_FillColour;
    GUI_FillColour = 5;
    for (uint8_t yes : {0, 1}) {
        SCOPED_TRACE(int(yes));
        SaveConflictFile({});
        SaveTroopFile({Troops(US_COUNTRY, THEATRE, 50000)});
        WAR_State = 0;
        SetControlState(&b->Head, CS_NORMAL);
        std::memset(MW_ScreenPixels, 77, MW_SCREEN_W * MW_SCREEN_H);
        picked[0] = picked[1] = -1;
        delete WAR_ReportText;
        WAR_ReportText = nullptr;
        SIM_Transcript.clear();
        const int64_t day0 = GameState.GameSeconds;
        const int32_t id0 = GameState.NextEventId;
        VORTEX_ConfirmAnswer = yes;
        WarRoom_ATTACK(&b->Head);
        EXPECT_TRUE(Said(yes ? "question: Shall we commence with the attack on Country7? -> yes"
                             : "question: Shall we commence with the attack on Country7? -> no"))
            << SIM_Transcript;
        EXPECT_EQ(b->Head.State, CS_HIDDEN);
        EXPECT_EQ(MW_ScreenPixels[310 * MW_SCREEN_W + 440], 0);
        EXPECT_EQ(picked[0], yes ? 0 : -1);
        EXPECT_EQ(picked[1], yes ? 21 : -1);
        EXPECT_EQ(WAR_ReportText != nullptr, yes == 1);
        EXPECT_EQ(WAR_State, yes);
        EXPECT_EQ(GetUSWarState(THEATRE), yes) << "the U.S. attacks in the theatre";
        EXPECT_EQ(GameState.GameSeconds, day0 + (yes ? 86400 : 0)) << "one day passes for the battle report";
        if (yes) {
            EXPECT_GT(GameState.NextEventId, id0) << "the attack took an event id";
        } else {
            EXPECT_EQ(GameState.NextEventId, id0);
            EXPECT_TRUE(LoadConflictFile().empty());
        }
    }
    GUI_FillColour = fill;
    FreeButton(b);
    delete WAR_ReportText;
    WAR_ReportText = nullptr;
}

TEST_F(WarOrders, ARejectedAttackGivesItsEventIdBack)
{
    // No country selected: the executor rejects the victim.
    GameState.CurrentCountry = -1;
    const int32_t id0 = GameState.NextEventId;
    WarRoom_ATTACK(nullptr);
    EXPECT_EQ(GameState.NextEventId, id0);
    EXPECT_EQ(QSTUFF_GiveBackEventId, 0);
    EXPECT_EQ(WAR_State, 0);
}

// The defence order asks first; on yes the U.S. joins the defenders' side,
// the war state is taken and a day passes for the day's report.
TEST_F(WarOrders, TheDefenceOrderJoinsTheDefendersSide)
{
    SelectCountry(THEATRE);
    for (uint8_t yes : {0, 1}) {
        SCOPED_TRACE(int(yes));
        War(3, 3);
        std::vector<TTroopRec> t = LoadTroopFile();
        t.push_back(Troops(US_COUNTRY, THEATRE, 20000));
        SaveTroopFile(t);
        WAR_State = 0;
        delete WAR_ReportText;
        WAR_ReportText = nullptr;
        SIM_Transcript.clear();
        const int64_t day0 = GameState.GameSeconds;
        VORTEX_ConfirmAnswer = yes;
        WarRoom_DEFEND(nullptr);
        EXPECT_TRUE(Said(yes ? "question: Shall we commence with the defense of Country7? -> yes"
                             : "question: Shall we commence with the defense of Country7? -> no"))
            << SIM_Transcript;
        EXPECT_EQ(WAR_State, yes);
        EXPECT_EQ(GameState.GameSeconds, day0 + (yes ? 86400 : 0));
        EXPECT_EQ(WAR_ReportText != nullptr, yes == 1) << "the defence's day";
        bool defends = false;
        for (const TConflictRec& r : LoadConflictFile())
            defends |= r.Participant == US_COUNTRY && r.Theatre == THEATRE && r.Side == SIDE_DEFENDING;
        EXPECT_EQ(defends, yes == 1);
    }
    delete WAR_ReportText;
    WAR_ReportText = nullptr;
}

// The demand order carried out, the U.S. attacking: the defenders' answer
// is settled, a day passes for the day's report, and the war state is taken
// again and the panel relabelled. Defenders without manpower or troops of
// their own give up and the country passes to the strongest attacker;
// defenders of ambition 6 (M 136) hold at any draw, and the refusal is told.
TEST_F(WarOrders, TheDemandOrderSettlesAndRelabelsThePanel)
{
    SelectCountry(THEATRE);
    struct Case {
        const char* what;
        std::vector<TTroopRec> troops;
        uint32_t manpower;
        float ambition;
        int16_t owner, state;
        bool refused;
    };
    const Case cases[] = {
        {"defenders without troops give up", {Troops(US_COUNTRY, THEATRE, 50000)}, 0, 3, US_COUNTRY, 0, false},
        {"defenders of ambition 6 hold", {Troops(US_COUNTRY, THEATRE, 20000), Troops(THEATRE, THEATRE, 80000)},
         100000, 6, THEATRE, 1, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SaveConflictFile({Conflict(THEATRE, US_COUNTRY, SIDE_ATTACKING), Conflict(THEATRE, THEATRE, SIDE_DEFENDING)});
        SaveTroopFile(c.troops);
        SetN(THEATRE, [&](TCountryNumbers& n) {
            n.Manpower = c.manpower;
            n.Ambition = c.ambition;
            n.Owner = THEATRE;
        });
        WAR_State = 1 - c.state;
        GameState.CurrentAction = 21;
        delete WAR_ReportText;
        WAR_ReportText = nullptr;
        SIM_Transcript.clear();
        const int64_t day0 = GameState.GameSeconds;
        VORTEX_ConfirmAnswer = 1;
        WarRoom_DEMANDSURRENDER(nullptr);
        EXPECT_TRUE(Said("question: Shall we demand the surrender of Country7? -> yes")) << SIM_Transcript;
        EXPECT_EQ(Numbers(THEATRE).Owner, c.owner);
        EXPECT_EQ(Said("message: \"Your opponent has issued a statement strongly rejecting"), c.refused)
            << SIM_Transcript;
        EXPECT_NE(WAR_ReportText, nullptr) << "the demand's day";
        EXPECT_EQ(GameState.GameSeconds, day0 + 86400);
        EXPECT_EQ(WAR_State, c.state) << "the war state is taken again";
        EXPECT_EQ(GameState.CurrentAction, -1);
    }
    delete WAR_ReportText;
    WAR_ReportText = nullptr;
}

// The surrender order asks first. With the U.S. itself selected, yes ends
// the presidency and does nothing else (the panel is not taken again): a
// draw of 0..99 above 74 is an assassination, a death at home (reason 162)
// whatever an earlier end left (here the player's own exit, -1), otherwise
// a removal from office, whose scene sets its own reason. With another
// country the U.S. gives up its war there and the panel is taken again.
TEST_F(WarOrders, SurrenderingTheUSEndsThePresidency)
{
    static int assassinated, removed;
    SIM_Port.AssassinatePlayer = [](uint8_t) { ++assassinated; };
    SIM_Port.RemovedFromOfficeCinematic = [](uint8_t) { ++removed; };
    struct Case {
        const char* what;
        int16_t country, draw;
        int assassinated, removed;
        int16_t state, action; // the panel's after
    };
    const Case cases[] = {
        {"the U.S., 74: removed", US_COUNTRY, 74, 0, 1, 1, 21},
        {"the U.S., 75: assassinated", US_COUNTRY, 75, 1, 0, 1, 21},
        {"another country: the war given up", US_THEATRE, 0, 0, 0, 0, -1},
    };
    VORTEX_ConfirmAnswer = 1;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SelectCountry(c.country);
        if (c.country == US_COUNTRY) {
            SaveConflictFile({});
        } else {
            SaveConflictFile({Conflict(US_THEATRE, US_COUNTRY, SIDE_ATTACKING),
                              Conflict(US_THEATRE, US_THEATRE, SIDE_DEFENDING)});
            SaveTroopFile({Troops(US_COUNTRY, US_THEATRE, 1000)});
        }
        WAR_State = 1;
        GameState.CurrentAction = 21;
        assassinated = removed = 0;
        SIM_Transcript.clear();
        GAME_EndReason = -1;
        Crt_Srand(SeedDrawing(0, 99, c.draw));
        WarRoom_SURRENDER(nullptr);
        EXPECT_TRUE(Said((std::string("question: Shall we surrender to Country") + std::to_string(c.country) +
                          "? -> yes")
                             .c_str()))
            << SIM_Transcript;
        EXPECT_EQ(assassinated, c.assassinated);
        EXPECT_EQ(removed, c.removed);
        EXPECT_EQ(GAME_EndReason, c.assassinated ? US_COUNTRY : -1);
        EXPECT_EQ(WAR_State, c.state);
        if (c.country != US_COUNTRY) {
            EXPECT_EQ(GetUSWarState(US_THEATRE), 0);
        } else {
            EXPECT_EQ(GameState.CurrentAction, c.action);
        }
    }
    GAME_EndReason = 0;
}

// A queued demand as the queue runs it, outside the war room or in it: the
// attackers are asked first (the first draw), the defenders only while the
// war goes on (the second). A side gives up without home troops (no troops
// of its own country anywhere, or no manpower), or on a draw of 10..110
// above its M + 2; with no dead M = 100 + ambition x ambition, so ambition 6
// (M 136) never gives up and ambition 2 (M 104) gives up above 106.
// Attackers with no strength there have M = 0 and give up at any draw. The
// U.S. as theatre never gives up, whatever its troops, and no draw is made.
// A refusal is told only in the war room; a surrender is told by a message
// outside it (in the war room the day's report tells it). The settled war's
// home army is cleared, and the file keeps it so.
TEST_F(WarOrders, AQueuedDemandAsksTheDefendersOnlyWhileTheAttackersHoldOn)
{
    const char* attackersGiveUp =
        "message: S U R R E N D E R !   --  Country20 has surrendered!  Country7 has successfully defended itself!";
    const char* defendersGiveUp = "message: S U R R E N D E R !   --  Country7 has lost!  Country20 has successfully "
                                  "taken possession of Country7!";
    const char* refused = "message: \"Country7 has issued a statement strongly rejecting the 'cowardly attempt at "
                          "ending the war early' proposed by Country162.\"";
    struct Case {
        const char* what;
        int16_t theatre, by; // the country asked and the one that asks
        float attackerAmbition, defenderAmbition;
        uint32_t attackerManpower;
        std::vector<TTroopRec> troops;
        int nth; // the deciding draw: 0 the attackers', 1 the defenders'
        int16_t draw;
        uint8_t inWarRoom;
        int16_t result, owner;
        const char* said; // all that is shown
    };
    const std::vector<TTroopRec> both = {Troops(ATTACKER, THEATRE, 50000), Troops(THEATRE, THEATRE, 80000)};
    const Case cases[] = {
        {"the attackers' 107 is above 106", THEATRE, US_COUNTRY, 2, 6, 100000, both, 0, 107, 0, 2, THEATRE,
         attackersGiveUp},
        {"the attackers' 106 is not: the defenders hold at any draw", THEATRE, US_COUNTRY, 2, 6, 100000, both, 0,
         106, 0, 1, THEATRE, ""},
        {"in the war room the attackers' 107 is above 106", THEATRE, US_COUNTRY, 2, 6, 100000, both, 0, 107, 1, 2,
         THEATRE, ""},
        {"in the war room the attackers' 106 is not", THEATRE, US_COUNTRY, 2, 6, 100000, both, 0, 106, 1, 1,
         THEATRE, refused},
        {"attackers of no strength there give up at 10", THEATRE, US_COUNTRY, 6, 6, 100000,
         {Troops(ATTACKER, THEATRE, 0), Troops(THEATRE, THEATRE, 80000)}, 0, 10, 0, 2, THEATRE,
         "message: S U R R E N D E R !   --  The invading country has surrendered!  Country7 has successfully "
         "defended itself!"},
        {"attackers without manpower give up", THEATRE, US_COUNTRY, 6, 6, 0, both, 0, 10, 1, 2, THEATRE, ""},
        {"the defenders' 106 is not above 106", THEATRE, US_COUNTRY, 6, 2, 100000, both, 1, 106, 0, 1, THEATRE, ""},
        {"the defenders' 107 is", THEATRE, US_COUNTRY, 6, 2, 100000, both, 1, 107, 0, 2, ATTACKER, defendersGiveUp},
        {"in the war room the refusal is told", THEATRE, US_COUNTRY, 6, 2, 100000, both, 1, 106, 1, 1, THEATRE,
         refused},
        {"defenders without troops give up", THEATRE, US_COUNTRY, 6, 6, 100000,
         {Troops(ATTACKER, THEATRE, 50000)}, 1, 10, 1, 2, ATTACKER, ""},
        {"both sides of ambition 6 hold on", THEATRE, US_COUNTRY, 6, 6, 100000, both, 1, 110, 1, 1, THEATRE,
         refused},
        {"U.S. soil without troops: the U.S. holds on", US_COUNTRY, ATTACKER, 6, 6, 100000, {}, 0, 110, 1, 1,
         US_COUNTRY,
         "message: \"Country162 has issued a statement strongly rejecting the 'cowardly attempt at ending the war "
         "early' proposed by Country20.\""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const int16_t T = c.theatre;
        SaveConflictFile({Conflict(T, ATTACKER, SIDE_ATTACKING), Conflict(T, T, SIDE_DEFENDING)});
        SaveTroopFile(c.troops);
        SetN(ATTACKER, [&](TCountryNumbers& n) {
            n.Ambition = c.attackerAmbition;
            n.Manpower = c.attackerManpower;
        });
        SetN(T, [&](TCountryNumbers& n) {
            n.Ambition = c.defenderAmbition;
            n.Owner = T;
            n.Manpower = 100000;
        });
        GameState.InWarRoom = c.inWarRoom;
        SIM_Transcript.clear();
        Crt_Srand(SeedDrawing(10, 110, c.draw, c.nth));
        EXPECT_EQ(ResolveSurrenderDemand(T, c.by), c.result);
        EXPECT_EQ(Numbers(T).Owner, c.owner);
        EXPECT_EQ(SIM_Transcript, *c.said ? std::string(c.said) + "\n" : "");
        bool anyActive = false;
        for (const TConflictRec& r : LoadConflictFile()) anyActive |= r.Status == CONFLICT_ACTIVE;
        EXPECT_EQ(anyActive, c.result == 1);
        int32_t home = 0;
        for (const TTroopRec& t : c.troops) home += t.Owner == T && t.Location == T ? int32_t(t.Strength) : 0;
        EXPECT_EQ(SumTroopStrength(T, T), c.result == 2 ? 0 : home);
    }
}

// Where no war goes on in the country, both demands meet a statement and
// change nothing: no record at all, only the records of a war that has
// ended (status 255), or a war in another country. The defenders there have
// no troops of their own, so a war counted would end at once.
TEST_F(WarOrders, ADemandWhereNoWarGoesOnIsNotAmused)
{
    struct Case {
        const char* what;
        std::vector<TConflictRec> conflicts;
    };
    const Case cases[] = {
        {"no war anywhere", {}},
        {"the war there has ended",
         {Conflict(THEATRE, ATTACKER, SIDE_ATTACKING, 255), Conflict(THEATRE, THEATRE, SIDE_DEFENDING, 255)}},
        {"a war elsewhere",
         {Conflict(US_THEATRE, ATTACKER, SIDE_ATTACKING), Conflict(US_THEATRE, US_THEATRE, SIDE_DEFENDING)}},
    };
    SelectCountry(THEATRE);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SaveConflictFile(c.conflicts);
        SaveTroopFile({Troops(ATTACKER, THEATRE, 50000)});
        Set(US_COUNTRY, [](TCountryRecord& r) { r.LER = 0.5; });
        SIM_Transcript.clear();
        SetCursorShape(3);
        DemandSurrender();
        EXPECT_EQ(GUI_CursorShape, 0) << "the busy cursor goes";
        EXPECT_EQ(SIM_Transcript, "message: Country7 issued a statement saying that they are not amused by your "
                                  "confusing demand for their surrender.\n");
        EXPECT_EQ(Country(US_COUNTRY).LER, 0.5);
        EXPECT_EQ(Numbers(THEATRE).Owner, THEATRE);
        SIM_Transcript.clear();
        EXPECT_EQ(ResolveSurrenderDemand(THEATRE, US_COUNTRY), 0);
        EXPECT_EQ(SIM_Transcript, "message: Country7 issued a statement calling the leader of Country162 a fool.  "
                                  "They stated they are not amused by the demand for their surrender.\n");
        EXPECT_EQ(Numbers(THEATRE).Owner, THEATRE);
    }
}

// Who stands on which side of the theatre in the war room's demand. The
// strongest attacker takes a country that gives up; of equal ones the first
// listed. Observers are no side. Two defenders of ambition 2 with no dead:
// M = 100 + (2 + 2) x (2 + 2) = 116 and A = 4 / 2 = 2, so they give up
// above 116 - (7 - 2) x 2 = 106. A single soldier of ambition 6 (M 136,
// above any draw) is not below strength 1 and holds.
TEST_F(WarOrders, TheWarRoomsDemandCountsEachSideOfTheTheatre)
{
    constexpr int16_t OTHER = 30;
    struct Case {
        const char* what;
        std::vector<TConflictRec> conflicts;
        std::vector<TTroopRec> troops;
        float ambition; // of the theatre and of OTHER
        int16_t draw, owner;
    };
    const Case cases[] = {
        {"two attackers of 50,000: the first listed",
         {Conflict(THEATRE, OTHER, SIDE_ATTACKING), Conflict(THEATRE, ATTACKER, SIDE_ATTACKING),
          Conflict(THEATRE, THEATRE, SIDE_DEFENDING)},
         {Troops(ATTACKER, THEATRE, 50000), Troops(OTHER, THEATRE, 50000)}, 6, 10, OTHER},
        {"the second listed a soldier stronger",
         {Conflict(THEATRE, OTHER, SIDE_ATTACKING), Conflict(THEATRE, ATTACKER, SIDE_ATTACKING),
          Conflict(THEATRE, THEATRE, SIDE_DEFENDING)},
         {Troops(ATTACKER, THEATRE, 50001), Troops(OTHER, THEATRE, 50000)}, 6, 10, ATTACKER},
        {"an observer's army is not the defenders'",
         {Conflict(THEATRE, ATTACKER, SIDE_ATTACKING), Conflict(THEATRE, THEATRE, SIDE_DEFENDING),
          Conflict(THEATRE, OTHER, SIDE_OBSERVING)},
         {Troops(ATTACKER, THEATRE, 50000), Troops(OTHER, THEATRE, 80000)}, 6, 10, ATTACKER},
        {"two defenders: 106 is not above 106",
         {Conflict(THEATRE, ATTACKER, SIDE_ATTACKING), Conflict(THEATRE, THEATRE, SIDE_DEFENDING),
          Conflict(THEATRE, OTHER, SIDE_DEFENDING)},
         {Troops(ATTACKER, THEATRE, 50000), Troops(THEATRE, THEATRE, 40000), Troops(OTHER, THEATRE, 40000)}, 2, 106,
         THEATRE},
        {"two defenders: 107 is",
         {Conflict(THEATRE, ATTACKER, SIDE_ATTACKING), Conflict(THEATRE, THEATRE, SIDE_DEFENDING),
          Conflict(THEATRE, OTHER, SIDE_DEFENDING)},
         {Troops(ATTACKER, THEATRE, 50000), Troops(THEATRE, THEATRE, 40000), Troops(OTHER, THEATRE, 40000)}, 2, 107,
         ATTACKER},
        {"a single soldier holds",
         {Conflict(THEATRE, ATTACKER, SIDE_ATTACKING), Conflict(THEATRE, THEATRE, SIDE_DEFENDING)},
         {Troops(ATTACKER, THEATRE, 50000), Troops(THEATRE, THEATRE, 1)}, 6, 110, THEATRE},
    };
    SelectCountry(THEATRE);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SaveConflictFile(c.conflicts);
        SaveTroopFile(c.troops);
        for (int16_t k : {THEATRE, OTHER})
            SetN(k, [&](TCountryNumbers& n) {
                n.Ambition = c.ambition;
                n.Owner = k;
                n.Manpower = 100000;
            });
        Crt_Srand(SeedDrawing(10, 110, c.draw));
        DemandSurrender();
        EXPECT_EQ(Numbers(THEATRE).Owner, c.owner);
    }
}

// The war room's demand that ends the war: the day's report tells the
// surrender, the defenders' home army is cleared in the troop file, and the
// busy cursor goes back to the normal one. Defenders of ambition 2 with no
// dead give up above 94.
TEST_F(WarOrders, AWarRoomSurrenderIsReportedAndItsTroopsSettled)
{
    SelectCountry(THEATRE);
    DefendersOnly(2, 0);
    ASSERT_EQ(NewWarReportText(20480), 0);
    Crt_Srand(SeedDrawing(10, 110, 95));
    SetCursorShape(3);
    DemandSurrender();
    EXPECT_EQ(GUI_CursorShape, 0);
    ASSERT_NE(WAR_ReportText, nullptr);
    EXPECT_EQ(WAR_ReportText->rfind("@mR*  --  S U R R E N D E R !  --  *\nCountry7 has lost!  Country20 has successfully "
                                    "taken possession of Country7!@mS\n",
                                    0),
              0u)
        << *WAR_ReportText;
    EXPECT_EQ(SumTroopStrength(THEATRE, THEATRE), 0);
    delete WAR_ReportText;
    WAR_ReportText = nullptr;
}

// A new government only for a country the U.S. holds, and drawn friendly
// to the U.S.: democratic nationalism (J) befriends capitalism (A) only,
// whose governments rate 4 to 6, held at the world's ethic factor 3 + 1, so
// 4. The U.S. gives up the country's GNP, population and military spending
// (500 - 40 = 460), and the selected country's working records are read
// again. A country the U.S. does not hold says so and nothing changes.
TEST_F(WarOrders, ANewGovernmentIsDrawnFriendlyToTheUS)
{
    for (bool held : {false, true}) {
        SCOPED_TRACE(held);
        SelectCountry(US_THEATRE); // the country's working records go back before they are set
        SetN(US_COUNTRY, [](TCountryNumbers& n) { n.Ideology = 'J'; });
        SetN(THEATRE, [&](TCountryNumbers& n) {
            n.Owner = held ? US_COUNTRY : THEATRE;
            n.Ideology = 'B';
            n.Ethic = 1;
        });
        Set(US_COUNTRY, [](TCountryRecord& r) { r.MilitarySpending = 500; });
        Set(THEATRE, [](TCountryRecord& r) { r.MilitarySpending = 40; });
        SelectCountry(THEATRE);
        const double usGNP = Country(US_COUNTRY).GNP, usPop = Numbers(US_COUNTRY).Population;
        SIM_Transcript.clear();
        ReturnOccupiedCountry();
        if (held) {
            EXPECT_EQ(SIM_Transcript,
                      "message: Country7 has been returned to autonomy. Their new government is based on "
                      "capitalism.  This new government has been rated by the state department as a level 4 "
                      "ethic.\n");
        } else {
            EXPECT_EQ(SIM_Transcript, "message: Country7 says that you do not own them and that you have no right "
                                      "to make this type of gesture.\n");
        }
        EXPECT_EQ(Numbers(THEATRE).Owner, THEATRE);
        EXPECT_EQ(Numbers(THEATRE).Ideology, held ? 'A' : 'B');
        EXPECT_EQ(Numbers(THEATRE).Ethic, held ? 4.0f : 1.0f);
        EXPECT_EQ(Country(US_COUNTRY).MilitarySpending, held ? 460.0 : 500.0);
        EXPECT_EQ(Country(US_COUNTRY).GNP, held ? usGNP - Country(THEATRE).GNP : usGNP);
        EXPECT_EQ(Numbers(US_COUNTRY).Population, held ? usPop - Numbers(THEATRE).Population : usPop);
        TCountryNumbers cur;
        DecodeCountryNumbers(CUR_NumbersRec, &cur);
        EXPECT_EQ(cur.Owner, THEATRE) << "the selected country's buffers are read again";
        EXPECT_EQ(cur.Ideology, held ? 'A' : 'B');
    }
}

// An occupation settled when the U.S. surrenders: the holder's record of
// the war ends, another participant's stays. The holder (GNP 1,000,
// military spending 500) loses the theatre's (200 and 40). An attacker that
// holds it, the U.S. itself too, gives it its autonomy, with a government
// drawn by the installer; a defender that holds it hands it to the victor,
// who gains the theatre's GNP and spending and draws the government. A
// reference of democratic nationalism (J) draws capitalism (A, level 4 as
// above), one of zionism (G) draws zionism.
TEST_F(WarOrders, AnOccupationSettledPassesTheTheatreWithItsGovernment)
{
    constexpr int16_t HOLDER = 30, INSTALLER = 40;
    struct Case {
        const char* what;
        int16_t holder;
        uint8_t side;
        char victorLetter, installerLetter;
        int16_t owner;
        char letter;
        double victorGNP, victorSpending;
    };
    const Case cases[] = {
        {"an attacker gives it its autonomy", HOLDER, SIDE_ATTACKING, 'G', 'J', US_THEATRE, 'A', 1000, 300},
        {"the U.S. attacked: it goes back to itself", US_COUNTRY, SIDE_ATTACKING, 'G', 'J', US_THEATRE, 'A', 1000, 300},
        {"a defender hands it to the victor", HOLDER, SIDE_DEFENDING, 'J', 'G', ATTACKER, 'A', 1200, 340},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SetN(US_THEATRE, [&](TCountryNumbers& n) {
            n.Owner = c.holder;
            n.Ideology = 'B';
        });
        SetN(ATTACKER, [&](TCountryNumbers& n) { n.Ideology = c.victorLetter; });
        SetN(INSTALLER, [&](TCountryNumbers& n) { n.Ideology = c.installerLetter; });
        Set(US_THEATRE, [](TCountryRecord& r) {
            r.GNP = 200;
            r.MilitarySpending = 40;
        });
        Set(c.holder, [](TCountryRecord& r) {
            r.GNP = 1000;
            r.MilitarySpending = 500;
        });
        Set(ATTACKER, [](TCountryRecord& r) {
            r.GNP = 1000;
            r.MilitarySpending = 300;
        });
        std::vector<TConflictRec> conflicts = {Conflict(US_THEATRE, c.holder, c.side),
                                               Conflict(US_THEATRE, US_THEATRE, SIDE_DEFENDING)};
        uint8_t* numbers = TakeDataFile(NUMBERS_FILE, 1);
        uint8_t* countries = TakeDataFile(COUNTRY_FILE, 1);
        SettleOccupation(c.holder, US_THEATRE, nullptr, &conflicts, numbers, countries, ATTACKER, INSTALLER);
        EXPECT_EQ(conflicts[0].Status, RECORD_ENDED);
        EXPECT_EQ(conflicts[1].Status, CONFLICT_ACTIVE) << "another participant's record stays";
        const TCountryNumbers t = NumbersAt(numbers, US_THEATRE);
        EXPECT_EQ(t.Owner, c.owner);
        EXPECT_EQ(t.Ideology, c.letter);
        EXPECT_EQ(t.Ethic, 4.0f);
        EXPECT_EQ(CountryAt(countries, ATTACKER).GNP, c.victorGNP);
        EXPECT_EQ(CountryAt(countries, ATTACKER).MilitarySpending, c.victorSpending);
        EXPECT_EQ(CountryAt(countries, c.holder).GNP, 800.0);
        EXPECT_EQ(CountryAt(countries, c.holder).MilitarySpending, 460.0);
        ReleaseDataFile(NUMBERS_FILE, 1);
        ReleaseDataFile(COUNTRY_FILE, 1);
    }
}

// The orders that make no sense on the U.S. itself only rebuke the
// President: no question, nothing done.
TEST_F(WarOrders, OrdersOnTheUSItselfOnlyRebuke)
{
    struct Case {
        const char* what;
        void (*order)(TControl*);
    };
    const Case cases[] = {
        {"attack", WarRoom_ATTACK},
        {"new government", WarRoom_NEWGOVERNMENT},
        {"troop level", WarRoom_TROOPLEVEL},
    };
    SelectCountry(US_COUNTRY);
    VORTEX_ConfirmAnswer = 1;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SIM_Transcript.clear();
        WAR_TroopLevel = 1234;
        WAR_State = 5;
        c.order(nullptr);
        EXPECT_TRUE(Said("performing that action on your own country does not make sense")) << SIM_Transcript;
        EXPECT_FALSE(Said("question:")) << SIM_Transcript;
        EXPECT_EQ(WAR_TroopLevel, 1234);
        EXPECT_EQ(WAR_State, 5);
    }
}

// The new-government order asks first; on yes the country is returned; either
// way the war state is taken again and the panel relabelled.
TEST_F(WarOrders, TheNewGovernmentOrderAsksAndRelabelsThePanel)
{
    SetN(THEATRE, [](TCountryNumbers& n) { n.Owner = US_COUNTRY; });
    SelectCountry(THEATRE);
    SaveConflictFile({});
    for (uint8_t yes : {0, 1}) {
        SCOPED_TRACE(int(yes));
        SIM_Transcript.clear();
        WAR_State = 5;
        GameState.CurrentAction = 21;
        VORTEX_ConfirmAnswer = yes;
        WarRoom_NEWGOVERNMENT(nullptr);
        EXPECT_TRUE(Said(yes ? "question: Shall we commence with the new government in Country7? -> yes"
                             : "question: Shall we commence with the new government in Country7? -> no"))
            << SIM_Transcript;
        EXPECT_EQ(Numbers(THEATRE).Owner, yes ? THEATRE : US_COUNTRY);
        EXPECT_EQ(WAR_State, 0);
        EXPECT_EQ(GameState.CurrentAction, -1);
    }
}

// The war room's statements are written in colour 20 (light grey), not in
// the dark grey 21 beside it.
TEST_F(WarOrders, TheWarRoomsStatementsAreLightGrey)
{
    SelectCountry(THEATRE);
    SaveConflictFile({});
    int before[256] = {};
    for (int y = 0; y < MW_SCREEN_H; ++y)
        for (int x = 0; x < MW_SCREEN_W; ++x)
            if (const int p = MW_GetPixel(x, y); p >= 0) ++before[p];
    std::fill(std::begin(StatementPixels), std::end(StatementPixels), 0);
    StatementRead = false;
    Plat_AddPollHook(ReadStatement);
    DemandSurrender();
    Plat_RemovePollHook(ReadStatement);
    ASSERT_TRUE(StatementRead);
    EXPECT_GT(StatementPixels[20] - before[20], 100);
    EXPECT_LE(StatementPixels[21] - before[21], 0);
}
} // namespace
