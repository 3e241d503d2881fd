// The pointer on every screen the player waits on, whatever the way there:
// the installed game started in a child, a new world, then paths through
// the doors, the view buttons, the jump bar and the exits, each step driven
// by scripted input through the game's own main loop. After every step the
// pointer must be shown and drawn in the frame where it stands (off the map,
// where the crosshair takes its place), and again at a resting place off
// every map.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include "engine/VEXILGUI.h"
#include "engine/timers.h"
#include "game/ENTRANC1.h"
#include "game/NIMBRA.h"
#include "game/e2e_fixture.h"
#include "game/opening.h"
#include "platform/framebuf.h"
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
#include "sim/ELECTION.h"
#include "sim/QSTUFF.h"
#include "sim/simport.h"
#include "game/player_run.h"
#include "game/script_run.h"
#include "tests/hang_guard.h"

namespace fs = std::filesystem;

namespace {

using e2e::BuildDir;

constexpr int16_t GERMANY = 58;

using scriptrun::RunScript;

bool OverTheMap(int x, int y)
{
    const int32_t s = GameState.ScreenCode;
    const bool crosshair = s == SCREEN_WORLD_VIEW || s == SCREEN_REGION_VIEW || s == SCREEN_WARROOM;
    return crosshair && MAP_MapZone && GetHotSpotState(MAP_MapZone) == CS_INVISIBLE && x >= MAP_MapZone->Head.X &&
           x < MAP_MapZone->Head.X + MAP_MapZone->Head.W && y >= MAP_MapZone->Head.Y &&
           y < MAP_MapZone->Head.Y + MAP_MapZone->Head.H;
}

// "drawn" when the frame the player sees differs from the screen's own
// pixels only in a cursor's box at the pointer, and somewhere there;
// otherwise what is wrong.
std::string PointerSeen()
{
    int x = 0, y = 0;
    MW_CursorPosition(&x, &y);
    if (MW_CursorLevel() < 0) return "hidden (level " + std::to_string(MW_CursorLevel()) + ")";
    static uint8_t frame[MW_SCREEN_W * MW_SCREEN_H];
    MW_ComposeFrame(frame);
    int n = 0, outside = 0;
    for (int py = 0; py < MW_SCREEN_H; ++py)
        for (int px = 0; px < MW_SCREEN_W; ++px) {
            if (frame[py * MW_SCREEN_W + px] == MW_ScreenPixels[py * MW_SCREEN_W + px]) continue;
            ++n;
            outside += px < x - 32 || px > x + 32 || py < y - 32 || py > y + 32;
        }
    if (n == 0) return "not drawn";
    if (outside) return std::to_string(outside) + " cursor pixels away from the pointer";
    return "drawn";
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

std::string Click(int x, int y, int settle = 6000)
{
    return "move " + std::to_string(x) + " " + std::to_string(y) + "\nwait 300\npress\nwait 100\nrelease\nwait " +
           std::to_string(settle) + "\n";
}

// Germany on the world map.
std::string g_germany;
void FindGermany()
{
    int gx = -1, gy = -1;
    scriptrun::LongestRunMiddle(GERMANY, &gx, &gy);
    g_germany = Click(gx, gy, 2000);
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

// The eve of the 1996 election with a popularity that wins it, the clock
// at a day a second: the next day's step holds the election and plays the
// re-election's film, after which the game goes on.
void ElectionEveAt(float popularity)
{
    do GameState.GameSeconds += 86400;
    while (DaysToElection() > 1);
    char now[25];
    GameDateText((int64_t)GAME_EPOCH + GameState.GameSeconds, now);
    std::memcpy(GameState.WeekdayText, now, 3);
    std::memcpy(GameState.MonthText, now + 4, 3);
    std::memcpy(GameState.YearText, now + 20, 4);
    GameState.ElectionsOn = 1;
    GameState.Popularity = popularity;
    GameState.ClockOn = 1;
    GameState.ClockSpeed = 24;
    SetClockRunning(1);
}
void ElectionEve() { ElectionEveAt(60.0f); }
// Below 40 the election is lost: the game is over.
void LosingElectionEve() { ElectionEveAt(30.0f); }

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
    if (!ReadDataRecord(COUNTRY_FILE, b, US_COUNTRY)) std::_Exit(126);
    DecodeCountryRecord(b, &c);
    c.LER = 0.0;
    EncodeCountryRecord(&c, b);
    WriteDataRecord(COUNTRY_FILE, b, US_COUNTRY);
    if (!ReadDataRecord(NUMBERS_FILE, b, US_COUNTRY)) std::_Exit(126);
    DecodeCountryNumbers(b, &n);
    n.Ethic = 1.0f;
    n.PoliceLevel = 1.0;
    n.Owner = US_COUNTRY;
    EncodeCountryNumbers(&n, b);
    WriteDataRecord(NUMBERS_FILE, b, US_COUNTRY);
    if (!ReadDataRecord(STRATEGY_FILE, b, US_COUNTRY)) std::_Exit(126);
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
const std::string kEnterDoor = Click(320, 290, 9000);
const std::string kPanRight = Click(610, 300, 9000);
const std::string kPanLeft = Click(30, 300, 9000);
const std::string kPanUp = Click(320, 40, 9000);
const std::string kWorld = Click(594, 165, 4000);
const std::string kRegional = Click(605, 212, 4000);
const std::string kOverview = Click(595, 247, 5000);
const std::string kExit = Click(611, 454, 9000);
const std::string kJumpVortex = Click(575, 67, 8000);
const std::string kJumpMaps = Click(574, 24, 8000);
const std::string kJumpFactbook = Click(610, 44, 8000);
const std::string kJumpBudget = Click(611, 85, 8000);
const std::string kJumpSystem = Click(574, 106, 8000);
const std::string kJumpWarRoom = Click(538, 86, 8000);
const std::string kJumpAdvisors = Click(538, 44, 12000);

// The game-over menu's "Load New World" and its Presidential Simulator.
const std::string kLoadNewWorld = Click(139, 334, 2000) + Click(78, 266, 20000);

// A resting place off every map and every panel's trigger, and the move
// there that ends a wait (a script's last wait holds only with an input
// after it).
constexpr int kRestX = 530, kRestY = 380;
const std::string kToRest = "move " + std::to_string(kRestX) + " " + std::to_string(kRestY) + "\n";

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
          {"rear quadrant's page", Click(300, 200, 2000) + "key Space\nwait 1500\n", 203},
          {"U.S. statistics", Click(115, 94, 2000) + "key Space\nwait 1500\n", 203},
          {"world", kWorld, 201}}},
        // The clock dialog by its key and a re-election, each while the
        // crosshair stands in the pointer's place.
        {"the map's key and the clock",
         {{"Germany", germany, 201},
          {"clock dialog", "key c\nwait 800\nkey 0\nwait 2000\n", 201},
          {"re-elected", "wait 90000\n", 201, ElectionEve},
          {"overview", kOverview, 203}}},
        // An executive action's result arrives while the pointer rests on the
        // map: its summary opens the overview, whose exit goes back.
        {"the action summary's overview",
         {{"world", kWorld, 201},
          {"Germany", germany, 201},
          {"summary", "wait 4000\n", 203, OfferSummary},
          {"summary's U.S. statistics", Click(115, 94, 2000) + "key Space\nwait 1500\n", 203},
          {"summary's after", Click(188, 84, 3000), 203},
          {"summary's exit", Click(605, 442, 6000), 201},
          {"overview", kOverview, 203},
          {"regional", kRegional, 202}}},
        {"the system sector's screens",
         {{"system", kJumpSystem, 501},
          {"options", Click(164, 274, 2000), 505},
          {"back", Click(611, 454, 2000), 501},
          {"save", Click(164, 194, 3000), 503},
          {"back", Click(611, 454, 2000), 501},
          {"load", Click(164, 154, 3000), 502},
          {"back", Click(611, 454, 2000), 501},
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
          {"election lost", "wait 200000\n", 1000, LosingElectionEve}}},
        // A new world from the game-over menu, each time ended on the map:
        // by unrest, then by the popularity watch.
        {"unrest's end of the presidency",
         {{"new world", kLoadNewWorld, 200},
          {"maps door", kEnterDoor, 201},
          {"assassinated in unrest", "wait 300000\n" + kToRest, 1000, UnrestKillsThePresident}}},
        {"the popularity watch's end of the presidency",
         {{"new world", kLoadNewWorld, 200},
          {"maps door", kEnterDoor, 201},
          {"popularity gone", "wait 60000\n" + kToRest, 1000, PopularityFalls}}},
    };
}

[[noreturn]] void WalkChild(const fs::path& result)
{
    char a0[] = "vv", a1[] = "/s";
    char* argv[] = {a0, a1, nullptr};
    // Login as "Ada", the Presidential Simulator.
    if (Headless_SetScript("wait 20000\ntype Ada\nkey Enter\nwait 500\nmove 143 297\nwait 3000\n") != 0)
        std::_Exit(123);
    hangguard::Arm(600, 125); // a run that hangs ends here
    StartUp(2, argv);
    Plat_AddPollHook(AnswerYes);
    SIM_TranscriptOn = 1;
    GameState.GameMode = 0;
    PlayOpeningSequence();
    RunScript("click 164 194\nwait 20000\n");
    // The clock stands: no world event's message takes a click meant for a
    // button.
    GameState.ClockOn = 0;
    GameState.ClockIsRunning = 0;
    std::ofstream r(result);
    r << "start " << GameState.ScreenCode << "\n";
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
            std::string there = OverTheMap(x, y) ? "on the map" : PointerSeen();
            RunScript("move " + std::to_string(kRestX) + " " + std::to_string(kRestY) + "\nwait 600\n");
            r << path.Name << "|" << step.Name << "|screen " << GameState.ScreenCode << "|" << there << "|"
              << PointerSeen() << "\n";
            r.flush();
        }
    }
    Plat_RemovePollHook(HoldPopularityAtZero);
    // The elections the walk held and the ends of the presidency, as the
    // simulation told them.
    for (const char* what : {"election: ", "presidency: "})
        for (size_t at = 0; (at = SIM_Transcript.find(what, at)) != std::string::npos; ++at)
            r << SIM_Transcript.substr(at, SIM_Transcript.find('\n', at) - at) << "\n";
    r.close();
    std::fflush(stdout);
    std::_Exit(0);
}

class PointerWalk : public playerrun::PlayerTest {};

// The crosshair and the pointer at one step, for the parent's check.
std::string CrosshairState()
{
    int x = 0, y = 0;
    MW_CursorPosition(&x, &y);
    return "active " + std::to_string(GameState.CrosshairActive) + " drawn " +
           std::to_string(GameState.CrosshairDrawn) + " at " + std::to_string(GameState.CrosshairX) + "," +
           std::to_string(GameState.CrosshairY) + " pointer " + (MW_CursorLevel() < 0 ? "hidden" : "shown") + " at " +
           std::to_string(x) + "," + std::to_string(y);
}

// Polls during a maps view's opening that found the pointer shown.
int g_shownOpening = 0;
void WatchOpening()
{
    if (MAP_JumpOpening && MW_CursorLevel() >= 0) ++g_shownOpening;
}

// A Gambit at level one, the world map with the pointer resting on Germany;
// the traitor's alarm goes off by the queue; then the pointer onto the map a
// little aside, and off it; then out and in again by the maps door onto
// the regional view; then the world view opened by the jump bar and by the
// door, watched while it opens.
void AlarmChild(const fs::path& result)
{
    playerrun::StartAsPlayer(3);
    std::ofstream r(result);
    RunScript("click 320 290\nwait 15000\n");
    r << "maps " << GameState.ScreenCode << "\n";
    int gx = -1, gy = -1;
    scriptrun::LongestRunMiddle(GERMANY, &gx, &gy);
    RunScript("move " + std::to_string(gx) + " " + std::to_string(gy) + "\nwait 1000\nmove " + std::to_string(gx) +
              " " + std::to_string(gy) + "\n");
    r << "resting " << CrosshairState() << "\n";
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
    playerrun::RunUntil([] { return VRELL_State.AlarmRaised != 0; }, 120000);
    GameState.ClockOn = 0;
    playerrun::RunFor(3000);
    r << "alarm " << int(VRELL_State.AlarmRaised) << " " << CrosshairState() << "\n";
    RunScript("move " + std::to_string(gx + 20) + " " + std::to_string(gy) + "\nwait 1000\nmove " +
              std::to_string(gx + 20) + " " + std::to_string(gy) + "\n");
    r << "aside " << CrosshairState() << "\n";
    RunScript(kToRest + "wait 1000\n" + kToRest);
    r << "off " << PointerSeen() << "\n";
    r << "germany " << gx << "," << gy << "\n";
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
    RunScript(kExit + Click(dx, dy, 9000));
    playerrun::RunFor(2000);
    r << "door " << GameState.ScreenCode << " hover " << GameState.HoverCountry << "\n";
    RunScript("move " + std::to_string(dx + 1) + " " + std::to_string(dy) + "\nwait 1000\nmove " +
              std::to_string(dx + 1) + " " + std::to_string(dy) + "\n");
    r << "moved " << (GameState.HoverCountry == CountryAtPoint(int16_t(dx + 1), int16_t(dy)) ? "lit" : "not lit")
      << " " << GameState.HoverCountry << "\n";
    // The world view opened by the jump bar and by the door.
    RunScript(kWorld);
    Plat_AddPollHook(WatchOpening);
    RunScript(kJumpVortex + kJumpMaps);
    r << "by the jump bar " << GameState.ScreenCode << " shown while opening " << g_shownOpening << "\n";
    g_shownOpening = 0;
    RunScript(kExit + kEnterDoor);
    r << "by the door " << GameState.ScreenCode << " shown while opening " << g_shownOpening << "\n";
    Plat_RemovePollHook(WatchOpening);
}

} // namespace

TEST_F(PointerWalk, ThePointerIsDrawnOnEveryScreenAfterEveryPath)
{
    int status = -1;
    const auto lines = playerrun::LinesOfChild(*this, root_ / "walk.txt", WalkChild, &status);
    EXPECT_EQ(status, 0) << "the child ended early";
    ASSERT_FALSE(lines.empty());
    EXPECT_EQ(lines[0], "start 200");
    size_t i = 1;
    for (const TPath& path : Paths())
        for (const TStep& step : path.Steps) {
            ASSERT_LT(i, lines.size()) << "the walk ended before " << path.Name << ": " << step.Name;
            const std::string want = std::string(path.Name) + "|" + step.Name + "|screen " +
                                     std::to_string(step.Screen);
            const std::string& got = lines[i++];
            EXPECT_EQ(got.substr(0, want.size()), want) << got;
            const bool there = got.find("|drawn|") != std::string::npos || got.find("|on the map|") != std::string::npos;
            EXPECT_TRUE(there && got.size() > 6 && got.substr(got.size() - 6) == "|drawn") << got;
        }
    ASSERT_EQ(lines.size(), i + 4);
    EXPECT_EQ(lines[i], "election: re-elected");
    EXPECT_EQ(lines[i + 1], "election: lost");
    // Unrest at its sixth stage kills; the watch removes.
    EXPECT_EQ(lines[i + 2], "presidency: assassinated");
    EXPECT_EQ(lines[i + 3], "presidency: removed from office");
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
    int status = -1;
    const auto lines = playerrun::LinesOfChild(*this, root_ / "alarm.txt", AlarmChild, &status);
    ASSERT_EQ(status, 0) << "the child ended early";
    ASSERT_EQ(lines.size(), 10u);
    const std::string germany = lines[5].substr(8);
    int gx = 0, gy = 0;
    ASSERT_EQ(std::sscanf(germany.c_str(), "%d,%d", &gx, &gy), 2);
    const std::string aside = std::to_string(gx + 20) + "," + std::to_string(gy);
    EXPECT_EQ(lines[0], "maps 201");
    EXPECT_EQ(lines[1], "resting active 1 drawn 1 at " + germany + " pointer hidden at " + germany);
    const std::string back = "alarm 1 active 1 drawn 1 at " + germany + " pointer hidden";
    EXPECT_EQ(lines[2].substr(0, back.size()), back) << lines[2];
    EXPECT_EQ(lines[3], "aside active 1 drawn 1 at " + aside + " pointer hidden at " + aside);
    EXPECT_EQ(lines[4], "off drawn");
    // The door's click came over no map: resting where it left the pointer
    // lights no country; the first move over the map and a rest light the
    // country under it.
    EXPECT_EQ(lines[6], "door 202 hover -1");
    EXPECT_EQ(lines[7].substr(0, 9), "moved lit") << lines[7];
    // The world view hides the pointer while it is drawn and fades in, and
    // shows it once it stands, whether the jump bar or the door opened it.
    EXPECT_EQ(lines[8], "by the jump bar 201 shown while opening 0");
    EXPECT_EQ(lines[9], "by the door 201 shown while opening 0");
}
