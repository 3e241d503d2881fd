// The waits that keep the music going rest while it plays: a timed wait and
// the text editor sleep until the stream's half next ends (or a key comes)
// instead of passing every millisecond, and the music sounds on without a
// gap, the waits end at the step at which they end polling, and a key is
// taken at the step it comes.
#include "media_fixture.h"

#include "engine/VEXILGUI.h"
#include "engine/timers.h"
#include "platform/headless.h"
#include "platform/mw.h"

using namespace media_test;

namespace {

void Watching() {}

// The music as the game starts it (full volume, no fade), a file stream of
// 8 s of tone whose mix is captured from its first frame.
class IdleRest : public MediaTest {
protected:
    void SetUp() override
    {
        MediaTest::SetUp();
        ASSERT_EQ(MW_InitGraphics(0), 0);
        MW_SetEventMask(MW_EVENT_ALL);
        GUI_FlicStepping = 1;
        GUI_IdleFlicCount = 0;
        CurFlic = nullptr;
        GUI_CursorShape = 0;
        std::vector<uint8_t> cmp = EncodeCmp(Tone(22050 * 8, 330.0, 7000.0));
        WriteFile(Path("music.cmp"), cmp);
        const std::vector<uint8_t> bytes = DecodeCmp(cmp);
        pcm_.assign(reinterpret_cast<const int16_t*>(bytes.data()),
                    reinterpret_cast<const int16_t*>(bytes.data()) + bytes.size() / 2);
    }
    void TearDown() override
    {
        Plat_RemovePollHook(Watching);
        SOS_MixCaptureStop();
        MediaTest::TearDown();
    }

    // The game's clock from now (its 120 Hz event and SOSClock 0), and the
    // music started.
    void StartMusic()
    {
        CloseSOSClock();
        OpenSOSClock();
        ASSERT_EQ(OpenStreamFile("music.cmp", 16), 0);
        ToggleStreamFlags(0x80);
        ToggleStreamFlags(0x100);
        SOS_MixCaptureStart();
        ASSERT_NE(StartStream(), -1);
        SetStreamVolume(0x7FFF);
        handle_ = SOSUI_Stream.KitHandle;
    }

    // What was heard since the music started is the music itself, frame for
    // frame: no half came late (a gap of silence) or twice.
    void ExpectHeardWithoutAGap()
    {
        const int16_t* heard = nullptr;
        const size_t n = SOS_MixCaptured(&heard);
        ASSERT_GT(n, 0u);
        ASSERT_LE(n, pcm_.size());
        size_t first = 0;
        while (first < n && heard[first] == pcm_[first]) ++first;
        EXPECT_EQ(first, n) << "the music differs from frame " << first << " (" << first * 1000 / 22050 << " ms)";
        EXPECT_EQ(SOSUI_Stream.KitHandle, handle_) << "the stream started again after running dry";
        EXPECT_EQ(SOSUI_Stream.Starved, 0);
        EXPECT_EQ(SOSUI_Stream.Playing, 1);
    }

    std::vector<int16_t> pcm_;
    HSOS handle_ = -1;
};

struct TRun {
    uint64_t Us = 0;       // virtual time the wait took
    uint32_t Presents = 0; // its passes: each shows the frame
};

TEST_F(IdleRest, ATimedWaitRestsWhileTheMusicPlays)
{
    TRun runs[2];
    for (const bool polling : {true, false}) {
        SCOPED_TRACE(polling ? "polling" : "resting");
        StartMusic();
        if (polling) Plat_AddPollHook(Watching);
        const uint64_t t0 = Plat_NowMicros();
        const uint32_t p0 = Headless_PresentCount();
        EXPECT_EQ(WaitSeconds(5.0f), 0);
        TRun& r = runs[polling ? 0 : 1];
        r.Us = Plat_NowMicros() - t0;
        r.Presents = Headless_PresentCount() - p0;
        Plat_RemovePollHook(Watching);
        ExpectHeardWithoutAGap();
        SOS_MixCaptureStop();
        StopStream();
        CloseStream();
    }
    // Timer 7 is 5000 ticks of SOSClock's 120 Hz event, 8 a run: 625 runs,
    // the last due at 625 / 120 s = 5208.4 ms, seen at the 5209th step.
    EXPECT_EQ(runs[0].Us, 5209000u);
    EXPECT_EQ(runs[1].Us, runs[0].Us);
    // Polling, a pass a step; resting, a pass where a half of 102400 bytes
    // (2.32 s) next runs out, and one to refill it.
    EXPECT_GT(runs[0].Presents, 5000u);
    EXPECT_LT(runs[1].Presents, 20u);
}

TEST_F(IdleRest, ATextEntryRestsBetweenKeysWhileTheMusicPlays)
{
    char buffer[40] = "";
    TTextEntry* t = NewTextEntry(CS_NORMAL, 100, 300, 250, 20, nullptr, nullptr, nullptr, buffer);
    ASSERT_NE(t, nullptr);
    TRun runs[2];
    for (const bool polling : {true, false}) {
        SCOPED_TRACE(polling ? "polling" : "resting");
        buffer[0] = 0;
        StartMusic();
        if (polling) Plat_AddPollHook(Watching);
        ASSERT_EQ(Headless_SetScript("wait 3000\ntype Ada\nwait 1500\nkey Enter\n"), 0);
        const uint64_t t0 = Plat_NowMicros();
        const uint32_t p0 = Headless_PresentCount();
        EditTextEntry(t);
        TRun& r = runs[polling ? 0 : 1];
        r.Us = Plat_NowMicros() - t0;
        r.Presents = Headless_PresentCount() - p0;
        Plat_RemovePollHook(Watching);
        EXPECT_STREQ(buffer, "Ada");
        ExpectHeardWithoutAGap();
        SOS_MixCaptureStop();
        StopStream();
        CloseStream();
    }
    // Enter comes 4500 ms after the script was loaded and is taken by the
    // poll of that very step.
    EXPECT_EQ(runs[0].Us, 4500000u);
    EXPECT_EQ(runs[1].Us, runs[0].Us);
    // Polling, a pass a step; resting, one for each key, and two for each
    // half that played out.
    EXPECT_GT(runs[0].Presents, 4500u);
    EXPECT_LT(runs[1].Presents, 40u);
    FreeTextEntry(t);
}

} // namespace
