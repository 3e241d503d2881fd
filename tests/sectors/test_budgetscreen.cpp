// The U.S. budget screen played with scripted clicks: the levers and their
// bounds, reset, the enact question, and the pie charts.
#include "sectors/BUDGET1.h"
#include "shell/sectorscreens.h"
#include "sector_world.h"

namespace {
const double kNewWorld[LEVER_COUNT] = {0.155, 0.55, 0.01, 0.04, 301.6e9, 763.2e9, 18.6e9, 287.5e9};
const char* const kEnact = "Budget changes have been noted and will be implemented at the end of the year.";

class BudgetScreen : public SectorWorld {
protected:
    void SetUp() override
    {
        SectorWorld::SetUp();
        // The screen's background and exit icon, as the game directory has them.
        std::filesystem::create_directories(dir / "vexflics");
        for (const char* f : {"budget_b.flc", "bud_exit.flc"})
            std::filesystem::copy_file(std::filesystem::path(VV_GAMEDIR) / "vexflics" / f, dir / "vexflics" / f);
        GameState.MusicOn = 0;
        GameState.SoundsOn = 0;
        for (int i = 0; i < LEVER_COUNT; ++i) EnactedBudget[i] = kNewWorld[i];
        EnactedBudget[ENACTED_DEBT] = -1.5e12;
        ClearBudgetProjection();
        CorporateTaxBase = 0.107;
        TariffTaxBase = 0.084;
        BuildBudgetButtons();
        ASSERT_NE(BUDGET_Screen, nullptr);
        BudgetScreenOpen();
    }
    void TearDown() override
    {
        GameState.MessageSeconds = 5; // a last close answers by itself
        BudgetScreen_CLOSE();
        Unshare(BUDGET_Screen);
        BUDGET_Screen = nullptr;
        SectorWorld::TearDown();
    }
    // A click on the upper or lower half of a lever's arrows (29 x 28 at x 221).
    static std::string Arrow(int lever, bool up)
    {
        static const int y[8] = {107, 140, 175, 214, 299, 334, 366, 398};
        return "wait 30\nclick 230 " + std::to_string(y[lever] + (up ? 5 : 22)) + "\n";
    }
    static std::string Reset(int lever)
    {
        static const int y[8] = {107, 140, 175, 214, 299, 334, 366, 398};
        return "wait 30\nclick 20 " + std::to_string(y[lever] + 10) + "\n";
    }
    void Play(const std::string& script)
    {
        Script(script);
        RunLoop();
    }
};

TEST_F(BudgetScreen, OpeningTakesTheEnactedLinesAndSelectsTheUS)
{
    EXPECT_EQ(GameState.ScreenCode, 401);
    EXPECT_EQ(GameState.CurrentCountry, US_COUNTRY);
    for (int i = 0; i < LEVER_COUNT; ++i) {
        EXPECT_EQ(BudgetLevers[i], kNewWorld[i]);
        EXPECT_EQ(BUDGET_OpeningCopy[i], kNewWorld[i]);
    }
    EXPECT_STREQ(MAP_CountryTitle, "1993 U. S. Budget");
    // The map's legend and country colours are dropped.
    BudgetScreen_CLOSE();
    GameState.LegendMode = 5;
    MAP_CountryColour[12] = 7;
    BudgetScreenOpen();
    EXPECT_EQ(GameState.LegendMode, 0);
    EXPECT_EQ(MAP_CountryColour[12], 0);
}

TEST_F(BudgetScreen, LeversMoveByTheirStepsWithinTheirBounds)
{
    Play(Arrow(0, true) + Arrow(4, false) + Arrow(6, true));
    EXPECT_NEAR(BudgetLevers[LEVER_PERSONAL], 0.156, 1e-12);
    EXPECT_NEAR(BudgetLevers[LEVER_DEFENSE], 300.6e9, 1.0);
    // Screen lever 6 is investment (slot 7), lever 7 foreign (slot 6).
    EXPECT_NEAR(BudgetLevers[LEVER_INVESTMENT], 288.5e9, 1.0);
    EXPECT_EQ(BudgetLevers[LEVER_FOREIGN], 18.6e9);

    BudgetLevers[LEVER_SALES] = 0.999;
    BudgetLevers[LEVER_SOCIAL] = 0;
    BudgetLevers[LEVER_TARIFF] = 0;
    Play(Arrow(2, true) + Arrow(5, false) + Arrow(3, false));
    EXPECT_EQ(BudgetLevers[LEVER_SALES], 0.999);
    EXPECT_EQ(BudgetLevers[LEVER_SOCIAL], 0.0);
    EXPECT_EQ(BudgetLevers[LEVER_TARIFF], 0.0);
}

TEST_F(BudgetScreen, ResetTakesTheValueAtOpening)
{
    BUDGET_OpeningCopy[LEVER_CORPORATE] = 0.5; // what the screen found when it opened
    Play(Arrow(1, true) + Arrow(1, true) + Reset(1));
    EXPECT_EQ(BudgetLevers[LEVER_CORPORATE], 0.5);
}

TEST_F(BudgetScreen, ClosingAsksOnlyAboutARealChange)
{
    // Up and down again: the same budget, in spite of the sums of 0.001.
    Play(Arrow(0, true) + Arrow(0, true) + Arrow(0, false) + Arrow(0, false));
    EXPECT_FALSE(BudgetLeverChanged(BL_PERSONAL_TAX));
    BudgetScreen_CLOSE();
    EXPECT_EQ(VORTEX_ConfirmWindow->OpenCount, 0);

    // A change refused keeps the old lines; a change accepted enacts it.
    BudgetScreenOpen();
    Play(Arrow(4, true));
    Script(Answer(kEnact, false));
    BudgetScreen_CLOSE();
    EXPECT_EQ(EnactedBudget[LEVER_DEFENSE], 301.6e9);
    BudgetScreenOpen();
    EXPECT_EQ(BudgetLevers[LEVER_DEFENSE], 301.6e9) << "the next opening starts from the lines in force";
    Play(Arrow(4, true));
    Script(Answer(kEnact, true));
    BudgetScreen_CLOSE();
    EXPECT_NEAR(EnactedBudget[LEVER_DEFENSE], 302.6e9, 1.0);
}

TEST(BudgetPies, ANegativeIncomeIsSpreadOverTheOthers)
{
    TPieEntry pie[4] = {{0, 18}, {0, 5}, {0, 45}, {0, 95}};
    const double v[4] = {100, 50, -30, 30};
    FoldIncomePie(v, pie);
    // P = 180, N = -30: each positive value loses its share of 30.
    EXPECT_NEAR(pie[0].Value, 100 - 100.0 / 180 * 30, 1e-9);
    EXPECT_NEAR(pie[1].Value, 50 - 50.0 / 180 * 30, 1e-9);
    EXPECT_EQ(pie[2].Value, 0.0);
    EXPECT_NEAR(pie[3].Value, 25.0, 1e-9);
    const double none[4] = {-1, -2, 0, 0};
    FoldIncomePie(none, pie);
    for (const TPieEntry& e : pie) EXPECT_EQ(e.Value, 0.0);
}

TEST_F(BudgetScreen, PieSlicesLieWhereTheirAnglesPutThem)
{
    // Two equal entries: the largest (the first) is centred on the left, the
    // second fills the right half.
    TPieEntry two[4] = {{100, 18}, {100, 5}, {0, 45}, {0, 95}};
    DrawPieChart(76, 350, 176, 4, two);
    EXPECT_EQ(Pixel(350 - 60, 176 + 2), 18);
    EXPECT_EQ(Pixel(350 + 60, 176 + 2), 5);
    // All zero: one disc in the first colour, "ALL ZERO" on a cleared band.
    TPieEntry zero[4] = {{0, 18}, {-5, 5}, {0, 45}, {0, 95}};
    DrawPieChart(76, 350, 363, 4, zero);
    EXPECT_EQ(Pixel(350, 363 - 50), 18);
    EXPECT_EQ(Pixel(350 - 33, 363 - 5), 0);
    EXPECT_EQ(zero[1].Value, 0.0) << "a negative entry is set to 0";

    // 50, 100, 50 and 0 of 200: arcs 900, 1800, 900, 0 tenths of a degree.
    // The largest (the second) takes 900..2700, the left half; the first is
    // placed before it, 0..900 (upper right), the third before that, 2700..3600
    // (lower right); angles run anticlockwise from the east, as the labels'
    // (cx + d cos, cy - d sin) have them.
    TPieEntry three[4] = {{50, 18}, {100, 5}, {50, 45}, {0, 95}};
    DrawPieChart(76, 350, 176, 4, three);
    EXPECT_EQ(Pixel(350 - 60, 176 + 2), 5);
    EXPECT_EQ(Pixel(350 + 40, 176 - 40), 18);
    EXPECT_EQ(Pixel(350 + 40, 176 + 40), 45);
}

// The untouched budget of the starting world in January 1999, right after
// the year end (the year by year budget test's figures carried one year
// further): the deficits have taken the debt to 2327.79e9 dollars, and the
// projection the screen makes on opening sees growth falling before it
// falls. By hand:
//   interest 0.115 x 2327.79e9 = 267.70e9, V = (287.5e9 - 267.70e9) / 115e9 = 0.172212;
//   from the year end's deficit of -188.77e9 the six passes settle at a
//   deficit of -144.44e9 (GNP base 7.4786561e12), E = 0.003151;
//   G = 0.0377766 + E + (V - 1) x 0.005 = 0.0367888;
//   shown: 12 x the month's step (-1.56189e-4) + G = 0.034914, "3.5%" against
//   the current "3.8%".
TEST_F(BudgetScreen, TheProjectionShowsTheSlideBeforeItComes)
{
    BudgetScreen_CLOSE();
    TCountryRecord us = Country(US_COUNTRY);
    us.GNP = 74786561.0;
    SetCountry(US_COUNTRY, us);
    TCountryNumbers n = Numbers(US_COUNTRY);
    n.GNPGrowth = 0.0377766f;
    SetNumbers(US_COUNTRY, n);
    GameState.Popularity = 50.0f;
    EnactedBudget[ENACTED_DEBT] = -2327.787501e9;
    BUDGET_Income.Deficit = -188.766496e9;
    MonthlyGrowthDrift = -1.56189e-4;
    CorporateTaxBase = 0.0546245;
    BudgetScreenOpen();
    EXPECT_NEAR(BUDGET_ProjGrowth, 0.0367888, 2e-7);
    EXPECT_NEAR(BUDGET_Income.Deficit, -144.443e9, 0.01e9);
    double f[4];
    BudgetPanelFigures(f);
    EXPECT_NEAR(f[0], 3.77766, 1e-4);
    EXPECT_NEAR(f[1], 3.4914, 1e-3);
    EXPECT_LT(f[1], f[0]) << "the slide shows in the projection";
}
} // namespace
