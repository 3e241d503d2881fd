// The maps sector's two map views on the shipped maps: switching between
// them on the screen, the regional view's reload, the overlay's redraw, and
// the filter panel's pages, modes and overlay switch.
#include <algorithm>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "engine/READFLC.h"
#include "engine/TEXTBOX.h"
#include "engine/INTRFAC5.h"
#include "engine/rleimage.h"
#include "platform/dos.h"
#include "platform/fatal.h"
#include "platform/mw_input.h"
#include "sectors/CFILL.h"
#include "sectors/LEGENDS1.h"
#include "sectors/MAPVIEW1.h"
#include "sectors/mapfilter.h"
#include "sectors/mapstats.h"
#include "sectors/overview.h"
#include "sectors/screen_fixture.h"
#include "sectors/sectorbar.h"
#include "sectors/sectorservices.h"
#include "shell/clock.h"
#include "shell/curcountry.h"
#include "shell/gamestate.h"
#include "shell/msgbox.h"
#include "shell/vrellstate.h"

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
        ReleaseHighlightAreas();
        FreeScreenArea(MAP_PanelSave);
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
    // The views' background and exit icons, as the game directory has them,
    // for a full opening; no music or sounds.
    struct FlicsDirOfTheGame {
        char saved[sizeof GameConfig.FlicsDir];
        FlicsDirOfTheGame()
        {
            EXPECT_EQ(Dos_MapDrive('F', (std::string(VV_GAMEDIR) + "/vexflics").c_str()), 0);
            std::memcpy(saved, GameConfig.FlicsDir, sizeof saved);
            std::snprintf(GameConfig.FlicsDir, sizeof GameConfig.FlicsDir, "F:\\");
            GameState.MusicOn = GameState.SoundsOn = 0;
        }
        ~FlicsDirOfTheGame() { std::memcpy(GameConfig.FlicsDir, saved, sizeof saved); }
    };
};

struct TMapEnd {
    int status;
};
[[noreturn]] void ThrowMapEnd(int status, const char*) { throw TMapEnd{status}; }

// A map picture that does not open ends the game with code 1, and the line
// printed before the end says what kept it shut: memory only when memory ran
// out, else the file and its error.
TEST_F(MapViews, AMapPictureThatDoesNotOpenIsNamedWithItsError)
{
    struct Case {
        int bytes; // the size of wo.flc, a text and no animation; -1 for no file
        const char* printed;
    };
    const Case cases[] = {
        {-1, "Cannot open FLIC: nomaps\\wo.flc: No such file or directory\n"},
        {200, "Cannot open FLIC: nomaps\\wo.flc: not an FLC animation\n"},
    };
    std::filesystem::create_directories("nomaps");
    for (const char* ext : {".rle", ".loc"})
        std::filesystem::copy_file(std::string(VV_SOURCE_DIR) + "/data/maps/wo" + ext, std::string("nomaps/wo") + ext,
                                   std::filesystem::copy_options::overwrite_existing);
    std::snprintf(GameConfig.MapsDir, sizeof GameConfig.MapsDir, "nomaps\\");
    SetEndHook(ThrowMapEnd);
    for (const Case& c : cases) {
        std::filesystem::remove("nomaps/wo.flc");
        if (c.bytes >= 0) std::ofstream("nomaps/wo.flc", std::ios::binary) << std::string(size_t(c.bytes), 'x');
        int status = 0;
        testing::internal::CaptureStdout();
        try {
            LoadMap(MAP_WORLD, 0);
        } catch (const TMapEnd& e) {
            status = e.status;
        }
        const std::string out = testing::internal::GetCapturedStdout();
        EXPECT_EQ(status, 1) << c.printed;
        EXPECT_EQ(out, c.printed);
    }
    SetEndHook(nullptr);
}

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

// The Country Locator on the regional view follows the chosen country to
// its region's map; on the world view the map stays.
TEST_F(MapViews, TheLocatorOnTheRegionalViewLoadsTheChosenCountrysRegion)
{
    const int16_t c = CountryOnItsRegionMap();
    ASSERT_NE(c, -1);
    SelectCountry(c);
    OnShow(SCREEN_REGION_VIEW, GameState.CurrentRegion);
    auto locateNext = [this] {
        Script("wait 50\nkey 0x5000\nwait 50\nkey 0x1C0D\n"); // one down, Enter
        CountryLocator();
    };
    locateNext(); // the next country lies in the next region
    EXPECT_EQ(GameState.CurrentCountry, c + 1);
    EXPECT_EQ(GameState.CurrentRegion, (c + 1) % 17);
    EXPECT_EQ(MAP_CurrentMap, (c + 1) % 17);
    OnShow(SCREEN_WORLD_VIEW, MAP_WORLD);
    locateNext();
    EXPECT_EQ(GameState.CurrentCountry, c + 2);
    EXPECT_EQ(MAP_CurrentMap, MAP_WORLD);
}

// Each statistics page places and sizes its window by the widest value:
// rear (145, 255), w x 8 + 306 by 68; right (0, 289), w x 8 + 266 by 158;
// front (65, 65), w x 8 + 306 by 128; left (160, 235), w x 8 + 266 by 168.
// Labels from x 14 in colour 20, values at the page's value column in 255.
TEST_F(MapViews, EachStatisticsPagePlacesItsWindowByItsWidestValue)
{
    SelectCountry(CountryOnItsRegionMap());
    GameState.ScreenCode = SCREEN_COUNTRY_VIEW;
    struct Page {
        void (*open)(TControl*);
        int page, x, y, base, height, valueColumn;
    };
    const Page pages[] = {{StatsPage_REAR, 0, 145, 255, 306, 68, 262},
                          {StatsPage_RIGHT, 1, 0, 289, 266, 158, 222},
                          {StatsPage_FRONT, 2, 65, 65, 306, 128, 262},
                          {StatsPage_LEFT, 3, 160, 235, 266, 168, 222}};
    static int labelPixels, valuePixels;
    static int valueColumn;
    for (const Page& p : pages) {
        size_t widest = 0;
        for (const TStatsRow& r : StatsPageRows(p.page))
            widest = std::max(widest, r.Measured.empty() ? r.Value.size() : r.Measured.size());
        labelPixels = valuePixels = 0;
        valueColumn = p.valueColumn;
        // While the page waits: its first row's label and value.
        auto saved = GUI_BackgroundFlicRuns;
        GUI_BackgroundFlicRuns = [] {
            const TControl& w = MAP_StatsWindow->Head;
            if (!TestWindowFlags(MAP_StatsWindow, WIN_RUNNING)) return 0;
            labelPixels = valuePixels = 0;
            for (int y = w.Y + 14; y < w.Y + 24; ++y) {
                for (int x = w.X + 14; x < w.X + valueColumn - 8; ++x) labelPixels += Pixel(x, y) == 20;
                for (int x = w.X + valueColumn; x < w.X + w.W - 4; ++x) valuePixels += Pixel(x, y) == 255;
            }
            return 0;
        };
        Script("wait 40\nkey Enter\n");
        p.open(nullptr);
        GUI_BackgroundFlicRuns = saved;
        const TControl& w = MAP_StatsWindow->Head;
        EXPECT_EQ(w.X, p.x) << p.page;
        EXPECT_EQ(w.Y, p.y) << p.page;
        EXPECT_EQ(w.W, int(widest) * 8 + p.base) << p.page;
        EXPECT_EQ(w.H, p.height) << p.page;
        EXPECT_GT(labelPixels, 20) << p.page;
        EXPECT_GT(valuePixels, 5) << p.page;
        EXPECT_FALSE(TestWindowFlags(MAP_StatsWindow, WIN_RUNNING)) << p.page;
    }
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

TEST_F(MapViews, FalloutShadesTheCountriesByItsLevel)
{
    // 1..9 shade 240, 10..19 shade 250, 20 and more shade 249.
    const struct {
        int16_t level;
        uint8_t shade;
    } levels[] = {{0, 0}, {-3, 0}, {1, 240}, {9, 240}, {10, 250}, {19, 250}, {20, 249}, {500, 249}};
    for (const auto& l : levels) EXPECT_EQ(FalloutShade(l.level), l.shade) << l.level;

    // A country under fallout shows its shade wherever the map has it, and
    // keeps it under a selection elsewhere.
    LoadMap(MAP_WORLD, 0);
    int16_t hit = -1;
    for (int16_t c = 0; c < NUM_COUNTRIES && hit == -1; ++c)
        if (c != US_COUNTRY && MAP_FillOffsets[c] != -1) hit = c;
    ASSERT_NE(hit, -1);
    for (const auto& l : {std::pair<int16_t, uint8_t>{5, 240}, {15, 250}, {25, 249}}) {
        WORLD_Fallout[hit] = l.first;
        SelectCountry(US_COUNTRY);
        LoadMap(MAP_WORLD, 1);
        std::memset(MW_ScreenPixels, 0, sizeof MW_ScreenPixels);
        PaintCountry(hit, 1);
        int painted = 0, shaded = 0;
        const std::vector<uint8_t> mask(MW_ScreenPixels, MW_ScreenPixels + sizeof MW_ScreenPixels);
        LoadMap(MAP_WORLD, 1);
        for (size_t i = 0; i < mask.size(); ++i)
            if (mask[i] == 1) ++painted, shaded += MW_ScreenPixels[i] == l.second;
        ASSERT_GT(painted, 0);
        EXPECT_EQ(shaded, painted) << l.first;
    }
    WORLD_Fallout[hit] = 0;
}

TEST_F(MapViews, OnlyTheTwoMapViewsAndTheWarRoomAreMapScreens)
{
    const struct {
        int32_t screen;
        int16_t map;
    } screens[] = {{SCREEN_WORLD_VIEW, 1}, {SCREEN_REGION_VIEW, 1}, {SCREEN_COUNTRY_VIEW, 0}, {601, 1},
                   {100, 0},  {301, 0}, {401, 0}, {701, 0}};
    for (const auto& s : screens) {
        GameState.ScreenCode = s.screen;
        EXPECT_EQ(IsMapScreen(), s.map) << s.screen;
    }
    GameState.ScreenCode = 0;
}

TEST_F(MapViews, TheFilterButtonsButNotTheTargetButtonsShowTheirHelpInTheHighlightColour)
{
    auto colour = [](TPushButton* b) { return int(ControlTextPart(&b->Head)->TextColour); };
    EXPECT_EQ(colour(MAP_FilterToggleButton), 1);
    EXPECT_EQ(colour(MAP_OverlayButton), 1);
    for (TRadioGroup* g : {MAP_FilterPageGroup, MAP_FilterModeGroup})
        for (int i = 0; i < g->Head.X; ++i) EXPECT_EQ(colour(g->Members[i]), 1) << i;
    for (TPushButton* b : {MAP_TargetsButton, MAP_PrevCaseButton, MAP_NextCaseButton, MAP_WorldViewButton})
        EXPECT_EQ(colour(b), 0) << GetControlText(&b->Head);
}

TEST_F(MapViews, AFullOpeningSetsTheControlsOfItsView)
{
    const FlicsDirOfTheGame flics;
    SelectCountry(US_COUNTRY);
    GameState.ScreenCode = 100;
    SetControlState(&VORTEX_VirtualHostCorner->Head, CS_HIDDEN);
    SetClockRunning(0);
    WorldViewScreenOpen();
    EXPECT_EQ(GameState.ScreenCode, SCREEN_WORLD_VIEW);
    EXPECT_EQ(MAP_LastView, SCREEN_WORLD_VIEW);
    EXPECT_EQ(GameState.MAP_ViewKind, 0);
    EXPECT_EQ(MAP_CurrentMap, MAP_WORLD);
    EXPECT_EQ(GameState.ClockIsRunning, 1);
    EXPECT_EQ(GetControlState(&MAP_ExitButton->Head), CS_INVISIBLE);
    EXPECT_EQ(GetControlState(&VORTEX_VirtualHostCorner->Head), CS_INVISIBLE);
    EXPECT_EQ(GetControlState(&MAP_MapZone->Head), CS_INVISIBLE);
    EXPECT_EQ(GetControlState(&MAP_EdgeZone->Head), CS_INVISIBLE);
    EXPECT_EQ(GetControlState(&MAP_WorldViewButton->Head), CS_INERT);
    EXPECT_EQ(GetControlState(&MAP_RegionViewButton->Head), CS_NORMAL);
    EXPECT_EQ(GetControlState(&MAP_OverviewButton->Head), CS_NORMAL);
    EXPECT_EQ(GetControlState(&MAP_FolderButton->Head), CS_HIDDEN); // no alarm raised
    for (TPushButton* b : {MAP_CountryStatsButton, MAP_USStatsButton, MAP_BeforeButton, MAP_AfterButton})
        EXPECT_EQ(GetControlState(&b->Head), CS_HIDDEN);
    EXPECT_GT(CountInMap(254), 0); // the selection
    EXPECT_NE(MAP_SelectedArea, nullptr);

    // The overview: no map, the map zone hidden, the edge zone live.
    SetControlState(&VORTEX_VirtualHostCorner->Head, CS_HIDDEN);
    CountryOverviewScreenOpen();
    EXPECT_EQ(GameState.ScreenCode, SCREEN_COUNTRY_VIEW);
    EXPECT_EQ(MAP_LastView, SCREEN_COUNTRY_VIEW);
    EXPECT_EQ(GameState.MAP_ViewKind, 2);
    EXPECT_EQ(MAP_PictureFlic, nullptr);
    EXPECT_EQ(GetControlState(&VORTEX_VirtualHostCorner->Head), CS_INVISIBLE);
    EXPECT_EQ(GetControlState(&MAP_MapZone->Head), CS_HIDDEN);
    EXPECT_EQ(GetControlState(&MAP_EdgeZone->Head), CS_INVISIBLE);
    EXPECT_EQ(GetControlState(&MAP_OverviewButton->Head), CS_INERT);
    EXPECT_EQ(GetControlState(&MAP_FilterToggleButton->Head), CS_HIDDEN);
    EXPECT_EQ(GetControlState(&MAP_CountryStatsButton->Head), CS_NORMAL);
    EXPECT_EQ(GetControlState(&MAP_USStatsButton->Head), CS_NORMAL);
    EXPECT_EQ(GetControlState(&MAP_BeforeButton->Head), CS_HIDDEN);
    MapScreen_CLOSE();
    SetClockRunning(0);
}

// The investigation folder is on both kinds of view once the traitor game's
// alarm has gone off, and only then.
TEST_F(MapViews, TheInvestigationFolderShowsOnceTheAlarmIsRaised)
{
    const FlicsDirOfTheGame flics;
    SelectCountry(US_COUNTRY);
    const TVrellState saved = VRELL_State;
    struct Case {
        uint8_t active, alarm;
        int folder;
    };
    for (Case c : {Case{1, 1, CS_NORMAL}, Case{1, 0, CS_HIDDEN}, Case{0, 1, CS_HIDDEN}}) {
        VRELL_State.Active = c.active;
        VRELL_State.AlarmRaised = c.alarm;
        GameState.ScreenCode = 100;
        WorldViewScreenOpen();
        EXPECT_EQ(GetControlState(&MAP_FolderButton->Head), c.folder) << int(c.active) << int(c.alarm);
        CountryOverviewScreenOpen();
        EXPECT_EQ(GetControlState(&MAP_FolderButton->Head), c.folder) << int(c.active) << int(c.alarm);
        MapScreen_CLOSE();
    }
    VRELL_State = saved;
    SetClockRunning(0);
}

// Closing the maps frees the two preloaded map sounds and marks their slots
// empty, so that nothing frees them twice and a map sound plays nothing.
TEST_F(MapViews, ClosingTheMapsEmptiesTheMapSoundSlots)
{
    std::vector<uint8_t> sound(400, 0x80);
    WriteBytes("m_ctous.cmp", sound);
    WriteBytes("m_ctoc.cmp", sound);
    for (int i = 0; i < 2; ++i) {
        GameState.MAP_SoundSlots[i] = LoadSoundData(255, 1, i == 0 ? "m_ctous.cmp" : "m_ctoc.cmp", 0);
        ASSERT_NE(GameState.MAP_SoundSlots[i], 255);
    }
    MapScreen_CLOSE();
    for (uint8_t slot : GameState.MAP_SoundSlots) EXPECT_EQ(slot, 255);
    // A slot taken again by another sound stays its own after a second close.
    const uint8_t other = LoadSoundData(255, 1, "m_ctoc.cmp", 0);
    ASSERT_NE(other, 255);
    MapScreen_CLOSE();
    EXPECT_EQ(LoadSoundData(other, 1, "m_ctoc.cmp", 0), 255) << "still taken";
    FreeSoundData(other, 1);
    PlayMapSound(0);
}

// A call button keeps what lies under it on the view's own background, not
// on the screen shown before: put back, it shows the background picture.
TEST_F(MapViews, TheViewTakesWhatLiesUnderTheCallButtonsFromItsBackground)
{
    const FlicsDirOfTheGame flics;
    SelectCountry(US_COUNTRY);
    GameState.ScreenCode = 100;
    SetClockRunning(0);
    TPushButton* b = MAP_CallButtonGroup->Members[0];
    const int x0 = b->Head.X, y0 = b->Head.Y, w = b->Head.W, h = b->Head.H;
    std::vector<uint8_t> face(size_t(w) * size_t(h), 40);
    TRleImage* image = RleImageOfPixels(face.data(), w, h, w);
    SetButtonImages(b, image, image, image);
    std::memset(MW_ScreenPixels, 77, sizeof MW_ScreenPixels); // the screen before
    SaveUnderButton(b);
    WorldViewScreenOpen();
    auto rect = [&] {
        std::vector<uint8_t> px;
        for (int y = y0; y < y0 + h; ++y) px.insert(px.end(), &Pixel(x0, y), &Pixel(x0, y) + w);
        return px;
    };
    RestoreUnderButton(b);
    const std::vector<uint8_t> under = rect();
    if (TFlic* f = OpenFlic("F:\\vv_bkgd.flc", FLC_PRELOAD, 0, 0.0f)) {
        StepFlic(f);
        CloseFlic(f);
    }
    EXPECT_EQ(under, rect());
    MapScreen_CLOSE();
    SetClockRunning(0);
    DropButtonSaveUnder(b);
    SetButtonImages(b, nullptr, nullptr, nullptr);
    FreeImage(image);
}

// The date: centred on x 600, its top at y 465, in colour 255.
TEST_F(MapViews, TheDateIsWrittenCentredOn600From465)
{
    std::memset(MW_ScreenPixels, 7, sizeof MW_ScreenPixels);
    DrawGameDate(1);
    int left = 640, right = -1, top = 480;
    for (int y = 440; y < 480; ++y)
        for (int x = 500; x < 640; ++x)
            if (Pixel(x, y) == 255) left = std::min(left, x), right = std::max(right, x), top = std::min(top, y);
    ASSERT_GE(right, 0);
    EXPECT_GE(top, 465);
    EXPECT_LE(top, 467);
    EXPECT_NEAR((left + right) / 2.0, 600, 3) << left << ".." << right;
    EXPECT_EQ(Pixel(600, 464), 7);
}

TEST_F(MapViews, TheFrameLiesOutsideTheMapAndTakesInTheLegendWhileThePanelIsOpen)
{
    // MapRect is 11, 64 to 511, 334: 243 one pixel out, 192 two and three,
    // 98 four; with the panel open the bottom goes to 398 .. 401.
    struct Px {
        int x, y;
        uint8_t colour;
    };
    OnShow(SCREEN_WORLD_VIEW, MAP_WORLD);
    const uint8_t mapCorner = Pixel(511, 334);
    const Px aroundMap[] = {{10, 200, 243}, {9, 200, 192},  {8, 200, 192},  {7, 200, 98},   {512, 200, 243},
                            {513, 200, 192}, {514, 200, 192}, {515, 200, 98}, {300, 63, 243}, {300, 60, 98},
                            {300, 335, 243}, {300, 336, 192}, {300, 337, 192}, {300, 338, 98}, {515, 338, 98}};
    for (const Px& p : aroundMap) EXPECT_EQ(Pixel(p.x, p.y), p.colour) << p.x << ", " << p.y;
    EXPECT_NE(mapCorner, 243); // the map's own last pixel is not the frame's

    FilterToggle(nullptr);
    const Px aroundLegend[] = {{300, 335, 243}, {300, 338, 0},  {300, 398, 243}, {300, 399, 192}, {300, 400, 192},
                               {300, 401, 98},  {7, 390, 98},   {10, 390, 243},  {512, 390, 243}, {515, 390, 98},
                               {515, 401, 98},  {300, 60, 98}};
    for (const Px& p : aroundLegend) EXPECT_EQ(Pixel(p.x, p.y), p.colour) << p.x << ", " << p.y;

    FilterToggle(nullptr);
    for (const Px& p : aroundMap) EXPECT_EQ(Pixel(p.x, p.y), p.colour) << p.x << ", " << p.y;
    SetClockRunning(0);
}

// While the panel is open the pointer stays over the map and the panel and
// the clock stands; closing frees both again.
TEST_F(MapViews, TheOpenFilterPanelConfinesThePointerAndStopsTheClock)
{
    OnShow(SCREEN_WORLD_VIEW, MAP_WORLD);
    SetClockRunning(1);
    struct Limits {
        int left, top, right, bottom;
        bool operator==(const Limits&) const = default;
    };
    auto limits = [] {
        Limits l{};
        MW_GetMouseLimits(&l.left, &l.top, &l.right, &l.bottom);
        return l;
    };
    FilterToggle(nullptr);
    EXPECT_EQ(limits(), (Limits{0, 61, 515, 479}));
    EXPECT_EQ(GameState.ClockIsRunning, 0);
    MW_MoveCursor(600, 20);
    int x = 0, y = 0;
    MW_ReadMouse(&x, &y, nullptr);
    EXPECT_EQ(x, 515);
    EXPECT_EQ(y, 61);
    FilterToggle(nullptr);
    EXPECT_EQ(limits(), (Limits{0, 0, 639, 479}));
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


// The pixel count of a country's fill record on the loaded map.
int32_t KeptRecordPixels(int16_t country)
{
    const uint8_t* p = MAP_CountryFillData + MAP_FillOffsets[country] + 4;
    return int32_t(uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24);
}

// A map drawn with its highlights kept lights the hovered country in the
// hover colour and the selected one in the selection colour; the areas kept
// under them hold the picture, which comes back when the hover moves away.
TEST_F(MapViews, TheHoveredAndTheSelectedCountryEachTakeTheirOwnColour)
{
    GameState.SelectColour = 254;
    GameState.HoverColour = 253;
    SelectCountry(US_COUNTRY);
    LoadMap(MAP_WORLD, 0);
    int16_t hover = -1;
    for (int16_t c = 0; c < NUM_COUNTRIES && hover < 0; ++c)
        if (c != US_COUNTRY && MAP_FillOffsets[c] != -1) hover = c;
    ASSERT_GE(hover, 0);
    GameState.HoverCountry = hover;
    OnShow(SCREEN_WORLD_VIEW, MAP_WORLD);
    ASSERT_NE(MAP_HoverArea, nullptr);
    ASSERT_NE(MAP_SelectedArea, nullptr);

    // Every pixel under each country's runs reads its highlight colour.
    for (auto [country, colour] : {std::pair<int16_t, int>{hover, 253}, {US_COUNTRY, 254}}) {
        SCOPED_TRACE(country);
        const int32_t count = KeptRecordPixels(country);
        ASSERT_GT(count, 0);
        uint8_t* under = static_cast<uint8_t*>(SaveCountryArea(country));
        ASSERT_NE(under, nullptr);
        EXPECT_EQ(std::count(under, under + count, uint8_t(colour)), count);
        FreeScreenArea(under);
    }
    // The hover's kept area puts the picture back under it.
    ASSERT_EQ(RestoreCountryArea(hover, MAP_HoverArea), 1);
    const int32_t count = KeptRecordPixels(hover);
    uint8_t* under = static_cast<uint8_t*>(SaveCountryArea(hover));
    ASSERT_NE(under, nullptr);
    EXPECT_EQ(std::count(under, under + count, uint8_t(253)), 0);
    FreeScreenArea(under);
}

// The locator on the same map gives the old country its picture back and
// lights the new one in the selection colour.
TEST_F(MapViews, TheLocatorMovesTheSelectionLightToTheNewCountry)
{
    GameState.SelectColour = 254;
    LoadMap(MAP_WORLD, 0);
    int16_t old = -1;
    for (int16_t c = 0; c + 1 < NUM_COUNTRIES && old < 0; ++c)
        if (MAP_FillOffsets[c] != -1 && MAP_FillOffsets[c + 1] != -1) old = c;
    ASSERT_GE(old, 0);
    const int16_t next = int16_t(old + 1);
    SelectCountry(old);
    OnShow(SCREEN_WORLD_VIEW, MAP_WORLD);
    Script("wait 50\nkey 0x5000\nwait 50\nkey 0x1C0D\n"); // one down, Enter
    CountryLocator();
    ASSERT_EQ(GameState.CurrentCountry, next);
    ASSERT_EQ(MAP_CurrentMap, MAP_WORLD);
    // {country, lit}: no pixel of 254 left under the old, all 254 under the new.
    for (auto [country, lit] : {std::pair<int16_t, bool>{old, false}, {next, true}}) {
        SCOPED_TRACE(country);
        const int32_t count = KeptRecordPixels(country);
        uint8_t* under = static_cast<uint8_t*>(SaveCountryArea(country));
        ASSERT_NE(under, nullptr);
        EXPECT_EQ(std::count(under, under + count, uint8_t(254)), lit ? count : 0);
        FreeScreenArea(under);
    }
}

} // namespace

// The map's event sounds: nobody keeps their handles, so each frees its
// sample when it ends; twenty of them in a row leave none behind (the
// sample table holds sixteen).
TEST_F(MapViews, EventSoundsFreeTheirSamplesWhenTheyEnd)
{
    std::vector<int16_t> silence(2205, 0); // a tenth of a second
    const uint8_t slot = LoadSoundData(255, 0, silence.data(), int32_t(silence.size() * 2));
    ASSERT_NE(slot, 255);
    const uint8_t was = GameState.MAP_SoundSlots[0];
    GameState.MAP_SoundSlots[0] = slot;
    auto taken = [] { return std::count_if(std::begin(DBASE_ActiveSamples), std::end(DBASE_ActiveSamples),
                                           [](const TActiveSample* s) { return s != nullptr; }); };
    for (int i = 0; i < 20; ++i) {
        PlayMapSound(0);
        EXPECT_EQ(taken(), 1) << "sound " << i;
        Headless_StepMillis(300);
        ReapSamples();
    }
    EXPECT_EQ(taken(), 0);
    GameState.MAP_SoundSlots[0] = was;
    FreeSoundData(slot, 0);
}

namespace {
// The screen while the question is on show.
std::vector<uint8_t> g_asked;
void TakeQuestion() { g_asked.assign(MW_ScreenPixels, MW_ScreenPixels + 640 * 480); }

// The stored country file edited as the simulation leaves it.
void SetGNP(int16_t country, double gnp)
{
    std::ifstream in("country.run", std::ios::binary);
    std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    ASSERT_GE(bytes.size(), size_t(country + 1) * COUNTRY_REC_BYTES);
    PutF64(&bytes[size_t(country) * COUNTRY_REC_BYTES + 16], gnp);
    std::ofstream("country.run", std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()),
                                                        std::streamsize(bytes.size()));
    ResetDataStore();
}
} // namespace

// The summary of a successful action (code 3, which the advisor comments)
// against country 10, whose GNP went from 5000 (level 0) to 330000 (level
// 5): the question, then the overview of country 10 composed first from the
// kept records and a second (1000 ticks) later from the present ones; then
// the advisor's comment on a success (sf1) and his closing clip (ar1).
TEST_F(MapViews, TheActionSummaryShowsBeforeThenAfterAndTheAdvisorComments)
{
    const FlicsDirOfTheGame flics;
    SetGNP(10, 5000);
    PreservePreActionState(US_COUNTRY, 10);
    SetGNP(10, 330000);
    SECTOR_Port.CurrentAdvisorCode = [] { return "chf"; };
    const std::string log = (std::filesystem::current_path() / "opened.log").string();
    ::setenv("VV_FILE_LOG", log.c_str(), 1);
    SetClockRunning(0);
    SelectCountry(US_COUNTRY);

    // A plain opening of the overview, for the time its fades take.
    GameState.ScreenCode = 100;
    SetControlState(&VORTEX_VirtualHostCorner->Head, CS_HIDDEN);
    uint32_t t0 = SOSClock;
    CountryOverviewScreenOpen();
    const uint32_t plain = SOSClock - t0;
    MapScreen_CLOSE();

    GameState.ScreenCode = 100;
    GameState.MessageSeconds = 20;
    SetWindowMoveHandler(VORTEX_ConfirmWindow, TakeQuestion);
    Script("wait 30\nmove 10 10\nwait 30\nclick 210 245"); // Yes
    t0 = SOSClock;
    OfferActionSummary(10, 0, 1, 3);
    const uint32_t summary = SOSClock - t0;
    ::unsetenv("VV_FILE_LOG");
    SetWindowMoveHandler(VORTEX_ConfirmWindow, nullptr);

    // The question's lines against the same lines written on the dialog's ground.
    {
        ASSERT_EQ(g_asked.size(), size_t(640 * 480));
        const char* question = "\"Do you wish to see an Executive Action Summary?\"";
        char* lines[CONFIRM_LINES] = {};
        const int n = FormatTextBox(question, lines, CONFIRM_LINES, MESSAGE_WIDTH);
        const TWindow* w = VORTEX_ConfirmWindow;
        const int x = w->Head.X + 14, y = w->Head.Y + 14;
        MW_PenColor(uint8_t(w->BackColour));
        MW_PaintRect(x, y, x + MESSAGE_WIDTH, y + 10 * n);
        MW_TextAlign(MW_ALIGN_LEFT, MW_ALIGN_TOP);
        for (int i = 0; i < n; ++i) DrawText(int16_t(x), int16_t(y + 10 * i), lines[i], 20);
        FreeTextBoxLines(lines, CONFIRM_LINES);
        int differ = 0;
        for (int yy = y; yy < y + 10 * n; ++yy)
            for (int xx = x; xx < x + MESSAGE_WIDTH; ++xx)
                differ += g_asked[size_t(yy) * 640 + size_t(xx)] != MW_ScreenPixels[size_t(yy) * 640 + size_t(xx)];
        EXPECT_EQ(differ, 0);
    }
    EXPECT_EQ(GameState.ScreenCode, SCREEN_COUNTRY_VIEW);
    EXPECT_EQ(GameState.CurrentCountry, 10);
    EXPECT_EQ(SUM_Active, 1);
    EXPECT_EQ(SUM_ShowBefore, 0);
    EXPECT_EQ(CITY_Levels[CITY_GNP], 5);
    // The second between the two pictures, beside the question's own moment.
    EXPECT_GE(summary, plain + 1000);
    EXPECT_LT(summary, plain + 1300);
    std::ifstream in(log);
    const std::string opened((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    const size_t comment = opened.find("\\chf\\chfsf1.cmp"), closing = opened.find("\\chf\\chfar1.cmp");
    EXPECT_NE(comment, std::string::npos) << opened;
    EXPECT_NE(closing, std::string::npos) << opened;
    EXPECT_LT(comment, closing);
    EXPECT_EQ(opened.find("chfsf2"), std::string::npos);

    StopSummarySound();
    MapScreen_CLOSE();
    SUM_Active = 0;
    SECTOR_Port.CurrentAdvisorCode = nullptr;
}

// After the after picture, the advisor comments an action only when its code
// is commented (codes 0..5, 7, 12, 14..16, 18..20, 22, 23) and the selected
// country is not the U.S.; a failure (outcome 0) takes clip sf2, and the
// closing clip ar1 follows the comment.
TEST_F(MapViews, TheAdvisorCommentsOnlyTheCommentedActionsOfAnotherCountry)
{
    SECTOR_Port.CurrentAdvisorCode = [] { return "chf"; };
    SetClockRunning(0);
    struct Case {
        int16_t code, selected;
        bool comment;
    };
    const Case cases[] = {{3, 10, true},  {6, 10, false}, {7, 10, true},   {12, 10, true},
                          {13, 10, false}, {21, 10, false}, {23, 10, true}, {3, US_COUNTRY, false}};
    const std::string log = (std::filesystem::current_path() / "summaryclips.log").string();
    for (const Case& c : cases) {
        std::filesystem::remove(log);
        SelectCountry(c.selected);
        SUM_ActionCode = c.code;
        SUM_Outcome = 0;
        ::setenv("VV_FILE_LOG", log.c_str(), 1);
        RunSummarySequence();
        ::unsetenv("VV_FILE_LOG");
        StopSummarySound();
        std::ifstream in(log);
        const std::string opened((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        EXPECT_EQ(opened.find("\\chf\\chfsf2.cmp") != std::string::npos, c.comment) << c.code << " " << opened;
        EXPECT_EQ(opened.find("chfsf1"), std::string::npos) << c.code;
        if (c.comment) {
            EXPECT_NE(opened.find("\\chf\\chfar1.cmp"), std::string::npos) << c.code;
        }
    }
    SECTOR_Port.CurrentAdvisorCode = nullptr;
}
