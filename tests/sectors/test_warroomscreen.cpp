// The war room on the shipped maps, played with scripted clicks: the filters
// with their prompt, the views switched under a filter, and the war report's
// modal window in its own colours.
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <functional>
#include <vector>

#include "engine/TEXTBOX.h"
#include "engine/INTRFAC5.h"
#include "platform/dos.h"
#include "platform/pools.h"
#include "sectors/CFILL.h"
#include "sectors/LEGENDS1.h"
#include "sectors/MAPVIEW1.h"
#include "sectors/WARORDER.h"
#include "sectors/WARROOM.h"
#include "sim/COMBAT.h"
#include "sim/simport.h"
#include "sim/simwork.h"
#include "sectors/mapfilter.h"
#include "sectors/mapstats.h"
#include "sectors/screen_fixture.h"
#include "sectors/sectorbar.h"
#include "sectors/sectorservices.h"
#include "shell/sectorscreens.h"
#include "shell/shellport.h"
#include "shell/clock.h"
#include "shell/curcountry.h"
#include "shell/gamestate.h"
#include "shell/msgbox.h"
#include "shell/status.h"
#include "sectors/hubcalls.h"

namespace {


// Watches the screen from inside the toolkit's waits (a prompt's wait, a
// modal window's loop): the idle step asks this hook on every pass.
std::function<void()> g_watch;
int WatchIdle()
{
    if (g_watch) g_watch();
    return 0;
}

class WarRoomScreen : public SectorScreenTest {
protected:
    int (*savedIdle_)() = nullptr;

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
        BuildWarRoomButtons();
        ASSERT_NE(WARROOM_Screen, nullptr);
        GameState.HoverCountry = GameState.PointerCountry = -1;
        GameState.SelectColour = 254;
        GameState.LegendMode = 0;
        GameState.MusicOn = 0; // no music files here
        SetWarFilter(0, 0);
        // The war report reads the borders of the shipped world.
        std::filesystem::copy_file(std::filesystem::path(VV_GAMEDIR) / "CONTIG.FIL", dir_ / "CONTIG.FIL");
        // A country on its own region's map, so that its area can be saved.
        for (int16_t c = 0; c < NUM_COUNTRIES; ++c) {
            SelectCountry(c);
            if (GameState.CurrentRegion < 0) continue;
            LoadMap(GameState.CurrentRegion, 0);
            if (MAP_FillOffsets[c] != -1) break;
        }
        FreeMap();
        SetRadioSelection(MAP_ViewGroup, MAP_WorldViewButton);
        WarRoomScreenOpen();
        savedIdle_ = GUI_BackgroundFlicRuns;
        GUI_BackgroundFlicRuns = WatchIdle;
    }
    void TearDown() override
    {
        GUI_BackgroundFlicRuns = savedIdle_;
        g_watch = nullptr;
        WarRoomScreen_CLOSE();
        ReleaseLegendSaves();
        ReleaseHighlightAreas();
        GameState.ScreenCode = 0;
        GameState.LegendMode = 0;
        SectorScreenTest::TearDown();
    }
    void Play(const std::string& script)
    {
        Script(script);
        RunLoop();
    }
    static uint8_t Pixel(int x, int y) { return MW_ScreenPixels[size_t(y) * 640 + size_t(x)]; }
    static int CountIn(uint8_t colour, int x1, int y1, int x2, int y2)
    {
        int n = 0;
        for (int y = y1; y <= y2; ++y)
            for (int x = x1; x <= x2; ++x) n += Pixel(x, y) == colour;
        return n;
    }
    // The prompt's line: centred on x (11 + 511) / 2 = 261, its top at
    // (480 - (334 + 67)) / 2 + 334 + 63 = 436.
    static int PromptPixels() { return CountIn(20, 160, 436, 362, 445); }
    static std::string PeaceFilter() { return "wait 30\nclick 554 279\n"; }
    static std::string TroopFilter() { return "wait 30\nclick 604 279\n"; }
    static std::string RegionalView() { return "wait 30\nclick 605 212\n"; }
    static std::string WorldView() { return "wait 30\nclick 594 165\n"; }
};

TEST_F(WarRoomScreen, AFilterFromItsButtonPromptsAndKeepsThePanelToRestore)
{
    ASSERT_EQ(GameState.ScreenCode, 601);
    ASSERT_EQ(WAR_RegionalView, 0);
    const int before[3] = {WAR_ActionButtons[0]->Head.State, WAR_ActionButtons[1]->Head.State,
                           WAR_ActionButtons[2]->Head.State};
    int promptSeen = 0;
    g_watch = [&] { promptSeen = std::max(promptSeen, PromptPixels()); };
    Play(PeaceFilter() + "wait 200\nclick 100 150\n");
    g_watch = nullptr;
    EXPECT_GT(promptSeen, 20) << "\"Click to display Current Country\" in colour 20 while it waits";
    EXPECT_EQ(PromptPixels(), 0) << "written again in colour 0 after the click";
    EXPECT_EQ(WAR_FilterOn, 1);
    EXPECT_EQ(WAR_FilterMode, 1);
    EXPECT_EQ(GameState.LegendMode, MODE_PEACE_WAR);
    EXPECT_EQ(GameState.ClockIsRunning, 0);
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(WAR_ActionButtons[i]->Head.State, CS_HIDDEN) << i;
        EXPECT_EQ(WAR_SavedActionStates[i], before[i]) << i;
    }

    // The other filter's button switches to it, again through the prompt;
    // the panel's states saved by the first filter survive the switch.
    Play(TroopFilter() + "wait 200\nkey Enter\n");
    EXPECT_EQ(WAR_FilterMode, 2);
    EXPECT_EQ(GameState.LegendMode, MODE_TROOP_DEPLOYMENT);
    for (int i = 0; i < 3; ++i) EXPECT_EQ(WAR_SavedActionStates[i], before[i]) << i;

    // Its own button turns it off: the panel as it was before any filter.
    Play(TroopFilter());
    EXPECT_EQ(WAR_FilterOn, 0);
    EXPECT_EQ(WAR_FilterMode, 0);
    EXPECT_EQ(PromptPixels(), 0);
    for (int i = 0; i < 3; ++i) EXPECT_EQ(WAR_ActionButtons[i]->Head.State, before[i]) << i;
}

TEST_F(WarRoomScreen, SwitchingViewsKeepsTheFilterWithoutItsPrompt)
{
    Play(PeaceFilter() + "wait 200\nkey Enter\n");
    ASSERT_EQ(WAR_FilterMode, 1);
    int promptSeen = 0;
    g_watch = [&] { promptSeen = std::max(promptSeen, PromptPixels()); };
    // Without a prompt the view's click is the last thing waited for: a
    // prompt here would swallow the second view click.
    Play(RegionalView() + WorldView() + RegionalView());
    g_watch = nullptr;
    EXPECT_EQ(promptSeen, 0);
    EXPECT_EQ(WAR_RegionalView, 1);
    EXPECT_EQ(MAP_CurrentMap, GameState.CurrentRegion);
    EXPECT_EQ(WAR_FilterMode, 1);
    EXPECT_EQ(GameState.LegendMode, MODE_PEACE_WAR);
    EXPECT_EQ(MAP_SelectedArea, nullptr) << "no saved area under a filter";

    // Off again on the regional view: the region stays, the selection's area is kept.
    Play(PeaceFilter());
    EXPECT_EQ(WAR_FilterOn, 0);
    EXPECT_EQ(WAR_RegionalView, 1);
    EXPECT_NE(MAP_SelectedArea, nullptr);
    for (int i = 0; i < 2; ++i) EXPECT_EQ(WAR_ActionButtons[i]->Head.State, CS_NORMAL) << i;
}

// Closed with a filter on and a country lit under the pointer, the room
// gives back every area it saved: the one under the filter's panel and the
// ones under the selected and the lit country.
TEST_F(WarRoomScreen, ClosingGivesBackEverySavedArea)
{
    WarRoomScreen_CLOSE();
    const int32_t before = PoolInUse("saved screen areas");
    WarRoomScreenOpen();
    ASSERT_NE(MAP_SelectedArea, nullptr);
    int16_t other = -1;
    for (int16_t c = 0; c < NUM_COUNTRIES && other == -1; ++c)
        if (c != GameState.CurrentCountry && MAP_FillOffsets[c] != -1) other = c;
    ASSERT_NE(other, -1);
    MAP_HoverArea = SaveCountryArea(other);
    GameState.HoverCountry = other;
    ASSERT_NE(MAP_HoverArea, nullptr);
    Play(PeaceFilter() + "wait 200\nkey Enter\n");
    ASSERT_NE(WAR_FilterSave, nullptr);
    WarRoomScreen_CLOSE();
    EXPECT_EQ(PoolInUse("saved screen areas"), before);
    EXPECT_EQ(MAP_HoverArea, nullptr);
    EXPECT_EQ(MAP_SelectedArea, nullptr);
    WarRoomScreenOpen();
}

// The view on show has its button lit and inert, as on the maps sector: a
// press on it neither loads the map again nor touches the filter's colours.
TEST_F(WarRoomScreen, TheLitViewButtonIsInertWhileItsViewIsShown)
{
    Play(RegionalView());
    EXPECT_EQ(MAP_RegionViewButton->Head.State, CS_INERT);
    EXPECT_EQ(MAP_WorldViewButton->Head.State, CS_NORMAL);
    Play(PeaceFilter() + "wait 200\nkey Enter\n");
    ASSERT_EQ(WAR_FilterMode, 1);
    const std::vector<uint8_t> before(MW_ScreenPixels, MW_ScreenPixels + 640 * 480);
    MAP_CurrentMap = -1; // a load would set it again
    Play(RegionalView());
    EXPECT_EQ(MAP_CurrentMap, -1);
    int changed = 0;
    for (int y = MapRect.Top; y <= MapRect.Bottom; ++y)
        for (int x = MapRect.Left; x <= MapRect.Right; ++x)
            changed += MW_ScreenPixels[size_t(y) * 640 + size_t(x)] != before[size_t(y) * 640 + size_t(x)];
    EXPECT_EQ(changed, 0);
    EXPECT_EQ(WAR_FilterMode, 1);

    Play(WorldView());
    EXPECT_EQ(MAP_CurrentMap, MAP_WORLD);
    EXPECT_EQ(MAP_WorldViewButton->Head.State, CS_INERT);
    EXPECT_EQ(MAP_RegionViewButton->Head.State, CS_NORMAL);
}

TEST_F(WarRoomScreen, TheWarReportIsModalInItsOwnColoursAndGivesThemBack)
{
    // The report opens with its R title line ("CURRENT TROOP LEVELS"); the
    // window is lines x 10 + 67 high and centred, the pane 14 in from its
    // corner, the exit button 39 above its bottom. Once it is drawn, the
    // exit is clicked from inside the window's own loop.
    int redPixels = 0, top = -1, height = -1, exitY = -1, exitX = -1;
    bool clicked = false;
    static int removals;
    removals = 0;
    SECTOR_Port.RemovePendingTraitor = [] { ++removals; };
    g_watch = [&] {
        if (clicked || !TestWindowFlags(WAR_ReportWindow, WIN_RUNNING)) return;
        const TControl& w = WAR_ReportWindow->Head;
        top = w.Y;
        height = w.H;
        exitX = WAR_ReportExit->Head.X;
        exitY = WAR_ReportExit->Head.Y;
        redPixels = CountIn(4, w.X + 14, w.Y + 14, w.X + 14 + 400, w.Y + 23);
        clicked = true;
        Headless_Click(exitX + 20, exitY + 10);
    };
    const std::vector<uint8_t> before(MW_ScreenPixels, MW_ScreenPixels + 640 * 480);
    Play("wait 30\nclick 579 322\nwait 300\n");
    g_watch = nullptr;
    ASSERT_TRUE(clicked) << "the report window opened";
    EXPECT_EQ((height - 67) % 10, 0) << height;
    EXPECT_EQ(top, (480 - height) / 2);
    EXPECT_EQ(exitX, (640 - 450) / 2 + 14);
    EXPECT_EQ(exitY, top + height - 39);
    EXPECT_GT(redPixels, 20) << "the R line in the report's fourth colour, 4";
    EXPECT_FALSE(TestWindowFlags(WAR_ReportWindow, WIN_RUNNING));
    EXPECT_EQ(WAR_ReportText, nullptr);
    EXPECT_EQ(removals, 1) << "a traitor removal that waited for the report is asked for as it closes";
    const uint8_t after[4] = {47, 47, 20, 20};
    for (int k = 0; k < 4; ++k) EXPECT_EQ(PANE_Colours[3 + k], after[k]) << "style " << 3 + k;
    int changed = 0;
    for (int y = top; y <= top + height; ++y)
        for (int x = 95; x <= 95 + 450; ++x) changed += MW_ScreenPixels[y * 640 + x] != before[size_t(y) * 640 + x];
    EXPECT_EQ(changed, 0) << "the screen under the window is back";
    // The toolkit's own colours for whoever comes next.
    SetPaneCodeColours(47, 20, 20, 254);
}

// Tomorrow's battle report passes a day through the calendar at once; an
// hour before the clock's top (7 February 2106 06:28:13) the day stops at
// the top, as the clock's tick stops there, two seconds short of the
// queue's 32-bit times, instead of running a day past them.
TEST_F(WarRoomScreen, TomorrowsReportAnHourBeforeTheClocksTopStopsTheDayAtTheTop)
{
    GameState.GameSeconds = GAME_CLOCK_TOP - 3600;
    const std::string today = GameDateText();
    std::snprintf(GameState.WeekdayText, 4, "%s", today.substr(0, 3).c_str());
    std::snprintf(GameState.MonthText, 4, "%s", today.substr(4, 3).c_str());
    std::snprintf(GameState.YearText, 5, "%s", today.substr(20, 4).c_str());
    // A world without wars has no report to show; a window that opened
    // would be closed by its exit.
    g_watch = [] {
        if (TestWindowFlags(WAR_ReportWindow, WIN_RUNNING))
            Headless_Click(WAR_ReportExit->Head.X + 20, WAR_ReportExit->Head.Y + 10);
    };
    ShowBattleReport();
    g_watch = nullptr;
    EXPECT_EQ(GameState.GameSeconds, GAME_CLOCK_TOP);
    // 06:28:13 UTC in the game's zone, US Eastern (the fixture's).
    EXPECT_EQ(GameDateText(), "Sun Feb  7 01:28:13 2106");
}

// The room lights its own jump point, W, whatever sector lit its own before
// (the system's S here), and keeps it out of the pointer's reach while it
// is open; a refused jump that gives the selection back keeps it so. The
// maps' exit, renamed "War Room Exit" in the room, is named back as it closes.
TEST_F(WarRoomScreen, TheRoomLightsItsOwnJumpPointAndGivesTheMapsTheirExitBack)
{
    TPushButton* const* m = VORTEX_JumpBar->Members;
    WarRoomScreen_CLOSE();
    EXPECT_STREQ(GetControlText(&MAP_ExitButton->Head), "Exit Screen Button");
    SelectJumpBarButton(JUMP_SYSTEM);
    WarRoomScreenOpen();
    EXPECT_STREQ(GetControlText(&MAP_ExitButton->Head), "War Room Exit");
    EXPECT_EQ(GetRadioSelection(VORTEX_JumpBar), m[JUMP_WARROOM]);
    EXPECT_EQ(m[JUMP_SYSTEM]->Head.State, CS_NORMAL);
    // Without pictures a selected member is marked inside its frame, from
    // (x + 2, y + 2), in the mark colour: W is, S is not.
    auto marked = [this](const TPushButton* b) {
        return CountIn(uint8_t(GUI_MarkColour), b->Head.X + 2, b->Head.Y + 2, b->Head.X + b->Head.W - 3,
                       b->Head.Y + b->Head.H - 3);
    };
    const TPushButton* w = m[JUMP_WARROOM];
    EXPECT_EQ(marked(w), (w->Head.W - 4) * (w->Head.H - 4));
    EXPECT_EQ(marked(m[JUMP_SYSTEM]), 0);
    const int cx = w->Head.X + w->Head.W / 2, cy = w->Head.Y + w->Head.H / 2;
    EXPECT_NE(FindControlAt(GUI_ScreenStack, cx, cy), &w->Head);
    // The budget's screen is not built here: its jump is refused, and the
    // selection goes back to W, lit again and still out of reach.
    ASSERT_EQ(BUDGET_Screen, nullptr);
    const TPushButton* b = m[JUMP_BUDGET];
    Play("wait 30\nclick " + std::to_string(b->Head.X + b->Head.W / 2) + " " +
         std::to_string(b->Head.Y + b->Head.H / 2) + "\n");
    EXPECT_EQ(GameState.ScreenCode, 601);
    EXPECT_EQ(GetRadioSelection(VORTEX_JumpBar), w);
    EXPECT_EQ(marked(w), (w->Head.W - 4) * (w->Head.H - 4));
    EXPECT_EQ(marked(b), 0);
    EXPECT_NE(FindControlAt(GUI_ScreenStack, cx, cy), &w->Head);

    WarRoomScreen_CLOSE();
    EXPECT_STREQ(GetControlText(&MAP_ExitButton->Head), "Exit Screen Button");
    EXPECT_EQ(w->Head.State, CS_NORMAL);
    WarRoomScreenOpen();
}

// The room's exit icon, as the game directory has it, shows whole at
// (600, 420), the room's bottom right corner: all of its first frame, as the
// picture drawn alone at the top left of a cleared screen shows it, is on
// the screen there (40 columns to the right edge, 60 rows to the bottom).
TEST_F(WarRoomScreen, TheExitIconShowsWholeInTheCorner)
{
    ASSERT_EQ(Dos_MapDrive('F', (std::string(VV_GAMEDIR) + "/vexflics").c_str()), 0);
    char saved[sizeof GameConfig.FlicsDir];
    std::memcpy(saved, GameConfig.FlicsDir, sizeof saved);
    std::snprintf(GameConfig.FlicsDir, sizeof GameConfig.FlicsDir, "F:\\");
    WarRoomScreen_CLOSE();
    WarRoomScreenOpen();
    const std::vector<uint8_t> room(MW_ScreenPixels, MW_ScreenPixels + sizeof MW_ScreenPixels);
    MW_BackColor(0);
    MW_EraseRect(0, 0, 639, 479);
    TFlic* f = OpenFlic("F:\\war_exit.flc", FLC_PRELOAD, 0, 0.0f);
    std::memcpy(GameConfig.FlicsDir, saved, sizeof saved);
    ASSERT_NE(f, nullptr);
    const int w = f->Header.Width, h = f->Header.Height;
    f->X = f->Y = 0;
    StepFlic(f);
    CloseFlic(f);
    EXPECT_LE(w, 40) << "runs past the right edge";
    EXPECT_LE(h, 60) << "runs past the bottom edge";
    int missing = 0;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            missing += 600 + x > 639 || 420 + y > 479 || room[size_t(420 + y) * 640 + size_t(600 + x)] != Pixel(x, y);
    EXPECT_EQ(missing, 0) << "of the icon's " << w * h << " pixels";
}

// The troops button names the country chosen in the room, choice after
// choice, not the one the room was opened with.
TEST_F(WarRoomScreen, TheTroopsButtonNamesTheCountryChosenNow)
{
    const int16_t opened = GameState.CurrentCountry;
    const int16_t a = opened == 20 ? 21 : 20, b = opened == 30 ? 31 : 30;
    for (int16_t c : {a, b}) {
        std::free(WORLD_CountryNames[c]);
        WORLD_CountryNames[c] = strdup(c == a ? "Brazil" : "Chile");
    }
    GameState.StatusHelpOn = 1;
    struct Case {
        int16_t country;
        const char* help;
    };
    const Case cases[] = {{a, "Troops in Brazil"}, {b, "Troops in Chile"}};
    for (const Case& c : cases) {
        SelectCountry(c.country);
        ReleaseStatusText(-1);
        ShowObjectHelp(nullptr, &WAR_TroopsButton->Head);
        EXPECT_STREQ(StatusText, c.help);
    }
    SelectCountry(opened);
}

TEST_F(WarRoomScreen, TheOrderButtonsAreNotUnderTheCallButtons)
{
    // The war room carries no call buttons: the row at y 430 would lie over
    // the order buttons 2 and 3 (x 205..233, y 410..467).
    TScreen* s = WARROOM_Screen;
    for (int i = 0; i < s->ControlCount; ++i) EXPECT_NE(s->Controls[i], &MAP_CallButtonGroup->Head) << i;
    EXPECT_EQ(ADV_CallButtonsShown, 0);
    for (int i = 1; i < 3; ++i) {
        const TControl& b = WAR_ActionButtons[i]->Head;
        if (b.State == CS_HIDDEN) continue;
        EXPECT_EQ(FindControlAt(GUI_ScreenStack, 215, 435 + (i - 1) * 25), &b) << "order button " << i + 1;
    }
    // The row's place shows the war room, not a call button's picture.
    const TControl& call = MAP_CallButtonGroup->Members[0]->Head;
    EXPECT_EQ(CountIn(0, call.X, call.Y, call.X + call.W - 1, call.Y + call.H - 1), call.W * call.H);
}

// The action panel offers the orders of the war state; an order's button
// takes the pointer back after its question.
TEST_F(WarRoomScreen, ThePanelOffersTheOrdersOfTheWarState)
{
    auto click = [](int i) { return WAR_ActionButtons[i]->ClickCallback; };
    auto state = [](int i) { return int(WAR_ActionButtons[i]->Head.State); };
    TCountryNumbers n;
    DecodeCountryNumbers(CUR_NumbersRec, &n);
    const int16_t owner = n.Owner;
    struct Case {
        int16_t warState;
        uint8_t warHere;
        bool usOwns;
        TControlCallback second, third;
        int thirdState;
        const char* label;
    };
    const Case cases[] = {
        {0, 0, false, WarRoom_ATTACK, WarRoom_DEFEND, CS_HIDDEN, "Attack Selected Country         "},
        {0, 1, false, WarRoom_ATTACK, WarRoom_DEFEND, CS_NORMAL, "Attack Selected Country         "},
        {0, 0, true, WarRoom_NEWGOVERNMENT, WarRoom_DEFEND, CS_HIDDEN, "Install New Goverment in Country"},
        {1, 1, false, WarRoom_DEMANDSURRENDER, WarRoom_SURRENDER, CS_NORMAL, "Demand Opponent's Surrender     "},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        n.Owner = c.usOwns ? int16_t(US_COUNTRY) : owner;
        EncodeCountryNumbers(&n, CUR_NumbersRec);
        WAR_WarHere = c.warHere;
        ShowWarRoomActions(c.warState);
        EXPECT_EQ(click(0), WarRoom_TROOPLEVEL);
        EXPECT_EQ(click(1), c.second);
        EXPECT_STREQ(GetControlText(&WAR_ActionButtons[1]->Head), c.label);
        EXPECT_EQ(click(2), c.third);
        EXPECT_EQ(state(2), c.thirdState);
        EXPECT_EQ(int(WAR_TomorrowButton->Head.State), c.warState ? CS_NORMAL : CS_HIDDEN);
    }
    n.Owner = owner;
    EncodeCountryNumbers(&n, CUR_NumbersRec);

    // Refused: the demand's button draws itself again with the pointer on it.
    GameState.MessageSeconds = 5;
    VORTEX_ConfirmAnswer = 0;
    MoveMouseTo(300, 200);
    TControl* demand = &WAR_ActionButtons[1]->Head;
    WarRoom_DEMANDSURRENDER(demand);
    int x = 0, y = 0, buttons = 0;
    MW_ReadMouse(&x, &y, &buttons);
    EXPECT_EQ(x, demand->X + demand->W / 2);
    EXPECT_EQ(y, demand->Y + demand->H / 2);
    VORTEX_ConfirmAnswer = 1;
}

// Under the map (bottom 334): the selected country's LER and Tech lines at
// 344 and 354, the U.S. lines 30 lower; with the U.S. selected its own lines
// take the upper places and nothing is written below them.
TEST_F(WarRoomScreen, TheReadoutsTakeTheUpperLinesForTheUS)
{
    auto clear = [] {
        MW_BackColor(0);
        MW_EraseRect(0, 335, 200, 400);
    };
    // One text line: the ten rows from its top.
    auto labels = [](int top) { return CountIn(20, 0, top, 90, top + 9); };
    auto values = [](int top) { return CountIn(4, 100, top, 200, top + 9); };
    clear();
    DrawLerTechReadout(US_COUNTRY);
    for (int top : {344, 354}) {
        EXPECT_GT(labels(top), 10) << top;
        EXPECT_GT(values(top), 3) << top;
    }
    for (int top : {364, 374, 384}) EXPECT_EQ(labels(top) + values(top), 0) << top;
    clear();
    const int16_t other = GameState.CurrentCountry == 0 ? 1 : 0;
    DrawLerTechReadout(other);
    for (int top : {344, 354, 374, 384}) {
        EXPECT_GT(labels(top), 10) << top;
        EXPECT_GT(values(top), 3) << top;
    }
    EXPECT_EQ(labels(364) + values(364), 0);
}

// The Country Locator in the war room refreshes the war figures only while
// no filter is on: under a filter the action panel stays hidden.
TEST_F(WarRoomScreen, TheLocatorRefreshesTheFiguresOnlyWithoutAFilter)
{
    static int refreshes;
    SIM_Port.ShowWarRoomActions = [](int16_t) { ++refreshes; };
    auto locateNext = [this] {
        refreshes = 0;
        const int16_t from = GameState.CurrentCountry;
        Script("wait 50\nkey 0x5000\nwait 50\nkey 0x1C0D\n"); // one down, Enter
        CountryLocator();
        EXPECT_EQ(GameState.CurrentCountry, from + 1);
    };
    Play(PeaceFilter() + "wait 200\nkey Enter\n");
    ASSERT_EQ(WAR_FilterOn, 1);
    locateNext();
    EXPECT_EQ(refreshes, 0);
    for (int i = 0; i < 3; ++i) EXPECT_EQ(WAR_ActionButtons[i]->Head.State, CS_HIDDEN) << i;
    Play(PeaceFilter());
    ASSERT_EQ(WAR_FilterOn, 0);
    locateNext();
    EXPECT_EQ(refreshes, 1);
}

// Under a war-room filter the locator gives the old country its filter
// colour back: the map is then the filter's colouring with the new country
// alone lit, not the colours from before the filter nor a second lit country.
TEST_F(WarRoomScreen, TheLocatorUnderAFilterLeavesTheFiltersColouringAndTheNewCountryLit)
{
    auto mapPixels = [] {
        std::vector<uint8_t> px;
        for (int y = 64; y <= 334; ++y)
            for (int x = 11; x <= 511; ++x) px.push_back(Pixel(x, y));
        return px;
    };
    Play(PeaceFilter() + "wait 200\nkey Enter\n");
    ASSERT_EQ(WAR_FilterOn, 1);
    const int16_t from = GameState.CurrentCountry;
    Script("wait 50\nkey 0x5000\nwait 50\nkey 0x1C0D\n"); // one down, Enter
    CountryLocator();
    ASSERT_EQ(GameState.CurrentCountry, from + 1);
    const std::vector<uint8_t> located = mapPixels();
    GameState.LegendMode = 99;
    ShowMapMode(TMapMode(MODE_PEACE_WAR));
    PaintCountry(GameState.CurrentCountry, GameState.SelectColour);
    EXPECT_TRUE(located == mapPixels());
}

// The filters are the troop display that the shell's selection and the main
// loop read: a selection under either filter leaves the war figures alone,
// and only the Troop Movement Filter is the display's second kind.
TEST_F(WarRoomScreen, TheFiltersAreTheTroopDisplayTheSelectionReads)
{
    static int refreshes;
    const TShellPort saved = SHELL_Port;
    SHELL_Port.RefreshWarFigures = [] { ++refreshes; };
    struct Case {
        std::string script;
        int display, kind2, refreshes;
    };
    const Case cases[] = {
        {PeaceFilter() + "wait 200\nkey Enter\n", 1, 0, 0},
        {TroopFilter() + "wait 200\nkey Enter\n", 1, 1, 0},
        {TroopFilter(), 0, 0, 1},
    };
    for (const Case& c : cases) {
        Play(c.script);
        EXPECT_EQ(WARROOM_TroopDisplay, c.display) << c.script;
        EXPECT_EQ(WARROOM_TroopDisplayKind2, c.kind2) << c.script;
        refreshes = 0;
        SelectCountry(int16_t(GameState.CurrentCountry + 1));
        EXPECT_EQ(refreshes, c.refreshes) << c.script;
    }
    SHELL_Port = saved;
}

// A filter turned off reads the war figures again when the Country Locator
// chose another country while it was on, and only then.
TEST_F(WarRoomScreen, AFilterGoingOffRefreshesTheFiguresOfACountryLocatedUnderIt)
{
    static std::vector<int16_t> asked;
    const TSimPort saved = SIM_Port;
    SIM_Port.GetUSWarState = [](int16_t c) {
        asked.push_back(c);
        return int16_t(0);
    };
    for (bool locate : {true, false})
        for (const std::string& filter : {PeaceFilter(), TroopFilter()}) {
            Play(filter + "wait 200\nkey Enter\n");
            ASSERT_EQ(WAR_FilterOn, 1);
            if (locate) {
                Script("wait 50\nkey 0x5000\nwait 50\nkey 0x1C0D\n"); // one down, Enter
                CountryLocator();
            }
            asked.clear();
            Play(filter); // the same button again: the filter goes off
            ASSERT_EQ(WAR_FilterOn, 0);
            EXPECT_EQ(asked, locate ? std::vector<int16_t>{GameState.CurrentCountry} : std::vector<int16_t>{})
                << filter;
        }
    SIM_Port = saved;
}

// On the war room's regional view the locator follows the chosen country to
// its region's map, as on the maps sector's.
TEST_F(WarRoomScreen, TheLocatorOnTheRegionalViewLoadsTheChosenCountrysRegion)
{
    Play(RegionalView());
    ASSERT_EQ(WAR_RegionalView, 1);
    const int16_t next = int16_t(GameState.CurrentCountry + 1);
    ASSERT_NE(CountryRegion(next), GameState.CurrentRegion);
    Script("wait 50\nkey 0x5000\nwait 50\nkey 0x1C0D\n");
    CountryLocator();
    EXPECT_EQ(GameState.CurrentCountry, next);
    EXPECT_EQ(MAP_CurrentMap, CountryRegion(next));
    EXPECT_EQ(WAR_RegionalView, 1);
}
} // namespace
