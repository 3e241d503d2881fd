// A new world in each game mode, started the way a player starts it: the
// real start-up on a copy of the built game directory, the login and the
// start menu driven by an input script on the headless clock. Each run is a
// child process (the start-up builds the game's screens once per process);
// the child reports what the new world became and the parent checks it.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include "advisors/advcalls.h"
#include "shell/cabinet.h"
#include "platform/dos.h"
#include "platform/headless.h"
#include "platform/plat.h"
#include "game/ENTRANC1.h"
#include "game/NIMBRA.h"
#include "shell/gamestate.h"
#include "game/login.h"
#include "game/opening.h"
#include "game/startmenu.h"
#include "sim/savedworld.h"
#include "traitor/vrellcalls.h"
#include "tests/hang_guard.h"

namespace fs = std::filesystem;

namespace {

fs::path BuildDir() { return fs::read_symlink("/proc/self/exe").parent_path().parent_path(); }

// Times of the headless clock seen by the poll hook: when a mode was chosen
// and when the hub's maps door came up.
uint64_t g_modeChosenAt = 0, g_hubAt = 0;
void WatchFlow()
{
    if (!g_modeChosenAt && GameState.GameMode != 0) g_modeChosenAt = Plat_NowMicros();
    if (g_modeChosenAt && !g_hubAt && GameState.ScreenCode == SCREEN_MAPS_DOOR) g_hubAt = Plat_NowMicros();
}

using Report = std::map<std::string, std::string>;

class NewWorldModes : public ::testing::Test {
protected:
    fs::path root_, dir_;
    void SetUp() override
    {
        if (!fs::exists(BuildDir() / "gamedir" / "vvimages.rle"))
            GTEST_SKIP() << "the game directory is not built";
        root_ = fs::temp_directory_path() /
                ("vv_modes_" + std::to_string(::getpid()) + "_" +
                 ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(root_);
        dir_ = root_ / "game";
        fs::create_directories(dir_);
        // Files are copied (the world writes its slot-0 and working files);
        // the media folders are only read.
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

    // Starts the game in a child with the script; the child logs in (a
    // player whose history holds flags), runs the main loop until the
    // script's quit, and reports the state the new world was left in.
    Report Run(const std::string& script, uint8_t playerFlags, int* status)
    {
        fs::path out = root_ / "report.txt";
        pid_t pid = ::fork();
        if (pid == 0) {
            if (::chdir(dir_.c_str()) != 0) std::_Exit(120);
            ::setenv("VV_DRIVE_D", (BuildDir() / "cd").c_str(), 1);
            // The drives as this directory and the environment give them, not
            // as an earlier test of this process left them.
            Dos_ResetDrives();
            if (!std::freopen((root_ / "child.log").c_str(), "w", stdout)) std::_Exit(121);
            std::remove("PREZLOG.FIL"); // every run logs in a player of its own history
            if (playerFlags) {
                TPlayerHistory p{};
                std::strcpy(p.Name, "Ada");
                p.Flags = playerFlags;
                AddPlayerHistory(&p);
            }
            char a0[] = "vv", a1[] = "/s";
            char* argv[] = {a0, a1, nullptr};
            Plat_Shutdown();
            Plat_SelectBackend(PLAT_BACKEND_HEADLESS);
            if (Plat_Init() != 0) std::_Exit(122);
            if (Headless_SetScript(script.c_str()) != 0) std::_Exit(123);
            hangguard::Arm(300, 125); // a run that hangs ends here
            Plat_AddPollHook(WatchFlow);
            StartUp(2, argv);
            GameState.GameMode = 0; // the start menu sets it
            PlayOpeningSequence();
            RunMainLoop();
            std::error_code ec;
            std::ofstream r(out);
            r << "GameMode " << int(GameState.GameMode) << "\n";
            r << "PlayerFlags " << int(INIT_Player.Flags) << "\n";
            r << "ADV_Active " << int(ADV_Active) << "\n";
            r << "VrellActive " << int(VRELL_State.Active) << "\n";
            r << "Phase " << int(VRELL_State.Phase) << "\n";
            r << "Number " << int(VRELL_State.Number) << "\n";
            r << "IntroPending " << int(VRELL_IntroPending) << "\n";
            r << "CabPos " << int(VRELL_State.CabPos) << "\n";
            r << "AlarmRaised " << int(VRELL_State.AlarmRaised) << "\n";
            r << "EntryFilm " << int(START_EntryFilmPlayed) << "\n";
            int free = 0;
            for (const TAdvisorPoolEntry& e : ADV_Pool) free += e.State == ADVPOOL_FREE;
            r << "PoolFree " << free << "\n";
            r << "ScreenCode " << GameState.ScreenCode << "\n";
            r << "Weekday " << GameState.WeekdayText << "\n";
            r << "StartPopularity " << PresidencyStart.Popularity << "\n";
            r << "Popularity " << GameState.Popularity << "\n";
            r << "DamageBytes " << fs::file_size(dir_ / "damage.fil", ec) << "\n";
            r << "ToHubMs " << (g_hubAt && g_modeChosenAt ? (g_hubAt - g_modeChosenAt) / 1000 : 0) << "\n";
            r.close();
            std::fflush(stdout);
            std::_Exit(0);
        }
        int st = 0;
        ::waitpid(pid, &st, 0);
        *status = WIFEXITED(st) ? WEXITSTATUS(st) : -1;
        Report rep;
        std::ifstream in(out);
        std::string k, v;
        while (in >> k >> v) rep[k] = v;
        return rep;
    }
};

// Login as "Ada", then a click at (x, y) on the start menu; at the end the
// script closes the game.
std::string ModeScript(int x, int y, const std::string& after = "")
{
    return "wait 20000\ntype Ada\nkey Enter\nwait 500\nmove 143 297\nwait 3000\n"
           "click " + std::to_string(x) + " " + std::to_string(y) + "\nwait 1000\n" + after + "wait 30000\nquit\n";
}

} // namespace

TEST_F(NewWorldModes, EachModeSetsUpItsAdvisorsAndTraitor)
{
    struct Case {
        const char* name;
        int y;        // the start menu button
        int mode, advisors, traitor;
    };
    const Case cases[] = {
        {"Presidential Simulator", 194, 1, 0, 0},
        {"Cabinet Wars", 154, 2, 1, 0},
        {"VexilVrell Gambit", 114, 3, 1, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fs::remove(dir_ / "damage.fil");
        int status = -1;
        Report r = Run(ModeScript(164, c.y), 0, &status);
        ASSERT_EQ(status, 0) << "the child ended early";
        EXPECT_EQ(r["GameMode"], std::to_string(c.mode));
        EXPECT_EQ(r["ADV_Active"], std::to_string(c.advisors));
        EXPECT_EQ(r["VrellActive"], std::to_string(c.traitor));
        // The traitor game was started: a traitor in the cabinet; its
        // introduction waits unless the intros are skipped (/s here).
        EXPECT_EQ(r["CabPos"] != "-1", c.traitor == 1) << r["CabPos"];
        EXPECT_EQ(r["IntroPending"], "0");
        EXPECT_EQ(r["Phase"], "1");
        EXPECT_EQ(r["Number"], "1");
        // Every character of the pool is free again before the cabinet is
        // chosen; six of them are then seated.
        EXPECT_EQ(r["PoolFree"], std::to_string(ADV_POOL_SIZE - CABINET_POSTS));
        EXPECT_EQ(r["ScreenCode"], std::to_string(SCREEN_MAPS_DOOR));
        EXPECT_EQ(r["Weekday"], "Fri");
        EXPECT_EQ(r["StartPopularity"], r["Popularity"]);
        EXPECT_EQ(r["DamageBytes"], "1392");
        EXPECT_EQ(r["EntryFilm"], "1");
        EXPECT_NE(r["ToHubMs"], "0");
    }
}

TEST_F(NewWorldModes, GambitAtLevelTwoSkipsTheEntryCinematic)
{
    int status = -1;
    Report one = Run(ModeScript(164, 114), 0, &status);
    ASSERT_EQ(status, 0);
    // With level two open the Gambit asks for the level; the second button.
    Report two = Run(ModeScript(164, 114, "click 128 290\nwait 1000\n"), PLAYER_LEVEL2_OPEN, &status);
    ASSERT_EQ(status, 0);
    EXPECT_EQ(two["GameMode"], "3");
    EXPECT_EQ(two["VrellActive"], "1");
    EXPECT_EQ(two["Phase"], "2");
    EXPECT_EQ(two["ScreenCode"], std::to_string(SCREEN_MAPS_DOOR));
    EXPECT_EQ(one["EntryFilm"], "1");
    EXPECT_EQ(two["EntryFilm"], "0");
    // At level two the alarm is up from the start (the level panel of level
    // one plays instead of the entry film).
    EXPECT_EQ(one["AlarmRaised"], "0");
    EXPECT_EQ(two["AlarmRaised"], "1");
}
