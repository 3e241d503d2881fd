// The installer's text screen read back headless: cells, colours, windows,
// wrapping, clearing, scrolling, cursor shape and injected keys.
#include "platform/textscr.h"
#include "platform/bios_kbd.h"
#include "platform/plat.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace {

std::string Row(int row)
{
    char buf[GR_TEXT_COLS + 1];
    GR_ReadRowText(row, buf);
    return buf;
}

std::string RowPart(int row, int col, int len) { return Row(row).substr((size_t)col - 1, (size_t)len); }

class TextScreen : public ::testing::Test {
protected:
    void SetUp() override
    {
        GR_Reset();
        ASSERT_EQ(GR_SetVideoMode(GR_TEXTC80), 25);
    }
    void TearDown() override { GR_Reset(); }
};

} // namespace

TEST_F(TextScreen, CellsAreCharacterAndAttribute)
{
    GR_SetTextColor(15);
    GR_SetBackColor(1);
    GR_SetTextPosition(10, 23);
    GR_OutText("Setup");
    EXPECT_EQ(GR_ReadCell(10, 23), 'S' | (0x1F << 8));
    EXPECT_EQ(GR_TextCells[9 * 80 + 22], 'S' | (0x1F << 8)); // VGA text-memory layout
    EXPECT_EQ(GR_ReadCell(10, 28), ' ' | (0x07 << 8));       // untouched after the mode set
    TGrTextPos p = GR_GetTextPosition();
    EXPECT_EQ(p.row, 10);
    EXPECT_EQ(p.col, 28);
    GR_SetTextColor(3 + 16); // blink
    GR_SetBackColor(0);
    GR_OutText("!");
    EXPECT_EQ(GR_ReadCell(10, 28), '!' | (0x83 << 8));
    EXPECT_EQ(GR_SetTextColor(7), 19);
    EXPECT_EQ(GR_SetBackColor(9), 0);
    EXPECT_EQ(GR_GetBackColor(), 1); // backgrounds are 0..7
    EXPECT_EQ(GR_ReadCell(0, 1), 0);
    EXPECT_EQ(GR_ReadCell(26, 1), 0);
}

TEST_F(TextScreen, WrapsAtTheWindowEdgeAndScrollsAtTheBottom)
{
    // Eighty blanks on row 18 end at column 1 of row 19, as the installer's
    // message rows expect.
    GR_SetTextPosition(18, 1);
    GR_OutText(std::string(80, '-').c_str());
    TGrTextPos p = GR_GetTextPosition();
    EXPECT_EQ(p.row, 19);
    EXPECT_EQ(p.col, 1);
    EXPECT_EQ(Row(18), std::string(80, '-'));

    // Writing the last cell of the screen does not scroll; the next one does.
    GR_SetTextPosition(1, 1);
    GR_OutText("top");
    GR_SetTextPosition(25, 78);
    GR_OutText("xyz");
    EXPECT_EQ(RowPart(25, 78, 3), "xyz");
    EXPECT_EQ(RowPart(1, 1, 3), "top");
    GR_OutText("w");
    EXPECT_EQ(RowPart(24, 78, 3), "xyz");
    EXPECT_EQ(RowPart(25, 1, 2), "w ");
    EXPECT_EQ(RowPart(1, 1, 3), "   "); // row 1 scrolled away

    GR_SetTextPosition(3, 5);
    GR_OutText("a\nb");
    EXPECT_EQ(RowPart(3, 5, 1), "a");
    EXPECT_EQ(RowPart(4, 1, 1), "b");
}

TEST_F(TextScreen, WindowClearAndScrollStayInside)
{
    for (int r = 1; r <= 25; ++r) {
        GR_SetTextPosition(r, 1);
        GR_OutText(std::string(80, (char)('A' + r - 1 % 26)).c_str());
    }
    // A box's inside, rows 11..14 and columns 24..55, cleared with background 1.
    GR_SetTextWindow(11, 24, 14, 55);
    GR_SetBackColor(1);
    GR_ClearScreen(GR_WINDOW);
    EXPECT_EQ(GR_ReadCell(11, 24), ' ' | (0x17 << 8));
    EXPECT_EQ(GR_ReadCell(14, 55), ' ' | (0x17 << 8));
    EXPECT_EQ(GR_ReadCell(11, 23) & 0xFF, 'A' + 10);
    EXPECT_EQ(GR_ReadCell(10, 24) & 0xFF, 'A' + 9);
    EXPECT_EQ(GR_ReadCell(15, 55) & 0xFF, 'A' + 14);
    // Positions are relative to the window and clamped to it.
    GR_SetTextPosition(2, 3);
    GR_OutText("in");
    EXPECT_EQ(RowPart(12, 26, 2), "in");
    GR_SetTextPosition(99, 99);
    TGrTextPos p = GR_GetTextPosition();
    EXPECT_EQ(p.row, 4);
    EXPECT_EQ(p.col, 32);
    int r1, c1, r2, c2;
    GR_GetTextWindow(&r1, &c1, &r2, &c2);
    EXPECT_EQ(r1, 11);
    EXPECT_EQ(c2, 55);

    // Scroll up one line: row 12's text moves to row 11, a blank line enters at 14.
    GR_SetBackColor(0);
    GR_ScrollTextWindow(GR_SCROLLUP);
    EXPECT_EQ(RowPart(11, 26, 2), "in");
    EXPECT_EQ(GR_ReadCell(14, 30), ' ' | (0x07 << 8));
    EXPECT_EQ(GR_ReadCell(11, 23) & 0xFF, 'A' + 10); // outside untouched
    GR_ScrollTextWindow(-2);
    EXPECT_EQ(RowPart(13, 26, 2), "in");
    EXPECT_EQ(GR_ReadCell(11, 26), ' ' | (0x07 << 8));
    GR_ScrollTextWindow(10); // more than the window holds: all blank
    EXPECT_EQ(RowPart(13, 24, 32), std::string(32, ' '));
    EXPECT_EQ(GR_ReadCell(13, 56) & 0xFF, 'A' + 12);

    // Text wraps inside the window.
    GR_SetTextPosition(1, 31);
    GR_OutText("wrap");
    EXPECT_EQ(RowPart(11, 54, 2), "wr");
    EXPECT_EQ(RowPart(12, 24, 2), "ap");

    GR_SetTextWindow(1, 1, 25, 80);
    GR_ClearScreen(GR_CLEARSCREEN);
    EXPECT_EQ(Row(1), std::string(80, ' '));
    p = GR_GetTextPosition();
    EXPECT_EQ(p.row, 1);
    EXPECT_EQ(p.col, 1);
}

TEST_F(TextScreen, CursorShape)
{
    EXPECT_EQ(GR_SetCursorShape(0x2000), 0x0607);
    EXPECT_EQ(GR_GetCursorShape(), 0x2000);
    EXPECT_EQ(GR_SetCursorShape(0x0607), 0x2000);
}

TEST_F(TextScreen, TerminalBytesBecomeBiosKeys)
{
    BIOS_FlushKeys();
    struct Case {
        const char* bytes;
        std::vector<uint16_t> keys;
    } cases[] = {
        {"a", {0x1E61}},
        {"N", {0x314E}},
        {"1:\\", {0x0231, 0x273A, 0x2B5C}},
        {" ", {0x3920}},
        {"\r", {0x1C0D}},
        {"\x7f", {0x0E08}},
        {"\x08", {0x0E08}},
        {"\t", {0x0F09}},
        {"\x1b[A\x1b[B\x1b[C\x1b[D", {0x48E0, 0x50E0, 0x4DE0, 0x4BE0}},
        {"\x1bOA", {0x48E0}},
        {"\x1b[5~\x1b[6~\x1b[3~", {0x49E0, 0x51E0, 0x53E0}},
        {"\x1bOP\x1b[15~\x1b[24~", {0x3B00, 0x3F00, 0x8600}},
        {"\x1bx", {0x2D00}},   // Alt+X
        {"\x03", {0x2E03}},    // Ctrl+C as a key
        {"\xc3\xa9", {}},     // not ASCII: no key
    };
    for (const Case& c : cases) {
        GR_TerminalInput(c.bytes, (int)strlen(c.bytes));
        std::vector<uint16_t> got;
        while (BIOS_KeyReady())
            got.push_back(BIOS_ReadKey());
        EXPECT_EQ(got, c.keys) << c.bytes;
    }
    struct CharCase {
        unsigned char c;
        uint16_t key;
    } chars[] = {{'a', 0x1E61}, {'A', 0x1E41}, {'y', 0x1579}, {'\r', 0x1C0D}, {8, 0x0E08}, {0x80, 0}};
    for (const CharCase& c : chars)
        EXPECT_EQ(GR_KeyWordForChar(c.c), c.key) << (int)c.c;
}

TEST_F(TextScreen, APasteLongerThanTheKeyBufferArrivesWhole)
{
    // The BIOS buffer holds 15 keys; the rest wait and follow as it empties.
    BIOS_FlushKeys();
    const std::string pasted = "C:\\GAMES\\VEXILVRELL\\SAVED\\PLAYERS\r";
    ASSERT_GT(pasted.size(), (size_t)BIOS_KEY_BUFFER_SIZE);
    GR_TerminalInput(pasted.data(), (int)pasted.size());
    std::string got;
    while (BIOS_KeyReady())
        got += (char)(BIOS_ReadKey() & 0xFF);
    EXPECT_EQ(got, pasted);
}

TEST_F(TextScreen, ASequenceSplitAcrossReadsIsPutTogether)
{
    // A read that ends inside a key's sequence keeps its start for the next
    // one; only when nothing follows for ESCDELAY milliseconds (250 when the
    // environment does not say, on the stepped clock) is a lone Escape the
    // Escape key, and a longer start dropped. Each split used to type the
    // sequence's last letter.
    Plat_Shutdown();
    Plat_SelectBackend(PLAT_BACKEND_HEADLESS);
    ASSERT_EQ(Plat_Init(), 0);
    ASSERT_EQ(unsetenv("ESCDELAY"), 0);
    BIOS_FlushKeys();
    auto keys = [] {
        std::vector<uint16_t> got;
        while (BIOS_KeyReady())
            got.push_back(BIOS_ReadKey());
        return got;
    };
    struct Case {
        const char* how;
        std::vector<std::string> reads; // fed one after another
        uint64_t gapMs;                 // stepped between two reads and after the last
        std::vector<uint16_t> keys;
    };
    const Case cases[] = {
        {"Left split after its Escape", {"\x1b", "[D"}, 249, {0x4BE0}},
        {"F5 split inside its number", {"\x1b[1", "5~"}, 249, {0x3F00}},
        {"a lone Escape, once 250 ms pass", {"\x1b"}, 250, {0x011B}},
        {"a start with nothing after it", {"\x1b[1"}, 250, {}},
        {"a late rest is text", {"\x1b[", "D"}, 250, {0x2044}},
    };
    for (const Case& c : cases) {
        for (const std::string& r : c.reads) {
            GR_TerminalInput(r.data(), (int)r.size());
            Plat_AdvanceMicros(c.gapMs * 1000);
        }
        EXPECT_EQ(keys(), c.keys) << c.how;
    }

    // Ninety Lefts in 256-byte reads: every read but the last ends inside one.
    std::string burst;
    for (int i = 0; i < 90; ++i)
        burst += "\x1b[D";
    std::vector<uint16_t> got;
    for (size_t at = 0; at < burst.size(); at += 256) {
        GR_TerminalInput(burst.data() + at, (int)std::min<size_t>(256, burst.size() - at));
        for (uint16_t k : keys())
            got.push_back(k);
    }
    Plat_AdvanceMicros(300000);
    for (uint16_t k : keys())
        got.push_back(k);
    EXPECT_EQ(got, std::vector<uint16_t>(90, 0x4BE0));

    // ESCDELAY=1000: Up's rest 999 ms after its Escape still completes it.
    ASSERT_EQ(setenv("ESCDELAY", "1000", 1), 0);
    GR_TerminalInput("\x1b", 1);
    Plat_AdvanceMicros(999000);
    GR_TerminalInput("[A", 2);
    EXPECT_EQ(keys(), std::vector<uint16_t>{0x48E0});
    unsetenv("ESCDELAY");
    GR_Reset();
    Plat_Shutdown();
}
