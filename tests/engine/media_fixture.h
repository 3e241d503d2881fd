// Shared set-up of the media tests: the headless platform with a started
// sound layer and media layer, a fresh game directory as drive C, and the
// project's own writers for fixtures (EncodeAdpcm for .cmp, the FLC writer).
#pragma once
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <unistd.h>
#include <vector>

#include "engine/READFLC.h"
#include "engine/READFLC2.h"
#include "engine/adpcm.h"
#include "engine/sosui.h"
#include "engine/stream.h"
#include "platform/dos.h"
#include "platform/framebuf.h"
#include "platform/mw_input.h"
#include "platform/plat.h"
#include "platform/sos.h"
#include "tools/flcfile.h"

namespace media_test {

inline std::string MakeTempDir()
{
    char tmpl[] = "/tmp/vv_media_XXXXXX";
    char* d = mkdtemp(tmpl);
    return d ? std::string(d) : std::string();
}

inline void WriteFile(const std::string& path, const std::vector<uint8_t>& bytes)
{
    FILE* f = std::fopen(path.c_str(), "wb");
    ASSERT_NE(f, nullptr) << path;
    if (!bytes.empty())
        std::fwrite(bytes.data(), 1, bytes.size(), f);
    std::fclose(f);
}

inline std::vector<uint8_t> ReadFile(const std::string& path)
{
    std::vector<uint8_t> out;
    FILE* f = std::fopen(path.c_str(), "rb");
    if (!f)
        return out;
    int c;
    while ((c = std::fgetc(f)) != EOF)
        out.push_back(uint8_t(c));
    std::fclose(f);
    return out;
}

inline std::vector<uint8_t> Slice(const std::vector<uint8_t>& v, size_t from, size_t n)
{
    return std::vector<uint8_t>(v.begin() + long(from), v.begin() + long(std::min(v.size(), from + n)));
}

// A .cmp image of the given 16-bit samples, made by the project's encoder.
inline std::vector<uint8_t> EncodeCmp(const std::vector<int16_t>& pcm)
{
    std::vector<uint8_t> codes(size_t(AdpcmCodeBytes(int32_t(pcm.size()))));
    TAdpcmState st{};
    st.OutputBits = 16;
    InitAdpcmState(&st);
    st.Source = reinterpret_cast<const uint8_t*>(pcm.data());
    st.Dest = codes.data();
    EncodeAdpcm(&st, int32_t(pcm.size() * 2));
    return codes;
}

inline std::vector<int16_t> Tone(size_t n, double freq = 440.0, double amp = 8000.0)
{
    std::vector<int16_t> pcm(n);
    for (size_t i = 0; i < n; i++)
        pcm[i] = int16_t(amp * std::sin(2.0 * M_PI * freq * double(i) / 22050.0));
    return pcm;
}

// Decodes a .cmp image the way the loaders do.
inline std::vector<uint8_t> DecodeCmp(const std::vector<uint8_t>& cmp)
{
    std::vector<uint8_t> out(cmp.size() * 4);
    TAdpcmState st{};
    st.OutputBits = 16;
    InitAdpcmState(&st);
    st.Source = cmp.data();
    st.Dest = out.data();
    DecodeAdpcm(&st, int32_t(out.size()));
    return out;
}

// Frames of w x h where frame k has its own pattern, and a palette.
inline std::vector<flcfile::Bytes> PatternFrames(int w, int h, int n)
{
    std::vector<flcfile::Bytes> frames;
    for (int k = 0; k < n; k++) {
        flcfile::Bytes f(size_t(w) * h);
        for (int y = 0; y < h; y++)
            for (int x = 0; x < w; x++)
                f[size_t(y) * w + x] = uint8_t((x * 3 + y * 7 + k * 11 + ((x / 4 + k) % 3) * 40) & 0xFF);
        frames.push_back(f);
    }
    return frames;
}

inline flcfile::Palette RampPalette()
{
    flcfile::Palette p(768);
    for (int i = 0; i < 256; i++) {
        p[3 * i] = uint8_t(i);
        p[3 * i + 1] = uint8_t(255 - i);
        p[3 * i + 2] = uint8_t((i * 7) & 0xFF);
    }
    return p;
}

// The headless machine with sound and media started, drive C a fresh
// directory that is also the current one.
class MediaTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        char buf[4096];
        ASSERT_NE(getcwd(buf, sizeof buf), nullptr);
        savedCwd_ = buf;
        dir_ = MakeTempDir();
        ASSERT_FALSE(dir_.empty());
        ASSERT_EQ(chdir(dir_.c_str()), 0);
        Dos_ResetDrives();
        ASSERT_EQ(Dos_MapDrive('C', dir_.c_str()), 0);
        Plat_Shutdown();
        Plat_SelectBackend(PLAT_BACKEND_HEADLESS);
        ASSERT_EQ(Plat_Init(), 0);
        MW_InitMouse(0x31);
        MW_OpenEventQueue();
        ASSERT_EQ(InitSound(SOS_DETECTED_DRIVER_ID, 0x220, 5, 5, 22050, 0, 102400, 10240), 0);
        InitMedia();
        SetMasterVolume(0x7FFF);
    }
    void TearDown() override
    {
        FreeAllSamples(0);
        StopStream();
        CloseStream();
        SOSUI_StreamLoop = 0;
        ShutdownMedia();
        ShutdownSound();
        Plat_Shutdown();
        Dos_ResetDrives();
        (void)!chdir(savedCwd_.c_str());
        std::error_code ec;
        std::filesystem::remove_all(dir_, ec);
    }

    std::string Path(const std::string& name) const { return dir_ + "/" + name; }

    // Lets the platform's time run, so timers and the mixer move on.
    void RunMillis(uint32_t ms, void (*each)() = nullptr)
    {
        for (uint32_t i = 0; i < ms; i++) {
            Plat_AdvanceMicros(1000);
            if (each)
                each();
        }
    }

    std::string savedCwd_;
    std::string dir_;
};

} // namespace media_test
