// The music and speech stream: fill sizes of file and memory streams, the
// refills, the end of the data with and without looping, the fades on a
// stepped clock, starvation, and opening over a stream left open.
#include "media_fixture.h"

#include "engine/VEXILGUI.h"

using namespace media_test;

namespace {

class Stream : public MediaTest {
protected:
    // A .cmp file of n code bytes; returns its decoded bytes.
    std::vector<uint8_t> MakeCmp(const std::string& name, size_t codeBytes)
    {
        std::vector<uint8_t> cmp = EncodeCmp(Tone(codeBytes * 2, 330.0, 7000.0));
        WriteFile(Path(name), cmp);
        return DecodeCmp(cmp);
    }
    std::vector<uint8_t> HalfBytes(int i)
    {
        const TSampleStart& h = SOSUI_Stream.Half[i];
        const uint8_t* p = static_cast<const uint8_t*>(h.data);
        return std::vector<uint8_t>(p, p + h.length);
    }
    int32_t Volume() { return SOS_GetSampleVolume(SOSUI_DriverHandle, SOSUI_Stream.KitHandle); }
};

} // namespace

TEST_F(Stream, FirstFillAndRefillsFillWholeHalvesForEveryChunkSize)
{
    std::vector<uint8_t> pcm = MakeCmp("music.cmp", 80000);
    for (int32_t chunk : {10240, 15360, 20480}) {
        SOSUI_ReadChunkBytes = chunk;
        ASSERT_EQ(OpenStreamFile("MUSIC.CMP", 16), 0) << chunk;
        EXPECT_EQ(SOSUI_Stream.Half[0].length, 102400u) << chunk;
        EXPECT_EQ(HalfBytes(0), Slice(pcm, 0, 102400)) << chunk;
        ServiceStream(nullptr, 0);
        EXPECT_EQ(SOSUI_Stream.HalfIndex, 1);
        EXPECT_EQ(SOSUI_Stream.Refilled, 1u);
        EXPECT_EQ(HalfBytes(1), Slice(pcm, 102400, 102400)) << chunk;
        CloseStream();
    }
    SOSUI_ReadChunkBytes = 10240;
}

TEST_F(Stream, EightBitHalvesKeepTheSixteenBitThresholdAndLastRead)
{
    // 102400-byte halves, 8-bit output: a byte read gives 2 output bytes,
    // but the threshold stays 4 x the chunk and the last read free / 4.
    // 10240: three chunks (61440 bytes, 40960 free = the threshold), a
    // fourth (20480 free), then 5120 bytes read: 92160.
    // 15360: one chunk (71680 free), a second (40960 free), then 10240 bytes
    // read: 81920. 20480: one chunk (61440 free), then 15360 read: 71680.
    MakeCmp("music.cmp", 200000);
    const int32_t want[][2] = {{10240, 92160}, {15360, 81920}, {20480, 71680}};
    for (const auto& c : want) {
        SOSUI_ReadChunkBytes = c[0];
        ASSERT_EQ(OpenStreamFile("MUSIC.CMP", 8), 0) << c[0];
        EXPECT_EQ(SOSUI_Stream.Half[0].length, uint32_t(c[1])) << c[0];
        ServiceStream(nullptr, 0);
        EXPECT_EQ(SOSUI_Stream.Half[1].length, uint32_t(c[1])) << c[0] << ", refill";
        CloseStream();
    }
    SOSUI_ReadChunkBytes = 10240;
}

TEST_F(Stream, ShortFileStopsAfterItsHalfOrLoopsWithTheCoderCarriedOn)
{
    std::vector<uint8_t> pcm = MakeCmp("short.cmp", 3000);
    std::vector<uint8_t> cmp = ReadFile(Path("short.cmp"));
    std::vector<uint8_t> twice = cmp;
    twice.insert(twice.end(), cmp.begin(), cmp.end());
    for (uint8_t loop : {uint8_t(0), uint8_t(1)}) {
        SOSUI_StreamLoop = loop;
        ASSERT_EQ(OpenStreamFile("short.cmp", 16), 0);
        EXPECT_EQ(HalfBytes(0), pcm);
        ToggleStreamFlags(0x80);
        ToggleStreamFlags(0x100);
        ASSERT_NE(StartStream(), -1);
        RunStreamPump(nullptr, 0);
        if (!loop) {
            EXPECT_EQ(SOSUI_Stream.Playing, 0) << "no data left";
            EXPECT_EQ(SOSUI_Stream.Half[1].length, 0u);
            RunMillis(800);
            EXPECT_EQ(SampleHandleDone(SOSUI_Stream.KitHandle), 1);
        } else {
            EXPECT_EQ(SOSUI_Stream.Playing, 1);
            // The file starts again, the coder going on from the state the
            // end of the file left: the file's second pass as if it followed
            // its first in one file.
            std::vector<uint8_t> again = HalfBytes(1);
            ASSERT_GE(again.size(), pcm.size());
            EXPECT_EQ(Slice(again, 0, pcm.size()), Slice(DecodeCmp(twice), pcm.size(), pcm.size()));
        }
        StopStream();
        CloseStream();
    }
}

TEST_F(Stream, MemoryStreamDecodesTwoSecondsPerHalfAndLoops)
{
    std::vector<uint8_t> cmp = EncodeCmp(Tone(60000));
    std::vector<uint8_t> pcm = DecodeCmp(cmp);
    std::vector<uint8_t> twice = cmp;
    twice.insert(twice.end(), cmp.begin(), cmp.end());
    ASSERT_EQ(OpenStreamMemory(cmp.data(), int32_t(cmp.size()), 16, 2), 0);
    EXPECT_EQ(SOSUI_Stream.HalfBytes, 88200);
    EXPECT_EQ(SOSUI_Stream.CompressedPerHalf, 22050);
    EXPECT_EQ(HalfBytes(0), Slice(pcm, 0, 88200));
    SOSUI_StreamLoop = 1;
    ServiceStream(nullptr, 0);
    EXPECT_EQ(HalfBytes(1), Slice(pcm, 88200, 88200)); // the 7950 bytes left
    ServiceStream(nullptr, 0);
    EXPECT_EQ(HalfBytes(0), Slice(DecodeCmp(twice), pcm.size(), 88200)) << "looped, the coder carried on";
    SOSUI_StreamLoop = 0;
    ServiceStream(nullptr, 0);
    ServiceStream(nullptr, 0);
    EXPECT_EQ(SOSUI_Stream.Half[0].length, 0u);
    EXPECT_EQ(SOSUI_Stream.Playing, 0);
    CloseStream();
}

TEST_F(Stream, ALoopingStreamDecodesOnFromTheStateTheEndLeft)
{
    // One code byte 0x77: two codes 7 (4|2|1), low nibble first. A code 7
    // adds step/8 + step + step/2 + step/4 and moves the step index up 8.
    // From predictor 0, index 0 (step 7): 0+7+3+1 = 11; index 8 (step 16):
    // 2+16+8+4 = 30 -> 41; index 16. That is the whole file.
    // Looped with the state carried on: index 16 (step 34): 4+34+17+8 = 63
    // -> 104; index 24 (step 73): 9+73+36+18 = 136 -> 240; index 32 (step
    // 157): 19+157+78+39 = 293 -> 533; index 40 (step 337): 42+337+168+84
    // = 631 -> 1164. A decoder started afresh would repeat 11, 41, 11, 41.
    const std::vector<uint8_t> code{0x77};
    WriteFile(Path("tick.cmp"), code);
    auto samples = [&](int half, size_t n) {
        std::vector<int> out;
        const int16_t* p = static_cast<const int16_t*>(SOSUI_Stream.Half[half].data);
        for (size_t i = 0; i < n && i < SOSUI_Stream.Half[half].length / 2; i++)
            out.push_back(p[i]);
        return out;
    };
    SOSUI_StreamLoop = 1;
    for (bool memory : {false, true}) {
        if (memory)
            ASSERT_EQ(OpenStreamMemory(code.data(), 1, 16, 2), 0);
        else
            ASSERT_EQ(OpenStreamFile("tick.cmp", 16), 0);
        EXPECT_EQ(samples(0, 4), (std::vector<int>{11, 41})) << memory;
        ServiceStream(nullptr, 0);
        if (memory) // one pass of the image per refill
            EXPECT_EQ(samples(1, 4), (std::vector<int>{104, 240}));
        else // the file is read again and again until the half is full
            EXPECT_EQ(samples(1, 4), (std::vector<int>{104, 240, 533, 1164}));
        CloseStream();
    }
    SOSUI_StreamLoop = 0;
}

TEST_F(Stream, NonBlockingFadeInStepsEveryFiftyTicksAndSkipsOneTwentieth)
{
    MakeCmp("music.cmp", 200000);
    ASSERT_EQ(OpenStreamFile("music.cmp", 16), 0);
    ToggleStreamFlags(0x80);
    ToggleStreamFlags(0x100);
    ASSERT_NE(StartStream(), -1);
    BeginStreamFadeIn(1.0f, 20, 20000);
    EXPECT_EQ(Volume(), 0);
    std::vector<int32_t> seen{0};
    std::vector<uint32_t> when{SOSClock};
    uint32_t start = SOSClock;
    while (SOSUI_Stream.FadeDirection != 0 && SOSClock - start < 3000) {
        Plat_AdvanceMicros(1000);
        RunStreamPump(nullptr, 0);
        if (Volume() != seen.back()) {
            seen.push_back(Volume());
            when.push_back(SOSClock);
        }
    }
    std::vector<int32_t> expect{0};
    for (int k = 2; k <= 19; k++)
        expect.push_back(20000 * k / 20);
    expect.push_back(20000);
    EXPECT_EQ(seen, expect);
    for (size_t i = 1; i < when.size(); i++) {
        EXPECT_GE(when[i] - when[i - 1], 50u) << i;
        EXPECT_LE(when[i] - when[i - 1], 66u) << i;
    }
    StopStream();
    CloseStream();
}

TEST_F(Stream, BlockingFadeOutTakesNineteenDelaysAndEndsAtZero)
{
    MakeCmp("music.cmp", 200000);
    ASSERT_EQ(OpenStreamFile("music.cmp", 16), 0);
    ToggleStreamFlags(0x180);
    ASSERT_NE(StartStream(), -1);
    SetStreamVolume(0x7FFF);
    uint32_t t = SOSClock;
    FadeStreamOut(1.0f, 20);
    EXPECT_GE(SOSClock - t, 950u);
    EXPECT_LT(SOSClock - t, 950u + 160u);
    EXPECT_EQ(Volume(), 0);
    uint32_t t2 = SOSClock;
    FadeStreamIn(0.5f, 10, 0x4000);
    EXPECT_GE(SOSClock - t2, 9u * 50u);
    EXPECT_EQ(Volume(), 0x4000);
    StopStream();
    CloseStream();
}

TEST_F(Stream, StoppingCancelsTheFadeInProgress)
{
    // Music stopped 100 ticks into a 20-step fade-in (volume 2/20 by then)
    // and started again: the fade does not go on, so the volume stays
    // 2000 where the old steps (every 50 ticks) would raise it to 20000.
    MakeCmp("music.cmp", 200000);
    ASSERT_EQ(OpenStreamFile("music.cmp", 16), 0);
    ToggleStreamFlags(0x180);
    ASSERT_NE(StartStream(), -1);
    BeginStreamFadeIn(1.0f, 20, 20000);
    for (int i = 0; i < 60; i++) {
        Plat_AdvanceMicros(1000);
        RunStreamPump(nullptr, 0);
    }
    ASSERT_EQ(Volume(), 2000);
    StopStream();
    ASSERT_NE(StartStream(), -1);
    for (int i = 0; i < 1500; i++) {
        Plat_AdvanceMicros(1000);
        RunStreamPump(nullptr, 0);
    }
    EXPECT_EQ(Volume(), 2000);
    StopStream();
    CloseStream();
}

TEST_F(Stream, NonBlockingFadeOutStopsAndClosesAtItsLastStep)
{
    MakeCmp("music.cmp", 200000);
    ASSERT_EQ(OpenStreamFile("music.cmp", 16), 0);
    ToggleStreamFlags(0x180);
    ASSERT_NE(StartStream(), -1);
    SetStreamVolume(10000);
    BeginStreamFadeOut(0.5f, 10);
    EXPECT_EQ(Volume(), 9000);
    for (int i = 0; i < 1000 && SOSUI_Stream.FadeDirection; i++) {
        Plat_AdvanceMicros(1000);
        RunStreamPump(nullptr, 0);
    }
    EXPECT_EQ(SOSUI_Stream.FadeDirection, 0);
    EXPECT_EQ(SOSUI_Stream.Playing, 0);
    EXPECT_EQ(SOSUI_Stream.Half[0].data, nullptr) << "closed";
}

TEST_F(Stream, AStarvedStreamWaitsForFreshDataInsteadOfRepeating)
{
    std::vector<uint8_t> pcm = MakeCmp("music.cmp", 200000);
    ASSERT_EQ(OpenStreamFile("music.cmp", 16), 0);
    ToggleStreamFlags(0x180);
    ASSERT_NE(StartStream(), -1);
    RunStreamPump(nullptr, 0); // half 1 ready
    // No pump for 6 s: the kit plays half 0, then half 1, then runs dry.
    RunMillis(6000);
    EXPECT_EQ(SOSUI_Stream.Starved, 1);
    EXPECT_EQ(SampleHandleDone(SOSUI_Stream.KitHandle), 1) << "silent, not repeating half 1";
    RunStreamPump(nullptr, 0);
    EXPECT_EQ(SOSUI_Stream.Starved, 0);
    EXPECT_EQ(HalfBytes(SOSUI_Stream.HalfIndex), Slice(pcm, 204800, 102400)) << "goes on where it stopped";
    EXPECT_EQ(SampleHandleDone(SOSUI_Stream.KitHandle), 0);
    StopStream();
    CloseStream();
}

TEST_F(Stream, FailedOpenCannotStartAndANewOpenReleasesTheOldStream)
{
    EXPECT_EQ(OpenStreamFile("missing.cmp", 16), 1);
    EXPECT_EQ(StartStream(), -1);
    EXPECT_EQ(SOSUI_Stream.Playing, 0);
    CloseStream();
    CloseStream(); // closing a closed stream does nothing

    MakeCmp("a.cmp", 2000);
    MakeCmp("b.cmp", 2000);
    ASSERT_EQ(OpenStreamFile("a.cmp", 16), 0);
    ToggleStreamFlags(0x180);
    ASSERT_NE(StartStream(), -1);
    RunStreamPump(nullptr, 0); // runs out by itself
    EXPECT_EQ(SOSUI_Stream.Playing, 0);
    // Its callers close only a playing stream; the next open must not leak it.
    ASSERT_EQ(OpenStreamFile("b.cmp", 16), 0);
    CloseStream();
}

TEST_F(Stream, MusicPlaysToItsEndThroughTheIdleService)
{
    MakeCmp("tune.cmp", 60000); // about 5.4 s
    ASSERT_EQ(OpenStreamFile("tune.cmp", 16), 0);
    ToggleStreamFlags(0x80);
    ToggleStreamFlags(0x100);
    ASSERT_NE(StartStream(), -1);
    SetStreamVolume(0);
    BeginStreamFadeIn(1.0f, 20, 0x3FFF);
    SOS_MixCaptureStart();
    uint32_t t = SOSClock;
    while (SOSUI_Stream.Playing && SOSClock - t < 20000)
        WaitTicks(10, RunIdleTasks);
    RunMillis(1000);
    EXPECT_EQ(SOSUI_Stream.Playing, 0);
    EXPECT_EQ(SampleHandleDone(SOSUI_Stream.KitHandle), 1);
    const int16_t* frames = nullptr;
    size_t n = SOS_MixCaptured(&frames);
    SOS_MixCaptureStop();
    // Every sample of the file was heard once: 120000 frames.
    size_t loud = 0;
    for (size_t i = 0; i < n; i++)
        loud += frames[i] != 0;
    EXPECT_GT(loud, size_t(110000));
    EXPECT_LE(loud, size_t(120000));
    StopStream();
    CloseStream();
}

namespace {
std::vector<int32_t> g_volumes;
// Notes every change of the stream's volume as the clock moves on.
void NoteStreamVolume()
{
    int32_t v = SOS_GetSampleVolume(SOSUI_DriverHandle, SOSUI_Stream.KitHandle);
    if (g_volumes.empty() || g_volumes.back() != v)
        g_volumes.push_back(v);
}
} // namespace

TEST_F(Stream, BlockingFadesSetEachIntermediateVolume)
{
    MakeCmp("music.cmp", 200000);
    ASSERT_EQ(OpenStreamFile("music.cmp", 16), 0);
    ToggleStreamFlags(0x180);
    ASSERT_NE(StartStream(), -1);
    struct Case {
        bool in;
        float seconds;
        int32_t steps, from, target;
        std::vector<int32_t> volumes;
        uint32_t ticks;
    };
    const Case cases[] = {
        // Out: (steps - i) x V / steps for i = 1..3, then 0; 3 waits of 0.2/4 s.
        {false, 0.2f, 4, 400, 0, {400, 300, 200, 100, 0}, 150},
        // In: target x i / (steps - 1) for i = 0..2, then the target.
        {true, 0.2f, 4, 0, 300, {0, 100, 200, 300}, 150},
        // 1000 x i / 6 for i = 0..5: 0, 166, 333, 500, 666, 833; 6 waits of 1.2/7 s = 171.
        {true, 1.2f, 7, 0, 1000, {0, 166, 333, 500, 666, 833, 1000}, 6 * 171},
        // 1000 x (5 - i) / 5 for i = 1..4, then 0; 4 waits of 0.5/5 s.
        {false, 0.5f, 5, 1000, 0, {1000, 800, 600, 400, 200, 0}, 400},
    };
    for (const Case& c : cases) {
        SetStreamVolume(c.from);
        g_volumes = {c.from};
        Plat_AddPollHook(NoteStreamVolume);
        uint32_t t = SOSClock;
        if (c.in)
            FadeStreamIn(c.seconds, c.steps, c.target);
        else
            FadeStreamOut(c.seconds, c.steps);
        Plat_RemovePollHook(NoteStreamVolume);
        NoteStreamVolume();
        EXPECT_EQ(g_volumes, c.volumes) << (c.in ? "in " : "out ") << c.steps;
        EXPECT_GE(SOSClock - t, c.ticks) << c.steps;
        EXPECT_LT(SOSClock - t, c.ticks + 16u * uint32_t(c.steps)) << c.steps;
    }
    StopStream();
    CloseStream();
}
