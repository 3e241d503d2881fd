// The PCX writer's encoding edge cases, read back with the PCX readers, and
// the readers' refusals.
#include "engine/lowlevel.h"
#include "engine/pcx.h"
#include "platform/dos.h"
#include "platform/mw.h"
#include "platform/plat.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include <dirent.h>
#include <unistd.h>

namespace {

// The working directory is saved, and a fresh temporary directory is mapped as drive C, so that
// bare names like SCREEN.PCX are written there. TearDown deletes every file in it, removes it and
// restores the directory.
class Pcx : public ::testing::Test {
protected:
    void SetUp() override
    {
        char buf[4096];
        ASSERT_NE(getcwd(buf, sizeof buf), nullptr);
        savedCwd_ = buf;
        char tmpl[] = "/tmp/vv_pcx_XXXXXX";
        ASSERT_NE(mkdtemp(tmpl), nullptr);
        dir_ = tmpl;
        Dos_ResetDrives();
        ASSERT_EQ(Dos_MapDrive('C', dir_.c_str()), 0);
        Plat_Shutdown();
        Plat_SelectBackend(PLAT_BACKEND_HEADLESS);
        ASSERT_EQ(Plat_Init(), 0);
        ASSERT_EQ(MW_InitGraphics(0), 0);
        MW_SetPort(nullptr);
        std::memset(MW_ScreenPixels, 0, sizeof MW_ScreenPixels);
        // The 16-bit components are red i × 256, green (255 − i) × 256 and blue (i / 2) × 256 +
        // 17. Their high bytes are what the file should hold: entry 3 gives red 3 and green 252,
        // and entry 255 gives blue 127.
        for (int i = 0; i < 256; ++i)
            palette_[i] = {(uint16_t)(i * 256), (uint16_t)((255 - i) * 256), (uint16_t)((i / 2) * 256 + 17)};
    }
    void TearDown() override
    {
        MW_StopGraphics();
        Plat_Shutdown();
        Dos_ResetDrives();
        if (DIR* d = opendir(dir_.c_str())) {
            while (dirent* e = readdir(d))
                if (std::strcmp(e->d_name, ".") && std::strcmp(e->d_name, ".."))
                    unlink((dir_ + "/" + e->d_name).c_str());
            closedir(d);
        }
        rmdir(dir_.c_str());
        (void)!chdir(savedCwd_.c_str());
    }
    // A file that cannot be opened yields an empty vector.
    std::vector<uint8_t> ReadFile(const char* name)
    {
        std::vector<uint8_t> v;
        FILE* f = fopen((dir_ + "/" + name).c_str(), "rb");
        if (!f)
            return v;
        int c;
        while ((c = fgetc(f)) != EOF)
            v.push_back((uint8_t)c);
        fclose(f);
        return v;
    }
    void WriteFile(const char* name, const std::vector<uint8_t>& v)
    {
        FILE* f = fopen((dir_ + "/" + name).c_str(), "wb");
        ASSERT_NE(f, nullptr);
        fwrite(v.data(), 1, v.size(), f);
        fclose(f);
    }
    std::string savedCwd_, dir_;
    TMwPaletteEntry palette_[256];
};

// Reads a little-endian 16-bit value, the order the PCX header stores its words in.
int Word(const std::vector<uint8_t>& v, size_t at) { return v[at] | v[at + 1] << 8; }

} // namespace

TEST_F(Pcx, WholeScreenOfOneColour)
{
    std::memset(MW_ScreenPixels, 7, sizeof MW_ScreenPixels);
    // With a null rectangle the whole 640 × 480 screen is written, and the writer returns 1 on
    // success.
    ASSERT_EQ(WritePcxScreen("SCREEN.PCX", nullptr, palette_), 1);
    std::vector<uint8_t> f = ReadFile("SCREEN.PCX");
    // 640 equal pixels: ten runs of 63 and one of 10, 22 bytes a row.
    std::vector<uint8_t> row;
    for (int i = 0; i < 10; ++i) {
        row.push_back(0xFF);
        row.push_back(7);
    }
    // Each run is at most 63 pixels long, written as the count byte 0xC0 | 63 = 0xFF. The
    // remaining 640 − 630 = 10 pixels are written as 0xCA.
    row.push_back(0xCA);
    row.push_back(7);
    // The file is a 128-byte header, 480 rows of 22 bytes, then one mark byte and 768 palette
    // bytes.
    ASSERT_EQ(f.size(), 128u + 480u * 22u + 769u);
    int rows = 0;
    for (size_t at = 128; at + 22 <= f.size() - 769; at += 22, ++rows)
        ASSERT_TRUE(std::equal(row.begin(), row.end(), f.begin() + (long)at)) << "row " << rows;
    EXPECT_EQ(rows, 480);

    // These are the PCX maker, version, run-length encoding and 8 bits per pixel.
    EXPECT_EQ(f[0], 10);
    EXPECT_EQ(f[1], 5);
    EXPECT_EQ(f[2], 1);
    EXPECT_EQ(f[3], 8);
    EXPECT_EQ(Word(f, 4), 0);
    EXPECT_EQ(Word(f, 6), 0);
    // The window is inclusive: 639 and 479 are the last column and row.
    EXPECT_EQ(Word(f, 8), 639);
    EXPECT_EQ(Word(f, 10), 479);
    EXPECT_EQ(Word(f, 12), 640);
    EXPECT_EQ(Word(f, 14), 480);
    // The 16-entry header palette starts at byte 16 with three bytes per entry. Entry 3 holds red
    // 3 and green 252.
    EXPECT_EQ(f[16 + 3 * 3], 3); // header palette entry 3, red
    EXPECT_EQ(f[16 + 3 * 3 + 1], 252);
    // Byte 65 is one plane and word 66 is 640 bytes per row. Everything from byte 68 up to 128 is
    // zero.
    EXPECT_EQ(f[64], 0);
    EXPECT_EQ(f[65], 1);
    EXPECT_EQ(Word(f, 66), 640);
    for (size_t i = 68; i < 128; ++i)
        ASSERT_EQ(f[i], 0) << i;
    // The byte 12 marks the 768-byte palette at the end of the file.
    EXPECT_EQ(f[f.size() - 769], 12);
    EXPECT_EQ(f[f.size() - 1], 127); // entry 255 blue: (127 x 256 + 17) / 256
}

TEST_F(Pcx, SinglePixelsAndRunBoundaries)
{
    MW_ScreenPixels[5 * MW_SCREEN_W + 5] = 200;
    // The rectangle excludes its right and bottom edges, so this is one pixel. Because 200 is at
    // least 0xC0, it cannot be written alone and needs the count byte 0xC1.
    TMwRect one = {5, 5, 6, 6};
    ASSERT_EQ(WritePcxScreen("one.pcx", &one, palette_), 1);
    std::vector<uint8_t> f = ReadFile("one.pcx");
    ASSERT_EQ(f.size(), 128u + 2u + 769u);
    EXPECT_EQ(f[128], 0xC1);
    EXPECT_EQ(f[129], 200);
    EXPECT_EQ(Word(f, 4), 5);
    // The header's XMax is the inclusive last column.
    EXPECT_EQ(Word(f, 8), 5); // the last column, not one past it

    // A row mixing the cases: a single low byte, a single 0xC0, a run of 2,
    // a run of 64 (63 + 1), then 0xBF alone.
    std::vector<uint8_t> pixels = {5, 0xC0, 9, 9};
    pixels.insert(pixels.end(), 64, 3);
    pixels.push_back(0xBF);
    std::memcpy(&MW_ScreenPixels[10 * MW_SCREEN_W], pixels.data(), pixels.size());
    TMwRect r = {0, 10, (int16_t)pixels.size(), 11};
    ASSERT_EQ(WritePcxScreen("mix.pcx", &r, palette_), 1);
    f = ReadFile("mix.pcx");
    // 5 is below 0xC0 and is written raw, while 0xC0 alone needs 0xC1. The pair of 9s becomes 0xC2
    // 9. Sixty-four 3s become 0xFF 3 followed by a raw 3, and 0xBF is raw.
    std::vector<uint8_t> expect = {5, 0xC1, 0xC0, 0xC2, 9, 0xFF, 3, 3, 0xBF};
    ASSERT_EQ(f.size(), 128u + expect.size() + 769u);
    EXPECT_TRUE(std::equal(expect.begin(), expect.end(), f.begin() + 128));
}

TEST_F(Pcx, WrittenPicturesReadBack)
{
    // XOR-ing 0xC5 right of x = 300 produces many values of 0xC0 and above, which need count
    // bytes.
    for (int y = 0; y < 480; ++y)
        for (int x = 0; x < 640; ++x)
            MW_ScreenPixels[y * 640 + x] = (uint8_t)((x / 7) ^ (y * 3) ^ (x > 300 ? 0xC5 : 0));
    // Each byte is i × 7 truncated to 8 bits. Entry 100's green is byte 301, and entry 255's blue
    // is byte 767, which is what the readers must return × 256.
    SetPalette8([] {
        static uint8_t rgb[768];
        for (int i = 0; i < 768; ++i)
            rgb[i] = (uint8_t)(i * 7);
        return rgb;
    }());
    struct Case {
        const char* name;
        TMwRect rect;
        bool whole;
    } cases[] = {
        {"full.pcx", {0, 0, 640, 480}, true},
        {"part.pcx", {33, 17, 290, 101}, false},
        {"edge.pcx", {639, 479, 640, 480}, false},
    };
    for (const Case& c : cases) {
        ASSERT_EQ(SaveScreenPcx(c.whole ? nullptr : &c.rect, c.name), 1) << c.name;
        TPcxHeader h;
        TMwPaletteEntry pal[256];
        int colours = 0;
        ASSERT_EQ(ReadPcxHeader(c.name, &h, pal, &colours), 1) << c.name;
        EXPECT_EQ(colours, 256);
        EXPECT_EQ(h.XMin, c.rect.Left);
        EXPECT_EQ(h.YMax, c.rect.Bottom - 1);
        EXPECT_EQ(pal[100].green, (uint16_t)((301 * 7) % 256 * 256)) << c.name;
        EXPECT_EQ(pal[255].blue, (uint16_t)((767 * 7) % 256 * 256)) << c.name;

        // The image block starts with a TMwImageHeader, followed by rows that are RowBytes apart.
        // It is released with GraphicsFree.
        uint8_t* image = (uint8_t*)ReadPcxImage(c.name);
        ASSERT_NE(image, nullptr) << c.name;
        TMwImageHeader ih;
        std::memcpy(&ih, image, sizeof ih);
        const int w = c.rect.Right - c.rect.Left, hgt = c.rect.Bottom - c.rect.Top;
        ASSERT_EQ(ih.Width, w);
        ASSERT_EQ(ih.Height, hgt);
        int bad = 0;
        for (int y = 0; y < hgt; ++y)
            for (int x = 0; x < w; ++x)
                bad += image[sizeof ih + (size_t)(y * ih.RowBytes + x)] !=
                       MW_ScreenPixels[(c.rect.Top + y) * 640 + c.rect.Left + x];
        EXPECT_EQ(bad, 0) << c.name;
        // The kit draws what was read.
        MW_PutImage(image, 0, 0);
        EXPECT_EQ(MW_ScreenPixels[0], image[sizeof ih]);
        GraphicsFree(image);
    }
}

TEST_F(Pcx, ReadersRefuseWhatTheyCannotUse)
{
    std::memset(MW_ScreenPixels, 0x44, sizeof MW_ScreenPixels);
    TMwRect r = {0, 0, 20, 4};
    ASSERT_EQ(WritePcxScreen("good.pcx", &r, palette_), 1);
    std::vector<uint8_t> good = ReadFile("good.pcx");

    TPcxHeader h;
    TMwPaletteEntry pal[256];
    int colours;
    // A missing file is refused by both readers.
    EXPECT_EQ(ReadPcxHeader("missing.pcx", &h, pal, &colours), 0);
    EXPECT_EQ(ReadPcxImage("missing.pcx"), nullptr);

    std::vector<uint8_t> v = good;
    v[0] = 9; // not the PCX maker
    WriteFile("maker.pcx", v);
    EXPECT_EQ(ReadPcxHeader("maker.pcx", &h, pal, &colours), 0);
    EXPECT_EQ(ReadPcxImage("maker.pcx"), nullptr);
    v = good;
    v[2] = 0; // not run-length
    WriteFile("raw.pcx", v);
    EXPECT_EQ(ReadPcxHeader("raw.pcx", &h, pal, &colours), 0);
    v = good;
    v[3] = 1; // 1 bit per pixel: not the display's format
    WriteFile("mono.pcx", v);
    // The header is still accepted at 1 bit per pixel. Only the image reader refuses it.
    EXPECT_EQ(ReadPcxHeader("mono.pcx", &h, pal, &colours), 1);
    EXPECT_EQ(ReadPcxImage("mono.pcx"), nullptr);
    v = good;
    v.resize(128 + 5); // cut short
    WriteFile("short.pcx", v);
    // After the header only 5 data bytes remain, which is too few for the image reader.
    EXPECT_EQ(ReadPcxImage("short.pcx"), nullptr);
    EXPECT_EQ(ReadPcxHeader("short.pcx", &h, pal, &colours), 1);
    // With no 769-byte tail the 16-entry header palette is used. Entry 2 gives back 2 × 256 and
    // 253 × 256.
    EXPECT_EQ(colours, 16); // no palette mark 769 bytes before the end
    EXPECT_EQ(pal[2].red, 2 * 256);
    EXPECT_EQ(pal[2].green, 253 * 256);

    // A file that cannot be created.
    EXPECT_EQ(WritePcxScreen("nodir\\x.pcx", &r, palette_), 0);
    TMwRect empty = {10, 10, 10, 20};
    // A zero-width rectangle writes nothing and returns 0.
    EXPECT_EQ(WritePcxScreen("empty.pcx", &empty, palette_), 0);
}
