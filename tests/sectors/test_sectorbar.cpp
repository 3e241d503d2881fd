// The controls every sector screen carries: made once by the Event Vortex's
// builder, added to other screens, the jump bar's presses, and the virtual
// host panel over its corner.
#include <cmath>
#include <vector>

#include "sectors/sectorservices.h"
#include "sectors/screen_fixture.h"
#include "shell/clock.h"
#include "shell/msgbox.h"
#include "sim/CRISIS.h"
#include "sim/ELECTION.h"
#include "sim/simworld.h"

namespace {

std::vector<int>& Calls()
{
    static std::vector<int> calls;
    return calls;
}

class SectorBar : public SectorScreenTest {
protected:
    void SetUp() override
    {
        SectorScreenTest::SetUp();
        Calls().clear();
    }
};

bool OnScreen(TScreen* s, const void* c)
{
    for (int i = 0; i < s->ControlCount; ++i)
        if (s->Controls[i] == c) return true;
    return false;
}

bool ZoneOnScreen(TScreen* s, const THotSpot* h)
{
    for (int i = 0; i < s->ZoneCount; ++i)
        if (s->Zones[i] == h) return true;
    return false;
}

TEST_F(SectorBar, VortexScreenIsSecondOnTheStackWithTheSharedControls)
{
    BuildVortexButtons();
    ASSERT_EQ(GUI_ScreenStack->Count, 2);
    TScreen* v = StackScreen(1);
    ASSERT_NE(VORTEX_JumpBar, nullptr);
    for (const void* c : {(const void*)VORTEX_JumpBar, (const void*)MAP_CallButtonGroup,
                          (const void*)VORTEX_VirtualHostWindow, (const void*)VORTEX_ConfirmWindow,
                          (const void*)VORTEX_NoticeWindow, (const void*)VORTEX_LocatorWindow,
                          (const void*)VORTEX_InterruptWindow, (const void*)VORTEX_InvestigationWindow})
        EXPECT_TRUE(OnScreen(v, c));
    ASSERT_EQ(v->ZoneCount, 3);
    EXPECT_EQ(v->Zones[0], VORTEX_AlarmStrip);
    EXPECT_EQ(v->Zones[1], VORTEX_StatusStrip);
    EXPECT_EQ(v->Zones[2], VORTEX_VirtualHostCorner);
    EXPECT_EQ(VORTEX_AlarmStrip->Head.State, CS_HIDDEN);
    EXPECT_EQ(VORTEX_StatusStrip->Head.State, CS_SELECTED);
    EXPECT_EQ(VORTEX_VirtualHostCorner->Head.State, CS_INVISIBLE);
    EXPECT_STREQ(GetControlText(&VORTEX_VirtualHostCorner->Head), "Virtual Host");

    // The seven jump points where the sector screens' art has them; the
    // vortex's is the selected one.
    struct Want {
        int x, y, w, h;
        const char* help;
        const char* selected;
    };
    const Want want[JUMP_COUNT] = {
        {548, 48, 54, 39, "Event Vortex Jump Point", "Event Vortex"},
        {561, 13, 27, 22, "Maps Jump Point", "Maps Sector"},
        {600, 31, 21, 26, "CIA World FactBook Jump Point", "CIA World FactBook"},
        {600, 73, 22, 25, "U.S. Budget Jump Point", "U.S. Budget"},
        {561, 96, 27, 21, "System Menu Jump Point (includes Program Exit)", "System Menu"},
        {527, 74, 22, 25, "War Room Jump Point", "War Room"},
        {527, 31, 22, 27, "Advisors' Jump Point", "Advisors' Sector"},
    };
    ASSERT_EQ(VORTEX_JumpBar->Head.X, JUMP_COUNT);
    for (int i = 0; i < JUMP_COUNT; ++i) {
        TControl& m = VORTEX_JumpBar->Members[i]->Head;
        EXPECT_EQ(m.X, want[i].x) << i;
        EXPECT_EQ(m.Y, want[i].y) << i;
        EXPECT_EQ(m.W, want[i].w) << i;
        EXPECT_EQ(m.H, want[i].h) << i;
        EXPECT_STREQ(GetControlText(&m), want[i].help);
        EXPECT_STREQ(GetControlSelectedText(&m), want[i].selected);
    }
    EXPECT_EQ(GetRadioIndex(VORTEX_JumpBar), JUMP_VORTEX);

    // Six call buttons at y 430 that may all be unselected.
    ASSERT_EQ(MAP_CallButtonGroup->Head.X, 6);
    const int x[6] = {17, 179, 246, 309, 374, 438}, w[6] = {50, 49, 42, 42, 42, 42};
    for (int i = 0; i < 6; ++i) {
        TControl& b = MAP_CallButtonGroup->Members[i]->Head;
        EXPECT_EQ(b.X, x[i]);
        EXPECT_EQ(b.W, w[i]);
        EXPECT_EQ(b.Y, 430);
        EXPECT_EQ(b.H, 44);
    }
    EXPECT_EQ(GetRadioIndex(MAP_CallButtonGroup), -1);
}

// The vortex's own buttons where its art has them, the week scale chosen
// before the vortex was ever opened, and its windows' sizes.
TEST_F(SectorBar, TheVortexsOwnControlsAndWindows)
{
    BuildVortexButtons();
    TScreen* v = StackScreen(1);
    struct Want {
        TPushButton* b;
        int x, y, w, h, state;
        const char* help;
    };
    const Want want[] = {
        {VORTEX_DayButton, 350, 65, 17, 17, CS_NORMAL, "Time Scale = Show Events per Day"},
        {VORTEX_WeekButton, 350, 83, 17, 17, CS_SELECTED, "Time Scale = Show Events per Week"},
        {VORTEX_MonthButton, 350, 101, 17, 17, CS_NORMAL, "Time Scale = Show Events per Month"},
        {VORTEX_ForwardButton, 302, 94, 37, 35, CS_NORMAL, "Move Events Forward in Time"},
        {VORTEX_BackwardButton, 302, 57, 36, 34, CS_NORMAL, "Move Events Backward in Time"},
        {VORTEX_LocatorButton, 275, 83, 17, 17, CS_NORMAL, "Country Locator"},
        {VORTEX_NextButton, 407, 305, 31, 22, CS_NORMAL, "Move To Next Event"},
        {VORTEX_PrevButton, 360, 305, 47, 22, CS_NORMAL, "Move To Previous Event"},
        {VORTEX_DetailsButton, 285, 254, 65, 66, CS_INVISIBLE, "Display Event Details"},
    };
    for (const Want& c : want) {
        ASSERT_NE(c.b, nullptr) << c.help;
        TControl& h = c.b->Head;
        EXPECT_EQ(h.X, c.x) << c.help;
        EXPECT_EQ(h.Y, c.y) << c.help;
        EXPECT_EQ(h.W, c.w) << c.help;
        EXPECT_EQ(h.H, c.h) << c.help;
        EXPECT_EQ(h.State, c.state) << c.help;
        EXPECT_STREQ(GetControlText(&h), c.help);
    }
    EXPECT_EQ(GetRadioSelection(VORTEX_TimeScaleGroup), VORTEX_WeekButton);
    EXPECT_TRUE(OnScreen(v, VORTEX_TimeScaleGroup));

    struct Size {
        TWindow* w;
        int width, height;
    };
    const TVortexCrisisWindows& cw = VORTEX_CrisisWindows;
    for (const Size& s : {Size{VORTEX_DetailsWindow, 500, 225}, Size{cw.Option, 400, 86}, Size{cw.Foreign, 450, 226},
                          Size{cw.Own, 450, 186}, Size{VORTEX_HistoryWindow, 540, 200}}) {
        ASSERT_NE(s.w, nullptr);
        EXPECT_EQ(s.w->Head.W, s.width);
        EXPECT_EQ(s.w->Head.H, s.height);
        EXPECT_EQ(s.w->Head.State, CS_HIDDEN);
        EXPECT_TRUE(OnScreen(v, s.w)) << s.width << " x " << s.height;
    }
    // The options' buttons carry their names as help texts.
    EXPECT_STREQ(GetControlText(&cw.ForeignButtons[0]->Head), "Leak Event Information to Press");
    EXPECT_STREQ(GetControlText(&cw.ForeignButtons[6]->Head), "Issue U.S. Nuclear Threat");
    EXPECT_STREQ(GetControlText(&cw.OwnButtons[0]->Head), "Stop/Cancel Action");
    EXPECT_STREQ(GetControlText(&cw.OwnButtons[4]->Head), "Pull Out U.S. Operatives");
}

TEST_F(SectorBar, OtherScreensCarryTheSameControlsMadeOnce)
{
    BuildVortexButtons();
    TRadioGroup* bar = VORTEX_JumpBar;
    BuildVortexButtons(); // a second call makes nothing new
    EXPECT_EQ(GUI_ScreenStack->Count, 2);
    EXPECT_EQ(VORTEX_JumpBar, bar);

    TScreen* other = NewScreen();
    ASSERT_EQ(PushScreen(GUI_ScreenStack, other), 0);
    AddSectorBar(other);
    AddSectorWindows(other);
    for (const void* c : {(const void*)VORTEX_JumpBar, (const void*)MAP_CallButtonGroup,
                          (const void*)VORTEX_VirtualHostWindow, (const void*)VORTEX_ConfirmWindow,
                          (const void*)VORTEX_NoticeWindow, (const void*)VORTEX_ViewerWindow,
                          (const void*)VORTEX_LocatorWindow, (const void*)VORTEX_InterruptWindow,
                          (const void*)VORTEX_InvestigationWindow, (const void*)VORTEX_EvidenceWindow,
                          (const void*)VORTEX_SuspectWindow})
        EXPECT_TRUE(OnScreen(other, c));
    for (const THotSpot* h : {VORTEX_AlarmStrip, VORTEX_StatusStrip, VORTEX_VirtualHostCorner})
        EXPECT_TRUE(ZoneOnScreen(other, h));
    // The interrupt window carries its two answers.
    EXPECT_STREQ(GetControlText(&VORTEX_InterruptAccept->Head), "Let's Talk");
    EXPECT_STREQ(GetControlText(&VORTEX_InterruptDecline->Head), "Try Me Later");
}

TEST_F(SectorBar, JumpPointsOpenOnlySectorsThatHaveAScreen)
{
    BuildVortexButtons();
    SECTOR_Port.MapsJumpPoint_CLICK = [](TControl*) { Calls().push_back(JUMP_MAPS); };
    SECTOR_Port.SystemJumpPoint_CLICK = [](TControl*) { Calls().push_back(JUMP_SYSTEM); };
    SelectScreen(GUI_ScreenStack, 1);
    GameState.ScreenCode = 100;

    // The maps sector has no screen yet: the press changes nothing and the
    // vortex keeps its member.
    Script("click 570 20\nwait 50\n");
    RunLoop();
    EXPECT_TRUE(Calls().empty());
    EXPECT_EQ(GetRadioIndex(VORTEX_JumpBar), JUMP_VORTEX);

    // With a maps screen the same press jumps; the system sector always can.
    MAP_SectorScreen = NewScreen();
    Script("click 570 20\nwait 50\nclick 570 100\nwait 50\n");
    RunLoop();
    std::free(MAP_SectorScreen);
    MAP_SectorScreen = nullptr;
    EXPECT_EQ(Calls(), (std::vector<int>{JUMP_MAPS, JUMP_SYSTEM}));
}

TEST_F(SectorBar, VirtualHostPanelStopsTheClockAndPutsBackWhatItFound)
{
    BuildVortexButtons();
    SECTOR_Port.PauseAdvisorAnimation = [](int16_t resume) { Calls().push_back(resume); };
    for (uint8_t running : {uint8_t(1), uint8_t(0)}) {
        SetClockRunning(running);
        OpenVortexHostPanel();
        EXPECT_EQ(VirtualHostOpen, 1);
        EXPECT_EQ(GameState.ClockIsRunning, 0);
        OpenVortexHostPanel(); // resting on the corner opens it once
        CloseVortexHostPanel();
        EXPECT_EQ(VirtualHostOpen, 0);
        EXPECT_EQ(GameState.ClockIsRunning, running);
    }
    // The advisor's animation is paused and resumed once per opening.
    EXPECT_EQ(Calls(), (std::vector<int>{0, 1, 0, 1}));
}

// The advisors' idle gestures are allowed again, or not, as they were when
// the panel opened, whatever changed the flag while it was open.
TEST_F(SectorBar, VirtualHostPanelPutsBackTheNervousGestures)
{
    BuildVortexButtons();
    const struct {
        uint8_t atOpen, whileOpen;
    } cases[] = {{1, 0}, {0, 1}, {1, 1}, {0, 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << int(c.atOpen) << " then " << int(c.whileOpen));
        ADV_NervousGestures = c.atOpen;
        OpenVortexHostPanel();
        ADV_NervousGestures = c.whileOpen;
        CloseVortexHostPanel();
        EXPECT_EQ(ADV_NervousGestures, c.atOpen);
    }
    ADV_NervousGestures = 0;
}

TEST_F(SectorBar, VirtualHostTexts)
{
    // A level that is not a number names the lower end, as one below 1 does.
    EXPECT_STREQ(PeaceLevelName(std::nan("")), "Pure Anarchy");
    struct {
        int16_t speed;
        const char* text;
    } clock[] = {{0, "Clock has Stopped"},    {1, "1 Hour per Second"},   {2, "2 Hours per Second"},
                 {4, "4 Hours per Second"},   {8, "8 Hours per Second"},  {24, "1 Day per Second"},
                 {48, "2 Days per Second"},   {168, "1 Week per Second"}, {336, "2 Weeks per Second"},
                 {672, "1 Month per Second"}, {3, ""}};
    for (auto& c : clock) EXPECT_STREQ(ClockSpeedText(c.speed), c.text) << c.speed;
    // The level is truncated; outside 1..6 the nearest end.
    struct {
        double level;
        const char* name;
    } peace[] = {{0.5, "Pure Anarchy"}, {1.0, "Pure Anarchy"}, {1.99, "Pure Anarchy"}, {2.0, "Hot War"},
                 {3.5, "Cold War"},     {4.0, "Cold Peace"},   {5.9, "Stable Peace"},  {6.0, "Global Peace"},
                 {6.99, "Global Peace"}, {9.0, "Global Peace"}};
    for (auto& p : peace) EXPECT_STREQ(PeaceLevelName(p.level), p.name) << p.level;
}

// The panel as drawn against the same text written on the window's ground:
// on election day the days read "ELECTION DAY" at (158, 176) in colour 4,
// and the clock speed stands right-aligned at the width less 14, y 156.
TEST_F(SectorBar, ThePanelReadsElectionDayAndTheClockSpeed)
{
    BuildVortexButtons();
    GameState.ElectionsOn = 1;
    for (int d = 0; d < 1500 && DaysToElection() != 0; ++d) GameState.GameSeconds = uint32_t(d) * 86400u;
    ASSERT_EQ(DaysToElection(), 0);
    GameState.ClockSpeed = 48;
    OpenVortexHostPanel();
    TWindow* w = VORTEX_VirtualHostWindow;
    ASSERT_NE(w, nullptr);
    DrawVirtualHostPanel();
    auto strip = [&](int x1, int x2, int y) {
        std::vector<uint8_t> px;
        for (int yy = w->Head.Y + y; yy < w->Head.Y + y + 12; ++yy)
            for (int xx = w->Head.X + x1; xx < w->Head.X + x2; ++xx) px.push_back(MW_ScreenPixels[size_t(yy) * 640 + size_t(xx)]);
        return px;
    };
    auto rewrite = [&](int x1, int x2, int y, int at, const char* text, int colour, int align) {
        MW_PenColor(uint8_t(w->BackColour));
        MW_PaintRect(w->Head.X + x1, w->Head.Y + y, w->Head.X + x2, w->Head.Y + y + 12);
        MW_TextAlign(align, MW_ALIGN_TOP);
        WindowText(w, at, y, text, colour);
        MW_TextAlign(MW_ALIGN_LEFT, MW_ALIGN_TOP);
    };
    const auto days = strip(158, 158 + 13 * 8, 176);
    rewrite(158, 158 + 13 * 8, 176, 158, "ELECTION DAY", 4, MW_ALIGN_LEFT);
    EXPECT_TRUE(days == strip(158, 158 + 13 * 8, 176));
    const int right = w->Head.W - 14;
    const auto speed = strip(right - 20 * 8, right + 2, 156);
    rewrite(right - 20 * 8, right + 2, 156, right, "2 Days per Second", 20, MW_ALIGN_RIGHT);
    EXPECT_TRUE(speed == strip(right - 20 * 8, right + 2, 156));
    CloseVortexHostPanel();
    GameState.GameSeconds = 0;
}

// Every row of the panel against the same rows written from their table:
// labels and figures at their places and in their colours, the rule under the
// heading from (14, 24) to ((500 - 28) x 7 / 8, 24) = (413, 24).
TEST_F(SectorBar, EveryPanelRowStandsAtItsPlaceInItsColour)
{
    BuildVortexButtons();
    ASSERT_NE(CUR_USSummary, nullptr);
    GameState.Popularity = 57.4f;         // "57%"
    CUR_USSummary->LER = 0.634;           // 63.4 -> "63%"
    CUR_USSummary->TotalInfluence = 12.6; // not scaled: "13%"
    CUR_USSummary->QualityOfLife = 0.5;   // 50 -> "50%"
    TWorldRecord world;
    GetWorldRecord(&world);
    world.WorldQualityOfLife = 0.456; // 45.6 -> "46%"
    world.WorldPeaceLevel = 4.7f;     // truncated to 4: "Cold Peace"
    PutWorldRecord(&world);
    GameState.ElectionsOn = 0;
    GameState.ClockSpeed = 1;
    GameState.GameSeconds = 0;
    OpenVortexHostPanel();
    TWindow* w = VORTEX_VirtualHostWindow;
    ASSERT_NE(w, nullptr);
    DrawVirtualHostPanel();
    auto grab = [&] {
        std::vector<uint8_t> px;
        for (int y = w->Head.Y; y < w->Head.Y + w->Head.H; ++y)
            for (int x = w->Head.X; x < w->Head.X + w->Head.W; ++x) px.push_back(MW_ScreenPixels[size_t(y) * 640 + size_t(x)]);
        return px;
    };
    const auto drawn = grab();
    ClearWindow(w, -1, 4);
    struct {
        int x, y;
        const char* text;
        int colour;
    } left[] = {{14, 14, "NimbraNetwork Virtual Host", 4},
                {14, 36, "President's Current Popularity (Pop):", 20},
                {326, 36, "57%", 20},
                {14, 46, "Leadership Effectiveness Rating (LER):", 20},
                {326, 46, "63%", 20},
                {14, 76, "U.S. Total Influence (TI):", 6},
                {230, 76, "13%", 6},
                {14, 86, "U.S. Quality of Life (QofL):", 6},
                {246, 86, "50%", 6},
                {62, 106, "World Quality of Life (QofL):", 18},
                {302, 106, "46%", 18},
                {62, 116, "World Peace/War Level:", 18},
                {246, 116, "Cold Peace", 18},
                {14, 176, "Days to Election:", 4},
                {158, 176, "ELECTIONS DISABLED", 4}};
    MW_TextAlign(MW_ALIGN_LEFT, MW_ALIGN_TOP);
    for (auto& t : left) WindowText(w, t.x, t.y, t.text, t.colour);
    WindowLine(w, 14, 24, 413, 24, 4);
    MW_TextAlign(MW_ALIGN_RIGHT, MW_ALIGN_TOP);
    WindowText(w, 500 - 14, 156, "1 Hour per Second", 20);
    WindowText(w, 500 - 14, 176, "Fri Jan 1 1993", 20); // the game's first day, long style
    MW_TextAlign(MW_ALIGN_LEFT, MW_ALIGN_TOP);
    const auto expected = grab();
    ASSERT_EQ(drawn.size(), expected.size());
    int differ = 0, firstX = -1, firstY = -1;
    for (size_t i = 0; i < drawn.size(); ++i)
        if (drawn[i] != expected[i] && differ++ == 0) firstX = int(i) % w->Head.W, firstY = int(i) / w->Head.W;
    EXPECT_EQ(differ, 0) << "first at " << firstX << "," << firstY;
    CloseVortexHostPanel();
}

// The host corner is the zone at (0, 407), 90 x 120: it runs past the
// screen's foot (407 + 120 - 1 = 526 > 479), so the pointer anywhere from
// x 0..89 (0 + 90 - 1) on rows 407..479 rests on it and nowhere else.
TEST_F(SectorBar, TheHostCornerReachesFromRow407ToTheScreensFoot)
{
    BuildVortexButtons();
    SelectScreen(GUI_ScreenStack, 1);
    struct {
        int x, y;
        bool on;
    } at[] = {{0, 407, true},   // its top-left pixel
              {89, 407, true},  // its top row's last pixel
              {0, 479, true},   // the screen's last row is inside
              {89, 479, true},  // the corner's far pixel on screen
              {45, 460, true},  // well inside
              {90, 479, false}, // one right of x 89
              {90, 407, false},
              {0, 406, false},  // one above its top
              {89, 406, false}};
    for (auto& a : at)
        EXPECT_EQ(FindZoneAt(GUI_ScreenStack, a.x, a.y) == VORTEX_VirtualHostCorner, a.on) << a.x << "," << a.y;
}

// The panel's frame is bevel entry 2, (inner 18, middle 23, outer 13), drawn
// as four nested rectangles (x + k, y + k)-(x + w - 1 - k, y + h - 1 - k):
// k = 0 outer, k = 1 and 2 middle, k = 3 inner. Centred, the 500 x 200
// window stands at ((640 - 500) / 2, (480 - 200) / 2) = (70, 140); the
// graphics kit's rectangles leave out their right and bottom edges, so ring k
// runs from (70 + k, 140 + k) to (568 - k, 338 - k). The panel then clears
// (74, 144)-(570 - 4, 340 - 4), that is x 74..565 and y 144..335, in the
// window's ground 0: the inner ring keeps its left and top sides only.
TEST_F(SectorBar, ThePanelsFrameIsTheSecondBevelSet)
{
    BuildVortexButtons();
    OpenVortexHostPanel();
    ASSERT_EQ(VirtualHostOpen, 1);
    ASSERT_EQ(VORTEX_VirtualHostWindow->BackColour, 0);
    struct {
        int x, y, colour;
    } at[] = {
        {70, 140, 13},  {568, 140, 13}, {70, 338, 13}, {568, 338, 13}, // outer corners
        {70, 240, 13},  {568, 240, 13}, {320, 140, 13}, {320, 338, 13}, // outer sides
        {71, 240, 23},  {567, 240, 23}, {320, 141, 23}, {320, 337, 23}, // k = 1
        {72, 240, 23},  {566, 240, 23}, {320, 142, 23}, {320, 336, 23}, // k = 2
        {73, 143, 18},  {73, 240, 18},  {320, 143, 18}, {565, 143, 18}, {73, 335, 18}, // k = 3, left and top
        {565, 240, 0},  {320, 335, 0},  {565, 335, 0},  {74, 240, 0},   // cleared
        {569, 240, 0},  {320, 339, 0},  // the window's last column and row: its ground
    };
    for (auto& p : at) EXPECT_EQ(MW_GetPixel(p.x, p.y), p.colour) << "at " << p.x << "," << p.y;
    CloseVortexHostPanel();
}

} // namespace
