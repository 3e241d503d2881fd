// The maps sector's two map views on the shipped maps: switching between
// them on the screen, the regional view's reload, the overlay's redraw, and
// the filter panel's pages, modes and overlay switch.
#include <cstring>
#include <filesystem>

#include "engine/lowlevel.h"
#include "platform/dos.h"
#include "sectors/CFILL.h"
#include "sectors/LEGENDS1.h"
#include "sectors/MAPVIEW1.h"
#include "sectors/mapfilter.h"
#include "sectors/screen_fixture.h"
#include "sectors/sectorservices.h"
#include "shell/clock.h"
#include "shell/curcountry.h"
#include "shell/gamestate.h"

namespace {

class MapViews : public SectorScreenTest {
protected:
    void SetUp() override
    {
        SectorScreenTest::SetUp();
        ASSERT_EQ(Dos_MapDrive('M', (std::string(VV_SOURCE_DIR) + "/data/maps").c_str()), 0);
        std::snprintf(GameConfig.MapsDir, sizeof GameConfig.MapsDir, "M:\\");
        std::vector<uint8_t> cia(size_t(NUM_COUNTRIES) * 85, 50);
        WriteBytes("CIADATA.FIL", cia);
        std::memset(MAP_CountryColour, 0, sizeof MAP_CountryColour);
        BuildVortexButtons();
        BuildMapSectorButtons();
        ASSERT_NE(MAP_SectorScreen, nullptr);
        GameState.HoverCountry = GameState.PointerCountry = -1;
        GameState.SelectColour = 254;
        MAP_FilterShown = MAP_FilterPanelOpen = 0;
        MAP_FilterMode = MODE_QUALITY_OF_LIFE;
    }
    void TearDown() override
    {
        FreeMap();
        ReleaseLegendSaves();
        FreeMemory(MAP_SelectedArea);
        FreeMemory(MAP_HoverArea);
        MAP_SelectedArea = MAP_HoverArea = nullptr;
        FreeMemory(MAP_PanelSave);
        MAP_PanelSave = nullptr;
        MAP_FilterShown = MAP_FilterPanelOpen = 0;
        GameState.ScreenCode = 0;
        GameState.MAP_ViewKind = 0;
        GameState.LegendMode = 0;
        SectorScreenTest::TearDown();
    }

    // The pixels of the map painted in any class colour.
    static int ClassColoured()
    {
        int n = 0;
        for (int16_t c : MAP_ClassColours) n += CountInMap(uint8_t(c));
        return n;
    }
    static uint8_t& Pixel(int x, int y) { return MW_ScreenPixels[size_t(y) * 640 + size_t(x)]; }
    static int CountInMap(uint8_t colour)
    {
        int n = 0;
        for (int y = 64; y <= 334; ++y)
            for (int x = 11; x <= 511; ++x) n += Pixel(x, y) == colour;
        return n;
    }
    // A country of the test world that lies on its own region's map (the
    // test world puts country c in region c % 17).
    static int16_t CountryOnItsRegionMap()
    {
        for (int16_t r = 0; r < 17; ++r) {
            LoadMap(r, 0);
            for (int16_t c = r; c < NUM_COUNTRIES; c += 17)
                if (MAP_FillOffsets[c] != -1) return c;
        }
        return -1;
    }
    // A map view on show with its map loaded, as its full opening leaves it.
    void OnShow(int32_t screen, int16_t map)
    {
        GameState.ScreenCode = MAP_LastView = screen;
        GameState.MAP_ViewKind = screen == SCREEN_REGION_VIEW ? 1 : 0;
        LoadMap(map, 1);
    }
    static void SelectMember(TRadioGroup* g, int i)
    {
        SelectRadioButton(g, g->Members[i]);
    }
};

TEST_F(MapViews, RedrawingWithoutAMapDrawsNothing)
{
    FreeMap();
    std::memset(MW_ScreenPixels, 7, sizeof MW_ScreenPixels);
    RedrawMap();
    EXPECT_EQ(CountInMap(7), 501 * 271);
}

TEST_F(MapViews, TheWorldViewButtonOnTheWorldViewDoesNothing)
{
    SelectCountry(US_COUNTRY);
    OnShow(SCREEN_WORLD_VIEW, MAP_WORLD);
    Pixel(300, 200) = 99;
    WorldViewScreenOpen();
    EXPECT_EQ(Pixel(300, 200), 99);
    EXPECT_EQ(GameState.ScreenCode, SCREEN_WORLD_VIEW);
    EXPECT_EQ(MAP_CurrentMap, MAP_WORLD);
}

TEST_F(MapViews, TheRegionalViewButtonReloadsTheRegionKeepingTheSelection)
{
    const int16_t c = CountryOnItsRegionMap();
    ASSERT_NE(c, -1);
    SelectCountry(c);
    const int16_t region = GameState.CurrentRegion;
    ASSERT_EQ(region, c % 17);
    OnShow(SCREEN_REGION_VIEW, region);
    const int lit = CountInMap(254);
    ASSERT_GT(lit, 0);
    // Scribbled over, the map comes back with the country still selected.
    for (int y = 64; y <= 334; ++y) std::memset(&Pixel(11, y), 3, 501);
    RegionalViewScreenOpen();
    EXPECT_EQ(GameState.ScreenCode, SCREEN_REGION_VIEW);
    EXPECT_EQ(MAP_CurrentMap, region);
    EXPECT_LT(CountInMap(3), 501 * 271 / 2);
    EXPECT_EQ(CountInMap(254), lit);
    EXPECT_NE(MAP_SelectedArea, nullptr);
}

TEST_F(MapViews, FromTheRegionToTheWorldTheOverlayGoesOffAndTheLegendStays)
{
    const int16_t c = CountryOnItsRegionMap();
    ASSERT_NE(c, -1);
    SelectCountry(c);
    OnShow(SCREEN_REGION_VIEW, GameState.CurrentRegion);
    MAP_FilterShown = 1;
    for (int y = 339; y < 399; ++y) std::memset(&Pixel(11, y), 77, 501);
    WorldViewScreenOpen();
    EXPECT_EQ(GameState.ScreenCode, SCREEN_WORLD_VIEW);
    EXPECT_EQ(MAP_LastView, SCREEN_WORLD_VIEW);
    EXPECT_EQ(GameState.MAP_ViewKind, 0);
    EXPECT_EQ(MAP_CurrentMap, MAP_WORLD);
    EXPECT_EQ(MAP_FilterShown, 0);
    EXPECT_EQ(Pixel(11, 339), 77);
    EXPECT_EQ(Pixel(511, 398), 77);
}

TEST_F(MapViews, WithTheOverlayARedrawPaintsTheModeColoursAndKeepsNoAreas)
{
    SelectCountry(US_COUNTRY);
    OnShow(SCREEN_WORLD_VIEW, MAP_WORLD);
    ASSERT_NE(MAP_SelectedArea, nullptr);
    const int selected = CountInMap(254);
    ASSERT_GT(selected, 0);
    MAP_FilterShown = 1;
    std::memset(MAP_CountryColour, 200, sizeof MAP_CountryColour);
    RedrawMap();
    EXPECT_EQ(MAP_SelectedArea, nullptr);
    EXPECT_EQ(MAP_HoverArea, nullptr);
    EXPECT_GT(CountInMap(200), 10000);
    EXPECT_EQ(CountInMap(254), selected); // the selection is painted over the colours
    // Without the overlay the areas are taken again.
    MAP_FilterShown = 0;
    RedrawMap();
    EXPECT_NE(MAP_SelectedArea, nullptr);
    EXPECT_EQ(CountInMap(200), 0);
}

TEST_F(MapViews, TheFilterPanelsPagesGiveTheirBasePlusTheButton)
{
    SelectCountry(US_COUNTRY);
    OnShow(SCREEN_WORLD_VIEW, MAP_WORLD);
    SetClockRunning(1);
    FilterToggle(nullptr);
    EXPECT_EQ(MAP_FilterPanelOpen, 1);
    EXPECT_EQ(MAP_FilterShown, 1);
    EXPECT_EQ(GameState.ClockIsRunning, 0);
    EXPECT_EQ(GameState.LegendMode, MODE_QUALITY_OF_LIFE); // the first page's first mode

    // The sixth mode of the first page, then the Economics page: it has five
    // modes, so the fifth is taken (7 + 4).
    SelectMember(MAP_FilterModeGroup, 5);
    FilterMode_CLICK(nullptr);
    EXPECT_EQ(GameState.LegendMode, MODE_LITERACY);
    SelectMember(MAP_FilterPageGroup, 1);
    FilterPage_CLICK(nullptr);
    EXPECT_EQ(GetRadioIndex(MAP_FilterModeGroup), 4);
    EXPECT_EQ(GetControlState(&MAP_FilterModeGroup->Members[5]->Head), CS_HIDDEN);
    EXPECT_EQ(GameState.LegendMode, MODE_CONQUERED);
    EXPECT_STREQ(GetControlText(&MAP_FilterModeGroup->Members[4]->Head), "Conquered Territories");
    // The Political page shows the sixth again (12 + 4).
    SelectMember(MAP_FilterPageGroup, 2);
    FilterPage_CLICK(nullptr);
    EXPECT_NE(GetControlState(&MAP_FilterModeGroup->Members[5]->Head), CS_HIDDEN);
    EXPECT_EQ(GameState.LegendMode, MODE_ETHICS);
    // Anxieties: 24 + 4.
    SelectMember(MAP_FilterPageGroup, 4);
    FilterPage_CLICK(nullptr);
    EXPECT_EQ(GameState.LegendMode, MODE_NUCLEAR_THREAT);

    // The regional view's third mode of the first page is its own.
    GameState.MAP_ViewKind = 1;
    SelectMember(MAP_FilterPageGroup, 0);
    SelectMember(MAP_FilterModeGroup, 2);
    FilterPage_CLICK(nullptr);
    EXPECT_EQ(GameState.LegendMode, MODE_REGIONAL_POWERS);
    EXPECT_STREQ(GetControlText(&MAP_FilterModeGroup->Members[2]->Head), "Regional Powers");
    GameState.MAP_ViewKind = 0;

    // Closing the panel starts the clock again.
    FilterToggle(nullptr);
    EXPECT_EQ(MAP_FilterPanelOpen, 0);
    EXPECT_EQ(MAP_FilterShown, 0);
    EXPECT_EQ(GameState.ClockIsRunning, 1);
    SetClockRunning(0);
}

TEST_F(MapViews, TheOverlaySwitchShowsOnlyColoursThatWereShownBefore)
{
    SelectCountry(US_COUNTRY);
    OnShow(SCREEN_WORLD_VIEW, MAP_WORLD);
    // Never turned off: nothing to show.
    FilterOverlay_CLICK(nullptr);
    EXPECT_EQ(MAP_FilterShown, 0);

    // The panel's colours, kept when it closes, come back with the switch,
    // the selected country painted over them.
    FilterToggle(nullptr);
    const int coloured = ClassColoured();
    ASSERT_GT(coloured, 10000);
    ASSERT_EQ(CountInMap(254), 0);
    FilterToggle(nullptr);
    ASSERT_EQ(MAP_FilterShown, 0);
    EXPECT_EQ(ClassColoured(), 0);
    FilterOverlay_CLICK(nullptr);
    EXPECT_EQ(MAP_FilterShown, 1);
    EXPECT_GT(CountInMap(254), 0);
    EXPECT_EQ(ClassColoured() + CountInMap(254), coloured);
    EXPECT_EQ(MAP_SelectedArea, nullptr);
    FilterOverlay_CLICK(nullptr);
    EXPECT_EQ(MAP_FilterShown, 0);
    EXPECT_NE(MAP_SelectedArea, nullptr);
}

} // namespace
