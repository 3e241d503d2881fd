// The command box played with scripted clicks: the Foreign Aid window and
// the actions dialog as the maps sector shows them, an action of each
// category committed and found queued with its delay, the orders that queue
// nothing, and the aid window's own open and close steps.
#include <algorithm>
#include <cstring>
#include <filesystem>
#include <vector>

#include "sectors/AIDBOX.h"
#include "sectors/AIDWIN.h"
#include "sectors/MAPVIEW1.h"
#include "sectors/overview.h"
#include "engine/rleimage.h"
#include "sectors/sectorservices.h"
#include "shell/clock.h"
#include "shell/status.h"
#include "sim/simworld.h"
#include "engine/VEXILGUI.h"
#include "sim/ACTINDEX.h"
#include "sim/QSTUFF.h"
#include "sim/orders.h"
#include "sector_world.h"

namespace {
// A screen area, all four edges inclusive.
struct Area {
    int left, top, right, bottom;
    bool Holds(int x, int y) const { return x >= left && x <= right && y >= top && y <= bottom; }
};
// The pixels of these colours over the area, in rows (any other colour as
// 0), without those of the part left out.
std::vector<uint8_t> Ink(Area area, std::initializer_list<int> colours, Area leftOut = {0, 0, -1, -1})
{
    std::vector<uint8_t> m;
    for (int y = area.top; y <= area.bottom; ++y)
        for (int x = area.left; x <= area.right; ++x) {
            if (leftOut.Holds(x, y)) continue;
            const uint8_t p = MW_ScreenPixels[y * 640 + x];
            m.push_back(std::find(colours.begin(), colours.end(), p) != colours.end() ? p : 0);
        }
    return m;
}
// A text as the player reads it: at (x, y) with this alignment, in its colour.
struct Shown {
    int x, y, align, vAlign, colour;
    const char* text;
};
// The same pixels with only these texts drawn on a clear screen.
std::vector<uint8_t> Written(const std::vector<Shown>& texts, Area area, std::initializer_list<int> colours,
                             Area leftOut = {0, 0, -1, -1})
{
    std::vector<uint8_t> saved(MW_ScreenPixels, MW_ScreenPixels + 640 * 480);
    std::memset(MW_ScreenPixels, 0, 640 * 480);
    for (const Shown& t : texts) {
        MW_SetTextAlign(t.align, t.vAlign);
        MW_PenColor(t.colour);
        MW_MoveTo(t.x, t.y);
        MW_DrawString(t.text);
    }
    std::vector<uint8_t> m = Ink(area, colours, leftOut);
    std::copy(saved.begin(), saved.end(), MW_ScreenPixels);
    return m;
}
// The aid budget window's texts: its colours 20, 4, 26, 2 and 50 over the
// window, the chart box (152, 190)-(244, 250) with its bars left out.
constexpr Area AID_WINDOW{99, 145, 300, 369}, CHART_BOX{152, 190, 244, 250};
std::vector<uint8_t> WindowText() { return Ink(AID_WINDOW, {20, 4, 26, 2, 50}, CHART_BOX); }
std::vector<uint8_t> WindowText(const std::vector<Shown>& texts)
{
    return Written(texts, AID_WINDOW, {20, 4, 26, 2, 50}, CHART_BOX);
}

class CommandBox : public SectorWorld {
protected:
    void SetUp() override
    {
        SectorWorld::SetUp();
        std::filesystem::copy_file(std::filesystem::path(VV_GAMEDIR) / "plyrresp.txt", dir / "plyrresp.txt");
        GameState.MessageSeconds = 1; // the order's answer shows a second
        BuildCommandBox(Screen());
        ASSERT_NE(AIDBOX_AidWindow, nullptr);
        ASSERT_NE(AIDBOX_ActionDialog, nullptr);
        SelectCountry(12);
        GameState.CurrentCountry = 12;
        GameState.CurrentAction = -1;
        QSTUFF_QueueCount = 0;
        for (TQueueRec& q : QSTUFF_Queue) q.timevalue = 0xFFFFFFFFu;
        GameState.ClockIsRunning = 1;
    }
    void TearDown() override
    {
        FreeCommandBox(Screen());
        SectorWorld::TearDown();
    }
    void Play(const std::string& script)
    {
        Script(script);
        RunLoop();
    }
    // Screen points of the controls: the aid window at (0, 48), the dialog at (100, 66).
    static std::string Category(int k) { return "wait 30\nclick 36 " + std::to_string(48 + 9 + 52 * k + 24) + "\n"; }
    static std::string Entry(int i) { return "wait 30\nclick 125 " + std::to_string(66 + 24 + 20 * i + 8) + "\n"; }
    static std::string Commit() { return "wait 30\nclick 214 345\nwait 1500\n"; }
    static std::string Exit() { return "wait 30\nclick 144 345\n"; }
};

TEST_F(CommandBox, AnActionOfEachCategoryIsQueuedWithItsDelay)
{
    struct Case {
        int category, entry;
        int16_t code;
        int minHours, maxHours; // the order's delay
    } cases[] = {
        {ACTCAT_SOCIAL, 0, 0, 25, 75},
        {ACTCAT_ECONOMIC, 0, 7, 25, 95},
        {ACTCAT_POLITICAL, 0, 12, 25, 95},
        {ACTCAT_MILITARY, 0, 17, 25, 95},
        // Nuclear list places are codes 22-24.
        {ACTCAT_NUCLEAR, 0, 22, 25, 95},
    };
    for (const Case& c : cases) {
        QSTUFF_QueueCount = 0;
        for (TQueueRec& q : QSTUFF_Queue) q.timevalue = 0xFFFFFFFFu;
        OpenCommandBox();
        ASSERT_EQ(AIDBOX_AidWindowShown, 1);
        EXPECT_EQ(AIDBOX_ClockWasRunning, 1);
        Play(Category(c.category));
        ASSERT_EQ(ActionPanelShown, 1) << c.code;
        EXPECT_EQ(AIDBOX_Category, c.category);
        Play(Entry(c.entry));
        EXPECT_EQ(GameState.CurrentAction, c.code);
        Play(Commit());
        // The dialog closed the box with it and the clock runs as it did.
        EXPECT_EQ(ActionPanelShown, 0);
        EXPECT_EQ(AIDBOX_AidWindowShown, 0);
        EXPECT_EQ(GameState.CurrentAction, -1);
        EXPECT_EQ(GameState.ClockIsRunning, 1);
        ASSERT_EQ(QSTUFF_QueueCount, 1) << c.code;
        const TQueueRec& q = QSTUFF_Queue[0];
        EXPECT_EQ(q.eventcode, c.code);
        EXPECT_EQ(q.ActingCountry, US_COUNTRY);
        EXPECT_EQ(q.VictimCountry, 12);
        EXPECT_EQ(q.EventType, ET_PLAYER_ACTION);
        const int64_t delay = int64_t(q.timevalue) - int64_t(GAME_EPOCH + GameState.GameSeconds);
        EXPECT_GE(delay, c.minHours * 3600) << c.code;
        EXPECT_LE(delay, c.maxHours * 3600) << c.code;
    }
}

// A held aid arrow moves U.S. money between the kind's budget line and the
// selected country, a unit (a million dollars) per step, the amount within
// 0..9999 and the money never below 0.
TEST_F(CommandBox, AidArrowsMoveMoneyWithinTheirBounds)
{
    constexpr double MIL = 1000000.0;
    const int line = AID_BUDGET_LINE[AID_HUMANITARIAN];
    struct Case {
        const char* what;
        bool up;
        int16_t amount;
        int32_t step;
        double money;
        int16_t amountAfter;
        double moneyAfter;
    };
    const Case cases[] = {
        {"a step within the money", true, 100, 5, 20 * MIL, 105, 15 * MIL},
        {"less than a step left: its whole units", true, 100, 5, 3.7 * MIL, 103, 0},
        {"at 9999 nothing moves", true, 9999, 1, 20 * MIL, 9999, 20 * MIL},
        {"a step past 9999 stops there", true, 9997, 5, 20 * MIL, 9999, 18 * MIL},
        {"without money nothing moves", true, 100, 1, 0, 100, 0},
        {"down by the step, the money back", false, 10, -4, 0, 6, 4 * MIL},
        {"down past 0: all of it back", false, 3, -5, 1 * MIL, 0, 4 * MIL},
    };
    TSpinArrows* spin = AIDBOX_AidSpins[AID_HUMANITARIAN];
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TCountryAssets a;
        DecodeCountryAssets(CUR_AssetBackup, &a);
        a.Aid[AID_HUMANITARIAN][0] = c.amount; // slot 0 is the U.S.
        EncodeCountryAssets(&a, CUR_AssetBackup);
        CUR_USBudget[line] = c.money;
        GUI_PressedControl = &spin->Head;
        spin->Head.State = c.up ? CS_SPINUP : CS_SPINDOWN;
        AidSpin_PRESS();
        EXPECT_EQ(AIDBOX_Step, c.up ? 1 : -1);
        AIDBOX_Step = c.step;
        if (c.up) AidSpin_UP();
        else AidSpin_DOWN();
        AidSpin_RELEASE();
        DecodeCountryAssets(CUR_AssetBackup, &a);
        EXPECT_EQ(a.Aid[AID_HUMANITARIAN][0], c.amountAfter);
        EXPECT_NEAR(CUR_USBudget[line], c.moneyAfter, 1e-6);
    }
    GUI_PressedControl = nullptr;
}

// The actions dialog's amount arrows: the espionage amount (political
// actions) runs from the U.S. slot's stored amount up to 30000 and goes back
// there on release; the missiles (nuclear actions) from those chosen up to the
// warheads the U.S. has, into the missiles to launch. Neither goes below 0.
TEST_F(CommandBox, AmountArrowsStayWithinTheirBounds)
{
    struct Case {
        const char* what;
        int32_t category;
        bool up;
        int16_t start, available;
        int32_t step;
        int16_t after;
    };
    const Case cases[] = {
        {"espionage up by the step", ACTCAT_POLITICAL, true, 100, 0, 7, 107},
        {"espionage up stops at 30000", ACTCAT_POLITICAL, true, 29998, 0, 5, 30000},
        {"espionage down stops at 0", ACTCAT_POLITICAL, false, 3, 0, -5, 0},
        {"missiles up stop at the warheads", ACTCAT_NUCLEAR, true, 2, 3, 5, 3},
        {"missiles down by the step", ACTCAT_NUCLEAR, false, 3, 3, -2, 1},
    };
    TSpinArrows* spin = AIDBOX_AmountSpin;
    ASSERT_NE(spin, nullptr);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        AIDBOX_Category = c.category;
        TCountryAssets a;
        DecodeCountryAssets(CUR_AssetRec, &a);
        a.EspionageSpent[0] = c.category == ACTCAT_POLITICAL ? c.start : 0; // slot 0 is the U.S.
        EncodeCountryAssets(&a, CUR_AssetRec);
        NukeWarheadsChosen = c.category == ACTCAT_NUCLEAR ? c.start : 0;
        MissilesAvailable = c.available;
        GUI_PressedControl = &spin->Head;
        spin->Head.State = c.up ? CS_SPINUP : CS_SPINDOWN;
        EspionageSpin_PRESS();
        EXPECT_EQ(AIDBOX_Amount, c.start);
        EXPECT_EQ(AIDBOX_AmountMax, c.category == ACTCAT_NUCLEAR ? c.available : 30000);
        AIDBOX_Step = c.step;
        if (c.up) EspionageSpin_UP();
        else EspionageSpin_DOWN();
        EspionageSpin_RELEASE();
        DecodeCountryAssets(CUR_AssetRec, &a);
        if (c.category == ACTCAT_NUCLEAR) EXPECT_EQ(NukeWarheadsChosen, c.after);
        else EXPECT_EQ(a.EspionageSpent[0], c.after);
    }
    GUI_PressedControl = nullptr;
    NukeWarheadsChosen = 0;
}

TEST_F(CommandBox, OrdersThatChangeNothingQueueNothing)
{
    // Commit Espionage without moving the amount.
    OpenCommandBox();
    Play(Category(ACTCAT_POLITICAL) + Entry(1));
    EXPECT_EQ(GameState.CurrentAction, ACT_ESPIONAGE);
    EXPECT_EQ(AIDBOX_AmountSpin->Head.State, CS_NORMAL);
    Play(Commit());
    EXPECT_EQ(QSTUFF_QueueCount, 0);
    // A nuclear strike of no missiles.
    OpenCommandBox();
    Play(Category(ACTCAT_NUCLEAR) + Entry(2));
    EXPECT_EQ(GameState.CurrentAction, ACT_NUCLEAR_STRIKE);
    Play(Commit());
    EXPECT_EQ(QSTUFF_QueueCount, 0);
    // Exit leaves without an order.
    OpenCommandBox();
    Play(Category(ACTCAT_SOCIAL) + Entry(3) + Exit());
    EXPECT_EQ(ActionPanelShown, 0);
    EXPECT_EQ(GameState.CurrentAction, -1);
    EXPECT_EQ(QSTUFF_QueueCount, 0);
}

TEST_F(CommandBox, TheUSIsNoTarget)
{
    SelectCountry(US_COUNTRY);
    GameState.CurrentCountry = US_COUNTRY;
    OpenCommandBox();
    Play(Category(ACTCAT_SOCIAL) + "wait 1500\n");
    EXPECT_EQ(ActionPanelShown, 0);
    EXPECT_EQ(AIDBOX_AidWindowShown, 1);
    CloseCommandBox();
    EXPECT_EQ(AIDBOX_AidWindowShown, 0);
}

TEST_F(CommandBox, OnTheOverviewTheOpenBoxHidesItsButtonsAndGivesThemBack)
{
    // The overview's four buttons: the statistics pair is hidden with the
    // box always, before and after only while a summary shows them.
    TPushButton* buttons[4] = {};
    TPushButton** globals[4] = {&MAP_CountryStatsButton, &MAP_USStatsButton, &MAP_BeforeButton, &MAP_AfterButton};
    for (int i = 0; i < 4; ++i)
        *globals[i] = buttons[i] = NewPushButton(CS_NORMAL, 107, 65, 17, 17, nullptr, nullptr, nullptr);
    const int32_t screen = GameState.ScreenCode;
    const uint8_t summary = SUM_Active;
    struct Case {
        int32_t screenCode;
        uint8_t summary;
        int open[4];
    } cases[] = {
        {SCREEN_COUNTRY_VIEW, 0, {CS_HIDDEN, CS_HIDDEN, CS_NORMAL, CS_NORMAL}},
        {SCREEN_COUNTRY_VIEW, 1, {CS_HIDDEN, CS_HIDDEN, CS_HIDDEN, CS_HIDDEN}},
        {SCREEN_WORLD_VIEW, 1, {CS_NORMAL, CS_NORMAL, CS_NORMAL, CS_NORMAL}},
    };
    for (const Case& c : cases) {
        GameState.ScreenCode = c.screenCode;
        SUM_Active = c.summary;
        OpenCommandBox();
        for (int i = 0; i < 4; ++i) EXPECT_EQ(buttons[i]->Head.State, c.open[i]) << c.screenCode << "/" << i;
        CloseCommandBox();
        for (int i = 0; i < 4; ++i) EXPECT_EQ(buttons[i]->Head.State, CS_NORMAL) << c.screenCode << "/" << i;
    }
    GameState.ScreenCode = screen;
    SUM_Active = summary;
    for (int i = 0; i < 4; ++i) {
        FreeButton(buttons[i]);
        *globals[i] = nullptr;
    }
}

TEST_F(CommandBox, TheAidWindowDrawsItsFooterAndKeepsTheColumnUnderItsButtons)
{
    std::vector<TRleImage*> images(VV_IMAGE_COUNT, nullptr);
    const std::string archive = std::string(VV_GAMEDIR) + "/vvimages.rle";
    ASSERT_EQ(LoadImageFile(archive.c_str(), images.data(), 0, VV_IMAGE_COUNT, 0), VV_IMAGE_COUNT);
    TRleImage* footer = GUI_Images[119];
    GUI_Images[119] = images[119];
    auto* social = reinterpret_cast<TPushButton*>(AIDBOX_CategoryButtons[ACTCAT_SOCIAL]);
    SetButtonImages(social, images[73], images[74], images[75]);
    SetButtonSaveUnder(social);
    std::memset(MW_ScreenPixels, 9, sizeof MW_ScreenPixels);

    OpenCommandBox();
    // The column (8, 57) to (72, 321) in colour 23; the footer from (0, 321):
    // its readout field black on rows 24..39, over x 0..89 (the archive's
    // darkest grey, 232: colour 0 is see-through in a picture).
    EXPECT_EQ(MW_ScreenPixels[100 * 640 + 9], 23);
    EXPECT_EQ(MW_ScreenPixels[(321 + 30) * 640 + 45], 232);
    EXPECT_NE(MW_ScreenPixels[(321 + 60) * 640 + 45], 9) << "the footer covers the window's foot";
    // The screen kept under the button is the painted column, not what lay
    // there before the box opened: its see-through corner shows 23 after a
    // redraw in another state.
    const int cx = social->Head.X, cy = social->Head.Y;
    EXPECT_EQ(MW_ScreenPixels[cy * 640 + cx], 23);
    DrawControl(&social->Head, CS_HOVER);
    DrawControl(&social->Head, CS_NORMAL);
    EXPECT_EQ(MW_ScreenPixels[cy * 640 + cx], 23);
    CloseCommandBox();
    EXPECT_EQ(MW_ScreenPixels[(321 + 30) * 640 + 45], 9) << "the screen under the window is back";

    SetButtonImages(social, nullptr, nullptr, nullptr);
    DropButtonSaveUnder(social);
    GUI_Images[119] = footer;
    for (TRleImage* im : images) FreeImage(im);
}

// The aid chart sorts the givers and stands the four largest as bars on
// y 249, over x 158 + 23 i to 169 + 23 i, in colours 20, 26, 2 and 4: a bar
// reaches up h = amount x 50 / the largest (integer division), over a grid of
// colour 38 at y 200 to 240. With the four largest all 0 every bar has h = 1.
TEST_F(CommandBox, TheAidChartsBarsStandByTheirShareOfTheLargest)
{
    auto px = [](int x, int y) { return int(MW_ScreenPixels[y * 640 + x]); };
    int16_t amounts[15] = {25, 100, 0, 50}, countries[15];
    for (int i = 0; i < 15; ++i) countries[i] = int16_t(i);
    DrawAidChart(amounts, countries);
    EXPECT_EQ(amounts[0], 100);
    EXPECT_EQ(countries[0], 1);
    EXPECT_EQ(countries[3], 2);
    // 100, 50, 25 and 0 of 100: 50, 25, 12 and 0.
    const int colours[4] = {20, 26, 2, 4}, heights[4] = {50, 25, 12, 0};
    for (int i = 0; i < 4; ++i) {
        SCOPED_TRACE(i);
        const int left = 158 + 23 * i, right = 169 + 23 * i, c = colours[i];
        EXPECT_EQ(px(left, 249), c);
        EXPECT_EQ(px(right, 249), c);
        EXPECT_NE(px(right + 1, 249), c);
        EXPECT_EQ(px(left + 5, 249 - heights[i]), c);
        EXPECT_NE(px(left + 5, 248 - heights[i]), c);
    }
    // The grid shows beside the bars on the box's own ground.
    EXPECT_EQ(px(155, 200), 38);
    EXPECT_EQ(px(243, 240), 38);
    EXPECT_EQ(px(155, 205), 0);

    int16_t zeros[15] = {};
    DrawAidChart(zeros, countries);
    for (int i = 0; i < 4; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(px(163 + 23 * i, 248), colours[i]);
        EXPECT_NE(px(163 + 23 * i, 247), colours[i]);
    }
}

// The aid budget window's money readout, right-aligned ending at (85, 347)
// on its top row in colour 255: the kind's U.S. budget line in millions up
// to 1,000,000 x 1,000,000 dollars, in billions above, each truncated.
TEST_F(CommandBox, TheAidMoneyReadoutShowsMillionsUpToATrillionDollars)
{
    // The readout's ink left of the window (x below 99).
    constexpr Area READOUT{0, 340, 98, 365};
    constexpr double MIL = 1000000.0, TRILLION = MIL * MIL;
    // Each kind reads its own line of the U.S. budget (Humanitarian 2,
    // Economic 1, Intelligence 4, Military 0, Nuclear 3); the others hold
    // 7 million.
    struct Case {
        int16_t kind;
        int line;
        double dollars;
        const char* text;
    };
    const Case cases[] = {
        {AID_HUMANITARIAN, 2, 999999, "$0M"},        // 0.999999 million, truncated
        {AID_ECONOMIC, 1, MIL, "$1M"},
        {AID_INTELLIGENCE, 4, 2 * MIL - 1, "$1M"},   // 1.999999 million
        {AID_MILITARY, 0, TRILLION, "$1,000,000M"},  // not above 10^12: 10^12 / 10^6
        {AID_NUCLEAR, 3, TRILLION + 1, "$1,000B"},   // above it: 1000.000000001 billion
        {AID_HUMANITARIAN, 2, 2.5 * TRILLION, "$2,500B"},
        {AID_MILITARY, 0, 0, "$0M"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        for (int line = 0; line < 5; ++line) CUR_USBudget[line] = 7 * MIL;
        CUR_USBudget[c.line] = c.dollars;
        SelectedAidKind = c.kind;
        // The longest readout first: the new one is written over a cleared place.
        DrawAidMoney(TRILLION);
        ShowAidBudgetWindow(1);
        const std::vector<uint8_t> shown = Ink(READOUT, {255});
        EXPECT_NE(std::count(shown.begin(), shown.end(), 255), 0);
        EXPECT_TRUE(shown == Written({{85, 347, MW_ALIGN_RIGHT, MW_ALIGN_TOP, 255, c.text}}, READOUT, {255}));
        EXPECT_EQ(AidBudgetKind, c.kind);
        CloseAidBudgetWindow();
    }
}

// The aid budget window as the player reads it: the country's name cut to
// 21 characters and the kind's name on top, centred; the givers of the kind,
// largest first, in rows from y 262 (colours 20, 26, 2, 4), the last three
// ten pixels lower (colour 50), names cut to 16 characters and amounts
// right-aligned at x 291; the arrow to the readout; the window's frames in
// colours 6, 9, 9 and 11 and the chart box's in 235.
TEST_F(CommandBox, TheAidBudgetWindowShowsTheCountryTheKindAndTheGivers)
{
    auto rename = [](int c, const char* name) {
        std::free(WORLD_CountryNames[c]);
        WORLD_CountryNames[c] = strdup(name);
    };
    rename(12, "Abcdefghijklmnopqrstuvwxy"); // 25 characters
    rename(103, "Zyxwvutsrqponmlkjihg");     // 20
    // Military aid to country 12 by major-power slot (slot 0 the U.S., slot i
    // country 100 + i); every other kind 7 from each power.
    TCountryAssets a;
    DecodeCountryAssets(CUR_AssetBackup, &a);
    for (auto& kind : a.Aid) std::fill(std::begin(kind), std::end(kind), int16_t(7));
    const int16_t military[15] = {5, 0, 70, 40, 0, 0, 1, 2, 3, 0, 0, 0, 0, 0, 9999};
    std::copy(military, military + 15, a.Aid[AID_MILITARY]);
    EncodeCountryAssets(&a, CUR_AssetBackup);
    auto px = [](int x, int y) { return int(MW_ScreenPixels[y * 640 + x]); };
    std::memset(MW_ScreenPixels, 77, 640 * 480);
    SelectedAidKind = AID_MILITARY;
    ShowAidBudgetWindow(1);
    // Largest first: 9999 (from the last slot, fourteen places up), 70, 40
    // and 5 with bars, then 3, 2 and 1.
    constexpr int L = MW_ALIGN_LEFT, C = MW_ALIGN_CENTER, R = MW_ALIGN_RIGHT, B = MW_ALIGN_BASELINE;
    const std::vector<Shown> texts = {
        {199, 159, C, B, 20, "Abcdefghijklmnopqrstu"},
        {199, 169, C, B, 4, "Military Aid"},
        {108, 262, L, B, 20, "Country114"},
        {291, 262, R, B, 20, "$9,999"},
        {108, 272, L, B, 26, "Country102"},
        {291, 272, R, B, 26, "$70"},
        {108, 282, L, B, 2, "Zyxwvutsrqponmlk"},
        {291, 282, R, B, 2, "$40"},
        {108, 292, L, B, 4, "Country162"},
        {291, 292, R, B, 4, "$5"},
        {108, 312, L, B, 50, "Country108"},
        {291, 312, R, B, 50, "$3"},
        {108, 322, L, B, 50, "Country107"},
        {291, 322, R, B, 50, "$2"},
        {108, 332, L, B, 50, "Country106"},
        {291, 332, R, B, 50, "$1"},
        {108, 352, L, B, 20, "<-- Amount remaining in"},
        {108, 362, L, B, 20, "    selected aid budget"},
    };
    EXPECT_TRUE(WindowText() == WindowText(texts));
    // The frames from the inside out, on the top edge and the right.
    EXPECT_EQ(px(150, 148), 6);
    EXPECT_EQ(px(150, 147), 9);
    EXPECT_EQ(px(150, 146), 9);
    EXPECT_EQ(px(150, 145), 11);
    EXPECT_EQ(px(150, 144), 77);
    EXPECT_EQ(px(297, 300), 6);
    EXPECT_EQ(px(300, 300), 11);
    EXPECT_EQ(px(200, 190), 235);
    EXPECT_EQ(px(152, 220), 235);
    EXPECT_EQ(px(110, 180), 0) << "the window's ground";
    // Another kind drawn over it keeps the screen saved first, which closing
    // gives back.
    SelectedAidKind = AID_ECONOMIC;
    ShowAidBudgetWindow(0);
    CloseAidBudgetWindow();
    EXPECT_EQ(AidBudgetShown, 0);
    for (auto [x, y] : {std::pair{99, 145}, {110, 180}, {150, 148}, {200, 190}, {300, 369}})
        EXPECT_EQ(px(x, y), 77) << x << "," << y;
}

// Without a current country the window says so where the list would be,
// and writes no money; country 0 is a country like any other: its title,
// and the powers in their slots' order, as they all give nothing.
TEST_F(CommandBox, TheAidBudgetWindowWithoutACountrySaysSo)
{
    constexpr int L = MW_ALIGN_LEFT, C = MW_ALIGN_CENTER, R = MW_ALIGN_RIGHT, B = MW_ALIGN_BASELINE;
    struct Case {
        int16_t country;
        std::vector<Shown> texts;
        bool money;
    };
    const Case cases[] = {
        {-1,
         {{199, 169, C, B, 4, "Humanitarian Aid"},
          {108, 262, L, B, 4, "The selected country"},
          {108, 272, L, B, 4, "is invalid or has no"},
          {108, 282, L, B, 4, "information available."}},
         false},
        {0,
         {{199, 159, C, B, 20, "Country0"},
          {199, 169, C, B, 4, "Humanitarian Aid"},
          {108, 262, L, B, 20, "Country162"},
          {291, 262, R, B, 20, "$0"},
          {108, 272, L, B, 26, "Country101"},
          {291, 272, R, B, 26, "$0"},
          {108, 282, L, B, 2, "Country102"},
          {291, 282, R, B, 2, "$0"},
          {108, 292, L, B, 4, "Country103"},
          {291, 292, R, B, 4, "$0"},
          {108, 312, L, B, 50, "Country104"},
          {291, 312, R, B, 50, "$0"},
          {108, 322, L, B, 50, "Country105"},
          {291, 322, R, B, 50, "$0"},
          {108, 332, L, B, 50, "Country106"},
          {291, 332, R, B, 50, "$0"},
          {108, 352, L, B, 20, "<-- Amount remaining in"},
          {108, 362, L, B, 20, "    selected aid budget"}},
         true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.country);
        if (c.country >= 0) SelectCountry(c.country);
        GameState.CurrentCountry = c.country;
        std::memset(MW_ScreenPixels, 77, 640 * 480);
        SelectedAidKind = AID_HUMANITARIAN;
        ShowAidBudgetWindow(1);
        EXPECT_TRUE(WindowText() == WindowText(c.texts));
        EXPECT_EQ(MW_ScreenPixels[350 * 640 + 80] != 77, c.money) << "the readout's place";
        CloseAidBudgetWindow();
    }
}

// A bar stands h = amount x 50 / the largest high, unless the four largest
// span nothing: with base = trunc(smallest of them x 0.9 + 0.5), a range
// (largest - base) not above 0 makes every bar one pixel.
TEST_F(CommandBox, TheAidChartsBarsAreOnePixelWhenTheLargestFourSpanNothing)
{
    auto px = [](int x, int y) { return int(MW_ScreenPixels[y * 640 + x]); };
    struct Case {
        int16_t amounts[5];
        int heights[4];
    };
    const Case cases[] = {
        {{5, 5, 5, 5, 0}, {1, 1, 1, 1}},     // base trunc(4.5 + 0.5) = 5, range 0; the fifth not counted
        {{6, 6, 6, 6, 0}, {50, 50, 50, 50}}, // base trunc(5.4 + 0.5) = 5, range 1: 6 x 50 / 6
        {{5, 5, 5, 0, 0}, {50, 50, 50, 0}},  // base trunc(0.5) = 0, range 5
    };
    const int colours[4] = {20, 26, 2, 4};
    for (const Case& c : cases) {
        int16_t amounts[15] = {}, countries[15];
        std::copy(c.amounts, c.amounts + 5, amounts);
        for (int i = 0; i < 15; ++i) countries[i] = int16_t(100 + i);
        DrawAidChart(amounts, countries);
        for (int i = 0; i < 4; ++i) {
            SCOPED_TRACE(testing::Message() << c.amounts[0] << c.amounts[1] << c.amounts[2] << c.amounts[3] << " bar "
                                            << i);
            // h = 0 still paints the bar's foot row.
            const int top = 249 - c.heights[i];
            EXPECT_EQ(px(163 + 23 * i, top), colours[i]);
            EXPECT_NE(px(163 + 23 * i, top - 1), colours[i]);
        }
    }
}

// The chart redrawn alone, as an aid arrow's release redraws it, first clears
// its list: no name or amount of the list before shows beside the new one.
TEST_F(CommandBox, TheAidChartRedrawnAloneClearsItsList)
{
    std::free(WORLD_CountryNames[103]);
    WORLD_CountryNames[103] = strdup("Zyxwvutsrqponmlkjihg");
    int16_t amounts[15] = {0, 0, 0, 9999, 70, 40, 5, 3, 2, 1}, countries[15];
    for (int i = 0; i < 15; ++i) countries[i] = int16_t(100 + i);
    std::memset(MW_ScreenPixels, 0, 640 * 480);
    DrawAidChart(amounts, countries);
    // Now all give nothing: the powers in their order, slots 0 to 6.
    int16_t none[15] = {};
    for (int i = 0; i < 15; ++i) countries[i] = int16_t(100 + i);
    DrawAidChart(none, countries);
    constexpr int L = MW_ALIGN_LEFT, R = MW_ALIGN_RIGHT, B = MW_ALIGN_BASELINE;
    const std::vector<Shown> texts = {
        {108, 262, L, B, 20, "Country100"}, {291, 262, R, B, 20, "$0"},
        {108, 272, L, B, 26, "Country101"}, {291, 272, R, B, 26, "$0"},
        {108, 282, L, B, 2, "Country102"},  {291, 282, R, B, 2, "$0"},
        {108, 292, L, B, 4, "Zyxwvutsrqponmlk"}, {291, 292, R, B, 4, "$0"},
        {108, 312, L, B, 50, "Country104"}, {291, 312, R, B, 50, "$0"},
        {108, 322, L, B, 50, "Country105"}, {291, 322, R, B, 50, "$0"},
        {108, 332, L, B, 50, "Country106"}, {291, 332, R, B, 50, "$0"},
        {108, 352, L, B, 20, "<-- Amount remaining in"},
        {108, 362, L, B, 20, "    selected aid budget"},
    };
    EXPECT_TRUE(WindowText() == WindowText(texts));
}

TEST_F(CommandBox, TheAidWindowWidensTheEdgeAndTheBudgetWindowFollowsTheHover)
{
    THotSpot edge{};
    edge.Head.W = 5;
    MAP_EdgeZone = &edge;
    OpenCommandBox();
    EXPECT_EQ(edge.Head.W, 96);
    // Resting on the third aid spin (intelligence) shows its budget window.
    Play("wait 30\nmove 61 " + std::to_string(48 + 9 + 13 + 52 * 2 + 6) + "\nwait 30\n");
    EXPECT_EQ(AidBudgetShown, 1);
    EXPECT_EQ(SelectedAidKind, AID_INTELLIGENCE);
    // The send button names the country the package goes to.
    GameState.StatusHelpOn = 1;
    ShowObjectHelp(nullptr, FindControlAt(GUI_ScreenStack, 69, 48 + 277 + 13));
    EXPECT_EQ(std::string(StatusText), std::string("Send Aid Package to ") + CountryName(12));
    CloseAidBudgetWindow();
    CloseCommandBox();
    EXPECT_EQ(edge.Head.W, 5);
    MAP_EdgeZone = nullptr;
}
} // namespace
