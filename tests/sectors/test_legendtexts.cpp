// What a map legend reads: its title, captions and notes, compared pixel for
// pixel with the same lines drawn in the legend's places, each line's text
// worked out by hand from the legend's rules.
#include <functional>
#include <vector>

#include "map_world_fixture.h"
#include "sectors/LEGENDS1.h"
#include "sim/COMBAT.h"

namespace {

class LegendTexts : public MapWorldTest {
protected:
    void SetUp() override
    {
        MapWorldTest::SetUp();
        WriteText("ideolgyl.fil", "");
    }
    // The legend area under the map: x 11..511, y 339..398.
    static std::vector<uint8_t> Area()
    {
        std::vector<uint8_t> out;
        for (int y = 339; y < 399; ++y)
            out.insert(out.end(), MW_ScreenPixels + size_t(y) * 640 + 11, MW_ScreenPixels + size_t(y) * 640 + 512);
        return out;
    }
    // The legend the mode drew against the one drawn by `expected` on a
    // cleared legend area.
    void ExpectLegend(TMapMode mode, const std::function<void()>& expected)
    {
        ShowMapMode(mode);
        const std::vector<uint8_t> drawn = Area();
        EraseLegendArea();
        expected();
        EXPECT_TRUE(drawn == Area()) << "mode " << mode;
    }
    // The shared top and bottom rows of the bound legends.
    static void Ends(const char* top, const char* bottom, bool raised)
    {
        DrawLegendSwatch(40, raised ? 352 : 353, MAP_ClassColours[0]);
        DrawLegendCaption(60, 355, "Above ");
        DrawLegendCaption(108, 355, top);
        DrawLegendSwatch(300, raised ? 382 : 383, MAP_ClassColours[6]);
        DrawLegendCaption(320, 385, "Below ");
        DrawLegendCaption(368, 385, bottom);
    }
};

TEST_F(LegendTexts, BoundLegendsReadTheirTitlesAndCaptions)
{
    // Population, largest 1000: bounds 990, 425.7, 183.05, 78.7, 33.8, 14.6;
    // below four digits nothing is added, so each reads its whole part,
    // right-aligned to the widest; the swatches one pixel up.
    EditNumbers([](int c, TCountryNumbers& n) { n.Population = c == 0 ? 1000 : 10; });
    ExpectLegend(MODE_POPULATION, [] {
        DrawLegendTitle("Population");
        const char* rows[6] = {"", "425 - 990", "183 - 425", " 78 - 183", " 33 -  78", " 14 -  33"};
        for (int k = 1; k <= 5; ++k) DrawLegendRow(k, MAP_ClassColours[k], rows[k], true);
        Ends("990", "14", true);
    });

    // GNP growth, largest 0.0625: captions 50 m = 3.125, then halved: 1.5625,
    // 0.78125, 0.390625, 0.1953125, 0.09765625; one decimal, the tenths
    // rounded: 3.1, 1.6, 0.8, 0.4, 0.2, 0.1.
    EditNumbers([](int c, TCountryNumbers& n) { n.GNPGrowth = c == 0 ? 0.0625f : 0.0f; });
    ExpectLegend(MODE_GNP_GROWTH, [] {
        DrawLegendTitle("GNP Growth Rate");
        const char* rows[6] = {"", "1.6% - 3.1%", "0.8% - 1.6%", "0.4% - 0.8%", "0.2% - 0.4%", "0.1% - 0.2%"};
        for (int k = 1; k <= 5; ++k) DrawLegendRow(k, MAP_ClassColours[k], rows[k]);
        Ends("3.1%", "0.1%", false);
    });

    // Strategic value, largest 76.8 (below 180: divided by 2.5): 30.72, 15.36,
    // 7.68, 3.84, 1.92, 0.96. The lower bounds read 0.05 higher: 15.41,
    // 7.73, 3.89, 1.97, 1.01; tenths cut (1.01 reads 1.0, not 0.9); one blank
    // below 100, another below 10.
    EditCountries([](int c, TCountryRecord& r) { r.StrategicImportance = c == 0 ? 76.8f : 0.5f; });
    ExpectLegend(MODE_STRATEGIC_VALUE, [] {
        DrawLegendTitle("Strategic  Value  ");
        const char* rows[6] = {"", " 15.4 -  30.7", "  7.7 -  15.3", "  3.8 -   7.6", "  1.9 -   3.8",
                               "  1.0 -   1.9"};
        for (int k = 1; k <= 5; ++k) DrawLegendRow(k, MAP_ClassColours[k], rows[k]);
        Ends("30.7", "1.0", false);
    });
}

TEST_F(LegendTexts, FixedLegendsAndNotesReadTheirTexts)
{
    ExpectLegend(MODE_LITERACY, [] {
        DrawLegendTitle("Literacy Rate");
        const char* rows[7] = {"Above 95%", "90% - 95%", "82% - 90%", "72% - 82%", "60% - 72%", "40% - 60%",
                               "Below 40%"};
        for (int k = 0; k < 7; ++k) DrawLegendRow(k, MAP_ClassColours[k], rows[k]);
    });

    // Country 5 holds 7: the note and the one row of holdings.
    EditNumbers([](int c, TCountryNumbers& n) { n.Owner = int16_t(c == 7 ? 5 : c); });
    SelectCountry(5);
    ExpectLegend(MODE_CONQUERED, [] {
        DrawLegendNote("Country5 has following", LEGEND_TITLE_COLOUR);
        DrawLegendSwatch(40, 353, MAP_ClassColours[0]);
        DrawLegendCaption(60, 355, "Land Holdings");
    });

    // Country 5's troops: 90000 in 20. The bounds from 90000 / 1.5 = 60000
    // at its leading digit, then halved and cut to theirs: 60000, 30000,
    // 10000, 5000, 2000.
    TTroopRec t{0, 5, 20, 90000, 90000, 0, 0, 0};
    std::vector<uint8_t> rec(25);
    EncodeTroopRec(&t, rec.data());
    WriteBytes("TROOPS.FIL", rec);
    ExpectLegend(MODE_TROOP_DEPLOYMENT, [] {
        DrawLegendNote("Country5 Troop Deployment", LEGEND_TITLE_COLOUR);
        DrawLegendSwatch(40, 352, MAP_ClassColours[0]);
        DrawLegendCaption(60, 355, "Above ");
        DrawLegendCaption(108, 355, "60,000");
        const char* rows[5] = {"", "30,000 - 60,000", "10,000 - 30,000", "5,000 - 10,000", "2,000 - 5,000"};
        for (int k = 1; k <= 4; ++k) DrawLegendRow(k, MAP_ClassColours[k], rows[k], true);
        DrawLegendRow(5, MAP_ClassColours[5], "0 - 2,000", true);
        DrawLegendRow(6, MAP_ClassColours[6], "No Troops Deployed   ", true);
    });
}

// A largest growth of 2 puts the top caption at 50 x 2 = 100: from 100 on
// every caption is a whole number, the halves cut: 100, 50, 25, 12 (of 12.5),
// 6 (of 6.25), 3 (of 3.125).
TEST_F(LegendTexts, AGrowthTopOfAHundredPercentReadsWholeNumbers)
{
    EditNumbers([](int c, TCountryNumbers& n) { n.GNPGrowth = c == 0 ? 2.0f : 0.0f; });
    ExpectLegend(MODE_GNP_GROWTH, [] {
        DrawLegendTitle("GNP Growth Rate");
        const char* rows[6] = {"", "50% - 100%", "25% - 50%", "12% - 25%", "6% - 12%", "3% - 6%"};
        for (int k = 1; k <= 5; ++k) DrawLegendRow(k, MAP_ClassColours[k], rows[k]);
        Ends("100%", "3%", false);
    });
}

} // namespace
