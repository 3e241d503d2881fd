// A box that waits for the player stands above the screen's animation: in
// every wait that runs the idle service the animation goes on frame by frame,
// but what it draws where a box lies goes under the box, and the box closes
// on the animation as it has run on.
#include "media_fixture.h"

#include "engine/VEXILGUI.h"
#include "engine/timers.h"
#include "platform/headless.h"
#include "platform/mw.h"

using namespace media_test;

namespace {

constexpr int FX = 100, FY = 100, FW = 200, FH = 100; // the animation
constexpr int WX = 150, WY = 120, WW = 120, WH = 50;  // the box, inside its picture

struct TSeen {
    std::vector<uint8_t> Box; // the box as it stood when the wait began
    int Polls = 0;
    int Spoiled = 0;
    int Frames = 0;
    int32_t LastFrame = -1;
} g_seen;

std::vector<uint8_t> Grab(int x, int y, int w, int h)
{
    std::vector<uint8_t> p;
    for (int r = y; r < y + h; ++r)
        for (int c = x; c < x + w; ++c) p.push_back(MW_ScreenPixels[size_t(r) * MW_SCREEN_W + size_t(c)]);
    return p;
}

// At every poll of the wait: the box's pixels (its frame one pixel wider and
// taller, as it keeps what lies under it) against those it began with.
void WatchTheBox()
{
    if (g_seen.Box.empty()) return;
    ++g_seen.Polls;
    if (Grab(WX, WY, WW + 1, WH + 1) != g_seen.Box) ++g_seen.Spoiled;
    if (CurFlic && CurFlic->CurFrame != g_seen.LastFrame) {
        ++g_seen.Frames;
        g_seen.LastFrame = CurFlic->CurFrame;
    }
}

TWindow* g_modal = nullptr;
void EndModal()
{
    if (g_modal) g_modal->WinFlags &= ~WIN_RUNNING;
}

class WaitCovers : public MediaTest {
protected:
    void SetUp() override
    {
        MediaTest::SetUp();
        ASSERT_EQ(MW_InitGraphics(0), 0);
        MW_SetEventMask(MW_EVENT_ALL);
        CloseSOSClock();
        OpenSOSClock();
        GUI_FlicStepping = 1;
        GUI_IdleFlicCount = 0;
        GUI_BackgroundFlicRuns = nullptr;
        GUI_CursorShape = 0;
        frames_ = PatternFrames(FW, FH, 7);
        const flcfile::Palette pal = RampPalette();
        const flcfile::Bytes file = flcfile::WriteFlc(FW, FH, frames_, &pal, 40);
        flcfile::Flc ref;
        std::string err;
        ASSERT_TRUE(flcfile::ReadFlc(file, ref, &err)) << err;
        shown_ = ref.frames;
        WriteFile(Path("door.flc"), file);
        CurFlic = OpenFlic("door.flc", FLC_PRELOAD, 0, 0.0f);
        ASSERT_NE(CurFlic, nullptr);
        SetFlicPosition(CurFlic, FX, FY);
        SetFlicLoops(CurFlic, -1);
        CurFlic->IsPlaying = 1;
        StepFlic(CurFlic);
        g_seen = TSeen{};
        Plat_AddPollHook(WatchTheBox);
    }
    void TearDown() override
    {
        Plat_RemovePollHook(WatchTheBox);
        g_seen = TSeen{};
        if (CurFlic) CurFlic = CloseFlic(CurFlic);
        MediaTest::TearDown();
    }
    // The box is watched from the moment its wait begins.
    static void WatchFromNow()
    {
        g_seen.Box = Grab(WX, WY, WW + 1, WH + 1);
        g_seen.LastFrame = CurFlic->CurFrame;
    }
    // After the box has closed the animation's place shows one of its frames
    // whole: what ran on under the box came back with it.
    bool ShowsAWholeFrame() const
    {
        const std::vector<uint8_t> now = Grab(FX, FY, FW, FH);
        for (const flcfile::Bytes& f : shown_)
            if (now == f) return true;
        return false;
    }
    std::vector<flcfile::Bytes> frames_, shown_;
};

} // namespace

TEST_F(WaitCovers, EveryWaitUnderABoxKeepsTheBoxWholeWhileTheAnimationRuns)
{
    struct Wait {
        const char* name;
        bool modal;
        const char* script; // the player's answer
        void (*wait)();
    };
    // (A timed wait of WaitSeconds holds the animations still: it is not here.)
    const Wait waits[] = {
        {"a key or a click", false, "wait 2000\nkey Space\n", [] { WaitKeyOrClick(0); }},
        {"a key", false, "wait 2000\nkey a\n", [] { WaitKey(); }},
        {"the run-time clock's seconds", false, "", [] { WaitClockSeconds(2); }},
        {"a modal window", true, "wait 2000\nkey Space\n", nullptr},
    };
    for (const Wait& w : waits) {
        g_seen = TSeen{};
        TWindow* box = NewWindow(WX, WY, WW, WH, w.modal ? 1 : 0, w.modal ? WatchFromNow : nullptr, nullptr);
        ASSERT_NE(box, nullptr);
        ASSERT_EQ(Headless_SetScript(w.script), 0) << Headless_ScriptError();
        if (w.modal) {
            g_modal = box;
            SetWindowKeyHandler(box, EndModal);
            OpenWindow(box); // runs until its key, then closes
            g_modal = nullptr;
        } else {
            OpenWindow(box);
            WatchFromNow();
            w.wait();
            CloseWindow(box);
        }
        FreeWindow(box);
        // Two seconds at 40 ms a frame: about fifty frames went by.
        EXPECT_GT(g_seen.Frames, 30) << w.name;
        EXPECT_GT(g_seen.Polls, 1000) << w.name;
        EXPECT_EQ(g_seen.Spoiled, 0) << w.name;
        EXPECT_TRUE(ShowsAWholeFrame()) << w.name;
    }
}

// An animation inside a box is the box's own picture: it draws on it.
TEST_F(WaitCovers, AnAnimationInsideTheBoxDrawsOnIt)
{
    TWindow* box = NewWindow(FX - 10, FY - 10, FW + 20, FH + 20, 0, nullptr, nullptr);
    ASSERT_NE(box, nullptr);
    OpenWindow(box);
    StepFlic(CurFlic); // drawn over the box's ground once more
    const std::vector<uint8_t> before = Grab(FX, FY, FW, FH);
    ASSERT_EQ(Headless_SetScript("wait 500\nkey Space\n"), 0);
    WaitKeyOrClick(0);
    EXPECT_NE(Grab(FX, FY, FW, FH), before); // it went on, on the box
    EXPECT_TRUE(ShowsAWholeFrame());
    CloseWindow(box);
    FreeWindow(box);
}
