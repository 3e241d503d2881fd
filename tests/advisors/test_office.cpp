// The office's own screen on the headless backend, without the rooms'
// pictures: the advisor's greeting with its gesture, drawn on a seeded
// generator.
#include <cstring>
#include <string>
#include <vector>

#include "advisors/ADVISOR1.h"
#include "advisors/adv_fixture.h"
#include "advisors/office_sweep.h"
#include "engine/VEXILGUI.h"
#include "sectors/VORTEX1.h"
#include "sectors/sectorbar.h"
#include "platform/framebuf.h"
#include "platform/headless.h"
#include "platform/plat.h"
#include "shell/datastore.h"
#include "shell/gamestate.h"
#include "shell/records.h"
#include "shell/sectorscreens.h"
#include "sim/seeded_draws.h"
#include "sim/simport.h"

namespace {
// The screen as last seen while a script still had input to give.
std::vector<uint8_t> g_seen;
void SeeScreen()
{
    if (!Headless_ScriptFinished()) g_seen.assign(MW_ScreenPixels, MW_ScreenPixels + MW_SCREEN_W * MW_SCREEN_H);
}
} // namespace

class OfficeScreen : public AdvWorld {
protected:
    TAdvisorProfile* p = nullptr;

    void SetUp() override
    {
        AdvWorld::SetUp();
        CreateAdvisorScreenObjects();
        ASSERT_NE(ADV_Screen, nullptr);
        SelectScreen(GUI_ScreenStack, ADV_ScreenIndex);
        char path[80];
        AdvisorTextPath(path, sizeof path, "prof", "orv");
        p = LoadAdvisor(path, 2, 't');
        ASSERT_NE(p, nullptr);
        ASSERT_TRUE(p->GesturesLoaded);
        ADV_Cabinet[2] = p;
        ADV_CurrentAdvisor = p;
        GameState.ScreenCode = 701;
        GameState.ADV_ConsultMode = CONSULT_GENERAL;
        SIM_Transcript.clear();
        SIM_TranscriptOn = 1;
    }
    void TearDown() override
    {
        SIM_TranscriptOn = 0;
        SIM_Transcript.clear();
        if (ADV_MenuWindow && ADV_MenuWindow->OpenCount) CloseWindow(ADV_MenuWindow);
        ADV_Greeted = 0;
        ADV_NervousGestures = 0;
        ADV_CurrentAdvisor = nullptr;
        ADV_MenuMode = CONSULT_GENERAL;
        SweepOfficeScreen();
        AdvWorld::TearDown(); // frees the cabinet's profiles
    }

    // Whether the window shows exactly this text at x, y in this colour,
    // left-aligned: its pixels against the same text written afresh on the
    // window's ground (the shown pixels are put back).
    static bool Shows(TWindow* w, int x, int y, const std::string& text, uint8_t colour)
    {
        const int width = 8 * int(text.size()), h = 10;
        const int sx = w->Head.X + 1 + x, sy = w->Head.Y + 1 + y;
        std::vector<uint8_t> shown;
        for (int yy = sy; yy < sy + h; ++yy)
            for (int xx = sx; xx < sx + width; ++xx) shown.push_back(MW_ScreenPixels[yy * MW_SCREEN_W + xx]);
        MW_PenColor(w->BackColour);
        MW_PaintRect(sx, sy, sx + width, sy + h);
        MW_TextAlign(MW_ALIGN_LEFT, MW_ALIGN_TOP);
        WindowText(w, x, y, text.c_str(), colour);
        size_t i = 0;
        bool same = true;
        for (int yy = sy; yy < sy + h; ++yy)
            for (int xx = sx; xx < sx + width; ++xx, ++i) {
                same = same && MW_ScreenPixels[yy * MW_SCREEN_W + xx] == shown[i];
                MW_ScreenPixels[yy * MW_SCREEN_W + xx] = shown[i];
            }
        return same;
    }

    // The greeting pool: one script of the first list, a wait of code 21.
    void OneGreetingScript()
    {
        TGesturePool* pool = new TGesturePool{};
        pool->FirstCount = 1;
        pool->Scripts[0] = strdup("\x15");
        FreeGesturePool(p->GesturePools[POOL_GREETING]);
        p->GesturePools[POOL_GREETING] = pool;
    }
};

// The greeting voice is clip 1 of whichever pair the hour picks; then
// RandomRange (1, 100) below 75 starts it with a greeting gesture, anything
// from 75 up starts the voice alone. So draws 1 and 74 gesture, 75 and 100
// do not: 74 in a hundred.
TEST_F(OfficeScreen, TheGreetingGesturesOnDrawsBelow75)
{
    OneGreetingScript();
    p->Mood = p->MoodMax;
    p->MorningGreeting = p->AfternoonGreeting = p->EveningGreeting = p->StressedGreeting = TClipRange{1, 1};
    const struct {
        int16_t draw;
        bool gesture;
    } cases[] = {{1, true}, {74, true}, {75, false}, {100, false}};
    for (const auto& c : cases) {
        const uint32_t seed = SeedForDraws({{1, 1, 1}, {1, 100, c.draw}});
        ADV_GestureScript = nullptr;
        ADV_GestureProfile = nullptr;
        ADV_GestureResume = 0;
        ADV_Greeted = 0;
        if (ADV_MenuWindow->OpenCount) CloseWindow(ADV_MenuWindow);
        SIM_Transcript.clear();
        Crt_Srand(seed);
        GreetPresident();
        EXPECT_NE(SIM_Transcript.find("greeting: "), std::string::npos) << SIM_Transcript;
        EXPECT_NE(SIM_Transcript.find("orvgr1.cmp"), std::string::npos) << SIM_Transcript;
        EXPECT_EQ(ADV_GestureProfile == p, c.gesture) << "draw " << c.draw;
        EXPECT_EQ(ADV_GestureScript != nullptr, c.gesture) << "draw " << c.draw;
    }
    ADV_GestureScript = nullptr;
    ADV_GestureProfile = nullptr;
    ADV_GestureResume = 0;
}

// "Current Advisor Status" waits for a key over a 254 x 241 window centred
// on the screen, at (640 - 254) / 2 = 193, (480 - 241) / 2 = 119. Its bars
// stand on the line 214 below its top, at most 60 high: the truncation of
// 60 x the fraction. The advisor's, colour 24: popularity 50 -> 30 rows at
// x 24, leadership 75 -> 45 at 65, ethic 3 / 6 -> 30 at 106, ambition
// 4.5 / 6 -> 45 at 147, current power 40 -> 24 at 209. The President's,
// colour 4: popularity 60 -> 36 at 35, the U.S. LER 0.5 -> 30 at 76, U.S.
// ethic 1.5 / 6 -> 15 at 117, U.S. ambition 3 / 6 -> 30 at 158, his
// current power 150 / 300 -> 30 at 220.
TEST_F(OfficeScreen, TheStatusBarsStandByTheirFractions)
{
    p->Condition = ADVCOND_IN_OFFICE;
    p->Popularity = 50.0f;
    p->Leadership = 75.0f;
    p->Ethic = 3.0f;
    p->Ambition = 4.5f;
    p->CurrentPower = 40.0f;
    p->CabinetRank = 2;
    GameState.Popularity = 60.0;
    uint8_t rec[COUNTRY_REC_BYTES] = {}, num[NUMBERS_REC_BYTES] = {};
    ASSERT_NE(ReadDataRecord(COUNTRY_FILE, rec, US_COUNTRY), nullptr);
    ASSERT_NE(ReadDataRecord(NUMBERS_FILE, num, US_COUNTRY), nullptr);
    PutF64(rec + 169, 0.5);
    PutF32(num + 48, 1.5f);
    PutF32(num + 53, 3.0f);
    ASSERT_EQ(WriteDataRecord(COUNTRY_FILE, rec, US_COUNTRY), DATA_OK);
    ASSERT_EQ(WriteDataRecord(NUMBERS_FILE, num, US_COUNTRY), DATA_OK);
    SIM_Port.PresidentCurrentPower = [] { return 150.0; };
    OpenWindow(ADV_MenuWindow);
    g_seen.clear();
    Script("wait 50\nkey Enter");
    Plat_AddPollHook(SeeScreen);
    AdvisorScreen_STATUS();
    Plat_RemovePollHook(SeeScreen);
    ASSERT_EQ(g_seen.size(), size_t(MW_SCREEN_W * MW_SCREEN_H));
    const int X = 193, Y = 119;
    const struct {
        int x;
        uint8_t colour;
        int rows;
    } bars[] = {{24, 24, 30}, {65, 24, 45}, {106, 24, 30}, {147, 24, 45}, {209, 24, 24},
                {35, 4, 36},  {76, 4, 30},  {117, 4, 15},  {158, 4, 30},  {220, 4, 30}};
    for (const auto& b : bars) {
        int rows = 0, top = 0;
        for (int y = Y + 150; y <= Y + 220; ++y)
            if (g_seen[size_t(y) * MW_SCREEN_W + size_t(X + b.x + 5)] == b.colour) {
                ++rows;
                top = top ? top : y;
            }
        EXPECT_EQ(rows, b.rows) << "bar at " << b.x;
        EXPECT_EQ(top, Y + 214 - b.rows + 1) << "bar at " << b.x;
    }
}

// The public accusation asks in a 400 x 126 window, "Cancel" and "Do It" 86
// below its top at 14 and 81, the advisor's last name in its first two
// lines, every line at x 14 in colour 5, 10 apart from y 36.
TEST_F(OfficeScreen, ThePublicAccusationAsksInItsOwnWords)
{
    VRELL_State.Active = 1;
    SetAdvisorMenu(CONSULT_TOPSECRET);
    PublicAccusation();
    TWindow* w = ADV_HotSpotWindow;
    ASSERT_GT(w->OpenCount, 0);
    EXPECT_EQ(ADV_DoItAction, 3);
    EXPECT_EQ(w->Head.W, 400);
    EXPECT_EQ(w->Head.H, 126);
    EXPECT_EQ(ADV_HotSpotCancel->Head.X, w->Head.X + 14);
    EXPECT_EQ(ADV_HotSpotDoIt->Head.X, w->Head.X + 81);
    EXPECT_EQ(ADV_HotSpotCancel->Head.Y, w->Head.Y + 86);
    EXPECT_EQ(ADV_HotSpotDoIt->Head.Y, w->Head.Y + 86);
    const std::string last = p->LastName;
    const struct {
        int y;
        std::string text;
    } lines[] = {{14, "Public Accusation of " + last},
                 {36, "Publicly accusing " + last + " of"},
                 {46, "committing treason against the United States"},
                 {56, "is a serious charge with severe repercussions."},
                 {66, "Do you still wish to proceed?"}};
    for (const auto& l : lines) EXPECT_TRUE(Shows(w, 14, l.y, l.text, 5)) << l.text;
    for (int i : {0, 1, 2, 4, 5}) EXPECT_EQ(GetControlState(&ADV_MenuButtons[i]->Head), CS_HIDDEN) << i;
    CloseWindow(w);
    VRELL_State.Active = 0;
}
