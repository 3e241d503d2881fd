// The staff reports' field routines and number, money and percentage texts,
// with the values worked out by hand from the formats the reports use.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <string>

#include "advisors/reportfields.h"
#include "advisors/reportfillers.h"
#include "shell/curcountry.h"
#include "shell/gamestate.h"

namespace {

class FieldTest : public ::testing::Test {
protected:
    char* saved[3] = {};
    void SetUp() override
    {
        ResetMarkerAudit();
        RPT_Text.clear();
        for (int i = 0; i < 3; ++i) saved[i] = WORLD_CountryNames[i];
        WORLD_CountryNames[0] = strdup("Federal Republic of Yugoslavia");
        WORLD_CountryNames[1] = strdup("Chad");
        WORLD_CountryNames[2] = strdup("Kyrgyzstanistanland");
        GameState = TGameState{};
        GameState.CurrentCountry = 1;
    }
    void TearDown() override
    {
        for (int i = 0; i < 3; ++i) {
            std::free(WORLD_CountryNames[i]);
            WORLD_CountryNames[i] = saved[i];
        }
        RPT_Text.clear();
    }
    // The text a '#' routine leaves in "[#...]" padded with dots.
    template <typename F>
    std::string AtField(F f, size_t width = 16)
    {
        RPT_Text = "[#" + std::string(width - 1, '.') + "]";
        f();
        return RPT_Text.substr(1, width);
    }
};

// ---- money ------------------------------------------------------------------------------

struct MoneyCase {
    double Amount;
    const char* Dollars;     // PutDollars
    const char* Short9;      // PutMoneyShort, width class 9
    const char* Short10;     // PutMoneyShort, other classes
    const char* Field;       // the State report's ten-column field
    const char* Column;      // the State report's left-aligned column
    const char* DefenseCol;  // the Defense report's column
    const char* InsertText;  // the Defense report's inserted amount
};

TEST_F(FieldTest, MoneyFormatsOfEveryReport)
{
    const MoneyCase cases[] = {
        {0.0, "$0", "$0", "$0", "      $0  ", "$0", "  $0", "  $0"},
        {0.4, "$0", "$0", "$0", "      $0  ", "$0", "$0", "$0"},
        {999.0, "$999", "$999", "$999", "    $999  ", "$999", "$999", "$999"},
        {999999.0, "$999,999", "$999,999", "$999,999", "$999,999  ", "$999,999", "$999,999", "$999,999"},
        {999999.6, "$1.0 Mil", "$999,999", "$999,999", "$999,999  ", "$999,999", "$999,999", "$999,999"},
        {1250000.0, "$1.2 Mil", "$1.3 Mil", "$1.3 Mil", "  $1.3 Mil", "$1.3 Mil", "$1.3 Mil", "$1.3 Mil"},
        {12345678.0, "$12 Mil", "$12.3 Mil", "$12.3 Mil", " $12.3 Mil", "$12.3 Mil", "$12.3 Mil", "$12.3 Mil"},
        {123456789.0, "$123 Mil", "$123 Mil", "$123.5 Mil", "$123.5 Mil", "$123.5 Mil", "$123 Mil", "$123 Mil"},
        {12345678901.0, "Numeric overflow", "$12.3 Bil", "$12.3 Bil", " $12.3 Bil", "$12.3 Bil", "$12.3 Bil",
         "$12.3 Bil"},
        {2.5e12, "Numeric overflow", "$2.5 Tri", "$2.5 Tri", "  $2.5 Tri", "$2.5 Tri", "$2.5 Tri", "$2.5 Tri"},
        {12.34e12, "Numeric overflow", "$12.3 Tri", "$12.3 Tri", " $12.3 Tri", "$12.3  Tri", "$12.3 Tri",
         "$12.3 Tri"},
    };
    for (const MoneyCase& c : cases) {
        SCOPED_TRACE(c.Amount);
        EXPECT_EQ(DollarsText(c.Amount), c.Dollars);
        EXPECT_EQ(AtField([&] { PutMoneyShort(c.Amount, 9); }).substr(0, std::strlen(c.Short9)), c.Short9);
        EXPECT_EQ(AtField([&] { PutMoneyShort(c.Amount, 10); }).substr(0, std::strlen(c.Short10)), c.Short10);
        EXPECT_EQ(MoneyFieldText(c.Amount), c.Field);
        EXPECT_EQ(MoneyColumnText(c.Amount, true), c.Column);
        EXPECT_EQ(DefenseMoneyColumnText(c.Amount), c.DefenseCol);
        EXPECT_EQ(InsertMoneyTextOf(c.Amount), c.InsertText);
    }
    // The Intelligence report's columns give fourteen-digit trillions no
    // extra blank.
    EXPECT_EQ(AtField([] { PutIntelMoney(12.34e12, 10); }).substr(0, 9), "$12.3 Tri");
}

TEST_F(FieldTest, RoundingUpToANewUnitTakesTheNewUnitsSuffix)
{
    // 999.96 million is shown as a billion, not as "$1.0 Mil".
    EXPECT_EQ(MoneyFieldText(999960000.0), "  $1.0 Bil");
    EXPECT_EQ(MoneyColumnText(999960000.0, false), "$1.0 Bil");
    EXPECT_EQ(DefenseMoneyColumnText(999600000.0), "$1.0 Bil");
    EXPECT_EQ(AtField([] { PutMoneyShort(9999999.0, 10); }).substr(0, 9), "$10.0 Mil");
    // Whole dollars round half up: 0.5 is $1, 0.4 is $0.
    EXPECT_EQ(DollarsText(0.5), "$1");
    EXPECT_EQ(DollarsText(0.4), "$0");
}

TEST_F(FieldTest, DollarFieldsOfTheEconomicReport)
{
    // Right-aligned in seven columns; six digits take eight.
    EXPECT_EQ(AtField([] { PutDollarsRight(42.0); }).substr(0, 7), "    $42");
    EXPECT_EQ(AtField([] { PutDollarsRight(1234.0); }).substr(0, 7), " $1,234");
    EXPECT_EQ(AtField([] { PutDollarsRight(123456.0); }).substr(0, 8), "$123,456");
    EXPECT_EQ(AtField([] { PutDollarsRight(1234567.0); }).substr(0, 8), "$1.2 Mil");
    EXPECT_EQ(AtField([] { PutDollarsRight(123456789.0); }).substr(0, 7), "      .");
    // Wide fields write millions in full.
    EXPECT_EQ(AtField([] { PutDollarsWide(1234567.0, 11); }).substr(0, 10), "$1,234,567");
    EXPECT_EQ(AtField([] { PutDollarsWide(1234567.0, 10); }).substr(0, 8), "$1.2 Mil");
    EXPECT_EQ(AtField([] { PutDollarsWide(12345678.0, 12); }).substr(0, 11), "$12,345,678");
    EXPECT_EQ(AtField([] { PutDollarsWide(12345678.0, 11); }).substr(0, 7), "$12 Mil");
    EXPECT_EQ(AtField([] { PutDollarsWide(123456789.0, 13); }).substr(0, 12), "$123,456,789");
    EXPECT_EQ(AtField([] { PutDollarsWide(123456789.0, 12); }).substr(0, 8), "$123 Mil");
    EXPECT_EQ(AtField([] { PutDollarsWide(1.5e10, 10); }, 46).substr(0, 43), std::string(43, ' '));
}

TEST_F(FieldTest, MoneyAndShareFillsThreeFields)
{
    RPT_Text = "[#......|#..........|#.....]";
    PutMoneyAndShare(1234.0, 2500000000.0, -0.05);
    // $1,234 right-aligned in seven; $2.5 Bil ending in the field's sixth
    // column; the negative share starts one column early.
    EXPECT_EQ(RPT_Text, "[ $1,234|  $2.5 Bil  -5.0%.]");
    RPT_Text = "[#......|#..........|#.....]";
    PutMoneyAndShare(5.0, 123456.0, 0.123);
    EXPECT_EQ(RPT_Text, "[     $5|$123,456   |12.3%.]");
    RPT_Text = "[#......|#..........|#.....]"; // a share of 0 starts at its mark
    PutMoneyAndShare(5.0, 0.0, 0.0);
    EXPECT_EQ(RPT_Text, "[     $5|      $0   | 0.0%.]");
}

// ---- numbers and percentages ----------------------------------------------------------------

TEST_F(FieldTest, DecimalsAreCutNotRounded)
{
    struct Case {
        double Value;
        int Style;
        char Unit;
        const char* Text;
    } cases[] = {
        {-3.47, 2, '%', "- 3.4%"}, {9.96, 2, '%', " 9.9%"}, {0.5, 2, '%', " 0.5%"}, {0.0, 3, '%', "  0.0%"},
        {0.0, 1, ' ', "0.0"},      {123.4, 3, ' ', "123.4"}, {123.4, 2, '%', "123.4%"}, {4.0, 1, ' ', "4.0"},
        {45.27, 2, ' ', "45.2"},
    };
    for (const Case& c : cases) EXPECT_EQ(DecimalText(c.Value, c.Style, c.Unit), c.Text) << c.Value;
    // The State report's own form: style 2 from 100 on says just "100%".
    EXPECT_EQ(TenthsText(100.0, 2, '%'), "100%");
    EXPECT_EQ(TenthsText(250.0, 2, '%'), "100%");
    EXPECT_EQ(TenthsText(123.4, 3, ' '), "123.4");
    EXPECT_EQ(TenthsText(9.96, 2, '%'), " 9.9%");
    RPT_Text = "....<|";
    PutDecimalRight(0.0, 2, '%');
    EXPECT_EQ(RPT_Text, " 0.0%|");
}

TEST_F(FieldTest, PercentagesAndTheirSign)
{
    EXPECT_EQ(PercentText(0.123), "12.3%");
    EXPECT_EQ(PercentText(0.1236), "12.4%"); // 12.36 + 0.05, cut at the tenth
    EXPECT_EQ(PercentText(0.05), " 5.0%");
    EXPECT_EQ(PercentText(-0.05), " -5.0%");
    EXPECT_EQ(PercentText(-0.25), "-25.0%");
    EXPECT_EQ(PercentText(0.0), " 0.0%");
    EXPECT_EQ(PercentText(1000.0), "32000.0%");
    EXPECT_EQ(RoundPercentText(0.0349), "3%");
    EXPECT_EQ(RoundPercentText(0.049), "5%");
    EXPECT_EQ(RoundPercentText(0.0), "0%");
}

// The whole percent: the integer part of fraction x 100 + 0.5.
TEST_F(FieldTest, WholePercentRoundsHalfUp)
{
    const struct {
        double Fraction;
        const char* Text;
    } cases[] = {
        {0.0455, "5%"}, // 4.55 + 0.5 = 5.05 -> 5
        {0.0449, "4%"}, // 4.49 + 0.5 = 4.99 -> 4
        {0.125, "13%"}, // 12.5 + 0.5 = 13.0 -> 13
        {-0.02, "-1%"}, // -2 + 0.5 = -1.5, integer part -1
    };
    for (const auto& c : cases) EXPECT_EQ(RoundPercentText(c.Fraction), c.Text) << c.Fraction;
}

TEST_F(FieldTest, CountsThousandsRanksAndLevels)
{
    EXPECT_EQ(ThousandsText(500), "  .500");
    EXPECT_EQ(ThousandsText(7000), "     7");
    EXPECT_EQ(ThousandsText(999), "  .999");
    EXPECT_EQ(ThousandsText(1000), "     1");
    EXPECT_EQ(ThousandsText(1234567), " 1,235");
    EXPECT_EQ(ThousandsText(12345000), "12,345");
    EXPECT_EQ(ThousandsText(123456789), "      ");
    EXPECT_EQ(CountText(7), "7");
    EXPECT_EQ(CountText(12345678), "12,345,678");
    EXPECT_EQ(CountText(123456789), std::string(21, ' '));
    EXPECT_EQ(CountColumnText(1234.5), "1,235");
    EXPECT_EQ(CountColumnText(12345678), std::string(19, ' '));
    EXPECT_EQ(SmallDollarsText(12345.4), "$12,345");
    EXPECT_EQ(SmallDollarsText(123456), "      ");
    EXPECT_EQ(AtField([] { PutRankField(3); }).substr(0, 2), " 3");
    EXPECT_EQ(AtField([] { PutRankField(12); }).substr(0, 2), "12");
    EXPECT_EQ(AtField([] { PutLevelNumber(0); }).substr(0, 2), "0.");
    EXPECT_EQ(AtField([] { PutLevelNumber(-2); }).substr(0, 2), "0.");
    RPT_Text = "[#..|#..|#..]";
    PutCountFields(3, 12, -1);
    EXPECT_EQ(RPT_Text, "[ 3.|12.| -1]");
    RPT_Text = "[#..|#..|#..]";
    PutCountFields(9, 10, 100); // the blank only below 10
    EXPECT_EQ(RPT_Text, "[ 9.|10.|100]");
    for (auto [rank, line] : {std::pair{1, 67}, {2, 68}, {3, 69}, {4, 70}, {11, 70}, {12, 70}, {13, 70},
                              {21, 67}, {22, 68}, {23, 69}, {111, 70}, {112, 70}, {161, 67}, {163, 69}})
        EXPECT_EQ(OrdinalLine(rank), line) << rank;
}

TEST_F(FieldTest, InfluenceSharesShowFourSignificantDigits)
{
    EXPECT_EQ(InfluenceShareText(12.345678, 20), "12.34%");
    EXPECT_EQ(InfluenceShareText(0.0123456, 20), "0.01234%");
    EXPECT_EQ(InfluenceShareText(3.5, 20), "3.500%");
    EXPECT_EQ(InfluenceShareText(0.0, 20), " 0.0000%");
    EXPECT_EQ(InfluenceShareText(0.0, 9.5), "0.0000%");
    EXPECT_EQ(InfluenceShareText(0.0, 10.0), " 0.0000%"); // a largest of 10 already takes the blank
}

// ---- names -------------------------------------------------------------------------------

TEST_F(FieldTest, CountryNamesInTheirFields)
{
    // The blanks stop one column short of the width; the name may fill it.
    RPT_Text = "[#xxxxxxxxxxxxxxxxxxxxxxxxxxxxxxx]";
    PutCountryName(0, 19);
    EXPECT_EQ(RPT_Text, "[Federal Republic ofxxxxxxxxxxxxx]");
    RPT_Text = "[#xxxxxxxx]";
    PutCountryName(1, 8);
    EXPECT_EQ(RPT_Text, "[Chad   xx]");
    // A name that fits goes whole onto the second line.
    RPT_Text = "[#.........|#.........]";
    PutCountryNameTwoLines(1, 10);
    EXPECT_EQ(RPT_Text, "[          |Chad      ]");
    // A country under a name of our own for one call.
    auto named = [](int16_t country, const char* name, auto put) {
        char* saved = WORLD_CountryNames[country];
        WORLD_CountryNames[country] = strdup(name);
        put();
        std::free(WORLD_CountryNames[country]);
        WORLD_CountryNames[country] = saved;
    };
    // As long as the width: still whole, blank and all.
    RPT_Text = "[#.......|#.......]";
    named(3, "New Chad", [] { PutCountryNameTwoLines(3, 8); });
    EXPECT_EQ(RPT_Text, "[        |New Chad]");
    // A longer one splits at its first blank.
    RPT_Text = "[#.........|#.........]";
    PutCountryNameTwoLines(0, 10);
    EXPECT_EQ(RPT_Text, "[Federal   |Republic o]");
    // One word longer than the width: its first characters, second line.
    RPT_Text = "[#.........|#.........]";
    PutCountryNameTwoLines(2, 10);
    EXPECT_EQ(RPT_Text, "[          |Kyrgyzstan]");
    // The width is at most 23: a 30-character name splits.
    RPT_Text = "[#" + std::string(29, '.') + "|#" + std::string(29, '.') + "]";
    PutCountryNameTwoLines(0, 30);
    EXPECT_EQ(RPT_Text, "[Federal" + std::string(16, ' ') + std::string(7, '.') + "|Republic of Yugoslavia " +
                            std::string(7, '.') + "]");
    // Country 64 splits at its first '-', which stays on the first line.
    RPT_Text = "[#.........|#.........]";
    named(64, "Alpha-Beta Gamma", [] { PutCountryNameTwoLines(64, 10); });
    EXPECT_EQ(RPT_Text, "[Alpha-    |Beta Gamma]");
}

// ---- insertion marks --------------------------------------------------------------------------

TEST_F(FieldTest, InsertionMarksTakeTheTextBehindThemOut)
{
    // The mark's place ends the text; what stood behind it follows the insert.
    RPT_Text = "A&B&C";
    InsertCountryName(4000, 375);
    EXPECT_EQ(RPT_Text, "AChadB&C");
    InsertAtMark("xyz", 4000, 375);
    EXPECT_EQ(RPT_Text, "AChadBxyzC");
    EXPECT_EQ(RPT_Audit.Missed, 0);
    // No mark left: nothing changes, the miss is counted.
    InsertAtMark("lost", 4000, 375);
    EXPECT_EQ(RPT_Text, "AChadBxyzC");
    EXPECT_EQ(RPT_Audit.Missed, 1);
}

TEST_F(FieldTest, TooLongARestKeepsTheTemplateWhole)
{
    RPT_Text = "A&" + std::string(10, 'z');
    InsertAtMark("one", 10, 375); // the rest is the limit long: no split
    EXPECT_EQ(RPT_Text, "A " + std::string(10, 'z'));
    RPT_Text = "A&" + std::string(10, 'z');
    InsertAtMarkAlways("one", 10, 375); // this form appends after the whole text
    EXPECT_EQ(RPT_Text, "A " + std::string(10, 'z') + "one");
    RPT_Text = "A&" + std::string(9, 'z');
    InsertAtMark("one", 10, 375); // from the mark on, the limit long: no split
    EXPECT_EQ(RPT_Text, "A " + std::string(9, 'z'));
    RPT_Text = "A&" + std::string(8, 'z');
    InsertAtMark("one", 10, 375);
    EXPECT_EQ(RPT_Text, "Aone" + std::string(8, 'z'));
}

TEST_F(FieldTest, FieldsAndCutsCountWhatTheTemplateLacksOrHasTooMany)
{
    RPT_Text = "no fields";
    PutDecimalField(1.0, 2, '%');
    PutRightText('<', "x");
    EXPECT_EQ(RPT_Text, "no fields");
    EXPECT_EQ(RPT_Audit.Missed, 2);
    ResetMarkerAudit();
    RPT_Text = "table #  # #";
    CutAtFirstField(false);
    EXPECT_EQ(RPT_Text, "table ");
    EXPECT_EQ(RPT_Audit.Leftover, 3);
    ResetMarkerAudit();
    RPT_Text = "rows #\n   ";
    CutAtFirstField(true); // a table's own cut mark, nothing behind it
    EXPECT_EQ(RPT_Text, "rows ");
    EXPECT_EQ(RPT_Audit.Leftover, 0);
    RPT_Text = "rows # more";
    CutAtFirstField(true);
    EXPECT_EQ(RPT_Audit.Leftover, 1);
    RPT_Text = "a|b|c|d|e";
    RemoveBetweenBars();
    EXPECT_EQ(RPT_Text, "ae");
}

TEST_F(FieldTest, RightAlignedTextLosesWhatFallsBeforeTheStart)
{
    RPT_Text = "ab<cd";
    PutRightText('<', "12345");
    EXPECT_EQ(RPT_Text, "345cd");
}

} // namespace
