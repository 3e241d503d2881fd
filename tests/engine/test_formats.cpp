// The shared number and money formats, and the game font's loading.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <unistd.h>
#include <vector>

#include "engine/INTRFAC5.h"
#include "platform/dos.h"
#include "platform/mw.h"
#include "platform/plat.h"

namespace {

TEST(Formats, NumberFormatsTable)
{
    char buf[40];
    struct ShortCase {
        int16_t v;
        const char* dollars;
        const char* number;
    };
    const ShortCase shorts[] = {
        {12345, "$12,345", "12,345"}, {1000, "$1,000", "1,000"}, {999, "$999", "999"},
        {1, "$1", "1"},               {0, "$0", "0"},           {-5, "$0", "0"},
        {10000, "$10,000", "10,000"}, {32767, "$32,767", "32,767"},
    };
    for (const ShortCase& c : shorts) {
        EXPECT_STREQ(FormatShortDollars(c.v, buf), c.dollars) << c.v;
        EXPECT_STREQ(FormatShortNumber(c.v, buf), c.number) << c.v;
    }
    struct LongCase {
        int32_t v;
        const char* dollars;
        const char* number;
    };
    const LongCase longs[] = {
        {1234567, "$1,234,567", "1,234,567"},
        {-1234, "$-1,234", "-1,234"},
        {0, "$0", "0"},
        {7, "$7", "7"},
        {1000000, "$1,000,000", "1,000,000"},
        {2147483647, "$2,147,483,647", "2,147,483,647"},
        {-1000000000, "$-1,000,000,000", "-1,000,000,000"},
        {100200300, "$100,200,300", "100,200,300"},
    };
    for (const LongCase& c : longs) {
        EXPECT_STREQ(FormatDollars(c.v, buf), c.dollars) << c.v;
        EXPECT_STREQ(FormatNumber(c.v, buf), c.number) << c.v;
    }
    struct ScaledCase {
        double v;
        const char* dollars;
        const char* number;
    };
    const ScaledCase scaled[] = {
        {2.5e6, "$2,500K", "2,500K"},
        {3.7e9, "$3,700M", "3,700M"},
        {999999.0, "$999,999", "999,999"},
        {1e6, "$1,000,000", "1,000,000"}, // the K step starts above 1e6
        {-2.5e6, "$-2,500K", "-2,500K"},
        {5e12 + 1, "$5,000B", "5,000B"},
        {2e15, "$2,000T", "2,000T"},
        {1234.9, "$1,234", "1,234"},      // cut towards zero
        {-1234.9, "$-1,234", "-1,234"},
        {1e30, "$2,147,483,647T", "2,147,483,647T"}, // held at the edge, not undefined
    };
    for (const ScaledCase& c : scaled) {
        EXPECT_STREQ(FormatScaledDollars(c.v, buf), c.dollars) << c.v;
        EXPECT_STREQ(FormatScaledNumber(c.v, buf), c.number) << c.v;
    }
    // Each routine hands back the caller's buffer.
    EXPECT_EQ(FormatNumber(5, buf), buf);
    EXPECT_EQ(FormatScaledDollars(5.0, buf), buf);
}

} // namespace

namespace {
// A well-formed font of characters 32..last, every glyph w pixels wide and
// 32 rows high.
std::vector<uint8_t> SolidFont(int last, int w)
{
    const int first = 32, n = last - first + 1, rowBytes = (w + 7) / 8;
    std::vector<uint8_t> f(12 + n + (size_t)n * rowBytes * 32, 0xFF);
    f[0] = 'V', f[1] = 'V', f[2] = 'F', f[3] = '1';
    f[4] = first, f[5] = (uint8_t)last, f[6] = 32, f[7] = 24, f[8] = first, f[9] = 0;
    f[10] = f.size() & 0xFF, f[11] = (f.size() >> 8) & 0xFF;
    for (int i = 0; i < n; ++i) f[12 + i] = (uint8_t)w;
    return f;
}
} // namespace

TEST(GameFont, AFontLargerThanTheBlockIsNotTaken)
{
    // Back where it started before its directory goes: the tests after it
    // in this process work from there.
    const std::filesystem::path home = std::filesystem::current_path();
    char tmpl[] = "/tmp/vv_font_XXXXXX";
    ASSERT_NE(mkdtemp(tmpl), nullptr);
    ASSERT_EQ(chdir(tmpl), 0);
    Dos_ResetDrives();
    Plat_Shutdown();
    Plat_SelectBackend(PLAT_BACKEND_HEADLESS);
    ASSERT_EQ(Plat_Init(), 0);
    MW_InitGraphics(0);
    auto write = [](const char* name, const std::vector<uint8_t>& b) {
        FILE* f = std::fopen(name, "wb");
        std::fwrite(b.data(), 1, b.size(), f);
        std::fclose(f);
    };
    // 12 + 224 widths + 224 glyphs of 4 x 32 bytes: 28908 bytes, a whole
    // font, but only its first 4000 bytes are read into the block.
    write("big.fnt", SolidFont(255, 32));
    // 12 + 95 widths + 95 glyphs of 1 x 32 bytes: 3147 bytes, it fits.
    write("small.fnt", SolidFont(126, 8));
    EXPECT_EQ(LoadGameFont("big.fnt"), nullptr);
    EXPECT_EQ(MW_GetFont(), nullptr); // the built-in font stays
    void* small = LoadGameFont("small.fnt");
    ASSERT_NE(small, nullptr);
    EXPECT_EQ(MW_GetFont(), small);
    EXPECT_EQ(MW_FontHeight(), 32);
    EXPECT_EQ(LoadGameFont("big.fnt"), nullptr);
    EXPECT_EQ(MW_GetFont(), small);
    MW_MoveTo(0, 40);
    MW_DrawString("\xFF\xFE text past the glyphs read");
    MW_SetFont(nullptr);
    std::free(GAME_FontBlock);
    GAME_FontBlock = nullptr;
    Plat_Shutdown();
    std::filesystem::current_path(home);
    Dos_ResetDrives();
    std::filesystem::remove_all(tmpl);
}
