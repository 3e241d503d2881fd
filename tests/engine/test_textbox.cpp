// Wrapping into line arrays, cutting lines with in-text codes, the drawn
// boxes and the scrolling text pane.
#include <algorithm>
#include <string>
#include <vector>

#include "engine/INTRFAC5.h"
#include "engine/TEXTBOX.h"
#include "gui_fixture.h"

namespace {

std::vector<std::string> Format(const char* text, int n, int width, int* used)
{
    std::vector<char*> lines(static_cast<size_t>(n));
    *used = FormatTextBox(text, lines.data(), n, width);
    std::vector<std::string> out;
    for (int i = 0; i < n; ++i) {
        EXPECT_NE(lines[static_cast<size_t>(i)], nullptr) << "every line is allocated";
        out.emplace_back(lines[static_cast<size_t>(i)]);
    }
    FreeTextBoxLines(lines.data(), n);
    return out;
}

TEST(TextBox, FormatTextBoxTable)
{
    struct Case {
        const char* text;
        int width;
        int n;
        int used;
        std::vector<std::string> lines;
    };
    const Case cases[] = {
        // A word ending in the last column moves down when an earlier blank exists.
        {"ab cd", 48, 3, 2, {"ab", "cd", ""}},
        // No blank at index 1 or later: split inside the word; one line more is counted.
        {"alpha beta", 40, 5, 4, {"alph", "a", "beta", "", ""}},
        // A full line that ends in a blank loses it.
        {"abcd efgh", 48, 3, 2, {"abcd", "efgh", ""}},
        {"", 100, 2, 0, {"", ""}},
        // No codes are interpreted.
        {"a;b @mR c", 200, 1, 1, {"a;b @mR c"}},
        // The count never runs past the array.
        {"alpha beta", 40, 3, 3, {"alph", "a", "beta"}},
        {"aaaa bbbb cccc", 48, 2, 2, {"aaaa", "bbbb"}},
    };
    for (const Case& c : cases) {
        int used = -1;
        auto lines = Format(c.text, c.n, c.width, &used);
        EXPECT_EQ(used, c.used) << c.text << " at " << c.width;
        EXPECT_EQ(lines, c.lines) << c.text << " at " << c.width;
    }
}

TEST(TextBox, LongestLine)
{
    char a[] = "abc", b[] = "abcdef", c[] = "";
    char* lines[] = {a, b, c};
    EXPECT_EQ(LongestLine(lines, 3), 6);
    EXPECT_EQ(LongestLine(lines, 1), 3);
}

struct Cut {
    std::string text;
    int colour;
};

std::vector<Cut> BreakAll(const std::string& text, int width)
{
    std::vector<char> buf(text.begin(), text.end());
    buf.push_back(0);
    char* p = buf.data();
    char* end = p + text.size();
    std::vector<Cut> out;
    while (p < end && out.size() < 50) {
        TTextBreak br = BreakTextLine(p, end, static_cast<int16_t>(width));
        out.push_back({std::string(p, static_cast<size_t>(br.Length)), br.Colour});
        p = br.Next;
    }
    return out;
}

TEST(TextBox, BreakTextLineTable)
{
    ADV_StaffReportOpen = 0;
    struct Case {
        const char* text;
        int width;
        std::vector<std::string> lines;
        std::vector<int> colours;
    };
    const Case cases[] = {
        {"A; B", 200, {"A;", "B"}, {0, 0}},
        {"see @mRhere", 200, {"see", "here"}, {6, 0}},
        {"one two three four", 64, {"one", "two", "three", "four"}, {0, 0, 0, 0}},
        {"alpha-beta gamma", 64, {"alpha", "beta", "gamma"}, {0, 0, 0}},
        // Break-back: "two" would fit, the cut still goes back to the blank.
        {"one two three", 56, {"one", "two", "three"}, {0, 0, 0}},
        {"red\aRtext\a2x", 200, {"red", "text", "x"}, {6, 1, 0}},
        // O -> 8, '1' -> 2, U -> 7, B -> 5, any other letter -> 3.
        {"a\aOb\a1c\aUd\aBe\aQf", 200, {"a", "b", "c", "d", "e", "f"}, {8, 2, 7, 5, 3, 0}},
        // An unknown letter ends the line at the '@' and gives an empty line.
        {"ab @mXcd", 200, {"ab", "", "cd"}, {0, 3, 0}},
        // White space and high bytes show as blanks.
        {"a\tb\xC3z", 200, {"a b z"}, {0}},
        // One word wider than the line is cut at the width.
        {"abcdefghijkl", 40, {"abcde", "fghij", "kl"}, {0, 0, 0}},
    };
    for (const Case& c : cases) {
        auto cuts = BreakAll(c.text, c.width);
        std::vector<std::string> lines;
        std::vector<int> colours;
        for (auto& k : cuts) {
            lines.push_back(k.text);
            colours.push_back(k.colour);
        }
        EXPECT_EQ(lines, c.lines) << c.text;
        EXPECT_EQ(colours, c.colours) << c.text;
    }
    // Inside a staff report the default colour code is 3.
    ADV_StaffReportOpen = 1;
    EXPECT_EQ(BreakAll("plain", 200)[0].colour, 3);
    ADV_StaffReportOpen = 0;
}

class TextDraw : public GuiTest {};

// Rows of the screen that hold any pixel of the colour within the columns.
std::vector<int> RowsWith(uint8_t colour, int x1, int x2, int y1, int y2)
{
    std::vector<int> rows;
    for (int y = y1; y < y2; ++y)
        for (int x = x1; x < x2; ++x)
            if (MW_ScreenPixels[y * MW_SCREEN_W + x] == colour) {
                rows.push_back(y);
                break;
            }
    return rows;
}

TEST_F(TextDraw, CentredBoxCentresItsLines)
{
    std::memset(MW_ScreenPixels, 7, sizeof MW_ScreenPixels);
    DrawCentredTextBox("one line", 100, 100, 300, 200, 15);
    auto rows = RowsWith(15, 100, 301, 90, 210);
    ASSERT_FALSE(rows.empty());
    // One line in a 10-line box: baseline at top + (100 - 10 + 10) / 2 = 150.
    EXPECT_LE(rows.back(), 151);
    EXPECT_GE(rows.front(), 140);
    EXPECT_EQ(Pixel(100, 100), 0) << "the box is erased";
    EXPECT_EQ(Pixel(300, 200), 0) << "corners inclusive";
    EXPECT_EQ(Pixel(301, 201), 7);
}

TEST_F(TextDraw, TextBoxDrawsOneLinePerCut)
{
    DrawTextBox("one two three four", 100, 100, 164, 200, 15);
    auto rows = RowsWith(15, 100, 200, 80, 200);
    ASSERT_FALSE(rows.empty());
    // Four lines 10 pixels apart, the first baseline on the top edge.
    EXPECT_LE(rows.front(), 100);
    EXPECT_GE(rows.back(), 120);
    EXPECT_LE(rows.back(), 131);
}

std::string PaneLine(const TTextPane* p, int i, int* colour = nullptr)
{
    char buf[160];
    int c = -1;
    GetPaneLine(p, i, &c, buf);
    if (colour) *colour = c;
    return buf;
}

TEST_F(TextDraw, EmptyPaneIsNotLaidOut)
{
    TTextPane* p = NewTextPane(10, 10, 200, 100, "", 0, 0);
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(p->LineCount, -1);
    EXPECT_EQ(p->FirstVisible, -1);
    EXPECT_EQ(p->LastVisible, -1);
    std::memset(MW_ScreenPixels, 7, sizeof MW_ScreenPixels);
    EXPECT_EQ(DrawTextPane(p, 20), 0);
    EXPECT_EQ(Pixel(50, 50), 0) << "the rectangle is erased";
    // Scrolling an empty pane draws nothing from its (clean) line table.
    for (int op = 1; op <= 7; ++op) ScrollTextPane(p, op);
    FreeTextPane(p);
    FreeTextPane(nullptr);
}

TEST_F(TextDraw, PaneScrollsByLineSectionAndEnd)
{
    std::string text;
    for (int i = 0; i < 100; ++i) text += (i % 25 == 0 ? "@mUsection " : "line ") + std::to_string(i) + "\r";
    TTextPane* p = NewTextPane(10, 10, 300, 100, text.c_str(), static_cast<int32_t>(text.size()), 1);
    ASSERT_EQ(p->LineCount, 100);
    EXPECT_EQ(p->VisibleLines, 10);
    EXPECT_EQ(p->LastVisible, 9);
    EXPECT_EQ(PaneLine(p, 1), "line 1");

    EXPECT_EQ(ScrollTextPane(p, 2), 0) << "already at the top";
    EXPECT_EQ(ScrollTextPane(p, 1), 1);
    EXPECT_EQ(p->FirstVisible, 1);
    ScrollTextPane(p, 3);
    EXPECT_EQ(p->FirstVisible, 25);
    ScrollTextPane(p, 3);
    EXPECT_EQ(p->FirstVisible, 50);
    ScrollTextPane(p, 4);
    EXPECT_EQ(p->FirstVisible, 25);
    ScrollTextPane(p, 5);
    EXPECT_EQ(p->FirstVisible, 90);
    EXPECT_EQ(p->LastVisible, 99);
    EXPECT_EQ(ScrollTextPane(p, 1), 0);
    ScrollTextPane(p, 3);
    EXPECT_EQ(p->FirstVisible, 90) << "a section below the last page stops at the last page";
    ScrollTextPane(p, 6);
    EXPECT_EQ(p->FirstVisible, 0);
    p->FirstVisible = 1;
    ScrollTextPane(p, 4);
    EXPECT_EQ(p->FirstVisible, 0) << "from line 1 the previous section is the top";
    FreeTextPane(p);
}

TEST_F(TextDraw, CodedPaneLinesDropTheirCode)
{
    char text[] = "@mRred line\rplain\r";
    std::string before = text;
    TTextPane* p = NewTextPane(10, 10, 300, 100, text, static_cast<int32_t>(std::strlen(text)), 1);
    int colour = 0;
    EXPECT_EQ(PaneLine(p, 0, &colour), "red line");
    EXPECT_EQ(colour, 254);
    EXPECT_EQ(PaneLine(p, 1, &colour), "plain");
    EXPECT_EQ(colour, 20);
    EXPECT_EQ(p->LineCount, 2);
    EXPECT_EQ(p->LastVisible, 1);
    EXPECT_EQ(ScrollTextPane(p, 1), 0);
    EXPECT_EQ(before, text) << "the owner's text is left as it was";
    EXPECT_EQ(DrawTextPane(p, 20), 1);
    auto rows = RowsWith(254, 10, 310, 10, 20);
    EXPECT_FALSE(rows.empty()) << "the first line is drawn in colour 254";
    FreeTextPane(p);
}

TEST_F(TextDraw, OwnerRecoloursTheFourInTextStyles)
{
    // The war report's colours: S 20, Y 249, B 50, R 4; the other codes keep theirs.
    const uint8_t saved[9] = {PANE_Colours[0], PANE_Colours[1], PANE_Colours[2], PANE_Colours[3], PANE_Colours[4],
                              PANE_Colours[5], PANE_Colours[6], PANE_Colours[7], PANE_Colours[8]};
    SetPaneCodeColours(20, 249, 50, 4);
    const char coded[] = "@mSsmall\r@mYyellow\r@mRred\r@mUtitle\rplain\r";
    TTextPane* p = NewTextPane(10, 10, 300, 100, coded, static_cast<int32_t>(std::strlen(coded)), 1);
    const int expected[5] = {20, 249, 4, 27, 20};
    for (int i = 0; i < 5; ++i) {
        int colour = -1;
        PaneLine(p, i, &colour);
        EXPECT_EQ(colour, expected[i]) << "line " << i;
    }
    EXPECT_EQ(DrawTextPane(p, 255), 1);
    EXPECT_FALSE(RowsWith(249, 10, 310, 20, 30).empty()) << "the Y line is drawn in its new colour";
    EXPECT_FALSE(RowsWith(4, 10, 310, 30, 40).empty()) << "the R line is drawn in its new colour";
    FreeTextPane(p);
    // A plain pane's BEL code B (5) reads the same table.
    const char plain[] = "one\aBtwo";
    p = NewTextPane(0, 0, 400, 50, plain, static_cast<int32_t>(std::strlen(plain)), 0);
    int colour = -1;
    PaneLine(p, 1, &colour);
    EXPECT_EQ(colour, 50);
    FreeTextPane(p);
    SetPaneCodeColours(saved[3], saved[4], saved[5], saved[6]);
    EXPECT_EQ(std::vector<uint8_t>(PANE_Colours, PANE_Colours + 9), std::vector<uint8_t>(saved, saved + 9));
    EXPECT_EQ(std::vector<uint8_t>(saved, saved + 9), (std::vector<uint8_t>{20, 254, 47, 47, 20, 20, 254, 27, 19}))
        << "every pane starts with the toolkit's own colours";
}

TEST_F(TextDraw, PlainPaneCarriesColoursAndEndsLinesAtLineFeeds)
{
    const char text[] = "first\nsecond\aYthird";
    TTextPane* p = NewTextPane(0, 0, 400, 50, text, static_cast<int32_t>(std::strlen(text)), 0);
    ASSERT_EQ(p->LineCount, 3);
    EXPECT_EQ(PaneLine(p, 0), "first");
    EXPECT_EQ(p->Lines[0].Colour, 1) << "the first plain line gets code 1";
    EXPECT_EQ(p->Lines[1].Colour, 0);
    EXPECT_EQ(p->Lines[2].Colour, 4) << "the code that ended the line before";
    FreeTextPane(p);
}

// The box around the pixels of one colour: left, top, right, bottom.
struct TInk {
    int x1 = MW_SCREEN_W, y1 = MW_SCREEN_H, x2 = -1, y2 = -1;
};
TInk InkOf(uint8_t colour)
{
    TInk k;
    for (int y = 0; y < MW_SCREEN_H; ++y)
        for (int x = 0; x < MW_SCREEN_W; ++x)
            if (MW_ScreenPixels[y * MW_SCREEN_W + x] == colour) {
                k.x1 = std::min(k.x1, x);
                k.y1 = std::min(k.y1, y);
                k.x2 = std::max(k.x2, x);
                k.y2 = std::max(k.y2, y);
            }
    return k;
}

// Where "one" puts its ink from a pen at (0, 0), left-aligned on the baseline.
TInk InkOfOneAtOrigin()
{
    std::memset(MW_ScreenPixels, 7, sizeof MW_ScreenPixels);
    MW_TextAlign(MW_ALIGN_LEFT, MW_ALIGN_BASELINE);
    DrawText(200, 200, "one", 15);
    MW_TextAlign(MW_ALIGN_CENTER, MW_ALIGN_BASELINE);
    TInk k = InkOf(15);
    std::memset(MW_ScreenPixels, 7, sizeof MW_ScreenPixels);
    return TInk{k.x1 - 200, k.y1 - 200, k.x2 - 200, k.y2 - 200};
}

TEST_F(TextDraw, BoxesPlaceTheirLinesFromTheTopLeft)
{
    const TInk one = InkOfOneAtOrigin();
    ASSERT_GE(one.x2, one.x1);
    struct Case {
        bool centred;
        const char* text;
        int left, top, right, bottom;
        int penX, firstBaseline, lastBaseline;
    };
    const Case cases[] = {
        // A text box: pen at left + 8, first baseline on the top edge.
        {false, "one", 100, 100, 300, 200, 108, 100, 100},
        // 25 pixels hold 25 / 10 = 2 lines: at 40 pixels "one one one" cuts
        // into three lines "one", but only baselines 100 and 110 are drawn.
        {false, "one one one", 100, 100, 140, 125, 108, 100, 110},
        // A centred box: pen at left + 8; one line in 100 pixels has its
        // baseline at top + (100 - 10 + 10) / 2 = 150.
        {true, "one", 100, 100, 300, 200, 108, 150, 150},
        // Three lines of 40 / 8 - 1 = 4 columns ("one") in a box of 20 / 10
        // = 2 lines: more than it holds, so the first baseline is top + 10
        // and every line is drawn: 110, 120, 130.
        {true, "one one one", 100, 100, 140, 120, 108, 110, 130},
    };
    for (const Case& c : cases) {
        std::memset(MW_ScreenPixels, 7, sizeof MW_ScreenPixels);
        if (c.centred)
            DrawCentredTextBox(c.text, c.left, c.top, c.right, c.bottom, 15);
        else
            DrawTextBox(c.text, c.left, c.top, c.right, c.bottom, 15);
        TInk k = InkOf(15);
        EXPECT_EQ(k.x1, c.penX + one.x1) << c.text << (c.centred ? " centred" : "");
        EXPECT_EQ(k.y1, c.firstBaseline + one.y1) << c.text << (c.centred ? " centred" : "");
        EXPECT_EQ(k.y2, c.lastBaseline + one.y2) << c.text << (c.centred ? " centred" : "");
    }
}

// The pane's rectangle of the screen as it stands.
std::vector<uint8_t> PaneShot(const TTextPane* p)
{
    std::vector<uint8_t> out;
    for (int y = p->Head.Y; y < p->Head.Y + p->Head.H; ++y)
        for (int x = p->Head.X; x < p->Head.X + p->Head.W; ++x) out.push_back(MW_ScreenPixels[y * MW_SCREEN_W + x]);
    return out;
}

TEST_F(TextDraw, ScrollingByALineShowsWhatARedrawShows)
{
    // Lines "line 0" .. "line 19" in a 10-line pane. One line on shows lines
    // 1..10 at y + 10 k, one line back lines 0..9: each the same picture as
    // a full redraw (operation 7) from that first line.
    std::string text;
    for (int i = 0; i < 20; ++i) text += "line " + std::to_string(i) + "\r";
    TTextPane* p = NewTextPane(40, 30, 200, 100, text.c_str(), static_cast<int32_t>(text.size()), 1);
    ASSERT_EQ(p->LineCount, 20);
    std::memset(MW_ScreenPixels, 7, sizeof MW_ScreenPixels);
    ASSERT_EQ(DrawTextPane(p, 20), 1);
    const std::vector<uint8_t> top = PaneShot(p);
    ASSERT_EQ(ScrollTextPane(p, 1), 1);
    const std::vector<uint8_t> scrolled = PaneShot(p);
    EXPECT_NE(scrolled, top);
    ScrollTextPane(p, 7);
    EXPECT_EQ(p->FirstVisible, 1);
    EXPECT_EQ(scrolled, PaneShot(p)) << "one line on";
    ASSERT_EQ(ScrollTextPane(p, 2), 1);
    EXPECT_EQ(PaneShot(p), top) << "one line back";
    FreeTextPane(p);
}

} // namespace
