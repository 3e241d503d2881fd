// The Event Vortex's screen: its images found in vortex.rle, the origin of
// its slots at the opening, the clock it stops and starts, and the country
// it is opened on taken as the selected one.
#include <cstring>
#include <vector>

#include "engine/rleimage.h"
#include "sectors/sectorservices.h"
#include "sectors/vortex_fixture.h"
#include "shell/clock.h"

namespace {

class VortexScreen : public VortexTest {
protected:
    std::vector<int32_t> sizes_;
    void SetUp() override
    {
        VortexTest::SetUp();
        BuildVortexButtons();
        sizes_ = WriteVortexArchive();
        MakeResident();
        SelectWriteBack = 1;
        GameState.MusicOn = 0; // no music files here
    }
    void TearDown() override
    {
        FreeVortexButtons();
        FreeVortexIcons();
        VortexTest::TearDown();
    }
    static double StoredGNP(int16_t country)
    {
        uint8_t b[COUNTRY_REC_BYTES];
        EXPECT_NE(ReadDataRecord(COUNTRY_FILE, b, country), nullptr);
        TCountryRecord r;
        DecodeCountryRecord(b, &r);
        return r.GNP;
    }
};

TEST_F(VortexScreen, IconsStartWhereTheButtonImagesEnd)
{
    int32_t buttons = 0;
    for (int i = 0; i < 13; ++i) buttons += sizes_[size_t(i)];
    EXPECT_EQ(VortexIconOffset(), buttons);
    LoadVortexButtons();
    LoadVortexIcons();
    for (int i = 0; i < 13; ++i) ASSERT_NE(VORTEX_Buttons[i], nullptr);
    for (int i = 0; i < 30; ++i) {
        ASSERT_NE(VORTEX_Icons[i], nullptr);
        EXPECT_EQ(VORTEX_Icons[i]->TotalSize, sizes_[size_t(13 + i)]) << i;
    }
    // The browse and move buttons show their three pictures.
    EXPECT_EQ(VORTEX_PrevButton->NormalImage, VORTEX_Buttons[1]);
    EXPECT_EQ(VORTEX_PrevButton->HoverImage, VORTEX_Buttons[11]);
    EXPECT_EQ(VORTEX_PrevButton->SelectedImage, VORTEX_Buttons[12]);
    EXPECT_EQ(VORTEX_NextButton->HoverImage, VORTEX_Buttons[5]);
    EXPECT_EQ(VORTEX_ForwardButton->SelectedImage, VORTEX_Buttons[10]);
    FreeVortexButtons();
    EXPECT_EQ(VORTEX_PrevButton->NormalImage, nullptr);
}

TEST_F(VortexScreen, OpeningLateInADayStartsTheSlotsAtItsMidnightAndClosingStartsTheClock)
{
    GameState.ScreenCode = 200;
    SetClockRunning(0);
    VORTEX_TimeScale = 0;
    VortexScreenOpen(DAY0 + 2 * DAY + 23 * 3600, US_COUNTRY, 9);
    EXPECT_EQ(GameState.ScreenCode, 100);
    EXPECT_EQ(GameState.PrevScreenCode, 200);
    EXPECT_EQ(VORTEX_OriginTime, DAY0 + 2 * DAY);
    EXPECT_EQ(VORTEX_TimeScale, 1);
    EXPECT_EQ(GetRadioSelection(VORTEX_TimeScaleGroup), VORTEX_WeekButton);
    EXPECT_EQ(GetRadioIndex(VORTEX_JumpBar), JUMP_VORTEX);
    EXPECT_EQ(GameState.ClockIsRunning, 0);
    EXPECT_EQ(GameState.CurrentRegion, 9);
    EXPECT_EQ(GUI_ScreenStack->Screens[GUI_ScreenStack->Current], VORTEX_Screen);
    VortexScreen_CLOSE();
    EXPECT_EQ(GameState.ClockIsRunning, 1); // though it was stopped before
    EXPECT_EQ(VORTEX_Buttons[0], nullptr);
    EXPECT_EQ(VORTEX_Icons[0], nullptr);
}

TEST_F(VortexScreen, TheCountryItOpensOnIsSelectedSoTheOneBeforeKeepsItsRecords)
{
    SelectCountry(5);
    VortexScreenOpen(DAY0, 7, 7);
    EXPECT_EQ(GameState.CurrentCountry, 7);
    // The next selection (the locator's, a map click's) writes the shown
    // country back: country 7 keeps its own figures.
    SelectCountry(9);
    EXPECT_EQ(StoredGNP(7), 1007.0);
    EXPECT_EQ(StoredGNP(5), 1005.0);
    VortexScreen_CLOSE();
}

// While the vortex is on show, an ambient sound falls due every 5000 to
// 8000 ticks; before it is due, nothing changes; off the vortex, nothing.
// (No sound is loaded here: only the timing is seen.)
TEST_F(VortexScreen, TheAmbientSoundsComeEveryFiveToEightThousandTicks)
{
    GameState.ScreenCode = 100;
    for (int i = 0; i < 20; ++i) {
        VORTEX_NextSoundTime = SOSClock;
        ServiceVortexAmbience();
        const uint32_t pause = VORTEX_NextSoundTime - SOSClock;
        EXPECT_GE(pause, 5000u);
        EXPECT_LE(pause, 8000u);
    }
    const uint32_t due = SOSClock + 100;
    VORTEX_NextSoundTime = due;
    ServiceVortexAmbience();
    EXPECT_EQ(VORTEX_NextSoundTime, due);
    GameState.ScreenCode = 200;
    const uint32_t now = SOSClock;
    VORTEX_NextSoundTime = now;
    ServiceVortexAmbience();
    EXPECT_EQ(VORTEX_NextSoundTime, now);
}

} // namespace
