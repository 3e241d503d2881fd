// The sound layer: start-up and shut-down of the driver, the clock and the
// busy wait, detection, the card table and the sample records on the kit.
#include "media_fixture.h"

using namespace media_test;

TEST(SoundCardTable, HoldsEveryCardInItsGroupOrder)
{
    // With no card chosen, the chosen card is the first row's id.
    EXPECT_EQ(SOSUI_ChosenCard, 0xE000);
    EXPECT_STREQ(SOSUI_CardTable[0].Name, "Sound Blaster, 8-Bit MONO");
    EXPECT_STREQ(SOSUI_CardTable[53].Name, "Internal Speaker, 8-Bit MONO");
    EXPECT_EQ(SOSUI_CardTable[53].DriverId, 0xE107);
    // A run of rows whose driver ids rise by one from firstId.
    struct Group {
        int firstRow;
        int count;
        uint16_t firstId;
    };
    // Ids run on by one within each group of the table.
    const Group groups[] = {{0, 7, 0xE000},  {7, 8, 0xE023},  {15, 8, 0xE007}, {23, 5, 0xE010},
                            {28, 10, 0xE019}, {38, 4, 0xE02B}, {42, 4, 0xE015}, {47, 4, 0xE05A}};
    for (const Group& g : groups)
        for (int i = 0; i < g.count; i++)
            EXPECT_EQ(SOSUI_CardTable[g.firstRow + i].DriverId, g.firstId + i) << "row " << g.firstRow + i;
    // Row 46 falls between the groups at 42..45 and 47..50, so its id is checked on its own.
    EXPECT_EQ(SOSUI_CardTable[46].DriverId, 0xE050);
    EXPECT_STREQ(SOSUI_CardTable[44].Name, "Sound Blaster 16, 16-Bit MONO");
}

class SoundLayer : public MediaTest {};

TEST_F(SoundLayer, InitSoundTwiceRestartsTheDriver)
{
    ASSERT_EQ(SOSUI_DriverLoaded, 1);
    EXPECT_EQ(SOSUI_SampleRate, 22050);
    // A sample rate of 0 keeps 22050. The last argument becomes SOSUI_ReadChunkBytes.
    EXPECT_EQ(InitSound(SOS_DETECTED_DRIVER_ID, 0x220, 5, 5, 0, 0, 102400, 15360), 0);
    EXPECT_EQ(SOSUI_DriverLoaded, 1);
    EXPECT_EQ(SOSUI_SampleRate, 22050) << "a rate of 0 keeps the stored one";
    EXPECT_EQ(SOSUI_ReadChunkBytes, 15360);
    OpenSOSClock(); // the restart took the timer service down with the driver
    uint32_t t = SOSClock;
    RunMillis(100);
    EXPECT_GT(SOSClock, t);
}

TEST_F(SoundLayer, DriverTimerRateOfZeroOrMinusOneKeepsTheStoredRate)
{
    struct Case {
        int32_t arg;
        int32_t expect;
    };
    SOSUI_DriverTimerRate = 45;
    // The cases run in order. The last {0, 60} shows that 0 keeps the 60 stored by the case before
    // it, not the first 45.
    const Case cases[] = {{0, 45}, {-1, 45}, {60, 60}, {0, 60}};
    for (const Case& c : cases) {
        ASSERT_EQ(InitSound(SOS_DETECTED_DRIVER_ID, 0x220, 5, 5, 22050, c.arg, 102400, 10240), 0);
        EXPECT_EQ(SOSUI_DriverTimerRate, c.expect) << "argument " << c.arg;
    }
    // Each InitSound restarted the driver and took the timer service down, so the clock is opened
    // again for later tests.
    OpenSOSClock();
}

TEST_F(SoundLayer, ClockRunsAboutNineSixtyUnitsASecond)
{
    uint32_t t = SOSClock;
    RunMillis(1000);
    uint32_t d = SOSClock - t;
    // Whole seconds give 960 ± 8 units, and the clock moves only in steps of 8.
    EXPECT_GE(d, 952u);
    EXPECT_LE(d, 968u);
    EXPECT_EQ(d % 8, 0u);
}

namespace {
int g_idleCalls = 0;
void CountIdle() { g_idleCalls++; }
} // namespace

TEST_F(SoundLayer, WaitTicksWaitsYieldingAndSurvivesTheWrap)
{
    g_idleCalls = 0;
    uint32_t t = SOSClock;
    // With 0 ticks the call returns the current clock at once and never calls the idle routine.
    EXPECT_EQ(WaitTicks(0, CountIdle), t);
    EXPECT_EQ(g_idleCalls, 0);

    t = SOSClock;
    uint32_t end = WaitTicks(100, CountIdle);
    EXPECT_GE(end - t, 100u);
    // The end comes within 20 units of the deadline, and the idle routine ran while waiting.
    EXPECT_LT(end - t, 120u);
    EXPECT_GT(g_idleCalls, 0);

    // Just before the counter wraps: a deadline compared as a value would
    // be past already (or never come).
    SOSClock = 0xFFFFFFF0u;
    end = WaitTicks(48, nullptr);
    EXPECT_GE(end - 0xFFFFFFF0u, 48u);
    EXPECT_LT(end - 0xFFFFFFF0u, 64u);
}

TEST_F(SoundLayer, LockingSucceedsWithAndWithoutPageLocking)
{
    int x = 0;
    // Both settings of SOSUI_PageLocking are tried. The loop leaves it at 0, so it is set back to
    // 1 afterwards for later tests.
    for (uint8_t on : {uint8_t(1), uint8_t(0)}) {
        SOSUI_PageLocking = on;
        EXPECT_EQ(LockMemoryRegion(&x, 4096), 1);
        EXPECT_EQ(UnlockMemoryRegion(&x, 4096), 1);
        LockSoundMemory(); // ends the program if refused
        UnlockSoundMemory();
    }
    SOSUI_PageLocking = 1;
}

TEST_F(SoundLayer, DetectionFillsOrKeepsTheSettings)
{
    char name[64] = "";
    int32_t id = 0, port = 0, irq = 0, dma = 0;
    // Flag 0 detects from scratch and writes the found id, port, IRQ and DMA back through the
    // pointers.
    ASSERT_EQ(DetectSoundCard(0, name, &id, &port, &irq, &dma), 0);
    EXPECT_EQ(SOSUI_DriverLoaded, 0) << "detection shuts a running driver down";
    EXPECT_EQ(SOSUI_DetectionStarted, 1);
    EXPECT_EQ(uint32_t(id), SOS_DETECTED_DRIVER_ID);
    EXPECT_EQ(port, 0x220);
    EXPECT_EQ(irq, 5);
    EXPECT_EQ(dma, 5);
    EXPECT_STRNE(name, "");

    // Flag 1 looks for the given id; 2, 8 and 4 keep port, IRQ and DMA.
    id = 0xE000;
    port = 0x240;
    irq = 7;
    dma = 1;
    ASSERT_EQ(DetectSoundCard(1 | 2 | 8 | 4, nullptr, &id, &port, &irq, &dma), 0);
    EXPECT_EQ(id, 0xE000);
    EXPECT_EQ(port, 0x240);
    EXPECT_EQ(irq, 7);
    EXPECT_EQ(dma, 1);
    // With 1 | 8 only the IRQ is kept (7). Port and DMA take the detected 0x220 and 5.
    ASSERT_EQ(DetectSoundCard(1 | 8, nullptr, &id, &port, &irq, &dma), 0);
    EXPECT_EQ(port, 0x220);
    EXPECT_EQ(irq, 7);
    EXPECT_EQ(dma, 5);

    // An id the kit has no driver for: 2, and nothing written back.
    id = 0x1234;
    port = irq = dma = 99;
    EXPECT_EQ(DetectSoundCard(1, name, &id, &port, &irq, &dma), 2);
    EXPECT_EQ(id, 0x1234);
    EXPECT_EQ(port, 99);

    // Detection shut the driver down, so it is closed and the driver and clock are started again.
    CloseSoundDetection();
    EXPECT_EQ(SOSUI_DetectionStarted, 0);
    ASSERT_EQ(InitSound(SOS_DETECTED_DRIVER_ID, 0x220, 5, 5, 22050, 0, 102400, 10240), 0);
    OpenSOSClock();
}

TEST_F(SoundLayer, SampleRecordPlaysToItsEndAndCallsItsCallback)
{
    // The record takes its end callback from SOSUI_SampleEndCallback when it is created, so the
    // global is set only around NewSampleStart.
    SOSUI_SampleEndCallback = VoiceClipDone;
    std::vector<int16_t> pcm = Tone(2205);
    TSampleStart* rec = NewSampleStart(4096, int32_t(pcm.size() * 2), reinterpret_cast<uint8_t*>(pcm.data()));
    SOSUI_SampleEndCallback = nullptr;
    ASSERT_NE(rec, nullptr);
    EXPECT_EQ(rec->length, pcm.size() * 2);
    EXPECT_EQ(rec->volume, 0x7FFF);
    EXPECT_EQ(rec->id, 4096);
    EXPECT_EQ(rec->flags, 0x100u);
    EXPECT_EQ(rec->channel, 2);
    TSosSampleCallback cb = rec->callback; // a packed field: read it by value
    EXPECT_EQ(cb, &VoiceClipDone);
    // 0x80 is added to the existing 0x100, giving 0x180.
    ToggleSampleFlags(rec, 0x80);
    EXPECT_EQ(rec->flags, 0x180u);

    // VoiceClipDone clears this at the sample's end, which shows the callback ran.
    VOICE_Sounding = 1;
    HSOS h = StartSampleRecord(rec);
    ASSERT_NE(h, -1);
    EXPECT_EQ(SampleHandleDone(h), 0);
    RunMillis(400); // 0.1 s of sound and the kit's lookahead
    EXPECT_EQ(SampleHandleDone(h), 1);
    EXPECT_EQ(VOICE_Sounding, 0);
    // A finished handle has nothing to stop, and the call returns 0.
    EXPECT_EQ(StopSampleIfPlaying(h), 0);
    std::free(rec);
}

TEST_F(SoundLayer, FadeSampleOutTakesItsStepsAndEndsSilent)
{
    std::vector<int16_t> pcm = Tone(22050 * 3);
    TSampleStart* rec = NewSampleStart(1, int32_t(pcm.size() * 2), reinterpret_cast<uint8_t*>(pcm.data()));
    ToggleSampleFlags(rec, 0x80);
    HSOS h = StartSampleRecord(rec);
    ASSERT_NE(h, -1);
    uint32_t t = SOSClock;
    // Twenty steps over one second. The elapsed time checked is at least 19 × 50 = 950 units, with
    // up to 160 more allowed.
    FadeSampleOut(h, 1.0f, 20);
    EXPECT_GE(SOSClock - t, 19u * 50u);
    EXPECT_LT(SOSClock - t, 19u * 50u + 160u);
    EXPECT_EQ(SOS_GetSampleVolume(SOSUI_DriverHandle, h), 0);
    EXPECT_EQ(SampleHandleDone(h), 0) << "the sample goes on at volume 0";
    // The fade leaves the sample playing at volume 0, so it must be stopped by hand.
    EXPECT_NE(StopSampleIfPlaying(h), -1);
    RunMillis(300);
    EXPECT_EQ(SampleHandleDone(h), 1);
    std::free(rec);
}

TEST_F(SoundLayer, OpenSOSClockEndsTheProgramWhenNoEventIsLeft)
{
    // As a death test this runs in a child process. With every one of the SOS_MAX_TIMER_EVENTS
    // slots taken, OpenSOSClock cannot register its event and exits with code 1.
    EXPECT_EXIT(
        {
            HSOS h;
            for (int i = 0; i < SOS_MAX_TIMER_EVENTS; i++)
                SOS_TimerRegisterEvent(10, [] {}, &h);
            OpenSOSClock();
        },
        ::testing::ExitedWithCode(1), "");
}
