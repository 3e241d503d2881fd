// The voice channel heard: a queued clip plays on it, stopping the channel
// silences it, and fading a voice out takes its two seconds.
#include "engine/media_fixture.h"

#include "shell/gamestate.h"
#include "shell/voicequeue.h"

using namespace media_test;

namespace {

class VoiceChannel : public MediaTest {
protected:
    void SetUp() override
    {
        MediaTest::SetUp();
        GameState = TGameState{};
        PurgeVoiceQueue(255);
        VOICE_Idle = 0;
        VOICE_Sounding = 0;
        VOICE_Started = 0;
        ClearSampleHandle(&VOICE_Handle);
        WriteFile(Path("speech.cmp"), EncodeCmp(Tone(22050 * 4))); // 4 s
    }
    void TearDown() override
    {
        StopVoiceMessage();
        PurgeVoiceQueue(255);
        MediaTest::TearDown();
    }
};

} // namespace

TEST_F(VoiceChannel, AStoppedVoiceFallsSilent)
{
    // Queued and taken by the service, or played at once: either way the
    // clip sounds, and stopping the channel ends it.
    for (bool queued : {true, false}) {
        if (queued) {
            ASSERT_EQ(QueueVoiceMessage("speech.cmp", VOICE_CLIP, 0, 1, -1, -1), 0);
            ASSERT_EQ(ServiceVoiceQueue(), 0);
        } else {
            ASSERT_EQ(PlayVoiceNow("speech.cmp"), 0);
        }
        RunMillis(100);
        EXPECT_EQ(VOICE_Sounding, 1) << queued;
        EXPECT_EQ(ActiveSampleCount(), 1) << queued;
        StopVoiceMessage();
        RunMillis(100);
        EXPECT_EQ(VOICE_Sounding, 0) << queued;
        EXPECT_EQ(ActiveSampleCount(), 0) << queued;
    }
}

TEST_F(VoiceChannel, FadingOutTakesTwoSeconds)
{
    ASSERT_EQ(PlayVoiceNow("speech.cmp"), 0);
    RunMillis(100);
    ASSERT_EQ(VOICE_Sounding, 1);
    const uint32_t before = GetSOSClock();
    FadeOutVoiceMessage();
    const uint32_t took = GetSOSClock() - before;
    // 2000 ms in 20 steps: a 100 ms wait between each two of the 20 volume
    // steps, 19 waits = 1900 ticks; each wait ends on the clock's next step
    // of 8, so at most 19 x 107 = 2033.
    EXPECT_GE(took, 1900u);
    EXPECT_LE(took, 2033u);
    EXPECT_EQ(VOICE_Sounding, 0);
    EXPECT_EQ(ActiveSampleCount(), 0);
    // Nothing sounding: nothing to fade, no time spent.
    const uint32_t again = GetSOSClock();
    FadeOutVoiceMessage();
    EXPECT_EQ(GetSOSClock(), again);
}
