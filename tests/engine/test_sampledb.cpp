// The sample database: data slots (a file's sound loaded under the busy
// pointer), active samples and their handles, the play list and reaping,
// stale handles, stopping, waiting and the volumes.
#include "media_fixture.h"

#include <csignal>
#include <ctime>

#include "engine/VEXILGUI.h"
#include "engine/timers.h"
#include "platform/headless.h"

using namespace media_test;

namespace {

class SampleDb : public MediaTest {
protected:
    void SetUp() override
    {
        MediaTest::SetUp();
        WriteFile(Path("short.cmp"), EncodeCmp(Tone(2205)));    // 0.1 s
        WriteFile(Path("long.cmp"), EncodeCmp(Tone(22050 * 4))); // 4 s
        DBASE_SoundOn = 1;
    }
    void TearDown() override
    {
        DBASE_SoundOn = 1;
        MediaTest::TearDown();
    }
    int FreeActiveSlots()
    {
        int n = 0;
        for (auto* s : DBASE_ActiveSamples)
            n += s == nullptr;
        return n;
    }
};

} // namespace

TEST_F(SampleDb, DataSlotsAndTheirResults)
{
    EXPECT_EQ(LoadSoundData(255, 1, "short.cmp", 0), 6) << "automatic slots start at 6";
    EXPECT_EQ(LoadSoundData(255, 1, "short.cmp", 0), 7);
    EXPECT_EQ(LoadSoundData(0, 1, "short.cmp", 0), 0);
    EXPECT_EQ(LoadSoundData(0, 1, "short.cmp", 0), 255) << "taken";
    EXPECT_EQ(LoadSoundData(20, 1, "short.cmp", 0), 255) << "no such slot";
    EXPECT_EQ(LoadSoundData(255, 3, "short.cmp", 0), 255) << "no such kind";
    EXPECT_EQ(LoadSoundData(255, 1, "missing.cmp", 0), 255);
    static int16_t pcm[100];
    EXPECT_EQ(LoadSoundData(1, 0, pcm, sizeof pcm), 1);
    EXPECT_EQ(DBASE_SampleData[1]->Sound, reinterpret_cast<uint8_t*>(pcm)) << "registered, not copied";
    EXPECT_EQ(FreeSoundData(1, 0), 0);
    EXPECT_EQ(FreeSoundData(1, 0), 2);
    EXPECT_EQ(FreeSoundData(255, 1), 1);
    EXPECT_EQ(FreeSoundData(6, 1), 0);
    FreeAllSamples(0);
    for (auto* d : DBASE_SampleData)
        EXPECT_EQ(d, nullptr);

    DBASE_SoundOn = 0;
    EXPECT_EQ(LoadSoundData(255, 1, "short.cmp", 0), 255);
    EXPECT_EQ(LoadSample(nullptr, 1, "short.cmp", 0, 1, 3), 1);
    TSampleHandle h{1, 0};
    EXPECT_EQ(StartSample(&h), 1);
    EXPECT_EQ(IsSampleDone(&h), 0);
    EXPECT_EQ(WaitSample(&h, 1), 0);
}

TEST_F(SampleDb, LoadingFromAFileLeavesTheNormalPointer)
{
    SetCursorShape(3);
    TSampleHandle h;
    ASSERT_EQ(LoadSample(&h, 1, "short.cmp", 0, 0, 3), 0);
    EXPECT_EQ(GUI_CursorShape, 0) << "whatever was shown before";
    StopSample(&h, 0);
}

namespace {
// The pointer's shape as a clock signal finds it, every 100 microseconds of
// a load: nothing polls while a file is read and decoded.
volatile sig_atomic_t g_shapeSamples = 0, g_busySamples = 0;
void SampleShape(int)
{
    g_shapeSamples = g_shapeSamples + 1;
    if (GUI_CursorShape == CURSOR_BUSY) g_busySamples = g_busySamples + 1;
}
} // namespace

// A .cmp file is read and decoded under the busy pointer (shape 7); the
// normal one (0) comes back after. A minute of sound, so that the load
// lasts long enough to be sampled many times.
TEST_F(SampleDb, LoadingFromAFileShowsTheBusyPointerWhileItDecodes)
{
    WriteFile(Path("minute.cmp"), EncodeCmp(Tone(22050 * 60)));
    GUI_CursorShapesOn = 1;
    SetCursorShape(3);
    struct sigaction action {}, old {};
    action.sa_handler = SampleShape;
    action.sa_flags = SA_RESTART;
    sigemptyset(&action.sa_mask);
    ASSERT_EQ(sigaction(SIGPROF, &action, &old), 0);
    sigevent ev{};
    ev.sigev_notify = SIGEV_SIGNAL;
    ev.sigev_signo = SIGPROF;
    timer_t timer;
    ASSERT_EQ(timer_create(CLOCK_MONOTONIC, &ev, &timer), 0);
    itimerspec every{{0, 100000}, {0, 100000}}, off{};
    g_shapeSamples = 0;
    g_busySamples = 0;
    timer_settime(timer, 0, &every, nullptr);
    const uint8_t slot = LoadSoundData(255, 1, "minute.cmp", 0);
    timer_settime(timer, 0, &off, nullptr);
    timer_delete(timer);
    sigaction(SIGPROF, &old, nullptr);
    const int samples = g_shapeSamples, busy = g_busySamples;

    EXPECT_EQ(slot, 6);
    ASSERT_NE(DBASE_SampleData[6], nullptr);
    EXPECT_EQ(DBASE_SampleData[6]->Length, 22050 * 60 * 2) << "decoded to 16-bit samples";
    ASSERT_GE(samples, 10) << "the load was too short to be sampled";
    EXPECT_GE(busy * 10, samples * 9) << busy << " of " << samples << " samples saw the busy pointer";
    EXPECT_EQ(GUI_CursorShape, 0);
    FreeAllSamples(0);
}

TEST_F(SampleDb, HandleLifecycleWithReapingAndStaleHandles)
{
    TSampleHandle h;
    ClearSampleHandle(&h);
    EXPECT_EQ(IsSampleHandleSet(&h), 0);
    EXPECT_EQ(SampleHandleSlot(&h), 255);
    ASSERT_EQ(LoadSample(&h, 1, "short.cmp", 0, 1, SF_FREESAMPLE | SF_FREEDATA), 0);
    EXPECT_EQ(IsSampleHandleSet(&h), 1);
    uint8_t slot = DBASE_ActiveSamples[h.Index]->DataSlot;
    EXPECT_EQ(DBASE_PlayCount, 1);
    EXPECT_EQ(IsSampleDone(&h), 0);
    RunMillis(400);
    EXPECT_EQ(IsSampleDone(&h), 1);
    ReapSamples();
    EXPECT_EQ(DBASE_PlayCount, 0);
    EXPECT_EQ(DBASE_ActiveSamples[h.Index], nullptr);
    EXPECT_EQ(DBASE_SampleData[slot], nullptr);
    EXPECT_EQ(DBASE_NextReapTime, SOSClock + 500);

    // The handle is stale now: every routine ignores it and it counts as done.
    EXPECT_EQ(StartSample(&h), 4);
    StopSample(&h, 3);
    EXPECT_EQ(IsSampleDone(&h), 1);
    uint32_t t = SOSClock;
    EXPECT_EQ(WaitSample(&h, 0), 0);
    EXPECT_LT(SOSClock - t, 20u) << "no wait on a freed sample";

    // The same slot holding another sample: the old handle is still stale.
    TSampleHandle h2;
    ASSERT_EQ(LoadSample(&h2, 1, "long.cmp", 0, 1, 3), 0);
    ASSERT_EQ(h2.Index, h.Index);
    EXPECT_NE(h2.Serial, h.Serial);
    EXPECT_EQ(IsSampleDone(&h), 1);
    EXPECT_EQ(IsSampleDone(&h2), 0);
    StopSample(&h, 3);
    EXPECT_NE(DBASE_ActiveSamples[h2.Index], nullptr) << "a stale stop leaves the new sample alone";
    StopSample(&h2, 0);
    EXPECT_EQ(DBASE_ActiveSamples[h2.Index], nullptr);
    EXPECT_EQ(DBASE_PlayCount, 0);
}

TEST_F(SampleDb, SeventeenthSampleReapsFinishedOnesFirst)
{
    ASSERT_EQ(LoadSoundData(6, 1, "short.cmp", 0), 6);
    std::vector<TSampleHandle> hs;
    for (int i = 0; i < 16; i++) {
        TSampleHandle h;
        ASSERT_EQ(LoadSample(&h, 2, nullptr, 6, 0, SF_FREESAMPLE), 0) << i;
        hs.push_back(h);
    }
    EXPECT_EQ(NewActiveSample(255, 6, 0), 255) << "all taken, none finished";
    EXPECT_EQ(LoadSample(nullptr, 2, nullptr, 6, 0, 0), 9);
    for (int i = 0; i < 3; i++)
        ASSERT_EQ(StartSample(&hs[size_t(i)]), 0);
    RunMillis(400);
    uint8_t idx = NewActiveSample(255, 6, 0);
    EXPECT_NE(idx, 255) << "finished samples were reaped";
    EXPECT_EQ(FreeActiveSlots(), 2);
    EXPECT_EQ(FreeActiveSample(idx), 0);
    EXPECT_EQ(FreeActiveSample(idx), -1);
    EXPECT_EQ(FreeActiveSample(255), -2);
}

TEST_F(SampleDb, KitFullLeavesTheSampleLoadedWithItsCode)
{
    ASSERT_EQ(LoadSoundData(6, 1, "long.cmp", 0), 6);
    std::vector<TSampleHandle> playing(10);
    for (auto& h : playing)
        ASSERT_EQ(LoadSample(&h, 2, nullptr, 6, 1, SF_FREESAMPLE), 0);
    TSampleHandle h;
    EXPECT_EQ(LoadSample(&h, 1, "short.cmp", 0, 1, 3), 3);
    EXPECT_NE(DBASE_ActiveSamples[h.Index], nullptr) << "left loaded for the caller";
    EXPECT_EQ(StartSample(&h), 3);
    StopSample(&h, 3);
    for (auto& p : playing)
        StopSample(&p, 0);
}

TEST_F(SampleDb, StoppingWithFreeDataStopsTheVoiceFirst)
{
    TSampleHandle h;
    ASSERT_EQ(LoadSample(&h, 1, "long.cmp", 0, 1, 0), 0);
    HSOS voice = DBASE_ActiveSamples[h.Index]->SampleHandle;
    ASSERT_EQ(SampleHandleDone(voice), 0);
    uint8_t slot = DBASE_ActiveSamples[h.Index]->DataSlot;
    StopSample(&h, SF_FREEDATA);
    EXPECT_EQ(DBASE_SampleData[slot], nullptr);
    RunMillis(400); // the kit's lookahead plays out
    EXPECT_EQ(SampleHandleDone(voice), 1) << "nothing plays from the freed buffer";
    EXPECT_NE(DBASE_ActiveSamples[h.Index], nullptr);
    EXPECT_EQ(StartSample(&h), 6) << "no sound behind it any more";
    StopSample(&h, SF_FREESAMPLE);
    EXPECT_EQ(DBASE_ActiveSamples[h.Index], nullptr);
}

TEST_F(SampleDb, RestartingAPlayingSampleKeepsOneVoiceThatStopsWithIt)
{
    // As a frame event or a cinema script restarts a long sound.
    TSampleHandle h;
    ASSERT_EQ(LoadSample(&h, 1, "long.cmp", 0, 1, SF_FREESAMPLE | SF_FREEDATA), 0);
    RunMillis(100);
    ASSERT_EQ(StartSample(&h), 0);
    EXPECT_EQ(SOS_ActiveSampleCount(SOSUI_DriverHandle), 1) << "the first voice was stopped";
    EXPECT_EQ(SampleHandleDone(DBASE_ActiveSamples[h.Index]->SampleHandle), 0);
    // Freeing the sample and its data leaves nothing reading the buffer
    // (the sanitizer build checks the mixing that follows).
    StopSample(&h, 0);
    RunMillis(400);
    EXPECT_EQ(SOS_ActiveSampleCount(SOSUI_DriverHandle), 0);
}

TEST_F(SampleDb, SerialsWrapAfterTwentyThousandFourHundredEighty)
{
    ASSERT_EQ(LoadSoundData(6, 1, "short.cmp", 0), 6);
    uint8_t i = NewActiveSample(0, 6, 0);
    int32_t first = DBASE_ActiveSamples[i]->Serial;
    FreeActiveSample(i);
    for (int k = 1; k < DBASE_SERIAL_WRAP; k++) {
        i = NewActiveSample(0, 6, 0);
        FreeActiveSample(i);
    }
    i = NewActiveSample(0, 6, 0);
    EXPECT_EQ(DBASE_ActiveSamples[i]->Serial, first);
}

TEST_F(SampleDb, PlayAndWaitAndItsSkip)
{
    EXPECT_EQ(PlaySampleAndWait(1, "short.cmp", 0, 3, 1), 0);
    EXPECT_EQ(FreeActiveSlots(), 16);
    EXPECT_EQ(PlaySampleAndWait(1, "missing.cmp", 0, 3, 1), 0);
    FLC_AllowSkip = 1;
    TSampleHandle h;
    ASSERT_EQ(LoadSample(&h, 1, "long.cmp", 0, 1, 3), 0);
    Headless_Key(0x011B);
    uint32_t t = SOSClock;
    // The key queued before the wait is flushed; the wait runs to the end.
    EXPECT_EQ(WaitSample(&h, 1), 0);
    EXPECT_GE(SOSClock - t, 3800u);
    StopSample(&h, 0);

    ASSERT_EQ(LoadSample(&h, 1, "long.cmp", 0, 1, 3), 0);
    static bool pressed;
    pressed = false;
    static uint32_t at;
    at = SOSClock + 500;
    auto hook = [] {
        if (!pressed && SOSClockPassed(at)) {
            pressed = true;
            Headless_Key(0x011B);
        }
    };
    Plat_AddPollHook(hook);
    t = SOSClock;
    EXPECT_EQ(WaitSample(&h, 1), 1);
    Plat_RemovePollHook(hook);
    EXPECT_LT(SOSClock - t, 1000u);
    TMwEvent ev;
    EXPECT_EQ(MW_NextEvent(0, &ev), 1) << "the key stays queued for the caller";
    EXPECT_EQ(ev.Type, MW_EVENT_KEY_DOWN);
    StopSample(&h, 0);
}

TEST_F(SampleDb, VolumesAndFades)
{
    TSampleHandle h;
    ASSERT_EQ(LoadSample(&h, 1, "long.cmp", 0, 0, 3), 0);
    EXPECT_EQ(DBASE_ActiveSamples[h.Index]->Start->volume, DBASE_DefaultVolume);
    SetSampleVolume(&h, 1000);
    EXPECT_EQ(DBASE_ActiveSamples[h.Index]->Start->volume, 1000);
    SetSampleLoop(&h, -1);
    EXPECT_EQ(DBASE_ActiveSamples[h.Index]->Start->repeat, -1);
    EXPECT_TRUE(DBASE_ActiveSamples[h.Index]->Start->flags & SOS_SF_REPEAT);
    ASSERT_EQ(StartSample(&h), 0);
    SetPlayingSampleVolume(&h, 20000);
    HSOS voice = DBASE_ActiveSamples[h.Index]->SampleHandle;
    EXPECT_EQ(SOS_GetSampleVolume(SOSUI_DriverHandle, voice), 20000);
    FadeSample(&h, 500, 10);
    EXPECT_EQ(SOS_GetSampleVolume(SOSUI_DriverHandle, voice), 0);
    StopSample(&h, 0);

    SetMasterVolume(0x7FFF);
    uint32_t t = SOSClock;
    FadeMasterVolume(1, 20);
    EXPECT_GE(SOSClock - t, 950u);
    EXPECT_EQ(DBASE_MasterVolume, 0);
    FadeMasterVolume(1, 0); // no steps: silent at once
    EXPECT_EQ(DBASE_MasterVolume, 0);
    SetMasterVolume(0x7FFF);
}

TEST_F(SampleDb, MainLoopReapingKeepsThePlayListTrue)
{
    // Samples freed by other routines leave the play list with them, so the
    // reaper's checks hold.
    TSampleHandle a, b;
    ASSERT_EQ(LoadSample(&a, 1, "long.cmp", 0, 1, 3), 0);
    ASSERT_EQ(LoadSample(&b, 1, "long.cmp", 0, 1, 3), 0);
    EXPECT_EQ(DBASE_PlayCount, 2);
    EXPECT_EQ(FreeActiveSample(a.Index), 0);
    EXPECT_EQ(DBASE_PlayCount, 1);
    ReapSamples();
    EXPECT_EQ(DBASE_PlayCount, 1);
    EXPECT_EQ(StartSample(&b), 0) << "starting again does not list it twice";
    EXPECT_EQ(DBASE_PlayCount, 1);
    FreeAllSamples(6);
    EXPECT_EQ(DBASE_PlayCount, 0);
}

TEST_F(SampleDb, ASlotFreedUnderItsSoundingSamplesGivesBackTheSelfFreeingOnes)
{
    // A sample that was to free itself at its end is freed with the voice
    // its slot's freeing stops: off the play list, nobody else would. One
    // without free flags stays its owner's to free.
    const uint8_t slot = LoadSoundData(255, 1, "long.cmp", 0);
    ASSERT_NE(slot, 255);
    TSampleHandle own, kept;
    ASSERT_EQ(LoadSample(&own, 2, nullptr, slot, 1, SF_FREESAMPLE), 0);
    ASSERT_EQ(LoadSample(&kept, 2, nullptr, slot, 1, 0), 0);
    const int before = FreeActiveSlots();
    EXPECT_EQ(FreeSoundData(slot, 1), 0);
    EXPECT_EQ(DBASE_PlayCount, 0);
    EXPECT_EQ(DBASE_ActiveSamples[own.Index], nullptr);
    ASSERT_NE(DBASE_ActiveSamples[kept.Index], nullptr);
    EXPECT_EQ(FreeActiveSlots(), before + 1);
    EXPECT_EQ(FreeActiveSample(kept.Index), 0);
}

// A reaped sample that was to free its data too frees it only from an
// automatic slot (6 and up): the sounds in slots 0..5 belong to callers that
// play them again, as the click on every press plays slot 0.
TEST_F(SampleDb, ReapingKeepsTheSoundsOfTheNamedSlots)
{
    struct Case {
        uint8_t slot;
        bool kept;
    };
    const Case cases[] = {{0, true}, {5, true}, {6, false}, {19, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(int(c.slot));
        ASSERT_EQ(LoadSoundData(c.slot, 1, "short.cmp", 0), c.slot);
        TSampleHandle h;
        ASSERT_EQ(LoadSample(&h, 2, nullptr, c.slot, 1, SF_FREESAMPLE | SF_FREEDATA), 0);
        EXPECT_EQ(DBASE_PlayCount, 1);
        RunMillis(400);
        ReapSamples();
        EXPECT_EQ(DBASE_PlayCount, 0);
        EXPECT_EQ(DBASE_ActiveSamples[h.Index], nullptr);
        EXPECT_EQ(DBASE_SampleData[c.slot] != nullptr, c.kept);
        FreeSoundData(c.slot, 1);
    }
}

namespace {
std::vector<int32_t> g_levels;
HSOS g_fadingVoice = -1;
void NoteLevels()
{
    int32_t v = g_fadingVoice != -1 ? SOS_GetSampleVolume(SOSUI_DriverHandle, g_fadingVoice) : DBASE_MasterVolume;
    if (g_levels.empty() || g_levels.back() != v)
        g_levels.push_back(v);
}
} // namespace

// Both blocking fades step down by 1/steps of where they began, one delay of
// seconds / steps apart, and end at 0.
TEST_F(SampleDb, FadesStepDownByEqualPartsOneDelayApart)
{
    // Master: from 1000 over 1 s in 4 steps: 750, 500, 250, then 0; 3 waits of 250.
    SetMasterVolume(1000);
    g_fadingVoice = -1;
    g_levels = {1000};
    Plat_AddPollHook(NoteLevels);
    uint32_t t = SOSClock;
    FadeMasterVolume(1, 4);
    Plat_RemovePollHook(NoteLevels);
    NoteLevels();
    EXPECT_EQ(g_levels, (std::vector<int32_t>{1000, 750, 500, 250, 0}));
    EXPECT_GE(SOSClock - t, 750u);
    EXPECT_LT(SOSClock - t, 750u + 48u);
    SetMasterVolume(0x7FFF);

    // A sample: from 20000 over 200 ms in 4 steps: 15000, 10000, 5000, then 0;
    // 3 waits of 0.2 / 4 s = 50.
    TSampleHandle h;
    ASSERT_EQ(LoadSample(&h, 1, "long.cmp", 0, 1, 3), 0);
    g_fadingVoice = DBASE_ActiveSamples[h.Index]->SampleHandle;
    SetPlayingSampleVolume(&h, 20000);
    g_levels = {20000};
    Plat_AddPollHook(NoteLevels);
    t = SOSClock;
    FadeSample(&h, 200, 4);
    Plat_RemovePollHook(NoteLevels);
    NoteLevels();
    g_fadingVoice = -1;
    EXPECT_EQ(g_levels, (std::vector<int32_t>{20000, 15000, 10000, 5000, 0}));
    EXPECT_GE(SOSClock - t, 150u);
    EXPECT_LT(SOSClock - t, 150u + 48u);
    EXPECT_EQ(IsSampleDone(&h), 0) << "it goes on playing, silent";
    StopSample(&h, 0);
}

// Only a sound loaded from its file starts at the game's default volume;
// one from a loaded slot or from memory starts at full volume.
TEST_F(SampleDb, StartVolumeFollowsTheKindOfSound)
{
    const int32_t saved = DBASE_DefaultVolume;
    DBASE_DefaultVolume = 1234;
    std::vector<int16_t> pcm = Tone(2205);
    uint8_t slot = LoadSoundData(255, 1, "short.cmp", 0);
    ASSERT_NE(slot, 255);
    struct Case {
        int type;
        const void* source;
        int32_t lengthOrSlot;
        int32_t volume;
    };
    const Case cases[] = {
        {1, "short.cmp", 0, 1234},
        {2, nullptr, slot, 0x7FFF},
        {0, pcm.data(), int32_t(pcm.size() * 2), 0x7FFF},
    };
    for (const Case& c : cases) {
        TSampleHandle h;
        ASSERT_EQ(LoadSample(&h, c.type, c.source, c.lengthOrSlot, 0, 0), 0) << c.type;
        EXPECT_EQ(DBASE_ActiveSamples[h.Index]->Start->volume, c.volume) << c.type;
        const uint8_t data = DBASE_ActiveSamples[h.Index]->DataSlot;
        StopSample(&h, 1);
        if (c.type == 0)
            FreeSoundData(data, 0); // the sound in memory stays the test's
    }
    DBASE_DefaultVolume = saved;
}
