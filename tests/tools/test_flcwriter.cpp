// The FLC writer: what it writes decodes back to the frames it was given,
// with nothing outside the chunk types the game reads.
#include <gtest/gtest.h>

#include <random>

#include "tools/flcfile.h"

namespace {

using assetio::Bytes;

// A frame of w x h with a pattern chosen by kind.
Bytes Frame(int w, int h, int kind, std::mt19937& rng) {
    Bytes f(size_t(w) * h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            uint8_t v;
            switch (kind) {
            case 0: v = uint8_t(rng()); break;                    // noise: literal packets
            case 1: v = uint8_t((x / 37 + y / 11) % 5); break;   // long runs
            case 2: v = uint8_t(x == y % w ? 200 : 7); break;      // one dot a row
            default: v = 9; break;                                 // flat
            }
            f[size_t(y) * w + x] = v;
        }
    return f;
}

void RoundTrip(int w, int h, const std::vector<Bytes>& frames, const assetio::Palette* pal) {
    Bytes file = flcfile::WriteFlc(w, h, frames, pal, 55);
    flcfile::Flc flc;
    std::string err;
    ASSERT_TRUE(flcfile::ReadFlc(file, flc, &err)) << err;
    EXPECT_EQ(assetio::Get32(file.data()), int32_t(file.size()));
    EXPECT_EQ(flc.width, w);
    EXPECT_EQ(flc.height, h);
    EXPECT_EQ(flc.speed, 55);
    ASSERT_EQ(flc.frameCount, int(frames.size()));
    for (size_t i = 0; i < frames.size(); ++i) EXPECT_EQ(flc.frames[i], frames[i]) << "frame " << i;
    EXPECT_EQ(flc.frames.back(), frames.front()) << "the ring frame leads back to frame 0";
    EXPECT_EQ(flc.hasPalette, pal != nullptr);
    if (pal) {
        EXPECT_EQ(flc.palettes[0], *pal);
    }
    // The first frame is whole; every later one is a change list.
    ASSERT_FALSE(flc.chunkTypes.empty());
    bool sawByteRun = false;
    for (int t : flc.chunkTypes) {
        EXPECT_TRUE(t == flcfile::CHUNK_COLOR_256 || t == flcfile::CHUNK_BYTE_RUN || t == flcfile::CHUNK_DELTA_FLC)
            << t;
        if (t == flcfile::CHUNK_BYTE_RUN) {
            EXPECT_FALSE(sawByteRun);
            sawByteRun = true;
        }
    }
    EXPECT_TRUE(sawByteRun);
}

TEST(FlcWriter, FramesComeBackAsWritten) {
    std::mt19937 rng(7);
    assetio::Palette pal(768);
    for (int i = 0; i < 768; ++i) pal[i] = uint8_t(i * 7);
    struct Case {
        int w, h;
        std::vector<int> kinds;
        bool palette;
    } cases[] = {
        {501, 271, {1}, false},        // the map picture: odd width, one frame
        {640, 480, {0, 1, 2, 3}, true}, // full screen, every kind of change
        {31, 9, {2, 2, 0, 3, 1}, true}, // odd width: the last pixel goes by its own word
        {600, 4, {3, 2}, false},        // a change past column 255 only: long column skips
        {1, 1, {0, 0, 0}, false},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(std::to_string(k.w) + "x" + std::to_string(k.h));
        std::vector<Bytes> frames;
        for (int kind : k.kinds) frames.push_back(Frame(k.w, k.h, kind, rng));
        RoundTrip(k.w, k.h, frames, k.palette ? &pal : nullptr);
    }
}

TEST(FlcWriter, SparseChangesAcrossLongGaps) {
    // Changes at the far ends of long rows and many rows apart.
    const int w = 640, h = 480;
    std::vector<Bytes> frames(3, Bytes(size_t(w) * h, 1));
    frames[1][0] = 2;
    frames[1][size_t(479) * w + 639] = 3;
    frames[1][size_t(200) * w + 300] = 4;
    frames[2][size_t(470) * w + 5] = 9;
    RoundTrip(w, h, frames, nullptr);
}

TEST(FlcWriter, UnchangedFramesAreEmptyAndTheHeaderPointsAtThem) {
    const int w = 20, h = 10;
    std::vector<Bytes> frames(2, Bytes(size_t(w) * h, 5));
    Bytes file = flcfile::WriteFlc(w, h, frames, nullptr);
    int first = assetio::Get32(&file[80]), second = assetio::Get32(&file[84]);
    EXPECT_EQ(first, 128);
    EXPECT_EQ(second, 128 + assetio::Get32(&file[128]));
    // Frame 1 and the ring frame change nothing: bare 16-byte frames.
    EXPECT_EQ(assetio::Get32(&file[second]), 16);
    EXPECT_EQ(assetio::Get16u(&file[second + 4]), 0xF1FA);
    EXPECT_EQ(file.size(), size_t(second + 16 + 16));
}

TEST(FlcReader, RefusesWhatTheGameCannotRead) {
    std::vector<Bytes> frames{Bytes(16, 3)};
    Bytes good = flcfile::WriteFlc(4, 4, frames, nullptr);
    flcfile::Flc flc;
    std::string err;
    ASSERT_TRUE(flcfile::ReadFlc(good, flc, &err)) << err;
    // A postage-stamp chunk ends the game: the reader must say so.
    Bytes stamp = good;
    assetio::Set16(stamp, 128 + 16 + 4, 18);
    EXPECT_FALSE(flcfile::ReadFlc(stamp, flc, &err));
    // An FLI file.
    Bytes fli = good;
    assetio::Set16(fli, 4, 0xAF11);
    EXPECT_FALSE(flcfile::ReadFlc(fli, flc, &err));
    // No ring frame.
    Bytes noRing(good.begin(), good.end() - 16);
    EXPECT_FALSE(flcfile::ReadFlc(noRing, flc, &err));
}

} // namespace
