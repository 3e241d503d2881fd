// The office's own screen on the headless backend, without the rooms'
// pictures: the advisor's greeting with its gesture, drawn on a seeded
// generator.
#include <cstring>
#include <string>

#include "advisors/ADVISOR1.h"
#include "advisors/adv_fixture.h"
#include "advisors/office_sweep.h"
#include "engine/VEXILGUI.h"
#include "sectors/VORTEX1.h"
#include "sectors/sectorbar.h"
#include "shell/gamestate.h"
#include "shell/sectorscreens.h"
#include "sim/seeded_draws.h"
#include "sim/simport.h"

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
