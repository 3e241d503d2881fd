// The .cmp writer and the WAV helpers: a sound encoded by the tools comes
// back through the engine's decoder close to what went in.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>

#include "tools/cmpfile.h"

namespace {

// The cast to int16_t truncates toward zero, so amp must not exceed 32767.
std::vector<int16_t> Sine(int n, double freq, int rate, double amp) {
    std::vector<int16_t> s(n);
    for (int i = 0; i < n; ++i) s[i] = int16_t(amp * std::sin(2 * M_PI * freq * i / rate));
    return s;
}

// The ratio in decibels of the reference's energy to the energy of the difference. The noise is
// floored at 1 so that an exact decode does not divide by zero, and got must be at least as long
// as ref.
double Snr(const std::vector<int16_t>& ref, const std::vector<int16_t>& got) {
    double sig = 0, noise = 0;
    for (size_t i = 0; i < ref.size(); ++i) {
        sig += double(ref[i]) * ref[i];
        noise += std::pow(double(ref[i]) - got[i], 2);
    }
    return 10 * std::log10(sig / std::max(noise, 1.0));
}

TEST(CmpWriter, EncodedSoundDecodesCloseToTheOriginal) {
    // One second of a 440 Hz tone at 22050 Hz.
    auto pcm = Sine(22050, 440, 22050, 12000);
    assetio::Bytes codes = cmpfile::Encode(pcm);
    // Each byte of codes holds two samples.
    EXPECT_EQ(codes.size(), pcm.size() / 2);
    auto back = cmpfile::Decode(codes);
    ASSERT_EQ(back.size(), pcm.size());
    // 25 dB means the error's energy is below about 1/316 of the signal's.
    EXPECT_GT(Snr(pcm, back), 25.0);
}

TEST(CmpWriter, OddCountsAndEmptySounds) {
    auto pcm = Sine(3, 440, 22050, 1000);
    assetio::Bytes codes = cmpfile::Encode(pcm);
    // Three samples round up to two bytes, which decode to four samples.
    ASSERT_EQ(codes.size(), 2u);
    EXPECT_EQ(cmpfile::Decode(codes).size(), 4u) << "padded to whole bytes";
    EXPECT_TRUE(cmpfile::Encode({}).empty());
    EXPECT_TRUE(cmpfile::Decode({}).empty());
}

TEST(CmpWriter, WavFilesOfOtherShapesAreMixedAndResampled) {
    // 8-bit stereo at 11025 Hz, left and right opposite: mixes to silence.
    const std::string path = testing::TempDir() + "cmp_stereo8.wav";
    assetio::Bytes b;
    auto tag = [&](const char* t) { b.insert(b.end(), t, t + 4); };
    const int n = 1000;
    tag("RIFF");
    // The RIFF size is 36 header bytes plus the data. n frames of two one-byte channels give 2n
    // data bytes.
    assetio::Put32(b, 36 + 2 * n);
    tag("WAVE");
    tag("fmt ");
    assetio::Put32(b, 16);
    // PCM format 1, two channels, 11025 Hz, 22050 bytes a second, two-byte frames, eight bits.
    assetio::Put16(b, 1);
    assetio::Put16(b, 2);
    assetio::Put32(b, 11025);
    assetio::Put32(b, 11025 * 2);
    assetio::Put16(b, 2);
    assetio::Put16(b, 8);
    tag("data");
    assetio::Put32(b, 2 * n);
    for (int i = 0; i < n; ++i) {
        // v lies in -100..100. Left is 128+v and right is 128-v, so each frame averages to 128,
        // the 8-bit zero.
        int v = int(100 * std::sin(i * 0.1));
        b.push_back(uint8_t(128 + v));
        b.push_back(uint8_t(128 - v));
    }
    ASSERT_TRUE(assetio::WriteWholeFile(path, b));
    std::vector<int16_t> pcm;
    int rate = 0;
    std::string err;
    ASSERT_TRUE(assetio::ReadWav(path, pcm, rate, &err)) << err;
    EXPECT_EQ(rate, 11025);
    ASSERT_EQ(pcm.size(), size_t(n));
    for (int16_t s : pcm) EXPECT_LE(std::abs(s), 128);
    auto up = cmpfile::Resample(pcm, rate);
    // From 11025 Hz, Resample doubles the count: 1000 samples become 2000.
    EXPECT_EQ(up.size(), size_t(2 * n));
    remove(path.c_str());

    // A 16-bit WAV written by the viewer reads back sample for sample.
    auto sine = Sine(500, 1000, 22050, 20000);
    const std::string p2 = testing::TempDir() + "cmp_mono16.wav";
    ASSERT_TRUE(assetio::WriteWav16(p2, sine.data(), sine.size(), 22050));
    ASSERT_TRUE(assetio::ReadWav(p2, pcm, rate, &err)) << err;
    EXPECT_EQ(rate, 22050);
    // Sixteen-bit mono needs no conversion, so equality is exact.
    EXPECT_EQ(pcm, sine);
    remove(p2.c_str());
}

} // namespace
