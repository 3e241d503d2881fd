// The music after the scenes that stop it, in the installed game as a player
// plays a Gambit: the film of a U.S. sabotage order carried out on the world
// map, the covert discipline of an advisor carried out during a day of the
// war room, and the clue folder of an intrusion into an advisor's rooms. Each
// scene stops the screen's music; the first music that plays again after it
// must be the one that played before, asked for with the same type,
// directory, file, fade seconds and steps, and streamed from the same file.
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <set>
#include <string>
#include <sys/stat.h>

#include <gtest/gtest.h>

#include "advisors/ADVISOR1.h"
#include "advisors/SCANDALS.h"
#include "advisors/gestures.h"
#include "engine/stream.h"
#include "game/player_run.h"
#include "platform/headless.h"
#include "sectors/CFILL.h"
#include "sectors/WARROOM.h"
#include "shell/cabinet.h"
#include "shell/clock.h"
#include "shell/msgbox.h"
#include "shell/screenmedia.h"
#include "sim/QSTUFF.h"
#include "sim/orders.h"
#include "traitor/INTRUDE.h"

namespace fs = std::filesystem;
using namespace playerrun;

namespace {

// The stream's file as device and inode; "-" when no music plays from a file.
std::string StreamFile()
{
    struct stat st {};
    if (!SOSUI_Stream.Playing || !SOSUI_Stream.File || ::fstat(::fileno(SOSUI_Stream.File), &st) != 0) return "-";
    return std::to_string(st.st_dev) + ":" + std::to_string(st.st_ino);
}

// The music as last asked for, and the file the stream plays.
std::string Asked()
{
    char secs[16];
    std::snprintf(secs, sizeof secs, "%.2f", MUSIC_LastFadeSeconds);
    return std::to_string(MUSIC_LastType) + " " + MUSIC_LastDir + " " + MUSIC_LastFile + " " + secs + " s " +
           std::to_string(MUSIC_LastFadeSteps) + " steps";
}

// Once armed: whether the stream stopped, then what played first once it
// played again.
struct TWatch {
    bool Armed = false, Stopped = false, Again = false;
    std::string Asked, File;
    int32_t Screen = 0;
} g_watch;
void WatchMusic()
{
    TWatch& w = g_watch;
    if (!w.Armed) return;
    if (!SOSUI_Stream.Playing) {
        w.Stopped = true;
    } else if (w.Stopped) {
        w.Again = true;
        w.Asked = Asked();
        w.File = StreamFile();
        w.Screen = GameState.ScreenCode;
        w.Armed = false;
    }
}

// The war room's report is read and closed, a second after it opened.
uint64_t g_reportAt = 0;
void CloseWarReport()
{
    const bool open = WAR_ReportWindow && WAR_ReportWindow->OpenCount && WAR_ReportExit &&
                      GetControlState(&WAR_ReportExit->Head) != CS_HIDDEN;
    if (!open) {
        g_reportAt = 0;
        return;
    }
    if (g_reportAt == 0) g_reportAt = Plat_NowMicros();
    if (Plat_NowMicros() - g_reportAt < 1000000) return;
    g_reportAt = 0;
    ClickOn(&WAR_ReportExit->Head);
}

// Covert discipline of an advisor, as the Top Secret panel queues it, due
// within the hour.
void QueueDiscipline(const TAdvisorProfile* p)
{
    TQueueRec q{};
    q.timevalue = uint32_t(GAME_EPOCH + GameState.GameSeconds) + 3600;
    q.EventType = ET_ADVISOR_ASSASSINATION;
    q.eventcode = 0;
    q.ActingCountry = -1;
    q.VictimCountry = p->ID;
    q.RecordStatus = RS_PENDING;
    q.oldambition = 1.0f;
    q.oldethic = 6.0f;
    std::memset(q.WhoKnew, 0xFF, 3);
    q.Parent = -1;
    q.Probability = 1.0;
    q.VVCaseId = -1;
    AddQueueEntry(&q);
    SortQueue();
}

// One scene: the music before it, then the scene started and the game played
// on until music plays again; "name|screen|stopped|again|before|after|same
// file", the screen and the music as they stand when it plays again, the
// asked-for music as Asked() gives it.
std::string Scene(const char* name, void (*start)())
{
    const std::string before = Asked(), file = StreamFile();
    g_watch = TWatch{};
    g_watch.Armed = true;
    start();
    RunUntil([] { return g_watch.Again; }, 120000);
    g_watch.Armed = false;
    return std::string(name) + "|" + std::to_string(g_watch.Screen) + "|" + (g_watch.Stopped ? "stopped" : "-") +
           "|" + (g_watch.Again ? "again" : "-") + "|" + before + "|" + g_watch.Asked + "|" +
           (file != "-" && file == g_watch.File ? "same file" : "file " + file + " then " + g_watch.File);
}

[[noreturn]] void MusicChild(const fs::path& result)
{
    // A Gambit at level one, music and animations on (the options' defaults);
    // Auto-Pilot closes the messages, and the player's last answer was yes.
    StartAsPlayer(3);
    Plat_AddPollHook(WatchMusic);
    Plat_AddPollHook(CloseWarReport);
    std::ofstream r(result);
    r << "hub " << GameState.ScreenCode << " music " << int(GameState.MusicOn) << " animations "
      << int(GameState.AnimationsOn) << "\n";
    GameState.MessageSeconds = 5;
    VORTEX_ConfirmAnswer = 1;

    // The maps door; a sabotage of China (31) ordered and due at once, the
    // clock running: the order is carried out and its film plays.
    scriptrun::RunScript("click 320 290\nwait 9000\n");
    CommitPlayerAction(31, ACT_SABOTAGE);
    for (int i = 0; i < QSTUFF_QueueCount; ++i)
        if (QSTUFF_Queue[i].EventType == ET_PLAYER_ACTION && QSTUFF_Queue[i].ActingCountry == US_COUNTRY)
            QSTUFF_Queue[i].timevalue = uint32_t(GAME_EPOCH + GameState.GameSeconds);
    r << Scene("sabotage film", [] {
        GameState.ClockOn = 1;
        GameState.ClockSpeed = 1;
        SetClockRunning(1);
    }) << "\n";
    RunFor(3000);
    GameState.ClockOn = 0; // the world stands while the player walks on

    // The war room by the jump bar; Germany (58) chosen on its map; the
    // discipline of an innocent advisor due within the hour; the attack
    // ordered, whose day carries it out in the room.
    scriptrun::RunScript("click 538 86\nwait 12000\n");
    int gx = -1, gy = -1;
    scriptrun::LongestRunMiddle(58, &gx, &gy);
    Headless_Click(gx, gy);
    RunFor(3000);
    const TAdvisorProfile* traitor = TraitorProfile();
    for (TAdvisorProfile* p : ADV_Cabinet)
        if (p != traitor && p->Condition == ADVCOND_IN_OFFICE) {
            QueueDiscipline(p);
            break;
        }
    GameState.ClockOn = 1; // a day of the war room runs the queue only with the clock on
    r << Scene("covert discipline", [] { ClickOn(&WAR_ActionButtons[1]->Head); }) << "\n";
    RunFor(6000);
    GameState.ClockOn = 0;

    // The advisors' office by the jump bar; a click beside the advisor
    // before the greeting breaks into his rooms; the first clue there.
    scriptrun::RunScript("click 538 44\nwait 12000\n");
    RunUntil([] { return GameState.ScreenCode == 701 && ADV_CurrentAdvisor && ADV_IntrusionHotSpot; }, 30000);
    for (int y = 40; y < 400 && GameState.ScreenCode == 701; y += 20)
        for (int x = 20; x < 520 && GameState.ScreenCode == 701; x += 20)
            if (FindControlAt(GUI_ScreenStack, x, y) == &ADV_IntrusionHotSpot->Head) {
                Headless_Click(x, y);
                RunUntil([] { return GameState.ScreenCode == 800; }, 30000);
            }
    RunFor(4000);
    r << "intruder " << (INTRUDE_Advisor ? int(INTRUDE_Advisor->ID) : -1) << " " << GameConfig.SoundDir << "\n";
    r << Scene("clue folder", [] {
        const TRoomScreen& s = INTRUDE_RoomScreens[INTRUDE_RoomScreen];
        for (int j = 0; j < s.HotspotCount; ++j)
            if (s.Hotspots[j].Action == 'C') {
                const TRoomHotspot& h = s.Hotspots[j];
                Headless_Click(h.X + h.W / 2, h.Y + h.H / 2);
                return;
            }
    }) << "\n";
    r.close();
    std::_Exit(0);
}

class SceneMusic : public PlayerTest {};

} // namespace

TEST_F(SceneMusic, TheMusicBeforeEachSceneComesBackAfterIt)
{
    int status = -1;
    const std::vector<std::string> lines = LinesOfChild(*this, root_ / "music.txt", MusicChild, &status);
    ASSERT_EQ(status, 0) << "the child ended early";
    ASSERT_EQ(lines.size(), 5u);
    EXPECT_EQ(lines[0], "hub 200 music 1 animations 1");
    int id = -1;
    char dir[80] = "";
    ASSERT_EQ(std::sscanf(lines[3].c_str(), "intruder %d %79s", &id, dir), 2) << lines[3];
    // The screens' music of a Recommended install: type 2 from its own
    // music\ folder, faded in over 1.0 s in 20 steps; the intrusion's
    // "ice%d.cmp" with the advisor's ID + 1, type 2 from the sound folder.
    const std::string intrusion = "2 " + std::string(dir) + " ice" + std::to_string(id + 1) + ".cmp 1.00 s 20 steps";
    const struct {
        size_t line;
        const char* scene;
        int screen;        // where the music comes back
        std::string music; // before and after
    } rows[] = {
        {1, "sabotage film", 201, "2 music\\ rmapicon.cmp 1.00 s 20 steps"},    // the world view's
        {2, "covert discipline", 601, "2 music\\ waroom.cmp 1.00 s 20 steps"}, // the war room's
        {4, "clue folder", 803, intrusion},                                    // the clue's page
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.scene);
        const std::string want = std::string(row.scene) + "|" + std::to_string(row.screen) + "|stopped|again|" +
                                 row.music + "|" + row.music + "|same file";
        EXPECT_EQ(lines[row.line], want);
    }
    // Each scene's own film was shown: the sabotage's, one of the three of
    // an assassination, the clue folder.
    const std::set<std::string> read = e2e::FilesRead(root_ / "files.log");
    EXPECT_TRUE(read.count("D:\\cinema\\cinsab.flc"));
    EXPECT_TRUE(read.count("D:\\cinema\\cinasdag.flc") + read.count("D:\\cinema\\cinasgun.flc") +
                read.count("D:\\cinema\\cinaspoi.flc"));
    EXPECT_TRUE(read.count("D:\\vexflics\\clue_fol.flc"));
}
