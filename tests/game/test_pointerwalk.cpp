// The pointer on every screen the player waits on, whatever the way there:
// the installed game started in a child, a new world, then paths through
// the doors, the view buttons, the jump bar and the exits, each step driven
// by scripted input through the game's own main loop. After every step the
// pointer must be shown and drawn in the frame where it stands (off the map,
// where the crosshair takes its place), and again at a resting place off
// every map.
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/VEXILGUI.h"
#include "engine/timers.h"
#include "game/ENTRANC1.h"
#include "game/game_play.h"
#include "game/game_run.h"
#include "game/world_setup.h"
#include "platform/headless.h"
#include "platform/mw.h"
#include "platform/mw_input.h"
#include "platform/plat.h"
#include "sectors/CFILL.h"
#include "sectors/MAPVIEW1.h"
#include "sectors/VORTEX1.h"
#include "sectors/overview.h"
#include "shell/gamestate.h"
#include "shell/msgbox.h"
#include "shell/sectorscreens.h"
#include "shell/clock.h"
#include "shell/curcountry.h"
#include "shell/datastore.h"
#include "shell/records.h"
#include "shell/vrellstate.h"
#include "sim/QSTUFF.h"
#include "sim/simport.h"

namespace {

using gameplay::ClickThenWait;
using gameplay::Key;
using gameplay::Move;
using gameplay::PointerSeen;
using gameplay::RunScript;
using gameplay::Wait;

constexpr int16_t GERMANY = 58;

bool OverTheMap(int x, int y)
{
    const int32_t s = GameState.ScreenCode;
    const bool crosshair = s == SCREEN_WORLD_VIEW || s == SCREEN_REGION_VIEW || s == SCREEN_WARROOM;
    return crosshair && MAP_MapZone && GetHotSpotState(MAP_MapZone) == CS_INVISIBLE && x >= MAP_MapZone->Head.X &&
           x < MAP_MapZone->Head.X + MAP_MapZone->Head.W && y >= MAP_MapZone->Head.Y &&
           y < MAP_MapZone->Head.Y + MAP_MapZone->Head.H;
}

// One step: the input, and the screen it ends on.
struct TStep {
    const char* Name;
    std::string Input;
    int32_t Screen;
    void (*Before)() = nullptr; // what the world does first, where no input leads
};
struct TPath {
    const char* Name;
    std::vector<TStep> Steps;
};

// Germany on the world map.
std::string g_germany;
void FindGermany()
{
    int gx = -1, gy = -1;
    gameplay::LongestRunMiddle(GERMANY, &gx, &gy);
    g_germany = ClickThenWait(gx, gy, 2000);
}

// The question of a summary answered by a click on its Yes, once it has
// stood for a second.
bool g_answerYes = false;
uint64_t g_askedAt = 0;
void AnswerYes()
{
    const bool asked = g_answerYes && VORTEX_ConfirmWindow && VORTEX_ConfirmWindow->OpenCount && VORTEX_YesButton &&
                       VORTEX_YesButton->Head.State != CS_HIDDEN;
    if (!asked) return;
    if (g_askedAt == 0) g_askedAt = Plat_NowMicros();
    if (Plat_NowMicros() - g_askedAt < 1000000) return;
    const TControl& b = VORTEX_YesButton->Head;
    Headless_Click(b.X + b.W / 2, b.Y + b.H / 2);
    g_answerYes = false;
    g_askedAt = 0;
}

// An executive action against Germany carried out: its summary is offered
// and accepted.
void OfferSummary()
{
    PreservePreActionState(US_COUNTRY, GERMANY);
    g_answerYes = true;
    OfferActionSummary(GERMANY, 0, 1, 6);
}

// The eve of the 1996 election with a popularity that wins it: the next
// day's step holds the election and plays the re-election's film, after
// which the game goes on; below 40 it is lost and the game is over.
void ElectionEve() { worldsetup::ElectionEve(60.0f); }
void LosingElectionEve() { worldsetup::ElectionEve(30.0f); }

// The clock at a day a second, in a world with nothing else pending: no
// other event's question waits for the player before the end comes.
void RunTheClock()
{
    QSTUFF_QueueCount = 0;
    SortQueue();
    GameState.ClockOn = 1;
    GameState.ClockSpeed = 24;
    SetClockRunning(1);
}

// The U.S. in unrest at its sixth stage, an assassination attempt, forty
// times over. Its intelligence budget puts each attempt past suppression;
// with ethic 1 and no leadership left (LER 0), an attempt kills the
// President when a draw of 1..100 reaches 19.6 and a second lies within
// 50..90: 81 in 100 times 41 in 100, a third. Forty attempts all fail once
// in ten million walks; each that fails is flashed on the map and told for
// the 5 seconds of the options' timed messages, and the game goes on: forty
// take at most 40 x 6.6 s of play.
void UnrestKillsThePresident()
{
    uint8_t b[COUNTRY_REC_BYTES];
    TCountryRecord c;
    TCountryNumbers n;
    TCountryStrategy st;
    auto read = [&](int file, const char* name) {
        if (ReadDataRecord(file, b, US_COUNTRY)) return;
        gamerun::Row("no U.S. record").Set("file", name);
        std::_Exit(1);
    };
    read(COUNTRY_FILE, "country");
    DecodeCountryRecord(b, &c);
    c.LER = 0.0;
    EncodeCountryRecord(&c, b);
    WriteDataRecord(COUNTRY_FILE, b, US_COUNTRY);
    read(NUMBERS_FILE, "numbers");
    DecodeCountryNumbers(b, &n);
    n.Ethic = 1.0f;
    n.PoliceLevel = 1.0;
    n.Owner = US_COUNTRY;
    EncodeCountryNumbers(&n, b);
    WriteDataRecord(NUMBERS_FILE, b, US_COUNTRY);
    read(STRATEGY_FILE, "strategy");
    DecodeCountryStrategy(b, &st);
    st.IntelligenceBudget = 1.0e9;
    EncodeCountryStrategy(&st, b);
    WriteDataRecord(STRATEGY_FILE, b, US_COUNTRY);
    CUR_USSummary->LER = 0.0;
    CUR_USSummary->Ethic = 1.0f;
    GameState.MessageSeconds = 5;
    RunTheClock();
    // An hour apart: the clock's first run of the queue takes them in turn.
    for (uint32_t k = 1; k <= 40; ++k) {
        TQueueRec q{};
        q.timevalue = (uint32_t)(GAME_EPOCH + GameState.GameSeconds) + k * 3600;
        q.EventType = ET_SOCIAL_ACTION;
        q.eventcode = 6;
        q.ActingCountry = q.VictimCountry = US_COUNTRY;
        q.RecordStatus = RS_PENDING;
        q.oldambition = 3.0f;
        q.oldethic = 1.0f;
        std::memset(q.WhoKnew, 0xFF, 3);
        q.Parent = -1;
        q.Probability = 1.0;
        q.VVCaseId = -1;
        AddQueueEntry(&q);
    }
    GameState.ElectionsOn = 0;
}

// A popularity that stays at 0 until the presidency ends: each new day the
// watch ends it unless its draw of 1..100 is 100 (below 100 - 0 x 2). With
// the U.S. ethic at 3, 3 x 15 + 0 + 5 = 50 reaches every draw of 1..50: the
// President is removed from office, never assassinated.
void HoldPopularityAtZero()
{
    if (GameState.ScreenCode != SCREEN_GAME_OVER) GameState.Popularity = 0.0f;
}
void PopularityFalls()
{
    Plat_AddPollHook(HoldPopularityAtZero);
    CUR_USSummary->Ethic = 3.0f;
    GameState.ElectionsOn = 0;
    RunTheClock();
}

// Where things are (the middle of each control).
const std::string kEnterDoor = ClickThenWait(320, 290, 9000);
const std::string kPanRight = ClickThenWait(610, 300, 9000);
const std::string kPanLeft = ClickThenWait(30, 300, 9000);
const std::string kPanUp = ClickThenWait(320, 40, 9000);
const std::string kWorld = ClickThenWait(594, 165, 4000);
const std::string kRegional = ClickThenWait(605, 212, 4000);
const std::string kOverview = ClickThenWait(595, 247, 5000);
const std::string kExit = ClickThenWait(611, 454, 9000);
const std::string kJumpVortex = ClickThenWait(575, 67, 8000);
const std::string kJumpMaps = ClickThenWait(574, 24, 8000);
const std::string kJumpFactbook = ClickThenWait(610, 44, 8000);
const std::string kJumpBudget = ClickThenWait(611, 85, 8000);
const std::string kJumpSystem = ClickThenWait(574, 106, 8000);
const std::string kJumpWarRoom = ClickThenWait(538, 86, 8000);
const std::string kJumpAdvisors = ClickThenWait(538, 44, 12000);

// The game-over menu's "Load New World" and its Presidential Simulator.
const std::string kLoadNewWorld = ClickThenWait(139, 334, 2000) + ClickThenWait(78, 266, 20000);

// A resting place off every map and every panel's trigger, and the move
// there that ends a wait (a script's last wait holds only with an input
// after it).
constexpr int kRestX = 530, kRestY = 380;
const std::string kToRest = Move(kRestX, kRestY);

std::vector<TPath> Paths()
{
    const std::string germany = g_germany;
    return {
        {"the overview and back to the world",
         {{"maps door", kEnterDoor, 201},
          {"Germany", germany, 201},
          {"overview", kOverview, 203},
          {"world", kWorld, 201},
          {"Germany again", germany, 201},
          {"overview again", kOverview, 203}}},
        {"the regional view from the overview",
         {{"regional", kRegional, 202}, {"world", kWorld, 201}, {"regional", kRegional, 202},
          {"overview", kOverview, 203}}},
        // The maps door opens the regional view left last with the pointer
        // on its map, where the door was clicked.
        {"the regional view's exit and its door",
         {{"regional", kRegional, 202}, {"exit", kExit, 200}, {"maps door", kEnterDoor, 202},
          {"overview", kOverview, 203}}},
        {"the overview's exit and its door",
         {{"exit", kExit, 200}, {"maps door", kEnterDoor, 203}, {"world", kWorld, 201}, {"exit", kExit, 200}}},
        {"the jump bar round the sectors",
         {{"maps door", kEnterDoor, 201},
          {"vortex", kJumpVortex, 100},
          {"maps", kJumpMaps, 201},
          {"factbook", kJumpFactbook, 301},
          {"budget", kJumpBudget, 401},
          {"war room", kJumpWarRoom, 601},
          {"maps", kJumpMaps, 201},
          {"overview", kOverview, 203},
          {"system", kJumpSystem, 501},
          {"maps", kJumpMaps, 203},
          {"regional", kRegional, 202},
          {"advisors", kJumpAdvisors, 701},
          {"vortex", kJumpVortex, 100},
          {"war room", kJumpWarRoom, 601},
          {"factbook", kJumpFactbook, 301},
          {"maps", kJumpMaps, 202},
          {"budget", kJumpBudget, 401},
          {"system", kJumpSystem, 501},
          {"factbook", kJumpFactbook, 301},
          {"vortex", kJumpVortex, 100},
          {"budget", kJumpBudget, 401},
          {"advisors", kJumpAdvisors, 701},
          {"maps", kJumpMaps, 202}}},
        {"the overview's pages",
         {{"maps", kJumpMaps, 202},
          {"overview", kOverview, 203},
          {"rear quadrant's page", ClickThenWait(300, 200, 2000) + Key("Space") + Wait(1500), 203},
          {"U.S. statistics", ClickThenWait(115, 94, 2000) + Key("Space") + Wait(1500), 203},
          {"world", kWorld, 201}}},
        // The clock dialog by its key and a re-election, each while the
        // crosshair stands in the pointer's place.
        {"the map's key and the clock",
         {{"Germany", germany, 201},
          {"clock dialog", Key("c") + Wait(800) + Key("0") + Wait(2000), 201},
          {"re-elected", Wait(90000), 201, ElectionEve},
          {"overview", kOverview, 203}}},
        // An executive action's result arrives while the pointer rests on the
        // map: its summary opens the overview, whose exit goes back.
        {"the action summary's overview",
         {{"world", kWorld, 201},
          {"Germany", germany, 201},
          {"summary", Wait(4000), 203, OfferSummary},
          {"summary's U.S. statistics", ClickThenWait(115, 94, 2000) + Key("Space") + Wait(1500), 203},
          {"summary's after", ClickThenWait(188, 84, 3000), 203},
          {"summary's exit", ClickThenWait(605, 442, 6000), 201},
          {"overview", kOverview, 203},
          {"regional", kRegional, 202}}},
        {"the system sector's screens",
         {{"system", kJumpSystem, 501},
          {"options", ClickThenWait(164, 274, 2000), 505},
          {"back", ClickThenWait(611, 454, 2000), 501},
          {"save", ClickThenWait(164, 194, 3000), 503},
          {"back", ClickThenWait(611, 454, 2000), 501},
          {"load", ClickThenWait(164, 154, 3000), 502},
          {"back", ClickThenWait(611, 454, 2000), 501},
          {"maps", kJumpMaps, 202}}},
        {"every door and its exit",
         {{"exit", kExit, 200},
          {"pan right", kPanRight, 300},
          {"factbook door", kEnterDoor, 301},
          {"exit", kExit, 300},
          {"pan right", kPanRight, 400},
          {"budget door", kEnterDoor, 401},
          {"exit", kExit, 400},
          {"pan right", kPanRight, 500},
          {"system door", kEnterDoor, 501},
          {"exit", kExit, 500},
          {"pan right", kPanRight, 600},
          {"war room door", kEnterDoor, 601},
          {"exit", kExit, 600},
          {"pan right", kPanRight, 700},
          {"advisors door", kEnterDoor, 701},
          {"exit", kExit, 700},
          {"pan right", kPanRight, 200},
          {"pan left", kPanLeft, 700},
          {"pan up", kPanUp, 100},
          {"maps", kJumpMaps, 202},
          {"exit", kExit, 200}}},
        {"the game-over menu",
         {{"pan right", kPanRight, 300},
          {"pan right", kPanRight, 400},
          {"pan right", kPanRight, 500},
          {"system door", kEnterDoor, 501},
          {"maps", kJumpMaps, 202},
          {"world", kWorld, 201},
          {"Germany", germany, 201},
          {"election lost", Wait(200000), 1000, LosingElectionEve}}},
        // A new world from the game-over menu, each time ended on the map:
        // by unrest, then by the popularity watch.
        {"unrest's end of the presidency",
         {{"new world", kLoadNewWorld, 200},
          {"maps door", kEnterDoor, 201},
          {"assassinated in unrest", Wait(300000) + kToRest, 1000, UnrestKillsThePresident}}},
        {"the popularity watch's end of the presidency",
         {{"new world", kLoadNewWorld, 200},
          {"maps door", kEnterDoor, 201},
          {"popularity gone", Wait(60000) + kToRest, 1000, PopularityFalls}}},
    };
}

void WalkChild()
{
    gameplay::StartAsPlayer(0);
    Plat_AddPollHook(AnswerYes);
    SIM_TranscriptOn = 1;
    RunScript(gameplay::NewWorldClick(1) + Wait(20000));
    // The clock stands: no world event's message takes a click meant for a
    // button.
    GameState.ClockOn = 0;
    GameState.ClockIsRunning = 0;
    gamerun::Row("start").Set("screen", GameState.ScreenCode);
    bool germanyFound = false;
    for (const TPath& path : Paths()) {
        for (const TStep& step : path.Steps) {
            if (!germanyFound && GameState.ScreenCode == SCREEN_WORLD_VIEW) {
                FindGermany();
                germanyFound = true;
            }
            RunScript(step.Input == "" ? g_germany : step.Input, step.Before);
            GameState.ClockOn = 0;
            int x = 0, y = 0;
            MW_CursorPosition(&x, &y);
            const std::string there = OverTheMap(x, y) ? "on the map" : PointerSeen();
            RunScript(kToRest + Wait(600));
            gamerun::Row(std::string(path.Name) + ": " + step.Name)
                .Set("screen", GameState.ScreenCode)
                .Set("pointer", there)
                .Set("at rest", PointerSeen());
        }
    }
    Plat_RemovePollHook(HoldPopularityAtZero);
    // The elections the walk held and the ends of the presidency, as the
    // simulation told them ("election: lost").
    for (const char* kind : {"election", "presidency"}) {
        const std::string what = kind;
        for (size_t at = 0; (at = SIM_Transcript.find(what + ": ", at)) != std::string::npos; ++at) {
            const size_t from = at + what.size() + 2;
            gamerun::Row(what).Set("outcome", SIM_Transcript.substr(from, SIM_Transcript.find('\n', at) - from));
        }
    }
}

class PointerWalk : public gamerun::InstalledGameTest {};

// The crosshair and the pointer at one step.
gamerun::TFields CrosshairFields()
{
    int x = 0, y = 0;
    MW_CursorPosition(&x, &y);
    return {{"active", GameState.CrosshairActive},
            {"drawn", GameState.CrosshairDrawn},
            {"crosshair", std::to_string(GameState.CrosshairX) + "," + std::to_string(GameState.CrosshairY)},
            {"pointer", MW_CursorLevel() < 0 ? "hidden" : "shown"},
            {"mouse", std::to_string(x) + "," + std::to_string(y)}};
}

// Polls during a maps view's opening that found the pointer shown.
int g_shownOpening = 0;
void WatchOpening()
{
    if (MAP_JumpOpening && MW_CursorLevel() >= 0) ++g_shownOpening;
}

// The pointer moved to (x, y), a second's rest there, and the same move
// again: the last move is the one the map goes by.
std::string RestOn(int x, int y) { return Move(x, y) + Wait(1000) + Move(x, y); }

// A Gambit at level one, the world map with the pointer resting on Germany;
// the traitor's alarm goes off by the queue; then the pointer onto the map a
// little aside, and off it; then out and in again by the maps door onto
// the regional view; then the world view opened by the jump bar and by the
// door, watched while it opens.
void AlarmChild()
{
    gameplay::StartAsPlayer(3);
    RunScript(gameplay::QuickClick(320, 290) + Wait(15000));
    gamerun::Row("maps").Set("screen", GameState.ScreenCode);
    int gx = -1, gy = -1;
    gameplay::LongestRunMiddle(GERMANY, &gx, &gy);
    gamerun::Row("germany").Set("x", gx).Set("y", gy);
    RunScript(RestOn(gx, gy));
    gamerun::Row("resting").Set(CrosshairFields());
    RunTheClock();
    TQueueRec q{};
    q.timevalue = (uint32_t)(GAME_EPOCH + GameState.GameSeconds) + 3600;
    q.EventType = ET_VV_TIMER;
    q.eventcode = 0; // the alarm
    q.ActingCountry = q.VictimCountry = US_COUNTRY;
    q.RecordStatus = RS_PENDING;
    std::memset(q.WhoKnew, 0xFF, 3);
    q.Parent = -1;
    q.Probability = 1.0;
    q.VVCaseId = -1;
    AddQueueEntry(&q);
    gameplay::RunUntil([] { return VRELL_State.AlarmRaised != 0; }, 120000);
    GameState.ClockOn = 0;
    gameplay::RunFor(3000);
    gamerun::Row("alarm").Set("raised", VRELL_State.AlarmRaised).Set(CrosshairFields());
    RunScript(RestOn(gx + 20, gy));
    gamerun::Row("aside").Set(CrosshairFields());
    RunScript(kToRest + Wait(1000) + kToRest);
    gamerun::Row("off the map").Set("pointer", PointerSeen());
    // Through the maps door onto the regional view, the door clicked where
    // a country lies on that view's map: the click left the pointer on the
    // map without a move over it.
    RunScript(kRegional);
    int dx = -1, dy = -1;
    for (int y = 110; y < 330 && dx < 0; y += 10)
        for (int x = 110; x < 500 && dx < 0; x += 10) {
            const int16_t c = CountryAtPoint(int16_t(x), int16_t(y));
            if (c != -1 && c != GameState.CurrentCountry && CountryAtPoint(int16_t(x + 1), int16_t(y)) == c) dx = x, dy = y;
        }
    RunScript(kExit + ClickThenWait(dx, dy, 9000));
    gameplay::RunFor(2000);
    gamerun::Row("door").Set("screen", GameState.ScreenCode).Set("hover", GameState.HoverCountry);
    RunScript(RestOn(dx + 1, dy));
    gamerun::Row("moved")
        .Set("lit", GameState.HoverCountry == CountryAtPoint(int16_t(dx + 1), int16_t(dy)))
        .Set("hover", GameState.HoverCountry);
    // The world view opened by the jump bar and by the door.
    RunScript(kWorld);
    Plat_AddPollHook(WatchOpening);
    RunScript(kJumpVortex + kJumpMaps);
    gamerun::Row("by the jump bar").Set("screen", GameState.ScreenCode).Set("pointer while opening", g_shownOpening);
    g_shownOpening = 0;
    RunScript(kExit + kEnterDoor);
    gamerun::Row("by the door").Set("screen", GameState.ScreenCode).Set("pointer while opening", g_shownOpening);
    Plat_RemovePollHook(WatchOpening);
}

} // namespace

TEST_F(PointerWalk, ThePointerIsDrawnOnEveryScreenAfterEveryPath)
{
    const gamerun::TReport rep = game_.Run(WalkChild);
    EXPECT_ROW(rep, "start", {{"screen", 200}});
    // Every step ends on its screen with the pointer drawn where it stands
    // (over the map the crosshair stands for it) and again at rest.
    struct TWant {
        std::string Name, Expect;
    };
    std::vector<TWant> steps;
    for (const TPath& path : Paths())
        for (const TStep& step : path.Steps)
            steps.push_back({std::string(path.Name) + ": " + step.Name,
                             "screen=" + std::to_string(step.Screen) + "|at rest=drawn"});
    gamerun::ExpectTable(rep, steps);
    size_t walked = 0;
    for (const gamerun::TReportRow& r : rep.Rows)
        if (const gamerun::TField* there = r.Find("pointer")) {
            ++walked;
            EXPECT_TRUE(there->Value == "drawn" || there->Value == "on the map")
                << "row \"" << r.Name << "\": field \"pointer\" is \"" << there->Value
                << "\", expected \"drawn\" or \"on the map\"";
        }
    EXPECT_EQ(walked, steps.size()) << "the walk ended early";
    // A popularity of 60 re-elects, 30 loses; unrest at its sixth stage
    // kills; the watch removes.
    ASSERT_EQ(rep.All("election").size(), 2u);
    EXPECT_ROW(rep, "election", "outcome=re-elected", 0);
    EXPECT_ROW(rep, "election", "outcome=lost", 1);
    ASSERT_EQ(rep.All("presidency").size(), 2u);
    EXPECT_ROW(rep, "presidency", "outcome=assassinated", 0);
    EXPECT_ROW(rep, "presidency", "outcome=removed from office", 1);
}

// The traitor's alarm, raised by the clock while the pointer rests on the
// world map, takes the crosshair down and ends with the mouse on the
// investigation folder's button. The loop's own pointer is still the
// map's (no move came since): the crosshair stands again where it rested,
// and the next move onto the map carries it there with the mouse pointer
// hidden in its favour; off the map the pointer is drawn again. The same
// pointer of the last move rules the country lit under a resting pointer,
// after the maps door too.
TEST_F(PointerWalk, TheMapFollowsTheLastMoveAfterTheTraitorsAlarmAndTheDoor)
{
    const gamerun::TReport rep = game_.Run(AlarmChild);
    const int gx = int(rep.Number("germany", "x")), gy = int(rep.Number("germany", "y"));
    ASSERT_GT(gx, 0) << rep("germany", "x");
    const std::string germany = std::to_string(gx) + "," + std::to_string(gy);
    const std::string aside = std::to_string(gx + 20) + "," + std::to_string(gy);
    EXPECT_ROW(rep, "maps", {{"screen", 201}});
    EXPECT_ROW(rep, "resting", {{"active", 1}, {"drawn", 1}, {"crosshair", germany}, {"pointer", "hidden"},
                                {"mouse", germany}});
    EXPECT_ROW(rep, "alarm",
               {{"raised", 1}, {"active", 1}, {"drawn", 1}, {"crosshair", germany}, {"pointer", "hidden"}});
    EXPECT_ROW(rep, "aside",
               {{"active", 1}, {"drawn", 1}, {"crosshair", aside}, {"pointer", "hidden"}, {"mouse", aside}});
    EXPECT_ROW(rep, "off the map", "pointer=drawn");
    // The door's click came over no map: resting where it left the pointer
    // lights no country; the first move over the map and a rest light the
    // country under it.
    EXPECT_ROW(rep, "door", {{"screen", 202}, {"hover", -1}});
    EXPECT_ROW(rep, "moved", "lit=1");
    // The world view hides the pointer while it is drawn and fades in, and
    // shows it once it stands, whether the jump bar or the door opened it.
    EXPECT_ROW(rep, "by the jump bar", {{"screen", 201}, {"pointer while opening", 0}});
    EXPECT_ROW(rep, "by the door", {{"screen", 201}, {"pointer while opening", 0}});
}
