// The queue entry executor's rules, each worked by hand: a computer country
// calling off a planned action, an attack waiting for its troops, the news of
// a strike on the U.S. and the nuclear aftermath, the player's order
// questions, and what each kind of entry hands on (map sounds, statements,
// advice, voice messages, a day of battle, the developer's log).
#include "sim_fixture.h"

#include <cctype>
#include <cstdlib>
#include <fstream>
#include <string>

#include <unistd.h>

#include "shell/cabinet.h"
#include "shell/voicequeue.h"
#include "shell/vrellstate.h"
#include "sim/ACTIONS.h"
#include "sim/COMBAT.h"
#include "sim/NUKEAFTR.h"
#include "sim/RELATION.h"
#include "sim/simport.h"

namespace {
std::vector<std::pair<int16_t, int16_t>> g_paints;
std::vector<int16_t> g_sounds;
std::vector<std::vector<int16_t>> g_advice;

class ExecutorRules : public SimWorld {
protected:
    void SetUp() override
    {
        SimWorld::SetUp();
        SIM_Port = TSimPort{};
        g_paints.clear();
        g_sounds.clear();
        g_advice.clear();
        SIM_Transcript.clear();
        SIM_TranscriptOn = 1;
        std::remove("CONFLICT.FIL");
        std::remove("TROOPS.FIL");
        std::remove("DAMAGE.FIL");
        PurgeVoiceQueue(255);
        std::free(WORLD_Fallout);
        WORLD_Fallout = (int16_t*)std::calloc(NUM_COUNTRIES, sizeof(int16_t));
        NuclearAftermathYears = 0;
    }
    void TearDown() override
    {
        SIM_Port = TSimPort{};
        SIM_TranscriptOn = 0;
        SIM_Transcript.clear();
        StopVoiceMessage();
        PurgeVoiceQueue(255);
        HoldCabinetPosts();
        std::free(WORLD_Fallout);
        WORLD_Fallout = nullptr;
        NuclearAftermathYears = 0;
        GameState.DebugLogsOn = 0;
        GameState.AnimationsOn = 0;
        unsetenv("VV_FILE_LOG");
        VRELL_State.Active = 0;
        SimWorld::TearDown();
    }

    // The entry of a country with its own figures as they stand.
    TQueueRec Action(int type, int code, int acting, int victim, uint32_t inSeconds = 0)
    {
        TQueueRec q = Entry(type, code, acting, victim, inSeconds);
        q.oldambition = Numbers(acting).Ambition;
        q.oldethic = Numbers(acting).Ethic;
        return q;
    }

    // Queues the entry and runs it (it is due now).
    void Run(TQueueRec q)
    {
        ASSERT_EQ(AddQueueEntry(&q), 0);
        Pump();
    }

    static std::vector<std::string> TranscriptLines(const char* prefix)
    {
        std::vector<std::string> out;
        size_t at = 0;
        while (at < SIM_Transcript.size()) {
            size_t end = SIM_Transcript.find('\n', at);
            std::string line = SIM_Transcript.substr(at, end - at);
            if (line.rfind(prefix, 0) == 0) out.push_back(line.substr(std::strlen(prefix)));
            at = end == std::string::npos ? SIM_Transcript.size() : end + 1;
        }
        return out;
    }

    static std::vector<std::string> FileLines(const char* name)
    {
        std::vector<std::string> lines;
        std::ifstream in(name);
        std::string l;
        while (std::getline(in, l)) {
            while (!l.empty() && (l.back() == '\r' || l.back() == '\n')) l.pop_back();
            lines.push_back(l);
        }
        return lines;
    }

    static double DeadInTroopFile()
    {
        double dead = 0;
        for (const TTroopRec& t : LoadTroopFile()) dead += t.Dead;
        return dead;
    }
};
} // namespace

// A computer country calls its action off when it no longer exists as
// itself (held by another, under 1000 people, a strike without warheads),
// when a deployment crosses blocs, or when its ambition or ethic moved by
// 5 % of the old value or more in the direction the action's kind forbids.
TEST_F(ExecutorRules, AComputerCountryCallsOffWhatNoLongerSuitsIt)
{
    struct Case {
        const char* what;
        int16_t actor, code;
        int16_t owner;
        double population;
        int16_t warheads;
        uint8_t actorBloc, victimBloc;
        float oldAmb, oldEth, amb, eth;
        int16_t abandon;
    };
    const int16_t A = 40;
    const Case cases[] = {
        {"held by country 7", A, ACT_DIPLOMATIC_ENVOY, 7, 1e7, 0, 0, 0, 3, 3, 3, 3, 1},
        {"an owner of -1 holds nobody", A, ACT_DIPLOMATIC_ENVOY, -1, 1e7, 0, 0, 0, 3, 3, 3, 3, 0},
        {"999 people", A, ACT_DIPLOMATIC_ENVOY, A, 999.0, 0, 0, 0, 3, 3, 3, 3, 1},
        {"1000 people", A, ACT_DIPLOMATIC_ENVOY, A, 1000.0, 0, 0, 0, 3, 3, 3, 3, 0},
        {"the U.S. with 999 people", US_COUNTRY, ACT_DIPLOMATIC_ENVOY, US_COUNTRY, 999.0, 0, 0, 0, 3, 3, 3, 3, 0},
        {"a strike without warheads", A, ACT_NUCLEAR_STRIKE, A, 1e7, 0, 0, 0, 3, 3, 3, 3, 1},
        {"a strike with one warhead", A, ACT_NUCLEAR_STRIKE, A, 1e7, 1, 0, 0, 3, 3, 3, 3, 0},
        {"deployment into bloc 2 from bloc 1", A, ACT_DEPLOY_TROOPS, A, 1e7, 0, 1, 2, 3, 3, 3, 3, 1},
        {"deployment into bloc 2 from none", A, ACT_DEPLOY_TROOPS, A, 1e7, 0, 0, 2, 3, 3, 3, 3, 1},
        {"deployment to no bloc at ethic 2", A, ACT_DEPLOY_TROOPS, A, 1e7, 0, 1, 0, 3, 2, 3, 2, 1},
        {"deployment to no bloc at ethic 2.5", A, ACT_DEPLOY_TROOPS, A, 1e7, 0, 1, 0, 3, 2.5f, 3, 2.5f, 0},
        {"deployment within bloc 1", A, ACT_DEPLOY_TROOPS, A, 1e7, 0, 1, 1, 3, 1, 3, 1, 0},
        // 0.25 / 5 = 0.05: not below 5 %, so the trade rule decides: always.
        {"ambition 5 to 4.75, trade", A, ACT_REGULATE_TRADE, A, 1e7, 0, 0, 0, 5, 3, 4.75f, 3, 1},
        // -0.25 / 5 = -0.05 on the old value (on the new one 0.048).
        {"ambition 5 to 5.25, spending", A, ACT_ENCOURAGE_MILITARY, A, 1e7, 0, 0, 0, 5, 3, 5.25f, 3, 1},
        // 0.2 / 5 = 0.04: kept.
        {"ambition 5 to 4.8, trade", A, ACT_RESTRICT_TRADE, A, 1e7, 0, 0, 0, 5, 3, 4.8f, 3, 0},
        // ethic 4 to 3.75: -0.25 / 4 = 6 % fall.
        {"ethic fell, nuclear spending", A, ACT_DISCOURAGE_NUCLEAR, A, 1e7, 0, 0, 0, 3, 4, 3, 3.75f, 1},
        {"ambition rose, reform", A, ACT_SOCIAL_REFORM, A, 1e7, 0, 0, 0, 2, 3, 2.5f, 3, 1},
        {"ambition fell, reform", A, ACT_SOCIAL_REFORM, A, 1e7, 0, 0, 0, 2.5f, 3, 2, 3, 0},
        {"ethic fell, investment", A, ACT_INVESTMENT, A, 1e7, 0, 0, 0, 3, 4, 3, 3, 1},
        {"ethic rose, peace talks", A, ACT_NEGOTIATE_PEACE, A, 1e7, 0, 0, 0, 3, 3, 3, 4, 0},
        {"ambition fell, trade block", A, ACT_BLOCK_TRADE, A, 1e7, 0, 0, 0, 2.5f, 3, 2, 3, 1},
        {"ambition rose, coup", A, ACT_COUP, A, 1e7, 0, 0, 0, 2, 3, 2.5f, 3, 0},
        {"ethic rose, sabotage", A, ACT_SABOTAGE, A, 1e7, 0, 0, 0, 3, 3, 3, 4, 1},
        {"ethic fell, nuclear strike", A, ACT_NUCLEAR_STRIKE, A, 1e7, 5, 0, 0, 3, 4, 3, 3, 0},
        {"ambition rose, attack", A, ACT_ATTACK, A, 1e7, 0, 0, 0, 2, 3, 2.5f, 3, 0},
        {"ambition fell, attack", A, ACT_ATTACK, A, 1e7, 0, 0, 0, 2.5f, 3, 2, 3, 1},
        {"everything moved, envoy", A, ACT_DIPLOMATIC_ENVOY, A, 1e7, 0, 0, 0, 2, 2, 5, 5, 0},
        {"everything moved, deployment", A, ACT_DEPLOY_TROOPS, A, 1e7, 0, 0, 0, 2, 5, 5, 2.5f, 0},
    };
    const TCountryNumbers baseUS = Numbers(US_COUNTRY), baseA = Numbers(A);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TCountryNumbers n = c.actor == US_COUNTRY ? baseUS : baseA;
        n.Owner = c.owner;
        n.Population = c.population;
        n.Warheads = c.warheads;
        n.Ambition = c.amb;
        n.Ethic = c.eth;
        SetNumbers(c.actor, n);
        TCountryRecord ac = Country(c.actor), vc = Country(41);
        ac.Bloc = c.actorBloc;
        vc.Bloc = c.victimBloc;
        SetCountry(c.actor, ac);
        SetCountry(41, vc);
        EXPECT_EQ(ShouldAbortAction(c.actor, 41, c.oldAmb, c.oldEth, c.code), c.abandon);
        SetNumbers(c.actor, c.actor == US_COUNTRY ? baseUS : baseA);
    }
}

// An attack whose actor's ambition fell (3 to 2.5, 17 %) is called off, and
// the attacker's troops in reach of the target get the level the invasion
// would need: InvasionForceNeeded (5, 6) = 3 x (100000 men of 6 + 5000 of
// 5's troops there) = 315000, at most 5's 100000 men; over (peace 3 + 1) x 10
// that is 2500. The build-up runs at once: a level below the troops in the
// area moves by 120000 a step, so 5000 falls to 2500.
TEST_F(ExecutorRules, AnAttackCalledOffForAFallenAmbitionBuildsUpNearTheTarget)
{
    TTroopRec t{};
    t.Owner = 5;
    t.Location = 6;
    t.Strength = 5000;
    t.BuildTo = 5000;
    SaveTroopFile({t});
    TQueueRec q = Action(ET_COUNTRY_ACTION, ACT_ATTACK, 5, 6);
    TCountryNumbers n = Numbers(5);
    n.Ambition = 2.5f;
    SetNumbers(5, n);
    Run(q);
    EXPECT_EQ(HistoryRecordCount(), 0);
    std::vector<TTroopRec> after = LoadTroopFile();
    ASSERT_EQ(after.size(), 1u);
    EXPECT_EQ(after[0].BuildTo, 2500u);
    EXPECT_EQ(after[0].Strength, 2500u);
}

// An attacker that does not border its target goes ahead only when its
// troops in the target's area reach 95 % of the force needed: 3 x the
// target's 1000 men = 3000, so 2850.
TEST_F(ExecutorRules, AnAttackFromAfarWaitsForNineteenTwentiethsOfTheForce)
{
    struct Case {
        const char* what;
        std::vector<int16_t> attackerNeighbours;
        int16_t owner, location;
        uint32_t strength;
        int16_t result;
    };
    const Case cases[] = {
        {"2850 next door", {}, 5, 7, 2850, 1},         // 0.95 x 3000 = 2850 <= 2850
        {"2849 next door", {}, 5, 7, 2849, 0},         // below 2850
        {"5000 out of reach", {}, 5, 8, 5000, 0},      // 8 is not around 6
        {"5000 of another owner", {}, 9, 7, 5000, 0},  // only the attacker's count
        {"a neighbour without troops", {6}, 5, 8, 0, 1}, // borders the target
    };
    SetNeighbours(6, {7});
    TCountryNumbers target = Numbers(6);
    target.Manpower = 1000;
    SetNumbers(6, target);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SetNeighbours(5, c.attackerNeighbours);
        TTroopRec t{};
        t.Owner = c.owner;
        t.Location = c.location;
        t.Strength = c.strength;
        t.BuildTo = c.strength;
        SaveTroopFile({t});
        QSTUFF_QueueCount = 0;
        SortQueue();
        EXPECT_EQ(PrepareInvasion(-1, 5, 6), c.result);
        EXPECT_EQ(QSTUFF_QueueCount, 0); // 6 does not list 5: no stationing, nothing queued
    }
}

// A postponed attack on a target that lists the attacker among its
// neighbours (though the attacker's own list lacks it) comes back as a
// deployment within the day and the attack again in two weeks (1,209,600 s).
TEST_F(ExecutorRules, APostponedAttackComesBackInTwoWeeksBehindADeployment)
{
    SetNeighbours(6, {5});
    // An army far away: with no troop file at all no force would be needed.
    SetTroopLevel(9, 9, 1000);
    GameState.GameSeconds = 10 * 86400;
    TQueueRec q = Action(ET_COUNTRY_ACTION, ACT_ATTACK, 5, 6);
    q.Parent = 3;
    TCountryNumbers n = Numbers(5);
    n.Ambition = 3.125f; // 4 % above the old 3: kept, and the new entries carry it
    SetNumbers(5, n);
    Run(q);
    EXPECT_EQ(HistoryRecordCount(), 0);
    const uint32_t now = (uint32_t)(GAME_EPOCH + GameState.GameSeconds);
    ASSERT_EQ(QSTUFF_QueueCount, 2);
    const TQueueRec& d = QSTUFF_Queue[0];
    const TQueueRec& a = QSTUFF_Queue[1];
    EXPECT_EQ(d.eventcode, ACT_DEPLOY_TROOPS);
    EXPECT_GE(d.timevalue, now);
    EXPECT_LE(d.timevalue, now + 23u * 3600u);
    EXPECT_EQ((d.timevalue - now) % 3600u, 0u);
    EXPECT_EQ(a.eventcode, ACT_ATTACK);
    EXPECT_EQ(a.timevalue, now + 14u * 86400u);
    for (const TQueueRec* e : {&d, &a}) {
        EXPECT_EQ(e->EventType, ET_COUNTRY_ACTION);
        EXPECT_EQ(e->ActingCountry, 5);
        EXPECT_EQ(e->VictimCountry, 6);
        EXPECT_EQ(e->RecordStatus, RS_PENDING);
        EXPECT_EQ(e->Parent, 3);
        EXPECT_EQ(e->oldambition, 3.125f);
        EXPECT_EQ(e->VVCaseId, -1);
    }
    EXPECT_EQ(TranscriptLines("message: "), std::vector<std::string>{"\"Country5 is moving troops toward Country6\""});
}

// The news of a strike on the U.S.: on a map, map sound 0, the striker
// flashes 50, 0, 50 and the U.S. 2, 0, 2; then the selected country takes
// the selection colour back and the one under the pointer the hover colour.
TEST_F(ExecutorRules, NewsOfAStrikeOnTheUSFlashesBothCountries)
{
    SIM_Port.IsMapScreen = []() -> int16_t { return 1; };
    SIM_Port.PaintCountry = [](int16_t c, int16_t colour) -> int16_t {
        g_paints.push_back({c, colour});
        return 0;
    };
    SIM_Port.PlayMapSound = [](int16_t slot) { g_sounds.push_back(slot); };
    GameState.CurrentCountry = 40;
    GameState.HoverCountry = US_COUNTRY;
    GameState.SelectColour = 77;
    GameState.HoverColour = 88;
    NuclearHitOnUS(40);
    const std::vector<std::pair<int16_t, int16_t>> paints = {{40, 50}, {40, 0}, {40, 50}, {US_COUNTRY, 2},
                                                             {US_COUNTRY, 0}, {US_COUNTRY, 2}, {40, 77},
                                                             {US_COUNTRY, 88}};
    EXPECT_EQ(g_paints, paints);
    EXPECT_EQ(g_sounds, std::vector<int16_t>{0});
    const std::string news =
        "Country40 has hit the U.S. mainland with a nuclear assault.  Due to the electromagnetic pulse which "
        "accompanies a nuclear detonation,  the NimbraNetwork has switched to backup power sources.  Staff "
        "evacuation to Mount Weather is imminent.";
    EXPECT_EQ(TranscriptLines("message: "), std::vector<std::string>{news});
    // Off the map: no sound, no flashes, the same news.
    SIM_Port.IsMapScreen = nullptr;
    g_paints.clear();
    g_sounds.clear();
    NuclearHitOnUS(40);
    EXPECT_TRUE(g_paints.empty());
    EXPECT_TRUE(g_sounds.empty());
    EXPECT_EQ(TranscriptLines("message: ").size(), 2u);
}

// The nuclear aftermath's messages by code and striker, from the seven
// lines of nucdsc01.txt; the network overload is told once after a strike.
// Countries 160..173 and the U.S. (162) are region 16, 0..9 region 0, 40..49
// region 4.
TEST_F(ExecutorRules, TheNuclearAftermathTellsEachEffectOnce)
{
    const std::vector<std::string> L = FileLines("nucdsc01.txt");
    ASSERT_GE(L.size(), 7u);
    struct Case {
        const char* what;
        int16_t code, striker, struck;
        int years;
        std::vector<std::string> messages;
        int yearsAfter;
    };
    const std::string r0 = RegionName(0), r4 = RegionName(4);
    const Case cases[] = {
        {"the U.S. strikes its own region", 0, US_COUNTRY, 163, 0, {L[3] + "  " + L[4] + " Country163!"}, 0},
        {"the U.S. strikes region 0", 0, US_COUNTRY, 5, 0, {L[0] + " Country5 " + L[1] + " " + r0 + " " + L[2]}, 0},
        {"40 strikes 41", 0, 40, 41, 0, {"Country41 " + L[5] + " " + r4 + " " + L[6] + " Country40."}, 0},
        {"overload after a U.S. strike",
         1,
         US_COUNTRY,
         5,
         6,
         {"NimbraNetwork is experiencing a system overload.  The frenzy of activity throughout the world as a "
          "result of your nuclear strike against Country5 is causing a system-wide slow down.  Please stand by..."},
         5},
        {"no second overload", 1, US_COUNTRY, 5, 5, {}, 5},
        {"overload after 40's strike",
         1,
         40,
         41,
         6,
         {"NimbraNetwork is experiencing a system overload.  Activity levels throughout the world have increased "
          "as a result of the nuclear strike that Country40 made against Country41  We are working to regain "
          "network control."},
         5},
        {"the world suffers from the U.S.",
         2,
         US_COUNTRY,
         5,
         0,
         {"\"The effects of the radiation are now spreading throughout the world as a result of your nuclear strike "
          "against Country5.  Millions of people are dying each day.\""},
         0},
        {"the world suffers from 40",
         2,
         40,
         41,
         0,
         {"\"The radiation damage is now spreading throughout the world as a result of the nuclear strike that "
          "Country40 made against Country41.\""},
         0},
        {"code 3", 3, 40, 41, 6, {}, 6},
        {"country 174", 0, 40, 174, 6, {}, 6},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SIM_Transcript.clear();
        NuclearAftermathYears = (uint8_t)c.years;
        NuclearAftermath(-1, c.code, c.striker, c.struck);
        EXPECT_EQ(TranscriptLines("message: "), c.messages);
        EXPECT_EQ(NuclearAftermathYears, c.yearsAfter);
    }
}

// The question before a player's order: for espionage (the U.S. holds major
// power slot 0) the change from the spending in place, in millions; for
// anything else the action's phrase. An espionage order that changes
// nothing is dropped unasked and not carried out.
TEST_F(ExecutorRules, TheOrderQuestionSaysWhatTheOperativesWillDo)
{
    struct Case {
        const char* what;
        int16_t code, hold, spent;
        bool usIsPower;
        std::vector<std::string> questions;
        int history;
    };
    const Case cases[] = {
        {"espionage up from 10 to 15", ACT_ESPIONAGE, 15, 10, true,
         {"\"Your operatives are now ready to start increasing espionage spending levels in Country8 by $5,000K.  "
          "Do you still wish to do it?\" -> yes"},
         1},
        {"espionage down from 10 to 4", ACT_ESPIONAGE, 4, 10, true,
         {"\"Your operatives are now ready to start decreasing espionage spending levels in Country8 by $6,000K.  "
          "Do you still wish to do it?\" -> yes"},
         1},
        {"espionage left at 10", ACT_ESPIONAGE, 10, 10, true, {}, 0},
        {"espionage by a U.S. that is no major power", ACT_ESPIONAGE, 10, 10, false,
         {"\"Your operatives are now ready to start changing espionage spending levels in Country8.  Do you still "
          "wish to do it?\" -> yes"},
         0},
        {"an envoy", ACT_DIPLOMATIC_ENVOY, 0, 0, true,
         {"\"Your operatives are now ready to start dispatching a diplomatic envoy to Country8.  Do you still wish "
          "to do it?\" -> yes"},
         1},
        // Asked in the phrase of code 25; the military executor then takes
        // only codes 21..24, so nothing is carried out or recorded.
        {"a troop deployment", ACT_DEPLOY_TROOPS, 0, 0, true,
         {"\"Your operatives are now ready to start attempting to deploy troops in Country8.  Do you still wish to "
          "do it?\" -> yes"},
         0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SIM_Transcript.clear();
        std::filesystem::remove("event.run");
        TWorldRecord w;
        GetWorldRecord(&w);
        for (int i = 0; i < NUM_MAJOR_POWERS; ++i) w.MajorPowers[i] = (int16_t)(100 + i);
        if (c.usIsPower) w.MajorPowers[0] = US_COUNTRY;
        PutWorldRecord(&w);
        TCountryAssets a = Assets(8);
        a.EspionageSpent[0] = c.spent;
        SetAssets(8, a);
        TQueueRec q = Action(ET_PLAYER_ACTION, c.code, US_COUNTRY, 8);
        q.HoldAmount = c.hold;
        Run(q);
        EXPECT_EQ(TranscriptLines("question: "), c.questions);
        EXPECT_EQ(HistoryRecordCount(), c.history);
    }
}

// The Chief of Staff asks; with his post vacant the order goes ahead
// unasked, and only a "no" from him calls it off.
TEST_F(ExecutorRules, WithTheChiefOfStaffAwayOrdersGoAheadUnasked)
{
    struct Case {
        const char* what;
        int8_t condition;
        uint8_t answer;
        size_t questions;
        int history;
        int16_t caseId;
        bool reported; // the outcome is told to the player
    };
    const Case cases[] = {
        {"vacant, a no would be given", ADVCOND_RESIGNED, 0, 0, 1, -1, true},
        {"in office, no", ADVCOND_IN_OFFICE, 0, 1, 0, -1, false},
        {"in office, yes", ADVCOND_IN_OFFICE, 1, 1, 1, -1, true},
        // The traitor's own order is never put to the President, nor its outcome told.
        {"a traitor's order, in office, a no would be given", ADVCOND_IN_OFFICE, 0, 0, 1, 3, false},
    };
    SIM_Port.GetVrellTargetState = [](TQueueRec*) -> int16_t { return 0; };
    VRELL_State.Active = 1;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SIM_Transcript.clear();
        std::filesystem::remove("event.run");
        ADV_Cabinet[POST_CHIEF_OF_STAFF]->Condition = c.condition;
        VORTEX_ConfirmAnswer = c.answer;
        TQueueRec q = Action(ET_PLAYER_ACTION, ACT_CULTURAL_EXCHANGE, US_COUNTRY, 7);
        q.VVCaseId = c.caseId;
        Run(q);
        EXPECT_EQ(TranscriptLines("question: ").size(), c.questions);
        EXPECT_EQ(HistoryRecordCount(), c.history);
        EXPECT_EQ(!TranscriptLines("message: ").empty(), c.reported) << SIM_Transcript;
    }
}

// A voice message still sounding is faded out over two seconds (20 steps of
// 100 ms, the last without a wait) before a player's order is put to him; a
// computer country's action leaves it sounding.
TEST_F(ExecutorRules, AVoiceStillSoundingFadesBeforeAnOrder)
{
    {
        std::ofstream clip("voice.cmp", std::ios::binary);
        std::string bytes(400000, '\x11'); // about 36 s of sound
        clip.write(bytes.data(), (std::streamsize)bytes.size());
    }
    PlayVoiceNow("voice.cmp");
    ASSERT_EQ(VOICE_Sounding, 1);
    Run(Action(ET_COUNTRY_ACTION, ACT_DIPLOMATIC_ENVOY, 10, 11));
    EXPECT_EQ(VOICE_Sounding, 1);
    uint32_t t0 = SOSClock;
    Run(Action(ET_PLAYER_ACTION, ACT_DIPLOMATIC_ENVOY, US_COUNTRY, 11));
    const uint32_t withVoice = SOSClock - t0;
    EXPECT_EQ(VOICE_Sounding, 0);
    EXPECT_EQ(VOICE_Started, 0);
    t0 = SOSClock;
    Run(Action(ET_PLAYER_ACTION, ACT_DIPLOMATIC_ENVOY, US_COUNTRY, 11));
    const uint32_t silent = SOSClock - t0;
    EXPECT_GE(withVoice, silent + 19u * 100u);
    EXPECT_EQ(HistoryRecordCount(), 3);
}

// The advisors hear of an order's outcome: 2 for a success, 3 for a
// failure. A condemnation succeeds when a roll of 1..100 is below
// LER(U.S.) x 100 + 70 - LER(victim) x 100: 100 + 70 - 0 = 170 always,
// 0 + 70 - 100 = -30 never.
TEST_F(ExecutorRules, TheAdvisorsHearWhetherAnOrderSucceeded)
{
    SIM_Port.ApplyAdviceOutcome = [](int16_t outcome, int16_t country, int16_t code) {
        g_advice.push_back({outcome, country, code});
    };
    struct Case {
        const char* what;
        double usLER, victimLER;
        int16_t outcome;
    };
    const Case cases[] = {{"success", 1.0, 0.0, 2}, {"failure", 0.0, 1.0, 3}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        g_advice.clear();
        TCountryRecord us = Country(US_COUNTRY), v = Country(9);
        us.LER = c.usLER;
        v.LER = c.victimLER;
        SetCountry(US_COUNTRY, us);
        SetCountry(9, v);
        Run(Action(ET_PLAYER_ACTION, ACT_CONDEMNATION, US_COUNTRY, 9));
        ASSERT_EQ(g_advice.size(), 1u);
        EXPECT_EQ(g_advice[0], (std::vector<int16_t>{c.outcome, 9, ACT_CONDEMNATION}));
    }
}

// A computer country's condemnation answers the event it condemns: with a
// parent the statement comes from condemn2.txt, where the sets of parent
// code 13 begin after 48 lines (codes 0..5 three one-line sets each, 18;
// code 6 three sets of three, 27; codes 7..11, 15; code 12 three sets of
// two, 48), one line per relation class (0 for relation 6..7, 1 for 3..5,
// 2 for 1..2). Without a parent it comes from condemn1.txt: four lines for
// relation 6 or 7 first, then four for each relation 1..5.
TEST_F(ExecutorRules, ACondemnationAnswersTheEventItCondemns)
{
    THistoryRec h = ActionHistoryRec(GAME_EPOCH, ACT_ESPIONAGE, 21, 20, 1, -1, nullptr, -1, 1.0, -1);
    ASSERT_EQ(AddHistory(&h), 0);
    TQueueRec q = Action(ET_COUNTRY_ACTION, ACT_CONDEMNATION, 20, 21);
    q.Parent = 0;
    Run(q);
    // The relation as the statement is chosen, after the action.
    int16_t rel = RelationLevel(20, 21);
    const int cls = rel >= 6 ? 0 : rel >= 3 ? 1 : 2;
    EXPECT_EQ(TranscriptLines("statement: "), std::vector<std::string>{CondemnationStatement(21, 1, 48 + cls)});

    SIM_Transcript.clear();
    Run(Action(ET_COUNTRY_ACTION, ACT_CONDEMNATION, 20, 21));
    std::vector<std::string> said = TranscriptLines("statement: ");
    ASSERT_EQ(said.size(), 1u);
    rel = RelationLevel(20, 21);
    const int first = rel >= 6 ? 0 : 4 + (rel - 1) * 4;
    bool found = false;
    for (int i = first; i < first + 4; ++i) found = found || said[0] == CondemnationStatement(21, 0, (int16_t)i);
    EXPECT_TRUE(found) << said[0];
}

// Map sound 0 when the U.S. takes part in a computer country's action,
// sound 1 when it does not; the quote tells the outcome.
TEST_F(ExecutorRules, MapSoundsTellWhetherTheUSTakesPart)
{
    SIM_Port.PlayMapSound = [](int16_t slot) { g_sounds.push_back(slot); };
    struct Case {
        const char* what;
        int16_t actor, victim;
        std::vector<int16_t> sounds;
    };
    const Case cases[] = {
        {"10 and 11", 10, 11, {1}},
        {"the U.S. acting", US_COUNTRY, 11, {0}},
        {"the U.S. the victim", 10, US_COUNTRY, {0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        g_sounds.clear();
        Run(Action(ET_COUNTRY_ACTION, ACT_DIPLOMATIC_ENVOY, c.actor, c.victim));
        EXPECT_EQ(g_sounds, c.sounds);
    }
}

// What the executor hands the voice queue: the popularity report (kind 0)
// and the tracer message (kind 2) at priority 1, ahead of everything of
// priority 0, the advisor's agenda item (kind 1) at priority 0 behind; all
// only while the clock runs (flags 0x80).
TEST_F(ExecutorRules, VoiceMessagesQueueByKindAndPriority)
{
    QueueVoiceMessage("waiting.cmp", VOICE_CLIP, 0, 0, -1, -1);
    TQueueRec pop = Entry(ET_POPULARITY_HIT, -30, 21, 6, 0);
    Run(pop);
    TQueueRec adv = Entry(ET_ADVISOR_INTERRUPT, 0, 3, 0, 0);
    Run(adv);
    TQueueRec tracer = Entry(ET_VV_TIMER, 2, 4, 0, 0);
    Run(tracer);
    struct Expect {
        int32_t kind;
        uint8_t flags, priority;
        int32_t arg;
    };
    const Expect expect[] = {{VOICE_POPULARITY, 0x80, 1, -1},
                             {VOICE_TRACER, 0x80, 1, 4},
                             {VOICE_CLIP, 0, 0, -1},
                             {VOICE_ADVISOR_INTERRUPT, 0x80, 0, 3}};
    ASSERT_EQ(VOICE_QueueCount, 4);
    for (int i = 0; i < 4; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(VOICE_Queue[i].Kind, expect[i].kind);
        EXPECT_EQ(VOICE_Queue[i].Flags, expect[i].flags);
        EXPECT_EQ(VOICE_Queue[i].Priority, expect[i].priority);
        EXPECT_EQ(VOICE_Queue[i].Arg, expect[i].arg);
    }
    ASSERT_TRUE(TakePendingPopularity());
    EXPECT_EQ(QSTUFF_PendingPopularity.Percent, -30);
    EXPECT_EQ(QSTUFF_PendingPopularity.Reason, 21);
    EXPECT_EQ(QSTUFF_PendingPopularity.Country, 6);
}

// An attack that starts a war fights its first day of battle at once, as
// a computer country's on a foreign country or on the U.S., and as the
// player's: soldiers fall before the next Thursday.
TEST_F(ExecutorRules, AnAttackThatStartsAWarFightsItsFirstDayAtOnce)
{
    struct Case {
        const char* what;
        int type;
        int16_t attacker, victim;
    };
    const Case cases[] = {
        {"10 on 11", ET_COUNTRY_ACTION, 10, 11},
        {"10 on the U.S.", ET_COUNTRY_ACTION, 10, US_COUNTRY},
        {"the player on 11", ET_PLAYER_ACTION, US_COUNTRY, 11},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::remove("CONFLICT.FIL");
        std::remove("TROOPS.FIL");
        std::remove("DAMAGE.FIL");
        SetNeighbours(c.attacker, {c.victim});
        SetNeighbours(c.victim, {c.attacker});
        TCountryNumbers a = Numbers(c.attacker), v = Numbers(c.victim);
        a.Manpower = 400000;
        v.Manpower = 100000;
        SetNumbers(c.attacker, a);
        SetNumbers(c.victim, v);
        TCountryRecord ac = Country(c.attacker);
        ac.MilitarySpending = 4.0e9;
        SetCountry(c.attacker, ac);
        SetTroopLevel(c.attacker, c.attacker, 400000);
        SetTroopLevel(c.victim, c.victim, 100000);
        Run(Action(c.type, ACT_ATTACK, c.attacker, c.victim));
        ASSERT_FALSE(LoadConflictFile().empty()) << SIM_Transcript;
        EXPECT_GT(DeadInTroopFile(), 0.0) << SIM_Transcript;
        // An invasion of the U.S. is no nuclear assault.
        EXPECT_EQ(SIM_Transcript.find("nuclear assault"), std::string::npos);
        SetNeighbours(c.attacker, {});
        SetNeighbours(c.victim, {});
    }
}

// With the developer's logs on each carried-out entry is logged with its
// time as the run-time's date text in local time (the fixture's zone, the
// game's own US Eastern): 1993-01-06 15:00 UTC is "Wed Jan  6 10:00:00 1993".
TEST_F(ExecutorRules, TheQueueLogDatesEachEntryInLocalTime)
{
    GameState.DebugLogsOn = 1;
    GameState.GameSeconds = 5 * 86400 + 3600;
    TQueueRec q = Entry(ET_THREAT, 4, 10, 11, 0);
    q.oldambition = 2.5f;
    q.oldethic = 4.0f;
    Run(q);
    GameState.DebugLogsOn = 0;
    std::ifstream in("QUEUELOG.OUT", std::ios::binary);
    std::string log((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_EQ(log, "WhichQueueEntry=0, QI.when=Wed Jan  6 10:00:00 1993, QI.rec=0\n\r"
                   "Wed Jan  6 10:00:00 1993 EventType=7, EventCode=4, Acting=10, Victim=11, Ambition=2.5000, "
                   "Ethic=4.0000, Status=0\n\r");
}

// A warning flashes the warned country (50, 0, 50) and then its victim
// (2, 0, 2), and is told when the warned country's figures have not moved
// against it since: the entry's old ambition and ethic are weighed as such.
// Country 20 now has ambition 3 and ethic 4.
TEST_F(ExecutorRules, AWarningFlashesBothCountriesAndWeighsTheOldFigures)
{
    std::filesystem::copy_file(std::filesystem::path(VV_GAMEDIR) / "wrndsc01.txt", "wrndsc01.txt");
    SIM_Port.IsMapScreen = []() -> int16_t { return 1; };
    SIM_Port.PaintCountry = [](int16_t c, int16_t colour) -> int16_t {
        g_paints.push_back({c, colour});
        return 0;
    };
    TCountryNumbers n = Numbers(20);
    n.Ambition = 3.0f;
    n.Ethic = 4.0f;
    SetNumbers(20, n);
    struct Case {
        float oldAmbition, oldEthic;
        bool told;
    } cases[] = {
        {3.0f, 4.0f, true},  // unchanged
        {3.0f, 3.0f, false}, // ethic up by 1/3 since: no warning
        {4.0f, 4.0f, false}, // ambition down by 1/4 since: no warning
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.oldAmbition << " " << c.oldEthic);
        g_paints.clear();
        SIM_Transcript.clear();
        TQueueRec q = Entry(ET_WARNING, 2, 20, 21, 0);
        q.oldambition = c.oldAmbition;
        q.oldethic = c.oldEthic;
        Run(q);
        const std::vector<std::pair<int16_t, int16_t>> flashes = {{20, 50}, {20, 0}, {20, 50},
                                                                  {21, 2},  {21, 0}, {21, 2}};
        ASSERT_GE(g_paints.size(), 6u);
        const std::vector<std::pair<int16_t, int16_t>> first(g_paints.begin(), g_paints.begin() + 6);
        EXPECT_EQ(first, flashes);
        const std::vector<std::string> told = TranscriptLines("warning: ");
        ASSERT_EQ(told.size(), c.told ? 1u : 0u);
        if (c.told) {
            EXPECT_NE(told[0].find("Country20"), std::string::npos) << told[0];
            EXPECT_NE(told[0].find("Country21"), std::string::npos) << told[0];
        }
    }
}

// A computer country's action on the U.S. is reported to the player; one
// between two other countries is not, and ends with the quote of its outcome
// instead.
TEST_F(ExecutorRules, ActionsOnTheUSAreReportedAndOthersQuoted)
{
    static std::vector<std::vector<int16_t>> quotes;
    quotes.clear();
    SIM_Port.ShowActionQuote = [](int16_t a, int16_t v, int16_t code, int16_t result) {
        quotes.push_back({a, v, code, result});
    };
    Run(Action(ET_COUNTRY_ACTION, ACT_DIPLOMATIC_ENVOY, 10, US_COUNTRY));
    EXPECT_FALSE(TranscriptLines("message: ").empty());
    EXPECT_TRUE(quotes.empty());
    SIM_Transcript.clear();
    Run(Action(ET_COUNTRY_ACTION, ACT_DIPLOMATIC_ENVOY, 10, 11));
    EXPECT_TRUE(TranscriptLines("message: ").empty());
    ASSERT_EQ(quotes.size(), 1u);
    EXPECT_EQ(std::vector<int16_t>(quotes[0].begin(), quotes[0].begin() + 3),
              (std::vector<int16_t>{10, 11, ACT_DIPLOMATIC_ENVOY}));
}

// An aftermath entry does the damage its code names before it tells of it:
// code 0 the struck country's region (23 of region 2 loses a quarter of its
// GNP and takes fallout 4; the striker's region 4 and the struck country
// itself are spared), code 1 the major powers' answers to the striker (every
// power of influence 7 answers, as 1..100 <= 7 x 15), code 2 the whole world
// (GNP x 0.85, fallout 2 everywhere).
TEST_F(ExecutorRules, TheNuclearAftermathDamagesWhatItsCodeNames)
{
    const double gnp22 = Country(22).GNP, gnp23 = Country(23).GNP, gnp41 = Country(41).GNP;
    TQueueRec region = Entry(ET_NUCLEAR_EFFECT, 0, 40, 22, 0);
    Run(region);
    EXPECT_DOUBLE_EQ(Country(23).GNP, gnp23 * 0.75);
    EXPECT_EQ(WORLD_Fallout[23], 4);
    EXPECT_DOUBLE_EQ(Country(22).GNP, gnp22);
    EXPECT_DOUBLE_EQ(Country(41).GNP, gnp41);
    EXPECT_EQ(WORLD_Fallout[41], 0);

    for (int c = 101; c < 115; ++c) Set(c, [](TCountryRecord& r) { r.TotalInfluence = 7.0; });
    TQueueRec answer = Entry(ET_NUCLEAR_EFFECT, 1, 50, 60, 0);
    answer.Parent = 77;
    Run(answer);
    int answers = 0;
    for (int i = 0; i < QSTUFF_QueueCount; ++i) {
        const TQueueRec& q = QSTUFF_Queue[i];
        if (q.RecordStatus != RS_PENDING) continue;
        EXPECT_EQ(q.EventType, ET_COUNTRY_ACTION);
        EXPECT_EQ(q.VictimCountry, 50);
        EXPECT_EQ(q.Parent, 77);
        ++answers;
    }
    EXPECT_GE(answers, 14);

    std::fill(WORLD_Fallout, WORLD_Fallout + NUM_COUNTRIES, 0);
    const double gnp5 = Country(5).GNP;
    Run(Entry(ET_NUCLEAR_EFFECT, 2, 40, 22, 0));
    EXPECT_DOUBLE_EQ(Country(5).GNP, gnp5 * 0.85);
    EXPECT_EQ(WORLD_Fallout[0], 2);
    EXPECT_EQ(WORLD_Fallout[NUM_COUNTRIES - 1], 2);
}

namespace {
int g_plotSteps;
}

// An order the player gives against the U.S. itself is called off at once:
// no question, no action, no history; a warning of a country about itself is
// dropped as well.
TEST_F(ExecutorRules, AnOrderAgainstTheUSItselfIsCalledOffUnasked)
{
    ADV_Cabinet[POST_CHIEF_OF_STAFF]->Condition = ADVCOND_IN_OFFICE;
    VORTEX_ConfirmAnswer = 1;
    const int32_t history = HistoryRecordCount();
    Run(Action(ET_PLAYER_ACTION, ACT_CULTURAL_EXCHANGE, US_COUNTRY, US_COUNTRY));
    EXPECT_TRUE(TranscriptLines("question: ").empty());
    EXPECT_EQ(HistoryRecordCount(), history);
    EXPECT_EQ(QSTUFF_QueueCount, 0);
    // Nor is a country warned about itself.
    Run(Entry(ET_WARNING, 2, 20, 20, 0));
    EXPECT_TRUE(TranscriptLines("warning: ").empty());
    EXPECT_EQ(QSTUFF_QueueCount, 0);
}

// A traitor's entry is never called off for the drift of its actor's
// figures: trade rules are dropped after any drift of 5 % or more, yet the
// traitor's own goes ahead and moves his plot on.
TEST_F(ExecutorRules, ATraitorsActionGoesAheadWhateverTheActorsDrift)
{
    SIM_Port.GetVrellTargetState = [](TQueueRec*) -> int16_t { return 0; };
    SIM_Port.AdvanceVrellPlot = [](TQueueRec*, uint8_t) { ++g_plotSteps; };
    VRELL_State.Active = 1;
    struct Case {
        const char* what;
        int16_t caseId;
        int plotSteps;
    } cases[] = {{"no case: dropped", -1, 0}, {"a traitor's case: carried out", 3, 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        g_plotSteps = 0;
        TQueueRec q = Action(ET_COUNTRY_ACTION, ACT_REGULATE_TRADE, 20, 21);
        // Queued at 6 (or 1) against a figure far from it: a drift well above 5 %.
        q.oldambition = Numbers(20).Ambition < 3.0f ? 6.0f : 1.0f;
        q.VVCaseId = c.caseId;
        Run(q);
        EXPECT_EQ(g_plotSteps, c.plotSteps);
    }
}

// A computer country's action hands the traitor's case on to the history only
// for the military codes, 21 and above; below that the record is no case's.
TEST_F(ExecutorRules, OnlyACountrysMilitaryCodesKeepTheTraitorsCase)
{
    SIM_Port.GetVrellTargetState = [](TQueueRec*) -> int16_t { return 0; };
    VRELL_State.Active = 1;
    struct Case {
        const char* what;
        int16_t code;
        int16_t caseInHistory;
    } cases[] = {
        {"economic ties (5): none", ACT_ECONOMIC_TIES, -1},
        {"discourage nuclear spending (22): the case", ACT_DISCOURAGE_NUCLEAR, 3},
        {"attack (21), the first military code: the case", ACT_ATTACK, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const int32_t before = HistoryRecordCount();
        TQueueRec q = Action(ET_COUNTRY_ACTION, c.code, 20, 21);
        q.VVCaseId = 3;
        Run(q);
        ASSERT_EQ(HistoryRecordCount(), before + 1);
        THistoryRec h;
        ASSERT_TRUE(ReadHistory(&h, before));
        EXPECT_EQ(h.EventCode, c.code);
        EXPECT_EQ(h.VVCaseId, c.caseInHistory);
    }
}

// A trade measure (codes 8..11) that comes to nothing, as one by a country
// that is no major power does, is neither quoted nor flashed; any other code
// is quoted with its result: espionage (13) by such a country fails, 0.
TEST_F(ExecutorRules, ATradeMeasureThatFailsIsNotQuoted)
{
    static std::vector<std::pair<int16_t, int16_t>> quoted; // code, result
    quoted.clear();
    SIM_Port.ShowActionQuote = [](int16_t, int16_t, int16_t code, int16_t result) { quoted.push_back({code, result}); };
    ASSERT_EQ(MajorPowerSlot(20), -1);
    for (int16_t code : {ACT_MOST_FAVORED_NATION, ACT_REGULATE_TRADE, ACT_RESTRICT_TRADE, ACT_BLOCK_TRADE})
        Run(Action(ET_COUNTRY_ACTION, code, 20, 21));
    EXPECT_TRUE(quoted.empty());
    Run(Action(ET_COUNTRY_ACTION, ACT_ESPIONAGE, 20, 21));
    EXPECT_EQ(quoted, (std::vector<std::pair<int16_t, int16_t>>{{ACT_ESPIONAGE, 0}}));
}

// A computer country's deployment moves troops and no more: no action is
// carried out for it, so it takes no event id and leaves no history record.
// Country 11 is held by 10, so 10's troop level there is simply set.
TEST_F(ExecutorRules, AComputerCountrysDeploymentOnlyMovesTroops)
{
    TCountryNumbers held = Numbers(11);
    held.Owner = 10;
    SetNumbers(11, held);
    const int32_t history = HistoryRecordCount();
    const int32_t nextId = GameState.NextEventId;
    Run(Action(ET_COUNTRY_ACTION, ACT_DEPLOY_TROOPS, 10, 11));
    EXPECT_EQ(HistoryRecordCount(), history);
    EXPECT_EQ(GameState.NextEventId, nextId);
    EXPECT_NE(SIM_Transcript.find("their troop levels in Country11.\""), std::string::npos) << SIM_Transcript;
}

// What the traitor's entries hand on: the nuclear strike on the U.S. moves the
// plot with the alarm in its full mode (2) and leaves it at 1 after; a scandal
// names its file by kind; a clue drop passes the low byte of its amount
// (0x0203 gives 3).
namespace {
int32_t g_alarmModeSeen = -1;
std::vector<std::string> g_scandalFiles;
int g_clueByte = -1;
} // namespace

TEST_F(ExecutorRules, TheTraitorsEntriesHandOnWhatTheirKindNeeds)
{
    g_alarmModeSeen = -1;
    g_scandalFiles.clear();
    g_clueByte = -1;
    SIM_Port.GetVrellTargetState = [](TQueueRec*) -> int16_t { return 0; };
    SIM_Port.AdvanceVrellPlot = [](TQueueRec*, uint8_t) { g_alarmModeSeen = VRELL_Step6AlarmMode; };
    SIM_Port.AdvisorScandal = [](const char* file, int16_t, int16_t) { g_scandalFiles.push_back(file); };
    SIM_Port.PresidentScandal = [](const char* file, int16_t, int16_t, int16_t) { g_scandalFiles.push_back(file); };
    SIM_Port.HandleClueDrop = [](int16_t, int32_t, int32_t, int16_t, uint8_t b) { g_clueByte = b; };
    VRELL_State.Active = 1;
    const int32_t modeBefore = VRELL_Step6AlarmMode;

    TQueueRec nuke = Entry(ET_VV_ACTION, 1, 20, US_COUNTRY, 0);
    nuke.VVCaseId = 2;
    Run(nuke);
    EXPECT_EQ(g_alarmModeSeen, 2);
    EXPECT_EQ(VRELL_Step6AlarmMode, 1);
    VRELL_Step6AlarmMode = modeBefore;

    Run(Entry(ET_SCANDAL, 1, 3, 3, 0));
    Run(Entry(ET_SCANDAL, 0, 3, 1, 0));
    EXPECT_EQ(g_scandalFiles, (std::vector<std::string>{"scan_adv.txt", "scan_pre.txt"}));

    TQueueRec clue = Entry(ET_CLUE_DROP, 1, 0, 30, 0);
    clue.HoldAmount = 0x0203;
    Run(clue);
    EXPECT_EQ(g_clueByte, 3);
}

// A player's ground order (surgical strike, attack, deployment) is put to the
// ally gambit once confirmed; an answer of 1 calls it off with no history.
// Other orders never reach the gambit.
namespace {
std::vector<std::vector<int16_t>> g_gambits;
} // namespace

TEST_F(ExecutorRules, APlayersGroundOrderCanBeCalledOffByTheAllyGambit)
{
    g_gambits.clear();
    SIM_Port.ResolveAllyGambit = [](int32_t, int16_t actor, int16_t victim, int16_t code) -> int16_t {
        g_gambits.push_back({actor, victim, code});
        return 1;
    };
    ADV_Cabinet[POST_CHIEF_OF_STAFF]->Condition = ADVCOND_RESIGNED;
    const int32_t history = HistoryRecordCount();
    Run(Action(ET_PLAYER_ACTION, ACT_SURGICAL_STRIKE, US_COUNTRY, 7));
    EXPECT_EQ(HistoryRecordCount(), history);
    EXPECT_EQ(g_gambits, (std::vector<std::vector<int16_t>>{{US_COUNTRY, 7, ACT_SURGICAL_STRIKE}}));
    Run(Action(ET_PLAYER_ACTION, ACT_CULTURAL_EXCHANGE, US_COUNTRY, 7));
    EXPECT_EQ(HistoryRecordCount(), history + 1);
    EXPECT_EQ(g_gambits.size(), 1u);
}

// A computer country's condemnation is worded by the relation as the actor
// sees it, RelationLevel (actor, victim), which differs from the victim's
// view only when the two tie in TotalInfluence: the second country then
// counts as the stronger. 20 (ethic 1) and 21 (ethic 5, the world's whole
// army and more than its GNP, so its recalculation after the action gives
// 0.6 x 100 + 0.4 x 100 = 100) both stand at TotalInfluence 100, ideology C.
// (20, 21): S = 21, base trunc(1 + 5) = 6; distance 0; one ideology +1 = 7;
// C befriends C: 7 stays; condemn1.txt lines 0..3.
// (21, 20) would make 20 the stronger: trunc(1 + 1) + 1 = 3, not moderate
// (ethic 1): 3 stays; lines 4 + (3 - 1) x 4 = 12..15.
TEST_F(ExecutorRules, ACondemnationIsWordedByTheRelationAsTheActorSeesIt)
{
    TWorldRecord w;
    GetWorldRecord(&w);
    w.WorldMilitaryStrength = 100000.0;
    PutWorldRecord(&w);
    Set(20, [](TCountryRecord& c) { c.TotalInfluence = 100.0; });
    Set(21, [](TCountryRecord& c) {
        c.TotalInfluence = 100.0;
        c.GNP = 200000.0;
        c.MilitaryStrength = 100000.0;
    });
    SetN(20, [](TCountryNumbers& n) { n.Ethic = 1.0f; });
    SetN(21, [](TCountryNumbers& n) {
        n.Ethic = 5.0f;
        n.Manpower = 100000;
    });
    for (uint32_t seed = 1; seed <= 4; ++seed) {
        SCOPED_TRACE(seed);
        SIM_Transcript.clear();
        Crt_Srand(seed);
        Run(Action(ET_COUNTRY_ACTION, ACT_CONDEMNATION, 20, 21));
        ASSERT_EQ(Country(20).TotalInfluence, 100.0);
        ASSERT_EQ(Country(21).TotalInfluence, 100.0);
        std::vector<std::string> said = TranscriptLines("statement: ");
        ASSERT_EQ(said.size(), 1u);
        bool found = false;
        for (int16_t i = 0; i < 4; ++i) found = found || said[0] == CondemnationStatement(21, 0, i);
        EXPECT_TRUE(found) << said[0];
    }
}

// A computer country's action on the U.S. is reported to the player, so its
// film plays with Animations on; the same action on another country is not
// reported and plays none (human rights: cinhr.flc).
TEST_F(ExecutorRules, AnActionOnTheUSPlaysItsFilm)
{
    // One log a process: the test may run beside itself in the whole binary's run.
    const std::string log = ::testing::TempDir() + "executor_films_" + std::to_string(getpid()) + ".log";
    struct Case {
        const char* what;
        int16_t victim;
        bool film;
    } cases[] = {{"on the U.S.", US_COUNTRY, true}, {"on 21", 21, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::remove(log.c_str());
        ASSERT_EQ(setenv("VV_FILE_LOG", log.c_str(), 1), 0);
        GameState.AnimationsOn = 1;
        Run(Action(ET_COUNTRY_ACTION, ACT_HUMAN_RIGHTS, 20, c.victim));
        GameState.AnimationsOn = 0;
        unsetenv("VV_FILE_LOG");
        bool opened = false;
        for (std::string l : FileLines(log.c_str())) {
            for (char& ch : l) ch = (char)std::tolower((unsigned char)ch);
            opened = opened || l.find("cinhr.flc") != std::string::npos;
        }
        EXPECT_EQ(opened, c.film);
    }
    std::remove(log.c_str());
}
