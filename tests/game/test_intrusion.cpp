// The intrusion played in a child process as a player plays it: the real
// start-up on a copy of the built game directory, a VexilVrell Gambit, the
// advisors' door and office, and a click beside the advisor before he
// greets. A poll hook then goes through the rooms: over a clue (the
// cursor and hover sound of its hot spot, then the pointer again away from
// it), to the terminal and the right password, the dossier and the exit; or
// it waits for the countdown. The child reports and the parent checks.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include "advisors/ADVISOR1.h"
#include "advisors/gestures.h"
#include "engine/VEXILGUI.h"
#include "game/ENTRANC1.h"
#include "game/NIMBRA.h"
#include "game/opening.h"
#include "platform/dos.h"
#include "platform/headless.h"
#include "platform/plat.h"
#include "shell/gamestate.h"
#include "sectors/hubcalls.h"
#include "shell/cabinet.h"
#include "sim/QSTUFF.h"
#include "sim/simservices.h"
#include "traitor/INTRUDE.h"
#include "tests/hang_guard.h"
#include "tests/scoped_zone.h"

namespace fs = std::filesystem;

namespace {

fs::path BuildDir() { return fs::read_symlink("/proc/self/exe").parent_path().parent_path(); }

struct TPlay {
    bool wait = false; // leave the intruder to the countdown
    bool marsh = false; // break into Helena Marsh's office and walk her rooms
    int step = 0;
    int hotX = 0, hotY = 0; // the click beside the advisor that broke in
    uint64_t at = 0;   // when the step began
    std::map<std::string, long> seen;
} g_play;

void Next(int step)
{
    g_play.step = step;
    g_play.at = Plat_NowMicros();
}
bool After(uint64_t ms) { return Plat_NowMicros() - g_play.at >= ms * 1000; }
int Scandals()
{
    int n = 0;
    for (int i = 0; i < QSTUFF_QueueCount; ++i) n += QSTUFF_Queue[i].EventType == ET_SCANDAL;
    return n;
}

void Play()
{
    TPlay& p = g_play;
    const int32_t code = GameState.ScreenCode;
    switch (p.step) {
    case 0: // the hub's first door: pan to the advisors' door
        if (code == SCREEN_MAPS_DOOR && After(3000)) {
            Headless_Click(30, 300);
            Next(1);
        } else if (code != SCREEN_MAPS_DOOR) {
            p.at = Plat_NowMicros();
        }
        break;
    case 1:
        if (code == SCREEN_ADVISORS_DOOR && After(6000)) {
            Headless_Click(320, 290);
            Next(2);
        }
        break;
    case 2: // the office, its advisor waiting to be clicked: beside him
        if (p.marsh && code == SCREEN_ADVISORS_OFFICE && After(12000) && ADV_CurrentAdvisor &&
            std::strcmp(ADV_CurrentAdvisor->FileID, "orv") != 0) {
            // Her office by her call button.
            for (int i = 0; i < CABINET_POSTS; ++i)
                if (ADV_Cabinet[i] && std::strcmp(ADV_Cabinet[i]->FileID, "orv") == 0 && MAP_CallButtonGroup &&
                    MAP_CallButtonGroup->Members[i]) {
                    const TControl* b = &MAP_CallButtonGroup->Members[i]->Head;
                    Headless_Click(b->X + b->W / 2, b->Y + b->H / 2);
                    p.at = Plat_NowMicros();
                    break;
                }
            break;
        }
        if (code == SCREEN_ADVISORS_OFFICE && After(12000) && ADV_CurrentAdvisor && !ADV_Greeted) {
            for (int y = 40; y < 400 && p.step == 2; y += 20)
                for (int x = 20; x < 520 && p.step == 2; x += 20)
                    if (ADV_IntrusionHotSpot && FindControlAt(GUI_ScreenStack, x, y) == &ADV_IntrusionHotSpot->Head) {
                        p.seen["advisor"] = ADV_CurrentAdvisor->ID;
                        p.seen["scandalsBefore"] = Scandals();
                        p.hotX = x, p.hotY = y;
                        Headless_Click(x, y);
                        Next(3);
                    }
        }
        break;
    case 3: // in the rooms: over the way to the next screen, the first hot spot
        if (code == SCREEN_INTRUSION_ROOM && After(4000) && GUI_CursorShape != CURSOR_BUSY) {
            p.seen["entered"] = 1;
            Headless_MoveMouse(75, 210);
            Next(40);
        }
        break;
    case 40: // then over the first clue of the office
        if (After(600) && p.marsh) {
            Headless_Click(75, 210);
            Next(50);
        } else if (After(600)) {
            p.seen["wayCursor"] = GUI_CursorShape;
            Headless_MoveMouse(250, 435);
            Next(4);
        }
        break;
    case 4:
        if (After(600)) {
            p.seen["clueCursor"] = GUI_CursorShape;
            p.seen["clueKind"] = INTRUDE_CursorKind;
            p.seen["hoverArmed"] = INTRUDE_HoverArmed;
            Headless_MoveMouse(150, 200);
            Next(5);
        }
        break;
    case 5:
        if (After(600)) {
            p.seen["awayCursor"] = GUI_CursorShape;
            p.seen["awayArmed"] = INTRUDE_HoverArmed;
            if (p.wait) {
                Next(20);
                break;
            }
            Headless_Click(400, 200);
            Next(60);
        }
        break;
    case 60: // the terminal speaks: meanwhile the pointer goes over the clue
        if (code == SCREEN_INTRUSION_ROOM && INTRUDE_PasswordButtons[0] &&
            INTRUDE_PasswordButtons[0]->Head.State != CS_HIDDEN) {
            Headless_MoveMouse(250, 435);
            Next(61);
        }
        break;
    case 61: // the voice over, the pointer resting there
        if (After(8000)) {
            p.seen["voiceClueCursor"] = GUI_CursorShape;
            p.seen["voiceClueArmed"] = INTRUDE_HoverArmed;
            Next(6);
        }
        break;
    case 50: // her second room: over the way to the third, then a bare point
        if (code == SCREEN_INTRUSION_ROOM && INTRUDE_RoomScreen == 1 && After(4000) && GUI_CursorShape != CURSOR_BUSY) {
            Headless_MoveMouse(380, 140);
            Next(51);
        }
        break;
    case 51:
        if (After(600)) {
            p.seen["marshWayCursor"] = GUI_CursorShape;
            Headless_MoveMouse(250, 380);
            Next(52);
        }
        break;
    case 52:
        if (After(600)) {
            p.seen["marshBareCursor"] = GUI_CursorShape;
            Next(9);
        }
        break;
    case 6: // the terminal's buttons, the right password
        if (After(8000) && INTRUDE_Advisor && INTRUDE_PasswordButtons[0] &&
            INTRUDE_PasswordButtons[0]->Head.State != CS_HIDDEN) {
            const TPushButton* b = INTRUDE_PasswordButtons[INTRUDE_Advisor->RealPasswordIndex];
            Headless_Click(b->Head.X + 10, b->Head.Y + 10);
            Next(7);
        }
        break;
    case 7:
        if (code == SCREEN_INTRUSION_DOSSIER && After(1000)) {
            p.seen["breached"] = INTRUDE_Advisor ? INTRUDE_Advisor->FirewallBreached : -1;
            p.seen["dossierLines"] = INTRUDE_DossierCount;
            Headless_Click(590, 450);
            Next(8);
        }
        break;
    case 8:
    case 20:
        if (code == SCREEN_ADVISORS_OFFICE && ADV_CurrentAdvisor) {
            p.seen["back"] = 1;
            Next(30);
        } else if (p.step == 20 && After(60000)) {
            p.seen["stillInside"] = code >= 800 && code <= 806;
            p.seen["countdownOn"] = INTRUDE_CountdownOn;
            p.seen["warningsLeft"] = INTRUDE_WarningsLeft;
            p.seen["limit"] = GameState.IntrusionTimeLimit;
            p.seen["toDeadline"] = long(int32_t(INTRUDE_Deadline - SOSClock));
            Next(9);
        }
        break;
    case 30: // the office settled again
        if (After(8000) && ADV_CurrentAdvisor) {
            p.seen["greeted"] = ADV_Greeted;
            p.seen["lastIntrusion"] = ADV_CurrentAdvisor->LastIntrusion != 0;
            p.seen["scandalsAfter"] = Scandals();
            if (p.wait) {
                Next(9);
                break;
            }
            // Beside him again the same day: refused.
            Headless_Click(p.hotX, p.hotY);
            Next(31);
        }
        break;
    case 31:
        if (After(8000)) {
            p.seen["refusedScreen"] = code;
            p.seen["refusedCursor"] = GUI_CursorShape;
            Next(9);
        }
        break;
    case 9:
        if (After(2000)) {
            Plat_RequestQuit();
            Next(10);
        }
        break;
    default: break;
    }
}

class Intrusion : public ::testing::Test {
protected:
    fs::path root_, dir_;
    void SetUp() override
    {
        if (!fs::exists(BuildDir() / "gamedir" / "vexflics" / "clue_bkg.flc")) GTEST_SKIP() << "the game directory is not built";
        root_ = fs::temp_directory_path() / ("vv_intrusion_" + std::to_string(::getpid()) + "_" +
                                            ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(root_);
        dir_ = root_ / "game";
        fs::create_directories(dir_);
        for (const fs::directory_entry& e : fs::directory_iterator(BuildDir() / "gamedir")) {
            if (e.is_directory()) fs::create_directory_symlink(e.path(), dir_ / e.path().filename());
            else fs::copy_file(e.path(), dir_ / e.path().filename());
        }
    }
    void TearDown() override
    {
        if (!root_.empty() && !HasFailure()) fs::remove_all(root_);
        else if (!root_.empty()) std::printf("kept %s\n", root_.c_str());
    }

    std::map<std::string, long> Run(bool wait, const char* switchArg, int* status, bool marsh = false)
    {
        fs::path out = root_ / "report.txt";
        pid_t pid = ::fork();
        if (pid == 0) {
            if (::chdir(dir_.c_str()) != 0) std::_Exit(120);
            ::setenv("VV_DRIVE_D", (BuildDir() / "cd").c_str(), 1);
            Dos_ResetDrives(); // not as an earlier test of this process left them
            testzone::SetZone(testzone::kGameZone); // nor the machine's zone
            if (!std::freopen((root_ / "child.log").c_str(), "w", stdout)) std::_Exit(121);
            std::remove("PREZLOG.FIL");
            char a0[] = "vv", a1[] = "/s", a2[8] = "";
            std::snprintf(a2, sizeof a2, "%s", switchArg ? switchArg : "");
            char* argv[] = {a0, a1, switchArg ? a2 : nullptr, nullptr};
            Plat_Shutdown();
            Plat_SelectBackend(PLAT_BACKEND_HEADLESS);
            if (Plat_Init() != 0) std::_Exit(122);
            // Login, a new world, the Gambit; the hook plays on from the hub.
            if (Headless_SetScript("wait 20000\ntype Ada\nkey Enter\nwait 500\nmove 143 297\nwait 3000\n"
                                   "click 164 114\nwait 400000\nquit\n") != 0)
                std::_Exit(123);
            hangguard::Arm(300, 125); // a run that hangs ends here
            g_play = TPlay{};
            g_play.wait = wait;
            g_play.marsh = marsh;
            Plat_AddPollHook(Play);
            StartUp(switchArg ? 3 : 2, argv);
            GameState.GameMode = 0;
            PlayOpeningSequence();
            RunMainLoop();
            std::ofstream r(out);
            for (const auto& [k, v] : g_play.seen) r << k << " " << v << "\n";
            r << "step " << g_play.step << "\n";
            r.close();
            std::fflush(stdout);
            std::_Exit(0);
        }
        int st = 0;
        ::waitpid(pid, &st, 0);
        *status = WIFEXITED(st) ? WEXITSTATUS(st) : -1;
        std::map<std::string, long> rep;
        std::ifstream in(out);
        std::string k;
        long v;
        while (in >> k >> v) rep[k] = v;
        return rep;
    }
};

} // namespace

// Won: the clue's hot spot shows its cursor (kind 6 is shape 5) and arms the
// hover sound; away from it the pointer is back and the sound re-armed; the
// right password breaks the firewall and opens the dossier; the exit brings
// the office back, the advisor still to be greeted, nothing queued.
TEST_F(Intrusion, ThePlayerBreaksInReadsTheDossierAndLeaves)
{
    int status = -1;
    auto r = Run(false, nullptr, &status);
    ASSERT_EQ(status, 0) << "the child ended early";
    ASSERT_EQ(r["entered"], 1) << "step " << r["step"];
    // Every office's first screen has its way on (20, 60, 110 x 300) as
    // hot spot 0, of cursor kind 4: the arrow left, shape 4.
    EXPECT_EQ(r["wayCursor"], 4);
    EXPECT_EQ(r["clueCursor"], 5);
    EXPECT_EQ(r["clueKind"], 6);
    EXPECT_EQ(r["hoverArmed"], 1);
    EXPECT_EQ(r["awayCursor"], 0);
    EXPECT_EQ(r["awayArmed"], -1);
    // Moved onto the clue while the terminal's voice speaks, the pointer
    // rests there with the clue's cursor and its sound armed.
    EXPECT_EQ(r["voiceClueCursor"], 5);
    EXPECT_EQ(r["voiceClueArmed"], 1);
    EXPECT_EQ(r["breached"], 1);
    EXPECT_GT(r["dossierLines"], 0);
    ASSERT_EQ(r["back"], 1);
    EXPECT_EQ(r["greeted"], 0);
    EXPECT_EQ(r["lastIntrusion"], 1);
    EXPECT_EQ(r["scandalsAfter"], r["scandalsBefore"]);
    // A second break-in the same game day is refused: the office stays (701)
    // and, the advisor still to be greeted, the pointer beside him is the
    // intrusion's cursor, shape 6.
    EXPECT_EQ(r["refusedScreen"], 701);
    EXPECT_EQ(r["refusedCursor"], 6);
}

// Caught: left in the rooms the President is found out after the warnings;
// the office comes back with the advisor greeting at once, scandals queued.
// With the time limit off (switch /t) nothing ever comes to an end.
TEST_F(Intrusion, TheCountdownEndsItUnlessTheLimitIsOff)
{
    int status = -1;
    auto r = Run(true, nullptr, &status);
    ASSERT_EQ(status, 0) << "the child ended early";
    ASSERT_EQ(r["entered"], 1) << "step " << r["step"];
    ASSERT_EQ(r["back"], 1);
    EXPECT_EQ(r["greeted"], 1);
    EXPECT_GT(r["scandalsAfter"], r["scandalsBefore"]);

    r = Run(true, "/t", &status);
    ASSERT_EQ(status, 0) << "the child ended early";
    ASSERT_EQ(r["entered"], 1) << "step " << r["step"];
    EXPECT_EQ(r["back"], 0);
    EXPECT_EQ(r["stillInside"], 1);
}

// Helena Marsh's second room has a way on to a third (300, 60, 160 x 160) of
// cursor kind 1, shape 1; stepped off it onto a bare point the pointer comes
// back (shape 0).
TEST_F(Intrusion, TheWayOfCursorKindOneGivesThePointerBackWhenLeft)
{
    int status = -1;
    auto r = Run(false, nullptr, &status, true);
    ASSERT_EQ(status, 0) << "the child ended early";
    ASSERT_EQ(r["entered"], 1) << "step " << r["step"];
    EXPECT_EQ(r["marshWayCursor"], 1);
    EXPECT_EQ(r["marshBareCursor"], 0);
}
