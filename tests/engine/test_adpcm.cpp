// The IMA ADPCM codec of .cmp files: golden vectors, split calls, saturation,
// nibble order, the encoder, whole-file loading and an independent decoder.
#include "media_fixture.h"

#include <random>

using namespace media_test;

namespace {

std::vector<int16_t> Decode16(const std::vector<uint8_t>& codes)
{
    std::vector<int16_t> out(codes.size() * 2);
    TAdpcmState st{};
    st.OutputBits = 16;
    InitAdpcmState(&st);
    st.Source = codes.data();
    st.Dest = reinterpret_cast<uint8_t*>(out.data());
    EXPECT_EQ(DecodeAdpcm(&st, int32_t(codes.size() * 4)), int32_t(codes.size() * 4));
    return out;
}

std::vector<uint8_t> Decode8(const std::vector<uint8_t>& codes)
{
    std::vector<uint8_t> out(codes.size() * 2);
    TAdpcmState st{};
    st.OutputBits = 8;
    InitAdpcmState(&st);
    st.Source = codes.data();
    st.Dest = out.data();
    DecodeAdpcm(&st, int32_t(out.size()));
    return out;
}

} // namespace

TEST(Adpcm, GoldenVectors)
{
    struct Case {
        const char* what;
        std::vector<uint8_t> codes;
        std::vector<int16_t> samples;
    };
    const Case cases[] = {
        {"code 0 at step 7 moves nothing", {0x00}, {0, 0}},
        {"low nibble first", {0x07}, {11, 13}},
        {"high nibble second", {0x70}, {0, 11}},
        {"sign bit", {0x0F}, {-11, -9}},
        {"negative zero keeps index 0", {0x08}, {0, 0}},
        {"step index moves the step", {0x44}, {7, 17}},
        {"two bytes in a row", {0x07, 0x07}, {11, 13, 38, 41}},
        // 4 at step 7: +7, index 2 (step 9); 0: +9>>3 = 1, index 1 (step 8);
        // 7 at step 8: +1+8+4+2 = 15, index 9 (step 19); 0: +19>>3 = 2.
        {"step index 1 is step 8", {0x04, 0x07}, {7, 8, 23, 25}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Decode16(c.codes), c.samples) << c.what;
}

// Eleven codes of 7 raise the step index by 8 each, 0 -> 88, the top of the
// table; the twelfth stays there. The predictor climbs by 11, 30, 63, 136,
// 293, 631, 1357, 2910, 6236, 13372 (to 25039) and 28666, saturating at 32767.
// A code of 15 then takes the largest step, 32767: 4095 + 32767 + 16383 + 8191
// = 61436 down, to -28669; a code of 0 after it 32767 >> 3 = 4095 up.
TEST(Adpcm, StepIndexTopsOutAtTheLastStep)
{
    std::vector<uint8_t> codes(6, 0x77);
    codes.push_back(0x0F);
    std::vector<int16_t> s = Decode16(codes);
    ASSERT_EQ(s.size(), 14u);
    EXPECT_EQ(s[9], 25039);
    EXPECT_EQ(s[10], 32767);
    EXPECT_EQ(s[11], 32767);
    EXPECT_EQ(s[12], -28669);
    EXPECT_EQ(s[13], -24574);
    // The same codes in two calls, the second starting on the twelfth code:
    // a call's first code takes the plain update, which stops at 88 as well.
    std::vector<int16_t> split(s.size());
    TAdpcmState st{};
    st.OutputBits = 16;
    InitAdpcmState(&st);
    st.Source = codes.data();
    st.Dest = reinterpret_cast<uint8_t*>(split.data());
    DecodeAdpcm(&st, 22);
    DecodeAdpcm(&st, 6);
    EXPECT_EQ(split, s);
}

TEST(Adpcm, EightBitOutputIsTheHighByteWithTopBitFlipped)
{
    EXPECT_EQ(Decode8({0x07}), (std::vector<uint8_t>{0x80, 0x80}));
    EXPECT_EQ(Decode8({0x0F}), (std::vector<uint8_t>{0x7F, 0x7F}));
    std::vector<uint8_t> up(200, 0x77), down(200, 0xFF);
    EXPECT_EQ(Decode8(up).back(), 0xFF);
    EXPECT_EQ(Decode8(down).back(), 0x00);
}

TEST(Adpcm, PredictorSaturatesInsteadOfWrapping)
{
    for (uint8_t code : {uint8_t(0x77), uint8_t(0xFF)}) {
        std::vector<int16_t> s = Decode16(std::vector<uint8_t>(400, code));
        const bool up = code == 0x77;
        for (size_t i = 1; i < s.size(); i++) {
            if (up)
                ASSERT_GE(s[i], s[i - 1]) << "wrapped at " << i;
            else
                ASSERT_LE(s[i], s[i - 1]) << "wrapped at " << i;
        }
        EXPECT_EQ(s.back(), up ? 32767 : -32768);
    }
}

TEST(Adpcm, DecodingInPiecesEqualsOneCall)
{
    std::mt19937 rng(7);
    std::vector<uint8_t> codes(5000);
    for (auto& b : codes)
        b = uint8_t(rng());
    std::vector<int16_t> whole = Decode16(codes);
    // Splits at byte boundaries (4 output bytes per byte, as every caller
    // passes) and in the middle of a byte (a single 16-bit sample).
    for (int32_t first : {4, 4 * 1234, 2, 2 * 777}) {
        std::vector<int16_t> out(whole.size());
        TAdpcmState st{};
        st.OutputBits = 16;
        InitAdpcmState(&st);
        st.Source = codes.data();
        st.Dest = reinterpret_cast<uint8_t*>(out.data());
        DecodeAdpcm(&st, first);
        DecodeAdpcm(&st, int32_t(codes.size() * 4) - first);
        EXPECT_EQ(out, whole) << "split after " << first << " bytes";
        EXPECT_EQ(st.Source, codes.data() + codes.size());
    }
}

TEST(Adpcm, EncoderTracksTheDecoderAndRoundTrips)
{
    std::vector<int16_t> pcm = Tone(4001, 300.0, 12000.0);
    for (size_t i = 0; i < pcm.size(); i += 500)
        pcm[i] = int16_t(i % 1000 ? 32000 : -32000); // jumps the step must catch up with
    std::vector<uint8_t> codes = EncodeCmp(pcm);
    ASSERT_EQ(codes.size(), size_t(2001));
    std::vector<int16_t> back = Decode16(codes);
    double err = 0;
    for (size_t i = 0; i < pcm.size(); i++)
        err += std::abs(double(back[i]) - pcm[i]);
    EXPECT_LT(err / double(pcm.size()), 600.0);

    // Encoding in two calls, split on an odd sample, gives the same bytes.
    std::vector<uint8_t> split(codes.size());
    TAdpcmState st{};
    st.OutputBits = 16;
    InitAdpcmState(&st);
    st.Source = reinterpret_cast<const uint8_t*>(pcm.data());
    st.Dest = split.data();
    EncodeAdpcm(&st, 2 * 1001);
    EncodeAdpcm(&st, int32_t(pcm.size() * 2) - 2 * 1001);
    EXPECT_EQ(split, codes);
}

TEST(Adpcm, EncoderTakesUnsignedEightBitInput)
{
    std::vector<uint8_t> in = {128, 128, 200, 255, 0, 60};
    std::vector<int16_t> as16;
    for (uint8_t b : in)
        as16.push_back(int16_t((int(b) - 128) * 256));
    std::vector<uint8_t> codes(3);
    TAdpcmState st{};
    st.OutputBits = 8;
    InitAdpcmState(&st);
    st.Source = in.data();
    st.Dest = codes.data();
    EncodeAdpcm(&st, int32_t(in.size()));
    EXPECT_EQ(codes, EncodeCmp(as16));
}

class AdpcmFiles : public MediaTest {};

TEST_F(AdpcmFiles, OneByteFileDecodesToTwoSamples)
{
    WriteFile(Path("one.cmp"), {0x07});
    int32_t len = 0;
    uint8_t* p = LoadAdpcmFile("ONE.CMP", 16, &len);
    ASSERT_NE(p, nullptr);
    ASSERT_EQ(len, 4);
    int16_t s[2];
    std::memcpy(s, p, 4);
    EXPECT_EQ(s[0], 11);
    EXPECT_EQ(s[1], 13);
    FreeSampleBuffer(p, len);
}

TEST_F(AdpcmFiles, WholeFileLoadingMatchesTheCodecAcrossReadChunks)
{
    std::vector<uint8_t> cmp = EncodeCmp(Tone(2 * 10240 * 2 + 333));
    WriteFile(Path("music.cmp"), cmp);
    int32_t len = 0;
    uint8_t* p = LoadAdpcmFile("music.cmp", 16, &len);
    ASSERT_NE(p, nullptr);
    std::vector<uint8_t> got(p, p + len);
    EXPECT_EQ(got, DecodeCmp(cmp));
    FreeSampleBuffer(p, len);

    EXPECT_EQ(LoadAdpcmFile("missing.cmp", 16, &len), nullptr);
    WriteFile(Path("empty.cmp"), {});
    EXPECT_EQ(LoadAdpcmFile("empty.cmp", 16, &len), nullptr);
    EXPECT_EQ(len, 0);
}

// ffmpeg decodes this format bit for bit as its "KVAG" container's codec,
// which takes the high nibble first: swap the nibbles and add the header.
TEST(Adpcm, MatchesAnIndependentDecoder)
{
    if (std::system("ffmpeg -version > /dev/null 2>&1") != 0)
        GTEST_SKIP() << "ffmpeg is not installed";
    std::string dir = MakeTempDir();
    ASSERT_FALSE(dir.empty());
    std::mt19937 rng(3);
    std::vector<int16_t> pcm = Tone(30001, 523.0, 9000.0);
    for (auto& s : pcm)
        s = int16_t(std::clamp(int(s) + int(rng() % 4001) - 2000, -32768, 32767));
    std::vector<uint8_t> codes = EncodeCmp(pcm);
    std::vector<uint8_t> kvag = {'K', 'V', 'A', 'G'};
    auto put32 = [&](uint32_t v) {
        for (int i = 0; i < 4; i++)
            kvag.push_back(uint8_t(v >> (8 * i)));
    };
    put32(uint32_t(codes.size()));
    put32(22050);
    kvag.push_back(0);
    kvag.push_back(0);
    for (uint8_t c : codes)
        kvag.push_back(uint8_t((c >> 4) | (c << 4)));
    WriteFile(dir + "/a.kvag", kvag);
    std::string cmd = "ffmpeg -v error -y -i " + dir + "/a.kvag -f s16le " + dir + "/a.raw";
    ASSERT_EQ(std::system(cmd.c_str()), 0);
    std::vector<uint8_t> theirs = ReadFile(dir + "/a.raw");
    EXPECT_EQ(theirs, DecodeCmp(codes));
    std::filesystem::remove_all(dir);
}
