// The advisors' office played in a child process as a player plays it: the
// real start-up on a copy of the installed game, a new world, the pan
// to the advisors' door, and the office's menu driven by an input script on
// the headless clock. A poll hook presses the buttons of the advice window,
// which move with its size, and notes what the office showed; the child
// reports it and the parent checks it.
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "advisors/ADVISOR1.h"
#include "advisors/advcalls.h"
#include "advisors/gestures.h"
#include "advisors/interrupts.h"
#include "engine/VEXILGUI.h"
#include "game/ENTRANC1.h"
#include "game/NIMBRA.h"
#include "game/game_play.h"
#include "game/game_run.h"
#include "game/opening.h"
#include "game/world_setup.h"
#include "platform/headless.h"
#include "platform/framebuf.h"
#include "platform/plat.h"
#include "sectors/hubcalls.h"
#include "sectors/sectorbar.h"
#include "shell/gamestate.h"
#include "sim/simport.h"
#include "tests/hang_guard.h"

namespace fs = std::filesystem;

namespace {

using gamerun::Row;

// What the poll hook saw and did.
struct TWatch {
    int32_t hotSpotCountry = -1; // the concern the first hot spot window showed
    int32_t countryAfterGo = -1; // the current country once "Go To Hot Spot Country" ran
    int goClicks = 0, doItClicks = 0, cancelClicks = 0;
    int32_t suggestion = -2;     // the recommendation heard
    int committed = -1;          // ADV_SuggestionCommitted as last seen in the office
    std::string advisor;         // whose office it was
    uint64_t shownAt = 0;        // when the window was first seen since the last click
} g_watch;

bool Shown(const TPushButton* b) { return b && b->Head.State != CS_HIDDEN; }
void ClickOn(const TPushButton* b)
{
    gameplay::ClickNow(&b->Head);
    g_watch.shownAt = 0;
}

// The advice window's buttons: a hot spot in another country is gone to
// once; a recommended action is done when it can be, else cancelled.
void WatchOffice()
{
    if (GameState.ScreenCode == SCREEN_ADVISORS_OFFICE) {
        g_watch.committed = ADV_SuggestionCommitted;
        if (ADV_CurrentAdvisor) g_watch.advisor = ADV_CurrentAdvisor->FileID;
    }
    if (GameState.ScreenCode != SCREEN_ADVISORS_OFFICE || !Shown(ADV_HotSpotCancel)) {
        g_watch.shownAt = 0;
        return;
    }
    // A click while the window is still being opened would be dropped with
    // the input that came during the opening: the window is left to settle.
    if (g_watch.shownAt == 0) g_watch.shownAt = Plat_NowMicros();
    if (Plat_NowMicros() - g_watch.shownAt < 1500000) return;
    if (ADV_DoItAction == 4) {
        if (g_watch.goClicks == 0 && Shown(ADV_HotSpotDoIt)) {
            g_watch.hotSpotCountry = ADV_HotSpot.Country;
            ++g_watch.goClicks;
            ClickOn(ADV_HotSpotDoIt);
        } else if (g_watch.goClicks > 0) {
            if (g_watch.countryAfterGo < 0) g_watch.countryAfterGo = GameState.CurrentCountry;
            ++g_watch.cancelClicks;
            ClickOn(ADV_HotSpotCancel);
        }
    } else if (ADV_DoItAction == 2) {
        g_watch.suggestion = ADV_Suggestion;
        if (Shown(ADV_HotSpotDoIt)) {
            ++g_watch.doItClicks;
            ClickOn(ADV_HotSpotDoIt);
        } else {
            ++g_watch.cancelClicks;
            ClickOn(ADV_HotSpotCancel);
        }
    }
}

// The virtual host's corner and the Chief of Staff's call button, which lies
// inside it, and the office's menu beneath the host's panel.
struct THostWatch {
    int polls = 0;              // the pointer rested on the call button in the Vortex
    int openOverButton = 0;     // ... with the host's panel open
    int openInCorner = 0;       // the panel seen open off every control of the corner in the Vortex
    int openInOffice = 0;       // the panel seen open over the office
    std::vector<uint8_t> menu;  // the menu's pixels before the panel opened over the office
    int menuChanged = -1;       // after it closed again: 1 when they differ
} g_host;

std::vector<uint8_t> MenuPixels()
{
    std::vector<uint8_t> v;
    const TControl& m = ADV_MenuWindow->Head;
    for (int y = m.Y; y <= m.Y + m.H; ++y)
        v.insert(v.end(), MW_ScreenPixels + y * MW_SCREEN_W + m.X, MW_ScreenPixels + y * MW_SCREEN_W + m.X + m.W + 1);
    return v;
}

void WatchHostCorner()
{
    const TPushButton* chief = AdvisorCallButton(POST_CHIEF_OF_STAFF);
    const int x = GameState.PointerX, y = GameState.PointerY;
    if (GameState.ScreenCode == SCREEN_VORTEX && chief && x >= chief->Head.X && x < chief->Head.X + chief->Head.W &&
        y >= chief->Head.Y && y < chief->Head.Y + chief->Head.H) {
        ++g_host.polls;
        g_host.openOverButton += VirtualHostOpen != 0;
    }
    if (GameState.ScreenCode == SCREEN_VORTEX && x < 10 && y > 450) g_host.openInCorner |= VirtualHostOpen != 0;
    if (GameState.ScreenCode != SCREEN_ADVISORS_OFFICE || !ADV_Greeted || !ADV_MenuWindow->OpenCount) return;
    if (VirtualHostOpen) {
        g_host.openInOffice = 1;
    } else if (!g_host.openInOffice) {
        g_host.menu = MenuPixels();
    } else if (g_host.menuChanged < 0) {
        g_host.menuChanged = MenuPixels() != g_host.menu;
    }
}

// The game in the child on the whole script from its start, the hook
// watching.
void PlayWatched(const std::string& script, void (*watch)())
{
    std::remove("PREZLOG.FIL");
    gameplay::LoadScript(script);
    hangguard::Arm(300, gamerun::CHILD_HUNG);
    Plat_AddPollHook(watch);
    gameplay::StartUpWith({"/s"});
    GameState.GameMode = 0;
    SIM_Transcript.clear();
    SIM_TranscriptOn = 1;
    PlayOpeningSequence();
    RunMainLoop();
}

// The office's hook's notes in the row "office"; each of the office's lines
// of the transcript, in order, a row "said": by the office or the
// recommendation, and its text.
void ReportOffice()
{
    Row("office")
        .Set("advisor", g_watch.advisor)
        .Set("hot spot", g_watch.hotSpotCountry)
        .Set("country after go", g_watch.countryAfterGo)
        .Set("go clicks", g_watch.goClicks)
        .Set("do it clicks", g_watch.doItClicks)
        .Set("suggestion", g_watch.suggestion)
        .Set("committed", g_watch.committed)
        .Set("screen", GameState.ScreenCode);
    size_t at = 0;
    while (at < SIM_Transcript.size()) {
        size_t end = SIM_Transcript.find('\n', at);
        if (end == std::string::npos) end = SIM_Transcript.size();
        const std::string line = SIM_Transcript.substr(at, end - at);
        for (const std::string by : {"office", "recommendation"})
            if (line.rfind(by + ": ", 0) == 0) Row("said").Set("by", by).Set("text", line.substr(by.size() + 2));
        at = end + 1;
    }
}

struct TSaid {
    std::string Name, Expect;
};

class AdvisorsOffice : public gamerun::InstalledGameTest {};

} // namespace

TEST_F(AdvisorsOffice, TheMenuRefusesWhatCannotBeDoneAndCarriesOutTheRecommendation)
{
    // Login, the Presidential Simulator, the pan left to the advisors' door.
    const std::string script = gameplay::kLogin + gameplay::NewWorldClick(1) + R"(wait 20000
click 30 300
wait 8000
click 320 290
wait 15000
# Do Recommended Action before any was heard (its answer stays up until a
# key is pressed)
click 420 260
wait 6000
key Space
wait 2000
# Recommended Action with the United States selected
click 420 238
wait 6000
key Space
wait 2000
# Hot Spots: the hook goes to the hot spot country, then cancels
click 420 194
wait 12000
# Recommended Action for that country, read and clicked away
click 420 238
wait 4000
key Space
wait 3000
# Do Recommended Action: the hook does it (or cancels what cannot be done)
click 420 260
wait 8000
key Space
wait 2000
# and once more, when it is done already
click 420 260
wait 6000
key Space
wait 2000
click 611 454
wait 10000
quit
)";
    const gamerun::TReport rep = game_.Run([&] {
        PlayWatched(script, WatchOffice);
        ReportOffice();
    });

    // The office names the advisor seen (his three-letter code), then
    // answers each request; the recommendation for the hot spot's country
    // was heard between.
    const std::string advisor = rep("office", "advisor");
    EXPECT_EQ(advisor.size(), 3u) << advisor;
    EXPECT_EQ(rep.All("said").size(), 5u) << rep.Names();
    const std::vector<TSaid> said = {
        {"said", "by=office|text=" + advisor},
        {"said", "by=office|text=\"You should first hear my recommended action.\""},
        {"said", "by=office|text=\"With the United States as the current selected country, I am unable to offer a "
                 "recommendation. Please select another country\""},
        {"said", "by=recommendation"},
        {"said", "by=office|text=\"We have already committed to this action.\""}};
    gamerun::ExpectTable(rep, said);
    // "Go To Hot Spot Country" makes the concern's country the current one.
    EXPECT_ROW(rep, "office", "go clicks=1");
    EXPECT_NE(rep("office", "hot spot"), "-1");
    EXPECT_EQ(rep("office", "country after go"), rep("office", "hot spot"));
    // The recommendation for it (in this world an action the window can do)
    // done: a second request is refused.
    const double suggestion = rep.Number("office", "suggestion");
    ASSERT_TRUE(suggestion >= 0 && suggestion <= 25) << suggestion;
    EXPECT_ROW(rep, "office", "do it clicks=1|committed=1");
    EXPECT_NE(rep("office", "screen"), std::to_string(SCREEN_ADVISORS_OFFICE)) << "the exit left the office";
}

// In the Event Vortex the host's corner (0, 407, 90 x 120) covers the Chief
// of Staff's call button: resting on the button leaves the panel shut (the
// button wins), while the rest of the corner still opens it. The button then
// opens the office; there the panel, opened from the corner over the menu and
// closed again, gives back the menu's pixels exactly.
TEST_F(AdvisorsOffice, TheChiefOfStaffsCallButtonWinsOverTheHostsCorner)
{
    // Login as "Ada" (Enter accepts it) and the start menu's Presidential
    // Simulator.
    const std::string script = gameplay::Wait(20000) + gameplay::Type("Ada") + gameplay::Key("Enter") +
                               gameplay::Wait(3500) + gameplay::Click(164, 194, 0, {100, 100}) + R"(wait 20000
# up to the Event Vortex
click 320 40
wait 8000
# the corner off every control, then the Chief of Staff's call button in it
move 8 460
wait 1500
move 42 452
wait 3000
click 42 452
wait 20000
# the panel over the office, and away again
move 8 460
wait 1500
move 265 242
wait 1500
quit
)";
    const gamerun::TReport rep = game_.Run([&] {
        PlayWatched(script, WatchHostCorner);
        Row("host corner")
            .Set("polls on the button", g_host.polls)
            .Set("open over the button", g_host.openOverButton)
            .Set("open in the corner", g_host.openInCorner)
            .Set("open in the office", g_host.openInOffice)
            .Set("menu changed", g_host.menuChanged);
    });
    EXPECT_ROW(rep, "host corner", "open in the corner=1|open over the button=0|open in the office=1|menu changed=0");
    EXPECT_GT(rep.Number("host corner", "polls on the button"), 10) << "the pointer rested on the call button";
}

namespace {

// The Secretary of State's office opened five times through the jump bar
// and left for the maps: per visit, the row "visit <n>" with how often the
// announcement and his post's introduction ("sysin3.cmp") were opened, and
// his count of visits.
void VisitsChild()
{
    worldsetup::StartGame(fs::current_path(), {"/m"}); // the system voices want the sounds on
    worldsetup::NewWorld(11);
    const fs::path log = fs::current_path() / "voices.log";
    TAdvisorProfile* p = ADV_Cabinet[2];
    p->Visits = 0;
    ADV_LastConsultedSlot = 2;
    for (int visit = 1; visit <= 5; ++visit) {
        fs::remove(log);
        ::setenv("VV_FILE_LOG", log.c_str(), 1);
        AdvisorsJumpPoint_CLICK(nullptr);
        ::unsetenv("VV_FILE_LOG");
        int announced = 0, introduced = 0;
        std::ifstream in(log);
        for (std::string line; std::getline(in, line);) {
            for (char& c : line) c = char(std::tolower(static_cast<unsigned char>(c)));
            announced += line.find("\\sysvoice\\sysadv") != std::string::npos;
            introduced += line.find("\\sysvoice\\sysin3.cmp") != std::string::npos;
        }
        Row("visit " + std::to_string(visit))
            .Set("screen", GameState.ScreenCode)
            .Set("announced", announced)
            .Set("introduced", introduced)
            .Set("visits", p->Visits);
        MapsJumpPoint_CLICK(nullptr);
    }
}

class AdvisorsOfficeVisits : public gamerun::GameDirTest {};

} // namespace

// Every visit plays the advisor's announcement and counts the visit; the
// post's introduction follows while the count is now below 4: on visits 1,
// 2 and 3, not on 4 and 5.
TEST_F(AdvisorsOfficeVisits, TheIntroductionPlaysOnTheFirstThreeVisitsOnly)
{
    const gamerun::TReport rep = game_.Run(VisitsChild);
    const int introduced[5] = {1, 1, 1, 0, 0};
    for (int v = 1; v <= 5; ++v)
        EXPECT_ROW(rep, "visit " + std::to_string(v), {{"screen", SCREEN_ADVISORS_OFFICE},
                                                       {"announced", 1},
                                                       {"introduced", introduced[v - 1]},
                                                       {"visits", v}});
}

namespace {

// A new world's Secretary of State, greeting as his office opens; true once
// the greeting's gesture has ended.
bool OpenTheGreetingOffice()
{
    worldsetup::StartGame(fs::current_path(), {"/m"});
    worldsetup::NewWorld(11);
    ADV_LastConsultedSlot = 2;
    ADV_GreetOnOpen = 1;
    AdvisorsJumpPoint_CLICK(nullptr);
    return gameplay::RunUntil([] { return !ADV_GestureScript; }, 60000);
}

// The Secretary of State greets on opening his office; then, the office left
// at rest (no press), his AT REST gesture comes once his idle delay, 7000
// ticks, has passed since the greeting's own gesture ended: the row "rest".
void RestChild()
{
    const bool settled = OpenTheGreetingOffice();
    const uint32_t from = SOSClock;
    const bool gestured = gameplay::RunUntil([] { return ADV_GestureScript != nullptr; }, 15000);
    Row("rest")
        .Set("screen", GameState.ScreenCode)
        .Set("settled", settled)
        .Set("gestured", gestured)
        .Set("after", SOSClock - from);
}

// The Secretary of State's office left at rest after his greeting: his AT
// REST gesture waits his idle delay, 7000 ticks, after the last pass that
// took a press with the left button down. A press on an empty point of the
// office comes a second after the greeting's gesture ended; the button is
// held while the pointer moves two seconds later (a move is no press) and
// let go: the row "rest", with the ticks from the greeting to the press.
void PressChild()
{
    const bool settled = OpenTheGreetingOffice();
    int px = -1, py = -1;
    for (int y = 20; y < 460 && px < 0; y += 4)
        for (int x = 20; x < 620 && px < 0; x += 4)
            if (!FindZoneAt(GUI_ScreenStack, x, y) && !FindControlAt(GUI_ScreenStack, x, y)) px = x, py = y;
    if (px < 0) {
        Row("no empty point");
        return;
    }
    // The press is taken in the pass right after the script gives it.
    gameplay::LoadScript("wait 1000\n" + gameplay::Move(px, py) + "press\n");
    const uint32_t greeted = SOSClock;
    gameplay::RunUntil([] { return Headless_ScriptFinished(); }, 5000);
    const uint32_t pressed = SOSClock;
    gameplay::LoadScript("wait 2000\n" + gameplay::Move(px + 4, py) + "wait 100\nrelease\nwait 20000\ntype\n");
    const bool gestured = gameplay::RunUntil([] { return ADV_GestureScript != nullptr; }, 15000);
    Row("rest")
        .Set("screen", GameState.ScreenCode)
        .Set("settled", settled)
        .Set("gestured", gestured)
        .Set("after", SOSClock - pressed)
        .Set("waited", pressed - greeted);
}

// The office, the greeting's gesture over, the AT REST gesture come 7000
// ticks after what it waits from, with the loop's step of 8 ticks at most
// on top.
void ExpectRestGesture(const gamerun::TReport& rep)
{
    EXPECT_ROW(rep, "rest", {{"screen", SCREEN_ADVISORS_OFFICE}, {"settled", 1}, {"gestured", 1}});
    EXPECT_GE(rep.Number("rest", "after"), 7000);
    EXPECT_LE(rep.Number("rest", "after"), 7008);
}

} // namespace

TEST_F(AdvisorsOfficeVisits, AnAdvisorLeftAtRestGesturesAfterHisIdleDelay)
{
    // The delay counted from the end of the greeting's gesture.
    ExpectRestGesture(game_.Run(RestChild));
}

TEST_F(AdvisorsOfficeVisits, AnAdvisorsRestGestureWaitsHisIdleDelayAfterAPress)
{
    const gamerun::TReport rep = game_.Run(PressChild);
    // Counted from the press; not 7000 after the greeting (the press
    // unheeded) nor 7000 after the move with the button held.
    ExpectRestGesture(rep);
    EXPECT_GE(rep.Number("rest", "waited"), 900);
}
