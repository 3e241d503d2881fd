// A scratch directory under the headless platform for the sector screens'
// tests, and a builder of small hand-made map files.
#pragma once
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <unistd.h>
#include <vector>

#include <gtest/gtest.h>

#include "platform/dos.h"
#include "platform/framebuf.h"
#include "platform/mw.h"
#include "platform/plat.h"

// Each test runs in its own empty directory under the headless platform, so files written by one
// test never reach another.
class SectorTest : public ::testing::Test {
protected:
    std::filesystem::path dir_, old_;

    void SetUp() override
    {
        // The old directory is kept so that TearDown can leave dir_ before removing it.
        old_ = std::filesystem::current_path();
        // For process 1234 and test Foo the name is vv_sectors_1234_Foo. The process id keeps test
        // runs in parallel processes apart.
        dir_ = std::filesystem::temp_directory_path() /
               ("vv_sectors_" + std::to_string(::getpid()) + "_" +
                ::testing::UnitTest::GetInstance()->current_test_info()->name());
        // Clears anything left under the same name by an earlier run.
        std::filesystem::remove_all(dir_);
        std::filesystem::create_directories(dir_);
        std::filesystem::current_path(dir_);
        Dos_ResetDrives();
        // The platform is shut down before the headless backend is chosen and started, so each
        // test starts it afresh.
        Plat_Shutdown();
        Plat_SelectBackend(PLAT_BACKEND_HEADLESS);
        ASSERT_EQ(Plat_Init(), 0);
        MW_InitGraphics(0);
    }
    void TearDown() override
    {
        // Returns to the saved directory first, so the removal never deletes the current working
        // directory.
        std::filesystem::current_path(old_);
        Dos_ResetDrives();
        std::filesystem::remove_all(dir_);
        Plat_Shutdown();
    }

    static void WriteBytes(const std::string& name, const std::vector<uint8_t>& bytes)
    {
        // ASSERT_NE only returns from this void function on failure. For empty bytes, fwrite is
        // skipped and a zero-length file is still created.
        FILE* f = std::fopen(name.c_str(), "wb");
        ASSERT_NE(f, nullptr);
        if (!bytes.empty()) std::fwrite(bytes.data(), 1, bytes.size(), f);
        std::fclose(f);
    }
    static void WriteText(const std::string& name, const std::string& text)
    {
        WriteBytes(name, std::vector<uint8_t>(text.begin(), text.end()));
    }
    // The screen is row-major, so a pixel sits at y*MW_SCREEN_W + x.
    static uint8_t Pixel(int x, int y) { return MW_ScreenPixels[size_t(y) * MW_SCREEN_W + size_t(x)]; }
};

// Bytes of a map fill file (.rle) or row file (.loc), built by hand.
struct MapFileBuilder {
    static void PutI32(std::vector<uint8_t>& b, size_t at, int32_t v)
    {
        // Writes little-endian. 0x01020304 becomes 04 03 02 01, and -1 becomes FF FF FF FF. b must
        // already hold at+4 bytes.
        for (int i = 0; i < 4; ++i) b[at + size_t(i)] = uint8_t(uint32_t(v) >> (8 * i));
    }
    static void PutI16(std::vector<uint8_t>& b, size_t at, int16_t v)
    {
        b[at] = uint8_t(uint16_t(v));
        b[at + 1] = uint8_t(uint16_t(v) >> 8);
    }

    // Fill file: each country's record is {0, pixel count, stream}.
    struct Fill {
        std::vector<uint8_t> body;
        // One slot per country, 174 in all. A value of -1 marks a country with no record, and the
        // other values count from the start of body.
        int32_t offsets[174];
        Fill() { std::fill(std::begin(offsets), std::end(offsets), -1); }
        void Add(int country, int32_t pixelCount, const std::vector<uint8_t>& stream)
        {
            // The offset is the size of body before appending. A first Add with a 5-byte stream
            // takes bytes 0..12, so the next record starts at 13.
            offsets[country] = int32_t(body.size());
            size_t at = body.size();
            body.resize(at + 8);
            PutI32(body, at, 0);
            PutI32(body, at + 4, pixelCount);
            body.insert(body.end(), stream.begin(), stream.end());
        }
        std::vector<uint8_t> Bytes() const
        {
            // The 696-byte header is 174 offsets of 4 bytes, followed directly by body.
            std::vector<uint8_t> b(696);
            for (int c = 0; c < 174; ++c) PutI32(b, size_t(c) * 4, offsets[c]);
            b.insert(b.end(), body.begin(), body.end());
            return b;
        }
    };

    // Row file: a run list per screen row.
    struct Run {
        int16_t x;
        uint8_t length, country;
    };
    struct Rows {
        std::vector<uint8_t> body;
        // Index 0 is screen row 64, so rows 64..334 are covered. A value of -1 marks a row with no
        // runs.
        int16_t offsets[271];
        Rows() { std::fill(std::begin(offsets), std::end(offsets), int16_t(-1)); }
        void Add(int screenRow, const std::vector<Run>& runs)
        {
            // screenRow must lie in 64..334, or the index falls outside offsets.
            offsets[screenRow - 64] = int16_t(body.size());
            for (const Run& r : runs) {
                size_t at = body.size();
                // Each run takes 4 bytes: x as a little-endian int16, then length, then country. A
                // final 0xFF ends the row's list.
                body.resize(at + 4);
                PutI16(body, at, r.x);
                body[at + 2] = r.length;
                body[at + 3] = r.country;
            }
            body.push_back(0xFF);
        }
        std::vector<uint8_t> Bytes() const
        {
            // 544 bytes is 271 offsets of 2 bytes plus the body length, which is stored at byte
            // 542.
            std::vector<uint8_t> b(544);
            for (int i = 0; i < 271; ++i) PutI16(b, size_t(i) * 2, offsets[i]);
            PutI16(b, 542, int16_t(body.size()));
            b.insert(b.end(), body.begin(), body.end());
            return b;
        }
    };
};
