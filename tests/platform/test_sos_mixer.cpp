// The mixer pulled directly (manual mode), frame by frame.
#include <thread>

#include "test_sos_fixture.h"

namespace {

// In manual mode the mix advances only as Render pulls frames, so each test sees exact frames.
class SosMixer : public SosTest {
protected:
    void SetUp() override
    {
        SosTest::SetUp();
        SOS_MixSetManual(true);
    }
};

std::vector<int16_t> Zeros(size_t n) { return std::vector<int16_t>(n, 0); }

std::vector<int16_t> Concat(std::initializer_list<std::vector<int16_t>> parts)
{
    std::vector<int16_t> r;
    for (const auto& p : parts)
        r.insert(r.end(), p.begin(), p.end());
    return r;
}

TEST_F(SosMixer, Plays16BitFramesExactlyAndIsDoneAfterTheLast)
{
    SosSample s = SosSample::Pcm16({100, -200, 32767, -32768, 7});
    HSOS h = SOS_StartSample(drv, &s.rec);
    ASSERT_GE(h, 0);
    EXPECT_EQ(SOS_ActiveSampleCount(drv), 1);
    // Frames come out as stored. The sample counts as done only once its last frame is rendered.
    EXPECT_EQ(Render(4), (std::vector<int16_t>{100, -200, 32767, -32768}));
    EXPECT_EQ(SOS_SampleDone(drv, h), 0);
    EXPECT_EQ(Render(1), (std::vector<int16_t>{7}));
    EXPECT_EQ(SOS_SampleDone(drv, h), 1);
    EXPECT_EQ(SOS_ActiveSampleCount(drv), 0);
    EXPECT_EQ(Render(3), Zeros(3));
}

TEST_F(SosMixer, Converts8BitUnsignedFrames)
{
    SosSample s = SosSample::Pcm8({0, 128, 255, 64, 192});
    ASSERT_GE(SOS_StartSample(drv, &s.rec), 0);
    // Unsigned 8-bit maps as (v - 128) x 256: 0 becomes -32768, 255 becomes 32512 and 64 becomes
    // -16384. The sixth frame is silence after the end.
    EXPECT_EQ(Render(6), (std::vector<int16_t>{-32768, 0, 32512, -16384, 16384, 0}));
}

TEST_F(SosMixer, SampleAndMasterVolumeScaleEveryFrame)
{
    // The record volume scales first, then the master, each as in x volume / 0x7FFF, truncated:
    // 10000 at 0x4000 gives 5000. Volumes above 0x7FFF act as full, and those below 0 as silence.
    struct Case {
        int32_t volume, master;
        int16_t in, out;
    } cases[] = {
        {0x7FFF, 0x7FFF, 12345, 12345},
        {0x7FFF, 0x7FFF, -32768, -32768},
        {0x4000, 0x7FFF, 10000, (int16_t)(10000LL * 0x4000 / 0x7FFF)},
        {0x7FFF, 0x4000, -10000, (int16_t)(-10000LL * 0x4000 / 0x7FFF)},
        {0x2000, 0x4000, 30000, (int16_t)((30000LL * 0x2000 / 0x7FFF) * 0x4000 / 0x7FFF)},
        {0, 0x7FFF, 30000, 0},
        {0x7FFF, 0, 30000, 0},
        {0x9000, 0x7FFF, 555, 555}, // clamped to full
        {-5, 0x7FFF, 555, 0},        // clamped to silence
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "volume " << c.volume << " master " << c.master);
        SosSample s = SosSample::Pcm16({c.in, c.in});
        s.rec.volume = c.volume;
        // The master is set afresh for each case; each two-frame sample has ended before the next
        // starts.
        SOS_SetMasterVolume(drv, c.master);
        ASSERT_GE(SOS_StartSample(drv, &s.rec), 0);
        EXPECT_EQ(Render(2), (std::vector<int16_t>{c.out, c.out}));
    }
}

TEST_F(SosMixer, VolumeChangesApplyToTheNextFrame)
{
    SosSample s = SosSample::Pcm16({1000, 1000, 1000, 1000});
    HSOS h = SOS_StartSample(drv, &s.rec);
    EXPECT_EQ(Render(2), (std::vector<int16_t>{1000, 1000}));
    // Both setters return the previous volume; the new one applies from the next frame.
    EXPECT_EQ(SOS_SetSampleVolume(drv, h, 0x3FFF), 0x7FFF);
    EXPECT_EQ(SOS_GetSampleVolume(drv, h), 0x3FFF);
    // 1000 x 0x3FFF / 0x7FFF = 499.97, truncated to 499.
    int16_t half = (int16_t)(1000LL * 0x3FFF / 0x7FFF);
    EXPECT_EQ(Render(2), (std::vector<int16_t>{half, half}));
    EXPECT_EQ(SOS_SetMasterVolume(drv, 0x1000), 0x7FFF);
    EXPECT_EQ(SOS_SetMasterVolume(drv, 0x7FFF), 0x1000);
}

TEST_F(SosMixer, RecordVolumeCountsOnlyWithItsFlag)
{
    SosSample s = SosSample::Pcm16({2000});
    s.rec.volume = 0;
    // Without SOS_SF_VOLUME the record's volume of 0 is ignored and the frame plays as stored.
    s.rec.flags &= ~SOS_SF_VOLUME;
    ASSERT_GE(SOS_StartSample(drv, &s.rec), 0);
    EXPECT_EQ(Render(1), (std::vector<int16_t>{2000}));
}

TEST_F(SosMixer, VoicesAddUpAndClip)
{
    SosSample a = SosSample::Pcm16({20000, -20000, 100});
    SosSample b = SosSample::Pcm16({20000, -20000, -300});
    ASSERT_GE(SOS_StartSample(drv, &a.rec), 0);
    ASSERT_GE(SOS_StartSample(drv, &b.rec), 0);
    // Voices add, then saturate: 40000 clips to 32767, -40000 to -32768, and 100 - 300 gives -200.
    EXPECT_EQ(Render(3), (std::vector<int16_t>{32767, -32768, -200}));
}

TEST_F(SosMixer, RepeatCountPlaysExtraTimesOnlyWithItsFlag)
{
    const std::vector<int16_t> d = {1, 2, 3};
    // plays is repeat + 1 with the flag, and 1 without it.
    struct Case {
        uint32_t flags;
        int32_t repeat;
        int plays;
    } cases[] = {
        {SOS_SF_REPEAT, 0, 1},
        {SOS_SF_REPEAT, 2, 3},
        {0, 5, 1}, // the count is not valid without the flag
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "repeat " << c.repeat << " flags " << c.flags);
        SosSample s = SosSample::Pcm16(d);
        s.rec.flags |= c.flags;
        s.rec.repeat = c.repeat;
        HSOS h = SOS_StartSample(drv, &s.rec);
        std::vector<int16_t> want;
        for (int i = 0; i < c.plays; ++i)
            want.insert(want.end(), d.begin(), d.end());
        EXPECT_EQ(Render((uint32_t)want.size()), want);
        EXPECT_EQ(SOS_SampleDone(drv, h), 1);
        // After the last pass the voice is silent.
        EXPECT_EQ(Render(2), Zeros(2));
    }
}

TEST_F(SosMixer, RepeatForEverUntilStopped)
{
    SosSample s = SosSample::Pcm16({5, 6});
    s.rec.flags |= SOS_SF_REPEAT;
    // A repeat of -1 with the flag loops until stopped; 20000 frames alternate 5 and 6.
    s.rec.repeat = -1;
    HSOS h = SOS_StartSample(drv, &s.rec);
    std::vector<int16_t> out = Render(20000);
    for (size_t i = 0; i < out.size(); ++i)
        ASSERT_EQ(out[i], i % 2 ? 6 : 5) << i;
    EXPECT_EQ(SOS_SampleDone(drv, h), 0);
    // A stop marks the sample done at once, and the next frames are silent.
    EXPECT_EQ(SOS_StopSample(drv, h), SOS_NO_ERROR);
    EXPECT_EQ(SOS_SampleDone(drv, h), 1);
    EXPECT_EQ(Render(4), Zeros(4));
}

TEST_F(SosMixer, LoopRegionRepeatsOnlyItsStretch)
{
    SosSample s = SosSample::Pcm16({1, 2, 3, 4, 5});
    s.rec.flags |= SOS_SF_REPEAT | SOS_SF_LOOP_REGION;
    s.rec.repeat = 2;
    s.rec.loopStart = 2;  // bytes: frame 1
    s.rec.loopLength = 4; // frames 1 and 2
    ASSERT_GE(SOS_StartSample(drv, &s.rec), 0);
    // The region, frames 1 and 2, plays 1 + 2 = 3 times between the frames before and after it,
    // then silence follows.
    EXPECT_EQ(Render(11), (std::vector<int16_t>{1, 2, 3, 2, 3, 2, 3, 4, 5, 0, 0}));
}

TEST_F(SosMixer, ResamplesFromTheRecordRateOrTheDriverRate)
{
    SosSample s = SosSample::Pcm16({0, 1000, 2000});
    s.rec.rate = SOS_MIX_RATE / 2;
    ASSERT_GE(SOS_StartSample(drv, &s.rec), 0);
    // At half the mix rate each source frame spans two outputs, the second halfway to the next
    // frame: 0, 500, 1000, 1500, 2000. After the last frame comes silence.
    EXPECT_EQ(Render(6), (std::vector<int16_t>{0, 500, 1000, 1500, 2000, 0}));

    // A record without a rate plays at the driver's rate.
    SOS_DigitalDriverShutdown(drv, 1, 1);
    // The driver restarts at half rate, so a record with rate 0 gives the same output.
    init.sampleRate = (int32_t)SOS_MIX_RATE / 2;
    ASSERT_EQ(SOS_DigitalDriverInit(SOS_DETECTED_DRIVER_ID, &hw, &init, &drv), SOS_NO_ERROR);
    s.rec.rate = 0;
    ASSERT_GE(SOS_StartSample(drv, &s.rec), 0);
    EXPECT_EQ(Render(6), (std::vector<int16_t>{0, 500, 1000, 1500, 2000, 0}));
}

// ---- end notices and chaining -----------------------------------------------

struct Chain {
    // Records are handed over in order; handed indexes the next one.
    std::vector<SosSample*> next; // what each callback hands over
    size_t handed = 0;
    int calls = 0;
    std::vector<HSOS> samples;
    std::thread::id thread;
};
Chain g_chain;

// Checks that each notice is SOS_SAMPLE_DONE and, while next has records left, continues the same
// handle with the next one. Once they run out the voice ends.
void ChainCallback(HSOS driver, uint32_t action, HSOS sample)
{
    g_chain.calls++;
    g_chain.samples.push_back(sample);
    g_chain.thread = std::this_thread::get_id();
    EXPECT_EQ(action, SOS_SAMPLE_DONE);
    if (g_chain.handed < g_chain.next.size()) {
        EXPECT_EQ(SOS_ContinueSample(driver, sample, &g_chain.next[g_chain.handed++]->rec), sample);
    }
}

TEST_F(SosMixer, EndNoticeWaitsForTheMainThreadPoll)
{
    g_chain = Chain{};
    SosSample s = SosSample::Pcm16({1, 2, 3});
    s.rec.callback = ChainCallback;
    HSOS h = SOS_StartSample(drv, &s.rec);
    Render(10);
    EXPECT_EQ(SOS_SampleDone(drv, h), 1);
    EXPECT_EQ(g_chain.calls, 0); // rendering never runs game code
    Plat_Poll();
    EXPECT_EQ(g_chain.calls, 1);
    EXPECT_EQ(g_chain.samples, std::vector<HSOS>{h});
    // The callback ran on the thread that polled.
    EXPECT_EQ(g_chain.thread, std::this_thread::get_id());
    Plat_Poll();
    EXPECT_EQ(g_chain.calls, 1); // once per record
}

TEST_F(SosMixer, ContinuedBuffersFollowWithoutAGap)
{
    // Buffers longer than the look-ahead, pulled in audio-device-sized blocks
    // with a poll between blocks, as the main loop would.
    const size_t n = SOS_MIX_LOOKAHEAD + 1234;
    // Each ramp starts where the last one ends, so gap-free playback reads a single ramp of 3n
    // frames from -15000.
    SosSample a = SosSample::Pcm16(Ramp(n, -15000));
    SosSample b = SosSample::Pcm16(Ramp(n, -15000 + (int)n));
    SosSample c = SosSample::Pcm16(Ramp(n, -15000 + 2 * (int)n));
    for (SosSample* s : {&a, &b, &c})
        s->rec.callback = ChainCallback;
    g_chain = Chain{};
    g_chain.next = {&b, &c};
    HSOS h = SOS_StartSample(drv, &a.rec);
    std::vector<int16_t> out;
    // The poll between 1024-frame blocks runs each end notice in time for the next record to
    // follow without silence.
    while (out.size() < 3 * n + 100) {
        std::vector<int16_t> block = Render(1024);
        out.insert(out.end(), block.begin(), block.end());
        Plat_Poll();
    }
    // One notice per record; the last one has nothing left to hand over.
    EXPECT_EQ(g_chain.calls, 3);
    std::vector<int16_t> want = Concat({Ramp(3 * n, -15000), Zeros(out.size() - 3 * n)});
    EXPECT_EQ(out, want);
    EXPECT_EQ(SOS_SampleDone(drv, h), 1);
}

TEST_F(SosMixer, DoubleBufferRefilledInPlaceStaysContinuous)
{
    // The stream's pattern: two records whose data are refilled by the main
    // thread after the kit has taken them; the callback hands the other one
    // over.
    static constexpr size_t kHalf = 3000;
    // Static so the capture-less callbacks can reach them.
    static SosSample half[2];
    static int filled, nextToHand;
    static auto refill = [](int which) {
        for (size_t i = 0; i < kHalf; ++i) {
            // Carried on through filled, output frame i reads i % 30000.
            int16_t v = (int16_t)((filled * kHalf + i) % 30000);
            half[which].bytes[2 * i] = (uint8_t)(v & 0xFF);
            half[which].bytes[2 * i + 1] = (uint8_t)(v >> 8);
        }
        filled++;
    };
    for (SosSample& s : half) {
        s = SosSample::Pcm16(Zeros(kHalf));
        s.rec.callback = [](HSOS driver, uint32_t, HSOS sample) {
            int other = nextToHand;
            ASSERT_EQ(SOS_ContinueSample(driver, sample, &half[other].rec), sample);
            nextToHand ^= 1;
            refill(other ^ 1); // the half just taken is free again
        };
    }
    filled = 0;
    refill(0);
    refill(1);
    // Half 0 is started, so the first callback hands over half 1.
    nextToHand = 1;
    SOS_StartSample(drv, &half[0].rec);
    std::vector<int16_t> out;
    while (out.size() < 20 * kHalf) {
        std::vector<int16_t> block = Render(512);
        out.insert(out.end(), block.begin(), block.end());
        Plat_Poll();
    }
    for (size_t i = 0; i < out.size(); ++i)
        ASSERT_EQ(out[i], (int16_t)(i % 30000)) << i;
}

TEST_F(SosMixer, LateContinueResumesAfterAGap)
{
    SosSample a = SosSample::Pcm16({1, 2});
    SosSample b = SosSample::Pcm16({3, 4});
    a.rec.callback = ChainCallback;
    g_chain = Chain{};
    g_chain.next = {&b};
    HSOS h = SOS_StartSample(drv, &a.rec);
    // Nothing is polled, so the end passes with silence after frame 2.
    EXPECT_EQ(Render(4), (std::vector<int16_t>{1, 2, 0, 0}));
    EXPECT_EQ(SOS_SampleDone(drv, h), 1);
    // The slot stays reserved until its callback has run.
    SosSample other = SosSample::Pcm16({9});
    HSOS h2 = SOS_StartSample(drv, &other.rec);
    EXPECT_NE(h2, h);
    EXPECT_EQ(Render(1), (std::vector<int16_t>{9}));
    // The poll runs the late callback, which continues h with b: the handle is playing again and
    // b's frames follow.
    Plat_Poll();
    EXPECT_EQ(SOS_SampleDone(drv, h), 0);
    EXPECT_EQ(Render(3), (std::vector<int16_t>{3, 4, 0}));
    // b has no callback, so once it ends the handle is released and cannot be continued.
    EXPECT_EQ(SOS_ContinueSample(drv, h, &b.rec), -1); // ended and its callback done
}

TEST_F(SosMixer, StopCutsAtOnceAndDropsThePendingNotice)
{
    g_chain = Chain{};
    SosSample longer = SosSample::Pcm16(std::vector<int16_t>(3 * SOS_MIX_LOOKAHEAD, 50));
    longer.rec.callback = ChainCallback;
    HSOS h = SOS_StartSample(drv, &longer.rec);
    Render(100);
    // The long sample's end was never read, so no notice was pending. The stop silences it from
    // the next frame.
    EXPECT_EQ(SOS_StopSample(drv, h), SOS_NO_ERROR);
    EXPECT_EQ(Render(5), Zeros(5));
    EXPECT_EQ(SOS_StopSample(drv, h), SOS_ERR_SAMPLE_NOT_PLAYING);

    // A short one has all its data taken at once: its notice is pending and a
    // stop drops it, but what was taken plays out.
    SosSample shorter = SosSample::Pcm16({7, 8, 9});
    shorter.rec.callback = ChainCallback;
    h = SOS_StartSample(drv, &shorter.rec);
    EXPECT_EQ(Render(1), (std::vector<int16_t>{7}));
    EXPECT_EQ(SOS_StopSample(drv, h), SOS_NO_ERROR);
    EXPECT_EQ(SOS_SampleDone(drv, h), 1);
    EXPECT_EQ(SOS_ActiveSampleCount(drv), 0);
    // All three frames were taken at the start, so 8 and 9 still play after the stop.
    EXPECT_EQ(Render(3), (std::vector<int16_t>{8, 9, 0}));
    Plat_Poll();
    // Neither the long nor the short sample's notice ever ran.
    EXPECT_EQ(g_chain.calls, 0);
}

TEST_F(SosMixer, HandlesRunOutAndBadCallsFail)
{
    // All are copies of one prototype, so every rec.data points at the prototype's bytes until it
    // is set to the copy's own.
    std::vector<SosSample> s(SOS_MAX_SAMPLES + 1, SosSample::Pcm16(Zeros(10)));
    for (int i = 0; i < SOS_MAX_SAMPLES; ++i) {
        s[i].rec.data = s[i].bytes.data();
        // Handles are given out in order from 0.
        ASSERT_EQ(SOS_StartSample(drv, &s[i].rec), i);
    }
    s.back().rec.data = s.back().bytes.data();
    EXPECT_EQ(SOS_StartSample(drv, &s.back().rec), -1);
    EXPECT_EQ(SOS_ActiveSampleCount(drv), SOS_MAX_SAMPLES);
    EXPECT_EQ(SOS_StartSample(drv + 1, &s.back().rec), -1);
    EXPECT_EQ(SOS_StartSample(drv, nullptr), -1);
    EXPECT_EQ(SOS_ContinueSample(drv, -1, &s.back().rec), -1);
    EXPECT_EQ(SOS_ContinueSample(drv, SOS_MAX_SAMPLES, &s.back().rec), -1);
    EXPECT_EQ(SOS_SetSampleVolume(drv, 99, 0), -1);
    // An unknown handle counts as done.
    EXPECT_EQ(SOS_SampleDone(drv, 99), 1);
    EXPECT_EQ(SOS_StopSample(drv, 99), SOS_ERR_INVALID_HANDLE);
}

TEST_F(SosMixer, EmptySampleEndsAtOnceAndStillNotifies)
{
    g_chain = Chain{};
    SosSample s = SosSample::Pcm16({});
    s.rec.callback = ChainCallback;
    HSOS h = SOS_StartSample(drv, &s.rec);
    ASSERT_GE(h, 0);
    // The sample is done at once, yet its notice still runs on the next poll.
    EXPECT_EQ(SOS_SampleDone(drv, h), 1);
    Plat_Poll();
    EXPECT_EQ(g_chain.calls, 1);
}

// ---- PC speaker -----------------------------------------------------------------

TEST_F(SosMixer, SpeakerIsASquareWaveOutsideTheMasterVolume)
{
    // 1050 Hz: 21 frames a period, 11 high then 10 low.
    SOS_SetMasterVolume(drv, 0);
    // With the master at 0 the speaker still plays at full level: the master does not scale it.
    Plat_SpeakerTone(1050);
    std::vector<int16_t> out = Render(42);
    for (size_t i = 0; i < out.size(); ++i)
        EXPECT_EQ(out[i], i % 21 < 11 ? SOS_SPEAKER_LEVEL : -SOS_SPEAKER_LEVEL) << i;
    Plat_SpeakerTone(0);
    EXPECT_EQ(Render(3), Zeros(3));

    // Added to the samples.
    SOS_SetMasterVolume(drv, 0x7FFF);
    SosSample s = SosSample::Pcm16({100, 100});
    SOS_StartSample(drv, &s.rec);
    Plat_SpeakerTone(1050);
    // The square wave's first frames are high, and they add to the sample's 100.
    EXPECT_EQ(Render(2), (std::vector<int16_t>{100 + SOS_SPEAKER_LEVEL, 100 + SOS_SPEAKER_LEVEL}));
}

} // namespace
