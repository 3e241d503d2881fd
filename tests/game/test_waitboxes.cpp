// A box that waits for the player stands above the screen's animation: the
// clock-speed box opened before a door whose animation runs on while the
// box waits for its key and then for its five seconds. Run in a child on the
// real start-up and a new world of the data set.
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/READFLC.h"
#include "engine/VEXILGUI.h"
#include "game/ENTRANC1.h"
#include "game/NIMBRA.h"
#include "game/game_play.h"
#include "game/game_run.h"
#include "game/world_setup.h"
#include "platform/framebuf.h"
#include "platform/headless.h"
#include "platform/plat.h"
#include "shell/gamestate.h"
#include "shell/msgbox.h"
#include "tests/hang_guard.h"

namespace {
namespace fs = std::filesystem;

// What the watch saw of the notice window at each poll while it was open.
struct TBoxWatch {
    int Opened = 0;       // openings seen
    int X = -1, Y = -1, W = 0, H = 0;
    std::vector<uint8_t> Box; // the box's pixels at the first poll of an opening
    int Polls = 0;        // polls while a box was open
    int Spoiled = 0;      // of them, polls at which the box's pixels had changed
    int Frames = 0;       // frames the door's animation went on while a box was open
    int32_t LastFrame = -1;
    uint32_t FirstTick = 0, LastTick = 0;
} g_watch;

std::vector<uint8_t> Pixels(int x, int y, int w, int h)
{
    std::vector<uint8_t> p;
    for (int r = y; r < y + h; ++r)
        for (int c = x; c < x + w; ++c) p.push_back(MW_ScreenPixels[size_t(r) * MW_SCREEN_W + size_t(c)]);
    return p;
}

void WatchBox()
{
    TWindow* w = VORTEX_NoticeWindow;
    TBoxWatch& g = g_watch;
    const bool open = w && (w->WinFlags & WIN_RUNNING) && w->Head.State != CS_HIDDEN;
    if (!open) {
        g.X = -1;
        return;
    }
    if (g.X != w->Head.X || g.Y != w->Head.Y || g.W != w->Head.W || g.H != w->Head.H) {
        // A new opening (the box is opened a second time, smaller, for its
        // answer): its first poll comes after its text is written.
        ++g.Opened;
        g.X = w->Head.X, g.Y = w->Head.Y, g.W = w->Head.W, g.H = w->Head.H;
        g.Box = Pixels(g.X, g.Y, g.W, g.H);
        g.LastFrame = CurFlic ? CurFlic->CurFrame : -1;
        if (g.Opened == 1) g.FirstTick = SOSClock;
        return;
    }
    ++g.Polls;
    g.LastTick = SOSClock;
    if (Pixels(g.X, g.Y, g.W, g.H) != g.Box) ++g.Spoiled;
    if (CurFlic && CurFlic->CurFrame != g.LastFrame) {
        ++g.Frames;
        g.LastFrame = CurFlic->CurFrame;
    }
}

void ClockBoxChild()
{
    worldsetup::StartGame(fs::current_path());
    worldsetup::NewWorld(11);
    hangguard::Arm(60, gamerun::CHILD_HUNG); // a run that hangs ends here
    HUB_EntranceScreen = SCREEN_MAPS_DOOR;
    JumpToEntrance();
    Plat_AddPollHook(WatchBox);
    // The pointer away from the box; C, three seconds, then 1 hour a
    // second; the answer's box stays its five seconds.
    using namespace gameplay;
    LoadScript(Move(320, 470) + Wait(200) + Key("c") + Wait(3000) + Key("1") + Wait(6000) + Move(320, 460));
    while (!Headless_ScriptFinished()) {
        MainLoopPass();
        Plat_Poll();
    }
    gamerun::Row("boxes")
        .Set("opened", g_watch.Opened)
        .Set("polls", g_watch.Polls)
        .Set("spoiled", g_watch.Spoiled)
        .Set("frames", g_watch.Frames)
        .Set("ticks", g_watch.LastTick - g_watch.FirstTick)
        .Set("speed", GameState.ClockSpeed);
}

class WaitBoxes : public gamerun::GameDirTest {};

} // namespace

TEST_F(WaitBoxes, TheClockSpeedBoxStaysWholeWhileTheDoorsAnimationRuns)
{
    const gamerun::TReport rep = game_.Run(ClockBoxChild);
    // The question, then the answer's box: two openings; and at no poll did
    // a pixel of a box change.
    EXPECT_ROW(rep, "boxes", "opened=2|spoiled=0|speed=1");
    // About nine seconds of boxes (three for the key, five for the answer),
    // the clock at about 960 ticks a second.
    EXPECT_GT(rep.Number("boxes", "ticks"), 7000) << rep("boxes", "ticks");
    // The door went on turning under them, many frames of it...
    EXPECT_GT(rep.Number("boxes", "frames"), 20) << rep("boxes", "frames");
    // ...looked at more than a thousand times.
    EXPECT_GT(rep.Number("boxes", "polls"), 1000) << rep("boxes", "polls");
}
