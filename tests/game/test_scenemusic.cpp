// The music after the scenes that stop it, in the installed game as a player
// plays a Gambit: the film of a U.S. sabotage order carried out on the world
// map, the covert discipline of an advisor carried out during a day of the
// war room, and the clue folder of an intrusion into an advisor's rooms. Each
// scene stops the screen's music; the first music that plays again after it
// must be the one that played before, asked for with the same type,
// directory, file, fade seconds and steps, and streamed from the same file.
#include <cmath>
#include <cstdio>
#include <cstring>
#include <set>
#include <string>
#include <sys/stat.h>

#include <gtest/gtest.h>

#include "advisors/ADVISOR1.h"
#include "advisors/SCANDALS.h"
#include "advisors/gestures.h"
#include "engine/stream.h"
#include "game/game_play.h"
#include "game/game_run.h"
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

namespace {

using gameplay::QuickClick;
using gameplay::RunFor;
using gameplay::RunUntil;
using gameplay::Wait;

// The stream's file as device and inode; "-" when no music plays from a file.
std::string StreamFile()
{
    struct stat st {};
    if (!SOSUI_Stream.Playing || !SOSUI_Stream.File || ::fstat(::fileno(SOSUI_Stream.File), &st) != 0) return "-";
    return std::to_string(st.st_dev) + ":" + std::to_string(st.st_ino);
}

// The music as last asked for, and the file the stream plays.
gamerun::TFields Music()
{
    char secs[16];
    std::snprintf(secs, sizeof secs, "%.2f", MUSIC_LastFadeSeconds);
    return {{"type", MUSIC_LastType}, {"dir", MUSIC_LastDir},   {"file", MUSIC_LastFile},
            {"fade", secs},           {"steps", MUSIC_LastFadeSteps}, {"stream", StreamFile()}};
}

// Once armed: whether the stream stopped, then what played first once it
// played again.
struct TWatch {
    bool Armed = false, Stopped = false, Again = false;
    gamerun::TFields Music;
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
        w.Music = Music();
        w.Screen = GameState.ScreenCode;
        w.Armed = false;
    }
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

// One scene: the music before it (row "<name>: before"), then the scene
// started and the game played on until music plays again (row "<name>"):
// the screen and the music then, and whether the stream stopped between.
void Scene(const std::string& name, void (*start)())
{
    gamerun::Row(name + ": before").Set(Music());
    g_watch = TWatch{};
    g_watch.Armed = true;
    start();
    RunUntil([] { return g_watch.Again; }, 120000);
    g_watch.Armed = false;
    gamerun::Row(name)
        .Set("screen", g_watch.Screen)
        .Set("stopped", g_watch.Stopped)
        .Set("again", g_watch.Again)
        .Set(g_watch.Music);
}

void MusicChild()
{
    // A Gambit at level one, music and animations on (the options' defaults);
    // Auto-Pilot closes the messages, and the player's last answer was yes.
    gameplay::StartAsPlayer(3);
    Plat_AddPollHook(WatchMusic);
    Plat_AddPollHook(gameplay::CloseWarReport);
    gamerun::Row("hub")
        .Set("screen", GameState.ScreenCode)
        .Set("music", GameState.MusicOn)
        .Set("animations", GameState.AnimationsOn);
    GameState.MessageSeconds = 5;
    VORTEX_ConfirmAnswer = 1;

    // The maps door; a sabotage of China (31) ordered and due at once, the
    // clock running: the order is carried out and its film plays.
    gameplay::RunScript(QuickClick(320, 290) + Wait(9000));
    CommitPlayerAction(31, ACT_SABOTAGE);
    for (int i = 0; i < QSTUFF_QueueCount; ++i)
        if (QSTUFF_Queue[i].EventType == ET_PLAYER_ACTION && QSTUFF_Queue[i].ActingCountry == US_COUNTRY)
            QSTUFF_Queue[i].timevalue = uint32_t(GAME_EPOCH + GameState.GameSeconds);
    Scene("sabotage film", [] {
        GameState.ClockOn = 1;
        GameState.ClockSpeed = 1;
        SetClockRunning(1);
    });
    RunFor(3000);
    GameState.ClockOn = 0; // the world stands while the player walks on

    // The war room by the jump bar; Germany (58) chosen on its map; the
    // discipline of an innocent advisor due within the hour; the attack
    // ordered, whose day carries it out in the room.
    gameplay::RunScript(QuickClick(538, 86) + Wait(12000));
    int gx = -1, gy = -1;
    gameplay::LongestRunMiddle(58, &gx, &gy);
    Headless_Click(gx, gy);
    RunFor(3000);
    const TAdvisorProfile* traitor = TraitorProfile();
    for (TAdvisorProfile* p : ADV_Cabinet)
        if (p != traitor && p->Condition == ADVCOND_IN_OFFICE) {
            QueueDiscipline(p);
            break;
        }
    GameState.ClockOn = 1; // a day of the war room runs the queue only with the clock on
    Scene("covert discipline", [] { gameplay::ClickNow(&WAR_ActionButtons[1]->Head); });
    RunFor(6000);
    GameState.ClockOn = 0;

    // The advisors' office by the jump bar; a click beside the advisor
    // before the greeting breaks into his rooms; the first clue there.
    gameplay::RunScript(QuickClick(538, 44) + Wait(12000));
    RunUntil([] { return GameState.ScreenCode == 701 && ADV_CurrentAdvisor && ADV_IntrusionHotSpot; }, 30000);
    if (int x = 0, y = 0; gameplay::IntrusionHotSpotPoint(&x, &y)) {
        Headless_Click(x, y);
        RunUntil([] { return GameState.ScreenCode == 800; }, 30000);
    }
    RunFor(4000);
    gamerun::Row("intruder")
        .Set("advisor", INTRUDE_Advisor ? int(INTRUDE_Advisor->ID) : -1)
        .Set("sounds", GameConfig.SoundDir);
    Scene("clue folder", [] {
        const TRoomScreen& s = INTRUDE_RoomScreens[INTRUDE_RoomScreen];
        for (int j = 0; j < s.HotspotCount; ++j)
            if (s.Hotspots[j].Action == 'C') {
                const TRoomHotspot& h = s.Hotspots[j];
                Headless_Click(h.X + h.W / 2, h.Y + h.H / 2);
                return;
            }
    });
}

class SceneMusic : public gamerun::InstalledGameTest {};

} // namespace

TEST_F(SceneMusic, TheMusicBeforeEachSceneComesBackAfterIt)
{
    const gamerun::TReport rep = game_.Run(MusicChild);
    EXPECT_ROW(rep, "hub", "screen=200|music=1|animations=1");
    // The screens' music of a Recommended install: type 2 from its own
    // music\ folder, faded in over 1.0 s in 20 steps; the intrusion's
    // "ice%d.cmp" with the advisor's ID + 1, type 2 from the sound folder.
    const gamerun::TFields fade = {{"type", 2}, {"fade", "1.00"}, {"steps", 20}};
    ASSERT_FALSE(std::isnan(rep.Number("intruder", "advisor"))) << rep("intruder", "advisor");
    const std::string ice = "ice" + std::to_string(int(rep.Number("intruder", "advisor")) + 1) + ".cmp";
    const struct {
        const char* Scene;
        int Screen; // where the music comes back
        gamerun::TFields Music;
    } rows[] = {
        {"sabotage film", 201, {{"dir", "music\\"}, {"file", "rmapicon.cmp"}}},   // the world view's
        {"covert discipline", 601, {{"dir", "music\\"}, {"file", "waroom.cmp"}}}, // the war room's
        {"clue folder", 803, {{"dir", rep("intruder", "sounds")}, {"file", ice}}}, // the clue's page
    };
    for (const auto& row : rows) {
        const std::string before = std::string(row.Scene) + ": before";
        gamerun::TFields music = row.Music;
        music.insert(music.end(), fade.begin(), fade.end());
        EXPECT_ROW(rep, before, music);
        EXPECT_ROW(rep, row.Scene, {{"screen", row.Screen}, {"stopped", 1}, {"again", 1}});
        EXPECT_ROW(rep, row.Scene, music);
        // Streamed from the file that played before.
        EXPECT_NE(rep(before, "stream"), "-") << row.Scene;
        EXPECT_EQ(rep(row.Scene, "stream"), rep(before, "stream")) << row.Scene;
    }
    // Each scene's own film was shown: the sabotage's, one of the three of
    // an assassination, the clue folder.
    const std::set<std::string> read = gamerun::FilesRead(game_.FileLog);
    EXPECT_TRUE(read.count("D:\\cinema\\cinsab.flc")) << "the sabotage's film";
    EXPECT_TRUE(read.count("D:\\cinema\\cinasdag.flc") + read.count("D:\\cinema\\cinasgun.flc") +
                read.count("D:\\cinema\\cinaspoi.flc"))
        << "an assassination's film";
    EXPECT_TRUE(read.count("D:\\vexflics\\clue_fol.flc")) << "the clue folder's film";
}
