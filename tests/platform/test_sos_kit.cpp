// Detection, driver start-up, and samples playing in headless virtual time.
#include <SDL.h>

#include <chrono>
#include <cstdlib>
#include <set>
#include <string>
#include <thread>

#include "platform/sos_mixer.h"
#include "tests/hang_guard.h"
#include "test_sos_fixture.h"

namespace {

TEST(SosDetect, FindsTheNullCardHeadless)
{
    Plat_SelectBackend(PLAT_BACKEND_HEADLESS);
    ASSERT_EQ(Plat_Init(), 0);
    TSosCapabilities caps{};
    TSosHardware hw{};
    HSOS h = -1;
    // Before SOS_DetectInit the search fails. After init, the settings stay empty until a card has
    // been found.
    EXPECT_EQ(SOS_DetectFindFirstCard(&caps, &h), SOS_ERR_NOT_INITIALIZED);
    ASSERT_EQ(SOS_DetectInit(nullptr), SOS_NO_ERROR);
    EXPECT_EQ(SOS_DetectGetSettings(&hw), SOS_ERR_NO_SETTINGS);

    ASSERT_EQ(SOS_DetectFindFirstCard(&caps, &h), SOS_NO_ERROR);
    EXPECT_EQ(caps.driverId, 0xE017u);
    EXPECT_STREQ(caps.name, "Null Sound Device");
    ASSERT_EQ(SOS_DetectGetSettings(&hw), SOS_NO_ERROR);
    EXPECT_EQ(hw.port, 0x220);
    EXPECT_EQ(hw.irq, 5);
    EXPECT_EQ(hw.dma, 5);
    EXPECT_EQ(hw.extra, 0);

    // Asked by id it answers for any card the kit has a driver for.
    for (uint32_t id : {0xE000u, 0xE00Fu, 0xE02Fu, 0xE05Du, 0xE107u}) {
        EXPECT_EQ(SOS_DetectFindCard(id, &caps, &h), SOS_NO_ERROR) << std::hex << id;
        // The capabilities returned carry the id asked for.
        EXPECT_EQ(caps.driverId, id);
    }
    for (uint32_t id : {0u, 0xE033u, 0xE04Fu, 0xFFFFu})
        EXPECT_EQ(SOS_DetectFindCard(id, &caps, &h), SOS_ERR_CARD_NOT_FOUND) << std::hex << id;
    EXPECT_EQ(SOS_DetectFindCard(0xE017, nullptr, &h), SOS_ERR_INVALID_POINTER);

    // Uninit ends detection: settings are refused again and a second uninit fails.
    EXPECT_EQ(SOS_DetectUninit(), SOS_NO_ERROR);
    EXPECT_EQ(SOS_DetectGetSettings(&hw), SOS_ERR_NOT_INITIALIZED);
    EXPECT_EQ(SOS_DetectUninit(), SOS_ERR_NOT_INITIALIZED);
}

TEST(SosDriver, StartUpChecksAndFillsTheTimerCallback)
{
    Plat_SelectBackend(PLAT_BACKEND_HEADLESS);
    ASSERT_EQ(Plat_Init(), 0);
    TSosHardware hw{0x220, 5, 5, 0};
    // Positional fields in the same order as the fixture: bufferSize 4096, allocate 1, sampleRate
    // 22050, with every pointer null.
    TSosInitDriver init{4096, nullptr, 1, 22050, {0, 0}, nullptr, nullptr, {nullptr, nullptr}};
    HSOS drv = -1;
    // Driver start-up needs SOS_DigitalInit first.
    EXPECT_EQ(SOS_DigitalDriverInit(0xE017, &hw, &init, &drv), SOS_ERR_NOT_INITIALIZED);
    ASSERT_EQ(SOS_DigitalInit(nullptr, 0), SOS_NO_ERROR);
    EXPECT_EQ(SOS_DigitalInit(nullptr, 0), SOS_NO_ERROR); // again: no change
    EXPECT_EQ(SOS_DigitalDriverInit(0, &hw, &init, &drv), SOS_ERR_DRIVER_NOT_FOUND);
    EXPECT_EQ(SOS_DigitalDriverInit(0xE017, nullptr, &init, &drv), SOS_ERR_INVALID_POINTER);
    ASSERT_EQ(SOS_DigitalDriverInit(0xE000, &hw, &init, &drv), SOS_NO_ERROR);
    // Driver start-up writes timerCallback into the caller's init block.
    ASSERT_NE(init.timerCallback, nullptr);
    init.timerCallback(); // harmless at any time
    // A second start while the driver is loaded is refused.
    EXPECT_EQ(SOS_DigitalDriverInit(0xE000, &hw, &init, &drv), SOS_ERR_DRIVER_LOADED);
    EXPECT_EQ(SOS_DigitalDriverShutdown(drv + 1, 1, 1), SOS_ERR_INVALID_HANDLE);
    EXPECT_EQ(SOS_DigitalDriverShutdown(drv, 1, 1), SOS_NO_ERROR);
    EXPECT_EQ(SOS_ActiveSampleCount(drv), 0);
    EXPECT_EQ(SOS_DigitalShutdown(), SOS_NO_ERROR);
    EXPECT_EQ(SOS_DigitalShutdown(), SOS_ERR_NOT_INITIALIZED);
}

TEST(SosErrors, EveryCodeHasItsOwnText)
{
    std::set<std::string> seen;
    // The range SOS_NO_ERROR..SOS_ERR_INVALID_RATE is walked as the set of codes. A text seen
    // twice makes insert report false.
    for (int32_t e = SOS_NO_ERROR; e <= SOS_ERR_INVALID_RATE; ++e) {
        std::string t = SOS_GetErrorString(e);
        EXPECT_NE(t, "Unknown error") << e;
        EXPECT_TRUE(seen.insert(t).second) << t;
    }
    EXPECT_STREQ(SOS_GetErrorString(-1), "Unknown error");
    EXPECT_STREQ(SOS_GetErrorString(SOS_NO_ERROR), "No error");
}

using SosVirtualTime = SosTest;

TEST_F(SosVirtualTime, SamplePlaysOutInVirtualTimeFrameExactly)
{
    SOS_MixCaptureStart();
    // SOS_MIX_RATE frames counting up from -11025: one second, each frame distinct, so any dropped
    // or repeated frame shows.
    std::vector<int16_t> frames = Ramp(SOS_MIX_RATE, -11025); // one second
    SosSample s = SosSample::Pcm16(frames);
    HSOS h = SOS_StartSample(drv, &s.rec);
    ASSERT_GE(h, 0);
    uint64_t t0 = Plat_NowMicros();
    // At 999 ms the sample is not yet over. Yielding must then stop at exactly 1 s, and the
    // capture must hold the frames unchanged.
    Plat_AdvanceMicros(999000);
    EXPECT_EQ(SOS_SampleDone(drv, h), 0);
    // The wait of a caller that polls until the end finishes on time.
    while (!SOS_SampleDone(drv, h))
        Plat_Yield();
    EXPECT_EQ(Plat_NowMicros() - t0, 1000000u);
    const int16_t* got = nullptr;
    size_t n = SOS_MixCaptured(&got);
    ASSERT_EQ(n, SOS_MIX_RATE);
    EXPECT_EQ(std::vector<int16_t>(got, got + n), frames);
}

// The stream's way: two half-buffers refilled by the main thread, the end
// callback handing the other half over; played over virtual time.
constexpr size_t kHalf = 22050 * 2; // 2 s, as a memory stream's half
SosSample g_half[2];
int g_filled, g_hand, g_refillsDue;

void FillHalf(int which)
{
    for (size_t i = 0; i < kHalf; ++i) {
        // The values carry on across halves through g_filled. With the halves filled in turn,
        // frame i of the stream reads i % 20000 - 10000 with no seam.
        int16_t v = (int16_t)((g_filled * kHalf + i) % 20000 - 10000);
        g_half[which].bytes[2 * i] = (uint8_t)(v & 0xFF);
        g_half[which].bytes[2 * i + 1] = (uint8_t)((uint16_t)v >> 8);
    }
    g_filled++;
}

void HalfDone(HSOS driver, uint32_t, HSOS sample)
{
    // Hands the half g_hand names over on the same handle, flips g_hand and leaves the refill to
    // the main loop.
    EXPECT_EQ(SOS_ContinueSample(driver, sample, &g_half[g_hand].rec), sample);
    g_hand ^= 1;
    g_refillsDue++;
}

TEST_F(SosVirtualTime, DoubleBufferedStreamHasNoGapOverTenSeconds)
{
    for (SosSample& s : g_half) {
        s = SosSample::Pcm16(std::vector<int16_t>(kHalf, 0));
        s.rec.callback = HalfDone;
    }
    g_filled = 0;
    FillHalf(0);
    FillHalf(1);
    // Half 0 is started, so the first callback hands over half 1.
    g_hand = 1;
    g_refillsDue = 0;
    SOS_MixCaptureStart();
    HSOS h = SOS_StartSample(drv, &g_half[0].rec);
    ASSERT_GE(h, 0);
    // The main loop: refill the half just taken, then let time pass.
    for (int ms = 0; ms < 10000; ++ms) {
        while (g_refillsDue > 0) {
            FillHalf(g_hand); // the half just taken, handed over next
            g_refillsDue--;
        }
        // Each yield lets a millisecond of virtual time pass, so 10000 of them make the 10 s the
        // capture is checked against.
        Plat_Yield();
    }
    const int16_t* got = nullptr;
    size_t n = SOS_MixCaptured(&got);
    ASSERT_EQ(n, 10u * SOS_MIX_RATE);
    for (size_t i = 0; i < n; ++i)
        ASSERT_EQ(got[i], (int16_t)(i % 20000 - 10000)) << i;
    // Every callback handed a half over, so the sample is still playing at the end.
    EXPECT_EQ(SOS_SampleDone(drv, h), 0);
}

TEST(SosSpeaker, BeepWithoutADriverIsASquareWaveOfItsLength)
{
    Plat_SelectBackend(PLAT_BACKEND_HEADLESS);
    ASSERT_EQ(Plat_Init(), 0);
    SOS_MixCaptureStart();
    // With no driver the beep is still captured. 100 ms is SOS_MIX_RATE / 10 frames, and at 1050
    // Hz a period is 21 frames: 11 high, then 10 low.
    Plat_Beep(1050, 100);
    const int16_t* got = nullptr;
    size_t n = SOS_MixCaptured(&got);
    SOS_MixCaptureStop();
    ASSERT_EQ(n, SOS_MIX_RATE / 10);
    for (size_t i = 0; i < n; ++i)
        ASSERT_EQ(got[i], i % 21 < 11 ? SOS_SPEAKER_LEVEL : -SOS_SPEAKER_LEVEL) << i;
    EXPECT_FALSE(Out_IsOpen()); // the speaker's device closed again
}

TEST(SosSdl, DummyDevicePlaysASampleToItsEnd)
{
    // An overwrite flag of 0 keeps any SDL_AUDIODRIVER already set in the environment.
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    Plat_SelectBackend(PLAT_BACKEND_HEADLESS);
    ASSERT_EQ(Plat_Init(), 0);
    Out_PreferSdl(true);
    TSosHardware hw{0x220, 5, 5, 0};
    TSosInitDriver init{4096, nullptr, 1, 22050, {0, 0}, nullptr, nullptr, {nullptr, nullptr}};
    HSOS drv = -1;
    ASSERT_EQ(SOS_DigitalInit(nullptr, 0), SOS_NO_ERROR);
    ASSERT_EQ(SOS_DigitalDriverInit(0xE017, &hw, &init, &drv), SOS_NO_ERROR);
    // If SDL output did not open, the service is shut down and the preference reset before
    // skipping, so later tests start as usual.
    if (!Out_IsSdl()) {
        SOS_DigitalShutdown();
        Out_PreferSdl(false);
        GTEST_SKIP() << "no SDL audio device, not even the dummy one";
    }
    // Static so the capture-less lambda below, which converts to the plain callback pointer, can
    // reach them.
    static int calls;
    static std::thread::id where;
    calls = 0;
    SosSample s = SosSample::Pcm16(Ramp(2205)); // 0.1 s
    s.rec.callback = [](HSOS, uint32_t, HSOS) {
        calls++;
        where = std::this_thread::get_id();
    };
    HSOS h = SOS_StartSample(drv, &s.rec);
    ASSERT_GE(h, 0);
    // Only a device that never ends the sample waits this long.
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(hangguard::kTestTimeoutSeconds);
    while (!SOS_SampleDone(drv, h) && std::chrono::steady_clock::now() < deadline) {
        Plat_Poll();
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    // One last poll after the end runs a notice that may still be waiting.
    Plat_Poll();
    EXPECT_EQ(SOS_SampleDone(drv, h), 1);
    EXPECT_EQ(calls, 1);
    // The notice runs on the thread that polls, not on the audio device's thread.
    EXPECT_EQ(where, std::this_thread::get_id());
    EXPECT_EQ(SOS_DigitalShutdown(), SOS_NO_ERROR);
    // Shutting the service down closes the output device.
    EXPECT_FALSE(Out_IsOpen());
    Out_PreferSdl(false);
}

} // namespace
