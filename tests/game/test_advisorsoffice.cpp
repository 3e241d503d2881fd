// The advisors' office played in a child process as a player plays it: the
// real start-up on a copy of the installed game, a new world, the pan
// to the advisors' door, and the office's menu driven by an input script on
// the headless clock. A poll hook presses the buttons of the advice window,
// which move with its size, and notes what the office showed; the child
// reports it and the parent checks it.
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include "advisors/ADVISOR1.h"
#include "advisors/advcalls.h"
#include "advisors/gestures.h"
#include "advisors/interrupts.h"
#include "engine/VEXILGUI.h"
#include "game/ENTRANC1.h"
#include "game/NIMBRA.h"
#include "game/e2e_fixture.h"
#include "game/opening.h"
#include "game/player_run.h"
#include "game/world_run.h"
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

using e2e::BuildDir;

// What the poll hook saw and did.
struct TWatch {
    int32_t hotSpotCountry = -1; // the concern the first hot spot window showed
    int32_t countryAfterGo = -1; // the current country once "Go To Hot Spot Country" ran
    int goClicks = 0, doItClicks = 0, cancelClicks = 0;
    int32_t suggestion = -2;     // the recommendation heard
    int committed = -1;          // ADV_SuggestionCommitted as last seen in the office
    uint64_t shownAt = 0;        // when the window was first seen since the last click
} g_watch;

bool Shown(const TPushButton* b) { return b && b->Head.State != CS_HIDDEN; }
void ClickOn(const TPushButton* b)
{
    Headless_Click(b->Head.X + b->Head.W / 2, b->Head.Y + b->Head.H / 2);
    g_watch.shownAt = 0;
}

// The advice window's buttons: a hot spot in another country is gone to
// once; a recommended action is done when it can be, else cancelled.
void WatchOffice()
{
    if (GameState.ScreenCode == SCREEN_ADVISORS_OFFICE) g_watch.committed = ADV_SuggestionCommitted;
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

class AdvisorsOffice : public e2e::InstalledGameTest {
protected:
    // The game in a child with the script; the office's transcript lines and
    // the hook's notes come back.
    std::string Run(const std::string& script, int* status, void (*watch)() = WatchOffice)
    {
        fs::path out = root_ / "report.txt";
        pid_t pid = ::fork();
        if (pid == 0) {
            if (!EnterChild()) std::_Exit(120);
            std::remove("PREZLOG.FIL");
            char a0[] = "vv", a1[] = "/s";
            char* argv[] = {a0, a1, nullptr};
            if (Headless_SetScript(script.c_str()) != 0) std::_Exit(123);
            hangguard::Arm(300, 125); // a run that hangs ends here
            Plat_AddPollHook(watch);
            StartUp(2, argv);
            GameState.GameMode = 0;
            SIM_Transcript.clear();
            SIM_TranscriptOn = 1;
            PlayOpeningSequence();
            RunMainLoop();
            std::ofstream r(out);
            r << "hotSpotCountry " << g_watch.hotSpotCountry << "\n";
            r << "countryAfterGo " << g_watch.countryAfterGo << "\n";
            r << "goClicks " << g_watch.goClicks << "\n";
            r << "doItClicks " << g_watch.doItClicks << "\n";
            r << "suggestion " << g_watch.suggestion << "\n";
            r << "committed " << g_watch.committed << "\n";
            r << "screen " << GameState.ScreenCode << "\n";
            r << "hostPolls " << g_host.polls << "\n";
            r << "hostOverButton " << g_host.openOverButton << "\n";
            r << "hostInCorner " << g_host.openInCorner << "\n";
            r << "hostInOffice " << g_host.openInOffice << "\n";
            r << "menuChanged " << g_host.menuChanged << "\n";
            r << "--\n";
            // The office's own lines of the transcript.
            size_t at = 0;
            while (at < SIM_Transcript.size()) {
                size_t end = SIM_Transcript.find('\n', at);
                if (end == std::string::npos) end = SIM_Transcript.size();
                std::string line = SIM_Transcript.substr(at, end - at);
                if (line.rfind("office: ", 0) == 0 || line.rfind("recommendation: ", 0) == 0) r << line << "\n";
                at = end + 1;
            }
            r.close();
            std::fflush(stdout);
            std::_Exit(0);
        }
        int st = 0;
        ::waitpid(pid, &st, 0);
        *status = WIFEXITED(st) ? WEXITSTATUS(st) : -1;
        std::ifstream in(out, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }
};

std::map<std::string, std::string> Notes(const std::string& report)
{
    std::map<std::string, std::string> m;
    size_t at = 0;
    while (at < report.size()) {
        size_t end = report.find('\n', at);
        std::string line = report.substr(at, end - at);
        if (line == "--") break;
        size_t sp = line.find(' ');
        m[line.substr(0, sp)] = line.substr(sp + 1);
        at = end + 1;
    }
    return m;
}

// The office's lines of the report, in order.
std::vector<std::string> Lines(const std::string& report)
{
    std::vector<std::string> v;
    size_t at = report.find("--\n");
    if (at == std::string::npos) return v;
    at += 3;
    while (at < report.size()) {
        size_t end = report.find('\n', at);
        v.push_back(report.substr(at, end - at));
        at = end + 1;
    }
    return v;
}

} // namespace

TEST_F(AdvisorsOffice, TheMenuRefusesWhatCannotBeDoneAndCarriesOutTheRecommendation)
{
    // Login, the Presidential Simulator, the pan left to the advisors' door.
    const std::string script = R"(
wait 20000
type Ada
key Enter
wait 500
move 143 297
wait 3000
click 164 194
wait 20000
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
    int status = -1;
    const std::string report = Run(script, &status);
    ASSERT_EQ(status, 0) << "the child ended early";
    std::map<std::string, std::string> n = Notes(report);
    const std::vector<std::string> lines = Lines(report);
    ASSERT_GE(lines.size(), 4u) << report;

    // The office names the advisor seen, then answers each request.
    EXPECT_EQ(lines[0].rfind("office: ", 0), 0u);
    EXPECT_EQ(lines[0].size(), 11u) << "a three-letter code: " << lines[0];
    EXPECT_EQ(lines[1], "office: \"You should first hear my recommended action.\"");
    EXPECT_EQ(lines[2], "office: \"With the United States as the current selected country, I am unable to offer a "
                        "recommendation. Please select another country\"");
    // "Go To Hot Spot Country" makes the concern's country the current one.
    EXPECT_EQ(n["goClicks"], "1");
    EXPECT_NE(n["hotSpotCountry"], "-1");
    EXPECT_EQ(n["countryAfterGo"], n["hotSpotCountry"]);
    // The recommendation for it was heard (in this world an action the
    // window can do), then done: a second request is refused.
    EXPECT_EQ(lines[3].rfind("recommendation: ", 0), 0u) << lines[3];
    const int suggestion = std::stoi(n["suggestion"]);
    ASSERT_TRUE(suggestion >= 0 && suggestion <= 25) << suggestion;
    EXPECT_EQ(n["doItClicks"], "1");
    EXPECT_EQ(n["committed"], "1");
    ASSERT_EQ(lines.size(), 5u) << report;
    EXPECT_EQ(lines[4], "office: \"We have already committed to this action.\"");
    EXPECT_NE(n["screen"], std::to_string(SCREEN_ADVISORS_OFFICE)) << "the exit left the office";
}

// In the Event Vortex the host's corner (0, 407, 90 x 120) covers the Chief
// of Staff's call button: resting on the button leaves the panel shut (the
// button wins), while the rest of the corner still opens it. The button then
// opens the office; there the panel, opened from the corner over the menu and
// closed again, gives back the menu's pixels exactly.
TEST_F(AdvisorsOffice, TheChiefOfStaffsCallButtonWinsOverTheHostsCorner)
{
    const std::string script = std::string("wait 20000\n") + e2e::kLoginAndNewWorld + R"(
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
    int status = -1;
    const std::string report = Run(script, &status, WatchHostCorner);
    ASSERT_EQ(status, 0) << "the child ended early";
    std::map<std::string, std::string> n = Notes(report);
    EXPECT_EQ(n["hostInCorner"], "1");
    EXPECT_GT(std::stoi(n["hostPolls"]), 10) << "the pointer rested on the call button";
    EXPECT_EQ(n["hostOverButton"], "0");
    EXPECT_EQ(n["hostInOffice"], "1");
    EXPECT_EQ(n["menuChanged"], "0");
}

namespace {

// The Secretary of State's office opened five times through the jump bar
// and left for the maps: per visit, how often the announcement and his post's
// introduction ("sysin3.cmp") were opened, and his count of visits.
[[noreturn]] void VisitsChild(const fs::path& dir, const fs::path& result)
{
    worldrun::StartGame(dir, {"/m"}); // the system voices want the sounds on
    worldrun::NewWorld(11);
    const fs::path log = dir / "voices.log";
    std::ofstream r(result);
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
        r << "visit " << visit << " screen " << GameState.ScreenCode << " announced " << announced << " introduced "
          << introduced << " visits " << int(p->Visits) << "\n";
        MapsJumpPoint_CLICK(nullptr);
    }
    r.close();
    std::_Exit(0);
}

} // namespace

// Every visit plays the advisor's announcement and counts the visit; the
// post's introduction follows while the count is now below 4: on visits 1,
// 2 and 3, not on 4 and 5.
TEST(AdvisorsOfficeVisits, TheIntroductionPlaysOnTheFirstThreeVisitsOnly)
{
    if (!worldrun::HasGameDir(VV_GAMEDIR)) GTEST_SKIP() << "no game directory built at " << VV_GAMEDIR;
    int status = -1;
    const std::vector<std::string> lines = worldrun::LinesOfChild(VV_GAMEDIR, "visits", VisitsChild, &status);
    ASSERT_EQ(status, 0) << "the child ended early";
    ASSERT_EQ(lines.size(), 5u);
    const int introduced[5] = {1, 1, 1, 0, 0};
    for (int v = 1; v <= 5; ++v) {
        auto f = worldrun::Fields(lines[size_t(v - 1)]);
        EXPECT_EQ(f["screen"], std::to_string(SCREEN_ADVISORS_OFFICE)) << lines[size_t(v - 1)];
        EXPECT_EQ(f["announced"], "1") << lines[size_t(v - 1)];
        EXPECT_EQ(f["introduced"], std::to_string(introduced[v - 1])) << lines[size_t(v - 1)];
        EXPECT_EQ(f["visits"], std::to_string(v)) << lines[size_t(v - 1)];
    }
}

namespace {

// A new world's Secretary of State, greeting as his office opens; true once
// the greeting's gesture has ended.
bool OpenTheGreetingOffice(const fs::path& dir)
{
    worldrun::StartGame(dir, {"/m"});
    worldrun::NewWorld(11);
    ADV_LastConsultedSlot = 2;
    ADV_GreetOnOpen = 1;
    AdvisorsJumpPoint_CLICK(nullptr);
    return playerrun::RunUntil([] { return !ADV_GestureScript; }, 60000);
}

// The Secretary of State greets on opening his office; then, the office left
// at rest (no press), his AT REST gesture comes once his idle delay, 7000
// ticks, has passed since the greeting's own gesture ended.
[[noreturn]] void RestChild(const fs::path& dir, const fs::path& result)
{
    const bool settled = OpenTheGreetingOffice(dir);
    std::ofstream r(result);
    const uint32_t from = SOSClock;
    const bool gestured = playerrun::RunUntil([] { return ADV_GestureScript != nullptr; }, 15000);
    r << "screen " << GameState.ScreenCode << " settled " << settled << " gestured " << gestured << " after "
      << (SOSClock - from) << "\n";
    r.close();
    std::_Exit(0);
}

// The Secretary of State's office left at rest after his greeting: his AT
// REST gesture waits his idle delay, 7000 ticks, after the last pass that
// took a press with the left button down. A press on an empty point of the
// office comes a second after the greeting's gesture ended; the button is
// held while the pointer moves two seconds later (a move is no press) and
// let go.
[[noreturn]] void PressChild(const fs::path& dir, const fs::path& result)
{
    const bool settled = OpenTheGreetingOffice(dir);
    std::ofstream r(result);
    int px = -1, py = -1;
    for (int y = 20; y < 460 && px < 0; y += 4)
        for (int x = 20; x < 620 && px < 0; x += 4)
            if (!FindZoneAt(GUI_ScreenStack, x, y) && !FindControlAt(GUI_ScreenStack, x, y)) px = x, py = y;
    const std::string at = std::to_string(px) + " " + std::to_string(py) + "\n";
    const std::string held = std::to_string(px + 4) + " " + std::to_string(py) + "\n";
    // The press is taken in the pass right after the script gives it.
    if (px < 0 || Headless_SetScript(("wait 1000\nmove " + at + "press\n").c_str()) != 0) std::_Exit(3);
    const uint32_t greeted = SOSClock;
    playerrun::RunUntil([] { return Headless_ScriptFinished(); }, 5000);
    const uint32_t pressed = SOSClock;
    if (Headless_SetScript(("wait 2000\nmove " + held + "wait 100\nrelease\nwait 20000\ntype\n").c_str()) != 0)
        std::_Exit(4);
    const bool gestured = playerrun::RunUntil([] { return ADV_GestureScript != nullptr; }, 15000);
    r << "screen " << GameState.ScreenCode << " settled " << settled << " gestured " << gestured << " after "
      << (SOSClock - pressed) << " waited " << (pressed - greeted) << "\n";
    r.close();
    std::_Exit(0);
}

// A rest child's line: the office, the greeting's gesture over, the AT REST
// gesture come 7000 ticks after what it waits from, with the loop's step of
// 8 ticks at most on top.
void ExpectRestGesture(const std::vector<std::string>& lines, int status)
{
    ASSERT_EQ(status, 0) << "the child ended early";
    ASSERT_EQ(lines.size(), 1u);
    auto f = worldrun::Fields(lines[0]);
    EXPECT_EQ(f["screen"], std::to_string(SCREEN_ADVISORS_OFFICE)) << lines[0];
    EXPECT_EQ(f["settled"], "1") << lines[0];
    EXPECT_EQ(f["gestured"], "1") << lines[0];
    EXPECT_GE(std::stoi(f["after"]), 7000) << lines[0];
    EXPECT_LE(std::stoi(f["after"]), 7008) << lines[0];
}

} // namespace

TEST(AdvisorsOfficeVisits, AnAdvisorLeftAtRestGesturesAfterHisIdleDelay)
{
    if (!worldrun::HasGameDir(VV_GAMEDIR)) GTEST_SKIP() << "no game directory built at " << VV_GAMEDIR;
    int status = -1;
    // The delay counted from the end of the greeting's gesture.
    const std::vector<std::string> lines = worldrun::LinesOfChild(VV_GAMEDIR, "rest", RestChild, &status);
    ExpectRestGesture(lines, status);
}

TEST(AdvisorsOfficeVisits, AnAdvisorsRestGestureWaitsHisIdleDelayAfterAPress)
{
    if (!worldrun::HasGameDir(VV_GAMEDIR)) GTEST_SKIP() << "no game directory built at " << VV_GAMEDIR;
    int status = -1;
    const std::vector<std::string> lines = worldrun::LinesOfChild(VV_GAMEDIR, "restpress", PressChild, &status);
    // Counted from the press; not 7000 after the greeting (the press
    // unheeded) nor 7000 after the move with the button held.
    ExpectRestGesture(lines, status);
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_GE(std::stoi(worldrun::Fields(lines[0])["waited"]), 900) << lines[0];
}
