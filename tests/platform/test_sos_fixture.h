// Shared set-up of the sound kit tests: headless backend, digital service and
// one driver loaded; samples built from plain frame vectors.
#pragma once
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "platform/plat.h"
#include "platform/sos.h"

// Owns the frame bytes that rec.data points at. Copying a SosSample copies that pointer too, so a
// copy plays the source's bytes until its data is set again.
struct SosSample {
    std::vector<uint8_t> bytes;
    TSampleStart rec{};

    // Signed 16-bit frames, full volume, the record's volume in force.
    static SosSample Pcm16(const std::vector<int16_t>& frames)
    {
        SosSample s;
        s.bytes.resize(frames.size() * 2);
        for (size_t i = 0; i < frames.size(); ++i) {
            // Low byte first. The cast to uint16_t before the shift keeps negative frames from
            // sign-extending, so -200 (0xFF38) stores 0x38 then 0xFF.
            s.bytes[2 * i] = (uint8_t)(frames[i] & 0xFF);
            s.bytes[2 * i + 1] = (uint8_t)((uint16_t)frames[i] >> 8);
        }
        s.Fill(SOS_SF_16BIT | SOS_SF_VOLUME);
        return s;
    }
    static SosSample Pcm8(const std::vector<uint8_t>& frames)
    {
        SosSample s;
        s.bytes = frames;
        s.Fill(SOS_SF_VOLUME);
        return s;
    }
    void Fill(uint32_t flags)
    {
        // Every other field of the record stays zero: no rate, callback, repeat or loop.
        std::memset(&rec, 0, sizeof rec);
        rec.data = bytes.data();
        rec.length = (uint32_t)bytes.size();
        rec.channel = 2;
        // 0x7FFF is full volume; the mixer tests expect frames at this volume to come out
        // unchanged.
        rec.volume = 0x7FFF;
        rec.flags = flags;
    }
};

// 0, 1, 2, ... n-1 offset by base: every frame tells where it came from.
inline std::vector<int16_t> Ramp(size_t n, int base = 0)
{
    std::vector<int16_t> v(n);
    for (size_t i = 0; i < n; ++i)
        v[i] = (int16_t)(base + (int)i);
    return v;
}

class SosTest : public ::testing::Test {
protected:
    HSOS drv = -1;
    TSosHardware hw{0x220, 5, 5, 0};
    TSosInitDriver init{};

    // Each test starts from the headless backend with the digital service up and one driver at
    // SOS_MIX_RATE, its handle kept in drv.
    void SetUp() override
    {
        Plat_SelectBackend(PLAT_BACKEND_HEADLESS);
        ASSERT_EQ(Plat_Init(), 0);
        ASSERT_EQ(SOS_DigitalInit(nullptr, 0), SOS_NO_ERROR);
        init.bufferSize = 4096;
        init.allocate = 1;
        init.sampleRate = (int32_t)SOS_MIX_RATE;
        ASSERT_EQ(SOS_DigitalDriverInit(SOS_DETECTED_DRIVER_ID, &hw, &init, &drv), SOS_NO_ERROR);
    }
    void TearDown() override
    {
        // Manual mode, capture, driver, service, timer and speaker tone are all undone, so none of
        // them carries into the next test.
        SOS_MixSetManual(false);
        SOS_MixCaptureStop();
        SOS_DigitalDriverShutdown(drv, 1, 1);
        SOS_DigitalShutdown();
        SOS_TimerShutdown(0);
        Plat_SpeakerTone(0);
    }

    // Pulls that many mixed frames straight from the mixer; the manual-mode tests step the mix
    // with it.
    std::vector<int16_t> Render(uint32_t frames)
    {
        std::vector<int16_t> out(frames);
        SOS_MixRender(out.data(), frames);
        return out;
    }
};
